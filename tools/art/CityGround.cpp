// The city screen's background (6000): the town's ground seen in the buildings' oblique view.
// The river and its quay along the top; cobbled streets running across the screen in front
// of the rows of lots, lanes running back between them; the empty lot of every building the
// city may still build, fenced and staked out with the lines of its first walls; the town's
// houses, gardens and trees wherever no building will ever stand; the fields and hedges of
// the country round the town at its edges; and the buildings that never change (trade school,
// cannery, warehouse) at their anchors. The placards stand on wooden boards at the sides.
//
// Only flat things (ground, streets, fields, the lots' chalk lines) may lie where a building
// can later be drawn: the buildings are laid over this picture, so anything standing up
// there would show through as if behind them.

#include "art/CityScene.h"
#include "art/Panels.h"
#include "art/Registry.h"
#include "art/ScreenParts.h"
#include "art/Style.h"
#include "art/TextGround.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace kvtools::art {

namespace {

using namespace style;

constexpr int kW = 640, kH = 480;
// The city's ground between the placard boards, below the river.
constexpr double kLeft = 50, kRight = 590, kTop = 36;

constexpr Rgb kEarth{156, 126, 88}, kTurf{92, 130, 60}, kCobble{150, 140, 122}, kKerb{104, 94, 80};
constexpr Rgb kHedge{50, 88, 40}, kWheat{210, 182, 92}, kPlough{128, 94, 62}, kPasture{116, 148, 70};
constexpr Rgb kMeadow{124, 150, 78}, kMeadowDark{96, 124, 62}, kMeadowWarm{156, 150, 96};
constexpr Rgb kQuay{184, 170, 140};
constexpr Rgb kWindow{46, 48, 66};
constexpr Rgb kChalk{236, 232, 214}, kRoofTile{150, 76, 56}, kSlateRoof{90, 94, 108};

// Where things may stand. The buildings are laid over this picture, so a thing standing
// where a building can be drawn must lie behind that building's lot (and is then rightly
// hidden by it); in front of the lot or on it, it would show as behind a wall that stands
// behind it.
class Clearance {
public:
    Clearance() : back_(static_cast<std::size_t>(kW) * kH, 1e9) {
        for (int b = 0; b < 16; ++b) {
            const city::Size size = city::kPictureSizes[b];
            const city::Anchor at = city::kAnchors[b];
            double lotBack = 1e9;
            for (const Pt& p : city::LotOf(b, size.w, size.h)) lotBack = std::min(lotBack, p.y + at.y);
            const Image reach = city::ReachOf(b);
            for (int y = 0; y < size.h; ++y)
                for (int x = 0; x < size.w; ++x)
                    if (reach.alpha(x, y) > 0) Lower(at.x + x, at.y + y, lotBack);
        }
        // The decorations the housing and the railyard may show.
        for (int y = 60; y < 110; ++y)
            for (int x = 166; x < 226; ++x) Lower(x, y, 0);
        for (int y = 109; y < 159; ++y)
            for (int x = 323; x < 383; ++x) Lower(x, y, 0);
    }
    // True when a thing whose foot is at `foot` may cover the box.
    bool Clear(double x0, double y0, double x1, double y1, double foot) const {
        for (int y = static_cast<int>(std::floor(y0)) - 1; y <= static_cast<int>(std::ceil(y1)) + 1; ++y)
            for (int x = static_cast<int>(std::floor(x0)) - 1; x <= static_cast<int>(std::ceil(x1)) + 1; ++x) {
                if (x < kLeft || x >= kRight || y < kTop || y >= kH) return false;
                if (foot >= back_[static_cast<std::size_t>(y) * kW + static_cast<std::size_t>(x)] - 2) return false;
            }
        return true;
    }

private:
    void Lower(int x, int y, double back) {
        if (x < 0 || y < 0 || x >= kW || y >= kH) return;
        double& b = back_[static_cast<std::size_t>(y) * kW + static_cast<std::size_t>(x)];
        b = std::min(b, back);
    }
    std::vector<double> back_; // per pixel: the back edge of the nearest lot whose building may cover it
};

// A point `back` steps of depth behind (x, y): the direction the town's lanes run.
Pt Back(double x, double y, double back) { return {x + back * city::kDepthX, y + back * city::kDepthY}; }

// The ground of the town: trodden earth and grass.
void Ground(Image& img) {
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const double n = Fractal2(x / 46.0, y / 30.0, 611), m = Fractal2(x / 5.0, y / 3.0, 612);
            const double warm = Fractal2(x / 90.0, y / 60.0, 613);
            const Rgb meadow = Mix(Mix(kMeadow, kMeadowDark, Smooth(0.3, 0.75, n)), kMeadowWarm, Smooth(0.5, 0.8, warm) * 0.5);
            img.paint(x, y, Mix(Lit(meadow, 0.1), Lit(meadow, -0.25), m * 0.7 + Hash(x, y) * 0.2));
        }
}

