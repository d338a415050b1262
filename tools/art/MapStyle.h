#pragma once
// The colours the map's figures, sites and icons share beside the common ones of Style.h,
// and the game palette's named colours as art colours.

#include "Gen.h"
#include "art/Kit.h"

#include <string>

namespace kvtools::art::map {

inline constexpr Rgb kSkin{222, 176, 140};
inline constexpr Rgb kGlow{255, 224, 96}; // the blink of a highlighted figure or symbol
inline constexpr Rgb kSteel{170, 172, 180};
inline constexpr Rgb kRoof{164, 70, 48};
inline constexpr Rgb kWall{226, 210, 176};
inline constexpr Rgb kSlate{96, 100, 116};
inline constexpr Rgb kStone{176, 166, 146};

// The colour of a palette entry.
inline Rgb EntryRgb(const gfx::PaletteTable& palette, std::uint8_t entry) {
    const gfx::PaletteColour& c = palette[entry];
    return {static_cast<double>(c.r), static_cast<double>(c.g), static_cast<double>(c.b)};
}

// The colour of the palette entry of that name ("sea 1").
inline Rgb NamedRgb(const gfx::PaletteTable& palette, const std::string& name) { return EntryRgb(palette, Named(palette, name)); }

// Country n's own colour and its shade, as the program draws the country.
inline Rgb NationRgb(const gfx::PaletteTable& palette, int country) { return EntryRgb(palette, NationEntry(palette, country)); }
inline Rgb NationShadeRgb(const gfx::PaletteTable& palette, int country) {
    return EntryRgb(palette, NationShadeEntry(palette, country));
}

// The political map's fill of great power `country` (0..6), or of the minor nations for 7,
// laid over the box (x0, y0)-(x1, y1) of the image; the pattern runs from the image's corner.
void PaintPoliticalFill(Image& img, const gfx::PaletteTable& palette, int country, int x0, int y0, int x1, int y1);

} // namespace kvtools::art::map
