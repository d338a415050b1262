#pragma once
// What the contact sheet (kvsheet) and the picture tests read out of a built pack.

#include <cstdint>
#include <set>
#include <span>
#include <string_view>
#include <vector>

namespace kvtools {

// A bitmap blob's pixels as 0xRRGGBB, top row first, with the transparent key of an 8-bit
// picture as -1. False, with nothing decoded, for a blob this cannot read: short, compressed,
// not 8 or 1 bits, or pixels beyond the blob or the colour table.
bool DecodePicture(std::span<const std::uint8_t> blob, int& width, int& height, std::vector<int>& pixels);

// The numbers of a pack's "placeholders" table: one a line; comment lines ('#'), blank lines
// and anything that is not a number from 0 to 32767 are passed over.
std::set<int> ParsePlaceholderList(std::string_view text);

} // namespace kvtools
