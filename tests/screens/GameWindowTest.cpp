// The game window held by the game view (fitted to the screen on its first opening, freed
// with the display manager told) and the dialog window.

#include "screens/GameWindow.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "../framework/ViewTestSupport.h"
#include "framework/HostWindow.h"
#include "port/plat/Failure.h"
#include "host/DisplayMgr.h"
#include "host/TemplateViews.h"

namespace game_window_test {

namespace {

// The game view as far as the window sees it: a host window recording its notices.
class TestGameView : public CHostWindow {
public:
    void SendMessage(std::uint32_t message, std::uintptr_t wParam, std::intptr_t) override {
        if (message == kIncludeViewMessage) notices.push_back(wParam);
    }
    void onHostInput(const plat::InputEvent&) override {}
    std::vector<std::uintptr_t> notices;

protected:
    void OnPaint(CDC&, const Rect&) override {}
};

class GameWindowTest : public ViewFixture {
protected:
    GameWindowTest() : fPreviousBuilder(SetTemplateViewBuilder({})), fPreviousDisplays(gDisplayMgr) {}
    ~GameWindowTest() override {
        // The windows go while the game view that holds them is still there.
        while (!gWindowList.empty()) gWindowList.front()->Free();
        FreeObject(gDisplayMgr);
        gDisplayMgr = fPreviousDisplays;
        SetTemplateViewBuilder(fPreviousBuilder);
    }

    // A display manager whose main window is a game window of the template's frame, held by
    // the game view (the 640 x 480 main device chooses template 2001).
    TGameWindow* StartDisplays(Rect frame) {
        auto* window = MakeWindow<TGameWindow>(Point{frame.left, frame.top}, Point{frame.width(), frame.height()});
        window->SetEnable(false, false);
        SetTemplateViewBuilder([window](std::int16_t) -> TView* { return window; });
        gDisplayMgr = new TDisplayMgr();
        gDisplayMgr->Init();
        window->SetHostWindow(&fGameView);
        return window;
    }
    Rect FrameOf(TView* view) {
        Rect frame;
        view->GetFrame(frame);
        return frame;
    }

    TestGameView fGameView;

private:
    TemplateViewBuilder fPreviousBuilder;
    TDisplayMgr* fPreviousDisplays;
};

TEST_F(GameWindowTest, The2001WindowFitsTheScreenWhenItFirstOpensAndNotAgain) {
    TGameWindow* window = StartDisplays(Rect{5, 50, 605, 450});
    ASSERT_EQ(gDisplayMgr->GetMainTemplate(), TDisplayMgr::kMainTemplate);
    ASSERT_EQ(gDisplayMgr->GetMainWindow(), window);
    EXPECT_FALSE(window->IsVisible());

    window->Open();
    EXPECT_EQ(FrameOf(window), (Rect{0, 0, 640, 480}));
    EXPECT_TRUE(window->IsVisible());
    // Held by the game view: no host of its own.
    EXPECT_EQ(window->GetHost(), nullptr);
    EXPECT_EQ(window->GetHostWindow(), &fGameView);

    window->SetFrame(Rect{10, 10, 110, 110}, false);
    window->Open(); // already visible: not fitted again
    EXPECT_EQ(FrameOf(window), (Rect{10, 10, 110, 110}));
}

TEST_F(GameWindowTest, UnderAnyOtherMainTemplateTheWindowKeepsTheFrameOfItsTemplate) {
    // The main device is never larger than 640 x 480 here, so template 2002 is never
    // chosen: a display manager not started yet has no main template at all.
    gDisplayMgr = new TDisplayMgr();
    auto* window = MakeWindow<TGameWindow>(Point{0, 40}, Point{640, 480});
    window->SetHostWindow(&fGameView);
    window->Open();
    EXPECT_TRUE(window->IsVisible());
    EXPECT_EQ(FrameOf(window), (Rect{0, 40, 640, 520}));
}

TEST_F(GameWindowTest, FreedTheGameViewLetsItGoAndTheDisplayManagerForgetsIt) {
    TGameWindow* window = StartDisplays(Rect{5, 50, 605, 450});
    window->Open();
    // Another game window freed leaves the main window where it is.
    auto* other = MakeWindow<TGameWindow>(Point{}, Point{10, 10});
    other->Free();
    EXPECT_EQ(gDisplayMgr->GetMainWindow(), window);
    EXPECT_TRUE(fGameView.notices.empty());

    window->Free();
    EXPECT_EQ(gDisplayMgr->GetMainWindow(), nullptr);
    EXPECT_EQ(fGameView.notices, (std::vector<std::uintptr_t>{0}));
}

TEST_F(GameWindowTest, ADialogWindowReportsAnUnsupportedCallTwice) {
    const bool logged = gLogAssertions;
    gLogAssertions = true;
    auto* dialog = MakeWindow<TDlgWindow>(Point{}, Point{10, 10});
    testing::internal::CaptureStderr();
    dialog->UnsupportedWindowOp();
    const std::string written = testing::internal::GetCapturedStderr();
    gLogAssertions = logged;
    std::size_t reports = 0;
    for (std::size_t at = written.find("Assertion failed"); at != std::string::npos;
         at = written.find("Assertion failed", at + 1))
        ++reports;
    EXPECT_EQ(reports, 2u);
}

} // namespace

} // namespace game_window_test
