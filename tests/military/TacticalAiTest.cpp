// The battle AI of a computer side: postures from the two sides' strengths (also when a
// side has nothing of a kind), the behaviour each posture gives each kind of unit, the
// cell scorers, the ranks of targets, and the choice of a move.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "TacticalFixture.h"

namespace army_test {
namespace {

// The engineers of these tests: the one type whose behaviour in posture 3 depends on whether the
// field has works.
constexpr int16_t kSappersType = 24;

class TacticalAi : public TacticalTest {
protected:
    // Lists the behaviours in the order of the side's units, which is the order of the types given
    // to Make, so expected lists can be read against that call.
    std::vector<int> Behaviours(const TArmyPlayer& side) {
        std::vector<int> values;
        for (int i = 0; i < side.UnitCount(); ++i) values.push_back(side.UnitAt(i)->fBehaviour);
        return values;
    }
};

// One battle line-up and the posture expected from it. attackerChooses picks side 0 or side 1 as
// the side that decides, and start is handed to ChoosePosture, which can answer differently for
// the same armies: two batteries against regulars give 3 at the start but 1 later.
struct PostureCase {
    const char* name;
    std::vector<int16_t> attackers;
    std::vector<int16_t> defenders;
    bool attackerChooses;
    bool start;
    int posture;
};

TEST_F(TacticalAi, PosturesFollowTheStrengthsAndANothingOnTheOtherSideIsOverwhelming) {
    // Several rows leave one side with generals only, so that a strength used as divisor is 0.
    // Something against nothing counts as overwhelming, while 0 against 0 does not and ends in
    // posture 1.
    const PostureCase cases[] = {
        {"guns that outshoot the defence three times", {kArtillery, kArtillery}, {kRegulars}, true, true, 3},
        {"the same later in the battle", {kArtillery, kArtillery}, {kRegulars}, true, false, 1},
        {"attack far above the defence", {kArmour, kArmour, kArmour}, {kMinuteMen}, true, false, 4},
        {"attack above the defence", {kGrenadiers, kGrenadiers}, {kRegulars}, true, false, 5},
        {"attack below the defence", {kMinuteMen}, {kRegulars, kRegulars, kRegulars}, true, false, 1},
        {"bombard against generals only (S3/T3 with T3 0)", {kRegulars}, {kGeneral}, true, true, 3},
        {"attack against generals only (S1/T0 with T0 0)", {kRegulars}, {kGeneral}, true, false, 4},
        {"generals against generals (0/0)", {kGeneral}, {kGeneral}, true, true, 1},
        {"defence against generals (S1/T1 with T1 0)", {kGeneral}, {kRegulars}, false, true, 2},
        {"defence against generals only, itself generals (S0/T1 0/0)", {kGeneral}, {kGeneral}, false, true, 1},
        {"a defence far stronger", {kMinuteMen}, {kArmour, kArmour}, false, true, 2},
        {"a defence outranged", {kArtillery, kRegulars}, {kRegulars, kRegulars}, false, true, 2},
        {"a weak defence", {kArmour, kArmour, kArmour}, {kMinuteMen}, false, true, 1},
    };
    for (const PostureCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a fresh battle. The old one is freed and the pointer cleared first, so
        // that nothing holds a deleted battle until Make sets the new one.
        FreeObject(battle);
        battle = nullptr;
        Make(c.attackers, c.defenders);
        // This reference must be taken after Make, since the sides belong to the battle just
        // built.
        TArmyPlayer& side = c.attackerChooses ? *side0 : *side1;
        side.ChoosePosture(c.start);
        EXPECT_EQ(side.Posture(), c.posture);
    }
}

TEST_F(TacticalAi, PostureThreeSendsEngineersAndGunsToTheSiegeAndTheRestToHold) {
    Make({kArtillery, kArtillery, kSappersType, kGeneral, kRegulars, kHussars}, {kMinuteMen});
    side0->ChoosePosture(true);
    ASSERT_EQ(side0->Posture(), 3);
    EXPECT_EQ(Behaviours(*side0), (std::vector<int>{8, 8, 15, 14, 1, 1}));
    // Works on a single cell are enough to turn the engineers from 15 to 16 when the posture is
    // chosen again; the other five units keep their behaviour.
    battle->Cell(174).works = 2;
    side0->ChoosePosture(true);
    EXPECT_EQ(Behaviours(*side0), (std::vector<int>{8, 8, 16, 14, 1, 1}));
}

// The two postures treat routed units differently. Posture 1 gives the routed regulars 15 like the
// hussars and the general, while posture 2 skips a routed unit.
TEST_F(TacticalAi, PostureOneSetsEveryUnitAndPostureTwoLeavesTheRouted) {
    Make({kArmour, kArmour, kArmour}, {kMinuteMen, kRegulars, kHussars, kGeneral});
    D(1).fState = kTacRouted;
    side1->ChoosePosture(true);
    ASSERT_EQ(side1->Posture(), 1);
    EXPECT_EQ(Behaviours(*side1), (std::vector<int>{0, 15, 15, 15}));

    FreeObject(battle);
    battle = nullptr;
    Make({kMinuteMen}, {kRegulars, kArmour, kArtillery, kGeneral});
    // 6 is a marker set beforehand: finding it unchanged shows that the routed unit was passed
    // over and not given a new behaviour.
    D(0).fBehaviour = 6;
    D(0).fState = kTacRouted;
    side1->ChoosePosture(true);
    ASSERT_EQ(side1->Posture(), 2);
    EXPECT_EQ(Behaviours(*side1), (std::vector<int>{6, 15, 9, 14}));
}

// The two guns ask for two escorts, which the three infantry units can supply after one has taken
// the line, so the hussars are left with 12.
TEST_F(TacticalAi, PostureZeroPairsInfantryAndHorseWithTheGuns) {
    Make({kRegulars, kRegulars, kRegulars, kRegulars}, {kRegulars, kRegulars, kRegulars, kArtillery, kArtillery, kHussars});
    side1->ChoosePosture(true);
    ASSERT_EQ(side1->Posture(), 0);
    // The first infantry holds the line, the next two escort the guns, the third would hold
    // again; the hussars escort only when infantry is short.
    EXPECT_EQ(Behaviours(*side1), (std::vector<int>{0, 1, 1, 9, 9, 12}));
}

// flags holds the bits that TargetFlags returns, and rank is the place of the first matching mask
// in the list of that behaviour, so 0 is the first one tried.
struct RankCase {
    int behaviour;
    int flags;
    int rank;
};

TEST(TacticalTargets, RanksAreTheFirstMaskWhoseBitsTheTargetHas) {
    // Single bits move a target down the list. For behaviour 2, flags 0x11 | 0x40 give rank 2, but
    // without the 0x10 bit the target falls to rank 6, and with 0x20 in place of 0x40 as well to
    // rank 7.
    const RankCase cases[] = {
        {0, 0x2 | 0x40, 0},  {0, 0x4 | 0x40, 1},  {0, 0x1 | 0x40, 2},  {9, 0x1 | 0x20, 2},
        {2, 0x14 | 0x40, 0}, {2, 0x11 | 0x40, 2}, {2, 0x11 | 0x20, 3}, {2, 0x1 | 0x40, 6},
        {2, 0x1 | 0x20, 7},  {8, 0x82 | 0x40, 0}, {8, 0x2 | 0x40, 3},  {11, 0x101 | 0x20, 0},
        {11, 0x1 | 0x20, 6}, {4, 0x1 | 0x20, 3},  {3, 0x1 | 0x20, 0},  {15, 0x1 | 0x40, 2},
    };
    for (const RankCase& c : cases) {
        EXPECT_EQ(TargetRank(c.behaviour, c.flags), c.rank) << "behaviour " << c.behaviour << " flags " << c.flags;
    }
}

TEST_F(TacticalAi, TargetFlagsDescribeTheEnemyAndWhereItStands) {
    Make({kRegulars}, {kRegulars, kHussars, kArtillery});
    Put(A(0), C(7, 8));
    Put(D(0), C(7, 9));
    Put(D(1), C(13, 10));
    Put(D(2), C(3, 6));
    // The works lie under D(0), which therefore gets 0x20 where the two units on bare ground get
    // 0x40. The lowest bits follow the type: 0x1 for the regulars, 0x2 for the hussars and 0x4 for
    // the artillery.
    battle->Cell(C(7, 9)).works = 1;
    EXPECT_EQ(side0->TargetFlags(A(0).fCell, D(0)), 0x1 | 0x10 | 0x20 | 0x80);
    EXPECT_EQ(side0->TargetFlags(A(0).fCell, D(1)), 0x2 | 0x40 | 0x80 | 0x100);
    EXPECT_EQ(side0->TargetFlags(A(0).fCell, D(2)), 0x4 | 0x40);
}

// scorer is the number passed to Score, and cell is the place being judged, which need not be
// where the unit stands.
struct ScoreCase {
    const char* name;
    int scorer;
    int cell;
    int value;
};

TEST_F(TacticalAi, ScorersValueACellForTheUnit) {
    Make({kRegulars, kRegulars}, {kRegulars, kArtillery});
    Put(A(0), C(7, 8));
    Put(A(1), C(5, 8));
    Put(D(0), C(7, 13));
    Put(D(1), C(9, 20));
    // The second attacker is a prop for two scorers: its behaviour 4 feeds scorer 7, and its
    // morale of 100 makes it the shaken friend of scorer 11.
    A(1).fBehaviour = 4;
    ArmyA(1).fMorale = 100;
    battle->Cell(C(3, 7)).works = 1;
    battle->Cell(C(2, 3)).terrain = kFieldWoods;
    // The positions above are tuned to these values, so moving a unit changes several rows at
    // once. The row and column scorers are limited: row 14 counts as 13, and column 3 as 7.
    const ScoreCase cases[] = {
        {"stay on its own cell", 0, C(7, 8), 10},
        {"stay elsewhere", 0, C(7, 9), 0},
        {"can fire from range 5", 1, C(7, 8), 10},
        {"cannot fire from afar", 1, C(1, 2), 0},
        {"hold the line on works", 2, C(3, 7), 100},
        {"hold the line beside nobody", 2, C(11, 7), 80},
        {"hold the line elsewhere", 2, C(11, 8), 0},
        {"best target in range: infantry in the open", 3, C(7, 9), 20},
        {"best adjacent target", 4, C(7, 12), 30},
        {"row", 5, C(9, 3), 9},
        {"row 14 counts 13", 5, C(14, 3), 13},
        {"column at least 7", 6, C(9, 3), 7},
        {"column", 6, C(9, 11), 11},
        {"near a unit with behaviour 4", 7, C(7, 9), 10},
        {"far from it", 7, C(13, 20), 0},
        {"exposed to both guns and rifles", 8, C(7, 11), 2},
        {"exposed to the guns only", 8, C(13, 18), 1},
        {"out of everyone's range", 8, C(7, 2), 0},
        {"cover in woods", 9, C(2, 3), 10},
        {"near the west edge", 10, C(4, 3), 10},
        {"beside a shaken friend", 11, C(4, 8), 10},
        {"advance for side 0", 12, C(8, 4), 80},
    };
    for (const ScoreCase& c : cases) EXPECT_EQ(side0->Score(A(0), c.scorer, c.cell), c.value) << c.name;
    // Advancing is mirrored for the two sides: at this cell side 0 gets 10 x 8 = 80, while side 1
    // counts the same 8 back from the usable width.
    EXPECT_EQ(side1->Score(D(0), 12, C(8, 4)), 10 * (battle->UsableColumns() - 8));
}

TEST_F(TacticalAi, ChooseMoveTakesTheFirstBestReachableCellAndScoresTheRestZero) {
    Make({kRegulars}, {kRegulars});
    Put(A(0), C(7, 8));
    // ChooseMove picks among the cells of the last ComputeReach, so the reach has to be computed
    // for this unit first. Negative reach marks a cell it cannot get to.
    battle->ComputeReach(A(0));
    const int chosen = side0->ChooseMove(A(0), 15); // advance, shun exposure
    // The chosen cell is used as an index below, so the test stops here if there is none.
    ASSERT_GE(chosen, 0);
    EXPECT_GE(battle->ReachAt(chosen), 0);
    for (int cell = 0; cell < kLandFieldCells; ++cell) {
        if (battle->ReachAt(cell) < 0) {
            EXPECT_EQ(battle->ScoreAt(cell), 0) << cell;
        } else {
            EXPECT_LE(battle->ScoreAt(cell), battle->ScoreAt(chosen)) << cell;
        }
    }
    // The enemy side lies toward higher x, so a real advance must end beyond the starting cell.
    EXPECT_GT(battle->DoubledX(chosen), battle->DoubledX(C(7, 8)));

    // Off the field the unit reaches no cell, and -1 tells the caller that there is no move. The
    // reach is computed again because the earlier one belongs to the old position.
    battle->Lift(A(0), kCellOffField);
    battle->ComputeReach(A(0));
    EXPECT_EQ(side0->ChooseMove(A(0), 15), -1);
}

} // namespace
} // namespace army_test
