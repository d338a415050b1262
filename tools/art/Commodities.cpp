// The 23 commodities: the large icons 700..722 (32 x 24) and the strip of small ones 750
// (23 cells of 20 x 24), in commodity order. Each icon is designed once on a 24 x 24 grid
// and drawn at the scale of its picture: a clear silhouette in its own colour, lit from the
// upper left, with the common ink outline.

#include "art/CommodityIcons.h"
#include "art/Registry.h"
#include "art/Style.h"

#include <cmath>
#include <functional>

namespace kvtools::art {

namespace {

using namespace style;

// Drawing on the 24 x 24 design grid, placed and scaled into the picture.
struct Pen {
    Image& img;
    double ox, oy, s;
    Pt p(double x, double y) const { return {ox + x * s, oy + y * s}; }
    void disc(double x, double y, double r, Rgb c) const { img.disc(ox + x * s, oy + y * s, r * s, c); }
    void ellipse(double x, double y, double rx, double ry, Rgb c) const {
        img.ellipse(ox + x * s, oy + y * s, rx * s, ry * s, c);
    }
    void rect(double x0, double y0, double x1, double y1, Rgb c) const {
        img.rect(ox + x0 * s, oy + y0 * s, ox + x1 * s, oy + y1 * s, c);
    }
    void poly(std::vector<Pt> pts, Rgb c) const {
        for (Pt& q : pts) q = p(q.x, q.y);
        img.polygon(pts, c);
    }
    void line(double x0, double y0, double x1, double y1, double w, Rgb c, bool sharp = false) const {
        img.line(p(x0, y0), p(x1, y1), std::max(1.0, w * s), c, 1.0, sharp);
    }
    // A ball lit from the upper left: the base colour, its shadow side and a highlight.
    void ball(double x, double y, double r, Rgb c) const {
        disc(x, y, r, Lit(c, -0.55));
        disc(x - r * 0.18, y - r * 0.18, r * 0.8, c);
        disc(x - r * 0.4, y - r * 0.4, r * 0.3, Lit(c, 0.9));
    }
};

constexpr Rgb kCottonWhite{246, 244, 236}, kWoolCream{226, 212, 170}, kBark{104, 70, 40}, kLogEnd{214, 178, 120};
constexpr Rgb kCoal{40, 40, 46}, kOre{142, 82, 62}, kHorse{136, 84, 46}, kOil{24, 22, 28}, kTin{176, 180, 186};
constexpr Rgb kRed{176, 48, 40}, kBlueCloth{62, 88, 150}, kPlank{218, 184, 120}, kSteel{118, 132, 150};
constexpr Rgb kFlame{240, 150, 40}, kWheat{222, 184, 82}, kFish{150, 176, 194};
constexpr Rgb kGem{200, 40, 70}, kGold{232, 186, 60};

void Cotton(const Pen& d) {
    d.line(12, 23, 12, 14, 1.6, {92, 110, 52});
    d.poly({{5, 16}, {12, 13}, {19, 16}, {12, 20}}, {110, 78, 44}); // the opened husk
    d.ball(8, 10, 4.6, kCottonWhite);
    d.ball(16, 10, 4.6, kCottonWhite);
    d.ball(12, 6, 4.8, kCottonWhite);
    d.ball(12, 12, 4.2, kCottonWhite);
}

void Wool(const Pen& d) {
    d.ellipse(12, 13, 10.5, 8, Lit(kWoolCream, -0.4));
    d.ellipse(11, 12, 9.5, 7, kWoolCream);
    for (int i = 0; i < 7; ++i) { // the curls of the fleece
        const double x = 5 + (i % 4) * 4.5 + (i / 4) * 2, y = 9 + (i / 4) * 6;
        d.img.curve(d.p(x - 2, y), d.p(x - 1, y - 3), d.p(x + 2, y - 3), d.p(x + 2, y), std::max(1.0, d.s), kInkFaint, 1.0, true);
    }
}

void Timber(const Pen& d) {
    const Pt ends[] = {{6, 17}, {14, 17}, {10, 10}, {18, 10}};
    for (const Pt e : ends) {
        d.poly({{e.x, e.y - 3.8}, {e.x + 5, e.y - 3.8}, {e.x + 5, e.y + 3.8}, {e.x, e.y + 3.8}}, kBark);
        d.disc(e.x, e.y, 3.8, kBark);
        d.disc(e.x, e.y, 3.0, kLogEnd);
        d.disc(e.x, e.y, 1.6, Lit(kLogEnd, -0.3));
        d.disc(e.x, e.y, 0.6, kBark);
    }
}

void Coal(const Pen& d) {
    const Pt lumps[] = {{6, 17}, {12, 18}, {18, 17}, {9, 12}, {15, 12}, {12, 7}};
    for (const Pt l : lumps) {
        d.poly({{l.x - 4, l.y + 2}, {l.x - 3, l.y - 3}, {l.x + 1, l.y - 4}, {l.x + 4, l.y - 1}, {l.x + 3, l.y + 3}}, kCoal);
        d.poly({{l.x - 3, l.y - 2.5}, {l.x + 1, l.y - 3.5}, {l.x, l.y}}, {96, 100, 118});
    }
}

void Iron(const Pen& d) {
    // Pig iron: two ingots lying on a third, grey metal with a rusty tinge.
    auto ingot = [&](double x, double y) {
        d.poly({{x, y + 5}, {x + 2, y}, {x + 14, y}, {x + 16, y + 5}}, {92, 96, 104});
        d.poly({{x + 2, y}, {x + 14, y}, {x + 13, y + 2}, {x + 3, y + 2}}, {160, 164, 170});
        d.rect(x + 4, y + 2.5, x + 12, y + 4, kOre);
    };
    ingot(1, 16);
    ingot(8, 16);
    ingot(4.5, 10);
    d.ball(18, 8, 3.2, kOre);
}

void Horses(const Pen& d) {
    // A horse's head and neck facing left.
    d.poly({{4, 10}, {9, 3}, {12, 1}, {13, 4}, {17, 5}, {21, 12}, {22, 23}, {11, 23}, {12, 16}, {9, 14}, {5, 15}, {3, 13}}, kHorse);
    d.poly({{13, 4}, {17, 5}, {21, 12}, {22, 23}, {19, 23}, {17, 12}}, {60, 40, 28}); // the mane
    d.disc(9, 8, 1.1, kInk);
    d.disc(4.5, 12.5, 0.8, kInk);
    d.line(7, 4, 6, 8, 0.8, Lit(kHorse, 0.8));
}

void Oil(const Pen& d) {
    // A barrel with a black drip running down its side.
    d.poly({{5, 3}, {19, 3}, {20.5, 12}, {19, 21}, {5, 21}, {3.5, 12}}, {124, 80, 46});
    d.poly({{6, 4}, {10, 4}, {9.5, 20}, {6, 20}, {5, 12}}, Lit({124, 80, 46}, 0.6));
    for (const double y : {5.5, 12.0, 18.5}) d.line(4, y, 20, y, 1.2, {56, 52, 56}, true);
    d.poly({{12, 2}, {16, 2}, {15, 10}, {16, 14}, {14, 16}, {12, 14}, {13, 10}}, kOil);
}

void Food(const Pen& d) {
    // A tin of preserved food with its label.
    d.rect(5, 5, 19, 21, kTin);
    d.ellipse(12, 21, 7, 2, Lit(kTin, -0.4));
    d.rect(5, 9, 19, 17, kRed);
    d.rect(6, 9, 9, 17, Lit(kRed, 0.6));
    d.ellipse(12, 5, 7, 2.2, Lit(kTin, 0.5));
    d.ellipse(12, 13, 3, 2.2, kCottonWhite);
}

void Fabric(const Pen& d) {
    // A bolt of cloth, the loose end hanging down.
    d.poly({{4, 8}, {20, 8}, {20, 17}, {4, 17}}, kBlueCloth);
    d.rect(4, 8, 20, 10.5, Lit(kBlueCloth, 0.6));
    d.ellipse(20, 12.5, 2.5, 4.5, Lit(kBlueCloth, -0.5));
    d.ellipse(4, 12.5, 2.5, 4.5, Lit(kBlueCloth, 0.3));
    d.disc(4, 12.5, 1, kInk);
    d.poly({{14, 17}, {20, 17}, {21, 23}, {15, 22}}, Lit(kBlueCloth, -0.2));
}

void Lumber(const Pen& d) {
    // Sawn planks stacked crosswise.
    for (double i = 0; i < 4; ++i) {
        const double y = 19 - i * 4.2;
        d.poly({{2 + i, y}, {20 + i, y}, {22 + i, y - 2.5}, {4 + i, y - 2.5}}, Lit(kPlank, 0.5));
        d.rect(2 + i, y, 20 + i, y + 2.2, static_cast<int>(i) % 2 ? kPlank : Lit(kPlank, -0.2));
        d.rect(20 + i, y, 20.6 + i, y + 2.2, kInkFaint);
    }
}

void Paper(const Pen& d) {
    // A ream of sheets, the top one written on.
    for (double i = 0; i < 3; ++i) d.poly({{3 + i * 2, 20 - i * 2}, {16 + i * 2, 20 - i * 2}, {20 + i * 2, 7 - i * 2}, {7 + i * 2, 7 - i * 2}}, i == 2 ? kCottonWhite : Lit(kCottonWhite, -0.3));
    for (int i = 0; i < 3; ++i) d.line(9.5 + i * 0.8, 7 + i * 3, 18.5 + i * 0.8, 7 + i * 3, 0.8, kInkFaint, true);
}

void Steel(const Pen& d) {
    // A girder in perspective: flanges and web.
    d.poly({{2, 19}, {16, 6}, {22, 6}, {8, 19}}, Lit(kSteel, 0.5));
    d.poly({{8, 19}, {22, 6}, {22, 9}, {8, 22}}, Lit(kSteel, -0.4));
    d.poly({{2, 19}, {8, 19}, {8, 22}, {2, 22}}, kSteel);
    d.rect(4.2, 13, 5.8, 19, Lit(kSteel, -0.6));
    d.poly({{2, 13}, {16, 1}, {22, 1}, {8, 13}}, Lit(kSteel, 0.7));
    d.poly({{2, 13}, {8, 13}, {8, 14.5}, {2, 14.5}}, kSteel);
}

void Fuel(const Pen& d) {
    // A square can of lamp oil with a spout, a flame above it.
    d.rect(5, 10, 17, 22, {98, 122, 86});
    d.rect(5, 10, 8, 22, Lit({98, 122, 86}, 0.6));
    d.line(15, 10, 19, 6, 1.5, {70, 80, 70});
    d.rect(9, 13, 14, 18, kPaper);
    d.poly({{10, 9}, {8, 5}, {11, 1}, {12, 4}, {14, 2}, {15, 6}, {13, 9}}, kFlame);
    d.poly({{11, 9}, {10.5, 6}, {12, 4.5}, {13, 9}}, {255, 226, 120});
}

void Clothing(const Pen& d) {
    // A frock coat.
    d.poly({{8, 2}, {16, 2}, {22, 8}, {20, 11}, {18, 9}, {18, 22}, {6, 22}, {6, 9}, {4, 11}, {2, 8}}, {56, 62, 96});
    d.poly({{8, 2}, {12, 9}, {16, 2}, {14, 2}, {12, 5}, {10, 2}}, kCottonWhite);
    d.line(12, 9, 12, 22, 0.8, kInk, true);
    for (const double y : {11.0, 14.0, 17.0}) d.disc(13.5, y, 0.7, kBrassLight);
    d.rect(6, 3, 8, 21, Lit({56, 62, 96}, 0.5));
}

void Furniture(const Pen& d) {
    // A chair in three-quarter view.
    const Rgb wood{150, 92, 46};
    d.line(7, 2, 7, 22, 1.8, Lit(wood, -0.3));
    d.line(16, 2, 16, 13, 1.6, Lit(wood, -0.3));
    d.rect(7, 2, 16, 9, wood);
    d.rect(8, 3.5, 15, 5, Lit(wood, 0.6));
    d.poly({{5, 13}, {17, 13}, {20, 16}, {8, 16}}, Lit(wood, 0.6));
    d.line(8, 16, 8, 23, 1.6, wood);
    d.line(19.5, 16, 19.5, 23, 1.6, wood);
    d.line(17, 14, 17, 21, 1.2, Lit(wood, -0.5));
}

void Hardware(const Pen& d) {
    // A cog with a hammer across it.
    const Rgb iron{120, 120, 128};
    std::vector<Pt> cog;
    for (int i = 0; i < 32; ++i) {
        const double a = i * kPi / 16, r = (i / 2) % 2 ? 7.0 : 9.5;
        cog.push_back({10 + r * std::cos(a), 12 + r * std::sin(a)});
    }
    d.poly(cog, iron);
    d.disc(9, 11, 5.6, Lit(iron, 0.5));
    d.disc(10, 12, 3, kInk);
    d.line(14, 22, 20, 8, 2, {150, 100, 56});
    d.poly({{15, 5}, {23, 8}, {22, 11}, {14, 8}}, {80, 80, 88});
}

void Arms(const Pen& d) {
    // Two rifles crossed.
    const Rgb stock{126, 76, 40}, barrel{70, 72, 80};
    for (int side = 0; side < 2; ++side) {
        const double m = side ? -1 : 1, x0 = side ? 22 : 2;
        d.line(x0, 21, x0 + m * 8, 13, 3, stock);
        d.line(x0 + m * 8, 13, x0 + m * 19, 2, 1.4, barrel);
        d.line(x0 + m * 19, 2, x0 + m * 21, 0, 0.8, {200, 200, 210});
    }
}

void Grain(const Pen& d) {
    // A sheaf of wheat, bound in the middle, the ears fanned out.
    for (int i = -2; i <= 2; ++i) {
        const double tx = 12 + i * 4.2, ty = 5 + std::abs(i) * 1.5, bx = 12 + i * 2.2;
        d.line(12, 15, bx, 23, 1.1, {170, 140, 60});
        d.line(12, 15, tx, ty + 3, 1.1, {170, 140, 60});
        d.img.polygon({d.p(tx, ty - 4.5), d.p(tx + 1.7, ty), d.p(tx, ty + 3.5), d.p(tx - 1.7, ty)}, kWheat);
        d.line(tx, ty - 3, tx, ty + 2.5, 0.7, Lit(kWheat, -0.5), true);
    }
    d.rect(9, 14, 15, 16.5, {140, 60, 40});
}

void Produce(const Pen& d) {
    // An apple, a pear and a cabbage.
    d.ball(16, 14, 6.5, {108, 150, 70});
    d.line(16, 9, 16, 19, 0.8, {60, 90, 40}, true);
    d.ball(7, 16, 5, {196, 46, 36});
    d.line(7, 11, 8, 8, 1, kBark);
    d.ball(11, 8, 3.6, {210, 190, 70});
}

void Fish(const Pen& d) {
    d.poly({{2, 12}, {7, 7}, {14, 6}, {19, 11}, {23, 7}, {23, 17}, {19, 13}, {14, 18}, {7, 17}}, kFish);
    d.poly({{4, 13}, {8, 15.5}, {14, 16}, {18, 13}, {14, 18}, {7, 17}}, Lit(kFish, -0.4));
    d.poly({{7, 8}, {14, 7}, {16, 9}, {8, 10}}, Lit(kFish, 0.7));
    d.disc(6, 11, 1, kInk);
    d.line(9, 9, 9, 15, 0.7, kInkFaint, true);
}

void Livestock(const Pen& d) {
    // A cow in profile, patched.
    const Rgb hide{236, 228, 210}, patch{70, 50, 40};
    d.rect(6, 8, 19, 16, hide);
    d.ellipse(6, 12, 2.5, 4, hide);
    d.poly({{17, 7}, {23, 9}, {23, 14}, {19, 14}}, hide); // head
    d.rect(7, 16, 9, 22, hide);
    d.rect(16, 16, 18, 22, hide);
    d.ellipse(10, 11, 2.6, 2.2, patch);
    d.ellipse(15, 13.5, 2, 1.6, patch);
    d.rect(21, 11.5, 23, 14, {210, 150, 140});
    d.line(18, 7, 19.5, 4.5, 0.9, kWoolCream);
    d.line(5, 10, 3, 16, 0.8, patch);
}

void Gems(const Pen& d) {
    // A cut stone: crown, girdle and pavilion facets.
    d.poly({{3, 9}, {7, 4}, {17, 4}, {21, 9}, {12, 22}}, kGem);
    d.poly({{3, 9}, {7, 4}, {10, 9}}, Lit(kGem, 0.8));
    d.poly({{7, 4}, {17, 4}, {14, 9}, {10, 9}}, Lit(kGem, 0.5));
    d.poly({{3, 9}, {10, 9}, {12, 22}}, Lit(kGem, 0.3));
    d.poly({{14, 9}, {21, 9}, {12, 22}}, Lit(kGem, -0.5));
    d.disc(8, 6, 1, {255, 250, 240});
}

void Gold(const Pen& d) {
    // Three bars in a pyramid.
    auto bar = [&](double x, double y) {
        d.poly({{x, y + 5}, {x + 2, y}, {x + 9, y}, {x + 11, y + 5}}, Lit(kGold, -0.3));
        d.poly({{x + 2, y}, {x + 9, y}, {x + 8.5, y + 2}, {x + 2.5, y + 2}}, Lit(kGold, 0.7));
    };
    bar(1, 17);
    bar(12, 17);
    bar(6.5, 11);
    d.disc(9, 12, 0.9, {255, 252, 230});
}

using Icon = void (*)(const Pen&);
constexpr Icon kIcons[23] = {Cotton, Wool,    Timber,   Coal,      Iron,     Horses, Oil,     Food,
                             Fabric, Lumber,  Paper,    Steel,     Fuel,     Clothing, Furniture, Hardware,
                             Arms,   Grain,   Produce,  Fish,      Livestock, Gems,   Gold};

// One icon into a w x h cell of `out` at column x0: drawn at the given scale, centred,
// outlined in ink, then mapped to the palette with the key around it.
void DrawIcon(const ArtRequest& r, Canvas& out, int commodity, int x0, int w, int h, double scale,
              const std::function<void(Image&)>& finish = {}) {
    Image img(w, h);
    const Pen pen{img, (w - 24 * scale) / 2, (h - 24 * scale) / 2, scale};
    kIcons[commodity](pen);
    img.outline(kInk);
    if (finish) finish(img);
    Canvas cell(w, h, kKeyIndex);
    MapToPalette(img, r.palette, cell, {true, 18.0, {}});
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) out.set(x0 + x, y, cell.get(x, y));
}

} // namespace

