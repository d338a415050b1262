#pragma once
// TSlider: a horizontal slider of whole positions from the minimum to the maximum, with a
// tick at each when they fit. A press or drag puts the thumb at the nearest position and
// makes the slider its window's key control; Left / Up, Right / Down, Home and End move it
// while it is. A change by the user announces the slider's event number (after a drag, at
// the release).

#include <cstdint>

#include "framework/Control.h"
#include "framework/KeyControl.h"

class TSlider : public TControl, public TKeyTaker {
public:
    TSlider();
    // The range (the maximum raised to the minimum when below it); the position is kept
    // in it.
    void SetRange(std::int32_t minimum, std::int32_t maximum, bool redraw);
    // The position, kept in the range.
    void SetPosition(std::int32_t position, bool redraw);
    std::int32_t GetPosition() const { return fValue; }
    std::int32_t GetMinimum() const { return fMinimum; }
    std::int32_t GetMaximum() const { return fMaximum; }
    // The position nearest to a point (local coordinates).
    std::int32_t PositionAt(std::int32_t h) const;
    // The centre of the thumb at a position (local coordinates).
    std::int32_t ThumbCentre(std::int32_t position) const;

    void Draw(const Rect& area) override;
    void DoMouseCommand(Point point, InputEventRecord* event, std::int32_t a, std::int32_t b) override;
    void TrackMouse(std::int32_t phase, TMouseTracker* tracker, Point previous, Point current, bool down) override;
    bool TakeKey(plat::VirtualKey key) override;

private:
    std::int32_t fMinimum = 0;
    std::int32_t fMaximum = 0;
};
