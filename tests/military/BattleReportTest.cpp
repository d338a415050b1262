// Battle reports: the stream form and the 616-byte layout, the checks on what is read, the
// report store and the land report's texts.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "../engine/EngineTestSupport.h"
#include "ReportTestWorld.h"
#include "economy/RecordIo.h"
#include "engine/SimMgr.h"
#include "services/StringSource.h"
#include "framework/Failure.h"
#include "framework/Stream.h"
#include "military/BattleReport.h"
#include "military/BattleReportStore.h"
#include "port/plat/ByteBuffer.h"
#include "port/pixel/ByteOrder.h"

namespace battle_report_test {

namespace {

using Bytes = std::vector<uint8_t>;

template <class Write> Bytes Written(Write write) {
    plat::ByteBuffer block;
    THandleStream stream;
    stream.SetHandle(&block, 256);
    write(stream);
    // The block can be longer than what was written, so the stream position decides where the
    // result ends.
    return Bytes(block.bytes().begin(), block.bytes().begin() + stream.GetPosition());
}

// Reads the bytes with `read`; false when it was refused.
bool ReadBytes(const Bytes& bytes, const std::function<void(TStream&)>& read) {
    // The block is exactly as long as the input, so a reader that wants more than was given runs
    // into its end.
    plat::ByteBuffer block(bytes.size());
    std::copy(bytes.begin(), bytes.end(), block.data());
    THandleStream stream;
    stream.SetHandle(&block, 64);
    try {
        read(stream);
        // Bytes left unread do not count as a refusal; the result tells only whether the reader
        // failed.
        return true;
    } catch (const TFailure&) {
        return false;
    }
}

// Many values sit on their upper limit: province 383, unit type 29, titles and names of 31
// characters and casualties of 254, which leave one byte for the NUL in fields of 32 and 255. The
// first unit has strength 0, which is valid too.
BattleReportRec LandReport() {
    BattleReportRec r;
    r.fSideA = 2;
    r.fSideB = 9;
    r.fWinner = 1;
    r.fKind = kLandBattle;
    r.fLocation = 383;
    r.fTitleA = std::string(31, 'T');
    r.fTitleB = "Defenders";
    r.fCasualtiesA = std::string(254, 'c');
    r.fCasualtiesB = "2 Militia";
    r.fUnitsA = {{1, 0, "1st Musketeers", 2, kArmyEntryTag}, {29, 480, std::string(31, 'n'), 4, kArmyEntryTag}};
    r.fUnitsB = {{0, 500, "3rd Militia", 0, kArmyEntryTag}};
    return r;
}

// The counterpart to the land report: countries 0 and 22 are the ends of the valid range, no
// winner is allowed in a raid, and the location is a sea zone id instead of a province. The unit
// type is checked by its tag, so ship class 14 and commodity 22 are the last valid ones here.
BattleReportRec RaidReport() {
    BattleReportRec r;
    r.fSideA = 0;
    r.fSideB = 22;
    r.fWinner = -1;
    r.fKind = kMerchantRaid;
    r.fLocation = 40;
    r.fTitleA = "Raiders";
    r.fUnitsA = {{14, 300, "Thunder", 1, kNavyEntryTag}};
    r.fUnitsB = {{3, 1, "Maud", 0, kMerchantEntryTag}, {22, 12, "", 0, kItemEntryTag}};
    return r;
}

// The stream form, field by field, so that a case can put any value in any field.
struct RawUnit {
    int16_t type = 1, strength = 500;
    std::string name = "1st Musketeers";
    int16_t level = 0;
    int32_t tag = kArmyEntryTag;
};
struct RawReport {
    // The defaults make up a valid report, so a case needs to change only the field it is about.
    int8_t winner = 0, first = 0;
    int32_t kind = kLandBattle;
    int16_t location = 12;
    int8_t countryA = 1, countryB = 2;
    std::string titleA = "A", casualtiesA = "1 Musketeers";
    // Kept apart from the size of unitsA, so that a case can announce more units than follow.
    int16_t countA = 1;
    std::vector<RawUnit> unitsA = {RawUnit{}};
    std::string titleB = "B", casualtiesB;
    int16_t countB = 0;
};

Bytes Encode(const RawReport& r) {
    return Written([&](TStream& s) {
        // The cast keeps the bits, so -1 goes out as 0xFF and reads back as -1 in a signed field.
        s.WriteByte(static_cast<uint8_t>(r.winner));
        s.WriteByte(static_cast<uint8_t>(r.first));
        s.WriteLong(r.kind);
        s.WriteShort(r.location);
        // Both sides have the same form: country, title, casualties, unit count, then the units.
        // The count comes from the field and not from the vector.
        const auto side = [&](int8_t country, const std::string& title, const std::string& casualties, int16_t count,
                              const std::vector<RawUnit>& units) {
            s.WriteByte(static_cast<uint8_t>(country));
            s.WriteCString(title);
            s.WriteCString(casualties);
            s.WriteShort(count);
            for (const RawUnit& u : units) {
                s.WriteShort(u.type);
                s.WriteShort(u.strength);
                s.WriteCString(u.name);
                s.WriteShort(u.level);
                s.WriteLong(u.tag);
            }
        };
        side(r.countryA, r.titleA, r.casualtiesA, r.countA, r.unitsA);
        // Side B is written without unit entries whatever its count says, so only a count of 0 is
        // valid for it.
        side(r.countryB, r.titleB, r.casualtiesB, r.countB, {});
    });
}

class BattleReportTest : public ::testing::Test {
protected:
    // The raid report lies in zone 40; without this entry its location would be read as -1.
    BattleReportTest() { world.seaZones = {40}; }
    ReportTestWorld world;
};

TEST_F(BattleReportTest, StreamFormReadsBackEveryStreamedField) {
    // A record left at its defaults must be readable as well, not only one that was filled in.
    for (const BattleReportRec& written : {LandReport(), RaidReport(), BattleReportRec{}}) {
        BattleReportRec read;
        ASSERT_TRUE(ReadBytes(Written([&](TStream& s) { written.WriteTo(s); }),
                              [&](TStream& s) { read.ReadFrom(s, world); }));
        EXPECT_TRUE(read.SameReport(written)) << written.fTitleA;
    }
}

TEST_F(BattleReportTest, SeaZoneUnknownHereIsReadAsNone) {
    BattleReportRec raid = RaidReport();
    raid.fLocation = 41;
    BattleReportRec read;
    ASSERT_TRUE(ReadBytes(Written([&](TStream& s) { raid.WriteTo(s); }), [&](TStream& s) { read.ReadFrom(s, world); }));
    // An unknown zone costs the report its location only, whereas a province out of range makes
    // the reader refuse the whole record.
    EXPECT_EQ(read.fLocation, -1);
}

TEST_F(BattleReportTest, FixedLayoutHoldsTheZoneIdAndNoArrays) {
    BattleReportRec raid = RaidReport();
    raid.fScreen.fill(0xAB); // the screen's working space is never written
    std::array<uint8_t, kBattleReportSize> bytes{};
    // A fill other than zero shows up any byte that WriteFixedLayout leaves untouched.
    bytes.fill(0xEE);
    WriteFixedLayout(raid, bytes);
    EXPECT_EQ(bytes[0], 0);
    EXPECT_EQ(bytes[1], 22);
    EXPECT_EQ(bytes[2], 0xFF); // no winner
    EXPECT_EQ(byteorder::LoadLE32(&bytes[4]), 2u);
    EXPECT_EQ(byteorder::LoadLE32(&bytes[8]), 40u);
    // The texts follow one another without gaps: titles of 32 bytes at 12 and 44, casualties of
    // 255 bytes at 76 and 331, and the two unit counts at 586 and 588. 331 + 255 = 586.
    EXPECT_STREQ(reinterpret_cast<const char*>(&bytes[12]), "Raiders");
    EXPECT_EQ(bytes[44], 0);
    // The counts are stored although the entries themselves are not; the last 26 bytes up to 616
    // stay zero.
    EXPECT_EQ(byteorder::LoadLE16(&bytes[586]), 1u);
    EXPECT_EQ(byteorder::LoadLE16(&bytes[588]), 2u);
    EXPECT_TRUE(std::all_of(bytes.begin() + 590, bytes.end(), [](uint8_t b) { return b == 0; }));

    BattleReportRec land = LandReport();
    WriteFixedLayout(land, bytes);
    // The same four bytes hold the province in a land battle and the zone id in a raid, so the
    // kind must be known to read them.
    EXPECT_EQ(byteorder::LoadLE32(&bytes[8]), 383u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[76])), land.fCasualtiesA);
    // With 254 characters the NUL falls on byte 330, the last of the field, directly before side
    // B's casualties.
    EXPECT_EQ(bytes[76 + 254], 0);
}

