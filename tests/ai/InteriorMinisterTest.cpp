// The interior minister's base: the first transport allotment, the round-robin, the
// wishes for ships and rolling stock (kept across a saved game), its turn, and the scored
// insertion into a best-N table.

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "../economy/NationsGame.h"
#include "../framework/MemoryStreamSupport.h"
#include "ai/InteriorMinister.h"
#include "economy/City.h"
#include "framework/Random.h"

namespace interior_minister_test {

namespace {

// A fixture whose power starts each test with no transport used and no supply in any commodity, so
// a test states the few figures it needs and every other commodity must stay at 0.
class InteriorMinisters : public NationsGame {
protected:
    // The minister is tied to the power last, after the check that the power exists. A fatal
    // failure here keeps the test body from running on a null pointer.
    void SetUp() override {
        BuildGame();
        power = GreatPowerCountry(3);
        ASSERT_NE(power, nullptr);
        for (int16_t c = 0; c < kCommodityCount; ++c) {
            power->SetTransport(c, 0);
            power->SetSupply(c, 0);
        }
        minister.Init(power);
    }

    // A snapshot indexed by commodity. Comparing the whole vector also catches a change in a
    // commodity that a test doesn't name.
    std::vector<int16_t> Transports() const {
        std::vector<int16_t> transports;
        for (int16_t c = 0; c < kCommodityCount; ++c) transports.push_back(power->GetTransport(c));
        return transports;
    }

