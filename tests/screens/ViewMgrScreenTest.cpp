// The view manager's screens: building into 'Incl', refreshing in place, the leave steps,
// the set-ups, closing, automated turns, the panel of a missing template, the country
// introduction's wait and the screens held while a wait runs.

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "ViewMgrTestSupport.h"
#include "economy/GreatPower.h"
#include "services/GameObjects.h"
#include "screens/HistoryView.h"
#include "screens/toolbar/ToolBarCluster.h"
#include "services/Text.h"
#include "services/MapScreen.h"
#include "services/ScreenNumbers.h"
#include "framework/DeluxeText.h"
#include "framework/NumberText.h"
#include "framework/PictureViews.h"
#include "framework/SoundHook.h"
#include "framework/StaticText.h"
#include "framework/StyledText.h"
#include "framework/TextStyles.h"
#include "gfx/QuickDraw.h"
#include "port/plat/Tallies.h"

namespace view_mgr_screen_test {

namespace {

// A view manager that counts what leaving a trade screen asks for.
class CountingViewMgr : public TViewMgr {
public:
    // The base method is not called, so leaving a trade screen only raises the count and writes no
    // orders.
    void ApplyTradeScreenOrders() override { ++tradeOrdersApplied; }
    int tradeOrdersApplied = 0;
};

// The main view of the map screen as the view manager meets it: the managers' map screen
// while it exists, as the real one is.
class TRegisteredMapScreen : public TView, public IMapScreen {
public:
    TRegisteredMapScreen() { SetMapScreenService(this); }
    ~TRegisteredMapScreen() override {
        // The service is cleared only while it still points at this view. If another map screen
        // has registered itself before this one is destroyed, that newer registration has to
        // survive.
        if (&MapScreenService() == this) SetMapScreenService(nullptr);
    }
    bool IsOpen() const override { return true; }
};

class ViewMgrScreenTest : public ViewMgrFixture {
protected:
    // These templates are the screens the tests can build; a number without one, such as
    // kScreenCity, gets the numbered panel. A test may register a number again with views of its
    // own before it shows the screen.
    ViewMgrScreenTest() {
        Screen(kScreenDiplomacy, [](TView* root) {
            // The button starts with picture 9440, so that the set-up's step to the next picture
            // can be seen as 9441.
            Add<TPicture>(root, "dipl")->SetPicture(9440, false);
            Add(root, "quer");
        });
        Screen<TRegisteredMapScreen>(kScreenMap, [](TView* root) {
            Add<TPicture>(root, "dipl");
            Add<TPicture>(root, "trad");
        });
        Screen(kScreenTrade);
        Screen(kScreenNewAdvance);
    }
};

// The text of a static text under `root`; empty without one.
std::string TextOf(TView* root, const char* tag) {
    std::string out;
    // The cast gives null both for a missing view and for a view that is not a static text, so
    // either case yields the empty string.
    if (auto* view = dynamic_cast<TStaticText*>(root->FindSubView(IdOf(tag)))) view->GetText(out);
    return out;
}

TEST_F(ViewMgrScreenTest, AScreenIsBuiltIntoInclSetUpAndAnnouncedToTheHelpManager) {
    fVm->ShowScreen(kScreenDiplomacy, 3);

    TScreenIncludeView* include = Include();
    ASSERT_NE(include, nullptr);
    EXPECT_TRUE(include->IsBuilt());
    EXPECT_EQ(include->GetTemplateNumber(), kScreenDiplomacy);
    EXPECT_EQ(include->GetSize(), (Point{640, 480}));
    EXPECT_NE(include->FindSubView(kMainViewId), nullptr);
    EXPECT_EQ(fVm->CurrentScreen(), kScreenDiplomacy);
    EXPECT_EQ(fVm->CurrentCountry(), 3);
    EXPECT_TRUE(Main()->IsOpened());

    // The set-up: the visited flag, the screen's own button greyed with its next picture,
    // the help texts.
    EXPECT_EQ(gSimMgr->fFlags & 0x0001, 0x0001);
    auto* own = dynamic_cast<TPicture*>(Main()->FindSubView(MakeId("dipl")));
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->GetPictureId(), 9441);
    EXPECT_FALSE(own->IsEnabled());
    EXPECT_EQ(own->GetHelpText(), "You are on the diplomacy screen");
    EXPECT_EQ(Main()->FindSubView(MakeId("quer"))->GetHelpText(), "Query help");
    EXPECT_TRUE(Main()->FindSubView(kMainViewId)->HasHelp());
    // One ShowScreen makes three calls to the help manager, in this order, with the screen's
    // number in the last two. The next test counts on the three when it expects six after two
    // shows.
    EXPECT_EQ(fHelp.calls, (std::vector<std::string>{"CheckPhase", "Entered 2008", "Shown 2008"}));
}

TEST_F(ViewMgrScreenTest, TheSameScreenAgainIsRefreshedInPlaceAfterItsLeaveStep) {
    auto* vm = new CountingViewMgr();
    // The fixture's own manager is freed and its member pointed at the counting one, so that what
    // reads fVm afterwards reaches the manager under test.
    FreeObject(fVm);
    fVm = vm;
    vm->ShowScreen(kScreenTrade, 1);
    TScreenIncludeView* first = Include();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(vm->tradeOrdersApplied, 0);

    // The number is the same and only the country changes. The leave step still has to run first,
    // because the set-up for country 4 fills the same rows again and would overwrite what was
    // entered in them.
    vm->ShowScreen(kScreenTrade, 4);
    EXPECT_EQ(Include(), first) << "not rebuilt";
    EXPECT_EQ(vm->CurrentCountry(), 4);
    EXPECT_EQ(vm->tradeOrdersApplied, 1) << "the rows are written back before they are filled again";
    EXPECT_EQ(fHelp.calls.size(), 6u);

    vm->ShowScreen(kScreenDiplomacy, 4);
    EXPECT_EQ(vm->tradeOrdersApplied, 2);
    // Leaving for another screen applies the orders once more, which makes two. The subviews of
    // the main window are then counted by id, as a former screen left behind would show up as a
    // second 'Incl'.
    int includes = 0;
    TSubViewIterator it(Main());
    for (TView* view = it.First(); it.More(); view = it.Next()) includes += view->GetId() == kScreenIncludeId;
    EXPECT_EQ(includes, 1) << "the previous screen is freed";
}

TEST_F(ViewMgrScreenTest, ATradeScreenForAPowerWithoutShipsSaysItCannotBuyAndKeepsTheBidsOff) {
    // A newly made power owns no ships, which is what brings up the message. The screen is set up
    // all the same: the five bid rows are counted and the visited flag 0x0100 is set.
    auto* power = new TGreatPower();
    SetCountryObject(3, power);
    fVm->ShowScreen(kScreenTrade, 3);
    ASSERT_EQ(Boxes().size(), 1u) << "the message (its window is missing: a box)";
    EXPECT_EQ(Boxes()[0].text, "No ships, no purchases");
    EXPECT_EQ(fVm->GetBidRowCount(), 5);
    EXPECT_EQ(gSimMgr->fFlags & 0x0100, 0x0100);
    FreeCountryObject(3);
}

TEST_F(ViewMgrScreenTest, TheMapScreenShowsTheVisitedScreensAndIsKnownUntilLeft) {
    // The flags are assigned whole, so only the trade bit is on. The map therefore gives the trade
    // button its visited picture and help, while diplomacy, whose bit 0x0001 is off, gets the
    // texts for a screen not yet visited.
    gSimMgr->fFlags = 0x0100; // the trade screen was visited
    fVm->ShowScreen(kScreenMap, 0);
    EXPECT_EQ(fVm->GetMapScreen(), Main()->FindSubView(kMainViewId));
    struct Case {
        const char* tag;
        std::int16_t picture;
        const char* help;
    };
    for (const Case& c : {Case{"trad", 9435, "Trade visited"}, Case{"dipl", 9441, "Diplomacy not visited"}}) {
        SCOPED_TRACE(c.tag);
        auto* button = dynamic_cast<TPicture*>(Main()->FindSubView(IdOf(c.tag)));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->GetPictureId(), c.picture);
        EXPECT_EQ(button->GetHelpText(), c.help);
    }
    // The manager must forget the map's main view when another screen takes its place, since that
    // view is freed with the old screen.
    fVm->ShowScreen(kScreenDiplomacy, 0);
    EXPECT_EQ(fVm->GetMapScreen(), nullptr);
}

