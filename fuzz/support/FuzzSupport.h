#pragma once
// What the fuzz targets share: files for the readers that take a path, a splitter that
// takes an input apart, packs written without checks, and the headless platform.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace plat {
class ScopedHeadless;
}

namespace kvfuzz {

// A folder of this process, removed when it ends.
const std::string& ScratchFolder();
// Writes the bytes as the file `name` of the scratch folder; returns its path.
std::string WriteScratchFile(const std::string& name, std::span<const std::uint8_t> bytes);
std::string WriteScratchFile(const std::string& name, std::string_view text);

// Takes an input apart from the front. Asking for more than is left gives what is left
// (numbers read missing bytes as 0).
class InputReader {
public:
    InputReader(const std::uint8_t* data, std::size_t size) : fData(data), fSize(size) {}

    bool Empty() const { return fPos >= fSize; }
    std::uint8_t Byte();
    std::uint16_t Word(); // little-endian
    std::uint32_t Long(); // little-endian
    std::span<const std::uint8_t> Take(std::size_t count);
    // Up to the next `separator` (which is passed over), or the rest.
    std::string_view Part(char separator);
    std::span<const std::uint8_t> Rest() { return Take(fSize - fPos); }

private:
    const std::uint8_t* fData;
    std::size_t fSize;
    std::size_t fPos = 0;
};

// One entry of a raw pack: type, key (a number, or a name when `name` is not empty) and
// blob.
struct RawEntry {
    std::uint32_t type;
    std::uint32_t number;
    std::string name;
    std::span<const std::uint8_t> blob;
};
// The pack file of the entries with nothing checked, so the reader's own checks are all
// that stands between a blob and its user.
std::vector<std::uint8_t> RawPack(std::span<const RawEntry> entries);

// When the environment variable `variable` names a file, writes the bytes there: how a
// target that builds its own input (a saved game, a world's record) gives it as a seed.
void WriteWhenAsked(const char* variable, std::span<const std::uint8_t> bytes);

// The headless platform, installed on first use for the rest of the run.
plat::ScopedHeadless& Headless();
// After each input: handles what the input left posted and forgets the message boxes
// it showed, so nothing piles up from one input to the next.
void FinishInput();

} // namespace kvfuzz
