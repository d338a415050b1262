// The ocean's saved record (TOcean::ReadFrom: sea zones, port zones and boundary
// segments), read into the ocean of a generated world. With KV_FUZZ_WRITE_RECORD set to a
// path the world's own record is written there first: that is how the seed was made.

#include <cstdint>
#include <vector>

#include "World.h"

namespace {
std::vector<std::uint8_t> gSaved;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    kvfuzz::TheWorld();
    gSaved = kvfuzz::SavedRecord(*gOcean);
    kvfuzz::WriteWhenAsked("KV_FUZZ_WRITE_RECORD", gSaved);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kvfuzz::TheWorld().Read(*gOcean, gSaved, data, size);
    return 0;
}
