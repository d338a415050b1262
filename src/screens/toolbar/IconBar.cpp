/*
 * Draws commodity quantities, either as a row of repeated icons or as one icon with a number. Both
 * views copy their cell at paint time from the strip the view manager holds, finding it at icon
 * index times 32. The setters store the icon and count, and painting a bar that has icons works
 * out the spacing afresh from the count and the text rectangle.
 */
#include "screens/toolbar/IconBar.h"

#include <string>

#include "framework/TextStyles.h"
#include "gfx/QuickDraw.h"
#include "screens/MacViewMgr.h"
#include "screens/toolbar/BarDrawing.h"

KV_IMPLEMENT_CLASS(TIconBar, TNoHilitePicture)
KV_IMPLEMENT_CLASS(TNumberedItem, TView)

namespace {

GWorldPtr IconStrip() { return gMacViewMgr ? gMacViewMgr->fFlagStrip : nullptr; }

} // namespace

// --- the icon bar -----------------------------------------------------------------------------------

void TIconBar::IIconBar(TView* superview, Point location, Point size, std::int32_t hDeterminer,
                        std::int32_t vDeterminer, std::int16_t pictureId, std::int16_t count) {
    IPicture(superview, location, size, hDeterminer, vDeterminer, pictureId);
    SetCount(count);
}

void TIconBar::SetPicture(std::int16_t pictureId, bool redraw) {
    // Picture 703 gives icon 3, whose cell starts at x = 96 in the strip.
    fIcon = static_cast<std::int16_t>(pictureId - kFirstIconPicture);
    TNoHilitePicture::SetPicture(pictureId, redraw);
}

void TIconBar::SetCountAndRedraw(std::int16_t count, bool redraw) {
    SetCount(count);
    if (redraw) ForceRedraw();
}

void TIconBar::SetCount(std::int16_t count) { fCount = count; }

std::int16_t TIconBar::Spacing(std::int16_t count, int width) {
    // The count is tested before it divides: -1 would divide by zero.
    if (count <= 0) return 0;
    // Nine icons across 200 pixels get 200 / 10 = 20, so each covers 12 pixels of the one before;
    // four get 200 / 5 = 40, which is cut to 32 so that they just touch.
    const int spacing = width / (count + 1);
    return static_cast<std::int16_t>(spacing < kIconWidth ? spacing : kIconWidth);
}

void TIconBar::Draw(const Rect&) {
    if (fCount <= 0) return;
    Rect text;
    GetTextRect(text);
    // Kept for GetLastSpacing; an empty bar returns above and leaves the previous value.
    fSpacing = Spacing(fCount, text.right - text.left);
    PenNormal();
    const Rect source{static_cast<std::int16_t>(fIcon * kIconWidth), 0,
                      static_cast<std::int16_t>(fIcon * kIconWidth + kIconWidth), kIconHeight};
    for (int i = 0; i < fCount; ++i) {
        const auto left = static_cast<std::int16_t>(text.left + i * fSpacing);
        CopyWorldPart(*this, IconStrip(), source,
                      Rect{left, text.top, static_cast<std::int16_t>(left + kIconWidth),
                           static_cast<std::int16_t>(text.top + kIconHeight)},
                      true);
    }
    SetBackColorValue(PmBackColor(kBarBackIndex));
}

// --- the numbered item --------------------------------------------------------------------------------

void TNumberedItem::INumberedItem(TView* superview, Point location, Point size, std::int16_t icon,
                                  std::int16_t number) {
    IView(superview ? superview->GetCreationContext() : 0, superview, location, size);
    fIcon = icon;
    fNumber = number;
}

// Eight pixels for each digit up to three. Negative numbers take the one-digit inset, and 1000
// gets the same 24 as 100.
std::int16_t TNumberedItem::NumberInset(std::int16_t number) {
    if (number <= 9) return 8;
    if (number >= 100) return 24;
    return 16;
}

void TNumberedItem::Draw(const Rect&) {
    PenNormal();
    const int x = fIcon * TIconBar::kIconWidth;
    CopyWorldPart(*this, IconStrip(),
                  Rect{static_cast<std::int16_t>(x), 0, static_cast<std::int16_t>(x + 31), 23}, Rect{0, 0, 31, 23},
                  true);
    SetBackColorValue(PmBackColor(kBarBackIndex));
    UseTextStyle(0, 9, fNumberCode);
    // In an item of 40 by 24 the number 12 starts at x = 40 - 16 = 24 on baseline 19.
    MoveTo(static_cast<short>(fSize.h - NumberInset(fNumber)), static_cast<short>(fSize.v - 5));
    DrawString(std::to_string(fNumber));
}
