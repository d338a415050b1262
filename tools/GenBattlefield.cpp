// The land battlefield picture (3850): every cell of the battle map painted with its terrain,
// in the layout the battle screen lays its cells over it: cells of 50 x 30 pixels, odd rows
// shifted half a cell to the right.
//
// The field is painted as a landscape seen from above in the hand of the close-up map: a
// meadow of open ground; woods as clumps of round-crowned trees; hills as shaded rises with
// engraved form lines and knolls two or three to a cell; broken ground as stony scrub with
// dry-stone walls and farmsteads; water as a pond with reeds along its banks. Each kind keeps
// to its own cells (its edge wavers a little inside them), and a faint engraved line between
// the cells lets a player count them.
// Nothing else is drawn: the battle knows these five kinds of ground and no road or stream,
// and a road across the meadow would promise a quicker way that is not there.

#include "Gen.h"
#include "art/Kit.h"
#include "art/Style.h"

#include "military/TacticalMap.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>

namespace kvtools {

namespace {

using namespace art;
namespace st = style;

constexpr int kCellWidth = 50;
constexpr int kCellHeight = 30;
// Rows of true hexagons 50 wide lie 43.3 apart; the picture squeezes them into 30.
constexpr double kRowStretch = 43.30127 / kCellHeight;

// The meadow in the palette's own grass greens, which it takes without dithering.
constexpr Rgb kMeadowLush{76, 128, 51};
constexpr Rgb kMeadow{92, 150, 62};
constexpr Rgb kMeadowDry{112, 152, 72};
constexpr Rgb kForestFloor{40, 84, 36};
constexpr Rgb kTreeDark{30, 70, 30};
constexpr Rgb kTreeLight{96, 150, 62};
constexpr Rgb kHillGround{140, 120, 66};
constexpr Rgb kScrub{170, 170, 165};
constexpr Rgb kStoneGround{162, 150, 137};
constexpr Rgb kGravel{136, 136, 132};
constexpr Rgb kStone{168, 160, 146};
constexpr Rgb kBank{150, 132, 92};
constexpr Rgb kPond{64, 104, 124};
constexpr Rgb kPondShallow{104, 144, 146};
constexpr Rgb kRoof{156, 66, 46};
constexpr Rgb kWall{226, 212, 180};

struct Centre {
    int row = -1, column = -1;
    double x = 0, y = 0;
};

Centre CellCentre(int row, int column) {
    return {row, column, column * kCellWidth + kCellWidth / 2.0 + (row & 1) * kCellWidth / 2.0,
            row * kCellHeight + kCellHeight / 2.0};
}

bool OnMap(int row, int column) { return row >= 0 && row < kBattleMapRows && column >= 0 && column < kBattleMapColumns; }

// The field as the painter sees it: which cell each point is in and how far inside a kind
// of ground it lies.
class Field {
public:
    explicit Field(const std::vector<std::uint8_t>& table) : table_(table) {}

    int Terrain(int row, int column) const { return BattleMapTerrain(table_, row, column); }

    // The cell nearest the point (in the squeezed hexagon metric).
    Centre CellAt(double x, double y) const {
        Centre best;
        double bestD = std::numeric_limits<double>::max();
        ForNear(x, y, [&](const Centre& c, double d) {
            if (d < bestD) bestD = d, best = c;
        });
        return best;
    }

    // How far the point lies inside the ground of kind `terrain` (negative: outside it), in
    // pixels across the cells' common edges.
    double Inside(double x, double y, int terrain) const {
        const Centre home = CellAt(x, y);
        if (home.row < 0) return -100;
        const bool in = Terrain(home.row, home.column) == terrain;
        double nearest = 100;
        ForNear(x, y, [&](const Centre& c, double) {
            if (c.row == home.row && c.column == home.column) return;
            if ((Terrain(c.row, c.column) == terrain) == in) return;
            nearest = std::min(nearest, EdgeDistance(home, c, x, y));
        });
        return in ? nearest : -nearest;
    }

