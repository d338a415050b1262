// Picture views: the colour-keyed composition over the window's background, the picture
// kept in a world and copied with or without transparency, and the picture that keeps off
// a region, drawn partly outside its world.

#include "framework/PictureViews.h"

#include <gtest/gtest.h>

#include "ControlTestSupport.h"
#include "FrameworkTestSupport.h"
#include "gfx/Dib.h"
#include "gfx/ResourceMgr.h"

namespace picture_views_test {

namespace {

// A world of 32 x 32 pixels filled with index 200, current while it lasts.
class TestWorld {
public:
    TestWorld() {
        const Rect bounds{0, 0, 32, 32};
        NewGWorld(&fWorld, 8, &bounds, nullptr, nullptr, 0);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) *fWorld->dib->PixelAddress(x, y) = kFill;
        GetGWorld(&fSaved, &fDevice);
        SetGWorld(fWorld, nullptr);
    }
    ~TestWorld() {
        SetGWorld(fSaved, fDevice);
        DisposeGWorld(fWorld);
    }
    TestWorld(const TestWorld&) = delete;
    TestWorld& operator=(const TestWorld&) = delete;

    // Image coordinates (rows from the top).
    std::uint8_t At(int x, int y) const { return *fWorld->dib->PixelAddress(x, y); }
    // Memory rows, as CopyBits between worlds addresses them.
    std::uint8_t AtMemory(int x, int row) const {
        return fWorld->portBits.baseAddr[row * fWorld->portBits.rowBytes + x];
    }

    static constexpr std::uint8_t kFill = 200;
    GWorldPtr fWorld = nullptr;

private:
    GWorldPtr fSaved = nullptr;
    GDHandle fDevice = nullptr;
};

// An open window (at 100, 50; 300 x 200) with a resource manager of its own.
class PictureViewsTest : public ControlFixture {
protected:
    PictureViewsTest() : fPreviousMgr(gResourceMgr) { gResourceMgr = &fMgr; }
    ~PictureViewsTest() override {
        while (!gWindowList.empty()) gWindowList.front()->Free(); // before the cache goes
        gResourceMgr = fPreviousMgr;
    }

    template <class P> P* Make(TView* superview, Point location, Point size, std::int16_t id) {
        auto* picture = new P;
        picture->IPicture(superview, location, size, 0, 0, id);
        picture->FinishCreate(0);
        return picture;
    }
    void Repaint() {
        fWindow->ForceRedraw();
        fHeadless.drain();
    }
    static void DrawInto(TView* view) {
        Rect extent;
        view->GetExtent(extent);
        view->Draw(extent);
    }

    TResourceMgr fMgr;
    TResourceMgr* fPreviousMgr;
};

TEST_F(PictureViewsTest, AColourKeyPictureShowsTheLoadedBackgroundThroughItsKeyPixels) {
    CDib* main = NewPaletteDib(950, 300, 200, false);
    CDib* own = NewPaletteDib(700, 8, 8, false);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) *own->PixelAddress(x, y) = (x + y) % 2 == 0 ? 16 : 33;
    auto* back = Make<TPicture>(fWindow, {0, 0}, {300, 200}, 950);
    back->SetId(IdOf("main"));
    // Something drawn over the background where the keyed picture stands: the composition
    // still shows the background's own picture there.
    Probe(fWindow, nullptr, "over", {100, 50}, {8, 8}, 11);
    auto* keyed = Make<TColorKeyPicture>(fWindow, {100, 50}, {8, 8}, 700);
    fWindow->RemoveSubView(keyed); // in front of the probe
    fWindow->AddSubView(keyed, 1);
    // Partly beyond the background's right and bottom edges: the copy is cut to it.
    Make<TColorKeyPicture>(fWindow, {296, 196}, {8, 8}, 700);
    // The background was added at the back after the others: move it behind them.
    fWindow->RemoveSubView(back);
    fWindow->AddSubView(back, 0);
    Repaint();

    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            const std::uint8_t expected = (x + y) % 2 == 0 ? *main->PixelAddress(100 + x, 50 + y) : 33;
            ASSERT_EQ(Pixel(100 + 100 + x, 50 + 50 + y), expected) << x << "," << y;
        }
    EXPECT_EQ(Pixel(100 + 296, 50 + 196), *main->PixelAddress(296, 196));
    EXPECT_EQ(Pixel(100 + 297, 50 + 196), 33);
    EXPECT_EQ(Pixel(100 + 299, 50 + 199), *main->PixelAddress(299, 199));
}

