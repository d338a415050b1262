// The close-up map on its own in a plain window: tile <-> view geometry, scrolling, the
// cursor tracking and click routing of the world view with recording managers, the reveal
// pause, and the tile cache behind the drawing.

#include "screens/map/MapDialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../framework/ViewTestSupport.h"
#include "framework/Command.h"
#include "map/HexGeometry.h"
#include "map/MapMgr.h"
#include "port/plat/Keys.h"

namespace {

constexpr int kCols = HexGrid::kColumns;

int Tile(int column, int row) { return row * kCols + column; }

// A map screen that holds a mode and counts what the view asks of it.
class TTestMapScreen : public TView, public IMapScreenLink {
public:
    std::int16_t MapMode() const override { return fMode; }
    void SelectNextUnit() override { ++fNextUnits; }
    void RedrawMapTile(std::int16_t tile) override { fRedrawnTiles.push_back(tile); }
    std::int16_t fMode = kMapModeNone;
    int fNextUnits = 0;
    std::vector<std::int16_t> fRedrawnTiles;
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
    TCivUnit* SelectedCivilian() override { return nullptr; }
    std::int16_t SelectedProvince() override { return -1; }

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

} // namespace
