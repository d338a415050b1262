#pragma once
// Drawing into surfaces: a context (a surface and an optional clip region, both in image
// coordinates), its primitives, and the copies between 8-bit surfaces. Every store is
// clipped to the destination surface, to the context's clip, and every read to the source.

#include "port/pixel/Region.h"
#include "port/pixel/Surface.h"

#include <cstdint>
#include <optional>

namespace pixel {

// Key value meaning "copy every pixel".
inline constexpr int kNoKey = -1;

// Copies srcRect of src (image coordinates) to dst with its top-left at (dx, dy). With a
// key of 0..255 the source pixels of that index are left out. Only 8-bit surfaces are
// copied. `clip` (destination coordinates) limits the stores further when given.
void Blit(const Surface& dst, int dx, int dy, const Surface& src, const Rect& srcRect,
          int key = kNoKey, const Region* clip = nullptr);

// Scales srcRect onto dstRect by nearest neighbour: destination pixel i of a row takes
// source pixel floor((2i + 1) * srcWidth / (2 * dstWidth)), and the same for rows. Source
// pixels outside src are not drawn.
void StretchBlit(const Surface& dst, const Rect& dstRect, const Surface& src, const Rect& srcRect,
                 int key = kNoKey, const Region* clip = nullptr);

// The raw copy between pixel memories: srcRect counts memory rows of src, (dx, row) is
// the destination's column and memory row; rows are copied in memory order whatever the
// orientation of either surface. Clipped to both surfaces.
void CopyMemoryRows(const Surface& dst, int dx, int row, const Surface& src, const Rect& srcRect,
                    int key = kNoKey);

class DrawContext {
public:
    DrawContext() = default;
    explicit DrawContext(const Surface& surface) : surface_(surface) {}

    const Surface& surface() const { return surface_; }
    void setSurface(const Surface& surface) { surface_ = surface; }

    // Without a clip the whole surface may be drawn.
    void setClip(const Region& clip) { clip_ = clip; }
    void clearClip() { clip_.reset(); }
    const Region* clip() const { return clip_ ? &*clip_ : nullptr; }
    // The pixels a drawing operation may change: the surface, cut to the clip.
    Region drawableRegion() const;

    // The primitives. `index` is a palette index (on 1-bit surfaces its lowest bit).
    void setPixel(int x, int y, std::uint8_t index) const;
    void fillRect(const Rect& rect, std::uint8_t index) const;
    void frameRect(const Rect& rect, std::uint8_t index) const;  // one pixel inside the rect
    void fillRegion(const Region& region, std::uint8_t index) const;
    // The region's outline, w columns and h rows wide, inside the region.
    void frameRegion(const Region& region, std::uint8_t index, int w = 1, int h = 1) const;
    // The ellipse inscribed in rect: its outline `penWidth` wide, inside the ellipse.
    void frameEllipse(const Rect& rect, int penWidth, std::uint8_t index) const;
    void fillEllipse(const Rect& rect, std::uint8_t index) const;
    // A line from `from` to `to`. Width 1 or less: one pixel wide, the end point left out.
    // Wider: the pixels whose centres lie closer than width / 2 to the segment between the
    // end pixels (their centres for odd widths, their top-left corners for even ones), so
    // a horizontal line of width w covers w rows and reaches about w / 2 past each end.
    void line(Point from, Point to, int width, std::uint8_t index) const;

    // Sets the pixels of the width x height block at (x, y) whose mask byte (row-major, top
    // row first) is non-zero; used for glyphs.
    void fillMask(int x, int y, int width, int height, const std::uint8_t* mask, std::uint8_t index) const;

    // Copies with this context as destination (see Blit and StretchBlit).
    void blit(int dx, int dy, const Surface& src, const Rect& srcRect, int key = kNoKey) const {
        Blit(surface_, dx, dy, src, srcRect, key, clip());
    }
    void stretchBlit(const Rect& dstRect, const Surface& src, const Rect& srcRect, int key = kNoKey) const {
        StretchBlit(surface_, dstRect, src, srcRect, key, clip());
    }

private:
    Surface surface_;
    std::optional<Region> clip_;
};

} // namespace pixel
