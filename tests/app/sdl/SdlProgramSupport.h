#pragma once
// The program on SDL's dummy video driver (no display, no GL), run from the built game
// folder with its settings and files in temporary folders and the language stored, so that
// start-up asks nothing. A case whose machine cannot start SDL is skipped. A fixture that
// sets fRealWindow before SetUp opens a window on the display SDL finds (DISPLAY) instead.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "port/plat/Platform.h"
#include "port/plat/Settings.h"
#include "port/plat/sdl/SdlPlatform.h"
#include "support/paths/TestPaths.h"
#include "support/plat/ScopedFolders.h"

class SdlProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fRealWindow) ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::string error;
        platform = plat::CreateSdlPlatform(plat::SdlOptions{}, error);
        if (!platform) GTEST_SKIP() << "SDL cannot start here: " << error;
        fPrevious = plat::Install(platform.get());
        ::setenv("XDG_CONFIG_HOME", fConfig.Path().c_str(), 1);
        fUserData = std::make_unique<plat::ScopedUserData>(fSaves.Path());
        fGameData = std::make_unique<plat::ScopedGameData>(KV_GAME_DIR);
        plat::Settings settings(plat::Settings::DefaultPath());
        settings.setString("Setup", "Language", "ENGLISH");
        settings.setInt("Setup", "AutoRes", 0);
    }
    void TearDown() override {
        fGameData.reset();
        fUserData.reset();
        if (platform) plat::Install(fPrevious);
    }

    plat::SdlBackend& Sdl() { return dynamic_cast<plat::SdlBackend&>(platform->backend()); }

    std::unique_ptr<plat::Platform> platform;
    bool fRealWindow = false;

private:
    plat::Platform* fPrevious = nullptr;
    TempFolder fConfig;
    TempFolder fSaves;
    std::unique_ptr<plat::ScopedUserData> fUserData;
    std::unique_ptr<plat::ScopedGameData> fGameData;
};
