/*
 * Fills, outlines, lines, masks and 8-bit copies, all reduced to horizontal runs inside the
 * destination. Most shapes become a rectangle or a Region, are cut to the surface and the optional
 * clip, and are then written row by row without further bounds checks, so the cutting has to come
 * first. The copies also cut to the source, and take a private copy of it when both surfaces share
 * memory. Coordinates that could overflow when added are widened to 64 bits before they are
 * clamped back to int.
 */
#include "port/pixel/Draw.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace pixel {

namespace {

// Moves a rectangle and cuts it to `limit`, in 64-bit arithmetic so that no coordinate
// a caller passes can overflow on the way.
Rect OffsetWithin(const Rect& r, std::int64_t dx, std::int64_t dy, const Rect& limit) {
    // Each edge is clamped on its own, so a rectangle that ends up wholly outside collapses onto
    // an edge of the limit: 10..20 moved by 200 in a limit of 0..100 becomes 100..100, which Blit
    // then drops as empty.
    auto clamp = [](std::int64_t v, std::int32_t lo, std::int32_t hi) {
        return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, lo, hi));
    };
    return Rect{clamp(r.left + dx, limit.left, limit.right), clamp(r.top + dy, limit.top, limit.bottom),
                clamp(r.right + dx, limit.left, limit.right), clamp(r.bottom + dy, limit.top, limit.bottom)};
}

// Calls fn for each part of `area` that lies inside the surface and the clip.
template <class Fn>
void ForEachDrawable(const Surface& s, const Region* clip, const Rect& area, Fn&& fn) {
    // The parts handed to fn are non-empty and inside the surface, which is what lets the callers
    // index rows directly. A null clip means the surface bounds are the only limit.
    const Rect inside = area.intersect(s.bounds());
    if (inside.isEmpty()) return;
    if (!clip) {
        fn(inside);
        return;
    }
    const int n = clip->rectCount();
    for (int i = 0; i < n; ++i) {
        const Rect part = inside.intersect(clip->rectAt(i));
        if (!part.isEmpty()) fn(part);
    }
}

// Fills columns x0 up to but not including x1; the caller has already cut them to the surface. At
// any depth but 8 a pixel is one bit, the leftmost in the high bit: x = 10 is byte 1 with mask
// 0x20.
void FillRow(const Surface& s, int y, int x0, int x1, std::uint8_t value) {
    std::uint8_t* row = s.imageRow(y);
    if (s.depth() == 8) {
        std::memset(row + x0, value, static_cast<std::size_t>(x1 - x0));
        return;
    }
    for (int x = x0; x < x1; ++x) {
        const std::uint8_t bit = static_cast<std::uint8_t>(0x80u >> (x & 7));
        if (value & 1) row[x >> 3] |= bit;
        else row[x >> 3] &= static_cast<std::uint8_t>(~bit);
    }
}

void FillRectRows(const Surface& s, const Rect& r, std::uint8_t value) {
    for (int y = r.top; y < r.bottom; ++y) FillRow(s, y, r.left, r.right, value);
}

// Compares the byte ranges, not the surface objects, so two views of one memory are recognised.
// The ranges are half-open: buffers that merely touch do not overlap.
bool MemoryOverlaps(const Surface& a, const Surface& b) {
    const std::uint8_t* a0 = a.bits();
    const std::uint8_t* b0 = b.bits();
    return a0 < b0 + b.byteSize() && b0 < a0 + a.byteSize();
}

// A private copy of the source when it shares memory with the destination, so that a copy
// within one surface reads the pixels as they were before it started.
Surface SeparateSource(const Surface& dst, const Surface& src, SurfaceBuffer& holder) {
    // Without overlap the source itself is returned and holder stays unused. Otherwise the result
    // points into holder's bytes, so the caller must keep holder alive until the last row is read.
    if (!MemoryOverlaps(dst, src)) return src;
    holder = SurfaceBuffer(src.width(), src.height(), src.depth(), src.topDown());
    Surface copy(holder.bytes().data(), src.width(), src.height(), src.depth(), src.topDown(), src.stride());
    std::memcpy(copy.bits(), src.bits(), src.byteSize());
    return copy;
}

