// The controls of the building windows: the arrows and their repeat on the virtual clock,
// the amount bar's click rule and drawing, and the order rows bound to the city's
// production orders.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CityScreenFixture.h"
#include "framework/NumberText.h"
#include "framework/WorldMaker.h"
#include "gfx/Dib.h"
#include "host/DisplayMgr.h"
#include "screens/ViewMgr.h"
#include "screens/city/AmtBar.h"
#include "screens/city/Arrows.h"
#include "screens/city/BuildingViews.h"
#include "screens/city/OrderRows.h"

namespace city_screen_test {
namespace {

// A row that records the amounts it is given.
class TAmountLog : public TAmtBarCluster {
public:
    void SetAmount(std::int16_t amount) override { amounts.push_back(amount); }
    std::vector<std::int16_t> amounts;
};

class CityControls : public CityScreenFixture {
protected:
    CityControls() {
        fWindow = MakeWindow({100, 60}, {300, 200});
        fWindow->Open();
        Ticks(100); // away from the clock's start: the first press is never too early
    }
    TWindow* MakeWindow(Point location, Point size) {
        auto* window = new TWindow();
        window->IView(0, nullptr, location, size, 0, 0, 1);
        window->SetTemplateWindow(2, 0, 0);
        return window;
    }
    // Holds the mouse on the control for `ticks` ticks (a tracking call each tick at
    // `current`), starting with the press; the ticks at which a step arrived.
    std::vector<int> Hold(TControl& control, TEventLog& log, Point current, int ticks, bool press = true) {
        std::vector<int> stepsAt;
        for (int t = 0; t <= ticks; ++t) {
            const std::size_t before = log.events.size();
            control.TrackMouse(t == 0 && press ? 0 : 1, nullptr, current, current, true);
            for (std::size_t i = before; i < log.events.size(); ++i)
                if (log.events[i] == kStepUpEvent || log.events[i] == kStepDownEvent) stepsAt.push_back(t);
            Ticks(1);
        }
        return stepsAt;
    }

