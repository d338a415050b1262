// The person's script asking the program's loop to do game work (ScreenPlayer::OnLoop), on the
// program itself on the headless backend. The work runs on the loop's thread, where a notice it
// poses runs its own loop; the person answers the notice, the work ends, and the script goes on.
// Called from the script's own thread instead, the notice's loop would wait for the script's
// turn while the script waited for the notice: the run would hang.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>

#include "RoutesProgram.h"
#include "framework/Window.h"
#include "host/AssetMgr.h"
#include "screens/ViewMgr.h"
#include "services/Services.h"

namespace screen_player_loop_test {

namespace {

using ScreenPlayerLoop = RoutesProgram;

TEST_F(ScreenPlayerLoop, WorkRunsOnTheLoopAndItsNoticeIsAnswered) {
    const std::thread::id loopThread = std::this_thread::get_id(); // Play runs the loop here
    std::thread::id workThread;
    bool asked = false;
    bool okay = false;
    bool failureCameBack = false;
    const std::string failure = Play([&](ScreenPlayer& player) {
        player.WaitUntil("the title", [] { return ScreenPlayer::Screen() != 0; });
        player.OnLoop("a question", [&] {
            workThread = std::this_thread::get_id();
            asked = true;
            okay = Services().viewMgr->AskQuestion("A question", "Shall the work go on?");
        });
        try {
            player.OnLoop("a failing work", [] { throw std::runtime_error("the work failed"); });
        } catch (const std::runtime_error& error) {
            failureCameBack = std::string(error.what()) == "the work failed";
        }
    });
    EXPECT_EQ(failure, "");
    EXPECT_TRUE(asked);
    EXPECT_EQ(workThread, loopThread) << "the work ran on the loop's thread";
    EXPECT_TRUE(SawWindow(2020)) << "the notice was posed; seen:" << Seen();
    EXPECT_TRUE(okay) << "the notice was answered with its okay";
    EXPECT_TRUE(failureCameBack) << "what the work throws reaches the script";
}

// A modal window with an "okay" stands open when the script asks the loop to close it and show
// the scenario screen, whose cancel zone covers the whole screen. The person answers only the
// notices the work poses: a click made before the loop took the work up would land, once the
// window had gone, on the scenario screen and send it back to the title.
TEST_F(ScreenPlayerLoop, NoClickIsMadeBeforeTheLoopTakesTheWorkUp) {
    std::int16_t shown = 0;
    const std::string failure = Play([&](ScreenPlayer& player) {
        player.WaitUntil("the title", [] { return ScreenPlayer::Screen() != 0; });
        auto window = std::make_shared<TWindow*>(nullptr);
        player.OnLoop("a notice left standing", [window] {
            *window = dynamic_cast<TWindow*>(gAssetMgr->NewViewFromTemplate(2020));
            ASSERT_NE(*window, nullptr);
            (*window)->Center(1, 1, 0);
            (*window)->SetModal(1);
            (*window)->Open();
        });
        ASSERT_NE(*window, nullptr);
        ASSERT_TRUE((*window)->IsModal() && (*window)->IsVisible());
        player.OnLoop("the scenario screen", [window] {
            (*window)->CloseAndFree();
            Services().viewMgr->ShowScreen(TViewMgr::kScenarioScreen, 0);
        });
        player.Pass(4);
        shown = ScreenPlayer::Screen();
    });
    EXPECT_EQ(failure, "");
    EXPECT_EQ(shown, TViewMgr::kScenarioScreen) << "a click made before the work ran sent the screen back";
}

} // namespace

} // namespace screen_player_loop_test
