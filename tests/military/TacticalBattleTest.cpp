// Whole tactical battles played through the command queue: two computer sides from
// deployment to the result written back; a side played by scripted clicks; the land phase
// pausing for a battle with this machine's player and going on once it ends; deployment
// columns and the reserve of units no cell takes; a battle nobody can win; the order of
// turns.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "../engine/EngineTestSupport.h"
#include "ReportTestWorld.h"
#include "TacticalFixture.h"
#include "services/Preferences.h"
#include "engine/SimMgr.h"
#include "framework/Application.h"
#include "military/TacticalView.h"
#include "framework/Ids.h"
#include "military/ArmyMgr.h"
#include "military/MilitaryTexts.h"
#include "services/StringSource.h"

namespace army_test {
namespace {

class OwnerLog : public ILandBattleOwner {
public:
    void EndTacticalBattle(TArmyStack* a, TArmyStack* d, bool attackerWon, int16_t p) override {
        ++calls;
        won = attackerWon;
        province = p;
        attacker = a;
        defender = d;
    }
    int calls = 0;
    bool won = false;
    int16_t province = -1;
    TArmyStack* attacker = nullptr;
    TArmyStack* defender = nullptr;
};

class TacticalBattleTest : public TacticalTest {
protected:
    TacticalBattleTest() { owner = &log; }
    // The strength in battle of each wrapper of the side and that of its unit on the map.
    static std::vector<int> Strengths(const TArmyPlayer& side) {
        std::vector<int> values;
        for (int i = 0; i < side.UnitCount(); ++i) values.push_back(side.UnitAt(i)->fStrength);
        return values;
    }
    static void ExpectWrittenBack(const TArmyPlayer& side) {
        for (int i = 0; i < side.UnitCount(); ++i) {
            const auto& wrapper = static_cast<const TArmyTacUnit&>(*side.UnitAt(i));
            EXPECT_EQ(wrapper.fUnit->Strength(), wrapper.fStrength) << "unit " << i;
        }
    }
    // The person's defending side clicks free cells of its two columns until the battle starts.
    void DeployDefenderByClicks() {
        const int usable = battle->UsableColumns();
        while (!battle->Started()) {
            int free = -1;
            for (int row = 1; row < kLandFieldRows && free < 0; ++row) {
                for (const int column : {usable - 6, usable - 5}) {
                    if (free < 0 && battle->ClassifyCell(C(row, column)) == kTacClickDeploy && battle->UnitAt(C(row, column)) == nullptr)
                        free = C(row, column);
                }
            }
            ASSERT_GE(free, 0);
            battle->ClickCell(free);
        }
    }
    OwnerLog log;
};

TEST_F(TacticalBattleTest, TwoComputerSidesFightFromDeploymentToTheirResultThroughTheQueue) {
    SeedGameRandom(1863);
    Make({kRegulars, kRegulars, kHussars, kArtillery, kGeneral}, {kMinuteMen, kRegulars, kRegulars, kArtillery});
    EXPECT_EQ(battle->SideToMove(), 1);
    side1->StartTurn(); // the defender deploys, then the attacker, and the first unit acts
    EXPECT_TRUE(battle->Started());
    EXPECT_EQ(log.calls, 0) << "nothing ends before the queue runs";
    h.headless.drain();

    ASSERT_EQ(log.calls, 1);
    EXPECT_EQ(log.province, kTarget);
    EXPECT_EQ(log.attacker, stackA);
    EXPECT_EQ(log.defender, stackB);
    EXPECT_TRUE(battle->IsOver());
    // The attackers' guns and hussars are beaten, their regulars routed: the defender holds.
    EXPECT_EQ(battle->Result(), kSide1Won);
    EXPECT_FALSE(log.won);
    EXPECT_EQ(Strengths(*side0), (std::vector<int>{74, 200, 60, 0, 450}));
    EXPECT_EQ(Strengths(*side1), (std::vector<int>{388, 500, 500, 0}));
    ExpectWrittenBack(*side0);
    ExpectWrittenBack(*side1);
}

TEST_F(TacticalBattleTest, MovesGoThroughTheApplicationsQueueAndAFreedBattleTakesNone) {
    TApplication app;
    SeedGameRandom(9);
    Make({kArtillery, kArtillery, kRegulars}, {kMinuteMen});
    side1->StartTurn();
    EXPECT_FALSE(battle->Moving()) << "the first unit acted and posted the next move";
    h.headless.drain();
    EXPECT_EQ(log.calls, 1);

    FreeObject(battle);
    battle = nullptr;
    Make({kRegulars}, {kRegulars});
    side1->StartTurn();
    FreeObject(battle); // a move is still queued
    battle = nullptr;
    h.headless.drain();
    EXPECT_EQ(log.calls, 1);
}

TEST_F(TacticalBattleTest, EachSideDeploysInItsOwnColumnsAndTheRestWaitInReserve) {
    std::vector<int16_t> many(30, kRegulars);
    many[0] = kHussars;
    Make(many, {kRegulars, kArtillery}, true, true);
    const int usable = battle->UsableColumns();
    side1->PlayAutomatically(); // a person's side asked to deploy for itself
    EXPECT_EQ(battle->SideToMove(), 0);
    side0->PlayAutomatically();
    ASSERT_TRUE(battle->Started());

    int placed = 0;
    for (int i = 0; i < side0->UnitCount(); ++i) {
        const TTacticalUnit& unit = A(i);
        if (unit.fCell == kCellOffField) continue;
        ++placed;
        EXPECT_TRUE(battle->Column(unit.fCell) == 5 || battle->Column(unit.fCell) == 6) << i;
    }
    EXPECT_EQ(placed, 28) << "two columns of rows 1..14";
    EXPECT_EQ(battle->Column(A(0).fCell), 6) << "mounted troops deploy in the second column";
    EXPECT_EQ(battle->Row(A(0).fCell), 7);
    EXPECT_EQ(battle->Column(D(0).fCell), usable - 6);
    EXPECT_EQ(battle->Column(D(1).fCell), usable - 5);
    EXPECT_EQ(battle->Row(D(1).fCell), 7);

    // The reserve takes no turn and does not keep the battle alive.
    for (TTacticalUnit* unit : battle->Units()) {
        if (!unit->IsOnField()) {
            EXPECT_NE(battle->CurrentUnit(), unit);
        }
    }
    for (int i = 0; i < side0->UnitCount(); ++i) {
        if (A(i).IsOnField()) A(i).fState = kTacRouted;
    }
    battle->CheckBattleEnd();
    EXPECT_EQ(battle->Result(), kSide1Won);
}

TEST_F(TacticalBattleTest, ABattleNobodyCanWinEndsAfterTwoHundredRoundsWithTheDefenderHolding) {
    SeedGameRandom(5);
    Make({kGeneral}, {kGeneral});
    side1->StartTurn();
    h.headless.drain();
    ASSERT_EQ(log.calls, 1);
    EXPECT_FALSE(log.won);
    EXPECT_EQ(battle->Rounds(), kMostBattleRounds);
    EXPECT_EQ(A(0).fStrength, 500);
}

TEST_F(TacticalBattleTest, ABattleTheDefenderHoldsShowsItsEndToWhoeverWatches) {
    struct EndView : ITacticalView {
        void ShowBattleEnd(const TBattleEndTexts&) override { ++ends; }
        int ends = 0;
    } view;
    SeedGameRandom(5);
    Make({kGeneral}, {kGeneral});
    battle->SetView(&view);
    side1->StartTurn();
    h.headless.drain();
    ASSERT_EQ(log.calls, 1);
    EXPECT_EQ(battle->Rounds(), kMostBattleRounds);
    EXPECT_EQ(view.ends, 1);
    battle->SetView(nullptr);
}

TEST_F(TacticalBattleTest, UnitsThatTieOnEveryKeyKeepTheirPlaceInTheList) {
    Make({kRegulars, kRegulars, kRegulars}, {kRegulars, kRegulars, kRegulars});
    const std::vector<TTacticalUnit*> before = battle->Units();
    for (int i = 0; i < 3; ++i) {
        Put(A(i), C(3 + 2 * i, 5));
        Put(D(i), C(3 + 2 * i, 12));
    }
    for (TTacticalUnit* unit : before) unit->fInitiative = 77;
    battle->StartBattle();
    EXPECT_EQ(battle->Units(), before);
}

// Side 1 is a person's: it deploys and plays each of its units by clicks (it fires at
// the first enemy it can hit, else ends the unit's turn); side 0 is the computer's.
TEST_F(TacticalBattleTest, ASidePlayedByClicksFightsItsBattleToTheEnd) {
    SeedGameRandom(77);
    Make({kRegulars, kRegulars, kHussars, kArtillery}, {kRegulars, kRegulars, kGrenadiers}, false, true);
    side1->StartTurn();
    EXPECT_FALSE(battle->Started());
    EXPECT_EQ(battle->ClassifyCell(C(7, 5)), kTacClickNotDeployable);
    ASSERT_NO_FATAL_FAILURE(DeployDefenderByClicks());
    int clicks = 0;
    for (int guard = 0; guard < 200000 && log.calls == 0; ++guard) {
        if (battle->Result() == kBattleRunning && battle->Moving() && battle->SideToMove() == 1) {
            for (TTacticalUnit* enemy : battle->Units()) {
                if (!enemy->IsOnField() || enemy->fSide != 0) continue;
                const int code = battle->ClassifyCell(enemy->fCell);
                if (code == kTacClickFire || code == kTacClickMelee) {
                    battle->ClickCell(enemy->fCell);
                    ++clicks;
                    break;
                }
            }
            if (battle->Moving() && battle->CurrentUnit()->IsOnField()) {
                // Nothing to hit: a step toward the nearest enemy.
                const int from = battle->CurrentUnit()->fCell;
                int best = -1;
                int bestDistance = 1000;
                for (int cell = 0; cell < kLandFieldCells; ++cell) {
                    if (battle->ClassifyCell(cell) != kTacClickMove) continue;
                    for (const TTacticalUnit* enemy : battle->Units()) {
                        if (enemy->fSide == 0 && enemy->IsOnField() && battle->HexDistance(cell, enemy->fCell) < bestDistance) {
                            bestDistance = battle->HexDistance(cell, enemy->fCell);
                            best = cell;
                        }
                    }
                }
                if (best >= 0 && best != from) {
                    battle->ClickCell(best);
                    ++clicks;
                }
            }
            if (battle->Moving()) battle->DoCommand(MakeId("done"));
            continue;
        }
        if (h.headless.drain(1) == 0) break;
    }
    ASSERT_EQ(log.calls, 1);
    EXPECT_GT(clicks, 0);
    EXPECT_EQ(battle->Result(), kSide0Won);
    EXPECT_TRUE(log.won);
    EXPECT_EQ(Strengths(*side0), (std::vector<int>{500, 500, 244, 500}));
    EXPECT_EQ(Strengths(*side1), (std::vector<int>{100, 207, 100}));
    ExpectWrittenBack(*side0);
    ExpectWrittenBack(*side1);
}

class TacticalPhaseTest : public TacticalTest {
protected:
    TacticalPhaseTest() {
        report.localPower = kPowerA;
        h.services.AddPower(kPowerA).human = true;
        mgr.Init();
    }
    ReportTestWorld report;
    TArmyMgr mgr{report};
};

TEST_F(TacticalPhaseTest, TheLandPhaseWaitsForTheBattleThenReportsAndPostsTheNextStep) {
    h.Sim().fPrefs[kPrefTacticalLandBattles] = 1;
    ITacticalView watching;
    h.services.battleView = &watching;
    h.services.noticeAnswer = 1; // the person lets the generals deploy
    for (const int16_t type : {kArtillery, kArtillery, kRegulars, kRegulars}) {
        Soldier(type, kHomeA, kPowerA).SetOrder(kUnitMoving, kTarget);
    }
    TMilitaryUnit& defender = Soldier(kMinuteMen, kTarget, kPowerB);
    SeedGameRandom(4242);
    const int postedBefore = h.StepsPosted();
    mgr.DoPhase();

    ASSERT_NE(mgr.TacticalBattle(), nullptr);
    EXPECT_EQ(h.StepsPosted(), postedBefore) << "the phase waits";
    const CallLog calls = h.services.TakeLog();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "ShowBattleScreen 3800 2"), calls.end());
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(), [](const std::string& c) { return c.rfind("AskNotice 4", 0) == 0; }), 1);
    TArmyBattle& fought = *mgr.TacticalBattle();
    EXPECT_TRUE(fought.Started());
    fought.Side(0)->PlayAutomatically(); // and then to fight
    h.headless.drain();

    EXPECT_EQ(mgr.TacticalBattle(), nullptr) << "freed when the phase went on";
    EXPECT_EQ(h.StepsPosted(), postedBefore + 1);
    ASSERT_EQ(mgr.BattleReportCount(), 1);
    EXPECT_EQ(mgr.Reports().At(1)->fWinner, 0);
    EXPECT_EQ(Province(kTarget).fOwner, kPowerA);
    if (GreatPowerCountry(kPowerB)->Army().IndexOf(&defender) > 0) {
        EXPECT_NE(defender.Location(), kTarget);
    }
}

