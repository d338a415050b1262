#pragma once
// TDeluxeText: a text view with a colour of its own and an optional drop shadow (one pixel
// below and right, drawn first), whose clicks can be switched on and off. It is enabled
// exactly while it is clickable, and starts not clickable: its creation step
// (FinishCreate) makes it so, whatever its template gave.
//
// TInfoBarText: the info bar at the bottom of a screen, which shows the hover help of the
// view under the cursor (gInfoBar points to it while its screen registers it). It
// remembers the area whose help it shows, so that repeated reports for one area cost
// nothing. TInfoBarPictureText is an info bar drawn over a picture: each new text has the
// picture behind redrawn, and the text is not centred vertically.

#include <cstdint>
#include <string>

#include "framework/StaticText.h"

class TDeluxeText : public TTEView {
    KV_DECLARE_CLASS(TDeluxeText)

public:
    TDeluxeText() = default;
    TDeluxeText(const TDeluxeText& other) = default;

    // ITEView with the inset, style and justification; the text colour is the style's;
    // not clickable.
    void IDeluxeText(TView* superview, Point location, Point size, const Rect& inset, const TextStyle& style,
                     std::int16_t justification);

    // --- TView and the control -------------------------------------------------------
    // Clears the reserved word; SetClickable(false).
    void FinishCreate(std::int32_t context) override;
    // With the shadow on: the text in the shadow colour one pixel right and down; then the
    // text in the text colour. Both in the view's justification.
    void Draw(const Rect& area) override;
    // The style, whose colour also becomes the text colour (as the initialiser does, so
    // that a style given by a template shows in its colour).
    void SetTextStyle(const TextStyle& style, bool redraw) override;
    // Sets the text (even an unchanged one); ForceRedraw with redraw.
    void SetText(const std::string& text, bool redraw) override;
    using TTEView::SetText;

    // --- the deluxe text's operations ------------------------------------------------
    // Stores the flag and enables the view by it (no redraw).
    virtual void SetClickable(bool clickable);
    // String `id` of the string library, redrawn.
    virtual void SetTextFromString(std::int32_t id);
    // The standard style of that size and colour code (framework/TextStyles.h), whose
    // colour becomes the text colour; redrawn. The first value has no effect.
    virtual void SetSizeAndColor(std::int16_t ignored, std::int16_t size, std::int16_t colourCode);
    // The text colour becomes the style's; the style applies to the whole text.
    virtual void SetStyleAndColor(const TextStyle& style, bool redraw);
    // Entry `index` (counted from 1) of the game's string list `list`; redrawn.
    virtual void SetTextFromGameList(std::int16_t list, std::int16_t index);
    // Sets the text without redrawing.
    virtual void SetTextQuiet(const std::string& text);
    virtual void SetCText(const char* text);
    // Centres the text vertically by its top and bottom insets (both 0 when the text is as
    // high as the view or higher); ForceRedraw with redraw. Answers the text's height.
    virtual std::int16_t CenterVertically(bool redraw);

    bool IsClickable() const { return fClickable != 0; }
    std::uint32_t GetTextColor() const { return fTextColor; }
    std::uint32_t GetShadowColor() const { return fShadowColor; }
    bool IsShadowOn() const { return fShadowOn != 0; }
    void SetShadow(std::uint32_t colour, bool on) {
        fShadowColor = colour;
        fShadowOn = on ? 1 : 0;
    }

protected:
    std::int32_t fClickable = 0;
    std::int32_t fReserved = 0;
    std::uint32_t fTextColor = 0;
    std::uint32_t fShadowColor = 0;
    std::int32_t fShadowOn = 0;
};

class TInfoBarText : public TDeluxeText, public TInfoBar {
    KV_DECLARE_CLASS(TInfoBarText)

public:
    TInfoBarText() = default;
    TInfoBarText(const TInfoBarText& other) = default;

    // Forgets gInfoBar when it points here, then as a view.
    void Free() override;

    // No hover area; the text set quietly, fitted to one line, then centred vertically and
    // redrawn. The screen's own text: it stays until another text takes its place.
    virtual void ShowText(const std::string& text);
    // Only for an area or a text other than the one shown: stores the area, sets the text
    // quietly, centres it vertically and redraws. An empty text clears a hover text, but
    // not a text of the screen's own (ShowText).
    void ShowTextForRect(const std::string& text, const Rect& area) override;
    Rect ShownArea() const override { return fHoverRect; }
    // 12-point standard style in the shadow's code, right-aligned (no redraw), no hover
    // area; text and shadow colours from the two codes; the shadow on.
    virtual void SetColors(std::int16_t textCode, std::int16_t shadowCode);
    // SetColors(5, 0).
    virtual void SetDefaultColors();
    // The style the bar's texts are shown in when they fit on one line.
    void SetTextStyle(const TextStyle& style, bool redraw) override;

    const Rect& GetHoverRect() const { return fHoverRect; }
    // The smallest size a long text is shown in.
    static constexpr std::int16_t kSmallestSize = 9;

protected:
    // The text is shown already for that area, or it is empty and the screen's own text
    // is shown: nothing is to change.
    bool IsShowing(const std::string& text, const Rect& area) const;
    // The bar has room for one line: a text too long for it at the bar's size is shown a
    // size smaller, down to kSmallestSize, rather than wrapped onto a line below it.
    void FitText();

    Rect fHoverRect{0, 0, 0, 0};
    std::int16_t fFullSize = 0; // the style's size; 0 until a style is set
    bool fOwnText = false;      // the text shown came from ShowText
};

class TInfoBarPictureText : public TInfoBarText {
    KV_DECLARE_CLASS(TInfoBarPictureText)

public:
    TInfoBarPictureText() = default;
    TInfoBarPictureText(const TInfoBarPictureText& other) = default;

    // No hover area; the frame invalidated in the superview (the picture behind is
    // redrawn); the text set; ForceRedraw. No vertical centring.
    void ShowText(const std::string& text) override;
    // The same, only for an area or a text other than the one shown; stores the area.
    void ShowTextForRect(const std::string& text, const Rect& area) override;
    Rect ShownArea() const override { return fHoverRect; }

private:
    void ShowOverPicture(const std::string& text);
};
