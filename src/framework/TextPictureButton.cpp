/*
 * Draws a caption and its shadow over an up-down picture button, measuring the text on each draw
 * so that a new caption or size needs no stored layout.
 */
#include "framework/TextPictureButton.h"

#include "framework/TextStyles.h"
#include "gfx/QuickDraw.h"

KV_IMPLEMENT_CLASS(TTextPictureButton, TUpDownPictureButton)

void TTextPictureButton::ITextPictureButton(TView* superview, Point location, Point size, std::int16_t pictureId,
                                            const std::string& caption, std::int16_t captionSize,
                                            std::int16_t captionColor, std::int16_t shadowColor) {
    IPicture(superview, location, size, 5, 5, pictureId);
    fCaption = caption;
    fCaptionSize = captionSize;
    fCaptionColor = captionColor;
    fShadowColor = shadowColor;
}

void TTextPictureButton::SetCaption(const std::string& caption, std::int16_t captionSize, std::int16_t captionColor,
                                    std::int16_t shadowColor, bool redraw) {
    fCaption = caption;
    fCaptionSize = captionSize;
    fCaptionColor = captionColor;
    fShadowColor = shadowColor;
    if (redraw) ForceRedraw();
}

void TTextPictureButton::Draw(const Rect& area) {
    TUpDownPictureButton::Draw(area);
    // Used as a pixel offset; only a value of exactly 1 counts as pressed.
    const int pressed = fValue == 1 ? 1 : 0;
    // Must come before the measuring calls, which use the port's current font and size.
    UseTextStyle(0, fCaptionSize, fShadowColor);
    const int width = StringWidth(fCaption);
    FontInfo info;
    GetFontInfo(&info);
    const int height = info.ascent + info.descent;
    // Divisions truncate toward zero, as the caption's place is given.
    const int left = fSize.h / 2 + pressed - width / 2;
    // For an 80 by 30 button with text 41 wide and 16 high, left is 40 - 20 = 20 and baseline is
    // 15 + 4 = 19; pressed, they are 21 and 20.
    const int baseline = fSize.v / 2 + pressed + height / 4;
    MoveTo(static_cast<short>(left + 1), static_cast<short>(baseline + 1));
    DrawString(fCaption);
    // The shadow is already down, so the caption covers it where they overlap. Only the colour
    // changes; font and size stay as set above.
    RGBForeColor(ColorCodeValue(fCaptionColor));
    MoveTo(static_cast<short>(left), static_cast<short>(baseline));
    DrawString(fCaption);
}
