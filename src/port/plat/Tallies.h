#pragma once
// Run-wide tallies of things a player should never meet: a picture the program asked for to
// draw that the packs lack, a text read for display that the packs lack, a numbered
// placeholder panel standing in for an unbuilt screen, and a failure report shown. They sit
// at the bottom of the stack so that every layer can count; a run (a test, the automated
// player) reads them at its end. Counting is a relaxed increment; only the first few of
// each kind are also named, so that a report can say which ones were met.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

struct Tallies {
    // How many of each kind are named (the first ones met).
    static constexpr std::size_t kNamesKept = 8;

    std::uint32_t missingPictures = 0;   // picture lookups for drawing that found nothing
    std::uint32_t missingStrings = 0;    // string lookups for display that found nothing
    std::uint32_t placeholderPanels = 0; // numbered placeholder panels shown
    std::uint32_t failuresShown = 0;     // failure reports shown

    // The first kNamesKept of each kind: picture numbers, string ids, screen numbers, the
    // failure texts.
    std::vector<std::int32_t> firstMissingPictures;
    std::vector<std::int32_t> firstMissingStrings;
    std::vector<std::int32_t> firstPlaceholderPanels;
    std::vector<std::string> firstFailures;

    // True when nothing was counted.
    bool Clean() const;
    // One line per kind that counted something: "missing pictures: 3 (701, 702, 9000)".
    // Empty when Clean().
    std::string Report() const;
};

// The tallies of this run (of this process).
Tallies& RunTallies();
// Back to zero, names forgotten.
void ResetTallies();

// The counting calls.
void CountMissingPicture(std::int32_t id);
void CountMissingString(std::int32_t id);
void CountPlaceholderPanel(std::int32_t screen);
void CountFailureShown(std::string_view text);

} // namespace plat
