/*
 * Checks regions as sets of pixels: how they combine and move, how ellipses and polygons become
 * pixels, and how a DrawContext frames and fills them. Simple results are compared as regions or
 * by asking for single points. Irregular shapes are painted onto a small surface and compared as
 * text.
 */
#include "port/pixel/Draw.h"
#include "port/pixel/Region.h"

#include "PixelTestUtil.h"

#include <gtest/gtest.h>

namespace region_test {

using namespace pixel;
using pixeltest::Picture;
using pixeltest::Rows;

namespace {

std::string Paint(const Region& r, int w, int h) {
    // The surface cuts off whatever lies beyond w by h, so the size must cover the whole expected
    // shape.
    SurfaceBuffer b(w, h, 8, true);
    DrawContext(b.surface()).fillRegion(r, 1);
    return Picture(b.surface());
}

} // namespace

TEST(RegionTest, Algebra) {
    const Region a(Rect{0, 0, 4, 4});
    const Region b(Rect{2, 2, 6, 6});
    const Region empty;

    EXPECT_EQ(Union(a, b).bounds(), (Rect{0, 0, 6, 6}));
    // (5, 0) lies inside the bounding box of the union but in neither square, so contains must
    // test the shape and not the box.
    EXPECT_FALSE(Union(a, b).contains({5, 0}));
    EXPECT_TRUE(Union(a, b).contains({5, 5}));
    EXPECT_EQ(Intersection(a, b), Region(Rect{2, 2, 4, 4}));
    EXPECT_EQ(Paint(Difference(a, b), 6, 6),
              Rows({"####..", "####..", "##....", "##....", "......", "......"}));
    EXPECT_TRUE(Difference(empty, a).isEmpty());
    EXPECT_EQ(Difference(a, empty), a);
    EXPECT_TRUE(Intersection(a, Region(Rect{4, 0, 8, 4})).isEmpty()) << "right and bottom edges are outside";

    Region moved(a);
    moved.offset(-1, 3);
    EXPECT_EQ(moved.bounds(), (Rect{-1, 3, 3, 7}));
    EXPECT_TRUE(moved.contains({-1, 3}));
    EXPECT_FALSE(moved.contains({3, 3}));

    EXPECT_TRUE(empty.isEmpty());
    EXPECT_EQ(empty.bounds(), Rect{});
    EXPECT_FALSE(empty.contains({0, 0}));
    EXPECT_TRUE(Region(Rect{3, 3, 3, 9}).isEmpty());
    // Equality goes by the area covered: two rectangles that touch equal the single rectangle they
    // form.
    EXPECT_EQ(Region::FromRects(std::vector<Rect>{{0, 0, 2, 1}, {2, 0, 4, 1}}), Region(Rect{0, 0, 4, 1}));
}

TEST(RegionTest, EllipseIsRasterisedByPixelCentres) {
    // A pixel belongs if its centre is inside. In the top row, column 1 gives (1/2.5)² + (2/2.5)²
    // = 0.8 and is in, while column 0 gives 1.28 and is out.
    EXPECT_EQ(Paint(Region::Ellipse(Rect{0, 0, 5, 5}), 5, 5),
              Rows({".###.", "#####", "#####", "#####", ".###."}));
    EXPECT_EQ(Paint(Region::Ellipse(Rect{1, 0, 7, 2}), 8, 2), Rows({".######.", ".######."}));
    EXPECT_TRUE(Region::Ellipse(Rect{0, 0, 0, 5}).isEmpty());
}

TEST(RegionTest, PolygonUsesTheWindingRule) {
    const Point triangle[] = {{0, 0}, {4, 0}, {0, 4}};
    // Centres exactly on the slanted edge are outside. In row 0 that edge is at x = 3.5, the
    // centre of column 3, so three pixels remain; in row 3 it is at 0.5 and none do.
    EXPECT_EQ(Paint(Region::Polygon(triangle), 4, 4), Rows({"###.", "##..", "#...", "...."}));
    // A square walked round twice has winding 2 inside: still filled.
    const Point twice[] = {{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}, {4, 0}, {4, 4}, {0, 4}};
    // This case separates the winding rule from even-odd counting, which would leave the square
    // empty.
    EXPECT_EQ(Region::Polygon(twice), Region(Rect{0, 0, 4, 4}));
    // Two squares sharing a corner area, one of them walked the other way round: the
    // overlap cancels to winding 0.
    const Point opposite[] = {{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0},
                              {2, 2}, {2, 6}, {6, 6}, {6, 2}, {2, 2}};
    EXPECT_EQ(Paint(Region::Polygon(opposite), 6, 6),
              Rows({"####..", "####..", "##..##", "##..##", "..####", "..####"}));
}

TEST(RegionTest, FrameAndFillOfASquare) {
    const Region square(Rect{1, 1, 4, 4});
    SurfaceBuffer b(5, 5, 8, true);
    DrawContext dc(b.surface());
    dc.frameRegion(square, 1);
    EXPECT_EQ(Picture(b.surface()), Rows({".....", ".###.", ".#.#.", ".###.", "....."}));
    // The fill must also replace the frame's eight pixels. A picture shows 1 and 2 alike, so the
    // pixels with value 2 are counted instead.
    dc.fillRegion(square, 2);
    int filled = 0;
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x) filled += b.surface().pixel(x, y) == 2;
    EXPECT_EQ(filled, 9);
}

} // namespace region_test
