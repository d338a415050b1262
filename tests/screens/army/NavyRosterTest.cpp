// The navy roster: the page of a task force's ships, the lines' check boxes that pick ships
// for the next order and keep the map screen's navy tool bar in step, the class cells and
// abbreviations, the hull bar and renaming a ship.

#include "screens/army/NavyRoster.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "../BuiltTemplates.h"
#include "../PaintedWorlds.h"
#include "../ViewMgrTestSupport.h"
#include "economy/Tables.h"
#include "framework/EditText.h"
#include "framework/PictureButton.h"
#include "framework/Window.h"
#include "map/Ocean.h"
#include "military/Admiral.h"
#include "military/Ship.h"
#include "military/TaskForce.h"
#include "screens/MacViewMgr.h"
#include "screens/map/MapScreenLink.h"
#include "screens/map/MapUberPicture.h"
#include "screens/toolbar/NavyToolbar.h"
#include "services/Services.h"

namespace navy_roster_test {

namespace {

constexpr std::uint8_t kStrong = 102;
constexpr std::uint8_t kMiddling = 103;
constexpr std::uint8_t kWeak = 104;

// The first warship class of the line.
std::int16_t ClassOfLine(int line) {
    for (std::int16_t c = 1; c < kShipClassCount; ++c)
        if (ShipClassLine(c) == line) return c;
    return 0;
}

// A map screen in the main window with a navy tool bar of four warship lines, a task force
// selected on the map, the roster window 9478 and the rename window 3508.
class NavyRosterFixture : public ViewMgrFixture {
protected:
    // The roster reaches its sprites, ocean and view manager through globals. The previous view
    // and sprite managers are kept for the destructor, and fForce is made the ocean's selected
    // task force before a roster opens.
    NavyRosterFixture() {
        fPreviousViews = Services().viewMgr;
        Services().viewMgr = fVm;
        fPreviousSprites = gMacViewMgr;
        gMacViewMgr = &fSprites;
        fSprites.fPictureWorlds[1] = PaintedBarStrip(101, kStrong, kMiddling, kWeak);
        gOcean = &fOcean;
        fOcean.fSelectedTaskForce = &fForce;

        fScreen = Add<TMapUberPicture>(Main(), "main", {0, 0}, {640, 480});
        fBar = Add<TNavyToolbarCluster>(fScreen, "unav", {517, 144}, {123, 308});
        for (int line = 0; line < 4; ++line) {
            auto* row = new TShipFractionCluster();
            row->IView(0, fBar, Point{4, static_cast<std::int16_t>(72 + 57 * line)}, Point{113, 57});
            row->SetId(MakeId("cls0") + line);
            fRows[static_cast<std::size_t>(line)] = row;
        }
        // The bar is entered for navy mode and the screen put in that mode; with army mode set
        // instead, a check box leaves the bar's counts alone.
        fScreen->fToolbars[kMapModeNavy] = fBar;
        fScreen->fMode = kMapModeNavy;

        Window(TViewMgr::kNavyRosterWindow, {480, 400}, [](TWindow* window) {
            Add<TNavyRoster>(window, "page", {13, 46}, {458, 310});
            Button(window, "okay", {26, 11});
        });
        Window(TViewMgr::kRenameUnitWindow, {260, 100}, [](TWindow* window) {
            Add<TStaticText>(window, "titl", {28, 12}, {200, 15});
            auto* edit = new TEditText();
            edit->IView(0, window, Point{25, 35}, Point{204, 25});
            edit->SetId(MakeId("name"));
            Button(window, "cncl", {16, 68});
            Button(window, "okay", {185, 67});
        });
    }
    // The globals are cleared or restored before the members they point at are destroyed. The
    // force's list is emptied before the ships are freed, so it holds no freed ship when fForce is
    // destroyed.
    ~NavyRosterFixture() override {
        fOcean.fSelectedTaskForce = nullptr;
        gOcean = nullptr;
        fForce.fShips.clear();
        for (TShip* ship : fShips) ship->Free();
        gMacViewMgr = fPreviousSprites;
        Services().viewMgr = fPreviousViews;
    }

