// The building windows' marks of what the city lacks and the expansion flag, the trade
// school's marks, and the warehouse with and without oil.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "CityScreenFixture.h"
#include "framework/NumberText.h"
#include "framework/TextStyles.h"
#include "framework/Window.h"
#include "gfx/QuickDraw.h"
#include "screens/city/BuildingViews.h"
#include "screens/city/CityScreenLink.h"

namespace city_screen_test {
namespace {

class BuildingPanels : public CityScreenFixture {
protected:
    TBuildingView* Panel(std::int16_t building) {
        TWindow* window = Open(static_cast<TemplateNumber>(kBuildingWindowBase + building));
        auto* panel = Find<TBuildingView>(window, "DLOG");
        if (panel) panel->Setup(city, false, nullptr, building);
        return panel;
    }
    bool Shown(TView* panel, const char (&tag)[5]) {
        TView* view = Find(panel, tag);
        return view && view->IsShown();
    }

    ScopedTechs fTechs;
};

// A two-input factory lacks an input below 1; a one-input factory below 2; the cannery and
// housing by their own rules.
TEST_F(BuildingPanels, TheMarksShowWhatTheCityLacks) {
    const struct {
        std::int16_t building;
        order_test::Goods stock;
        std::vector<std::pair<const char*, bool>> marks;
    } cases[] = {
        {kTextileMill, {{0, 1}, {1, 0}}, {{"cott", false}, {"wool", true}}},
        {kClothingFactory, {{8, 1}}, {{"fabr", true}}},
        {kClothingFactory, {{8, 2}}, {{"fabr", false}}},
        {kCannery, {{17, 2}, {18, 0}, {19, 1}, {20, 0}}, {{"grai", false}, {"prod", true}, {"fish", true}}},
        {kCannery, {{17, 1}, {18, 1}, {19, 1}, {20, 1}}, {{"grai", true}, {"prod", false}, {"fish", false}}},
        {kHousing, {{7, 1}, {13, 0}, {14, 3}}, {{"food", false}, {"clot", true}, {"furn", false}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.building);
        city->fWarehouse.fill(0);
        Stock(c.stock);
        TBuildingView* panel = Panel(c.building);
        ASSERT_NE(panel, nullptr);
        for (const auto& [tag, shown] : c.marks) {
            std::uint32_t id = 0;
            ASSERT_TRUE(TagFromText(tag, id));
            TView* mark = panel->FindSubView(static_cast<std::int32_t>(id));
            ASSERT_NE(mark, nullptr) << tag;
            EXPECT_EQ(mark->IsShown(), shown) << tag;
        }
        panel->GetWindow()->CloseAndFree();
    }
}

TEST_F(BuildingPanels, TheFlagFollowsTheExpansionOrder) {
    TFakeOrder& expansion = Fake(kFirstExpansionOrder + kSteelMill, 10);
    TBuildingView* panel = Panel(kSteelMill);
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(Shown(panel, "flag"));
    expansion.SetQuantity(4);
    panel->Refresh();
    EXPECT_TRUE(Shown(panel, "flag"));
    expansion.SetQuantity(0);
    panel->Refresh();
    EXPECT_FALSE(Shown(panel, "flag"));
}

// The trade school marks paper, money and each grade of learner only when one more
// training of that kind cannot be paid: a stock, cash or labour exactly enough is no mark.
TEST_F(BuildingPanels, TheTradeSchoolMarksWhatOneMoreTrainingLacks) {
    const struct {
        std::int16_t paper;
        std::int32_t cash;
        std::int16_t untrained, trained, labor;
        bool pap1, pap2, mon1, mon2, untV, traV;
    } cases[] = {
        {0, 99, 0, 0, 0, true, true, true, true, true, true},
        {1, 100, 1, 1, 1, false, true, false, true, false, true},
        {2, 1000, 1, 1, 2, false, false, false, false, false, false},
        {5, 5000, 3, 0, 4, false, false, false, false, false, true},
        {5, 5000, 0, 3, 0, false, false, false, false, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "paper " << c.paper << ", cash " << c.cash << ", labour " << c.labor);
        Stock({{kPaper, c.paper}});
        power->SetCash(c.cash);
        Workers(c.untrained, c.trained, 0);
        Labor(c.labor);
        TBuildingView* school = Panel(kTrainingSchool);
        ASSERT_NE(school, nullptr);
        EXPECT_EQ(Shown(school, "pap1"), c.pap1);
        EXPECT_EQ(Shown(school, "pap2"), c.pap2);
        EXPECT_EQ(Shown(school, "mon1"), c.mon1);
        EXPECT_EQ(Shown(school, "mon2"), c.mon2);
        EXPECT_EQ(Shown(school, "untV"), c.untV);
        EXPECT_EQ(Shown(school, "traV"), c.traV);
        school->GetWindow()->CloseAndFree();
    }
}

// Once oil is known the warehouse shows oil, fuel and power on its taller picture: the
// window and its picture grow, the six numbers of the lower rows move down by as much and
// the others stay.
TEST_F(BuildingPanels, WithOilTheWarehouseGrowsAndMovesItsLowerRowsDown) {
    const std::int32_t moved[] = {MakeId("hors"), MakeId("food"), MakeId("labo"),
                                  MakeId("grai"), MakeId("prod"), MakeId("live")};
    const std::int32_t kept[] = {MakeId("cott"), MakeId("coal"), MakeId("arma"), MakeId("name")};
    const auto top = [](TView* panel, std::int32_t tag) {
        TView* view = panel->FindSubView(tag);
        return view ? view->GetLocation().v : std::int16_t{-1};
    };
    const std::int32_t oilRow[] = {MakeId("oil "), MakeId("fuel"), MakeId("powe")};
    const auto shown = [](TView* panel, std::int32_t tag) {
        TView* view = panel->FindSubView(tag);
        return view && view->IsShown();
    };
    TBuildingView* plain = Panel(kWarehouseBuilding);
    ASSERT_NE(plain, nullptr);
    for (const std::int32_t tag : oilRow) EXPECT_FALSE(shown(plain, tag)) << tag;
    const std::int16_t height = plain->GetSize().v;
    const std::int16_t windowHeight = plain->GetWindow()->GetSize().v;
    std::map<std::int32_t, std::int16_t> tops;
    for (const std::int32_t tag : moved) tops[tag] = top(plain, tag);
    for (const std::int32_t tag : kept) tops[tag] = top(plain, tag);
    plain->GetWindow()->CloseAndFree();

    fTechs.techs.released.insert(19);
    TBuildingView* oily = Panel(kWarehouseBuilding);
    ASSERT_NE(oily, nullptr);
    for (const std::int32_t tag : oilRow) EXPECT_TRUE(shown(oily, tag)) << tag;
    EXPECT_EQ(dynamic_cast<TPicture*>(oily)->GetPictureId(), 9215);
    const std::int16_t grown = static_cast<std::int16_t>(oily->GetSize().v - height);
    EXPECT_GT(grown, 0);
    EXPECT_EQ(oily->GetWindow()->GetSize().v, windowHeight + grown);
    for (const std::int32_t tag : moved) EXPECT_EQ(top(oily, tag), tops[tag] + grown) << "moved " << tag;
    for (const std::int32_t tag : kept) EXPECT_EQ(top(oily, tag), tops[tag]) << "kept " << tag;
}

// The warehouse's numbers: each stock (livestock counts the fish too), the labour left
// and the power made.
TEST_F(BuildingPanels, TheWarehouseShowsTheStocksLabourAndPower) {
    Stock({{kCoal, 7}, {kFish, 3}, {kLivestock, 4}, {kArms, 12}});
    Labor(9);
    city->fPowerSupply = 6;
    fTechs.techs.released.insert(19);
    TBuildingView* warehouse = Panel(kWarehouseBuilding);
    ASSERT_NE(warehouse, nullptr);
    const auto value = [&](const char (&tag)[5]) {
        auto* number = Find<TNumberText>(warehouse, tag);
        return number ? number->GetValue() : -1;
    };
    EXPECT_EQ(value("coal"), 7);
    EXPECT_EQ(value("live"), 7);
    EXPECT_EQ(value("arma"), 12);
    EXPECT_EQ(value("labo"), 9);
    EXPECT_EQ(value("powe"), 6);
    Stock({{kCoal, 2}});
    warehouse->Refresh();
    EXPECT_EQ(value("coal"), 2);
}

// The warehouse as a player reads it, before oil and with it: every stock it shows, four
// digits long, is written in white on dark ground (the ground next to every pixel of the
// figure is dark), and left of it stands the stock's picture, drawn in ink. Before oil,
// where the oil, fuel and power would stand and no shown stock lies, there is only the
// paper.
TEST_F(BuildingPanels, TheWarehouseWritesEveryStockWhiteOnDarkBesideItsPicture) {
    const TextStyle style = MakeTextStyle(0, 9, 0);
    if (GetStyleFont(&style).file().empty()) GTEST_SKIP() << "no font file";
    const std::vector<PaletteEntry>* palette = fResources.GetGamePaletteEntries();
    ASSERT_NE(palette, nullptr);
    ASSERT_EQ(palette->size(), 256u);
    const auto luminance = [&](int x, int y) {
        const PaletteEntry& c = (*palette)[Pixel(x, y)];
        return 0.299 * c.red + 0.587 * c.green + 0.114 * c.blue;
    };
    for (std::int16_t c = 0; c < kCommodityCount; ++c) city->fWarehouse[static_cast<std::size_t>(c)] = 1888;
    Labor(1888);
    city->fPowerSupply = 1888;
    for (const bool oil : {false, true}) {
        SCOPED_TRACE(oil ? "with oil" : "before oil");
        if (oil) fTechs.techs.released.insert(19);
        // Opened as the city screen opens it: set up, then shown.
        TBuildingView* warehouse = ShowBuildingWindow(kWarehouseBuilding, city, false, nullptr, false);
        ASSERT_NE(warehouse, nullptr);
        warehouse->GetWindow()->ForceRedraw();
        h.headless.drain();
        const Point corner = warehouse->GetWindow()->GetLocation();
        const auto frameOf = [&](TView* view) {
            Rect frame;
            view->GetGlobalFrame(frame);
            return Rect{frame.left + corner.h, frame.top + corner.v, frame.right + corner.h, frame.bottom + corner.v};
        };
        std::vector<Rect> shown;
        TSubViewIterator it(warehouse);
        for (TView* view = it.First(); it.More(); view = it.Next()) {
            if (!dynamic_cast<TNumberText*>(view) || !view->IsShown()) continue;
            const Rect frame = frameOf(view);
            shown.push_back(frame);
            SCOPED_TRACE("the stock at " + std::to_string(frame.left) + "," + std::to_string(frame.top));
            int ink = 0, light = 0;
            for (int y = frame.top; y < frame.bottom; ++y)
                for (int x = frame.left; x < frame.right; ++x) {
                    if (Pixel(x, y) != 0) continue;
                    ++ink;
                    for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
                        if (Pixel(x + dx, y + dy) != 0 && luminance(x + dx, y + dy) >= 100) ++light;
                }
            EXPECT_GT(ink, 20) << "no figure";
            EXPECT_EQ(light, 0) << "light ground beside the white figure";
            int drawn = 0; // the picture's ink, left of the figure
            for (int y = frame.top + 4; y < frame.top + 15; ++y)
                for (int x = frame.left - 14; x < frame.left - 2; ++x) drawn += luminance(x, y) < 60;
            EXPECT_GT(drawn, 15) << "no picture left of the figure";
        }
        EXPECT_EQ(shown.size(), oil ? 22u : 19u);
        if (!oil)
            for (const auto& [tag, name] : {std::pair{MakeId("oil "), "oil"}, {MakeId("fuel"), "fuel"}, {MakeId("powe"), "power"}}) {
                TView* hidden = warehouse->FindSubView(tag);
                ASSERT_NE(hidden, nullptr);
                const Rect frame = frameOf(hidden);
                int dark = 0;
                for (int y = frame.top; y < frame.bottom; ++y)
                    for (int x = frame.left - 14; x < std::min<int>(frame.right, corner.h + warehouse->GetSize().h - 8); ++x) {
                        bool elsewhere = false;
                        for (const Rect& r : shown)
                            elsewhere = elsewhere || (x >= r.left - 16 && x <= r.right && y >= r.top && y <= r.bottom + 1);
                        if (!elsewhere && luminance(x, y) < 110) ++dark;
                    }
                EXPECT_EQ(dark, 0) << "a plate or picture where the hidden " << name << " would stand";
            }
        warehouse->GetWindow()->CloseAndFree();
    }
}

// The "or" between a factory's two inputs stands in the middle of its plate, the plate the
// window's picture lays under the caption's box: a 12-point word of small letters drawn
// from the box's top-left sat on its lower edge and against its left end.
TEST_F(BuildingPanels, TheOrBetweenTwoInputsStandsInTheMiddleOfItsPlate) {
    const TextStyle style = MakeTextStyle(0, 12, 0);
    if (GetStyleFont(&style).file().empty()) GTEST_SKIP() << "no font file";
    for (const std::int16_t building : {kTextileMill, kFactory, kLumberMill, kCannery}) {
        SCOPED_TRACE(building);
        TBuildingView* panel = Panel(building);
        ASSERT_NE(panel, nullptr);
        TView* either = Find(panel, "or  ");
        ASSERT_TRUE(either && either->IsShown());
        panel->GetWindow()->ForceRedraw();
        h.headless.drain();
        Rect frame;
        either->GetGlobalFrame(frame);
        const Point corner = panel->GetWindow()->GetLocation();
        frame = Rect{frame.left + corner.h, frame.top + corner.v, frame.right + corner.h, frame.bottom + corner.v};
        // The plate: the commonest index in the box; the ink: the caption's white (index 0).
        std::map<std::uint8_t, int> counts;
        for (int y = frame.top; y < frame.bottom; ++y)
            for (int x = frame.left; x < frame.right; ++x) ++counts[Pixel(x, y)];
        std::uint8_t plate = 0;
        for (const auto& [index, count] : counts)
            if (count > counts[plate]) plate = index;
        constexpr std::uint8_t ink = 0;
        ASSERT_NE(plate, ink);
        Rect box{frame.right, frame.bottom, frame.left, frame.top};
        for (int y = frame.top; y < frame.bottom; ++y)
            for (int x = frame.left; x < frame.right; ++x)
                if (Pixel(x, y) == ink) box = Rect{std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
                                                   std::max(box.bottom, y + 1)};
        ASSERT_LT(box.left, box.right) << "no ink in the box";
        EXPECT_LE(std::abs((box.top - frame.top) - (frame.bottom - box.bottom)), 1) << "ink rows " << box.top - frame.top
                                                                                      << " to " << box.bottom - frame.top;
        EXPECT_LE(std::abs((box.left - frame.left) - (frame.right - box.right)), 1) << "ink columns " << box.left - frame.left
                                                                                      << " to " << box.right - frame.left;
    }
}

} // namespace
} // namespace city_screen_test
