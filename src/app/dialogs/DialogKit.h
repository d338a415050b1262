#pragma once
// The small kit the program's set-up and developer dialogs are made of: a dialog window
// and the controls a dialog template names (push buttons, check boxes, labels, group
// frames, sliders, single-line number fields with their up-down arrows). Everything is a
// framework view drawn in the canvas; list boxes are in ListBox.h.
//
// Layout is given in dialog units, as the templates give it: one unit is 1.5 pixels across
// and 13/8 pixel down (the cell of an 8-point sans font), so the templates keep their
// proportions.
//
// A dialog runs in three steps, which let its owner fill the controls before the pose and
// read them after it: make the dialog (its views are built at once), set the controls,
// RunModal (centred on the canvas, posed modally, hidden again when it ends), read the
// controls, then free it (DialogHandle does the last step). Button ids are the template's
// control numbers: kIdOk (1) and kIdCancel (2) unless a dialog says otherwise. Return
// presses the default button and Escape the cancel button (or ends the pose as Cancel when
// the dialog has none); the close box counts as Cancel. Arrow keys go to the dialog's list
// box or slider that was last clicked (or chosen when the dialog opened).

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/Behaviors.h"
#include "framework/Control.h"
#include "framework/EditText.h"
#include "framework/StaticText.h"
#include "framework/Window.h"
#include "port/plat/Keys.h"

class CDC;

namespace pixel {
class Font;
}

// The modal results of the dialogs, as the templates number their buttons.
inline constexpr std::int32_t kIdOk = 1;
inline constexpr std::int32_t kIdCancel = 2;

// The window kind of every dialog: caption and close box.
inline constexpr std::int16_t kDialogWindowKind = 5;

// A rectangle in dialog units: left, top, width, height.
struct DialogRect {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t w = 0;
    std::int32_t h = 0;
};
// Dialog units to pixels.
constexpr std::int32_t DluToPixelsH(std::int32_t units) { return units * 3 / 2; }
constexpr std::int32_t DluToPixelsV(std::int32_t units) { return units * 13 / 8; }
Rect DialogRectToPixels(const DialogRect& r);

// The text style of every dialog: the sans face, 8-point-like (9 here), black.
TextStyle DialogTextStyle();

// Palette indices of the dialogs' colours.
struct DialogColours {
    std::uint8_t face;      // light grey of the window and the buttons
    std::uint8_t light;     // white: lit edges, the inside of fields and lists
    std::uint8_t shadow;    // dark grey: shaded edges, disabled text
    std::uint8_t dark;      // black: outer edges, text
    std::uint8_t highlight; // dark blue behind a selected list entry
    std::uint8_t highlightText;
    std::uint8_t red;
};
DialogColours Colours();

// Drawing of a view in its own coordinates into the context of the drawing in progress.
class DialogPainter {
public:
    explicit DialogPainter(TView* view);
    // False when there is no context (nothing is drawn then).
    bool Ready() const { return fDC != nullptr; }
    const pixel::Font& Font() const;
    void Fill(const Rect& local, std::uint8_t index) const;
    void Frame(const Rect& local, std::uint8_t index) const;
    void Line(Point from, Point to, std::uint8_t index) const;
    // The top and left edges of the rectangle in one colour, the bottom and right ones in
    // another, one pixel wide.
    void Edges(const Rect& local, std::uint8_t topLeft, std::uint8_t bottomRight) const;
    // A raised edge (white top-left, grey and black bottom-right), or a sunken one; two
    // pixels wide, the inner ones in the face colour where no shade falls.
    void Raised(const Rect& local) const;
    void Sunken(const Rect& local) const;
    // Text laid out in the box by pixel::TextFlags, cut to the box.
    void Text(std::string_view text, const Rect& local, unsigned flags, std::uint8_t index) const;
    // One line centred both ways in the box.
    void CentredText(std::string_view text, const Rect& local, std::uint8_t index) const;
    // A small filled triangle pointing up (or down) around the centre.
    void Arrow(Point centre, bool up, std::uint8_t index) const;
    const CDC* Context() const { return fDC; }
    // The view's (0, 0) in the context.
    Point Origin() const { return fOrigin; }

private:
    Rect ToContext(const Rect& local) const { return local.offset(fOrigin.h, fOrigin.v); }

    const CDC* fDC;
    Point fOrigin;
};

// A control that takes arrow keys while it is the dialog's key control.
class TDialogKeyTaker {
public:
    virtual ~TDialogKeyTaker() = default;
    // True when the control took the key.
    virtual bool DialogKey(plat::VirtualKey key) = 0;
};

class TDialogWindow;

