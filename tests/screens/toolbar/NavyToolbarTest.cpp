// The navy tool bar and its warship lines, in a small tree under a map screen that counts
// its "next unit" calls: the aggression buttons, "done" and "dfnd", the arrows that pick
// ships of a line, the lines without a class, and the disappearing button.

#include "screens/toolbar/NavyToolbar.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "../../framework/ViewTestSupport.h"
#include "economy/Tables.h"
#include "economy/TechMgr.h"
#include "framework/Command.h"
#include "framework/Ids.h"
#include "map/Ocean.h"
#include "military/Ship.h"
#include "military/TaskForce.h"
#include "screens/map/MapScreenLink.h"
#include "screens/toolbar/UnitToolbars.h"
#include "services/GameObjects.h"

namespace navy_toolbar_test {

namespace {

// Runs the navy tool bar in a small view tree: a window holds this screen, the screen holds the
// bar, and the bar holds its buttons and four ship rows. A test sends an event to the bar or a row
// with the pressed view as its source, then checks the task force selected in the global ocean,
// the ships' marks and the number of "next unit" calls. The bar's effect on ships goes through
// that selection, so a test that wants one calls SelectForce first. The screen itself counts the
// calls and reports navy mode.
class TCountingScreen : public TView, public IMapScreenLink {
public:
    void SelectNextUnit() override { ++fNextUnits; }
    std::int16_t Mode() const override { return kMapModeNavy; }
    int fNextUnits = 0;
};

// The first warship class of the line.
std::int16_t ClassOfLine(int line) {
    // Class 0 is skipped because 0 is the answer for a line without a class.
    for (std::int16_t c = 1; c < kShipClassCount; ++c)
        if (ShipClassLine(c) == line) return c;
    return 0;
}

class NavyToolbar : public ViewFixture {
protected:
    // The tech manager and the ocean are installed before the views are made, because the rows
    // decide by the open classes whether they show, and the bar reads the selected task force.
    NavyToolbar() {
        fPreviousTech = GameManager(GameManagerKind::kTech);
        SetGameManager(GameManagerKind::kTech, &fTech);
        gOcean = &fOcean;
        fWindow = MakeWindow(Point{0, 0}, Point{640, 480});
        fScreen = MakeView<TCountingScreen>(fWindow, Point{0, 0}, Point{640, 480}, 1);
        fScreen->SetId(MakeId("main"));
        fBar = MakeView<TNavyToolbarCluster>(fScreen, Point{517, 144}, Point{123, 308}, 1);
        fBar->SetId(MakeId("unav"));
        // Plain views are enough here, since the bar is told of a press through the source's id.
        for (const char* tag : {"agr0", "agr1", "agr2", "done", "dfnd", "next", "bomb"})
            MakeView<TView>(fBar, Point{0, 0}, Point{25, 25}, 1)->SetId(IdOf(tag));
        for (int line = 0; line < 4; ++line) {
            auto* row = MakeView<TShipFractionCluster>(fBar, Point{4, 72 + 57 * line}, Point{113, 57}, 1);
            row->SetId(MakeId("cls0") + line);
            MakeView<TNumberedArrowButton>(row, Point{100, 0}, Point{11, 41}, 1)->SetId(MakeId("arro"));
            MakeView<TPicture>(row, Point{0, 0}, Point{100, 57}, 0)->SetId(MakeId("ship"));
            // Comes after the arrows and the picture are attached and named, so the row can find
            // them by id when it finishes.
            row->FinishCreate(0);
            fRows[static_cast<std::size_t>(line)] = row;
        }
    }
    // The base fixture is torn down after this class's members are gone, so the globals must let
    // go of fOcean and fTech here. The force's list is emptied before the ships are freed, so it
    // holds no freed ship when it is destroyed itself.
    ~NavyToolbar() override {
        fOcean.fSelectedTaskForce = nullptr;
        gOcean = nullptr;
        SetGameManager(GameManagerKind::kTech, fPreviousTech);
        fForce.fShips.clear();
        for (TShip* ship : fShips) ship->Free();
    }

