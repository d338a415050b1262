// A navy mission's saved record (TNavyMission::ReadFrom: the mission's fields, the zones,
// the needs, the ships by position in the ship list, the state, a blockade's port), read
// into a blockade of great power 1 in the navy targets' small sea and checked as
// RecordReadCheck.h says. With KV_FUZZ_WRITE_RECORD set to a path the mission's own record
// is written there first: that is how the seed was made.

#include <cstdint>

#include "../military/FuzzNavy.h"
#include "FuzzMission.h"
#include "ai/NavyMission.h"

namespace {

TBlockadePortMission& TheMission() {
    static TBlockadePortMission* mission = [] {
        kvfuzz::Navy();
        RegisterNavyMissionKinds();
        // A port at the end of the chain of sea zones.
        auto* port = new TPortZone();
        port->fNeighbourZones = {gOcean->fZones[3]};
        auto* made = new TBlockadePortMission();
        made->SetOwner(1);
        made->SetPort(port);
        made->Initialize();
        made->SetNeeds();
        for (TShip* ship = FirstShip(); ship != nullptr; ship = ship->fNext) {
            if (ship->fOwner == 1) made->AssignShip(ship, 0);
        }
        made->Execute();
        made->UpdateAssessment();
        kvfuzz::FinishInput();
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
