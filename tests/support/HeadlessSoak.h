#pragma once
// Soak runs of the headless game: how many seeds a run plays, and a whole game played to its
// end with every check after every step.

#include <cstdint>
#include <string>

class HeadlessGame;

// The seeds a soak run plays on each map: KV_SOAK_SEEDS=n asks for n, else `normal`.
int SoakSeedCount(int normal);
// The first of them: KV_SOAK_FIRST_SEED=s asks for s (with KV_SOAK_SEEDS=1 one game is
// replayed), else `normal`.
uint32_t SoakFirstSeed(uint32_t normal);

// The turns between the save-load round trips of a soak game (SaveLoadRoundTrip in
// HeadlessReplay.h): KV_SOAK_ROUND_TRIP=n asks for one every n turns (0 for none), else
// `normal`.
int SoakRoundTripTurns(int normal);

// Starts `game` and plays it to its end with every invariant checked after every step, and
// every `roundTripTurns` turns (when more than 0) saves it, plays on to the next round trip,
// loads the save over the running game and checks that it saves again to the same bytes and
// plays those turns again exactly as before (SaveLoadRoundTrip in HeadlessReplay.h). Empty
// when the game ended soundly (at the turn limit, by the council, or with the person's ruler
// out of power), else what went wrong: the first broken invariant, or where the game stopped
// or ended.
std::string PlaySoakGame(HeadlessGame& game, int roundTripTurns = 0);

// "" when a played game ended soundly (the turn limit, a council vote, or a person's ruler
// ousted in the city phase), else how it ended.
std::string SoakEnding(const HeadlessGame& game);
