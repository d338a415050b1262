#pragma once
// The SDL backend: one resizable window showing the canvas (Display.h), the keyboard and
// mouse as input events, SDL's message boxes and cursors, and SDL_mixer's effect channels.
//
// Input events: mouse positions are canvas coordinates (outside 0..639 / 0..479 when the
// mouse lies off the canvas, for instance while a button is held and the mouse leaves the
// window); keys are Windows virtual-key codes (KeyMap.h) with the modifiers held; typed
// text comes as UTF-8; closing the window (or the system's quit request) is a
// CloseRequest. All events belong to the game view's host (0).
//
// Only one SDL backend exists at a time. No SDL header is needed to use it.

#include "port/plat/Backend.h"
#include "port/plat/Canvas.h"
#include "port/plat/Platform.h"

#include <functional>
#include <memory>
#include <string>

namespace plat {

struct SdlOptions {
    std::string title;
    // The window's drawing area to begin with.
    int windowWidth = kCanvasWidth;
    int windowHeight = kCanvasHeight;
    // Start in desktop full screen (the "switch to 640 x 480").
    bool fullScreen = false;
    // Called once SDL's video has started and before the window is made: work that may run
    // on threads of its own beside the window's opening starts here. SDL's start may spawn
    // helper processes (the desktop bus), and a process forked while another thread holds
    // a lock of the allocator can hang before it runs its program.
    std::function<void()> videoStarted;
};

class SdlBackend : public Backend {
public:
    // Opens SDL and the window. Null, with the reason in `error`, when there is no display
    // to open or SDL is already in use. The sound device (when there is one) opens when
    // sound is first asked for; a machine without sound still gets a backend, with silent
    // channels. SDL's drivers that
    // show nothing (offscreen, dummy) count as no display unless SDL_VIDEODRIVER names one.
    static std::unique_ptr<SdlBackend> Create(const SdlOptions& options, std::string& error);
    ~SdlBackend() override;

    Clock& clock() override;
    bool pollInput(InputEvent& out) override;
    WaitResult waitInput(std::optional<std::uint64_t> deadlineMs) override;
    bool isKeyDown(VirtualKey key) const override;
    MessageBoxService& messageBoxes() override;
    void beep() override;
    Display& display() override;
    Cursors& cursors() override;
    Audio& audio() override;
    Music& music() override;
    // Runs the loop until quit.
    int run(EventLoop& loop) override;

private:
    struct Impl;
    explicit SdlBackend(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

// A platform over a new SDL backend; null, with the reason in `error`, when SDL cannot
// open a display.
std::unique_ptr<Platform> CreateSdlPlatform(const SdlOptions& options, std::string& error);

} // namespace plat
