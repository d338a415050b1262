// The attack information: who of ours reports on a foreign province, the garrison estimate
// with its own generator, and the window or message the player gets.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../engine/EngineTestSupport.h"
#include "ReportTestWorld.h"
#include "services/StringSource.h"
#include "military/AttackInfo.h"
#include "support/RecordingServices.h"

namespace attack_info_test {

namespace {

int32_t Id(int16_t list, int16_t entry) { return GameStringId(list, entry); }

// Next moves the state on with each call, so the three figures hold only in this order, starting
// from seed 8.
TEST(GarrisonDrawsTest, UnsignedGeneratorAndSeed) {
    TGarrisonDraws draws(8);
    EXPECT_EQ(draws.Next(), 11559);
    EXPECT_EQ(draws.Next(), 10704); // the state passed 2^31: still a plain 32-bit product
    EXPECT_EQ(draws.Next(), 14874);
    // As a signed number this seed would be -1; the draw must treat it as the largest unsigned
    // one.
    EXPECT_EQ(TGarrisonDraws(0xFFFFFFFFu).Next(), 27227);

    // The seed is a plain sum, 5 + 3 + 0 = 8. The fixture's province 5, turn 3 and local power 0
    // are the same three numbers.
    EXPECT_EQ(GarrisonSeed(5, 3, 0), 8u);
    EXPECT_EQ(GarrisonSeed(7, -4, -3), 7u); // a zero sum falls back to the province
}

TEST(GarrisonDrawsTest, CumulativeIndexBoundaries) {
    const std::array<int, 3> w = {40, 35, 25};
    // The running sums of the weights are 40, 75 and 100, and a draw equal to a sum still belongs
    // to that entry: 40 gives index 0, 41 gives 1. Of the draws 0 to 99 the first entry therefore
    // takes 41 and the last one 24.
    const std::pair<int, int> cases[] = {{0, 0}, {40, 0}, {41, 1}, {75, 1}, {76, 2}, {99, 2}};
    for (const auto& [draw, index] : cases) EXPECT_EQ(CumulativeIndex(w, draw), index) << draw;
}

// Province 5 (Lorn, country 3's) holds five units: classes 1, 1, 1, 9 and 0. Our province 6
// lies next door; province 8, also next door, is country 3's. Its neighbour list ends before
// our province 7 and the field marshal there.
class AttackInfoTest : public ::testing::Test {
protected:
    AttackInfoTest() {
        world.localPower = 0;
        world.turn = 3;
        world.countryNames = {{3, "Montavia"}};
        world.provinceNames = {{5, "Lorn"}, {6, "Esk"}, {8, "Tarn"}};
        world.owners = {{5, 3}, {6, 0}, {7, 0}, {8, 3}};
        // At 400 Dahl stands above the generals that the cases put in province 6, so his name
        // would show up in the reports if the neighbour list were read past its -1.
        world.units[7] = {{29, 500, 400, "Dahl"}};
        world.neighbours = {{5, {8, 6, -1, 7}}};
        // Types 1, 9 and 17 all count as class 1. An estimate need not add up to these five units:
        // the scouts' text below names 2 + 1 + 2 + 2 = 7.
        world.units[5] = {{1, 500, 0, "1st Musketeers"}, {9, 500, 0, "2nd Riflemen"},
                          {17, 500, 0, "3rd Line Infantry"}, {27, 500, 0, "Olm"}, {0, 500, 0, "4th Militia"}};
    }

    std::string commander, estimate;
    bool Probe() {
        // Cleared first, so that a text left by the previous probe cannot pass for this one's.
        commander.clear();
        estimate.clear();
        return DescribeEnemyGarrison(5, commander, estimate, world);
    }

