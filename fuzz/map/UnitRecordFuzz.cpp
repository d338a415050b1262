// The units' saved records: a civilian's (TCivUnit::ReadFrom), a land unit's
// (TMilitaryUnit::ReadFrom) and a country's record with its army (TCountry::ReadFrom), each
// read into a live object on a cleared map and checked as RecordReadCheck.h says. The first
// byte of the input picks the record (0 civilian, 1 land unit, 2 army; taken modulo 3), the
// rest is the record. With KV_FUZZ_WRITE_CIVILIAN, KV_FUZZ_WRITE_LAND_UNIT or
// KV_FUZZ_WRITE_ARMY set to a path, that input of the objects' own record is written there
// first: that is how the seeds were made.

#include <cstdint>
#include <vector>

#include "../economy/RecordReadCheck.h"
#include "World.h"
#include "economy/Country.h"
#include "economy/GreatPower.h"
#include "services/GameObjects.h"
#include "map/MapMgr.h"
#include "map/Unit.h"

namespace {

constexpr int16_t kPower = 2;
constexpr int16_t kArmyCountry = 9;
constexpr int16_t kSoldierCountry = 10;

// A cleared map, great power 2 with a civilian at work, country 9 with an army of three whose
// record is read, and country 10 with the land unit whose own record is read.
struct Units {
    Units() {
        kvfuzz::Headless();
        gMapMgr = new TMapMgr();
        gMapMgr->Init();
        gMapMgr->ClearWorld();
        auto* power = new TGreatPower();
        power->Init(kPower, 1);
        SetCountryObject(kPower, power);
        civilian = new TCivUnit();
        civilian->Init(kEngineerKind, 1234, kPower);
        civilian->SetOrder(12, 1234);
        country = new TCountry();
        country->Init(kArmyCountry);
        SetCountryObject(kArmyCountry, country);
        country->RaiseGarrisonUnit(17);
        (new TMilitaryUnit())->Init(28, 17, kArmyCountry, 0);
        country->RaiseGarrisonUnit(250);
        country->NameNewUnits();
        auto* soldierCountry = new TCountry();
        soldierCountry->Init(kSoldierCountry);
        SetCountryObject(kSoldierCountry, soldierCountry);
        soldier = new TMilitaryUnit();
        soldier->Init(12, 17, kSoldierCountry, 0);
        soldier->SetName("Old Guard");
        soldier->fRoute = {17, 18, -1};
        soldier->SetOrder(kUnitLater, 5);
        soldier->SetExperience(100);
        kvfuzz::FinishInput();
    }

    TObject& Object(int kind) {
        switch (kind) {
        case 0: return *civilian;
        case 1: return *soldier;
        default: return *country;
        }
    }

    TCivUnit* civilian = nullptr;
    TMilitaryUnit* soldier = nullptr;
    TCountry* country = nullptr;
};

Units& TheUnits() {
    static Units* units = new Units();
    return *units;
}

// The input that reads `object`'s own record as `kind`.
std::vector<std::uint8_t> Input(int kind, TObject& object) {
    std::vector<std::uint8_t> input{static_cast<std::uint8_t>(kind)};
    const std::vector<std::uint8_t> record = kvfuzz::SavedRecord(object);
    input.insert(input.end(), record.begin(), record.end());
    return input;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Units& units = TheUnits();
    kvfuzz::WriteWhenAsked("KV_FUZZ_WRITE_CIVILIAN", Input(0, units.Object(0)));
    kvfuzz::WriteWhenAsked("KV_FUZZ_WRITE_LAND_UNIT", Input(1, units.Object(1)));
    kvfuzz::WriteWhenAsked("KV_FUZZ_WRITE_ARMY", Input(2, units.Object(2)));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    TObject& object = TheUnits().Object(data[0] % 3);
    kvfuzz::CheckRecordRead([&] { return kvfuzz::SavedRecord(object); },
                            [&](const std::uint8_t* bytes, std::size_t count) {
                                return kvfuzz::ReadRecord(object, bytes, count);
                            },
                            data + 1, size - 1);
    kvfuzz::FinishInput();
    return 0;
}
