// The canvas written as a PNG picture: read back with a small reader of what the writer
// makes (stored deflate blocks).

#include "app/Screenshot.h"

#include <gtest/gtest.h>

namespace {

std::uint32_t U32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return std::uint32_t{b[at]} << 24 | std::uint32_t{b[at + 1]} << 16 | std::uint32_t{b[at + 2]} << 8 | b[at + 3];
}

TEST(Screenshot, TheCanvasIsWrittenAsRgbRowsTopFirst) {
    // A bottom-up 3 x 2 surface; index i shown as colour 0x00RRGGBB = i * 0x010203.
    std::vector<std::uint8_t> memory = {4, 5, 6, 0, 1, 2, 3, 0}; // memory row 0 is the bottom row
    const pixel::Surface surface(memory.data(), 3, 2, 8, false);
    std::array<std::uint32_t, 256> colours{};
    for (std::uint32_t i = 0; i < 256; ++i) colours[i] = i * 0x010203u;
    const std::vector<std::uint8_t> png = EncodePng(surface, colours);

    ASSERT_GT(png.size(), 8u + 25 + 12);
    EXPECT_EQ(std::vector<std::uint8_t>(png.begin(), png.begin() + 8),
              (std::vector<std::uint8_t>{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}));
    EXPECT_EQ(U32(png, 8), 13u);
    EXPECT_EQ(std::string(png.begin() + 12, png.begin() + 16), "IHDR");
    EXPECT_EQ(U32(png, 16), 3u);
    EXPECT_EQ(U32(png, 20), 2u);
    EXPECT_EQ(png[24], 8);
    EXPECT_EQ(png[25], 2);

    const std::size_t idat = 8 + 25;
    EXPECT_EQ(std::string(png.begin() + idat + 4, png.begin() + idat + 8), "IDAT");
    const std::size_t data = idat + 8;
    // zlib header, one final stored block of 2 x (1 + 9) bytes.
    EXPECT_EQ(png[data], 0x78);
    EXPECT_EQ(png[data + 2], 1);
    EXPECT_EQ(png[data + 3] | png[data + 4] << 8, 20);
    const std::vector<std::uint8_t> rows(png.begin() + data + 7, png.begin() + data + 27);
    EXPECT_EQ(rows, (std::vector<std::uint8_t>{0, 1, 2, 3, 2, 4, 6, 3, 6, 9, //
                                               0, 4, 8, 12, 5, 10, 15, 6, 12, 18}));
    EXPECT_EQ(std::string(png.end() - 8, png.end() - 4), "IEND");
}

TEST(Screenshot, OnlyValid8BitSurfacesAreWritten) {
    std::array<std::uint32_t, 256> colours{};
    EXPECT_TRUE(EncodePng(pixel::Surface{}, colours).empty());
    std::vector<std::uint8_t> memory(8);
    EXPECT_TRUE(EncodePng(pixel::Surface(memory.data(), 8, 2, 1, true), colours).empty());
}

} // namespace
