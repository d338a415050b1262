// The city interior minister's saved record (TCityInteriorMinister::ReadFrom: the
// personality, the interior minister's fields, the requests, the wanted and demand
// tables and the three lists), read into one minister and checked as RecordReadCheck.h
// says. With KV_FUZZ_WRITE_RECORD set to a path the minister's own record is written
// there first: that is how the seed was made.

#include <cstdint>

#include "FuzzRecord.h"
#include "ai/CityInteriorMinister.h"

namespace {

TCityInteriorMinister& TheMinister() {
    static TCityInteriorMinister* minister = [] {
        kvfuzz::Headless();
        TCityInteriorMinister* made = NewCityInteriorMinister(1);
        made->Init(nullptr);
        made->SetWanted(kOrderNewPop, 3);
        made->SetWanted(kCotton, 12);
        made->SetCapacityShortfall(kSteelMill, 4);
        made->RequestShip(5);
        made->RequestMilitaryUnit(2);
        made->SetCivilianRequest(4);
        made->SetRequest(1, 2);
        return made;
    }();
    return *minister;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    kvfuzz::WriteWhenAsked("KV_FUZZ_WRITE_RECORD", kvfuzz::SavedRecord(TheMinister()));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kvfuzz::CheckObjectRecord(TheMinister(), data, size);
    return 0;
}
