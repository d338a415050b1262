// Milliseconds per turn of a whole game run headless, every great power played by the
// computer, from a fixed seed on a generated world (the harness the integration tests use).

#include <benchmark/benchmark.h>

#include <memory>

#include "support/HeadlessGame.h"

namespace {

std::unique_ptr<HeadlessGame> StartedGame() {
    auto game = std::make_unique<HeadlessGame>(1234u, "Terra");
    return game->Start() ? std::move(game) : nullptr;
}

void BM_HeadlessTurn(benchmark::State& state) {
    std::unique_ptr<HeadlessGame> game = StartedGame();
    for (auto _ : state) {
        if (game == nullptr) {
            state.SkipWithError("the game did not start");
            return;
        }
        if (!game->PlayTurn()) {
            // The game reached its end: a new one starts outside the timing.
            state.PauseTiming();
            game.reset();
            game = StartedGame();
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_HeadlessTurn)->Unit(benchmark::kMillisecond);

} // namespace
