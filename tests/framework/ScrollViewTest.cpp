// Scroll views: the range and thumb arithmetic through real clicks and drags, the bar's
// composition from the art, a bar too short for a thumb, and the content clipped to the
// frame.

#include "framework/ScrollView.h"

#include <gtest/gtest.h>

#include "ControlTestSupport.h"
#include "FrameworkTestSupport.h"
#include "gfx/Dib.h"
#include "gfx/ResourceMgr.h"

namespace scroll_view_test {

namespace {

// The art's pixel value of image row y: the track rows 0..299 cycle through 1..150, the
// thumb rows 300..317 are 200..217, so every bar row tells where it came from.
std::uint8_t ArtValue(int y) { return static_cast<std::uint8_t>(y < 300 ? 1 + y % 150 : 200 + (y - 300)); }

// A window of 400 x 400 at the canvas's corner holding a scroll view at (20, 20) whose
// content is a view that paints its whole extent in palette index 9 (clipped or not).
class ScrollViewTest : public ViewFixture {
protected:
    ScrollViewTest() : fPreviousMgr(gResourceMgr) {
        gResourceMgr = &fMgr;
        CDib* art = NewPaletteDib(kScrollBarArt, 25, 318, false);
        for (int y = 0; y < 318; ++y)
            for (int x = 0; x < 25; ++x) *art->PixelAddress(x, y) = ArtValue(y);
        fWindow = MakeWindow({0, 0}, {400, 400});
        fBack = Probe(fWindow, nullptr, "back", {0, 0}, {400, 400}, kBack, 0);
        fWindow->Open();
        fHeadless.drain();
    }
    ~ScrollViewTest() override {
        while (!gWindowList.empty()) gWindowList.front()->Free();
        gResourceMgr = fPreviousMgr;
    }

    // A scroll view of that height (width 200) with content of that height, made as a
    // template makes it (the content first, then FinishCreate), then ScrollToTop.
    TScrollView* Make(std::int32_t height, std::int32_t contentHeight) {
        auto* view = new TScrollView;
        view->IScrollView(fWindow, {20, 20}, {200, height});
        Probe(view, nullptr, "scro", {0, 0}, {175, contentHeight}, kContent);
        view->FinishCreateAll(0);
        // Scroll views are added at the back: the window's background goes behind again.
        fWindow->RemoveSubView(fBack);
        fWindow->AddSubView(fBack, 0);
        view->ScrollToTop();
        fHeadless.drain();
        return view;
    }
    // Window coordinates of a point of the bar.
    static Point OnBar(Point p) { return {20 + 175 + p.h, 20 + p.v}; }
    void ClickBar(Point p) {
        const Point at = OnBar(p);
        Click(at.h, at.v);
        fHeadless.drain();
    }
    void DragBar(Point from, Point to) {
        const Point a = OnBar(from);
        const Point b = OnBar(to);
        Push(plat::InputEvent::Mouse(plat::InputKind::MouseDown, a.h, a.v));
        Push(plat::InputEvent::Mouse(plat::InputKind::MouseMove, b.h, b.v));
        Push(plat::InputEvent::Mouse(plat::InputKind::MouseUp, b.h, b.v));
        fHeadless.drain();
    }
    static std::int32_t Location(TScrollView* view) { return view->GetContent()->GetLocation().v; }
    // The bar's composed pixel of that row (middle column).
    static std::uint8_t BarRow(TScrollView* view, int row) {
        return *view->GetScrollBar()->GetBarWorld()->dib->PixelAddress(12, row);
    }

