/*
 * Turns tile indices into rows, columns and doubled columns and back, and answers neighbour,
 * direction, ring, distance and pixel questions from them. Single steps rest on row parity:
 * HexStepRowColumn holds the edge rules, and HexStep reads its results from tables that are filled
 * through it on first use. Rings, distances and direction classes work in doubled columns instead,
 * where a step has the same size from any row. The forms without a map flag ask MapIsFixed at the
 * call and pass the answer on.
 */
#include "map/HexGeometry.h"

#include "map/MapMgr.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

// Steps in doubled columns, in the order NE, E, SE, SW, W, NW. A diagonal moves 1 sideways and 1
// row, an east or west step moves 2, so no parity case is needed as in ColumnStep.
constexpr int kStepX2[6] = {+1, +2, +1, -1, -2, -1};
constexpr int kStepY[6] = {-1, 0, +1, +1, 0, -1};

int NormalDirection(int d) {
    d %= 6;
    // The remainder keeps the sign of d, so -1 stays -1 and is lifted to 5, north-west.
    return d < 0 ? d + 6 : d;
}

int WrapColumn(int column) {
    column %= HexGrid::kColumns;
    return column < 0 ? column + HexGrid::kColumns : column;
}

int ClampRow(int row) { return std::clamp(row, 0, HexGrid::kRows - 1); }

bool RowOnMap(int row) { return row >= 0 && row < HexGrid::kRows; }

// Column step of direction d from a row of the given parity: NE/SE move east only
// from odd rows, NW/SW move west only from even rows.
int ColumnStep(int d, int row) {
    // The lowest bit also gives the right parity for negative rows: row -1 counts as odd, which
    // lets a walk go on above the map.
    const bool odd = (row & 1) != 0;
    switch (d) {
    case kHexNE:
    case kHexSE:
        return odd ? 1 : 0;
    case kHexSW:
    case kHexNW:
        return odd ? 0 : -1;
    case kHexE:
        return 1;
    default: // kHexW
        return -1;
    }
}

// Doubled column of (column, row) for any row, also outside the map.
int DoubledX(int column, int row) { return 2 * column + (row & 1); }

// HexStep is a look-up in a table of every tile's six steps, one for the wrapping map and
// one for the fixed map, each made when first asked for: the world's making asks for
// millions of steps.
using HexStepRow = std::array<std::int16_t, 6>;

std::vector<HexStepRow> BuildStepTable(bool fixedMap) {
    std::vector<HexStepRow> table(static_cast<std::size_t>(HexGrid::kTiles));
    for (int tile = 0; tile < HexGrid::kTiles; ++tile)
        for (int d = 0; d < 6; ++d) {
            // Row and column are worked out afresh for each direction because HexStepRowColumn
            // changes them in place.
            int row = tile / HexGrid::kColumns;
            int column = tile % HexGrid::kColumns;
            table[static_cast<std::size_t>(tile)][static_cast<std::size_t>(d)] = static_cast<std::int16_t>(
                HexStepRowColumn(row, column, d, fixedMap) ? TileIndex(column, row) : -1);
        }
    return table;
}

// The rows of the table for the map asked for, made when first asked for.
const HexStepRow* StepRows(bool fixedMap) {
    if (fixedMap) {
        // The table is never resized after it is built, so the returned pointer stays valid for
        // later calls.
        static const std::vector<HexStepRow> fixed = BuildStepTable(true);
        return fixed.data();
    }
    static const std::vector<HexStepRow> wrapping = BuildStepTable(false);
    return wrapping.data();
}

} // namespace

bool MapIsFixed() { return gMapMgr != nullptr && gMapMgr->fFixedMap != 0; }

int TileIndex(int column, int row) { return column + row * HexGrid::kColumns; }

void TileToRowColumn(int tile, std::int16_t& row, std::int16_t& column) {
    row = static_cast<std::int16_t>(tile / HexGrid::kColumns);
    column = static_cast<std::int16_t>(tile % HexGrid::kColumns);
}

void TileToDoubledXY(int tile, std::int16_t& x2, std::int16_t& row) {
    std::int16_t column = 0;
    // For example tile 109 is row 1, column 1, which gives x2 = 3; DoubledXYToTile halves that to
    // 1 again and returns 109.
    TileToRowColumn(tile, row, column);
    x2 = static_cast<std::int16_t>(DoubledX(column, row));
}

