// The running program: the splash window, the main frame's messages and commands, the game
// view's input and heartbeat, and shut-down.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

#include "AppTestSupport.h"
#include "support/CityWalkSupport.h"
#include "support/DiplomacyWalkSupport.h"
#include "support/OceanWalkSupport.h"
#include "support/paths/TestPaths.h"
#include "app/Accelerators.h"
#include "app/NorlaDocument.h"
#include "app/dialogs/FileDialog.h"
#include "app/Screenshot.h"
#include "app/GameView.h"
#include "app/MainFrame.h"
#include "app/ProgramResources.h"
#include "app/Splash.h"
#include "services/AssetService.h"
#include "screens/GameWindow.h"
#include "engine/NorlaApplication.h"
#include "services/ScreenNumbers.h"
#include "services/Services.h"
#include "engine/SaveSlots.h"
#include "engine/SavedGame.h"
#include "engine/SimMgr.h"
#include "screens/ViewMgr.h"
#include "screens/map/MapDialog.h"
#include "screens/menus/StatusReports.h"
#include "screens/map/MapUberPicture.h"
#include "screens/map/OceanDialog.h"
#include "screens/toolbar/NavyToolbar.h"
#include "map/Ocean.h"
#include "military/NavyMgr.h"
#include "military/TacticalNavyBattle.h"
#include "military/TacticalNavyPlayer.h"
#include "military/TaskForce.h"
#include "screens/toolbar/UnitToolbars.h"
#include "screens/army/Garrison.h"
#include "screens/army/NavyRoster.h"
#include "support/plat/PoseSteps.h"
#include "port/plat/Tallies.h"
#include "support/TradeWalkSupport.h"
#include "support/WorldQueries.h"
#include "services/StringSource.h"
#include "services/Text.h"
#include "framework/DeluxeText.h"
#include "screens/battle/BattleDetailBook.h"
#include "screens/battle/BattleReport.h"
#include "screens/battle/NavyBattleView.h"
#include "screens/battle/TacticalBattleView.h"
#include "screens/battle/TacticalToolbar.h"
#include "screens/city/BuildingViews.h"
#include "screens/city/CityProductionView.h"
#include "screens/city/OrderRows.h"
#include "screens/diplomacy/CouncilView.h"
#include "screens/diplomacy/DiplomacyMapView.h"
#include "screens/developer/DeveloperTools.h"
#include "screens/developer/PaddleGame.h"
#include "screens/tech/CitySite.h"
#include "screens/diplomacy/MinisterViews.h"
#include "economy/DiplomacyMgr.h"
#include "screens/tech/TechViews.h"
#include "screens/transport/TransportPicture.h"
#include "screens/trade/OfferDesk.h"
#include "screens/trade/TradeRows.h"
#include "framework/McWindow.h"
#include "framework/StaticText.h"
#include "economy/Tables.h"
#include "economy/TechMgr.h"
#include "gfx/QuickDraw.h"
#include "framework/NumberText.h"
#include "economy/City.h"
#include "economy/Population.h"
#include "economy/ProductionOrder.h"
#include "military/ArmyMgr.h"
#include "economy/GreatPower.h"
#include "economy/TradeMgr.h"
#include "map/CivMgr.h"
#include "map/HexGeometry.h"
#include "map/MapMgr.h"
#include "map/Unit.h"
#include "services/MapScreen.h"
#include "framework/Animation.h"
#include "framework/Animator.h"
#include "framework/Random.h"
#include "framework/Application.h"
#include "framework/Command.h"
#include "framework/EditText.h"
#include "framework/Failure.h"
#include "framework/ViewFactory.h"
#include "framework/Window.h"
#include "gfx/Dib.h"
#include "gfx/ResourceMgr.h"
#include "host/AssetMgr.h"
#include "host/DisplayMgr.h"
#include "port/plat/File.h"
#include "port/plat/Platform.h"

namespace frame_and_view_test {

namespace {

using plat::InputEvent;
using plat::InputKind;

// A program started with a stored language (no dialog) and drained up to its first screen.
class Running : public AppTest {
protected:
    void StartRunning(const std::vector<std::string>& args = {}, bool withPictures = true) {
        AddLanguage({}, withPictures);
        Store("ENGLISH", 0);
        ASSERT_TRUE(Start(args));
        headless.drain();
    }
    void Push(InputEvent event) { headless.backend().pushInput(std::move(event)); }
    void Press(plat::VirtualKey key, std::uint16_t mods = plat::kModNone) {
        Push(InputEvent::Key(InputKind::KeyDown, key, mods));
    }
    void Click(int x, int y, plat::MouseButton button = plat::MouseButton::Left) {
        Push(InputEvent::Mouse(InputKind::MouseDown, x, y, button));
        Push(InputEvent::Mouse(InputKind::MouseUp, x, y, button));
    }
    std::uint8_t Canvas(int x, int y) { return headless.display().canvas().pixel(x, y); }
    TMissingScreenPanel* Panel() {
        return Root() ? dynamic_cast<TMissingScreenPanel*>(Root()->FindSubView(kMissingScreenPanelId)) : nullptr;
    }
    std::int16_t Screen() const { return Services().viewMgr ? Services().viewMgr->CurrentScreen() : 0; }
    TMapUberPicture* MapScreen() {
        return Root() ? dynamic_cast<TMapUberPicture*>(Root()->FindSubView(MakeId("main"))) : nullptr;
    }
    // A tile's square on the canvas.
    static Rect CanvasSquare(TMapDialog* map, std::int16_t tile) {
        std::int16_t top = 0;
        std::int16_t left = 0;
        map->TileToView(tile, map->fScroll, top, left, map->fZoomDivisor);
        Point corner{left, top};
        map->LocalToGlobal(corner);
        return Rect{corner.h, corner.v, static_cast<std::int16_t>(corner.h + map->fTileSize),
                    static_cast<std::int16_t>(corner.v + map->fTileSize)};
    }
    // From the title, as a player begins a game: "rand", the world is made, then the
    // difficulty line and "okay" of the new-world screen.
    void BeginNewGame(Point difficultyLine = kEasyLine) {
        ASSERT_EQ(Screen(), kScreenTitle);
        Click(kTitleNewWorld.h, kTitleNewWorld.v);
        headless.drain();
        ASSERT_EQ(Screen(), 1501);
        // The new game's help manager took the recorder's place; the recorder listens again
        // (and the help manager's notices, which wait for the player, stay away).
        RecordScreensAgain();
        Click(difficultyLine.h, difficultyLine.v);
        Click(kNewWorldOkay.h, kNewWorldOkay.v);
        headless.drain();
    }

