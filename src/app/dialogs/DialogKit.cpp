/*
 * Provides the modal dialog window, its controls and the painter they draw with. Templates give
 * positions in dialog units, which are turned into pixels as each control is added. RunModal
 * centres the window and waits for a dismissal; keys pass through TDialogKeysBehavior, which
 * offers them to the dialog's key control before the ordinary handling. An OK from a button or the
 * default key has to pass OnOk, which checks the fields registered with RequireInteger, while
 * Cancel skips the check. Slider and up-down arrows follow the mouse in phases, 0 for press and 2
 * for release, and announce a change at the end.
 */
#include "app/dialogs/DialogKit.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "app/dialogs/ListBox.h"
#include "framework/EditWidget.h"
#include "framework/McWindow.h"
#include "framework/MouseTracker.h"
#include "gfx/PortDC.h"
#include "gfx/QuickDraw.h"
#include "port/pixel/Font.h"
#include "port/plat/Hosts.h"
#include "port/plat/MessageBox.h"

namespace {

// The caption of the program's own message boxes.
constexpr const char* kProgramTitle = "Kalvenor";
// Longest text a number field takes: a sign and ten digits.
constexpr std::int16_t kNumberFieldLength = 11;
constexpr std::int32_t kCheckBoxSize = 13;

// Null both for a null view and for a view whose window is some other kind, so callers test the
// result.
TDialogWindow* DialogOf(TView* view) { return view ? dynamic_cast<TDialogWindow*>(view->GetWindow()) : nullptr; }

} // namespace

// Converts the far edges rather than the width and height. A field at x 46, 30 wide, and arrows at
// x 76 thus share the pixel edge of unit 76, whatever rounding the conversion does.
Rect DialogRectToPixels(const DialogRect& r) {
    return Rect{DluToPixelsH(r.x), DluToPixelsV(r.y), DluToPixelsH(r.x + r.w), DluToPixelsV(r.y + r.h)};
}

// The one text style for labels, fields and painted controls. DialogPainter::Font is built from it
// too, so measured text and drawn text agree.
TextStyle DialogTextStyle() {
    TextStyle style;
    style.font = kSystemFont;
    style.face = 0;
    style.size = 9;
    style.colour = 0x01000000u | 255u;
    return style;
}

// The indices are looked up anew at each call and not kept. The values are written with red in the
// low byte, so 0x000000FF is red and 0x00800000 a dark blue.
DialogColours Colours() {
    DialogColours c{};
    c.face = ColorIndex(0x00C0C0C0u);
    c.light = ColorIndex(0x00FFFFFFu);
    c.shadow = ColorIndex(0x00808080u);
    c.dark = ColorIndex(0x00000000u);
    c.highlight = ColorIndex(0x00800000u);
    c.highlightText = c.light;
    c.red = ColorIndex(0x000000FFu);
    return c;
}

// --- DialogPainter -----------------------------------------------------------------------

DialogPainter::DialogPainter(TView* view) : fDC(GetCurrentDC()) {
    // Drawing methods take coordinates local to the view, and this origin shifts them into the
    // context's. The context is whichever one is current, so a painter is made for one drawing
    // pass and not stored.
    if (view) view->GetGlobalOrigin(fOrigin);
}

const pixel::Font& DialogPainter::Font() const {
    const TextStyle style = DialogTextStyle();
    return GetStyleFont(&style);
}

// Does nothing without a context, as do the other primitives, so drawing code need not test each
// call. Right and bottom are exclusive: a rect from 0 to 1 is one pixel wide.
void DialogPainter::Fill(const Rect& local, std::uint8_t index) const {
    if (fDC) fDC->FillRect(ToContext(local), index);
}

void DialogPainter::Frame(const Rect& local, std::uint8_t index) const {
    if (fDC) fDC->FrameRect(ToContext(local), index);
}

void DialogPainter::Line(Point from, Point to, std::uint8_t index) const {
    if (!fDC) return;
    fDC->Line(Point{from.h + fOrigin.h, from.v + fOrigin.v}, Point{to.h + fOrigin.h, to.v + fOrigin.v}, 1, index);
}

// Draws a ring one pixel thick from four strips. The top and left strips stop one pixel short, so
// the top-right and bottom-left corners belong to the bottomRight colour. For a box of 10 by 10
// the top strip covers columns 0 to 8 and the right strip column 9.
void DialogPainter::Edges(const Rect& r, std::uint8_t topLeft, std::uint8_t bottomRight) const {
    Fill(Rect{r.left, r.top, r.right - 1, r.top + 1}, topLeft);
    Fill(Rect{r.left, r.top, r.left + 1, r.bottom - 1}, topLeft);
    Fill(Rect{r.left, r.bottom - 1, r.right, r.bottom}, bottomRight);
    Fill(Rect{r.right - 1, r.top, r.right, r.bottom}, bottomRight);
}

