/*
 * Reads and writes 16-, 32- and 64-bit unsigned values through a byte pointer. A wide store splits
 * its value into halves, low half first, until the 16-bit store writes the bytes. No length is
 * checked: the caller must provide 2, 4 or 8 bytes.
 */
#pragma once
// Little-endian loads and stores, built from bytes so they hold on any host.

#include <cstdint>

namespace byteorder {

inline std::uint16_t LoadLE16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

inline std::uint32_t LoadLE32(const std::uint8_t* p) {
    // Widening before the shift keeps a top byte of 0x80 or more out of int's sign bit.
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

inline std::uint64_t LoadLE64(const std::uint8_t* p) {
    return static_cast<std::uint64_t>(LoadLE32(p)) |
           (static_cast<std::uint64_t>(LoadLE32(p + 4)) << 32);
}

inline void StoreLE16(std::uint8_t* p, std::uint16_t v) {
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}

inline void StoreLE32(std::uint8_t* p, std::uint32_t v) {
    StoreLE16(p, static_cast<std::uint16_t>(v));
    StoreLE16(p + 2, static_cast<std::uint16_t>(v >> 16));
}

inline void StoreLE64(std::uint8_t* p, std::uint64_t v) {
    StoreLE32(p, static_cast<std::uint32_t>(v));
    StoreLE32(p + 4, static_cast<std::uint32_t>(v >> 32));
}

} // namespace byteorder
