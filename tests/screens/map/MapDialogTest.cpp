// The close-up map on its own in a plain window: tile <-> view geometry, scrolling, the
// cursor tracking and click routing of the world view with recording managers, the reveal
// pause, and the tile cache behind the drawing.

#include "screens/map/MapDialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "../../framework/ViewTestSupport.h"
#include "../AnsweredMapDialog.h"
#include "framework/Command.h"
#include "map/HexGeometry.h"
#include "map/MapMgr.h"
#include "map/Ocean.h"
#include "map/Unit.h"
#include "engine/SimMgr.h"
#include "framework/Animation.h"
#include "framework/Animator.h"
#include "framework/WorldMaker.h"
#include "gfx/Dib.h"
#include "gfx/PaletteRoles.h"
#include "gfx/QuickDraw.h"
#include "gfx/ResourceMgr.h"
#include "support/paths/TestPaths.h"
#include "port/plat/Platform.h"
#include "screens/MacViewMgr.h"
#include "screens/ViewMgr.h"
#include "services/Preferences.h"
#include "services/TurnEngine.h"
#include "port/plat/Keys.h"

namespace map_dialog_test {

namespace {

constexpr int kCols = HexGrid::kColumns;

int Tile(int column, int row) { return row * kCols + column; }

// A map screen that holds a mode and counts what the view asks of it.
class TTestMapScreen : public TView, public IMapScreenLink {
public:
    std::int16_t Mode() const override { return fMode; }
    plat::CursorId MapCursor(std::int16_t) const override { return plat::kWaitCursor; }
    void SelectNextUnit() override { ++fNextUnits; }
    void RedrawMapTile(std::int16_t tile) override { fRedrawnTiles.push_back(tile); }
    void SelectFleet(TZone* zone) override { fSelectedFleets.push_back(zone); }
    std::int16_t fMode = kMapModeNone;
    int fNextUnits = 0;
    std::vector<std::int16_t> fRedrawnTiles;
    std::vector<TZone*> fSelectedFleets;
};

// Managers that log each question and answer from a table.
class RecordingManagers : public IMapUnitManagers {
public:
    std::int16_t ArmyCursorForTile(std::int16_t, std::int16_t) override { return Ask("armyIdle"); }
    std::int16_t ArmyCursor(std::int16_t, std::int16_t) override { return Ask("army"); }
    std::int16_t SeaTileCursor(std::int16_t) override { return Ask("sea"); }
    std::int16_t NavyCursorForTile(std::int16_t) override { return Ask("navy"); }
    std::int16_t CivCursorForTile(std::int16_t, std::int16_t) override { return Ask("civ"); }
    std::int16_t CivIdleCursorForTile(std::int16_t, std::int16_t) override { return Ask("civIdle"); }
    bool ArmyClick(std::int16_t, std::int16_t) override { return Ask("armyClick") != 0; }
    bool ArmySelectionClick(std::int16_t, std::int16_t) override { return Ask("armyOrder") != 0; }
    bool NavyClick(std::int16_t) override { return Ask("navyClick") != 0; }
    bool NavySelectionClick(std::int16_t) override { return Ask("navyOrder") != 0; }
    bool CivClickTile(std::int16_t, std::int16_t) override { return Ask("civClick") != 0; }
    bool CivCommand(std::int16_t, std::int16_t) override { return Ask("civOrder") != 0; }
    TCivUnit* SelectedCivilian() override { return fSelected; }
    std::int16_t SelectedProvince() override { return -1; }
    TCivUnit* fSelected = nullptr;

    std::int16_t Ask(const std::string& what) {
        fLog.push_back(what);
        for (const auto& [name, value] : fAnswers)
            if (name == what) return value;
        return 0;
    }
    std::vector<std::pair<std::string, std::int16_t>> fAnswers;
    std::vector<std::string> fLog;
};

class MapDialogTest : public ViewFixture {
protected:
    MapDialogTest() {
        fMap.ClearWorld();
        for (TileRec& tile : fMap.fTiles) tile.fTerrain = kTerrainOpen;
        gMapMgr = &fMap;
        fWindow = MakeWindow(Point{0, 0}, Point{640, 480});
        fScreen = MakeView<TTestMapScreen>(fWindow, Point{0, 0}, Point{640, 480}, 1);
        fView = MakeView<TMapDialog>(fScreen, Point{5, 27}, Point{512, 448}, 1);
        fView->FinishCreate(0);
        fView->SetManagers(&fManagers);
    }
    ~MapDialogTest() override { gMapMgr = nullptr; }

