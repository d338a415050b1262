/*
 * Plays one game from start to finish inside the calling process and gathers what it did into a
 * result. The surroundings are prepared first (folders, settings, clock, tallies, leftover
 * globals), then the app starts, the automated person plays through the callbacks set in its
 * options, and the log, the screens seen and the tallies are read before the app exits. The
 * environment, the clock and the tallies belong to the whole process, so games here must run one
 * after another. Line() then puts the result into words.
 */
#include "SweepGame.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "app/NorlaApp.h"
#include "app/Screenshot.h"
#include "engine/SimMgr.h"
#include "map/MapRandom.h"
#include "port/plat/Platform.h"
#include "port/plat/Settings.h"
#include "port/plat/Tallies.h"
#include "screens/ViewMgr.h"
#include "services/ScreenNumbers.h"
#include "services/TurnEngine.h"
#include "support/GameSpies.h"
#include "support/HeadlessProgram.h"
#include "support/ScreenPlayer.h"
#include "support/paths/TestPaths.h"
#include "support/plat/ScopedFolders.h"
#include "support/plat/ScopedHeadless.h"
#include "support/plat/ScopedHosts.h"

namespace {

// Matches only the start of an answer: for screen 3012 and "okay" it counts "3012 okay" and also
// "3012 okay" followed by more text. An answer shorter than the prefix does not match.
int CountAnswers(const PlaythroughLog& log, std::int16_t screen, const std::string& button) {
    const std::string prefix = std::to_string(screen) + " " + button;
    return static_cast<int>(std::count_if(log.answers.begin(), log.answers.end(), [&](const std::string& answer) {
        return answer.compare(0, prefix.size(), prefix) == 0;
    }));
}

} // namespace

std::string SweepGameResult::Line() const {
    std::ostringstream line;
    line << "power " << log.power << " d" << log.difficulty << "; " << log.turnsPlayed << " turns (last " << log.lastTurn
         << "); " << templates.size() << " templates; battles: on the field " << landBattlesOnTheField << ", land "
         << landBattlesAuto << ", sea " << seaBattlesAuto << ", reports " << battleReports << " (of fleets "
         << seaBattleReports << "); war "
         << (log.enemy >= 0 ? "on " + std::to_string(log.enemy) + (log.overTheSea ? " over the sea" : "")
                            : std::string("none reachable"))
         << "; oil board "
         << (screens.count(kScreenTradeWithOil) ? "yes" : "no") << "; tallies " << (talliesClean ? std::string("0") : tallies)
         << "; ";
    // A failure is told before an ending, so a game that has both reads as a fault. Tallies that
    // are not clean do not change these words: such a game may read "ended by" and still not have
    // passed.
    if (!failure.empty())
        line << "FAULT on turn " << turn << ": " << failure;
    else if (log.gameEnded)
        line << "ended by " << log.endedBy;
    else
        line << "stopped after the turns asked for";
    // The sweep's child process writes this text after a tab as the first line of its output and
    // template numbers on the lines after it, so a line break from a failure's text would push the
    // rest among the numbers.
    std::string text = line.str();
    std::replace(text.begin(), text.end(), '\n', ' ');
    std::replace(text.begin(), text.end(), '\t', ' ');
    return text;
}

