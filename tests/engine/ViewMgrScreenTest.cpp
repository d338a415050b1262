// The view manager's screens: building into 'Incl', refreshing in place, the leave steps,
// the set-ups, closing, automated turns, the panel of a missing template, the country
// introduction's wait and the screens held while a wait runs.

#include <gtest/gtest.h>

#include "ViewMgrTestSupport.h"
#include "economy/GreatPower.h"
#include "engine/GameObjects.h"
#include "engine/ScreenNumbers.h"

namespace {

// A view manager that counts what leaving a trade screen asks for.
class CountingViewMgr : public TViewMgr {
public:
    // Only counts the call and doesn't pass it on to TViewMgr, so the tests see when the leave
    // step runs and no orders are applied.
    void ApplyTradeScreenOrders() override { ++tradeOrdersApplied; }
    int tradeOrdersApplied = 0;
};

// The constructor registers the templates that the tests show. kScreenCity is not registered here,
// which the test of the missing template relies on.
class ViewMgrScreenTest : public ViewMgrFixture {
protected:
    ViewMgrScreenTest() {
        // The button starts with picture 9440, so that the set-up can be seen to move it on to
        // 9441.
        Screen(kScreenDiplomacy, [](TView* root) {
            Add<TPicture>(root, "dipl")->SetPicture(9440, false);
            Add(root, "quer");
        });
        // These buttons get no picture here: the ids that the map test finds on them come from the
        // set-up alone.
        Screen(kScreenMap, [](TView* root) {
            Add<TPicture>(root, "dipl");
            Add<TPicture>(root, "trad");
        });
        // No builder for the last two: their tests look at numbers, counts and the include view,
        // not at what is inside the screen.
        Screen(kScreenTrade);
        Screen(kScreenNewAdvance);
    }
};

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
    // The cast gives null for a missing view as well as for one of another class, so the check
    // below covers both.
    auto* own = dynamic_cast<TPicture*>(Main()->FindSubView(MakeId("dipl")));
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->GetPictureId(), 9441);
    EXPECT_FALSE(own->IsEnabled());
    EXPECT_EQ(own->GetHelpText(), "You are on the diplomacy screen");
    EXPECT_EQ(Main()->FindSubView(MakeId("quer"))->GetHelpText(), "Query help");
    EXPECT_TRUE(Main()->FindSubView(kMainViewId)->HasHelp());
    // The whole list is compared, so an extra call or another order fails too: the phase check
    // comes first and "Shown" last, after the set-up.
    EXPECT_EQ(fHelp.calls, (std::vector<std::string>{"CheckPhase", "Entered 2008", "Shown 2008"}));
}

// Shows trade, trade again and then diplomacy, and follows the count of the leave step: 0, 1, 2.
TEST_F(ViewMgrScreenTest, TheSameScreenAgainIsRefreshedInPlaceAfterItsLeaveStep) {
    auto* vm = new CountingViewMgr();
    FreeObject(fVm);
    // The fixture's pointer must follow the replacement, because the manager it held has just been
    // freed.
    fVm = vm;
    vm->ShowScreen(kScreenTrade, 1);
    TScreenIncludeView* first = Include();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(vm->tradeOrdersApplied, 0);

    vm->ShowScreen(kScreenTrade, 4);
    EXPECT_EQ(Include(), first) << "not rebuilt";
    EXPECT_EQ(vm->CurrentCountry(), 4);
    EXPECT_EQ(vm->tradeOrdersApplied, 1) << "the rows are written back before they are filled again";
    // Three help calls for each of the two showings: a refresh in place is announced like a first
    // showing.
    EXPECT_EQ(fHelp.calls.size(), 6u);

    vm->ShowScreen(kScreenDiplomacy, 4);
    EXPECT_EQ(vm->tradeOrdersApplied, 2);
    int includes = 0;
    TSubViewIterator it(Main());
    // Each comparison adds 0 or 1. Counting is needed here, since a search by id would also
    // succeed with a second include view left behind.
    for (TView* view = it.First(); it.More(); view = it.Next()) includes += view->GetId() == kScreenIncludeId;
    EXPECT_EQ(includes, 1) << "the previous screen is freed";
}

TEST_F(ViewMgrScreenTest, ATradeScreenForAPowerWithoutShipsSaysItCannotBuyAndKeepsTheBidsOff) {
    auto* power = new TGreatPower();
    // The power has to be in its slot before the screen is shown, because the set-up looks at the
    // ships of country 3. FreeCountryObject below empties the slot again.
    SetCountryObject(3, power);
    fVm->ShowScreen(kScreenTrade, 3);
    ASSERT_EQ(Boxes().size(), 1u) << "the message (its window is missing: a box)";
    EXPECT_EQ(Boxes()[0].text, "No ships, no purchases");
    EXPECT_EQ(fVm->GetBidRowCount(), 5);
    // The trade screen counts as visited even for a power that cannot buy.
    EXPECT_EQ(gSimMgr->fFlags & 0x0100, 0x0100);
    FreeCountryObject(3);
}

