/*
 * Builds a dialog window from template-style measurements, runs its keyboard handling and decides
 * whether it may end with OK. Two behaviours work together: fKeys, which GetDialogBehavior hands
 * out, offers each key to the key control first and passes the rest to the behaviour TWindow
 * holds. Return, Escape and the close box meet in EndWith, while a button's dismissal arrives in
 * HandleEvent; both consult OnOk before an OK goes through. Widgets and integer rules are added
 * before the pose, since OnOk checks the rules registered by then.
 */
#include "app/dialogs/DialogWindow.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "framework/EditWidget.h"
#include "framework/GroupBox.h"
#include "framework/ListBox.h"
#include "framework/McWindow.h"
#include "framework/NumberText.h"
#include "framework/PushButton.h"
#include "framework/Slider.h"
#include "framework/TextCheckBox.h"
#include "framework/UpDown.h"
#include "framework/WidgetPainter.h"
#include "port/plat/Hosts.h"
#include "port/plat/MessageBox.h"

namespace {

// The caption of the program's own message boxes.
constexpr const char* kProgramTitle = "Kalvenor";
// Longest text a number field takes: a sign and ten digits.
constexpr std::int16_t kNumberFieldLength = 11;

} // namespace

// Both edges are converted, not the width, so neighbours that share an edge in units share it in
// pixels despite the integer division. For x 7 and w 5, left is 21 / 2 = 10 and right is 36 / 2 =
// 18, a width of 8, where converting 5 alone would give 7.
Rect DialogRectToPixels(const DialogRect& r) {
    return Rect{DluToPixelsH(r.x), DluToPixelsV(r.y), DluToPixelsH(r.x + r.w), DluToPixelsV(r.y + r.h)};
}

// --- TDialogKeysBehavior -----------------------------------------------------------------

void TDialogKeysBehavior::DoKeyDown(InputEventRecord* event) {
    if (event && fWindow->IsEnabled() && fWindow->OfferKey(event->fVirtualKey)) return;
    // The TWindow:: qualifier matters here and in the three methods below: a plain virtual call
    // would return this same object and recurse without end. A null event, a disabled window or a
    // refused key ends up here.
    fWindow->TWindow::GetDialogBehavior()->DoKeyDown(event);
}

void TDialogKeysBehavior::Dismiss(std::int32_t id, std::int32_t flag) {
    fWindow->TWindow::GetDialogBehavior()->Dismiss(id, flag);
}

void TDialogKeysBehavior::HandleEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data) {
    fWindow->TWindow::GetDialogBehavior()->HandleEvent(eventNumber, source, data);
}

PoseResult TDialogKeysBehavior::PoseModally() { return fWindow->TWindow::GetDialogBehavior()->PoseModally(); }

// --- TDialogWindow -----------------------------------------------------------------------

TDialogWindow::TDialogWindow(std::int16_t templateNumber, std::string caption, std::int32_t widthUnits,
                             std::int32_t heightUnits)
    : fTemplateNumber(templateNumber), fCaption(std::move(caption)) {
    IView(0, nullptr, Point{0, 0}, Point{DluToPixelsH(widthUnits), DluToPixelsV(heightUnits)}, 0, 0, 1);
    SetTemplateWindow(kDialogWindowKind, 0, 1);
    SetId(MakeId("DLOG"));
    fKeys.IDialogBehavior(1, kDialogOk, kDialogCancel);
    fKeys.SetOwner(this);
    // Sets the ids in both behaviours. Called from the constructor, this runs the version of this
    // class, not an override in a derived dialog.
    SetDefaultAndCancel(kDialogOk, kDialogCancel);
}

void TDialogWindow::SetCaption(std::string caption) {
    fCaption = std::move(caption);
    SetTitle(fCaption);
}

void TDialogWindow::SetClientSize(Point size) {
    SetSize(size, false);
    // Without a live host the new size is just kept in the view. With one, the host follows at the
    // unchanged fLocation, so the window grows right and down and needs CenterOnCanvas to be
    // centred again.
    if (fHost && fHost->HasHandle()) {
        plat::Hosts().setClientRect(fHost->GetHostId(), Rect::FromSize(fLocation.h, fLocation.v, size.h, size.v));
    }
}

