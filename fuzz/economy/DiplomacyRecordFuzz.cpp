// The diplomacy manager's saved record (TDiplomacyMgr::ReadFrom), read into a manager of a
// small game: three great powers and two minors with a war, a pact, contacts, a favourite
// and a trade partner. A refused record must leave the manager's saved form as it was; one
// that is taken must read back to what it wrote, and the manager's own record is then read
// again, so every input meets the same manager. With KV_FUZZ_WRITE_RECORD set to a path the
// manager's own record is written there first: that is how the seed was made.

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "../framework/MemoryInput.h"
#include "economy/DiplomacyMgr.h"
#include "economy/GreatPower.h"
#include "economy/Minor.h"
#include "services/GameObjects.h"
#include "engine/SimMgr.h"
#include "framework/Failure.h"
#include "framework/Stream.h"
#include "port/plat/ByteBuffer.h"
#include "FuzzSupport.h"

namespace {

std::vector<std::uint8_t> Saved(TDiplomacyMgr& manager) {
    plat::ByteBuffer block;
    THandleStream stream;
    stream.SetHandle(&block, 1 << 12);
    manager.WriteTo(stream);
    return std::vector<std::uint8_t>(block.bytes().begin(), block.bytes().begin() + stream.GetPosition());
}

bool Read(TDiplomacyMgr& manager, const std::uint8_t* data, std::size_t size) {
    kvfuzz::MemoryInput memory(data, size);
    try {
        manager.ReadFrom(memory.Stream());
        return true;
    } catch (const TFailure&) {
        return false;
    }
}

TDiplomacyMgr& Manager() {
    static TDiplomacyMgr* manager = [] {
        kvfuzz::Headless();
        gStreamVersion = -1;
        for (int16_t id = 0; id < 3; ++id) {
            auto* power = new TGreatPower();
            power->Init(id, 0);
            SetCountryObject(id, power);
        }
        for (int16_t id : {7, 12}) {
            auto* minor = new TMinor();
            minor->InitMinor(id);
            SetCountryObject(id, minor);
        }
        auto* made = new TDiplomacyMgr();
        made->Init();
        made->InitNewGame();
        made->SetStatus(0, 1, kStatusWar, 0);
        made->SetRelation(0, 1, -40);
        made->SetStatus(2, 7, kStatusNonAggression, 0);
        made->SetContact(kContactConsulate, 2, 12);
        made->SetRelation(7, 2, 200);
        made->UpdateMinorPreferences();
        kvfuzz::FinishInput();
        return made;
    }();
    return *manager;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    kvfuzz::WriteWhenAsked("KV_FUZZ_WRITE_RECORD", Saved(Manager()));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TDiplomacyMgr& manager = Manager();
    const std::vector<std::uint8_t> saved = Saved(manager);
    if (Read(manager, data, size)) {
        const std::vector<std::uint8_t> taken = Saved(manager);
        if (!Read(manager, taken.data(), taken.size())) std::abort();
        if (Saved(manager) != taken) std::abort(); // what was taken does not read back
        if (!Read(manager, saved.data(), saved.size())) std::abort();
    } else if (Saved(manager) != saved) {
        std::abort(); // a refused record changed the manager
    }
    kvfuzz::FinishInput();
    return 0;
}
