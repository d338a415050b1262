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
#include "support/GameSpies.h"
#include "support/ScreenPlayer.h"
#include "support/paths/TestPaths.h"
#include "support/plat/ScopedFolders.h"
#include "support/sdl/WindowInput.h"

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

// The window's input queue: canvas points become window points as the window shows the
// canvas scaled.
class SdlHands : public PlayerHands {
public:
    explicit SdlHands(plat::SdlBackend& backend) : fBackend(backend) {}
    bool Move(Point canvas) override { return plat::MoveWindowPointer(fBackend, InWindow(canvas)); }
    bool Press(Point canvas, plat::MouseButton button) override {
        return plat::PushWindowMousePress(fBackend, InWindow(canvas), button);
    }
    bool Release(Point canvas, plat::MouseButton button) override {
        return plat::PushWindowMouseRelease(fBackend, InWindow(canvas), button);
    }
    bool Key(plat::VirtualKey key, bool down) override { return plat::PushWindowKey(fBackend, key, down); }
    bool Text(const std::string& utf8) override { return plat::PushWindowText(fBackend, utf8); }

private:
    pixel::Point InWindow(Point canvas) {
        const plat::DisplayLayout layout = fBackend.display().layout();
        return pixel::Point{layout.canvas.left + canvas.h * layout.scale, layout.canvas.top + canvas.v * layout.scale};
    }
    plat::SdlBackend& fBackend;
};
