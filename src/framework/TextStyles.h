#pragma once
// The few text styles and colour codes every text view and screen uses, so that all of
// them look alike: a colour code names one of seven palette colours (or is a palette
// index itself), and the standard style picks the face by size.

#include <cstdint>

#include "gfx/QDTypes.h"

// Colour codes 0..6 stand for the palette indexes 0x00, 0x13, 0xCB, 0x5C, 0xD2, 0x28 and
// 0x01; any other code is the palette index itself. The colour value is the palette-index
// form (0x01000000 + index).
void ColorCodeToIndex(std::int16_t code, std::uint32_t& colour);
std::uint32_t ColorCodeValue(std::int16_t code);

// The standard style: 12 points or more gives "Belwe" at that size, a smaller size
// "Lightwe" at 12 points; plain face; the code's colour. The first value has no effect.
TextStyle MakeTextStyle(std::int32_t ignored, std::int16_t size, std::int16_t colourCode);
// A style with exactly these values.
void SetTextStyleFull(TextStyle& style, std::int16_t face, std::int16_t size, std::int16_t colourCode,
                      FontNumber font);
// The style made current in the drawing port: face, size, font, then fore colour.
void UseTextStyle(std::int32_t ignored, std::int16_t size, std::int16_t colourCode);
void UseTextStyleFull(std::int16_t face, std::int16_t size, std::int16_t colourCode, FontNumber font);
