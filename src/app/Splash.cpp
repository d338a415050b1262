/*
 * Puts a picture up in its own centred host window during start-up and takes it down again.
 * ShowSplash makes the one window held in gSplashWnd; the timer, an input event or HideSplash each
 * end in Destroy, which frees the object and brings the main frame on screen.
 */
#include "app/Splash.h"

#include "app/GameView.h"
#include "app/MainFrame.h"
#include "gfx/Dib.h"
#include "gfx/ResourceMgr.h"
#include "port/pixel/Draw.h"
#include "port/plat/DebugLog.h"
#include "port/plat/Platform.h"

CSplashWnd* gSplashWnd = nullptr;
bool gSplashEnabled = true;

namespace {

// The wait cursor kept while the splash is up.
std::unique_ptr<CWaitCursor> gSplashWaitCursor;

} // namespace

void CSplashWnd::EnableSplashScreen(bool enable) { gSplashEnabled = enable; }

bool CSplashWnd::ShowSplash(CMainFrame* frame) {
    if (gSplashWnd) return true;
    if (!gSplashEnabled || !gResourceMgr) return false;
    CDib* picture = gResourceMgr->GetPicture(kSplashPicture);
    if (!picture) return false;
    if (picture->BitCount() != 8 || picture->Width() <= 0 || picture->Height() <= 0) {
        // The picture was already obtained, so a refusal has to give it back; on success the
        // window keeps it until Destroy.
        gResourceMgr->ReleasePictureByDib(picture);
        return false;
    }
    gSplashWnd = new CSplashWnd(frame, picture);
    plat::DebugLogStage("splash on screen");
    return true;
}

CSplashWnd::CSplashWnd(CMainFrame* frame, CDib* picture) : fFrame(frame), fPicture(picture) {
    const int width = picture->Width();
    const int height = picture->Height();
    plat::HostOptions options;
    // Half the leftover space goes on each side: were the canvas 640 wide, a 400-wide picture
    // would start at x 120.
    options.client = Rect::FromSize((plat::kCanvasWidth - width) / 2, (plat::kCanvasHeight - height) / 2, width, height);
    options.alwaysOnTop = true;
    options.sink = this;
    fHost = plat::Hosts().create(options);
    plat::Hosts().show(fHost, true);
    plat::Loop().setTimer(this, kSplashTimerId, kSplashMs);
    gSplashWaitCursor.reset();
    gSplashWaitCursor = std::make_unique<CWaitCursor>();
    plat::Hosts().update(fHost);
}

CSplashWnd::~CSplashWnd() {
    plat::Loop().killTimersOf(this);
    if (gSplashWnd == this) gSplashWnd = nullptr;
}

bool CSplashWnd::CloseSplashOnInput(const plat::InputEvent& event) {
    if (!gSplashWnd) return false;
    if (event.kind != plat::InputKind::KeyDown && event.kind != plat::InputKind::MouseDown) return false;
    // Destroy deletes the object, so nothing may use the old pointer afterwards.
    gSplashWnd->Destroy();
    return true;
}

void CSplashWnd::HideSplash() {
    if (gSplashWnd) gSplashWnd->Destroy();
}

void CSplashWnd::onHostInput(const plat::InputEvent&) {}

void CSplashWnd::onHostPaint(plat::HostId, const pixel::Region& clip) {
    const Rect client = plat::Hosts().clientRect(fHost);
    const pixel::Surface picture = fPicture->SourceSurface();
    // The picture is drawn in the game palette, which it carries.
    if (fFrame) fFrame->RealizeGamePalette();
    pixel::Blit(plat::Current().display().canvas(), client.left, client.top, picture, picture.bounds(), pixel::kNoKey,
                &clip);
    plat::Current().display().present();
}

void CSplashWnd::onTimer(std::uint32_t id) {
    if (id == kSplashTimerId) Destroy();
}

void CSplashWnd::Destroy() {
    plat::Loop().killTimersOf(this);
    const plat::HostId host = fHost;
    fHost = plat::kNoHost;
    plat::Hosts().destroy(host);
    // The window is gone: the picture goes back, the frame comes on screen for good.
    if (gResourceMgr) gResourceMgr->ReleasePictureByDib(fPicture);
    fPicture = nullptr;
    // Copied to a local because the member is gone after the delete.
    CMainFrame* frame = fFrame;
    // No member may be touched past here. The destructor also clears gSplashWnd, so the frame
    // comes up with no splash registered.
    delete this;
    if (frame) frame->GoFullScreen();
    // Ended only after the frame is up; the arrow comes back unless another wait is still running.
    gSplashWaitCursor.reset();
    if (CIncludeView* view = GetGameView()) view->UpdateWindow();
}
