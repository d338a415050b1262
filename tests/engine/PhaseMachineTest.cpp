/*
 * Drives the turn loop as a state machine: a step does the work of the phase in fPhase, stores the
 * phase that follows and either posts the next step or leaves that to a screen, a manager or the
 * player. The services and great powers are recorders that write each call into one shared log. A
 * test sets fPhase and the globals that steer the step, such as gAutoTurnCount and gRestoringGame,
 * runs it through the harness, then compares the log, the new phase and the number of posts.
 * Taking the log empties it, so calls left untaken would show up in the next comparison.
 */
#include "engine/SimMgr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "../support/PhaseHarness.h"
#include "EngineTestSupport.h"
#include "engine/PhaseStep.h"
#include "services/Services.h"
#include "framework/Random.h"

namespace phase_machine_test {

namespace {

using Phases = std::vector<int32_t>;

// Great power 0 is played here by a person, 3 by the computer, 5 is a colony of 3; the
// other great powers do not exist.
class PhaseMachine : public ::testing::Test {
protected:
    // An overlordCode of 103 stands for power 3, that is 100 + 3, while -1 is used further down
    // for a power that has no overlord. Power 5 is therefore a colony, and many steps pass it
    // over.
    PhaseMachine() {
        RecordingGreatPower& local = s.AddPower(0);
        local.human = true;
        local.name = "Alpha";
        s.AddPower(3).name = "Beta";
        s.AddPower(5).overlordCode = 103;
        Sim().fLocalPower = 0;
    }

    TSimMgr& Sim() { return h.Sim(); }
    // Both fields have to change together: fNetGame is true for each role other than kNetSingle,
    // and a test that set just one of them would describe a game that is half networked.
    void SetRole(TNetRole role) {
        Sim().fNetMode = role;
        Sim().fNetGame = role != kNetSingle;
    }

