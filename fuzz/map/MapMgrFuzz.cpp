// The map manager's saved record (TMapMgr::ReadFrom: the world name, the tile block and the
// provinces), read into the map of a generated world; a world name taken is never longer
// than its limit. With KV_FUZZ_WRITE_RECORD set to a path the world's own record is
// written there first: that is how the seed terra.rec was made; long-name.rec is it with
// a world name of 40 characters.

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "World.h"

namespace {
std::vector<std::uint8_t> gSaved;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    kvfuzz::TheWorld();
    gSaved = kvfuzz::SavedRecord(*gMapMgr);
    kvfuzz::WriteWhenAsked("KV_FUZZ_WRITE_RECORD", gSaved);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kvfuzz::TheWorld().Read(*gMapMgr, gSaved, data, size, [] {
        if (gMapMgr->fWorldName.size() > TMapMgr::kSavedWorldNameLimit) std::abort(); // a name past its limit
    });
    return 0;
}
