#pragma once
// The person's way to a land battle and through it, only by clicks: the game menu's
// preferences with land battles fought on the field, a war declared on the diplomacy
// screen's treaties panel, an army ordered into the enemy's province on the map (and its
// report opened on the way), and the turn ended: the battle screen, where the person
// deploys, moves, fires and ends a unit's turn before letting the battle be fought out, its
// end window, then the battle report screen with its casualty book.
//
// Each route starts and ends on the map waiting for the person's orders. A war needs a turn
// to take effect, so a whole battle takes two turns:
//
//     ChooseLandBattlesOnScreen(player);
//     const std::int16_t enemy = DeclareWarOnANeighbour(player, choices);  // turn 1
//     EndTurn(player); PlayOnToTheMap(player, choices, log);
//     MarchOnTheEnemy(player, choices, enemy, march);                      // turn 2
//     FightTheLandBattle(player, choices, battle, log);                    // ends turn 2

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "support/Playthrough.h"
#include "support/ScreenPlayer.h"

class TMapDialog;

// The close-up map on show, or null.
TMapDialog* CloseUpMap();
// A click inside the tile as the close-up map shows it, brought into view by right clicks
// first (each centres the map on the tile clicked).
void ClickMapTile(ScreenPlayer& player, TMapDialog* map, std::int16_t tile);
// Where ClickMapTile clicks the tile, in the map's own coordinates (the upper right quarter
// of its square: a city's upper left quarter is its civilians'), the tile brought into view
// first.
Point TileClickPoint(ScreenPlayer& player, TMapDialog* map, std::int16_t tile);

// The land battle on show waits for the person's side: its deployment or one of its units to
// move, the field taking clicks and nothing posed over it. While the other side moves (its
// animations run) the field waits for nobody.
bool FieldWaitsForThePerson();

// A land tile of the province with no city, no civilian and no marker, where a click means
// the province itself; -1 when it has none.
std::int16_t PlainTileOf(std::int16_t province);
// The army of the person's province selected on the close-up map: its city cleared of
// civilians, the map left with no civilian or fleet chosen (LeaveNoCivilianOrFleetChosen)
// and the city clicked, the units held there released on the army tool bar. Where the map
// goes on from the city's army to another that has units to order, that one is done for
// the turn first. False when a civilian keeps the city.
bool SelectTheArmyOf(ScreenPlayer& player, PlayChoices& choices, std::int16_t province);

// The preferences screen (from the game menu) with land battles fought on the field; its
// "okay" back to the map. True when the box had to be checked.
bool ChooseLandBattlesOnScreen(ScreenPlayer& player);

// A foreign country bordering one of the person's provinces that holds land units, chosen
// with the seed (when none does, one bordering the person's land nearest such a province),
// declared war on: the diplomacy screen's treaties tab, its war button, a
// click inside the country on the political map, and back to the map; where one refuses,
// the next such country. Answers the country, -1 when no country borders the person's land
// reached by an army or every one refused.
std::int16_t DeclareWarOnANeighbour(ScreenPlayer& player, PlayChoices& choices);

// The war declared on a country on the diplomacy screen (as above), the country known; false
// when the country refused it (the notice that says why answered).
bool DeclareWarOn(ScreenPlayer& player, std::int16_t enemy);

// What the march ordered.
struct MarchLog {
    std::int16_t from = -1;   // the province the army left
    std::int16_t target = -1; // the enemy's province it marches on
    std::int16_t to = -1;     // on the way there: the person's province it was sent to
    std::string armyReport;   // the army report's composition, read on the way
};

// On the map: a click on the city of the person's province beside `enemy` (its army
// selected), a click on a tile of the enemy's province beside it (the attack ordered), then
// a click on the attack's marker, which opens the army report 3100: "okay" lets the army
// march. False when no province of the person's borders the enemy where the map shows it, or
// a civilian that can go nowhere else keeps the city of each that does.
bool MarchOnTheEnemy(ScreenPlayer& player, PlayChoices& choices, std::int16_t enemy, MarchLog& log);

