/*
 * Edits, lays out and paints a text held as one byte per character in Latin-1.
 * RouteInputToEditWidget hands input to the one focused widget: keys become caret moves and edits,
 * and typed UTF-8 is converted before it is inserted. The selection is the range between fAnchor
 * and fCaret, which may stand in either order. Wrapped lines are not stored: Lines lays the text
 * out afresh for each caret position, hit test and paint. Edits and caret moves scroll the caret
 * into view before the client is told, since the client may paint at once.
 */
#include "framework/EditWidget.h"

#include <algorithm>

#include "framework/HostWindow.h"
#include "gfx/PortDC.h"
#include "gfx/QuickDraw.h"
#include "port/plat/Hosts.h"
#include "port/pixel/Palette.h"

namespace {

// One pointer serves every widget, so at most one has the focus. It does not own the widget; the
// destructor clears it.
CEditWidget* gFocusedEditWidget = nullptr;

// The border, and the blank between it and the text on the left and right.
constexpr std::int32_t kBorder = 1;
constexpr std::int32_t kMargin = 1;

// Colours (palette indexes, or RGB values drawn in the nearest index).

std::size_t Clamp(std::int32_t offset, std::size_t size) {
    // Negative values are caught before the cast, which would turn them into huge offsets and so
    // into the end of the text.
    if (offset < 0) return 0;
    return std::min(static_cast<std::size_t>(offset), size);
}

} // namespace

// Turns UTF-8 into one byte per character, dropping whatever Latin-1 cannot print. The bytes C3 A9
// give (3 << 6) | 0x29 = E9, a single byte; the euro sign, 20AC, is left out with no substitute.
std::string Latin1FromUtf8(std::string_view utf8) {
    std::string out;
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        std::uint32_t code = 0;
        std::size_t length = 0;
        if (lead < 0x80) {
            code = lead;
            length = 1;
        } else if ((lead & 0xE0) == 0xC0) {
            code = lead & 0x1F;
            length = 2;
        } else if ((lead & 0xF0) == 0xE0) {
            code = lead & 0x0F;
            length = 3;
        } else if ((lead & 0xF8) == 0xF0) {
            code = lead & 0x07;
            length = 4;
        } else {
            ++i; // a stray continuation byte or an invalid lead
            continue;
        }
        // A sequence cut short by the end of the input ends the conversion; what came before it is
        // kept.
        if (i + length > utf8.size()) break;
        bool valid = true;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(utf8[i + k]);
            if ((next & 0xC0) != 0x80) {
                valid = false;
                break;
            }
            code = (code << 6) | (next & 0x3F);
        }
        if (!valid) {
            // Only the lead byte is skipped, so a valid character right after a broken sequence is
            // still read.
            ++i;
            continue;
        }
        i += length;
        // Control codes are dropped, line feeds included; a new line comes from the Return key in
        // HandleKeyDown instead.
        const bool printable = (code >= 0x20 && code < 0x7F) || (code >= 0xA0 && code <= 0xFF);
        if (printable) out.push_back(static_cast<char>(code));
    }
    return out;
}

// The reverse of Latin1FromUtf8: each byte from 80 up becomes two, so E9 gives C0 | 3 = C3 and 80
// | 29 = A9 (all hexadecimal).
std::string Utf8FromLatin1(std::string_view latin1) {
    std::string out;
    out.reserve(latin1.size());
    for (const char c : latin1) {
        const auto code = static_cast<unsigned char>(c);
        if (code < 0x80) {
            out.push_back(c);
        } else {
            out.push_back(static_cast<char>(0xC0 | (code >> 6)));
            out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        }
    }
    return out;
}

CEditWidget* GetFocusedEditWidget() { return gFocusedEditWidget; }

bool RouteInputToEditWidget(const CHostWindow* host, const plat::InputEvent& event) {
    CEditWidget* widget = gFocusedEditWidget;
    // The focus pointer spans all windows, so input that came to another host is refused and stays
    // with the caller.
    if (!widget || !host || widget->GetHost() != host) return false;
    switch (event.kind) {
    case plat::InputKind::KeyDown: return widget->HandleKeyDown(event.key, event.mods);
    case plat::InputKind::Text: return widget->HandleText(event.text);
    default: return false;
    }
}

