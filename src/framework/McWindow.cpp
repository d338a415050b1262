/*
 * Joins a TWindow to a platform host: it chooses and draws the frame, turns host input into
 * window, tracker and dialog calls, and runs modal loops. Create makes the pair and Destroy parts
 * it. A handler may end its own window, so onHostInput, OnPaint, SendMessage and RunModalLoop hold
 * a Busy; a Destroy arriving meanwhile only marks the host, which is deleted when the last Busy
 * leaves. Coordinates start at the client area's corner, so the frame lies at negative positions
 * and beyond the client's size.
 */
#include "framework/McWindow.h"

#include <algorithm>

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

// Colours of the decoration: a dark wooden frame and caption bar, a brass rule under the
// caption and a brass close box, the title in parchment (RGB values as 0x00BBGGRR, drawn in
// the nearest palette index).
constexpr std::uint32_t Colour(std::uint32_t r, std::uint32_t g, std::uint32_t b) { return r | (g << 8) | (b << 16); }
constexpr std::uint32_t kWoodLight = Colour(148, 105, 62);
constexpr std::uint32_t kWood = Colour(110, 67, 33);
constexpr std::uint32_t kWoodGrain = Colour(96, 56, 24);
constexpr std::uint32_t kWoodDark = Colour(72, 48, 32);
constexpr std::uint32_t kBrass = Colour(216, 176, 64);
constexpr std::uint32_t kBrassShade = Colour(141, 120, 24);
constexpr std::uint32_t kParchment = Colour(232, 220, 184);
constexpr std::uint8_t kBlack = pixel::kBlackIndex;

// The widest frame asked for wins: kind 5 has both a caption and a sizing frame and gets 4 pixels,
// not 3.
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
    // Bit 3 is dropped, so a kind and the same kind plus 8 look alike: 12 gives the frame of 4.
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
        // Only these two kinds follow closeBox; 0, 4 and 5 have the box whatever it says.
        d.closeBox = closeBox;
        break;
    default: d.supported = false; break;
    }
    return d;
}

plat::FrameInsets InsetsOf(const WindowDecoration& d) {
    const std::int32_t side = SideOf(d);
    const std::int32_t scroll = d.scrollBars ? kScrollBar : 0;
    // Kind 0 has side 4, caption 15 and scroll strips 16, which gives left 4, top 19, right 20 and
    // bottom 20. The strips lie between the client area and the side frame.
    return plat::FrameInsets{side, side + CaptionHeightOf(d), side + scroll, side + scroll};
}

Rect CloseBoxRect(const WindowDecoration& d, const plat::FrameInsets& insets, std::int32_t clientWidth) {
    if (!d.caption || !d.closeBox) return Rect{};
    const std::int32_t caption = CaptionHeightOf(d);
    const std::int32_t size = caption - 4;
    // The right inset includes the scroll strip, so the box stands at the outer end of the
    // caption. For kind 0 and a client 200 wide, right = 200 + 20 - 4 - 2 = 214 and size = 11, so
    // the box is 203, -13, 214, -2.
    const std::int32_t right = clientWidth + insets.right - SideOf(d) - 2;
    return Rect{right - size, -caption + 2, right, -caption + 2 + size};
}

// Maps a Windows virtual-key code to a character, 0 for codes not listed. Shift is not seen here,
// so letters come out as capitals and punctuation unshifted. Keypad code 0x65 becomes '0' + 5 =
// '5'.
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
    // The last Busy to leave carries out the deletion that Destroy put off. When an input handler
    // sends kWindowDestroy the count is 2, and the host lives until both have returned. Declare a
    // Busy as the first local of a method: it is then destroyed last, and nothing touches the host
    // afterwards.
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
    // Every window's host stands with the always-on-top ones, floating or not, so that a
    // new window opens in front of every window before it, a floating one included.
    options.alwaysOnTop = true;
    options.sink = host;
    host->AttachHost(plat::Hosts().create(options));
    return host;
}

void CMcWindow::Destroy() {
    // Cleared first, so that code reached from the steps below finds no window to close a second
    // time. Without an active Busy the host is deleted before this method returns, so the caller
    // must not use it again.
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
    // The command is the low byte of wParam; higher bits are ignored. After kWindowDestroy the
    // host may already be deleted when this method returns, so the sender must drop its pointer.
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
    // Held for the whole pose, so a Destroy from inside the loop cannot delete the host while
    // fModal still has to be set back to the outer loop.
    Busy busy(*this);
    ModalLoop loop;
    loop.result = kBlankId;
    loop.outer = fModal;
    fModal = &loop;
    // Kept in a local because the window can lose its host during the loop, and endModal must name
    // the one given to beginModal.
    const plat::HostId id = GetHostId();
    // A press on a control of another window ends here, unheard: its release goes to this
    // window now, and the control must not act on it after the pose.
    if (const TView* tracked = gMouseTracker.GetTrackedControl(); tracked && tracked->GetHostWindow() != this)
        gMouseTracker.Forget(tracked);
    plat::Hosts().beginModal(id);
    plat::Loop().runLoop(loop.ended);
    plat::Hosts().endModal(id);
    fModal = loop.outer;
    // The caller must look at this before it uses the window again.
    windowFreed = loop.windowFreed;
    return loop.result;
}

