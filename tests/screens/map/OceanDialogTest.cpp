// The overview map "DOOG": its geometry, scrolling and visibility, the owner colours, the
// markers drawn over it and the political map it composes.

#include "screens/map/OceanDialog.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../../framework/ViewTestSupport.h"
#include "../BuiltTemplates.h"
#include "economy/Country.h"
#include "framework/WorldMaker.h"
#include "map/HexGeometry.h"
#include "map/MapMgr.h"
#include "map/Ocean.h"
#include "screens/MacViewMgr.h"
#include "screens/map/MapDialog.h"
#include "screens/map/MapUberPicture.h"
#include "screens/ViewMgr.h"
#include "services/GameObjects.h"
#include "services/MapDrawing.h"
#include "support/PhaseHarness.h"

namespace ocean_dialog_test {

namespace {

// A full turn of the map is 108 columns here: the scrolling cases expect column -4 to come back as
// 104.
constexpr int kCols = HexGrid::kColumns;

// Tiles are numbered row by row, so (3, 5) is 5 * 108 + 3 = 543. Neither argument is wrapped or
// checked; callers pass a column already inside 0..107.
std::int16_t Tile(int column, int row) { return static_cast<std::int16_t>(row * kCols + column); }

class OceanDialog : public ViewFixture {};

// Uses the plain ViewFixture, so the test itself installs no map and no art: the view has only its
// background to show.
TEST_F(OceanDialog, PaintsItsWholeExtentInTheSeasColourAndNothingElse) {
    TWindow* window = MakeWindow(Point{0, 0}, Point{640, 480});
    auto* ocean = new TOceanDialog();
    // At (5, 27) with size 512 by 448 the view covers x 5..516 and y 27..474. The probes below
    // take two opposite corners and a middle point inside it, then points one pixel beyond each of
    // its four edges.
    ocean->IView(0, window, Point{5, 27}, Point{512, 448});
    window->Open();
    // The headless queue must be drained after opening, so that the pending paint has reached the
    // canvas before any pixel is read.
    fHeadless.drain();
    const auto sea = static_cast<std::uint8_t>(TViewMgr::NationColorIndex(TOceanDialog::kSeaColour));
    EXPECT_EQ(sea, 26);
    for (const Point p : {Point{5, 27}, Point{516, 474}, Point{260, 250}}) EXPECT_EQ(Pixel(p.h, p.v), sea) << At(p);
    for (const Point p : {Point{4, 27}, Point{517, 100}, Point{100, 26}, Point{100, 475}})
        EXPECT_NE(Pixel(p.h, p.v), sea) << At(p);
    window->Free();
}

// A map screen that only holds a mode.
class TModeScreen : public TView, public IMapScreenLink {
public:
    // The view asks its screen for the mode through this link, so a test switches modes by writing
    // fMode and needs no real map screen.
    std::int16_t Mode() const override { return fMode; }
    std::int16_t fMode = kMapModeNone;
};

// Managers that answer one cursor for the civilian command question and nothing else.
class CursorManagers : public IMapUnitManagers {
public:
    std::int16_t ArmyCursorForTile(std::int16_t, std::int16_t) override { return 0; }
    std::int16_t ArmyCursor(std::int16_t, std::int16_t) override { return 0; }
    std::int16_t SeaTileCursor(std::int16_t) override { return 0; }
    std::int16_t NavyCursorForTile(std::int16_t) override { return 0; }
    // The one answer a test can vary. The pointer frame test sets fCursor to an allowed or a
    // refused cursor and watches what the overview draws.
    std::int16_t CivCursorForTile(std::int16_t, std::int16_t) override { return fCursor; }
    std::int16_t CivIdleCursorForTile(std::int16_t, std::int16_t) override { return 0; }
    bool ArmyClick(std::int16_t, std::int16_t) override { return false; }
    bool ArmySelectionClick(std::int16_t, std::int16_t) override { return false; }
    bool NavyClick(std::int16_t) override { return false; }
    bool NavySelectionClick(std::int16_t) override { return false; }
    bool CivClickTile(std::int16_t, std::int16_t) override { return false; }
    bool CivCommand(std::int16_t, std::int16_t) override { return false; }
    TCivUnit* SelectedCivilian() override { return nullptr; }
    std::int16_t SelectedProvince() override { return -1; }
    std::int16_t fCursor = 0;
};

// Fixture art: cell n of the marker strip 1381 is index 100 + n, cell n of the symbol strip
// 1380 is 150 + n % 40. The map is sea of zone 0 unless a test lays land.
class OceanMap : public ViewFixture {
protected:
    // Puts the globals and the view in place in the order they depend on each other: the map and
    // the art first, then window, screen and view, and the managers last. The view is nested in a
    // TModeScreen and sits at (5, 27), the offset that OnScreen adds back when it reads pixels.
    OceanMap() {
        fMap.ClearWorld();
        for (TileRec& tile : fMap.fTiles) {
            tile.fTerrain = kTerrainSea;
            // Owner codes from 23 up are painted as sea, so this makes the whole world plain sea
            // before a test lays its land.
            tile.fOwner = 23;
        }
        gMapMgr = &fMap;
        fArt.fStrip1381 = Cells(22, [](int cell) { return 100 + cell; });
        fArt.fStrip1380 = Cells(80, [](int cell) { return 150 + cell % 40; });
        gMacViewMgr = &fArt;
        fWindow = MakeWindow(Point{0, 0}, Point{640, 480});
        fScreen = MakeView<TModeScreen>(fWindow, Point{0, 0}, Point{640, 480}, 1);
        fView = MakeView<TOceanDialog>(fScreen, Point{5, 27}, Point{512, 448}, 1);
        fView->FinishCreate(0);
        fView->SetManagers(&fManagers);
    }
    // fMap and fArt are members and die right after this body, before the ViewFixture base is torn
    // down, so the globals must stop pointing at them here.
    ~OceanMap() override {
        gMacViewMgr = nullptr;
        gMapMgr = nullptr;
    }

