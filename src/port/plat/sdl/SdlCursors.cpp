/*
 * Turns cursor images into SDL cursors filed by id and works out where the mouse lies on the
 * canvas. An entry is made, applied and released under the same id, and a null entry stands for an
 * image SDL could not turn into a cursor. Two system cursors, made with the object, serve as the
 * wait cursor and as the fallback for the rest.
 */
#include "port/plat/sdl/SdlDevices.h"

namespace plat::sdl {

SdlCursors::SdlCursors(SDL_Window* window, const SdlDisplay& display)
    : window_(window),
      display_(display),
      arrow_(SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW)),
      wait_(SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_WAIT)) {}

SdlCursors::~SdlCursors() {
    for (auto& [id, cursor] : cursors_)
        if (cursor) SDL_FreeCursor(cursor);
    if (wait_) SDL_FreeCursor(wait_);
    if (arrow_) SDL_FreeCursor(arrow_);
}

pixel::Point SdlCursors::position() const {
    int gx = 0, gy = 0, wx = 0, wy = 0;
    // The global position less the window's origin gives window coordinates: a mouse at 500, 300
    // over a window at 100, 50 gives 400, 250.
    SDL_GetGlobalMouseState(&gx, &gy);
    SDL_GetWindowPosition(window_, &wx, &wy);
    return display_.toCanvas(display_.windowToOutput(pixel::Point{gx - wx, gy - wy})).point;
}

void SdlCursors::made(CursorId id, const CursorImage& image) {
    // SDL reads the pixels while it makes the cursor and keeps none of them.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint32_t*>(image.argb.data()), image.width, image.height, 32,
        image.width * static_cast<int>(sizeof(std::uint32_t)), SDL_PIXELFORMAT_ARGB8888);
    SDL_Cursor* cursor = nullptr;
    if (surface) {
        cursor = SDL_CreateColorCursor(surface, image.hotSpot.x, image.hotSpot.y);
        SDL_FreeSurface(surface);
    }
    cursors_[id] = cursor;
}

void SdlCursors::released(CursorId id) {
    auto it = cursors_.find(id);
    if (it == cursors_.end()) return;
    if (it->second) SDL_FreeCursor(it->second);
    cursors_.erase(it);
}

void SdlCursors::apply(CursorId id) {
    SDL_Cursor* cursor = nullptr;
    if (id == kWaitCursor) {
        cursor = wait_;
    } else if (auto it = cursors_.find(id); it != cursors_.end()) {
        cursor = it->second;
    }
    // Catches an unknown id, a null entry and a wait cursor that SDL could not make.
    if (!cursor) cursor = arrow_;
    if (cursor) SDL_SetCursor(cursor);
}

void SdlCursors::applyVisible(bool visible) { SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE); }

} // namespace plat::sdl
