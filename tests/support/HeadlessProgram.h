#pragma once
// The program on the headless backend, run from the built game folder as a player starts it:
// its settings and saved games in folders of the test's own, the language stored so that
// start-up asks nothing. `Base` is the test's base (::testing::Test, or TestWithParam<T> for
// a table of runs). FixTheClock fixes the clock that seeds each new world and game, so that
// a run repeats.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

#include "port/plat/Settings.h"
#include "services/TurnEngine.h"
#include "support/ScreenPlayer.h"
#include "support/paths/TestPaths.h"
#include "support/plat/ScopedFolders.h"
#include "support/plat/ScopedHeadless.h"
#include "support/plat/ScopedHosts.h"

template <class Base = ::testing::Test>
class HeadlessProgramOf : public Base {
protected:
    HeadlessProgramOf() {
        ::setenv("XDG_CONFIG_HOME", fConfig.Path().c_str(), 1);
        plat::Settings settings(plat::Settings::DefaultPath());
        settings.setString("Setup", "Language", "ENGLISH");
        settings.setInt("Setup", "AutoRes", 0);
        // A random world is seeded from the clock: without a fixed one, a run would play the
        // world of the second it started in. A test that wants another world fixes its own.
        FixTheClock(kDefaultWorldClock);
    }
    ~HeadlessProgramOf() override { SetSecondsSource(nullptr); }

    // The clock second of the sweep's first seed, whose world has a land border to march over.
    static constexpr std::uint32_t kDefaultWorldClock = 1000;

    static void FixTheClock(std::uint32_t seconds) {
        SetSecondsSource([seconds] { return seconds; });
    }

    TempFolder fConfig;
    TempFolder fSaves;
    plat::ScopedHeadless headless;
    plat::ScopedHosts hosts{headless.loop()};
    plat::ScopedUserData userData{fSaves.Path()};
    plat::ScopedGameData gameData{KV_GAME_DIR};
};

using HeadlessProgram = HeadlessProgramOf<>;

// The headless input queue, and the backend's key state kept with the keys pressed (the
// headless backend answers a key's state from what was set, where a window's keyboard keeps
// it with the keys), so that a click with Shift held reads Shift down.
class KeyKeepingHands : public HeadlessHands {
public:
    explicit KeyKeepingHands(plat::HeadlessBackend& backend) : HeadlessHands(backend), fKeys(backend) {}
    bool Key(plat::VirtualKey key, bool down) override {
        fKeys.setKeyDown(key, down);
        return HeadlessHands::Key(key, down);
    }

private:
    plat::HeadlessBackend& fKeys;
};
