// One whole turn of the program with its screens drawn: the program runs headless from the
// built game folder in its own loop, and the automated person (support/ScreenPlayer.h) makes
// a new game through the screens to turn 1's map. Each iteration is one turn: the map's
// "DONE", then the turn's phases and whatever the turn brings answered (the newspaper, the
// notices, the offers) until the next turn's map waits for orders. Every screen on the way
// is drawn to the canvas and presented as the program does it.
//
// The person's script runs in turns with the program's loop, on the loop's own thread (a stack
// of its own): a hand-off to the person is a switch of stacks, not a wake-up of another thread,
// so the turn's time is the program's work (its loop, phases, screens, drawing and frames), as
// a player's turn costs the program, and not the script's hand-offs. Each turn is timed by hand
// (wall time) and the CPU column is the whole process's. The game's clock seed and the
// person's choices are fixed, so every run plays the same turns.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/NorlaApp.h"
#include "engine/SimMgr.h"
#include "port/plat/Settings.h"
#include "services/TurnEngine.h"
#include "support/GameSpies.h"
#include "support/Playthrough.h"
#include "support/ScreenPlayer.h"
#include "support/paths/TestPaths.h"
#include "support/plat/ScopedFolders.h"
#include "support/plat/ScopedHeadless.h"
#include "support/plat/ScopedHosts.h"

namespace {

constexpr std::uint32_t kSeed = 1234;

// The program's folders and platform for the run: its preferences, saved games and data
// folder of its own, the headless platform current.
class HeadlessProgram {
public:
    HeadlessProgram() {
        ::setenv("XDG_CONFIG_HOME", fConfig.Path().c_str(), 1);
        plat::Settings settings(plat::Settings::DefaultPath());
        settings.setString("Setup", "Language", "ENGLISH");
        settings.setInt("Setup", "AutoRes", 0);
        SetSecondsSource([] { return kSeed; });
    }
    ~HeadlessProgram() { SetSecondsSource({}); }
    HeadlessProgram(const HeadlessProgram&) = delete;
    HeadlessProgram& operator=(const HeadlessProgram&) = delete;

    plat::ScopedHeadless headless;

private:
    TempFolder fConfig;
    TempFolder fSaves;
    plat::KeptVariable fKeptConfig{"XDG_CONFIG_HOME"};
    plat::ScopedHosts fHosts{headless.loop()};
    plat::ScopedUserData fUserData{fSaves.Path()};
    plat::ScopedGameData fGameData{KV_GAME_DIR};
};

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void BM_TurnWithDrawing(benchmark::State& state) {
    HeadlessProgram program;
    CNorlaApp app;
    if (!app.InitInstance({"/nologo"})) {
        state.SkipWithError("the program did not start");
        return;
    }
    HeadlessHands hands(program.headless.backend());
    ScreenPlayer player(program.headless.loop(), hands, ScreenPlayer::Options{.scriptOnLoopThread = true});
    std::vector<double> turnMs;
    std::vector<double> framesPerTurn;
    std::vector<double> passesPerTurn;
    std::vector<double> answersPerTurn;
    int firstTurn = 0;
    int lastTurn = 0;
    bool gameEnded = false;
    const std::string failure = player.Play([&](ScreenPlayer& person) {
        // Set-up, not timed: the title, the new world, the newspaper, to turn 1's map.
        PlayChoices choices(kSeed);
        PlaythroughLog log;
        StartNewGame(person, choices, log);
        if (!PlayOnToTheMap(person, choices, log)) person.Fail("the game ended before turn 1's map");
        firstTurn = gSimMgr->TurnNumber();
        for (auto _ : state) {
            const int frames = program.headless.display().framesPresented();
            const int passes = person.PassCount();
            const std::size_t answers = log.answers.size();
            const auto start = std::chrono::steady_clock::now();
            // The end-of-turn advisor may hold the turn once with a notice: answered, "DONE"
            // again ends it.
            bool ended = false;
            while (!ended && !gameEnded) {
                ended = EndTurn(person);
                gameEnded = !PlayOnToTheMap(person, choices, log);
            }
            const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
            state.SetIterationTime(took.count());
            turnMs.push_back(took.count() * 1000.0);
            framesPerTurn.push_back(program.headless.display().framesPresented() - frames);
            passesPerTurn.push_back(person.PassCount() - passes);
            answersPerTurn.push_back(static_cast<double>(log.answers.size() - answers));
            if (gameEnded) {
                state.SkipWithError("the game ended before the benchmark's last turn");
                break;
            }
        }
        lastTurn = gSimMgr ? gSimMgr->TurnNumber() : 0;
    });
    app.ExitInstance();
    if (!failure.empty()) {
        state.SkipWithError(failure.c_str());
        return;
    }
    if (turnMs.empty()) return;
    state.counters["median_turn_ms"] = Median(turnMs);
    state.counters["max_turn_ms"] = *std::max_element(turnMs.begin(), turnMs.end());
    state.counters["frames_per_turn"] = Median(framesPerTurn);
    state.counters["loop_passes_per_turn"] = Median(passesPerTurn);
    state.counters["answers_per_turn"] = Median(answersPerTurn);
    state.counters["first_turn"] = firstTurn;
    state.counters["last_turn"] = lastTurn;
}
// Each iteration is one turn, from turn 1 on; a run is one game, made once.
BENCHMARK(BM_TurnWithDrawing)
    ->Iterations(20)
    ->UseManualTime()
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
