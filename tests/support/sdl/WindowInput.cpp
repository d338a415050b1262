#include "WindowInput.h"

#include "port/plat/sdl/SdlDevices.h"

namespace plat {

namespace {

bool PushWindowMouseButton(SdlBackend& backend, pixel::Point window, bool down) {
    auto& display = dynamic_cast<sdl::SdlDisplay&>(backend.display());
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.windowID = SDL_GetWindowID(SDL_RenderGetWindow(display.renderer()));
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
    event.button.x = window.x;
    event.button.y = window.y;
    return SDL_PushEvent(&event) == 1;
}

} // namespace

bool PushWindowMousePress(SdlBackend& backend, pixel::Point window) { return PushWindowMouseButton(backend, window, true); }

bool PushWindowMouseRelease(SdlBackend& backend, pixel::Point window) {
    return PushWindowMouseButton(backend, window, false);
}

} // namespace plat
