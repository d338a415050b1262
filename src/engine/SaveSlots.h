#pragma once
// What the load and save screen reads of a saved game without loading it: the header (the
// game id and the save name) for the slot list, and the description after the preview
// (the owners of the tiles, the year, the difficulty, the local great power and its name)
// for the slot being previewed. The layout is that of SavedGame.h.
//
// A file shorter than the part read gives nothing, so the screen treats it as an empty
// slot. Values that the screen would use as indices are checked here: a difficulty outside
// 0..4 and a local power outside the great powers are reported as -1 (no word, no outline).
// Names are read up to their first zero byte within their 32 bytes.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "engine/SavedGame.h"

inline constexpr int kSaveSlotCount = 8;
// The bytes the preview reads: the header up to the end of the power's name.
inline constexpr int kSaveSlotHeaderSize = kSaveNameOffset + kSaveNameSize;
inline constexpr int kSaveSlotPreviewEnd = kSavePowerNameOffset + kSaveNameSize;

struct SaveSlotHeader {
    std::int32_t gameId = 0;
    std::string name;
};

struct SaveSlotPreview {
    std::array<std::int8_t, kSavePreviewSize> owners{};
    std::int16_t yearIndex = 0;
    // 0..4, or -1 when the stored byte is out of range.
    std::int16_t difficulty = -1;
    // A great power 0..6, or -1 when the stored byte is none of them.
    std::int16_t localPower = -1;
    std::string powerName;
};

// From the first bytes of a file; nothing when there are too few of them.
std::optional<SaveSlotHeader> ParseSaveSlotHeader(std::span<const std::uint8_t> bytes);
std::optional<SaveSlotPreview> ParseSaveSlotPreview(std::span<const std::uint8_t> bytes);

// The same read from the file (only the bytes needed); nothing when it is missing, cannot
// be read or is too short.
std::optional<SaveSlotHeader> ReadSaveSlotHeader(const std::string& path);
std::optional<SaveSlotPreview> ReadSaveSlotPreview(const std::string& path);
