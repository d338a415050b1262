// The fuzzy sets: the trapezoid's edges, the treasury set's limits and the draw in
// proportion to the memberships.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "ai/FuzzySet.h"
#include "framework/Random.h"

namespace fuzzy_set_test {

namespace {

// A seed of the game's generator whose next roll (its low 14 bits) is exactly `roll`.
uint32_t SeedForRoll(int32_t roll) {
    for (uint32_t seed = 1; seed < 4000000u; ++seed) {
        TRuntimeRandom random(seed);
        if ((random.Next() & 0x3FFF) == roll) return seed;
    }
    ADD_FAILURE() << "no seed rolls " << roll;
    return 0;
}

TEST(FuzzyVar, MembershipFollowsTheTrapezoidIncludingVerticalEdges) {
    struct Case {
        float a, b, c, d, value, membership;
    };
    const std::vector<Case> cases = {
        {0, 10, 20, 30, -5, 0.0f},  {0, 10, 20, 30, 0, 0.0f},   {0, 10, 20, 30, 5, 0.5f},
        {0, 10, 20, 30, 10, 1.0f},  {0, 10, 20, 30, 20, 1.0f},  {0, 10, 20, 30, 25, 0.5f},
        {0, 10, 20, 30, 30, 0.0f},  {0, 10, 20, 30, 31, 0.0f},
        // a = b: 0 exactly at a, 1 just above it; c = d: 1 at c, 0 above it.
        {5, 5, 20, 30, 5, 0.0f},    {5, 5, 20, 30, 5.001f, 1.0f}, {0, 10, 20, 20, 20, 1.0f},
        {0, 10, 20, 20, 20.001f, 0.0f},
    };
    for (const Case& c : cases) {
        TFuzzyVar term;
        term.Set(c.a, c.b, c.c, c.d);
        EXPECT_FLOAT_EQ(term.Membership(c.value), c.membership) << c.a << ' ' << c.b << ' ' << c.c << ' ' << c.d
                                                                 << " at " << c.value;
    }
    TFuzzyVar term;
    term.Set(0, 10, 20, 30);
    EXPECT_FLOAT_EQ(term.Membership(int32_t{25}), 0.5f);
}

TEST(FuzzySet, TheTreasuryTermsCoverTheCashBetweenTheirFeet) {
    TFuzzySet set;
    EXPECT_EQ(set.AddTerm(-100000, -100000, -20000, -10000), 1);
    EXPECT_EQ(set.AddTerm(-15000, -5000, -5000, 1000), 2);
    EXPECT_EQ(set.AddTerm(0, 5000, 10000, 15000), 3);
    EXPECT_EQ(set.AddTerm(10000, 20000, 1000000, 1000000), 4);
    struct Case {
        float cash;
        int32_t term;
    };
    for (const Case c : {Case{-100000, -1}, Case{-250000, -1}, Case{1000000.5f, -1}, Case{2000000, -1},
                         Case{1000000, 3}, Case{-50000, 0}, Case{-5000, 1}, Case{7000, 2}, Case{500000, 3}}) {
        SeedGameRandom(7);
        EXPECT_EQ(set.Choose(c.cash), c.term) << c.cash;
    }
    // Where two terms overlap, both are drawn.
    std::vector<int> drawn(4, 0);
    SeedGameRandom(11);
    for (int i = 0; i < 200; ++i) ++drawn[static_cast<size_t>(set.Choose(-12000))];
    EXPECT_GT(drawn[0], 0);
    EXPECT_GT(drawn[1], 0);
    EXPECT_EQ(drawn[2] + drawn[3], 0);
}

TEST(FuzzySet, EqualMembershipsShareTheDrawAndARollOfOneHalfPicksTheFirst) {
    TFuzzySet set;
    set.AddTerm(0, 10, 10, 20);
    set.AddTerm(10, 20, 20, 30); // at 15 both weigh 0.5
    SeedGameRandom(SeedForRoll(0x2000));
    EXPECT_EQ(set.Choose(15), 0) << "a roll of exactly 0.5 is not above the first weight";
    SeedGameRandom(SeedForRoll(0x2001));
    EXPECT_EQ(set.Choose(15), 1);
    int first = 0;
    SeedGameRandom(3);
    for (int i = 0; i < 1000; ++i) first += set.Choose(15) == 0 ? 1 : 0;
    EXPECT_GT(first, 400);
    EXPECT_LT(first, 600);
}

TEST(FuzzySet, AFullSetNeverWalksPastItsTenTerms) {
    TFuzzySet set;
    for (int i = 0; i < TFuzzySet::kMaxTerms; ++i) EXPECT_EQ(set.AddTerm(0, 1, 2, 3), i + 1);
    EXPECT_EQ(set.AddTerm(0, 1, 2, 3), TFuzzySet::kMaxTerms) << "an eleventh term is not taken";
    // The highest roll walks through every weight: the walk stops at the last term or
    // chooses none, and never reads beyond the ten.
    SeedGameRandom(SeedForRoll(0x3FFF));
    const int32_t chosen = set.Choose(1.5f);
    EXPECT_TRUE(chosen == TFuzzySet::kMaxTerms - 1 || chosen == -1) << chosen;
    TFuzzySet empty;
    EXPECT_EQ(empty.Choose(0), -1);
}

} // namespace

} // namespace fuzzy_set_test
