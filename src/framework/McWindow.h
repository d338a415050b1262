#pragma once
// CMcWindow: the host of a framework window, a host of the platform's host manager.
//
// Its decoration follows the window's kind (the kind with bit 3 cleared):
//   0            caption, close box, sizing frame, both scroll bars
//   1            dialog frame
//   2            none
//   3            one-pixel border
//   4            caption and close box (a tool window's small caption)
//   5            caption, close box and sizing frame
//   48, 8000     a tool window's caption, with a close box when the window asks for one
//   others (16)  none, and the kind is reported as unsupported
// Every host, of a floating window or not, stands among the always-on-top hosts and is
// made hidden at their front, so a new window opens in front of every window before it;
// its client area is the window's location and size.
//
// It paints the decoration and the window's tree, turns mouse events in the client area
// into the window's HandleMouseDown / HandleMouseUp and the mouse tracker's calls, a
// press and release on the close box (or a close request) into the window's
// CloseAndFree, and key presses into key events for the window's dialog behaviour (after
// the window's focused edit field, framework/EditWidget.h, had the keys and typed text).
//
// The host closes its window exactly once and goes itself exactly once: Free tells the
// host to go (kWindowDestroy), and the host forgets the window before it destroys its
// platform host, so nothing can reach the window again through it; a close box or a
// platform host destroyed from outside frees the window once through CloseAndFree. The
// host object itself is deleted when the last of its calls in progress has returned.

#include <cstdint>
#include <string>

#include "framework/HostWindow.h"
#include "port/plat/Hosts.h"

class TWindow;

// The decoration of a window kind.
struct WindowDecoration {
    bool caption = false;
    bool toolCaption = false; // the small caption of a tool window
    bool closeBox = false;
    bool border = false;
    bool dialogFrame = false;
    bool sizingFrame = false;
    bool scrollBars = false;
    bool supported = true;
};
WindowDecoration DecorationForKind(std::int16_t kind, bool closeBox);
plat::FrameInsets InsetsOf(const WindowDecoration& decoration);
// The close box in client coordinates (empty without one).
Rect CloseBoxRect(const WindowDecoration& decoration, const plat::FrameInsets& insets, std::int32_t clientWidth);

// The character Windows maps a virtual key to (0 for keys without one).
std::int16_t CharacterOfKey(std::uint16_t virtualKey);

class CMcWindow : public CHostWindow {
public:
    // A host for the window: hidden, at the front of its class.
    static CMcWindow* Create(TWindow* window);

    TWindow* GetFrameworkWindow() const { return fWindow; }
    const WindowDecoration& GetDecoration() const { return fDecoration; }

    // The window messages: kWindowCommandMessage (show, hide, destroy; opened and closed
    // do nothing; other codes are reported); kIncludeViewMessage is not a host's and is
    // ignored.
    void SendMessage(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) override;
    // Centres the host (its frame) on the canvas; the window's location follows.
    void CenterOnCanvas();
    void SetWindowText(const std::string& text);
    const std::string& GetWindowText() const { return fTitle; }

    // Runs the loop until EndModalLoop, the host goes, or the program quits; the host is
    // the modal host meanwhile. `windowFreed` tells whether the window was freed meanwhile.
    std::int32_t RunModalLoop(bool& windowFreed);
    // Ends the innermost modal loop running on this host with the result; nothing when
    // none runs.
    void EndModalLoop(std::int32_t result);

    // HostSink.
    void onHostInput(const plat::InputEvent& event) override;
    void onHostDestroyed(plat::HostId host) override;

protected:
    void OnPaint(CDC& dc, const Rect& clipBox) override;

private:
    struct ModalLoop {
        bool ended = false;
        std::int32_t result = 0;
        bool windowFreed = false;
        ModalLoop* outer = nullptr;
    };
    // Keeps the host object alive while one of its calls runs.
    class Busy {
    public:
        explicit Busy(CMcWindow& host) : fHost(host) { ++fHost.fBusy; }
        ~Busy();
        Busy(const Busy&) = delete;
        Busy& operator=(const Busy&) = delete;

    private:
        CMcWindow& fHost;
    };

    explicit CMcWindow(TWindow* window);
    ~CMcWindow() override;

    void OnMouse(const plat::InputEvent& event);
    void OnKeyDown(const plat::InputEvent& event);
    // WM_CLOSE: the window is freed once.
    void OnClose();
    // Forgets the window, ends the modal loops, destroys the platform host and lets the
    // object go.
    void Destroy();
    void EndAllModalLoops(bool windowFreed);
    void DrawDecoration(CDC& dc);
    std::int32_t KeyFlags(const plat::InputEvent& event) const;

    TWindow* fWindow;
    WindowDecoration fDecoration;
    std::string fTitle;
    ModalLoop* fModal = nullptr;
    int fBusy = 0;
    bool fDeletePending = false;
    bool fClosePressed = false;
    bool fLeftDown = false;
};