    void Press(const char* tag, std::int32_t event = kEventPicture) {
        TView* button = fBar->FindSubView(IdOf(tag));
        // A failed assertion leaves this helper only; the calling test goes on.
        ASSERT_NE(button, nullptr);
        fBar->DoEvent(event, button, nullptr);
    }
    // A task force with `count` unpicked ships of line 0, selected on the map.
    void SelectForce(int count) {
        for (int i = 0; i < count; ++i) {
            fShips.push_back(new TShip());
            fShips.back()->fClass = ClassOfLine(0);
            // fShips owns the ship, while the task force merely lists it; the 0 is the "selected"
            // flag, so the ship starts unpicked.
            fForce.fShips.push_back(ShipListNode{fShips.back(), 0});
        }
        // Kept equal to the number of ships listed, since the counts are set by hand here.
        fForce.fLineCounts = {static_cast<std::int16_t>(count), 0, 0, 0};
        fOcean.fSelectedTaskForce = &fForce;
    }
    // Counts the flags in the task force itself, so it checks the effect on the ships apart from
    // the number a row displays.
    int Picked() const { return fForce.CountSelectedOfLine(0); }
    TNumberedArrowButton* Arrows(int line) const {
        return dynamic_cast<TNumberedArrowButton*>(fRows[static_cast<std::size_t>(line)]->FindSubView(MakeId("arro")));
    }

