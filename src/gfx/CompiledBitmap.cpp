/*
 * Turns pictures and masks into lists of short stores and writes those lists into 8-bit surfaces.
 * Both compile methods reset the object, scan in rising memory order and pass each run to Add,
 * which records its place and widens the overall extent. Draw and DrawRegion share Replay, which
 * uses that extent to choose between plain copying and clipping byte by byte.
 */
#include "gfx/CompiledBitmap.h"

#include "gfx/Dib.h"

#include <algorithm>
#include <cstring>

bool TRegionMask::IsSet(int x, int y) const {
    if (!bits || x < bounds.left || x >= bounds.right || y < bounds.top || y >= bounds.bottom) return false;
    // With left = 10, pixel x = 19 has offset 9, which is bit 1 of the row's second byte.
    const std::size_t index = static_cast<std::size_t>(y - bounds.top) * static_cast<std::size_t>(RowBytes()) +
                              static_cast<std::size_t>((x - bounds.left) / 8);
    return index < size && ((bits[index] >> ((x - bounds.left) % 8)) & 1) != 0;
}

void TCompiledBitmap::Reset(int rowBytes) {
    fStores.clear();
    fBase = 0;
    fRowBytes = rowBytes;
    fMinRow = fMinColumn = 0;
    fMaxRow = fMaxColumn = -1;
}

void TCompiledBitmap::Add(int row, int column, int length, const std::uint8_t* bytes, bool colour) {
    // The displacement from the running base; past 127 the base advances so that this
    // store sits at -128 and the next ones of the row still reach with one byte.
    std::int64_t d = static_cast<std::int64_t>(row) * fRowBytes + column - fBase;
    if (d > 127) {
        fBase += d + 128;
        d = -128;
    }
    Store s;
    s.base = static_cast<std::int32_t>(fBase);
    s.displacement = static_cast<std::int32_t>(d);
    s.row = row;
    s.column = column;
    s.length = static_cast<std::uint8_t>(length);
    s.colour = colour;
    if (bytes) std::memcpy(s.bytes.data(), bytes, static_cast<std::size_t>(length));
    if (fStores.empty()) {
        fMinRow = fMaxRow = row;
        fMinColumn = column;
        fMaxColumn = column + length - 1;
    } else {
        fMinRow = std::min(fMinRow, row);
        fMaxRow = std::max(fMaxRow, row);
        fMinColumn = std::min(fMinColumn, column);
        fMaxColumn = std::max(fMaxColumn, column + length - 1);
    }
    fStores.push_back(s);
}

bool TCompiledBitmap::CompileSprite(const CDib& picture, int width, int height, int rowBytes, std::uint8_t key) {
    Reset(rowBytes);
    const pixel::Surface src = picture.SourceSurface();
    if (picture.BitCount() != 8 || !src.isValid() || rowBytes <= 0 || width < 0 || height < 0 ||
        width > src.width() || height > src.height())
        return false;
    for (int r = 0; r < height; ++r) {
        const std::uint8_t* p = src.memoryRow(r);
        auto opaque = [&](int x) { return x < width && p[x] != key; };
        for (int x = 0; x < width;) {
            if (!opaque(x)) {
                ++x;
                continue;
            }
            // Four when x + 1 .. x + 3 are opaque and inside, else two when x + 1 is.
            const int length = opaque(x + 1) ? ((x + 3 < width && opaque(x + 2) && opaque(x + 3)) ? 4 : 2) : 1;
            Add(r, x, length, p + x, false);
            x += length;
        }
    }
    return true;
}

bool TCompiledBitmap::CompileRegion(const TRegionMask& mask, int rowBytes, bool outline, int worldHeight) {
    Reset(rowBytes);
    const pixel::Rect& b = mask.bounds;
    // An empty mask is a success without stores, and Replay then returns at once.
    if (b.isEmpty()) return true;
    if (!mask.bits || rowBytes <= 0 ||
        mask.size < static_cast<std::size_t>(b.height()) * static_cast<std::size_t>(mask.RowBytes()))
        return false;
    auto drawn = [&](int x, int y) {
        if (!mask.IsSet(x, y)) return false;
        // IsSet answers false outside the bounds, so set pixels along the border of the mask count
        // as outline.
        return !outline || !mask.IsSet(x - 1, y) || !mask.IsSet(x + 1, y) || !mask.IsSet(x, y - 1) ||
               !mask.IsSet(x, y + 1);
    };
    for (int k = 0; k < b.height(); ++k) {
        // The mask is read from its bottom row upwards so that memory rows rise, as Add expects.
        // With worldHeight 480 and bottom 100, k = 0 reads y = 99 and writes row 380, which is 480
        // - 1 - 99.
        const int y = b.bottom - 1 - k;
        const int row = worldHeight - b.bottom + k;
        for (int x = b.left; x < b.right;) {
            if (!drawn(x, y)) {
                ++x;
                continue;
            }
            const int length = drawn(x + 1, y) ? ((drawn(x + 2, y) && drawn(x + 3, y)) ? 4 : 2) : 1;
            Add(row, x, length, nullptr, true);
            x += length;
        }
    }
    return true;
}

bool TCompiledBitmap::CompileRegionForWorld(const TRegionMask& mask, const pixel::Surface& world, bool outline) {
    return CompileRegion(mask, world.stride(), outline, world.height());
}

void TCompiledBitmap::Replay(const pixel::Surface& dst, int x, int row, const std::uint8_t* colour) const {
    if (!dst.isValid() || dst.depth() != 8 || fStores.empty()) return;
    // The sums are made in 64 bits so that a far-off drawing position cannot overflow and pass for
    // one inside the surface.
    const std::int64_t left = static_cast<std::int64_t>(x) + fMinColumn;
    const std::int64_t right = static_cast<std::int64_t>(x) + fMaxColumn;
    const std::int64_t low = static_cast<std::int64_t>(row) + fMinRow;
    const std::int64_t high = static_cast<std::int64_t>(row) + fMaxRow;
    const bool inside = left >= 0 && right < dst.width() && low >= 0 && high < dst.height();
    for (const Store& s : fStores) {
        // Places come from row and column, not from base and displacement, so the destination's
        // own stride is what counts.
        const std::uint8_t* bytes = s.colour ? colour : s.bytes.data();
        const std::int64_t r = static_cast<std::int64_t>(row) + s.row;
        const std::int64_t c = static_cast<std::int64_t>(x) + s.column;
        if (inside) {
            std::memcpy(dst.memoryRow(static_cast<int>(r)) + c, bytes, s.length);
            continue;
        }
        if (r < 0 || r >= dst.height()) continue;
        std::uint8_t* line = dst.memoryRow(static_cast<int>(r));
        for (int i = 0; i < s.length; ++i)
            if (c + i >= 0 && c + i < dst.width()) line[c + i] = bytes[i];
    }
}

// For sprites only: a region store would take its bytes from the colour pointer, which is null
// here.
void TCompiledBitmap::Draw(const pixel::Surface& dst, int x, int row) const { Replay(dst, x, row, nullptr); }

void TCompiledBitmap::DrawRegion(const pixel::Surface& world, std::uint8_t colour) const {
    // Four copies, because the longest store reads four bytes.
    const std::uint8_t four[4] = {colour, colour, colour, colour};
    Replay(world, 0, 0, four);
}
