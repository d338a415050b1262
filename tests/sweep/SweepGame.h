#pragma once
// One game of the sweep: the program started headless on the virtual clock as a player starts
// it, the automated person (support/Playthrough.h) playing seed s in the world the clock makes
// at second 1000 + s - 1 (seed 1 is the world of the short game's tests), and what it did.
//
// A game passes when it ends as the game allows (the turns asked for played, the council's
// vote, the person's power defeated) with the run's tallies clean. A route that finds nothing
// to do (no enemy within reach, nothing for sale) takes another legal choice and fails
// nothing; a wait that never comes true or a tally does, and the failure names the screen,
// the windows, the person's last click and the turn.

#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "support/Playthrough.h"

struct SweepGameOptions {
    std::uint32_t seed = 1;
    bool fixedMap = false;
    int difficulty = -1; // -1: the seeded one of 0 and 1
    int turns = 0;       // 0: to the game's end
    std::string gallery; // a folder for a PNG of each screen and window met; empty none
};

struct SweepGameResult {
    bool passed = false;
    std::string failure; // the person's failure, empty when it played on to the end
    int turn = 0;        // the game's turn when it stopped
    PlaythroughLog log;
    std::map<std::int16_t, int> screens;  // the screens seen, by number
    std::set<std::int16_t> templates;     // the templates met (screens and windows)
    bool talliesClean = true;
    std::string tallies; // their report when not clean
    // The battles the game's screens showed: the land battle fought on its field, the
    // battle screens left to be fought out at once, the battle reports read.
    int landBattlesOnTheField = 0;
    int landBattlesAuto = 0;
    int seaBattlesAuto = 0;
    int battleReports = 0;
    int seaBattleReports = 0; // reports of battles between fleets read on the report screen
    // One line: power, difficulty, turns, templates, battles, war, the oil board, tallies and
    // how the game ended or where it failed.
    std::string Line() const;
};

// Plays one game in this process (it sets the program's folders and clock for its length).
SweepGameResult PlaySweepGame(const SweepGameOptions& options);