    // The title's "rand" zone, and the new-world screen's "Easy" line and "okay" button.
    static constexpr Point kTitleNewWorld{80, 300};
    static constexpr Point kEasyLine{460, 345};
    static constexpr Point kNewWorldOkay{460, 437};
};

// A view manager that does nothing; tests override what they watch.
struct QuietViewMgr : IViewMgr {
    void ShowScreen(std::int16_t, std::int16_t) override {}
    void PostShowScreen(std::int16_t) override {}
    void ShowNotice(std::int16_t, std::string_view, std::string_view) override {}
    void ShowMessage(std::string_view) override {}
    void RefreshMapToolbar(std::int16_t) override {}
    void SetTradeDeskWaiting() override {}
    bool AskProposal(std::int16_t, std::int16_t, std::int16_t, std::int16_t) override { return false; }
    bool AskTradeDeal(std::int16_t, std::int16_t, std::int16_t, std::int32_t, std::int16_t) override {
        return false;
    }
    std::int16_t CurrentScreen() const override { return 0; }
    void ShowOptionsDialog() override {}
    void NewGame() override {}
};

// --- the splash window --------------------------------------------------------------------------

TEST_F(Running, TheSplashShowsPicture950For750MsUnderTheWaitCursorThenTheFrameComesOnScreen) {
    StartRunning();
    ASSERT_NE(gSplashWnd, nullptr);
    const Rect splash = plat::Hosts().clientRect(gSplashWnd->GetHostId());
    EXPECT_EQ(splash, Rect::FromSize(290, 220, kTestSplashWidth, kTestSplashHeight)); // centred
    for (const auto& [x, y] : {std::pair{0, 0}, {59, 0}, {0, 39}, {31, 17}, {59, 39}})
        EXPECT_EQ(Canvas(splash.left + x, splash.top + y), SplashPixel(x, y)) << x << "," << y;
    EXPECT_FALSE(gMainFrame->IsOnScreen());
    EXPECT_EQ(headless.cursors().current(), plat::kWaitCursor);
    EXPECT_EQ(gResourceMgr->ReferenceCount(950), 1);

    headless.advance(749);
    EXPECT_NE(gSplashWnd, nullptr);
    headless.advance(1);
    EXPECT_EQ(gSplashWnd, nullptr);
    EXPECT_TRUE(gMainFrame->IsOnScreen());
    EXPECT_EQ(headless.cursors().current(), plat::kArrowCursor);
    EXPECT_EQ(gResourceMgr->ReferenceCount(950), 0);
    // The title screen is painted and shown where the splash was.
    EXPECT_EQ(Screen(), kScreenTitle);
    EXPECT_NE(Root()->FindSubView(kMainViewId), nullptr);
    EXPECT_EQ(headless.display().lastFrameColour(splash.left, splash.top),
              headless.display().colourTable()[Canvas(splash.left, splash.top)]);
}

TEST_F(Running, AKeyPressDuringTheSplashClosesItAndStillReachesTheGame) {
    StartRunning();
    ASSERT_NE(gSplashWnd, nullptr);
    const std::int32_t phase = gSimMgr->fPhase;
    Press('P', plat::kModControl); // one phase step
    headless.drain();
    EXPECT_EQ(gSplashWnd, nullptr);
    EXPECT_TRUE(gMainFrame->IsOnScreen());
    EXPECT_NE(gSimMgr->fPhaseRunning, kPhInitializeGame);
    EXPECT_NE(gSimMgr->fPhase, phase);
}

TEST_F(Running, WithoutASplashTheFrameComesOnScreenAtOnce) {
    struct Case {
        std::vector<std::string> args;
        bool splashPicture;
    };
    for (const Case& c : {Case{{"/nologo"}, true}, Case{{}, false}}) {
        TestProgram test;
        test.AddLanguage({});
        if (!c.splashPicture) test.AddEmptyPack("pictures.kpk");
        test.Store("ENGLISH", 0);
        ASSERT_TRUE(test.Start(c.args));
        test.headless.drain();
        EXPECT_EQ(gSplashWnd, nullptr);
        ASSERT_NE(gMainFrame, nullptr);
        EXPECT_TRUE(gMainFrame->IsOnScreen());
        EXPECT_EQ(Services().viewMgr->CurrentScreen(), kScreenTitle); // the title screen is shown
        EXPECT_NE(test.Root()->FindSubView(kMainViewId), nullptr);
    }
}

TEST_F(Running, TheMainWindowIsTheGameWindowOfItsTemplateFittedToTheScreen) {
    StartRunning({"/nologo"});
    // The document registered the seventeen template builders.
    ASSERT_NE(gViewFactory, nullptr);
    EXPECT_EQ(gViewFactory->CountCreators(), 17u);
    ASSERT_NE(gDisplayMgr, nullptr);
    EXPECT_EQ(gDisplayMgr->GetMainTemplate(), TDisplayMgr::kMainTemplate);
    auto* window = dynamic_cast<TGameWindow*>(gDisplayMgr->GetMainWindow());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(Root(), window);
    // Opened with the first screen: fitted from its template's 600 x 400 to the screen.
    Rect frame;
    window->GetFrame(frame);
    EXPECT_EQ(frame, (Rect{0, 0, 640, 480}));
    EXPECT_TRUE(window->IsVisible());
    TView* title = Root()->FindSubView(kMainViewId);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->GetSize(), (Point{640, 480}));
}

// --- the main frame's messages and commands ----------------------------------------------

TEST_F(Running, ShowScreenRequestsArePostedWithTheScreenSignExtended) {
    StartRunning({"/nologo"});
    PostShowScreenRequest(-5);
    PostShowScreenRequest(2013);
    EXPECT_EQ(ScreensShown().back(), 1500); // not before the request is delivered
    headless.drain();
    EXPECT_EQ(ScreensShown(), (std::vector<std::int16_t>{1500, -5, 2013}));
}

TEST_F(Running, APhaseStepRunsUnderTheWaitCursorAndBothStepMessagesRunOne) {
    // A view manager that notes the pointer and the step while a screen is shown.
    struct Spy : QuietViewMgr {
        void ShowScreen(std::int16_t screen, std::int16_t) override {
            shown.push_back(screen);
            cursors.push_back(plat::Current().cursors().current());
            inStep.push_back(gNorlaApp->IsInPhaseStep());
        }
        std::vector<std::int16_t> shown;
        std::vector<plat::CursorId> cursors;
        std::vector<bool> inStep;
    } spy;
    AddLanguage({});
    Store("ENGLISH", 0);
    ASSERT_TRUE(Start({"/nologo"}));
    IViewMgr* placeholder = std::exchange(Services().viewMgr, &spy);
    headless.drain(); // the first step: the title screen
    gSimMgr->fPhase = kPhInitializeGame;
    plat::Loop().post(gMainFrame, kPhaseStepMessage);
    headless.drain();
    Services().viewMgr = placeholder;
    EXPECT_EQ(spy.shown, (std::vector<std::int16_t>{1500, 1500}));
    EXPECT_EQ(spy.cursors, (std::vector<plat::CursorId>{plat::kWaitCursor, plat::kWaitCursor}));
    EXPECT_EQ(spy.inStep, (std::vector<bool>{true, true}));
    EXPECT_FALSE(app.IsInPhaseStep());
    EXPECT_EQ(headless.cursors().current(), plat::kArrowCursor);
}

TEST_F(Running, TheWarpCommandShowsTheChosenScreenForTheChosenCountry) {
    StartRunning({"/nologo"});
    app.listChoice = 8; // "TerrainMapView"
    Press('W', plat::kModControl);
    headless.drain();
    ASSERT_EQ(app.listDialogs.size(), 1u);
    const ListDialogState& shown = app.listDialogs[0];
    ASSERT_EQ(shown.entries.size(), 10u);
    EXPECT_EQ(shown.entries[0], (std::pair<std::string, std::int16_t>{"DEFUNCT CityCreationView", 952}));
    EXPECT_EQ(shown.entries[9], (std::pair<std::string, std::int16_t>{"TransportScreenView", 2014}));
    EXPECT_EQ(shown.selected, 4);
    EXPECT_EQ(ScreensShown().back(), 2013);

    app.answer = kDialogCancel;
    Press('W', plat::kModControl);
    headless.drain();
    EXPECT_EQ(app.listDialogs.size(), 2u);
    EXPECT_EQ(ScreensShown().size(), 2u);
}

// A client holds copies of the other powers, which only the host runs: whatever country the
// slider picks, a client's screens are shown for its own power.
TEST_F(Running, TheWarpCommandOfAClientShowsItsOwnPower) {
    StartRunning({"/nologo"});
    const std::int32_t keptMode = gSimMgr->fNetMode;
    gSimMgr->fLocalPower = 2;
    Services().viewMgr->ShowScreen(kScreenMap, 5);
    app.listChoice = 4; // "TradeScreenView"
    for (const std::int32_t mode : {kNetClient, kNetSingle}) {
        gSimMgr->fNetMode = mode;
        Press('W', plat::kModControl);
        headless.drain();
        EXPECT_EQ(ScreensShown().back(), 2009);
        EXPECT_EQ(Services().viewMgr->CurrentCountry(), mode == kNetClient ? 2 : 5) << "mode " << mode;
        Services().viewMgr->ShowScreen(kScreenMap, 5);
    }
    gSimMgr->fNetMode = keptMode;
}

TEST_F(Running, TheWarpSliderStartsAtTheCountryTheScreenShows) {
    StartRunning({"/nologo"});
    Services().viewMgr->ShowScreen(kScreenMap, 5);
    app.answer = kDialogCancel;
    Press('W', plat::kModControl);
    headless.drain();
    ASSERT_EQ(app.listDialogs.size(), 1u);
    EXPECT_EQ(app.listDialogs[0].country, 5);
}

TEST_F(Running, CtrlCIsTheCopyEntryAndOpensNothing) {
    StartRunning({"/nologo"});
    Press('C', plat::kModControl);
    headless.drain();
    EXPECT_TRUE(app.listDialogs.empty());
}

TEST_F(Running, PickingANationComesBackOnOkAndCancelPostsTheNextStep) {
    StartRunning({"/nologo"});
    gSimMgr->fLocalPower = 2;
    const std::int32_t phase = gSimMgr->fPhase;
    plat::Loop().post(gMainFrame, kWmCommand, 32787);
    headless.drain();
    ASSERT_EQ(app.pickNationShowings, 2);
    ASSERT_EQ(app.listDialogs[0].entries.size(), 22u); // the local power is left out
    EXPECT_EQ(app.listDialogs[0].entries[1].second, 1);
    EXPECT_EQ(app.listDialogs[0].entries[2].second, 3);
    EXPECT_EQ(app.listDialogs[0].entries[6].first.rfind("Minor Nation  7, ", 0), 0u);
    EXPECT_NE(gSimMgr->fPhase, phase); // the step that cancel posted ran
}

TEST_F(Running, RunningOffTurnsSetsTheCountAndStepsOn) {
    StartRunning({"/nologo"});
    app.turnsChoice = 5;
    Press('T', plat::kModControl);
    EXPECT_EQ(headless.drain(1), 1u); // the key: the dialog, the count, the step posted
    EXPECT_EQ(gAutoTurnCount, 5);
    EXPECT_EQ(gSimMgr->fPhase, kPhCreateWorld);
    headless.drain(1);
    EXPECT_NE(gSimMgr->fPhaseRunning, kPhInitializeGame);

    app.turnsChoice = 1000; // outside 0..999: refused
    gAutoTurnCount = 0;
    Press('T', plat::kModControl);
    headless.drain();
    EXPECT_EQ(gAutoTurnCount, 0);
}

TEST_F(Running, AcceleratorsAreNotTranslatedWhileAModalWindowIsUp) {
    StartRunning({"/nologo"});
    EnableGameInput(false);
    Press('W', plat::kModControl);
    headless.drain();
    EnableGameInput(true);
    EXPECT_TRUE(app.listDialogs.empty());
}

// --- the game view -------------------------------------------------------------------------------

TEST_F(Running, AClickOnTheTitleScreenActsOnlyWhileInputIsOn) {
    StartRunning({"/nologo"});
    ASSERT_EQ(Screen(), kScreenTitle);
    const Point highScores{530, 150};

    EXPECT_TRUE(EnableGameInput(false));
    Click(highScores.h, highScores.v);
    headless.drain();
    EXPECT_FALSE(EnableGameInput(false)) << "already off";
    Click(highScores.h, highScores.v);
    headless.drain();
    EXPECT_FALSE(EnableGameInput(true));
    EXPECT_EQ(Screen(), kScreenTitle);
    EXPECT_EQ(gSimMgr->fPhase, kPhCreateWorld);

    Click(highScores.h, highScores.v);
    headless.drain();
    EXPECT_EQ(Screen(), kScreenHighScores);
    // A click anywhere on the high scores goes back to the title.
    Click(320, 240);
    headless.drain();
    EXPECT_EQ(Screen(), kScreenTitle);
    EXPECT_EQ(gSimMgr->fPhase, kPhCreateWorld) << "no phase step ran";
}

TEST_F(Running, TheNationNameFieldTakesNoThirtySecondCharacter) {
    StartRunning({"/nologo"});
    Click(kTitleNewWorld.h, kTitleNewWorld.v);
    headless.drain();
    ASSERT_EQ(Screen(), 1501);
    auto* field = dynamic_cast<TEditText*>(Root()->FindSubView(MakeId("coun")));
    ASSERT_NE(field, nullptr);
    ASSERT_NE(field->GetEditWidget(), nullptr) << "the field is open for typing";
    field->SetEditText(std::string(30, 'n'), true);
    Click(600, 266); // into the field, after its text
    Push(InputEvent::TextTyped("ab"));
    headless.drain();
    std::string typed;
    field->GetEditText(typed);
    EXPECT_EQ(typed.size(), 31u);
    EXPECT_NE(typed.find('a'), std::string::npos);
    EXPECT_EQ(typed.find('b'), std::string::npos) << "the 32nd character is refused";
    Click(kNewWorldOkay.h, kNewWorldOkay.v);
    headless.drain();
    EXPECT_EQ(gPlayerNationName, typed);
}

TEST_F(Running, QuitOnTheTitleScreenEndsTheProgramWithCodeZero) {
    StartRunning({"/nologo"});
    ASSERT_EQ(Screen(), kScreenTitle);
    Click(318, 200);
    headless.drain();
    EXPECT_TRUE(headless.loop().quitRequested());
    EXPECT_EQ(headless.loop().exitCode(), 0);
}

TEST_F(Running, MousePressesReachTheRootViewWithTheirButton) {
    struct Probe : TView {
        void DoMouseCommand(Point p, InputEventRecord* event, std::int32_t, std::int32_t) override {
            presses.push_back(std::to_string(event ? event->fMouseButton : -1) + "@" + std::to_string(p.h) + "," +
                              std::to_string(p.v));
        }
        void DoMouseUp(Point, InputEventRecord*, std::int32_t, std::int32_t) override { ++releases; }
        std::vector<std::string> presses;
        int releases = 0;
    };
    StartRunning({"/nologo"});
    auto* probe = new Probe();
    probe->IView(0, Root(), Point{100, 50}, Point{200, 100});
    probe->SetEnabled(true);
    Click(110, 60);
    Click(120, 70, plat::MouseButton::Right);
    Click(130, 80, plat::MouseButton::Middle);
    headless.drain();
    EXPECT_EQ(probe->presses, (std::vector<std::string>{"0@10,10", "1@20,20"}));
}

TEST_F(Running, TheIncludeViewNoticeRehostsOrForgetsTheRoot) {
    StartRunning({"/nologo"});
    CIncludeView* view = GetGameView();
    TView* root = view->GetRootView();
    auto* added = new TView();
    added->IView(0, root, Point{0, 0}, Point{10, 10});
    added->SetHostWindow(nullptr);
    view->SendMessage(kIncludeViewMessage, 0x101, 0); // low byte 1
    EXPECT_EQ(added->GetHostWindow(), view);
    view->SendMessage(kIncludeViewMessage, 7, 0); // reported, nothing else
    EXPECT_EQ(view->GetRootView(), root);
    view->SendMessage(kIncludeViewMessage, 0, MakeId("MAIN"));
    EXPECT_EQ(view->GetRootView(), nullptr);
    root->Free();
}

TEST_F(Running, TheHeartbeatScrollsTheMapOnlyWhileThePointerIsInsideTheWindow) {
    struct Target : IEdgeScrollTarget {
        void EdgeScroll(std::int32_t flags) override { scrolled.push_back(flags); }
        std::vector<std::int32_t> scrolled;
    } target;
    struct Case {
        pixel::Point window;
        pixel::Point pointer;
        std::vector<std::int32_t> scrolled;
    };
    const Case cases[] = {
        {{640, 480}, {3, 240}, {kEdgeScrollLeft}},
        {{640, 480}, {636, 2}, {kEdgeScrollRight | kEdgeScrollUp}},
        {{640, 480}, {320, 240}, {}},
        {{640, 480}, {-5, 240}, {}},         // off the window, though within reach
        {{700, 480}, {-5, 240}, {kEdgeScrollLeft}}, // the window is wider than the canvas
        {{640, 480}, {320, 485}, {}},
    };
    StartRunning({"/nologo"});
    Services().viewMgr->ShowScreen(2013, 0);
    gNorlaApplication->fScrollTarget = &target;
    for (const Case& c : cases) {
        headless.display().setWindowSize(c.window.x, c.window.y);
        // The pointer comes to the left edge (which starts the heartbeat), then is found at
        // the case's point by the next beat (as when the window moves under it).
        headless.cursors().setPosition({3, 240});
        Push(InputEvent::Mouse(InputKind::MouseMove, 3, 240));
        headless.drain();
        target.scrolled.clear();
        headless.cursors().setPosition(c.pointer);
        headless.advance(kHeartbeatMs);
        EXPECT_EQ(target.scrolled, c.scrolled) << c.pointer.x << "," << c.pointer.y << " in " << c.window.x;
    }
    gNorlaApplication->fScrollTarget = nullptr;
}

// The heartbeat wakes the loop only while the pointer rests near an edge: a move there
// starts it, the first beat that finds the pointer elsewhere stops it.
TEST_F(Running, TheHeartbeatRunsOnlyWhileThePointerRestsNearAnEdge) {
    struct Target : IEdgeScrollTarget {
        void EdgeScroll(std::int32_t flags) override { scrolled.push_back(flags); }
        std::vector<std::int32_t> scrolled;
    } target;
    StartRunning({"/nologo"});
    Services().viewMgr->ShowScreen(2013, 0);
    gNorlaApplication->fScrollTarget = &target;
    CIncludeView* view = GetGameView();
    ASSERT_NE(view, nullptr);
    const auto moveTo = [&](int x, int y) {
        headless.cursors().setPosition({x, y});
        Push(InputEvent::Mouse(InputKind::MouseMove, x, y));
        headless.drain();
    };

    moveTo(320, 240);
    EXPECT_FALSE(view->IsBeating());
    headless.advance(10 * kHeartbeatMs);
    EXPECT_TRUE(target.scrolled.empty());

    moveTo(3, 240); // scrolls at once, then on every beat
    EXPECT_TRUE(view->IsBeating());
    headless.advance(10 * kHeartbeatMs);
    EXPECT_EQ(target.scrolled, std::vector<std::int32_t>(11, kEdgeScrollLeft));

    // The pointer has gone back to the middle; its move has not been taken yet.
    headless.cursors().setPosition({320, 240});
    headless.advance(kHeartbeatMs);
    EXPECT_FALSE(view->IsBeating());
    target.scrolled.clear();
    headless.cursors().setPosition({3, 240}); // no move reaches the game: nothing beats
    headless.advance(10 * kHeartbeatMs);
    EXPECT_TRUE(target.scrolled.empty());
    gNorlaApplication->fScrollTarget = nullptr;
}

TEST_F(Running, IdlePresentsTheCanvasOnItsFirstPass) {
    StartRunning({"/nologo"});
    const int frames = headless.display().framesPresented();
    // Something new to show (an unchanged canvas is not shown again).
    headless.display().canvas().setPixel(0, 0, static_cast<std::uint8_t>(Canvas(0, 0) + 1));
    app.OnIdle(1);
    EXPECT_EQ(headless.display().framesPresented(), frames);
    app.OnIdle(0);
    EXPECT_EQ(headless.display().framesPresented(), frames + 1);
}

// Steps an animation on every phase-1 idle call it is due (each tick of 16 ms): draws a
// new value into a canvas pixel.
class TCanvasAnimation : public TEventHandler {
public:
    TCanvasAnimation() { SetIdleFrequency(1); }
    std::int32_t DoIdle(std::int32_t phase) override {
        if (phase != 1) return 0;
        const pixel::Surface& canvas = plat::Current().display().canvas();
        canvas.setPixel(0, 0, static_cast<std::uint8_t>(canvas.pixel(0, 0) + 1));
        ++fSteps;
        return 0;
    }
    int fSteps = 0;
};

// The program's loop over a second of virtual time, idling as it does on screen: a still
// screen sleeps through it (one wait, for the timer that ends the second) and shows no new
// frame; an animation keeps its rate of a step a tick and each step is shown.
TEST_F(Running, AStillScreenWaitsForItsTimersAndAnAnimationKeepsItsRate) {
    StartRunning({"/nologo"});
    headless.advance(1000); // the splash goes, the first screen comes
    plat::EventLoop& loop = headless.loop();
    long passes = 0;
    loop.setIdle([&](long count) {
        ++passes;
        return app.OnIdle(count);
    });
    struct PutBack {
        plat::EventLoop& loop;
        CNorlaApp& app;
        ~PutBack() {
            loop.setIdle([&app = app](long count) { return app.OnIdle(count); });
        }
    } putBack{loop, app};
    struct Second {
        long passes = 0;
        int waits = 0;
        int frames = 0;
    };
    struct Alarm : plat::TimerTarget {
        void onTimer(std::uint32_t id) override { plat::Loop().killTimer(this, id); }
        ~Alarm() override { plat::Loop().killTimersOf(this); }
    } alarm;
    const auto runOneSecond = [&] {
        passes = 0;
        const int waits = headless.backend().waits();
        const int frames = headless.display().framesPresented();
        const std::uint64_t end = plat::NowMs() + 1000;
        loop.setTimer(&alarm, 1, 1000);
        // A loop that spun would use up its passes before the clock moved.
        EXPECT_EQ(loop.runUntil([&] { return plat::NowMs() >= end || passes > 100000; }), plat::LoopStatus::Ended);
        EXPECT_GE(plat::NowMs(), end);
        return Second{passes, headless.backend().waits() - waits, headless.display().framesPresented() - frames};
    };

    const Second still = runOneSecond();
    EXPECT_GE(still.waits, 1);
    EXPECT_LE(still.waits, 2);
    EXPECT_LE(still.passes, still.waits);
    EXPECT_EQ(still.frames, 0);

    TCanvasAnimation animation;
    gApplication->InstallCohandler(&animation, 1);
    // Installed from outside the loop's handlers: an event lets the idle pass after it see
    // the new cohandler (in the program a handler installs it).
    loop.post([] {});
    const Second animating = runOneSecond();
    gApplication->InstallCohandler(&animation, 0);
    EXPECT_GE(animation.fSteps, 1000 / 16 - 1);
    EXPECT_LE(animation.fSteps, 1000 / 16 + 2);
    EXPECT_EQ(animating.frames, animation.fSteps);
    EXPECT_LE(animating.passes, animating.waits);
}

TEST_F(Running, TheProgramsCursorsAndBackgroundComeFromItsOwnPack) {
    AddProgramResources();
    StartRunning({"/nologo"});
    ASSERT_NE(gProgramResources, nullptr);
    EXPECT_EQ(gProgramResources->CursorCount(), 28u);
    const plat::CursorId hand = ProgramCursor(228);
    ASSERT_NE(hand, plat::kNoCursor);
    ASSERT_NE(headless.cursors().image(hand), nullptr);
    EXPECT_EQ(headless.cursors().image(hand)->hotSpot, (pixel::Point{1, 1}));
    EXPECT_EQ(ProgramCursor(999), plat::kNoCursor);
    EXPECT_TRUE(headless.display().hasBackground());
    EXPECT_EQ(headless.display().tileWidth(), 128);
    Stop();
    EXPECT_FALSE(headless.cursors().exists(hand));
}

// --- failures -------------------------------------------------------------------------------

TEST_F(Running, AFailureInAPhaseStepEndsTheProgramWithItsTextAfterItsBox) {
    // Every screen shown fails, as a step that finds its data broken would.
    struct Failing : QuietViewMgr {
        void ShowScreen(std::int16_t, std::int16_t) override { ::Failure(7, 9, "UFailingStep", 42); }
    } failing;
    StartRunning({"/nologo"});
    const std::size_t boxesBefore = Boxes().size();
    IViewMgr* placeholder = std::exchange(Services().viewMgr, &failing);
    gSimMgr->fPhase = kPhInitializeGame;
    plat::Loop().post(gMainFrame, kPhaseStepMessage);
    plat::Loop().post(gMainFrame, kShowScreenRequest, 2013); // would fail again if it ran

    testing::internal::CaptureStderr();
    headless.advance(1000); // as a headless run of the program does
    const std::string errors = testing::internal::GetCapturedStderr();
    Services().viewMgr = placeholder;

    EXPECT_TRUE(headless.loop().quitRequested());
    EXPECT_EQ(headless.loop().exitCode(), kFailureExitCode);
    EXPECT_NE(kFailureExitCode, 0);
    const char* text = "Failure code 7, message 9\nin file UFailingStep, line 42";
    ASSERT_EQ(Boxes().size(), boxesBefore + 1); // one box: nothing ran after the failure
    EXPECT_EQ(Boxes().back().caption, "Failure");
    EXPECT_EQ(Boxes().back().text, text);
    EXPECT_NE(errors.find(text), std::string::npos) << errors;
    EXPECT_FALSE(app.IsInPhaseStep());
    // Shut-down still runs in its order.
    Stop();
    EXPECT_EQ(gMainFrame, nullptr);
    EXPECT_EQ(gNorlaApplication, nullptr);
}

// --- quitting and shut-down -------------------------------------------------------------------

TEST_F(Running, QuitGameEndsTheLoop) {
    StartRunning({"/nologo"});
    QuitGame();
    EXPECT_FALSE(headless.loop().quitRequested());
    headless.drain();
    EXPECT_TRUE(headless.loop().quitRequested());
}

TEST_F(Running, TheCloseBoxEndsTheProgram) {
    AddLanguage({});
    Store("ENGLISH", 0);
    headless.backend().pushInput(InputEvent::Close());
    EXPECT_EQ(app.Run({"/nologo"}), 0);
    EXPECT_EQ(Services().viewMgr, nullptr); // the view manager is gone
    EXPECT_EQ(gMainFrame, nullptr);
    EXPECT_EQ(gNorlaApplication, nullptr);
}

TEST_F(Running, ShutDownFreesInItsOrder) {
    std::vector<std::string> seen;
    app.onSoundPlayerFreed = [&] {
        seen.push_back(gMainFrame ? "frame" : "no frame");
        seen.push_back(gDisplayMgr ? "display" : "no display");
        seen.push_back(gResourceMgr ? "resources" : "no resources");
        seen.push_back(gAssetMgr ? "assets" : "no assets");
        seen.push_back(gNorlaApplication ? "application" : "no application");
        seen.push_back(gSimMgr ? "simulation" : "no simulation");
    };
    AddLanguage({});
    Store("ENGLISH", 1);
    ASSERT_TRUE(Start());
    headless.drain();
    EXPECT_TRUE(headless.display().isFullScreen());
    Stop();
    EXPECT_EQ(seen, (std::vector<std::string>{"no frame", "no display", "no resources", "no assets", "application",
                                              "simulation"}));
    EXPECT_EQ(gNorlaApplication, nullptr);
    EXPECT_EQ(gSimMgr, nullptr);
    EXPECT_EQ(gViewFactory, nullptr);
    EXPECT_EQ(gNorlaApp, nullptr);
    EXPECT_EQ(Services().assetMgr, nullptr);
    EXPECT_FALSE(headless.display().isFullScreen());
    EXPECT_FALSE(headless.loop().nextTimerDue().has_value());
}

} // namespace

namespace {

// The middle of the newspaper screen's end button on the canvas.
constexpr Point kNewspaperEndButton{34, 31};
// The middle of the map screen's "DONE" button on the canvas (in the panel at 517, 0).
constexpr Point kMapDoneButton{517 + 4 + 56, 453 + 9};
// The deal book's end button (in its tool bar at 3, 6).
constexpr Point kDealBookEndButton{3 + 5 + 15, 6 + 32 + 25};

// The map tool bar's "Flag" and "quer" buttons, the game menu's "save", "load" and "quit"
// (the menu stands at its template's place), slot 0 and "okay" of the load and save screen,
// and "char" of the query window (centred).
constexpr Point kMapFlagButton{517 + 62 + 12, 8 + 17};
constexpr Point kMapQueryButton{517 + 91 + 12, 8 + 17};
constexpr Point kMenuSave{102 + 112 + 48, 51 + 65 + 18};
constexpr Point kMenuLoad{102 + 10 + 32, 51 + 186 + 13};
constexpr Point kMenuQuit{102 + 10 + 32, 51 + 297 + 13};
constexpr Point kSlotZero{72 + 80, 290 + 10};
constexpr Point kSlotOkay{290 + 233 + 48, 1 + 205 + 15};
constexpr Point kQueryCharts{195 + 12 + 32, 52 + 298 + 13};

// From turn 1's map: the game menu saves into slot 0 and loads it back, and the query
// window opens the status report.
// A new game up to turn 1's map.
class MenuWalk : public Running {
protected:
    void ReachTheMap() {
        StartRunning({"/nologo"});
        BeginNewGame();
        Click(kNewspaperEndButton.h, kNewspaperEndButton.v);
        headless.drain();
        ASSERT_EQ(Screen(), kScreenMap);
    }
};

TEST_F(MenuWalk, TheGameMenuSavesAndLoadsASlotAndTheQueryWindowOpensTheStatusReport) {
    ReachTheMap();

    Click(kMapFlagButton.h, kMapFlagButton.v);
    Click(kMenuSave.h, kMenuSave.v); // taken by the menu's own loop
    headless.drain();
    ASSERT_EQ(Screen(), kScreenLoadSave);
    Click(kSlotZero.h, kSlotZero.v);
    Click(kSlotOkay.h, kSlotOkay.v);
    headless.drain();
    EXPECT_TRUE(plat::FileExists(SlotFileName(0, kSlotPrefix)));
    ASSERT_EQ(Screen(), kScreenMap);

    const std::uint32_t serial = gSimMgr->GameSerial();
    Click(kMapFlagButton.h, kMapFlagButton.v);
    Click(kMenuLoad.h, kMenuLoad.v);
    headless.drain();
    ASSERT_EQ(Screen(), kScreenLoadSave);
    Click(kSlotZero.h, kSlotZero.v);
    Click(kSlotOkay.h, kSlotOkay.v);
    headless.drain();
    ASSERT_NE(gSimMgr->GameSerial(), serial) << "the saved game replaced the running one";
    EXPECT_EQ(Screen(), kScreenMap) << "and play resumes";

    Click(kMapQueryButton.h, kMapQueryButton.v);
    Click(kQueryCharts.h, kQueryCharts.v);
    headless.drain();
    EXPECT_EQ(Screen(), kScreenStatusReport);
}

TEST_F(MenuWalk, TheSaveNameTypedTakesNoThirtySecondCharacter) {
    ReachTheMap();
    Click(kMapFlagButton.h, kMapFlagButton.v);
    Click(kMenuSave.h, kMenuSave.v);
    headless.drain();
    ASSERT_EQ(Screen(), kScreenLoadSave);
    Click(kSlotZero.h, kSlotZero.v);
    headless.drain();
    auto* field = dynamic_cast<TEditText*>(Root()->FindSubView(MakeId("slot")));
    ASSERT_NE(field, nullptr);
    ASSERT_NE(field->GetEditWidget(), nullptr) << "the name field is open for typing";
    // The empty-slot text is selected: the first key replaces it.
    for (int i = 0; i < 31; ++i) Push(InputEvent::TextTyped(i == 0 ? "N" : "n"));
    Push(InputEvent::TextTyped("x"));
    headless.drain();
    const std::string name = std::string("N").append(30, 'n');
    std::string typed;
    field->GetEditText(typed);
    EXPECT_EQ(typed, name) << "the 32nd character is refused";
    Click(kSlotOkay.h, kSlotOkay.v);
    headless.drain();
    ASSERT_EQ(Screen(), kScreenMap);
    const auto header = ReadSaveSlotHeader(SlotFileName(0, kSlotPrefix));
    ASSERT_TRUE(header.has_value());
    EXPECT_EQ(header->name, name);
}

// Ctrl+S and Ctrl+O as a player uses them from turn 1's map, the file dialog answered by
// keys as each one opens.
class FileCommandWalk : public MenuWalk {
protected:
    // Each time the file dialog waits for the player (when it is shown, and again when it
    // stayed after the last input) the next action is taken, which pushes the player's
    // input; past the actions the dialog is closed with Escape. Notices are answered by the
    // reader.
    void AnswerFileDialogs(std::vector<std::function<void(CFileDialog&)>> actions) {
        fActions = std::move(actions);
        fReader = std::make_unique<NoticeReader>(*this, [this] {
            CFileDialog* waiting = nullptr;
            for (TWindow* window : gWindowList) {
                if (!window->IsPosed()) continue;
                if (TView* okay = window->FindSubView(MakeId("okay")); okay && okay->IsShown()) return false;
                if (auto* dialog = dynamic_cast<CFileDialog*>(window)) waiting = dialog;
            }
            if (!waiting) return false;
            if (fShowings < fActions.size()) {
                fActions[fShowings](*waiting);
            } else {
                Press(plat::kVkEscape);
            }
            ++fShowings;
            return true;
        });
    }
    void Type(const std::string& text) {
        Push(InputEvent::TextTyped(text));
        Press(plat::kVkReturn);
    }
    void Command(char key) {
        Press(static_cast<plat::VirtualKey>(key), plat::kModControl);
        headless.drain();
    }

