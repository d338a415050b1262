// The capital chosen on the map: the site view's scroll limits and its answers to clicks,
// the place-city dialog's layout and the workers a site's food feeds, and the templates.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BuiltTemplates.h"
#include "ViewMgrTestSupport.h"
#include "economy/City.h"
#include "economy/GreatPower.h"
#include "gfx/PaletteRoles.h"
#include "map/HexGeometry.h"
#include "map/MapMgr.h"
#include "map/Town.h"
#include "screens/map/MapUberPicture.h"
#include "screens/tech/CitySite.h"
#include "framework/DeluxeText.h"
#include "services/Text.h"
#include "support/EnglishStrings.h"
#include "screens/toolbar/IconBar.h"
#include "services/GameObjects.h"
#include "services/Services.h"

namespace city_site_test {

namespace {

constexpr int kCols = HexGrid::kColumns;
constexpr int Tile(int column, int row) { return row * kCols + column; }

TEST(CitySiteTemplates, TheSiteScreenItsDialogAndTheProvinceEditorBuildTheirViews) {
    BuiltTemplates templates;
    for (const auto& [number, views] : {std::pair{952, 5}, {953, 8}, {965, 10}}) {
        SCOPED_TRACE(number);
        Tree tree(templates.Build(static_cast<TemplateNumber>(number)));
        ASSERT_NE(tree.root, nullptr);
        EXPECT_EQ(CountTemplateViews(tree.root), views);
    }
    Tree screen(templates.Build(952));
    EXPECT_NE(dynamic_cast<TCitySiteView*>(screen.Find("DLOG")), nullptr);
    EXPECT_EQ(screen.Find("DOOG"), nullptr);
    Tree dialog(templates.Build(953));
    EXPECT_NE(dynamic_cast<TPlaceCityDialog*>(dialog.Find("DLOG")), nullptr);
    Tree editor(templates.Build(965));
    TView* type = editor.Find("type");
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->CountSubViews(), 1) << "'city' stands inside 'town'";
    EXPECT_EQ(editor.Find("city")->GetSuperView(), editor.Find("town"));
    EXPECT_NE(editor.Find("fort"), nullptr);
}

TEST(PlaceCity, FoodFeedsWorkersGrainProduceGrainThenFishOrLivestock) {
    const struct {
        int grain, produce, fish, livestock, fed;
    } cases[] = {
        {8, 0, 0, 0, 4},   // all grain: every other worker finds grain, the rest go hungry
        {2, 1, 0, 1, 4},   // one full round
        {4, 2, 1, 1, 8},
        {0, 0, 0, 0, 0},
        {0, 4, 0, 0, 1},   // only produce: the second worker is fed, the others find no grain or meat
        {2, 1, 2, 0, 4},   // fish serves the fourth step
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.grain) + " " + std::to_string(c.produce) + " " + std::to_string(c.fish) + " " +
                     std::to_string(c.livestock));
        EXPECT_EQ(WorkersFed(c.grain, c.produce, c.fish, c.livestock), c.fed);
    }
}

// The text under the site's goods says what each count counts: the workers fed, out of so
// much food; the food is never called workers ("Food here feeds 0 of 3 workers" stood beside
// a fish of 3) and one worker is not "1 workers".
TEST(PlaceCity, TheFoodTextSaysWhatEachCountCounts) {
    const ScopedEnglishStrings english;
    ASSERT_TRUE(english.Opened());
    for (const auto& [fed, food] : {std::pair{0, 3}, std::pair{1, 4}, std::pair{4, 8}}) {
        const std::string fedText = std::to_string(fed), foodText = std::to_string(food);
        const std::string text = ExpandTextTemplate(
            GetGameString(TPlaceCityDialog::kSustenanceList, TPlaceCityDialog::kSustenanceEntry), {fedText, foodText});
        EXPECT_NE(text.find(fedText), std::string::npos) << text;
        EXPECT_NE(text.find(foodText), std::string::npos) << text;
        EXPECT_EQ(text.find(foodText + " worker"), std::string::npos) << "the food is counted as workers: " << text;
        EXPECT_EQ(text.find("1 workers"), std::string::npos) << text;
    }
}

// A world of sea (sea-zone owner 23) holding the local power's block of land, columns
// 20..29 and rows 10..17, with one foreign tile jutting into the sea north of it.
class CitySiteTest : public ViewMgrFixture {
protected:
    static constexpr std::int16_t kPower = 2;
    static constexpr std::int16_t kForeign = 4;