    // Builds a strip of 16 by 16 cells side by side, each filled with one palette index. A single
    // pixel read from the screen then tells which cell was drawn: index 109 can only be cell 9 of
    // strip 1381.
    template <class F> static GWorldPtr Cells(int count, F colour) {
        GWorldPtr world = MakeOffscreenWorld(8, Rect{0, 0, count * 16, 16});
        const pixel::Surface s = WorldPixels(world);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < count * 16; ++x) s.imageRow(y)[x] = static_cast<std::uint8_t>(colour(x / 16));
        // The caller stores the returned world in one of the art fields.
        return world;
    }
    TileRec& At(int column, int row) { return *fMap.GetTile(Tile(column, row)); }
    // Changes the tile only and leaves the province's own record alone. That is enough for tests
    // that paint from tiles; tests that build province outlines need Province, which fills both.
    void Land(int column, int row, int owner, int province) {
        TileRec& t = At(column, row);
        t.fTerrain = kTerrainOpen;
        t.fOwner = static_cast<std::uint8_t>(owner);
        t.fProvince = static_cast<std::int16_t>(province);
    }
    // Land of the owner on each (column, row), recorded as province p's tiles.
    void Province(int p, int owner, const std::vector<Point>& cells) {
        // The record and the tiles have to agree on owner and membership, because outlines are
        // built from provinces while the picture is painted from tiles.
        ProvinceRec& province = fMap.fProvinces[static_cast<std::size_t>(p)];
        province.fOwner = static_cast<std::uint8_t>(owner);
        province.fTileCount = static_cast<std::uint8_t>(cells.size());
        for (std::size_t i = 0; i < cells.size(); ++i) {
            Land(cells[i].h, cells[i].v, owner, p);
            province.fTiles[i] = Tile(cells[i].h, cells[i].v);
        }
    }
    // Paints the whole view at once, in view coordinates, without opening the window or draining
    // events.
    void Compose() { fView->Draw(Rect{0, 0, 512, 448}); }
    // A screen pixel at a view point.
    int OnScreen(int x, int y) { return fCanvas.surface().imageRow(27 + y)[5 + x]; }
    // The right and bottom edges are excluded, so Rect{0, 0, 512, 448} counts the whole view
    // exactly once.
    int CountOnScreen(const Rect& r, int index) {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) n += OnScreen(x, y) == index ? 1 : 0;
        return n;
    }

    TMapMgr fMap;
    TMacViewMgr fArt;
    TWindow* fWindow = nullptr;
    TModeScreen* fScreen = nullptr;
    TOceanDialog* fView = nullptr;
    CursorManagers fManagers;
};

// ---- geometry ---------------------------------------------------------------------------------

