/*
 * Checks the texts shown to the player: money and ordinals, templates with bracketed markers,
 * strings looked up by list and entry, and diplomacy notices. Templates take their arguments
 * either directly or as list and entry pairs that are looked up first, and a marker may ask for a
 * special form from the word table. The word table and the string source are global, so tests
 * install their own or clear them, and those that clear them by hand put the old one back.
 */
#include "services/Text.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "../framework/FrameworkTestSupport.h"
#include "../engine/EngineTestSupport.h"

namespace text_test {

namespace {

// The minus sign goes before the dollar sign. 100000 guards against a comma in front of a full
// first group, and INT32_MIN against negating in 32 bits, where its magnitude does not fit.
TEST(FormatMoney, GroupsEveryThreeDigits) {
    const struct {
        int32_t amount;
        const char* text;
    } cases[] = {
        {0, "$0"},
        {-5, "-$5"},
        {999, "$999"},
        {1000, "$1,000"},
        {-1234, "-$1,234"},
        {100000, "$100,000"},
        {-1234567, "-$1,234,567"},
        {1234567890, "$1,234,567,890"},
        {INT32_MAX, "$2,147,483,647"},
        {INT32_MIN, "-$2,147,483,648"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatMoney(c.amount), c.text) << c.amount;
    }
}

// The last two digits decide first: 11, 12 and 13 take "th", also in 111 and 1012, and otherwise
// the last digit chooses. Negative numbers go by their magnitude, so -11 gives "-11th" and -23
// gives "-23rd".
TEST(FormatOrdinal, UsesTheEnglishSuffixes) {
    const struct {
        int32_t number;
        const char* text;
    } cases[] = {
        {0, "0th"},       {1, "1st"},       {2, "2nd"},      {3, "3rd"},        {4, "4th"},
        {10, "10th"},     {11, "11th"},     {12, "12th"},    {13, "13th"},      {21, "21st"},
        {22, "22nd"},     {23, "23rd"},     {101, "101st"},  {111, "111th"},    {112, "112th"},
        {113, "113th"},   {1012, "1012th"}, {-1, "-1st"},    {-2, "-2nd"},      {-11, "-11th"},
        {-23, "-23rd"},   {INT32_MIN, "-2147483648th"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatOrdinal(c.number), c.text) << c.number;
    }
}

// A word table whose forms run from 'a' to DEL; the form c of a word starting with 'M'
// is c followed by the word.
class TemplateForms : public ::testing::Test {
protected:
    void SetUp() override {
        std::string table = "%[a \x7f A Z\n.M";
        // An int counter lets the loop end; a signed char could never exceed 0x7F. The bounds have
        // to match the range in the header line, which makes 31 columns.
        for (int c = 'a'; c <= 0x7F; ++c) {
            // The star stands for the rest of the word after the M, so the entry "zM*" turns
            // "Mara" into "zMara".
            table += '\t' + TableEntry(std::string(1, static_cast<char>(c)) + "M*");
        }
        WriteFile(fDir.File("forms"), table + "\n");
        // A fatal failure in SetUp keeps the test body from running without its table.
        ASSERT_TRUE(fWords.Table().LoadTable(fDir.File("forms")));
    }

