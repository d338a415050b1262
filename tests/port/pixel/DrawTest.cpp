/*
 * Draws shapes through a DrawContext into small surfaces and compares the result with pictures
 * made of text. A picture tells only background from non-background, so the tests read a pixel or
 * the raw bytes where the stored value matters. Shapes drawn on one surface add up, and a clip
 * stays in force for the later calls until it is cleared.
 */
#include "port/pixel/Draw.h"

#include "PixelTestUtil.h"

#include <gtest/gtest.h>

namespace draw_test {

using namespace pixel;
using pixeltest::Picture;
using pixeltest::Rows;

TEST(DrawTest, FillIsClippedAtEveryEdgeAndToTheClipRegion) {
    SurfaceBuffer b(6, 4, 8);
    DrawContext dc(b.surface());
    dc.fillRect(Rect{-5, -5, 50, 50}, 1);
    EXPECT_EQ(Picture(b.surface()), Rows({"######", "######", "######", "######"}));

    SurfaceBuffer c(6, 4, 8);
    DrawContext clipped(c.surface());
    // Inside the surface the two pieces leave columns 0-1 of rows 0-1, and columns 4-5 of row 3.
    clipped.setClip(Region::FromRects(std::vector<Rect>{{-3, -3, 2, 2}, {4, 3, 9, 9}}));
    clipped.fillRect(Rect{-5, -5, 50, 50}, 1);
    clipped.setPixel(3, 1, 1);  // outside the clip
    // The ellipse reaches into the unclipped middle, so it would show in the picture if it ignored
    // the clip.
    clipped.fillEllipse(Rect{0, 0, 6, 4}, 1);
    EXPECT_EQ(Picture(c.surface()), Rows({"##....", "##....", "......", "....##"}));
    clipped.clearClip();
    clipped.setPixel(3, 1, 1);
    EXPECT_EQ(c.surface().pixel(3, 1), 1);
}

TEST(DrawTest, OneBitSurfacesTakeTheLowBit) {
    SurfaceBuffer m(10, 2, 1, true);
    DrawContext dc(m.surface());
    dc.fillRect(Rect{3, 0, 10, 1}, 255);
    dc.fillRect(Rect{5, 0, 7, 1}, 0);
    // The leftmost pixel is the highest bit. Columns 3 to 7 give 0001 1111, and clearing columns 5
    // and 6 leaves 0001 1001. Columns 8 and 9 are the top two bits of the next byte.
    EXPECT_EQ(m.bytes()[0], 0x19);  // 0001 1001
    EXPECT_EQ(m.bytes()[1], 0xC0);
}

TEST(DrawTest, FrameRectAndEllipses) {
    SurfaceBuffer b(5, 5, 8);
    DrawContext dc(b.surface());
    dc.frameRect(Rect{0, 0, 5, 4}, 1);
    EXPECT_EQ(Picture(b.surface()), Rows({"#####", "#...#", "#...#", "#####", "....."}));

    SurfaceBuffer e(5, 5, 8);
    DrawContext de(e.surface());
    de.frameEllipse(Rect{0, 0, 5, 5}, 1, 1);
    EXPECT_EQ(Picture(e.surface()), Rows({".###.", "#...#", "#...#", "#...#", ".###."}));
    // The second argument is the thickness: at 2 the ring closes in until only the centre pixel
    // stays empty. It may be drawn over the thinner ring because it covers the same pixels and
    // more.
    de.frameEllipse(Rect{0, 0, 5, 5}, 2, 1);
    EXPECT_EQ(Picture(e.surface()), Rows({".###.", "#####", "##.##", "#####", ".###."}));
    de.fillEllipse(Rect{0, 0, 5, 5}, 1);
    EXPECT_EQ(Picture(e.surface()), Rows({".###.", "#####", "#####", "#####", ".###."}));
}

TEST(DrawTest, LinesHitTheExpectedPixels) {
    struct Case {
        Point from, to;
        int width;
        std::string picture;
    };
    // Lines of width 1 leave out their end point: (1,1) to (5,1) sets columns 1 to 4. An even pen
    // leans left and up, so width 2 at x = 3 covers columns 2 and 3.
    const Case cases[] = {
        {{1, 1}, {5, 1}, 1, Rows({"........", ".####...", "........", "........", "........"})},
        {{0, 0}, {3, 3}, 1, Rows({"#.......", ".#......", "..#.....", "........", "........"})},
        {{6, 4}, {6, 0}, 1, Rows({"........", "......#.", "......#.", "......#.", "......#."})},
        {{0, 0}, {6, 2}, 1, Rows({"##......", "..###...", ".....#..", "........", "........"})},
        // Wide pens: round ends that reach about half the width past each end.
        {{2, 2}, {5, 2}, 3, Rows({"........", ".######.", ".######.", ".######.", "........"})},
        {{3, 1}, {3, 3}, 2, Rows({"..##....", "..##....", "..##....", "..##....", "........"})},
        {{0, 2}, {20, 2}, 3, Rows({"........", "########", "########", "########", "........"})},
    };
    for (const Case& c : cases) {
        SurfaceBuffer b(8, 5, 8);
        DrawContext(b.surface()).line(c.from, c.to, c.width, 1);
        EXPECT_EQ(Picture(b.surface()), c.picture)
            << "(" << c.from.x << "," << c.from.y << ")-(" << c.to.x << "," << c.to.y << ") width " << c.width;
    }
}

TEST(DrawTest, LineClippedByTheRegion) {
    SurfaceBuffer b(8, 3, 8);
    DrawContext dc(b.surface());
    dc.setClip(Region(Rect{2, 0, 5, 3}));
    // Both ends lie far outside the surface, yet exactly columns 2 to 4 of the clip must be set.
    dc.line({-10, 1}, {30, 1}, 1, 1);
    EXPECT_EQ(Picture(b.surface()), Rows({"........", "..###...", "........"}));
}

} // namespace draw_test
