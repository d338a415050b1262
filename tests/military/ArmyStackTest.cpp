// Army stacks: the figures of the combat tables (fire by volley, dug-in shares, the
// fortification factor with siege points, icon codes, healing), the fire and damage of one
// volley worked out by hand, the order of the land phase's stack list, and the links
// between a stack and its units (a unit never keeps a link to a freed stack, and a walk
// over the units survives each unit leaving).

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "ArmyFixture.h"
#include "economy/Tables.h"
#include "framework/Random.h"

namespace army_test {
namespace {

// Seeds the game generator so that the next `draws` numbers each give the damage
// multiplier `multiplier` (x mod 7 + 7, in tenths).
void SeedForMultiplier(int multiplier, int draws) {
    for (uint32_t seed = 1;; ++seed) {
        SeedGameRandom(seed);
        bool fits = true;
        for (int i = 0; i < draws && fits; ++i) fits = GameRandom() % 7 + 7 == multiplier;
        if (fits) {
            SeedGameRandom(seed);
            return;
        }
    }
}

// ---- the tables ------------------------------------------------------------------------------

TEST(ArmyTables, FirePerVolleyShiftsFromRangeToMovement) {
    struct Case {
        int16_t type;
        int volley;
        int32_t base;
    };
    // Artillery (range 11, movement 30), hussars (3, 110), armour (12, 90).
    for (const Case& c : {Case{kArtillery, 0, 11}, Case{kArtillery, 1, 8}, Case{kArtillery, 2, 6},
                          Case{kArtillery, 3, 4}, Case{kArtillery, 40, 4}, Case{kHussars, 0, 3},
                          Case{kHussars, 1, 4}, Case{kHussars, 3, 8}, Case{kArmour, 2, 10}, Case{kArmour, 3, 9},
                          Case{kGeneral, 0, 0}}) {
        EXPECT_EQ(VolleyBase(c.type, c.volley), c.base) << "type " << c.type << " volley " << c.volley;
    }
    // Volley 0 is range alone; from volley 3 on range x 25/100 + movement x 75/1000.
    for (int t = 0; t < kUnitTypeCount; ++t) {
        const TUnitType& type = kUnitTypes[static_cast<size_t>(t)];
        EXPECT_EQ(VolleyBase(t, 0), type.range) << "type " << t;
        EXPECT_EQ(VolleyBase(t, 3), type.range * 25 / 100 + type.movement * 75 / 1000) << "type " << t;
    }
}

TEST(ArmyTables, DugInSharesAndFortificationFactors) {
    EXPECT_EQ(DugInShare(0), 70);
    EXPECT_EQ(DugInShare(1), 80);
    EXPECT_EQ(DugInShare(2), 90);
    EXPECT_EQ(DugInShare(3), 90);
    EXPECT_EQ(DugInShare(57), 90);
    // Forts 0..3; more than three forts count as three.
    const std::vector<int16_t> factors = {100, 85, 75, 65, 65, 65};
    for (int forts = 0; forts < static_cast<int>(factors.size()); ++forts) {
        EXPECT_EQ(FortificationFactor(forts), factors[static_cast<size_t>(forts)]) << forts << " forts";
    }
    EXPECT_EQ(FortificationFactor(255), 65);
}

TEST(ArmyTables, IconCodesBySmallestAndLargestCategory) {
    struct Case {
        int smallest;
        int largest;
        int16_t icon;
    };
    for (const Case& c : {Case{1, 1, 1}, Case{1, 2, 2}, Case{2, 2, 3}, Case{1, 3, 3}, Case{2, 3, 4}, Case{3, 3, 5},
                          Case{3, 1, 0}}) {
        EXPECT_EQ(StackIconCode(c.smallest, c.largest), c.icon) << c.smallest << ", " << c.largest;
    }
}

TEST(ArmyTables, HealingAddsAHundredUpToFullStrength) {
    TMilitaryUnit unit;
    for (const auto& [before, after] : std::vector<std::pair<int16_t, int16_t>>{
             {450, 500}, {300, 400}, {400, 500}, {500, 500}, {0, 100}}) {
        unit.SetStrength(before);
        HealUnit(unit);
        EXPECT_EQ(unit.Strength(), after) << "from " << before;
    }
}

// ---- a stack's icon and the phase's list ---------------------------------------------------

class ArmyStackTest : public ArmyTest {};

TEST_F(ArmyStackTest, IconComesFromTheUnitMixAndLeadsTheSortKey) {
    struct Case {
        std::vector<int16_t> types;
        int16_t icon;
    };
    // Categories: regulars 1, skirmishers 2, hussars 3, armour 3, artillery 1.
    const std::vector<Case> cases = {
        {{kRegulars, kArtillery}, 1}, {{kRegulars, kSkirmishers}, 2}, {{kSkirmishers}, 3},
        {{kRegulars, kHussars}, 3},   {{kSkirmishers, kArmour}, 4},   {{kHussars, kArmour}, 5},
        {{}, 0},
    };
    for (const Case& c : cases) {
        TArmyStack& stack = Stack(kPowerA, kHomeA, kTarget, c.types);
        SeedGameRandom(99);
        const int32_t draw = GameRandom();
        SeedGameRandom(99);
        stack.ComputeIcon();
        EXPECT_EQ(stack.Icon(), c.icon);
        EXPECT_EQ(stack.SortKey(), c.icon * 256 + draw % 256);
    }
}

TEST_F(ArmyStackTest, PhaseListSortsByAscendingKey) {
    auto* list = new TArmyStackList();
    std::vector<TArmyStack*> made;
    for (const auto& types : std::vector<std::vector<int16_t>>{
             {kHussars}, {kRegulars}, {kSkirmishers, kArmour}, {kRegulars, kSkirmishers}, {kHussars, kArmour}}) {
        TArmyStack& stack = Stack(kPowerA, kHomeA, kTarget, types);
        stack.ComputeIcon();
        list->AddTail(&stack);
    }
    list->Sort();
    for (int32_t i = 1; i < list->GetCount(); ++i) {
        EXPECT_LE(list->StackAt(i)->SortKey(), list->StackAt(i + 1)->SortKey()) << "position " << i;
    }
    EXPECT_EQ(list->StackAt(1)->Icon(), 1);
    EXPECT_EQ(list->StackAt(list->GetCount())->Icon(), 5);
    EXPECT_EQ(list->StackAt(0), nullptr);
    list->RemoveAll(); // the fixture frees the stacks
    list->Free();
}

// ---- one volley by hand ----------------------------------------------------------------------

TEST_F(ArmyStackTest, FireCountsActiveUnitsOnly) {
    TArmyStack& stack = Stack(kPowerA, kHomeA, kTarget, {kArtillery, kHussars});
    std::vector<TMilitaryUnit*> units = Units(stack); // hussars, then artillery
    units[1]->SetStrength(250);
    stack.PrepareForBattle(false);
    int32_t fire = 0;
    int32_t siege = 0;
    // Volley 0: artillery 11 x 50 x 250 / 500, hussars 3 x 75; the artillery's 2 siege points.
    stack.FireValue(fire, siege, 0);
    EXPECT_EQ(fire, 275 + 225);
    EXPECT_EQ(siege, 2);
    // Volley 3: artillery 4 x 50 x 250 / 500, hussars 8 x 75.
    stack.FireValue(fire, siege, 3);
    EXPECT_EQ(fire, 100 + 600);

    // At or below half its start strength, or routed, a unit no longer fires.
    units[1]->SetStrength(125);
    units[0]->fAux |= kBattleRouted;
    stack.FireValue(fire, siege, 0);
    EXPECT_EQ(fire, 0);
    EXPECT_EQ(siege, 0);
    EXPECT_FALSE(stack.HasActiveUnit());
    units[1]->SetStrength(126);
    EXPECT_TRUE(stack.HasActiveUnit());
}

TEST_F(ArmyStackTest, SiegePointsCancelFortifications) {
    // Hussars (defence 0.0015, never dug in) in a province with three forts: 65% of the
    // share passes; 15 siege points (three sappers) make it 80%; siege never passes 100%.
    Province(kTarget).fForts = 3;
    struct Case {
        int32_t siege;
        int16_t loss;
    };
    // Fire 1000 over one unit's two shares: 500 x passing% per share, two shares, x 1.0.
    for (const Case& c : {Case{0, 97}, Case{15, 120}, Case{35, 150}, Case{80, 150}}) {
        TArmyStack& stack = Stack(kPowerB, kTarget, kTarget, {kHussars});
        stack.PrepareForBattle(true);
        EXPECT_EQ(stack.Fortification(), 65);
        SeedForMultiplier(10, 1);
        stack.ApplyDamage(1000, c.siege, 0);
        EXPECT_EQ(stack.HeadUnit()->Strength(), 500 - c.loss) << "siege " << c.siege;
    }
}

TEST_F(ArmyStackTest, FortsAboveThreeCountAsThree) {
    Province(kTarget).fForts = 9;
    TArmyStack& stack = Stack(kPowerB, kTarget, kTarget, {kHussars});
    stack.PrepareForBattle(true);
    EXPECT_EQ(stack.Fortification(), 65);
    Province(kTarget).fForts = 2;
    stack.PrepareForBattle(true);
    EXPECT_EQ(stack.Fortification(), 75);
}

TEST_F(ArmyStackTest, DamageByVolleyDigInArtilleryAndStoredScales) {
    struct Case {
        int16_t type;
        bool defending;
        int volley;
        int16_t loss;
    };
    // Fire 1000 on one unit in the open: 1000 damage at x 1.0. Regulars (0.002): 200 in the
    // open, 70/80/90/90% of it dug in; artillery halves the damage and its 0.005 is stored
    // as 0.00499999..., so 249; minute men's 0.0025 likewise.
    const std::vector<Case> cases = {
        {kRegulars, false, 0, 200}, {kRegulars, true, 0, 140},  {kRegulars, true, 1, 160},
        {kRegulars, true, 2, 180},  {kRegulars, true, 6, 180},  {kArtillery, false, 0, 249},
        {kArtillery, true, 0, 174}, {kMinuteMen, false, 3, 249}, {kHussars, true, 0, 150},
    };
    for (const Case& c : cases) {
        TArmyStack& stack = Stack(kPowerB, kTarget, kTarget, {c.type});
        stack.PrepareForBattle(c.defending);
        EXPECT_EQ(IsDugIn(*stack.HeadUnit()), c.defending && c.type != kHussars);
        SeedForMultiplier(10, 1);
        stack.ApplyDamage(1000, 0, c.volley);
        EXPECT_EQ(stack.HeadUnit()->Strength(), 500 - c.loss)
            << "type " << c.type << (c.defending ? " defending" : " attacking") << " volley " << c.volley;
    }
}

TEST_F(ArmyStackTest, SharesFavourUnitsAboveHalfAndSpareTheRouted) {
    // Hussars above half take two shares, a unit at half one, a routed one none, a dead one
    // none: fire 900 over three shares is 300 a share.
    TArmyStack& stack = Stack(kPowerA, kHomeA, kTarget, {kHussars, kHussars, kHussars, kHussars});
    std::vector<TMilitaryUnit*> units = Units(stack);
    stack.PrepareForBattle(false);
    units[1]->SetStrength(250);
    units[2]->fAux |= kBattleRouted;
    units[3]->SetStrength(0);
    SeedForMultiplier(10, 2);
    stack.ApplyDamage(900, 0, 0);
    EXPECT_EQ(units[0]->Strength(), 500 - 90); // 600 x 0.0015 x 100
    EXPECT_EQ(units[1]->Strength(), 250 - 45);
    EXPECT_EQ(units[2]->Strength(), 500);
    EXPECT_EQ(units[3]->Strength(), 0);

    // Strength never falls below 0; with nobody left to share, nothing happens.
    SeedForMultiplier(13, 2);
    stack.ApplyDamage(2000000, 0, 0);
    EXPECT_EQ(units[0]->Strength(), 0);
    EXPECT_EQ(units[1]->Strength(), 0);
    const uint32_t state = GameRandomGenerator().State();
    stack.ApplyDamage(1000, 0, 0);
    EXPECT_EQ(GameRandomGenerator().State(), state);
}

// ---- links between a stack and its units -----------------------------------------------------

TEST_F(ArmyStackTest, AddAndRemoveKeepCountAndLinks) {
    TArmyStack& stack = EmptyStack(kPowerA, kTarget, kHomeA);
    TMilitaryUnit& first = Soldier(kRegulars, kHomeA, kPowerA);
    TMilitaryUnit& second = Soldier(kHussars, kHomeA, kPowerA);
    TMilitaryUnit& outsider = Soldier(kHussars, kHomeA, kPowerA);
    stack.AddUnit(first);
    stack.AddUnit(second);
    EXPECT_EQ(stack.Count(), 2);
    EXPECT_EQ(stack.HeadUnit(), &second);
    EXPECT_EQ(first.fStack, &stack);

    stack.RemoveUnit(outsider);
    EXPECT_EQ(stack.Count(), 2);
    stack.RemoveUnit(first);
    EXPECT_EQ(stack.Count(), 1);
    EXPECT_FALSE(stack.Contains(first));
    EXPECT_EQ(first.fStack, nullptr);

    // A unit leaving the map leaves its stack.
    second.LeaveMap();
    EXPECT_EQ(stack.Count(), 0);
    EXPECT_EQ(stack.HeadUnit(), nullptr);
    EXPECT_EQ(second.fStack, nullptr);
}

TEST_F(ArmyStackTest, FreedStackLeavesNoLinkBehind) {
    TMilitaryUnit& unit = Soldier(kRegulars, kHomeA, kPowerA);
    TArmyStack& phaseStack = EmptyStack(kPowerA, kTarget, kHomeA);
    phaseStack.AddUnit(unit);
    // A temporary stack of the same unit, freed after its battle.
    auto* temporary = new TArmyStack();
    temporary->Init(kPowerA, kTarget, kHomeA);
    temporary->AddUnit(unit);
    temporary->Free();
    EXPECT_EQ(unit.fStack, nullptr);
    unit.LeaveMap(); // reaches no freed stack
    EXPECT_EQ(unit.Location(), kOffMap);

    // A stack freed while the unit links to another one leaves that link alone.
    TMilitaryUnit& other = Soldier(kRegulars, kHomeA, kPowerA);
    auto* earlier = new TArmyStack();
    earlier->AddUnit(other);
    TArmyStack& later = EmptyStack(kPowerA, kTarget, kHomeA);
    later.AddUnit(other);
    earlier->Free();
    EXPECT_EQ(other.fStack, &later);
}

TEST_F(ArmyStackTest, WalkSurvivesEachUnitLeavingTheMap) {
    TArmyStack& stack = Stack(kPowerB, kTarget, kTarget, {kMinuteMen, kRegulars, kMinuteMen, kHussars});
    int visited = 0;
    for (TMilitaryUnit* unit = stack.FirstUnit(); unit != nullptr; unit = stack.NextUnit()) {
        unit->LeaveMap();
        ++visited;
    }
    EXPECT_EQ(visited, 4);
    EXPECT_EQ(stack.Count(), 0);
    EXPECT_EQ(world.fMap.FirstUnitInProvince(kTarget), nullptr);
}

TEST_F(ArmyStackTest, MoveAllSendsEachUnitToItsOwnDestination) {
    TArmyStack& stack = EmptyStack(kPowerA, kTarget, kHomeA);
    TMilitaryUnit& toTarget = Soldier(kRegulars, kHomeA, kPowerA);
    TMilitaryUnit& toSide = Soldier(kHussars, kHomeA, kPowerA);
    toTarget.SetOrder(kUnitMoving, kTarget);
    toSide.SetOrder(kUnitMoving, kSideA);
    stack.AddUnit(toTarget);
    stack.AddUnit(toSide);
    stack.MoveAll();
    EXPECT_EQ(toTarget.Location(), kTarget);
    EXPECT_EQ(toSide.Location(), kSideA);
    for (const TMilitaryUnit* unit : {&toTarget, &toSide}) {
        EXPECT_EQ(unit->Order(), kUnitAwaitingOrders);
        EXPECT_EQ(unit->Target(), -1);
    }
}

} // namespace
} // namespace army_test
