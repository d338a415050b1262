// The ministers' base: the ranking of the great powers and its queries, the two sorted
// record lists, each kind's score, the factory and the saved records.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

#include "../economy/NationsGame.h"
#include "../framework/FrameworkTestSupport.h"
#include "../framework/MemoryStreamSupport.h"
#include "ai/CityInteriorMinister.h"
#include "ai/DefenseMinister.h"
#include "ai/ForeignMinister.h"
#include "ai/InteriorMinister.h"
#include "ai/Minister.h"
#include "framework/Failure.h"
#include "economy/City.h"
#include "map/Unit.h"

namespace minister_test {

namespace {

struct MinisterDeleter {
    void operator()(TMinister* minister) const { FreeObject(minister); }
};
using Owned = std::unique_ptr<TMinister, MinisterDeleter>;

// A minister whose scores come from a table.
class TTableMinister : public TMinister {
public:
    explicit TTableMinister(std::array<int16_t, kFirstMinorId> scores) : fScores(scores) { Init(nullptr); }
    int16_t Score(int16_t country) override { return fScores[static_cast<size_t>(country)]; }
    std::array<int16_t, kFirstMinorId> fScores;
};

class Ministers : public NationsGame {};

StreamBytes Record(TObject& object) {
    MemoryBlockStream block;
    block.Open();
    object.WriteTo(block.Stream());
    return block.Written();
}

// Reads the bytes into the object; false when it refused them.
bool ReadInto(TObject& object, const StreamBytes& bytes) {
    MemoryBlockStream block;
    block.Open(bytes);
    try {
        object.ReadFrom(block.Stream());
    } catch (const TFailure&) {
        return false;
    }
    return true;
}

// The plain class of each kind, the one a person's power keeps as its adviser.
const TClassRecord* const kAdviserClasses[kMinisterKinds] = {
    &TForeignMinister::kClassRecord, &TCityInteriorMinister::kClassRecord, &TDefenseMinister::kClassRecord};

// The power's advisers: one of each kind, of the kind's plain class, serving the power.
void ExpectAdvisers(const TGreatPower& power) {
    for (int16_t kind = 0; kind < kMinisterKinds; ++kind) {
        const TMinister* adviser = MinisterOf(&power, kind);
        ASSERT_NE(adviser, nullptr) << kind;
        EXPECT_EQ(adviser->GetRuntimeClass(), kAdviserClasses[kind]) << kind;
        EXPECT_EQ(adviser->Kind(), kind);
        EXPECT_EQ(adviser->Personality(), 0) << kind;
        EXPECT_EQ(adviser->Owner(), &power) << kind;
    }
}

TEST_F(Ministers, RanksAreDenseSharedByEqualScoresAndLeaveOutAMissingPower) {
    BuildGame();
    FreeCountryObject(4);
    TTableMinister minister({90, 80, 90, 10, 99, 80, 70});
    minister.RankCountries();
    struct Row {
        int16_t country, score, rank;
    };
    const std::vector<Row> expected = {{0, 90, 1}, {2, 90, 1}, {1, 80, 2}, {5, 80, 2}, {6, 70, 3}, {3, 10, 4}};
    ASSERT_EQ(minister.RankedCount(), static_cast<int32_t>(expected.size()));
    for (size_t n = 1; n <= expected.size(); ++n) {
        const Row& row = expected[n - 1];
        EXPECT_EQ(minister.IndexAt(static_cast<int32_t>(n)), row.country) << n;
        EXPECT_EQ(minister.ScoreAt(static_cast<int32_t>(n)), row.score) << n;
        EXPECT_EQ(minister.RankAt(static_cast<int32_t>(n)), row.rank) << n;
        EXPECT_EQ(minister.RankOf(row.country), row.rank);
    }
    EXPECT_EQ(minister.IndexOfRank(1), 0);
    EXPECT_EQ(minister.IndexOfRank(2), 1);
    // Not ranked: the question comes back; out of range: -1 or 0.
    EXPECT_EQ(minister.RankOf(4), 4);
    EXPECT_EQ(minister.IndexOfRank(9), 9);
    for (const int32_t n : {0, -1, 7, 100}) {
        EXPECT_EQ(minister.IndexAt(n), -1) << n;
        EXPECT_EQ(minister.RankAt(n), 0) << n;
        EXPECT_EQ(minister.ScoreAt(n), 0) << n;
    }
    // Ranked again from scratch, a lone power ranks first.
    for (int g = 0; g < kFirstMinorId; ++g) {
        if (g != 6) FreeCountryObject(g);
    }
    minister.RankCountries();
    ASSERT_EQ(minister.RankedCount(), 1);
    EXPECT_EQ(minister.RankOf(6), 1);
}

TEST(SortedRecordLists, RankingKeepsEqualScoresInOrderAndPricesPutTheNewestFirst) {
    TIndexAndRankList ranking;
    for (const TIndexAndRank record : {TIndexAndRank{1, 50, 0}, TIndexAndRank{2, 70, 0}, TIndexAndRank{3, 50, 0},
                                       TIndexAndRank{4, 60, 0}}) {
        ranking.InsertSorted(&record);
    }
    std::vector<int16_t> order;
    for (int32_t n = 1; n <= ranking.GetCount(); ++n) order.push_back(ranking.RecordAt(n).country);
    EXPECT_EQ(order, (std::vector<int16_t>{2, 4, 1, 3}));

    TSortByPriceList prices;
    for (const TCommodityPrice record : {TCommodityPrice{7, 300}, TCommodityPrice{8, 100}, TCommodityPrice{9, 300},
                                         TCommodityPrice{10, 200}}) {
        prices.InsertSorted(&record);
    }
    order.clear();
    for (int32_t n = 1; n <= prices.GetCount(); ++n) order.push_back(prices.RecordAt(n).commodity);
    EXPECT_EQ(order, (std::vector<int16_t>{8, 10, 9, 7}));
}

TEST_F(Ministers, EachKindScoresByItsOwnMeasure) {
    BuildGame();
    TGreatPower& power = *GreatPowerCountry(3);
    power.SetStock(kArms, 37);
    power.SetTransportCapacity(20);
    for (int16_t building = 0; building <= 6; ++building) power.City()->SetBuildingLevel(building, building);
    power.City()->SetBuildingLevel(7, 50); // not counted
    TDiplomacyMgr& diplomacy = *DiplomacyMgr();
    int32_t sum = 0;
    for (int16_t other = 0; other < kCountryCount; ++other) {
        if (other == 3) continue;
        diplomacy.SetRelation(3, other, static_cast<int16_t>(100 + other));
        sum += diplomacy.Relation(3, other);
    }
    auto* unit = new TMilitaryUnit();
    unit->Init(2, power.GetCapitalProvince(), 3, 0);
    unit->SetStrength(499);
    auto* second = new TMilitaryUnit();
    second->Init(2, power.GetCapitalProvince(), 3, 0);
    second->SetStrength(250);
    const int32_t otherUnits = power.Army().GetCount() - 2;

    TTableMinister base({});
    EXPECT_EQ(base.TMinister::Score(3), 37);
    const Owned foreign(NewMinister(kForeignMinisterKind, 0, &power));
    EXPECT_EQ(foreign->Score(3), sum / 22);
    TInteriorMinister interior;
    interior.Init(&power);
    EXPECT_EQ(interior.Score(3), 20);
    const Owned city(NewMinister(kInteriorMinisterKind, 0, &power));
    EXPECT_EQ(city->Score(3), 20 + 0 + 1 + 2 + 3 + 4 + 5 + 6);
    const Owned defense(NewMinister(kDefenseMinisterKind, 0, &power));
    EXPECT_EQ(defense->Score(3), 4 + 2 + otherUnits * 5) << "strength / 100 per unit";

    // With fewer than two countries there is nobody to take the mean over.
    for (const int32_t minors : {0, 1}) {
        h.Sim().fNumPowers = 1;
        h.Sim().fNumMinors = minors;
        EXPECT_EQ(foreign->Score(3), minors == 0 ? 0 : sum / 1) << minors;
    }
}

TEST_F(Ministers, FactoryTakesEachKindsPersonalitiesAndRecordsKeepThem) {
    BuildGame();
    TGreatPower& power = *GreatPowerCountry(2);
    struct Case {
        int16_t kind;
        int16_t count;
    };
    for (const Case c : {Case{kForeignMinisterKind, 6}, Case{kInteriorMinisterKind, 4}, Case{kDefenseMinisterKind, 5}}) {
        EXPECT_EQ(NewMinister(c.kind, -1, &power), nullptr);
        EXPECT_EQ(NewMinister(c.kind, c.count, &power), nullptr) << c.kind;
        for (int16_t personality = 0; personality < c.count; ++personality) {
            const Owned minister(NewMinister(c.kind, personality, &power));
            ASSERT_NE(minister, nullptr);
            EXPECT_EQ(minister->Kind(), c.kind);
            EXPECT_EQ(minister->Personality(), personality);
            EXPECT_EQ(minister->Owner(), &power);
            MemoryBlockStream block;
            block.Open();
            minister->WriteTo(block.Stream());
            const StreamBytes bytes = block.Written();
            ASSERT_GE(bytes.size(), 2U);
            EXPECT_EQ(bytes[0], personality);
            block.Open(bytes);
            const Owned read(ReadMinister(block.Stream(), c.kind, &power));
            EXPECT_EQ(read->GetRuntimeClass(), minister->GetRuntimeClass());
            EXPECT_EQ(block.Stream().GetPosition(), static_cast<int32_t>(bytes.size()));
            // A record whose personality does not fit the kind is refused.
            StreamBytes wrong = bytes;
            wrong[0] = static_cast<uint8_t>(c.count);
            block.Open(wrong);
            ExpectStreamFailure(kStreamParameterError, [&] { ReadMinister(block.Stream(), c.kind, &power); });
            // Read into a minister of another personality, the record is refused too.
            if (c.count > 1) {
                const Owned other(NewMinister(c.kind, static_cast<int16_t>((personality + 1) % c.count), &power));
                block.Open(bytes);
                ExpectStreamFailure(kStreamParameterError, [&] { other->ReadFrom(block.Stream()); });
            }
        }
    }
    EXPECT_EQ(NewMinister(3, 0, &power), nullptr);
}

// A person's power keeps the plain minister of each kind as its adviser from Init on; the
// computer's power answers with the ministers that run it, and a power made for the
// computer has none of its own.
TEST_F(Ministers, APersonsPowerHasAnAdviserOfEachKindFromInit) {
    h.services.advisers = true;
    BuildGame();
    const TGreatPower& person = *GreatPowerCountry(0);
    ASSERT_TRUE(person.IsHuman());
    ExpectAdvisers(person);

    auto& computer = dynamic_cast<TAutoGreatPower&>(*GreatPowerCountry(3));
    EXPECT_EQ(MinisterOf(&computer, kForeignMinisterKind), computer.ForeignMinister());
    EXPECT_EQ(MinisterOf(&computer, kInteriorMinisterKind), computer.InteriorMinister());
    EXPECT_EQ(MinisterOf(&computer, kDefenseMinisterKind), computer.DefenseMinister());
    EXPECT_EQ(MinisterOf(&computer, 3), nullptr);
    EXPECT_EQ(MinisterOf(nullptr, kForeignMinisterKind), nullptr);

    TGreatPower forComputer;
    forComputer.Init(5, 0);
    for (int16_t kind = 0; kind < kMinisterKinds; ++kind) EXPECT_EQ(forComputer.MinisterObject(kind), nullptr) << kind;
    // Made again for a person, the same object gets its advisers.
    forComputer.Init(5, 1);
    ExpectAdvisers(forComputer);
}

// The advisers are saved in the power's record and read back for the power that reads it;
// a record from before they were kept holds none, and the person's power gets new ones. An
// adviser's record of another personality is refused and the power keeps its own.
TEST_F(Ministers, APersonsAdvisersAreSavedAndAnOlderRecordGetsNewOnes) {
    h.services.advisers = true;
    BuildGame();
    TGreatPower person;
    person.Init(1, 1);
    const StreamBytes saved = Record(person);

    TGreatPower copy;
    ASSERT_TRUE(ReadInto(copy, saved));
    ExpectAdvisers(copy);
    EXPECT_EQ(Record(copy), saved);
    for (int16_t kind = 0; kind < kMinisterKinds; ++kind)
        EXPECT_NE(copy.MinisterObject(kind), person.MinisterObject(kind)) << "the copy's own";

    h.services.advisers = false; // as the game saved them before
    TGreatPower older;
    older.Init(1, 1);
    const StreamBytes before = Record(older);
    h.services.advisers = true;
    ASSERT_LT(before.size(), saved.size());
    TGreatPower loaded;
    ASSERT_TRUE(ReadInto(loaded, before));
    ExpectAdvisers(loaded);
    EXPECT_EQ(Record(loaded), saved) << "saved again with its advisers";

    // The presence byte is where the two records part: the advisers' records follow it,
    // each beginning with its personality.
    const auto presence = static_cast<std::size_t>(
        std::mismatch(before.begin(), before.end(), saved.begin()).first - before.begin());
    ASSERT_EQ(saved[presence], 0x0F);
    StreamBytes bad = saved;
    bad[presence + 1] = 1;
    const TObject* foreign = copy.MinisterObject(kForeignMinisterKind);
    EXPECT_FALSE(ReadInto(copy, bad));
    EXPECT_EQ(copy.MinisterObject(kForeignMinisterKind), foreign);
    EXPECT_EQ(Record(copy), saved);
}

} // namespace

} // namespace minister_test
