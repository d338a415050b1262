// Speed of the automatic land battle: 1,000 battles of twenty units against twenty, each
// between two stacks made afresh (as the land phase makes them) from units restored to full
// strength, the defenders behind one fort.

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <vector>

#include "BenchArmyWorld.h"
#include "framework/Random.h"
#include "military/ArmyStack.h"

namespace {

constexpr int16_t kAttacker = 1;
constexpr int16_t kDefender = 4;
constexpr int16_t kFrom = 20;
constexpr int16_t kAt = 21;
constexpr int kSideSize = 20;
constexpr int kBattles = 1000;

// A mix of foot, horse, artillery and engineers of every generation.
constexpr std::array<int16_t, 8> kAttackerTypes = {2, 4, 7, 10, 13, 18, 21, 24};
constexpr std::array<int16_t, 8> kDefenderTypes = {0, 2, 3, 8, 10, 11, 14, 18};

struct BenchArmies {
    BenchArmies() {
        world.map.GetProvince(kAt)->fForts = 1;
        for (int i = 0; i < kSideSize; ++i) {
            attackers.push_back(
                BenchArmyWorld::Make(kAttackerTypes[static_cast<size_t>(i) % kAttackerTypes.size()], kFrom, kAttacker));
            defenders.push_back(
                BenchArmyWorld::Make(kDefenderTypes[static_cast<size_t>(i) % kDefenderTypes.size()], kAt, kDefender));
        }
        SeedGameRandom(1);
    }

    // Two stacks of the units at full strength, as the land phase builds them.
    int Fight() {
        auto* attack = new TArmyStack();
        auto* defence = new TArmyStack();
        attack->Init(kAttacker, kAt, kFrom);
        defence->Init(kDefender, kAt, kAt);
        for (TMilitaryUnit* unit : attackers) {
            unit->SetStrength(kFullStrength);
            unit->SetExperience(0);
            attack->AddUnit(*unit);
        }
        for (TMilitaryUnit* unit : defenders) {
            unit->SetStrength(kFullStrength);
            unit->SetExperience(0);
            defence->AddUnit(*unit);
        }
        const int won = AutoResolveBattle(*attack, *defence);
        attack->Free();
        defence->Free();
        return won;
    }

    BenchArmyWorld world{kAttacker, kDefender};
    std::vector<TMilitaryUnit*> attackers;
    std::vector<TMilitaryUnit*> defenders;
};

void BM_AutoBattles(benchmark::State& state) {
    BenchArmies armies;
    int64_t won = 0;
    for (auto _ : state) {
        for (int i = 0; i < kBattles; ++i) won += armies.Fight();
    }
    state.counters["attacker wins"] =
        benchmark::Counter(static_cast<double>(won), benchmark::Counter::kAvgIterations);
    state.SetItemsProcessed(state.iterations() * kBattles);
}
BENCHMARK(BM_AutoBattles)->Unit(benchmark::kMillisecond);

} // namespace
