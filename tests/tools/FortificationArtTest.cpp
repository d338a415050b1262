// The battlefield's fortifications fit the way the battle screen lays their frames: an
// engineer's segment shows on the side of the hex its works bit names, the trench line's
// stretches meet from cell to cell and hide the legs of the men in it, the town wall runs
// straight down its column; and the outline mask of country 0 covers its tiles of the
// political map.

#include "Gen.h"
#include "SourcePalette.h"
#include "art/Kit.h"
#include "art/Registry.h"
#include "map/PoliticalMap.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>
#include "support/paths/TestPaths.h"

namespace fortification_art_test {

using namespace kvtools;

namespace {

constexpr int kCellW = 50, kCellH = 30;

Canvas DrawSheet(int number, int width, int height, const std::string& assets = "") {
    Canvas c(width, height, art::kKeyIndex);
    const art::ArtFamily* family = art::FamilyFor(number);
    EXPECT_NE(family, nullptr) << "picture " << number << " has no art";
    if (family != nullptr) {
        EXPECT_TRUE(family->draw({SourcePalette(), number, width, height, "strip:50x30", "", assets}, c));
    }
    return c;
}

bool Shows(const Canvas& sheet, int frame, int x, int y) {
    return x >= 0 && y >= 0 && x < kCellW && y < kCellH && sheet.get(frame * kCellW + x, y) != art::kKeyIndex;
}

// Whether the frame shows anything within r pixels of the point.
bool ShowsNear(const Canvas& sheet, int frame, int cx, int cy, int r) {
    for (int y = cy - r; y <= cy + r; ++y)
        for (int x = cx - r; x <= cx + r; ++x)
            if (Shows(sheet, frame, x, y)) return true;
    return false;
}

// The middle of each side of a cell's hex (0 upper right .. 5 upper left), kept inside the
// cell's rectangle (the top and bottom sides cross its edges there), and how near to look:
// the left and right sides are short, their neighbours' banks end 5 pixels away.
constexpr int kSideMiddle[6][3] = {{38, 1, 1}, {49, 15, 0}, {38, 28, 1}, {12, 28, 1}, {0, 15, 0}, {12, 1, 1}};

} // namespace

// The battle screen picks a segment frame by the cell's works bits: one side s (frame s + 1
// after the first segment's frame 0, else 25, 26, 27, 22, 23, 24), or the lowest and
// highest of two sides. Each frame shows a bank on exactly those sides.
TEST(FortificationArt, EachSegmentFrameShowsItsSidesAndNoOther) {
    const Canvas sheet = DrawSheet(3819, 1400, kCellH);
    const struct {
        int frame;
        std::set<int> sides;
    } kFrames[] = {{1, {0}},     {2, {1}},     {3, {2}},     {4, {3}},     {5, {4}},     {6, {5}},     {25, {0}},
                   {26, {1}},    {27, {2}},    {22, {3}},    {23, {4}},    {24, {5}},    {14, {0, 1}}, {10, {0, 2}},
                   {7, {0, 3}},  {20, {0, 4}}, {13, {0, 5}}, {19, {1, 2}}, {17, {1, 3}}, {9, {1, 4}},  {21, {1, 5}},
                   {12, {2, 3}}, {16, {2, 4}}, {8, {2, 5}},  {18, {3, 4}}, {11, {3, 5}}, {15, {4, 5}}};
    for (const auto& f : kFrames) {
        for (int side = 0; side < 6; ++side) {
            SCOPED_TRACE("frame " + std::to_string(f.frame) + ", side " + std::to_string(side));
            EXPECT_EQ(ShowsNear(sheet, f.frame, kSideMiddle[side][0], kSideMiddle[side][1], kSideMiddle[side][2]), f.sides.count(side) == 1);
        }
    }
    // The first segment's own frame marks the ground, not a side.
    int shown = 0;
    for (int y = 0; y < kCellH; ++y)
        for (int x = 0; x < kCellW; ++x) shown += Shows(sheet, 0, x, y);
    EXPECT_GT(shown, 0);
}

// The trench line of a fortified column: even rows join their right-hand diagonal
// neighbours, odd rows their left-hand ones, as the piece of each cell says. The dug floor
// (frame 3p) follows the line: it leaves a cell's edges only toward the neighbours its piece
// joins, and where an even row's piece 4 hands over to the odd row's piece 1 below it (half a
// cell to the right) the floor leaving the upper cell arrives on the lower one at the same
// place. The front layer (frame 3p + 2) hides the legs of the men standing in the cell.
TEST(FortificationArt, TrenchLineFollowsItsPiecesAndHidesTheMensLegs) {
    const Canvas sheet = DrawSheet(3815, 1250, kCellH);
    auto floor = [](int piece) { return 3 * piece; };
    auto front = [](int piece) { return 3 * piece + 2; };
    const struct {
        int piece;
        bool up, down, left;
    } kPieces[] = {{0, false, true, false}, {1, true, true, true},   {2, true, false, false}, {3, false, true, true},
                   {4, true, true, false},  {5, true, false, true}, {6, false, false, false}};
    for (const auto& p : kPieces) {
        SCOPED_TRACE("piece " + std::to_string(p.piece));
        bool topLeft = false, topRight = false, bottomLeft = false, bottomRight = false;
        for (int x = 0; x < kCellW / 2; ++x) {
            topLeft |= Shows(sheet, floor(p.piece), x, 0);
            topRight |= Shows(sheet, floor(p.piece), kCellW - 1 - x, 0);
            bottomLeft |= Shows(sheet, floor(p.piece), x, kCellH - 1);
            bottomRight |= Shows(sheet, floor(p.piece), kCellW - 1 - x, kCellH - 1);
        }
        EXPECT_EQ(topLeft, p.up && p.left);
        EXPECT_EQ(topRight, p.up && !p.left);
        EXPECT_EQ(bottomLeft, p.down && p.left);
        EXPECT_EQ(bottomRight, p.down && !p.left);
        // A group of men stands with its feet 25 pixels down the cell, across its middle.
        for (int x = 12; x <= 38; ++x) EXPECT_TRUE(Shows(sheet, front(p.piece), x, 25)) << "x " << x;
    }
    std::set<int> leaving, arriving;
    for (int x = 0; x < kCellW; ++x) {
        if (Shows(sheet, floor(4), x, kCellH - 1)) leaving.insert(x);
        if (Shows(sheet, floor(1), x, 0)) arriving.insert(x + kCellW / 2);
    }
    ASSERT_FALSE(arriving.empty());
    int met = 0;
    for (const int x : arriving) met += leaving.count(x) + leaving.count(x - 1) + leaving.count(x + 1) > 0;
    EXPECT_GE(met * 5, static_cast<int>(arriving.size()) * 4) << "the trench jumps sideways between the rows";
}

// A wall cell of an even row draws frame 0, of an odd row frame 2, and the even-row cell
// right of it frame 1: the odd rows stand half a cell to the right, so frame 0's right edge
// and frame 1's left edge together are the odd row's frame 2 around its middle.
TEST(FortificationArt, TheWallRunsStraightDownItsColumn) {
    for (const int number : {3816, 3817, 3818}) {
        SCOPED_TRACE("picture " + std::to_string(number));
        const Canvas sheet = DrawSheet(number, 1250, kCellH);
        int wall = 0;
        for (int y = 0; y < kCellH; ++y)
            for (int k = 0; k < kCellW / 2; ++k) {
                EXPECT_EQ(Shows(sheet, 0, kCellW - 1 - k, y), Shows(sheet, 2, kCellW / 2 - 1 - k, y)) << y << " " << k;
                EXPECT_EQ(Shows(sheet, 1, k, y), Shows(sheet, 2, kCellW / 2 + k, y)) << y << " " << k;
                wall += Shows(sheet, 2, kCellW / 2 - 1 - k, y);
            }
        EXPECT_GE(wall, 5 * kCellH) << "the wall is thick enough to read";
    }
}

// The gate's cell (frame 3, an odd row's, the wall down its middle) leaves a gateway open
// where the odd row's plain wall (frame 2) is closed: across the wall's width, the middle rows
// show nothing, while above and below it the gate's towers or posts stand on the wall's line.
TEST(FortificationArt, TheGateLeavesAWayThroughTheWall) {
    for (const int number : {3816, 3817, 3818}) {
        SCOPED_TRACE("picture " + std::to_string(number));
        const Canvas sheet = DrawSheet(number, 1250, kCellH);
        const int half = number == 3816 ? 6 : number == 3817 ? 8 : 10;
        for (int y = 12; y <= 18; ++y)
            for (int x = kCellW / 2 - half + 1; x <= kCellW / 2 + half - 2; ++x) {
                EXPECT_TRUE(Shows(sheet, 2, x, y)) << "the plain wall is closed at " << x << ", " << y;
                EXPECT_FALSE(Shows(sheet, 3, x, y)) << "the gateway is open at " << x << ", " << y;
            }
        for (const int y : {6, 24}) EXPECT_TRUE(Shows(sheet, 3, kCellW / 2, y)) << "the gate is flanked at " << y;
    }
}

// The works read on the meadow they are laid over: the earthworks' floor and banks, the
// engineers' segments and the walls are earth, timber and stone, not grass. Of the pixels each
// frame shows, few are green (the turf on a bank's crest), so a dug-in line or a wall stands
// out from the open ground round it; a works frame drawn in the meadow's greens, or keyed out
// where it should show, fails.
TEST(FortificationArt, WorksStandOutFromTheMeadow) {
    const struct {
        int number, width;
        std::vector<int> frames;
    } kSheets[] = {{3815, 1250, {0, 2, 3, 4, 5, 12, 13, 14, 18, 20}},
                   {3816, 1250, {0, 1, 2, 3}},
                   {3817, 1250, {0, 1, 2, 3}},
                   {3818, 1250, {0, 1, 2, 3}},
                   {3819, 1400, {0, 1, 4, 7, 14, 25}}};
    for (const auto& s : kSheets) {
        const Canvas sheet = DrawSheet(s.number, s.width, kCellH);
        for (const int frame : s.frames) {
            SCOPED_TRACE("picture " + std::to_string(s.number) + ", frame " + std::to_string(frame));
            int shown = 0, green = 0;
            for (int y = 0; y < kCellH; ++y)
                for (int x = 0; x < kCellW; ++x) {
                    if (!Shows(sheet, frame, x, y)) continue;
                    const gfx::PaletteColour& c = SourcePalette()[sheet.get(frame * kCellW + x, y)];
                    ++shown;
                    green += c.g > c.r && c.g > c.b;
                }
            EXPECT_GE(shown, 20) << "the frame shows its works";
            EXPECT_LT(green * 4, shown) << green << " of " << shown << " pixels are green";
        }
    }
}

// 4000: country 0's shape on the political map, 5 x 5 pixels a tile, odd rows 2 to the right.
TEST(FortificationArt, CountryOutlineMaskCoversCountryZerosTiles) {
    const std::string assets = std::string(KV_SOURCE_DIR) + "/assets";
    std::vector<std::uint8_t> table;
    std::string error;
    ASSERT_TRUE(ReadPoliticalMapSourceFile(assets + "/data/political.map", table, error)) << error;
    const Canvas mask = DrawSheet(4000, 540, 300, assets);
    int inside = 0;
    for (int tile = 0; tile < kPoliticalMapSize; ++tile) {
        const int row = tile / kPoliticalMapColumns, column = tile % kPoliticalMapColumns;
        const int x = column * 5 + (row % 2) * 2 + 2, y = row * 5 + 2;
        if (x >= 540) continue;
        const bool own = table[static_cast<std::size_t>(tile)] == 0;
        inside += own;
        EXPECT_EQ(mask.get(x, y), own ? 1 : 0) << "tile " << tile;
    }
    EXPECT_GT(inside, 0);
    // Without the assets folder there is no map to draw from: the build stops, naming it.
    Canvas c(540, 300, 0);
    EXPECT_THROW(art::FamilyFor(4000)->draw({SourcePalette(), 4000, 540, 300, "mask1", "", ""}, c), GenError);
}

} // namespace fortification_art_test