    TMapMgr fMap;
    TWindow* fWindow = nullptr;
    TTestMapScreen* fScreen = nullptr;
    TMapDialog* fView = nullptr;
    RecordingManagers fManagers;
};

// ---- geometry ---------------------------------------------------------------------------------

TEST_F(MapDialogTest, TileToViewAndBackAgreeOnEvenAndOddRowsAndAcrossTheSeam) {
    struct Case {
        const char* name;
        int scrollColumn, scrollRow, column, row;
        int top, left;
    };
    const Case cases[] = {
        {"even row at the top left", 10, 4, 10, 4, 0, 0},
        {"odd row half a tile right", 10, 4, 12, 5, 64, 160},
        {"odd row beyond the seam", 104, 20, 1, 21, 64, 320 + 32},
        {"even row beyond the seam", 103, 20, 2, 22, 128, 448},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fView->ScrollTo(static_cast<std::int16_t>(c.scrollColumn), static_cast<std::int16_t>(c.scrollRow));
        std::int16_t top = 0, left = 0;
        fView->TileToView(static_cast<std::int16_t>(Tile(c.column, c.row)), fView->fScroll, top, left, 1);
        EXPECT_EQ(top, c.top);
        EXPECT_EQ(left, c.left);
        std::int16_t column = 0, row = 0, quadrant = 0;
        fView->ViewToTile(Point{left + 20, top + 20}, column, row, quadrant);
        EXPECT_EQ(column, c.column);
        EXPECT_EQ(row, c.row);
    }
    // Right of the seam the plane goes on: column 107 seen from column 0 lies far right.
    fView->ScrollTo(0, 0);
    std::int16_t top = 0, left = 0;
    fView->TileToView(static_cast<std::int16_t>(Tile(107, 2)), fView->fScroll, top, left, 1);
    EXPECT_EQ(left, 107 * 64);
}

TEST_F(MapDialogTest, AnOddRowsLeftEdgeIsColumn107WhenTheViewStartsAtColumn0) {
    fView->ScrollTo(0, 0);
    std::int16_t column = 0, row = 0, quadrant = 0;
    fView->ViewToTile(Point{0, 64 + 5}, column, row, quadrant);
    EXPECT_EQ(row, 1);
    EXPECT_EQ(column, 107);
}

TEST_F(MapDialogTest, QuadrantsSplitTheTileSquare) {
    fView->ScrollTo(0, 0);
    struct Case {
        int x, y, quadrant;
    };
    // Even row 0 and odd row 1 (whose squares start 32 pixels right).
    const Case cases[] = {{5, 5, 2}, {5, 40, 1}, {40, 5, 3}, {40, 40, 4},
                          {32 + 5, 64 + 5, 2}, {32 + 5, 64 + 40, 1}, {32 + 40, 64 + 5, 3}, {32 + 40, 64 + 40, 4}};
    for (const Case& c : cases) {
        std::int16_t column = 0, row = 0, quadrant = 0;
        fView->ViewToTile(Point{c.x, c.y}, column, row, quadrant);
        EXPECT_EQ(quadrant, c.quadrant) << c.x << "," << c.y;
    }
}

TEST_F(MapDialogTest, ScrollingWrapsColumnsClampsRowsAndIsRemembered) {
    fView->ScrollTo(-1, 2);
    EXPECT_EQ(fView->fScroll.h, 107 * 64) << "left of column 0 is column 107";
    fView->ScrollTo(108, 2);
    EXPECT_EQ(fView->fScroll.h, 0);
    fView->ScrollTo(5, 59);
    EXPECT_EQ(fView->fScroll.v, 53 * 64) << "the seven rows stay on the map";
    EXPECT_EQ(fMap.fViewTile, Tile(5, 53));
    fView->ScrollTo(5, -3);
    EXPECT_EQ(fView->fScroll.v, 0);
    // A new view opens where the last one was.
    fView->ScrollTo(40, 20);
    auto* again = new TMapDialog();
    EXPECT_EQ(again->fScroll.h, 40 * 64);
    EXPECT_EQ(again->fScroll.v, 20 * 64);
    again->Free();
}

TEST_F(MapDialogTest, ScrollByFlagsStepsOneTileAndWrapsAtTheSeam) {
    fView->ScrollTo(0, 10);
    fView->ScrollByFlags(8);
    EXPECT_EQ(fView->fScroll.h, 107 * 64);
    fView->ScrollByFlags(4);
    EXPECT_EQ(fView->fScroll.h, 0);
    fView->ScrollByFlags(2);
    EXPECT_EQ(fView->fScroll.v, 11 * 64);
    fView->ScrollTo(0, 53);
    fView->ScrollByFlags(2);
    EXPECT_EQ(fView->fScroll.v, 53 * 64);
}

TEST_F(MapDialogTest, CenterOnTileInRow1ClampsTheTopRowTo0) {
    fView->CenterOnTile(static_cast<std::int16_t>(Tile(50, 1)));
    EXPECT_EQ(fView->fScroll.v, 0);
    EXPECT_EQ(fView->fScroll.h, 46 * 64);
}

TEST_F(MapDialogTest, CentreTileIsTheTileCenterOnTilePutInTheMiddle) {
    // Zooming out asks CentreTile, zooming in centres on it: the map must not move.
    for (const int row : {10, 11, 30}) {
        const auto tile = static_cast<std::int16_t>(Tile(50, row));
        fView->CenterOnTile(tile);
        const Point before = fView->fScroll;
        EXPECT_EQ(fView->CentreTile(), tile) << row;
        fView->CenterOnTile(fView->CentreTile());
        EXPECT_EQ(fView->fScroll, before) << "row " << row << ": zoom out and in keeps the top-left tile";
    }
}

// ---- cursor tracking and clicks -------------------------------------------------------------

TEST_F(MapDialogTest, CursorTrackingAsksOnlyWhenTheTileOrQuadrantChanges) {
    fScreen->fMode = kMapModeArmy;
    fManagers.fAnswers = {{"army", 1005}};
    fView->HandleCursor(Point{5, 5}, nullptr);
    EXPECT_EQ((std::vector<std::string>{"civIdle", "sea", "army"}), fManagers.fLog);
    EXPECT_EQ(fView->GetCursorId(), 1005);
    fManagers.fLog.clear();
    fView->HandleCursor(Point{10, 10}, nullptr);
    EXPECT_TRUE(fManagers.fLog.empty()) << "same quadrant of the same tile";
    fView->HandleCursor(Point{10, 40}, nullptr);
    EXPECT_FALSE(fManagers.fLog.empty()) << "another quadrant recomputes";
    EXPECT_EQ(fView->fLastTile, Tile(fView->LeftColumn(), fView->TopRow()));
}

TEST_F(MapDialogTest, CursorOrderByModeAndTheArrowForNone) {
    struct Case {
        std::int16_t mode;
        std::vector<std::string> asked;
    };
    const Case cases[] = {
        {kMapModeCivilian, {"armyIdle", "sea", "civ"}},
        {kMapModeArmy, {"civIdle", "sea", "army"}},
        {kMapModeNavy, {"civIdle", "armyIdle", "navy"}},
        {kMapModeNone, {"civIdle", "armyIdle", "sea"}},
        {kMapModeEditor, {"civIdle", "armyIdle", "sea"}},
    };
    int x = 5;
    for (const Case& c : cases) {
        fScreen->fMode = c.mode;
        fManagers.fLog.clear();
        fManagers.fAnswers = {{c.asked.back(), kMapCursorNone}};
        fView->HandleCursor(Point{x, 5}, nullptr);
        x += 64;
        EXPECT_EQ(fManagers.fLog, c.asked) << c.mode;
        EXPECT_EQ(fView->GetCursorId(), kMapCursorArrow) << "999 shows the arrow";
    }
    // The first non-zero answer wins.
    fScreen->fMode = kMapModeCivilian;
    fManagers.fLog.clear();
    fManagers.fAnswers = {{"armyIdle", 1000}, {"civ", 1003}};
    fView->HandleCursor(Point{5, 200}, nullptr);
    EXPECT_EQ(fManagers.fLog, std::vector<std::string>{"armyIdle"});
    EXPECT_EQ(fView->GetCursorId(), 1000);
}

TEST_F(MapDialogTest, CitySiteModeShowsTheSiteCursorOnOpenTilesOnly) {
    fScreen->fMode = kMapModeCitySite;
    fView->ScrollTo(0, 0);
    fMap.GetTile(Tile(0, 0))->fOrderMask = 0;
    fMap.GetTile(Tile(1, 0))->fOrderMask = 1;
    fView->HandleCursor(Point{5, 5}, nullptr);
    EXPECT_EQ(fView->GetCursorId(), kMapCursorCitySite);
    fView->HandleCursor(Point{64 + 5, 5}, nullptr);
    EXPECT_EQ(fView->GetCursorId(), kMapCursorArrow);
    EXPECT_TRUE(fManagers.fLog.empty());
}

TEST_F(MapDialogTest, TheClickTableRoutesByModeAndModifiers) {
    struct Case {
        const char* name;
        std::int16_t mode;
        std::vector<std::pair<std::string, std::int16_t>> answers;
        std::vector<std::string> asked;
        int nextUnits;
    };
    const Case cases[] = {
        {"civilian: army took it", kMapModeCivilian, {{"armyClick", 1}}, {"armyClick"}, 0},
        {"civilian: an order", kMapModeCivilian, {{"civOrder", 1}}, {"armyClick", "navyClick", "civOrder"}, 1},
        {"civilian: no order", kMapModeCivilian, {}, {"armyClick", "navyClick", "civOrder"}, 0},
        {"army: a civilian selected", kMapModeArmy, {{"civClick", 1}}, {"civClick"}, 0},
        {"army: an order", kMapModeArmy, {{"armyOrder", 1}}, {"civClick", "navyClick", "armyOrder"}, 1},
        {"navy: the navy's order", kMapModeNavy, {{"navyOrder", 1}}, {"armyClick", "civClick", "navyOrder"}, 1},
        {"no mode: nothing takes it", kMapModeNone, {{"navyClick", 1}}, {"armyClick", "civClick", "navyClick"}, 0},
        {"city site: the view's own", kMapModeCitySite, {}, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fScreen->fMode = c.mode;
        fScreen->fNextUnits = 0;
        fManagers.fLog.clear();
        fManagers.fAnswers = c.answers;
        const std::int16_t quadrant = fView->fLastQuadrant;
        InputEventRecord event;
        EXPECT_TRUE(fView->HandleMouseDown(Point{100, 100}, &event, 0, 0));
        EXPECT_EQ(fManagers.fLog, c.asked);
        EXPECT_EQ(fScreen->fNextUnits, c.nextUnits);
        EXPECT_EQ(fView->fLastQuadrant, quadrant >= 4 ? 1 : quadrant + 1) << "the next move recomputes the cursor";
    }
}

TEST_F(MapDialogTest, ControlAndTheRightButtonCentreWithoutACommand) {
    fScreen->fMode = kMapModeArmy;
    fView->ScrollTo(20, 20);
    InputEventRecord right;
    right.fMouseButton = 1;
    fView->HandleMouseDown(Point{5, 5}, &right, 0, 0);
    EXPECT_TRUE(fManagers.fLog.empty());
    EXPECT_EQ(fView->fScroll.h, 16 * 64);
    EXPECT_EQ(fView->fScroll.v, 17 * 64);
    fHeadless.backend().setKeyDown(plat::kVkControl, true);
    InputEventRecord left;
    fView->HandleMouseDown(Point{5, 5}, &left, 0, 0);
    fHeadless.backend().setKeyDown(plat::kVkControl, false);
    EXPECT_TRUE(fManagers.fLog.empty());
    // Shift remembers the tile for the terrain help; the right Windows key is the developer's.
    fHeadless.backend().setKeyDown(plat::kVkShift, true);
    fView->HandleMouseDown(Point{5, 5}, &left, 0, 0);
    EXPECT_EQ(fView->fPendingTile, Tile(fView->LeftColumn(), fView->TopRow()));
    fHeadless.backend().setKeyDown(plat::kVkRightWindows, true);
    fView->HandleMouseDown(Point{5, 5}, &left, 0, 0);
    EXPECT_EQ(fView->fDeveloperTile, Tile(fView->LeftColumn(), fView->TopRow()) + kDeveloperRename);
    fHeadless.backend().setKeyDown(plat::kVkShift, false);
    fHeadless.backend().setKeyDown(plat::kVkRightWindows, false);
    EXPECT_TRUE(fManagers.fLog.empty());
}

// A developer click on a sea tile has the screen select the fleet of the tile's zone (in
// navy mode) before the developer functions run; on land no fleet is selected.
TEST_F(MapDialogTest, ADevelopersClickAtSeaSelectsTheFleetOfTheTilesZone) {
    TOcean ocean;
    gOcean = &ocean;
    auto* zone = new TZone();
    ocean.fZones.push_back(zone);
    fView->ScrollTo(20, 20);
    const int sea = Tile(20, 20);
    fMap.fTiles[static_cast<std::size_t>(sea)].fTerrain = kTerrainSea;
    fMap.fTiles[static_cast<std::size_t>(sea)].fOwner = kFirstSeaOwnerCode;
    InputEventRecord left;
    fHeadless.backend().setKeyDown(plat::kVkRightWindows, true);
    fHeadless.backend().setKeyDown(plat::kVkMenu, true);
    fView->HandleMouseDown(Point{5, 5}, &left, 0, 0);      // the sea tile
    fView->HandleMouseDown(Point{5, 64 + 5}, &left, 0, 0); // land below it
    fHeadless.backend().setKeyDown(plat::kVkMenu, false);
    fHeadless.backend().setKeyDown(plat::kVkRightWindows, false);
    EXPECT_EQ(fScreen->fSelectedFleets, std::vector<TZone*>{zone});
    EXPECT_EQ(fView->fDeveloperTile, Tile(19, 21)) << "the last click's tile, for the create functions";
    gOcean = nullptr;
}

// ---- the reveal pause ----------------------------------------------------------------------------

TEST_F(MapDialogTest, RevealPausesHalfASecondOnThePlatformClock) {
    fView->ScrollTo(0, 0);
    const std::uint64_t start = plat::NowMs();
    fView->RevealTile(static_cast<std::int16_t>(Tile(60, 30)));
    EXPECT_GE(plat::NowMs() - start, 480u);
    EXPECT_EQ(fScreen->fRedrawnTiles, std::vector<std::int16_t>{static_cast<std::int16_t>(Tile(60, 30))});
    EXPECT_TRUE(fView->IsTileVisible(static_cast<std::int16_t>(Tile(60, 30))));
}

TEST_F(MapDialogTest, RevealEndsWhenTheProgramQuitsOrTheViewGoes) {
    const std::uint64_t start = plat::NowMs();
    plat::Loop().post([] { plat::Loop().quit(0); });
    fView->RevealTile(static_cast<std::int16_t>(Tile(0, 0)));
    EXPECT_LT(plat::NowMs() - start, 480u);
}

TEST_F(MapDialogTest, RevealEndsWhenTheViewIsFreedDuringThePause) {
    const std::uint64_t start = plat::NowMs();
    TMapDialog* view = fView;
    plat::Loop().post([&] {
        view->Free();
        fView = nullptr;
    });
    view->RevealTile(static_cast<std::int16_t>(Tile(0, 0)));
    EXPECT_EQ(fView, nullptr);
    EXPECT_LT(plat::NowMs() - start, 480u);
}

// ---- the tile cache --------------------------------------------------------------------------------

TEST_F(MapDialogTest, AWarmComposeCopiesAndOneColumnOfScrollPaintsOnlyThatColumn) {
    fView->ScrollTo(10, 10);
    const Rect all{0, 0, 512, 448};
    fView->Draw(all);
    const int cold = fView->fCacheMisses;
    EXPECT_GE(cold, 8 * 7);
    EXPECT_LE(cold, TMapDialog::kCacheSlots);
    fView->Draw(all);
    EXPECT_EQ(fView->fCacheMisses, cold) << "a warm compose paints nothing";
    fView->ScrollTo(11, 10);
    fView->Draw(all);
    const int scrolled = fView->fCacheMisses - cold;
    EXPECT_GT(scrolled, 0);
    EXPECT_LE(scrolled, 8) << "only the column that came into view";
    for (const TileCacheEntry& entry : fView->fTileCache) {
        if (entry.fInUse == 0) continue;
        EXPECT_EQ(fMap.GetTile(entry.fTile)->fLabel, &entry - fView->fTileCache.data());
    }
}

TEST_F(MapDialogTest, WithEverySlotInUseTheSearchTakesBackOneOutsideTheShownWindow) {
    fView->ScrollTo(10, 10);
    // Fill the whole directory with tiles inside the 9 x 10 window, as if all were shown.
    int slot = 0;
    for (int row = 10; row < 19 && slot < TMapDialog::kCacheSlots; ++row) {
        for (int column = 9; column < 19 && slot < TMapDialog::kCacheSlots; ++column, ++slot) {
            const auto tile = static_cast<std::int16_t>(Tile(column, row));
            fView->fTileCache[static_cast<std::size_t>(slot)] =
                TileCacheEntry{1, static_cast<std::int16_t>(row), static_cast<std::int16_t>(column), tile};
            fMap.GetTile(tile)->fLabel = static_cast<std::uint8_t>(slot);
        }
    }
    // The shown tiles that hold none yet must still get one, without overrunning the directory.
    fMap.GetTile(Tile(10, 10))->fLabel = 255;
    fView->fTileCache[11].fInUse = 1; // still claims the tile; a rebuilt one takes it over
    const Rect all{0, 0, 512, 448};
    fView->Draw(all);
    for (int row = 10; row < 17; ++row) {
        for (int column = 10; column < 18; ++column) {
            const std::uint8_t label = fMap.GetTile(Tile(column, row))->fLabel;
            ASSERT_LT(label, TMapDialog::kCacheSlots) << column << "," << row;
            EXPECT_EQ(fView->fTileCache[label].fTile, Tile(column, row));
        }
    }
}

TEST_F(MapDialogTest, ABorrowedStripOnlyCopiesTheDrawingWorld) {
    fView->ScrollTo(10, 10);
    fView->fStripBorrowed = 1;
    const Rect all{0, 0, 512, 448};
    fView->Draw(all);
    EXPECT_EQ(fView->fCacheMisses, 0);
    EXPECT_EQ(fMap.GetTile(Tile(12, 12))->fLabel, 255);
}

// The map screen is made anew every turn and its drawing world passes from one close-up map
// to the next: whatever the last one drew, the next starts from a blank world, as does a
// view made again.
TEST_F(MapDialogTest, EachNewMapStartsFromABlankDrawingWorld) {
    const auto blank = [](const pixel::Surface& world) {
        for (int y = 0; y < world.height(); ++y)
            for (int x = 0; x < world.width(); ++x)
                if (world.pixel(x, y) != 0) return false;
        return true;
    };
    const auto scribble = [](const pixel::Surface& world) {
        for (int y = 0; y < world.height(); y += 7) world.setPixel((y * 13) % world.width(), y, 77);
        world.setPixel(world.width() - 1, world.height() - 1, 78);
    };
    pixel::Surface world = fView->DrawingWorld();
    ASSERT_TRUE(world.isValid());
    ASSERT_TRUE(blank(world));
    scribble(world);
    fView->FinishCreate(0);
    EXPECT_TRUE(blank(fView->DrawingWorld())) << "the same view made again";
    scribble(fView->DrawingWorld());
    fView->Free();
    fView = MakeView<TMapDialog>(fScreen, Point{5, 27}, Point{512, 448}, 1);
    fView->FinishCreate(0);
    world = fView->DrawingWorld();
    ASSERT_TRUE(world.isValid());
    EXPECT_EQ(world.width(), TMapDialog::kWorldWidth);
    EXPECT_EQ(world.height(), TMapDialog::kWorldHeight);
    EXPECT_TRUE(blank(world)) << "a new view after one that drew";
    // Two maps at once each have a world of their own.
    auto* second = MakeView<TMapDialog>(fScreen, Point{5, 27}, Point{512, 448}, 1);
    second->FinishCreate(0);
    ASSERT_TRUE(second->DrawingWorld().isValid());
    EXPECT_NE(second->DrawingWorld().bits(), fView->DrawingWorld().bits());
    second->Free();
}

// ---- the piece copiers ---------------------------------------------------------------------------

TEST(PieceCopiers, EachCopiesExactlyItsRegion) {
    pixel::SurfaceBuffer piece(64, 64, 8, true);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) piece.surface().setPixel(x, y, 7);
    struct Case {
        PieceRegion region;
        int y, first, last; // one row of the table; -1 first: the row is empty
    };
    const Case cases[] = {
        {PieceRegion::kWholeTile, 63, 0, 63},  {PieceRegion::kWedge0, 0, 32, 63},   {PieceRegion::kWedge0, 31, 32, 32},
        {PieceRegion::kWedge0, 32, -1, 0},     {PieceRegion::kWedge1, 0, -1, 0},    {PieceRegion::kWedge1, 1, 63, 63},
        {PieceRegion::kWedge1, 32, 33, 63},    {PieceRegion::kWedge2, 40, 32, 40},  {PieceRegion::kWedge3, 40, 23, 31},
        {PieceRegion::kWedge4, 10, 0, 10},     {PieceRegion::kWedge4, 50, 0, 13},   {PieceRegion::kWedge5, 0, 1, 31},
        {PieceRegion::kWedge5, 31, -1, 0},     {PieceRegion::kCorner1, 6, 19, 44},  {PieceRegion::kCorner2, 6, 44, 63},
        {PieceRegion::kCorner3, 34, 36, 63},   {PieceRegion::kCorner3, 42, 40, 63}, {PieceRegion::kCorner4, 36, 29, 50},
        {PieceRegion::kCorner5, 36, 0, 28},    {PieceRegion::kCorner6, 6, 0, 19},
    };
    for (const Case& c : cases) {
        pixel::SurfaceBuffer dest(64, 64, 8, true);
        CopyPiece(c.region, piece.surface(), 0, 0, dest.surface(), 0, 0);
        std::string row;
        for (int x = 0; x < 64; ++x) row += dest.surface().pixel(x, c.y) == 7 ? '#' : '.';
        std::string expected(64, '.');
        if (c.first >= 0) std::fill(expected.begin() + c.first, expected.begin() + c.last + 1, '#');
        EXPECT_EQ(row, expected) << "region " << static_cast<int>(c.region) << " row " << c.y;
    }
}


// ---- drawing on a small fixture world ---------------------------------------------------------

// The turn engine of the drawing tests: great power 0 plays here; the fine-scrolling word.
class DrawingTurnEngine : public ITurnEngine {
public:
    std::int16_t LocalPlayerPower() const override { return 0; }
    std::int16_t Preference(int word) const override { return word == kPrefFineScrolling ? fFine : 0; }
    std::int16_t fFine = 0;
};
DrawingTurnEngine gDrawingEngine;

// Fixture art: every 64-pixel cell of the terrain sheet has its own index (100 + cell), the
// site sheet likewise (150 + cell); the marker sheet is opaque (90) only in rows 40..63;
// the city cells are transparent on their left half; the icon strips are one index each.
class MapDrawingTest : public MapDialogTest {
protected:
    static constexpr std::uint8_t kIcon = 77;
    static constexpr std::uint8_t kSmallIcon = 78;
    static constexpr std::uint8_t kMarker = 90;
    static constexpr int kLit = gfx::palette_roles::kLitFigure;

