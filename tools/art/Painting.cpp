#include "art/Painting.h"

#include "art/Figures.h"
#include "art/Panels.h"
#include "art/Style.h"

#include <algorithm>
#include <cmath>

namespace kvtools::art::paint {

using namespace style;

namespace {

const Rgb kSkin{222, 176, 136};

} // namespace

// ---- The light of the scene ----

const Light kMorning{{92, 134, 184}, {156, 186, 206}, {236, 222, 190}, {255, 236, 180}, {150, 170}, 90, false};
const Light kNoon{{76, 120, 178}, {130, 170, 204}, {214, 222, 214}, {255, 248, 220}, {420, 60}, 70, false};
const Light kGolden{{86, 116, 160}, {170, 176, 180}, {246, 214, 150}, {255, 220, 140}, {470, 190}, 120, false};
const Light kEvening{{46, 60, 110}, {150, 110, 130}, {250, 170, 100}, {255, 210, 130}, {420, 205}, 110, true};
const Light kOvercast{{120, 128, 140}, {160, 164, 166}, {204, 198, 184}, {236, 230, 210}, {200, 120}, 160, false};
const Light kWinter{{132, 150, 176}, {178, 190, 204}, {226, 226, 226}, {250, 240, 220}, {180, 180}, 90, true};
const Light kNight{{18, 22, 50}, {42, 44, 88}, {120, 80, 100}, {250, 170, 90}, {330, 230}, 80, false};

Scene::Scene(Image& image, Box b, const Light& l, double h, int s) : img(image), box(b), light(l), horizon(h), seed(s) {
    for (int y = 0; y < img.h(); ++y) {
        const double t = std::clamp((y - box.y0) / (horizon - box.y0), 0.0, 1.0);
        rows_.push_back(Ramp({{0.0, light.zenith}, {0.6, light.sky}, {1.0, light.low}}, t));
    }
    for (int x = 0; x < img.w(); ++x) horizon_.push_back(SkyAt(x, horizon - 2));
}

Rgb Scene::SkyAt(double x, double y) const {
    const Rgb c = rows_[static_cast<std::size_t>(std::clamp(static_cast<int>(y), 0, img.h() - 1))];
    const double dx = (x - light.at.x) / 1.4, dy = y - light.at.y, d2 = dx * dx + dy * dy;
    // The glow is too faint to matter beyond eight of its reaches.
    if (d2 > 64 * light.glow * light.glow) return c;
    return Mix(c, light.sun, 0.75 * std::exp(-std::sqrt(d2) / light.glow));
}

Rgb Scene::Hazed(Rgb c, double x, double far) const {
    if (far <= 0) return c;
    return Mix(c, horizon_[static_cast<std::size_t>(std::clamp(static_cast<int>(x), 0, img.w() - 1))], std::clamp(far, 0.0, 1.0) * 0.7);
}

double Scene::Far(double y) const { return std::clamp(9 / (std::max(0.0, y - horizon) + 9), 0.0, 1.0); }

double Scene::Depth(double y) const { return std::clamp(1 - (y - horizon) / (box.y1 - horizon), 0.0, 1.0); }

double Scene::SunSide(double x) const { return light.at.x > x ? 1 : -1; }

// ---- The landscape ----

void Sky(Scene& s, int clouds) {
    for (int y = static_cast<int>(s.box.y0); y <= static_cast<int>(s.horizon) + 1; ++y)
        for (int x = static_cast<int>(s.box.x0); x < static_cast<int>(s.box.x1); ++x) s.img.paint(x, y, s.SkyAt(x, y));
    if (s.light.disc) {
        s.img.disc(s.light.at.x, s.light.at.y, 15, Mix(s.light.sun, {255, 255, 240}, 0.4), 0.6);
        s.img.disc(s.light.at.x, s.light.at.y, 11, {255, 252, 236});
    }
    // Heaped clouds: soft puffs on a flat base, lit on the sun's side and above, their
    // undersides in the sky's shadow colour; smaller and flatter toward the horizon.
    Rng rng(static_cast<std::uint32_t>(s.seed) * 7 + 1);
    const Rgb shadow = Mix(s.light.zenith, {120, 116, 130}, 0.55);
    // Under a dark sky the clouds are lit only dimly.
    const double dim = std::clamp(1 - Luminance(s.light.sky) * 4, 0.0, 1.0) * 0.7;
    for (int c = 0; c < clouds; ++c) {
        const double low = rng.unit();
        const double cx = s.box.x0 + rng.unit() * (s.box.x1 - s.box.x0), base = s.box.y0 + 30 + low * (s.horizon - s.box.y0 - 50);
        const double size = (14 + rng.unit() * 22) * (1.1 - low * 0.6), flat = 0.55 + low * 0.3;
        const int puffs = 6 + rng.below(6);
        for (int p = 0; p < puffs; ++p) {
            const double u = (rng.unit() - 0.5) * 2;
            const double px = cx + u * size * 2.2, r = size * (0.5 + 0.5 * (1 - std::abs(u))) * (0.7 + rng.unit() * 0.5);
            const double py = base - r * (0.5 + rng.unit() * 0.4) * flat;
            for (int y = static_cast<int>(py - r); y <= static_cast<int>(std::min(base + 2, py + r)); ++y)
                for (int x = static_cast<int>(px - r * 1.3); x <= static_cast<int>(px + r * 1.3); ++x) {
                    const double dx = (x - px) / (r * 1.3), dy = (y - py) / r, d = std::sqrt(dx * dx + dy * dy);
                    if (d >= 1) continue;
                    const double edge = Smooth(1.0, 0.55, d + (Noise2(x / 3.0, y / 3.0, s.seed + c) - 0.5) * 0.3);
                    const double under = Smooth(base - 4, base + 2, y);
                    const double lit = std::clamp(0.55 - dy * 0.5 + dx * s.SunSide(x) * 0.25 - under * 0.6, 0.0, 1.0);
                    const Rgb col = Scale(Mix(shadow, Mix({255, 252, 246}, s.light.sun, 0.35), lit), 1 - dim);
                    s.img.paint(x, y, Mix(col, s.SkyAt(x, y), low * 0.35), edge * 0.85);
                }
        }
    }
}

// A range of hills: its ridge from the noise, filled down to the foot of the picture, the
// nearer ranges darker and the far ones lost in the haze.
void Hills(Scene& s, double base, double height, double wave, Rgb colour, double far, int seed) {
    for (int x = static_cast<int>(s.box.x0); x < static_cast<int>(s.box.x1); ++x) {
        const double ridge = base - height * Fractal1(x / wave, seed);
        const Rgb c = s.Hazed(colour, x, far);
        const double grain = (Noise1(x / 7.0, seed + 1) - 0.5) * 0.12;
        for (int y = static_cast<int>(std::floor(ridge)); y < static_cast<int>(s.box.y1); ++y) {
            const double a = Smooth(ridge, ridge + 1, y);
            // Lit along the ridge, darker down the slope, with the folds of the land.
            const double shade = grain + std::sin(y / 5.0 + x / 23.0) * 0.03 + (1 - Smooth(ridge, ridge + 6, y)) * 0.15 - Smooth(ridge, ridge + 40, y) * 0.08;
            s.img.paint(x, y, Lit(c, shade), a);
        }
    }
}

// The near ground from the horizon down: `near` at the foot, `distant` at the horizon, with
// strokes of grass or stubble.
void Ground(Scene& s, Rgb distant, Rgb near, int seed) {
    for (int y = static_cast<int>(s.horizon); y < static_cast<int>(s.box.y1); ++y) {
        const double depth = s.Depth(y), far = s.Far(y);
        for (int x = static_cast<int>(s.box.x0); x < static_cast<int>(s.box.x1); ++x) {
            const double n = Noise2(x / (30 + 60 * depth), y / (8 + 10 * depth), seed) * 0.7 + Noise2(x / (9 + 20 * depth), y / (3 + 4 * depth), seed + 2) * 0.3;
            const double stroke = Noise2(x / (1.5 + depth * 3), y / (0.8 + depth), seed + 1);
            Rgb c = Mix(near, distant, depth);
            c = Lit(c, (n - 0.5) * 0.3 + (stroke - 0.5) * 0.22 * (1 - depth));
            s.img.paint(x, y, s.Hazed(c, x, far));
        }
    }
}

void Foreground(Scene& s, Rgb ground, int seed) {
    Rng rng(static_cast<std::uint32_t>(seed) * 31 + 7);
    const double top = s.horizon + (s.box.y1 - s.horizon) * 0.4;
    for (int i = 0; i < 420; ++i) {
        const double t = std::sqrt(rng.unit()), y = top + t * (s.box.y1 - top), x = s.box.x0 + rng.unit() * (s.box.x1 - s.box.x0);
        const double size = 1.5 + t * 5 * (0.6 + rng.unit() * 0.8);
        const double kind = rng.unit();
        if (kind < 0.72) { // a tuft: a few blades leaning from one root
            const Rgb blade = Lit(ground, (rng.unit() < 0.5 ? 0.25 : -0.3) + (rng.unit() - 0.5) * 0.2);
            for (int b = 0; b < 4; ++b) {
                const double lean = (b - 1.5) * 0.35 + (rng.unit() - 0.5) * 0.3;
                s.img.line({x + b * 0.6, y}, {x + b * 0.6 + lean * size, y - size * (0.8 + rng.unit() * 0.5)}, std::max(0.7, size * 0.12), blade, 0.85);
            }
        } else if (kind < 0.9) { // a stone, lit from the upper left
            s.img.ellipse(x + size * 0.3, y + size * 0.15, size * 0.7, size * 0.25, kInk, 0.25);
            s.img.ellipse(x, y, size * 0.6, size * 0.38, Lit({150, 142, 130}, -0.1));
            s.img.ellipse(x - size * 0.15, y - size * 0.1, size * 0.35, size * 0.2, Lit({150, 142, 130}, 0.35));
        } else { // a flower on its stalk
            const Rgb petal = rng.unit() < 0.5 ? Rgb{236, 226, 120} : rng.unit() < 0.5 ? Rgb{230, 230, 236} : Rgb{200, 80, 90};
            s.img.line({x, y}, {x, y - size}, 0.8, Lit(ground, -0.3), 0.8);
            s.img.disc(x, y - size, std::max(0.8, size * 0.22), petal);
        }
    }
}

// The sea from the horizon down: the colour deepening toward the viewer, the swell's crests,
// the sun's path glittering.
void Sea(Scene& s, Rgb water, int seed) {
    for (int y = static_cast<int>(s.horizon); y < static_cast<int>(s.box.y1); ++y) {
        const double far = s.Depth(y);
        for (int x = static_cast<int>(s.box.x0); x < static_cast<int>(s.box.x1); ++x) {
            const double wave = Noise2(x / (6 + 30 * (1 - far)), y / (1 + 3 * (1 - far)), seed);
            Rgb c = Mix(Lit(water, -0.25), s.SkyAt(x, s.horizon - 4), far * 0.7);
            c = Lit(c, (wave - 0.5) * 0.7);
            const double path = std::exp(-std::abs(x - s.light.at.x) / (20 + 60 * (1 - far)));
            if (wave > 0.62) c = Mix(c, s.light.sun, path * 0.8);
            if (wave > 0.78) c = Mix(c, {240, 244, 240}, 0.35 * (1 - far)); // foam on the crests
            s.img.paint(x, y, c);
        }
    }
}

// A line of distant woods along y: a bumpy dark silhouette in the haze.
void Woods(Scene& s, double x0, double x1, double y, double height, Rgb colour, double far, int seed) {
    for (int x = static_cast<int>(x0); x < static_cast<int>(x1); ++x) {
        const double top = y - height * (0.55 + 0.45 * Fractal1(x / 4.0, seed));
        for (int py = static_cast<int>(top); py <= static_cast<int>(y); ++py)
            s.img.paint(x, py, s.Hazed(Lit(colour, 0.3 - (py - top) / height * 0.5 + Noise2(x / 2.0, py / 2.0, seed) * 0.2), x, far), Smooth(top, top + 1, py));
    }
}

// A broad-leaved tree, its crown in masses lit from the sun's side.
void Tree(Scene& s, double x, double foot, double h, Rgb leaf, int seed) {
    Image& img = s.img;
    const double far = s.Far(foot), r = h * 0.36;
    const Rgb c = s.Hazed(leaf, x, far);
    img.ellipse(x + h * 0.18 * -s.SunSide(x), foot, h * 0.34, h * 0.06, kInk, 0.25 * (1 - far));
    img.line({x, foot}, {x - h * 0.02, foot - h * 0.5}, std::max(1.0, h * 0.06), s.Hazed(kWoodDark, x, far * far));
    Rng rng(static_cast<std::uint32_t>(seed));
    for (int i = 0; i < 7; ++i) {
        const double lx = x + (rng.unit() - 0.5) * r * 1.4, ly = foot - h * 0.62 + (rng.unit() - 0.6) * r * 1.1, lr = r * (0.45 + rng.unit() * 0.35);
        img.shape(lx - lr, ly - lr, lx + lr, ly + lr,
                  [&](double px, double py) { return std::hypot(px - lx, py - ly) <= lr * (0.88 + 0.2 * Noise2(px / 2, py / 2, seed + i)); },
                  [&](double px, double py) {
                      const double f = ((px - lx) * s.SunSide(px) * 0.7 - (py - ly)) / lr;
                      return Lit(c, f * 0.35 + (Noise2(px / 1.5, py / 1.5, seed + 20 + i) - 0.5) * 0.4);
                  });
    }
}

// A fir: tiers of dark boughs on a straight stem.
void Fir(Scene& s, double x, double foot, double h, int seed) {
    const Rgb c = s.Hazed({48, 74, 52}, x, s.Far(foot));
    s.img.line({x, foot}, {x, foot - h}, std::max(1.0, h * 0.04), s.Hazed(kWoodDark, x, s.Far(foot)));
    for (int t = 0; t < 5; ++t) {
        const double top = foot - h + t * h * 0.17, half = h * (0.1 + t * 0.055);
        s.img.polygon({{x, top}, {x + half, top + h * 0.24}, {x - half, top + h * 0.24}}, [&](double px, double) {
            return Lit(c, ((px - x) * s.SunSide(px) / half) * 0.25 + Hash(seed, t) * 0.1);
        });
    }
}

// Smoke or steam from (x, y), drifting along (dx, dy) over `length`, swelling as it rises.
void Smoke(Image& img, double x, double y, double dx, double dy, double length, double r0, Rgb colour, double alpha, int seed) {
    // Billows along a wandering path: each puff lit on its upper side, thinning as it spreads.
    const int puffs = static_cast<int>(length / (r0 * 0.6)) + 3;
    for (int i = 0; i < puffs; ++i) {
        const double t = static_cast<double>(i) / puffs, r = r0 * (1 + t * 2.4) * (0.8 + 0.4 * Noise1(t * 9, seed + 3));
        const double wob = (Noise1(t * 4, seed) - 0.5) * r * 2.2, side = (Noise1(t * 7, seed + 1) - 0.5) * r;
        const Pt c{x + dx * length * t + wob, y + dy * length * t - wob * 0.3 + side};
        const double a = alpha * (1 - t * 0.85);
        img.disc(c.x, c.y, r, Lit(colour, -0.1 - t * 0.15), a * 0.8);
        img.disc(c.x - r * 0.25, c.y - r * 0.3, r * 0.7, Lit(colour, 0.25 - t * 0.2), a * 0.7);
    }
}

// A building seen corner-on: the front face w wide from x, a side face `side` wide receding
// up to the right, walls h high to the eaves, a pitched roof whose ridge runs across.
void Building(Scene& s, double x, double foot, double w, double h, double side, Rgb wall, Rgb roof, double windows, int seed) {
    Image& img = s.img;
    const double far = s.Far(foot), rise = side * 0.55, ridge = foot - h - rise - side * 0.2;
    const Rgb front = s.Hazed(Lit(wall, 0.12), x, far), flank = s.Hazed(Lit(wall, -0.35), x, far);
    img.polygon({{x + w, foot}, {x + w + side, foot - side * 0.35}, {x + w + side, foot - h - side * 0.35}, {x + w + side / 2, ridge}, {x + w, foot - h}}, flank);
    img.rect(x, foot - h, x + w, foot, front);
    img.texture(x, foot - h, x + w + side, foot, 2, 0.05, seed);
    for (double wy = foot - h + h * 0.18; wy + h * 0.16 < foot - h * 0.15; wy += h * 0.34)
        for (double wx = x + w * 0.12; wx + w * 0.08 < x + w - w * 0.08; wx += std::max(6.0, w * 0.2))
            img.rect(wx, wy, wx + std::max(2.0, w * 0.07), wy + h * 0.16,
                     Hash(static_cast<int>(wx) + seed, static_cast<int>(wy)) < windows ? Rgb{250, 206, 120} : s.Hazed({52, 56, 70}, x, far));
    img.polygon({{x - 2, foot - h}, {x + w + 2, foot - h}, {x + w + side / 2 + 1, ridge}, {x + side / 2 - 1, ridge}},
                [&](double, double py) { return s.Hazed(Lit(roof, 0.35 - (py - ridge) / std::max(1.0, foot - h - ridge) * 0.4), x, far); });
}

// ---- People and beasts (facing right unless `left`) ----

const Dress kLabourer{{150, 120, 90}, {90, 84, 80}, {70, 62, 54}, 0};
const Dress kFarmer{{196, 186, 160}, {100, 88, 70}, {150, 120, 70}, 2};
const Dress kSmith{{170, 150, 120}, {70, 64, 60}, {60, 50, 40}, 4};
const Dress kGentleman{{48, 46, 56}, {80, 76, 80}, {30, 28, 34}, 1};
const Dress kWoman{{120, 70, 70}, {150, 120, 110}, {236, 230, 214}, 3};
const Dress kSailor{{60, 70, 110}, {220, 218, 206}, {40, 40, 60}, 0};

// Lays a figure painted on its own layer, mirrored about x = axis when `left`.
void Lay(Image& img, const Image& layer, bool left, double axis) {
    for (int y = 0; y < layer.h(); ++y)
        for (int x = 0; x < layer.w(); ++x) {
            if (layer.alpha(x, y) <= 0) continue;
            const int tx = left ? static_cast<int>(std::lround(2 * axis - x)) : x;
            img.paint(tx, y, layer.at(x, y), layer.alpha(x, y), layer.crisp(x, y));
        }
}

// A person, feet on `foot` round x, h tall, lit from the upper left; `tool` (when given) is
// drawn from the hands' point along the pose.
void Person(Scene& s, double x, double foot, double h, const Dress& d, Pose pose, bool left, Rgb tool, double ground) {
    Image layer(s.img.w(), s.img.h());
    Image& img = layer;
    const double far = s.Far(ground >= 0 ? ground : foot);
    const auto C = [&](Rgb c) { return s.Hazed(c, x, far); };
    const double bend = pose == Pose::Bend ? h * 0.22 : pose == Pose::Push ? h * 0.1 : 0;
    const double hip = foot - h * 0.47, shoulderY = foot - h * 0.8 + bend * 0.8, shoulderX = x + bend;
    const double tw = h * 0.11, lw = h * 0.075;
    const bool skirt = d.hatKind == 3;
    // Legs.
    const double stride = pose == Pose::Walk || pose == Pose::Push ? h * 0.16 : h * 0.04;
    if (skirt) {
        img.polygon({{x - tw * 0.9, hip - h * 0.04}, {x + tw * 0.9, hip - h * 0.04}, {x + tw * 1.6, foot}, {x - tw * 1.5, foot}}, [&](double px, double) {
            return C(Lit(d.trousers, 0.2 - (px - x + tw) / (3 * tw) * 0.5));
        });
    } else {
        img.line({x - tw * 0.3, hip}, {x - stride, foot - lw * 0.4}, lw, C(Lit(d.trousers, -0.3)));
        img.line({x + tw * 0.3, hip}, {x + stride, foot - lw * 0.4}, lw, C(d.trousers));
        img.rect(x - stride - lw * 0.6, foot - lw * 0.6, x - stride + lw * 0.9, foot, C({40, 32, 28}));
        img.rect(x + stride - lw * 0.5, foot - lw * 0.6, x + stride + lw, foot, C({40, 32, 28}));
    }
    // The body, leaning when the pose bends it.
    img.polygon({{shoulderX - tw, shoulderY}, {shoulderX + tw, shoulderY}, {x + tw * 0.9, hip + h * 0.04}, {x - tw * 1.05, hip + h * 0.04}},
                [&](double px, double) { return C(Lit(d.coat, 0.3 - (px - shoulderX + tw) / (2 * tw) * 0.55)); });
    // Arms and the hands' point.
    Pt hand{shoulderX + tw * 0.9, shoulderY + h * 0.3};
    Pt tip = hand;
    switch (pose) {
    case Pose::Stand: hand = {shoulderX + tw * 0.6, shoulderY + h * 0.3}; tip = hand; break;
    case Pose::Walk: hand = {shoulderX + tw * 1.4, shoulderY + h * 0.27}; tip = hand; break;
    case Pose::Swing: hand = {shoulderX + tw * 0.8, shoulderY - h * 0.22}; tip = {hand.x + h * 0.22, hand.y - h * 0.12}; break;
    case Pose::Bend: hand = {shoulderX + tw * 2.2, foot - h * 0.12}; tip = {hand.x + h * 0.1, foot}; break;
    case Pose::Push: hand = {shoulderX + h * 0.3, shoulderY + h * 0.08}; tip = hand; break;
    case Pose::Carry: hand = {shoulderX - tw * 0.2, shoulderY - h * 0.04}; tip = hand; break;
    }
    img.line({shoulderX - tw * 0.7, shoulderY + h * 0.03}, {hand.x - tw * 0.5, hand.y + h * 0.02}, lw * 0.9, C(Lit(d.coat, -0.3)));
    if (tool.r >= 0) img.line(hand, tip, std::max(1.0, h * 0.035), C(tool));
    if (pose == Pose::Swing) img.line({hand.x - h * 0.06, hand.y + h * 0.08}, tip, std::max(1.0, h * 0.03), C(kWood));
    if (pose == Pose::Carry) img.ellipse(shoulderX - tw * 1.1, shoulderY - h * 0.02, tw * 1.3, h * 0.08, C({196, 176, 130}));
    img.line({shoulderX + tw * 0.6, shoulderY + h * 0.03}, hand, lw * 0.95, C(d.coat));
    img.disc(hand.x, hand.y, lw * 0.55, C(kSkin));
    // Head and hat.
    const double hx = shoulderX + tw * 0.2 + bend * 0.3, hy = shoulderY - h * 0.09;
    img.disc(hx, hy, h * 0.065, C(kSkin));
    const double hr = h * 0.065;
    switch (d.hatKind) {
    case 0: img.ellipse(hx, hy - hr * 0.6, hr * 1.1, hr * 0.6, C(d.hat)), img.rect(hx, hy - hr * 0.5, hx + hr * 1.5, hy - hr * 0.2, C(Lit(d.hat, -0.3))); break;
    case 1: img.rect(hx - hr * 0.85, hy - hr * 2.6, hx + hr * 0.85, hy - hr * 0.5, C(d.hat)), img.rect(hx - hr * 1.4, hy - hr * 0.7, hx + hr * 1.4, hy - hr * 0.4, C(d.hat)); break;
    case 2: img.ellipse(hx, hy - hr * 0.5, hr * 2.0, hr * 0.35, C(d.hat)), img.ellipse(hx, hy - hr * 0.9, hr * 0.9, hr * 0.6, C(d.hat)); break;
    case 3: img.ellipse(hx - hr * 0.2, hy - hr * 0.3, hr * 1.25, hr * 1.15, C(d.hat)), img.disc(hx + hr * 0.2, hy + hr * 0.1, hr * 0.75, C(kSkin)); break;
    default: img.ellipse(hx - hr * 0.2, hy - hr * 0.6, hr * 0.95, hr * 0.55, C({70, 50, 36})); break;
    }
    layer.outline(s.Hazed(kInk, x, far));
    Lay(s.img, layer, left, x);
}

// A sheep or a cow grazing, facing right unless `left`.
void Beast(Scene& s, double x, double foot, double h, bool cow, Rgb coat, bool left, int seed) {
    Image layer(s.img.w(), s.img.h());
    const double far = s.Far(foot);
    const auto C = [&](Rgb c) { return s.Hazed(c, x, far); };
    const double bl = h * (cow ? 0.72 : 0.6), by = foot - h * (cow ? 0.56 : 0.5), bh = h * (cow ? 0.25 : 0.3);
    const Rgb dark = cow ? Lit(coat, -0.45) : Rgb{50, 44, 40};
    // Legs: the far pair in shade, tapering to the hooves.
    const double legTop = by + bh * 0.5, lw = h * (cow ? 0.1 : 0.07);
    for (const double lx : {-0.55, -0.3, 0.45, 0.68}) {
        const bool near = lx == -0.55 || lx == 0.45;
        layer.polygon({{x + bl * lx - lw * 0.6, legTop}, {x + bl * lx + lw * 0.6, legTop}, {x + bl * lx + lw * 0.35, foot - lw * 0.4}, {x + bl * lx - lw * 0.35, foot - lw * 0.4}},
                      C(near ? Lit(cow ? coat : dark, -0.05) : Lit(cow ? coat : dark, -0.4)));
        layer.rect(x + bl * lx - lw * 0.45, foot - lw * 0.5, x + bl * lx + lw * 0.45, foot, C({40, 34, 30}));
    }
    // The body, lit from above and the left; a cow's patches, a sheep's fleece.
    layer.shape(x - bl, by - bh, x + bl, by + bh, [&](double px, double py) { return std::pow(std::abs(px - x) / bl, 2.2) + std::pow(std::abs(py - by) / bh, 2.2) <= 1; },
                [&](double px, double py) {
                    const double f = -(px - x) / bl * 0.25 - (py - by) / bh * 0.45;
                    Rgb c = Lit(coat, f + (cow ? 0 : (Noise2(px / 1.2, py / 1.2, seed) - 0.5) * 0.45));
                    if (cow && Noise2(px / (h * 0.22), py / (h * 0.22), seed) > 0.7) c = Lit({236, 230, 220}, f);
                    return C(c);
                });
    // The tail, the neck and the head held forward, the ears and a cow's horns.
    layer.curve({x - bl * 0.95, by - bh * 0.5}, {x - bl * 1.1, by}, {x - bl * 1.05, by + bh * 0.8}, {x - bl * 1.0, by + bh * 1.5}, std::max(1.0, h * 0.03), C(dark));
    const Pt head{x + bl * 1.18, by - bh * 0.15};
    layer.polygon({{x + bl * 0.72, by - bh * 0.8}, {head.x - h * 0.02, head.y - h * 0.12}, {head.x + h * 0.14, head.y + h * 0.08}, {head.x + h * 0.1, head.y + h * 0.16},
                   {x + bl * 0.78, by + bh * 0.6}},
                  [&](double, double py) { return C(Lit(cow ? coat : dark, 0.2 - (py - head.y) / h)); });
    layer.ellipse(head.x + h * 0.11, head.y + h * 0.11, h * 0.05, h * 0.04, C(cow ? Rgb{200, 150, 140} : Rgb{70, 60, 56})); // the muzzle
    layer.ellipse(head.x - h * 0.05, head.y - h * 0.11, h * 0.05, h * 0.025, C(Lit(cow ? coat : dark, -0.2)));                  // the ear
    if (cow) layer.curve({head.x - h * 0.01, head.y - h * 0.12}, {head.x, head.y - h * 0.2}, {head.x + h * 0.05, head.y - h * 0.22}, {head.x + h * 0.08, head.y - h * 0.2}, std::max(1.0, h * 0.025), C({226, 216, 196}));
    layer.outline(s.Hazed(kInk, x, s.Far(foot)));
    Lay(s.img, layer, left, x);
}

// A horse, through the figures' painter, facing right unless `left`.
Pt Horse(Scene& s, double x, double foot, double h, Rgb coat, bool left) {
    Image layer(s.img.w(), s.img.h());
    Image& l = layer;
    const double far = s.Far(foot);
    const auto C = [&](Rgb c) { return s.Hazed(c, x, far); };
    const Rgb dark = Lit(coat, -0.6);
    const auto P = [&](double dx, double dy) { return Pt{x + dx * h, foot - dy * h}; };
    // A leg from its top down through its joint to the hoof, tapering.
    const auto leg = [&](Pt top, Pt joint, Pt fetlock, Rgb c) {
        const double w0 = h * 0.075, w1 = h * 0.045, w2 = h * 0.03;
        l.polygon({{top.x - w0, top.y}, {top.x + w0, top.y}, {joint.x + w1, joint.y}, {joint.x - w1, joint.y}}, C(c));
        l.polygon({{joint.x - w1, joint.y}, {joint.x + w1, joint.y}, {fetlock.x + w2, fetlock.y}, {fetlock.x - w2, fetlock.y}}, C(c));
        l.polygon({{fetlock.x - w2, fetlock.y}, {fetlock.x + w2 * 1.4, fetlock.y}, {fetlock.x + w2 * 1.8, foot}, {fetlock.x - w2 * 1.2, foot}}, C({40, 34, 30}));
    };
    // The far legs in shade first.
    leg(P(0.3, 0.44), P(0.31, 0.22), P(0.32, 0.05), Lit(coat, -0.35));
    leg(P(-0.26, 0.44), P(-0.31, 0.24), P(-0.27, 0.05), Lit(coat, -0.35));
    // The tail.
    l.curve(P(-0.44, 0.6), P(-0.52, 0.55), P(-0.53, 0.42), P(-0.5, 0.28), h * 0.05, C(dark));
    // The body: hindquarters, barrel and chest, lit from above and the left.
    const auto mass = [&](double cx, double cy, double rx, double ry) {
        const Pt c = P(cx, cy);
        l.shape(c.x - rx * h, c.y - ry * h, c.x + rx * h, c.y + ry * h,
                [&](double px, double py) { return std::pow((px - c.x) / (rx * h), 2) + std::pow((py - c.y) / (ry * h), 2) <= 1; },
                [&](double px, double py) { return C(Lit(coat, -(py - c.y) / (ry * h) * 0.35 - (px - c.x) / (rx * h) * 0.12 + 0.05)); });
    };
    mass(-0.3, 0.52, 0.17, 0.14);
    mass(-0.02, 0.5, 0.3, 0.12);
    mass(0.26, 0.51, 0.13, 0.13);
    // The neck arching up to the head, the mane along it.
    l.polygon({P(0.2, 0.6), P(0.36, 0.44), P(0.5, 0.82), P(0.42, 0.93)}, [&](double px, double) { return C(Lit(coat, 0.15 - (px - x) / h * 0.3)); });
    l.polygon({P(0.42, 0.95), P(0.5, 0.9), P(0.64, 0.72), P(0.6, 0.67), P(0.48, 0.76)}, [&](double, double py) { return C(Lit(coat, 0.25 - (py - (foot - 0.95 * h)) / h)); });
    l.polygon({P(0.43, 0.95), P(0.45, 1.02), P(0.47, 0.94)}, C(coat)); // the ear
    l.line(P(0.2, 0.62), P(0.42, 0.94), h * 0.035, C(dark));          // the mane
    l.disc(x + 0.5 * h, foot - 0.86 * h, std::max(0.6, h * 0.012), C({20, 16, 14}));
    // The near legs, the hind one bent at the hock.
    leg(P(0.24, 0.44), P(0.25, 0.22), P(0.26, 0.05), coat);
    leg(P(-0.33, 0.44), P(-0.38, 0.24), P(-0.34, 0.05), coat);
    layer.outline(s.Hazed(kInk, x, far));
    Lay(s.img, layer, left, x);
    const Pt saddle = P(-0.05, 0.64);
    return left ? Pt{2 * x - saddle.x, saddle.y} : saddle;
}

// A spoked wheel of radius r on (cx, cy).
void Wheel(Image& img, double cx, double cy, double r, Rgb c, int spokes) {
    panel::Ring(img, cx, cy, r - std::max(1.0, r * 0.08), std::max(1.2, r * 0.16), c);
    for (int i = 0; i < spokes; ++i) {
        const double a = i * 2 * kPi / spokes;
        img.line({cx, cy}, {cx + std::cos(a) * r * 0.88, cy + std::sin(a) * r * 0.88}, std::max(0.8, r * 0.07), c);
    }
    img.disc(cx, cy, std::max(1.2, r * 0.16), Lit(c, 0.3));
}

} // namespace kvtools::art::paint