// The behaviour the window's host gives keys to: arrow keys go to the dialog's key
// control, every other key to the window's own dialog behaviour.
class TDialogKeysBehavior : public TDialogBehavior {
public:
    explicit TDialogKeysBehavior(TDialogWindow* window) : fWindow(window) {}
    void DoKeyDown(InputEventRecord* event) override;
    void Dismiss(std::int32_t id, std::int32_t flag) override;
    void HandleEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data) override;
    std::int32_t PoseModally() override;

private:
    TDialogWindow* fWindow;
};

class TDialogButton;
class TDialogCheckBox;
class TDialogEditField;
class TDialogGroupBox;
class TListBox;
class TSlider;
class TUpDown;

class TDialogWindow : public TWindow {
public:
    // A window of the size (dialog units) with the caption, OK as default and Cancel as
    // cancel button, id 'DLOG'.
    TDialogWindow(std::int16_t templateNumber, std::string caption, std::int32_t widthUnits,
                  std::int32_t heightUnits);
    // Tells the handles that hold the dialog that it is gone.
    ~TDialogWindow() override;

    std::int16_t GetTemplateNumber() const { return fTemplateNumber; }
    const std::string& GetCaption() const { return fCaption; }
    void SetCaption(std::string caption);
    // The client area's size in pixels.
    void SetClientSize(Point size);

    // Centres the window on the canvas (its frame, decoration included).
    void CenterOnCanvas();
    // Centres, poses, hides; answers the id of the button that ended the pose, kIdCancel
    // for Escape, the close box, or a pose ended without a dismissal.
    std::int32_t RunModal();
    bool IsPosing() const { return fPosing; }

    // --- controls ------------------------------------------------------------------------
    TDialogButton* AddButton(std::int32_t id, const std::string& text, const DialogRect& r);
    TDialogCheckBox* AddCheckBox(std::int32_t id, const std::string& text, const DialogRect& r);
    TStaticText* AddLabel(const std::string& text, const DialogRect& r, std::int16_t justification = kJustLeft);
    TDialogGroupBox* AddGroupBox(const std::string& text, const DialogRect& r);
    TSlider* AddSlider(std::int32_t id, const DialogRect& r);
    TListBox* AddListBox(std::int32_t id, const DialogRect& r, bool sorted);
    // A number field; with a range the value must lie in it when the dialog ends with OK.
    TDialogEditField* AddNumberField(std::int32_t id, const DialogRect& r);
    void RequireInteger(TDialogEditField* field, bool ranged, std::int32_t minimum = 0, std::int32_t maximum = 0);
    TUpDown* AddUpDown(std::int32_t id, const DialogRect& r, TDialogEditField* buddy);
    // The id's control of the asked class, or null.
    template <class C> C* Control(std::int32_t id) { return dynamic_cast<C*>(FindSubView(id)); }

    // The control that takes arrow keys (null: none); an edit field's keyboard focus ends.
    void SetKeyControl(TView* control);
    TView* GetKeyControl() const { return fKeyControl; }
    // Gives the field the keyboard focus with its whole text selected.
    void FocusField(TDialogEditField* field);
    // The arrow key for the key control: true when it took it.
    bool OfferKey(plat::VirtualKey key);

    // --- TWindow -------------------------------------------------------------------------
    // The window's face.
    void Draw(const Rect& area) override;
    // Opens, shows the caption and lets the dialog set its focus (OnOpened).
    void Open() override;
    // A dismissal by the OK button is refused while OnOk refuses it.
    void HandleEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data) override;
    // Return without a default button ends as OK; Escape without a cancel button as Cancel.
    void DoEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data) override;
    // While the platform host lives (its close box was used) the dialog may keep itself
    // (HandleCloseBox); else as a window.
    void CloseAndFree() override;
    TDialogBehavior* GetDialogBehavior() override;
    void SetDefaultAndCancel(std::int32_t defaultId, std::int32_t cancelId) override;

    // A flag that turns false when the dialog is destroyed.
    std::shared_ptr<bool> AliveFlag() const { return fAlive; }

protected:
    // After the window opened: the dialog's initial focus. Here: without a key control
    // yet, the first list box or slider becomes it.
    virtual void OnOpened();
    // Asked before OK ends the pose; false keeps the dialog open. Here: the number fields
    // must hold integers (in their ranges), else the standard message is shown and the
    // field takes the focus.
    virtual bool OnOk();
    // The close box: during the pose it ends as Cancel and the window stays (true);
    // otherwise false (the window is closed and freed).
    virtual bool HandleCloseBox();
    // Ends the pose with the id unless it is OK and OnOk refuses.
    void EndWith(std::int32_t id);

private:
    struct IntegerRule {
        TDialogEditField* field;
        bool ranged;
        std::int32_t minimum;
        std::int32_t maximum;
    };

    std::int16_t fTemplateNumber;
    std::string fCaption;
    TDialogKeysBehavior fKeys{this};
    TView* fKeyControl = nullptr;
    std::vector<IntegerRule> fIntegerRules;
    bool fPosing = false;
    std::shared_ptr<bool> fAlive = std::make_shared<bool>(true);
};