    std::size_t fShowings = 0;
    std::unique_ptr<NoticeReader> fReader;

private:
    std::vector<std::function<void(CFileDialog&)>> fActions;
};

TEST_F(FileCommandWalk, CtrlSAsksANameOnceAndCtrlOOpensTheGameChosenOrLeavesTheGameForAFileRefused) {
    StartRunning({"/nologo"});
    // The title: no game to save yet (a dialog would be shown the door).
    int titleDialogs = 0;
    headless.backend().setPlayer([&] {
        for (TWindow* window : gWindowList)
            if (dynamic_cast<CFileDialog*>(window) && window->IsPosed()) {
                ++titleDialogs;
                Press(plat::kVkEscape);
            }
    });
    Command('S');
    headless.backend().setPlayer({});
    EXPECT_EQ(titleDialogs, 0);
    EXPECT_EQ(Screen(), kScreenTitle);
    BeginNewGame();
    Click(kNewspaperEndButton.h, kNewspaperEndButton.v);
    headless.drain();
    ASSERT_EQ(Screen(), kScreenMap);
    const std::string folder = plat::UserDataFolder();
    const std::string mine = folder + "/my game.kvn";
    std::vector<std::string> listed;
    AnswerFileDialogs({
        [&](CFileDialog& save) {
            EXPECT_TRUE(save.IsForSaving());
            EXPECT_EQ(save.Folder(), folder) << "the load and save screen's folder";
            Type("my game");
        },
        [&](CFileDialog& open) {
            EXPECT_FALSE(open.IsForSaving());
            listed = open.ListedTexts();
            Type("junk");
        },
        [&](CFileDialog&) { Type("my game"); },
    });
    // The first Ctrl+S asks for the name; the next saves there at once.
    Command('S');
    EXPECT_EQ(fShowings, 1u);
    ASSERT_TRUE(plat::FileExists(mine));
    EXPECT_EQ(app.GetDocument()->GetPathName(), mine);
    ASSERT_TRUE(plat::RemoveFile(mine));
    Command('S');
    EXPECT_EQ(fShowings, 1u) << "no dialog the second time";
    EXPECT_TRUE(plat::FileExists(mine));
    EXPECT_FALSE(plat::FileExists(mine + ".tmp"));

    // A file the load refuses: the message, and the game goes on as it was.
    { std::ofstream(folder + "/junk.kvn") << "no saved game"; }
    const std::uint32_t serial = gSimMgr->GameSerial();
    Command('O');
    EXPECT_EQ(fShowings, 2u);
    EXPECT_EQ(listed, (std::vector<std::string>{GetGameString(kFileDialogTextList, kUpEntry), "junk.kvn", "my game.kvn"}));
    EXPECT_EQ(fReader->texts, (std::vector<std::string>{GetGameString(kLoadMessageList, kNotThisKindMessage)}));
    EXPECT_EQ(gSimMgr->GameSerial(), serial);
    EXPECT_EQ(Screen(), kScreenMap);

    // The saved game chosen replaces the running one, on its map.
    Command('O');
    EXPECT_EQ(fShowings, 3u);
    EXPECT_NE(gSimMgr->GameSerial(), serial);
    EXPECT_EQ(Screen(), kScreenMap);
    EXPECT_EQ(app.GetDocument()->GetPathName(), mine);
}

// A game other than the one the file holds (one loaded from a slot, here) is not saved over
// that file without asking.
TEST_F(FileCommandWalk, CtrlSAsksAgainOnceAnotherGameRuns) {
    ReachTheMap();
    std::string proposed = "not asked";
    AnswerFileDialogs({[&](CFileDialog&) { Type("first"); },
                       [&](CFileDialog& again) {
                           again.Control<TEditText>(CFileDialog::kNameField)->GetEditText(proposed);
                           Press(plat::kVkEscape);
                       }});
    Command('S');
    ASSERT_TRUE(SaveGameToSlot(0));
    ASSERT_TRUE(LoadGameFromSlot(0));
    headless.drain();
    Command('S');
    EXPECT_EQ(fShowings, 2u);
    EXPECT_EQ(proposed, "") << "the first game's file is not proposed";
    EXPECT_EQ(app.GetDocument()->GetPathName(), "");
}

// The save-as command (the game menu's "Save...") asks every time, proposing the game's own
// file; taking it asks before the file is replaced, and the game is written only on yes.
TEST_F(FileCommandWalk, SaveAsAlwaysAsksAndReplacesTheFileOnlyOnceThePlayerSaidYes) {
    ReachTheMap();
    const std::string mine = plat::UserDataFolder() + "/mine.kvn";
    std::string proposed;
    AnswerFileDialogs({[&](CFileDialog&) { Type("mine"); },
                       [&](CFileDialog& again) {
                           again.Control<TEditText>(CFileDialog::kNameField)->GetEditText(proposed);
                           Press(plat::kVkReturn);
                       },
                       [&](CFileDialog&) { Press(plat::kVkEscape); }, // it stayed, after the "no"
                       [&](CFileDialog&) { Press(plat::kVkReturn); }});
    Command('S');
    ASSERT_EQ(fShowings, 1u);
    ASSERT_TRUE(plat::FileExists(mine));
    const auto saveAs = [&] {
        plat::Loop().post(gMainFrame, kWmCommand, kIdFileSaveAs);
        headless.drain();
    };
    const std::string question =
        ExpandTextTemplate(GetGameString(kFileDialogTextList, kReplaceEntry), {"mine.kvn"});

    // "No" to replacing: the file stays as it was, here no saved game at all.
    { std::ofstream(mine) << "kept"; }
    fReader->decline = true;
    saveAs();
    fReader->decline = false;
    EXPECT_EQ(fShowings, 3u);
    EXPECT_EQ(proposed, "mine.kvn");
    EXPECT_EQ(fReader->texts, (std::vector<std::string>{question}));
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(plat::ReadWholeFile(mine, bytes));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "kept");

    // "Yes" ("okay"): the game is written over it.
    saveAs();
    EXPECT_EQ(fShowings, 4u);
    EXPECT_EQ(fReader->texts, (std::vector<std::string>{question, question}));
    ASSERT_TRUE(plat::ReadWholeFile(mine, bytes));
    EXPECT_GT(bytes.size(), std::size_t{kSaveHeaderSize});
}

// The saved game named on the command line is opened once the game exists: the program
// starts on its map, and Ctrl+S saves it back there.
TEST_F(MenuWalk, ASavedGameNamedOnTheCommandLineOpensOnItsMap) {
    ReachTheMap();
    const std::string saved = saves.File("from the shell.kvn");
    gSaveGameName = "Shell";
    ASSERT_TRUE(SaveGameFile(saved));
    Stop();
    gSaveGameName.clear();

    TestProgram again;
    again.AddLanguage({});
    again.Store("ENGLISH", 0);
    NoticeReader notices(again);
    ASSERT_TRUE(again.Start({"/nologo", saved}));
    again.headless.drain();
    EXPECT_TRUE(notices.texts.empty());
    EXPECT_EQ(gSaveGameName, "Shell");
    ASSERT_NE(Services().viewMgr, nullptr);
    EXPECT_EQ(Services().viewMgr->CurrentScreen(), kScreenMap);
    const std::vector<std::int16_t> shown = again.ScreensShown();
    EXPECT_EQ(std::count(shown.begin(), shown.end(), std::int16_t{kScreenTitle}), 0) << "no title screen first";
    EXPECT_EQ(again.app.GetDocument()->GetPathName(), saved);
    again.Stop();
}

TEST_F(MenuWalk, EveryStatusTabAnswersAClickAndTheToolBarGoesBackToTheMap) {
    ReachTheMap();
    Click(kMapQueryButton.h, kMapQueryButton.v);
    Click(kQueryCharts.h, kQueryCharts.v);
    headless.drain();
    ASSERT_EQ(Screen(), kScreenStatusReport);
    auto* status = dynamic_cast<TStatusPicture*>(Root()->FindSubView(MakeId("main")));
    ASSERT_NE(status, nullptr);
    // The tabs stand in two columns of five, 60 by 56, at x 13 and 567 from y 134.
    const std::array<std::int16_t, 5> rows{134, 190, 245, 300, 356};
    for (const int tab : {3, 1, 9, 5, 6, 8, 0, 2, 4, 7}) {
        SCOPED_TRACE(tab);
        const int x = (tab < 5 ? 13 : 567) + 30;
        const int y = rows[static_cast<std::size_t>(tab % 5)] + 28;
        Click(x, y);
        headless.drain();
        EXPECT_EQ(status->fTab, tab);
        for (int other = 0; other < 10; ++other)
            EXPECT_EQ(status->FindSubView(MakeId("tab0") + other)->IsShown(), other == tab) << other;
    }
    Click(3 + 5 + 15, 6 + 32 + 25); // the tool bar's "end "
    headless.drain();
    EXPECT_EQ(Screen(), kScreenMap);
}

TEST_F(MenuWalk, QuitInTheGameMenuEndsTheProgramWithCodeZero) {
    ReachTheMap();
    Click(kMapFlagButton.h, kMapFlagButton.v);
    Click(kMenuQuit.h, kMenuQuit.v);
    headless.drain();
    EXPECT_TRUE(headless.loop().quitRequested());
    EXPECT_EQ(headless.loop().exitCode(), 0);
}

TEST_F(Running, ClickingThroughTheScreensWalksTheGameFromTheTitleToTheSecondTurn) {
    StartRunning({"/nologo"});
    BeginNewGame();
    EXPECT_EQ(gSimMgr->fDifficulty, 1);
    EXPECT_EQ(gSimMgr->TurnNumber(), 1) << "turn 1 began";
    for (int i = 0; i < 100 && !(gSimMgr->TurnNumber() == 2 && gSimMgr->fPhase == kPhWaitingToEndTurn); ++i) {
        if (Services().viewMgr->CurrentScreen() == kScreenNewspaper) {
            // The paper's page: its end button goes on.
            ASSERT_EQ(Panel(), nullptr);
            Click(kNewspaperEndButton.h, kNewspaperEndButton.v);
            headless.drain();
            continue;
        }
        if (Services().viewMgr->CurrentScreen() == kScreenMap) {
            // The map: "DONE" ends the turn.
            ASSERT_NE(MapScreen(), nullptr) << "the map screen has its template";
            Click(kMapDoneButton.h, kMapDoneButton.v);
            headless.drain();
            continue;
        }
        if (Services().viewMgr->CurrentScreen() == kScreenDealBook) {
            // The deal book: its end button goes on.
            Click(kDealBookEndButton.h, kDealBookEndButton.v);
            headless.drain();
            continue;
        }
        TMissingScreenPanel* panel = Panel();
        ASSERT_NE(panel, nullptr) << "phase " << gSimMgr->fPhase;
        ASSERT_TRUE(panel->CanContinue()) << "phase " << gSimMgr->fPhase << ", screen " << panel->GetScreen();
        Click(320, 240);
        headless.drain();
    }
    EXPECT_EQ(gSimMgr->TurnNumber(), 2);
    EXPECT_EQ(gSimMgr->fPhase, kPhWaitingToEndTurn);
    EXPECT_EQ(Services().viewMgr->CurrentScreen(), kScreenMap);
    EXPECT_NE(MapScreen(), nullptr) << "the map shown again";
    const std::vector<std::int16_t> shown = ScreensShown();
    EXPECT_EQ(std::count(shown.begin(), shown.end(), kScreenMap), 2);
    EXPECT_EQ(std::count(shown.begin(), shown.end(), kScreenNewspaper), 2); // each turn opens with the paper
}

// Turn 1's map, as the player meets it: the close-up map with the capital drawn, the
// mini-map in the panel, the first civilian awaiting orders selected on its tool bar; a
// click on another own civilian selects that one; "DONE" ends the turn.
TEST_F(Running, TheFirstTurnsMapShowsTheCapitalSelectsACivilianAndEndsWithDone) {
    StartRunning({"/nologo"});
    BeginNewGame();
    Click(kNewspaperEndButton.h, kNewspaperEndButton.v);
    headless.drain();
    ASSERT_EQ(Services().viewMgr->CurrentScreen(), kScreenMap);
    TMapUberPicture* screen = MapScreen();
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(screen->fCloseUp, nullptr);
    EXPECT_NE(screen->fMiniMap, nullptr) << "the set-up shows the mini-map";
    EXPECT_EQ(&MapScreenService(), static_cast<IMapScreen*>(screen));
    // The map opens on the next unit awaiting orders: a civilian, with its tool bar.
    EXPECT_EQ(screen->fMode, kMapModeCivilian);
    ASSERT_NE(CivMgr(), nullptr);
    TCivUnit* first = CivMgr()->Selected();
    ASSERT_NE(first, nullptr) << "the first civilian awaiting orders is selected";
    EXPECT_EQ(screen->fToolbars[0]->GetLocation(), TMapUberPicture::kToolbarPlaces[0]);

    auto* power = dynamic_cast<TGreatPower*>(Country(gSimMgr->fLocalPower));
    ASSERT_NE(power, nullptr);
    const auto capital = static_cast<std::int16_t>(power->CapitalTile());
    ASSERT_GE(capital, 0);
    // The turn opens on the capital, drawn through the tile cache.
    TMapDialog* map = screen->fCloseUp;
    EXPECT_TRUE(map->IsTileVisible(capital));
    EXPECT_GT(map->fCacheMisses, 0);
    const TileRec* capitalTile = gMapMgr->GetTile(capital);
    ASSERT_NE(capitalTile, nullptr);
    EXPECT_LT(capitalTile->fLabel, TMapDialog::kCacheSlots) << "the capital's tile holds a slot of the cache";

    // Another own civilian, on a tile of its own, brought into view and clicked.
    TCivUnit* civilian = nullptr;
    for (std::int32_t i = 1; i <= power->Civilians().GetCount() && !civilian; ++i) {
        auto* other = dynamic_cast<TCivUnit*>(power->Civilians().At(i));
        if (other && other->Location() != first->Location() && other->IsSelectable()) civilian = other;
    }
    ASSERT_NE(civilian, nullptr);
    screen->CenterMapOn(civilian->Location());
    headless.drain();
    const Rect at = CanvasSquare(map, civilian->Location());
    Click((at.left + at.right) / 2, (at.top + at.bottom) / 2);
    headless.drain();
    ASSERT_NE(CivMgr()->Selected(), nullptr) << "the click selects the civilian";
    EXPECT_EQ(CivMgr()->Selected()->Location(), civilian->Location());
    EXPECT_EQ(screen->fMode, kMapModeCivilian);
    EXPECT_EQ(screen->fToolbars[0]->GetLocation(), TMapUberPicture::kToolbarPlaces[0]);

    // With no mode and the overview shown, the next unit is an own civilian awaiting orders:
    // the close-up map comes back, centred on it.
    CivMgr()->SelectUnit(nullptr, false);
    screen->SetMode(kMapModeNone);
    screen->ZoomOut(nullptr);
    ASSERT_EQ(screen->fZoomedIn, 0);
    screen->SelectNextUnit();
    EXPECT_EQ(screen->fMode, kMapModeCivilian);
    EXPECT_EQ(screen->fZoomedIn, 1);
    TCivUnit* next = CivMgr()->Selected();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->Owner(), gSimMgr->fLocalPower);
    EXPECT_TRUE(map->IsTileVisible(next->Location()));

    // The screen scrolls at the edges while it is up, and no longer once it is gone.
    EXPECT_EQ(gNorlaApplication->fScrollTarget, static_cast<IEdgeScrollTarget*>(screen));
    Click(kMapDoneButton.h, kMapDoneButton.v);
    headless.drain();
    EXPECT_EQ(gNorlaApplication->fScrollTarget, nullptr);
    EXPECT_GT(gSimMgr->fPhase, kPhWaitingToEndTurn) << "the turn went on";
    EXPECT_NE(Services().viewMgr->CurrentScreen(), kScreenMap);
}

// A game begun from the title screen, as a player begins it: the pointer goes to the paper's
// end button, which is pressed, held a moment and let go once. That ends the page: the
// turn's map takes its place and waits for the player.
TEST_F(Running, OnePressOnThePapersEndButtonEndsThePage) {
    StartRunning({"/nologo"});
    BeginNewGame();
    ASSERT_EQ(Services().viewMgr->CurrentScreen(), kScreenNewspaper);
    ASSERT_EQ(Panel(), nullptr) << "the paper has its page";

    Push(InputEvent::Mouse(InputKind::MouseMove, kNewspaperEndButton.h, kNewspaperEndButton.v));
    Push(InputEvent::Mouse(InputKind::MouseDown, kNewspaperEndButton.h, kNewspaperEndButton.v));
    headless.drain();
    headless.advance(100);
    Push(InputEvent::Mouse(InputKind::MouseUp, kNewspaperEndButton.h, kNewspaperEndButton.v));
    headless.drain();
    EXPECT_EQ(Services().viewMgr->CurrentScreen(), kScreenMap);
    EXPECT_NE(MapScreen(), nullptr);
    EXPECT_EQ(gSimMgr->TurnNumber(), 1);
    EXPECT_EQ(gSimMgr->fPhase, kPhWaitingToEndTurn) << "the turn waits on the map";
}


// --- the unit tool bars on turn 1's map ------------------------------------------------------------

class UnitBarsWalk : public Running {
protected:
    // From the title to turn 1's map.
    TMapUberPicture* OpenTurnOnesMap() {
        StartRunning({"/nologo"});
        BeginNewGame();
        Click(kNewspaperEndButton.h, kNewspaperEndButton.v);
        headless.drain();
        EXPECT_EQ(Services().viewMgr->CurrentScreen(), kScreenMap);
        return MapScreen();
    }
    TGreatPower* LocalPower() { return dynamic_cast<TGreatPower*>(Country(gSimMgr->fLocalPower)); }
    // A click on the canvas at a point of the view (its local coordinates).
    void ClickOn(TView* view, Point local) {
        view->LocalToGlobal(local);
        Click(local.h, local.v);
        headless.drain();
    }
    // Turn one's map zoomed out in navy mode, centred on a fleet of the power's first
    // warships built in a sea zone off its coast.
    void OpenNavyOverview(TMapUberPicture*& screen, TOceanDialog*& overview, TZone*& home) {
        screen = OpenTurnOnesMap();
        ASSERT_NE(screen, nullptr);
        ClickOn(screen->FindSubView(MakeId("ZmOt")), Point{12, 12});
        overview = screen->fOverview;
        ASSERT_NE(overview, nullptr);
        home = LaunchFleetOffCoast(gSimMgr->fLocalPower);
        ASSERT_NE(home, nullptr) << "the power has a coast";
        screen->SetMode(kMapModeNavy);
        overview->CenterOnTile(home->fCentreTile);
        headless.drain();
    }
};

