// Speed of world creation: a whole new world from a name (generation, specials,
// provinces, sea zones and the map bits), the generator alone, and the generator on names
// whose layouts need very many tries for one country.

#include "framework/Random.h"
#include "map/MapMgr.h"
#include "map/Ocean.h"
#include "map/WorldGenerator.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

const std::vector<std::string>& BenchNames() {
    static const std::vector<std::string> names = {
        "Aldermere", "Tidewater", "Saltmarsh", "Greywold", "Harrowgate", "Quillon",
        "Fenmoor@^>pMH", "Drakesreach@^>Pc", "Ostmark@^>DRF", "Vellum Sound"};
    return names;
}

// A map manager and an ocean installed as the running ones.
struct BenchWorld {
    BenchWorld() {
        ResetZoneGlobals();
        SeedGameRandom(1);
        gMapMgr = &map;
        ocean = new TOcean();
        gOcean = ocean;
    }
    ~BenchWorld() {
        ocean->Free();
        gMapMgr = nullptr;
    }
    TMapMgr map;
    TOcean* ocean;
};

void BM_NewWorld(benchmark::State& state) {
    BenchWorld world;
    std::size_t i = 0;
    for (auto _ : state) {
        const std::string& name = BenchNames()[i++ % BenchNames().size()];
        world.map.NewWorld(false, name.c_str());
        benchmark::DoNotOptimize(world.map.fTiles.data());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_NewWorld)->Unit(benchmark::kMillisecond);

void BM_MakeWorld(benchmark::State& state) {
    BenchWorld world;
    std::size_t i = 0;
    for (auto _ : state) {
        const std::string& name = BenchNames()[i++ % BenchNames().size()];
        world.map.ClearWorld();
        TMapMaker maker(world.map);
        maker.MakeWorld(name);
        benchmark::DoNotOptimize(maker.fZoneCount);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MakeWorld)->Unit(benchmark::kMillisecond);

// A country is tried until it fits: names whose layouts need 140,889, 398,293 and 2,775,248
// tries for one minor.
void BM_MakeWorldWithManyTries(benchmark::State& state) {
    static const char* const names[] = {"World 10286781", "448868494", "585539839"};
    BenchWorld world;
    const char* name = names[state.range(0)];
    for (auto _ : state) {
        world.map.ClearWorld();
        TMapMaker maker(world.map);
        maker.MakeWorld(name);
        benchmark::DoNotOptimize(maker.fZoneCount);
    }
    state.SetLabel(name);
}
BENCHMARK(BM_MakeWorldWithManyTries)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

} // namespace