    TTechMgr fTech;
    TObject* fPreviousTech = nullptr;
    TOcean fOcean;
    TTaskForce fForce;
    std::vector<TShip*> fShips;
    TWindow* fWindow = nullptr;
    TCountingScreen* fScreen = nullptr;
    TNavyToolbarCluster* fBar = nullptr;
    std::array<TShipFractionCluster*, 4> fRows{};
};

TEST_F(NavyToolbar, DoneAndDefendMarkThePickedShipsAndMoveOnAndWithoutATaskForceOnlyMoveOn) {
    Press("done");
    Press("dfnd");
    Press("next");
    // Without a task force the three presses still move on, one call each.
    EXPECT_EQ(fScreen->fNextUnits, 3);
    SelectForce(2);
    // Picks the ship by its flag, without the arrows, so this test does not depend on the rows.
    // "dfnd" leaves mark 2 on a picked ship and "done" leaves mark 1.
    fForce.fShips[0].selected = 1;
    Press("dfnd");
    EXPECT_EQ(fShips[0]->fMark, 2);
    EXPECT_EQ(fScreen->fNextUnits, 4);
    fForce.fShips[1].selected = 1;
    Press("done");
    EXPECT_EQ(fShips[1]->fMark, 1);
    EXPECT_EQ(fScreen->fNextUnits, 5);
}

TEST_F(NavyToolbar, TheAggressionButtonsSetTheSelectedTaskForcesAggressionAndWithoutOneNothing) {
    for (const char* tag : {"agr0", "agr2"}) Press(tag, kEventRadio); // no task force: nothing to change
    EXPECT_EQ(fForce.fAggression, 1);
    SelectForce(1);
    // The order makes every press a real change: the aggression starts at 1 and goes to 0, then 2,
    // then back to 1.
    const struct {
        const char* tag;
        std::int32_t aggression;
    } cases[] = {{"agr0", 0}, {"agr2", 2}, {"agr1", 1}};
    for (const auto& c : cases) {
        Press(c.tag, kEventRadio);
        EXPECT_EQ(fForce.fAggression, c.aggression) << c.tag;
        EXPECT_EQ(fBar->GetSelectedId(), IdOf(c.tag));
    }
}

TEST_F(NavyToolbar, TheArrowsPickOneShipMoreOrFewerAndStopAtTheMaximumAndAtZero) {
    SelectForce(2);
    TShipFractionCluster* row = fRows[0];
    // A maximum of 2 and a count of 0, matching the two unpicked ships of the force.
    row->SetCounts(2, 0);
    struct Step {
        std::int32_t event;
        int count, picked;
    };
    const Step steps[] = {
        {kArrowDownEvent, 0, 0}, // less at 0
        {kArrowUpEvent, 1, 1},   {kArrowUpEvent, 2, 2},
        {kArrowUpEvent, 2, 2}, // more at the maximum
        {kArrowDownEvent, 1, 1},
    };
    // Three numbers must agree after each step: the row's count, the number on the arrows and the
    // ships picked in the force. They run 0, 1, 2, 2, 1.
    for (const Step& s : steps) {
        row->DoEvent(s.event, Arrows(0), nullptr);
        EXPECT_EQ(row->GetCount(), s.count);
        EXPECT_EQ(Arrows(0)->GetNumber(), s.count);
        EXPECT_EQ(Picked(), s.picked);
    }
}

TEST_F(NavyToolbar, ALineWithoutAClassStaysHiddenWhateverTheTaskForceHolds) {
    // At the start of a game only the first classes are open: some lines have none.
    int withClass = 0;
    for (int line = 0; line < 4; ++line) withClass += NewestShipClassOfLine(static_cast<std::int16_t>(line)) > 0;
    // Both kinds of line must occur, or the loop below would leave one of its two cases untested.
    ASSERT_GT(withClass, 0);
    ASSERT_LT(withClass, 4);
    for (int line = 0; line < 4; ++line) {
        TShipFractionCluster* row = fRows[static_cast<std::size_t>(line)];
        const std::int16_t newest = NewestShipClassOfLine(static_cast<std::int16_t>(line));
        const bool hasClass = newest > 0;
        EXPECT_EQ(row->IsShown(), hasClass) << line;
        EXPECT_FALSE(row->FindSubView(MakeId("ship"))->IsShown()) << "no task force yet";
        row->SetCounts(3, 1);
        EXPECT_EQ(row->IsShown(), hasClass) << line;
        // The picture's own state turns to shown even inside a hidden row, so the row's state is
        // what keeps a line without a class out of sight.
        EXPECT_TRUE(row->FindSubView(MakeId("ship"))->IsShown());
        EXPECT_EQ(Arrows(line)->GetNumber(), 1);
        if (hasClass) {
            EXPECT_EQ(dynamic_cast<TPicture*>(row->FindSubView(MakeId("ship")))->GetPictureId(), 1510 + newest);
        }
    }
    // Back to no ships hides the picture and the arrows again.
    fRows[0]->SetCounts(0, -1);
    EXPECT_FALSE(fRows[0]->FindSubView(MakeId("arro"))->IsShown());
}

TEST_F(NavyToolbar, SelectingAnAggressionTellsTheOverviewMapOfTheMember) {
    // Stands in for the overview map and keeps the number and source id of each event; an event
    // without a source is kept with id 0.
    struct TEventLog : TView {
        void DoEvent(std::int32_t eventNumber, TEventHandler* source, TEvent*) override {
            fEvents.push_back({eventNumber, source ? source->GetId() : 0});
        }
        std::vector<std::pair<std::int32_t, std::int32_t>> fEvents;
    };
    auto* overview = MakeView<TEventLog>(fScreen, Point{5, 27}, Point{512, 448}, 0);
    overview->SetId(MakeId("DOOG"));
    fBar->SelectById(MakeId("agr1"));
    // No member has this id, so it must send nothing; the single event expected below proves that
    // as well.
    fBar->SelectById(MakeId("none"));
    ASSERT_EQ(overview->fEvents.size(), 1u);
    EXPECT_EQ(overview->fEvents[0], (std::pair<std::int32_t, std::int32_t>{kEventRadio, MakeId("agr1")}));
}

TEST_F(NavyToolbar, ADisappearingButtonIsShownExactlyWhileItsValueIsZero) {
    auto* button = MakeView<TDisappearingButton>(fScreen, Point{10, 10}, Point{20, 20}, 1);
    EXPECT_TRUE(button->IsShown());
    button->SetValue(3, true);
    EXPECT_FALSE(button->IsShown());
    EXPECT_EQ(button->GetValue(), 3);
    // The button follows the value and not the second argument: 5 with false keeps it hidden just
    // as 3 with true did.
    button->SetValue(5, false);
    EXPECT_FALSE(button->IsShown());
    button->SetValue(0, true);
    EXPECT_TRUE(button->IsShown());
}

} // namespace

} // namespace navy_toolbar_test