// A street across the screen from x0 to x1, its carriageway from y0 to y1: cobbles between
// kerbs, a strip of flagstones along each side.
void Street(Image& img, double x0, double x1, double y0, double y1, int seed) {
    img.rect(x0, y0 - 2, x1, y1 + 2, Mix(kCobble, kPaperShade, 0.4));
    for (int y = static_cast<int>(y0); y < y1; ++y)
        for (int x = static_cast<int>(x0); x < x1; ++x) {
            const int row = (y - static_cast<int>(y0)) / 2, col = (x + row * 2) / 3;
            const double tone = Hash(col, row + seed) * 0.25 + Fractal2(x / 30.0, y / 8.0, seed) * 0.2;
            const bool gap = (x + row * 2) % 3 == 0;
            img.paint(x, y, gap ? Lit(kCobble, -0.35) : Mix(kCobble, Lit(kCobble, 0.35), tone));
        }
    img.line({x0, y0 - 0.5}, {x1, y0 - 0.5}, 1, kKerb, 1, true);
    img.line({x0, y1 + 0.5}, {x1, y1 + 0.5}, 1, Lit(kCobble, 0.5), 1, true);
    img.line({x0, y1 + 2.5}, {x1, y1 + 2.5}, 1, kKerb, 0.7, true);
}

// A lane running back from (x, y) at the front to `depth` steps behind it, `w` wide across.
void Lane(Image& img, double x, double y, double depth, double w, int seed) {
    const Pt b = Back(x, y, depth);
    const std::vector<Pt> strip = {{x, y}, {x + w, y}, {b.x + w, b.y}, {b.x, b.y}};
    img.polygon(strip, [&](double px, double py) {
        return Mix(Mix(kCobble, kEarth, 0.35), Lit(kCobble, -0.2), Fractal2(px / 3, py / 3, seed) * 0.6);
    });
    img.line({x, y}, b, 1, kKerb, 0.8, true);
    img.line({x + w, y}, {b.x + w, b.y}, 1, kKerb, 0.6, true);
}

// The empty lot of a building still to be built: bare trodden earth inside a post-and-rail
// fence, survey stakes at its corners and the chalk lines of the walls it will stand on.
void EmptyLot(Image& img, int building) {
    const city::Size size = city::kPictureSizes[building];
    const city::Anchor at = city::kAnchors[building];
    std::vector<Pt> lot = city::LotOf(building, size.w, size.h);
    for (Pt& p : lot) p = {p.x + at.x, p.y + at.y};
    // Grow the lot a little for its yard.
    const Pt a{lot[0].x - 4, lot[0].y + 3}, b{lot[1].x + 4, lot[1].y + 3}, c{lot[2].x + 4, lot[2].y - 3}, d{lot[3].x - 4, lot[3].y - 3};
    img.polygon({a, b, c, d}, [&](double x, double y) {
        const double n = Fractal2(x / 7, y / 4, 620 + building), tuft = Noise2(x / 1.6, y / 1.2, 622 + building);
        const Rgb earth = Mix(Lit(kEarth, 0.2), Lit(kPlough, -0.1), n);
        return tuft > 0.62 ? Mix(earth, kTurf, 0.7) : earth;
    });
    // Cart ruts from the street to the lot.
    img.line({a.x + 10, a.y + 2}, {a.x + 16, d.y + 3}, 1, Lit(kPlough, -0.4), 0.5, true);
    img.line({a.x + 14, a.y + 2}, {a.x + 20, d.y + 3}, 1, Lit(kPlough, -0.4), 0.5, true);
    // The chalk lines: the lot's edge in dashes, the ground plans of its first walls drawn in
    // full, with a peg at every corner.
    const double dash = 3;
    auto chalk = [&](Pt p, Pt q) {
        const double len = std::hypot(q.x - p.x, q.y - p.y);
        for (double t = 0; t < len; t += dash * 2) {
            const double u0 = t / len, u1 = std::min(1.0, (t + dash) / len);
            img.line({p.x + (q.x - p.x) * u0, p.y + (q.y - p.y) * u0}, {p.x + (q.x - p.x) * u1, p.y + (q.y - p.y) * u1}, 1, kChalk, 0.9, true);
        }
    };
    for (int i = 0; i < 4; ++i) chalk(lot[static_cast<std::size_t>(i)], lot[static_cast<std::size_t>((i + 1) % 4)]);
    for (std::vector<Pt> wall : city::FirstWallsOf(building)) {
        for (Pt& p : wall) p = {p.x + at.x, p.y + at.y};
        for (std::size_t i = 0; i < wall.size(); ++i) img.line(wall[i], wall[(i + 1) % wall.size()], 1, kChalk, 0.75, true);
        for (const Pt& p : wall) img.rect(p.x - 0.5, p.y - 2, p.x + 0.5, p.y, kWoodDark);
    }
    // Bricks and timber stacked ready on the lot.
    const double px = lot[0].x + (lot[1].x - lot[0].x) * (0.3 + Hash(building, 9) * 0.4), py = lot[0].y - 3;
    img.rect(px, py - 3, px + 7, py, Lit({160, 82, 58}, 0.1));
    for (double by = py - 2; by < py; by += 2) img.line({px, by}, {px + 7, by}, 1, Lit({160, 82, 58}, -0.4), 0.8, true);
    img.rect(px + 9, py - 2, px + 19, py, Lit(kWood, 0.3));
    img.line({px + 9, py - 1}, {px + 19, py - 1}, 1, Lit(kWood, -0.3), 0.8, true);
    // The fence: posts along the back and the sides, two rails between them.
    const Rgb post = Lit(kWood, 0.1), rail = Lit(kWood, 0.4);
    auto fence = [&](Pt p, Pt q) {
        const double len = std::hypot(q.x - p.x, q.y - p.y);
        const int n = std::max(1, static_cast<int>(len / 9));
        for (int i = 0; i <= n; ++i) {
            const Pt f{p.x + (q.x - p.x) * i / n, p.y + (q.y - p.y) * i / n};
            img.line({f.x, f.y}, {f.x, f.y - 5}, 1, post, 1, true);
        }
        img.line({p.x, p.y - 4}, {q.x, q.y - 4}, 1, rail, 1, true);
        img.line({p.x, p.y - 2}, {q.x, q.y - 2}, 1, Lit(rail, -0.3), 1, true);
    };
    fence(d, c);
    fence(a, d);
    fence(b, c);
    // Stakes at the corners of the walls, their heads painted white.
    for (const Pt& p : lot) {
        img.line({p.x, p.y}, {p.x, p.y - 4}, 1, kWoodDark, 1, true);
        img.paint(static_cast<int>(p.x), static_cast<int>(p.y - 4), kChalk, 1, true);
    }
}