    MapDrawingTest() {
        fArt.fTileArtWorld = Cells(48, [](int cell, int, int) { return 100 + cell; });
        fArt.fTileArtWorld2 = Cells(38, [](int cell, int x, int) { return cell == 27 && x < 32 ? 16 : 150 + cell; });
        fArt.fStrip1382 = Cells(18, [](int, int, int y) { return y >= 40 ? kMarker : 16; });
        fArt.fIconStrip = Sheet(1292, 26, kIcon);
        fArt.fSmallIconStrip = Sheet(460, 24, kSmallIcon);
        fArt.fStrip570 = Sheet(144, 38, 16);
        fArt.fStrip580 = Sheet(56, 5, 16);
        gMacViewMgr = &fArt;
        SetTurnEngineSource([]() -> ITurnEngine* { return &gDrawingEngine; });
        gDrawingEngine.fFine = 0;
        fView->ScrollTo(10, 10);
    }
    ~MapDrawingTest() override {
        if (fAnimator != nullptr) {
            gAnimator = nullptr;
            fAnimator->Free();
        }
        gResourceMgr = fPreviousResources;
        gMacViewMgr = nullptr;
        SetTurnEngineSource(nullptr);
        gOcean = nullptr;
    }

    template <class F> static GWorldPtr Cells(int count, F colour) {
        GWorldPtr world = MakeOffscreenWorld(8, Rect{0, 0, count * 64, 64});
        const pixel::Surface s(world->portBits.baseAddr, count * 64, 64, 8, false, world->portBits.rowBytes);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < count * 64; ++x) s.imageRow(y)[x] = static_cast<std::uint8_t>(colour(x / 64, x % 64, y));
        return world;
    }
    static GWorldPtr Sheet(int width, int height, std::uint8_t index) {
        GWorldPtr world = MakeOffscreenWorld(8, Rect{0, 0, width, height});
        std::fill_n(world->portBits.baseAddr, static_cast<std::size_t>(world->portBits.rowBytes) * height, index);
        return world;
    }

