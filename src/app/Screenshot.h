#pragma once
// Writes the canvas as a PNG picture (for review of what the program shows).

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "port/pixel/Surface.h"

// The 8-bit surface through the colour table (0x00RRGGBB per index), as PNG file bytes
// written by libpng: 8-bit RGB, no interlace. Empty for a surface that is not a valid
// 8-bit one, or when libpng fails.
std::vector<std::uint8_t> EncodePng(const pixel::Surface& surface, const std::array<std::uint32_t, 256>& colours);
// EncodePng into the file (written whole, atomically); false when it could not be written.
bool WritePng(const std::string& path, const pixel::Surface& surface, const std::array<std::uint32_t, 256>& colours);
