// Speed of the close-up map: a full compose with a cold tile cache (every shown tile
// painted), a warm compose with its copy to the screen (goal: at most 1 ms), and one column
// of scroll (only the new column painted).

#include "gfx/QuickDraw.h"
#include "map/MapMgr.h"
#include "map/Ocean.h"
#include "port/pixel/Surface.h"
#include "screens/map/MapDialog.h"

#include <benchmark/benchmark.h>

namespace {

constexpr Rect kWholeMap{0, 0, TMapDialog::kWidth, TMapDialog::kHeight};

// A generated world, the canvas as the screen and a close-up map on its own.
class MapBench {
public:
    MapBench() : fCanvas(640, 480, 8, true) {
        ResetZoneGlobals();
        gMapMgr = &fMap;
        fOcean = new TOcean();
        gOcean = fOcean;
        fMap.NewWorld(false, "Aldermere");
        SetScreenSurface(fCanvas.surface());
        fView = new TMapDialog();
        fView->IView(0, nullptr, Point{5, 27}, Point{TMapDialog::kWidth, TMapDialog::kHeight});
        fView->FinishCreate(0);
        fView->ScrollTo(40, 20);
    }
    ~MapBench() {
        fView->Free();
        SetScreenSurface(pixel::Surface{});
        fOcean->Free();
        gOcean = nullptr;
        gMapMgr = nullptr;
    }
    TMapDialog& View() { return *fView; }

private:
    pixel::SurfaceBuffer fCanvas;
    TMapMgr fMap;
    TOcean* fOcean = nullptr;
    TMapDialog* fView = nullptr;
};

void BM_MapComposeCold(benchmark::State& state) {
    MapBench bench;
    for (auto _ : state) {
        bench.View().ClearTileCache();
        bench.View().Draw(kWholeMap);
    }
    state.counters["painted"] = bench.View().fCacheMisses / static_cast<double>(state.iterations());
}
BENCHMARK(BM_MapComposeCold)->Unit(benchmark::kMicrosecond);

void BM_MapComposeWarm(benchmark::State& state) {
    MapBench bench;
    bench.View().Draw(kWholeMap);
    for (auto _ : state) bench.View().Draw(kWholeMap);
}
BENCHMARK(BM_MapComposeWarm)->Unit(benchmark::kMicrosecond);

void BM_MapScrollOneColumn(benchmark::State& state) {
    MapBench bench;
    bench.View().Draw(kWholeMap);
    std::int16_t column = 40;
    for (auto _ : state) {
        column = static_cast<std::int16_t>((column + 1) % 108);
        bench.View().ScrollTo(column, 20);
        bench.View().Draw(kWholeMap);
    }
}
BENCHMARK(BM_MapScrollOneColumn)->Unit(benchmark::kMicrosecond);

} // namespace
