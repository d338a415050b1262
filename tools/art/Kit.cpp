/*
 * Turns shapes into pixels held as colour, coverage and a crisp flag, and then turns those pixels
 * into palette indices. Polygons, discs, ellipses and rectangles are sampled by shape, while lines
 * and curves get their coverage from SegmentDistance; both routes end in paint, which blends one
 * pixel and keeps its three values in step. Texture and outline act on what is already there, so
 * they must follow the painting they are meant to affect. The colour and noise functions depend on
 * their arguments alone, and MapToPalette keeps a per-thread cache of colour matches.
 */
#include "art/Kit.h"

#include <cmath>
#include <map>
#include <unordered_map>

namespace kvtools::art {

Rgb Lit(Rgb base, double light, Rgb shadow, Rgb highlight) {
    light = std::clamp(light, -1.0, 1.0);
    // The two sides have different reach: full shadow goes 75% of the way to the shadow colour,
    // full light only 45% to the highlight. A light of -0.4 mixes in 0.3 of the shadow.
    return light < 0 ? Mix(base, shadow, -light * 0.75) : Mix(base, highlight, light * 0.45);
}

Rgb Ramp(const std::vector<std::pair<double, Rgb>>& stops, double t) {
    // The stops must be non-empty and in ascending order. Positions outside them take the end
    // colours.
    if (t <= stops.front().first) return stops.front().second;
    // Getting to stop i means t lies beyond stop i - 1, so the divisor is above zero even when two
    // stops share a position. With stops at 0, 0.5 and 1, t = 0.75 mixes the last two equally.
    for (std::size_t i = 1; i < stops.size(); ++i)
        if (t <= stops[i].first)
            return Mix(stops[i - 1].second, stops[i].second,
                       (t - stops[i - 1].first) / (stops[i].first - stops[i - 1].first));
    return stops.back().second;
}

double Hash(int x, int y) {
    // Unsigned arithmetic makes the products wrap in a defined way, negative coordinates included,
    // so the result is the same on every run.
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<double>((h ^ (h >> 16)) & 0xFFFF) / 65535.0;
}

double Noise1(double x, int seed) {
    // Floor rather than a plain cast keeps the noise continuous below zero: x = -0.25 gives cell
    // -1 and fraction 0.75. The eased weight s is flat at both ends of a cell, so no crease shows
    // at whole numbers.
    const int i = static_cast<int>(std::floor(x));
    const double f = x - i, s = f * f * (3 - 2 * f);
    return Hash(i, seed) + (Hash(i + 1, seed) - Hash(i, seed)) * s;
}

double Fractal1(double x, int seed) {
    // The weights add up to 1, which keeps the sum within 0..1. Seed n draws on the hash rows n to
    // n + 2.
    return (Noise1(x, seed) * 0.6 + Noise1(x * 2.1, seed + 1) * 0.28 + Noise1(x * 4.3, seed + 2) * 0.12);
}

double Noise2(double x, double y, int seed) {
    const int i = static_cast<int>(std::floor(x)), j = static_cast<int>(std::floor(y));
    const double fx = x - i, fy = y - j;
    const double sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    // A different row of hashes for each seed: the seed moves the lattice far away.
    auto at = [seed](int a, int b) { return Hash(a + seed * 7919, b * 31337 + seed); };
    // Blends along x on the two rows of the cell, then between those results along y.
    const double top = at(i, j) + (at(i + 1, j) - at(i, j)) * sx;
    const double bottom = at(i, j + 1) + (at(i + 1, j + 1) - at(i, j + 1)) * sx;
    return top + (bottom - top) * sy;
}

double Fractal2(double x, double y, int seed) {
    return Noise2(x, y, seed) * 0.6 + Noise2(x * 2.1, y * 2.1, seed + 1) * 0.28 +
           Noise2(x * 4.3, y * 4.3, seed + 2) * 0.12;
}

// The coverage and crisp arrays take their size from c_, so c_ must stay declared before them in
// the class.
Image::Image(int w, int h)
    : w_(w), h_(h), c_(static_cast<std::size_t>(w) * static_cast<std::size_t>(h)), a_(c_.size(), 0.0),
      crisp_(c_.size(), 0) {}

// The colours stay in c_. They cannot bleed into new work, because paint replaces the colour
// outright where coverage is zero.
void Image::clear() {
    std::fill(a_.begin(), a_.end(), 0.0);
    std::fill(crisp_.begin(), crisp_.end(), 0);
}

void Image::paint(int x, int y, Rgb c, double a, bool sharp) {
    if (!inside(x, y) || a <= 0) return;
    const std::size_t i = index(x, y);
    a = std::min(a, 1.0);
    // The first paint on a bare pixel takes the colour whole; mixing it with the black beneath
    // would darken soft edges, which coverage already expresses.
    c_[i] = a_[i] > 0 ? Mix(c_[i], c, a) : c;
    // Coverage closes part of the remaining gap and so never passes 1: 0.5 painted over 0.5 gives
    // 0.75.
    a_[i] = a_[i] + (1 - a_[i]) * a;
    // The flag follows the last layer that covers at least half the pixel; a fainter one leaves it
    // as it was.
    if (sharp && a >= 0.5) crisp_[i] = 1;
    else if (a >= 0.5) crisp_[i] = 0;
}

void Image::shape(double x0, double y0, double x1, double y1, const std::function<bool(double, double)>& in,
                  const std::function<Rgb(double, double)>& colour, double a) {
    for (int y = static_cast<int>(std::floor(y0)); y <= static_cast<int>(std::ceil(y1)); ++y)
        for (int x = static_cast<int>(std::floor(x0)); x <= static_cast<int>(std::ceil(x1)); ++x) {
            if (!inside(x, y)) continue;
            int hits = 0;
            // Samples sit at 1/6, 3/6 and 5/6 of the pixel each way. Six hits out of nine at a = 1
            // paint with coverage 0.67, and the colour is asked for once, at the pixel's centre.
            for (int sy = 0; sy < 3; ++sy)
                for (int sx = 0; sx < 3; ++sx) hits += in(x + (sx + 0.5) / 3, y + (sy + 0.5) / 3) ? 1 : 0;
            if (hits) paint(x, y, colour(x + 0.5, y + 0.5), a * hits / 9.0);
        }
}

void Image::polygon(const std::vector<Pt>& pts, const std::function<Rgb(double, double)>& colour, double a) {
    if (pts.size() < 3) return;
    double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
    for (const Pt& p : pts) x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    shape(x0, y0, x1, y1, [&](double x, double y) { return InPolygon(pts, x, y); }, colour, a);
}

void Image::polygon(const std::vector<Pt>& pts, Rgb c, double a) {
    polygon(pts, [c](double, double) { return c; }, a);
}

void Image::line(Pt p, Pt q, double width, Rgb c, double a, bool sharp) {
    const double x0 = std::min(p.x, q.x) - width, x1 = std::max(p.x, q.x) + width;
    const double y0 = std::min(p.y, q.y) - width, y1 = std::max(p.y, q.y) + width;
    for (int y = static_cast<int>(std::floor(y0)); y <= static_cast<int>(std::ceil(y1)); ++y)
        for (int x = static_cast<int>(std::floor(x0)); x <= static_cast<int>(std::ceil(x1)); ++x) {
            const double d = SegmentDistance(p, q, x + 0.5, y + 0.5);
            // Coverage falls from 1 to 0 over one pixel centred on the stroke's edge. For width 3
            // it is full up to distance 1, half at 1.5 and gone at 2.
            const double cover = std::clamp(width / 2 + 0.5 - d, 0.0, 1.0);
            if (cover > 0) paint(x, y, c, a * cover, sharp);
        }
}

void Image::curve(Pt p, Pt c1, Pt c2, Pt q, double width, Rgb c, double a, bool sharp) {
    // The curve as short segments, painted into a layer first so that their overlaps do not
    // darken the joints of a see-through stroke.
    const double span = std::hypot(c1.x - p.x, c1.y - p.y) + std::hypot(c2.x - c1.x, c2.y - c1.y) +
                        std::hypot(q.x - c2.x, q.y - c2.y);
    // The path through the control points is never shorter than the curve, so its length is a safe
    // basis for the count: about one segment per two pixels, 50 for a span of 100.
    const int steps = std::clamp(static_cast<int>(span / 2), 4, 400);
    auto at = [&](double t) {
        const double u = 1 - t;
        return Pt{u * u * u * p.x + 3 * u * u * t * c1.x + 3 * u * t * t * c2.x + t * t * t * q.x,
                  u * u * u * p.y + 3 * u * u * t * c1.y + 3 * u * t * t * c2.y + t * t * t * q.y};
    };
    // A cubic curve stays within the hull of its four points, so their box plus the width holds
    // the whole stroke.
    const double x0 = std::min({p.x, c1.x, c2.x, q.x}) - width, x1 = std::max({p.x, c1.x, c2.x, q.x}) + width;
    const double y0 = std::min({p.y, c1.y, c2.y, q.y}) - width, y1 = std::max({p.y, c1.y, c2.y, q.y}) + width;
    std::vector<Pt> pts;
    for (int i = 0; i <= steps; ++i) pts.push_back(at(static_cast<double>(i) / steps));
    for (int y = static_cast<int>(std::floor(y0)); y <= static_cast<int>(std::ceil(y1)); ++y)
        for (int x = static_cast<int>(std::floor(x0)); x <= static_cast<int>(std::ceil(x1)); ++x) {
            if (!inside(x, y)) continue;
            double d = 1e9;
            // Taking the smallest distance over all the segments gives each pixel a single
            // coverage and a single paint call, however many segments pass near it.
            for (std::size_t i = 1; i < pts.size(); ++i) d = std::min(d, SegmentDistance(pts[i - 1], pts[i], x + 0.5, y + 0.5));
            const double cover = std::clamp(width / 2 + 0.5 - d, 0.0, 1.0);
            if (cover > 0) paint(x, y, c, a * cover, sharp);
        }
}

void Image::disc(double cx, double cy, double r, Rgb c, double a) {
    shape(cx - r, cy - r, cx + r, cy + r,
          [&](double x, double y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; },
          [&](double, double) { return c; }, a);
}

void Image::ellipse(double cx, double cy, double rx, double ry, Rgb c, double a) {
    // The inside test divides by both squared radii, so neither may be zero.
    if (rx <= 0 || ry <= 0) return;
    shape(cx - rx, cy - ry, cx + rx, cy + ry,
          [&](double x, double y) { return (x - cx) * (x - cx) / (rx * rx) + (y - cy) * (y - cy) / (ry * ry) <= 1; },
          [&](double, double) { return c; }, a);
}

void Image::rect(double x0, double y0, double x1, double y1, Rgb c, double a) {
    polygon({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, c, a);
}

void Image::texture(double x0, double y0, double x1, double y1, double grain, double amount, int seed) {
    // Keeps the divisions by grain below away from zero.
    grain = std::max(grain, 0.5);
    for (int y = std::max(0, static_cast<int>(std::floor(y0))); y < std::min(h_, static_cast<int>(std::ceil(y1))); ++y)
        for (int x = std::max(0, static_cast<int>(std::floor(x0))); x < std::min(w_, static_cast<int>(std::ceil(x1))); ++x) {
            const std::size_t i = index(x, y);
            if (a_[i] <= 0) continue;
            // Noise of 0.5 leaves the colour alone; 0.75 with amount 0.2 gives a factor of 1.1.
            // Sampling by picture position makes adjoining boxes with the same seed and grain
            // match at the seam.
            const double f = 1 + (Fractal2(x / grain, y / grain, seed) - 0.5) * 2 * amount;
            c_[i] = {std::clamp(c_[i].r * f, 0.0, 255.0), std::clamp(c_[i].g * f, 0.0, 255.0),
                     std::clamp(c_[i].b * f, 0.0, 255.0)};
        }
}

void Image::outline(Rgb colour, int thickness) {
    // The solid pixels are recorded before any painting. Testing live coverage instead would count
    // fresh outline pixels as figure and let the line spread across the picture.
    std::vector<std::uint8_t> solid(a_.size());
    for (std::size_t i = 0; i < a_.size(); ++i) solid[i] = a_[i] >= 0.5 ? 1 : 0;
    auto isSolid = [&](int x, int y) { return inside(x, y) && solid[index(x, y)] != 0; };
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) {
            if (solid[index(x, y)]) continue;
            bool near = false;
            for (int dy = -thickness; dy <= thickness && !near; ++dy)
                for (int dx = -thickness; dx <= thickness && !near; ++dx)
                    near = std::abs(dx) + std::abs(dy) <= thickness && isSolid(x + dx, y + dy);
            if (near) paint(x, y, colour, 1.0, true);
        }
}

// The pictures align at their top left corners. Alpha gives 0 outside `top`, so a smaller one is
// fine, and that test must come first because crisp does no bounds check.
void Image::over(const Image& top) {
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x)
            if (top.alpha(x, y) > 0) paint(x, y, top.at(x, y), top.alpha(x, y), top.crisp(x, y));
}

