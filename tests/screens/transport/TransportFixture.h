#pragma once
// The transport screen's tests: the city screen's fixture (great power 0 with its city, the
// built templates, a 640 x 480 canvas) with the transport template 2014 built into a
// window at the canvas' origin, so that a row's (x, y) is the canvas' (row + x, row + y).

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>

#include "../city/CityScreenFixture.h"
#include "economy/TradeMgr.h"
#include "framework/Window.h"
#include "screens/ViewMgr.h"
#include "screens/transport/TransportPanel.h"
#include "screens/transport/TransportPicture.h"
#include "services/GameObjects.h"
#include "services/ResourceStringSource.h"
#include "services/StringSource.h"

namespace transport_test {

using Supplies = std::initializer_list<std::pair<std::int16_t, std::int16_t>>; // commodity, units

class TransportFixture : public city_screen_test::CityScreenFixture {
protected:
    TransportFixture() {
        SetGameManager(GameManagerKind::kTrade, &fMarket);
        power->SetTransportCapacity(100);
        fPreviousStrings = GetStringSource();
        UseResourceStrings();
    }
    ~TransportFixture() override {
        SetStringSource(fPreviousStrings);
        SetGameManager(GameManagerKind::kTrade, nullptr);
    }

    void Supply(Supplies supplies) {
        for (const auto& [commodity, units] : supplies) power->SetSupply(commodity, units);
    }
    void Allot(Supplies allotments) {
        for (const auto& [commodity, units] : allotments) power->SetTransport(commodity, units);
    }

    // The transport template in a window covering the canvas; its "main" view.
    TView* OpenScreen() {
        auto* window = new TWindow();
        window->IView(0, nullptr, Point{0, 0}, Point{640, 480}, 0, 0, 1);
        window->SetTemplateWindow(2, 0, 0);
        TView* root = fTemplates.Factory().CreateViewIn(0, window, 2014, Point{0, 0});
        EXPECT_NE(root, nullptr);
        window->Open();
        return root ? root->FindSubView(MakeId("main")) : nullptr;
    }
    // The screen opened and every row filled for great power 0, as the screen's set-up does.
    TView* OpenFilledScreen() {
        TView* main = OpenScreen();
        if (main)
            for (std::int16_t k = -1; k < kCommodityCount; ++k) FillTransportRow(k, 0, main);
        h.headless.drain();
        return main;
    }
    TTransportPicture* Row(TView* main, const std::string& tag) {
        return main ? dynamic_cast<TTransportPicture*>(main->FindSubView(IdOf(tag))) : nullptr;
    }
    static std::uint8_t Nation(std::int16_t colourId) {
        return static_cast<std::uint8_t>(TViewMgr::NationColorIndex(colourId));
    }

    TTradeMgr fMarket;
    IStringSource* fPreviousStrings = nullptr;
};

} // namespace transport_test
