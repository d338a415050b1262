#pragma once
// The person's navy, only by clicks: warships ordered in the city's shipyard; once the turn
// has launched them into the capital's port, their fleet selected on the map by a click on
// its sea zone's label (the map turns to navy mode, its tool bar shows the fleet's lines),
// the fleet's roster opened from the tool bar, the fleet sent to a neighbouring sea zone by
// a click there, and the task force report opened from the order's marker. And what the
// power's sailors and scouts know of foreign forces: a foreign fleet's flag, or a foreign
// town beside the power's land, clicked on the map.
//
// Each route starts and ends on the map waiting for orders. Ships ordered on one turn lie in
// the port on the next:
//
//     OrderWarships(player, choices, navy);      // turn 1
//     EndTurn(player); PlayOnToTheMap(player, choices, game);
//     CommandTheFleet(player, choices, navy);    // turn 2
//     SeeForeignForces(player, choices, navy);

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "support/Playthrough.h"
#include "support/ScreenPlayer.h"

class TTaskForce;

struct NavyRouteLog {
    std::int16_t shipClass = 0;  // the class of the shipyard slot ordered
    int ordered = 0;             // ships the slot's count rose by
    std::int16_t zone = -1;      // the id of the sea zone whose label selected the fleet
    int fleetShips = 0;          // ships the navy tool bar's lines counted
    int rosterLines = 0;         // ships the roster listed
    int aggression = -1;         // the aggression chosen on the tool bar (0..2)
    std::int16_t target = -1;    // the id of the sea zone the fleet was sent to
    std::int32_t order = -1;     // the fleet's order after that click
    std::string reportZone;      // the task force report's zone line
    std::string reportOrders;    // the task force report's orders line
    std::string reportMotto;     // the task force report's line on its aggression
    std::string foreignTitle;    // the foreign forces window's heading
    std::string foreignWhat;     // what it said was seen (the ships, or the province)
    bool foreignFleet = false;   // it came from a foreign fleet's flag (else from a town)
    std::set<std::int16_t> windows; // the window templates the routes met
};

// The city screen and the shipyard's window (9207): the slot of a warship class, chosen
// seeded among those whose count rises when its "plus" is pressed, pressed up to twice; the
// window closed by its box, back to the map. Answers the ships ordered (0: the warehouse
// holds the materials of none).
int OrderWarships(ScreenPlayer& player, PlayChoices& choices, NavyRouteLog& log);

// On the map: a click on the label of a sea zone where the power's loose ships lie selects
// their fleet (navy mode); the tool bar's roster button opens the fleet's roster (9478),
// read and closed with "okay"; an aggression is chosen seeded on the tool bar; a click on a
// sea tile of a zone the fleet reaches, chosen seeded among the nearest, sends it there; a
// click on the order's marker opens the task force report (9474), read and left with "okay"
// (the order kept) or, without `keep`, with "canc" (the task force disbanded, its ships
// selected again where they lie). False when no label of the power's ships shows.
bool CommandTheFleet(ScreenPlayer& player, PlayChoices& choices, NavyRouteLog& log, bool keep = true);

// The foreign forces window (9475): a click on the flag of a foreign fleet where the map
// shows one, else on a foreign town beside one of the power's provinces (what its scouts
// next door saw), chosen seeded; read and closed with "okay". False when neither is on the
// map.
bool SeeForeignForces(ScreenPlayer& player, PlayChoices& choices, NavyRouteLog& log);

// On the map: a click on the label of a sea zone where the power's loose ships lie, chosen
// seeded; answers the fleet the navy tool bar then shows, null when no such label shows.
TTaskForce* SelectAFleetByItsLabel(ScreenPlayer& player, PlayChoices& choices);

// What the navy tool bar's "next", "dfnd" and "done" showed.
struct FleetCommandsLog {
    std::int16_t zone = -1;      // the id of the sea zone whose label selected the fleet
    int picked = 0;              // ships the tool bar's lines picked when it was selected
    std::string afterNext;       // what the map showed after "next" ("navy 12", "army", ...)
    std::string afterDefend;     // ... after "dfnd"
    int pickedAfterDefend = -1;  // ships the lines picked when the fleet was selected again
    std::string afterDone;       // ... after "done"
    int pickedAfterDone = -1;
};

// The navy tool bar's commands on a fleet selected by its sea zone's label (chosen seeded):
// "next" goes on to the next unit waiting for orders; selected again, one ship fewer picked
// on a line's arrow (when it picks more than one) and "dfnd" leaves the picked ships
// defending the zone; selected again, "done" is done with the ship left. After each, what
// the map shows, and how many ships the lines pick when the fleet is selected again. Ends on
// the map waiting for orders; false when no label of the power's ships shows.
bool UseTheFleetsToolBar(ScreenPlayer& player, PlayChoices& choices, FleetCommandsLog& log);

