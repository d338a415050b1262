/*
 * Plays the part of the window system for tests: each call but the pointer's fills an SDL event,
 * stamps it with the window's id and queues it with SDL_PushEvent, so the backend meets it on the
 * same queue as real input. Presses and releases share one helper, and a virtual key is first
 * turned into a scancode and then sent as one. The backend's display must be an sdl::SdlDisplay;
 * with another the reference cast throws std::bad_cast.
 */
#include "WindowInput.h"

#include <cstring>

#include "port/plat/sdl/KeyMap.h"
#include "port/plat/sdl/SdlDevices.h"

namespace plat {

namespace {

std::uint32_t WindowIdOf(SdlBackend& backend) {
    auto& display = dynamic_cast<sdl::SdlDisplay&>(backend.display());
    return SDL_GetWindowID(SDL_RenderGetWindow(display.renderer()));
}

bool PushWindowMouseButton(SdlBackend& backend, pixel::Point window, MouseButton button, bool down) {
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.windowID = WindowIdOf(backend);
    event.button.button = button == MouseButton::Right    ? SDL_BUTTON_RIGHT
                          : button == MouseButton::Middle ? SDL_BUTTON_MIDDLE
                                                          : SDL_BUTTON_LEFT;
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
    event.button.x = window.x;
    event.button.y = window.y;
    // SDL_PushEvent gives 1 when queued, 0 when an event filter dropped the event and a negative
    // number on error, so a filtered event also counts as refused.
    return SDL_PushEvent(&event) == 1;
}

} // namespace

bool PushWindowMousePress(SdlBackend& backend, pixel::Point window, MouseButton button) {
    return PushWindowMouseButton(backend, window, button, true);
}

bool PushWindowMouseRelease(SdlBackend& backend, pixel::Point window, MouseButton button) {
    return PushWindowMouseButton(backend, window, button, false);
}

bool MoveWindowPointer(SdlBackend& backend, pixel::Point window) {
    auto& display = dynamic_cast<sdl::SdlDisplay&>(backend.display());
    // The warp returns nothing, so the true below does not tell whether SDL moved the pointer.
    SDL_WarpMouseInWindow(SDL_RenderGetWindow(display.renderer()), window.x, window.y);
    return true;
}

bool PushWindowKey(SdlBackend& backend, VirtualKey key, bool down) {
    // The first key whose position and symbol the backend reads as this virtual key.
    for (int scancode = SDL_SCANCODE_A; scancode < SDL_NUM_SCANCODES; ++scancode) {
        // The symbol follows SDL's current keyboard layout, so the scancode found for a key may
        // differ from one layout to another.
        const SDL_Keycode symbol = SDL_GetKeyFromScancode(static_cast<SDL_Scancode>(scancode));
        if (sdl::VirtualKeyOf(scancode, symbol) == key) return PushWindowScancode(backend, scancode, down);
    }
    return false;
}

bool PushWindowScancode(SdlBackend& backend, int scancode, bool down) {
    if (scancode <= SDL_SCANCODE_UNKNOWN || scancode >= SDL_NUM_SCANCODES) return false;
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.windowID = WindowIdOf(backend);
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = static_cast<SDL_Scancode>(scancode);
    event.key.keysym.sym = SDL_GetKeyFromScancode(static_cast<SDL_Scancode>(scancode));
    return SDL_PushEvent(&event) == 1;
}

bool PushWindowFocusLost(SdlBackend& backend) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = WindowIdOf(backend);
    event.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    return SDL_PushEvent(&event) == 1;
}

bool PushWindowText(SdlBackend& backend, const std::string& utf8) {
    SDL_Event event{};
    // The strict bound keeps at least one byte of SDL's 32 after the text: 31 bytes pass, 32 are
    // refused.
    if (utf8.size() >= sizeof(event.text.text)) return false;
    event.type = SDL_TEXTINPUT;
    event.text.windowID = WindowIdOf(backend);
    std::memcpy(event.text.text, utf8.data(), utf8.size());
    return SDL_PushEvent(&event) == 1;
}

} // namespace plat
