#include "services/LanguageMgr.h"

#include <gtest/gtest.h>

#include <string>

#include "../framework/FrameworkTestSupport.h"
#include "../engine/EngineTestSupport.h"
#include "support/plat/ScopedFolders.h"

namespace language_mgr_test {

namespace {

constexpr int32_t kCode(char a, char b, char c) {
    return (int32_t{a} << 16) | (int32_t{b} << 8) | int32_t{c};
}

// Forms a to e for the keys c to z; the row of 'm' has five entries.
const std::string kSmallTable = "% a simple table\n"
                                "%[a e c z\n"
                                "%L any other % line is ignored\n"
                                "a line without a marker is ignored\n"
                                ".m\t" + TableEntry("la *") + "\t" + TableEntry("*s") + "\t" +
                                TableEntry("de *") + "\t" + TableEntry("**") + "\t" +
                                TableEntry("o*o") + "\n";

class WordTable : public ::testing::Test {
protected:
    // Loads `contents` as the table file.
    bool Load(const std::string& contents) {
        WriteFile(fDir.File("table"), contents);
        return fTable.LoadTable(fDir.File("table"));
    }

    ScratchFolder fDir;
    TLanguageMgr fTable;
};

TEST_F(WordTable, WithoutAFileEveryWordStaysAsItIs) {
    EXPECT_FALSE(fTable.LoadTable(fDir.File("missing")));
    EXPECT_FALSE(fTable.LoadTable(fDir.File(""))); // a folder is not a table
    EXPECT_FALSE(fTable.LoadForLanguage(kCode('e', 'u', 's'), fDir.File("")));
    EXPECT_EQ(fTable.RowCount(), 0);
    for (char form : {'a', 'z', '\x7f', '\0'}) {
        EXPECT_EQ(fTable.MakePhrase("mare", form), "mare");
    }
    EXPECT_EQ(fTable.MakePhrase("", 'a'), "");
}

TEST_F(WordTable, FormsComeFromTheEntryOfTheWordsFirstCharacter) {
    ASSERT_TRUE(Load(kSmallTable));
    EXPECT_EQ(fTable.ColumnCount(), 5);
    EXPECT_EQ(fTable.RowCount(), 24);
    EXPECT_EQ(fTable.MakePhrase("mare", 'a'), "la are");
    EXPECT_EQ(fTable.MakePhrase("mare", 'b'), "ares");
    EXPECT_EQ(fTable.MakePhrase("mare", 'c'), "de are");
    EXPECT_EQ(fTable.MakePhrase("mare", 'd'), "areare");
    EXPECT_EQ(fTable.MakePhrase("mare", 'e'), "oareo");
    EXPECT_EQ(fTable.MakePhrase("m", 'a'), "la ");
    // Outside the columns, a key without a row, a key outside the table, no form.
    EXPECT_EQ(fTable.MakePhrase("mare", 'f'), "mare");
    EXPECT_EQ(fTable.MakePhrase("mare", '`'), "mare");
    EXPECT_EQ(fTable.MakePhrase("nave", 'a'), "nave");
    EXPECT_EQ(fTable.MakePhrase("Mare", 'a'), "Mare");
    EXPECT_EQ(fTable.MakePhrase("mare", '\0'), "mare");
}

TEST_F(WordTable, OnlyEveryOtherCharacterOfAnEntryCounts) {
    ASSERT_TRUE(Load("%[a b a z\n.x\tl1e2*3\tabc\n"));
    EXPECT_EQ(fTable.MakePhrase("xyz", 'a'), "leyz");
    EXPECT_EQ(fTable.MakePhrase("xyz", 'b'), "ac");
}

TEST_F(WordTable, EntriesAreSeparatedByTabsAndLineEnds) {
    // Carriage returns end entries too; a space belongs to the entry; a short row leaves
    // the rest of its entries missing.
    ASSERT_TRUE(Load("%[a c a z\r\n.x\t\t" + TableEntry("a *") + "\r\n.y" + TableEntry("Y") +
                     "\r\n"));
    EXPECT_EQ(fTable.MakePhrase("xo", 'a'), "a o");
    EXPECT_EQ(fTable.MakePhrase("xo", 'b'), "xo");
    EXPECT_EQ(fTable.MakePhrase("yo", 'a'), "Y");
    EXPECT_EQ(fTable.MakePhrase("yo", 'c'), "yo");
}

TEST_F(WordTable, AHashLineEndsTheTable) {
    ASSERT_TRUE(Load("%[a b a z\n.x" + TableEntry("X") + "\n# end\n.y" + TableEntry("Y") + "\n"));
    EXPECT_EQ(fTable.MakePhrase("xo", 'a'), "X");
    EXPECT_EQ(fTable.MakePhrase("yo", 'a'), "yo");
}

TEST_F(WordTable, SecondKeyRangeFollowsTheFirst) {
    ASSERT_TRUE(Load("%[a b c z,A F\n.B" + TableEntry("b*") + "\n.c" + TableEntry("c*") +
                     "\n.F" + TableEntry("f*") + "\n"));
    EXPECT_EQ(fTable.RowCount(), 24 + 6);
    EXPECT_EQ(fTable.MakePhrase("Bo", 'a'), "bo");
    EXPECT_EQ(fTable.MakePhrase("co", 'a'), "co");
    EXPECT_EQ(fTable.MakePhrase("Fo", 'a'), "fo");
    EXPECT_EQ(fTable.MakePhrase("Go", 'a'), "Go");
}

TEST_F(WordTable, BadHeadersAndRowsAreIgnored) {
    const std::string good = "%[a b c z,A F\n.m" + TableEntry("M") + "\n";
    const char* badLines[] = {
        "%[a b c\n",      // too short for the keys
        "%[a\n",          // too short for anything
        "%[a b c z,A\n",  // second range cut off
        "%[b a c z\n",    // letters backwards
        "%[a b z c\n",    // keys backwards
        "%[a b c z,F A\n", // second range backwards
        ".0" "X_\n",       // key below both ranges
        ".a" "X_\n",       // key between the ranges
        ".\xF0" "X_\n",    // key above both ranges
        ".\n",            // no key
    };
    for (const char* bad : badLines) {
        SCOPED_TRACE(bad);
        ASSERT_TRUE(Load(good + bad));
        EXPECT_EQ(fTable.ColumnCount(), 2);
        EXPECT_EQ(fTable.RowCount(), 30);
        EXPECT_EQ(fTable.MakePhrase("mo", 'a'), "M");
        EXPECT_EQ(fTable.MakePhrase("0o", 'a'), "0o");
        EXPECT_EQ(fTable.MakePhrase("ao", 'a'), "ao");
    }
}

TEST_F(WordTable, AHeaderStartsANewTable) {
    ASSERT_TRUE(Load(kSmallTable + "%[a b a z\n.x" + TableEntry("X") + "\n"));
    EXPECT_EQ(fTable.ColumnCount(), 2);
    EXPECT_EQ(fTable.MakePhrase("mare", 'a'), "mare");
    EXPECT_EQ(fTable.MakePhrase("xo", 'a'), "X");
    // Reading another file, or a missing one, starts from nothing.
    EXPECT_FALSE(fTable.LoadTable(fDir.File("missing")));
    EXPECT_EQ(fTable.MakePhrase("xo", 'a'), "xo");
}

TEST_F(WordTable, ReadingStopsAtTheHeaderAfterTheLastOneAllowed) {
    // Each header makes a whole new table; the ones allowed do, and the next one ends the
    // table as '#' does: the row after it is not read.
    std::string file;
    for (int32_t n = 0; n < TLanguageMgr::kMaxTableHeaders; ++n) {
        file += "%[a " + std::string(1, static_cast<char>('b' + n)) + " a z\n";
    }
    file += ".x" + TableEntry("X") + "\n%[a z a z\n.y" + TableEntry("Y") + "\n";
    ASSERT_TRUE(Load(file));
    EXPECT_EQ(fTable.ColumnCount(), TLanguageMgr::kMaxTableHeaders + 1);
    EXPECT_EQ(fTable.MakePhrase("xo", 'a'), "X");
    EXPECT_EQ(fTable.MakePhrase("yo", 'a'), "yo");
    EXPECT_EQ(fTable.LinesRead(), TLanguageMgr::kMaxTableHeaders + 2);
}

TEST_F(WordTable, ATableOfManyLargestHeadersIsReadOnlyToItsLastAllowedHeader) {
    // 2,000 headers of the largest table (255 columns, 510 rows): 28 KB that made a new
    // table at every line.
    std::string file;
    for (int n = 0; n < 2000; ++n) {
        file += "%[\x01 \xff \x01 \xff,\x01 \xff\n";
    }
    ASSERT_EQ(file.size(), 28000u);
    ASSERT_TRUE(Load(file));
    EXPECT_EQ(fTable.LinesRead(), TLanguageMgr::kMaxTableHeaders + 1);
    EXPECT_EQ(fTable.ColumnCount(), 255);
    EXPECT_EQ(fTable.RowCount(), 510);
}

TEST_F(WordTable, AFileLargerThanATableCanBeIsNotRead) {
    const std::string header = "%[a b a z\n.x" + TableEntry("X") + "\n";
    std::string file = header + std::string(TLanguageMgr::kMaxTableFileSize - header.size(), '\n');
    ASSERT_TRUE(Load(file)); // at the limit
    EXPECT_EQ(fTable.MakePhrase("xo", 'a'), "X");

    file += '\n';
    EXPECT_FALSE(Load(file));
    EXPECT_EQ(fTable.RowCount(), 0);
    EXPECT_EQ(fTable.LinesRead(), 0);
    EXPECT_EQ(fTable.MakePhrase("xo", 'a'), "xo");
}

TEST_F(WordTable, LongLinesAreCutAt254Characters) {
    // Past the cut the line holds a second entry and what would look like a row of 'w'
    // if the rest were read as a line of its own.
    const std::string padding(252, 'p');
    ASSERT_TRUE(Load("%[a b a z\n.x" + padding + ".wW_\tB_\n.zZ_\n"));
    EXPECT_EQ(fTable.MakePhrase("xo", 'a'), std::string(126, 'p'));
    EXPECT_EQ(fTable.MakePhrase("xo", 'b'), "xo");
    EXPECT_EQ(fTable.MakePhrase("wo", 'a'), "wo");
    EXPECT_EQ(fTable.MakePhrase("zo", 'a'), "Z");
    EXPECT_EQ(fTable.LinesRead(), 3);
}

TEST_F(WordTable, TheLanguageCodeNamesTheFile) {
    EXPECT_EQ(TLanguageMgr::TableFileName(kCode('e', 'u', 's')), "eus");
    EXPECT_EQ(TLanguageMgr::TableFileName(kCode('d', 'e', 'u')), "deu");
    EXPECT_EQ(TLanguageMgr::TableFileName(0), "");
    EXPECT_EQ(TLanguageMgr::TableFileName(kCode('.', '.', '/')), "");
    EXPECT_EQ(TLanguageMgr::TableFileName(kCode('a', '/', 'b')), "");

    WriteFile(fDir.File("deu"), kSmallTable);
    EXPECT_TRUE(fTable.LoadForLanguage(kCode('d', 'e', 'u'), fDir.File("")));
    EXPECT_EQ(fTable.MakePhrase("mare", 'a'), "la are");
    EXPECT_FALSE(fTable.LoadForLanguage(kCode('f', 'r', 'a'), fDir.File("")));
    EXPECT_EQ(fTable.MakePhrase("mare", 'a'), "mare");

    // Without a folder the file is looked for with the game data, not in the current folder.
    EXPECT_FALSE(fTable.LoadForLanguage(kCode('d', 'e', 'u')));
    const plat::ScopedGameData gameData(fDir.File(""));
    EXPECT_TRUE(fTable.LoadForLanguage(kCode('d', 'e', 'u')));
    EXPECT_EQ(fTable.MakePhrase("mare", 'a'), "la are");
}

} // namespace

} // namespace language_mgr_test
