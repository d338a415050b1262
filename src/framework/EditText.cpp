/*
 * Runs an editable text field whose text lives in one of two places: fText while there is no edit
 * widget, the widget once there is one. EnsureEditControl carries the text into a new widget and
 * DestroyEditControl brings it back, so fText may be stale in between and reads must go through
 * GetEditText. Changes of state, place and style are recorded by the field first and then passed
 * to the widget. The widget answers through EditTextChanged and EditLookChanged, which make the
 * field redraw.
 */
#include "framework/EditText.h"

#include "framework/Failure.h"
#include "framework/MouseTracker.h"
#include "framework/WidgetPainter.h"
#include "gfx/QuickDraw.h"

KV_IMPLEMENT_CLASS(TEditText, TStaticText)

namespace {

constexpr std::int16_t kDefaultMaxLength = 255;

// Zero and negative lengths both become 0, which the widget takes as no limit on typing.
std::size_t LimitOf(std::int16_t maxLength) { return maxLength > 0 ? static_cast<std::size_t>(maxLength) : 0; }

} // namespace

TEditText::TEditText() {
    fSubviewsWantCursor = 0;
    fEventNumber = kEventEditText;
    fMaxLength = kDefaultMaxLength;
}

TEditText::TEditText(const TEditText& other)
    : TStaticText(other), TEditWidgetClient(), fMaxLength(other.fMaxLength), fSingleLine(other.fSingleLine),
      fOpaque(other.fOpaque) {
    // The base copy took the other field's fText, which may be older than what its widget holds.
    if (other.fWidget) fText = other.fWidget->GetText();
}

TEditText::~TEditText() = default;

void TEditText::IEditText(TView* superview, Point location, Point size, std::int16_t maxLength) {
    IStaticText(superview, location, size, 5, 5, -1, 0);
    fMaxLength = maxLength;
    SetEnabled(true);
}

void TEditText::SetMaxLength(std::int16_t maxLength) {
    fMaxLength = maxLength;
    if (fWidget) fWidget->SetLimit(LimitOf(maxLength));
}

// --- the widget's lifetime ---------------------------------------------------------------

void TEditText::EnsureEditControl() {
    // Callers need not test anything first: a call with a widget present, or before the field can
    // have one, does nothing.
    if (fWidget || !IsShown() || !IsEnabled() || !fHostWindow) return;
    Rect frame;
    GetGlobalFrame(frame);
    CEditWidget::Options options;
    options.multiLine = !fSingleLine;
    options.justification = fJustification;
    options.shown = true;
    options.enabled = true;
    fWidget = std::make_unique<CEditWidget>(fHostWindow, frame, fTextStyle, this, options);
    fWidget->SetLimit(LimitOf(fMaxLength));
    // The text goes in without a notice, because this can run inside Draw and EditTextChanged
    // would ask for another repaint there.
    if (!fText.empty()) fWidget->SetText(fText, false);
    // This must follow SetText, which puts the caret and anchor back to 0.
    if (fSelectionWanted) fWidget->SetSelection(fWantedStart, fWantedEnd);
    if (fFocusWanted) fWidget->SetFocus();
    fSelectionWanted = fFocusWanted = false;
}

void TEditText::DestroyEditControl() {
    if (!fWidget) return;
    // The text has to be read before the reset, which destroys the only current copy.
    fText = fWidget->GetText();
    fWidget.reset();
}

void TEditText::Free() {
    DestroyEditControl();
    TStaticText::Free();
}

void TEditText::Open() { EnsureEditControl(); }

void TEditText::Close() {
    if (!fWidget) return;
    DestroyEditControl();
    // Nothing covers the place any more: the field draws its text itself again.
    ForceRedraw();
}

// --- drawing and state -------------------------------------------------------------------

void TEditText::SetSingleLine(bool singleLine) {
    fSingleLine = singleLine;
    if (fWidget) fWidget->SetMultiLine(!singleLine);
}

void TEditText::SetOpaque(bool opaque) {
    if (opaque == fOpaque) return;
    fOpaque = opaque;
    ForceRedraw();
}

std::string TEditText::CurrentText() {
    std::string text;
    GetEditText(text);
    return text;
}

void TEditText::Draw(const Rect& area) {
    // A field that became able to have a widget since the last call gets it here, so the first
    // paint already shows the widget.
    EnsureEditControl();
    if (fOpaque) {
        const TWidgetPainter painter(this);
        painter.Fill(Rect{0, 0, fSize.h, fSize.v}, IsEnabled() ? painter.Colours().light : painter.Colours().face);
    }
    if (!fWidget) {
        TStaticText::Draw(area);
        return;
    }
    if (const CDC* dc = GetCurrentDC()) fWidget->Paint(*dc, WidgetColoursOf(this));
}

