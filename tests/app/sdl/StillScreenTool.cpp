// A tool, not a check (scripts/idle-cpu runs it): the share of a processor core the program
// takes while a person looks at a still screen. The automated person brings the program to
// the title, to turn 1's map and to the city screen, and on each leaves it alone for a while
// (KV_IDLE_SECONDS, 30 by default); the process's processor time over that while is
// printed, one line a screen:
//
//     [still screen window] map: 0.41% of a core over 30.0 s; 14.2 MB resident
//
// On SDL's dummy video driver, or in a real window on $DISPLAY with KV_IDLE_WINDOW=1.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "SdlProgramSupport.h"
#include "app/NorlaApp.h"
#include "framework/Ids.h"
#include "services/ScreenNumbers.h"
#include "services/TurnEngine.h"
#include "support/GameSpies.h"
#include "support/Playthrough.h"
#include "support/ProcessFigures.h"
#include "support/ScreenPlayer.h"
#include "support/plat/ScopedHosts.h"

namespace {

class StillScreen : public SdlProgramTest {
protected:
    StillScreen() { fRealWindow = std::getenv("KV_IDLE_WINDOW") != nullptr; }
};

TEST_F(StillScreen, DISABLED_PrintsTheShareOfACoreOnTheTitleTheMapAndTheCity) {
    const char* secondsText = std::getenv("KV_IDLE_SECONDS");
    const double seconds = secondsText ? std::atof(secondsText) : 30.0;
    ASSERT_GT(seconds, 0.0);
    const char* label = fRealWindow ? "window" : "sdl-dummy";
    plat::ScopedHosts hosts(platform->loop());
    SetSecondsSource([] { return std::uint32_t{1000}; });
    CNorlaApp app;
    ASSERT_TRUE(app.InitInstance({"/nologo"}));
    SdlHands hands(Sdl());
    ScreenPlayer player(platform->loop(), hands, {});
    const auto watch = [&](ScreenPlayer& person, const char* screen) {
        const double before = ProcessorSeconds();
        const auto start = std::chrono::steady_clock::now();
        person.Rest(static_cast<std::uint32_t>(seconds * 1000));
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const double used = ProcessorSeconds() - before;
        std::printf("[still screen %s] %s: %.2f%% of a core over %.1f s; %.1f MB resident\n", label, screen,
                    100.0 * used / wall, wall, StatusMegabytes("VmRSS:"));
        std::fflush(stdout);
    };
    const std::string failure = player.Play([&](ScreenPlayer& person) {
        PlayChoices choices(2);
        PlaythroughLog log;
        Await(person, "the title screen", [] { return ScreenPlayer::Screen() == kScreenTitle; });
        person.Pass(3); // drawn
        watch(person, "title");
        StartAGameToItsFirstMap(person, choices, log);
        watch(person, "map");
        OpenFromMap(person, MakeId("city"), kScreenCity);
        watch(person, "city");
        LeaveToMap(person);
    });
    app.ExitInstance();
    SetSecondsSource(nullptr);
    EXPECT_EQ(failure, "");
}

} // namespace