// Army mode on the capital's province: the placards and arrows show its units by class, the
// upper half of an arrow releases a held unit and the lower half holds it back, and "done"
// marks the idle units and moves on.
TEST_F(UnitBarsWalk, TheArmyToolBarShowsTheCapitalsUnitsReleasesAHeldOneAndEndsWithDone) {
    TMapUberPicture* screen = OpenTurnOnesMap();
    ASSERT_NE(screen, nullptr);
    TGreatPower* power = LocalPower();
    ASSERT_NE(power, nullptr);
    const auto capital = static_cast<std::int16_t>(power->CapitalTile());
    const std::int16_t province = gMapMgr->GetTile(capital)->fProvince;
    auto* army = dynamic_cast<TArmyMgr*>(Services().armyMgr);
    ASSERT_NE(army, nullptr);

    // In army mode the next unit awaiting orders is the army that starts in the capital.
    // The turn begins with the capital's army holding ("dfnd"); the capital's city tile
    // carries civilians, so the province is selected as a click on the city selects it.
    screen->SetMode(kMapModeArmy);
    army->SelectProvince(province);
    headless.drain();
    ASSERT_EQ(army->SelectedProvince(), province);

    auto* bar = dynamic_cast<TArmyToolbar*>(screen->FindSubView(MakeId("uarm")));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->GetProvince(), province);
    std::array<int, TArmyToolbar::kClassCount> present{};
    std::array<int, TArmyToolbar::kClassCount> idle{};
    for (TMilitaryUnit* unit = gMapMgr->FirstUnitInProvince(province); unit; unit = unit->NextInProvince()) {
        ++present[static_cast<std::size_t>(unit->GetClass())];
        if (unit->Order() == kUnitAwaitingOrders) ++idle[static_cast<std::size_t>(unit->GetClass())];
    }
    int armed = -1; // a class with an arrow
    for (int k = 0; k < TArmyToolbar::kClassCount; ++k) {
        auto* placard = dynamic_cast<TArmyPlacard*>(bar->FindSubView(MakeId("pic0") + k));
        auto* arrow = dynamic_cast<TNumberedArrowButton*>(bar->FindSubView(MakeId("arr0") + k));
        ASSERT_NE(placard, nullptr);
        ASSERT_NE(arrow, nullptr);
        EXPECT_EQ(placard->GetCount(), present[static_cast<std::size_t>(k)]) << k;
        EXPECT_EQ(arrow->IsShown(), k != 0 && present[static_cast<std::size_t>(k)] != 0) << k;
        if (arrow->IsShown()) {
            EXPECT_EQ(arrow->GetNumber(), idle[static_cast<std::size_t>(k)]) << k;
        }
        if (armed < 0 && arrow->IsShown()) armed = k;
    }
    ASSERT_GE(armed, 0) << "the capital starts with a movable unit";

    auto* arrow = dynamic_cast<TNumberedArrowButton*>(bar->FindSubView(MakeId("arr0") + armed));
    const std::int16_t before = arrow->GetNumber();
    ClickOn(arrow, Point{5, 10});
    EXPECT_EQ(arrow->GetNumber(), before + 1) << "the upper half releases a held unit";
    ClickOn(arrow, Point{5, 30});
    EXPECT_EQ(arrow->GetNumber(), before) << "the lower half holds it back";
    ClickOn(arrow, Point{5, 10});
    ASSERT_EQ(arrow->GetNumber(), before + 1);

    ClickOn(bar->FindSubView(MakeId("done")), Point{12, 12});
    for (TMilitaryUnit* unit = gMapMgr->FirstUnitInProvince(province); unit; unit = unit->NextInProvince())
        EXPECT_NE(unit->Order(), kUnitAwaitingOrders) << "every idle unit is done";
    EXPECT_NE(army->SelectedProvince(), province) << "the screen moved on";
}

// Civilian mode: a civilian selected on the map brings its portrait and card; a click on the
// card's terrain picture scrolls the map to a tile of that terrain.
TEST_F(UnitBarsWalk, TheCiviliansCardScrollsTheMapToATileOfItsTerrain) {
    TMapUberPicture* screen = OpenTurnOnesMap();
    ASSERT_NE(screen, nullptr);
    TGreatPower* power = LocalPower();
    ASSERT_NE(power, nullptr);
    // A civilian whose card shows terrain pictures: neither an engineer nor a developer.
    TCivUnit* civilian = nullptr;
    for (std::int32_t i = 1; i <= power->Civilians().GetCount() && !civilian; ++i) {
        auto* unit = dynamic_cast<TCivUnit*>(power->Civilians().At(i));
        if (unit && unit->Kind() != 4 && unit->Kind() != 6 && unit->Kind() != 7) civilian = unit;
    }
    ASSERT_NE(civilian, nullptr);
    screen->CenterMapOn(civilian->Location());
    headless.drain();
    const Rect at = CanvasSquare(screen->fCloseUp, civilian->Location());
    Click((at.left + at.right) / 2, (at.top + at.bottom) / 2);
    headless.drain();
    ASSERT_NE(CivMgr()->Selected(), nullptr);
    const std::int16_t kind = CivMgr()->Selected()->Kind();

    auto* bar = dynamic_cast<TCivToolbar*>(screen->FindSubView(MakeId("uciv")));
    ASSERT_NE(bar, nullptr);
    auto* portrait = dynamic_cast<TPicture*>(bar->FindSubView(MakeId("unit")));
    auto* card = dynamic_cast<TCivDescription*>(bar->FindSubView(MakeId("back")));
    ASSERT_NE(portrait, nullptr);
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(portrait->IsShown());
    EXPECT_EQ(portrait->GetPictureId(), 1080 + kind);
    EXPECT_EQ(card->GetUnitType(), kind);
    ASSERT_TRUE(card->IsLaidOut()) << "the card was drawn";

    // The first terrain on the card with a tile to show.
    int terrain = -1;
    for (int t = 0; t < TCivDescription::kTerrainCodes && terrain < 0; ++t) {
        const Rect& hot = card->GetHotRects()[static_cast<std::size_t>(t)];
        if (hot.right > hot.left) terrain = t;
    }
    ASSERT_GE(terrain, 0);
    std::int16_t expected = -1; // the first such tile of the owner, as the card counts them
    const TCountry* owner = Country(card->GetOwner());
    ASSERT_NE(owner, nullptr);
    for (std::int32_t n = 1; n <= owner->Provinces().Count() && expected < 0; ++n) {
        const ProvinceRec* record = gMapMgr->GetProvince(owner->Provinces().At(n));
        for (int i = 0; record && i < record->fTileCount && expected < 0; ++i) {
            const TileRec* tile = gMapMgr->GetTile(record->fTiles[i]);
            if (tile && tile->fTerrain == terrain && tile->fOrderMask == 0) expected = record->fTiles[i];
        }
    }
    ASSERT_GE(expected, 0) << "a tile of the card's terrain is open to the civilian";
    // The map looks at the other side of the world first.
    screen->CenterMapOn(static_cast<std::int16_t>((expected + HexGrid::kTiles / 2) % HexGrid::kTiles));
    headless.drain();
    ASSERT_FALSE(screen->fCloseUp->IsTileVisible(expected));
    const Rect& hot = card->GetHotRects()[static_cast<std::size_t>(terrain)];
    ClickOn(card, Point{static_cast<std::int16_t>((hot.left + hot.right) / 2), static_cast<std::int16_t>((hot.top + hot.bottom) / 2)});
    EXPECT_TRUE(screen->fCloseUp->IsTileVisible(expected));
    EXPECT_EQ(TCivDescription::gCardClickCounters[static_cast<std::size_t>(terrain)], 1);
}

// --- the city screen -----------------------------------------------------------------------------

// The map's "city" button (in the panel at 517, 0) and the city screen's hidden end button
// (in its tool bar at 7, 6).
constexpr Point kMapCityButton{517 + 33 + 12, 119 + 12};
constexpr Point kCityEndButton{7 + 5 + 13, 6 + 27 + 18};

// The walk of the city screen runs with the game's own pictures: the buildings' outlines
// are what a click reaches.
// The zoom button shows the overview map: the local power's land in its owner's colour,
// and the button turned into the zoom-in button.
TEST_F(UnitBarsWalk, TheZoomButtonShowsTheOverviewMapWithThePowersLandInItsColour) {
    TMapUberPicture* screen = OpenTurnOnesMap();
    ASSERT_NE(screen, nullptr);
    TView* zoom = screen->FindSubView(MakeId("ZmOt"));
    ASSERT_NE(zoom, nullptr);
    ClickOn(zoom, Point{12, 12});
    EXPECT_EQ(screen->fZoomedIn, 0);
    TOceanDialog* overview = screen->fOverview;
    ASSERT_NE(overview, nullptr);
    EXPECT_EQ(screen->fShownMap, static_cast<TWorldView*>(overview));
    EXPECT_EQ(overview->GetLocation(), TMapUberPicture::kShownMapPlace);
    EXPECT_NE(screen->FindSubView(MakeId("ZmIn")), nullptr);
    const std::int16_t power = gSimMgr->fLocalPower;
    const std::uint8_t fill = TOceanDialog::FillColour(power);
    int owned = 0;
    int filled = 0;
    for (std::int16_t tile = 0; tile < HexGrid::kTiles; ++tile) {
        const TileRec* rec = gMapMgr->GetTile(tile);
        if (rec->fOwner != power || rec->fTerrain == kTerrainSea || rec->fSite != 0 || rec->fMarker >= 0 ||
            !overview->IsTileVisible(tile))
            continue;
        std::int16_t top = 0, left = 0;
        overview->TileToView(tile, overview->fScroll, top, left, 4);
        Point centre{left + 8, top + 8};
        overview->LocalToGlobal(centre);
        ++owned;
        filled += Canvas(centre.h, centre.v) == fill ? 1 : 0;
    }
    ASSERT_GT(owned, 0) << "the overview opens over the capital";
    EXPECT_GT(filled * 10, owned * 8) << filled << " of " << owned << " cells in the owner's colour";
}

// Navy mode on the overview: a click on the label of the zone where the power's ships lie
// selects their fleet (the tool bar shows its lines), and a click on a reachable zone next
// to it orders the fleet to sail there.
TEST_F(UnitBarsWalk, OnTheOverviewAZoneLabelSelectsItsFleetAndAClickNextDoorSailsIt) {
    TMapUberPicture* screen = nullptr;
    TOceanDialog* overview = nullptr;
    TZone* home = nullptr;
    OpenNavyOverview(screen, overview, home);
    if (HasFatalFailure()) return;
    const std::int16_t power = gSimMgr->fLocalPower;
    ASSERT_EQ(gMapMgr->GetTile(home->fCentreTile)->fMarker, kMarkerSeaZoneLabel);
    const auto clickTile = [&](std::int16_t tile) {
        ASSERT_TRUE(overview->IsTileVisible(tile));
        ClickOn(overview, OverviewCellCentre(*overview, tile));
    };
    clickTile(home->fCentreTile);
    TTaskForce* force = gOcean->fSelectedTaskForce;
    ASSERT_NE(force, nullptr);
    EXPECT_EQ(force->fZone, home);
    EXPECT_EQ(screen->fSelectedZone, home);
    int shown = 0;
    for (int line = 0; line < 4; ++line) {
        auto* row = dynamic_cast<TShipFractionCluster*>(screen->FindSubView(MakeId("cls0") + line));
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->GetMaximum(), force->fLineCounts[static_cast<std::size_t>(line)]) << line;
        shown += row->GetMaximum();
    }
    EXPECT_EQ(shown, force->ShipCount()) << "the tool bar shows the fleet's lines";

    // A free sea tile of a neighbouring zone that the fleet reaches.
    TZone* next = nullptr;
    const std::int16_t target = ReachableSeaTile(*overview, home, next);
    ASSERT_GE(target, 0) << "a neighbouring sea zone lies in view";
    clickTile(target);
    TTaskForce* ordered = nullptr;
    for (TTaskForce* f = gNavyMgr->fTaskForces; f; f = f->fNext)
        if (f->fOwner == power && f->fTargetZone == next) ordered = f;
    ASSERT_NE(ordered, nullptr) << "the fleet is ordered to the zone clicked";
    EXPECT_EQ(ordered->fOrder, kOrderSail);
}

// Navy mode: the zone label selects the fleet, and the tool bar's "bomb" opens its roster.
// The roster lists the fleet's ships; a click on a ship's picture leaves it out of the next
// order and the tool bar's count of its line follows; "okay" closes the roster.
TEST_F(UnitBarsWalk, TheNavyToolBarsRosterListsTheFleetAndAShipLeftOutLowersItsLinesCount) {
    TMapUberPicture* screen = nullptr;
    TOceanDialog* overview = nullptr;
    TZone* home = nullptr;
    OpenNavyOverview(screen, overview, home);
    if (HasFatalFailure()) return;
    ClickOn(overview, OverviewCellCentre(*overview, home->fCentreTile));
    TTaskForce* force = gOcean->fSelectedTaskForce;
    ASSERT_NE(force, nullptr);
    ASSERT_EQ(force->ShipCount(), 2);
    auto* row = dynamic_cast<TShipFractionCluster*>(screen->FindSubView(MakeId("cls0")));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->GetCount(), 2) << "both ships picked";

    const auto newest = [] { return gWindowList.empty() ? nullptr : gWindowList.front(); };
    const auto roster = [&] {
        TWindow* window = newest();
        return window ? dynamic_cast<TNavyRoster*>(window->FindSubView(MakeId("page"))) : nullptr;
    };
    const auto lines = [](TView* page) {
        std::vector<TShipView*> views;
        TSubViewIterator each(page);
        for (TView* sub = each.First(); each.More(); sub = each.Next())
            if (auto* line = dynamic_cast<TShipView*>(sub)) views.push_back(line);
        return views;
    };
    const auto pushClickOn = [&](TView* view, Point local) {
        ASSERT_NE(view, nullptr);
        Point global;
        view->PointToGlobal(local.h, local.v, global);
        const Point at = view->GetWindow()->GetLocation();
        Click(at.h + global.h, at.v + global.v);
    };
    std::vector<std::string> names;
    TShip* leftOut = nullptr;
    plat::PoseSteps steps(headless.loop(), {
        [&] {
            TNavyRoster* page = roster();
            ASSERT_NE(page, nullptr) << "the roster is up";
            EXPECT_EQ(page->GetTaskForce(), force);
            for (TShipView* line : lines(page)) names.push_back(line->GetShip()->fName);
            ASSERT_FALSE(lines(page).empty());
            leftOut = lines(page).front()->GetShip();
            pushClickOn(lines(page).front()->FindSubView(MakeId("chec")), Point{30, 20});
        },
        [&] {
            EXPECT_EQ(force->CountSelectedOfLine(0), 1) << "the ship clicked is left out";
            EXPECT_EQ(row->GetCount(), 1) << "the tool bar counts one ship picked";
            pushClickOn(newest()->FindSubView(MakeId("okay")), Point{10, 10});
        },
    });
    ClickOn(screen->FindSubView(MakeId("bomb")), Point{10, 10});
    EXPECT_TRUE(steps.AllRan());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Resolve", "Tenacity"}));
    EXPECT_EQ(roster(), nullptr) << "the roster closed";
    ASSERT_NE(leftOut, nullptr);
    EXPECT_EQ(leftOut->fTaskForce, force);
}

class CityWalk : public UnitBarsWalk {
protected:
    // The program started with the built pictures, drained up to its title screen.
    void StartWithPictures() {
        AddLanguage({}, true);
        std::filesystem::copy_file(std::string(KV_GAME_DIR) + "/pictures.kpk", game.File(TestLanguage{}.pictures),
                                   std::filesystem::copy_options::overwrite_existing);
        Store("ENGLISH", 0);
        ASSERT_TRUE(Start({"/nologo"}));
        headless.drain();
    }
    void OpenTurnOnesMapWithPictures() {
        StartWithPictures();
        if (HasFatalFailure()) return;
        BeginNewGame();
        Click(kNewspaperEndButton.h, kNewspaperEndButton.v);
        headless.drain();
        ASSERT_EQ(Screen(), kScreenMap);
    }
    // The local power's city; null, with a failure noted, when there is none.
    TCity* PlayersCity() {
        TGreatPower* power = LocalPower();
        EXPECT_NE(power, nullptr);
        TCity* city = power ? power->City() : nullptr;
        EXPECT_NE(city, nullptr);
        return city;
    }
    // The map's city button pressed: the city screen's view; null when it did not come.
    TCityProductionView* OpenCityScreen() {
        Click(kMapCityButton.h, kMapCityButton.v);
        headless.drain();
        EXPECT_EQ(Screen(), kScreenCity);
        auto* view = dynamic_cast<TCityProductionView*>(Root()->FindSubView(MakeId("main")));
        EXPECT_NE(view, nullptr) << "the city screen has its template";
        return view;
    }
    // The buildings given, raised to a size whose picture has chimneys, each with the capacity
    // left given (what is left unused this turn; below the level the building works and its
    // chimneys smoke).
    void MakeChimneysSmoke(TCity& city, std::initializer_list<std::pair<std::int16_t, std::int16_t>> working) {
        for (const auto& [b, left] : working) {
            if (city.GetBuildingLevel(b) < 4) city.SetBuildingLevel(b, 4);
            ASSERT_EQ(city.BuildingPictureStage(b), 1);
            city.fCapacityLeft[static_cast<std::size_t>(b)] = left;
        }
    }
    // The program's loop runs for a second of its clock.
    void RunForASecond() {
        const std::uint64_t end = plat::NowMs() + 1000;
        headless.loop().runUntil([&] { return plat::NowMs() >= end; });
    }
    // Clicks on through the screens the turn brings (the paper's end, the map's "DONE", the
    // city's end, the panels standing in for screens) until turn 2 waits on its map.
    void PlayOnToTurnTwo() {
        PlayUntil([] { return gSimMgr->TurnNumber() == 2 && gSimMgr->fPhase == kPhWaitingToEndTurn; });
    }
    // Plays on as a player who ends every screen, until `done`.
    template <class Done> void PlayUntil(const Done& done) {
        for (int i = 0; i < 100 && !done(); ++i) {
            if (Screen() == kScreenNewspaper) {
                Click(kNewspaperEndButton.h, kNewspaperEndButton.v);
            } else if (Screen() == kScreenMap) {
                Click(kMapDoneButton.h, kMapDoneButton.v);
            } else if (Screen() == kScreenCity) {
                Click(kCityEndButton.h, kCityEndButton.v);
            } else if (Screen() == kScreenDealBook) {
                // The deal book: the commodities on its page of purchases are noted.
                if (TView* bought = Root() ? Root()->FindSubView(MakeId("boug")) : nullptr) {
                    TSubViewIterator each(bought);
                    for (TView* sub = each.First(); each.More(); sub = each.Next())
                        if (auto* icon = dynamic_cast<TPicture*>(sub))
                            fDealBookPurchases.push_back(static_cast<std::int16_t>(icon->GetPictureId() - 700));
                }
                Click(kDealBookEndButton.h, kDealBookEndButton.v);
            } else if (Screen() == kScreenTradeResolution) {
                // The offer desk: an offer to the player is accepted as it stands.
                auto* desk = dynamic_cast<TOfferDeskPicture*>(Root() ? Root()->FindSubView(MakeId("main")) : nullptr);
                ASSERT_TRUE(desk && desk->IsDeciding()) << "the desk waits for the player only with an offer";
                fDeskOffers.push_back(desk->OfferedCommodity());
                headless.advance(400); // the player reads the offer
                ClickPart(MakeId("acce"));
            } else {
                TMissingScreenPanel* missing = Panel();
                ASSERT_NE(missing, nullptr) << "phase " << gSimMgr->fPhase << ", screen " << Screen();
                Click(320, 240);
            }
            headless.drain();
        }
    }
    // The commodities of the offers the desk showed, and those the deal book listed as bought.
    std::vector<std::int16_t> fDeskOffers;
    std::vector<std::int16_t> fDealBookPurchases;
    // A click on the middle of the shown screen's part with the tag (failing when it has none).
    void ClickPart(std::int32_t tag) {
        TView* part = Root() ? Root()->FindSubView(tag) : nullptr;
        ASSERT_NE(part, nullptr) << "the screen has the part";
        const Point size = part->GetSize();
        ClickOn(part, Point{static_cast<std::int16_t>(size.h / 2), static_cast<std::int16_t>(size.v / 2)});
    }
};