TEST_F(BattleReportTest, FixedLayoutReadsBackWithoutUnitEntries) {
    // Taken by value, because the unit arrays are cleared below before the comparison.
    for (BattleReportRec written : {LandReport(), RaidReport()}) {
        std::array<uint8_t, kBattleReportSize> bytes{};
        WriteFixedLayout(written, bytes);
        BattleReportRec read;
        ASSERT_TRUE(ReadFixedLayout(bytes, read, world));
        // The stored counts are not zero, yet the reader must not make up entries for them.
        EXPECT_TRUE(read.fUnitsA.empty() && read.fUnitsB.empty());
        written.fUnitsA.clear();
        written.fUnitsB.clear();
        EXPECT_TRUE(read.SameReport(written)) << written.fTitleA;
    }
}

TEST_F(BattleReportTest, FixedLayoutRefusesBadRecordsAndKeepsTheOldOne) {
    struct Case {
        const char* what;
        std::function<void(std::array<uint8_t, kBattleReportSize>&)> spoil;
    };
    // Each case breaks one rule of a valid land report. Single bytes are read as signed, so 0xFF
    // is country -1 or no winner, and the count 0x8000 is negative. The two text cases fill a
    // whole field, bytes 12 to 43 and 331 to 585, so that no NUL is left inside it.
    const Case cases[] = {
        {"side A country 23", [](auto& b) { b[0] = 23; }},
        {"negative side B country", [](auto& b) { b[1] = 0xFF; }},
        {"no winner in a land battle", [](auto& b) { b[2] = 0xFF; }},
        {"winner 2", [](auto& b) { b[2] = 2; }},
        {"first side shown 2", [](auto& b) { b[3] = 2; }},
        {"kind 3", [](auto& b) { byteorder::StoreLE32(&b[4], 3); }},
        {"province 384", [](auto& b) { byteorder::StoreLE32(&b[8], 384); }},
        {"title without its NUL", [](auto& b) { std::memset(&b[12], 'x', 32); }},
        {"casualties without their NUL", [](auto& b) { std::memset(&b[331], 'x', 255); }},
        {"negative unit count", [](auto& b) { byteorder::StoreLE16(&b[588], 0x8000); }},
    };
    for (const Case& c : cases) {
        std::array<uint8_t, kBattleReportSize> bytes{};
        WriteFixedLayout(LandReport(), bytes);
        c.spoil(bytes);
        // The old record is of another kind with other countries and texts, so even a partly
        // overwritten one would differ.
        BattleReportRec kept = RaidReport();
        EXPECT_FALSE(ReadFixedLayout(bytes, kept, world)) << c.what;
        EXPECT_TRUE(kept.SameReport(RaidReport())) << c.what;
    }
}

