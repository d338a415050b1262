#include "port/plat/sdl/SdlPlatform.h"

#include "port/plat/sdl/KeyMap.h"
#include "port/plat/sdl/SdlDevices.h"

#include <algorithm>
#include <bitset>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace plat {

using namespace plat::sdl;

namespace {

bool gSdlInUse = false;

// How often an open sound device is looked at while the program waits (SdlAudio rests it
// after a while of silence).
constexpr std::uint64_t kAudioLookMs = 1000;

// SDL itself, from SDL_Init to SDL_Quit; declared first in the backend so it goes last.
struct SdlSession {
    SdlSession() { gSdlInUse = true; }
    ~SdlSession() {
        SDL_Quit();
        gSdlInUse = false;
    }
    SdlSession(const SdlSession&) = delete;
    SdlSession& operator=(const SdlSession&) = delete;
};

struct WindowDeleter {
    void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
};
struct RendererDeleter {
    void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
};

MouseButton ButtonOf(Uint8 sdlButton, bool& known) {
    known = true;
    switch (sdlButton) {
    case SDL_BUTTON_LEFT: return MouseButton::Left;
    case SDL_BUTTON_RIGHT: return MouseButton::Right;
    case SDL_BUTTON_MIDDLE: return MouseButton::Middle;
    default: known = false; return MouseButton::Left;
    }
}

// SDL's drivers that show nothing. SDL falls back to one of them when no display answers
// (no DISPLAY, no Wayland display): the program would then run on unseen. Only a driver
// asked for by name (SDL_VIDEODRIVER, as tests do) is taken.
bool ShowsNothing(const char* driver) {
    return driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

// SDL's drivers of the window systems, whose wait for an event sleeps until one comes. On
// the others SDL's wait looks at the queue every millisecond.
bool WaitsWithoutPolling(const char* driver) {
    return driver && (std::strcmp(driver, "x11") == 0 || std::strcmp(driver, "wayland") == 0);
}

bool VideoDriverAskedFor() {
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    return asked && *asked;
}

// The environment names a display of the X or the Wayland window system.
bool DisplayNamed() {
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') return true;
    }
    return false;
}

} // namespace

// Members are destroyed in reverse order: music, sound, cursors, display, renderer, window, SDL.
struct SdlBackend::Impl {
    SdlSession session;
    std::unique_ptr<SDL_Window, WindowDeleter> window;
    std::unique_ptr<SDL_Renderer, RendererDeleter> renderer;
    std::unique_ptr<SdlDisplay> display;
    std::unique_ptr<SdlCursors> cursors;
    SdlAudio audio;
    SdlMusic music{audio}; // freed before the device closes
    SdlMessageBoxes boxes;
    SystemClock clock;

    // The keys held down as of the key events taken from the queue, by scancode (so that
    // letting go of one Shift key while the other is held keeps Shift down). SDL's own
    // keyboard state follows only the keys its video driver reads, not events put into the
    // queue; the program answers for the events it takes, so a click taken after a Shift
    // key went down reads Shift held. Cleared when the window loses the keyboard's focus
    // (the key-ups may then go elsewhere).
    std::bitset<SDL_NUM_SCANCODES> keysTaken;

    // Whether SDL's own wait sleeps until an event comes (see WaitsWithoutPolling). Where it
    // would look every millisecond, the backend sleeps in slices of kWaitSliceMs instead:
    // the program wakes for its timers and ten times a second, not a thousand, and input
    // waits a slice at most. (Those drivers have no window: their input is what the
    // program itself puts into the queue, which it finds before it sleeps.)
    bool sleepsInWait = true;
    static constexpr std::uint64_t kWaitSliceMs = 100;
    WaitResult waitInSlices(std::optional<std::uint64_t> deadlineMs);

    // Turns one SDL event into an input event; false for events the game does not take.
    bool translate(const SDL_Event& e, InputEvent& out);
    // KeyMod bits of SDL's modifier state and of the modifier keys held as of the events taken.
    std::uint16_t modsHeld(std::uint16_t sdlModState) const;
    pixel::Point canvasPoint(Sint32 x, Sint32 y) const {
        return display->toCanvas(display->windowToOutput(pixel::Point{x, y})).point;
    }
};

