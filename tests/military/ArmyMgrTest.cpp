// The army manager: the codes and cursors of clicks in army mode; transport paid for long
// moves and refunded when they are cancelled; the land phase on the small world of
// ArmyFixture.h (stacks across provinces, an empty province taken without a report, a battle
// with a known winner, a captured capital, healing, the end of the phase freeing lost units);
// and the manager's stream.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "../engine/EngineTestSupport.h"
#include "../framework/MemoryStreamSupport.h"
#include "ArmyFixture.h"
#include "ReportTestWorld.h"
#include "economy/Minor.h"
#include "economy/Tables.h"
#include "engine/SimMgr.h"
#include "services/MapScreen.h"
#include "services/StringSource.h"
#include "framework/Failure.h"
#include "framework/Random.h"
#include "framework/Stream.h"
#include "map/HexGeometry.h"
#include "map/Town.h"
#include "military/ArmyMgr.h"
#include "port/plat/ByteBuffer.h"

namespace army_test {
namespace {

constexpr int16_t kFarA = 15; // power A's, touching nothing

class ArmyMgrTest : public ArmyTest {
protected:
    ArmyMgrTest() {
        report.localPower = kPowerA;
        Province(kFarA, kPowerA, {});
        mgr.Init();
    }
    // A tile of the province, with its fields as a click reads them.
    int16_t TileOf(int16_t province, bool city = false, TTileMarker marker = kMarkerNone) {
        const int16_t tile = static_cast<int16_t>(TileIndex(province + 20, 3));
        TileRec& rec = *world.fMap.GetTile(tile);
        rec.fTerrain = province < 0 ? kTerrainSea : kTerrainOpen;
        rec.fProvince = province;
        rec.fOwner = province < 0 ? kOwnerNone : Province(province).fOwner;
        rec.fSite = city ? 0x20 : 0;
        rec.fMarker = marker;
        return tile;
    }
    TGreatPower& PowerA() { return *GreatPowerCountry(kPowerA); }
    static int32_t Arms(int16_t type) { return UnitTypeArmsCost(type); }

