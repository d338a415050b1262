/*
 * The shared generator is a function-local static, built at first use; unseeded, its first draw is
 * 41.
 */
#include "framework/Random.h"

TRuntimeRandom& GameRandomGenerator() {
    static TRuntimeRandom generator;
    return generator;
}

std::int32_t GameRandom() { return GameRandomGenerator().Next(); }

void SeedGameRandom(std::uint32_t seed) { GameRandomGenerator().Seed(seed); }
