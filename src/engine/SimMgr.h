#pragma once
// The simulation manager: calendar, phase state and the phase machine that drives a game
// through its turns. One step of the machine is one DoPhase, run when the posted phase
// step (command 100, PhaseStep.h) arrives: it does the current phase's work, chooses the
// next phase and either posts the next step at once or shows a screen and returns; the
// screen posts the next step when the player is done, or asks for an optional phase with
// SetPhase. What the phases ask of other managers goes through Services.h.
//
// A turn runs 16 start of turn, 17 technology, 15 newspaper, 18 map start, (the player's
// turn on the map, 4 after an optional screen), 5 end of turn, 6 diplomacy, 7 trade,
// 9 civilians, 10 military, 20 land battles, 21 after military, 13 battle reports,
// 8 cities, 11 money lenders, 12 deal book, 14 council result, and 16 again. A new game
// runs 1, 3, 2 first. In a network game the synchronising phases pass through 19.

#include <cstdint>
#include <string>

#include "framework/Object.h"

class IGreatPower;

inline constexpr int kGreatPowerCount = 7;

// Phases of a turn and of a game.
enum PhaseId : int32_t {
    kPhInitializeGame = 1,
    kPhKickOff = 2,
    kPhCreateWorld = 3,
    kPhMap = 4,
    kPhWaitingToEndTurn = 5,
    kPhEverybodyDoDiplomacy = 6,
    kPhEverybodyDoTrade = 7,
    kPhEverybodyDoCity = 8,
    kPhEverybodyDoCivilians = 9,
    kPhEverybodyDoMilitary = 10,
    kPhMoneyLenders = 11,
    kPhDealBook = 12,
    kPhStratBatReport = 13,
    kPhCouncilVoting = 14,
    kPhNewspaper = 15,
    kPhStartTurn = 16,
    kPhTechnology = 17,
    kPhStartMap = 18,
    kPhMultiSync = 19,
    kPhLandBattles = 20,
    kPhAfterMilitary = 21,
    kPhElectionWon = 22,
    kPhElectionLost = 23,
};

// Phases that show one screen asked for from the map and then return to it (phase 4).
enum OptionalPhaseId : int32_t {
    kOptPhDealBook = 100,
    kOptPhStratBatReport = 101,
    kOptPhNewspaper = 102,
    kOptPhTrade = 103,
    kOptPhDiplomacy = 104,
    kOptPhTransport = 105,
    kOptPhCity = 106,
    kOptPhGameOptions = 107,
    kOptPhShowUnitHistory = 108,
    kOptPhTechnology = 109,
    kOptPhStatusReport = 110,
    kOptPhSaveGame = 111,
    kOptPhLoadGame = 112,
    kOptPhCredits = 113,
};

enum TNetRole : int32_t {
    kNetSingle = 0,
    kNetHost = 1,
    kNetClient = 2,
};

// Who plays a great power.
enum PlayerType : int16_t {
    kPlayerHuman = 1,      // a person at this machine
    kPlayerComputer = 2,
    kPlayerRemoteHuman = 3, // a person at another machine, seen from the host
    kPlayerRemote = 4,      // a power of another machine, seen from a client
};

// The first turn that is not played: the game ends at its start.
inline constexpr int16_t kLastTurn = 40;
// The calendar year of year index 0.
inline constexpr int16_t kFirstCalendarYear = 1814;

class TSimMgr : public TObject {
    KV_DECLARE_CLASS(TSimMgr)

public:
    // Phase state.
    int32_t fPhase = kPhInitializeGame;        // the phase the next step runs
    int32_t fPhaseRunning = kPhInitializeGame; // the phase the current or last step runs
    int32_t fPrevPhase = kPhInitializeGame;    // fPhase before the last SetPhase
    int32_t fPrevPhaseRunning = kPhInitializeGame;

    // Calendar: a turn is two seasons; the year shown is kFirstCalendarYear + fYear.
    int16_t fSeason = 3; // 0..3
    int16_t fYear = 0;
    int16_t fLocalPower = -1; // the great power played at this machine, -1 none

    int32_t fEndTurnHeld = 0; // the last end-of-turn check held the turn
    int32_t fFlags = 0;       // bits set during a turn (SetFlag), cleared at its start
    int32_t fDifficulty = 0;  // 0 introductory .. 4
    int32_t fNetMode = kNetSingle;

