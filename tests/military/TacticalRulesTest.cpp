// The rules of the tactical battlefield, case by case: neighbours and distances, movement
// costs and zones of control, row 0, walls and earthworks, the capture of guns, morale with
// and without a general, the end of a battle, the layout of the field from a battle map,
// the sap's walk, and the set-up of a land unit's wrapper.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "TacticalFixture.h"
#include "economy/Country.h"
#include "framework/Lists.h"
#include "framework/Ids.h"
#include "framework/Random.h"
#include "military/TacticalMap.h"
#include "military/TacticalView.h"

namespace army_test {
namespace {


constexpr int16_t kRailGuns = 23; // range 17, the longest

// An expected -1 stands for a neighbour beyond the edge of the field.
struct NeighbourCase {
    const char* name;
    int cell;
    std::array<int, 6> expected; // directions 0..5
};

TEST(TacticalGeometry, NeighboursFollowTheRowParityAndStopAtTheEdges) {
    constexpr int W = kLandFieldWidth;
    // Directions run clockwise from the upper right: 1 is right, 4 is left. Odd rows lie half a
    // cell further right, so direction 0 keeps the column on an even row and adds one on an odd
    // row: (2, 5) goes to (1, 5), but (3, 5) to (2, 6).
    const NeighbourCase cases[] = {
        {"even row 2, column 5", 2 * W + 5, {W + 5, 2 * W + 6, 3 * W + 5, 3 * W + 4, 2 * W + 4, W + 4}},
        {"odd row 3, column 5", 3 * W + 5, {2 * W + 6, 3 * W + 6, 4 * W + 6, 4 * W + 5, 3 * W + 4, 2 * W + 5}},
        {"first cell", 0, {-1, 1, W, -1, -1, -1}},
        {"odd row 1, last column", 2 * W - 1, {-1, -1, -1, 3 * W - 1, 2 * W - 2, W - 1}},
        {"last row, first column", 14 * W, {13 * W, 14 * W + 1, -1, -1, -1, -1}},
        {"odd row 13, first column", 13 * W, {12 * W + 1, 13 * W + 1, 14 * W + 1, 14 * W, -1, 12 * W}},
    };
    for (const NeighbourCase& c : cases) {
        for (int d = 0; d < 6; ++d) {
            EXPECT_EQ(TacticalNeighbour(c.cell, d, W, kLandFieldCells), c.expected[static_cast<std::size_t>(d)])
                << c.name << ", direction " << d;
        }
    }
}

TEST(TacticalGeometry, HexDistanceCountsRowsAndHalfColumns) {
    constexpr int W = kLandFieldWidth;
    struct Case {
        int a, b, distance;
    };
    // A step to another row also moves half a column. From 0 to row 4, column 2 the four row steps
    // cover the two columns, so 4. From row 14, column 28 to 0 the 14 row steps cover 7 columns
    // and 21 remain, so 35.
    const Case cases[] = {
        {2 * W + 5, 3 * W + 5, 1}, {2 * W + 5, 2 * W + 9, 4}, {0, 4 * W + 2, 4},
        {0, W + 10, 11},           {7 * W + 3, 7 * W + 3, 0}, {14 * W + 28, 0, 35},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TacticalHexDistance(c.a, c.b, W), c.distance) << c.a << " to " << c.b;
        EXPECT_EQ(TacticalHexDistance(c.b, c.a, W), c.distance) << c.b << " to " << c.a;
    }
}

TEST(TacticalTables, MovementCostsByClassAndTerrain) {
    struct Case {
        int unitClass, terrain, cost;
    };
    // The cost hangs on both values: terrain 2 costs class 2 30 moves but class 1 just 10. The 999
    // for terrain 4 is far beyond an allowance such as the 40 of regulars, which closes the cell
    // without a test of its own.
    const Case cases[] = {{1, 2, 10}, {4, 3, 10}, {2, 0, 10}, {2, 1, 20}, {2, 2, 30},
                          {7, 3, 15}, {1, 4, 999}, {9, 4, 999}};
    for (const Case& c : cases) EXPECT_EQ(TacticalMoveCost(c.unitClass, c.terrain), c.cost) << c.unitClass << "/" << c.terrain;
}

class TacticalRules : public TacticalTest {
protected:
    // Side 0, a person's, digs: its engineer (its first unit, moving first) on C(7, 8) is
    // clicked into C(7, 9). Its other units wait on row 11; side 1's regulars stand far off on
    // C(3, 14). Both sides are people's.
    void PersonsEngineerDigs(const std::vector<int16_t>& attackers, ITacticalView* view = nullptr) {
        Make(attackers, {kRegulars}, true, true);
        battle->SetView(view);
        Put(A(0), C(7, 8));
        // Row 11 is four rows below the engineer, with a free cell between the units, so none of
        // them touches the digging.
        for (int i = 1; i < static_cast<int>(attackers.size()); ++i) Put(A(i), C(11, 2 * i));
        Put(D(0), C(3, 14));
        A(0).fLevel = 1; // the engineer moves first
        battle->StartBattle();
        // A failed ASSERT leaves this helper but not the test that called it, so callers must look
        // at HasFatalFailure() before they go on.
        ASSERT_EQ(battle->CurrentUnit(), &A(0));
        battle->ClickCell(C(7, 9));
        ASSERT_EQ(battle->LastClickCode(), kTacClickEarthworks);
    }
};

TEST_F(TacticalRules, AUnitMayNotSlipPastAnEnemyBesideItsPath) {
    Make({kRegulars}, {kRegulars});
    Put(A(0), C(7, 5));
    battle->ComputeReach(A(0));
    EXPECT_EQ(battle->ReachAt(C(7, 6)), 10);

    // C(6, 6) touches both C(7, 5) and C(7, 6), so the direct step would pass along the enemy. The
    // way by C(8, 6) does not touch it and takes two steps of 10.
    Put(D(0), C(6, 6)); // beside both the unit and the cell to its right
    battle->ComputeReach(A(0));
    EXPECT_EQ(battle->ReachAt(C(7, 6)), 20) << "the step along the enemy's front goes round";
    EXPECT_EQ(battle->ReachAt(C(6, 6)), -1) << "an occupied cell is never reached";
    // Asked for a cell, a direction and the moving side: the step to the right is flanked, the one
    // to the lower left is not.
    EXPECT_TRUE(battle->IsFlanked(C(7, 5), 1, 0));
    EXPECT_FALSE(battle->IsFlanked(C(7, 5), 3, 0));
}

TEST_F(TacticalRules, RowZeroIsNeverEnteredAndTerrainCostsMoves) {
    Make({kRegulars}, {kRegulars});
    Put(A(0), C(1, 10));
    battle->Cell(C(1, 11)).terrain = kFieldHills;
    battle->Cell(C(1, 9)).terrain = kFieldWater;
    battle->ComputeReach(A(0));
    for (int column = 0; column < kLandFieldWidth; ++column) EXPECT_EQ(battle->ReachAt(C(0, column)), -1) << column;
    EXPECT_EQ(battle->ReachAt(C(1, 11)), 30);
    EXPECT_EQ(battle->ReachAt(C(1, 9)), -1);
    // Over the hill the way costs 30 + 10 + 10 = 50, more than the 40 moves at hand. By C(2, 11),
    // C(2, 12) and C(2, 13) it takes four steps, exactly 40, and C(1, 14) would need a fifth.
    EXPECT_EQ(battle->ReachAt(C(1, 13)), 40) << "round the hill through row 2";
    EXPECT_EQ(battle->ReachAt(C(1, 14)), -1) << "beyond the 40 moves of regulars";
}

TEST_F(TacticalRules, MoveUnitRefusesAnUnreachableOrOccupiedCell) {
    Make({kRegulars, kRegulars}, {kRegulars});
    Put(A(0), C(5, 5));
    Put(A(1), C(5, 6));
    // MoveUnit goes by the reach found here. The two refused moves leave that reach and the unit's
    // moves as they were, so the third move needs no new computation.
    battle->ComputeReach(A(0));
    battle->MoveUnit(A(0), C(5, 20));
    battle->MoveUnit(A(0), C(5, 6));
    EXPECT_EQ(A(0).fCell, C(5, 5));
    EXPECT_EQ(A(0).fMovesLeft, 40);
    // The friend on C(5, 6) blocks the straight way of three steps. Going through row 4 takes
    // four, which uses up the 40 moves.
    battle->MoveUnit(A(0), C(5, 8));
    EXPECT_EQ(A(0).fCell, C(5, 8));
    EXPECT_EQ(A(0).fMovesLeft, 0) << "round the friend in its way";
    EXPECT_EQ(battle->UnitAt(C(5, 5)), nullptr);
}

// Regulars and guns against regulars behind a wall of level 2 (wall column usable - 7).
class WallRules : public TacticalTest {
protected:
    WallRules() {
        // The level must be set before Make, which hands it to the battle and to the map; a later
        // change would build no wall.
        level = 2;
        Make({kRegulars, kArtillery}, {kRegulars, kRegulars});
        wall = battle->WallColumn();
    }
    int wall = 0;
};

TEST_F(WallRules, AWallBlocksDirectFireExceptRightBehindItAndNotTheGuns) {
    ASSERT_EQ(battle->UsableColumns(), 24);
    ASSERT_EQ(wall, 17);
    EXPECT_EQ(battle->Cell(C(7, wall)).works, 2);
    EXPECT_EQ(battle->Cell(C(7, wall)).wallStrength, 500);
    // The target is 4 cells off and so within the range of 5; it is the wall at column 17 that
    // stops the shot. A target on column 18, right behind the wall, can still be hit, and so can
    // one further back when the fire is not direct, as with the guns.
    EXPECT_FALSE(battle->LineOfFire(C(7, 15), C(7, 19), true, 5));
    EXPECT_TRUE(battle->LineOfFire(C(7, 15), C(7, 18), true, 5));
    EXPECT_TRUE(battle->LineOfFire(C(7, 15), C(7, 19), false, 11));
    EXPECT_TRUE(battle->LineOfFire(C(7, 19), C(7, 15), true, 5)) << "the defenders fire out over their wall";
}

TEST_F(WallRules, GunsBatterTheWallOnlyWhenItIsTheTarget) {
    Put(A(1), C(5, 13));
    Put(D(0), C(5, wall));
    Put(D(1), C(9, 19));
    // The line from C(5, 13) to C(9, 19) meets the wall on row 7. Neither the unit behind it nor
    // that piece of wall loses strength, because the shot was not aimed at a cell of the wall.
    battle->ResolveAttack(A(1), C(9, 19));
    EXPECT_EQ(D(1).fStrength, 500) << "the wall takes the whole shot";
    EXPECT_EQ(battle->Cell(C(7, wall)).wallStrength, 500);

    A(1).fReady = 1;
    // With the wall cell as the target both the wall and the unit on it suffer. The wall loses 50;
    // the unit loses 50 x 0.7 = 35 strength and, without a general, twice that in morale, 70.
    battle->ResolveAttack(A(1), C(5, wall));
    EXPECT_EQ(battle->Cell(C(5, wall)).wallStrength, 450);
    EXPECT_EQ(D(0).fStrength, 465) << "the wall's works factor 0.7";
    EXPECT_EQ(ArmyD(0).fMorale, 430);
}

TEST_F(WallRules, BothCellsOnTheWallColumnGiveTheTargetsCell) {
    EXPECT_EQ(battle->WallOnLine(C(8, wall), C(4, wall)), C(8, wall));
    // The target comes first and the shooter second. The wall lies 7 of the 10 columns along the
    // way, where the row is 5 + 4 x 0.7 = 7.8, and the cell given is that of row 7. With the two
    // cells exchanged the shooter is the one behind the wall, and the answer is -1.
    EXPECT_EQ(battle->WallOnLine(C(9, 20), C(5, 10)), C(7, wall));
    EXPECT_EQ(battle->WallOnLine(C(5, 10), C(9, 20)), -1) << "fire from behind the wall crosses none";
}

struct WorksCase {
    const char* name;
    int16_t defenderType;
    bool adjacent;
    int strength; // after one shot of full-strength regulars
};

// One shot of full regulars costs other regulars 100 of their 500. Earthworks take a fifth off at
// a distance, which leaves 420, but give nothing against an enemy on the next cell, which leaves
// 400.
TEST_F(TacticalRules, EarthworksShieldFromFireAtADistanceOnly) {
    const WorksCase cases[] = {
        {"regulars two cells off", kRegulars, false, 420},
        {"regulars in melee", kRegulars, true, 400},
        {"hussars two cells off", kHussars, false, 425},
    };
    for (const WorksCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Make overwrites the pointer without freeing what it held, so the battle of the turn
        // before has to go first, and its players with it.
        FreeObject(battle);
        battle = nullptr;
        Make({kRegulars}, {c.defenderType});
        Put(A(0), C(7, 8));
        Put(D(0), C(7, c.adjacent ? 9 : 10));
        battle->Cell(D(0).fCell).works = 1;
        battle->ResolveAttack(A(0), D(0).fCell);
        EXPECT_EQ(D(0).fStrength, c.strength);
        EXPECT_EQ(A(0).fReady, 0);
    }
}

TEST_F(TacticalRules, MoraleLossIsTwiceTheStrengthLossWithoutAGeneralAndEqualWithALevelFourOne) {
    for (const bool general : {false, true}) {
        SCOPED_TRACE(general ? "with a general" : "without");
        FreeObject(battle);
        battle = nullptr;
        Make({kRegulars}, {kRegulars, kGeneral});
        side1->UnitAt(1)->fLevel = 4;
        Put(A(0), C(7, 8));
        Put(D(0), C(7, 9));
        // The general is in the side's list in both turns. What makes the difference is that he
        // stands on the field in the second, even some cells away from the fight.
        if (general) Put(D(1), C(3, 12));
        battle->ResolveAttack(A(0), C(7, 9));
        EXPECT_EQ(D(0).fStrength, 400);
        // The 100 strength lost cost 200 morale without a general, 500 to 300, and 100 with him,
        // 500 to 400.
        EXPECT_EQ(ArmyD(0).fMorale, general ? 400 : 300);
    }
}

TEST_F(TacticalRules, InfantryOverrunningGunsCapturesThemForItsSide) {
    Make({kGrenadiers}, {kArtillery, kRegulars});
    // Both pointers are taken before the attack: the capture moves the wrapper to the other side's
    // list, after which D(0) is another unit.
    TTacticalUnit* guns = &D(0);
    TMilitaryUnit* gunsOnMap = ArmyD(0).fUnit;
    Put(A(0), C(7, 8));
    Put(*guns, C(7, 9));
    Put(D(1), C(3, 14));
    battle->ResolveAttack(A(0), C(7, 9));

    EXPECT_EQ(guns->fSide, 0);
    EXPECT_EQ(guns->fOwner, kPowerA);
    EXPECT_EQ(guns->fStrength, 500) << "a capture costs the guns nothing";
    EXPECT_EQ(side0->UnitAt(0), guns) << "the captor's list takes it at its head";
    EXPECT_EQ(side1->UnitCount(), 1);
    // The capture must reach the map as well as the battle: the unit's owner, its stack and its
    // country's army list change together, or the guns would belong to both sides once the battle
    // is over.
    EXPECT_EQ(gunsOnMap->Owner(), kPowerA);
    EXPECT_TRUE(stackA->Contains(*gunsOnMap));
    EXPECT_FALSE(stackB->Contains(*gunsOnMap));
    EXPECT_EQ(gunsOnMap->Location(), kTarget);
    EXPECT_EQ(gunsOnMap->Target(), kTarget) << "it moves in with the attackers when they win";
    bool inCaptorsArmy = false;
    TListIterator it(&GreatPowerCountry(kPowerA)->Army());
    // The flag gathers the comparison over the whole walk of the list, so the place of the guns in
    // the army does not matter.
    for (TObject* item = it.First(); it.More(); item = it.Next()) inCaptorsArmy |= item == gunsOnMap;
    EXPECT_TRUE(inCaptorsArmy);
}

TEST_F(TacticalRules, ALossThatEmptiesMoraleAndStrengthDestroys) {
    Make({kRegulars}, {kRegulars});
    // Both losses exceed the 500 the unit has, and both figures stop at 0 and do not go negative.
    ArmyD(0).TakeDamage(600, 600);
    EXPECT_EQ(D(0).fState, kTacDestroyed);
    EXPECT_EQ(D(0).fStrength, 0);
    EXPECT_EQ(ArmyD(0).fMorale, 0);
}

TEST_F(TacticalRules, WhenBothSidesAreSpentSideOneWins) {
    Make({kRegulars}, {kRegulars});
    Put(A(0), C(7, 8));
    Put(D(0), C(7, 9));
    // The first check, with both units standing, must leave the battle running.
    battle->CheckBattleEnd();
    EXPECT_EQ(battle->Result(), kBattleRunning);
    // Both units still stand on their cells. A routed unit counts as spent for the end of the
    // battle without having left the field.
    A(0).fState = kTacRouted;
    D(0).fState = kTacRouted;
    battle->CheckBattleEnd();
    // With both sides spent in the same check the defender keeps the province, so the order in
    // which the sides are tested matters.
    EXPECT_EQ(battle->Result(), kSide1Won);
}

TEST_F(TacticalRules, AWrapperTakesLevelAndHoldingFromItsUnit) {
    Make({kRegulars}, {kRegulars});
    TMilitaryUnit& unit = Soldier(kRegulars, kTarget, kPowerB);
    // A level for each full hundred of experience: 350 gives 3.
    unit.SetExperience(350);
    unit.SetOrder(kUnitHold, -1);
    TArmyTacUnit wrapper;
    wrapper.Init(unit);
    EXPECT_EQ(wrapper.fLevel, 3);
    EXPECT_EQ(wrapper.fHolding, 1);
    // Init gives the wrapper full moves and morale but no place; that comes with the deployment.
    EXPECT_EQ(wrapper.fCell, kCellOffField);
    EXPECT_EQ(wrapper.fMovesLeft, 40);
    EXPECT_EQ(wrapper.fMorale, 500);
}

// The usable columns of a test, as if the longest range asked for them.
class FieldLayout : public TArmyBattle {
public:
    // Reaches the protected field of the battle, so that a layout can be tested at a width of its
    // own without units of the fitting range.
    void SetUsable(int usable) { fUsableColumns = usable; }
};

TEST_F(TacticalRules, TheFieldTakesTheRightmostUsableColumnsOfTheMap) {
    std::vector<uint8_t> table(kBattleMapSize, 0);
    for (int row = 0; row < kBattleMapRows; ++row) {
        for (int column = 0; column < kBattleMapColumns; ++column) {
            // Each row starts kBattleMapRowBytes after the last, whatever the number of columns.
            // The terrain repeats every four columns, so a shift by one column shows at once.
            table[static_cast<std::size_t>(row * kBattleMapRowBytes + column)] = static_cast<uint8_t>(column % 4);
        }
    }
    Make({kRegulars}, {kRegulars});
    FieldLayout field;
    // The base class's Init is called by name, because the players have no units from which a
    // longest range could be taken.
    field.TTacticalBattle::Init(new TArmyPlayer(), new TArmyPlayer(), kLandFieldCells, kLandFieldWidth);
    field.SetUsable(20);
    std::string error;
    ASSERT_TRUE(field.ApplyBattleMap(table, 0, error)) << error;
    for (int column = 0; column < kLandFieldWidth; ++column) {
        // The field is 29 columns wide and 20 are usable, so field column 0 takes map column 29 -
        // 20 = 9 with terrain 1, and column 19 takes map column 28 with terrain 0. The columns
        // from 20 on stay at 0.
        const int expected = column < 20 ? (column + 9) % 4 : 0;
        EXPECT_EQ(field.Cell(6 * kLandFieldWidth + column).terrain, expected) << "column " << column;
    }
    // Map column 5 lies left of the part that the field uses, yet the table is refused: its bytes
    // are checked whether or not they are needed.
    table[5] = 5;
    EXPECT_FALSE(field.ApplyBattleMap(table, 0, error));
    EXPECT_NE(error.find("above 4"), std::string::npos);
    // The check comes before the first cell is written. Field column 5 still has the terrain of
    // map column 14, 14 % 4 = 2.
    EXPECT_EQ(field.Cell(5).terrain, 2) << "a refused table leaves the field as it was";
}

TEST_F(TacticalRules, TheLongestRangeStillFitsTheField) {
    Make({kRegulars}, {kRailGuns});
    // In the wall tests a longest range of 11 gave 24 usable columns, 13 more. By the same sum 17
    // would ask for 30, so the width of 29 has to be the limit.
    EXPECT_EQ(battle->UsableColumns(), kLandFieldWidth);
    ASSERT_EQ(battle->SideToMove(), 1);
    EXPECT_TRUE(battle->IsDeployColumn(C(3, 23)));
    EXPECT_TRUE(battle->IsDeployColumn(C(3, 24)));
    // The wall is counted back from the usable columns, 29 - 7, and so stands right before the
    // defender's deployment columns 23 and 24.
    EXPECT_EQ(battle->WallColumn(), 22);
}

TEST_F(TacticalRules, TheSapsWalkUpTheColumnStopsAtRowZero) {
    Make({kSappers}, {kRegulars});
    Put(A(0), C(2, 12));
    ArmyA(0).fSapTarget = C(3, 10);
    battle->Cell(C(3, 10)).works = 2;
    // Four turns are more than the two cells above the engineer call for. The walk must end on row
    // 0 and give up its target, not run on to a cell above the field.
    for (int turn = 0; turn < 4; ++turn) battle->ContinueSap(A(0));
    EXPECT_EQ(ArmyA(0).fSapTarget, -1);
    EXPECT_EQ(battle->Cell(C(1, 12)).sapMark, 0);
    EXPECT_EQ(battle->Cell(C(0, 12)).sapMark, 1);
    // A mark on the engineer's own cell as well shows that the clearing starts at the cell given
    // and goes up to row 0. The value -1 means no mark; 0 and up are marks.
    battle->Cell(C(2, 12)).sapMark = 2;
    battle->ClearSapMarks(C(2, 12));
    for (const int row : {0, 1, 2}) EXPECT_EQ(battle->Cell(C(row, 12)).sapMark, -1) << row;
}

} // namespace
} // namespace army_test

