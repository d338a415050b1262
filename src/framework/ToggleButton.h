#pragma once
// Toggle buttons: pictures that are on exactly while they are visible, members of a
// TUberCluster that keeps at most one of them on. A click on an enabled toggle turns it
// over at once (no tracking, no click sound) and tells the cluster: 104 when it turned
// on, 103 when it turned off. A TPictureRadioButton can be turned on by a click but
// never off, and while disabled it shows a second picture (fRefCon) permanently.

#include <cstdint>

#include "framework/Cluster.h"
#include "framework/Picture.h"

// A cluster of toggles; CanTurnOn is asked before an off member turns on.
class TUberCluster : public TCluster {
    KV_DECLARE_CLASS(TUberCluster)

public:
    TUberCluster() = default;
    TUberCluster(const TUberCluster& other) = default;

    // Answers true; the screens' clusters restrict it.
    virtual bool CanTurnOn();
};

class TToggleButton : public TPicture {
    KV_DECLARE_CLASS(TToggleButton)

public:
    TToggleButton() = default;
    TToggleButton(const TToggleButton& other) = default;

    // 32: turns the toggle off (see the source for the ids that also tell the cluster or
    // hide); 31 is ignored; other events as a control.
    void DoEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data) override;
    // Disabled: not handled. An off toggle the cluster refuses: handled, nothing changes.
    // Otherwise turns over and sends the superview 104 (now on) or 103 (now off).
    bool HandleMouseDown(Point point, InputEventRecord* event, std::int32_t a, std::int32_t b) override;

    // On exactly while visible.
    virtual bool IsOn();
    // Shows or hides; turning on makes the cluster select this toggle's id (the others
    // turn off). Then redraws.
    virtual void SetOn(bool on, bool redraw);

protected:
    TUberCluster* Cluster() const;
};

class TPictureRadioButton : public TToggleButton {
    KV_DECLARE_CLASS(TPictureRadioButton)

public:
    TPictureRadioButton() = default;
    TPictureRadioButton(const TPictureRadioButton& other) = default;

    // A real change of state swaps the picture with fRefCon (when it holds one), fits the
    // frame to it and shows the view when disabled, hides it when enabled; then enables.
    void SetEnable(bool enabled, bool redraw) override;
    // Not handled while on or disabled; otherwise as a toggle.
    bool HandleMouseDown(Point point, InputEventRecord* event, std::int32_t a, std::int32_t b) override;
    // Nothing while disabled; otherwise as a toggle.
    void SetOn(bool on, bool redraw) override;
    // The frame takes the picture's width and height, keeping its top-left corner.
    virtual void FitToPicture(bool redraw);
};
