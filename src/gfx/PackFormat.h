#pragma once
// The on-disk layout of our resource packs, shared by the reader and the writer.
//
// A pack is one little-endian file:
//   header (32 bytes)
//     0  magic "KVPK"
//     4  u32 format version (kPackVersion)
//     8  u32 total file size in bytes
//    12  u32 number of directory entries
//    16  u32 offset of the directory
//    20  u32 offset of the name area
//    24  u32 size of the name area
//    28  u32 offset of the data area (start of the blobs)
//   directory: one 20-byte entry per resource
//     0  u32 type (a four-character code, see PackType)
//     4  u32 flags (kPackNamedKey: the key is a name)
//     8  u32 key: the resource number, or the offset of its name in the name area
//    12  u32 offset of the blob from the start of the file (a multiple of 4)
//    16  u32 size of the blob
//   name area: NUL-terminated names
//   data area: the blobs, each starting on a 4-byte boundary so bitmaps can be used in place
//
// Blob contents by type:
//   bitmap   a device-independent bitmap without file header: the 40-byte info header,
//            the colour table, then the pixel rows (8-bit pictures use the game palette)
//   string   the text's bytes, no terminator
//   table    raw bytes of a data table
//   wave     a whole RIFF WAVE file (22050 Hz, 16-bit, mono PCM)
//   palette  a logical-palette record: u16 version 0x300, u16 count, count x {r, g, b, flags}
//   cursor   see CursorHeader below

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "port/pixel/ByteOrder.h"

namespace gfx {

constexpr std::uint32_t FourCC(char a, char b, char c, char d) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(a)) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b)) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(c)) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(d)) << 24;
}

enum class PackType : std::uint32_t {
    Bitmap = FourCC('B', 'M', 'A', 'P'),
    String = FourCC('S', 'T', 'R', ' '),
    Table = FourCC('T', 'A', 'B', 'L'),
    Wave = FourCC('W', 'A', 'V', 'E'),
    Palette = FourCC('P', 'A', 'L', 'T'),
    Cursor = FourCC('C', 'U', 'R', 'S'),
};

inline constexpr std::uint32_t kPackMagic = FourCC('K', 'V', 'P', 'K');
inline constexpr std::uint32_t kPackVersion = 1;
inline constexpr std::size_t kPackHeaderSize = 32;
inline constexpr std::size_t kPackEntrySize = 20;
inline constexpr std::uint32_t kPackNamedKey = 1;
inline constexpr std::size_t kPackAlignment = 4;
inline constexpr std::size_t kPackMaxNameLength = 255;

// Sizes of the typed blobs' fixed parts.
inline constexpr std::size_t kBitmapInfoHeaderSize = 40;

// The fields of a bitmap info header: the start of a bitmap blob, and of a BMP file after
// its 14-byte file header (little-endian).
struct BitmapInfoHeader {
    std::uint32_t headerSize;
    std::int32_t width;
    std::int32_t height; // negative for rows stored top row first
    std::uint16_t planes;
    std::uint16_t bitCount;
    std::uint32_t compression;
    std::uint32_t sizeImage;
    std::uint32_t clrUsed;
};
// Reads the header at `p`, which holds at least kBitmapInfoHeaderSize bytes.
BitmapInfoHeader ReadBitmapInfoHeader(const std::uint8_t* p);
// The bytes of one row of pixels, padded to 4 bytes (0 for a width of 0 or less).
std::uint64_t BitmapRowBytes(std::int32_t width, std::uint16_t bitCount);
inline constexpr std::uint16_t kLogPaletteVersion = 0x300;

// Cursor blob: 8-byte header (u16 width, u16 height, u16 hot x, u16 hot y), then
// width x height palette indices, top row first, no padding; index 16 is transparent.
inline constexpr std::size_t kCursorHeaderSize = 8;
inline constexpr int kCursorMaxSize = 64;

// True for the six types above.
bool IsKnownPackType(std::uint32_t type);
// "bitmap", "string", ... for a known type; the four characters (or hex) otherwise.
std::string PackTypeName(std::uint32_t type);
// The type named by PackTypeName's word; false when the word names none.
bool PackTypeFromName(std::string_view word, PackType& out);

// Names compare without regard to ASCII case, as resource names do.
bool PackNamesEqual(std::string_view a, std::string_view b);


// Checks a blob's contents against its type's layout. Returns an empty string when the
// blob is sound, else what is wrong with it. Strings and tables accept any bytes.
std::string CheckPackBlob(PackType type, const std::uint8_t* data, std::size_t size);

} // namespace gfx
