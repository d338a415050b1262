/*
 * Builds the main window from a view template and draws one of its views into an offscreen world
 * that is reached through a global. Init picks the template by the size of the main device, makes
 * the window and then the world; BlitMainWorld needs both, and Free gives the world up. The
 * manager registers itself as the maker of worlds while it lives, so NewWorld can be reached
 * through that registration too. A small view class at the end copies a rectangle of a world to
 * the current port.
 */
#include "host/DisplayMgr.h"

#include <algorithm>
#include <utility>

#include "framework/Failure.h"
#include "framework/Ids.h"
#include "framework/Window.h"
#include "gfx/QuickDraw.h"
#include "host/TemplateViews.h"
#include "port/plat/Canvas.h"

GWorldPtr gMainWorld = nullptr;
TDisplayMgr* gDisplayMgr = nullptr;

KV_IMPLEMENT_CLASS(TDisplayMgr, TObject)
KV_IMPLEMENT_CLASS(TGWorldPeeker, TView)

namespace {

inline constexpr std::int32_t kOkokId = MakeId("okok");

// Keeps the current port, device, port origin and clip of the drawing layer for a scope
// and puts them back at its end, also when the drawing inside fails.
class TSavedPort {
public:
    TSavedPort() : fOrigin(gPortOrigin) {
        GetClip(fClip);
        GetGWorld(&fPort, &fDevice);
    }
    ~TSavedPort() {
        // The port goes back first because SetClip acts on whatever port is current. The origin is
        // written last, so it ends as saved whatever the two calls before it do.
        SetGWorld(fPort, fDevice);
        SetClip(fClip);
        gPortOrigin = fOrigin;
    }
    TSavedPort(const TSavedPort&) = delete;
    TSavedPort& operator=(const TSavedPort&) = delete;

private:
    TTempRgn fClip;
    GWorldPtr fPort = nullptr;
    GDHandle fDevice = nullptr;
    Point fOrigin;
};

} // namespace

void TDisplayMgr::Init() {
    const Rect& device = GetMainDevice()->gdRect;
    // One side larger than the canvas is enough for the large template; a device of exactly the
    // canvas size gets the ordinary one.
    fMainTemplate = device.width() > plat::kCanvasWidth || device.height() > plat::kCanvasHeight ? kLargeMainTemplate : kMainTemplate;
    SetUpdating(0);

    TView* built = BuildTemplateView(fMainTemplate);
    // The cast gives null both for a missing tree and for a root of another type, so one test
    // covers both.
    auto* window = dynamic_cast<TWindow*>(built);
    if (!window) {
        // A tree whose root is not a window cannot serve as the main window.
        FreeObject(built);
        KV_NIL_POINTER();
    }
    fMainWindow = window;
    CreateMainWorld();
}

TDisplayMgr::TDisplayMgr() { SetWorldMaker(this); }

TDisplayMgr::~TDisplayMgr() {
    // A maker registered by someone else in the meantime stays in place.
    if (GetWorldMaker() == this) SetWorldMaker(nullptr);
}

void TDisplayMgr::NewWorld(GWorldPtr* world, std::int16_t depth, const Rect& bounds) {
    if (!world) return;
    *world = nullptr;
    // The world is made in a local first, so the caller's pointer stays null until the world is
    // known to have pixels.
    GWorldPtr made = nullptr;
    std::int16_t error = NewGWorld(&made, depth, &bounds, ReturnZeroStub(0), nullptr, 0);
    // The drawing layer makes a world even when its pixels cannot be had (a null address):
    // such a world is no world.
    if (error == 0 && (!made || !made->portBits.baseAddr)) error = kWorldNotCreatedError;
    if (error != 0) {
        // Must come before the failure is raised, which leaves the function while this local is
        // the one pointer to the world.
        DisposeGWorld(made);
        KV_FAILURE(error, error);
    }
    *world = made;
}

GWorldPtr TDisplayMgr::CreateMainWorld() {
    // After a failed attempt the global is still null, so the next call tries again.
    if (!gMainWorld) NewWorld(&gMainWorld, kMainWorldDepth, kMainWorldBounds);
    return gMainWorld;
}

void TDisplayMgr::DisposeWorld(GWorldPtr* world) {
    if (world) DisposeGWorld(*world);
}

void TDisplayMgr::BeginUpdate(std::int32_t) {}

void TDisplayMgr::EndUpdate(std::int32_t) {
    if (fMainWindow) fMainWindow->Update();
}

void TDisplayMgr::SetUpdating(std::int32_t) {}

void TDisplayMgr::CheckNotUpdating() { KV_FAIL_ASSERTION(); }

void TDisplayMgr::UnsupportedOperationA() { KV_FAIL_ASSERTION(); }

void TDisplayMgr::UnsupportedOperationB() { KV_FAIL_ASSERTION(); }

void TDisplayMgr::ShowMessage(std::string text, std::int32_t value) {
    if (fMessageHandler) fMessageHandler(text, value);
}

void TDisplayMgr::BlitMainWorld(std::int16_t tag) {
    if (!gMainWorld) return;
    {
        TSavedPort saved;
        SetGWorld(gMainWorld, nullptr);
        PixMapHandle pixels = GetGWorldPixMap(gMainWorld);
        LockPixels(pixels);
        TView* view = fMainWindow ? fMainWindow->FindSubView(kMainViewId) : nullptr;
        if (!view) {
            KV_NIL_POINTER();
        } else {
            Rect frame;
            view->GetFrame(frame);
            Point origin;
            view->GetGlobalOrigin(origin);
            // The origin is set before the clip because ClipRect takes its rectangle in the port's
            // local coordinates, which SetOrigin shifts.
            SetOrigin(static_cast<short>(origin.h), static_cast<short>(origin.v));
            ClipRect(&frame);
            view->Draw(frame);
        }
        UnlockPixels(pixels);
    }
    fLastRenderTag = tag;
}

const std::uint8_t* TDisplayMgr::SetRGBTriple(const std::uint8_t* rgb) {
    // Null leaves the colour as it was, so the call then just reads it. The answer points into the
    // manager and shows later changes.
    if (rgb) std::copy(rgb, rgb + 3, fColor);
    return fColor;
}

std::int32_t TDisplayMgr::DismissKind99Windows() {
    TWindowIterator windows;
    for (TWindow* window = windows.First(); windows.More(); window = windows.Next()) {
        if (window->fRefCon != kDismissibleTag || !window->IsVisible()) continue;
        if (window->IsModal()) window->Dismiss(kOkokId, 1);
        else window->CloseAndFree();
    }
    return 0;
}

void TDisplayMgr::Free() {
    DisposeGWorld(gMainWorld);
    gMainWorld = nullptr;
    TObject::Free();
}

// ---- TGWorldPeeker ----------------------------------------------------------------------

void TGWorldPeeker::Draw(const Rect& area) {
    if (!fWorld) return;
    PixMapHandle source = GetGWorldPixMap(fWorld);
    GWorldPtr port = nullptr;
    GetGWorld(&port, nullptr);
    // Both the handle and the pixel map behind it must exist before the map is dereferenced for
    // the copy.
    if (!source || !*source || !port) return;
    PenNormal();
    // The same rectangle serves as source and destination, so nothing is scaled or shifted.
    CopyBits(*source, &port->portBits, &area, &area, kCopyMode, nullptr);
}