void TDialogWindow::CenterOnCanvas() {
    const plat::FrameInsets in = InsetsOf(DecorationForKind(fWindowKind, fCloseBox != 0));
    const std::int32_t frameWidth = fSize.h + in.left + in.right;
    const std::int32_t frameHeight = fSize.v + in.top + in.bottom;
    // fLocation is the client area's corner, so the frame is centred first and the inset added
    // after. On a canvas 640 wide, a 300 client with insets of 3 has a 306 frame: (640 - 306) / 2
    // + 3 = 170. The max keeps the frame's top left on the canvas when the dialog is larger than
    // it.
    fLocation.h = std::max(0, (plat::kCanvasWidth - frameWidth) / 2) + in.left;
    fLocation.v = std::max(0, (plat::kCanvasHeight - frameHeight) / 2) + in.top;
    if (fHost && fHost->HasHandle()) {
        plat::Hosts().setClientRect(fHost->GetHostId(), Rect::FromSize(fLocation.h, fLocation.v, fSize.h, fSize.v));
    }
}

void TDialogWindow::Center(std::int32_t, std::int32_t, std::int32_t) { CenterOnCanvas(); }

template <class V> static V* Place(TDialogWindow* window, V* view, std::int32_t id, const DialogRect& r) {
    const Rect px = DialogRectToPixels(r);
    view->IView(0, window, Point{px.left, px.top}, Point{px.width(), px.height()}, 0, 0, 1);
    view->SetId(id);
    return view;
}

TPushButton* TDialogWindow::AddButton(std::int32_t id, const std::string& text, const DialogRect& r) {
    return Place(this, new TPushButton(text), id, r);
}

TTextCheckBox* TDialogWindow::AddCheckBox(std::int32_t id, const std::string& text, const DialogRect& r) {
    return Place(this, new TTextCheckBox(text), id, r);
}

TStaticText* TDialogWindow::AddLabel(const std::string& text, const DialogRect& r, std::int16_t justification) {
    const Rect px = DialogRectToPixels(r);
    auto* label = new TStaticText();
    label->IStaticText(this, Point{px.left, px.top}, Point{px.width(), px.height()}, 0, 0, -1, 0);
    label->SetTextStyle(WidgetTextStyle(), false);
    label->SetJustification(justification, false);
    label->SetText(text, false);
    return label;
}

TGroupBox* TDialogWindow::AddGroupBox(const std::string& text, const DialogRect& r) {
    auto* group = Place(this, new TGroupBox(text), kBlankId, r);
    group->SetEnabled(false);
    return group;
}

TSlider* TDialogWindow::AddSlider(std::int32_t id, const DialogRect& r) { return Place(this, new TSlider(), id, r); }

TListBox* TDialogWindow::AddListBox(std::int32_t id, const DialogRect& r, bool sorted) {
    return Place(this, new TListBox(sorted), id, r);
}

TNumberText* TDialogWindow::AddNumberField(std::int32_t id, const DialogRect& r) {
    const Rect px = DialogRectToPixels(r);
    auto* field = new TNumberText();
    field->INumberText(this, Point{px.left, px.top}, Point{px.width(), px.height()}, 0, 0, 0);
    field->SetMaxLength(kNumberFieldLength);
    field->SetSingleLine(true);
    field->SetOpaque(true);
    field->SetId(id);
    field->SetTextStyle(WidgetTextStyle(), false);
    return field;
}

void TDialogWindow::RequireInteger(TNumberText* field, bool ranged, std::int32_t minimum, std::int32_t maximum) {
    // The rule keeps the bare pointer, so the field must stay alive as long as OnOk can run. The
    // bounds count only when ranged is true, and a null field adds no rule.
    if (field) fIntegerRules.push_back(IntegerRule{field, ranged, minimum, maximum});
}

TUpDown* TDialogWindow::AddUpDown(std::int32_t id, const DialogRect& r, TNumberText* buddy) {
    return Place(this, new TUpDown(buddy), id, r);
}

void TDialogWindow::SetKeyControl(TView* control) {
    fKeyControl = control;
    CEditWidget* widget = GetFocusedEditWidget();
    // OfferKey refuses keys while an edit widget of this host has the focus, so without this the
    // new key control would get none. A focus in another window is left alone.
    if (widget && fHost && widget->GetHost() == fHost) widget->KillFocus();
}

void TDialogWindow::FocusField(TEditText* field) {
    if (!field) return;
    field->EnsureEditControl();
    field->BecomeTarget();
    field->SetSelection(0, -1, 0);
}

