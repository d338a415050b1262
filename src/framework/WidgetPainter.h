#pragma once
// The look the framework's widgets share (push buttons, check boxes, group frames,
// sliders, list boxes, up-down arrows, opaque edit fields): their text style, their
// colours, and a painter that draws in a view's own coordinates into the context of the
// drawing in progress.
//
// The colours are the standard ones (GetWidgetColours) unless a view that holds the widget
// (its window, say) is a TWidgetLookSource: then the nearest such view gives them, so a
// window of the game's own look shows the same widgets in its colours.

#include <cstdint>
#include <string_view>

#include "gfx/QDTypes.h"

class CDC;
class TView;

namespace pixel {
class Font;
}

// The widgets' text style: the sans face, 9 points, black.
TextStyle WidgetTextStyle();

// Palette indices of the widgets' colours.
struct WidgetColours {
    std::uint8_t face;      // parchment of windows and buttons
    std::uint8_t light;     // cream: lit edges, the inside of fields and lists
    std::uint8_t shadow;    // sepia: shaded edges, disabled text
    std::uint8_t dark;      // black: outer edges, text
    std::uint8_t highlight; // dark wood behind a selected list entry
    std::uint8_t highlightText;
    std::uint8_t red;
};
// The standard colours: light grey faces, white fields, dark blue selections.
WidgetColours GetWidgetColours();

// A view whose widgets (the views inside it) take its colours.
class TWidgetLookSource {
public:
    virtual ~TWidgetLookSource() = default;
    virtual WidgetColours WidgetLook() const = 0;
};
// The colours of the widget: those of the nearest look source among the view and the views
// that hold it, else the standard ones (also for null).
WidgetColours WidgetColoursOf(const TView* view);

// Drawing of a view in its own coordinates into the context of the drawing in progress.
class TWidgetPainter {
public:
    explicit TWidgetPainter(TView* view);
    // False when there is no context (nothing is drawn then).
    bool Ready() const { return fDC != nullptr; }
    // The view's colours (WidgetColoursOf).
    const WidgetColours& Colours() const { return fColours; }
    // The font of WidgetTextStyle.
    const pixel::Font& Font() const;
    void Fill(const Rect& local, std::uint8_t index) const;
    void Frame(const Rect& local, std::uint8_t index) const;
    void Line(Point from, Point to, std::uint8_t index) const;
    // The top and left edges of the rectangle in one colour, the bottom and right ones in
    // another, one pixel wide.
    void Edges(const Rect& local, std::uint8_t topLeft, std::uint8_t bottomRight) const;
    // A raised edge (light top-left, shadow and dark bottom-right), or a sunken one; two
    // pixels wide, the inner ones in the face colour where no shade falls.
    void Raised(const Rect& local) const;
    void Sunken(const Rect& local) const;
    // Text laid out in the box by pixel::TextFlags, cut to the box: in the widgets' font, or
    // in the font given.
    void Text(std::string_view text, const Rect& local, unsigned flags, std::uint8_t index) const;
    void Text(const pixel::Font& font, std::string_view text, const Rect& local, unsigned flags,
              std::uint8_t index) const;
    // One line centred both ways in the box.
    void CentredText(std::string_view text, const Rect& local, std::uint8_t index) const;
    // A small filled triangle pointing up (or down) around the centre.
    void Arrow(Point centre, bool up, std::uint8_t index) const;
    const CDC* Context() const { return fDC; }
    // The view's (0, 0) in the context.
    Point Origin() const { return fOrigin; }

private:
    Rect ToContext(const Rect& local) const { return local.offset(fOrigin.h, fOrigin.v); }

    const CDC* fDC;
    Point fOrigin;
    WidgetColours fColours;
};