namespace army_test {
namespace {

// A battle view that keeps what it was asked to show.
class ViewLog : public ITacticalView {
public:
    // The text is stored as a string of its own, because a string_view does not keep alive what it
    // points to.
    void ShowMessage(std::string_view text) override { messages.emplace_back(text); }
    void PlayAnimation(int16_t picture, int /*frames*/, int /*cell*/) override { animations.push_back(picture); }
    void ShowBattleEnd(const TBattleEndTexts& texts) override { ends.push_back(texts); }
    // Counts calls, and so cells marched, not moves ordered.
    void AnimateStep(const TTacticalUnit& /*unit*/, int /*from*/, int /*to*/) override { ++steps; }
    int steps = 0;
    std::vector<std::string> messages;
    std::vector<int16_t> animations;
    std::vector<TBattleEndTexts> ends;
};

TEST_F(TacticalRules, AGeneralRalliesByItsLevel) {
    Make({kGeneral, kRegulars, kRegulars}, {kRegulars});
    A(0).fLevel = 2;
    Put(A(0), C(7, 8));
    Put(A(1), C(7, 9));
    Put(A(2), C(6, 8));
    ArmyA(1).fMorale = 100;
    battle->RallyUnit(A(0), A(1));
    // Level 2 with 500 strength adds (2 + 3) x 500 / 10 = 250 to the 100. The second rally would
    // make 600 and is cut to the strength of 500.
    EXPECT_EQ(ArmyA(1).fMorale, 350) << "(level + 3) x strength / 10 more";
    battle->RallyUnit(A(0), A(1));
    EXPECT_EQ(ArmyA(1).fMorale, 500) << "never above the strength";

    // The draw is made once here to learn what it gives, then the same seed is set again so that
    // RallyUnit meets the same number. A draw below 70 rallies the unit and a higher one leaves it
    // routed with no morale.
    SeedGameRandom(31);
    const bool rallies = GameRandom() % 100 < 70;
    SeedGameRandom(31);
    A(2).fState = kTacRouted;
    ArmyA(2).fMorale = 0;
    battle->RallyUnit(A(0), A(2));
    EXPECT_EQ(A(2).fState, rallies ? kTacNormal : kTacRouted);
    EXPECT_EQ(ArmyA(2).fMorale, rallies ? 70 : 0);
}

TEST_F(TacticalRules, ARoutedUnitFleesOffItsRearOrFallsWhenCornered) {
    Make({kRegulars, kRegulars, kRegulars}, {kRegulars, kRegulars, kRegulars, kRegulars, kRegulars});
    Put(A(0), C(7, 2));
    // The enemy stands to the right, so the way to the side's rear at column 0 is open, two
    // columns away.
    Put(D(0), C(7, 5));
    A(0).fState = kTacRouted;
    battle->SelectUnit(A(0));
    battle->Flee(A(0));
    EXPECT_EQ(A(0).fState, kTacLeftField);
    EXPECT_EQ(A(0).fCell, kCellOffField);

    // Hemmed in on every side, an enemy beside it: it is cut down.
    Put(D(1), C(7, 10));
    Put(A(1), C(6, 10));
    Put(A(2), C(6, 11));
    Put(D(2), C(7, 9));
    Put(D(3), C(7, 11));
    Put(D(4), C(8, 10));
    // Its friends fill four of the six cells around D(1) and two enemies the others. Friends block
    // the flight as much as enemies do; D(0) is taken from its earlier place to close the last
    // gap.
    battle->Put(D(0), C(8, 11));
    D(1).fState = kTacRouted;
    battle->SelectUnit(D(1));
    battle->Flee(D(1));
    EXPECT_EQ(D(1).fState, kTacDestroyed);
    EXPECT_EQ(D(1).fStrength, 0);
    // The removed cell tells a unit cut down from one that escaped, which got kCellOffField above.
    EXPECT_EQ(D(1).fCell, kCellRemoved);
    EXPECT_EQ(battle->UnitAt(C(7, 10)), nullptr);
}

// The end window counts each side's destroyed units only, and says so: a side whose units
// all stand, however worn, has lost no unit (it read "no casualties").
TEST_F(TacticalRules, TheEndWindowCountsTheUnitsEachSideLost) {
    Make({kRegulars, kRegulars}, {kRegulars, kRegulars});
    ViewLog view;
    battle->SetView(&view);
    Put(A(0), C(7, 8));
    Put(A(1), C(8, 8));
    Put(D(0), C(7, 9));
    Put(D(1), C(8, 9));
    ArmyA(0).TakeDamage(200, 0); // worn down, still on the field
    ArmyD(0).TakeDamage(600, 600);
    ASSERT_EQ(D(0).fState, kTacDestroyed);
    // This unit helps to end the battle but is not counted as lost: side 1 has one destroyed and
    // one routed, and its text must say one.
    D(1).fState = kTacRouted;
    battle->CheckBattleEnd();
    // Cleared before the first ASSERT, which could leave the test early: the view is a local and
    // is gone by the time the fixture frees the battle.
    battle->SetView(nullptr);
    ASSERT_EQ(view.ends.size(), 1u);
    const std::string& info = view.ends[0].info;
    // The blank line parts the text of side 0 from that of side 1, so each phrase is looked for in
    // its own half.
    const std::string::size_type between = info.find("\n\n");
    ASSERT_NE(between, std::string::npos);
    EXPECT_NE(info.substr(0, between).find("no units lost"), std::string::npos) << info;
    EXPECT_NE(info.substr(between).find("1 unit lost"), std::string::npos) << info;
    EXPECT_EQ(info.find("casualties"), std::string::npos) << "a worn unit has casualties: " << info;
}

struct ClickCase {
    const char* name;
    int cell;
    int code;
    int16_t cursor;
};

TEST_F(TacticalRules, ClicksOfAPersonsSideAreClassifiedWithTheirCursors) {
    Make({kRegulars, kSappers, kGeneral}, {kRegulars, kRegulars, kRegulars}, true, false);
    EXPECT_EQ(battle->ClassifyCell(C(7, 5)), kTacClickNotYours) << "side 1, the computer's, deploys first";
    // Passes the deployment to the person's side 0 at once, without waiting for the computer to
    // place its units.
    battle->HandOver();
    EXPECT_EQ(battle->ClassifyCell(C(7, 5)), kTacClickDeploy);
    EXPECT_EQ(battle->CursorForCell(C(7, 5)), 1004);
    EXPECT_EQ(battle->ClassifyCell(C(7, 9)), kTacClickNotDeployable);

    Put(A(0), C(7, 8));
    Put(A(1), C(3, 8));
    Put(A(2), C(11, 8));
    Put(D(0), C(7, 9));
    Put(D(1), C(7, 12));
    Put(D(2), C(1, 20));
    battle->StartBattle();
    battle->SelectUnit(A(0));
    // A cell can have no action and still its own cursor: an enemy beyond the range of 5 gives
    // 1024, a free cell too far to walk to gives 0. Both have the code kTacClickNone, so the
    // cursor cannot be told from the code alone.
    const ClickCase regulars[] = {
        {"melee", C(7, 9), kTacClickMelee, 1021},
        {"fire", C(7, 12), kTacClickFire, 1020},
        {"out of range", C(1, 20), kTacClickNone, 1024},
        {"move", C(8, 7), kTacClickMove, 1005},
        {"too far", C(13, 2), kTacClickNone, 0},
    };
    for (const ClickCase& c : regulars) {
        EXPECT_EQ(battle->ClassifyCell(c.cell), c.code) << c.name;
        EXPECT_EQ(battle->CursorForCell(c.cell), c.cursor) << c.name;
    }
    battle->SelectUnit(A(1));
    // With works on it the neighbouring cell is there to be demolished; the empty one on the
    // engineer's right is there to dig in.
    battle->Cell(C(2, 8)).works = 2;
    EXPECT_EQ(battle->ClassifyCell(C(2, 8)), kTacClickDemolish);
    EXPECT_EQ(battle->ClassifyCell(C(3, 9)), kTacClickEarthworks);
    EXPECT_EQ(battle->CursorForCell(C(3, 9)), 1023);
    battle->SelectUnit(A(2));
    // The regulars are moved beside the general, where a click on a friend means a rally and not a
    // move.
    Put(A(0), C(11, 9));
    EXPECT_EQ(battle->ClassifyCell(C(11, 9)), kTacClickRally);
    EXPECT_EQ(battle->CursorForCell(C(11, 9)), 1000);
}

TEST_F(TacticalRules, TheToolbarRefusesTargetAndDoneWhileDeploying) {
    ViewLog view;
    Make({kRegulars}, {kRegulars}, true, true);
    battle->SetView(&view);
    battle->DoCommand(MakeId("done"));
    battle->DoCommand(MakeId("targ"));
    // Both commands are refused with the same text, one message for each.
    EXPECT_EQ(view.messages, (std::vector<std::string>(2, "You cannot use these controls while deploying.")));
    battle->SetView(nullptr);
}

TEST_F(TacticalRules, AnEngineerDigsEarthworksOnTheSideItSharesWithItsNeighbour) {
    Make({kSappers}, {kRegulars});
    Put(A(0), C(7, 8));
    battle->BuildEarthworks(A(0), C(7, 9));
    EXPECT_EQ(A(0).fCell, C(7, 9));
    EXPECT_EQ(A(0).fMovesLeft, 0);
    // Bit d marks the side towards direction d: 1, to the right, on the cell that was left and 4,
    // to the left, on the cell entered. Both bits stand for the one shared edge, and 0x80 is set
    // beside them in both cells.
    EXPECT_EQ(battle->Cell(C(7, 8)).worksBits, 0x80 | (1 << 1));
    EXPECT_EQ(battle->Cell(C(7, 9)).worksBits, 0x80 | (1 << 4));
    EXPECT_EQ(battle->Cell(C(7, 8)).works, 0) << "segments are no earthworks";
    EXPECT_EQ(battle->Cell(C(7, 9)).works, 0);
}

struct DiggingCase {
    const char* name;
    int16_t enemyType;
    int enemyColumn; // on the engineer's row; the engineer digs from column 8 into 9
    int movesLeft;   // the engineer's, when it digs
    bool fired;
};

TEST_F(TacticalRules, AnEngineerDiggingInStepsIntoTheEnemysFire) {
    const DiggingCase cases[] = {
        {"regulars beside the new cell", kRegulars, 10, 20, true},
        {"regulars two cells off: its segments are no earthworks", kRegulars, 11, 20, true},
        {"guns fire over the works", kArtillery, 12, 20, true},
        {"no moves left: it digs and steps in all the same", kRegulars, 10, 0, true},
    };
    for (const DiggingCase& c : cases) {
        SCOPED_TRACE(c.name);
        FreeObject(battle);
        battle = nullptr;
        ViewLog view;
        Make({kSappers}, {c.enemyType});
        battle->SetView(&view);
        Put(A(0), C(7, 8));
        Put(D(0), C(7, c.enemyColumn));
        // Overrides the full moves that Put gave, so that the last case digs with none.
        A(0).fMovesLeft = c.movesLeft;
        battle->SelectUnit(A(0));
        battle->BuildEarthworks(A(0), C(7, 9));
        EXPECT_EQ(A(0).fCell, C(7, 9));
        EXPECT_EQ(A(0).fMovesLeft, 0);
        // An enemy that is no longer ready has used its shot, whether or not it hit; the loss of
        // strength is checked apart from it.
        EXPECT_EQ(D(0).fReady, c.fired ? 0 : 1) << "the enemy fired";
        EXPECT_EQ(A(0).fStrength < 500, c.fired);
        EXPECT_EQ(view.steps, 0) << "digging in is not animated as a march";
        // The view lives for one turn of the loop, while the battle stays until the next turn or
        // the fixture frees it.
        battle->SetView(nullptr);
    }
}

// A person's engineer digs from its cell into the next: the segments mark the two cells, and
// a unit standing on a dug cell later takes fire from afar in full, as in the open, where a
// unit holding on earthworks takes 0.8 of it.
TEST_F(TacticalRules, DugSegmentsGiveNoShelterFromFireAtADistance) {
    PersonsEngineerDigs({kSappers, kRegulars});
    if (HasFatalFailure()) return;
    ASSERT_EQ(A(0).fCell, C(7, 9));
    for (const int cell : {C(7, 8), C(7, 9)}) {
        // The lower six bits are the segments, one for each direction; the mask leaves out 0x80,
        // which alone would prove no digging.
        EXPECT_NE(battle->Cell(cell).worksBits & 0x3F, 0) << cell;
        EXPECT_EQ(battle->Cell(cell).works, 0) << cell;
    }

    struct Case {
        const char* what;
        int works; // of the cell the regulars stand on
        int strength;
    };
    for (const Case& c : {Case{"on the dug cell", 0, 400}, Case{"on earthworks", 1, 420}}) {
        SCOPED_TRACE(c.what);
        battle->Cell(C(7, 8)).works = c.works;
        Put(A(1), C(7, 8));
        // The first shot took 100, so the strength is filled up again to make the two results
        // comparable.
        A(1).fStrength = 500;
        Put(D(0), C(9, 9)); // two cells off the regulars, beside the engineer
        D(0).fReady = 1;
        battle->ResolveAttack(D(0), C(7, 8));
        // In the open, and on the dug cell alike, the shot costs the full 100; with works at 1 it
        // costs 100 x 0.8 = 80.
        EXPECT_EQ(A(1).fStrength, c.strength);
    }
}

TEST_F(TacticalRules, MarchesAfterAPersonsEngineerDugInAreStillAnimated) {
    ViewLog view;
    PersonsEngineerDigs({kSappers}, &view);
    // The view must be taken from the battle on this early way out as well, since it dies with the
    // test.
    if (HasFatalFailure()) {
        battle->SetView(nullptr);
        return;
    }
    EXPECT_EQ(view.steps, 0);
    // Ends the engineer's turn; the only other unit on the field is side 1's.
    battle->NextMove();
    ASSERT_EQ(battle->CurrentUnit(), &D(0));
    battle->MoveUnit(D(0), C(3, 13));
    EXPECT_EQ(D(0).fCell, C(3, 13));
    // One cell marched gives one step. Zero would mean that the animation left out for the digging
    // had stayed switched off.
    EXPECT_EQ(view.steps, 1);
    battle->SetView(nullptr);
}

} // namespace
} // namespace army_test
