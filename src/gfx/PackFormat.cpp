/*
 * Decodes and checks resource blobs of a pack, and turns type codes into words and back.
 * CheckPackBlob picks a checker by type; each checker tests the size before it loads a field, then
 * answers an empty string for a pass or a sentence about the first problem met. One table of types
 * and words serves the lookups in both directions and the test for a known type. No call changes
 * shared state, so the functions can be called in any order.
 */
#include "gfx/PackFormat.h"

#include <cstdio>

namespace gfx {

// The struct is filled by position, so these loads must stay in the order of its members. Offsets
// 24 and 28, the two resolution fields, are skipped. Width and height are cast to signed because a
// negative height marks rows stored top first.
BitmapInfoHeader ReadBitmapInfoHeader(const std::uint8_t* p) {
    return {byteorder::LoadLE32(p),
            static_cast<std::int32_t>(byteorder::LoadLE32(p + 4)),
            static_cast<std::int32_t>(byteorder::LoadLE32(p + 8)),
            byteorder::LoadLE16(p + 12),
            byteorder::LoadLE16(p + 14),
            byteorder::LoadLE32(p + 16),
            byteorder::LoadLE32(p + 20),
            byteorder::LoadLE32(p + 32)};
}

// Rounds the row's bits up to whole 32-bit words. Width 10 at 8 bits gives (80 + 31) / 32 = 3
// words, so 12 bytes. Widening before the multiplication keeps a large width from overflowing 32
// bits.
std::uint64_t BitmapRowBytes(std::int32_t width, std::uint16_t bitCount) {
    return width > 0 ? (static_cast<std::uint64_t>(width) * bitCount + 31) / 32 * 4 : 0;
}

namespace {

struct TypeWord {
    PackType type;
    const char* word;
};

constexpr TypeWord kTypeWords[] = {
    {PackType::Bitmap, "bitmap"}, {PackType::String, "string"},   {PackType::Table, "table"},
    {PackType::Wave, "wave"},     {PackType::Palette, "palette"}, {PackType::Cursor, "cursor"},
};

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::string CheckBitmap(const std::uint8_t* p, std::size_t size) {
    if (size < kBitmapInfoHeaderSize) return "bitmap is shorter than its info header";
    const auto [headerSize, width, height, planes, bitCount, compression, sizeImage, clrUsed] =
        ReadBitmapInfoHeader(p);
    // A header longer than 40 bytes is accepted; its stated size is what the total below counts,
    // as the colour table follows it.
    if (headerSize < kBitmapInfoHeaderSize || headerSize > size)
        return "bitmap info header size " + std::to_string(headerSize) + " is wrong";
    // The lower bound on height also makes the negation further down well defined, since the
    // smallest 32-bit value has no positive counterpart.
    if (width <= 0 || width > 32767 || height == 0 || height > 32767 || height < -32767)
        return "bitmap size " + std::to_string(width) + "x" + std::to_string(height) + " is out of range";
    if (planes != 1) return "bitmap has " + std::to_string(planes) + " planes";
    if (bitCount != 1 && bitCount != 4 && bitCount != 8)
        return "bitmap depth " + std::to_string(bitCount) + " is not 1, 4 or 8 bits";
    if (compression != 0) return "bitmap is compressed";
    const std::uint32_t maxColours = 1u << bitCount;
    if (clrUsed > maxColours) return "bitmap colour table has " + std::to_string(clrUsed) + " entries";
    // A count of 0 stands for the full table of the depth, so 256 entries at 8 bits.
    const std::uint64_t colours = clrUsed != 0 ? clrUsed : maxColours;
    const std::uint64_t rows = static_cast<std::uint64_t>(height < 0 ? -height : height);
    const std::uint64_t image = BitmapRowBytes(width, bitCount) * rows;
    // For 10 x 5 pixels at 8 bits with a count of 0 this is 40 + 1024 + 60 = 1124 bytes. The sum
    // is 64-bit, so it can't wrap and slip under the size.
    const std::uint64_t need = headerSize + colours * 4 + image;
    if (need > size)
        return "bitmap needs " + std::to_string(need) + " bytes but its blob has " + std::to_string(size);
    // The field may be 0 in an uncompressed bitmap, and a value above the computed size passes
    // too.
    if (sizeImage != 0 && sizeImage < image) return "bitmap image size field is too small";
    return {};
}

std::string CheckPalette(const std::uint8_t* p, std::size_t size) {
    if (size < 4) return "palette is shorter than its header";
    if (byteorder::LoadLE16(p) != kLogPaletteVersion) return "palette version is not 0x300";
    const std::uint16_t count = byteorder::LoadLE16(p + 2);
    if (count == 0 || count > 256) return "palette has " + std::to_string(count) + " entries";
    // A full palette of 256 entries needs 4 + 1024 = 1028 bytes; extra bytes after the entries are
    // accepted.
    if (4 + std::size_t{count} * 4 > size) return "palette is shorter than its entries";
    return {};
}

std::string CheckCursor(const std::uint8_t* p, std::size_t size) {
    if (size < kCursorHeaderSize) return "cursor is shorter than its header";
    const int w = byteorder::LoadLE16(p), h = byteorder::LoadLE16(p + 2), hx = byteorder::LoadLE16(p + 4), hy = byteorder::LoadLE16(p + 6);
    if (w <= 0 || h <= 0 || w > kCursorMaxSize || h > kCursorMaxSize)
        return "cursor size " + std::to_string(w) + "x" + std::to_string(h) + " is out of range";
    // The hot spot counts from 0, so a cursor 32 wide takes 0 to 31.
    if (hx >= w || hy >= h) return "cursor hot spot lies outside the cursor";
    if (kCursorHeaderSize + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) > size)
        return "cursor is shorter than its pixels";
    return {};
}

std::string CheckWave(const std::uint8_t* p, std::size_t size) {
    // The size test must come first: it guards the loads, which reach up to byte 11.
    if (size < 12 || byteorder::LoadLE32(p) != FourCC('R', 'I', 'F', 'F') || byteorder::LoadLE32(p + 8) != FourCC('W', 'A', 'V', 'E'))
        return "wave is not a RIFF WAVE file";
    return {};
}

} // namespace