std::uint16_t SdlBackend::Impl::modsHeld(std::uint16_t sdlModState) const {
    std::uint16_t mods = KeyModsOf(sdlModState);
    if (keysTaken[SDL_SCANCODE_LSHIFT] || keysTaken[SDL_SCANCODE_RSHIFT]) mods |= kModShift;
    if (keysTaken[SDL_SCANCODE_LCTRL] || keysTaken[SDL_SCANCODE_RCTRL]) mods |= kModControl;
    if (keysTaken[SDL_SCANCODE_LALT] || keysTaken[SDL_SCANCODE_RALT]) mods |= kModAlt;
    return mods;
}

bool SdlBackend::Impl::translate(const SDL_Event& e, InputEvent& out) {
    switch (e.type) {
    case SDL_MOUSEMOTION: {
        const pixel::Point p = canvasPoint(e.motion.x, e.motion.y);
        out = InputEvent::Mouse(InputKind::MouseMove, p.x, p.y);
        out.mods = modsHeld(static_cast<std::uint16_t>(SDL_GetModState()));
        return true;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        bool known = false;
        const MouseButton button = ButtonOf(e.button.button, known);
        if (!known) return false;
        const pixel::Point p = canvasPoint(e.button.x, e.button.y);
        out = InputEvent::Mouse(e.type == SDL_MOUSEBUTTONDOWN ? InputKind::MouseDown : InputKind::MouseUp,
                                p.x, p.y, button);
        out.mods = modsHeld(static_cast<std::uint16_t>(SDL_GetModState()));
        return true;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        const int scancode = e.key.keysym.scancode;
        if (scancode >= 0 && scancode < SDL_NUM_SCANCODES) keysTaken[static_cast<std::size_t>(scancode)] = e.type == SDL_KEYDOWN;
        const VirtualKey key = VirtualKeyOf(e.key.keysym.scancode, e.key.keysym.sym);
        if (key == 0) return false;
        out = InputEvent::Key(e.type == SDL_KEYDOWN ? InputKind::KeyDown : InputKind::KeyUp, key,
                              modsHeld(e.key.keysym.mod));
        return true;
    }
    case SDL_TEXTINPUT:
        out = InputEvent::TextTyped(e.text.text);
        return !out.text.empty();
    case SDL_QUIT:
        out = InputEvent::Close();
        return true;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED: display->redraw(); break;
        case SDL_WINDOWEVENT_FOCUS_LOST: keysTaken.reset(); break;
        default: break;
        }
        return false;
    default: return false;
    }
}

SdlBackend::SdlBackend(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
SdlBackend::~SdlBackend() = default;

std::unique_ptr<SdlBackend> SdlBackend::Create(const SdlOptions& options, std::string& error) {
    if (gSdlInUse) {
        error = "The screen is already open.";
        return nullptr;
    }
    // With no display named there is nothing to try: SDL would only fall back to a driver
    // that shows nothing, after its drivers had written their own complaints.
    if (!DisplayNamed() && !VideoDriverAskedFor()) {
        error = "Unable to open the display: no display is named (DISPLAY and WAYLAND_DISPLAY are "
                "not set). Start Kalvenor from a desktop session, or set DISPLAY to the display to "
                "play on (for example DISPLAY=:0).";
        return nullptr;
    }
    // The canvas is 640 x 480 at 8 bits, converted once a frame in software: SDL's software
    // renderer shows it through the window's own surface (shared memory under X), and no
    // GL driver is loaded to present it. SDL_RENDER_DRIVER and SDL_FRAMEBUFFER_ACCELERATION
    // in the environment still choose otherwise.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        error = std::string("Unable to open the display: ") + SDL_GetError();
        SDL_Quit();
        return nullptr;
    }
    if (ShowsNothing(SDL_GetCurrentVideoDriver()) && !VideoDriverAskedFor()) {
        error = "Unable to open the display: there is no display to show the window on (DISPLAY and "
                "WAYLAND_DISPLAY name none that answers). Start Kalvenor from a desktop session, or "
                "set DISPLAY to a display that is running.";
        SDL_Quit();
        return nullptr;
    }
    if (options.videoStarted) options.videoStarted();
    auto impl = std::make_unique<Impl>();
    impl->sleepsInWait = WaitsWithoutPolling(SDL_GetCurrentVideoDriver());
    const int w = std::max(1, options.windowWidth);
    const int h = std::max(1, options.windowHeight);
    impl->window.reset(SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        w, h, SDL_WINDOW_RESIZABLE));
    if (!impl->window) {
        error = std::string("Unable to open a window: ") + SDL_GetError();
        return nullptr;
    }
    impl->renderer.reset(SDL_CreateRenderer(impl->window.get(), -1, 0));
    if (!impl->renderer) impl->renderer.reset(SDL_CreateRenderer(impl->window.get(), -1, SDL_RENDERER_SOFTWARE));
    if (!impl->renderer) {
        error = std::string("Unable to draw in the window: ") + SDL_GetError();
        return nullptr;
    }
    impl->display = std::make_unique<SdlDisplay>(impl->window.get(), impl->renderer.get());
    if (!impl->display->init(error)) return nullptr;
    impl->display->setTitle(options.title);
    impl->cursors = std::make_unique<SdlCursors>(impl->window.get(), *impl->display);
    impl->boxes.setParent(impl->window.get());
    SDL_StartTextInput();
    if (options.fullScreen) impl->display->setFullScreen(true);
    impl->display->redraw();
    return std::unique_ptr<SdlBackend>(new SdlBackend(std::move(impl)));
}

