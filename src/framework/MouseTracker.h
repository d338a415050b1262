#pragma once
// The mouse tracker: follows a press on a control until the button is released.
//
// BeginTracking (a control's DoMouseCommand) remembers the control, captures the mouse
// for the control's host, calls TrackMouse(0) and starts a 17 ms timer on the loop
// (timer 239) when none runs. Every tick calls TrackMouse(1) with the current point
// unchanged, so a control can repeat or scroll while the mouse stands still; every mouse
// move over a host calls ContinueTracking, which moves the current point and calls
// TrackMouse(1); the left button's release over a host calls EndTracking, which stops
// the timer, releases the capture, forgets the control and calls TrackMouse(2). The
// points the control gets are in its local space; the hosts pass them in their client
// coordinates (the global space of their trees).

#include <cstdint>

#include "gfx/QDTypes.h"
#include "port/plat/EventLoop.h"

class TView;

inline constexpr std::uint32_t kTrackingTimerId = 239;
inline constexpr std::uint32_t kTrackingTimerMs = 17;
// Key-flag bit that keeps ContinueTracking from moving the current point.
inline constexpr std::int32_t kTrackingKeepPointFlag = 0x20;

class TMouseTracker : public plat::TimerTarget {
public:
    TMouseTracker() = default;
    TMouseTracker(const TMouseTracker&) = delete;
    TMouseTracker& operator=(const TMouseTracker&) = delete;

    // Starts following a press at `point` (the control's local coordinates).
    void BeginTracking(Point point, TView* control);
    // A mouse move at (h, v) in host coordinates; nothing when no control is tracked.
    void ContinueTracking(std::int32_t keyFlags, std::int32_t h, std::int32_t v);
    // The release at (h, v) in host coordinates; nothing when no control is tracked. The
    // control is forgotten before it hears of the release, so what it does then (a modal
    // pose, freeing itself) cannot reach the tracker.
    void EndTracking(std::int32_t keyFlags, std::int32_t h, std::int32_t v);
    // Stops tracking the view when it is the tracked one (a view going away, the end of
    // the program), without calling it.
    void Forget(const TView* view);

    void onTimer(std::uint32_t id) override;

    TView* GetTrackedControl() const { return fControl; }

    Point fStart;
    Point fPrevious;
    Point fCurrent;

private:
    void Stop();

    TView* fControl = nullptr;
    bool fTimerRunning = false;
};

extern TMouseTracker gMouseTracker;

// gMouseTracker.BeginTracking.
void BeginTracking(Point point, TView* control);
// The current point of the tracker.
void GetTrackedMousePoint(Point& out);
