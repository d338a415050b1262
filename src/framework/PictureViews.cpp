/*
 * Draws pictures that need more than TPicture's plain copy: composed over the window's background,
 * copied from a private offscreen world, or clipped around a region. SetPicture, reached from
 * IPicture too, disposes the old world before the base class changes the picture, and Free and the
 * destructors dispose what a view owns. TMegaPicture::Draw reads the world and frame that its
 * SetPicture left, while TOffLimitsPicture::Draw narrows the context's clip, lets TPicture draw
 * and has TClipKeeper put the clip back.
 */
#include "framework/PictureViews.h"

#include <optional>

#include "framework/Ids.h"
#include "framework/Window.h"
#include "framework/WorldMaker.h"
#include "gfx/Dib.h"
#include "gfx/PortDC.h"
#include "gfx/QuickDraw.h"

KV_IMPLEMENT_CLASS(TNoHilitePicture, TPicture)
KV_IMPLEMENT_CLASS(TBackgroundPicture, TNoHilitePicture)
KV_IMPLEMENT_CLASS(TSliderPicture, TPicture)
KV_IMPLEMENT_CLASS(TColorKeyPicture, TNoHilitePicture)
KV_IMPLEMENT_CLASS(TMegaPicture, TNoHilitePicture)
KV_IMPLEMENT_CLASS(TOffLimitsPicture, TPicture)

namespace {

// The palette index of every transparent copy, and the usual back colour.
constexpr int kKeyIndex = 16;
constexpr short kUsualBackIndex = 19;
constexpr std::uint32_t kRGBWhite = 0xFFFFFF;
constexpr std::uint32_t kRGBBlack = 0x000000;

// The window's background picture: its subview 'main', else 'back', else 'DLOG'.
const CDib* BackgroundOf(TView* view) {
    TWindow* window = view->GetWindow();
    if (!window) return nullptr;
    for (const std::int32_t id : {MakeId("main"), MakeId("back"), MakeId("DLOG")}) {
        // The cast gives null both for a missing subview and for one that is no picture. A view
        // that is itself 'main' must not become its own background, and a picture with no bitmap
        // loaded lets the next id be tried.
        auto* picture = dynamic_cast<TPicture*>(window->FindSubView(id));
        if (picture && picture != view && picture->GetPictureDib()) return picture->GetPictureDib();
    }
    return nullptr;
}

// The current context's clip as it stands (null: none), to be put back after a change.
class TClipKeeper {
public:
    explicit TClipKeeper(CDC& dc) : fDC(dc) {
        if (const pixel::Region* clip = dc.GetClipRgn()) fSaved = *clip;
    }
    ~TClipKeeper() { fDC.SelectClipRgn(fSaved ? &*fSaved : nullptr); }
    TClipKeeper(const TClipKeeper&) = delete;
    TClipKeeper& operator=(const TClipKeeper&) = delete;

    // The clip, or the whole surface (context coordinates) when there is none.
    pixel::Region Current() const {
        if (fSaved) return *fSaved;
        const pixel::Surface& surface = fDC.GetSurface();
        const pixel::Point origin = fDC.GetOrigin();
        // Surface coordinates less the origin are context coordinates: with origin (10, 20) a
        // surface of 640 by 480 gives left -10, top -20, right 630, bottom 460.
        return pixel::Region(Rect{-origin.x, -origin.y, surface.width() - origin.x, surface.height() - origin.y});
    }

private:
    CDC& fDC;
    std::optional<pixel::Region> fSaved;
};

} // namespace

// --- TNoHilitePicture --------------------------------------------------------------------

void TNoHilitePicture::NoHiliteHook() {}

// --- TColorKeyPicture --------------------------------------------------------------------

TColorKeyPicture::TColorKeyPicture(const TColorKeyPicture& other) : TNoHilitePicture(other) {}

TColorKeyPicture::~TColorKeyPicture() { DisposeWorld(); }

void TColorKeyPicture::DisposeWorld() {
    DisposeGWorld(fWorld);
    fWorld = nullptr;
}

void TColorKeyPicture::Free() {
    DisposeWorld();
    TNoHilitePicture::Free();
}

void TColorKeyPicture::SetPicture(std::int16_t pictureId, bool redraw) {
    DisposeWorld();
    TNoHilitePicture::SetPicture(pictureId, redraw);
}

void TColorKeyPicture::Draw(const Rect&) {
    CDC* dc = GetCurrentDC();
    if (!dc || !fPicture || fPicture->BitCount() != 8) return;
    // Starts as the picture itself, so that with no background the keyed copy below changes
    // nothing.
    CDib scratch(*fPicture);
    if (scratch.IsEmpty()) return;
    Point origin;
    GetGlobalOrigin(origin);
    // The background is read at the view's global origin and written without a key to the
    // scratch's corner, replacing the pixels there. Where the picture laid over it has index 16,
    // these pixels stay.
    if (const CDib* background = BackgroundOf(this))
        background->BlitTo(&scratch, origin.h, origin.v, fSize.h, fSize.v, 0, 0, -1);
    fPicture->BlitTo(&scratch, 0, 0, fSize.h, fSize.v, 0, 0, kKeyIndex);
    TGamePaletteScope palette(dc);
    const pixel::Point at = dc->GetOrigin();
    scratch.DrawStretched(dc->Target(), origin.h + at.x, origin.v + at.y, fSize.h, fSize.v);
}