bool IsKnownPackType(std::uint32_t type) {
    for (const TypeWord& t : kTypeWords)
        if (static_cast<std::uint32_t>(t.type) == type) return true;
    return false;
}

std::string PackTypeName(std::uint32_t type) {
    for (const TypeWord& t : kTypeWords)
        if (static_cast<std::uint32_t>(t.type) == type) return t.word;
    std::string s;
    for (int i = 0; i < 4; ++i) {
        // Takes the lowest byte first, matching FourCC, which packs its first character there.
        const char c = static_cast<char>((type >> (8 * i)) & 0xFF);
        // Bytes from 0x80 up go to hex whether char is signed or not: they are either negative
        // here or above 0x7E. One unprintable byte turns the whole code to hex, so 0 becomes
        // 0x00000000.
        if (c < 0x20 || c > 0x7E) {
            char hex[16];
            std::snprintf(hex, sizeof hex, "0x%08X", type);
            return hex;
        }
        s += c;
    }
    return "'" + s + "'";
}

// The match is exact and case-sensitive, and `out` keeps its value when no word matches.
bool PackTypeFromName(std::string_view word, PackType& out) {
    for (const TypeWord& t : kTypeWords)
        if (word == t.word) {
            out = t.type;
            return true;
        }
    return false;
}

bool PackNamesEqual(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
    return true;
}

std::string CheckPackBlob(PackType type, const std::uint8_t* data, std::size_t size) {
    switch (type) {
    case PackType::Bitmap: return CheckBitmap(data, size);
    case PackType::Palette: return CheckPalette(data, size);
    case PackType::Cursor: return CheckCursor(data, size);
    case PackType::Wave: return CheckWave(data, size);
    case PackType::String:
    case PackType::Table: return {};
    }
    // Reached when a number outside the enum was cast to PackType. Having no default case lets
    // compilers warn when a new type lacks a branch.
    return "unknown resource type";
}

} // namespace gfx
