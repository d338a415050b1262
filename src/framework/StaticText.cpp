/*
 * Lays out and draws wrapped text through the current drawing context. Draw takes the text
 * rectangle, converts it to global coordinates and hands it to DrawWrappedText, which
 * DrawTextInRect also uses with a different colour. Drawing and measuring share the same font
 * lookup, line-break conversion and layout flags, so GetTextHeight stays in step with what is
 * shown. The shadow methods are thin adapters over the ordinary text methods.
 */
#include "framework/StaticText.h"

#include "gfx/PortDC.h"
#include "gfx/QuickDraw.h"
#include "gfx/ResourceMgr.h"
#include "port/pixel/Font.h"

KV_IMPLEMENT_CLASS(TStaticText, TControl)
KV_IMPLEMENT_CLASS(TTEView, TStaticText)

unsigned TextFlagsForJustification(std::int16_t justification) {
    const unsigned align = justification == kJustCenter  ? pixel::kTextCenter
                           : justification == kJustRight ? pixel::kTextRight
                                                         : pixel::kTextLeft;
    return pixel::kTextWordBreak | align;
}

namespace {

// The texts break their lines at carriage returns (the string library's and the screens'
// own line breaks) as well as at line feeds; the layout breaks at line feeds and drops a
// return standing before one. A lone return becomes a line feed.
std::string WithLineFeeds(std::string_view text) {
    std::string out(text);
    // Only a return not followed by a line feed is changed, so "a\rb\r\nc" becomes "a\nb\r\nc" and
    // a return and line feed pair still makes one break, not two. The length never changes.
    for (std::size_t i = 0; i < out.size(); ++i)
        if (out[i] == '\r' && (i + 1 == out.size() || out[i + 1] != '\n')) out[i] = '\n';
    return out;
}

std::string ListString(std::int16_t listId, std::int16_t index) {
    std::string text;
    // Without a resource manager the result is an empty string.
    if (gResourceMgr) gResourceMgr->GetIndString(text, listId, index);
    return text;
}

} // namespace

// --- TStaticText -------------------------------------------------------------------------

TStaticText::TStaticText() { fEventNumber = kEventStaticText; }

void TStaticText::IStaticText(TView* superview, Point location, Point size, std::int32_t, std::int32_t,
                              std::int16_t listId, std::int16_t index) {
    IView(0, superview, location, size, 0, 0, 0);
    // The default style is set before any text is stored, and without redraw; ITEView replaces it
    // afterwards.
    SetTextStyle(gDefaultTextStyle, false);
    fListId = listId;
    fListIndex = index;
    // No list has a negative number: such a list (-1 none, and -2 that some callers pass)
    // leaves the text empty without a lookup.
    if (listId >= 0) SetText(ListString(listId, index), false);
    SetEnabled(false);
}

TObject* TStaticText::Clone() const { return ShallowClone(); }

void TStaticText::DrawWrappedText(std::string_view text, const Rect& global, std::int16_t justification,
                                  std::uint32_t colour) {
    // With no current context nothing is drawn, so a call outside drawing has no effect.
    const CDC* dc = GetCurrentDC();
    if (!dc) return;
    dc->DrawTextBox(GetStyleFont(&fTextStyle), WithLineFeeds(text), global, TextFlagsForJustification(justification),
                    ColorIndex(colour));
}

void TStaticText::Draw(const Rect&) {
    Rect local;
    GetTextRect(local);
    Rect global;
    RectToGlobal(local, global);
    // A colour record, when present, overrides the style's colour; the font still comes from the
    // style.
    const std::uint32_t colour = fColorRecord ? fColorRecord->fColor : fTextStyle.colour;
    DrawWrappedText(fText, global, fJustification, colour);
}

void TStaticText::SetJustification(std::int16_t justification, bool redraw) {
    fJustification = justification;
    if (redraw) Redraw(nullptr);
}

void TStaticText::SetText(const std::string& text, bool redraw) {
    // Unchanged text returns before the redraw test, so passing redraw as true does not repaint in
    // that case.
    if (text == fText) return;
    fText = text;
    if (redraw) ForceRedraw();
}

void TStaticText::SetTextFromList(std::int16_t listId, std::int16_t index, bool redraw) {
    SetText(ListString(listId, index), redraw);
}

void TStaticText::GetText(std::string& out) { out = fText; }

void TStaticText::DrawTextInRect(std::string_view text, std::int32_t, const Rect& local,
                                 std::int16_t justification) {
    Rect global;
    RectToGlobal(local, global);
    // Uses the current fore colour rather than the view's own, so a caller can draw the same text
    // in another colour by setting it first.
    DrawWrappedText(text, global, justification, gForeColor);
}

std::string TStaticText::GetShadowText() {
    std::string text;
    // Goes through the virtual GetText rather than fText, so a subclass that overrides GetText
    // changes its shadow's text too.
    GetText(text);
    return text;
}

void TStaticText::GetShadowTextRect(Rect& out) { GetTextRect(out); }

std::int16_t TStaticText::GetShadowJustification() { return fJustification; }

void TStaticText::DrawShadowTextInRect(const std::string& text, const Rect& local, std::int16_t justification) {
    DrawTextInRect(text, 0, local, justification);
}

// --- TTEView -----------------------------------------------------------------------------

void TTEView::ITEView(std::int32_t, TView* superview, Point location, Point size, std::int32_t, std::int32_t,
                      const Rect& textInset, const TextStyle& style, std::int16_t justification, std::int32_t,
                      std::int32_t) {
    // List -1 skips the string lookup and leaves the text as it is. This call must come first,
    // since it sets the default style that would otherwise overwrite the one given here.
    IStaticText(superview, location, size, 0, 0, -1, 0);
    fTextInset = textInset;
    fTextStyle = style;
    fJustification = justification;
}

std::int32_t TTEView::GetTextHeight() {
    Rect local;
    GetTextRect(local);
    // Measures the stored text at the inset rectangle's width, not the whole view's; changing the
    // inset, style or text can therefore change the result, and nothing is cached.
    return pixel::MeasureTextHeight(GetStyleFont(&fTextStyle), WithLineFeeds(fText), local.width(),
                                    TextFlagsForJustification(fJustification));
}

void TTEView::SetStyle(std::int32_t, std::int32_t, std::int32_t, const TextStyle& style, bool redraw) {
    // The style covers the whole text even when the caller passes a narrower range.
    SetTextStyle(style, redraw);
}
