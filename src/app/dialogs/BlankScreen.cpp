/*
 * Covers the display with a black host window and runs a nested event loop until input ends it.
 * DoModal owns the window for the length of the run; onHostInput sets fEnded, which the loop's
 * condition watches. RunClickToContinuePause wraps one such run and restores the cursor and
 * capture state.
 */
#include "app/dialogs/BlankScreen.h"

#include "app/NorlaApp.h"
#include "app/ProgramResources.h"
#include "port/pixel/Draw.h"
#include "port/pixel/Palette.h"
#include "port/plat/Platform.h"

namespace {

// Made here, off the screen, in the size of the empty dialog it stands for.
constexpr pixel::Rect kOffScreen{-1000, -1000, -1000 + 96, -1000 + 73};
constexpr pixel::Rect kWholeDisplay{0, 0, 2000, 2000};

} // namespace

CBlankScreenDialog::~CBlankScreenDialog() {
    // DoModal clears fHost after destroying the window, so this acts only when a run was cut
    // short.
    if (fHost != plat::kNoHost) plat::Hosts().destroy(fHost);
}

int CBlankScreenDialog::DoModal() {
    plat::HostOptions options;
    options.client = kOffScreen;
    options.alwaysOnTop = true;
    options.sink = this;
    fHost = plat::Hosts().create(options);
    // Reset on each run, so the same object can be run again.
    fEnded = false;
    // Its initialisation: the cursor, then the whole display.
    ShowCursor();
    plat::Hosts().setClientRect(fHost, kWholeDisplay);
    plat::Hosts().show(fHost, true);
    plat::Hosts().setFocus(fHost);
    plat::Hosts().beginModal(fHost);
    const plat::LoopStatus status = plat::Loop().runUntil([this] { return fEnded; });
    plat::Hosts().endModal(fHost);
    plat::Hosts().destroy(fHost);
    fHost = plat::kNoHost;
    static_cast<void>(status);
    // The loop can also return without the condition being met; fEnded is still false then and the
    // answer is -1.
    return fEnded ? 0 : -1;
}

void CBlankScreenDialog::ShowCursor() {
    const plat::CursorId cursor = ProgramCursor(kCursor);
    // Without the program's cursor the pointer simply keeps its present shape.
    if (cursor != plat::kNoCursor) plat::Current().cursors().set(cursor);
}

void CBlankScreenDialog::onHostInput(const plat::InputEvent& event) {
    switch (event.kind) {
    case plat::InputKind::KeyDown:
    case plat::InputKind::Text: fEnded = true; break;
    case plat::InputKind::MouseDown:
        // Other mouse buttons are ignored and leave the pause running.
        if (event.button == plat::MouseButton::Left || event.button == plat::MouseButton::Right) fEnded = true;
        break;
    case plat::InputKind::MouseMove: ShowCursor(); break;
    default: break;
    }
}

void CBlankScreenDialog::onHostPaint(plat::HostId, const pixel::Region& clip) {
    pixel::DrawContext canvas(plat::Current().display().canvas());
    canvas.setClip(clip);
    canvas.fillRect(kWholeDisplay, pixel::kBlackIndex);
    plat::Current().display().present();
}

void RunClickToContinuePause() {
    CBlankScreenDialog dialog;
    dialog.DoModal();
    if (gNorlaApp) gNorlaApp->RestoreWaitCursorInPhase();
    plat::Hosts().releaseCapture();
}