TEST_F(BattleReportTest, StreamFormRefusesBadRecordsAndKeepsTheOldOne) {
    struct Case {
        const char* what;
        std::function<void(RawReport&)> spoil;
    };
    // Most limits are tried with the first value outside them. The valid unit types depend on the
    // tag, hence 30 for land units, 15 for ships and 23 for commodities. With countA at 2 only one
    // unit follows, so the reader takes side B's bytes for the second. The case at sea changes the
    // kind, because a land battle has a stricter rule for the winner.
    const Case cases[] = {
        {"kind 3", [](RawReport& r) { r.kind = 3; }},
        {"negative kind", [](RawReport& r) { r.kind = -1; }},
        {"no winner in a land battle", [](RawReport& r) { r.winner = -1; }},
        {"winner 2 at sea", [](RawReport& r) { r.kind = kNavalBattle, r.winner = 2; }},
        {"first side shown -1", [](RawReport& r) { r.first = -1; }},
        {"province 384", [](RawReport& r) { r.location = 384; }},
        {"province -1", [](RawReport& r) { r.location = -1; }},
        {"side A country 23", [](RawReport& r) { r.countryA = 23; }},
        {"side B country -1", [](RawReport& r) { r.countryB = -1; }},
        {"title of 32", [](RawReport& r) { r.titleA = std::string(32, 't'); }},
        {"casualties of 255", [](RawReport& r) { r.casualtiesB = std::string(255, 'c'); }},
        {"unit name of 32", [](RawReport& r) { r.unitsA[0].name = std::string(32, 'n'); }},
        {"negative unit count", [](RawReport& r) { r.countB = -1; }},
        {"more units than written", [](RawReport& r) { r.countA = 2; }},
        {"unknown tag", [](RawReport& r) { r.unitsA[0].tag = BattleTag("ship"); }},
        {"land unit type 30", [](RawReport& r) { r.unitsA[0].type = 30; }},
        {"ship class 15", [](RawReport& r) { r.unitsA[0].tag = kNavyEntryTag, r.unitsA[0].type = 15; }},
        {"commodity 23", [](RawReport& r) { r.unitsA[0].tag = kItemEntryTag, r.unitsA[0].type = 23; }},
        {"negative strength", [](RawReport& r) { r.unitsA[0].strength = -1; }},
        {"negative level", [](RawReport& r) { r.unitsA[0].level = -1; }},
    };
    // The unspoiled form must be accepted first; otherwise a bad default would refuse every case
    // and the checks below would prove nothing.
    BattleReportRec good;
    ASSERT_TRUE(ReadBytes(Encode(RawReport{}), [&](TStream& s) { good.ReadFrom(s, world); }));
    for (const Case& c : cases) {
        RawReport raw;
        c.spoil(raw);
        BattleReportRec kept = LandReport();
        EXPECT_FALSE(ReadBytes(Encode(raw), [&](TStream& s) { kept.ReadFrom(s, world); })) << c.what;
        EXPECT_TRUE(kept.SameReport(LandReport())) << c.what;
    }
}

