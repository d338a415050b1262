#pragma once
// Input as the SDL backend's window receives it, for tests on SDL's dummy video driver.

#include "port/pixel/Geometry.h"
#include "port/plat/sdl/SdlPlatform.h"

namespace plat {

// Queues a press of the left mouse button at a point of the window (in the window system's
// coordinates), for the backend's next pollInput. False when SDL refused it.
bool PushWindowMousePress(SdlBackend& backend, pixel::Point window);
// The same for its release.
bool PushWindowMouseRelease(SdlBackend& backend, pixel::Point window);

} // namespace plat
