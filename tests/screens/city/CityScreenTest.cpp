// The city screen on a fixture city: which building a point reaches, the hover texts, the
// clicks that open the building windows or the construction dialog, the windows kept
// across a visit elsewhere, the smoke, the clock and the placards.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CityScreenFixture.h"
#include "economy/TechMgr.h"
#include "framework/Animator.h"
#include "screens/city/BuildingViews.h"
#include "screens/city/CityProductionView.h"
#include "screens/city/OrderRows.h"
#include "screens/city/CityScreenLink.h"
#include "screens/toolbar/UnitButtons.h"
#include "gfx/ResourceMgr.h"
#include "services/GameObjects.h"

namespace city_screen_test {
namespace {

// The info bar: the last text and rectangle it was given.
class TInfoRecorder : public TInfoBar {
public:
    void ShowTextForRect(const std::string& text, const Rect& area) override {
        last = text;
        rect = area;
        ++shown;
    }
    Rect ShownArea() const override { return rect; }
    std::string last = "unset";
    Rect rect{};
    int shown = 0;
};

class CityScreen : public CityScreenFixture {
protected:
    CityScreen() {
        fPreviousTech = GameManager(GameManagerKind::kTech);
        SetGameManager(GameManagerKind::kTech, &fTech);
        fPreviousAnimator = gAnimator;
        fAnimator = new TAnimator();
        fAnimator->IAnimator(1);
        gAnimator = fAnimator;
        fPreviousInfoBar = gInfoBar;
        gInfoBar = &fInfo;
        fPreviousClock = TCityProductionView::SetClockSource([] { return CityClockTime{3, 40}; });
    }
    ~CityScreen() override {
        while (!gWindowList.empty()) gWindowList.front()->Free();
        gAnimator = fPreviousAnimator;
        fAnimator->Free();
        gInfoBar = fPreviousInfoBar;
        SetGameManager(GameManagerKind::kTech, fPreviousTech);
        TCityProductionView::SetClockSource(fPreviousClock);
    }

    // Screen 2011 in a window of the whole canvas, set up for the city.
    TCityProductionView* ShowScreen() {
        fScreenWindow = OpenScreen(2011);
        auto* view = Find<TCityProductionView>(fScreenWindow, "main");
        if (view) view->SetUp(city, view->GetSuperView());
        h.headless.drain();
        return view;
    }
    // The open building windows.
    static int BuildingWindows() {
        int count = 0;
        for (TWindow* window : gWindowList)
            if (window->fRefCon == kBuildingWindowMark) ++count;
        return count;
    }
    void Hover(TCityProductionView* view, Point at) {
        fInfo.last = "unset";
        view->HandleCursor(at, nullptr);
    }
    std::string Name(std::int16_t building) {
        std::string text;
        gResourceMgr->GetIndString(text, 10009, static_cast<std::int16_t>(building + 1));
        return text;
    }
    std::string Hint(std::int16_t entry) {
        std::string text;
        gResourceMgr->GetIndString(text, 10036, static_cast<std::int16_t>(entry + 1));
        return text;
    }

    TTechMgr fTech;
    TAnimator* fAnimator = nullptr;
    TInfoRecorder fInfo;
    // The screen with a built textile mill, and the mill's window opened by a click on its
    // lot (null when it did not open).
    TBuildingView* ShowScreenWithMillWindow(TCityProductionView*& view) {
        city->SetBuildingLevel(kTextileMill, 4);
        view = ShowScreen();
        if (!view) return nullptr;
        view->DoMouseCommand({270, 285}, nullptr, 0, 0);
        return view->OpenPanel(kTextileMill);
    }

