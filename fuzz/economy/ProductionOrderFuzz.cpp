// The saved record of a production order of every class (each class's ReadFrom). The
// first byte picks the class, the rest is the record, read into an order of that class
// whose fields all differ from their start values, and checked as RecordReadCheck.h says.
// With KV_FUZZ_WRITE_SEEDS set to a folder, each class's own record (with its selector
// byte) is written there first as <class>.rec: that is how the seeds were made.

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "../framework/MemoryInput.h"
#include "economy/ProductionOrder.h"
#include "framework/Failure.h"
#include "framework/Stream.h"
#include "port/plat/ByteBuffer.h"
#include "FuzzSupport.h"
#include "RecordReadCheck.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Saved(TProductionOrder& order) {
    plat::ByteBuffer block;
    THandleStream stream;
    stream.SetHandle(&block, 256);
    order.WriteTo(stream);
    return Bytes(block.bytes().begin(), block.bytes().begin() + stream.GetPosition());
}

bool Read(TProductionOrder& order, const std::uint8_t* data, std::size_t size) {
    kvfuzz::MemoryInput memory(data, size);
    try {
        order.ReadFrom(memory.Stream());
        return true;
    } catch (const TFailure&) {
        return false;
    }
}

// Held goods, a quantity, a limit factor and a total that a new order does not have.
template <class T> T* Busy(T* order, int16_t quantity) {
    order->fQuantity = quantity;
    order->fLimitFactor = kLimitLabor;
    order->fTotalMade = 1234;
    for (std::size_t c = 0; c < order->fHeld.size(); c += 3) order->fHeld[c] = static_cast<int16_t>(c + 1);
    return order;
}

struct Sample {
    const char* name;
    TProductionOrder* order;
};

// One order of each class, without a city: reading touches none.
std::vector<Sample> MakeSamples() {
    auto* steel = new TItemOrder();
    steel->InitItem(nullptr, kSteel, kIron, kCoal, kSteelMill);
    steel->fStanding = 4;
    auto* fabric = new TOrItemOrder();
    fabric->InitOrItem(nullptr, kFabric, kWool, kCotton, kTextileMill);
    auto* transport = new TCapacityOrder();
    transport->InitCapacity(nullptr, kRailyard, kLumber, kSteel, kRailyard);
    auto* expansion = new TExpansionOrder();
    expansion->InitExpansion(nullptr, kSteelMill, kLumber, kSteel, kSteelMill);
    auto* food = new TFoodProcessingOrder();
    food->InitFood(nullptr);
    auto* training = new TTrainingOrder();
    training->InitTraining(nullptr, 2);
    const TRecruitCost& cavalry = kUnitCosts[5];
    auto* units = new TUnitOrder();
    units->InitUnit(nullptr, cavalry.type, cavalry.input1, cavalry.amount1, cavalry.input2, cavalry.amount2,
                    cavalry.cash, cavalry.grade, 1);
    const TRecruitCost& engineers = kCivilianCosts[4];
    auto* civilians = new TUnitOrder();
    civilians->InitUnit(nullptr, engineers.type, engineers.input1, engineers.amount1, engineers.input2,
                        engineers.amount2, engineers.cash, engineers.grade, 0);
    auto* ships = new TShipOrder();
    ships->InitShip(nullptr, 4);
    auto* power = new TPowerPlantOrder();
    power->InitPower(nullptr);
    power->fStanding = 9;
    auto* population = new TPopGrowthOrder();
    population->InitPopGrowth(nullptr);
    return {
        {"item", Busy(steel, 4)},          {"fabric", Busy(fabric, 3)},      {"transport", Busy(transport, 2)},
        {"expansion", Busy(expansion, 2)}, {"food", Busy(food, 6)},          {"training", Busy(training, 5)},
        {"units", Busy(units, 2)},         {"civilians", Busy(civilians, 1)}, {"ships", Busy(ships, 1)},
        {"power", Busy(power, 9)},         {"new-population", Busy(population, 3)},
    };
}

// The orders of the run, freed when it ends.
struct SampleSet {
    std::vector<Sample> samples = MakeSamples();
    SampleSet() = default;
    SampleSet(const SampleSet&) = delete;
    SampleSet& operator=(const SampleSet&) = delete;
    ~SampleSet() {
        for (const Sample& sample : samples) FreeObject(sample.order);
    }
};

std::vector<Sample>& Samples() {
    static SampleSet set;
    return set.samples;
}

void WriteSeeds(const std::string& folder) {
    for (std::size_t i = 0; i < Samples().size(); ++i) {
        Bytes seed{static_cast<std::uint8_t>(i)};
        const Bytes record = Saved(*Samples()[i].order);
        seed.insert(seed.end(), record.begin(), record.end());
        std::ofstream out(folder + "/" + Samples()[i].name + ".rec", std::ios::binary);
        out.write(reinterpret_cast<const char*>(seed.data()), static_cast<std::streamsize>(seed.size()));
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    kvfuzz::Headless();
    if (const char* folder = std::getenv("KV_FUZZ_WRITE_SEEDS")) WriteSeeds(folder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    TProductionOrder& order = *Samples()[data[0] % Samples().size()].order;
    kvfuzz::CheckRecordRead([&order] { return Saved(order); },
                            [&order](const std::uint8_t* bytes, std::size_t count) { return Read(order, bytes, count); },
                            data + 1, size - 1);
    kvfuzz::FinishInput();
    return 0;
}