    CitySiteTest() {
        fMap.ClearWorld();
        for (TileRec& tile : fMap.fTiles) {
            tile.fTerrain = kTerrainSea;
            tile.fOwner = kFirstSeaZoneOwner;
            tile.fProvince = -1;
        }
        for (int row = 10; row <= 17; ++row)
            for (int column = 20; column <= 29; ++column) Land(Tile(column, row), kPower);
        Land(Tile(24, 9), kForeign);
        fMap.fTiles[Tile(20, 14)].fTerrain = kTerrainHills;
        gMapMgr = &fMap;
        gSimMgr->fLocalPower = kPower;
        fPrevious = Services().viewMgr;
        Services().viewMgr = fVm;
        fDisplay->SetMessageHandler([this](const std::string& text, std::int32_t) { fMessages.push_back(text); });
        for (const TemplateNumber number : {952, 953})
            TestTemplates()[number] = [this, number] { return fTemplates.Build(number); };
        fTown.Init("Placeholder", 0, true, kPower);
    }
    ~CitySiteTest() override {
        Services().viewMgr = fPrevious;
        gMapMgr = nullptr;
    }

    void Land(int tile, std::int16_t owner) {
        TileRec& rec = fMap.fTiles[static_cast<std::size_t>(tile)];
        rec.fTerrain = kTerrainOpen;
        rec.fOwner = static_cast<std::uint8_t>(owner);
        rec.fProvince = 7;
    }
    TCitySiteView* Site() { return dynamic_cast<TCitySiteView*>(Main()->FindSubView(MakeId("DLOG"))); }
    // The scroll limits: lowest and highest column, lowest and highest row.
    static std::vector<int> Limits(const TCitySiteView& site) {
        return {site.fLowColumn, site.fHighColumn, site.fLowRow, site.fHighRow};
    }
    void Drain() {
        while (fHeadless.loop().handleWaiting()) {
        }
    }
    void ClickLater(const char* tag) {
        fHeadless.loop().post([this, tag] {
            TWindow* window = gWindowList.front();
            const Point at = On(window->FindSubView(IdOf(tag)));
            Click(at.h, at.v);
        });
    }

    TMapMgr fMap;
    BuiltTemplates fTemplates;
    TTown fTown;
    IViewMgr* fPrevious = nullptr;
    std::vector<std::string> fMessages;
    TestStrings fSiteStrings{{
        {GameStringId(TCitySiteView::kRefusalList, 0), "own land"},
        {GameStringId(TCitySiteView::kRefusalList, 1), "no site"},
        {GameStringId(TCitySiteView::kRefusalList, 2), "foreign shore"},
        {GameStringId(TCitySiteView::kRefusalList, 3), "sea"},
        {GameStringId(TPlaceCityDialog::kSustenanceList, TPlaceCityDialog::kSustenanceEntry), "[1] of [2]"},
        {GameStringId(TCitySiteView::kSiteHelpList, TCitySiteView::kSiteHelpEntry), "site help"},
    }};
};

// The screen tells the player what to do: the site map's help stands in the info bar while
// the pointer is over the map, and the mini-map stands in the side bar.
TEST_F(CitySiteTest, TheSiteScreenShowsItsHelpInTheInfoBarAndTheMiniMapInTheSideBar) {
    fVm->ShowScreen(952, kPower);
    TCitySiteView* site = Site();
    ASSERT_NE(site, nullptr);
    ASSERT_NE(Main()->FindSubView(MakeId("curs")), nullptr);
    EXPECT_EQ(gInfoBar, dynamic_cast<TInfoBar*>(Main()->FindSubView(MakeId("curs"))));
    site->HandleCursor(Point{100, 100}, nullptr);
    auto* bar = dynamic_cast<TInfoBarText*>(Main()->FindSubView(MakeId("curs")));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->Text(), "site help") << "the pointer over the map";
    auto* screen = dynamic_cast<TMapUberPicture*>(Main()->FindSubView(kMainViewId));
    ASSERT_NE(screen, nullptr);
    EXPECT_NE(screen->fMiniMap, nullptr);
}

// A country whose middle lies far inland: the map opens on the site nearest that middle,
// not on provinces where no click can found the capital.
TEST_F(CitySiteTest, TheSiteMapOfACountryWithAnInlandMiddleOpensOnItsNearestSite) {
    for (int row = 10; row <= 40; ++row)
        for (int column = 20; column <= 45; ++column) Land(Tile(column, row), kPower);
    fVm->ShowScreen(952, kPower);
    TCitySiteView* site = Site();
    ASSERT_NE(site, nullptr);
    const std::int16_t centre = static_cast<std::int16_t>(fMap.GetCountryCenterTile(kPower));
    const std::int16_t nearest = site->NearestSite(centre);
    ASSERT_GE(nearest, 0);
    EXPECT_FALSE(fMap.HasOwnSeaAccess(centre)) << "the middle is inland";
    EXPECT_TRUE(site->ShowsSite());
    EXPECT_TRUE(site->IsTileVisible(nearest));
    // The block's west coast is the nearest: a column 20 tile in the middle rows.
    EXPECT_EQ(nearest % kCols, 20);

    // A country with no site at all keeps the view on its middle.
    for (TileRec& tile : fMap.fTiles)
        if (tile.fOwner == kPower) tile.fTerrain = kTerrainHills;
    EXPECT_EQ(site->NearestSite(centre), -1);
}

