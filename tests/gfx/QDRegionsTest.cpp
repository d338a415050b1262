/*
 * Checks how regions are combined, queried, recorded, painted and used as clips. Most tests keep
 * their handles in a small owner class and read the stored region straight through the handle, so
 * that a check does not itself refresh the cached box. Where drawing is involved, a context over
 * the fixture's 48 x 32 screen is made current, something is drawn, and the smallest rectangle of
 * changed pixels is compared with one worked out by hand. The contexts are locals of a test body
 * and TearDown runs after it, so the port lets go of them before the body ends.
 */
#include "gfx/QuickDraw.h"

#include "QDTestSupport.h"

#include <gtest/gtest.h>

namespace qd_regions_test {

using qdtest::DrawingTest;

namespace {

pixel::Region RegionOf(RgnHandle rgn) { return (*rgn)->region; }

// A handle set to a rectangle, freed with the test.
class Rgn {
public:
    Rgn() : fRgn(NewRgn()) {}
    // Delegating makes the handle first; the object then counts as constructed, so the destructor
    // frees the handle even if the body throws.
    explicit Rgn(const Rect& r) : Rgn() { RectRgn(fRgn, &r); }
    ~Rgn() { DisposeRgn(fRgn); }
    // Two copies would pass the same handle to DisposeRgn.
    Rgn(const Rgn&) = delete;
    Rgn& operator=(const Rgn&) = delete;
    operator RgnHandle() const { return fRgn; }

private:
    RgnHandle fRgn;
};

TEST_F(DrawingTest, RegionAlgebraWithItsEmptyCases) {
    Rgn a(Rect{0, 0, 10, 10}), b(Rect{5, 0, 15, 10}), empty, out;
    UnionRgn(a, b, out);
    // The operands share columns 5 to 9, so the union is one rectangle 15 wide, the intersection
    // is 5 to 10 and the difference keeps 0 to 5.
    EXPECT_EQ(RegionOf(out), pixel::Region(Rect{0, 0, 15, 10}));
    EXPECT_EQ((*out)->rgnBBox, (Rect{0, 0, 15, 10})) << "box refreshed";
    SectRgn(a, b, out);
    EXPECT_EQ(RegionOf(out), pixel::Region(Rect{5, 0, 10, 10}));
    DiffRgn(a, b, out);
    EXPECT_EQ(RegionOf(out), pixel::Region(Rect{0, 0, 5, 10}));
    DiffRgn(a, empty, out);
    EXPECT_EQ(RegionOf(out), RegionOf(a)) << "minus nothing is the first region";
    DiffRgn(empty, a, out);
    EXPECT_TRUE(EmptyRgn(out)) << "nothing minus a region is empty";

    // The destination may be one of the operands.
    UnionRgn(a, b, a);
    EXPECT_EQ(RegionOf(a), pixel::Region(Rect{0, 0, 15, 10}));
    const Rect cut{12, 2, 40, 4};
    SectRgnWithRect(a, &cut);
    // The region is now 0 to 15 by 0 to 10; the cut starts at 12 and reaches past its right edge,
    // which leaves 12 to 15 by 2 to 4.
    EXPECT_EQ(RegionOf(a), pixel::Region(Rect{12, 2, 15, 4}));
    OffsetRgn(a, -12, 10);
    EXPECT_EQ((*a)->rgnBBox, (Rect{0, 12, 3, 14}));
    CopyRgn(a, out);
    EXPECT_EQ(RegionOf(out), RegionOf(a));
    SetEmptyRgn(out);
    EXPECT_TRUE(EmptyRgn(out));
}

TEST_F(DrawingTest, RectRgnLeavesTheBoxUntilAQueryRefreshesIt) {
    Rgn r;
    SetRectRgn(r, 2, 3, 8, 9);
    // This has to be read before EmptyRgn, because that query is what brings the box up to date.
    EXPECT_EQ((*r)->rgnBBox, Rect{}) << "not refreshed yet";
    EXPECT_FALSE(EmptyRgn(r));
    EXPECT_EQ((*r)->rgnBBox, (Rect{2, 3, 8, 9}));
}

TEST_F(DrawingTest, PtInRgnIsFalseForMissingOrEmptyRegions) {
    Rgn r(Rect{2, 2, 6, 6}), empty;
    const Point in{3, 3}, edge{6, 3};
    EXPECT_TRUE(PtInRgn(&in, r));
    EXPECT_FALSE(PtInRgn(&edge, r)) << "right and bottom are outside";
    EXPECT_FALSE(PtInRgn(&in, empty));
    EXPECT_FALSE(PtInRgn(&in, nullptr));
    EXPECT_TRUE(EmptyRgn(nullptr));
    EXPECT_EQ(DisposeRgn(nullptr), nullptr);
}

TEST_F(DrawingTest, RecordingCollectsFramesAndOvalsWithoutDrawingOrOrigin) {
    CDC window(screen.surface());
    SetPortDC(&window);
    // A non-zero origin tells the two paths apart: recorded shapes keep their own coordinates,
    // while painted ones move by (10, 10).
    SetOrigin(10, 10);
    const Rect frame{0, 0, 4, 4}, oval{20, 0, 30, 10}, painted{0, 20, 2, 22}, paintedOval{0, 12, 4, 16};
    OpenRgn();
    EXPECT_TRUE(IsRecordingRgn());
    FrameRect(&frame);
    FrameOval(&oval);
    PaintOval(&paintedOval);
    PaintRect(&painted);  // not a recorded shape: it draws
    Rgn recorded;
    CloseRgn(recorded);
    EXPECT_FALSE(IsRecordingRgn());

    pixel::Region expected(frame);
    expected.unite(pixel::Region::Ellipse(oval));
    expected.unite(pixel::Region::Ellipse(paintedOval));
    EXPECT_EQ(RegionOf(recorded), expected);
    // The rectangle 0, 20, 2, 22 lands on 10, 30, 12, 32, which just fits the 32 rows of the
    // screen.
    EXPECT_EQ(Inked(screen.surface()), painted.offset(10, 10)) << "only the painted rectangle was drawn";

    // Closed again without an open recording: an empty region, and drawing is back.
    CloseRgn(recorded);
    EXPECT_TRUE(EmptyRgn(recorded));
    FrameRect(&frame);
    EXPECT_EQ(screen.surface().pixel(10, 10), 255);
    ReleasePortDC();
}

TEST_F(DrawingTest, RegionsPaintAndFrameInTheContextWithoutOriginAndWithinItsClip) {
    CDC window(screen.surface(), pixel::Point{2, 0});
    const pixel::Region clip(Rect{0, 0, 6, 32});
    window.SelectClipRgn(&clip);
    SetPortDC(&window);
    SetOrigin(20, 20);
    RGBForeColor(pixel::PaletteIndexValue(41));
    Rgn r(Rect{1, 1, 12, 4});
    PaintRgn(r);
    // The context's origin moves columns 1 to 12 to 3 to 14, and the clip's 0 to 6 to 2 to 8, so 3
    // to 8 remains. The port origin of (20, 20) plays no part.
    EXPECT_EQ(Inked(screen.surface()), (Rect{3, 1, 8, 4})) << "context origin only, cut by the clip";
    Fill(screen.surface(), kBackground);
    window.SelectClipRgn(nullptr);
    FrameRgn(r);
    EXPECT_EQ(Inked(screen.surface()), (Rect{3, 1, 14, 4}));
    EXPECT_EQ(screen.surface().pixel(5, 2), kBackground) << "the frame is hollow";
    ReleasePortDC();
    FillRgn(r);  // no context: nothing happens
}

TEST_F(DrawingTest, GetClipPrefersTheContextsClipAndSetClipChangesNoContext) {
    Rgn portClip(Rect{0, 0, 5, 5}), got;
    SetClip(portClip);
    GetClip(got);
    EXPECT_EQ(RegionOf(got), RegionOf(portClip)) << "no context: the port clip";

    CDC window(screen.surface());
    SetPortDC(&window);
    GetClip(got);
    EXPECT_EQ(RegionOf(got), RegionOf(portClip)) << "a context without a clip: the port clip";

    const pixel::Region own(Rect{10, 10, 20, 20});
    window.SelectClipRgn(&own);
    GetClip(got);
    EXPECT_EQ(RegionOf(got), own);
    // With a context current this sets the port's clip only; the context still holds its own.
    SetClip(portClip);
    ASSERT_NE(window.GetClipRgn(), nullptr);
    EXPECT_EQ(*window.GetClipRgn(), own);

    // ClipRect changes nothing: drawing stays limited by the context's clip only.
    const Rect small{0, 0, 1, 1}, all{0, 0, 48, 32};
    ClipRect(&small);
    PaintRect(&all);
    EXPECT_EQ(Inked(screen.surface()), (Rect{10, 10, 20, 20}));
    ReleasePortDC();
}

TEST_F(DrawingTest, CPortDCClipsToTheViewAndRestoresTheEnclosingContext) {
    CDC outer(screen.surface());
    SetPortDC(&outer);
    const CDC host(screen.surface(), pixel::Point{4, 4});
    {
        CPortDC scope(host, Rect{2, 2, 6, 5});
        EXPECT_EQ(GetCurrentDC(), &scope.Context());
        // Larger than the view on every side, so the clip alone decides the edges: the frame 2, 2,
        // 6, 5 moved by the host's (4, 4).
        const Rect all{-10, -10, 40, 40};
        PaintRect(&all);
        EXPECT_EQ(Inked(screen.surface()), (Rect{6, 6, 10, 9})) << "clipped to the view's frame";
    }
    EXPECT_EQ(GetCurrentDC(), &outer) << "the drawing around the scope goes on";
    ReleasePortDC();
    EXPECT_EQ(host.GetClipRgn(), nullptr) << "the host's context is not changed";
}

TEST_F(DrawingTest, TempRgnReusesTheParkedRegionWithItsContents) {
    RgnHandle first = nullptr;
    {
        TTempRgn temp;
        first = temp;
        SetRectRgn(temp, 1, 2, 3, 4);
    }
    {
        TTempRgn again;
        EXPECT_EQ(again.Get(), first);
        // A reused region is not cleared, so whoever takes one must set it before reading it.
        EXPECT_EQ(RegionOf(again), pixel::Region(Rect{1, 2, 3, 4})) << "with its old contents";
        TTempRgn second;  // the slot is empty now: a new region
        EXPECT_NE(second.Get(), first);
    }
    // One of the two was parked, the other freed (the sanitizer checks the rest).
    FreeSpareRgn();
    // With the slot emptied a region has to be made anew, and a new one starts empty.
    TTempRgn fresh;
    EXPECT_TRUE(EmptyRgn(fresh));
}

TEST_F(DrawingTest, BitmapOutlineRgnTracesTheShapeOfAWorld) {
    GWorldPtr world = MakeWorld(12, 10, 0);
    SetGWorld(world, nullptr);
    RGBForeColor(pixel::PaletteIndexValue(40));
    const Rect block{3, 2, 9, 8};
    PaintRect(&block);
    SetGWorld(GetScreenPort(), nullptr);
    Rgn shape;
    BitmapOutlineRgn(shape, *GetGWorldPixMap(world));
    const Point inside{5, 4}, outside{1, 1};
    EXPECT_TRUE(PtInRgn(&inside, shape));
    EXPECT_FALSE(PtInRgn(&outside, shape));
    const Rect box = (*shape)->rgnBBox;
    // The outline may lie up to one pixel outside the painted block 3, 2, 9, 8 on each side.
    EXPECT_GE(box.left, 2);
    EXPECT_LE(box.right, 10);
    EXPECT_GE(box.top, 1);
    EXPECT_LE(box.bottom, 9);
    DisposeGWorld(world);
}

} // namespace

} // namespace qd_regions_test
