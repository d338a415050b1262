/*
 * Joins the platform's canvas to the framework's root view: input and timer beats come in from the
 * event loop, and paints go out through the root view to the display. The root view pointer is
 * shared by all these paths and may be null at any time, so each path tests it before use. Mouse
 * input also drives a timer that keeps edge scrolling going while the pointer rests, and that
 * timer runs only after OnInitialUpdate has allowed it.
 */
#include "app/GameView.h"

#include "app/MainFrame.h"
#include "app/WaitCursor.h"
#include "framework/Application.h"
#include "framework/Command.h"
#include "framework/EditWidget.h"
#include "framework/Failure.h"
#include "framework/MouseTracker.h"
#include "framework/View.h"
#include "framework/Window.h"
#include "gfx/PortDC.h"
#include "port/plat/Platform.h"

bool PointerInsideWindow(pixel::Point canvasPoint) {
    const plat::Display& display = plat::Current().display();
    const plat::DisplayLayout layout = display.layout();
    const pixel::Point window = display.windowSize();
    // The window pixels that show this canvas point begin here and span `scale` pixels.
    const std::int64_t x = layout.canvas.left + std::int64_t{canvasPoint.x} * layout.scale;
    // Widened to 64 bits before the multiplication, so a far-off point cannot overflow.
    const std::int64_t y = layout.canvas.top + std::int64_t{canvasPoint.y} * layout.scale;
    // A point counts when at least one of its pixels is in the window. With scale 2, one that
    // begins at -1 still covers pixel 0 and is inside, while one that begins at -2 ends at -1 and
    // is outside.
    return x + layout.scale > 0 && x < window.x && y + layout.scale > 0 && y < window.y;
}

CIncludeView::CIncludeView(CMainFrame* frame) : fFrame(frame) { AttachMainHost(); }

// The timers go first, so that no beat reaches a dying object, and the application loses its
// pointer to this view before the tree is freed.
CIncludeView::~CIncludeView() {
    plat::Loop().killTimersOf(this);
    if (gNorlaApplication) gNorlaApplication->SetRootView(nullptr);
    if (TView* root = fRootView) {
        // Cleared before Free, so that a call arriving while the tree comes down finds no root
        // instead of a half-destroyed one. The earlier drawing state is put back afterwards.
        fRootView = nullptr;
        const int drawing = DisableDrawing();
        root->SetHostWindow(nullptr);
        root->Free();
        SetDrawingEnabled(drawing);
    }
}

void CIncludeView::OnInitialUpdate() {
    // The pointer is followed from its first move: where it is before one (a display
    // without a pointer answers the corner) says nothing.
    fHeartbeat = true;
}

void CIncludeView::FollowPointer(pixel::Point canvasPoint) {
    if (!fHeartbeat) return;
    const bool atEdge = gNorlaApplication && PointerInsideWindow(canvasPoint) &&
                        gNorlaApplication->EdgeDirections(canvasPoint.x, canvasPoint.y) != 0;
    // Only a change touches the timer, so moving along an edge does not restart a beat that is
    // already running.
    if (atEdge == fBeating) return;
    fBeating = atEdge;
    if (atEdge) {
        plat::Loop().setTimer(this, kHeartbeatTimerId, kHeartbeatMs);
    } else {
        plat::Loop().killTimer(this, kHeartbeatTimerId);
    }
}

// A null root detaches the application from this view. The previous root is not freed here; a
// caller that replaces one must see to it.
void CIncludeView::AttachRootView(TView* root) {
    fRootView = root;
    if (root) root->SetHostWindow(this);
    if (gNorlaApplication) gNorlaApplication->SetRootView(root ? this : nullptr);
    InvalidateRect(Rect{0, 0, plat::kCanvasWidth, plat::kCanvasHeight});
}

bool CIncludeView::OnCommand(std::uintptr_t command) {
    switch (command) {
    case 32785: // take some sort of action: the wait cursor, shown and taken away
        BeginWaitCursor();
        EndWaitCursor();
        return true;
    case 32786: // refresh the window now
        UpdateWindow();
        return true;
    default: return false;
    }
}

void CIncludeView::SendMessage(std::uint32_t message, std::uintptr_t wParam, std::intptr_t) {
    if (message != kIncludeViewMessage) return;
    // Only the low byte selects the action, so higher bits of wParam have no effect.
    switch (wParam & 0xFF) {
    case 1:
        if (fRootView) fRootView->SetHostWindow(this);
        break;
    case 0:
        // Forgotten without Free, so the destructor will not free a root that has announced its
        // own end.
        fRootView = nullptr;
        if (gNorlaApplication) gNorlaApplication->SetRootView(nullptr);
        break;
    default: KV_FAIL_ASSERTION(); break;
    }
}