// Two nested rings make the raised look, so the border takes two pixels on each side. The inside
// is left as it was, and callers fill it themselves.
void DialogPainter::Raised(const Rect& r) const {
    const DialogColours c = Colours();
    Edges(r, c.light, c.dark);
    Edges(Rect{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, c.face, c.shadow);
}

// The same two rings as Raised with dark colours at the top left; it also leaves the inside alone.
void DialogPainter::Sunken(const Rect& r) const {
    const DialogColours c = Colours();
    Edges(r, c.shadow, c.light);
    Edges(Rect{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, c.dark, c.face);
}

void DialogPainter::Text(std::string_view text, const Rect& local, unsigned flags, std::uint8_t index) const {
    if (!fDC || local.isEmpty()) return;
    // The clip is narrowed on a local copy and not on fDC, which the same painter goes on using
    // for its later calls.
    CDC dc = *fDC;
    const Rect box = ToContext(local);
    dc.IntersectClipRect(box);
    dc.DrawTextBox(Font(), text, box, flags, index);
}

void DialogPainter::CentredText(std::string_view text, const Rect& local, std::uint8_t index) const {
    // The flags centre the text across but not down, so the top is worked out here. In a box 20
    // high with a font 13 high the text starts 3 pixels down; a font taller than the box starts at
    // its top edge.
    const std::int32_t top = local.top + std::max(0, (local.height() - Font().height()) / 2);
    Text(text, Rect{local.left, top, local.right, local.bottom}, pixel::kTextCenter | pixel::kTextSingleLine, index);
}

// Four rows, 1, 3, 5 and 7 pixels wide going down for an up arrow and the reverse for a down
// arrow. They run from two pixels above the centre to one below it.
void DialogPainter::Arrow(Point centre, bool up, std::uint8_t index) const {
    for (std::int32_t row = 0; row < 4; ++row) {
        const std::int32_t half = up ? row : 3 - row;
        const std::int32_t v = centre.v - 2 + row;
        Fill(Rect{centre.h - half, v, centre.h + half + 1, v + 1}, index);
    }
}

// --- TDialogKeysBehavior -----------------------------------------------------------------

void TDialogKeysBehavior::DoKeyDown(InputEventRecord* event) {
    // The key control gets the first chance, and a key it takes goes no further. A disabled
    // window, a null event or a refused key falls through to the window's own behaviour.
    if (event && fWindow->IsEnabled() && fWindow->OfferKey(event->fVirtualKey)) return;
    // The call names TWindow on purpose. TDialogWindow's override returns this very object, so the
    // plain virtual call would come back here without end.
    fWindow->TWindow::GetDialogBehavior()->DoKeyDown(event);
}

// Dismissal, events and the modal loop are all passed to the base behaviour, so the loop and the
// dismissal that ends it work on the same object.
void TDialogKeysBehavior::Dismiss(std::int32_t id, std::int32_t flag) {
    fWindow->TWindow::GetDialogBehavior()->Dismiss(id, flag);
}

void TDialogKeysBehavior::HandleEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data) {
    fWindow->TWindow::GetDialogBehavior()->HandleEvent(eventNumber, source, data);
}

std::int32_t TDialogKeysBehavior::PoseModally() { return fWindow->TWindow::GetDialogBehavior()->PoseModally(); }

// --- TDialogWindow -----------------------------------------------------------------------

TDialogWindow::TDialogWindow(std::int16_t templateNumber, std::string caption, std::int32_t widthUnits,
                             std::int32_t heightUnits)
    : fTemplateNumber(templateNumber), fCaption(std::move(caption)) {
    // The size arrives in dialog units and is converted here once; SetClientSize later works in
    // pixels.
    IView(0, nullptr, Point{0, 0}, Point{DluToPixelsH(widthUnits), DluToPixelsV(heightUnits)}, 0, 0, 1);
    SetTemplateWindow(kDialogWindowKind, 0, 1);
    SetId(MakeId("DLOG"));
    fKeys.IDialogBehavior(1, kIdOk, kIdCancel);
    fKeys.SetOwner(this);
    // Has to follow the setup of fKeys, because it writes the two ids into that object as well as
    // into the base window.
    SetDefaultAndCancel(kIdOk, kIdCancel);
}

// RunModal holds its own reference to this flag, so it can learn of the deletion after the members
// are gone.
TDialogWindow::~TDialogWindow() { *fAlive = false; }

void TDialogWindow::SetCaption(std::string caption) {
    fCaption = std::move(caption);
    SetTitle(fCaption);
}

void TDialogWindow::SetClientSize(Point size) {
    SetSize(size, false);
    // Before the host window exists there is nothing to resize, and the stored size is enough.
    if (fHost && fHost->HasHandle()) {
        plat::Hosts().setClientRect(fHost->GetHostId(), Rect::FromSize(fLocation.h, fLocation.v, size.h, size.v));
    }
}

void TDialogWindow::CenterOnCanvas() {
    const plat::FrameInsets in = InsetsOf(DecorationForKind(fWindowKind, fCloseBox != 0));
    const std::int32_t frameWidth = fSize.h + in.left + in.right;
    const std::int32_t frameHeight = fSize.v + in.top + in.bottom;
    // The frame is what gets centred, but fLocation is the client's corner, so the inset is added
    // back. On a canvas 640 wide, a client of 200 with sides of 3 has a frame of 206; that starts
    // at 217 and the client at 220. A frame larger than the canvas starts at 0.
    fLocation.h = std::max(0, (plat::kCanvasWidth - frameWidth) / 2) + in.left;
    fLocation.v = std::max(0, (plat::kCanvasHeight - frameHeight) / 2) + in.top;
    if (fHost && fHost->HasHandle()) {
        plat::Hosts().setClientRect(fHost->GetHostId(), Rect::FromSize(fLocation.h, fLocation.v, fSize.h, fSize.v));
    }
}

std::int32_t TDialogWindow::RunModal() {
    // Copied to the stack before the loop, since fAlive itself cannot be read once the window has
    // been deleted.
    const std::shared_ptr<bool> alive = fAlive;
    CenterOnCanvas();
    fPosing = true;
    const std::int32_t id = PoseModally();
    // A handler may have deleted the dialog while it was posing. No member may be touched after
    // that, so this test comes before fPosing and Close.
    if (!*alive) return kIdCancel;
    // Cleared before closing, so that HandleCloseBox no longer turns a close into another Cancel.
    fPosing = false;
    Close();
    // A loop that ends without a control's id counts as Cancel, so callers see no blank id.
    return id == kBlankId ? kIdCancel : id;
}

// Shared setup for controls that take a plain IView. It returns the view in its own type, so a
// caller can go on with it, for example to set a range on new arrows.
template <class V> static V* Place(TDialogWindow* window, V* view, std::int32_t id, const DialogRect& r) {
    const Rect px = DialogRectToPixels(r);
    view->IView(0, window, Point{px.left, px.top}, Point{px.width(), px.height()}, 0, 0, 1);
    view->SetId(id);
    return view;
}

TDialogButton* TDialogWindow::AddButton(std::int32_t id, const std::string& text, const DialogRect& r) {
    return Place(this, new TDialogButton(text), id, r);
}

TDialogCheckBox* TDialogWindow::AddCheckBox(std::int32_t id, const std::string& text, const DialogRect& r) {
    return Place(this, new TDialogCheckBox(text), id, r);
}

TStaticText* TDialogWindow::AddLabel(const std::string& text, const DialogRect& r, std::int16_t justification) {
    const Rect px = DialogRectToPixels(r);
    auto* label = new TStaticText();
    // Static text has its own initialiser and so does not go through Place. No id is set here, and
    // a caller who wants to change the text later keeps the returned pointer.
    label->IStaticText(this, Point{px.left, px.top}, Point{px.width(), px.height()}, 0, 0, -1, 0);
    label->SetTextStyle(DialogTextStyle(), false);
    label->SetJustification(justification, false);
    label->SetText(text, false);
    return label;
}

TDialogGroupBox* TDialogWindow::AddGroupBox(const std::string& text, const DialogRect& r) {
    auto* group = Place(this, new TDialogGroupBox(text), kBlankId, r);
    // The box is decoration around other controls: it is disabled and carries the blank id.
    group->SetEnabled(false);
    return group;
}

TSlider* TDialogWindow::AddSlider(std::int32_t id, const DialogRect& r) { return Place(this, new TSlider(), id, r); }

TListBox* TDialogWindow::AddListBox(std::int32_t id, const DialogRect& r, bool sorted) {
    return Place(this, new TListBox(sorted), id, r);
}

TDialogEditField* TDialogWindow::AddNumberField(std::int32_t id, const DialogRect& r) {
    const Rect px = DialogRectToPixels(r);
    auto* field = new TDialogEditField();
    field->IEditText(this, Point{px.left, px.top}, Point{px.width(), px.height()}, kNumberFieldLength);
    field->SetId(id);
    field->SetTextStyle(DialogTextStyle(), false);
    return field;
}

// Rules are checked in the order they are added, which decides the field the user is sent to
// first. The pointer is kept, so the field has to stay alive as long as OnOk can run. A null field
// adds no rule.
void TDialogWindow::RequireInteger(TDialogEditField* field, bool ranged, std::int32_t minimum, std::int32_t maximum) {
    if (field) fIntegerRules.push_back(IntegerRule{field, ranged, minimum, maximum});
}

TUpDown* TDialogWindow::AddUpDown(std::int32_t id, const DialogRect& r, TDialogEditField* buddy) {
    return Place(this, new TUpDown(buddy), id, r);
}

void TDialogWindow::SetKeyControl(TView* control) {
    fKeyControl = control;
    // OfferKey refuses keys while an edit field of this window has the focus, so that focus is
    // dropped here or the new key control would get nothing. A field in another window keeps its
    // focus.
    CEditWidget* widget = GetFocusedEditWidget();
    if (widget && fHost && widget->GetHost() == fHost) widget->KillFocus();
}

void TDialogWindow::FocusField(TDialogEditField* field) {
    if (!field) return;
    // The edit control may not exist yet, and it has to before it can take the keyboard or a
    // selection. The range 0 to -1 selects the whole text, so typing replaces it.
    field->EnsureEditControl();
    field->BecomeTarget();
    field->SetSelection(0, -1, 0);
}

// Returns true when the key has been used up. False sends it on to the default handling, as
// happens when there is no key control, when it is disabled, or when it does not know the key.
bool TDialogWindow::OfferKey(plat::VirtualKey key) {
    if (!fKeyControl || !fKeyControl->IsEnabled()) return false;
    // An edit field with the keyboard focus keeps its keys.
    const CEditWidget* widget = GetFocusedEditWidget();
    if (widget && fHost && widget->GetHost() == fHost) return false;
    auto* taker = dynamic_cast<TDialogKeyTaker*>(fKeyControl);
    return taker && taker->DialogKey(key);
}

// Ignores the area asked for and fills the whole client area, so derived dialogs call this before
// they paint anything of their own.
void TDialogWindow::Draw(const Rect&) {
    DialogPainter painter(this);
    painter.Fill(Rect{0, 0, fSize.h, fSize.v}, Colours().face);
}

void TDialogWindow::Open() {
    TWindow::Open();
    // The caption is applied once the base has opened the window. OnOpened follows last, so
    // overrides can work with a window that is open.
    SetTitle(fCaption);
    OnOpened();
}

void TDialogWindow::OnOpened() {
    // A key control chosen before opening is kept. Otherwise the first subview able to take dialog
    // keys gets them, so the order in which the iterator gives the controls matters.
    if (fKeyControl) return;
    TSubViewIterator it(this);
    for (TView* sub = it.First(); it.More(); sub = it.Next()) {
        if (dynamic_cast<TDialogKeyTaker*>(sub)) {
            SetKeyControl(sub);
            return;
        }
    }
}

void TDialogWindow::HandleEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data) {
    // Swallowing the event keeps the dialog open when a field fails its rule. Dismissals from
    // sources with other ids pass unchecked.
    if (eventNumber == kEventDismiss && source && source->GetId() == kIdOk && !OnOk()) return;
    TWindow::HandleEvent(eventNumber, source, data);
}

