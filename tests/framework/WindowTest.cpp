/*
 * Checks how a window and its host act together: the window's place in the window list, centring,
 * the decoration around the client area, the stacking order, and the ways a window is opened,
 * closed and freed. The tests make windows through the fixture, open them where a host is needed,
 * and read the result back from the host manager or from canvas pixels. A window has no host until
 * its first Open, so host ids are asked for only after it. Queued input and painting take effect
 * when the headless platform is drained. Windows left over are freed by the fixture's destructor.
 */
#include "framework/Window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "framework/McWindow.h"
#include "ViewTestSupport.h"

namespace window_test {

namespace {

using pixel::Rect;

// The helpers go through the window's host, so they need a window that has been opened and not yet
// freed; before the first Open GetHost answers null.
class WindowTest : public ViewFixture {
protected:
    plat::HostManager& Hosts() { return fHosts.manager(); }
    plat::HostId HostOf(TWindow* window) { return window->GetHost()->GetHostId(); }
    // The canvas point at the middle of a window's close box.
    pixel::Point CloseBoxCentre(TWindow* window) {
        const plat::HostId host = HostOf(window);
        const Rect client = Hosts().clientRect(host);
        // The box is given relative to the client area's corner, so the client's left and top are
        // added below to reach canvas coordinates, the ones Click and Pixel take.
        const Rect box = CloseBoxRect(window->GetHost()->GetDecoration(), Hosts().insets(host), client.width());
        return pixel::Point{client.left + (box.left + box.right) / 2, client.top + (box.top + box.bottom) / 2};
    }
};

// --- the window list ---------------------------------------------------------------------

TEST_F(WindowTest, WindowListHoldsEveryWindowNewestFirst) {
    TWindow* a = MakeWindow({0, 0}, {10, 10});
    TWindow* b = MakeWindow({0, 0}, {10, 10});
    std::vector<TWindow*> seen;
    TWindowIterator it;
    for (TWindow* w = it.First(); it.More(); w = it.Next()) seen.push_back(w);
    EXPECT_EQ(seen, (std::vector<TWindow*>{b, a}));

    // Free must take the window out of the list: the fixture's destructor frees the front window
    // until the list is empty and would otherwise meet a freed one again.
    a->Free();
    EXPECT_EQ(gWindowList, (std::list<TWindow*>{b}));
}

// --- placing -----------------------------------------------------------------------------

TEST_F(WindowTest, CenterWithoutAHostCentresTheLocationAlongTheAskedDirections) {
    struct Case {
        Point size;
        std::int32_t h, v;
        Point expected;
    };
    // On the 640 x 480 canvas a width of 200 gives (640 - 200) / 2 = 220 and a height of 100 gives
    // (480 - 100) / 2 = 190; a width of 201 leaves 439, halved to 219. A direction passed as 0
    // keeps the coordinate the window was made with, 5 or 7.
    const Case cases[] = {
        {{200, 100}, 1, 1, {220, 190}},
        {{201, 100}, 1, 1, {219, 190}}, // an odd difference rounds down
        {{200, 100}, 1, 0, {220, 7}},
        {{200, 100}, 0, 1, {5, 190}},
    };
    for (const Case& c : cases) {
        TWindow* window = MakeWindow({5, 7}, c.size);
        window->Center(c.h, c.v, 0);
        EXPECT_EQ(window->GetLocation(), c.expected) << c.size.h << " " << c.h << c.v;
        window->Free();
    }
}

// With a host the centred size includes the decoration: 3 + 200 + 3 = 206 wide and 18 + 100 + 3 =
// 121 high. The frame starts at (640 - 206) / 2 = 217 and (480 - 121) / 2 = 179, rounded down, and
// the client area 3 right of and 18 below that, at (220, 197). The window's location is the client
// area's corner, not the frame's.
TEST_F(WindowTest, CenterWithAHostCentresTheWholeHostOnTheCanvas) {
    TWindow* window = MakeWindow({0, 0}, {200, 100}, 4); // a 3-pixel frame and a 15-pixel caption
    window->Open();
    window->Center(1, 1, 0);
    const Rect frame = Hosts().frame(HostOf(window));
    EXPECT_EQ(frame, (Rect{217, 179, 423, 300}));
    EXPECT_EQ(window->GetLocation(), (Point{220, 197}));
    EXPECT_EQ(Hosts().clientRect(HostOf(window)), (Rect{220, 197, 420, 297}));
}

// --- decoration --------------------------------------------------------------------------

TEST_F(WindowTest, KindChoosesTheDecoration) {
    struct Case {
        std::int16_t kind;
        bool closeBoxFlag;
        plat::FrameInsets insets;
        bool closeBox;
        bool supported;
    };
    // The flag decides the close box for kind 48, while kinds 0, 4 and 5 have one without it and
    // the unsupported kind 16 gets none even with it. Kinds 8 and 9 are 0 and 1 with bit 3 set.
    const Case cases[] = {
        {0, false, {4, 19, 20, 20}, true, true},   // caption, sizing frame, scroll bars
        {8, false, {4, 19, 20, 20}, true, true},   // bit 3 does not count
        {1, false, {3, 3, 3, 3}, false, true},     // dialog frame
        {9, false, {3, 3, 3, 3}, false, true},
        {2, false, {0, 0, 0, 0}, false, true},     // nothing
        {3, false, {1, 1, 1, 1}, false, true},     // border
        {4, false, {3, 18, 3, 3}, true, true},     // tool caption with close box
        {5, false, {4, 22, 4, 4}, true, true},     // caption and sizing frame
        {48, true, {3, 18, 3, 3}, true, true},
        {48, false, {3, 18, 3, 3}, false, true},
        {8000, true, {3, 18, 3, 3}, true, true},
        {16, true, {0, 0, 0, 0}, false, false},    // not supported: a plain host
        {6, false, {0, 0, 0, 0}, false, false},
    };
    for (const Case& c : cases) {
        const WindowDecoration d = DecorationForKind(c.kind, c.closeBoxFlag);
        EXPECT_EQ(InsetsOf(d), c.insets) << c.kind;
        EXPECT_EQ(d.closeBox, c.closeBox) << c.kind;
        EXPECT_EQ(d.supported, c.supported) << c.kind;
    }

    // An unsupported kind still opens: its host has no insets but keeps the kind number it was
    // given.
    TWindow* odd = MakeWindow({10, 10}, {50, 50}, 16);
    odd->Open();
    EXPECT_EQ(Hosts().insets(HostOf(odd)), plat::FrameInsets{});
    EXPECT_EQ(Hosts().kind(HostOf(odd)), 16);
}

// The decoration is the game's own: a wooden frame and caption board with a brass rule and
// a brass close box, the title in parchment; nothing of a system's grey and blue.
TEST_F(WindowTest, DecorationIsPaintedAroundTheClientAreaInWoodAndBrass) {
    // Packs red into the low byte, then green and blue, and looks up the palette index, since the
    // 8-bit canvas holds indices and not colours.
    const auto rgb = [](std::uint32_t r, std::uint32_t g, std::uint32_t b) { return ColorIndex(r | (g << 8) | (b << 16)); };
    const std::vector<std::uint8_t> wood = {rgb(96, 56, 24), rgb(110, 67, 33), rgb(148, 105, 62), rgb(72, 48, 32)};
    const auto isWood = [&](int x, int y) { return std::find(wood.begin(), wood.end(), Pixel(x, y)) != wood.end(); };
    // The decoration reaches 3 pixels left of and 18 above the client area, so the host's top left
    // corner is (97, 82). The caption ends at row 99, where the brass rule is, and columns 97 to
    // 99 are the frame's left side.
    TWindow* window = MakeWindow({100, 100}, {120, 50}, 4);
    window->Open();
    window->GetHost()->SetWindowText("Briefing");
    // Painting happens in the drain, so the title is set before it.
    fHeadless.drain();
    EXPECT_EQ(Pixel(97, 82), 255); // the outer line
    // The caption board and the frame's sides are wood, the caption's foot a brass rule.
    EXPECT_TRUE(isWood(200, 88)) << int(Pixel(200, 88));
    EXPECT_TRUE(isWood(98, 120)) << int(Pixel(98, 120));
    EXPECT_EQ(Pixel(150, 99), rgb(216, 176, 64));
    for (const std::uint32_t system : {0x00800000u, 0x00C0C0C0u}) {
        EXPECT_NE(Pixel(200, 88), ColorIndex(system));
        EXPECT_NE(Pixel(98, 120), ColorIndex(system));
    }
    // The title's letters are parchment on the board.
    int letters = 0;
    // These rows lie between the caption's top edge and the brass rule. The count only has to pass
    // 10, so the test does not hang on the exact shape of the letters.
    for (int y = 85; y < 99; ++y)
        for (int x = 100; x < 160; ++x) letters += Pixel(x, y) == rgb(232, 220, 184) ? 1 : 0;
    EXPECT_GT(letters, 10);
    // The close box is a brass stud.
    const pixel::Point box = CloseBoxCentre(window);
    EXPECT_EQ(Pixel(box.x - 3, box.y - 3), rgb(216, 176, 64));
}

// Every new window opens in front of all before it, floating ones too (a window opened from
// a floating briefing is not hidden behind it), and a floating one opened later in front of
// it in turn.
TEST_F(WindowTest, ANewWindowOpensInFrontOfEveryWindowBeforeIt) {
    // The three windows cover the same square, so the hit at (10, 10) tells which one is in front.
    // The second SetTemplateWindow call, made before Open, replaces the values from MakeWindow and
    // marks the window as floating.
    TWindow* floating = MakeWindow({0, 0}, {50, 50});
    floating->SetTemplateWindow(2, 1, 0);
    floating->Open();
    TWindow* later = MakeWindow({0, 0}, {50, 50});
    later->Open();
    // The order runs from back to front: the later window is last and is the one the hit test
    // finds.
    EXPECT_EQ(Hosts().zOrder(), (std::vector<plat::HostId>{HostOf(floating), HostOf(later)}));
    EXPECT_EQ(Hosts().hitTest({10, 10}), HostOf(later));
    TWindow* floatingLater = MakeWindow({0, 0}, {50, 50});
    floatingLater->SetTemplateWindow(2, 1, 0);
    floatingLater->Open();
    EXPECT_EQ(Hosts().hitTest({10, 10}), HostOf(floatingLater));
}

// --- opening and closing -----------------------------------------------------------------

TEST_F(WindowTest, OpeningTwiceMakesOneHostAndClosingKeepsItForTheNextOpen) {
    TWindow* window = MakeWindow({10, 10}, {50, 50});
    EXPECT_EQ(window->GetHost(), nullptr);
    EXPECT_FALSE(window->IsVisible());
    window->Open();
    CMcWindow* host = window->GetHost();
    ASSERT_NE(host, nullptr);
    window->Open();
    EXPECT_EQ(window->GetHost(), host);
    EXPECT_EQ(Hosts().zOrder().size(), 1u);
    EXPECT_TRUE(window->IsVisible());
    EXPECT_TRUE(Hosts().isVisible(host->GetHostId()));

    // Close hides the host without destroying it, so the saved pointer stays good and the next
    // Open shows the same host again.
    window->Close();
    EXPECT_FALSE(window->IsOpened());
    EXPECT_FALSE(window->IsVisible());
    EXPECT_FALSE(Hosts().isVisible(host->GetHostId()));
    window->Open();
    EXPECT_EQ(window->GetHost(), host);
    EXPECT_TRUE(Hosts().isVisible(host->GetHostId()));
    EXPECT_EQ(Hosts().zOrder().size(), 1u);
}

TEST_F(WindowTest, FreeDestroysTheHostAndTheWindowOnce) {
    int frees = 0;
    auto* window = MakeWindow<TCountedWindow>({10, 10}, {50, 50}, 4, &frees);
    TProbeView* child = Probe(window, nullptr, "chld", {0, 0}, {10, 10});
    (void)child;
    window->Open();
    // The id is noted now because the window cannot be asked for it after Free.
    const plat::HostId host = HostOf(window);
    window->Free();
    EXPECT_EQ(frees, 1);
    EXPECT_FALSE(Hosts().exists(host));
    EXPECT_TRUE(gWindowList.empty());
    // Anything still queued for the freed window is dealt with here, inside the test.
    fHeadless.drain();
}

// How a window is closed from outside its code.
enum class CloseBy { CloseBox, CloseRequest, HostDestroyed };

class WindowCloseTest : public WindowTest, public ::testing::WithParamInterface<CloseBy> {};

// Whichever side starts it, window and host must go down together: a click or a close request
// comes in through the host, and destroying the host must free its window. A count of one shows
// that the two teardowns do not set each other off again.
TEST_P(WindowCloseTest, ClosingFromTheHostFreesTheWindowExactlyOnce) {
    int frees = 0;
    auto* window = MakeWindow<TCountedWindow>({100, 100}, {120, 80}, 4, &frees);
    Probe(window, nullptr, "chld", {0, 0}, {10, 10});
    window->Open();
    fHeadless.drain();
    const plat::HostId host = HostOf(window);

    // The click and the close request are only queued here and act in the drain below, whereas
    // destroy acts at once. From here on the window may be gone, so the checks use the saved id.
    switch (GetParam()) {
    case CloseBy::CloseBox: {
        const pixel::Point box = CloseBoxCentre(window);
        Click(box.x, box.y);
        break;
    }
    case CloseBy::CloseRequest: Push(plat::InputEvent::Close(host)); break;
    case CloseBy::HostDestroyed: EXPECT_TRUE(Hosts().destroy(host)); break;
    }
    fHeadless.drain();

    EXPECT_EQ(frees, 1);
    EXPECT_TRUE(gWindowList.empty());
    EXPECT_FALSE(Hosts().exists(host));
    // A host that is gone cannot be destroyed again, and destroy says so by answering false.
    EXPECT_FALSE(Hosts().destroy(host));
}

INSTANTIATE_TEST_SUITE_P(Ways, WindowCloseTest,
                         ::testing::Values(CloseBy::CloseBox, CloseBy::CloseRequest, CloseBy::HostDestroyed),
                         [](const ::testing::TestParamInfo<CloseBy>& info) {
                             switch (info.param) {
                             case CloseBy::CloseBox: return std::string("CloseBox");
                             case CloseBy::CloseRequest: return std::string("CloseRequest");
                             case CloseBy::HostDestroyed: return std::string("HostDestroyed");
                             }
                             // Ends the lambda for a value outside the enumerators, which would
                             // otherwise run off its end without a result.
                             return std::string("Unknown");
                         });

// Closing takes the press and the release on the box; let go 40 pixels to its left, the window is
// neither freed nor dropped from the list.
TEST_F(WindowTest, PressOnTheCloseBoxReleasedElsewhereDoesNotClose) {
    int frees = 0;
    auto* window = MakeWindow<TCountedWindow>({100, 100}, {120, 80}, 4, &frees);
    window->Open();
    const pixel::Point box = CloseBoxCentre(window);
    Push(plat::InputEvent::Mouse(plat::InputKind::MouseDown, box.x, box.y));
    Push(plat::InputEvent::Mouse(plat::InputKind::MouseUp, box.x - 40, box.y));
    fHeadless.drain();
    EXPECT_EQ(frees, 0);
    EXPECT_EQ(gWindowList.size(), 1u);
}

TEST_F(WindowTest, TitleBelongsToTheHost) {
    TWindow* window = MakeWindow({10, 10}, {50, 50}, 5);
    // The marker text proves that GetTitle writes to its argument even without a host, when the
    // answer is empty. The title is therefore set again once Open has made the host.
    std::string title = "unchanged";
    window->SetTitle("Orders");
    window->GetTitle(title);
    EXPECT_EQ(title, ""); // no host yet
    window->Open();
    window->SetTitle("Orders");
    window->GetTitle(title);
    EXPECT_EQ(title, "Orders");
}

// The window logs an event before passing it to TWindow, so 26 shows up in its own entry but not
// in the outer view's. Event 25 takes the same link and arrives, which proves that the link itself
// works.
TEST_F(WindowTest, EventTwentySixIsDroppedAndOthersTravelOn) {
    Log log;
    auto* outer = new TProbeView(&log, "outr");
    outer->IView(0, nullptr, {0, 0}, {10, 10});
    auto* window = MakeWindow<TCountedWindow>({0, 0}, {10, 10}, 2, nullptr, &log);
    window->IEventHandler(outer); // a window whose owner gave it a next handler
    window->SendEvent26();
    window->HandleEvent(kEventSelf25, window, nullptr);
    EXPECT_EQ(log, (Log{"window:26", "window:25", "event:outr:25"}));
    // The outer view has no superview and is not in the window list, so the test frees it itself.
    outer->Free();
}

} // namespace

} // namespace window_test
