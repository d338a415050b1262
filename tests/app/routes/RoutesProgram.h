#pragma once
// The fixture of the route tests (tests/app/routes/): the program started headless from the
// built game folder, as a player starts it, with a person at it who recognises the numbered
// windows. Header only: the program's application object lives above the test support.

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "app/NorlaApp.h"
#include "port/plat/Settings.h"
#include "support/GameSpies.h"
#include "support/ScreenPlayer.h"
#include "support/paths/TestPaths.h"
#include "support/plat/ScopedFolders.h"
#include "support/plat/ScopedHeadless.h"
#include "support/plat/ScopedHosts.h"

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

class RoutesProgram : public ::testing::Test {
protected:
    RoutesProgram() {
        ::setenv("XDG_CONFIG_HOME", fConfig.Path().c_str(), 1);
        plat::Settings settings(plat::Settings::DefaultPath());
        settings.setString("Setup", "Language", "ENGLISH");
        settings.setInt("Setup", "AutoRes", 0);
    }

    // Plays the script on the program; the failure that ended it, empty when none.
    std::string Play(const std::function<void(ScreenPlayer&)>& script) {
        CNorlaApp app;
        if (!app.InitInstance({"/nologo"})) return "the program did not start";
        ScreenPlayer::Options options;
        options.catalogue = &fCatalogue;
        fPlayer = std::make_unique<ScreenPlayer>(headless.loop(), fHands, options);
        std::string failure = fPlayer->Play(script);
        app.ExitInstance();
        return failure;
    }

    bool SawWindow(std::int16_t number) const { return fPlayer->WindowsSeen().count(number) != 0; }
    // The window numbers the person recognised, for a failure's message.
    std::string Seen() const {
        std::string numbers;
        for (const auto& [number, passes] : fPlayer->WindowsSeen()) numbers += " " + std::to_string(number);
        return numbers;
    }

    TempFolder fConfig;
    TempFolder fSaves;
    plat::ScopedHeadless headless;
    plat::ScopedHosts hosts{headless.loop()};
    plat::ScopedUserData userData{fSaves.Path()};
    plat::ScopedGameData gameData{KV_GAME_DIR};
    KeyKeepingHands fHands{headless.backend()};
    TemplateCatalogue fCatalogue{std::string(KV_SOURCE_DIR) + "/assets/templates"};
    std::unique_ptr<ScreenPlayer> fPlayer;
};
