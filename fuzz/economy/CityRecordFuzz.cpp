// A great power's city record (TCity::ReadFrom: the city's tables, its workforce, its
// orders, its production tasks and import pairs), read over a new city of a great power
// whose city has something in every part of its record, under the promise of
// RecordReadCheck.h, so every input meets the same city. With
// KV_FUZZ_WRITE_RECORD set to a path the city's own record is written there first: that
// is how the seed was made.

#include <cstdint>
#include <vector>

#include "../framework/MemoryInput.h"
#include "RecordReadCheck.h"
#include "economy/City.h"
#include "economy/GreatPower.h"
#include "economy/ProductionOrder.h"
#include "economy/Task.h"
#include "engine/SimMgr.h"
#include "framework/Failure.h"
#include "framework/Stream.h"
#include "port/plat/ByteBuffer.h"
#include "FuzzSupport.h"

namespace {

std::vector<std::uint8_t> Saved(TCity& city) {
    plat::ByteBuffer block;
    THandleStream stream;
    stream.SetHandle(&block, 1 << 12);
    city.WriteTo(stream);
    return std::vector<std::uint8_t>(block.bytes().begin(), block.bytes().begin() + stream.GetPosition());
}

bool Read(TCity& city, const std::uint8_t* data, std::size_t size) {
    kvfuzz::MemoryInput memory(data, size);
    try {
        city.ReadFrom(memory.Stream());
        return true;
    } catch (const TFailure&) {
        return false;
    }
}

TCity& City() {
    static TCity* city = [] {
        kvfuzz::Headless();
        gStreamVersion = -1;
        auto* power = new TGreatPower();
        power->Init(2, 1);
        TCity* made = power->City();
        made->fPowerPlantPurchase = 1;
        made->fTurnCount = 12;
        made->fShipCounts[1] = 3;
        made->fCiviliansBuilt[4] = 1;
        made->fProductionIndex = 4321;
        for (int16_t b = 0; b < kBuildingCount; ++b) {
            made->SetBuildingLevel(b, static_cast<int16_t>(b % 5 + 1));
            made->SetBuildingNote(b, b * 1000, b, static_cast<int16_t>(-b));
        }
        for (int16_t c = 0; c < kCommodityCount; ++c) {
            made->fWarehouse[static_cast<size_t>(c)] = static_cast<int16_t>(20 + c);
            made->fIncoming[static_cast<size_t>(c)] = static_cast<int16_t>(c % 4);
        }
        made->Population()->SetWorkers(20, 4, 2);
        made->Order(kSteel)->SetQuantity(2);
        made->Order(kOrderPower)->SetQuantity(6);
        made->Order(kFirstUnitOrder)->SetQuantity(1);
        auto* task = new TCityTask();
        task->InitCityTask(kFabric, made, 5);
        made->fTasks->AddTask(task);
        auto* ship = new TShipBuildingTask();
        ship->InitShipTask(kLumber, made, 4);
        made->fTasks->AddTask(ship);
        made->AddPair(kWool, 6);
        made->AddPair(kCotton, 2);
        return made;
    }();
    return *city;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    kvfuzz::WriteWhenAsked("KV_FUZZ_WRITE_RECORD", Saved(City()));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TCity& city = City();
    kvfuzz::CheckRecordRead([&city] { return Saved(city); },
                            [&city](const std::uint8_t* bytes, std::size_t count) { return Read(city, bytes, count); },
                            data, size);
    kvfuzz::FinishInput();
    return 0;
}
