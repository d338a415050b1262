// The navy's roster: the whole navy's roster (TNavyMgr::ReadFrom, the saved game's navy block).
// Checked as RecordReadCheck.h says: a refused roster leaves the navy as it was, a taken
// one reads back to what it writes. With KV_FUZZ_WRITE_RECORD set to a path the navy's
// own roster is written there first: that is how the seed was made.

#include <cstdint>

#include "FuzzNavy.h"

namespace {
constexpr std::int16_t kCountry = -1;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    kvfuzz::WriteWhenAsked("KV_FUZZ_WRITE_RECORD", kvfuzz::RosterOf(kvfuzz::Navy(), kCountry));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kvfuzz::CheckRoster(kCountry, data, size);
    return 0;
}