    // The site sheet's cell as a standing figure: its own index on the block x 16..47, y 12..63,
    // transparent around it.
    void StandingFigure(int cell) {
        const pixel::Surface s = WorldPixels(fArt.fTileArtWorld2);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                s.setPixel(cell * 64 + x, y, static_cast<std::uint8_t>(x >= 16 && x < 48 && y >= 12 ? 150 + cell : 16));
    }
    TileRec& At(int column, int row) { return *fMap.GetTile(Tile(column, row)); }
    // A pixel of the tile's painted image in the cache strip.
    int Painted(int column, int row, int x, int y) {
        const TileRec& rec = At(column, row);
        if (rec.fLabel >= TMapDialog::kCacheSlots) return -1;
        return fView->Strip().imageRow(y)[rec.fLabel * 64 + x];
    }
    void Compose() { fView->Draw(Rect{0, 0, 512, 448}); }
    Rect Square(std::int16_t tile) {
        std::int16_t top = 0, left = 0;
        fView->TileToView(tile, fView->fScroll, top, left, 1);
        return Rect{left, top, left + 64, top + 64};
    }
    int CountOnScreen(const Rect& r, int index) {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) n += OnScreen(x, y) == index ? 1 : 0;
        return n;
    }
    // A screen pixel at a view point.
    int OnScreen(int x, int y) { return fCanvas.surface().imageRow(27 + y)[5 + x]; }
    // How many pixels of the tile's painted image in the rectangle have the index.
    int CountPainted(int column, int row, const Rect& r, int index) {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) n += Painted(column, row, x, y) == index ? 1 : 0;
        return n;
    }

    TMacViewMgr fArt;
    // An animator of the test's own (freed with the fixture), and the picture library
    // that was there before.
    TAnimator* fAnimator = nullptr;
    TResourceMgr* fPreviousResources = gResourceMgr;
};

TEST_F(MapDrawingTest, LayersGoBaseThenWedgesThenTownThenMarker) {
    // Farmland (variant 7): base 1792 (cell 28), join 1856 (cell 29), coast 2048 (cell 32).
    TileRec& land = At(12, 12);
    land.fVariant = 7;
    land.fSameVariantSides = 0x01; // joined toward the north-east
    land.fCoastSides = 0x02;       // the sea to the east
    // A national capital (city piece 1728: site cell 27, its left half transparent) with
    // marker 0 (opaque in rows 40..63).
    TileRec& town = At(14, 12);
    town.fVariant = 7;
    town.fSite = kSiteNationalCapital;
    town.fMarker = 0;
    Compose();
    EXPECT_EQ(Painted(12, 12, 10, 50), 100 + 28) << "the base";
    EXPECT_EQ(Painted(12, 12, 40, 5), 100 + 29) << "the join wedge toward the north-east";
    EXPECT_EQ(Painted(12, 12, 62, 32), 100 + 32) << "the coast wedge toward the east";
    EXPECT_EQ(Painted(14, 12, 10, 10), 100 + 28) << "the town piece is transparent where keyed";
    EXPECT_EQ(Painted(14, 12, 50, 10), 150 + 27) << "the town over the base";
    EXPECT_EQ(Painted(14, 12, 50, 50), kMarker) << "the marker over the town";
}