// The view as the person's side speaks to it: the hints of its info bar, in order.
struct HintLog : ITacticalView {
    void ShowHint(std::string_view text) override { hints.emplace_back(text); }
    std::vector<std::string> hints;
};

// The person's attack comes to the field with the deployment notice answered `answer`.
class DeploymentNoticeTest : public TacticalPhaseTest {
protected:
    TArmyBattle& Attack(int32_t answer) {
        h.Sim().fPrefs[kPrefTacticalLandBattles] = 1;
        h.services.battleView = &view;
        h.services.noticeAnswer = answer;
        for (const int16_t type : {kArtillery, kRegulars}) Soldier(type, kHomeA, kPowerA).SetOrder(kUnitMoving, kTarget);
        Soldier(kMinuteMen, kTarget, kPowerB);
        SeedGameRandom(4242);
        mgr.DoPhase();
        EXPECT_NE(mgr.TacticalBattle(), nullptr);
        return *mgr.TacticalBattle();
    }
    HintLog view;
    TestStrings texts{{{GameStringId(kBattleTextList, 15), "Move the marked unit"}}};
    const std::vector<std::string> shown{"Move the marked unit"};
    const std::vector<std::string> shownAndTaken{"Move the marked unit", ""};
};

// With OK the generals deploy the person's side, the battle starts and the info bar says what
// the field waits for; the side the person then leaves to the generals ("auto") takes the
// hint away.
TEST_F(DeploymentNoticeTest, OkayLetsTheGeneralsDeployAndTheInfoBarSaysWhatTheFieldWaitsFor) {
    TArmyBattle& fought = Attack(1);
    EXPECT_TRUE(fought.Started());
    EXPECT_EQ(view.hints, shown);
    fought.Side(0)->PlayAutomatically();
    EXPECT_EQ(view.hints, shownAndTaken);
    h.headless.drain();
    EXPECT_EQ(mgr.TacticalBattle(), nullptr);
}