void TDialogWindow::DoEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data) {
    switch (eventNumber) {
    // The default key ends with whichever id is the current default, so it is checked by OnOk just
    // when that id is OK.
    case kEventDefaultKey: EndWith(TWindow::GetDialogBehavior()->fDefaultId); break;
    case kEventCancelKey: EndWith(kIdCancel); break;
    default: TWindow::DoEvent(eventNumber, source, data); break;
    }
}

// The way out for keys and the close box. OK is tested first; the flag given to Dismiss is 0 for
// Cancel and 1 for any other id.
void TDialogWindow::EndWith(std::int32_t id) {
    if (id == kIdOk && !OnOk()) return;
    Dismiss(id, id == kIdCancel ? 0 : 1);
}

void TDialogWindow::CloseAndFree() {
    // While the dialog is posing, closing it becomes a Cancel. The window must not be freed here,
    // because RunModal is still waiting in its loop and does the closing itself.
    if (fHost && fHost->HasHandle() && HandleCloseBox()) return;
    TWindow::CloseAndFree();
}

bool TDialogWindow::HandleCloseBox() {
    // False means the dialog is not being run modally, and the caller goes on with an ordinary
    // close.
    if (!fPosing) return false;
    EndWith(kIdCancel);
    return true;
}

// Puts fKeys in front of the base behaviour, which is how key presses reach OfferKey.
TDialogBehavior* TDialogWindow::GetDialogBehavior() { return &fKeys; }

