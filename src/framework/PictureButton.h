#pragma once
// TPictureButton and its family: buttons whose pressed look is a picture drawn over a
// background that already shows the released look. A TPictureButton is shown only while
// pressed (value 1); a TAlwaysPictureButton is always shown and its pressed picture is
// numbered 100 below the released one; a T2PictureButton swaps with a second picture
// (fRefCon) between available and unavailable; a TOnOffRadioButton is a radio member.
// Each plays the click sound when pressed.
//
// TClickZone: an invisible control (it draws nothing) that sends its event number, 1
// unless set, when clicked.

#include <cstdint>

#include "framework/Control.h"
#include "framework/Picture.h"
#include "framework/SoundHook.h"

class TPictureButton : public TPicture {
    KV_DECLARE_CLASS(TPictureButton)

public:
    TPictureButton() = default;
    TPictureButton(const TPictureButton& other) = default;

    // Plays the click sound (values 0 and 1), then follows the press as a control does.
    void DoMouseCommand(Point point, InputEventRecord* event, std::int32_t a, std::int32_t b) override;
    // Nothing when unchanged; else stores it and shows the view exactly while it is
    // non-zero (redrawn); with `update`, UpdateNow.
    void SetValue(std::int32_t value, bool update) override;
    // Repaints the button's frame at once.
    virtual void UpdateNow();

    std::int16_t GetClickSound() const { return fClickSound; }
    // The sound the button plays when pressed in place of the usual click.
    void SetClickSound(std::int16_t sound) { fClickSound = sound; }

protected:
    std::int16_t fClickSound = kClickSound;
};

class TAlwaysPictureButton : public TPictureButton {
    KV_DECLARE_CLASS(TAlwaysPictureButton)

public:
    TAlwaysPictureButton() = default;
    TAlwaysPictureButton(const TAlwaysPictureButton& other) = default;

    // Nothing when unchanged; else stores it and shows the picture 100 below for 1, 100
    // above for 0 (redrawn); with `update`, UpdateNow.
    void SetValue(std::int32_t value, bool update) override;
};

class T2PictureButton : public TPictureButton {
    KV_DECLARE_CLASS(T2PictureButton)

public:
    T2PictureButton() = default;
    T2PictureButton(const T2PictureButton& other) = default;

    // Available: enabled and hidden until pressed, with the lower of the two numbers.
    // Unavailable: disabled and shown with the higher one. Swapping exchanges the picture
    // with fRefCon; without a second picture (fRefCon 0) nothing changes.
    virtual void SetAvailable(bool available, bool redraw);
};

class TOnOffRadioButton : public TPictureButton {
    KV_DECLARE_CLASS(TOnOffRadioButton)

public:
    TOnOffRadioButton();
    TOnOffRadioButton(const TOnOffRadioButton& other) = default;

    // As TRadioPictureButton, every change redrawn: 12 turns it on when off and goes up
    // the chain; 31 on, 32 off (only when enabled) and stop.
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

class TClickZone : public TControl {
    KV_DECLARE_CLASS(TClickZone)

public:
    TClickZone() = default;
    TClickZone(const TClickZone& other) = default;

    // A copy of the view and control fields.
    TObject* Clone() const override;
};
