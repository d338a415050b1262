/*
 * Checks offscreen worlds, CopyBits and pictures as the drawing layer offers them. A test makes a
 * world, makes it or the screen port current with SetGWorld, draws or copies, and then reads
 * pixels back either by memory row or by image row. That difference is the main point of the copy
 * tests: an unmasked copy between worlds works on memory rows, an opaque copy to the screen counts
 * source rows from the top, and a transparent one from the bottom. The current port and its
 * context are shared state, so tests put the screen port back and release the context before the
 * objects behind them go away.
 */
#include "gfx/QuickDraw.h"

#include "QDTestSupport.h"

#include <gtest/gtest.h>

namespace g_world_test {

using qdtest::DrawingTest;
using qdtest::MakePicture;

namespace {

constexpr std::uint32_t Index(std::uint8_t i) { return pixel::PaletteIndexValue(i); }

// The byte at column x of memory row `row` of a world.
std::uint8_t MemoryAt(GWorldPtr world, int x, int row) {
    // Row 0 is the first row in memory, which is the bottom of the image unless the world is
    // top-down. Neither x nor row is checked against the bounds.
    const PixMapRecord& map = **GetGWorldPixMap(world);
    return map.baseAddr[row * map.rowBytes + x];
}

// A source pattern with distinct values and some key (16) and back (19) pixels.
std::uint8_t Pattern(int x, int y) {
    // The key is tested first, so (0, 0), which meets both conditions, is 16. The plain values
    // stay distinct for widths up to 10: (1, 1) gives 60 + 10 + 1 = 71.
    if ((x + y) % 4 == 0) return 16;
    if ((x + 2 * y) % 5 == 0) return 19;
    return static_cast<std::uint8_t>(60 + 10 * y + x);
}

// The caller must dispose of the world. Pixels are set through the surface, so y is an image row
// here, not a memory row.
GWorldPtr PatternWorld(int width, int height) {
    GWorldPtr world = nullptr;
    const Rect bounds{0, 0, width, height};
    NewGWorld(&world, 8, &bounds, nullptr, nullptr, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) world->dib->Surface().setPixel(x, y, Pattern(x, y));
    return world;
}

// ---- Worlds -----------------------------------------------------------------------------

TEST_F(DrawingTest, NewGWorldKeepsOnlyTheSizeOfItsBoundsAndPadsRows) {
    const struct {
        Rect bounds;
        int width, height, rowBytes;
    } cases[] = {
        {Rect{-64, -64, 640, 544}, 704, 608, 704},
        {Rect{0, 0, 30, 5}, 30, 5, 32},
        {Rect{10, 20, 11, 21}, 1, 1, 4},
    };
    for (const auto& c : cases) {
        GWorldPtr world = nullptr;
        EXPECT_EQ(NewGWorld(&world, 8, &c.bounds, ReturnZeroStub(0), nullptr, 0), 0);
        ASSERT_NE(world, nullptr);
        PixMapHandle map = GetGWorldPixMap(world);
        // The corner moves to (0, 0), so coordinates relative to the requested corner no longer
        // apply to the world.
        EXPECT_EQ((*map)->bounds, (Rect{0, 0, c.width, c.height}));
        EXPECT_EQ((*map)->rowBytes, c.rowBytes);
        EXPECT_EQ((*map)->pixelSize, 8);
        EXPECT_NE(GetPixBaseAddr(map), nullptr);
        // The port carries its own copy of base, row size and bounds, and it has to agree with the
        // pixel map.
        EXPECT_EQ(world->portBits.baseAddr, GetPixBaseAddr(map));
        EXPECT_EQ(world->portBits.rowBytes, c.rowBytes);
        EXPECT_EQ(world->portBits.bounds, (*map)->bounds);
        EXPECT_FALSE(world->dib->IsTopDown()) << "bottom-up by default";
        EXPECT_EQ(world->dib->ColorTable()[40], (RgbQuad{0, 0, 255, 0})) << "the game palette";
        EXPECT_EQ(LockPixels(map), 1);
        UnlockPixels(map);
        DisposeGWorld(world);
    }
    EXPECT_EQ(GetMainDevice()->gdRect, (Rect{0, 0, 640, 480}));
}

TEST_F(DrawingTest, AWorldThatCannotHavePixelsHasANullBase) {
    const Rect good{0, 0, 4, 4}, flat{0, 0, 0, 4}, inverted{5, 5, 0, 0}, huge{0, 0, 40000, 1};
    const struct {
        short depth;
        // An unsupported depth, no width, corners the wrong way round, too great a width and no
        // bounds at all.
        const Rect* bounds;
    } cases[] = {{3, &good}, {8, &flat}, {8, &inverted}, {8, &huge}, {8, nullptr}};
    for (const auto& c : cases) {
        GWorldPtr world = nullptr;
        // The call reports 0 even when no pixels could be made, so a caller has to look at the
        // base address to find out.
        EXPECT_EQ(NewGWorld(&world, c.depth, c.bounds, nullptr, nullptr, 0), 0);
        ASSERT_NE(world, nullptr);
        EXPECT_EQ(GetPixBaseAddr(GetGWorldPixMap(world)), nullptr);
        // Drawing into it and copying from it do nothing.
        SetGWorld(world, nullptr);
        PaintRect(&good);
        SetGWorld(GetScreenPort(), nullptr);
        GWorldPtr other = MakeWorld(4, 4);
        CopyBits(*GetGWorldPixMap(world), *GetGWorldPixMap(other), &good, &good, kCopyMode, nullptr);
        // An empty rectangle from Inked means that no pixel differs from the background the world
        // started with.
        EXPECT_EQ(Inked(Pixels(other)), Rect{});
        DisposeGWorld(other);
        DisposeGWorld(world);
    }
}

TEST_F(DrawingTest, TopDownRequestsMakeTopDownWorlds) {
    // Raised only while the world is created; the row order then belongs to the bitmap and does
    // not change when the counter drops.
    ++gTopDownDibDepth;
    GWorldPtr world = MakeWorld(6, 3);
    --gTopDownDibDepth;
    EXPECT_TRUE(world->dib->IsTopDown());
    SetGWorld(world, nullptr);
    const Rect top{0, 0, 6, 1};
    PaintRect(&top);
    EXPECT_EQ(MemoryAt(world, 2, 0), 255) << "memory row 0 is the top row";
    SetGWorld(GetScreenPort(), nullptr);
    DisposeGWorld(world);
}

TEST_F(DrawingTest, DisposingTheCurrentWorldFallsBackToTheScreenPort) {
    CDC window(screen.surface());
    SetPortDC(&window);
    GWorldPtr world = MakeWorld(8, 8);
    GDHandle device = GetMainDevice();
    // Makes the world current so that its disposal has to replace the current port.
    SetGWorld(world, device);
    GWorldPtr port = nullptr;
    GDHandle gotDevice = nullptr;
    GetGWorld(&port, &gotDevice);
    EXPECT_EQ(port, world);
    EXPECT_EQ(gotDevice, device);

    DisposeGWorld(world);
    GetGWorld(&port, nullptr);
    EXPECT_EQ(port, GetScreenPort());
    // The context set for the screen before the world became current is in force again.
    EXPECT_EQ(GetCurrentDC(), &window);
    EXPECT_EQ(GetCurrentGWorldDib(), nullptr);
    // Drawing and colour calls go on without touching the freed world.
    RGBForeColor(Index(40));
    PmForeColor(41);
    const Rect r{1, 1, 3, 3};
    PaintRect(&r);
    EXPECT_EQ(screen.surface().pixel(1, 1), 41);
    // The later of the two colour calls wins, and the port stores it as a palette index value
    // rather than as the bare 41.
    EXPECT_EQ(GetScreenPort()->foreColor, Index(41));

    // Disposing another world leaves the current one alone; null and the screen are ignored.
    GWorldPtr a = MakeWorld(4, 4), b = MakeWorld(4, 4);
    SetGWorld(a, nullptr);
    DisposeGWorld(b);
    GetGWorld(&port, nullptr);
    EXPECT_EQ(port, a);
    DisposeGWorld(nullptr);
    DisposeGWorld(GetScreenPort());
    DisposeGWorld(a);
    // The window is a local variable, so the port must let go of it before the test returns.
    ReleasePortDC();
}

TEST_F(DrawingTest, SetGWorldToTheCurrentPortChangesNothingAndNullIsTheScreen) {
    GWorldPtr world = MakeWorld(4, 4);
    SetGWorld(world, nullptr);
    // The world is already current, so the call returns without looking at its device argument.
    SetGWorld(world, GetMainDevice());
    GDHandle device = nullptr;
    // Either result pointer may be null when only the other is wanted.
    GetGWorld(nullptr, &device);
    EXPECT_EQ(device, nullptr) << "the device is not updated either";
    SetGWorld(nullptr, nullptr);
    GWorldPtr port = nullptr;
    GetGWorld(&port, nullptr);
    EXPECT_EQ(port, GetScreenPort());
    DisposeGWorld(world);
}

// ---- CopyBits between worlds --------------------------------------------------------------

TEST_F(DrawingTest, CopyBitsBetweenWorldsCopiesMemoryRowsAndKeysTheBackColour) {
    const struct {
        short mode;
        short backIndex;
        // Held as an int so that -1 can never equal a pixel byte.
        int skipped;  // the value left out, or -1
    } cases[] = {{kCopyMode, 16, -1}, {kTransparentMode, 16, 16}, {kTransparentMode, 19, 19}, {0x2C, 16, 16}};
    for (const auto& c : cases) {
        GWorldPtr src = PatternWorld(8, 6);
        GWorldPtr dst = MakeWorld(10, 8);
        PmBackColor(c.backIndex);
        const Rect from{1, 1, 5, 4};
        const Rect to{2, 3, 3, 4};  // only its top-left counts
        CopyBits(*GetGWorldPixMap(src), *GetGWorldPixMap(dst), &from, &to, c.mode, nullptr);
        for (int row = 0; row < 8; ++row)
            for (int x = 0; x < 10; ++x) {
                const bool inside = x >= 2 && x < 6 && row >= 3 && row < 6;
                std::uint8_t expected = kBackground;
                if (inside) {
                    // The 4 by 3 source at (1, 1) lands at (2, 3), so x - 1 and row - 2 lead back
                    // to it: (2, 3) comes from (1, 1). Both sides are read as memory rows.
                    const std::uint8_t s = MemoryAt(src, x - 1, row - 2);
                    if (s != c.skipped) expected = s;
                }
                ASSERT_EQ(MemoryAt(dst, x, row), expected) << "mode " << c.mode << " at " << x << "," << row;
            }
        PmBackColor(19);
        DisposeGWorld(src);
        DisposeGWorld(dst);
    }
}

TEST_F(DrawingTest, CopyBitsBetweenWorldsIsCutToBothWorlds) {
    GWorldPtr src = PatternWorld(6, 6);
    GWorldPtr dst = MakeWorld(4, 4);
    const Rect from{-2, -2, 20, 20};
    const Rect to{1, 1, 0, 0};
    CopyBits(*GetGWorldPixMap(src), *GetGWorldPixMap(dst), &from, &to, kCopyMode, nullptr);
    // Source corner (-2, -2) goes to (1, 1), a shift of 3, so source (0, 0) lands on (3, 3), the
    // last pixel of the 4 by 4 world. That is the only pixel where both worlds overlap.
    EXPECT_EQ(MemoryAt(dst, 3, 3), MemoryAt(src, 0, 0));
    EXPECT_EQ(MemoryAt(dst, 0, 0), kBackground) << "left of the source's first column";
    // Within one world, overlapping.
    const Rect self{0, 0, 4, 4}, shifted{1, 0, 0, 0};
    // Read before the copy, since source and target share the same memory and rows 0 to 3 are
    // rewritten in part.
    const std::uint8_t first = MemoryAt(src, 0, 2);
    CopyBits(*GetGWorldPixMap(src), *GetGWorldPixMap(src), &self, &shifted, kCopyMode, nullptr);
    EXPECT_EQ(MemoryAt(src, 1, 2), first);
    DisposeGWorld(src);
    DisposeGWorld(dst);
}

// ---- CopyBits onto the screen ------------------------------------------------------------

class ScreenCopyTest : public DrawingTest {
protected:
    void SetUp() override {
        // The base fixture comes first because the port and the worlds made below rely on it.
        DrawingTest::SetUp();
        SetPortDC(&window);
        SetOrigin(5, 3);
        src = PatternWorld(8, 6);
    }
    void TearDown() override {
        // Undone before the base fixture: the world goes while the drawing layer is still set up,
        // and the port drops window while that member exists.
        DisposeGWorld(src);
        ReleasePortDC();
        DrawingTest::TearDown();
    }
    const PixMapRecord* Screen() const { return &GetScreenPort()->portBits; }