// The refusals reach the player through the program's own wiring: the display manager's
// messages are the view manager's notices.
TEST_F(CitySiteTest, ARefusalIsShownAsTheViewManagersNotice) {
    fDisplay->SetMessageHandler(nullptr);
    SetProgramManager(ProgramManagerKind::kDisplay, fDisplay);
    fVm->ShowScreen(952, kPower);
    TCitySiteView* site = Site();
    ASSERT_NE(site, nullptr);
    const std::size_t before = Boxes().size();
    site->ClickTile(static_cast<std::int16_t>(Tile(10, 10)), 1);
    ASSERT_EQ(Boxes().size(), before + 1) << "the notice (its window is missing: a box)";
    EXPECT_EQ(Boxes().back().text, "sea");
    SetProgramManager(ProgramManagerKind::kDisplay, nullptr);
    gDisplayMgr = fDisplay;
}

TEST_F(CitySiteTest, TheSiteScreenScrollsOnlyOverTheCountryWithAMarginAndStopsAtItsEdges) {
    fVm->ShowScreen(952, kPower);
    TCitySiteView* site = Site();
    ASSERT_NE(site, nullptr);
    EXPECT_EQ(Limits(*site), (std::vector<int>{19, 23, 9, 12}));
    const struct {
        int column, row, expectColumn, expectRow;
    } cases[] = {
        {0, 0, 19, 9},     // far up and left
        {60, 50, 23, 12},  // far down and right
        {21, 10, 21, 10},  // inside
        {-1, 11, 19, 11},  // left of column 0
    };
    for (const auto& c : cases) {
        site->ScrollTo(static_cast<std::int16_t>(c.column), static_cast<std::int16_t>(c.row));
        EXPECT_EQ(site->LeftColumn(), c.expectColumn) << c.column << "," << c.row;
        EXPECT_EQ(site->TopRow(), c.expectRow) << c.column << "," << c.row;
    }
}

// A country narrower and shorter than the view (8 by 7 tiles): its limits cross, the lower
// bounds apply first and the upper ones win, so wherever the map is asked to go the country
// stands in the view's lower right with its one tile of margin, whole.
TEST_F(CitySiteTest, ASmallCountryStandsInTheViewsLowerRightWhereverTheMapIsAsked) {
    for (TileRec& tile : fMap.fTiles)
        if (tile.fOwner == kPower) tile.fOwner = kForeign;
    for (int row = 20; row <= 22; ++row)
        for (int column = 30; column <= 32; ++column) Land(Tile(column, row), kPower);
    fVm->ShowScreen(952, kPower);
    TCitySiteView* site = Site();
    ASSERT_NE(site, nullptr);
    EXPECT_EQ(Limits(*site), (std::vector<int>{29, 26, 19, 17}));
    for (const Point asked : {Point{0, 0}, Point{28, 18}, Point{60, 50}, Point{31, 21}}) {
        site->ScrollTo(static_cast<std::int16_t>(asked.h), static_cast<std::int16_t>(asked.v));
        EXPECT_EQ(site->LeftColumn(), 26) << asked.h << "," << asked.v;
        EXPECT_EQ(site->TopRow(), 17) << asked.h << "," << asked.v;
        for (int row = 20; row <= 22; ++row)
            for (int column = 30; column <= 32; ++column)
                EXPECT_TRUE(site->IsTileVisible(static_cast<std::int16_t>(Tile(column, row)))) << column << "," << row;
    }
}

TEST_F(CitySiteTest, AtTheMapsCornerTheMarginWrapsAcrossTheSeamButStopsAtRowZero) {
    for (int row = 0; row <= 3; ++row)
        for (int column = 0; column <= 3; ++column) Land(Tile(column, row), kPower);
    fVm->ShowScreen(952, kPower);
    TCitySiteView* site = Site();
    ASSERT_NE(site, nullptr);
    site->ScrollTo(-5, -5);
    EXPECT_EQ(site->LeftColumn(), 107) << "one column beyond the land, across the seam";
    EXPECT_EQ(site->TopRow(), 0) << "no row above row 0";
}

