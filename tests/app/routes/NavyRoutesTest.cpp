// The person's navy (support/routes/NavyRoutes.h), played on the program itself on the
// headless backend: warships ordered in the shipyard on the first turn lie in the capital's
// port on the second, where their fleet is selected on the map, its roster read, sent to a
// neighbouring sea zone and its report read; the foreign forces window met on the way; on
// the third turn the fleet lies where it was sent, and sent on again it is disbanded from its
// report; on the fourth the tool bar's "next", "dfnd" and "done" are used on it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "economy/Country.h"
#include "economy/Tables.h"
#include "engine/SimMgr.h"
#include "map/HexGeometry.h"
#include "map/MapMgr.h"
#include "map/MapRecords.h"
#include "map/Ocean.h"
#include "map/WorldHooks.h"
#include "military/NavyMgr.h"
#include "military/Ship.h"
#include "screens/map/MapDialog.h"
#include "military/TaskForce.h"
#include "screens/army/FleetReports.h"
#include "screens/battle/BattleReport.h"
#include "screens/ViewMgr.h"
#include "services/ScreenNumbers.h"
#include "support/Playthrough.h"
#include "support/routes/BattleRoutes.h"
#include "support/routes/NavyRoutes.h"

#include "RoutesProgram.h"

namespace navy_routes_test {

namespace {

// The clock that seeds the world and the game fixed, so that the run repeats.
class NavyRoutes : public RoutesProgram {
protected:
    NavyRoutes() { FixTheClock(1000); }
};

// The ships of the power in the sea zone of this id (-1: anywhere).
int ShipsOf(std::int16_t power, std::int16_t zone) {
    int ships = 0;
    WorldHooks().ForEachShip([&](int owner, int zoneId) { ships += owner == power && (zone < 0 || zoneId == zone) ? 1 : 0; });
    return ships;
}

TEST_F(NavyRoutes, WarshipsOrderedInTheShipyardSailFromThePortAndTheirReportKeepsOrDisbandsTheFleet) {
    NavyRouteLog navy;
    PlaythroughLog log;
    int shipsAtStart = -1;
    bool sawForeign = false;
    bool fleetCommanded = false;
    int shipsThere = -1; // the power's ships in the zone the fleet was sent to, a turn later
    NavyRouteLog again;
    int ordersLeft = -1;
    int shipsLeft = -1;
    int reselected = -1; // the ships the map selects again where the fleet was disbanded
    FleetCommandsLog commands;
    const std::string failure = Play([&](ScreenPlayer& person) {
        PlayChoices choices(3);
        StartAGameToItsFirstMap(person, choices, log);
        shipsAtStart = ShipsOf(gSimMgr->fLocalPower, -1);
        if (OrderWarships(person, choices, navy) == 0) person.Fail("the shipyard took no order");
        PlayOnToTheNextMap(person, choices, log);
        fleetCommanded = CommandTheFleet(person, choices, navy);
        if (!fleetCommanded) person.Fail("no label of the new ships on the map");
        sawForeign = SeeForeignForces(person, choices, navy);
        PlayOnToTheNextMap(person, choices, log);
        shipsThere = ShipsOf(gSimMgr->fLocalPower, navy.target);
        // Sent on again, and disbanded from its report this time.
        if (!CommandTheFleet(person, choices, again, false)) person.Fail("no label of the fleet on turn 3");
        ordersLeft = 0;
        for (const TTaskForce* force = gNavyMgr->fTaskForces; force; force = force->fNext)
            ordersLeft += force->fOwner == gSimMgr->fLocalPower && force->fOrder != kOrderNone ? 1 : 0;
        shipsLeft = ShipsOf(gSimMgr->fLocalPower, again.zone);
        const TTaskForce* selected = gOcean->fSelectedTaskForce;
        reselected = selected && selected->fZone == FindZone(again.zone) && selected->fOrder == kOrderNone ? selected->ShipCount() : -1;
        // On the next turn, the tool bar's other commands on the fleet where it lies.
        PlayOnToTheNextMap(person, choices, log);
        if (!UseTheFleetsToolBar(person, choices, commands)) person.Fail("no label of the fleet on turn 4");
    });
    std::printf("[navy routes] tool bar on zone %d: %d picked; after next: %s; after dfnd: %s, %d picked again; after "
                "done: %s, %d picked again\n",
                commands.zone, commands.picked, commands.afterNext.c_str(), commands.afterDefend.c_str(),
                commands.pickedAfterDefend, commands.afterDone.c_str(), commands.pickedAfterDone);
    std::printf("[navy routes] %d ships of class %d ordered; fleet of %d in zone %d, roster of %d; sent to zone %d "
                "(order %d, aggression %d then %d): \"%s\" / \"%s\"; foreign forces (%s): \"%s\" %s\n",
                navy.ordered, navy.shipClass, navy.fleetShips, navy.zone, navy.rosterLines, navy.target, navy.order, navy.aggression, again.aggression,
                navy.reportZone.c_str(), navy.reportOrders.c_str(), navy.foreignFleet ? "fleet" : "town",
                navy.foreignTitle.c_str(), navy.foreignWhat.c_str());
    ASSERT_EQ(failure, "");

    EXPECT_EQ(shipsAtStart, 0) << "the power starts without ships";
    EXPECT_TRUE(IsWarshipClass(navy.shipClass));
    EXPECT_EQ(navy.fleetShips, navy.ordered) << "the tool bar counts the ships launched, the power had none before";
    EXPECT_EQ(navy.rosterLines, navy.ordered) << "the roster lists each ship";
    EXPECT_NE(navy.target, navy.zone);
    EXPECT_EQ(navy.order, kOrderSail);
    EXPECT_FALSE(navy.reportZone.empty());
    EXPECT_FALSE(navy.reportOrders.empty());
    EXPECT_EQ(navy.reportMotto, AggressionMotto(navy.aggression)) << "the report tells the aggression chosen on the tool bar";
    EXPECT_EQ(again.reportMotto, AggressionMotto(again.aggression));
    EXPECT_EQ(shipsThere, navy.ordered) << "the fleet lies in zone " << navy.target << " on the next turn";

    EXPECT_EQ(again.zone, navy.target) << "the fleet is selected where it arrived";
    EXPECT_EQ(again.order, kOrderSail);
    EXPECT_EQ(ordersLeft, 0) << "\"canc\" on the report disbands the task force and its order";
    EXPECT_EQ(shipsLeft, navy.ordered) << "its ships stay where they lie";
    EXPECT_EQ(reselected, navy.ordered) << "the map selects them again, with no order";

    // The tool bar's "next", "dfnd" and "done" each go on from the fleet to the next unit, and
    // the fleet's label selects it again after each.
    const std::string fleetShown = "navy " + std::to_string(again.zone);
    EXPECT_EQ(commands.zone, again.zone);
    EXPECT_EQ(commands.picked, navy.ordered) << "the tool bar picks every ship of the fleet";
    for (const std::string* after : {&commands.afterNext, &commands.afterDefend, &commands.afterDone})
        EXPECT_NE(*after, fleetShown) << "the map stays on the fleet";
    EXPECT_GT(commands.pickedAfterDefend, 0) << "the label selects the fleet again after \"dfnd\"";
    EXPECT_GE(commands.pickedAfterDone, 0) << "the label selects the fleet again after \"done\"";

    EXPECT_TRUE(sawForeign) << "a foreign town borders the power";
    EXPECT_FALSE(navy.foreignTitle.empty());

    for (const int window : {9207, 9478, 9474, 9475})
        EXPECT_TRUE(navy.windows.count(static_cast<std::int16_t>(window))) << window;
    // The person recognises each, the roster too, whose lines bring ids of their own.
    for (const int window : {9207, 9474, 9475, 9478})
        EXPECT_TRUE(SawWindow(static_cast<std::int16_t>(window))) << window << "; seen:" << Seen();
}

// A game at the first difficulty (whose warehouse holds the arms of warships) played on to
// its first map, where warships are ordered in the shipyard.
void StartWithWarshipsOrdered(ScreenPlayer& person, PlayChoices& choices, PlaythroughLog& log, NavyRouteLog& navy) {
    PlaythroughOptions options;
    options.difficulty = 0;
    StartAGameToItsFirstMap(person, choices, log, options);
    if (OrderWarships(person, choices, navy) == 0) person.Fail("the shipyard took no order");
}

// A power that starts on an island goes to war over the sea, as a person does it through the
// screens: warships ordered on the first turn with the war on the country whose coast lies
// nearest, the fleet sailed zone by zone to that coast and ordered to land there, the army
// sent over from the capital's port once the landing is marked, and the battle ashore fought
// on its field. The world of second 1003 (the sweep's seed 4) puts the person on an island.
class SeaRoutes : public RoutesProgram {
protected:
    SeaRoutes() { FixTheClock(1003); }
};

TEST_F(SeaRoutes, AnArmyCarriedByTheFleetLandsOnTheEnemysCoastAndFightsThere) {
    constexpr int kMostTurns = 10;
    NavyRouteLog navy;
    SeaRouteLog sea;
    BattleLog battle;
    PlaythroughLog log;
    std::vector<Landing> steps;
    bool islandStart = false;
    int battleTurn = -1;
    bool targetTaken = false;
    const std::string failure = Play([&](ScreenPlayer& person) {
        PlayChoices choices(4);
        StartWithWarshipsOrdered(person, choices, log, navy);
        ChooseLandBattlesOnScreen(person);
        islandStart = DeclareWarOnANeighbour(person, choices) < 0;
        if (!islandStart) return;
        if (DeclareWarOverTheSea(person, choices, sea) < 0) person.Fail("no country over the sea took the war");
        for (int turn = 0; turn < kMostTurns; ++turn) {
            PlayOnToTheNextMap(person, choices, log);
            steps.push_back(GoOnWithTheLanding(person, choices, sea));
            if (steps.back() == Landing::NoWay) person.Fail("the landing found no way on turn " + std::to_string(gSimMgr->TurnNumber()));
            if (steps.back() == Landing::ArmyOrdered) break;
        }
        if (steps.empty() || steps.back() != Landing::ArmyOrdered) person.Fail("the army was not ordered ashore in " + std::to_string(kMostTurns) + " turns");
        battleTurn = gSimMgr->TurnNumber();
        if (!FightTheLandBattle(person, choices, battle, log)) person.Fail("the game ended after the battle");
        targetTaken = gMapMgr->GetProvince(sea.target)->fOwner == gSimMgr->fLocalPower;
    });
    std::string voyage;
    for (const std::int16_t zone : sea.voyage) voyage += " " + std::to_string(zone);
    std::printf("[sea routes] war on %d; coast of province %d in zone %d; voyage:%s; orders \"%s\"; %d refusals (\"%s\"), "
                "%d held back; %d units from province %d, battle on turn %d: fought %s, end \"%s\", taken %s\n",
                sea.enemy, sea.target, sea.coast, voyage.c_str(), sea.invasionOrders.c_str(), sea.refusals,
                sea.refusal.c_str(), sea.heldBack, sea.landed, sea.armyFrom, battleTurn, battle.fought ? "yes" : "no",
                battle.endTitle.c_str(), targetTaken ? "yes" : "no");
    ASSERT_EQ(failure, "");
    ASSERT_TRUE(islandStart) << "the world of second 1003 was to put the person on an island";
    EXPECT_GE(sea.enemy, 0);
    ASSERT_FALSE(steps.empty());
    EXPECT_EQ(steps.front(), Landing::Sailing) << "the warships ordered on the first turn sail on the second";
    EXPECT_EQ(std::count(steps.begin(), steps.end(), Landing::Invading), 1) << "the landing is marked a turn after its order";
    TTaskForce landing(nullptr, 0);
    landing.fOrder = kOrderInvade;
    EXPECT_EQ(sea.invasionOrders, TaskForceOrdersText(landing)) << "the report tells the landing's order";
    EXPECT_GT(sea.landed, 0);
    EXPECT_TRUE(battle.fought) << "the battle ashore came to its field";
    EXPECT_EQ(battle.reportPlace, sea.target) << "the battle report shows the coast's province";
    EXPECT_TRUE(sea.windows.count(TViewMgr::kTaskForceReportWindow));
}

// An automatic battle between fleets and its report, met as a person meets them: the person's
// warships launched, a war declared on a great power, and that power's squadron (as strong as
// the person's fleet, so it stands and fights) lying off the person's port where the map shows
// its flag; the person's fleet is sent against it at any odds, turn after turn, until the
// turn's battle report screen shows the battle at sea, whose report and casualty book are read.
// What a test of a battle at sea played and saw: the person's navy, its battle at sea and the
// game, the foe and the id of the zone its squadron was put in, and the battle's reports.
struct SquadronRun {
    NavyRouteLog navy;
    SeaBattleLog sea;
    PlaythroughLog log;
    std::int16_t foe = -1;
    std::int16_t zone = -1;

