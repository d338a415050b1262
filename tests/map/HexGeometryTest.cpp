#include "map/HexGeometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <deque>
#include <set>
#include <vector>

namespace {

constexpr int T(int column, int row) { return row * HexGrid::kColumns + column; }

using Six = std::array<int, 6>;

struct NeighbourCase {
    const char* name;
    int tile;
    Six expected; // NE, E, SE, SW, W, NW
};

const NeighbourCase kNeighbourCases[] = {
    {"tile 0: top row, west seam", 0, {-1, 1, 108, 215, 107, -1}},
    {"tile 215: odd row, east seam", 215, {0, 108, 216, 323, 214, 107}},
    {"top row, east seam", T(107, 0), {-1, T(0, 0), T(107, 1), T(106, 1), T(106, 0), -1}},
    {"even row, middle", T(50, 10), {T(50, 9), T(51, 10), T(50, 11), T(49, 11), T(49, 10), T(49, 9)}},
    {"odd row, middle", T(50, 11), {T(51, 10), T(51, 11), T(51, 12), T(50, 12), T(49, 11), T(50, 10)}},
    {"odd row, west seam", T(0, 11), {T(1, 10), T(1, 11), T(1, 12), T(0, 12), T(107, 11), T(0, 10)}},
    {"even row, east seam", T(107, 10), {T(107, 9), T(0, 10), T(107, 11), T(106, 11), T(106, 10), T(106, 9)}},
    {"bottom row (odd), east seam", T(107, 59), {T(0, 58), T(0, 59), -1, -1, T(106, 59), T(107, 58)}},
};

TEST(HexGeometry, NeighboursByTable) {
    for (const auto& c : kNeighbourCases) {
        SCOPED_TRACE(c.name);
        const auto n = HexNeighbours(c.tile);
        for (int d = 0; d < 6; ++d) {
            EXPECT_EQ(n[d], c.expected[d]) << "direction " << d;
            // Stepping agrees with the neighbour list on a wrapping map.
            EXPECT_EQ(HexStep(c.tile, d, false), c.expected[d]) << "direction " << d;
            if (c.expected[d] >= 0) {
                EXPECT_EQ(HexNeighbourInDirection(c.tile, d), c.expected[d]) << "direction " << d;
                EXPECT_EQ(HexNeighbourInDirection(c.tile, d + 6), c.expected[d]) << "direction " << d;
                EXPECT_EQ(HexNeighbourInDirection(c.tile, d - 12), c.expected[d]) << "direction " << d;
            }
        }
        // Ring 1 is the neighbour list.
        const auto ring = HexRing(c.tile, 1);
        ASSERT_EQ(ring.size(), 6u);
        for (int d = 0; d < 6; ++d)
            EXPECT_EQ(ring[d], c.expected[d]) << "ring entry " << d;
    }
}

TEST(HexGeometry, NeighboursWrapAlsoOnFixedMapButStepsDoNot) {
    // HexNeighbours and HexNeighbourInDirection always wrap; HexStep honours the walls.
    EXPECT_EQ(HexNeighbours(T(107, 3))[kHexE], T(0, 3));
    EXPECT_EQ(HexNeighbourInDirection(T(107, 3), kHexE), T(0, 3));
    EXPECT_EQ(HexStep(T(107, 0), kHexE, false), T(0, 0));
    EXPECT_EQ(HexStep(T(107, 0), kHexE, true), -1);
    EXPECT_EQ(HexStep(T(0, 0), kHexW, true), -1);
    EXPECT_EQ(HexStep(T(107, 1), kHexNE, true), -1);
    EXPECT_EQ(HexStep(T(0, 2), kHexSW, true), -1);
    EXPECT_EQ(HexStep(T(0, 1), kHexSW, true), T(0, 2)); // odd row SW keeps the column
    // Without a map manager the map wraps.
    EXPECT_FALSE(MapIsFixed());
    EXPECT_EQ(HexStep(T(107, 0), kHexE), T(0, 0));
}

// Steps are looked up in a table of each map: every step of both maps, in every direction
// (taken modulo 6), agrees with stepping the row and column, whichever map was asked first;
// the neighbour list is the wrapping map's row; a tile off the map has no steps.
TEST(HexGeometry, EveryLookedUpStepAgreesWithSteppingRowAndColumn) {
    for (const bool fixedMap : {true, false}) {
        SCOPED_TRACE(fixedMap ? "fixed map" : "wrapping map");
        for (int tile = 0; tile < HexGrid::kTiles; ++tile) {
            for (int d = -13; d < 13; ++d) {
                int row = tile / HexGrid::kColumns;
                int column = tile % HexGrid::kColumns;
                const int expected = HexStepRowColumn(row, column, d, fixedMap) ? TileIndex(column, row) : -1;
                ASSERT_EQ(HexStep(tile, d, fixedMap), expected) << "tile " << tile << " direction " << d;
            }
            if (!fixedMap) {
                const auto list = HexNeighbours(tile);
                for (int d = 0; d < 6; ++d) ASSERT_EQ(list[d], HexStep(tile, d, false)) << "tile " << tile;
            }
        }
        for (const int outside : {-1, HexGrid::kTiles, -HexGrid::kTiles, 1 << 20})
            for (int d = 0; d < 6; ++d) EXPECT_EQ(HexStep(outside, d, fixedMap), -1) << outside;
    }
    EXPECT_EQ(HexNeighbours(-1), (std::array<std::int16_t, 6>{-1, -1, -1, -1, -1, -1}));
}

TEST(HexGeometry, NeighbourInDirectionClampsRowAndTellsTheCaller) {
    struct Case {
        int tile, d, expected;
        bool leftMap;
    };
    const Case cases[] = {
        {T(5, 0), kHexNE, T(5, 0), true},  // clamped back onto the same tile
        {T(5, 0), kHexNW, T(4, 0), true},  // clamped onto the western neighbour
        {T(0, 0), kHexNW, T(107, 0), true}, // clamped and wrapped
        {T(5, 59), kHexSE, T(6, 59), true},
        {T(5, 59), kHexSW, T(5, 59), true},
        {T(5, 0), kHexE, T(6, 0), false},
        {T(5, 1), kHexNE, T(6, 0), false},
    };
    for (const auto& c : cases) {
        bool leftMap = !c.leftMap;
        EXPECT_EQ(HexNeighbourInDirection(c.tile, c.d, leftMap), c.expected) << c.tile << " d " << c.d;
        EXPECT_EQ(leftMap, c.leftMap) << c.tile << " d " << c.d;
        EXPECT_EQ(HexNeighbourInDirection(c.tile, c.d), c.expected);
        if (c.leftMap) {
            EXPECT_EQ(HexStep(c.tile, c.d, false), -1);
        }
    }
    bool leftMap = false;
    EXPECT_EQ(HexNeighbourInDirection(-1, kHexE, leftMap), -1);
    EXPECT_EQ(HexNeighbourInDirection(HexGrid::kTiles, kHexE, leftMap), -1);
}

TEST(HexGeometry, CoordinateConversions) {
    EXPECT_EQ(TileIndex(7, 3), 331);
    std::int16_t row = 0, column = 0, x2 = 0;
    TileToRowColumn(331, row, column);
    EXPECT_EQ(row, 3);
    EXPECT_EQ(column, 7);
    TileToDoubledXY(331, x2, row);
    EXPECT_EQ(x2, 15);
    EXPECT_EQ(row, 3);
    TileToDoubledXY(T(107, 1), x2, row);
    EXPECT_EQ(x2, 215);
    EXPECT_EQ(DoubledXYToTile(15, 3), 331);
    EXPECT_EQ(DoubledXYToTile(14, 2), T(7, 2));

    const int stepY[6] = {-1, 0, 1, 1, 0, -1};
    for (int d = -12; d < 18; ++d)
        EXPECT_EQ(DirectionStepY(d), stepY[((d % 6) + 6) % 6]) << d;
}

TEST(HexGeometry, StepRowColumn) {
    struct Case {
        const char* what;
        int row, column, d;
        bool fixedMap;
        bool ok;
        int newRow, newColumn;
    };
    const Case cases[] = {
        {"off the top: stepped all the same", 0, 10, kHexNE, false, false, -1, 10},
        {"row -1 is odd: SE takes column + 1, back on the map", -1, 10, kHexSE, false, true, 0, 11},
        {"off the bottom", 59, 10, kHexSW, false, false, 60, 10},
        {"wrapping map: east across the seam", 4, 107, kHexE, false, true, 4, 0},
        {"wrapping map: NW across the seam", 4, 0, kHexNW, false, true, 3, 107},
        {"fixed map: NE into the east wall", 5, 107, kHexNE, true, false, 5, 108},
        {"fixed map: SW into the west wall", 4, 0, kHexSW, true, false, 4, -1},
        {"fixed map: inside", 4, 0, kHexSE, true, true, 5, 0},
    };
    for (const auto& c : cases) {
        int row = c.row, column = c.column;
        EXPECT_EQ(HexStepRowColumn(row, column, c.d, c.fixedMap), c.ok) << c.what;
        EXPECT_EQ(row, c.newRow) << c.what;
        EXPECT_EQ(column, c.newColumn) << c.what;
    }
}

TEST(HexGeometry, WrapHelpers) {
    struct Case {
        int column, row, wrappedColumn, clampedRow;
    };
    const Case cases[] = {{108, 3, 0, 3}, {-1, 3, 107, 3}, {200, -5, 92, 0}, {5, 60, 5, 59}, {107, 59, 107, 59}};
    for (const auto& c : cases) {
        int column = c.column, row = c.row;
        WrapColumnRow(column, row);
        EXPECT_EQ(column, c.wrappedColumn);
        EXPECT_EQ(row, c.clampedRow);
    }
    // Doubled columns: the wrapped value halves to the wrapped column.
    struct X2Case {
        int x2, row, column;
    };
    const X2Case x2Cases[] = {{216, 2, 0}, {217, 3, 0}, {-1, 3, 107}, {-2, 2, 107}, {10, 70, 5}};
    for (const auto& c : x2Cases) {
        int x2 = c.x2, row = c.row;
        WrapDoubledX(x2, row);
        EXPECT_EQ(x2 / 2, c.column) << c.x2;
        EXPECT_GE(row, 0);
        EXPECT_LT(row, 60);
    }
}

TEST(HexGeometry, TileToViewPixel) {
    int x = 0, y = 0;
    TileToViewPixel(T(3, 2), 0, 0, y, x, 1);
    EXPECT_EQ(x, 192);
    EXPECT_EQ(y, 128);
    TileToViewPixel(T(3, 1), 64, 32, y, x, 2); // odd row: half a tile east
    EXPECT_EQ(x, (192 + 32 - 64) / 2);
    EXPECT_EQ(y, (64 - 32) / 2);
    // A tile far west of the origin is placed one world width east.
    TileToViewPixel(T(0, 0), 6800, 0, y, x, 1);
    EXPECT_EQ(x, 112);
    // Exactly -64 stays.
    TileToViewPixel(T(0, 0), 64, 0, y, x, 1);
    EXPECT_EQ(x, -64);
    TileToViewPixel(T(0, 0), 64 + 6912, 0, y, x, 1);
    EXPECT_EQ(x, -64);
}

// Breadth-first distances over single steps, the reference for HexDistance.
std::vector<int> StepDistances(int from, bool fixedMap) {
    std::vector<int> dist(HexGrid::kTiles, -1);
    std::deque<int> queue{from};
    dist[from] = 0;
    while (!queue.empty()) {
        const int t = queue.front();
        queue.pop_front();
        for (int d = 0; d < 6; ++d) {
            const int n = HexStep(t, d, fixedMap);
            if (n >= 0 && dist[n] < 0) {
                dist[n] = dist[t] + 1;
                queue.push_back(n);
            }
        }
    }
    return dist;
}

TEST(HexGeometry, DistanceMatchesStepCount) {
    EXPECT_EQ(HexDistance(T(0, 5), T(107, 5), false), 1);
    EXPECT_EQ(HexDistance(T(0, 5), T(107, 5), true), 107);
    EXPECT_EQ(HexDistance(T(0, 0), T(0, 59), false), 59);
    EXPECT_EQ(HexDistance(T(10, 10), T(10, 10), false), 0);
    EXPECT_EQ(HexDistance(-1, 0, false), -1);
    EXPECT_EQ(HexDistance(0, HexGrid::kTiles, false), -1);

    for (bool fixedMap : {false, true}) {
        for (int from : {T(0, 0), T(107, 1), T(53, 30), T(2, 59), T(100, 17)}) {
            const auto reference = StepDistances(from, fixedMap);
            for (int to = 0; to < HexGrid::kTiles; ++to) {
                ASSERT_EQ(HexDistance(from, to, fixedMap), reference[to])
                    << "from " << from << " to " << to << (fixedMap ? " fixed" : " wrapping");
                ASSERT_EQ(HexDistance(to, from, fixedMap), reference[to]);
            }
        }
    }
}

TEST(HexGeometry, RingsLieAtTheirDistance) {
    // n = 2 about an inner tile: twelve tiles, the first two steps NE.
    const int centre = T(50, 10);
    const auto ring2 = HexRing(centre, 2);
    ASSERT_EQ(ring2.size(), 12u);
    EXPECT_EQ(ring2[0], HexStep(HexStep(centre, kHexNE), kHexNE));
    EXPECT_EQ(ring2[0], T(51, 8));
    EXPECT_EQ(ring2[1], T(51, 9)); // then along SE
    EXPECT_EQ(ring2[2], T(52, 10)); // two steps E starts the second side

    for (int tile : {T(50, 10), T(0, 20), T(107, 21), T(3, 1), T(60, 58)}) {
        for (int n = 1; n <= 4; ++n) {
            const auto ring = HexRing(tile, n);
            ASSERT_EQ(ring.size(), static_cast<std::size_t>(6 * n));
            std::set<int> onMap;
            for (int t : ring) {
                if (t < 0)
                    continue;
                EXPECT_EQ(HexDistance(tile, t, false), n) << "tile " << tile << " ring " << n;
                onMap.insert(t);
            }
            // Every tile at that distance appears exactly once.
            int expectedCount = 0;
            for (int t = 0; t < HexGrid::kTiles; ++t)
                expectedCount += HexDistance(tile, t, false) == n;
            EXPECT_EQ(onMap.size(), static_cast<std::size_t>(expectedCount)) << "tile " << tile << " ring " << n;
            EXPECT_EQ(static_cast<int>(std::count_if(ring.begin(), ring.end(), [](int t) { return t >= 0; })),
                      expectedCount);
        }
    }
    // Rows outside the map give -1 entries but the ring stays in line.
    const auto top = HexRing(T(10, 0), 2);
    EXPECT_EQ(top[0], -1);
    EXPECT_EQ(top[1], -1);
    EXPECT_EQ(top[2], T(12, 0)); // second side: two steps E, then along SW
    EXPECT_EQ(top[3], T(11, 1));
    EXPECT_TRUE(HexRing(T(10, 10), 0).empty());
}

TEST(HexGeometry, DirectionClassOfEveryAdjacentPair) {
    for (int t = 0; t < HexGrid::kTiles; ++t) {
        for (int d = 0; d < 6; ++d) {
            const int n = HexStep(t, d, false);
            if (n >= 0) {
                ASSERT_EQ(HexAdjacentDirectionClass(t, n, false), d) << "tile " << t << " d " << d;
            }
        }
    }
    // Across the seam.
    EXPECT_EQ(HexAdjacentDirectionClass(T(107, 4), T(0, 4), false), kHexE);
    EXPECT_EQ(HexAdjacentDirectionClass(T(0, 4), T(107, 4), false), kHexW);
    EXPECT_EQ(HexAdjacentDirectionClass(T(107, 5), T(0, 4), false), kHexNE);
    EXPECT_EQ(HexAdjacentDirectionClass(T(0, 4), T(107, 5), false), kHexSW);
    // On the fixed map the seam is no adjacency: the far side lies the long way.
    EXPECT_EQ(HexAdjacentDirectionClass(T(107, 4), T(0, 4), true), kHexW);
    EXPECT_EQ(HexAdjacentDirectionClass(T(0, 4), T(107, 4), true), kHexE);
    // Same doubled column: straight below counts as SW, above as NW.
    EXPECT_EQ(HexAdjacentDirectionClass(T(5, 4), T(5, 6), false), kHexSW);
    EXPECT_EQ(HexAdjacentDirectionClass(T(5, 6), T(5, 4), false), kHexNW);
}

TEST(HexGeometry, SpiralVisitsRingsInOrder) {
    const int centre = T(50, 10);
    HexSpiral spiral(centre);
    EXPECT_EQ(spiral.Tile(), centre);
    const auto n = HexNeighbours(centre);
    const int ring1[6] = {n[kHexNW], n[kHexNE], n[kHexE], n[kHexSE], n[kHexSW], n[kHexW]};
    for (int expected : ring1) {
        EXPECT_TRUE(spiral.Next(false));
        EXPECT_EQ(spiral.Tile(), expected);
        EXPECT_EQ(spiral.fRadius, 1);
    }
    for (int r = 2; r <= 3; ++r) {
        std::vector<int> visited;
        for (int i = 0; i < 6 * r; ++i) {
            EXPECT_TRUE(spiral.Next(false));
            EXPECT_EQ(spiral.fRadius, r);
            visited.push_back(spiral.Tile());
        }
        // The ring starts one step NE of the tile r steps west of the centre.
        int start = centre;
        for (int i = 0; i < r; ++i)
            start = HexStep(start, kHexW, false);
        EXPECT_EQ(visited.front(), HexStep(start, kHexNE, false));
        // Consecutive cells are neighbours and the ring is the one HexRing gives.
        for (std::size_t i = 1; i < visited.size(); ++i)
            EXPECT_EQ(HexDistance(visited[i - 1], visited[i], false), 1);
        auto ring = HexRing(centre, r);
        std::sort(ring.begin(), ring.end());
        std::sort(visited.begin(), visited.end());
        EXPECT_EQ(std::vector<int>(ring.begin(), ring.end()), visited);
    }
}

TEST(HexGeometry, SpiralAtTheEdges) {
    // Wrapping map: across the seam the walk goes on.
    HexSpiral seam(T(0, 10));
    EXPECT_TRUE(seam.Next(false));
    EXPECT_EQ(seam.Tile(), T(107, 9));
    // Top row: the positions above the map are reported off the map and skipped over.
    HexSpiral top(T(10, 0));
    EXPECT_FALSE(top.Next(false)); // NW of row 0
    EXPECT_EQ(top.Tile(), -1);
    EXPECT_FALSE(top.Next(false)); // NE of row 0
    EXPECT_TRUE(top.Next(false));  // E
    EXPECT_EQ(top.Tile(), T(11, 0));
    // Fixed map: a step across the west wall fails.
    HexSpiral wall(T(0, 10));
    EXPECT_FALSE(wall.Next(true));
    EXPECT_EQ(wall.Tile(), -1);
}

} // namespace