TEST_F(ViewMgrScreenTest, TheMapScreenShowsTheVisitedScreensAndIsKnownUntilLeft) {
    // The word is assigned as a whole, so the diplomacy flag 0x0001 is clear. One flag word thus
    // gives both cases below: "trad" visited and "dipl" not visited.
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
    // Leaving the map frees its views, so a map screen still remembered after this would point to
    // a freed view.
    fVm->ShowScreen(kScreenDiplomacy, 0);
    EXPECT_EQ(fVm->GetMapScreen(), nullptr);
}

TEST_F(ViewMgrScreenTest, TheNewAdvanceScreenKeepsTheCountryOfTheScreenBelow) {
    fVm->ShowScreen(kScreenMap, 2);
    fVm->ShowScreen(kScreenNewAdvance, 17); // a technology, not a country
    EXPECT_EQ(fVm->CurrentScreen(), kScreenNewAdvance);
    // The second argument normally becomes the current country. For this screen it does not, so
    // the 2 given with the map stays and 17 is not taken for a country.
    EXPECT_EQ(fVm->CurrentCountry(), 2);
}

TEST_F(ViewMgrScreenTest, ScreenZeroClosesTheMainWindowAndTheMapsFloatingWindowsWithoutTellingTheHelp) {
    fVm->ShowScreen(kScreenMap, 0);
    // Drops the calls made for the map, so that the check for an empty list sees only what closing
    // does.
    fHelp.calls.clear();
    // Each window counts its freeing in a variable of the test, since a freed window can no longer
    // be asked.
    int frees[3] = {0, 0, 0};
    TCountedWindow* windows[3];
    // The first two tags are those that closing looks for. The third is an ordinary window, which
    // has to survive.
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
}

TEST_F(ViewMgrScreenTest, DuringAutomatedTurnsNoScreenChanges) {
    fVm->ShowScreen(kScreenMap, 1);
    fHelp.calls.clear();
    // Set only after the map is up, so that the checks below have a screen and a country to find
    // unchanged.
    gAutoTurnCount = 3;
    fVm->ShowScreen(kScreenDiplomacy, 5);
    EXPECT_EQ(fVm->CurrentScreen(), kScreenMap);
    EXPECT_EQ(fVm->CurrentCountry(), 1);
    EXPECT_EQ(Include()->GetTemplateNumber(), kScreenMap);
    EXPECT_TRUE(fHelp.calls.empty());
    // The diplomacy screen's visited flag is still clear: its set-up did not run either.
    EXPECT_EQ(gSimMgr->fFlags & 0x0001, 0);
}

TEST_F(ViewMgrScreenTest, AMissingTemplateShowsTheNumberedPanelWhoseFirstClickContinuesTheGame) {
    Main()->Open();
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

    // Both presses land in the middle of the 640 x 480 screen. The loop is drained after each, so
    // the first has been handled completely before the second arrives.
    for (int click = 0; click < 2; ++click) {
        Point at{320, 240};
        Push(plat::InputEvent::Mouse(plat::InputKind::MouseDown, at.h, at.v));
        fHeadless.drain();
    }
    EXPECT_EQ(fSteps.steps, 1) << "one step for the first click only";
    EXPECT_FALSE(panel->CanContinue());
}

// --- the country introduction and the waits ------------------------------------------------

TEST_F(ViewMgrScreenTest, TheIntroductionWaitsUntilItsFieldIsSetAndHoldsScreenSwitchesMeanwhile) {
    std::int16_t done = 0;
    // Both tasks are posted before the call, because it returns only when the wait is over. They
    // run inside the wait in the order posted: the first asks for the map and finds it held, the
    // second sets the field that ends the wait.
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
    // The field stays 0 throughout, so quitting is the only thing that can end this wait.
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
        // The manager is freed while its own waiting method is still running. Once the loop
        // returns, that method may not use any member, nor the simulation manager it started with.
        fVm = nullptr;
        FreeObject(gSimMgr);
        gSimMgr = new TSimMgr();
    });
    // Keeps the pointer for the call, as fVm is null by the time it returns. Afterwards the object
    // is gone, so only fVm is checked and IsWaiting is not asked.
    TViewMgr* waiting = fVm;
    waiting->ShowCountryIntroAndWait(1, never);
    EXPECT_EQ(fVm, nullptr);
}

} // namespace