// --- the store ------------------------------------------------------------------------------

TEST_F(BattleReportTest, StoringTakesOverTheUnitArrays) {
    TBattleReportStore store(world);
    BattleReportRec report = LandReport();
    store.StoreBattleReport(report);
    // The arrays are moved out of the caller's record, so it must not be used afterwards as if it
    // still had its units.
    EXPECT_TRUE(report.fUnitsA.empty() && report.fUnitsB.empty());
    ASSERT_EQ(store.Count(), 1);
    EXPECT_TRUE(store.At(1)->SameReport(LandReport()));
    // Reports are numbered from 1; the numbers on either side of the valid range give null.
    EXPECT_EQ(store.At(0), nullptr);
    EXPECT_EQ(store.At(2), nullptr);
}

TEST_F(BattleReportTest, NewReportFlagAndReportsForACountry) {
    struct Case {
        int16_t local;
        bool developer;
        bool newReport;
        bool forCountry5;
    };
    // The report is between countries 2 and 9.
    const Case cases[] = {
        {2, false, true, false}, {9, false, true, false}, {5, false, false, false}, {-1, false, false, false},
        {5, true, true, true},
    };
    // The flag is raised only when the local power is one of the two sides, or in developer mode.
    // A local power of -1 matches neither side. Developer mode also makes the report count as one
    // for country 5, which had no part in it.
    for (const Case& c : cases) {
        world.localPower = c.local;
        world.developer = c.developer;
        TBattleReportStore store(world);
        // An empty store has no report for a country, not even in developer mode.
        EXPECT_FALSE(store.HasBattleReportFor(2));
        BattleReportRec report = LandReport();
        store.StoreBattleReport(report);
        EXPECT_EQ(store.HasNewReport(), c.newReport) << c.local;
        EXPECT_EQ(store.HasBattleReportFor(5), c.forCountry5) << c.local;
        // A side of the battle has its report whoever the local power is.
        EXPECT_TRUE(store.HasBattleReportFor(9));
        store.DeleteBattleReports();
        EXPECT_EQ(store.Count(), 0);
        // Deleting the reports takes the flag down as well, or it would announce a report that is
        // gone.
        EXPECT_FALSE(store.HasNewReport());
    }
}

