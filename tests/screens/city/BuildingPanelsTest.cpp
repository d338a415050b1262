// The building windows' marks of what the city lacks and the expansion flag.

#include <gtest/gtest.h>

#include "CityScreenFixture.h"
#include "screens/city/BuildingViews.h"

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

} // namespace
} // namespace city_screen_test
