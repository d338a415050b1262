// The person's script asking the program's loop to do game work (ScreenPlayer::OnLoop), on the
// program itself on the headless backend. The work runs on the loop's thread, where a notice it
// poses runs its own loop; the person answers the notice, the work ends, and the script goes on.
// Called from the script's own thread instead, the notice's loop would wait for the script's
// turn while the script waited for the notice: the run would hang.
//
// Each case runs with the script on a thread of its own and on the loop's own thread (a stack
// of its own, as the turn's benchmark runs it): the person's turns, the work on the loop, a
// failure and a loop that ends first come out alike.

#include <gtest/gtest.h>

#include <functional>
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

// Set when the script's stack is unwound past it (its destructor runs).
struct Unwound {
    bool& flag;
    ~Unwound() { flag = true; }
};

class ScreenPlayerLoop : public RoutesProgramOf<::testing::TestWithParam<bool>> {
protected:
    void SetUp() override {
        RoutesProgramOf<::testing::TestWithParam<bool>>::SetUp();
        fScriptOnLoopThread = GetParam();
    }

    // Plays to the title, then `end`, which ends the script; answers the failure, and checks
    // that the script's stack was unwound and that the script went no further.
    std::string PlayToAnEnd(const std::function<void(ScreenPlayer&)>& end) {
        bool unwound = false;
        bool after = false;
        const std::string failure = Play([&](ScreenPlayer& player) {
            Unwound guard{unwound};
            player.WaitUntil("the title", [] { return ScreenPlayer::Screen() != 0; });
            end(player);
            after = true;
        });
        EXPECT_TRUE(unwound) << "the script's stack was unwound";
        EXPECT_FALSE(after) << "the script went on";
        return failure;
    }
};

TEST_P(ScreenPlayerLoop, WorkRunsOnTheLoopAndItsNoticeIsAnswered) {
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

TEST_P(ScreenPlayerLoop, AFailedWaitEndsTheScriptWithItsMessage) {
    const std::string failure = PlayToAnEnd([](ScreenPlayer& player) {
        player.WaitUntil("a screen that never comes", [] { return false; }, 3);
    });
    EXPECT_NE(failure.find("waited 3 loop passes for a screen that never comes"), std::string::npos) << failure;
    EXPECT_GT(fPlayer->PassCount(), 3);
}

TEST_P(ScreenPlayerLoop, ALoopThatEndsFirstEndsTheScript) {
    const std::string failure = PlayToAnEnd([this](ScreenPlayer& player) {
        player.OnLoop("the program asked to quit", [this] { this->headless.loop().quit(0); });
        player.WaitUntil("the loop's end", [] { return false; });
    });
    EXPECT_EQ(failure.rfind("the program's loop ended before the script did", 0), 0u) << failure;
}

// A modal window with an "okay" stands open when the script asks the loop to close it and show
// the scenario screen, whose cancel zone covers the whole screen. The person answers only the
// notices the work poses: a click made before the loop took the work up would land, once the
// window had gone, on the scenario screen and send it back to the title.
TEST_P(ScreenPlayerLoop, NoClickIsMadeBeforeTheLoopTakesTheWorkUp) {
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

INSTANTIATE_TEST_SUITE_P(ScriptPlaces, ScreenPlayerLoop, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("OnTheLoopsThread") : std::string("OnItsOwnThread");
                         });

} // namespace

} // namespace screen_player_loop_test