TEST_F(OceanMap, TilesAndViewPointsAgreeOnEvenAndOddRowsAndAcrossTheSeam) {
    struct Case {
        const char* name;
        int originColumn, originRow, column, row;
        int top, left;
    };
    // Odd rows start on a multiple of 16 and even rows 8 pixels further left. Column 1 seen from
    // origin column 104 is (1 - 104) mod 108 = 5 columns in, so on odd row 3 its left edge is 80.
    // Column 32 on an even row starts at 32 * 16 - 8 = 504, leaving 8 pixels inside the view.
    const Case cases[] = {
        {"odd row at the left edge", 0, 0, 0, 1, 16, 0},
        {"even row half a tile left", 0, 0, 0, 0, 0, -8},
        {"odd row beyond the seam", 104, 0, 1, 3, 48, 80},
        {"even row beyond the seam", 104, 10, 105, 12, 32, 8},
        {"the last partly shown column", 0, 0, 32, 2, 32, 504},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fView->ScrollTo(static_cast<std::int16_t>(c.originColumn), static_cast<std::int16_t>(c.originRow));
        std::int16_t top = 0, left = 0;
        fView->TileToView(Tile(c.column, c.row), fView->fScroll, top, left, 4);
        EXPECT_EQ(top, c.top);
        EXPECT_EQ(left, c.left);
        Point screen;
        // The static conversion takes the origin as arguments instead of reading the view's
        // scroll, and must give the same corner as TileToView.
        TOceanDialog::TileToScreen(Tile(c.column, c.row), screen, 16, c.originColumn, c.originRow);
        EXPECT_EQ(screen, (Point{c.left, c.top}));
        std::int16_t column = 0, row = 0, kind = 0;
        // The way back is probed 8 pixels into the cell, at its centre. For the even row at column
        // 0 that is x = -8 + 8 = 0, the first pixel of the view.
        fView->ViewToTile(Point{left + 8, top + 8}, column, row, kind);
        EXPECT_EQ(column, c.column);
        EXPECT_EQ(row, c.row);
        // Kind 2 is the ordinary result; the capital test below covers the one case that gives 1.
        EXPECT_EQ(kind, 2);
    }
    // Any cell size: 5 pixels a tile, odd row.
    Point small;
    TOceanDialog::TileToScreen(Tile(10, 3), small, 5, 0, 0);
    EXPECT_EQ(small, (Point{50, 15}));
}

// The province outlines the overview keeps (and unites into its country regions) cover
// exactly the cells it paints: probed across each province's row, a pixel lies in the
// outline exactly where the overview drew land or its border (not the sea or the coast's
// sea-side line).
TEST_F(OceanMap, ProvinceOutlinesCoverTheCellsTheOverviewPaints) {
    struct Case {
        const char* name;
        std::vector<Point> cells;
    };
    const Case cases[] = {
        {"an even row, half a tile left", {Point{10, 10}, Point{11, 10}}},
        {"an odd row", {Point{20, 13}, Point{21, 13}, Point{22, 13}}},
        {"column 0 of an even row, partly off the view", {Point{0, 16}, Point{1, 16}}},
    };
    auto* owner = new TCountry();
    FreeCountryObject(1);
    SetCountryObject(1, owner);
    int p = 0;
    // All three provinces belong to country 1 but lie on different rows, so along one province's
    // row the country's region and the province's outline must give the same answer.
    for (const Case& c : cases) Province(++p, 1, c.cells);
    // Province outlines come first, since the country regions are united from them.
    fArt.BuildProvinceRegions();
    fView->BuildCountryRegions();
    Compose();
    const auto sea = TOceanDialog::FillColour(23);
    // Country 1's own border colour is 45, so it is told apart from the sea's 28. An owner such as
    // 3, whose border is also 28, would make land and coast look alike in this probe.
    const auto coast = TOceanDialog::BorderColour(23);
    p = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RgnHandle outline = fArt.ProvinceRegion(++p);
        ASSERT_NE(outline, nullptr);
        // The pixel line through the middle of the row, for example 10 * 16 + 8 = 168.
        const int y = c.cells.front().v * 16 + 8;
        for (int x = 0; x < 512; ++x) {
            const Point at{x, y};
            const int shown = OnScreen(x, y);
            const bool land = shown != sea && shown != coast;
            // Checked in both directions: an outline reaching past the painted land fails as
            // surely as one that falls short. The assertion stops at the first wrong pixel instead
            // of reporting up to 512 of them.
            ASSERT_EQ(PtInRgn(&at, outline), land) << "x " << x << " shows " << shown;
            ASSERT_EQ(PtInRgn(&at, fView->CountryRegion(1)), land) << "x " << x;
        }
    }
    FreeCountryObject(1);
}

TEST_F(OceanMap, AClickOnACapitalOfAMinorNationInCivilianModeIsKindOne) {
    Land(40, 20, 9, 7);
    Land(41, 20, 4, 8);
    At(40, 20).fSite = kSiteNationalCapital;
    At(41, 20).fSite = kSiteNationalCapital;
    fView->ScrollTo(30, 10);
    struct Case {
        const char* name;
        std::int16_t mode;
        int column;
        std::int16_t kind;
    };
    // Kind 1 needs civilian mode, a capital site and a minor owner together. The second case
    // changes only the mode and the third only the owner; the fourth has neither land nor a
    // capital.
    const Case cases[] = {
        {"minor capital, civilian mode", kMapModeCivilian, 40, 1},
        {"minor capital, army mode", kMapModeArmy, 40, 2},
        {"another great power's capital", kMapModeCivilian, 41, 2},
        {"open sea", kMapModeCivilian, 45, 2},
    };
    for (const Case& c : cases) {
        fScreen->fMode = c.mode;
        std::int16_t top = 0, left = 0;
        // Asking the view for the tile's corner keeps the click right for the scrolled origin:
        // tile (40, 20) seen from (30, 10) lies at (152, 160), so the click goes to (160, 168).
        fView->TileToView(Tile(c.column, 20), fView->fScroll, top, left, 4);
        std::int16_t column = 0, row = 0, kind = 0;
        fView->ViewToTile(Point{left + 8, top + 8}, column, row, kind);
        EXPECT_EQ(column, c.column) << c.name;
        EXPECT_EQ(kind, c.kind) << c.name;
    }
}

