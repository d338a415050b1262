/*
 * Draws a fresh frame and copies a rectangle of the renderer's output into a vector.
 */
#include "WindowPixels.h"

#include "port/plat/sdl/SdlDevices.h"

namespace plat {

std::vector<std::uint32_t> ReadWindowPixels(SdlBackend& backend, const pixel::Rect& rect) {
    if (rect.isEmpty()) return {};
    auto& display = dynamic_cast<sdl::SdlDisplay&>(backend.display());
    // Rendering first keeps the read from returning an earlier frame.
    display.render();
    std::vector<std::uint32_t> out(static_cast<std::size_t>(rect.width()) * static_cast<std::size_t>(rect.height()));
    const SDL_Rect from{rect.left, rect.top, rect.width(), rect.height()};
    if (SDL_RenderReadPixels(display.renderer(), &from, SDL_PIXELFORMAT_RGB888, out.data(),
                             rect.width() * static_cast<int>(sizeof(std::uint32_t))) != 0)
        return {};
    // RGB888 leaves the top byte unused; clearing it lets pixels compare by colour alone.
    for (std::uint32_t& p : out) p &= 0x00FFFFFFu;
    return out;
}

} // namespace plat