TEST_F(PictureViewsTest, AMegaPictureCopiesItsWorldKeyedOrWholeOverWhite) {
    CDib* dib = NewPaletteDib(3850, 16, 16, true); // index 16 with lines across
    (void)dib;
    auto* mega = new TMegaPicture;
    mega->IMegaPicture(fWindow, {4, 4}, {8, 8}, 5, 5, 3850, TMegaPicture::kTransparent);
    ASSERT_NE(mega->GetWorld(), nullptr);
    EXPECT_EQ(mega->GetPictureFrame(), (Rect{0, 0, 16, 16}));
    const PixMapRecord& source = mega->GetWorld()->portBits;
    auto sourceAt = [&](int x, int row) { return source.baseAddr[row * source.rowBytes + x]; };
    {
        TestWorld world;
        DrawInto(mega);
        for (int row = 0; row < 8; ++row)
            for (int x = 0; x < 8; ++x) {
                const std::uint8_t s = sourceAt(x, row);
                ASSERT_EQ(world.AtMemory(4 + x, 4 + row), s == 16 ? TestWorld::kFill : s) << x << "," << row;
            }
        EXPECT_EQ(world.AtMemory(12, 4), TestWorld::kFill) << "only the area asked";
    }
    mega->SetFlags(TMegaPicture::kWholePicture, false);
    {
        TestWorld world;
        DrawInto(mega);
        for (int row = 0; row < 16; ++row)
            for (int x = 0; x < 16; ++x) ASSERT_EQ(world.AtMemory(4 + x, 4 + row), sourceAt(x, row)) << x << "," << row;
        // The area asked (image rows 4..11) was filled white first; below the copy it stays so.
        EXPECT_EQ(world.At(6, 5), ColorIndex(0xFFFFFF));
    }

    mega->SetPicture(31000, false); // missing: no world, nothing drawn
    EXPECT_EQ(mega->GetWorld(), nullptr);
    {
        TestWorld world;
        DrawInto(mega);
        EXPECT_EQ(world.At(6, 6), TestWorld::kFill);
    }
}

TEST(MegaPictureFlags, TurningBitsOnKeepsThemAndTurningOffClearsThem) {
    const struct {
        std::int32_t flags;
        std::int32_t bits;
        bool on;
        std::int32_t result;
    } cases[] = {
        {5, 4, false, 1},
        {5, 4, true, 4},
        {1, 4, false, 1},             // not set: nothing to clear (no wrap round)
        {0x10005, 4, false, 0x10001}, // the high bits stay
    };
    for (const auto& c : cases) {
        TMegaPicture mega;
        mega.SetFlags(c.flags, false);
        mega.ChangeFlags(c.bits, c.on, false);
        EXPECT_EQ(mega.GetFlags(), c.result) << c.flags << " " << c.bits << " " << c.on;
    }
}

TEST_F(PictureViewsTest, AnOffLimitsPicturePartlyOutsideItsWorldKeepsOffItsRegion) {
    CDib* dib = NewPaletteDib(3851, 16, 16, false);
    // Left of the world by 4 columns and below it by 4 rows.
    auto* picture = new TOffLimitsPicture;
    picture->IPicture(fWindow, {-4, 20}, {16, 16}, 0, 0, 3851);
    {
        TestWorld world;
        DrawInto(picture);
        EXPECT_EQ(world.At(0, 20), TestWorld::kFill) << "nothing before FinishCreate";
    }
    picture->FinishCreate(0);
    RgnHandle first = NewRgn();
    SetRectRgn(first, 0, 0, 32, 32);
    picture->AddOffLimits(first);
    RgnHandle second = NewRgn();
    SetRectRgn(second, 4, 20, 8, 36); // columns 4..7 of the world
    picture->AddOffLimits(second);
    EXPECT_EQ((*picture->GetOffLimits())->region, (*second)->region) << "only the last region counts";
    DisposeRgn(first);
    DisposeRgn(second);

    TestWorld world;
    DrawInto(picture);
    for (int y = 20; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const bool drawn = x < 12 && !(x >= 4 && x < 8);
            const std::uint8_t expected = drawn ? *dib->PixelAddress(x + 4, y - 20) : TestWorld::kFill;
            ASSERT_EQ(world.At(x, y), expected) << x << "," << y;
        }
    EXPECT_EQ(world.At(0, 19), TestWorld::kFill);
    ASSERT_NE(GetCurrentDC(), nullptr);
    EXPECT_EQ(GetCurrentDC()->GetClipRgn(), nullptr) << "the world's context is left without clip, as it was";
}

TEST_F(PictureViewsTest, OnTheScreenTheOffLimitsClipEndsWithThePicture) {
    CDib* dib = NewPaletteDib(3851, 16, 16, false);
    auto* picture = Make<TOffLimitsPicture>(fWindow, {10, 10}, {16, 16}, 3851);
    Probe(fWindow, nullptr, "back", {0, 0}, {300, 200}, 7, 0); // behind the picture
    RgnHandle right = NewRgn();
    SetRectRgn(right, 18, 10, 26, 26); // its right half, in window coordinates
    picture->AddOffLimits(right);
    DisposeRgn(right);
    Probe(fWindow, nullptr, "over", {22, 12}, {2, 2}, 12); // drawn after it, inside the region
    Repaint();
    EXPECT_EQ(Pixel(100 + 12, 50 + 12), *dib->PixelAddress(2, 2)) << "the left half";
    EXPECT_EQ(Pixel(100 + 20, 50 + 20), 7) << "not over the right half";
    EXPECT_EQ(Pixel(100 + 22, 50 + 12), 12) << "a later view draws inside the region";
}

} // namespace

} // namespace picture_views_test
