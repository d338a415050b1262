#pragma once
// Keys are named by Windows virtual-key codes at every interface of the platform layer:
// input events carry them and IsKeyDown takes them. A backend maps its own key codes to
// these. Digits and letters are their ASCII codes: '0'..'9' and 'A'..'Z' (upper case).

#include <cstdint>

namespace plat {

using VirtualKey = std::uint16_t;

inline constexpr VirtualKey kVkBack = 0x08;  // Backspace
inline constexpr VirtualKey kVkTab = 0x09;
inline constexpr VirtualKey kVkReturn = 0x0D; // Return and the keypad's Enter
inline constexpr VirtualKey kVkShift = 0x10;
inline constexpr VirtualKey kVkControl = 0x11;
inline constexpr VirtualKey kVkMenu = 0x12; // Alt
inline constexpr VirtualKey kVkEscape = 0x1B;
inline constexpr VirtualKey kVkSpace = 0x20;
inline constexpr VirtualKey kVkPageUp = 0x21;
inline constexpr VirtualKey kVkPageDown = 0x22;
inline constexpr VirtualKey kVkEnd = 0x23;
inline constexpr VirtualKey kVkHome = 0x24;
inline constexpr VirtualKey kVkLeft = 0x25;
inline constexpr VirtualKey kVkUp = 0x26;
inline constexpr VirtualKey kVkRight = 0x27;
inline constexpr VirtualKey kVkDown = 0x28;
inline constexpr VirtualKey kVkDelete = 0x2E;
inline constexpr VirtualKey kVkLeftWindows = 0x5B;
inline constexpr VirtualKey kVkRightWindows = 0x5C; // held with a map click: developer functions
inline constexpr VirtualKey kVk0 = '0'; // '1'..'9' follow
inline constexpr VirtualKey kVkA = 'A'; // 'B'..'Z' follow
inline constexpr VirtualKey kVkF1 = 0x70; // F2..F12 follow: kVkF1 + n - 1

constexpr VirtualKey VkFunction(int n) { return static_cast<VirtualKey>(kVkF1 + n - 1); }

// Modifier keys held when an input event happened (a bit set).
enum KeyMod : std::uint16_t {
    kModNone = 0,
    kModShift = 1,
    kModControl = 2,
    kModAlt = 4,
};

} // namespace plat
