/*
 * Adds number parsing and shadow drawing to text views that otherwise keep their bases' behaviour.
 * Both Draw overrides let the base paint first and then pass their text to one helper, which takes
 * rectangle and justification from the view so the two passes line up.
 */
#include "framework/StyledText.h"

#include <string>

#include "gfx/QuickDraw.h"

KV_IMPLEMENT_CLASS(TMyNumberText, TNumberText)
KV_IMPLEMENT_CLASS(TPictureNumberText, TNumberText)
KV_IMPLEMENT_CLASS(TPictureText, TStaticText)
KV_IMPLEMENT_CLASS(TMyStaticText, TStaticText)
KV_IMPLEMENT_CLASS(TNoHiliteText, TStaticText)
KV_IMPLEMENT_CLASS(TDropShadowText, TPictureText)
KV_IMPLEMENT_CLASS(TDropShadowNumberText, TPictureNumberText)

std::uint32_t gDefaultShadowColor = 0;

namespace {

// The text again in the shadow colour, one pixel up and left of the view's text rectangle.
void DrawShadowCopy(TStaticText& view, const std::string& text, std::uint32_t shadow) {
    RGBForeColorIfChanged(shadow);
    Rect local;
    view.GetTextRect(local);
    view.DrawTextInRect(text, 0, local.offset(-1, -1), view.GetJustification());
}

} // namespace

std::int32_t TMyNumberText::GetValue() {
    std::string text;
    // Fetched and parsed on each call, so the result follows what the user has typed so far.
    GetEditText(text);
    return ParseDecimalLong(text);
}

void TDropShadowText::Draw(const Rect& area) {
    TPictureText::Draw(area);
    DrawShadowCopy(*this, fText, fShadowColor);
}

// Copied at construction; changing the global later does not affect existing views.
TDropShadowNumberText::TDropShadowNumberText() : fShadowColor(gDefaultShadowColor) {}

void TDropShadowNumberText::Draw(const Rect& area) {
    TPictureNumberText::Draw(area);
    std::string text;
    GetEditText(text);
    DrawShadowCopy(*this, text, fShadowColor);
}
