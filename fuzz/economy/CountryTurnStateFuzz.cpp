// A country's turn-state record of a network game (TCountry::ReadTurnState), read into an
// Init'ed country. With KV_FUZZ_WRITE_RECORD set to a path the country's own record
// is written there first: that is how the seed was made.

#include <cstdint>

#include "FuzzCountry.h"

namespace {
constexpr kvfuzz::CountryRecordKind kRecord{&TCountry::WriteTurnState, &TCountry::ReadTurnState};
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    kvfuzz::WriteCountrySeedWhenAsked(kRecord);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kvfuzz::CheckCountryInput(kRecord, data, size);
    return 0;
}
