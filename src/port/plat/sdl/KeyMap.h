#pragma once
// How SDL's keys become Windows virtual-key codes. Kept free of SDL headers and of any
// SDL state, so it can be checked without a display.
//
// Scancodes are SDL's, which are the USB HID keyboard usage ids (A = 4, Return = 40,
// Left Ctrl = 224, ...); keycodes are SDL's key symbols ('a'..'z' for letters).

#include "port/plat/Keys.h"

#include <cstdint>

namespace plat::sdl {

// The virtual key of a key: letters by the symbol the keyboard layout gives them (as
// Windows names them), when that symbol is a letter; every other key by its position.
// Both Shift keys give kVkShift, both Ctrl keys kVkControl, both Alt keys kVkMenu, and the
// keypad's Enter kVkReturn. 0 for a key that has no virtual key.
VirtualKey VirtualKeyOf(int scancode, std::int32_t keycode);

// KeyMod bits of SDL's modifier state (either side of Shift, Ctrl or Alt).
std::uint16_t KeyModsOf(std::uint16_t sdlModState);

} // namespace plat::sdl