bool Image::InPolygon(const std::vector<Pt>& pts, double x, double y) {
    bool in = false;
    // Counts the edges crossed to the right of the point; an odd count is inside, so an area wound
    // over twice is outside. The uneven > test counts a shared vertex once and skips level edges,
    // which also keeps the divisor from being zero.
    for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++)
        if ((pts[i].y > y) != (pts[j].y > y) &&
            x < (pts[j].x - pts[i].x) * (y - pts[i].y) / (pts[j].y - pts[i].y) + pts[i].x)
            in = !in;
    return in;
}

double Image::SegmentDistance(Pt p, Pt q, double x, double y) {
    const double dx = q.x - p.x, dy = q.y - p.y, len2 = dx * dx + dy * dy;
    // Clamping t to the segment gives strokes round ends, and a segment of no length is measured
    // as a point.
    const double t = len2 > 0 ? std::clamp(((x - p.x) * dx + (y - p.y) * dy) / len2, 0.0, 1.0) : 0.0;
    const double ex = p.x + dx * t - x, ey = p.y + dy * t - y;
    return std::sqrt(ex * ex + ey * ey);
}

void MapToPalette(const Image& img, const gfx::PaletteTable& palette, Canvas& out, const MapOptions& options) {
    static const int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    bool allowed[256];
    std::fill(std::begin(allowed), std::end(allowed), true);
    allowed[kKeyIndex] = false;
    for (const std::uint8_t r : options.reserved) allowed[r] = false;
    // The nearest entries found, kept across pictures: most pictures share the palette and the
    // allowed entries, so the key carries a digest of both beside the colour.
    std::uint64_t digest = 1469598103934665603ull;
    for (int i = 0; i < 256; ++i) {
        const gfx::PaletteColour& c = palette[static_cast<std::size_t>(i)];
        // The allowed flag has to be part of the digest, or a picture could be handed a cached
        // index that its own options reserve.
        for (const int v : {static_cast<int>(c.r), static_cast<int>(c.g), static_cast<int>(c.b), allowed[i] ? 1 : 0})
            digest = (digest ^ static_cast<std::uint64_t>(v)) * 1099511628211ull;
    }
    // One set of caches per thread needs no locking. Entries are not removed, so they last as long
    // as the thread.
    thread_local std::unordered_map<std::uint64_t, std::unordered_map<std::uint32_t, std::uint8_t>> caches;
    std::unordered_map<std::uint32_t, std::uint8_t>& cache = caches[digest];
    auto nearest = [&](double r, double g, double b) {
        const int ri = std::clamp(static_cast<int>(std::lround(r)), 0, 255);
        const int gi = std::clamp(static_cast<int>(std::lround(g)), 0, 255);
        const int bi = std::clamp(static_cast<int>(std::lround(b)), 0, 255);
        const std::uint32_t key = static_cast<std::uint32_t>(ri << 16 | gi << 8 | bi);
        const auto it = cache.find(key);
        if (it != cache.end()) return it->second;
        int best = -1;
        long bestD = 0;
        for (int i = 0; i < 256; ++i) {
            if (!allowed[i]) continue;
            const gfx::PaletteColour& c = palette[static_cast<std::size_t>(i)];
            const long d = (c.r - ri) * (c.r - ri) + (c.g - gi) * (c.g - gi) + (c.b - bi) * (c.b - bi);
            // The strict comparison gives ties to the lowest index.
            if (best < 0 || d < bestD) best = i, bestD = d;
        }
        // If every entry is excluded, the answer falls back to 255.
        return cache[key] = static_cast<std::uint8_t>(best < 0 ? 255 : best);
    };
    // Only the area common to both is written; the rest of the canvas keeps its contents.
    const int w = std::min(img.w(), out.width()), h = std::min(img.h(), out.height());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (options.keyed && img.alpha(x, y) < 0.5) {
                out.set(x, y, kKeyIndex);
                continue;
            }
            const Rgb p = img.at(x, y);
            // The offsets balance around zero: at strength 34 they run from -15.9 to +15.9. All
            // three channels get the same offset, so it shifts brightness before the match.
            const double o = img.crisp(x, y) ? 0.0 : ((kBayer[y & 3][x & 3] + 0.5) / 16.0 - 0.5) * options.dither;
            out.set(x, y, nearest(p.r + o, p.g + o, p.b + o));
        }
}

} // namespace kvtools::art
