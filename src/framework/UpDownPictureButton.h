#pragma once
// TUpDownPictureButton: a picture that is a button. Its template gives the released
// picture; the pressed picture is the next number, shown while the button's value is 1
// (the press the control follows sets it, the release clears it). A press plays the
// click sound through the framework's sound hook.
//
// Two members of a cluster build on it: TRadioPictureButton, on (pressed picture) while
// chosen, and TCzechBox, a check box whose picture number is odd while it is checked or
// pressed and even otherwise.

#include <cstdint>

#include "framework/Picture.h"
#include "framework/SoundHook.h"

class TUpDownPictureButton : public TPicture {
    KV_DECLARE_CLASS(TUpDownPictureButton)

public:
    TUpDownPictureButton() = default;
    TUpDownPictureButton(const TUpDownPictureButton& other) = default;

    // Plays the click sound (values 0 and 1), then follows the press as a control does.
    void DoMouseCommand(Point point, InputEventRecord* event, std::int32_t a, std::int32_t b) override;
    // Nothing when unchanged. Else stores it and shows the next picture for 1, the one
    // before for 0 (redrawn); with `update` the enclosing window repaints at once.
    void SetValue(std::int32_t value, bool update) override;
    // The enclosing window repaints its invalid area now.
    virtual void UpdateNow();

    std::int16_t GetClickSound() const { return fClickSound; }

protected:
    std::int16_t fClickSound = kClickSound;
};

// A radio member: event number 12. A completed click turns it on (31) and tells the
// cluster (12), which turns the others off (32). Only an enabled member changes.
class TRadioPictureButton : public TUpDownPictureButton {
    KV_DECLARE_CLASS(TRadioPictureButton)

public:
    TRadioPictureButton();
    TRadioPictureButton(const TRadioPictureButton& other) = default;

    // 12: turns on when off, then goes up the chain. 31 on, 32 off (without redraw, only
    // when enabled) and stop. Other events as a control.
    void DoEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data) override;
    // SetValue(value, redraw) while enabled; nothing otherwise.
    virtual void SetOnIfEnabled(std::int32_t value, bool redraw);

    // As a control, except that a member on at the press stays on when the pointer leaves
    // it (RadioMemberTrack).
    void TrackMouse(std::int32_t phase, TMouseTracker* tracker, Point previous, Point current, bool down) override;

protected:
    std::int32_t fReserved = 0;
    std::int32_t fValueAtPress = 0;
};

// A check box of two pictures: the even number unchecked, the odd one checked or pressed.
// The press shows through IsPressed (the control's check-box rule) and a value of 1 set
// from code shows pressed too; a completed click toggles fChecked exactly once and leaves
// the value 0.
class TCzechBox : public TUpDownPictureButton {
    KV_DECLARE_CLASS(TCzechBox)

public:
    TCzechBox() = default;
    TCzechBox(const TCzechBox& other) = default;

    // Event number 4: a release inside sends 33 (toggle), then 4.
    void FinishCreate(std::int32_t context) override;
    // 33: Toggle (redrawn) and the value back to 0; stops there. Other
    // events as a control.
    void DoEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data) override;
    // The press and the drag show on the picture; the release settles it through 33.
    void TrackMouse(std::int32_t phase, TMouseTracker* tracker, Point previous, Point current, bool down) override;
    // Nothing when unchanged; else stores it and UpdatePicture(redraw).
    void SetValue(std::int32_t value, bool redraw) override;

    bool IsChecked() const { return fChecked != 0; }
    // Stores a changed state and UpdatePicture(redraw).
    virtual void SetChecked(bool checked, bool redraw);
    // SetChecked(not checked).
    virtual void Toggle(bool redraw);
    // Toggles only when the box is in `state`.
    virtual void ToggleFrom(bool state, bool redraw);
    // Odd picture number while checked, pressed or of value 1, even otherwise; a change
    // is drawn, and with redraw the window repaints at once.
    virtual void UpdatePicture(bool redraw);

protected:
    std::int32_t fChecked = 0;
};
