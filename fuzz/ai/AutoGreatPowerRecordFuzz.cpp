// A computer great power's saved record (TAutoGreatPower::ReadFrom: the great power's
// record with the three ministers, then the goods put aside, the interest in provinces and
// sea zones and the mission count), read into an Init'ed computer power of the game's
// table on a cleared map and checked as RecordReadCheck.h says. A memory stream carries no
// mission objects (TMission's own record has its target). With KV_FUZZ_WRITE_RECORD set to
// a path the power's own record is written there first: that is how the seed was made.

#include <cstdint>

#include "../economy/FuzzCountry.h"
#include "ai/AutoGreatPower.h"
#include "economy/City.h"
#include "services/GameObjects.h"
#include "map/MapMgr.h"

namespace {

constexpr kvfuzz::CountryRecordKind kRecord{&TCountry::WriteTo, &TCountry::ReadFrom};

TAutoGreatPower& ThePower() {
    static TAutoGreatPower* power = [] {
        kvfuzz::Headless();
        RegisterComputerPlayerClasses();
        gMapMgr = new TMapMgr();
        gMapMgr->Init();
        gMapMgr->ClearWorld();
        auto* made = new TAutoGreatPower();
        made->InitComputerPower(2, 2, 3, 5, 4);
        made->SetName("Ruritania");
        made->SetCash(-2500);
        made->ReceiveOffer(1, kProposeAlliance);
        made->City()->SetStock(kSteel, 12);
        made->ReserveGoods(kSteel);
        made->SetProvinceInterest(17, 1);
        made->SetProvinceInterest(250, 2);
        made->SetZoneInterest(40, 1);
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