    // The set-up of the game's powers.
    int32_t fNetGame = 0;
    int16_t fPlayerType[kGreatPowerCount] = {};
    int16_t fInteriorPersonality[kGreatPowerCount] = {};
    int16_t fForeignPersonality[kGreatPowerCount] = {};
    int16_t fDefensePersonality[kGreatPowerCount] = {};
    int32_t fUseFixedMap = 0; // the game is played on the fixed political map

    // Season 3 of year 0 (so the first turn is year 1, season 1), phase 1, no local
    // power, the default set-up of the powers.
    TSimMgr();
    TSimMgr(const TSimMgr&) = delete;
    TSimMgr& operator=(const TSimMgr&) = delete;
    ~TSimMgr() override;

    // Entry fSeason of the season names.
    virtual void GetSeasonName(std::string& name) const;
    // 2 x year - 1 in the first half of a year (seasons 0 and 1), else 2 x year.
    virtual int16_t TurnNumber() const;
    // One season on; after season 3 comes season 0 of the next year.
    virtual void AdvanceSeason();
    // Posts the next phase step; it runs when the loop delivers it.
    virtual void PostNextPhase();
    // Remembers the current phases, makes `phase` the next and posts the step: how a
    // screen asks for an optional phase or returns to the map (4).
    virtual void SetPhase(int32_t phase);
    // One step of the machine. An unknown phase does nothing and posts nothing.
    virtual void DoPhase();
    // False while the map is the place of play (phases 4 and 5).
    virtual bool IsOutsideMapPhase() const;
    // Every existing great power has ended its turn.
    virtual bool AllPowersDone() const;
    // Clears the turn-done flag of the human-run powers.
    virtual void ClearPowersDone();
    virtual void SetFlag(int32_t bits);
    virtual bool TestFlag(int32_t bits) const;

    // In a network game: the phase just run and the one to follow go to the multiplayer
    // manager and the next step waits in phase 19. Nothing in single play.
    void NotifyPhaseDone();

    int16_t CalendarYear() const { return static_cast<int16_t>(kFirstCalendarYear + fYear); }
    bool IsNetworkGame() const { return fNetMode != kNetSingle; }
    bool IsHost() const { return fNetMode == kNetHost; }
    bool IsClient() const { return fNetMode == kNetClient; }

private:
    class LifeGuard;

    // Great power i when its country object exists and it is not a colony.
    static IGreatPower* ExistingPower(int power);
    // The local power's object, null when there is none.
    IGreatPower* LocalPower() const;
    void ShowScreen(int16_t screen) const;
    // Posts during automated turns; otherwise the screen just shown posts later.
    void WaitOrPost();
    // Ends the game: no automated turns survive it, then the restart.
    void EndGame();

    void DoInitializeGame();
    void DoCreateWorld();
    void DoKickOff();
    void NameCapitalProvince(int power, IGreatPower& country);
    void DoStartTurn();
    void DoTechnology();
    void DoNewspaper();
    void DoStartMap();
    void DoMap();
    void DoWaitingToEndTurn();
    void DoDiplomacy();
    void DoTradePhase();
    void DoCiviliansPhase();
    void DoMilitaryPhase();
    void DoLandBattles();
    void DoAfterMilitary();
    void DoStratBatReport();
    void DoCity(const LifeGuard& guard);
    void DoMoneyLenders(const LifeGuard& guard);
    void DoDealBook();
    void DoCouncilVoting();
    void DoElectionWon();
    void DoElectionLost();
    void DoMultiSync();
    void DoOptionalPhase(int32_t phase);
    // The local power is played by a person at this machine.
    bool IsLocalHumanRun() const;

    // Set by the destructor: a step that calls out to code that may end the game checks
    // it before touching this object again.
    bool* fGoneFlag = nullptr;
};

// The one simulation manager; null before start-up.
extern TSimMgr* gSimMgr;

// Turns still to play without stopping (automated play). While above 0 the waiting screens
// are shown but passed over.
extern int16_t gAutoTurnCount;
// The version of the saved game being read; -1 otherwise. -1 and -2 also tell the
// load-and-save screen to save or to load.
extern int32_t gStreamVersion;
// Set while a saved or network game is being rebuilt.
extern bool gRestoringGame;
extern bool gDeveloperMode;
// Writes the start of each turn to standard error while set.
extern bool gLogTurnStart;

// True while automated turns run; otherwise clears gAutoTurnCount and answers false.
bool ShouldAutoAdvance();
