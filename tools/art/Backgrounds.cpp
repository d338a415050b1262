// The screens' backgrounds: the map screen's frame and tool bar, books and notes, desks,
// the atlas of the diplomacy map, set-up screens, newspapers and the framed paper of the
// dialogs. Each leaves light paper where its screen sets text, ruled paper under lists, and
// the released faces of the plain picture buttons that sit on it.

#include "art/CommodityIcons.h"
#include "art/Figures.h"
#include "art/Heraldry.h"
#include "art/Props.h"
#include "art/ScreenParts.h"
#include "art/TextGround.h"

#include <cmath>
#include <map>
#include <optional>
#include <utility>

namespace kvtools::art::screens {

using panel::Glyph;
using namespace style;

namespace {

// A compass rose in ink and brass: the ornament of charts and empty wells.
void CompassRose(Image& img, double cx, double cy, double r, double a = 1.0) {
    for (int i = 0; i < 8; ++i) {
        const double ang = i * kPi / 4 - kPi / 2, len = i % 2 == 0 ? r : r * 0.55, side = r * 0.16;
        const Pt tip{cx + std::cos(ang) * len, cy + std::sin(ang) * len};
        const Pt l{cx + std::cos(ang - kPi / 2) * side, cy + std::sin(ang - kPi / 2) * side};
        const Pt rr{cx + std::cos(ang + kPi / 2) * side, cy + std::sin(ang + kPi / 2) * side};
        img.polygon({{cx, cy}, l, tip}, i % 2 == 0 ? kInk : kInkFaint, a);
        img.polygon({{cx, cy}, tip, rr}, i % 2 == 0 ? kBrass : kPaperShade, a);
    }
    img.disc(cx, cy, r * 0.1, kInk, a);
}

// Graticule lines over a box, as on an atlas page.
void Graticule(Image& img, double x0, double y0, double x1, double y1, double step, double a) {
    for (double x = x0 + step / 2; x < x1; x += step) img.line({x, y0}, {x, y1}, 1, kInkFaint, a);
    for (double y = y0 + step / 2; y < y1; y += step) img.line({x0, y}, {x1, y}, 1, kInkFaint, a);
}

// The map screen: the close-up map's well framed in brass on a wooden board, paper labels
// for the season and treasury and for the info bar, and on the right the tool bar with the
// released faces of its plain buttons, the mini-map's well, the screens' row and the panel
// where the mode tool bars open.
void MapScreen(Image& img, int seed) {
    panel::Wood(img, 0, 0, 640, 480, seed);
    img.rect(1, 23, 521, 479, kSeaDeep);
    panel::BrassFrame(img, 1, 23, 521, 479, 4);
    panel::PaperPanel(img, 3, 6, 182, 25, seed + 1);
    panel::PaperPanel(img, 273, 5, 515, 26, seed + 2);
    // A cartouche between the labels.
    panel::BrassFrame(img, 188, 6, 267, 25, 2);
    panel::Paper(img, 190, 8, 265, 23, seed + 3, kPaper);
    CompassRose(img, 227.5, 15.5, 7);
    // The tool bar.
    Image bar(640, 480);
    panel::Wood(bar, 517, 0, 640, 480, seed + 4, Scale(kWood, 0.85));
    img.over(bar);
    panel::Bevel(img, 518, 0, 640, 480, 2, true);
    panel::Bevel(img, 519, 6, 638, 45, 1, false);
    // The mini-map's well, a chart with a compass until the mini-map is shown.
    panel::PaperPanel(img, 522, 55, 635, 112, seed + 5, kPaper);
    Graticule(img, 522, 55, 635, 112, 14, 0.35);
    CompassRose(img, 578.5, 83.5, 22);
    panel::Bevel(img, 519, 116, 638, 147, 1, false);
    panel::PaperPanel(img, 520, 150, 637, 450, seed + 6, kPaper);
    Graticule(img, 520, 150, 637, 450, 28, 0.12);
}

// Open pages on a leather cover: a book, ledger or note pad; ruled for lists.
// `pages` is the pages' colour: light paper, or a dark stock for the books the program
// writes in white.
void OpenBook(Image& img, int seed, bool ruled, Rgb pages = panel::kPaperLight) {
    const double w = img.w(), h = img.h(), m = std::max(6.0, std::min(w, h) * 0.035);
    const Rgb shade = Scale(pages, 0.8);
    panel::Cloth(img, 0, 0, w, h, seed, kLeather);
    panel::Bevel(img, 0, 0, w, h, 2, true);
    panel::InkBox(img, 0, 0, w, h);
    for (int page = 0; page < 2; ++page) {
        const double x0 = page == 0 ? m : w / 2, x1 = page == 0 ? w / 2 : w - m;
        panel::Paper(img, x0, m, x1, h - m, seed + page, pages);
        if (ruled) panel::Ruled(img, x0 + 8, m + 22, x1 - 8, h - m - 8, 16);
    }
    // The gutter's shadow and the pages' edges.
    img.shape(w / 2 - 14, m, w / 2 + 14, h - m, [](double, double) { return true; },
              [shade](double, double) { return shade; });
    for (int x = static_cast<int>(w / 2) - 14; x < w / 2 + 14; ++x)
        for (int y = static_cast<int>(m); y < h - m; ++y)
            img.paint(x, y, pages, Smooth(0, 14, std::abs(x + 0.5 - w / 2)));
    img.rect(w / 2 - 0.5, m, w / 2 + 0.5, h - m, kInkFaint);
    panel::InkBox(img, m - 1, m - 1, w - m + 1, h - m + 1);
}

// A framed sheet of paper: dialogs, notices, help. A double rule inside the edge.
void FramedPaper(Image& img, int seed, bool ruled) {
    const double w = img.w(), h = img.h();
    const int t = static_cast<int>(std::clamp(std::min(w, h) / 40, 3.0, 8.0));
    panel::Paper(img, 0, 0, w, h, seed, panel::kPaperLight);
    if (ruled) panel::Ruled(img, t + 12, t + 40, w - t - 12, h - t - 12, 20);
    panel::InkBox(img, t + 4, t + 4, w - t - 4, h - t - 4, kInkFaint);
    panel::InkBox(img, t + 6, t + 6, w - t - 6, h - t - 6, kInkFaint);
    // An engraved flourish in each corner: a lozenge with two curls along the rules.
    for (const auto& [sx, sy] : {std::pair{1, 1}, {-1, 1}, {1, -1}, {-1, -1}}) {
        const double cx = sx > 0 ? t + 11 : w - t - 11, cy = sy > 0 ? t + 11 : h - t - 11;
        img.polygon({{cx, cy - 3.5}, {cx + 3.5, cy}, {cx, cy + 3.5}, {cx - 3.5, cy}}, kInkFaint);
        img.curve({cx + sx * 5, cy}, {cx + sx * 12, cy - sy * 3}, {cx + sx * 16, cy + sy * 3}, {cx + sx * 22, cy}, 1, kInkFaint);
        img.curve({cx, cy + sy * 5}, {cx - sx * 3, cy + sy * 12}, {cx + sx * 3, cy + sy * 16}, {cx, cy + sy * 22}, 1, kInkFaint);
    }
    panel::BrassFrame(img, 0, 0, w, h, t);
}

// The reward windows' ground, on which the program writes its text in white: dark cloth in a
// dark wooden rim and a brass frame, the cloth's tint by the reward's kind (9514 to 9516).
void NoticeBoard(Image& img, int n, int kind) {
    const double w = img.w(), h = img.h();
    static constexpr Rgb kTints[] = {kLeather, kBaize, Rgb{40, 50, 82}};
    const Rgb tint = kTints[std::clamp(kind, 0, 2)];
    panel::Wood(img, 0, 0, w, h, n, kWoodDark);
    panel::Cloth(img, 10, 10, w - 10, h - 10, n + 1, tint);
    panel::Bevel(img, 10, 10, w - 10, h - 10, 2, false);
    panel::InkBox(img, 9, 9, w - 9, h - 9);
    panel::InkBox(img, 16, 16, w - 16, h - 16, kBrass);
    panel::BrassFrame(img, 0, 0, w, h, 4);
}

// A desk top: wood rim around green cloth, with a blotter of paper in the middle.
// A box on a picture: left, top, right, bottom.
struct Box {
    double x0, y0, x1, y1;
};

// A desk: baize in a wooden border, and on it a leather blotter holding a sheet of paper
// (the sheet's box; by default the middle of the desk), the blotter `margin` wider.
void Desk(Image& img, int seed, std::optional<Box> sheet = std::nullopt, double margin = 0) {
    const double w = img.w(), h = img.h();
    panel::Wood(img, 0, 0, w, h, seed, kWoodDark);
    panel::Cloth(img, 16, 16, w - 16, h - 16, seed + 1, kBaize);
    panel::Bevel(img, 16, 16, w - 16, h - 16, 2, false);
    panel::InkBox(img, 15, 15, w - 15, h - 15);
    const Box paper = sheet.value_or(Box{w * 0.22, h * 0.2, w * 0.78, h * 0.84});
    const double m = sheet ? margin : std::min(w, h) * 0.02;
    panel::Cloth(img, paper.x0 - m, paper.y0 - m, paper.x1 + m, paper.y1 + m, seed + 2, kLeather);
    panel::InkBox(img, paper.x0 - m, paper.y0 - m, paper.x1 + m, paper.y1 + m);
    panel::PaperPanel(img, paper.x0, paper.y0, paper.x1, paper.y1, seed + 3);
}

// A volume standing on a shelf over the box: its spine in `cover`, rounded by the light from
// the left, with gilt bands at head and foot and a title label between them.
void StandingBook(Image& img, double x0, double y0, double x1, double y1, Rgb cover, int seed) {
    const double w = x1 - x0;
    img.rect(x1, y0 + 3, x1 + 3, y1, kInk, 0.35);
    img.shape(x0, y0, x1, y1, [](double, double) { return true; }, [&](double x, double y) {
        const double t = (x - x0) / w;
        return Scale(Lit(cover, 0.25 - 0.6 * t * t), 0.95 + 0.08 * Noise2(x / 1.5, y / 6, seed));
    });
    for (const double band : {y0 + 6, y0 + 10, y1 - 12, y1 - 8}) img.rect(x0 + 1, band, x1 - 1, band + 1.2, kBrass);
    const double mid = y0 + (y1 - y0) * 0.38;
    img.rect(x0 + w * 0.2, mid, x1 - w * 0.2, mid + std::min(22.0, (y1 - y0) * 0.2), Mix(panel::kPaperLight, kBrass, 0.35));
    for (double ly = mid + 5; ly < mid + std::min(22.0, (y1 - y0) * 0.2) - 3; ly += 4)
        img.rect(x0 + w * 0.3, ly, x1 - w * 0.3, ly + 1, kInkFaint);
    panel::InkBox(img, x0, y0, x1, y1);
}

// A bronze field gun on its carriage, a model on a shelf over the box, its muzzle to the left.
void ModelGun(Image& img, double x0, double y0, double x1, double y1) {
    const double w = x1 - x0, h = y1 - y0, axle = y1 - h * 0.34, r = h * 0.32;
    const Rgb bronze{176, 132, 64};
    img.ellipse((x0 + x1) / 2, y1 - 2, w * 0.48, 3, kInk, 0.35);
    img.polygon({{x0 + w * 0.45, axle - 2}, {x1 - 2, y1 - 4}, {x1 - 2, y1 - 1}, {x0 + w * 0.45, axle + 4}}, kWoodDark);
    img.polygon({{x0 + 2, axle - r * 0.95}, {x0 + w * 0.62, axle - r * 1.35}, {x0 + w * 0.62, axle - r * 0.35}, {x0 + 2, axle - r * 0.6}},
                [&](double, double y) { return Lit(bronze, 0.35 - (y - (axle - r * 1.35)) / (r * 1.2)); });
    img.disc(x0 + w * 0.64, axle - r * 0.85, r * 0.5, Lit(bronze, -0.1));
    img.rect(x0 + 1, axle - r * 1.0, x0 + 4, axle - r * 0.55, Lit(bronze, -0.3));
    const double cx = x0 + w * 0.48;
    img.disc(cx, axle, r, kWoodDark);
    img.disc(cx, axle, r * 0.8, Rgb{120, 84, 52});
    for (int i = 0; i < 6; ++i) {
        const double a = i * kPi / 6;
        img.line({cx - std::cos(a) * r * 0.8, axle - std::sin(a) * r * 0.8}, {cx + std::cos(a) * r * 0.8, axle + std::sin(a) * r * 0.8}, 1.2, kWoodDark);
    }
    img.disc(cx, axle, r * 0.18, kBrass);
}

// The ministers' windows (8900 foreign, 9600 defence, 9700 interior): the minister's study.
// On the left his desk, a blotter and the papers of his office under a lamp; on the right a
// bookcase whose volumes and models stand where the window's click zones are (the reports
// and records of each office, the foreign minister's globe, the defence minister's gun and
// the interior minister's train); the window's "okay" sits on the plinth below the shelves.
void MinisterStudy(Image& img, int n) {
    struct Zone {
        double x, y, w, h;
    };
    const double w = img.w(), h = img.h();
    panel::Wood(img, 0, 0, w, h, n, kWoodDark);
    panel::Bevel(img, 0, 0, w, h, 2, true);
    // The desk top: a baize writing surface in its wooden rim, the blotter and the office's papers.
    panel::Wood(img, 12, 12, 206, 318, n + 1, kWood);
    panel::Cloth(img, 22, 22, 196, 308, n + 2, kBaize);
    panel::Bevel(img, 22, 22, 196, 308, 2, false);
    panel::InkBox(img, 21, 21, 197, 309);
    panel::Cloth(img, 36, 112, 182, 292, n + 3, kLeather);
    panel::InkBox(img, 36, 112, 182, 292);
    panel::PaperPanel(img, 44, 120, 174, 284, n + 4);
    panel::Ruled(img, 52, 138, 166, 278, 12);
    props::Candlestick(img, 52, 100, 70);
    // The shelves: a dark back, two boards, a plinth for the window's button.
    const double bx0 = 214, bx1 = 402, top = 22, board1 = 155, board2 = 288;
    panel::Wood(img, bx0 - 6, top - 8, bx1 + 6, board2 + 8, n + 5, kWood);
    for (const auto& [low, high] : {std::pair{top, board1}, {board1 + 7, board2}}) {
        const double y0 = low, y1 = high; // named copies: a lambda may capture them
        img.shape(bx0, y0, bx1, y1, [](double, double) { return true; }, [&](double x, double y) {
            return Scale(Mix(kWoodDark, kInk, 0.45), 0.85 + 0.3 * (y - y0) / (y1 - y0) + 0.05 * Noise2(x / 3, y / 9, n));
        });
        panel::Bevel(img, bx0, y0, bx1, y1, 2, false);
    }
    panel::Bevel(img, bx0 - 6, board1, bx1 + 6, board1 + 7, 1, true);
    panel::Bevel(img, bx0 - 6, board2, bx1 + 6, board2 + 8, 1, true);
    panel::InkBox(img, bx0 - 6, top - 8, bx1 + 6, board2 + 8);
    const Rgb covers[] = {Rgb{120, 36, 40}, Rgb{36, 64, 104}, Rgb{44, 88, 58}, Rgb{112, 78, 40}, Rgb{84, 40, 92}};
    const auto volume = [&](Zone z, int k) { StandingBook(img, z.x + 1, z.y + 2, z.x + z.w - 1, z.y + z.h, covers[k % 5], n + 10 + k); };
    // Every office keeps its records (355, 37) on the top shelf.
    volume({355, 37, 28, 116}, 0);
    if (n == 8900) {
        props::Globe(img, 267, 84, 25, n + 6);
        volume({326, 39, 28, 113}, 1);
        volume({225, 184, 37, 99}, 2);
        volume({264, 187, 26, 96}, 3);
        volume({361, 191, 23, 94}, 4);
        props::Letters(img, 78, 34, 190, 96, panel::kSeal, n + 7);
        props::InkwellAndQuill(img, 160, 300, 34);
    } else if (n == 9600) {
        volume({362, 192, 23, 93}, 1);
        ModelGun(img, 283, 221, 357, 286);
        props::BookStack(img, 222, 118, 340, 152, 3, n + 7);
        props::Chart(img, 80, 34, 192, 98, n + 8);
        props::Dividers(img, 150, 180, 44, 0.5);
    } else {
        volume({326, 38, 28, 115}, 3);
        props::Train(img, 224, 322, 148, 34, n + 7);
        props::BookStack(img, 224, 250, 350, 286, 3, n + 8);
        props::Coins(img, 172, 64, 8, n + 9);
        props::Book(img, 80, 34, 150, 94, covers[2], n + 10);
    }
}

// An atlas page: the diplomacy map's ground under the political map, and new-world charts.
void Atlas(Image& img, int seed, double sea, Pt compass = {-1, -1}, double compassSize = 36) {
    const double w = img.w(), h = img.h();
    panel::Paper(img, 0, 0, w, h, seed, kPaper);
    img.shape(10, 10, w - 10, h - 10, [](double, double) { return true; },
              [&](double x, double y) { return Mix(Mix(kShallows, kPaper, 0.3), kSea, Fractal2(x / 90.0, y / 90.0, seed)); }, sea);
    Graticule(img, 10, 10, w - 10, h - 10, 64, 0.35);
    if (compass.x < 0) compass = {w - 60, h - 60};
    CompassRose(img, compass.x, compass.y, compassSize, 0.85);
    panel::BrassFrame(img, 0, 0, w, h, 10);
}

// The diplomacy map's ground: the atlas page with its compass right of the map, clear of the
// lower corners, where the panel tabs are laid in (Interface.cpp). Between the tabs, below the
// map, the side panels lie on a board of dark wood set into the frame: they write their
// captions pale over a dark copy, and their last row comes down to the panel's foot (476),
// where the frame begins.
void DiplomacyAtlas(Image& img, int seed) {
    Atlas(img, seed, 0.22, Pt{611, 300}, 17);
    constexpr double kLeft = 57, kTop = 351, kRight = 578, kBottom = 479;
    panel::Wood(img, kLeft, kTop, kRight, kBottom, seed + 3, kWoodDark);
    panel::Bevel(img, kLeft, kTop, kRight, kBottom, 1, false);
    img.rect(kLeft, kTop - 1, kRight, kTop, kBrass);
}

// A newspaper or history page: newsprint with the masthead's double rules and columns.
void Newsprint(Image& img, int seed, int columns) {
    const double w = img.w(), h = img.h();
    panel::Paper(img, 0, 0, w, h, seed, Mix(panel::kPaperLight, {222, 218, 206}, 0.45));
    panel::InkBox(img, 20, 14, w - 20, h - 14);
    img.rect(40, 62, w - 40, 64, kInk);
    img.rect(40, 66, w - 40, 67, kInk);
    for (int c = 1; c < columns; ++c) {
        const double x = 40 + (w - 80) * c / columns;
        img.rect(x, 74, x + 1, h - 50, kInkFaint);
    }
}

// The newspaper (8452): the paper's name in the masthead between the two tool bars, its
// rules on newsprint, and under them the program's three columns of stories (188 pixels wide
// at 24, 226 and 428, from 80 down), which it writes in white: each column a dark inked
// plate, the rules between them on the paper. The program writes nothing in the masthead.
void NewsPage(Image& img, int seed) {
    Newsprint(img, seed, 1);
    PaintInkedCapitals(img, "THE HERALD", 22, 34, kInk);
    for (const double left : {24.0, 226.0, 428.0}) {
        const double x0 = left - 2, y0 = 76, x1 = left + 190, y1 = img.h() - 22;
        panel::Cloth(img, x0, y0, x1, y1, seed + static_cast<int>(left), Mix(kInk, {40, 44, 52}, 0.5));
        panel::InkBox(img, x0, y0, x1, y1, kInkFaint);
    }
}

// A card framed in brass on the baize with its shadow under it: the paper where a choice's
// object lies, the rule over its caption (see CaptionsOf).
void Card(Image& img, double x, double y, double w, double h, int seed) {
    img.rect(x + 7, y + 8, x + w - 1, y + h, kInk, 0.35);
    panel::BrassFrame(img, x + 4, y + 4, x + w - 4, y + h - 4, 3);
    panel::Paper(img, x + 7, y + 7, x + w - 7, y + h - 7, seed, panel::kPaperLight);
    img.rect(x + 14, y + h - 23, x + w - 14, y + h - 22, kInkFaint);
}

// The set-up screen: a study desk with six objects to click: a journal (load a game), a globe
// (a new random world), crossed flags (games with others), a laurel (the hall of fame), a
// chart (a scenario), and in the middle the great seal that quits; the game's name on a
// banner above and a few things of the study around.
void SetupScreen(Image& img, const gfx::PaletteTable& palette, int seed) {
    panel::Wood(img, 0, 0, 640, 480, seed);
    panel::Cloth(img, 8, 8, 632, 472, seed + 1, kBaize);
    // The lamplight falls on the middle of the cloth.
    for (int y = 8; y < 472; ++y)
        for (int x = 8; x < 632; ++x) {
            const double d = std::hypot((x - 320) / 330.0, (y - 220) / 260.0);
            img.paint(x, y, Rgb{8, 16, 10}, Smooth(0.55, 1.2, d) * 0.55);
        }
    panel::BrassFrame(img, 0, 0, 640, 480, 8);
    // The name on a banner.
    props::Banner(img, 214, 22, 426, 74, kLeather);
    Image name(img.w(), img.h());
    PaintInkedCapitals(name, "KALVENOR", 31, 34, kBrassLight);
    name.outline(kInk);
    img.over(name);
    // The things of the study.
    props::Candlestick(img, 36, 98, 80);
    props::Spyglass(img, {196, 408}, {296, 372}, 6);
    props::Dividers(img, 410, 330, 48, 0.5);
    props::Coins(img, 586, 232, 7, seed);
    props::InkwellAndQuill(img, 424, 246, 40);
    // The choices.
    Card(img, 61, 111, 137, 84, seed + 61);
    props::BookStack(img, 84, 120, 176, 162, 2, seed + 2);
    Card(img, 14, 209, 138, 171, seed + 14);
    props::Globe(img, 83, 264, 36, seed + 3);
    Card(img, 458, 258, 143, 140, seed + 458);
    props::CrossedFlags(img, palette, 529, 318, 92, 0, 3);
    Card(img, 448, 113, 164, 78, seed + 448);
    props::LaurelMedal(img, 530, 147, 24, seed + 4);
    Card(img, 1, 397, 156, 72, seed + 1);
    props::Chart(img, 20, 405, 138, 443, seed + 5);
    // The great seal, and its plate below it.
    props::WaxSeal(img, 318.5, 186, 76, panel::kSeal, seed + 6);
    panel::BrassFrame(img, 286, 277, 351, 297, 2);
    panel::PaperPanel(img, 288, 279, 349, 295, seed + 8);
    panel::PaperPanel(img, 180, 424, 454, 476, seed + 9);
}

// The credits and the hall of fame (4590): a dark cloth board in a gilt frame on panelled
// wood, where the credits are written in pale letters from the top; below them the laurel
// of the hall of fame over the shields of the seven great powers.
void Frontispiece(Image& img, const gfx::PaletteTable& palette, int seed) {
    panel::Wood(img, 0, 0, 640, 480, seed, kWoodDark);
    // The panelling's mouldings either side of the board.
    for (const double x : {4.0, 612.0}) {
        panel::Bevel(img, x, 14, x + 24, 466, 2, true);
        panel::Bevel(img, x + 5, 30, x + 19, 450, 1, false);
    }
    const Rgb board = Mix(kLeather, Rgb{20, 26, 30}, 0.55);
    panel::Cloth(img, 36, 8, 604, 472, seed + 1, board);
    panel::Bevel(img, 36, 8, 604, 472, 2, false);
    panel::InkBox(img, 42, 13, 598, 467, kBrass);
    panel::InkBox(img, 45, 16, 595, 464, Scale(kBrass, 0.7));
    // Gilt fleurons on the corners of the rules, their curls running outward along the rules:
    // the credits are written from (51, 19), just inside the rules, so nothing gilt may reach
    // in past them.
    for (const auto& [sx, sy] : {std::pair{1, 1}, {-1, 1}, {1, -1}, {-1, -1}}) {
        const double cx = sx > 0 ? 43.5 : 596.5, cy = sy > 0 ? 14.5 : 465.5;
        img.polygon({{cx, cy - 4}, {cx + 4, cy}, {cx, cy + 4}, {cx - 4, cy}}, kBrassLight);
        img.curve({cx + sx * 6, cy}, {cx + sx * 14, cy - sy * 5}, {cx + sx * 22, cy - sy * 1}, {cx + sx * 32, cy - sy * 4}, 1, kBrass);
        img.curve({cx, cy + sy * 6}, {cx - sx * 5, cy + sy * 14}, {cx - sx * 1, cy + sy * 22}, {cx - sx * 4, cy + sy * 32}, 1, kBrass);
    }
    // A damask of faint gilt lozenges over the board, too faint to trouble the pale letters.
    for (int y = 24; y < 458; ++y)
        for (int x = 52; x < 588; ++x) {
            const int u = (x - 52 + y - 24) % 28, v = (x - 52 - (y - 24) + 28 * 40) % 28;
            if (u == 0 || v == 0) img.paint(x, y, kBrass, 0.07);
        }
    // Below the credits' lines, the hall of fame: an arched niche lined in velvet holds the
    // laurel, lamps burn either side, and the colours of the powers cross over the shields.
    const Rgb velvet = Mix(Rgb{92, 34, 44}, kInk, 0.35);
    const auto arch = [](double x, double y) {
        return x >= 236 && x < 404 && (y >= 262 || std::hypot(x - 320, y - 262) < 84);
    };
    img.shape(232, 174, 408, 398, [&](double x, double y) { return arch(x, y) || arch(x + 4, y) || arch(x - 4, y) || arch(x, y + 4); },
              [](double, double) { return kBrass; });
    img.shape(236, 178, 404, 398, arch, [&](double x, double y) {
        return Scale(velvet, 0.8 + 0.35 * Smooth(150, 0, std::hypot(x - 320, y - 300)) + 0.05 * Noise2(x / 2, y / 5, seed + 3));
    });
    for (const double x : {230.0, 410.0}) {
        img.rect(x - 8, 398, x + 8, 406, kBrass);
        img.rect(x - 10, 404, x + 10, 408, Scale(kBrass, 0.7));
    }
    props::Candlestick(img, 176, 398, 96);
    props::Candlestick(img, 464, 398, 96);
    // The laurel over the seven shields on a gilt rule.
    props::LaurelMedal(img, 320, 318, 52, seed + 2);
    img.rect(80, 446, 560, 447, kBrass);
    for (int power = 0; power < 7; ++power) {
        const double x = 104 + power * 68;
        img.rect(x - 13, 406, x + 19, 446, kInk, 0.35);
        heraldry::PaintShield(img, palette, power, x - 16, 404, 32, 38);
    }
}

// The marks of a letter of state on the diplomacy desk's sheet, whose top-left corner is at
// (x0, y0) and which is w wide: its head carries the envoys' medallion (two hands clasped in
// a brass ring) between engraved sprays over a double rule; the text's block (from 14 to
// w - 14 across, 56 to 182 down) stays paper but for a faint watermark, so that a short
// message does not stand alone on a bare card; under it the line where the envoys sign, and
// between the answers' places (18 to 89 and 140 to 209 across, from 213 down) the seal on
// its ribbon.
void LetterMarks(Image& img, double x0, double y0, double w, int seed) {
    const double cx = x0 + w / 2;
    const auto at = [&](double x, double y) { return Pt{x0 + x, y0 + y}; };
    img.disc(cx, y0 + 31, 15, Mix(kBrass, panel::kPaperLight, 0.25));
    panel::Ring(img, cx, y0 + 31, 15, 2, kBrass);
    panel::Ring(img, cx, y0 + 31, 11.5, 0.8, Lit(kBrass, -0.4));
    panel::DrawGlyph(img, Glyph::Handshake, cx, y0 + 31, 17, kInk);
    for (const double side : {-1.0, 1.0}) {
        const double sx = cx + side * 19, sy = y0;
        img.curve({sx, sy + 31}, {sx + side * 14, sy + 21}, {sx + side * 30, sy + 41}, {sx + side * 46, sy + 30}, 1.1, kInkFaint);
        img.curve({sx + side * 8, sy + 33}, {sx + side * 18, sy + 40}, {sx + side * 26, sy + 26}, {sx + side * 36, sy + 33}, 0.8, kInkFaint);
        for (int leaf = 0; leaf < 4; ++leaf)
            img.ellipse(sx + side * (10 + leaf * 9), sy + 27 + (leaf % 2) * 7, 3, 1.4, Lit(kGrass, -0.35), 0.8);
    }
    img.line(at(28, 49), at(w - 28, 49), 1, kInkFaint);
    img.line(at(40, 52), at(w - 40, 52), 0.7, kInkFaint);
    CompassRose(img, cx, y0 + 122, 54, 0.1);
    img.line(at(36, 198), at(w - 36, 198), 0.8, kInkFaint);
    img.curve(at(24, 196), at(28, 190), at(34, 202), at(38, 196), 0.9, kInkFaint);
    const double sealX = x0 + (89 + 140) / 2.0;
    for (const double side : {-1.0, 1.0})
        img.polygon({{sealX + side * 3, y0 + 248}, {sealX + side * 11, y0 + 250}, {sealX + side * 14, y0 + 282}, {sealX + side * 8, y0 + 277},
                     {sealX + side * 4, y0 + 283}},
                    Lit(Rgb{44, 70, 120}, side < 0 ? 0.1 : -0.15));
    props::WaxSeal(img, sealX, y0 + 246, 16, panel::kSeal, seed);
}

// The diplomacy desk's waiting sheet (8405, 220 x 290): framed paper with the marks of a
// letter of state, as the proposal's sheet on the desk itself has them.
void LetterOfState(Image& img, int seed) {
    FramedPaper(img, seed, false);
    LetterMarks(img, 0, 0, img.w(), seed + 1);
}

// The diplomacy desk (8400): beside the blotter where the proposals lie, the things of an
// envoy's desk: a chart of the world, the day's letters under a seal, the ink well, a lamp,
// a spyglass and a purse's coins.
void EnvoysDesk(Image& img, int seed) {
    Desk(img, seed, Box{55, 105, 268, 388}, 12);
    LetterMarks(img, 55, 105, 213, seed + 4);
    props::Chart(img, 300, 70, 592, 226, seed + 1);
    props::Letters(img, 452, 262, 596, 368, panel::kSeal, seed + 2);
    props::InkwellAndQuill(img, 352, 352, 70);
    props::Candlestick(img, 584, 452, 70);
    props::Spyglass(img, {300, 438}, {452, 404}, 7);
    props::Coins(img, 486, 430, 8, seed + 3);
    props::Dividers(img, 34, 412, 46, 0.45);
}

// The scenario screen (4503): a chart table, the great chart of a campaign unrolled on it
// under the dividers and a spyglass, the lamp beside it; the caption's plate at the top.
void ChartTable(Image& img, int seed) {
    panel::Wood(img, 0, 0, 640, 480, seed);
    panel::Cloth(img, 8, 8, 632, 472, seed + 1, kBaize);
    panel::BrassFrame(img, 0, 0, 640, 480, 8);
    props::Chart(img, 36, 56, 604, 426, seed + 2);
    props::Dividers(img, 420, 150, 90, 0.6);
    props::Spyglass(img, {120, 452}, {300, 430}, 8);
    props::Candlestick(img, 586, 466, 80);
    props::Coins(img, 60, 470, 7, seed + 3);
    props::WaxSeal(img, 560, 380, 26, panel::kSeal, seed + 4);
}

// The goods station the transport screen (1021) looks out on, in the box: an afternoon sky
// over a hazy town, the brick goods shed with its doors, the station hall with its clock
// turret and glazed roof, a water tower, smoke and the telegraph line along the tracks.
void GoodsStation(Image& img, double x0, double y0, double x1, double y1, int seed) {
    const double w = x1 - x0, h = (y1 - y0) * 0.8, ground = y0 + (y1 - y0) * 0.62;
    const auto all = [](double, double) { return true; };
    const Rgb brick{164, 92, 66}, slate{96, 102, 112};
    Image scene(img.w(), img.h());
    scene.shape(x0, y0, x1, ground, all, [&](double, double y) { return Mix(Rgb{140, 170, 198}, Rgb{246, 222, 174}, (y - y0) / (ground - y0)); });
    // The town behind, roofs and a spire in the haze.
    Rng dice = Rng::Seeded(static_cast<std::uint32_t>(seed));
    for (double x = x0; x < x1;) {
        const double bw = w * (0.03 + 0.03 * dice.unit()), bh = h * (0.12 + 0.18 * dice.unit());
        const Rgb haze = Mix(Rgb{150, 150, 160}, Rgb{200, 190, 176}, dice.unit());
        scene.rect(x, ground - bh, x + bw, ground, haze);
        scene.polygon({{x - 1, ground - bh}, {x + bw / 2, ground - bh - h * 0.07}, {x + bw + 1, ground - bh}}, Lit(haze, -0.15));
        x += bw + 1;
    }
    scene.polygon({{x0 + w * 0.66, ground - h * 0.3}, {x0 + w * 0.67, ground - h * 0.62}, {x0 + w * 0.68, ground - h * 0.3}}, Rgb{150, 146, 150});
    // Smoke from the town's chimneys and the shed, drifting right.
    for (const double sx : {0.12, 0.44, 0.83})
        for (int i = 0; i < 6; ++i)
            scene.ellipse(x0 + w * sx + i * w * 0.018, ground - h * 0.45 - i * h * 0.06, w * 0.014 + i * 1.5, h * 0.05 + i * 0.6, Rgb{214, 210, 204}, 0.55 - i * 0.07);
    // The goods shed on the left: brick walls, a slate roof, three great doors.
    const double shedX0 = x0 + w * 0.03, shedX1 = x0 + w * 0.3, shedTop = ground - h * 0.42;
    scene.rect(shedX0, shedTop, shedX1, ground, [&] { return Lit(brick, 0.05); }());
    scene.polygon({{shedX0 - 3, shedTop}, {shedX0 + (shedX1 - shedX0) * 0.5, shedTop - h * 0.2}, {shedX1 + 3, shedTop}}, slate);
    scene.polygon({{shedX0 - 3, shedTop}, {shedX0 + (shedX1 - shedX0) * 0.5, shedTop - h * 0.2}, {shedX0 + (shedX1 - shedX0) * 0.5, shedTop}}, Lit(slate, 0.3));
    for (int d = 0; d < 3; ++d) {
        const double dx = shedX0 + (shedX1 - shedX0) * (0.1 + d * 0.3), dw = (shedX1 - shedX0) * 0.2;
        scene.rect(dx, ground - h * 0.3, dx + dw, ground, Rgb{92, 62, 40});
        scene.line({dx, ground - h * 0.3}, {dx + dw, ground}, 0.8, Rgb{132, 94, 60});
        scene.line({dx + dw, ground - h * 0.3}, {dx, ground}, 0.8, Rgb{132, 94, 60});
    }
    scene.rect(shedX1 - w * 0.04, shedTop - h * 0.32, shedX1 - w * 0.025, shedTop - h * 0.05, Lit(brick, -0.2)); // the chimney
    // The station hall in the middle: arched windows, a glazed roof, the clock turret.
    const double hallX0 = x0 + w * 0.38, hallX1 = x0 + w * 0.72, hallTop = ground - h * 0.3, mid = (hallX0 + hallX1) / 2;
    scene.shape(hallX0, hallTop - h * 0.16, hallX1, hallTop, [&](double x, double y) {
        const double t = (x - mid) / ((hallX1 - hallX0) / 2);
        return y > hallTop - h * 0.16 * std::sqrt(std::max(0.0, 1 - t * t));
    }, [&](double x, double) { return Lit(Rgb{150, 170, 180}, 0.3 - 0.5 * (x - hallX0) / (hallX1 - hallX0)); });
    for (double gx = hallX0 + 6; gx < hallX1; gx += 8) scene.line({gx, hallTop - h * 0.15}, {gx, hallTop}, 0.6, Rgb{90, 96, 104}, 0.6);
    scene.rect(hallX0, hallTop, hallX1, ground, Rgb{214, 196, 160});
    for (double wx = hallX0 + 5; wx + 7 < hallX1; wx += 13) {
        scene.rect(wx, hallTop + h * 0.1, wx + 7, ground - h * 0.04, Rgb{70, 74, 86});
        scene.disc(wx + 3.5, hallTop + h * 0.1, 3.5, Rgb{70, 74, 86});
    }
    scene.rect(mid - w * 0.03, hallTop - h * 0.34, mid + w * 0.03, hallTop + 1, Rgb{224, 206, 168});
    scene.polygon({{mid - w * 0.036, hallTop - h * 0.34}, {mid, hallTop - h * 0.44}, {mid + w * 0.036, hallTop - h * 0.34}}, slate);
    scene.disc(mid, hallTop - h * 0.2, h * 0.075, Rgb{248, 244, 230});
    scene.line({mid, hallTop - h * 0.2}, {mid, hallTop - h * 0.25}, 0.8, kInk);
    scene.line({mid, hallTop - h * 0.2}, {mid + 2.5, hallTop - h * 0.19}, 0.8, kInk);
    // The water tower on the right and the telegraph line along the tracks.
    const double tx = x0 + w * 0.86;
    for (const double leg : {-0.025, 0.025}) scene.line({tx + w * leg, ground}, {tx + w * leg * 0.8, ground - h * 0.35}, 1.4, Rgb{80, 60, 44});
    scene.rect(tx - w * 0.035, ground - h * 0.6, tx + w * 0.035, ground - h * 0.35, Lit(Rgb{116, 80, 50}, 0.1));
    for (double by = ground - h * 0.56; by < ground - h * 0.36; by += h * 0.07) scene.line({tx - w * 0.035, by}, {tx + w * 0.035, by}, 0.7, Rgb{60, 44, 34});
    scene.polygon({{tx - w * 0.04, ground - h * 0.6}, {tx, ground - h * 0.7}, {tx + w * 0.04, ground - h * 0.6}}, slate);
    // The yard: cinders, two tracks and the telegraph poles.
    scene.rect(x0, ground, x1, y1, Rgb{132, 118, 96});
    scene.texture(x0, ground, x1, y1, 2, 0.12, seed + 1);
    for (const double ry : {ground + h * 0.06, ground + h * 0.15}) {
        for (double sx = x0; sx < x1; sx += 5) scene.rect(sx, ry - 1, sx + 2, ry + 2, Rgb{92, 70, 50});
        scene.line({x0, ry - 0.5}, {x1, ry - 0.5}, 0.9, Rgb{70, 70, 76});
        scene.line({x0, ry + 1.5}, {x1, ry + 1.5}, 0.9, Rgb{70, 70, 76});
    }
    for (double px = x0 + w * 0.08; px < x1; px += w * 0.16) {
        scene.line({px, ground + 1}, {px, ground - h * 0.55}, 1.0, Rgb{90, 68, 48});
        scene.line({px - 3, ground - h * 0.5}, {px + 3, ground - h * 0.5}, 1.0, Rgb{90, 68, 48});
        if (px + w * 0.16 < x1) scene.curve({px, ground - h * 0.5}, {px + w * 0.05, ground - h * 0.44}, {px + w * 0.11, ground - h * 0.44}, {px + w * 0.16, ground - h * 0.5}, 0.6, Rgb{60, 56, 56}, 0.8);
    }
    scene.texture(x0, y0, x1, ground, 4, 0.03, seed + 2);
    // Only what lies inside the box: smoke and roofs stop at its frame.
    Image clipped(img.w(), img.h());
    for (int y = static_cast<int>(y0); y < static_cast<int>(y1); ++y)
        for (int x = static_cast<int>(x0); x < static_cast<int>(x1); ++x)
            if (scene.alpha(x, y) > 0) clipped.paint(x, y, scene.at(x, y), scene.alpha(x, y), scene.crisp(x, y));
    img.over(clipped);
    panel::InkBox(img, x0, y0, x1, y1);
    panel::InkBox(img, x0 - 2, y0 - 2, x1 + 2, y1 + 2, kBrass);
    panel::InkBox(img, x0 - 3, y0 - 3, x1 + 3, y1 + 3);
}

// A railway semaphore standing at (x, foot), `height` tall: a lattice mast, its arm raised,
// the lamp and the ladder.
void Semaphore(Image& img, double x, double foot, double height) {
    Image sig(img.w(), img.h());
    const Rgb iron{70, 72, 78};
    sig.polygon({{x - 5, foot}, {x - 2.5, foot - height}, {x + 2.5, foot - height}, {x + 5, foot}}, iron);
    for (double y = foot - 6; y > foot - height + 4; y -= 9) {
        sig.line({x - 3.5, y}, {x + 3.5, y - 8}, 1.0, Lit(iron, 0.5));
        sig.line({x + 3.5, y}, {x - 3.5, y - 8}, 1.0, Lit(iron, 0.5));
    }
    sig.disc(x, foot - height - 2, 3.5, Lit(iron, 0.2)); // the finial
    const double arm = foot - height + 16;
    sig.polygon({{x + 2, arm - 3}, {x + 24, arm - 15}, {x + 26, arm - 8}, {x + 2, arm + 4}}, panel::kSeal);
    sig.polygon({{x + 15, arm - 10}, {x + 19, arm - 12}, {x + 20.5, arm - 6}, {x + 16.5, arm - 4}}, Rgb{236, 232, 218});
    sig.rect(x - 9, arm + 6, x - 1, arm + 16, Rgb{40, 40, 44});
    sig.disc(x - 5, arm + 11, 2.6, Rgb{250, 210, 110});
    sig.line({x + 7, foot}, {x + 7, foot - height * 0.75}, 0.9, Lit(iron, 0.2));
    for (double y = foot - 4; y > foot - height * 0.75; y -= 5) sig.line({x + 5, y}, {x + 9, y}, 0.8, Lit(iron, 0.2));
    sig.rect(x - 9, foot - 5, x + 11, foot, Rgb{150, 146, 138}); // its stone footing
    sig.outline(kInk);
    img.ellipse(x + 6, foot, 14, 2.5, kPaperShade, 0.7);
    img.over(sig);
}

// A dock crane at (x, foot): its timber post, the jib reaching right over the quay and a
// crate hanging on its rope.
void Crane(Image& img, double x, double foot, double height) {
    Image c(img.w(), img.h());
    c.rect(x - 3, foot - height, x + 3, foot, Lit(kWood, 0.1));
    c.rect(x - 3, foot - height, x - 1, foot, Lit(kWood, 0.4));
    const Pt top{x, foot - height}, tip{x + height * 0.5, foot - height * 0.9};
    c.line({x, foot - height * 0.55}, tip, 3, kWood);
    c.line(top, tip, 1, kWoodDark);
    c.disc(x, foot - height * 0.45, 5, Lit(kWoodDark, 0.2)); // the winch
    c.line({x, foot - height * 0.45}, tip, 0.7, kInk);
    c.line(tip, {tip.x, tip.y + height * 0.4}, 0.8, kInk);
    const double cy = tip.y + height * 0.4;
    c.rect(tip.x - 9, cy, tip.x + 9, cy + 14, Rgb{176, 132, 80});
    c.line({tip.x - 9, cy}, {tip.x + 9, cy + 14}, 1, Rgb{120, 86, 50});
    c.line({tip.x - 9, cy + 7}, {tip.x + 9, cy + 7}, 1, Rgb{120, 86, 50});
    c.rect(x - 8, foot - 5, x + 8, foot, kWoodDark);
    c.outline(kInk);
    img.over(c);
}

// The transport screen (1021): the railway ledger's framed paper; along its top the goods
// station the wagons leave from, under it the tally board that holds the commodity rows in
// two columns (with the railway's brass badge where the right column leaves a row free), a
// signal by the left margin, a crane over the goods waiting on the quay down the right, and
// a goods train running along the foot below the rows. The column captions stand on paper
// labels hung under the station, the info bar on a slip of its own.
void TransportLedger(Image& img, int seed) {
    FramedPaper(img, seed, false);
    GoodsStation(img, 48, 38, 596, 104, seed + 3);
    // The tally board behind the rows.
    const double bx0 = 62, by0 = 112, bx1 = 557, by1 = 432;
    panel::Wood(img, bx0, by0, bx1, by1, seed + 4, kWoodDark);
    panel::Bevel(img, bx0, by0, bx1, by1, 2, true);
    panel::InkBox(img, bx0, by0, bx1, by1);
    panel::InkBox(img, bx0 - 3, by0 - 3, bx1 + 3, by1 + 3, kBrass);
    panel::InkBox(img, bx0 - 4, by0 - 4, bx1 + 4, by1 + 4);
    for (const auto& [cx, cy] : {std::pair{bx0 + 5.0, by0 + 5.0}, {bx1 - 5.0, by0 + 5.0}, {bx0 + 5.0, by1 - 5.0}, {bx1 - 5.0, by1 - 5.0}})
        img.disc(cx, cy, 2, kBrassLight);
    // A sunken slot for every row, so that the rows a province does not carry leave their
    // slots on the board rather than bare wood: the rows' places (224 x 30), ten down the
    // left column and eight and the total's down the right. An empty slot keeps its
    // commodity's mark burnt dim into its plate and the groove of its tally, so the board
    // reads as the whole list of goods with those on hand this season filled in.
    constexpr double kRowTops[10] = {118, 149, 180, 211, 242, 273, 304, 335, 367, 397};
    const Rgb plate = Mix(kPaperShade, kWoodDark, 0.55);
    for (int column = 0; column < 2; ++column)
        for (int row = 0; row < 10; ++row) {
            if (column == 1 && row == 8) continue; // the badge's place
            const double x = column == 0 ? 70 : 325, y = kRowTops[row];
            img.rect(x, y, x + 224, y + 30, Scale(kWood, 0.55));
            panel::Bevel(img, x, y, x + 224, y + 30, 1, false);
            img.rect(x + 3, y + 2, x + 35, y + 28, plate); // the icon's plate
            panel::Bevel(img, x + 3, y + 2, x + 35, y + 28, 1, false);
            const int index = column * 10 + row;
            Image mark(img.w(), img.h());
            if (index < 18) DrawCommodity(mark, kTransportRowCommodity[index], x + 7, y + 4, 22.0 / 24);
            else panel::DrawGlyph(mark, Glyph::Wagon, x + 19, y + 15, 20, kWoodDark);
            mark.outline(Scale(plate, 0.45));
            for (int py = static_cast<int>(y) + 2; py < static_cast<int>(y) + 28; ++py)
                for (int px = static_cast<int>(x) + 3; px < static_cast<int>(x) + 35; ++px)
                    if (mark.alpha(px, py) > 0) img.paint(px, py, Mix(mark.at(px, py), plate, 0.4), mark.alpha(px, py));
            const double groove = y + 15, g0 = x + (column == 0 ? 97 : 93), g1 = g0 + 113;
            img.line({g0, groove}, {g1, groove}, 2, Scale(kWood, 0.4));
            img.line({g0, groove + 1.5}, {g1, groove + 1.5}, 0.7, Scale(kWood, 0.75));
        }
    // The railway's badge, a winged wheel on a brass plate, in the right column's free row.
    panel::PaperPanel(img, 329, 369, 545, 395, seed + 5, kBrass);
    panel::Ring(img, 437, 382, 8, 2, kWoodDark);
    for (int i = 0; i < 6; ++i) {
        const double a = i * kPi / 3;
        img.line({437 + std::cos(a) * 2, 382 + std::sin(a) * 2}, {437 + std::cos(a) * 7, 382 + std::sin(a) * 7}, 1, kWoodDark);
    }
    for (int side = -1; side <= 1; side += 2)
        for (int f = 0; f < 4; ++f)
            img.polygon({{437 + side * 10.0, 378.0 + f * 2.5}, {437 + side * (34.0 - f * 5), 374.0 + f * 3.5}, {437 + side * (32.0 - f * 5), 377.0 + f * 3.5},
                         {437 + side * 10.0, 380.0 + f * 2.5}},
                        Lit(kBrassLight, 0.1 - f * 0.15));
    // The column captions' labels, light paper hung under the station.
    for (const auto& [lx0, lx1] : {std::pair{158.0, 304.0}, {320.0, 482.0}}) {
        panel::PaperPanel(img, lx0, 78, lx1, 106, seed + static_cast<int>(lx0), panel::kPaperLight);
        img.line({lx0 + 12, 78}, {lx0 + 12, 72}, 1, kInk);
        img.line({lx1 - 12, 78}, {lx1 - 12, 72}, 1, kInk);
    }
    // The info bar's slip of paper at the top right, over the frame's rules and corner
    // flourish, which would otherwise run through its line and meet its right end.
    panel::PaperPanel(img, 397, 9, 624, 31, seed + 6, panel::kPaperLight);
    Semaphore(img, 30, 436, 200);
    Crane(img, 572, 250, 104);
    props::Cargo(img, 562, 256, 632, 430, seed + 1);
    props::Train(img, 16, 624, 464, 34, seed + 2);
}

// The garrison's and the navy roster's book (3500). The list is written on the left page;
// the right page carries the book's frontispiece, a hand-coloured plate of a coastal fortress
// in a ruled and gilt frame: its bastion and tower flying the flag over the harbour, a ship of
// the line at anchor, a file of infantry and a gun on the quay, laurel under the plate. The
// page-turning corner at the page's foot stays plain paper.
void FortressPlate(Image& img, double x0, double y0, double x1, double y1, int seed) {
    const double w = x1 - x0, h = y1 - y0, horizon = y0 + h * 0.52;
    const Rgb stone{186, 170, 142};
    Image plate(img.w(), img.h());
    const auto all = [](double, double) { return true; };
    // Morning sky with a few clouds; the far shore in haze on the right.
    plate.shape(x0, y0, x1, horizon, all, [&](double, double y) { return Mix(Rgb{128, 164, 198}, Rgb{240, 226, 192}, (y - y0) / (horizon - y0)); });
    Rng dice = Rng::Seeded(static_cast<std::uint32_t>(seed));
    for (int i = 0; i < 5; ++i) {
        const double cx = x0 + w * (0.3 + 0.65 * dice.unit()), cy = y0 + h * (0.08 + 0.22 * dice.unit()), r = w * (0.05 + 0.04 * dice.unit());
        for (int k = -2; k <= 2; ++k) plate.ellipse(cx + k * r * 0.8, cy - (2 - std::abs(k)) * r * 0.25, r, r * 0.55, Rgb{248, 242, 228}, 0.7);
        plate.ellipse(cx, cy + r * 0.35, r * 2.2, r * 0.25, Rgb{206, 206, 214}, 0.5);
    }
    plate.shape(x0 + w * 0.45, horizon - h * 0.07, x1, horizon,
                [&](double x, double y) { return y > horizon - h * 0.025 - h * 0.045 * Fractal1((x - x0) / 18.0, seed); },
                [&](double, double) { return Rgb{150, 160, 164}; });
    // The harbour: deeper toward the foot, strokes of swell catching the light.
    plate.shape(x0, horizon, x1, y1, all, [&](double, double y) { return Mix(kShallows, kSeaDeep, (y - horizon) / (y1 - horizon)); });
    for (int i = 0; i < 40; ++i) {
        const double yy = horizon + 3 + (y1 - horizon) * dice.unit() * 0.8, xx = x0 + w * dice.unit(), len = 4 + 8 * dice.unit();
        plate.line({xx, yy}, {xx + len, yy}, 0.9, Lit(kShallows, 0.5), 0.8);
    }
    // The ship of the line at anchor, her cable running down from the bow.
    const double shipX = x0 + w * 0.5, shipY = horizon + h * 0.16, shipL = w * 0.38;
    Image ship(img.w(), img.h());
    figures::PaintWarship(ship, 1, shipX, shipY, shipL, figures::SideColour(0));
    ship.line({shipX + shipL * 0.98, shipY - shipL * 0.1}, {shipX + shipL * 1.1, shipY + 2}, 0.8, kInk);
    ship.outline(kInk);
    plate.over(ship);
    plate.ellipse(shipX + shipL * 0.5, shipY + 3, shipL * 0.55, 2.5, Lit(kSeaDeep, -0.3), 0.5);
    // The headland on the left and the fortress on it: a bastion's sloping face, its parapet
    // with embrasures, a round tower with its flag.
    const double rockTop = horizon - h * 0.06;
    const double rockX1 = x0 + w * 0.46;
    plate.shape(x0, rockTop - h * 0.05, rockX1, y1,
                [&](double x, double y) {
                    const double t = (y - rockTop) / (y1 - rockTop); // the cliff's face leans out to the water, ragged
                    return y > rockTop - h * 0.04 * (1 - (x - x0) / (rockX1 - x0)) &&
                           x < x0 + w * (0.36 + 0.1 * std::sin(t * 2.6) - 0.05 * t) + w * 0.03 * (Fractal1(y / 6.0, seed + 5) - 0.5);
                },
                [&](double x, double y) {
                    const double n = Fractal2(x / 7.0, y / 4.0, seed + 6);
                    return Lit(Mix(Rgb{112, 100, 80}, Rgb{150, 138, 108}, n), 0.3 - 0.7 * (x - x0) / (rockX1 - x0) - 0.3 * Smooth(0.55, 0.7, n));
                });
    for (int i = 0; i < 3; ++i) // tufts of grass on the ledges
        plate.ellipse(x0 + w * (0.06 + i * 0.1), rockTop + h * (0.02 + 0.05 * i), w * 0.05, h * 0.012, Lit(kGrass, -0.1), 0.9);
    const double wallTop = rockTop - h * 0.13, wallX1 = x0 + w * 0.38;
    plate.polygon({{x0, wallTop}, {wallX1 - w * 0.03, wallTop}, {wallX1, rockTop + 1}, {x0, rockTop + 1}},
                  [&](double x, double) { return Lit(stone, 0.25 - 0.5 * (x - x0) / (wallX1 - x0)); });
    plate.rect(x0, wallTop - h * 0.025, wallX1 - w * 0.03, wallTop, Lit(stone, 0.35));
    for (double ex = x0 + w * 0.05; ex < wallX1 - w * 0.06; ex += w * 0.07) plate.rect(ex, wallTop - h * 0.025, ex + w * 0.025, wallTop - h * 0.008, Lit(stone, -0.6));
    for (double ry = wallTop + h * 0.03; ry < rockTop; ry += h * 0.028) plate.line({x0, ry}, {wallX1 - w * 0.03 + (ry - wallTop) * 0.2, ry}, 0.6, Lit(stone, -0.35), 0.7);
    const double towerX = x0 + w * 0.12, towerW = w * 0.09, towerTop = wallTop - h * 0.14;
    plate.rect(towerX - towerW, towerTop, towerX + towerW, wallTop, [&] { return Lit(stone, 0.15); }());
    plate.rect(towerX - towerW, towerTop, towerX - towerW * 0.2, wallTop, Lit(stone, 0.4));
    plate.rect(towerX - towerW * 1.15, towerTop - h * 0.02, towerX + towerW * 1.15, towerTop, Lit(stone, 0.3));
    for (int k = -1; k <= 1; ++k) plate.rect(towerX + k * towerW * 0.7 - towerW * 0.18, towerTop - h * 0.035, towerX + k * towerW * 0.7 + towerW * 0.18, towerTop - h * 0.02, Lit(stone, 0.3));
    plate.rect(towerX - 1.2, towerTop + h * 0.04, towerX + 1.2, towerTop + h * 0.07, Lit(stone, -0.7));
    const double pole = towerTop - h * 0.035, flagTop = pole - h * 0.12;
    plate.line({towerX, pole}, {towerX, flagTop}, 1.0, kWoodDark);
    const double fw = w * 0.15, fh = h * 0.05;
    plate.polygon({{towerX, flagTop}, {towerX + fw * 0.5, flagTop + fh * 0.08}, {towerX + fw, flagTop + fh * 0.12}, {towerX + fw, flagTop + fh * 1.12},
                   {towerX + fw * 0.5, flagTop + fh * 1.08}, {towerX, flagTop + fh}},
                  [&](double x, double) { return Lit(figures::SideColour(0), 0.2 - 0.35 * (x - towerX) / fw); });
    plate.polygon({{towerX, flagTop + fh * 0.38}, {towerX + fw, flagTop + fh * 0.5}, {towerX + fw, flagTop + fh * 0.74}, {towerX, flagTop + fh * 0.62}},
                  Rgb{236, 232, 218});
    // The quay across the foot: dressed stone, its edge lit, a bollard; the gun and a file of
    // infantry on it, facing the sea.
    const double quayTop = y1 - h * 0.17;
    plate.rect(x0 + w * 0.28, quayTop, x1, y1, Lit(stone, -0.05));
    plate.rect(x0 + w * 0.28, quayTop, x1, quayTop + 2, Lit(stone, 0.45));
    for (double qx = x0 + w * 0.32; qx < x1; qx += w * 0.11) plate.line({qx, quayTop + 2}, {qx, y1}, 0.6, Lit(stone, -0.4), 0.8);
    plate.line({x0 + w * 0.28, quayTop + h * 0.09}, {x1, quayTop + h * 0.09}, 0.6, Lit(stone, -0.4), 0.8);
    plate.texture(x0, y0, x1, y1, 3, 0.05, seed + 3);
    const double fig = h * 0.16;
    figures::LayUnitGroup(plate, 6, 0, x0 + w * 0.3, quayTop - fig * 0.82, fig * 1.2, fig, false);
    for (int i = 0; i < 2; ++i) figures::LayUnitGroup(plate, 2, 0, x0 + w * (0.56 + i * 0.2), quayTop - fig * 0.82, fig * 1.1, fig, false);
    img.over(plate);
    // The frame: an ink rule, a gilt fillet and an outer rule with the plate's shadow.
    img.rect(x0 + 3, y1, x1 + 3, y1 + 3, kPaperShade, 0.6);
    img.rect(x1, y0 + 3, x1 + 3, y1 + 3, kPaperShade, 0.6);
    panel::InkBox(img, x0, y0, x1, y1);
    panel::InkBox(img, x0 - 3, y0 - 3, x1 + 3, y1 + 3, kBrass);
    panel::InkBox(img, x0 - 2, y0 - 2, x1 + 2, y1 + 2, kBrassLight);
    panel::InkBox(img, x0 - 5, y0 - 5, x1 + 5, y1 + 5);
}

// Two laurel branches crossed at their stems under (cx, y), spreading `span` to each side,
// in the green of a coloured engraving; a red ribbon knots them.
void LaurelSprays(Image& img, double cx, double y, double span) {
    Image laurel(img.w(), img.h());
    const Rgb leaf{86, 118, 62};
    for (int side = -1; side <= 1; side += 2) {
        const Pt stem{cx - side * span * 0.1, y + span * 0.12}, tip{cx + side * span, y - span * 0.1};
        laurel.curve(stem, {cx + side * span * 0.3, y + span * 0.1}, {cx + side * span * 0.7, y + span * 0.05}, tip, 1.4, kWoodDark);
        for (int i = 1; i < 10; ++i) {
            const double t = i / 10.0, lx = cx + side * span * (t * 0.95), ly = y + span * (0.1 - 0.2 * t * t);
            for (const int up : {-1, 1}) {
                const double ang = (side > 0 ? -0.5 : kPi + 0.5) + up * 0.9 * side, len = span * 0.16 * (1.1 - t * 0.4);
                const Pt end{lx + std::cos(ang) * len, ly + std::sin(ang) * len * 0.7 + up * len * 0.35};
                const Pt mid{(lx + end.x) / 2, (ly + end.y) / 2};
                const double nx = -(end.y - ly) * 0.22, ny = (end.x - lx) * 0.22;
                laurel.polygon({{lx, ly}, {mid.x + nx, mid.y + ny}, end, {mid.x - nx, mid.y - ny}},
                               [&](double, double py) { return Lit(leaf, up < 0 ? 0.25 : -0.1 + 0.001 * py); });
            }
        }
    }
    laurel.ellipse(cx, y + span * 0.11, span * 0.06, span * 0.04, panel::kSeal);
    laurel.polygon({{cx, y + span * 0.11}, {cx - span * 0.1, y + span * 0.3}, {cx - span * 0.04, y + span * 0.28}}, panel::kSeal);
    laurel.polygon({{cx, y + span * 0.11}, {cx + span * 0.1, y + span * 0.3}, {cx + span * 0.04, y + span * 0.28}}, Lit(panel::kSeal, -0.2));
    laurel.outline(kInk);
    img.over(laurel);
}

void RosterBook(Image& img, int seed) {
    OpenBook(img, seed, false, panel::kPaperLight);
    FortressPlate(img, 262, 44, 452, 290, seed + 11);
    LaurelSprays(img, 357, 318, 62);
}

// A choice framed in brass on the baize: paper, its symbol, the line over its caption (see
// CaptionsOf).
void Choice(Image& img, double x, double y, double w, double h, Glyph g, int seed) {
    panel::BrassFrame(img, x + 4, y + 4, x + w - 4, y + h - 4, 3);
    panel::Paper(img, x + 7, y + 7, x + w - 7, y + h - 7, seed, panel::kPaperLight);
    panel::DrawGlyph(img, g, x + w / 2, y + (h - 14) / 2, std::min(w, h - 24) * 0.6, kInk);
    img.rect(x + 14, y + h - 23, x + w - 14, y + h - 22, kInkFaint);
}

// The network set-up: the choices around the list of connections, the player's name under
// it and the info bar at the top (the zones of template 1509).
void NetworkSetup(Image& img, int seed) {
    panel::Wood(img, 0, 0, 640, 480, seed);
    panel::Cloth(img, 8, 8, 632, 472, seed + 1, kBaize);
    panel::BrassFrame(img, 0, 0, 640, 480, 8);
    Choice(img, 464, 80, 147, 86, Glyph::Book, seed + 2);
    Choice(img, 442, 218, 138, 171, Glyph::Globe, seed + 3);
    Choice(img, 12, 79, 130, 186, Glyph::Left, seed + 4);
    Choice(img, 296, 406, 156, 72, Glyph::Map, seed + 5);
    Choice(img, 29, 282, 160, 152, Glyph::Handshake, seed + 6);
    panel::PaperPanel(img, 34, 18, 267, 51, seed + 7);
    panel::BrassFrame(img, 157, 82, 425, 269, 4);
    panel::PaperPanel(img, 161, 86, 421, 265, seed + 8);
}

// The lobby: the way out (a door ajar) and the small leave zone at the left, the message quill
// and the hurry bell by the coat of arms' niche, the world's well and the game's name at the
// top right, the seven players' rows on paper below (the zones of template 1508), and a lamp
// and books on the cloth.
// A crest that belongs to no power, in the box (x, y, w, h): a pewter shield with an
// engraved border and a plain gilt band across it, the crown over it, two laurel sprays
// under it. It stands where a power's coat of arms will stand.
void NeutralCrest(Image& img, double x, double y, double w, double h) {
    const Rgb pewter{168, 170, 176};
    const double l = x + w * 0.14, rgt = x + w * 0.86, t = y + h * 0.2, mid = y + h * 0.62, b = y + h * 0.86, cx = x + w / 2;
    Image s(img.w(), img.h());
    const std::vector<Pt> shield = {{l, t}, {rgt, t}, {rgt, mid}, {cx, b}, {l, mid}};
    s.polygon(shield, [&](double px, double py) {
        const double nx = (px - cx) / (w / 2), ny = (py - (t + b) / 2) / (h / 2);
        return Lit(pewter, Facing(nx, ny) * 0.6 + 0.1);
    });
    // The engraved border a few pixels inside the edge, and the band.
    const double in = 3.5;
    const std::vector<Pt> inner = {{l + in, t + in}, {rgt - in, t + in}, {rgt - in, mid - 1}, {cx, b - in * 1.6}, {l + in, mid - 1}};
    for (std::size_t i = 0; i < inner.size(); ++i) s.line(inner[i], inner[(i + 1) % inner.size()], 0.8, Lit(pewter, -0.45));
    const double bandTop = t + (mid - t) * 0.4, bandBottom = t + (mid - t) * 0.6;
    s.polygon({{l + in, bandTop}, {rgt - in, bandTop}, {rgt - in, bandBottom}, {l + in, bandBottom}}, kBrass);
    s.line({l + in, bandTop}, {rgt - in, bandTop}, 0.7, kBrassLight);
    s.outline(kInk);
    img.over(s);
    // The crown over the shield and the laurel under it.
    panel::DrawGlyph(img, Glyph::Crown, cx, t - h * 0.09, w * 0.34, kBrass);
    for (const double side : {-1.0, 1.0})
        for (int leaf = 0; leaf < 4; ++leaf) {
            const double lx = cx + side * (w * 0.12 + leaf * w * 0.075), ly = b + h * 0.05 - leaf * h * 0.035;
            img.ellipse(lx, ly, w * 0.045, h * 0.018, Lit(kGrass, -0.25));
            img.line({lx, ly}, {lx + side * w * 0.03, ly + h * 0.01}, 0.6, Lit(kGrass, -0.55));
        }
}

void Lobby(Image& img, const gfx::PaletteTable& palette, int seed) {
    panel::Wood(img, 0, 0, 640, 480, seed);
    panel::Cloth(img, 8, 8, 632, 472, seed + 1, kBaize);
    panel::BrassFrame(img, 0, 0, 640, 480, 8);
    panel::PaperPanel(img, 33, 24, 267, 46, seed + 2);
    Card(img, 40, 55, 152, 225, seed + 3);
    props::DoorAjar(img, 66, 74, 166, 250, seed + 10);
    // The coat of arms' niche, lined in velvet, with a blank pewter crest in it until the
    // arms of the power this machine holds cover it.
    panel::Cloth(img, 221, 67, 288, 165, seed + 11, Mix(kLeather, Rgb{30, 20, 40}, 0.4));
    panel::BrassFrame(img, 219, 65, 290, 167, 4);
    NeutralCrest(img, 223, 69, 63, 94);
    Card(img, 222, 200, 71, 68, seed + 4);
    props::InkwellAndQuill(img, 262, 232, 24);
    // The world's well: a chart's sea until the world is drawn in it.
    img.shape(302, 14, 626, 194, [](double, double) { return true; },
              [&](double x, double y) { return Mix(Mix(kShallows, kPaper, 0.3), kSea, Fractal2(x / 70.0, y / 50.0, seed + 12)); });
    Graticule(img, 302, 14, 626, 194, 36, 0.3);
    CompassRose(img, 590, 160, 24, 0.8);
    panel::BrassFrame(img, 298, 10, 630, 198, 4);
    panel::PaperPanel(img, 300, 200, 626, 221, seed + 5);
    panel::PaperPanel(img, 96, 292, 322, 456, seed + 6);
    panel::PaperPanel(img, 320, 292, 544, 456, seed + 7);
    panel::Ruled(img, 100, 334, 318, 454, 39);
    panel::Ruled(img, 324, 334, 540, 412, 39);
    panel::ButtonFace(img, 40, 278, 95, 364, false, Glyph::Left);
    panel::ButtonFace(img, 2, 398, 74, 441, false, Glyph::Next);
    // Each power's flag at the head of its row (the rows' flag zones).
    const double flags[7][2] = {{103, 301}, {103, 340}, {103, 380}, {104, 422}, {326, 302}, {326, 339}, {325, 377}};
    for (int power = 0; power < 7; ++power) {
        panel::InkBox(img, flags[power][0] - 1, flags[power][1] + 2, flags[power][0] + 31, flags[power][1] + 26);
        heraldry::PaintFlag(img, palette, power, flags[power][0], flags[power][1] + 3, 30, 22);
    }
    // The lamplight falls on the middle of the cloth; a spyglass, dividers and the day's
    // letters lie about the rows.
    for (int y = 8; y < 472; ++y)
        for (int x = 8; x < 632; ++x) {
            const double d = std::hypot((x - 330) / 340.0, (y - 260) / 270.0);
            img.paint(x, y, Rgb{8, 16, 10}, Smooth(0.6, 1.25, d) * 0.5);
        }
    props::Spyglass(img, {12, 466}, {88, 452}, 6);
    props::Dividers(img, 206, 176, 26, 0.5);
    props::Letters(img, 548, 228, 626, 262, panel::kSeal, seed + 14);
    props::Chart(img, 10, 292, 38, 390, seed + 15);
    // The lamp and the books on the cloth by the rows.
    props::BookStack(img, 556, 398, 624, 440, 3, seed + 8);
    props::Candlestick(img, 590, 380, 92);
    props::Coins(img, 600, 284, 7, seed + 9);
    props::Globe(img, 380, 250, 22, seed + 13);
}

// The message window: paper with the text's well and the row of recipients' boxes.
void MessageWindow(Image& img, int seed) {
    panel::Wood(img, 0, 0, 336, 123, seed);
    panel::PaperPanel(img, 3, 3, 333, 120, seed + 1);
    panel::Bevel(img, 5, 6, 331, 60, 2, false);
    panel::Paper(img, 7, 8, 329, 58, seed + 2, panel::kPaperLight);
}

// The random map set-up: a desk on the left with the globe's stand and arms, the settings on
// paper at the right.
void RandomMapSetup(Image& img, int seed) {
    panel::Wood(img, 0, 0, 640, 480, seed);
    panel::Cloth(img, 8, 8, 284, 472, seed + 1, kBaize);
    panel::InkBox(img, 7, 7, 285, 473);
    panel::PaperPanel(img, 36, 25, 274, 45, seed + 2);
    panel::BrassFrame(img, 141, 128, 281, 268, 6);
    panel::BrassFrame(img, 169, 329, 247, 431, 4);
    panel::PaperPanel(img, 292, 8, 630, 466, seed + 3);
    panel::Ruled(img, 310, 318, 612, 414, 19);
}

// The tactical screen: the battle field's well and a tool bar on the right.
void TacticalScreen(Image& img, int seed) {
    panel::Wood(img, 0, 0, 640, 480, seed);
    panel::Cloth(img, 4, 4, 576, 476, seed + 2, kGrass);
    panel::BrassFrame(img, 0, 0, 580, 480, 4);
    panel::Bevel(img, 580, 0, 640, 480, 2, true);
    // The tool bar down the right edge: paper wells in brass for the coat of arms of the side
    // to move (587, 63) and the portraits of the current unit (585, 291) and of the unit under
    // the cursor (585, 356), the paper the portraits are drawn for; the buttons on a leather
    // strip, crossed sabres engraved between them and the portraits.
    const auto well = [&](double x0, double y0, double x1, double y1, int n) {
        panel::PaperPanel(img, x0 - 2, y0 - 2, x1 + 2, y1 + 2, seed + n, kPaper);
        panel::InkBox(img, x0 - 4, y0 - 4, x1 + 4, y1 + 4, kBrass);
        panel::InkBox(img, x0 - 5, y0 - 5, x1 + 5, y1 + 5);
    };
    well(587, 63, 633, 132, 3);
    well(585, 291, 635, 341, 4);
    well(585, 356, 635, 406, 5);
    panel::Cloth(img, 590, 148, 630, 260, seed + 6, kLeather);
    panel::Bevel(img, 590, 148, 630, 260, 1, false);
    panel::DrawGlyph(img, Glyph::Sword, 610, 272, 16, kBrassLight);
}

// The technology book's page (its list view at 38, 64): six rows of 63 pixels, each the
// technology's picture on the paper and a dark plate under the white words the program
// writes beside it (name, description and status from 70 to 556 across the row).
// The page lists only the technologies released so far, often fewer than its six rows of 63
// pixels: one dark leather sheet holds them all, so that the rows not listed read as the
// sheet's empty foot, not as empty plates.
void TechnologyRows(Image& img, int seed) {
    const double x0 = 38 + 66, y0 = 64 + 2, x1 = 38 + 560, y1 = 64 + 63 * 5 + 61;
    panel::Cloth(img, x0, y0, x1, y1, seed, Scale(kLeather, 0.8));
    panel::Bevel(img, x0, y0, x1, y1, 1, false);
    panel::InkBox(img, x0 + 3, y0 + 3, x1 - 3, y1 - 3, kBrass);
}

// The status report: a ledger with red column rules.
void Ledger(Image& img, int seed) {
    OpenBook(img, seed, true);
    const double w = img.w(), h = img.h();
    for (const double x : {w * 0.16, w * 0.36, w * 0.66, w * 0.86}) img.rect(x, 30, x + 1, h - 24, panel::kSeal, 0.6);
}

// The navy tool bar's back: four card slots for the fleets' ships.
void NavyBack(Image& img, int seed) {
    const double w = img.w(), h = img.h();
    panel::Wood(img, 0, 0, w, h, seed, kWood);
    for (int i = 0; i < 4; ++i) {
        const double y = 38 + i * 57.5;
        panel::Bevel(img, 0, y, w, y + 57, 1, false);
    }
    panel::InkBox(img, 0, 0, w, h);
}

} // namespace

bool DrawBackground(const ArtRequest& r, Image& img) {
    const int n = r.number;
    if (r.kind != "opaque") return false;
    if (n == 1031 || n == 1016) MapScreen(img, n);
    else if (n == 1534) NavyBack(img, n);
    else if (n == 3800) TacticalScreen(img, n);
    else if (n == 2300) {
        OpenBook(img, n, false);
        TechnologyRows(img, n);
    } else if (n == 3500) {
        RosterBook(img, n);
    } else if (n == 4071 || (n >= 8930 && n <= 8990) || n == 9720) {
        // The ministers' small books (8930 to 8990, the treasuries' 9720) are written in
        // white, on slate-dark unruled pages.
        const bool minister = n != 4071;
        OpenBook(img, n, n == 4071, minister ? Rgb{56, 58, 66} : panel::kPaperLight);
    }
    else if (n == 4300) {
        Ledger(img, n);
        PaintStatusTabs(img);
    }
    else if (n == 1021) TransportLedger(img, n);
    // The diplomacy desk: the proposal lies where the waiting sheet stands (55, 105; 213 x 283).
    else if (n == 8400) EnvoysDesk(img, n);
    else if (n == 8405) LetterOfState(img, n);
    // The council: the political map lies on a sheet above the vote board.
    else if (n == 4139) Desk(img, n, Box{92, 44, 592, 360}, 8);
    else if (n == 8900 || n == 9600 || n == 9700) MinisterStudy(img, n);
    else if (n == 2016 || (r.width == 415 && r.height == 330)) Desk(img, n);
    else if (n == 5000) DiplomacyAtlas(img, n);
    else if (n == 4501) Atlas(img, n, 0.75);
    else if (n == 4503) ChartTable(img, n);
    else if (n == 9421 || n == 9423 || n == 9425 || n == 9431) PaintNotice(img, (n - 9421) / 2, n, NoticeWritingBoxes(r));
    else if (n >= 9514 && n <= 9516) NoticeBoard(img, n, n - 9514);
    else if (n == 8452) NewsPage(img, n);
    else if (n == 15104) Newsprint(img, n, 1);
    else if (n == 4500) SetupScreen(img, r.palette, n);
    else if (n == 4540) RandomMapSetup(img, n);
    else if (n == 4200) NetworkSetup(img, n);
    else if (n == 4600) Lobby(img, r.palette, n);
    else if (n == 4590) Frontispiece(img, r.palette, n);
    else if (n == 4650) MessageWindow(img, n);
    else if (r.width >= 100 && r.height >= 80) {
        // Dialogs and notices: framed light paper, ruled where the screen lists things.
        const bool ruled = n == 4520 || n == 4521 || n == 4201 || n == 4600 || n == 1541 || n == 4100;
        FramedPaper(img, n, ruled);
        // The load and save screen's way back, the hot spot at its left edge (see CaptionsOf).
        if (n == 4520) Choice(img, 2, 221, 67, 252, Glyph::Left, n + 1);
    } else {
        return false;
    }
    return true;
}

void PaintFaces(Image& img, int background) {
    for (const ToolSlot& s : FacesOn(background)) {
        const ButtonLook look = s.picture ? LookOf(s.picture) : ButtonLook{Glyph::Cross};
        panel::ButtonFace(img, s.x, s.y, s.x + s.w, s.y + s.h, false, look.glyph, panel::kPlate, look.count);
    }
}

std::vector<Caption> CaptionsOf(int number, int width, int height) {
    switch (number) {
    case 1011: return {{1, 1, width, height, "END TURN"}}; // pushed in: one pixel lower right
    case 1031: {
        std::vector<Caption> c;
        for (const ToolSlot& s : FacesOn(1031))
            if (s.picture == 1011) c.push_back({s.x, s.y, s.w, s.h, "END TURN"});
        return c;
    }
    case 4500:
        return {{68, 174, 123, 12, "LOAD A GAME"},   {21, 359, 124, 12, "NEW WORLD"},
                {465, 377, 129, 12, "PLAY WITH OTHERS"}, {455, 170, 150, 12, "HALL OF FAME"},
                {8, 448, 142, 12, "SCENARIO"},        {288, 279, 61, 16, "QUIT"}};
    case 4200:
        return {{478, 145, 119, 12, "HOST A SAVED GAME"}, {456, 368, 110, 12, "HOST A NEW WORLD"},
                {26, 244, 102, 12, "BACK"}, {310, 457, 128, 12, "HOST A SCENARIO"},
                {43, 413, 132, 12, "JOIN A GAME"}};
    case 4600: return {{54, 259, 124, 12, "LEAVE THE GAME"}, {226, 247, 63, 12, "SEND"}};
    case 4520: return {{16, 452, 39, 12, "BACK"}};
    case 15100:
    case 15102:
    case 15101:
    case 15103: {
        const int d = number % 2; // the pushed-in face moves one pixel lower right
        return {{d, d, width, height, number < 15102 ? "TECHNOLOGIES" : "GREAT POWERS"}};
    }
    default: return {};
    }
}

const std::vector<ToolSlot>& FacesOn(int background) {
    static const std::map<int, std::vector<ToolSlot>> faces = {
        // The map screen: the tool bar (from x 517) with the zoom, mini-map, flag and query
        // buttons and the end of the turn.
        {1031,
         {{521, 8, 25, 35, 1113}, {550, 8, 25, 35, 1050}, {579, 8, 25, 35, 1300}, {608, 8, 25, 35, 1307},
          {521, 453, 112, 19, 1011}}},
        // The transport screen's end button and its query button.
        {1021, {{8, 38, 31, 51, 4024}, {605, 39, 25, 38, 4025}}},
        // The civilian report's cancel and carry-on buttons.
        {3012, {{46, 136, 60, 35, 3013}, {198, 136, 60, 35, 3014}}},
        // The garrison's close button on the cover.
        {3500, {{26, 11, 29, 29, 3507}}},
        // The battle report screen's "okay", the casualty book's "info" and the query button;
        // the casualty book's close button on its cover.
        {4100, {{8, 38, 31, 51, 4106}, {294, 412, 53, 57, 4105}, {608, 40, 22, 37, 4107}}},
        {4071, {{27, 9, 33, 32, 4070}}},
        // The new world's way back to the title (a hot spot) and its "okay".
        {4540, {{42, 55, 146, 78, 0}, {416, 422, 96, 30, 4513}}},
        // The screens' end and query buttons at the left and right of their top bars: the
        // new invention, technology, council, preferences, status, diplomacy map, city and
        // newspaper screens.
        {2200, {{8, 38, 31, 51, 2228}, {605, 39, 25, 38, 2229}}},
        {2300, {{8, 38, 30, 50, 2301}, {608, 40, 22, 38, 2302}}},
        {4139, {{8, 38, 31, 51, 4140}, {608, 39, 23, 39, 4141}}},
        {4149, {{8, 38, 31, 51, 4146}, {608, 39, 22, 38, 4145}}},
        {4300, {{8, 38, 31, 51, 4325}, {608, 40, 22, 37, 4145}}},
        {5000, {{8, 38, 30, 52, 5051}, {608, 39, 23, 39, 5052}}},
        {6000, {{12, 33, 27, 37, 6021}, {600, 33, 27, 37, 6020}}},
        {8452, {{23, 15, 22, 33, 8454}, {592, 15, 22, 33, 8456}}},
        // The diplomacy desk's query button and its offer sheet's accept and reject.
        {8400, {{608, 39, 23, 39, 8404}}},
        {8405, {{140, 213, 69, 65, 8401}, {18, 217, 71, 68, 8402}}},
        // The game menu's buttons; the query window's advice, its five shortcuts (two-picture
        // buttons: hidden while available, so the face is the background's) and cancel.
        {1330,
         {{112, 65, 97, 37, 1331}, {10, 149, 65, 27, 1332}, {10, 186, 65, 27, 1333}, {10, 223, 65, 27, 1334},
          {10, 260, 65, 27, 1335}, {10, 297, 65, 27, 1336}, {11, 335, 65, 27, 1337}}},
        {4122,
         {{113, 65, 97, 37, 4123}, {11, 150, 65, 27, 4124}, {11, 187, 65, 27, 4125}, {11, 224, 65, 27, 4126},
          {11, 261, 65, 27, 4127}, {12, 298, 65, 27, 4128}, {10, 335, 65, 27, 4129}}},
        // The Board of Trade's end and query buttons (both forms of the screen); the deal
        // book's end, market switch and query (both its forms); the offer desk's reject,
        // accept and query.
        {2101, {{12, 33, 27, 37, 6021}, {600, 33, 27, 37, 6020}}},
        {2102, {{12, 33, 27, 37, 6021}, {600, 33, 27, 37, 6020}}},
        {8800, {{8, 38, 30, 51, 8814}, {8, 136, 40, 53, 8812}, {608, 40, 22, 37, 8816}}},
        {8803, {{8, 38, 30, 51, 8814}, {8, 136, 40, 53, 8812}, {608, 40, 22, 37, 8816}}},
        {8530, {{69, 374, 57, 57, 8533}, {198, 375, 57, 57, 8532}, {608, 39, 23, 39, 8404}}},
        // The land battle's tool bar: help, target, done, retreat and the automatic battle.
        {3800,
         {{596, 12, 27, 37, 3801}, {596, 155, 27, 27, 3802}, {596, 190, 27, 27, 3803}, {596, 225, 27, 27, 3804},
          {585, 412, 46, 60, 3805}}},
        // The ministers' windows' "okay".
        {8900, {{332, 298, 61, 24, 9411}}},
        {9600, {{332, 298, 61, 24, 9411}}},
        {9700, {{332, 298, 61, 24, 9411}}},
    };
    static const std::vector<ToolSlot> none;
    const auto found = faces.find(background);
    return found == faces.end() ? none : found->second;
}

} // namespace kvtools::art::screens
