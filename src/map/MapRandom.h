#pragma once
// The world's random sequence. World creation and the world generator draw every
// decision from it, so a world name always gives the same world.
//
// One draw: seed = seed * 22695477 + 1 (mod 2^32), value = (seed >> 12) & 0x7FFF.

#include <cstdint>

extern std::uint32_t gMapRandomSeed;

// One draw: 0..32767.
std::int32_t MapRandom();
// One draw whose lowest bit decides.
inline bool MapCoin() { return (MapRandom() & 1) != 0; }
// A draw modulo n (n > 0).
inline int MapRandomMod(int n) { return MapRandom() % n; }
