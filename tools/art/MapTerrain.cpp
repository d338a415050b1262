// The close-up map's terrain sheet: the tiles of every kind of land and of the sea, the join
// pieces that carry a kind of land on into a like neighbour, the cliffs where hills and
// mountains meet the sea, the shores and river mouths seen from the water, and the open sea's
// decorations.
//
// How the pieces fit: every land tile is its kind of land in the middle, fading at its rim to
// the same open grassland (the ground) that every other tile's rim shows, so that two unlike
// tiles meet on a seamless strip of grass. Toward a like neighbour the map lays the join piece
// through the wedge on that side: there the land runs on to the side, and as both tiles do it
// the two run together. A join piece matches its base tile along the wedge's two edges (the
// land fades back to the base's cover toward them), so a wedge joins its neighbours in the
// tile without a seam. All washes and the small figures of the land (trees, hummocks, peaks,
// fields) repeat with the tiles, so the same kind of land runs on from tile to tile.
//
// Shores are drawn on the sea tile: each of its six corner regions shows the beach of the land
// sides it touches, measured as the distance to those sides, which both tiles at a side agree
// on; a shore stays within 14 pixels of its side so that the corner regions agree wherever
// they meet.

#include "art/MapGeometry.h"
#include "art/Registry.h"
#include "art/Style.h"

#include <array>
#include <cmath>
#include <functional>

