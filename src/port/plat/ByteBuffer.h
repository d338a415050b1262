#pragma once
// A growable block of bytes that keeps its identity when resized: the memory behind a
// memory stream. Whoever holds a pointer to the buffer sees its new size and contents.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace plat {

class ByteBuffer {
public:
    // Largest size a buffer may take; a request above it fails rather than allocating.
    static constexpr std::size_t kDefaultLimit = std::size_t{1} << 30;

    ByteBuffer() = default;
    explicit ByteBuffer(std::size_t size) { resize(size); }

    std::size_t size() const { return bytes_.size(); }
    std::uint8_t* data() { return bytes_.data(); }
    const std::uint8_t* data() const { return bytes_.data(); }
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }

    // Resizes in place. New bytes are zero. Returns false, leaving the buffer as it was,
    // when the size is above the limit or memory cannot be had.
    bool resize(std::size_t size);

    void setLimit(std::size_t limit) { limit_ = limit; }
    std::size_t limit() const { return limit_; }

private:
    std::vector<std::uint8_t> bytes_;
    std::size_t limit_ = kDefaultLimit;
};

} // namespace plat