class StoreStreamTest : public BattleReportTest {
protected:
    StoreStreamTest() { world.seaZones = {40}; }
    // The stream version is global, so a test that sets it must not pass it on to the next one.
    ~StoreStreamTest() override { gStreamVersion = -1; }

    // A store with the land and the raid report, the flag set by the raid (side A 0 is ours).
    TBattleReportStore Filled() {
        TBattleReportStore store(world);
        BattleReportRec land = LandReport(), raid = RaidReport();
        store.StoreBattleReport(land);
        store.StoreBattleReport(raid);
        return store;
    }
};

TEST_F(StoreStreamTest, ReportsReadBackInOrderWithTheFlag) {
    const Bytes bytes = Written([&](TStream& s) { Filled().WriteTo(s); });
    TBattleReportStore read(world);
    ASSERT_TRUE(ReadBytes(bytes, [&](TStream& s) { read.ReadFrom(s); }));
    ASSERT_EQ(read.Count(), 2);
    EXPECT_TRUE(read.At(1)->SameReport(LandReport()));
    EXPECT_TRUE(read.At(2)->SameReport(RaidReport()));
    // The flag has to survive the round trip along with the reports.
    EXPECT_TRUE(read.HasNewReport());
}

TEST_F(StoreStreamTest, OldSavedGamesHaveNoReports) {
    TBattleReportStore store = Filled();
    gStreamVersion = kLastVersionWithoutReports;
    // The input is empty, so reading succeeds only if the store takes nothing from such a stream.
    // It must still drop the two reports it held and the flag.
    ASSERT_TRUE(ReadBytes({}, [&](TStream& s) { store.ReadFrom(s); }));
    EXPECT_EQ(store.Count(), 0);
    EXPECT_FALSE(store.HasNewReport());
}

TEST_F(StoreStreamTest, BadReportLeavesTheStoreAsItWas) {
    // The count promises two reports and the first one is good, so a store that took over reports
    // one by one would already have changed when the second is refused.
    Bytes bytes = Written([&](TStream& s) {
        s.WriteShort(2);
        LandReport().WriteTo(s);
    });
    RawReport bad;
    bad.countryA = 40;
    const Bytes second = Encode(bad);
    bytes.insert(bytes.end(), second.begin(), second.end());

    // Country 3 is a side in none of these reports, so the flag starts out clear and must stay
    // clear.
    world.localPower = 3;
    TBattleReportStore store(world);
    BattleReportRec raid = RaidReport();
    store.StoreBattleReport(raid);
    // Comparing the written form covers the whole streamed state of the store in one check.
    const Bytes before = Written([&](TStream& s) { store.WriteTo(s); });
    EXPECT_FALSE(ReadBytes(bytes, [&](TStream& s) { store.ReadFrom(s); }));
    // A negative count is refused too, before there is any report to look at.
    EXPECT_FALSE(ReadBytes(Written([](TStream& s) { s.WriteShort(-1); }), [&](TStream& s) { store.ReadFrom(s); }));
    EXPECT_EQ(Written([&](TStream& s) { store.WriteTo(s); }), before);
    EXPECT_FALSE(store.HasNewReport());
}

