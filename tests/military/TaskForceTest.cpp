// Task forces: membership in line order, selection, orders and their registration, the
// way toward a goal, the action of a click on a zone, texts and markers.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "NavyFixture.h"
#include "map/MapMgr.h"
#include "services/MapScreen.h"
#include "support/RecordingServices.h"

namespace navy_test {
namespace {

class TaskForceTest : public NavyFixture {
protected:
    // A task force of the local player in zone 1 with a frigate (line 1) and a ship of the
    // line (line 0), not on the navy's list.
    TTaskForce* TwoShipForce() {
        auto* force = new TTaskForce(Zone(1), kLocal);
        force->AddShip(*Ship(kFrigate, 1, kLocal, "Frigate"));
        force->AddShip(*Ship(kShipOfTheLine, 1, kLocal, "Liner"));
        return force;
    }
};

TEST_F(TaskForceTest, ShipsAreListedByLineAndOnceOnly) {
    TTaskForce* force = TwoShipForce();
    TShip* liner = force->fShips[0].ship;
    force->AddShip(*liner);
    ASSERT_EQ(force->ShipCount(), 2);
    EXPECT_EQ(force->fShips[0].ship->fName, "Liner");
    EXPECT_EQ(force->fShips[1].ship->fName, "Frigate");
    EXPECT_EQ(force->fLineCounts[0], 1);
    EXPECT_EQ(force->fLineCounts[1], 1);
    std::string text;
    force->ListShipClasses(text);
    EXPECT_EQ(text, "1 Frigate, 1 Ship of the Line"); // by class number
    force->Free();
    EXPECT_EQ(liner->fTaskForce, nullptr);
}

// When a game ends the ocean goes first and every listed force with it; a force its owner
// keeps off the list (a computer's mission forms one) keeps its ships, each of which still
// leaves it when it is freed, so that the owner frees the force whole afterwards.
TEST_F(TaskForceTest, AForceKeptOffTheListStillLosesEachShipFreedAfterTheListedAreGone) {
    TTaskForce* kept = TwoShipForce();
    auto* listed = new TTaskForce(Zone(2), kLocal);
    listed->AddShip(*Ship(kFrigate, 2, kLocal, "Listed"));
    ASSERT_EQ(navy.AddTaskForce(listed), 1);

    navy.DeleteAllTaskForces();
    EXPECT_EQ(navy.TaskForceCount(), 0);
    ASSERT_EQ(kept->ShipCount(), 2);
    for (const ShipListNode& node : kept->fShips) EXPECT_EQ(node.ship->fTaskForce, kept) << node.ship->fName;
    kept->fShips[1].ship->Free();
    EXPECT_EQ(kept->ShipCount(), 1);
    kept->Free();
}

TEST_F(TaskForceTest, AnOrderWithNoShipSelectedFreesTheTaskForce) {
    TTaskForce* force = TwoShipForce();
    for (ShipListNode& node : force->fShips) node.selected = 0;
    EXPECT_FALSE(force->OrderPatrol(false));
    EXPECT_EQ(navy.TaskForceCount(), 0);
    for (const TShip* s = gShipList; s != nullptr; s = s->fNext) EXPECT_EQ(s->fTaskForce, nullptr);
}

TEST_F(TaskForceTest, AnOrderTakesTheSelectedShipsAlongAndListsTheTaskForce) {
    TTaskForce* force = TwoShipForce();
    force->SetShipSelected(*force->fShips[1].ship, false);
    ASSERT_TRUE(force->OrderBlockade(Zone(2)));
    EXPECT_EQ(navy.fTaskForces, force);
    EXPECT_EQ(force->ShipCount(), 1);
    EXPECT_EQ(force->fFlagship->fName, "Liner");
    // The local player's order shows its marker on the target zone.
    ASSERT_GE(force->fMarkerTile, 0);
    EXPECT_EQ(world.fMap.GetTile(force->fMarkerTile)->fMarker, kMarkerBlockade);
    force->Free();
    EXPECT_EQ(navy.TaskForceCount(), 0);
}

TEST_F(TaskForceTest, AnOrderOutsideTheTableChangesNothing) {
    TTaskForce* force = TwoShipForce();
    EXPECT_TRUE(force->SetOrder(2, nullptr, -1));
    EXPECT_EQ(force->fOrder, kOrderNone);
    EXPECT_EQ(force->ShipCount(), 2);
    force->Free();
}

TEST_F(TaskForceTest, SailingTowardAGoalGoesAsFarAsTheSlowestShip) {
    auto* force = new TTaskForce(Zone(0), kLocal);
    force->AddShip(*Ship(kShipOfTheLine, 0, kLocal, "Slow")); // speed 2
    force->AddShip(*Ship(kDreadnought, 0, kLocal, "Fast"));   // speed 5
    ASSERT_TRUE(force->SailToward(Zone(3)));
    EXPECT_EQ(force->fOrder, kOrderSail);
    EXPECT_EQ(force->fTargetZone, Zone(2));
    std::string text;
    force->Describe(text);
    EXPECT_NE(text.find("'s task force in "), std::string::npos) << text;
    EXPECT_NE(text.find(" of 2 vessels, under orders to sail"), std::string::npos) << text;
    force->Free();

    auto* lone = new TTaskForce(Zone(0), kLocal);
    lone->AddShip(*Ship(kFrigate, 0, kLocal, "Lone"));
    lone->fShips[0].selected = 0;
    EXPECT_FALSE(lone->SailToward(Zone(3))); // nobody sails: the task force goes
}

TEST_F(TaskForceTest, DescriptionsCountVesselsAndNameTheOrder) {
    auto* force = new TTaskForce(Zone(0), kLocal);
    force->AddShip(*Ship(kFrigate, 0, kLocal, "One"));
    force->fOrder = kOrderPatrolThisTurn;
    std::string text;
    force->Describe(text);
    EXPECT_NE(text.find(" of 1 vessel, under orders to swab the decks"), std::string::npos) << text;
    force->DescribeActivity(text);
    EXPECT_EQ(text, " of 1 swabbing the decks");
    force->Free();
}

TEST_F(TaskForceTest, ZoneActionsAndTheirCursors) {
    auto* force = new TTaskForce(Zone(1), kLocal);
    force->AddShip(*Ship(kFrigate, 1, kLocal, "Scout"));
    struct Case {
        const TZone* zone;
        int16_t action;
        int16_t cursor;
    };
    const Case cases[] = {
        {Zone(1), kNavalPatrolHere, 1014},
        {nullptr, kNavalPatrolHere, 1014},
        {Zone(3), kNavalSailToSea, 1013},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(force->ZoneOrderAction(c.zone), c.action);
        EXPECT_EQ(NavalActionCursor(force->ZoneOrderAction(c.zone)), c.cursor);
    }
    const std::vector<std::pair<int16_t, int16_t>> cursors = {
        {kNavalNothing, 0},          {kNavalNotAllowed, 1008},   {2, 1010},
        {8, 1010},                   {kNavalOtherZoneLabel, 1009}, {kNavalSelectedZoneLabel, 1011},
        {kNavalOrderMarker, 1011},   {kNavalSailIntoPort, 1016}, {kNavalBlockadePort, 1012},
        {kNavalInvade, 1015},        {17, 0},                    {-1, 0}};
    for (const auto& [action, cursor] : cursors) EXPECT_EQ(NavalActionCursor(action), cursor) << action;
    force->Free();
}

TEST_F(TaskForceTest, TheMapOverlayReadsTheTileMarker) {
    const int tile = 200;
    struct Case {
        int8_t marker;
        int16_t action;
    };
    const Case cases[] = {{kMarkerBlockade, kNavalOrderMarker}, {kMarkerInvade, kNavalOrderMarker},
                          {kMarkerPortAnchorage, kNavalNothing}, {7, 2},
                          {13, 8},                               {kMarkerSeaZoneLabel, kNavalOtherZoneLabel},
                          {kMarkerNone, kNavalNothing}};
    for (const Case& c : cases) {
        world.fMap.GetTile(tile)->fMarker = c.marker;
        EXPECT_EQ(TNavyMgr::SeaOverlayAction(tile), c.action) << int{c.marker};
    }
    EXPECT_EQ(TNavyMgr::NavyTileAction(tile), kNavalNothing); // nothing selected
}

TEST_F(TaskForceTest, TheSelectionGathersAZonesLooseShipsAndAnOrderReleasesIt) {
    Ship(kFrigate, 2, kLocal, "A");
    Ship(kIronclad, 2, kLocal, "B");
    Ship(kFrigate, 2, kOther, "Foreign");
    TTaskForce* selected = world.fOcean->SelectZoneFleet(Zone(2));
    ASSERT_NE(selected, nullptr);
    EXPECT_EQ(selected->ShipCount(), 2);
    EXPECT_EQ(world.fOcean->fSelectedTaskForce, selected);
    ASSERT_TRUE(selected->OrderPatrol(false));
    EXPECT_EQ(world.fOcean->fSelectedTaskForce, nullptr);
    EXPECT_EQ(navy.fTaskForces, selected);
    EXPECT_EQ(navy.InvasionStrength(kLocal, 5, nullptr), 0);
    ASSERT_TRUE(selected->OrderInvade(5));
    EXPECT_EQ(navy.InvasionStrength(kLocal, 5, nullptr), 2 + 6); // frigate and ironclad arms
    EXPECT_EQ(navy.LandingCapacity(kLocal, 5), 8);
    EXPECT_EQ(navy.InvasionStrength(kLocal, 5, Zone(1)), 0);
}

// The navy tool bar's "done" and "defend" mark the selected ships, which the selection then
// leaves out; a marked ship that joins a task force is free for orders again, except in a
// patrol for this turn.
TEST_F(TaskForceTest, MarkedShipsStayOutOfTheSelectionUntilTheyJoinAnotherForce) {
    TShip* a = Ship(kFrigate, 2, kLocal, "A");
    TShip* b = Ship(kFrigate, 2, kLocal, "B");
    TTaskForce* selected = world.fOcean->SelectZoneFleet(Zone(2));
    ASSERT_NE(selected, nullptr);
    ASSERT_EQ(selected->ShipCount(), 2);
    selected->SetShipSelected(*b, false);
    selected->MarkSelectedShips(true);
    EXPECT_EQ(a->fMark, kShipDone);
    EXPECT_EQ(b->fMark, kShipFree);
    ASSERT_EQ(selected->ShipCount(), 2);
    for (const ShipListNode& node : selected->fShips)
        EXPECT_EQ(node.selected != 0, node.ship == b) << node.ship->fName << ": only the unmarked ship stays selected";
    struct Case {
        const char* name;
        std::int32_t order;
        std::int32_t mark;
    };
    for (const Case& c : {Case{"a force with no order", kOrderNone, kShipFree},
                          Case{"a patrol for this turn", kOrderPatrolThisTurn, kShipDefending}}) {
        SCOPED_TRACE(c.name);
        a->fMark = kShipDefending;
        auto* other = new TTaskForce(Zone(2), kLocal);
        other->fOrder = c.order;
        other->AddShip(*a);
        EXPECT_EQ(a->fMark, c.mark);
        other->RemoveShip(*a);
        a->AttachTaskForce(nullptr);
        other->Free();
    }
}

TEST_F(TaskForceTest, ClicksOnMarkersOpenReportsAndNeverGiveAnOrder) {
    RecordingServices services;
    auto* force = new TTaskForce(Zone(1), kLocal);
    force->AddShip(*Ship(kFrigate, 1, kLocal, "Scout"));
    ASSERT_TRUE(force->OrderPatrol(false));
    ASSERT_GE(force->fMarkerTile, 0);
    const int icon = TileIndex(10, 26); // zone 2
    world.fMap.GetTile(icon)->fMarker = kMarkerFirstFleetFlag + kOther;

    EXPECT_EQ(navy.HandleClick(force->fMarkerTile), 1);
    EXPECT_EQ(navy.HandleClick(icon), 1);
    EXPECT_EQ(services.TakeLog(), (CallLog{"ShowTaskForceReport 1",
                                           "ShowForeignFleetReport " + std::to_string(Zone(2)->fId) + " 3"}));

    // With a fleet selected, the fleet icon still opens the report and orders nothing.
    Ship(kIronclad, 2, kLocal, "Picket");
    TTaskForce* selected = world.fOcean->SelectZoneFleet(Zone(2));
    ASSERT_NE(selected, nullptr);
    Zone(2)->fReach = 1;
    EXPECT_EQ(navy.HandleSelectionClick(icon), 0);
    EXPECT_EQ(selected->fOrder, kOrderNone);
    EXPECT_EQ(services.TakeLog().size(), 1u);
    // A plain tile of its own zone: patrol there.
    EXPECT_EQ(TNavyMgr::NavyCursorForTile(TileIndex(12, 26)), 1014);
    EXPECT_EQ(navy.HandleSelectionClick(TileIndex(12, 26)), 1);
    EXPECT_EQ(selected->fOrder, kOrderPatrol);
    EXPECT_EQ(navy.TaskForceCount(), 2);
}

// A zone label selects the zone's fleet: on the open map screen, which shows it on its
// navy tool bar; without one, the ocean gathers it.
TEST_F(TaskForceTest, AZoneLabelSelectsItsFleetOnTheOpenMapScreen) {
    struct TOpenScreen : IMapScreen {
        bool IsOpen() const override { return true; }
        void SelectFleet(TZone* zone) override { fZones.push_back(zone); }
        std::vector<TZone*> fZones;
    };
    Ship(kFrigate, 2, kLocal, "A");
    const int label = TileIndex(10, 26); // zone 2
    world.fMap.GetTile(label)->fMarker = kMarkerSeaZoneLabel;
    {
        TOpenScreen screen;
        SetMapScreenService(&screen);
        EXPECT_EQ(navy.HandleClick(label), 1);
        SetMapScreenService(nullptr);
        EXPECT_EQ(screen.fZones, (std::vector<TZone*>{Zone(2)}));
        EXPECT_EQ(world.fOcean->fSelectedTaskForce, nullptr) << "the screen selects, not the click";
    }
    EXPECT_EQ(navy.HandleClick(label), 1);
    ASSERT_NE(world.fOcean->fSelectedTaskForce, nullptr);
    EXPECT_EQ(world.fOcean->fSelectedTaskForce->fZone, Zone(2));
}

} // namespace
} // namespace navy_test