// ---- scrolling and visibility -----------------------------------------------------------------

TEST_F(OceanMap, TheOriginWrapsItsColumnAndClampsItsRow) {
    struct Case {
        const char* name;
        int column, row;
        int originColumn, originRow;
    };
    // Columns are taken modulo 108, so -4 becomes 104 and 219 becomes 3. Rows do not wrap: the
    // view shows 448 / 16 = 28 rows of the 60, so the origin row is held between 0 and 32.
    const Case cases[] = {
        {"west of column 0", -4, 0, 104, 0},
        {"a whole turn east", 216 + 3, 5, 3, 5},
        {"below the last origin row", 0, 33, 0, 32},
        {"above the map", 0, -1, 0, 0},
    };
    for (const Case& c : cases) {
        fView->ScrollTo(static_cast<std::int16_t>(c.column), static_cast<std::int16_t>(c.row));
        EXPECT_EQ(fView->OriginColumn(), c.originColumn) << c.name;
        EXPECT_EQ(fView->OriginRow(), c.originRow) << c.name;
        // fScroll holds the normalised origin in pixels, not the position that was asked for:
        // column 104 gives 104 * 16 = 1664.
        EXPECT_EQ(fView->fScroll, (Point{c.originColumn * 16, c.originRow * 16})) << c.name;
        // Scrolling also writes the origin back to the map as a tile number, so (3, 5) is kept as
        // 543.
        EXPECT_EQ(fMap.fViewTile, c.originColumn + c.originRow * kCols) << c.name;
    }
}

TEST_F(OceanMap, EdgeScrollingMovesFourColumnsOrRowsAndWestOfColumnZeroShows104To107) {
    struct Case {
        const char* name;
        int fromColumn, fromRow;
        std::int16_t flags;
        int originColumn, originRow;
    };
    // The flags are bits: 1 up, 2 down, 4 east, 8 west. One step is four tiles, then the usual
    // wrap and clamp apply: from (2, 4) down and west gives column -2, which is 106, and row 8;
    // from row 30 down gives 34, held at 32.
    const Case cases[] = {
        {"west from column 0", 0, 0, 8, 104, 0},
        {"east", 10, 0, 4, 14, 0},
        {"east wins over west", 10, 0, 4 | 8, 14, 0},
        {"up to the top", 0, 2, 1, 0, 0},
        {"down to the last origin row", 0, 30, 2, 0, 32},
        {"down and west", 2, 4, 2 | 8, 106, 8},
    };
    for (const Case& c : cases) {
        fView->ScrollTo(static_cast<std::int16_t>(c.fromColumn), static_cast<std::int16_t>(c.fromRow));
        fView->ScrollByFlags(c.flags);
        EXPECT_EQ(fView->OriginColumn(), c.originColumn) << c.name;
        EXPECT_EQ(fView->OriginRow(), c.originRow) << c.name;
    }
    fView->ScrollTo(0, 0);
    fView->ScrollByFlags(8);
    std::int16_t column = 0, row = 0, kind = 0;
    for (int i = 0; i < 4; ++i) {
        // y 24 lies in row 1, an odd row without the half-tile shift, so x 8, 24, 40 and 56 are
        // the centres of the first four cells. The fifth cell has already crossed the seam to
        // column 0.
        fView->ViewToTile(Point{8 + 16 * i, 24}, column, row, kind);
        EXPECT_EQ(column, 104 + i);
    }
    fView->ViewToTile(Point{8 + 16 * 4, 24}, column, row, kind);
    EXPECT_EQ(column, 0);
}

