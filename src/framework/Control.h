#pragma once
// Controls: the views that react to clicks.
//
// A control follows a press with the mouse tracker (framework/MouseTracker.h): the press
// shows it pressed, every move or tick while the button is held shows it pressed exactly
// while the pointer is inside it, and a release inside announces the click: first the
// control handles the event that settles its own value (33 toggle for a check box, event
// number 4; 31 on for a radio member, event number 12; 32 off for every other control),
// then its own event number, which travels up the handler chain. A release outside sends
// nothing. A control's pressed look is its value 1, except for a check box, whose value
// is its checked state: it keeps its value through the press and shows the press by
// IsPressed alone, so that one click toggles it once.
//
// A control takes clicks whether it is shown or not: its ContainsPoint looks at its extent
// only, so a hidden but enabled control (a picture button that shows itself only while
// pressed) still takes its click.
//
// The native control classes (TCtlMgr, TButton, TRadio, TCheckBox, TPopup) and
// TScrollerScrollBar exist for the templates that name them: making one is reported to the
// assertion routine, and it then behaves as a plain control.

#include <cstdint>

#include "framework/View.h"
#include "gfx/QDTypes.h"

class TControl : public TView {
    KV_DECLARE_CLASS(TControl)

public:
    // Event number 1, value 0, no text inset, the text style of gDefaultTextStyle.
    TControl();
    TControl(const TControl& other) = default;

    // --- TObject, TEventHandler and TView --------------------------------------------
    // Controls as such cannot be cloned: reports and answers null. Subclasses clone.
    TObject* Clone() const override;
    // 31 turns the value on, 32 off, 33 inverts it (each redrawn); every other event goes
    // to the next handler unchanged. Subclasses end their DoEvent by calling this one.
    void DoEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data) override;
    std::int32_t GetEventNumber() override;
    // Starts following the press (BeginTracking).
    void DoMouseCommand(Point point, InputEventRecord* event, std::int32_t a, std::int32_t b) override;
    // Inside the extent (right and bottom edges excluded), shown or not.
    bool ContainsPoint(Point point) override;
    // Phase 0: pressed; 1: pressed while the pointer is inside; 2: no longer pressed, and a
    // release inside settles the value and announces the click (see the top of this file).
    void TrackMouse(std::int32_t phase, TMouseTracker* tracker, Point previous, Point current, bool down) override;

    // --- the control's operations ----------------------------------------------------
    // The extent less the text inset (left and top added, right and bottom taken off).
    virtual void GetTextRect(Rect& out);
    virtual void UnsupportedControlOp(std::int32_t a, std::int32_t b);
    virtual void ReservedHook(std::int32_t a, std::int32_t b);
    virtual void ReservedHook1(std::int32_t a);
    // Copies the style; with redraw the view is invalidated.
    virtual void SetTextStyle(const TextStyle& style, bool redraw);
    // Replaces the style's colour; with redraw the view is invalidated.
    virtual void SetTextColor(std::uint32_t colour, bool redraw);
    // Reports and answers 0.
    virtual std::int32_t UnsupportedQuery();
    // Nothing when unchanged; else stores it and, with redraw, ForceRedraw.
    virtual void SetValue(std::int32_t value, bool redraw);

    // --- plain operations ------------------------------------------------------------
    std::int32_t GetValue() const { return fValue; }
    // True while a press on the control is held with the pointer inside it.
    bool IsPressed() const { return fPressed; }
    void SetEventNumber(std::int32_t eventNumber) { fEventNumber = eventNumber; }
    const TextStyle& GetTextStyle() const { return fTextStyle; }
    // Left, top, right and bottom margins inside the view.
    const Rect& GetTextInset() const { return fTextInset; }
    void SetTextInset(const Rect& inset) { fTextInset = inset; }

protected:
    std::int32_t fEventNumber = kEventControl;
    std::int32_t fValue = 0;
    Rect fTextInset{0, 0, 0, 0};
    TextStyle fTextStyle;

private:
    // Shows or ends the pressed look: the value for most controls, the flag alone (redrawn)
    // for a check box.
    void ShowPressed(bool pressed);

    bool fPressed = false;
};

// --- the native control classes ------------------------------------------------------

class TCtlMgr : public TControl {
    KV_DECLARE_CLASS(TCtlMgr)

public:
    // A plain control; the making is reported to the assertion routine.
    TCtlMgr();
    TCtlMgr(const TCtlMgr& other) = default;

    virtual void UnsupportedCtlOp(std::int32_t a, std::int32_t b);
};

class TButton : public TCtlMgr {
    KV_DECLARE_CLASS(TButton)

public:
    TButton() = default;
    TButton(const TButton& other) = default;
};

class TRadio : public TCtlMgr {
    KV_DECLARE_CLASS(TRadio)

public:
    TRadio() = default;
    TRadio(const TRadio& other) = default;
};

class TCheckBox : public TCtlMgr {
    KV_DECLARE_CLASS(TCheckBox)

public:
    TCheckBox() = default;
    TCheckBox(const TCheckBox& other) = default;

    virtual void UnsupportedCheckOp();
};

class TPopup : public TCtlMgr {
    KV_DECLARE_CLASS(TPopup)

public:
    TPopup() = default;
    TPopup(const TPopup& other) = default;

    // Reports and answers 0.
    virtual std::int32_t UnsupportedPopupOp();
};

class TScrollerScrollBar : public TControl {
    KV_DECLARE_CLASS(TScrollerScrollBar)

public:
    // A plain control; the making is reported to the assertion routine.
    TScrollerScrollBar();
    TScrollerScrollBar(const TScrollerScrollBar& other) = default;
};
