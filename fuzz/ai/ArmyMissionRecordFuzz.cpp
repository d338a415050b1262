// An army mission's saved record (defend, attack or invade, chosen by the first byte),
// read into one mission of that kind and checked as RecordReadCheck.h says. The units are
// read as they are while a computer power's record is read: by position in an army of
// eight read aside, kept until the power takes it. With KV_FUZZ_WRITE_RECORD set to a
// folder the three missions' own records are written there first: that is how the seeds
// were made.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzMission.h"
#include "ai/ArmyMission.h"

namespace {

constexpr int16_t kOwner = 4;
constexpr int32_t kArmySize = 8;

// The fleet of the invasion: the mission's record alone.
class TFuzzFleet : public TMission {};

TMission* MakeFleet(int16_t, int16_t, int16_t, int16_t, int16_t) { return new TFuzzFleet(); }

std::vector<std::uint8_t> Record(TMission& mission) { return kvfuzz::MissionRecord(mission); }

// As a computer power's record reads it: the units by position in the army read aside.
bool Read(TMission& mission, const std::uint8_t* data, std::size_t size) {
    const TArmyBeingRead army(kOwner, kArmySize);
    return kvfuzz::ReadMissionRecord(mission, data, size);
}

std::array<TArmyMission*, 3>& Missions() {
    static std::array<TArmyMission*, 3> missions = [] {
        kvfuzz::Headless();
        RegisterArmyMissions();
        RegisterMissionMaker(kMissionBeachhead, true, &MakeFleet);
        std::array<TArmyMission*, 3> made{
            dynamic_cast<TArmyMission*>(NewMission(kOwner, kMissionDefend, 120, -1, -1)),
            dynamic_cast<TArmyMission*>(NewMission(kOwner, kMissionAttackOnward, 121, -1, 122)),
            dynamic_cast<TArmyMission*>(NewMission(kOwner, kMissionInvade, -1, 3, 123)),
        };
        for (TArmyMission* mission : made) {
            mission->SetNeedsTo({1.5f, 2.0f, 0.0f, 0.25f, 8.0f});
            // Units 2, 7 and 5 by position, as a power's reader leaves them: the count
            // follows the mission's fields (14), the province (2) and the needs (20).
            std::vector<std::uint8_t> bytes = Record(*mission);
            constexpr std::size_t kCountAt = 36;
            bytes[kCountAt] = 3;
            bytes.insert(bytes.begin() + kCountAt + 2, {2, 0, 7, 0, 5, 0});
            Read(*mission, bytes.data(), bytes.size());
        }
        return made;
    }();
    return missions;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const auto& missions = Missions();
    const char* names[] = {"defend", "attack", "invade"};
    for (size_t m = 0; m < missions.size(); ++m) {
        std::vector<std::uint8_t> seed{static_cast<std::uint8_t>(m)};
        const auto record = Record(*missions[m]);
        seed.insert(seed.end(), record.begin(), record.end());
        kvfuzz::WriteWhenAsked((std::string("KV_FUZZ_WRITE_") + names[m]).c_str(), seed);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    TArmyMission& mission = *Missions()[data[0] % 3];
    kvfuzz::CheckRecordRead([&] { return Record(mission); },
                            [&](const std::uint8_t* bytes, std::size_t count) { return Read(mission, bytes, count); },
                            data + 1, size - 1);
    kvfuzz::FinishInput();
    return 0;
}
