#pragma once
// Stand-ins that let the program run before its screens exist.
//
// The placeholder view manager: the game's view manager (IViewMgr) while the real one is
// missing. Asked to show a screen, it shows a plain panel naming the screen's number in
// the main window ("Screen 1500"); a click on the panel continues the game (the next phase
// step, once per screen shown), standing in for whatever the screen would have let the
// player do. Notices are shown as message boxes; every other request is ignored.
//
// The program's game factory makes the placeholder view manager whenever the game factory
// it replaces makes no view manager of its own.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ManagerFactories.h"
#include "engine/Services.h"
#include "framework/View.h"
#include "framework/Window.h"

inline constexpr std::int32_t kPlaceholderScreenId = MakeId("plac");

// The panel of one screen.
class TPlaceholderScreen : public TView {
    KV_DECLARE_CLASS(TPlaceholderScreen)

public:
    TPlaceholderScreen() = default;

    void SetScreen(std::int16_t screen);
    std::int16_t GetScreen() const { return fScreen; }
    // True until the click that continues the game.
    bool CanContinue() const { return fCanContinue; }

    void Draw(const Rect& area) override;
    // The first click continues the game.
    void DoMouseCommand(Point point, InputEventRecord* event, std::int32_t a, std::int32_t b) override;

private:
    std::int16_t fScreen = 0;
    bool fCanContinue = false;
};

class TPlaceholderViewMgr : public TObject, public IViewMgr {
    KV_DECLARE_CLASS(TPlaceholderViewMgr)

public:
    TPlaceholderViewMgr() = default;

    void ShowScreen(std::int16_t screen, std::int16_t argument) override;
    // Posts the request to the main frame (kShowScreenMessage).
    void PostShowScreen(std::int16_t screen) override;
    void ShowNotice(std::int16_t kind, std::string_view title, std::string_view text) override;
    void ShowMessage(std::string_view text) override;
    void RefreshMapToolbar(std::int16_t) override {}
    void SetTradeDeskWaiting() override {}
    // Nobody is asked: no.
    bool AskProposal(std::int16_t, std::int16_t, std::int16_t, std::int16_t) override { return false; }
    bool AskTradeDeal(std::int16_t, std::int16_t, std::int16_t, std::int32_t, std::int16_t) override {
        return false;
    }
    std::int16_t CurrentScreen() const override { return fScreen; }
    void ShowOptionsDialog() override {}
    void NewGame() override {}

    // The screens shown, in order.
    const std::vector<std::int16_t>& ScreensShown() const { return fShown; }

private:
    std::int16_t fScreen = 0;
    std::vector<std::int16_t> fShown;
};

// The game factory of the program (see the top of this file).
class TProgramGameFactory : public TGameFactory {
public:
    // Everything is made by `base` (not owned), except the view manager when `base` makes
    // none.
    explicit TProgramGameFactory(TGameFactory& base) : fBase(base) {}

    TObject* CreateManager(GameManagerKind kind) override;
    TObject* CreateProgramManager(ProgramManagerKind kind, std::int32_t languageCode) override;
    TObject* CreateCountry(std::string_view className) override;
    void BuildWorld(TMapMgr& map, const std::string& worldName) override;

private:
    TGameFactory& fBase;
};