    // The reports read, one line.
    std::string Reports() const {
        std::string reports;
        for (const std::string& line : log.battleReports) reports += " [" + line + "]";
        return reports;
    }
    bool SeaBattleRead() const {
        return std::any_of(log.battleReports.begin(), log.battleReports.end(),
                           [](const std::string& line) { return line.rfind("sea in zone ", 0) == 0; });
    }
};

// The map shows the great power's fleet flag somewhere.
bool FlagShows(std::int16_t power) {
    for (int tile = 0; tile < HexGrid::kTiles; ++tile)
        if (gMapMgr->GetTile(tile)->fMarker == kMarkerFirstFleetFlag + power) return true;
    return false;
}

// The foe's squadron, the person's fleet's match, put in the zone.
void PutTheFoesSquadron(SquadronRun& run, TZone* zone) {
    run.zone = static_cast<std::int16_t>(GetZoneId(zone));
    for (int ship = 0; ship < run.navy.ordered; ++ship) NewShip(run.navy.shipClass, zone, run.foe, "Foe");
}

TEST_F(SeaRoutes, TheFleetSentAgainstAForeignSquadronFightsItAndTheReportScreenShowsTheBattle) {
    constexpr int kMostSorties = 6;
    SquadronRun run;
    bool flagShown = false;
    const std::string failure = Play([&](ScreenPlayer& person) {
        PlayChoices choices(4);
        StartWithWarshipsOrdered(person, choices, run.log, run.navy);
        for (std::int16_t power = 0; power < kGreatPowerCount && run.foe < 0; ++power)
            if (power != gSimMgr->fLocalPower && DeclareWarOn(person, power)) run.foe = power;
        if (run.foe < 0) person.Fail("no great power took the war");
        PlayOnToTheNextMap(person, choices, run.log);
        // Off the person's port.
        person.OnLoop("the foe's squadron", [&run] {
            for (TPortZone* port = FirstPortZone(); port; port = NextPortZone(port))
                if (port->PortOwner() == gSimMgr->fLocalPower && !port->fNeighbourZones.empty())
                    PutTheFoesSquadron(run, port->fNeighbourZones.front());
            gOcean->UpdateSeaZoneVisibility();
        });
        flagShown = FlagShows(run.foe);
        for (int sortie = 0; sortie < kMostSorties && run.log.battleReports.empty(); ++sortie) {
            if (!SendTheFleetAgainstAForeignFleet(person, choices, run.sea)) person.Fail("the fleet was not sent against the foe");
            PlayOnToTheNextMap(person, choices, run.log);
        }
    });
    std::printf("[sea routes] war on %d; squadron off the port in zone %d; %d sorties to zone %d; reports:%s\n", run.foe, run.zone,
                run.sea.sorties, run.sea.zone, run.Reports().c_str());
    ASSERT_EQ(failure, "");
    EXPECT_TRUE(flagShown) << "the map shows the foe's flag off the port";
    EXPECT_EQ(run.sea.foe, run.foe);
    EXPECT_EQ(run.sea.zone, run.zone) << "the fleet went where the flag showed";
    ASSERT_FALSE(run.log.battleReports.empty()) << "no battle report in " << kMostSorties << " sorties";
    EXPECT_EQ(run.log.battleReports.front().rfind("sea in zone " + std::to_string(run.zone) + ": ", 0), 0u)
        << run.log.battleReports.front();
    EXPECT_TRUE(SawWindow(TBattleReportView::kDetailWindow)) << "the sea battle's casualty book; seen:" << Seen();
}

// A foreign squadron nobody of the person's power has seen is sought out: the war on the only
// great power with warships is declared first, then the fleet sails for the sea before that
// power's harbour, where the squadron lies, and fights it; the report screen shows the battle.
TEST_F(SeaRoutes, AFleetOutOfSightIsSoughtInItsHomeWatersAndFought) {
    constexpr int kMostTurns = 12;
    SquadronRun run;
    bool flagBefore = true;
    bool declaredFirst = false;
    const std::string failure = Play([&](ScreenPlayer& person) {
        PlayChoices choices(4);
        StartWithWarshipsOrdered(person, choices, run.log, run.navy);
        PlayOnToTheNextMap(person, choices, run.log);
        // In the home waters of the first other great power with a harbour, far from the
        // person's ships.
        person.OnLoop("the foe's squadron", [&run] {
            for (std::int16_t power = 0; power < kGreatPowerCount && run.foe < 0; ++power) {
                TPortZone* harbour = power != gSimMgr->fLocalPower ? gOcean->HomePortZone(power) : nullptr;
                if (!harbour || harbour->fNeighbourZones.empty() || harbour->fNeighbourZones.front()->HasPresence(gSimMgr->fLocalPower))
                    continue;
                run.foe = power;
                PutTheFoesSquadron(run, harbour->fNeighbourZones.front());
            }
            gOcean->UpdateSeaZoneVisibility();
        });
        if (run.foe < 0) person.Fail("no other great power has a harbour out of the fleet's sight");
        flagBefore = FlagShows(run.foe);
        // The first turn declares the war; the fleet sails from the next.
        declaredFirst = !SeekOutAForeignFleet(person, choices, run.sea) && run.sea.warDeclared;
        for (int turn = 0; turn < kMostTurns && !run.SeaBattleRead(); ++turn) {
            PlayOnToTheNextMap(person, choices, run.log);
            if (!run.SeaBattleRead()) SeekOutAForeignFleet(person, choices, run.sea);
        }
    });
    std::printf("[sea routes] squadron of %d in zone %d; %d sorties, last to zone %d; reports:%s\n", run.foe, run.zone,
                run.sea.sorties, run.sea.zone, run.Reports().c_str());
    ASSERT_EQ(failure, "");
    EXPECT_FALSE(flagBefore) << "the foe's squadron was in sight from the start";
    EXPECT_TRUE(declaredFirst) << "the fleet sailed before the war was declared";
    EXPECT_EQ(run.sea.foe, run.foe);
    EXPECT_TRUE(run.sea.seeking) << "the fleet never sailed for the foe's home waters";
    EXPECT_TRUE(run.SeaBattleRead()) << "no sea battle in " << kMostTurns << " turns; reports:" << run.Reports();
}

// The close-up map is turned to a tile the shorter way round the world: a sea tile some
// twenty columns west of the map's middle is reached by right clicks westward, not by a trip
// eastward round the whole world, and the click lands on it.
TEST_F(NavyRoutes, TheMapIsTurnedToATileTheShorterWayRoundTheWorld) {
    std::int16_t target = -1;
    bool shown = false;
    const std::string failure = Play([&](ScreenPlayer& person) {
        PlayChoices choices(3);
        PlaythroughLog log;
        StartAGameToItsFirstMap(person, choices, log);
        TMapDialog* map = CloseUpMap();
        if (!map) person.Fail("no close-up map");
        const std::int16_t centre = map->CentreTile();
        for (int west = 18; west < 40 && target < 0; ++west) {
            int column = centre % HexGrid::kColumns - west;
            int row = centre / HexGrid::kColumns;
            WrapColumnRow(column, row);
            const auto tile = static_cast<std::int16_t>(TileIndex(column, row));
            const TileRec* rec = gMapMgr->GetTile(tile);
            if (rec->fTerrain == kTerrainSea && rec->fMarker == kMarkerNone && !map->IsTileVisible(tile)) target = tile;
        }
        if (target < 0) person.Fail("no sea tile twenty columns west of the map's middle");
        ClickMapTile(person, map, target);
        shown = map->IsTileVisible(target);
    });
    ASSERT_EQ(failure, "");
    EXPECT_TRUE(shown);
}

} // namespace

} // namespace navy_routes_test
