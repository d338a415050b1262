/*
 * Turns a keyboard key into a virtual-key code and a modifier word into KeyMod bits, with no state
 * kept between calls. VirtualKeyOf tests the layout's letter first, then runs of consecutive
 * scancodes by arithmetic, and last the table of single keys. Several scancodes may give one code,
 * so a code cannot be turned back into one key.
 */
#include "port/plat/sdl/KeyMap.h"

#include <SDL_keyboard.h>


namespace plat::sdl {

namespace {

struct KeyPair {
    SDL_Scancode scancode;
    VirtualKey key;
};

// Keys other than letters and digits, by position.
constexpr KeyPair kKeys[] = {
    {SDL_SCANCODE_RETURN, kVkReturn},
    {SDL_SCANCODE_KP_ENTER, kVkReturn},
    {SDL_SCANCODE_ESCAPE, kVkEscape},
    {SDL_SCANCODE_BACKSPACE, kVkBack},
    {SDL_SCANCODE_TAB, kVkTab},
    {SDL_SCANCODE_SPACE, kVkSpace},
    {SDL_SCANCODE_MINUS, 0xBD},
    {SDL_SCANCODE_EQUALS, 0xBB},
    {SDL_SCANCODE_LEFTBRACKET, 0xDB},
    {SDL_SCANCODE_RIGHTBRACKET, 0xDD},
    {SDL_SCANCODE_BACKSLASH, 0xDC},
    {SDL_SCANCODE_SEMICOLON, 0xBA},
    {SDL_SCANCODE_APOSTROPHE, 0xDE},
    {SDL_SCANCODE_GRAVE, 0xC0},
    {SDL_SCANCODE_COMMA, 0xBC},
    {SDL_SCANCODE_PERIOD, 0xBE},
    {SDL_SCANCODE_SLASH, 0xBF},
    {SDL_SCANCODE_NONUSBACKSLASH, 0xE2},
    {SDL_SCANCODE_CAPSLOCK, 0x14},
    {SDL_SCANCODE_PRINTSCREEN, 0x2C},
    {SDL_SCANCODE_SCROLLLOCK, 0x91},
    {SDL_SCANCODE_PAUSE, 0x13},
    {SDL_SCANCODE_INSERT, 0x2D},
    {SDL_SCANCODE_HOME, kVkHome},
    {SDL_SCANCODE_PAGEUP, kVkPageUp},
    {SDL_SCANCODE_DELETE, kVkDelete},
    {SDL_SCANCODE_END, kVkEnd},
    {SDL_SCANCODE_PAGEDOWN, kVkPageDown},
    {SDL_SCANCODE_RIGHT, kVkRight},
    {SDL_SCANCODE_LEFT, kVkLeft},
    {SDL_SCANCODE_DOWN, kVkDown},
    {SDL_SCANCODE_UP, kVkUp},
    {SDL_SCANCODE_NUMLOCKCLEAR, 0x90},
    {SDL_SCANCODE_KP_DIVIDE, 0x6F},
    {SDL_SCANCODE_KP_MULTIPLY, 0x6A},
    {SDL_SCANCODE_KP_MINUS, 0x6D},
    {SDL_SCANCODE_KP_PLUS, 0x6B},
    {SDL_SCANCODE_KP_PERIOD, 0x6E},
    {SDL_SCANCODE_APPLICATION, 0x5D},
    {SDL_SCANCODE_LCTRL, kVkControl},
    {SDL_SCANCODE_RCTRL, kVkControl},
    {SDL_SCANCODE_LSHIFT, kVkShift},
    {SDL_SCANCODE_RSHIFT, kVkShift},
    {SDL_SCANCODE_LALT, kVkMenu},
    {SDL_SCANCODE_RALT, kVkMenu},
    {SDL_SCANCODE_LGUI, kVkLeftWindows},
    {SDL_SCANCODE_RGUI, kVkRightWindows},
};

constexpr VirtualKey kVkNumpad0 = 0x60; // the keypad's digits: 0x60 + n

} // namespace

VirtualKey VirtualKeyOf(int scancode, std::int32_t keycode) {
    // The symbol goes before the position: on a French keyboard the key in the Q position has the
    // symbol 'a' and gives kVkA + 0. This also lets a letter win over a punctuation position in
    // the table.
    if (keycode >= SDLK_a && keycode <= SDLK_z) return static_cast<VirtualKey>(kVkA + (keycode - SDLK_a));
    // Reached when the layout gives no Latin letter, as on a Cyrillic one; the third letter
    // position then gives kVkA + 2.
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z)
        return static_cast<VirtualKey>(kVkA + (scancode - SDL_SCANCODE_A));
    // The top row: 1..9 then 0, whatever the layout prints on them.
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9)
        return static_cast<VirtualKey>(kVk0 + 1 + (scancode - SDL_SCANCODE_1));
    if (scancode == SDL_SCANCODE_0) return kVk0;
    // SDL numbers the keypad 1 to 9 and then 0, so 0 needs its own test. Keypad 5 gives 0x60 + 1 +
    // 4 = 0x65.
    if (scancode >= SDL_SCANCODE_KP_1 && scancode <= SDL_SCANCODE_KP_9)
        return static_cast<VirtualKey>(kVkNumpad0 + 1 + (scancode - SDL_SCANCODE_KP_1));
    if (scancode == SDL_SCANCODE_KP_0) return kVkNumpad0;
    if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12)
        return VkFunction(1 + (scancode - SDL_SCANCODE_F1));
    for (const KeyPair& pair : kKeys)
        if (pair.scancode == scancode) return pair.key;
    return 0;
}

// Each KMOD mask covers the left and right key, so one set bit is enough. Other bits, such as Caps
// Lock, are dropped.
std::uint16_t KeyModsOf(std::uint16_t sdlModState) {
    std::uint16_t mods = kModNone;
    if (sdlModState & KMOD_SHIFT) mods |= kModShift;
    if (sdlModState & KMOD_CTRL) mods |= kModControl;
    if (sdlModState & KMOD_ALT) mods |= kModAlt;
    return mods;
}

} // namespace plat::sdl
