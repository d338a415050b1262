// The notice windows' pictures (9421, 9423, 9425 and 9431): a painting at dusk in a brass
// frame and a paper mount, of what the notice's kind names: the harbour of trade and the
// news (kind 0, also the ground of the end-of-turn warning), the field after a battle (1),
// the works of the realm (2) and the capital's academy by lamplight (5, the university's
// refusals). The window writes its heading, its text and the ministers' requests in white:
// the painting keeps its lights (lit windows, lamps, fires) at the left and along the
// horizon, between the heading and the text, and is dark and quiet wherever the window
// writes: no light falls there, and what the scene shows there is darkened to a tone that a
// white text reads on.

#include "art/ScreenParts.h"
#include "art/Style.h"
#include "art/TextGround.h"

#include <cmath>
#include <vector>

namespace kvtools::art::screens {

namespace {

using namespace style;

// The painting inside the mount, and its horizon.
constexpr double kX0 = 12, kY0 = 12, kX1 = 378, kY1 = 270, kHorizon = 146;

struct Dusk {
    Rgb top, middle, low, glow;
    Pt sun; // where the light of the sky gathers, low at the left, left of the heading
};

constexpr Dusk kDusks[] = {
    {{22, 30, 64}, {46, 52, 104}, {120, 80, 112}, {246, 160, 90}, {66, 140}},  // the harbour
    {{30, 22, 40}, {66, 42, 64}, {136, 70, 60}, {240, 120, 60}, {70, 142}},    // the battlefield
    {{26, 30, 54}, {56, 54, 86}, {126, 90, 98}, {236, 168, 100}, {74, 140}},   // the works
    {{14, 20, 52}, {32, 40, 90}, {70, 70, 118}, {196, 190, 220}, {66, 136}},   // the academy by moonlight
};

// The boxes the window writes in, grown by a margin: no light of the scene falls in them.
class Writing {
public:
    explicit Writing(const std::vector<WritingBox>& boxes) : boxes_(boxes) {}
    // How far (x, y) lies outside every box grown by the margin; 0 inside one.
    double distance(double x, double y) const {
        double nearest = 1e9;
        for (const WritingBox& b : boxes_) {
            const double dx = std::max({b.x0 - kMargin - x, 0.0, x - (b.x1 + kMargin)});
            const double dy = std::max({b.y0 - kMargin - y, 0.0, y - (b.y1 + kMargin)});
            nearest = std::min(nearest, std::hypot(dx, dy));
        }
        return nearest;
    }
    bool holds(double x, double y) const { return distance(x, y) <= 0; }
    const std::vector<WritingBox>& boxes() const { return boxes_; }

private:
    static constexpr double kMargin = 3;
    const std::vector<WritingBox>& boxes_;
};

// Darkens what the painting shows in the writing boxes to at most the luminance that a white
// text reads on (its hue kept), easing back to the painting's own tones over a few pixels
// round them: a lit window, a lamp or a bright cloud there becomes a dark one.
void Hush(Image& img, const Writing& writing) {
    constexpr double kMost = 0.08, kFade = 10;
    if (writing.boxes().empty()) return;
    for (int y = static_cast<int>(kY0); y < static_cast<int>(kY1); ++y)
        for (int x = static_cast<int>(kX0); x < static_cast<int>(kX1); ++x) {
            const double d = writing.distance(x + 0.5, y + 0.5);
            if (d >= kFade) continue;
            const double most = kMost + (1 - kMost) * Smooth(0, kFade, d);
            Rgb c = img.at(x, y);
            // Scaling the channels scales the luminance by about the power 2.2 of the factor:
            // twice over, to land on the bound.
            for (int pass = 0; pass < 2; ++pass) {
                const double l = Luminance(c);
                if (l <= most) break;
                c = Scale(c, std::pow(most / l, 1 / 2.2));
            }
            img.paint(x, y, c);
        }
}

Rgb SkyAt(const Dusk& d, double x, double y) {
    const double t = std::clamp((y - kY0) / (kHorizon - kY0), 0.0, 1.0);
    const Rgb sky = Ramp({{0.0, d.top}, {0.55, d.middle}, {1.0, d.low}}, t);
    const double dx = (x - d.sun.x) / 1.5, dy = y - d.sun.y, dist = std::sqrt(dx * dx + dy * dy);
    return Mix(sky, d.glow, 0.8 * std::exp(-dist / 38.0) * Smooth(0.3, 1.0, t));
}

void Sky(Image& img, const Dusk& d, int seed, bool stars, const Writing& writing) {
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
            const double brightness = rng.unit();
            if (writing.holds(x, y)) continue; // no star shines through the writing
            img.paint(static_cast<int>(x), static_cast<int>(y), Mix(SkyAt(d, x, y), {230, 230, 250}, 0.3 + brightness * 0.4));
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

// Dark water from the horizon down, rippled, the sky's light mirrored in it.
void Water(Image& img, const Dusk& d, int seed) {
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

// The harbour: warehouses and a lighthouse on the quay at the left, their lamps lit, masts and
// hulls at rest on the dark water.
void Harbour(Image& img, const Dusk& d, int seed, const Writing& writing) {
    Sky(img, d, seed, true, writing);
    FarLand(img, d, 8, seed + 1);
    Water(img, d, seed + 2);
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
void Battlefield(Image& img, const Dusk& d, int seed, const Writing& writing) {
    Sky(img, d, seed, false, writing);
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
    // Tents of the camp far off on the plain, along the horizon, lit from within.
    for (const Pt t : {Pt{236, 146}, Pt{250, 147}, Pt{270, 145}, Pt{204, 147}, Pt{286, 146}}) {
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
    // Camp fires in the dark among them.
    for (const Pt f : {Pt{226, 145}, Pt{260, 144}, Pt{190, 145}, Pt{296, 145}}) {
        img.disc(f.x, f.y, 3.5, d.glow, 0.18);
        img.disc(f.x, f.y, 1.6, {255, 200, 110});
    }
}

// The works: mills and chimneys at the left with their lit windows, the smoke leaning away,
// a train on its embankment and the workers' terraces far off along the horizon, the canal
// coming toward us across the dark fields.
void Works(Image& img, const Dusk& d, int seed, const Writing& writing) {
    Sky(img, d, seed, false, writing);
    FarLand(img, d, 10, seed + 1);
    Land(img, d, {60, 66, 48}, seed + 2);
    Chimney(img, d, 34, 70, 120, 6, seed);
    Chimney(img, d, 62, 82, 122, 5, seed + 1);
    Chimney(img, d, 92, 76, 120, 5, seed + 2);
    Facade(img, d, kX0, 60, 114, 150, 0.55, seed);
    Facade(img, d, 56, 104, 120, 150, 0.5, seed + 3);
    // Saw-tooth roofs of the mill sheds.
    for (double x = 56; x < 104; x += 12) img.polygon({{x, 120}, {x + 12, 120}, {x + 12, 112}}, Mix(d.top, {30, 24, 30}, 0.5));
    // The embankment along the horizon and the train leaving the mills, its headlamp and
    // glowing firebox toward the right.
    const Rgb dark = Mix(d.top, {16, 12, 12}, 0.5);
    const auto railY = [](double x) { return 148 - (x - kX0) * 6 / (kX1 - kX0); };
    img.polygon({{104, railY(104)}, {kX1, railY(kX1)}, {kX1, railY(kX1) + 4}, {104, railY(104) + 5}}, Mix(dark, d.low, 0.2));
    for (double x = 110; x < 170; x += 12) img.rect(x, railY(x) - 6, x + 11, railY(x) - 1, dark);
    img.rect(170, railY(170) - 8, 188, railY(170) - 1, dark);
    img.rect(180, railY(180) - 12, 184, railY(180) - 8, dark);
    img.disc(189, railY(189) - 4, 3.5, {250, 220, 140}, 0.25);
    img.disc(189, railY(189) - 4, 1.3, {255, 236, 180});
    img.disc(176, railY(176) - 2, 1.2, {240, 120, 50}, 0.8);
    for (int i = 0; i < 9; ++i) img.disc(182 - i * 8, railY(182) - 15 - i * 2, 3 + i * 0.7, Mix(d.middle, d.low, 0.5), 0.3 * (1 - i / 11.0));
    // The workers' terraces beyond the line, their windows lit, and the smoke of their hearths.
    for (int h = 0; h < 4; ++h) {
        const double x0 = 204 + h * 22, foot = railY(x0) - 1;
        img.rect(x0, foot - 9, x0 + 19, foot, dark);
        img.polygon({{x0 - 1, foot - 9}, {x0 + 20, foot - 9}, {x0 + 17, foot - 13}, {x0 + 2, foot - 13}}, Mix(dark, d.low, 0.15));
        img.rect(x0 + 13, foot - 17, x0 + 15, foot - 12, dark);
        for (const double wx : {x0 + 3, x0 + 12})
            if (Hash(static_cast<int>(wx), seed) < 0.75) img.rect(wx, foot - 7, wx + 3, foot - 3, {240, 190, 110});
    }
    // The canal from the mill toward us, the sky's last light on its ripples.
    std::vector<Pt> canal = {{96, 152}, {122, 152}, {250, kY1}, {150, kY1}};
    img.polygon(canal, [&](double x, double y) {
        const double ripple = Noise2(x / 8.0, y / 1.2, seed + 6);
        Rgb c = Mix(Mix(d.middle, d.top, 0.3), d.low, 0.25 * (1 - (y - 152) / (kY1 - 152)));
        return Mix(c, d.glow, Smooth(0.65, 0.85, ripple) * 0.25);
    });
}

// The academy by moonlight: a domed hall with lit windows behind its columns at the left, the
// moon above it, the lamps along the far side of the square, the stars.
void Academy(Image& img, const Dusk& d, int seed, const Writing& writing) {
    Sky(img, d, seed, true, writing);
    const Pt moon{88, 40};
    img.disc(moon.x, moon.y, 8, {236, 234, 240});
    img.disc(moon.x + 3, moon.y - 2, 7, SkyAt(d, moon.x + 3, moon.y - 2), 0.85);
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
    // Lamps along the far side of the square, each with its small pool of light.
    for (const Pt l : {Pt{128, 147}, Pt{180, 146}, Pt{232, 147}, Pt{282, 146}}) {
        img.ellipse(l.x, l.y, 7, 1.5, {220, 180, 110}, 0.12);
        img.line({l.x, l.y}, {l.x, l.y - 12}, 1, Mix(face, {10, 10, 10}, 0.5));
        img.disc(l.x, l.y - 13, 2.5, {250, 220, 150}, 0.3);
        img.disc(l.x, l.y - 13, 1.2, {255, 236, 190});
    }
}

} // namespace

void PaintNotice(Image& img, int kind, int seed, const std::vector<WritingBox>& boxes) {
    const double w = img.w(), h = img.h();
    const int scene = kind == 5 ? 3 : std::clamp(kind, 0, 2);
    // The mount: light paper round the painting, a ruled line at its inner edge.
    panel::Paper(img, 0, 0, w, h, seed, panel::kPaperLight);
    const Dusk& d = kDusks[scene];
    const Writing writing(boxes);
    switch (scene) {
    case 0: Harbour(img, d, seed, writing); break;
    case 1: Battlefield(img, d, seed, writing); break;
    case 2: Works(img, d, seed, writing); break;
    default: Academy(img, d, seed, writing); break;
    }
    img.texture(kX0, kY0, kX1, kY1, 2, 0.05, seed + 7);
    Hush(img, writing);
    panel::InkBox(img, kX0 - 1, kY0 - 1, kX1 + 1, kY1 + 1);
    panel::InkBox(img, kX0 - 4, kY0 - 4, kX1 + 4, kY1 + 4, kInkFaint);
    panel::BrassFrame(img, 0, 0, w, h, 4);
}

std::vector<WritingBox> NoticeWritingBoxes(const ArtRequest& r) {
    // The notice pictures all take the place of 9421 in the notice window; only 9421 itself
    // is the end-of-turn warning's ground.
    ArtRequest place = r;
    place.number = 9421;
    std::vector<WritingBox> boxes;
    for (const ground::TextSpot& s : ground::ViewSpotsOn(place)) {
        if (s.className.find("Text") == std::string::npos) continue;
        const bool notice = s.holder == "TPicture", warning = s.holder == "TWarningView";
        if (notice || (warning && r.number == 9421)) boxes.push_back({s.x0, s.y0, s.x1, s.y1});
    }
    return boxes;
}

} // namespace kvtools::art::screens
