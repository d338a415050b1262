#pragma once
// The country the country targets read into: made once for the run, Init'ed as country 3 of
// the game's table on a cleared map and given something other than its start value in every
// field of its records (its army three land units), and the
// check they share: a record that is refused must leave the country's saved form as it
// was; one that is taken must write a record that reads back to the same form, and the
// country's own record is then read again, so every input meets the same country.

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "../framework/MemoryInput.h"
#include "RecordReadCheck.h"
#include "economy/Country.h"
#include "services/GameObjects.h"
#include "framework/Failure.h"
#include "framework/Stream.h"
#include "map/MapMgr.h"
#include "map/Unit.h"
#include "port/plat/ByteBuffer.h"
#include "FuzzSupport.h"

namespace kvfuzz {

// One of the country's records: its writer and its reader.
struct CountryRecordKind {
    void (TCountry::*write)(TStream&);
    void (TCountry::*read)(TStream&);
};

inline std::vector<std::uint8_t> CountryRecord(TCountry& country, const CountryRecordKind& kind) {
    plat::ByteBuffer block;
    THandleStream stream;
    stream.SetHandle(&block, 1 << 12);
    (country.*kind.write)(stream);
    return std::vector<std::uint8_t>(block.bytes().begin(), block.bytes().begin() + stream.GetPosition());
}

inline bool ReadCountryRecord(TCountry& country, const CountryRecordKind& kind, const std::uint8_t* data,
                              std::size_t size) {
    MemoryInput memory(data, size);
    try {
        (country.*kind.read)(memory.Stream());
        return true;
    } catch (const TFailure&) {
        return false;
    }
}

// Reads the input into the country as one of its records and checks the reader's promise
// (RecordReadCheck.h), then handles what the input left posted.
inline void CheckCountryRecordRead(TCountry& country, const CountryRecordKind& kind, const std::uint8_t* data,
                                   std::size_t size) {
    CheckRecordRead([&] { return CountryRecord(country, kind); },
                    [&](const std::uint8_t* bytes, std::size_t count) {
                        return ReadCountryRecord(country, kind, bytes, count);
                    },
                    data, size);
    FinishInput();
}

class FuzzCountry {
public:
    FuzzCountry() {
        Headless();
        country.Init(3);
        country.SetName("Ruritania");
        country.SetProperName("Grand Duchy");
        country.SetOverlord(205);
        country.SetCash(-2500);
        country.SetCapitalTile(1234);
        country.SetCenterTile(1290);
        for (int16_t other = 0; other < kCountryCount; ++other) {
            country.SetTradePolicyOf(other, static_cast<int16_t>(other % 2 == 0 ? 95 : kBoycott));
        }
        for (const int16_t province : {17, 3, 250}) country.AddProvince(province);
        if (gMapMgr == nullptr) {
            gMapMgr = new TMapMgr();
            gMapMgr->Init();
            gMapMgr->ClearWorld();
        }
        SetCountryObject(country.Id(), &country);
        country.RaiseGarrisonUnit(17);
        country.RaiseGarrisonUnit(250);
        (new TMilitaryUnit())->Init(27, 3, country.Id(), 0);
        country.NameNewUnits();
        FinishInput();
    }

    // Reads the input and checks it as described at the top of this file.
    void Check(const CountryRecordKind& kind, const std::uint8_t* data, std::size_t size) {
        const std::vector<std::uint8_t> saved = CountryRecord(country, kind);
        if (ReadCountryRecord(country, kind, data, size)) {
            const std::vector<std::uint8_t> taken = CountryRecord(country, kind);
            if (!ReadCountryRecord(country, kind, taken.data(), taken.size())) std::abort();
            if (CountryRecord(country, kind) != taken) std::abort(); // what was taken does not read back
            if (!ReadCountryRecord(country, kind, saved.data(), saved.size())) std::abort();
        } else if (CountryRecord(country, kind) != saved) {
            std::abort(); // a refused record changed the country
        }
        FinishInput();
    }

    TCountry country;
};

inline FuzzCountry& TheCountry() {
    static FuzzCountry country;
    return country;
}

} // namespace kvfuzz

// The two entry points of a country target for the record of TCountry's `write` and `read`:
// the seed written first when KV_FUZZ_WRITE_RECORD names a file, and one input checked.
#define KVFUZZ_COUNTRY_TARGET(write, read)                                                  \
    namespace {                                                                           \
    constexpr kvfuzz::CountryRecordKind kRecord{&TCountry::write, &TCountry::read};       \
    }                                                                                     \
    extern "C" int LLVMFuzzerInitialize(int*, char***) {                                  \
        kvfuzz::WriteWhenAsked("KV_FUZZ_WRITE_RECORD",                                    \
                               kvfuzz::CountryRecord(kvfuzz::TheCountry().country, kRecord)); \
        return 0;                                                                         \
    }                                                                                     \
    extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {   \
        kvfuzz::TheCountry().Check(kRecord, data, size);                                  \
        return 0;                                                                         \
    }