    TWindow* fScreenWindow = nullptr;
    TObject* fPreviousTech = nullptr;
    TAnimator* fPreviousAnimator = nullptr;
    TInfoBar* fPreviousInfoBar = nullptr;
    TCityProductionView::ClockSource fPreviousClock;
};

// The outline of a building's stage decides: on the anchor that the refinery and the power
// plant share, the refinery's plot lies on the left, the power plant (once built) on the
// right; the empty lots of the factories are where their plots lie; nothing on open
// ground or off the city.
TEST_F(CityScreen, APointReachesTheFrontmostBuildingUnderIt) {
    const struct {
        Point at;
        std::int16_t unbuilt;
        std::int16_t withPowerPlant;
    } cases[] = {
        {{400, 220}, kOilRefinery, kOilRefinery}, {{500, 245}, kPowerPlant, kPowerPlant},
        {{480, 200}, -1, kPowerPlant},
        {{250, 320}, kTextileMill, kTextileMill}, {{150, 375}, kLumberMill, kLumberMill},
        {{200, 170}, kHousing, kHousing},        {{580, 470}, -1, -1},
        {{10, 10}, -1, -1},
    };
    TCityProductionView* view = ShowScreen();
    ASSERT_NE(view, nullptr);
    for (const auto& c : cases) EXPECT_EQ(view->BuildingAt(c.at), c.unbuilt) << c.at.h << "," << c.at.v;
    fScreenWindow->CloseAndFree();
    city->SetBuildingLevel(kPowerPlant, 1);
    view = ShowScreen();
    ASSERT_NE(view, nullptr);
    for (const auto& c : cases) EXPECT_EQ(view->BuildingAt(c.at), c.withPowerPlant) << c.at.h << "," << c.at.v;
}

TEST_F(CityScreen, TheHoverNamesTheBuildingAndItsStateButNotOilBuildingsBeforeOil) {
    city->SetBuildingLevel(kTextileMill, 4);
    city->fCapacityLeft[kTextileMill] = 1;
    TCityProductionView* view = ShowScreen();
    ASSERT_NE(view, nullptr);
    Hover(view, {270, 285});
    EXPECT_EQ(fInfo.last, Name(kTextileMill) + Hint(24) + "3  /  4 ");
    EXPECT_NE(fInfo.last.find(": 3  /  4"), std::string::npos) << "the figure stands apart from its label: " << fInfo.last;
    EXPECT_EQ(fInfo.rect, (Rect{200, 235, 210, 245}));
    Hover(view, {150, 375});
    EXPECT_EQ(fInfo.last, Name(kLumberMill) + Hint(22)) << "an empty lot that may be built";
    Hover(view, {500, 245});
    EXPECT_EQ(fInfo.last, "") << "no power plant before oil";
    EXPECT_EQ(view->FramedBuilding(), -1);
    Hover(view, {580, 470});
    EXPECT_EQ(fInfo.last, "") << "open ground";

    fTech.ApplyTech(19, 0);
    Hover(view, {500, 245});
    EXPECT_EQ(fInfo.last, Name(kPowerPlant) + Hint(22));
    EXPECT_EQ(view->FramedBuilding(), kPowerPlant);
    city->SetPowerPlantPurchase(true);
    Hover(view, {500, 245});
    EXPECT_EQ(fInfo.last, Name(kPowerPlant) + Hint(21)) << "bought, not yet built";
}

// The info bar still showing the mill's capacity follows the fabric ordered in the mill's
// window: it kept "0 / 4" after the bar was moved.
TEST_F(CityScreen, TheHoverTextFollowsAnOrderChangedInTheBuildingsWindow) {
    Stock({{kCotton, 10}, {kWool, 10}});
    Workers(20, 0, 0);
    TCityProductionView* view = nullptr;
    TBuildingView* mill = ShowScreenWithMillWindow(view);
    ASSERT_NE(mill, nullptr);
    Hover(view, {270, 285});
    EXPECT_EQ(fInfo.last, Name(kTextileMill) + Hint(24) + "0  /  4 ");
    auto* row = Find<TIndustryCluster>(mill->GetWindow(), "fabr");
    ASSERT_NE(row, nullptr);
    row->SetAmount(2);
    EXPECT_EQ(fInfo.last, Name(kTextileMill) + Hint(24) + "2  /  4 ");
    // Once the info bar tells of another place, the mill's order leaves it alone.
    Hover(view, {580, 470});
    row->SetAmount(3);
    EXPECT_EQ(fInfo.last, "");
}

TEST_F(CityScreen, ABuiltBuildingOpensItsWindowAndHousingKeepsOnlyOne) {
    TCityProductionView* view = nullptr;
    TBuildingView* mill = ShowScreenWithMillWindow(view);
    ASSERT_NE(mill, nullptr);
    EXPECT_EQ(mill->GetWindow()->GetId(), MakeId("WIND"));
    EXPECT_EQ(mill->GetBuilding(), kTextileMill);
    EXPECT_EQ(BuildingWindows(), 1);
    view->DoMouseCommand({270, 285}, nullptr, 0, 0);
    EXPECT_EQ(view->OpenPanel(kTextileMill), mill) << "an open window only refreshes";
    EXPECT_EQ(BuildingWindows(), 1);

    // Housing opens afresh on every click; the window it replaces goes.
    const Point housing{200, 170};
    ASSERT_EQ(view->BuildingAt(housing), kHousing);
    view->DoMouseCommand(housing, nullptr, 0, 0);
    view->DoMouseCommand(housing, nullptr, 0, 0);
    EXPECT_EQ(BuildingWindows(), 2);
    TBuildingView* home = view->OpenPanel(kHousing);
    ASSERT_NE(home, nullptr);
    home->GetWindow()->CloseAndFree();
    EXPECT_EQ(view->OpenPanel(kHousing), nullptr) << "the window's close cleared the entry";
    EXPECT_EQ(BuildingWindows(), 1);

    // A closed window opens again on the next click.
    mill->GetWindow()->CloseAndFree();
    EXPECT_EQ(view->OpenPanel(kTextileMill), nullptr);
    view->DoMouseCommand({270, 285}, nullptr, 0, 0);
    EXPECT_NE(view->OpenPanel(kTextileMill), nullptr);
}

// The program ending with the city screen up frees the screen before the windows it opened:
// a window closed afterwards no longer reaches the screen.
TEST_F(CityScreen, AWindowClosedAfterItsScreenWasFreedLeavesTheScreenAlone) {
    TCityProductionView* view = nullptr;
    TBuildingView* mill = ShowScreenWithMillWindow(view);
    ASSERT_NE(mill, nullptr);
    EXPECT_EQ(mill->GetParentView(), view);
    fScreenWindow->CloseAndFree();
    fScreenWindow = nullptr;
    EXPECT_EQ(mill->GetParentView(), nullptr);
    mill->GetWindow()->CloseAndFree();
    EXPECT_EQ(BuildingWindows(), 0);
}

TEST_F(CityScreen, WindowsComeBackWhereTheyStoodAfterAVisitElsewhere) {
    TCityProductionView* view = nullptr;
    ASSERT_NE(ShowScreenWithMillWindow(view), nullptr);
    view->OpenPanel(kTextileMill)->GetWindow()->SetLocation({33, 44}, false);
    view->ClosePanels();
    EXPECT_EQ(BuildingWindows(), 0);
    EXPECT_EQ(view->OpenPanel(kTextileMill), nullptr);
    fScreenWindow->CloseAndFree();

    TCityProductionView* again = ShowScreen();
    ASSERT_NE(again, nullptr);
    TBuildingView* mill = again->OpenPanel(kTextileMill);
    ASSERT_NE(mill, nullptr);
    EXPECT_EQ(mill->GetWindow()->GetLocation(), (Point{33, 44}));
    EXPECT_EQ(BuildingWindows(), 1);
    EXPECT_EQ(again->OpenPanel(kSteelMill), nullptr);
}

TEST_F(CityScreen, SmokeRisesOnlyFromWorkingFirstStageBuildings) {
    city->SetBuildingLevel(kTextileMill, 4);   // first stage, working
    city->fCapacityLeft[kTextileMill] = 2;
    city->SetBuildingLevel(kFurnitureFactory, 2); // first stage, idle
    city->SetBuildingLevel(kSteelMill, 40);    // a later stage: no smoke
    TCityProductionView* view = ShowScreen();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->HasSmoke(0, 0));
    EXPECT_FALSE(view->HasSmoke(0, 1)) << "the textile mill has one chimney";
    EXPECT_TRUE(view->SmokeRunning(0, 0));
    EXPECT_TRUE(view->HasSmoke(5, 0));
    EXPECT_FALSE(view->SmokeRunning(5, 0));
    EXPECT_FALSE(view->HasSmoke(2, 0));
    EXPECT_FALSE(view->HasSmoke(1, 0)) << "not built";
    Rect rect;
    std::int16_t frames = 0;
    ASSERT_TRUE(TCityProductionView::SmokeEntry(0, 0, rect, frames));
    EXPECT_EQ(rect, (Rect{322, 287, 337, 301}));
    EXPECT_EQ(frames, 12);

