// Small icons of the map: the terrain strip (each kind of land as a little framed picture of
// its own tile art, then the engineer's three works: railway, depot and port) and the
// development levels of the tiles' resources (one to three workings of a kind side by side,
// the fishing grounds, and each great power's claim stake).

#include "Gen.h"
#include "art/MapGeometry.h"
#include "art/MapStyle.h"
#include "art/Registry.h"
#include "art/Style.h"

#include <array>
#include <cmath>
#include <string>

namespace kvtools::art {

namespace {

namespace st = style;
using map::kRoof;
using map::kSteel;
using map::kWall;


// The tile's picture shrunk into a box of size s at (x, y), each pixel the average it covers.
void Shrunk(Image& img, int number, int x, int y, int s) {
    Image tile(map::kTile, map::kTile);
    map::PaintTerrain(number, tile);
    const double k = static_cast<double>(map::kTile) / s;
    for (int j = 0; j < s; ++j)
        for (int i = 0; i < s; ++i) {
            Rgb sum{};
            int n = 0;
            for (int v = static_cast<int>(j * k); v < static_cast<int>((j + 1) * k); ++v)
                for (int u = static_cast<int>(i * k); u < static_cast<int>((i + 1) * k); ++u) {
                    const Rgb c = tile.at(u, v);
                    sum = {sum.r + c.r, sum.g + c.g, sum.b + c.b}, ++n;
                }
            img.paint(x + i, y + j, Scale(sum, 1.0 / std::max(1, n)));
        }
}

void Frame(Image& img, double x0, double y0, double x1, double y1) {
    img.line({x0, y0}, {x1, y0}, 1.0, st::kInk, 1.0, true);
    img.line({x0, y1}, {x1, y1}, 1.0, st::kInk, 1.0, true);
    img.line({x0, y0}, {x0, y1}, 1.0, st::kInk, 1.0, true);
    img.line({x1, y0}, {x1, y1}, 1.0, st::kInk, 1.0, true);
}

void RailIcon(Image& g, double x, double y) {
    for (double k = 0; k < 5; ++k) g.line({x + 4 + k * 4.5, y + 14}, {x + 6 + k * 4.5, y + 5}, 1.6, st::kWood);
    g.line({x + 2, y + 12}, {x + 25, y + 12}, 1.0, {56, 54, 58});
    g.line({x + 3, y + 7}, {x + 26, y + 7}, 1.0, {56, 54, 58});
}

void SmallHouse(Image& g, double x, double y, double w, double h, Rgb roof) {
    g.rect(x, y - h, x + w, y, Lit(kWall, 0.1));
    g.polygon({{x - 1, y - h}, {x + w / 2, y - h - w * 0.45}, {x + w + 1, y - h}}, roof);
}

bool DrawTerrainStrip(const ArtRequest& r, Canvas& out) {
    Image img(r.width, r.height);
    const int tiles[8] = {10000, 10016, 10017, 10019, 10021, 10005, 10025, 10026};
    for (int i = 0; i < 8 && i * 20 + 20 <= r.width; ++i) {
        Shrunk(img, tiles[i], i * 20 + 1, 1, 18);
        Frame(img, i * 20 + 0.5, 0.5, i * 20 + 19.5, 19.5);
    }
    if (r.width >= 241) {
        Image g(r.width, r.height);
        RailIcon(g, 160, 0);
        SmallHouse(g, 192, 16, 14, 6, {96, 100, 116});           // the depot
        g.rect(189, 16, 211, 17.5, st::kWoodDark);
        g.line({222, 4}, {222, 16}, 1.4, st::kInk);              // the port: an anchor on a quay
        g.line({218, 7}, {226, 7}, 1.2, st::kInk);
        g.curve({217, 12}, {218, 17}, {226, 17}, {227, 12}, 1.2, st::kInk);
        g.rect(230, 14, 240, 18, Lit({176, 166, 146}, 0.1));
        g.outline(st::kPaper, 1);
        img.over(g);
    }
    // The civilian card copies the terrain icons whole, key and all: they stay square.
    MapToPalette(img, r.palette, out, {true, 16.0, {}});
    return true;
}

// ---- Development levels -------------------------------------------------------------------------

enum class Working { kFarm, kTimber, kCoal, kIron, kGold, kGems, kOil, kWool };

// One working about 11 pixels wide standing on (x, y).
void Work(Image& g, Working w, double x, double y) {
    switch (w) {
    case Working::kFarm:
        SmallHouse(g, x, y, 8, 5, kRoof);
        g.rect(x + 8.5, y - 8, x + 11, y, Lit({200, 180, 120}, -0.1)); // the silo
        break;
    case Working::kTimber:
        for (int k = 0; k < 3; ++k) g.disc(x + 2.5 + k * 3, y - 2, 1.6, Lit(st::kWood, 0.2));
        for (int k = 0; k < 2; ++k) g.disc(x + 4 + k * 3, y - 4.6, 1.6, Lit(st::kWood, 0.2));
        g.polygon({{x + 1, y - 12}, {x + 3.5, y - 6}, {x - 1.5, y - 6}}, {60, 96, 52});
        break;
    case Working::kCoal:
    case Working::kIron:
    case Working::kGold:
    case Working::kGems: {
        // A pithead frame over its heap.
        const Rgb heap = w == Working::kCoal ? Rgb{40, 40, 44}
                         : w == Working::kIron ? Rgb{150, 80, 56}
                         : w == Working::kGold ? Rgb{230, 190, 60}
                                               : Rgb{90, 170, 190};
        g.line({x + 1, y}, {x + 4, y - 11}, 1.0, st::kWoodDark);
        g.line({x + 7, y}, {x + 4, y - 11}, 1.0, st::kWoodDark);
        g.disc(x + 4, y - 11, 1.4, st::kWoodDark);
        g.polygon({{x + 5, y}, {x + 8.5, y - 5}, {x + 12, y}}, heap);
        if (w == Working::kGems) g.polygon({{x + 8.5, y - 8}, {x + 10, y - 6.5}, {x + 8.5, y - 5}, {x + 7, y - 6.5}}, {240, 250, 255});
        break;
    }
    case Working::kOil:
        g.line({x + 1, y}, {x + 5, y - 13}, 1.0, {60, 58, 62});
        g.line({x + 9, y}, {x + 5, y - 13}, 1.0, {60, 58, 62});
        g.line({x + 2.5, y - 5}, {x + 7.5, y - 5}, 0.8, {60, 58, 62});
        g.line({x + 3.5, y - 9}, {x + 6.5, y - 9}, 0.8, {60, 58, 62});
        g.ellipse(x + 10, y - 1, 1.6, 1.0, st::kInk);
        break;
    case Working::kWool:
        g.line({x, y - 3}, {x + 11, y - 3}, 0.8, st::kWood);
        g.line({x, y - 5.5}, {x + 11, y - 5.5}, 0.8, st::kWood);
        g.ellipse(x + 4, y - 7, 2.6, 1.8, {240, 236, 224});
        g.disc(x + 6.8, y - 7.6, 1.0, st::kInk);
        break;
    }
}

bool DrawLevels(const ArtRequest& r, Canvas& out) {
    constexpr int kW = 38; // cells of 38 x 26
    Image img(r.width, r.height);
    for (int cell = 0; cell * kW + kW <= r.width; ++cell) {
        Image g(r.width, r.height);
        const double x = cell * kW, base = 22;
        if (cell < 24) {
            const int level = cell % 3 + 1;
            for (int k = 0; k < level; ++k) Work(g, static_cast<Working>(cell / 3), x + 1.5 + k * 11.5, base);
        } else if (cell == 24) { // fishing: a boat with its net out
            g.polygon({{x + 6, base - 5}, {x + 24, base - 5}, {x + 21, base}, {x + 9, base}}, st::kWoodDark);
            g.line({x + 15, base - 5}, {x + 15, base - 18}, 1.0, st::kInk);
            g.polygon({{x + 15.5, base - 17}, {x + 23, base - 7}, {x + 15.5, base - 7}}, st::kPaper);
            for (int k = 0; k < 4; ++k) g.line({x + 25 + k * 2, base - 5}, {x + 27 + k * 2, base}, 0.6, st::kInkFaint);
            g.line({x + 24, base - 5}, {x + 33, base - 5}, 0.6, st::kInkFaint);
        } else if (cell >= 27 && cell <= 33) { // the claim stake of great power cell - 27
            g.line({x + 17, base}, {x + 17, base - 19}, 1.4, st::kWood);
            g.polygon({{x + 17.5, base - 19}, {x + 29, base - 15.5}, {x + 17.5, base - 12}},
                      map::NationRgb(r.palette, cell - 27));
            g.ellipse(x + 17, base, 4, 1.2, st::kWoodDark);
        } else {
            continue;
        }
        g.outline(st::kInk, 1);
        img.over(g);
    }
    MapToPalette(img, r.palette, out, {true, 12.0, {}});
    return true;
}

} // namespace

KV_ART_FAMILY(MapDevelopmentLevels, 751, 751, DrawLevels);
KV_ART_FAMILY(MapTerrainStrip, 803, 803, DrawTerrainStrip);

} // namespace kvtools::art
