// Speed of tactical land battles between computer sides, driven through the command queue
// on a headless platform: one unit's turn (the next move: the unit's choice of a cell, its
// move and its fire; the goal is 100 microseconds on average), and a whole battle of twelve
// units against twelve from deployment to its result (the goal is 20 ms in release).

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <tuple>
#include <vector>

#include "BenchArmyWorld.h"
#include "framework/Random.h"
#include "military/ArmyStack.h"
#include "military/TacticalArmyBattle.h"
#include "military/TacticalPlayer.h"
#include "support/plat/ScopedHeadless.h"

namespace {

constexpr int16_t kAttacker = 1;
constexpr int16_t kDefender = 4;
constexpr int16_t kFrom = 20;
constexpr int16_t kAt = 21;
constexpr int kSideSize = 12;

// Foot, horse, guns, engineers and a general on each side.
constexpr std::array<int16_t, kSideSize> kAttackerTypes = {2, 2, 2, 10, 10, 4, 12, 7, 14, 6, 24, 27};
constexpr std::array<int16_t, kSideSize> kDefenderTypes = {0, 2, 2, 3, 8, 10, 11, 4, 14, 7, 25, 27};

class TacticalArmies {
public:
    TacticalArmies() {
        for (int i = 0; i < kSideSize; ++i) {
            attackers.push_back(BenchArmyWorld::Make(kAttackerTypes[static_cast<std::size_t>(i)], kFrom, kAttacker));
            defenders.push_back(BenchArmyWorld::Make(kDefenderTypes[static_cast<std::size_t>(i)], kAt, kDefender));
        }
        SeedGameRandom(1);
    }
    ~TacticalArmies() { EndBattle(); }
    TacticalArmies(const TacticalArmies&) = delete;
    TacticalArmies& operator=(const TacticalArmies&) = delete;

    // A new battle of the units at full strength (captured guns go back first), deployed,
    // with its first unit's turn taken.
    void StartBattle() {
        EndBattle();
        attack = new TArmyStack();
        defence = new TArmyStack();
        attack->Init(kAttacker, kAt, kFrom);
        defence->Init(kDefender, kAt, kAt);
        for (auto [units, stack, owner, home] : {std::tuple{&attackers, attack, kAttacker, kFrom},
                                                 std::tuple{&defenders, defence, kDefender, kAt}}) {
            for (TMilitaryUnit* unit : *units) {
                unit->ChangeOwner(owner);
                unit->MoveTo(home);
                unit->SetStrength(kFullStrength);
                stack->AddUnit(*unit);
            }
        }
        auto* side0 = new TArmyPlayer();
        side0->Init(attack, true, false, kAttacker);
        auto* side1 = new TArmyPlayer();
        side1->Init(defence, false, false, kDefender);
        battle = new TArmyBattle();
        battle->Init(side0, side1, 0, 0, kAt);
        side1->StartTurn();
    }
    void EndBattle() {
        FreeObject(battle);
        battle = nullptr;
        FreeObject(attack);
        attack = nullptr;
        FreeObject(defence);
        defence = nullptr;
    }
    // Runs the next move; false once the battle is over.
    bool NextMove() { return headless.drain(1) > 0 && !battle->IsOver(); }

    plat::ScopedHeadless headless;
    BenchArmyWorld world{kAttacker, kDefender};
    std::vector<TMilitaryUnit*> attackers;
    std::vector<TMilitaryUnit*> defenders;
    TArmyStack* attack = nullptr;
    TArmyStack* defence = nullptr;
    TArmyBattle* battle = nullptr;
};

void BM_TacticalUnitTurn(benchmark::State& state) {
    TacticalArmies armies;
    armies.StartBattle();
    for (auto _ : state) {
        if (!armies.NextMove()) {
            state.PauseTiming();
            armies.StartBattle();
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_TacticalUnitTurn)->Unit(benchmark::kMicrosecond);

void BM_TacticalBattle12Against12(benchmark::State& state) {
    TacticalArmies armies;
    int64_t turns = 0;
    int64_t attackerWins = 0;
    for (auto _ : state) {
        armies.StartBattle();
        while (armies.NextMove()) ++turns;
        attackerWins += armies.battle->Result() == kSide0Won ? 1 : 0;
    }
    state.counters["turns"] = benchmark::Counter(static_cast<double>(turns), benchmark::Counter::kAvgIterations);
    state.counters["attacker wins"] =
        benchmark::Counter(static_cast<double>(attackerWins), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_TacticalBattle12Against12)->Unit(benchmark::kMillisecond);

} // namespace
