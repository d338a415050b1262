/*
 * Keeps a button's picture number in step with its state, one number apart for released and
 * pressed. The base button shifts the number on each change of value, so it counts on the value
 * going back and forth between 0 and 1. The check box instead works out the wanted parity from its
 * checked state, value and press, and the radio button leaves its event and tracking rules to the
 * shared RadioMember functions.
 */
#include "framework/UpDownPictureButton.h"

#include "framework/Command.h"
#include "framework/RadioMember.h"
#include "framework/Window.h"

KV_IMPLEMENT_CLASS(TUpDownPictureButton, TPicture)
KV_IMPLEMENT_CLASS(TRadioPictureButton, TUpDownPictureButton)
KV_IMPLEMENT_CLASS(TCzechBox, TUpDownPictureButton)

void TUpDownPictureButton::DoMouseCommand(Point point, InputEventRecord* event, std::int32_t a, std::int32_t b) {
    PlayClickSound(fClickSound);
    TPicture::DoMouseCommand(point, event, a, b);
}

void TUpDownPictureButton::SetValue(std::int32_t value, bool update) {
    if (value == fValue) return;
    fValue = value;
    // The shift is relative to the picture now shown: 200 becomes 201 for 1 and returns to 200 for
    // 0. Other values are stored without a new picture.
    if (value == 1) SetPicture(static_cast<std::int16_t>(fPictureId + 1), true);
    else if (value == 0) SetPicture(static_cast<std::int16_t>(fPictureId - 1), true);
    if (update) UpdateNow();
}

void TUpDownPictureButton::UpdateNow() {
    if (TWindow* window = GetEnclosingWindow()) window->Update();
}

// --- TRadioPictureButton ------------------------------------------------------------------

TRadioPictureButton::TRadioPictureButton() { fEventNumber = kEventRadio; }

void TRadioPictureButton::DoEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data) {
    // A false answer ends the event here, and the control's own handling does not see it.
    if (RadioMemberEvent(*this, eventNumber, false)) TUpDownPictureButton::DoEvent(eventNumber, source, data);
}

void TRadioPictureButton::TrackMouse(std::int32_t phase, TMouseTracker* tracker, Point previous, Point current,
                                     bool down) {
    RadioMemberTrack(*this, fValueAtPress, phase, current, [&] {
        TUpDownPictureButton::TrackMouse(phase, tracker, previous, current, down);
    });
}

void TRadioPictureButton::SetOnIfEnabled(std::int32_t value, bool redraw) {
    if (IsEnabled()) SetValue(value, redraw);
}

// --- TCzechBox ----------------------------------------------------------------------------

void TCzechBox::FinishCreate(std::int32_t context) {
    TUpDownPictureButton::FinishCreate(context);
    fEventNumber = kEventCheckBox;
}

void TCzechBox::DoEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data) {
    if (eventNumber == kEventToggle) {
        // The press showed through IsPressed, not the value, so the control's own toggle
        // (inverting the value) would leave a released box looking pressed: the click
        // toggles the checked state once and the value returns to released.
        Toggle(true);
        SetValue(0, true);
        return;
    }
    TUpDownPictureButton::DoEvent(eventNumber, source, data);
}

void TCzechBox::TrackMouse(std::int32_t phase, TMouseTracker* tracker, Point previous, Point current, bool down) {
    TUpDownPictureButton::TrackMouse(phase, tracker, previous, current, down);
    // After a release the box may be gone (the announced click can close its window).
    if (phase != 2) UpdatePicture(false);
}

// Does not build on the base version, whose relative shift would take a checked box already at 201
// to 202 for a value of 1.
void TCzechBox::SetValue(std::int32_t value, bool redraw) {
    if (value == fValue) return;
    fValue = value;
    UpdatePicture(redraw);
}

void TCzechBox::SetChecked(bool checked, bool redraw) {
    const std::int32_t state = checked ? 1 : 0;
    if (state == fChecked) return;
    fChecked = state;
    UpdatePicture(redraw);
}

void TCzechBox::Toggle(bool redraw) { SetChecked(fChecked == 0, redraw); }

void TCzechBox::ToggleFrom(bool state, bool redraw) {
    if (IsChecked() == state) Toggle(redraw);
}

// Moves the number only when its parity is wrong, so repeated calls change nothing: 200 becomes
// 201 on a press, stays 201 when the click checks the box, and goes back to 200 once it is
// unchecked and released.
void TCzechBox::UpdatePicture(bool redraw) {
    const bool odd = (fPictureId & 1) != 0;
    const bool wantOdd = fChecked != 0 || fValue == 1 || IsPressed();
    if (odd == wantOdd) return;
    SetPicture(static_cast<std::int16_t>(wantOdd ? fPictureId + 1 : fPictureId - 1), true);
    if (redraw) UpdateNow();
}
