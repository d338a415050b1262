/*
 * Checks the copying functions on tiny 8-bit surfaces whose pixels can be worked out by hand. The
 * broad clipping test runs Blit and a slow per-pixel model on two equal random surfaces and
 * compares their raw bytes. The other tests write known values, copy or stretch them, and read
 * single pixels or bytes back.
 */
#include "port/pixel/Draw.h"
#include "port/pixel/Palette.h"

#include "PixelTestUtil.h"

#include <gtest/gtest.h>

#include <sstream>

namespace blit_test {

using namespace pixel;
using pixeltest::FillRandom;
using pixeltest::TestRandom;

namespace {

// What a clipped copy must do, pixel by pixel.
void ReferenceBlit(const Surface& dst, int dx, int dy, const Surface& src, const Rect& r, int key,
                   const Region* clip) {
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) {
            // The corner of r maps to (dx, dy) even when it lies outside the source, so cutting r
            // must not shift what remains. With r.left = -2 and dx = -1, source column 0 lands on
            // -1 + 0 + 2 = 1.
            const Point to{dx + x - r.left, dy + y - r.top};
            if (!src.bounds().contains({x, y}) || !dst.bounds().contains(to)) continue;
            if (clip && !clip->contains(to)) continue;
            const std::uint8_t v = src.pixel(x, y);
            // v widens to int for this comparison, so a key outside 0..255 matches no pixel and
            // everything is copied.
            if (v != key) dst.setPixel(to.x, to.y, v);
        }
}

std::string Describe(int dx, int dy, const Rect& r) {
    std::ostringstream s;
    s << "to (" << dx << "," << dy << ") from (" << r.left << "," << r.top << "," << r.right << "," << r.bottom
      << ")";
    return s.str();
}

} // namespace

TEST(BlitTest, KeyedCopyLeavesKeyPixelsUntouched) {
    SurfaceBuffer src(4, 1, 8), dst(4, 1, 8);
    const std::uint8_t row[] = {1, 16, 3, 16};
    for (int x = 0; x < 4; ++x) {
        src.surface().setPixel(x, 0, row[x]);
        dst.surface().setPixel(x, 0, 9);
    }
    Blit(dst.surface(), 0, 0, src.surface(), src.surface().bounds(), kKeyIndex);
    EXPECT_EQ(dst.surface().pixel(0, 0), 1);
    EXPECT_EQ(dst.surface().pixel(1, 0), 9);
    EXPECT_EQ(dst.surface().pixel(2, 0), 3);
    EXPECT_EQ(dst.surface().pixel(3, 0), 9);
    Blit(dst.surface(), 0, 0, src.surface(), src.surface().bounds());
    EXPECT_EQ(dst.surface().pixel(1, 0), 16) << "without a key every pixel is copied";
}

TEST(BlitTest, CopiesAreClippedToBothSurfacesAtEveryEdge) {
    TestRandom rng(7);
    // Against the 5 by 4 source these are the exact bounds, an overhang at the top left, an
    // overhang at the bottom right, and an inner part.
    const Rect sources[] = {{0, 0, 5, 4}, {-2, -3, 3, 2}, {2, 1, 9, 8}, {1, 1, 3, 3}};
    const int offsets[] = {-6, -3, -1, 0, 2, 5, 7, 9};
    // Two separate pieces, so a copy can cross a gap in the clip and not just its outer edge.
    const Region clip = Region::FromRects(std::vector<Rect>{{1, 0, 4, 3}, {5, 4, 8, 6}});
    for (bool topDown : {false, true})
        for (const Rect& r : sources)
            for (int dx : offsets)
                for (int dy : offsets)
                    for (int key : {kNoKey, 16})
                        for (const Region* c : {static_cast<const Region*>(nullptr), &clip}) {
                            // The two surfaces have opposite row orders in every case, so a copy
                            // that ignored the order would turn the picture upside down.
                            SurfaceBuffer src(5, 4, 8, topDown), got(8, 6, 8, !topDown);
                            FillRandom(src.surface(), rng);
                            // With key -1 no pixel is forced to the key, so the destination may
                            // hold any value from 0 to 255.
                            FillRandom(got.surface(), rng, -1);
                            // The copy must be taken before Blit runs: pixels that neither routine
                            // writes have to start out equal.
                            SurfaceBuffer want(got);
                            Blit(got.surface(), dx, dy, src.surface(), r, key, c);
                            ReferenceBlit(want.surface(), dx, dy, src.surface(), r, key, c);
                            ASSERT_EQ(got.bytes(), want.bytes()) << Describe(dx, dy, r) << " key " << key;
                        }
}

