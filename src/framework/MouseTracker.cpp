/*
 * Drives one pressed control through TrackMouse, passing 0 at the press, 1 for each timer tick or
 * mouse move, and 2 at the release. The tracked control marks the tracker as busy: while it is
 * null, moves and releases return at once. Before each later call the current point moves into the
 * previous one, so the control sees the step since its last call.
 */
#include "framework/MouseTracker.h"

#include "framework/HostWindow.h"
#include "framework/View.h"
#include "port/plat/Platform.h"

TMouseTracker gMouseTracker;

void TMouseTracker::BeginTracking(Point point, TView* control) {
    if (!control) return;
    fControl = control;
    if (CHostWindow* host = control->GetHostWindow()) host->SetCapture();
    fStart = fPrevious = fCurrent = point;
    control->TrackMouse(0, this, fPrevious, fCurrent, true);
    // The press may have ended the tracking already (a control that freed itself).
    if (fControl && !fTimerRunning) {
        plat::Loop().setTimer(this, kTrackingTimerId, kTrackingTimerMs);
        fTimerRunning = true;
    }
}

void TMouseTracker::onTimer(std::uint32_t id) {
    if (id != kTrackingTimerId) return;
    if (!fControl) {
        Stop();
        return;
    }
    // After a move from (10,10) to (14,10), the next tick passes (14,10) as both points, so the
    // control sees no movement.
    fPrevious = fCurrent;
    fControl->TrackMouse(1, this, fPrevious, fCurrent, true);
}

void TMouseTracker::ContinueTracking(std::int32_t keyFlags, std::int32_t h, std::int32_t v) {
    if (!fControl) return;
    Point point{h, v};
    fControl->GlobalToLocal(point);
    fPrevious = fCurrent;
    if ((keyFlags & kTrackingKeepPointFlag) == 0) fCurrent = point;
    fControl->TrackMouse(1, this, fPrevious, fCurrent, true);
}

void TMouseTracker::EndTracking(std::int32_t, std::int32_t h, std::int32_t v) {
    TView* control = fControl;
    if (!control) return;
    Stop();
    Point point{h, v};
    control->GlobalToLocal(point);
    fPrevious = fCurrent;
    fCurrent = point;
    control->TrackMouse(2, this, fPrevious, fCurrent, false);
}

void TMouseTracker::Forget(const TView* view) {
    if (view && view == fControl) Stop();
}

void TMouseTracker::Stop() {
    if (fTimerRunning) {
        plat::Loop().killTimer(this, kTrackingTimerId);
        fTimerRunning = false;
    }
    // The host is reached through the control, so the capture must be released before the control
    // is cleared.
    if (fControl) {
        if (CHostWindow* host = fControl->GetHostWindow()) host->ReleaseCapture();
    }
    fControl = nullptr;
}

void BeginTracking(Point point, TView* control) { gMouseTracker.BeginTracking(point, control); }

void GetTrackedMousePoint(Point& out) { out = gMouseTracker.fCurrent; }
