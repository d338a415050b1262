#pragma once
// The drawing layer's own state shared between its source files (not for callers).

#include "gfx/QuickDraw.h"

#include <cstdint>

namespace qd {

// True while the screen port is current (no world).
bool OnScreenPort();
// The index a colour value draws in.
inline std::uint8_t Ink(std::uint32_t colour) { return ColorIndex(colour); }
// Rectangle of a shape call: moved by the port origin on the screen port.
Rect PortRect(const Rect& r);

// While a region is being recorded: adds the shape to it and answers true.
bool RecordShape(const pixel::Region& shape);

// The picture cache: one reference more or less to picture `id`; null when missing.
CDib* AcquirePicture(std::int16_t id);
void ReleasePictureReference(std::int16_t id);

// Exchanges the window context with the one given (CPortDC scopes).
void SwapWindowContext(CDC*& dc);

// Forget the state kept by the text and region files (part of ShutDownDrawing).
void ResetTextState();
void ResetRegionState();

} // namespace qd