bool TDialogWindow::OfferKey(plat::VirtualKey key) {
    if (!fKeyControl || !fKeyControl->IsEnabled()) return false;
    // An edit field with the keyboard focus keeps its keys.
    const CEditWidget* widget = GetFocusedEditWidget();
    if (widget && fHost && widget->GetHost() == fHost) return false;
    auto* taker = dynamic_cast<TKeyTaker*>(fKeyControl);
    // A key control that is not a TKeyTaker gives a null cast and false, and the key goes on to
    // the window's own behaviour.
    return taker && taker->TakeKey(key);
}

void TDialogWindow::Draw(const Rect&) {
    TWidgetPainter painter(this);
    painter.Fill(Rect{0, 0, fSize.h, fSize.v}, painter.Colours().face);
}

void TDialogWindow::Open() {
    TWindow::Open();
    // The title is set once the window is open, and OnOpened comes last so that overrides can set
    // the focus in an open window.
    SetTitle(fCaption);
    OnOpened();
}

void TDialogWindow::OnOpened() {
    // A key control chosen before opening is kept; otherwise the first key taker in subview order
    // wins.
    if (fKeyControl) return;
    TSubViewIterator it(this);
    for (TView* sub = it.First(); it.More(); sub = it.Next()) {
        if (dynamic_cast<TKeyTaker*>(sub)) {
            SetKeyControl(sub);
            return;
        }
    }
}

void TDialogWindow::HandleEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data) {
    // Stops the event before TWindow sees it, which keeps the pose running. Dismissals from other
    // ids are not checked.
    if (eventNumber == kEventDismiss && source && source->GetId() == kDialogOk && !OnOk()) return;
    TWindow::HandleEvent(eventNumber, source, data);
}

void TDialogWindow::DoEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data) {
    switch (eventNumber) {
    case kEventDefaultKey: EndWith(TWindow::GetDialogBehavior()->fDefaultId); break;
    case kEventCancelKey: EndWith(kDialogCancel); break;
    default: TWindow::DoEvent(eventNumber, source, data); break;
    }
}

void TDialogWindow::EndWith(std::int32_t id) {
    if (id == kDialogOk && !OnOk()) return;
    // OnOk has already agreed when the id is OK. The flag is 0 for Cancel and 1 for any other id.
    Dismiss(id, id == kDialogCancel ? 0 : 1);
}

void TDialogWindow::CloseAndFree() {
    // HandleCloseBox is asked only while the host has a handle; its true answer means the window
    // stays for its owner to read.
    if (fHost && fHost->HasHandle() && HandleCloseBox()) return;
    TWindow::CloseAndFree();
}

bool TDialogWindow::HandleCloseBox() {
    if (!IsPosed()) return false;
    // Cancel skips OnOk, so an invalid number cannot keep the dialog from closing.
    EndWith(kDialogCancel);
    return true;
}

TDialogBehavior* TDialogWindow::GetDialogBehavior() { return &fKeys; }

void TDialogWindow::SetDefaultAndCancel(std::int32_t defaultId, std::int32_t cancelId) {
    TWindow::SetDefaultAndCancel(defaultId, cancelId);
    // fKeys holds its own copy of the ids, so both must change together.
    fKeys.fDefaultId = defaultId;
    fKeys.fCancelId = cancelId;
}

bool TDialogWindow::OnOk() {
    // Rules are checked in the order they were added, and the first failure ends the check, so one
    // message appears per attempt. With a range of 1 to 10, 10 passes because the bounds are
    // inclusive, while 12 brings up "between 1 and 10", puts the focus in that field and returns
    // false.
    for (const IntegerRule& rule : fIntegerRules) {
        std::int32_t value = 0;
        std::string message;
        if (!rule.field->GetWholeNumber(value)) {
            message = "Please enter an integer.";
        } else if (rule.ranged && (value < rule.minimum || value > rule.maximum)) {
            message = "Please enter an integer between " + std::to_string(rule.minimum) + " and " +
                      std::to_string(rule.maximum) + ".";
        } else {
            continue;
        }
        plat::ShowMessageBox(message, kProgramTitle, plat::MbIcon::Warning, plat::MbButtons::Ok);
        FocusField(rule.field);
        return false;
    }
    return true;
}

