/*
 * Stateless helpers that composite finished figures, cells and ticks onto a picture, and then turn
 * that picture into palette entries on a Canvas, which makes Finish the last step after the
 * painting on the Image.
 */
#include "art/Figures.h"

#include "art/Style.h"

namespace kvtools::art::figures {

Rgb SideColour(int side) { return side == 0 ? Rgb{46, 66, 150} : Rgb{178, 42, 38}; }

void Lay(Image& img, const Image& fig, bool mirror) {
    if (!mirror) {
        img.over(fig);
        return;
    }
    // The mirror axis is the middle of img, not of fig: with img 100 wide, column 0 of fig lands
    // in column 99, so a narrower figure ends up at the right edge.
    Image flipped(img.w(), img.h());
    for (int y = 0; y < fig.h(); ++y)
        for (int x = 0; x < fig.w(); ++x)
            if (fig.alpha(x, y) > 0) flipped.paint(img.w() - 1 - x, y, fig.at(x, y), fig.alpha(x, y), fig.crisp(x, y));
    img.over(flipped);
}

void LayAt(Image& img, const Image& cell, int x0, int y0) {
    for (int y = 0; y < cell.h(); ++y)
        for (int x = 0; x < cell.w(); ++x)
            if (cell.alpha(x, y) > 0) img.paint(x0 + x, y0 + y, cell.at(x, y), cell.alpha(x, y), cell.crisp(x, y));
}

void Frame(Image& img, int x0, int y0, int w, int h, Rgb c) {
    for (int x = x0; x < x0 + w; ++x) img.paint(x, y0, c, 1, true), img.paint(x, y0 + h - 1, c, 1, true);
    for (int y = y0; y < y0 + h; ++y) img.paint(x0, y, c, 1, true), img.paint(x0 + w - 1, y, c, 1, true);
}

void PaintTick(Image& img, double x, double y, double s) {
    // Drawn on its own image so that the outline follows the tick and not what img already holds.
    Image t(img.w(), img.h());
    const Rgb green{40, 130, 60};
    t.line({x, y + s * 0.55}, {x + s * 0.35, y + s}, s * 0.22, green);
    t.line({x + s * 0.35, y + s}, {x + s, y}, s * 0.22, green);
    t.outline(style::kInk);
    img.over(t);
}

void Finish(const ArtRequest& r, const Image& img, Canvas& out, bool keyed) {
    MapOptions o;
    o.keyed = keyed;
    o.dither = 14;
    MapToPalette(img, r.palette, out, o);
}

} // namespace kvtools::art::figures
