// A mission's saved record (TMission::ReadFrom: owner, priority, importance, on-hold,
// victim, operation bits), read into one mission and checked as RecordReadCheck.h says.
// With KV_FUZZ_WRITE_RECORD set to a path the mission's own record is written there
// first: that is how the seed was made.

#include <cstdint>

#include "FuzzMission.h"
#include "ai/Mission.h"

namespace {

TMission& TheMission() {
    static TMission* mission = [] {
        kvfuzz::Headless();
        auto* made = new TMission();
        made->SetOwner(4);
        made->SetVictim(12);
        made->SetOnHold(1);
        return made;
    }();
    return *mission;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    kvfuzz::WriteWhenAsked("KV_FUZZ_WRITE_RECORD", kvfuzz::MissionRecord(TheMission()));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kvfuzz::CheckMissionRecord(TheMission(), data, size);
    return 0;
}
