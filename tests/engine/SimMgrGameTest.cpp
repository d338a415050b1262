// The simulation manager's game: creation of managers, world and countries through the game
// factory, the per-turn steps as the phase machine reaches them, the country queries, the
// saved record and its restore mode, and the restart of a new game.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../support/GameSpies.h"
#include "../support/PhaseHarness.h"
#include "EngineTestSupport.h"
#include "services/GameObjects.h"
#include "services/Preferences.h"
#include "services/StringSource.h"
#include "engine/SimMgr.h"
#include "framework/Failure.h"
#include "framework/Random.h"
#include "framework/Stream.h"
#include "map/MapMgr.h"
#include "map/Ocean.h"
#include "port/plat/ByteBuffer.h"
#include "port/plat/File.h"

namespace sim_mgr_game_test {

namespace {

// The simulation manager's own steps run against recording services and spy managers and
// countries, all logging into one log.
class SimGame : public ::testing::Test {
protected:
    SimGame() {
        s.UseRealSimSteps();
        // The single-play country creation hands this name to the local power, which is why the
        // logs expected below hold "SetName 0 Ruritania".
        gPlayerNationName = "Ruritania";
    }

    // Fetched through the harness at each call and not kept, because a restart or a record test
    // puts another manager in place. A reference taken before that would still mean the old one.
    TSimMgr& Sim() { return h.Sim(); }
    // The cast of an empty entry is null, so a test that expects a country asserts on the pointer
    // before it uses it.
    SpyCountry* Country(int id) { return dynamic_cast<SpyCountry*>(CountryObject(id)); }
    // A spy country stored straight into the table (no creation steps logged).
    SpyCountry& AddCountry(int16_t id, const char* className = kAutoGreatPowerClass) {
        auto* country = new SpyCountry(className, s.log);
        // Ids 0 to 6 are great powers and 7 to 22 minors, and the two kinds are initialised by
        // different calls.
        if (id < kFirstMinorId) {
            country->InitGreatPower(id, 1);
        } else {
            country->InitMinor(id);
        }
        // The entry is emptied before the new pointer goes in, or a country already there would be
        // lost without being freed.
        FreeCountryObject(id);
        SetCountryObject(id, country);
        // Drops the lines logged by the initialisation and by the freeing, so a test that compares
        // the whole log sees just the calls it makes itself.
        s.TakeLog();
        return *country;
    }
    void SetRole(TNetRole role) {
        Sim().fNetMode = role;
        // Both fields are set together so that they agree: the flag is 0 in single play and 1 for
        // a host or a client.
        Sim().fNetGame = role != kNetSingle;
    }
    // A new game's managers, world and countries.
    void NewGame() {
        // Managers, then world, then countries: the same order in which reading a saved record
        // creates them. The log is emptied at the end, so tests start from a built game with
        // nothing recorded.
        Sim().CreateManagers(true);
        Sim().CreateWorld(true, "Terra");
        Sim().CreateCountries(true);
        s.TakeLog();
    }

