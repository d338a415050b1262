#include "framework/McWindow.h"

#include "framework/Behaviors.h"
#include "framework/EditWidget.h"
#include "framework/Failure.h"
#include "framework/MouseTracker.h"
#include "framework/Window.h"
#include "gfx/PortDC.h"
#include "gfx/QuickDraw.h"
#include "port/plat/Platform.h"
#include "port/pixel/Palette.h"

namespace {

// Metrics of the decoration, in pixels.
constexpr std::int32_t kBorder = 1;
constexpr std::int32_t kFixedFrame = 3;  // a dialog frame, or a caption without sizing
constexpr std::int32_t kSizingFrame = 4;
constexpr std::int32_t kCaption = 18;
constexpr std::int32_t kToolCaption = 15;
constexpr std::int32_t kScrollBar = 16;

// Colours of the decoration (RGB values, drawn in the nearest palette index).
constexpr std::uint32_t kFaceColour = 0x00C0C0C0;    // light grey
constexpr std::uint32_t kCaptionColour = 0x00800000; // dark blue
constexpr std::uint8_t kBlack = pixel::kBlackIndex;
constexpr std::uint8_t kWhite = pixel::kWhiteIndex;

std::int32_t SideOf(const WindowDecoration& d) {
    if (d.sizingFrame) return kSizingFrame;
    if (d.dialogFrame || d.caption) return kFixedFrame;
    return d.border ? kBorder : 0;
}

std::int32_t CaptionHeightOf(const WindowDecoration& d) {
    if (!d.caption) return 0;
    return d.toolCaption ? kToolCaption : kCaption;
}

} // namespace

WindowDecoration DecorationForKind(std::int16_t kind, bool closeBox) {
    WindowDecoration d;
    const std::int32_t k = kind & ~8;
    switch (k) {
    case 0:
        d.caption = d.toolCaption = d.closeBox = d.sizingFrame = d.scrollBars = true;
        break;
    case 1: d.dialogFrame = true; break;
    case 2: break;
    case 3: d.border = true; break;
    case 4: d.caption = d.toolCaption = d.closeBox = true; break;
    case 5: d.caption = d.closeBox = d.sizingFrame = true; break;
    case 48:
    case 8000:
        d.caption = d.toolCaption = true;
        d.closeBox = closeBox;
        break;
    default: d.supported = false; break;
    }
    return d;
}

plat::FrameInsets InsetsOf(const WindowDecoration& d) {
    const std::int32_t side = SideOf(d);
    const std::int32_t scroll = d.scrollBars ? kScrollBar : 0;
    return plat::FrameInsets{side, side + CaptionHeightOf(d), side + scroll, side + scroll};
}

Rect CloseBoxRect(const WindowDecoration& d, const plat::FrameInsets& insets, std::int32_t clientWidth) {
    if (!d.caption || !d.closeBox) return Rect{};
    const std::int32_t caption = CaptionHeightOf(d);
    const std::int32_t size = caption - 4;
    const std::int32_t right = clientWidth + insets.right - SideOf(d) - 2;
    return Rect{right - size, -caption + 2, right, -caption + 2 + size};
}

std::int16_t CharacterOfKey(std::uint16_t vk) {
    if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z')) return static_cast<std::int16_t>(vk);
    if (vk >= 0x60 && vk <= 0x69) return static_cast<std::int16_t>('0' + (vk - 0x60)); // keypad digits
    switch (vk) {
    case 0x03: return 3; // Ctrl+Break: the Enter character
    case 0x08: return 8;
    case 0x09: return 9;
    case 0x0D: return 13;
    case 0x1B: return 27;
    case 0x20: return ' ';
    case 0x6A: return '*';
    case 0x6B: return '+';
    case 0x6D: return '-';
    case 0x6E: return '.';
    case 0x6F: return '/';
    case 0xBA: return ';';
    case 0xBB: return '=';
    case 0xBC: return ',';
    case 0xBD: return '-';
    case 0xBE: return '.';
    case 0xBF: return '/';
    case 0xC0: return '`';
    case 0xDB: return '[';
    case 0xDC: return '\\';
    case 0xDD: return ']';
    case 0xDE: return '\'';
    default: return 0;
    }
}

// --- making and ending -------------------------------------------------------------------

CMcWindow::CMcWindow(TWindow* window) : fWindow(window) {}

CMcWindow::~CMcWindow() { EndAllModalLoops(true); }

CMcWindow::Busy::~Busy() {
    if (--fHost.fBusy == 0 && fHost.fDeletePending) delete &fHost;
}

