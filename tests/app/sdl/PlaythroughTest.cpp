// A game played through the screens by the automated person (support/ScreenPlayer.h,
// support/Playthrough.h), in the program's own loop: on SDL's dummy video driver and on the
// headless backend, a shortened game of a few turns with a save and a load halfway.
//
// KV_PLAYTHROUGH=full plays the whole game to its end instead (KV_PLAYTHROUGH=<n>: n turns);
// KV_PLAYTHROUGH_SEED=<s> plays seed s as the sweep does (tests/sweep): the person's choices
// seeded by s in the world of second 1000 + s - 1;
// KV_PLAYTHROUGH_DIFFICULTY=<0..4> that difficulty;
// KV_GALLERY=<folder> writes a PNG of each screen and window the run meets there;
// KV_PLAYTHROUGH_WINDOW=1 opens a real window on $DISPLAY (scripts/playthrough).

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>
#include <sstream>
#include <string>

#include "support/GameSpies.h"
#include "SdlProgramSupport.h"
#include "app/NorlaApp.h"
#include "app/Screenshot.h"
#include "engine/SimMgr.h"
#include "framework/Ids.h"
#include "port/plat/Platform.h"
#include "port/plat/Settings.h"
#include "port/plat/Tallies.h"
#include "services/TurnEngine.h"
#include "screens/map/MapDialog.h"
#include "services/ScreenNumbers.h"
#include "support/Playthrough.h"
#include "support/ProcessFigures.h"
#include "support/ScreenPlayer.h"
#include "support/paths/TestPaths.h"
#include "support/plat/ScopedFolders.h"
#include "support/HeadlessProgram.h"
#include "support/plat/ScopedHeadless.h"
#include "support/plat/ScopedHosts.h"
#include "support/sdl/WindowInput.h"
#include "sweep/SweepGame.h"

