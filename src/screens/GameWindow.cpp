/*
 * Opens, fits and frees the game's windows, taking a separate path when another host shows the
 * window. Open fits a window that is not yet visible before showing it, and Free detaches it from
 * its host before the base class frees it.
 */
#include "screens/GameWindow.h"

#include "framework/Failure.h"
#include "framework/HostWindow.h"
#include "gfx/QuickDraw.h"
#include "host/DisplayMgr.h"

KV_IMPLEMENT_CLASS(TGameWindow, TWindow)
KV_IMPLEMENT_CLASS(TDlgWindow, TWindow)

namespace {

// True when the window is shown by a host window that is not one of its own (the game
// view).
bool HeldByGameView(const TWindow& window) { return !window.GetHost() && window.GetHostWindow(); }

} // namespace

void TGameWindow::Open() {
    if (!IsVisible()) FitToScreen();
    if (!HeldByGameView(*this)) {
        TWindow::Open();
        return;
    }
    if (!IsVisible()) {
        // TWindow::Open is bypassed on this path, so the opened mark and the showing are done by
        // hand here.
        fOpened = 1;
        SetShown(true, true);
    }
    TView::Open();
}

void TGameWindow::Free() {
    WillFree();
    if (HeldByGameView(*this)) GetHostWindow()->SendMessage(kIncludeViewMessage, 0, fId);
    TDisplayMgr* displays = gDisplayMgr;
    // Settled before TWindow::Free, so that afterwards only local values are used.
    const bool wasMain = displays && displays->GetMainWindow() == this;
    TWindow::Free();
    if (wasMain) displays->ForgetMainWindow();
}

void TGameWindow::FitToScreen() {
    if (gDisplayMgr && gDisplayMgr->GetMainTemplate() == TDisplayMgr::kMainTemplate)
        SetFrame(GetMainDevice()->gdRect, true);
    DidFitToScreen();
}

void TDlgWindow::UnsupportedWindowOp() {
    TWindow::UnsupportedWindowOp();
    KV_FAIL_ASSERTION();
}
