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
//
// The simulation manager also owns the game (SimMgrGame.cpp): it creates, replaces and
// frees the per-game managers, the world and the 23 countries (GameObjects.h, through the
// game factory of ManagerFactories.h), runs the per-turn city, civilian, military and
// trade steps, answers country queries, keeps the preferences (Preferences.h) and writes
// and reads its record in the saved game.

#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "services/Countries.h"
#include "services/Preferences.h"
#include "services/Text.h"
#include "services/TurnEngine.h"
#include "framework/Object.h"

class IGreatPower;
class ISimSteps;
class TStream;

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
    // The game menu's "quit": the program closes its main window.
    kOptPhQuit = 90,
};

enum TNetRole : int32_t {
    kNetSingle = 0,
    kNetHost = 1,
    kNetClient = 2,
};

// What the player is told when the set-up refuses a generated world that leaves a great
// power no capital site.
inline constexpr const char* kBadMapMessage = "Sorry kids, this map is bad.  Generate a new one and restart the game.";

// The first turn that is not played: the game ends at its start.
inline constexpr int16_t kLastTurn = 40;
// Tells the player that the game has reached its last turn and is over (a notice).
void ShowTurnLimitNotice();

// Who plays each great power and the computer players' minister personalities; saved as
// one 64-byte block (the fields in order, 32-bit and 16-bit numbers).
struct GameSetup {
    int32_t fNetGame = 0; // non-zero in a network game
    int16_t fPlayerType[kGreatPowerCount] = {}; // PlayerType; any other value: no power
    int16_t fInteriorPersonality[kGreatPowerCount] = {};
    int16_t fForeignPersonality[kGreatPowerCount] = {};
    int16_t fDefensePersonality[kGreatPowerCount] = {};
    int32_t fUseFixedMap = 0; // the game is played on the fixed political map
};
inline constexpr int kGameSetupSize = 64;

// Great power 0 is played here, the others by the computer.
inline constexpr GameSetup kDefaultSetup = {
    0,
    {kPlayerHuman, kPlayerComputer, kPlayerComputer, kPlayerComputer, kPlayerComputer,
     kPlayerComputer, kPlayerComputer},
    {2, 2, 1, 3, 3, 2, 0},
    {3, 5, 4, 3, 2, 1, 4},
    {3, 2, 1, 3, 4, 3, 0},
    0,
};

// The simulation manager's data: what its saved record holds and the rest of its state.
struct TSimMgrState : GameSetup {
    // Phase state.
    int32_t fPhase = kPhInitializeGame;        // the phase the next step runs
    int32_t fPhaseRunning = kPhInitializeGame; // the phase the current or last step runs
    int32_t fPrevPhase = kPhInitializeGame;    // fPhase before the last SetPhase
    int32_t fPrevPhaseRunning = kPhInitializeGame;
    int32_t fReserved = 0; // always 0; kept in the saved record

    // Non-zero while the country of that id takes part in the game.
    std::array<int32_t, kCountryCount> fCountryAlive = AllCountriesAlive();

    // Calendar: a turn is two seasons; the year shown is kFirstCalendarYear + fYear.
    int16_t fSeason = 3; // 0..3
    int16_t fYear = 0;
    int16_t fLocalPower = -1; // the great power played at this machine, -1 none

    int32_t fNumPowers = kGreatPowerCount; // great powers still independent
    int32_t fNumMinors = kMinorCount;
    int32_t fEndTurnHeld = 0; // the last end-of-turn check held the turn
    int32_t fFlags = 0;       // bits set during a turn (SetFlag), cleared at its start
    int32_t fDifficulty = 0;  // 0 introductory .. 4
    int32_t fNetMode = kNetSingle;
    PreferenceWords fPrefs = DefaultPreferences();

    static std::array<int32_t, kCountryCount> AllCountriesAlive() {
        std::array<int32_t, kCountryCount> alive{};
        alive.fill(1);
        return alive;
    }
};

// A diplomacy or supply notice: its kind (negative when an offer was rejected) and the
// country it concerns.
struct DiplomacyNotice {
    int16_t code = 0;
    int16_t country = 0;
};