// From the title to the second turn's attack, as the battle's tests begin: a new game, land
// battles chosen on the field, war declared on a neighbour on the first turn, and on the
// second the army marched on it (MarchOnTheEnemy). Answers the enemy; fails the script where a
// step finds nothing to do.
std::int16_t AttackANeighbourOnTheSecondTurn(ScreenPlayer& player, PlayChoices& choices, PlaythroughLog& log,
                                             MarchLog& march);

// Where the army stands against the enemy.
enum class Approach {
    AtTheFront, // a province of the person's holding an army borders the enemy's
    OnTheWay,   // an army was sent toward the border this turn
    NoWay,      // no army of the person's reaches the enemy over the person's own land (or a
                // civilian that can go nowhere else keeps the army's city)
};

// On the map, when no army of the person's stands beside the enemy: the army nearest the
// enemy's border over the person's own provinces selected by a click on its city, then sent
// by a click on a province of the person's: the one on the border when the transport
// allowance pays for the move (otherwise a notice says so), else the next province on the
// way, a move that costs nothing. Called once a turn until it answers AtTheFront, when
// MarchOnTheEnemy can attack.
Approach ApproachTheEnemy(ScreenPlayer& player, PlayChoices& choices, std::int16_t enemy, MarchLog& log);

// What the battle showed.
struct BattleLog {
    // How the person answers the deployment notice: "okay" lets the generals deploy the
    // person's side, "cncl" leaves it to clicks on the field.
    bool letTheGeneralsDeploy = false;
    int notices = 0;              // deployment notices met ("Armies Deploy")
    std::string noticeText;       // what the last one said
    bool fought = false;          // the battle screen came with the person's side to play
    int battles = 0;              // battles fought on the field in the phase (an attack on
                                  // the person's land after its own among them)
    int deployed = 0;             // units placed by clicks on the field
    int moved = 0;                // moves clicked
    int fired = 0;                // shots clicked
    int ended = 0;                // unit turns ended with "done"
    std::string endTitle;         // the end window's heading
    std::int16_t reportPlace = -1; // the province the battle report screen showed
    bool bookOpened = false;      // the casualty book came up from the report
};

// The deployment notice stands over the battle screen: the notice whose title is "Armies
// Deploy", with its "okay" (the generals deploy) and "cncl" (the person deploys by clicks).
bool DeploymentNoticeWaits();
// Answers it with "okay" when `generals`, else "cncl", its text read into `log` first (and the
// canvas written under "2020-deployment-notice" when `snapshot` is given); then waits until
// the field waits for the person's side or the battle's end window is up.
void AnswerTheDeploymentNotice(ScreenPlayer& player, bool generals, BattleLog& log,
                               const std::function<void(const std::string&)>& snapshot = {});

// Ends the turn with the map's "DONE" and answers what comes until the land battle's field
// waits for the person's side or its deployment notice does (true), or the turn went by
// without that (its end window, the battle report or the map waits first).
bool EndTurnToTheBattleField(ScreenPlayer& player, PlayChoices& choices);

// On the field deploying the person's side: a click on a cell the cursor offers for
// deployment, until none is offered (each counted in `log`).
void DeployByClicks(ScreenPlayer& player, PlayChoices& choices, BattleLog& log);

// Ends the turn with the map's "DONE" and answers what comes until the battle screen; its
// deployment notice answered as `log` asks (AnswerTheDeploymentNotice, the picture for the
// gallery through `snapshot`); on the field deploys by clicks where the cursor offers
// deployment, then for a few unit turns moves, fires where the cursor offers a shot, ends
// the unit's turn, and lets the rest be fought out ("auto"); the end window's "okay". Every
// further battle of the phase that comes to the field for the person's side (an enemy's
// attack on its land) is fought the same way. Then the battle report screen's "info" (the
// casualty book, closed with its "okay") and "okay"; then on to the next turn's map, what
// comes on the way answered and noted in `played`. False when the game ended instead (the
// person's power defeated: its capital lost in the battles).
bool FightTheLandBattle(ScreenPlayer& player, PlayChoices& choices, BattleLog& log, PlaythroughLog& played,
                        const std::function<void(const std::string&)>& snapshot = {});
