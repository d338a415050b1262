// Automatic land battles between two stacks: a fixed battle with its winner, strengths and
// experience; battles that nobody can win (held by the defender, also when neither side
// can hurt the other); the retreat of beaten defenders to a neighbour their owner still
// holds in the phase, and the return of beaten attackers to where their stack set out.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "ArmyFixture.h"
#include "framework/Random.h"

namespace army_test {
namespace {

class AutoBattleTest : public ArmyTest {
protected:
    static std::vector<int16_t> Strengths(const std::vector<TMilitaryUnit*>& units) {
        std::vector<int16_t> values;
        for (const TMilitaryUnit* unit : units) values.push_back(unit->Strength());
        return values;
    }
    static std::vector<int16_t> Experience(const std::vector<TMilitaryUnit*>& units) {
        std::vector<int16_t> values;
        for (const TMilitaryUnit* unit : units) values.push_back(unit->Experience());
        return values;
    }
    static std::vector<int16_t> Locations(const std::vector<TMilitaryUnit*>& units) {
        std::vector<int16_t> values;
        for (const TMilitaryUnit* unit : units) values.push_back(unit->Location());
        return values;
    }
};

// Power A attacks province 11 (one fort) from province 10 with regulars, hussars and
// artillery; power B holds it with minute men and regulars. The figures were worked out
// apart from this code, volley by volley, with the same draws of the game generator.
TEST_F(AutoBattleTest, FixedBattleEndsWithKnownWinnerStrengthsAndExperience) {
    Province(kTarget).fForts = 1;
    TArmyStack& attackers = Stack(kPowerA, kHomeA, kTarget, {kRegulars, kRegulars, kHussars, kArtillery});
    TArmyStack& defenders = Stack(kPowerB, kTarget, kTarget, {kMinuteMen, kRegulars, kRegulars});
    const std::vector<TMilitaryUnit*> a = Units(attackers); // artillery, hussars, regulars, regulars
    const std::vector<TMilitaryUnit*> d = Units(defenders); // regulars, regulars, minute men
    a[3]->SetExperience(390);
    SeedGameRandom(20260);

    EXPECT_EQ(AutoResolveBattle(attackers, defenders), 1);
    EXPECT_EQ(attackers.Fortification(), 100);
    EXPECT_EQ(defenders.Fortification(), 85);
    // Four volleys; every defender ends at or below half its strength, every attacker above.
    EXPECT_EQ(Strengths(a), (std::vector<int16_t>{262, 375, 325, 317}));
    EXPECT_EQ(Strengths(d), (std::vector<int16_t>{249, 236, 168}));
    EXPECT_EQ(Experience(a), (std::vector<int16_t>{35, 35, 35, 400}));
    EXPECT_EQ(Experience(d), (std::vector<int16_t>{20, 20, 20}));
    for (const TMilitaryUnit* unit : a) EXPECT_EQ(StartStrength(*unit), 500);
    EXPECT_TRUE(IsDugIn(*d[0]));
    EXPECT_FALSE(IsDugIn(*a[0]));
}

TEST_F(AutoBattleTest, NobodyCanHurtTheOtherSoTheDefenderHolds) {
    // Generals fire nothing: the volleys stop at the bound and the defender holds.
    TArmyStack& attackers = Stack(kPowerA, kHomeA, kTarget, {kGeneral, kGeneral});
    TArmyStack& defenders = Stack(kPowerB, kTarget, kTarget, {kGeneral});
    EXPECT_EQ(AutoResolveBattle(attackers, defenders), 0);
    for (TMilitaryUnit* unit : Units(attackers)) {
        EXPECT_EQ(unit->Strength(), 500);
        EXPECT_EQ(unit->Experience(), kLoserExperience);
    }
    EXPECT_EQ(defenders.HeadUnit()->Strength(), 500);
    EXPECT_EQ(defenders.HeadUnit()->Experience(), kWinnerExperience);
}

TEST_F(AutoBattleTest, BothSidesSpentInOneVolleySoTheDefenderHolds) {
    // One armoured unit a side at strength 2: each fires 12 x 600 x 2 / 500 = 28 in volley 0,
    // and any loss takes the other to half strength or below.
    TArmyStack& attackers = Stack(kPowerA, kHomeA, kTarget, {kArmour});
    TArmyStack& defenders = Stack(kPowerB, kTarget, kTarget, {kArmour});
    attackers.HeadUnit()->SetStrength(2);
    defenders.HeadUnit()->SetStrength(2);
    SeedGameRandom(5);
    EXPECT_EQ(AutoResolveBattle(attackers, defenders), 0);
    EXPECT_FALSE(attackers.HasActiveUnit());
    EXPECT_FALSE(defenders.HasActiveUnit());
    EXPECT_EQ(attackers.HeadUnit()->Experience(), attackers.HeadUnit()->Strength() > 0 ? kLoserExperience : 0);
    EXPECT_EQ(defenders.HeadUnit()->Experience(), defenders.HeadUnit()->Strength() > 0 ? kWinnerExperience : 0);
}

TEST_F(AutoBattleTest, BattleWithoutDefendersIsWonAndEmptyAttackersLose) {
    TArmyStack& attackers = Stack(kPowerA, kHomeA, kTarget, {kRegulars});
    TArmyStack& nobody = EmptyStack(kPowerB, kTarget, kTarget);
    EXPECT_EQ(AutoResolveBattle(attackers, nobody), 1);
    EXPECT_EQ(attackers.HeadUnit()->Experience(), kWinnerExperience);
    TArmyStack& none = EmptyStack(kPowerA, kTarget, kHomeA);
    TArmyStack& defenders = Stack(kPowerB, kTarget, kTarget, {kRegulars});
    EXPECT_EQ(AutoResolveBattle(none, defenders), 0);
}

// ---- retreat and return ------------------------------------------------------------------

TEST_F(AutoBattleTest, BeatenDefendersFallBackAndMilitiaIsLost) {
    // Province 12 and 14 are B's; the retreat picks one for the whole stack.
    TArmyStack& defenders = Stack(kPowerB, kTarget, kTarget, {kMinuteMen, kRegulars, kHussars, kRegulars});
    const std::vector<TMilitaryUnit*> d = Units(defenders); // regulars, hussars, regulars, minute men
    d[2]->SetStrength(0);
    TablePhase phase;
    SeedGameRandom(3);
    RetreatDefenders(defenders, kTarget, phase);
    const int16_t refuge = d[0]->Location();
    EXPECT_TRUE(refuge == kRefugeB || refuge == kOtherB) << refuge;
    EXPECT_EQ(d[1]->Location(), refuge);
    EXPECT_EQ(d[3]->Location(), kOffMap); // minute men never retreat
    EXPECT_FALSE(defenders.Contains(*d[3]));
    EXPECT_EQ(d[2]->Location(), kOffMap); // no strength, no destination: lost
    for (const TMilitaryUnit* unit : d) {
        EXPECT_EQ(unit->Order(), kUnitAwaitingOrders);
        EXPECT_EQ(unit->Target(), -1);
    }
    EXPECT_EQ(world.fMap.FirstUnitInProvince(kTarget), nullptr);
}

TEST_F(AutoBattleTest, RetreatOnlyToNeighboursStillHeldInThePhase) {
    // Province 12 was taken by A earlier in the phase (the map still says B); 14 is B's.
    TablePhase phase;
    phase.owners[kRefugeB] = kPowerA;
    for (uint32_t seed = 1; seed <= 8; ++seed) {
        TArmyStack& defenders = Stack(kPowerB, kTarget, kTarget, {kRegulars, kHussars});
        SeedGameRandom(seed);
        RetreatDefenders(defenders, kTarget, phase);
        EXPECT_EQ(Locations(Units(defenders)), (std::vector<int16_t>{kOtherB, kOtherB})) << "seed " << seed;
    }
    // With 14 gone as well, nowhere is left: every unit with strength is lost.
    phase.owners[kOtherB] = kPowerA;
    TArmyStack& trapped = Stack(kPowerB, kTarget, kTarget, {kRegulars, kHussars, kMinuteMen});
    const std::vector<TMilitaryUnit*> t = Units(trapped);
    t[1]->SetStrength(0);
    RetreatDefenders(trapped, kTarget, phase);
    EXPECT_EQ(t[0]->Location(), kOffMap);
    EXPECT_EQ(t[2]->Location(), kOffMap);
    EXPECT_EQ(t[1]->Location(), kTarget); // removed with the dead at the end of the phase
    EXPECT_EQ(trapped.Count(), 1);
}

TEST_F(AutoBattleTest, BeatenAttackersReturnToTheStacksOrigin) {
    // Units that set out from 10 and 13 all go back to 10, the origin of their stack.
    TArmyStack& attackers = EmptyStack(kPowerA, kTarget, kHomeA);
    TMilitaryUnit& fromHome = Soldier(kRegulars, kHomeA, kPowerA);
    TMilitaryUnit& fromSide = Soldier(kHussars, kSideA, kPowerA);
    for (TMilitaryUnit* unit : {&fromHome, &fromSide}) {
        unit->SetOrder(kUnitMoving, kTarget);
        attackers.AddUnit(*unit);
    }
    ReturnAttackers(attackers);
    for (const TMilitaryUnit* unit : {&fromHome, &fromSide}) {
        EXPECT_EQ(unit->Location(), kHomeA);
        EXPECT_EQ(unit->Order(), kUnitAwaitingOrders);
        EXPECT_EQ(unit->Target(), -1);
    }
    EXPECT_EQ(world.fMap.FirstUnitInProvince(kSideA), nullptr);
}

TEST_F(AutoBattleTest, LostBattleThenReturnAndWonBattleThenRetreat) {
    // The whole road: a weak attack is beaten back, a strong one drives the defenders out.
    TablePhase phase;
    TArmyStack& weak = Stack(kPowerA, kHomeA, kTarget, {kMinuteMen});
    weak.HeadUnit()->MoveTo(kSideA);
    weak.SetOrigin(kHomeA);
    TArmyStack& holders = Stack(kPowerB, kTarget, kTarget, {kRegulars, kRegulars});
    SeedGameRandom(11);
    ASSERT_EQ(AutoResolveBattle(weak, holders), 0);
    ReturnAttackers(weak);
    EXPECT_EQ(weak.HeadUnit()->Location(), kHomeA);

    TArmyStack& strong = Stack(kPowerA, kHomeA, kTarget, {kArmour, kArmour, kArmour});
    TArmyStack& defenders = Stack(kPowerB, kTarget, kTarget, {});
    for (TMilitaryUnit* unit : Units(holders)) defenders.AddUnit(*unit);
    ASSERT_EQ(AutoResolveBattle(strong, defenders), 1);
    RetreatDefenders(defenders, kTarget, phase);
    for (TMilitaryUnit* unit : Units(defenders)) {
        if (unit->Strength() > 0) {
            EXPECT_TRUE(unit->Location() == kRefugeB || unit->Location() == kOtherB);
        }
    }
    strong.MoveAll();
    EXPECT_EQ(Locations(Units(strong)), (std::vector<int16_t>{kTarget, kTarget, kTarget}));
}

} // namespace
} // namespace army_test