TEST(BlitTest, CopyWithinOneSurfaceReadsThePixelsAsTheyWere) {
    SurfaceBuffer b(6, 1, 8);
    for (int x = 0; x < 6; ++x) b.surface().setPixel(x, 0, static_cast<std::uint8_t>(x + 1));
    // Source and destination overlap by four pixels. Copying 1..6 one step right in plain
    // left-to-right order would read pixels already overwritten and spread the 1 along the whole
    // row.
    Blit(b.surface(), 1, 0, b.surface(), Rect{0, 0, 5, 1});
    for (int x = 1; x < 6; ++x) EXPECT_EQ(b.surface().pixel(x, 0), x) << x;
}

TEST(BlitTest, StretchIsNearestNeighbourAndClipped) {
    SurfaceBuffer src(4, 2, 8);
    for (int x = 0; x < 4; ++x) {
        src.surface().setPixel(x, 0, static_cast<std::uint8_t>(10 + x));
        src.surface().setPixel(x, 1, static_cast<std::uint8_t>(20 + x));
    }
    // Halving picks source columns 1 and 3 of each pair.
    SurfaceBuffer half(2, 1, 8);
    // The sampled row is the lower one too, which is why the results come from the twenties.
    StretchBlit(half.surface(), Rect{0, 0, 2, 1}, src.surface(), Rect{0, 0, 4, 2});
    EXPECT_EQ(half.surface().pixel(0, 0), 21);
    EXPECT_EQ(half.surface().pixel(1, 0), 23);

    // Doubling, with the destination hanging over the left and bottom edges.
    SurfaceBuffer twice(6, 3, 8);
    // The rectangle is 8 wide and starts at -2, so visible column 0 is its third column and shows
    // source column 1. Clipping must not restart the scaling at the visible edge.
    StretchBlit(twice.surface(), Rect{-2, 0, 6, 4}, src.surface(), Rect{0, 0, 4, 2});
    const std::uint8_t want[3][6] = {{11, 11, 12, 12, 13, 13}, {11, 11, 12, 12, 13, 13}, {21, 21, 22, 22, 23, 23}};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 6; ++x) EXPECT_EQ(twice.surface().pixel(x, y), want[y][x]) << x << "," << y;

    // A source rectangle partly outside the source draws only what exists; the key is skipped.
    SurfaceBuffer part(4, 1, 8);
    src.surface().setPixel(1, 0, 16);
    // The scale is 1:1 here. Columns 0 and 1 would come from source columns -2 and -1 and keep
    // their 0, column 2 gets 10, and column 3 meets the key.
    StretchBlit(part.surface(), Rect{0, 0, 4, 1}, src.surface(), Rect{-2, 0, 2, 1}, 16);
    EXPECT_EQ(part.surface().pixel(0, 0), 0);
    EXPECT_EQ(part.surface().pixel(1, 0), 0);
    EXPECT_EQ(part.surface().pixel(2, 0), 10);
    EXPECT_EQ(part.surface().pixel(3, 0), 0);
}

TEST(BlitTest, MemoryCopyAddressesMemoryRows) {
    SurfaceBuffer src(2, 3, 8, false), dst(2, 3, 8, false);
    src.bytes()[0] = 5;  // memory row 0: the bottom image row
    CopyMemoryRows(dst.surface(), 0, 2, src.surface(), Rect{0, 0, 2, 1});
    // Rows of two pixels are padded to four bytes, so memory row 2 starts at byte 8.
    EXPECT_EQ(dst.bytes()[2 * 4], 5) << "memory row 0 lands on memory row 2";
    EXPECT_EQ(dst.surface().pixel(0, 0), 5) << "which is the top image row";
    // A rectangle past the last memory row is cut, not written beyond the surface.
    CopyMemoryRows(dst.surface(), 1, 2, src.surface(), Rect{0, 0, 2, 3});
    EXPECT_EQ(dst.bytes().size(), 12u);
}

} // namespace blit_test
