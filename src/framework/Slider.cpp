/*
 * Maps whole positions onto a pixel track and back. ThumbCentre turns a position into a pixel for
 * drawing, PositionAt turns a pointer's pixel into a position, and both use the same margins so
 * that they agree. Mouse and keys alike change the value through SetPosition, which clamps it to
 * the range, and the event number is announced only after the new value is stored.
 */
#include "framework/Slider.h"

#include <algorithm>

#include "framework/MouseTracker.h"
#include "framework/WidgetPainter.h"

namespace {
constexpr std::int32_t kThumbWidth = 11;
// Comes to 11 / 2 + 4 = 9 pixels, so the thumb, 5 pixels either side of its centre, stays inside
// the view at both ends.
constexpr std::int32_t kSliderMargin = kThumbWidth / 2 + 4;
} // namespace

TSlider::TSlider() { fTextStyle = WidgetTextStyle(); }

void TSlider::SetRange(std::int32_t minimum, std::int32_t maximum, bool redraw) {
    fMinimum = minimum;
    fMaximum = std::max(minimum, maximum);
    // Brings the old value into the new limits. The maximum is raised first because std::clamp
    // needs a low bound no higher than the high one.
    SetPosition(fValue, false);
    if (redraw) ForceRedraw();
}

void TSlider::SetPosition(std::int32_t position, bool redraw) {
    SetValue(std::clamp(position, fMinimum, fMaximum), redraw);
}

std::int32_t TSlider::ThumbCentre(std::int32_t position) const {
    const std::int32_t left = kSliderMargin;
    const std::int32_t right = fSize.h - kSliderMargin;
    if (fMaximum <= fMinimum || right <= left) return left;
    const std::int64_t span = static_cast<std::int64_t>(fMaximum) - fMinimum;
    // Truncates: in a slider 118 wide with range 0 to 4, position 1 lies at 9 + 1 * 100 / 4 = 34.
    return left + static_cast<std::int32_t>((static_cast<std::int64_t>(position) - fMinimum) * (right - left) / span);
}

std::int32_t TSlider::PositionAt(std::int32_t h) const {
    const std::int32_t left = kSliderMargin;
    const std::int32_t right = fSize.h - kSliderMargin;
    if (fMaximum <= fMinimum || right <= left) return fMinimum;
    const std::int64_t span = static_cast<std::int64_t>(fMaximum) - fMinimum;
    const std::int64_t width = right - left;
    const std::int64_t offset = std::clamp<std::int64_t>(h - left, 0, width);
    // Half the width is added to round to the nearest position: in a 118-wide slider with range 0
    // to 4, h = 46 gives (37 * 4 + 50) / 100 = 1 and h = 47 gives 2.
    return fMinimum + static_cast<std::int32_t>((offset * span + width / 2) / width);
}

void TSlider::Draw(const Rect&) {
    TWidgetPainter p(this);
    if (!p.Ready()) return;
    const WidgetColours& c = p.Colours();
    const std::int32_t thumbHeight = std::max(8, fSize.v - 8);
    const std::int32_t centreV = 2 + thumbHeight / 2;
    p.Sunken(Rect{kSliderMargin - 2, centreV - 2, fSize.h - kSliderMargin + 2, centreV + 2});
    const std::int64_t span = static_cast<std::int64_t>(fMaximum) - fMinimum;
    // Ticks are drawn only when they have at least two pixels each; a width of 118 allows up to 50
    // steps.
    if (span > 0 && span <= (fSize.h - 2 * kSliderMargin) / 2) {
        for (std::int64_t i = 0; i <= span; ++i) {
            const std::int32_t x = ThumbCentre(fMinimum + static_cast<std::int32_t>(i));
            p.Fill(Rect{x, 3 + thumbHeight, x + 1, 6 + thumbHeight}, c.dark);
        }
    }
    const std::int32_t x = ThumbCentre(fValue);
    const Rect thumb{x - kThumbWidth / 2, 2, x + kThumbWidth / 2 + 1, 2 + thumbHeight};
    p.Fill(thumb, c.face);
    p.Raised(thumb);
}

void TSlider::DoMouseCommand(Point point, InputEventRecord*, std::int32_t, std::int32_t) {
    ClaimKeyControl(this);
    BeginTracking(point, this);
}

void TSlider::TrackMouse(std::int32_t phase, TMouseTracker*, Point, Point current, bool) {
    if (phase < 0 || phase > 2) return;
    SetPosition(PositionAt(current.h), true);
    // What answers the announcement may free the slider: it comes last.
    if (phase == 2) HandleEvent(fEventNumber, this, nullptr);
}

bool TSlider::TakeKey(plat::VirtualKey key) {
    std::int32_t position = fValue;
    switch (key) {
    case plat::kVkLeft:
    // The limit is tested before the step, so the value can neither leave the range nor overflow.
    case plat::kVkUp: position = fValue > fMinimum ? fValue - 1 : fMinimum; break;
    case plat::kVkRight:
    case plat::kVkDown: position = fValue < fMaximum ? fValue + 1 : fMaximum; break;
    case plat::kVkHome: position = fMinimum; break;
    case plat::kVkEnd: position = fMaximum; break;
    default: return false;
    }
    // A key pressed at the limit announces nothing, yet is still reported as taken.
    if (position != fValue) {
        SetPosition(position, true);
        HandleEvent(fEventNumber, this, nullptr);
    }
    return true;
}