// --- making and ending -------------------------------------------------------------------

CEditWidget::CEditWidget(CHostWindow* host, const Rect& frame, const TextStyle& style, TEditWidgetClient* client,
                         const Options& options)
    : fHost(host),
      fFrame(frame),
      fStyle(style),
      fClient(client),
      fOptions(options),
      fEnabled(options.enabled),
      fShown(options.shown) {}

CEditWidget::~CEditWidget() {
    // Without this, the next routed key would reach a destroyed widget.
    if (gFocusedEditWidget == this) gFocusedEditWidget = nullptr;
}

void CEditWidget::LookChanged() {
    if (fClient) fClient->EditLookChanged();
}

void CEditWidget::TextChanged() {
    if (fClient) fClient->EditTextChanged();
}

// --- text and selection ------------------------------------------------------------------

void CEditWidget::SetText(std::string_view text, bool notify) {
    // The text is taken whole: the limit applies only in ReplaceSelection, so the widget can hold
    // more than the limit.
    fText.assign(text);
    fAnchor = fCaret = 0;
    fTopLine = 0;
    if (notify) TextChanged();
}

// Typing and Return both come through here. The inserted text is cut to the room left once the
// selection is gone: with a limit of 10 and 9 characters of which 2 are selected, 7 are kept and 3
// of the new ones fit.
bool CEditWidget::ReplaceSelection(std::string_view text) {
    if (!fEnabled || !fShown) return false;
    const std::size_t start = SelectionStart();
    const std::size_t end = SelectionEnd();
    std::string_view insert = text;
    if (fLimit != 0) {
        const std::size_t kept = fText.size() - (end - start);
        // SetText may have left more than the limit, and the unsigned subtraction would then wrap
        // round to a huge room.
        const std::size_t room = kept < fLimit ? fLimit - kept : 0;
        insert = insert.substr(0, room);
    }
    // With a selection the edit goes ahead even when nothing fits, and the selected text is simply
    // removed.
    if (start == end && insert.empty()) return false;
    fText.replace(start, end - start, insert);
    fAnchor = fCaret = start + insert.size();
    ScrollCaretIntoView();
    TextChanged();
    return true;
}

void CEditWidget::SetSelection(std::int32_t anchor, std::int32_t caret) {
    const std::size_t newCaret = caret < 0 ? fText.size() : Clamp(caret, fText.size());
    // A negative anchor drops the selection where the caret stands, and the caret argument is then
    // ignored.
    if (anchor < 0) {
        fAnchor = fCaret;
    } else {
        fAnchor = Clamp(anchor, fText.size());
        fCaret = newCaret;
    }
    ScrollCaretIntoView();
    LookChanged();
}

void CEditWidget::MoveCaret(std::size_t offset, bool extend) {
    fCaret = std::min(offset, fText.size());
    if (!extend) fAnchor = fCaret;
    ScrollCaretIntoView();
}

// Removes the selection, or with none the one character before or after the caret. A character is
// one byte here, so a step of one cannot split it.
void CEditWidget::Erase(bool backward) {
    if (!fEnabled || !fShown) return;
    std::size_t start = SelectionStart();
    std::size_t end = SelectionEnd();
    if (start == end) {
        if (backward) {
            if (start == 0) return;
            --start;
        } else {
            if (end >= fText.size()) return;
            ++end;
        }
    }
    fText.erase(start, end - start);
    fAnchor = fCaret = start;
    ScrollCaretIntoView();
    TextChanged();
}

// --- look and place ----------------------------------------------------------------------

void CEditWidget::SetStyle(const TextStyle& style) {
    if (style == fStyle) return;
    fStyle = style;
    // A new font can change both the wrapping and the number of lines that fit, so the caret may
    // have left the view.
    ScrollCaretIntoView();
    LookChanged();
}

void CEditWidget::SetMultiLine(bool multiLine) {
    if (multiLine == fOptions.multiLine) return;
    fOptions.multiLine = multiLine;
    // The old top line counted lines of the other layout and means nothing in the new one.
    fTopLine = 0;
    ScrollCaretIntoView();
    LookChanged();
}