TEST_F(ViewMgrScreenTest, TheMapScreensToolBarsShowThePowersTreasuryAndTheirHelp) {
    // This replaces the fixture's map template. The 'trad' button sits inside the tool bar, so
    // both the tool bar's help and the map's own help can reach it, and the last check shows which
    // of them stays.
    Screen(kScreenMap, [](TView* root) {
        auto* top = Add<TToolBarCluster>(root, "tbr1", {3, 6}, {179, 19});
        Add<TDropShadowText>(top, "seas", {2, 1}, {94, 17});
        Add<TDropShadowText>(top, "trea", {99, 1}, {75, 17});
        auto* tool = Add<TToolBarCluster>(root, "tool", {517, 0}, {123, 480});
        Add<TPicture>(tool, "trad");
        Add(tool, "quer");
    });
    TGreatPower power;
    power.SetCash(5000);
    SetCountryObject(2, &power);
    // The bars show the treasury of the local power, so this number has to match the slot the
    // power was put in.
    gSimMgr->fLocalPower = 2;
    gSimMgr->fFlags = 0;
    fVm->ShowScreen(kScreenMap, 2);
    EXPECT_EQ(TextOf(Main(), "trea"), FormatMoney(5000));
    EXPECT_EQ(TextOf(Main(), "seas"), GetSeasonName(gSimMgr->fSeason) + ", " + std::to_string(gSimMgr->CalendarYear()));
    EXPECT_EQ(Main()->FindSubView(IdOf("quer"))->GetHelpText(), "Query help") << "the tool bar's help";
    EXPECT_EQ(Main()->FindSubView(IdOf("trad"))->GetHelpText(), "Trade not visited") << "the map's own help wins";

    // Changing the cash does not redraw the bar by itself; RefreshToolBar reads the treasury again
    // without showing the screen anew.
    power.SetCash(7500);
    fVm->RefreshToolBar();
    EXPECT_EQ(TextOf(Main(), "trea"), FormatMoney(7500));
    // The power is a local variable, so its slot is emptied with null and not freed, unlike the
    // powers made with new, which go through FreeCountryObject.
    SetCountryObject(2, nullptr);
}

