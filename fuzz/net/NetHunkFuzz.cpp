// A received data hunk, applied to arrays of each element width and of the count the
// first byte picks (the diplomacy matrices' 1587 among them).

#include <cstddef>
#include <cstdint>
#include <vector>

#include "FuzzSupport.h"
#include "net/NetHunk.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kvfuzz::InputReader input(data, size);
    const std::uint8_t pick = input.Byte();
    const std::size_t count = (pick & 0x80) != 0 ? 1587 : pick;
    const auto bytes = input.Rest();
    if (CheckMessage(bytes, true) != NetRefusal::kNone) {
        return 0;
    }
    const NetMessage hunk = NetMessage::FromBytes(bytes);
    std::vector<std::uint8_t> bytes8(count);
    std::vector<std::int16_t> shorts(count);
    std::vector<std::int32_t> longs(count);
    ApplyHunk(hunk, std::span<std::uint8_t>(bytes8));
    ApplyHunk(hunk, std::span<std::int16_t>(shorts));
    ApplyHunk(hunk, std::span<std::int32_t>(longs));
    return 0;
}
