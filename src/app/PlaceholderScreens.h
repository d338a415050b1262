#pragma once
// Stand-ins that let the program run before its screens exist.
//
// The placeholder main window: the window that fills the game view (templates 2001 and
// 2002), 640 x 480 with its 'main' view, built only when no other template builder knows
// those numbers. Its 'main' view is disabled, so clicks reach the screen behind it.
//
// The program's game factory makes the game's view manager (TViewMgr) whenever the game
// factory it replaces makes no view manager of its own.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/ManagerFactories.h"
#include "framework/View.h"
#include "framework/Window.h"

class TViewFactory;

class TPlaceholderMainWindow : public TWindow {
    KV_DECLARE_CLASS(TPlaceholderMainWindow)

public:
    TPlaceholderMainWindow();
    // The game view shows this window itself: visible while it has a host and is shown.
    bool IsVisible() override;
    // Black.
    void Draw(const Rect& area) override;
};

// The template builder of the placeholder main window: the window for 2001 and 2002, null
// for any other number.
TView* BuildPlaceholderMainWindow(TView* superview, std::int16_t number);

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