// The council and the diplomacy desk hold the tool bar's season and treasury too: their
// plates stood empty.
TEST_F(ViewMgrScreenTest, TheCouncilAndTheDesksToolBarShowTheSeasonAndTreasury) {
    TGreatPower power;
    power.SetCash(4200);
    SetCountryObject(1, &power);
    // The screens below are shown for country 0 while the local power is 1. The 4200 expected in
    // the plate therefore proves that the treasury follows the local power and not the screen's
    // country.
    gSimMgr->fLocalPower = 1;
    for (const std::int16_t screen : {std::int16_t{TViewMgr::kCouncilScreen}, std::int16_t{kScreenDiplomacyResolution}}) {
        SCOPED_TRACE(screen);
        Screen(screen, [](TView* root) {
            auto* tool = Add<TToolBarCluster>(root, "tool", {0, 0}, {236, 34});
            Add<TDropShadowText>(tool, "seas", {44, 7}, {94, 17});
            Add<TDropShadowText>(tool, "trea", {141, 7}, {75, 17});
        });
        fVm->ShowScreen(screen, 0);
        EXPECT_EQ(TextOf(Main(), "trea"), FormatMoney(4200));
        EXPECT_EQ(TextOf(Main(), "seas"), GetSeasonName(gSimMgr->fSeason) + ", " + std::to_string(gSimMgr->CalendarYear()));
    }
    SetCountryObject(1, nullptr);
}

TEST_F(ViewMgrScreenTest, TheNewAdvanceScreenKeepsTheCountryOfTheScreenBelow) {
    fVm->ShowScreen(kScreenMap, 2);
    // The second argument means something else on this screen, so the manager must not store 17 as
    // the country: code that asks for the current country would then look for a power that is not
    // there.
    fVm->ShowScreen(kScreenNewAdvance, 17); // a technology, not a country
    EXPECT_EQ(fVm->CurrentScreen(), kScreenNewAdvance);
    EXPECT_EQ(fVm->CurrentCountry(), 2);
}