// A stretch of flat ground the town has used: streets, lanes, lots and squares. Houses and
// trees keep off it.
class Used {
public:
    Used() : used_(static_cast<std::size_t>(kW) * kH, 0) {}
    void Mark(const std::vector<Pt>& pts) {
        double x0 = kW, y0 = kH, x1 = 0, y1 = 0;
        for (const Pt& p : pts) x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
        for (int y = std::max(0, static_cast<int>(y0)); y <= std::min(kH - 1, static_cast<int>(y1)); ++y)
            for (int x = std::max(0, static_cast<int>(x0)); x <= std::min(kW - 1, static_cast<int>(x1)); ++x)
                if (Image::InPolygon(pts, x + 0.5, y + 0.5)) used_[Index(x, y)] = 1;
    }
    void MarkBox(double x0, double y0, double x1, double y1) { Mark({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}); }
    bool Free(double x0, double y0, double x1, double y1) const {
        for (int y = static_cast<int>(std::floor(y0)); y <= static_cast<int>(std::ceil(y1)); ++y)
            for (int x = static_cast<int>(std::floor(x0)); x <= static_cast<int>(std::ceil(x1)); ++x)
                if (x >= 0 && y >= 0 && x < kW && y < kH && used_[Index(x, y)]) return false;
        return true;
    }

private:
    static std::size_t Index(int x, int y) { return static_cast<std::size_t>(y) * kW + static_cast<std::size_t>(x); }
    std::vector<std::uint8_t> used_;
};

struct StreetRun {
    double x0, x1, y0, y1;
};
// The streets across the town, front to back of the rows of lots they serve.
constexpr StreetRun kStreets[] = {{kLeft, kRight, 141, 149}, {kLeft, kRight, 202, 209}, {160, kRight, 259, 266},
                                  {kLeft, kRight, 334, 342}, {kLeft, kRight, 392, 400}, {172, 430, 450, 458}};
struct LaneRun {
    double x, y, depth;
};
// The lanes running back between the lots, each from its front end on a street.
constexpr LaneRun kLanes[] = {{195, 141, 233}, {548, 141, 80},  {320, 202, 118}, {280, 259, 111}, {178, 334, 151},
                              {500, 334, 151}, {280, 392, 111}, {52, 392, 111},  {200, 450, 111}, {380, 450, 111}};