// A country border is drawn twice along its segment, in the tile's owner's colour and in
// the neighbour's: against the east neighbour (bit 2), and against the north-west one when
// the north-east neighbour is sea (bit 0x20).
TEST_F(MapDrawingTest, CountryBordersTakeTheColoursOfBothSides) {
    constexpr int kOwnColour = 22;       // great power 0
    constexpr int kNeighbourColour = 42; // great power 1
    struct Case {
        const char* name;
        int row;
        std::uint8_t bits;
        int seaColumn, seaRow;        // -1: no sea
        int otherColumn, otherRow;    // the neighbour owned by power 1
        int ownX, otherX;             // row 0 of the tile: the two variants' first points
    };
    const Case cases[] = {
        {"east", 12, 0x02, -1, -1, 13, 12, 54, 58},
        {"north-west beside the sea to the north-east", 14, 0x20, 12, 13, 11, 13, 22, 26},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TileRec& land = At(12, c.row);
        land.fOwner = 0;
        land.fCountryBorders = c.bits;
        At(c.otherColumn, c.otherRow).fOwner = 1;
        if (c.seaColumn >= 0) At(c.seaColumn, c.seaRow).fTerrain = kTerrainSea;
        fView->ClearTileCache();
        Compose();
        EXPECT_EQ(Painted(12, c.row, c.ownX, 0), kOwnColour);
        EXPECT_EQ(Painted(12, c.row, c.otherX, 0), kNeighbourColour);
    }
}

TEST_F(MapDrawingTest, SeaCornersTakeTheShorePieceOrTheRiverMouth) {
    TileRec& sea = At(12, 12);
    sea.fTerrain = kTerrainSea;
    sea.fEdgeSides = 0x02 | 0x01; // land to the east and north-east
    sea.fArtVariant = 0x02;       // surf at corner 2
    TileRec& mouth = At(14, 12);
    mouth.fTerrain = kTerrainSea;
    mouth.fEdgeSides = 0x04; // land to the south-east: corners 3 and 4
    mouth.fRiver = 0x35;     // a river meets the sea at corner 3
    Compose();
    // Corner 1 (top: NW 0x20 or NE 1): only its second side, plain piece 2 (cell 23).
    EXPECT_EQ(Painted(12, 12, 31, 2), 100 + 23);
    // Corner 2 (upper right): both sides, with surf (cell 35).
    EXPECT_EQ(Painted(12, 12, 62, 2), 100 + 35);
    // Corner 3 of the mouth tile: the river mouth (code 53, the second look of a mouth
    // entered from the west: its own piece, cell 45); corner 4 the plain shore piece of its
    // second side (cell 23).
    EXPECT_EQ(Painted(14, 12, 62, 60), 100 + 45);
    EXPECT_EQ(Painted(14, 12, 40, 40), 100 + 23);
    // The open sea beside: the base only (320: cell 5).
    EXPECT_EQ(Painted(14, 12, 10, 10), 100 + 5);
}

TEST_F(MapDrawingTest, ATownsNameLiesAcrossTheTwoTilesBelowIt) {
    for (const bool capital : {true, false}) {
        SCOPED_TRACE(capital ? "national capital" : "province capital");
        fView->ClearTileCache();
        // Town on even row 10 at column 13: below it lie (12, 11) south-west and (13, 11)
        // south-east (odd rows sit half a tile right).
        TileRec& town = At(13, 10);
        town.fSite = capital ? kSiteNationalCapital : kSiteProvinceCapital;
        town.fProvince = 5;
        fMap.fProvinces[5].fName = "Wellingmoor Vale";
        Compose();
        const int southWest = CountPainted(12, 11, Rect{0, 0, 64, 12}, 19);
        const int southEast = CountPainted(13, 11, Rect{0, 0, 64, 12}, 19);
        EXPECT_GT(southWest, 0) << "the name's left part";
        if (capital) {
            EXPECT_GT(southEast, 0) << "the name's right part";
            EXPECT_EQ(CountPainted(12, 11, Rect{0, 0, 16, 12}, 19), 0) << "centred on the edge between them";
        } else {
            EXPECT_LT(southEast, southWest) << "ten pixels further left";
        }
        EXPECT_EQ(CountPainted(13, 10, Rect{0, 0, 64, 64}, 19), 0) << "not on the town's own tile";
        town.fSite = 0;
    }
}

// Each tile below a town paints its own half of the name into its own slot of the cache
// strip: the slots of the strip do not lie side by side as the tiles do, so a name painted
// whole ran on into a slot of some other tile, and after the view moved pieces of it
// ("h Keep", a lone "d") stood on other ground. Whatever the scroll, the letters and their
// outline show on the screen only over the two tiles below the town.
TEST_F(MapDrawingTest, AfterScrollsATownsNameShowsOnlyOverTheTwoTilesBelowIt) {
    TileRec& town = At(13, 12);
    town.fSite = kSiteProvinceCapital;
    town.fProvince = 5;
    fMap.fProvinces[5].fName = "Norrath Keep of the Vale";
    const std::int16_t below[] = {static_cast<std::int16_t>(Tile(12, 13)), static_cast<std::int16_t>(Tile(13, 13))};
    // The tiles below the town come into view one after the other (the right one as the
    // view moves right, the left one as it moves left), so each takes a slot of its own
    // away from its neighbour's; then the view wanders.
    const Point scrolls[] = {{4, 10}, {5, 10}, {14, 10}, {13, 10}, {10, 10}, {12, 11}, {8, 9}, {11, 8}, {7, 10}};
    int letters = 0;
    for (const Point scroll : scrolls) {
        SCOPED_TRACE("scrolled to column " + std::to_string(scroll.h) + ", row " + std::to_string(scroll.v));
        fView->ScrollTo(scroll.h, scroll.v);
        Compose();
        const Rect left = Square(below[0]);
        const Rect right = Square(below[1]);
        int stray = 0;
        for (int y = 0; y < 448; ++y)
            for (int x = 0; x < 512; ++x) {
                const int index = OnScreen(x, y);
                if (index != 19 && index != 40) continue;
                const auto inside = [x, y](const Rect& r) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; };
                if (inside(left) || inside(right)) ++letters;
                else ++stray;
            }
        EXPECT_EQ(stray, 0) << "pieces of the name over other tiles";
    }
    EXPECT_GT(letters, 0) << "the name was seen";
    town.fSite = 0;
}

// The name's pale letters never touch the ground: a dark outline lies all round them, so a
// name reads over pale land, dark forest and the sea alike.
TEST_F(MapDrawingTest, ATownsNameIsOutlinedAllRoundSoItReadsOnAnyGround) {
    TileRec& town = At(13, 10);
    town.fSite = kSiteNationalCapital;
    town.fProvince = 5;
    fMap.fProvinces[5].fName = "Wellingmoor Vale";
    Compose();
    int letters = 0;
    for (const int column : {12, 13})
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 64; ++x) {
                if (Painted(column, 11, x, y) != 19) continue;
                ++letters;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        if (x + dx < 0 || x + dx >= 64 || y + dy < 0) continue;
                        const int next = Painted(column, 11, x + dx, y + dy);
                        EXPECT_TRUE(next == 19 || next == 40)
                            << "a letter pixel at (" << x << ", " << y << ") of tile " << column << " touches the ground (" << next << ")";
                    }
            }
    EXPECT_GT(letters, 20);
    town.fSite = 0;
}

TEST_F(MapDrawingTest, UnprospectedMineralsAreUnseenAndTheMarkFollowsTheSelectedCivilian) {
    At(12, 12).fSpecials[0] = 3; // coal
    At(14, 12).fSpecials[0] = 3;
    At(14, 12).fProspectedBy = 0x01;
    At(16, 12).fProspectedBy = 0x01; // prospected, nothing found
    At(12, 14).fSpecials[0] = 0;     // cotton: a farm special
    At(12, 14).fSpecials[1] = 6;     // oil second: never drawn
    At(12, 14).fOwner = 9;           // a minor's land claimed by great power 2
    At(12, 14).fClaim = 2;
    At(16, 14).fSpecials[0] = 4;     // a worked iron mine with livestock beside it
    At(16, 14).fSpecials[1] = 20;
    At(16, 14).fDevelopment = 0x11;  // farm level 1, mine level 1
    Compose();
    EXPECT_EQ(CountPainted(12, 12, Rect{0, 0, 64, 64}, kIcon), 0) << "unprospected coal is unseen";
    EXPECT_GT(CountPainted(14, 12, Rect{0, 0, 38, 26}, kIcon), 0) << "prospected coal shows its icon";
    EXPECT_EQ(CountPainted(16, 12, Rect{0, 0, 64, 64}, kSmallIcon), 0) << "no mark without a prospector";
    EXPECT_EQ(CountPainted(12, 14, Rect{0, 28, 30, 64}, kIcon), 0) << "oil as the second special";
    EXPECT_EQ(CountPainted(12, 14, Rect{30, 20, 64, 46}, kIcon), 34 * 26) << "the claim icon";
    EXPECT_EQ(CountPainted(16, 14, Rect{2, 2, 38, 28}, kIcon), 36 * 26) << "the mine's level icon";
    EXPECT_EQ(CountPainted(16, 14, Rect{27, 28, 64, 54}, kIcon), 37 * 26) << "livestock's level icon";

    // The map manager's show-all switch reveals minerals on the terrain that holds them.
    fMap.fShowAllMinerals = 1;
    At(12, 12).fTerrain = kTerrainHills;
    At(18, 12).fSpecials[0] = 3; // coal on open land stays unseen
    fView->ClearTileCache();
    Compose();
    EXPECT_GT(CountPainted(12, 12, Rect{0, 0, 38, 26}, kIcon), 0) << "shown on hills";
    EXPECT_EQ(CountPainted(18, 12, Rect{0, 0, 64, 64}, kIcon), 0) << "not on open land";
    fMap.fShowAllMinerals = 0;

    struct Case {
        std::int16_t kind;
        bool marked;
    };
    for (const Case c : {Case{1, true}, Case{0, true}, Case{7, true}, Case{4, false}}) {
        TCivUnit unit;
        unit.Init(c.kind, -1, 0);
        fManagers.fSelected = &unit;
        fView->ClearTileCache();
        Compose();
        EXPECT_EQ(CountPainted(16, 12, Rect{5, 12, 25, 32}, kSmallIcon), c.marked ? 400 : 0) << "kind " << c.kind;
        fManagers.fSelected = nullptr;
    }
}