int DoubledXYToTile(int x2, int row) { return x2 / 2 + row * HexGrid::kColumns; }

int DirectionStepY(int d) { return kStepY[NormalDirection(d)]; }

std::array<std::int16_t, 6> HexNeighbours(int tile) {
    if (!TileOnMap(tile)) {
        std::array<std::int16_t, 6> none;
        none.fill(-1);
        return none;
    }
    // The wrapping table is used whatever map is running.
    return StepRows(false)[tile];
}

int HexNeighbourInDirection(int tile, int d, bool& leftMap) {
    leftMap = false;
    if (!TileOnMap(tile))
        return -1;
    d = NormalDirection(d);
    const int row = tile / HexGrid::kColumns;
    const int column = tile % HexGrid::kColumns;
    const int newRow = row + kStepY[d];
    // The column wraps before the row is clamped: north-west from tile 0 gives column 107 and row
    // -1, so the answer is tile 107 with leftMap set.
    const int newColumn = WrapColumn(column + ColumnStep(d, row));
    if (!RowOnMap(newRow))
        leftMap = true;
    return TileIndex(newColumn, ClampRow(newRow));
}

int HexNeighbourInDirection(int tile, int d) {
    bool leftMap = false;
    return HexNeighbourInDirection(tile, d, leftMap);
}

int HexStep(int tile, int d, bool fixedMap) {
    if (!TileOnMap(tile))
        return -1;
    // The unsigned comparison catches negative directions too, so the usual 0..5 skip the modulo.
    const int direction = static_cast<unsigned>(d) < 6u ? d : NormalDirection(d);
    return StepRows(fixedMap)[tile][static_cast<std::size_t>(direction)];
}

int HexStep(int tile, int d) { return HexStep(tile, d, MapIsFixed()); }

bool HexStepRowColumn(int& row, int& column, int d, bool fixedMap) {
    d = NormalDirection(d);
    // Must come before the row is changed, since the column step depends on the parity of the row
    // being left.
    const int newColumn = column + ColumnStep(d, row);
    if (fixedMap && (newColumn < 0 || newColumn >= HexGrid::kColumns)) {
        column = newColumn < 0 ? -1 : HexGrid::kColumns;
        return false;
    }
    column = fixedMap ? newColumn : WrapColumn(newColumn);
    row += kStepY[d];
    return RowOnMap(row);
}

bool HexStepRowColumn(int& row, int& column, int d) {
    return HexStepRowColumn(row, column, d, MapIsFixed());
}

int HexAdjacentDirectionClass(int from, int to, bool fixedMap) {
    std::int16_t fromX2 = 0, fromRow = 0, toX2 = 0, toRow = 0;
    TileToDoubledXY(from, fromX2, fromRow);
    TileToDoubledXY(to, toX2, toRow);
    int dx = toX2 - fromX2;
    // A gap of more than half the 216 doubled columns is shorter the other way round. From tile
    // 107 to tile 0 dx is -214, which becomes 2, so the answer is east.
    if (!fixedMap) {
        if (dx > HexGrid::kColumns)
            dx -= HexGrid::kDoubledColumns;
        else if (dx < -HexGrid::kColumns)
            dx += HexGrid::kDoubledColumns;
    }
    if (dx > 0)
        return toRow > fromRow ? kHexSE : toRow == fromRow ? kHexE : kHexNE;
    if (dx < 0)
        return toRow > fromRow ? kHexSW : toRow == fromRow ? kHexW : kHexNW;
    // With equal doubled columns there is no nearer side and west is taken; a tile compared with
    // itself gives north-west.
    return toRow > fromRow ? kHexSW : kHexNW;
}

int HexAdjacentDirectionClass(int from, int to) {
    return HexAdjacentDirectionClass(from, to, MapIsFixed());
}