    ReportTestWorld world;
    // In list 10022 the plural stands 11 entries after its singular, for example 7 "guard" and 18
    // "guards".
    TestStrings strings{{
        {Id(10052, 0), "General"},
        {Id(10052, 1), "Scouts in"},
        {Id(10052, 2), "Admiral"},
        {Id(10052, 3), "Ship"},
        {Id(10052, 4), "Nothing known."},
        {Id(10052, 5), "Report"},
        {Id(10052, 6), "Owner"},
        {Id(10052, 7), "Province"},
        {Id(10052, 8), "Estimate"},
        {Id(10052, 9), "nobody"},
        {Id(10022, 0), "garrison"},
        {Id(10022, 1), "line"},
        {Id(10022, 7), "guard"},
        {Id(10022, 9), "general"},
        {Id(10022, 10), "unknown"},
        {Id(10022, 11), "garrisons"},
        {Id(10022, 12), "lines"},
        {Id(10022, 18), "guards"},
        {Id(10022, 20), "generals"},
        {Id(10022, 21), "unknowns"},
    }};
};

TEST_F(AttackInfoTest, NobodyNearMeansNothingIsKnown) {
    // Provinces 6 and 8 are now both country 3's, and our province 7 lies behind the end of the
    // list, so no neighbour is left to report.
    world.owners[6] = 3;
    EXPECT_FALSE(Probe());
    world.fleets[5] = {}; // a fleet record without a ship
    EXPECT_FALSE(Probe());

    RecordingServices services;
    ShowAttackInfo(5, world);
    EXPECT_EQ(services.log, (CallLog{"ShowMessage \"Nothing known.\""}));
}

TEST_F(AttackInfoTest, WhoReportsAndHowWellTheySee) {
    struct Case {
        const char* what;
        std::vector<LandUnitView> nextDoor; // in province 6
        OffshoreFlagship fleet;
        std::string commander;
        std::string estimate;
    };
    const OffshoreFlagship noFleet;
    const OffshoreFlagship ship{true, false, "", 0, "Vigil"};
    const OffshoreFlagship admiral{true, true, "Roe", 450, "Vigil"};
    const OffshoreFlagship weakAdmiral{true, true, "Roe", 50, "Vigil"};
    // Levels go by full hundreds: Brandt (150) and Corin (120) are both level 1, so the first of
    // them reports, while Ansel (50) is level 0. The 300 of the 1st Line does not count, as its
    // type is not a general's.
    const std::vector<LandUnitView> generals = {
        {27, 500, 50, "Ansel"}, {1, 500, 300, "1st Line"}, {28, 500, 150, "Brandt"}, {29, 500, 120, "Corin"}};
    const Case cases[] = {
        {"scouts next door", {{1, 500, 0, "1st Line"}}, noFleet, "Scouts in Esk",
         "2 garrisons, 1 line, 2 guards, 2 unknowns."},
        {"the best general next door, the first on a tie", generals, noFleet, "General Brandt",
         "2 garrisons, 1 line, 1 guard, 2 unknowns."},
        {"an admiral of a higher level", generals, admiral, "Admiral Adm. Roe", "1 line, 1 general, 3 unknowns."},
        {"an admiral of a lower level", generals, weakAdmiral, "General Brandt",
         "2 garrisons, 1 line, 1 guard, 2 unknowns."},
        {"a ship only", {}, ship, "Ship Vigil", "2 garrisons, 1 line, 2 guards, 2 unknowns."},
        {"a ship does not outrank scouts", {}, ship, "Scouts in Esk", "2 garrisons, 1 line, 2 guards, 2 unknowns."},
    };
    for (const Case& c : cases) {
        world.units[6] = c.nextDoor;
        world.fleets[5] = c.fleet;
        // Scouts depend on who owns province 6, not on troops there: the last case has no units
        // next door and still expects "Scouts in Esk". Only by giving the province away can the
        // ship be the sole reporter.
        world.owners[6] = std::string(c.what) == "a ship only" ? int16_t{3} : int16_t{0};
        ASSERT_TRUE(Probe()) << c.what;
        EXPECT_EQ(commander, c.commander) << c.what;
        EXPECT_EQ(estimate, c.estimate) << c.what;
    }
}

TEST_F(AttackInfoTest, SameProbeInOneTurnRepeatsItsEstimate) {
    world.units[6] = {{28, 500, 150, "Brandt"}};
    ASSERT_TRUE(Probe());
    const std::string first = estimate;
    ASSERT_TRUE(Probe());
    EXPECT_EQ(estimate, first);
    // The same reporter and the same garrison give another estimate once the turn changes.
    world.turn = 4;
    ASSERT_TRUE(Probe());
    EXPECT_EQ(estimate, "1 garrison, 2 lines, 2 unknowns.");
}

TEST_F(AttackInfoTest, EmptyEstimate) {
    world.units[5].clear();
    // Province 6 is ours, so there is a reporter. An empty garrison is a known result, unlike the
    // case where nothing is known.
    ASSERT_TRUE(Probe());
    EXPECT_EQ(estimate, "nobody.");
}

TEST_F(AttackInfoTest, WindowGetsTheTexts) {
    struct WindowRecorder : RecordingServices {
        void ShowAttackInfo(const AttackInfoTexts& t) override { shown.push_back(t); }
        std::vector<AttackInfoTexts> shown;
    } services;
    world.units[6] = {{28, 500, 150, "Brandt"}};
    ShowAttackInfo(5, world);
    ASSERT_EQ(services.shown.size(), 1u);
    const AttackInfoTexts& t = services.shown[0];
    EXPECT_EQ(t.owner, "Montavia");
    EXPECT_EQ(t.province, "Lorn");
    EXPECT_EQ(t.commander, "General Brandt");
    // The quotation marks are put on for the window; the estimate from DescribeEnemyGarrison has
    // none.
    EXPECT_EQ(t.estimate, "\"2 garrisons, 1 line, 1 guard, 2 unknowns.\"");
    EXPECT_EQ(t.title, "Report");
    EXPECT_EQ(t.ownerLabel, "Owner");
    EXPECT_EQ(t.provinceLabel, "Province");
    EXPECT_EQ(t.estimateLabel, "Estimate");
    // The message box is the alternative to the window, so nothing may be logged here.
    EXPECT_TRUE(services.log.empty());
}

} // namespace

} // namespace attack_info_test
