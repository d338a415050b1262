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
#include "support/GameSpies.h"
#include "support/HeadlessProgram.h"
#include "support/ScreenPlayer.h"

template <class Base = ::testing::Test>
class RoutesProgramOf : public HeadlessProgramOf<Base> {
protected:
    // Plays the script on the program; the failure that ended it, empty when none.
    std::string Play(const std::function<void(ScreenPlayer&)>& script) {
        CNorlaApp app;
        if (!app.InitInstance({"/nologo"})) return "the program did not start";
        ScreenPlayer::Options options;
        options.catalogue = &fCatalogue;
        options.scriptOnLoopThread = fScriptOnLoopThread;
        fPlayer = std::make_unique<ScreenPlayer>(this->headless.loop(), fHands, options);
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

    KeyKeepingHands fHands{this->headless.backend()};
    TemplateCatalogue fCatalogue{std::string(KV_SOURCE_DIR) + "/assets/templates"};
    std::unique_ptr<ScreenPlayer> fPlayer;
    bool fScriptOnLoopThread = false; // the person's script on the loop's thread (ScreenPlayer::Options)
};

using RoutesProgram = RoutesProgramOf<>;