    static constexpr std::uint8_t kBack = 7;
    static constexpr std::uint8_t kContent = 9;
    TResourceMgr fMgr;
    TResourceMgr* fPreviousMgr;
    TWindow* fWindow;
    TProbeView* fBack;
};

TEST_F(ScrollViewTest, ArrowsPagesAndTheThumbFollowTheRange) {
    TScrollView* view = Make(300, 900);
    TScrollBarView* bar = view->GetScrollBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(view->GetRange(), 600);
    EXPECT_EQ(bar->GetTrackTop(), 18);
    EXPECT_EQ(bar->GetTrackBottom(), 264);
    EXPECT_EQ(bar->GetThumb(), 18);
    EXPECT_TRUE(bar->IsShown());
    EXPECT_TRUE(bar->IsEnabled());

    ClickBar({10, 5}); // the up arrow at the top: nothing to scroll
    EXPECT_EQ(Location(view), 0);
    ClickBar({10, 290}); // the down arrow
    EXPECT_EQ(Location(view), -12);
    EXPECT_EQ(bar->GetThumb(), 22) << "18 + (12 * 1024 / 600) * 246 / 1024";

    ClickBar({10, 100}); // the track below the thumb: a page
    EXPECT_EQ(Location(view), -312);
    ClickBar({10, 250});
    EXPECT_EQ(Location(view), -600) << "no further than the bottom";
    EXPECT_EQ(bar->GetThumb(), 264);
    ClickBar({10, 100}); // above the thumb: a page back
    EXPECT_EQ(Location(view), -300);

    DragBar({10, bar->GetThumb() + 9}, {10, 20}); // to the top
    EXPECT_EQ(bar->GetThumb(), 18);
    EXPECT_EQ(Location(view), 0);
    DragBar({10, 27}, {10, 295}); // past the lowest place
    EXPECT_EQ(bar->GetThumb(), 264);
    EXPECT_EQ(Location(view), -600);

    view->ScrollToFraction(512);
    EXPECT_EQ(Location(view), -300);
    view->ScrollToTop();
    EXPECT_EQ(Location(view), 0);
    EXPECT_EQ(bar->GetThumb(), 18);
}

TEST_F(ScrollViewTest, TheBarIsComposedFromTheArtAroundTheThumb) {
    TScrollView* view = Make(300, 900);
    view->ScrollBy(0, -12);
    fHeadless.drain();
    ASSERT_EQ(view->GetScrollBar()->GetThumb(), 22);
    ASSERT_NE(view->GetScrollBar()->GetBarWorld(), nullptr);
    for (const int row : {0, 17, 21}) EXPECT_EQ(BarRow(view, row), ArtValue(row)) << row;
    for (const int row : {22, 30, 39}) EXPECT_EQ(BarRow(view, row), ArtValue(300 + row - 22)) << row;
    for (const int row : {40, 150, 281, 299}) EXPECT_EQ(BarRow(view, row), ArtValue(row)) << row;
    // And the window shows it at the bar's place.
    EXPECT_EQ(Pixel(20 + 175 + 12, 20 + 30), ArtValue(308));
}

TEST_F(ScrollViewTest, BarsDrawFromTheSharedArtWhileTheProgramKeepsOne) {
    // The shared art differs from the picture's: every value 20 higher.
    const Rect bounds{0, 0, 25, 318};
    GWorldPtr shared = nullptr;
    NewGWorld(&shared, 8, &bounds, nullptr, nullptr, 0);
    ASSERT_NE(shared, nullptr);
    for (int y = 0; y < 318; ++y)
        for (int x = 0; x < 25; ++x) *shared->dib->PixelAddress(x, y) = static_cast<std::uint8_t>(ArtValue(y) + 20);
    SetSharedScrollBarArt(shared);
    TScrollView* view = Make(300, 900);
    for (const int row : {0, 17, 150, 299}) EXPECT_EQ(BarRow(view, row), ArtValue(row) + 20) << row;
    EXPECT_EQ(BarRow(view, 20), ArtValue(302) + 20) << "the thumb";

    // The art withdrawn, a bar made then keeps the picture's art of its own.
    SetSharedScrollBarArt(nullptr);
    DisposeGWorld(shared);
    TScrollView* later = Make(300, 900);
    for (const int row : {0, 150, 299}) EXPECT_EQ(BarRow(later, row), ArtValue(row)) << row;
}

TEST_F(ScrollViewTest, ABarOfFiftyFourPixelsOrLessShowsNoThumbAndKeepsItsArrows) {
    for (const std::int32_t height : {54, 40, 20}) {
        SCOPED_TRACE(height);
        TScrollView* view = Make(height, 200);
        TScrollBarView* bar = view->GetScrollBar();
        EXPECT_FALSE(bar->HasThumb());
        EXPECT_TRUE(bar->IsShown()) << "there is still something to scroll";
        // A press where a thumb would be and a drag from there: nothing moves, nothing
        // divides by 0.
        bar->DoMouseCommand({10, 20}, nullptr, 0, 0);
        for (const std::int32_t phase : {0, 1, 2}) bar->TrackMouse(phase, nullptr, {10, 20}, {10, 40}, phase != 2);
        fHeadless.drain();
        EXPECT_EQ(Location(view), 0);
        if (height == 54) {
            DragBar({10, 27}, {10, 30}); // the track between the arrows
            EXPECT_EQ(Location(view), 0);
        }
        bar->SetThumbFraction(700, true);
        view->ScrollToFraction(1024);
        EXPECT_EQ(Location(view), -(200 - height));
        view->ScrollToTop();
        if (height >= 36) {
            ClickBar({10, height - 5}); // the down arrow
            EXPECT_EQ(Location(view), -12);
        }
        fWindow->ForceRedraw();
        fHeadless.drain();
        for (int row = 0; row < height; ++row) EXPECT_LT(BarRow(view, row), 200) << "no thumb art at row " << row;
        if (height >= 36) {
            EXPECT_EQ(BarRow(view, height - 1), ArtValue(299)) << "the down arrow ends the bar";
        }
        view->Free();
    }
    // 55 pixels leave the thumb one pixel of travel.
    TScrollView* view = Make(55, 200);
    EXPECT_TRUE(view->GetScrollBar()->HasThumb());
}

TEST_F(ScrollViewTest, ContentThatFitsHidesTheBarAndContentIsClippedToTheFrame) {
    TScrollView* fits = Make(300, 250);
    EXPECT_FALSE(fits->GetScrollBar()->IsShown());
    EXPECT_FALSE(fits->GetScrollBar()->IsEnabled());
    fits->ScrollBy(0, -12);
    fits->ScrollByPage(1);
    EXPECT_EQ(Location(fits), 0);
    fits->Free();

    TScrollView* view = Make(100, 900);
    fWindow->ForceRedraw();
    fHeadless.drain();
    EXPECT_EQ(Pixel(40, 60), kContent);
    EXPECT_EQ(Pixel(40, 119), kContent);
    EXPECT_EQ(Pixel(40, 120), kBack) << "the content below the frame is clipped away";
    EXPECT_EQ(Pixel(40, 300), kBack);
    // Drawing after the scroll view is not clipped by it.
    Probe(fWindow, nullptr, "late", {300, 300}, {20, 20}, 11);
    fWindow->ForceRedraw();
    fHeadless.drain();
    EXPECT_EQ(Pixel(310, 310), 11);
    (void)view;
}

} // namespace

} // namespace scroll_view_test