TEST_F(ViewMgrScreenTest, ScreenZeroClosesTheMainWindowAndTheMapsFloatingWindowsWithoutTellingTheHelp) {
    fVm->ShowScreen(kScreenMap, 0);
    // The calls made by showing the map are dropped, so that the empty list at the end speaks for
    // the closing alone.
    fHelp.calls.clear();
    // Each window counts its own freeing here. Closing is expected to free the windows tagged
    // 'mapW' and 'trnW' and to leave 'keep' alone, so it has to choose by id and not take all the
    // floating windows.
    int frees[3] = {0, 0, 0};
    TCountedWindow* windows[3];
    const char* tags[3] = {"mapW", "trnW", "keep"};
    for (int i = 0; i < 3; ++i) {
        windows[i] = MakeWindow<TCountedWindow>({10, 10}, {50, 50}, 2, &frees[i]);
        windows[i]->SetId(IdOf(tags[i]));
        windows[i]->Open();
    }

    fVm->ShowScreen(TViewMgr::kNoScreen, 0);
    EXPECT_EQ(fVm->CurrentScreen(), 0);
    EXPECT_FALSE(Main()->IsVisible());
    EXPECT_EQ(frees[0], 1);
    EXPECT_EQ(frees[1], 1);
    EXPECT_EQ(frees[2], 0);
    EXPECT_TRUE(fHelp.calls.empty());
    EXPECT_EQ(fVm->GetMapScreen(), nullptr);
    EXPECT_FALSE(MapScreenService().IsOpen()) << "the managers no longer reach the closed map";
}

TEST_F(ViewMgrScreenTest, DuringAutomatedTurnsNoScreenChanges) {
    fVm->ShowScreen(kScreenMap, 1);
    fHelp.calls.clear();
    // The count is raised only once the map is up, so the map, country 1 and the unset flag are
    // the state that the refused call has to leave as it was.
    gAutoTurnCount = 3;
    fVm->ShowScreen(kScreenDiplomacy, 5);
    EXPECT_EQ(fVm->CurrentScreen(), kScreenMap);
    EXPECT_EQ(fVm->CurrentCountry(), 1);
    EXPECT_EQ(Include()->GetTemplateNumber(), kScreenMap);
    EXPECT_TRUE(fHelp.calls.empty());
    EXPECT_EQ(gSimMgr->fFlags & 0x0001, 0);
}

TEST_F(ViewMgrScreenTest, AMissingTemplateShowsTheNumberedPanelWhoseFirstClickContinuesTheGame) {
    Main()->Open();
    // The fixture registers no template for the city screen, which is how the panel is reached.
    // The number still becomes the current screen and the help manager is still told, but the
    // set-up is skipped because the views it would fill do not exist.
    fVm->ShowScreen(kScreenCity, 0);
    TScreenIncludeView* include = Include();
    ASSERT_NE(include, nullptr);
    EXPECT_FALSE(include->IsBuilt());
    auto* panel = dynamic_cast<TMissingScreenPanel*>(include->FindSubView(kMissingScreenPanelId));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->GetScreen(), kScreenCity);
    EXPECT_TRUE(Boxes().empty()) << "no failure report";
    EXPECT_EQ(gSimMgr->fFlags & 0x0010, 0) << "no set-up on a screen without its views";
    EXPECT_EQ(fVm->CurrentScreen(), kScreenCity);
    EXPECT_EQ(fHelp.calls.back(), "Shown 2011");

    // The point is the middle of the 640 by 480 screen. The loop is drained after each click, so
    // the second one meets a panel that has already dealt with the first; without its guard the
    // game would be stepped twice.
    for (int click = 0; click < 2; ++click) {
        Point at{320, 240};
        Push(plat::InputEvent::Mouse(plat::InputKind::MouseDown, at.h, at.v));
        fHeadless.drain();
    }
    EXPECT_EQ(fSteps.steps, 1) << "one step for the first click only";
    EXPECT_FALSE(panel->CanContinue());
}

// Each time the numbered panel stands in for a screen, the run's tallies count it; a built
// screen counts nothing.
TEST_F(ViewMgrScreenTest, TheNumberedPanelIsTalliedEachTimeItStandsInForAScreen) {
    // The tallies belong to the whole run, not to one test, so they are cleared before counting
    // and again at the end to keep these panels out of later counts.
    plat::ResetTallies();
    Main()->Open();
    fVm->ShowScreen(kScreenMap, 0);
    ASSERT_TRUE(Include()->IsBuilt());
    EXPECT_EQ(plat::RunTallies().placeholderPanels, 0u) << "a built screen";
    fVm->ShowScreen(kScreenCity, 0);
    ASSERT_FALSE(Include()->IsBuilt());
    EXPECT_EQ(plat::RunTallies().placeholderPanels, 1u);
    // Asking for the same missing screen again counts again, and its number is listed a second
    // time, so the list holds one entry for each showing and not one for each screen.
    fVm->ShowScreen(kScreenCity, 0);
    EXPECT_EQ(plat::RunTallies().placeholderPanels, 2u) << "the panel shown again for the same screen";
    EXPECT_EQ(plat::RunTallies().firstPlaceholderPanels, (std::vector<std::int32_t>{kScreenCity, kScreenCity}));
    plat::ResetTallies();
}

