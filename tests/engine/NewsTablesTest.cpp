// The newspaper's tables: the source compiled by the tools, the records read back, and the
// stories of the built data pack.

#include "engine/NewsTables.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "../support/PhaseHarness.h"
#include "services/AssetService.h"
#include "services/GameObjects.h"
#include "engine/NewsMgr.h"
#include "services/Text.h"
#include "host/AssetMgr.h"
#include "support/paths/TestPaths.h"

namespace news_tables_test {

namespace {

std::vector<uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

// The input holds a comment, a blank line, one story ending in CR LF and one ending in LF. Only
// two records come out, and the body length of 15 shows that the carriage return is dropped.
TEST(NewsSource, CompilesEachStoryIntoABigEndianRecordAndItsTexts) {
    std::vector<uint8_t> table;
    std::vector<uint8_t> texts;
    std::string error;
    ASSERT_TRUE(ParseNewsSource("# stories\n\n-100\tWAR\t[1] fights [2].\r\n1\tNews\tQuiet.\n", table, texts, error))
        << error;
    // The texts run together with no separator, headline before body for each story, so they can
    // be cut apart only by the offsets and lengths in the records.
    EXPECT_EQ(texts, Bytes("WAR[1] fights [2].NewsQuiet."));
    // Six big-endian 32-bit numbers make a record: key, headline offset and length, body offset
    // and length, and a last one that is zero here. WAR takes bytes 0 to 2 and its body 3 to 17,
    // so the second headline starts at 18 and its body at 18 + 4 = 22.
    const std::vector<uint8_t> expected = {
        0xFF, 0xFF, 0xFF, 0x9C, 0, 0, 0, 0,  0, 0, 0, 3, 0, 0, 0, 3,  0, 0, 0, 15, 0, 0, 0, 0,
        0,    0,    0,    1,    0, 0, 0, 18, 0, 0, 0, 4, 0, 0, 0, 22, 0, 0, 0, 6,  0, 0, 0, 0,
    };
    EXPECT_EQ(table, expected);
    const std::vector<NewsRecord> records = ReadNewsTable(table);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0], (NewsRecord{-100, 0, 3, 3, 15, 0}));
    EXPECT_EQ(NewsText(texts, records[1].bodyOffset, records[1].bodyLength), "Quiet.");
}

TEST(NewsSource, AMalformedStoryIsRefusedWithItsLine) {
    struct Case {
        const char* line;
        const char* error;
    };
    for (const Case& c : {
             Case{"-100\tWAR", "three fields"},
             Case{"-100\tWAR\tbody\textra", "three fields"},
             Case{"x1\tWAR\tbody", "is not a number"},
             Case{"99999999999\tWAR\tbody", "is not a number"},
             Case{"0\tWAR\tbody", "no paper prints"},
             Case{"15\tWAR\tbody", "no paper prints"},
             Case{"-20\tShort\tbody", "given twice"},
             Case{"-100\t\tbody", "headline: the text is empty"},
             Case{"-100\tWAR\t", "body: the text is empty"},
             Case{"-100\tWAR\tbo\x01", "control character"},
             Case{"-100\tWAR [5]\tbody", "marker other than [1] to [4]"},
             Case{"-100\tWAR [1\tbody", "marker other than [1] to [4]"},
             Case{"-100\tWAR 1]\tbody", "without its '['"},
         }) {
        SCOPED_TRACE(c.line);
        // The outputs start with marker bytes, so a parser that cleared them or stored the good
        // first story before meeting the bad one would be caught.
        std::vector<uint8_t> table{1};
        std::vector<uint8_t> texts{2};
        std::string error;
        EXPECT_FALSE(ParseNewsSource(std::string("-20\tShort\tbody\n") + c.line + "\n", table, texts, error));
        EXPECT_NE(error.find("line 2: "), std::string::npos) << error;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        EXPECT_EQ(table, std::vector<uint8_t>{1}) << "nothing changes";
        EXPECT_EQ(texts, std::vector<uint8_t>{2});
    }
    std::vector<uint8_t> table;
    std::vector<uint8_t> texts;
    std::string error;
    EXPECT_FALSE(ParseNewsSource("# nothing\n", table, texts, error));
    EXPECT_NE(error.find("no story"), std::string::npos);
}

