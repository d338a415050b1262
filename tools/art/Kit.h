#pragma once
// The art kit: what every picture generator draws with. A picture is painted in full colour
// with coverage (soft edges, see-through layers) on an Image, back to front, from fixed
// numbers and seeded noise so that every build gives the same bytes; MapToPalette then turns
// it into an 8-bit canvas in the game palette.
//
//   Rgb, Mix, Scale, Lit        colours, blends and simple lighting
//   Smooth, Ramp                smooth steps and colour ramps
//   Hash, Noise1, Noise2,       deterministic noise: integer hash, smooth value noise in one
//   Fractal1, Fractal2          and two dimensions, and their sums over octaves
//   Rng                         a seeded dice for placing things
//   Image                       shapes: polygon, disc, ellipse, rect, thick line, curve,
//                               any shape given as an inside test; outline, texture, over
//   MapToPalette                the final step to the game palette (ordered dither, the key)

#include "Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace kvtools::art {

constexpr double kPi = 3.14159265358979323846;
constexpr std::uint8_t kKeyIndex = 16; // the transparent key; never a colour of the art

struct Rgb {
    double r = 0, g = 0, b = 0;
};

inline Rgb Mix(Rgb a, Rgb b, double t) {
    t = std::clamp(t, 0.0, 1.0);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
inline Rgb Scale(Rgb a, double f) { return {a.r * f, a.g * f, a.b * f}; }
// The colour's relative luminance, 0 for black to 1 for white (channels clamped to 0..255).
inline double Luminance(Rgb c) {
    const auto linear = [](double v) {
        v = std::clamp(v / 255.0, 0.0, 1.0);
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}
// A surface of colour `base` lit at `light` (-1 facing away .. 1 facing the light): darker
// toward the shadow colour, lighter toward the highlight.
Rgb Lit(Rgb base, double light, Rgb shadow = {24, 20, 40}, Rgb highlight = {255, 244, 214});

inline double Smooth(double e0, double e1, double x) {
    const double t = std::clamp((x - e0) / (e1 - e0), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}
// A colour ramp through stops at positions 0..1.
Rgb Ramp(const std::vector<std::pair<double, Rgb>>& stops, double t);

// Deterministic noise: Hash gives 0..1 for a pair of integers; the Noise functions are smooth
// between whole numbers; the Fractal ones add three octaves (0..1).
double Hash(int x, int y);
double Noise1(double x, int seed);
double Fractal1(double x, int seed);
double Noise2(double x, double y, int seed);
double Fractal2(double x, double y, int seed);

// A dice from a seed: the same sequence every run. Rng(state) starts from the raw state;
// Rng::Seeded(n) spreads small seeds (picture numbers) first.
struct Rng {
    std::uint32_t s;
    explicit Rng(std::uint32_t state) : s(state) {}
    static Rng Seeded(std::uint32_t seed) { return Rng(seed * 2654435761u + 12345u); }
    std::uint32_t next() {
        s = s * 1664525u + 1013904223u;
        return s >> 8;
    }
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint32_t>(n)); }
    double unit() { return (next() & 0xFFFF) / 65535.0; }
};

struct Pt {
    double x, y;
};

// A picture in full colour with coverage, painted back to front. Pixels painted "sharp"
// (lettering, rigging, outlines) skip the dither so that they stay crisp.
class Image {
public:
    Image(int w, int h);
    int w() const { return w_; }
    int h() const { return h_; }
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < w_ && y < h_; }
    Rgb at(int x, int y) const { return c_[index(std::clamp(x, 0, w_ - 1), std::clamp(y, 0, h_ - 1))]; }
    double alpha(int x, int y) const { return inside(x, y) ? a_[index(x, y)] : 0.0; }
    bool crisp(int x, int y) const { return crisp_[index(x, y)] != 0; }
    void clear();

    void paint(int x, int y, Rgb c, double a = 1.0, bool sharp = false);
    // Paints the shape that `in` describes over the box, with coverage from 3 x 3 samples.
    void shape(double x0, double y0, double x1, double y1, const std::function<bool(double, double)>& in,
               const std::function<Rgb(double, double)>& colour, double a = 1.0);
    void polygon(const std::vector<Pt>& pts, Rgb c, double a = 1.0);
    // A polygon whose colour varies over it (shading, texture).
    void polygon(const std::vector<Pt>& pts, const std::function<Rgb(double, double)>& colour, double a = 1.0);
    void line(Pt p, Pt q, double width, Rgb c, double a = 1.0, bool sharp = false);
    // A thick line along a cubic curve from p through the pulls of c1 and c2 to q.
    void curve(Pt p, Pt c1, Pt c2, Pt q, double width, Rgb c, double a = 1.0, bool sharp = false);
    void disc(double cx, double cy, double r, Rgb c, double a = 1.0);
    void ellipse(double cx, double cy, double rx, double ry, Rgb c, double a = 1.0);
    void rect(double x0, double y0, double x1, double y1, Rgb c, double a = 1.0);
    // Varies the colour of what is painted in the box by seeded noise of the given grain
    // (pixels per feature): each channel times 1 +- amount.
    void texture(double x0, double y0, double x1, double y1, double grain, double amount, int seed);
    // A line of `colour` around everything painted at least half covered, on the pixels just
    // outside it (crisp): what makes a figure read against any ground.
    void outline(Rgb colour, int thickness = 1);
    // Lays `top` over this picture where it has coverage.
    void over(const Image& top);

    static bool InPolygon(const std::vector<Pt>& pts, double x, double y);
    static double SegmentDistance(Pt p, Pt q, double x, double y);

private:
    std::size_t index(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(w_) + static_cast<std::size_t>(x);
    }
    int w_, h_;
    std::vector<Rgb> c_;
    std::vector<double> a_;
    std::vector<std::uint8_t> crisp_;
};

struct MapOptions {
    // Pixels less than half covered become the transparent key (else they keep whatever
    // colour was under them, black where nothing was painted).
    bool keyed = false;
    // The strength of the 4 x 4 ordered dither on soft pixels (0: none).
    double dither = 34.0;
    // Palette entries the art must not use, besides the key (which it never uses).
    std::vector<std::uint8_t> reserved;
};

// Each pixel of the image to the nearest allowed game-palette entry.
void MapToPalette(const Image& img, const gfx::PaletteTable& palette, Canvas& out, const MapOptions& options = {});

// The roman capitals of the title picture (the letters of its name, T, H, D and the space),
// a line of them centred across the picture with the cap height `height` from `top`, in
// one ink, their edges smoothed.
void PaintInkedCapitals(Image& img, const std::string& title, double top, double height, Rgb ink);

} // namespace kvtools::art
