/*
 * Turns two kinds of pack content into plain values: an uncompressed palette bitmap into a grid of
 * colour integers, and a text list into a set of numbers. The functions share no state. The
 * picture decoder can fail, and fills its outputs only once each pixel has found its colour; the
 * list parser cannot reject its input, it just drops lines.
 */
#include "ContactSheet.h"

#include "gfx/PackFormat.h"

namespace kvtools {

bool DecodePicture(std::span<const std::uint8_t> blob, int& width, int& height, std::vector<int>& pixels) {
    pixels.clear();
    if (blob.size() < gfx::kBitmapInfoHeaderSize) return false;
    const gfx::BitmapInfoHeader info = gfx::ReadBitmapInfoHeader(blob.data());
    if (info.compression != 0 || (info.bitCount != 8 && info.bitCount != 1) || info.width <= 0 || info.width > 16384 ||
        info.height == 0 || info.height < -16384 || info.height > 16384 || info.headerSize < gfx::kBitmapInfoHeaderSize)
        return false;
    const int w = info.width, h = info.height < 0 ? -info.height : info.height;
    // A zero count means a full table: 256 entries at 8 bits, 2 at 1 bit.
    const std::uint64_t colours = info.clrUsed ? info.clrUsed : (1u << info.bitCount);
    if (colours > (1u << info.bitCount)) return false;
    const std::uint64_t table = info.headerSize, first = table + colours * 4;
    const std::uint64_t stride = gfx::BitmapRowBytes(info.width, info.bitCount);
    if (first + stride * static_cast<std::uint64_t>(h) > blob.size()) return false;
    std::vector<int> out(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    for (int y = 0; y < h; ++y) {
        // A positive height stores the bottom row first: with h = 3, output row 0 reads stored row
        // 2.
        const int row = info.height < 0 ? y : h - 1 - y;
        const std::uint8_t* p = blob.data() + first + stride * static_cast<std::uint64_t>(row);
        for (int x = 0; x < w; ++x) {
            // The leftmost pixel is the top bit: x = 10 reads byte 1 shifted right by 5.
            const std::uint64_t i = info.bitCount == 8 ? p[x] : (p[x / 8] >> (7 - x % 8)) & 1u;
            if (i >= colours) return false;
            const std::uint8_t* c = blob.data() + table + i * 4;
            out[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)] =
                info.bitCount == 8 && i == 16 ? -1 : c[2] << 16 | c[1] << 8 | c[0];
        }
    }
    width = w, height = h;
    pixels = std::move(out);
    return true;
}

std::set<int> ParsePlaceholderList(std::string_view text) {
    std::set<int> numbers;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(end == text.size() ? end : end + 1);
        int n = 0;
        std::size_t digits = 0;
        // Stopping once n passes 32767 keeps a long run of digits from overflowing.
        for (; digits < line.size() && line[digits] >= '0' && line[digits] <= '9' && n <= 32767; ++digits)
            n = n * 10 + (line[digits] - '0');
        const bool rest = digits < line.size() && line[digits] != '\r';
        if (digits > 0 && !rest && n <= 32767) numbers.insert(n);
    }
    return numbers;
}

} // namespace kvtools
