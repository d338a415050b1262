// A country's saved record (TCountry::ReadFrom), read into an Init'ed country. With
// KV_FUZZ_WRITE_RECORD set to a path the country's own record is written there first: that
// is how the seed was made.

#include <cstdint>

#include "FuzzCountry.h"

namespace {
void Write(TCountry& country, TStream& stream) { country.WriteTo(stream); }
void Read(TCountry& country, TStream& stream) { country.ReadFrom(stream); }
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    kvfuzz::WriteWhenAsked("KV_FUZZ_WRITE_RECORD", kvfuzz::CountryRecord(kvfuzz::TheCountry().country, Write));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kvfuzz::TheCountry().Check(Write, Read, data, size);
    return 0;
}
