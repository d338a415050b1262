#pragma once
// Saved games against the unbroken game: a headless game is played to its end once, its
// saved game's fingerprint taken on every turn's map and its whole saved game kept at the
// turns asked for; then each kept save is loaded into a fresh game object (the program-wide
// random generators first set to other states, as a fresh process would have them) and
// played on to its end. It must give the unbroken game's fingerprint on every turn and end
// as it ended, and the save written as soon as it waits on its map must be the save it
// was loaded from, byte for byte.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "HeadlessChronicle.h"
#include "HeadlessGame.h"

struct UnbrokenGame {
    HeadlessWorld world{};
    // The saved game's fingerprint (past its header) on each turn's map, by turn.
    std::map<int16_t, uint64_t> fingerprints;
    // The whole saved game at the turns asked for.
    std::map<int16_t, std::vector<uint8_t>> saves;
    int16_t endTurn = 0;
    int32_t endPhase = 0;
    uint64_t endFingerprint = 0;
    GameChronicle chronicle;
    // Empty when the game played to its end, else where it stopped.
    std::string problem;
};

// Plays the world's game to its end, keeping the saves at `saveTurns` (a game that ends
// earlier keeps those it reached).
UnbrokenGame PlayUnbroken(const HeadlessWorld& world, const std::vector<int16_t>& saveTurns);

// Loads the unbroken game's save of `turn` into a fresh game object and plays it to its
// end. Empty when it matched the unbroken game all the way, else the first difference
// ("seed 7 (the fixed map) saved at turn 20: turn 23 differs").
std::string ReplayFromSave(const UnbrokenGame& unbroken, int16_t turn);

// The same, loaded over a running game: a new game of the same world played one turn on, on
// its map with its next step posted (its turns play themselves), takes the save through the
// load the game menu and the file dialog make, and plays it to its end. Empty when it matched
// the unbroken game all the way, else the first difference.
std::string ReplayOverRunningGame(const UnbrokenGame& unbroken, int16_t turn);

// The program-wide random generators (the game's and the names') set to states no game
// left them in, so that a loaded game finds nothing of the game before it there.
void ScrambleProgramRandom();

// Saves the running game and plays `followingTurns` turns on (fewer when it ends first),
// taking each turn's fingerprint; then loads the save over it (the program-wide generators
// first set to other states), as a player loads a game while another runs, and plays to its
// map: the save written then must be the same bytes, the turns that follow must give the
// same fingerprints, and a game that ended must end again in the same turn and phase. The
// game goes on from there. Empty when all agreed, else what went wrong ("the save after the
// load differs from byte 812 (sizes ...)", "turn 17 after the load differs ...").
std::string SaveLoadRoundTrip(HeadlessGame& game, int followingTurns);

// Where two saved games first differ: "" when they are the same bytes, else "from byte n
// (sizes a and b)".
std::string FirstDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b);

// "seed 7 (Avalon)" or "seed 7 (the fixed map)".
std::string DescribeWorld(const HeadlessWorld& world);
