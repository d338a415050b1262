#pragma once
// CDib: the program's one bitmap class, a device-independent bitmap (an info header, a
// colour table and pixel rows) at 8 bits per pixel, or 1 bit for masks. Its pixels are
// either owned (a bitmap file is read whole) or borrowed from a resource pack blob
// (read-only; a change copies them first).
//
// Drawing goes into a pixel::DrawContext (a surface and its clip). The source rectangles
// of the Draw operations count rows the way the stretching copy of device-independent
// bitmaps does: from the bottom of a bottom-up bitmap, that is in memory rows; the image
// is drawn upright. BlitTo and PixelAddress count rows from the image's top.

#include "port/pixel/Draw.h"
#include "port/pixel/Palette.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace plat {
class File;
}
class CDibPalette;

// While positive, bitmaps made by size are top-down.
extern int gTopDownDibDepth;

struct RgbQuad {
    std::uint8_t blue = 0;
    std::uint8_t green = 0;
    std::uint8_t red = 0;
    std::uint8_t reserved = 0;
    friend bool operator==(const RgbQuad&, const RgbQuad&) = default;
};

// The fields of the 40-byte info header.
struct DibInfoHeader {
    std::int32_t width = 0;
    std::int32_t height = 0;  // negative for a top-down bitmap
    std::uint16_t planes = 1;
    std::uint16_t bitCount = 0;
    std::uint32_t compression = 0;
    std::uint32_t sizeImage = 0;
    std::int32_t xPelsPerMeter = 0;
    std::int32_t yPelsPerMeter = 0;
    std::uint32_t clrUsed = 0;
    std::uint32_t clrImportant = 0;
    friend bool operator==(const DibInfoHeader&, const DibInfoHeader&) = default;
};

class CDib {
public:
    static constexpr std::size_t kInfoHeaderSize = 40;
    static constexpr std::size_t kFileHeaderSize = 14;
    // Largest width or height a bitmap may declare.
    static constexpr std::int32_t kMaxSide = 1 << 15;

    CDib() = default;
    // An owned header for a bitmap of that size and depth (1 or 8; another depth leaves the
    // bitmap empty) with a zeroed colour table; the pixels come with MakeDibSection.
    CDib(int width, int height, int bitCount);
    CDib(const CDib& other);  // owned copy of header, colour table and pixels
    CDib& operator=(const CDib&) = delete;
    ~CDib();

    // Frees what the bitmap owns and returns it to empty.
    void Release();

    // Loading. Every header size, count and offset is checked against the data's length
    // before it is used; a bad bitmap is refused and the CDib stays empty.
    // A pack blob: info header, colour table and pixels, used in place without a copy.
    bool UsePackBlob(const void* data, std::size_t size);
    // The same block handed over to the bitmap, which keeps it.
    bool UseMemoryBlock(std::vector<std::uint8_t> block);
    // A BMP file read whole into memory through the platform's file service (changes never
    // reach the file).
    // Failures show "Empty bitmap file" or "Invalid bitmap file".
    bool MapBitmapFile(const std::string& path, bool share = true);
    // Writes a BMP file, then attaches to it as MapBitmapFile does.
    bool SaveToMappedFile(const std::string& path);
    // A BMP file read from the file's current position ("read error 1",
    // "Invalid bitmap file", "Read error 1").
    bool ReadFromFile(plat::File& file);
    // A BMP file written at the file's position ("write error").
    bool WriteToFile(plat::File& file) const;
    // The BMP file as bytes; empty for an empty bitmap.
    std::vector<std::uint8_t> FileBytes() const;

    bool IsEmpty() const { return fBitCount() == 0; }
    const DibInfoHeader& Header() const { return fHeader; }
    // biWidth and biHeight as declared; (0, 0) when empty.
    pixel::Point GetDimensions() const { return {fHeader.width, fHeader.height}; }
    int Width() const { return fHeader.width; }
    int Height() const { return fHeader.height < 0 ? -fHeader.height : fHeader.height; }
    bool IsTopDown() const { return fHeader.height < 0; }
    int BitCount() const { return fBitCount(); }
    int RowBytes() const { return pixel::RowStride(Width(), BitCount()); }
    std::size_t ImageSize() const { return fImageSize; }
    int ColorCount() const { return static_cast<int>(fColors.size()); }
    const std::vector<RgbQuad>& ColorTable() const { return fColors; }
    void SetColor(int index, RgbQuad colour);

