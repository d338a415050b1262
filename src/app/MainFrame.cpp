/*
 * Receives the messages posted to the main window and hands them to the application, the screens
 * or a chain of command handlers. Create registers the frame as the target of window messages and
 * phase steps, and the destructor withdraws it. Failures raised by a handler end in onMessage,
 * which asks the loop to quit. The warp and nation dialogs are filled here from the simulation's
 * state, and their results are acted on here too.
 */
#include "app/MainFrame.h"

#include <cstdio>
#include <string>

#include "app/GameView.h"
#include "app/NorlaApp.h"
#include "app/NorlaDocument.h"
#include "app/ProgramResources.h"
#include "app/Splash.h"
#include "services/GameObjects.h"
#include "engine/PhaseStep.h"
#include "services/Services.h"
#include "engine/SimMgr.h"
#include "screens/ViewMgr.h"
#include "framework/Application.h"
#include "framework/Failure.h"
#include "gfx/ResourceMgr.h"
#include "port/pixel/Draw.h"
#include "port/plat/Platform.h"

CMainFrame* gMainFrame = nullptr;

namespace {

constexpr const char* kProgramTitle = "Kalvenor";

// The entries of the warp dialog and the screens they show.
struct WarpEntry {
    const char* text;
    std::int16_t screen;
};
constexpr WarpEntry kWarpEntries[] = {
    {"DEFUNCT CityCreationView", 952}, {"CitySiteView", 952},          {"DipOfferDesk", 8450},
    {"OfferDeskView", 8500},           {"TradeScreenView", 2009},      {"DiplomacyScreenView", 2008},
    {"CityProductionView", 2011},      {"DealBookView", 8800},         {"TerrainMapView", 2013},
    {"TransportScreenView", 2014},
};
// An index into kWarpEntries, not a screen number: 4 is "TradeScreenView", screen 2009. Inserting
// a row above it moves the default.
constexpr int kWarpSelected = 4;

// Gives -1 while there is no simulation, so callers must check the range before using it as a
// country.
std::int16_t LocalPower() { return gSimMgr ? gSimMgr->fLocalPower : std::int16_t{-1}; }

} // namespace

CIncludeView* GetGameView() { return gMainFrame ? gMainFrame->GetActiveView() : nullptr; }

CMainFrame::CMainFrame(CNorlaApp& app, CNorlaDocument& document) : fApp(app), fDocument(document) {}

// Posted messages are cancelled first, so the loop cannot deliver one to a destroyed frame. Each
// global target is cleared only if it still names this frame, which leaves a successor's
// registration alone.
CMainFrame::~CMainFrame() {
    plat::Loop().cancelPosted(this);
    if (GetPhaseStepTarget() == this) SetPhaseStepTarget(nullptr);
    if (GetMainWindowTarget() == this) SetMainWindowTarget(nullptr);
    // The view goes while gMainFrame is still set, so code that runs during its teardown can still
    // reach the frame.
    fView.reset();
    if (gMainFrame == this) gMainFrame = nullptr;
}

void CMainFrame::Create() {
    // Set before the view and splash are made, because GetGameView and the message targets lead
    // through this frame.
    gMainFrame = this;
    SetMainWindowTarget(this);
    SetPhaseStepTarget(this);
    plat::Display& display = plat::Current().display();
    display.setTitle(kProgramTitle);
    // Off-screen: the canvas shows nothing of the game yet.
    const pixel::Surface& canvas = display.canvas();
    pixel::DrawContext(canvas).fillRect(canvas.bounds(), pixel::kBlackIndex);

    fView = std::make_unique<CIncludeView>(this);
    // Without a splash window the frame goes on screen at once. Otherwise fOnScreen stays as it is
    // here, and the view paints nothing until GoFullScreen is called.
    if (!CSplashWnd::ShowSplash(this)) GoFullScreen();
    RealizeGamePalette();
    ShowBackground();
    fView->OnInitialUpdate();
}

void CMainFrame::GoFullScreen() {
    // Only the first call has an effect; later ones do not ask for another paint.
    if (fOnScreen) return;
    fOnScreen = true;
    if (fView) fView->InvalidateRect(Rect{0, 0, plat::kCanvasWidth, plat::kCanvasHeight});
}

// Answers 1 only when the display's palette was really changed, and 0 when there is no game
// palette or the same colours are already set. Comparing first avoids repainting the whole canvas
// for nothing.
int CMainFrame::RealizeGamePalette() {
    const CDibPalette* palette = gResourceMgr ? gResourceMgr->GetGamePalette() : nullptr;
    if (!palette) return 0;
    plat::Display& display = plat::Current().display();
    if (display.palette().entries() == palette->Colors().entries()) return 0;
    display.setPalette(palette->Colors());
    if (fView) fView->InvalidateRect(Rect{0, 0, plat::kCanvasWidth, plat::kCanvasHeight});
    return 1;
}

