/*
 * Turns a held mouse button into timed step events. Each TrackMouse asks its own TArrowRepeat
 * whether a step is due, picks the direction from the tag or the half pressed, and sends the event
 * to the arrow itself if the point is inside. The stamp moves before that test, so a step due off
 * the arrow is lost, not postponed.
 */
#include "screens/city/Arrows.h"

#include "framework/Ids.h"
#include "framework/Timing.h"

KV_IMPLEMENT_CLASS(TSidewaysArrow, TUpDownPictureButton)
KV_IMPLEMENT_CLASS(TRightLeftView, TControl)
KV_IMPLEMENT_CLASS(TArrowsControl, TPicture)
KV_IMPLEMENT_CLASS(TUpDownView, TControl)

namespace {

constexpr std::uint32_t kRepeatTicks = 5;
constexpr std::uint32_t kFirstRepeatDelay = 10; // added to the press: the second step 15 ticks on

// Sends the step to the view itself when the point is on it (shown, inside its extent).
void StepIfInside(TView& view, Point current, std::int32_t step) {
    if (view.TView::ContainsPoint(current)) view.HandleEvent(step, &view, nullptr);
}

} // namespace

// A step at a press on tick 1000 sets the stamp to 1010, so the next falls due at 1015, then 1020.
bool TArrowRepeat::StepDue(std::int32_t phase) {
    if (phase == 2) return false;
    const std::uint32_t now = TickCount();
    if (now < fStamp + kRepeatTicks) return false;
    fStamp = phase == 0 ? now + kFirstRepeatDelay : now;
    return true;
}

std::int32_t StepForTag(std::int32_t tag) { return tag == MakeId("rght") ? kStepUpEvent : kStepDownEvent; }

std::int32_t StepForHalf(std::int16_t y, std::int16_t height) {
    // Integer division: at height 21, y 10 steps up and y 11 down.
    return y <= height / 2 ? kStepUpEvent : kStepDownEvent;
}

void TSidewaysArrow::TrackMouse(std::int32_t phase, TMouseTracker* tracker, Point previous, Point current, bool down) {
    TUpDownPictureButton::TrackMouse(phase, tracker, previous, current, down);
    if (fRepeat.StepDue(phase)) StepIfInside(*this, current, StepForTag(GetId()));
}

void TRightLeftView::TrackMouse(std::int32_t phase, TMouseTracker*, Point, Point current, bool) {
    if (fRepeat.StepDue(phase)) StepIfInside(*this, current, StepForTag(GetId()));
}

void TArrowsControl::TrackMouse(std::int32_t phase, TMouseTracker*, Point, Point current, bool) {
    if (fRepeat.StepDue(phase)) StepIfInside(*this, current, StepForHalf(current.v, fSize.v));
}

void TUpDownView::TrackMouse(std::int32_t phase, TMouseTracker*, Point, Point current, bool) {
    if (fRepeat.StepDue(phase)) StepIfInside(*this, current, StepForHalf(current.v, fSize.v));
}
