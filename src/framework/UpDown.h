#pragma once
// TUpDown: the up and down arrows beside a number field. A press on the upper half adds
// one to the field's number, on the lower half takes one away, within the range; a field
// that holds no whole integer counts as the minimum. The release announces the arrows'
// event number.

#include <cstdint>

#include "framework/Control.h"

class TNumberText;

class TUpDown : public TControl {
public:
    explicit TUpDown(TNumberText* buddy) : fBuddy(buddy) {}
    // The range (the maximum raised to the minimum when below it); 0..100 at first.
    void SetRange(std::int32_t minimum, std::int32_t maximum);
    std::int32_t GetMinimum() const { return fMinimum; }
    std::int32_t GetMaximum() const { return fMaximum; }

    void Draw(const Rect& area) override;
    void DoMouseCommand(Point point, InputEventRecord* event, std::int32_t a, std::int32_t b) override;
    void TrackMouse(std::int32_t phase, TMouseTracker* tracker, Point previous, Point current, bool down) override;
    // One step up (+1) or down (-1).
    void Step(std::int32_t delta);

private:
    TNumberText* fBuddy;
    std::int32_t fMinimum = 0;
    std::int32_t fMaximum = 100;
    std::int32_t fPressed = 0; // +1 upper arrow, -1 lower, 0 none
};