    TWindow* fWindow = nullptr;
};

// --- arrows ---------------------------------------------------------------------------------

TEST_F(CityControls, AHeldArrowStepsAtOnceAfterFifteenTicksThenEveryFive) {
    auto* log = MakeView<TEventLog>(fWindow, {0, 0}, {300, 200}, 1);
    auto* arrow = MakeView<TSidewaysArrow>(log, {10, 10}, {13, 13}, 1);
    arrow->SetId(MakeId("rght"));
    EXPECT_EQ(Hold(*arrow, *log, {5, 5}, 31), (std::vector<int>{0, 15, 20, 25, 30}));
    for (std::int32_t event : log->events) EXPECT_EQ(event, kStepUpEvent);

    // The release inside is the button's own: its event number 10 goes up, no step.
    log->events.clear();
    arrow->TrackMouse(2, nullptr, {5, 5}, {5, 5}, false);
    EXPECT_EQ(log->events, (std::vector<std::int32_t>{10}));
}

TEST_F(CityControls, OffTheArrowNothingStepsAndBackOnItResumesEveryFiveTicks) {
    auto* log = MakeView<TEventLog>(fWindow, {0, 0}, {300, 200}, 1);
    auto* arrow = MakeView<TSidewaysArrow>(log, {10, 10}, {13, 13}, 1);
    arrow->SetId(MakeId("left"));
    EXPECT_EQ(Hold(*arrow, *log, {5, 5}, 0), (std::vector<int>{0}));
    EXPECT_EQ(log->events.back(), kStepDownEvent);
    EXPECT_TRUE(Hold(*arrow, *log, {40, 5}, 30, false).empty()) << "held beside the arrow";
    // The timing went on meanwhile: back on the arrow the next step comes within 5 ticks.
    const std::vector<int> back = Hold(*arrow, *log, {5, 5}, 10, false);
    ASSERT_FALSE(back.empty());
    EXPECT_LT(back.front(), 5);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[1] - back[0], 5);
}

TEST_F(CityControls, ASecondPressTooSoonAfterTheLastStepIsIgnored) {
    auto* log = MakeView<TEventLog>(fWindow, {0, 0}, {300, 200}, 1);
    auto* arrow = MakeView<TRightLeftView>(log, {10, 10}, {13, 13}, 1);
    arrow->SetId(MakeId("rght"));
    const auto click = [&] {
        log->events.clear();
        arrow->TrackMouse(0, nullptr, {5, 5}, {5, 5}, true);
        arrow->TrackMouse(2, nullptr, {5, 5}, {5, 5}, false);
        return log->events.size();
    };
    // After a press that did not repeat, the next one counts from 15 ticks on.
    EXPECT_EQ(click(), 1u);
    Ticks(14);
    EXPECT_EQ(click(), 0u);
    Ticks(1);
    EXPECT_EQ(click(), 1u);
    // After a repeated step, 5 ticks on.
    Ticks(20);
    EXPECT_EQ(Hold(*arrow, *log, {5, 5}, 15), (std::vector<int>{0, 15}));
    arrow->TrackMouse(2, nullptr, {5, 5}, {5, 5}, false);
    Ticks(3); // the hold ended a tick after its last step
    EXPECT_EQ(click(), 0u);
    Ticks(1);
    EXPECT_EQ(click(), 1u);
}

TEST_F(CityControls, TheArrowsChooseByTagOrByTheHalfUnderTheMouse) {
    EXPECT_EQ(StepForTag(MakeId("rght")), kStepUpEvent);
    EXPECT_EQ(StepForTag(MakeId("left")), kStepDownEvent);
    EXPECT_EQ(StepForTag(MakeId("RGHT")), kStepDownEvent);
    auto* log = MakeView<TEventLog>(fWindow, {0, 0}, {300, 200}, 1);
    auto* arrows = MakeView<TArrowsControl>(log, {10, 10}, {13, 20}, 1);
    auto* upDown = MakeView<TUpDownView>(log, {40, 10}, {13, 20}, 1);
    for (TControl* control : {static_cast<TControl*>(arrows), static_cast<TControl*>(upDown)}) {
        for (std::int16_t y = 0; y < 20; ++y) {
            SCOPED_TRACE(y);
            log->events.clear();
            Ticks(20);
            control->TrackMouse(0, nullptr, {5, y}, {5, y}, true);
            ASSERT_EQ(log->events.size(), 1u);
            EXPECT_EQ(log->events[0], y <= 10 ? kStepUpEvent : kStepDownEvent);
        }
    }
}

// --- the amount bar ---------------------------------------------------------------------------

TEST(AmtBar, AClickSelectsTheUnitCellUnderIt) {
    const struct {
        std::int16_t fromX, toX, scale, amount;
    } cases[] = {
        {0, 9, 5, 0}, {10, 19, 5, 1}, {20, 39, 5, 2}, {40, 59, 5, 3}, {60, 79, 5, 4}, {80, 99, 5, 5},
        {0, 99, 0, 1}, // scale 0: everywhere 1
    };
    for (const auto& c : cases)
        for (std::int16_t x = c.fromX; x <= c.toX; ++x)
            EXPECT_EQ(TAmtBar::ClickAmount(x, 100, c.scale), c.amount) << "x " << x << " scale " << c.scale;
}

TEST_F(CityControls, AClickNearTheLeftSelectsOneOnlyWhileTheRowShowsNothing) {
    auto* row = MakeView<TAmountLog>(fWindow, {0, 0}, {239, 36}, 1);
    auto* bar = MakeView<TAmtBar>(row, {62, 8}, {100, 6}, 1);
    bar->SetId(MakeId("bar "));
    auto* move = MakeView<TNumberText>(row, {63, 14}, {21, 11}, 1);
    move->SetId(MakeId("move"));
    bar->fScale = 5;
    const struct {
        std::int32_t shown;
        std::int16_t x;
        std::int16_t amount;
    } cases[] = {{0, 5, 1}, {3, 5, 0}, {0, 0, 0}, {0, 15, 1}, {3, 85, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        move->SetValue(c.shown, 0);
        row->amounts.clear();
        bar->DoMouseCommand({c.x, 3}, nullptr, 0, 0);
        EXPECT_EQ(row->amounts, (std::vector<std::int16_t>{c.amount}));
    }
}

TEST_F(CityControls, TheStepsStayWithinNoughtAndTheMostAvailable) {
    auto* log = MakeView<TEventLog>(fWindow, {0, 0}, {300, 200}, 1);
    auto* row = MakeView<TAmountLog>(log, {0, 0}, {239, 36}, 1);
    MakeView<TAmtBar>(row, {62, 8}, {100, 6}, 1)->SetId(MakeId("bar "));
    auto* move = MakeView<TNumberText>(row, {63, 14}, {21, 11}, 1);
    move->SetId(MakeId("move"));
    auto* most = MakeView<TNumberText>(row, {100, 14}, {21, 11}, 1);
    most->SetId(MakeId("avai"));
    most->SetValue(3, 0);
    const struct {
        std::int32_t shown;
        std::int32_t event;
        std::vector<std::int16_t> amounts;
    } cases[] = {{2, kStepUpEvent, {3}}, {3, kStepUpEvent, {}}, {1, kStepDownEvent, {0}}, {0, kStepDownEvent, {}}};
    for (const auto& c : cases) {
        move->SetValue(c.shown, 0);
        row->amounts.clear();
        log->events.clear();
        row->DoEvent(c.event, row, nullptr);
        EXPECT_EQ(row->amounts, c.amounts) << c.shown << " " << c.event;
        EXPECT_EQ(log->events, (std::vector<std::int32_t>{c.event})) << "passed on in every case";
    }
}

TEST_F(CityControls, TheBandEndsAtTheMarkAndANegativeFillDrawsOnlyTheBaseline) {
    auto* bar = MakeView<TAmtBar>(fWindow, {20, 30}, {100, 8}, 1);
    bar->fColor = kBarColorNormal;
    const std::uint8_t band = static_cast<std::uint8_t>(TViewMgr::NationColorIndex(kBarColorNormal));
    const std::uint8_t black = 255;
    // Window at (100, 60), bar at (20, 30): the bar's (x, y) is the canvas' (120 + x, 90 + y).
    bar->SetAmounts(80, 50);
    h.headless.drain();
    EXPECT_EQ(Pixel(120 + 10, 90 + 2), band);
    EXPECT_EQ(Pixel(120 + 50, 90 + 6), black) << "the mark";
    EXPECT_NE(Pixel(120 + 60, 90 + 2), band) << "no band beyond the mark";
    EXPECT_EQ(Pixel(120 + 60, 90 + 4), black) << "the baseline after the band";

    // Window at (100, 60), second bar at (20, 60): (120 + x, 120 + y) on the canvas.
    auto* empty = MakeView<TAmtBar>(fWindow, {20, 60}, {100, 8}, 1);
    empty->fColor = kBarColorNormal;
    empty->SetAmounts(-5, 50);
    h.headless.drain();
    EXPECT_NE(Pixel(120 + 10, 120 + 2), band);
    EXPECT_EQ(Pixel(120 + 0, 120 + 4), black) << "the baseline from the left edge";
    EXPECT_EQ(Pixel(120 + 50, 120 + 1), black) << "the mark";
}

// Behind its band a bar shows the composed screen (the main world) at the bar's global place:
// row for row, not the world's rows counted from its other end.
TEST_F(CityControls, TheBarsBackdropIsTheComposedScreenBehindItRowForRow) {
    GWorldPtr previous = gMainWorld;
    gMainWorld = MakeOffscreenWorld(8, TDisplayMgr::kMainWorldBounds);
    ASSERT_NE(gMainWorld, nullptr);
    // Every screen row its own colour.
    const auto colourOfRow = [](int y) { return static_cast<std::uint8_t>(100 + y % 37); };
    const pixel::Surface world = gMainWorld->dib->Surface();
    for (int y = 0; y < world.height(); ++y)
        for (int x = 0; x < world.width(); ++x) world.setPixel(x, y, colourOfRow(y));
    auto* bar = MakeView<TAmtBar>(fWindow, {20, 30}, {100, 8}, 1);
    bar->fColor = kBarColorNormal;
    bar->SetAmounts(0, 100); // no band, the mark past the right edge: only the baseline is drawn
    h.headless.drain();
    // Window at (100, 60), bar at (20, 30): the bar's (x, y) is the canvas' (120 + x, 90 + y);
    // its backdrop is the world's rectangle at the bar's global place.
    Rect global;
    bar->RectToGlobal(Rect{0, 0, 100, 8}, global);
    for (const int y : {0, 1, 2, 3, 5, 6, 7})
        for (const int x : {0, 37, 99})
            EXPECT_EQ(Pixel(120 + x, 90 + y), colourOfRow(global.top + y)) << "at (" << x << ", " << y << ") of the bar";
    EXPECT_EQ(Pixel(120 + 50, 90 + 4), 255) << "the baseline";
    fWindow->Free();
    fWindow = nullptr;
    DisposeGWorld(gMainWorld);
    gMainWorld = previous;
}

// --- order rows -----------------------------------------------------------------------------

TEST_F(CityControls, AFactoryRowStepsItsOrderAndFollowsTheBandWithItsNumber) {
    city->SetBuildingLevel(kTextileMill, 8);
    TFakeOrder& fabric = Fake(8, 4, kTextileMill);
    TWindow* window = Open(9200);
    ASSERT_NE(window, nullptr);
    auto* panel = Find<TIndustryView>(window, "DLOG");
    ASSERT_NE(panel, nullptr);
    panel->Setup(city, false, nullptr, kTextileMill);
    auto* row = Find<TIndustryCluster>(window, "fabr");
    ASSERT_NE(row, nullptr);
    auto* bar = Find<TIndustryAmtBar>(row, "bar ");
    auto* move = Find<TNumberText>(row, "move");
    auto* right = Find<TSidewaysArrow>(row, "rght");
    ASSERT_TRUE(bar && move && right);
    EXPECT_EQ(bar->fScale, 8);
    for (int press = 1; press <= 5; ++press) {
        Ticks(20);
        right->TrackMouse(0, nullptr, {5, 5}, {5, 5}, true);
        right->TrackMouse(2, nullptr, {5, 5}, {5, 5}, false);
        EXPECT_EQ(fabric.Quantity(), std::min(press, 4)) << press;
    }
    EXPECT_EQ(fabric.asked, (std::vector<int16_t>{0, 1, 2, 3, 4, 5})) << "the first is the row's own set-up";
    EXPECT_EQ(move->GetValue(), 4);
    EXPECT_EQ(bar->fFill, 72) << "4 units of 150 / 8 = 18 pixels";
    EXPECT_EQ(bar->fMark, 75) << "the window's refresh: 4 x 150 / 8";
    EXPECT_EQ(move->GetLocation().h, 132) << "under the band's end: 62 + 72 - 2";
    EXPECT_EQ(bar->fColor, kBarColorNormal);
}

TEST_F(CityControls, TheBarTurnsToItsFullColourExactlyAtTheBuildingsLevel) {
    city->SetBuildingLevel(kSteelMill, 3);
    Fake(11, 5, kSteelMill);
    TWindow* window = Open(9202);
    auto* row = Find<TIndustryCluster>(window, "stee");
    ASSERT_NE(row, nullptr);
    auto* bar = Find<TIndustryAmtBar>(row, "bar ");
    for (std::int16_t q : {2, 3, 4, 3}) {
        row->SetAmount(q);
        EXPECT_EQ(bar->fColor, q == 3 ? kBarColorFull : kBarColorNormal) << q;
    }
}

TEST_F(CityControls, APowerRowAsksForWholeStepsOfSix) {
    TFakeOrder& power = Fake(kOrderPower, 30);
    TWindow* window = Open(9211);
    auto* row = Find<TRailCluster>(window, "powe");
    ASSERT_NE(row, nullptr);
    auto* bar = Find<TRailAmtBar>(row, "bar ");
    ASSERT_EQ(bar->fScale, 30);
    power.asked.clear();
    row->DoEvent(kStepUpEvent, row, nullptr);
    EXPECT_EQ(power.Quantity(), 6);
    // 30 units over 150 pixels: x 35 selects 8, x 40 selects 9.
    const struct {
        std::int16_t x, asked;
    } clicks[] = {{35, 6}, {40, 12}, {0, 0}};
    for (const auto& c : clicks) {
        power.asked.clear();
        bar->DoMouseCommand({c.x, 2}, nullptr, 0, 0);
        ASSERT_EQ(power.asked.size(), 1u) << c.x;
        EXPECT_EQ(power.asked[0], c.asked) << c.x;
    }
}

TEST_F(CityControls, TheCanneryAsksOnlyForEvenAmounts) {
    Workers(20, 0, 0); // half the labour: 10, the bar's scale
    TFakeOrder& food = Fake(7, 10);
    TWindow* window = Open(9212);
    auto* row = Find<TRailCluster>(window, "food");
    ASSERT_NE(row, nullptr);
    auto* bar = Find<TRailAmtBar>(row, "bar ");
    EXPECT_EQ(bar->fScale, 10);
    for (std::int16_t x = 0; x < 150; x += 7) bar->DoMouseCommand({x, 2}, nullptr, 0, 0);
    row->DoEvent(kStepUpEvent, row, nullptr);
    row->DoEvent(kStepDownEvent, row, nullptr);
    for (int16_t n : {1, 3, 5, 9}) row->SetAmount(n);
    ASSERT_FALSE(food.asked.empty());
    for (int16_t asked : food.asked) EXPECT_EQ(asked % 2, 0) << asked;
}

// A bar of scale 0 counts every unit as 9999 pixels: the band is full, never wrapped to
// a negative length by 16 bits.
TEST_F(CityControls, AFullBarOfScaleNoughtStaysFullForAnyQuantity) {
    EXPECT_EQ(BarLength(4, 9999), 32767);
    EXPECT_EQ(BarLength(1, 9999), 9999);
    EXPECT_EQ(BarLength(-4, 9999), -32768);
    // The factory is not built yet: its bar has no scale and counts as full.
    TFakeOrder& fabric = Fake(8, 10, kTextileMill);
    TWindow* window = Open(9200);
    auto* row = Find<TIndustryCluster>(window, "fabr");
    ASSERT_NE(row, nullptr);
    auto* bar = Find<TIndustryAmtBar>(row, "bar ");
    EXPECT_EQ(bar->fScale, 0);
    row->SetAmount(4);
    EXPECT_EQ(fabric.Quantity(), 4);
    EXPECT_EQ(bar->fFill, 32767);
    EXPECT_GT(bar->fMark, 0);
    EXPECT_LE(Find<TNumberText>(row, "move")->GetLocation().h, 62 + 150) << "the number stays under the bar";
}

TEST_F(CityControls, ARowWhoseTagNamesNoOrderStaysEmptyAndIgnoresSteps) {
    for (const char* tag : {"gems", "zzzz"}) {
        SCOPED_TRACE(tag);
        auto* log = MakeView<TEventLog>(fWindow, {0, 0}, {300, 200}, 1);
        auto* row = MakeView<TIndustryCluster>(log, {19, 87}, {239, 36}, 1);
        row->SetId(MakeId(tag[0] == 'g' ? "gems" : "zzzz"));
        auto* bar = MakeView<TIndustryAmtBar>(row, {62, 8}, {150, 6}, 1);
        bar->SetId(MakeId("bar "));
        auto* move = MakeView<TNumberText>(row, {63, 14}, {21, 11}, 1);
        move->SetId(MakeId("move"));
        row->FinishCreateAll(0);
        EXPECT_EQ(row->fOrder, nullptr);
        EXPECT_EQ(bar->fOrder, nullptr);
        row->DoEvent(kStepUpEvent, row, nullptr);
        row->DoEvent(kStepDownEvent, row, nullptr);
        bar->DoMouseCommand({100, 2}, nullptr, 0, 0);
        EXPECT_EQ(move->GetValue(), 0);
        EXPECT_EQ(bar->fFill, 0);
    }
    // A training-type row of an unknown tag likewise.
    auto* row = MakeView<TRailCluster>(fWindow, {19, 87}, {239, 36}, 1);
    row->SetId(MakeId("abcd"));
    auto* bar = MakeView<TRailAmtBar>(row, {62, 8}, {150, 6}, 1);
    bar->SetId(MakeId("bar "));
    MakeView<TNumberText>(row, {63, 14}, {21, 11}, 1)->SetId(MakeId("move"));
    row->FinishCreateAll(0);
    row->DoEvent(kStepUpEvent, row, nullptr);
    EXPECT_EQ(row->fOrder, nullptr);
    EXPECT_EQ(bar->fFill, 0);
}

} // namespace
} // namespace city_screen_test
