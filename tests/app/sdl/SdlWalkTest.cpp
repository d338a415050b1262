// The program on SDL's dummy video driver, from the built game folder, walked by mouse
// clicks with the game's own view manager: from the title through the new-world screen,
// the newspaper's end button, the map's "DONE", and every screen still without its template
// shows its numbered panel, a click on which goes on, to the second turn's map.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <set>
#include <vector>
#include <functional>
#include <optional>

#include "../../support/GameSpies.h"
#include "support/CityWalkSupport.h"
#include "support/DiplomacyWalkSupport.h"
#include "SdlProgramSupport.h"
#include "app/NorlaApp.h"
#include "app/NorlaDocument.h"
#include "app/dialogs/FileDialog.h"
#include "framework/EditText.h"
#include "framework/ListBox.h"
#include "port/plat/File.h"
#include "app/Screenshot.h"
#include "services/ScreenNumbers.h"
#include "services/Services.h"
#include "engine/SimMgr.h"
#include "screens/ViewHelpers.h"
#include "screens/ViewMgr.h"
#include "screens/trade/OfferDesk.h"
#include "screens/trade/TradeRows.h"
#include "screens/city/BuildingViews.h"
#include "screens/city/CityProductionView.h"
#include "screens/city/CityLink.h"
#include "screens/tech/CitySite.h"
#include "screens/transport/TransportPicture.h"
#include "economy/City.h"
#include "economy/Population.h"
#include "economy/ProductionOrder.h"
#include "port/plat/Platform.h"
#include "screens/map/MapUberPicture.h"
#include "screens/map/MapDialog.h"
#include "screens/map/OceanDialog.h"
#include "screens/army/NavyRoster.h"
#include "screens/toolbar/NavyToolbar.h"
#include "military/NavyMgr.h"
#include "military/TaskForce.h"
#include "support/OceanWalkSupport.h"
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
#include "map/MapRecords.h"
#include "framework/StaticText.h"
#include "services/StringSource.h"
#include <cstdlib>
#include "app/Screenshot.h"
#include "screens/MacViewMgr.h"
#include "screens/diplomacy/CouncilView.h"
#include "screens/diplomacy/DiploDesk.h"
#include "screens/diplomacy/DiplomacyMapView.h"
#include "screens/diplomacy/MinisterViews.h"
#include "economy/DiplomacyMgr.h"
#include "framework/Animator.h"
#include "gfx/QuickDraw.h"
#include "screens/army/Garrison.h"
#include "screens/battle/BattleDetailBook.h"
#include "screens/battle/BattleReport.h"
#include "screens/battle/TacticalBattleView.h"
#include "screens/battle/TacticalToolbar.h"
#include "military/TacticalArmyBattle.h"
#include "services/Preferences.h"
#include "support/plat/PoseSteps.h"
#include "framework/TextPictureButton.h"
#include "net/MultiplayerMgr.h"
#include "port/plat/MemoryNet.h"
#include "services/GameObjects.h"
#include "support/TradeWalkSupport.h"
#include "support/WorldQueries.h"