// --- the country introduction and the waits ------------------------------------------------

TEST_F(ViewMgrScreenTest, TheIntroductionWaitsUntilItsFieldIsSetAndHoldsScreenSwitchesMeanwhile) {
    std::int16_t done = 0;
    // Both tasks are queued before the wait starts and run inside its loop, in the order posted.
    // The first asks for the map and finds the introduction still up; the second sets the field
    // that ends the wait. Only then is the held request carried out, so the map is current when
    // the call returns.
    fHeadless.loop().post([&] {
        fVm->ShowScreen(kScreenMap, 0);
        EXPECT_EQ(fVm->CurrentScreen(), kScreenCountryIntro) << "held while the wait runs";
    });
    fHeadless.loop().post([&] { done = 1; });
    fVm->ShowCountryIntroAndWait(2, done);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(fVm->IsWaiting());
    EXPECT_EQ(fVm->CurrentScreen(), kScreenMap) << "shown once the wait ended";
}

TEST_F(ViewMgrScreenTest, TheIntroductionsWaitEndsWhenTheProgramQuits) {
    std::int16_t never = 0;
    // Nothing sets the field in this test, so the loop's quit is the only thing that can end the
    // wait, and the field must still be 0 afterwards.
    fHeadless.loop().post([&] { fHeadless.loop().quit(0); });
    // A timer keeps the loop from running dry, as the program's heartbeat does.
    fHeadless.loop().post([] {});
    fVm->ShowCountryIntroAndWait(1, never);
    EXPECT_EQ(never, 0);
    EXPECT_FALSE(fVm->IsWaiting());
}

TEST_F(ViewMgrScreenTest, TheIntroductionsWaitEndsWhenTheGameEndsAndTouchesNothingOfIt) {
    std::int16_t never = 0;
    fHeadless.loop().post([&] {
        // A new game: the view manager and the simulation manager are replaced.
        FreeObject(fVm);
        fVm = nullptr;
        FreeObject(gSimMgr);
        gSimMgr = new TSimMgr();
    });
    // After the call this pointer refers to a freed object. That is why IsWaiting is not asked
    // here, as it is in the two tests above.
    TViewMgr* waiting = fVm;
    waiting->ShowCountryIntroAndWait(1, never);
    EXPECT_EQ(fVm, nullptr);
}

} // namespace

