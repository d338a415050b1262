// The program on SDL's dummy video driver, from the built game folder, walked by mouse
// clicks with the game's own view manager: from the title through the new-world screen,
// the newspaper's end button, the map's "DONE", and every screen still without its template
// shows its numbered panel, a click on which goes on, to the second turn's map.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <set>
#include <vector>

#include "../../support/GameSpies.h"
#include "SdlProgramSupport.h"
#include "app/NorlaApp.h"
#include "app/Screenshot.h"
#include "services/ScreenNumbers.h"
#include "services/Services.h"
#include "engine/SimMgr.h"
#include "screens/ViewMgr.h"
#include "screens/city/BuildingViews.h"
#include "screens/city/CityProductionView.h"
#include "screens/city/CityLink.h"
#include "screens/tech/CitySite.h"
#include "screens/transport/TransportPicture.h"
#include "economy/City.h"
#include "economy/ProductionOrder.h"
#include "port/plat/Platform.h"
#include "screens/map/MapUberPicture.h"
#include "screens/map/MapDialog.h"
#include "screens/menus/StatusReports.h"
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
#include "map/MapRecords.h"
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
        const auto waiting = [&] { return onPaper() || onMap() || (Panel() && Panel()->CanContinue()); };
        ASSERT_TRUE(pumpUntil(waiting));
        EXPECT_EQ(gSimMgr->fDifficulty, 1);
        EXPECT_EQ(gSimMgr->TurnNumber(), 1) << "turn 1 began";
        int clicks = 0;
        bool endedOnMap = false;
        while (clicks < 100 && !(gSimMgr->TurnNumber() == 2 && gSimMgr->fPhase == kPhWaitingToEndTurn)) {
            ASSERT_TRUE(waiting()) << "phase " << gSimMgr->fPhase;
            const bool paper = onPaper();
            const bool map = onMap();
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
            // the map's "DONE" (577, 462), or the middle of a panel.
            const pixel::Point on = paper ? pixel::Point{34, 31} : map ? pixel::Point{577, 462} : pixel::Point{320, 240};
            const plat::DisplayLayout layout = sdl.display().layout();
            const pixel::Point at{layout.canvas.left + on.x * layout.scale, layout.canvas.top + on.y * layout.scale};
            ASSERT_TRUE(plat::PushWindowMousePress(sdl, at));
            // A button acts when it is let go.
            if (paper || map) {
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
                    taken = paper ? !onPaper() : map ? !onMap() : panel && !panel->CanContinue();
                } else if (waiting()) {
                    break;
                }
            }
            ASSERT_TRUE(taken) << "the click did not reach the panel, the page's button or the map's DONE";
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
// the query window opens the status report, a tab is chosen and the tool bar goes back.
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
    ASSERT_TRUE(PumpUntil([&] { return Screen() == kScreenStatusReport; }));
    // Tab 6 (the second column's second tab), then the tool bar's "end " back to the map.
    TWindow* main = gDisplayMgr->GetMainWindow();
    auto* status = main ? dynamic_cast<TStatusPicture*>(main->FindSubView(MakeId("main"))) : nullptr;
    ASSERT_NE(status, nullptr);
    ASSERT_TRUE(ClickCanvas(597, 218));
    EXPECT_TRUE(PumpUntil([&] { return status->fTab == 6; }));
    ASSERT_TRUE(ClickCanvas(23, 63));
    EXPECT_TRUE(PumpUntil(onMap));
    app.ExitInstance();
}

// Turn 1's map, its "city" button, the textile mill clicked on the city screen, its right
// arrow pressed twice in the mill's window: the order holds 2; the turn ended from the city
// screen, the fabric is in the warehouse.
TEST_F(SdlWalk, TheCityScreensMillWindowTakesClicksInTheWindow) {
    plat::ScopedHosts hosts(platform->loop());
    CNorlaApp app;
    ASSERT_TRUE(app.InitInstance({"/nologo"}));
    BeginTurnOne();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(PumpUntil([&] { return Screen() == kScreenNewspaper && !Panel(); }));
    ASSERT_TRUE(ClickCanvas(34, 31));
    ASSERT_TRUE(PumpUntil([&] { return Screen() == kScreenMap && MapScreen(); }));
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
        const auto waiting = [&] {
            return (Screen() == kScreenNewspaper && !Panel()) || (Screen() == kScreenMap && MapScreen()) ||
                   (Panel() && Panel()->CanContinue()) || gSimMgr->TurnNumber() == 2;
        };
        ASSERT_TRUE(PumpUntil(waiting));
        if (gSimMgr->TurnNumber() == 2 && gSimMgr->fPhase == kPhWaitingToEndTurn) break;
        if (Screen() == kScreenNewspaper && !Panel()) ASSERT_TRUE(ClickCanvas(34, 31));
        else if (Screen() == kScreenMap && MapScreen()) ASSERT_TRUE(ClickCanvas(577, 462));
        else ASSERT_TRUE(ClickCanvas(320, 240));
        for (int n = 0; n < 200; ++n) platform->loop().pumpOne();
    }
    EXPECT_GE(city->Stock(8), before + 2) << "the fabric is in the warehouse";
    app.ExitInstance();
}