// With Cancel nobody deploys the person's side: its columns wait for clicks and nothing is
// hinted; the tool bar's "auto" while deploying has the generals deploy after all, with the
// same hint.
TEST_F(DeploymentNoticeTest, CancelLeavesTheDeploymentToThePerson) {
    TArmyBattle& fought = Attack(0);
    EXPECT_FALSE(fought.Started());
    EXPECT_EQ(fought.SideToMove(), 0) << "the person's side deploys by clicks";
    EXPECT_TRUE(view.hints.empty());
    fought.DoCommand(MakeId("auto"));
    EXPECT_TRUE(fought.Started());
    EXPECT_EQ(view.hints, shown);
    fought.Side(0)->PlayAutomatically();
    h.headless.drain();
    EXPECT_EQ(mgr.TacticalBattle(), nullptr);
}

// With no battle screen to click on, the person's side is fought by the computer: nothing
// asks the person to deploy and the phase goes on once the queue is drained.
TEST_F(TacticalPhaseTest, WithoutABattleViewTheComputerFightsThePersonsSideToTheEnd) {
    h.Sim().fPrefs[kPrefTacticalLandBattles] = 1;
    for (const int16_t type : {kArtillery, kRegulars, kRegulars}) {
        Soldier(type, kHomeA, kPowerA).SetOrder(kUnitMoving, kTarget);
    }
    Soldier(kMinuteMen, kTarget, kPowerB);
    SeedGameRandom(4242);
    const int postedBefore = h.StepsPosted();
    mgr.DoPhase();
    const CallLog calls = h.services.TakeLog();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "ShowBattleScreen 3800 2"), calls.end());
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(), [](const std::string& c) { return c.rfind("AskNotice", 0) == 0; }), 0);
    h.headless.drain();
    EXPECT_EQ(mgr.TacticalBattle(), nullptr);
    EXPECT_EQ(h.StepsPosted(), postedBefore + 1);
    EXPECT_EQ(mgr.BattleReportCount(), 1);
}