    // Pixel memory; null until there is some. Bits() makes borrowed read-only pixels owned.
    std::uint8_t* Bits();
    const std::uint8_t* Bits() const { return fBits; }
    // Whether the pixels are borrowed, read-only, from memory the bitmap does not own (a pack).
    bool BorrowsBits() const { return fBitsReadOnly && fBits != nullptr; }
    // The pixels as a surface to draw into (made writable first) or to read from.
    pixel::Surface Surface();
    pixel::Surface SourceSurface() const;
    // Address of pixel (x, y) counted from the image's top row; null outside the bitmap.
    std::uint8_t* PixelAddress(int x, int y);

    // Owned, zeroed pixel memory for a bitmap made by size. False when it already has pixels
    // or no header.
    bool MakeDibSection();

    // The palette of the colour table, built when asked (a picture drawn into the game's
    // 8-bit surfaces never needs it); none without colours.
    std::optional<pixel::Palette> GetPalette() const;
    void UsePaletteObject(const CDibPalette& palette);
    // Each pixel becomes the palette's index nearest to its colour; index 16 stays 16 and no
    // other pixel becomes 16, so the transparent pixels stay exactly the keyed ones. The
    // colour table becomes the palette's entries. 8-bit only.
    bool MapToPalette(const CDibPalette& palette);

    // Drawing; all false for an empty bitmap or one that is not 8-bit.
    bool Draw(const pixel::DrawContext& dc, pixel::Point origin) const;
    bool DrawPart(int sx, int sy, const pixel::DrawContext& dc, int dx, int dy, int width, int height) const;
    bool DrawStretched(const pixel::DrawContext& dc, int x, int y, int width, int height) const;
    bool DrawPartStretched(const pixel::DrawContext& dc, int dx, int dy, int dw, int dh, int sx, int sy, int sw,
                           int sh) const;
    // The same with the pixels of index `key` left out.
    bool DrawTransparentIndex(const pixel::DrawContext& dc, int key, int dx, int dy, int dw, int dh, int sx,
                              int sy, int sw, int sh) const;

    // Copies a rectangle (image coordinates from the top) into another 8-bit bitmap,
    // clipped to both; key -1 copies every pixel, another key leaves its pixels out.
    void BlitTo(CDib* dst, int sx, int sy, int width, int height, int dx, int dy, int key) const;
    // Swaps the rows top to bottom.
    void FlipVertical();
    // 1-bit only: each pixel becomes set when it was clear and one of its four neighbours
    // was set (outside the bitmap counts as clear).
    bool MarkMaskEdges();
    // The outline of the non-key area: down the left edge and back up the right edge of
    // every second memory row (every eighth for 1-bit), closed by a copy of the first point.
    // Key -1 takes the first pixel in memory. Empty when there is no shape.
    std::vector<pixel::Point> GetOutlinePolygon(int key) const;

    // Why the last load failed (empty after a success).
    const std::string& LastError() const { return fError; }

private:
    int fBitCount() const { return fHeader.bitCount; }
    bool Attach(const std::uint8_t* header, std::size_t available, std::size_t pixelOffset, bool readOnly,
                std::string& error);
    bool Fail(std::string error, bool showBox);
    void MakeWritable();
    pixel::Rect SourceRect(int sx, int sy, int w, int h) const;

    DibInfoHeader fHeader;
    std::vector<RgbQuad> fColors;
    std::size_t fImageSize = 0;
    std::uint8_t* fBits = nullptr;
    bool fBitsReadOnly = false;
    std::vector<std::uint8_t> fOwnedBits;
    std::vector<std::uint8_t> fOwnedBlock;  // a memory block handed over whole, or a file read
    std::string fError;
};