void TDialogWindow::SetDefaultAndCancel(std::int32_t defaultId, std::int32_t cancelId) {
    // Both copies have to agree: DoEvent reads the default id from the base behaviour, while
    // TDialogButton::IsDefault reads it through fKeys.
    TWindow::SetDefaultAndCancel(defaultId, cancelId);
    fKeys.fDefaultId = defaultId;
    fKeys.fCancelId = cancelId;
}

// Stops at the first rule that fails, shows one message and puts the user in that field. With a
// range of 0 to 999, "1000" gets the message naming both limits, while an empty field gets the
// plain one. Without any rules the answer is true.
bool TDialogWindow::OnOk() {
    for (const IntegerRule& rule : fIntegerRules) {
        std::int32_t value = 0;
        std::string message;
        if (!rule.field->GetNumber(value)) {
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

// --- TDialogButton -----------------------------------------------------------------------

TDialogButton::TDialogButton(std::string text) : fText(std::move(text)) {
    // A click sends the dismiss event, and the button's id tells the window which answer was
    // chosen.
    fEventNumber = kEventDismiss;
    fTextStyle = DialogTextStyle();
}

bool TDialogButton::IsDefault() {
    TWindow* window = GetWindow();
    // Asked afresh at each call, so a later change of default shows at the next repaint.
    TDialogBehavior* behaviour = window ? window->GetDialogBehavior() : nullptr;
    return behaviour && behaviour->fDefaultId == fId;
}

void TDialogButton::Draw(const Rect&) {
    DialogPainter p(this);
    if (!p.Ready()) return;
    const DialogColours c = Colours();
    const Rect all{0, 0, fSize.h, fSize.v};
    p.Fill(all, c.face);
    Rect edge = all;
    if (IsDefault()) {
        p.Frame(all, c.dark);
        // The dark frame of the default button uses the outermost pixel, so the rest of the button
        // moves in by one on each side.
        edge = Rect{1, 1, fSize.h - 1, fSize.v - 1};
    }
    const bool pressed = fValue != 0;
    if (pressed) {
        p.Frame(edge, c.shadow);
    } else {
        p.Raised(edge);
    }
    // The caption moves one pixel right and down while pressed; a disabled button shows it in the
    // shadow colour.
    p.CentredText(fText, pressed ? edge.offset(1, 1) : edge, IsEnabled() ? c.dark : c.shadow);
}

void TDialogButton::DoEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data) {
    // Makes the button the source of its own event. TDialogWindow::HandleEvent compares the
    // source's id with kIdOk, so another source would let an OK past the field check.
    if (eventNumber == fEventNumber) source = this;
    TControl::DoEvent(eventNumber, source, data);
}

// --- TDialogCheckBox ---------------------------------------------------------------------

TDialogCheckBox::TDialogCheckBox(std::string text) : fText(std::move(text)) {
    fEventNumber = kEventCheckBox;
    fTextStyle = DialogTextStyle();
}

void TDialogCheckBox::Draw(const Rect&) {
    DialogPainter p(this);
    if (!p.Ready()) return;
    const DialogColours c = Colours();
    const std::int32_t textLeft = kCheckBoxSize + 4;
    const std::int32_t lines =
        static_cast<std::int32_t>(pixel::LayoutText(p.Font(), fText, fSize.h - textLeft, pixel::kTextWordBreak).size());
    const std::int32_t textHeight = std::max(1, lines) * p.Font().height();
    const std::int32_t textTop = std::max(0, (fSize.v - textHeight) / 2);
    // The box is centred on the first line of text, not on the whole block. In a view 30 high, two
    // lines of a 13-pixel font take 26, so text and box both start at 2. Empty text counts as one
    // line.
    const std::int32_t boxTop = textTop + std::max(0, (p.Font().height() - kCheckBoxSize) / 2);
    const Rect box{0, boxTop, kCheckBoxSize, boxTop + kCheckBoxSize};
    // The inside takes the face colour while pressed, which shows the press before the value
    // changes.
    p.Fill(box, fPressed ? c.face : c.light);
    p.Sunken(box);
    if (fValue != 0) {
        // A tick, three pixels thick.
        for (std::int32_t t = 0; t < 3; ++t) {
            p.Line(Point{box.left + 3, box.top + 5 + t}, Point{box.left + 5, box.top + 7 + t}, c.dark);
            p.Line(Point{box.left + 5, box.top + 7 + t}, Point{box.left + 10, box.top + 2 + t}, c.dark);
        }
    }
    p.Text(fText, Rect{textLeft, textTop, fSize.h, fSize.v}, pixel::kTextWordBreak, IsEnabled() ? c.dark : c.shadow);
}

void TDialogCheckBox::TrackMouse(std::int32_t phase, TMouseTracker*, Point, Point current, bool) {
    const bool inside = ContainsPoint(current);
    switch (phase) {
    case 0:
    case 1:
        // Redraws just when the pointer crosses the edge, not at each movement.
        if (fPressed != inside) {
            fPressed = inside;
            ForceRedraw();
        }
        break;
    case 2:
        fPressed = false;
        ForceRedraw();
        // Releasing outside the box cancels the click: the pressed look goes and no event is sent.
        if (!inside) break;
        // The toggle event goes out before the box's own event; swapping them would announce the
        // click ahead of the toggle.
        HandleEvent(kEventToggle, this, nullptr);
        HandleEvent(fEventNumber, this, nullptr);
        break;
    default: break;
    }
}

// --- TDialogGroupBox ---------------------------------------------------------------------

void TDialogGroupBox::Draw(const Rect&) {
    DialogPainter p(this);
    if (!p.Ready()) return;
    const DialogColours c = Colours();
    // The frame starts half a line down, so that its top edge runs through the middle of the
    // title.
    const std::int32_t top = p.Font().height() / 2;
    p.Frame(Rect{0, top, fSize.h - 1, fSize.v - 1}, c.shadow);
    // A second frame, one pixel right and down, gives the engraved line together with the first.
    p.Frame(Rect{1, top + 1, fSize.h, fSize.v}, c.light);
    if (fText.empty()) return;
    // Two pixels of room on either side of the text, with the title held to the box's width less
    // 12 so it does not run over the right corner.
    const std::int32_t width = std::min(p.Font().textWidth(fText) + 4, fSize.h - 12);
    const Rect title{6, 0, 6 + width, p.Font().height()};
    // Wipes out the frame behind the title, so it has to come after both frames and before the
    // text.
    p.Fill(title, c.face);
    p.Text(fText, title.offset(2, 0), pixel::kTextSingleLine, c.dark);
}

// --- TSlider -----------------------------------------------------------------------------

namespace {
constexpr std::int32_t kThumbWidth = 11;
// Distance from the view's edge to the thumb's centre at either end of the range: 5 + 4 = 9. The
// thumb reaches 5 pixels from its centre, so it stays 4 pixels inside the view.
constexpr std::int32_t kSliderMargin = kThumbWidth / 2 + 4;
} // namespace

TSlider::TSlider() { fTextStyle = DialogTextStyle(); }

void TSlider::SetRange(std::int32_t minimum, std::int32_t maximum, bool redraw) {
    fMinimum = minimum;
    // A maximum below the minimum is raised to it, which leaves a single position. The current
    // value is then brought into the new range.
    fMaximum = std::max(minimum, maximum);
    SetPosition(fValue, false);
    if (redraw) ForceRedraw();
}

void TSlider::SetPosition(std::int32_t position, bool redraw) {
    SetValue(std::clamp(position, fMinimum, fMaximum), redraw);
}

// Maps a position to the pixel column of the thumb's centre. For a width of 200 and a range of 0
// to 6 the track runs from 9 to 191, so position 3 gives 9 + 3 * 182 / 6 = 100. With one position,
// or no room for a track, it is the left end, which also avoids dividing by zero.
std::int32_t TSlider::ThumbCentre(std::int32_t position) const {
    const std::int32_t left = kSliderMargin;
    const std::int32_t right = fSize.h - kSliderMargin;
    if (fMaximum <= fMinimum || right <= left) return left;
    const std::int64_t span = static_cast<std::int64_t>(fMaximum) - fMinimum;
    return left + static_cast<std::int32_t>((static_cast<std::int64_t>(position) - fMinimum) * (right - left) / span);
}

// The inverse of ThumbCentre, rounded to the nearest position by adding half the width. On the
// same 200-pixel slider, column 60 has offset 51, and (51 * 6 + 91) / 182 gives 2. Columns beyond
// the ends are held to the first or last position, so a drag may leave the slider.
std::int32_t TSlider::PositionAt(std::int32_t h) const {
    const std::int32_t left = kSliderMargin;
    const std::int32_t right = fSize.h - kSliderMargin;
    if (fMaximum <= fMinimum || right <= left) return fMinimum;
    const std::int64_t span = static_cast<std::int64_t>(fMaximum) - fMinimum;
    const std::int64_t width = right - left;
    const std::int64_t offset = std::clamp<std::int64_t>(h - left, 0, width);
    return fMinimum + static_cast<std::int32_t>((offset * span + width / 2) / width);
}

void TSlider::Draw(const Rect&) {
    DialogPainter p(this);
    if (!p.Ready()) return;
    const DialogColours c = Colours();
    // Leaves room below the thumb for the tick marks. A view 30 high has a thumb of 22 from 2 to
    // 24, and ticks from 25 to 28.
    const std::int32_t thumbHeight = std::max(8, fSize.v - 8);
    const std::int32_t centreV = 2 + thumbHeight / 2;
    p.Sunken(Rect{kSliderMargin - 2, centreV - 2, fSize.h - kSliderMargin + 2, centreV + 2});
    const std::int64_t span = static_cast<std::int64_t>(fMaximum) - fMinimum;
    // Ticks are drawn while there are at least two pixels for each step. A track of 182 pixels
    // takes up to 91 steps, so a range of 0 to 6 has ticks and 0 to 9999 has none.
    if (span > 0 && span <= (fSize.h - 2 * kSliderMargin) / 2) {
        for (std::int64_t i = 0; i <= span; ++i) {
            const std::int32_t x = ThumbCentre(fMinimum + static_cast<std::int32_t>(i));
            p.Fill(Rect{x, 3 + thumbHeight, x + 1, 6 + thumbHeight}, c.dark);
        }
    }
    const std::int32_t x = ThumbCentre(fValue);
    const Rect thumb{x - kThumbWidth / 2, 2, x + kThumbWidth / 2 + 1, 2 + thumbHeight};
    p.Fill(thumb, c.face);
    p.Raised(thumb);
}

void TSlider::DoMouseCommand(Point point, InputEventRecord*, std::int32_t, std::int32_t) {
    // A clicked slider also takes over the arrow keys, and an edit field in this window loses its
    // focus.
    if (TDialogWindow* dialog = DialogOf(this)) dialog->SetKeyControl(this);
    BeginTracking(point, this);
}

void TSlider::TrackMouse(std::int32_t phase, TMouseTracker*, Point, Point current, bool) {
    if (phase < 0 || phase > 2) return;
    // The value follows the pointer in all three phases, so a press jumps straight to the position
    // under it; the announcement waits for the release.
    SetPosition(PositionAt(current.h), true);
    // What answers the announcement may free the slider: it comes last.
    if (phase == 2) HandleEvent(fEventNumber, this, nullptr);
}

// Left and Up go down by one, Right and Down go up by one. The limit is compared before stepping,
// so a range that reaches the end of the 32-bit integers cannot overflow.
bool TSlider::DialogKey(plat::VirtualKey key) {
    std::int32_t position = fValue;
    switch (key) {
    case plat::kVkLeft:
    case plat::kVkUp: position = fValue > fMinimum ? fValue - 1 : fMinimum; break;
    case plat::kVkRight:
    case plat::kVkDown: position = fValue < fMaximum ? fValue + 1 : fMaximum; break;
    case plat::kVkHome: position = fMinimum; break;
    case plat::kVkEnd: position = fMaximum; break;
    default: return false;
    }
    // At an end of the range nothing is announced, but the key still counts as taken and does not
    // go on to the default handling.
    if (position != fValue) {
        SetPosition(position, true);
        HandleEvent(fEventNumber, this, nullptr);
    }
    return true;
}

// --- numbers and edit fields ---------------------------------------------------------------

bool ParseDialogInteger(std::string_view text, std::int32_t& out) {
    // Accepts blanks, an optional sign, digits and more blanks, and nothing else: " -12 " gives
    // -12, while "", "-", "- 5" and "12a" fail. The result is written on success alone, so a
    // caller's value survives a failure.
    auto blank = [](char ch) { return ch == ' ' || ch == '\t'; };
    std::size_t i = 0;
    while (i < text.size() && blank(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    const std::size_t digitsStart = i;
    // Gathered in 64 bits and capped just past the 32-bit range, so it cannot overflow.
    constexpr std::int64_t kCap = static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::max()) + 2;
    std::int64_t magnitude = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        magnitude = std::min<std::int64_t>(magnitude * 10 + (text[i] - '0'), kCap);
    }
    if (i == digitsStart) return false;
    while (i < text.size() && blank(text[i])) ++i;
    if (i != text.size()) return false;
    const std::int64_t value = negative ? -magnitude : magnitude;
    // The cap is 2147483649, which is out of range with either sign, so 99999999999 fails just as
    // its negative does. -2147483648 still passes, because the sign is applied in 64 bits.
    if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max()) {
        return false;
    }
    out = static_cast<std::int32_t>(value);
    return true;
}

void TDialogEditField::UseSingleLine() {
    // Does nothing without a widget or when it is already single-line, so it can be called after
    // each base call that may have created one.
    if (!fWidget || !fWidget->GetOptions().multiLine) return;
    CEditWidget::Options options = fWidget->GetOptions();
    options.multiLine = false;
    // The options may be out of date about these two, so the widget's present state is copied in.
    // Without it a hidden or disabled field could come back shown or enabled.
    options.enabled = fWidget->IsEnabled();
    options.shown = fWidget->IsShown();
    // Has to be read before the old widget is replaced, because the focus does not move to the new
    // one by itself.
    const bool focused = fWidget->HasFocus();
    auto single =
        std::make_unique<CEditWidget>(fWidget->GetHost(), fWidget->Frame(), fWidget->GetStyle(), this, options);
    single->SetLimit(fWidget->GetLimit());
    // Limit and text are copied while the old widget still exists; the assignment below destroys
    // it.
    single->SetText(fWidget->GetText(), false);
    fWidget = std::move(single);
    if (focused) fWidget->SetFocus();
}

void TDialogEditField::Open() {
    TEditText::Open();
    UseSingleLine();
}

void TDialogEditField::Draw(const Rect& area) {
    EnsureEditControl();
    // The conversion comes before painting, so that the base draws the single-line widget over the
    // background filled here.
    UseSingleLine();
    DialogPainter p(this);
    p.Fill(Rect{0, 0, fSize.h, fSize.v}, IsEnabled() ? Colours().light : Colours().face);
    TEditText::Draw(area);
}

void TDialogEditField::SetEnabled(bool enabled) {
    // The base call may act on a multi-line widget or create one, so the conversion follows it, as
    // in SetShown and SetEditText.
    TEditText::SetEnabled(enabled);
    UseSingleLine();
}

void TDialogEditField::SetShown(bool shown, bool redraw) {
    TEditText::SetShown(shown, redraw);
    UseSingleLine();
}

void TDialogEditField::SetEditText(const std::string& text, bool redraw) {
    TEditText::SetEditText(text, redraw);
    UseSingleLine();
}

std::string TDialogEditField::GetTextValue() {
    std::string text;
    GetEditText(text);
    return text;
}

void TDialogEditField::SetNumber(std::int32_t value) { SetEditText(std::to_string(value), true); }

// Leaves the argument as it was when the text is empty, is not an integer or does not fit 32 bits.
bool TDialogEditField::GetNumber(std::int32_t& out) { return ParseDialogInteger(GetTextValue(), out); }

// --- TUpDown -----------------------------------------------------------------------------

void TUpDown::SetRange(std::int32_t minimum, std::int32_t maximum) {
    fMinimum = minimum;
    // Keeps the maximum from falling below the minimum, which the clamp in Step needs.
    fMaximum = std::max(minimum, maximum);
}

void TUpDown::Step(std::int32_t delta) {
    if (!fBuddy) return;
    std::int32_t value = fMinimum;
    if (fBuddy->GetNumber(value)) {
        // The sum is made in 64 bits so it cannot overflow, then held to the range. With 0 to 999,
        // a step up from 999 stays there, and a typed 5000 becomes 999 whichever arrow is used.
        value = static_cast<std::int32_t>(
            std::clamp<std::int64_t>(static_cast<std::int64_t>(value) + delta, fMinimum, fMaximum));
    } else {
        // Text that is not a number becomes the minimum itself, without the step added.
        value = fMinimum;
    }
    fBuddy->SetNumber(value);
}

void TUpDown::Draw(const Rect&) {
    DialogPainter p(this);
    if (!p.Ready()) return;
    const DialogColours c = Colours();
    // With an odd height the lower half gets the extra row. TrackMouse divides at the same line,
    // so the arrow drawn under the pointer is the one that acts.
    const std::int32_t middle = fSize.v / 2;
    auto half = [&](const Rect& rect, bool pressed, bool up) {
        p.Fill(rect, c.face);
        if (pressed) {
            p.Frame(rect, c.shadow);
        } else {
            p.Raised(rect);
        }
        p.Arrow(Point{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2}, up, c.dark);
    };
    half(Rect{0, 0, fSize.h, middle}, fPressed > 0, true);
    half(Rect{0, middle, fSize.h, fSize.v}, fPressed < 0, false);
}

void TUpDown::DoMouseCommand(Point point, InputEventRecord*, std::int32_t, std::int32_t) {
    BeginTracking(point, this);
}

void TUpDown::TrackMouse(std::int32_t phase, TMouseTracker*, Point, Point current, bool) {
    switch (phase) {
    case 0:
        // 1 for the upper arrow and -1 for the lower; the sign serves both as the step and as the
        // mark Draw uses for the pressed half.
        fPressed = current.v < fSize.v / 2 ? 1 : -1;
        Step(fPressed);
        ForceRedraw();
        break;
    case 2:
        fPressed = 0;
        ForceRedraw();
        // The value has changed at the press already. This announcement comes last, after the
        // arrow has been released on screen.
        HandleEvent(fEventNumber, this, nullptr);
        break;
    default: break;
    }
}
