#pragma once
// The colour table of 8-bit surfaces and the lookup of the nearest entry for an RGB colour.

#include "port/pixel/Surface.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

namespace pixel {

struct Rgb {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// The palette indexes every part of the program agrees on.
inline constexpr std::uint8_t kKeyIndex = 16;   // transparent key of every keyed copy
inline constexpr std::uint8_t kWhiteIndex = 0;
inline constexpr std::uint8_t kBlackIndex = 255;
inline constexpr std::uint8_t kBackIndex = 19;  // the usual back colour

// Colour values in the 32-bit form the drawing calls take: 0x00BBGGRR is an RGB colour,
// 0x01000000 + i names palette index i, 0x02BBGGRR is an RGB colour matched to the palette.
constexpr std::uint32_t PaletteIndexValue(std::uint8_t index) { return 0x01000000u | index; }
constexpr std::uint32_t RgbValue(Rgb c) {
    return static_cast<std::uint32_t>(c.r) | static_cast<std::uint32_t>(c.g) << 8 |
           static_cast<std::uint32_t>(c.b) << 16;
}
constexpr Rgb RgbOfValue(std::uint32_t v) {
    return Rgb{static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8),
               static_cast<std::uint8_t>(v >> 16)};
}

class Palette {
public:
    static constexpr int kMaxEntries = 256;

    // 256 black entries.
    Palette();
    // Up to 256 entries; more are ignored. An empty list gives one black entry.
    explicit Palette(std::span<const Rgb> entries);

    int size() const { return static_cast<int>(entries_.size()); }
    const Rgb& operator[](int index) const { return entries_[static_cast<std::size_t>(index)]; }
    const std::vector<Rgb>& entries() const { return entries_; }
    void set(int index, Rgb colour);

    // The index whose colour is nearest (smallest squared distance; the lowest index on a
    // tie), never `skip` when that is 0..255 (so an opaque colour need not become the
    // transparent key). Answers are cached until the palette changes.
    std::uint8_t nearest(Rgb colour, int skip = -1) const;
    // The index a colour value stands for on an 8-bit surface: the named index for the
    // palette-index form, else the nearest entry to the RGB colour.
    std::uint8_t indexOf(std::uint32_t colourValue) const;

    // 0x00RRGGBB of every index (entries beyond the palette's size are black): the table
    // that turns an 8-bit surface into 32-bit colour.
    std::array<std::uint32_t, 256> xrgbTable() const;

    friend bool operator==(const Palette& a, const Palette& b) { return a.entries_ == b.entries_; }

private:
    std::vector<Rgb> entries_;
    mutable std::unordered_map<std::uint32_t, std::uint8_t> cache_;
};

// Converts an 8-bit surface to 32-bit 0x00RRGGBB pixels, top row first, through a table
// from Palette::xrgbTable(). `pitch` is the distance between output rows in pixels; the
// output must hold surface.height() rows of at least surface.width() pixels.
void ConvertToXrgb(const Surface& surface, const std::array<std::uint32_t, 256>& table,
                   std::uint32_t* out, std::size_t pitch);

} // namespace pixel