    ReportTestWorld report;
    TArmyMgr mgr{report};
    TestStrings strings{{{GameStringId(kArmyMessageList, 0), "Need [2] transport, have [1]."}}};
};

// --- clicks and cursors ---------------------------------------------------------------------

struct ClickCase {
    const char* name;
    int16_t selected;    // -1 none
    int16_t province;    // the tile's; -1 sea
    bool city;
    TTileMarker marker;
    int16_t mode;
    bool developer;      // reach an enemy without a war
    bool reachBySea;     // the target marks power A as reaching it by sea
    int16_t code;
    int16_t cursor;
};

TEST_F(ArmyMgrTest, ClickCodesAndCursorsFollowTheTileAndTheSelection) {
    Province(kHomeA, kPowerA, {kTarget, kSideA});
    Soldier(kRegulars, kHomeA, kPowerA);
    const ClickCase cases[] = {
        {"plain land, nothing selected", -1, kTarget, false, kMarkerNone, 1, false, false, 0, 0},
        {"own city, nothing selected", -1, kHomeA, true, kMarkerNone, 1, false, false, 2, 1000},
        {"foreign city, nothing selected", -1, kTarget, true, kMarkerNone, 1, false, false, 8, 1010},
        {"marker, nothing selected", -1, kTarget, false, kMarkerArmyMove, 1, false, false, 6, 1011},
        {"city on the overview (mode 2)", -1, kHomeA, true, kMarkerNone, 2, false, false, 0, 0},
        {"sea", kHomeA, -1, false, kMarkerNone, 1, false, false, 1, 1008},
        {"marker", kHomeA, kTarget, false, kMarkerArmyAttack, 1, false, false, 6, 1011},
        {"the selected province", kHomeA, kHomeA, false, kMarkerNone, 1, false, false, 0, 0},
        {"the selected city", kHomeA, kHomeA, true, kMarkerNone, 1, false, false, 7, 1011},
        {"friendly neighbour", kHomeA, kSideA, false, kMarkerNone, 1, false, false, 3, 1005},
        {"friendly far away", kHomeA, kFarA, false, kMarkerNone, 1, false, false, 4, 1006},
        {"friendly city", kHomeA, kSideA, true, kMarkerNone, 1, false, false, 2, 1000},
        {"friendly, nobody to move", kSideA, kHomeA, false, kMarkerNone, 1, false, false, 1, 1008},
        {"enemy neighbour at peace", kHomeA, kTarget, false, kMarkerNone, 1, false, false, 1, 1008},
        {"enemy neighbour, developer", kHomeA, kTarget, false, kMarkerNone, 1, true, false, 5, 1007},
        {"enemy out of reach", kHomeA, kOtherB, false, kMarkerNone, 1, true, false, 1, 1008},
        {"enemy reached by sea", kHomeA, kOtherB, false, kMarkerNone, 1, true, true, 5, 1007},
        {"enemy city", kHomeA, kTarget, true, kMarkerNone, 1, true, false, 8, 1010},
    };
    for (const ClickCase& c : cases) {
        SCOPED_TRACE(c.name);
        report.developer = c.developer;
        Province(kOtherB).fMarks = c.reachBySea ? static_cast<uint8_t>(1u << kPowerA) : uint8_t{0};
        mgr.SelectProvince(c.selected);
        const int16_t tile = TileOf(c.province, c.city, c.marker);
        EXPECT_EQ(mgr.SelectionClickCode(tile, c.mode), c.code);
        EXPECT_EQ(mgr.ArmyCursor(tile, c.mode), c.cursor);
    }
}

TEST_F(ArmyMgrTest, CursorTableCoversEveryCodeAndNothingElse) {
    const int16_t without[] = {0, 0, 1000, 0, 0, 0, 1011, 0, 1010};
    const int16_t with[] = {0, 1008, 1000, 1005, 1006, 1007, 1011, 1011, 1010};
    for (int16_t code = 0; code <= 8; ++code) {
        EXPECT_EQ(ArmyClickCursor(code, false), without[code]) << code;
        EXPECT_EQ(ArmyClickCursor(code, true), with[code]) << code;
    }
    EXPECT_EQ(ArmyClickCursor(-1, true), 0);
    EXPECT_EQ(ArmyClickCursor(9, true), 0);
}

TEST_F(ArmyMgrTest, ClickingAFriendlyNeighbourOrdersTheMoveAndMarksTheTile) {
    Province(kHomeA, kPowerA, {kTarget, kSideA});
    const int16_t marker = TileOf(kSideA);
    Province(kSideA).fMarkerTiles[1] = marker;
    TMilitaryUnit& regulars = Soldier(kRegulars, kHomeA, kPowerA);
    TMilitaryUnit& militia = Soldier(kMinuteMen, kHomeA, kPowerA); // class 0 stays
    mgr.SelectProvince(kHomeA);
    EXPECT_TRUE(mgr.HandleSelectionClick(TileOf(kSideA), 1));
    EXPECT_EQ(regulars.Order(), kUnitMoving);
    EXPECT_EQ(regulars.Target(), kSideA);
    EXPECT_EQ(militia.Order(), kUnitAwaitingOrders);
    EXPECT_EQ(world.fMap.GetTile(marker)->fMarker, kMarkerArmyMove);
}

TEST_F(ArmyMgrTest, AClickAnswersWhetherItCarriedAnAction) {
    // The map's click routing tries the next manager only when the army did not take it.
    Province(kHomeA, kPowerA, {kTarget, kSideA});
    Soldier(kRegulars, kHomeA, kPowerA);
    mgr.SelectProvince(-1);
    EXPECT_FALSE(mgr.HandleClick(TileOf(kSideA), 1)) << "plain land, nothing selected";
    EXPECT_TRUE(mgr.HandleClick(TileOf(kHomeA, true), 1)) << "own city selects the province";
    EXPECT_EQ(mgr.SelectedProvince(), kHomeA);
    EXPECT_FALSE(mgr.HandleSelectionClick(TileOf(kTarget), 1)) << "a move that is not allowed";
    EXPECT_FALSE(mgr.HandleSelectionClick(TileOf(kHomeA), 1)) << "the selected province's open land";
}

// The map screen as the army manager sees it: its mode and the modes it was switched to.
class RecordingMapScreen : public IMapScreen {
public:
    RecordingMapScreen() { SetMapScreenService(this); }
    ~RecordingMapScreen() override { SetMapScreenService(nullptr); }
    std::int16_t Mode() const override { return mode; }
    void SetMode(std::int16_t next) override {
        mode = next;
        switches.push_back(next);
    }
    bool HasSelection() override { return selection; }

