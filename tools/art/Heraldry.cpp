/*
 * Turns a country number into a flag or a shield. The number picks a row of a constant design
 * table, whose tints are resolved against the palette, and FieldAt then answers which colour the
 * pattern has at a fractional point. The flag and shield painters call it from their shape
 * callbacks, so the pattern is computed for the size at hand and not scaled from a picture.
 * Charges go onto a separate image first and are composited afterwards, which lets them be rippled
 * or outlined apart from the field. The crown painter stands alone and uses neither table nor
 * palette.
 */
#include "art/Heraldry.h"

#include "Gen.h"
#include "art/Style.h"

#include <array>
#include <cmath>

namespace kvtools::art::heraldry {

namespace {

using F = Field;
using C = Charge;
using T = Tint;

// One row per country, in country order.
const std::array<Design, kCountries + 1> kDesigns = {{
    {F::Cross, T::Nation, T::White, T::Nation, C::None, T::White},     // 0 Albrenn
    {F::HBands, T::Nation, T::White, T::Nation, C::Star, T::Gold},     // 1 Corvath
    {F::Bend, T::Nation, T::Ink, T::Nation, C::Crown, T::Red},         // 2 Esmark
    {F::Hoist, T::Nation, T::White, T::Red, C::Star, T::White},        // 3 Halvoria
    {F::Saltire, T::Nation, T::Gold, T::Nation, C::None, T::Gold},     // 4 Lusane
    {F::VBands, T::Nation, T::White, T::Blue, C::Sun, T::Nation},      // 5 Merovia
    {F::Pale, T::Nation, T::White, T::Nation, C::Eagle, T::Ink},       // 6 Vostrania
    {F::VBands, T::Nation, T::White, T::Nation, C::None, T::White},    // 7 Arvelle
    {F::HBands, T::Nation, T::Green, T::Nation, C::None, T::White},    // 8 Brisca
    {F::Canton, T::Nation, T::White, T::Nation, C::Star, T::Red},      // 9 Calderra
    {F::Cross, T::Nation, T::Gold, T::Nation, C::None, T::Gold},       // 10 Dunmark
    {F::Plain, T::Nation, T::Nation, T::Nation, C::Star, T::White},    // 11 Estrelle
    {F::Bend, T::Nation, T::White, T::Nation, C::None, T::White},      // 12 Galdor
    {F::HBands, T::White, T::Nation, T::White, C::None, T::White},     // 13 Hessary
    {F::Hoist, T::Nation, T::Gold, T::Ink, C::None, T::Gold},          // 14 Ilmora
    {F::Quarters, T::Nation, T::White, T::Nation, C::None, T::White},  // 15 Jarnland
    {F::Plain, T::Nation, T::Nation, T::Nation, C::Sun, T::Red},       // 16 Kessa
    {F::Border, T::Nation, T::Gold, T::Nation, C::Anchor, T::Gold},    // 17 Lorvane
    {F::Pale, T::Nation, T::White, T::Nation, C::Tower, T::Ink},       // 18 Montavia
    {F::VBands, T::Blue, T::Nation, T::Blue, C::None, T::White},       // 19 Norrath
    {F::HBands, T::Nation, T::White, T::Red, C::None, T::White},       // 20 Pellonia
    {F::Saltire, T::Nation, T::Ink, T::Nation, C::None, T::Ink},       // 21 Quarn
    {F::Quarters, T::Nation, T::Red, T::Nation, C::Crown, T::Ink},     // 22 Sorvalle
    {F::Plain, T::White, T::White, T::White, C::Star, T::Ink},         // any minor
}};

// The row number is the country number, so the table's order matters. Numbers out of range are
// pulled to the nearest end: -1 gives row 0, and 40 gives row 23, the design for any minor.
const Design& Clamped(int country) { return kDesigns[static_cast<std::size_t>(std::clamp(country, 0, kAnyMinor))]; }

// Walks the outline in points * 2 steps, alternating between radius r and r * inner. The first
// vertex is straight up, because y grows downwards and the angle starts at -kPi / 2. With 5 points
// the step is 36 degrees, giving 10 vertices.
std::vector<Pt> StarPoints(double cx, double cy, double r, int points, double inner, double turn = 0) {
    std::vector<Pt> pts;
    for (int i = 0; i < points * 2; ++i) {
        const double a = -kPi / 2 + turn + i * kPi / points;
        const double rr = (i % 2 == 0) ? r : r * inner;
        pts.push_back({cx + rr * std::cos(a), cy + rr * std::sin(a)});
    }
    return pts;
}

} // namespace

const Design& DesignOf(int country) { return Clamped(country); }

// Clamps to the last real country, unlike Clamped, since kAnyMinor has no nation entry of its own
// here: 23 yields the colour of country 22. The any-minor design names just White and Ink, so its
// flag doesn't show that borrowed colour.
Rgb NationColour(const gfx::PaletteTable& palette, int country) {
    const gfx::PaletteColour& c = palette[NationEntry(palette, std::clamp(country, 0, kCountries - 1))];
    return {static_cast<double>(c.r), static_cast<double>(c.g), static_cast<double>(c.b)};
}

Rgb TintColour(const gfx::PaletteTable& palette, int country, Tint t) {
    switch (t) {
    case T::Nation: return NationColour(palette, country);
    case T::White: return {240, 234, 214};
    case T::Gold: return {222, 180, 64};
    case T::Ink: return {40, 32, 30};
    case T::Red: return {176, 38, 34};
    case T::Blue: return {34, 58, 132};
    case T::Green: return {36, 104, 58};
    }
    return {};
}

// Patterns given as shares of the width or height test u and v; those whose strokes need equal
// thickness in both directions test x and y, measured in heights. The aspect must therefore be
// that of the painted area.
Rgb FieldAt(const gfx::PaletteTable& palette, int country, double u, double v, double aspect) {
    const Design& d = Clamped(country);
    auto tint = [&](Tint t) { return TintColour(palette, country, t); };
    const double x = u * aspect, y = v; // square units: the height is 1
    switch (d.field) {
    case F::Plain: return tint(d.a);
    case F::HBands: return tint(v < 1.0 / 3 ? d.a : v < 2.0 / 3 ? d.b : d.c);
    case F::VBands: return tint(u < 1.0 / 3 ? d.a : u < 2.0 / 3 ? d.b : d.c);
    case F::Cross: {
        // The upright is centred at u = 0.38, and both arms are 0.2 of the height thick. At aspect
        // 1.5 the upright runs from x = 0.47 to 0.67.
        const double cx = aspect * 0.38, half = 0.1;
        return tint(std::abs(x - cx) < half || std::abs(y - 0.5) < half ? d.b : d.a);
    }
    case F::Saltire: {
        // Dividing by norm turns the offset from a diagonal into the perpendicular distance, so
        // the arms keep a width of 0.2 at whatever aspect. At aspect 1.5 norm is about 1.80.
        const double norm = std::sqrt(1 + aspect * aspect), half = 0.1;
        const bool on = std::abs(x - y * aspect) / norm < half || std::abs(x - (1 - y) * aspect) / norm < half;
        return tint(on ? d.b : d.a);
    }
    // The dividing line runs from the lower hoist corner to the upper fly corner, so (0, 0) gets a
    // and (1, 1) gets b.
    case F::Bend: return tint(v < 1 - u ? d.a : d.b);
    case F::Hoist: {
        // Tested before the bands so that the triangle covers them. Its tip reaches 0.6 of the
        // height at v = 0.5; at v = 0.25 it reaches 0.3, and at the top and bottom edges nothing.
        if (x < 0.6 * (1 - 2 * std::abs(v - 0.5))) return tint(d.c);
        return tint(v < 0.5 ? d.a : d.b);
    }
    case F::Canton: return tint(u < 0.45 && v < 0.5 ? d.b : d.a);
    case F::Border: {
        const double b = 0.13;
        return tint(y < b || y > 1 - b || x < b || x > aspect - b ? d.b : d.a);
    }
    case F::Pale: return tint(std::abs(u - 0.5) < 0.22 ? d.b : d.a);
    // Equal answers mean the upper hoist or the lower fly quarter, which take a; the other two
    // take b.
    case F::Quarters: return tint((u < 0.5) == (v < 0.5) ? d.a : d.b);
    }
    return tint(d.a);
}

ChargePlace ChargePlaceOf(const Design& d) {
    switch (d.field) {
    // The centre of the canton: half of the 0.45 and 0.5 that FieldAt uses for its edges. Change
    // them together.
    case F::Canton: return {0.225, 0.25, 0.38};
    case F::Hoist: return {0.17, 0.5, 0.34};
    case F::Border: return {0.5, 0.5, 0.58};
    case F::Pale: return {0.5, 0.5, 0.5};
    default: return {0.5, 0.5, 0.5};
    }
}

void PaintCharge(Image& img, Charge charge, double cx, double cy, double size, Rgb c) {
    const double r = size / 2;
    switch (charge) {
    case C::None: return;
    // A five-pointed star reaches r above its centre but about 0.81 r below it, so it is moved
    // down a little to look centred.
    case C::Star: img.polygon(StarPoints(cx, cy + r * 0.08, r, 5, 0.42), c); return;
    case C::Sun:
        img.polygon(StarPoints(cx, cy, r, 12, 0.62), c);
        img.disc(cx, cy, r * 0.5, c);
        return;
    case C::Crown: {
        const double w = r * 1.1, top = cy - r * 0.7, base = cy + r * 0.55;
        img.polygon({{cx - w, base}, {cx - w, top + r * 0.35}, {cx - w * 0.5, cy - r * 0.05}, {cx, top},
                     {cx + w * 0.5, cy - r * 0.05}, {cx + w, top + r * 0.35}, {cx + w, base}},
                    c);
        img.rect(cx - w, base, cx + w, base + r * 0.35, c);
        return;
    }
    case C::Tower: {
        const double w = r * 0.75, top = cy - r * 0.55, bot = cy + r;
        img.rect(cx - w, top, cx + w, bot, c);
        // The wall's width is split into five equal parts, and the battlements fill the first,
        // third and fifth. For size 20, w is 7.5 and m is 3, so they start at -7.5, -1.5 and 4.5
        // from cx.
        const double m = w * 2 / 5;
        for (int i = 0; i < 3; ++i) img.rect(cx - w + i * 2 * m, cy - r, cx - w + i * 2 * m + m, top + 0.01, c);
        return;
    }
    case C::Eagle: {
        // A bird displayed: spread wings, body, head turned to the hoist.
        img.polygon({{cx, cy - r * 0.55}, {cx - r * 0.2, cy - r * 0.45}, {cx - r * 0.95, cy - r * 0.8}, {cx - r * 0.8, cy - r * 0.1},
                     {cx - r * 1.0, cy - r * 0.2}, {cx - r * 0.55, cy + r * 0.25}, {cx - r * 0.2, cy + r * 0.3},
                     {cx - r * 0.45, cy + r * 0.95}, {cx, cy + r * 0.65}, {cx + r * 0.45, cy + r * 0.95},
                     {cx + r * 0.2, cy + r * 0.3}, {cx + r * 0.55, cy + r * 0.25}, {cx + r * 1.0, cy - r * 0.2},
                     {cx + r * 0.8, cy - r * 0.1}, {cx + r * 0.95, cy - r * 0.8}, {cx + r * 0.2, cy - r * 0.45}},
                    c);
        img.disc(cx - r * 0.08, cy - r * 0.62, r * 0.2, c);
        return;
    }
    case C::Anchor: {
        // The stroke doesn't go below one pixel, which takes effect for charges under 10 pixels
        // tall.
        const double w = std::max(1.0, r * 0.2);
        img.disc(cx, cy - r * 0.8, r * 0.18 + w * 0.3, c);
        img.line({cx, cy - r * 0.65}, {cx, cy + r * 0.85}, w, c);
        img.line({cx - r * 0.45, cy - r * 0.4}, {cx + r * 0.45, cy - r * 0.4}, w, c);
        img.curve({cx - r * 0.8, cy + r * 0.2}, {cx - r * 0.7, cy + r * 0.95}, {cx + r * 0.7, cy + r * 0.95},
                  {cx + r * 0.8, cy + r * 0.2}, w, c);
        return;
    }
    }
}

// Both w and h must be above zero, as they are divisors throughout.
void PaintFlag(Image& img, const gfx::PaletteTable& palette, int country, double x0, double y0, double w, double h,
               double wave, int seed) {
    const Design& d = Clamped(country);
    const double aspect = w / h;
    // The cloth's sag at a point along the fly, and the slope that shades its folds.
    const double phase = seed * 0.9;
    // The swing grows from a quarter of wave at the hoist to the whole of it at the fly, over 1.1
    // periods. It can't exceed wave, so widening the shape's box by wave above and below holds the
    // whole cloth.
    auto sag = [&](double u) { return wave * std::sin(u * 2.2 * kPi + phase) * (0.25 + 0.75 * u); };
    auto slope = [&](double u) { return std::cos(u * 2.2 * kPi + phase) * (0.25 + 0.75 * u); };
    img.shape(x0, y0 - wave, x0 + w, y0 + h + wave,
              [&](double x, double y) {
                  // Subtracting the sag takes a picture point back to the flat cloth. With h = 20
                  // and a sag of 2, the point 12 below y0 reads v = 0.5.
                  const double u = (x - x0) / w;
                  const double v = (y - y0 - sag(u)) / h;
                  return u >= 0 && u <= 1 && v >= 0 && v <= 1;
              },
              [&](double x, double y) {
                  const double u = std::clamp((x - x0) / w, 0.0, 1.0);
                  const double v = std::clamp((y - y0 - sag(u)) / h, 0.0, 1.0);
                  const Rgb c = FieldAt(palette, country, u, v, aspect);
                  // The flat case needs its own branch: slope doesn't contain wave, so it would
                  // still shade a flag that has no ripple.
                  return wave > 0 ? Lit(c, -0.28 * slope(u)) : c;
              });
    if (d.charge == C::None) return;
    const ChargePlace p = ChargePlaceOf(d);
    // The charge is painted on the flat flag, then carried by the same ripple as the cloth.
    Image flat(img.w(), img.h());
    PaintCharge(flat, d.charge, x0 + p.u * w, y0 + p.v * h, p.size * h, TintColour(palette, country, d.chargeTint));
    for (int y = 0; y < img.h(); ++y)
        for (int x = 0; x < img.w(); ++x) {
            const double u = (x + 0.5 - x0) / w;
            // Works backwards from the target pixel to its source row, so that the stretched parts
            // of the ripple get no holes. Row 30 with a sag of 2 reads row 28 of the flat charge.
            const int sy = static_cast<int>(std::floor(y + 0.5 - sag(std::clamp(u, 0.0, 1.0))));
            const double a = flat.alpha(x, sy);
            if (a > 0) img.paint(x, y, wave > 0 ? Lit(flat.at(x, sy), -0.28 * slope(u)) : flat.at(x, sy), a);
        }
}

namespace {

// Full width down to 0.55 of the height, then an elliptical taper to the point.
bool InShield(double x0, double y0, double w, double h, double x, double y) {
    const double u = (x - x0) / w, v = (y - y0) / h;
    if (u < 0 || u > 1 || v < 0 || v > 1) return false;
    if (v < 0.55) return true;
    // Below the straight sides the edges curve in to the point at the bottom centre.
    const double t = (v - 0.55) / 0.45;
    // Halfway down the taper, at v = 0.775, t is 0.5 and half is about 0.433. The max keeps
    // rounding at the very bottom from passing a negative number to sqrt.
    const double half = 0.5 * std::sqrt(std::max(0.0, 1 - t * t));
    return std::abs(u - 0.5) <= half;
}

} // namespace

// Layers go down in order, each covering part of the one before: gold, field, charge, ink edge.
void PaintShield(Image& img, const gfx::PaletteTable& palette, int country, double x0, double y0, double w, double h) {
    const Design& d = Clamped(country);
    const Rgb gold{214, 172, 70};
    // The gold rim first, then the field inside it.
    img.shape(x0, y0, x0 + w, y0 + h, [&](double x, double y) { return InShield(x0, y0, w, h, x, y); },
              [&](double x, double y) { return Lit(gold, 0.5 - 0.8 * ((x - x0) / w + (y - y0) / h) / 2); });
    // A shield 50 wide gets a rim of 3 and a field 44 wide. The box must be larger than two rims
    // both ways, because fw and fh are divisors below.
    const double rim = std::max(1.0, w * 0.06);
    const double fx = x0 + rim, fy = y0 + rim, fw = w - 2 * rim, fh = h - 2 * rim;
    img.shape(fx, fy, fx + fw, fy + fh, [&](double x, double y) { return InShield(fx, fy, fw, fh, x, y); },
              [&](double x, double y) {
                  const double u = (x - fx) / fw, v = (y - fy) / fh;
                  // The field pattern at the shield's own proportion, lit from the upper left.
                  const Rgb c = FieldAt(palette, country, u, v * 0.8, fw / (fh * 0.8));
                  // The light falls from 0.22 at the upper left to -0.28 at the lower right.
                  return Lit(c, 0.22 - 0.5 * (u * 0.6 + v * 0.4));
              });
    if (d.charge != C::None) {
        const ChargePlace p = ChargePlaceOf(d);
        // A charge that belongs to the canton or the hoist triangle stays near it and is smaller.
        // The others sit at 0.42 of the height, above the middle, where the shield is still at
        // full width. Sizes come from the field's width here, not from ChargePlace.
        const bool centred = d.field != F::Canton && d.field != F::Hoist;
        const double cx = centred ? fx + fw / 2 : fx + p.u * fw, cy = centred ? fy + fh * 0.42 : fy + p.v * fh * 0.8;
        const double size = centred ? fw * 0.62 : fw * 0.34;
        // On its own image, so that the ink runs round the charge and not round the shield.
        Image charge(img.w(), img.h());
        PaintCharge(charge, d.charge, cx, cy, size, TintColour(palette, country, d.chargeTint));
        charge.outline(style::kInk);
        img.over(charge);
    }
    // The ink edge just outside the rim.
    Image edge(img.w(), img.h());
    // A solid silhouette to draw the outline from. Its fill colour doesn't matter, since the loop
    // below takes just the crisp pixels of line and paints them in ink.
    edge.shape(x0, y0, x0 + w, y0 + h, [&](double x, double y) { return InShield(x0, y0, w, h, x, y); },
               [](double, double) { return Rgb{}; });
    Image line(img.w(), img.h());
    line.over(edge);
    line.outline(style::kInk);
    for (int y = 0; y < img.h(); ++y)
        for (int x = 0; x < img.w(); ++x)
            if (line.crisp(x, y)) img.paint(x, y, style::kInk, 1.0, true);
}

void PaintCrown(Image& img, double x0, double y0, double w, double h) {
    const Rgb gold{220, 178, 72};
    Image crown(img.w(), img.h());
    // The points stand above this level, and the jewelled band fills the lowest 28 percent of the
    // box.
    const double base = y0 + h * 0.72;
    crown.polygon({{x0, base}, {x0 + w * 0.04, y0 + h * 0.25}, {x0 + w * 0.27, y0 + h * 0.5}, {x0 + w * 0.5, y0 + h * 0.12},
                   {x0 + w * 0.73, y0 + h * 0.5}, {x0 + w * 0.96, y0 + h * 0.25}, {x0 + w, base}},
                  [&](double x, double) { return Lit(gold, 0.4 - 0.6 * (x - x0) / w); });
    // Starts half a pixel above the base so that the band overlaps the points and leaves no seam.
    crown.rect(x0, base - 0.5, x0 + w, y0 + h, [&] { return Lit(gold, 0.1); }());
    // The floor of 0.7 keeps jewels visible on small crowns. The band's jewels sit at 0.86, midway
    // between 0.72 and 1; the pale ones repeat the coordinates of the polygon's three tips and
    // must move with them.
    const double jr = std::max(0.7, h * 0.09);
    crown.disc(x0 + w * 0.5, y0 + h * 0.86, jr, {170, 30, 40});
    crown.disc(x0 + w * 0.22, y0 + h * 0.86, jr * 0.8, {40, 70, 150});
    crown.disc(x0 + w * 0.78, y0 + h * 0.86, jr * 0.8, {40, 70, 150});
    crown.disc(x0 + w * 0.5, y0 + h * 0.12, jr, {246, 236, 200});
    crown.disc(x0 + w * 0.04, y0 + h * 0.25, jr * 0.8, {246, 236, 200});
    crown.disc(x0 + w * 0.96, y0 + h * 0.25, jr * 0.8, {246, 236, 200});
    // Comes after the band and jewels so that one ink line encloses the joined shape.
    crown.outline(style::kInk);
    img.over(crown);
}

} // namespace kvtools::art::heraldry