std::vector<std::int16_t> HexRing(int tile, int n) {
    std::vector<std::int16_t> ring;
    if (n <= 0)
        return ring;
    ring.reserve(static_cast<std::size_t>(6 * n));
    std::int16_t x2Centre = 0, rowCentre = 0;
    TileToDoubledXY(tile, x2Centre, rowCentre);
    // Positions are walked in unwrapped doubled columns; only the conversion to a
    // tile wraps, so a walk that passes above or below the map comes back in line.
    auto tileAt = [](int x2, int row) -> std::int16_t {
        if (!RowOnMap(row))
            return -1;
        // The width 216 is even, so wrapping keeps the parity of x2 in step with the row and the
        // halving finds the right column.
        int wrapped = x2 % HexGrid::kDoubledColumns;
        if (wrapped < 0)
            wrapped += HexGrid::kDoubledColumns;
        return static_cast<std::int16_t>(DoubledXYToTile(wrapped, row));
    };
    for (int side = 0; side < 6; ++side) {
        int x2 = x2Centre + n * kStepX2[side];
        int row = rowCentre + n * kStepY[side];
        ring.push_back(tileAt(x2, row));
        // Direction side + 2 leads from this corner to the next one, as north-east plus south-east
        // makes east. The loop stops one step short, so the next side adds that corner itself.
        // From n = 54 on a ring can name a tile twice, because its east and west corners meet
        // round the cylinder.
        const int along = (side + 2) % 6;
        for (int i = 1; i < n; ++i) {
            x2 += kStepX2[along];
            row += kStepY[along];
            ring.push_back(tileAt(x2, row));
        }
    }
    return ring;
}

int HexDistance(int from, int to, bool fixedMap) {
    if (!TileOnMap(from) || !TileOnMap(to))
        return -1;
    std::int16_t fromX2 = 0, fromRow = 0, toX2 = 0, toRow = 0;
    TileToDoubledXY(from, fromX2, fromRow);
    TileToDoubledXY(to, toX2, toRow);
    int dx = std::abs(toX2 - fromX2);
    const int dy = std::abs(toRow - fromRow);
    if (!fixedMap)
        dx = std::min(dx, HexGrid::kDoubledColumns - dx);
    // Each row step also moves one doubled column; the rest of the width is
    // covered two doubled columns per east or west step.
    return dy + std::max(0, (dx - dy) / 2);
}

int HexDistance(int from, int to) { return HexDistance(from, to, MapIsFixed()); }

void WrapColumnRow(int& column, int& row) {
    column = WrapColumn(column);
    row = ClampRow(row);
}

void WrapDoubledX(int& x2, int& row) {
    x2 %= HexGrid::kDoubledColumns;
    if (x2 < 0)
        x2 += HexGrid::kDoubledColumns;
    row = ClampRow(row);
}

void TileToViewPixel(int tile, int originX, int originY, int& y, int& x, int zoomDivisor) {
    constexpr int kTilePixels = 64;
    constexpr int kWorldPixels = HexGrid::kColumns * kTilePixels; // 6912
    const int row = tile / HexGrid::kColumns;
    const int column = tile % HexGrid::kColumns;
    y = row * kTilePixels - originY;
    x = column * kTilePixels - originX + ((row & 1) ? kTilePixels / 2 : 0);
    if (x < -kTilePixels) // as many world widths as bring x to -64 or beyond
        x += (-kTilePixels - x + kWorldPixels - 1) / kWorldPixels * kWorldPixels;
    if (zoomDivisor <= 0)
        zoomDivisor = 1;
    y /= zoomDivisor;
    x /= zoomDivisor;
}

HexSpiral::HexSpiral(int tile)
    : fRow(tile / HexGrid::kColumns), fColumn(tile % HexGrid::kColumns) {}

bool HexSpiral::Next(bool fixedMap) {
    // The starting values fStep 1, fSide 5 and fRadius 0 make the first call roll over at once
    // into ring 1.
    ++fStep;
    if (fStep >= fRadius) {
        fStep = 0;
        ++fSide;
        if (fSide >= 6) {
            ++fRadius;
            fSide = 0;
            // A ring ends at its west corner, so one step west reaches the west corner of the next
            // ring. The step below then moves north-east from there, and that corner itself is
            // visited last.
            HexStepRowColumn(fRow, fColumn, kHexW, fixedMap);
        }
    }
    HexStepRowColumn(fRow, fColumn, fSide, fixedMap);
    // False means only that this position is off the map. The walk has no end of its own, so the
    // caller must bound it, for example by fRadius.
    return Tile() >= 0;
}

bool HexSpiral::Next() { return Next(MapIsFixed()); }

int HexSpiral::Tile() const {
    // The column is checked as well because a blocked step on the fixed map leaves it at -1 or
    // 108, which TileIndex would turn into a tile of another row.
    if (!RowOnMap(fRow) || fColumn < 0 || fColumn >= HexGrid::kColumns)
        return -1;
    return TileIndex(fColumn, fRow);
}