TEST_F(MapDrawingTest, ZoneBoundariesAreDrawnRelativeToTheShownWindow) {
    TOcean ocean;
    gOcean = &ocean;
    // A vertical boundary at half-column 24 (view x 32 * (24 - 20) = 128) from row 11 to 13,
    // and one across the seam that is far from the window.
    ocean.fSegments = {ZoneSegment{24, 11, 24, 13}, ZoneSegment{100, 40, 102, 42}};
    ocean.fSegmentCount = 2;
    Compose();
    const auto colour = static_cast<std::uint8_t>(TViewMgr::NationColorIndex(TMapDialog::kBoundaryColour));
    EXPECT_EQ(OnScreen(128, 64 + 30), colour);
    EXPECT_NE(OnScreen(129, 64 + 30), colour);
    // The seam: half-column 2 seen from column 107 (half-columns 214, 215, 0, 1, 2) lies
    // four half-columns right of the edge.
    fView->ScrollTo(107, 10);
    ocean.fSegments = {ZoneSegment{2, 11, 2, 12}};
    Compose();
    EXPECT_EQ(OnScreen(4 * 32, 64 + 30), colour);
    gOcean = nullptr;
    ocean.fSegments.clear();
}

TEST_F(MapDrawingTest, TheFrameFollowsThePointerUnlessTheCursorForbidsIt) {
    const auto frame = static_cast<std::uint8_t>(TViewMgr::NationColorIndex(TMapDialog::kFrameColour));
    Compose();
    fScreen->fMode = kMapModeArmy;
    struct Case {
        std::int16_t cursor;
        bool framed;
    };
    int x = 10;
    for (const Case c : {Case{1005, true}, Case{kMapCursorNotAllowed, false}, Case{kMapCursorNone, false}}) {
        fManagers.fAnswers = {{"army", c.cursor}};
        fView->HandleCursor(Point{x, 10}, nullptr);
        // Top edge and left edge of the tile's square.
        EXPECT_EQ(OnScreen(x - 10 + 20, 0) == frame, c.framed) << c.cursor;
        EXPECT_EQ(OnScreen(x - 10, 20) == frame, c.framed) << c.cursor;
        x += 64;
    }
    // Leaving a framed tile restores it from the composed picture.
    fManagers.fAnswers = {{"army", 1005}};
    fView->HandleCursor(Point{10, 74}, nullptr);
    fView->HandleCursor(Point{10, 200}, nullptr);
    EXPECT_NE(OnScreen(32 + 20, 64), frame);
    // A developer holding SHIFT sees the frame and the tile number even with the arrow.
    gDeveloperMode = true;
    fHeadless.backend().setKeyDown(plat::kVkShift, true);
    fManagers.fAnswers = {};
    const int before = CountOnScreen(Rect{256, 256 + 20, 256 + 40, 256 + 34}, 255);
    fView->HandleCursor(Point{256 + 5, 256 + 5}, nullptr);
    fHeadless.backend().setKeyDown(plat::kVkShift, false);
    gDeveloperMode = false;
    EXPECT_EQ(OnScreen(256 + 20, 256), frame);
    EXPECT_GT(CountOnScreen(Rect{256, 256 + 20, 256 + 40, 256 + 34}, 255), before) << "the tile number";
}

TEST_F(MapDrawingTest, TheServiceOutlineTracesTheOuterEdgesOfThePresentNeighbours) {
    Compose();
    const auto colour = static_cast<std::uint8_t>(TViewMgr::NationColorIndex(TMapDialog::kFrameColour));
    // Around tile (13, 12) (view 192, 128): only the north-east (13, 11) and east (14, 12).
    const std::int16_t ne = static_cast<std::int16_t>(Tile(13, 11));
    const std::int16_t e = static_cast<std::int16_t>(Tile(14, 12));
    fView->DrawServiceOutline({ne, e, -1, -1, -1, -1});
    const Rect n = Square(ne);
    const Rect east = Square(e);
    struct Probe {
        const char* edge;
        int x, y;
        bool drawn;
    };
    const Probe probes[] = {
        {"NE top", n.left + 10, n.top, true},
        {"NE right", n.left + 63, n.top + 30, true},
        {"NE left: the north-west is absent", n.left, n.top + 30, true},
        {"NE bottom right half: the east is present", n.left + 50, n.top + 63, false},
        {"E right", east.left + 63, east.top + 30, true},
        {"E bottom right half", east.left + 50, east.top + 63, true},
        {"E bottom left half: the south-east is absent", east.left + 10, east.top + 63, true},
        {"E top left half: the north-east is present", east.left + 10, east.top, false},
        {"E left faces the pointer's tile", east.left, east.top + 30, false},
    };
    for (const Probe& p : probes) EXPECT_EQ(OnScreen(p.x, p.y) == colour, p.drawn) << p.edge;
}

TEST_F(MapDrawingTest, TheStoredCursorIsShownInsideTheRegionAndTheArrowElsewhere) {
    plat::Cursors& cursors = plat::Current().cursors();
    fScreen->fMode = kMapModeArmy;
    fManagers.fAnswers = {{"army", 1005}};
    fView->HandleCursor(Point{10, 10}, nullptr);
    EXPECT_EQ(cursors.current(), plat::kWaitCursor) << "the map screen's cursor for 1005";
    cursors.set(plat::kArrowCursor);
    fView->DoSetCursor(Point{15, 37}, nullptr);
    EXPECT_EQ(cursors.current(), plat::kWaitCursor);
    RgnHandle elsewhere = NewRgn();
    const Rect far{300, 300, 310, 310};
    RectRgn(elsewhere, &far);
    fView->DoSetCursor(Point{15, 37}, elsewhere);
    EXPECT_EQ(cursors.current(), plat::kArrowCursor) << "the point outside the region";
    DisposeRgn(elsewhere);
    fManagers.fAnswers = {};
    fView->HandleCursor(Point{10, 200}, nullptr);
    fView->DoSetCursor(Point{15, 227}, nullptr);
    EXPECT_EQ(cursors.current(), plat::kArrowCursor) << "no special cursor";
}

