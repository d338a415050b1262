// The program on SDL's dummy video driver, from the built game folder, walked by mouse
// clicks with the game's own view manager: from the title through the new-world screen,
// the newspaper's end button, the map's "DONE", and every screen still without its template
// shows its numbered panel, a click on which goes on, to the second turn's map.

#include <gtest/gtest.h>

#include <cstdint>
#include <set>

#include "../../support/GameSpies.h"
#include "SdlProgramSupport.h"
#include "app/NorlaApp.h"
#include "services/ScreenNumbers.h"
#include "services/Services.h"
#include "engine/SimMgr.h"
#include "screens/ViewHelpers.h"
#include "screens/ViewMgr.h"
#include "screens/trade/OfferDesk.h"
#include "screens/trade/TradeRows.h"
#include "screens/city/BuildingViews.h"
#include "screens/city/CityProductionView.h"
#include "economy/City.h"
#include "economy/ProductionOrder.h"
#include "port/plat/Platform.h"
#include "screens/map/MapUberPicture.h"
#include "screens/map/MapDialog.h"
#include "screens/toolbar/UnitToolbars.h"
#include "military/ArmyMgr.h"
#include "map/HexGeometry.h"
#include "economy/GreatPower.h"
#include "map/CivMgr.h"
#include "map/Unit.h"
#include "framework/Window.h"
#include "app/MainFrame.h"
#include "host/DisplayMgr.h"
#include "map/MapMgr.h"
#include "support/plat/ScopedHosts.h"
#include "support/sdl/WindowInput.h"

