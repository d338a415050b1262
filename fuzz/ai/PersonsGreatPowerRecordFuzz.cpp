// A person's great power's saved record (TGreatPower::ReadFrom with the computer players in
// the program: the three advisers' records after the presence byte, each read into the
// plain minister of its kind), read into an Init'ed person's power of the game's table on a
// cleared map and checked as RecordReadCheck.h says. With KV_FUZZ_WRITE_RECORD set to a
// path the power's own record is written there first: that is how the seed was made.

#include <cstdint>

#include "../economy/FuzzCountry.h"
#include "ai/AutoGreatPower.h"
#include "economy/City.h"
#include "economy/GreatPower.h"
#include "services/GameObjects.h"
#include "map/MapMgr.h"

namespace {

constexpr kvfuzz::CountryRecordKind kRecord{&TCountry::WriteTo, &TCountry::ReadFrom};

TGreatPower& ThePower() {
    static TGreatPower* power = [] {
        kvfuzz::Headless();
        RegisterComputerPlayerClasses();
        gMapMgr = new TMapMgr();
        gMapMgr->Init();
        gMapMgr->ClearWorld();
        auto* made = new TGreatPower();
        made->Init(2, 1);
        made->SetName("Ruritania");
        made->SetCash(-2500);
        made->ReceiveOffer(1, kProposeAlliance);
        made->City()->SetStock(kSteel, 12);
        SetCountryObject(2, made);
        kvfuzz::FinishInput();
        return made;
    }();
    return *power;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    kvfuzz::WriteWhenAsked("KV_FUZZ_WRITE_RECORD", kvfuzz::CountryRecord(ThePower(), kRecord));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kvfuzz::CheckCountryRecordRead(ThePower(), kRecord, data, size);
    return 0;
}
