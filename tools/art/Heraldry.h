#pragma once
// The nations' flags and arms, drawn the same way at every size: one design per country
// (a field pattern in the country's own colour with a second and third colour, and a charge),
// painted flat or waving into any rectangle, and the same pattern carried on the country's
// shield. The country colours are the palette's nation entries, so every picture of a
// country shows exactly the colour the political map gives it.

#include "art/Kit.h"

namespace kvtools::art::heraldry {

inline constexpr int kCountries = 23;   // great powers 0..6, then minors 7..22
inline constexpr int kGreatPowers = 7;
inline constexpr int kAnyMinor = kCountries; // the plain design that stands for any minor nation

// The field of a flag or shield.
enum class Field {
    Plain,    // one colour (a) with the charge at the centre
    HBands,   // three horizontal bands a, b, c
    VBands,   // three vertical bands a, b, c
    Cross,    // a field with a cross (b) set toward the hoist
    Saltire,  // a field with a diagonal cross (b)
    Bend,     // divided corner to corner: a above, b below
    Hoist,    // two horizontal bands a, b and a triangle c at the hoist
    Canton,   // a field with a square b in the upper hoist corner, the charge in it
    Border,   // a field within a border b
    Pale,     // a, b, a in vertical bands, the middle one wide, the charge on it
    Quarters, // quartered a and b
};

enum class Charge { None, Star, Sun, Crown, Tower, Eagle, Anchor };

// Colours a design names: the country's own, or one of the common heraldic colours.
enum class Tint { Nation, White, Gold, Ink, Red, Blue, Green };

struct Design {
    Field field;
    Tint a, b, c;
    Charge charge;
    Tint chargeTint;
};

const Design& DesignOf(int country);
Rgb NationColour(const gfx::PaletteTable& palette, int country);
Rgb TintColour(const gfx::PaletteTable& palette, int country, Tint t);

// The colour of the country's field at (u, v): u from the hoist (0) to the fly (1), v from
// top (0) to bottom (1); `aspect` is width / height of what is painted, so crosses stay square.
Rgb FieldAt(const gfx::PaletteTable& palette, int country, double u, double v, double aspect);

// Where a design places its charge, as fractions of the width and height, and its size as
// a fraction of the height.
struct ChargePlace {
    double u, v, size;
};
ChargePlace ChargePlaceOf(const Design& d);

// A charge centred at (cx, cy), `size` pixels tall, in colour c.
void PaintCharge(Image& img, Charge charge, double cx, double cy, double size, Rgb c);

// The country's flag over the rectangle; `wave` > 0 ripples it (pixels of vertical swing)
// and shades its folds in the common light. Charges are painted on flat flags and on waving
// ones alike.
void PaintFlag(Image& img, const gfx::PaletteTable& palette, int country, double x0, double y0, double w, double h,
               double wave = 0, int seed = 0);

// The country's shield (a heater shield over the box's full width and height), lit from the
// upper left, edged in gold and ink.
void PaintShield(Image& img, const gfx::PaletteTable& palette, int country, double x0, double y0, double w, double h);

// A crown over the box: gold with jewels.
void PaintCrown(Image& img, double x0, double y0, double w, double h);

} // namespace kvtools::art::heraldry