// A key outside 0..255 can match no byte, so the row is copied whole. memcpy needs separate
// memory, which SeparateSource has arranged by now.
void CopyRow(std::uint8_t* d, const std::uint8_t* s, int count, int key) {
    if (key < 0 || key > 255) {
        std::memcpy(d, s, static_cast<std::size_t>(count));
        return;
    }
    // Written as a select of every byte (a key byte rewrites the destination's own value)
    // so that the compiler can do a row in vector steps.
    const auto k = static_cast<std::uint8_t>(key);
    // With key 0, source 5 0 7 over destination 1 2 3 gives 5 2 7.
    for (int i = 0; i < count; ++i) {
        const std::uint8_t v = s[i];
        d[i] = v == k ? d[i] : v;
    }
}

bool CopyableSurfaces(const Surface& dst, const Surface& src) {
    return dst.isValid() && src.isValid() && dst.depth() == 8 && src.depth() == 8;
}

} // namespace

void Blit(const Surface& dst, int dx, int dy, const Surface& src, const Rect& srcRect, int key,
          const Region* clip) {
    if (!CopyableSurfaces(dst, src)) return;
    const Rect s = srcRect.intersect(src.bounds());
    if (s.isEmpty()) return;
    // The offset comes from the uncut srcRect, so cutting the source does not slide the picture:
    // with srcRect.left = -3 and dx = 10 the offset is 13, and source column 0 lands at 13,
    // leaving 10..12 alone.
    const std::int64_t ox = static_cast<std::int64_t>(dx) - srcRect.left;
    const std::int64_t oy = static_cast<std::int64_t>(dy) - srcRect.top;
    const Rect d = OffsetWithin(s, ox, oy, dst.bounds());
    if (d.isEmpty()) return;
    SurfaceBuffer holder;
    const Surface from = SeparateSource(dst, src, holder);
    ForEachDrawable(dst, clip, d, [&](const Rect& part) {
        // Undoes the offset. The part lies within the moved source rectangle, so the source
        // columns and rows found here need no check of their own.
        const int sx = static_cast<int>(part.left - ox);
        const int sy0 = static_cast<int>(part.top - oy);
        for (int y = part.top; y < part.bottom; ++y)
            CopyRow(dst.imageRow(y) + part.left, from.imageRow(sy0 + (y - part.top)) + sx, part.width(), key);
    });
}

void StretchBlit(const Surface& dst, const Rect& dstRect, const Surface& src, const Rect& srcRect, int key,
                 const Region* clip) {
    // Refusing empty rectangles also keeps dw and dh from being zero in the divisions below.
    if (!CopyableSurfaces(dst, src) || dstRect.isEmpty() || srcRect.isEmpty()) return;
    const Rect d = dstRect.intersect(dst.bounds());
    if (d.isEmpty()) return;
    // The scale is taken from the full rectangles, not the cut ones, so clipping hides pixels
    // without changing which source pixel the others take.
    const std::int64_t dw = dstRect.width(), dh = dstRect.height();
    const std::int64_t sw = srcRect.width(), sh = srcRect.height();
    // At the same width, destination column x reads source column x + shift: the columns
    // that fall inside the source are one run, copied as such.
    const bool sameWidth = sw == dw;
    // With equal widths the scaling formula is (2i + 1) / 2, which rounds down to i, so a constant
    // shift replaces the table.
    const std::int64_t shift = static_cast<std::int64_t>(srcRect.left) - dstRect.left;
    // Else the source column of every destination column of d; -1 where it falls outside src.
    std::vector<int> columns(sameWidth ? 0 : static_cast<std::size_t>(d.width()));
    // At equal widths the table is empty and this loop does not run.
    for (int x = d.left; x < d.left + static_cast<int>(columns.size()); ++x) {
        const std::int64_t i = x - static_cast<std::int64_t>(dstRect.left);
        // Samples at the centre of the destination pixel: 2 source columns over 4 destination
        // columns give 0, 0, 1, 1.
        const std::int64_t sx = srcRect.left + (2 * i + 1) * sw / (2 * dw);
        columns[static_cast<std::size_t>(x - d.left)] = (sx >= 0 && sx < src.width()) ? static_cast<int>(sx) : -1;
    }
    SurfaceBuffer holder;
    const Surface from = SeparateSource(dst, src, holder);
    const bool keyed = key >= 0 && key <= 255;
    ForEachDrawable(dst, clip, d, [&](const Rect& part) {
        // The run keeps x + shift within 0..src.width() - 1. With srcRect.left = -2 and
        // dstRect.left = 10 the shift is -12, so nothing left of column 12 is stored.
        const int runLeft = static_cast<int>(std::max<std::int64_t>(part.left, -shift));
        const int runRight = static_cast<int>(std::min<std::int64_t>(part.right, src.width() - shift));
        for (int y = part.top; y < part.bottom; ++y) {
            const std::int64_t j = y - static_cast<std::int64_t>(dstRect.top);
            // Rows are scaled even when the widths match; a row that falls outside the source
            // leaves the destination as it was.
            const std::int64_t sy = srcRect.top + (2 * j + 1) * sh / (2 * dh);
            if (sy < 0 || sy >= src.height()) continue;
            const std::uint8_t* srow = from.imageRow(static_cast<int>(sy));
            std::uint8_t* drow = dst.imageRow(y);
            if (sameWidth) {
                if (runLeft >= runRight) continue;
                const std::uint8_t* run = srow + (runLeft + shift);
                if (!keyed) {
                    std::copy(run, run + (runRight - runLeft), drow + runLeft);
                    continue;
                }
                for (int x = runLeft; x < runRight; ++x, ++run)
                    if (*run != key) drow[x] = *run;
                continue;
            }
            for (int x = part.left; x < part.right; ++x) {
                const int sx = columns[static_cast<std::size_t>(x - d.left)];
                if (sx < 0) continue;
                const std::uint8_t v = srow[sx];
                if (!keyed || v != key) drow[x] = v;
            }
        }
    });
}

