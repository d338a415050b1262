#pragma once
// A whole game played through the screens by a ScreenPlayer: from the title's new game, a
// seeded great power, difficulty and nation name on the new-world screen, then turn after
// turn the map in each mode and zoom, the city screen, transport, trade and the diplomacy
// map, what the turn brings answered with seeded legal choices, and the turn ended with the
// map's "DONE". Halfway it saves to a slot through the game menu's save screen, loads that
// slot through the load screen, checks that the same turn is back, and plays on.
//
// Each route is a plain function of the player: a later round adds a screen by writing one
// more, e.g.
//
//     void VisitTechnology(ScreenPlayer& player) {
//         OpenFromMap(player, MakeId("tech"), kScreenTechnology);  // a button of the map
//         LeaveToMap(player);                                     // the screen's "end "
//     }
//
// and calling it from PlayTurn.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ScreenPlayer.h"

// The seeded choices of a run (the program-wide generator's rule, a state of its own).
class PlayChoices {
public:
    explicit PlayChoices(std::uint32_t seed) : fState(seed) {}
    // 0 .. count - 1.
    int Below(int count);

private:
    std::uint32_t fState;
};

struct PlaythroughOptions {
    std::uint32_t seed = 1;
    // Turns to play; 0 plays to the game's end.
    int turns = 3;
    // The turn whose map saves and loads the game (0: halfway through `turns`, or turn 20 in
    // a whole game).
    int saveTurn = 0;
    int slot = 0;
    // Every route on every turn; else the first turn takes every route and each later turn
    // one of them, in turn.
    bool everyRouteEveryTurn = true;
    // Holds a key down or lets it go (a Shift-click); the routes that need one are left out
    // without it.
    std::function<void(plat::VirtualKey key, bool down)> holdKey;
    // The difficulty line clicked on the new-world screen; -1 takes a seeded one of those
    // the routes play through (0 and 1). From 2 the capital's site is chosen on its map first.
    int difficulty = -1;
    // The fixed political map in place of a generated world: the developer's switch on and
    // a Shift-click on the title's new world (needs holdKey). The game then starts without
    // the new-world screen, at the difficulty asked for, after the developer's set-up of
    // great power 0 (which the Shift still held brings), as the power that set-up makes human.
    bool fixedMap = false;
    // Writes a picture of the canvas as it stands under the name, for the gallery; none when
    // empty. The routes ask for a picture of what the first sight of a screen does not show.
    std::function<void(const std::string& name)> snapshot;
    // On the new-world screen the nation keeps its historical name (typed into the name
    // field) in place of a seeded name of the person's own.
    bool historicalName = false;
};

// What the run did, for its report.
struct PlaythroughLog {
    std::int16_t power = -1;
    int difficulty = -1;
    std::string nation;
    std::string capitalName; // from difficulty 2: the name the place-city dialog gave the capital
    int turnsPlayed = 0; // turns ended with the map's "DONE"
    int lastTurn = 0;    // the last turn the map waited on
    int savedTurn = 0;
    bool reloaded = false;
    bool gameEnded = false;
    std::string endedBy; // the last screen or notice of the game, with what the last window said
    std::vector<std::string> answers; // every choice taken, in order ("8500 acce", ...)
    std::vector<int> mapModes;        // the map modes the tool bars showed
    bool zoomedOut = false;
    std::int16_t enemy = -1;          // the country the person declared war on, -1 none
    bool battleFought = false;        // a land battle fought on its field
    int fieldBattles = 0;             // the land battles fought on the field, all told
    int deploymentNotices = 0;        // the battles' deployment notices answered
    bool overTheSea = false;          // the war's enemy is reached by sea only
    std::vector<std::string> battleReports; // each report read on the battle report screen
    std::vector<std::string> routes;  // what the deeper routes did, one line each
    bool exportsSeen = false;         // the trade key showed a great power's exports
};

// What the routes see and wait for.
// The front-most window posed modally, or null.
TWindow* PosedWindow();
// The map waits for the person's orders: its "DONE" takes clicks and nothing is posed.
bool MapWaits();
// Waits for `done`, answering with "okay" the notices that come on the way; fails after 50
// notices or a wait of `passes` loop passes (-1: the player's bound).
void Await(ScreenPlayer& player, const std::string& what, const std::function<bool()>& done, int passes = -1);

// A click on the close box at the right end of the window's caption, above its client area;
// fails when the window has none.
void ClickCloseBox(ScreenPlayer& player, TWindow* window);

// The routes.
// From the title: a new world (or the fixed map), a seeded great power and nation name, and
// the difficulty of the options (from 2 the capital's site is chosen on its map first). Ends
// when the game has begun.
void StartNewGame(ScreenPlayer& player, PlayChoices& choices, PlaythroughLog& log,
                  const PlaythroughOptions& options = {});
// Answers what the turn brings until the map waits for the person's orders (true) or the
// game has ended (false).
bool PlayOnToTheMap(ScreenPlayer& player, PlayChoices& choices, PlaythroughLog& log);
// StartNewGame, then on to the first map waiting for orders; fails when the game ends first.
void StartAGameToItsFirstMap(ScreenPlayer& player, PlayChoices& choices, PlaythroughLog& log,
                             const PlaythroughOptions& options = {});
// The map's "DONE" (again after each notice that held the turn), then on to the next map
// waiting for orders; fails when the game ends on the way.
void PlayOnToTheNextMap(ScreenPlayer& player, PlayChoices& choices, PlaythroughLog& log);
// The overview and back, then a click on one of the power's civilians that selects it; on
// the first turn `snapshot` (when given) takes a picture of the map with the selected
// civilian lit by its blink.
void VisitMapModesAndZoom(ScreenPlayer& player, PlaythroughLog& log,
                          const std::function<void(const std::string& name)>& snapshot = {});
void VisitCity(ScreenPlayer& player);
void VisitTransport(ScreenPlayer& player);
// The Board of Trade and back; `shortage` (when given) is called once the screen stands,
// while one of its shortage markers shows.
void VisitTrade(ScreenPlayer& player, const std::function<void()>& shortage = {});
void VisitDiplomacy(ScreenPlayer& player);
// Through the query window: the status report, the turn's newspaper again, the deal book.
void VisitStatusReport(ScreenPlayer& player);
void VisitNewspaperAgain(ScreenPlayer& player);
void VisitDealBook(ScreenPlayer& player);
// Through the game menu: the preferences (left with "okay"), the credits (two clicks).
void VisitPreferences(ScreenPlayer& player);
void VisitCredits(ScreenPlayer& player);
// The game menu's save into the slot, then its load of that slot: the same turn is back.
void SaveAndLoad(ScreenPlayer& player, int slot, PlaythroughLog& log);
// Opens a screen by a button of the map's tool bar; waits for it.
void OpenFromMap(ScreenPlayer& player, std::int32_t button, std::int16_t screen);
// The screen's "end " back to the map.
void LeaveToMap(ScreenPlayer& player);
// The map's "DONE"; false when a notice came before the turn's phases ran (the map waits
// again on the same turn once it is answered).
bool EndTurn(ScreenPlayer& player);

// The whole script: a new game, then turns as the options say.
void PlayAGame(ScreenPlayer& player, const PlaythroughOptions& options, PlaythroughLog& log);