class TSimMgr : public TObject, public TSimMgrState, public ITurnEngine {
    KV_DECLARE_CLASS(TSimMgr)

public:
    // Season 3 of year 0 (so the first turn is year 1, season 1), phase 1, no local
    // power, the default set-up of the powers, every country alive.
    TSimMgr();
    TSimMgr(const TSimMgr&) = delete;
    TSimMgr& operator=(const TSimMgr&) = delete;
    ~TSimMgr() override;

    // --- life -------------------------------------------------------------------------
    // Season 3, year 0, no local power, phase 1, no flags, difficulty 0; reads the
    // preferences, leaves developer mode and seeds the game's random numbers.
    void Reset();
    // Frees the running game's per-game managers and countries when this is the running
    // simulation manager (gSimMgr, which is then cleared), then itself. Whatever the game
    // left waiting in the loop (RunningGameGroup: its phase steps and the commands of its
    // chains) ends with it, so that a game that takes its place runs none of it; the game
    // has no timers of its own (its objects' timers end with the objects).
    void Free() override;
    // The saved record; reading it rebuilds the game's managers, world and countries in
    // restore mode and resumes on the map (see SimMgrGame.cpp).
    void WriteTo(TStream& stream) override;
    void ReadFrom(TStream& stream) override;
    // Takes over all the data of another simulation manager (not its game objects).
    void TakeStateOf(const TSimMgr& other) { static_cast<TSimMgrState&>(*this) = other; }

    // Reads (false) or writes (true) the preferences file; a write that fails is ignored.
    void Preferences(bool write);
    // Seeds the game's random numbers with the time in seconds.
    virtual void SeedRandom();
    void SetDifficulty(int32_t difficulty) { fDifficulty = difficulty; }
    // Takes the player types and personalities and the network flag of the set-up; the
    // fixed map is turned on when the set-up asks for it (never off).
    virtual void SetSetup(const GameSetup& setup);
    // Creates the view manager of the game.
    virtual void CreateViewMgr();

    // --- creation of a game ---------------------------------------------------------------
    // Each of these runs only when `newGame` and gRestoringGame differ: while a new game
    // starts (true) or a saved or network game is rebuilt (false).
    void CreateManagers(bool newGame);
    void CreateWorld(bool newGame, const std::string& worldName);
    void CreateCountries(bool newGame);
    // Great power 0..6 by its player type; none for a type other than 1..4.
    virtual void CreateGreatPower(int16_t power, bool newGame);
    // Minor nation 7..22; nothing for a great power's id.
    virtual void CreateMinor(int16_t country);
    // Takes great power 0..6 out of the game.
    void RemoveCountry(int16_t power);

    // --- per-turn steps ----------------------------------------------------------------------
    virtual void DoCityProduction();
    virtual void DoCivilians();
    // 1 when the naval phase waits for a tactical battle.
    virtual int DoMilitary();
    // Shows the trade resolution and starts the world market; its resolution posts the
    // next phase step.
    virtual void DoTrade();

    // --- country queries --------------------------------------------------------------------
    int32_t GreatPowerCount() const override { return fNumPowers; }
    void DecrementGreatPowerCount() override { --fNumPowers; }
    int32_t MinorCount() const { return fNumMinors; }
    int32_t CountryCount() const override { return fNumPowers + fNumMinors; }
    // The country object exists and, for a great power, it is not a colony.
    bool IsCountryAlive(int16_t country) const override;

    // --- text ------------------------------------------------------------------------------
    // Entry `entry` (counted from 0) of string list `list`.
    void GetString(int16_t list, int16_t entry, std::string& text) const override;
    virtual void FormatMoney(int32_t amount, std::string& text) const;
    virtual void FormatOrdinal(int32_t number, std::string& text) const;
    virtual void GetCommodityName(int16_t commodity, std::string& name) const;
    void ExpandTextTemplate(std::string& text, std::string_view templ,
                            std::initializer_list<std::string_view> args) const;
    void ExpandListTemplate(std::string& text, int16_t list, int16_t entry,
                            std::initializer_list<StringRef> args) const;
    virtual void BuildDiplomacyNotice(std::string& text, const DiplomacyNotice& notice) const;

