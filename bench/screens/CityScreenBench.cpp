// Speed of the city screen's picture: a full compose of the sixteen buildings into the
// screen's own world (what a change of the city costs), and a warm redraw, which only
// copies the composed picture to the screen. The view draws into a window's context on the
// canvas, as a window's paint sets it, so that the copy to the screen is made.

#include "economy/City.h"
#include "gfx/PortDC.h"
#include "gfx/QuickDraw.h"
#include "gfx/ResourceMgr.h"
#include "port/pixel/Surface.h"
#include "screens/city/CityProductionView.h"

#include <benchmark/benchmark.h>

#include <string>

#if __has_include("support/paths/TestPaths.h")
#include "support/paths/TestPaths.h"
#define KV_CITY_BENCH_PICTURES 1
#endif

namespace {

constexpr Rect kWholeScreen{0, 0, 640, 480};

// A city screen's view bound to a city whose every building stands, with the game's
// pictures when the built game folder is known.
class TBenchCityView : public TCityProductionView {
public:
    void Bind(TCity* city) { fCity = city; }
};

class CityBench {
public:
    CityBench() : fCanvas(640, 480, 8, true), fWindow(fCanvas.surface()) {
        SetScreenSurface(fCanvas.surface());
        SetPortDC(&fWindow);
        fPrevious = gResourceMgr;
#ifdef KV_CITY_BENCH_PICTURES
        fPictures.OpenPictureLibrary(std::string(KV_GAME_DIR) + "/pictures.kpk");
        gResourceMgr = &fPictures;
#endif
        for (std::int16_t b = 0; b < kBuildingCount; ++b) fCity.SetBuildingLevel(b, 8);
        fView = new TBenchCityView();
        fView->IView(0, nullptr, Point{0, 0}, Point{640, 480});
        fView->Bind(&fCity);
        fView->SetPicture(6000, false);
        fView->FinishCreate(0);
    }
    ~CityBench() {
        fView->Free();
        gResourceMgr = fPrevious;
        ReleasePortDC();
        SetScreenSurface(pixel::Surface{});
    }
    TBenchCityView& View() { return *fView; }

private:
    pixel::SurfaceBuffer fCanvas;
    CDC fWindow;
    TResourceMgr fPictures;
    TResourceMgr* fPrevious = nullptr;
    TCity fCity;
    TBenchCityView* fView = nullptr;
};

void BM_CityComposeFull(benchmark::State& state) {
    CityBench bench;
    for (auto _ : state) {
        bench.View().RedrawCity();
        bench.View().Draw(kWholeScreen);
    }
}
BENCHMARK(BM_CityComposeFull)->Unit(benchmark::kMicrosecond);

void BM_CityRedrawWarm(benchmark::State& state) {
    CityBench bench;
    bench.View().Draw(kWholeScreen);
    for (auto _ : state) bench.View().Draw(kWholeScreen);
    // Each redraw copies the whole 640 by 480 picture: the rate shows it is the copy that is timed.
    state.SetBytesProcessed(state.iterations() * (kWholeScreen.right - kWholeScreen.left) *
                            (kWholeScreen.bottom - kWholeScreen.top));
}
BENCHMARK(BM_CityRedrawWarm)->Unit(benchmark::kMicrosecond);

} // namespace
