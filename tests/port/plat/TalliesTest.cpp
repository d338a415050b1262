/*
 * Checks the run's tallies of missing pictures, missing strings, placeholder panels and failures
 * shown. The Count functions and the failure macros add to one shared set, which RunTallies
 * exposes and ResetTallies clears. Since that set outlives a single test, counts are only
 * meaningful after a reset.
 */
#include "port/plat/Tallies.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "port/plat/Failure.h"
#include "support/plat/ScopedHeadless.h"

namespace plat {
namespace {

// Each case starts from clean tallies and leaves them clean.
class TalliesTest : public ::testing::Test {
protected:
    void SetUp() override { ResetTallies(); }
    void TearDown() override { ResetTallies(); }
};

TEST_F(TalliesTest, EachKindCountsOnlyItselfAndNamesWhatItMet) {
    struct Case {
        const char* name;
        void (*count)();
        // A pointer to member lets the one loop below read whichever counter the case names.
        std::uint32_t Tallies::*counter;
        std::string report;
    };
    const std::vector<Case> cases{
        {"picture", [] { CountMissingPicture(701); }, &Tallies::missingPictures, "missing pictures: 1 (701)\n"},
        {"string", [] { CountMissingString(200301); }, &Tallies::missingStrings, "missing strings: 1 (200301)\n"},
        {"panel", [] { CountPlaceholderPanel(2011); }, &Tallies::placeholderPanels, "placeholder panels: 1 (2011)\n"},
        {"failure", [] { CountFailureShown("Nil Pointer"); }, &Tallies::failuresShown,
         "failures shown: 1 (\"Nil Pointer\")\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one set of tallies, so without this reset the sum below would already be
        // 2 in the second round.
        ResetTallies();
        ASSERT_TRUE(RunTallies().Clean());
        c.count();
        const Tallies& t = RunTallies();
        EXPECT_FALSE(t.Clean());
        EXPECT_EQ(t.*c.counter, 1u);
        EXPECT_EQ(t.missingPictures + t.missingStrings + t.placeholderPanels + t.failuresShown, 1u)
            << "no other kind counted";
        // An exact match also shows that kinds with a zero count get no line.
        EXPECT_EQ(t.Report(), c.report);
    }
}

TEST_F(TalliesTest, OnlyTheFirstFewAreNamedButEveryOneIsCounted) {
    for (std::int32_t id = 1; id <= 20; ++id) CountMissingPicture(id);
    const Tallies& t = RunTallies();
    EXPECT_EQ(t.missingPictures, 20u);
    // Ids run from 1 upwards, so the last name kept equals the number kept. The report below fixes
    // that at eight, with an ellipsis for the other twelve.
    ASSERT_EQ(t.firstMissingPictures.size(), Tallies::kNamesKept);
    EXPECT_EQ(t.firstMissingPictures.front(), 1);
    EXPECT_EQ(t.firstMissingPictures.back(), static_cast<std::int32_t>(Tallies::kNamesKept));
    EXPECT_EQ(t.Report(), "missing pictures: 20 (1, 2, 3, 4, 5, 6, 7, 8, ...)\n");

    ResetTallies();
    EXPECT_TRUE(RunTallies().Clean());
    EXPECT_TRUE(RunTallies().firstMissingPictures.empty()) << "a reset forgets the names";
    EXPECT_EQ(RunTallies().Report(), "");
}

// Both failure reports count where their box is shown; an assertion, which shows nothing,
// does not.
TEST_F(TalliesTest, AFailureReportCountsWithItsBoxAndAnAssertionDoesNot) {
    ScopedHeadless headless;
    // This report throws once its box is shown, while the nil pointer report returns and lets the
    // test go on.
    EXPECT_THROW(KV_FAILURE(-50, -50), TFailure);
    KV_NIL_POINTER();
    KV_FAIL_ASSERTION();
    const Tallies& t = RunTallies();
    EXPECT_EQ(t.failuresShown, 2u);
    EXPECT_EQ(headless.boxes().shown().size(), 2u);
    ASSERT_EQ(t.firstFailures.size(), 2u);
    // rfind with position 0 tests for a prefix, leaving whatever follows the codes unchecked.
    EXPECT_EQ(t.firstFailures[0].rfind("Failure code -50, message -50", 0), 0u) << t.firstFailures[0];
    EXPECT_EQ(t.firstFailures[1], "Nil Pointer");
    EXPECT_EQ(t.missingPictures + t.missingStrings + t.placeholderPanels, 0u);
}

} // namespace
} // namespace plat
