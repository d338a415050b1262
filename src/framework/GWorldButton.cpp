/*
 * Shows one of two frames from a picture strip held in an offscreen world. SetValue shifts
 * fStripOffset and Draw copies the part of the strip found there, so the offset and not the value
 * picks the frame.
 */
#include "framework/GWorldButton.h"

#include "framework/WorldMaker.h"
#include "framework/WorldRows.h"
#include "gfx/QuickDraw.h"

KV_IMPLEMENT_CLASS(TGWorldButton, TControl)

namespace {

constexpr std::uint8_t kKeyIndex = 16;
constexpr std::uint8_t kUsualBackIndex = 19;

} // namespace

// fWorld stays null in the copy, so two buttons never dispose the same world.
TGWorldButton::TGWorldButton(const TGWorldButton& other) : TControl(other), fStripOffset(other.fStripOffset) {}

void TGWorldButton::IGWorldButton(TView* superview, Point location, Point size, std::int16_t pictureId) {
    IView(0, superview, location, size, 4, 4, 0);
    fWorld = NewGWorldFromPicture(pictureId);
}

void TGWorldButton::Free() {
    if (fWorld) {
        DisposeGWorld(fWorld);
        fWorld = nullptr;
    }
    TControl::Free();
}

TObject* TGWorldButton::Clone() const { return ShallowClone(); }

void TGWorldButton::Draw(const Rect&) {
    GWorldPtr port = nullptr;
    GetGWorld(&port, nullptr);
    if (!fWorld || !port) return;
    // With a view 40 wide, offset 0 takes columns 0 to 40 and offset 40 takes 40 to 80.
    const Rect source = WorldRowsRect(
        Rect{static_cast<std::int16_t>(fStripOffset), 0, static_cast<std::int16_t>(fStripOffset + fSize.h), fSize.v},
        fWorld);
    const Rect destination = ViewCopyDestination(*this, port);
    SetBackColorValue(PmBackColor(kKeyIndex));
    CopyBits(&fWorld->portBits, &port->portBits, &source, &destination, kTransparentMode, nullptr);
    SetBackColorValue(PmBackColor(kUsualBackIndex));
}

void TGWorldButton::SetValue(std::int32_t value, bool update) {
    // The offset moves by steps, so without this test a repeated 1 would run past the second
    // frame.
    if (value == fValue) return;
    fValue = value;
    if (value == 1) fStripOffset += fSize.h;
    else if (value == 0) fStripOffset -= fSize.h;
    ForceRedraw();
    if (update) Update();
}