void CIncludeView::onHostInput(const plat::InputEvent& event) {
    switch (event.kind) {
    case plat::InputKind::MouseDown:
    case plat::InputKind::MouseUp:
    case plat::InputKind::MouseMove:
        OnMouse(event);
        // Runs even when OnMouse has ignored the event, so the timer state keeps up with the
        // pointer while game input is off.
        FollowPointer(pixel::Point{event.x, event.y});
        break;
    case plat::InputKind::CloseRequest:
        // Posted, not called, so the close is handled from the loop after this input handler has
        // returned.
        if (plat::MessageTarget* frame = GetMainWindowTarget()) plat::Loop().post(frame, kWmClose);
        break;
    case plat::InputKind::KeyDown:
    case plat::InputKind::Text:
        // Typing goes to the screen's edit field that has the focus, when one has.
        RouteInputToEditWidget(this, event);
        break;
    case plat::InputKind::KeyUp: break;
    }
}

std::int32_t CIncludeView::KeyFlags(const plat::InputEvent& event) const {
    std::int32_t flags = 0;
    if (fLeftDown) flags |= kMkLButton;
    if (fRightDown) flags |= 0x0002; // the right button
    if (event.mods & plat::kModShift) flags |= kMkShift;
    if (event.mods & plat::kModControl) flags |= kMkControl;
    return flags;
}

void CIncludeView::OnMouse(const plat::InputEvent& event) {
    const bool down = event.kind == plat::InputKind::MouseDown;
    // Button states are recorded before the test for game input. A button released while input is
    // off would otherwise still be reported as held by KeyFlags afterwards.
    if (event.kind != plat::InputKind::MouseMove) {
        if (event.button == plat::MouseButton::Left) fLeftDown = down;
        if (event.button == plat::MouseButton::Right) fRightDown = down;
    }
    if (!IsGameInputEnabled()) return;
    const Point point{event.x, event.y};
    // Taken after the update above, so a press includes its own button and a release no longer
    // does.
    const std::int32_t flags = KeyFlags(event);
    switch (event.kind) {
    case plat::InputKind::MouseMove:
        gMouseTracker.ContinueTracking(flags, event.x, event.y);
        if (gNorlaApplication) gNorlaApplication->EdgeScrollFlags(event.x, event.y, 0);
        if (fRootView && IsDrawingEnabled()) fRootView->HandleCursor(point, nullptr);
        // The pointer keeps showing the wait while one runs.
        RestoreWaitCursor();
        break;
    case plat::InputKind::MouseDown: {
        if (!fRootView || event.button == plat::MouseButton::Middle) break;
        InputEventRecord record;
        record.fH = event.x;
        record.fV = event.y;
        record.fMouseButton = event.button == plat::MouseButton::Left ? 0 : 1;
        fRootView->HandleMouseDown(point, &record, 0, 0);
        break;
    }
    case plat::InputKind::MouseUp:
        if (event.button == plat::MouseButton::Middle) break;
        if (fRootView) fRootView->HandleMouseUp(point, nullptr, 0, 0);
        gMouseTracker.EndTracking(flags, event.x, event.y);
        break;
    default: break;
    }
}

void CIncludeView::onTimer(std::uint32_t id) {
    if (id != kHeartbeatTimerId || !gNorlaApplication) return;
    const pixel::Point p = plat::Current().cursors().position();
    // No event arrives while the pointer rests, so each beat asks for the position itself.
    // FollowPointer may stop the timer here, and then this beat scrolls nothing.
    FollowPointer(p);
    if (!fBeating) return;
    gNorlaApplication->EdgeScrollFlags(p.x, p.y, 0);
}

// The arguments go in as a global point and come back in the root view's own coordinates, with its
// size. On false they are left untouched.
bool CIncludeView::ToRootView(std::int32_t& x, std::int32_t& y, std::int32_t& width, std::int32_t& height) const {
    if (!fRootView) return false;
    Point p{x, y};
    fRootView->GlobalToLocal(p);
    x = p.h;
    y = p.v;
    width = fRootView->GetSize().h;
    height = fRootView->GetSize().v;
    return true;
}

void CIncludeView::OnPaint(CDC& dc, const Rect& clipBox) {
    // Returns before present, so the display keeps what it shows until the frame is on screen.
    // Without a root, or with drawing off, the canvas is still presented as it stands.
    if (fFrame && !fFrame->IsOnScreen()) return;
    if (fRootView && IsDrawingEnabled()) fRootView->DrawContents(clipBox, &dc);
    plat::Current().display().present();
}
