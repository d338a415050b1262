// The diplomacy manager's saved record: its layout, the fields older versions lack, and
// the records it refuses without taking any of them.

#include "economy/DiplomacyMgr.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>

#include "DiplomacyFixture.h"
#include "engine/SimMgr.h"
#include "framework/Failure.h"

namespace diplomacy_test {
namespace {

// Offsets of the record's parts.
constexpr std::size_t kStatusAt = 1058;
// Weights fill 384 two-byte entries: (2884 - 2116) / 2.
constexpr std::size_t kWeightAt = 2116;
// Votes take one byte each, so the 384 entries end at 3268. The bad-record rows need a separate
// way to write them.
constexpr std::size_t kVoteAt = 2884;
constexpr std::size_t kTurnAt = 3268;
constexpr std::size_t kContactAt = 3270;
// Five two-byte values: the two candidates, their votes at +4 and +6, and the abstentions at +8.
constexpr std::size_t kCouncilAt = 4328;
// Sixteen two-byte entries, one for each minor from 7 to 22, so minor 7 is entry 0.
constexpr std::size_t kFavouriteAt = 4338;
constexpr std::size_t kPartnerAt = 4370;
constexpr std::size_t kRecordSize = 4402;

// Keeps the low 16 bits of the value, high byte first: -2 is stored as 255, 254.
void PutBE(Bytes& bytes, std::size_t at, int value) {
    bytes[at] = static_cast<std::uint8_t>(value >> 8);
    bytes[at + 1] = static_cast<std::uint8_t>(value);
}

// The cast to int16_t brings the sign back: bytes 255 and 216 join to 65496, which becomes -40.
int GetBE(const Bytes& bytes, std::size_t at) { return static_cast<int16_t>((bytes[at] << 8) | bytes[at + 1]); }

// Gives each test a manager whose tables differ from a new game's, so that a field the reader
// skipped shows up as a default value. The tests save this manager and read the bytes into a
// second one from Fresh().
class DiplomacyRecord : public DiplomacyTest {
protected:
    DiplomacyRecord() {
        // The stream version is a global that the older-versions test changes. It is set here and
        // again in the destructor, so no test inherits another's version.
        gStreamVersion = -1;
        Power(0, true);
        Power(1);
        Power(2);
        Minor(7);
        Minor(8);
        NewGame();
        // A war with a relation below 0, a pact, contacts, a favourite and a partner.
        manager->SetStatus(0, 1, kStatusWar, 0);
        manager->SetRelation(0, 1, -40);
        manager->SetStatus(2, 7, kStatusNonAggression, 0);
        manager->SetContact(kContactConsulate, 2, 8);
        // Relation 200 makes power 2 the choice of minor 7 when the preferences are updated on the
        // next line, which fills both the favourite and the partner.
        manager->SetRelation(7, 2, 200);
        manager->UpdateMinorPreferences();
        h.Sim().fYear = 5;
        manager->RecordTurn();
        s.TakeLog();
    }
    ~DiplomacyRecord() override { gStreamVersion = -1; }

    // A fresh manager with a new game's tables.
    TDiplomacyMgr& Fresh() {
        // Destroys the manager handed out by the previous call, so a reference from an earlier
        // Fresh() must not be used after this.
        fresh.reset(new TDiplomacyMgr());
        fresh->Init();
        fresh->InitNewGame();
        return *fresh;
    }

