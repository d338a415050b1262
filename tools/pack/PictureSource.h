#pragma once
// Picture sources of the pack builder: the files a `bitmap` manifest line names, turned
// into the pack's bitmap blob (an 8-bit DIB in the game palette, or a 1-bit mask).
//
// Accepted sources:
//   BMP, 8-bit, plain or RLE8-compressed, with any colour table
//   BMP, 24-bit, plain
//   BMP, 1-bit, plain (a mask; taken as it stands)
//   PNG, any colour type and depth (16-bit samples keep their high byte)
// An 8-bit BMP whose colour table is the game palette keeps its indices as they are. Any
// other source has each pixel's colour matched exactly to an entry of the game palette;
// a colour shared by several entries takes the fixed one (0 white, 255 black, 16 the key)
// or else the first. The transparent key's colour, and a fully transparent PNG pixel,
// become index 16. The first pixel (in reading order, top row first) whose colour the
// palette lacks, or that is partly transparent, refuses the picture by its place and colour.
// Without a game palette, 8-bit pictures keep their own colour table and the others are
// refused.

#include "pack/PackBuilder.h"

#include <cstdint>
#include <string>
#include <vector>

namespace gfx {

// The largest side, and the most pixels, of a picture that has to be decoded.
inline constexpr int kMaxPictureSide = 8192;
inline constexpr std::uint64_t kMaxPicturePixels = std::uint64_t{1} << 24;

// The bitmap blob of a BMP or PNG file; false with `error` (what is wrong, without the
// file's name) when the file is refused. `palette` is the game palette, or null.
bool BitmapBlobFromPicture(const std::vector<std::uint8_t>& file, const PaletteTable* palette,
                           std::vector<std::uint8_t>& blob, std::string& error);

// The blob of an 8-bit picture of width x height indices (top row first): the 40-byte info
// header, the palette as its colour table, and the rows bottom-up, padded to 4 bytes.
std::vector<std::uint8_t> BitmapBlob8(int width, int height, const std::uint8_t* indices, const PaletteTable& palette);

// The BMP file of a bitmap blob: the 14-byte file header, then the blob.
std::vector<std::uint8_t> BmpFileFromBlob(const std::vector<std::uint8_t>& blob);

} // namespace gfx