    ScratchFolder fDir;
    InstalledWordTable fWords;
};

// Inside a marker, text before the first digit is skipped, that digit picks the argument, and the
// next character may pick a form. Anything else up to the first ] is dropped, so "[12]" is
// argument 1 and "[[2]]" leaves a ] behind. Only z to DEL change the word: a and y give it plain
// although the table has columns for them. A marker cut off by the end of the text still counts.
TEST_F(TemplateForms, ExpandsMarkersAndForms) {
    const struct {
        const char* templ;
        const char* expected;
    } cases[] = {
        {"[1] and [2]", "Mara and Bo"},
        {"[country 1] wins", "Mara wins"},
        {"[[2]]", "Bo]"},
        {"[12]", "Mara"},
        {"a]b", "a]b"},
        {"[1a]", "Mara"},
        {"[1y]", "Mara"},
        {"[1`]", "Mara"},
        {"[1\x80]", "Mara"},
        {"[1z]", "zMara"},
        {"[1{] [1|] [1}] [1~]", "{Mara |Mara }Mara ~Mara"},
        {"[1\x7f]", "\x7fMara"},
        {"[2z]", "Bo"}, // no row for 'B'
        {"[1zq]!", "zMara!"},
        {"<[]>", "<>"},
        {"<[x]>", "<>"},
        {"ends [1", "ends Mara"},
        {"ends [1z", "ends zMara"},
        {"ends [", "ends "},
        {"[0] [3] [9]", "  "}, // no such argument
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ExpandTextTemplate(c.templ, {"Mara", "Bo"}), c.expected) << c.templ;
    }
}

// Characters that pick a form inside a marker are ordinary text outside it, and bytes above 0x7F
// pass through unchanged.
TEST_F(TemplateForms, BytesOutsideMarkersAreCopied) {
    const std::string templ = "\xE9t\xE9 [1] \x7f~{";
    EXPECT_EQ(ExpandTextTemplate(templ, {"x"}), "\xE9t\xE9 x \x7f~{");
}

TEST(ExpandTextTemplate, WithoutAWordTableFormsAreTheArgument) {
    TLanguageMgr* previous = gLanguageMgr;
    gLanguageMgr = nullptr;
    EXPECT_EQ(ExpandTextTemplate("[1z] [2~]", {"Mara", "Bo"}), "Mara Bo");
    // The checks above do not stop the test when they fail, so this line is reached and later
    // tests find the old manager.
    gLanguageMgr = previous;

    // Installed but never loaded, which has to act the same as having no manager.
    InstalledWordTable empty;
    EXPECT_EQ(ExpandTextTemplate("[1z] [2~]", {"Mara", "Bo"}), "Mara Bo");
}

TEST(ExpandTextTemplate, TakesUpToNineArguments) {
    const std::vector<std::string> values = {"a", "b", "c", "d", "e", "f", "g", "h", "i"};
    // These views point into values, which therefore has to stay alive and unchanged.
    const std::vector<std::string_view> args(values.begin(), values.end());
    EXPECT_EQ(ExpandTextTemplate("[9][8][7][6][5][4][3][2][1]", args), "ihgfedcba");
}

// An id is list * 100 + entry + 1: entry 0 of list 42 is 4201, and commodity 22 in list 10001 is
// 1000123.
TEST(StringLookup, CountsEntriesFromZero) {
    TestStrings strings({{1000001, "Winter"},
                         {1000002, "Spring"},
                         {1000101, "Cotton"},
                         {1000123, "Gold"},
                         {4201, "first of list 42"}});
    EXPECT_EQ(GetGameString(42, 0), "first of list 42");
    EXPECT_EQ(GetSeasonName(1), "Spring");
    EXPECT_EQ(GetCommodityName(0), "Cotton");
    EXPECT_EQ(GetCommodityName(22), "Gold");
    EXPECT_EQ(GetSeasonName(3), ""); // missing
    EXPECT_EQ(GameStringId(10005, 22), 1000523);
}

TEST(StringLookup, WithoutASourceTextsAreEmpty) {
    IStringSource* previous = GetStringSource();
    SetStringSource(nullptr);
    EXPECT_EQ(GetGameString(10001, 0), "");
    EXPECT_EQ(ExpandListTemplate(500, 0, {{10001, 0}}), "");
    SetStringSource(previous);
}

TEST(ExpandListTemplate, ArgumentsAreStringsOfTheirPairs) {
    TestStrings strings({{50001, "[2] sells [1] to [3]."},
                         {50002, "[1] and [5]"},
                         {1000104, "coal"},
                         {1000501, "Ruritania"},
                         {1000503, "Borduria"}});
    // The pairs fill the markers by position, not by order of appearance: {10001, 3} is id
    // 1000104, "coal", and goes to [1], although the sentence begins with [2].
    EXPECT_EQ(ExpandListTemplate(500, 0, {{10001, 3}, {10005, 0}, {10005, 2}}),
              "Ruritania sells coal to Borduria.");
    // A missing argument string and an argument not passed both give nothing.
    EXPECT_EQ(ExpandListTemplate(500, 1, {{10005, 9}}), " and ");
    // Here the template itself is missing, so the argument is not shown either.
    EXPECT_EQ(ExpandListTemplate(500, 7, {{10001, 3}}), "");
}

// Small codes name a commodity by entry, so 5 reads id 1000106, and their sign does not matter.
// For 301 to 304 a negative code means a refusal. Grants give the same text for either sign, and a
// code with no text of its own is reported by its magnitude. INT16_MIN needs a wider type for
// that, as 32768 does not fit in 16 signed bits.
TEST(BuildDiplomacyNotice, GivesTheTextOfEachKind) {
    TestStrings strings({{1000106, "horses"}, {1000108, "food"}, {1000113, "fuel"}});
    const struct {
        int16_t code;
        const char* text;
    } cases[] = {
        {5, "Shortage of horses in Xland."},
        {-7, "Shortage of food in Xland."},
        {12, "Shortage of fuel in Xland."},
        {301, "Our power grows! Xland has accepted our invitation to join our Empire!"},
        {-301, "Xland has rejected our invitation to join our Empire!"},
        {302, "Xland has accepted our offer of an alliance"},
        {-302, "Xland has rejected our offer of an alliance"},
        {303, "Xland has accepted our offer of a non-aggression pact"},
        {-303, "Xland has rejected our offer of a non-aggression pact"},
        {304, "Xland has accepted our offer of a peace treaty."},
        {-304, "Xland has rejected our offer of a peace treaty."},
        {305, "War! Xland declares war on us!"},
        {1000, "Xland grants us $1,000."},
        {-3000, "Xland grants us $3,000."},
        {10000, "Xland grants us $10,000."},
        {6, "TViewMgr::ShowDiplomacyNotices: Xland policy Num = 6"},
        {-2000, "TViewMgr::ShowDiplomacyNotices: Xland policy Num = 2000"},
        {INT16_MIN, "TViewMgr::ShowDiplomacyNotices: Xland policy Num = 32768"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BuildDiplomacyNotice(c.code, "Xland"), c.text) << c.code;
    }
}

} // namespace

} // namespace text_test
