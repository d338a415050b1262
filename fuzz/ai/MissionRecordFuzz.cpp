// A mission's saved record (TMission::ReadFrom: owner, priority, importance, on-hold,
// victim, operation bits), read into one mission and checked as RecordReadCheck.h says.
// With KV_FUZZ_WRITE_RECORD set to a path the mission's own record is written there
// first: that is how the seed was made.

#include <cstdint>
#include <vector>

#include "../economy/RecordReadCheck.h"
#include "../framework/MemoryInput.h"
#include "ai/Mission.h"
#include "framework/Failure.h"
#include "framework/Stream.h"
#include "port/plat/ByteBuffer.h"
#include "FuzzSupport.h"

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

std::vector<std::uint8_t> Record(TMission& mission) {
    plat::ByteBuffer block;
    THandleStream stream;
    stream.SetHandle(&block, 64);
    mission.WriteTo(stream);
    return std::vector<std::uint8_t>(block.bytes().begin(), block.bytes().begin() + stream.GetPosition());
}

bool Read(TMission& mission, const std::uint8_t* data, std::size_t size) {
    kvfuzz::MemoryInput memory(data, size);
    try {
        mission.ReadFrom(memory.Stream());
        return true;
    } catch (const TFailure&) {
        return false;
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    kvfuzz::WriteWhenAsked("KV_FUZZ_WRITE_RECORD", Record(TheMission()));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TMission& mission = TheMission();
    kvfuzz::CheckRecordRead([&] { return Record(mission); },
                            [&](const std::uint8_t* bytes, std::size_t count) { return Read(mission, bytes, count); },
                            data, size);
    kvfuzz::FinishInput();
    return 0;
}
