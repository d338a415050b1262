#include "screens/toolbar/BarDrawing.h"

#include "framework/TextStyles.h"
#include "framework/View.h"
#include "framework/WorldRows.h"
#include "gfx/QuickDraw.h"

void CopyWorldPart(TView& view, GWorldPtr world, const Rect& source, const Rect& local, bool transparent) {
    GWorldPtr port = nullptr;
    GetGWorld(&port, nullptr);
    if (!world || !port) return;
    const bool toScreen = port == GetScreenPort();
    Rect destination = local;
    if (!toScreen) {
        view.RectToGlobal(local, destination);
        destination = WorldRowsRect(destination, port);
    }
    // A copy between worlds addresses the source by memory rows, and so does a keyed copy
    // onto the screen (it counts its rows from the bottom of the bitmap); an opaque copy onto
    // the screen reads image rows as they are.
    const Rect rows = toScreen && !transparent ? source : WorldRowsRect(source, world);
    if (transparent) SetBackColorValue(PmBackColor(kBarKeyIndex));
    CopyBits(&world->portBits, &port->portBits, &rows, &destination, transparent ? kTransparentMode : kCopyMode,
             nullptr);
}

void DrawShadowedText(std::string_view text, Point shadow, std::int16_t shadowCode, Point at, std::int16_t textCode) {
    RGBForeColor(ColorCodeValue(shadowCode));
    MoveTo(shadow.h, shadow.v);
    DrawString(text);
    RGBForeColor(ColorCodeValue(textCode));
    MoveTo(at.h, at.v);
    DrawString(text);
}