void CMcWindow::EndModalLoop(std::int32_t result) {
    // Only the innermost loop ends. Its record stays on the chain until runLoop returns and
    // RunModalLoop puts the outer one back, so a second call before that replaces the result.
    if (!fModal) return;
    fModal->ended = true;
    fModal->result = result;
}

void CMcWindow::EndAllModalLoops(bool windowFreed) {
    // Goes from the innermost loop outwards. windowFreed is only ever turned on, so a later call
    // with false does not hide an earlier true; the results stay as they are.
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
    // The frame is centred, and the client area moves by the same amount. If the canvas were 800
    // wide, a frame 208 wide at 10 would go to (800 - 208) / 2 = 296, moving the client area by
    // 286.
    const Rect moved = client.offset(left - frame.left, top - frame.top);
    hosts.setClientRect(GetHostId(), moved);
    if (fWindow) fWindow->fLocation = Point{moved.left, moved.top};
}

void CMcWindow::SetWindowText(const std::string& text) {
    // An unchanged title costs no repaint. Without a handle the text waits in fTitle until the
    // caption is drawn.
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
    // While this host has the capture, a point outside counts as inside, so a drag that leaves the
    // client area, and its release, still reach the tracker.
    const bool inClient = Rect{0, 0, client.width(), client.height()}.contains(p) ||
                          (HasHandle() && plat::Hosts().capture() == GetHostId());

    if (!inClient) {
        // The decoration: only the close box answers, to a press and release on it.
        const bool onCloseBox =
            CloseBoxRect(fDecoration, plat::Hosts().insets(GetHostId()), client.width()).contains(p);
        if (!left) return;
        if (event.kind == plat::InputKind::MouseDown) {
            // A press elsewhere on the frame clears the flag, so sliding onto the box before the
            // release does not close the window.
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
    // The key code goes along with the character, so a key without one still arrives: F1 gives
    // character 0 and code 0x70.
    key.IKeyEvent(CharacterOfKey(event.key), event.key);
    behavior->DoKeyDown(&key);
}

// --- painting ----------------------------------------------------------------------------

void CMcWindow::OnPaint(CDC& dc, const Rect& clipBox) {
    Busy busy(*this);
    // Must come before the contents: with a one-pixel border the raised edge starts at frame.left
    // + 1 = 0, on the client area's own outer pixels.
    DrawDecoration(dc);
    if (fWindow) fWindow->DrawContents(clipBox, &dc);
}

namespace {

// Wood along a band, its grain running lengthwise: each row a run of tones, the streaks
// fixed by the position so the frame looks the same on every paint.
void WoodBand(CDC& dc, const Rect& band, bool across) {
    const std::uint8_t tones[3] = {ColorIndex(kWoodGrain), ColorIndex(kWood), ColorIndex(kWoodLight)};
    const std::int32_t length = across ? band.height() : band.width();
    const std::int32_t lines = across ? band.width() : band.height();
    for (std::int32_t line = 0; line < lines; ++line) {
        std::int32_t start = 0;
        while (start < length) {
            const std::uint32_t h = static_cast<std::uint32_t>(start / 5 + 1) * 2654435761u ^ static_cast<std::uint32_t>(line + 7) * 40503u;
            const std::int32_t run = 6 + static_cast<std::int32_t>((h >> 7) % 23);
            const std::uint8_t tone = tones[(h >> 3) % 5 == 0 ? 0 : (h >> 3) % 7 == 1 ? 2 : 1];
            const std::int32_t end = std::min(length, start + run);
            dc.FillRect(across ? Rect{band.left + line, band.top + start, band.left + line + 1, band.top + end}
                               : Rect{band.left + start, band.top + line, band.left + end, band.top + line + 1},
                        tone);
            start = end;
        }
    }
}

// A raised edge of one pixel: light on the top and left, dark on the bottom and right.
void RaisedEdge(CDC& dc, const Rect& r, std::uint8_t light, std::uint8_t dark) {
    dc.FillRect(Rect{r.left, r.top, r.right, r.top + 1}, light);
    dc.FillRect(Rect{r.left, r.top, r.left + 1, r.bottom}, light);
    dc.FillRect(Rect{r.left, r.bottom - 1, r.right, r.bottom}, dark);
    dc.FillRect(Rect{r.right - 1, r.top, r.right, r.bottom}, dark);
}

} // namespace

void CMcWindow::DrawDecoration(CDC& dc) {
    const plat::FrameInsets in = plat::Hosts().insets(GetHostId());
    if (in == plat::FrameInsets{}) return;
    const Rect client = GetClientRect();
    const std::int32_t w = client.width();
    const std::int32_t h = client.height();
    const Rect frame{-in.left, -in.top, w + in.right, h + in.bottom};

    // The wooden frame round the client area, lit from the upper left.
    WoodBand(dc, Rect{frame.left, frame.top, frame.right, 0}, false);
    WoodBand(dc, Rect{frame.left, h, frame.right, frame.bottom}, false);
    // The side bands span only 0 to h, since the bands above and below already cover the corners.
    WoodBand(dc, Rect{frame.left, 0, 0, h}, true);
    WoodBand(dc, Rect{w, 0, frame.right, h}, true);
    RaisedEdge(dc, Rect{frame.left + 1, frame.top + 1, frame.right - 1, frame.bottom - 1}, ColorIndex(kWoodLight), ColorIndex(kWoodDark));
    dc.FrameRect(frame, kBlack);
    // With a one-pixel border this rectangle is the frame itself and would paint over the black
    // outline.
    if (in.left > 1) dc.FrameRect(Rect{-1, -1, w + 1, h + 1}, ColorIndex(kWoodDark));

    const std::int32_t side = SideOf(fDecoration);
    if (fDecoration.scrollBars) {
        dc.FrameRect(Rect{w, 0, w + kScrollBar, h}, kBlack);
        dc.FrameRect(Rect{0, h, w, h + kScrollBar}, kBlack);
    }
    if (fDecoration.caption) {
        const std::int32_t caption = CaptionHeightOf(fDecoration);
        const Rect bar{frame.left + side, -caption, frame.right - side, 0};
        // The caption: a darker board with a brass rule along its foot.
        WoodBand(dc, Rect{bar.left, bar.top, bar.right, bar.bottom - 1}, false);
        dc.FillRect(Rect{bar.left, bar.top, bar.right, bar.top + 1}, ColorIndex(kWoodLight));
        dc.FillRect(Rect{bar.left, bar.top + 1, bar.right, bar.top + 2}, ColorIndex(kWoodDark));
        dc.FillRect(Rect{bar.left, bar.bottom - 2, bar.right, bar.bottom - 1}, ColorIndex(kWoodDark));
        dc.FillRect(Rect{bar.left, bar.bottom - 1, bar.right, bar.bottom}, ColorIndex(kBrass));
        if (!fTitle.empty()) {
            TextStyle style;
            style.size = static_cast<std::int16_t>(fDecoration.toolCaption ? 9 : 10);
            style.face = kFaceBold;
            // The box begins caption - 2 pixels before the bar's right end, so the text area stops
            // 2 pixels short of it. The room is left free even without a box.
            const Rect text{bar.left + 5, bar.top + 1, bar.right - caption, bar.bottom - 1};
            // The shadow, one pixel right and down, goes first so that the parchment text lies
            // over it.
            dc.DrawTextBox(GetStyleFont(&style), fTitle, text.offset(1, 1), pixel::kTextSingleLine, kBlack);
            dc.DrawTextBox(GetStyleFont(&style), fTitle, text, pixel::kTextSingleLine, ColorIndex(kParchment));
        }
        const Rect box = CloseBoxRect(fDecoration, in, w);
        if (!box.isEmpty()) {
            // A brass stud with an engraved cross.
            dc.FillRect(box, ColorIndex(kBrass));
            RaisedEdge(dc, Rect{box.left + 1, box.top + 1, box.right - 1, box.bottom - 1}, ColorIndex(kParchment), ColorIndex(kBrassShade));
            dc.FrameRect(box, kBlack);
            dc.Line(Point{box.left + 3, box.top + 3}, Point{box.right - 3, box.bottom - 3}, 1, ColorIndex(kWoodDark));
            // The exact mirror of the first stroke: the box's last column is right - 1, so left +
            // 3 answers to right - 4 and right - 3 to left + 2.
            dc.Line(Point{box.right - 4, box.top + 3}, Point{box.left + 2, box.bottom - 3}, 1, ColorIndex(kWoodDark));
        }
    }
}
