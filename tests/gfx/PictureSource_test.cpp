// The picture sources the pack builder takes (8-bit BMP plain or RLE8, 24-bit BMP, PNG),
// each mapped exactly to the game palette, and the ones it refuses, with why.

#include "pack/PictureSource.h"

#include <png.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace picture_source_test {

using namespace gfx;

namespace {

// Entry i is (i, 255 - i, i / 2), except the fixed ones: 0 and 93 white, 135 and 255 black,
// 16 the magenta key. White and black are each given twice, as in the game palette.
PaletteTable TestPalette() {
    PaletteTable p;
    for (int i = 0; i < 256; ++i)
        p[static_cast<std::size_t>(i)] = {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i),
                                          static_cast<std::uint8_t>(i / 2), ""};
    p[0] = p[93] = {255, 255, 255, "white"};
    p[135] = p[255] = {0, 0, 0, "black"};
    p[16] = {255, 0, 255, "key"};
    return p;
}
const PaletteTable kPalette = TestPalette();

struct Rgb {
    std::uint8_t r, g, b;
};
Rgb ColourOf(int index) {
    const PaletteColour& c = kPalette[static_cast<std::size_t>(index)];
    return {c.r, c.g, c.b};
}

// The picture every accepted source below shows, as game-palette indices, top row first.
constexpr int kW = 4, kH = 3;
const std::vector<std::uint8_t> kGrid = {
    7,   7,  7,  16, //
    200, 16, 42, 0,  //
    255, 0,  0,  200,
};
// The same picture in a colour table of its own: (b, g, r, 0) entries and indices into them.
std::vector<std::uint8_t> OwnTable() {
    std::vector<std::uint8_t> t;
    for (const int i : {200, 16, 7, 0, 42, 255}) {
        const Rgb c = ColourOf(i);
        t.insert(t.end(), {c.b, c.g, c.r, 0});
    }
    return t;
}
const std::vector<std::uint8_t> kOwnGrid = {
    2, 2, 2, 1, //
    0, 1, 4, 3, //
    5, 3, 3, 0,
};

std::vector<std::uint8_t> Bmp(std::int32_t width, std::int32_t height, std::uint16_t bits, std::uint32_t compression,
                              const std::vector<std::uint8_t>& table, const std::vector<std::uint8_t>& pixels) {
    std::vector<std::uint8_t> f(54 + table.size() + pixels.size(), 0);
    f[0] = 'B';
    f[1] = 'M';
    byteorder::StoreLE32(f.data() + 2, static_cast<std::uint32_t>(54 + table.size() + pixels.size()));
    byteorder::StoreLE32(f.data() + 10, static_cast<std::uint32_t>(54 + table.size()));
    byteorder::StoreLE32(f.data() + 14, 40);
    byteorder::StoreLE32(f.data() + 18, static_cast<std::uint32_t>(width));
    byteorder::StoreLE32(f.data() + 22, static_cast<std::uint32_t>(height));
    byteorder::StoreLE16(f.data() + 26, 1);
    byteorder::StoreLE16(f.data() + 28, bits);
    byteorder::StoreLE32(f.data() + 30, compression);
    byteorder::StoreLE32(f.data() + 34, static_cast<std::uint32_t>(pixels.size()));
    byteorder::StoreLE32(f.data() + 46, static_cast<std::uint32_t>(table.size() / 4));
    std::copy(table.begin(), table.end(), f.begin() + 54);
    std::copy(pixels.begin(), pixels.end(), f.begin() + 54 + static_cast<std::ptrdiff_t>(table.size()));
    return f;
}

