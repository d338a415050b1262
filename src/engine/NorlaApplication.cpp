/*
 * Starts and frees the managers that live as long as the program, keeps the language code, and
 * turns cursor positions into edge scrolling. StartManagers settles the language code first,
 * because the word table and the program managers are made from it; Free takes down what it set up
 * and ends with the base class. For each cursor position EdgeScrollFlags decides whether scrolling
 * applies at all, EdgeDirections works out which way, and the result goes either to the scroll
 * target or to MouseMoved, not to both.
 */
#include "engine/NorlaApplication.h"

#include <utility>

#include "services/GameObjects.h"
#include "engine/GameWorldHooks.h"
#include "services/LanguageMgr.h"
#include "engine/ManagerFactories.h"
#include "services/Services.h"
#include "engine/SimMgr.h"
#include "services/StringSource.h"
#include "framework/Stream.h"
#include "framework/Window.h"

KV_IMPLEMENT_CLASS(TNorlaApplication, TApplication)

TNorlaApplication* gNorlaApplication = nullptr;

namespace {

// The screens that scroll with the cursor at their edge.
constexpr int16_t kEdgeScrollScreens[] = {2013, 952, 3800, 3900};

bool ScrollsAtEdge(int16_t screen) {
    for (const int16_t s : kEdgeScrollScreens) {
        if (s == screen) {
            return true;
        }
    }
    return false;
}

// Frees the program manager of that kind and creates its successor.
void RenewProgramManager(ProgramManagerKind kind, int32_t languageCode) {
    FreeProgramManager(kind);
    SetProgramManager(kind, GameFactory().CreateProgramManager(kind, languageCode));
}

} // namespace

int32_t LanguageCodeForName(std::string_view name) {
    if (name == "French") {
        return kLanguageFrench;
    }
    if (name == "German") {
        return kLanguageGerman;
    }
    return kLanguageDefault;
}

TNorlaApplication::TNorlaApplication() { gNorlaApplication = this; }

TNorlaApplication::~TNorlaApplication() {
    // Clears the global only while it still points here, so destroying an older instance does not
    // unregister a newer one.
    if (gNorlaApplication == this) {
        gNorlaApplication = nullptr;
    }
}

void TNorlaApplication::StartManagers() {
    fScrollTarget = nullptr;
    fLanguageCode = LanguageCodeForName(GetGameString(kLanguageNameList, 0));
    // An existing word table is kept and reloaded for the code, whereas the simulation manager
    // below is replaced on every call.
    if (gLanguageMgr == nullptr) {
        gLanguageMgr = new TLanguageMgr();
    }
    gLanguageMgr->LoadForLanguage(fLanguageCode);

    Services().simSteps = &SimMgrSteps();
    FreeObject(gSimMgr);
    gSimMgr = new TSimMgr();
    gSimMgr->Reset();

    RenewProgramManager(ProgramManagerKind::kAsset, fLanguageCode);
    RenewProgramManager(ProgramManagerKind::kDisplay, fLanguageCode);
    RenewProgramManager(ProgramManagerKind::kMacView, fLanguageCode);
    RenewProgramManager(ProgramManagerKind::kMultiplayer, fLanguageCode);
    gSimMgr->CreateViewMgr();
    InstallGameWorldHooks();
}

void TNorlaApplication::WriteTo(TStream& stream) { stream.WriteLong(fLanguageCode); }

void TNorlaApplication::ReadFrom(TStream& stream) {
    if (gStreamVersion >= kFullLanguageCodeVersion) {
        fLanguageCode = stream.ReadLong();
    } else {
        // The old two bytes must be read though their value is dropped, or the next record would
        // start at the wrong place in the stream.
        stream.ReadShort();
        fLanguageCode = kLanguageDefault;
    }
}

void TNorlaApplication::Free() {
    FreeObject(gLanguageMgr);
    // Nulling the pointer matters beyond tidiness: StartManagers makes a new word table only when
    // it finds null here.
    gLanguageMgr = nullptr;
    FreeProgramManager(ProgramManagerKind::kMacView);
    FreeObject(gSimMgr);
    gSimMgr = nullptr;
    FreeProgramManager(ProgramManagerKind::kAsset);
    FreeProgramManager(ProgramManagerKind::kDisplay);
    FreeProgramManager(ProgramManagerKind::kMultiplayer);
    // The steps are withdrawn only if they are still the ones StartManagers installed; another
    // implementation set since then stays.
    if (Services().simSteps == &SimMgrSteps()) {
        Services().simSteps = nullptr;
    }
    RemoveGameWorldHooks();
    TApplication::Free();
}

int32_t TNorlaApplication::EdgeDirections(int32_t x, int32_t y) const {
    int32_t localX = x;
    int32_t localY = y;
    int32_t width = 0;
    int32_t height = 0;
    // ToRootView rewrites localX and localY and fills in the size, so it has to run before the
    // comparisons. For a view 800 wide, x from -19 to 819 goes on and anything beyond gives 0.
    if (fRootView == nullptr || !fRootView->ToRootView(localX, localY, width, height) ||
        localX <= -kEdgeScrollReach || localY <= -kEdgeScrollReach || localX >= width + kEdgeScrollReach ||
        localY >= height + kEdgeScrollReach) {
        return 0;
    }
    int32_t scroll = 0;
    // With a width of 800, x up to 12 scrolls left and x from 788 scrolls right; left wins if a
    // narrow view makes the margins overlap. The vertical flag is or-ed in, so a point at (5, 5)
    // gives 8 | 1 = 9.
    if (localX <= kEdgeScrollMargin) {
        scroll = kEdgeScrollLeft;
    } else if (localX >= width - kEdgeScrollMargin) {
        scroll = kEdgeScrollRight;
    }
    if (localY <= kEdgeScrollMargin) {
        scroll |= kEdgeScrollUp;
    } else if (localY >= height - kEdgeScrollMargin) {
        scroll |= kEdgeScrollDown;
    }
    return scroll;
}

bool TNorlaApplication::EdgeScrollFlags(int32_t x, int32_t y, int32_t flags) {
    const IViewMgr* view = Services().viewMgr;
    // The null test on view must stay ahead of the CurrentScreen call.
    const bool scrolls = !IsModalDialogActive() && fScrollTarget != nullptr && view != nullptr &&
                         ScrollsAtEdge(view->CurrentScreen());
    const int32_t scroll = scrolls ? EdgeDirections(x, y) : 0;
    if (scroll == 0) {
        MouseMoved(x, y, flags);
        return false;
    }
    // A nonzero scroll implies that scrolls was true, so fScrollTarget is not null here.
    fScrollTarget->EdgeScroll(scroll);
    return true;
}

void TNorlaApplication::CloseWindow(TWindow* window) {
    if (window != nullptr) {
        window->CloseAndFree();
    }
}
