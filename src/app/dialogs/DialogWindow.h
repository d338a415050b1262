#pragma once
// TDialogWindow: the window the program's set-up and developer dialogs are made of. A
// dialog builds its widgets (framework views: framework/PushButton.h, TextCheckBox.h,
// GroupBox.h, Slider.h, ListBox.h, NumberText.h, UpDown.h) with the Add operations, laid
// out in dialog units, as the templates give them: one unit is 1.5 pixels across and 13/8
// pixel down (the cell of an 8-point sans font), so the templates keep their proportions.
//
// A dialog is run split-modally (app/SplitModalDialog.h: DialogHandle), which lets its
// owner fill the widgets before the pose and read them after it: make the dialog (its
// views are built at once), set the widgets, run it (centred on the canvas, posed by
// TWindow::PoseModally, hidden again when it ends), read the widgets, then free it. Button
// ids are the template's control numbers: kDialogOk (1) and kDialogCancel (2) unless a
// dialog says otherwise. Return presses the default button and Escape the cancel button
// (or ends the pose as Cancel when the dialog has none); the close box counts as Cancel.
// Arrow keys go to the dialog's list box or slider that was last clicked (or chosen when
// the dialog opened): the dialog is the key control owner of its widgets.

#include <cstdint>
#include <string>
#include <vector>

#include "framework/Behaviors.h"
#include "framework/KeyControl.h"
#include "framework/StaticText.h"
#include "framework/Window.h"
#include "port/plat/Keys.h"

class TEditText;
class TGroupBox;
class TListBox;
class TNumberText;
class TPushButton;
class TSlider;
class TTextCheckBox;
class TUpDown;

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

class TDialogWindow;

// The behaviour the window's host gives keys to: arrow keys go to the dialog's key
// control, every other key to the window's own dialog behaviour.
class TDialogKeysBehavior : public TDialogBehavior {
public:
    explicit TDialogKeysBehavior(TDialogWindow* window) : fWindow(window) {}
    void DoKeyDown(InputEventRecord* event) override;
    void Dismiss(std::int32_t id, std::int32_t flag) override;
    void HandleEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data) override;
    PoseResult PoseModally() override;

private:
    TDialogWindow* fWindow;
};

class TDialogWindow : public TWindow, public TKeyControlOwner {
public:
    // A window of the size (dialog units) with the caption, OK as default and Cancel as
    // cancel button, id 'DLOG'.
    TDialogWindow(std::int16_t templateNumber, std::string caption, std::int32_t widthUnits,
                  std::int32_t heightUnits);

    std::int16_t GetTemplateNumber() const { return fTemplateNumber; }
    const std::string& GetCaption() const { return fCaption; }
    void SetCaption(std::string caption);
    // The client area's size in pixels.
    void SetClientSize(Point size);

    // Centres the window on the canvas (its frame, decoration included).
    void CenterOnCanvas();

    // --- widgets -------------------------------------------------------------------------
    TPushButton* AddButton(std::int32_t id, const std::string& text, const DialogRect& r);
    TTextCheckBox* AddCheckBox(std::int32_t id, const std::string& text, const DialogRect& r);
    TStaticText* AddLabel(const std::string& text, const DialogRect& r, std::int16_t justification = kJustLeft);
    // Disabled, so that clicks reach the widgets it frames.
    TGroupBox* AddGroupBox(const std::string& text, const DialogRect& r);
    TSlider* AddSlider(std::int32_t id, const DialogRect& r);
    TListBox* AddListBox(std::int32_t id, const DialogRect& r, bool sorted);
    // A single-line, opaque number field of at most eleven characters, holding 0. With a
    // rule (RequireInteger) its whole text must be an integer, in the range when one is
    // given, when the dialog ends with OK.
    TNumberText* AddNumberField(std::int32_t id, const DialogRect& r);
    void RequireInteger(TNumberText* field, bool ranged, std::int32_t minimum = 0, std::int32_t maximum = 0);
    TUpDown* AddUpDown(std::int32_t id, const DialogRect& r, TNumberText* buddy);
    // The id's widget of the asked class, or null.
    template <class C> C* Control(std::int32_t id) { return dynamic_cast<C*>(FindSubView(id)); }

    // The widget that takes arrow keys (null: none); an edit field's keyboard focus ends.
    void SetKeyControl(TView* control) override;
    TView* GetKeyControl() const { return fKeyControl; }
    // Gives the field the keyboard focus with its whole text selected.
    void FocusField(TEditText* field);
    // A key the focused edit field left (or any key while no field has the focus), before
    // the window's dialog behaviour sees it: true when taken. Here the arrow and paging keys
    // go to the key control while no edit field of the window has the focus.
    virtual bool OfferKey(plat::VirtualKey key);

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
    // A dialog is centred on the canvas with its frame (CenterOnCanvas), host or not.
    void Center(std::int32_t horizontal, std::int32_t vertical, std::int32_t ignored) override;
    TDialogBehavior* GetDialogBehavior() override;
    void SetDefaultAndCancel(std::int32_t defaultId, std::int32_t cancelId) override;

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
        TNumberText* field;
        bool ranged;
        std::int32_t minimum;
        std::int32_t maximum;
    };

    std::int16_t fTemplateNumber;
    std::string fCaption;
    TDialogKeysBehavior fKeys{this};
    TView* fKeyControl = nullptr;
    std::vector<IntegerRule> fIntegerRules;
};