void CEditWidget::SetEnabled(bool enabled) {
    if (enabled == fEnabled) return;
    fEnabled = enabled;
    LookChanged();
}

void CEditWidget::SetShown(bool shown) {
    if (shown == fShown) return;
    fShown = shown;
    LookChanged();
}

void CEditWidget::MoveTo(Point topLeft) {
    // The size is kept, so wrapping and scrolling still hold. The client gets no notice, and the
    // redraw is left to the caller.
    fFrame = Rect::FromSize(topLeft.h, topLeft.v, fFrame.width(), fFrame.height());
}

// --- focus -------------------------------------------------------------------------------

void CEditWidget::SetFocus() {
    // The host is given the system focus even when this widget already has the widget focus, since
    // the two can differ.
    if (fHost && fHost->HasHandle()) plat::Hosts().setFocus(fHost->GetHostId());
    if (gFocusedEditWidget == this) return;
    CEditWidget* previous = gFocusedEditWidget;
    // The pointer changes before either notice, because HasFocus reads it when the widgets are
    // painted.
    gFocusedEditWidget = this;
    if (previous) previous->LookChanged();
    LookChanged();
}

void CEditWidget::KillFocus() {
    if (gFocusedEditWidget != this) return;
    gFocusedEditWidget = nullptr;
    LookChanged();
}

bool CEditWidget::HasFocus() const { return gFocusedEditWidget == this; }

// --- layout ------------------------------------------------------------------------------

const pixel::Font& CEditWidget::Font() const { return GetStyleFont(&fStyle); }

// Justification 1 centres, -1 aligns right, and other values align left.
unsigned CEditWidget::AlignFlags() const {
    return fOptions.justification == 1    ? pixel::kTextCenter
           : fOptions.justification == -1 ? pixel::kTextRight
                                           : pixel::kTextLeft;
}

Rect CEditWidget::TextBox() const {
    return Rect{fFrame.left + kBorder + kMargin, fFrame.top + kBorder, fFrame.right - kBorder - kMargin,
                fFrame.bottom - kBorder};
}

// The result is never empty, which lets callers index it and subtract one from its size.
std::vector<pixel::TextLine> CEditWidget::Lines() const {
    const unsigned flags = fOptions.multiLine ? pixel::kTextWordBreak : pixel::kTextSingleLine;
    std::vector<pixel::TextLine> lines = pixel::LayoutText(Font(), fText, TextBox().width(), flags);
    // After a final line feed the caret needs an empty line of its own to stand on, so one is
    // added that starts at the end of the text.
    if (lines.empty() || (fOptions.multiLine && !fText.empty() && fText.back() == '\n')) {
        lines.push_back(pixel::TextLine{fText.size(), 0, 0});
    }
    return lines;
}

// Finds the last line starting at or before the offset, so an offset exactly at a wrap belongs to
// the lower line.
std::size_t CEditWidget::LineOf(const std::vector<pixel::TextLine>& lines, std::size_t offset) const {
    std::size_t found = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].start <= offset) found = i;
    }
    return found;
}

std::int32_t CEditWidget::XOf(const std::vector<pixel::TextLine>& lines, std::size_t line,
                              std::size_t offset) const {
    const pixel::TextLine& l = lines[line];
    // An offset among the blanks dropped at a wrap stands at the end of its line.
    const std::size_t end = std::min(std::max(offset, l.start), l.start + l.length);
    return pixel::LineLeft(l, TextBox(), AlignFlags()) +
           Font().textWidth(std::string_view(fText).substr(l.start, end - l.start));
}

// Picks the gap between characters nearest to x. A character 7 wide splits at 3 + 1 = 4: x from 0
// to 3 within it gives the offset before it, 4 to 6 the offset after it. Beyond the last character
// the result is the line's end.
std::size_t CEditWidget::OffsetInLine(const std::vector<pixel::TextLine>& lines, std::size_t line,
                                      std::int32_t x) const {
    const pixel::TextLine& l = lines[line];
    const pixel::Font& font = Font();
    std::int32_t left = pixel::LineLeft(l, TextBox(), AlignFlags());
    for (std::size_t i = 0; i < l.length; ++i) {
        const std::int32_t width = font.charWidth(static_cast<unsigned char>(fText[l.start + i]));
        if (x < left + width / 2 + width % 2) return l.start + i;
        left += width;
    }
    return l.start + l.length;
}

