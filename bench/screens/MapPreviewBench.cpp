// Speed of the world preview: the whole world drawn from the live map into the preview's
// world and one country outlined, as the new-world screen does after each generation and
// the load screen for each slot.

#include "map/MapMgr.h"
#include "map/Ocean.h"
#include "screens/setup/MapPreviewView.h"

#include <benchmark/benchmark.h>

namespace {

void BM_PreviewDrawAndOutline(benchmark::State& state) {
    ResetZoneGlobals();
    TMapMgr map;
    gMapMgr = &map;
    auto* ocean = new TOcean();
    gOcean = ocean;
    map.NewWorld(false, "Aldermere");
    auto* preview = new TMapPreviewView();
    preview->IView(0, nullptr, Point{0, 0}, Point{324, 180});
    preview->FinishCreate(0);
    std::int32_t country = 0;
    for (auto _ : state) {
        preview->DrawMap({});
        preview->fOutlinedCountry = country;
        preview->OutlineCountry();
        country = (country + 1) % 7;
        benchmark::DoNotOptimize(preview->PixelAt(160, 90));
    }
    state.SetItemsProcessed(state.iterations());
    preview->Free();
    ocean->Free();
    gMapMgr = nullptr;
}
BENCHMARK(BM_PreviewDrawAndOutline)->Unit(benchmark::kMicrosecond);

} // namespace
