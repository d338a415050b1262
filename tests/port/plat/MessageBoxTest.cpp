/*
 * Checks WrapText, which breaks text into lines of at most a given number of characters. A table
 * of small cases fixes the exact output, while one long report is checked by its properties
 * instead: line width, line count and unchanged non-blank characters. The two tests share no
 * state.
 */
#include "port/plat/MessageBox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace plat {
namespace {

// `count` times a two-byte character.
std::string Accents(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += "\xC3\xA9";
    return text;
}

TEST(WrapTextTest, BreaksAtTheLastSpaceThatFitsAndKeepsTheTextsOwnBreaks) {
    struct Case {
        const char* name;
        std::string text;
        std::size_t columns;
        std::string wrapped;
    };
    // With 10 columns, "the pack cannot" overruns inside "cannot", so the break falls back to the
    // space at index 8, and the newline replaces that space.
    const std::vector<Case> cases{
        {"short", "Go on?", 10, "Go on?"},
        {"exactly a line", "abcde fghi", 10, "abcde fghi"},
        {"empty", "", 10, ""},
        {"long", "the pack cannot be read", 10, "the pack\ncannot be\nread"},
        {"a space just past the line", "abcdefghij klm", 10, "abcdefghij\nklm"},
        {"spaces at a break go", "abc     defghijkl", 10, "abc\ndefghijkl"},
        {"trailing spaces past the line go", "abc            ", 10, "abc"},
        {"a long word is cut", "see /a/very/long/path ok", 10, "see\n/a/very/lo\nng/path ok"},
        {"indentation is no place to break", "   abcdefghijkl", 10, "   abcdefg\nhijkl"},
        {"own breaks and blank lines stay", "one\n\ntwo three four\n", 10, "one\n\ntwo three\nfour\n"},
        {"characters, not bytes", Accents(5) + " " + Accents(5) + " " + Accents(2), 10,
         Accents(5) + "\n" + Accents(5) + " " + Accents(2)},
        {"a long word is cut between characters", Accents(11), 10, Accents(10) + "\n" + Accents(1)},
        {"no columns counts as one", "ab c", 0, "a\nb\nc"},
    };
    // A failed EXPECT does not stop the loop, so the name tells which of the cases broke.
    for (const Case& c : cases) EXPECT_EQ(WrapText(c.text, c.columns), c.wrapped) << c.name;
}

TEST(WrapTextTest, ALongReportFitsTheBoxAndKeepsEveryWord) {
    const std::string text =
        "Unable to start Kalvenor: the picture pack pictures.kpk cannot be read (/home/someone/games/kalvenor/"
        "build/play/game/pictures.kpk: truncated: the header says 40217356 bytes but the file has 1000).";
    const std::string wrapped = WrapText(text, kMessageBoxColumns);
    int lines = 0;
    // The test is <= so that an empty last line after a trailing newline would still count; at
    // then becomes size() + 1 and the loop ends.
    for (std::size_t at = 0; at <= wrapped.size(); ++lines) {
        std::size_t end = wrapped.find('\n', at);
        if (end == std::string::npos) end = wrapped.size();
        // The report is plain ASCII, so this length in bytes is also its length in characters.
        EXPECT_LE(end - at, kMessageBoxColumns) << wrapped.substr(at, end - at);
        at = end + 1;
    }
    EXPECT_EQ(lines, 3) << wrapped;
    // Only blanks changed: every other character is there, in its order.
    auto withoutBlanks = [](std::string s) {
        std::erase_if(s, [](char c) { return c == ' ' || c == '\n'; });
        return s;
    };
    EXPECT_EQ(withoutBlanks(wrapped), withoutBlanks(text));
}

} // namespace
} // namespace plat