std::size_t CEditWidget::VisibleLines() const {
    const std::int32_t height = std::max(Font().height(), 1);
    // Counts whole lines only, but at least one, so that a very low field can still scroll to the
    // caret.
    return static_cast<std::size_t>(std::max(TextBox().height() / height, 1));
}

void CEditWidget::ScrollCaretIntoView() {
    const std::vector<pixel::TextLine> lines = Lines();
    const std::size_t line = LineOf(lines, fCaret);
    const std::size_t visible = VisibleLines();
    if (line < fTopLine) fTopLine = line;
    if (line >= fTopLine + visible) fTopLine = line - visible + 1;
    if (fTopLine >= lines.size()) fTopLine = lines.size() - 1;
}

Rect CEditWidget::CaretRect() const {
    const std::vector<pixel::TextLine> lines = Lines();
    const std::size_t line = LineOf(lines, fCaret);
    const std::int32_t height = Font().height();
    const std::int32_t top =
        TextBox().top + (static_cast<std::int32_t>(line) - static_cast<std::int32_t>(fTopLine)) * height;
    const std::int32_t x = XOf(lines, line, fCaret);
    return Rect{x, top, x + 1, top + height};
}

std::size_t CEditWidget::OffsetAt(Point point) const {
    const std::vector<pixel::TextLine> lines = Lines();
    const std::int32_t height = std::max(Font().height(), 1);
    const std::int32_t dy = point.v - TextBox().top;
    // Division rounds toward zero, so a point just above the text would otherwise count as row 0.
    // With -1 a drag above the box reaches the line before the top one and scrolls up.
    const std::int32_t row = dy < 0 ? -1 : dy / height;
    const std::int32_t line = std::clamp(static_cast<std::int32_t>(fTopLine) + row, 0,
                                         static_cast<std::int32_t>(lines.size()) - 1);
    return OffsetInLine(lines, static_cast<std::size_t>(line), point.h);
}

// --- input -------------------------------------------------------------------------------

bool CEditWidget::HandleKeyDown(plat::VirtualKey key, std::uint16_t mods) {
    if (!fShown || !fEnabled) return false;
    const bool shift = (mods & plat::kModShift) != 0;
    const bool control = (mods & plat::kModControl) != 0;
    const bool selected = fAnchor != fCaret;
    const std::size_t before = fCaret;
    const std::size_t anchorBefore = fAnchor;
    switch (key) {
    case plat::kVkLeft:
        // Without Shift, an arrow key first collapses a selection to its edge on that side instead
        // of moving one further.
        MoveCaret(selected && !shift ? SelectionStart() : (fCaret > 0 ? fCaret - 1 : 0), shift);
        break;
    case plat::kVkRight:
        MoveCaret(selected && !shift ? SelectionEnd() : std::min(fCaret + 1, fText.size()), shift);
        break;
    case plat::kVkUp:
    case plat::kVkDown: {
        if (!fOptions.multiLine) return false; // no other line: the window's
        const std::vector<pixel::TextLine> lines = Lines();
        const std::size_t line = LineOf(lines, fCaret);
        const bool up = key == plat::kVkUp;
        if ((up && line == 0) || (!up && line + 1 >= lines.size())) {
            // The caret has nowhere to go, but without Shift this still drops the selection.
            MoveCaret(fCaret, shift);
            break;
        }
        // The column is taken from the caret's present x each time, not remembered, so passing
        // through a short line shifts it.
        MoveCaret(OffsetInLine(lines, up ? line - 1 : line + 1, XOf(lines, line, fCaret)), shift);
        break;
    }
    case plat::kVkHome:
    case plat::kVkEnd: {
        const bool home = key == plat::kVkHome;
        if (control) {
            MoveCaret(home ? 0 : fText.size(), shift);
            break;
        }
        const std::vector<pixel::TextLine> lines = Lines();
        const pixel::TextLine& l = lines[LineOf(lines, fCaret)];
        MoveCaret(home ? l.start : l.start + l.length, shift);
        break;
    }
    // The key counts as used even when there is nothing to erase.
    case plat::kVkBack: Erase(true); return true;
    case plat::kVkDelete: Erase(false); return true;
    case plat::kVkReturn:
        if (!fOptions.multiLine) return false;
        ReplaceSelection("\n");
        return true;
    default: return false;
    }
    // The anchor is compared too, since dropping a selection can leave the caret where it was.
    if (fCaret != before || fAnchor != anchorBefore) LookChanged();
    return true;
}

