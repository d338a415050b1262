// Buttons in their states and the strips of small markers the screens draw from.
//
// A button picture is a brass-and-bone plate with an engraved symbol; its pushed-in form is
// the same plate sunk, darker, the symbol one pixel lower right. Up-down and radio pairs
// (n released, n + 1 pushed) share their symbol; a plain picture button's picture is its
// pushed-in look only, the released face being painted on the background behind it.

#include "art/Heraldry.h"
#include "art/ScreenParts.h"

#include <array>
#include <cmath>
#include <map>

namespace kvtools::art::screens {

using panel::Glyph;
using namespace style;

namespace {

// The symbol of each button picture that has one; the pushed-in partner n + 1 of a pair
// takes the symbol of n (see LookOf).
const std::map<int, ButtonLook>& Looks() {
    static const std::map<int, ButtonLook> looks = {
        // The map screen's tool bar.
        {1011, {Glyph::None}},
        {1050, {Glyph::Flask}}, // the technology screen
        {1108, {Glyph::Quill}},
        {1109, {Glyph::Scales}},
        {1110, {Glyph::Factory}},
        {1111, {Glyph::Wagon}},
        {1113, {Glyph::ZoomOut}},
        {1199, {Glyph::Next}},
        {1201, {Glyph::Shield}},
        {1203, {Glyph::Tick}},
        {1205, {Glyph::Cannon}},
        // The civilian's disband ('garr', 1209) and hold ('dfnd', 1211).
        {1209, {Glyph::Cross}},
        {1211, {Glyph::Sleep}},
        {1300, {Glyph::Flag}},
        // The game menu: save, new game, load, preferences, credits, quit and back to the game.
        {1331, {Glyph::Quill}},
        {1332, {Glyph::Globe}},
        {1333, {Glyph::Book}},
        {1334, {Glyph::Speaker}},
        {1335, {Glyph::Star}},
        {1336, {Glyph::Cross}},
        {1337, {Glyph::Left}},
        {1307, {Glyph::Question}},
        // The query window: advice for the screen; the newspaper's briefing, the newspaper,
        // the deal book, the battle report and the status report (each a two-picture button,
        // its pushed-in look and the look while it is unavailable, 6 further on); close.
        {4123, {Glyph::Question}},
        {4124, {Glyph::Briefing}},
        {4125, {Glyph::Newspaper}},
        {4126, {Glyph::Book}},
        {4127, {Glyph::Swords}},
        {4128, {Glyph::Chart}},
        {4129, {Glyph::Left}},
        {4130, {Glyph::Briefing}},
        {4131, {Glyph::Newspaper}},
        {4132, {Glyph::Book}},
        {4133, {Glyph::Swords}},
        {4134, {Glyph::Chart}},
        {1550, {Glyph::Star, 1}},
        {1552, {Glyph::Star, 2}},
        {1554, {Glyph::Star, 3}},
        // The technology screens: the new invention's and the book's done and help buttons.
        {2228, {Glyph::Tick}},
        {2229, {Glyph::Question}},
        {2301, {Glyph::Tick}},
        {2302, {Glyph::Question}},
        // Help, reports, books and the tactical screen.
        {3003, {Glyph::Up}},
        {3004, {Glyph::Down}},
        // The civilian report: cancel the order (3013) or carry on (3014).
        {3013, {Glyph::Cross}},
        {3014, {Glyph::Tick}},
        {3502, {Glyph::Up}},
        {3507, {Glyph::Tick}},
        // The combat report's "next" and "end ".
        {3510, {Glyph::Next}},
        {3516, {Glyph::Tick}},
        {3801, {Glyph::Question}},
        {3802, {Glyph::Next}},
        {3803, {Glyph::Tick}},
        {3804, {Glyph::Flag}},
        {3805, {Glyph::Next, 2}},
        // The sea battle's aim of the guns: the hull, the crew, the sails.
        {3940, {Glyph::Anchor}},
        {3942, {Glyph::Sword}},
        {3944, {Glyph::Flag}},
        {4020, {Glyph::Left}},
        {4022, {Glyph::Right}},
        {4024, {Glyph::Tick}},
        {4025, {Glyph::Question}},
        {4070, {Glyph::Tick}},
        {4101, {Glyph::Left}},
        {4103, {Glyph::Right}},
        {4105, {Glyph::Book}},
        {4106, {Glyph::Tick}},
        {4107, {Glyph::Question}},
        // Council, preferences, status.
        {4140, {Glyph::Tick}},
        {4141, {Glyph::Question}},
        {4145, {Glyph::Question}},
        {4146, {Glyph::Tick}},
        {4325, {Glyph::Tick}},
        // Set-up, load and save, the lounge.
        {4510, {Glyph::Left}},
        {4511, {Glyph::Right}},
        {4513, {Glyph::Tick}}, // the new world's "okay"
        {4522, {Glyph::Tick}}, // the load and save screen's "okay"
        {4524, {Glyph::Book}},
        {4527, {Glyph::None}}, // the file dialog's plates: the dialog writes their captions
        // The diplomacy map's treaties, by tag 'scr0'..'scr6': invite into the empire, alliance,
        // non-aggression, peace, war, consulate, embassy.
        {5016, {Glyph::Crown}},
        {5018, {Glyph::Handshake}},
        {5020, {Glyph::Shield}},
        {5022, {Glyph::Flag}},
        {5024, {Glyph::Sword}},
        {5026, {Glyph::Quill}},
        {5028, {Glyph::Eye}},
        // Its grants: given once (the even buttons), given every turn (the odd ones).
        {5031, {Glyph::Coin}},
        {5033, {Glyph::Renew}},
        // Its trade terms: six levels of better terms, the boycott, the last terms again.
        {5035, {Glyph::Scales}},
        {5037, {Glyph::Scales}},
        {5039, {Glyph::Scales}},
        {5041, {Glyph::Scales}},
        {5043, {Glyph::Scales}},
        {5045, {Glyph::Scales}},
        {5047, {Glyph::Cross}},
        {5049, {Glyph::Next}},
        // The city's query and end buttons (their pushed-in faces drawn with the city).
        {6020, {Glyph::Question}},
        {6021, {Glyph::Next, 2}},
        {5051, {Glyph::Tick}},
        {5052, {Glyph::Question}},
        // The information panel's colourings: political ('ovr0'), treaties ('ovr4'),
        // relations ('ovr1'), trade ('ovr2').
        {5100, {Glyph::Map}},
        {5102, {Glyph::Quill}},
        {5104, {Glyph::Handshake}},
        {5106, {Glyph::Scales}},
        // The engineer's choices.
        {7210, {Glyph::Fort}},
        {7212, {Glyph::Rail}},
        {7214, {Glyph::Anchor}},
        {7216, {Glyph::Cross}},
        // The diplomacy desk's accept and reject, its help; the newspaper's end and help.
        {8401, {Glyph::Handshake}},
        {8402, {Glyph::Cross}},
        {8404, {Glyph::Question}},
        // The offer desk's reject and accept; the deal book's market switch, end and query.
        {8532, {Glyph::Tick}},
        {8533, {Glyph::Cross}},
        {8812, {Glyph::Scales}},
        {8814, {Glyph::Next, 2}},
        {8816, {Glyph::Question}},
        {8454, {Glyph::Tick}},
        {8456, {Glyph::Question}},
        // Notices and the screen switches.
        // Every window's OK (9410, pressed 9411) and cancel (9412, pressed 9413).
        {9410, {Glyph::Tick}},
        {9411, {Glyph::Tick}},
        {9412, {Glyph::Cross}},
        // The end-of-turn warning's "End Turn Now".
        {9426, {Glyph::Next}},
        // The map's screen switches after their screen was visited this turn (also the
        // end-of-turn warning's four open matters), then before: diplomacy, trade, city,
        // transport.
        {9433, {Glyph::Quill}},
        {9435, {Glyph::Scales}},
        {9437, {Glyph::Factory}},
        {9439, {Glyph::Wagon}},
        {9441, {Glyph::Quill}},
        {9443, {Glyph::Scales}},
        {9445, {Glyph::Factory}},
        {9447, {Glyph::Wagon}},
        // The same four switches, small, in the tool bars along the top of the screens.
        {9449, {Glyph::Quill}},
        {9451, {Glyph::Scales}},
        {9453, {Glyph::Factory}},
        {9455, {Glyph::Wagon}},
    };
    return looks;
}

bool IsButtonKind(const std::string& kind) { return kind == "button" || kind == "pressed" || kind == "checked"; }

// The check boxes of the preferences: a card with a box, ticked when checked.
void CheckCard(Image& img, bool checked) {
    const double w = img.w(), h = img.h();
    panel::Paper(img, 0, 0, w, h, 4154, panel::kPaperLight);
    panel::InkBox(img, 0, 0, w, h);
    const double s = std::min(w, h) * 0.5, x0 = (w - s) / 2, y0 = (h - s) / 2;
    panel::ButtonFace(img, x0, y0, x0 + s, y0 + s, true, Glyph::None, panel::kPaperLight);
    if (checked) panel::DrawGlyph(img, Glyph::Tick, w / 2 + 1, h / 2, s * 0.95, panel::kSeal);
}

// The difficulty dial of the preferences: a brass knob whose pointer turns with the state.
void Dial(Image& img, int state) {
    const double w = img.w(), h = img.h(), cx = w / 2, cy = h / 2, r = std::min(w, h) / 2 - 2;
    img.rect(0, 0, w, h, kWoodDark);
    panel::Wood(img, 0, 0, w, h, 4158, kWood);
    img.disc(cx + 2, cy + 3, r, kInk, 0.6);
    img.shape(cx - r, cy - r, cx + r, cy + r, [=](double x, double y) { return std::hypot(x - cx, y - cy) <= r; },
              [=](double x, double y) {
                  const double nx = (x - cx) / r, ny = (y - cy) / r;
                  return Lit(kBrass, Facing(nx, ny) * 0.9, kWoodDark, kBrassLight);
              });
    img.disc(cx, cy, r * 0.72, Lit(kBrass, 0.2, kWoodDark, kBrassLight));
    for (int i = 0; i < 3; ++i) {
        const double a = kPi * (0.75 + 0.75 * i);
        img.line({cx + std::cos(a) * r * 0.8, cy + std::sin(a) * r * 0.8}, {cx + std::cos(a) * r * 0.95, cy + std::sin(a) * r * 0.95},
                 3, kInk);
    }
    const double a = kPi * (0.75 + 0.75 * state);
    img.line({cx, cy}, {cx + std::cos(a) * r * 0.66, cy + std::sin(a) * r * 0.66}, 6, state == 0 ? kInk : panel::kSeal);
    img.disc(cx, cy, 7, kInk);
    panel::InkBox(img, 0, 0, w, h);
}

// Up, up pushed, down, down pushed: the numbered arrows of the army and fleet bars, brass
// arrow heads on the key (pushed: darker, one pixel lower).
void ArrowCells(Image& img, int cellW) {
    const int cellH = img.h();
    for (int i = 0; i < img.w() / cellW; ++i) {
        const double cx = i * cellW + cellW / 2.0, cy = cellH / 2.0, hw = cellW / 2.0 - 1.5;
        const bool pressed = i % 2 == 1, up = i < 2;
        const double d = pressed ? 1 : 0, tip = up ? cy - 5 + d : cy + 5 + d, base = up ? cy + 3 + d : cy - 3 + d;
        Image cell(img.w(), img.h());
        const Rgb brass = pressed ? Scale(kBrass, 0.72) : kBrass;
        cell.polygon({{cx, tip}, {cx + hw, base}, {cx - hw, base}}, Lit(brass, 0.1));
        // The lit left face of the head.
        cell.polygon({{cx, tip}, {cx, base}, {cx - hw, base}}, Lit(brass, pressed ? 0.1 : 0.55));
        cell.outline(kInk);
        img.over(cell);
    }
}

} // namespace

ButtonLook LookOf(int number) {
    const auto& looks = Looks();
    if (const auto it = looks.find(number); it != looks.end()) return it->second;
    if (const auto it = looks.find(number - 1); it != looks.end()) return it->second;
    return {};
}

bool DrawButton(const ArtRequest& r, Image& img) {
    if (!IsButtonKind(r.kind)) return false;
    const int n = r.number;
    if (n >= 4154 && n <= 4157) {
        CheckCard(img, r.kind == "checked");
        return true;
    }
    if (n >= 4158 && n <= 4160) {
        Dial(img, n - 4158);
        return true;
    }
    if (n == 4161 || n == 4162) {
        // Unchecked and pushed in: the dial at rest under a shadow; disabled: under a pale wash.
        Dial(img, 0);
        img.rect(0, 0, r.width, r.height, n == 4161 ? kInk : kPaper, n == 4161 ? 0.3 : 0.55);
        panel::InkBox(img, 0, 0, r.width, r.height);
        return true;
    }
    ButtonLook look = LookOf(n);
    Rgb face = panel::kPlate;
    if (n >= 4651 && n <= 4685) {
        // The message window's recipients, five looks for each of the seven powers: ticked,
        // ticked and pressed, clear, clear and pressed, unavailable; the power's flag at the
        // left of the plate, the tick at the right with paper between them.
        const int power = (n - 4651) / 5;
        const int state = (n - 4651) % 5;
        const bool pressed = state == 1 || state == 3;
        const Rgb plate = state == 4 ? Mix(panel::kPlate, kInk, 0.45) : panel::kPlate;
        panel::ButtonFace(img, 0, 0, r.width, r.height, pressed, Glyph::None, plate);
        const double d = pressed ? 1 : 0;
        heraldry::PaintFlag(img, r.palette, power, 3 + d, 4 + d, 10, 14);
        if (state < 2) panel::DrawGlyph(img, Glyph::Tick, 20.5 + d, 11 + d, 10, kInk);
        if (state == 4) img.rect(3, 4, 13, 18, kInk, 0.45);
        return true;
    }
    if (n == 3506) face = kLeather; // the combat report's ground, a leather-bound page
    if (n >= 4124 && n <= 4128) {
        // The query window's shortcuts show only while pressed: their pictures are pushed in.
        panel::ButtonFace(img, 0, 0, r.width, r.height, true, look.glyph, face);
        return true;
    }
    if (n >= 4130 && n <= 4134) {
        // The same shortcuts while there is nothing to open: the face under a pale wash.
        panel::ButtonFace(img, 0, 0, r.width, r.height, false, look.glyph, face);
        img.rect(0, 0, r.width, r.height, kPaper, 0.55);
        panel::InkBox(img, 0, 0, r.width, r.height);
        return true;
    }
    // The screen switches not yet visited this turn: the same symbols on a bright face.
    if (n >= 9441 && n <= 9448) face = Mix(panel::kPlate, kBrassLight, 0.7);
    if (n >= 9449 && n <= 9456) {
        // Narrow plates: the symbol as wide as the plate inside its bevel, so that it reads.
        const bool pressed = r.kind != "button";
        const double shift = pressed ? 1 : 0;
        panel::ButtonFace(img, 0, 0, r.width, r.height, pressed, Glyph::None, face);
        panel::DrawGlyph(img, look.glyph, r.width / 2.0 + shift, r.height / 2.0 + shift, r.width - 3.0, pressed ? Rgb{30, 20, 12} : kInk);
        return true;
    }
    panel::ButtonFace(img, 0, 0, r.width, r.height, r.kind != "button", look.glyph, face, look.count);
    if (n == 3506) {
        panel::BrassFrame(img, 6, 6, r.width - 6, r.height - 6, 3);
        panel::DrawGlyph(img, Glyph::Shield, r.width / 2.0, r.height / 2.0, 48, kBrass);
    }
    return true;
}

namespace {

// The treaty buttons' symbols cut for the diplomacy markers: 12 x 12 pixels each, '#' ink,
// drawn by hand after the shapes DrawGlyph engraves on the buttons, whose thin strokes (the
// rings, the blade) would not survive being drawn this small.
const std::map<Glyph, std::array<const char*, 12>>& SmallSymbols() {
    static const std::map<Glyph, std::array<const char*, 12>> symbols = {
        {Glyph::Flag, {"##..........", "##########..", "############", "############", "############",
                       "##.....#####", "##..........", "##..........", "##..........", "##..........",
                       "##..........", "##.........."}},
        {Glyph::Sword, {"..........##", ".........##.", "........##..", ".......##...", "......##....",
                        ".....##.....", ".#..##......", "..###.......", "..##........", ".##.#.......",
                        "##...#......", "#..........."}},
        {Glyph::Shield, {"############", "############", "############", "############", "############",
                         ".##########.", ".##########.", "..########..", "...######...", "....####....",
                         ".....##.....", "............"}},
        {Glyph::Handshake, {"............", "............", "..###..###..", ".#...##...#.", "#...#..#...#",
                            "#...#..#...#", "#...#..#...#", "#...#..#...#", ".#...##...#.", "..###..###..",
                            "............", "............"}},
        {Glyph::Crown, {"............", ".....##.....", "#....##....#", "##..####..##", "###.####.###",
                        "############", "############", ".##########.", ".##########.", ".##########.",
                        "............", "............"}},
        {Glyph::Quill, {"........####", "......######", ".....######.", "....######..", "....#####...",
                        "...#####....", "...####.....", "..####......", "..###.......", "..##........",
                        ".#..........", "#..........."}},
        {Glyph::Eye, {"............", "............", "....####....", "..########..", ".###....###.",
                      "###..##..###", "###..##..###", ".###....###.", "..########..", "....####....",
                      "............", "............"}},
    };
    return symbols;
}

} // namespace

void PaintDiplomacyMarker(Image& img, int cell, double left, double top) {
    struct Marker {
        Glyph g;
        Rgb fill;
    };
    const Rgb paper = panel::kPaperLight, red = panel::kSeal, green = panel::kVerdigris, blue{60, 90, 150}, gold = kBrass;
    // Trade terms 5-11 (5% better terms to free goods, then the boycott); 12 spare; grants
    // made once 13-16 (gold) and every turn 17-20 (green), one to four dots for $1,000 to
    // $10,000: coloured discs. A marker made by a treaty button carries that button's symbol
    // (LookOf), engraved large on a paper plate whose rim tells the treaties apart: the
    // proposals 0-4 (peace, war, pact, alliance, invitation) and a consulate's and an
    // embassy's proposal 21-22 on brass (war on red, the alliance on blue), the consulate and
    // embassy held 23-24 on green.
    constexpr int kPeace = 5022, kWar = 5024, kPact = 5020, kAlliance = 5018, kInvite = 5016, kConsulate = 5026,
                  kEmbassy = 5028;
    const auto made = [](int button) { return LookOf(button).glyph; };
    static const Marker m[kDiplomacyMarkerCells] = {
        {made(kPeace), gold},           {made(kWar), red},              {made(kPact), gold},
        {made(kAlliance), blue},        {made(kInvite), gold},          {Glyph::Coin, {190, 60, 50}},
        {Glyph::Coin, {200, 110, 60}},  {Glyph::Coin, {210, 160, 70}},  {Glyph::Coin, {200, 190, 110}},
        {Glyph::Coin, {150, 180, 100}}, {Glyph::Coin, {100, 160, 90}},  {Glyph::Cross, red},
        {Glyph::Plus, gold},            {Glyph::Plus, gold},            {Glyph::Plus, gold},
        {Glyph::Plus, gold},            {Glyph::Plus, gold},            {Glyph::Next, green},
        {Glyph::Next, green},           {Glyph::Next, green},           {Glyph::Next, green},
        {made(kConsulate), gold},       {made(kEmbassy), gold},         {made(kConsulate), green},
        {made(kEmbassy), green}};
    if (cell < 0 || cell >= kDiplomacyMarkerCells) return;
    const double cx = left + 8, cy = top + 8;
    if (cell <= 4 || cell >= 21) {
        // A plate with rounded corners over the cell but its outermost pixels (where the
        // strip's outline goes), its rim a pixel wide round the symbol's 12 x 12 pixels.
        const auto plate = [&](double inset, double corner) {
            return [=](double x, double y) {
                const double dx = std::max(std::abs(x - cx) - (7 - inset - corner), 0.0);
                const double dy = std::max(std::abs(y - cy) - (7 - inset - corner), 0.0);
                return dx * dx + dy * dy <= corner * corner;
            };
        };
        img.shape(left, top, left + 16, top + 16, plate(0, 3), [&](double, double) { return m[cell].fill; });
        img.shape(left, top, left + 16, top + 16, plate(1, 2), [&](double, double) { return paper; });
        // The symbol in ink, crisp, on the plate's paper.
        const auto& rows = SmallSymbols().at(m[cell].g);
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 12; ++x)
                if (rows[static_cast<std::size_t>(y)][x] == '#') img.paint(static_cast<int>(left) + 2 + x, static_cast<int>(top) + 2 + y, kInk, 1.0, true);
        return;
    }
    img.disc(cx, cy, 7, m[cell].fill);
    img.disc(cx - 1.5, cy - 1.5, 4, Lit(m[cell].fill, 0.5), 0.5);
    const int dots = cell >= 13 && cell <= 16 ? cell - 12 : cell >= 17 && cell <= 20 ? cell - 16 : 0;
    if (dots > 0)
        for (int k = 0; k < dots; ++k) img.disc(cx - 4.5 + k * 3, cy, 1.2, kInk);
    else
        panel::DrawGlyph(img, m[cell].g, cx, cy, 9, kInk);
}

