/*
 * Reads and writes single pixels of 8-bit and 1-bit images, and gives images storage of their own.
 * A Surface only points at its bits, after bringing sizes and depth into range; a SurfaceBuffer
 * holds the bytes and must keep its Surface pointing at them.
 */
#include "port/pixel/Surface.h"

namespace pixel {

Surface::Surface(std::uint8_t* bits, int width, int height, int depth, bool topDown, int stride)
    : bits_(bits), width_(width > 0 ? width : 0), height_(height > 0 ? height : 0),
      depth_(depth == 1 ? 1 : 8), stride_(stride > 0 ? stride : RowStride(width, depth == 1 ? 1 : 8)),
      topDown_(topDown) {}

Surface Surface::memoryView() const {
    return Surface(bits_, width_, height_, depth_, true, stride_);
}

std::uint8_t Surface::pixel(int x, int y) const {
    if (!bits_ || x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    const std::uint8_t* row = imageRow(y);
    if (depth_ == 8) return row[x];
    // The leftmost pixel is the highest bit: x = 10 reads byte 1, shifted right by 5.
    return static_cast<std::uint8_t>((row[x >> 3] >> (7 - (x & 7))) & 1);
}

void Surface::setPixel(int x, int y, std::uint8_t value) const {
    if (!bits_ || x < 0 || y < 0 || x >= width_ || y >= height_) return;
    std::uint8_t* row = imageRow(y);
    if (depth_ == 8) {
        row[x] = value;
        return;
    }
    const std::uint8_t bit = static_cast<std::uint8_t>(0x80u >> (x & 7));
    if (value & 1) row[x >> 3] |= bit;
    else row[x >> 3] &= static_cast<std::uint8_t>(~bit);
}

SurfaceBuffer::SurfaceBuffer(int width, int height, int depth, bool topDown) {
    // A shape without bits settles the clamped sizes and the byte count before storage exists.
    Surface shape(nullptr, width, height, depth, topDown);
    bytes_.assign(shape.byteSize(), 0);
    surface_ = Surface(bytes_.data(), shape.width(), shape.height(), shape.depth(), topDown);
}

SurfaceBuffer::SurfaceBuffer(const SurfaceBuffer& other) : bytes_(other.bytes_) {
    const Surface& s = other.surface_;
    // Copying the other view as it stands would leave this one pointing into the other buffer's
    // bytes.
    surface_ = Surface(bytes_.data(), s.width(), s.height(), s.depth(), s.topDown(), s.stride());
}

SurfaceBuffer& SurfaceBuffer::operator=(const SurfaceBuffer& other) {
    if (this != &other) {
        // If this copy throws, the target is still unchanged.
        SurfaceBuffer copy(other);
        *this = std::move(copy);
    }
    return *this;
}

} // namespace pixel
