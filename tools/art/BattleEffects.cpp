// The battles' animation frames, drawn on the key over whatever the battlefield shows: the
// splash of a missed shot and a ship sinking (sea), each warship kind's muzzle flash, a wall
// blown up, a unit hit, a ship hit, and a unit routed and running. Frame k of n is drawn at
// the moment t = k / (n - 1) of its effect.

#include "art/Figures.h"
#include "art/Registry.h"
#include "art/Style.h"

#include <cmath>

namespace kvtools::art {

namespace {

const Rgb kSmoke{120, 116, 112}, kFoam{236, 242, 244}, kFire{252, 210, 90}, kFlame{232, 110, 40};

// A ball of fire fading into smoke as t runs from 0 to 1, with puffs around it.
void Burst(Image& img, double cx, double cy, double r, double t, int seed) {
    Rng rng = Rng::Seeded(static_cast<std::uint32_t>(seed));
    for (int i = 0; i < 7; ++i) {
        const double a = rng.unit() * 2 * kPi, d = r * (0.3 + 0.7 * t) * rng.unit();
        img.disc(cx + std::cos(a) * d, cy + std::sin(a) * d * 0.7 - t * r * 0.4, r * (0.35 + 0.4 * t), Mix(kSmoke, {70, 66, 64}, rng.unit()), 0.85);
    }
    if (t < 0.7) {
        const double f = 1 - t / 0.7;
        img.disc(cx, cy, r * 0.6 * f + 1, kFlame);
        img.disc(cx, cy, r * 0.38 * f + 0.5, kFire);
    }
}

// 3900-3905: a column of water thrown up and falling back.
void Splash(Image& img, double t) {
    const double w = img.w(), h = img.h(), base = h * 0.85, cx = w / 2;
    const double rise = std::sin(kPi * std::min(1.0, t * 1.2)) * h * 0.7;
    img.ellipse(cx, base, w * (0.12 + 0.3 * t), h * 0.05, kFoam, 0.9);
    if (rise > 1) {
        img.polygon({{cx - w * 0.08, base}, {cx - w * 0.05, base - rise}, {cx + w * 0.05, base - rise}, {cx + w * 0.08, base}},
                    [&](double x, double) { return Lit(kFoam, 0.1 - 0.6 * (x - cx) / w); });
        img.disc(cx, base - rise, w * 0.07, kFoam);
    }
    Rng rng = Rng::Seeded(3900);
    for (int i = 0; i < 10; ++i) { // droplets falling outward
        const double a = -kPi / 2 + (rng.unit() - 0.5) * 1.6, v = 0.6 + rng.unit() * 0.4;
        const double x = cx + std::cos(a) * v * w * 0.45 * t, y = base - rise * 0.6 + h * 0.6 * t * t - std::sin(-a) * v * h * 0.2 * t;
        if (t > 0.05 && y < base) img.disc(x, y, 1.6, kFoam);
    }
    img.outline(Lit(style::kSeaDeep, -0.2));
}

// 3906-3917: a ship going down by the stern, her bow rising as the water takes her.
void Sinking(Image& img, double t) {
    const double w = img.w(), h = img.h(), water = h * 0.8;
    Image ship(img.w(), img.h());
    const double L = w * 0.75, cx = w / 2, tilt = 0.08 + 0.5 * t, sink = t * h * 0.55;
    const double c = std::cos(tilt), s = std::sin(tilt);
    auto at = [&](double u, double v) { return Pt{cx + u * c + v * s, water - h * 0.08 + sink - u * s + v * c}; };
    ship.polygon({at(-L / 2, -h * 0.12), at(L / 2, -h * 0.14), at(L / 2 - 4, h * 0.06), at(-L / 2 + 3, h * 0.06)}, {46, 44, 48});
    ship.polygon({at(-L * 0.1, -h * 0.12), at(L * 0.1, -h * 0.12), at(L * 0.08, -h * 0.28), at(-L * 0.08, -h * 0.28)}, Rgb{110, 112, 116});
    ship.polygon({at(-L * 0.05, -h * 0.28), at(L * 0.02, -h * 0.28), at(L * 0.02, -h * 0.42), at(-L * 0.05, -h * 0.42)}, Rgb{170, 150, 110});
    // Only what is still above the water shows.
    Image above(img.w(), img.h());
    for (int y = 0; y < static_cast<int>(water); ++y)
        for (int x = 0; x < img.w(); ++x)
            if (ship.alpha(x, y) > 0) above.paint(x, y, ship.at(x, y), ship.alpha(x, y));
    above.outline(style::kInk);
    img.over(above);
    // Smoke above her and foam where she meets the water.
    for (int i = 0; i < 4; ++i) img.disc(cx - i * 4 + t * 6, water - h * 0.45 - i * 5 + sink * 0.5, 4 + i * 1.5, kSmoke, 0.8 * (1 - t * 0.6));
    img.ellipse(cx, water, w * (0.3 + 0.15 * t), h * 0.04, kFoam, 0.95);
}

// 3930-3937: the muzzle flash of warship kind 0..7: a ripple of broadside flashes for the
// sailing ships, fewer and larger ones as the guns grow.
void MuzzleFlash(Image& img, int kind) {
    const double w = img.w(), h = img.h();
    const int guns = kind <= 1 ? 5 : kind <= 3 ? 3 : 2;
    const double size = kind <= 1 ? 5 : kind <= 3 ? 7 : 10;
    for (int g = 0; g < guns; ++g) {
        const double x = w * (0.2 + 0.6 * (guns == 1 ? 0.5 : g / double(guns - 1))), y = h * 0.55;
        img.disc(x + size * 0.6, y, size * 0.9, kSmoke, 0.8);
        img.polygon({{x, y - size * 0.5}, {x + size * 1.8, y}, {x, y + size * 0.5}, {x + size * 0.4, y}}, kFlame);
        img.disc(x + size * 0.3, y, size * 0.35, kFire);
    }
}

// 3950-3955: a wall blown apart: stones flung up and out, dust rising.
void WallBlown(Image& img, double t) {
    const double w = img.w(), h = img.h();
    Burst(img, w / 2, h * 0.7, w * 0.3, t, 3950);
    Rng rng = Rng::Seeded(3951);
    for (int i = 0; i < 9; ++i) {
        const double vx = (rng.unit() - 0.5) * w * 0.9, vy = -(0.4 + rng.unit() * 0.6) * h * 0.9;
        const double x = w / 2 + vx * t, y = h * 0.7 + vy * t + h * 0.9 * t * t;
        if (y < h - 2) img.rect(x - 1.5, y - 1.2, x + 1.5, y + 1.2, Lit(Rgb{150, 136, 116}, 0.2 - rng.unit() * 0.4));
    }
    img.outline(style::kInk);
}

// 3960-3962: a unit hit: a burst of fire and smoke.
void UnitHit(Image& img, double t) {
    Burst(img, img.w() / 2.0, img.h() * 0.55, img.w() * 0.3, t, 3960);
    img.outline(style::kInk);
}

// 3970-3975: a ship hit: smoke and flying splinters.
void ShipHit(Image& img, double t) {
    const double w = img.w(), h = img.h();
    Burst(img, w / 2, h * 0.6, h * 0.45, t, 3970);
    Rng rng = Rng::Seeded(3971);
    for (int i = 0; i < 6; ++i) {
        const double a = -kPi * rng.unit(), d = (0.3 + 0.7 * t) * w * 0.45;
        const double x = w / 2 + std::cos(a) * d, y = h * 0.6 + std::sin(a) * d * 0.5;
        img.line({x, y}, {x + 2 * std::cos(a + 1), y + 2 * std::sin(a + 1)}, 1.0, Rgb{120, 84, 50});
    }
    img.outline(style::kInk);
}

// 3980-3989: a soldier of either side running away to the left, one stride per two frames,
// his musket thrown down.
void Routed(Image& img, int frame) {
    const double w = img.w(), h = img.h(), foot = h * 0.94;
    const double phase = frame * kPi / 2.5, stride = std::sin(phase);
    const double x = w * 0.55 - frame * w * 0.02, hip = foot - h * 0.42, shoulder = foot - h * 0.72;
    const Rgb coat{150, 146, 136}, trousers{210, 204, 190}, skin{226, 178, 138};
    Image fig(img.w(), img.h());
    fig.line({x, hip}, {x - stride * w * 0.16, foot}, h * 0.07, Lit(trousers, -0.3));
    fig.line({x, hip}, {x + stride * w * 0.16, foot}, h * 0.07, trousers);
    fig.polygon({{x - h * 0.06, shoulder}, {x + h * 0.08, shoulder + 1}, {x + h * 0.06, hip + 2}, {x - h * 0.09, hip + 2}}, coat);
    fig.line({x - h * 0.02, shoulder + 2}, {x - h * 0.16, shoulder - h * 0.12 + stride * 2}, h * 0.05, coat); // arms flung up
    fig.line({x + h * 0.03, shoulder + 2}, {x + h * 0.12, shoulder - h * 0.1 - stride * 2}, h * 0.05, coat);
    fig.disc(x - h * 0.02, shoulder - h * 0.07, h * 0.06, skin);
    fig.ellipse(x - h * 0.02, shoulder - h * 0.12, h * 0.065, h * 0.03, Rgb{40, 34, 30});
    fig.outline(style::kInk);
    img.line({w * 0.7, foot - 1}, {w * 0.95, foot - 4}, 1.6, Rgb{110, 72, 40}); // the dropped musket
    img.over(fig);
}

bool DrawEffect(const ArtRequest& r, Canvas& out) {
    Image img(r.width, r.height);
    const int n = r.number;
    if (n >= 3900 && n <= 3905) Splash(img, (n - 3900) / 5.0);
    else if (n >= 3906 && n <= 3917) Sinking(img, (n - 3906) / 11.0);
    else if (n >= 3930 && n <= 3937) MuzzleFlash(img, n - 3930);
    else if (n >= 3950 && n <= 3955) WallBlown(img, (n - 3950) / 5.0);
    else if (n >= 3960 && n <= 3962) UnitHit(img, (n - 3960) / 2.0);
    else if (n >= 3970 && n <= 3975) ShipHit(img, (n - 3970) / 5.0);
    else if (n >= 3980 && n <= 3989) Routed(img, n - 3980);
    else return false;
    figures::Finish(r, img, out, true);
    return true;
}

} // namespace

KV_ART_FAMILY(SeaBattleFrames, 3900, 3917, DrawEffect);
KV_ART_FAMILY(MuzzleFlashes, 3930, 3937, DrawEffect);
KV_ART_FAMILY(LandBattleFrames, 3950, 3989, DrawEffect);

} // namespace kvtools::art
