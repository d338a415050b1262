#pragma once
// The production order tests' fixture: a great power (its city made by Init, the game's
// country 0) whose warehouse, buildings, workers and cash a test sets, an empty map for the
// units and civilians it creates, recording economy hooks that see the ships created, and a
// snapshot of what an order moves, so a test can check a change and its exact inverse.

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <tuple>
#include <utility>
#include <vector>

#include "../map/WorldTestSupport.h"
#include "../support/PhaseHarness.h"
#include "economy/City.h"
#include "economy/EconomyHooks.h"
#include "economy/GreatPower.h"
#include "economy/ProductionOrder.h"
#include "services/GameObjects.h"
#include "framework/Failure.h"
#include "framework/Stream.h"
#include "port/plat/ByteBuffer.h"

namespace order_test {

using Bytes = std::vector<std::uint8_t>;
using Goods = std::vector<std::pair<int16_t, int16_t>>; // commodity, amount

// Answers the city's questions from settable values and records the ships the orders create.
class RecordingHooks : public TEconomyHooks {
public:
    void RefreshCityDisplay() override { ++refreshes; }
    int16_t CapitalPortZone(int16_t owner) override {
        portQueries.push_back(owner);
        return portZone;
    }
    void NewShip(int16_t shipClass, int16_t zone, int16_t owner) override { ships.emplace_back(shipClass, zone, owner); }

    // Answers.
    int16_t portZone = -1;
    // Records.
    int refreshes = 0;
    std::vector<int16_t> portQueries;
    std::vector<std::tuple<int16_t, int16_t, int16_t>> ships;               // class, zone, owner
};

// What orders move in and out of the city.
struct CityState {
    std::array<int16_t, kCommodityCount> warehouse{};
    std::array<int16_t, kBuildingCount> capacityLeft{};
    std::array<int16_t, kBuildingCount> levels{};
    int16_t labor = 0;
    int16_t workers = 0;
    TLaborPool total;
    TLaborPool available;
    int32_t cash = 0;
    int16_t transport = 0;

    bool operator==(const CityState& o) const {
        auto pool = [](const TLaborPool& p) { return std::tuple(p.fUntrained, p.fTrained, p.fExpert); };
        return warehouse == o.warehouse && capacityLeft == o.capacityLeft && levels == o.levels &&
               labor == o.labor && workers == o.workers && pool(total) == pool(o.total) &&
               pool(available) == pool(o.available) && cash == o.cash && transport == o.transport;
    }
};

// A requirement vector with the given entries (order kinds, kRequirementLabor), the rest 0.
inline TRequirements Entries(std::initializer_list<std::pair<int, int>> entries) {
    TRequirements requirements{};
    for (const auto& [entry, amount] : entries) requirements[static_cast<size_t>(entry)] = static_cast<int16_t>(amount);
    return requirements;
}

inline Bytes RecordOf(TProductionOrder& order) {
    plat::ByteBuffer block;
    THandleStream stream;
    stream.SetHandle(&block, 256);
    order.WriteTo(stream);
    return Bytes(block.bytes().begin(), block.bytes().begin() + stream.GetPosition());
}

// Reads the bytes into the order; false when it refused them.
inline bool ReadInto(TProductionOrder& order, const Bytes& bytes) {
    plat::ByteBuffer block(bytes.size());
    std::copy(bytes.begin(), bytes.end(), block.data());
    THandleStream stream;
    stream.SetHandle(&block, 64);
    try {
        order.ReadFrom(stream);
        return true;
    } catch (const TFailure&) {
        return false;
    }
}

class OrderTest : public ::testing::Test {
protected:
    OrderTest() {
        SetEconomyHooks(&hooks);
        MakePower(1);
    }
    ~OrderTest() override {
        SetCountryObject(0, nullptr);
        FreeObject(power);
        SetEconomyHooks(nullptr);
    }

    // A power of `kind` (1 human, 0 computer) with an empty warehouse, every building at
    // level 0 with no capacity, no workers and no cash; `Power` is TGreatPower or a class
    // derived from it.
    template <class Power = TGreatPower> void MakePower(int16_t kind) {
        SetCountryObject(0, nullptr);
        FreeObject(power);
        power = new Power();
        power->Init(0, kind);
        SetCountryObject(0, power);
        city = power->City();
        population = city->Population();
        city->fWarehouse.fill(0);
        city->fBuildingLevel.fill(0);
        city->fCapacityLeft.fill(0);
        power->SetCash(0);
        Workers(0, 0, 0);
        hooks.refreshes = 0;
    }

    // The workers, all available, with their labour points.
    void Workers(int16_t untrained, int16_t trained, int16_t experts, int16_t powerBonus = 0) {
        for (TLaborPool* pool : {&population->fTotal, &population->fAvailable}) {
            pool->fUntrained = untrained;
            pool->fTrained = trained;
            pool->fExpert = experts;
        }
        population->fUsed = TLaborPool();
        population->fWorkers = static_cast<int16_t>(untrained + trained + experts);
        population->fWorkersExact = population->fWorkers;
        population->fPowerBonus = powerBonus;
        population->fLabor = static_cast<int16_t>(untrained + 2 * trained + 4 * experts + powerBonus);
    }
    void Labor(int16_t points) { population->fLabor = points; }
    void Stock(const Goods& goods) {
        for (const auto& [commodity, amount] : goods) city->fWarehouse[static_cast<size_t>(commodity)] = amount;
    }
    int16_t Stock(int16_t commodity) const { return city->Stock(commodity); }
    void Capacity(int16_t building, int16_t capacity) { city->fCapacityLeft[static_cast<size_t>(building)] = capacity; }

    template <class T> T& Order(int16_t kind) {
        auto* order = dynamic_cast<T*>(city->Order(kind));
        if (order == nullptr) throw std::logic_error("no order of that class");
        return *order;
    }

    // What the order of `kind` reports for a quantity n (over a vector not cleared before).
    TRequirements Requirements(int16_t kind, int16_t n) {
        TRequirements requirements;
        requirements.fill(7);
        city->Order(kind)->GetRequirements(requirements, n);
        return requirements;
    }

    CityState State() const {
        CityState s;
        s.warehouse = city->fWarehouse;
        s.capacityLeft = city->fCapacityLeft;
        s.levels = city->fBuildingLevel;
        s.labor = population->fLabor;
        s.workers = population->fWorkers;
        s.total = population->fTotal;
        s.available = population->fAvailable;
        s.cash = power->Cash();
        s.transport = power->TransportCapacity();
        return s;
    }

    PhaseHarness h;
    WorldFixture world;
    RecordingHooks hooks;
    TGreatPower* power = nullptr;
    TCity* city = nullptr;
    TPopulationMgr* population = nullptr;
};

} // namespace order_test