// From turn 1's map to the city, the textile mill's window, two presses on its right arrow,
// and the end of the turn: the mill made the two units of fabric that were ordered.
TEST_F(CityWalk, TheCityScreensTextileMillMakesTheFabricOrderedOnIt) {
    OpenTurnOnesMapWithPictures();
    if (HasFatalFailure()) return;
    TCity* city = PlayersCity();
    ASSERT_NE(city, nullptr);
    // The player's city has a textile mill with room, fibre and hands for two units.
    if (city->GetBuildingLevel(kTextileMill) < 4) city->SetBuildingLevel(kTextileMill, 4);
    city->SetStock(0, std::max<std::int16_t>(city->Stock(0), 4));

    TCityProductionView* view = OpenCityScreen();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetCity(), city);
    const Point mill{270, 285};
    ASSERT_EQ(view->BuildingAt(mill), kTextileMill);
    ClickOn(view, mill);
    TBuildingView* panel = view->OpenPanel(kTextileMill);
    ASSERT_NE(panel, nullptr) << "the mill's window opened";
    auto* row = dynamic_cast<TIndustryCluster*>(panel->FindSubView(MakeId("fabr")));
    ASSERT_NE(row, nullptr);
    TView* right = row->FindSubView(MakeId("rght"));
    ASSERT_NE(right, nullptr);
    TProductionOrder* fabric = city->Order(8);
    ASSERT_NE(fabric, nullptr);
    ASSERT_EQ(fabric->Quantity(), 0);
    // The arrow on the canvas: its place in its window, plus the window's place.
    Point arrow{6, 6};
    right->LocalToGlobal(arrow);
    const Point window = panel->GetWindow()->GetLocation();
    headless.advance(400); // the player takes a moment to reach the arrow
    for (int press = 0; press < 2; ++press) {
        Click(window.h + arrow.h, window.v + arrow.v);
        headless.drain();
        headless.advance(400);
    }
    EXPECT_EQ(fabric->Quantity(), 2) << "the order holds 2";
    EXPECT_EQ(dynamic_cast<TNumberText*>(row->FindSubView(MakeId("move")))->GetValue(), 2);

    const std::int16_t before = city->Stock(8);
    Click(kCityEndButton.h, kCityEndButton.v);
    headless.drain();
    PlayOnToTurnTwo();
    EXPECT_EQ(gSimMgr->TurnNumber(), 2);
    EXPECT_GE(city->Stock(8), before + 2) << "the fabric is in the warehouse";
}

// From turn 1's map to the city, then in turn the shipyard, the armory and the university:
// a click on each window's first plus orders a ship, a land unit and a civilian. The end of
// the turn delivers all three.
TEST_F(CityWalk, TheRecruitingWindowsOrdersReachTheGameAtTheEndOfTheTurn) {
    OpenTurnOnesMapWithPictures();
    if (HasFatalFailure()) return;
    TCity* city = PlayersCity();
    ASSERT_NE(city, nullptr);
    TGreatPower* power = LocalPower();
    ProvideForOneRecruitOfEach(*city, *power);
    ASSERT_GT(city->Order(kFirstShipOrder)->Product(), 0) << "the first slot has a class";
    const RecruitCounts before = CountRecruits(*city, *power);

    TCityProductionView* view = OpenCityScreen();
    ASSERT_NE(view, nullptr);
    for (const RecruitWindow& w : kRecruitWindows) {
        SCOPED_TRACE(w.building);
        const Point at = MiddleOfBuilding(*view, w.building);
        ASSERT_EQ(view->BuildingAt(at), w.building) << "the building stands on the city picture";
        ClickOn(view, at);
        TBuildingView* panel = view->OpenPanel(w.building);
        ASSERT_NE(panel, nullptr) << "the window opened";
        // The first row's plus.
        TView* plus = panel->FindSubView(MakeId("clu0"));
        plus = plus ? plus->FindSubView(MakeId("plus")) : nullptr;
        ASSERT_NE(plus, nullptr);
        Point button{10, 10};
        plus->LocalToGlobal(button);
        const Point window = panel->GetWindow()->GetLocation();
        headless.advance(400);
        Click(window.h + button.h, window.v + button.v);
        headless.drain();
        headless.advance(400);
        EXPECT_EQ(city->Order(w.order)->Quantity(), 1) << "the order holds 1";
        panel->GetWindow()->CloseAndFree();
        headless.drain();
    }

    Click(kCityEndButton.h, kCityEndButton.v);
    headless.drain();
    PlayOnToTurnTwo();
    EXPECT_EQ(gSimMgr->TurnNumber(), 2);
    const RecruitCounts after = CountRecruits(*city, *power);
    EXPECT_EQ(after.ships, before.ships + 1) << "the ship is built";
    EXPECT_GE(after.army, before.army + 1) << "the land unit joined the army";
    EXPECT_EQ(after.civilians, before.civilians + 1) << "the civilian is trained";
}

// The smoke over the city on the program's loop: once the animator has stepped the chimneys
// on the virtual clock, each smoke rectangle on the canvas shows its strip's current cell
// over the composed city picture. Where the cell is keyed, and everywhere over an idle
// chimney, the picture under it shows, never the white the city screen does not paint.
// With tactical sea battles on (preference word 1), the player's fleet meeting an enemy's
// is fought on the sea battle screen: the field shows the player's deployment rows, clicks
// place the ships and fire the guns until the battle is over; its end window closes with
// "okay". The sea is drawn from its picture, repeated down the field.
TEST_F(CityWalk, AFleetMeetingAnEnemyIsFoughtOnTheSeaBattleScreen) {
    OpenTurnOnesMapWithPictures();
    if (HasFatalFailure()) return;
    const std::int16_t power = gSimMgr->fLocalPower;
    TZone* home = LaunchFleetOffCoast(power);
    ASSERT_NE(home, nullptr) << "the power has a coast";
    std::int16_t enemy = -1;
    for (std::int16_t other = 0; other < kGreatPowerCount && enemy < 0; ++other)
        if (other != power && GreatPowerCountry(other) != nullptr) enemy = other;
    ASSERT_GE(enemy, 0);
    for (const char* name : {"Raider", "Corsair"}) ASSERT_NE(NewShip(NewestShipClassOfLine(0), home, enemy, name), nullptr);
    TTaskForce* mine = home->GatherTaskForce(power);
    TTaskForce* theirs = home->GatherTaskForce(enemy);
    ASSERT_NE(mine, nullptr);
    ASSERT_NE(theirs, nullptr);
    // Both patrol the zone this turn, as the naval phase orders loose ships at sea.
    ASSERT_TRUE(mine->OrderPatrol(true));
    ASSERT_TRUE(theirs->OrderPatrol(true));
    // Pixels down the field's left edge, where no ship stands, as the map shows them.
    std::vector<std::pair<Point, std::uint8_t>> mapPixels;
    for (int y = 40; y < 470; y += 50) mapPixels.push_back({Point{7, y}, Canvas(7, y)});
    gSimMgr->fPrefs[kPrefTacticalNavalBattles] = 1;
    // The battle's rolls from a seed of their own, so its course is the same on every run.
    SeedGameRandom(1815);
    ASSERT_EQ(TTaskForce::FightBattle(*mine, *theirs), 1) << "the battle is fought on the field";
    headless.drain();
    EXPECT_EQ(Screen(), 3900);
    TNavyBattle* battle = gNavyMgr->fBattle;
    ASSERT_NE(battle, nullptr);
    auto* field = dynamic_cast<TTacNavyView*>(Root()->FindSubView(MakeId("DLOG")));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->Battle(), battle);
    EXPECT_EQ(battle->View(), field);
    auto* tool = dynamic_cast<TTacNavyToolbar*>(field->Toolbar());
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(dynamic_cast<TPicture*>(tool->FindSubView(MakeId("wind")))->GetPictureId(), 3990 + battle->Wind());
    // The computer's side deployed at once; the player's ships go in its rows, in view.
    ASSERT_EQ(battle->SideToMove(), 0);
    ASSERT_FALSE(battle->Started());
    const int row = battle->UsableColumns() - 5;
    for (const int column : {1, 3}) {
        const Rect cell = field->Geometry().CellRect(row * kSeaFieldWidth + column);
        ASSERT_GE(cell.top, 0) << "the deployment rows are in view";
        ASSERT_LE(cell.bottom, 450);
        Point at{(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2};
        field->LocalToGlobal(at);
        Click(at.h, at.v);
        headless.drain();
    }
    ASSERT_EQ(gNavyMgr->fBattle, battle);
    ASSERT_TRUE(battle->Started()) << "every ship placed: the battle began";
    // The sea picture under the field: the open sea's pixels are no longer the map's.
    int changed = 0;
    for (const auto& [at, was] : mapPixels) changed += Canvas(at.h, at.v) != was ? 1 : 0;
    EXPECT_GE(changed, 6) << "the sea is drawn over the map";
    if (const char* folder = std::getenv("KV_SCREENSHOT_DIR"))
        WritePng(std::string(folder) + "/seabattle.png", headless.display().canvas(), headless.display().colourTable());
    // "crew" aims the player's guns at the crews.
    ClickOn(tool->FindSubView(MakeId("crew")), Point{25, 12});
    EXPECT_EQ(static_cast<const TNavyPlayer*>(battle->Side(0))->Aim(), kAimCrew);
    EXPECT_EQ(static_cast<const TNavyPlayer*>(battle->Side(1))->Aim(), kAimHull);
    // The player fights by clicks: each of its ships fires at an enemy its guns reach, or
    // ends its turn with "done". The end window comes up when the battle is over.
    int endWindows = 0;
    std::vector<std::function<void()>> looks(20000, [&] {
        TWindow* window = gWindowList.empty() ? nullptr : gWindowList.front();
        TView* okay = window && dynamic_cast<TTacticalAdiosPicture*>(window->FindSubView(MakeId("DLOG")))
                          ? window->FindSubView(MakeId("okay"))
                          : nullptr;
        if (!okay) return;
        ++endWindows;
        Point at{30, 12};
        okay->LocalToGlobal(at);
        const Point corner = window->GetLocation();
        Click(corner.h + at.h, corner.v + at.v);
    });
    plat::PoseSteps steps(headless.loop(), looks, 20);
    int shots = 0;
    for (int turn = 0; turn < 5000 && gNavyMgr->fBattle == battle; ++turn) {
        const TTacticalUnit* current = battle->CurrentUnit();
        if (current == nullptr || current->fSide != 0 || !battle->Moving()) {
            headless.drain();
            continue;
        }
        int target = -1;
        for (int i = 0; i < battle->Side(1)->UnitCount() && target < 0; ++i) {
            const TTacticalUnit* ship = battle->Side(1)->UnitAt(i);
            if (ship->IsOnField() && battle->ClassifyCell(ship->fCell) == kTacClickFire) target = ship->fCell;
        }
        if (target < 0) {
            ClickOn(tool->FindSubView(MakeId("done")), Point{13, 13});
            continue;
        }
        field->ScrollToCell(target);
        headless.drain();
        const Rect cell = field->Geometry().CellRect(target);
        ++shots;
        ClickOn(field, Point{(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2});
    }
    EXPECT_GT(shots, 0) << "the player's guns fired";
    EXPECT_EQ(endWindows, 1) << "the end window (3821) came up and closed";
    EXPECT_EQ(gNavyMgr->fBattle, nullptr) << "the battle is over and freed";
}

TEST_F(CityWalk, TheSmokeShowsItsFramesOverTheCityPictureUnderIt) {
    OpenTurnOnesMapWithPictures();
    if (HasFatalFailure()) return;
    TCity* city = PlayersCity();
    ASSERT_NE(city, nullptr);
    // The textile and steel mills work this turn; the other chimneys stand idle.
    for (std::int16_t b = 0; b < kBuildingCount; ++b) city->fCapacityLeft[static_cast<std::size_t>(b)] = city->GetBuildingLevel(b);
    ASSERT_NO_FATAL_FAILURE(MakeChimneysSmoke(*city, {{kTextileMill, 1}, {kSteelMill, 2}}));

    TCityProductionView* view = OpenCityScreen();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(gAnimator, nullptr);

    // Each chimney's rectangle on the canvas and the city picture in it before any step.
    struct Smoke {
        TTransFocusAnimation* animation;
        Rect onCanvas;
        std::vector<std::uint8_t> under;
    };
    std::vector<Smoke> smoke;
    for (std::int32_t i = 0; i < gAnimator->CountAnimations(); ++i) {
        auto* animation = dynamic_cast<TTransFocusAnimation*>(gAnimator->AnimationAt(i));
        if (!animation || animation->GetOwner() != view) continue;
        Smoke s{animation, {}, {}};
        view->GetGlobalRect(animation->GetFrameRect(), s.onCanvas);
        for (int y = s.onCanvas.top; y < s.onCanvas.bottom; ++y)
            for (int x = s.onCanvas.left; x < s.onCanvas.right; ++x) s.under.push_back(Canvas(x, y));
        smoke.push_back(std::move(s));
    }
    ASSERT_GE(smoke.size(), 3u) << "the two mills' three chimneys at least";
    EXPECT_TRUE(view->SmokeRunning(kTextileMill, 0));
    EXPECT_TRUE(view->SmokeRunning(kSteelMill, 1));
    EXPECT_FALSE(view->SmokeRunning(kFurnitureFactory, 0));

    RunForASecond();

    int cellPixelsShown = 0;
    for (const Smoke& s : smoke) {
        const TTransFocusAnimation& a = *s.animation;
        SCOPED_TRACE(testing::Message() << "smoke " << a.GetBaseId() << " at " << s.onCanvas.left << "," << s.onCanvas.top);
        ASSERT_GT(a.GetFrame(), 0) << "the animator stepped it";
        GWorldPtr strip = a.GetPictureWorld();
        ASSERT_NE(strip, nullptr);
        const int width = s.onCanvas.width();
        int wrong = 0;
        std::size_t i = 0;
        for (int y = 0; y < s.onCanvas.height(); ++y)
            for (int x = 0; x < width; ++x, ++i) {
                const std::uint8_t cell = strip->dib->Surface().pixel(width * a.GetFrame() + x, y);
                const bool smokePixel = a.IsEnabled() && cell != 16;
                cellPixelsShown += smokePixel ? 1 : 0;
                const std::uint8_t expected = smokePixel ? cell : s.under[i];
                if (Canvas(s.onCanvas.left + x, s.onCanvas.top + y) != expected) ++wrong;
            }
        EXPECT_EQ(wrong, 0) << "of " << i << " pixels";
    }
    EXPECT_GT(cellPixelsShown, 0) << "the working chimneys show smoke";
}

// A building's window standing over a smoking chimney hides the smoke: the frames the
// animator draws at once go only where no window in front of the city covers the screen.
TEST_F(CityWalk, TheSmokeDoesNotDrawOverAWindowInFrontOfIt) {
    OpenTurnOnesMapWithPictures();
    if (HasFatalFailure()) return;
    TCity* city = PlayersCity();
    ASSERT_NE(city, nullptr);
    ASSERT_NO_FATAL_FAILURE(MakeChimneysSmoke(*city, {{kTextileMill, 1}, {kClothingFactory, 1}}));
    TCityProductionView* view = OpenCityScreen();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->SmokeRunning(kTextileMill, 0));

    // The clothing factory's window, moved so that its caption and right side stand over
    // the textile mill's first chimney.
    TTransFocusAnimation* smoke = nullptr;
    for (std::int32_t i = 0; i < gAnimator->CountAnimations() && !smoke; ++i) {
        auto* animation = dynamic_cast<TTransFocusAnimation*>(gAnimator->AnimationAt(i));
        if (animation && animation->GetOwner() == view && animation->IsEnabled()) smoke = animation;
    }
    ASSERT_NE(smoke, nullptr);
    Rect plume;
    view->GetGlobalRect(smoke->GetFrameRect(), plume);
    Point lot{-1, -1};
    for (int y = 0; y < 480 && lot.h < 0; y += 4)
        for (int x = 0; x < 640 && lot.h < 0; x += 4)
            if (view->BuildingAt(Point{x, y}) == kClothingFactory) lot = Point{x, y};
    ASSERT_GE(lot.h, 0) << "the clothing factory has a lot";
    view->DoMouseCommand(lot, nullptr, 0, 0);
    headless.drain();
    TBuildingView* panel = view->OpenPanel(kClothingFactory);
    ASSERT_NE(panel, nullptr);
    TWindow* window = panel->GetWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_NE(window->GetHost(), nullptr);
    const plat::HostId host = window->GetHost()->GetHostId();
    const pixel::Rect frame = plat::Hosts().frame(host);
    const pixel::Rect client = plat::Hosts().clientRect(host);
    plat::Hosts().setClientRect(host, client.offset(plume.right - 6 - frame.right, plume.top + 4 - frame.top));
    headless.drain();
    const pixel::Region covered = plat::Hosts().visibleRegion(host);
    pixel::Region overPlume(covered);
    overPlume.intersect(pixel::Rect{plume.left, plume.top, plume.right, plume.bottom});
    ASSERT_FALSE(overPlume.isEmpty()) << "the window stands over the plume";

    std::vector<std::uint8_t> before;
    for (const pixel::Rect& r : covered.rects())
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) before.push_back(Canvas(x, y));
    const std::int16_t firstFrame = smoke->GetFrame();
    RunForASecond();
    ASSERT_NE(smoke->GetFrame(), firstFrame) << "the smoke went on under the window";

    int changed = 0;
    std::size_t i = 0;
    for (const pixel::Rect& r : covered.rects())
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x, ++i)
                if (Canvas(x, y) != before[i]) ++changed;
    EXPECT_EQ(changed, 0) << "pixels of the window changed under the smoke's frames";
}

// A part of the city screen painted again (as the outline of a hovered lot is erased) shows
// the same city picture as the whole screen did, wherever the part lies.
TEST_F(CityWalk, APartOfTheCityPaintedAgainShowsTheSamePicture) {
    OpenTurnOnesMapWithPictures();
    if (HasFatalFailure()) return;
    TCityProductionView* view = OpenCityScreen();
    ASSERT_NE(view, nullptr);
    const Rect parts[] = {{100, 100, 200, 150}, {60, 300, 90, 310}, {300, 40, 301, 400}};
    for (const Rect& part : parts) {
        Rect onCanvas;
        view->GetGlobalRect(part, onCanvas);
        std::vector<std::uint8_t> before;
        for (int y = onCanvas.top; y < onCanvas.bottom; ++y)
            for (int x = onCanvas.left; x < onCanvas.right; ++x) before.push_back(Canvas(x, y));
        view->InvalidateRect(&part);
        headless.drain();
        int changed = 0;
        std::size_t i = 0;
        for (int y = onCanvas.top; y < onCanvas.bottom; ++y)
            for (int x = onCanvas.left; x < onCanvas.right; ++x) changed += Canvas(x, y) != before[i++] ? 1 : 0;
        EXPECT_EQ(changed, 0) << "of " << i << " pixels in " << part.left << "," << part.top;
    }
}

// --- the built game's packs: nothing missing, nothing failing ------------------------------------

// The program with every pack of the built game, as a player has it.
class BuiltPacksWalk : public UnitBarsWalk {
protected:
    void StartWithTheBuiltPacks() {
        for (const char* pack : {"english.klb", "pictures.kpk", "data.kpk", "sounds.kpk", "kalvenor.kpk"})
            std::filesystem::copy_file(std::string(KV_GAME_DIR) + "/" + pack, game.File(pack),
                                       std::filesystem::copy_options::overwrite_existing);
        Store("ENGLISH", 0);
        ASSERT_TRUE(Start());
        headless.drain();
    }
};

