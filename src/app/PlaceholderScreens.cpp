/*
 * Passes every creation request on to the base factory and steps in for the view manager alone,
 * when the base's answer cannot serve as one.
 */
#include "app/PlaceholderScreens.h"

#include "services/Services.h"
#include "screens/ViewMgr.h"

// --- the game factory --------------------------------------------------------------------

TObject* TProgramGameFactory::CreateManager(GameManagerKind kind) {
    TObject* made = fBase.CreateManager(kind);
    // The cast gives null for a null object as well as for one of another type, so both are
    // replaced; other kinds pass through even when null.
    if (kind != GameManagerKind::kView || dynamic_cast<IViewMgr*>(made)) return made;
    FreeObject(made);
    auto* view = new TViewMgr();
    view->Init();
    return view;
}

TObject* TProgramGameFactory::CreateProgramManager(ProgramManagerKind kind, std::int32_t languageCode) {
    return fBase.CreateProgramManager(kind, languageCode);
}

TObject* TProgramGameFactory::CreateCountry(std::string_view className) { return fBase.CreateCountry(className); }

void TProgramGameFactory::BuildWorld(TMapMgr& map, const std::string& worldName) { fBase.BuildWorld(map, worldName); }
