/*
 * Decodes the opening bytes of a saved game into a list entry or a preview, leaving the records
 * unread. Each Read function fetches exactly the byte count that its Parse counterpart requires.
 * The Parse functions check that length once, up front, so the field decoders index at fixed
 * offsets without checks of their own.
 */
#include "engine/SaveSlots.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "services/TurnEngine.h"
#include "port/plat/File.h"

namespace {

// Builds the number byte by byte, lowest first, so host byte order and alignment do not matter: 2D
// 00 00 00 gives 45. Widening to unsigned before the shifts keeps the top byte out of a sign bit.
std::int32_t Int32At(std::span<const std::uint8_t> bytes, int offset) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(bytes[offset]) |
                                     (static_cast<std::uint32_t>(bytes[offset + 1]) << 8) |
                                     (static_cast<std::uint32_t>(bytes[offset + 2]) << 16) |
                                     (static_cast<std::uint32_t>(bytes[offset + 3]) << 24));
}

// The text of a 32-byte field up to its first zero byte (all 32 when there is none).
std::string NameAt(std::span<const std::uint8_t> bytes, int offset) {
    const auto field = bytes.subspan(static_cast<std::size_t>(offset), kSaveNameSize);
    const auto end = std::find(field.begin(), field.end(), std::uint8_t{0});
    return std::string(field.begin(), end);
}

std::optional<std::vector<std::uint8_t>> ReadStart(const std::string& path, std::size_t count) {
    plat::File file;
    if (path.empty() || !file.open(path, plat::File::Mode::Read)) return std::nullopt;
    std::vector<std::uint8_t> bytes(count);
    // A short read counts as a failure, so the parsers are not handed a buffer whose tail is only
    // zero fill.
    if (file.read(bytes.data(), count) != count) return std::nullopt;
    return bytes;
}

} // namespace

std::optional<SaveSlotHeader> ParseSaveSlotHeader(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < static_cast<std::size_t>(kSaveSlotHeaderSize)) return std::nullopt;
    return SaveSlotHeader{Int32At(bytes, kSaveGameIdOffset), NameAt(bytes, kSaveNameOffset)};
}

std::optional<SaveSlotPreview> ParseSaveSlotPreview(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < static_cast<std::size_t>(kSaveSlotPreviewEnd)) return std::nullopt;
    SaveSlotPreview preview;
    std::memcpy(preview.owners.data(), bytes.data() + kSavePreviewOffset, preview.owners.size());
    // The bytes promote to int for the shift and the cast then restores the sign: FF FF becomes
    // 65535, then -1.
    preview.yearIndex = static_cast<std::int16_t>(bytes[kSaveYearOffset] | (bytes[kSaveYearOffset + 1] << 8));
    const std::uint8_t difficulty = bytes[kSaveDifficultyOffset];
    preview.difficulty = difficulty <= 4 ? difficulty : -1;
    // Taken as signed first, so a stored 0xFF reads as -1 and fails the lower bound.
    const auto power = static_cast<std::int8_t>(bytes[kSaveLocalPowerOffset]);
    preview.localPower = power >= 0 && power < kGreatPowerCount ? power : -1;
    preview.powerName = NameAt(bytes, kSavePowerNameOffset);
    return preview;
}

std::optional<SaveSlotHeader> ReadSaveSlotHeader(const std::string& path) {
    const auto bytes = ReadStart(path, kSaveSlotHeaderSize);
    return bytes ? ParseSaveSlotHeader(*bytes) : std::nullopt;
}

std::optional<SaveSlotPreview> ReadSaveSlotPreview(const std::string& path) {
    const auto bytes = ReadStart(path, kSaveSlotPreviewEnd);
    return bytes ? ParseSaveSlotPreview(*bytes) : std::nullopt;
}
