/*
 * Checks the three ways the framework reports trouble, which differ in what the caller sees. A
 * failure shows a warning box and throws, a nil pointer shows a box and returns, and a failed
 * assertion returns with no box. RecordedBoxes collects the boxes, so text, caption and icon can
 * be compared afterwards.
 */
#include "framework/Failure.h"

#include <gtest/gtest.h>

#include <string>

#include "FrameworkTestSupport.h"
#include "framework/DrawingFlag.h"

namespace failure_test {

namespace {

// The message 70000 does not fit in 16 bits, so that case shows it is not cut down to the width of
// the code.
TEST(Failure, ShowsOneWarningBoxWithTheTextThenThrows) {
    struct Case {
        std::int16_t code;
        std::int32_t message;
        const char* file;
        int line;
        const char* text;
    };
    const Case cases[] = {
        {0, 0, "Cross/UCity", 120, "Failure code 0, message 0\nin file Cross/UCity, line 120"},
        {kStreamEndError, kStreamEndError, "Stream.cpp", 7,
         "Failure code -39, message -39\nin file Stream.cpp, line 7"},
        {1, 70000, "UMission", 1, "Failure code 1, message 70000\nin file UMission, line 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Made anew for each case, so the count of one box refers to this call alone.
        RecordedBoxes boxes;
        try {
            Failure(c.code, c.message, c.file, c.line);
            // Reached only if Failure returns, which callers rely on it never doing.
            ADD_FAILURE() << "Failure returned";
        } catch (const TFailure& failure) {
            EXPECT_STREQ(failure.what(), "Failure!");
            EXPECT_EQ(failure.Code(), c.code);
            EXPECT_EQ(failure.Message(), c.message);
        }
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.Shown()[0].text, c.text);
        EXPECT_EQ(boxes.Shown()[0].caption, "Failure");
        EXPECT_EQ(boxes.Shown()[0].icon, plat::MbIcon::Warning);
    }
}

TEST(Failure, IsCaughtAsAStandardException) {
    RecordedBoxes boxes;
    EXPECT_THROW(KV_FAILURE(2, 3), std::exception);
}

TEST(FailAssertion, ReturnsWithoutABoxAndLeavesDrawingAsItWas) {
    RecordedBoxes boxes;
    const int saved = gDrawingEnabled;
    // Tries both states, because code that simply switched drawing back on afterwards would pass
    // with 1 alone.
    for (int state : {1, 0}) {
        gDrawingEnabled = state;
        KV_FAIL_ASSERTION();
        EXPECT_EQ(gDrawingEnabled, state);
    }
    // The flag is global, so it is put back for the tests that follow.
    gDrawingEnabled = saved;
    EXPECT_TRUE(boxes.Shown().empty());
}

// Execution continues after the macro, so code using it has to handle the null pointer itself.
TEST(NilPointer, ShowsItsBoxAndReturns) {
    RecordedBoxes boxes;
    const int saved = gDrawingEnabled;
    KV_NIL_POINTER();
    EXPECT_EQ(gDrawingEnabled, saved);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].text, "Nil Pointer");
    EXPECT_EQ(boxes.Shown()[0].caption, "Failure");
    EXPECT_EQ(boxes.Shown()[0].icon, plat::MbIcon::Warning);
}

} // namespace

} // namespace failure_test
