/*
 * Turns a button's value into what is seen: SetValue stores it, then shows the view or exchanges
 * its picture, and the virtual UpdateNow repaints through the window. The radio member hands its
 * events and tracking to the templates of RadioMember.h, which call back into SetOnIfEnabled and
 * SetValue.
 */
#include "framework/PictureButton.h"

#include "framework/Command.h"
#include "framework/RadioMember.h"
#include "framework/Window.h"

KV_IMPLEMENT_CLASS(TPictureButton, TPicture)
KV_IMPLEMENT_CLASS(TAlwaysPictureButton, TPictureButton)
KV_IMPLEMENT_CLASS(T2PictureButton, TPictureButton)
KV_IMPLEMENT_CLASS(TOnOffRadioButton, TPictureButton)
KV_IMPLEMENT_CLASS(TClickZone, TControl)

void TPictureButton::DoMouseCommand(Point point, InputEventRecord* event, std::int32_t a, std::int32_t b) {
    PlayClickSound(fClickSound);
    TPicture::DoMouseCommand(point, event, a, b);
}

void TPictureButton::SetValue(std::int32_t value, bool update) {
    if (value == fValue) return;
    fValue = value;
    SetShown(value != 0, true);
    if (update) UpdateNow();
}

void TPictureButton::UpdateNow() {
    InvalidateRect(nullptr);
    if (TWindow* window = GetEnclosingWindow()) window->Update();
}

void TAlwaysPictureButton::SetValue(std::int32_t value, bool update) {
    if (value == fValue) return;
    fValue = value;
    // The new number is counted from the current one, so the test for an unchanged value above
    // keeps a repeated call from shifting twice: 1100 becomes 1000 on 1 and 1100 again on 0.
    if (value == 1) SetPicture(static_cast<std::int16_t>(fPictureId - 100), true);
    else if (value == 0) SetPicture(static_cast<std::int16_t>(fPictureId + 100), true);
    if (update) UpdateNow();
}

void T2PictureButton::SetAvailable(bool available, bool redraw) {
    const std::int32_t stored = fRefCon;
    if (stored == 0) return;
    // With picture 500 and fRefCon 501, unavailable swaps since 501 > 500; a second such call
    // compares 500 with 501 and stops here.
    const bool swap = available ? stored < fPictureId : stored > fPictureId;
    if (!swap) return;
    // Kept first, because SetPicture overwrites fPictureId.
    const std::int16_t previous = fPictureId;
    SetPicture(static_cast<std::int16_t>(stored), false);
    fRefCon = previous;
    SetEnable(available, false);
    SetShown(!available, redraw);
}

TOnOffRadioButton::TOnOffRadioButton() { fEventNumber = kEventRadio; }

void TOnOffRadioButton::DoEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data) {
    if (RadioMemberEvent(*this, eventNumber, true)) TPictureButton::DoEvent(eventNumber, source, data);
}

void TOnOffRadioButton::TrackMouse(std::int32_t phase, TMouseTracker* tracker, Point previous, Point current,
                                   bool down) {
    // The base call goes in as a lambda, so that the helper can record the value before it and put
    // it back after.
    RadioMemberTrack(*this, fValueAtPress, phase, current,
                     [&] { TPictureButton::TrackMouse(phase, tracker, previous, current, down); });
}

void TOnOffRadioButton::SetOnIfEnabled(std::int32_t value, bool redraw) {
    if (IsEnabled()) SetValue(value, redraw);
}

TObject* TClickZone::Clone() const { return ShallowClone(); }
