/*
 * Pins two seeded number generators to known sequences, so a change to their arithmetic shows up
 * as a wrong value. Most checks build a fresh generator from a seed and compare its first draws
 * with a table; the last one goes through the program-wide generator and has to put its state
 * back.
 */
#include "framework/Random.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace random_test {

namespace {

struct SequenceCase {
    const char* name;
    std::uint32_t seed;
    std::vector<std::int32_t> expected;
};

// The generator is local, so draws from one seed never disturb another case. Callers pass the
// expected table's length as n, which keeps the two vectors the same size.
template <class Generator> std::vector<std::int32_t> Draw(std::uint32_t seed, std::size_t n) {
    Generator g(seed);
    std::vector<std::int32_t> out;
    for (std::size_t i = 0; i < n; ++i) out.push_back(g.Next());
    return out;
}

TEST(RuntimeRandom, SequencesFromKnownSeeds) {
    const SequenceCase cases[] = {
        {"seed 1", 1, {41, 18467, 6334, 26500, 19169, 15724}},
        {"seed 12345", 12345, {7584, 19164, 25795, 22125, 5828}},
        // The top of the 32-bit range: the multiplication must wrap, not overflow.
        {"seed 0xFFFFFFFF", 0xFFFFFFFFu, {35, 29739, 3374}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Draw<TRuntimeRandom>(c.seed, c.expected.size()), c.expected);
    }
}

TEST(SeedRandom, SequencesFromKnownSeeds) {
    const SequenceCase cases[] = {
        {"seed 1", 1, {5540, 2090, 11880, 17452, 22665, 15576}},
        {"seed 12345", 12345, {15445, 6725, 10909, 16792, 14153, 2344}},
        {"seed 0", 0, {0, 5540, 2090, 11880}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Draw<TSeedRandom>(c.seed, c.expected.size()), c.expected);
    }
}

// The state after one draw, used as a new seed, gives 2090, the second value of the seed 1
// sequence.
TEST(SeedRandom, StateIsTheSeedToCarryOn) {
    TSeedRandom g(1);
    g.Next();
    EXPECT_EQ(g.State(), 22695478u);
    TSeedRandom resumed(g.State());
    EXPECT_EQ(resumed.Next(), 2090);
}

TEST(GameRandom, FreshProgramGeneratorStartsLikeSeedOne) {
    EXPECT_EQ(TRuntimeRandom().Next(), 41);
}

// The program-wide generator outlives this test, so its state is saved before the first seeding
// and restored at the end.
TEST(GameRandom, SeedingRestartsTheProgramWideSequence) {
    const std::uint32_t saved = GameRandomGenerator().State();
    SeedGameRandom(1);
    EXPECT_EQ(GameRandom(), 41);
    EXPECT_EQ(GameRandom(), 18467);
    SeedGameRandom(1);
    EXPECT_EQ(GameRandom(), 41);
    GameRandomGenerator().Seed(saved);
}

} // namespace

} // namespace random_test
