#pragma once
// CEditWidget: the text editor an edit field (TEditText) puts over its frame while it is
// open, shown and enabled. It stands where a window system's edit control would: it keeps
// the text while it exists, takes typed text and editing keys while it has the keyboard
// focus, shows a caret and a selection, and tells its field when the text changed.
//
// Geometry. The widget lives in one host window (CHostWindow) and its frame is given in
// that host's client coordinates, the global space of the field's tree. It has a
// one-pixel border; the text inside wraps between words (multi-line, the default) or stays
// on one line (single-line), each line aligned left, centred or right; line breaks are
// "\n". When the text is taller than the frame,
// the lines scroll so that the caret stays in view.
//
// Drawing. The field calls Paint while its tree is drawn: the widget draws no background
// (the views behind the field show through), then its border, its text in the font of its
// text style, the selection (only while it has the focus) and the caret (a one-pixel bar,
// while it has the focus), in the widget colours the field gives (framework/WidgetPainter.h:
// border, text and caret dark, the selection highlighted). A disabled widget shows its
// text in the shadow colour.
//
// Text. The text is 8-bit, in the code page of the game's strings (Latin-1). Typed text
// arrives as UTF-8 (plat::InputKind::Text); characters outside Latin-1 and control
// characters are left out. Typing replaces the selection and never makes the text longer
// than the limit (what does not fit is left out); SetText sets the whole text whatever
// its length.
//
// Keys (while it has the focus, is shown and enabled): Left, Right, Home and End move the
// caret, and so do Up and Down in a multi-line widget (with Shift they extend the
// selection; Ctrl+Home and Ctrl+End go to the start and end of the text); Backspace and
// Delete remove the selection or one character; Return starts a new line in a multi-line
// widget. Other keys (Up, Down and Return of a single-line widget among them) are left to
// the host.
//
// Focus. At most one widget has the keyboard focus. The hosts give key and text events to
// RouteInputToEditWidget first; it hands them to the focused widget when it lives in that
// host.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "framework/WidgetPainter.h"
#include "gfx/QDTypes.h"
#include "port/pixel/Font.h"
#include "port/plat/Input.h"

class CDC;
class CHostWindow;

// What a widget tells the field it belongs to.
class TEditWidgetClient {
public:
    virtual ~TEditWidgetClient() = default;
    // The text changed (typed, removed, or set): the field shows it again at once.
    virtual void EditTextChanged() = 0;
    // Only the caret, the selection, the focus or the look changed: the field repaints.
    virtual void EditLookChanged() = 0;
};

class CEditWidget {
public:
    struct Options {
        bool multiLine = true;
        std::int16_t justification = 0; // 0 left, 1 centred, -1 right
        bool shown = true;
        bool enabled = true;
    };

    // A widget over `frame` (host client coordinates) with the text style's font, no text
    // and no limit.
    CEditWidget(CHostWindow* host, const Rect& frame, const TextStyle& style, TEditWidgetClient* client,
                const Options& options);
    // Gives up the keyboard focus (the client is not told).
    ~CEditWidget();
    CEditWidget(const CEditWidget&) = delete;
    CEditWidget& operator=(const CEditWidget&) = delete;

    // --- text --------------------------------------------------------------------------
    const std::string& GetText() const { return fText; }
    // The whole text, whatever its length; the caret goes to the start with nothing
    // selected. With notify the client hears of the change.
    void SetText(std::string_view text, bool notify = true);
    // The longest text typing may make; 0 means no limit.
    void SetLimit(std::size_t limit) { fLimit = limit; }
    std::size_t GetLimit() const { return fLimit; }
    // Replaces the selection by the text (8-bit) as typing does: cut to the room left by
    // the limit. Nothing while the widget is disabled or hidden. True when the text changed.
    bool ReplaceSelection(std::string_view text);

    // --- selection ---------------------------------------------------------------------
    // Selects from `anchor` to `caret` (the caret is where it ends), each cut to the text:
    // a negative caret stands for the end of the text, so (0, -1) selects everything; a
    // negative anchor removes the selection and leaves the caret where it is. The caret
    // is scrolled into view.
    void SetSelection(std::int32_t anchor, std::int32_t caret);
    void SelectAll() { SetSelection(0, -1); }
    std::size_t SelectionStart() const { return fAnchor < fCaret ? fAnchor : fCaret; }
    std::size_t SelectionEnd() const { return fAnchor < fCaret ? fCaret : fAnchor; }
    std::size_t Caret() const { return fCaret; }

