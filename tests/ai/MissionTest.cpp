// The mission protocol: the factory and its registry, the list queries, the order of
// missions, the derived values and the saved record.

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "../framework/FrameworkTestSupport.h"
#include "../framework/MemoryStreamSupport.h"
#include "TestMission.h"
#include "ai/Mission.h"
#include "framework/Lists.h"

namespace mission_test {

namespace {

// Missions are released through FreeObject instead of a plain delete, so every unique_ptr that
// holds one needs this deleter.
struct MissionDeleter {
    void operator()(TMission* mission) const { FreeObject(mission); }
};
using Owned = std::unique_ptr<TMission, MissionDeleter>;

// The result is null for a null mission as well as for one of another class, so a caller that
// can't be sure asserts on it before reading fields such as fKind.
TTestMission* AsTest(TMission* mission) { return dynamic_cast<TTestMission*>(mission); }

TEST(MissionFactory, MakesRegisteredKindsOnlyWithOwnerAndNoVictim) {
    {
        // The kinds are registered only while this object lives. The inner block ends its life, so
        // the checks after the block meet a factory with nothing registered.
        MissionKindsForTest kinds;
        for (int16_t kind = 0; kind < kMissionKinds; ++kind) {
            Owned mission(NewMission(2, kind, 10, 5, 11));
            ASSERT_NE(AsTest(mission.get()), nullptr) << kind;
            EXPECT_EQ(mission->Owner(), 2);
            EXPECT_EQ(mission->Victim(), -1);
            EXPECT_EQ(AsTest(mission.get())->fKind, kind);
            EXPECT_EQ(mission->Priority(), kPriorityNormal);
        }
        // Kinds 5 and -1 lie just outside 0..4 and give null even while the test kinds are
        // registered.
        EXPECT_EQ(NewMission(2, 5, 10, -1, -1), nullptr);
        EXPECT_EQ(NewMission(2, -1, 10, -1, -1), nullptr);
    }
    // The test kinds leave every side of 0..4 empty again.
    EXPECT_EQ(NewMission(2, kMissionDefend, 10, -1, -1), nullptr) << "no kind registered";
    EXPECT_EQ(NewMission(2, kMissionDefend, 10, 5, -1), nullptr) << "no kind registered";
}

TEST(MissionFactory, FindMissionGivesTheFirstThatMatches) {
    TList missions;
    auto* defend10 = new TTestMission(kMissionDefend, 10, -1, -1);
    auto* again10 = new TTestMission(kMissionDefend, 10, -1, -1);
    auto* sea4 = new TTestMission(kMissionDefend, -1, 4, -1);
    for (TMission* mission : {static_cast<TMission*>(defend10), static_cast<TMission*>(again10),
                              static_cast<TMission*>(sea4)}) {
        missions.AddTail(mission);
    }
    // Two missions match here and the earlier in the list is returned. The zone asked for is 0
    // while both hold -1, so with a province given the zone plays no part in the match.
    EXPECT_EQ(FindMission(missions, kMissionDefend, 10, 0), defend10);
    EXPECT_EQ(FindMission(missions, kMissionDefend, -1, 4), sea4);
    EXPECT_EQ(FindMission(missions, kMissionAttack, 10, 0), nullptr);
    EXPECT_EQ(FindMission(missions, kMissionDefend, 11, 0), nullptr);
    missions.FreeAll();
}

// A mission with that priority, worth and cost of needs (the second need is 0).
Owned Ranked(uint8_t priority, float worth, float cost) {
    Owned owned(new TTestMission(kMissionDefend, 1, -1, -1));
    auto* mission = AsTest(owned.get());
    // The record is read back below, and reading refuses an owner out of range, so the mission
    // needs a valid one first.
    mission->SetOwner(0);
    mission->fWorth = worth;
    mission->fNeeds[0] = cost;
    // fWorth reaches the stored importance only through this call, so it has to come before the
    // record is written.
    mission->UpdateAssessment();
    // The priority is the protocol's to compute; the test sets it through the record.
    MemoryBlockStream block;
    block.Open();
    mission->WriteTo(block.Stream());
    StreamBytes bytes = block.Written();
    // The owner fills bytes 0 and 1 of the record, which puts the priority at byte 2.
    bytes[2] = priority;
    block.Open(bytes);
    mission->ReadFrom(block.Stream());
    return owned;
}

TEST(MissionOrder, PriorityFirstThenEfficiencyAndEqualMissionsCompareEqual) {
    struct Case {
        uint8_t priorityA;
        float worthA, costA;
        uint8_t priorityB;
        float worthB, costB;
        // -1 puts A before B, 1 puts B first and 0 is a tie. Clearing the flag reverses the order,
        // so a tie stays a tie.
        int16_t expected; // with the flag set
    };
    // Efficiency is worth over cost. In the first row A has 1 / 10 = 0.1 against B's 9 / 1 = 9 and
    // still comes first, because efficiency only decides between equal priorities.
    const std::vector<Case> cases = {
        {kPriorityCritical, 1, 10, kPriorityNormal, 9, 1, -1}, // priority wins over efficiency
        {kPriorityWhenever, 9, 1, kPriorityUrgent, 1, 9, 1},
        {kPriorityNormal, 4, 2, kPriorityNormal, 1, 1, -1},    // efficiency 2 before 1
        {kPriorityNormal, 1, 1, kPriorityNormal, 3, 1, 1},
        {kPriorityNormal, 2, 4, kPriorityNormal, 1, 2, 0},     // equal: 0.5 and 0.5
    };
    for (const Case& c : cases) {
        const Owned a = Ranked(c.priorityA, c.worthA, c.costA);
        const Owned b = Ranked(c.priorityB, c.worthB, c.costB);
        EXPECT_EQ(CompareMissionsByPriority(*a, *b, true), c.expected) << c.worthA << "/" << c.costA;
        EXPECT_EQ(CompareMissionsByPriority(*a, *b, false), -c.expected);
    }
}

TEST(MissionValues, SatisfactionDemandAndEfficiencyAtTheirEdges) {
    TTestMission mission(kMissionDefend, 1, -1, -1);
    // Nothing needed: fully satisfied, whatever it has.
    mission.fHaves[0] = 5;
    // The need is the divisor of the satisfaction, so a need of 0 gets the fixed answer 1 and no
    // division.
    EXPECT_FLOAT_EQ(mission.WeightedSatisfaction(), 1.0f);
    // sqrt(4 × 1) / 4 = 0.5; with importance 2 the demand is 1.
    mission.fNeeds[0] = 4;
    mission.fHaves[0] = 1;
    mission.fWorth = 2;
    mission.UpdateAssessment();
    EXPECT_FLOAT_EQ(mission.WeightedSatisfaction(), 0.5f);
    // While short, the demand is importance × (1 - satisfaction): 2 × (1 - 0.5) = 1.
    EXPECT_FLOAT_EQ(mission.WeightedDemand(), 1.0f);
    EXPECT_FLOAT_EQ(mission.Efficiency(), 0.5f);
    // A surplus (w = sqrt(4 × 16) / 4 = 2): the demand is negative and shrinks as the
    // importance grows.
    mission.fHaves[0] = 16;
    // With a surplus the importance divides instead of multiplying: (1 - 2) / 2 = -0.5, and (1 -
    // 2) / 4 = -0.25 once the worth is 4. The new fHaves counts at once, without another
    // UpdateAssessment.
    EXPECT_FLOAT_EQ(mission.WeightedDemand(), -0.5f);
    mission.fWorth = 4;
    mission.UpdateAssessment();
    EXPECT_FLOAT_EQ(mission.WeightedDemand(), -0.25f);
    // Of no importance: no demand while short, the lowest of all with a surplus.
    mission.fWorth = 0;
    mission.UpdateAssessment();
    // Dividing the surplus by an importance of 0 has no finite result, so the lowest float stands
    // in for it.
    EXPECT_FLOAT_EQ(mission.WeightedDemand(), -FLT_MAX);
    mission.fHaves[0] = 1;
    EXPECT_FLOAT_EQ(mission.WeightedDemand(), 0.0f);
    // Needs that cost nothing: as efficient as can be when worth anything, else 0.
    mission.fNeeds[0] = 0;
    // Worth and cost are both 0 at this point, and the answer is 0 where a plain quotient would be
    // not a number.
    EXPECT_FLOAT_EQ(mission.Efficiency(), 0.0f);
    mission.fWorth = 3;
    mission.UpdateAssessment();
    EXPECT_FLOAT_EQ(mission.Efficiency(), FLT_MAX);
}

TEST(MissionValues, CompositionStrength) {
    struct Case {
        std::vector<float> values;
        std::vector<float> mix;
        float expected;
    };
    // In the second row the shares are 1 and 0 against a wanted 0.5 and 0.5, and that total stray
    // of 1 halves the strength from 100 to 50. Values that add up to 0 have no shares to compare
    // and must give 0, not a quotient of 0 by 0.
    const std::vector<Case> cases = {
        {{50, 50}, {50, 50}, 100},      // the mix exactly
        {{100, 0}, {50, 50}, 50},       // strays by 0.5 + 0.5
        {{30, 10, 60}, {30, 10, 60}, 100},
        {{0, 0}, {50, 50}, 0},          // nothing at all
    };
    for (const Case& c : cases) {
        // Only one length is passed for both arrays, so values and mix must have the same number
        // of entries.
        EXPECT_FLOAT_EQ(CompositionStrength(c.values.data(), c.mix.data(), static_cast<int>(c.values.size())), c.expected);
    }
}

TEST(MissionValues, NeedsAddUpTruncatedScaledForASurplusAndSaturated) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        int32_t entry;
        float need, have;
        bool surplus;
        int32_t expected;
    };
    // The third row gives 10 - 4.34 = 5.66, truncated to 5. The later rows matter because
    // converting a float that is not a number or is beyond 32 bits to an integer is undefined in
    // C++, so such sums must be caught before the conversion.
    const std::vector<Case> cases = {
        {10, 7.9f, 2.0f, false, 15},          // 10 + 5.9, truncated
        {10, 2.0f, 12.0f, false, 0},          // a surplus counts in full without the flag
        {10, 2.0f, 12.0f, true, 5},           // 10 - 10 × 0.434...
        {0, nan, 1.0f, false, 0},             // not a number adds nothing
        {3, inf, 0.0f, false, INT32_MAX},     // saturates
        {3, -inf, 0.0f, false, INT32_MIN},
        {INT32_MAX - 1, 1e10f, 0.0f, false, INT32_MAX},
        {-5, 0.0f, 3e9f, false, INT32_MIN},
    };
    for (const Case& c : cases) {
        // AddNeed changes the entry it is given and also returns the new value, so it works on a
        // copy and both results are checked.
        int32_t entry = c.entry;
        EXPECT_EQ(AddNeed(entry, c.need, c.have, c.surplus), c.expected) << c.entry << " " << c.need << " " << c.have;
        EXPECT_EQ(entry, c.expected);
    }
    // A mission's needs: the sum of the entries it updated.
    TTestMission mission(kMissionDefend, 1, -1, -1);
    mission.fNeeds[0] = 6;
    mission.fNeeds[1] = 3;
    mission.fHaves[1] = 1;
    TNeedsVector needs{};
    needs[1] = 10;
    // Entry 0 becomes 0 + 6 and entry 1 becomes 10 + (3 - 1) = 12. The returned sum therefore
    // includes the 10 that was there before the call.
    EXPECT_EQ(mission.ComputeNeeds(needs, false), 6 + 12);
    EXPECT_EQ(needs[8], 0);
}

