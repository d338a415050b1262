#pragma once
// A land tactical battle on the small world of ArmyFixture.h: power A's stack (side 0)
// attacks province 11, held by power B's (side 1). Wrappers are in the order the types
// are given; a test puts units on cells of its choice or lets the sides deploy.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ArmyFixture.h"
#include "framework/Random.h"
#include "military/TacticalArmyBattle.h"
#include "military/TacticalMap.h"
#include "military/TacticalPlayer.h"

namespace army_test {

constexpr int16_t kGrenadiers = 3;

class TacticalTest : public ArmyTest {
protected:
    ~TacticalTest() override { FreeObject(battle); }

    // The two sides' stacks and a battle over province 11 on open ground (no table is
    // read without an asset manager), the attacker's side made by computer or person.
    void Make(const std::vector<int16_t>& attackers, const std::vector<int16_t>& defenders, bool humanAttacker = false,
              bool humanDefender = false) {
        stackA = &InOrder(kPowerA, kHomeA, kTarget, attackers);
        stackB = &InOrder(kPowerB, kTarget, kTarget, defenders);
        side0 = new TArmyPlayer();
        side0->Init(stackA, true, humanAttacker, kPowerA);
        side1 = new TArmyPlayer();
        side1->Init(stackB, false, humanDefender, kPowerB);
        battle = new TArmyBattle();
        battle->Init(side0, side1, 0, level, kTarget, owner);
        // Open ground, whether the data pack is at hand or not.
        std::string error;
        battle->ApplyBattleMap(OpenBattleMap(), level, error);
    }
    // A stack whose walk gives the types in the order given.
    TArmyStack& InOrder(int16_t owner, int16_t province, int16_t destination, std::vector<int16_t> types) {
        return Stack(owner, province, destination, std::vector<int16_t>(types.rbegin(), types.rend()));
    }
    TTacticalUnit& A(int i) { return *side0->UnitAt(i); }
    TTacticalUnit& D(int i) { return *side1->UnitAt(i); }
    TArmyTacUnit& ArmyA(int i) { return static_cast<TArmyTacUnit&>(A(i)); }
    TArmyTacUnit& ArmyD(int i) { return static_cast<TArmyTacUnit&>(D(i)); }
    // Cell of row and column.
    static int C(int row, int column) { return row * kLandFieldWidth + column; }
    // Puts the unit on the cell, ready, with its full moves; the battle counts as started.
    void Put(TTacticalUnit& unit, int cell) {
        battle->Put(unit, cell);
        unit.fReady = 1;
        unit.fMovesLeft = unit.MoveAllowance();
    }

    TArmyStack* stackA = nullptr;
    TArmyStack* stackB = nullptr;
    TArmyPlayer* side0 = nullptr; // freed with the battle
    TArmyPlayer* side1 = nullptr;
    TArmyBattle* battle = nullptr;
    int level = 0;
    ILandBattleOwner* owner = nullptr;
};

} // namespace army_test
