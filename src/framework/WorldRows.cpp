/*
 * Turns image rectangles into the row order that a copy needs, and copies worlds into the current
 * port with it.
 */
#include "framework/WorldRows.h"

#include "framework/View.h"
#include "gfx/Dib.h"
#include "gfx/QuickDraw.h"

Rect WorldRowsRect(const Rect& rect, GWorldPtr world) {
    if (!world || !world->dib || world->dib->IsTopDown()) return rect;
    const auto height = static_cast<std::int16_t>(world->portBits.bounds.height());
    // In a world 480 high, rows 10 to 30 become 450 to 470. Applying it twice gives the first
    // rectangle back.
    return Rect{rect.left, static_cast<std::int16_t>(height - rect.bottom), rect.right,
                static_cast<std::int16_t>(height - rect.top)};
}

Rect ViewCopyDestination(TView& view, GWorldPtr port) {
    Rect destination;
    if (port == GetScreenPort()) {
        view.GetExtent(destination);
        return destination;
    }
    view.GetGlobalExtent(destination);
    return WorldRowsRect(destination, port);
}

void CopyToView(TView& view, GWorldPtr world, const Rect& source, const Rect& destination) {
    GWorldPtr port = nullptr;
    GetGWorld(&port, nullptr);
    if (!port) port = GetScreenPort();
    if (!world || !port) return;
    Rect target = destination;
    Rect rows = source;
    if (port != GetScreenPort()) {
        // Do not pass a ViewCopyDestination result for a world port here: it is already global and
        // mirrored and would be converted twice.
        view.RectToGlobal(destination, target);
        target = WorldRowsRect(target, port);
        rows = WorldRowsRect(source, world);
    }
    CopyBits(&world->portBits, &port->portBits, &rows, &target, kCopyMode, nullptr);
}