namespace {

TMissingScreenPanel* Panel() {
    TWindow* main = gDisplayMgr ? gDisplayMgr->GetMainWindow() : nullptr;
    return main ? dynamic_cast<TMissingScreenPanel*>(main->FindSubView(kMissingScreenPanelId)) : nullptr;
}

TMapUberPicture* MapScreen() {
    TWindow* main = gDisplayMgr ? gDisplayMgr->GetMainWindow() : nullptr;
    return main ? dynamic_cast<TMapUberPicture*>(main->FindSubView(MakeId("main"))) : nullptr;
}

class SdlWalk : public SdlProgramTest {
protected:
    static std::int16_t Screen() { return Services().viewMgr ? Services().viewMgr->CurrentScreen() : 0; }
    template <class Done> bool PumpUntil(const Done& done) {
        for (int n = 0; n < 20000 && !done(); ++n) platform->loop().pumpOne();
        return done();
    }
    // A click at a point of the canvas, which the window shows scaled.
    bool ClickCanvas(int x, int y) {
        const plat::DisplayLayout layout = Sdl().display().layout();
        const pixel::Point at{layout.canvas.left + x * layout.scale, layout.canvas.top + y * layout.scale};
        return plat::PushWindowMousePress(Sdl(), at) && plat::PushWindowMouseRelease(Sdl(), at);
    }
    // Turn 1 begun and its paper ended: the map waits.
    void OpenTurnOnesMap() {
        BeginTurnOne();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(PumpUntil([&] { return Screen() == kScreenNewspaper && !Panel(); }));
        ASSERT_TRUE(ClickCanvas(34, 31));
        ASSERT_TRUE(PumpUntil([&] { return Screen() == kScreenMap && MapScreen(); }));
    }
    // From the title's new game through the new-world screen: past the introductory level
    // (no tutorial notices wait for the player on the way), then "okay": turn 1 begins.
    void BeginTurnOne() {
        ASSERT_TRUE(PumpUntil([&] { return Screen() == kScreenTitle && gMainFrame && gMainFrame->IsOnScreen(); }));
        // The title's new game: the new-world screen makes its world.
        ASSERT_TRUE(ClickCanvas(80, 300));
        ASSERT_TRUE(PumpUntil([&] { return Screen() == 1501 && gMapMgr && gMapMgr->GetTile(0); }));
        ASSERT_TRUE(ClickCanvas(460, 345));
        ASSERT_TRUE(ClickCanvas(460, 437));
    }
};

TEST_F(SdlWalk, ClicksOnTheScreensWalkTheFirstTurnToTheSecond) {
    {
        plat::ScopedHosts hosts(platform->loop());
        CNorlaApp app;
        ASSERT_TRUE(app.InitInstance({"/nologo"}));
        auto& sdl = Sdl();
        const auto pumpUntil = [&](const auto& done) { return PumpUntil(done); };
        const auto click = [&](int x, int y) { return ClickCanvas(x, y); };
        BeginTurnOne();
        if (HasFatalFailure()) return;
        // The newspaper has its page: its end button goes on.
        const auto onPaper = [] { return Services().viewMgr->CurrentScreen() == kScreenNewspaper && !Panel(); };
        const auto onMap = [] { return Services().viewMgr->CurrentScreen() == kScreenMap && MapScreen(); };
        // The deal book waits for its end button; the offer desk only while an offer is open.
        const auto onBook = [] { return Services().viewMgr->CurrentScreen() == kScreenDealBook && !Panel(); };
        const auto onDesk = [] {
            auto* desk = dynamic_cast<TOfferDeskPicture*>(FindMainSubview(kMainViewId));
            return Services().viewMgr->CurrentScreen() == kScreenTradeResolution && desk && desk->IsDeciding();
        };
        const auto waiting = [&] {
            return onPaper() || onMap() || onBook() || onDesk() || (Panel() && Panel()->CanContinue());
        };
        ASSERT_TRUE(pumpUntil(waiting));
        EXPECT_EQ(gSimMgr->fDifficulty, 1);
        EXPECT_EQ(gSimMgr->TurnNumber(), 1) << "turn 1 began";
        int clicks = 0;
        bool endedOnMap = false;
        while (clicks < 100 && !(gSimMgr->TurnNumber() == 2 && gSimMgr->fPhase == kPhWaitingToEndTurn)) {
            ASSERT_TRUE(waiting()) << "phase " << gSimMgr->fPhase;
            const bool paper = onPaper();
            const bool map = onMap();
            const bool book = onBook();
            const bool desk = onDesk();
            if (map && gSimMgr->TurnNumber() == 1 && !endedOnMap) {
                // Turn 1's map: the close-up map drawn around the capital, and a click on an own
                // civilian selects it.
                TMapUberPicture* screen = MapScreen();
                auto* power = dynamic_cast<TGreatPower*>(Country(gSimMgr->fLocalPower));
                ASSERT_TRUE(power && screen->fCloseUp);
                EXPECT_GT(screen->fCloseUp->fCacheMisses, 0);
                EXPECT_TRUE(screen->fCloseUp->IsTileVisible(static_cast<std::int16_t>(power->CapitalTile())))
                    << "the turn opens on the capital";
                // On the screen its square is painted from the packs' tile art (the town and the
                // civilians standing there), not left one colour.
                {
                    TMapDialog* map = screen->fCloseUp;
                    std::int16_t top = 0;
                    std::int16_t left = 0;
                    map->TileToView(static_cast<std::int16_t>(power->CapitalTile()), map->fScroll, top, left, 1);
                    Point corner{left, top};
                    map->LocalToGlobal(corner);
                    const pixel::Surface& canvas = sdl.display().canvas();
                    std::set<std::uint8_t> colours;
                    for (int y = 8; y < 56; ++y)
                        for (int x = 8; x < 56; ++x) colours.insert(canvas.pixel(corner.h + x, corner.v + y));
                    EXPECT_GE(colours.size(), 2u) << "the capital's tile is drawn";
                }
                TCivUnit* civilian = nullptr;
                for (std::int32_t i = 1; i <= power->Civilians().GetCount() && !civilian; ++i)
                    civilian = dynamic_cast<TCivUnit*>(power->Civilians().At(i));
                ASSERT_NE(civilian, nullptr);
                screen->CenterMapOn(civilian->Location());
                std::int16_t top = 0;
                std::int16_t left = 0;
                TMapDialog* closeUp = screen->fCloseUp;
                closeUp->TileToView(civilian->Location(), closeUp->fScroll, top, left, 1);
                Point middle{static_cast<std::int16_t>(left + 32), static_cast<std::int16_t>(top + 32)};
                closeUp->LocalToGlobal(middle);
                ASSERT_TRUE(click(middle.h, middle.v));
                ASSERT_TRUE(pumpUntil([] { return CivMgr() && CivMgr()->Selected(); })) << "the civilian is selected";
                EXPECT_EQ(screen->fMode, kMapModeCivilian);
            }
            // The window shows the canvas scaled: the paper's end button's middle (34, 31),
            // the map's "DONE" (577, 462), the deal book's end button (23, 63), the desk's
            // "acce" (226, 403), or the middle of a panel.
            const pixel::Point on = paper  ? pixel::Point{34, 31}
                                    : map  ? pixel::Point{577, 462}
                                    : book ? pixel::Point{23, 63}
                                    : desk ? pixel::Point{226, 403}
                                           : pixel::Point{320, 240};
            const plat::DisplayLayout layout = sdl.display().layout();
            const pixel::Point at{layout.canvas.left + on.x * layout.scale, layout.canvas.top + on.y * layout.scale};
            ASSERT_TRUE(plat::PushWindowMousePress(sdl, at));
            // A button acts when it is let go.
            if (paper || map || book || desk) {
                ASSERT_TRUE(plat::PushWindowMouseRelease(sdl, at));
            }
            ++clicks;
            const std::int16_t turn = gSimMgr->TurnNumber();
            // The click is taken, then the game goes on to the next screen that waits.
            bool taken = false;
            for (int n = 0; n < 20000; ++n) {
                platform->loop().pumpOne();
                TMissingScreenPanel* panel = Panel();
                if (!taken) {
                    taken = paper  ? !onPaper()
                            : map  ? !onMap()
                            : book ? !onBook()
                            : desk ? !onDesk()
                                   : panel && !panel->CanContinue();
                } else if (waiting()) {
                    break;
                }
            }
            ASSERT_TRUE(taken) << "the click did not reach the panel, the page's button, the map's DONE, the deal "
                                  "book's end or the desk's answer";
            if (map && turn == 1) endedOnMap = true;
        }
        EXPECT_TRUE(endedOnMap) << "turn 1 ended with the map's DONE";
        EXPECT_EQ(gSimMgr->TurnNumber(), 2);
        EXPECT_EQ(gSimMgr->fPhase, kPhWaitingToEndTurn);
        EXPECT_EQ(Services().viewMgr->CurrentScreen(), kScreenMap);
        EXPECT_NE(MapScreen(), nullptr);
        app.ExitInstance();
    }
}


// Turn 1's map, "trad" clicked in the window: the Board of Trade takes a bid for wool on its
// card, the tool bar's end button goes back to the map, and the bid is the power's order.
TEST_F(SdlWalk, TheBoardOfTradeTakesABidInTheWindow) {
    plat::ScopedHosts hosts(platform->loop());
    CNorlaApp app;
    ASSERT_TRUE(app.InitInstance({"/nologo"}));
    OpenTurnOnesMap();
    if (HasFatalFailure()) return;
    auto* power = dynamic_cast<TGreatPower*>(Country(gSimMgr->fLocalPower));
    ASSERT_TRUE(power && power->City());
    // Merchant ships to carry what is bought.
    for (int shipClass = 0; shipClass < kShipClassCount; ++shipClass)
        if (ShipClassCargo(shipClass) > 0) {
            power->City()->fShipCounts[static_cast<std::size_t>(shipClass)] = 6;
            break;
        }
    // The map's "trad" in its tool bar at 517, 0.
    ASSERT_TRUE(ClickCanvas(517 + 62 + 12, 119 + 12));
    ASSERT_TRUE(PumpUntil([&] { return Screen() == kScreenTrade; })) << "the Board of Trade comes";
    auto* wool = dynamic_cast<TTradeCluster*>(FindMainSubview(MakeId("rs1 ")));
    ASSERT_NE(wool, nullptr);
    TView* card = wool->FindSubView(MakeId("card"));
    ASSERT_TRUE(card && card->IsVisible());
    Point middle{8, 9};
    card->LocalToGlobal(middle);
    ASSERT_TRUE(ClickCanvas(middle.h, middle.v));
    ASSERT_TRUE(PumpUntil([&] { return wool->IsBidding(); })) << "the click opens the bid";
    // The tool bar's end button at 7, 6 (the button at 5, 27 in it).
    ASSERT_TRUE(ClickCanvas(7 + 5 + 13, 6 + 27 + 18));
    ASSERT_TRUE(PumpUntil([&] { return Screen() == kScreenMap; })) << "back on the map";
    EXPECT_EQ(power->GetTradeOrder(kWool), kBuyBid);
    app.ExitInstance();
}

// Turn 1's map with its unit tool bars, clicked in the window: the capital's army on the
// placards, a held unit released with the upper arrow, "done"; then a civilian selected on
// the map shows its portrait and card, and a click on the card's terrain picture scrolls the
// map to a tile of that terrain.
TEST_F(SdlWalk, TheMapsUnitToolBarsTakeClicksInTheWindow) {
    plat::ScopedHosts hosts(platform->loop());
    CNorlaApp app;
    ASSERT_TRUE(app.InitInstance({"/nologo"}));
    // A click at a point of a view (its local coordinates), then the loop until it settles.
    const auto clickOn = [&](TView* view, Point local) {
        view->LocalToGlobal(local);
        const bool pushed = ClickCanvas(local.h, local.v);
        for (int n = 0; n < 200; ++n) platform->loop().pumpOne();
        return pushed;
    };
    BeginTurnOne();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(PumpUntil([&] { return Screen() == kScreenNewspaper && !Panel(); }));
    ASSERT_TRUE(ClickCanvas(34, 31));
    ASSERT_TRUE(PumpUntil([&] { return Screen() == kScreenMap && MapScreen(); }));
    TMapUberPicture* map = MapScreen();
    auto* power = dynamic_cast<TGreatPower*>(Country(gSimMgr->fLocalPower));
    auto* army = dynamic_cast<TArmyMgr*>(Services().armyMgr);
    ASSERT_TRUE(map && power && army);

    // The army: the capital's province, whose army starts holding.
    const std::int16_t province = gMapMgr->GetTile(static_cast<std::int16_t>(power->CapitalTile()))->fProvince;
    map->SetMode(kMapModeArmy);
    army->SelectProvince(province);
    auto* bar = dynamic_cast<TArmyToolbar*>(map->FindSubView(MakeId("uarm")));
    ASSERT_NE(bar, nullptr);
    TNumberedArrowButton* arrow = nullptr;
    for (int k = 1; k < TArmyToolbar::kClassCount && !arrow; ++k) {
        auto* shown = dynamic_cast<TNumberedArrowButton*>(bar->FindSubView(MakeId("arr0") + k));
        if (shown && shown->IsShown()) arrow = shown;
    }
    ASSERT_NE(arrow, nullptr) << "the capital has a movable unit";
    const std::int16_t idle = arrow->GetNumber();
    ASSERT_TRUE(clickOn(arrow, Point{5, 10}));
    EXPECT_EQ(arrow->GetNumber(), idle + 1) << "the upper arrow releases a held unit";
    ASSERT_TRUE(clickOn(bar->FindSubView(MakeId("done")), Point{12, 12}));
    for (TMilitaryUnit* unit = gMapMgr->FirstUnitInProvince(province); unit; unit = unit->NextInProvince())
        EXPECT_NE(unit->Order(), kUnitAwaitingOrders) << "done marks the idle units";
    EXPECT_NE(army->SelectedProvince(), province) << "and moves on";

    // A civilian whose card shows terrain pictures, clicked on the map.
    TCivUnit* civilian = nullptr;
    for (std::int32_t i = 1; i <= power->Civilians().GetCount() && !civilian; ++i) {
        auto* unit = dynamic_cast<TCivUnit*>(power->Civilians().At(i));
        if (unit && unit->Kind() != kEngineerKind && unit->Kind() != kFishermanKind && unit->Kind() != kDeveloperKind)
            civilian = unit;
    }
    ASSERT_NE(civilian, nullptr);
    map->SetMode(kMapModeNone);
    map->CenterMapOn(civilian->Location());
    TMapDialog* closeUp = map->fCloseUp;
    std::int16_t top = 0;
    std::int16_t left = 0;
    closeUp->TileToView(civilian->Location(), closeUp->fScroll, top, left, 1);
    ASSERT_TRUE(clickOn(closeUp, Point{static_cast<std::int16_t>(left + 32), static_cast<std::int16_t>(top + 32)}));
    ASSERT_TRUE(PumpUntil([] { return CivMgr() && CivMgr()->Selected(); }));
    auto* civBar = dynamic_cast<TCivToolbar*>(map->FindSubView(MakeId("uciv")));
    ASSERT_NE(civBar, nullptr);
    auto* portrait = dynamic_cast<TPicture*>(civBar->FindSubView(MakeId("unit")));
    auto* card = dynamic_cast<TCivDescription*>(civBar->FindSubView(MakeId("back")));
    ASSERT_TRUE(portrait && card);
    EXPECT_TRUE(portrait->IsShown());
    EXPECT_EQ(portrait->GetPictureId(), 1080 + CivMgr()->Selected()->Kind());
    ASSERT_TRUE(PumpUntil([&] { return card->IsLaidOut(); })) << "the card is drawn";
    int terrain = -1;
    for (int t = 0; t < TCivDescription::kTerrainCodes && terrain < 0; ++t)
        if (card->GetHotRects()[static_cast<std::size_t>(t)].right > 0) terrain = t;
    ASSERT_GE(terrain, 0);
    const Rect hot = card->GetHotRects()[static_cast<std::size_t>(terrain)];
    ASSERT_TRUE(clickOn(card, Point{static_cast<std::int16_t>((hot.left + hot.right) / 2),
                                    static_cast<std::int16_t>((hot.top + hot.bottom) / 2)}));
    // The counter moves on only when the click found a tile to scroll to.
    EXPECT_EQ(TCivDescription::gCardClickCounters[static_cast<std::size_t>(terrain)], 1);
    app.ExitInstance();
}

// From turn 1's map on the dummy driver: the game menu saves into slot 0 and loads it back,
// and the query window opens the status report.
TEST_F(SdlWalk, TheGameMenuSavesAndLoadsASlotAndTheQueryWindowOpensTheStatusReport) {
    plat::ScopedHosts hosts(platform->loop());
    CNorlaApp app;
    ASSERT_TRUE(app.InitInstance({"/nologo"}));
    const auto onMap = [] { return Services().viewMgr->CurrentScreen() == kScreenMap && MapScreen(); };
    BeginTurnOne();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(PumpUntil([&] { return Screen() == kScreenNewspaper && !Panel(); }));
    ASSERT_TRUE(ClickCanvas(34, 31));
    ASSERT_TRUE(PumpUntil(onMap));

    // "Flag", then "save" in the menu; slot 0 and "okay".
    ASSERT_TRUE(ClickCanvas(591, 25));
    ASSERT_TRUE(ClickCanvas(262, 134));
    ASSERT_TRUE(PumpUntil([&] { return Screen() == kScreenLoadSave; }));
    ASSERT_TRUE(ClickCanvas(152, 300));
    ASSERT_TRUE(ClickCanvas(571, 221));
    ASSERT_TRUE(PumpUntil(onMap));
    // "Flag", then "load"; slot 0 and "okay" resume the saved game.
    const std::uint32_t serial = gSimMgr->GameSerial();
    ASSERT_TRUE(ClickCanvas(591, 25));
    ASSERT_TRUE(ClickCanvas(144, 250));
    ASSERT_TRUE(PumpUntil([&] { return Screen() == kScreenLoadSave; }));
    ASSERT_TRUE(ClickCanvas(152, 300));
    ASSERT_TRUE(ClickCanvas(571, 221));
    ASSERT_TRUE(PumpUntil([&] { return gSimMgr->GameSerial() != serial && onMap(); }));
    // "quer", then "char": the status report.
    ASSERT_TRUE(ClickCanvas(620, 25));
    ASSERT_TRUE(ClickCanvas(239, 363));
    EXPECT_TRUE(PumpUntil([&] { return Screen() == kScreenStatusReport; }));
    app.ExitInstance();
}

// Turn 1's map, its "city" button, the textile mill clicked on the city screen, its right
// arrow pressed twice in the mill's window: the order holds 2; the turn ended from the city
// screen, the fabric is in the warehouse.
TEST_F(SdlWalk, TheCityScreensMillWindowTakesClicksInTheWindow) {
    plat::ScopedHosts hosts(platform->loop());
    CNorlaApp app;
    ASSERT_TRUE(app.InitInstance({"/nologo"}));
    OpenTurnOnesMap();
    if (HasFatalFailure()) return;
    auto* power = dynamic_cast<TGreatPower*>(Country(gSimMgr->fLocalPower));
    ASSERT_NE(power, nullptr);
    TCity* city = power->City();
    if (city->GetBuildingLevel(kTextileMill) < 4) city->SetBuildingLevel(kTextileMill, 4);
    city->SetStock(0, std::max<std::int16_t>(city->Stock(0), 4));

    const auto cityView = [] {
        TWindow* main = gDisplayMgr ? gDisplayMgr->GetMainWindow() : nullptr;
        return main ? dynamic_cast<TCityProductionView*>(main->FindSubView(MakeId("main"))) : nullptr;
    };
    ASSERT_TRUE(ClickCanvas(517 + 33 + 12, 119 + 12)); // the map's "city"
    ASSERT_TRUE(PumpUntil([&] { return Screen() == kScreenCity && cityView(); }));
    TCityProductionView* view = cityView();
    ASSERT_EQ(view->BuildingAt(Point{270, 285}), kTextileMill);
    ASSERT_TRUE(ClickCanvas(270, 285));
    ASSERT_TRUE(PumpUntil([&] { return view->OpenPanel(kTextileMill) != nullptr; }));
    TBuildingView* panel = view->OpenPanel(kTextileMill);
    TView* right = panel->FindSubView(MakeId("fabr")) ? panel->FindSubView(MakeId("fabr"))->FindSubView(MakeId("rght"))
                                                      : nullptr;
    ASSERT_NE(right, nullptr);
    Point arrow{6, 6};
    right->LocalToGlobal(arrow);
    const Point window = panel->GetWindow()->GetLocation();
    TProductionOrder* fabric = city->Order(8);
    for (int press = 0; press < 2; ++press) {
        plat::SleepMs(300); // a press counts 15 ticks after the last
        ASSERT_TRUE(ClickCanvas(window.h + arrow.h, window.v + arrow.v));
        ASSERT_TRUE(PumpUntil([&] { return fabric->Quantity() == press + 1; })) << "press " << press;
    }
    EXPECT_EQ(fabric->Quantity(), 2) << "the order holds 2";

    const std::int16_t before = city->Stock(8);
    ASSERT_TRUE(ClickCanvas(7 + 5 + 13, 6 + 27 + 18)); // the city screen's "end "
    for (int clicks = 0; clicks < 100 && !(gSimMgr->TurnNumber() == 2 && gSimMgr->fPhase == kPhWaitingToEndTurn);
         ++clicks) {
        const auto deciding = [] {
            auto* desk = dynamic_cast<TOfferDeskPicture*>(FindMainSubview(kMainViewId));
            return Screen() == kScreenTradeResolution && desk && desk->IsDeciding();
        };
        const auto waiting = [&] {
            return (Screen() == kScreenNewspaper && !Panel()) || (Screen() == kScreenMap && MapScreen()) ||
                   (Screen() == kScreenDealBook && !Panel()) || deciding() || (Panel() && Panel()->CanContinue()) ||
                   gSimMgr->TurnNumber() == 2;
        };
        ASSERT_TRUE(PumpUntil(waiting));
        if (gSimMgr->TurnNumber() == 2 && gSimMgr->fPhase == kPhWaitingToEndTurn) break;
        if (Screen() == kScreenNewspaper && !Panel()) ASSERT_TRUE(ClickCanvas(34, 31));
        else if (Screen() == kScreenMap && MapScreen()) ASSERT_TRUE(ClickCanvas(577, 462));
        else if (Screen() == kScreenDealBook && !Panel()) ASSERT_TRUE(ClickCanvas(23, 63)); // its "end "
        else if (deciding()) ASSERT_TRUE(ClickCanvas(226, 403));                          // the desk's "acce"
        else ASSERT_TRUE(ClickCanvas(320, 240));
        for (int n = 0; n < 200; ++n) platform->loop().pumpOne();
    }
    EXPECT_GE(city->Stock(8), before + 2) << "the fabric is in the warehouse";
    app.ExitInstance();
}

} // namespace