    PhaseHarness h;
    RecordingServices& s = h.services;
};

// One expected step: calls is its whole log in order, next is what it leaves in fPhase, and posts
// is 0 where something outside the step has to carry the turn on.
struct PhaseRow {
    int32_t phase;
    CallLog calls;
    int32_t next;
    int posts; // phase steps posted by the step
};

// The rows form a chain. State is not reset between them, so each row's next must be the phase of
// the row after it. The fatal assertion ends the walk at the first broken link, but it returns
// from this helper only, and the calling test goes on.
void WalkRows(PhaseHarness& h, const std::vector<PhaseRow>& rows) {
    for (const PhaseRow& row : rows) {
        ASSERT_EQ(h.Sim().fPhase, row.phase);
        const int posts = h.Step();
        EXPECT_EQ(h.services.TakeLog(), row.calls) << "phase " << row.phase;
        EXPECT_EQ(h.Sim().fPhase, row.next) << "phase " << row.phase;
        EXPECT_EQ(posts, row.posts) << "phase " << row.phase;
    }
}

TEST_F(PhaseMachine, OneTurnRunsEveryPhaseInOrderWithItsCalls) {
    SeedGameRandom(7);
    // A second generator with the same seed predicts the draw behind the map music, giving track
    // 6, 7 or 8. This holds only while no earlier step of the turn draws from the game's
    // generator.
    TRuntimeRandom expected(7);
    const std::string mapMusic = "PlayMusic " + std::to_string(6 + expected.Next() % 3);
    Sim().fPhase = kPhStartTurn;

    // Phase numbers do not follow playing order: the turn goes 16, 17, 15, 18, 5 and so on until
    // 14 leads back to 16. The colony 5 gets its technologies and answers offers, but has no part
    // in missions, trade settlement or money lenders. In phase 11 the computer's power 3 comes
    // before the person's power 0.
    WalkRows(h, {
        {16, {}, 17, 1},
        {17, {"ReleaseTechs", "ApplyNextPurchasedTech 0", "ApplyNextPurchasedTech 3",
              "ApplyNextPurchasedTech 5"}, 15, 1},
        {15, {"SelectAssetGroup 10", "BuildPapers", "ShowScreen 8451 0"}, 18, 0},
        {18, {"SelectAssetGroup 19", "OpenMapScreen", "RefreshMapToolbar 0", "CommitRewards 0",
              "ClearDiplomacyNotices 0", "FireTurnStartEvents 0", "CommitRewards 3",
              "ClearDiplomacyNotices 3", "FireTurnStartEvents 3", mapMusic}, 5, 0},
        {5, {"CheckEndOfTurn", "StopMusic"}, 6, 1},
        {6, {"ResolveTurn", "AnswerOffers 0", "AnswerOffers 3", "AnswerOffers 5",
             "PostNextDiplomation"}, 7, 0},
        {7, {"UpdateMinorPreferences", "PlayMusic 17", "DoTrade"}, 9, 0},
        {9, {"DoCivilians"}, 10, 1},
        {10, {"DoMilitary"}, 20, 1},
        {20, {"DoLandBattlePhase"}, 21, 0},
        {21, {"ComputeProvinceValues", "RateMilitaryStrength", "UpdateMissions 0 0",
              "UpdateMissions 3 0", "SettleTrades 0", "SettleTrades 3"}, 13, 1},
        {13, {}, 8, 1},
        {8, {"DoCityProduction"}, 11, 1},
        {11, {"DoMoneyLenders 3", "DoMoneyLenders 0"}, 12, 1},
        {12, {"ShowScreen 8800 0"}, 14, 0},
        {14, {}, 16, 1},
    });
}

TEST_F(PhaseMachine, NewGameRunsTitleCreationAndKickOffBeforeTheFirstTurn) {
    Sim().fPhase = kPhInitializeGame;
    // Creation, phase 3, comes before the kick-off, phase 2. The kick-off establishes a capital
    // for the colony too, but runs the first economy just for powers 3 and 0, again with the
    // person's power last, and then sets that power's trade orders.
    WalkRows(h, {
        {1, {"ShowScreen 1500 0"}, 3, 0},
        {3, {"CreateCountries 1"}, 2, 1},
        {2, {"EstablishCapital 0 -1 0", "EstablishCapital 3 -1 0", "EstablishCapital 5 -1 0",
             "EndOfTurnEconomy 3", "EndOfTurnEconomy 0", "SetTradeOrders 0"}, 16, 1},
    });
}

// A turn played with the real managers' chains (diplomacy, trade, battles post the next
// step) runs by itself while automated turns remain.
TEST_F(PhaseMachine, AutomatedTurnsCountDownBeepAndStopAtTheTurnThatReachesZero) {
    // With this set, the recorders post the next step where the real managers would. Without it
    // the run would stop at phase 6, which posts nothing itself.
    s.continueChains = true;
    s.endOfTurnHeld = 1; // the advisor would hold the turn, but not during automated play
    Sim().fPhase = kPhStartTurn;
    // The first turn start takes the count from 2 to 1 and the second from 1 to 0. The second
    // newspaper, phase 15, therefore finds no automated turns left and waits, which is where the
    // run ends.
    gAutoTurnCount = 2;

    EXPECT_EQ(h.Run(), (Phases{16, 17, 15, 18, 5, 6, 7, 9, 10, 20, 21, 13, 8, 11, 12, 14,
                               16, 17, 15}));
    EXPECT_EQ(gAutoTurnCount, 0);
    EXPECT_EQ(h.headless.backend().beeps(), 1); // only the start that left the count above 0
    EXPECT_EQ(Sim().TurnNumber(), 2);
    const CallLog log = s.TakeLog();
    EXPECT_EQ(std::count(log.begin(), log.end(), "ShowScreen 8451 0"), 2); // shown, passed over
    EXPECT_EQ(std::count(log.begin(), log.end(), "CheckEndOfTurn"), 0);

    // The newspaper continues; the map then waits for the player.
    Sim().PostNextPhase();
    EXPECT_EQ(h.RunPosted(), (Phases{18}));
    EXPECT_EQ(Sim().fPhase, kPhWaitingToEndTurn);
}

TEST_F(PhaseMachine, CtrlHeldWhenTheMapOpensStopsAutomatedTurns) {
    for (const int32_t phase : {kPhStartMap, kPhMap}) {
        for (const bool ctrl : {false, true}) {
            h.headless.backend().setKeyDown(plat::kVkControl, ctrl);
            // Set again on each pass, because a pass with Ctrl held leaves the count at 0. The
            // step has to look at the key before it decides whether to post, as the expected 0
            // posts show.
            gAutoTurnCount = 3;
            Sim().fPhase = phase;
            const int posts = h.Step();
            EXPECT_EQ(gAutoTurnCount, ctrl ? 0 : 3) << phase << " ctrl " << ctrl;
            EXPECT_EQ(posts, ctrl ? 0 : 1) << phase << " ctrl " << ctrl;
            EXPECT_EQ(Sim().fPhase, kPhWaitingToEndTurn);
        }
    }
}

TEST_F(PhaseMachine, WaitingPhasesPostOnlyDuringAutomatedTurns) {
    const struct {
        int32_t phase;
        const char* screen;
    } waiting[] = {
        {kPhNewspaper, "ShowScreen 8451 0"},
        {kPhMap, "ShowScreen 2013 0"},
        {kPhDealBook, "ShowScreen 8800 0"},
    };
    for (const auto& w : waiting) {
        // A negative count behaves like 0 and is brought up to 0 by the step. A count of 1 makes
        // the step post but is not used up here, since counting down belongs to the start of a
        // turn.
        for (const int16_t count : {int16_t{-2}, int16_t{0}, int16_t{1}}) {
            gAutoTurnCount = count;
            Sim().fPhase = w.phase;
            const int posts = h.Step();
            const CallLog log = s.TakeLog();
            // The screen is searched for and not compared with the whole log, because a waiting
            // phase may make other calls as well: the newspaper also selects its assets and builds
            // the papers.
            EXPECT_NE(std::find(log.begin(), log.end(), w.screen), log.end()) << w.phase;
            EXPECT_EQ(posts, count > 0 ? 1 : 0) << w.phase << " count " << count;
            EXPECT_EQ(gAutoTurnCount, count > 0 ? count : 0);
        }
    }
}

TEST_F(PhaseMachine, EndOfTurnCheckHoldsTheTurnOnTheMapOnce) {
    Sim().fPhase = kPhWaitingToEndTurn;
    s.endOfTurnHeld = 1;
    // A held turn stops right after the check: the phase stays as it was, nothing is posted and
    // the music plays on, as StopMusic is missing from the log.
    EXPECT_EQ(h.Step(), 0);
    EXPECT_EQ(s.TakeLog(), (CallLog{"CheckEndOfTurn"}));
    EXPECT_EQ(Sim().fPhase, kPhWaitingToEndTurn);
    EXPECT_EQ(Sim().fEndTurnHeld, 1);

    s.endOfTurnHeld = 0; // ending the turn again proceeds
    EXPECT_EQ(h.Step(), 1);
    EXPECT_EQ(Sim().fPhase, kPhEverybodyDoDiplomacy);
    EXPECT_EQ(Sim().fEndTurnHeld, 0);
}

TEST_F(PhaseMachine, EndOfTurnCheckNeverHoldsAutomatedTurns) {
    Sim().fPhase = kPhWaitingToEndTurn;
    s.endOfTurnHeld = 1;
    gAutoTurnCount = 1;
    EXPECT_EQ(h.Step(), 1);
    // CheckEndOfTurn is missing from the log: the adviser is not asked and then overruled, the
    // question is skipped altogether.
    EXPECT_EQ(s.TakeLog(), (CallLog{"StopMusic"}));
    EXPECT_EQ(Sim().fPhase, kPhEverybodyDoDiplomacy);
    EXPECT_EQ(Sim().fEndTurnHeld, 0);
}

TEST_F(PhaseMachine, BattleReportIsShownOnlyWhenThereIsANewOne) {
    // Without a report the step goes on at once and shows nothing. With one it waits at the
    // screen, unless automated turns remain, when the screen is shown and the step posts all the
    // same. The next phase is the city phase in each case.
    const struct {
        bool report;
        int16_t count;
        CallLog calls;
        int posts;
    } cases[] = {
        {false, 0, {}, 1},
        {true, 0, {"ShowScreen 1351 0"}, 0},
        {true, 2, {"ShowScreen 1351 0"}, 1},
    };
    for (const auto& c : cases) {
        s.newBattleReport = c.report;
        gAutoTurnCount = c.count;
        Sim().fPhase = kPhStratBatReport;
        EXPECT_EQ(h.Step(), c.posts) << c.report << ' ' << c.count;
        EXPECT_EQ(s.TakeLog(), c.calls);
        EXPECT_EQ(Sim().fPhase, kPhEverybodyDoCity);
    }
}

TEST_F(PhaseMachine, TechnologyPhaseShowsTheLocalPowersFirstAdvanceOnly) {
    // For the person's power one call applies technology 4, shows it on screen 2200 and stops,
    // leaving 9. Power 3 gets three calls for two technologies, as the last one is needed to find
    // that none is left; power 5 has none and gets one.
    s.boughtTechs[0] = {4, 9};
    s.boughtTechs[3] = {2, 7};
    Sim().fPhase = kPhTechnology;
    EXPECT_EQ(h.Step(), 0); // the new-advance screen posts when done
    EXPECT_EQ(s.TakeLog(), (CallLog{"ReleaseTechs", "ApplyNextPurchasedTech 0", "ShowScreen 2200 4",
                                    "ApplyNextPurchasedTech 3", "ApplyNextPurchasedTech 3",
                                    "ApplyNextPurchasedTech 3", "ApplyNextPurchasedTech 5"}));
    EXPECT_EQ(s.boughtTechs[0].size(), 1u); // left for the new-advance screen
    EXPECT_EQ(Sim().fPhase, kPhNewspaper);
}

TEST_F(PhaseMachine, TechnologyPhaseAppliesEverythingWithoutScreensDuringAutomatedTurns) {
    s.boughtTechs[0] = {4, 9};
    gAutoTurnCount = 1;
    Sim().fPhase = kPhTechnology;
    EXPECT_EQ(h.Step(), 1);
    // The same two technologies now take three calls for power 0, the third finding nothing left,
    // and no screen comes between them, so the step can post.
    EXPECT_EQ(s.TakeLog(), (CallLog{"ReleaseTechs", "ApplyNextPurchasedTech 0",
                                    "ApplyNextPurchasedTech 0", "ApplyNextPurchasedTech 0",
                                    "ApplyNextPurchasedTech 3", "ApplyNextPurchasedTech 5"}));
}

TEST_F(PhaseMachine, UnknownPhasesDoNothingAndPostNothing) {
    // (90 is the game menu's quit, a step of its own.)
    for (const int32_t phase : {-1, 0, 24, 89, 91, 99, 114, 1000}) {
        Sim().fPhase = phase;
        EXPECT_EQ(h.Step(), 0) << phase;
        EXPECT_TRUE(s.TakeLog().empty()) << phase;
        EXPECT_EQ(Sim().fPhase, phase);
        // The step still records which phase it was asked to run, even though it does nothing for
        // it.
        EXPECT_EQ(Sim().fPhaseRunning, phase);
    }
}

TEST_F(PhaseMachine, OptionalPhasesShowTheirScreenAndReturnToTheMap) {
    // Trade stands here twice because its screen depends on technology 19: 2010 when it is
    // available, 2009 otherwise. Entries without a setUp hold a null function, which the loop
    // tests before calling.
    const struct {
        int32_t phase;
        std::function<void(RecordingServices&)> setUp;
        CallLog calls;
    } cases[] = {
        {kOptPhDealBook, nullptr, {"ShowScreen 8800 0"}},
        {kOptPhStratBatReport, nullptr, {"ShowScreen 1351 0"}},
        {kOptPhNewspaper, nullptr, {"ShowScreen 8451 0"}},
        {kOptPhTrade, nullptr, {"ShowScreen 2009 0"}},
        {kOptPhTrade, [](RecordingServices& r) { r.availableTechs = {19}; }, {"ShowScreen 2010 0"}},
        {kOptPhDiplomacy, nullptr, {"ShowScreen 2008 0", "RecordTurn"}},
        {kOptPhTransport, nullptr, {"ComputeTransportSupply 0", "ShowScreen 2014 0"}},
        {kOptPhCity, nullptr, {"ShowScreen 2011 0"}},
        {kOptPhGameOptions, nullptr, {"PostShowScreen 4150"}},
        {kOptPhShowUnitHistory, nullptr, {"ShowScreen 3901 0"}},
        {kOptPhTechnology, nullptr, {"ShowScreen 2300 0"}},
        {kOptPhStatusReport, nullptr, {"ShowScreen 4300 0"}},
        {kOptPhSaveGame, nullptr, {"ShowScreen 1502 0"}},
        {kOptPhLoadGame, nullptr, {"ShowScreen 1502 0"}},
        {kOptPhCredits, nullptr, {"PostShowScreen 4175"}},
    };
    for (const auto& c : cases) {
        // Technology 19, made available for one case, would otherwise carry over into the cases
        // after it.
        s.availableTechs.clear();
        if (c.setUp) {
            c.setUp(s);
        }
        // Each case starts from the waiting map so that SetPhase has a known phase to keep in
        // fPrevPhase. SetPhase also posts the step that RunPosted then runs.
        Sim().fPhase = kPhWaitingToEndTurn; // on the map
        Sim().SetPhase(c.phase);
        EXPECT_EQ(h.RunPosted(), (Phases{c.phase})); // the screen posts nothing itself
        EXPECT_EQ(s.TakeLog(), c.calls) << c.phase;
        EXPECT_EQ(Sim().fPhase, kPhMap);
        EXPECT_EQ(Sim().fPrevPhase, kPhWaitingToEndTurn);
    }
    EXPECT_EQ(gStreamVersion, -2); // the load screen ran last of the two

    // Closing the screen returns to the map, which waits for the player.
    Sim().SetPhase(kPhMap);
    EXPECT_EQ(h.RunPosted(), (Phases{kPhMap}));
    EXPECT_EQ(s.TakeLog(), (CallLog{"ShowScreen 2013 0"}));
    EXPECT_EQ(Sim().fPhase, kPhWaitingToEndTurn);
}

TEST_F(PhaseMachine, SaveAndLoadPhasesChooseTheScreensMode) {
    // Both phases open the same screen, 1502, and gStreamVersion tells it which mode to use: -1 to
    // save, -2 to load. It is set to 40 first so that a step which left it alone would fail.
    for (const auto& [phase, version] : {std::pair{kOptPhSaveGame, -1}, {kOptPhLoadGame, -2}}) {
        gStreamVersion = 40;
        Sim().fPhase = phase;
        h.Step();
        EXPECT_EQ(gStreamVersion, version);
    }
}

TEST_F(PhaseMachine, DeveloperScreensOfAComputerRunLocalPowerNeedItToExist) {
    gDeveloperMode = true;
    // The local power is now run by the computer, which is the case where these steps look at its
    // overlord. As a colony it gets a message in place of the screen, yet the phase still moves on
    // to the map.
    Sim().fPlayerType[0] = kPlayerComputer;
    s.Power(0)->overlordCode = 103; // reduced to a colony

    Sim().fPhase = kOptPhTrade;
    EXPECT_EQ(h.Step(), 0);
    EXPECT_EQ(s.TakeLog(),
              (CallLog{"ShowMessage \"decapitated player autoGP - therefore can't show trade screen\""}));
    EXPECT_EQ(Sim().fPhase, kPhMap);
    Sim().fPhase = kOptPhCity;
    h.Step();
    EXPECT_EQ(s.TakeLog(),
              (CallLog{"ShowMessage \"decapitated player autoGP - therefore can't show the city\""}));

    // Independent again, the power gets its screens. Trade orders are set before the trade screen
    // opens, a call that does not appear when a person plays the local power.
    s.Power(0)->overlordCode = -1;
    Sim().fPhase = kOptPhTrade;
    h.Step();
    EXPECT_EQ(s.TakeLog(), (CallLog{"SetTradeOrders 0", "ShowScreen 2009 0"}));
    Sim().fPhase = kOptPhCity;
    h.Step();
    EXPECT_EQ(s.TakeLog(), (CallLog{"ShowScreen 2011 0"}));
}

TEST_F(PhaseMachine, CallsOnTheLocalPowerAreSkippedWhenItIsGone) {
    // A local power can be gone in two ways: there is no index at all, or the index is still 0 but
    // no object exists for it. A check of the index alone would miss the second.
    for (const bool noLocalPower : {true, false}) {
        if (noLocalPower) {
            Sim().fLocalPower = -1;
        } else {
            Sim().fLocalPower = 0;
            s.RemovePower(0);
        }
        Sim().fPhase = kPhKickOff;
        EXPECT_EQ(h.Step(), 1);
        const CallLog kickOff = s.TakeLog();
        EXPECT_EQ(std::find(kickOff.begin(), kickOff.end(), "SetTradeOrders 0"), kickOff.end());
        EXPECT_EQ(Sim().fPhase, kPhStartTurn);

        Sim().fPhase = kOptPhTransport;
        h.Step();
        // The supply calculation is skipped, but the transport screen still opens and is passed
        // whatever fLocalPower holds, -1 or 0.
        EXPECT_EQ(s.TakeLog(), (CallLog{"ShowScreen 2014 " + std::to_string(Sim().fLocalPower)}));
    }
}

TEST_F(PhaseMachine, DiplomacyResolutionIsShownWhenAHumanPowerHasOffers) {
    // Power 3 keeps its two offers through both halves of the test, so the screen in the second
    // half comes from the person's offer alone. It appears before the first AnswerOffers call.
    s.Power(3)->receivedOffers = 2; // a computer power's offers show nothing
    Sim().fPhase = kPhEverybodyDoDiplomacy;
    h.Step();
    CallLog log = s.TakeLog();
    EXPECT_EQ(std::find(log.begin(), log.end(), "ShowScreen 8450 0"), log.end());

    s.Power(0)->receivedOffers = 1;
    Sim().fPhase = kPhEverybodyDoDiplomacy;
    EXPECT_EQ(h.Step(), 0); // the declaration command chain posts later
    EXPECT_EQ(s.TakeLog(), (CallLog{"ResolveTurn", "PlayMusic 17", "ShowScreen 8450 0", "AnswerOffers 0",
                                    "AnswerOffers 3", "AnswerOffers 5", "PostNextDiplomation"}));
}

TEST_F(PhaseMachine, WithoutADiplomacyManagerTheDiplomacyStepPostsTheNextStepItself) {
    // PostNextDiplomation normally carries the turn on from here. With no manager to call, the
    // turn would stop for good unless the step posted.
    Services().diplomacyMgr = nullptr;
    Sim().fPhase = kPhEverybodyDoDiplomacy;
    EXPECT_EQ(h.Step(), 1); // nothing to declare: the game goes on to the trade phase
    EXPECT_EQ(Sim().fPhase, kPhEverybodyDoTrade);
}

TEST_F(PhaseMachine, CityPhaseChecksOustedRulersAndRemovesPowersWithoutProvinces) {
    s.Power(3)->ousted = true;
    // Power 3 loses its last province during the check itself, so provinces have to be counted
    // after CheckStillInPower. Power 5 is not ousted and is removed for its count alone, without a
    // check. Both removals come before city production.
    s.Power(3)->onCheckStillInPower = [this] { s.Power(3)->provinceCount = 0; };
    s.Power(5)->provinceCount = 0;
    Sim().fPhase = kPhEverybodyDoCity;
    EXPECT_EQ(h.Step(), 1);
    EXPECT_EQ(s.TakeLog(), (CallLog{"CheckStillInPower 3", "RemoveCountry 3", "RemoveCountry 5",
                                    "DoCityProduction"}));
    EXPECT_EQ(s.Power(3), nullptr);
}

// A ruler ousted in phase 8 or bankrupt in phase 11 ends the game from inside the step; the
// restart replaces the simulation manager, and the step must stop at once.
TEST_F(PhaseMachine, AStepStopsWhenTheGameEndsInsideIt) {
    // This deletes the very manager whose step is still running. After the callback returns, the
    // step may neither touch that manager nor store its next phase, or the new game would not be
    // found in kPhInitializeGame.
    const auto replaceSimMgr = [] {
        FreeObject(gSimMgr);
        gSimMgr = new TSimMgr();
    };
    s.onStartNewGame = replaceSimMgr;

    s.Power(0)->ousted = true;
    s.Power(0)->onCheckStillInPower = [this] { s.StartNewGame(); };
    Sim().fPhase = kPhEverybodyDoCity;
    EXPECT_EQ(h.Step(), 0);
    EXPECT_EQ(s.TakeLog(), (CallLog{"CheckStillInPower 0", "StartNewGame"}));
    EXPECT_EQ(Sim().fPhase, kPhInitializeGame);

    // Power 3 is first in the money lenders' order, so a step that stopped in time leaves no
    // DoMoneyLenders call for power 0 in the log.
    s.Power(3)->onMoneyLenders = [this] { s.StartNewGame(); };
    Sim().fPhase = kPhMoneyLenders;
    EXPECT_EQ(h.Step(), 0);
    EXPECT_EQ(s.TakeLog(), (CallLog{"DoMoneyLenders 3", "StartNewGame"}));
    EXPECT_EQ(Sim().fPhase, kPhInitializeGame);
}

TEST_F(PhaseMachine, PowersDoneCountsExistingPowersAndClearsHumanOnes) {
    s.Power(0)->turnDone = true;
    s.Power(3)->turnDone = true;
    EXPECT_TRUE(Sim().AllPowersDone()); // the colony 5 does not count
    s.Power(3)->turnDone = false;
    EXPECT_FALSE(Sim().AllPowersDone());

    s.Power(3)->turnDone = true;
    // Only the person's power is cleared; power 3 stays done. That is enough for AllPowersDone to
    // turn false, because it needs both of them.
    Sim().ClearPowersDone();
    EXPECT_EQ(s.TakeLog(), (CallLog{"SetTurnDone 0 0"}));
    EXPECT_FALSE(Sim().AllPowersDone());
}

TEST_F(PhaseMachine, WarQuestionsAreAnsweredNoDuringAutomatedTurns) {
    // The recorder would say yes, so the refusal below has to come from the automated turns and
    // not from the answer.
    s.proposalAnswer = true;
    gAutoTurnCount = 2;
    EXPECT_FALSE(AskWarQuestion(0, 9, 3, 10));
    EXPECT_TRUE(s.TakeLog().empty()); // nobody was asked

    // A negative count does not suppress the question: it is put to the player, and the count is
    // set to 0 on the way.
    gAutoTurnCount = -1;
    EXPECT_TRUE(AskWarQuestion(0, 9, 3, 11));
    EXPECT_EQ(s.TakeLog(), (CallLog{"AskProposal 0 9 3 11"}));
    EXPECT_EQ(gAutoTurnCount, 0);

    // With no view manager there is nobody to put the question to, and the answer is no.
    Services().viewMgr = nullptr;
    EXPECT_FALSE(AskWarQuestion(0, 9, 3, 21));
}

TEST_F(PhaseMachine, CreateWorldPhaseBuildsTheFixedMapAndWaitsForTheIntroduction) {
    // The fixed map creates its managers and world here, before the countries. Difficulties 0 and
    // 1 post the next step, while 2 opens the introduction on screen 952 and waits. While a game
    // is being restored nothing is created, shown or posted, though the phase still moves on.
    const struct {
        int32_t fixedMap;
        int32_t difficulty;
        bool restoring;
        CallLog calls;
        int posts;
    } cases[] = {
        {0, 0, false, {"CreateCountries 1"}, 1},
        {1, 1, false, {"CreateManagers 1", "CreateWorld 1 \"Chunk\"", "CreateCountries 1"}, 1},
        {0, 2, false, {"CreateCountries 1", "ShowScreen 952 0"}, 0},
        {0, 4, true, {}, 0},
    };
    for (const auto& c : cases) {
        Sim().fUseFixedMap = c.fixedMap;
        Sim().fDifficulty = c.difficulty;
        gRestoringGame = c.restoring;
        Sim().fPhase = kPhCreateWorld;
        EXPECT_EQ(h.Step(), c.posts) << c.difficulty;
        EXPECT_EQ(s.TakeLog(), c.calls) << c.difficulty;
        EXPECT_EQ(Sim().fPhase, kPhKickOff);
    }
}

TEST_F(PhaseMachine, CreateWorldRefusesAGeneratedWorldThatLeavesAPowerNoCapitalSite) {
    // The mark is on the colony and not on the person's power, which shows that a site missing for
    // any such other power is enough to refuse the world.
    s.Power(5)->lacksCapitalSite = true;
    Sim().fDifficulty = 3;
    gRestoringGame = false;

    // The fixed map always has its sites: the mark is not consulted there.
    Sim().fUseFixedMap = 1;
    Sim().fPhase = kPhCreateWorld;
    h.Step();
    EXPECT_EQ(s.TakeLog(), (CallLog{"CreateManagers 1", "CreateWorld 1 \"Chunk\"", "CreateCountries 1",
                                    "ShowScreen 952 0"}));

    // A generated one is refused: the player is told and the game starts over, without
    // the introduction.
    Sim().fUseFixedMap = 0;
    Sim().fPhase = kPhCreateWorld;
    EXPECT_EQ(h.Step(), 0);
    EXPECT_EQ(s.TakeLog(), (CallLog{"CreateCountries 1", std::string("ShowMessage \"") + kBadMapMessage + "\"",
                                    "StartNewGame"}));
}

TEST_F(PhaseMachine, KickOffNamesCapitalsAfterTheirCountries) {
    // Power 0 still bears the name in its list entry, so its capital takes the matching entry,
    // Alphaburg. Power 3 is called Beta where the list has Historic Beta, so its capital is built
    // from the pattern "[1] City" and becomes Beta City.
    TestStrings strings({
        {GameStringId(10005, 0), "Alpha"},       // power 0 kept its historical name
        {GameStringId(10005, 3), "Historic Beta"}, // power 3 was renamed "Beta"
        {GameStringId(8000, 0), "Alphaburg"},
        {GameStringId(10026, 0), "[1] Colony"}, // a colony's title, not a capital's name
        {GameStringId(10026, 1), "[1] City"},
    });
    s.Power(0)->capitalProvince = 12;
    s.Power(3)->capitalProvince = 40;
    gRestoringGame = true; // capitals exist already; names are set all the same
    Sim().fPhase = kPhKickOff;
    EXPECT_EQ(h.Step(), 1);
    EXPECT_EQ(s.TakeLog(), (CallLog{"SetProvinceName 12 \"Alphaburg\"", "SetProvinceName 40 \"Beta City\"",
                                    "EndOfTurnEconomy 3", "EndOfTurnEconomy 0", "SetTradeOrders 0"}));
}

// --- network games --------------------------------------------------------------------------

struct NetRow {
    // Unlike the rows of a single turn, these stand alone: role and phase are set afresh for each,
    // so their order does not matter.
    TNetRole role;
    int32_t phase;
    CallLog calls;
    int32_t next;
    int posts;
};

TEST_F(PhaseMachine, NetworkStepsSynchroniseThroughTheMultiplayerManager) {
    s.RemovePower(3);
    s.RemovePower(5);
    // BeginPhase names the phase being run and the one to follow. Phases 2, 5 and 21 then go to
    // 19, where the machines wait for each other, while 6 and 7 move straight on. Shared work such
    // as trade, civilians and mission updates is done by the host; the client shows the trade
    // screen and waits, or does nothing.
    const NetRow rows[] = {
        {kNetHost, 2, {"EstablishCapital 0 -1 0", "EndOfTurnEconomy 0", "SetTradeOrders 0",
                       "BeginPhase 2 16"}, 19, 1},
        {kNetClient, 5, {"CheckEndOfTurn", "StopMusic", "BeginPhase 5 6"}, 19, 1},
        {kNetHost, 6, {"BeginPhase 6 7", "ShowScreen 8450 0", "AnswerOffers 0"}, 7, 0},
        {kNetClient, 6, {"BeginPhase 6 7", "ResolveTurn", "ShowScreen 8450 0", "AnswerOffers 0"}, 7, 0},
        {kNetHost, 7, {"UpdateMinorPreferences", "BeginPhase 7 9", "PlayMusic 17", "DoTrade"}, 9, 0},
        {kNetClient, 7, {"UpdateMinorPreferences", "BeginPhase 7 9", "PlayMusic 17", "ShowScreen 8500 0",
                         "SetTradeDeskWaiting"}, 9, 0},
        {kNetHost, 9, {"DoCivilians"}, 10, 1},
        {kNetClient, 9, {}, 10, 1},
        {kNetHost, 21, {"ComputeProvinceValues", "RateMilitaryStrength", "UpdateMissions 0 0",
                        "SettleTrades 0", "HoldCouncilVote", "BeginPhase 21 13"}, 19, 1},
        {kNetClient, 21, {"SettleTrades 0", "BeginPhase 21 13"}, 19, 1},
    };
    for (const NetRow& row : rows) {
        SetRole(row.role);
        Sim().fYear = 10; // a council year: only the host holds the vote
        Sim().fSeason = 1;
        Sim().fPhase = row.phase;
        EXPECT_EQ(h.Step(), row.posts) << row.role << ' ' << row.phase;
        EXPECT_EQ(s.TakeLog(), row.calls) << row.role << ' ' << row.phase;
        EXPECT_EQ(Sim().fPhase, row.next) << row.role << ' ' << row.phase;
    }
}

TEST_F(PhaseMachine, SynchronisingPhaseWaitsInTheLobbyForTheGoAhead) {
    SetRole(kNetHost);
    for (const auto& [phase, next] : {std::pair{2, 16}, {5, 6}, {21, 13}}) {
        Sim().fPhase = phase;
        EXPECT_EQ(h.Run(), (Phases{phase, kPhMultiSync})); // the lobby waits
        const CallLog log = s.TakeLog();
        // The calls before these four differ from phase to phase, so only the end of the log is
        // compared.
        EXPECT_EQ(std::vector<std::string>(log.end() - 4, log.end()),
                  (CallLog{"BeginPhase " + std::to_string(phase) + ' ' + std::to_string(next),
                           "FinishPhase", "PumpMessages", "ShowScreen 1508 0"}));
        // The phase to come is already in fPhase while the lobby is open, so the next step posted
        // will run it.
        EXPECT_EQ(Sim().fPhase, next);
    }
}

TEST(PhaseStep, EngineTargetRunsTheStepWhenNoOtherIsInstalled) {
    PhaseHarness h;
    // This takes out the harness's own target, so the posted steps reach the engine's and run as
    // the queue is drained. Phases 9 and 10 each post their successor; phase 20 does not, so the
    // chain ends there with the following phase already stored.
    SetPhaseStepTarget(nullptr);
    h.Sim().fPhase = kPhEverybodyDoCivilians;
    h.Sim().PostNextPhase();
    h.headless.drain();
    EXPECT_EQ(h.services.TakeLog(), (CallLog{"DoCivilians", "DoMilitary", "DoLandBattlePhase"}));
    EXPECT_EQ(h.Sim().fPhase, kPhAfterMilitary);
}

} // namespace

} // namespace phase_machine_test