// Viewing both surfaces through memoryView makes Blit's image rows memory rows, so its clipping,
// key and overlap handling serve here too.
void CopyMemoryRows(const Surface& dst, int dx, int row, const Surface& src, const Rect& srcRect, int key) {
    Blit(dst.memoryView(), dx, row, src.memoryView(), srcRect, key);
}

Region DrawContext::drawableRegion() const {
    Region r(surface_.bounds());
    if (clip_) r.intersect(*clip_);
    return r;
}

void DrawContext::setPixel(int x, int y, std::uint8_t index) const {
    if (!surface_.isValid() || !surface_.bounds().contains(Point{x, y})) return;
    if (clip_ && !clip_->contains(Point{x, y})) return;
    surface_.setPixel(x, y, index);
}

void DrawContext::fillRect(const Rect& rect, std::uint8_t index) const {
    if (!surface_.isValid()) return;
    ForEachDrawable(surface_, clip(), rect, [&](const Rect& part) { FillRectRows(surface_, part, index); });
}

void DrawContext::fillMask(int x, int y, int width, int height, const std::uint8_t* mask,
                           std::uint8_t index) const {
    if (!surface_.isValid() || !mask || width <= 0 || height <= 0) return;
    const bool bytes = surface_.depth() == 8;
    ForEachDrawable(surface_, clip(), Rect::FromSize(x, y, width, height), [&](const Rect& part) {
        for (int py = part.top; py < part.bottom; ++py) {
            // The mask is indexed from the block's own corner, not from the visible part, and its
            // rows are width bytes apart. A block at x = -2 starts reading at m[2] for column 0.
            const std::uint8_t* m = mask + static_cast<std::size_t>(py - y) * static_cast<std::size_t>(width);
            if (bytes) {
                // The part lies within the surface: its row's bytes are written directly.
                std::uint8_t* row = surface_.imageRow(py);
                for (int px = part.left; px < part.right; ++px)
                    if (m[px - x]) row[px] = index;
                continue;
            }
            for (int px = part.left; px < part.right; ++px)
                if (m[px - x]) surface_.setPixel(px, py, index);
        }
    });
}

void DrawContext::frameRect(const Rect& rect, std::uint8_t index) const {
    fillRegion(Region(rect).frame(1, 1), index);
}

void DrawContext::fillRegion(const Region& region, std::uint8_t index) const {
    if (!surface_.isValid()) return;
    // All cutting is done on a copy of the region, so its rectangles can go straight to
    // FillRectRows, which checks nothing.
    Region visible(region);
    visible.intersect(surface_.bounds());
    if (clip_) visible.intersect(*clip_);
    const int n = visible.rectCount();
    for (int i = 0; i < n; ++i) FillRectRows(surface_, visible.rectAt(i), index);
}

void DrawContext::frameRegion(const Region& region, std::uint8_t index, int w, int h) const {
    // Sizes below 1 are raised to 1, so a zero or negative width still asks for a one-pixel
    // outline.
    fillRegion(region.frame(std::max(w, 1), std::max(h, 1)), index);
}

