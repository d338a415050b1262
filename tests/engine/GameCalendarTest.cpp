/*
 * Drives the simulation manager's turn calendar one phase at a time and checks the year, the
 * season, the phase that follows and the service calls made. A test writes fPhase by hand and
 * steps the harness, so the phases in between do not run. The calls arrive in RecordingServices as
 * lines of text, and TakeLog hands them over and empties the log. The count of automated turns is
 * a global outside the manager, so the tests that raise it also end with it at zero.
 */
#include "engine/SimMgr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../support/PhaseHarness.h"
#include "EngineTestSupport.h"
#include "services/StringSource.h"
#include "port/plat/DebugLog.h"

namespace game_calendar_test {

namespace {

using Phases = std::vector<int32_t>;

// An entry has to match as a whole, arguments included: "ShowScreen" alone would not find
// "ShowScreen 2017 0".
bool Contains(const CallLog& log, const std::string& call) {
    return std::find(log.begin(), log.end(), call) != log.end();
}

class GameCalendar : public ::testing::Test {
protected:
    GameCalendar() {
        s.AddPower(0).human = true;
        s.AddPower(4);
        Sim().fLocalPower = 0;
    }

    // Asked of the harness anew at each use, because a restart replaces the manager and a kept
    // reference would point to the freed one.
    TSimMgr& Sim() { return h.Sim(); }
    // Runs the start of the next turn.
    void StartTurn() {
        Sim().fPhase = kPhStartTurn;
        h.Step();
    }