// A tree: a trunk and a crown of a few round masses, lit from the upper left, over its
// shadow on the ground.
void Tree(Image& img, double x, double foot, double r, int seed) {
    const Rgb leaf = Mix(kForest, kGrass, 0.2 + Hash(seed, 31) * 0.45);
    img.ellipse(x + r * 0.8, foot, r * 1.2, r * 0.38, kInk, 0.28);
    img.line({x, foot}, {x, foot - r * 1.1}, std::max(1.0, r * 0.32), kWoodDark);
    const double cy = foot - r * 1.7;
    const Pt lobes[] = {{0, 0}, {-0.5, 0.25}, {0.5, 0.3}, {0.05, -0.45}};
    for (const Pt& l : lobes) {
        const double lx = x + l.x * r, ly = cy + l.y * r, lr = r * (l.x == 0 && l.y == 0 ? 0.85 : 0.62);
        img.shape(lx - lr - 1, ly - lr - 1, lx + lr + 1, ly + lr + 1,
                  [&](double px, double py) { return std::hypot(px - lx, py - ly) <= lr * (0.92 + 0.16 * Noise2(px / 1.6, py / 1.6, seed)); },
                  [&](double px, double py) {
                      const double f = Facing((px - x) / r, (py - cy) / r) * 0.6 + Facing((px - lx) / lr, (py - ly) / lr) * 0.3;
                      return Lit(leaf, f + (Noise2(px / 1.3, py / 1.3, seed + 1) - 0.5) * 0.45);
                  });
    }
}

// A field of the country: a strip of land whose sides run back like the lanes, with its crop.
void Field(Image& img, double x, double y, double w, double depth, int crop, int seed) {
    const Pt b = Back(x, y, depth);
    const std::vector<Pt> strip = {{x, y}, {x + w, y}, {b.x + w, b.y}, {b.x, b.y}};
    img.polygon(strip, [&](double px, double py) {
        const double n = Fractal2(px / 20, py / 12, seed);
        switch (crop) {
        case 0: { // wheat, in rows running back
            const double u = std::fmod(px - (py - y) / city::kDepthY * city::kDepthX + 1000, 4.0);
            return Mix(Lit(kWheat, 0.2 - 0.3 * n), Lit(kWheat, -0.35), u < 1.2 ? 0.6 : 0.0);
        }
        case 1: { // ploughed, furrows across
            const double v = std::fmod(py + 1000, 3.0);
            return v < 1.3 ? Lit(kPlough, -0.35) : Lit(kPlough, 0.1 + 0.2 * n);
        }
        case 2: return Mix(kPasture, Lit(kPasture, -0.3), n * 0.7 + Noise2(px / 2, py / 2, seed) * 0.2); // pasture
        default: { // a market garden, its beds across
            const double v = std::fmod(py + 1000, 4.0);
            return v < 2 ? Mix(kTurf, kForest, 0.4 + n * 0.3) : Lit(kPlough, 0.1);
        }
        }
    });
    // The hedges round it: dark bushes along the front and the sides.
    Rng rng(static_cast<std::uint32_t>(seed));
    auto hedge = [&](Pt p, Pt q) {
        const double len = std::hypot(q.x - p.x, q.y - p.y);
        for (double t = 0; t < len; t += 2.2) {
            const double u = t / len, r = 1.6 + rng.unit() * 1.0;
            const Pt h{p.x + (q.x - p.x) * u, p.y + (q.y - p.y) * u};
            img.disc(h.x, h.y - r * 0.6, r, Lit(kHedge, 0.2 - rng.unit() * 0.5));
        }
    };
    hedge({x, y}, {x + w, y});
    hedge({x, y}, b);
    hedge({x + w, y}, {b.x + w, b.y});
}

// A garden or allotment: vegetable rows, a mown lawn, or beds of flowers, behind a low hedge.
void Garden(Image& img, double x, double y, double w, double depth, int seed) {
    const Pt b = Back(x, y, depth);
    const std::vector<Pt> plot = {{x, y}, {x + w, y}, {b.x + w, b.y}, {b.x, b.y}};
    const int kind = static_cast<int>(Hash(seed, 5) * 4);
    const Rgb bloom = Hash(seed, 6) < 0.5 ? Rgb{214, 96, 84} : Rgb{236, 206, 96};
    img.polygon(plot, [&](double px, double py) {
        const double n = Fractal2(px / 9, py / 6, seed), fine = Noise2(px / 1.3, py / 1.3, seed + 1);
        const double across = std::fmod(py + 1000, 3.0), along = std::fmod(px - (py - y) / city::kDepthY * city::kDepthX + 1000, 5.0);
        switch (kind) {
        case 0: return across < 1.5 ? Lit(kTurf, 0.05 + n * 0.35) : Lit(kPlough, 0.15); // vegetable rows
        case 1: return Lit(kMeadow, (along < 2.5 ? 0.3 : 0.12) + n * 0.2);                 // a striped lawn
        case 2: return along < 3 ? (fine > 0.68 ? bloom : Lit(kTurf, 0.25)) : Lit(kEarth, 0.3); // flower beds
        default: return across < 1.5 ? Lit(kWheat, -0.1 + n * 0.2) : Lit(kPasture, -0.1 + fine * 0.2); // a strip of oats
        }
    });
    img.line({x, y}, {x + w, y}, 1, kHedge, 0.9, true);
    img.line({x, y}, b, 1, kHedge, 0.8, true);
    img.line({x + w, y}, {b.x + w, b.y}, 1, Lit(kHedge, 0.2), 0.6, true);
    img.line(b, {b.x + w, b.y}, 1, Lit(kHedge, 0.2), 0.6, true);
}

