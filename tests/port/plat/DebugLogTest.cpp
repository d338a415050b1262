/*
 * Checks that both debug log calls write to standard error while the switch is on and write
 * nothing while it is off.
 */
#include "port/plat/DebugLog.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

namespace plat {
namespace {

// The switch as the test found it comes back afterwards.
class DebugLogTest : public ::testing::Test {
protected:
    ~DebugLogTest() override { SetDebugLog(before); }
    bool before = DebugLogOn();
};

TEST_F(DebugLogTest, WritesToStandardErrorOnlyWhileTheSwitchIsOn) {
    for (const bool on : {false, true}) {
        SetDebugLog(on);
        testing::internal::CaptureStderr();
        DebugLog("turn %d\n", 3);
        DebugLogStage("splash on screen");
        const std::string written = testing::internal::GetCapturedStderr();
        if (on) {
            // The elapsed time differs from run to run, so a pattern matches it. The stage call
            // adds its own prefix and line end.
            EXPECT_TRUE(std::regex_match(written, std::regex("turn 3\nkalvenor: +[0-9]+ ms: splash on screen\n")))
                << written;
        } else {
            EXPECT_EQ(written, "");
        }
    }
}

} // namespace
} // namespace plat