    PhaseHarness h;
    // Bound to a member of h, so h has to stay declared before it.
    RecordingServices& s = h.services;
    TestStrings strings{{
        {GameStringId(10000, 1), "Summer"},
        {GameStringId(10000, 3), "Winter"},
        {GameStringId(10060, 0), "The age has passed."},
    }};
};

TEST_F(GameCalendar, ANewManagerStandsBeforeTheFirstTurn) {
    TSimMgr fresh;
    // Season 3 of year 0 is one turn short of the start: two seasons on, past the wrap to season
    // 0, lies season 1 of year 1.
    EXPECT_EQ(fresh.fSeason, 3);
    EXPECT_EQ(fresh.fYear, 0);
    EXPECT_EQ(fresh.fLocalPower, -1);
    EXPECT_EQ(fresh.fPhase, kPhInitializeGame);
    EXPECT_EQ(fresh.fPlayerType[0], kPlayerHuman);
    EXPECT_EQ(fresh.fPlayerType[6], kPlayerComputer);
}

TEST_F(GameCalendar, FirstTurnIsYearOneSeasonOne) {
    // Both fields are made non-zero first, so the zeros expected below prove that the start of the
    // turn cleared them.
    Sim().fFlags = 0x1001;
    Sim().fEndTurnHeld = 1;
    plat::SetDebugLog(true); // the harness puts it back
    testing::internal::CaptureStderr();
    StartTurn();
    const std::string logged = testing::internal::GetCapturedStderr();

    EXPECT_EQ(Sim().fYear, 1);
    EXPECT_EQ(Sim().fSeason, 1);
    EXPECT_EQ(Sim().TurnNumber(), 1);
    EXPECT_EQ(Sim().CalendarYear(), 1815);
    std::string season;
    Sim().GetSeasonName(season);
    EXPECT_EQ(season, "Summer");
    EXPECT_EQ(Sim().fFlags, 0);
    EXPECT_EQ(Sim().fEndTurnHeld, 0);
    const std::string separator(43, '=');
    EXPECT_EQ(logged, separator + "\nstarting a new Turn. Year 1, Summer \n" + separator + "\n");
}

TEST_F(GameCalendar, TheTurnIsWrittenToStandardErrorOnlyWhileTheDebugLogIsOn) {
    testing::internal::CaptureStderr();
    StartTurn(); // the harness keeps the debug log off
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(Sim().TurnNumber(), 1);
}

TEST_F(GameCalendar, EachTurnIsHalfAYear) {
    // The manager is not reset between rounds, so each turn builds on the last. The loop stops at
    // 39 because the start of turn 40 ends the game.
    for (int turn = 1; turn < 40; ++turn) {
        StartTurn();
        EXPECT_EQ(Sim().TurnNumber(), turn);
        // Turn 5 gives 6 / 2 = year 3 in season 1; turn 6 gives 7 / 2, again year 3, in season 3.
        EXPECT_EQ(Sim().fYear, (turn + 1) / 2) << turn;
        EXPECT_EQ(Sim().fSeason, turn % 2 == 1 ? 1 : 3) << turn;
        EXPECT_EQ(Sim().fPhase, kPhTechnology);
    }
}

TEST_F(GameCalendar, SeasonsWrapIntoTheNextYear) {
    Sim().fYear = 4;
    Sim().fSeason = 0;
    const int16_t expected[][2] = {{1, 4}, {2, 4}, {3, 4}, {0, 5}, {1, 5}};
    for (const auto& e : expected) {
        Sim().AdvanceSeason();
        EXPECT_EQ(Sim().fSeason, e[0]);
        EXPECT_EQ(Sim().fYear, e[1]);
    }
}

TEST_F(GameCalendar, CouncilVotesOnTheFirstTurnOfEveryTenthYear) {
    for (int turn = 1; turn < 40; ++turn) {
        StartTurn();
        // Throws away the calls made by the start of the turn, so that only those of the step
        // below are searched.
        s.TakeLog();
        Sim().fPhase = kPhAfterMilitary;
        h.Step();
        // Turn 19 is season 1 of year 10 and turn 39 is season 1 of year 20.
        EXPECT_EQ(Contains(s.TakeLog(), "HoldCouncilVote"), turn == 19 || turn == 39) << turn;
    }
}

TEST_F(GameCalendar, CouncilResultDecidesHowTheGameGoesOn) {
    // The local power is 0, so winner 0 means won and winner 4 means lost. Neither -1 nor 7 is one
    // of the great powers 0 to 6, and the game goes on with the next turn.
    const struct {
        int16_t winner;
        int32_t next;
    } cases[] = {{-1, kPhStartTurn}, {0, kPhElectionWon}, {4, kPhElectionLost}, {7, kPhStartTurn}};
    for (const auto& c : cases) {
        s.councilWinner = c.winner;
        Sim().fPhase = kPhCouncilVoting;
        EXPECT_EQ(h.Step(), 1);
        EXPECT_EQ(Sim().fPhase, c.next) << c.winner;
    }
}

TEST_F(GameCalendar, APlayerWatchesTheCountOfAVoteHeldThisTurn) {
    // The nomination screen stays up until its screens post the next step; otherwise the
    // step goes straight on.
    const struct {
        int16_t year;
        int16_t season;
        bool human;
        int32_t autoTurns;
        int16_t winner;
        bool shown;
        int32_t next; // the step the council screen's end posts
    } cases[] = {
        {10, 1, true, 0, -1, true, kPhStartTurn},   {20, 0, true, 0, 4, true, kPhElectionLost},
        {10, 3, true, 0, -1, false, kPhStartTurn},  {11, 1, true, 0, 0, false, kPhElectionWon},
        {10, 1, false, 0, -1, false, kPhStartTurn}, {10, 1, true, 2, -1, false, kPhStartTurn},
    };
    // The screen needs four things at once: a year divisible by ten, season 0 or 1, a human local
    // power and no automated turns. Each of the last four rows breaks exactly one of them.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.year << "/" << c.season << " human " << c.human << " auto " << c.autoTurns);
        Sim().fYear = c.year;
        Sim().fSeason = c.season;
        Sim().fPlayerType[0] = c.human ? kPlayerHuman : kPlayerComputer;
        s.councilWinner = c.winner;
        gAutoTurnCount = c.autoTurns;
        s.TakeLog();
        Sim().fPhase = kPhCouncilVoting;
        EXPECT_EQ(h.Step(), c.shown ? 0 : 1);
        EXPECT_EQ(Contains(s.TakeLog(), "ShowScreen 2017 0"), c.shown);
        // The following phase is already set while the screen is still up, so whatever closes the
        // screen only has to post it.
        EXPECT_EQ(Sim().fPhase, c.next);
    }
    gAutoTurnCount = 0;
}

TEST_F(GameCalendar, TurnFortyEndsTheGameAndStartsANewOne) {
    s.onStartNewGame = [] { // as the restart does: a fresh manager, then the next step
        FreeObject(gSimMgr);
        gSimMgr = new TSimMgr();
        gSimMgr->PostNextPhase();
    };
    Sim().fYear = 20;
    Sim().fSeason = 1; // turn 39 is under way
    gAutoTurnCount = 5;
    Sim().fPhase = kPhStartTurn;

    // The new manager posts its own first phase, so the run goes on from the turn start into the
    // title phase and stops there.
    EXPECT_EQ(h.Run(), (Phases{kPhStartTurn, kPhInitializeGame}));
    EXPECT_EQ(s.TakeLog(), (CallLog{"ShowNotice 3 \"\" \"The age has passed.\"", "StartNewGame",
                                    "ShowScreen 1500 0"}));
    EXPECT_EQ(gAutoTurnCount, 0);
    EXPECT_EQ(Sim().fPhase, kPhCreateWorld); // the title screen waits for the player
}

TEST_F(GameCalendar, ElectionEndsTheGameWithANotice) {
    const struct {
        int32_t phase;
        const char* notice;
    } cases[] = {
        {kPhElectionWon, "ShowNotice 3 \"Game Over\" \"The council has named you the most competent "
                         "ruler of the age!  Your name will be remembered.\""},
        {kPhElectionLost, "ShowNotice 3 \"Game Over\" \"Another ruler has won the election!  "
                          "We had better start groveling.\""},
    };
    for (const auto& c : cases) {
        gAutoTurnCount = 3;
        Sim().fPhase = c.phase;
        EXPECT_EQ(h.Step(), 0);
        // The order counts: screen, notice, then restart. No onStartNewGame is set in this test,
        // so the restart is checked by its log line alone.
        EXPECT_EQ(s.TakeLog(), (CallLog{"ShowScreen 1504 0", c.notice, "StartNewGame"}));
        EXPECT_EQ(gAutoTurnCount, 0);
    }
}

TEST_F(GameCalendar, TitlePhaseNeverInheritsAutomatedTurns) {
    gAutoTurnCount = 4; // left by a game that ended some other way
    Sim().fPhase = kPhInitializeGame;
    EXPECT_EQ(h.Step(), 0);
    EXPECT_EQ(s.TakeLog(), (CallLog{"ShowScreen 1500 0"}));
    EXPECT_EQ(gAutoTurnCount, 0);
    EXPECT_EQ(Sim().fPhase, kPhCreateWorld);
}

} // namespace

} // namespace game_calendar_test
