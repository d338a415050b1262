/*
 * Each draw advances one shared seed, so an extra draw shifts all later ones.
 */
#include "map/MapRandom.h"

std::uint32_t gMapRandomSeed = 0;

std::int32_t MapRandom() {
    gMapRandomSeed = gMapRandomSeed * 22695477u + 1u;
    return static_cast<std::int32_t>((gMapRandomSeed >> 12) & 0x7FFFu);
}
