// The person's routes through the map's units (support/routes/UnitRoutes.h), played on the
// program itself on the headless backend: two turns from a new game, each route met where a
// person meets it, with what the person would see happen checked on the way.

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "economy/GreatPower.h"
#include "engine/SimMgr.h"
#include "map/Unit.h"
#include "map/MapMgr.h"
#include "map/MapRecords.h"
#include "military/ArmyMgr.h"
#include "port/plat/Platform.h"
#include "screens/map/MapDialog.h"
#include "screens/map/MapScreenLink.h"
#include "screens/map/MapUberPicture.h"
#include "services/ScreenNumbers.h"
#include "support/Playthrough.h"
#include "support/routes/BattleRoutes.h"
#include "support/routes/NavyRoutes.h"
#include "support/routes/UnitRoutes.h"
#include "RoutesProgram.h"

namespace unit_routes_test {

namespace {

// The program on the headless backend, from the built game folder, with settings and saved
// games in folders of the test's own.
using UnitRoutes = RoutesProgramOf<::testing::TestWithParam<std::uint32_t>>;
using UnitRoutesReturn = RoutesProgram;

// The civilians' cursor of a move to the tile clicked.
constexpr std::int16_t kCivMoveCursor = 1004;

std::string Steps(const UnitRouteLog& log) {
    std::string text;
    for (const std::string& step : log.steps) text += " [" + step + "]";
    return text;
}

// Turn 1 takes every unit route, then the turn ends through the advisor's notices; turn 2
// gives the civilians and the army their orders again (the engineer and the worker are busy
// by then, the capital's army on the march) and ends too.
TEST_P(UnitRoutes, ThePersonGivesTheUnitsOrdersAndMeetsTheirWindowsOverTwoTurns) {
    const HoldKey hold = [&](plat::VirtualKey key, bool down) { headless.backend().setKeyDown(key, down); };
    UnitRouteLog routes;
    PlaythroughLog log;
    int turnsEnded = 0;
    int turnAfter = 0;
    // The names of the power's units once the person is done.
    std::set<std::string> names;
    const std::string failure = Play([&](ScreenPlayer& person) {
        PlayChoices choices(GetParam());
        StartAGameToItsFirstMap(person, choices, log);
        VisitCivilianJobs(person, choices, routes);
        VisitArmy(person, choices, routes);
        VisitTransportShare(person, choices, routes);
        VisitBriefing(person, routes);
        VisitTerrainHelp(person, hold, routes);
        for (int turn = 1; turn <= 2; ++turn) {
            if (turn == 2) {
                VisitCivilianJobs(person, choices, routes);
                VisitArmy(person, choices, routes);
            }
            turnsEnded += EndTurnAnsweringNotices(person, routes) ? 1 : 0;
            if (!PlayOnToTheMap(person, choices, log)) person.Fail("the game ended on turn " + std::to_string(turn));
        }
        turnAfter = gSimMgr->TurnNumber();
        if (auto* power = dynamic_cast<TGreatPower*>(Country(gSimMgr->fLocalPower)))
            for (std::int32_t i = 1; i <= power->Army().GetCount(); ++i)
                if (auto* unit = dynamic_cast<TMilitaryUnit*>(power->Army().At(i))) names.insert(unit->Name());
    });
    ASSERT_EQ(failure, "") << Steps(routes);
    EXPECT_EQ(turnsEnded, 2);
    EXPECT_EQ(turnAfter, 3) << "the map waits on the third turn";

    std::set<std::int16_t> windows = routes.windows;
    for (const auto& [number, passes] : fPlayer->WindowsSeen()) windows.insert(number);
    // The civilian report, the construction options, the terrain help, the garrison, the
    // rename window, the briefing and the advisor's notice at the end of turn 2; the army
    // report wherever an army marched (from the capital, once its engineer has left it).
    for (const std::int16_t number : {3012, 7200, 3005, 3500, 3508, 3000, 2020})
        EXPECT_TRUE(windows.count(number)) << "window " << number << " not met;" << Steps(routes);
    // The notice answered both ways: "cncl" to the question before a civilian is dismissed
    // (it stays), "okay" to the advisor at the end of a turn.
    bool cancelled = false;
    bool accepted = false;
    for (const std::string& step : routes.steps) {
        cancelled = cancelled || step == "2020 cncl";
        accepted = accepted || step.rfind("2020 okay", 0) == 0;
    }
    EXPECT_TRUE(cancelled && accepted) << Steps(routes);
    bool marched = false;
    for (const std::string& step : routes.steps) marched = marched || step.rfind("march ", 0) == 0;
    EXPECT_EQ(windows.count(3100), marched ? 1U : 0U) << Steps(routes);
    if (GetParam() == 1) {
        EXPECT_TRUE(marched) << "the capital's army marches on seed 1;" << Steps(routes);
    }
    EXPECT_TRUE(fPlayer->ScreensSeen().count(kScreenTransport));
    EXPECT_TRUE(fPlayer->ScreensSeen().count(kScreenMap));

    // What the person saw happen stands in the game: the last name typed (each turn renames
    // the first unit of the garrison shown) is a unit's name.
    std::string typed;
    for (const std::string& step : routes.steps)
        if (step.rfind("3508 ", 0) == 0) typed = step.substr(5);
    EXPECT_FALSE(typed.empty());
    EXPECT_TRUE(names.count(typed)) << typed;
}

// A civilian still selected when the person leaves the map is met again on the map's return:
// a click on its tile selects it. The map had come back with no tool bar while the old
// selection stood, and a click on that civilian's own tile did nothing.
TEST_F(UnitRoutesReturn, ACivilianLeftSelectedIsSelectedAgainByAClickAfterAnotherScreen) {
    UnitRouteLog routes;
    PlaythroughLog log;
    const std::string failure = Play([&](ScreenPlayer& person) {
        PlayChoices choices(1);
        StartAGameToItsFirstMap(person, choices, log);
        for (const int kind : {kEngineerKind, kProspectorKind}) {
            TCivUnit* unit = SelectIdleCivilian(person, {kind});
            if (!unit) person.Fail("no civilian of kind " + std::to_string(kind) + " awaits orders in view");
            VisitTransportShare(person, choices, routes);
            if (SelectIdleCivilian(person, {kind}) != unit) person.Fail("another civilian was selected");
        }
    });
    ASSERT_EQ(failure, "") << Steps(routes);
}

// What the person saw over a town of the power's with no civilian on it, and after clicking it.
struct TownClick {
    std::int16_t town = -1;
    std::int16_t unitCursorId = 0;   // what the chosen unit's manager answers for the town
    plat::CursorId cursor = 0;       // the pointer over the town
    plat::CursorId unitCursor = 0;   // the chosen unit's cursor there
    plat::CursorId armyCursor = 0;   // the army's cursor over its own town
    bool armyBar = false;            // the army's tool bar shows after the click
    std::int16_t armyProvince = -1;  // the province the army's tool bar was given
};

// The tool bar shows on the canvas.
bool BarShown(const char (&tag)[5]) {
    TView* view = ScreenPlayer::Find(MakeId(tag));
    return view && !ScreenPlayer::CanvasRect(view).intersect(Rect{0, 0, 640, 480}).isEmpty();
}

// A town of the power's with no civilian on it (one where the unit's cursor is `preferred`
// when there is one) brought into view; the pointer rests on it, then clicks it.
TownClick PointAtAndClickATown(ScreenPlayer& person, const std::function<std::int16_t(std::int16_t)>& unitCursorId,
                               std::int16_t preferred) {
    TownClick seen;
    const std::int16_t local = gSimMgr->fLocalPower;
    for (std::int16_t p = 0; p < kProvinceCount; ++p) {
        const ProvinceRec* province = gMapMgr->GetProvince(p);
        const TileRec* rec = province && province->fOwner == local && province->fCapitalTile >= 0
                                 ? gMapMgr->GetTile(province->fCapitalTile)
                                 : nullptr;
        if (!rec || rec->fCivilians) continue;
        if (seen.town < 0 || (unitCursorId(seen.town) != preferred && unitCursorId(province->fCapitalTile) == preferred))
            seen.town = province->fCapitalTile;
    }
    if (seen.town < 0) person.Fail("no town of the power without a civilian");
    TMapDialog* map = CloseUpMap();
    auto* screen = dynamic_cast<TMapUberPicture*>(ScreenPlayer::Find(MakeId("main")));
    if (!map || !screen) person.Fail("no map screen");
    const Point at = TileClickPoint(person, map, seen.town);
    const Rect canvas = ScreenPlayer::CanvasRect(map);
    person.MoveTo(Point{static_cast<std::int16_t>(canvas.left + at.h), static_cast<std::int16_t>(canvas.top + at.v)});
    person.Pass(2);
    seen.cursor = plat::Current().cursors().current();
    seen.unitCursorId = unitCursorId(seen.town);
    const std::int16_t id = seen.unitCursorId;
    seen.unitCursor = id == 0 || id == kMapCursorNone ? plat::kArrowCursor : screen->MapCursor(id);
    seen.armyCursor = screen->MapCursor(ArmyClickCursor(kArmyClickOwnCity, false));
    person.ClickAt(map, at);
    person.Pass(5);
    Await(person, "the map after the click on the town", MapWaits);
    seen.armyBar = BarShown("uarm");
    seen.armyProvince = TheGameUnitManagers().SelectedProvince();
    return seen;
}

// While the map holds a civilian, and then a fleet, a click on a town of the power's is that
// unit's: the pointer over the town shows the unit's cursor, and the click gives the unit its
// order (the civilian walks into the town); the army does not take the town, nor does the map
// turn to it.
class MapSelection : public RoutesProgram {
protected:
    MapSelection() { FixTheClock(1000); }
};

TEST_F(MapSelection, AClickOnATownIsTheChosenCiviliansOrFleetsNotTheArmys) {
    PlaythroughLog log;
    NavyRouteLog navy;
    const TCivUnit* civilian = nullptr;
    TownClick civilianClick;
    std::int16_t civilianAt = -1;
    const TCivUnit* civilianAfter = nullptr;
    const TTaskForce* fleet = nullptr;
    TownClick fleetClick;
    bool fleetBar = false;
    const TTaskForce* fleetAfter = nullptr;
    const std::string failure = Play([&](ScreenPlayer& person) {
        PlayChoices choices(3);
        StartAGameToItsFirstMap(person, choices, log);
        civilian = SelectIdleCivilian(person, {kMinerKind, kProspectorKind, kFarmerKind, kForesterKind, kRancherKind,
                                               kFishermanKind, kDeveloperKind, kEngineerKind});
        if (!civilian) person.Fail("no civilian awaits orders in view");
        civilianClick = PointAtAndClickATown(
            person, [](std::int16_t tile) { return TheGameUnitManagers().CivCursorForTile(tile, 1); }, kCivMoveCursor);
        civilianAt = civilian->Location();
        civilianAfter = BarShown("uciv") ? TheGameUnitManagers().SelectedCivilian() : nullptr;

        if (OrderWarships(person, choices, navy) == 0) person.Fail("the shipyard took no order");
        PlayOnToTheNextMap(person, choices, log);
        fleet = SelectAFleetByItsLabel(person, choices);
        if (!fleet) person.Fail("no label of the new ships on the map");
        fleetClick = PointAtAndClickATown(
            person, [](std::int16_t tile) { return TheGameUnitManagers().NavyCursorForTile(tile); }, -1);
        fleetBar = BarShown("unav");
        fleetAfter = GetSelectedTaskForce();
    });
    ASSERT_EQ(failure, "");
    ASSERT_NE(civilianClick.armyCursor, plat::kArrowCursor) << "the army's cursors are loaded";

    EXPECT_EQ(civilianClick.cursor, civilianClick.unitCursor) << "the civilian's cursor over town " << civilianClick.town;
    EXPECT_NE(civilianClick.cursor, civilianClick.armyCursor);
    if (civilianClick.unitCursorId == kCivMoveCursor) {
        // The map then goes on to the next unit awaiting orders, whichever it is.
        EXPECT_EQ(civilianAt, civilianClick.town) << "the civilian walked into the town";
    } else {
        EXPECT_EQ(civilianAfter, civilian) << "the civilian stays chosen";
        EXPECT_FALSE(civilianClick.armyBar) << "the map turned to the army";
        EXPECT_EQ(civilianClick.armyProvince, -1) << "the army took the town";
    }

    EXPECT_EQ(fleetClick.cursor, fleetClick.unitCursor) << "the fleet's cursor over town " << fleetClick.town;
    EXPECT_NE(fleetClick.cursor, fleetClick.armyCursor);
    EXPECT_TRUE(fleetBar) << "the map stays on the fleet";
    EXPECT_EQ(fleetAfter, fleet);
    EXPECT_FALSE(fleetClick.armyBar) << "the map turned to the army";
    EXPECT_EQ(fleetClick.armyProvince, -1) << "the army took the town";
}

// Seed 1: the engineer's options are left with "cncl", it lays a railway off the capital and
// the capital's army marches (the army report); seed 2: the engineer builds a fort and stays.
INSTANTIATE_TEST_SUITE_P(Seeds, UnitRoutes, ::testing::Values(1u, 2u));

} // namespace

} // namespace unit_routes_test