TEST_F(OceanMap, OnlyTheTwentyEightRowsAndThirtyTwoColumnsFromTheOriginAreVisible) {
    fView->ScrollTo(100, 10);
    struct Case {
        int column, row;
        bool visible;
    };
    // From column 100 the 32 columns run 100..107 and then 0..23, since (23 - 100) mod 108 = 31.
    // Column 24 is the 33rd and counts as not visible, although on an even row its left 8 pixels
    // would still fall inside the view. Rows run from 10 to 10 + 27 = 37.
    const Case cases[] = {
        {100, 10, true}, {107, 10, true}, {23, 10, true}, {24, 10, false}, {99, 10, false},
        {100, 37, true}, {100, 38, false}, {100, 9, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fView->IsTileVisible(Tile(c.column, c.row)), c.visible) << c.column << "," << c.row;
    // A negative number stands for no tile and must be answered with false.
    EXPECT_FALSE(fView->IsTileVisible(-1));
}

TEST_F(OceanMap, CentringPutsTheTileAtTheViewsCentreTile) {
    fView->ScrollTo(100, 10);
    // The centre lies 16 columns and 14 rows from the origin: (100 + 16) mod 108 = 8 and 10 + 14 =
    // 24. CenterOnTile subtracts the same amounts, so the two undo each other even across the
    // seam.
    EXPECT_EQ(fView->CentreTile(), Tile(8, 24));
    fView->ScrollTo(0, 0);
    fView->CenterOnTile(Tile(8, 24));
    EXPECT_EQ(fView->OriginColumn(), 100);
    EXPECT_EQ(fView->OriginRow(), 10);
    // Near the bottom the origin row stops at 32; the centre tile stays the one asked until
    // the view scrolls again.
    fView->CenterOnTile(Tile(50, 59));
    EXPECT_EQ(fView->OriginRow(), 32);
    EXPECT_EQ(fView->CentreTile(), Tile(50, 59));
    // Centring on (50, 59) left the origin at column 34 and row 32. Four columns west is 30, and
    // the centre is worked out from the origin again: 30 + 16 = 46 and 32 + 14 = 46.
    fView->ScrollByFlags(8);
    EXPECT_EQ(fView->CentreTile(), Tile(46, 46));
}

TEST_F(OceanMap, AZonesBoundsCoverItsTilesFromTheOriginAndAZoneWithoutTilesHasNone) {
    TOcean ocean;
    ocean.CreateZones(2);
    TZone* zone = ocean.fZones[1];
    ASSERT_NE(zone, nullptr);
    // A zone finds its tiles by this code, which is compared with each tile's owner.
    zone->fOwnerCode = 24;
    // Tiles (12, 10) (even row, 8 pixels left) and (14, 11) (odd row) seen from (10, 10).
    At(12, 10).fOwner = 24;
    At(14, 11).fOwner = 24;
    fView->ScrollTo(10, 10);
    Rect box;
    ASSERT_TRUE(fView->ZoneBounds(zone, box));
    // Tile (12, 10) starts at 2 * 16 - 8 = 24 in the first row shown, and tile (14, 11) ends at 4
    // * 16 + 16 = 80 in the second, so the box that joins them is 24..80 by 0..32.
    EXPECT_EQ(box, (Rect{24, 0, 80, 32}));
    // No tile has owner 30, so there is no box to return. A null zone gets the same answer.
    zone->fOwnerCode = 30;
    EXPECT_FALSE(fView->ZoneBounds(zone, box));
    EXPECT_FALSE(fView->ZoneBounds(nullptr, box));
    fView->InvalidateZone(zone); // nothing to invalidate
}

// ---- colours and drawing ----------------------------------------------------------------------

TEST_F(OceanMap, OwnersTwentyThreeAndAboveTakeTheSeasColours) {
    // 23 is the first code treated as sea and 22 the last with a fill of its own, so both sides of
    // that limit are checked.
    EXPECT_EQ(TOceanDialog::FillColour(23), 26);
    EXPECT_EQ(TOceanDialog::BorderColour(23), 28);
    EXPECT_EQ(TOceanDialog::FillColour(200), 26);
    EXPECT_EQ(TOceanDialog::FillColour(3), 29);
    EXPECT_EQ(TOceanDialog::BorderColour(3), 28);
    for (const int minor : {7, 8, 9, 10}) EXPECT_EQ(TOceanDialog::BorderColour(minor), 125);
    EXPECT_EQ(TOceanDialog::FillColour(22), 207);
}

TEST_F(OceanMap, LandTakesItsOwnersFillAndBordersShowEachOwnersColourOnItsSide) {
    // Row 10 (even, cells start 8 pixels left): columns 10..12 country 1 (province 4, then
    // 5 at 12), column 13 country 2, sea around.
    Land(10, 10, 1, 4);
    Land(11, 10, 1, 4);
    Land(12, 10, 1, 5);
    Land(13, 10, 2, 6);
    Compose();
    // The middle of row 10. Its cells begin at 16 * column - 8, so columns 10 to 13 start at x
    // 152, 168, 184 and 200, and every probe below is a cell's centre or a pixel beside one of
    // these edges.
    const int y = 168;
    struct Probe {
        const char* what;
        int x;
        int colour;
    };
    // Each side of an edge takes its own owner's border colour, which is why 199 and 200 differ.
    // Both sides of the province line at 183 and 184 belong to country 1 and show 45.
    const Probe probes[] = {
        {"country 1's fill", 176, 42},
        {"country 2's fill", 208, 37},
        {"country 1's side of the border", 199, 45},
        {"country 2's side of the border", 200, 30},
        {"the coast on the land's side", 152, 45},
        {"the coast on the sea's side", 151, 28},
        {"the province line of column 11", 183, 45},
        {"the province line of column 12", 184, 45},
        {"open sea", 100, 26},
    };
    for (const Probe& p : probes) EXPECT_EQ(OnScreen(p.x, y), p.colour) << p.what;
    // The jag: somewhere along each border a tooth reaches a second pixel into one side.
    int teeth = 0;
    // Looks one pixel further in on each side of the border at x 200, over the 16 pixel lines of
    // the row. That makes 32 checks: none matching would mean a straight thin line, all of them a
    // line two pixels thick.
    for (int row = 160; row < 176; ++row) teeth += (OnScreen(198, row) == 45) + (OnScreen(201, row) == 30);
    EXPECT_GT(teeth, 0);
    EXPECT_LT(teeth, 32);
}

TEST_F(OceanMap, ZoneBoundariesAreDrawnFromTheOriginAndAcrossTheSeam) {
    TOcean ocean;
    gOcean = &ocean;
    const auto colour = static_cast<std::uint8_t>(TViewMgr::NationColorIndex(TOceanDialog::kBoundaryColour));
    // Half-column 2 seen from origin column 104: (2 - 209) mod 216 = 9, x 72.
    fView->ScrollTo(104, 0);
    ocean.fSegments = {ZoneSegment{2, 11, 2, 13}};
    ocean.fSegmentCount = 1;
    Compose();
    // The segment runs from row 11 to row 13, y 176 to 208, so y 190 meets it between its ends.
    EXPECT_EQ(OnScreen(72, 190), colour);
    EXPECT_NE(OnScreen(73, 190), colour);
    // From half-column 214 to 2 on row 5, seen from column 0: -3 to 1, x -24 to 8.
    fView->ScrollTo(0, 0);
    ocean.fSegments = {ZoneSegment{214, 5, 2, 5}};
    Compose();
    EXPECT_EQ(OnScreen(4, 80), colour);
    EXPECT_EQ(OnScreen(0, 80), colour);
    EXPECT_NE(OnScreen(20, 80), colour);
    // Joining the two ends without regard to the seam would draw a line across nearly the whole
    // width, and this area would catch it.
    EXPECT_EQ(CountOnScreen(Rect{100, 0, 512, 448}, colour), 0) << "no line runs the long way round";
    // The ocean is a local, so the global must let go of it before the test returns.
    gOcean = nullptr;
    ocean.fSegments.clear();
}

TEST_F(OceanMap, AFleetMarkerDrawsItsSpriteAndTwoPennantsAbovePortLabelsOnlyOneAndOthersNone) {
    const std::int16_t tile = Tile(20, 11);
    fView->ScrollTo(10, 5);
    struct Case {
        const char* name;
        std::int8_t marker;
        std::int32_t blink;
        int square, upperLeft, upperRight;
    };
    // An index that neither fixture strip uses, so a pixel still showing it was not drawn on.
    constexpr int kBlank = 5;
    // The marker number is the cell for the square itself, and a fleet adds pennants from the
    // cells 2 and 4 further on: 7 gives 107, 109 and 111. Blinking moves all three on by one cell.
    // Marker 19 draws nothing although the strip has 22 cells, so the limit does not come from the
    // strip's length.
    const Case cases[] = {
        {"fleet of power 0", 7, 0, 107, 109, 111},
        {"the same blinking", 7, 1, 108, 110, 112},
        {"a port label", 14, 0, 114, kBlank, kBlank},
        {"above 18", 19, 0, kBlank, kBlank, kBlank},
        {"negative", -2, 0, kBlank, kBlank, kBlank},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pixel::DrawContext(fCanvas.surface()).fillRect(fCanvas.surface().bounds(), kBlank);
        At(20, 11).fMarker = c.marker;
        fView->fBlinkPhase = c.blink;
        // Tile (20, 11) seen from (10, 5) is 10 columns and 6 rows in, on an odd row, hence (160,
        // 96). The pennants are probed above this square, to its left and to its right.
        const Rect square = Rect::FromSize(160, 96, 16, 16);
        fView->DrawFleetMarker(tile, square, 1);
        EXPECT_EQ(OnScreen(168, 104), c.square);
        EXPECT_EQ(OnScreen(156, 84), c.upperLeft);
        EXPECT_EQ(OnScreen(180, 84), c.upperRight);
    }
}

TEST_F(OceanMap, ACountryWithoutACentreTileIsSkippedAndTheNextIsNamed) {
    auto* nameless = new TCountry();
    nameless->SetName("Nowhere");
    // The country without a centre has the lower number, so giving up on the list there, instead
    // of passing over it, would lose the second name too.
    nameless->SetCenterTile(-1);
    auto* named = new TCountry();
    named->SetName("Mmmm");
    named->SetCenterTile(Tile(30, 21));
    // The slot is emptied before the new country is put in it.
    FreeCountryObject(1);
    SetCountryObject(1, nameless);
    FreeCountryObject(2);
    SetCountryObject(2, named);
    fView->ScrollTo(20, 10);
    Compose();
    // Tile (30, 21), odd row: cell at (160, 176), centre (168, 184).
    EXPECT_GT(CountOnScreen(Rect{140, 170, 200, 190}, 0), 0) << "the name in white";
    EXPECT_GT(CountOnScreen(Rect{140, 170, 200, 190}, 19), 0) << "its shadow";
    FreeCountryObject(1);
    FreeCountryObject(2);
}

// A click redraws only its tile's square; a name that lies across that tile is drawn again
// there, so that after redrawing any one tile under or beside the names the overview is what
// a whole redraw shows: a country's name over its land and a town's symbol, its shadow, and
// a sea zone's name under its label.
TEST_F(OceanMap, ANameStaysWholeWhenATileUnderItIsRedrawn) {
    TOcean ocean;
    gOcean = &ocean;
    auto* zone = new TZone();
    zone->fBaseName = "Norrath";
    zone->fKind = 7; // "Norrath Sea"
    zone->fCentreTile = Tile(30, 11);
    ocean.fZones.push_back(zone);
    auto* country = new TCountry();
    country->SetName("Supxamland Republic");
    country->SetCenterTile(Tile(30, 21));
    FreeCountryObject(2);
    SetCountryObject(2, country);
    // Integer division changes the province every four columns, at 24, 28, 32 and 36, so province
    // lines run beneath the country's name and have to be restored along with it.
    for (int column = 22; column <= 38; ++column)
        for (int row = 19; row <= 23; ++row) Land(column, row, 2, 5 + column / 4);
    At(25, 21).fSite = kSiteProvinceCapital; // under the name's first letters
    fView->ScrollTo(20, 10);
    fWindow->Open();
    // Opening the window and draining paints the whole overview, and the loop below keeps that
    // picture as the reference, row by row at y * 512 + x.
    fHeadless.drain();
    std::vector<int> whole;
    for (int y = 0; y < 448; ++y)
        for (int x = 0; x < 512; ++x) whole.push_back(OnScreen(x, y));
    // Makes sure both names are really in the reference; otherwise the comparison could pass with
    // no text at all.
    ASSERT_GT(CountOnScreen(Rect{0, 150, 512, 200}, 0), 20) << "the country's name";
    ASSERT_GT(CountOnScreen(Rect{0, 28, 512, 48}, 19), 20) << "the zone's name";
    // Every tile of the rows the names lie on, with a row of margin.
    for (const int row : {11, 12, 13, 19, 20, 21, 22}) {
        // The view shows columns 20 to 51, so 19 and 52 lie just outside it, and redrawing them
        // must leave the picture as it is.
        for (int column = 19; column <= 52; ++column) {
            const std::int16_t tile = Tile(column % kCols, row);
            fView->RedrawTile(tile);
            // The picture is not composed afresh between tiles, so damage from one redraw can show
            // up in later comparisons as well. When this fails, start with the first tile
            // reported.
            fHeadless.drain();
            int differ = 0;
            Point first{-1, -1};
            for (int y = 0; y < 448; ++y)
                for (int x = 0; x < 512; ++x)
                    if (OnScreen(x, y) != whole[static_cast<std::size_t>(y * 512 + x)]) {
                        if (differ++ == 0) first = Point{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)};
                    }
            EXPECT_EQ(differ, 0) << "tile (" << column << ", " << row << ") redrawn: first difference at " << ::At(first);
        }
    }
    FreeCountryObject(2);
    gOcean = nullptr;
}