void DrawContext::frameEllipse(const Rect& rect, int penWidth, std::uint8_t index) const {
    const int p = std::max(penWidth, 1);
    fillRegion(Region::Ellipse(rect).frame(p, p), index);
}

void DrawContext::fillEllipse(const Rect& rect, std::uint8_t index) const {
    fillRegion(Region::Ellipse(rect), index);
}

void DrawContext::line(Point from, Point to, int width, std::uint8_t index) const {
    if (!surface_.isValid()) return;
    // The line's pixels come as runs that never overlap, and all take one colour: each run
    // is filled as it is found, within the surface and the clip.
    const auto fill = [&](const Rect& run) { fillRect(run, index); };
    if (width <= 1) {
        // Bresenham's walk; the end pixel is not drawn.
        std::int64_t x = from.x, y = from.y;
        const std::int64_t ex = to.x, ey = to.y;
        // The vertical distance is held negative, so one error term serves both axes: adding ady
        // pays for a step in x, adding adx for a step in y.
        const std::int64_t adx = std::llabs(ex - x), ady = -std::llabs(ey - y);
        const int sx = x < ex ? 1 : -1, sy = y < ey ? 1 : -1;
        std::int64_t err = adx + ady;
        // A line this long cannot come from a picture; it is not walked.
        if (std::max(adx, -ady) > (std::int64_t{1} << 20)) return;
        const Rect limit = surface_.bounds();
        // From (0,0) to (3,1) the error starts at 2 and the walk draws (0,0), (1,0) and (2,1),
        // then stops on reaching (3,1). Equal end points draw nothing.
        while (x != ex || y != ey) {
            if (x >= limit.left && x < limit.right && y >= limit.top && y < limit.bottom)
                fill(Rect::FromSize(static_cast<int>(x), static_cast<int>(y), 1, 1));
            // Taken once, before either step changes err, so that both tests judge the same pixel
            // and a diagonal move can pass both.
            const std::int64_t e2 = 2 * err;
            if (e2 >= ady) {
                err += ady;
                x += sx;
            }
            if (e2 <= adx) {
                err += adx;
                y += sy;
            }
        }
    } else {
        const double r = width / 2.0;
        // A width of 3 at row 10 is centred on 10.5 with radius 1.5 and covers rows 9 to 11; a
        // width of 2 is centred on 10.0 with radius 1 and covers rows 9 and 10.
        const double shift = (width % 2) ? 0.5 : 0.0;
        const double ax = from.x + shift, ay = from.y + shift, bx = to.x + shift, by = to.y + shift;
        const double vx = bx - ax, vy = by - ay;
        const double len2 = vx * vx + vy * vy;
        // Clamped while still a double, since converting an out-of-range double to int is
        // undefined.
        auto clampTo = [](double v, int lo, int hi) {
            return static_cast<int>(std::clamp(v, static_cast<double>(lo), static_cast<double>(hi)));
        };
        const Rect limit = surface_.bounds();
        const int x0 = clampTo(std::floor(std::min(ax, bx) - r) - 1, limit.left, limit.right);
        const int x1 = clampTo(std::ceil(std::max(ax, bx) + r) + 1, limit.left, limit.right);
        const int y0 = clampTo(std::floor(std::min(ay, by) - r) - 1, limit.top, limit.bottom);
        const int y1 = clampTo(std::ceil(std::max(ay, by) + r) + 1, limit.top, limit.bottom);
        for (int y = y0; y < y1; ++y) {
            int runStart = -1;
            // Runs one step past the last column, where in stays false, so that a run reaching x1
            // is closed and filled as well.
            for (int x = x0; x <= x1; ++x) {
                bool in = false;
                if (x < x1) {
                    const double px = x + 0.5 - ax, py = y + 0.5 - ay;
                    // The position along the segment of the point nearest to this pixel's centre,
                    // 0 at from and 1 at to. The clamp after it rounds the ends; a segment of no
                    // length uses 0, which gives a disc.
                    double t = len2 > 0 ? (px * vx + py * vy) / len2 : 0.0;
                    t = std::clamp(t, 0.0, 1.0);
                    const double qx = px - t * vx, qy = py - t * vy;
                    in = qx * qx + qy * qy < r * r;
                }
                if (in && runStart < 0) runStart = x;
                if (!in && runStart >= 0) {
                    fill(Rect{runStart, y, x, y + 1});
                    runStart = -1;
                }
            }
        }
    }
}

} // namespace pixel
