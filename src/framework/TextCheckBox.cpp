/*
 * Paints a check box and its wrapped caption. The text is laid out first, because the number of
 * lines decides where the text starts, and the box is then centred on the first line.
 */
#include "framework/TextCheckBox.h"

#include <algorithm>

#include "framework/WidgetPainter.h"
#include "port/pixel/Font.h"

namespace {
constexpr std::int32_t kBoxSize = 13;
} // namespace

TTextCheckBox::TTextCheckBox(std::string text) : fText(std::move(text)) {
    fEventNumber = kEventCheckBox;
    fTextStyle = WidgetTextStyle();
}

void TTextCheckBox::Draw(const Rect&) {
    TWidgetPainter p(this);
    if (!p.Ready()) return;
    const WidgetColours& c = p.Colours();
    const std::int32_t textLeft = kBoxSize + 4;
    const std::int32_t lines =
        static_cast<std::int32_t>(pixel::LayoutText(p.Font(), fText, fSize.h - textLeft, pixel::kTextWordBreak).size());
    // An empty text counts as one line, so the box keeps its place.
    const std::int32_t textHeight = std::max(1, lines) * p.Font().height();
    // With height 40 and two lines of 16, textTop is 4 and boxTop is 4 + (16 - 13) / 2 = 5. Text
    // taller than the view starts at 0.
    const std::int32_t textTop = std::max(0, (fSize.v - textHeight) / 2);
    const std::int32_t boxTop = textTop + std::max(0, (p.Font().height() - kBoxSize) / 2);
    const Rect box{0, boxTop, kBoxSize, boxTop + kBoxSize};
    p.Fill(box, IsPressed() ? c.face : c.light);
    p.Sunken(box);
    if (fValue != 0) {
        // A tick, three pixels thick.
        for (std::int32_t t = 0; t < 3; ++t) {
            // Each pass draws the same two strokes one pixel lower.
            p.Line(Point{box.left + 3, box.top + 5 + t}, Point{box.left + 5, box.top + 7 + t}, c.dark);
            p.Line(Point{box.left + 5, box.top + 7 + t}, Point{box.left + 10, box.top + 2 + t}, c.dark);
        }
    }
    p.Text(fText, Rect{textLeft, textTop, fSize.h, fSize.v}, pixel::kTextWordBreak, IsEnabled() ? c.dark : c.shadow);
}