    // A ship of the class in the task force, picked or not.
    TShip* AddShip(std::int16_t shipClass, bool picked, const char* name = "Dauntless") {
        // The ship starts at full hull and joins the force through a list node whose selected flag
        // is the pick. Its own fTaskForce is not set here. The fixture keeps the ship in fShips
        // and frees it.
        auto* ship = new TShip();
        ship->fClass = shipClass;
        ship->fName = name;
        ship->fHull = static_cast<std::int16_t>(ship->MaxHull());
        fShips.push_back(ship);
        fForce.fShips.push_back(ShipListNode{ship, picked ? 1 : 0});
        const int line = ship->GetLine();
        if (line >= 0 && line < 4) ++fForce.fLineCounts[static_cast<std::size_t>(line)];
        return ship;
    }
    bool Picked(const TShip* ship) const {
        for (const ShipListNode& node : fForce.fShips)
            if (node.ship == ship) return node.selected != 0;
        return false;
    }
    // The roster's ship views, front to back, once the window is up.
    static std::vector<TShipView*> ShipViews(TWindow* window) {
        std::vector<TShipView*> views;
        for (TView* sub : Subviews(window->FindSubView(MakeId("page"))))
            if (auto* view = dynamic_cast<TShipView*>(sub)) views.push_back(view);
        return views;
    }
    // Clicks the tagged view of the line.
    static void Press(TShipView* view, const char* tag) {
        TView* part = view->FindSubView(IdOf(tag));
        ASSERT_NE(part, nullptr) << tag;
        view->DoEvent(4, part, nullptr);
    }
    // Opens the roster, runs `inside` while it is posed, then closes it with "okay".
    void WithRoster(const std::function<void(TWindow*)>& inside) {
        // Both tasks are queued before the roster opens, since ShowNavyRoster returns only once it
        // is closed; that also keeps what `inside` captures by reference alive. A failed ASSERT
        // leaves its own task only, so the second task can still press okay and let the call
        // return.
        fHeadless.loop().post([inside] {
            TWindow* window = Newest();
            ASSERT_NE(window, nullptr);
            inside(window);
        });
        fHeadless.loop().post([this] {
            TView* okay = Newest()->FindSubView(MakeId("okay"));
            const Point at = On(okay);
            Click(at.h, at.v);
        });
        fVm->ShowNavyRoster();
    }
    static TWindow* Newest() { return gWindowList.empty() ? nullptr : gWindowList.front(); }