void CMainFrame::ShowBackground() {
    const CDib* tile = gProgramResources ? gProgramResources->BackgroundTile() : nullptr;
    if (!tile) return;
    plat::Current().display().setBackground(tile->SourceSurface(), gProgramResources->BackgroundPalette());
}

void ReportEndingFailure(const TFailure& failure) { std::fprintf(stderr, "kalvenor: %s\n", failure.Text()); }

// Only a TFailure is caught here; any other exception passes on to the loop.
void CMainFrame::onMessage(std::uint32_t message, std::uintptr_t wParam, std::intptr_t) {
    // A failure that no step caught has shown its box; what it interrupted is left half
    // done, so the program ends: its text goes to standard error and every loop is asked
    // to end with a non-zero exit code, so that shut-down runs in its usual order.
    try {
        switch (message) {
        case kWmCommand: OnCommand(wParam); break;
        case kPhaseStepMessage: fApp.RunPhaseStep(); break;
        case kOpenNamedDocumentMessage: fApp.OpenNamedDocument(); break;
        case kShowScreenRequest:
            if (IViewMgr* view = Services().viewMgr)
                view->ShowScreen(static_cast<std::int16_t>(static_cast<std::intptr_t>(wParam)), LocalPower());
            break;
        case kWmClose: fApp.OnCloseMainFrame(); break;
        default: break;
        }
    } catch (const TFailure& failure) {
        ReportEndingFailure(failure);
        plat::Loop().quit(kFailureExitCode);
    }
}

// The phase step is taken out first; then frame, view and document are asked in turn, and the
// first to answer true ends the search. Command 32786, for example, is refused by the frame and
// handled by the view, so the document and application do not see it. The application gets
// whatever remains.
void CMainFrame::OnCommand(std::uintptr_t command) {
    if (command == kPhaseStepCommand) {
        fApp.RunPhaseStep();
        return;
    }
    if (OnFrameCommand(command)) return;
    if (fView && fView->OnCommand(command)) return;
    if (fDocument.OnCommand(command)) return;
    fApp.OnCommand(command);
}

bool CMainFrame::OnFrameCommand(std::uintptr_t command) {
    switch (command) {
    case 32780: OnWarp(); return true;
    case 32787: OnPickNation(); return true;
    case 32777: // set the game's own palette again
        RealizeGamePalette();
        return true;
    default: return false;
    }
}

void CMainFrame::OnWarp() {
    ListDialogState state;
    for (const WarpEntry& entry : kWarpEntries) state.entries.emplace_back(entry.text, entry.screen);
    state.selected = kWarpSelected;
    // The slider starts at the country the current screen shows.
    const IViewMgr* shown = Services().viewMgr;
    // Without a view manager the local power stands in, which may be -1; the next line turns any
    // value outside the great powers into 0 for the slider.
    const std::int16_t power = shown ? shown->CurrentCountry() : LocalPower();
    state.country = power >= 0 && power < kGreatPowerCount ? power : 0;
    if (fApp.RunWarpDialog(state) != kDialogOk) return;
    // The selection can be -1 for none, so it is checked before it is used as an index.
    if (state.selected < 0 || state.selected >= static_cast<int>(state.entries.size())) return;
    // A client holds only copies of the other powers, which the host runs: its screens show
    // its own power.
    const std::int16_t country = gSimMgr != nullptr && gSimMgr->IsClient() ? LocalPower() : state.country;
    if (IViewMgr* view = Services().viewMgr)
        view->ShowScreen(state.entries[static_cast<std::size_t>(state.selected)].second, country);
}

void CMainFrame::OnPickNation() {
    ListDialogState state;
    // Ids below kGreatPowerCount are the great powers and the rest minor nations. Each entry also
    // carries its id, because the row number stops matching it after the erase below.
    for (int id = 0; id < kCountryCount; ++id) {
        char text[96];
        std::snprintf(text, sizeof text, id < kGreatPowerCount ? "Great Power %2d, %s" : "Minor Nation %2d, %s", id,
                      CountryDisplayName(id).c_str());
        state.entries.emplace_back(text, static_cast<std::int16_t>(id));
    }
    const std::int16_t local = LocalPower();
    // Works because the list was built in id order, so the local power's id is still its row. With
    // local power 2, row 2 is removed and then holds id 3; with -1 the list stays complete.
    if (local >= 0 && local < static_cast<int>(state.entries.size())) state.entries.erase(state.entries.begin() + local);
    state.selected = 0;
    for (;;) {
        const int result = fApp.RunPickNationDialog(state);
        if (result == kDialogOk) {
            KV_FAIL_ASSERTION(); // choosing a nation here is not supported; the dialog comes back
            continue;
        }
        // Only a cancel posts the next phase step. When the dialog could not be shown (kNoDialog),
        // the method returns without posting one.
        if (result == kDialogCancel) fApp.PostPhaseStep();
        return;
    }
}
