/*
 * Turns a mouse press into a value change and an announced event. DoMouseCommand starts the
 * tracking, and TrackMouse then answers each phase, with ShowPressed giving the pressed look. On a
 * release inside, the settling event reaches SetValue by way of DoEvent before the control's own
 * number is announced. Subclasses change how a control looks by overriding SetValue.
 */
#include "framework/Control.h"

#include "framework/Failure.h"
#include "framework/MouseTracker.h"
#include "gfx/QuickDraw.h"

KV_IMPLEMENT_CLASS(TControl, TView)
KV_IMPLEMENT_CLASS(TCtlMgr, TControl)
KV_IMPLEMENT_CLASS(TButton, TCtlMgr)
KV_IMPLEMENT_CLASS(TRadio, TCtlMgr)
KV_IMPLEMENT_CLASS(TCheckBox, TCtlMgr)
KV_IMPLEMENT_CLASS(TPopup, TCtlMgr)
KV_IMPLEMENT_CLASS(TScrollerScrollBar, TControl)

TControl::TControl() : fTextStyle(gDefaultTextStyle) {}

TObject* TControl::Clone() const {
    KV_FAIL_ASSERTION();
    return nullptr;
}

void TControl::DoEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data) {
    switch (eventNumber) {
    case kEventTurnOn: SetValue(1, true); break;
    case kEventTurnOff: SetValue(0, true); break;
    // Any nonzero value counts as on: 5 toggles to 0, and 0 to 1.
    case kEventToggle: SetValue(fValue == 0 ? 1 : 0, true); break;
    default: TView::DoEvent(eventNumber, source, data); break;
    }
}

std::int32_t TControl::GetEventNumber() { return fEventNumber; }

void TControl::DoMouseCommand(Point point, InputEventRecord*, std::int32_t, std::int32_t) {
    BeginTracking(point, this);
}

bool TControl::ContainsPoint(Point point) {
    Rect extent;
    GetExtent(extent);
    return extent.contains(pixel::Point{point.h, point.v});
}

void TControl::ShowPressed(bool pressed) {
    if (fEventNumber != kEventCheckBox) {
        fPressed = pressed;
        // SetValue is virtual, so a picture control such as TColorKeyButton swaps its picture
        // here. Its test for an unchanged value keeps repeated moves inside the control from
        // redrawing.
        SetValue(pressed ? 1 : 0, true);
        return;
    }
    // A check box does not go through SetValue here, so it needs its own test against redrawing on
    // every tick.
    if (pressed == fPressed) return;
    fPressed = pressed;
    ForceRedraw();
}

void TControl::TrackMouse(std::int32_t phase, TMouseTracker*, Point, Point current, bool) {
    switch (phase) {
    case 0: ShowPressed(true); break;
    case 1: ShowPressed(ContainsPoint(current)); break;
    case 2: {
        // A check box's pressed look ends with the release; other controls keep their value
        // until the settling event takes it off (a release outside leaves it as it is).
        if (fEventNumber == kEventCheckBox) {
            ShowPressed(false);
        } else {
            fPressed = false;
        }
        if (!ContainsPoint(current)) break;
        // A plain control goes to 1 on the press, back to 0 by event 32, then sends its own
        // number. A check box at 1 stays 1 through the press, becomes 0 by event 33, then sends 4.
        // A radio member is already 1 from the press, so event 31 changes nothing.
        const std::int32_t settle = fEventNumber == kEventCheckBox ? kEventToggle
                                    : fEventNumber == kEventRadio  ? kEventTurnOn
                                                                   : kEventTurnOff;
        HandleEvent(settle, this, nullptr);
        // The announcement comes last: what answers it may free this control.
        HandleEvent(fEventNumber, this, nullptr);
        break;
    }
    default: break;
    }
}

void TControl::GetTextRect(Rect& out) {
    // A view 100 wide and 20 high with insets 4, 2, 6, 3 gives the rectangle 4, 2, 94, 17.
    out = Rect{fTextInset.left, fTextInset.top, fSize.h - fTextInset.right, fSize.v - fTextInset.bottom};
}

void TControl::UnsupportedControlOp(std::int32_t, std::int32_t) { KV_FAIL_ASSERTION(); }

void TControl::ReservedHook(std::int32_t, std::int32_t) {}

void TControl::ReservedHook1(std::int32_t) {}

void TControl::SetTextStyle(const TextStyle& style, bool redraw) {
    fTextStyle = style;
    if (redraw) Redraw(nullptr);
}

void TControl::SetTextColor(std::uint32_t colour, bool redraw) {
    fTextStyle.colour = colour;
    if (redraw) Redraw(nullptr);
}

std::int32_t TControl::UnsupportedQuery() {
    KV_FAIL_ASSERTION();
    return 0;
}

void TControl::SetValue(std::int32_t value, bool redraw) {
    // The early return skips the redraw too, so setting the same value again cannot be used to
    // force a repaint.
    if (value == fValue) return;
    fValue = value;
    if (redraw) ForceRedraw();
}

// --- the native control classes ------------------------------------------------------

TCtlMgr::TCtlMgr() { KV_FAIL_ASSERTION(); }

void TCtlMgr::UnsupportedCtlOp(std::int32_t, std::int32_t) { KV_FAIL_ASSERTION(); }

void TCheckBox::UnsupportedCheckOp() { KV_FAIL_ASSERTION(); }

std::int32_t TPopup::UnsupportedPopupOp() {
    KV_FAIL_ASSERTION();
    return 0;
}

TScrollerScrollBar::TScrollerScrollBar() { KV_FAIL_ASSERTION(); }
