#pragma once
// Pixel surfaces: 8-bit indexed pictures and 1-bit masks laid out like device-independent
// bitmaps. Rows are padded to 4 bytes. A surface is bottom-up (the first row in memory is
// the image's bottom row) unless it is marked top-down.
//
// Two coordinate systems are used on a surface:
// - image coordinates: (x, y) with y = 0 the top row of the picture as seen;
// - memory rows: row r is the r-th row in memory order, whatever the orientation.
// Drawing takes image coordinates. The raw memory copies take memory rows; memoryView()
// gives a top-down view of the same memory, on which image rows are memory rows.

#include "port/pixel/Geometry.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace pixel {

// Bytes in one row of a surface of that width and depth (1 or 8 bits), padded to 4 bytes.
constexpr int RowStride(int width, int depth) {
    return width <= 0 ? 0 : static_cast<int>(((static_cast<std::int64_t>(width) * depth + 31) / 32) * 4);
}

// A view of pixel memory that it does not own. Copying a Surface copies the view.
class Surface {
public:
    Surface() = default;
    // Stride 0 means the padded stride of the width and depth.
    Surface(std::uint8_t* bits, int width, int height, int depth, bool topDown, int stride = 0);

    bool isValid() const { return bits_ != nullptr && width_ > 0 && height_ > 0; }
    std::uint8_t* bits() const { return bits_; }
    int width() const { return width_; }
    int height() const { return height_; }
    int depth() const { return depth_; }
    int stride() const { return stride_; }
    bool topDown() const { return topDown_; }
    std::size_t byteSize() const { return static_cast<std::size_t>(stride_) * static_cast<std::size_t>(height_); }
    Rect bounds() const { return Rect{0, 0, width_, height_}; }

    // Memory row of image row y, and back (the mapping is its own inverse).
    int memoryRowOf(int y) const { return topDown_ ? y : height_ - 1 - y; }
    std::uint8_t* memoryRow(int row) const { return bits_ + static_cast<std::ptrdiff_t>(row) * stride_; }
    std::uint8_t* imageRow(int y) const { return memoryRow(memoryRowOf(y)); }

    // The same memory as a top-down surface: its image rows are this surface's memory rows.
    Surface memoryView() const;

    // Pixel access in image coordinates; out-of-bounds reads give 0 and writes do nothing.
    // For 1-bit surfaces the value is the bit (most significant bit first in each byte).
    std::uint8_t pixel(int x, int y) const;
    void setPixel(int x, int y, std::uint8_t value) const;

private:
    std::uint8_t* bits_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    int depth_ = 8;
    int stride_ = 0;
    bool topDown_ = false;
};

// A surface that owns its zero-filled memory.
class SurfaceBuffer {
public:
    SurfaceBuffer() = default;
    SurfaceBuffer(int width, int height, int depth, bool topDown = false);

    const Surface& surface() const { return surface_; }
    std::vector<std::uint8_t>& bytes() { return bytes_; }
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }

    SurfaceBuffer(const SurfaceBuffer& other);
    SurfaceBuffer& operator=(const SurfaceBuffer& other);
    SurfaceBuffer(SurfaceBuffer&&) noexcept = default;
    SurfaceBuffer& operator=(SurfaceBuffer&&) noexcept = default;

private:
    std::vector<std::uint8_t> bytes_;
    Surface surface_;
};

} // namespace pixel
