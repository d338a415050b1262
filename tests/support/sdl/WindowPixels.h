#pragma once
// Reading back what the SDL backend's window shows, for tests on SDL's dummy video
// driver (its software renderer draws into memory).

#include "port/pixel/Geometry.h"
#include "port/plat/sdl/SdlPlatform.h"

#include <cstdint>
#include <vector>

namespace plat {

// The window's pixels in a rectangle, as the next frame shows them: 0x00RRGGBB, row by
// row. Empty when the rectangle is empty or the renderer cannot read back.
std::vector<std::uint32_t> ReadWindowPixels(SdlBackend& backend, const pixel::Rect& rect);

} // namespace plat
