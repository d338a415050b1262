/*
 * Draws text in a separately kept colour, and fits the info bar's messages into its single line. A
 * hover text first passes IsShowing, which drops repeated reports; then the area and the origin of
 * the text are stored, the text is set quietly, and FitText picks its size. FitText has to follow
 * the new text, because it measures fText, and has to precede CenterVertically, which works from
 * the resulting height. The picture variant repaints its background instead of centring.
 */
#include "framework/DeluxeText.h"

#include "framework/TextStyles.h"
#include "gfx/QuickDraw.h"
#include "gfx/ResourceMgr.h"

KV_IMPLEMENT_CLASS(TDeluxeText, TTEView)
KV_IMPLEMENT_CLASS(TInfoBarText, TDeluxeText)
KV_IMPLEMENT_CLASS(TInfoBarPictureText, TInfoBarText)

// --- TDeluxeText -------------------------------------------------------------------------

void TDeluxeText::IDeluxeText(TView* superview, Point location, Point size, const Rect& inset,
                              const TextStyle& style, std::int16_t justification) {
    ITEView(0, superview, location, size, 5, 5, inset, style, justification, 0, 0);
    fTextColor = style.colour;
    SetClickable(false);
}

void TDeluxeText::FinishCreate(std::int32_t context) {
    TTEView::FinishCreate(context);
    fReserved = 0;
    SetClickable(false);
}

void TDeluxeText::Draw(const Rect&) {
    Rect local;
    GetTextRect(local);
    if (fShadowOn) {
        RGBForeColor(fShadowColor);
        DrawTextInRect(fText, 0, local.offset(1, 1), fJustification);
    }
    RGBForeColor(fTextColor);
    DrawTextInRect(fText, 0, local, fJustification);
}

// Draw uses fTextColor and not the style's colour, so each setter here that takes a whole style
// copies the colour across.
void TDeluxeText::SetTextStyle(const TextStyle& style, bool redraw) {
    fTextColor = style.colour;
    TTEView::SetTextStyle(style, redraw);
}

void TDeluxeText::SetText(const std::string& text, bool redraw) {
    fText = text;
    if (redraw) ForceRedraw();
}

void TDeluxeText::SetClickable(bool clickable) {
    fClickable = clickable ? 1 : 0;
    SetEnable(clickable, false);
}

void TDeluxeText::SetTextFromString(std::int32_t id) {
    std::string text;
    // Without a resource manager the text becomes empty; the old one does not stay.
    if (gResourceMgr) gResourceMgr->GetString(text, id);
    SetText(text, true);
}

void TDeluxeText::SetSizeAndColor(std::int16_t, std::int16_t size, std::int16_t colourCode) {
    const TextStyle style = MakeTextStyle(0, size, colourCode);
    fTextColor = style.colour;
    SetStyle(0, TextEnd(), 0, style, true);
}

void TDeluxeText::SetStyleAndColor(const TextStyle& style, bool redraw) {
    fTextColor = style.colour;
    SetStyle(0, TextEnd(), 0, style, redraw);
}

void TDeluxeText::SetTextFromGameList(std::int16_t list, std::int16_t index) {
    // The game counts a list's entries from 0 and asks the library for entry + 1: entry
    // index - 1 of the game is entry index of the library.
    std::string text;
    if (gResourceMgr) gResourceMgr->GetIndString(text, list, index);
    SetText(text, false);
    ForceRedraw();
}

void TDeluxeText::SetTextQuiet(const std::string& text) { SetText(text, false); }

// A std::string must not be built from a null pointer, so null is turned into an empty text.
void TDeluxeText::SetCText(const char* text) { SetTextQuiet(text ? std::string(text) : std::string()); }

std::int16_t TDeluxeText::CenterVertically(bool redraw) {
    fTextInset.top = 0;
    fTextInset.bottom = 0;
    const std::int32_t height = GetTextHeight();
    if (height < fSize.v) {
        // A text 13 high in a view of 20 gets insets of 3 and 3; the odd pixel is left over.
        fTextInset.top = (fSize.v - height) / 2;
        fTextInset.bottom = fTextInset.top;
    }
    if (redraw) ForceRedraw();
    return static_cast<std::int16_t>(height);
}