// --- the land report --------------------------------------------------------------------------

class LandReportTest : public ::testing::Test {
protected:
    LandReportTest() {
        world.countryNames = {{1, "Arvenia"}, {4, "Sorvalle"}};
    }

    static int32_t Id(int16_t list, int16_t entry) { return GameStringId(list, entry); }

    ReportTestWorld world;
    // In list 10007 the entry at the type itself is a plural for troops but a singular for a
    // general's rank. Type 29 therefore uses 59 for one and 89 for several, where type 1 uses 31
    // and 1. The [1] in list 10045 is where the name goes.
    TestStrings strings{{
        {Id(10045, 10), "Gen. [1]"},
        {Id(10045, 11), "lost"},
        {Id(10045, 16), "[1] attacking"},
        {Id(10045, 17), "[1] holding"},
        {Id(10007, 0), "Militia"},
        {Id(10007, 1), "Musketeers"},
        {Id(10007, 27), "Brigadier"},
        {Id(10007, 29), "Field Marshal"},
        {Id(10007, 30), "Militia"}, // the singulars, entry type + 30
        {Id(10007, 31), "Musketeer"},
        {Id(10007, 59), "Field Marshal"},
        {Id(10007, 89), "Field Marshals"}, // a general rank's plural, entry type + 60
    }};
};

TEST_F(LandReportTest, WinnerSidesAndUnitEntries) {
    // The third number becomes a level by full hundreds: 150 gives 1, 99 gives 0 and the
    // defender's 420 gives 4.
    const TestSide attacker(1, {{1, 500, 150, "1st Musketeers"}, {0, 0, 99, "2nd Militia"}});
    const TestSide defender(4, {{0, 320, 420, "9th Militia"}});
    for (const bool attackerWon : {true, false}) {
        const BattleReportRec r = MakeLandReport(attacker, defender, attackerWon, 77, world);
        // The winner is the index of the side, 0 for the attacker and 1 for the defender; the
        // sides themselves do not swap places.
        EXPECT_EQ(r.fWinner, attackerWon ? 0 : 1);
        EXPECT_EQ(r.fSideA, 1);
        EXPECT_EQ(r.fSideB, 4);
        EXPECT_EQ(r.fKind, kLandBattle);
        EXPECT_EQ(r.fLocation, 77);
        EXPECT_EQ(r.fFirstShown, 0);
    }
    const BattleReportRec r = MakeLandReport(attacker, defender, true, 77, world);
    // A unit without strength stays in the list in its old place, so that the report can show it
    // as lost.
    const std::vector<BattleUnitRec> a = {{1, 500, "1st Musketeers", 1, kArmyEntryTag},
                                          {0, 0, "2nd Militia", 0, kArmyEntryTag}};
    EXPECT_EQ(r.fUnitsA, a);
    EXPECT_EQ(r.fUnitsB, (std::vector<BattleUnitRec>{{0, 320, "9th Militia", 4, kArmyEntryTag}}));
}

