// The person's routes through the map's units (support/routes/UnitRoutes.h), played on the
// program itself on the headless backend: two turns from a new game, each route met where a
// person meets it, with what the person would see happen checked on the way.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "economy/GreatPower.h"
#include "engine/SimMgr.h"
#include "map/Unit.h"
#include "services/ScreenNumbers.h"
#include "support/Playthrough.h"
#include "support/routes/UnitRoutes.h"
#include "RoutesProgram.h"

namespace unit_routes_test {

namespace {

// The program on the headless backend, from the built game folder, with settings and saved
// games in folders of the test's own.
using UnitRoutes = RoutesProgramOf<::testing::TestWithParam<std::uint32_t>>;
using UnitRoutesReturn = RoutesProgram;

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

// Seed 1: the engineer's options are left with "cncl", it lays a railway off the capital and
// the capital's army marches (the army report); seed 2: the engineer builds a fort and stays.
INSTANTIATE_TEST_SUITE_P(Seeds, UnitRoutes, ::testing::Values(1u, 2u));

} // namespace

} // namespace unit_routes_test
