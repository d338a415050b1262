/*
 * Checks the two pure translations from SDL's keyboard numbers to the program's own: a scancode
 * and keycode pair to one virtual key, and a modifier bit mask to the key modifier flags. Both
 * tests call the functions directly with literal numbers, so neither starts SDL nor needs a
 * window, and no state passes between them.
 */
#include "port/plat/sdl/KeyMap.h"

#include <gtest/gtest.h>

namespace plat::sdl {
namespace {

// Scancodes below are USB HID keyboard usage ids, which SDL's scancodes are; keycodes are
// SDL's key symbols (ASCII for printable keys, 0x40000000 | scancode for the others).
constexpr std::int32_t kNoSymbol = 0;
// Special(88), the keypad Enter, gives 0x40000058; the high bit keeps such a keycode apart from
// ASCII, where 88 is 'X'.
constexpr std::int32_t Special(int scancode) { return 0x40000000 | scancode; }

TEST(SdlKeyMapTest, KeysBecomeWindowsVirtualKeys) {
    struct Case {
        const char* what;
        int scancode;
        std::int32_t keycode;
        // 0 where the pair has no virtual key.
        VirtualKey key;
    };
    // Scancode 4 with keycode 0x3B1 must fall back to the position's letter, 'A', while scancode
    // 258 must give 0 although its keycode is not empty.
    const Case cases[] = {
        {"A", 4, 'a', 'A'},
        {"Z", 29, 'z', 'Z'},
        {"Q key of an AZERTY layout", 20, 'a', 'A'}, // letters follow the layout
        {"letter key giving no Latin letter", 4, 0x3B1, 'A'},
        {"1 of the top row", 30, '1', '1'},
        {"1 of the top row on AZERTY", 30, '&', '1'}, // digits follow the position
        {"9", 38, '9', '9'},
        {"0", 39, '0', '0'},
        {"Return", 40, '\r', kVkReturn},
        {"keypad Enter", 88, Special(88), kVkReturn},
        {"Escape", 41, 0x1B, kVkEscape},
        {"Backspace", 42, '\b', kVkBack},
        {"Tab", 43, '\t', kVkTab},
        {"Space", 44, ' ', kVkSpace},
        {"F1", 58, Special(58), VkFunction(1)},
        {"F6", 63, Special(63), VkFunction(6)},
        {"F12", 69, Special(69), VkFunction(12)},
        {"Insert", 73, Special(73), 0x2D},
        {"Home", 74, Special(74), kVkHome},
        {"Page Up", 75, Special(75), kVkPageUp},
        {"Delete", 76, 0x7F, kVkDelete},
        {"End", 77, Special(77), kVkEnd},
        {"Page Down", 78, Special(78), kVkPageDown},
        {"Right", 79, Special(79), kVkRight},
        {"Left", 80, Special(80), kVkLeft},
        {"Down", 81, Special(81), kVkDown},
        {"Up", 82, Special(82), kVkUp},
        {"keypad 1", 89, Special(89), 0x61},
        {"keypad 0", 98, Special(98), 0x60},
        {"left Ctrl", 224, Special(224), kVkControl},
        {"right Ctrl", 228, Special(228), kVkControl},
        {"left Shift", 225, Special(225), kVkShift},
        {"right Shift", 229, Special(229), kVkShift},
        {"left Alt", 226, Special(226), kVkMenu},
        {"right Alt", 230, Special(230), kVkMenu},
        {"left GUI", 227, Special(227), kVkLeftWindows},
        {"right GUI: the developer key of the map", 231, Special(231), kVkRightWindows},
        {"right GUI is 0x5C", 231, Special(231), 0x5C},
        {"comma", 54, ',', 0xBC},
        {"unknown scancode", 0, kNoSymbol, 0},
        {"scancode beyond the keyboard", 400, kNoSymbol, 0},
        {"media key", 258, Special(258), 0},
    };
    // EXPECT rather than ASSERT lets the remaining rows run after a mismatch, and the row's text
    // tells which one failed.
    for (const Case& c : cases) EXPECT_EQ(VirtualKeyOf(c.scancode, c.keycode), c.key) << c.what;
}

TEST(SdlKeyMapTest, EitherSideOfAModifierCounts) {
    // SDL's modifier bits: Shift 0x0001/0x0002, Ctrl 0x0040/0x0080, Alt 0x0100/0x0200,
    // Num Lock 0x1000, Caps Lock 0x2000.
    EXPECT_EQ(KeyModsOf(0x0000), kModNone);
    EXPECT_EQ(KeyModsOf(0x0002), kModShift);
    EXPECT_EQ(KeyModsOf(0x0040), kModControl);
    EXPECT_EQ(KeyModsOf(0x0200), kModAlt);
    // These are the opposite sides of the three bits tested singly above, so all six side bits are
    // covered, and the flags must combine.
    EXPECT_EQ(KeyModsOf(0x0001 | 0x0080 | 0x0100), kModShift | kModControl | kModAlt);
    // Lock keys must add no flag.
    EXPECT_EQ(KeyModsOf(0x1000 | 0x2000), kModNone);
}

} // namespace
} // namespace plat::sdl