TEST_F(OceanMap, InCivilianModeThePointerFrameFollowsAllowedCursorsAndLeavesNoTrace) {
    const auto frame = static_cast<std::uint8_t>(TViewMgr::NationColorIndex(TOceanDialog::kFrameColour));
    // The composed picture has to exist first, because it is what must reappear once the frame is
    // gone.
    Compose();
    fScreen->fMode = kMapModeCivilian;
    fManagers.fCursor = 1005;
    fView->HandleCursor(Point{40, 40}, nullptr); // even row 2, column 3: cell (40, 32)
    // Column 3 of even row 2 spans x 3 * 16 - 8 = 40 to 55. The three probes are the frame's left
    // side, the middle of its top and its right side.
    EXPECT_EQ(OnScreen(40, 40), frame);
    EXPECT_EQ(OnScreen(48, 32), frame);
    EXPECT_EQ(OnScreen(55, 40), frame);
    fManagers.fCursor = kMapCursorNotAllowed;
    // The pointer has moved to another tile and the cursor is refused there, so this one call must
    // remove the old frame and draw no new one.
    fView->HandleCursor(Point{200, 200}, nullptr);
    EXPECT_EQ(CountOnScreen(Rect{0, 0, 512, 448}, frame), 0) << "the old frame restored, no new one";
    // Outside civilian mode nothing is framed.
    fScreen->fMode = kMapModeArmy;
    fManagers.fCursor = 1005;
    fView->HandleCursor(Point{300, 300}, nullptr);
    EXPECT_EQ(CountOnScreen(Rect{0, 0, 512, 448}, frame), 0);
}

