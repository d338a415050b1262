// The small pictures of the screens: coats of arms on the set-up and lounge screens, the
// turning globe, relation blots, tabs and map keys of the diplomacy map, volume sliders,
// status medallions, reward vignettes, the trade screen's shortage markers and the desktop's
// backdrop tile.

#include "Gen.h"
#include "art/CommodityIcons.h"
#include "art/MapStyle.h"
#include "art/ScreenParts.h"

#include <cmath>

namespace kvtools::art::screens {

using panel::Glyph;
using namespace style;

namespace {

// The nation colour of a country, from the palette entry the program draws it with.
Rgb NationColour(const ArtRequest& r, int country) {
    const gfx::PaletteColour& c = r.palette[NationEntry(r.palette, country)];
    return {static_cast<double>(c.r), static_cast<double>(c.g), static_cast<double>(c.b)};
}

// A shield of arms on a paper card: the field in the power's colour with a charge, or an
// empty field with a question for the "no power chosen" picture.
void Arms(Image& img, Rgb field, Glyph charge, int seed) {
    const double w = img.w(), h = img.h();
    panel::Paper(img, 0, 0, w, h, seed, kPaper);
    panel::InkBox(img, 0, 0, w, h);
    const double l = w * 0.14, rgt = w * 0.86, t = h * 0.16, mid = h * 0.58, b = h * 0.9;
    const std::vector<Pt> shield = {{l, t}, {rgt, t}, {rgt, mid}, {w / 2, b}, {l, mid}};
    Image s(img.w(), img.h());
    s.polygon(shield, [&](double x, double y) {
        const double nx = (x - w / 2) / (w / 2), ny = (y - h / 2) / (h / 2);
        return Lit(field, Facing(nx, ny) * 0.5);
    });
    // A band of gold across the field, then the charge in ink.
    s.polygon({{l, t + (mid - t) * 0.42}, {rgt, t + (mid - t) * 0.42}, {rgt, t + (mid - t) * 0.58}, {l, t + (mid - t) * 0.58}},
              kBrassLight, 0.35);
    panel::DrawGlyph(s, charge, w / 2, (t + b) / 2 - 2, w * 0.42, kInk);
    s.outline(kInk);
    img.over(s);
    panel::DrawGlyph(img, Glyph::Crown, w / 2, t - 6, w * 0.3, kBrass);
}

// One frame of the turning globe: a sphere of sea with continents that move east with the
// frame, lit from the upper left, on the key.
void Globe(Image& img, int frame, bool backed) {
    const double w = img.w(), h = img.h(), cx = w / 2, cy = h / 2, r = std::min(w, h) / 2 - 6;
    if (backed) {
        panel::Cloth(img, 0, 0, w, h, 4560, kBaize);
        panel::BrassFrame(img, 0, 0, w, h, 4);
    }
    const double turn = frame * 2 * kPi / 24;
    img.shape(cx - r, cy - r, cx + r, cy + r, [=](double x, double y) { return std::hypot(x - cx, y - cy) <= r; },
              [=](double x, double y) {
                  const double nx = (x - cx) / r, ny = (y - cy) / r, nz = std::sqrt(std::max(0.0, 1 - nx * nx - ny * ny));
                  const double lat = std::asin(std::clamp(ny, -1.0, 1.0));
                  // The point on the turning sphere, then continents from noise over it: a smooth
                  // function of the point, so the land has no seam as the globe turns.
                  const double X = nx * std::cos(turn) + nz * std::sin(turn), Z = nz * std::cos(turn) - nx * std::sin(turn);
                  const double land = 0.5 * Fractal2(X * 1.7 + 7, ny * 1.7 + Z * 1.2 + 3, 4561) +
                                      0.5 * Fractal2(Z * 1.7 + 11, ny * 1.7 - X * 1.2 + 5, 4562);
                  const Rgb ground = land > 0.52 ? Mix(kGrass, kHills, Smooth(0.55, 0.66, land))
                                                 : Mix(kSeaDeep, kSea, Smooth(0.3, 0.52, land));
                  const double light = nx * kLightX + ny * kLightY + nz * 0.55;
                  return Lit(std::abs(lat) > 1.2 ? kSnow : ground, light * 0.8 - 0.1);
              });
    // The meridian ring of brass and the graticule in faint ink.
    for (int k = -2; k <= 2; ++k) {
        const double y = cy + r * std::sin(k * kPi / 6);
        const double half = r * std::cos(k * kPi / 6);
        img.line({cx - half, y}, {cx + half, y}, 1, kInk, 0.25);
    }
    img.shape(cx - r - 4, cy - r - 4, cx + r + 4, cy + r + 4,
              [=](double x, double y) {
                  const double d = std::hypot(x - cx, y - cy);
                  return d > r && d <= r + 3;
              },
              [=](double x, double y) { return Lit(kBrass, Facing((x - cx) / r, (y - cy) / r) * 0.8, kWoodDark, kBrassLight); });
    if (!backed) img.outline(kInk);
}

// An ink blot on paper for a relation level 0..17: red and ragged for hostility, through the
// grey of indifference, to a round green for friendship.
void Blot(Image& img, int level) {
    const double w = img.w(), h = img.h(), t = level / 17.0;
    panel::Paper(img, 0, 0, w, h, 8610 + level, panel::kPaperLight);
    const Rgb c = t < 0.5 ? Mix(panel::kSeal, {120, 110, 100}, t * 2) : Mix({120, 110, 100}, panel::kVerdigris, t * 2 - 1);
    const double rag = (1 - t) * 0.45;
    img.shape(0, 0, w, h,
              [=](double x, double y) {
                  const double a = std::atan2(y - h / 2, x - w / 2);
                  const double rr = 8.5 * (1 + rag * (Noise1(a * 2.5 + 10, level) - 0.5) * 2);
                  return std::hypot(x - w / 2, (y - h / 2) * 1.15) < rr;
              },
              [=](double, double) { return c; });
    panel::InkBox(img, 0, 0, w, h);
}

// A framed engraving: a pale sky with the sun to the upper left, ground or sea hatched in
// ink, and the subject drawn large in ink (`count` of them side by side).
void Vignette(Image& img, Glyph subject, int count, bool sea, int seed) {
    const double w = img.w(), h = img.h(), horizon = h * 0.62;
    img.shape(0, 0, w, horizon, [](double, double) { return true; },
              [=](double, double y) { return Mix({176, 194, 200}, {240, 226, 190}, y / horizon); });
    img.disc(w * 0.2, h * 0.22, h * 0.1, {250, 236, 190});
    img.shape(0, horizon, w, h, [](double, double) { return true; },
              [=](double x, double y) {
                  const double v = Fractal2(x / 20.0, y / 6.0, seed);
                  return sea ? Mix(kSea, kShallows, v) : Mix(kFields, kGrass, v);
              });
    if (!sea)
        for (int i = 0; i < 3; ++i)
            img.ellipse(w * (0.15 + 0.35 * i), horizon, w * 0.22, h * 0.09, Mix(kHills, {200, 200, 190}, 0.5), 0.8);
    // Engraver's hatching: close lines in the sky near the horizon and across the ground.
    for (double y = horizon - 14; y < horizon; y += 3) img.line({4, y}, {w - 4, y}, 1, kInkFaint, 0.18);
    for (double y = horizon + 3; y < h - 4; y += 3) img.line({4, y}, {w - 4, y}, 1, kInk, 0.12 + 0.1 * (y - horizon) / (h - horizon));
    const double size = h * (count > 1 ? 0.46 : 0.58);
    img.ellipse(w / 2, horizon + h * 0.15, w * 0.12 * count, h * 0.04, kInk, 0.25);
    for (int i = 0; i < count; ++i)
        panel::DrawGlyph(img, subject, w / 2 + (i - (count - 1) / 2.0) * size * 1.15, horizon - h * 0.1, size, kInk);
    panel::BrassFrame(img, 0, 0, w, h, 4);
}

// The political map's key (5011): a swatch of each great power's fill left of the line where
// the key writes its name, in the key's order (powers 0 to 3 down the left column, 4 to 6 down
// the right), and the minor nations' fill beside the last line of the right column. The
// names' baselines lie 34, 59, 83 and 108 pixels down; the columns' names
// start 44 and 153 pixels in.
void PoliticalKey(Image& img, const gfx::PaletteTable& palette) {
    const double w = img.w();
    panel::PaperPanel(img, 2, 2, w - 2, img.h() - 2, 5011);
    constexpr int kBaselines[4] = {34, 59, 83, 108};
    for (int entry = 0; entry < 8; ++entry) {
        const int column = entry < 4 ? 0 : 1, row = entry % 4;
        const int left = column == 0 ? 22 : 131, base = kBaselines[row];
        map::PaintPoliticalFill(img, palette, entry, left, base - 10, left + 18, base + 1);
        panel::InkBox(img, left, base - 10, left + 18, base + 1);
        img.rect(left + 22, base + 3, column == 0 ? 126 : w - 8, base + 4, panel::kRule);
    }
}

// The diplomacy map's other keys: each caption the key writes (at its baseline, in the key's
// own pixels) with, left of it, what the map paints for that state: the fills the map gives
// the countries (palette entries, several in stripes where a state takes a range of them),
// or the marker it sets on them (a cell of strip 804), right of the caption where a
// neighbouring caption leaves no room on the left. A state the map leaves unmarked (normal
// and restricted trade) has only its caption.
struct KeyEntry {
    int x, baseline;
    std::vector<int> fills; // palette entries, left to right
    int marker = -1;        // a cell of strip 804
    bool after = false;     // the marker stands right of the caption, from x
    int width = 14;         // of the swatch
};
const std::vector<KeyEntry>& KeyEntries(int picture) {
    static const std::vector<KeyEntry> none;
    // The treaties: the statuses' fills (an empire's member as the country itself), the
    // consulate's and the embassy's markers at the capitals.
    static const std::vector<KeyEntry> treaties = {
        {36, 43, {64}},  {36, 62, {65}},  {36, 102, {66}},           {160, 34, {67}},
        {160, 51, {68}}, {160, 68, {}, 23}, {216, 102, {}, 24, true},
    };
    // The relations: hostile levels 0-5 (entries 200-202), neutral 6-7 (203), friendly 8-17
    // (204-208).
    static const std::vector<KeyEntry> relations = {
        {38, 68, {204, 205, 206, 207, 208}, -1, false, 22}, {173, 68, {203}}, {38, 102, {200, 201, 202}, -1, false, 22}};
    // Trade: better terms (5% and free goods shown) after the caption, the boycott.
    static const std::vector<KeyEntry> trade = {{70, 51, {}, 5, true}, {88, 51, {}, 10, true}, {161, 102, {}, 11}};
    switch (picture) {
    case 5013: return treaties;
    case 5014: return relations;
    case 5015: return trade;
    default: return none;
    }
}

void MapKey(Image& img, const gfx::PaletteTable& palette, int picture) {
    const double w = img.w(), h = img.h();
    panel::PaperPanel(img, 2, 2, w - 2, h - 2, picture);
    img.rect(14, 19, w - 12, 20, panel::kRule); // under the title
    if (picture == 5015) {
        // The tray the program sets the selected country's commodity icons in (four of 32 by
        // 24 from 111, 36), sunk into the paper apart from the captions' marks.
        img.rect(109, 34, w - 3, 62, Mix(panel::kPaperLight, kPaperShade, 0.45));
        img.rect(109, 34, w - 3, 35, panel::kRule);
        img.rect(109, 61, w - 3, 62, panel::kRule);
        img.rect(109, 34, 110, 62, panel::kRule);
    }
    for (const KeyEntry& e : KeyEntries(picture)) {
        if (!e.fills.empty()) {
            const int left = e.x - 3 - e.width, top = e.baseline - 10, right = e.x - 3, bottom = e.baseline + 1;
            const int stripes = static_cast<int>(e.fills.size());
            for (int k = 0; k < stripes; ++k) {
                const gfx::PaletteColour& c = palette[static_cast<std::size_t>(e.fills[static_cast<std::size_t>(k)])];
                const int x0 = left + (right - left) * k / stripes, x1 = left + (right - left) * (k + 1) / stripes;
                for (int y = top; y < bottom; ++y)
                    for (int x = x0; x < x1; ++x)
                        img.paint(x, y, {static_cast<double>(c.r), static_cast<double>(c.g), static_cast<double>(c.b)}, 1.0, true);
            }
            panel::InkBox(img, left, top, right, bottom);
        }
        if (e.marker >= 0) {
            Image mark(img.w(), img.h());
            // On the strip's 4-pixel grid, so that the dither gives the marker the same pixels.
            const int left = (e.after ? e.x + 3 : e.x - 18) / 4 * 4, top = (e.baseline - 12) / 4 * 4;
            PaintDiplomacyMarker(mark, e.marker, left, top);
            mark.outline(kInk);
            img.over(mark);
        }
    }
}

// A volume slider: a wedge that grows to the right, empty or filled in brass, with its symbol.
void Slider(Image& img, bool full, Glyph g) {
    const double w = img.w(), h = img.h();
    panel::Paper(img, 0, 0, w, h, 4150, panel::kPaperLight);
    panel::InkBox(img, 0, 0, w, h);
    panel::DrawGlyph(img, g, 16, 22, 20, kInk);
    const std::vector<Pt> wedge = {{10, h - 14}, {w - 10, h - 14}, {w - 10, h - 52}};
    img.polygon(wedge, full ? Lit(kBrass, 0.2) : panel::kPaperLight);
    for (size_t i = 0; i < wedge.size(); ++i) img.line(wedge[i], wedge[(i + 1) % wedge.size()], 1.2, kInk, 1, true);
}

// A medallion of the status screen: an oval portrait frame with a symbol.
// A tab of a book: a brass-rimmed medallion on wood with its symbol. The chosen tab's is lit
// (light paper, black ink); the others stand dimmed (shaded paper, faint ink, a dull rim).
void Medallion(Image& img, Glyph g, int seed, double x = 0, double y = 0, double w = 0, double h = 0, bool chosen = true) {
    if (w <= 0) w = img.w();
    if (h <= 0) h = img.h();
    panel::Wood(img, x, y, x + w, y + h, seed, kWoodDark);
    img.ellipse(x + w / 2, y + h / 2, w / 2 - 3, h / 2 - 3, chosen ? kBrass : Mix(kBrass, kWoodDark, 0.45));
    img.ellipse(x + w / 2, y + h / 2, w / 2 - 6, h / 2 - 6, chosen ? panel::kPaperLight : kPaperShade);
    panel::DrawGlyph(img, g, x + w / 2, y + h / 2, std::min(w, h) * 0.5, chosen ? kInk : kInkFaint);
    panel::InkBox(img, x, y, x + w, y + h);
}

// The status report's statistics: overview, land and workforce, relations, military,
// merchant marine, finished goods sold, production, labour, income from minors, transport.
const Glyph kStatus[10] = {Glyph::Crown,  Glyph::Map,     Glyph::Handshake, Glyph::Sword, Glyph::Anchor,
                           Glyph::Scales, Glyph::Factory, Glyph::Book,      Glyph::Coin,  Glyph::Wagon};

// A page's lower corner turned up to leaf on: `right` the right-hand page's. On the key the
// fold stands alone (it is laid over the book); opaque, the page's paper lies behind it.
void PageCorner(Image& img, bool right, bool keyed, int seed) {
    const double w = img.w(), h = img.h();
    if (!keyed) {
        panel::Paper(img, 0, 0, w, h, seed, panel::kPaperLight);
        img.rect(0, h - 2, w, h, kInkFaint, 0.8); // the page's lower edge
    }
    // The corner of the page folded back along the diagonal: its underside shows, shaded.
    const double fx = right ? w - 2 : 2, fy = h - 2;
    const double ax = right ? 3 : w - 3, by = 3;
    const std::vector<Pt> fold = {{ax, fy}, {fx, by}, {right ? ax + 4 : ax - 4, by + 4}};
    img.polygon({{ax, fy}, {fx, by}, {fx, fy}}, keyed ? Rgb{0, 0, 0} : Mix(kPaperShade, kInk, 0.35), keyed ? 0.0 : 0.9);
    Image f(img.w(), img.h());
    f.polygon(fold, [&](double, double y) { return Mix(kPaperShade, panel::kPaperLight, 0.25 + 0.5 * (y / h)); });
    if (keyed) f.polygon({{ax, fy}, {fx, by}, {fx, fy}}, Mix(kPaperShade, kPaper, 0.4));
    // An arrow on the fold: the way the page turns.
    const double cx = (ax + fx + (right ? ax + 4 : ax - 4)) / 3, cy = (fy + by + by + 4) / 3;
    panel::DrawGlyph(f, right ? Glyph::Right : Glyph::Left, cx, cy + 2, std::min(w, h) * 0.34, kInk);
    f.outline(kInk);
    img.over(f);
}

// The desktop around the game: a tile of dark cloth with a woven lozenge pattern that
// repeats exactly every 128 pixels.
void Backdrop(Image& img) {
    const double w = img.w(), h = img.h();
    for (int y = 0; y < img.h(); ++y)
        for (int x = 0; x < img.w(); ++x) {
            const double u = x / w * 2 * kPi, v = y / h * 2 * kPi;
            const double lozenge = std::abs(std::sin(2 * u + 2 * v)) + std::abs(std::sin(2 * u - 2 * v));
            const double weave = (x + y) % 2 == 0 ? 0.03 : -0.03;
            img.paint(x, y, Scale(Mix(Scale(kBaize, 0.7), kBaize, Smooth(0.9, 1.3, lozenge)), 1 + weave));
        }
}

} // namespace

bool DrawPiece(const ArtRequest& r, Image& img) {
    const int n = r.number;
    static const Glyph kCharges[7] = {Glyph::Crown, Glyph::Star, Glyph::Anchor, Glyph::Sword,
                                      Glyph::Fort,  Glyph::Eye,  Glyph::Shield};
    // The rewards' subjects: 9480 the window's own, then rewards 1..12 (production, a
    // friendly minor, a town's first and second levels, an invention, a colony, expert
    // workers, the first town, a power that submits, a minor that joins, one never granted,
    // a large realm).
    struct Reward {
        Glyph g;
        int count;
        bool sea;
    };
    static const Reward kRewards[13] = {{Glyph::Star, 1, false},    {Glyph::Cannon, 1, false}, {Glyph::Handshake, 1, false},
                                        {Glyph::Fort, 1, false},    {Glyph::Fort, 2, false},   {Glyph::Book, 1, false},
                                        {Glyph::Flag, 1, true},     {Glyph::Factory, 1, false}, {Glyph::Fort, 1, false},
                                        {Glyph::Crown, 1, false},   {Glyph::Flag, 2, false},   {Glyph::Question, 1, false},
                                        {Glyph::Globe, 1, false}};
    if (n == 273) Backdrop(img);
    else if (n >= 1321 && n <= 1324) {
        // The trade screen's shortage markers: clothing, furniture, hardware and food, each
        // its commodity's icon (at the size of the large icons, outlined in ink) on a button face.
        constexpr int kCommodity[4] = {13, 14, 15, 7};
        constexpr double kScale = 22.0 / 24;
        panel::ButtonFace(img, 0, 0, r.width, r.height, false, Glyph::None);
        Image icon(img.w(), img.h());
        // On whole pixels, as the icons stand in their own pictures.
        const double x = std::floor((r.width - 24 * kScale) / 2), y = std::floor((r.height - 24 * kScale) / 2);
        DrawCommodity(icon, kCommodity[n - 1321], x, y, kScale);
        icon.outline(kInk);
        img.over(icon);
    } else if (n == 3504 || n == 3505) {
        // The garrison book's page corners, on the key: the lower corner of the left page
        // folded back to turn to the pages before, that of the right page to turn on. Each
        // takes clicks in its lower triangle only, where the fold lies.
        PageCorner(img, n == 3505, true, n);
    } else if (n == 3518 || n == 3519) {
        // The combat report's page arrows, on the key: a brass arrow pointing back or on.
        const double w = r.width, h = r.height, dir = n == 3518 ? -1 : 1, cx = w / 2, cy = h / 2;
        img.polygon({{cx + dir * (w / 2 - 2), cy}, {cx + dir * 1, 2}, {cx + dir * 1, cy - 3}, {cx - dir * (w / 2 - 3), cy - 3},
                     {cx - dir * (w / 2 - 3), cy + 3}, {cx + dir * 1, cy + 3}, {cx + dir * 1, h - 2}},
                    kBrass);
        img.polygon({{cx + dir * (w / 2 - 4), cy - 0.5}, {cx + dir * 2, 4}, {cx + dir * 2, cy - 0.5}}, kBrassLight);
        img.outline(kInk);
    } else if (n >= 4150 && n <= 4153) Slider(img, (n - 4150) % 2 == 1, n < 4152 ? Glyph::Music : Glyph::Speaker);
    else if (n >= 4301 && n <= 4310) Medallion(img, kStatus[n - 4301], n);
    else if (n >= 4550 && n <= 4556) Arms(img, NationColour(r, n - 4550), kCharges[n - 4550], n);
    else if (n >= 4618 && n <= 4624) Arms(img, NationColour(r, n - 4618), kCharges[n - 4618], n);
    else if (n == 4557) Arms(img, kPaperShade, Glyph::Question, n);
    else if (n == 4560) Globe(img, 0, true);
    else if (n == 2361 || n == 2362) PageCorner(img, n == 2362, false, n);
    else if (n == 4068 || n == 4069) PageCorner(img, n == 4069, true, n);
    else if (n >= 4561 && n <= 4583) Globe(img, n - 4560, false);
    else if (n >= 4606 && n <= 4609) {
        // The lounge's lamps: a player ready, a player not yet ready, a free power (out), and
        // a spare red one.
        const Rgb lamp[4] = {{110, 190, 90}, {230, 190, 70}, {90, 80, 70}, {200, 60, 50}};
        panel::Wood(img, 0, 0, r.width, r.height, n, kWoodDark);
        img.disc(r.width / 2.0, r.height / 2.0, 9, kBrass);
        img.disc(r.width / 2.0, r.height / 2.0, 7, lamp[n - 4606]);
        img.disc(r.width / 2.0 - 2, r.height / 2.0 - 2, 2.5, Lit(lamp[n - 4606], 0.8));
        panel::InkBox(img, 0, 0, r.width, r.height);
    } else if (n >= 5001 && n <= 5005) {
        // The left column with the information (5001) or the council (5002) chosen; the
        // right column with the treaties, the grants or the trade (5003..5005) chosen.
        if (n <= 5002) PaintDiplomacyTabs(img, false, n - 5001, 0, 0);
        else PaintDiplomacyTabs(img, true, n - 5003, 0, 0);
    } else if (n == 5011) PoliticalKey(img, r.palette);
    else if (n >= 5012 && n <= 5015) MapKey(img, r.palette, n);
    else if (n == 5030) {
        // A scale from enmity to friendship.
        img.shape(0, 0, r.width, r.height, [](double, double) { return true; },
                  [&](double x, double) { return Ramp({{0, panel::kSeal}, {0.5, {170, 160, 140}}, {1, panel::kVerdigris}}, x / r.width); });
        panel::InkBox(img, 0, 0, r.width, r.height);
    } else if (n >= 8610 && n <= 8627) Blot(img, n - 8610);
    else if (n >= 9480 && n <= 9492) Vignette(img, kRewards[n - 9480].g, kRewards[n - 9480].count, kRewards[n - 9480].sea, n);
    else if (n >= 9493 && n <= 9495) Vignette(img, Glyph::Anchor, n - 9492, true, n);
    else if (n == 9498) Vignette(img, Glyph::Factory, 2, false, n);
    else return false;
    return true;
}

void PaintDiplomacyTabs(Image& img, bool right, int chosen, double x, double y) {
    // The panels' tabs in the column's own pixels (40 x 120): the information and the
    // council on the left, the treaties, the grants and the trade on the right, where the
    // diplomacy screen's click zones lie. Each is a leather tongue standing out from the
    // panel's edge with its symbol in brass; the chosen one is lit and joins the panel.
    struct TabSpot {
        double top, bottom;
        Glyph glyph;
    };
    static const TabSpot kLeft[2] = {{17, 59, Glyph::Globe}, {61, 103, Glyph::Ballot}};
    static const TabSpot kRight[3] = {{4, 41, Glyph::Quill}, {41, 78, Glyph::Coin}, {78, 115, Glyph::Scales}};
    const double w = 40, h = 120;
    panel::Wood(img, x, y, x + w, y + h, right ? 5003 : 5001, kWoodDark);
    panel::Bevel(img, x, y, x + w, y + h, 1, true);
    const int count = right ? 3 : 2;
    for (int k = 0; k < count; ++k) {
        const TabSpot& t = right ? kRight[k] : kLeft[k];
        const bool lit = k == chosen;
        // The tongue's root lies at the panel's side: the column's right edge on the left,
        // its left edge on the right; its free end is rounded off.
        const double root = right ? x + (lit ? 0 : 8) : x + w - (lit ? 0 : 8);
        const double tip = right ? x + w - 2 : x + 1;
        const double y0 = y + t.top + 1, y1 = y + t.bottom - 1, r = 6;
        const double x0 = std::min(root, tip), x1 = std::max(root, tip);
        const Rgb leather = lit ? Lit(kLeather, 0.55) : Lit(kLeather, -0.05);
        img.shape(x0, y0, x1, y1,
                  [=](double px, double py) {
                      const double cx = right ? x1 - r : x0 + r;
                      const bool beyond = right ? px > cx : px < cx;
                      if (!beyond) return true;
                      const double cy = std::clamp(py, y0 + r, y1 - r);
                      return std::hypot(px - cx, py - cy) <= r;
                  },
                  [=](double, double py) { return Lit(leather, 0.25 - (py - y0) / (y1 - y0) * 0.5); });
        if (lit) {
            img.line({x0, y0}, {x1 - (right ? r : 0), y0}, 1.5, kBrassLight, 0.9);
            img.line({x0, y1}, {x1 - (right ? r : 0), y1}, 1.5, kBrass, 0.9);
        }
        const double cx = (root + tip) / 2 + (right ? 1 : -1), cy = (y0 + y1) / 2;
        panel::DrawGlyph(img, t.glyph, cx, cy, lit ? 20 : 18, lit ? kBrassLight : Mix(kBrass, kWoodDark, 0.15));
    }
    panel::InkBox(img, x, y, x + w, y + h);
}

void PaintStatusTabs(Image& img) {
    // The report's ten tabs, five down each side (where the status template puts them).
    for (int tab = 0; tab < 10; ++tab) {
        static const int kTops[5] = {134, 190, 245, 300, 356};
        const double x = tab < 5 ? 13 : 567, y = kTops[tab % 5];
        Medallion(img, kStatus[tab], 4301 + tab, x, y, 60, 56, false);
    }
}

} // namespace kvtools::art::screens