    // The context adds (2, 1) and the port origin (5, 3), so port position (0, 0) is surface pixel
    // (7, 4). The tests below use these two offsets.
    CDC window{screen.surface(), pixel::Point{2, 1}};
    GWorldPtr src = nullptr;
};

TEST_F(ScreenCopyTest, TransparentCopyUsesKey16WhateverTheBackColour) {
    // The pattern also holds 19, so those pixels would be missing if the back colour were taken as
    // the key, as it is between worlds.
    PmBackColor(19);
    const Rect from{0, 0, 8, 6};
    const Rect to{0, 0, 8, 6};
    CopyBits(*GetGWorldPixMap(src), Screen(), &from, &to, kTransparentMode, nullptr);
    // Placed at the port origin plus the context's origin; whole source, so rows agree.
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x) {
            const std::uint8_t s = Pattern(x, y);
            ASSERT_EQ(screen.surface().pixel(7 + x, 4 + y), s == 16 ? kBackground : s) << x << "," << y;
        }
}

TEST_F(ScreenCopyTest, TransparentCopyStretchesAndCountsSourceRowsFromTheBottom) {
    // Two rows from the bottom of the bottom-up source, drawn upright at twice the size.
    const Rect from{2, 0, 5, 2};
    const Rect to{0, 0, 6, 4};
    CopyBits(*GetGWorldPixMap(src), Screen(), &from, &to, kTransparentMode, nullptr);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x) {
            // Source rows 0 and 1 from the bottom of a 6 row image are image rows 4 and 5; halving
            // x and y undoes the stretch.
            const std::uint8_t s = Pattern(2 + x / 2, 4 + y / 2);
            ASSERT_EQ(screen.surface().pixel(7 + x, 4 + y), s == 16 ? kBackground : s) << x << "," << y;
        }
    // Left edge 7 plus the stretched width of 6; the right side of a rectangle is exclusive.
    EXPECT_EQ(Inked(screen.surface()).right, 13);
}

