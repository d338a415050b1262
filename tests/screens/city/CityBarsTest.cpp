// The small views templates may name: the city bar's workforce and hidden treasury, the
// production cluster that needs its "valu", and the picture that ends a modal window.

#include <gtest/gtest.h>

#include <vector>

#include "CityScreenFixture.h"
#include "framework/NumberText.h"
#include "framework/Window.h"
#include "port/plat/MessageBox.h"
#include "screens/city/CityBars.h"

namespace city_screen_test {
namespace {

class CityBars : public CityScreenFixture {
protected:
    CityBars() {
        fPreviousBoxes = plat::SetMessageBoxService(&fBoxes);
        fWindow = new TWindow();
        fWindow->IView(0, nullptr, Point{100, 60}, Point{300, 200}, 0, 0, 1);
        fWindow->SetTemplateWindow(2, 0, 0);
        fWindow->Open();
    }
    ~CityBars() override { plat::SetMessageBoxService(fPreviousBoxes); }

    template <class V> V* Add(TView* in, const char (&tag)[5], Point at = Point{0, 0}, Point size = Point{30, 16}) {
        auto* view = MakeView<V>(in, at, size, 1);
        view->SetId(MakeId(tag));
        return view;
    }
    std::size_t NilPointerReports() const {
        std::size_t n = 0;
        for (const auto& box : fBoxes.shown()) n += box.text == "Nil Pointer" ? 1 : 0;
        return n;
    }

    plat::RecordingMessageBoxes fBoxes;
    plat::MessageBoxService* fPreviousBoxes = nullptr;
    TWindow* fWindow = nullptr;
};

// The three worker counts of the city's whole workforce; the treasury, where the strip
// has one, gets the cash and ends hidden.
TEST_F(CityBars, TheCityBarShowsTheWorkforceAndHidesTheTreasury) {
    for (const bool withTreasury : {false, true}) {
        SCOPED_TRACE(withTreasury);
        power->SetCash(1234);
        Workers(3, 2, 1);
        population->fAvailable.fUntrained = 0; // the whole workforce counts, not the free part
        auto* bar = Add<TCityBarCluster>(fWindow, "city", Point{0, 0}, Point{200, 20});
        auto* untrained = Add<TNumberText>(bar, "untr");
        auto* trained = Add<TNumberText>(bar, "trai");
        auto* experts = Add<TNumberText>(bar, "prof");
        TNumberText* treasury = withTreasury ? Add<TNumberText>(bar, "trea") : nullptr;
        bar->ShowCity(city);
        EXPECT_EQ(untrained->GetValue(), 3);
        EXPECT_EQ(trained->GetValue(), 2);
        EXPECT_EQ(experts->GetValue(), 1);
        if (treasury) {
            EXPECT_EQ(treasury->GetValue(), 1234);
            EXPECT_FALSE(treasury->IsShown());
        }
        EXPECT_EQ(NilPointerReports(), 0u);
        bar->Free();
    }
}

TEST_F(CityBars, ACityBarWithoutACountReportsItAndFillsTheOthers) {
    Workers(3, 2, 1);
    auto* bar = Add<TCityBarCluster>(fWindow, "city", Point{0, 0}, Point{200, 20});
    auto* untrained = Add<TNumberText>(bar, "untr");
    auto* experts = Add<TNumberText>(bar, "prof");
    bar->ShowCity(city);
    EXPECT_EQ(NilPointerReports(), 1u);
    EXPECT_EQ(untrained->GetValue(), 3);
    EXPECT_EQ(experts->GetValue(), 1);
}

// The cluster keeps its three numbers for its owner and passes events on only with its
// "valu"; without it each event is reported.
TEST_F(CityBars, TheProductionClusterNeedsItsValueView) {
    auto* log = MakeView<TEventLog>(fWindow, Point{0, 0}, Point{300, 200}, 1);
    auto* cluster = Add<TProductionCluster>(log, "prod", Point{0, 0}, Point{100, 20});
    EXPECT_EQ(cluster->fFirst, 0);
    EXPECT_EQ(cluster->fSecond, 0);
    EXPECT_EQ(cluster->fPair[0], 0);
    cluster->SetFirstShort(-7);
    cluster->SetLongPair(70000, -70000);
    cluster->SetSecondShort(12);
    EXPECT_EQ(cluster->fFirst, -7);
    EXPECT_EQ(cluster->fSecond, 12);
    EXPECT_EQ(cluster->fPair[0], 70000);
    EXPECT_EQ(cluster->fPair[1], -70000);

    cluster->DoEvent(10, cluster, nullptr);
    EXPECT_EQ(NilPointerReports(), 1u);
    Add<TNumberText>(cluster, "valu");
    cluster->DoEvent(10, cluster, nullptr);
    EXPECT_EQ(NilPointerReports(), 1u);
    EXPECT_FALSE(log->events.empty());
    EXPECT_EQ(log->events.back(), 10);
}

// A click on the picture ends the window's modal run with the picture's own tag.
TEST_F(CityBars, TheClosePictureEndsAModalWindowWithItsTag) {
    for (const std::int32_t tag : {MakeId("okay"), MakeId("cncl"), MakeId("pic5")}) {
        auto* window = new TWindow();
        window->IView(0, nullptr, Point{200, 100}, Point{120, 80}, 0, 0, 1);
        window->SetTemplateWindow(2, 0, 0);
        window->Open();
        auto* picture = MakeView<TClosePicture>(window, Point{20, 20}, Point{40, 30}, 1);
        picture->SetId(tag);
        for (const auto kind : {plat::InputKind::MouseDown, plat::InputKind::MouseUp})
            h.headless.backend().pushInput(plat::InputEvent::Mouse(kind, 200 + 30, 100 + 30));
        EXPECT_EQ(window->PoseModally().dismisser, tag);
        window->CloseAndFree();
    }
}

} // namespace
} // namespace city_screen_test
