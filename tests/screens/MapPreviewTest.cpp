// The world preview: the pixels DrawMap writes for small owner arrays, the outline that
// OutlineCountry moves, the live world (and none), and which clicks choose a great power.

#include "screens/setup/MapPreviewView.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "../framework/ViewTestSupport.h"
#include "screens/ViewMgr.h"
#include "map/HexGeometry.h"
#include "map/MapMgr.h"
#include "framework/Window.h"
#include "framework/WorldMaker.h"
#include "gfx/QuickDraw.h"
#include "screens/map/GWorldPartView.h"
#include "screens/setup/SetupScreens.h"

namespace map_preview_test {

namespace {

// Checks the world preview pixel by pixel. Tests put one country number per tile into fOwners, -1
// for nobody, pass it to DrawMap and read the view's image back through PixelAt; an empty list
// makes DrawMap take the owners from gMapMgr instead. OutlineCountry then recolours borders
// already drawn, so it needs a DrawMap before it. The last two tests place the preview inside a
// parent, one to follow a click up to the setup screen and one to see what reaches the window.
constexpr int kW = 324;
// At three pixels a tile each way, 324 by 180 pixels hold 108 columns and 60 rows.
constexpr int kH = 180;
constexpr std::uint8_t kClear = TMapPreviewView::kNoCountryIndex;
constexpr std::uint8_t kBorder = TMapPreviewView::kBorderIndex;

// Countries 0 to 6 have a colour each, while those from 7 up share the colour of 11, so Colour(9)
// equals Colour(22).
std::uint8_t Colour(int country) {
    return static_cast<std::uint8_t>(TViewMgr::NationColorIndex(static_cast<std::int16_t>(country >= 7 ? 11 : country)));
}

int TileOf(int column, int row) { return row * TMapPreviewView::kColumns + column; }

class MapPreview : public ViewFixture {
protected:
    // Starts with one entry per tile, all without an owner. The view has no parent here, so the
    // fixture has to free it.
    MapPreview() : fOwners(TMapPreviewView::kTiles, -1) {
        fView = new TMapPreviewView();
        fView->IView(0, nullptr, Point{0, 0}, Point{kW, kH});
        fView->FinishCreate(0);
    }
    // A test that hands the view to a parent sets fView to null, and it is then not freed twice.
    // The global is cleared because tests point it at maps of their own.
    ~MapPreview() override {
        if (fView) fView->Free();
        gMapMgr = nullptr;
    }
    // Changes the array alone; the image stays as it was until the next DrawMap.
    void Own(int column, int row, int country) { fOwners[static_cast<std::size_t>(TileOf(column, row))] =
                                                     static_cast<std::int8_t>(country); }
    // The nine pixels of a tile's block, row by row.
    std::array<std::uint8_t, 9> Block(int column, int row) const {
        // Odd rows are shifted one pixel to the right: tile (20, 10) starts at x 60, tile (20, 11)
        // at x 61.
        const int px = 3 * column + row % 2;
        std::array<std::uint8_t, 9> pixels{};
        for (int dy = 0; dy < 3; ++dy)
            for (int dx = 0; dx < 3; ++dx) pixels[static_cast<std::size_t>(dy * 3 + dx)] = fView->PixelAt(px + dx, 3 * row + dy);
        return pixels;
    }
    int CountPixels(std::uint8_t value) const {
        int count = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) count += fView->PixelAt(x, y) == value ? 1 : 0;
        return count;
    }

