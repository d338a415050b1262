#include "WindowInput.h"

#include "port/plat/sdl/SdlDevices.h"

namespace plat {

bool PushWindowMousePress(SdlBackend& backend, pixel::Point window) {
    auto& display = dynamic_cast<sdl::SdlDisplay&>(backend.display());
    SDL_Event event{};
    event.type = SDL_MOUSEBUTTONDOWN;
    event.button.windowID = SDL_GetWindowID(SDL_RenderGetWindow(display.renderer()));
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = SDL_PRESSED;
    event.button.clicks = 1;
    event.button.x = window.x;
    event.button.y = window.y;
    return SDL_PushEvent(&event) == 1;
}

} // namespace plat
