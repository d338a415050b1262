/*
 * Checks how pixel surfaces lie in memory and how palettes turn colours into indices and back. The
 * surface tests write a pixel through the surface and then read the raw bytes of the buffer behind
 * it, so stride, row order and bit order are fixed by exact byte positions. The palette tests
 * build a 256-entry table, ask it for indices, and convert a small surface to 32-bit pixels
 * through it.
 */
#include "port/pixel/Palette.h"
#include "port/pixel/Surface.h"

#include "PixelTestUtil.h"

#include <gtest/gtest.h>

#include <vector>

namespace surface_test {

using namespace pixel;

TEST(SurfaceTest, RowsArePaddedToFourBytes) {
    struct Case {
        int width, depth, stride;
    };
    // 17 one-bit pixels need 3 bytes, padded to 4; 33 need 5, padded to 8. Width 0 gives stride 0.
    const Case cases[] = {{30, 8, 32}, {17, 1, 4}, {32, 1, 4}, {33, 1, 8}, {1, 8, 4},
                          {640, 8, 640}, {704, 8, 704}, {0, 8, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(RowStride(c.width, c.depth), c.stride) << c.width << "x" << c.depth;
        SurfaceBuffer b(c.width, 3, c.depth);
        EXPECT_EQ(b.surface().stride(), c.stride);
        // A width of 0 leaves the buffer empty although the height is still 3.
        EXPECT_EQ(b.bytes().size(), static_cast<std::size_t>(c.stride) * (c.width > 0 ? 3 : 0));
    }
}

TEST(SurfaceTest, BottomUpAndTopDownAddressing) {
    SurfaceBuffer up(3, 2, 8, false);
    up.surface().setPixel(1, 0, 7);  // image top row
    // Three 8-bit pixels are padded to a stride of 4, so memory row 1 starts at byte 4.
    EXPECT_EQ(up.bytes()[4 + 1], 7) << "the top row of a bottom-up surface is the last memory row";
    EXPECT_EQ(up.surface().memoryRowOf(0), 1);
    // The memory view addresses memory rows as image rows.
    EXPECT_EQ(up.surface().memoryView().pixel(1, 1), 7);

    SurfaceBuffer down(3, 2, 8, true);
    down.surface().setPixel(1, 0, 7);
    EXPECT_EQ(down.bytes()[1], 7);
}

TEST(SurfaceTest, OneBitPixelsAreMostSignificantBitFirst) {
    SurfaceBuffer mask(17, 2, 1, true);
    mask.surface().setPixel(9, 1, 1);
    mask.surface().setPixel(16, 1, 1);
    // Pixel 9 is the second bit of byte 1, 0x80 >> 1 = 0x40; pixel 16 is the first bit of byte 2.
    EXPECT_EQ(mask.bytes()[4 + 1], 0x40);
    EXPECT_EQ(mask.bytes()[4 + 2], 0x80);
    EXPECT_EQ(mask.surface().pixel(9, 1), 1);
    mask.surface().setPixel(9, 1, 0);
    EXPECT_EQ(mask.bytes()[4 + 1], 0);
    // Outside the surface: reads give 0 and writes change nothing.
    mask.surface().setPixel(17, 0, 1);
    mask.surface().setPixel(-1, 0, 1);
    EXPECT_EQ(mask.surface().pixel(17, 0), 0);
    // Column 17 would fall in this padding byte, so the bounds must come from the width and not
    // from the stride.
    EXPECT_EQ(mask.bytes()[2], 0);
}

TEST(PaletteTest, NearestIndexAndColourValues) {
    std::vector<Rgb> entries(256, Rgb{1, 2, 3});
    entries[0] = {255, 255, 255};
    entries[5] = {200, 0, 0};
    entries[6] = {200, 0, 0};  // same colour: the lower index wins
    entries[255] = {0, 0, 0};
    Palette p(entries);
    EXPECT_EQ(p.nearest({255, 255, 255}), 0);
    EXPECT_EQ(p.nearest({190, 10, 5}), 5);
    EXPECT_EQ(p.nearest({0, 0, 0}), 255);
    EXPECT_EQ(p.nearest({200, 0, 0}, 5), 6) << "an index can be kept out";
    // The answer found with index 5 kept out must not be remembered for the plain question.
    EXPECT_EQ(p.nearest({200, 0, 0}), 5) << "without spoiling the plain answer";
    EXPECT_EQ(p.indexOf(0x0000FFu), 5) << "0x00BBGGRR: pure red";
    EXPECT_EQ(p.indexOf(PaletteIndexValue(16)), 16) << "the index form names the index";
    EXPECT_EQ(p.indexOf(0x02FFFFFFu), 0) << "palette-matched RGB";
    // The cached answer follows a change of the palette.
    p.set(7, Rgb{190, 10, 5});
    EXPECT_EQ(p.nearest({190, 10, 5}), 7);
}

TEST(PaletteTest, ConvertsAnEightBitSurfaceTopRowFirst) {
    std::vector<Rgb> entries(256);
    entries[1] = {0x11, 0x22, 0x33};
    entries[2] = {0xAA, 0xBB, 0xCC};
    const auto table = Palette(entries).xrgbTable();
    SurfaceBuffer b(2, 2, 8, false);
    b.surface().setPixel(0, 0, 1);
    b.surface().setPixel(1, 1, 2);
    // Two rows at a pitch of 3, one more than the width, so out[2] and out[5] are padding.
    std::uint32_t out[2 * 3] = {};
    ConvertToXrgb(b.surface(), table, out, 3);
    EXPECT_EQ(out[0], 0x112233u);
    EXPECT_EQ(out[1], 0u);
    EXPECT_EQ(out[3 + 1], 0xAABBCCu);
    EXPECT_EQ(out[2], 0u) << "the pitch leaves the padding alone";
}

} // namespace surface_test
