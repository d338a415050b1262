/*
 * Draws one rectangle of an offscreen world into the current port through a free function that the
 * view's drawing method shares with other callers' views.
 */
#include "screens/map/GWorldPartView.h"

#include "framework/WorldRows.h"
#include "gfx/QuickDraw.h"

KV_IMPLEMENT_CLASS(TGWorldPartView, TView)

namespace {

constexpr short kKeyIndex = 16;
constexpr std::uint32_t kWhite = 0xFFFFFF;

} // namespace

void DrawWorldPart(TView& view, GWorldPtr world, const Rect& source) {
    GWorldPtr port = nullptr;
    GetGWorld(&port, nullptr);
    if (!world || !port) return;
    const Rect rows = WorldRowsRect(source, world);
    const Rect destination = ViewCopyDestination(view, port);
    // Transparent mode skips source pixels of the back colour, so the key must be set before
    // CopyBits.
    SetBackColorValue(PmBackColor(kKeyIndex));
    CopyBits(&world->portBits, &port->portBits, &rows, &destination, kTransparentMode, nullptr);
    RGBBackColor(kWhite);
}

void TGWorldPartView::Draw(const Rect&) { DrawWorldPart(*this, fWorld, fSource); }