    city->fCapacityLeft[kFurnitureFactory] = 0;
    view->Refresh();
    EXPECT_TRUE(view->SmokeRunning(5, 0));
}

TEST_F(CityScreen, TheClockAndThePlacardsShowTheCity) {
    Workers(5, 3, 0);
    population->fNeeds[17] = 4;
    population->fNeeds[20] = 2;
    city->fStarved = 1;
    TCityProductionView* view = ShowScreen();
    ASSERT_NE(view, nullptr);
    h.headless.drain();
    EXPECT_EQ(view->ClockHourIndex(), 4) << "3:40 shows the hour hand past three";
    EXPECT_EQ(view->ClockMinuteIndex(), 8);
    const struct {
        const char* tag;
        std::int16_t count;
    } placards[] = {{"untr", 5}, {"trai", 3}, {"prof", 0}, {"grai", 4}, {"meat", 2}, {"dead", 1}, {"labP", 11}};
    for (const auto& p : placards) {
        std::uint32_t id = 0;
        ASSERT_TRUE(TagFromText(p.tag, id));
        auto* shown = dynamic_cast<TPlacard*>(fScreenWindow->FindSubView(static_cast<std::int32_t>(id)));
        ASSERT_NE(shown, nullptr) << p.tag;
        EXPECT_EQ(shown->GetCount(), p.count) << p.tag;
        EXPECT_EQ(shown->IsShown(), p.count != 0) << p.tag;
    }
}

} // namespace
} // namespace city_screen_test