bool CEditWidget::HandleText(std::string_view utf8) {
    if (!fShown || !fEnabled || !HasFocus()) return false;
    const std::string text = Latin1FromUtf8(utf8);
    if (!text.empty()) ReplaceSelection(text);
    // Text that converts to nothing or does not fit is still used up, so the window does not act
    // on it.
    return true;
}

void CEditWidget::MouseDown(Point point) {
    SetFocus();
    const std::size_t offset = OffsetAt(point);
    // SetFocus has already asked for any redraw that the focus change needs.
    if (offset == fCaret && fAnchor == fCaret) return;
    MoveCaret(offset, false);
    LookChanged();
}

// The anchor stays where MouseDown put it, so the selection grows or shrinks from there.
void CEditWidget::MouseDrag(Point point) {
    const std::size_t offset = OffsetAt(point);
    if (offset == fCaret) return;
    MoveCaret(offset, true);
    LookChanged();
}

// --- drawing -----------------------------------------------------------------------------

void CEditWidget::Paint(const CDC& dc, const WidgetColours& colours) const {
    if (!fShown) return;
    // The clip is narrowed on copies, leaving the caller's context as it was.
    CDC context(dc);
    context.IntersectClipRect(fFrame);
    context.FrameRect(fFrame, colours.dark);

    CDC inside(context);
    // The second clip keeps text, highlight and caret off the border, including a last line that
    // only partly fits.
    inside.IntersectClipRect(Rect{fFrame.left + kBorder, fFrame.top + kBorder, fFrame.right - kBorder,
                                  fFrame.bottom - kBorder});
    const pixel::Font& font = Font();
    const std::vector<pixel::TextLine> lines = Lines();
    const Rect box = TextBox();
    const std::uint8_t ink = fEnabled ? colours.dark : colours.shadow;
    const bool focused = HasFocus();
    const std::size_t selStart = SelectionStart();
    const std::size_t selEnd = SelectionEnd();
    const std::string_view text(fText);

    std::int32_t y = box.top;
    for (std::size_t i = fTopLine; i < lines.size() && y < box.bottom; ++i, y += font.height()) {
        const pixel::TextLine& l = lines[i];
        const std::int32_t left = pixel::LineLeft(l, box, AlignFlags());
        inside.DrawRun(font, left, y + font.ascent(), text.substr(l.start, l.length), ink);
        if (!focused) continue;
        // The selection is cut to this line: for a line at 10 with length 5 and a selection from 8
        // to 13, a is 10 and b is 13. When a reaches b, the line holds none of it.
        const std::size_t a = std::max(selStart, l.start);
        const std::size_t b = std::min(selEnd, l.start + l.length);
        if (a >= b) continue;
        const std::int32_t x0 = left + font.textWidth(text.substr(l.start, a - l.start));
        const std::int32_t x1 = x0 + font.textWidth(text.substr(a, b - a));
        inside.FillRect(Rect{x0, y, x1, y + font.height()}, colours.highlight);
        // The fill has covered the selected characters, so they are drawn again on top in the
        // highlight's text colour.
        inside.DrawRun(font, x0, y + font.ascent(), text.substr(a, b - a), colours.highlightText);
    }
    // The caret comes last so that neither text nor highlight covers it.
    if (focused && fEnabled) inside.FillRect(CaretRect(), colours.dark);
}
