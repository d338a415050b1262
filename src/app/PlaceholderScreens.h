#pragma once
// The program's game factory: it makes the game's view manager (TViewMgr) whenever the
// game factory it replaces makes no view manager of its own.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/ManagerFactories.h"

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
