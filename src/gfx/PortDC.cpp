/*
 * Draws on a surface in context coordinates, by adding the context's origin to each position and
 * passing the result to a pixel target. The clip is kept twice: unmoved for callers to read back,
 * and moved by the origin in the target, where it limits the drawing. Text calls also report their
 * text and its place to a reader, if one is installed. CPortDC puts a clipped copy of a host
 * context in place as the window context for its lifetime.
 */
#include "gfx/PortDC.h"

#include "gfx/QDState.h"

#include <algorithm>
#include <string>
#include <utility>

namespace {

// Being local, the static is built on first use, whatever the order of static initialisation. It
// starts empty, which tests as false, and is returned by reference so the setter can exchange it.
TextDrawnReader& Reader() {
    static TextDrawnReader reader;
    return reader;
}

// The text's box in surface coordinates, cut to what the context may draw on.
void Report(const pixel::DrawContext& target, std::string_view text, const Rect& box) {
    if (!Reader() || box.isEmpty()) return;
    Rect visible = box.intersect(target.surface().bounds());
    // The target's clip is already in surface coordinates. Only its bounding box counts here, so a
    // clip of irregular shape is reported as its enclosing rectangle.
    if (const pixel::Region* clip = target.clip()) visible = visible.intersect(clip->bounds());
    if (!visible.isEmpty()) Reader()(target.surface(), text, visible);
}

} // namespace

TextDrawnReader SetTextDrawnReader(TextDrawnReader reader) { return std::exchange(Reader(), std::move(reader)); }

CDC::CDC(const pixel::Surface& surface, pixel::Point origin) : fTarget(surface), fOrigin(origin) {}

void CDC::SelectClipRgn(const pixel::Region* region) {
    if (!region) {
        fClip.reset();
        fTarget.clearClip();
        return;
    }
    // Both copies of the clip must change together, or GetClipRgn would disagree with what is
    // drawn.
    fClip = *region;
    pixel::Region moved(*region);
    moved.offset(fOrigin.x, fOrigin.y);
    fTarget.setClip(moved);
}

void CDC::IntersectClipRect(const Rect& rect) {
    // Without a clip the start is the whole surface in context coordinates: 640 x 480 with origin
    // (100, 50) runs from (-100, -50) to (540, 430). SelectClipRgn adds the origin back.
    pixel::Region clip = fClip ? *fClip : pixel::Region(GetSurface().bounds().offset(-fOrigin.x, -fOrigin.y));
    clip.intersect(rect);
    SelectClipRgn(&clip);
}

void CDC::FillRect(const Rect& rect, std::uint8_t index) const { fTarget.fillRect(ToSurface(rect), index); }

void CDC::FrameRect(const Rect& rect, std::uint8_t index) const { fTarget.frameRect(ToSurface(rect), index); }

void CDC::FillRegion(const pixel::Region& region, std::uint8_t index) const {
    pixel::Region moved(region);
    moved.offset(fOrigin.x, fOrigin.y);
    fTarget.fillRegion(moved, index);
}

void CDC::FrameRegion(const pixel::Region& region, std::uint8_t index) const {
    FillRegion(region.frame(1, 1), index);
}

void CDC::FillEllipse(const Rect& rect, std::uint8_t index) const { fTarget.fillEllipse(ToSurface(rect), index); }

void CDC::FrameEllipse(const Rect& rect, int penWidth, std::uint8_t index) const {
    fTarget.frameEllipse(ToSurface(rect), penWidth, index);
}

void CDC::Line(Point from, Point to, int width, std::uint8_t index) const {
    fTarget.line(pixel::Point{from.h + fOrigin.x, from.v + fOrigin.y}, pixel::Point{to.h + fOrigin.x, to.v + fOrigin.y},
                 width, index);
}

void CDC::DrawRun(const pixel::Font& font, int x, int baseline, std::string_view text, std::uint8_t index) const {
    font.drawRun(fTarget, x + fOrigin.x, baseline + fOrigin.y, text, index);
    if (Reader()) {
        // The reported box starts at the ascent above the baseline: baseline 50, origin y 20 and
        // ascent 12 give a top of 58.
        const int left = x + fOrigin.x, top = baseline + fOrigin.y - font.ascent();
        Report(fTarget, text, Rect{left, top, left + font.textWidth(text), top + font.height()});
    }
}

int CDC::DrawTextBox(const pixel::Font& font, std::string_view text, const Rect& box, unsigned flags,
                     std::uint8_t index) const {
    const Rect onSurface = ToSurface(box);
    const int height = pixel::DrawTextInBox(fTarget, font, text, onSurface, flags, index);
    // The text is laid out a second time only for a reader; font, width and flags must match the
    // drawing call for the report to agree with it.
    if (Reader()) {
        // The lines as they were laid out: the union of their runs, their texts joined.
        Rect covered{0, 0, 0, 0};
        std::string joined;
        int top = onSurface.top;
        for (const pixel::TextLine& line : pixel::LayoutText(font, text, onSurface.width(), flags)) {
            const int left = pixel::LineLeft(line, onSurface, flags);
            const Rect run{left, top, left + line.width, top + font.height()};
            // The first line with width replaces the empty box, so (0, 0) never stretches the
            // union. Lines without width add nothing to the box but still move `top` down.
            if (line.width > 0)
                covered = covered.isEmpty() ? run
                                            : Rect{std::min(covered.left, run.left), covered.top,
                                                   std::max(covered.right, run.right), run.bottom};
            joined += (joined.empty() ? "" : " ") + std::string(text.substr(line.start, line.length));
            top += font.height();
        }
        Report(fTarget, joined, covered);
    }
    return height;
}

void CDC::Blit(int x, int y, const pixel::Surface& src, const Rect& srcRect, int key) const {
    fTarget.blit(x + fOrigin.x, y + fOrigin.y, src, srcRect, key);
}

// fDC is declared before fPreviousDC and so is built first. The clip is set before the swap, so
// the context becomes current already cut to the frame; after the swap fPreviousDC holds the
// context that was current before.
CPortDC::CPortDC(const CDC& hostContext, const Rect& viewFrame) : fDC(hostContext), fPreviousDC(&fDC) {
    fDC.IntersectClipRect(viewFrame);
    qd::SwapWindowContext(fPreviousDC);
}

// The same exchange puts the earlier context back, so nested scopes must end in reverse order.
CPortDC::~CPortDC() { qd::SwapWindowContext(fPreviousDC); }
