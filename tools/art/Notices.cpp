// The notice windows' pictures (9421, 9423, 9425 and 9431): a painting at dusk in a brass
// frame and a paper mount, of what the notice's kind names: the harbour of trade and the
// news (kind 0, also the ground of the end-of-turn warning), the field after a battle (1),
// the works of the realm (2) and the capital's academy by lamplight (5, the university's
// refusals). The window writes its heading, its text and the ministers' requests in white:
// the painting keeps its light to the lower left, below the heading and clear of the text,
// and is dark and quiet wherever the window writes.

#include "art/ScreenParts.h"
#include "art/Style.h"

#include <cmath>
#include <vector>

namespace kvtools::art::screens {

namespace {

using namespace style;

// The painting inside the mount, and its horizon.
constexpr double kX0 = 12, kY0 = 12, kX1 = 378, kY1 = 270, kHorizon = 146;

struct Dusk {
    Rgb top, middle, low, glow;
    Pt sun; // where the light of the sky gathers, low at the left
};

constexpr Dusk kDusks[] = {
    {{22, 30, 64}, {46, 52, 104}, {120, 80, 112}, {246, 160, 90}, {104, 140}}, // the harbour
    {{30, 22, 40}, {66, 42, 64}, {136, 70, 60}, {240, 120, 60}, {70, 142}},    // the battlefield
    {{26, 30, 54}, {56, 54, 86}, {126, 90, 98}, {236, 168, 100}, {108, 140}},  // the works
    {{14, 20, 52}, {32, 40, 90}, {70, 70, 118}, {196, 190, 220}, {150, 96}},   // the academy by moonlight
};

Rgb SkyAt(const Dusk& d, double x, double y) {
    const double t = std::clamp((y - kY0) / (kHorizon - kY0), 0.0, 1.0);
    const Rgb sky = Ramp({{0.0, d.top}, {0.55, d.middle}, {1.0, d.low}}, t);
    const double dx = (x - d.sun.x) / 1.5, dy = y - d.sun.y, dist = std::sqrt(dx * dx + dy * dy);
    return Mix(sky, d.glow, 0.8 * std::exp(-dist / 38.0) * Smooth(0.3, 1.0, t));
}

void Sky(Image& img, const Dusk& d, int seed, bool stars) {
    for (int y = static_cast<int>(kY0); y < static_cast<int>(kHorizon) + 1; ++y)
        for (int x = static_cast<int>(kX0); x < static_cast<int>(kX1); ++x) img.paint(x, y, SkyAt(d, x, y));
    // Long clouds, dark above and lit from below where the light is.
    const struct {
        double y, thick, x0, x1;
    } bands[] = {{44, 4, 10, 200}, {70, 3, 150, 380}, {100, 3.5, 10, 150}, {118, 2.5, 200, 370}, {128, 2, 60, 220}};
    int b = 0;
    for (const auto& band : bands) {
        ++b;
        for (int y = static_cast<int>(band.y - band.thick * 3); y <= static_cast<int>(band.y + band.thick * 3); ++y)
            for (int x = static_cast<int>(std::max(band.x0, kX0)); x < static_cast<int>(std::min(band.x1, kX1)); ++x) {
                const double u = (x - band.x0) / (band.x1 - band.x0);
                const double wob = (Fractal1(x / 19.0, seed + b) - 0.5) * band.thick * 2;
                const double half = band.thick * std::sin(u * kPi) * (0.5 + Fractal1(x / 27.0, seed + b + 9));
                const double dy = y - (band.y + wob);
                const double a = Smooth(half + 1.2, half - 0.6, std::abs(dy));
                if (a <= 0) continue;
                const double near = std::exp(-std::hypot((x - d.sun.x) / 2, y - d.sun.y) / 60.0);
                const Rgb dark = Mix(d.top, d.middle, 0.6), lit = Mix(d.middle, d.glow, 0.35 + 0.5 * near);
                img.paint(x, y, Mix(dark, lit, Smooth(-half, half, dy) * (0.3 + 0.7 * near)), a * 0.9);
            }
    }
    if (stars) {
        Rng rng(static_cast<std::uint32_t>(seed));
        for (int i = 0; i < 70; ++i) {
            const double x = kX0 + rng.below(static_cast<int>(kX1 - kX0)), y = kY0 + rng.below(static_cast<int>(kHorizon - kY0 - 30));
            img.paint(static_cast<int>(x), static_cast<int>(y), Mix(SkyAt(d, x, y), {230, 230, 250}, 0.3 + rng.unit() * 0.4));
        }
    }
}

// A low ridge of land along the horizon, hazed toward the sky's colour.
void FarLand(Image& img, const Dusk& d, double height, int seed) {
    for (int x = static_cast<int>(kX0); x < static_cast<int>(kX1); ++x) {
        const double top = kHorizon - height * (0.4 + Fractal1(x / 30.0, seed));
        for (int y = static_cast<int>(top); y <= static_cast<int>(kHorizon); ++y)
            img.paint(x, y, Mix(Mix(d.top, d.low, 0.5), SkyAt(d, x, y), 0.35), Smooth(top, top + 1, y));
    }
}

// Dark water from the horizon down, rippled, the sky's light and the lamps mirrored in it.
void Water(Image& img, const Dusk& d, int seed, const std::vector<Pt>& lights) {
    for (int y = static_cast<int>(kHorizon); y < static_cast<int>(kY1); ++y)
        for (int x = static_cast<int>(kX0); x < static_cast<int>(kX1); ++x) {
            const double depth = (y - kHorizon) / (kY1 - kHorizon);
            const double ripple = Noise2(x / 14.0, y / 1.6, seed);
            Rgb c = Mix(Mix(d.middle, d.top, 0.2 + depth * 0.4), Scale(d.middle, 0.55), depth);
            // Wavelets catching the sky: short light strokes across.
            const double streak = Noise2(x / 9.0, y / 0.9, seed + 5);
            c = Mix(c, Mix(d.middle, d.low, 0.5), Smooth(0.62, 0.8, streak) * 0.5);
            // The sky's glow on the water under the light.
            const double under = std::exp(-std::abs(x - d.sun.x) / (26.0 + depth * 30)) * (1 - depth * 0.85);
            c = Mix(c, d.glow, under * ripple * 0.5);
            for (const Pt& l : lights) {
                const double v = std::exp(-std::abs(x - l.x) / 2.5) * Smooth(0.45, 0.8, ripple) * std::exp(-(y - kHorizon) / 60.0);
                c = Mix(c, {250, 200, 120}, v * 0.6);
            }
            img.paint(x, y, c);
        }
}

// Dark ground from the horizon down: fields or a square, barely lit.
void Land(Image& img, const Dusk& d, Rgb ground, int seed) {
    for (int y = static_cast<int>(kHorizon); y < static_cast<int>(kY1); ++y)
        for (int x = static_cast<int>(kX0); x < static_cast<int>(kX1); ++x) {
            const double depth = (y - kHorizon) / (kY1 - kHorizon);
            const double n = Fractal2(x / 40.0, y / 10.0, seed);
            Rgb c = Mix(Mix(ground, d.middle, 0.35), Scale(ground, 0.55), depth * 0.7 + n * 0.3);
            // Tufts and furrows: short strokes of a lighter and a darker tone.
            const double tuft = Noise2(x / 3.0, y / 1.0, seed + 5);
            c = Mix(c, tuft > 0.5 ? Lit(ground, 0.05) : Scale(ground, 0.45), std::abs(tuft - 0.5) * 0.6);
            c = Mix(c, d.glow, 0.22 * std::exp(-std::hypot((x - d.sun.x) / 3, y - kHorizon) / 30.0));
            img.paint(x, y, c);
        }
}

// A building's dark face against the sky: its outline, lit windows in rows, a roof line
// catching the last light on the side toward it.
void Facade(Image& img, const Dusk& d, double x0, double x1, double top, double foot, double lightChance, int seed) {
    const Rgb face = Mix(d.top, {30, 24, 30}, 0.5);
    img.rect(x0, top, x1, foot, face);
    img.line({x0, top + 0.5}, {x1, top + 0.5}, 1, Mix(face, d.glow, 0.45), 1, true);
    for (double y = top + 4; y + 3 < foot - 2; y += 7)
        for (double x = x0 + 3; x + 2 < x1 - 2; x += 6)
            if (Hash(static_cast<int>(x) + seed, static_cast<int>(y)) < lightChance) img.rect(x, y, x + 2, y + 3, {248, 200, 110});
}

void Chimney(Image& img, const Dusk& d, double x, double top, double foot, double w, int seed) {
    const Rgb face = Mix(d.top, {30, 24, 30}, 0.5);
    img.polygon({{x - w * 0.65, foot}, {x - w / 2, top}, {x + w / 2, top}, {x + w * 0.65, foot}}, face);
    // Its smoke trailing right, see-through, lit underneath.
    for (int i = 0; i < 14; ++i) {
        const double t = i / 13.0, r = 3 + t * 9;
        img.disc(x + t * 70 + std::sin(t * 4 + seed) * 4, top - 4 - t * 22, r, Mix(Mix(d.middle, d.low, 0.6), {110, 100, 110}, 0.3), 0.35 * (1 - t * 0.7));
    }
}

// The harbour: warehouses and a lighthouse on the quay at the left, masts and hulls at rest,
// the lamps mirrored in the dark water.
void Harbour(Image& img, const Dusk& d, int seed) {
    Sky(img, d, seed, true);
    FarLand(img, d, 8, seed + 1);
    Water(img, d, seed + 2, {{30, 0}, {64, 0}, {88, 0}});
    const Rgb hull = Mix(d.top, {20, 16, 20}, 0.5);
    // The quay and its warehouses.
    img.rect(kX0, 146, 104, 154, Mix(hull, d.low, 0.3));
    Facade(img, d, kX0, 40, 112, 148, 0.5, seed);
    Facade(img, d, 40, 74, 122, 148, 0.45, seed + 1);
    img.polygon({{kX0, 112}, {40, 112}, {26, 100}}, Mix(d.top, {30, 24, 30}, 0.5));
    img.polygon({{40, 122}, {74, 122}, {57, 110}}, Mix(d.top, {30, 24, 30}, 0.5));
    // The lighthouse on the pier's end, its lamp burning.
    img.polygon({{84, 148}, {88, 96}, {96, 96}, {100, 148}}, Mix(d.top, {40, 34, 40}, 0.4));
    img.rect(86, 88, 98, 96, Mix(d.top, {40, 34, 40}, 0.4));
    img.disc(92, 91, 9, {250, 220, 150}, 0.25);
    img.disc(92, 91, 3.5, {255, 236, 180});
    img.polygon({{84, 88}, {100, 88}, {92, 80}}, Mix(d.top, {40, 34, 40}, 0.4));
    // A brig at her moorings and the masts of others beyond.
    img.polygon({{110, 150}, {176, 150}, {170, 160}, {118, 160}}, hull);
    for (const double mx : {128.0, 152.0}) {
        img.line({mx, 150}, {mx, 92}, 1.4, hull);
        for (const double yy : {104.0, 118.0, 132.0}) img.line({mx - 12, yy}, {mx + 12, yy}, 1, hull);
    }
    img.line({176, 150}, {196, 132}, 1, hull);
    img.line({128, 92}, {196, 132}, 0.8, hull, 0.8);
    for (const double mx : {230.0, 246.0, 300.0}) img.line({mx, 147}, {mx, 116 + Hash(static_cast<int>(mx), 3) * 10}, 1, Mix(hull, d.low, 0.4));
}

// The field after the battle: the guns on the ridge at the left against the burning sky, the
// smoke drifting across, the camp fires in the dark.
void Battlefield(Image& img, const Dusk& d, int seed) {
    Sky(img, d, seed, false);
    FarLand(img, d, 14, seed + 1);
    Land(img, d, {70, 64, 44}, seed + 2);
    const Rgb dark = Mix(d.top, {16, 12, 12}, 0.5);
    // The ridge at the left.
    std::vector<Pt> ridge = {{kX0, kY1}};
    for (double x = kX0; x <= 214; x += 3) ridge.push_back({x, std::min(kY1, 131 + 0.0034 * (x - kX0) * (x - kX0) + std::sin(x / 11.0) * 1.5)});
    img.polygon(ridge, [&](double x, double y) {
        const double grass = Noise2(x / 1.8, y / 0.7, seed + 8), fold = Noise2(x / 30, y / 12, seed + 9);
        const Rgb slope = Mix(Mix(dark, d.low, 0.35 + fold * 0.25), dark, Smooth(130, 240, y) * 0.5);
        return Mix(slope, grass > 0.55 ? Mix(d.low, d.glow, 0.2) : dark, std::abs(grass - 0.55) * 0.7);
    });
    // A broken wheel and a dropped drum on the slope, the dead grass standing against the sky.
    img.disc(150, 232, 12, dark);
    img.disc(150, 232, 9, Mix(dark, d.low, 0.3));
    for (int i = 0; i < 5; ++i) img.line({150, 232}, {150 + std::cos(i * 1.2) * 10, 232 + std::sin(i * 1.2) * 10}, 1.2, dark);
    img.ellipse(96, 252, 10, 6, Mix(dark, {120, 40, 36}, 0.4));
    for (double x = kX0 + 2; x < 200; x += 3) {
        const double top = 131 + 0.0034 * (x - kX0) * (x - kX0) + std::sin(x / 11.0) * 1.5;
        img.line({x, top + 1}, {x + Noise1(x / 3, seed) * 3 - 1.5, top - 3 - Noise1(x / 2, seed + 1) * 4}, 1, dark);
    }
    // Tents of the camp on the plain, lit from within.
    for (const Pt t : {Pt{236, 160}, Pt{252, 162}, Pt{300, 158}, Pt{318, 161}, Pt{348, 157}}) {
        img.polygon({{t.x - 7, t.y}, {t.x + 7, t.y}, {t.x, t.y - 9}}, Mix(d.low, {40, 30, 30}, 0.5));
        img.polygon({{t.x - 2, t.y}, {t.x + 2, t.y}, {t.x, t.y - 5}}, {220, 150, 80});
    }
    // A gun on its carriage, the flag above it.
    img.disc(52, 136, 7, dark);
    img.disc(52, 136, 5, Mix(dark, d.glow, 0.25));
    img.disc(52, 136, 1.5, dark);
    img.polygon({{44, 130}, {84, 121}, {85, 124}, {46, 134}}, dark);
    img.line({46, 136}, {28, 144}, 2, dark);
    img.line({70, 130}, {70, 84}, 1.2, dark);
    img.polygon({{71, 84}, {92, 87}, {90, 95}, {71, 93}}, Mix({150, 40, 36}, d.top, 0.35));
    // Smoke over the field.
    for (int i = 0; i < 26; ++i) {
        const double x = 100 + Hash(i, seed) * 260, y = 120 + Hash(i, seed + 1) * 40, r = 10 + Hash(i, seed + 2) * 16;
        img.disc(x, y, r, Mix(d.middle, d.low, 0.5), 0.18);
    }
    // Camp fires in the dark.
    for (const Pt f : {Pt{228, 168}, Pt{276, 164}, Pt{334, 168}, Pt{190, 160}}) {
        img.disc(f.x, f.y, 6, d.glow, 0.18);
        img.disc(f.x, f.y, 1.6, {255, 200, 110});
    }
}

// The works: mills and chimneys at the left with their lit windows, the smoke leaning away,
// a train crossing the dark fields on its embankment.
void Works(Image& img, const Dusk& d, int seed) {
    Sky(img, d, seed, false);
    FarLand(img, d, 10, seed + 1);
    Land(img, d, {60, 66, 48}, seed + 2);
    Chimney(img, d, 34, 70, 120, 6, seed);
    Chimney(img, d, 62, 82, 122, 5, seed + 1);
    Chimney(img, d, 92, 76, 120, 5, seed + 2);
    Facade(img, d, kX0, 60, 114, 150, 0.55, seed);
    Facade(img, d, 56, 104, 120, 150, 0.5, seed + 3);
    // Saw-tooth roofs of the mill sheds.
    for (double x = 56; x < 104; x += 12) img.polygon({{x, 120}, {x + 12, 120}, {x + 12, 112}}, Mix(d.top, {30, 24, 30}, 0.5));
    // The embankment and the train with its headlamp and glowing firebox.
    const Rgb dark = Mix(d.top, {16, 12, 12}, 0.5);
    img.polygon({{kX0, 160}, {kX1, 150}, {kX1, 156}, {kX0, 166}}, Mix(dark, d.low, 0.2));
    const auto railY = [](double x) { return 160 - (x - kX0) * 10 / (kX1 - kX0); };
    for (double x = 200; x < 300; x += 18) img.rect(x, railY(x) - 9, x + 16, railY(x) - 1, dark);
    img.rect(300, railY(300) - 11, 326, railY(300) - 1, dark);
    img.rect(316, railY(316) - 17, 322, railY(316) - 11, dark);
    img.disc(327, railY(327) - 6, 5, {250, 220, 140}, 0.25);
    img.disc(327, railY(327) - 6, 1.6, {255, 236, 180});
    for (int i = 0; i < 10; ++i) img.disc(319 - i * 9, railY(319) - 22 - i * 2, 4 + i * 0.8, Mix(d.middle, d.low, 0.5), 0.3 * (1 - i / 12.0));
    // The canal from the mill toward us, the sky's last light and the windows in it.
    std::vector<Pt> canal = {{96, 152}, {122, 152}, {250, kY1}, {150, kY1}};
    img.polygon(canal, [&](double x, double y) {
        const double ripple = Noise2(x / 8.0, y / 1.2, seed + 6);
        Rgb c = Mix(Mix(d.middle, d.top, 0.3), d.low, 0.25 * (1 - (y - 152) / (kY1 - 152)));
        return Mix(c, d.glow, Smooth(0.65, 0.85, ripple) * 0.25);
    });
    for (int i = 0; i < 6; ++i) {
        const double x = 108 + i * 3, y0 = 156 + i * 8;
        img.line({x + (y0 - 152) * 0.8, y0}, {x + (y0 - 152) * 0.8 + 6, y0}, 1, {240, 190, 110}, 0.35);
    }
    // The workers' terraces along the line, their windows lit, and a lamp by the towpath.
    for (int h = 0; h < 6; ++h) {
        const double x0 = 150 + h * 34, foot = 176 - h * 2;
        img.rect(x0, foot - 16, x0 + 30, foot, dark);
        img.polygon({{x0 - 1, foot - 16}, {x0 + 31, foot - 16}, {x0 + 26, foot - 22}, {x0 + 4, foot - 22}}, Mix(dark, d.low, 0.15));
        img.rect(x0 + 20, foot - 28, x0 + 23, foot - 21, dark);
        for (const double wx : {x0 + 5, x0 + 18})
            if (Hash(static_cast<int>(wx), seed) < 0.7) img.rect(wx, foot - 12, wx + 4, foot - 7, {240, 190, 110});
    }
    img.line({260, 214}, {260, 190}, 1, dark);
    img.disc(260, 188, 6, {250, 200, 120}, 0.2);
    img.disc(260, 188, 1.5, {255, 230, 170});
}

// The academy by moonlight: a domed hall with lit windows behind its columns at the left, the
// lamps of the square, the stars.
void Academy(Image& img, const Dusk& d, int seed) {
    Sky(img, d, seed, true);
    img.disc(d.sun.x, d.sun.y, 8, {236, 234, 240});
    img.disc(d.sun.x + 3, d.sun.y - 2, 7, SkyAt(d, d.sun.x + 3, d.sun.y - 2), 0.85);
    FarLand(img, d, 6, seed + 1);
    Land(img, d, {70, 70, 80}, seed + 2);
    const Rgb face = Mix(d.top, {40, 40, 56}, 0.5);
    // The hall: a pediment on columns, the dome behind.
    img.disc(58, 100, 18, face);
    img.rect(40, 100, 76, 104, face);
    img.line({58, 82}, {58, 74}, 1, face);
    img.rect(kX0, 106, 104, 150, face);
    img.polygon({{kX0, 106}, {104, 106}, {58, 90}}, Mix(face, d.glow, 0.15));
    for (double x = 18; x < 100; x += 10) {
        img.rect(x, 112, x + 3, 146, Mix(face, d.glow, 0.3));
        img.rect(x + 4, 116, x + 9, 128, {248, 206, 120});
    }
    img.line({kX0, 150}, {104, 150}, 2, Mix(face, d.glow, 0.2));
    // Lamps across the square, their pools of light.
    for (const Pt l : {Pt{130, 176}, Pt{210, 170}, Pt{290, 174}, Pt{360, 168}}) {
        img.ellipse(l.x, l.y + 2, 14, 4, {220, 180, 110}, 0.1);
        img.line({l.x, l.y}, {l.x, l.y - 22}, 1, Mix(face, {10, 10, 10}, 0.5));
        img.disc(l.x, l.y - 24, 4, {250, 220, 150}, 0.3);
        img.disc(l.x, l.y - 24, 1.5, {255, 236, 190});
    }
}

} // namespace

void PaintNotice(Image& img, int kind, int seed) {
    const double w = img.w(), h = img.h();
    const int scene = kind == 5 ? 3 : std::clamp(kind, 0, 2);
    // The mount: light paper round the painting, a ruled line at its inner edge.
    panel::Paper(img, 0, 0, w, h, seed, panel::kPaperLight);
    const Dusk& d = kDusks[scene];
    switch (scene) {
    case 0: Harbour(img, d, seed); break;
    case 1: Battlefield(img, d, seed); break;
    case 2: Works(img, d, seed); break;
    default: Academy(img, d, seed); break;
    }
    img.texture(kX0, kY0, kX1, kY1, 2, 0.05, seed + 7);
    panel::InkBox(img, kX0 - 1, kY0 - 1, kX1 + 1, kY1 + 1);
    panel::InkBox(img, kX0 - 4, kY0 - 4, kX1 + 4, kY1 + 4, kInkFaint);
    panel::BrassFrame(img, 0, 0, w, h, 4);
}

} // namespace kvtools::art::screens