    struct Deleter {
        void operator()(TDiplomacyMgr* m) const { FreeObject(m); }
    };
    std::unique_ptr<TDiplomacyMgr, Deleter> fresh;
};

TEST_F(DiplomacyRecord, RoundTripGivesEqualTables) {
    const Bytes saved = SavedRecord(*manager);
    ASSERT_EQ(saved.size(), kRecordSize);
    // Big-endian tables, the turn in little-endian order.
    EXPECT_EQ(GetBE(saved, 2 * 1), -40); // relation [0][1]
    EXPECT_EQ(GetBE(saved, kStatusAt + 2 * 1), kStatusWar);
    // Tables of pairs are stored row by row, 23 countries to a row: [2][8] is entry 2 * 23 + 8 =
    // 54, at byte 108 of the table.
    EXPECT_EQ(GetBE(saved, kContactAt + 2 * (2 * 23 + 8)), kContactConsulate);
    EXPECT_EQ(saved[kTurnAt], manager->LastDiplomacyTurn());
    EXPECT_EQ(saved[kTurnAt + 1], 0);
    EXPECT_EQ(saved[kVoteAt], 255);
    EXPECT_EQ(GetBE(saved, kCouncilAt), -1);
    EXPECT_EQ(GetBE(saved, kFavouriteAt), 2); // minor 7 favours power 2
    EXPECT_EQ(GetBE(saved, kPartnerAt), 2);

    TDiplomacyMgr& other = Fresh();
    EXPECT_EQ(ReadRecord(other, saved), static_cast<int32_t>(kRecordSize));
    EXPECT_EQ(SavedRecord(other), saved);
    // Read with the pair swapped: the value must be found from either side.
    EXPECT_EQ(other.Relation(1, 0), -40);
    EXPECT_EQ(other.GetStatus(7, 2), kStatusNonAggression);
    EXPECT_EQ(other.GetContact(8, 2), kContactConsulate);
    EXPECT_EQ(other.Favourite(7), 2);
    EXPECT_EQ(other.LastDiplomacyTurn(), 10);
}

TEST_F(DiplomacyRecord, OlderVersionsLackTheLaterFields) {
    struct Row {
        int32_t version;
        std::size_t size;          // what the file holds
        bool contacts, council, favourites, partners;
    };
    // The rows sit on both sides of each change of layout: contacts come with 12, the council with
    // 14, favourites with 27 and partners with 28.
    const Row rows[] = {
        {11, kContactAt, false, false, false, false},
        {12, kCouncilAt, true, false, false, false},
        {13, kCouncilAt, true, false, false, false},
        {14, kFavouriteAt, true, true, false, false},
        {26, kFavouriteAt, true, true, false, false},
        {27, kPartnerAt, true, true, true, false},
        {28, kRecordSize, true, true, true, true},
    };
    Bytes full = SavedRecord(*manager);
    // The saved council holds -1, the same as the default, so real values are written in to tell a
    // field that was read from one left alone.
    PutBE(full, kCouncilAt, 3); // candidate 1
    PutBE(full, kCouncilAt + 4, 100); // votes 1
    for (const Row& row : rows) {
        gStreamVersion = row.version;
        TDiplomacyMgr& other = Fresh();
        // Later fields were added at the end, so an older file is a prefix of the full record.
        const Bytes file(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(row.size));
        EXPECT_EQ(ReadRecord(other, file), static_cast<int32_t>(row.size)) << row.version;
        EXPECT_EQ(other.Relation(0, 1), -40) << row.version;
        EXPECT_EQ(other.GetContact(2, 8), row.contacts ? kContactConsulate : kContactNone) << row.version;
        // Without a contact table two great powers end up with an embassy, while the stored table
        // says none for this pair. The check thus tells the table from the default in both
        // directions.
        EXPECT_EQ(other.GetContact(0, 1), row.contacts ? kContactNone : kContactEmbassy) << row.version;
        EXPECT_EQ(other.Candidate1(), row.council ? 3 : -1) << row.version;
        EXPECT_EQ(other.Votes1(), row.council ? 100 : 0) << row.version;
        EXPECT_EQ(other.Favourite(7), row.favourites ? 2 : -1) << row.version;
        EXPECT_EQ(other.TradePartner(7), row.partners ? 2 : -1) << row.version;
    }
}

TEST_F(DiplomacyRecord, BadRecordIsRefusedAndChangesNothing) {
    struct Row {
        const char* name;
        // Byte offset in the whole record. Several rows aim at a table's last entry, such as
        // status 528 or weight 383, so a check that stops one short is caught.
        std::size_t at;
        int value;
        bool byte = false;
    };
    const Row rows[] = {
        {"status 1", kStatusAt + 2 * 30, 1},
        {"status 8", kStatusAt + 2 * 528, 8},
        {"negative weight", kWeightAt + 2 * 383, -1},
        {"vote for a minor", kVoteAt + 10, 7, true},
        {"vote 254", kVoteAt, 254, true},
        {"contact 3", kContactAt + 2 * 5, 3},
        {"contact -1", kContactAt, -1},
        {"candidate 7", kCouncilAt, 7},
        {"candidate -2", kCouncilAt + 2, -2},
        {"votes 385", kCouncilAt + 4, 385},
        {"abstentions -1", kCouncilAt + 8, -1},
        {"favourite 7", kFavouriteAt + 2 * 15, 7},
        {"favourite -2", kFavouriteAt, -2},
        {"partner 7", kPartnerAt + 2 * 3, 7},
        {"partner -32768", kPartnerAt + 2 * 15, -32768},
    };
    const Bytes good = SavedRecord(*manager);
    TDiplomacyMgr& other = Fresh();
    // One manager serves all the rows, and its whole saved record is compared after each refusal,
    // so a change to any saved field is noticed.
    const Bytes before = SavedRecord(other);
    for (const Row& row : rows) {
        Bytes bad = good;
        if (row.byte) {
            bad[row.at] = static_cast<std::uint8_t>(row.value);
        } else {
            PutBE(bad, row.at, row.value);
        }
        try {
            ReadRecord(other, bad);
            ADD_FAILURE() << row.name << " was taken";
        } catch (const TFailure& failure) {
            EXPECT_EQ(failure.Code(), kStreamParameterError) << row.name;
        }
        EXPECT_EQ(SavedRecord(other), before) << row.name;
    }
    // A record cut short fails in the stream, leaving the manager as it was too.
    const Bytes cut(good.begin(), good.end() - 1);
    // One byte short, the stream runs out inside the last partner, when the other tables have
    // already been read. The manager must therefore stay untouched until the whole record is in.
    EXPECT_THROW(ReadRecord(other, cut), TFailure);
    EXPECT_EQ(SavedRecord(other), before);

    // The edges of every range are taken.
    Bytes edges = good;
    // These values lie just inside the limits tested above: candidate 6 against 7, 384 votes
    // against 385. Relations have no narrower range, so even -32768 is kept.
    PutBE(edges, kWeightAt, 32767);
    PutBE(edges, kCouncilAt, -1);
    PutBE(edges, kCouncilAt + 2, 6);
    PutBE(edges, kCouncilAt + 4, 384);
    PutBE(edges, kStatusAt, kStatusAbsent);
    PutBE(edges, kFavouriteAt, 6);
    PutBE(edges, 0, -32768);
    edges[kVoteAt] = 6;
    // A refusal here would throw and fail the test. The comparison after it shows that the values
    // are stored unclamped.
    ReadRecord(other, edges);
    EXPECT_EQ(SavedRecord(other), edges);
}

} // namespace
} // namespace diplomacy_test
