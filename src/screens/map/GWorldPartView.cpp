#include "screens/map/GWorldPartView.h"

#include "framework/WorldRows.h"
#include "gfx/QuickDraw.h"

KV_IMPLEMENT_CLASS(TGWorldPartView, TView)

namespace {

constexpr short kKeyIndex = 16;
constexpr std::uint32_t kWhite = 0xFFFFFF;

} // namespace

void TGWorldPartView::Draw(const Rect&) {
    GWorldPtr port = nullptr;
    GetGWorld(&port, nullptr);
    if (!fWorld || !port) return;
    const Rect source = WorldRowsRect(fSource, fWorld);
    const Rect destination = ViewCopyDestination(*this, port);
    SetBackColorValue(PmBackColor(kKeyIndex));
    CopyBits(&fWorld->portBits, &port->portBits, &source, &destination, kTransparentMode, nullptr);
    RGBBackColor(kWhite);
}