TEST(NewsTable, RecordsAreCountedWholeAndTextsMustLieInsideTheTexts) {
    // With 24 bytes to a record this is 2 * 24 + 23 = 71 bytes: two whole records and a tail one
    // byte short of a third, which is dropped.
    std::vector<uint8_t> table(2 * kNewsRecordSize + 23, 0);
    table[3] = 1;
    EXPECT_EQ(ReadNewsTable(table).size(), 2u);
    EXPECT_EQ(ReadNewsTable(table)[0].key, 1);
    EXPECT_TRUE(ReadNewsTable(std::vector<uint8_t>(kNewsRecordSize - 1, 0)).empty());

    const std::vector<uint8_t> texts = Bytes("abcdef");
    struct Case {
        int32_t offset, length;
        bool fits;
    };
    // The texts are six bytes long. An empty range may start at 6, the very end, but not at 7, and
    // 5 + 2 = 7 runs one byte over. With INT32_MAX a 32-bit sum of offset and length would
    // overflow, so the check must not depend on one.
    for (const Case c : {Case{0, 6, true}, Case{6, 0, true}, Case{2, 3, true}, Case{5, 2, false}, Case{7, 0, false},
                         Case{-1, 2, false}, Case{0, -1, false}, Case{2, INT32_MAX, false},
                         Case{INT32_MAX, INT32_MAX, false}}) {
        SCOPED_TRACE(std::to_string(c.offset) + " " + std::to_string(c.length));
        EXPECT_EQ(NewsText(texts, c.offset, c.length).has_value(), c.fits);
        // The pair under test stands once as the body and once as the headline, while the other
        // text is the valid first byte, so the result turns on that pair alone.
        EXPECT_EQ(NewsRecordFits(NewsRecord{1, 0, 1, c.offset, c.length, 0}, texts), c.fits);
        EXPECT_EQ(NewsRecordFits(NewsRecord{1, c.offset, c.length, 0, 1, 0}, texts), c.fits);
    }
}

// The data pack the build made.
class PackedNews : public ::testing::Test {
protected:
    PackedNews() { SetProgramManager(ProgramManagerKind::kAsset, new TAssetMgr()); }
    ~PackedNews() override { FreeProgramManager(ProgramManagerKind::kAsset); }

    // The loading is here and not in the constructor because a fatal assertion returns from its
    // function, which a constructor does not allow. A fatal failure here also keeps the test body
    // from running.
    void SetUp() override {
        ASSERT_NE(gAssetMgr, nullptr);
        ASSERT_TRUE(gAssetMgr->OpenDataLibrary(KV_GAME_DIR, "data.kpk")) << gAssetMgr->LastError();
        ASSERT_TRUE(ReadDataTable("news.tab", table));
        ASSERT_TRUE(ReadDataTable("news.tex", texts));
        records = ReadNewsTable(table);
    }

    // Members are built before the constructor body and destroyed after the destructor body, so
    // the harness is in place both when the asset manager is registered and when it is freed.
    PhaseHarness h;
    std::vector<uint8_t> table;
    std::vector<uint8_t> texts;
    std::vector<NewsRecord> records;
};

TEST_F(PackedNews, ThePackHoldsTheCompiledSource) {
    std::vector<uint8_t> source;
    {
        std::ifstream in(std::string(KV_SOURCE_DIR) + "/assets/data/news.txt", std::ios::binary);
        source.assign(std::istreambuf_iterator<char>(in), {});
    }
    std::vector<uint8_t> compiledTable;
    std::vector<uint8_t> compiledTexts;
    std::string error;
    ASSERT_TRUE(ParseNewsSource(std::string_view(reinterpret_cast<const char*>(source.data()), source.size()),
                                compiledTable, compiledTexts, error))
        << error;
    EXPECT_EQ(table, compiledTable);
    EXPECT_EQ(texts, compiledTexts);
    EXPECT_EQ(table.size() % kNewsRecordSize, 0u);
}

TEST_F(PackedNews, EveryEventHasItsStoryAndEveryDecadeItsGeneralStories) {
    std::set<int32_t> keys;
    for (const NewsRecord& r : records) keys.insert(r.key);
    // These keys are required, but a further story in the pack also passes. The last loop asks for
    // -1103 down to -1128, one key for each number from 3 to 28.
    std::vector<int32_t> wanted = {-20, -21, -25, -26, -27, -28, -1000, -1001, -1002, 1, 10, 20, 30};
    for (int32_t key = -100; key >= -114; --key) wanted.push_back(key);
    for (int32_t key = -118; key >= -121; --key) wanted.push_back(key);
    for (int32_t tech = 3; tech <= 28; ++tech) wanted.push_back(-1100 - tech);
    for (const int32_t key : wanted) EXPECT_EQ(keys.count(key), 1u) << key;
}

TEST_F(PackedNews, EveryRecordReadsAndEveryTextExpandsWithFourArguments) {
    ASSERT_FALSE(records.empty());
    for (const NewsRecord& r : records) {
        SCOPED_TRACE(r.key);
        NewsSlot slot;
        slot.record = r;
        slot.arguments = {NewsArgument{kNewsArgCountries, 1}, NewsArgument{kNewsArgCountries, 2},
                          NewsArgument{kNewsArgCountries, 4}, NewsArgument{kNewsArgCountries, 8}};
        NewsStory story;
        ASSERT_TRUE(TNewsMgr::StoryTexts(slot, texts, story));
        for (const std::string& text : {story.headline, story.body}) {
            EXPECT_FALSE(text.empty());
            // The compiler refuses a bracket that is not part of a marker from [1] to [4], so a
            // bracket left after expansion means that a marker was not replaced.
            EXPECT_EQ(text.find_first_of("[]"), std::string::npos) << text;
        }
        const std::string_view headline = *NewsText(texts, r.headlineOffset, r.headlineLength);
        // Expanded with the four texts, every marker of the template is replaced.
        const std::string expanded = ExpandTextTemplate(headline, {"A", "B", "C", "D"});
        EXPECT_EQ(expanded.find_first_of("[]"), std::string::npos) << expanded;
    }
}

} // namespace

} // namespace news_tables_test
