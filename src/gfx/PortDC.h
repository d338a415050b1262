#pragma once
// Device contexts: where the drawing layer's operations put their pixels.
//
// A context is a plain value: a surface, the place on it of the context's (0, 0), and a
// clip in context coordinates. The window context of a view being drawn is made by the
// framework (the host window's client area on the screen surface, clipped to what may be
// painted) and handed over with SetPortDC or a CPortDC scope; the context of an offscreen
// world is made by the drawing layer while the world is the current port.

#include "gfx/QDTypes.h"
#include "port/pixel/Draw.h"
#include "port/pixel/Font.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

class CDC {
public:
    CDC() = default;
    // A context on that surface whose (0, 0) lies at `origin` of the surface, unclipped.
    explicit CDC(const pixel::Surface& surface, pixel::Point origin = {});

    const pixel::Surface& GetSurface() const { return fTarget.surface(); }
    pixel::Point GetOrigin() const { return fOrigin; }
    // The drawing target in surface coordinates, with the clip: add GetOrigin() to a
    // context coordinate to draw into it directly (bitmaps draw this way).
    const pixel::DrawContext& Target() const { return fTarget; }

    // The clip in context coordinates; null when the context has none.
    const pixel::Region* GetClipRgn() const { return fClip ? &*fClip : nullptr; }
    // Makes a copy of the region the clip; null removes the clip.
    void SelectClipRgn(const pixel::Region* region);
    // Cuts the clip (or the whole context) to the rectangle.
    void IntersectClipRect(const Rect& rect);

    // Drawing in context coordinates and one palette index.
    void FillRect(const Rect& rect, std::uint8_t index) const;
    void FrameRect(const Rect& rect, std::uint8_t index) const;
    void FillRegion(const pixel::Region& region, std::uint8_t index) const;
    void FrameRegion(const pixel::Region& region, std::uint8_t index) const;
    void FillEllipse(const Rect& rect, std::uint8_t index) const;
    void FrameEllipse(const Rect& rect, int penWidth, std::uint8_t index) const;
    // See pixel::DrawContext::line: one pixel wide leaves the end pixel out.
    void Line(Point from, Point to, int width, std::uint8_t index) const;
    // A run of text with its left end at x and its baseline at y.
    void DrawRun(const pixel::Font& font, int x, int baseline, std::string_view text, std::uint8_t index) const;
    // Text laid out in the box by pixel::TextFlags; answers the height drawn.
    int DrawTextBox(const pixel::Font& font, std::string_view text, const Rect& box, unsigned flags,
                    std::uint8_t index) const;
    // srcRect of src (its image coordinates) with its top-left at (x, y); key 0..255 leaves
    // the source pixels of that index out, pixel::kNoKey copies all.
    void Blit(int x, int y, const pixel::Surface& src, const Rect& srcRect, int key = pixel::kNoKey) const;

private:
    Rect ToSurface(const Rect& r) const { return r.offset(fOrigin.x, fOrigin.y); }

    pixel::DrawContext fTarget;
    pixel::Point fOrigin;
    std::optional<pixel::Region> fClip;
};

// Who reads what the contexts write: every run or box of text drawn, with the surface it
// lands on, its text and the part of that surface it covers (surface coordinates, cut to
// the context's clip; nothing is reported when that part is empty). A box of several lines
// is reported once, its lines joined by spaces. One reader at a time; tests install one to
// learn what a screen writes where. Answers the reader it replaces.
using TextDrawnReader = std::function<void(const pixel::Surface&, std::string_view, const Rect&)>;
TextDrawnReader SetTextDrawnReader(TextDrawnReader reader);

// A scope in which a view draws at once into its host window, outside the update cycle.
// The caller focuses the view first (so that the port origin is the view's global
// origin) and passes the context of the host's client area and the view's global frame;
// the scope's context is that context clipped to the frame. While the scope lasts it is
// the window context; the previous one comes back after.
class CPortDC {
public:
    CPortDC(const CDC& hostContext, const Rect& viewFrame);
    ~CPortDC();
    CPortDC(const CPortDC&) = delete;
    CPortDC& operator=(const CPortDC&) = delete;

    CDC& Context() { return fDC; }

private:
    CDC fDC;
    CDC* fPreviousDC;
};

// Selects the game palette into a context for a scope. The pixels of every surface here
// are indexes of the game palette already, so there is nothing to select; the scope
// stays for the callers that bracket their drawing with it.
class TGamePaletteScope {
public:
    explicit TGamePaletteScope(CDC*) {}
    TGamePaletteScope(const TGamePaletteScope&) = delete;
    TGamePaletteScope& operator=(const TGamePaletteScope&) = delete;
};