TEST_F(ScreenCopyTest, OpaqueCopyTakesImageRowsAndOnlyTheDestinationCorner) {
    const Rect from{1, 1, 4, 3};
    const Rect to{10, 0, 11, 1};  // its size is not used
    CopyBits(*GetGWorldPixMap(src), Screen(), &from, &to, kCopyMode, nullptr);
    // Target (10, 0) plus (7, 4) gives (17, 4), and the source size of 3 by 2 sets the extent even
    // though the target rectangle is 1 by 1.
    EXPECT_EQ(Inked(screen.surface()), (Rect{17, 4, 20, 6}));
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) EXPECT_EQ(screen.surface().pixel(17 + x, 4 + y), Pattern(1 + x, 1 + y));
}

TEST_F(ScreenCopyTest, AMaskLimitsOneCopyAndTheContextKeepsItsClip) {
    const pixel::Region own(Rect{0, 0, 12, 32});
    window.SelectClipRgn(&own);
    RgnHandle mask = NewRgn();
    SetRectRgn(mask, 6, 0, 20, 5);  // context coordinates, no port origin
    const Rect from{0, 0, 8, 6}, to{0, 0, 8, 6};
    // The port origin puts the copy at context (5..13, 3..9). The mask cuts it to (6..13, 3..5)
    // and the context's own clip to (6..12, 3..5).
    CopyBits(*GetGWorldPixMap(src), Screen(), &from, &to, kCopyMode, mask);
    // Context (6..12, 3..5) is surface (8..14, 4..6).
    EXPECT_EQ(Inked(screen.surface()), (Rect{8, 4, 14, 6}));
    ASSERT_NE(window.GetClipRgn(), nullptr);
    // The mask was combined with the clip for the one call only, and the earlier clip is back
    // afterwards.
    EXPECT_EQ(*window.GetClipRgn(), own);

    window.SelectClipRgn(nullptr);
    CopyBits(*GetGWorldPixMap(src), Screen(), &from, &to, kCopyMode, mask);
    // With no clip before the call there must be none after it; a mask left behind would cut later
    // drawing.
    EXPECT_EQ(window.GetClipRgn(), nullptr);
    DisposeRgn(mask);
}

