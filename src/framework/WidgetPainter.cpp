/*
 * Draws the shared widget look in palette indices. A painter takes the current context, the view's
 * global origin and its colours once, when constructed, so it does not follow a later move of the
 * view or change of context. Fill, Frame, Line and Text shift local coordinates by that origin,
 * and the edges and arrows are built from Fill. Without a context they draw nothing.
 */
#include "framework/WidgetPainter.h"

#include <algorithm>

#include "framework/View.h"
#include "gfx/PortDC.h"
#include "gfx/QuickDraw.h"
#include "port/pixel/Font.h"

TextStyle WidgetTextStyle() {
    TextStyle style;
    style.font = kSystemFont;
    style.face = 0;
    style.size = 9;
    style.colour = 0x01000000u | 255u;
    return style;
}

WidgetColours GetWidgetColours() {
    WidgetColours c{};
    // Parchment faces with lit and shaded edges, cream fields, dark wood behind a chosen
    // entry (colours as 0x00BBGGRR).
    c.face = ColorIndex(0x00B8DCE8u);   // parchment
    c.light = ColorIndex(0x00D8F0F8u);  // cream
    c.shadow = ColorIndex(0x00405060u); // sepia shade
    c.dark = ColorIndex(0x00000000u);
    c.highlight = ColorIndex(0x0021436Eu); // dark wood
    c.highlightText = c.light;
    c.red = ColorIndex(0x000000FFu);
    return c;
}

WidgetColours WidgetColoursOf(const TView* view) {
    // The walk starts at the view itself, so its own look wins over its window's. The cast goes
    // sideways to a class unrelated to TView, which dynamic_cast allows because TView is
    // polymorphic.
    for (const TView* v = view; v; v = v->GetSuperView())
        if (const auto* source = dynamic_cast<const TWidgetLookSource*>(v)) return source->WidgetLook();
    return GetWidgetColours();
}

TWidgetPainter::TWidgetPainter(TView* view) : fDC(GetCurrentDC()), fColours(WidgetColoursOf(view)) {
    if (view) view->GetGlobalOrigin(fOrigin);
}

const pixel::Font& TWidgetPainter::Font() const {
    const TextStyle style = WidgetTextStyle();
    return GetStyleFont(&style);
}

void TWidgetPainter::Fill(const Rect& local, std::uint8_t index) const {
    if (fDC) fDC->FillRect(ToContext(local), index);
}

void TWidgetPainter::Frame(const Rect& local, std::uint8_t index) const {
    if (fDC) fDC->FrameRect(ToContext(local), index);
}

void TWidgetPainter::Line(Point from, Point to, std::uint8_t index) const {
    if (!fDC) return;
    fDC->Line(Point{from.h + fOrigin.h, from.v + fOrigin.v}, Point{to.h + fOrigin.h, to.v + fOrigin.v}, 1, index);
}

void TWidgetPainter::Edges(const Rect& r, std::uint8_t topLeft, std::uint8_t bottomRight) const {
    // The top and left strips stop one pixel short, which leaves the top-right and bottom-left
    // corners to the bottomRight colour. In a 10 by 10 box at (0, 0) the top strip covers columns
    // 0 to 8 and the bottom strip 0 to 9.
    Fill(Rect{r.left, r.top, r.right - 1, r.top + 1}, topLeft);
    Fill(Rect{r.left, r.top, r.left + 1, r.bottom - 1}, topLeft);
    Fill(Rect{r.left, r.bottom - 1, r.right, r.bottom}, bottomRight);
    Fill(Rect{r.right - 1, r.top, r.right, r.bottom}, bottomRight);
}

void TWidgetPainter::Raised(const Rect& r) const {
    const WidgetColours& c = fColours;
    Edges(r, c.light, c.dark);
    // The inner ring is inset by one pixel, so it does not overwrite the outer one.
    Edges(Rect{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, c.face, c.shadow);
}

void TWidgetPainter::Sunken(const Rect& r) const {
    const WidgetColours& c = fColours;
    Edges(r, c.shadow, c.light);
    Edges(Rect{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, c.dark, c.face);
}

void TWidgetPainter::Text(std::string_view text, const Rect& local, unsigned flags, std::uint8_t index) const {
    Text(Font(), text, local, flags, index);
}

void TWidgetPainter::Text(const pixel::Font& font, std::string_view text, const Rect& local, unsigned flags,
                          std::uint8_t index) const {
    if (!fDC || local.isEmpty()) return;
    // fDC points to a const context, so the clip is narrowed on a local copy.
    CDC dc = *fDC;
    const Rect box = ToContext(local);
    dc.IntersectClipRect(box);
    dc.DrawTextBox(font, text, box, flags, index);
}

void TWidgetPainter::CentredText(std::string_view text, const Rect& local, std::uint8_t index) const {
    // A 12 pixel font in a 20 pixel box starts 4 pixels down. A font taller than the box gives a
    // negative value, which max turns into 0, so the text starts at the top and loses its bottom.
    const std::int32_t top = local.top + std::max(0, (local.height() - Font().height()) / 2);
    Text(text, Rect{local.left, top, local.right, local.bottom}, pixel::kTextCenter | pixel::kTextSingleLine, index);
}

void TWidgetPainter::Arrow(Point centre, bool up, std::uint8_t index) const {
    for (std::int32_t row = 0; row < 4; ++row) {
        // Pointing up, half runs 0, 1, 2, 3 and the rows are 1, 3, 5 and 7 pixels wide; pointing
        // down reverses this.
        const std::int32_t half = up ? row : 3 - row;
        const std::int32_t v = centre.v - 2 + row;
        Fill(Rect{centre.h - half, v, centre.h + half + 1, v + 1}, index);
    }
}
