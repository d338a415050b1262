/*
 * Matches colours to palette entries and turns 8-bit pixels into 32-bit ones. A colour value
 * enters through indexOf, which takes the index it names or hands its RGB part to nearest; that
 * scans the entries and keeps the answer in a cache, which set empties. For output, xrgbTable lays
 * the entries out as a table that ConvertToXrgb applies pixel by pixel.
 */
#include "port/pixel/Palette.h"

namespace pixel {

Palette::Palette() : entries_(kMaxEntries) {}

Palette::Palette(std::span<const Rgb> entries) {
    const std::size_t n = std::min<std::size_t>(entries.size(), kMaxEntries);
    entries_.assign(entries.begin(), entries.begin() + static_cast<std::ptrdiff_t>(n));
    // Keeps size() at 1 or more, so that index 0, where nearest starts, exists.
    if (entries_.empty()) entries_.push_back(Rgb{});
}

void Palette::set(int index, Rgb colour) {
    if (index < 0 || index >= size()) return;
    entries_[static_cast<std::size_t>(index)] = colour;
    // A kept answer may name the changed entry, or another entry that is now farther away than it.
    cache_.clear();
}

std::uint8_t Palette::nearest(Rgb colour, int skip) const {
    if (skip < 0 || skip > 255 || size() < 2) skip = -1;
    const std::uint32_t key = RgbValue(colour) | static_cast<std::uint32_t>(skip + 1) << 24;
    if (auto it = cache_.find(key); it != cache_.end()) return it->second;
    int best = skip == 0 ? 1 : 0;
    // Above the largest distance, 3 * 255 * 255 = 195075, so the first entry compared replaces the
    // start value.
    int bestDistance = 1 << 30;
    for (int i = 0; i < size(); ++i) {
        if (i == skip) continue;
        const Rgb& e = entries_[static_cast<std::size_t>(i)];
        const int dr = e.r - colour.r, dg = e.g - colour.g, db = e.b - colour.b;
        const int d = dr * dr + dg * dg + db * db;
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
            if (d == 0) break;
        }
    }
    const auto index = static_cast<std::uint8_t>(best);
    cache_.emplace(key, index);
    return index;
}

std::uint8_t Palette::indexOf(std::uint32_t colourValue) const {
    // 0x01000013 gives index 19, without a check against size(); other top bytes are ignored and
    // the low 24 bits matched.
    if ((colourValue >> 24) == 1) return static_cast<std::uint8_t>(colourValue);
    return nearest(RgbOfValue(colourValue));
}

std::array<std::uint32_t, 256> Palette::xrgbTable() const {
    std::array<std::uint32_t, 256> table{};
    for (int i = 0; i < size(); ++i) {
        const Rgb& e = entries_[static_cast<std::size_t>(i)];
        table[static_cast<std::size_t>(i)] = static_cast<std::uint32_t>(e.r) << 16 |
                                              static_cast<std::uint32_t>(e.g) << 8 | e.b;
    }
    return table;
}

void ConvertToXrgb(const Surface& surface, const std::array<std::uint32_t, 256>& table,
                   std::uint32_t* out, std::size_t pitch) {
    if (!surface.isValid() || surface.depth() != 8 || !out) return;
    const int w = surface.width();
    for (int y = 0; y < surface.height(); ++y) {
        const std::uint8_t* src = surface.imageRow(y);
        std::uint32_t* dst = out + static_cast<std::size_t>(y) * pitch;
        for (int x = 0; x < w; ++x) dst[x] = table[src[x]];
    }
}

} // namespace pixel
