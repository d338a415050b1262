#pragma once
// Static texts: controls that show a text in their text style, word-wrapped inside the
// view less its text inset, left-aligned, centred or right-aligned, over whatever lies
// behind them (no background of their own). A static text is disabled once initialised,
// so clicks pass through it to the views behind.
//
// TTEView is the base of the styled text views: a static text with a few plain
// operations for them (the text height, whole-view styles).

#include <cstdint>
#include <string>
#include <string_view>

#include "framework/Behaviors.h"
#include "framework/Control.h"

// Justification of a text: 0 left, 1 centred, -1 right (any other value: left).
inline constexpr std::int16_t kJustLeft = 0;
inline constexpr std::int16_t kJustCenter = 1;
inline constexpr std::int16_t kJustRight = -1;

// The layout flags (pixel::TextFlags) of word-wrapped text with that justification.
unsigned TextFlagsForJustification(std::int16_t justification);

class TStaticText : public TControl, public TShadowedText {
    KV_DECLARE_CLASS(TStaticText)

public:
    // Empty text, no string list (-1, index 0), left-aligned, event number 13.
    TStaticText();
    TStaticText(const TStaticText& other) = default;

    // The view placed at the back of the superview (context 0); the default text style;
    // with a list id other than -1 the text is entry (list * 100 + index) of the string
    // library; then disabled. The two values are not used.
    void IStaticText(TView* superview, Point location, Point size, std::int32_t ignored1, std::int32_t ignored2,
                     std::int16_t listId, std::int16_t index);

    // --- TObject and TView -----------------------------------------------------------
    // A copy of the view and control fields with its own copy of the text.
    TObject* Clone() const override;
    // The text in the global frame less the text inset, in the colour of the view's colour
    // record when it has one, else the style's colour.
    void Draw(const Rect& area) override;

    // --- the static text's operations ------------------------------------------------
    // Stores it; with redraw the view is invalidated.
    virtual void SetJustification(std::int16_t justification, bool redraw);
    // Nothing when unchanged; else copies it in and, with redraw, ForceRedraw.
    virtual void SetText(const std::string& text, bool redraw);
    // Entry (list * 100 + index) of the string library, then SetText.
    virtual void SetTextFromList(std::int16_t listId, std::int16_t index, bool redraw);
    virtual void GetText(std::string& out);
    // The text drawn in the rectangle (local coordinates) in the style's font and the
    // drawing layer's current fore colour. The value is not used.
    virtual void DrawTextInRect(std::string_view text, std::int32_t ignored, const Rect& local,
                                std::int16_t justification);

    // --- TShadowedText (the drop-shadow behaviour) -----------------------------------
    std::string GetShadowText() override;
    void GetShadowTextRect(Rect& out) override;
    std::int16_t GetShadowJustification() override;
    void DrawShadowTextInRect(const std::string& text, const Rect& local, std::int16_t justification) override;

    const std::string& Text() const { return fText; }
    std::int16_t GetJustification() const { return fJustification; }
    std::int16_t GetListId() const { return fListId; }
    std::int16_t GetListIndex() const { return fListIndex; }

protected:
    // Draws the text word-wrapped in the rectangle of the current context (context, that
    // is global, coordinates) in the style's font and that colour value.
    void DrawWrappedText(std::string_view text, const Rect& global, std::int16_t justification,
                         std::uint32_t colour);

    std::string fText;
    std::int16_t fListId = -1;
    std::int16_t fListIndex = 0;
    std::int16_t fJustification = kJustLeft;
};

class TTEView : public TStaticText {
    KV_DECLARE_CLASS(TTEView)

public:
    TTEView() = default;
    TTEView(const TTEView& other) = default;

    // IStaticText with no string list, then the text inset, the text style and the
    // justification are copied in. The other values are not used.
    void ITEView(std::int32_t ignored, TView* superview, Point location, Point size, std::int32_t ignored1,
                 std::int32_t ignored2, const Rect& textInset, const TextStyle& style, std::int16_t justification,
                 std::int32_t ignored3, std::int32_t ignored4);

    // The height in pixels of the text laid out word-wrapped in the view's width less the
    // text inset, in the style's font.
    std::int32_t GetTextHeight();
    // SetText without redraw.
    using TStaticText::SetText;
    void SetText(const std::string& text) { TStaticText::SetText(text, false); }
    void SetText(const char* text) { TStaticText::SetText(text ? std::string(text) : std::string(), false); }
    std::int32_t TextEnd() const { return 1; }
    // SetTextStyle(style, redraw) for the whole view; the range and the mode are not used.
    void SetStyle(std::int32_t start, std::int32_t end, std::int32_t mode, const TextStyle& style, bool redraw);
    void RecalcText(void* ignored) { (void)ignored; }
};
