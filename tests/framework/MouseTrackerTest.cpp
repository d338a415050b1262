/*
 * Drives the global mouse tracker through queued input events and through direct calls, then reads
 * the outcome from the calls a probe control recorded. The window sits at (100, 50) with the
 * control at (10, 10) in it, so an event point less (110, 60) is the control's own point. Pushed
 * events are handled when the headless loop runs, and the tests move its virtual clock themselves,
 * which makes tick times exact.
 */
#include "framework/MouseTracker.h"

#include <gtest/gtest.h>

#include <vector>

#include "ViewTestSupport.h"

namespace mouse_tracker_test {

namespace {

class MouseTrackerTest : public ViewFixture {
protected:
    MouseTrackerTest() {
        fWindow = MakeWindow({100, 50}, {300, 200});
        fWindow->Open();
        fControl = Probe(fWindow, nullptr, "ctrl", {10, 10}, {40, 40});
        fControl->fTrack = true;
        // Anything that opening the window queued is handled here, so it cannot mix with the
        // events a test pushes.
        fHeadless.drain();
    }
    std::vector<std::int32_t> Phases() const {
        std::vector<std::int32_t> phases;
        for (const TrackCall& c : fControl->fTracks) phases.push_back(c.phase);
        return phases;
    }

    TWindow* fWindow;
    TProbeView* fControl;
};

TEST_F(MouseTrackerTest, PressTicksMovesAndReleaseReachTheControlOnTheVirtualClock) {
    const std::uint64_t start = fHeadless.clock().nowMs();
    Push(plat::InputEvent::Mouse(plat::InputKind::MouseDown, 120, 70));
    fHeadless.drain();
    ASSERT_EQ(Phases(), (std::vector<std::int32_t>{0}));
    EXPECT_EQ(fControl->fTracks[0].current, (Point{10, 10}));
    EXPECT_EQ(fHosts.manager().capture(), fWindow->GetHost()->GetHostId());

    // Held still: a phase-1 call every 17 ms with the point unchanged.
    fHeadless.advance(51);
    // 51 ms is exactly three periods of 17, so ticks fall at start + 17, + 34 and + 51.
    ASSERT_EQ(Phases(), (std::vector<std::int32_t>{0, 1, 1, 1}));
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(fControl->fTracks[i].ms, start + 17 * i);
        EXPECT_EQ(fControl->fTracks[i].current, (Point{10, 10}));
    }

    // A move far outside the window still reaches it (the capture), in the control's space.
    Push(plat::InputEvent::Mouse(plat::InputKind::MouseMove, 300, 300));
    Push(plat::InputEvent::Mouse(plat::InputKind::MouseUp, 310, 305));
    fHeadless.drain();
    ASSERT_EQ(Phases(), (std::vector<std::int32_t>{0, 1, 1, 1, 1, 2}));
    // Each call's previous point is the current point of the call before it. The move to (300,
    // 300) becomes (190, 240) after taking off (110, 60).
    EXPECT_EQ(fControl->fTracks[4].previous, (Point{10, 10}));
    EXPECT_EQ(fControl->fTracks[4].current, (Point{190, 240}));
    EXPECT_EQ(fControl->fTracks[5].previous, (Point{190, 240}));
    EXPECT_EQ(fControl->fTracks[5].current, (Point{200, 245}));

    // Released: no capture, no timer, nothing more.
    EXPECT_EQ(fHosts.manager().capture(), plat::kNoHost);
    EXPECT_EQ(gMouseTracker.GetTrackedControl(), nullptr);
    fHeadless.advance(100);
    EXPECT_EQ(fControl->fTracks.size(), 6u);
}

TEST_F(MouseTrackerTest, KeepPointFlagLeavesTheCurrentPointWhereItWas) {
    BeginTracking({5, 5}, fControl);
    // With the flag set, (100, 100) is ignored and (5, 5) stays. The next call passes window
    // coordinates, so (30, 40) less the control's origin (10, 10) gives (20, 30).
    gMouseTracker.ContinueTracking(kTrackingKeepPointFlag, 100, 100);
    gMouseTracker.ContinueTracking(0, 30, 40);
    ASSERT_EQ(fControl->fTracks.size(), 3u);
    EXPECT_EQ(fControl->fTracks[1].current, (Point{5, 5}));
    EXPECT_EQ(fControl->fTracks[2].current, (Point{20, 30}));
    Point tracked;
    GetTrackedMousePoint(tracked);
    EXPECT_EQ(tracked, (Point{20, 30}));
    // The tracker is global, so a tracking left running here would carry over into later tests.
    gMouseTracker.EndTracking(0, 30, 40);
}

TEST_F(MouseTrackerTest, AControlFreedWhileTrackedStopsTheTracking) {
    Push(plat::InputEvent::Mouse(plat::InputKind::MouseDown, 120, 70));
    fHeadless.drain();
    ASSERT_EQ(gMouseTracker.GetTrackedControl(), fControl);
    fControl->Free();
    EXPECT_EQ(gMouseTracker.GetTrackedControl(), nullptr);
    EXPECT_EQ(fHosts.manager().capture(), plat::kNoHost);
    // The periodic tick has to go along with the capture, or it would later call into the freed
    // control.
    EXPECT_FALSE(fHeadless.loop().nextTimerDue().has_value());
    Push(plat::InputEvent::Mouse(plat::InputKind::MouseUp, 120, 70));
    // 50 ms spans more than two tick periods. The late release and any tick must pass without
    // touching the control, which no longer exists.
    fHeadless.advance(50);
}

} // namespace

} // namespace mouse_tracker_test
