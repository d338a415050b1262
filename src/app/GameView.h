#pragma once
// CIncludeView: the game view. It is the canvas itself (the platform's main host, behind
// every window) and shows the framework's root view: the display manager's main window.
//
// - Painting: the root view draws what the paint asks for, then the canvas is presented.
//   Nothing is drawn while the main frame is not yet on screen.
// - Mouse: moves go to the mouse tracker, the edge scrolling and the root view's cursor
//   handling; left and right presses to the root view (with an event record naming the
//   button), releases to the root view and then the mouse tracker. While the game's input
//   is off (EnableGameInput, framework/Application.h: a modal framework window is posed,
//   or a split-modal dialog is begun) the mouse is ignored.
//   Keys reach the game only through the accelerators and the framework's windows.
// - Heartbeat: every 17 ms the pointer's position goes to the game application's edge
//   scrolling, while the pointer rests inside the program's window near an edge of the
//   root view (TNorlaApplication::EdgeDirections). A pointer move there starts it; the
//   first beat that finds the pointer elsewhere stops it, so a still screen with the
//   pointer away from the edges is not woken.
// - The window's close box asks the main frame to close.

#include <cstdint>

#include "engine/NorlaApplication.h"
#include "framework/HostWindow.h"
#include "port/plat/EventLoop.h"

class CMainFrame;
class TView;

inline constexpr std::uint32_t kHeartbeatTimerId = 0xD00D;
inline constexpr std::uint32_t kHeartbeatMs = 17;

class CIncludeView : public CHostWindow, public plat::TimerTarget, public IRootViewGeometry {
public:
    // Takes the canvas (the main host) for the view.
    explicit CIncludeView(CMainFrame* frame);
    // Stops the heartbeat and frees the root view (with drawing off).
    ~CIncludeView() override;

    // From now on the heartbeat follows the pointer's moves.
    void OnInitialUpdate();
    // Whether the heartbeat is running.
    bool IsBeating() const { return fBeating; }
    // Makes the view the root (not owned until the game view goes) and the host window of
    // its whole tree, and asks for a paint of all of it.
    void AttachRootView(TView* root);
    TView* GetRootView() const { return fRootView; }

    // The view's own commands (32785 wait-cursor flash, 32786 paint now); false for others.
    bool OnCommand(std::uintptr_t command);

    // kIncludeViewMessage: low byte 1, a template was built into the tree (the new views
    // get the host); 0, the root view is going away (it is forgotten). Other values are
    // reported to the assertion routine. Other messages are ignored.
    void SendMessage(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) override;

    void onHostInput(const plat::InputEvent& event) override;
    void onTimer(std::uint32_t id) override;
    bool ToRootView(std::int32_t& x, std::int32_t& y, std::int32_t& width, std::int32_t& height) const override;

protected:
    void OnPaint(CDC& dc, const Rect& clipBox) override;

private:
    void OnMouse(const plat::InputEvent& event);
    std::int32_t KeyFlags(const plat::InputEvent& event) const;
    // Starts or stops the heartbeat for the pointer at that canvas point.
    void FollowPointer(pixel::Point canvasPoint);

    CMainFrame* fFrame;
    TView* fRootView = nullptr;
    bool fHeartbeat = false; // the heartbeat follows the pointer (after OnInitialUpdate)
    bool fBeating = false;   // its timer is running
    bool fLeftDown = false;
    bool fRightDown = false;
};

// The main frame's game view; null while there is none.
CIncludeView* GetGameView();

// Whether a canvas point (as the pointer's position is given) lies in the program's
// window: the window may be larger than the scaled canvas, and the pointer may have left it.
bool PointerInsideWindow(pixel::Point canvasPoint);
