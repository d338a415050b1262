#pragma once
// Input as the SDL backend's window receives it, for tests on SDL's dummy video driver.

#include <string>

#include "port/pixel/Geometry.h"
#include "port/plat/Input.h"
#include "port/plat/Keys.h"
#include "port/plat/sdl/SdlPlatform.h"

namespace plat {

// Queues a press of a mouse button (the left one by default) at a point of the window (in the
// window system's coordinates), for the backend's next pollInput. False when SDL refused it.
bool PushWindowMousePress(SdlBackend& backend, pixel::Point window, MouseButton button = MouseButton::Left);
// The same for its release.
bool PushWindowMouseRelease(SdlBackend& backend, pixel::Point window, MouseButton button = MouseButton::Left);
// Moves the pointer to a point of the window, as the window system tells the backend.
bool MoveWindowPointer(SdlBackend& backend, pixel::Point window);
// Queues a key going down or up, as the key SDL maps to the virtual key. False when no key
// maps to it or SDL refused it.
bool PushWindowKey(SdlBackend& backend, VirtualKey key, bool down);
// The same for the key at an SDL scancode (a USB keyboard usage id: 225 the left Shift, 229
// the right one). False for a scancode out of range or when SDL refused it.
bool PushWindowScancode(SdlBackend& backend, int scancode, bool down);
// Queues the window's loss of the keyboard's focus (another window took it).
bool PushWindowFocusLost(SdlBackend& backend);
// Queues text typed (UTF-8, at most 31 bytes). False when it is longer or SDL refused it.
bool PushWindowText(SdlBackend& backend, const std::string& utf8);

} // namespace plat