Clock& SdlBackend::clock() { return impl_->clock; }

bool SdlBackend::pollInput(InputEvent& out) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (impl_->translate(e, out)) return true;
    }
    return false;
}

WaitResult SdlBackend::waitInput(std::optional<std::uint64_t> deadlineMs) {
    // An open sound device is looked at once a second while the program waits, so that it
    // rests after a while of silence.
    const std::uint64_t start = impl_->clock.nowMs();
    impl_->audio.restWhenSilent(start);
    if (impl_->audio.isOpen()) deadlineMs = std::min(deadlineMs.value_or(std::numeric_limits<std::uint64_t>::max()), start + kAudioLookMs);
    if (!impl_->sleepsInWait) return impl_->waitInSlices(deadlineMs);
    if (!deadlineMs) {
        SDL_WaitEvent(nullptr);
        return WaitResult::Ready;
    }
    const std::uint64_t now = impl_->clock.nowMs();
    if (*deadlineMs <= now) return SDL_PollEvent(nullptr) ? WaitResult::Ready : WaitResult::Timeout;
    const int timeout = static_cast<int>(std::min<std::uint64_t>(*deadlineMs - now, INT_MAX));
    return SDL_WaitEventTimeout(nullptr, timeout) ? WaitResult::Ready : WaitResult::Timeout;
}

WaitResult SdlBackend::Impl::waitInSlices(std::optional<std::uint64_t> deadlineMs) {
    for (;;) {
        if (SDL_PollEvent(nullptr)) return WaitResult::Ready;
        const std::uint64_t now = clock.nowMs();
        if (deadlineMs && *deadlineMs <= now) return WaitResult::Timeout;
        const std::uint64_t left = deadlineMs ? *deadlineMs - now : kWaitSliceMs;
        SDL_Delay(static_cast<Uint32>(std::min<std::uint64_t>(left, kWaitSliceMs)));
    }
}

bool SdlBackend::isKeyDown(VirtualKey key) const {
    if (key == 0) return false;
    // Held now by SDL's reading of the keyboard, or as of the key events taken.
    SDL_PumpEvents();
    int count = 0;
    const Uint8* state = SDL_GetKeyboardState(&count);
    for (int scancode = 0; scancode < SDL_NUM_SCANCODES; ++scancode) {
        const bool now = scancode < count && state[scancode];
        if ((now || impl_->keysTaken[static_cast<std::size_t>(scancode)]) &&
            VirtualKeyOf(scancode, SDL_GetKeyFromScancode(static_cast<SDL_Scancode>(scancode))) == key)
            return true;
    }
    return false;
}

MessageBoxService& SdlBackend::messageBoxes() { return impl_->boxes; }
void SdlBackend::beep() { impl_->audio.beep(); }
Display& SdlBackend::display() { return *impl_->display; }
Cursors& SdlBackend::cursors() { return *impl_->cursors; }
Audio& SdlBackend::audio() { return impl_->audio; }
Music& SdlBackend::music() { return impl_->music; }

int SdlBackend::run(EventLoop& loop) { return loop.run().value_or(0); }

std::unique_ptr<Platform> CreateSdlPlatform(const SdlOptions& options, std::string& error) {
    std::unique_ptr<SdlBackend> backend = SdlBackend::Create(options, error);
    if (!backend) return nullptr;
    return std::make_unique<Platform>(std::move(backend));
}

} // namespace plat
