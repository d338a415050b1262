// The defense minister's personalities: their parameters and factors, the missions they
// run, and their saved record.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "../framework/MemoryStreamSupport.h"
#include "ai/DefenseMinister.h"

namespace defense_minister_test {

namespace {

struct MinisterDeleter {
    void operator()(TMinister* minister) const { FreeObject(minister); }
};
using Owned = std::unique_ptr<TDefenseMinister, MinisterDeleter>;

// Each personality is built by its number and compared with the row at that index, so the rows
// must stay in number order. Factor argument 1 selects land and 0 selects sea.
TEST(DefenseMinister, PersonalitiesSetTheirParametersWeightsAndFactors) {
    struct Case {
        const char* name;
        TDefenseMinister::TParameters parameters;
        std::array<int16_t, 3> weights; // of unit types 2, 4 and 7
        float land, sea;
    };
    const std::vector<Case> cases = {
        {"TCorvaneMinister", {50, 0, 10, 50}, {35, 90, 55}, 0.5f, 1.0f},
        {"TDorvastMinister", {10, 10, 10, 50}, {35, 90, 55}, 0.9f, 0.6f},
        {"TPirateMinister", {15, 20, 50, 75}, {75, 110, 100}, 0.5f, 1.0f},
        {"TDefenderMinister", {20, 10, 10, 50}, {75, 110, 100}, 0.75f, 0.75f},
        {"TBullyMinister", {25, 10, 20, 50}, {35, 90, 55}, 0.7f, 0.8f},
    };
    for (int16_t personality = 0; personality < kDefensePersonalities; ++personality) {
        const Case& c = cases[static_cast<size_t>(personality)];
        const Owned minister(NewDefenseMinister(personality));
        ASSERT_NE(minister, nullptr);
        EXPECT_STREQ(minister->GetRuntimeClass()->name, c.name);
        EXPECT_EQ(minister->Personality(), personality);
        EXPECT_EQ(minister->Parameters(), c.parameters) << c.name;
        // Value-initialised, so the comparison also demands weight 0 for each unit type other than
        // 2, 4 and 7.
        TDefenseMinister::TUnitShorts weights{};
        weights[2] = c.weights[0];
        weights[4] = c.weights[1];
        weights[7] = c.weights[2];
        EXPECT_EQ(minister->UnitWeights(), weights) << c.name;
        // A friendly power rated 1000 counts this much.
        EXPECT_FLOAT_EQ(1000 * minister->PersonalityFactor(1), 1000 * c.land) << c.name;
        EXPECT_FLOAT_EQ(1000 * minister->PersonalityFactor(0), 1000 * c.sea) << c.name;
    }
    EXPECT_FLOAT_EQ(1000 * Owned(NewDefenseMinister(0))->PersonalityFactor(1), 500);
    EXPECT_FLOAT_EQ(1000 * Owned(NewDefenseMinister(1))->PersonalityFactor(1), 900);
    // Five rows make 0 to 4 the valid numbers; 5 is the first beyond them and yields null, so
    // there is nothing to free.
    EXPECT_EQ(NewDefenseMinister(5), nullptr);
    // The adviser's plain class: everything 0.
    TDefenseMinister adviser;
    EXPECT_EQ(adviser.Personality(), 0);
    EXPECT_EQ(adviser.Parameters(), TDefenseMinister::TParameters{});
    EXPECT_FLOAT_EQ(adviser.PersonalityFactor(1), 0.0f);
}

// The record is 134 bytes: the personality in bytes 0 and 1, four bytes more, units raised from 6,
// weights from 66 and parameters from 126. Entries take two bytes, so the weight of type 2 lies at
// 66 + 2 * 2 = 70. Units raised and weights are big-endian, the personality and parameters
// little-endian; one uniform order for all fields would fail here.
TEST(DefenseMinister, RecordRestoresItsFieldsExactlyInItsByteOrder) {
    const Owned minister(NewDefenseMinister(2));
    MemoryBlockStream block;
    block.Open();
    minister->WriteTo(block.Stream());
    StreamBytes bytes = block.Written();
    ASSERT_EQ(bytes.size(), 2U + 4U + 60U + 60U + 8U);
    EXPECT_EQ(bytes[0], 2);                                  // personality, little-endian
    EXPECT_EQ((StreamBytes{bytes[66 + 4], bytes[66 + 5]}), (StreamBytes{0, 75})); // weight of type 2, big-endian
    EXPECT_EQ((StreamBytes{bytes[126], bytes[127]}), (StreamBytes{15, 0}));        // first parameter, little-endian
    // Values as written come back, whatever the personality's own.
    bytes[7] = 9;    // units raised of type 0
    // A new minister of personality 2 starts with 15 here, so reading back 33 proves that the
    // record replaces the built-in value.
    bytes[126] = 33; // the first parameter
    block.Open(bytes);
    const Owned read(NewDefenseMinister(2));
    read->ReadFrom(block.Stream());
    EXPECT_EQ(read->UnitsRaised()[0], 9);
    EXPECT_EQ(read->Parameters()[0], 33);
    EXPECT_EQ(read->UnitWeights()[4], 110);
    // Writing the restored minister again compares all 134 bytes, including the fields without a
    // check of their own.
    block.Open();
    read->WriteTo(block.Stream());
    EXPECT_EQ(block.Written(), bytes);
}

} // namespace

} // namespace defense_minister_test
