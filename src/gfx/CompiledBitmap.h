#pragma once
// Compiled images for fast repeated drawing into 8-bit worlds: a list of stores (runs of
// 1, 2 or 4 bytes at fixed places) made once and replayed. A compiled sprite holds the
// opaque pixels of a picture (one key index left out); a compiled region holds the pixels
// of a 1-bit mask, or only its outline, in a colour chosen at drawing time.
//
// Places count memory rows of the destination (for bottom-up worlds memory row 0 is the
// bottom image row). Each store also keeps the running address form it was compiled to:
// a base (the sum of the address advances so far) and a displacement of -128..127 from
// it, with row * rowBytes + column = base + displacement for the row stride compiled for.
// Replaying checks every byte against the destination surface: nothing is written
// outside it.

#include "port/pixel/Surface.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

class CDib;

// A 1-bit mask in world coordinates: pixel (x, y) inside the bounds is bit (x - left) % 8
// (least significant first) of byte (y - top) * rowBytes + (x - left) / 8, where rowBytes
// is (right - left + 7) / 8; outside the bounds a pixel is clear. `size` is the number of
// bytes at `bits`.
struct TRegionMask {
    pixel::Rect bounds;
    const std::uint8_t* bits = nullptr;
    std::size_t size = 0;

    int RowBytes() const { return (bounds.right - bounds.left + 7) / 8; }
    bool IsSet(int x, int y) const;
};

class TCompiledBitmap {
public:
    struct Store {
        std::int32_t base = 0;          // sum of the address advances before this store
        std::int32_t displacement = 0;  // from base: -128..127
        std::int32_t row = 0;           // memory row from the drawing position
        std::int32_t column = 0;        // column from the drawing position
        std::uint8_t length = 1;        // 1, 2 or 4 bytes
        bool colour = false;            // a region store: the drawing colour
        std::array<std::uint8_t, 4> bytes{};
    };

    // Compiles the opaque pixels of the first `width` columns and `height` memory rows of
    // an 8-bit picture for a destination of that row stride. False (leaving it empty) for a
    // picture that is not 8-bit or smaller than asked.
    bool CompileSprite(const CDib& picture, int width, int height, int rowBytes, std::uint8_t key);
    // Writes the sprite with its first memory row at the destination's memory row `row`
    // and its first column at `x`. Stores are cut to the destination.
    void Draw(const pixel::Surface& dst, int x, int row) const;

    // Compiles the set pixels of the mask (with outline, only those with a clear neighbour
    // to the left, right, above or below) for a bottom-up world of that row stride and
    // height: mask row y goes to memory row worldHeight - 1 - y. False for a mask whose bits
    // are fewer than its bounds need.
    bool CompileRegion(const TRegionMask& mask, int rowBytes, bool outline, int worldHeight);
    // The same for a world surface: its real row stride and its height.
    bool CompileRegionForWorld(const TRegionMask& mask, const pixel::Surface& world, bool outline);
    // Writes the compiled region in that colour into the world (its pixel base is the
    // drawing position). Stores are cut to the world.
    void DrawRegion(const pixel::Surface& world, std::uint8_t colour) const;

    // True when the compiled row stride is rowBytes: the places were laid out for it.
    bool CheckRowBytes(int rowBytes) const { return rowBytes == fRowBytes; }
    int RowBytes() const { return fRowBytes; }
    const std::vector<Store>& Stores() const { return fStores; }
    bool IsEmpty() const { return fStores.empty(); }

private:
    void Reset(int rowBytes);
    void Add(int row, int column, int length, const std::uint8_t* bytes, bool colour);
    void Replay(const pixel::Surface& dst, int x, int row, const std::uint8_t* colour) const;

    std::vector<Store> fStores;
    std::int64_t fBase = 0;
    int fRowBytes = 0;
    // The extent of the stores, for drawing without per-byte checks when it fits.
    int fMinRow = 0, fMaxRow = -1, fMinColumn = 0, fMaxColumn = -1;
};
