#pragma once
// The person's routes through the map's units: a civilian given a job and its report, the
// engineer's construction options, the terrain help of a tile, the army of a province with
// its garrison, a unit renamed and an army's report, the transport screen with a share
// changed, the briefing, and the turn's end answered through the advisor's notices.
//
// Each route starts and ends on the map waiting for the person's orders (the turn loop may
// call them in any order, on any turn), except EndTurnAnsweringNotices, which ends the turn.
// The person acts only by clicks and keys; it reads what the screens show (the map's tiles
// and what stands on them, the windows and their views).

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <set>
#include <string>
#include <vector>

#include "support/Playthrough.h"
#include "support/ScreenPlayer.h"

class TCivUnit;

// A key held down (true) or let go (false) while the person clicks: the shift-click of the
// terrain help. The headless backend learns the keyboard's state from the test, not from
// the keys typed, so the test hands the route a way to press one.
using HoldKey = std::function<void(plat::VirtualKey key, bool down)>;

// What the unit routes met, beside the player's own record of screens and windows: the
// windows the catalogue of templates cannot tell by their views (a window whose views are
// made when it opens), and what each route did.
struct UnitRouteLog {
    std::set<std::int16_t> windows; // template numbers the routes saw open
    std::vector<std::string> steps; // "prospect 2831 -> 2724", "3012 okay", ...
    void Note(std::string step) { steps.push_back(std::move(step)); }
};

// Civilian mode: a prospector (or a farmer) clicked on the close-up map and sent to a tile it
// may work, its report (3012) opened by a click on it at work and left with "okay"; the
// engineer clicked on its own tile, its construction options (7200) answered with a seeded
// choice.
void VisitCivilianJobs(ScreenPlayer& player, PlayChoices& choices, UnitRouteLog& log);
// Civilian mode: the power's first civilian of one of these kinds (map/Unit.h) standing in
// view of the close-up map and awaiting orders, clicked until the tool bar shows it; null
// when none stands in view.
TCivUnit* SelectIdleCivilian(ScreenPlayer& player, std::initializer_list<int> kinds);
// The map with no civilian and no fleet chosen, so that a click on a town is the army's (while
// one is chosen a click on the map is that unit's order): each civilian the map holds is done
// for the turn with its tool bar's "done" (where the tool bar stays on the same civilian, the
// map is left for the game menu's preferences and opens again on the next unit awaiting
// orders); each fleet is passed over with "next", and done only when the map comes back to it.
// Ends on the map waiting for orders; the map's views may be new ones.
void LeaveNoCivilianOrFleetChosen(ScreenPlayer& player);
// A shift-click on a tile of the close-up map: the terrain help (3005) of that tile.
void VisitTerrainHelp(ScreenPlayer& player, const HoldKey& hold, UnitRouteLog& log);
// Army mode on a province of the power with its units: the garrison (3500) from the tool
// bar, a unit renamed (3508) with a typed name, then the province's idle units sent to a
// neighbouring province of the power and the march's marker clicked: the army report
// (3100), left with "okay".
void VisitArmy(ScreenPlayer& player, PlayChoices& choices, UnitRouteLog& log);
// The transport screen (2014): a commodity's share raised by its right stepper, then back.
void VisitTransportShare(ScreenPlayer& player, PlayChoices& choices, UnitRouteLog& log);
// The query window's "advi": the briefing of the map (3000).
void VisitBriefing(ScreenPlayer& player, UnitRouteLog& log);
// The map's "DONE"; a notice the advisor puts first (2020) is answered with "cncl" the first
// time it offers two answers (the map waits again) and with "okay" after. True when the turn
// ended.
bool EndTurnAnsweringNotices(ScreenPlayer& player, UnitRouteLog& log);
