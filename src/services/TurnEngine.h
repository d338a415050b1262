#pragma once
// What the game's model and the computer players ask of the turn engine: the calendar, the
// phase that runs, who plays here, the difficulty, the countries still in the game, the
// network role, the preferences, the texts, and posting the next phase step. The
// simulation manager (engine/SimMgr.h) implements ITurnEngine; TurnEngine() finds the
// running one. Each operation has a neutral default, so a test implements only what it
// needs.
//
// The phase numbers, the player types and the flags the turn engine keeps while a game is
// loaded or played automatically are here too, since the model reads them.

#include <cstdint>
#include <functional>
#include <string>

inline constexpr int kGreatPowerCount = 7;
// The calendar year of year index 0.
inline constexpr int16_t kFirstCalendarYear = 1814;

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

// Who plays a great power.
enum PlayerType : int16_t {
    kPlayerHuman = 1,      // a person at this machine
    kPlayerComputer = 2,
    kPlayerRemoteHuman = 3, // a person at another machine, seen from the host
    kPlayerRemote = 4,      // a power of another machine, seen from a client
};

class ITurnEngine {
public:
    virtual ~ITurnEngine() = default;

    // --- calendar and phases ------------------------------------------------------------
    // The turn: 2 x year - 1 in the first half of a year, else 2 x year.
    virtual int16_t TurnNumber() const { return 0; }
    // The year index (0 before the first turn) and the calendar year shown for it.
    virtual int16_t Year() const { return 0; }
    int16_t CalendarYear() const { return static_cast<int16_t>(kFirstCalendarYear + Year()); }
    // The phase the current or last step runs.
    virtual int32_t PhaseRunning() const { return kPhInitializeGame; }
    // Posts the next phase step.
    virtual void PostNextPhase() {}
    // A new game has been asked for: this game's steps stop.
    virtual bool IsEnding() const { return false; }
    // The serial number of the running game (a game that replaced another has another).
    virtual uint32_t GameSerial() const { return 0; }

    // --- the players -----------------------------------------------------------------
    // The great power played at this machine, -1 none.
    virtual int16_t LocalPlayerPower() const { return -1; }
    // 0 introductory .. 4.
    virtual int32_t Difficulty() const { return 0; }
    virtual bool IsNetworkGame() const { return false; }
    virtual bool IsHost() const { return false; }
    virtual bool IsClient() const { return false; }
    // Preference word `word` (Preferences.h); 0 for a word outside the table.
    virtual int16_t Preference(int /*word*/) const { return 0; }

    // --- the countries -------------------------------------------------------------------
    // The country object exists and, for a great power, it is not a colony.
    virtual bool IsCountryAlive(int16_t /*country*/) const { return false; }
    // The great powers still independent, and those with the minor nations.
    virtual int32_t GreatPowerCount() const { return 0; }
    virtual int32_t CountryCount() const { return 0; }
    // A great power has left the game.
    virtual void DecrementGreatPowerCount() {}

    // --- text ------------------------------------------------------------------------------
    // Entry `entry` (counted from 0) of string list `list`; nothing when there is none.
    virtual void GetString(int16_t /*list*/, int16_t /*entry*/, std::string& /*text*/) const {}
};

// The turn engine of the running game; null while there is none.
ITurnEngine* TurnEngine();
// Whether the running game is a network game played here as a client (its host holds the
// shared state and sends what changes) or as the host; false while there is no running game.
bool RunningAsClient();
bool RunningAsHost();
// The loop group (plat::EventLoop::postInGroup) that what the running game posts for itself
// joins: its phase steps and the commands of its chains (the declarations of war, the
// market's deals, a tactical battle's moves). It is the game's serial number, so everything
// the game left waiting ends with it when it is replaced or ends (the simulation manager's
// Free). 0, no group, while there is no running game.
uint32_t RunningGameGroup();
// How the running turn engine is found (the simulation manager installs this when one is
// made); null: there is none.
void SetTurnEngineSource(ITurnEngine* (*source)());

// Turns still to play without stopping (automated play). While above 0 the waiting screens
// are shown but passed over.
extern int16_t gAutoTurnCount;
// The version of the saved game being read; -1 otherwise. -1 and -2 also tell the
// load-and-save screen to save or to load.
extern int32_t gStreamVersion;
// Set while a saved or network game is being rebuilt.
extern bool gRestoringGame;
extern bool gDeveloperMode;

// True while automated turns run; otherwise clears gAutoTurnCount and answers false.
bool ShouldAutoAdvance();

// The time in seconds that seeds the game's random numbers; time(nullptr) unless a test
// installs its own (an empty function puts the clock back).
void SetSecondsSource(std::function<uint32_t()> source);
// The time in seconds from that source.
uint32_t CurrentSeconds();
