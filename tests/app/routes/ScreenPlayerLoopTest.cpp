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

} // namespace

} // namespace screen_player_loop_test
