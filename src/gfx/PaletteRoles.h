#pragma once
// The game palette's entries that the program draws by number, in one place for the program
// and for the tools that build the palette's pictures (assets/palette.tsv is laid out so that
// each of these entries holds a colour fitting its role).

#include <array>
#include <cstdint>

namespace gfx::palette_roles {

inline constexpr int kCountryCount = 23; // great powers 0..6, then minors 7..22

// Country n's own colour: its fill on the maps and the mini-map, its borders, flags and arms.
inline constexpr std::array<std::uint8_t, kCountryCount> kNationColourIndex = {
    22, 42, 34, 28, 43, 30, 46,                                 // great powers 0..6
    10, 11, 13, 41, 222, 223, 250, 44, 49, 51, 65, 72, 208, 205, 206, 207, // minors 7..22
};

// The entry of country n's colour, the country clamped into 0..22.
constexpr std::uint8_t NationColourEntry(int country) {
    return kNationColourIndex[static_cast<std::size_t>(country < 0 ? 0 : country >= kCountryCount ? kCountryCount - 1 : country)];
}

// The text colour codes 0..6 of the screens' text styles.
inline constexpr std::array<std::uint8_t, 7> kTextCodeIndex = {0x00, 0x13, 0xCB, 0x5C, 0xD2, 0x28, 0x01};

inline constexpr std::uint8_t kWhite = 0;
inline constexpr std::uint8_t kKey = 16;  // the transparent key, never a colour
inline constexpr std::uint8_t kBack = 19; // the usual back colour
inline constexpr std::uint8_t kBlack = 255;

inline constexpr std::uint8_t kFirstPowerMiniMap = 21; // country 0 on the mini-map
inline constexpr std::uint8_t kOpenSea = 26;           // the mini-map's and the overview's sea
inline constexpr std::uint8_t kZoneBoundary = 28;      // the sea-zone boundaries (country 3's colour too)
inline constexpr std::uint8_t kPointerFrame = 32;      // the map's pointer frame and service outline
inline constexpr std::uint8_t kLitFigure = 32;         // the outline of a lit (blinking) figure on the map
inline constexpr std::uint8_t kMinorBorder = 10;       // every minor's border on the map (country 7's colour)
inline constexpr std::uint8_t kMinorPreview = 222;     // every minor in the world preview (country 11's colour)

} // namespace gfx::palette_roles