TEST_F(MapDrawingTest, TheSelectedCivilianBlinksBetweenItsFigureAndItsFigureLit) {
    // An idle prospector (kind 1) of the local power: figure 1344 (site cell 21). The cell
    // 576 further right (30) is a town's piece, not the prospector's.
    StandingFigure(21);
    At(12, 12).fOwner = 0;
    TCivUnit unit;
    unit.Init(1, static_cast<std::int16_t>(Tile(12, 12)), 0);
    fManagers.fSelected = &unit;
    fScreen->fMode = kMapModeCivilian;
    Compose();
    // Tile (12, 12): view (128, 128).
    const int ground = OnScreen(128 + 4, 128 + 40);
    ASSERT_NE(ground, 150 + 21);
    constexpr int kFigure = 150 + 21;
    struct Probe {
        const char* what;
        int x, y;
        int shown, lit;
    };
    const Probe probes[] = {
        {"inside the figure", 30, 40, kFigure, kFigure},
        {"its left edge", 16, 40, kFigure, kLit},
        {"its right edge", 47, 40, kFigure, kLit},
        {"its top", 30, 12, kFigure, kLit},
        {"its foot on the tile's edge", 30, 63, kFigure, kLit},
        {"the ground beside it", 4, 40, ground, ground},
        {"the ground above it", 30, 4, ground, ground},
    };
    for (const int phase : {0, 1, 0, 1}) {
        fView->SetBlinkPhase(phase);
        for (const Probe& p : probes)
            EXPECT_EQ(OnScreen(128 + p.x, 128 + p.y), phase == 1 ? p.lit : p.shown) << p.what << ", phase " << phase;
        EXPECT_EQ(CountOnScreen(Rect{128, 128, 192, 192}, 150 + 30), 0) << "no town's piece, phase " << phase;
    }
    fView->SetBlinkPhase(0);
    // Scrolled out of sight nothing is drawn.
    fView->ScrollTo(40, 40);
    Compose();
    const int before = OnScreen(40, 40);
    fView->SetBlinkPhase(1);
    EXPECT_EQ(OnScreen(40, 40), before);
    fManagers.fSelected = nullptr;
}

// Another country's civilian carries that country's 7 by 5 swatch at (29, 57) of its tile,
// framed one pixel larger in the usual back colour; the local power's own carry none.
TEST_F(MapDrawingTest, AForeignCivilianCarriesItsCountrysSwatchFramed) {
    // Swatch n (x 7n .. 7n + 6) is index 60 + n.
    const pixel::Surface swatches = WorldPixels(fArt.fStrip580);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 56; ++x) swatches.setPixel(x, y, static_cast<std::uint8_t>(60 + x / 7));
    struct Case {
        const char* whose;
        int owner;
        int swatch; // -1: none
    };
    const Case cases[] = {{"great power 2's", 2, 62}, {"great power 6's", 6, 66}, {"the local power's", 0, -1}};
    std::vector<std::unique_ptr<TCivUnit>> units;
    int column = 10;
    for (const Case& c : cases) {
        At(column, 12).fOwner = 8; // a minor's land shows every power's civilians
        units.push_back(std::make_unique<TCivUnit>());
        units.back()->Init(1, static_cast<std::int16_t>(Tile(column, 12)), static_cast<std::int16_t>(c.owner));
        column += 2;
    }
    Compose();
    using Points = std::vector<std::pair<int, int>>;
    const Points swatch{{29, 57}, {35, 57}, {32, 59}, {29, 61}, {35, 61}};
    const Points frame{{28, 56}, {36, 56}, {32, 56}, {28, 59}, {36, 59}, {28, 62}, {32, 62}, {36, 62}};
    const Points beyond{{27, 59}, {37, 59}, {32, 55}, {32, 63}, {27, 55}};
    constexpr int kFigure = 150 + 21;
    column = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.whose);
        const auto at = [&](const std::pair<int, int>& p) { return Painted(column, 12, p.first, p.second); };
        const auto where = [](const std::pair<int, int>& p) { return std::to_string(p.first) + ", " + std::to_string(p.second); };
        for (const auto& p : swatch) EXPECT_EQ(at(p), c.swatch < 0 ? kFigure : c.swatch) << "the swatch at " << where(p);
        for (const auto& p : frame) EXPECT_EQ(at(p), c.swatch < 0 ? kFigure : 19) << "the frame at " << where(p);
        for (const auto& p : beyond) EXPECT_EQ(at(p), kFigure) << "beyond the frame at " << where(p);
        column += 2;
    }
}

// With the game's own art, each idle civilian selected blinks between its figure as the tile
// shows it and the same figure lit: only pixels of the figure change, each to the lit colour,
// the figure's outermost pixels among them; nothing of the pieces beyond the idle figures
// (towns, ports, forts) shows.
TEST_F(MapDrawingTest, WithTheGamesArtEachSelectedCivilianBlinksIntoItsOwnFigureLit) {
    TResourceMgr pictures;
    gResourceMgr = &pictures;
    ASSERT_NE(pictures.OpenPictureLibrary(std::string(KV_GAME_DIR) + "/pictures.kpk"), nullptr) << pictures.LastError();
    fArt.BuildTileArtStrip();
    const pixel::Surface sheet = WorldPixels(fArt.fTileArtWorld2);
    const auto tile = static_cast<std::int16_t>(Tile(12, 12));
    At(12, 12).fOwner = 0;
    fScreen->fMode = kMapModeCivilian;
    // Every kind but the fisherman (6), who works at sea and has no figure on land.
    for (const int kind : {0, 1, 2, 3, 4, 5, 7, 8}) {
        SCOPED_TRACE("kind " + std::to_string(kind));
        TCivUnit unit;
        unit.Init(static_cast<std::int16_t>(kind), tile, 0);
        fManagers.fSelected = &unit;
        fView->ClearTileCache();
        Compose();
        const int figure = fMap.UnitSpriteOffset(kind, false, false);
        const auto onFigure = [&](int x, int y) { return sheet.pixel(figure + x, y) != 16; };
        std::vector<int> shown, lit;
        fView->SetBlinkPhase(0);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) shown.push_back(OnScreen(128 + x, 128 + y));
        fView->SetBlinkPhase(1);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) lit.push_back(OnScreen(128 + x, 128 + y));
        fView->SetBlinkPhase(0);
        int left = 64, right = -1, top = 64, bottom = -1, badShown = 0, offFigure = 0, notLit = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                const std::size_t i = static_cast<std::size_t>(y * 64 + x);
                if (!onFigure(x, y)) {
                    offFigure += lit[i] != shown[i];
                    continue;
                }
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
                badShown += shown[i] != sheet.pixel(figure + x, y);
                notLit += lit[i] != shown[i] && lit[i] != kLit;
            }
        ASSERT_GE(right, 0) << "the kind has a figure";
        EXPECT_EQ(badShown, 0) << "the tile shows the civilian's own figure";
        EXPECT_EQ(offFigure, 0) << "the blink shows another piece beside the figure";
        EXPECT_EQ(notLit, 0) << "a pixel of the figure turns another colour than the lit one";
        const auto litAt = [&](int x, int y) { return lit[static_cast<std::size_t>(y * 64 + x)] == kLit; };
        const auto rowLit = [&](int y) {
            for (int x = 0; x < 64; ++x)
                if (onFigure(x, y)) return litAt(x, y);
            return false;
        };
        const auto columnLit = [&](int x) {
            for (int y = 0; y < 64; ++y)
                if (onFigure(x, y)) return litAt(x, y);
            return false;
        };
        EXPECT_TRUE(rowLit(top) && rowLit(bottom) && columnLit(left) && columnLit(right)) << "the figure lit all round";
    }
    fManagers.fSelected = nullptr;
}

// A window standing over the map (the engineer's options over the capital where the engineer
// stands) keeps its pixels while the selection under it blinks; the rest of the tile blinks.
TEST_F(MapDrawingTest, TheBlinkLeavesAWindowStandingOverTheMapAlone) {
    StandingFigure(21);
    fWindow->Open();
    At(12, 12).fOwner = 0;
    TCivUnit unit;
    unit.Init(1, static_cast<std::int16_t>(Tile(12, 12)), 0);
    fManagers.fSelected = &unit;
    fScreen->fMode = kMapModeCivilian;
    fHeadless.drain();
    Compose();
    // Over the right half of tile (12, 12), whose square is at view (128, 128).
    TWindow* cover = MakeWindow(Point{5 + 128 + 32, 27 + 128}, Point{64, 64});
    cover->Open();
    fHeadless.drain();
    const int covered = OnScreen(128 + 40, 128 + 40);
    for (const int phase : {1, 0, 1}) {
        SCOPED_TRACE(phase);
        fView->SetBlinkPhase(phase);
        EXPECT_EQ(OnScreen(128 + 40, 128 + 40), covered) << "the window over the map keeps its pixels";
        EXPECT_EQ(OnScreen(128 + 16, 128 + 40), phase == 1 ? kLit : 150 + 21) << "the uncovered half blinks";
    }
    fManagers.fSelected = nullptr;
}