// From the start (the splash included) through the title, the new world and the paper to
// turn 1's map, the run asks for no picture or text the packs lack, meets no numbered
// panel and shows no failure.
TEST_F(BuiltPacksWalk, FromTheStartToTurnOnesMapNothingIsMissingAndNothingFails) {
    plat::ResetTallies();
    StartWithTheBuiltPacks();
    BeginNewGame();
    if (HasFatalFailure()) return;
    Click(kNewspaperEndButton.h, kNewspaperEndButton.v);
    headless.drain();
    ASSERT_EQ(Screen(), kScreenMap);
    ASSERT_NE(MapScreen(), nullptr);
    const plat::Tallies& tallies = plat::RunTallies();
    EXPECT_TRUE(tallies.Clean()) << tallies.Report();
    EXPECT_TRUE(Boxes().empty());
    plat::ResetTallies();
}

// --- the diplomacy and technology screens from the map's tool bar ---------------------------------

class ToolBarWalk : public CityWalk {
protected:
    // The canvas under a rect of the view.
    std::vector<std::uint8_t> CanvasUnder(TView* view, const Rect& local) {
        Rect onCanvas;
        view->GetGlobalRect(local, onCanvas);
        std::vector<std::uint8_t> pixels;
        for (int y = onCanvas.top; y < onCanvas.bottom; ++y)
            for (int x = onCanvas.left; x < onCanvas.right; ++x) pixels.push_back(Canvas(x, y));
        return pixels;
    }
    std::string TreasuryShown() {
        auto* treasury = dynamic_cast<TStaticText*>(Root() ? Root()->FindSubView(MakeId("trea")) : nullptr);
        EXPECT_NE(treasury, nullptr) << "the tool bar shows the treasury";
        return treasury ? treasury->Text() : std::string();
    }
    static std::string Money(std::int32_t amount) {
        std::string text;
        gSimMgr->FormatMoney(amount, text);
        return text;
    }
    // On the map: "mmap" opens the technology screen; "purc" on a released technology the
    // player can afford pays its price, which the tool bar's treasury shows, and a second
    // "purc" takes the purchase back and refunds it.
    void BuyAndTakeBackATechnology() {
        auto* techs = dynamic_cast<TTechMgr*>(Services().techMgr);
        ASSERT_NE(techs, nullptr);
        TGreatPower* power = LocalPower();
        ASSERT_NE(power, nullptr);
        const std::int32_t cash = power->Cash();
        // Turn 1 offers nothing to buy (only the starting technologies are out, all in effect):
        // the first technology the player can take up and afford is released as on its turn.
        std::int16_t offered = -1;
        for (std::int16_t t = kFirstReleasedTech; t < kTechCount; ++t)
            if (techs->HasPrerequisites(t, power->Id()) && kTechTable[static_cast<std::size_t>(t)].price <= cash &&
                (offered < 0 || techs->ReleaseTurn(t) < techs->ReleaseTurn(offered)))
                offered = t;
        ASSERT_GE(offered, 0);
        {
            const auto year = gSimMgr->fYear;
            const auto season = gSimMgr->fSeason;
            const std::int16_t turn = techs->ReleaseTurn(offered);
            gSimMgr->fYear = static_cast<std::int16_t>((turn + 1) / 2);
            gSimMgr->fSeason = static_cast<std::int16_t>(turn % 2 == 1 ? 1 : 2);
            ASSERT_EQ(gSimMgr->TurnNumber(), turn);
            techs->ReleaseTechs();
            gSimMgr->fYear = year;
            gSimMgr->fSeason = season;
        }
        ASSERT_TRUE(techs->IsTechAvailable(offered));

        ClickPart(MakeId("mmap"));
        ASSERT_EQ(Screen(), kScreenTechnology);
        EXPECT_EQ(TreasuryShown(), Money(cash));

        std::vector<TTechItemView*> rows;
        CollectKind<TTechItemView>(Root(), rows);
        ASSERT_FALSE(rows.empty()) << "the page lists the released technologies";
        TTechItemView* row = nullptr;
        for (TTechItemView* r : rows) {
            const std::int32_t price = kTechTable[static_cast<std::size_t>(r->GetTech())].price;
            if (r->FindSubView(TTechItemView::kPurchaseId) && techs->State(r->GetTech(), power->Id()) != kTechBought &&
                price <= cash) {
                row = r;
                break;
            }
        }
        ASSERT_NE(row, nullptr) << "an affordable technology to buy";
        const std::int16_t tech = row->GetTech();
        const std::int32_t price = kTechTable[static_cast<std::size_t>(tech)].price;
        TView* purchase = row->FindSubView(TTechItemView::kPurchaseId);
        const Point size = purchase->GetSize();
        const Point middle{static_cast<std::int16_t>(size.h / 2), static_cast<std::int16_t>(size.v / 2)};

        ClickOn(purchase, middle);
        EXPECT_EQ(techs->State(tech, power->Id()), kTechBought);
        EXPECT_EQ(power->Cash(), cash - price) << "the power paid the price";
        EXPECT_EQ(TreasuryShown(), Money(cash - price)) << "the tool bar shows the lower treasury";

        headless.advance(400); // the player takes a moment before the second press
        ClickOn(purchase, middle);
        EXPECT_NE(techs->State(tech, power->Id()), kTechBought);
        EXPECT_EQ(power->Cash(), cash) << "the purchase was refunded";
        EXPECT_EQ(TreasuryShown(), Money(cash));
        EXPECT_EQ(Screen(), kScreenTechnology);
    }
};

// "dipl" on turn 1's map opens the diplomacy map with every country in its pattern; a click
// on another country selects it and writes its name into the information panel; the tool
// bar's "city" leaves for the city screen, and the turn still ends.
TEST_F(ToolBarWalk, TheDiplomacyMapShowsTheNationsAndNamesTheClickedCountry) {
    OpenTurnOnesMapWithPictures();
    if (HasFatalFailure()) return;
    ClickPart(MakeId("dipl"));
    ASSERT_EQ(Screen(), kScreenDiplomacy);
    auto* view = FindKind<TDiplomacyMapView>(Root());
    ASSERT_NE(view, nullptr) << "the diplomacy screen has its map";
    const std::int16_t local = gSimMgr->fLocalPower;
    EXPECT_EQ(view->GetSelectedCountry(), local) << "the map opens on the player's country";
    EXPECT_EQ(view->GetMode(), TDiplomacyMapView::kModePolitical);

    // A probe inside each great power shows its nation's pattern: the player's country and
    // the one clicked next.
    std::int16_t other = -1;
    Point otherPoint{-1, -1};
    for (std::int16_t g = 0; g < kGreatPowerCount; ++g) {
        if (!Country(g) || view->Mask(g).Empty()) continue;
        SCOPED_TRACE(testing::Message() << "country " << g);
        PicHandle handle = GetPicture(static_cast<short>(TDiplomacyMapView::kFirstPattern + g));
        ASSERT_TRUE(handle && *handle && (*handle)->dib) << "the nation's pattern";
        CDib* pattern = (*handle)->dib;
        const Point at = InsideCountryPoint(*view, g, pattern, view->GetPictureDib());
        ASSERT_GE(at.h, 0) << "a point inside the country";
        const std::uint8_t expected =
            *pattern->PixelAddress(at.h - view->Mask(g).bounds.left, at.v - view->Mask(g).bounds.top);
        DisposePicture(handle);
        Point onCanvas = at;
        view->LocalToGlobal(onCanvas);
        EXPECT_EQ(static_cast<int>(Canvas(onCanvas.h, onCanvas.v)), static_cast<int>(expected)) << "at " << at.h << "," << at.v;
        if (g != local && other < 0) {
            other = g;
            otherPoint = at;
        }
    }
    ASSERT_GE(other, 0) << "another great power on the map";

    // The information panel's name line, before and after the click on the other country.
    const Rect nameLine{160, 350, 400, 372};
    const std::vector<std::uint8_t> before = CanvasUnder(view, nameLine);
    ClickOn(view, otherPoint);
    EXPECT_EQ(view->GetClickedCountry(), other);
    EXPECT_EQ(view->GetSelectedCountry(), other) << "the click selects the country";
    EXPECT_TRUE(CanvasUnder(view, nameLine) != before) << "the panel shows the other country's name";
    EXPECT_EQ(Screen(), kScreenDiplomacy);

    ClickPart(MakeId("city"));
    EXPECT_EQ(Screen(), kScreenCity) << "the top bar's city button leaves the diplomacy map";
    PlayOnToTurnTwo();
    EXPECT_EQ(gSimMgr->TurnNumber(), 2) << "the turn still ends";
}

// A part of the diplomacy map painted again (as when a notice over it goes) shows the same
// pixels in every colouring of the map: the copy from the composed map keeps its rows in
// their places.
TEST_F(ToolBarWalk, APartOfTheDiplomacyMapPaintedAgainShowsTheSamePicture) {
    OpenTurnOnesMapWithPictures();
    if (HasFatalFailure()) return;
    ClickPart(MakeId("dipl"));
    ASSERT_EQ(Screen(), kScreenDiplomacy);
    auto* view = FindKind<TDiplomacyMapView>(Root());
    ASSERT_NE(view, nullptr);
    const Rect parts[] = {{125, 100, 515, 340}, {60, 200, 300, 210}, {300, 45, 301, 345}};
    // The political map, then the treaty map and the relations map as their tabs show them.
    for (const std::int32_t tab : {0, MakeId("trtt"), MakeId("inft")}) {
        if (tab != 0) ClickPart(tab);
        if (tab == MakeId("inft")) ClickPart(MakeId("ovr1"));
        headless.drain();
        for (const Rect& part : parts) {
            const std::vector<std::uint8_t> before = CanvasUnder(view, part);
            view->InvalidateRect(&part);
            headless.drain();
            EXPECT_TRUE(CanvasUnder(view, part) == before)
                << "mode " << view->GetMode() << ", the part at " << part.left << "," << part.top;
        }
    }
}

// On the diplomacy map's treaty panel the alliance button proposes an alliance to the great
// power clicked: the policy is set and its marker drawn on the country's flag; a second click
// takes the proposal back and its marker goes.
TEST_F(ToolBarWalk, AnAllianceProposedOnTheDiplomacyMapIsMarkedAndASecondClickTakesItBack) {
    OpenTurnOnesMapWithPictures();
    if (HasFatalFailure()) return;
    ClickPart(MakeId("dipl"));
    ASSERT_EQ(Screen(), kScreenDiplomacy);
    auto* view = FindKind<TDiplomacyMapView>(Root());
    ASSERT_NE(view, nullptr);
    TGreatPower* power = LocalPower();
    ASSERT_NE(power, nullptr);
    ClickPart(MakeId("trtt"));
    ASSERT_EQ(view->GetShownPanel(), 1) << "the treaty tab shows the treaty panel";
    ClickPart(MakeId("scr1"));
    ASSERT_EQ(view->GetClickAction(), 3) << "the alliance button";

    // A great power and a minor nation, each with a point to click.
    const auto pointIn = [&](std::int16_t country) {
        PicHandle handle = GetPicture(static_cast<short>(TDiplomacyMapView::kFirstPattern));
        CDib* pattern = handle && *handle ? (*handle)->dib : nullptr;
        const Point at = pattern ? InsideCountryPoint(*view, country, pattern, nullptr) : Point{-1, -1};
        if (handle) DisposePicture(handle);
        return at;
    };
    std::int16_t ally = -1;
    Point allyPoint{-1, -1};
    for (std::int16_t c = 0; c < TDiplomacyMapView::kCountries; ++c) {
        if (c == power->Id() || !Country(c) || view->Mask(c).Empty() || view->FlagRect(c).right <= view->FlagRect(c).left)
            continue;
        if (c < kGreatPowerCount && ally < 0 && (allyPoint = pointIn(c)).h >= 0) ally = c;
    }
    ASSERT_GE(ally, 0);
    const std::vector<std::uint8_t> flag = CanvasUnder(view, view->FlagRect(ally));

    ClickOn(view, allyPoint);
    EXPECT_EQ(power->DiplomacyPolicy(ally), kProposeAlliance);
    const std::vector<std::uint8_t> marked = CanvasUnder(view, view->FlagRect(ally));
    EXPECT_TRUE(marked != flag) << "the proposal's marker on the flag";
    ClickOn(view, allyPoint);
    EXPECT_EQ(power->DiplomacyPolicy(ally), kNoPolicy) << "the second click takes it back";
    EXPECT_TRUE(CanvasUnder(view, view->FlagRect(ally)) != marked) << "the marker went";
}

// The foreign minister's window, opened as the tool bars' "ForM" opens it (no screen's tool
// bar carries that button): a click on the exports on his desk opens the exports book, a
// click on the deal book opens that book and closes the first, and a click on the open
// book closes it.
TEST_F(ToolBarWalk, TheForeignMinisterOpensOneBookAtATime) {
    OpenTurnOnesMapWithPictures();
    if (HasFatalFailure()) return;
    const auto books = [] {
        std::vector<TBookView*> open;
        for (TWindow* window : gWindowList)
            if (auto* book = dynamic_cast<TBookView*>(window->FindSubView(MakeId("DLOG")))) open.push_back(book);
        return open;
    };
    Services().viewMgr->OpenWindowCentred(8900);
    headless.drain();
    TForeignMinisterView* minister = nullptr;
    for (TWindow* window : gWindowList)
        if (auto* view = dynamic_cast<TForeignMinisterView*>(window->FindSubView(MakeId("DLOG")))) minister = view;
    ASSERT_NE(minister, nullptr) << "the minister's window opened";
    // A click at a point of a view in a floating window (placed on the canvas by its window).
    const auto clickIn = [&](TView* view, Point local) {
        ASSERT_NE(view, nullptr);
        view->LocalToGlobal(local);
        const Point window = view->GetWindow()->GetLocation();
        Click(window.h + local.h, window.v + local.v);
        headless.drain();
    };
    clickIn(minister->FindSubView(MakeId("expo")), Point{10, 40});
    ASSERT_EQ(books().size(), 1u);
    EXPECT_NE(dynamic_cast<TExportsView*>(books()[0]), nullptr);
    clickIn(minister->FindSubView(MakeId("deal")), Point{10, 40});
    ASSERT_EQ(books().size(), 1u) << "the exports book closed";
    TBookView* deal = books()[0];
    EXPECT_NE(dynamic_cast<TMiniDealBookView*>(deal), nullptr);
    clickIn(deal, Point{150, 120});
    EXPECT_TRUE(books().empty()) << "a click on the book closes it";
    EXPECT_EQ(Screen(), kScreenMap);
    // The program ends with the minister and a book still open: its exit frees every window.
    clickIn(minister->FindSubView(MakeId("expo")), Point{10, 40});
    ASSERT_EQ(books().size(), 1u);
    Stop();
    EXPECT_TRUE(gWindowList.empty()) << gWindowList.size() << " windows left at the exit";
}

// A great power offers the player a non-aggression pact: when the turn ends, the diplomacy
// phase shows the offer on the desk, the player accepts it there, and the pact is made.
TEST_F(ToolBarWalk, AnOfferAcceptedOnTheDeskInTheDiplomacyPhaseIsCarriedOut) {
    OpenTurnOnesMapWithPictures();
    if (HasFatalFailure()) return;
    TGreatPower* power = LocalPower();
    ASSERT_NE(power, nullptr);
    auto* diplomacy = dynamic_cast<TDiplomacyMgr*>(Services().diplomacyMgr);
    ASSERT_NE(diplomacy, nullptr);
    TGreatPower* sender = OfferNonAggressionTo(*power, *diplomacy);
    ASSERT_NE(sender, nullptr);

    // The turn ends; the diplomacy phase's steps run before the next input, so the press of
    // "acce" (on the desk's sheet at 55, 105) reaches the desk while it waits.
    Click(kMapDoneButton.h, kMapDoneButton.v);
    Click(55 + 140 + 30, 105 + 213 + 30);
    headless.drain();
    EXPECT_EQ(diplomacy->GetStatus(power->Id(), sender->Id()), kStatusNonAggression) << "the pact was made";
}

// A vote held in the turn: the nomination screen names the candidates, its click shows the
// council screen, whose count reveals every vote (its totals those of the vote) and stops;
// "end " goes on with the game.
TEST_F(ToolBarWalk, TheCouncilsVoteIsCountedOnItsScreenAfterTheNomination) {
    OpenTurnOnesMapWithPictures();
    if (HasFatalFailure()) return;
    gSimMgr->fYear = 10; // the first turn of a tenth year
    const auto* diplomacy = dynamic_cast<const TDiplomacyMgr*>(Services().diplomacyMgr);
    ASSERT_NE(diplomacy, nullptr);
    PlayUntil([&] { return Screen() == 2017; });
    if (HasFatalFailure()) return;
    ASSERT_EQ(Screen(), 2017) << "the nomination follows the vote";
    ASSERT_GE(diplomacy->Candidate1(), 0);
    ASSERT_GE(diplomacy->Candidate2(), 0);
    Click(320, 240);
    headless.drain();
    ASSERT_EQ(Screen(), 2016);
    auto* council = FindKind<TCouncilView>(Root());
    ASSERT_NE(council, nullptr);
    ASSERT_NE(gAnimator, nullptr);
    ASSERT_NE(gAnimator->FindAnimation(TCouncilView::kTickerKey), nullptr) << "the count started";
    // Another animation runs beside the count and outlives it.
    constexpr std::int32_t kOtherKey = MakeId("othr");
    auto* other = new TAnimation();
    other->Init(council, Rect{0, 0, 0, 0}, 0, 0, 1000, kOtherKey);
    gAnimator->AddAnimation(other);
    // The board each vote should land on: a province's order above 0 (abstentions have
    // none), the class of its owner under the candidates, the side of the candidate voted.
    std::array<int, 8> expected{};
    for (std::int16_t p = 0; p < TDiplomacyMapView::kProvinces; ++p) {
        const std::int16_t order = diplomacy->ProvinceMargin(p);
        const std::uint8_t vote = diplomacy->ProvinceVote(p);
        if (order <= 0 || !council->HasVote(p) || vote >= TDiplomacyMapView::kCountries) continue;
        const std::int16_t owner = gMapMgr->GetProvince(p)->fOwner;
        const std::int16_t cls = TCouncilView::VoteClass(owner, diplomacy->Candidate1(), diplomacy->Candidate2());
        ++expected[static_cast<std::size_t>((vote == diplomacy->Candidate2() ? 4 : 0) + cls)];
    }
    const auto countToTheEnd = [&] {
        const std::uint64_t limit = plat::NowMs() + 10 * 60 * 1000;
        headless.loop().runUntil(
            [&] { return !gAnimator->FindAnimation(TCouncilView::kTickerKey) || plat::NowMs() >= limit; });
        ASSERT_EQ(gAnimator->FindAnimation(TCouncilView::kTickerKey), nullptr) << "the count ended";
        EXPECT_EQ(council->GetVoteTick(), council->GetLastOrder() + 2) << "it stops two ticks past the last order";
        EXPECT_EQ(gAnimator->FindAnimation(kOtherKey), other) << "the other animation runs on";
        EXPECT_EQ(council->Total(0), diplomacy->Votes1());
        EXPECT_EQ(council->Total(1), diplomacy->Votes2());
        for (std::int32_t k = 0; k < 8; ++k) EXPECT_EQ(council->Counter(k), expected[static_cast<std::size_t>(k)]) << k;
        const auto* total = dynamic_cast<TStaticText*>(council->FindSubView(MakeId("num8")));
        ASSERT_NE(total, nullptr);
        EXPECT_EQ(total->Text(), std::to_string(diplomacy->Votes1()));
    };
    countToTheEnd();
    if (HasFatalFailure()) return;
    // A second count starts from nothing with one ticker: no vote is counted twice.
    council->StartVoteCount();
    council->StartVoteCount();
    EXPECT_EQ(council->Total(0) + council->Total(1), 0);
    countToTheEnd();
    if (HasFatalFailure()) return;
    gAnimator->RemoveAnimation(kOtherKey);

    ClickPart(MakeId("end "));
    EXPECT_NE(Screen(), 2016) << "the game goes on";
    if (diplomacy->CouncilWinner() < 0) {
        EXPECT_EQ(gSimMgr->TurnNumber(), 20);
    }
}