void DrawCommodity(Image& img, int commodity, double x, double y, double scale) {
    if (commodity >= 0 && commodity < 23) kIcons[commodity](Pen{img, x, y, scale});
}

namespace {

bool DrawCommodityIcon(const ArtRequest& r, Canvas& out) {
    // The icon rows write a white count at the icon's foot, its right end at the icon's right
    // edge: the lower right of the icon lies in shade, dark enough for the count to read.
    DrawIcon(r, out, r.number - 700, 0, r.width, r.height, (r.height - 2) / 24.0, [&](Image& img) {
        for (int y = 0; y < img.h(); ++y)
            for (int x = 0; x < img.w(); ++x) {
                const double shade = Smooth(img.w() - 16.0, img.w() - 12.0, x) * Smooth(img.h() - 17.0, img.h() - 13.0, y);
                const Rgb c = img.at(x, y);
                const double light = 0.2126 * c.r + 0.7152 * c.g + 0.0722 * c.b; // 0-255, in the colours' own terms
                if (shade <= 0 || img.alpha(x, y) < 0.5 || light < 100) continue;
                img.paint(x, y, Scale(c, 100.0 / light), shade, true);
            }
    });
    return true;
}

bool DrawSmallIcons(const ArtRequest& r, Canvas& out) {
    constexpr int kCell = 20;
    for (int i = 0; i < 23 && (i + 1) * kCell <= r.width; ++i) DrawIcon(r, out, i, i * kCell, kCell, r.height, (kCell - 2) / 24.0);
    return true;
}

} // namespace

KV_ART_FAMILY(CommodityIcons, 700, 722, DrawCommodityIcon);
KV_ART_FAMILY(SmallCommodityIcons, 750, 750, DrawSmallIcons);

} // namespace kvtools::art