TEST_F(TacticalPhaseTest, BattlesWithoutThisMachinesPlayerOrWithTheOptionOffAreFoughtAutomatically) {
    for (const bool option : {false, true}) {
        SCOPED_TRACE(option ? "computer against computer" : "option off");
        h.Sim().fPrefs[kPrefTacticalLandBattles] = option ? 1 : 0;
        h.services.Power(kPowerA)->human = !option;
        TMilitaryUnit& attacker = Soldier(kArmour, kHomeA, kPowerA);
        attacker.SetOrder(kUnitMoving, kTarget);
        Soldier(kRegulars, kTarget, kPowerB);
        mgr.DoPhase();
        EXPECT_EQ(mgr.TacticalBattle(), nullptr);
        const CallLog calls = h.services.TakeLog();
        EXPECT_EQ(std::find(calls.begin(), calls.end(), "ShowBattleScreen 3800 2"), calls.end());
        Province(kTarget, kPowerB, {kHomeA, kRefugeB, kSideA, kOtherB});
    }
}

struct EndCount : ITacticalView {
    void ShowBattleEnd(const TBattleEndTexts&) override { ++ends; }
    int ends = 0;
};

// The person leaves the field on its own move, while deploying or in the fight: the battle
// ends at once as lost for that side, nobody losing strength by the leaving.
TEST_F(TacticalBattleTest, APersonsSideThatRetreatsLosesTheBattleKeepingItsStrength) {
    for (const bool deploying : {true, false}) {
        SCOPED_TRACE(deploying ? "while deploying" : "in the fight");
        FreeObject(battle);
        battle = nullptr;
        log = OwnerLog();
        SeedGameRandom(41);
        Make({kRegulars, kRegulars, kArtillery}, {kRegulars, kGrenadiers}, false, true);
        EndCount view;
        battle->SetView(&view);
        side1->StartTurn();
        if (!deploying) {
            ASSERT_NO_FATAL_FAILURE(DeployDefenderByClicks());
            for (int guard = 0; guard < 10000 && !(battle->Moving() && battle->SideToMove() == 1); ++guard) {
                if (h.headless.drain(1) == 0) break;
            }
            ASSERT_TRUE(battle->Moving() && battle->SideToMove() == 1) << "the person's unit is to move";
        }
        const std::vector<int> before0 = Strengths(*side0);
        const std::vector<int> before1 = Strengths(*side1);
        battle->DoCommand(MakeId("retr"));
        battle->DoCommand(MakeId("retr")); // a second click finds the battle decided
        EXPECT_EQ(battle->Result(), kSide0Won);
        EXPECT_EQ(view.ends, 1) << "the person is shown how it ended, once";
        h.headless.drain();
        ASSERT_EQ(log.calls, 1);
        EXPECT_TRUE(log.won) << "the attacker takes the province";
        EXPECT_EQ(Strengths(*side0), before0);
        EXPECT_EQ(Strengths(*side1), before1);
        ExpectWrittenBack(*side1);
        battle->SetView(nullptr);
    }
}

// Only the person whose side is to move can leave.
TEST_F(TacticalBattleTest, ARetreatOnTheComputersMoveDoesNothing) {
    Make({kRegulars}, {kRegulars}, true, false);
    ASSERT_EQ(battle->SideToMove(), 1) << "the computer's defender deploys first";
    battle->DoCommand(MakeId("retr"));
    EXPECT_EQ(battle->Result(), kBattleRunning);
    h.headless.drain();
    EXPECT_EQ(log.calls, 0);
}

} // namespace
} // namespace army_test