SweepGameResult PlaySweepGame(const SweepGameOptions& options) {
    // Locals are destroyed in reverse order, so both folders outlast the platform objects declared
    // below that use them.
    TempFolder config;
    TempFolder saves;
    plat::KeptVariable keptConfig("XDG_CONFIG_HOME");
    ::setenv("XDG_CONFIG_HOME", config.Path().c_str(), 1);
    {
        // The block ends the settings object before the app starts, and the path is asked for only
        // once XDG_CONFIG_HOME points at the temporary folder.
        plat::Settings settings(plat::Settings::DefaultPath());
        settings.setString("Setup", "Language", "ENGLISH");
        settings.setInt("Setup", "AutoRes", 0);
    }
    plat::ScopedHeadless headless;
    plat::ScopedHosts hosts{headless.loop()};
    plat::ScopedUserData userData{saves.Path()};
    plat::ScopedGameData gameData{KV_GAME_DIR};
    const std::uint32_t worldClock = 1000 + options.seed - 1;
    // The lambda holds its own copy of the second and returns the same one at every call, however
    // long the game lasts. Both ways out of the function take it off again.
    SetSecondsSource([worldClock] { return worldClock; });
    // Reset before the app starts, so start-up counts towards this game and an earlier game does
    // not.
    plat::ResetTallies();

    SweepGameResult result;
    // What a game leaves behind for the next in the same program, as a program just started
    // has it: the nation name typed on the new-world screen (the fixed map's quick start skips
    // that screen and keeps it) and the world's random sequence (the fixed map draws its
    // provinces' missing capitals from it without seeding it). Each game plays as the sweep's
    // process of its own plays it, whatever was played before.
    gPlayerNationName.clear();
    gMapRandomSeed = 0;
    CNorlaApp app;
    if (!app.InitInstance({"/nologo"})) {
        result.failure = "the program did not start";
        SetSecondsSource(nullptr);
        return result;
    }
    const TemplateCatalogue catalogue(std::string(KV_SOURCE_DIR) + "/assets/templates");
    KeyKeepingHands hands(headless.backend());
    ScreenPlayer::Options playerOptions;
    playerOptions.catalogue = &catalogue;
    ScreenPlayer player(headless.loop(), hands, playerOptions);
    PlaythroughOptions play;
    if (!options.gallery.empty()) {
        std::filesystem::create_directories(options.gallery);
        // The canvas as it stands, into the gallery under the name.
        play.snapshot = [&options](const std::string& name) {
            const plat::Display& display = plat::Current().display();
            WritePng(options.gallery + "/" + name + ".png", display.canvas(), display.colourTable());
        };
        // Pictures taken at first sight are named by number, such as 3000.png. The lambda refers
        // to play, which must live as long as the player is playing.
        player.onFirstSight = [&play](std::int16_t number) { play.snapshot(std::to_string(number)); };
    }
    play.seed = options.seed;
    play.turns = options.turns;
    // A short game takes every route every turn; a long one a route a turn.
    play.everyRouteEveryTurn = options.turns > 0 && options.turns <= 5;
    play.difficulty = options.difficulty;
    play.fixedMap = options.fixedMap;
    play.holdKey = [&headless](plat::VirtualKey key, bool down) { headless.backend().setKeyDown(key, down); };
    // The log is filled in place, so what was done before a failure is still there for the counts
    // below.
    result.failure = player.Play([&](ScreenPlayer& person) { PlayAGame(person, play, result.log); });
    result.turn = gSimMgr ? gSimMgr->TurnNumber() : 0;

    result.screens = player.ScreensSeen();
    // Screens and windows go into one set: a number met as both counts once, and numbers the
    // catalogue does not hold are left out.
    for (const auto* seen : {&player.ScreensSeen(), &player.WindowsSeen()})
        for (const auto& [number, passes] : *seen)
            if (catalogue.Numbers().count(number)) result.templates.insert(number);
    const plat::Tallies& tallies = plat::RunTallies();
    result.talliesClean = tallies.Clean();
    result.tallies = tallies.Report();
    result.landBattlesOnTheField = result.log.fieldBattles;
    result.landBattlesAuto = CountAnswers(result.log, TViewMgr::kBattleScreen, "auto");
    result.seaBattlesAuto = CountAnswers(result.log, TViewMgr::kNavalBattleScreen, "auto");
    result.battleReports = CountAnswers(result.log, kScreenBattleReport, "okay");
    // rfind from position 0 tests only the line's beginning, so "sea " further along does not
    // count.
    result.seaBattleReports = static_cast<int>(std::count_if(result.log.battleReports.begin(), result.log.battleReports.end(),
                                                             [](const std::string& line) { return line.rfind("sea ", 0) == 0; }));
    // With 10 turns asked for, 10 played or an earlier end of the game will do, while 7 without an
    // end will not. With 0 only the game's own end counts.
    const bool endedAsAllowed =
        result.failure.empty() && (result.log.gameEnded || (options.turns > 0 && result.log.turnsPlayed == options.turns));
    result.passed = endedAsAllowed && result.talliesClean;
    // The app exits while the game's clock is still in place, and after the tallies were read, so
    // what closing adds to them is not in the result.
    app.ExitInstance();
    SetSecondsSource(nullptr);
    return result;
}