// The overview as the map screen's template builds it, over a world whose province 4 lies
// on two tiles of an even row, and the program's map drawing.
class OverviewOnTheMapScreen : public ::testing::Test {
protected:
    // The order matters: the map and the art become global, the countries and the province's owner
    // are set, the province outlines are built, and only then is the screen built. The overview
    // can thus show country 1's region from the start, without a rebuild.
    OverviewOnTheMapScreen() {
        fMap.ClearWorld();
        gMapMgr = &fMap;
        gMacViewMgr = &fArt;
        for (const int k : {1, 2}) {
            FreeCountryObject(k);
            SetCountryObject(k, new TCountry());
        }
        GiveProvinceTo(1);
        fArt.BuildProvinceRegions();
        fTree = std::make_unique<Tree>(fTemplates.Build(2013));
        auto* screen = dynamic_cast<TMapUberPicture*>(fTree->Find("main"));
        // Stays null if the template has no such screen, so a test must check fOverview before it
        // calls InCountry, which uses it directly.
        fOverview = screen ? screen->fOverview : nullptr;
    }
    ~OverviewOnTheMapScreen() override {
        // The views go first, while the map, the art and the countries they were built over still
        // exist. The earlier globals are put back last.
        fTree.reset();
        for (const int k : {1, 2}) FreeCountryObject(k);
        gMacViewMgr = fPreviousArt;
        gMapMgr = fPreviousMap;
    }
    // Changes the province's record and both of its tiles but rebuilds no region, so a test can
    // choose which rebuild has to pick up the change.
    void GiveProvinceTo(int owner) {
        ProvinceRec& province = fMap.fProvinces[4];
        province.fOwner = static_cast<std::uint8_t>(owner);
        province.fTileCount = 2;
        for (int i = 0; i < 2; ++i) {
            province.fTiles[i] = Tile(10 + i, 10);
            TileRec& tile = *fMap.GetTile(province.fTiles[i]);
            tile.fTerrain = kTerrainOpen;
            tile.fOwner = static_cast<std::uint8_t>(owner);
            tile.fProvince = 4;
        }
    }
    bool InCountry(int country, Point at) const {
        // A country without a region counts as not containing the point.
        RgnHandle region = fOverview->CountryRegion(country);
        return region && PtInRgn(&at, region);
    }

