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

// Starts `game` and plays it to its end with every invariant checked after every step. Empty
// when the game ended soundly (at the turn limit, by the council, or with the person's ruler
// out of power), else what went wrong: the first broken invariant, or where the game stopped
// or ended.
std::string PlaySoakGame(HeadlessGame& game);

// "" when a played game ended soundly (the turn limit, a council vote, or a person's ruler
// ousted in the city phase), else how it ended.
std::string SoakEnding(const HeadlessGame& game);
