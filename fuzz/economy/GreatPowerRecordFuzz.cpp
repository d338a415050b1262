// A great power's saved record (TGreatPower::ReadFrom: the country record, the great
// power's own fields, its city, towns and civilians), read into an Init'ed power of the
// game's table on a cleared map and checked as
// RecordReadCheck.h says. With KV_FUZZ_WRITE_RECORD set to a path the power's own
// record is written there first: that is how the seed was made.

#include <cstdint>
#include <tuple>

#include "FuzzCountry.h"
#include "economy/City.h"
#include "economy/GreatPower.h"
#include "services/GameObjects.h"
#include "map/MapMgr.h"
#include "map/Town.h"
#include "map/Unit.h"

namespace {

constexpr kvfuzz::CountryRecordKind kRecord{&TCountry::WriteTo, &TCountry::ReadFrom};

TGreatPower& ThePower() {
    static TGreatPower* power = [] {
        kvfuzz::Headless();
        auto* made = new TGreatPower();
        made->Init(2, 1);
        made->SetName("Ruritania");
        made->SetCash(-2500);
        made->SetCapitalTile(1234);
        made->SetPolicyValue(9, kProposeEmbassy);
        made->SetGrantValue(10, 300);
        made->ReceiveOffer(1, kProposeAlliance);
        made->AddDiplomacyNotice(5, kInvite);
        made->GrantReward(7, 3);
        made->SetSupply(kCoal, 4);
        made->SetTransport(kCoal, 3);
        made->City()->SetStock(kSteel, 12);
        gMapMgr = new TMapMgr();
        gMapMgr->Init();
        gMapMgr->ClearWorld();
        SetCountryObject(2, made);
        for (const auto& [name, tile, port] : {std::tuple{"Marrowick", 1234, true}, std::tuple{"Fenby", 1300, false}}) {
            auto* town = new TTown();
            town->Init(name, static_cast<int16_t>(tile), port, 2);
            made->Towns()->AddTail(town);
        }
        made->City()->SetCapitalTown(static_cast<TTown*>(made->Towns()->At(1)));
        (new TCivUnit())->Init(kProspectorKind, 1235, 2);
        auto* engineer = new TCivUnit();
        engineer->Init(kEngineerKind, 1236, 2);
        engineer->SetOrder(5, 1237);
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