// Rows of a plain BMP from top-first pixels of `bytes` bytes each, bottom-up unless
// `topDown`, each padded to 4 bytes.
std::vector<std::uint8_t> Rows(const std::vector<std::uint8_t>& topFirst, int width, int height, int bytes,
                               bool topDown) {
    const std::size_t row = static_cast<std::size_t>(width * bytes), stride = (row + 3) & ~std::size_t{3};
    std::vector<std::uint8_t> out(stride * static_cast<std::size_t>(height), 0);
    for (int y = 0; y < height; ++y) {
        const std::size_t at = static_cast<std::size_t>(topDown ? y : height - 1 - y) * stride;
        std::copy(topFirst.begin() + static_cast<std::ptrdiff_t>(y * row),
                  topFirst.begin() + static_cast<std::ptrdiff_t>((y + 1) * row), out.begin() + static_cast<std::ptrdiff_t>(at));
    }
    return out;
}

// The grid's first `width` columns as 24-bit BMP pixel bytes (b, g, r), top row first.
std::vector<std::uint8_t> Bgr(int width) {
    std::vector<std::uint8_t> px;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < width; ++x) {
            const Rgb c = ColourOf(kGrid[static_cast<std::size_t>(y * kW + x)]);
            px.insert(px.end(), {c.b, c.g, c.r});
        }
    return px;
}

std::vector<std::uint8_t> Png(std::uint32_t format, const std::vector<std::uint8_t>& pixels,
                              const std::vector<std::uint8_t>& colourMap = {}) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = kW;
    image.height = kH;
    image.format = format;
    image.colormap_entries = static_cast<png_uint_32>(colourMap.size() / 4);
    png_alloc_size_t size = 0;
    const void* map = colourMap.empty() ? nullptr : colourMap.data();
    EXPECT_TRUE(png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, map)) << image.message;
    std::vector<std::uint8_t> png(size);
    EXPECT_TRUE(png_image_write_to_memory(&image, png.data(), &size, 0, pixels.data(), 0, map)) << image.message;
    png.resize(size);
    return png;
}

// The grid as RGBA: pixel (3, 0) fully transparent in an off-palette colour, the rest opaque
// (pixel (1, 1) in the key's colour).
std::vector<std::uint8_t> Rgba() {
    std::vector<std::uint8_t> px;
    for (std::size_t i = 0; i < kGrid.size(); ++i) {
        const Rgb c = i == 3 ? Rgb{1, 2, 3} : ColourOf(kGrid[i]);
        px.insert(px.end(), {c.r, c.g, c.b, static_cast<std::uint8_t>(i == 3 ? 0 : 255)});
    }
    return px;
}

// The game-palette indices of an 8-bit blob, top row first.
std::vector<std::uint8_t> Indices(const std::vector<std::uint8_t>& blob) {
    const int width = static_cast<int>(byteorder::LoadLE32(blob.data() + 4));
    const int height = static_cast<int>(byteorder::LoadLE32(blob.data() + 8));
    const std::size_t stride = (static_cast<std::size_t>(width) + 3) & ~std::size_t{3};
    const std::uint8_t* rows = blob.data() + 40 + 256 * 4;
    std::vector<std::uint8_t> out;
    for (int y = height - 1; y >= 0; --y)
        out.insert(out.end(), rows + static_cast<std::size_t>(y) * stride,
                   rows + static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(width));
    return out;
}

// RLE8 codes of the own-table grid, bottom row first: runs, an odd literal run with its
// pad byte, ends of rows and the end of the picture.
const std::vector<std::uint8_t> kRle8 = {
    1, 5, 2, 3, 1, 0, 0, 0,          // bottom row: 5, 3 3, 0
    0, 3, 0, 1, 4, 0, 1, 3, 0, 0,    // middle row: literal 0 1 4 (padded), then 3
    3, 2, 1, 1, 0, 1,                // top row: 2 2 2, 1; end of picture
};

} // namespace

