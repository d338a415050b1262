#pragma once
// The game's own window classes.
//
// TGameWindow holds every screen of the game: the display manager builds it from template
// 2001 (2002 on a display larger than 640 x 480) and keeps it as its main window, and the
// game view shows it as its root view. So its host window is the game view: opening it
// makes no host of its own. The first opening of a 2001 window fits it to the whole
// screen (0, 0, 640, 480); a 2002 window keeps the frame its template gives.
//
// TDlgWindow is the window of the dialog-style templates: a plain window.

#include <cstdint>

#include "framework/Window.h"

class TGameWindow : public TWindow {
    KV_DECLARE_CLASS(TGameWindow)

public:
    TGameWindow() = default;

    // When the window is not yet visible: FitToScreen. Then it opens: in place when the
    // game view is its host (it is marked open and shown, and its subviews open), else as
    // any window.
    void Open() override;
    // WillFree; then, when the game view holds the window, the view lets it go; the
    // window's freeing; then the display manager forgets it when it was its main window.
    void Free() override;

    // When the display manager's main template is 2001: the frame becomes the main
    // device's rectangle, redrawn. Then DidFitToScreen.
    virtual void FitToScreen();
    // Hooks: after fitting, and first thing when the window is freed. Nothing here.
    virtual void DidFitToScreen() {}
    virtual void WillFree() {}
};

class TDlgWindow : public TWindow {
    KV_DECLARE_CLASS(TDlgWindow)

public:
    TDlgWindow() = default;

    // Reported as a window reports it, and reported once more.
    void UnsupportedWindowOp() override;
};