TEST_F(CitySiteTest, AClickOnATileTheCapitalCannotTakeIsRefusedWithItsReason) {
    ASSERT_TRUE(fMap.HasSeaAccess(Tile(24, 10)));
    ASSERT_FALSE(fMap.HasOwnSeaAccess(Tile(24, 10)));
    fVm->ShowScreen(952, kPower);
    TCitySiteView* site = Site();
    ASSERT_NE(site, nullptr);
    site->SetTown(&fTown);
    const struct {
        const char* name;
        int tile;
        const char* message;
    } cases[] = {
        {"foreign land", Tile(24, 9), "own land"},
        {"sea", Tile(10, 10), "sea"},
        {"own hills on the coast", Tile(20, 14), "no site"},
        {"own land inland", Tile(25, 14), "no site"},
        {"own coast on a foreign shore", Tile(24, 10), "foreign shore"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fMessages.clear();
        const int beeps = fHeadless.backend().beeps();
        site->ClickTile(static_cast<std::int16_t>(c.tile), 1);
        EXPECT_EQ(fMessages, (std::vector<std::string>{c.message}));
        EXPECT_EQ(fHeadless.backend().beeps(), beeps + 1);
        EXPECT_EQ(fTown.Tile(), 0);
    }
    EXPECT_EQ(fSteps.steps, 0);
}

TEST_F(CitySiteTest, AnOwnCoastPosesTheDialogOkFoundsTheCapitalAndGoesOnCancelFoundsNothing) {
    const int coast = Tile(20, 13);
    ASSERT_TRUE(fMap.HasOwnSeaAccess(coast));
    fVm->ShowScreen(952, kPower);
    TCitySiteView* site = Site();
    ASSERT_NE(site, nullptr);
    site->SetTown(&fTown);

    ClickLater("cncl");
    site->ClickTile(static_cast<std::int16_t>(coast), 1);
    Drain();
    EXPECT_EQ(fTown.Tile(), 0) << "cancelled: the town has no tile";
    EXPECT_EQ(fMap.fTiles[coast].fSite & kSiteCapitalCity, 0);
    EXPECT_EQ(fSteps.steps, 0);

    std::string sustenance;
    fHeadless.loop().post([&] {
        TWindow* window = gWindowList.front();
        if (auto* text = dynamic_cast<TStaticText*>(window->FindSubView(MakeId("sust")))) sustenance = text->Text();
    });
    ClickLater("okay");
    site->ClickTile(static_cast<std::int16_t>(coast), 1);
    Drain();
    EXPECT_EQ(fTown.Tile(), coast);
    EXPECT_NE(fMap.fTiles[coast].fSite & kSiteCapitalCity, 0);
    EXPECT_EQ(fSteps.steps, 1) << "the next phase is posted";
    EXPECT_NE(sustenance.find(" of "), std::string::npos);
    EXPECT_TRUE(fMessages.empty());
}

TEST_F(CitySiteTest, TheDialogLaysOutOneNumberedItemPerCommodityAndGrowsToFitThem) {
    TWindow* window = dynamic_cast<TWindow*>(fTemplates.Build(953));
    ASSERT_NE(window, nullptr);
    auto* dialog = dynamic_cast<TPlaceCityDialog*>(window->FindSubView(MakeId("DLOG")));
    ASSERT_NE(dialog, nullptr);
    const Point okay = window->FindSubView(MakeId("okay"))->GetLocation();
    fTown.SetTile(static_cast<std::int16_t>(Tile(20, 13)));
    for (const int tile : {Tile(20, 13), Tile(21, 13)}) fMap.fTiles[static_cast<std::size_t>(tile)].fSpecials[0] = kCotton;
    fMap.fTiles[static_cast<std::size_t>(Tile(20, 12))].fSpecials[0] = kWool;
    dialog->Setup(&fTown);
    int items = 0;
    for (TView* view : Subviews(dialog))
        if (const auto* item = dynamic_cast<TNumberedItem*>(view)) {
            ++items;
            // The counts stand beside the icons on the pale parchment: never in white.
            EXPECT_NE(gfx::palette_roles::kTextCodeIndex.at(static_cast<std::size_t>(item->GetNumberCode())), gfx::palette_roles::kWhite);
        }
    int expected = 0;
    for (int c = 0; c < kCommodityCount; ++c) expected += fTown.Total(c) != 0;
    EXPECT_EQ(items, expected);
    EXPECT_GT(items, 0);
    const int grow = ((expected * 44) / (328 - 32) + 1) * 32;
    EXPECT_EQ(window->GetSize().v, 175 + grow);
    EXPECT_EQ(window->FindSubView(MakeId("okay"))->GetLocation().v, okay.v + grow);
    window->Free();
}

} // namespace

} // namespace city_site_test
