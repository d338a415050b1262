#pragma once
// The game's pseudo-random generators: 32-bit linear congruential rules with their state
// in plain sight, so a test can seed them and expect exact sequences. Each step sets
// state = state * multiplier + increment (mod 2^32) and yields (state >> shift) & 0x7FFF.

#include <cstdint>

template <std::uint32_t kMultiplier, std::uint32_t kIncrement, int kShift, std::uint32_t kFirstSeed>
class TLinearRandom {
public:
    static constexpr std::int32_t kMax = 0x7FFF;

    explicit TLinearRandom(std::uint32_t seed = kFirstSeed) : fState(seed) {}
    void Seed(std::uint32_t seed) { fState = seed; }
    std::uint32_t State() const { return fState; }
    // 0..32767
    std::int32_t Next() {
        fState = fState * kMultiplier + kIncrement;
        return static_cast<std::int32_t>((fState >> kShift) & 0x7FFFu);
    }

private:
    std::uint32_t fState;
};

// The program-wide rule (214013, 2531011, result bits 16..30); it starts from state 1.
using TRuntimeRandom = TLinearRandom<214013u, 2531011u, 16, 1u>;
// The second rule (22695477, 1, value bits 12..26); the game keeps separate seeds of it
// for names, the map and the technology schedule.
using TSeedRandom = TLinearRandom<22695477u, 1u, 12, 0u>;

// The program-wide generator that serves the game's decisions, list sorting and
// animations. GameRandom draws from it (0..32767); SeedGameRandom restarts it.
TRuntimeRandom& GameRandomGenerator();
std::int32_t GameRandom();
void SeedGameRandom(std::uint32_t seed);
