#pragma once
// Pictures that show quantities with the 32 x 24 commodity icons (pictures 700 + n, the
// cells of the sprite-strip manager's icon strip, icon n at x = 32 n):
//
// TIconBar draws one icon `count` times in a row, spaced to fit its width (overlapping
// when the bar is narrow, never more than 32 apart). TNumberedItem draws one icon with a
// number at its lower right corner.

#include <cstdint>

#include "framework/PictureViews.h"

class TIconBar : public TNoHilitePicture {
    KV_DECLARE_CLASS(TIconBar)

public:
    static constexpr std::int16_t kFirstIconPicture = 700;
    static constexpr int kIconWidth = 32;
    static constexpr int kIconHeight = 24;

    TIconBar() = default;
    TIconBar(const TIconBar& other) = default;

    // The picture initialiser with the picture number, then SetCount.
    void IIconBar(TView* superview, Point location, Point size, std::int32_t hDeterminer, std::int32_t vDeterminer,
                  std::int16_t pictureId, std::int16_t count);

    // The icon becomes the number minus 700, then the inherited SetPicture.
    void SetPicture(std::int16_t pictureId, bool redraw) override;
    // Nothing for a count of 0 or less; else the icons from the text rectangle's top-left.
    void Draw(const Rect& area) override;
    virtual void SetCountAndRedraw(std::int16_t count, bool redraw);
    virtual void SetCount(std::int16_t count);

    // The spacing of `count` icons across `width` pixels: width / (count + 1), at most 32;
    // 0 for a count of 0 or less.
    static std::int16_t Spacing(std::int16_t count, int width);

    std::int16_t GetIcon() const { return fIcon; }
    std::int16_t GetCount() const { return fCount; }
    std::int16_t GetLastSpacing() const { return fSpacing; }

private:
    std::int16_t fIcon = 0;
    std::int16_t fCount = 0;
    std::int16_t fSpacing = 0;
};

class TNumberedItem : public TView {
    KV_DECLARE_CLASS(TNumberedItem)

public:
    TNumberedItem() = default;
    TNumberedItem(const TNumberedItem& other) = default;

    // The view in the superview's context, then the icon and the number.
    void INumberedItem(TView* superview, Point location, Point size, std::int16_t icon, std::int16_t number);
    void Draw(const Rect& area) override;

    // How far left of the right edge the number starts: 8 up to 9, 24 from 100, else 16.
    static std::int16_t NumberInset(std::int16_t number);

    std::int16_t GetIcon() const { return fIcon; }
    std::int16_t GetNumber() const { return fNumber; }
    // The text colour code of the number: white (0) unless its holder sets another, as a
    // dialog does whose numbers fall beside the icon on pale paper.
    void SetNumberCode(std::int16_t code) { fNumberCode = code; }
    std::int16_t GetNumberCode() const { return fNumberCode; }

private:
    std::int16_t fIcon = 0;
    std::int16_t fNumber = 0;
    std::int16_t fNumberCode = 0;
};
