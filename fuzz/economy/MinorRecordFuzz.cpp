// A minor nation's saved record (TMinor::ReadFrom: the country record, then the minor's
// stock, orders, sales, price limits, wanted goods and group), read into an Init'ed minor.
// A refused record must leave the minor's saved form as it was; one that is taken must
// write a record that reads back to the same form. With KV_FUZZ_WRITE_RECORD set to a path
// the minor's own record is written there first: that is how the seed was made.

#include <cstdint>

#include "FuzzCountry.h"
#include "RecordReadCheck.h"
#include "economy/Minor.h"

namespace {

constexpr kvfuzz::CountryRecordKind kRecord{&TCountry::WriteTo, &TCountry::ReadFrom};

TMinor& TheMinor() {
    static TMinor* minor = [] {
        kvfuzz::Headless();
        auto* made = new TMinor();
        made->InitMinor(14);
        made->SetName("Carpathia");
        made->SetOverlord(203);
        made->SetCash(1250);
        made->SetCapitalTile(2345);
        made->SetTradePolicyOf(3, kBoycott);
        made->SetStock(kIron, 6);
        made->SetStock(kTimber, 2);
        made->PurchaseItem(kIron, -4, 120);
        made->SetWanted1(kFurniture);
        made->PurchaseItem(kFurniture, 3, 800);
        made->AddProvince(140);
        kvfuzz::FinishInput();
        return made;
    }();
    return *minor;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    kvfuzz::WriteWhenAsked("KV_FUZZ_WRITE_RECORD", kvfuzz::CountryRecord(TheMinor(), kRecord));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TMinor& minor = TheMinor();
    kvfuzz::CheckRecordRead([&] { return kvfuzz::CountryRecord(minor, kRecord); },
                            [&](const std::uint8_t* bytes, std::size_t count) {
                                return kvfuzz::ReadCountryRecord(minor, kRecord, bytes, count);
                            },
                            data, size);
    kvfuzz::FinishInput();
    return 0;
}