CMcWindow* CMcWindow::Create(TWindow* window) {
    auto* host = new CMcWindow(window);
    host->fDecoration = DecorationForKind(window->fWindowKind, window->fCloseBox != 0);
    if (!host->fDecoration.supported) KV_FAIL_ASSERTION();
    const Point location = window->GetLocation();
    const Point size = window->GetSize();
    plat::HostOptions options;
    options.client = Rect::FromSize(location.h, location.v, size.h, size.v);
    options.insets = InsetsOf(host->fDecoration);
    options.kind = window->fWindowKind;
    options.alwaysOnTop = window->fFloating != 0;
    options.sink = host;
    host->AttachHost(plat::Hosts().create(options));
    return host;
}

void CMcWindow::Destroy() {
    fWindow = nullptr;
    EndAllModalLoops(true);
    DestroyHost();
    if (fBusy > 0) {
        fDeletePending = true;
    } else {
        delete this;
    }
}

void CMcWindow::onHostDestroyed(plat::HostId) {
    Busy busy(*this);
    // Destroyed from outside: the platform host is gone; the window goes with it, once.
    AttachHost(plat::kNoHost);
    if (TWindow* window = fWindow) window->CloseAndFree();
}

void CMcWindow::SendMessage(std::uint32_t message, std::uintptr_t wParam, std::intptr_t) {
    if (message != kWindowCommandMessage) return; // kIncludeViewMessage is the game view's
    Busy busy(*this);
    switch (wParam & 0xFF) {
    case kWindowOpened:
    case kWindowClosed: break;
    case kWindowShow: plat::Hosts().show(GetHostId(), true); break;
    case kWindowHide: plat::Hosts().show(GetHostId(), false); break;
    case kWindowDestroy: Destroy(); break;
    default: KV_FAIL_ASSERTION(); break;
    }
}

void CMcWindow::OnClose() {
    if (TWindow* window = fWindow) {
        window->CloseAndFree(); // its Free destroys this host
    } else {
        Destroy();
    }
}

// --- modal loops -------------------------------------------------------------------------

std::int32_t CMcWindow::RunModalLoop(bool& windowFreed) {
    Busy busy(*this);
    ModalLoop loop;
    loop.result = kBlankId;
    loop.outer = fModal;
    fModal = &loop;
    const plat::HostId id = GetHostId();
    plat::Hosts().beginModal(id);
    plat::Loop().runLoop(loop.ended);
    plat::Hosts().endModal(id);
    fModal = loop.outer;
    windowFreed = loop.windowFreed;
    return loop.result;
}

void CMcWindow::EndModalLoop(std::int32_t result) {
    if (!fModal) return;
    fModal->ended = true;
    fModal->result = result;
}

void CMcWindow::EndAllModalLoops(bool windowFreed) {
    for (ModalLoop* loop = fModal; loop; loop = loop->outer) {
        loop->ended = true;
        loop->windowFreed = loop->windowFreed || windowFreed;
    }
}

// --- geometry and title ------------------------------------------------------------------

void CMcWindow::CenterOnCanvas() {
    plat::HostManager& hosts = plat::Hosts();
    if (!HasHandle()) return;
    const Rect frame = hosts.frame(GetHostId());
    const Rect client = hosts.clientRect(GetHostId());
    const std::int32_t left = (plat::kCanvasWidth - frame.width()) / 2;
    const std::int32_t top = (plat::kCanvasHeight - frame.height()) / 2;
    const Rect moved = client.offset(left - frame.left, top - frame.top);
    hosts.setClientRect(GetHostId(), moved);
    if (fWindow) fWindow->fLocation = Point{moved.left, moved.top};
}

void CMcWindow::SetWindowText(const std::string& text) {
    if (fTitle == text) return;
    fTitle = text;
    if (fDecoration.caption && HasHandle()) plat::Hosts().invalidateFrame(GetHostId());
}

// --- input -------------------------------------------------------------------------------

std::int32_t CMcWindow::KeyFlags(const plat::InputEvent& event) const {
    std::int32_t flags = fLeftDown ? kMkLButton : 0;
    if (event.mods & plat::kModShift) flags |= kMkShift;
    if (event.mods & plat::kModControl) flags |= kMkControl;
    return flags;
}

void CMcWindow::onHostInput(const plat::InputEvent& event) {
    Busy busy(*this);
    switch (event.kind) {
    case plat::InputKind::MouseDown:
    case plat::InputKind::MouseUp:
    case plat::InputKind::MouseMove: OnMouse(event); break;
    case plat::InputKind::KeyDown:
        // The focused edit field of this window takes its editing keys first.
        if (!RouteInputToEditWidget(this, event)) OnKeyDown(event);
        break;
    case plat::InputKind::Text: RouteInputToEditWidget(this, event); break;
    case plat::InputKind::CloseRequest: OnClose(); break;
    case plat::InputKind::KeyUp: break;
    }
}

