// The diplomacy screens: their templates as the game builds them, the political map's
// geometry, masks and marker cells, the panels' click actions, the desk's texts and waits,
// and the council's vote classes and ticker.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../framework/ViewTestSupport.h"
#include "BuiltTemplates.h"
#include "framework/Animator.h"
#include "framework/Window.h"
#include "gfx/QuickDraw.h"
#include "screens/diplomacy/CouncilView.h"
#include "screens/diplomacy/DiploDesk.h"
#include "screens/diplomacy/DiplomacyMapView.h"
#include "screens/diplomacy/DiplomacyPanels.h"
#include "screens/diplomacy/MinisterViews.h"

namespace diplomacy_screens_test {

namespace {

// Builds the diplomacy templates and checks their views, then tests the map's lookup tables,
// country masks and council vote classes directly. This helper counts a view together with
// everything below it, so a lone view counts 1, and the template test compares that total with a
// fixed number. The panel tests build template 2008 and drive its map view, which passes from
// panel to panel and keeps its current action, parameter and mode between steps. The table, mask
// and vote tests use plain functions and need no view fixture.
int CountViews(TView* view) {
    int count = 1;
    TSubViewIterator it(view);
    for (TView* sub = it.First(); it.More(); sub = it.Next()) count += CountViews(sub);
    return count;
}

class DiplomacyTemplates : public ViewFixture {
protected:
    BuiltTemplates fTemplates;
};

TEST_F(DiplomacyTemplates, EachBuildsWithItsViewCountAndRootClass) {
    const struct {
        TemplateNumber number;
        int views;
        const char* mainClass;
    } cases[] = {
        {2008, 59, "TDiplomacyMapView"}, {2016, 26, "TCouncilView"},        {2017, 6, "TNominationView"},
        {8450, 14, "TDiploDeskPicture"}, {8900, 10, "TForeignMinisterView"}, {9600, 7, "TDefenseMinisterView"},
        {9700, 7, "TInteriorMinisterView"}, {8930, 4, "TForeignNotesView"}, {8940, 4, "TMerchantMarineView"},
        {8950, 4, "TMiniDealBookView"},  {8960, 4, "TExportsView"},         {8990, 4, "TBookView"},
        {9610, 4, "TDefenseNotesView"},  {9710, 4, "TInteriorNotesView"},   {9720, 4, "TTreasuriesView"},
        {9480, 6, "TPicture"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        Tree tree(fTemplates.Build(c.number));
        ASSERT_NE(tree.root, nullptr);
        // A book writes its first page when it is made: the template's views are the rest.
        if (auto* book = dynamic_cast<TBookView*>(tree.Find("DLOG"))) book->ClearPage();
        EXPECT_EQ(CountViews(tree.root), c.views);
        // Some roots hold their main view under "main", others under "DLOG"; "main" wins where
        // both exist.
        TView* main = tree.Find("main") ? tree.Find("main") : tree.Find("DLOG");
        ASSERT_NE(main, nullptr);
        // The runtime class name has to match exactly, where a cast would also accept a derived
        // class.
        EXPECT_STREQ(main->GetRuntimeClass()->name, c.mainClass);
    }
}

TEST_F(DiplomacyTemplates, TheDiplomacyScreenFindsItsTradePanelFirstAndShowsOnlyTheInformationPanel) {
    Tree tree(fTemplates.Build(2008));
    ASSERT_NE(tree.root, nullptr);
    EXPECT_NE(dynamic_cast<TTradePanelView*>(tree.Find("trad")), nullptr);
    for (const char* tag : {"info", "trty", "gran", "trad", "coun"}) {
        SCOPED_TRACE(tag);
        const Point at = tree.Find(tag)->GetLocation();
        EXPECT_EQ(at.h, 57);
        // All five panels share the same left edge. The one on show stands at 354 and the others
        // are parked at 800, so switching is a matter of moving them.
        EXPECT_EQ(at.v, std::string(tag) == "info" ? 354 : 800);
    }
    // The map view found its panels and starts on the information panel, selecting.
    auto* map = dynamic_cast<TDiplomacyMapView*>(tree.Find("main"));
    ASSERT_NE(map, nullptr);
    // The panel number follows the order of the tags above: "trad" is number 3, counting from 0.
    EXPECT_EQ(map->Panel(3), tree.Find("trad"));
    EXPECT_EQ(map->GetClickAction(), TDiplomacyMapView::kActionSelect);
}

TEST_F(DiplomacyTemplates, PanelSwitchesSetTheirDefaultsAndRadioButtonsSetTheAction) {
    Tree tree(fTemplates.Build(2008));
    auto* map = dynamic_cast<TDiplomacyMapView*>(tree.Find("main"));
    ASSERT_NE(map, nullptr);
    // One step of a sequence run on a single map view, so each step starts from the state the one
    // before left behind. Adding or moving a step can change what the later ones test.
    struct Step {
        int panel;
        const char* button; // null: the defaults of the switch
        std::int32_t action;
        std::int16_t parameter;
        std::int32_t mode;
    };
    // Choosing "doc6" on panel 2 sets parameter 3; after a visit to panel 3, the return to panel 2
    // must give 0 again, which shows that a switch resets the choice.
    const Step steps[] = {
        {1, nullptr, 14, 0, 4}, {1, "scr1", 3, 0, 4}, {1, "scr6", 15, 0, 4},
        {2, nullptr, 7, 0, 1},  {2, "doc5", 8, 2, 1}, {2, "doc6", 7, 3, 1},
        {3, nullptr, 9, 95, 2}, {3, "trag", 11, 300, 2}, {3, "traf", 9, 0, 2},
        {2, nullptr, 7, 0, 1}, // back to grants: 'doc0' again, whatever was chosen before
        {4, nullptr, 7, 0, 5},  {0, nullptr, 13, 0, 0},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::to_string(s.panel) + (s.button ? s.button : ""));
        if (s.button) {
            TView* button = tree.Find(s.button);
            ASSERT_NE(button, nullptr);
            // The event goes straight to the panel with the button as its sender, as if the radio
            // button had been chosen, without a mouse click.
            map->Panel(s.panel)->DoEvent(kEventRadio, button, nullptr);
        } else {
            map->SelectPanel(s.panel);
        }
        EXPECT_EQ(map->GetShownPanel(), s.panel);
        EXPECT_EQ(map->GetClickAction(), s.action);
        // The parameter counts for actions 7 to 11 alone; the 0 in the other rows is a filler and
        // is not compared.
        if (s.action >= 7 && s.action <= 11) {
            EXPECT_EQ(map->GetActionParameter(), s.parameter);
        }
        EXPECT_EQ(map->GetMode(), s.mode);
    }
}

TEST(DiplomacyMapTables, TilesMapToFivePixelsPerTileInsideTheMapRect) {
    // The map is 108 tiles wide and starts at (49, 45). Tile 107 ends the first row at 49 + 107 *
    // 5 = 584, tile 108 starts the next one at 45 + 5 = 50, and the last tile lies in row 59 at 45
    // + 295 = 340.
    const struct {
        std::int32_t tile;
        Point point;
    } cases[] = {{0, {49, 45}}, {107, {584, 45}}, {108, {49, 50}}, {108 * 59 + 107, {584, 340}}};
    for (const auto& c : cases) {
        const Point p = DiplomacyTilePoint(c.tile);
        EXPECT_EQ(p.h, c.point.h) << c.tile;
        EXPECT_EQ(p.v, c.point.v) << c.tile;
    }
}

TEST(DiplomacyMapTables, MarkerCellsAndTreatyColours) {
    // The second four grants are the first four plus 16384, and their cells are four higher: 1000
    // gives 13 and 17384 gives 17. An amount not in the table, such as 2000, gives -1, no marker.
    const struct {
        std::int16_t grant;
        std::int16_t cell;
    } grants[] = {{1000, 13}, {3000, 14}, {5000, 15}, {10000, 16}, {17384, 17}, {19384, 18}, {21384, 19},
                  {26384, 20}, {-1, -1}, {2000, -1}};
    for (const auto& g : grants) EXPECT_EQ(GrantMarkerCell(g.grant), g.cell) << g.grant;
    const std::int16_t policies[] = {95, 90, 75, 50, 25, 0, 300};
    // The order of the list matters, as the cell is the position plus 5: 95 gives cell 5 and 300
    // gives cell 11.
    for (std::int16_t k = 0; k < 7; ++k) EXPECT_EQ(TradePolicyMarkerCell(policies[k]), k + 5);
    EXPECT_EQ(TradePolicyMarkerCell(100), -1);
    EXPECT_EQ(TradePolicyMarkerCell(60), -1);
    // The cells do not follow the codes in order, and 301 and 306 share cell 4, so a code cannot
    // be found back from its cell.
    const std::int16_t codes[][2] = {{301, 4}, {302, 3}, {303, 2}, {304, 0}, {305, 1}, {306, 4}, {307, 21}, {308, 22}, {-1, -1}};
    for (const auto& c : codes) EXPECT_EQ(ProposalMarkerCell(c[0]), c[1]) << c[0];
    const std::int16_t statuses[][2] = {{2, 65}, {3, 66}, {4, 67}, {5, 64}, {6, 68}, {7, 64}};
    for (const auto& s : statuses) EXPECT_EQ(TreatyColourCode(s[0]), s[1]) << s[0];
    // The same pair as in the panel test, where "trag" sets action 11 with parameter 300.
    EXPECT_EQ(TradeLevelAction(300), 11);
    for (const std::int16_t level : kTradePolicyLevels) EXPECT_NE(TradeLevelAction(level), 10);
}

TEST(DiplomacyMapTables, AMaskHoldsTheRegionsPixelsLeastSignificantBitFirst) {
    RgnHandle region = NewRgn();
    SetRectRgn(region, 50, 46, 53, 48); // 3 by 2 pixels
    RgnHandle second = NewRgn();
    SetRectRgn(second, 60, 47, 61, 48); // one pixel further right
    UnionRgn(region, second, region);
    const CountryMask mask = BuildCountryMask(region);
    EXPECT_EQ(mask.bounds.left, 50);
    EXPECT_EQ(mask.bounds.right, 66); // 11 wide rounded up to 16
    EXPECT_EQ(mask.RowBytes(), 2);
    // Two rows of two bytes each, stored row after row, so bits[2] begins the row at y 47.
    ASSERT_EQ(mask.bits.size(), 4u);
    // The pixels at x 50, 51 and 52 are bits 0, 1 and 2 of the first byte: 1 + 2 + 4 = 7.
    EXPECT_EQ(mask.bits[0], 0x07);
    EXPECT_EQ(mask.bits[1], 0x00);
    EXPECT_EQ(mask.bits[2], 0x07);
    EXPECT_EQ(mask.bits[3], 0x04); // x 60 = left + 8 + 2
    EXPECT_TRUE(mask.Test(60, 47));
    EXPECT_FALSE(mask.Test(60, 46));
    // A point left of the bounds must be answered with false, not looked up in the bytes.
    EXPECT_FALSE(mask.Test(49, 46));
    EXPECT_TRUE(BuildCountryMask(nullptr).Empty());
    DisposeRgn(second);
    DisposeRgn(region);
}

// A country with a hole (a lake, another country inside it) and a part apart: a pixel is in
// the mask exactly when it is in the region.
TEST(DiplomacyMapTables, AMaskHoldsEveryPixelOfARegionWithAHoleAndAPartApart) {
    RgnHandle region = NewRgn();
    RgnHandle part = NewRgn();
    SetRectRgn(region, 100, 60, 140, 90);
    SetRectRgn(part, 110, 70, 125, 80);
    // Cuts the hole; the same handle then serves for the separate part, so the order of these
    // calls matters.
    DiffRgn(region, part, region);
    SetRectRgn(part, 150, 85, 157, 99);
    UnionRgn(region, part, region);
    const CountryMask mask = BuildCountryMask(region);
    int inside = 0;
    // The scan goes past the region on all sides, so that pixels outside the mask's bounds are
    // compared too.
    for (std::int32_t y = 55; y < 105; ++y)
        for (std::int32_t x = 95; x < 170; ++x) {
            const Point p{x, y};
            // Stops at the first wrong pixel, since a faulty mask could otherwise report
            // thousands.
            ASSERT_EQ(mask.Test(x, y), PtInRgn(&p, region)) << x << "," << y;
            inside += mask.Test(x, y) ? 1 : 0;
        }
    // 1200 for the rectangle, less 150 for the hole, plus 98 for the part apart, which overlaps
    // nothing: 1148. The count also proves that the scan met the whole region.
    EXPECT_EQ(inside, 40 * 30 - 15 * 10 + 7 * 14);
    DisposeRgn(part);
    DisposeRgn(region);
}

TEST(CouncilVoteClasses, CandidatesTheirDependentsOtherPowersAndOtherMinors) {
    // The country comes first, then the two candidates. Either candidate is class 0, whichever
    // place it holds, and great power 2, being neither, is class 2.
    EXPECT_EQ(TCouncilView::VoteClass(1, 1, 4), 0);
    EXPECT_EQ(TCouncilView::VoteClass(4, 1, 4), 0);
    EXPECT_EQ(TCouncilView::VoteClass(2, 1, 4), 2);
    // A minor that does not exist here counts as independent: never class 1.
    EXPECT_EQ(TCouncilView::VoteClass(9, 1, 4), 3);
}

} // namespace

} // namespace diplomacy_screens_test