// Paints with `paint` on a layer of its own over the box, rings it in ink and lays it over the
// picture: how the town's houses match the buildings' inked edges.
template <class F>
void Inked(Image& img, double x0, double y0, double x1, double y1, F&& paint) {
    const int ox = static_cast<int>(std::floor(x0)) - 2, oy = static_cast<int>(std::floor(y0)) - 2;
    Image layer(static_cast<int>(std::ceil(x1)) - ox + 3, static_cast<int>(std::ceil(y1)) - oy + 3);
    paint(layer, static_cast<double>(ox), static_cast<double>(oy));
    layer.outline(kInk);
    for (int y = 0; y < layer.h(); ++y)
        for (int x = 0; x < layer.w(); ++x)
            if (layer.alpha(x, y) > 0) img.paint(ox + x, oy + y, layer.at(x, y), layer.alpha(x, y), layer.crisp(x, y));
}

// A house of the town in the buildings' oblique view: its front-left ground corner at (x, yb),
// w wide, its walls h high, dz deep, under a pitched roof whose ridge runs across; a door,
// windows and a chimney.
void House(Image& img, double x, double yb, double w, double h, double dz, Rgb wall, Rgb roof, int seed) {
    const double dx = dz * city::kDepthX, dy = dz * city::kDepthY, rise = 4 + dz * 0.25;
    const double ridgeY = yb + dy / 2 - h - rise;
    Inked(img, x - 2, ridgeY - 6, x + w + dx + 2, yb + 1, [&](Image& l, double ox, double oy) {
        const auto P = [&](double px, double py) { return Pt{px - ox, py - oy}; };
        const double x1 = x + w, yt = yb - h;
        // The gable end and the side wall in shade.
        l.polygon({P(x1, yb), P(x1 + dx, yb + dy), P(x1 + dx, yt + dy), P(x1 + dx / 2, ridgeY), P(x1, yt)}, Lit(wall, -0.45));
        // The front wall, its door and windows.
        l.rect(x - ox, yt - oy, x1 - ox, yb - oy, Lit(wall, 0.12));
        l.texture(x - ox, yt - oy, x1 - ox, yb - oy, 2, 0.05, seed);
        const int bays = std::max(1, static_cast<int>(w / 6));
        const int door = static_cast<int>(Hash(seed, 3) * bays);
        for (int i = 0; i < bays; ++i) {
            const double bx = x + (i + 0.5) * w / bays - 1;
            if (i == door) l.rect(bx - ox, yb - 5 - oy, bx + 2.5 - ox, yb - oy, Lit(kWoodDark, 0.1));
            else l.rect(bx - ox, yb - 6 - oy, bx + 2 - ox, yb - 3 - oy, kWindow);
            if (h > 10) l.rect(bx - ox, yt + 2 - oy, bx + 2 - ox, yt + 5 - oy, Hash(seed, i) < 0.2 ? Rgb{236, 196, 110} : kWindow);
        }
        // The roof's front slope, its courses, and the ridge.
        l.polygon({P(x - 1, yt + 0.5), P(x1 + 1, yt + 0.5), P(x1 + dx / 2 + 0.5, ridgeY), P(x + dx / 2 - 0.5, ridgeY)},
                  [&](double, double py) {
                      const double v = (py + oy - ridgeY) / std::max(1.0, yt - ridgeY);
                      return Lit(roof, 0.35 - v * 0.35 - (std::fmod(py + oy + 100, 2.0) < 1 ? 0.12 : 0.0));
                  });
        l.line(P(x + dx / 2 - 0.5, ridgeY), P(x1 + dx / 2 + 0.5, ridgeY), 1, Lit(roof, 0.7), 1, true);
        // The chimney on the ridge.
        const double cx = x + w * (Hash(seed, 4) < 0.5 ? 0.25 : 0.7) + dx / 2;
        l.rect(cx - ox, ridgeY - 4 - oy, cx + 2 - ox, ridgeY + 1 - oy, Lit({160, 82, 58}, 0.1));
    });
}

// A thing standing on the ground, drawn back to front by where its foot is.
struct Standing {
    double foot;
    std::function<void(Image&)> draw;
};