    PhaseHarness fHarness;
    BuiltTemplates fTemplates;
    TMapMgr fMap;
    // Read when the member is initialised, before the constructor's body replaces the global;
    // fPreviousArt works the same way. As fHarness is declared earlier, whatever it installed is
    // what gets restored.
    TMapMgr* fPreviousMap = gMapMgr;
    TMacViewMgr fArt;
    TMacViewMgr* fPreviousArt = gMacViewMgr;
    std::unique_ptr<Tree> fTree;
    TOceanDialog* fOverview = nullptr;
};

// The army manager and a network client's regions code rebuild the country regions through
// the map drawing; a world made or loaded rebuilds every province's. Either way the overview's
// own regions follow, not only its picture.
TEST_F(OverviewOnTheMapScreen, ItsCountryRegionsFollowProvincesChangingHandsAndANewWorld) {
    ASSERT_NE(fOverview, nullptr);
    const Point cell{152 + 4, 160 + 8}; // in the first tile's cell (even row 10, column 10)
    ASSERT_TRUE(InCountry(1, cell));
    ASSERT_FALSE(InCountry(2, cell));
    struct Case {
        const char* name;
        int owner;
        // A plain function pointer is enough, since the lambdas in the table capture nothing.
        void (*rebuild)(IMapDrawing&);
    };
    const Case cases[] = {
        {"provinces change hands", 2, [](IMapDrawing& d) { d.RebuildCountryRegions(); }},
        {"and back", 1, [](IMapDrawing& d) { d.RebuildCountryRegions(); }},
        {"a world made or loaded", 2, [](IMapDrawing& d) { d.RebuildMapDrawing(); }},
    };
    // The owner alternates 2, 1, 2, so each rebuild has a real change to follow and a region left
    // as it was would fail.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GiveProvinceTo(c.owner);
        c.rebuild(fArt);
        EXPECT_EQ(InCountry(c.owner, cell), true);
        // With only countries 1 and 2 in play, 3 - owner is the other one. The former owner must
        // lose the cell as well as the new one gain it.
        EXPECT_EQ(InCountry(3 - c.owner, cell), false);
    }
}

} // namespace

} // namespace ocean_dialog_test
