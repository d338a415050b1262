// The canvas written as a PNG picture, read back with libpng.

#include "app/Screenshot.h"

#include <png.h>

#include <gtest/gtest.h>

namespace screenshot_test {

namespace {

// Encodes small surfaces with EncodePng and decodes the result with libpng's simplified API, so
// the check is on pixels and not on compressed bytes. Surfaces that are invalid or not 8 bits deep
// must give an empty result.
TEST(Screenshot, TheCanvasIsWrittenAsRgbRowsTopFirst) {
    // A bottom-up 3 x 2 surface; index i shown as colour 0x00RRGGBB = i * 0x010203.
    std::vector<std::uint8_t> memory = {4, 5, 6, 0, 1, 2, 3, 0}; // memory row 0 is the bottom row
    const pixel::Surface surface(memory.data(), 3, 2, 8, false);
    std::array<std::uint32_t, 256> colours{};
    // Index 5 becomes 0x050A0F, which decodes to the bytes 5, 10, 15.
    for (std::uint32_t i = 0; i < 256; ++i) colours[i] = i * 0x010203u;
    const std::vector<std::uint8_t> png = EncodePng(surface, colours);

    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(std::vector<std::uint8_t>(png.begin(), png.begin() + 8),
              (std::vector<std::uint8_t>{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}));
    png_image image{};
    // libpng refuses the image unless the version is set before reading begins.
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_memory(&image, png.data(), png.size())) << image.message;
    EXPECT_EQ(image.width, 3u);
    EXPECT_EQ(image.height, 2u);
    EXPECT_EQ(image.format, static_cast<png_uint_32>(PNG_FORMAT_RGB)) << "8-bit RGB, no alpha";
    // The size follows from the header just read: 3 x 2 pixels of 3 bytes, 18 in all, without the
    // surface's padding byte per row.
    std::vector<std::uint8_t> rows(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, rows.data(), 0, nullptr)) << image.message;
    EXPECT_EQ(rows, (std::vector<std::uint8_t>{1, 2, 3, 2, 4, 6, 3, 6, 9, //
                                               4, 8, 12, 5, 10, 15, 6, 12, 18}));
}

TEST(Screenshot, OnlyValid8BitSurfacesAreWritten) {
    std::array<std::uint32_t, 256> colours{};
    EXPECT_TRUE(EncodePng(pixel::Surface{}, colours).empty());
    std::vector<std::uint8_t> memory(8);
    EXPECT_TRUE(EncodePng(pixel::Surface(memory.data(), 8, 2, 1, true), colours).empty());
}

} // namespace

} // namespace screenshot_test