    TMapPreviewView* fView = nullptr;
    std::vector<std::int8_t> fOwners;
};

TEST_F(MapPreview, IsEnabledWithoutOutlineAndStartsClear) {
    EXPECT_TRUE(fView->IsEnabled());
    EXPECT_EQ(fView->fOutlinedCountry, -1);
    ASSERT_NE(fView->GetWorld(), nullptr);
    EXPECT_EQ(CountPixels(kClear), kW * kH);
}

TEST_F(MapPreview, TheBlocksOfSmallOwnerArrays) {
    const std::uint8_t a = Colour(0);
    const std::uint8_t b = Colour(1);
    const std::uint8_t c = Colour(2);
    struct Case {
        const char* name;
        std::vector<std::array<int, 3>> owned; // column, row, country
        int column, row;                         // the block looked at
        std::array<std::uint8_t, 9> block;
    };
    // Lists the tile itself and then its neighbours, turning each neighbour's index back into a
    // column and a row.
    const auto ring = [](int column, int row, int inner, int outer) {
        std::vector<std::array<int, 3>> owned{{column, row, inner}};
        for (const std::int16_t n : HexNeighbours(TileOf(column, row)))
            owned.push_back({n % TMapPreviewView::kColumns, n / TMapPreviewView::kColumns, outer});
        return owned;
    };
    // A block carries its border on its top row and left column, and the four pixels at the lower
    // right keep the owner's colour. The neighbours to the east and south draw the border on the
    // other sides. The pair 9 and 22 share a colour, so the border between them must come from
    // comparing owners, not colours; 22 and 23 test both sides of the last country number.
    const Case cases[] = {
        {"a tile on an even row ringed by another owner", ring(20, 10, 0, 1), 20, 10,
         {b, kBorder, kBorder, kBorder, a, a, kBorder, a, a}},
        {"a tile on an odd row ringed by another owner", ring(20, 11, 0, 1), 20, 11,
         {b, kBorder, kBorder, kBorder, a, a, kBorder, a, a}},
        {"a lone tile among no owners: its north-west corner is nobody's", {{5, 5, 2}}, 5, 5,
         {kClear, kBorder, kBorder, kBorder, c, c, kBorder, c, c}},
        {"two minor nations side by side: one colour, a border between", {{30, 20, 9}, {31, 20, 22}}, 31, 20,
         {kBorder, kBorder, kBorder, kBorder, Colour(9), Colour(9), kBorder, Colour(9), Colour(22)}},
        {"an owner code past the countries is no owner", {{30, 20, 23}}, 30, 20,
         {kClear, kClear, kClear, kClear, kClear, kClear, kClear, kClear, kClear}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // The cases share one array and one image. The last case expects clear pixels at (30, 20),
        // where the case before drew country 9, so DrawMap must also wipe what it drew earlier.
        std::fill(fOwners.begin(), fOwners.end(), std::int8_t{-1});
        for (const auto& [column, row, country] : test.owned) Own(column, row, country);
        fView->DrawMap(fOwners);
        EXPECT_EQ(Block(test.column, test.row), test.block);
    }
}

TEST_F(MapPreview, NoOwnerAnywhereLeavesEveryPixelClearAndNoBorder) {
    std::fill(fOwners.begin(), fOwners.end(), std::int8_t{-1}); // 255 as a byte
    fView->DrawMap(fOwners);
    // A country without tiles has no border to recolour, so outlining it must leave the image
    // alone.
    fView->fOutlinedCountry = 3;
    fView->OutlineCountry();
    EXPECT_EQ(CountPixels(kClear), kW * kH);
}

TEST_F(MapPreview, TheTopRowHasNoNorthernNeighboursSoItsTopIsBorder) {
    // With a single owner everywhere there is no boundary between countries, so a border pixel can
    // come only from the edge of the world.
    std::fill(fOwners.begin(), fOwners.end(), std::int8_t{2});
    fView->DrawMap(fOwners);
    const std::uint8_t c = Colour(2);
    EXPECT_EQ(Block(5, 0), (std::array<std::uint8_t, 9>{kBorder, kBorder, kBorder, c, c, c, c, c, c}));
    EXPECT_EQ(Block(5, 1), (std::array<std::uint8_t, 9>{c, c, c, c, c, c, c, c, c})) << "the next row is whole";
}

TEST_F(MapPreview, TheLastBlockOfAnOddRowStopsAtTheWorldsEdge) {
    // Each odd row's blocks start one pixel in, so its last block reaches one pixel past the
    // row: that pixel is left out, not written at the start of the next pixel row (or past
    // the world's end on the last row).
    std::fill(fOwners.begin(), fOwners.end(), std::int8_t{4});
    fView->DrawMap(fOwners);
    // In an odd row, column 107 starts at x 322 and would cover 322 to 324, one past the last
    // pixel at 323. Written on regardless, it would land on x 0 of the next pixel row, which
    // therefore must stay clear.
    for (int row = 1; row < TMapPreviewView::kRows; row += 2) {
        SCOPED_TRACE(row);
        for (int dy = 0; dy < 3; ++dy) EXPECT_EQ(fView->PixelAt(0, 3 * row + dy), kClear);
        // The last pixel inside the row still gets its colour, so just the one beyond it is
        // dropped.
        EXPECT_EQ(fView->PixelAt(kW - 1, 3 * row + 1), Colour(4));
    }
}

TEST_F(MapPreview, TheOutlineFollowsTheCountryAndMinusOneRemovesIt) {
    // Country 0 west of column 40, country 1 east of it, over rows 10 to 20.
    for (int row = 10; row <= 20; ++row)
        for (int column = 30; column < 50; ++column) Own(column, row, column < 40 ? 0 : 1);
    fView->DrawMap(fOwners);
    // Outlining swaps border pixels for outline pixels without adding or losing one, so this total
    // must hold through every step below.
    const int borders = CountPixels(kBorder);
    ASSERT_GT(borders, 0);
    // A border pixel between the two, and one on country 0's far side only.
    const auto between = [&] {
        // Searches x 117 to 122 on pixel row 46. Row 15 is odd, so tile 40 starts at x 121 and its
        // left border is found there; 255 means no such pixel.
        for (int x = 3 * 39; x < 3 * 41; ++x)
            if (fView->PixelAt(x, 3 * 15 + 1) != Colour(0) && fView->PixelAt(x, 3 * 15 + 1) != Colour(1))
                return fView->PixelAt(x, 3 * 15 + 1);
        return std::uint8_t{255};
    };
    // Tile (30, 15) starts at x 91, so this is its left border, with nobody to the west.
    const auto westEdge = [&] { return fView->PixelAt(3 * 30 + 1, 3 * 15 + 1); };

    fView->fOutlinedCountry = 0;
    fView->OutlineCountry();
    EXPECT_EQ(between(), TMapPreviewView::kOutlineIndex);
    EXPECT_EQ(westEdge(), TMapPreviewView::kOutlineIndex);
    EXPECT_EQ(CountPixels(kBorder) + CountPixels(TMapPreviewView::kOutlineIndex), borders);

    fView->fOutlinedCountry = 1;
    fView->OutlineCountry();
    EXPECT_EQ(between(), TMapPreviewView::kOutlineIndex) << "next to both";
    EXPECT_EQ(westEdge(), kBorder) << "the old outline goes";

    fView->fOutlinedCountry = -1;
    fView->OutlineCountry();
    EXPECT_EQ(CountPixels(kBorder), borders);
    EXPECT_EQ(CountPixels(TMapPreviewView::kOutlineIndex), 0);
}

TEST_F(MapPreview, TheLiveWorldIsDrawnAndWithoutOneNothingIsOwned) {
    gMapMgr = nullptr;
    // Fills the image with country 0 first; otherwise the clear image expected after the empty
    // list would prove nothing.
    std::fill(fOwners.begin(), fOwners.end(), std::int8_t{0});
    fView->DrawMap(fOwners);
    fView->DrawMap({});
    EXPECT_EQ(CountPixels(kClear), kW * kH) << "no world yet: every tile has no owner";

    TMapMgr map;
    gMapMgr = &map;
    fView->DrawMap({});
    EXPECT_EQ(CountPixels(kClear), kW * kH) << "a map manager without a world";
    map.ClearWorld();
    map.fTiles[static_cast<std::size_t>(TileOf(7, 7))].fOwner = 5;
    map.fTiles[static_cast<std::size_t>(TileOf(8, 7))].fOwner = 200; // a sea zone's code
    fView->DrawMap({});
    // Index 4 is the centre of the block, away from the border row and column.
    EXPECT_EQ(Block(7, 7)[4], Colour(5));
    EXPECT_EQ(Block(8, 7)[4], kClear);
    // The map is a local and dies before the fixture's destructor runs, so the global lets go of
    // it here.
    gMapMgr = nullptr;
}

TEST_F(MapPreview, AClickOnAGreatPowersTileChoosesItOnTheNewWorldScreen) {
    auto* screen = new TSetupRandomMapPicture();
    screen->IView(0, nullptr, Point{0, 0}, Point{640, 480});
    auto* panel = new TView();
    panel->IView(0, screen, Point{288, 4}, Point{345, 466});
    // Replaces the fixture's parentless view with one inside a panel on the setup screen, so a
    // click has to find its way up to the screen.
    fView->Free();
    fView = new TMapPreviewView();
    fView->IView(0, panel, Point{14, 10}, Point{kW, kH});
    fView->SetId(MakeId("map "));
    fView->FinishCreate(0);

    TMapMgr map;
    map.ClearWorld();
    gMapMgr = &map;
    map.fTiles[static_cast<std::size_t>(TileOf(10, 3))].fOwner = 4;
    map.fTiles[static_cast<std::size_t>(TileOf(11, 3))].fOwner = 6;
    map.fTiles[static_cast<std::size_t>(TileOf(12, 3))].fOwner = 12; // a minor nation
    struct Case {
        const char* name;
        Point point;
        std::int16_t chosen;
    };
    // A click is divided by three without the odd row's shift. Tile (10, 3) is drawn at x 31 to
    // 33, but 33 / 3 = 11, so its last column chooses tile 11 and country 6. The three clicks
    // after that choose nothing, so 6 must stay.
    const Case cases[] = {
        {"a great power's tile", {3 * 10 + 1, 3 * 3 + 1}, 4},
        {"the rightmost pixel column of an odd row's block counts for the next tile", {3 * 10 + 3, 3 * 3}, 6},
        {"a minor nation's tile", {3 * 12 + 1, 3 * 3 + 1}, 6},
        {"a tile of nobody", {3 * 50, 3 * 30}, 6},
        {"outside the world", {400, 300}, 6},
    };
    // Starts at a country no case expects, so the first click has to change it.
    screen->fCountry = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fView->DoMouseCommand(c.point, nullptr, 0, 0);
        EXPECT_EQ(screen->fCountry, c.chosen);
    }
    EXPECT_EQ(fView->fOutlinedCountry, 6) << "the outline moves with the choice";
    // The screen frees the preview along with its other subviews, so the fixture must not free it
    // again.
    fView = nullptr;
    screen->Free();
    gMapMgr = nullptr;
}

// Drawing: the world over whatever lies below, its unowned pixels (and the flag strip's
// key pixels) letting it show through.
class TPlainBackdrop : public TView {
public:
    // Ignores the area it is given and fills the whole view with index 7, so a pixel that shows
    // through has a known value.
    void Draw(const Rect&) override {
        PmForeColor(7);
        const Rect all{0, 0, GetSize().h, GetSize().v};
        PaintRect(&all);
    }
};

TEST_F(MapPreview, DrawingCopiesTheWorldWithNoOwnerTransparent) {
    TWindow* window = MakeWindow(Point{0, 0}, Point{640, 480});
    (new TPlainBackdrop())->IView(0, window, Point{0, 0}, Point{640, 480});
    // Added after the backdrop, so it is drawn over it.
    auto* shown = new TMapPreviewView();
    shown->IView(0, window, Point{100, 50}, Point{kW, kH});
    shown->FinishCreate(0);
    Own(10, 10, 3);
    shown->DrawMap(fOwners);
    // A flag strip of two 4 x 3 cells: the second cell's left column is the key colour.
    GWorldPtr strip = MakeOffscreenWorld(8, Rect{0, 0, 8, 3});
    ASSERT_NE(strip, nullptr);
    // Index 40 covers both cells before index 16 goes over x 4; the other way round, the key
    // column would be lost.
    DrawInWorld(strip, [] {
        PmForeColor(40);
        const Rect all{0, 0, 8, 3};
        PaintRect(&all);
        PmForeColor(16);
        const Rect key{4, 0, 5, 3};
        PaintRect(&key);
    });
    auto* flag = new TGWorldPartView();
    flag->IView(0, window, Point{20, 20}, Point{4, 3});
    flag->SetWorldPart(strip, Rect{4, 0, 8, 3});
    window->Open();
    fHeadless.drain();
    // Row 10 is even and has no shift, so this is the centre of the block of tile (10, 10).
    EXPECT_EQ(Pixel(100 + 3 * 10 + 1, 50 + 3 * 10 + 1), Colour(3));
    EXPECT_EQ(Pixel(100 + 3 * 50, 50 + 3 * 30), 7) << "no owner: the backdrop shows";
    // The flag's x 20 shows strip column 4, the key, and x 21 shows column 5. The view is four
    // pixels wide, so x 24 already lies outside it.
    EXPECT_EQ(Pixel(20, 21), 7) << "the key colour of the strip";
    EXPECT_EQ(Pixel(21, 21), 40);
    EXPECT_EQ(Pixel(24, 21), 7) << "only the flag's cell";
    // The window goes first, so no view that was given the strip outlives it.
    window->Free();
    DisposeGWorld(strip);
}

} // namespace

} // namespace map_preview_test