    IViewMgr* fPreviousViews = nullptr;
    TMacViewMgr fSprites;
    TMacViewMgr* fPreviousSprites = nullptr;
    TOcean fOcean;
    TTaskForce fForce;
    std::vector<TShip*> fShips;
    TMapUberPicture* fScreen = nullptr;
    TNavyToolbarCluster* fBar = nullptr;
    std::array<TShipFractionCluster*, 4> fRows{};
};

TEST_F(NavyRosterFixture, ATaskForceWithoutShipsOrNoneAtAllGivesAnEmptyPage) {
    for (const bool withForce : {true, false}) {
        if (!withForce) fOcean.fSelectedTaskForce = nullptr;
        std::size_t lines = 99;
        std::int16_t state = -1;
        WithRoster([&](TWindow* window) {
            lines = ShipViews(window).size();
            state = dynamic_cast<TNavyRoster*>(window->FindSubView(MakeId("page")))->PageState();
        });
        EXPECT_EQ(lines, 0u) << withForce;
        EXPECT_EQ(state, TMilitaryPageView::kFilled) << withForce;
    }
    EXPECT_TRUE(Boxes().empty()) << "no failure is reported";
}

TEST_F(NavyRosterFixture, UncheckingEveryShipOfALineBringsItsCountOnTheToolBarToZeroAndNeverBelow) {
    const std::int16_t lineZero = ClassOfLine(0);
    TShip* first = AddShip(lineZero, true, "First");
    TShip* second = AddShip(lineZero, true, "Second");
    AddShip(ClassOfLine(1), true, "Other line");
    // The tool bar shows one picked ship fewer than are picked: the count stops at 0.
    fRows[0]->SetCounts(2, 1);
    // SetCounts takes the maximum first and the current count second.
    fRows[1]->SetCounts(1, 1);
    // Both ships start picked while the bar shows 1. Unchecking the first gives 0, unchecking the
    // second stays at 0; checking them again gives 1 and 2, and unchecking the second gives 1. The
    // first is pressed twice and ends picked, the second three times and ends unpicked.
    std::vector<std::int16_t> counts;
    WithRoster([&](TWindow* window) {
        const std::vector<TShipView*> views = ShipViews(window);
        ASSERT_EQ(views.size(), 3u);
        Press(views[0], "chec");
        counts.push_back(fRows[0]->GetCount());
        Press(views[1], "chec");
        counts.push_back(fRows[0]->GetCount());
        Press(views[0], "chec");
        counts.push_back(fRows[0]->GetCount());
        Press(views[1], "chec");
        counts.push_back(fRows[0]->GetCount());
        Press(views[1], "chec");
        counts.push_back(fRows[0]->GetCount());
    });
    EXPECT_EQ(counts, (std::vector<std::int16_t>{0, 0, 1, 2, 1})) << "up to the line's maximum, down to 0";
    EXPECT_TRUE(Picked(first));
    EXPECT_FALSE(Picked(second));
    EXPECT_EQ(fRows[1]->GetCount(), 1) << "the other line is left alone";
    EXPECT_EQ(fRows[0]->GetMaximum(), 2);
    EXPECT_TRUE(Boxes().empty()) << "the lines are found on the map screen's tool bar";
}

TEST_F(NavyRosterFixture, OutsideNavyModeTheCheckBoxPicksTheShipAndTheToolBarIsLeftAlone) {
    TShip* ship = AddShip(ClassOfLine(0), true);
    fRows[0]->SetCounts(1, 1);
    // The bar stays entered under kMapModeNavy, so the mode alone decides here. The pick itself is
    // kept in the force's list and still changes.
    fScreen->fMode = kMapModeArmy;
    WithRoster([&](TWindow* window) {
        const std::vector<TShipView*> views = ShipViews(window);
        ASSERT_EQ(views.size(), 1u);
        Press(views[0], "chec");
    });
    EXPECT_FALSE(Picked(ship));
    EXPECT_EQ(fRows[0]->GetCount(), 1);
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(NavyRosterFixture, EachClassShowsItsKindsAbbreviationAndCell) {
    struct Case {
        std::int16_t shipClass;
        const char* abbreviation;
        std::int32_t offset;
    };
    // The eight classes with a cell follow one another 160 pixels apart: class 13 is the eighth,
    // so 7 * 160 = 1120. The other numbers tried give an empty abbreviation and offset 0. Class 3
    // has offset 0 as well, so only the abbreviation tells it from them.
    const Case cases[] = {{3, "FF", 0}, {4, "SL", 160}, {7, "RD", 320}, {8, "IC", 480}, {9, "IB", 640},
                          {11, "CL", 800}, {12, "BB", 960}, {13, "BC", 1120}, {5, "", 0}, {0, "", 0}, {-1, "", 0}, {14, "", 0}};
    for (const Case& c : cases) {
        EXPECT_STREQ(ShipKindAbbreviation(c.shipClass), c.abbreviation) << c.shipClass;
        EXPECT_EQ(ShipPictureOffset(c.shipClass), c.offset) << c.shipClass;
    }
    // A battlecruiser's line: the last cell, its checked half one box on.
    AddShip(13, true);
    AddShip(13, false);
    // The picked ship's box opens on the checked half, 80 pixels further on: 1120 + 80 = 1200. The
    // other stays at 1120.
    std::vector<std::int32_t> offsets;
    WithRoster([&](TWindow* window) {
        for (TShipView* view : ShipViews(window))
            offsets.push_back(dynamic_cast<TArmyCheckBox*>(view->FindSubView(MakeId("chec")))->GetPictureOffset());
    });
    EXPECT_EQ(offsets, (std::vector<std::int32_t>{1200, 1120}));
}

TEST(HullBar, StepsAndRowFollowTheHull) {
    struct Case {
        std::int32_t hull, maxHull;
        int steps, row;
    };
    // The steps fit one for each full 5 percent plus one, held between 1 and 20: 70 % gives 14 + 1
    // = 15, 19 % gives 3 + 1 = 4. The middle row already applies at exactly 20 %.
    const Case cases[] = {
        {100, 100, 20, 10}, // full hull: 21 capped at 20, the top row
        {20, 100, 5, 18},   // 20 %: 5 steps from the middle row
        {19, 100, 4, 26},   // just below: the bottom row
        {70, 100, 15, 10},
        {0, 100, 1, 26},
        {-5, 100, 1, 26},
        {10, 0, 1, 26}, // no maximum: one step, no division
    };
    for (const Case& c : cases) {
        const HullBarPieces bar = HullBarPiecesFor(c.hull, c.maxHull);
        EXPECT_EQ(bar.steps, c.steps) << c.hull;
        // Each step is 4 pixels wide and the last one's gap is left out: 5 steps copy 19 columns,
        // from 0 to 19 in the strip to 82 to 101 on the line. Both rectangles have the same size,
        // so nothing is scaled.
        EXPECT_EQ(bar.source, (Rect{0, c.row, 4 * c.steps - 1, c.row + 7})) << c.hull;
        EXPECT_EQ(bar.dest, (Rect{82, 30, 4 * c.steps + 81, 37})) << c.hull;
    }
}

TEST_F(NavyRosterFixture, TheHullBarIsDrawnFromTheRowOfItsColour) {
    struct Case {
        int percent;
        int steps;
        std::uint8_t colour;
    };
    TWindow* window = MakeWindow({0, 0}, {300, 100});
    window->Open();
    for (const Case c : {Case{100, 20, kStrong}, Case{20, 5, kMiddling}}) {
        TShip* ship = AddShip(13, true);
        // The division rounds down, so a maximum hull that is no multiple of 5 would put the 20 %
        // case just below the border of the middling row.
        ship->fHull = static_cast<std::int16_t>(ship->MaxHull() * c.percent / 100);
        auto* view = MakeView<TShipView>(window, {0, 0}, {236, 49}, 1);
        view->SetShip(ship, &fForce);
        view->ForceRedraw();
        fHeadless.drain();
        // One pixel is sampled at the left edge of each of the 20 possible steps, on row 33 within
        // the bar's rows 30 to 36, so the count equals the steps drawn.
        int steps = 0;
        for (int x = 82; x < 82 + 4 * 20; x += 4)
            if (Pixel(x, 33) == c.colour) ++steps;
        EXPECT_EQ(steps, c.steps) << c.percent;
        EXPECT_EQ(Pixel(80, 35), 255) << "the frame";
        view->Free();
        fHeadless.drain();
    }
}

TEST_F(NavyRosterFixture, RenamingTakesTheTypedNameWithOkayAndKeepsTheOldOneWithCancel) {
    TShip* ship = AddShip(13, true, "Old Name");
    TWindow* window = MakeWindow({0, 0}, {300, 100});
    auto* view = MakeView<TShipView>(window, {0, 0}, {236, 49}, 1);
    view->SetShip(ship, &fForce);
    // This line is built by hand, so it gets its own click zone tagged "name" for Press to find.
    // The rename window uses the same tag for its edit field, but in another view tree.
    auto* zone = new TClickZone();
    zone->IView(0, view, Point{64, 0}, Point{128, 24});
    zone->SetId(MakeId("name"));
    struct Case {
        const char* button;
        const char* typed;
        const char* kept;
    };
    for (const Case c : {Case{"cncl", "Ignored", "Old Name"}, Case{"okay", "Vengeance", "Vengeance"}}) {
        // Copied before the press, as okay changes fName. Cancel runs first, so the second round
        // still opens on "Old Name".
        const std::string before = ship->fName;
        std::string shown;
        // The first task reads the field before overwriting it, and the second clicks afterwards;
        // both run inside Press, which returns once the rename window is closed.
        fHeadless.loop().post([&] {
            auto* edit = dynamic_cast<TEditText*>(Newest()->FindSubView(MakeId("name")));
            ASSERT_NE(edit, nullptr);
            edit->GetEditText(shown);
            edit->SetEditText(c.typed, false);
        });
        fHeadless.loop().post([this, c] {
            const Point at = On(Newest()->FindSubView(IdOf(c.button)));
            Click(at.h, at.v);
        });
        Press(view, "name");
        EXPECT_EQ(shown, before) << "the window opens on the ship's name";
        EXPECT_EQ(ship->fName, c.kept) << c.button << " " << c.typed;
    }
    window->Free();
}

TEST(NavyRosterTemplate, BuildsTheBookWithItsPageAndCorners) {
    BuiltTemplates templates;
    TView* root = templates.Build(TViewMgr::kNavyRosterWindow);
    ASSERT_NE(dynamic_cast<TWindow*>(root), nullptr);
    EXPECT_EQ(CountTemplateViews(root), 6);
    struct Row {
        const char* tag;
        const char* className;
    };
    for (const Row row : {Row{"DLOG", "TBook"}, Row{"page", "TNavyRoster"}, Row{"okay", "TPictureButton"},
                          Row{"lcor", "TPageCorner"}, Row{"rcor", "TPageCorner"}}) {
        TView* view = root->FindSubView(IdOf(row.tag));
        ASSERT_NE(view, nullptr) << row.tag;
        // The runtime class name has to match exactly, where a dynamic_cast would also accept a
        // derived class.
        EXPECT_STREQ(view->GetRuntimeClass()->name, row.className) << row.tag;
    }
    root->Free();
}

} // namespace

} // namespace navy_roster_test