// While a unit list has borrowed the strip its slots hold the list's pictures: the blink
// that restores a tile from its slot leaves the screen alone.
TEST_F(MapDrawingTest, TheBlinkTakesNothingFromABorrowedStrip) {
    At(12, 12).fOwner = 0;
    TCivUnit unit;
    unit.Init(1, static_cast<std::int16_t>(Tile(12, 12)), 0);
    fManagers.fSelected = &unit;
    fScreen->fMode = kMapModeCivilian;
    Compose();
    fView->fStripBorrowed = 1;
    const pixel::Surface strip = fView->Strip();
    for (int y = 0; y < strip.height(); ++y)
        for (int x = 0; x < strip.width(); ++x) strip.setPixel(x, y, 77);
    fView->SetBlinkPhase(1);
    fView->SetBlinkPhase(0);
    EXPECT_NE(OnScreen(128 + 40, 128 + 40), 77) << "no slot copied to the screen";
    fView->fStripBorrowed = 0;
    fManagers.fSelected = nullptr;
}

TEST_F(MapDrawingTest, ALocalCivilianAtATimedJobIsAnAnimationWithoutAStaticPicture) {
    fAnimator = new TAnimator();
    fAnimator->IAnimator(TAnimator::kInstalledFrequency);
    gAnimator = fAnimator;
    TAnimator* animator = fAnimator;
    At(12, 12).fOwner = 0;
    TCivUnit working;
    const auto tile = static_cast<std::int16_t>(Tile(12, 12));
    working.Init(1, tile, 0);
    working.SetOrder(8, tile); // prospecting
    Compose();
    TAnimation* animation = animator->FindAnimation(CivilianAnimationKey(tile));
    ASSERT_NE(animation, nullptr);
    EXPECT_EQ(dynamic_cast<TCivAnimation2*>(animation)->GetKind(), 1);
    EXPECT_EQ(animation->GetFrameRect(), (Rect{128, 128, 192, 192}));
    EXPECT_EQ(CountPainted(12, 12, Rect{0, 0, 64, 64}, 150 + 21), 0) << "no standing picture";
    fView->ClearTileCache();
    Compose();
    EXPECT_EQ(animator->CountAnimations(), 1) << "one animation per working civilian";
    // Scrolling one column right moves it one tile left with the map.
    fView->ScrollTo(11, 10);
    EXPECT_EQ(animator->FindAnimation(CivilianAnimationKey(tile))->GetFrameRect(), (Rect{64, 128, 128, 192}));
}

TEST_F(MapDrawingTest, FineScrollingMovesHalfATileWithPreferenceWord12) {
    for (int row = 0; row < 60; ++row) At(10, row).fVariant = 8; // column 10: terrain cell 2
    fView->ScrollTo(9, 10);
    gDrawingEngine.fFine = 1;
    fView->ScrollByFlags(4);
    EXPECT_EQ(fView->fScroll.h, 9 * 64) << "half a step: the same column";
    EXPECT_EQ(fView->fHalfStepX, 1);
    Compose();
    EXPECT_EQ(OnScreen(40, 10), 100 + 2) << "the picture moved 32 pixels: column 10 under x 40";
    fView->ScrollByFlags(4);
    EXPECT_EQ(fView->fScroll.h, 10 * 64);
    EXPECT_EQ(fView->fHalfStepX, 0);
    Compose();
    EXPECT_EQ(OnScreen(40, 10), 100 + 2);
    EXPECT_EQ(OnScreen(100, 10), 100 + 0);
    // Without the preference every step is a whole tile and the half-steps are forgotten.
    fView->ScrollByFlags(8);
    EXPECT_EQ(fView->fHalfStepX, 1);
    EXPECT_EQ(fView->fScroll.h, 9 * 64);
    gDrawingEngine.fFine = 0;
    fView->ScrollByFlags(4);
    EXPECT_EQ(fView->fHalfStepX, 0);
    EXPECT_EQ(fView->fScroll.h, 10 * 64);
}

TEST_F(MapDrawingTest, TheDeveloperKeysLocateProvincesAndSeaZonesAndPlayATurn) {
    auto* view = MakeView<TAnsweredMapDialog>(fScreen, Point{5, 27}, Point{512, 448}, 1);
    view->FinishCreate(0);
    fMap.fProvinces[7].fName = "Dunmere";
    fMap.fProvinces[7].fCapitalTile = static_cast<std::int16_t>(Tile(60, 30));
    TOcean ocean;
    gOcean = &ocean;
    ocean.CreateZones(0);
    auto* zone = new TZone();
    zone->fBaseName = "Greywater";
    zone->fKind = 7; // "Greywater Sea"
    zone->fAnchorTile = Tile(20, 40);
    ocean.fZones.push_back(zone);
    ocean.fZoneCount = 1;
    const auto key = [&](char c) {
        InputEventRecord event;
        event.IKeyEvent(c, static_cast<std::uint16_t>(std::toupper(c)));
        view->DoKeyDown(&event);
    };
    struct Case {
        char key;
        const char* answer;
        int column, row; // the centred tile; -1: a message instead
        const char* prompt;
        const char* message;
    };
    const Case cases[] = {
        {'p', "Dunmere", 60, 30, "Locate Province:", ""},
        {'P', "Nowhere", -1, 0, "Locate Province:", "There is no province named 'Nowhere'"},
        {'s', "Greywater Sea", 20, 40, "Locate Sea Zone:", ""},
        {'S', "Greywater", -1, 0, "Locate Sea Zone:", "There is no sea zone named 'Greywater'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        view->ScrollTo(0, 0);
        view->fAnswer = c.answer;
        view->fPrompts.clear();
        view->fMessages.clear();
        key(c.key);
        EXPECT_EQ(view->fPrompts, std::vector<std::string>{c.prompt});
        if (c.column >= 0) {
            EXPECT_EQ(view->fScroll, (Point{(c.column - 4) * 64, (c.row - 3) * 64}));
            EXPECT_TRUE(view->fMessages.empty());
        } else {
            EXPECT_EQ(view->fScroll, (Point{0, 0}));
            EXPECT_EQ(view->fMessages, std::vector<std::string>{c.message});
        }
    }
    // T: one turn played by the computer from the current phase.
    TSimMgr* previous = gSimMgr;
    TSimMgr sim;
    gSimMgr = &sim;
    sim.fPhase = 5;
    sim.fPrevPhase = 2;
    gAutoTurnCount = 0;
    key('t');
    EXPECT_EQ(gAutoTurnCount, 1);
    EXPECT_EQ(sim.fPrevPhase, 5);
    gAutoTurnCount = 0;
    gSimMgr = previous;
    gOcean = nullptr;
}

TEST_F(MapDrawingTest, RiversAndRailsAreTheirCompiledSpritesOverTheTile) {
    TResourceMgr pictures;
    gResourceMgr = &pictures;
    ASSERT_NE(pictures.OpenPictureLibrary(std::string(KV_GAME_DIR) + "/pictures.kpk"), nullptr) << pictures.LastError();
    fArt.BuildTileArtStrip();
    struct Case {
        const char* name;
        std::uint8_t river, rails, pending;
        std::int16_t picture;
    };
    const Case cases[] = {
        {"river NE-SE", 11, 0, 0, 10048},
        {"a second look folded down by 16", 27, 0, 0, 10048},
        {"a spring", 43, 0, 0, 10086},
        {"rail toward the north-east", 0, 0x01, 0, 10042},
        {"surveyed rail toward the west", 0, 0, 0x10, 10084},
        {"a built rail hides the survey", 0, 0x04, 0x04, 10044},
    };
    int column = 10;
    for (const Case& c : cases) {
        TileRec& rec = At(column, 12);
        rec.fRiver = c.river;
        rec.fRailLinks = c.rails;
        rec.fPendingRail = c.pending;
        column += 1;
    }
    Compose();
    column = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TileRec& rec = At(column++, 12);
        ASSERT_LT(rec.fLabel, TMapDialog::kCacheSlots);
        CDib* dib = pictures.GetPicture(c.picture);
        ASSERT_NE(dib, nullptr);
        const pixel::Surface source = dib->SourceSurface();
        const pixel::Surface strip = fView->Strip();
        int opaque = 0;
        for (int row = 0; row < 64; ++row) {
            for (int x = 0; x < 64; ++x) {
                const std::uint8_t p = source.memoryRow(row)[x];
                if (p == 16) continue;
                ++opaque;
                ASSERT_EQ(strip.memoryRow(row)[rec.fLabel * 64 + x], p) << x << ", " << row;
            }
        }
        EXPECT_GT(opaque, 0);
        pictures.ReleasePictureById(c.picture);
    }
    // The strips hold nothing of the library; the fixture puts the previous one back.
}
} // namespace

} // namespace map_dialog_test