TEST_F(ScreenCopyTest, AMaskSendsAWorldToWorldCopyThroughTheCurrentContext) {
    GWorldPtr dst = MakeWorld(8, 8);
    RgnHandle mask = NewRgn();
    SetRectRgn(mask, 0, 0, 2, 2);
    const Rect from{0, 0, 8, 6}, to{0, 0, 8, 6};
    // A masked copy draws into the current context and not simply into the map passed as target,
    // so the target world has to be made current first.
    SetGWorld(dst, nullptr);
    CopyBits(*GetGWorldPixMap(src), *GetGWorldPixMap(dst), &from, &to, kCopyMode, mask);
    EXPECT_EQ(Inked(Pixels(dst)), (Rect{0, 0, 2, 2}));
    // An unmasked copy between these worlds would line up memory rows instead, and their heights
    // of 6 and 8 would shift the image by two rows.
    EXPECT_EQ(Pixels(dst).pixel(1, 1), Pattern(1, 1)) << "image rows";
    SetGWorld(GetScreenPort(), nullptr);
    EXPECT_EQ(Inked(screen.surface()), Rect{});
    DisposeRgn(mask);
    DisposeGWorld(dst);
}

TEST_F(ScreenCopyTest, KeyedCopiesOntoAContext) {
    // Context coordinates: neither the port origin nor anything else is added.
    CDC plain(screen.surface());
    CDib* picture = MakePicture(4, 3, [](int x, int y) { return x == y ? 16 : 40 + x; });
    // The key is given as a colour here and as a palette index in the next call; both pick out the
    // pixels with value 16.
    TransparentBlt(&plain, picture, 0, 0, pixel::RgbValue(qdtest::kKeyColour));
    EXPECT_EQ(screen.surface().pixel(1, 1), kBackground) << "key colour left out";
    EXPECT_EQ(screen.surface().pixel(3, 1), 43);
    EXPECT_EQ(Inked(screen.surface()), (Rect{0, 0, 4, 3}));
    Fill(screen.surface(), kBackground);
    // Rows of a part count from the image's top.
    TransparentBltPart(&plain, picture, 10, 10, 1, 1, 2, 2, Index(16));
    // Part column 1, row 0 is picture pixel (2, 1), value 40 + 2. The diagonal pixels of the part
    // are key pixels and leave the background.
    EXPECT_EQ(screen.surface().pixel(11, 10), 42);
    EXPECT_EQ(screen.surface().pixel(10, 11), 41);
    EXPECT_EQ(screen.surface().pixel(10, 10), kBackground);
    EXPECT_EQ(screen.surface().pixel(11, 11), kBackground);
    Fill(screen.surface(), kBackground);
    TransparentDibBlt(&plain, picture, 0, 0, -1, 0, 0, 4, 3);
    EXPECT_EQ(screen.surface().pixel(1, 1), 16) << "no key: every pixel";
    // This picture was not handed to the picture cache, so the test deletes it.
    delete picture;
}

