#pragma once
// Coordinates and stepping on the hexagonal world grid.
//
// The world is 108 columns by 60 rows of hexagons; tile index = row * 108 + column,
// row 0 at the top. Odd rows sit half a tile east of even rows. In the doubled
// column x2 = 2 * column + (row & 1) the centres of one row are 2 apart and a tile
// of the next row lies 1 to the left or right.
//
// The map is a cylinder: column 107 and column 0 are neighbours. On the fixed
// political map the east and west edges are walls for the functions that say they
// honour the fixed map. Those functions come in two forms: one takes the flag
// explicitly, the other reads it from the running map manager (no map manager
// means a wrapping map). Rows never wrap.

#include <array>
#include <cstdint>
#include <vector>

struct HexGrid {
    static constexpr int kColumns = 108;
    static constexpr int kRows = 60;
    static constexpr int kTiles = kColumns * kRows; // 6480
    static constexpr int kDoubledColumns = 2 * kColumns; // 216
};

enum HexDirection : int {
    kHexNE = 0,
    kHexE = 1,
    kHexSE = 2,
    kHexSW = 3,
    kHexW = 4,
    kHexNW = 5,
};
constexpr int kHexDirectionCount = 6;

constexpr int HexOpposite(int d) { return (d + 3) % 6; }
// The direction bit of the tile record's side masks.
constexpr std::uint8_t HexDirectionBit(int d) { return static_cast<std::uint8_t>(1u << d); }
constexpr bool TileOnMap(int tile) { return tile >= 0 && tile < HexGrid::kTiles; }

// True when the running map manager holds the fixed political map.
bool MapIsFixed();

int TileIndex(int column, int row);
void TileToRowColumn(int tile, std::int16_t& row, std::int16_t& column);
void TileToDoubledXY(int tile, std::int16_t& x2, std::int16_t& row);
// x2 / 2 + row * 108, unchecked.
int DoubledXYToTile(int x2, int row);

// Row step of direction d (any integer, taken modulo 6).
int DirectionStepY(int d);

// The six neighbours in the order NE, E, SE, SW, W, NW. Always wraps east-west
// (also on the fixed map); a neighbour above row 0 or below row 59 is -1.
std::array<std::int16_t, 6> HexNeighbours(int tile);

// The neighbour in direction d (taken modulo 6). Always wraps east-west. A step
// off the top or bottom row is clamped back onto that row, so the answer is a tile
// of the map but not a neighbour; callers that must not take such a tile pass
// `leftMap`, which is set to true exactly when the row was clamped. -1 only for a
// tile outside the map.
int HexNeighbourInDirection(int tile, int d);
int HexNeighbourInDirection(int tile, int d, bool& leftMap);

// One step in direction d; -1 when it leaves rows 0..59 or, on the fixed map,
// crosses the east or west edge.
int HexStep(int tile, int d, bool fixedMap);
int HexStep(int tile, int d);

// Steps a row/column pair in place; the parity of the row before the step decides
// the column step, also for rows outside the map. False when the new row leaves
// 0..59 (the pair is stepped all the same, so a walk may go on from there), or when
// the step would cross an edge of the fixed map (the column is then left at -1 or
// 108 and the row unchanged).
bool HexStepRowColumn(int& row, int& column, int d, bool fixedMap);
bool HexStepRowColumn(int& row, int& column, int d);

// Direction 0..5 from one tile toward another. For adjacent tiles it is the d with
// HexNeighbourInDirection(from, d) == to; across the seam of a wrapping map the
// nearer side counts.
int HexAdjacentDirectionClass(int from, int to, bool fixedMap);
int HexAdjacentDirectionClass(int from, int to);

// The 6 * n tiles at ring distance n, side by side: side i starts n steps in
// direction i from the centre and goes on n - 1 steps in direction (i + 2) mod 6.
// n = 1 gives the six neighbours NE..NW. A position above or below the map is -1;
// columns always wrap. n <= 0 gives an empty ring.
std::vector<std::int16_t> HexRing(int tile, int n);

// Hex steps between two tiles of the map; on a wrapping map the shorter way round
// the cylinder, on the fixed map without crossing the edge. -1 when a tile is
// outside the map.
int HexDistance(int from, int to, bool fixedMap);
int HexDistance(int from, int to);

// Column wrapped into 0..107, row clamped to 0..59.
void WrapColumnRow(int& column, int& row);
// Doubled column wrapped into 0..215, row clamped to 0..59.
void WrapDoubledX(int& x2, int& row);

// Top-left pixel of a tile in a close-up map view of 64-pixel tiles whose origin is
// (originX, originY), divided by the zoom divisor. A tile more than one tile left of
// the origin is placed one world width further east.
void TileToViewPixel(int tile, int originX, int originY, int& y, int& x, int zoomDivisor);

// A walk over rings of growing radius about a start tile. Starting at a tile (ring
// radius 0), each Next moves one tile: along each of the six sides of a ring for as
// many steps as its radius, then one step west and onto the first tile of the next
// ring. Ring r is visited starting at its NW corner. Steps go through
// HexStepRowColumn and so honour the fixed map.
struct HexSpiral {
    std::int32_t fRow = 0;
    std::int32_t fColumn = 0;
    std::int32_t fRadius = 0;
    std::int32_t fSide = 5;
    std::int32_t fStep = 1;

    HexSpiral() = default;
    explicit HexSpiral(int tile);

    // Advances one tile; true when the new position is a tile of the map.
    bool Next(bool fixedMap);
    bool Next();
    // The current position's tile, -1 when it lies off the map.
    int Tile() const;
};
