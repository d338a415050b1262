// The new-technology screen's pictures (2199-2227): each invention at work in its century,
// painted in a gilt frame as the title picture is (skies in gradients with their clouds,
// land and sea fading into the haze, light from the sun's side), and a caption card pinned
// over the frame's lower right where the screen writes the invention's name and account.
//
// Picture numbers: the announcement of technology t is 2199 + kAnnouncement[t].

#include "art/CityScene.h"
#include "art/Figures.h"
#include "art/Painting.h"
#include "art/Props.h"
#include "art/Panels.h"
#include "art/Registry.h"
#include "art/ScreenParts.h"
#include "art/Style.h"
#include "art/TextGround.h"

#include <cmath>
#include <functional>
#include <vector>

namespace kvtools::art {

namespace {

using namespace style;
using namespace paint;

constexpr int kTechnologies = 29;
// Which announcement picture (2199 + offset) shows technology t.
constexpr int kAnnouncement[kTechnologies] = {0,  1,  3,  2,  7,  5,  6,  9,  10, 4,  8,  16, 12, 19, 22,
                                              11, 17, 13, 14, 21, 15, 18, 26, 20, 23, 28, 24, 25, 27};

// The painting inside the frame, and the caption card over its lower right: the screen writes
// the name and account at (305, 335), 296 x 122.
constexpr double kX0 = 52, kY0 = 38, kX1 = 588, kY1 = 464;
constexpr double kCardX0 = 297, kCardY0 = 327, kCardX1 = 609, kCardY1 = 465;

const Rgb kIronC{70, 72, 80}, kSteelC{150, 156, 166}, kBrick{160, 82, 58}, kCottonC{244, 240, 230};
const Rgb kWheatC{218, 186, 96}, kHay{206, 176, 98}, kOak{62, 88, 44};

// Paints on a layer of its own and rings what it painted in ink: the inventions themselves.
template <class F>
void Inked(Image& img, F&& paint) {
    Image layer(img.w(), img.h());
    paint(layer);
    layer.outline(kInk);
    img.over(layer);
}

// ---- The scenes, one for each technology ----

Scene Begin(Image& img, const Light& light, double horizon, int seed) { return Scene(img, {kX0, kY0, kX1, kY1}, light, horizon, seed); }

Rgb Near(const Scene& s, Rgb c, double x, double foot) { return s.Hazed(c, x, s.Far(foot)); }

// A rail fence running from (x0, y0) to (x1, y1), h high.
void Fence(Scene& s, double x0, double y0, double x1, double y1, double h) {
    const Rgb c = Near(s, Lit(kWood, 0.2), x0, std::max(y0, y1));
    const int n = std::max(2, static_cast<int>(std::hypot(x1 - x0, y1 - y0) / (h * 1.3)));
    for (int i = 0; i <= n; ++i) {
        const double x = x0 + (x1 - x0) * i / n, y = y0 + (y1 - y0) * i / n;
        s.img.line({x, y}, {x, y - h}, std::max(1.0, h * 0.1), Lit(c, -0.2));
    }
    s.img.line({x0, y0 - h * 0.8}, {x1, y1 - h * 0.8}, std::max(1.0, h * 0.07), c);
    s.img.line({x0, y0 - h * 0.45}, {x1, y1 - h * 0.45}, std::max(1.0, h * 0.07), c);
}

// A field over the polygon: its crop's colour, rows running away toward vanishX on the
// horizon, faint with distance.
void Field(Scene& s, const std::vector<Pt>& field, double vanishX, Rgb crop, Rgb between, double spacing, int seed) {
    s.img.polygon(field, [&](double x, double y) {
        const double u = (x - vanishX) / std::max(1.0, y - s.horizon) * 60;
        const double row = std::fmod(std::abs(u) + 1000, spacing) / spacing;
        const double strength = 1 - s.Depth(y) * 0.8;
        Rgb c = Mix(crop, between, (row < 0.5 ? 0.0 : 0.55) * strength);
        c = Lit(c, (Noise2(x / 14, y / 5, seed) - 0.5) * 0.3);
        return s.Hazed(c, x, s.Far(y));
    });
}

// A hedgerow along a line: dark round bushes, a tree here and there.
void Hedge(Scene& s, double x0, double y0, double x1, double y1, double size, int seed) {
    const double len = std::hypot(x1 - x0, y1 - y0);
    for (double t = 0; t < len; t += size * 0.7) {
        const double x = x0 + (x1 - x0) * t / len, y = y0 + (y1 - y0) * t / len;
        const double r = size * (0.6 + Hash(static_cast<int>(t), seed) * 0.5);
        s.img.disc(x, y - r * 0.6, r, Near(s, Lit({54, 84, 46}, 0.25 - Hash(static_cast<int>(t), seed + 1) * 0.5), x, y));
    }
}

// A brick stack from `foot` to `top` at x, w wide at the top, its smoke drifting right.
void Stack(Scene& s, double x, double foot, double top, double w, bool smoking) {
    const Rgb c = Near(s, kBrick, x, foot);
    s.img.polygon({{x - w * 0.7, foot}, {x - w / 2, top}, {x + w / 2, top}, {x + w * 0.7, foot}}, [&](double px, double) {
        return Lit(c, 0.3 - (px - x + w / 2) / w * 0.6);
    });
    s.img.rect(x - w * 0.62, top, x + w * 0.62, top + w * 0.4, Lit(c, -0.4));
    if (smoking) Smoke(s.img, x, top - w * 0.5, 1.2, -0.6, w * 14, w * 0.6, {96, 92, 96}, 0.5, static_cast<int>(x));
}

// Rails in perspective from (x0, y0) near to (x1, y1) far, `gauge` wide at the near end.
void Rails(Scene& s, double x0, double y0, double x1, double y1, double gauge) {
    const double farGauge = gauge * 0.3;
    for (int i = 0; i <= 24; ++i) {
        const double t = i / 24.0, x = x0 + (x1 - x0) * t, y = y0 + (y1 - y0) * t, g = gauge + (farGauge - gauge) * t;
        s.img.line({x - g * 0.7, y}, {x + g * 0.7, y}, std::max(1.0, g * 0.12), Near(s, kWoodDark, x, y));
    }
    for (const double side : {-0.5, 0.5})
        s.img.line({x0 + side * gauge, y0}, {x1 + side * farGauge, y1}, std::max(1.0, gauge * 0.06), Near(s, {130, 134, 140}, x0, y0));
}

// A heap of sheaves stood up to dry.
void Stook(Scene& s, double x, double foot, double h) {
    const Rgb c = Near(s, kHay, x, foot);
    s.img.polygon({{x - h * 0.45, foot}, {x - h * 0.12, foot - h}, {x + h * 0.12, foot - h}, {x + h * 0.45, foot}}, [&](double px, double) {
        return Lit(c, 0.35 - (px - x + h * 0.45) / h * 0.6);
    });
    for (double dx = -0.3; dx <= 0.3; dx += 0.15) s.img.line({x + dx * h, foot}, {x + dx * h * 0.3, foot - h}, 1, Lit(c, -0.3), 0.5);
}

// A haystack: a round stack with its thatched top.
void Haystack(Scene& s, double x, double foot, double h, bool snow) {
    const Rgb c = Near(s, kHay, x, foot);
    s.img.shape(x - h * 0.5, foot - h, x + h * 0.5, foot, [&](double px, double py) {
        const double u = (px - x) / (h * 0.5), v = (foot - py) / h;
        return std::abs(u) <= 1 && v <= 1 - std::pow(std::abs(u), 3) * 0.45 - std::max(0.0, v - 0.55) * 0 && v <= std::sqrt(std::max(0.0, 1 - u * u)) * 1.0;
    }, [&](double px, double py) {
        const Rgb base = Lit(c, 0.35 - (px - x) / h * 0.8 - (py - foot + h) / h * 0.2 + (Noise2(px / 1.5, py / 4, 3) - 0.5) * 0.3);
        return snow && py < foot - h * 0.62 ? Lit({240, 242, 246}, 0.2 - (px - x) / h * 0.5) : base;
    });
}

// A long mill room in one-point perspective: the near end fills the painting, the walls run
// back to the vanishing point (vx, vy). A point of the room is (X across, Y down, Z back) in
// units of the room's half width; the floor lies at Y = floor, the ceiling at Y = -ceiling.
struct Room {
    double vx, vy, scale, floor, ceiling;
    Pt At(double X, double Y, double Z) const { return {vx + X * scale / Z, vy + Y * scale / Z}; }
    double Size(double units, double Z) const { return units * scale / Z; }
};

// The room: boards on the floor, tall windows along both walls at every bay, the roof's
// beams and skylights, darker toward the far end.
void Hall(Scene& s, const Room& room, Rgb wall, Rgb floor) {
    Image& img = s.img;
    constexpr double kBay = 1.2;
    for (int y = static_cast<int>(kY0); y < static_cast<int>(kY1); ++y)
        for (int x = static_cast<int>(kX0); x < static_cast<int>(kX1); ++x) {
            const double dx = (x + 0.5 - room.vx) / room.scale, dy = (y + 0.5 - room.vy) / room.scale;
            const double zWall = std::abs(dx) > 1e-6 ? 1 / std::abs(dx) : 1e9;
            const double zFlat = dy > 1e-6 ? room.floor / dy : dy < -1e-6 ? room.ceiling / -dy : 1e9;
            const double z = std::min(zWall, zFlat), dim = std::min(1.0, 1.6 / z);
            Rgb c;
            if (zWall < zFlat) { // a wall: windows in every bay between sill and lintel
                const double Y = dy * z, bay = std::fmod(z, kBay) / kBay;
                const bool window = bay > 0.38 && bay < 0.66 && Y > -room.ceiling * 0.8 && Y < room.floor * 0.05;
                const bool bar = window && (std::fmod(Y * 10 + 10, 1.0) < 0.08 || std::abs(bay - 0.52) < 0.015);
                c = window && !bar ? Mix(Mix({190, 204, 212}, {250, 246, 232}, Noise2(x / 12.0, y / 12.0, 5)), wall, 0.5 - dim * 0.4)
                                   : Lit(wall, -0.6 + dim * 0.45 + (bay < 0.05 ? -0.15 : 0) + (Noise2(x / 3.0, y / 3.0, 9) - 0.5) * 0.1);
            } else if (dy > 0) { // the floor: boards running back
                const double X = dx * z;
                const bool seam = std::fmod(std::abs(X) * 8 + 0.5, 1.0) < 0.08;
                c = Lit(floor, -0.5 + dim * 0.55 + (seam ? -0.2 : 0) + (Noise2(X * 8, z * 2, 7) - 0.5) * 0.15);
            } else { // the ceiling: a beam at every bay, skylights between
                const double bay = std::fmod(z, kBay) / kBay;
                const bool beam = bay < 0.2, light = std::abs(dx * z) < 0.22 && bay > 0.35 && bay < 0.8;
                c = beam ? Lit(kWoodDark, -0.3 + dim * 0.3) : light ? Mix({210, 220, 226}, {250, 248, 236}, dim) : Lit(Mix(wall, kWood, 0.4), -0.55 + dim * 0.35);
            }
            img.paint(x, y, c);
        }
    // Cast-iron columns down both aisles.
    for (double z = 1.3; z < 14; z += kBay)
        for (const double X : {-0.55, 0.55}) {
            const Pt top = room.At(X, -room.ceiling, z), foot = room.At(X, room.floor, z);
            img.line(top, foot, std::max(1.0, room.Size(0.035, z)), Lit(kIronC, 0.2 - z * 0.03));
        }
}

// A wooden derrick standing on `foot` at x, h tall, its engine house beside it.
void Derrick(Scene& s, double x, double foot, double h, Rgb timber, bool steel) {
    const Rgb c = Near(s, timber, x, foot);
    const double half = h * 0.2, w = std::max(1.0, h * (steel ? 0.012 : 0.02));
    s.img.line({x - half, foot}, {x - h * 0.03, foot - h}, w, Lit(c, 0.2));
    s.img.line({x + half, foot}, {x + h * 0.03, foot - h}, w, Lit(c, -0.2));
    for (int i = 1; i < 8; ++i) {
        const double t = i / 8.0, y = foot - h * t, hw = half + (h * 0.03 - half) * t;
        s.img.line({x - hw, y}, {x + hw, y}, std::max(1.0, w * 0.7), c);
        const double t2 = (i + 1) / 8.0, y2 = foot - h * t2, hw2 = half + (h * 0.03 - half) * t2;
        s.img.line({x - hw, y}, {x + hw2, y2}, std::max(1.0, w * 0.5), Lit(c, -0.1));
        if (steel) s.img.line({x + hw, y}, {x - hw2, y2}, std::max(1.0, w * 0.5), Lit(c, -0.1));
    }
    s.img.rect(x - h * 0.05, foot - h - h * 0.03, x + h * 0.05, foot - h, Lit(c, -0.3));
}

// Rain in slanting streaks over the whole painting.
void Rain(Scene& s, int seed) {
    Rng rng(static_cast<std::uint32_t>(seed));
    for (int i = 0; i < 700; ++i) {
        const double x = kX0 + rng.unit() * (kX1 - kX0), y = kY0 + rng.unit() * (kY1 - kY0), l = 6 + rng.unit() * 8;
        s.img.line({x, y}, {x - l * 0.3, y + l}, 1, {210, 216, 222}, 0.35);
    }
}

// A muzzle's flash and the powder smoke rolling from it.
void Shot(Image& img, double x, double y, double size, bool smokeless, int seed) {
    img.disc(x, y, size * 0.5, {255, 240, 170}, 0.9);
    img.disc(x, y, size, {255, 180, 80}, 0.35);
    if (!smokeless) Smoke(img, x + size, y, 1, -0.25, size * 6, size * 0.9, {226, 224, 220}, 0.55, seed);
}

// ---- The scenes ----

// Land clearing: settlers felling the forest's edge, the stumps of the cleared field, a
// brush fire smoking, the log cabin and its first furrows.
void LandClearing(Image& img, int seed) {
    Scene s = Begin(img, kMorning, 226, seed);
    Sky(s, 5);
    Hills(s, 206, 44, 90, {92, 110, 124}, 0.7, seed + 1);
    Woods(s, kX0, kX1, 228, 22, {54, 82, 52}, 0.55, seed + 2);
    Ground(s, {136, 134, 84}, {122, 100, 64}, seed + 3);
    Foreground(s, {122, 100, 64}, seed + 9);
    // The forest's edge at the right, tall firs.
    for (int i = 0; i < 14; ++i) Fir(s, 372 + i * 16 + Hash(i, 1) * 10, 246 + Hash(i, 2) * 34, 110 + Hash(i, 3) * 70, seed + i);
    // The log cabin, its chimney smoking.
    Building(s, 100, 270, 64, 24, 26, {128, 88, 54}, {96, 78, 60}, 0.0, seed + 4);
    for (double y = 250; y < 270; y += 3.5) img.line({100, y}, {164, y}, 1, Lit({128, 88, 54}, -0.4), 0.6);
    img.rect(112, 256, 122, 270, {50, 36, 28});
    Stack(s, 150, 248, 234, 6, false);
    Smoke(img, 150, 230, 0.6, -1, 60, 3, {210, 210, 214}, 0.45, seed);
    // Stumps across the cleared ground.
    Rng rng(static_cast<std::uint32_t>(seed));
    for (int i = 0; i < 26; ++i) {
        const double y = 262 + rng.unit() * 190, x = 60 + rng.unit() * 330, sc = 0.25 + (y - 250) / 220;
        if (x > 290 && y > 320) continue;
        img.ellipse(x + 4 * sc, y, 8 * sc, 2 * sc, kInk, 0.25);
        img.rect(x - 5 * sc, y - 8 * sc, x + 5 * sc, y, Near(s, Lit(kWood, -0.1), x, y));
        img.ellipse(x, y - 8 * sc, 5 * sc, 2 * sc, Near(s, {214, 176, 122}, x, y));
    }
    // The brush fire and its smoke drifting over the forest.
    img.disc(300, 300, 16, {240, 130, 50}, 0.4);
    img.disc(300, 302, 7, {255, 210, 110});
    Smoke(img, 300, 290, 0.55, -1, 160, 8, {180, 178, 180}, 0.5, seed + 5);
    // The ox team hauling a stump out on its chain, the drover beside them.
    Beast(s, 150, 396, 58, true, {150, 110, 70}, false, seed + 6);
    Beast(s, 196, 392, 58, true, {120, 86, 56}, false, seed + 7);
    img.line({92, 392}, {132, 384}, 1.4, kIronC);
    Inked(img, [&](Image& l) {
        l.polygon({{60, 398}, {94, 392}, {98, 402}, {64, 408}}, Lit(kWood, 0.2));
        for (const double a : {-0.9, -0.4, 0.3}) l.line({80, 404}, {80 + std::cos(a) * 24, 404 + std::sin(a) * 10}, 2, kWood);
    });
    Person(s, 236, 404, 72, kFarmer, Pose::Walk, false, kWood);
    // The axemen at the forest's edge.
    Person(s, 360, 300, 56, kLabourer, Pose::Swing, true, kSteelC);
    Person(s, 392, 306, 56, kLabourer, Pose::Stand, false);
}

// Iron working: the smithy's open front glowing, the smith's hammer raised over the bar on the
// anvil, the sparks, a horse waiting to be shod.
void IronWorking(Image& img, int seed) {
    Scene s = Begin(img, kEvening, 254, seed);
    Sky(s, 4);
    Hills(s, 240, 30, 80, {86, 76, 96}, 0.6, seed + 1);
    Woods(s, kX0, kX1, 256, 16, {60, 66, 50}, 0.6, seed + 2);
    Ground(s, {124, 104, 84}, {96, 74, 56}, seed + 3);
    Foreground(s, {96, 74, 56}, seed + 9);
    // The smithy: stone walls, a deep open front, the forge glowing inside.
    Building(s, 80, 372, 220, 110, 70, {150, 140, 126}, {96, 70, 56}, 0.0, seed + 4);
    img.texture(80, 262, 370, 372, 3, 0.12, seed + 5);
    img.rect(104, 282, 276, 372, {36, 26, 22});
    for (int y = 282; y < 372; ++y)
        for (int x = 104; x < 276; ++x) img.paint(x, y, {255, 150, 60}, 0.8 * std::exp(-std::hypot((x - 150) / 1.2, y - 336) / 50));
    img.rect(124, 328, 176, 352, {78, 58, 48}); // the hearth
    img.disc(150, 330, 11, {255, 200, 90});
    img.disc(150, 330, 5, {255, 244, 200});
    img.polygon({{126, 282}, {174, 282}, {160, 318}, {140, 318}}, {44, 36, 34}); // the hood
    // The anvil, the glowing bar, the smith.
    Inked(img, [&](Image& l) {
        l.polygon({{192, 350}, {240, 350}, {254, 345}, {246, 357}, {232, 359}, {228, 372}, {202, 372}, {200, 359}}, [&](double x, double) {
            return Lit(kIronC, 0.5 - (x - 192) / 70);
        });
        l.rect(204, 346, 236, 350, {255, 170, 70});
    });
    Person(s, 254, 372, 88, kSmith, Pose::Swing, true, kIronC);
    for (int i = 0; i < 50; ++i) {
        const double a = Hash(i, 7) * kPi, d = 6 + Hash(i, 8) * 34;
        img.disc(220 + std::cos(a) * d, 344 - std::sin(a) * d * 0.8, 0.9, {255, 230, 140});
    }
    // The horse waiting at the door, its groom, horseshoes on their nails.
    Horse(s, 470, 318, 104, {110, 70, 44}, true);
    Person(s, 400, 320, 70, kLabourer, Pose::Stand);
    for (int i = 0; i < 4; ++i) panel::Ring(img, 92 + i * 9, 300, 3, 1.2, kIronC);
}

// Crop rotation: a patchwork of fields on the rolling land, grain, clover, roots and fallow
// in turn, the ploughman turning the fallow with his team.
void CropRotation(Image& img, int seed) {
    Scene s = Begin(img, kNoon, 176, seed);
    Sky(s, 6);
    Hills(s, 168, 20, 100, {104, 124, 132}, 0.75, seed + 1);
    Ground(s, {132, 150, 96}, {116, 134, 80}, seed + 2);
    const Rgb crops[] = {kWheatC, {110, 150, 78}, {76, 116, 60}, {150, 116, 80}};
    const Rgb betweens[] = {{196, 160, 84}, {96, 132, 66}, {112, 92, 64}, {126, 96, 66}};
    // Bands of fields across the slope, nearer ones deeper, hedges between.
    const double bands[] = {178, 188, 202, 224, 256, 304, 372, 470};
    for (int b = 0; b + 1 < 8; ++b) {
        double x = kX0 - 40 + Hash(b, 1) * 60;
        int f = b;
        while (x < kX1) {
            const double w = (90 + Hash(b, f) * 80) * (1 + b * 0.35);
            const int crop = (f + b * 3) % 4;
            Field(s, {{x, bands[b]}, {x + w, bands[b]}, {x + w + (b + 1) * 6, bands[b + 1]}, {x - (b + 1) * 6, bands[b + 1]}}, 320, crops[crop], betweens[crop],
                  4 + b * 1.5, seed + b * 10 + f);
            Hedge(s, x + w, bands[b], x + w + (b + 1) * 6, bands[b + 1], 1 + b * 0.5, seed + f);
            x += w;
            ++f;
        }
        Hedge(s, kX0, bands[b + 1], kX1, bands[b + 1], 1.5 + b * 0.8, seed + b);
    }
    Foreground(s, {116, 134, 80}, seed + 9);
    for (int i = 0; i < 7; ++i) Tree(s, 70 + i * 80 + Hash(i, 5) * 30, 190 + Hash(i, 6) * 40, 20 + Hash(i, 7) * 18, kOak, seed + 10 + i);
    // The farmstead.
    Building(s, 420, 214, 46, 20, 20, {214, 200, 170}, {164, 74, 54}, 0.0, seed + 20);
    Building(s, 470, 216, 36, 16, 18, {150, 110, 76}, {110, 84, 62}, 0.0, seed + 21);
    // The ploughman and his team turning the fallow in the near field.
    Horse(s, 206, 352, 92, {120, 80, 50});
    Horse(s, 164, 356, 92, {86, 60, 42});
    Inked(img, [&](Image& l) {
        l.line({100, 346}, {160, 336}, 2, kWood);
        l.polygon({{84, 350}, {104, 344}, {110, 356}, {90, 362}}, kIronC);
        l.line({84, 346}, {70, 330}, 2, kWood);
    });
    Person(s, 70, 368, 70, kFarmer, Pose::Push);
}

// The cotton gin: the gin house in the cotton fields, a horse walking round at the sweep that
// drives the gin, bales waiting for the wagon, the pickers in the rows.
void CottonGin(Image& img, int seed) {
    Scene s = Begin(img, kGolden, 212, seed);
    Sky(s, 4);
    Woods(s, kX0, kX1, 214, 18, {70, 90, 56}, 0.6, seed + 1);
    Ground(s, {150, 140, 90}, {116, 110, 64}, seed + 2);
    // The cotton rows: green plants dotted white, running away.
    Field(s, {{kX0, 216}, {kX1, 216}, {kX1, kY1}, {kX0, kY1}}, 300, {84, 110, 58}, {132, 100, 66}, 5, seed + 3);
    Foreground(s, {116, 110, 64}, seed + 9);
    Rng rng(static_cast<std::uint32_t>(seed));
    for (int i = 0; i < 900; ++i) {
        const double y = 218 + std::pow(rng.unit(), 1.6) * 246, x = kX0 + rng.unit() * (kX1 - kX0);
        const double u = (x - 300) / (y - s.horizon) * 60;
        if (std::fmod(std::abs(u) + 1000, 5.0) > 2.4) continue;
        img.disc(x, y - 1, 0.6 + (y - 216) / 80, Near(s, kCottonC, x, y));
    }
    // The gin house: a tall barn, the gin's drive shaft out to the sweep.
    Building(s, 120, 300, 130, 70, 44, {150, 112, 74}, {110, 86, 66}, 0.0, seed + 4);
    img.rect(160, 256, 190, 300, {50, 36, 28});
    img.rect(166, 262, 184, 282, kCottonC);
    // The horse sweep: a post, the long arm, the horse walking round.
    Inked(img, [&](Image& l) {
        l.rect(326, 262, 332, 296, Lit(kWood, 0.1));
        l.disc(329, 264, 8, kIronC);
        l.line({329, 266}, {420, 284}, 3, kWood);
        l.line({329, 280}, {250, 276}, 2.5, Lit(kWood, -0.2)); // the drive shaft
    });
    Horse(s, 430, 312, 80, {150, 110, 70});
    Person(s, 480, 314, 58, kLabourer, Pose::Walk, true);
    // Bales by the door.
    for (int i = 0; i < 4; ++i) {
        const double x = 70 + i * 26 + (i % 2) * 6, y = 330 - (i / 2) * 0;
        Inked(img, [&](Image& l) {
            l.rect(x, y - 22, x + 24, y, Lit(kCottonC, -0.1 - i * 0.03));
            for (int k = 1; k < 4; ++k) l.line({x, y - k * 5.5}, {x + 24, y - k * 5.5}, 1, {150, 120, 90});
        });
    }
    // The pickers with their sacks.
    Person(s, 140, 420, 70, kWoman, Pose::Bend);
    Person(s, 230, 400, 64, kLabourer, Pose::Bend, true);
    Person(s, 90, 386, 60, kWoman, Pose::Carry);
}

// The clipper: a long, sharp ship under every sail racing over the open sea.
void ClipperHull(Image& img, int seed) {
    Scene s = Begin(img, kNoon, 262, seed);
    Sky(s, 7);
    Sea(s, {52, 96, 128}, seed + 1);
    figures::PaintMerchantShip(img, 1, 470, 256, 70, {170, 40, 40}); // another far off
    Image ship(img.w(), img.h());
    figures::PaintMerchantShip(ship, 3, 70, 330, 330, {170, 40, 40});
    img.over(ship);
    // The bow wave and the wake.
    for (int i = 0; i < 40; ++i) {
        const double t = i / 40.0;
        img.disc(400 - t * 340, 332 + std::sin(t * 20) * 2, 3 + t * 2, {236, 240, 240}, 0.5 * (1 - t));
    }
    img.ellipse(398, 330, 16, 4, {244, 248, 248}, 0.7);
}

// Deep shaft mining: the pit's head frame over the shaft with its winding wheels, the engine
// house and its stack, the spoil heap, coal tubs on the rails and the miners coming off shift.
void DeepShaftMining(Image& img, int seed) {
    Scene s = Begin(img, kOvercast, 236, seed);
    Sky(s, 3);
    Hills(s, 224, 34, 70, {100, 100, 96}, 0.6, seed + 1);
    Ground(s, {116, 110, 90}, {86, 78, 64}, seed + 2);
    Foreground(s, {86, 78, 64}, seed + 9);
    // The spoil heap.
    img.polygon({{390, 250}, {470, 150}, {490, 152}, {588, 250}}, [&](double x, double y) {
        return Near(s, Lit({66, 62, 60}, 0.25 - (x - 470) / 200 + (Noise2(x / 3, y / 3, seed) - 0.5) * 0.3), x, 250);
    });
    // The engine house and its tall stack.
    Building(s, 300, 300, 80, 90, 40, {154, 120, 96}, {82, 86, 96}, 0.3, seed + 3);
    Stack(s, 400, 290, 90, 14, true);
    // The head frame: timber legs and braces, the two wheels on top, the ropes down to the engine.
    Inked(img, [&](Image& l) {
        const Rgb t = Lit(kWood, -0.1);
        l.line({120, 320}, {176, 120}, 5, t);
        l.line({240, 320}, {184, 120}, 5, Lit(t, -0.2));
        l.line({120, 320}, {300, 230}, 4, Lit(t, -0.1)); // the back stay
        for (int i = 1; i < 6; ++i) {
            const double y = 320 - i * 34, half = 60 - i * 9.5;
            l.line({180 - half, y}, {180 + half, y}, 3, t);
            l.line({180 - half, y}, {180 + half - 9.5, y - 34}, 2, Lit(t, -0.2));
        }
        Wheel(l, 168, 116, 18, kIronC, 8);
        Wheel(l, 194, 124, 18, Lit(kIronC, 0.2), 8);
        l.line({186, 116}, {304, 220}, 1, kInk);
        l.line({212, 124}, {304, 226}, 1, kInk);
        l.line({168, 134}, {168, 300}, 1, kInk);
        l.rect(156, 292, 182, 318, Lit(kIronC, 0.2)); // the cage
    });
    // Rails and coal tubs.
    Rails(s, 160, 460, 290, 330, 40);
    for (int i = 0; i < 3; ++i) {
        const double x = 200 + i * 34, y = 400 - i * 22, sc = 1 - i * 0.18;
        Inked(img, [&](Image& l) {
            l.polygon({{x - 20 * sc, y - 22 * sc}, {x + 20 * sc, y - 22 * sc}, {x + 16 * sc, y}, {x - 16 * sc, y}}, Lit(kIronC, 0.2));
            l.ellipse(x, y - 22 * sc, 20 * sc, 5 * sc, {30, 28, 28});
            l.disc(x - 10 * sc, y + 2, 4 * sc, kInk);
            l.disc(x + 10 * sc, y + 2, 4 * sc, kInk);
        });
    }
    Person(s, 90, 420, 74, kLabourer, Pose::Walk, false, {250, 220, 120});
    Person(s, 126, 430, 76, kLabourer, Pose::Carry);
}

// The steam sawmill: the mill by the river under the firs, its engine's stack smoking, a log
// going through the great round saw in the open shed, planks stacked to season.
void SteamSawmill(Image& img, int seed) {
    Scene s = Begin(img, kMorning, 214, seed);
    Sky(s, 4);
    Hills(s, 196, 50, 60, {70, 96, 96}, 0.55, seed + 1);
    for (int i = 0; i < 40; ++i) Fir(s, kX0 + i * 14 + Hash(i, 3) * 8, 214 + Hash(i, 4) * 6, 40 + Hash(i, 5) * 30, seed + i);
    Ground(s, {110, 120, 80}, {104, 90, 62}, seed + 2);
    Foreground(s, {104, 90, 62}, seed + 9);
    // The river at the left with logs floating down to the mill.
    img.polygon({{kX0, 240}, {150, 236}, {110, 330}, {kX0, 360}}, [&](double x, double y) {
        return Near(s, Lit({80, 110, 130}, (Noise2(x / 10, y / 2, seed) - 0.5) * 0.4), x, y);
    });
    for (int i = 0; i < 6; ++i) img.line({64.0 + i * 12, 270.0 + i * 12}, {84.0 + i * 12, 268.0 + i * 12}, 3, {120, 86, 56});
    // The mill: its shed open at the front, the engine house and stack behind.
    Building(s, 180, 320, 180, 62, 50, {140, 104, 68}, {96, 80, 66}, 0.0, seed + 3);
    Stack(s, 396, 292, 170, 10, true);
    img.rect(196, 266, 340, 320, {46, 36, 30});
    Inked(img, [&](Image& l) {
        // The saw bench, the log on its carriage, the blade.
        l.rect(200, 300, 336, 306, Lit(kWood, 0.2));
        l.polygon({{200, 290}, {262, 290}, {262, 300}, {200, 300}}, Lit({170, 120, 80}, 0.1));
        l.ellipse(200, 295, 4, 5, {220, 180, 130});
        l.disc(270, 294, 20, kSteelC);
        for (int i = 0; i < 24; ++i) {
            const double a = i * kPi / 12;
            l.polygon({{270 + std::cos(a) * 19, 294 + std::sin(a) * 19}, {270 + std::cos(a + 0.12) * 23, 294 + std::sin(a + 0.12) * 23},
                       {270 + std::cos(a + 0.26) * 19, 294 + std::sin(a + 0.26) * 19}},
                      kSteelC);
        }
        l.disc(270, 294, 4, kIronC);
        l.polygon({{276, 290}, {336, 290}, {336, 300}, {276, 300}}, Lit({200, 160, 110}, 0.1)); // the sawn planks
    });
    for (int i = 0; i < 30; ++i) img.disc(250 + Hash(i, 1) * 14, 298 - Hash(i, 2) * 10, 0.8, {240, 220, 170}); // sawdust
    // Logs piled and planks stacked.
    for (int i = 0; i < 9; ++i) {
        const double x = 80 + (i % 4) * 22 + (i / 4) * 11, y = 400 - (i / 4) * 16;
        Inked(img, [&](Image& l) {
            l.rect(x - 40, y - 16, x, y, Lit({120, 84, 52}, 0.2));
            l.disc(x, y - 8, 8, {214, 176, 122});
            panel::Ring(l, x, y - 8, 4, 1, {170, 130, 90});
        });
    }
    Person(s, 230, 330, 48, kLabourer, Pose::Push);
    Person(s, 200, 428, 70, kLabourer, Pose::Carry);
}

// Selective breeding: the finest rams and bulls on the home farm's pasture, the breeder with his
// stock book and the shepherd.
void SelectiveBreeding(Image& img, int seed) {
    Scene s = Begin(img, kGolden, 200, seed);
    Sky(s, 5);
    Hills(s, 188, 30, 110, {106, 126, 110}, 0.7, seed + 1);
    Ground(s, {140, 160, 92}, {104, 140, 64}, seed + 2);
    Foreground(s, {104, 140, 64}, seed + 9);
    for (int i = 0; i < 5; ++i) Tree(s, 80 + i * 110 + Hash(i, 1) * 40, 206 + Hash(i, 2) * 20, 30 + Hash(i, 3) * 16, kOak, seed + i);
    Building(s, 420, 236, 90, 36, 36, {170, 70, 50}, {96, 80, 70}, 0.0, seed + 3); // the barn
    Fence(s, kX0, 300, kX1, 276, 14);
    // The flock grazing.
    Rng rng(static_cast<std::uint32_t>(seed));
    for (int i = 0; i < 18; ++i) {
        const double y = 226 + rng.unit() * 60, x = 70 + rng.unit() * 480, h = 8 + (y - 200) * 0.3;
        Beast(s, x, y, h, false, {236, 228, 206}, rng.unit() < 0.5, seed + 10 + i);
    }
    // The prize bull and ram in front.
    Beast(s, 160, 392, 110, true, {120, 70, 44}, false, seed + 40);
    Beast(s, 80, 412, 60, false, {240, 232, 212}, false, seed + 41);
    Person(s, 250, 400, 90, kGentleman, Pose::Stand, true);
    Person(s, 286, 396, 84, kFarmer, Pose::Stand, true, kWood);
}

// A machine standing on the mill's floor at (X, Z): a frame `w` wide, `h` high and `d` deep
// (room units), its top bar, and `paint` for what it carries; its pulley's belt rises to the
// line shaft under the ceiling.
template <class F>
void MillMachine(Image& img, const Room& room, double X, double Z, double w, double h, double d, F&& paint) {
    Inked(img, [&](Image& l) {
        const Pt fl = room.At(X - w / 2, room.floor, Z), fr = room.At(X + w / 2, room.floor, Z);
        const Pt tl = room.At(X - w / 2, room.floor - h, Z), tr = room.At(X + w / 2, room.floor - h, Z);
        const Pt bl = room.At(X - w / 2, room.floor - h, Z + d), br = room.At(X + w / 2, room.floor - h, Z + d);
        const double post = std::max(1.0, room.Size(0.025, Z));
        l.polygon({tl, tr, br, bl}, Lit(kWood, 0.25)); // the top
        for (const Pt p : {fl, fr}) l.line(p, {p.x, tl.y}, post, Lit(kWood, -0.2));
        for (const double side : {-0.5, 0.5}) {
            const Pt f = room.At(X + side * w, room.floor, Z + d), t = room.At(X + side * w, room.floor - h, Z + d);
            l.line(f, t, post * 0.8, Lit(kWood, -0.35));
        }
        paint(l, fl, fr, tl, tr);
        // The belt up to the shaft.
        const Pt pulley = room.At(X + w / 2 + 0.03, room.floor - h * 0.7, Z);
        Wheel(l, pulley.x, pulley.y, room.Size(0.06, Z), kIronC, 6);
        const Pt shaft = room.At(X + w / 2 + 0.03, -room.ceiling * 0.85, Z);
        l.line(pulley, shaft, std::max(1.0, room.Size(0.012, Z)), {70, 50, 36});
    });
}

// The power loom: the weaving shed in perspective, rows of looms down both sides of the
// aisle each driven by its belt from the shafts under the roof, the weavers at their looms.
void PowerLoom(Image& img, int seed) {
    Scene s = Begin(img, kNoon, 230, seed);
    const Room room{300, 230, 260, 0.9, 0.7};
    Hall(s, room, {176, 156, 134}, {130, 104, 80});
    for (const double X : {-0.55, 0.55}) {
        const Pt a = room.At(X, -room.ceiling * 0.85, 1.0), b = room.At(X, -room.ceiling * 0.85, 40);
        img.line(a, b, 2, kIronC); // the line shafts
    }
    for (double z = 9; z >= 1.3; z -= 1.2)
        for (const double X : {-0.62, 0.62}) {
            MillMachine(img, room, X, z, 0.62, 0.5, 0.34, [&](Image& l, Pt fl, Pt fr, Pt tl, Pt tr) {
                const double h = fl.y - tl.y;
                // The warp threads from the beam to the cloth, the cloth rolling off.
                for (double x = tl.x + 2; x < tr.x - 2; x += std::max(1.5, h * 0.04))
                    l.line({x, tl.y + h * 0.1}, {x, tl.y + h * 0.55}, 1, Lit(kCottonC, -0.15), 0.8);
                l.rect(tl.x, tl.y + h * 0.55, tr.x, tl.y + h * 0.68, Lit(kCottonC, 0.2));
                l.rect(fl.x, fl.y - h * 0.32, fr.x, fl.y - h * 0.22, Lit(kIronC, 0.2)); // the slay
            });
            if (z < 5) {
                const Pt foot = room.At(X < 0 ? X + 0.4 : X - 0.4, room.floor, z - 0.15);
                Person(s, foot.x, foot.y, room.Size(0.56, z - 0.15), kWoman, Pose::Stand, X > 0);
            }
        }
}

// Ring spinning: the long frames of spindles down the mill, the bobbins filling, the spinners
// tending them.
void RingSpinning(Image& img, int seed) {
    Scene s = Begin(img, kNoon, 230, seed);
    const Room room{320, 220, 260, 0.9, 0.7};
    Hall(s, room, {184, 166, 144}, {134, 110, 86});
    for (const double X : {-0.5, 0.5}) {
        // One long frame each side, from near to far.
        Inked(img, [&](Image& l) {
            const double w = 0.22, h = 0.36;
            const Pt n0 = room.At(X - w, room.floor, 1.2), n1 = room.At(X + w, room.floor, 1.2);
            const Pt f0 = room.At(X - w, room.floor, 18), f1 = room.At(X + w, room.floor, 18);
            const Pt t0 = room.At(X - w, room.floor - h, 1.2), t1 = room.At(X + w, room.floor - h, 1.2);
            const Pt u0 = room.At(X - w, room.floor - h, 18), u1 = room.At(X + w, room.floor - h, 18);
            const Pt inner0 = X < 0 ? n1 : n0, innerT = X < 0 ? t1 : t0, innerF = X < 0 ? f1 : f0, innerU = X < 0 ? u1 : u0;
            l.polygon({inner0, innerF, innerU, innerT}, [&](double x, double) { return Lit({120, 96, 70}, 0.1 - std::abs(x - room.vx) / 900); });
            l.polygon({t0, t1, u1, u0}, Lit({150, 124, 96}, 0.2));
            // The spindles along the frame's aisle side, each with its bobbin of yarn.
            for (double z = 1.25; z < 17; z *= 1.09) {
                const Pt base = room.At(X < 0 ? X + w : X - w, room.floor - h, z);
                const double sh = room.Size(0.16, z), bw = room.Size(0.02, z);
                l.line(base, {base.x, base.y - sh}, std::max(1.0, bw * 0.3), kSteelC);
                l.ellipse(base.x, base.y - sh * 0.5, std::max(0.6, bw), std::max(0.8, sh * 0.3), kCottonC);
                panel::Ring(l, base.x, base.y - sh * 0.15, std::max(0.8, bw * 1.2), 1, kBrass);
            }
        });
    }
    Person(s, 260, 440, 120, kWoman, Pose::Stand, false);
    const Pt far = room.At(0.05, room.floor, 3.5);
    Person(s, far.x, far.y, room.Size(0.5, 3.5), kWoman, Pose::Walk, true);
}

// The screw propeller: a steamer's stern in the dry dock, its great screw bared, the shipwrights
// below it; the harbour's cranes and masts beyond.
void ScrewPropeller(Image& img, int seed) {
    Scene s = Begin(img, kMorning, 214, seed);
    Sky(s, 5);
    Hills(s, 206, 16, 90, {110, 126, 136}, 0.7, seed + 2);
    Sea(s, {70, 110, 130}, seed + 1);
    // The yard's cranes and the masts of the harbour beyond.
    for (int i = 0; i < 6; ++i) img.line({420.0 + i * 26, 214}, {420.0 + i * 26, 150 + Hash(i, 1) * 24}, 1.5, Near(s, kWoodDark, 420, 214));
    for (const double x : {330.0, 560.0}) {
        img.line({x, 214}, {x, 120}, 3, Near(s, kIronC, x, 214));
        img.line({x, 124}, {x - 60, 150}, 2, Near(s, kIronC, x, 214));
    }
    // The dock: its stepped stone sides and floor.
    img.polygon({{kX0, 232}, {kX1, 232}, {kX1, kY1}, {kX0, kY1}}, [&](double x, double y) {
        const bool step = std::fmod(y - 232, 14.0) < 2;
        return Lit({168, 158, 140}, (step ? -0.3 : 0.05) + (Noise2(x / 6, y / 3, seed) - 0.5) * 0.25 - (y - 232) / 700);
    });
    img.polygon({{120, 330}, {kX1, 330}, {kX1, kY1}, {70, kY1}}, [&](double x, double y) {
        return Lit({126, 118, 104}, (Noise2(x / 8, y / 4, seed + 2) - 0.5) * 0.3);
    });
    // The hull: dark topsides, the white strake, red below the waterline, the overhanging
    // counter stern; the rudder and the screw in the aperture before it.
    Inked(img, [&](Image& l) {
        // The hull, her bow rising at the far end of the dock.
        const std::vector<Pt> hull = {{520, 96}, {210, 128}, {168, 140}, {150, 168}, {164, 196}, {196, 214}, {202, 316}, {470, 316}, {506, 250}, {524, 150}};
        l.polygon(hull, [&](double x, double y) {
            const double round = std::sin(std::clamp((y - 104) / 212, 0.0, 1.0) * kPi);
            const int row = static_cast<int>((y - 100) / 15), col = static_cast<int>((x + row * 23) / 48);
            const bool seam = std::fmod(y - 100, 15.0) < 1 || std::fmod(x + row * 23, 48.0) < 1;
            const Rgb c = y > 250 ? Rgb{156, 66, 46} : Rgb{52, 52, 60};
            return Lit(c, 0.35 * round - 0.1 - (x - 200) / 2000 + (Hash(col, row) - 0.5) * 0.12 - (seam ? 0.15 : 0));
        });
        l.line({214, 142}, {520, 112}, 2.5, {232, 228, 212});
        for (double x = 260; x < 500; x += 40) l.disc(x, 160 - (x - 210) * 0.08, 3, {30, 30, 36});
        l.line({202, 250}, {506, 250}, 1, {230, 226, 210}); // the waterline
        // Staging along her side, the painters on it.
        for (const double y : {196.0, 270.0}) {
            l.rect(230, y, 470, y + 4, Lit(kWood, 0.35));
            for (double x = 240; x < 470; x += 58) l.line({x, y + 4}, {x, 330}, 2, Lit(kWood, 0.1));
        }
        // The rudder.
        l.polygon({{128, 206}, {160, 206}, {162, 316}, {130, 310}}, [&](double x, double) { return Lit({60, 56, 58}, 0.3 - (x - 128) / 60); });
        l.line({160, 214}, {200, 214}, 3, {60, 56, 58});
        // The screw: three broad bronze blades round the boss, turned a little toward us.
        const Pt hub{184, 264};
        l.line({hub.x, hub.y}, {206, hub.y - 2}, 5, kSteelC); // the shaft out of its tube
        for (int b = 0; b < 3; ++b) {
            const double a = b * 2 * kPi / 3 - kPi / 2 + 0.3;
            const auto at = [&](double ang, double r) { return Pt{hub.x + std::cos(ang) * r * 0.55, hub.y + std::sin(ang) * r}; };
            l.polygon({at(a - 0.25, 8), at(a - 0.45, 34), at(a - 0.2, 50), at(a + 0.15, 54), at(a + 0.4, 40), at(a + 0.3, 10)}, [&](double x, double y) {
                return Lit({206, 158, 74}, 0.55 - std::hypot(x - hub.x, y - hub.y) / 70 + (x - hub.x) / 80);
            });
        }
        l.ellipse(hub.x, hub.y, 8, 11, Lit({206, 158, 74}, 0.3));
        // Keel blocks and the shores holding her upright.
        for (double x = 230; x < 480; x += 70) {
            l.rect(x - 14, 316, x + 14, 336, Lit(kWood, 0.15));
            l.line({x + 20, 230}, {x + 70, 330}, 3, Lit(kWood, -0.1));
        }
    });
    Person(s, 300, 196, 34, kLabourer, Pose::Swing, false, {200, 200, 200}, 330);
    Person(s, 400, 196, 34, kLabourer, Pose::Stand, true, {-1, 0, 0}, 330);
    Person(s, 350, 270, 34, kLabourer, Pose::Swing, true, {200, 200, 200}, 330);
    // The dock's gate and the harbour beyond the bow.
    Inked(img, [&](Image& l) {
        l.rect(532, 200, 588, 240, Lit(kWood, -0.1));
        for (double x = 536; x < 588; x += 10) l.line({x, 200}, {x, 240}, 1, Lit(kWood, -0.4));
        l.rect(532, 196, 588, 200, Lit(kIronC, 0.2));
    });
    Person(s, 120, 420, 86, kGentleman, Pose::Stand);
    Person(s, 224, 352, 60, kLabourer, Pose::Swing, true, kIronC);
    Person(s, 166, 360, 58, kLabourer, Pose::Stand);
    Person(s, 270, 364, 56, kLabourer, Pose::Carry);
}

// The seed drill: a horse drawing the drill across the harrowed field in straight rows, the
// farmer walking behind, rooks following for the seed.
void SeedDrill(Image& img, int seed) {
    Scene s = Begin(img, kMorning, 196, seed);
    Sky(s, 5);
    Hills(s, 184, 22, 100, {110, 124, 120}, 0.7, seed + 1);
    Woods(s, kX0, kX1, 198, 12, {70, 90, 60}, 0.6, seed + 2);
    Ground(s, {140, 120, 90}, {118, 90, 62}, seed + 3);
    Field(s, {{kX0, 200}, {kX1, 200}, {kX1, kY1}, {kX0, kY1}}, 250, {132, 100, 70}, {96, 72, 50}, 4, seed + 4);
    Foreground(s, {118, 90, 62}, seed + 9);
    Hedge(s, kX0, 202, kX1, 200, 3, seed + 5);
    Building(s, 470, 204, 40, 18, 18, {210, 196, 166}, {160, 70, 50}, 0.0, seed + 6);
    // The drill: the seed box on its two wheels, the coulters, the shafts to the horse.
    Horse(s, 250, 306, 104, {140, 100, 64});
    Inked(img, [&](Image& l) {
        l.line({214, 276}, {170, 284}, 2.5, kWood);
        l.polygon({{84, 252}, {176, 252}, {170, 276}, {90, 276}}, [&](double x, double) { return Lit({150, 60, 40}, 0.35 - (x - 84) / 140); });
        l.rect(82, 246, 178, 252, Lit(kWood, 0.3));
        for (int i = 0; i < 7; ++i) l.line({96.0 + i * 12, 276}, {94.0 + i * 12, 300}, 1.6, kIronC);
        Wheel(l, 94, 290, 22, Lit(kWood, -0.2), 10);
        Wheel(l, 168, 286, 20, Lit(kWood, -0.3), 10);
    });
    Person(s, 66, 318, 76, kFarmer, Pose::Walk);
    // Beyond, the hedge and its trees, and the cart with the seed sacks at the field's end.
    for (int i = 0; i < 5; ++i) Tree(s, 340 + i * 52, 236 + (i % 2) * 8, 46 + (i % 3) * 8, kOak, seed + 20 + i);
    Inked(img, [&](Image& l) {
        l.polygon({{430, 262}, {520, 262}, {516, 284}, {434, 284}}, Lit(kWood, 0.25));
        for (int k = 0; k < 4; ++k) l.ellipse(448 + k * 18, 258, 9, 7, Lit({214, 196, 150}, 0.1 - k * 0.05));
        Wheel(l, 452, 290, 12, kWoodDark, 10);
        Wheel(l, 500, 290, 12, kWoodDark, 10);
    });
    Horse(s, 560, 292, 60, {90, 64, 44}, false);
    // Seed sacks on the headland in front, one open.
    for (int k = 0; k < 3; ++k)
        Inked(img, [&](Image& l) {
            const double x = 90 + k * 40, y = 440 - (k % 2) * 10;
            l.polygon({{x - 14, y}, {x - 12, y - 30}, {x - 4, y - 36}, {x + 6, y - 36}, {x + 13, y - 28}, {x + 14, y}}, [&](double px, double) {
                return Lit({206, 188, 140}, 0.35 - (px - x + 14) / 40);
            });
            l.line({x - 10, y - 30}, {x + 10, y - 30}, 1.5, {150, 120, 80});
        });
    for (int k = 0; k < 40; ++k) img.disc(140 + Hash(k, 5) * 30, 446 + Hash(k, 6) * 6, 0.9, {226, 204, 140});
    // The rooks.
    for (int i = 0; i < 12; ++i) {
        const double x = 80 + Hash(i, 1) * 240, y = 250 + Hash(i, 2) * 120;
        img.line({x - 4, y - 2}, {x, y}, 1.2, {30, 30, 34});
        img.line({x, y}, {x + 4, y - 2}, 1.2, {30, 30, 34});
    }
}

// A line of soldiers of unit type `type` firing, each group painted at its place, facing right.
void Troops(Image& img, int type, const std::vector<Pt>& at, double h, bool faceLeft) {
    for (const Pt& p : at) {
        Image layer(img.w(), img.h());
        figures::LayUnitGroup(layer, type, 0, p.x - h * 0.6, p.y - h, h * 1.2, h, faceLeft);
        img.over(layer);
    }
}

// The rifled barrel: skirmishers behind a stone wall picking off the enemy far across the
// valley, their puffs of smoke; the rifling shown on the barrel they carry.
void RifledBarrel(Image& img, int seed) {
    Scene s = Begin(img, kOvercast, 206, seed);
    Sky(s, 3);
    Hills(s, 194, 30, 80, {110, 116, 110}, 0.65, seed + 1);
    Ground(s, {130, 136, 96}, {106, 112, 72}, seed + 2);
    Foreground(s, {106, 112, 72}, seed + 9);
    // The enemy's line far off.
    for (int i = 0; i < 26; ++i) img.rect(360 + i * 7, 222, 363 + i * 7, 229, Near(s, {150, 50, 44}, 360, 229));
    for (int i = 0; i < 4; ++i) Smoke(img, 380 + i * 40, 220, 1, -0.2, 20, 3, {220, 220, 216}, 0.4, seed + i);
    // The stone wall.
    img.polygon({{kX0, 330}, {440, 300}, {440, 316}, {kX0, 352}}, [&](double x, double y) {
        const int row = static_cast<int>(y / 5), col = static_cast<int>((x + row * 4) / 9);
        return Lit({150, 144, 130}, (Hash(col, row) - 0.5) * 0.5 + (std::fmod(x + row * 4, 9.0) < 1 ? -0.4 : 0));
    });
    Troops(img, 9, {{110, 338}, {200, 326}, {300, 314}}, 76, false);
    for (const Pt p : {Pt{160, 296}, Pt{250, 284}, Pt{350, 272}}) Shot(img, p.x, p.y, 6, false, seed + static_cast<int>(p.x));
    // Behind the wall: an oak, the officer with his glass, the cartridge boxes.
    Tree(s, 80, 440, 150, kOak, seed + 30);
    Person(s, 200, 440, 84, kGentleman, Pose::Stand, false, {40, 40, 44});
    for (int k = 0; k < 3; ++k)
        Inked(img, [&](Image& l) {
            const double x = 236 + k * 22, y = 452 - (k % 2) * 6;
            l.rect(x, y - 14, x + 18, y, Lit(kWood, 0.25 - k * 0.1));
            l.rect(x, y - 14, x + 18, y - 11, Lit(kWood, -0.2));
        });
}

// The portable steam engine: the engine on its wheels at the harvest, driving the threshing
// machine by a long belt, the men pitching sheaves up, the straw stack rising.
void PortableSteamEngine(Image& img, int seed) {
    Scene s = Begin(img, kGolden, 206, seed);
    Sky(s, 4);
    Hills(s, 194, 24, 90, {120, 120, 110}, 0.7, seed + 1);
    Ground(s, {180, 160, 100}, {170, 140, 80}, seed + 2);
    Field(s, {{kX0, 210}, {kX1, 210}, {kX1, kY1}, {kX0, kY1}}, 300, {214, 186, 110}, {190, 160, 90}, 6, seed + 3);
    Foreground(s, {170, 140, 80}, seed + 9);
    for (int i = 0; i < 10; ++i) Stook(s, 320 + i * 26 + Hash(i, 1) * 10, 230 + Hash(i, 2) * 30, 12 + Hash(i, 2) * 10);
    Haystack(s, 470, 290, 90, false);
    // The engine: boiler, firebox, stack, flywheel, the belt to the thresher.
    Inked(img, [&](Image& l) {
        l.polygon({{90, 280}, {200, 280}, {200, 316}, {90, 316}}, [&](double, double y) { return Lit({60, 80, 64}, 0.5 - (y - 280) / 30); });
        l.rect(200, 270, 226, 330, Lit({60, 80, 64}, -0.1));
        l.rect(100, 220, 112, 280, kIronC);
        l.rect(97, 214, 115, 222, Lit(kIronC, -0.3));
        for (int k = 1; k < 4; ++k) l.rect(90 + k * 28, 280, 91 + k * 28, 316, kBrass);
        Wheel(l, 110, 338, 22, Lit(kIronC, 0.1), 8);
        Wheel(l, 210, 340, 26, Lit(kIronC, 0.1), 8);
        Wheel(l, 170, 266, 26, {150, 50, 40}, 6); // the flywheel
        l.line({170, 240}, {360, 236}, 2, {60, 44, 34});
        l.line({170, 292}, {360, 268}, 2, {60, 44, 34});
        // The thresher: a red box on wheels, sheaves going in at the top.
        l.polygon({{340, 230}, {430, 230}, {430, 290}, {340, 290}}, [&](double x, double) { return Lit({170, 70, 50}, 0.3 - (x - 340) / 150); });
        l.rect(340, 224, 430, 230, Lit(kWood, 0.2));
        Wheel(l, 356, 298, 12, kWoodDark, 8);
        Wheel(l, 416, 298, 12, kWoodDark, 8);
    });
    Smoke(img, 106, 208, 0.8, -1, 120, 6, {140, 136, 136}, 0.5, seed);
    Person(s, 386, 222, 42, kLabourer, Pose::Swing, false, kWood);
    Person(s, 250, 360, 76, kLabourer, Pose::Carry);
    Person(s, 70, 370, 70, kGentleman, Pose::Stand);
}

// A battle scene: troops of `type` in line over the field, their fire (smoke or not), the
// enemy far off.
void Battle(Image& img, int seed, const Light& light, int type, bool smokeless, bool rain) {
    Scene s = Begin(img, light, 210, seed);
    Sky(s, rain ? 2 : 4);
    Hills(s, 198, 26, 90, {112, 116, 104}, 0.65, seed + 1);
    Ground(s, {130, 134, 92}, {100, 104, 66}, seed + 2);
    Foreground(s, {100, 104, 66}, seed + 9);
    // The enemy's line and the farm they hold, burning, its trees.
    for (int i = 0; i < 24; ++i) img.rect(380 + i * 7, 226, 383 + i * 7, 233, Near(s, {150, 50, 44}, 380, 233));
    Building(s, 470, 252, 56, 24, 24, {200, 186, 156}, {150, 76, 56}, 0.0, seed + 3);
    for (int i = 0; i < 4; ++i) Tree(s, 440 + i * 34, 258 + (i % 2) * 6, 40 + i * 4, kOak, seed + 4 + i);
    Smoke(img, 500, 226, 0.8, -1, 100, 7, {90, 86, 88}, 0.5, seed + 8);
    for (int i = 0; i < 3; ++i) Shot(img, 400 + i * 50, 228, 3, smokeless, seed + 20 + i);
    if (type == 10) {
        // The breech-loaders firing from behind a hedge, loading as they kneel: rank upon rank
        // of shots.
        Troops(img, type, {{110, 330}, {196, 320}, {282, 310}, {368, 300}}, 84, false);
        Hedge(s, kX0, 338, 430, 306, 6, seed + 12);
        for (int i = 0; i < 4; ++i)
            for (int k = 0; k < 2; ++k) Shot(img, 170 + i * 86 + k * 14, 268 - i * 10 + k * 10, 6, smokeless, seed + i * 2 + k);
    } else {
        Troops(img, type, {{120, 318}, {210, 306}, {300, 294}, {390, 282}}, 80, false);
        for (int i = 0; i < 4; ++i) Shot(img, 180 + i * 90, 258 - i * 12, 7, smokeless, seed + i);
    }
    // The ammunition cart behind the line, a tree by the road.
    Tree(s, 74, 420, 120, kOak, seed + 30);
    Inked(img, [&](Image& l) {
        l.polygon({{120, 392}, {206, 392}, {206, 420}, {120, 420}}, [&](double x, double) { return Lit({84, 96, 70}, 0.3 - (x - 120) / 120); });
        l.rect(116, 388, 210, 392, Lit(kWood, 0.2));
        l.line({206, 416}, {262, 436}, 2.5, kWood);
        Wheel(l, 150, 428, 20, kWoodDark, 12);
    });
    Person(s, 240, 446, 76, kLabourer, Pose::Carry);
    if (rain) Rain(s, seed + 5);
}

// The machine gun: its crew behind the sandbags, the gun on its wheeled carriage, the field
// swept bare in front.
void MachineGun(Image& img, int seed) {
    Scene s = Begin(img, kOvercast, 206, seed);
    Sky(s, 3);
    Hills(s, 194, 22, 90, {112, 112, 104}, 0.65, seed + 1);
    Ground(s, {126, 122, 92}, {104, 96, 70}, seed + 2);
    Foreground(s, {104, 96, 70}, seed + 9);
    // The field in front: shell holes, the wire on its stakes, a ruined farm and its smoke.
    for (int i = 0; i < 9; ++i) {
        const double x = 320 + Hash(i, 1) * 250, y = 226 + Hash(i, 2) * 80, r = 6 + (y - 206) * 0.12;
        img.ellipse(x, y, r * 1.6, r * 0.45, Near(s, {70, 60, 46}, x, y));
        img.ellipse(x, y - r * 0.25, r * 1.2, r * 0.25, Near(s, {140, 126, 96}, x, y), 0.6);
    }
    for (double x = 300; x < kX1; x += 24) {
        const double y = 300 - (x - 300) * 0.08;
        img.line({x, y}, {x, y - 14}, 1.5, Near(s, kWoodDark, x, y));
        if (x + 24 < kX1) {
            img.curve({x, y - 11}, {x + 8, y - 15}, {x + 16, y - 7}, {x + 24, y - 13}, 1, Near(s, {70, 66, 64}, x, y));
            img.curve({x, y - 5}, {x + 8, y - 1}, {x + 16, y - 9}, {x + 24, y - 4}, 1, Near(s, {70, 66, 64}, x, y));
        }
    }
    Building(s, 470, 236, 44, 18, 18, {180, 170, 150}, {110, 90, 80}, 0.0, seed + 3);
    Smoke(img, 490, 214, 0.6, -1, 90, 6, {96, 92, 92}, 0.45, seed + 4);
    // The parapet of sandbags, the gun on its carriage behind its shield, the crew at it.
    for (int row = 0; row < 4; ++row)
        for (int i = 0; i < 9; ++i) {
            const double x = 70 + i * 28 + row * 14, y = 372 - row * 11 - i * 3;
            Inked(img, [&](Image& l) { l.ellipse(x, y, 16, 7, Lit({176, 156, 116}, 0.25 - row * 0.05 - Hash(i, row) * 0.25)); });
        }
    Inked(img, [&](Image& l) {
        l.polygon({{170, 306}, {296, 292}, {296, 300}, {170, 316}}, [&](double, double y) { return Lit(kIronC, 0.4 - (y - 292) / 24); }); // the barrel's jacket
        l.rect(140, 298, 182, 322, Lit({100, 104, 92}, 0.1));                                                                        // the breech
        l.polygon({{150, 276}, {190, 278}, {192, 318}, {152, 318}}, [&](double x, double) { return Lit({96, 106, 84}, 0.35 - (x - 150) / 60); });
        l.rect(176, 288, 186, 296, {40, 40, 40});
        Wheel(l, 156, 340, 20, kWoodDark, 12);
        l.line({140, 320}, {96, 346}, 4, Lit(kWood, -0.1)); // the trail
        l.rect(104, 330, 130, 346, Lit({110, 96, 60}, 0.2)); // the ammunition box
    });
    Shot(img, 302, 295, 9, true, seed);
    const Dress khaki{{140, 128, 90}, {120, 110, 80}, {110, 102, 76}, 0};
    Person(s, 118, 392, 80, khaki, Pose::Bend);
    Person(s, 220, 388, 78, khaki, Pose::Stand, true);
    for (int i = 0; i < 8; ++i) img.disc(330 + i * 30, 286 + Hash(i, 2) * 30, 2, {120, 100, 70}, 0.6); // the spurts
}

// The ironclad and the other warships: `kind` at sea, smoke streaming, a lesser ship beyond.
void Warship(Image& img, int seed, const Light& light, int kind, int beyond, double length) {
    Scene s = Begin(img, light, 250, seed);
    Sky(s, 5);
    Sea(s, {56, 92, 118}, seed + 1);
    figures::PaintWarship(img, beyond, 440, 246, 90, {170, 40, 40});
    Image ship(img.w(), img.h());
    figures::PaintWarship(ship, kind, 80, 320, length, {170, 40, 40});
    img.over(ship);
    Smoke(img, 80 + length * 0.45, 250, -1, -0.3, 160, 8, {70, 68, 70}, 0.45, seed + 2);
    for (int i = 0; i < 30; ++i) {
        const double t = i / 30.0;
        img.disc(80 + length - t * (length + 20), 322, 3 + t * 2, {236, 240, 240}, 0.45 * (1 - t));
    }
    img.ellipse(80 + length, 318, 14, 4, {244, 248, 248}, 0.7);
}

// The mechanical reaper: the reaper's reel turning through the standing wheat, the horses
// drawing it, the binders following and the stooks behind.
void MechanicalReaper(Image& img, int seed) {
    Scene s = Begin(img, kGolden, 196, seed);
    Sky(s, 4);
    Hills(s, 186, 20, 100, {120, 120, 110}, 0.7, seed + 1);
    Ground(s, {190, 168, 100}, {190, 160, 84}, seed + 2);
    Foreground(s, {190, 160, 84}, seed + 9);
    // The standing wheat beyond, the stubble before.
    img.polygon({{kX0, 200}, {kX1, 200}, {kX1, 300}, {kX0, 330}}, [&](double x, double y) {
        return Near(s, Lit(kWheatC, 0.2 + (Noise2(x / 1.6, y / 4, seed) - 0.5) * 0.5), x, y);
    });
    for (int i = 0; i < 9; ++i) Stook(s, 70 + i * 24, 350 + (i % 3) * 30, 24 + (i % 3) * 6);
    Horse(s, 470, 330, 100, {130, 90, 60});
    Horse(s, 430, 336, 100, {100, 70, 48});
    Inked(img, [&](Image& l) {
        l.line({300, 322}, {420, 306}, 2.5, kWood); // the pole
        l.rect(260, 326, 360, 332, kSteelC);      // the cutter bar
        Wheel(l, 320, 300, 30, Lit({150, 60, 40}, 0.1), 12);
        // The reel: its arms and bats turning over the wheat.
        for (int i = 0; i < 6; ++i) {
            const double a = i * kPi / 3 + 0.3;
            l.line({280, 280}, {280 + std::cos(a) * 34, 280 + std::sin(a) * 34}, 1.5, kWood);
            l.line({280 + std::cos(a) * 34 - 10, 280 + std::sin(a) * 34}, {280 + std::cos(a) * 34 + 10, 280 + std::sin(a) * 34}, 2, Lit(kWood, 0.2));
        }
        l.disc(280, 280, 4, kIronC);
        l.polygon({{320, 300}, {350, 296}, {354, 304}, {324, 308}}, kIronC); // the seat
    });
    Person(s, 336, 300, 56, kFarmer, Pose::Stand);
    Person(s, 190, 352, 70, kLabourer, Pose::Bend);
    Person(s, 130, 372, 72, kWoman, Pose::Bend, true);
}

// Grafted orchards: rows of fruit trees heavy with apples, a ladder against one, the pickers
// and their baskets, the cart.
void GraftedOrchards(Image& img, int seed) {
    Scene s = Begin(img, kMorning, 210, seed);
    Sky(s, 4);
    Hills(s, 196, 24, 100, {110, 126, 116}, 0.7, seed + 1);
    Ground(s, {130, 150, 90}, {104, 136, 66}, seed + 2);
    Foreground(s, {104, 136, 66}, seed + 9);
    for (int row = 6; row >= 0; --row)
        for (int i = -3; i <= 3; ++i) {
            const double t = 1.0 / (1 + row * 0.55), x = 300 + i * 150 * t, foot = 210 + 240 * t, h = 130 * t;
            if (x < kX0 - 30 || x > kX1 + 30) continue;
            Tree(s, x, foot, h, {86, 120, 56}, seed + row * 10 + i);
            for (int k = 0; k < 8; ++k)
                img.disc(x + (Hash(k, row * 7 + i) - 0.5) * h * 0.6, foot - h * 0.62 + (Hash(k + 9, row + i) - 0.5) * h * 0.4, std::max(0.8, h * 0.025),
                         Near(s, {200, 50, 40}, x, foot));
        }
    Inked(img, [&](Image& l) { // the ladder
        l.line({200, 430}, {230, 310}, 2, kWood);
        l.line({218, 432}, {246, 312}, 2, kWood);
        for (int k = 1; k < 8; ++k) l.line({200 + k * 3.8, 430.0 - k * 15}, {218 + k * 3.5, 432.0 - k * 15}, 1.5, kWood);
        for (int b = 0; b < 3; ++b) {
            l.ellipse(90 + b * 36, 420, 14, 6, Lit(kWood, 0.2));
            for (int k = 0; k < 5; ++k) l.disc(84 + b * 36 + k * 3, 416, 2.5, {200, 50, 40});
        }
    });
    Person(s, 236, 370, 66, kLabourer, Pose::Swing, true);
    Person(s, 150, 430, 70, kWoman, Pose::Bend);
}

// Oil drilling: the wooden derricks on the creek's hillside, the engine sheds, barrels
// stacked, the oil's first gush.
void OilDrilling(Image& img, int seed) {
    Scene s = Begin(img, kGolden, 214, seed);
    Sky(s, 4);
    Hills(s, 206, 26, 70, {118, 112, 96}, 0.55, seed + 1);
    Woods(s, kX0, kX1, 216, 12, {76, 84, 56}, 0.5, seed + 4);
    Ground(s, {136, 124, 88}, {112, 96, 66}, seed + 2);
    Foreground(s, {112, 96, 66}, seed + 9);
    // The field's other derricks standing back along the creek, nearer ones larger.
    for (int i = 0; i < 9; ++i) {
        const double t = i / 8.0, foot = 224 + t * 50, x = 560 - t * 210 + Hash(i, 1) * 12;
        Derrick(s, x, foot, 30 + (foot - 214) * 1.1, kWood, false);
        if (i % 3 == 1) Building(s, x + 8, foot, 16, 8, 8, {140, 104, 70}, {96, 80, 66}, 0.0, seed + 10 + i);
    }
    Derrick(s, 200, 340, 230, kWood, false);
    Building(s, 250, 340, 70, 34, 30, {140, 104, 70}, {96, 80, 66}, 0.0, seed + 3);
    Stack(s, 300, 300, 262, 6, true);
    // The gusher: the oil bursting from the derrick's crown, a spray falling back around it.
    const Rgb oil{34, 28, 26};
    for (int k = 0; k < 7; ++k) {
        const double spread = (k - 3) * 14.0;
        img.curve({200, 110}, {200 + spread * 0.3, 60}, {200 + spread * 1.4 + 20, 56}, {200 + spread * 2.2 + 30, 150 + std::abs(spread) * 0.8}, 2.2, oil, 0.75);
    }
    img.ellipse(204, 96, 16, 22, oil, 0.85);
    img.ellipse(212, 70, 26, 16, Lit(oil, 0.15), 0.6);
    Rng rng(static_cast<std::uint32_t>(seed));
    for (int i = 0; i < 90; ++i) img.disc(150 + rng.unit() * 140, 70 + rng.unit() * 250, 0.8 + rng.unit() * 1.4, oil, 0.7);
    // The pool round the derrick's foot, glossy with the sky in it.
    img.shape(120, 336, 290, 392, [](double x, double y) { return std::pow((x - 205) / 85, 2) + std::pow((y - 364) / 26, 2) <= 1; },
              [&](double x, double y) { return Mix(oil, s.SkyAt(x, 2 * 214 - y * 0.6), Smooth(0.3, 0.9, Noise2(x / 20, y / 3, seed)) * 0.35); });
    // Barrels filled and stacked, a wagon loading them.
    for (int i = 0; i < 10; ++i) {
        const double x = 70 + (i % 5) * 20, y = 448 - (i / 5) * 24;
        Inked(img, [&](Image& l) {
            l.rect(x, y - 22, x + 16, y, Lit({110, 76, 50}, 0.2 - (i % 5) * 0.05));
            l.rect(x, y - 16, x + 16, y - 14, kIronC);
            l.rect(x, y - 8, x + 16, y - 6, kIronC);
        });
    }
    Inked(img, [&](Image& l) {
        l.polygon({{310, 300}, {380, 300}, {376, 316}, {314, 316}}, Lit(kWood, 0.2));
        for (int k = 0; k < 3; ++k) l.rect(316 + k * 20, 286, 330 + k * 20, 300, Lit({110, 76, 50}, 0.1));
        Wheel(l, 326, 322, 10, kWoodDark, 10);
        Wheel(l, 366, 322, 10, kWoodDark, 10);
    });
    Horse(s, 410, 318, 56, {120, 86, 56}, false);
    Person(s, 262, 420, 78, kLabourer, Pose::Swing, true, {-1, 0, 0});
    Person(s, 190, 430, 76, kGentleman, Pose::Stand);
}

// Winter fodder: the farmyard in snow, the cattle at the rack eating the stored hay, the
// farmer forking more from the stack, the barn behind.
void WinterFodder(Image& img, int seed) {
    Scene s = Begin(img, kWinter, 210, seed);
    Sky(s, 2);
    Hills(s, 198, 30, 100, {200, 206, 216}, 0.5, seed + 1);
    Ground(s, {226, 230, 236}, {236, 238, 242}, seed + 2);
    Foreground(s, {236, 238, 242}, seed + 9);
    for (int i = 0; i < 6; ++i) {
        const double x = 80 + i * 90, foot = 230 + Hash(i, 1) * 20, h = 50 + Hash(i, 2) * 20;
        img.line({x, foot}, {x, foot - h}, 2, Near(s, {70, 60, 56}, x, foot));
        for (int k = 0; k < 6; ++k) img.line({x, foot - h * (0.4 + k * 0.1)}, {x + (k % 2 ? 1 : -1) * h * 0.3, foot - h * (0.6 + k * 0.1)}, 1, Near(s, {80, 70, 64}, x, foot));
    }
    Building(s, 380, 272, 140, 56, 56, {150, 66, 50}, {236, 238, 242}, 0.0, seed + 3);
    Haystack(s, 110, 300, 100, true);
    Haystack(s, 190, 268, 60, true);
    Fence(s, 200, 318, 560, 300, 14);
    // The rack full of hay and the cattle at it, a calf beside.
    Inked(img, [&](Image& l) {
        l.rect(236, 306, 376, 311, kWood);
        for (int i = 0; i < 11; ++i) l.line({240.0 + i * 13, 311}, {234.0 + i * 13, 280}, 1.5, kWood);
        l.polygon({{236, 286}, {376, 286}, {368, 300}, {244, 300}}, kHay);
        l.polygon({{240, 286}, {372, 286}, {360, 276}, {252, 276}}, Lit(kHay, 0.3));
    });
    Beast(s, 268, 336, 62, true, {120, 70, 44}, true, seed + 5);
    Beast(s, 346, 330, 58, true, {70, 50, 40}, true, seed + 6);
    Beast(s, 412, 322, 40, true, {150, 100, 60}, true, seed + 7);
    // The farmer forking hay down from the stack, his cart.
    Person(s, 150, 412, 86, kFarmer, Pose::Swing, false, kWood);
    Inked(img, [&](Image& l) {
        l.polygon({{190, 392}, {280, 392}, {276, 412}, {194, 412}}, Lit(kWood, 0.2));
        l.polygon({{194, 392}, {276, 392}, {262, 376}, {206, 376}}, kHay);
        Wheel(l, 214, 420, 14, kWoodDark, 10);
        Wheel(l, 258, 420, 14, kWoodDark, 10);
    });
    for (int i = 0; i < 500; ++i) img.disc(kX0 + Hash(i, 3) * (kX1 - kX0), kY0 + Hash(i, 4) * (kY1 - kY0), 0.8, {250, 250, 255}, 0.8); // the snowfall
}

// Dynamite: a blast bursting in the mountain's rock where the line is being cut through, the
// navvies sheltering, the rails ending at the cutting.
void Dynamite(Image& img, int seed) {
    Scene s = Begin(img, kNoon, 250, seed);
    Sky(s, 4);
    Hills(s, 230, 150, 60, {130, 124, 120}, 0.35, seed + 1);
    Hills(s, 280, 80, 50, {140, 126, 104}, 0.15, seed + 2);
    Ground(s, {140, 126, 100}, {126, 110, 86}, seed + 3);
    Foreground(s, {126, 110, 86}, seed + 9);
    // Firs on the slopes, the navvies' hut and their barrows by the line.
    for (int i = 0; i < 9; ++i) Fir(s, 440 + i * 18, 260 + (i % 3) * 10, 40 + (i % 4) * 10, seed + 40 + i);
    for (int i = 0; i < 6; ++i) Fir(s, 70 + i * 20, 270 + (i % 2) * 8, 36 + (i % 3) * 10, seed + 50 + i);
    Building(s, 150, 300, 70, 30, 28, {130, 96, 66}, {90, 84, 80}, 0.0, seed + 4);
    Stack(s, 196, 278, 262, 5, true);
    for (int k = 0; k < 2; ++k)
        Inked(img, [&](Image& l) {
            const double x = 250 + k * 30, y = 318;
            l.polygon({{x - 12, y - 12}, {x + 8, y - 12}, {x + 6, y}, {x - 10, y}}, Lit(kWood, 0.2));
            Wheel(l, x + 10, y - 2, 4, kIronC, 6);
            l.line({x - 12, y - 12}, {x - 22, y - 4}, 1.5, kWood);
        });
    // The cutting: a cleft in the near slope.
    img.polygon({{300, 300}, {380, 180}, {420, 190}, {400, 330}}, [&](double x, double y) {
        return Lit({120, 100, 84}, (Noise2(x / 4, y / 4, seed) - 0.5) * 0.6 - 0.1);
    });
    // The blast: a burst of fire, smoke and flying rock.
    img.disc(390, 220, 50, {200, 190, 176}, 0.6);
    img.disc(380, 200, 40, {230, 224, 210}, 0.6);
    img.disc(392, 230, 22, {255, 200, 90}, 0.7);
    img.disc(392, 232, 10, {255, 246, 200});
    for (int i = 0; i < 40; ++i) {
        const double a = -Hash(i, 1) * kPi, d = 30 + Hash(i, 2) * 80;
        img.disc(392 + std::cos(a) * d, 230 + std::sin(a) * d * 0.8, 1.5 + Hash(i, 3) * 2, {90, 76, 64});
    }
    Rails(s, 120, 464, 300, 320, 60);
    Inked(img, [&](Image& l) { // a box of sticks with its fuse
        l.rect(110, 400, 160, 428, Lit(kWood, 0.2));
        for (int k = 0; k < 4; ++k) l.rect(116 + k * 10, 388, 124 + k * 10, 402, {180, 50, 40});
    });
    Person(s, 200, 420, 80, kLabourer, Pose::Bend, true);
    Person(s, 80, 430, 82, kGentleman, Pose::Stand);
}

// Rotary drilling: the steel derricks of the oil field in rows, the tanks, the pipes, the
// turning table at the nearest rig.
void RotaryDrilling(Image& img, int seed) {
    Scene s = Begin(img, kNoon, 220, seed);
    Sky(s, 5);
    Ground(s, {170, 150, 110}, {150, 126, 88}, seed + 1);
    Foreground(s, {150, 126, 88}, seed + 9);
    for (int i = 0; i < 14; ++i) Derrick(s, 90 + i * 36 + Hash(i, 1) * 10, 226 + Hash(i, 2) * 10, 40 + Hash(i, 3) * 16, {90, 92, 96}, true);
    for (int i = 0; i < 4; ++i) {
        const double x = 380 + i * 50, y = 290;
        Inked(img, [&](Image& l) {
            l.rect(x - 20, y - 30, x + 20, y, Lit({190, 190, 186}, 0.2 - i * 0.05));
            l.ellipse(x, y - 30, 20, 5, Lit({200, 200, 196}, 0.4));
        });
    }
    Derrick(s, 200, 380, 300, {80, 84, 90}, true);
    Inked(img, [&](Image& l) {
        l.polygon({{150, 380}, {250, 380}, {262, 396}, {138, 396}}, Lit(kIronC, 0.2)); // the floor
        l.ellipse(200, 378, 22, 6, kIronC);                                            // the table
        l.rect(197, 90, 203, 378, kSteelC);                                              // the pipe
        l.line({kX0, 420}, {380, 300}, 4, kIronC);                                       // a pipeline
    });
    Person(s, 250, 392, 60, kLabourer, Pose::Push);
    Person(s, 150, 392, 60, kLabourer, Pose::Stand, true);
}

// The oil refinery by night: its stills and cracking towers lit, the tanks, the works' lit
// windows, the flare burning and its glow on the clouds of steam, the lights on the basin.
void OilCracking(Image& img, int seed) {
    Scene s = Begin(img, kNight, 262, seed);
    Sky(s, 6);
    Rng rng(static_cast<std::uint32_t>(seed));
    for (int i = 0; i < 120; ++i)
        img.paint(static_cast<int>(kX0 + rng.unit() * (kX1 - kX0)), static_cast<int>(kY0 + rng.unit() * 120), {230, 230, 245}, 0.3 + rng.unit() * 0.5);
    img.disc(120, 80, 10, {236, 234, 220});
    img.disc(124, 77, 9, s.SkyAt(124, 77), 0.85);
    Sea(s, {26, 30, 52}, seed + 1);
    const Rgb dark{28, 28, 38}, steel{58, 60, 72};
    // The works' long sheds with their lit windows along the quay.
    for (int b = 0; b < 3; ++b) {
        const double x0 = kX0 + b * 110, x1 = x0 + 96, top = 236 - b * 6;
        img.rect(x0, top, x1, 264, dark);
        img.polygon({{x0 - 2, top}, {x1 + 2, top}, {x1 - 10, top - 10}, {x0 + 10, top - 10}}, steel);
        for (double wx = x0 + 6; wx < x1 - 6; wx += 9)
            if (Hash(static_cast<int>(wx), b) < 0.7) img.rect(wx, top + 8, wx + 4, top + 14, {250, 206, 120});
    }
    // The cracking towers and stills, their platforms lit, steam rising lit from below.
    for (int i = 0; i < 6; ++i) {
        const double x = 90 + i * 52, top = 100 + Hash(i, 1) * 70, w = 8 + Hash(i, 4) * 6;
        img.polygon({{x - w, 262}, {x - w * 0.8, top}, {x + w * 0.8, top}, {x + w, 262}}, [&](double px, double) { return Lit(steel, 0.2 - (px - x + w) / (2 * w) * 0.6); });
        for (double y = top + 10; y < 250; y += 18) {
            img.rect(x - w - 4, y, x + w + 4, y + 2, {70, 70, 84});
            img.disc(x + w + 4, y + 1, 1.4, {255, 220, 140});
            img.disc(x + w + 4, y + 1, 4, {255, 200, 120}, 0.2);
        }
        Smoke(img, x, top - 4, 0.7, -1, 70, 4, {120, 96, 100}, 0.35, seed + i);
    }
    // The tanks on the right, the pipe racks between.
    for (int i = 0; i < 4; ++i) {
        const double x = 420 + i * 44, top = 224 + (i % 2) * 6;
        img.shape(x - 20, top - 5, x + 20, 264, [&](double px, double py) { return py >= top || std::hypot((px - x) / 20, (py - top) / 5) <= 1; },
                  [&](double px, double) { return Lit(steel, 0.3 - (px - x + 20) / 40 * 0.7); });
        img.ellipse(x, top, 20, 5, {80, 80, 96});
        img.disc(x - 12, top + 10, 1.2, {255, 220, 140});
    }
    for (const double y : {196.0, 214.0, 232.0}) img.line({90, y}, {470, y + 4}, 2, {64, 64, 78});
    // The flare: the stack's flame and its glow on the smoke above.
    img.rect(380, 96, 386, 262, dark);
    img.disc(383, 80, 40, {255, 150, 60}, 0.18);
    img.disc(383, 80, 20, {255, 170, 70}, 0.35);
    img.polygon({{374, 96}, {392, 96}, {388, 66}, {383, 52}, {378, 68}}, {255, 200, 90});
    img.polygon({{379, 96}, {387, 96}, {385, 76}, {383, 70}}, {255, 246, 200});
    Smoke(img, 383, 50, 1, -0.4, 140, 7, {90, 60, 64}, 0.45, seed + 9);
    // The glow of the works on the smoke over it, and the second flare at the far end.
    for (int i = 0; i < 16; ++i) {
        const double x = 80 + i * 32, y = 70 + Hash(i, 7) * 60, r = 16 + Hash(i, 8) * 18;
        img.disc(x, y, r, Mix({120, 70, 70}, {230, 140, 80}, Hash(i, 9) * 0.6), 0.12 + Hash(i, 10) * 0.1);
    }
    img.rect(560, 150, 564, 262, dark);
    img.disc(562, 140, 16, {255, 150, 60}, 0.3);
    img.polygon({{556, 150}, {568, 150}, {565, 130}, {562, 120}, {559, 132}}, {255, 200, 90});
    // The jetty in front: its planks, bollards, a lamp and barrels waiting.
    img.polygon({{kX0, 400}, {250, 380}, {250, 392}, {kX0, 414}}, {60, 48, 40});
    for (double x = kX0 + 10; x < 250; x += 22) img.rect(x, 396 - (x - kX0) * 0.09, x + 3, 430 - (x - kX0) * 0.09, {40, 32, 28});
    img.line({130, 392}, {130, 330}, 2, {30, 28, 30});
    img.disc(130, 326, 16, {255, 200, 120}, 0.2);
    img.disc(130, 326, 3, {255, 236, 180});
    for (int k = 0; k < 5; ++k) {
        const double x = 160 + k * 16, y = 384 - k * 1.5;
        img.rect(x, y - 14, x + 12, y, Lit({90, 64, 44}, 0.25 - k * 0.05));
        img.rect(x, y - 10, x + 12, y - 9, {50, 50, 56});
    }
    // The lights on the water.
    for (int i = 0; i < 60; ++i) {
        const double x = kX0 + 10 + i * 8.6;
        if (Hash(i, 3) < 0.45) continue;
        img.line({x, 268}, {x + (Hash(i, 5) - 0.5) * 4, 290 + Hash(i, 4) * 90}, 1.5, {255, 200, 120}, 0.22);
    }
    img.line({383, 268}, {383, 420}, 5, {255, 170, 80}, 0.25);
    // A tanker at the jetty.
    Image ship(img.w(), img.h());
    figures::PaintMerchantShip(ship, 4, 90, 300, 200, {170, 40, 40});
    for (int y = 0; y < ship.h(); ++y)
        for (int x = 0; x < ship.w(); ++x)
            if (ship.alpha(x, y) > 0) img.paint(x, y, Mix(ship.at(x, y), {20, 20, 32}, 0.6), ship.alpha(x, y));
}

// The triple expansion engine: a cargo steamer leaving the port in the evening, its smoke
// trailing, the quay's cranes and warehouses, cargo waiting, the lighthouse on the mole.
void TripleExpansion(Image& img, int seed) {
    Scene s = Begin(img, kEvening, 250, seed);
    Sky(s, 5);
    Sea(s, {60, 80, 110}, seed + 1);
    // The mole and its lighthouse far out.
    img.rect(440, 242, kX1, 250, Near(s, {100, 90, 90}, 440, 250));
    img.polygon({{540, 242}, {544, 200}, {552, 200}, {556, 242}}, Near(s, {226, 216, 200}, 540, 250));
    img.disc(548, 196, 5, {255, 230, 160});
    // The quay in front at the left: its edge, the warehouses, two cranes, cargo.
    img.polygon({{kX0, 360}, {260, 330}, {260, kY1}, {kX0, kY1}}, [&](double x, double y) {
        return Lit({150, 140, 126}, (Noise2(x / 5, y / 3, seed) - 0.5) * 0.3 - (y - 330) / 600);
    });
    img.line({kX0, 360}, {260, 330}, 2, {80, 72, 66});
    Building(s, kX0, 300, 90, 80, 40, {150, 84, 60}, {90, 90, 100}, 0.3, seed + 3);
    for (const double x : {180.0, 236.0}) {
        Inked(img, [&](Image& l) {
            l.line({x, 340}, {x, 200}, 3, kIronC);
            l.line({x, 204}, {x + 70, 236}, 2.5, kIronC);
            l.line({x + 70, 236}, {x + 70, 290}, 1, kInk);
            l.rect(x + 62, 290, x + 78, 302, Lit(kWood, 0.2));
        });
    }
    props::Cargo(img, 70, 380, 200, 440, seed + 4);
    Image ship(img.w(), img.h());
    figures::PaintMerchantShip(ship, 4, 250, 300, 300, {170, 40, 40});
    img.over(ship);
    Smoke(img, 430, 196, -1, -0.25, 160, 8, {60, 58, 62}, 0.5, seed + 2);
    for (int i = 0; i < 30; ++i) {
        const double t = i / 30.0;
        img.disc(250 - t * 40, 302, 3 + t * 3, {236, 240, 240}, 0.4 * (1 - t));
    }
    Person(s, 120, 420, 80, kLabourer, Pose::Carry);
    Person(s, 210, 400, 76, kGentleman, Pose::Stand, true);
}

void PaintInvention(Image& img, int tech, int seed) {
    switch (tech) {
    case 0: LandClearing(img, seed); break;
    case 1: IronWorking(img, seed); break;
    case 2: CropRotation(img, seed); break;
    case 3: CottonGin(img, seed); break;
    case 4: ClipperHull(img, seed); break;
    case 5: DeepShaftMining(img, seed); break;
    case 6: SteamSawmill(img, seed); break;
    case 7: SelectiveBreeding(img, seed); break;
    case 8: PowerLoom(img, seed); break;
    case 9: ScrewPropeller(img, seed); break;
    case 10: SeedDrill(img, seed); break;
    case 11: RifledBarrel(img, seed); break;
    case 12: PortableSteamEngine(img, seed); break;
    case 13: Battle(img, seed, kNoon, 10, false, false); break;      // the breech loader
    case 14: Battle(img, seed, kOvercast, 2, false, true); break;    // the percussion cap, firing in the rain
    case 15: Warship(img, seed, kOvercast, 3, 0, 300); break;        // the ironclad
    case 16: RingSpinning(img, seed); break;
    case 17: MechanicalReaper(img, seed); break;
    case 18: GraftedOrchards(img, seed); break;
    case 19: OilDrilling(img, seed); break;
    case 20: WinterFodder(img, seed); break;
    case 21: Warship(img, seed, kNoon, 4, 2, 320); break;            // the steel hull
    case 22: MachineGun(img, seed); break;
    case 23: Dynamite(img, seed); break;
    case 24: TripleExpansion(img, seed); break;
    case 25: Battle(img, seed, kNoon, 22, true, false); break;      // smokeless powder: the guns' clear air
    case 26: RotaryDrilling(img, seed); break;
    case 27: Warship(img, seed, kGolden, 6, 5, 340); break;          // the turbine's dreadnought
    default: OilCracking(img, seed); break;
    }
}

} // namespace

bool DrawAnnouncement(const ArtRequest& r, Canvas& out) {
    int tech = -1;
    for (int t = 0; t < kTechnologies; ++t)
        if (2199 + kAnnouncement[t] == r.number) tech = t;
    if (tech < 0) return false;
    const double w = r.width, h = r.height;
    Image img(r.width, r.height);
    PaintInvention(img, tech, r.number);
    // The wood round the frame, over whatever the painting left beyond its box.
    panel::Wood(img, 0, 0, w, kY0 - 8, r.number, kWoodDark);
    panel::Wood(img, 0, kY1 + 8, w, h, r.number, kWoodDark);
    panel::Wood(img, 0, kY0 - 8, kX0 - 8, kY1 + 8, r.number, kWoodDark);
    panel::Wood(img, kX1 + 8, kY0 - 8, w, kY1 + 8, r.number, kWoodDark);
    // The gilt frame round the painting.
    panel::InkBox(img, kX0 - 1, kY0 - 1, kX1 + 1, kY1 + 1);
    panel::BrassFrame(img, kX0 - 9, kY0 - 9, kX1 + 9, kY1 + 9, 8);
    // The caption card, its shadow on the frame.
    img.rect(kCardX0 + 4, kCardY0 + 4, kCardX1 + 4, kCardY1 + 4, kInk, 0.45);
    panel::Paper(img, kCardX0, kCardY0, kCardX1, kCardY1, r.number + 1, panel::kPaperLight);
    panel::InkBox(img, kCardX0, kCardY0, kCardX1, kCardY1);
    panel::InkBox(img, kCardX0 + 3, kCardY0 + 3, kCardX1 - 3, kCardY1 - 3, kInkFaint);
    // A printer's tailpiece below the longest account the card holds (six lines from 335).
    const double cx = (kCardX0 + kCardX1) / 2, cy = 446;
    img.polygon({{cx, cy - 4}, {cx + 6, cy}, {cx, cy + 4}, {cx - 6, cy}}, kInkFaint);
    for (const double side : {-1.0, 1.0}) {
        img.curve({cx + side * 9, cy}, {cx + side * 24, cy - 7}, {cx + side * 38, cy + 6}, {cx + side * 56, cy}, 1.2, kInkFaint);
        img.curve({cx + side * 56, cy}, {cx + side * 64, cy - 3}, {cx + side * 70, cy - 1}, {cx + side * 74, cy + 2}, 0.9, kInkFaint);
        img.disc(cx + side * 78, cy + 2, 1.4, kInkFaint);
    }
    // Every announcement shows in the place of 2200, under the screen's tool bar and beside
    // its end and query buttons.
    screens::PaintFaces(img, 2200);
    ground::SetOffTexts(img, r, [](const ground::TextSpot&) { return ground::Ink::Dark; }, 2200);
    panel::Finish(img, r, out);
    return true;
}

KV_ART_FAMILY(InventionAnnouncements, 2199, 2227, DrawAnnouncement);

} // namespace kvtools::art
