#pragma once
// Game-data hunks (kMsgGameDataHunk): an array sent whole, or as the list of its changed
// elements when that is strictly smaller.
//
//   +24 int16 phase   +32 uint8 target (0: the diplomacy matrices)   +33 uint8 encoding
//   +36 data: encoding 0, the whole array; 1, 2, 3: per changed element in increasing
//   index order, uint16 index then its new uint8, int16 or int32 value (no padding).

#include <cstddef>
#include <cstdint>
#include <span>

#include "net/NetMessage.h"

inline constexpr uint8_t kHunkRaw = 0;
inline constexpr uint8_t kHunkBytes = 1;
inline constexpr uint8_t kHunkShorts = 2;
inline constexpr uint8_t kHunkLongs = 3;

// Builds a hunk of `current` against `previous` (empty: no previous array, so raw).
// Destination 0; the target, tag and slot byte are left to the caller. A delta's indices
// are 16-bit, so an array of more than 65536 elements always goes raw.
NetMessage MakeByteHunk(std::span<const uint8_t> current, std::span<const uint8_t> previous, int16_t phase);
NetMessage MakeShortHunk(std::span<const int16_t> current, std::span<const int16_t> previous, int16_t phase);
NetMessage MakeLongHunk(std::span<const int32_t> current, std::span<const int32_t> previous, int16_t phase);

// Applies a received hunk to `destination`. Refused, with the destination untouched: a
// message that is not a hunk, a target other than 0, a raw hunk whose length is not the
// array's, a delta whose encoding does not fit the element width, whose length is not a
// whole number of entries, or with an index at or past the array's end.
NetRefusal ApplyHunk(const NetMessage& hunk, std::span<uint8_t> destination);
NetRefusal ApplyHunk(const NetMessage& hunk, std::span<int16_t> destination);
NetRefusal ApplyHunk(const NetMessage& hunk, std::span<int32_t> destination);