// Owns a dialog for the length of a scope and frees it at the end, unless the dialog was
// destroyed meanwhile (its host went away from outside).
template <class D> class DialogHandle {
public:
    template <class... Args>
    explicit DialogHandle(Args&&... args) : fDialog(new D(std::forward<Args>(args)...)), fAlive(fDialog->AliveFlag()) {}
    ~DialogHandle() {
        if (*fAlive) fDialog->Free();
    }
    DialogHandle(const DialogHandle&) = delete;
    DialogHandle& operator=(const DialogHandle&) = delete;

    D* operator->() const { return fDialog; }
    D* Get() const { return *fAlive ? fDialog : nullptr; }
    bool Alive() const { return *fAlive; }
    // RunModal; kIdCancel when the dialog is gone or went during the pose.
    std::int32_t Run() {
        if (!*fAlive) return kIdCancel;
        const std::int32_t result = fDialog->RunModal();
        return *fAlive ? result : kIdCancel;
    }

private:
    D* fDialog;
    std::shared_ptr<bool> fAlive;
};

// A push button: a click (or Return / Escape for the default and cancel buttons) ends the
// dialog's pose with the button's id.
class TDialogButton : public TControl {
public:
    explicit TDialogButton(std::string text);
    void Draw(const Rect& area) override;
    // The button's own event always names the button as its source, also when a key
    // pressed it.
    void DoEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data) override;
    const std::string& GetText() const { return fText; }
    // The window's default button (drawn with a heavier frame).
    bool IsDefault();

private:
    std::string fText;
};

// A check box with its text to the right, wrapped when long. Value 1: checked.
class TDialogCheckBox : public TControl {
public:
    explicit TDialogCheckBox(std::string text);
    void Draw(const Rect& area) override;
    // Shown pressed while the pointer is on it; a release on it toggles the value and
    // announces the event number.
    void TrackMouse(std::int32_t phase, TMouseTracker* tracker, Point previous, Point current, bool down) override;
    bool IsChecked() const { return fValue != 0; }
    void SetChecked(bool checked) { SetValue(checked ? 1 : 0, true); }

private:
    std::string fText;
    bool fPressed = false;
};

// An etched frame with a title, around a group of controls.
class TDialogGroupBox : public TView {
public:
    explicit TDialogGroupBox(std::string text) : fText(std::move(text)) {}
    void Draw(const Rect& area) override;

private:
    std::string fText;
};

// A horizontal slider of whole positions from the minimum to the maximum, with a tick at
// each: a press or drag puts the thumb at the nearest position; Left / Down, Right / Up,
// Home and End move it while it is the key control.
class TSlider : public TControl, public TDialogKeyTaker {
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
    bool DialogKey(plat::VirtualKey key) override;

private:
    std::int32_t fMinimum = 0;
    std::int32_t fMaximum = 0;
};

// The text as an integer: blanks around an optional sign and decimal digits, within the
// 32-bit range. False for anything else.
bool ParseDialogInteger(std::string_view text, std::int32_t& out);

// An edit field of one line: Return and Escape are left to the dialog. It keeps what was
// typed after its window closed.
class TDialogEditField : public TEditText {
public:
    TDialogEditField() = default;

    void Open() override;
    void Draw(const Rect& area) override;
    void SetEnabled(bool enabled) override;
    void SetShown(bool shown, bool redraw) override;
    void SetEditText(const std::string& text, bool redraw) override;

    std::string GetTextValue();
    void SetNumber(std::int32_t value);
    // The text as an integer (ParseDialogInteger).
    bool GetNumber(std::int32_t& out);

private:
    // The field's edit widget becomes (or stays) a single-line one.
    void UseSingleLine();
};

// The up and down arrows beside a number field: a press on the upper half adds one to the
// field's number, on the lower half takes one away, within the range. A field that holds
// no integer counts as the minimum.
class TUpDown : public TControl {
public:
    explicit TUpDown(TDialogEditField* buddy) : fBuddy(buddy) {}
    void SetRange(std::int32_t minimum, std::int32_t maximum);
    std::int32_t GetMinimum() const { return fMinimum; }
    std::int32_t GetMaximum() const { return fMaximum; }

    void Draw(const Rect& area) override;
    void DoMouseCommand(Point point, InputEventRecord* event, std::int32_t a, std::int32_t b) override;
    void TrackMouse(std::int32_t phase, TMouseTracker* tracker, Point previous, Point current, bool down) override;
    // One step up (+1) or down (-1).
    void Step(std::int32_t delta);

private:
    TDialogEditField* fBuddy;
    std::int32_t fMinimum = 0;
    std::int32_t fMaximum = 100;
    std::int32_t fPressed = 0; // +1 upper arrow, -1 lower, 0 none
};
