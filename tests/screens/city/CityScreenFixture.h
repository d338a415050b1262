#pragma once
// The city screen's tests: the local power's city (the production order fixture's great
// power 0), the game's templates through a view factory, windows on a 640 x 480 canvas,
// and production orders that a test can replace by ones whose limit it sets.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "../../economy/OrderFixture.h"
#include "../../framework/ViewTestSupport.h"
#include "../BuiltTemplates.h"
#include "framework/ViewFactory.h"
#include "economy/TechMgr.h"
#include "economy/TradeMgr.h"
#include "gfx/ResourceMgr.h"
#include "services/GameObjects.h"
#include "port/plat/Hosts.h"

namespace city_screen_test {

// An order whose most possible quantity the test sets; it records every quantity asked.
class TFakeOrder : public TItemOrder {
public:
    bool SetQuantity(int16_t n) override {
        asked.push_back(n);
        if (n < 0 || n > most) return false;
        fQuantity = n;
        QuantityChanged();
        return true;
    }
    int16_t GetMaxQuantity() override { return most; }

    int16_t most = 0;
    std::vector<int16_t> asked;
};

// A view that records the events reaching it from its subviews.
class TEventLog : public TView {
public:
    void DoEvent(std::int32_t eventNumber, TEventHandler*, TEvent*) override { events.push_back(eventNumber); }
    std::vector<std::int32_t> events;
};

// The game's technologies for a test, in place while it lives; `released` adds
// technologies released to the world.
class ScopedTechs {
public:
    class Techs : public TTechMgr {
    public:
        bool IsTechAvailable(int16_t tech) const override {
            return released.count(tech) != 0 || TTechMgr::IsTechAvailable(tech);
        }
        std::set<int16_t> released;
    };

    ScopedTechs() : fPrevious(GameManager(GameManagerKind::kTech)) { SetGameManager(GameManagerKind::kTech, &techs); }
    ~ScopedTechs() { SetGameManager(GameManagerKind::kTech, fPrevious); }
    ScopedTechs(const ScopedTechs&) = delete;
    ScopedTechs& operator=(const ScopedTechs&) = delete;

    Techs techs;

private:
    TObject* fPrevious;
};

// A market at the base prices, the running game's while the object lives.
class ScopedMarket {
public:
    ScopedMarket() : fPrevious(GameManager(GameManagerKind::kTrade)) {
        market.InitCommodities();
        SetGameManager(GameManagerKind::kTrade, &market);
    }
    ~ScopedMarket() { SetGameManager(GameManagerKind::kTrade, fPrevious); }
    ScopedMarket(const ScopedMarket&) = delete;
    ScopedMarket& operator=(const ScopedMarket&) = delete;

    TTradeMgr market;

private:
    TObject* fPrevious;
};

class CityScreenFixture : public order_test::OrderTest {
protected:
    CityScreenFixture() : fCanvas(plat::kCanvasWidth, plat::kCanvasHeight, 8, true) {
        SetScreenSurface(fCanvas.surface());
        gDrawingEnabled = 1;
        EnableGameInput(true);
        gSimMgr->fLocalPower = 0;
        fPreviousFactory = gViewFactory;
        gViewFactory = &fTemplates.Factory();
        fPreviousResources = gResourceMgr;
        gResourceMgr = &fResources;
        EXPECT_NE(fResources.OpenPictureLibrary(std::string(KV_GAME_DIR) + "/pictures.kpk"), nullptr);
        EXPECT_NE(fResources.OpenStringLibrary(std::string(KV_GAME_DIR) + "/english.klb"), nullptr);
    }
    ~CityScreenFixture() override {
        gMouseTracker.Forget(gMouseTracker.GetTrackedControl());
        while (!gWindowList.empty()) gWindowList.front()->Free();
        gViewFactory = fPreviousFactory;
        gResourceMgr = fPreviousResources;
        SetScreenSurface(pixel::Surface{});
    }

    // The city's order of `kind` replaced by a fake of that limit, using `building`'s
    // capacity (-1: none).
    TFakeOrder& Fake(int16_t kind, int16_t most, int16_t building = -1) {
        auto* fake = new TFakeOrder();
        fake->InitItem(city, kind, kNoInput, kNoInput, building);
        fake->most = most;
        FreeObject(city->fOrders[static_cast<std::size_t>(kind)]);
        city->fOrders[static_cast<std::size_t>(kind)] = fake;
        return *fake;
    }

    // The template built (its views finished for the city as it stands) and, for a
    // window, opened on the canvas.
    TWindow* Open(TemplateNumber number) {
        auto* window = dynamic_cast<TWindow*>(fTemplates.Build(number));
        if (window) window->Open();
        h.headless.drain();
        return window;
    }

    // A screen's template in a window of the whole canvas, as the main frame holds a screen,
    // opened (its views finished for the game as it stands).
    TWindow* OpenScreen(TemplateNumber number) {
        auto* window = new TWindow();
        window->IView(0, nullptr, {0, 0}, {640, 480}, 0, 0, 1);
        window->SetTemplateWindow(2, 0, 0);
        fTemplates.Factory().CreateViewIn(0, window, number, {0, 0});
        window->Open();
        return window;
    }

    template <class V = TView> V* Find(TView* in, const char (&tag)[5]) {
        return in ? dynamic_cast<V*>(in->FindSubView(MakeId(tag))) : nullptr;
    }

    std::uint8_t Pixel(int x, int y) const { return fCanvas.surface().pixel(x, y); }
    // Moves the virtual clock on by `ticks` ticks of 16 ms.
    void Ticks(int ticks) { h.headless.clock().advance(static_cast<std::uint64_t>(ticks) * 16); }

    BuiltTemplates fTemplates;
    plat::ScopedHosts fHosts{h.headless.loop()};
    pixel::SurfaceBuffer fCanvas;
    TViewFactory* fPreviousFactory = nullptr;
    TResourceMgr fResources;
    TResourceMgr* fPreviousResources = nullptr;
};

} // namespace city_screen_test
