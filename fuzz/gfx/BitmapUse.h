#pragma once
// What the program does with a bitmap it has loaded, for the bitmap targets: its palette,
// drawing it whole, in part, stretched and keyed into a small canvas, copying it into
// another bitmap, its outline and, for masks, the edge marking.

#include "gfx/Dib.h"
#include "port/pixel/Draw.h"
#include "port/pixel/Surface.h"

namespace kvfuzz {

inline void UseBitmap(CDib& dib) {
    if (dib.IsEmpty()) return;
    (void)dib.GetPalette();
    pixel::SurfaceBuffer canvas(48, 40, 8);
    const pixel::DrawContext dc(canvas.surface());
    dib.Draw(dc, {-3, 5});
    dib.DrawPart(1, 2, dc, 4, 4, 20, 30);
    dib.DrawStretched(dc, 2, 3, 30, 17);
    dib.DrawTransparentIndex(dc, 16, 0, 0, 40, 40, 0, 0, dib.Width(), dib.Height());
    CDib target(32, 32, 8);
    if (target.MakeDibSection()) dib.BlitTo(&target, 0, 0, dib.Width(), dib.Height(), -2, 1, 16);
    dib.GetOutlinePolygon(-1);
    if (dib.BitCount() == 1) {
        dib.MarkMaskEdges();
    } else {
        dib.FlipVertical();
    }
}

} // namespace kvfuzz