TEST_F(ViewMgrScreenTest, TheHistoryScreenListsTheNewestEventsOldestFirstInTheirWords) {
    // Ships take their name from list 10006 when the count is 1 and from 10010 otherwise: entry 3
    // gives "1 Frigate" but "2 Frigates". Civilians come from 10056. Land units use the pattern in
    // 10055, whose [1] is replaced by the unit's name from 10007.
    TestStrings words{{
        {GameStringId(10006, 3), "Frigate"},
        {GameStringId(10010, 3), "Frigates"},
        {GameStringId(10056, 2), "Miners"},
        {GameStringId(10055, 1), "new units of [1]"},
        {GameStringId(10007, 4), "Hussars"},
    }};
    Screen(kScreenMap);
    Screen(kScreenUnitHistory, [](TView* root) {
        for (int r = 0; r < kHistoryRows; ++r) {
            auto* row = new TStaticText();
            row->IView(0, root, Point{0, r * 18}, Point{500, 18});
            row->SetId(HistoryRowTag(r));
            // The rows start hidden, so a row that is shown later was shown by the set-up, and one
            // without an event simply stays as built.
            row->SetShown(false, false);
        }
    });
    // The row is looked up afresh at each use, because rebuilding the screen replaces the views
    // and a stored pointer would go stale.
    const auto row = [this](int r) { return dynamic_cast<TStaticText*>(Main()->FindSubView(HistoryRowTag(r))); };
    const auto text = [&row](int r) {
        std::string out;
        row(r)->GetText(out);
        return out;
    };
    const std::string turn = "Turn " + std::to_string(gSimMgr->TurnNumber()) + ": ";

    auto* few = new TGreatPower();
    SetCountryObject(2, few);
    few->RecordHistoryEvent(kHistoryWarships, 3, 1);
    few->RecordHistoryEvent(kHistoryMerchantShips, 3, 2);
    few->RecordHistoryEvent(kHistoryCivilians, 2, 4);
    few->RecordHistoryEvent(kHistoryLandUnits, 4, 2);
    // Kind 9 has no wording, yet it still takes a row, with the turn, the count and a trailing
    // space, so an unknown event is not dropped.
    few->RecordHistoryEvent(9, 1, 1);
    fVm->ShowScreen(kScreenUnitHistory, 2);
    EXPECT_EQ(text(0), turn + "1 Frigate");
    EXPECT_EQ(text(1), turn + "2 Frigates");
    EXPECT_EQ(text(2), turn + "4 Miners");
    EXPECT_EQ(text(3), turn + "2 new units of Hussars");
    EXPECT_EQ(text(4), turn + "1 ") << "a kind without words";
    EXPECT_TRUE(row(4)->IsShown());
    EXPECT_TRUE(row(4)->IsEnabled());
    EXPECT_FALSE(row(5)->IsShown());

    // More events than rows: the newest twenty, the newest in the last row.
    auto* many = new TGreatPower();
    SetCountryObject(3, many);
    // The count doubles as a serial number, so a row's text tells which event it holds. With 20
    // rows for 25 events, the first row holds event 25 - 20 + 1 = 6 and the last holds event 25.
    for (std::int16_t i = 1; i <= 25; ++i) many->RecordHistoryEvent(kHistoryWarships, 3, i);
    // Going by way of the map makes the history screen be built anew with its rows hidden. Shown
    // twice running, it would be refreshed in place over the rows filled for the former power.
    fVm->ShowScreen(kScreenMap, 3);
    fVm->ShowScreen(kScreenUnitHistory, 3);
    EXPECT_EQ(text(0), turn + "6 Frigates");
    EXPECT_EQ(text(kHistoryRows - 1), turn + "25 Frigates");

    // No events: no row is shown.
    SetCountryObject(4, new TGreatPower());
    fVm->ShowScreen(kScreenMap, 4);
    fVm->ShowScreen(kScreenUnitHistory, 4);
    for (int r = 0; r < kHistoryRows; ++r) EXPECT_FALSE(row(r)->IsShown()) << r;
    for (const int id : {2, 3, 4}) FreeCountryObject(id);
}

TEST_F(ViewMgrScreenTest, ABattleScreenKeepsItsFieldOutOfThePictureBehindIt) {
    for (const std::int16_t screen : {TViewMgr::kBattleScreen, TViewMgr::kNavalBattleScreen}) {
        SCOPED_TRACE(screen);
        // The template is written out in full because the main view itself has to be a
        // TOffLimitsPicture, with the battle field placed inside it as a child.
        TestTemplates()[screen] = [] {
            auto* root = new TView();
            root->IView(0, nullptr, Point{0, 0}, Point{640, 480});
            auto* backdrop = new TOffLimitsPicture();
            backdrop->IView(0, root, Point{0, 0}, Point{640, 480});
            backdrop->SetId(kMainViewId);
            backdrop->FinishCreate(0);
            // The frame ends at 5 + 512 = 517 across and 27 + 448 = 475 down. A region leaves out
            // its right and bottom edges, so (516, 474) is the last point inside, while x = 517
            // and y = 475 are already outside.
            Add(backdrop, "DLOG", {5, 27}, {512, 448});
            return root;
        };
        fVm->ShowScreen(screen, 0);
        auto* backdrop = dynamic_cast<TOffLimitsPicture*>(Main()->FindSubView(kMainViewId));
        ASSERT_NE(backdrop, nullptr);
        ASSERT_NE(backdrop->GetOffLimits(), nullptr);
        // The field's frame, (5, 27) to (517, 475), and nothing else.
        for (const auto& [point, inside] : {std::pair{Point{5, 27}, true}, {Point{516, 474}, true},
                                            {Point{4, 27}, false}, {Point{517, 100}, false}, {Point{100, 475}, false}})
            EXPECT_EQ(PtInRgn(&point, backdrop->GetOffLimits()), inside) << point.h << "," << point.v;
    }
}