    TGreatPower* power = nullptr;
    TInteriorMinister minister;
};

TEST_F(InteriorMinisters, FirstAllotmentFillsTheFoodFirstWithinTheFreeTransport) {
    power->SetSupply(kGrain, 8);
    power->SetSupply(kProduce, 4);
    power->SetSupply(kTimber, 3);
    power->SetSupply(kCotton, 6);
    struct Case {
        int16_t capacity;
        int16_t used;
        std::vector<std::pair<int16_t, int16_t>> allotted;
    };
    // With 14 free, grain takes 8 and leaves 6, produce takes 4 and leaves 2, so timber gets 2 of
    // its 3 and cotton nothing. With 40 free, the supplies add up to 21 and each is carried in
    // full.
    const std::vector<Case> cases = {
        {5, 5, {}},                                                // nothing free: nothing changes
        {5, 0, {{kGrain, 5}}},                                     // less than the grain: all of it to grain
        {14, 0, {{kGrain, 8}, {kProduce, 4}, {kTimber, 2}}},       // food first, then timber
        {40, 0, {{kGrain, 8}, {kProduce, 4}, {kTimber, 3}, {kCotton, 6}}},
    };
    for (const Case& c : cases) {
        // Transport left from the previous case would use up capacity and shrink what is free in
        // this one.
        for (int16_t k = 0; k < kCommodityCount; ++k) power->SetTransport(k, 0);
        power->SetTransportCapacity(c.capacity);
        if (c.used > 0) power->SetTransport(kGold, c.used);
        // Taken after the gold is set, so the gold that fills the capacity stays part of the
        // expected result.
        std::vector<int16_t> expected = Transports();
        for (const auto& [commodity, units] : c.allotted) expected[static_cast<size_t>(commodity)] = units;
        minister.AllocateTransport();
        EXPECT_EQ(Transports(), expected) << "capacity " << c.capacity;
    }
}

TEST_F(InteriorMinisters, RoundRobinRaisesTheFirstFiveCommoditiesInTurn) {
    power->SetTransportCapacity(100);
    // Supply and capacity are set well above the seven raises made here, so neither limit stops a
    // raise and the cursor alone decides which commodity gains.
    for (int16_t c = 0; c < kRoundRobinCommodities; ++c) power->SetSupply(c, 10);
    minister.SetRequest(4, 0);
    EXPECT_EQ(minister.RequestKind(), 4);
    std::vector<int16_t> cursors;
    for (int i = 0; i < 6; ++i) {
        cursors.push_back(minister.Cursor());
        minister.IncreaseTransportRoundRobin();
    }
    EXPECT_EQ(cursors, (std::vector<int16_t>{0, 1, 2, 3, 4, 0}));
    const std::vector<int16_t> transports = Transports();
    // Six calls over five commodities: the first is raised again on the sixth call and stands at
    // 2, while the sixth commodity stays at 0.
    EXPECT_EQ(std::vector<int16_t>(transports.begin(), transports.begin() + 6), (std::vector<int16_t>{2, 1, 1, 1, 1, 0}));
    // A cursor set outside the five starts again at the first.
    minister.SetRequest(0, 9);
    minister.IncreaseTransportRoundRobin();
    EXPECT_EQ(power->GetTransport(0), 3);
    EXPECT_EQ(minister.Cursor(), 1);
}

TEST_F(InteriorMinisters, AWishMetOnceStaysMetAcrossASavedGame) {
    EXPECT_EQ(minister.WantsMerchantShips(), 1);
    EXPECT_EQ(minister.WantsTransportCapacity(), 1);
    // Enough material for the loop below to go on buying ships until the cargo wish is met;
    // running out would fail its assertion.
    power->SetStock(kLumber, 200);
    power->SetStock(kFabric, 60);
    while (power->CargoTotal() < kCapacityWanted) ASSERT_TRUE(power->IncreaseMerchantMarine());
    power->SetTransportCapacity(kCapacityWanted);
    EXPECT_EQ(minister.WantsMerchantShips(), 0);
    EXPECT_EQ(minister.WantsTransportCapacity(), 0);

    MemoryBlockStream block;
    block.Open();
    minister.WriteTo(block.Stream());
    const StreamBytes bytes = block.Written();
    // The exact size is checked, so a change to the saved layout fails here even when reading and
    // writing still agree with each other.
    ASSERT_EQ(bytes.size(), 2U + 8U + 14U);
    TInteriorMinister read;
    read.Init(power);
    block.Open(bytes);
    read.ReadFrom(block.Stream());
    // The ships are lost and the rail shrinks: no wish comes back.
    power->City()->fShipCounts.fill(0);
    power->PrepareTradeOrders(); // no ship in the city: no cargo
    power->SetTransportCapacity(3);
    // The shortage is real again, so the zeros below come from the state that was read. A minister
    // starting afresh would answer 1, as at the top of the test.
    EXPECT_LT(power->CargoTotal(), kCapacityWanted);
    EXPECT_EQ(read.WantsMerchantShips(), 0);
    EXPECT_EQ(read.WantsTransportCapacity(), 0);
}

TEST_F(InteriorMinisters, TheTurnBuysAShipWhileWishedAndRollingStockWhenTheSupplyOverflows) {
    power->SetStock(kLumber, 10);
    power->SetStock(kFabric, 5);
    power->SetStock(kSteel, 5);
    // Brings the cargo figures up to date before the baseline is read, so that the gain measured
    // after the turn is the new ship's alone.
    power->PrepareTradeOrders();
    const int16_t cargo = power->CargoTotal();
    power->UseCargoCapacity(power->GetCargoCapacityLeft()); // no cargo left: a ship is bought
    power->SetTransportCapacity(2);
    power->SetSupply(kCotton, 5);
    minister.DoTurn();
    EXPECT_EQ(power->CargoTotal(), cargo + 1);
    EXPECT_EQ(power->TransportCapacity(), 3) << "one rolling stock for the wish of one";
    EXPECT_EQ(power->GetTransport(kCotton), 1) << "the unit gained raises the commodity at the cursor";
    // The two purchases take 3 and 1 lumber, so 6 are left; a second ship or rolling stock would
    // show here.
    EXPECT_EQ(power->GetStock(kLumber), 10 - 3 - 1);
}

TEST(ScoredCandidates, TheBestStayInOrderAndEqualScoresTakeTurns) {
    struct Case {
        float score;
        std::array<float, 2> scores;
        std::array<int16_t, 2> ids;
    };
    // Against scores 5 and 3, a 4 goes between and drops the 3, a 2 changes nothing, and a 6 goes
    // on top and pushes the 5 down.
    for (const Case& c : {Case{4, {5, 4}, {1, 9}}, Case{2, {5, 3}, {1, 2}}, Case{6, {6, 5}, {9, 1}}}) {
        std::array<float, 2> scores = {5, 3};
        std::array<int16_t, 2> ids = {1, 2};
        InsertScoredCandidate(c.score, 9, scores.data(), ids.data(), 2);
        EXPECT_EQ(scores, c.scores) << c.score;
        EXPECT_EQ(ids, c.ids) << c.score;
    }
    int before = 0;
    int after = 0;
    SeedGameRandom(5);
    for (int i = 0; i < 100; ++i) {
        std::array<float, 2> scores = {5, 3};
        std::array<int16_t, 2> ids = {1, 2};
        // The candidate ties with the first entry. Whichever side it lands on, the 3 falls out and
        // both scores are 5, so only the ids tell the two outcomes apart.
        InsertScoredCandidate(5, 9, scores.data(), ids.data(), 2);
        EXPECT_EQ(scores, (std::array<float, 2>{5, 5}));
        (ids[0] == 9 ? before : after) += 1;
        if (ids[0] != 9) {
            EXPECT_EQ(ids[1], 9);
        }
    }
    // Loose bounds for an even draw over 100 tries; the fixed seed makes the counts repeatable.
    EXPECT_GT(before, 25);
    EXPECT_GT(after, 25);
    // Into an empty table (scores 0, ids -1) the candidate takes the first place.
    std::array<float, 3> scores{};
    std::array<int16_t, 3> ids = {-1, -1, -1};
    InsertScoredCandidate(2, 4, scores.data(), ids.data(), 3);
    EXPECT_EQ(ids, (std::array<int16_t, 3>{4, -1, -1}));
}

} // namespace

} // namespace interior_minister_test