// The town's station clock: a brick tower whose face the screen sets its hands on.
void ClockTower(Image& img) {
    const double cx = 531, cy = 106;
    img.rect(522, 92, 540, 132, Lit({160, 82, 58}, 0.1));
    img.rect(537, 92, 540, 132, Lit({160, 82, 58}, -0.4));
    img.polygon({{520, 92}, {542, 92}, {531, 76}}, Lit(kSlateRoof, 0.3));
    img.polygon({{531, 76}, {542, 92}, {537, 92}}, Lit(kSlateRoof, -0.3));
    img.line({531, 76}, {531, 70}, 1, kInk, 1, true);
    img.disc(cx, cy, 10, kInk);
    img.disc(cx, cy, 9, {244, 236, 214});
    for (int i = 0; i < 12; ++i)
        img.paint(static_cast<int>(cx + 7.5 * std::sin(i * kPi / 6)), static_cast<int>(cy - 7.5 * std::cos(i * kPi / 6)), kInk, 1, true);
    img.rect(528, 122, 534, 132, kWindow);
}

} // namespace

// The city's background.
bool DrawCityBackground(const ArtRequest& r, Canvas& out) {
    Image img(r.width, r.height);
    const Clearance clear;
    // Flat ground already laid out (no second garden there), and ground where nothing may
    // stand (streets, lanes, lots, fields, and what already stands).
    Used flat, solid;
    const auto markBoth = [&](const std::vector<Pt>& pts) { flat.Mark(pts), solid.Mark(pts); };
    Ground(img);
    // The river along the top, the quay below it.
    img.shape(0, 0, r.width, 40, [](double x, double y) { return y < 29 + 3 * std::sin(x / 70.0); },
              [](double x, double y) { return Mix(kSea, kShallows, Fractal2(x / 30, y / 6, 601) * 0.6); });
    img.rect(0, 28, r.width, 36, kQuay);
    img.texture(0, 28, r.width, 36, 2, 0.06, 602);
    img.line({0, 36.5}, {static_cast<double>(r.width), 36.5}, 1, kKerb, 1, true);
    markBoth({{0, 0}, {kW, 0}, {kW, 38}, {0, 38}});
    // The country at the town's edges.
    struct FieldAt {
        double x, y, w, depth;
        int crop;
    };
    static constexpr FieldAt kFields[] = {{kLeft, 480, 60, 40, 0}, {110, 480, 70, 40, 2}, {kLeft, 462, 40, 80, 1}, {440, 480, 80, 40, 0},
                                          {520, 480, 70, 40, 1},   {470, 460, 80, 60, 2}, {556, 440, 40, 120, 3}, {100, 440, 60, 50, 3}};
    for (const FieldAt& f : kFields) {
        Field(img, f.x, f.y, f.w, f.depth, f.crop, 640 + static_cast<int>(f.x + f.y));
        const Pt b = Back(f.x, f.y, f.depth);
        markBoth({{f.x, f.y}, {f.x + f.w, f.y}, {b.x + f.w, b.y}, {b.x, b.y}});
    }
    for (const StreetRun& s : kStreets) {
        Street(img, s.x0, s.x1, s.y0, s.y1, 630 + static_cast<int>(s.y0));
        markBoth({{s.x0, s.y0 - 3}, {s.x1, s.y0 - 3}, {s.x1, s.y1 + 3}, {s.x0, s.y1 + 3}});
    }
    for (const LaneRun& l : kLanes) {
        Lane(img, l.x, l.y, l.depth, 8, 650 + static_cast<int>(l.x));
        const Pt b = Back(l.x, l.y, l.depth);
        markBoth({{l.x - 2, l.y}, {l.x + 10, l.y}, {b.x + 10, b.y}, {b.x - 2, b.y}});
    }
    for (int b : {0, 1, 2, 3, 4, 5, 6, 11}) {
        EmptyLot(img, b);
        const city::Size size = city::kPictureSizes[b];
        std::vector<Pt> lot = city::LotOf(b, size.w, size.h);
        for (Pt& p : lot) p = {p.x + city::kAnchors[b].x, p.y + city::kAnchors[b].y};
        markBoth({{lot[0].x - 6, lot[0].y + 4}, {lot[1].x + 6, lot[1].y + 4}, {lot[2].x + 6, lot[2].y - 5}, {lot[3].x - 6, lot[3].y - 5}});
    }
    std::vector<Standing> standing;
    solid.MarkBox(518, 66, 544, 134); // the clock tower
    // The square before the capital's hall: flagstones, a statue on its plinth, lamps.
    const std::vector<Pt> square = {{160, 252}, {262, 252}, {315, 212}, {213, 212}};
    img.polygon(square, [&](double x, double y) {
        const double u = x - (252 - y) / -city::kDepthY * city::kDepthX, v = y;
        const bool joint = std::fmod(u + 1000, 6.0) < 0.8 || std::fmod(v + 1000, 4.0) < 0.7;
        return joint ? Lit(kQuay, -0.25) : Lit(kQuay, 0.1 + Hash(static_cast<int>(u / 6), static_cast<int>(v / 4)) * 0.15);
    });
    for (std::size_t i = 0; i < square.size(); ++i) img.line(square[i], square[(i + 1) % square.size()], 1, kKerb, 1, true);
    markBoth(square);
    standing.push_back({236, [](Image& im) {
                            Inked(im, 228, 208, 246, 238, [](Image& l, double ox, double oy) {
                                const auto R = [&](double x0, double y0, double x1, double y1, Rgb c) { l.rect(x0 - ox, y0 - oy, x1 - ox, y1 - oy, c); };
                                R(230, 230, 244, 236, Lit(kQuay, 0.2));
                                R(241, 230, 244, 236, Lit(kQuay, -0.3));
                                R(233, 222, 241, 230, Lit(kQuay, 0.35));
                                R(238, 222, 241, 230, Lit(kQuay, -0.2));
                                // The statue: a figure in bronze on its pedestal.
                                R(235, 214, 239, 222, Lit({96, 110, 96}, 0.2));
                                l.disc(237 - ox, 212 - oy, 2, Lit({96, 110, 96}, 0.3));
                                l.line({239 - ox, 216 - oy}, {243 - ox, 211 - oy}, 1, Lit({96, 110, 96}, 0.1));
                            });
                        }});
    for (const Pt lamp : {Pt{170, 250}, Pt{255, 250}, Pt{222, 214}, Pt{306, 214}})
        standing.push_back({lamp.y, [lamp](Image& im) {
                                im.line({lamp.x, lamp.y}, {lamp.x, lamp.y - 9}, 1, kInk, 1, true);
                                im.rect(lamp.x - 1, lamp.y - 11, lamp.x + 1, lamp.y - 9, {236, 206, 120});
                            }});
    // Houses along both sides of the streets where no building will cover them, and a
    // garden behind each house on the far side.
    int seed = 700;
    for (const StreetRun& s : kStreets)
        for (int side = 0; side < 2; ++side)
            for (double x = s.x0 + 2; x < s.x1 - 20;) {
                const int k = static_cast<int>(x) + side * 1000 + static_cast<int>(s.y0) * 7;
                const double w = 13 + Hash(k, 71) * 9, hh = 8 + Hash(k, 72) * 5, dz = 10 + Hash(k, 75) * 4;
                const double yb = side == 0 ? s.y0 - 4 : s.y1 + 4 - dz * city::kDepthY;
                const double top = yb - hh - 7 + dz * city::kDepthY, right = x + w + dz * city::kDepthX;
                if (clear.Clear(x - 1, top, right + 1, yb + 1, yb) && solid.Free(x, top + 6, right, yb)) {
                    const bool slate = Hash(k, 73) < 0.4;
                    const Rgb wall = Hash(k, 74) < 0.45 ? Rgb{170, 96, 66} : Hash(k, 76) < 0.5 ? Rgb{210, 196, 162} : Rgb{186, 170, 140};
                    const int houseSeed = ++seed;
                    standing.push_back({yb, [=](Image& im) { House(im, x, yb, w, hh, dz, wall, slate ? kSlateRoof : kRoofTile, houseSeed); }});
                    const double back = yb + dz * city::kDepthY;
                    markBoth({{x - 1, yb + 1}, {x + w + 1, yb + 1}, {right + 1, back}, {x + dz * city::kDepthX - 1, back}});
                    solid.MarkBox(x - 1, top, right + 1, yb + 1);
                    const double gd = 14 + Hash(k, 77) * 10;
                    const Pt gb = Back(x, back - 1, gd);
                    if (side == 0 && flat.Free(x, gb.y, gb.x + w, back - 2)) {
                        Garden(img, x, back - 1, w, gd, k);
                        flat.Mark({{x, back - 1}, {x + w, back - 1}, {gb.x + w, gb.y}, {gb.x, gb.y}});
                    }
                    x += w + (Hash(k, 78) < 0.3 ? 6 : 1);
                } else {
                    x += 3;
                }
            }
    // More houses in short rows wherever there is room for them.
    Rng rows(6001);
    for (int i = 0; i < 500; ++i) {
        double x = kLeft + 4 + rows.below(static_cast<int>(kRight - kLeft - 40));
        const double yb = kTop + 30 + rows.below(static_cast<int>(kH - kTop - 40)), dz = 10 + rows.unit() * 4, hh = 8 + rows.unit() * 4;
        const Rgb roof = rows.unit() < 0.4 ? kSlateRoof : kRoofTile;
        for (int n = 0; n < 4; ++n) {
            const int k = 3000 + i * 4 + n;
            const double w = 12 + Hash(k, 71) * 8;
            const double top = yb - hh - 7 + dz * city::kDepthY, right = x + w + dz * city::kDepthX;
            if (!clear.Clear(x - 1, top, right + 1, yb + 1, yb) || !solid.Free(x - 1, top + 6, right + 1, yb + 2)) break;
            const Rgb wall = Hash(k, 74) < 0.45 ? Rgb{170, 96, 66} : Hash(k, 76) < 0.5 ? Rgb{210, 196, 162} : Rgb{186, 170, 140};
            standing.push_back({yb, [=](Image& im) { House(im, x, yb, w, hh, dz, wall, roof, k); }});
            const double back = yb + dz * city::kDepthY;
            markBoth({{x - 1, yb + 2}, {x + w + 1, yb + 2}, {right + 1, back}, {x + dz * city::kDepthX - 1, back}});
            solid.MarkBox(x - 1, top, right + 1, yb + 2);
            x += w + 1;
        }
    }
    // The rest of the town's ground in gardens and allotments.
    Rng rng(6000);
    for (int i = 0; i < 900; ++i) {
        const double w = 16 + rng.below(26), depth = 14 + rng.below(24);
        const double x = kLeft + rng.below(static_cast<int>(kRight - kLeft - w)), y = kTop + 20 + rng.below(static_cast<int>(kH - kTop - 20));
        const Pt b = Back(x, y, depth);
        if (b.x + w >= kRight || !flat.Free(x, b.y, b.x + w, y)) continue;
        Garden(img, x, y, w, depth, 800 + i);
        flat.Mark({{x, y}, {x + w, y}, {b.x + w, b.y}, {b.x, b.y}});
    }
    // Trees: an avenue along the near side of each street, and groups in the gardens.
    const auto plant = [&](double x, double y, double rad, int s) {
        if (!clear.Clear(x - rad - 1, y - rad * 2.8, x + rad * 2, y + 1, y) || !solid.Free(x - rad * 0.6, y - 3, x + rad * 0.6, y)) return;
        standing.push_back({y, [=](Image& im) { Tree(im, x, y, rad, s); }});
        solid.MarkBox(x - rad, y - rad * 1.2, x + rad, y + 1);
    };
    for (const StreetRun& s : kStreets)
        for (double x = s.x0 + 8; x < s.x1 - 4; x += 17) plant(x, s.y1 + 6, 4, static_cast<int>(x + s.y0));
    for (int g = 0; g < 140; ++g) {
        const double gx = kLeft + rng.below(static_cast<int>(kRight - kLeft)), gy = kTop + 16 + rng.below(static_cast<int>(kH - kTop - 16));
        const int n = 2 + rng.below(5);
        for (int t = 0; t < n; ++t) plant(gx + rng.unit() * 24 - 12, gy + rng.unit() * 12 - 6, 3.5 + rng.unit() * 3, 6100 + g * 8 + t);
    }
    // The buildings that never change, the clock.
    for (const int b : {12, 13, 9}) {
        const city::Size size = city::kPictureSizes[b];
        const city::Anchor at = city::kAnchors[b];
        double front = 0;
        for (const Pt& p : city::LotOf(b, size.w, size.h)) front = std::max(front, p.y + at.y);
        standing.push_back({front, [=](Image& im) {
                                Image building(size.w, size.h);
                                city::DrawBuilding(building, b, 1);
                                for (int y = 0; y < building.h(); ++y)
                                    for (int x = 0; x < building.w(); ++x)
                                        if (building.alpha(x, y) > 0)
                                            im.paint(at.x + x, at.y + y, building.at(x, y), building.alpha(x, y), building.crisp(x, y));
                            }});
    }
    standing.push_back({132, ClockTower});
    std::stable_sort(standing.begin(), standing.end(), [](const Standing& a, const Standing& b) { return a.foot < b.foot; });
    for (const Standing& s : standing) s.draw(img);
    // The placards' boards at the sides.
    for (const double x0 : {0.0, kRight}) {
        panel::Wood(img, x0, kTop, x0 + kLeft, kH, 660 + static_cast<int>(x0), kWoodDark);
        panel::Bevel(img, x0, kTop, x0 + kLeft, kH, 2, true);
        panel::InkBox(img, x0, kTop, x0 + kLeft, kH);
    }
    screens::PaintFaces(img, r.number);
    ground::SetOffTexts(img, r, [](const ground::TextSpot&) { return ground::Ink::Dark; });
    MapToPalette(img, r.palette, out, {false, 18.0, {}});
    return true;
}

KV_ART_FAMILY(CityBackground, 6000, 6000, DrawCityBackground);

} // namespace kvtools::art