namespace sdl_walk_test {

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
    // The walks give the loop passes by count (pumpOne), and a pass ends only when something
    // happens; a still screen has nothing to happen, so the walk keeps a beat of its own
    // that brings a pass every 17 ms whatever the program does.
    struct Beat : plat::TimerTarget {
        void onTimer(std::uint32_t) override {}
    } fBeat;
    void SetUp() override {
        SdlProgramTest::SetUp();
        if (platform) platform->loop().setTimer(&fBeat, 1, 17);
    }
    void TearDown() override {
        if (platform) platform->loop().killTimersOf(&fBeat);
        SdlProgramTest::TearDown();
    }
    // Shuts the program down however a walk ends: its game factory must not outlive it into
    // the next case of the same process.
    struct ProgramExit {
        CNorlaApp& app;
        ~ProgramExit() { app.ExitInstance(); }
    };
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
    // From the title to turn 1's map: the new game, then the newspaper's end button.
    void ReachTurnOnesMap() {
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
    // The program started, turn 1 begun, past the newspaper to the map.
    void ToTurnOnesMap(CNorlaApp& app) {
        ASSERT_TRUE(app.InitInstance({"/nologo"}));
        ReachTurnOnesMap();
        if (HasFatalFailure()) return;
        fPower = dynamic_cast<TGreatPower*>(Country(gSimMgr->fLocalPower));
        ASSERT_NE(fPower, nullptr) << "the player's great power";
    }
    static TCityProductionView* CityView() {
        TWindow* main = gDisplayMgr ? gDisplayMgr->GetMainWindow() : nullptr;
        return main ? dynamic_cast<TCityProductionView*>(main->FindSubView(MakeId("main"))) : nullptr;
    }
    // A click at a point of a view of a window that stands on the canvas.
    bool ClickView(TView* view, Point local) {
        view->LocalToGlobal(local);
        const Point window = view->GetWindow()->GetLocation();
        return ClickCanvas(window.h + local.h, window.v + local.v);
    }
    // Presses a button that a phase step waits for inside its own loop (by default "okay" on
    // a modal notice, such as the report of new units at the map's start): a timer of the
    // loop's own, since the step does not return until the button was pressed. `find` names
    // the button while it waits, null otherwise; the press is at its middle.
    class NoticeAnswerer : public plat::TimerTarget {
    public:
        explicit NoticeAnswerer(SdlWalk& walk, std::function<TView*()> find = ModalOkay)
            : fWalk(walk), fFind(std::move(find)) {
            walk.platform->loop().setTimer(this, 1, 100);
        }
        ~NoticeAnswerer() override { fWalk.platform->loop().killTimersOf(this); }
        NoticeAnswerer(const NoticeAnswerer&) = delete;
        NoticeAnswerer& operator=(const NoticeAnswerer&) = delete;
        void onTimer(std::uint32_t) override {
            if (TView* button = fFind()) {
                ++answered;
                const Point size = button->GetSize();
                fWalk.ClickView(button, Point{static_cast<std::int16_t>(size.h / 2), static_cast<std::int16_t>(size.v / 2)});
            }
        }
        static TView* ModalOkay() {
            for (TWindow* window : gWindowList) {
                TView* okay = window->IsModal() ? window->FindSubView(MakeId("okay")) : nullptr;
                if (okay && okay->IsShown()) return okay;
            }
            return nullptr;
        }
        int answered = 0;

    private:
        SdlWalk& fWalk;
        std::function<TView*()> fFind;
    };

    // The city screen's "end ", then clicks on through the screens the turn brings until
    // turn 2 waits on its map.
    void EndTheTurnFromTheCity() {
        ASSERT_TRUE(ClickCanvas(7 + 5 + 13, 6 + 27 + 18));
        PlayOnUntil([] { return gSimMgr->TurnNumber() == 2 && gSimMgr->fPhase == kPhWaitingToEndTurn; });
    }
    // Clicks on as a player who ends every screen (the paper's end button, the map's "DONE",
    // the deal book's end button, "acce" on an open offer, the middle of a numbered panel)
    // until `done`.
    template <class Done> void PlayOnUntil(const Done& done) {
        for (int clicks = 0; clicks < 100 && !done(); ++clicks) {
            const auto deciding = [] {
                auto* desk = dynamic_cast<TOfferDeskPicture*>(FindMainSubview(kMainViewId));
                return Screen() == kScreenTradeResolution && desk && desk->IsDeciding();
            };
            const auto waiting = [&] {
                return (Screen() == kScreenNewspaper && !Panel()) || (Screen() == kScreenMap && MapScreen()) ||
                       (Screen() == kScreenDealBook && !Panel()) || deciding() || (Panel() && Panel()->CanContinue()) ||
                       done();
            };
            ASSERT_TRUE(PumpUntil(waiting)) << "phase " << gSimMgr->fPhase << ", screen " << Screen();
            if (done()) break;
            if (Screen() == kScreenNewspaper && !Panel()) ASSERT_TRUE(ClickCanvas(34, 31));
            else if (Screen() == kScreenMap && MapScreen()) ASSERT_TRUE(ClickCanvas(577, 462));
            else if (Screen() == kScreenDealBook && !Panel()) ASSERT_TRUE(ClickCanvas(23, 63)); // its "end "
            else if (deciding()) ASSERT_TRUE(ClickCanvas(226, 403));                          // the desk's "acce"
            else ASSERT_TRUE(ClickCanvas(320, 240));
            for (int n = 0; n < 200; ++n) platform->loop().pumpOne();
        }
        ASSERT_TRUE(done()) << "phase " << gSimMgr->fPhase << ", screen " << Screen();
    }

    TGreatPower* fPower = nullptr; // the player's, once on turn 1's map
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


// Turn 1's map, "trad" clicked in the window: the Board of Trade takes an offer of coal from
// the warehouse and a bid for a raw material the minors hold on their cards, the tool bar's
// end button goes back to the map with both as the power's orders, and the map's "DONE" ends
// the turn through the market. The material sells dear this turn, so a minor's offer of it
// reaches the offer desk, whose "acce" buys it.
TEST_F(SdlWalk, TheBoardOfTradeTakesAnOfferAndABidInTheWindowAndTheTurnEnds) {
    plat::ScopedHosts hosts(platform->loop());
    CNorlaApp app;
    ToTurnOnesMap(app);
    if (HasFatalFailure()) return;
    TCity* city = fPower->City();
    ASSERT_NE(city, nullptr);
    // Coal in the warehouse and merchant ships to carry what is sold and bought.
    city->SetStock(kCoal, std::max<std::int16_t>(city->Stock(kCoal), 6));
    for (int shipClass = 0; shipClass < kShipClassCount; ++shipClass)
        if (ShipClassCargo(shipClass) > 0) {
            city->fShipCounts[static_cast<std::size_t>(shipClass)] = 6;
            break;
        }
    const std::int16_t wanted = RawMaterialMinorsHoldMostOf(kCoal);
    ASSERT_GE(wanted, 0) << "the minors hold a raw material";
    ASSERT_TRUE(MakeMinorsSell(wanted));
    // The map's "trad" in its tool bar at 517, 0.
    ASSERT_TRUE(ClickCanvas(517 + 62 + 12, 119 + 12));
    ASSERT_TRUE(PumpUntil([&] { return Screen() == kScreenTrade; })) << "the Board of Trade comes";
    auto* coal = dynamic_cast<TTradeCluster*>(FindMainSubview(MakeId("rs3 ")));
    auto* bought = dynamic_cast<TTradeCluster*>(FindMainSubview(kTradeRowTags[static_cast<std::size_t>(wanted)]));
    ASSERT_TRUE(coal && bought);
    const auto clickCard = [&](TTradeCluster* row, std::int32_t tag) {
        TView* card = row->FindSubView(tag);
        ASSERT_TRUE(card && card->IsVisible());
        Point middle{8, 9};
        card->LocalToGlobal(middle);
        ASSERT_TRUE(ClickCanvas(middle.h, middle.v));
    };
    clickCard(coal, MakeId("offr"));
    ASSERT_TRUE(PumpUntil([&] { return coal->IsOffering(); })) << "the click opens the offer";
    clickCard(bought, MakeId("card"));
    ASSERT_TRUE(PumpUntil([&] { return bought->IsBidding(); })) << "the click opens the bid";
    const std::int16_t offered = coal->GetOfferAmount();
    EXPECT_GT(offered, 0);
    // The tool bar's end button at 7, 6 (the button at 5, 27 in it).
    ASSERT_TRUE(ClickCanvas(7 + 5 + 13, 6 + 27 + 18));
    ASSERT_TRUE(PumpUntil([&] { return Screen() == kScreenMap; })) << "back on the map";
    EXPECT_EQ(fPower->GetTradeOrder(wanted), kBuyBid);
    EXPECT_EQ(fPower->GetTradeOrder(kCoal), offered);
    // A timer of the loop's own keeps it turning between clicks (without one the map's
    // "DONE" did not end the turn); it answers any modal notice on the way.
    NoticeAnswerer notices(*this);
    PlayOnUntil([] { return gSimMgr->TurnNumber() == 2 && gSimMgr->fPhase == kPhWaitingToEndTurn; });
    if (HasFatalFailure()) return;
    EXPECT_TRUE(BoughtFromAMinor(*fPower, wanted)) << "the desk's \"acce\" bought commodity " << wanted;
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
    ReachTurnOnesMap();
    if (HasFatalFailure()) return;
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
    ReachTurnOnesMap();
    if (HasFatalFailure()) return;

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

// The file dialog while it is posed; null otherwise.
CFileDialog* PosedFileDialog() {
    for (TWindow* window : gWindowList)
        if (auto* dialog = dynamic_cast<CFileDialog*>(window); dialog && dialog->IsPosed()) return dialog;
    return nullptr;
}

// From turn 1's map on the dummy driver: Ctrl+S opens the file dialog in the folder the load
// and save screen uses, a click goes into a folder there, the name typed and Return save the
// game in it; Ctrl+O opens the dialog again, where the folder and the saved game are
// clicked and "Open" loads it.
TEST_F(SdlWalk, CtrlSSavesUnderATypedNameAndCtrlOOpensTheGameByClicks) {
    plat::ScopedHosts hosts(platform->loop());
    CNorlaApp app;
    ASSERT_TRUE(app.InitInstance({"/nologo"}));
    const ProgramExit exit{app};
    ReachTurnOnesMap();
    if (HasFatalFailure()) return;
    const std::string home = plat::UserDataFolder();
    const std::string folder = home + "/campaigns";
    const std::string saved = folder + "/walk game.kvn";
    ASSERT_TRUE(plat::MakeFolders(folder));
    const auto onMap = [] { return Services().viewMgr->CurrentScreen() == kScreenMap && MapScreen(); };
    auto& sdl = Sdl();
    const auto command = [&](plat::VirtualKey key) {
        return plat::PushWindowScancode(sdl, 224, true) && plat::PushWindowKey(sdl, key, true) &&
               plat::PushWindowKey(sdl, key, false) && plat::PushWindowScancode(sdl, 224, false);
    };
    const auto clickEntry = [&](CFileDialog* dialog, const std::string& text) {
        const std::vector<std::string> listed = dialog->ListedTexts();
        const auto at = std::find(listed.begin(), listed.end(), text);
        if (at == listed.end()) return false;
        auto* list = dialog->Control<TListBox>(CFileDialog::kFolderList);
        const Rect row = list->RowRect(static_cast<std::int32_t>(at - listed.begin()));
        return ClickView(list, Point{static_cast<std::int16_t>(row.left + 5), static_cast<std::int16_t>((row.top + row.bottom) / 2)});
    };

    // The player of the posed dialog: each step, on a timer of the loop, once the one
    // before it was taken.
    struct Player : plat::TimerTarget {
        std::vector<std::pair<std::function<bool()>, std::function<void()>>> steps; // when, then
        std::size_t next = 0;
        void onTimer(std::uint32_t) override {
            if (next < steps.size() && steps[next].first()) steps[next++].second();
        }
    } player;
    const auto posed = [](bool saving, const std::string& in) {
        return [saving, in] {
            CFileDialog* dialog = PosedFileDialog();
            return dialog && dialog->IsForSaving() == saving && dialog->Folder() == in;
        };
    };
    std::string shown;
    player.steps = {
        {posed(true, home), [&] { EXPECT_TRUE(clickEntry(PosedFileDialog(), "[campaigns]")); }},
        {posed(true, folder),
         [&] {
             if (const char* screenshots = std::getenv("KV_SCREENSHOT_DIR"))
                 WritePng(std::string(screenshots) + "/file-dialog.png", platform->display().canvas(),
                          platform->display().colourTable());
             EXPECT_TRUE(plat::PushWindowText(sdl, "walk game"));
             EXPECT_TRUE(plat::PushWindowKey(sdl, plat::kVkReturn, true) && plat::PushWindowKey(sdl, plat::kVkReturn, false));
         }},
        {posed(false, home), [&] { EXPECT_TRUE(clickEntry(PosedFileDialog(), "[campaigns]")); }},
        {posed(false, folder), [&] { EXPECT_TRUE(clickEntry(PosedFileDialog(), "walk game.kvn")); }},
        {[&] {
             CFileDialog* dialog = PosedFileDialog();
             if (!dialog) return false;
             dialog->Control<TEditText>(CFileDialog::kNameField)->GetEditText(shown);
             return shown == "walk game.kvn";
         },
         [&] {
             CFileDialog* dialog = PosedFileDialog();
             if (const char* screenshots = std::getenv("KV_SCREENSHOT_DIR"))
                 WritePng(std::string(screenshots) + "/file-dialog-open.png", platform->display().canvas(),
                          platform->display().colourTable());
             TView* open = dialog->FindSubView(kDialogOk);
             EXPECT_TRUE(ClickView(open, Point{static_cast<std::int16_t>(open->GetSize().h / 2),
                                               static_cast<std::int16_t>(open->GetSize().v / 2)}));
         }},
    };
    platform->loop().setTimer(&player, 1, 50);

    ASSERT_TRUE(command('S'));
    ASSERT_TRUE(PumpUntil([&] { return player.next == 2 && !PosedFileDialog() && plat::FileExists(saved); }))
        << "saved by the dialog, step " << player.next;
    EXPECT_TRUE(onMap());
    const std::uint32_t serial = gSimMgr->GameSerial();
    ASSERT_TRUE(command('O'));
    ASSERT_TRUE(PumpUntil([&] { return player.next == player.steps.size() && gSimMgr->GameSerial() != serial && onMap(); }))
        << "loaded by the dialog, step " << player.next;
    EXPECT_EQ(app.GetDocument()->GetPathName(), saved);
    platform->loop().killTimersOf(&player);
}

// Turn 1's map, its "city" button, the textile mill clicked on the city screen, its right
// arrow pressed twice in the mill's window: the order holds 2; the turn ended from the city
// screen, the fabric is in the warehouse.
TEST_F(SdlWalk, TheCityScreensMillWindowTakesClicksInTheWindow) {
    plat::ScopedHosts hosts(platform->loop());
    CNorlaApp app;
    ToTurnOnesMap(app);
    if (HasFatalFailure()) return;
    TCity* city = fPower->City();
    if (city->GetBuildingLevel(kTextileMill) < 4) city->SetBuildingLevel(kTextileMill, 4);
    city->SetStock(0, std::max<std::int16_t>(city->Stock(0), 4));

    ASSERT_TRUE(ClickCanvas(517 + 33 + 12, 119 + 12)); // the map's "city"
    ASSERT_TRUE(PumpUntil([&] { return Screen() == kScreenCity && CityView(); }));
    TCityProductionView* view = CityView();
    ASSERT_EQ(view->BuildingAt(Point{270, 285}), kTextileMill);
    ASSERT_TRUE(ClickCanvas(270, 285));
    ASSERT_TRUE(PumpUntil([&] { return view->OpenPanel(kTextileMill) != nullptr; }));
    TBuildingView* panel = view->OpenPanel(kTextileMill);
    TView* right = panel->FindSubView(MakeId("fabr")) ? panel->FindSubView(MakeId("fabr"))->FindSubView(MakeId("rght"))
                                                      : nullptr;
    ASSERT_NE(right, nullptr);
    TProductionOrder* fabric = city->Order(8);
    for (int press = 0; press < 2; ++press) {
        plat::SleepMs(300); // a press counts 15 ticks after the last
        ASSERT_TRUE(ClickView(right, Point{6, 6}));
        ASSERT_TRUE(PumpUntil([&] { return fabric->Quantity() == press + 1; })) << "press " << press;
    }
    EXPECT_EQ(fabric->Quantity(), 2) << "the order holds 2";

    const std::int16_t before = city->Stock(8);
    EndTheTurnFromTheCity();
    if (HasFatalFailure()) return;
    EXPECT_GE(city->Stock(8), before + 2) << "the fabric is in the warehouse";
    app.ExitInstance();
}

// The map's "tran" opens the transport screen; a click on a row's right stepper raises that
// good's allotment; the screen's "end " goes back to the map.
TEST_F(SdlWalk, TheTransportScreensStepperTakesClicksInTheWindow) {
    plat::ScopedHosts hosts(platform->loop());
    CNorlaApp app;
    ToTurnOnesMap(app);
    if (HasFatalFailure()) return;
    TGreatPower* power = fPower;
    // The first allotment carries every good's whole supply: one unit of a good is left
    // behind, and there is room on the rail for more of everything.
    std::int16_t carried = -1;
    for (const std::int16_t k : {kGrain, kProduce, kTimber, kCoal, kIron, kHorses})
        if (carried < 0 && power->GetTransport(k) > 0) carried = k;
    ASSERT_GE(carried, 0) << "a good carried by rail";
    power->SetTransport(carried, static_cast<std::int16_t>(power->GetTransport(carried) - 1));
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

// Turn 1's city screen: the shipyard, the armory and the university opened in turn by
// clicks on their buildings, each first row's plus pressed in the window: a ship, a land
// unit and a civilian ordered; the turn ended from the city screen delivers all three.
TEST_F(SdlWalk, TheRecruitingWindowsOrderAShipAUnitAndACivilian) {
    plat::ScopedHosts hosts(platform->loop());
    CNorlaApp app;
    ToTurnOnesMap(app);
    if (HasFatalFailure()) return;
    TCity* city = fPower->City();
    ProvideForOneRecruitOfEach(*city, *fPower);
    const RecruitCounts before = CountRecruits(*city, *fPower);

    ASSERT_TRUE(ClickCanvas(517 + 33 + 12, 119 + 12)); // the map's "city"
    ASSERT_TRUE(PumpUntil([&] { return Screen() == kScreenCity && CityView(); }));
    TCityProductionView* view = CityView();
    for (const RecruitWindow& w : kRecruitWindows) {
        SCOPED_TRACE(w.building);
        const Point at = MiddleOfBuilding(*view, w.building);
        ASSERT_EQ(view->BuildingAt(at), w.building) << "the building stands on the city picture";
        ASSERT_TRUE(ClickCanvas(at.h, at.v));
        ASSERT_TRUE(PumpUntil([&] { return view->OpenPanel(w.building) != nullptr; }));
        TBuildingView* panel = view->OpenPanel(w.building);
        TView* row = panel->FindSubView(MakeId("clu0"));
        TView* plus = row ? row->FindSubView(MakeId("plus")) : nullptr;
        ASSERT_NE(plus, nullptr);
        plat::SleepMs(300);
        ASSERT_TRUE(ClickView(plus, Point{10, 10}));
        ASSERT_TRUE(PumpUntil([&] { return city->Order(w.order)->Quantity() == 1; })) << "the order holds 1";
        panel->GetWindow()->CloseAndFree();
        for (int k = 0; k < 50; ++k) platform->loop().pumpOne();
    }

    NoticeAnswerer answerer(*this);
    EndTheTurnFromTheCity();
    if (HasFatalFailure()) return;
    EXPECT_GE(answerer.answered, 1) << "the new units were reported";
    EXPECT_EQ(gSimMgr->TurnNumber(), 2);
    const RecruitCounts after = CountRecruits(*city, *fPower);
    EXPECT_EQ(after.ships, before.ships + 1) << "the ship is built";
    EXPECT_GE(after.army, before.army + 1) << "the land unit joined the army";
    EXPECT_EQ(after.civilians, before.civilians + 1) << "the civilian is trained";
    app.ExitInstance();
}

// Turn 1's map in the window, with the running game's map screen, local power and army.
class SdlMapWalk : public SdlWalk {
protected:
    void SetUp() override {
        SdlWalk::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        fHosts.emplace(platform->loop());
        fApp.emplace();
        fStarted = fApp->InitInstance({"/nologo"});
        ASSERT_TRUE(fStarted);
        ReachTurnOnesMap();
        if (HasFatalFailure()) return;
        map = MapScreen();
        power = dynamic_cast<TGreatPower*>(Country(gSimMgr->fLocalPower));
        army = dynamic_cast<TArmyMgr*>(Services().armyMgr);
        ASSERT_TRUE(map && power && army);
    }
    void TearDown() override {
        if (fStarted) fApp->ExitInstance();
        fApp.reset();
        fHosts.reset();
        SdlWalk::TearDown();
    }

    TMapUberPicture* map = nullptr;
    TGreatPower* power = nullptr;
    TArmyMgr* army = nullptr;

private:
    std::optional<plat::ScopedHosts> fHosts;
    std::optional<CNorlaApp> fApp;
    bool fStarted = false;
};

// The zoom button in the window shows the overview map; in navy mode a click on the label
// of the zone where the player's new warships lie selects their fleet, and a click on a
// zone it reaches orders it to sail there.
TEST_F(SdlMapWalk, TheOverviewMapTakesTheZoomAndTheFleetsClicksInTheWindow) {
    const auto settle = [&] {
        for (int n = 0; n < 200; ++n) platform->loop().pumpOne();
    };
    ASSERT_TRUE(ClickView(map->FindSubView(MakeId("ZmOt")), Point{12, 12}));
    ASSERT_TRUE(PumpUntil([&] { return map->fZoomedIn == 0; })) << "the zoom shows the overview";
    TOceanDialog* overview = map->fOverview;
    ASSERT_NE(overview, nullptr);
    EXPECT_EQ(map->fShownMap, static_cast<TWorldView*>(overview));
    if (const char* folder = std::getenv("KV_SCREENSHOT_DIR")) {
        settle();
        WritePng(std::string(folder) + "/overview.png", platform->display().canvas(), platform->display().colourTable());
    }
    TZone* home = LaunchFleetOffCoast(gSimMgr->fLocalPower);
    ASSERT_NE(home, nullptr);
    map->SetMode(kMapModeNavy);
    overview->CenterOnTile(home->fCentreTile);
    settle();
    ASSERT_TRUE(ClickView(overview, OverviewCellCentre(*overview, home->fCentreTile)));
    ASSERT_TRUE(PumpUntil([&] { return map->fSelectedZone == home; })) << "the label selects the fleet";
    ASSERT_NE(gOcean->fSelectedTaskForce, nullptr);
    TZone* next = nullptr;
    const std::int16_t target = ReachableSeaTile(*overview, home, next);
    ASSERT_GE(target, 0);
    ASSERT_TRUE(ClickView(overview, OverviewCellCentre(*overview, target)));
    const auto ordered = [&] {
        for (TTaskForce* f = gNavyMgr->fTaskForces; f; f = f->fNext)
            if (f->fTargetZone == next && f->fOrder == kOrderSail) return true;
        return false;
    };
    EXPECT_TRUE(PumpUntil(ordered)) << "the fleet sails to the zone clicked";
}

// The navy tool bar's "bomb" in the window opens the roster of the fleet selected by its
// zone label, centred over the map: a click on a ship's picture leaves it out of the next
// order and the close button shuts the roster. With KV_SCREENSHOT_DIR set the roster is
// written there as roster.png for review.
TEST_F(SdlMapWalk, TheNavyRosterTakesClicksInTheWindow) {
    TZone* home = LaunchFleetOffCoast(gSimMgr->fLocalPower);
    ASSERT_NE(home, nullptr);
    ASSERT_TRUE(ClickView(map->FindSubView(MakeId("ZmOt")), Point{12, 12}));
    ASSERT_TRUE(PumpUntil([&] { return map->fZoomedIn == 0; }));
    TOceanDialog* overview = map->fOverview;
    ASSERT_NE(overview, nullptr);
    map->SetMode(kMapModeNavy);
    overview->CenterOnTile(home->fCentreTile);
    for (int n = 0; n < 200; ++n) platform->loop().pumpOne();
    ASSERT_TRUE(ClickView(overview, OverviewCellCentre(*overview, home->fCentreTile)));
    ASSERT_TRUE(PumpUntil([&] { return map->fSelectedZone == home && gOcean->fSelectedTaskForce; }));
    TTaskForce* force = gOcean->fSelectedTaskForce;
    ASSERT_EQ(force->CountSelectedOfLine(0), 2);
    // The window (480 x 400) is centred: at (80, 40); its page at (13, 46) holds 49-pixel
    // lines, each starting with the ship's 80 x 45 picture.
    const int lineLeft = 80 + 13;
    const int lineTop = 40 + 46;
    plat::PoseSteps steps(platform->loop(), {
        [&] {
            auto* page = dynamic_cast<TNavyRoster*>(gWindowList.front()->FindSubView(MakeId("page")));
            ASSERT_NE(page, nullptr) << "the roster is up";
            if (const char* folder = std::getenv("KV_SCREENSHOT_DIR"))
                WritePng(std::string(folder) + "/roster.png", platform->display().canvas(),
                         platform->display().colourTable());
            ClickCanvas(lineLeft + 30, lineTop + 20);
        },
        [&] {
            EXPECT_EQ(force->CountSelectedOfLine(0), 1) << "the click left the ship out";
            ClickCanvas(80 + 26 + 14, 40 + 11 + 14);
        },
    }, 100);
    ASSERT_TRUE(ClickView(map->FindSubView(MakeId("bomb")), Point{10, 10}));
    ASSERT_TRUE(PumpUntil([&] { return steps.AllRan() && gWindowList.front() == gDisplayMgr->GetMainWindow(); }));
    auto* row = dynamic_cast<TShipFractionCluster*>(map->FindSubView(MakeId("cls0")));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->GetCount(), 1) << "the tool bar counts the ships picked";
}

// The army tool bar's "garr" in the window: the garrison opens centred over the map with
// each unit's picture and strength bar, a click on a held unit's picture releases it and the
// close button gives the map its strip back. With KV_SCREENSHOT_DIR set the garrison is
// written there as garrison.png for review.
TEST_F(SdlMapWalk, TheGarrisonWindowTakesClicksInTheWindow) {
    const std::int16_t province = gMapMgr->GetTile(static_cast<std::int16_t>(power->CapitalTile()))->fProvince;
    map->SetMode(kMapModeArmy);
    army->SelectProvince(province);
    for (int n = 0; n < 200; ++n) platform->loop().pumpOne();

    // The first movable unit on the first page, held back.
    TMilitaryUnit* held = nullptr;
    int line = 0;
    for (TMilitaryUnit* unit = gMapMgr->FirstUnitInProvince(province); unit && !held; unit = unit->NextInProvince()) {
        if (unit->Order() == kUnitMoving) continue;
        if (unit->GetClass() != 0) held = unit;
        else ++line;
    }
    ASSERT_NE(held, nullptr);
    ASSERT_LT(line, 6) << "on the first page";
    held->SetOrder(kUnitLater, -1);
    held->SetStrength(500);

    auto* bar = dynamic_cast<TArmyToolbar*>(map->FindSubView(MakeId("uarm")));
    ASSERT_NE(bar, nullptr);
    Point garrison{12, 12};
    bar->FindSubView(MakeId("garr"))->LocalToGlobal(garrison);
    // The window (480 x 400) is centred: at (80, 40); its page at (13, 46) holds 49-pixel
    // lines.
    const int lineLeft = 80 + 13;
    const int lineTop = 40 + 46 + line * 49;
    const plat::Display& display = platform->display();
    const auto surfaceOf = [](GWorldPtr world) {
        const Rect& b = world->portBits.bounds;
        return pixel::Surface(world->portBits.baseAddr, b.right - b.left, b.bottom - b.top, 8, false,
                              world->portBits.rowBytes);
    };
    // The opaque pixels of the source rectangle that the canvas shows at (x, y), and how many
    // there are.
    const auto shown = [&](GWorldPtr world, const Rect& from, int x, int y) {
        const pixel::Surface source = surfaceOf(world);
        int opaque = 0;
        int same = 0;
        for (int sy = from.top; sy < from.bottom; ++sy)
            for (int sx = from.left; sx < from.right; ++sx) {
                const std::uint8_t value = source.pixel(sx, sy);
                if (value == 16) continue;
                ++opaque;
                if (display.canvas().pixel(x + sx - from.left, y + sy - from.top) == value) ++same;
            }
        return std::pair{opaque, same};
    };
    plat::PoseSteps steps(platform->loop(), {
        [&] {
            TWindow* window = gWindowList.front();
            auto* page = dynamic_cast<TGarrisonView*>(window->FindSubView(MakeId("page")));
            ASSERT_NE(page, nullptr) << "the garrison is up";
            if (const char* folder = std::getenv("KV_SCREENSHOT_DIR"))
                WritePng(std::string(folder) + "/garrison.png", display.canvas(), display.colourTable());
            const int offset = held->Type() * 128;
            const auto [pictureOpaque, pictureSame] = shown(page->Scratch(), Rect{offset, 0, offset + 64, 48}, lineLeft, lineTop);
            EXPECT_GT(pictureOpaque, 0) << "the unit's picture";
            EXPECT_EQ(pictureSame, pictureOpaque);
            const UnitBarPieces pieces = UnitBarPiecesFor(held->Strength(), held->Experience());
            const auto [barOpaque, barSame] =
                shown(gMacViewMgr->fPictureWorlds[1], pieces.barSource, lineLeft + 67, lineTop + 38);
            EXPECT_GT(barOpaque, 0) << "the strength bar";
            EXPECT_EQ(barSame, barOpaque);
            ClickCanvas(lineLeft + 30, lineTop + 20);
        },
        [&] {
            EXPECT_EQ(held->Order(), kUnitAwaitingOrders) << "the click released the unit";
            ClickCanvas(80 + 26 + 14, 40 + 11 + 14);
        },
    }, 100);
    ASSERT_TRUE(ClickCanvas(garrison.h, garrison.v));
    ASSERT_TRUE(PumpUntil([&] { return steps.AllRan() && gWindowList.front() == gDisplayMgr->GetMainWindow(); }));
    EXPECT_EQ(held->Order(), kUnitAwaitingOrders);
    EXPECT_EQ(map->fCloseUp->fStripBorrowed, 0) << "the strip went back to the map";
}

// The reports in the window: a click on a civilian at work opens the civilian report, whose
// "canc" cancels the work; a click on a marching army's marker opens the army report, whose
// "canc" stops the march. With KV_SCREENSHOT_DIR set both are written there for review.
TEST_F(SdlMapWalk, TheCivilianAndArmyReportsTakeClicksInTheWindow) {
    ASSERT_NE(CivMgr(), nullptr);
    TMapDialog* closeUp = map->fCloseUp;
    const plat::Display& display = platform->display();
    // The tile centred on the map, then a click on it with `steps` to run inside the window
    // it opens (set only now, so that they wait for the click).
    std::optional<plat::PoseSteps> steps;
    const auto clickTile = [&](std::int16_t tile, std::function<void()> step) {
        map->CenterMapOn(tile);
        for (int n = 0; n < 200; ++n) platform->loop().pumpOne();
        steps.emplace(platform->loop(), std::vector<std::function<void()>>{std::move(step)}, 100);
        std::int16_t top = 0;
        std::int16_t left = 0;
        closeUp->TileToView(tile, closeUp->fScroll, top, left, 1);
        Point at{static_cast<std::int16_t>(left + 32), static_cast<std::int16_t>(top + 32)};
        closeUp->LocalToGlobal(at);
        return ClickCanvas(at.h, at.v);
    };
    // Inside the report: the window's text, a screenshot, then a click on its "canc".
    const auto report = [&](std::int32_t textTag, const char* picture, std::string& text) {
        return [&, textTag, picture] {
            TWindow* window = gWindowList.front();
            auto* view = dynamic_cast<TStaticText*>(window->FindSubView(textTag));
            ASSERT_NE(view, nullptr) << "the report is up";
            view->GetText(text);
            if (const char* folder = std::getenv("KV_SCREENSHOT_DIR"))
                WritePng(std::string(folder) + "/" + picture, display.canvas(), display.colourTable());
            Point cancel{20, 12};
            window->FindSubView(MakeId("canc"))->PointToGlobal(cancel.h, cancel.v, cancel);
            ClickCanvas(window->GetLocation().h + cancel.h, window->GetLocation().v + cancel.v);
        };
    };

    // A civilian prospecting on the capital's neighbour.
    const auto capital = static_cast<std::int16_t>(power->CapitalTile());
    const std::int16_t tile = OwnLandBeside(capital, power->Id());
    ASSERT_GE(tile, 0);
    auto* civilian = dynamic_cast<TCivUnit*>(power->Civilians().At(1));
    ASSERT_NE(civilian, nullptr);
    civilian->MoveTo(tile);
    civilian->SetOrder(kCivProspect, tile);
    map->SetMode(kMapModeCivilian);
    CivMgr()->SelectUnit(nullptr, true);
    std::string civilianText;
    ASSERT_TRUE(clickTile(tile, report(MakeId("info"), "civilianreport.png", civilianText)));
    ASSERT_TRUE(PumpUntil([&] { return steps->AllRan() && civilian->Order() == kCivAwaitingOrders; }));
    EXPECT_NE(civilianText.find(GetGameString(10020, 4)), std::string::npos) << civilianText;

    // The capital's army marching to a neighbouring province.
    const std::int16_t province = gMapMgr->GetTile(capital)->fProvince;
    const std::int16_t target = gMapMgr->GetProvince(province)->fNeighbours[0];
    const std::int16_t marker = gMapMgr->GetProvince(target)->fMarkerTiles[1];
    ASSERT_GE(marker, 0);
    const std::vector<TMilitaryUnit*> sent = ReleaseMovableUnits(province);
    ASSERT_FALSE(sent.empty());
    map->SetMode(kMapModeArmy);
    army->SelectProvince(province);
    ASSERT_TRUE(army->MoveSelectedTo(target));
    std::string composition;
    ASSERT_TRUE(clickTile(marker, report(MakeId("whom"), "armyreport.png", composition)));
    ASSERT_TRUE(PumpUntil([&] { return steps->AllRan() && sent.front()->Order() == kUnitAwaitingOrders; }));
    EXPECT_NE(composition.find(GetGameString(10022, sent.front()->GetClass())), std::string::npos) << composition;
}

// A land battle in the window: with tactical land battles on, the player's units march on a
// foreign neighbour and the land phase shows the battle screen 3800; its deployment notice
// is answered "cncl", and clicks on the field deploy the three attackers, the tool bar's "auto" fights the battle out, the end window
// 3821 comes up and its "okay" lets the game go on with the battle freed, off the field. The
// turn then shows the battle report screen 1351 with the battle marked: "info" opens the
// casualty book 1352, whose "okay" closes it, and the screen's "okay" goes on with the turn.
// With KV_SCREENSHOT_DIR set the deployment notice, the deployed field, the end window, the
// report screen and the book are written there for review.
TEST_F(SdlMapWalk, ALandBattleIsDeployedByClicksAndFoughtOutInTheWindow) {
    const std::int16_t province = gMapMgr->GetTile(static_cast<std::int16_t>(power->CapitalTile()))->fProvince;
    const std::int16_t target = PrepareAttackOnANeighbour(gMapMgr->GetProvince(province)->fOwner).target;
    ASSERT_GE(target, 0) << "a foreign neighbour";
    gSimMgr->fPrefs[kPrefTacticalLandBattles] = 1;
    const plat::Display& display = platform->display();
    const auto screenshot = [&](const char* name) {
        if (const char* folder = std::getenv("KV_SCREENSHOT_DIR"))
            WritePng(std::string(folder) + "/" + name, display.canvas(), display.colourTable());
    };
    // The field first asks whether the generals deploy: "cncl" leaves the deployment to the
    // clicks below.
    NoticeAnswerer deploymentNotice(*this, [&]() -> TView* {
        for (TWindow* window : gWindowList) {
            TView* cancel = window->IsModal() ? window->FindSubView(MakeId("cncl")) : nullptr;
            if (Screen() == TViewMgr::kBattleScreen && cancel && cancel->IsShown() && cancel->IsEnabled()) {
                screenshot("deploymentnotice.png");
                return cancel;
            }
        }
        return nullptr;
    });
    // The land battle phase as the turn runs it: once its battles are over the army manager
    // posts the military phase's end, which brings the battle report.
    gSimMgr->fPhase = kPhAfterMilitary;
    army->DoPhase();
    const auto field = [] { return dynamic_cast<TTacticalBattleView*>(FindMainSubview(MakeId("DLOG"))); };
    ASSERT_TRUE(PumpUntil([&] { return Screen() == 3800 && field() && army->TacticalBattle(); }));
    TArmyBattle* battle = army->TacticalBattle();
    EXPECT_EQ(field()->Battle(), battle);
    ASSERT_EQ(battle->SideToMove(), 0) << "the computer's defender deployed first";
    for (const int row : {3, 5, 7}) {
        const Rect cell = field()->Geometry().CellRect(row * battle->RowWidth() + 6);
        ASSERT_TRUE(ClickView(field(), Point{static_cast<std::int16_t>((cell.left + cell.right) / 2),
                                             static_cast<std::int16_t>((cell.top + cell.bottom) / 2)}));
        for (int n = 0; n < 50; ++n) platform->loop().pumpOne();
    }
    ASSERT_TRUE(PumpUntil([&] { return battle->Started(); })) << "every attacker placed by a click";
    EXPECT_EQ(deploymentNotice.answered, 1) << "the deployment notice came once";
    screenshot("landbattle.png");
    {
        // The screen's frame is painted around the field: its top strip and left edge show
        // picture 3800, not the screen before it.
        PicHandle handle = GetPicture(3800);
        ASSERT_TRUE(handle && *handle && (*handle)->dib);
        const pixel::Surface frame = (*handle)->dib->SourceSurface();
        int stale = 0, looked = 0;
        for (int y = 0; y < 24; y += 3)
            for (int x = 0; x < 220; x += 5, ++looked) stale += display.canvas().pixel(x, y) != frame.pixel(x, y) ? 1 : 0;
        for (int y = 30; y < 470; y += 10, ++looked) stale += display.canvas().pixel(2, y) != frame.pixel(2, y) ? 1 : 0;
        DisposePicture(handle);
        EXPECT_EQ(stale, 0) << "of " << looked << " pixels of the frame outside the field";
    }

    // The end window's "okay", pressed once it is up (its picture first written for review).
    NoticeAnswerer endWindow(*this, [&]() -> TView* {
        for (TWindow* window : gWindowList)
            if (dynamic_cast<TTacticalAdiosPicture*>(window->FindSubView(MakeId("DLOG")))) {
                screenshot("landbattleend.png");
                return window->FindSubView(MakeId("okay"));
            }
        return nullptr;
    });
    ASSERT_NE(field()->Toolbar(), nullptr);
    ASSERT_TRUE(ClickView(field()->Toolbar()->FindSubView(MakeId("auto")), Point{23, 30}));
    ASSERT_TRUE(PumpUntil([&] { return army->TacticalBattle() == nullptr; })) << "the battle fought out";
    EXPECT_EQ(endWindow.answered, 1) << "the end window came up once and okay closed it";
    for (TWindow* window : gWindowList)
        EXPECT_EQ(dynamic_cast<TTacticalAdiosPicture*>(window->FindSubView(MakeId("DLOG"))), nullptr);
    EXPECT_TRUE(PumpUntil([] { return Screen() != TViewMgr::kBattleScreen; })) << "the game goes on from the field";

    // The battle report screen marks the battle just fought.
    const auto reports = [] { return dynamic_cast<TBattleReportView*>(FindMainSubview(MakeId("main"))); };
    ASSERT_TRUE(PumpUntil([&] { return Screen() == kScreenBattleReport && reports(); })) << "the battle report follows";
    const std::int32_t shown = reports()->ShownReport();
    ASSERT_TRUE(reports()->IsVisible(shown));
    EXPECT_EQ(reports()->Report(shown)->fLocation, target);
    EXPECT_EQ(reports()->Report(shown)->fSideA, gSimMgr->fLocalPower) << "the player attacked";
    for (int n = 0; n < 50; ++n) platform->loop().pumpOne();
    screenshot("battlereport.png");

    // "info" opens the casualty book; its "okay", clicked once it is up, closes it.
    const auto book = [] {
        for (TWindow* window : gWindowList)
            if (dynamic_cast<TBattleDetailBook*>(window->FindSubView(MakeId("DLOG")))) return window;
        return static_cast<TWindow*>(nullptr);
    };
    std::size_t attackers = 0;
    NoticeAnswerer bookReader(*this, [&]() -> TView* {
        TWindow* window = book();
        if (!window) return nullptr;
        screenshot("battledetail.png");
        if (auto* left = dynamic_cast<TBattleUnitsView*>(window->FindSubView(MakeId("page")))) {
            attackers = 0;
            TSubViewIterator rows(left);
            for (TView* row = rows.First(); rows.More(); row = rows.Next())
                if (dynamic_cast<TArmyBoyView*>(row)) ++attackers;
        }
        return window->FindSubView(MakeId("okay"));
    });
    TView* info = reports()->FindSubView(MakeId("info"));
    ASSERT_NE(info, nullptr);
    ASSERT_TRUE(ClickView(info, Point{static_cast<std::int16_t>(info->GetSize().h / 2), static_cast<std::int16_t>(info->GetSize().v / 2)}));
    ASSERT_TRUE(PumpUntil([&] { return bookReader.answered > 0 && !book(); })) << "the book came up and okay closed it";
    EXPECT_EQ(bookReader.answered, 1);
    EXPECT_EQ(attackers, reports()->Report(shown)->fUnitsA.size()) << "the attackers on the left page";

    // The screen's "okay" goes on with the turn.
    TView* okay = reports()->FindSubView(MakeId("okay"));
    ASSERT_NE(okay, nullptr);
    ASSERT_TRUE(ClickView(okay, Point{static_cast<std::int16_t>(okay->GetSize().h / 2), static_cast<std::int16_t>(okay->GetSize().v / 2)}));
    EXPECT_TRUE(PumpUntil([] { return Screen() != kScreenBattleReport; })) << "the turn goes on from the report";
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

// The diplomacy screen in the window.
class SdlDiplomacyWalk : public SdlMapWalk {
protected:
    static TWindow* Main() { return gDisplayMgr ? gDisplayMgr->GetMainWindow() : nullptr; }
    // A click on the middle of the main window's part with the tag; false when it has none.
    bool Press(std::int32_t tag) {
        TView* part = Main() ? Main()->FindSubView(tag) : nullptr;
        if (!part) return false;
        const Point size = part->GetSize();
        return ClickView(part, Point{static_cast<std::int16_t>(size.h / 2), static_cast<std::int16_t>(size.v / 2)});
    }
    // The canvas under a rect of the view.
    std::vector<std::uint8_t> CanvasUnder(TView* view, const Rect& local) {
        Rect onCanvas;
        view->GetGlobalRect(local, onCanvas);
        const pixel::Surface& canvas = platform->display().canvas();
        std::vector<std::uint8_t> pixels;
        for (int y = onCanvas.top; y < onCanvas.bottom; ++y)
            for (int x = onCanvas.left; x < onCanvas.right; ++x) pixels.push_back(canvas.pixel(x, y));
        return pixels;
    }
    // Every book window open.
    static std::vector<TBookView*> OpenBooks() {
        std::vector<TBookView*> open;
        for (TWindow* window : gWindowList)
            if (auto* book = dynamic_cast<TBookView*>(window->FindSubView(MakeId("DLOG")))) open.push_back(book);
        return open;
    }
};

// The map's "dipl" opens the diplomacy map; the treaty tab and its alliance button, then a
// click on another great power proposes an alliance to it: the policy is set and the
// proposal's marker drawn on its flag; a second click takes it back and its marker goes.
// The foreign minister's window, as "ForM" opens it:
// the exports on his desk, then the deal book (which closes the exports), then a click on
// the book closes it. With KV_SCREENSHOT_DIR set the marked map is written as diplomacy.png.
TEST_F(SdlDiplomacyWalk, AnAllianceProposedOnTheDiplomacyMapIsMarkedInTheWindow) {
    ASSERT_TRUE(Press(MakeId("dipl")));
    TDiplomacyMapView* view = nullptr;
    ASSERT_TRUE(PumpUntil([&] { return Screen() == kScreenDiplomacy && (view = FindKind<TDiplomacyMapView>(Main())); }));
    ASSERT_TRUE(Press(MakeId("trtt")));
    ASSERT_TRUE(PumpUntil([&] { return view->GetShownPanel() == 1; })) << "the treaty tab shows the treaty panel";
    ASSERT_TRUE(Press(MakeId("scr1")));
    ASSERT_TRUE(PumpUntil([&] { return view->GetClickAction() == 3; })) << "the alliance button";

    std::int16_t ally = -1;
    Point allyPoint{-1, -1};
    {
        PicHandle handle = GetPicture(static_cast<short>(TDiplomacyMapView::kFirstPattern));
        ASSERT_TRUE(handle && *handle && (*handle)->dib);
        for (std::int16_t g = 0; g < kGreatPowerCount && ally < 0; ++g) {
            if (g == power->Id() || !Country(g) || view->Mask(g).Empty() || view->FlagRect(g).right <= view->FlagRect(g).left)
                continue;
            if ((allyPoint = InsideCountryPoint(*view, g, (*handle)->dib, nullptr)).h >= 0) ally = g;
        }
        DisposePicture(handle);
    }
    ASSERT_GE(ally, 0) << "another great power with a flag on the map";
    const std::vector<std::uint8_t> flag = CanvasUnder(view, view->FlagRect(ally));
    ASSERT_TRUE(ClickView(view, allyPoint));
    ASSERT_TRUE(PumpUntil([&] { return power->DiplomacyPolicy(ally) == kProposeAlliance; })) << "the policy is set";
    std::vector<std::uint8_t> marked;
    EXPECT_TRUE(PumpUntil([&] { return (marked = CanvasUnder(view, view->FlagRect(ally))) != flag; }))
        << "the proposal's marker on the flag";
    if (const char* folder = std::getenv("KV_SCREENSHOT_DIR"))
        WritePng(std::string(folder) + "/diplomacy.png", platform->display().canvas(), platform->display().colourTable());
    plat::SleepMs(300); // a second press, not a double click
    ASSERT_TRUE(ClickView(view, allyPoint));
    ASSERT_TRUE(PumpUntil([&] { return power->DiplomacyPolicy(ally) == kNoPolicy; })) << "the second click takes it back";
    EXPECT_TRUE(PumpUntil([&] { return CanvasUnder(view, view->FlagRect(ally)) != marked; })) << "the marker went";

    Services().viewMgr->OpenWindowCentred(8900);
    TForeignMinisterView* minister = nullptr;
    ASSERT_TRUE(PumpUntil([&] {
        for (TWindow* window : gWindowList)
            if (auto* found = dynamic_cast<TForeignMinisterView*>(window->FindSubView(MakeId("DLOG")))) minister = found;
        return minister != nullptr;
    })) << "the minister's window opened";
    ASSERT_TRUE(ClickView(minister->FindSubView(MakeId("expo")), Point{10, 40}));
    ASSERT_TRUE(PumpUntil([] { return OpenBooks().size() == 1 && dynamic_cast<TExportsView*>(OpenBooks()[0]); }))
        << "the exports book";
    ASSERT_TRUE(ClickView(minister->FindSubView(MakeId("deal")), Point{10, 40}));
    ASSERT_TRUE(PumpUntil([] { return OpenBooks().size() == 1 && dynamic_cast<TMiniDealBookView*>(OpenBooks()[0]); }))
        << "the deal book in place of the exports";
    ASSERT_TRUE(ClickView(OpenBooks()[0], Point{150, 120}));
    EXPECT_TRUE(PumpUntil([] { return OpenBooks().empty(); })) << "a click on the book closes it";
    EXPECT_EQ(Screen(), kScreenDiplomacy);
    // The minister's window stays open: the program frees it at its exit.
}

// A great power offers the player a non-aggression pact: the map's "DONE" ends the turn, the
// diplomacy phase shows the offer on the desk, a click on its "acce" accepts it and the pact
// is made; the game goes on to the next screen that waits.
TEST_F(SdlDiplomacyWalk, AnOfferAcceptedOnTheDeskInTheWindowIsCarriedOut) {
    auto* diplomacy = dynamic_cast<TDiplomacyMgr*>(Services().diplomacyMgr);
    ASSERT_NE(diplomacy, nullptr);
    TGreatPower* sender = OfferNonAggressionTo(*power, *diplomacy);
    ASSERT_NE(sender, nullptr);

    // The desk waits inside the phase step: its "acce" is pressed from a timer.
    bool onDesk = false;
    NoticeAnswerer desk(*this, [&]() -> TView* {
        auto* picture = Screen() == kScreenDiplomacyResolution ? FindKind<TDiploDeskPicture>(Main()) : nullptr;
        TView* accept = picture ? picture->FindSubView(MakeId("acce")) : nullptr;
        if (!accept || !accept->IsShown()) return nullptr;
        if (const char* folder = std::getenv("KV_SCREENSHOT_DIR"); folder && !onDesk)
            WritePng(std::string(folder) + "/desk.png", plat::Installed()->display().canvas(),
                     plat::Installed()->display().colourTable());
        onDesk = true;
        return accept;
    });
    ASSERT_TRUE(ClickCanvas(577, 462)); // the map's "DONE"
    ASSERT_TRUE(PumpUntil([&] { return diplomacy->GetStatus(power->Id(), sender->Id()) == kStatusNonAggression; }))
        << "phase " << gSimMgr->fPhase << ", screen " << Screen();
    EXPECT_TRUE(onDesk) << "the offer was answered on the desk";
    EXPECT_EQ(desk.answered, 1);
    PlayOnUntil([] { return gSimMgr->TurnNumber() == 2 && gSimMgr->fPhase == kPhWaitingToEndTurn; });
}

// A vote held in the turn (the first turn of a tenth year): the game is played on to the
// nomination screen, which names the candidates; its click shows the council, whose count
// reveals every vote (its totals those of the vote) and stops; "end " goes on with the game.
TEST_F(SdlDiplomacyWalk, TheCouncilYearShowsTheNominationThenTheCount) {
    gSimMgr->fYear = 10;
    const auto* diplomacy = dynamic_cast<const TDiplomacyMgr*>(Services().diplomacyMgr);
    ASSERT_NE(diplomacy, nullptr);
    // Past the first turn the map's "DONE" runs the end-of-turn advisor, whose notice (the
    // transport capacity went unused: the player carries one unit less of a good than the
    // first allotment did) is posed modally inside that phase step: the walk answers it from
    // a loop timer, as a player presses its "okay".
    std::int16_t carried = -1;
    for (const std::int16_t k : {kGrain, kProduce, kTimber, kCoal, kIron, kHorses})
        if (carried < 0 && power->GetTransport(k) > 0) carried = k;
    ASSERT_GE(carried, 0) << "a good carried by rail";
    power->SetTransport(carried, static_cast<std::int16_t>(power->GetTransport(carried) - 1));
    NoticeAnswerer notices(*this);
    PlayOnUntil([] { return Screen() == 2017 && FindKind<TNominationView>(Main()); });
    EXPECT_GE(notices.answered, 1) << "the advisor's notice was answered";
    if (HasFatalFailure()) return;
    ASSERT_GE(diplomacy->Candidate1(), 0);
    ASSERT_GE(diplomacy->Candidate2(), 0);
    ASSERT_TRUE(ClickCanvas(320, 240));
    TCouncilView* council = nullptr;
    ASSERT_TRUE(PumpUntil([&] { return Screen() == 2016 && (council = FindKind<TCouncilView>(Main())); }));
    ASSERT_NE(gAnimator, nullptr);
    ASSERT_NE(gAnimator->FindAnimation(TCouncilView::kTickerKey), nullptr) << "the count started";
    ASSERT_TRUE(PumpUntil([] { return !gAnimator->FindAnimation(TCouncilView::kTickerKey); })) << "the count ended";
    EXPECT_EQ(council->Total(0), diplomacy->Votes1());
    EXPECT_EQ(council->Total(1), diplomacy->Votes2());
    if (const char* folder = std::getenv("KV_SCREENSHOT_DIR"))
        WritePng(std::string(folder) + "/council.png", platform->display().canvas(), platform->display().colourTable());
    ASSERT_TRUE(Press(MakeId("end ")));
    EXPECT_TRUE(PumpUntil([] { return Screen() != 2016; })) << "the game goes on";
}

// The way into a network game in the window, over the in-memory network: the title's
// network choice, the connection screen's "rand" (the game's name asked in the text window,
// the one offered taken), the new-world screen, the lobby with "Begin Game", the message
// window opened and cancelled, then "Begin Game" starts the game.
TEST_F(SdlWalk, TheHostWalksFromTheTitleThroughTheLobbyWithItsMessageWindow) {
    const auto network = plat::MemoryNetwork::Create();
    plat::SetNetLinkFactory([network] { return network->makeLink(); });
    {
        plat::ScopedHosts hosts(platform->loop());
        CNorlaApp app;
        ASSERT_TRUE(app.InitInstance({"/nologo"}));
        const ProgramExit exit{app};
        ASSERT_TRUE(PumpUntil([&] { return Screen() == kScreenTitle && gMainFrame && gMainFrame->IsOnScreen(); }));
        ASSERT_TRUE(ClickCanvas(530, 330));
        ASSERT_TRUE(PumpUntil([&] { return Screen() == 1509; })) << "the connection screen";
        if (const char* folder = std::getenv("KV_SCREENSHOT_DIR")) {
            int passes = 0;
            PumpUntil([&] { return ++passes > 200; }); // painted
            WritePng(std::string(folder) + "/network-setup.png", platform->display().canvas(), platform->display().colourTable());
        }
        auto* manager = dynamic_cast<TMultiplayerMgr*>(ProgramManager(ProgramManagerKind::kMultiplayer));
        ASSERT_NE(manager, nullptr);

        // A player that answers the windows posed: the name window's okay, the message
        // window's cancel. It looks on a timer, which also keeps the loop turning.
        struct Answerer : plat::TimerTarget {
            std::function<void(TView*, Point)> click;
            std::set<TWindow*> answered;
            int names = 0;
            int messages = 0;
            void onTimer(std::uint32_t) override {
                for (TWindow* window : gWindowList) {
                    if (!window->IsPosed() || answered.count(window) != 0) continue;
                    const bool name = window->FindSubView(MakeId("plan")) != nullptr;
                    const bool message = window->FindSubView(MakeId("mesg")) != nullptr;
                    if (!name && !message) continue;
                    answered.insert(window);
                    if (const char* folder = std::getenv("KV_SCREENSHOT_DIR"); folder && message)
                        WritePng(std::string(folder) + "/message-window.png", plat::Installed()->display().canvas(),
                                 plat::Installed()->display().colourTable());
                    ++(name ? names : messages);
                    TView* button = window->FindSubView(name ? MakeId("okay") : MakeId("cncl"));
                    Point middle{static_cast<std::int16_t>(button->GetSize().h / 2),
                                 static_cast<std::int16_t>(button->GetSize().v / 2)};
                    click(button, middle);
                }
            }
        } answerer;
        answerer.click = [this](TView* view, Point local) { ClickView(view, local); };
        platform->loop().setTimer(&answerer, 1, 50);

        ASSERT_TRUE(ClickCanvas(510, 300));
        ASSERT_TRUE(PumpUntil([&] { return Screen() == 1501 && gMapMgr && gMapMgr->GetTile(0); }));
        EXPECT_EQ(answerer.names, 1);
        EXPECT_TRUE(manager->IsHost());
        ASSERT_TRUE(ClickCanvas(460, 437));
        TTextPictureButton* begin = nullptr;
        ASSERT_TRUE(PumpUntil([&] {
            TWindow* main = gDisplayMgr ? gDisplayMgr->GetMainWindow() : nullptr;
            begin = main && Screen() == kScreenLobby ? dynamic_cast<TTextPictureButton*>(main->FindSubView(MakeId("okay"))) : nullptr;
            return begin && begin->IsShown();
        })) << "the lobby offers Begin Game";
        if (const char* folder = std::getenv("KV_SCREENSHOT_DIR"))
            WritePng(std::string(folder) + "/lobby.png", platform->display().canvas(), platform->display().colourTable());

        ASSERT_TRUE(ClickCanvas(257, 234));
        ASSERT_TRUE(PumpUntil([&] { return answerer.messages == 1 && gWindowList.size() <= 1; }))
            << "the message window came and went";
        EXPECT_EQ(Screen(), kScreenLobby);
        ASSERT_TRUE(ClickCanvas(429, 433));
        EXPECT_TRUE(PumpUntil([&] { return manager->State() == kNetStateRunning; })) << "the game starts";
        platform->loop().killTimersOf(&answerer);
    }
    plat::SetNetLinkFactory(nullptr);
}

} // namespace

} // namespace sdl_walk_test