TEST_F(LandReportTest, TitlesNameTheHighestGeneral) {
    struct Case {
        const char* what;
        std::vector<LandUnitView> units;
        std::string title;
    };
    // The level decides, not the rank: 399 is level 3 and beats 250 at level 2. On the tie 310 and
    // 300 are both level 3, so Corin stays although Dahl's type is higher. The cut counts the
    // whole title: 24 characters come before the name, which leaves 7 of it and no closing
    // bracket.
    const Case cases[] = {
        {"no general", {{1, 500, 0, "1st Musketeers"}}, "Arvenia attacking"},
        {"type 29 at level 3 over type 27 at level 2",
         {{27, 500, 250, "Ansel"}, {1, 500, 0, "x"}, {29, 500, 399, "Brandt"}},
         "Arvenia attacking (Gen. Brandt)"},
        {"the first found on a tie", {{28, 500, 310, "Corin"}, {29, 500, 300, "Dahl"}},
         "Arvenia attacking (Gen. Corin)"},
        {"cut at 31", {{27, 500, 0, "Wilhelmina Augusta"}}, "Arvenia attacking (Gen. Wilhelm"},
    };
    for (const Case& c : cases) {
        const BattleReportRec r = MakeLandReport(TestSide(1, c.units), TestSide(4, {}), true, 0, world);
        EXPECT_EQ(r.fTitleA, c.title) << c.what;
        EXPECT_EQ(r.fTitleB, "Sorvalle holding") << c.what;
    }
}

// One unit of a type takes the type's singular ("1 Musketeer", not "1 Musketeers"); a
// general's rank names one general, so several take the rank's plural ("2 Field Marshals").
TEST_F(LandReportTest, CasualtyTextsCountByTypeInTypeOrder) {
    // Type 1 occurs three times, apart from each other and with strengths 0, 200 and 0, which
    // gives "3 Musketeers (2 lost)". A weakened unit is not a lost one, and a type without losses
    // gets no bracket.
    const TestSide attacker(1, {{1, 0, 0, "a"}, {29, 500, 0, "b"}, {1, 200, 0, "c"}, {1, 0, 0, "d"}, {0, 500, 0, "e"}});
    const TestSide defender(4, {{0, 0, 0, "f"}, {1, 500, 0, "g"}});
    const BattleReportRec r = MakeLandReport(attacker, defender, false, 0, world);
    EXPECT_EQ(r.fCasualtiesA, "1 Militia, 3 Musketeers (2 lost), 1 Field Marshal");
    EXPECT_EQ(r.fCasualtiesB, "1 Militia (1 lost), 1 Musketeer");
    EXPECT_EQ(MakeLandReport(TestSide(1, {}), defender, false, 0, world).fCasualtiesA, "");
    const TestSide marshals(1, {{29, 500, 0, "h"}, {29, 0, 0, "i"}});
    EXPECT_EQ(MakeLandReport(marshals, defender, false, 0, world).fCasualtiesA, "2 Field Marshals (1 lost)");
}

TEST_F(LandReportTest, LongCasualtyTextIsCutAt254) {
    std::vector<LandUnitView> many;
    for (int16_t type = 0; type < 30; ++type) many.push_back({type, 0, 0, "u"});
    // Only type 0 has a long name here, and its text comes first because the types are listed in
    // order.
    TestStrings longNames{{{Id(10045, 11), "lost"}, {Id(10007, 30), std::string(40, 'x')}}};
    const BattleReportRec r = MakeLandReport(TestSide(1, many), TestSide(4, {}), false, 0, world);
    EXPECT_EQ(r.fCasualtiesA.size(), 254u);
    // The first entry takes 2 + 40 + 9 = 51 characters, the separator 2 and the next count with
    // its space 2, which makes 55.
    EXPECT_EQ(r.fCasualtiesA.substr(0, 55), "1 " + std::string(40, 'x') + " (1 lost), 1 ");
}

TEST_F(LandReportTest, AddBattleReportStoresIt) {
    // Country 4 is the defender, so storing the report must raise the flag.
    world.localPower = 4;
    TBattleReportStore store(world);
    AddBattleReport(store, TestSide(1, {{1, 500, 0, "a"}}), TestSide(4, {{0, 0, 0, "b"}}), true, 5, world);
    ASSERT_EQ(store.Count(), 1);
    EXPECT_EQ(store.At(1)->fUnitsA.size(), 1u);
    EXPECT_EQ(store.At(1)->fLocation, 5);
    EXPECT_TRUE(store.HasNewReport());
}

} // namespace

} // namespace battle_report_test