TEST(PictureSourceTest, EveryAcceptedFormIsMappedExactlyToTheGamePalette) {
    std::vector<std::uint8_t> colourMap; // the grid's colours as a PNG colour map, with alpha
    std::vector<std::uint8_t> mapped;
    for (std::size_t i = 0; i < kGrid.size(); ++i) {
        const Rgb c = ColourOf(kGrid[i]);
        colourMap.insert(colourMap.end(), {c.r, c.g, c.b, static_cast<std::uint8_t>(i == 3 ? 0 : 255)});
        mapped.push_back(static_cast<std::uint8_t>(i));
    }
    struct Case {
        const char* form;
        std::vector<std::uint8_t> file;
    } const cases[] = {
        {"8-bit RLE8 with its own colour table", Bmp(kW, kH, 8, 1, OwnTable(), kRle8)},
        {"8-bit plain with its own colour table", Bmp(kW, kH, 8, 0, OwnTable(), Rows(kOwnGrid, kW, kH, 1, false))},
        {"24-bit bottom-up", Bmp(kW, kH, 24, 0, {}, Rows(Bgr(kW), kW, kH, 3, false))},
        {"24-bit top-down", Bmp(kW, -kH, 24, 0, {}, Rows(Bgr(kW), kW, kH, 3, true))},
        {"PNG, RGBA", Png(PNG_FORMAT_RGBA, Rgba())},
        {"PNG, colour map with transparency", Png(PNG_FORMAT_RGBA_COLORMAP, mapped, colourMap)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        std::vector<std::uint8_t> blob;
        std::string error;
        ASSERT_TRUE(BitmapBlobFromPicture(c.file, &kPalette, blob, error)) << error;
        EXPECT_EQ(CheckPackBlob(PackType::Bitmap, blob.data(), blob.size()), "");
        EXPECT_EQ(byteorder::LoadLE32(blob.data() + 4), std::uint32_t{kW});
        EXPECT_EQ(byteorder::LoadLE32(blob.data() + 8), std::uint32_t{kH});
        EXPECT_EQ(byteorder::LoadLE32(blob.data() + 32), 256u) << "the game palette is the colour table";
        EXPECT_EQ(blob[40 + 200 * 4 + 2], 200) << "red of entry 200";
        EXPECT_EQ(Indices(blob), kGrid);
    }

    // Rows of three 24-bit pixels are padded to 12 bytes.
    std::vector<std::uint8_t> blob;
    std::string error;
    ASSERT_TRUE(BitmapBlobFromPicture(Bmp(3, kH, 24, 0, {}, Rows(Bgr(3), 3, kH, 3, false)), &kPalette, blob, error))
        << error;
    EXPECT_EQ(Indices(blob), (std::vector<std::uint8_t>{7, 7, 7, 200, 16, 42, 255, 0, 0}));
}

TEST(PictureSourceTest, AnRle8PictureInTheGamePaletteKeepsItsIndices) {
    std::vector<std::uint8_t> table;
    for (const PaletteColour& c : kPalette) table.insert(table.end(), {c.b, c.g, c.r, 0});
    // Index 93 is white like index 0, and stays 93; rows the codes leave out are index 0.
    const std::vector<std::uint8_t> codes = {4, 93, 0, 0, 2, 135, 0, 1};
    std::vector<std::uint8_t> blob;
    std::string error;
    ASSERT_TRUE(BitmapBlobFromPicture(Bmp(kW, kH, 8, 1, table, codes), &kPalette, blob, error)) << error;
    EXPECT_EQ(Indices(blob), (std::vector<std::uint8_t>{0, 0, 0, 0, 135, 135, 0, 0, 93, 93, 93, 93}));

    // Without a game palette to map to, it keeps its own table too.
    ASSERT_TRUE(BitmapBlobFromPicture(Bmp(kW, kH, 8, 1, OwnTable(), kRle8), nullptr, blob, error)) << error;
    EXPECT_EQ(byteorder::LoadLE32(blob.data() + 32), 6u);
    const std::vector<std::uint8_t> rows(blob.begin() + 40 + 6 * 4, blob.end());
    EXPECT_EQ(rows, Rows(kOwnGrid, kW, kH, 1, false));
}

TEST(PictureSourceTest, RefusalsSayWhy) {
    std::vector<std::uint8_t> offPalette = Bgr(kW);
    auto paint = [&](std::size_t pixel, Rgb c) {
        offPalette[pixel * 3] = c.b;
        offPalette[pixel * 3 + 1] = c.g;
        offPalette[pixel * 3 + 2] = c.r;
    };
    paint(6, {10, 11, 12}); // pixel (2, 1), the first in reading order
    paint(8, {1, 1, 1});    // pixel (0, 2)
    std::vector<std::uint8_t> partly = Rgba();
    partly[1 * 4 + 3] = 128;
    std::vector<std::uint8_t> runPastRow = kRle8;
    runPastRow[2] = 3; // the bottom row's second run is one too long
    const std::vector<std::uint8_t> png = Png(PNG_FORMAT_RGBA, Rgba());
    const std::vector<std::uint8_t> plainOwn = Rows(kOwnGrid, kW, kH, 1, false);
    std::vector<std::uint8_t> beyondTable = plainOwn;
    beyondTable[0] = 9;

    struct Case {
        const char* what;
        std::vector<std::uint8_t> file;
        const PaletteTable* palette;
        const char* expect;
    } const cases[] = {
        {"off-palette pixels", Bmp(kW, kH, 24, 0, {}, Rows(offPalette, kW, kH, 3, false)), &kPalette,
         "pixel (2, 1) has colour #0A0B0C (10, 11, 12), which is not in the game palette"},
        {"a partly transparent pixel", Png(PNG_FORMAT_RGBA, partly), &kPalette,
         "pixel (1, 0) is partly transparent (alpha 128)"},
        {"an index past the colour table", Bmp(kW, kH, 8, 0, OwnTable(), beyondTable), &kPalette,
         "pixel (0, 2) has index 9, beyond the 6 colours of the BMP's colour table"},
        // Compressed data is shorter than plain rows: the compression is named first.
        {"RLE4", Bmp(kW, kH, 4, 2, OwnTable(), {0, 1}), &kPalette, "BMP is RLE4-compressed"},
        {"RLE8 with 24 bits", Bmp(kW, kH, 24, 1, {}, {0, 1}), &kPalette,
         "BMP says it is RLE8-compressed but has 24 bits per pixel"},
        {"bit fields", Bmp(kW, kH, 32, 3, {}, {}), &kPalette, "bit-field masks"},
        {"JPEG", Bmp(kW, kH, 24, 4, {}, {}), &kPalette, "BMP holds a JPEG image"},
        {"16-bit", Bmp(kW, kH, 16, 0, {}, std::vector<std::uint8_t>(24)), &kPalette, "BMP has 16 bits per pixel"},
        {"an RLE8 run too long", Bmp(kW, kH, 8, 1, OwnTable(), runPastRow), &kPalette,
         "an RLE8 run passes the end of row 2"},
        {"top-down RLE8", Bmp(kW, -kH, 8, 1, OwnTable(), kRle8), &kPalette, "must be stored bottom-up"},
        {"24-bit rows cut short", Bmp(kW, kH, 24, 0, {}, std::vector<std::uint8_t>(35)), &kPalette,
         "BMP file is shorter than its pixel rows"},
        {"too large", Bmp(9000, 1, 24, 0, {}, {}), &kPalette, "picture size 9000x1 is out of range"},
        {"24-bit without a game palette", Bmp(kW, kH, 24, 0, {}, Rows(Bgr(kW), kW, kH, 3, false)), nullptr,
         "needs the game palette"},
        {"PNG without a game palette", png, nullptr, "needs the game palette"},
        {"a PNG cut short", std::vector<std::uint8_t>(png.begin(), png.begin() + 40), &kPalette,
         "PNG file is malformed"},
        {"neither", {'G', 'I', 'F', '8'}, &kPalette, "is neither a BMP nor a PNG file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::uint8_t> blob;
        std::string error;
        EXPECT_FALSE(BitmapBlobFromPicture(c.file, c.palette, blob, error));
        EXPECT_NE(error.find(c.expect), std::string::npos) << error;
    }
}

} // namespace picture_source_test