// A war over the sea, for a power whose armies reach no enemy over land (a power that starts
// on an island): the enemy's coast nearest to the power's port by sea, the fleet sailed there
// zone by zone, the landing ordered by a click on the coast, and the army then sent over
// from the capital's port and fought ashore.
//
//     DeclareWarOverTheSea(player, choices, sea);              // turn 1 (warships ordered too)
//     while (GoOnWithTheLanding(player, choices, sea) != Landing::ArmyOrdered) EndTurn ...
//     FightTheLandBattle(player, choices, battle, log);        // ends the turn of the landing
struct SeaRouteLog {
    std::int16_t enemy = -1;      // the country the war was declared on
    std::int16_t target = -1;     // the enemy's coastal province the army lands on
    std::int16_t coast = -1;      // the id of the sea zone beside it
    std::vector<std::int16_t> voyage; // the zones the fleet was sent to, one a turn
    std::string invasionOrders;   // the task force report's orders line after the landing's order
    int refusals = 0;             // army orders refused (what the fleet carries is too little)
    std::string refusal;          // the first refusal's text
    std::set<std::int16_t> windows; // the window templates the route met
    int heldBack = 0;             // units held back at the last try, so the rest fits the fleet
    int warsRedeclared = 0;       // turns the war was not in force when the landing needed it
    int cityKept = 0;             // turns a civilian kept the army's city, the army waiting
    std::int16_t armyFrom = -1;   // the province the army sailed from
    int landed = 0;               // units ordered ashore
};

enum class Landing {
    NoFleet,     // the power has no warship on the map (yet)
    Sailing,     // the fleet was sent on toward the enemy's coast
    AwaitingWar, // the war was not in force off the coast (a peace made on the desks, or the
                 // declaration refused): declared again
    Invading,    // the fleet lies off the coast under orders to land: the landing is marked at
                 // the turn's end
    ArmyOrdered, // the army was ordered ashore: ending the turn brings the battle
    NoWay,       // no coast of the enemy's can be reached by sea, or the army cannot sail
};

// The war on the country whose coast lies nearest to the power's port by sea (seeded among
// the nearest few; where one refuses, the next): the diplomacy screen's war as in
// DeclareWarOn. -1 when the power has no port or every such country refused.
std::int16_t DeclareWarOverTheSea(ScreenPlayer& player, PlayChoices& choices, SeaRouteLog& log);

// One turn of the landing, from the map waiting for orders back to it:
// - the fleet not yet off the coast: its label clicked, then a sea tile of the zone the map
//   offers (the sailing cursor) nearest to the coast by sea;
// - the fleet off the coast: a click on the coast's province orders the landing (the map's
//   invasion cursor), and the order's marker opens the task force report, read and kept;
// - the landing marked (a turn later): the capital's army selected, its held units released,
//   and a click on the coast's province orders it ashore; when the message says the fleet
//   carries too little, units are held back on the tool bar, one more at each try, until
//   the rest fits; where a
//   civilian that can go nowhere else keeps the capital, the army waits for the next turn.
// Where the war is not in force when the landing or the army needs it (a peace accepted on
// the desks), it is declared again and the landing waits a turn; where the enemy has come
// under another power (a colony, an empire's member), the war is declared on that power.
Landing GoOnWithTheLanding(ScreenPlayer& player, PlayChoices& choices, SeaRouteLog& log);

// A battle at sea, sought by the person's fleet once a foreign great power's fleet shows on
// the map (a turn after the war on that power, where the person is not at war with it yet).
struct SeaBattleLog {
    std::int16_t foe = -1;     // the great power whose fleet the person's went for
    std::int16_t zone = -1;    // the id of the sea zone the fleet was sent to last
    int sorties = 0;           // turns the fleet was sent against the foe
    bool warDeclared = false;  // the war on the foe was declared by this route
    bool disbanded = false;    // the fleet's landing order was given up from its report first
    bool seeking = false;      // the fleet was sent to the foe's home waters, no flag in sight
};

// On the map waiting for orders: the flag of a foreign great power's fleet (one the power is
// at war with first; else the war is declared on the first power whose flag shows, and the
// fleet goes a turn later). The person's fleet is selected by its label (a fleet under orders
// to land, once its army is ashore, is disbanded from its report first), set to fight at any
// odds on the tool bar, and sent by a click on a sea tile of the foe's zone, or of the zone
// nearest to it the map offers; in the foe's own zone it patrols there. True when the fleet
// was sent.
bool SendTheFleetAgainstAForeignFleet(ScreenPlayer& player, PlayChoices& choices, SeaBattleLog& log);

// As SendTheFleetAgainstAForeignFleet where a foreign fleet's flag shows; where none does, the
// fleet seeks one out: the foe is a great power with warships (the one of the last turns while
// it keeps them, else one the person is at war with, else the one with the most), the war on
// it declared first where there is none; the fleet, set to fight at any odds, sails for the
// sea zone before the foe's harbour (the zone nearest to it the map offers, a turn at a time)
// and, once there, blockades the harbour (where the map offers no blockade, it patrols the
// zone). True when the fleet was sent.
bool SeekOutAForeignFleet(ScreenPlayer& player, PlayChoices& choices, SeaBattleLog& log);

// The battle report screen on show: each report the person may see, stepped to with "next",
// is read into a line ("sea in zone 12: <result>; <side> / <side>"; "land in province 75: ...";
// "raid ..."), and a sea battle's casualty book is opened with "info" and closed with its
// "okay". The screen is left for its "okay".
void ReadTheBattleReports(ScreenPlayer& player, std::vector<std::string>& lines);