TEST(MissionRecord, RoundTripsAndRefusesValuesAMissionCannotHold) {
    TTestMission mission(kMissionDefend, 1, -1, -1);
    mission.SetOwner(3);
    mission.SetVictim(12);
    mission.fWorth = 1.25f;
    mission.UpdateAssessment();
    mission.SetOnHold(1);
    MemoryBlockStream block;
    block.Open();
    // The qualified call bypasses any override in TTestMission, so the bytes are the base class's
    // record alone. The reads below are qualified the same way to match it.
    mission.TMission::WriteTo(block.Stream());
    const StreamBytes bytes = block.Written();
    ASSERT_EQ(bytes.size(), 14U);
    EXPECT_EQ((StreamBytes{bytes.begin(), bytes.begin() + 3}), (StreamBytes{3, 0, kPriorityNormal}));

    TTestMission read;
    block.Open(bytes);
    read.TMission::ReadFrom(block.Stream());
    EXPECT_EQ(read.Owner(), 3);
    EXPECT_EQ(read.Victim(), 12);
    // 1.25 is exact in binary, so plain equality holds after the round trip.
    EXPECT_EQ(read.Importance(), 1.25f);
    EXPECT_EQ(read.OnHold(), 1);
    EXPECT_EQ(read.OperationBits(), kOperationsUnset);

    struct Bad {
        const char* what;
        size_t at;
        std::vector<uint8_t> value;
    };
    // Each row gives the offset of a field in the 14 bytes and the bytes to put there, low byte
    // first: 0xFE, 0xFF is -2.
    const std::vector<Bad> bad = {
        {"owner 7", 0, {7, 0}},
        {"priority 4", 2, {4}},
        {"importance not a number", 3, {0x00, 0x00, 0xC0, 0x7F}},
        {"importance infinite", 3, {0x00, 0x00, 0x80, 0x7F}},
        {"victim 23", 11, {23, 0}},
        {"victim -2", 11, {0xFE, 0xFF}},
        {"operation bits 4", 13, {4}},
    };
    for (const Bad& b : bad) {
        StreamBytes broken = bytes;
        // Overwriting in place keeps the record at its full length, so the refusal comes from the
        // bad value and not from running out of bytes.
        std::copy(b.value.begin(), b.value.end(), broken.begin() + static_cast<std::ptrdiff_t>(b.at));
        TTestMission kept(kMissionDefend, 1, -1, -1);
        kept.SetOwner(5);
        block.Open(broken);
        ExpectStreamFailure(kStreamParameterError, [&] { kept.TMission::ReadFrom(block.Stream()); });
        // The owner is the first field and is a valid 3 in all rows but the first. A ReadFrom that
        // stored fields as it went would leave 3 here, so the whole record has to be checked
        // before the mission changes.
        EXPECT_EQ(kept.Owner(), 5) << b.what;
    }
}

} // namespace

} // namespace mission_test