    // The order of these members matters. C++ initialises them as declared, and s refers into h
    // while spy takes the log of s, so h must come first. They are destroyed the other way round.
    PhaseHarness h;
    RecordingServices& s = h.services;
    SpyGameFactory spy{s.log};
};

CallLog ManagerCreation() {
    CallLog log;
    // Nine kinds, in the order of creation. The tests use this both for a new game and for the
    // managers that reading a record creates.
    for (const char* kind : {"animator", "diplomacy", "trade", "news", "army", "civilian", "navy", "tech", "help"}) {
        log.push_back(std::string("create ") + kind);
    }
    return log;
}

TEST_F(SimGame, ManagersAreCreatedInOrderWithTheDefaultSetUp) {
    // The fields start from values that differ from the defaults, so an assignment that was
    // skipped would show: 9 must become the computer type, personality 0 must become 4, and the
    // count 1 must become 6. The fixed map alone is expected to keep what was set here.
    Sim().fPlayerType[3] = 9;
    Sim().fForeignPersonality[6] = 0;
    Sim().fUseFixedMap = 1; // chosen on the title screen: the world is built after this
    Sim().fCountryAlive[5] = 0;
    Sim().fNumPowers = 1;
    Sim().CreateManagers(true);
    EXPECT_EQ(s.TakeLog(), ManagerCreation());
    EXPECT_EQ(Sim().fPlayerType[3], kPlayerComputer);
    EXPECT_EQ(Sim().fForeignPersonality[6], 4);
    EXPECT_EQ(Sim().fUseFixedMap, 1);
    EXPECT_EQ(Sim().fNumPowers, 6);
    EXPECT_EQ(Sim().fNumMinors, 16);
    ASSERT_NE(GameManager(GameManagerKind::kHelp), nullptr);

    // Again: each manager goes before its successor comes.
    Sim().CreateManagers(true);
    const CallLog again = s.TakeLog();
    // Nine managers with two lines each, one for the old object freed and one for its successor,
    // give 18. The pairs alternate, so entry 0 frees the animator and entry 1 creates the next
    // one.
    ASSERT_EQ(again.size(), 18u);
    EXPECT_EQ(again[0], "free animator 1");
    EXPECT_EQ(again[1], "create animator");

    // While a game is rebuilt only the restore call runs, and the other way round.
    Sim().CreateManagers(false);
    gRestoringGame = true;
    Sim().CreateManagers(true);
    EXPECT_TRUE(s.TakeLog().empty());
}

TEST_F(SimGame, DeveloperSetUpDialogReplacesTheDefaultsOutsideAClient) {
    gDeveloperMode = true;
    h.headless.backend().setKeyDown(plat::kVkShift, true);
    // Runs while the dialog is shown and plays the part of the user: it starts from the defaults,
    // changes two entries and stores the result through SetSetup.
    s.onOptionsDialog = [this] {
        GameSetup setup = kDefaultSetup;
        setup.fPlayerType[1] = kPlayerHuman;
        setup.fUseFixedMap = 0; // never turns the fixed map off
        Sim().SetSetup(setup);
    };
    Sim().fUseFixedMap = 1;
    Sim().CreateManagers(true);
    // The dialog has to be the first line: the choices are made before the first manager is
    // created.
    EXPECT_EQ(s.TakeLog().front(), "ShowOptionsDialog");
    EXPECT_EQ(Sim().fPlayerType[1], kPlayerHuman);
    EXPECT_EQ(Sim().fUseFixedMap, 1);

    SetRole(kNetClient);
    Sim().CreateManagers(true);
    EXPECT_EQ(s.TakeLog().front(), "free animator 1"); // no dialog on a client
    // The human chosen in the dialog a moment ago is gone, so a client takes the defaults afresh.
    // The network flag set by SetRole survives that.
    EXPECT_EQ(Sim().fPlayerType[1], kPlayerComputer);
    EXPECT_EQ(Sim().fNetGame, 1);
}

TEST_F(SimGame, WorldIsBuiltForANewGameAndOnlyClearedWhenRestoring) {
    Sim().CreateWorld(true, "Terra");
    // The ocean is created before the map, and the named world is built last, when both exist.
    EXPECT_EQ(s.TakeLog(), (CallLog{"create ocean", "create map", "BuildWorld \"Terra\""}));
    ASSERT_NE(gMapMgr, nullptr);
    // The global pointer and the manager table must name the same object. Were one of them left
    // behind when the world is created again, code using the other would work on a different map.
    EXPECT_EQ(gMapMgr, GameManager(GameManagerKind::kMap));
    ASSERT_NE(gOcean, nullptr);
    EXPECT_EQ(gOcean, GameManager(GameManagerKind::kOcean));

    gRestoringGame = true;
    Sim().CreateWorld(false, "ignored");
    EXPECT_EQ(s.TakeLog(), (CallLog{"create ocean", "create map"}));
    ASSERT_NE(gMapMgr, nullptr);
    // Restoring allocates the full tile array but builds no world: there are no zones, and zone
    // ids start again from 0, so that the records read afterwards fill an empty map.
    EXPECT_EQ(gMapMgr->fTiles.size(), 6480u);
    EXPECT_EQ(gOcean->fZoneCount, 0);
    EXPECT_EQ(gNextZoneId, 0);
}

// One case: the role and player type going in, the class expected, and the log line its
// initialisation must leave.
struct ClassRow {
    TNetRole role;
    int16_t playerType;
    const char* className; // null: no power
    std::string init;
};

TEST_F(SimGame, PlayerTypeAndRoleChooseTheGreatPowerClass) {
    // Types 1 to 4 are the valid ones, so 0 and 5 lie just outside on either side and must give no
    // power. In the computer's line "TAutoGreatPower 2 2 1 4 1" the first number is the power, and
    // the last three are its interior, foreign and defence personalities.
    const ClassRow rows[] = {
        {kNetSingle, kPlayerHuman, kGreatPowerClass, "TGreatPower 2 1"},
        {kNetHost, kPlayerHuman, kHostGreatPowerClass, "THostGreatPower 2 1"},
        {kNetClient, kPlayerHuman, kClientGreatPowerClass, "TClientGreatPower 2 1"},
        {kNetSingle, kPlayerComputer, kAutoGreatPowerClass, "TAutoGreatPower 2 2 1 4 1"},
        {kNetHost, kPlayerRemoteHuman, kProxyGreatPowerClass, "TProxyGreatPower 2 1"},
        {kNetClient, kPlayerRemote, kRemoteGreatPowerClass, "TRemoteGreatPower 2 0"},
        {kNetSingle, 0, nullptr, ""},
        {kNetSingle, 5, nullptr, ""},
    };
    gRestoringGame = true; // only the class and its initialisation
    for (const ClassRow& row : rows) {
        SetRole(row.role);
        Sim().fPlayerType[2] = row.playerType;
        Sim().CreateGreatPower(2, false);
        const CallLog log = s.TakeLog();
        if (row.className == nullptr) {
            // The row before the type 0 row left a country in this entry. Finding it empty shows
            // that the old country is removed even when no new one follows.
            EXPECT_EQ(CountryObject(2), nullptr) << row.playerType;
            // Checks the factory as well as the table: an unknown type must not create an object
            // that is then dropped.
            EXPECT_EQ(std::count_if(log.begin(), log.end(),
                                    [](const std::string& l) { return l.rfind("create", 0) == 0; }),
                      0);
            continue;
        }
        ASSERT_NE(Country(2), nullptr) << row.className;
        EXPECT_EQ(Country(2)->ClassName(), row.className);
        EXPECT_NE(std::find(log.begin(), log.end(), "create " + std::string(row.className)), log.end());
        EXPECT_NE(std::find(log.begin(), log.end(), row.init), log.end()) << row.className;
    }
    // The minors depend on the role alone: a host creates the same class as single play, and a
    // client gets the remote one.
    for (const auto& [role, className] : {std::pair{kNetSingle, kMinorClass}, {kNetHost, kMinorClass},
                                          {kNetClient, kRemoteMinorClass}}) {
        SetRole(role);
        Sim().CreateMinor(9);
        ASSERT_NE(Country(9), nullptr);
        EXPECT_EQ(Country(9)->ClassName(), className);
    }
}

// The log of a new game's (or a rebuilt game's) countries in single play with the default
// set-up: great powers 6 down to 0, then the minors, then the managers' new-game steps.
CallLog SinglePlayCountries(bool newGame) {
    CallLog log;
    // Power 0 is left out of the loop because the default set-up makes it the human player. It is
    // created last of the great powers, from another class and with other steps.
    for (int i = 6; i >= 1; --i) {
        const std::string id = std::to_string(i);
        const GameSetup& d = kDefaultSetup;
        log.push_back("create TAutoGreatPower");
        log.push_back("TAutoGreatPower " + id + " 2 " + std::to_string(d.fInteriorPersonality[i]) + ' ' +
                      std::to_string(d.fForeignPersonality[i]) + ' ' + std::to_string(d.fDefensePersonality[i]));
        if (newGame) {
            // A computer's power gets defensive missions between its city and its unit names. The
            // player's power below has no such step.
            log.insert(log.end(), {"SetUpStartingCity " + id, "CreateDefensiveMissions " + id, "NameNewUnits " + id});
        }
    }
    log.insert(log.end(), {"create TGreatPower", "TGreatPower 0 1"});
    if (newGame) {
        // The player's starting units are named at once, as the computers' are.
        log.insert(log.end(), {"SetUpStartingCity 0", "NameNewUnits 0"});
    }
    // Outside the newGame test on purpose: a rebuilt game names the local power too.
    log.push_back("SetName 0 Ruritania");
    // Sixteen minors, ids 7 to 22. In a new game each adds the same unit twice at its capital, so
    // the two equal lines are intended.
    for (int i = 7; i < 23; ++i) {
        const std::string id = std::to_string(i);
        log.insert(log.end(), {"create TMinor", "TMinor " + id});
        if (newGame) {
            log.insert(log.end(), {"CreateInitialForces " + id, "AddUnitAtCapital " + id + " 2 0 2 -1",
                                   "AddUnitAtCapital " + id + " 2 0 2 -1", "NameNewUnits " + id});
        }
    }
    log.push_back("SetUpNewGame");
    if (newGame) {
        log.insert(log.end(), {"NewGame", "DrawReleaseTurns"});
    }
    // These two events are recorded in both modes and close the log; the test that reads a record
    // relies on the second being the last line.
    log.insert(log.end(), {"RecordMiscEvent 999 1 1", "RecordMiscEvent 999 2 1"});
    return log;
}

TEST_F(SimGame, CountriesOfANewGameAndOfARebuiltOneAreCreatedInOrder) {
    for (const bool newGame : {true, false}) {
        // The flag has to be the opposite of the argument, as for the managers. The new game comes
        // first so that the rebuilt one has countries to replace.
        gRestoringGame = !newGame;
        // Cleared so that the 0 checked below must come from this call, which finds the human-run
        // power again in both rounds.
        Sim().fLocalPower = -1;
        Sim().CreateCountries(newGame);
        CallLog log = s.TakeLog();
        log.erase(std::remove_if(log.begin(), log.end(),
                                 [](const std::string& l) { return l.rfind("Free", 0) == 0; }),
                  log.end()); // the second round replaces the first round's countries
        EXPECT_EQ(log, SinglePlayCountries(newGame)) << newGame;
        EXPECT_EQ(Sim().fLocalPower, 0);
        ASSERT_NE(Country(0), nullptr);
        EXPECT_EQ(Country(0)->properName, "Ruritania");
        for (int id = 0; id < kCountryCount; ++id) {
            EXPECT_TRUE(Sim().IsCountryAlive(static_cast<int16_t>(id))) << id;
        }
    }
}

TEST_F(SimGame, NetworkGamesTakeThePlayerTypesFromTheSlots) {
    // Indexed by great power, with the id of the player who holds the slot; 0 means nobody. For
    // player 5 as host, slot 0 becomes type 1 (human), slot 2 with player 9 becomes 3 (remote
    // human), and the empty slots become 2 (computer).
    s.slotHolders = {5, 0, 9, 0, 0, 0, 0};
    s.slotNames = {"Hostland", "", "Guestland", "", "", "", ""};
    // On the host (player 5): its own slot is human, a remote player's a proxy, an empty
    // one the computer's.
    SetRole(kNetHost);
    s.localPlayerId = 5;
    Sim().CreateCountries(true);
    CallLog log = s.TakeLog();
    EXPECT_EQ(std::vector<int16_t>(Sim().fPlayerType, Sim().fPlayerType + 7),
              (std::vector<int16_t>{1, 2, 3, 2, 2, 2, 2}));
    EXPECT_EQ(Country(0)->ClassName(), kHostGreatPowerClass);
    EXPECT_EQ(Country(2)->ClassName(), kProxyGreatPowerClass);
    EXPECT_EQ(Country(2)->name, "Guestland");
    EXPECT_EQ(Country(2)->properName, "Guestland");
    EXPECT_EQ(Country(0)->name, "Hostland");
    const auto at = [&log](const std::string& line) { return std::find(log.begin(), log.end(), line); };
    EXPECT_LT(at("SetUpStartingCity 2"), at("SetRelation 2 2 256"));
    // The host's own starting city is set up with sending suspended.
    const auto city = at("SetUpStartingCity 0");
    // Needed before the two lines below, which read the entries next to this one. They must be
    // direct neighbours, so nothing else runs while sending is suspended.
    ASSERT_NE(city, log.end());
    EXPECT_EQ(*(city - 1), "SetSendingSuspended 1");
    EXPECT_EQ(*(city + 1), "SetSendingSuspended 0");
    // Every human player's starting units are named with the city, as the computers' are.
    for (const std::string power : {"0", "2"}) {
        // A missing line is found as log.end(), which comes after every real entry and would
        // satisfy the order check below, so its presence is asserted first.
        ASSERT_NE(at("NameNewUnits " + power), log.end()) << power;
        EXPECT_LT(at("SetUpStartingCity " + power), at("NameNewUnits " + power)) << power;
    }

    // On a client (player 9) every other slot is a remote power, every minor remote.
    SetRole(kNetClient);
    s.localPlayerId = 9;
    Sim().CreateCountries(false);
    // Seen by player 9, slot 2 is human and the other six are remote, the empty ones included: a
    // client does not run computer powers itself.
    EXPECT_EQ(std::vector<int16_t>(Sim().fPlayerType, Sim().fPlayerType + 7),
              (std::vector<int16_t>{4, 4, 1, 4, 4, 4, 4}));
    EXPECT_EQ(Country(2)->ClassName(), kClientGreatPowerClass);
    EXPECT_EQ(Country(0)->ClassName(), kRemoteGreatPowerClass);
    EXPECT_EQ(Country(0)->name, "Hostland");
    EXPECT_EQ(Country(15)->ClassName(), kRemoteMinorClass);
    EXPECT_EQ(Sim().fLocalPower, 2);

    // A loaded game keeps the types it was saved with, whoever holds the slots now.
    s.slotHolders = {0, 0, 0, 0, 0, 0, 9};
    // The flag, not the argument, protects the saved types: the call above passed false as well
    // and did read the slots. Player 9 now sits in slot 6, yet the local power stays 2, where the
    // saved human type is.
    gRestoringGame = true;
    Sim().CreateCountries(false);
    EXPECT_EQ(std::vector<int16_t>(Sim().fPlayerType, Sim().fPlayerType + 7),
              (std::vector<int16_t>{4, 4, 1, 4, 4, 4, 4}));
    EXPECT_EQ(Sim().fLocalPower, 2);
}

TEST_F(SimGame, AbsentClassesAndDeadCountriesLeaveTheirEntriesEmpty) {
    // Two separate causes of an empty entry: powers 1 to 6 have no class to be made from, and
    // power 0 is marked as out of the game before the countries are created.
    spy.missingClasses = {kAutoGreatPowerClass};
    Sim().fCountryAlive[0] = 0;
    NewGame();
    for (int id = 0; id < 7; ++id) {
        EXPECT_EQ(CountryObject(id), nullptr) << id;
        EXPECT_FALSE(Sim().IsCountryAlive(static_cast<int16_t>(id)));
    }
    EXPECT_NE(CountryObject(7), nullptr);
    // The stored flag and IsCountryAlive can differ. The flag still says 1 for power 3, while the
    // query above is false because there is no object in the table.
    EXPECT_EQ(Sim().fCountryAlive[3], 1); // still in the game as far as the record goes

    // A great power's id makes no minor; an id beyond the minors frees the one there.
    Sim().CreateMinor(3);
    EXPECT_EQ(CountryObject(3), nullptr);
    // With 15 minors the valid ids are 7 to 21, so 22 is the first one past the end. The single
    // "Free 22" in the log also shows that the call with id 3 did nothing.
    Sim().fNumMinors = 15;
    Sim().CreateMinor(22);
    EXPECT_EQ(CountryObject(22), nullptr);
    EXPECT_EQ(s.TakeLog(), (CallLog{"Free 22"}));
}

TEST_F(SimGame, RemovedPowerIsFreedAndForgottenByDiplomacyAndItsEnemies) {
    AddCountry(0, kGreatPowerClass);
    AddCountry(3);
    AddCountry(5).overlordCode = 103; // a colony keeps its targets
    Sim().RemoveCountry(3);
    // The object goes first, then its relations, then the war targets of the remaining powers.
    // Power 0 is told to drop power 3, and colony 5 gets no such call.
    EXPECT_EQ(s.TakeLog(), (CallLog{"Free 3", "ResetRelations 3", "ClearWarTarget 0 3"}));
    EXPECT_EQ(CountryObject(3), nullptr);
    EXPECT_EQ(Sim().fCountryAlive[3], 0);
    EXPECT_FALSE(Sim().IsCountryAlive(3));
    EXPECT_FALSE(Sim().IsCountryAlive(5)); // a colony
    EXPECT_TRUE(Sim().IsCountryAlive(0));
    // The valid ids run from 0 to 22. The query must answer false just outside them, without
    // reading past the table.
    EXPECT_FALSE(Sim().IsCountryAlive(23));
    EXPECT_FALSE(Sim().IsCountryAlive(-1));
}

// One phase run under one role, with the exact calls in order and the number of steps it must
// post.
struct StepRow {
    TNetRole role;
    int32_t phase;
    CallLog calls;
    int posts;
};

TEST_F(SimGame, PerTurnStepsReachTheExistingPowersAndTheManagers) {
    AddCountry(0, kGreatPowerClass);
    AddCountry(3).remote = true; // its cities are run elsewhere
    AddCountry(5).overlordCode = 104;
    Sim().fLocalPower = 0;
    s.continueChains = true;
    // The roles differ as follows: a client leaves the province values and the naval part of the
    // military phase out, and a host adds BeginPhase and SendTradeManager to the trade phase.
    // Colony 5 appears nowhere, and remote power 3 is missing from the city phase.
    const StepRow rows[] = {
        {kNetSingle, kPhEverybodyDoCivilians, {"ResolveLandSales", "DoCivilians 0", "DoCivilians 3"}, 1},
        {kNetSingle, kPhEverybodyDoMilitary,
         {"ComputeProvinceValues", "ChooseTarget 0", "DoMilitary 0", "ChooseTarget 3", "DoMilitary 3",
          "DeleteBattleReports", "StartNavalPhase 1", "ResolveEncounters"}, 1},
        {kNetClient, kPhEverybodyDoMilitary,
         {"ChooseTarget 0", "DoMilitary 0", "ChooseTarget 3", "DoMilitary 3", "DeleteBattleReports"}, 1},
        {kNetSingle, kPhEverybodyDoTrade,
         {"UpdateMinorPreferences", "PlayMusic 17", "ShowScreen 8500 0", "ClearTradeNotices 3",
          "ClearTradeNotices 0", "ResetCounters", "CollectOffers", "CollectMinorRevisions", "TallyOffers",
          "UpdatePrices", "CalculateDealOrder", "BeginDealResolution"}, 1},
        {kNetHost, kPhEverybodyDoTrade,
         {"UpdateMinorPreferences", "BeginPhase 7 9", "PlayMusic 17", "ShowScreen 8500 0",
          "ClearTradeNotices 3", "ClearTradeNotices 0", "ResetCounters", "CollectOffers",
          "CollectMinorRevisions", "TallyOffers", "UpdatePrices", "CalculateDealOrder", "SendTradeManager",
          "BeginDealResolution"}, 1},
        {kNetSingle, kPhEverybodyDoCity,
         {"DoCity 0", "CityTurnStep 0", "UpdateCityAndRewards 0", "EndOfTurnEconomy 0"}, 1},
    };
    for (const StepRow& row : rows) {
        SetRole(row.role);
        Sim().fPhase = row.phase;
        EXPECT_EQ(h.Step(), row.posts) << row.phase;
        EXPECT_EQ(s.TakeLog(), row.calls) << row.role << ' ' << row.phase;
    }

    // A power left without provinces in the city phase leaves the game.
    SetRole(kNetSingle);
    // The removal comes before the first city is run, with the same three calls as RemoveCountry.
    // It happens although power 3 is remote and would take no other part in this phase.
    Country(3)->provinceCount = 0;
    Sim().fPhase = kPhEverybodyDoCity;
    h.Step();
    EXPECT_EQ(s.TakeLog(), (CallLog{"Free 3", "ResetRelations 3", "ClearWarTarget 0 3", "DoCity 0",
                                    "CityTurnStep 0", "UpdateCityAndRewards 0", "EndOfTurnEconomy 0"}));

    UpdateAllMissions(5);
    // The two ratings are worked out once, ahead of the missions. Power 0 is the one left to
    // update: 3 has been removed and 5 is a colony.
    EXPECT_EQ(s.TakeLog(), (CallLog{"ComputeProvinceValues", "RateMilitaryStrength", "UpdateMissions 0 5"}));
}

// A ruler who loses the game inside a loop over the great powers asks for a new game; the
// game must not be freed under the loop, and the step stops there.
TEST_F(SimGame, GameOverInsideAStepEndsTheGameThroughOnePostedRequest) {
    for (const TNetRole role : {kNetSingle, kNetHost}) {
        SetRole(role);
        NewGame();
        // The games are told apart by serial number, since the new manager could be allocated at
        // the address of the old one.
        const uint32_t endingSerial = Sim().GameSerial();
        SpyCountry* bankrupt = Country(3);
        bool stillThere = false;
        // Called from inside the loop over the powers. It records whether the country, the game
        // and the trade manager still exist after both requests, because by the time Step returns
        // the old game has been replaced.
        bankrupt->onMoneyLenders = [&] {
            StartNewGame();
            StartNewGame(); // asked twice: one restart
            stillThere = CountryObject(3) == bankrupt && Sim().GameSerial() == endingSerial && GameManager(GameManagerKind::kTrade);
        };
        gAutoTurnCount = 3;
        Sim().fPhase = kPhMoneyLenders;
        EXPECT_EQ(h.Step(), 1); // the new game's first step
        EXPECT_TRUE(stillThere);
        EXPECT_EQ(gAutoTurnCount, 0);

        const CallLog log = s.TakeLog();
        const auto at = [&log](const std::string& line) { return std::find(log.begin(), log.end(), line); };
        // The loop runs downwards: powers 6, 5 and 4 have their turn, 3 asks for the new game, and
        // 2 is never reached.
        EXPECT_EQ(log.front(), "DoMoneyLenders 6");
        EXPECT_EQ(at("DoMoneyLenders 2"), log.end()); // the step stopped at power 3
        EXPECT_LT(at("DoMoneyLenders 3"), at("Free 3"));
        EXPECT_EQ(at("SendNewGame") != log.end(), role == kNetHost);
        EXPECT_EQ(log.back(), "create view");
        EXPECT_EQ(std::count(log.begin(), log.end(), "create view"), 1);
        EXPECT_GT(Sim().GameSerial(), endingSerial); // a new game, wherever it was allocated
        EXPECT_EQ(Sim().fPhase, kPhInitializeGame);
        // The restart returns a host to single play and leaves the country and manager tables
        // empty until the new game fills them.
        EXPECT_EQ(Sim().fNetMode, kNetSingle);
        EXPECT_EQ(CountryObject(3), nullptr);
        EXPECT_EQ(GameManager(GameManagerKind::kTrade), nullptr);
    }
}

// The game reaches turn 40 and every player is told it is over. A single game and a network
// game's host end at once, the host telling every machine to begin anew; a client's game
// waits for that word, posting nothing, so that no machine ends before the host's game.
TEST_F(SimGame, AtTheLastTurnTheGameEndsAndAClientWaitsForTheHostsEnd) {
    TestStrings strings{{{GameStringId(10060, 0), "The age has passed."}}};
    for (const TNetRole role : {kNetSingle, kNetHost, kNetClient}) {
        SCOPED_TRACE(role);
        SetRole(role);
        NewGame();
        const uint32_t serial = Sim().GameSerial();
        // The calendar is put at turn 39 because the start of a turn moves it on before testing
        // for the end. The client, whose game is not replaced, can therefore be seen standing at
        // kLastTurn.
        Sim().fYear = 20;
        Sim().fSeason = 1; // turn 39 is over
        Sim().fPhase = kPhStartTurn;
        const int posted = h.Step();
        const CallLog log = s.TakeLog();
        ASSERT_FALSE(log.empty());
        EXPECT_EQ(log.front(), "ShowNotice 3 \"\" \"The age has passed.\"");
        EXPECT_EQ(std::count(log.begin(), log.end(), "SendNewGame"), role == kNetHost ? 1 : 0);
        if (role == kNetClient) {
            EXPECT_EQ(posted, 0);
            EXPECT_EQ(Sim().GameSerial(), serial) << "the game waits for the host's word";
            EXPECT_FALSE(Sim().IsEnding());
            EXPECT_EQ(Sim().TurnNumber(), kLastTurn);
        } else {
            EXPECT_EQ(posted, 1) << "the new game's first step";
            EXPECT_GT(Sim().GameSerial(), serial);
            EXPECT_EQ(Sim().fPhase, kPhInitializeGame);
        }
    }
}

TEST_F(SimGame, AnEndingGameRunsAndPostsNoFurtherSteps) {
    StartNewGame();
    EXPECT_TRUE(Sim().IsEnding());
    Sim().fPhase = kPhEverybodyDoCivilians;
    // Both calls must return at once. A phase run here would work on a game about to be replaced,
    // and a posted step would raise the count drained below.
    Sim().DoPhase();
    Sim().PostNextPhase();
    EXPECT_TRUE(s.TakeLog().empty());
    // One request was waiting, and running it posts the new game's first step, which the same
    // drain runs as well.
    EXPECT_EQ(h.headless.drain(), 2u); // the restart and the new game's first step
    EXPECT_FALSE(Sim().IsEnding());
}

TEST_F(SimGame, ResetStartsAFreshCalendarAndSeedsFromTheClock) {
    // The preferences lie in the user data folder, which does not exist until something makes it.
    ASSERT_TRUE(plat::MakeUserDataFolder());
    // The length is given because the text holds zero bytes; without it the string would end at
    // the first of them, after one byte.
    WriteFile(PreferencesPath(), std::string("\x01\x00\x01\x00\x20\x00", 6));
    Sim().fSeason = 1;
    Sim().fYear = 9;
    Sim().fLocalPower = 4;
    Sim().fPhase = kPhMap;
    Sim().fFlags = 0x10;
    Sim().fDifficulty = 3;
    gDeveloperMode = true;
    Sim().Reset();
    EXPECT_EQ(Sim().fSeason, 3);
    EXPECT_EQ(Sim().fYear, 0);
    EXPECT_EQ(Sim().fLocalPower, -1);
    EXPECT_EQ(Sim().fPhase, kPhInitializeGame);
    EXPECT_EQ(Sim().fFlags, 0);
    EXPECT_EQ(Sim().fDifficulty, 0);
    EXPECT_EQ(Sim().fPrefs[kPrefTacticalLandBattles], 1);
    EXPECT_EQ(Sim().fPrefs[kPrefSoundVolume], 32);
    EXPECT_FALSE(gDeveloperMode);
    // The generator's state is its seed, so it must equal the harness's fixed clock. With the real
    // clock this could not be checked.
    EXPECT_EQ(GameRandomGenerator().State(), PhaseHarness::kSeconds);
}

TEST_F(SimGame, TextOperationsWrapTheEngineText) {
    TestStrings strings({{GameStringId(10001, 7), "Coal"}, {GameStringId(10000, 3), "Autumn"},
                         {GameStringId(500, 0), "[1] and [2]"}, {GameStringId(500, 1), "tea"}});
    AddCountry(9, kMinorClass).name = "Valdor";
    std::string text;
    Sim().FormatMoney(-1234567, text);
    EXPECT_EQ(text, "-$1,234,567");
    Sim().FormatOrdinal(22, text);
    EXPECT_EQ(text, "22nd");
    Sim().GetString(10001, 7, text);
    EXPECT_EQ(text, "Coal");
    // Reads the same string as the line above: commodity 7 is entry 7 of list 10001.
    Sim().GetCommodityName(7, text);
    EXPECT_EQ(text, "Coal");
    // No season is set here; a fresh manager starts in season 3, which picks entry 3 of list
    // 10000.
    Sim().GetSeasonName(text);
    EXPECT_EQ(text, "Autumn");
    Sim().ExpandTextTemplate(text, "[1] meets [2]", {"A", "B"});
    EXPECT_EQ(text, "A meets B");
    // The template is itself a string, entry 0 of list 500, and its arguments are string ids that
    // are looked up before they are put in: (500, 1) gives "tea" and (10001, 7) gives "Coal".
    Sim().ExpandListTemplate(text, 500, 0, {{500, 1}, {10001, 7}});
    EXPECT_EQ(text, "tea and Coal");
    // The first number decides the kind of notice and the second is the country. Here 7 is read as
    // a commodity, while the negative code below picks a diplomatic message.
    Sim().BuildDiplomacyNotice(text, {7, 9});
    EXPECT_EQ(text, "Shortage of Coal in Valdor.");
    Sim().BuildDiplomacyNotice(text, {-302, 9});
    EXPECT_EQ(text, "Valdor has rejected our offer of an alliance");
}

// --- the saved record ----------------------------------------------------------------------

std::vector<uint8_t> RecordOf(TObject& object) {
    plat::ByteBuffer bytes;
    THandleStream stream;
    stream.SetHandle(&bytes, 64);
    object.WriteTo(stream);
    // Copies up to the stream's position, so the result is as long as what was written, whatever
    // size the buffer has grown to.
    return std::vector<uint8_t>(bytes.data(), bytes.data() + stream.GetPosition());
}

// Reads a record as a load does (restore mode, the given file version).
void ReadRecord(TObject& object, std::vector<uint8_t> record, int32_t version = 43) {
    plat::ByteBuffer bytes(record.size());
    std::copy(record.begin(), record.end(), bytes.data());
    THandleStream stream;
    stream.SetHandle(&bytes, 64);
    // Both globals are left set when this returns or throws, so code that follows in the same test
    // runs in restore mode.
    gStreamVersion = version;
    gRestoringGame = true;
    object.ReadFrom(stream);
    // The read must use up the record exactly. A field skipped or read twice for some version
    // fails here even if the values checked later happen to match.
    EXPECT_EQ(stream.GetPosition(), static_cast<int32_t>(record.size()));
}

int32_t LittleLong(const std::vector<uint8_t>& b, size_t at) {
    // The top byte is made unsigned before the shift, since moving a set high bit into the sign of
    // an int may be undefined. Four bytes of 0xFF give -1.
    return static_cast<int32_t>(b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24);
}
int16_t LittleShort(const std::vector<uint8_t>& b, size_t at) {
    // The cast brings back the sign: two bytes of 0xFF make 65535 as an int and -1 as a short.
    return static_cast<int16_t>(b[at] | b[at + 1] << 8);
}

TEST_F(SimGame, RecordIsWrittenFieldByFieldInItsLayout) {
    Sim().fSeason = 1;
    Sim().fYear = 12;
    Sim().fLocalPower = 2;
    Sim().fPhase = 0x12345;
    Sim().fPhaseRunning = kPhMap;
    Sim().fPrevPhase = kOptPhCity;
    Sim().fPrevPhaseRunning = -1;
    Sim().fNumPowers = 6;
    Sim().fFlags = 0x1010;
    Sim().fDifficulty = 4;
    Sim().fInteriorPersonality[6] = 0x0102;
    Sim().fUseFixedMap = 1;
    Sim().fCountryAlive[1] = 0;
    Sim().fPrefs[kPrefBriefings] = 1;
    const std::vector<uint8_t> r = RecordOf(Sim());
    // The offsets follow from the sizes: seven shorts end at 14, four longs at 30, and the single
    // difficulty byte puts the set-up block at 31. After the long network flag come four arrays of
    // seven shorts, at 35, 49, 63 and 77, then the fixed map at 91.
    ASSERT_EQ(r.size(), 193u);
    EXPECT_EQ(LittleShort(r, 0), 1);
    EXPECT_EQ(LittleShort(r, 2), 12);
    EXPECT_EQ(LittleShort(r, 4), 2);
    EXPECT_EQ(LittleShort(r, 6), 0x2345); // the low two bytes of each phase
    EXPECT_EQ(LittleShort(r, 8), kPhMap);
    EXPECT_EQ(LittleShort(r, 10), kOptPhCity);
    EXPECT_EQ(LittleShort(r, 12), -1);
    EXPECT_EQ(LittleLong(r, 14), 0);
    EXPECT_EQ(LittleLong(r, 18), 6);
    EXPECT_EQ(LittleLong(r, 22), 16);
    EXPECT_EQ(LittleLong(r, 26), 0x1010);
    EXPECT_EQ(r[30], 4);
    EXPECT_EQ(LittleLong(r, 31), 0);                   // set-up block: network flag,
    EXPECT_EQ(LittleShort(r, 35), kPlayerHuman);       // player types,
    EXPECT_EQ(LittleShort(r, 37), kPlayerComputer);
    EXPECT_EQ(LittleShort(r, 49), 2);                  // interior,
    EXPECT_EQ(LittleShort(r, 61), 0x0102);
    EXPECT_EQ(LittleShort(r, 63), 3);                  // foreign,
    EXPECT_EQ(LittleShort(r, 77), 3);                  // defence personalities,
    EXPECT_EQ(LittleLong(r, 91), 1);                   // fixed map
    // Each flag takes four bytes with the highest first, unlike the fields around it: 0 0 0 1 is
    // country 0 alive, and four zeros are country 1 removed. The 23 flags fill 95 to 186, so the
    // role follows at 187.
    EXPECT_EQ((std::vector<uint8_t>(r.begin() + 95, r.begin() + 103)),
              (std::vector<uint8_t>{0, 0, 0, 1, 0, 0, 0, 0})); // countries alive, big-endian
    EXPECT_EQ(LittleLong(r, 187), kNetSingle);
    EXPECT_EQ(LittleShort(r, 191), 1);

    // A network game's record holds the multiplayer manager's before the last word.
    SetRole(kNetHost);
    s.multiplayerRecord = 0x5A5A;
    const std::vector<uint8_t> n = RecordOf(Sim());
    // Four bytes more than in single play. The multiplayer value sits at 191 and moves the
    // briefings word to 195, so a reader must know the role before it can find that word.
    ASSERT_EQ(n.size(), 197u);
    EXPECT_EQ(LittleLong(n, 187), kNetHost);
    EXPECT_EQ(LittleLong(n, 191), 0x5A5A);
}

TEST_F(SimGame, ReadingTheRecordRebuildsTheGameAndResumesOnTheMap) {
    Sim().fSeason = 1;
    Sim().fYear = 8;
    Sim().fPhase = kPhDealBook;
    Sim().fDifficulty = 2;
    Sim().fNumPowers = 3;       // as the game counted them: a colony no longer counts
    Sim().fCountryAlive[5] = 0; // removed: it does not come back
    Sim().fPlayerType[0] = kPlayerComputer;
    Sim().fPlayerType[1] = kPlayerHuman;
    Sim().fPrefs[kPrefBriefings] = 1;
    const std::vector<uint8_t> record = RecordOf(Sim());

    TSimMgr* other = gSimMgr;
    // The record is read into a fresh manager, so the values checked below cannot be left over
    // from the one that wrote them. The old manager is kept and freed at the end.
    gSimMgr = new TSimMgr();
    ReadRecord(Sim(), record);
    const CallLog log = s.TakeLog();
    EXPECT_EQ(log.front(), "SelectAssetGroup 1");
    // Entry 0 is the asset group, 1 to 9 the nine managers, and 10 and 11 the ocean and the map.
    // The countries come after these.
    EXPECT_EQ(CallLog(log.begin() + 1, log.begin() + 10), ManagerCreation());
    EXPECT_EQ(CallLog(log.begin() + 10, log.begin() + 12), (CallLog{"create ocean", "create map"}));
    EXPECT_EQ(std::count(log.begin(), log.end(), "SetUpStartingCity 0"), 0); // restore mode
    EXPECT_EQ(log.back(), "RecordMiscEvent 999 2 1");
    EXPECT_EQ(CountryObject(5), nullptr);
    EXPECT_NE(CountryObject(6), nullptr);
    EXPECT_EQ(Sim().fNumPowers, 3);
    EXPECT_EQ(Sim().fYear, 8);
    EXPECT_EQ(Sim().fDifficulty, 2);
    EXPECT_EQ(Sim().fPrefs[kPrefBriefings], 1);
    // Worked out from the player types, where power 1 is the human.
    EXPECT_EQ(Sim().fLocalPower, 1); // the human-run power
    // The record was saved in the deal book phase, but a restored game resumes on the map whatever
    // phase it holds.
    EXPECT_EQ(Sim().fPhase, kPhMap);
    EXPECT_EQ(h.headless.drain(), 1u); // the step that resumes on the map
    other->Free();
}

TEST_F(SimGame, RecordVersionGatesDecideWhatIsRead) {
    Sim().fDifficulty = 3;
    Sim().fPrefs[kPrefBriefings] = 1;
    std::vector<uint8_t> record = RecordOf(Sim());
    // The difficulty byte is read from version 32 on and the briefings word from version 36 on.
    // The cases sit on both sides of each limit.
    const struct {
        int32_t version;
        bool difficulty;
        bool briefings;
    } cases[] = {{31, false, false}, {32, true, false}, {35, true, false}, {36, true, true}};
    for (const auto& c : cases) {
        std::vector<uint8_t> r = record;
        if (!c.briefings) {
            r.resize(r.size() - 2);
        }
        if (!c.difficulty) {
            // Byte 30 is the difficulty. With the last word gone too, the record for version 31
            // has 193 - 2 - 1 = 190 bytes.
            r.erase(r.begin() + 30);
        }
        auto* fresh = new TSimMgr();
        // Set to 0 so that a version without the word is seen to leave the field alone.
        fresh->fPrefs[kPrefBriefings] = 0;
        ReadRecord(*fresh, r, c.version);
        EXPECT_EQ(fresh->fDifficulty, c.difficulty ? 3 : 0) << c.version;
        EXPECT_EQ(fresh->fPrefs[kPrefBriefings], c.briefings ? 1 : 0) << c.version;
        fresh->Free();
        s.TakeLog();
    }
}

TEST_F(SimGame, RecordsAtTheEdgesOfTheirRangesAreRead) {
    // The phases a record may hold run 1..23 and 100..113; the counts, 0 to every power and
    // minor; the personalities 0..5.
    Sim().fPhase = kPhElectionLost;
    Sim().fPhaseRunning = kOptPhDealBook;
    Sim().fPrevPhase = kOptPhCredits;
    Sim().fPrevPhaseRunning = kPhInitializeGame;
    Sim().fNumPowers = 0;
    Sim().fNumMinors = kMinorCount;
    for (int i = 0; i < kGreatPowerCount; ++i) {
        // Alternates between the two ends of the range, so that both 0 and 5 are read within one
        // record.
        Sim().fInteriorPersonality[i] = static_cast<int16_t>(i % 2 ? 5 : 0);
        Sim().fForeignPersonality[i] = 5;
        Sim().fDefensePersonality[i] = 0;
    }
    const std::vector<uint8_t> record = RecordOf(Sim());
    auto* fresh = new TSimMgr();
    ReadRecord(*fresh, record);
    EXPECT_EQ(fresh->fPrevPhase, kOptPhCredits);
    EXPECT_EQ(fresh->fPhaseRunning, kOptPhDealBook);
    EXPECT_EQ(fresh->fInteriorPersonality[1], 5);
    fresh->Free();
    s.TakeLog();
}

TEST_F(SimGame, ABadRecordIsRefusedBeforeAnythingChanges) {
    const std::vector<uint8_t> good = RecordOf(Sim());
    SetRole(kNetHost);
    // Written under the host role, so it carries a network role and the extra multiplayer value.
    // It is a sound record, refused below just because the running game is single play.
    const std::vector<uint8_t> network = RecordOf(Sim());
    SetRole(kNetSingle);
    s.TakeLog();
    // Overwrites bytes in place and keeps the length, so the changed field is the one reason for
    // the refusal. Values are given with the low byte first: {0xFE, 0xFF} is -2.
    const auto patched = [&good](size_t at, std::vector<uint8_t> bytes) {
        std::vector<uint8_t> r = good;
        std::copy(bytes.begin(), bytes.end(), r.begin() + static_cast<long>(at));
        return r;
    };
    // Most values lie one step outside their range. Phases 24 and 99 fall in the gap between 23
    // and 100, while 0 and 114 lie beyond its outer ends. The offset 49 + 2 * 3 = 55 is the
    // interior personality of power 3.
    const struct {
        const char* what;
        std::vector<uint8_t> record;
        TNetRole running;
    } cases[] = {
        {"season 4", patched(0, {4, 0}), kNetSingle},
        {"negative year", patched(2, {0xFF, 0xFF}), kNetSingle},
        {"local power 7", patched(4, {7, 0}), kNetSingle},
        {"local power -2", patched(4, {0xFE, 0xFF}), kNetSingle},
        {"difficulty 5", patched(30, {5}), kNetSingle},
        {"next phase 0", patched(6, {0, 0}), kNetSingle},
        {"running phase 24", patched(8, {24, 0}), kNetSingle},
        {"previous phase 99", patched(10, {99, 0}), kNetSingle},
        {"previous running phase 114", patched(12, {114, 0}), kNetSingle},
        {"8 great powers", patched(18, {8, 0, 0, 0}), kNetSingle},
        {"negative great powers", patched(18, {0xFF, 0xFF, 0xFF, 0xFF}), kNetSingle},
        {"17 minors", patched(22, {17, 0, 0, 0}), kNetSingle},
        {"negative minors", patched(22, {0xFF, 0xFF, 0xFF, 0xFF}), kNetSingle},
        {"interior personality 6", patched(49 + 2 * 3, {6, 0}), kNetSingle},
        {"foreign personality -1", patched(63, {0xFF, 0xFF}), kNetSingle},
        {"defence personality 6", patched(77 + 2 * 6, {6, 0}), kNetSingle},
        {"network role 3", patched(187, {3, 0, 0, 0}), kNetSingle},
        {"network record in single play", network, kNetSingle},
        {"single-play record in a network game", good, kNetClient},
        {"short record", std::vector<uint8_t>(good.begin(), good.begin() + 100), kNetSingle},
    };
    for (const auto& c : cases) {
        SetRole(c.running);
        // A year that none of the records holds. The short record has sound fields up to its end
        // at byte 100, so a reader that stored them as it went would overwrite this before
        // failing.
        Sim().fYear = 77;
        EXPECT_THROW(ReadRecord(Sim(), c.record), TFailure) << c.what;
        EXPECT_EQ(Sim().fYear, 77) << c.what;
        EXPECT_EQ(Sim().fNetMode, c.running) << c.what;
        EXPECT_TRUE(s.TakeLog().empty()) << c.what; // nothing created, nothing read
        // No map exists, so the refusal came before the restore had created a world.
        EXPECT_EQ(GameManager(GameManagerKind::kMap), nullptr);
    }
}

} // namespace

} // namespace sim_mgr_game_test
