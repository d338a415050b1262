#pragma once
// A great power's city on the phase harness (a normal difficulty, so a new city starts
// with no buildings): the power, played here, owns a city that counts its warehouse
// changes, and economy hooks that count the city display's refreshes. Helpers write a
// record and read it back.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "../framework/MemoryStreamSupport.h"
#include "../support/PhaseHarness.h"
#include "economy/City.h"
#include "economy/EconomyHooks.h"
#include "economy/GreatPower.h"
#include "economy/Population.h"
#include "economy/ProductionOrder.h"
#include "engine/SimMgr.h"
#include "framework/Failure.h"

namespace city_test {

using Bytes = std::vector<std::uint8_t>;

class CountingHooks : public TEconomyHooks {
public:
    void RefreshCityDisplay() override { ++refreshes; }

    int refreshes = 0;
};

class CountingCity : public TCity {
public:
    void StockChanged() override { ++stockChanges; }

    int stockChanges = 0;
};

// A power that counts the transport-supply requests and can lose its town list.
class TestPower : public TGreatPower {
public:
    void ComputeTransportSupply() override { ++supplyRequests; }
    void DropTowns() {
        fTowns->FreeAllAndSelf();
        fTowns = nullptr;
    }

    int supplyRequests = 0;
};

template <class T> Bytes Record(T& object) {
    MemoryBlockStream memory;
    memory.Open();
    object.WriteTo(memory.Stream());
    return memory.Written();
}

// Reads the bytes into the object; false when the record was refused.
template <class T> bool ReadRecord(T& object, const Bytes& bytes) {
    MemoryBlockStream memory;
    memory.Open(bytes);
    try {
        object.ReadFrom(memory.Stream());
        return true;
    } catch (const TFailure&) {
        return false;
    }
}

inline void PutShortLE(Bytes& bytes, std::size_t at, int value) {
    bytes[at] = static_cast<std::uint8_t>(value);
    bytes[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

inline void PutShortBE(Bytes& bytes, std::size_t at, int value) {
    bytes[at] = static_cast<std::uint8_t>(value >> 8);
    bytes[at + 1] = static_cast<std::uint8_t>(value);
}

inline void PutLongLE(Bytes& bytes, std::size_t at, int32_t value) {
    for (std::size_t i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(static_cast<uint32_t>(value) >> (8 * i));
}

class CityFixture : public ::testing::Test {
protected:
    CityFixture() {
        gStreamVersion = -1;
        h.Sim().SetDifficulty(2);
        SetEconomyHooks(&hooks);
        power.Init(1, 1);
        city.Init(&power);
    }
    ~CityFixture() override {
        SetEconomyHooks(nullptr);
        gStreamVersion = -1;
    }

    TPopulationMgr& Population() { return *city.Population(); }

    PhaseHarness h;
    CountingHooks hooks;
    TestPower power;
    CountingCity city;
};

} // namespace city_test