// ---- Pictures ---------------------------------------------------------------------------

TEST_F(DrawingTest, APictureHoldsOneCacheReferenceUntilUnlocked) {
    mgr.AddPicture(700, MakePicture(5, 4, [](int x, int y) { return 60 + x + 10 * y; }));
    PicHandle pic = GetPicture(700);
    ASSERT_NE(pic, nullptr);
    // One reference remains after the picture is unlocked further down; the second is the one
    // GetPicture took by loading it.
    EXPECT_EQ(mgr.ReferenceCount(700), 2);
    EXPECT_EQ((*pic)->picFrame, (Rect{0, 0, 5, 4}));
    EXPECT_EQ(LoadResource(pic), 0);
    (*pic)->Lock();  // already loaded: no second reference
    EXPECT_EQ(mgr.ReferenceCount(700), 2);

    CDC window(screen.surface());
    SetPortDC(&window);
    SetOrigin(9, 9);  // pictures take no origin
    const Rect small{3, 2, 4, 3};
    PenSize(4, 4);
    PenNormal();
    DrawPicture(pic, &small);
    // Only the corner (3, 2) of the given rectangle is used; adding the picture's 5 by 4 gives
    // right 8 and bottom 6.
    EXPECT_EQ(Inked(screen.surface()), (Rect{3, 2, 8, 6})) << "the whole picture at its natural size";
    EXPECT_EQ(screen.surface().pixel(3, 2), 60);
    // This is picture pixel (4, 3): 60 + 4 + 30 = 94.
    EXPECT_EQ(screen.surface().pixel(7, 5), 94);

    (*pic)->Unlock();
    EXPECT_EQ(mgr.ReferenceCount(700), 1);
    EXPECT_EQ((*pic)->dib, nullptr);
    // Unlock has cleared the bitmap pointer, so disposal finds nothing to release and the count
    // does not drop a second time.
    DisposePicture(pic);
    EXPECT_EQ(mgr.ReferenceCount(700), 1) << "already released";
    ReleasePortDC();
}