// "mmap" on turn 1's map opens the technology screen; "purc" on a released technology the
// player can afford pays its price from the treasury, which the tool bar shows, and a second
// "purc" takes the purchase back and refunds it.
TEST_F(ToolBarWalk, TheTechnologyScreenBuysATechnologyAndTakesThePurchaseBack) {
    OpenTurnOnesMapWithPictures();
    if (HasFatalFailure()) return;
    BuyAndTakeBackATechnology();
}

// --- the capital chosen on the map at difficulty 2 -------------------------------------------

class PosedWindowWalk : public ToolBarWalk {
protected:
    ~PosedWindowWalk() override { headless.backend().setPlayer({}); }

    // From now on the player answers a posed window that shows one of the buttons with a
    // click on it, through the loop's queue, when the program waits for them (the paddle
    // game, which has no button, with its end key); at most `limit` times in all, so a click
    // that dismisses nothing cannot keep the walk going for ever. The content "DLOG" of each
    // window answered is noted by its class.
    void AnswerPosedWindowsWith(std::vector<std::int32_t> buttons, int limit = 4) {
        fAnswers = 0;
        headless.backend().setPlayer([this, buttons, limit] {
            if (fAnswers >= limit) return;
            for (TWindow* window : gWindowList) {
                if (!window->IsPosed()) continue;
                TView* content = window->FindSubView(MakeId("DLOG"));
                if (content && dynamic_cast<TChupacabra*>(content)) {
                    // Held down once; the game sees it on its next frame.
                    if (plat::IsKeyDown(kPaddleEndKey)) return;
                    ++fAnswers;
                    fAnswered.push_back(content->GetRuntimeClass()->name);
                    headless.backend().setKeyDown(kPaddleEndKey, true);
                    Press(kPaddleEndKey);
                    return;
                }
                for (const std::int32_t button : buttons) {
                    TView* part = window->FindSubView(button);
                    if (!part || !part->IsShown()) continue;
                    Point middle{static_cast<std::int16_t>(part->GetSize().h / 2),
                                 static_cast<std::int16_t>(part->GetSize().v / 2)};
                    part->LocalToGlobal(middle);
                    const Point at = window->GetLocation();
                    ++fAnswers;
                    fAnswered.push_back(content ? content->GetRuntimeClass()->name : "");
                    Click(at.h + middle.h, at.v + middle.v);
                    return;
                }
            }
        });
    }
    // A tile of the player's own that can carry the capital (its terrain, its own sea
    // access), brought into the site map's view; -1 when there is none.
    std::int16_t ShowSiteTile(TCitySiteView* site) {
        const std::int16_t local = gSimMgr->fLocalPower;
        for (int tile = 0; tile < HexGrid::kTiles; ++tile) {
            const TileRec* rec = gMapMgr->GetTile(tile);
            if (!rec || rec->fOwner != local || !gMapMgr->HasOwnSeaAccess(tile)) continue;
            if (rec->fTerrain != kTerrainOpen && rec->fTerrain != kTerrainForest && rec->fTerrain != kTerrainDesert &&
                rec->fTerrain != kTerrainFarmland)
                continue;
            site->ScrollToTile(static_cast<std::int16_t>(tile));
            headless.drain();
            if (site->IsTileVisible(static_cast<std::int16_t>(tile))) return static_cast<std::int16_t>(tile);
        }
        return -1;
    }

    // The new-world screen's third difficulty line.
    static constexpr Point kDifficultyTwoLine{460, 364};
    // The digit 3, which ends the paddle game.
    static constexpr plat::VirtualKey kPaddleEndKey = '3';
    int fAnswers = 0;
    std::vector<std::string> fAnswered;
};

// A new game at difficulty 2 shows the capital-site screen with its notice, which the player
// dismisses with its button; a click on an own coastal tile poses the place-city dialog,
// whose OK founds the capital there; the turn reaches the map, where "mmap" opens the
// technology screen and a purchase lowers the treasury on the tool bar.
TEST_F(PosedWindowWalk, DifficultyTwoChoosesTheCapitalOnTheMapThenBuysATechnology) {
    StartWithPictures();
    if (HasFatalFailure()) return;
    AnswerPosedWindowsWith({MakeId("okay")});
    BeginNewGame(kDifficultyTwoLine);
    ASSERT_EQ(gSimMgr->fDifficulty, 2);
    ASSERT_EQ(Screen(), kScreenCountryIntro) << "difficulty 2 lets the player choose the capital";
    EXPECT_EQ(fAnswers, 1) << "the screen's notice waited for the player's click";
    auto* site = FindKind<TCitySiteView>(Root());
    ASSERT_NE(site, nullptr);
    ASSERT_NE(site->GetTown(), nullptr) << "the capital's town waits for its site";

    const std::int16_t tile = ShowSiteTile(site);
    ASSERT_GE(tile, 0) << "an own coastal tile for the capital";
    const Rect square = CanvasSquare(site, tile);
    AnswerPosedWindowsWith({MakeId("okay")});
    Click((square.left + square.right) / 2, (square.top + square.bottom) / 2);
    headless.drain();
    EXPECT_EQ(fAnswers, 1) << "the place-city dialog was answered";
    headless.backend().setPlayer({});
    auto* power = LocalPower();
    ASSERT_NE(power, nullptr);
    EXPECT_EQ(power->CapitalTile(), tile) << "the capital stands on the chosen tile";

    if (Screen() == kScreenNewspaper) {
        Click(kNewspaperEndButton.h, kNewspaperEndButton.v);
        headless.drain();
    }
    ASSERT_EQ(Screen(), kScreenMap);
    EXPECT_EQ(gSimMgr->TurnNumber(), 1);
    BuyAndTakeBackATechnology();
}

// The developer window, opened by its command on turn 1's map: a click on each tool's button
// poses the tool's window, which the player closes with its button ("okay", the editor's
// "done", the paddle game's end key); the developer window stays and the turn goes on.
TEST_F(PosedWindowWalk, TheDeveloperWindowOpensEachToolAndClosesIt) {
    OpenTurnOnesMapWithPictures();
    if (HasFatalFailure()) return;
    const std::size_t windows = gWindowList.size();
    plat::Loop().post(gMainFrame, kWmCommand, kCommandDeveloperWindow);
    headless.drain();
    ASSERT_EQ(gWindowList.size(), windows + 1) << "the developer window opened";
    TWindow* developer = gWindowList.front();
    ASSERT_NE(developer->FindSubView(MakeId("DLOG")), nullptr);
    const struct {
        char button[5];
        const char* content;
    } tools[] = {
        {"medt", "TMapEditView"},         {"padl", "TChupacabra"},
        {"rela", "TRelationshipDialog"},  {"trty", "TGPTreatyDialog"},
        {"mrel", "TMinorRelationshipDialog"}, {"mtre", "TMinorTreatyDialog"},
        {"msto", "TMinorStockpileDialog"}, {"mbid", "TMinorTradeBidsDialog"},
        {"clnt", "TClientDiplomacyDialog"}, {"encl", "TEnemyClientDipDialog"},
        {"setp", "TGameSetupDialog"},     {"auto", "TAutomatedPlayDialog"},
        {"deal", "TDealBookDialog"},
    };
    for (const auto& tool : tools) {
        SCOPED_TRACE(tool.button);
        fAnswered.clear();
        AnswerPosedWindowsWith({MakeId("okay"), MakeId("done")});
        TView* button = developer->FindSubView(MakeId(tool.button));
        ASSERT_NE(button, nullptr) << "the developer window has the tool's button";
        Point middle{static_cast<std::int16_t>(button->GetSize().h / 2), static_cast<std::int16_t>(button->GetSize().v / 2)};
        button->LocalToGlobal(middle);
        const Point at = developer->GetLocation();
        Click(at.h + middle.h, at.v + middle.v);
        headless.drain();
        headless.backend().setKeyDown(kPaddleEndKey, false);
        EXPECT_EQ(fAnswered, std::vector<std::string>{tool.content}) << "the tool's window was posed and answered";
        EXPECT_EQ(gWindowList.size(), windows + 1) << "the tool's window is gone, the developer window stays";
        EXPECT_EQ(gWindowList.front(), developer);
    }
    headless.backend().setPlayer({});
    developer->CloseAndFree();
    EXPECT_EQ(Screen(), kScreenMap);
    PlayOnToTurnTwo();
    EXPECT_EQ(gSimMgr->TurnNumber(), 2) << "the turn still ends";
}

// --- the land unit windows from turn 1's map ----------------------------------------------------

class LandUnitWalk : public UnitBarsWalk {
protected:
    // Turn 1's map in army mode with the capital's province selected.
    void OpenArmyMode() {
        screen = OpenTurnOnesMap();
        ASSERT_NE(screen, nullptr);
        TGreatPower* power = LocalPower();
        ASSERT_NE(power, nullptr);
        province = gMapMgr->GetTile(static_cast<std::int16_t>(power->CapitalTile()))->fProvince;
        army = dynamic_cast<TArmyMgr*>(Services().armyMgr);
        ASSERT_NE(army, nullptr);
        screen->SetMode(kMapModeArmy);
        army->SelectProvince(province);
        headless.drain();
        bar = dynamic_cast<TArmyToolbar*>(screen->FindSubView(MakeId("uarm")));
        ASSERT_NE(bar, nullptr);
    }
    static TWindow* Newest() { return gWindowList.empty() ? nullptr : gWindowList.front(); }
    // A click at a local point of a view in any window.
    void PushClickOn(TView* view, Point local = {5, 5}) {
        ASSERT_NE(view, nullptr);
        Point global;
        view->PointToGlobal(local.h, local.v, global);
        const Point at = view->GetWindow() ? view->GetWindow()->GetLocation() : Point{};
        Click(at.h + global.h, at.v + global.v);
    }
    // The unit lines shown on the garrison page.
    static std::vector<TArmyUnitView*> Lines(TView* page) {
        std::vector<TArmyUnitView*> lines;
        TSubViewIterator each(page);
        for (TView* sub = each.First(); each.More(); sub = each.Next())
            if (auto* line = dynamic_cast<TArmyUnitView*>(sub)) lines.push_back(line);
        return lines;
    }
    static TGarrisonView* GarrisonPage() {
        TWindow* window = Newest();
        return window ? dynamic_cast<TGarrisonView*>(window->FindSubView(MakeId("page"))) : nullptr;
    }
    void ClickGarrisonButton() { ClickOn(bar->FindSubView(MakeId("garr")), Point{12, 12}); }

    TMapUberPicture* screen = nullptr;
    TArmyMgr* army = nullptr;
    TArmyToolbar* bar = nullptr;
    std::int16_t province = -1;
};

// "garr" opens the garrison of the selected province on the close-up map's borrowed strip:
// one line per unit that is not moving, class-0 boxes disabled and unchecked; a click on a
// unit's picture holds it back or releases it and the tool bar's arrow follows; "okay" closes
// the window and gives the strip back.
TEST_F(LandUnitWalk, TheArmyToolBarsGarrisonListsTheUnitsTogglesOneAndGivesTheStripBack) {
    OpenArmyMode();
    TMilitaryUnit* moving = nullptr;
    TMilitaryUnit* toggled = nullptr;
    for (TMilitaryUnit* unit = gMapMgr->FirstUnitInProvince(province); unit; unit = unit->NextInProvince()) {
        if (!moving && unit->GetClass() != 0) moving = unit;
        else if (!toggled && unit->GetClass() != 0) toggled = unit;
    }
    ASSERT_NE(toggled, nullptr) << "the capital starts with two movable units";
    moving->SetOrder(kUnitMoving, moving->Location());
    toggled->SetOrder(kUnitHold, -1);
    army->SelectProvince(province);
    headless.drain();
    int listed = 0;
    for (TMilitaryUnit* unit = gMapMgr->FirstUnitInProvince(province); unit; unit = unit->NextInProvince())
        if (unit->Order() != kUnitMoving) ++listed;
    auto* arrow = dynamic_cast<TNumberedArrowButton*>(bar->FindSubView(MakeId("arr0") + toggled->GetClass()));
    ASSERT_NE(arrow, nullptr);
    const std::int16_t idleBefore = arrow->GetNumber();
    TMapDialog* map = screen->fCloseUp;
    ASSERT_NE(map, nullptr);

    bool shown = false;
    std::int32_t paintedBefore = 0;
    plat::PoseSteps steps(headless.loop(), {
        [&] {
            TGarrisonView* page = GarrisonPage();
            ASSERT_NE(page, nullptr) << "the garrison window is up";
            shown = true;
            EXPECT_EQ(map->fStripBorrowed, 1) << "the page holds the map's strip";
            EXPECT_EQ(page->Scratch(), map->StripWorld());
            EXPECT_EQ(Newest()->FindSubView(MakeId("okay"))->GetHelpText(), GetGameString(10054, 4))
                << "the close button's help";
            int lines = 0;
            for (int p = 1; p <= page->GetPageCount(); ++p) {
                page->ShowPage(static_cast<std::int16_t>(p));
                for (TArmyUnitView* line : Lines(page)) {
                    ++lines;
                    EXPECT_NE(line->GetUnit(), moving) << "a moving unit is not listed";
                    auto* box = dynamic_cast<TArmyCheckBox*>(line->FindSubView(MakeId("chec")));
                    ASSERT_NE(box, nullptr);
                    const bool movable = line->GetUnit()->GetClass() != 0;
                    EXPECT_EQ(box->IsEnabled(), movable);
                    EXPECT_EQ(box->IsChecked(), movable && line->GetUnit()->Order() == kUnitAwaitingOrders);
                }
            }
            EXPECT_EQ(lines, listed);
            page->ShowPage(1);
            for (TArmyUnitView* line : Lines(page))
                if (line->GetUnit() == toggled) PushClickOn(line->FindSubView(MakeId("chec")), Point{30, 20});
        },
        [&] {
            EXPECT_EQ(toggled->Order(), kUnitAwaitingOrders) << "the click released the held unit";
            EXPECT_EQ(arrow->GetNumber(), idleBefore + 1) << "the tool bar counts it idle";
            for (TArmyUnitView* line : Lines(GarrisonPage()))
                if (line->GetUnit() == toggled) PushClickOn(line->FindSubView(MakeId("chec")), Point{30, 20});
        },
        [&] {
            EXPECT_EQ(toggled->Order(), kUnitLater) << "a second click holds it back";
            EXPECT_EQ(arrow->GetNumber(), idleBefore);
            paintedBefore = map->fCacheMisses;
            PushClickOn(Newest()->FindSubView(MakeId("okay")), Point{10, 10});
        },
    });
    ClickGarrisonButton();
    EXPECT_TRUE(shown);
    EXPECT_TRUE(steps.AllRan());
    EXPECT_EQ(GarrisonPage(), nullptr) << "the window closed";
    EXPECT_EQ(map->fStripBorrowed, 0) << "the strip went back to the map";
    EXPECT_GT(map->fCacheMisses, paintedBefore) << "the map painted its tiles afresh into the strip";
    EXPECT_EQ(toggled->Order(), kUnitLater);
}

// A click on a unit's name opens the rename window: "okay" takes the typed name, "cncl"
// keeps the old one.
TEST_F(LandUnitWalk, RenamingAUnitTakesTheNameOnOkayAndKeepsItOnCancel) {
    OpenArmyMode();
    TMilitaryUnit* unit = gMapMgr->FirstUnitInProvince(province);
    ASSERT_NE(unit, nullptr);
    const std::string before = unit->Name();
    const auto nameZone = [&] {
        for (TArmyUnitView* line : Lines(GarrisonPage()))
            if (line->GetUnit() == unit) return line->FindSubView(MakeId("name"));
        return static_cast<TView*>(nullptr);
    };
    const auto typeAndDismiss = [&](const char* typed, std::int32_t button) {
        TWindow* window = Newest();
        ASSERT_NE(window, nullptr);
        auto* edit = dynamic_cast<TEditText*>(window->FindSubView(MakeId("name")));
        ASSERT_NE(edit, nullptr) << "the rename window is up";
        std::string shown;
        edit->GetEditText(shown);
        EXPECT_EQ(shown, unit->Name());
        edit->SetEditText(typed, true);
        PushClickOn(window->FindSubView(button), Point{20, 10});
    };
    plat::PoseSteps steps(headless.loop(), {
        [&] { PushClickOn(nameZone(), Point{20, 10}); },
        [&] { typeAndDismiss("Iron Brigade", MakeId("okay")); },
        [&] {
            EXPECT_EQ(unit->Name(), "Iron Brigade");
            PushClickOn(nameZone(), Point{20, 10});
        },
        [&] { typeAndDismiss("Nobody", MakeId("cncl")); },
        [&] {
            EXPECT_EQ(unit->Name(), "Iron Brigade") << "cancel keeps the name";
            PushClickOn(Newest()->FindSubView(MakeId("okay")), Point{10, 10});
        },
    });
    ClickGarrisonButton();
    EXPECT_TRUE(steps.AllRan());
    EXPECT_NE(before, "Iron Brigade");
    EXPECT_EQ(GarrisonPage(), nullptr);
}

// A click on a civilian at work opens its report (window 3012): "okay" lets the work go on,
// "canc" cancels the order.
TEST_F(LandUnitWalk, AClickOnABusyCivilianReportsItsWorkAndCancelEndsIt) {
    screen = OpenTurnOnesMap();
    ASSERT_NE(screen, nullptr);
    TGreatPower* power = LocalPower();
    ASSERT_NE(power, nullptr);
    auto* civilians = dynamic_cast<TCivMgr*>(Services().civilianMgr);
    ASSERT_NE(civilians, nullptr);
    ASSERT_GT(power->Civilians().GetCount(), 0);
    auto* unit = dynamic_cast<TCivUnit*>(power->Civilians().At(1));
    ASSERT_NE(unit, nullptr);
    // A tile of the power's own land beside the capital, away from the city.
    const auto capital = static_cast<std::int16_t>(power->CapitalTile());
    const std::int16_t tile = OwnLandBeside(capital, power->Id());
    ASSERT_GE(tile, 0);
    TMapDialog* map = screen->fCloseUp;
    ASSERT_NE(map, nullptr);
    screen->SetMode(kMapModeCivilian);
    map->CenterOnTile(tile);
    headless.drain();

    struct Case {
        const char* button;
        std::int32_t tag;
        std::int32_t orderAfter;
    };
    for (const Case& c : {Case{"okay", MakeId("okay"), kCivProspect}, Case{"canc", MakeId("canc"), kCivAwaitingOrders}}) {
        unit->MoveTo(tile);
        unit->SetOrder(kCivProspect, tile);
        civilians->SelectUnit(nullptr, true);
        headless.drain();
        std::string said;
        plat::PoseSteps steps(headless.loop(), {[&] {
            TWindow* window = Newest();
            ASSERT_NE(window, nullptr);
            ASSERT_EQ(window->GetId(), MakeId("main")) << "the civilian report is up";
            if (auto* info = dynamic_cast<TDeluxeText*>(window->FindSubView(MakeId("info")))) info->GetText(said);
            PushClickOn(window->FindSubView(c.tag), Point{30, 17});
        }});
        const Rect square = CanvasSquare(map, tile);
        Click((square.left + square.right) / 2, (square.top + square.bottom) / 2);
        headless.drain();
        EXPECT_TRUE(steps.AllRan()) << c.button;
        EXPECT_NE(said.find(GetGameString(10020, 4)), std::string::npos) << said;
        EXPECT_EQ(unit->Order(), c.orderAfter) << c.button;
    }
}

