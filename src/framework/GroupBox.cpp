/*
 * Draws an etched box from two frames one pixel apart, with the title set into its top edge.
 */
#include "framework/GroupBox.h"

#include <algorithm>

#include "framework/WidgetPainter.h"
#include "port/pixel/Font.h"

void TGroupBox::Draw(const Rect&) {
    TWidgetPainter p(this);
    if (!p.Ready()) return;
    const WidgetColours& c = p.Colours();
    const std::int32_t top = p.Font().height() / 2;
    p.Frame(Rect{0, top, fSize.h - 1, fSize.v - 1}, c.shadow);
    p.Frame(Rect{1, top + 1, fSize.h, fSize.v}, c.light);
    if (fText.empty()) return;
    // Two pixels of margin each side; a box 100 wide caps this at 88.
    const std::int32_t width = std::min(p.Font().textWidth(fText) + 4, fSize.h - 12);
    const Rect title{6, 0, 6 + width, p.Font().height()};
    p.Fill(title, c.face);
    p.Text(fText, title.offset(2, 0), pixel::kTextSingleLine, c.dark);
}
