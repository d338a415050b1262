#pragma once
// Drawing shared by the small widgets of the unit tool bars: a part of an offscreen world
// copied into a view, a number drawn over its shadow, and the great power played at this
// machine, whose tables the widgets read.

#include <cstdint>
#include <string>
#include <string_view>

#include "gfx/QDTypes.h"

class TView;

// The palette index the strips use as their transparent key, and the usual back colour.
inline constexpr short kBarKeyIndex = 16;
inline constexpr short kBarBackIndex = 19;

// Copies the image rectangle `source` of `world` (rows from its top) to the rectangle
// `local` of the view, which is drawing, whether it draws straight to the screen or into a
// world; with `transparent` the key index stays out. Nothing without a world or a drawing
// port.
void CopyWorldPart(TView& view, GWorldPtr world, const Rect& source, const Rect& local, bool transparent);

// The text in colour code `shadowCode` at the shadow's pen position, then in `textCode`
// at the text's: the current text style otherwise.
void DrawShadowedText(std::string_view text, Point shadow, std::int16_t shadowCode, Point at,
                      std::int16_t textCode);