// A click on the marker of an army on the march opens the army report (window 3100), which
// counts the marching units by class: "okay" lets them march, "canc" cancels their orders.
TEST_F(LandUnitWalk, AClickOnAMarchingArmysMarkerReportsItAndCancelStopsIt) {
    OpenArmyMode();
    const ProvinceRec* home = gMapMgr->GetProvince(province);
    ASSERT_NE(home, nullptr);
    ASSERT_GT(home->fNeighbourCount, 0);
    const std::int16_t target = home->fNeighbours[0];
    const std::int16_t marker = gMapMgr->GetProvince(target)->fMarkerTiles[1];
    ASSERT_GE(marker, 0);
    TMapDialog* map = screen->fCloseUp;
    ASSERT_NE(map, nullptr);

    struct Case {
        const char* button;
        std::int32_t tag;
        bool marching;
    };
    for (const Case& c : {Case{"okay", MakeId("okay"), true}, Case{"canc", MakeId("canc"), false}}) {
        const std::vector<TMilitaryUnit*> sent = ReleaseMovableUnits(province);
        ASSERT_FALSE(sent.empty());
        // The click before went on to the next unit, which may be a civilian: the map is
        // turned to the army again (a civilian chosen would take the click on the marker).
        screen->SetMode(kMapModeArmy);
        army->SelectProvince(province);
        ASSERT_TRUE(army->MoveSelectedTo(target));
        map->CenterOnTile(marker);
        headless.drain();
        std::string composition;
        plat::PoseSteps steps(headless.loop(), {[&] {
            TWindow* window = Newest();
            ASSERT_NE(window, nullptr);
            auto* whom = dynamic_cast<TStaticText*>(window->FindSubView(MakeId("whom")));
            ASSERT_NE(whom, nullptr) << "the army report is up";
            whom->GetText(composition);
            PushClickOn(window->FindSubView(c.tag), Point{30, 12});
        }});
        const Rect square = CanvasSquare(map, marker);
        Click((square.left + square.right) / 2, (square.top + square.bottom) / 2);
        headless.drain();
        EXPECT_TRUE(steps.AllRan()) << c.button;
        EXPECT_NE(composition.find(GetGameString(10022, sent.front()->GetClass())), std::string::npos) << composition;
        for (TMilitaryUnit* unit : sent)
            EXPECT_EQ(unit->Order(), c.marching ? kUnitMoving : kUnitAwaitingOrders) << c.button;
    }
}

// The upgrade button of a unit whose next generation the power has: short of money the
// notice says so and nothing changes; with them the unit takes the new type, the button goes
// and the check box shows the new type's picture.
TEST_F(LandUnitWalk, AnUpgradeThePowerCannotPayIsRefusedAndOneItCanPayChangesTheUnit) {
    OpenArmyMode();
    TGreatPower* power = LocalPower();
    TMilitaryUnit* unit = nullptr;
    for (TMilitaryUnit* u = gMapMgr->FirstUnitInProvince(province); u && !unit; u = u->NextInProvince())
        if (u->Type() >= 0 && u->Type() <= 15 && kUnitCosts[static_cast<std::size_t>(u->Type() + 8)].cash > 0) unit = u;
    ASSERT_NE(unit, nullptr);
    const std::int16_t oldType = unit->Type();
    // The power has the unit's next generation (the technology table written in place).
    auto* techs = dynamic_cast<TTechMgr*>(TechMgr());
    ASSERT_NE(techs, nullptr);
    const_cast<TechRecord&>(techs->Record())
        .fPowerUnitType[static_cast<std::size_t>(power->Id())][static_cast<std::size_t>(oldType + 8)] = 1;
    ASSERT_TRUE(unit->CanUpgrade());
    std::int16_t newType = 0;
    std::int16_t arms = 0;
    std::int32_t cash = 0;
    unit->GetUpgradeCost(newType, arms, cash);
    ASSERT_GT(cash, 0);

    const auto line = [&] {
        for (TArmyUnitView* view : Lines(GarrisonPage()))
            if (view->GetUnit() == unit) return view;
        return static_cast<TArmyUnitView*>(nullptr);
    };
    // Short of money (a hundredth of the power's credit counts toward the price): the
    // refusal notice, then nothing changed.
    power->SetStock(kArms, arms);
    const std::int32_t shortCash = cash - power->Credit() / 100 - 1;
    power->SetCash(shortCash);
    std::string notice;
    plat::PoseSteps refused(headless.loop(), {
        [&] { PushClickOn(line()->FindSubView(MakeId("upgr")), Point{19, 19}); },
        [&] {
            TWindow* window = Newest();
            ASSERT_NE(window, nullptr);
            if (auto* info = dynamic_cast<TStaticText*>(window->FindSubView(MakeId("info")))) info->GetText(notice);
            PushClickOn(window->FindSubView(MakeId("okay")), Point{20, 10});
        },
        [&] {
            ASSERT_NE(line(), nullptr) << "back in the garrison";
            EXPECT_EQ(unit->Type(), oldType);
            EXPECT_EQ(power->Cash(), shortCash);
            EXPECT_EQ(power->GetStock(kArms), arms);
            TView* button = line()->FindSubView(MakeId("upgr"));
            ASSERT_NE(button, nullptr);
            EXPECT_TRUE(button->IsShown()) << "the upgrade stays on offer";
            // Now with the money.
            power->SetCash(cash);
            PushClickOn(button, Point{19, 19});
        },
        [&] {
            EXPECT_EQ(unit->Type(), newType);
            EXPECT_EQ(power->Cash(), 0);
            EXPECT_EQ(power->GetStock(kArms), 0);
            EXPECT_FALSE(line()->FindSubView(MakeId("upgr"))->IsShown());
            auto* box = dynamic_cast<TArmyCheckBox*>(line()->FindSubView(MakeId("chec")));
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->GetPictureOffset(), (box->GetShownState() + 2 * newType) * 64);
            PushClickOn(Newest()->FindSubView(MakeId("okay")), Point{10, 10});
        },
    });
    ClickGarrisonButton();
    EXPECT_TRUE(refused.AllRan());
    EXPECT_NE(notice.find(GetGameString(10053, 3)), std::string::npos) << notice;
}

// --- the Board of Trade ----------------------------------------------------------------------------

// Once the Board of Trade is shown, a part of its picture painted again shows the same
// pixels: the copy from the composed screen keeps the rows in their places.
TEST_F(ToolBarWalk, APartOfTheBoardOfTradePaintedAgainShowsTheSamePicture) {
    OpenTurnOnesMapWithPictures();
    if (HasFatalFailure()) return;
    ClickPart(MakeId("trad"));
    ASSERT_EQ(Screen(), kScreenTrade);
    TView* view = FindKind<TTradeScreenPicture>(Root());
    ASSERT_NE(view, nullptr);
    const Rect parts[] = {{20, 100, 120, 150}, {30, 400, 60, 470}, {300, 40, 301, 470}};
    for (const Rect& part : parts) {
        const std::vector<std::uint8_t> before = CanvasUnder(view, part);
        view->InvalidateRect(&part);
        headless.drain();
        EXPECT_EQ(CanvasUnder(view, part), before) << "the part at " << part.left << "," << part.top;
    }
}

// "trad" on turn 1's map opens the Board of Trade: the player offers coal from the warehouse
// and bids for a raw material the minor nations hold, goes back to the map (the orders are
// the power's now) and ends the turn through the market. The material sells dear this turn,
// so the minors offer what they hold: their offer reaches the offer desk, "acce" buys it and
// the deal book lists the purchase.
TEST_F(ToolBarWalk, TheBoardOfTradeTakesAnOfferAndABidThatTheTurnCarriesToTheMarket) {
    OpenTurnOnesMapWithPictures();
    if (HasFatalFailure()) return;
    const std::int16_t wanted = RawMaterialMinorsHoldMostOf(kCoal);
    ASSERT_GE(wanted, 0) << "the minors hold a raw material";
    ASSERT_TRUE(MakeMinorsSell(wanted));
    TCity* city = PlayersCity();
    ASSERT_NE(city, nullptr);
    TGreatPower* power = LocalPower();
    city->SetStock(kCoal, std::max<std::int16_t>(city->Stock(kCoal), 6));
    // Merchant ships enough for the offer and the purchase.
    for (int shipClass = 0; shipClass < kShipClassCount; ++shipClass)
        if (ShipClassCargo(shipClass) > 0) {
            city->fShipCounts[static_cast<std::size_t>(shipClass)] = 6;
            break;
        }
    power->ClearTradeOrders();
    power->SaveTradeOrders();

    // A warehouse full of goods: no shortage marker stays.
    for (const std::int16_t c : {kCannedFood, kClothing, kHardware, kFurniture}) city->SetStock(c, 900);

    ClickPart(MakeId("trad"));
    ASSERT_EQ(Screen(), kScreenTrade) << "no oil on turn 1";
    for (const std::int32_t marker : {MakeId("food"), MakeId("clot"), MakeId("hard"), MakeId("furn")}) {
        TView* view = Root()->FindSubView(marker);
        ASSERT_NE(view, nullptr);
        EXPECT_FALSE(view->IsShown()) << "no shortage: " << std::hex << marker;
    }
    auto* coal = dynamic_cast<TTradeCluster*>(Root()->FindSubView(MakeId("rs3 ")));
    auto* bought = dynamic_cast<TTradeCluster*>(Root()->FindSubView(kTradeRowTags[static_cast<std::size_t>(wanted)]));
    ASSERT_NE(coal, nullptr);
    ASSERT_NE(bought, nullptr);
    EXPECT_EQ(Root()->FindSubView(MakeId("rs6 ")), nullptr) << "no oil row before oil";
    TView* offer = coal->FindSubView(MakeId("offr"));
    TView* bid = bought->FindSubView(MakeId("card"));
    ASSERT_TRUE(offer && offer->IsVisible()) << "coal in stock and ships: an offer button";
    ASSERT_TRUE(bid && bid->IsVisible());
    ClickOn(offer, Point{5, 5});
    headless.drain();
    ClickOn(bid, Point{5, 5});
    headless.drain();
    EXPECT_TRUE(coal->IsOffering());
    EXPECT_TRUE(bought->IsBidding());
    const std::int16_t offered = coal->GetOfferAmount();
    EXPECT_GT(offered, 0);

    Click(kCityEndButton.h, kCityEndButton.v);
    headless.drain();
    ASSERT_EQ(Screen(), kScreenMap);
    EXPECT_EQ(power->GetTradeOrder(wanted), kBuyBid) << "the bid is the power's order";
    EXPECT_EQ(power->GetTradeOrder(kCoal), offered) << "so is the offer";

    Click(kMapDoneButton.h, kMapDoneButton.v);
    headless.drain();
    PlayOnToTurnTwo();
    EXPECT_EQ(gSimMgr->TurnNumber(), 2) << "the turn runs the market, the offer desk and the deal book";
    EXPECT_NE(std::find(fDeskOffers.begin(), fDeskOffers.end(), wanted), fDeskOffers.end())
        << "a minor's offer of commodity " << wanted << " reached the desk";
    EXPECT_NE(std::find(fDealBookPurchases.begin(), fDealBookPurchases.end(), wanted), fDealBookPurchases.end())
        << "accepted, the deal book lists it among the purchases";
    EXPECT_TRUE(BoughtFromAMinor(*power, wanted)) << "the purchase is on the power's books";
}

} // namespace

// --- the transport screen from the map's tool bar ---------------------------------------------------

// "tran" on turn 1's map opens the transport screen with rows only for the goods the rail
// brings in; a click on a row's right stepper raises that good's allotment in the great
// power; the screen's "end " goes back to the map, and the turn ends.
TEST_F(ToolBarWalk, TheTransportScreenRaisesAnAllotmentAndGoesBackToTheMap) {
    OpenTurnOnesMapWithPictures();
    if (HasFatalFailure()) return;
    TGreatPower* power = LocalPower();
    ASSERT_NE(power, nullptr);
    // The first allotment carries every good's whole supply: one unit of a good is left
    // behind, and there is room on the rail for more of everything.
    std::int16_t carried = -1;
    for (const std::int16_t k : {kGrain, kProduce, kTimber, kCoal, kIron, kHorses})
        if (carried < 0 && power->GetTransport(k) > 0) carried = k;
    ASSERT_GE(carried, 0) << "a good carried by rail";
    power->SetTransport(carried, static_cast<std::int16_t>(power->GetTransport(carried) - 1));
    power->SetTransportCapacity(static_cast<std::int16_t>(power->TransportUsed() + 5));

    ClickPart(MakeId("tran"));
    ASSERT_EQ(Screen(), kScreenTransport);
    std::vector<TTransportPicture*> rows;
    CollectKind<TTransportPicture>(Root(), rows);
    ASSERT_EQ(rows.size(), 19U) << "the total and the eighteen commodity rows";
    TTransportPicture* raised = nullptr;
    for (TTransportPicture* row : rows) {
        if (row->GetId() == MakeId("tota")) {
            EXPECT_TRUE(row->IsShown());
            continue;
        }
        SCOPED_TRACE(testing::Message() << "commodity " << row->fKind);
        EXPECT_EQ(row->IsShown(), row->CurrentSupply(*power) > 0) << "shown only when supplied";
        if (row->IsShown() && !raised && row->CurrentAmount(*power) < row->CurrentSupply(*power) &&
            row->fKind != kCotton && row->fKind != kFish)
            raised = row;
    }
    ASSERT_NE(raised, nullptr) << "a good with supply left to carry";
    const std::int16_t kind = raised->fKind;
    const std::int16_t before = power->GetTransport(kind);
    TView* right = raised->FindSubView(MakeId("rght"));
    ASSERT_NE(right, nullptr);
    headless.advance(400);
    ClickOn(right, Point{5, 6});
    EXPECT_EQ(power->GetTransport(kind), before + 1) << "the right stepper raised the allotment";
    EXPECT_EQ(raised->fAmount, before + 1);

    ClickPart(MakeId("end "));
    EXPECT_EQ(Screen(), kScreenMap) << "the end button goes back to the map";
    EXPECT_EQ(power->GetTransport(kind), before + 1) << "the allotment stays";
    PlayOnToTurnTwo();
    EXPECT_EQ(gSimMgr->TurnNumber(), 2) << "the turn still ends";
}

// Land battles fought on screen: with tactical battles on, the local power's army marches on
// a foreign neighbour and the land phase shows the battle screen 3800 with the battle on its
// field; its deployment notice answered "cncl", the person deploys by clicks on the field and
// the tool bar's "auto" fights on. The
// turn then shows the battle report screen 1351 with the battle marked; "info" opens the
// casualty book 1352 and "okay" goes on with the turn.
TEST_F(LandUnitWalk, AnAttackOnANeighbourIsFoughtOnTheBattleScreen) {
    OpenArmyMode();
    const std::uint8_t local = gMapMgr->GetProvince(province)->fOwner;
    const std::int16_t target = PrepareAttackOnANeighbour(local).target;
    ASSERT_GE(target, 0) << "a foreign neighbour";
    gSimMgr->fPrefs[kPrefTacticalLandBattles] = 1;
    // The land battle phase as the turn runs it: the army manager posts the step after it
    // (the military phase's end, then the battle report) once its battles are over. The field
    // first asks whether the generals deploy: "cncl" leaves the deployment to the person.
    std::string asked;
    plat::PoseSteps notice(headless.loop(), {[&] {
        TWindow* window = Newest();
        ASSERT_NE(window, nullptr);
        if (auto* title = dynamic_cast<TStaticText*>(window->FindSubView(MakeId("titl")))) title->GetText(asked);
        PushClickOn(window->FindSubView(MakeId("cncl")), Point{30, 12});
    }});
    gSimMgr->fPhase = kPhAfterMilitary;
    army->DoPhase();
    headless.drain();
    EXPECT_TRUE(notice.AllRan());
    EXPECT_NE(asked.find(GetGameString(10045, 14)), std::string::npos) << asked;
    EXPECT_EQ(Screen(), 3800);
    TArmyBattle* battle = army->TacticalBattle();
    ASSERT_NE(battle, nullptr);
    auto* field = dynamic_cast<TTacticalBattleView*>(Root()->FindSubView(MakeId("DLOG")));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->Battle(), battle);
    EXPECT_EQ(battle->View(), field);
    // The computer defender deployed; the person places the attackers in columns 5 and 6.
    ASSERT_EQ(battle->SideToMove(), 0);
    ASSERT_FALSE(battle->Started());
    for (const int row : {3, 5, 7}) {
        const Rect cell = field->Geometry().CellRect(row * battle->RowWidth() + 6);
        Point at{(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2};
        field->LocalToGlobal(at);
        Click(at.h, at.v);
        headless.drain();
    }
    ASSERT_EQ(army->TacticalBattle(), battle);
    ASSERT_TRUE(battle->Started()) << "every attacker placed: the battle began";
    ASSERT_EQ(battle->Result(), kBattleRunning);
    // "auto": the computer fights for the person to the end; the end window is closed.
    // The end window comes up when the battle is over: every few moments a look for it.
    int endWindows = 0;
    std::vector<std::function<void()>> looks(2000, [&] {
        TWindow* window = Newest();
        if (!window || !dynamic_cast<TTacticalAdiosPicture*>(window->FindSubView(MakeId("DLOG")))) return;
        ++endWindows;
        PushClickOn(window->FindSubView(MakeId("okay")), Point{30, 12});
    });
    plat::PoseSteps steps(headless.loop(), looks, 20);
    ASSERT_NE(field->Toolbar(), nullptr);
    ClickOn(field->Toolbar()->FindSubView(MakeId("auto")), Point{23, 30});
    headless.drain();
    EXPECT_EQ(endWindows, 1);
    EXPECT_EQ(army->TacticalBattle(), nullptr) << "the battle is over and freed";

    // The turn goes on to its battle report phase: screen 1351 marks and shows the battle.
    EXPECT_EQ(gSimMgr->fPhaseRunning, kPhStratBatReport);
    ASSERT_EQ(Screen(), kScreenBattleReport);
    auto* report = dynamic_cast<TBattleReportView*>(Root()->FindSubView(MakeId("main")));
    ASSERT_NE(report, nullptr);
    ASSERT_GE(report->ReportCount(), 1);
    const std::int32_t shown = report->ShownReport();
    ASSERT_TRUE(report->IsVisible(shown));
    EXPECT_EQ(report->Report(shown)->fLocation, target);
    EXPECT_EQ(report->Report(shown)->fSideA, local) << "the player attacked";
    // The marker stands on the province's tile (the first marker placed takes its start).
    if (report->NextVisible(shown) == 0 && report->PreviousVisible(shown) == 0) {
        EXPECT_EQ(report->Place(shown).tile, gMapMgr->GetProvince(target)->fCapitalTile);
    }
    EXPECT_TRUE(report->Place(shown).rect.right > report->Place(shown).rect.left);
    // "info" opens the casualty book with the attackers on the left page; its "okay" closes it.
    int books = 0;
    std::size_t attackers = 0;
    std::int16_t leftPages = 0, rightPages = -1;
    std::vector<std::function<void()>> readBook(200, [&] {
        TWindow* window = Newest();
        if (!window || !dynamic_cast<TBattleDetailBook*>(window->FindSubView(MakeId("DLOG")))) return;
        ++books;
        auto* left = dynamic_cast<TBattleUnitsView*>(window->FindSubView(MakeId("page")));
        auto* right = dynamic_cast<TBattleUnitsView*>(window->FindSubView(MakeId("pagf")));
        if (left && right) {
            leftPages = left->GetPageCount();
            rightPages = right->GetPageCount();
            TSubViewIterator rows(left);
            for (TView* row = rows.First(); rows.More(); row = rows.Next())
                if (dynamic_cast<TArmyBoyView*>(row)) ++attackers;
        }
        PushClickOn(window->FindSubView(MakeId("okay")), Point{16, 16});
    });
    plat::PoseSteps bookSteps(headless.loop(), readBook, 20);
    ClickOn(Root()->FindSubView(MakeId("info")), Point{26, 28});
    headless.drain();
    EXPECT_EQ(books, 1);
    EXPECT_EQ(attackers, report->Report(shown)->fUnitsA.size());
    EXPECT_EQ(leftPages, rightPages) << "both pages share one count";
    for (TWindow* window : gWindowList)
        EXPECT_EQ(dynamic_cast<TBattleDetailBook*>(window->FindSubView(MakeId("DLOG"))), nullptr) << "the book is closed";
    // "okay" goes on with the turn.
    ClickOn(Root()->FindSubView(MakeId("okay")), Point{15, 25});
    headless.drain();
    EXPECT_NE(Screen(), kScreenBattleReport);
}

} // namespace frame_and_view_test