// --- TInfoBarText ------------------------------------------------------------------------

void TInfoBarText::Free() {
    // Done before the view is freed, so that gInfoBar is not left pointing at a dead object.
    if (gInfoBar == static_cast<TInfoBar*>(this)) gInfoBar = nullptr;
    TDeluxeText::Free();
}

void TInfoBarText::ShowText(const std::string& text) {
    // With the area cleared, a later hover report for a real area no longer matches, even when its
    // text is the same.
    fHoverRect = Rect{0, 0, 0, 0};
    fOwnText = !text.empty();
    SetTextQuiet(text);
    FitText();
    CenterVertically(true);
}

void TInfoBarText::ShowTextForRect(const std::string& text, const Rect& area) {
    if (IsShowing(text, area)) return;
    fHoverRect = area;
    fOwnText = false;
    SetTextQuiet(text);
    FitText();
    CenterVertically(true);
}

// Records the size FitText starts from, with 0 counting as 12. FitText itself calls TTEView's
// version, so a shrunken size is not recorded here and fTextColor stays as it was.
void TInfoBarText::SetTextStyle(const TextStyle& style, bool redraw) {
    fFullSize = style.size != 0 ? style.size : std::int16_t{12};
    TDeluxeText::SetTextStyle(style, redraw);
}

void TInfoBarText::FitText() {
    TextStyle style = GetTextStyle();
    if (fFullSize == 0) fFullSize = style.size != 0 ? style.size : std::int16_t{12};
    // Every fit starts again from the full size, so a short text after a long one grows back.
    style.size = fFullSize;
    // A bar 300 wide with side insets of 5 has room for 290: a text measuring 310 at size 12 and
    // 285 at 11 is shown at 11. At kSmallestSize the shrinking stops, even if the text is still
    // too wide.
    const std::int32_t room = fSize.h - fTextInset.left - fTextInset.right;
    while (style.size > kSmallestSize && GetStyleFont(&style).textWidth(fText) > room) --style.size;
    // Only the size changes: the text keeps its own colour.
    TTEView::SetTextStyle(style, false);
}

// Two views may lie in the same place (the buttons of tool bars that take turns in one
// spot): the area alone does not tell that the text shown is theirs.
bool TInfoBarText::IsShowing(const std::string& text, const Rect& area) const {
    // An empty report leaves a text from ShowText in place. Once a hover text has replaced that
    // text, fOwnText is false and an empty report clears the bar.
    return (area == fHoverRect && text == Text()) || (text.empty() && fOwnText);
}

void TInfoBarText::SetColors(std::int16_t textCode, std::int16_t shadowCode) {
    SetTextStyle(MakeTextStyle(0, 12, shadowCode), false);
    SetJustification(kJustRight, false);
    fHoverRect = Rect{0, 0, 0, 0};
    // Must come after SetTextStyle, which has just put the colour made from the shadow code into
    // fTextColor.
    fTextColor = ColorCodeValue(textCode);
    fShadowColor = ColorCodeValue(shadowCode);
    fShadowOn = 1;
}

void TInfoBarText::SetDefaultColors() { SetColors(5, 0); }

// --- TInfoBarPictureText -----------------------------------------------------------------

void TInfoBarPictureText::ShowOverPicture(const std::string& text) {
    // Draw puts down letters and erases nothing, so the picture behind has to be repainted or the
    // old letters would show through. A bar without a superview skips this.
    if (fSuperView) {
        Rect frame;
        GetFrame(frame);
        fSuperView->InvalidateRect(&frame);
    }
    SetTextQuiet(text);
    FitText();
    ForceRedraw();
}

void TInfoBarPictureText::ShowText(const std::string& text) {
    fHoverRect = Rect{0, 0, 0, 0};
    fOwnText = !text.empty();
    ShowOverPicture(text);
}

void TInfoBarPictureText::ShowTextForRect(const std::string& text, const Rect& area) {
    if (IsShowing(text, area)) return;
    fHoverRect = area;
    fOwnText = false;
    ShowOverPicture(text);
}
