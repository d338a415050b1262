// Whole seeded games, every great power played by the computer, on a generated world and
// on the fixed map: the whole game's time, the share of it its start takes (the world made
// and the powers set up), the median and the longest turn, and the peak resident memory of
// the process. The timed games keep no chronicle; one more game of each
// seed, untimed, prints its chronicle on standard error and gives a few of its figures as
// counters (wars, land battles, land units and warships built, the powers' cash at the end).

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <cstdint>
#include <memory>
#include <vector>

#include "support/HeadlessGame.h"

namespace {

double PeakResidentMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
}

// The chronicle of the seed's game, played once more outside the timing.
void ChronicleCounters(benchmark::State& state, const HeadlessWorld& world) {
    HeadlessGame game(world);
    game.WatchLedger(false);
    if (!game.Start() || !game.PlayToEnd()) return;
    const GameChronicle& c = game.Chronicle();
    std::cerr << ChronicleReport(c) << std::flush;
    double cash = 0;
    for (const ChroniclePower& p : c.powers) cash += p.endCash;
    state.counters["wars"] = static_cast<double>(c.wars.size());
    state.counters["land_battles"] = c.landBattles;
    state.counters["units_built"] = static_cast<double>(c.LandUnitsBuilt());
    state.counters["ships_built"] = static_cast<double>(c.WarshipsBuilt());
    state.counters["end_cash"] = cash;
}

void BM_WholeGame(benchmark::State& state) {
    const HeadlessWorld world{static_cast<uint32_t>(state.range(0)), state.range(1) != 0};
    std::vector<double> turnMs;
    double gameMs = 0;
    double startMs = 0;
    int64_t games = 0;
    std::unique_ptr<HeadlessGame> running;
    for (auto _ : state) {
        // The last game is freed and the next made outside the timing.
        state.PauseTiming();
        running.reset();
        running = std::make_unique<HeadlessGame>(world);
        HeadlessGame& game = *running;
        game.WatchLedger(false); // the game alone is timed, not the test's checks
        game.KeepChronicle(false);
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        if (!game.Start()) {
            state.SkipWithError("the game did not start");
            return;
        }
        startMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        while (!game.Ended()) {
            const auto before = std::chrono::steady_clock::now();
            if (!game.PlayTurn() && !game.Ended()) {
                state.SkipWithError("the game stopped before its end");
                return;
            }
            turnMs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - before).count());
        }
        gameMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        ++games;
    }
    running.reset();
    if (turnMs.empty() || games == 0) return;
    // The timed games' peak, before the chronicle's game adds its record of every turn.
    state.counters["peak_rss_mb"] = PeakResidentMegabytes();
    // After the loop: not timed.
    ChronicleCounters(state, world);
    std::sort(turnMs.begin(), turnMs.end());
    state.counters["median_turn_ms"] = turnMs[turnMs.size() / 2];
    state.counters["max_turn_ms"] = turnMs.back();
    state.counters["game_ms"] = gameMs / static_cast<double>(games);
    state.counters["start_share"] = startMs / gameMs;
    state.counters["turns"] = static_cast<double>(turnMs.size()) / static_cast<double>(games);
}
// Seed, fixed map (0: the generated world named after the seed).
BENCHMARK(BM_WholeGame)->Args({1234, 0})->Args({1234, 1})->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