namespace playthrough_test {

namespace {

// The options of the run the environment asks for: a few turns, or the whole game.
PlaythroughOptions RunOptions() {
    PlaythroughOptions options;
    options.turns = 3;
    // The person's seed of a short game: a great power with a land border, so the war and the
    // battle come on the second turn.
    options.seed = 2;
    if (const char* asked = std::getenv("KV_PLAYTHROUGH")) {
        const std::string value = asked;
        if (value == "full") {
            options.turns = 0;
            options.everyRouteEveryTurn = false;
            // The whole game's person, on the same world: seed 2's person declares war on a
            // neighbour that takes its capital in turn 19, before the save halfway.
            options.seed = 1;
        } else if (const int turns = std::atoi(asked); turns > 0) {
            options.turns = turns;
        }
    }
    if (const char* seed = std::getenv("KV_PLAYTHROUGH_SEED")) options.seed = static_cast<std::uint32_t>(std::atoi(seed));
    if (const char* level = std::getenv("KV_PLAYTHROUGH_DIFFICULTY")) options.difficulty = std::atoi(level);
    return options;
}

// The clock's second that makes the world: 1000, or the sweep's world of the seed asked for.
std::uint32_t WorldClock() {
    const char* seed = std::getenv("KV_PLAYTHROUGH_SEED");
    return seed ? static_cast<std::uint32_t>(1000 + std::atoi(seed) - 1) : 1000u;
}

std::string NumberList(const std::map<std::int16_t, int>& seen, const std::set<std::int16_t>* among = nullptr) {
    std::ostringstream out;
    for (const auto& [number, passes] : seen)
        if (!among || among->count(number)) out << " " << number;
    return out.str();
}

// Plays the run on the program started in `loop` and checks what a short game must meet.
// `holdKey` holds Shift down or lets it go for the routes that click with it (none: those
// routes are left out). `battleRequired`: the war's
// battle must have been fought (on a backend whose timing cannot change the game's course).
void PlayAndCheck(plat::EventLoop& loop, PlayerHands& hands, const char* backend,
                  std::function<void(plat::VirtualKey, bool)> holdKey, bool battleRequired) {
    const TemplateCatalogue catalogue(std::string(KV_SOURCE_DIR) + "/assets/templates");
    ScreenPlayer::Options playerOptions;
    playerOptions.catalogue = &catalogue;
    ScreenPlayer player(loop, hands, playerOptions);
    PlaythroughOptions options = RunOptions();
    options.holdKey = std::move(holdKey);
    if (const char* gallery = std::getenv("KV_GALLERY")) {
        // The canvas as it stands, into the gallery under the name.
        options.snapshot = [gallery](const std::string& name) {
            const plat::Display& display = plat::Current().display();
            WritePng(std::string(gallery) + "/" + name + ".png", display.canvas(), display.colourTable());
        };
        player.onFirstSight = [&options](std::int16_t number) { options.snapshot(std::to_string(number)); };
    }
    PlaythroughLog log;
    const auto started = std::chrono::steady_clock::now();
    const std::string failure = player.Play([&](ScreenPlayer& person) { PlayAGame(person, options, log); });
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

    // The run's report: what it did, what it visited, and the run-wide tallies of missing
    // pictures and strings, placeholder panels met and failures shown.
    std::set<std::int16_t> met;
    for (const auto* seen : {&player.ScreensSeen(), &player.WindowsSeen()})
        for (const auto& [number, passes] : *seen)
            if (catalogue.Numbers().count(number)) met.insert(number);
    std::printf("[playthrough %s] power %d, difficulty %d, nation \"%s\"; %d turns ended, last turn %d; saved on turn "
                "%d, reloaded %s; game ended %s%s; %.1f s wall, %d loop passes\n",
                backend, log.power, log.difficulty, log.nation.c_str(), log.turnsPlayed, log.lastTurn, log.savedTurn,
                log.reloaded ? "yes" : "no", log.gameEnded ? "yes, by " : "no", log.endedBy.c_str(), seconds,
                player.PassCount());
    std::printf("[playthrough %s] screens and windows visited %zu of the %zu templates; screens:%s; windows:%s\n",
                backend, met.size(), catalogue.Numbers().size(),
                NumberList(player.ScreensSeen(), &catalogue.Numbers()).c_str(), NumberList(player.WindowsSeen()).c_str());
    std::printf("[playthrough %s] map modes shown:", backend);
    for (const int mode : log.mapModes) std::printf(" %s", mode == 0 ? "civilians" : mode == 1 ? "army" : "navy");
    std::printf("; overview map %s; %zu answers:", log.zoomedOut ? "shown" : "not shown", log.answers.size());
    for (const std::string& answer : log.answers) std::printf(" [%s]", answer.c_str());
    std::printf("\n[playthrough %s] routes:", backend);
    for (const std::string& route : log.routes) std::printf(" [%s]", route.c_str());
    const plat::Tallies& tallies = plat::RunTallies();
    std::printf("\n[playthrough %s] missing pictures %u, missing strings %u, placeholder panels %u, failures shown %u\n%s",
                backend, tallies.missingPictures, tallies.missingStrings, tallies.placeholderPanels,
                tallies.failuresShown, tallies.Report().c_str());
    std::printf("[playthrough %s] resident memory at the end %.1f MB, at most %.1f MB\n", backend,
                StatusMegabytes("VmRSS:"), std::max(StatusMegabytes("VmRSS:"), StatusMegabytes("VmHWM:")));
    std::fflush(stdout);

    ASSERT_EQ(failure, "") << "the run stopped";
    EXPECT_TRUE(log.reloaded) << "the game saved halfway loaded back";
    if (options.turns > 0 && !log.gameEnded) {
        // The choices of the new-world screen hold in the running game. (A run asked for more
        // turns than the game lasts ends with the game, checked below.)
        ASSERT_NE(gSimMgr, nullptr);
        EXPECT_EQ(gSimMgr->fLocalPower, log.power) << "the great power clicked in the miniature";
        EXPECT_EQ(gSimMgr->fDifficulty, log.difficulty);
        EXPECT_EQ(gPlayerNationName, log.nation) << "the name typed";
        EXPECT_EQ(log.turnsPlayed, options.turns);
        // The turn after the last one ended waits on its map.
        EXPECT_EQ(log.lastTurn, options.turns + 1);
    } else {
        EXPECT_TRUE(log.gameEnded) << "the game played to its end";
    }
    constexpr std::int16_t kNewWorld = 1501;
    for (const int screen : {+kScreenTitle, +kNewWorld, +kScreenNewspaper, +kScreenMap, +kScreenCity,
                                      +kScreenTransport, +kScreenDiplomacy, +kScreenLoadSave, +kScreenStatusReport,
                                      +kScreenPreferences, +kScreenCredits, +kScreenDealBook, +kScreenHighScores,
                                      +kScreenTechnology})
        EXPECT_TRUE(player.ScreensSeen().count(static_cast<std::int16_t>(screen))) << "screen " << screen << " was not visited";
    EXPECT_TRUE(player.ScreensSeen().count(kScreenTrade) || player.ScreensSeen().count(kScreenTradeWithOil))
        << "the Board of Trade was not visited";
    for (const std::int16_t window : {std::int16_t{4140}, std::int16_t{4122}})
        EXPECT_TRUE(player.WindowsSeen().count(window)) << "window " << window << " was not recognised";
    if (options.holdKey) {
        EXPECT_TRUE(player.WindowsSeen().count(3005)) << "a Shift-click on the map brought no terrain help";
    }
    EXPECT_FALSE(log.mapModes.empty()) << "no unit tool bar came on the map";
    EXPECT_TRUE(log.zoomedOut) << "the overview map was not shown";
    // The deeper routes: the building windows, the diplomacy desk's papers, the units' windows.
    for (const std::int16_t window : {std::int16_t{3000}, std::int16_t{2370}})
        EXPECT_TRUE(player.WindowsSeen().count(window)) << "window " << window << " was not recognised";
    // The textile mill's window, or from the third difficulty on, where the city starts
    // without its factories, the window that builds it.
    EXPECT_TRUE(player.WindowsSeen().count(9200) || player.WindowsSeen().count(9220)) << "no window of the textile mill";
    EXPECT_GE(log.enemy, 0) << "no neighbour to declare war on";
    if (battleRequired) {
        EXPECT_TRUE(log.battleFought) << "the land battle was not fought on its field";
        EXPECT_GE(log.deploymentNotices, 1) << "no battle asked whether the generals deploy";
        for (const int screen : {3800, +kScreenBattleReport})
            EXPECT_TRUE(player.ScreensSeen().count(static_cast<std::int16_t>(screen))) << "screen " << screen;
    }
    EXPECT_TRUE(tallies.Clean()) << tallies.Report();
}

class PlaythroughWindow : public SdlProgramTest {
protected:
    PlaythroughWindow() { fRealWindow = std::getenv("KV_PLAYTHROUGH_WINDOW") != nullptr; }
};

TEST_F(PlaythroughWindow, AShortGameIsPlayedThroughTheScreensWithASaveAndALoadHalfway) {
    plat::ScopedHosts hosts(platform->loop());
    SetSecondsSource([] { return WorldClock(); }); // the clock that seeds the world and game
    plat::ResetTallies();
    CNorlaApp app;
    ASSERT_TRUE(app.InitInstance({"/nologo"}));
    SdlHands hands(Sdl());
    // Shift pressed through the window's queue: the backend keeps the keys held from the key
    // events it takes.
    PlayAndCheck(platform->loop(), hands, fRealWindow ? "window" : "sdl-dummy",
                 [&hands](plat::VirtualKey key, bool down) { hands.Key(key, down); }, false);
    app.ExitInstance();
    SetSecondsSource(nullptr);
}

using PlaythroughHeadless = HeadlessProgram;

TEST_F(PlaythroughHeadless, AShortGameIsPlayedThroughTheScreensWithASaveAndALoadHalfway) {
    FixTheClock(WorldClock());
    plat::ResetTallies();
    CNorlaApp app;
    ASSERT_TRUE(app.InitInstance({"/nologo"}));
    KeyKeepingHands hands(headless.backend());
    PlayAndCheck(headless.loop(), hands, "headless",
                 [this](plat::VirtualKey key, bool down) { headless.backend().setKeyDown(key, down); }, true);
    app.ExitInstance();
}

// Short games of seeds of the sweep (tests/sweep), chosen for what the short game of the test
// above does not meet: a power that starts on an island, whose war goes over the sea (its
// fleet sails to the enemy's coast and lands there, the army follows from the capital's port
// and fights ashore on the fourth turn); the fixed political map, begun with the Shift still
// held (the developer's set-up answered first), whose first neighbour refuses the war; a
// generated world whose army's city an engineer cannot leave; the whole game of the fixed
// map at the first difficulty whose attack is beaten back and answered in the same land
// phase by the enemy's attack on the person's capital, fought on the field as well (the
// capital lost, the game ends); the whole game of a generated world at the first difficulty
// with a war from turn 9 in which the fleets meet, the reports of their battles read. Each
// ends as the game allows, tallies clean.
struct SweepSeed {
    std::uint32_t seed;
    bool fixedMap = false;
    bool islandStart = false; // no enemy within reach of the power's armies over land
    int turns = 3;            // 0: the whole game
    int difficulty = -1;      // -1: the seeded one
    int fieldBattles = 0;     // at least this many land battles fought on the field
    int seaBattles = 0;       // at least this many reports of battles between fleets read
};

class PlaythroughSeeds : public ::testing::TestWithParam<SweepSeed> {};

TEST_P(PlaythroughSeeds, AShortGameOfTheSeedEndsAsTheGameAllows) {
    SweepGameOptions options;
    options.seed = GetParam().seed;
    options.fixedMap = GetParam().fixedMap;
    options.turns = GetParam().turns;
    options.difficulty = GetParam().difficulty;
    const SweepGameResult result = PlaySweepGame(options);
    std::printf("[playthrough seed %u%s] %s\n", options.seed, options.fixedMap ? " fixed" : "", result.Line().c_str());
    EXPECT_EQ(result.failure, "");
    EXPECT_TRUE(result.passed) << result.Line();
    if (options.turns > 0) {
        EXPECT_EQ(result.log.turnsPlayed, options.turns);
    } else {
        EXPECT_TRUE(result.log.gameEnded) << "the whole game was to be played to its end";
    }
    EXPECT_GE(result.landBattlesOnTheField, GetParam().fieldBattles) << result.Line();
    EXPECT_GE(result.seaBattleReports, GetParam().seaBattles) << result.Line();
    EXPECT_GE(result.log.enemy, 0) << "no war was declared";
    EXPECT_EQ(result.log.overTheSea, GetParam().islandStart) << "the war goes over the sea from an island only";
    if (GetParam().islandStart) {
        EXPECT_TRUE(result.log.battleFought) << "the army landed from the sea fought ashore";
        EXPECT_NE(std::find_if(result.log.routes.begin(), result.log.routes.end(),
                               [](const std::string& route) { return route.rfind("landing: ", 0) == 0 && route.find("ordered onto") != std::string::npos; }),
                  result.log.routes.end())
            << "no army was ordered ashore";
    }
    if (GetParam().fixedMap) {
        EXPECT_NE(std::find(result.log.answers.begin(), result.log.answers.end(), "developer set-up okay"),
                  result.log.answers.end())
            << "the developer's set-up did not come with the Shift held";
        // The warships ordered on the first turn put to sea from the capital's port on the
        // third (a capital inland had a port with no way out: they were never on the map).
        const auto fleet = std::find_if(result.log.routes.begin(), result.log.routes.end(),
                                        [](const std::string& route) { return route.rfind("fleet of ", 0) == 0; });
        ASSERT_NE(fleet, result.log.routes.end()) << "the fleet was never commanded";
        EXPECT_NE(fleet->find(" sent to zone "), std::string::npos) << *fleet;
    }
}

INSTANTIATE_TEST_SUITE_P(Sweep, PlaythroughSeeds,
                         ::testing::Values(SweepSeed{4, false, true, 5, 0}, SweepSeed{3, true, false}, SweepSeed{27, false, false},
                                           SweepSeed{30, true, false, 0, 0, 2}, SweepSeed{18, false, false, 0, 0, 0, 1}),
                         [](const auto& info) {
                             return "Seed" + std::to_string(info.param.seed) + (info.param.fixedMap ? "Fixed" : "") +
                                    (info.param.turns == 0 ? "Whole" : "");
                         });

// The player itself: a wait that never comes true ends the script with a failure that names
// the wait and the screen, and a program whose loop ends first ends the script too; neither
// hangs the test.
using ScreenPlayerTest = HeadlessProgram;

TEST_F(ScreenPlayerTest, AWaitThatNeverComesTrueFailsNamingTheWaitAndTheScreen) {
    CNorlaApp app;
    ASSERT_TRUE(app.InitInstance({"/nologo"}));
    HeadlessHands hands(headless.backend());
    ScreenPlayer player(headless.loop(), hands, {});
    int passes = 0;
    const std::string failure = player.Play([&](ScreenPlayer& person) {
        person.WaitUntil("the title", [] { return ScreenPlayer::Screen() == kScreenTitle; });
        person.WaitUntil("screen 9999", [&] { return ++passes, false; }, 50);
    });
    EXPECT_NE(failure.find("waited 50 loop passes for screen 9999"), std::string::npos) << failure;
    EXPECT_NE(failure.find("screen 1500"), std::string::npos) << failure;
    EXPECT_EQ(passes, 51) << "the wait looked once more after each of its passes";
    app.ExitInstance();
}

// The person's turn comes only once the program has had nothing left to do: work that runs
// past the heartbeat (a slow machine's, here a step that moves the clock on) is followed by
// the loop's idle work before the person looks again, never interrupted by the person.
TEST(ScreenPlayerTurns, ThePersonLooksOnlyWhenTheProgramHasHadNothingLeftToDo) {
    plat::ScopedHeadless headless;
    HeadlessHands hands(headless.backend());
    ScreenPlayer player(headless.loop(), hands, {});
    bool built = false;
    headless.loop().setIdle([&built](long) {
        built = true;
        return false;
    });
    std::vector<bool> seen;
    const std::string failure = player.Play([&](ScreenPlayer& person) {
        for (int slowSteps = 1; slowSteps <= 3; ++slowSteps) {
            built = false;
            for (int step = 0; step < slowSteps; ++step)
                headless.loop().post([&headless] { headless.clock().advance(40); });
            person.Pass();
            seen.push_back(built);
        }
    });
    EXPECT_EQ(failure, "");
    EXPECT_EQ(seen, std::vector<bool>(3, true)) << "the person looked before the program's idle work ran";
}

TEST_F(ScreenPlayerTest, AProgramThatQuitsEndsTheScriptWaitingOnIt) {
    CNorlaApp app;
    ASSERT_TRUE(app.InitInstance({"/nologo"}));
    HeadlessHands hands(headless.backend());
    ScreenPlayer player(headless.loop(), hands, {});
    bool returned = false;
    const std::string failure = player.Play([&](ScreenPlayer& person) {
        person.WaitUntil("the title", [] { return ScreenPlayer::Screen() == kScreenTitle; });
        person.ClickView(MakeId("quit"));
        person.WaitUntil("nothing", [] { return false; }, 1000000000);
        returned = true;
    });
    EXPECT_FALSE(returned);
    EXPECT_NE(failure.find("the program's loop ended before the script did"), std::string::npos) << failure;
    app.ExitInstance();
}

// The pointer stays where the person last clicked, as a hand on the mouse leaves it: resting
// at the canvas's corner it would scroll the map on every heartbeat.
TEST_F(ScreenPlayerTest, TheMapStaysPutWhileThePersonLooksAtIt) {
    CNorlaApp app;
    ASSERT_TRUE(app.InitInstance({"/nologo"}));
    HeadlessHands hands(headless.backend());
    ScreenPlayer player(headless.loop(), hands, {});
    std::int16_t before = -1;
    std::int16_t after = -1;
    const std::string failure = player.Play([&](ScreenPlayer& person) {
        PlayChoices choices(1);
        PlaythroughLog log;
        StartNewGame(person, choices, log);
        ASSERT_TRUE(PlayOnToTheMap(person, choices, log));
        auto* map = dynamic_cast<TMapDialog*>(ScreenPlayer::Find(MakeId("DLOG")));
        ASSERT_NE(map, nullptr);
        before = map->CentreTile();
        person.Pass(400);
        after = map->CentreTile();
    });
    EXPECT_EQ(failure, "");
    EXPECT_GE(before, 0);
    EXPECT_EQ(after, before) << "the map scrolled by itself";
    app.ExitInstance();
}

TEST_F(ScreenPlayerTest, AViewNoWindowShowsFailsTheClickNamingIt) {
    CNorlaApp app;
    ASSERT_TRUE(app.InitInstance({"/nologo"}));
    HeadlessHands hands(headless.backend());
    ScreenPlayer player(headless.loop(), hands, {});
    const std::string failure = player.Play([&](ScreenPlayer& person) {
        person.WaitUntil("the title", [] { return ScreenPlayer::Screen() == kScreenTitle; });
        person.ClickView(MakeId("DONE")); // the map's, not on the title
    });
    EXPECT_NE(failure.find("no window shows the view \"DONE\""), std::string::npos) << failure;
    EXPECT_NE(failure.find("screen 1500"), std::string::npos) << failure;
    app.ExitInstance();
}

} // namespace

} // namespace playthrough_test
