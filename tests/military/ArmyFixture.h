#pragma once
// A small world for the army tests: two great powers and five provinces, with land units
// made on demand and stacks freed before the units. Province 11 (power B) is the one
// attacked; its neighbours are 10 and 13 (power A, the attacker) and 12 and 14 (power B),
// each of which has 11 as its only neighbour. The map's province records carry the
// owners, forts and neighbours.

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <vector>

#include "../map/WorldTestSupport.h"
#include "economy/GreatPower.h"
#include "services/GameObjects.h"
#include "military/ArmyStack.h"
#include "map/Unit.h"
#include "support/PhaseHarness.h"

namespace army_test {

constexpr int16_t kPowerA = 2;
constexpr int16_t kPowerB = 5;
constexpr int16_t kHomeA = 10;
constexpr int16_t kTarget = 11;
constexpr int16_t kRefugeB = 12;
constexpr int16_t kSideA = 13;
constexpr int16_t kOtherB = 14;

// Unit types used by the tests.
constexpr int16_t kMinuteMen = 0; // class 0: never retreats
constexpr int16_t kSkirmishers = 1;
constexpr int16_t kRegulars = 2;
constexpr int16_t kHussars = 4;   // neither artillery nor dug in
constexpr int16_t kArtillery = 7;
constexpr int16_t kArmour = 21;
constexpr int16_t kSappers = 24;  // 5 siege points
constexpr int16_t kGeneral = 27;

// The land phase's owners as a table a test writes; provinces not in it answer the map.
class TablePhase : public ILandPhase {
public:
    int16_t PhaseOwner(int16_t province) const override {
        const auto found = owners.find(province);
        return found != owners.end() ? found->second : ILandPhase::PhaseOwner(province);
    }
    std::map<int16_t, int16_t> owners;
};

class ArmyTest : public ::testing::Test {
protected:
    ArmyTest() {
        gStreamVersion = -1;
        for (const int16_t id : {kPowerA, kPowerB}) {
            auto* made = new TGreatPower();
            made->Init(id, 0);
            FreeCountryObject(id);
            SetCountryObject(id, made);
        }
        Province(kHomeA, kPowerA, {kTarget});
        Province(kTarget, kPowerB, {kHomeA, kRefugeB, kSideA, kOtherB});
        Province(kRefugeB, kPowerB, {kTarget});
        Province(kSideA, kPowerA, {kTarget});
        Province(kOtherB, kPowerB, {kTarget});
    }
    ~ArmyTest() override {
        // The stacks let their units go before the countries free the units.
        stacks.clear();
        FreeCountryObject(kPowerA);
        FreeCountryObject(kPowerB);
        gStreamVersion = -1;
    }

    ProvinceRec& Province(int16_t id, int16_t owner, std::initializer_list<int16_t> neighbours) {
        ProvinceRec& rec = *world.fMap.GetProvince(id);
        rec.fOwner = static_cast<uint8_t>(owner);
        int slot = 0;
        for (const int16_t n : neighbours) rec.fNeighbours[slot++] = n;
        rec.fNeighbourCount = static_cast<uint8_t>(slot);
        return rec;
    }
    ProvinceRec& Province(int16_t id) { return *world.fMap.GetProvince(id); }

    TMilitaryUnit& Soldier(int16_t type, int16_t province, int16_t owner) {
        auto* unit = new TMilitaryUnit();
        unit->Init(type, province, owner, 0);
        return *unit;
    }
    // A stack of new units of the types, all standing in `province`, ordered to
    // `destination`.
    TArmyStack& Stack(int16_t owner, int16_t province, int16_t destination, const std::vector<int16_t>& types) {
        TArmyStack& stack = EmptyStack(owner, destination, province);
        for (const int16_t type : types) {
            TMilitaryUnit& unit = Soldier(type, province, owner);
            if (destination != province) unit.SetOrder(kUnitMoving, destination);
            stack.AddUnit(unit);
        }
        return stack;
    }
    TArmyStack& EmptyStack(int16_t owner, int16_t destination, int16_t origin) {
        stacks.emplace_back(new TArmyStack());
        stacks.back()->Init(owner, destination, origin);
        return *stacks.back();
    }
    // The stack's units, head first.
    static std::vector<TMilitaryUnit*> Units(TArmyStack& stack) {
        std::vector<TMilitaryUnit*> units;
        for (TMilitaryUnit* unit = stack.FirstUnit(); unit != nullptr; unit = stack.NextUnit()) units.push_back(unit);
        return units;
    }

    PhaseHarness h;
    WorldFixture world;
    TestWorldHooks hooks;
    struct FreeStack {
        void operator()(TArmyStack* stack) const { stack->Free(); }
    };
    std::vector<std::unique_ptr<TArmyStack, FreeStack>> stacks;
};

} // namespace army_test
