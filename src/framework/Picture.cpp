#include "framework/Picture.h"

#include "gfx/Dib.h"
#include "gfx/PortDC.h"
#include "gfx/QuickDraw.h"
#include "gfx/ResourceMgr.h"

KV_IMPLEMENT_CLASS(TPicture, TControl)

TPicture::TPicture() { fEventNumber = kEventPicture; }

TPicture::TPicture(const TPicture& other)
    : TControl(other),
      fPictureId(other.fPictureId),
      fSecondReference(other.fSecondReference),
      fPicture(other.fPicture) {
    // The reference is taken on the bitmap itself: an id the library lacks holds nothing.
    if (fPicture && gResourceMgr) gResourceMgr->RetainPictureByDib(fPicture);
}

TPicture::~TPicture() { ReleasePicture(); }

void TPicture::IPicture(TView* superview, Point location, Point size, std::int32_t, std::int32_t,
                        std::int16_t pictureId) {
    IView(0, superview, location, size, 0, 0, 0);
    SetPicture(pictureId, false);
}

TObject* TPicture::Clone() const { return ShallowClone(); }

void TPicture::ReleasePicture() {
    // Only a reference that was taken is returned: releasing by number for a picture the
    // library lacked would drop a reference someone else holds.
    if (fPictureId != -1 && fPicture && gResourceMgr) gResourceMgr->ReleasePictureByDib(fPicture);
    fPictureId = -1;
    fSecondReference = nullptr;
    fPicture = nullptr;
}

void TPicture::SetPicture(std::int16_t pictureId, bool redraw) {
    ReleasePicture();
    fPictureId = pictureId;
    if (pictureId != -1 && gResourceMgr) fPicture = gResourceMgr->GetPicture(pictureId);
    if (redraw) ForceRedraw();
}

void TPicture::Draw(const Rect&) {
    CDC* dc = GetCurrentDC();
    if (!dc || !fPicture) return;
    Rect frame;
    GetGlobalFrame(frame);
    if (GetCurrentGWorldDib() && fPicture->BitCount() == 8) {
        // The picture's own top-left corner (image rows from the top), unscaled.
        dc->Blit(frame.left, frame.top, fPicture->SourceSurface(), Rect::FromSize(0, 0, frame.width(), frame.height()));
        return;
    }
    TGamePaletteScope palette(dc);
    const pixel::Point origin = dc->GetOrigin();
    fPicture->DrawStretched(dc->Target(), frame.left + origin.x, frame.top + origin.y, frame.width(), frame.height());
}
