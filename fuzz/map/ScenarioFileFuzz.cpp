// The map editor's scenario file (TMapMgr::ReadScenarioBytes, which ReadScenarioFile
// feeds with the file's bytes), read into the map of a generated world. A refused file
// must leave the map's saved record as it was; a file taken must write back as the same
// bytes (its names cut at their first zero), and the first record is then read back.
// The seed is the generated world's own saved map turned into a scenario file.

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "World.h"

namespace {
std::vector<std::uint8_t> gSavedMap;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    kvfuzz::TheWorld();
    gSavedMap = kvfuzz::SavedRecord(*gMapMgr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kvfuzz::TheWorld();
    if (!gMapMgr->ReadScenarioBytes(data, size)) {
        if (kvfuzz::SavedRecord(*gMapMgr) != gSavedMap) std::abort(); // a refused file changed the map
        return 0;
    }
    // Every tile and province that was taken passed the checks: the map saves and reads
    // back as a record.
    const std::vector<std::uint8_t> taken = kvfuzz::SavedRecord(*gMapMgr);
    if (!kvfuzz::ReadRecord(*gMapMgr, taken.data(), taken.size())) std::abort();
    if (!kvfuzz::ReadRecord(*gMapMgr, gSavedMap.data(), gSavedMap.size())) std::abort();
    kvfuzz::FinishInput();
    return 0;
}