void TEditText::SetEnabled(bool enabled) {
    TStaticText::SetEnabled(enabled);
    if (fWidget) {
        fWidget->SetEnabled(enabled);
    } else {
        // This is reached on disabling too; EnsureEditControl tests the new state itself and then
        // makes nothing.
        EnsureEditControl();
    }
}

void TEditText::SetShown(bool shown, bool redraw) {
    if (IsShown() == shown) return;
    // The flag is stored before the calls below because EnsureEditControl reads it through
    // IsShown.
    fShown = shown ? 1 : 0;
    if (redraw) ForceRedraw();
    if (fWidget) {
        fWidget->SetShown(shown);
    } else {
        EnsureEditControl();
    }
}

bool TEditText::BecomeTarget() {
    // A window made and not yet open has no widget: the field takes the typing once it opens.
    if (fWidget) fWidget->SetFocus();
    else fFocusWanted = true;
    return true;
}

void TEditText::ComputeOrigin() {
    TStaticText::ComputeOrigin();
    // The widget's frame is in global coordinates, so it has to be moved whenever the field's
    // origin is worked out again.
    if (fWidget) fWidget->MoveTo(fGlobalOrigin);
}

void TEditText::SetTextStyle(const TextStyle& style, bool redraw) {
    TStaticText::SetTextStyle(style, redraw);
    if (fWidget) fWidget->SetStyle(style);
}

// --- mouse -------------------------------------------------------------------------------

bool TEditText::HandleMouseDown(Point point, InputEventRecord* event, std::int32_t a, std::int32_t b) {
    if (!TStaticText::HandleMouseDown(point, event, a, b)) return false;
    HandleEvent(fEventNumber, this, nullptr);
    return true;
}

void TEditText::DoMouseCommand(Point point, InputEventRecord* event, std::int32_t a, std::int32_t b) {
    if (!HasLiveWidget()) {
        TStaticText::DoMouseCommand(point, event, a, b);
        return;
    }
    Point global;
    // The widget compares points with its global frame, while the mouse arrives in the field's own
    // coordinates.
    PointToGlobal(point.h, point.v, global);
    fWidget->MouseDown(global);
    BeginTracking(point, this);
}

void TEditText::TrackMouse(std::int32_t phase, TMouseTracker* tracker, Point previous, Point current, bool down) {
    if (!HasLiveWidget()) {
        TStaticText::TrackMouse(phase, tracker, previous, current, down);
        return;
    }
    if (phase != 1 && phase != 2) return;
    Point global;
    PointToGlobal(current.h, current.v, global);
    fWidget->MouseDrag(global);
}

// --- the widget's notices ----------------------------------------------------------------

void TEditText::EditTextChanged() {
    // Update paints right away, so the widget must have finished its change, caret and scrolling
    // included, before it sends this notice.
    ForceRedraw();
    Update();
}

void TEditText::EditLookChanged() { ForceRedraw(); }

// --- text --------------------------------------------------------------------------------

void TEditText::SetSelection(std::int32_t start, std::int32_t end, std::int32_t) {
    if (!fWidget) {
        fSelectionWanted = true;
        // Kept as 16-bit values, as in the direct call below. An end of 65535 becomes -1, which
        // the widget reads as the end of the text, so 0 to 65535 selects everything.
        fWantedStart = static_cast<std::int16_t>(start);
        fWantedEnd = static_cast<std::int16_t>(end);
        return;
    }
    fWidget->SetSelection(static_cast<std::int16_t>(start), static_cast<std::int16_t>(end));
}

void TEditText::GetEditText(std::string& out) { out = fWidget ? fWidget->GetText() : fText; }

void TEditText::SetEditText(const std::string& text, bool redraw) {
    // A negative maximum skips this check, but 0 reports any text that is not empty.
    if (fMaxLength >= 0 && text.size() > static_cast<std::size_t>(fMaxLength)) KV_FAIL_ASSERTION();
    EnsureEditControl();
    if (fWidget) {
        // From here fText is left as it was; DestroyEditControl refreshes it when the widget goes.
        fWidget->SetText(text);
        return;
    }
    if (text == fText) return;
    fText = text;
    if (redraw) ForceRedraw();
}
