#pragma once
// The arrows beside an amount: a press steps the amount once, and holding the button on the
// arrow steps it again 15 ticks after the press and then every 5 ticks. The arrows do not
// know the amount: each step is event 100 (one up) or 101 (one down) sent to the arrow
// itself, which passes it on to the row that holds it.
//
// TSidewaysArrow and TRightLeftView step up when tagged "rght" and down otherwise;
// TArrowsControl and TUpDownView step up in their upper half (y at most half the height)
// and down below it. TSidewaysArrow is a picture button that also runs the button's own
// press and release (its pressed picture, and event 10 on a release inside it).

#include <cstdint>

#include "framework/Control.h"
#include "framework/Picture.h"
#include "framework/UpDownPictureButton.h"

inline constexpr std::int32_t kStepUpEvent = 100;
inline constexpr std::int32_t kStepDownEvent = 101;

// The repeat rule of every arrow: the tick of the last step (after a press, the press plus
// 10), so that the next step is due 5 ticks after it.
class TArrowRepeat {
public:
    // True when a step is due in this phase of the tracking (never on the release); the
    // stamp moves only then.
    bool StepDue(std::int32_t phase);
    std::uint32_t Stamp() const { return fStamp; }

private:
    std::uint32_t fStamp = 0;
};

// The step a tagged arrow sends: up for "rght", down for any other tag.
std::int32_t StepForTag(std::int32_t tag);
// The step of an arrow split across its height: up for y at most height / 2.
std::int32_t StepForHalf(std::int16_t y, std::int16_t height);

class TSidewaysArrow : public TUpDownPictureButton {
    KV_DECLARE_CLASS(TSidewaysArrow)

public:
    TSidewaysArrow() = default;
    TSidewaysArrow(const TSidewaysArrow& other) = default;
    void TrackMouse(std::int32_t phase, TMouseTracker* tracker, Point previous, Point current, bool down) override;

private:
    TArrowRepeat fRepeat;
};

class TRightLeftView : public TControl {
    KV_DECLARE_CLASS(TRightLeftView)

public:
    TRightLeftView() = default;
    TRightLeftView(const TRightLeftView& other) = default;
    void TrackMouse(std::int32_t phase, TMouseTracker* tracker, Point previous, Point current, bool down) override;

private:
    TArrowRepeat fRepeat;
};

class TArrowsControl : public TPicture {
    KV_DECLARE_CLASS(TArrowsControl)

public:
    TArrowsControl() = default;
    TArrowsControl(const TArrowsControl& other) = default;
    void TrackMouse(std::int32_t phase, TMouseTracker* tracker, Point previous, Point current, bool down) override;

private:
    TArrowRepeat fRepeat;
};

class TUpDownView : public TControl {
    KV_DECLARE_CLASS(TUpDownView)

public:
    TUpDownView() = default;
    TUpDownView(const TUpDownView& other) = default;
    void TrackMouse(std::int32_t phase, TMouseTracker* tracker, Point previous, Point current, bool down) override;

private:
    TArrowRepeat fRepeat;
};