TEST_F(DrawingTest, AMissingPictureHasAnEmptyFrameAndDrawsNothing) {
    PicHandle pic = GetPicture(31000);
    // A number with no picture still yields a handle, so callers must look at dib or the frame and
    // not at the handle.
    ASSERT_NE(pic, nullptr);
    EXPECT_EQ((*pic)->dib, nullptr);
    EXPECT_EQ((*pic)->picFrame, Rect{});
    CDC window(screen.surface());
    SetPortDC(&window);
    const Rect r{0, 0, 10, 10};
    DrawPicture(pic, &r);
    EXPECT_EQ(Inked(screen.surface()), Rect{});
    DisposePicture(pic);
    ReleasePortDC();
}

TEST_F(DrawingTest, HSetStateUnlocksOnlyWhenALockedPictureGoesToZero) {
    mgr.AddPicture(701, MakePicture(2, 2, [](int, int) { return 5; }));
    PicHandle pic = GetPicture(701);
    EXPECT_EQ(mgr.ReferenceCount(701), 2);
    HSetState(pic, 1);
    EXPECT_EQ(HGetState(pic), 1);
    EXPECT_NE((*pic)->dib, nullptr) << "only stored";
    // Going from a nonzero state to 0 is what unlocks: the bitmap pointer is cleared and the
    // reference given back.
    HSetState(pic, 0);
    EXPECT_EQ((*pic)->dib, nullptr);
    EXPECT_EQ(mgr.ReferenceCount(701), 1);
    // The state is 0 already, so this repeat must not release another reference.
    HSetState(pic, 0);
    EXPECT_EQ(mgr.ReferenceCount(701), 1);
    // An unlocked picture can be loaded again through the same handle, and this takes a fresh
    // reference.
    LoadPictureData(*pic);
    EXPECT_EQ(mgr.ReferenceCount(701), 2);
    DisposePicture(pic);
    EXPECT_EQ(mgr.ReferenceCount(701), 1) << "disposal releases a loaded picture";
}

TEST_F(DrawingTest, AOneBitPictureDrawnIntoAOneBitWorldGivesItsOutline) {
    auto* mask = new CDib(32, 32, 1);
    ASSERT_TRUE(mask->MakeDibSection());
    mask->SetColor(1, RgbQuad{255, 255, 255, 0});
    for (int y = 2; y < 30; ++y)
        for (int x = 8; x < 24; ++x) mask->Surface().setPixel(x, y, 1);
    mgr.AddPicture(4003, mask);

    PicHandle pic = GetPicture(4003);
    GWorldPtr world = nullptr;
    // The world gets the picture's frame and depth, so the bits can arrive unchanged and serve as
    // a mask.
    NewGWorld(&world, 1, &(*pic)->picFrame, nullptr, nullptr, 0);
    SetGWorld(world, nullptr);
    DrawPicture(pic, &(*pic)->picFrame);
    SetGWorld(GetScreenPort(), nullptr);
    EXPECT_EQ(world->dib->SourceSurface().pixel(10, 5), 1);
    EXPECT_EQ(world->dib->SourceSurface().pixel(1, 1), 0);

    RgnHandle shape = NewRgn();
    // The region comes from the world's pixels, so the picture must have been drawn before this
    // call.
    BitmapOutlineRgn(shape, *GetGWorldPixMap(world));
    const Point inside{15, 15}, outside{2, 2};
    EXPECT_TRUE(PtInRgn(&inside, shape));
    EXPECT_FALSE(PtInRgn(&outside, shape));
    DisposeRgn(shape);
    DisposeGWorld(world);
    DisposePicture(pic);

    // The same 1-bit picture onto an 8-bit context takes the palette's nearest colours.
    CDC window(screen.surface());
    SetPortDC(&window);
    PicHandle again = GetPicture(4003);
    DrawPicture(again, &(*again)->picFrame);
    // On an 8-bit target the bit goes through its colour: 1 is white, which the palette has at 0,
    // and 0 is black, found at 255. The raw bits 1 and 0 would be wrong colours there.
    EXPECT_EQ(screen.surface().pixel(10, 5), 0) << "white";
    EXPECT_EQ(screen.surface().pixel(1, 1), 255) << "black";
    DisposePicture(again);
    ReleasePortDC();
}

} // namespace

} // namespace g_world_test