    std::int16_t mode = 3;
    bool selection = false;
    std::vector<std::int16_t> switches;
};

// A click on an own city with no province selected switches the map to army mode before it
// selects the province (else its tool bar never shows and the map's clicks never order the
// army); with a province selected, another own city is selected in army mode as it is.
TEST_F(ArmyMgrTest, AClickOnAnOwnCityWithNoProvinceSelectedSwitchesTheMapToArmyMode) {
    struct Case {
        const char* what;
        std::int16_t mode;
        int16_t selectedBefore;
        bool taken;
        int16_t selectedAfter;
        std::vector<std::int16_t> switches;
    };
    const std::vector<Case> cases{
        {"no mode", 3, -1, true, kHomeA, {1}},
        {"civilian mode", 0, -1, true, kHomeA, {1}},
        {"army mode, another province selected", 1, kFarA, true, kHomeA, {}},
    };
    Province(kHomeA, kPowerA, {kTarget, kSideA});
    Soldier(kRegulars, kHomeA, kPowerA);
    const int16_t city = TileOf(kHomeA, true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingMapScreen screen;
        screen.mode = c.mode;
        mgr.SelectProvince(c.selectedBefore);
        const bool taken = c.selectedBefore == -1 ? mgr.HandleClick(city, 1) : mgr.HandleSelectionClick(city, 1);
        EXPECT_EQ(taken, c.taken);
        EXPECT_EQ(mgr.SelectedProvince(), c.selectedAfter);
        EXPECT_EQ(screen.switches, c.switches);
    }
}

// While the map screen holds a selection in its mode (a civilian, or a task force), a click
// with no province selected belongs to that selection: the army takes no city and no marker
// and shows no cursor, the map keeps its mode. On the overview (mode 2) the marker stays the
// army's, as the first tests are skipped there.
TEST_F(ArmyMgrTest, AMapScreenSelectionKeepsTheArmysClicksAndCursorsOff) {
    struct Case {
        const char* what;
        int16_t province;
        bool city;
        TTileMarker marker;
        int16_t mode;
        int16_t codeWithout; // the map screen holds nothing
        int16_t codeWith;    // it holds a selection
    };
    const Case cases[] = {
        {"own city", kHomeA, true, kMarkerNone, 1, 2, 0},
        {"foreign city", kTarget, true, kMarkerNone, 1, 8, 0},
        {"marker", kTarget, false, kMarkerArmyMove, 1, 6, 0},
        {"marker on the overview", kTarget, false, kMarkerArmyMove, 2, 6, 6},
    };
    Province(kHomeA, kPowerA, {kTarget, kSideA});
    Soldier(kRegulars, kHomeA, kPowerA);
    mgr.SelectProvince(-1);
    for (const Case& c : cases) {
        for (const bool held : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (held ? ", a selection held" : ", nothing held"));
            RecordingMapScreen screen;
            screen.mode = 0;
            screen.selection = held;
            const int16_t tile = TileOf(c.province, c.city, c.marker);
            const int16_t code = held ? c.codeWith : c.codeWithout;
            EXPECT_EQ(mgr.ClassifyArmyClick(tile, c.mode), code);
            EXPECT_EQ(mgr.ArmyCursor(tile, c.mode), ArmyClickCursor(code, false));
        }
    }
    // The click itself: the selection keeps the map in its mode and the army unselected.
    const int16_t city = TileOf(kHomeA, true);
    RecordingMapScreen screen;
    screen.mode = 0;
    screen.selection = true;
    EXPECT_FALSE(mgr.HandleClick(city, 1));
    EXPECT_EQ(mgr.SelectedProvince(), -1);
    EXPECT_TRUE(screen.switches.empty());
}

TEST_F(ArmyMgrTest, AttackOnANeighbourOrdersTheIdleUnitsAndMarksTheBorder) {
    const int16_t border = TileOf(kHomeA);
    Province(kHomeA).fBorderTiles[0] = border; // facing the target
    mgr.SelectProvince(kHomeA);
    EXPECT_EQ(mgr.OrderAttack(kTarget), 0); // nobody to send
    TMilitaryUnit& regulars = Soldier(kRegulars, kHomeA, kPowerA);
    TMilitaryUnit& held = Soldier(kHussars, kHomeA, kPowerA);
    held.SetOrder(kUnitHold, -1);
    EXPECT_EQ(mgr.OrderAttack(kTarget), 1);
    EXPECT_EQ(regulars.Target(), kTarget);
    EXPECT_EQ(held.Order(), kUnitHold);
    EXPECT_EQ(world.fMap.GetTile(border)->fMarker, kMarkerArmyAttack);
}

TEST_F(ArmyMgrTest, HoldBackReleaseLaterAndTheNextProvinceWithIdleUnits) {
    TMilitaryUnit& first = Soldier(kRegulars, kSideA, kPowerA);
    TMilitaryUnit& second = Soldier(kRegulars, kSideA, kPowerA);
    Soldier(kMinuteMen, kHomeA, kPowerA); // class 0 never counts as movable
    EXPECT_EQ(mgr.HoldBackUnitOfClass(2, kSideA), 1);
    EXPECT_EQ(mgr.HoldBackUnitOfClass(2, kSideA), 0);
    EXPECT_EQ(first.Order(), kUnitDone);
    EXPECT_EQ(second.Order(), kUnitDone);
    EXPECT_EQ(mgr.NextProvinceWithIdleUnits(kPowerA), -1);
    EXPECT_EQ(mgr.ReleaseUnitOfClass(2, kSideA), 1);
    EXPECT_EQ(mgr.NextProvinceWithIdleUnits(kPowerA), kSideA);

    mgr.SelectProvince(kSideA); // "done" units wake when their province is selected
    EXPECT_EQ(second.Order(), kUnitAwaitingOrders);
    mgr.SetIdleUnitsOrder(kUnitLater);
    EXPECT_EQ(first.Order(), kUnitLater);
    EXPECT_FALSE(mgr.HasIdleMobileUnit(kSideA));
    mgr.WakeLaterUnits(kPowerA);
    EXPECT_EQ(mgr.SelectedProvince(), -1);
    EXPECT_TRUE(mgr.HasIdleMobileUnit(kSideA));
    EXPECT_FALSE(mgr.HasIdleMobileUnit(kHomeA));
    EXPECT_FALSE(mgr.HasIdleMobileUnit(-1));
}

// "Next army" stops only where the player may order the units: the country's own provinces
// and its empire members'. A colony's army is its own, however its overlord holds it.
TEST_F(ArmyMgrTest, TheNextArmyPassesOverAColonysUnitsButNotAnEmpireMembers) {
    struct Case {
        const char* what;
        int16_t overlordOfB;
        int16_t next;
    };
    Soldier(kRegulars, kTarget, kPowerB);
    Soldier(kMinuteMen, kHomeA, kPowerA); // class 0 never counts as movable
    for (const Case& c : {Case{"a colony of A", static_cast<int16_t>(kColonyBase + kPowerA), -1},
                          Case{"a member of A's empire", static_cast<int16_t>(kEmpireBase + kPowerA), kTarget},
                          Case{"independent", kIndependent, -1}}) {
        SCOPED_TRACE(c.what);
        GreatPowerCountry(kPowerB)->SetOverlord(c.overlordOfB);
        mgr.WakeLaterUnits(kPowerA); // as the map's "next" starts over
        EXPECT_EQ(mgr.NextProvinceWithIdleUnits(kPowerA), c.next);
        EXPECT_EQ(mgr.NextProvinceWithIdleUnits(kPowerB), kTarget) << "its own units stay its own";
    }
}

// --- transport ------------------------------------------------------------------------------

TEST_F(ArmyMgrTest, LongMoveIsRefusedWithoutEnoughTransportAndPaidExactlyWithIt) {
    TMilitaryUnit& a = Soldier(kRegulars, kHomeA, kPowerA);
    TMilitaryUnit& b = Soldier(kArtillery, kHomeA, kPowerA);
    const int32_t need = Arms(kRegulars) + Arms(kArtillery);
    ASSERT_GT(need, 0);
    mgr.SelectProvince(kHomeA);
    h.services.TakeLog();

    PowerA().SetMilitaryTransport(need - 1);
    EXPECT_EQ(mgr.PayTransportCost(kFarA), 0);
    EXPECT_EQ(a.Order(), kUnitAwaitingOrders);
    EXPECT_EQ(PowerA().MilitaryTransport(), need - 1);
    EXPECT_EQ(h.services.TakeLog(),
              (CallLog{"ShowStyledMessage 2 \"Need " + std::to_string(need) + " transport, have " +
                       std::to_string(need - 1) + ".\""}));

    PowerA().SetMilitaryTransport(need + 3);
    EXPECT_EQ(mgr.PayTransportCost(kFarA), 1);
    EXPECT_EQ(PowerA().MilitaryTransport(), 3);
    EXPECT_EQ(a.Target(), kFarA);
    EXPECT_EQ(b.Order(), kUnitMoving);
}

TEST_F(ArmyMgrTest, CancellingAPaidMoveIntoAnOwnProvinceRefundsItUnlessKept) {
    const int16_t marker = TileOf(kFarA, false, kMarkerArmyMove);
    Province(kFarA).fMarkerTiles[1] = marker;
    Soldier(kRegulars, kHomeA, kPowerA);
    Soldier(kHussars, kSideA, kPowerA);
    TMilitaryUnit& staying = Soldier(kRegulars, kSideA, kPowerA);
    staying.SetOrder(kUnitHold, -1);
    const int32_t need = Arms(kRegulars) + Arms(kHussars);
    PowerA().SetMilitaryTransport(need);
    mgr.SelectProvince(kHomeA);
    ASSERT_EQ(mgr.PayTransportCost(kFarA), 1);
    mgr.SelectProvince(kSideA);
    staying.SetOrder(kUnitHold, -1);
    ASSERT_EQ(mgr.PayTransportCost(kFarA), 1);
    ASSERT_EQ(PowerA().MilitaryTransport(), 0);

    // Kept: nothing changes.
    mgr.CancelMovesInto(marker);
    EXPECT_EQ(h.services.armyReportCounts[2], 1); // regulars
    EXPECT_EQ(h.services.armyReportCounts[4], 1); // hussars
    EXPECT_EQ(PowerA().MilitaryTransport(), 0);

    h.services.armyReportAnswer = 0;
    mgr.CancelMovesInto(marker);
    EXPECT_EQ(PowerA().MilitaryTransport(), need);
    EXPECT_FALSE(mgr.HasIdleMobileUnit(kFarA));
    EXPECT_TRUE(mgr.HasIdleMobileUnit(kHomeA));
    EXPECT_TRUE(mgr.HasIdleMobileUnit(kSideA));
    EXPECT_EQ(staying.Order(), kUnitHold);
    EXPECT_EQ(world.fMap.GetTile(marker)->fMarker, kMarkerNone);
}

// --- the land phase -------------------------------------------------------------------------

TEST_F(ArmyMgrTest, UnitsFromTwoProvincesWithOneDestinationFormOneStack) {
    TMilitaryUnit& first = Soldier(kRegulars, kHomeA, kPowerA);
    TMilitaryUnit& second = Soldier(kHussars, kSideA, kPowerA);
    TMilitaryUnit& defender = Soldier(kRegulars, kTarget, kPowerB);
    first.SetOrder(kUnitMoving, kTarget);
    second.SetOrder(kUnitMoving, kTarget);
    defender.SetStrength(300);
    mgr.BuildStacks();
    ASSERT_EQ(mgr.StackCount(), 1);
    TArmyStack& stack = *mgr.StackAt(1);
    EXPECT_EQ(stack.Count(), 2);
    EXPECT_EQ(stack.Owner(), kPowerA);
    EXPECT_EQ(stack.Origin(), kHomeA); // the province of the unit that made it
    EXPECT_EQ(defender.Strength(), 400); // a unit that stays heals
}

// Outside the phase the owners are the map's, also for provinces handed out without a
// transfer (a world built after the manager was made); inside it, the phase's own.
TEST_F(ArmyMgrTest, PhaseOwnersFollowTheMapOutsideThePhase) {
    Province(kFarA).fOwner = kPowerB;
    EXPECT_EQ(mgr.PhaseOwner(kFarA), kPowerB);
    mgr.BuildStacks();
    mgr.SetProvinceOwner(kFarA, kPowerA);
    EXPECT_EQ(mgr.PhaseOwner(kFarA), kPowerA);
    EXPECT_EQ(Province(kFarA).fOwner, kPowerB);
    mgr.ResolveStacks(); // nothing to resolve: the owners' update gives the province over
    EXPECT_EQ(Province(kFarA).fOwner, kPowerA);
    EXPECT_EQ(mgr.PhaseOwner(kFarA), kPowerA);
    EXPECT_EQ(mgr.PhaseOwner(-1), -1);
    EXPECT_EQ(mgr.PhaseOwner(kProvinceCount), -1);
}

TEST_F(ArmyMgrTest, AnEmptyProvinceFallsWithoutAReport) {
    TMilitaryUnit& unit = Soldier(kRegulars, kHomeA, kPowerA);
    unit.SetOrder(kUnitMoving, kTarget);
    mgr.DoPhase();
    EXPECT_EQ(mgr.BattleReportCount(), 0);
    EXPECT_FALSE(mgr.HasNewBattleReport());
    EXPECT_EQ(unit.Location(), kTarget);
    EXPECT_EQ(unit.Order(), kUnitAwaitingOrders);
    EXPECT_EQ(Province(kTarget).fOwner, kPowerA);
    EXPECT_EQ(mgr.PhaseOwner(kTarget), kPowerA);
    EXPECT_EQ(mgr.StackCount(), 0);
}

TEST_F(ArmyMgrTest, OneBattleEndsWithTheStrongerSideWinningAndAReport) {
    for (int i = 0; i < 4; ++i) Soldier(kArmour, kHomeA, kPowerA).SetOrder(kUnitMoving, kTarget);
    TMilitaryUnit& defender = Soldier(kRegulars, kTarget, kPowerB);
    SeedGameRandom(4242);
    mgr.DoPhase();
    ASSERT_EQ(mgr.BattleReportCount(), 1);
    const BattleReportRec& rec = *mgr.Reports().At(1);
    EXPECT_EQ(rec.fSideA, kPowerA);
    EXPECT_EQ(rec.fSideB, kPowerB);
    EXPECT_EQ(rec.fWinner, 0);
    EXPECT_EQ(rec.fLocation, kTarget);
    EXPECT_TRUE(mgr.HasNewBattleReport()); // the local power fought
    EXPECT_EQ(Province(kTarget).fOwner, kPowerA);
    // The beaten regulars fell back to a province their owner holds, or were lost.
    if (GreatPowerCountry(kPowerB)->Army().IndexOf(&defender) > 0) {
        EXPECT_TRUE(defender.Location() == kRefugeB || defender.Location() == kOtherB) << defender.Location();
    }
    TBattleReportNews news;
    ASSERT_TRUE(mgr.BattleReportAt(1, news));
    EXPECT_TRUE(news.landFlag);
    EXPECT_EQ(news.site, kTarget);
}

TEST_F(ArmyMgrTest, AStrongDefenderHoldsAndTheAttackersGoHome) {
    Province(kTarget).fForts = 3;
    TMilitaryUnit& attacker = Soldier(kSkirmishers, kHomeA, kPowerA);
    attacker.SetOrder(kUnitMoving, kTarget);
    for (int i = 0; i < 3; ++i) Soldier(kArmour, kTarget, kPowerB);
    SeedGameRandom(7);
    mgr.DoPhase();
    ASSERT_EQ(mgr.BattleReportCount(), 1);
    EXPECT_EQ(mgr.Reports().At(1)->fWinner, 1);
    EXPECT_EQ(Province(kTarget).fOwner, kPowerB);
    // The skirmishers went back where they set out, or were lost.
    if (PowerA().Army().IndexOf(&attacker) > 0) {
        EXPECT_EQ(attacker.Location(), kHomeA);
        EXPECT_EQ(attacker.Order(), kUnitAwaitingOrders);
    }
}

TEST_F(ArmyMgrTest, TakingACapitalMakesItsOwnerAColony) {
    GreatPowerCountry(kPowerB)->SetCapitalTile(TileOf(kTarget));
    Soldier(kRegulars, kHomeA, kPowerA).SetOrder(kUnitMoving, kTarget);
    mgr.DoPhase();
    EXPECT_EQ(Province(kTarget).fOwner, kPowerA);
    EXPECT_EQ(GreatPowerCountry(kPowerB)->Overlord(), kColonyBase + kPowerA);
}

// A tile of `province` on row 10 with the sea beside it on row 11.
int16_t CoastalTile(WorldFixture& world, int16_t province, int column) {
    const auto tile = static_cast<int16_t>(TileIndex(column, 10));
    TileRec& land = *world.fMap.GetTile(tile);
    ProvinceRec& rec = *world.fMap.GetProvince(province);
    land.fTerrain = kTerrainOpen;
    land.fProvince = province;
    land.fOwner = rec.fOwner;
    rec.fTiles[rec.fTileCount++] = tile;
    TileRec& sea = *world.fMap.GetTile(TileIndex(column, 11));
    sea.fTerrain = kTerrainSea;
    sea.fOwner = kFirstSeaZoneOwner;
    sea.fProvince = -1;
    return tile;
}

// A minor's capital taken in the land phase becomes an unnamed town of its conqueror, with a
// port and a depot: its river's fish reaches the conqueror's transport over the sea, and the
// power's saved record carries the town.
TEST_F(ArmyMgrTest, AMinorsCapitalTakenBecomesATownOfTheConqueror) {
    constexpr int16_t kMinorId = 9;
    TGreatPower& a = PowerA();
    const int16_t home = CoastalTile(world, kHomeA, 5);
    auto* town = new TTown();
    town->Init("Home", home, true, kPowerA);
    town->SetDepot(true);
    a.Towns()->AddTail(town);
    a.SetCapitalTile(home);

    Province(kTarget, kMinorId, {kHomeA});
    const int16_t capital = CoastalTile(world, kTarget, 40);
    world.fMap.GetTile(capital)->fRiver = 1; // a port beside a river gathers one fish more
    auto* minor = new TMinor();
    minor->InitMinor(kMinorId);
    FreeCountryObject(kMinorId);
    SetCountryObject(kMinorId, minor);
    minor->AddProvince(kTarget);
    minor->SetCapitalTile(capital);
    a.ComputeTransportSupply();
    ASSERT_EQ(a.Supply(kFish), 0);

    Soldier(kRegulars, kHomeA, kPowerA).SetOrder(kUnitMoving, kTarget);
    mgr.DoPhase();
    ASSERT_EQ(Province(kTarget).fOwner, kPowerA);
    ASSERT_EQ(minor->Overlord(), kColonyBase + kPowerA);

    ASSERT_EQ(a.Towns()->GetCount(), 2);
    const auto& taken = dynamic_cast<const TTown&>(*a.Towns()->At(2));
    EXPECT_EQ(taken.Tile(), capital);
    EXPECT_STREQ(taken.Name(), "");
    EXPECT_EQ(taken.Owner(), kPowerA);
    EXPECT_TRUE(taken.HasPort());
    EXPECT_TRUE(taken.HasDepot());
    EXPECT_EQ(world.fMap.GetTile(capital)->fSite & 0x17, 0x17);
    EXPECT_EQ(world.fMap.FindTown(capital), &taken);
    a.ComputeTransportSupply();
    EXPECT_TRUE(taken.IsConnected()) << "by sea, as the capital's port is open";
    EXPECT_EQ(a.Supply(kFish), 1);

    // The power's record with the new town reads back.
    MemoryBlockStream block;
    block.Open();
    a.WriteTo(block.Stream());
    TGreatPower copy;
    copy.Init(kPowerA, 0);
    MemoryBlockStream reread;
    reread.Open(block.Written());
    copy.ReadFrom(reread.Stream());
    ASSERT_EQ(copy.Towns()->GetCount(), 2);
    const auto& read = dynamic_cast<const TTown&>(*copy.Towns()->At(2));
    EXPECT_EQ(read.Tile(), capital);
    EXPECT_TRUE(read.HasPort() && read.HasDepot());
    FreeCountryObject(kMinorId);
}

TEST_F(ArmyMgrTest, AMoveIntoAnEmpireMembersProvinceIsNoBattle) {
    GreatPowerCountry(kPowerB)->SetOverlord(kEmpireBase + kPowerA);
    TMilitaryUnit& mover = Soldier(kRegulars, kHomeA, kPowerA);
    mover.SetOrder(kUnitMoving, kTarget);
    Soldier(kRegulars, kTarget, kPowerB);
    mgr.DoPhase();
    EXPECT_EQ(mgr.BattleReportCount(), 0);
    EXPECT_EQ(mover.Location(), kTarget);
    EXPECT_EQ(Province(kTarget).fOwner, kPowerB);
}

// A unit lost in an earlier battle of the phase (off the map, its destination gone) does not
// come back when its own stack is resolved: neither into an own province nor an empty enemy one.
TEST_F(ArmyMgrTest, AUnitLostEarlierInThePhaseStaysLost) {
    TMilitaryUnit& toOwn = Soldier(kRegulars, kTarget, kPowerB);
    TMilitaryUnit& toEnemy = Soldier(kHussars, kTarget, kPowerB);
    toOwn.SetOrder(kUnitMoving, kRefugeB);
    toEnemy.SetOrder(kUnitMoving, kSideA);
    const int32_t armyB = GreatPowerCountry(kPowerB)->Army().GetCount();
    mgr.BuildStacks();
    ASSERT_EQ(mgr.StackCount(), 2);
    // As in a lost defence: the units are linked to the defending stack when they leave.
    TArmyStack& defence = EmptyStack(kPowerB, kTarget, kTarget);
    defence.AddUnit(toOwn);
    defence.AddUnit(toEnemy);
    toOwn.LeaveMap();
    toEnemy.LeaveMap();
    mgr.ResolveStacks();
    EXPECT_EQ(Province(kSideA).fOwner, kPowerA);
    EXPECT_EQ(mgr.ProvinceArmyValue(kRefugeB), 0);
    EXPECT_EQ(GreatPowerCountry(kPowerB)->Army().GetCount(), armyB - 2);
}

TEST_F(ArmyMgrTest, HealingStopsAtFullStrength) {
    TMilitaryUnit& worn = Soldier(kRegulars, kHomeA, kPowerA);
    TMilitaryUnit& hurt = Soldier(kRegulars, kHomeA, kPowerA);
    worn.SetStrength(450);
    hurt.SetStrength(300);
    mgr.DoPhase();
    EXPECT_EQ(worn.Strength(), 500);
    EXPECT_EQ(hurt.Strength(), 400);
}

// Lost units next to each other in their owner's list are all freed: the walk takes the
// next unit before it frees the current one.
TEST_F(ArmyMgrTest, EndOfPhaseFreesEveryLostUnitAndStartsTheOthersTurn) {
    Soldier(kRegulars, kHomeA, kPowerA).SetStrength(0);
    Soldier(kHussars, kHomeA, kPowerA).SetStrength(0);
    Soldier(kRegulars, kHomeA, kPowerA).LeaveMap();
    TMilitaryUnit& done = Soldier(kRegulars, kHomeA, kPowerA);
    TMilitaryUnit& hold = Soldier(kRegulars, kHomeA, kPowerA);
    Soldier(kRegulars, kHomeA, kPowerA).SetStrength(-5);
    done.SetOrder(kUnitDone, -1);
    hold.SetOrder(kUnitHold, -1);
    mgr.EndPhase();
    ASSERT_EQ(PowerA().Army().GetCount(), 2);
    EXPECT_EQ(PowerA().Army().At(1), &done);
    EXPECT_EQ(done.Order(), kUnitAwaitingOrders);
    EXPECT_EQ(hold.Order(), kUnitHold);
    EXPECT_EQ(mgr.ProvinceArmyValue(kHomeA), 2 * kUnitTypes[kRegulars].value);
}

TEST_F(ArmyMgrTest, OnANetworkClientThePhaseOnlyPassesOn) {
    h.Sim().fNetMode = kNetClient;
    TMilitaryUnit& unit = Soldier(kRegulars, kHomeA, kPowerA);
    unit.SetOrder(kUnitMoving, kTarget);
    mgr.DoPhase();
    EXPECT_EQ(unit.Location(), kHomeA);
    EXPECT_EQ(unit.Order(), kUnitMoving);
    EXPECT_EQ(Province(kTarget).fOwner, kPowerB);
    h.Sim().fNetMode = kNetSingle;
}

// --- the stream -----------------------------------------------------------------------------

std::vector<uint8_t> Written(TArmyMgr& mgr) {
    plat::ByteBuffer block;
    THandleStream stream;
    stream.SetHandle(&block, 1 << 12);
    mgr.WriteTo(stream);
    return std::vector<uint8_t>(block.bytes().begin(), block.bytes().begin() + stream.GetPosition());
}

bool ReadInto(TArmyMgr& mgr, const std::vector<uint8_t>& bytes) {
    plat::ByteBuffer block(bytes.size());
    std::copy(bytes.begin(), bytes.end(), block.data());
    THandleStream stream;
    stream.SetHandle(&block, 64);
    try {
        mgr.ReadFrom(stream);
        return true;
    } catch (const TFailure&) {
        return false;
    }
}

TEST_F(ArmyMgrTest, TheStreamRoundTripsAndABadCountChangesNothing) {
    for (int i = 0; i < 4; ++i) Soldier(kArmour, kHomeA, kPowerA).SetOrder(kUnitMoving, kTarget);
    Soldier(kRegulars, kTarget, kPowerB);
    SeedGameRandom(4242);
    mgr.DoPhase();
    ASSERT_EQ(mgr.BattleReportCount(), 1);
    const std::vector<uint8_t> bytes = Written(mgr);

    TArmyMgr copy(report);
    ASSERT_TRUE(ReadInto(copy, bytes));
    ASSERT_EQ(copy.BattleReportCount(), 1);
    EXPECT_TRUE(copy.Reports().At(1)->SameReport(*mgr.Reports().At(1)));
    EXPECT_TRUE(copy.HasNewBattleReport());
    EXPECT_EQ(Written(copy), bytes);

    std::vector<uint8_t> negative = bytes;
    negative[0] = 0xFF;
    negative[1] = 0xFF; // count -1
    EXPECT_FALSE(ReadInto(copy, negative));
    std::vector<uint8_t> cut(bytes.begin(), bytes.end() - 3);
    EXPECT_FALSE(ReadInto(copy, cut));
    EXPECT_EQ(Written(copy), bytes);

    copy.DeleteBattleReports();
    EXPECT_EQ(copy.BattleReportCount(), 0);
    EXPECT_FALSE(copy.HasNewBattleReport());
}

} // namespace
} // namespace army_test