// --- TMegaPicture ------------------------------------------------------------------------

TMegaPicture::TMegaPicture(const TMegaPicture& other)
    : TNoHilitePicture(other), fFlags(other.fFlags), fPictureFrame(other.fPictureFrame) {}

TMegaPicture::~TMegaPicture() { DisposeWorld(); }

void TMegaPicture::IMegaPicture(TView* superview, Point location, Point size, std::int32_t, std::int32_t,
                                std::int16_t pictureId, std::int32_t flags) {
    IPicture(superview, location, size, 0, 0, pictureId);
    SetFlags(flags, false);
}

// Clears the pointer as well, because SetPicture, Free and the destructor all come here and a
// pointer left behind would be disposed twice.
void TMegaPicture::DisposeWorld() {
    DisposeGWorld(fWorld);
    fWorld = nullptr;
}

void TMegaPicture::Free() {
    DisposeWorld();
    TNoHilitePicture::Free();
}

void TMegaPicture::SetFlags(std::int32_t flags, bool redraw) {
    fFlags = flags;
    if (redraw) ForceRedraw();
}

void TMegaPicture::ChangeFlags(std::int32_t bits, bool on, bool redraw) {
    const std::int32_t low = fFlags & 0xFFFF;
    // Turning bits off clears them: taking them away by subtraction would wrap round when
    // they were not set and turn on the others.
    const std::int32_t changed = on ? (low & bits) : (low & ~bits);
    // The upper 16 bits pass through unchanged: 0x00010005 with bit 1 turned off becomes
    // 0x00010004.
    fFlags = (fFlags & ~0xFFFF) | (changed & 0xFFFF);
    if (redraw) ForceRedraw();
}

void TMegaPicture::SetPicture(std::int16_t pictureId, bool redraw) {
    DisposeWorld();
    // Released before the new world is tried, so that a failure leaves the number at -1. The base
    // class releases again below, which by then has nothing to return.
    ReleasePicture();
    fWorld = pictureId == -1 ? nullptr : NewGWorldFromPicture(pictureId);
    if (!fWorld) return;
    fPictureFrame = fWorld->portBits.bounds;
    TNoHilitePicture::SetPicture(pictureId, redraw);
}

void TMegaPicture::Draw(const Rect& area) {
    Rect target;
    RectToGlobal(area, target);
    if (!fWorld) return;
    PenNormal();
    const bool transparent = (fFlags & kTransparent) != 0;
    Rect source = area;
    if ((fFlags & kWholePicture) != 0) {
        if (!transparent) {
            RGBForeColor(kRGBWhite);
            // Painted while the target is still the area asked; the picture's own frame replaces
            // it just below.
            PaintRect(&target);
        }
        source = fPictureFrame;
        RectToGlobal(fPictureFrame, target);
    }
    // In transparent mode CopyBits leaves out source pixels of the back colour, so index 16
    // becomes the back colour for this copy and the usual index is put back after it.
    PmBackColor(transparent ? static_cast<short>(kKeyIndex) : kUsualBackIndex);
    RGBForeColor(kRGBBlack);
    GWorldPtr port = nullptr;
    GDHandle device = nullptr;
    GetGWorld(&port, &device);
    if (!port) port = GetScreenPort();
    CopyBits(&fWorld->portBits, &port->portBits, &source, &target, transparent ? kTransparentMode : kCopyMode,
             nullptr);
    PmBackColor(kUsualBackIndex);
}

// --- TOffLimitsPicture -------------------------------------------------------------------

TOffLimitsPicture::TOffLimitsPicture(const TOffLimitsPicture& other) : TPicture(other) {
    if (other.fOffLimits) {
        fOffLimits = NewRgn();
        CopyRgn(other.fOffLimits, fOffLimits);
    }
}

TOffLimitsPicture::~TOffLimitsPicture() { DisposeRgn(fOffLimits); }

void TOffLimitsPicture::FinishCreate(std::int32_t context) {
    TPicture::FinishCreate(context);
    // A region given through AddOffLimits before this call is kept.
    if (!fOffLimits) fOffLimits = NewRgn();
}

void TOffLimitsPicture::Free() {
    fOffLimits = DisposeRgn(fOffLimits);
    TPicture::Free();
}

void TOffLimitsPicture::AddOffLimits(RgnHandle region) {
    if (!region) return;
    if (!fOffLimits) fOffLimits = NewRgn();
    CopyRgn(region, fOffLimits);
}

void TOffLimitsPicture::Draw(const Rect& area) {
    if (!fOffLimits) return;
    CDC* dc = GetCurrentDC();
    if (!dc) return;
    // Must stand before the clip is changed: it saves the clip now, and its destructor puts it
    // back once TPicture::Draw has returned.
    TClipKeeper keeper(*dc);
    pixel::Region clip = keeper.Current();
    clip.subtract((*fOffLimits)->region);
    dc->SelectClipRgn(&clip);
    TPicture::Draw(area);
}