void CMcWindow::OnMouse(const plat::InputEvent& event) {
    const bool left = event.button == plat::MouseButton::Left;
    if (left && event.kind == plat::InputKind::MouseDown) fLeftDown = true;
    if (left && event.kind == plat::InputKind::MouseUp) fLeftDown = false;
    const std::int32_t flags = KeyFlags(event);
    const Rect client = GetClientRect();
    const pixel::Point p{event.x, event.y};
    const bool inClient = Rect{0, 0, client.width(), client.height()}.contains(p) ||
                          (HasHandle() && plat::Hosts().capture() == GetHostId());

    if (!inClient) {
        // The decoration: only the close box answers, to a press and release on it.
        const bool onCloseBox =
            CloseBoxRect(fDecoration, plat::Hosts().insets(GetHostId()), client.width()).contains(p);
        if (!left) return;
        if (event.kind == plat::InputKind::MouseDown) {
            fClosePressed = onCloseBox;
        } else if (event.kind == plat::InputKind::MouseUp) {
            const bool close = fClosePressed && onCloseBox;
            fClosePressed = false;
            if (close) OnClose();
        }
        return;
    }

    const Point point{event.x, event.y};
    switch (event.kind) {
    case plat::InputKind::MouseDown:
        if (left && fWindow) fWindow->HandleMouseDown(point, nullptr, 0, 0);
        break;
    case plat::InputKind::MouseUp:
        if (!left) break;
        if (fWindow) fWindow->HandleMouseUp(point, nullptr, 0, 0);
        gMouseTracker.EndTracking(flags, event.x, event.y);
        break;
    case plat::InputKind::MouseMove: gMouseTracker.ContinueTracking(flags, event.x, event.y); break;
    default: break;
    }
}

void CMcWindow::OnKeyDown(const plat::InputEvent& event) {
    if (!fWindow) return;
    TDialogBehavior* behavior = fWindow->GetDialogBehavior();
    if (!behavior) return;
    InputEventRecord key;
    key.IKeyEvent(CharacterOfKey(event.key), event.key);
    behavior->DoKeyDown(&key);
}

// --- painting ----------------------------------------------------------------------------

void CMcWindow::OnPaint(CDC& dc, const Rect& clipBox) {
    Busy busy(*this);
    DrawDecoration(dc);
    if (fWindow) fWindow->DrawContents(clipBox, &dc);
}

void CMcWindow::DrawDecoration(CDC& dc) {
    const plat::FrameInsets in = plat::Hosts().insets(GetHostId());
    if (in == plat::FrameInsets{}) return;
    const Rect client = GetClientRect();
    const std::int32_t w = client.width();
    const std::int32_t h = client.height();
    const Rect frame{-in.left, -in.top, w + in.right, h + in.bottom};
    const std::uint8_t face = ColorIndex(kFaceColour);

    dc.FillRect(Rect{frame.left, frame.top, frame.right, 0}, face);
    dc.FillRect(Rect{frame.left, h, frame.right, frame.bottom}, face);
    dc.FillRect(Rect{frame.left, 0, 0, h}, face);
    dc.FillRect(Rect{w, 0, frame.right, h}, face);
    dc.FrameRect(frame, kBlack);

    const std::int32_t side = SideOf(fDecoration);
    if (fDecoration.scrollBars) {
        dc.FrameRect(Rect{w, 0, w + kScrollBar, h}, kBlack);
        dc.FrameRect(Rect{0, h, w, h + kScrollBar}, kBlack);
    }
    if (fDecoration.caption) {
        const std::int32_t caption = CaptionHeightOf(fDecoration);
        const Rect bar{frame.left + side, -caption, frame.right - side, 0};
        dc.FillRect(bar, ColorIndex(kCaptionColour));
        if (!fTitle.empty()) {
            TextStyle style;
            style.size = static_cast<std::int16_t>(fDecoration.toolCaption ? 9 : 10);
            style.face = kFaceBold;
            dc.DrawTextBox(GetStyleFont(&style), fTitle, Rect{bar.left + 4, bar.top + 1, bar.right - caption, 0},
                           pixel::kTextSingleLine, kWhite);
        }
        const Rect box = CloseBoxRect(fDecoration, in, w);
        if (!box.isEmpty()) {
            dc.FillRect(box, face);
            dc.FrameRect(box, kBlack);
            dc.Line(Point{box.left + 3, box.top + 3}, Point{box.right - 3, box.bottom - 3}, 1, kBlack);
            dc.Line(Point{box.right - 4, box.top + 3}, Point{box.left + 2, box.bottom - 3}, 1, kBlack);
        }
    }
}