namespace kvtools::art {

namespace {

using namespace map;
namespace st = style;

// Colours of the map's land beside the shared ones.
constexpr Rgb kGrassDry{168, 170, 104};
constexpr Rgb kGrassLush{118, 146, 74};
constexpr Rgb kTreeDark{44, 74, 42};
constexpr Rgb kTreeLight{112, 146, 76};
constexpr Rgb kRock{150, 136, 118};
constexpr Rgb kRockShade{88, 78, 74};
constexpr Rgb kSand{226, 204, 150};
constexpr Rgb kSandWet{186, 170, 128};
constexpr Rgb kMarsh{86, 104, 70};
constexpr Rgb kMarshWater{94, 118, 116};
constexpr Rgb kGrain{212, 184, 96};
constexpr Rgb kStubble{190, 164, 98};
constexpr Rgb kHedge{70, 96, 52};
constexpr Rgb kCottonLeaf{120, 140, 86};
constexpr Rgb kTundra{198, 198, 170};
constexpr Rgb kTundraMoss{160, 160, 136};
constexpr Rgb kFoam{240, 242, 236};
constexpr Rgb kWaveInk{40, 66, 92};
constexpr Rgb kWhite{246, 242, 230};

enum class Land { kGrass, kForest, kHills, kMountains, kSwamp, kDesert, kGrain, kCotton, kPasture, kHorses, kOrchard,
                  kSheep, kTundra };
enum class Form { kBase, kJoin, kCoast };

// ---- Cover: how much of the tile its kind of land fills -------------------------------------

double EdgeDistance(double x, double y) { return std::min({x, kTile - x, y, kTile - y}); }

// The base tile: the land fills the middle and gives way to the ground near the rim.
double BaseCover(double x, double y, int seed) {
    return Smooth(2.5, 11.0, EdgeDistance(x, y) + (TileFractal(x, y, 4, seed) - 0.5) * 9);
}

double Cover(Form form, double x, double y, int seed) {
    const double cx = std::clamp(x, 0.01, kTile - 0.01), cy = std::clamp(y, 0.01, kTile - 0.01);
    const double base = BaseCover(cx, cy, seed);
    if (form == Form::kBase) return base;
    double along = 0;
    const Side& side = kSides[WedgeOf(cx, cy, along)];
    // Full along the whole side, so that like tiles meet there with no gap even at the
    // corners; inside, narrowing to a band that leaves the wedge's edges to the base.
    const double atSide = 1 - Smooth(4, 12, Image::SegmentDistance(side.a, side.b, cx, cy));
    return std::max({base, atSide, 1 - Smooth(0.6, 0.97, std::abs(along))});
}

// ---- Washes -------------------------------------------------------------------------------------

Rgb GroundAt(double x, double y) {
    const double n = TileFractal(x, y, 4, 11), fine = TileNoise(x, y, 32, 12);
    Rgb c = Ramp({{0.0, kGrassLush}, {0.5, st::kGrass}, {1.0, kGrassDry}}, n);
    return Scale(c, 0.96 + fine * 0.08);
}

Rgb SeaAt(double x, double y) {
    const double n = TileFractal(x, y, 2, 21), fine = TileNoise(x, y, 16, 22);
    Rgb c = Mix(st::kSeaDeep, st::kSea, 0.35 + n * 0.6);
    // Engraved water lines: eight a tile, each swaying in a period that repeats with the tiles.
    for (int k = 0; k < 9; ++k) {
        const double line = 8.0 * k + 2 + 1.6 * std::sin(2 * kPi * x / 32 + k * kPi / 4);
        const double d = std::abs(y - line);
        if (d < 0.9 && TileNoise(x, y, 8, 23 + k % 8) > 0.42) c = Mix(c, kWaveInk, 0.32 * (1 - d / 0.9));
    }
    return Scale(c, 0.97 + fine * 0.06);
}

// A field of farmland: the cell of the repeating patchwork the point is in, and where in it.
struct FieldCell {
    int i, j;
    double fu, fv; // 0..1 within the cell
};
FieldCell FieldAt(double x, double y, int cells) {
    const double u = (x - y * 0.5) / kTile * cells, v = y / kTile * cells;
    const int i = static_cast<int>(std::floor(u)), j = static_cast<int>(std::floor(v));
    return {((i % cells) + cells) % cells, ((j % cells) + cells) % cells, u - std::floor(u), v - std::floor(v)};
}

Rgb LandWash(Land land, double x, double y) {
    const double n = TileFractal(x, y, 4, 31), fine = TileNoise(x, y, 32, 32);
    switch (land) {
    case Land::kGrass: return GroundAt(x, y);
    case Land::kForest: return Mix(kTreeDark, st::kForest, 0.3 + n * 0.5);
    case Land::kHills:
    case Land::kSheep: return Mix(st::kHills, Mix(st::kGrass, st::kHills, 0.5), n);
    case Land::kMountains: return Mix(Mix(st::kMountain, st::kHills, 0.4), kRock, n);
    case Land::kSwamp: {
        const double wet = TileFractal(x, y, 4, 33);
        return wet > 0.58 ? Mix(kMarshWater, st::kShallows, fine * 0.4) : Mix(kMarsh, st::kSwamp, n);
    }
    case Land::kDesert: {
        // Dunes: long bright ridges with their shade on the lower right.
        const double ridge = std::sin(2 * kPi * ((x - y * 0.5) / 32 + y / 21.33) + TileNoise(x, y, 4, 34) * 4);
        return Scale(Mix(st::kDesert, kSand, n * 0.7), 0.92 + 0.1 * ridge + fine * 0.04);
    }
    case Land::kGrain:
    case Land::kCotton:
    case Land::kPasture:
    case Land::kOrchard: {
        const FieldCell f = FieldAt(x, y, 3);
        const double pick = Hash(f.i * 13 + 1, f.j * 7 + static_cast<int>(land));
        Rgb c = GroundAt(x, y);
        if (land == Land::kGrain) c = pick < 0.45 ? kGrain : pick < 0.75 ? kStubble : Mix(kGrain, st::kGrass, 0.6);
        if (land == Land::kCotton) c = pick < 0.6 ? kCottonLeaf : Mix(kCottonLeaf, st::kFields, 0.5);
        if (land == Land::kPasture) c = pick < 0.5 ? kGrassLush : Mix(kGrassLush, st::kGrass, 0.6);
        if (land == Land::kOrchard) c = pick < 0.5 ? Mix(kGrassLush, st::kGrass, 0.4) : st::kGrass;
        // Furrows run along or across the field.
        const double across = pick > 0.5 ? f.fu : f.fv;
        if (land != Land::kPasture) c = Scale(c, 0.95 + 0.07 * std::sin(across * 2 * kPi * 5));
        // Hedges between the fields.
        if (std::min({f.fu, f.fv, 1 - f.fu, 1 - f.fv}) < 0.05) c = Mix(c, kHedge, 0.85);
        return Scale(c, 0.97 + fine * 0.06);
    }
    case Land::kHorses: return GroundAt(x, y);
    case Land::kTundra: {
        // Lichen and moss under a cold light, with small lying drifts of snow.
        const double snow = TileFractal(x, y, 8, 35), broad = TileNoise(x, y, 2, 36);
        const Rgb ground = Mix(kTundraMoss, kTundra, Smooth(0.3, 0.7, broad));
        return Mix(ground, {225, 230, 235}, Smooth(0.66, 0.7, snow));
    }
    }
    return GroundAt(x, y);
}

// ---- The small figures of the land ----------------------------------------------------------------

// One figure per cell of a repeating grid of n x n (sheared like the noise), jittered.
struct Spot {
    Pt at;
    double pick; // 0..1 for its size, look and whether it is drawn
};
std::vector<Spot> Spots(int n, double jitter, int seed) {
    std::vector<Spot> out;
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            const double u = (i + 0.5 + (Hash(i + seed * 101, j) - 0.5) * jitter) * kTile / n;
            const double v = (j + 0.5 + (Hash(j + seed * 211, i + 77) - 0.5) * jitter) * kTile / n;
            const double pick = Hash(i * 31 + seed, j * 17 + 5);
            for (const Pt p : TileCopies(u + v * 0.5, v, 24)) out.push_back({p, pick});
        }
    std::sort(out.begin(), out.end(), [](const Spot& a, const Spot& b) { return a.at.y != b.at.y ? a.at.y < b.at.y : a.at.x < b.at.x; });
    return out;
}

void Tree(Image& img, Pt p, double r, Rgb leaf) {
    img.ellipse(p.x + r * 0.5, p.y + r * 0.7, r * 0.9, r * 0.45, Scale(kTreeDark, 0.7), 0.45); // its shade
    img.disc(p.x, p.y, r + 0.9, st::kInk);
    img.disc(p.x, p.y, r, Lit(leaf, -0.2));
    img.disc(p.x - r * 0.3, p.y - r * 0.3, r * 0.55, Lit(leaf, 0.45));
}

void Hummock(Image& img, Pt p, double rx, double ry, Rgb base) {
    std::vector<Pt> top;
    for (int i = 0; i <= 12; ++i) {
        const double a = kPi * i / 12;
        top.push_back({p.x - rx * std::cos(a), p.y - ry * std::sin(a)});
    }
    img.polygon(top, [&](double x, double) { return Lit(base, std::clamp((p.x - x) / rx * 0.8, -0.8, 0.8)); });
    for (std::size_t i = 1; i < top.size(); ++i) img.line(top[i - 1], top[i], 1.0, st::kInk, 0.85, true);
    // Hatching on the side away from the light.
    for (int k = 1; k <= 3; ++k) {
        const double x = p.x + rx * (0.15 + 0.22 * k);
        const double h = ry * std::sqrt(std::max(0.0, 1 - ((x - p.x) / rx) * ((x - p.x) / rx)));
        img.line({x, p.y - h * 0.8}, {x - 1, p.y}, 0.7, st::kInkFaint, 0.7);
    }
}

void Peak(Image& img, Pt p, double half, double height, Rgb rock, bool snow) {
    const Pt top{p.x + half * 0.08, p.y - height};
    const Pt left{p.x - half, p.y}, right{p.x + half, p.y}, foot{p.x + half * 0.2, p.y};
    img.polygon({left, top, foot}, Lit(rock, 0.45));
    img.polygon({foot, top, right}, Lit(rock, -0.55));
    if (snow) {
        const double s = 0.34;
        img.polygon({top, {top.x - half * s, top.y + height * s}, {top.x - half * 0.1, top.y + height * s * 0.8},
                     {top.x + half * 0.15, top.y + height * s * 1.05}, {top.x + half * s * 0.9, top.y + height * s}},
                    kWhite);
    }
    img.line(left, top, 1.0, st::kInk, 1.0, true);
    img.line(top, right, 1.0, st::kInk, 1.0, true);
    img.line(top, {foot.x + 1, p.y - height * 0.3}, 0.7, st::kInk, 0.6);
}

void Beast(Image& img, Pt p, Rgb body, Rgb patch) {
    img.rect(p.x - 2.5, p.y - 2, p.x + 2.5, p.y + 0.5, st::kInk);
    img.rect(p.x - 1.8, p.y - 1.4, p.x + 1.8, p.y, body);
    img.paint(static_cast<int>(p.x), static_cast<int>(p.y - 1), patch);
    img.rect(p.x + 2, p.y - 3, p.x + 3.6, p.y - 1.2, st::kInk); // the head
    img.line({p.x - 1.5, p.y}, {p.x - 1.5, p.y + 1.6}, 0.8, st::kInk, 1.0, true);
    img.line({p.x + 1.5, p.y}, {p.x + 1.5, p.y + 1.6}, 0.8, st::kInk, 1.0, true);
}

// Whether a figure at p belongs to this picture: where the land covers its spot.
bool Drawn(Form form, const Spot& s, int seed, double need = 0.5) {
    return Cover(form, s.at.x, s.at.y, seed) > need + (s.pick - 0.5) * 0.3;
}

void LandFigures(Image& img, Land land, Form form, int seed) {
    switch (land) {
    case Land::kGrass:
    case Land::kHorses:
        for (const Spot& s : Spots(6, 0.9, 41))
            if (s.pick < 0.5)
                for (int k = -1; k <= 1; ++k)
                    img.line({s.at.x + k * 1.5, s.at.y}, {s.at.x + k * 2.2, s.at.y - 2.5}, 0.6, st::kInkFaint, 0.55);
        if (land == Land::kHorses) {
            // Paddocks of fenced grass with horses in them, in the middle of the tile.
            for (const double r : {16.0}) {
                std::vector<Pt> fence;
                for (int i = 0; i <= 24; ++i) {
                    const double a = 2 * kPi * i / 24;
                    fence.push_back({kCentre + r * 1.15 * std::cos(a), kCentre + r * 0.85 * std::sin(a)});
                }
                for (std::size_t i = 1; i < fence.size(); ++i) {
                    img.line(fence[i - 1], fence[i], 0.9, st::kWood, 1.0, true);
                    if (i % 2 == 0) img.line({fence[i].x, fence[i].y - 1.5}, fence[i], 0.9, st::kWoodDark, 1.0, true);
                }
            }
            const Pt horses[] = {{24, 30}, {36, 26}, {40, 38}, {28, 40}};
            const Rgb coats[] = {{118, 70, 40}, {60, 40, 30}, {150, 110, 70}, {236, 226, 210}};
            for (int i = 0; i < 4; ++i) Beast(img, horses[i], coats[i], Scale(coats[i], 0.7));
        }
        return;
    case Land::kForest:
        for (const Spot& s : Spots(7, 0.7, 42))
            if (Drawn(form, s, seed)) Tree(img, s.at, 3.4 + s.pick * 1.4, Mix(st::kForest, kTreeLight, s.pick * 0.6));
        return;
    case Land::kOrchard:
        for (const Spot& s : Spots(6, 0.15, 43))
            if (Drawn(form, s, seed)) {
                Tree(img, s.at, 2.8, Mix(st::kForest, kTreeLight, 0.5));
                img.paint(static_cast<int>(s.at.x + 1), static_cast<int>(s.at.y), {196, 60, 40});
                img.paint(static_cast<int>(s.at.x - 1), static_cast<int>(s.at.y - 2), {206, 150, 50});
            }
        return;
    case Land::kHills:
    case Land::kSheep:
        for (const Spot& s : Spots(4, 0.6, 44))
            if (Drawn(form, s, seed)) Hummock(img, s.at, 9 + s.pick * 3, 5.5 + s.pick * 2, st::kHills);
        if (land == Land::kSheep)
            for (const Spot& s : Spots(7, 0.9, 45))
                if (s.pick < 0.6 && Drawn(form, s, seed, 0.6)) {
                    img.ellipse(s.at.x, s.at.y, 2.2, 1.5, st::kInk);
                    img.ellipse(s.at.x, s.at.y, 1.5, 0.9, kWhite);
                }
        return;
    case Land::kMountains:
        for (const Spot& s : Spots(3, 0.5, 46))
            if (Drawn(form, s, seed, 0.55))
                Peak(img, {s.at.x, s.at.y + 8}, 11 + s.pick * 4, 15 + s.pick * 6, kRock, s.pick > 0.35);
        for (const Spot& s : Spots(5, 0.8, 47))
            if (s.pick < 0.45 && Drawn(form, s, seed, 0.7)) Peak(img, {s.at.x, s.at.y + 4}, 6, 7, kRockShade, false);
        return;
    case Land::kSwamp:
        for (const Spot& s : Spots(7, 0.9, 48))
            if (Drawn(form, s, seed))
                for (int k = -1; k <= 1; ++k)
                    img.line({s.at.x + k * 1.4, s.at.y}, {s.at.x + k * 2.0, s.at.y - 3.5 + std::abs(k)}, 0.7, kHedge,
                             1.0, true);
        return;
    case Land::kGrain: return; // its fields are all in the wash
    case Land::kCotton:
        for (const Spot& s : Spots(10, 0.2, 49))
            if (Drawn(form, s, seed)) img.disc(s.at.x, s.at.y, 1.0, kWhite);
        return;
    case Land::kPasture:
        for (const Spot& s : Spots(5, 0.8, 50))
            if (s.pick < 0.7 && Drawn(form, s, seed, 0.6))
                Beast(img, s.at, s.pick < 0.35 ? Rgb{120, 76, 48} : kWhite, s.pick < 0.35 ? kWhite : Rgb{40, 30, 26});
        return;
    case Land::kDesert:
        for (const Spot& s : Spots(6, 0.9, 51))
            if (s.pick < 0.5 && Drawn(form, s, seed)) img.disc(s.at.x, s.at.y, 0.8, st::kInkFaint, 0.8);
        return;
    case Land::kTundra:
        for (const Spot& s : Spots(6, 0.9, 52))
            if (s.pick < 0.55 && Drawn(form, s, seed))
                for (int k = -1; k <= 1; ++k)
                    img.line({s.at.x + k, s.at.y}, {s.at.x + k * 1.8, s.at.y - 2.5}, 0.6, st::kInkFaint, 0.8);
        return;
    }
}

// The desert's join pieces differ only inside their wedges, away from the edges they share
// with the base tile and the neighbour: rocks, scrub or a bleached track.
void DesertLook(Image& img, int look) {
    if (look == 0) return;
    for (int d = 0; d < 6; ++d) {
        const Pt m = SideMidpoint(d);
        const Pt p{kCentre + (m.x - kCentre) * 0.6, kCentre + (m.y - kCentre) * 0.6};
        if (look == 1) {
            img.ellipse(p.x, p.y, 2.6, 1.8, st::kInk);
            img.ellipse(p.x - 0.4, p.y - 0.4, 1.8, 1.1, kRock);
        } else if (look == 2) {
            for (int k = -2; k <= 2; ++k)
                img.line({p.x + k * 0.8, p.y + 1}, {p.x + k * 1.6, p.y - 2.5 + std::abs(k) * 0.6}, 0.7, kHedge, 1.0, true);
        } else {
            img.line({p.x - 3, p.y + 1}, {p.x + 3, p.y - 1}, 1.2, kSand, 0.9);
            img.disc(p.x + 1, p.y - 2, 1.0, kStubble);
        }
    }
}

// A cliff along each side where the land meets the sea (the map shows it only on sea sides),
// measured to the side of the pixel's wedge, which two wedges agree on where they meet.
void Cliffs(Image& img, const std::function<double(double, double)>& wash) {
    for (int y = 0; y < kTile; ++y)
        for (int x = 0; x < kTile; ++x) {
            double along = 0;
            const Side& s = kSides[WedgeOf(x + 0.5, y + 0.5, along)];
            const double e = Image::SegmentDistance(s.a, s.b, x + 0.5, y + 0.5) +
                             (TileNoise(x + 0.5, y + 0.5, 16, 61) - 0.5) * 2.5;
            if (e > 7) continue;
            Rgb c = e < 1.5 ? kSandWet : Mix(kRockShade, kRock, wash(x + 0.5, y + 0.5));
            if (e >= 1.5 && static_cast<int>(x + y * 0.5) % 3 == 0) c = Mix(c, st::kInk, 0.45); // hatching
            if (e > 5.8) c = st::kInk;                                                          // the brow
            img.paint(x, y, c, 1.0, e > 5.8);
        }
}

void DrawLandTile(Image& img, Land land, Form form, int look) {
    const int seed = 70 + static_cast<int>(land);
    for (int y = 0; y < kTile; ++y)
        for (int x = 0; x < kTile; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            const double c = Cover(form, px, py, seed) + (TileNoise(px, py, 16, seed + 5) - 0.5) * 0.35;
            img.paint(x, y, Mix(GroundAt(px, py), LandWash(land, px, py), Smooth(0.3, 0.7, c)));
        }
    LandFigures(img, land, form, seed);
    if (land == Land::kDesert && form == Form::kJoin) DesertLook(img, look);
    if (land == Land::kMountains && look == 1) {
        // The second look: one great snow-capped massif in the middle, the same in all its pieces.
        Peak(img, {30, 44}, 20, 30, kRock, true);
        Peak(img, {42, 47}, 11, 15, kRockShade, true);
    }
    if (form == Form::kCoast) Cliffs(img, [](double x, double y) { return TileNoise(x, y, 8, 62); });
}

// ---- The sea ---------------------------------------------------------------------------------

void DrawSea(Image& img) {
    for (int y = 0; y < kTile; ++y)
        for (int x = 0; x < kTile; ++x) img.paint(x, y, SeaAt(x + 0.5, y + 0.5));
}

void SeaDecoration(Image& img, int which) {
    switch (which) {
    case 0: // whitecaps
        for (const Pt p : {Pt{18, 16}, Pt{42, 22}, Pt{26, 40}, Pt{48, 46}, Pt{14, 52}}) {
            img.line({p.x - 3, p.y + 1}, {p.x, p.y - 1}, 1.0, kFoam, 1.0, true);
            img.line({p.x, p.y - 1}, {p.x + 2, p.y + 1}, 0.8, kFoam, 0.8, true);
        }
        break;
    case 1: { // a whale blowing
        img.ellipse(32, 38, 11, 4, st::kInk);
        img.ellipse(31, 37.5, 10, 3, {70, 78, 92});
        img.ellipse(28, 36.5, 5, 1.2, {120, 128, 140});
        img.polygon({{42, 37}, {48, 32}, {47, 36}, {50, 38}, {43, 39}}, st::kInk);
        for (int k = -1; k <= 1; ++k) img.line({24, 33}, {24 + k * 4.0, 24}, 0.9, kFoam, 0.9, true);
        break;
    }
    case 2: { // a sailing ship and her wake
        img.line({14, 44}, {30, 40}, 1.4, kFoam, 0.7);
        img.line({14, 46}, {30, 41}, 1.0, kFoam, 0.5);
        img.polygon({{28, 36}, {48, 36}, {45, 41}, {31, 41}}, st::kWoodDark);
        img.line({28, 36}, {48, 36}, 1.0, st::kInk, 1.0, true);
        img.line({38, 36}, {38, 14}, 1.0, st::kInk, 1.0, true);
        img.polygon({{31, 17}, {45, 17}, {44, 26}, {32, 26}}, st::kPaper);
        img.polygon({{30, 27}, {46, 27}, {45, 34}, {31, 34}}, st::kPaper);
        img.polygon({{38, 15}, {48, 33}, {39, 33}}, st::kPaperShade, 0.5);
        img.line({38, 14}, {50, 35}, 0.6, st::kInk, 0.8, true);
        img.rect(37.5, 11, 41, 13, {170, 40, 34});
        break;
    }
    default: // gulls over the waves
        for (const Pt p : {Pt{22, 22}, Pt{36, 18}, Pt{44, 30}}) {
            img.curve({p.x - 4, p.y}, {p.x - 2, p.y - 2.5}, {p.x - 1, p.y - 2}, p, 0.9, st::kInk, 1.0, true);
            img.curve(p, {p.x + 1, p.y - 2}, {p.x + 2, p.y - 2.5}, {p.x + 4, p.y}, 0.9, st::kInk, 1.0, true);
        }
        for (const Pt p : {Pt{20, 46}, Pt{40, 50}}) img.line({p.x - 3, p.y + 1}, {p.x + 2, p.y - 1}, 1.0, kFoam, 0.9, true);
        break;
    }
}

// A shore piece: in each corner region, the beach of the land sides that the pattern (1: the
// first side, 2: the second, 3: both) names, with surf where `surf`, and a river's mouth
// through it at the middle of each land side where `mouth` (2 for the wider mouth).
void DrawShore(Image& img, int pattern, bool surf, int mouth) {
    for (int y = 0; y < kTile; ++y)
        for (int x = 0; x < kTile; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            const int corner = CornerOf(x, y);
            double d = 1e9, channel = 1e9;
            for (int k = 0; k < 2; ++k) {
                if ((pattern & (1 << k)) == 0) continue;
                const int bit = kCornerSideBits[corner - 1][k];
                int side = 0;
                while ((1 << side) != bit) ++side;
                d = std::min(d, Image::SegmentDistance(kSides[side].a, kSides[side].b, px, py));
                const Pt m = SideMidpoint(side);
                channel = std::min(channel, std::hypot(px - m.x, py - m.y));
            }
            const double e = d + (TileFractal(px, py, 8, 81) - 0.5) * 3;
            Rgb c = SeaAt(px, py);
            if (e < 12.5) {
                // Shallows brightening toward the shore, then foam, wet and dry sand, and grass.
                c = Mix(c, st::kShallows, Smooth(12.5, 6.5, e) * 0.8);
                if (e < 5.5) c = kSandWet;
                if (e < 4.2) c = kSand;
                if (e < 1.8) c = GroundAt(px, py);
                if (e >= 5.5 && e < 6.6) c = Mix(c, kFoam, surf ? 0.9 : 0.35);
                if (surf && e >= 8.2 && e < 9.0) c = Mix(c, kFoam, 0.55);
                if (e >= 4.2 && e < 5.0) c = Mix(c, st::kInk, 0.55); // the inked coastline
            }
            if (mouth && channel < 7.5 + mouth * 1.5 && e < 9) {
                // The river runs out through the beach, widening into the sea.
                const double width = 2.2 + (mouth - 1) * 1.2 + (e < 6 ? 0 : (e - 6) * 0.7);
                double off = 1e9;
                for (int k = 0; k < 2; ++k) {
                    if ((pattern & (1 << k)) == 0) continue;
                    const int bit = kCornerSideBits[corner - 1][k];
                    int side = 0;
                    while ((1 << side) != bit) ++side;
                    const Pt m = SideMidpoint(side);
                    const Side& s = kSides[side];
                    const double len = std::hypot(s.b.x - s.a.x, s.b.y - s.a.y);
                    off = std::min(off, std::abs(((px - m.x) * (s.b.x - s.a.x) + (py - m.y) * (s.b.y - s.a.y)) / len));
                }
                if (off < width) c = Mix(st::kShallows, {96, 132, 150}, 0.5);
                else if (off < width + 0.9 && e < 5.5) c = st::kInk;
            }
            img.paint(x, y, c);
        }
}

// ---- Which picture is which ---------------------------------------------------------------------

struct LandPiece {
    int number;
    Land land;
    Form form;
    int look;
};
constexpr std::array<LandPiece, 28> kLandPieces = {{
    {10000, Land::kGrass, Form::kBase, 0},     {10001, Land::kForest, Form::kBase, 0},
    {10002, Land::kHills, Form::kBase, 0},     {10003, Land::kMountains, Form::kBase, 0},
    {10004, Land::kSwamp, Form::kBase, 0},     {10006, Land::kDesert, Form::kBase, 0},
    {10007, Land::kGrain, Form::kBase, 0},     {10008, Land::kCotton, Form::kBase, 0},
    {10009, Land::kPasture, Form::kBase, 0},   {10010, Land::kCotton, Form::kJoin, 0},
    {10011, Land::kMountains, Form::kBase, 1}, {10012, Land::kHorses, Form::kBase, 0},
    {10013, Land::kPasture, Form::kJoin, 0},   {10014, Land::kDesert, Form::kJoin, 3},
    {10015, Land::kOrchard, Form::kBase, 0},   {10016, Land::kForest, Form::kJoin, 0},
    {10017, Land::kHills, Form::kJoin, 0},     {10018, Land::kHills, Form::kCoast, 0},
    {10019, Land::kMountains, Form::kJoin, 0}, {10020, Land::kMountains, Form::kCoast, 0},
    {10021, Land::kSwamp, Form::kJoin, 0},     {10025, Land::kDesert, Form::kJoin, 0},
    {10026, Land::kGrain, Form::kJoin, 0},     {10027, Land::kDesert, Form::kJoin, 1},
    {10028, Land::kSheep, Form::kBase, 0},     {10029, Land::kSheep, Form::kJoin, 0},
    {10030, Land::kMountains, Form::kJoin, 1}, {10031, Land::kMountains, Form::kCoast, 1},
}};
constexpr std::array<LandPiece, 5> kMoreLandPieces = {{
    {10032, Land::kSheep, Form::kCoast, 0},
    {10036, Land::kDesert, Form::kJoin, 2},
    {10037, Land::kOrchard, Form::kJoin, 0},
    {10100, Land::kTundra, Form::kBase, 0},
    {10101, Land::kTundra, Form::kJoin, 0},
}};

bool DrawTerrain(const ArtRequest& r, Canvas& out) {
    if (r.width != kTile || r.height != kTile) return false;
    Image img(kTile, kTile);
    if (!map::PaintTerrain(r.number, img)) return false;
    MapToPalette(img, r.palette, out, {false, 20.0, {}});
    return true;
}

} // namespace

bool map::PaintTerrain(int n, Image& img) {
    for (const LandPiece& p : kLandPieces)
        if (p.number == n) return DrawLandTile(img, p.land, p.form, p.look), true;
    for (const LandPiece& p : kMoreLandPieces)
        if (p.number == n) return DrawLandTile(img, p.land, p.form, p.look), true;
    if (n == 10005) DrawSea(img);
    else if (n >= 10038 && n <= 10041) DrawSea(img), SeaDecoration(img, n - 10038);
    else if (n >= 10022 && n <= 10024) DrawShore(img, n - 10021, false, 0);
    else if (n >= 10033 && n <= 10035) DrawShore(img, n - 10032, true, 0);
    else if (n >= 10094 && n <= 10096) DrawShore(img, n - 10093, false, 1);
    else if (n == 10097) DrawShore(img, 3, false, 2);
    else return false;
    return true;
}

KV_ART_FAMILY(MapTerrain, 10000, 10041, DrawTerrain);
KV_ART_FAMILY(MapRiverMouths, 10094, 10097, DrawTerrain);
KV_ART_FAMILY(MapTundra, 10100, 10101, DrawTerrain);

} // namespace kvtools::art