// The map's "tran" opens the transport screen; a click on a row's right stepper raises that
// good's allotment; the screen's "end " goes back to the map.
TEST_F(SdlWalk, TheTransportScreensStepperTakesClicksInTheWindow) {
    plat::ScopedHosts hosts(platform->loop());
    CNorlaApp app;
    ASSERT_TRUE(app.InitInstance({"/nologo"}));
    BeginTurnOne();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(PumpUntil([&] { return Screen() == kScreenNewspaper && !Panel(); }));
    ASSERT_TRUE(ClickCanvas(34, 31));
    ASSERT_TRUE(PumpUntil([&] { return Screen() == kScreenMap && MapScreen(); }));
    auto* power = dynamic_cast<TGreatPower*>(Country(gSimMgr->fLocalPower));
    ASSERT_NE(power, nullptr);
    power->SetTransportCapacity(static_cast<std::int16_t>(power->TransportUsed() + 5));

    const auto row = [](std::int16_t kind) -> TTransportPicture* {
        TWindow* main = gDisplayMgr ? gDisplayMgr->GetMainWindow() : nullptr;
        TView* found = main ? main->FindSubView(kCommodityTags[static_cast<std::size_t>(kind)]) : nullptr;
        return dynamic_cast<TTransportPicture*>(found);
    };
    ASSERT_TRUE(ClickCanvas(517 + 4 + 12, 119 + 12)); // the map's "tran"
    ASSERT_TRUE(PumpUntil([&] { return Screen() == kScreenTransport && row(kGrain); }));
    TTransportPicture* raised = nullptr;
    for (std::int16_t k = 0; k < kCommodityCount && !raised; ++k) {
        TTransportPicture* candidate = k == kCotton || k == kFish ? nullptr : row(k);
        if (candidate && candidate->IsShown() && power->GetTransport(k) < power->Supply(k)) raised = candidate;
    }
    ASSERT_NE(raised, nullptr) << "a good with supply left to carry";
    const std::int16_t kind = raised->fKind;
    const std::int16_t before = power->GetTransport(kind);
    Point stepper{5, 6};
    raised->FindSubView(MakeId("rght"))->LocalToGlobal(stepper);
    plat::SleepMs(300); // a press counts 15 ticks after the last
    ASSERT_TRUE(ClickCanvas(stepper.h, stepper.v));
    ASSERT_TRUE(PumpUntil([&] { return power->GetTransport(kind) == before + 1; })) << "the stepper raised it";
    for (int n = 0; n < 200; ++n) platform->loop().pumpOne();
    if (const char* folder = std::getenv("KV_SCREENSHOT_DIR"))
        WritePng(std::string(folder) + "/transport.png", platform->display().canvas(), platform->display().colourTable());

    ASSERT_TRUE(ClickCanvas(3 + 5 + 15, 6 + 32 + 25)); // the transport screen's "end "
    ASSERT_TRUE(PumpUntil([&] { return Screen() == kScreenMap && MapScreen(); })) << "back on the map";
    EXPECT_EQ(power->GetTransport(kind), before + 1);
    app.ExitInstance();
}

// The capital-site screen's close-up map, while it is shown.
TCitySiteView* SiteMap() {
    TWindow* main = gDisplayMgr ? gDisplayMgr->GetMainWindow() : nullptr;
    return main ? dynamic_cast<TCitySiteView*>(main->FindSubView(MakeId("DLOG"))) : nullptr;
}

// A player for the waits that never give the test its turn (the capital-site screen's own
// wait, its notice and the place-city dialog, each a loop nested in the test's one pump):
// a loop timer, which every loop serves, nested ones too, so on each firing the player
// acts on what the screen shows with real SDL clicks: the button "okay" of a posed window,
// else, once, an own coastal tile of the site map that can carry the capital. A walk that
// goes nowhere for a minute asks the loops to quit, so the test fails rather than hangs.
class SitePlayer : public plat::TimerTarget {
public:
    using Click = std::function<bool(int, int)>;
    explicit SitePlayer(Click click) : fClick(std::move(click)) { plat::Loop().setTimer(this, 1, 50); }
    ~SitePlayer() override { plat::Loop().killTimersOf(this); }
    SitePlayer(const SitePlayer&) = delete;
    SitePlayer& operator=(const SitePlayer&) = delete;

