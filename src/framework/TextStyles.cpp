/*
 * Turns a size and a colour code into a complete text style and, on request, sets it in the
 * drawing port. Both the make and the use functions go through SetTextStyleFull, so a code gives
 * the same colour value either way.
 */
#include "framework/TextStyles.h"

#include <iterator>

#include "gfx/PaletteRoles.h"
#include "gfx/QuickDraw.h"

namespace {

// The palette indexes of colour codes 0..6.
constexpr auto kColorCodeIndex = gfx::palette_roles::kTextCodeIndex;
constexpr std::uint32_t kPaletteIndexForm = 0x01000000u;
// Sizes below this get the light face at this size.
constexpr std::int16_t kStandardSize = 12;

} // namespace

void ColorCodeToIndex(std::int16_t code, std::uint32_t& colour) {
    // The range test guards the table access. Codes outside it keep only their low byte: 300
    // becomes 44 and -1 becomes 255.
    const std::uint32_t index = code >= 0 && code < static_cast<std::int16_t>(std::size(kColorCodeIndex))
                                    ? kColorCodeIndex[code]
                                    : static_cast<std::uint8_t>(code);
    // Code 2 has index 0xCB and gives 0x010000CB.
    colour = kPaletteIndexForm + index;
}

std::uint32_t ColorCodeValue(std::int16_t code) {
    std::uint32_t colour = 0;
    ColorCodeToIndex(code, colour);
    return colour;
}

TextStyle MakeTextStyle(std::int32_t, std::int16_t size, std::int16_t colourCode) {
    TextStyle style;
    if (size >= kStandardSize) {
        SetTextStyleFull(style, 0, size, colourCode, kBelweFont);
    } else {
        SetTextStyleFull(style, 0, kStandardSize, colourCode, kLightweFont);
    }
    return style;
}

void SetTextStyleFull(TextStyle& style, std::int16_t face, std::int16_t size, std::int16_t colourCode,
                      FontNumber font) {
    style.font = font;
    style.face = face;
    style.size = size;
    style.colour = ColorCodeValue(colourCode);
}

void UseTextStyle(std::int32_t, std::int16_t size, std::int16_t colourCode) {
    const TextStyle style = MakeTextStyle(0, size, colourCode);
    // Passes the code and not style.colour, because the callee converts it itself and its 16-bit
    // parameter could not hold the converted value.
    UseTextStyleFull(style.face, style.size, colourCode, style.font);
}

void UseTextStyleFull(std::int16_t face, std::int16_t size, std::int16_t colourCode, FontNumber font) {
    TextStyle style;
    SetTextStyleFull(style, face, size, colourCode, font);
    // These settings stay in the port, so text measured or drawn afterwards uses them until they
    // are changed.
    TextFace(style.face);
    TextSize(style.size);
    TextFont(style.font);
    RGBForeColor(style.colour);
}