TEST_F(ViewMgrScreenTest, ScreensPlayTheirSoundOnceThroughTheSoundPlayer) {
    struct Recorder : ISoundHook {
        void PlaySound(std::int16_t sound, std::int32_t a, std::int32_t b) override {
            played.push_back({sound, a, b});
        }
        std::vector<std::array<std::int32_t, 3>> played;
    } sounds;
    // The recorder is a local variable, so the hook has to be cleared before the test returns, or
    // the next sound would call a destroyed object.
    SetSoundHook(&sounds);
    const struct {
        std::int16_t screen;
        std::int16_t sound;
    } cases[] = {{kScreenDiplomacy, 7004}, {kScreenTrade, 7003},    {kScreenCity, 7005},
                 {kScreenTransport, 7006}, {kScreenNewAdvance, 6000}, {kScreenNewspaper, 5300}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen);
        Screen(c.screen);
        // The list is emptied for each screen and then compared whole, so a missing sound, a
        // second one or other arguments than 0 and 1 would all fail.
        sounds.played.clear();
        fVm->ShowScreen(c.screen, 0);
        EXPECT_EQ(sounds.played, (std::vector<std::array<std::int32_t, 3>>{{c.sound, 0, 1}}));
    }
    SetSoundHook(nullptr);
}

TEST_F(ViewMgrScreenTest, TheInfoBarTakesTheTitleScreensLookAndTheOtherScreensColoursAgain) {
    const auto withInfoBar = [](TView* root) { Add<TInfoBarText>(root, "curs", {0, 460}, {640, 20}); };
    Screen(kScreenTitle, withInfoBar);
    Screen(kScreenMap, withInfoBar);
    // The bar is searched for at each call, as each switch of screen builds a new one and frees
    // the old.
    const auto bar = [this] { return dynamic_cast<TInfoBarText*>(Main()->FindSubView(MakeId("curs"))); };

    fVm->ShowScreen(kScreenTitle, 0);
    ASSERT_NE(bar(), nullptr);
    EXPECT_EQ(gInfoBar, bar());
    // The title screen's look is text colour 5 with shadow colour 4, centred. The other screens
    // keep text colour 5 but take shadow colour 0 and align right, so the shadow and the
    // justification are what tell the two apart.
    EXPECT_EQ(bar()->GetTextColor(), MakeTextStyle(0, 14, 5).colour);
    EXPECT_EQ(bar()->GetJustification(), kJustCenter);
    std::uint32_t shadow = 0;
    ColorCodeToIndex(4, shadow);
    EXPECT_EQ(bar()->GetShadowColor(), shadow);
    EXPECT_TRUE(bar()->IsShadowOn());

    fVm->ShowScreen(kScreenMap, 0);
    ASSERT_NE(bar(), nullptr);
    // The global must move on to the new screen's bar, because the one it pointed at went with the
    // title screen.
    EXPECT_EQ(gInfoBar, bar());
    EXPECT_EQ(bar()->GetTextColor(), ColorCodeValue(5));
    EXPECT_EQ(bar()->GetShadowColor(), ColorCodeValue(0));
    EXPECT_EQ(bar()->GetJustification(), kJustRight);
}

TEST_F(ViewMgrScreenTest, TheTradeScreensRowsAreNamedAndItsCapacityShown) {
    // The digit in a tag is not always the entry in list 10001: 'rs0 ' takes entry 0, but 'gd3 '
    // takes entry 16.
    TestStrings names{{{GameStringId(10001, 0), "Cotton"}, {GameStringId(10001, 16), "Furniture"}}};
    Screen(kScreenTrade, [](TView* root) {
        Add(root, "rs0 ");
        Add(root, "gd3 ");
        // The 99 is there to be overwritten: finding 0 afterwards proves that the set-up wrote the
        // capacity and that it was not merely left at its starting value.
        Add<TNumberText>(root, "mCap")->SetValue(99, 0);
    });
    fVm->ShowScreen(kScreenTrade, 3); // no power 3: nothing to buy with
    EXPECT_EQ(Main()->FindSubView(MakeId("rs0 "))->GetHelpText(), "Cotton");
    EXPECT_EQ(Main()->FindSubView(MakeId("gd3 "))->GetHelpText(), "Furniture");
    auto* capacity = dynamic_cast<TNumberText*>(Main()->FindSubView(MakeId("mCap")));
    ASSERT_NE(capacity, nullptr);
    EXPECT_EQ(capacity->GetValue(), 0);
    EXPECT_EQ(capacity->GetJustification(), kJustCenter);
}

} // namespace view_mgr_screen_test
