/*
 * Changes a neighbouring number field from mouse presses: the press picks an arrow by the half it
 * lands on and steps the number at once, and the release clears the pressed look and then sends
 * the event.
 */
#include "framework/UpDown.h"

#include <algorithm>

#include "framework/MouseTracker.h"
#include "framework/NumberText.h"
#include "framework/WidgetPainter.h"

void TUpDown::SetRange(std::int32_t minimum, std::int32_t maximum) {
    fMinimum = minimum;
    fMaximum = std::max(minimum, maximum);
}

void TUpDown::Step(std::int32_t delta) {
    if (!fBuddy) return;
    std::int32_t value = fMinimum;
    if (fBuddy->GetWholeNumber(value)) {
        // Adding in 64 bits keeps a value near the integer limit from overflowing before the
        // clamp; in the default range, 100 + 1 stays 100.
        value = static_cast<std::int32_t>(
            std::clamp<std::int64_t>(static_cast<std::int64_t>(value) + delta, fMinimum, fMaximum));
    } else {
        value = fMinimum;
    }
    fBuddy->SetValue(value, 1);
}

void TUpDown::Draw(const Rect&) {
    TWidgetPainter p(this);
    if (!p.Ready()) return;
    const WidgetColours& c = p.Colours();
    const std::int32_t middle = fSize.v / 2;
    auto half = [&](const Rect& rect, bool pressed, bool up) {
        p.Fill(rect, c.face);
        if (pressed) {
            p.Frame(rect, c.shadow);
        } else {
            p.Raised(rect);
        }
        p.Arrow(Point{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2}, up, c.dark);
    };
    half(Rect{0, 0, fSize.h, middle}, fPressed > 0, true);
    half(Rect{0, middle, fSize.h, fSize.v}, fPressed < 0, false);
}

void TUpDown::DoMouseCommand(Point point, InputEventRecord*, std::int32_t, std::int32_t) {
    BeginTracking(point, this);
}

void TUpDown::TrackMouse(std::int32_t phase, TMouseTracker*, Point, Point current, bool) {
    switch (phase) {
    case 0:
        // The sign serves as both the pressed arrow and the step: with a height of 20, v = 9 gives
        // +1 and v = 10 gives -1.
        fPressed = current.v < fSize.v / 2 ? 1 : -1;
        Step(fPressed);
        ForceRedraw();
        break;
    case 2:
        fPressed = 0;
        ForceRedraw();
        HandleEvent(fEventNumber, this, nullptr);
        break;
    default: break;
    }
}