bool DrawStrip(const ArtRequest& r, Image& img) {
    const double w = r.width;
    switch (r.number) {
    case 800: {
        // Battle markers, 18 x 18: won, won blinking, a won raid twice, lost twice, a lost raid
        // twice. The shapes are the same upside down, as the user turns the strip over.
        for (int i = 0; i < 8; ++i) {
            const double cx = i * 18 + 9, cy = 9;
            const bool won = i < 4, raid = i == 2 || i == 3 || i >= 6, blink = i % 2 == 1;
            const Rgb fill = won ? (blink ? Rgb{150, 210, 140} : panel::kVerdigris) : (blink ? Rgb{230, 120, 100} : panel::kSeal);
            if (raid)
                img.polygon({{cx, cy - 8}, {cx + 8, cy}, {cx, cy + 8}, {cx - 8, cy}}, fill);
            else
                img.disc(cx, cy, 7.5, fill);
            panel::DrawGlyph(img, won ? Glyph::Plus : Glyph::Cross, cx, cy, 9, blink ? kInk : kPaper);
        }
        img.outline(kInk);
        return true;
    }
    case 801: {
        // Experience marks (rows 0-9): chevrons of rank, one every 11 pixels, so that a half
        // mark (5 pixels) shows half a chevron; strength bars (rows 10, 18, 26): 4-px cells,
        // 7 high, green for strong, ochre middling, red weak.
        for (int i = 0; i < 8; ++i) {
            const double x = i * 11 + 5;
            img.polygon({{x - 3.5, 4}, {x, 1}, {x + 3.5, 4}, {x + 3.5, 7}, {x, 4}, {x - 3.5, 7}}, kBrassLight);
        }
        img.outline(kInk);
        const Rgb bars[3] = {{80, 150, 70}, {214, 170, 60}, {190, 50, 40}};
        for (int b = 0; b < 3; ++b)
            for (int x = 0; x + 4 <= r.width; x += 4) {
                const double y0 = 10 + b * 8;
                img.rect(x, y0, x + 3, y0 + 7, Lit(bars[b], 0.2));
                img.rect(x, y0, x + 3, y0 + 1, Lit(bars[b], 0.7));
                img.rect(x, y0 + 6, x + 3, y0 + 7, Lit(bars[b], -0.5));
            }
        return true;
    }
    case 802: {
        // The combat report's scale: a bar ground, a ruled scale, and level cells below.
        img.rect(0, 0, w, 6, kPaperShade);
        img.rect(0, 0, w, 1, kInk);
        img.rect(0, 5, w, 6, kInk);
        img.rect(0, 6, 172, 16, kPaper);
        for (int x = 0; x < 172; x += 17) img.rect(x, 6, x + 1, x % 85 == 0 ? 16 : 12, kInk);
        img.rect(0, 15, 172, 16, kInk);
        const Rgb cells[4] = {{80, 150, 70}, {214, 170, 60}, {190, 50, 40}, {60, 90, 150}};
        for (int i = 0; i < 4; ++i) {
            img.rect(i * 12, 18, i * 12 + 10, 24, cells[i]);
            panel::InkBox(img, i * 12, 18, i * 12 + 10, 24);
        }
        img.polygon({{54, 18}, {62, 18}, {58, 24}}, kInk);
        return true;
    }
    case 804:
        // The diplomacy markers, 16 x 16 each.
        for (int cell = 0; cell < kDiplomacyMarkerCells; ++cell) PaintDiplomacyMarker(img, cell, cell * 16, 0);
        img.outline(kInk);
        return true;
    case 805: {
        // The scroll bar: up arrow (rows 0-17), the track, down arrow (282-299), thumb (300-317).
        panel::Cloth(img, 0, 0, w, 282, 805, kPaperShade);
        panel::Bevel(img, 0, 0, w, 282, 1, false);
        img.rect(w / 2 - 1, 20, w / 2, 280, kInkFaint, 0.6);
        panel::ButtonFace(img, 0, 0, w, 18, false, Glyph::Up);
        panel::ButtonFace(img, 0, 282, w, 300, false, Glyph::Down);
        panel::ButtonFace(img, 0, 300, w, 318, false, Glyph::None);
        for (int i = -1; i <= 1; ++i) img.rect(7, 308 + i * 3, w - 7, 309 + i * 3, kInkFaint);
        return true;
    }
    case 1372:
        ArrowCells(img, 11);
        return true;
    default: return false;
    }
}

} // namespace kvtools::art::screens