    // --- calendar and phases --------------------------------------------------------------
    // Entry fSeason of the season names.
    virtual void GetSeasonName(std::string& name) const;
    // 2 x year - 1 in the first half of a year (seasons 0 and 1), else 2 x year.
    int16_t TurnNumber() const override;
    // One season on; after season 3 comes season 0 of the next year.
    virtual void AdvanceSeason();
    // Posts the next phase step; it runs when the loop delivers it. Nothing while the game
    // is ending; kept back while posts are held.
    void PostNextPhase() override;
    // Remembers the current phases, makes `phase` the next and posts the step: how a
    // screen asks for an optional phase or returns to the map (4).
    virtual void SetPhase(int32_t phase);
    // One step of the machine. An unknown phase does nothing and posts nothing; nothing
    // runs once the game is ending.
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

    // A new game has been asked for (StartNewGame): this game's steps stop and post
    // nothing until it is replaced.
    bool IsEnding() const override { return fEnding; }
    void MarkEnding() { fEnding = true; }
    // While held, PostNextPhase only remembers that a step was asked for (a game being
    // loaded beside the running one must not post before it replaces it).
    void HoldPosts() { fHoldPosts = true; }
    bool PostIsHeld() const { return fPostHeld; }
    // Stops holding and posts the step that was asked for meanwhile, if any.
    void ReleasePosts();

    // The serial number of this game: every simulation manager made, for a new game or a
    // loaded one, takes the next number, so a game that replaced another can be told from
    // it. Not saved.
    uint32_t GameSerial() const override { return fGameSerial; }

    bool IsNetworkGame() const override { return fNetMode != kNetSingle; }
    bool IsHost() const override { return fNetMode == kNetHost; }
    bool IsClient() const override { return fNetMode == kNetClient; }

    // --- what the model reads (ITurnEngine) ---------------------------------------------
    int16_t Year() const override { return fYear; }
    int32_t PhaseRunning() const override { return fPhaseRunning; }
    int16_t LocalPlayerPower() const override { return fLocalPower; }
    int32_t Difficulty() const override { return fDifficulty; }
    int16_t Preference(int word) const override {
        return word >= 0 && word < kPreferenceWordCount ? fPrefs[static_cast<size_t>(word)] : int16_t{0};
    }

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
    void DoMultiSync(const LifeGuard& guard);
    void DoOptionalPhase(int32_t phase);
    // The local power is played by a person at this machine.
    bool IsLocalHumanRun() const;

    // Rebuilds the game's objects after the record was read.
    void Restore();

    // The phase bookkeeping of a game read from its record, which the step that resumes it
    // on the map gives back (the step itself runs phase 4): the machine then stands as it
    // stood on the map when the game was saved, so that saving it again writes the same.
    struct ResumedPhases {
        int32_t running;      // the phase whose step last ran on the map
        int32_t prev;
        int32_t prevRunning;
    };
    std::optional<ResumedPhases> fResumed;
    // The name a power run by a person takes: the one entered for a new game in single
    // play, the one its player chose in a network game.
    std::string ChosenName(int16_t power) const;
    // The player types of a network game from the multiplayer manager's slots.
    void TakePlayerTypesFromSlots();

    // Set by the destructor: a step that calls out to code that may end the game checks
    // it before touching this object again.
    bool* fGoneFlag = nullptr;
    const uint32_t fGameSerial;
    bool fEnding = false;
    bool fHoldPosts = false;
    bool fPostHeld = false;
};

// The one simulation manager; null before start-up.
extern TSimMgr* gSimMgr;

// The country name entered on the new-game screen for the power played here.
extern std::string gPlayerNationName;

// Ends the running game and starts a new one, through one posted request: the game is
// marked as ending at once (its steps stop and post nothing) and automated turns end;
// when the request runs, a host tells every player, the simulation manager and every
// per-game object are freed, and a fresh simulation manager is reset, gets its view
// manager and posts its first step (the title screen). Asking again before the request
// has run changes nothing.
void StartNewGame();

// Recomputes the province values and the military ratings, then updates the missions of
// every existing great power that is not a colony.
void UpdateAllMissions(int32_t argument);

// The simulation manager's steps as the phase machine reaches them (Services.h), always on
// the running simulation manager.
ISimSteps& SimMgrSteps();


