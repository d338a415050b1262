/*
 * Checks how an 8-bit picture becomes a cursor image, and how the headless cursor store hands out,
 * shows and destroys cursors. MakeCursorImage turns palette indices into ARGB with the key index
 * transparent, or refuses and leaves its output alone. The store tests create cursors from the
 * same small picture, follow the current one by its id, and use the count of successful set calls
 * to show that refused ones had no effect.
 */
#include "port/plat/Cursor.h"
#include "port/plat/Platform.h"
#include "support/plat/ScopedHeadless.h"

#include <gtest/gtest.h>

namespace plat {
namespace {

using pixel::Point;

// The key index gets a real colour, magenta, so that a key pixel treated as an ordinary one would
// show up as 0xFFFF00FF instead of 0. Index 255 is not set and relies on the default black.
pixel::Palette CursorPalette() {
    pixel::Palette palette;
    palette.set(1, pixel::Rgb{0xAA, 0xBB, 0xCC});
    palette.set(pixel::kKeyIndex, pixel::Rgb{0xFF, 0x00, 0xFF});
    return palette;
}

// 3 x 2, top row: 1 key 255; bottom row: key 1 key.
pixel::SurfaceBuffer Arrowish(bool topDown) {
    pixel::SurfaceBuffer b(3, 2, 8, topDown);
    const std::uint8_t rows[2][3] = {{1, pixel::kKeyIndex, 255}, {pixel::kKeyIndex, 1, pixel::kKeyIndex}};
    // setPixel takes image rows, so both orientations hold the same picture while their memory
    // rows are in opposite order.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) b.surface().setPixel(x, y, rows[y][x]);
    return b;
}

TEST(CursorImageTest, KeyIndexIsTransparentAndRowsRunTopFirstInEitherOrientation) {
    // Opaque pixels carry 0xFF in the top byte, so index 255 is opaque black, 0xFF000000, and
    // stays distinct from the transparent 0.
    const std::vector<std::uint32_t> expected{0xFFAABBCC, 0, 0xFF000000, 0, 0xFFAABBCC, 0};
    for (bool topDown : {false, true}) {
        CursorImage image;
        ASSERT_TRUE(MakeCursorImage(Arrowish(topDown).surface(), Point{2, 1}, CursorPalette(), image));
        EXPECT_EQ(image.width, 3);
        EXPECT_EQ(image.height, 2);
        EXPECT_EQ(image.hotSpot, (Point{2, 1}));
        EXPECT_EQ(image.argb, expected) << (topDown ? "top-down" : "bottom-up");
    }
}

TEST(CursorImageTest, RefusesPicturesACursorCannotBe) {
    pixel::SurfaceBuffer mask(8, 8, 1);
    pixel::SurfaceBuffer wide(kMaxCursorSize + 1, 8, 8);
    pixel::SurfaceBuffer largest(kMaxCursorSize, kMaxCursorSize, 8);
    // The buffers are named variables because the cases hold only surfaces, which refer to the
    // memory of these buffers.
    const pixel::SurfaceBuffer small = Arrowish(false);
    struct Case {
        const char* what;
        pixel::Surface picture;
        Point hot;
        bool ok;
    };
    // The hot spot must be a pixel of the picture: in the 3 x 2 one, x = 3 and y = 2 are each one
    // past the edge. A picture of exactly the maximum size is still accepted.
    const Case cases[] = {
        {"no picture", pixel::Surface(), Point{0, 0}, false},
        {"1-bit", mask.surface(), Point{0, 0}, false},
        {"too wide", wide.surface(), Point{0, 0}, false},
        {"largest", largest.surface(), Point{63, 63}, true},
        {"hot spot right of it", small.surface(), Point{3, 0}, false},
        {"hot spot below it", small.surface(), Point{0, 2}, false},
        {"hot spot above it", small.surface(), Point{0, -1}, false},
    };
    for (const Case& c : cases) {
        CursorImage image;
        // A width no picture here has, so a refusal that writes to the output is noticed.
        image.width = 99;
        EXPECT_EQ(MakeCursorImage(c.picture, c.hot, CursorPalette(), image), c.ok) << c.what;
        if (!c.ok) {
            EXPECT_EQ(image.width, 99) << c.what;
        }
    }
}

class CursorsTest : public ::testing::Test {
protected:
    ScopedHeadless h;
    HeadlessCursors& cursors = h.cursors();
};

TEST_F(CursorsTest, CreatedCursorsGetFreshIdsAndCanBeSet) {
    EXPECT_EQ(&Current().cursors(), &cursors);
    EXPECT_EQ(cursors.current(), kArrowCursor);
    const CursorId a = cursors.create(Arrowish(false).surface(), Point{0, 0}, CursorPalette());
    const CursorId b = cursors.create(Arrowish(true).surface(), Point{1, 1}, CursorPalette());
    EXPECT_NE(a, kNoCursor);
    EXPECT_NE(a, b);
    // Created and standard cursors share one range of ids, so a new id must not equal a standard
    // one.
    for (CursorId id : {a, b}) EXPECT_TRUE(id != kArrowCursor && id != kWaitCursor);
    ASSERT_NE(cursors.image(b), nullptr);
    EXPECT_EQ(cursors.image(b)->hotSpot, (Point{1, 1}));
    // Standard cursors have ids but no stored picture.
    EXPECT_EQ(cursors.image(kWaitCursor), nullptr);

    EXPECT_TRUE(cursors.set(kWaitCursor));
    EXPECT_EQ(cursors.current(), kWaitCursor);
    EXPECT_TRUE(cursors.set(b));
    EXPECT_EQ(cursors.current(), b);
    // Counts the two set calls; creating a cursor does not show it.
    EXPECT_EQ(cursors.setCount(), 2);
}

TEST_F(CursorsTest, RefusedPictureAndUnknownIdsChangeNothing) {
    pixel::SurfaceBuffer mask(8, 8, 1);
    EXPECT_EQ(cursors.create(mask.surface(), Point{0, 0}, CursorPalette()), kNoCursor);
    EXPECT_TRUE(cursors.set(kWaitCursor));
    EXPECT_FALSE(cursors.set(kNoCursor));
    EXPECT_FALSE(cursors.set(12345));
    EXPECT_EQ(cursors.current(), kWaitCursor);
    // Only the set of the wait cursor counts, not the two refused ones.
    EXPECT_EQ(cursors.setCount(), 1);
}

TEST_F(CursorsTest, DestroyingTheCursorShownBringsBackTheArrowAndIdsAreNotReused) {
    const CursorId a = cursors.create(Arrowish(false).surface(), Point{0, 0}, CursorPalette());
    cursors.set(a);
    cursors.destroy(a);
    EXPECT_EQ(cursors.current(), kArrowCursor);
    EXPECT_FALSE(cursors.exists(a));
    EXPECT_FALSE(cursors.set(a));
    cursors.destroy(kWaitCursor); // the standard cursors stay
    EXPECT_TRUE(cursors.set(kWaitCursor));
    // A fresh id keeps an old copy of a from naming the new cursor by accident.
    const CursorId b = cursors.create(Arrowish(false).surface(), Point{0, 0}, CursorPalette());
    EXPECT_NE(b, a);
}

TEST_F(CursorsTest, HideShowAndPosition) {
    EXPECT_TRUE(cursors.isVisible());
    cursors.show(false);
    EXPECT_FALSE(cursors.isVisible());
    cursors.show(true);
    EXPECT_TRUE(cursors.isVisible());
    // Positions are kept as given, negative or large, and not clamped.
    cursors.setPosition(Point{-5, 700});
    EXPECT_EQ(Current().cursors().position(), (Point{-5, 700}));
}

} // namespace
} // namespace plat
