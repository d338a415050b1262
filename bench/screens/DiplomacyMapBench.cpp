// Speed of the diplomacy map on the first turn of a generated game: InitMap (the 23 country
// masks, labels, flags and vote places; goal: at most 20 ms) and one colouring rebuild of
// the map (goal: at most 2 ms), alternating the political and the treaty colourings so that
// every draw rebuilds.

#include <benchmark/benchmark.h>

#if __has_include("support/HeadlessGame.h") && __has_include("support/paths/TestPaths.h")
#include <memory>
#include <string>

#include "gfx/QuickDraw.h"
#include "gfx/ResourceMgr.h"
#include "port/pixel/Surface.h"
#include "screens/MacViewMgr.h"
#include "screens/diplomacy/DiplomacyMapView.h"
#include "support/HeadlessGame.h"
#include "support/paths/TestPaths.h"

namespace {

// A started game, its countries' regions, the game's pictures and a diplomacy map on the canvas.
class DiplomacyBench {
public:
    DiplomacyBench() : fCanvas(640, 480, 8, true) {
        fStarted = fGame.Start();
        SetScreenSurface(fCanvas.surface());
        fPreviousResources = gResourceMgr;
        fPictures.OpenPictureLibrary(std::string(KV_GAME_DIR) + "/pictures.kpk");
        gResourceMgr = &fPictures;
        fPreviousMac = gMacViewMgr;
        gMacViewMgr = &fMac;
        fMac.BuildProvinceRegions();
        fMac.BuildCountryRegions();
        fView = new TDiplomacyMapView();
        fView->IView(0, nullptr, Point{0, 0}, Point{640, 480});
        fView->InitMap();
    }
    ~DiplomacyBench() {
        fView->Free();
        gMacViewMgr = fPreviousMac;
        gResourceMgr = fPreviousResources;
        SetScreenSurface(pixel::Surface{});
    }
    bool Started() const { return fStarted; }
    TDiplomacyMapView& View() { return *fView; }

private:
    HeadlessGame fGame{1234u, "Terra"};
    bool fStarted = false;
    pixel::SurfaceBuffer fCanvas;
    TResourceMgr fPictures;
    TResourceMgr* fPreviousResources = nullptr;
    TMacViewMgr fMac;
    TMacViewMgr* fPreviousMac = nullptr;
    TDiplomacyMapView* fView = nullptr;
};

void BM_DiplomacyInitMap(benchmark::State& state) {
    DiplomacyBench bench;
    if (!bench.Started()) {
        state.SkipWithError("the game did not start");
        return;
    }
    for (auto _ : state) bench.View().InitMap();
}
BENCHMARK(BM_DiplomacyInitMap)->Unit(benchmark::kMillisecond);

void BM_DiplomacyColouringRebuild(benchmark::State& state) {
    DiplomacyBench bench;
    if (!bench.Started()) {
        state.SkipWithError("the game did not start");
        return;
    }
    const Rect map = kDiplomacyMapRect;
    bool political = true;
    for (auto _ : state) {
        bench.View().SetMode(political ? TDiplomacyMapView::kModePolitical : TDiplomacyMapView::kModeTreaties);
        bench.View().Draw(map);
        political = !political;
    }
}
BENCHMARK(BM_DiplomacyColouringRebuild)->Unit(benchmark::kMicrosecond);

} // namespace
#endif