    // The distance from the point to the edge between its cell and the other one.
    static double EdgeDistance(const Centre& home, const Centre& other, double x, double y) {
        const double ax = home.x, ay = home.y * kRowStretch, bx = other.x, by = other.y * kRowStretch;
        const double px = x, py = y * kRowStretch;
        const double da = (px - ax) * (px - ax) + (py - ay) * (py - ay);
        const double db = (px - bx) * (px - bx) + (py - by) * (py - by);
        const double ab = std::hypot(bx - ax, by - ay);
        return (db - da) / (2 * ab);
    }

    template <class F>
    void ForNear(double x, double y, F&& f) const {
        const int row0 = static_cast<int>(std::floor(y / kCellHeight));
        for (int row = row0 - 1; row <= row0 + 1; ++row) {
            if (row < 0 || row >= kBattleMapRows) continue;
            const int column0 = static_cast<int>(std::floor((x - (row & 1) * kCellWidth / 2.0) / kCellWidth));
            for (int column = column0 - 1; column <= column0 + 1; ++column) {
                if (column < 0 || column >= kBattleMapColumns) continue;
                const Centre c = CellCentre(row, column);
                f(c, std::hypot(x - c.x, (y - c.y) * kRowStretch));
            }
        }
    }

private:
    const std::vector<std::uint8_t>& table_;
};

// How much of a kind of ground covers the point: full a little inside its cells, none a
// little outside, the edge wavering with the noise so it reads as land, not as tiles.
double Cover(const Field& f, double x, double y, int terrain, int seed, double soft = 2.0, double reach = 0.0) {
    const double wobble = (Fractal2(x / 9.0, y / 9.0, seed) - 0.5) * 5;
    return Smooth(-soft, soft, f.Inside(x, y, terrain) + wobble + reach - 2);
}

// ---- the ground ---------------------------------------------------------------------------

Rgb Meadow(double x, double y) {
    const double n = Fractal2(x / 45.0, y / 35.0, 301), fine = Noise2(x / 3.0, y / 3.0, 302);
    Rgb c = Ramp({{0.0, kMeadowLush}, {0.6, kMeadow}, {1.0, kMeadowDry}}, n);
    // Mown strips in broad swathes, as on a farmed plain.
    const double swathe = std::sin((x * 0.9 + y * 0.4) / 7.0 + Fractal2(x / 120.0, y / 120.0, 303) * 9);
    c = Scale(c, 0.97 + 0.03 * swathe * Smooth(0.45, 0.7, Fractal2(x / 160.0, y / 90.0, 304)));
    return Scale(c, 0.93 + fine * 0.1);
}

// The hills' height: a rounded rise over every hill cell, summed so that neighbouring hill
// cells make one ridge.
double Height(const Field& f, double x, double y) {
    double h = 0;
    const int row0 = static_cast<int>(std::floor(y / kCellHeight));
    for (int row = row0 - 2; row <= row0 + 2; ++row)
        for (int column = static_cast<int>(x / kCellWidth) - 2; column <= static_cast<int>(x / kCellWidth) + 2; ++column) {
            if (!OnMap(row, column) || f.Terrain(row, column) != kFieldHills) continue;
            const Centre c = CellCentre(row, column);
            const double d = std::hypot(x - c.x, (y - c.y) * kRowStretch) / 24.0;
            h += std::exp(-d * d);
        }
    return h + (Fractal2(x / 20.0, y / 20.0, 311) - 0.5) * 0.1;
}

void PaintGround(Image& img, const Field& f) {
    for (int y = 0; y < img.h(); ++y)
        for (int x = 0; x < img.w(); ++x) {
            const double px = x + 0.5, py = y + 0.5;
            Rgb c = Meadow(px, py);
            // Broken ground: dry scrub over stony soil.
            const double broken = Cover(f, px, py, kFieldBroken, 321);
            if (broken > 0) {
                // Stony soil in patches of grey and sand, speckled with gravel.
                const double n = Fractal2(px / 7.0, py / 7.0, 322), grit = Noise2(px / 1.5, py / 1.5, 323);
                const Rgb soil = Mix(Mix(kScrub, kStoneGround, Smooth(0.35, 0.65, n)), kGravel, Smooth(0.72, 0.9, grit) * 0.7);
                c = Mix(c, soil, broken);
            }
            // Hills: the ground browns with the height and takes the light from the upper left.
            const double hill = Cover(f, px, py, kFieldHills, 331, 2.5);
            if (hill > 0) {
                const double h = Height(f, px, py);
                const double gx = (Height(f, px + 1.5, py) - Height(f, px - 1.5, py)) / 3.0;
                const double gy = (Height(f, px, py + 1.5) - Height(f, px, py - 1.5)) / 3.0;
                const double light = std::clamp(-(gx * st::kLightX + gy * st::kLightY) * 30, -1.0, 1.0);
                const Rgb base = Mix(Mix(kMeadowDry, kHillGround, 0.6), kHillGround, Smooth(0.2, 1.0, h));
                const Rgb ground = light < 0 ? Mix(base, Rgb{96, 88, 50}, -light * 0.9) : Mix(base, Rgb{196, 184, 110}, light * 0.8);
                c = Mix(c, ground, hill);
            }
            // Woods: the dark floor under the trees.
            const double wood = Cover(f, px, py, kFieldWoods, 341);
            if (wood > 0) c = Mix(c, Mix(kForestFloor, kTreeDark, Fractal2(px / 6.0, py / 6.0, 342)), wood);
            // Water: a pond, deep in the middle, a muddy bank round it.
            const double inWater = f.Inside(px, py, kFieldWater) + (Fractal2(px / 9.0, py / 9.0, 351) - 0.5) * 4;
            if (inWater > -6) {
                const double bank = Smooth(-6, -2, inWater) * (1 - Smooth(-1, 1, inWater));
                c = Mix(c, kBank, bank * 0.8);
                if (inWater > -1) {
                    Rgb water = Mix(kPondShallow, kPond, Smooth(0, 14, inWater));
                    // Engraved ripple lines across the water.
                    const double line = std::fmod(py + 1.5 * std::sin(px / 11.0), 5.0);
                    if (line < 0.8 && Noise2(px / 7.0, py / 5.0, 352) > 0.45) water = Mix(water, Rgb{40, 66, 92}, 0.35);
                    c = Mix(c, water, Smooth(-1, 1, inWater));
                }
            }
            img.paint(x, y, c);
        }
}

// ---- the figures of the land ----------------------------------------------------------------

void Tree(Image& img, Pt p, double r, Rgb leaf) {
    img.ellipse(p.x + r * 0.55, p.y + r * 0.75, r * 1.0, r * 0.5, Scale(kTreeDark, 0.55), 0.5); // its shade
    img.disc(p.x, p.y, r + 0.9, st::kInk);
    img.disc(p.x, p.y, r, Lit(leaf, -0.25));
    img.disc(p.x - r * 0.28, p.y - r * 0.3, r * 0.62, Lit(leaf, 0.25));
    img.disc(p.x - r * 0.4, p.y - r * 0.42, r * 0.28, Lit(leaf, 0.6));
}

void Rock(Image& img, Pt p, double r) {
    img.ellipse(p.x + r * 0.5, p.y + r * 0.5, r, r * 0.6, st::kInk, 0.35);
    img.ellipse(p.x, p.y, r + 0.7, r * 0.75 + 0.7, st::kInk);
    img.ellipse(p.x, p.y, r, r * 0.75, Lit(kStone, -0.2));
    img.ellipse(p.x - r * 0.3, p.y - r * 0.25, r * 0.55, r * 0.4, Lit(kStone, 0.45));
}

// A house seen from above at the light's angle: a roof with its ridge along its length, the
// lit wall of its front below.
void House(Image& img, Pt p, double w, double d, Rgb roof) {
    const double hw = w / 2, hd = d / 2;
    img.rect(p.x - hw + 2, p.y - hd + 2, p.x + hw + 3, p.y + hd + 4, st::kInk, 0.35); // its shadow
    img.rect(p.x - hw - 1, p.y - hd - 1, p.x + hw + 1, p.y + hd + 3, st::kInk);
    img.rect(p.x - hw, p.y + hd - 0.5, p.x + hw, p.y + hd + 2, kWall);                 // the lit wall
    img.rect(p.x - hw, p.y - hd, p.x + hw, p.y, Lit(roof, 0.35));
    img.rect(p.x - hw, p.y, p.x + hw, p.y + hd - 0.5, Lit(roof, -0.3));
    img.line({p.x - hw, p.y}, {p.x + hw, p.y}, 0.6, st::kInk, 0.5);
}

// A farmstead: the house and its barn round a yard, the barn roofed in the grey slate of
// the stony ground it stands on.
void Farmstead(Image& img, Pt p, bool barnLeft) {
    House(img, {p.x + (barnLeft ? 5 : -5), p.y - 3}, 15, 8, kRoof);
    House(img, {p.x + (barnLeft ? -8 : 8), p.y + 3}, 9, 10, Rgb{122, 124, 132});
}

// A knoll in the close-up map's manner: a rounded rise lit on its left, its crest inked, the
// side away from the light hatched.
void Knoll(Image& img, Pt p, double rx, double ry) {
    std::vector<Pt> top;
    for (int i = 0; i <= 20; ++i) {
        const double a = kPi * i / 20;
        top.push_back({p.x - rx * std::cos(a), p.y - ry * std::sin(a) * (1 + 0.08 * std::sin(a * 3))});
    }
    img.polygon(top, [&](double x, double y) {
        const double u = (x - p.x) / rx, v = (p.y - y) / ry;
        return Lit(kHillGround, std::clamp(-u * 0.9 + v * 0.3, -0.85, 0.75));
    }, 0.9);
    for (std::size_t i = 1; i < top.size(); ++i) img.line(top[i - 1], top[i], 1.0, st::kInk, 0.8);
    for (int k = 1; k <= 4; ++k) {
        const double x = p.x + rx * (0.1 + 0.2 * k);
        const double h = ry * std::sqrt(std::max(0.0, 1 - ((x - p.x) / rx) * ((x - p.x) / rx)));
        img.line({x, p.y - h * 0.85}, {x - 1.5, p.y}, 0.8, st::kInk, 0.5);
    }
}

// A dry-stone wall along a line.
void StoneWall(Image& img, Pt a, Pt b) {
    img.line({a.x + 1, a.y + 1}, {b.x + 1, b.y + 1}, 2.2, st::kInk, 0.4);
    img.line(a, b, 2.0, st::kInk);
    img.line(a, b, 1.1, kStone);
}

void PaintFigures(Image& img, const Field& f) {
    struct Figure {
        double y;
        int kind; // 0 tree, 1 rock, 2 farm, 3 reeds
        Pt at;
        double size, pick;
    };
    std::vector<Figure> figures;
    // Trees on a jittered grid, where the woods cover the ground; a few lone trees and
    // bushes along the meadows and the scrub.
    for (double gy = 3; gy < img.h() + 4; gy += 6.5)
        for (double gx = 3; gx < img.w() + 4; gx += 7) {
            const int i = static_cast<int>(gx), j = static_cast<int>(gy);
            const Pt p{gx + (Hash(i, j + 371) - 0.5) * 5, gy + (Hash(i + 7, j + 372) - 0.5) * 4};
            const double pick = Hash(i + 3, j + 373);
            const double wood = Cover(f, p.x, p.y, kFieldWoods, 341);
            if (wood > 0.55 + (pick - 0.5) * 0.3) figures.push_back({p.y, 0, p, 4.0 + pick * 2.2, pick});
            else if (wood <= 0 && pick < 0.004 && f.Inside(p.x, p.y, kFieldWater) < -8 && f.Inside(p.x, p.y, kFieldHills) < 0)
                figures.push_back({p.y, 0, p, 3.0 + pick * 200, 0.3});
        }
    // Rocks, walls and farms on the broken ground.
    for (int row = 0; row < kBattleMapRows; ++row)
        for (int column = 0; column < kBattleMapColumns; ++column) {
            const Centre c = CellCentre(row, column);
            const int t = f.Terrain(row, column);
            if (t == kFieldBroken) {
                for (int k = 0; k < 6; ++k) {
                    const Pt p{c.x + (Hash(k + column * 7, row + 381) - 0.5) * 34, c.y + (Hash(k + row * 5, column + 382) - 0.5) * 18};
                    if (Cover(f, p.x, p.y, kFieldBroken, 321) > 0.7)
                        figures.push_back({p.y, 1, p, 1.6 + Hash(k, row * 29 + column) * 2.0, 0});
                }
                for (int k = 0; k < 4; ++k) {
                    const Pt p{c.x + (Hash(k + column * 3, row + 390) - 0.5) * 36, c.y + (Hash(k + row * 7, column + 391) - 0.5) * 20};
                    if (Cover(f, p.x, p.y, kFieldBroken, 321) > 0.8) figures.push_back({p.y, 0, p, 2.2 + Hash(k, column) * 1.2, 0.2});
                }
                if (Hash(row, column + 383) < 0.45)
                    figures.push_back({c.y - 2, 2, {c.x + (Hash(row, column + 384) - 0.5) * 8, c.y - 2}, 0, Hash(row, column + 385)});
                const double a = Hash(row + 9, column + 386) * kPi;
                StoneWall(img, {c.x - std::cos(a) * 16, c.y + 6 - std::sin(a) * 8}, {c.x + std::cos(a) * 16, c.y + 6 + std::sin(a) * 8});
            }
            if (t == kFieldHills) {
                // Two or three knolls to a cell, as the close-up map draws its hill country, the
                // cell's own pattern of them mirrored or not so that no two cells look stamped.
                struct Spot {
                    double dx, dy, size;
                };
                static constexpr Spot kTwo[] = {{-9, 3, 13}, {9, 11, 14}};
                static constexpr Spot kThree[] = {{-12, 2, 11}, {11, 4, 11.5}, {-1, 12, 12.5}};
                const bool three = Hash(row, column + 387) < 0.55;
                const double mirror = Hash(row + 3, column + 388) < 0.5 ? -1 : 1;
                int k = 0;
                for (const Spot& spot : three ? std::span<const Spot>(kThree) : std::span<const Spot>(kTwo)) {
                    const double jx = (Hash(row * 5 + k, column + 389) - 0.5) * 5, jy = (Hash(row, column * 5 + k + 390) - 0.5) * 3;
                    const Pt at{c.x + spot.dx * mirror + jx, c.y + spot.dy + jy};
                    figures.push_back({at.y, 5, at, spot.size * (0.9 + 0.2 * Hash(row + k, column + 391)), 0});
                    ++k;
                }
            }
        }
    // Tufts of grass over the open meadow.
    for (double gy = 2; gy < img.h(); gy += 5)
        for (double gx = 2 + std::fmod(gy * 1.7, 5.0); gx < img.w(); gx += 6) {
            const double pick = Hash(static_cast<int>(gx) + 11, static_cast<int>(gy) + 397);
            if (pick > 0.3) continue;
            const Pt p{gx + (pick - 0.15) * 12, gy};
            if (f.Terrain(f.CellAt(p.x, p.y).row, f.CellAt(p.x, p.y).column) != kFieldOpen || f.Inside(p.x, p.y, kFieldOpen) < 3) continue;
            figures.push_back({p.y, 4, p, 0, pick});
        }
    // Reeds along the banks.
    for (double gy = 2; gy < img.h(); gy += 3)
        for (double gx = 2; gx < img.w(); gx += 3) {
            const double in = f.Inside(gx, gy, kFieldWater);
            if (in > -3.5 && in < 1.5 && Hash(static_cast<int>(gx), static_cast<int>(gy) + 391) < 0.35)
                figures.push_back({gy, 3, {gx, gy}, 0, 0});
        }
    std::sort(figures.begin(), figures.end(), [](const Figure& a, const Figure& b) { return a.y < b.y; });
    for (const Figure& g : figures) {
        switch (g.kind) {
        case 0: Tree(img, g.at, g.size, Mix(Rgb{44, 112, 44}, kTreeLight, g.pick * 0.6)); break;
        case 1: Rock(img, g.at, g.size); break;
        case 2: Farmstead(img, g.at, g.pick < 0.5); break;
        case 3:
            for (int k = -1; k <= 1; ++k)
                img.line({g.at.x + k * 1.2, g.at.y + 1}, {g.at.x + k * 1.8, g.at.y - 2.5 + std::abs(k)}, 0.7, Rgb{70, 96, 52}, 1.0, true);
            break;
        case 5: Knoll(img, g.at, g.size, g.size * 0.62); break;
        case 4:
            for (int k = -1; k <= 1; ++k)
                img.line({g.at.x + k * 1.2, g.at.y}, {g.at.x + k * 1.9, g.at.y - 2.2}, 0.6, Rgb{40, 84, 34}, 0.6);
            break;
        default: break;
        }
    }
}

// The engraver's hachures on the hills: short strokes down the slope, closer and darker where
// it is steep and on the side away from the light.
void PaintHachures(Image& img, const Field& f) {
    for (double y = 1; y < img.h(); y += 2.6)
        for (double x = 1 + std::fmod(y * 0.7, 3.0); x < img.w(); x += 3.2) {
            if (f.Inside(x, y, kFieldHills) < 5) continue;
            const double gx = (Height(f, x + 1.5, y) - Height(f, x - 1.5, y)) / 3.0;
            const double gy = (Height(f, x, y + 1.5) - Height(f, x, y - 1.5)) / 3.0;
            const double slope = std::hypot(gx, gy);
            if (slope < 0.012 || Hash(static_cast<int>(x * 3), static_cast<int>(y * 3) + 395) > Smooth(0.01, 0.04, slope)) continue;
            const double len = 2.2 + 1.2 * Hash(static_cast<int>(x), static_cast<int>(y) + 396);
            const double ux = -gx / slope, uy = -gy / slope; // downhill
            const double away = Smooth(-0.5, 0.8, -(ux * st::kLightX + uy * st::kLightY));
            img.line({x, y}, {x + ux * len, y + uy * len}, 0.7, st::kInk, 0.25 + 0.45 * away);
        }
}

// The faint engraved lines between the cells.
void PaintCellEdges(Image& img, const Field& f) {
    for (int y = 0; y < img.h(); ++y)
        for (int x = 0; x < img.w(); ++x) {
            const double px = x + 0.5, py = y + 0.5;
            const Centre home = f.CellAt(px, py);
            if (home.row < 0) continue;
            double edge = 100;
            f.ForNear(px, py, [&](const Centre& c, double) {
                if (c.row != home.row || c.column != home.column) edge = std::min(edge, Field::EdgeDistance(home, c, px, py));
            });
            if (edge < 0.9) img.paint(x, y, st::kInk, 0.3 * (1 - edge / 0.9));
        }
}

} // namespace

void DrawBattlefield(Canvas& c, const gfx::PaletteTable& palette, const std::vector<std::uint8_t>& table) {
    const std::string problem = CheckBattleMap(table);
    if (!problem.empty()) throw GenError(problem);
    const Field field(table);
    Image img(c.width(), c.height());
    PaintGround(img, field);
    PaintHachures(img, field);
    PaintFigures(img, field);
    PaintCellEdges(img, field);
    MapOptions options;
    options.dither = 20;
    MapToPalette(img, palette, c, options);
}

} // namespace kvtools