    // --- look and place ----------------------------------------------------------------
    void SetStyle(const TextStyle& style);
    const TextStyle& GetStyle() const { return fStyle; }
    // Wrapped lines that Return adds to, or one line (Return is left to the host).
    void SetMultiLine(bool multiLine);
    void SetEnabled(bool enabled);
    bool IsEnabled() const { return fEnabled; }
    void SetShown(bool shown);
    bool IsShown() const { return fShown; }
    // Moves the frame's top-left corner there (host client coordinates); the size stays.
    void MoveTo(Point topLeft);
    const Rect& Frame() const { return fFrame; }
    CHostWindow* GetHost() const { return fHost; }
    const Options& GetOptions() const { return fOptions; }

    // --- focus -------------------------------------------------------------------------
    // Takes the keyboard focus from the widget that had it, and makes the widget's host the
    // platform's focus host, so that keys come to it.
    void SetFocus();
    void KillFocus();
    bool HasFocus() const;

    // --- input (host client coordinates) -----------------------------------------------
    // An editing key (see the top of this file): true when the widget took it.
    bool HandleKeyDown(plat::VirtualKey key, std::uint16_t mods);
    // Typed text (UTF-8) replaces the selection. True when the widget took it (it is shown,
    // enabled and focused), whether or not anything fitted.
    bool HandleText(std::string_view utf8);
    // A press takes the focus and puts the caret at the point; a drag extends the
    // selection to the point.
    void MouseDown(Point point);
    void MouseDrag(Point point);

    // --- drawing and geometry (host client coordinates) --------------------------------
    // Draws the widget into the context (see the top of this file); nothing while hidden.
    void Paint(const CDC& dc, const WidgetColours& colours) const;
    // The rectangle the text is laid out in: the frame less the border and a margin.
    Rect TextBox() const;
    // Where the caret stands: one pixel wide, a line high (whether or not it is in view).
    Rect CaretRect() const;
    // The text offset nearest to the point.
    std::size_t OffsetAt(Point point) const;
    // The first line in view.
    std::size_t TopLine() const { return fTopLine; }

private:
    // The text's lines: wrapped, with an empty line after a final line break (and for an
    // empty text), so that every offset has a line.
    std::vector<pixel::TextLine> Lines() const;
    const pixel::Font& Font() const;
    unsigned AlignFlags() const;
    std::size_t LineOf(const std::vector<pixel::TextLine>& lines, std::size_t offset) const;
    std::int32_t XOf(const std::vector<pixel::TextLine>& lines, std::size_t line, std::size_t offset) const;
    std::size_t OffsetInLine(const std::vector<pixel::TextLine>& lines, std::size_t line, std::int32_t x) const;
    std::size_t VisibleLines() const;
    void ScrollCaretIntoView();
    // Puts the caret at the offset; the anchor follows unless the selection is extended.
    void MoveCaret(std::size_t offset, bool extend);
    // Removes the selection, or the character before (backward) or after the caret.
    void Erase(bool backward);
    void LookChanged();
    void TextChanged();

    CHostWindow* fHost;
    Rect fFrame;
    TextStyle fStyle;
    TEditWidgetClient* fClient;
    Options fOptions;
    bool fEnabled;
    bool fShown;
    std::string fText;
    std::size_t fLimit = 0;
    std::size_t fAnchor = 0;
    std::size_t fCaret = 0;
    std::size_t fTopLine = 0;
};

// The widget with the keyboard focus; null when none has it.
CEditWidget* GetFocusedEditWidget();
// Gives a key or text event that reached the host to the focused widget when it lives in
// that host. True when the widget took the event (the host then does nothing more with it).
bool RouteInputToEditWidget(const CHostWindow* host, const plat::InputEvent& event);
// The text in the 8-bit code page: characters outside Latin-1 and control characters are
// left out, as are bytes that do not form UTF-8.
std::string Latin1FromUtf8(std::string_view utf8);
// The 8-bit text (Latin-1) as UTF-8.
std::string Utf8FromLatin1(std::string_view latin1);