    void onTimer(std::uint32_t) override {
        if (++fFirings == kMostFirings) plat::Loop().quit(1);
        if (fActions >= kMostActions) return; // a click that changes nothing cannot go on for ever
        for (TWindow* window : gWindowList) {
            TView* okay = window->IsPosed() ? window->FindSubView(MakeId("okay")) : nullptr;
            if (!okay || !okay->IsShown()) continue;
            Point middle{static_cast<std::int16_t>(okay->GetSize().h / 2), static_cast<std::int16_t>(okay->GetSize().v / 2)};
            okay->LocalToGlobal(middle);
            const Point at = window->GetLocation();
            TView* content = window->FindSubView(MakeId("DLOG"));
            fAnswered.push_back(content ? content->GetRuntimeClass()->name : "");
            ++fActions;
            fClick(at.h + middle.h, at.v + middle.v);
            return;
        }
        TCitySiteView* site = SiteMap();
        if (fTile >= 0 || !site || !site->GetTown()) return;
        for (int tile = 0; tile < HexGrid::kTiles && fTile < 0; ++tile) {
            const TileRec* rec = gMapMgr->GetTile(tile);
            if (!rec || rec->fOwner != gSimMgr->fLocalPower || !gMapMgr->HasOwnSeaAccess(tile)) continue;
            if (rec->fTerrain != kTerrainOpen && rec->fTerrain != kTerrainForest && rec->fTerrain != kTerrainDesert &&
                rec->fTerrain != kTerrainFarmland)
                continue;
            site->ScrollToTile(static_cast<std::int16_t>(tile));
            if (site->IsTileVisible(static_cast<std::int16_t>(tile))) fTile = static_cast<std::int16_t>(tile);
        }
        if (fTile < 0) return;
        std::int16_t top = 0;
        std::int16_t left = 0;
        site->TileToView(fTile, site->fScroll, top, left, site->fZoomDivisor);
        Point middle{static_cast<std::int16_t>(left + site->fTileSize / 2), static_cast<std::int16_t>(top + site->fTileSize / 2)};
        site->LocalToGlobal(middle);
        ++fActions;
        fClick(middle.h, middle.v);
    }

    std::int16_t fTile = -1;             // the tile clicked for the capital
    std::vector<std::string> fAnswered; // the content of each posed window answered, by class

private:
    static constexpr int kMostActions = 6;
    static constexpr int kMostFirings = 1200;
    Click fClick;
    int fActions = 0;
    int fFirings = 0;
};

// A new game at difficulty 2 shows the capital-site screen; its notice is closed by a click on
// its button, a click on an own coastal tile poses the place-city dialog, whose "okay" founds
// the capital there, and the game goes on through the newspaper to the map.
TEST_F(SdlWalk, DifficultyTwoChoosesTheCapitalOnTheMapByClicks) {
    plat::ScopedHosts hosts(platform->loop());
    CNorlaApp app;
    ASSERT_TRUE(app.InitInstance({"/nologo"}));
    ASSERT_TRUE(PumpUntil([&] { return Screen() == kScreenTitle && gMainFrame && gMainFrame->IsOnScreen(); }));
    ASSERT_TRUE(ClickCanvas(80, 300));
    ASSERT_TRUE(PumpUntil([&] { return Screen() == 1501 && gMapMgr && gMapMgr->GetTile(0); }));
    SitePlayer player([&](int x, int y) { return ClickCanvas(x, y); });
    ASSERT_TRUE(ClickCanvas(460, 364)); // the third difficulty line
    ASSERT_TRUE(ClickCanvas(460, 437));
    ASSERT_TRUE(PumpUntil([&] { return player.fTile >= 0 && Screen() == kScreenNewspaper && !Panel(); }));
    EXPECT_EQ(gSimMgr->fDifficulty, 2);
    EXPECT_EQ(player.fAnswered, (std::vector<std::string>{"TPicture", "TPlaceCityDialog"}))
        << "the site screen's notice, then the place-city dialog";
    auto* power = dynamic_cast<TGreatPower*>(Country(gSimMgr->fLocalPower));
    ASSERT_NE(power, nullptr);
    EXPECT_EQ(power->CapitalTile(), player.fTile) << "the capital stands on the clicked tile";
    ASSERT_TRUE(ClickCanvas(34, 31));
    ASSERT_TRUE(PumpUntil([&] { return Screen() == kScreenMap && MapScreen(); }));
    EXPECT_EQ(gSimMgr->TurnNumber(), 1);
    app.ExitInstance();
}

} // namespace
