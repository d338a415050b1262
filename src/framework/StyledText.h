#pragma once
// The game's plain text views: numbers and texts that templates and screens tell apart by
// class, and texts drawn twice for a one-pixel drop shadow.
//
// TMyNumberText reads its number from the text as it stands. TPictureNumberText,
// TPictureText, TMyStaticText and TNoHiliteText behave exactly as their bases.
// TDropShadowText draws its text, then the same text again in its shadow colour one pixel
// up and left (so the shadow colour lies on top); TDropShadowNumberText does the same over
// an edit field's text.

#include <cstdint>

#include "framework/NumberText.h"
#include "framework/StaticText.h"

// The shadow colour a new TDropShadowNumberText takes: RGB black.
extern std::uint32_t gDefaultShadowColor;

#if defined(__GNUC__) // gcc and clang
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Woverloaded-virtual"
#endif

class TMyNumberText : public TNumberText {
    KV_DECLARE_CLASS(TMyNumberText)

public:
    TMyNumberText() = default;
    TMyNumberText(const TMyNumberText& other) = default;

    // The decimal value of the text (the edit widget's when there is one, else the stored
    // text) as the C library's atol reads it: blanks, a sign, digits; 0 for an empty
    // text. The stored number does not change.
    std::int32_t GetValue() override;
};

class TPictureNumberText : public TNumberText {
    KV_DECLARE_CLASS(TPictureNumberText)

public:
    TPictureNumberText() = default;
    TPictureNumberText(const TPictureNumberText& other) = default;
};

#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

class TPictureText : public TStaticText {
    KV_DECLARE_CLASS(TPictureText)

public:
    TPictureText() = default;
    TPictureText(const TPictureText& other) = default;
};

class TMyStaticText : public TStaticText {
    KV_DECLARE_CLASS(TMyStaticText)

public:
    TMyStaticText() = default;
    TMyStaticText(const TMyStaticText& other) = default;
};

class TNoHiliteText : public TStaticText {
    KV_DECLARE_CLASS(TNoHiliteText)

public:
    TNoHiliteText() = default;
    TNoHiliteText(const TNoHiliteText& other) = default;
};

class TDropShadowText : public TPictureText {
    KV_DECLARE_CLASS(TDropShadowText)

public:
    TDropShadowText() = default;
    TDropShadowText(const TDropShadowText& other) = default;

    // The text as a static text draws it, then again in the shadow colour one pixel up
    // and left. The context's clip is not changed.
    void Draw(const Rect& area) override;

    std::uint32_t GetShadowColor() const { return fShadowColor; }
    void SetShadowColor(std::uint32_t colour) { fShadowColor = colour; }

protected:
    std::uint32_t fShadowColor = 0;
};

class TDropShadowNumberText : public TPictureNumberText {
    KV_DECLARE_CLASS(TDropShadowNumberText)

public:
    // The shadow colour of gDefaultShadowColor.
    TDropShadowNumberText();
    TDropShadowNumberText(const TDropShadowNumberText& other) = default;

    // As an edit field, then its text again in the shadow colour one pixel up and left.
    void Draw(const Rect& area) override;

    std::uint32_t GetShadowColor() const { return fShadowColor; }
    void SetShadowColor(std::uint32_t colour) { fShadowColor = colour; }

protected:
    std::uint32_t fShadowColor = 0;
};
