/*
 * Builds a random world in two scales: countries are grown cell by cell on a coarse grid, then
 * each cell becomes a 4 by 4 block of map tiles on which borders, terrain and rivers are laid.
 * MakeWorld runs the steps in a fixed order, because later ones read the coarse cells, landmass
 * numbers or tiles that earlier ones left. A failed placement or port check starts the work again,
 * further along the same random sequence. Adding, dropping or reordering a draw therefore changes
 * the world that a given name yields.
 */
#include "map/WorldGenerator.h"

#include "services/Names.h"
#include "framework/Failure.h"
#include "map/HexGeometry.h"
#include "map/MapMgr.h"
#include "map/MapRandom.h"
#include "map/Rivers.h"
#include "map/WorldHooks.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace {

constexpr int kTiles = HexGrid::kTiles;
constexpr int kColumns = HexGrid::kColumns;

// Coarse neighbours: odd coarse rows lie half a cell west, so the column offsets of the
// six directions (NE..NW) depend on the row's parity.
constexpr int kCoarseColumnStepEven[6] = {+1, +1, +1, 0, -1, 0};
constexpr int kCoarseColumnStepOdd[6] = {0, +1, 0, -1, -1, -1};
constexpr int kCoarseRowStep[6] = {-1, 0, +1, +1, 0, -1};

// The marks for sea, flooded sea and enclosed sea must stay outside 0..kCountries-1, because the
// callers take anything that fails this test for water.
bool IsCountry(int value) { return value >= 0 && value < TMapMaker::kCountries; }

struct SpecialWorld {
    const char* name;
    std::uint8_t terrain;
    int keepOneIn; // a draw modulo this of 0 keeps the tile's terrain
};

// The names are compared exactly, case included, with the first word of the world name.
constexpr SpecialWorld kSpecialWorlds[] = {
    {"Kansas", kTerrainOpen, 10},    {"Eden", kTerrainFarmland, 10},
    {"Scotland", kTerrainHills, 5},  {"Nepal", kTerrainMountains, 5},
    {"Dustbowl", kTerrainDesert, 10}, {"Greenwood", kTerrainForest, 10},
    {"Fenland", kTerrainSwamp, 5},
};

} // namespace

TMapMaker::TMapMaker(TMapMgr& map) : fMap(map) {
    // A landmass number of -1 means that the country has not been given one yet.
    fCells.fill(kCellSea);
    fLandmass.fill(-1);
}

TileRec& TMapMaker::Tile(int tile) { return fMap.fTiles[static_cast<std::size_t>(tile)]; }

// Callers treat a negative result as a step off the map, so test it before using it as an index.
int TMapMaker::Neighbour(int tile, int d) const { return HexStep(tile, d, fFixedMap != 0); }

// A negative tile is accepted and counts as not sea, so the result of Neighbour can be passed
// straight in. IsOpen follows the same rule.
bool TMapMaker::IsSea(int tile) const {
    return tile >= 0 && fMap.fTiles[static_cast<std::size_t>(tile)].fTerrain == kTerrainSea;
}

bool TMapMaker::IsOpen(int tile) const {
    return tile >= 0 && fMap.fTiles[static_cast<std::size_t>(tile)].fTerrain == kTerrainOpen;
}

bool TMapMaker::HasNeighbourOfTerrain(int tile, int terrain) const {
    for (int d = 0; d < 6; ++d) {
        const int n = Neighbour(tile, d);
        if (n >= 0 && fMap.fTiles[static_cast<std::size_t>(n)].fTerrain == terrain)
            return true;
    }
    return false;
}

template <class Accept> int TMapMaker::DrawTile(Accept accept) {
    int tile = 0;
    // Random draws come first, and the number used depends on how soon one is accepted. If none
    // is, the scan below starts at the last tile drawn and wraps round, so -1 comes back only when
    // no tile of the map is acceptable.
    for (int i = 0; i < kDrawTries; ++i) {
        tile = MapRandomMod(kTiles);
        if (accept(tile))
            return tile;
    }
    for (int k = 0; k < kTiles; ++k) {
        const int candidate = (tile + k) % kTiles;
        if (accept(candidate))
            return candidate;
    }
    return -1;
}

// ---- Name, seed and the whole generation ---------------------------------------------------

std::uint32_t TMapMaker::WorldNameSeed(std::string_view name) {
    // Each character gives g = (g >> 16, signed) + 2g + character, wrapping at 32 bits. With 'A'
    // (65) first, that is 28257 + 3703752898 + 65 = 3703781220.
    std::uint32_t g = 1851876449u;
    for (char c : name) {
        const std::int32_t signedG = static_cast<std::int32_t>(g);
        const auto shifted = static_cast<std::uint32_t>(signedG >> 16); // arithmetic shift
        // The cast through signed char makes bytes above 127 count as negative whether or not
        // plain char is signed, so a name gives the same seed on each platform.
        g = shifted + 2u * g + static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<signed char>(c)));
    }
    return g;
}

void TMapMaker::ReadNameCodes(std::string_view name) {
    // The defaults are set anew on each call, so codes in an earlier name leave no trace. They add
    // up to 1000, equal to fShareTotal, and then need no scaling.
    fDesertShare = 200;
    fMountainShare = 150;
    fHillShare = 250;
    fForestShare = 250;
    fSwampShare = 150;
    fShareTotal = 1000;
    fRiverCount = 10;
    fSeedColumns = 14;
    fSeedRows = 8;
    const std::size_t codes = name.find("@^>");
    if (codes != std::string_view::npos) {
        // Codes are read left to right and unknown letters are skipped. When two letters set the
        // same value the later one wins: "Dd" leaves the desert share at 100.
        for (char c : name.substr(codes + 3)) {
            switch (c) {
            case 'D': fDesertShare = 300; break;
            case 'd': fDesertShare = 100; break;
            case 'M': fMountainShare = 300; break;
            case 'm': fMountainShare = 100; break;
            case 'H': fHillShare = 500; break;
            case 'h': fHillShare = 100; break;
            case 'F': fForestShare = 500; break;
            case 'f': fForestShare = 100; break;
            case 'S': fSwampShare = 300; break;
            case 's': fSwampShare = 100; break;
            case 'R': fRiverCount = 20; break;
            case 'r': fRiverCount = 5; break;
            case 'C': fSeedColumns = 10; fSeedRows = 6; break;
            case 'c': fSeedColumns = 18; fSeedRows = 10; break;
            case 'P': fShareTotal = 750; break;
            case 'p': fShareTotal = 1500; break;
            default: break;
            }
        }
    }
    // The sum is taken before any share changes, so all five are scaled by the same ratio. With
    // 'P' alone the sum is 1000 and the total 750: 200 becomes 150 and 250 becomes 187. Division
    // rounds down, so the scaled shares may add up to slightly less than the total.
    const int sum = fDesertShare + fMountainShare + fHillShare + fForestShare + fSwampShare;
    if (sum != fShareTotal) {
        for (int* share : {&fDesertShare, &fMountainShare, &fHillShare, &fForestShare, &fSwampShare})
            *share = *share * fShareTotal / sum;
    }
}

void TMapMaker::SeedWorldRandom(std::uint32_t seed) {
    TWorldHooks& hooks = WorldHooks();
    // A seed of 0 is replaced by the current time, so such a name does not give a repeatable
    // world.
    gMapRandomSeed = seed != 0 ? seed : hooks.CurrentTime();
    // The seed for names is the first draw of the map sequence. Taking it later, or not at all,
    // would shift each map draw that follows.
    const std::int32_t nameSeed = MapRandom();
    gNameRandomSeed = nameSeed != 0 ? static_cast<std::uint32_t>(nameSeed) : hooks.CurrentTime();
}

void TMapMaker::MakeWorld(const std::string& worldName) {
    TWorldHooks& hooks = WorldHooks();
    // The codes must be read before the loop, since the terrain passes take their budgets from
    // these shares. The seed is also set just once: seeding inside the loop would repeat the same
    // rejected world.
    ReadNameCodes(worldName);
    SeedWorldRandom(WorldNameSeed(worldName));

    fWorldsMade = 0;
    for (;;) {
        ++fWorldsMade;
        hooks.AdvanceGlobe();
        const Layout layout = PlaceCountriesUntilGood();
        // A failed layout has touched only the coarse grid and its counters, so no tiles need
        // clearing before the next try. A layout that is merely placed is accepted as it stands.
        if (layout == Layout::kFailed) {
            if (fWorldsMade >= kWorldTries)
                KV_FAILURE(1, 1); // no layout of the countries was found
            continue;
        }
        hooks.AdvanceGlobe();
        // This must come before ExpandCoarseGrid, which copies the landmass numbers into the
        // provinces.
        GiveRegionNumbers();
        hooks.AdvanceGlobe();
        ExpandCoarseGrid();
        hooks.AdvanceGlobe();
        // The borders are moved while land is still plain open terrain, because whole tile records
        // are copied across them.
        RoughenBorders();
        hooks.AdvanceGlobe();
        RaiseMountains();
        hooks.AdvanceGlobe();
        // The rotation moves tiles but not coarse cells. After it CoarseCellTiles no longer leads
        // to the tiles of a cell, so steps that relate the two grids belong above this line.
        RotateSeam();
        hooks.AdvanceGlobe();
        // Sea zones must exist before PortSites runs, as it passes over sea tiles that have no
        // owner.
        BuildSeaZones(false);
        hooks.AdvanceGlobe();
        // This can change the terrain that PortSites judges, so it has to come before the check.
        ApplySpecialWorldName(worldName);
        const auto sites = PortSites();
        // After kWorldTries worlds the last one is kept even when some country lacks a
        // port site: a world without one is playable, a generator that never ends is not.
        if (std::all_of(sites.begin(), sites.end(), [](bool b) { return b; }) ||
            fWorldsMade >= kWorldTries)
            return;
        fMap.ClearWorld();
    }
}

TMapMaker::Layout TMapMaker::PlaceCountriesUntilGood() {
    bool placed = false;
    for (int attempt = 0; attempt < kLayoutTries; ++attempt) {
        placed = PlaceCountries();
        // EnclosedSeas turns its flood marks back into sea before it returns, and the two checks
        // after it ask only whether a cell is a country.
        if (placed && !EnclosedSeas() && SomeColumnAllSea() && EveryCountryCoastal())
            return Layout::kGood;
    }
    // Only the last attempt counts here: its grid is the one still in fCells. It may hold a
    // complete layout that failed one of the checks, which is reported as kPlaced.
    return placed ? Layout::kPlaced : Layout::kFailed;
}

// Odd coarse rows lie two tiles west, so an all-sea column c leaves just tile columns 4c and 4c+1
// as sea in all rows once the grid is expanded.
bool TMapMaker::SomeColumnAllSea() const {
    for (int column = 0; column < kCoarseColumns; ++column) {
        bool allSea = true;
        for (int row = 0; row < kCoarseRows && allSea; ++row)
            allSea = !IsCountry(fCells[static_cast<std::size_t>(row * kCoarseColumns + column)]);
        if (allSea)
            return true;
    }
    return false;
}

bool TMapMaker::EveryCountryCoastal() const {
    std::array<bool, kCountries> coastal{};
    for (int cell = 0; cell < kCoarseCells; ++cell) {
        const int value = fCells[static_cast<std::size_t>(cell)];
        if (!IsCountry(value) || coastal[static_cast<std::size_t>(value)])
            continue;
        for (int d = 0; d < 6; ++d) {
            const int n = CoarseNeighbour(cell, d);
            // A step off the top or bottom gives -1 and does not count as coast.
            if (n >= 0 && !IsCountry(fCells[static_cast<std::size_t>(n)])) {
                coastal[static_cast<std::size_t>(value)] = true;
                break;
            }
        }
    }
    return std::all_of(coastal.begin(), coastal.end(), [](bool b) { return b; });
}

// Countries that met no other while growing still hold -1. They get the next free region numbers,
// going on from those that JoinMinorRegion handed out.
void TMapMaker::GiveRegionNumbers() {
    for (auto& number : fLandmass)
        if (number < 0)
            number = static_cast<std::int8_t>(fRegionCounter++);
}

bool TMapMaker::ApplySpecialWorldName(std::string_view name) {
    // Without a space, find returns npos and the whole name is the word. "Nepal 3" therefore
    // matches Nepal, while "Nepal@^>M" does not, because the codes are then part of the word.
    const std::string_view word = name.substr(0, name.find(' '));
    for (const SpecialWorld& world : kSpecialWorlds) {
        if (word != world.name)
            continue;
        for (int tile = 0; tile < kTiles; ++tile) {
            TileRec& t = Tile(tile);
            if (t.fTerrain == kTerrainSea || t.fTerrain == kTerrainNotSet)
                continue;
            // For Nepal the draw is modulo 5, so about one land tile in five keeps its terrain and
            // the others become mountains. Sea and unset tiles take no draw.
            if (MapRandomMod(world.keepOneIn) != 0)
                t.fTerrain = world.terrain;
        }
        return true;
    }
    return false;
}

// A country passes once one of its open, forest, desert or farmland tiles touches a zoned sea tile
// whose surroundings hold nothing but that country and zoned sea.
std::array<bool, TMapMaker::kCountries> TMapMaker::PortSites() {
    std::array<bool, kCountries> passed{};
    std::array<int, kCountries> anchorage;
    anchorage.fill(-1);
    for (int tile = 0; tile < kTiles; ++tile) {
        const TileRec& t = Tile(tile);
        if (t.fTerrain == kTerrainSea || !IsCountry(t.fOwner) || passed[t.fOwner])
            continue;
        const int country = t.fOwner;
        for (int d = 0; d < 6; ++d) {
            const int sea = Neighbour(tile, d);
            if (!IsSea(sea) || Tile(sea).fOwner == kOwnerNone)
                continue;
            bool foreign = false;
            for (int e = 0; e < 6 && !foreign; ++e) {
                const int m = Neighbour(sea, e);
                if (m < 0)
                    continue;
                const int owner = Tile(m).fOwner;
                // Owners from kFirstSeaZoneOwner up are sea zones and do no harm. A tile with no
                // owner, or one of another country, rules the anchorage out.
                foreign = owner == kOwnerNone || (owner < kFirstSeaZoneOwner && owner != country);
            }
            if (foreign)
                continue;
            // The candidate anchorage is not used further, but its draws advance the
            // world's sequence.
            if (anchorage[static_cast<std::size_t>(country)] < 0 || MapRandomMod(5) == 3)
                anchorage[static_cast<std::size_t>(country)] = sea;
            // The terrain verdict is the same for all sides of this tile, so the search stops at
            // the first suitable sea. A false result leaves the country open to be tried on its
            // later tiles.
            passed[static_cast<std::size_t>(country)] =
                t.fTerrain == kTerrainOpen || t.fTerrain == kTerrainForest ||
                t.fTerrain == kTerrainDesert || t.fTerrain == kTerrainFarmland;
            break;
        }
    }
    return passed;
}

// ---- The coarse grid -------------------------------------------------------------------------

void TMapMaker::RandomCoarseCell(int& column, int& row) {
    // The column is drawn before the row, and this order is part of the world's sequence.
    column = MapRandomMod(kCoarseColumns);
    row = MapRandomMod(kCoarseRows);
}

int TMapMaker::CoarseNeighbour(int cell, int direction) const {
    if (cell < 0 || cell >= kCoarseCells || direction < 0 || direction > 5)
        return -1;
    const int row = cell / kCoarseColumns;
    const int column = cell % kCoarseColumns;
    const int newRow = row + kCoarseRowStep[direction];
    if (newRow < 0 || newRow >= kCoarseRows)
        return -1;
    const int step = (row & 1) ? kCoarseColumnStepOdd[direction] : kCoarseColumnStepEven[direction];
    // Columns wrap round the world while rows do not. From row 1, column 0, a step NW is -1, which
    // becomes column kCoarseColumns - 1 of row 0; adding kCoarseColumns first keeps the remainder
    // from going negative.
    const int newColumn = (column + step + kCoarseColumns) % kCoarseColumns;
    return newRow * kCoarseColumns + newColumn;
}

// Returns the top left tile of the cell's 4 by 4 block. Row 3, column 5 starts at tile column 20 -
// 2 = 18 of tile row 12. An odd row's column 0 starts at kColumns - 2, so its block runs across
// the map edge and callers must wrap the columns.
int TMapMaker::CoarseCellTiles(int cell) const {
    const int row = cell / kCoarseColumns;
    const int column = cell % kCoarseColumns;
    const int firstColumn = (4 * column - ((row & 1) ? 2 : 0) + kColumns) % kColumns;
    return TileIndex(firstColumn, 4 * row);
}

// Only the cells are given back. Landmass numbers and group counts gained in the failed try
// remain.
void TMapMaker::RemoveCountry(int country) {
    for (auto& cell : fCells)
        if (cell == country)
            cell = kCellSea;
}

int TMapMaker::DrawSeaCell() {
    int cell = 0;
    for (int i = 0; i < kDrawTries; ++i) {
        cell = MapRandomMod(kCoarseCells);
        if (fCells[static_cast<std::size_t>(cell)] == kCellSea)
            return cell;
    }
    // When the draws find no sea, the scan goes once round the grid from the last cell drawn, so
    // -1 means that the grid holds no sea at all.
    for (int k = 0; k < kCoarseCells; ++k)
        if (fCells[static_cast<std::size_t>((cell + k) % kCoarseCells)] == kCellSea)
            return (cell + k) % kCoarseCells;
    return -1;
}

bool TMapMaker::PlaceCountries() {
    fCells.fill(kCellSea);
    fLandmass.fill(-1);
    fGroupMembers.fill(0);
    fGroupCounter = 0;
    fRegionCounter = 0;

    // Each country is tried again until it grows to its full size. A try that fails leaves
    // the grid as it was but may have given numbers to countries, so a country can be left
    // with no place at all: then the layout is given up (below), as it is after
    // fPlacementTries tries.
    for (int g = kFirstGreatPower; g <= kLastGreatPower; ++g) {
        for (int tries = 1;; ++tries) {
            // A failed try can leave part of the country on the grid, so it is cleared before the
            // next start is drawn.
            RemoveCountry(g);
            const int cell = DrawSeaCell();
            if (cell < 0)
                return false;
            // GrowCountry returns the number of cells it placed, and anything short of the full
            // size counts as a failed try. The first cell never grows towards NW, since that
            // direction is passed as blocked.
            if (GrowCountry(cell, kGreatPowerCells, g, kHexNW) == kGreatPowerCells)
                break;
            if (tries >= fPlacementTries)
                return false;
        }
    }

    for (int m = kFirstMinorNation; m <= kLastCountry; ++m) {
        // Minors are spread four to a quadrant in number order: the fifth has offset 4 and falls
        // in quadrant 1.
        const int quadrant = (m - kFirstMinorNation) / 4;
        bool judged = false;
        for (int tries = 1;; ++tries) {
            RemoveCountry(m);
            if (GrowCountry(MinorStartCell(quadrant), kMinorCells, m, kHexNW) == kMinorCells)
                break;
            if (tries >= fPlacementTries)
                return false;
            // Once the minor has a region number its tries change nothing but its own
            // cells, so whether it can fit anywhere is settled for good: a minor that cannot
            // would be tried for ever.
            if (!judged && tries >= kTriesBeforeJudging && fLandmass[static_cast<std::size_t>(m)] >= 0) {
                judged = true;
                // MinorMayFit counts just sea cells as free, so the remains of the last try have
                // to go first or they would block the search.
                RemoveCountry(m);
                if (!MinorMayFit(m, quadrant))
                    return false;
            }
        }
    }
    return true;
}

int TMapMaker::MinorStartCell(int quadrant) {
    // Up to four picks in the quadrant; the first beside land is taken, else the fourth.
    int cell = 0;
    for (int pick = 0; pick < 4; ++pick) {
        int column = 0, row = 0;
        RandomCoarseCell(column, row);
        // Halving a draw over the whole grid brings it down to an offset within the quadrant. The
        // cell may itself be land, in which case GrowCountry places nothing and the try is used
        // up.
        cell = MinorQuadrantCell(quadrant, column / 2, row / 2);
        bool nextToLand = false;
        for (int d = 0; d < 6 && !nextToLand; ++d) {
            const int n = CoarseNeighbour(cell, d);
            nextToLand = n >= 0 && fCells[static_cast<std::size_t>(n)] != kCellSea;
        }
        if (nextToLand)
            break;
    }
    return cell;
}

// Quadrants 2 and 3 start at row 7, and 1 and 3 at column 13. Quadrant 3 with column 2 and row 1
// is the cell at row 8, column 15. Over the 8 by 14 cells that MinorMayFit walks, neighbouring
// quadrants share row 7 and column 13.
int TMapMaker::MinorQuadrantCell(int quadrant, int column, int row) {
    return (row + (quadrant > 1 ? 7 : 0)) * kCoarseColumns + column + ((quadrant & 1) ? 13 : 0);
}

// Applies the tests of GrowCountry and JoinMinorRegion without changing anything, for a minor that
// already has its number. These must be changed together, or MinorMayFit would judge by other
// rules than the real growth.
bool TMapMaker::MinorMayTake(int cell, int minor) const {
    if (cell < 0 || cell >= kCoarseCells)
        return false;
    const int row = cell / kCoarseColumns;
    if (row == 0 || row == kCoarseRows - 1 || fCells[static_cast<std::size_t>(cell)] != kCellSea)
        return false;
    const std::int8_t own = fLandmass[static_cast<std::size_t>(minor)];
    for (int d = 0; d < 6; ++d) {
        const int n = CoarseNeighbour(cell, d);
        const int other = n >= 0 ? fCells[static_cast<std::size_t>(n)] : kCellSea;
        // A neighbour still at -1 is refused as well, just as JoinMinorRegion refuses it once the
        // minor has a number of its own.
        if (IsCountry(other) && fLandmass[static_cast<std::size_t>(other)] != own)
            return false;
    }
    return true;
}

// Searches the ways a minor could grow from each cell of its quadrant, without taking a random
// draw. False is certain, while true may just mean that the step budget, shared by all the starts,
// ran out.
bool TMapMaker::MinorMayFit(int minor, int quadrant) {
    int budget = kFitSteps;
    const GrowthEnd full = [](int placed) { return placed == kMinorCells; };
    for (int row = 0; row < 8; ++row)
        for (int column = 0; column < 14; ++column)
            if (SomeGrowth(MinorQuadrantCell(quadrant, column, row), kMinorCells, minor, kHexNW, budget, full))
                return true;
    return false;
}

// Follows GrowCountry, but tries each choice instead of drawing one. What happens after this
// cell's growth is passed in as then, which gets the number of cells placed while they are still
// on the grid, so a later dead end can come back and try another way.
bool TMapMaker::SomeGrowth(int cell, int count, int minor, int blockedDirection, int& budget,
                           const GrowthEnd& then) {
    if (--budget < 0)
        return true; // more ways than are worth weighing: taken to fit
    if (count <= 0 || !MinorMayTake(cell, minor))
        return then(0);
    fCells[static_cast<std::size_t>(cell)] = static_cast<std::uint8_t>(minor);
    GrowthStep step{cell, minor, count, {}, {}, 0};
    for (int d = 0; d < 6; ++d) {
        step.neighbour[static_cast<std::size_t>(d)] = CoarseNeighbour(cell, d);
        step.open[static_cast<std::size_t>(d)] = step.neighbour[static_cast<std::size_t>(d)] >= 0 && d != blockedDirection;
        step.openCount += step.open[static_cast<std::size_t>(d)] ? 1 : 0;
    }
    const bool found = SomeGrowthLoop(step, count - 1, budget, then);
    // The cell is freed even on success, so the search leaves the grid as it found it.
    fCells[static_cast<std::size_t>(cell)] = kCellSea;
    return found;
}

bool TMapMaker::SomeGrowthLoop(const GrowthStep& step, int remaining, int& budget, const GrowthEnd& then) {
    if (remaining <= 0 || step.openCount <= 0)
        return then(step.count - remaining);
    // A pick whose cell cannot be taken only closes a direction. The picks that grow: every
    // open direction, and direction 0 even when closed (a draw of 0 picks it).
    for (int pick = 0; pick < 6; ++pick) {
        const int n = step.neighbour[static_cast<std::size_t>(pick)];
        if ((!step.open[static_cast<std::size_t>(pick)] && pick != 0) || !MinorMayTake(n, step.minor))
            continue;
        // Each pick works on its own copy, so closing a direction for one way does not close it
        // for the next. The lambda below may hold the copy by reference because it runs before
        // SomeGrowth returns.
        GrowthStep next = step;
        next.open[static_cast<std::size_t>(pick)] = false;
        --next.openCount;
        if (SomeGrowth(n, remaining, step.minor, pick, budget,
                       [&](int placed) { return SomeGrowthLoop(next, remaining - placed, budget, then); }))
            return true;
    }
    // Or the picks close directions until none is left (counted here whether or not that
    // many closing picks are to be had, so that no way is missed).
    return then(step.count - remaining);
}

// Takes one cell, then hands all that is still wanted to one neighbour after another, depth first.
// It returns the cells placed by itself and those below it, which may be fewer than count.
int TMapMaker::GrowCountry(int cell, int count, int country, int blockedDirection) {
    if (count <= 0 || cell < 0 || cell >= kCoarseCells)
        return 0;
    const int row = cell / kCoarseColumns;
    // The top and bottom rows always stay sea, so EnclosedSeas can start its flood in row 0.
    if (row == 0 || row == kCoarseRows - 1 || fCells[static_cast<std::size_t>(cell)] != kCellSea)
        return 0;
    // Joining comes before the cell is taken, so a refusal leaves the cell as sea. Numbers handed
    // out on the way remain, even if the whole try fails later.
    const bool joined = country <= kLastGreatPower ? JoinGreatPowerGroup(cell, country)
                                                   : JoinMinorRegion(cell, country);
    if (!joined)
        return 0;
    fCells[static_cast<std::size_t>(cell)] = static_cast<std::uint8_t>(country);

    std::array<int, 6> neighbour{};
    std::array<bool, 6> open{};
    int openCount = 0;
    for (int d = 0; d < 6; ++d) {
        neighbour[static_cast<std::size_t>(d)] = CoarseNeighbour(cell, d);
        // The blocked direction is the one this cell was entered by, so growth never steps twice
        // running the same way.
        open[static_cast<std::size_t>(d)] = neighbour[static_cast<std::size_t>(d)] >= 0 && d != blockedDirection;
        openCount += open[static_cast<std::size_t>(d)] ? 1 : 0;
    }
    int remaining = count - 1;
    while (remaining > 0 && openCount > 0) {
        // Directions weigh more the more of the country already lies around their cell.
        std::array<int, 6> weight{};
        int sum = 0;
        for (int d = 0; d < 6; ++d) {
            if (!open[static_cast<std::size_t>(d)])
                continue;
            int w = 10;
            for (int e = 0; e < 6; ++e) {
                const int n = CoarseNeighbour(neighbour[static_cast<std::size_t>(d)], e);
                if (n >= 0 && fCells[static_cast<std::size_t>(n)] == country)
                    w += 10;
            }
            weight[static_cast<std::size_t>(d)] = w;
            sum += w;
        }
        // With direction 0 at weight 20 and direction 3 at 30, the sum is 50: draws 0 to 20 pick 0
        // and 21 to 49 pick 3. A draw of 0 stops at direction 0 even when that is closed and
        // weighs nothing.
        const int e = MapRandomMod(sum);
        int pick = 0;
        for (int running = 0; pick < 6; ++pick) {
            running += weight[static_cast<std::size_t>(pick)];
            if (running >= e)
                break;
        }
        pick = std::min(pick, 5);
        const int placed = GrowCountry(neighbour[static_cast<std::size_t>(pick)], remaining, country, pick);
        // The direction is closed whether or not anything grew there, so openCount falls on each
        // pass and the loop ends.
        open[static_cast<std::size_t>(pick)] = false;
        --openCount;
        remaining -= placed;
    }
    return count - remaining;
}

// Calls meet for each neighbouring cell of another country, with both landmass numbers by
// reference so that it can set them. The first refusal stops the walk, but numbers set for earlier
// neighbours are not taken back.
template <class Meet> bool TMapMaker::MeetNeighbours(int cell, int country, Meet meet) {
    auto& own = fLandmass[static_cast<std::size_t>(country)];
    for (int d = 0; d < 6; ++d) {
        const int n = CoarseNeighbour(cell, d);
        if (n < 0)
            continue;
        const int other = fCells[static_cast<std::size_t>(n)];
        if (IsCountry(other) && other != country && !meet(own, fLandmass[static_cast<std::size_t>(other)]))
            return false;
    }
    return true;
}

// Two countries without numbers found a group of two, and a third may join either of them. A
// fourth that touches the group is refused the cell, and two numbered countries may touch only
// when their numbers agree.
bool TMapMaker::JoinGreatPowerGroup(int cell, int country) {
    // A group records at most three members.
    const auto join = [this](std::int8_t group, std::int8_t& joiner) {
        int& members = fGroupMembers[static_cast<std::size_t>(group % kCountries)];
        if (members >= 3)
            return false;
        ++members;
        joiner = group;
        return true;
    };
    return MeetNeighbours(cell, country, [&](std::int8_t& own, std::int8_t& theirs) {
        if (own < 0 && theirs < 0) {
            const int group = fGroupCounter++;
            own = theirs = static_cast<std::int8_t>(group);
            fGroupMembers[static_cast<std::size_t>(group % kCountries)] = 2;
            return true;
        }
        if (own < 0)
            return join(theirs, own);
        if (theirs < 0)
            return join(own, theirs);
        return own == theirs;
    });
}

// Works like the groups of the great powers but with no limit on members. A minor without a number
// takes that of the first numbered neighbour, and after that may touch only countries with the
// same number.
bool TMapMaker::JoinMinorRegion(int cell, int country) {
    return MeetNeighbours(cell, country, [&](std::int8_t& own, std::int8_t& theirs) {
        if (own < 0 && theirs < 0) {
            own = theirs = static_cast<std::int8_t>(fRegionCounter++);
            return true;
        }
        if (own < 0) {
            own = theirs;
            return true;
        }
        return theirs == own;
    });
}

bool TMapMaker::EnclosedSeas() {
    // Cell 0 lies in the top row, which growth leaves as sea, so the flood always has a start. Sea
    // that it does not reach is cut off by land.
    FloodSea(0);
    bool enclosed = false;
    for (auto& cell : fCells) {
        if (cell == kCellSea) {
            // Enclosed cells keep this mark. Later steps still treat them as sea, since the mark
            // is no country, and the next PlaceCountries clears it.
            cell = kCellEnclosedSea;
            enclosed = true;
        } else if (cell == kCellFloodMark) {
            cell = kCellSea;
        }
    }
    return enclosed;
}

void TMapMaker::FloodSea(int cell) {
    const auto neighbour = [this](int c, int d) { return CoarseNeighbour(c, d); };
    FloodFrom(cell, neighbour, [this](int c) {
        if (c < 0 || c >= kCoarseCells || fCells[static_cast<std::size_t>(c)] != kCellSea)
            return false;
        // Marking the cell within the test makes a second visit fail, so no cell is accepted
        // twice.
        fCells[static_cast<std::size_t>(c)] = kCellFloodMark;
        return true;
    });
}

// Each land cell becomes one province of 16 open tiles, numbered in cell order. Sea tiles get
// province -1 and no owner.
void TMapMaker::ExpandCoarseGrid() {
    int province = 0;
    for (int cell = 0; cell < kCoarseCells; ++cell) {
        const int value = fCells[static_cast<std::size_t>(cell)];
        const bool land = IsCountry(value);
        if (land) {
            ProvinceRec& p = fMap.fProvinces[static_cast<std::size_t>(province)];
            p.fOwner = static_cast<std::uint8_t>(value);
            p.fLandmass = fLandmass[static_cast<std::size_t>(value)];
        }
        const int first = CoarseCellTiles(cell);
        const int row0 = first / kColumns;
        const int column0 = first % kColumns;
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c) {
                // The column has to wrap because the first block of an odd row starts two tiles
                // west of column 0.
                TileRec& t = Tile(TileIndex((column0 + c) % kColumns, row0 + r));
                t.fTerrain = land ? kTerrainOpen : kTerrainSea;
                t.fOwner = land ? static_cast<std::uint8_t>(value) : kOwnerNone;
                t.fProvince = static_cast<std::int16_t>(land ? province : -1);
            }
        if (land)
            ++province;
    }
}

// ---- Borders ---------------------------------------------------------------------------------

void TMapMaker::RoughenBorders() {
    // Each cell handles its E, SW and SE borders, and the other three belong to the neighbours on
    // those sides, so no border is done twice. The last row is left out because its SW and SE
    // neighbours would be -1 and index outside the grid.
    for (int cell = 0; cell < (kCoarseRows - 1) * kCoarseColumns; ++cell)
        RoughenCellBorder(cell, fCells[static_cast<std::size_t>(cell)],
                          fCells[static_cast<std::size_t>(CoarseNeighbour(cell, kHexE))],
                          fCells[static_cast<std::size_t>(CoarseNeighbour(cell, kHexSW))],
                          fCells[static_cast<std::size_t>(CoarseNeighbour(cell, kHexSE))]);
    SmoothBorders();
}

void TMapMaker::RoughenCellBorder(int cell, int own, int east, int southWest, int southEast) {
    const int first = CoarseCellTiles(cell);
    const int row0 = first / kColumns;
    const int column0 = first % kColumns;
    // (row, column) within the cell's block; 4 is the first row or column beyond it.
    const auto at = [&](int r, int c) { return TileIndex((column0 + c) % kColumns, row0 + r); };
    const auto copy = [&](int from, int to) {
        if (TileOnMap(from) && TileOnMap(to))
            Tile(to) = Tile(from);
    };
    // For each of the two middle rows, a 1 lets the east cell take this cell's edge tile and a 2
    // the reverse. The other three draws in five leave the border straight.
    if (east != own) {
        for (int r : {1, 2}) {
            const int v = MapRandomMod(5);
            if (v == 1)
                copy(at(r, 4), at(r, 3));
            else if (v == 2)
                copy(at(r, 3), at(r, 4));
        }
    }
    const auto roughenDown = [&](int setColumn, int clearColumn) {
        const int c = MapCoin() ? setColumn : clearColumn;
        const int v = MapRandomMod(7);
        // Three draws in seven push this cell's tile down and four pull the lower one up. The
        // whole record is copied, so province and owner move together.
        if (v == 2 || v == 4 || v == 6)
            copy(at(3, c), at(4, c));
        else
            copy(at(4, c), at(3, c));
    };
    // The row below is shifted by two tiles, so columns 0 and 1 of this block lie above the SW
    // cell and columns 2 and 3 above the SE cell.
    if (southWest != own)
        roughenDown(1, 0);
    if (southEast != own)
        roughenDown(3, 2);
}

void TMapMaker::SmoothBorders() {
    // Tiles are changed in place, so a change here already counts for the tiles after it. The
    // first and last rows are left alone.
    for (int tile = kColumns; tile < (HexGrid::kRows - 1) * kColumns; ++tile) {
        int same = 0;
        int noted = -1;
        for (int d = 0; d < 6; ++d) {
            const int n = Neighbour(tile, d);
            if (n < 0)
                continue;
            const int owner = Tile(n).fOwner;
            if (owner == Tile(tile).fOwner)
                ++same;
            else if (owner != kOwnerNone)
                noted = n;
        }
        bool take = false;
        if (same == 0)
            take = true;
        else if (same == 1)
            take = MapCoin();
        else if (same == 2)
            take = (MapRandom() & 4) == 0;
        if (take && noted >= 0)
            Tile(tile) = Tile(noted);
    }
    // Clears up single tiles that still have no neighbour of their own owner. The copied neighbour
    // is drawn from all six sides, so here land can also become sea.
    for (int tile = kColumns; tile < (HexGrid::kRows - 1) * kColumns; ++tile) {
        bool lonely = true;
        for (int d = 0; d < 6 && lonely; ++d) {
            const int n = Neighbour(tile, d);
            lonely = !(n >= 0 && Tile(n).fOwner == Tile(tile).fOwner);
        }
        if (!lonely)
            continue;
        const int n = Neighbour(tile, MapRandomMod(6));
        if (n >= 0)
            Tile(tile) = Tile(n);
    }
}

// ---- Terrain ---------------------------------------------------------------------------------

void TMapMaker::RaiseMountains() {
    // The shares are budgets of this world; a world made again starts from them afresh.
    int mountains = fMountainShare;
    int hills = fHillShare;
    int forest = fForestShare;
    int swamp = fSwampShare;

    int idle = 0;
    // The budget counts tiles, not ranges, and the last range may overshoot it, since a range may
    // be up to 14 tiles long.
    while (mountains > 0) {
        const int length = MapRandomMod(12) + 3;
        int tile = DrawTile([&](int t) { return IsOpen(t); });
        if (tile < 0)
            break;
        const int direction = MapRandomMod(6);
        int raised = MountainRange(tile, length, direction);
        // Only starts that raised nothing are counted. Once kIdleRuns is reached, the inland tile
        // found below is sure to raise at least one, so the loop cannot spin for ever.
        if (raised == 0 && ++idle >= kIdleRuns) {
            // A long run of starts beside the sea: take the first inland open tile, or
            // end the pass when none is left.
            tile = -1;
            for (int t = 0; t < kTiles && tile < 0; ++t)
                if (IsOpen(t) && !HasNeighbourOfTerrain(t, kTerrainSea))
                    tile = t;
            if (tile < 0)
                break;
            raised = MountainRange(tile, length, direction);
        }
        if (raised > 0)
            idle = 0;
        mountains -= raised;
    }

    // Each mountain gives each open neighbour its own 40 in 100 chance, so a tile beside two
    // mountains becomes hills in 64 cases of 100. The hill budget may drop below zero here, and
    // then the next loop adds none.
    for (int tile = 0; tile < kTiles; ++tile) {
        if (Tile(tile).fTerrain != kTerrainMountains)
            continue;
        for (int d = 0; d < 6; ++d) {
            const int n = Neighbour(tile, d);
            if (IsOpen(n) && MapRandomMod(100) < 40) {
                Tile(n).fTerrain = kTerrainHills;
                --hills;
            }
        }
    }

    while (hills > 0) {
        const int tile = DrawTile([&](int t) { return IsOpen(t); });
        if (tile < 0)
            break;
        Tile(tile).fTerrain = kTerrainHills;
        --hills;
    }

    // Desert goes before forest and swamp, because both are kept off tiles beside desert.
    LayDesertBands();

    const auto wooded = [&](int t) { return IsOpen(t) && !HasNeighbourOfTerrain(t, kTerrainDesert); };
    while (forest > 0) {
        const int tile = DrawTile(wooded);
        if (tile < 0)
            break;
        // The drawn tile already passes the tests of ForestPatch, so each call plants at least one
        // tile and the budget shrinks.
        forest -= ForestPatch(tile, 7);
    }

    while (swamp > 0) {
        const int tile = DrawTile(wooded);
        if (tile < 0)
            break;
        Tile(tile).fTerrain = kTerrainSwamp;
        --swamp;
    }

    // Farmland comes after the other land passes because they look for open tiles, which this one
    // uses up.
    for (int tile = 0; tile < kTiles; ++tile)
        if (IsOpen(tile) && MapRandomMod(100) < 60)
            Tile(tile).fTerrain = kTerrainFarmland;

    LayRivers();
}

// Raises one tile and calls itself for the next, returning the number raised. The range ends early
// at sea, beside sea, or at a tile that is no longer open.
int TMapMaker::MountainRange(int tile, int length, int direction) {
    if (!TileOnMap(tile) || !IsOpen(tile) || HasNeighbourOfTerrain(tile, kTerrainSea))
        return 0;
    Tile(tile).fTerrain = kTerrainMountains;
    const int draw = MapRandomMod(100);
    const bool eastWest = direction == kHexE || direction == kHexW;
    const int keep = eastWest ? 40 : 60;
    const int left = eastWest ? 70 : 80;
    // Ranges heading E or W keep their course in 40 draws of 100, others in 60, and the rest is
    // split evenly between the two sides. Heading E, a draw of 65 turns to NE. The new course is
    // passed on, so a range can bend further and further.
    if (draw >= keep)
        direction += draw < left ? -1 : 1;
    direction = (direction + 6) % 6;
    const int next = Neighbour(tile, direction);
    if (length <= 1 || next < 0)
        return 1;
    return 1 + MountainRange(next, length - 1, direction);
}

void TMapMaker::LayDesertBands() {
    int budget = 250;
    for (int i = 0;; ++i) {
        // The chance falls from 120 by 5 a row, so this covers the six rows nearest each pole with
        // chances from 120 to 95. In the first five each open tile the walk visits turns to
        // desert.
        const int chance = 120 - 5 * i;
        if (chance <= 90)
            break;
        budget -= DesertRow(i, chance);
        if (budget <= 0)
            return;
        budget -= DesertRow(HexGrid::kRows - 1 - i, chance);
        if (budget <= 0)
            return;
    }
    // The bands, while the budget lasts: it is looked at before each k, and both rows of
    // that k are laid. A sweep that ends with budget left is followed by another; one that
    // turns nothing ends the bands.
    while (budget > 0) {
        int turned = 0;
        for (int k = 0; k <= 10 && budget > 0; ++k) {
            // The chance is 70 for k = 0, falls to 60 for k = 1 and then rises by 10 a step, so
            // from k = 5 on it is certain. The rows move outwards from 25 and 35 to 5 and 55.
            const int chance = 5 * (std::abs(5 + 2 * k - 7) + 12);
            int rows = 0;
            for (int row : {25 - 2 * k, 35 + 2 * k})
                rows += DesertRowWide(row, chance);
            turned += rows;
            budget -= rows;
        }
        if (turned == 0)
            break;
    }
}

namespace {

// One trial of a desert chance in percent: a draw mod 100 below the chance (so a chance of
// 100 or more always succeeds, and still takes its draw).
bool DesertChance(int chance) { return MapRandomMod(100) < chance; }

// Tiles of a row walked east from the one after its first sea tile, round to the tile
// before it; empty when the row has no sea.
template <class Visit> void WalkRowFromSea(const std::vector<TileRec>& tiles, int row, Visit visit) {
    int firstSea = -1;
    for (int c = 0; c < kColumns && firstSea < 0; ++c)
        if (tiles[static_cast<std::size_t>(TileIndex(c, row))].fTerrain == kTerrainSea)
            firstSea = c;
    if (firstSea < 0)
        return;
    // Starting at 1 and stopping before kColumns visits each other tile of the row once and leaves
    // out the sea tile it started from.
    for (int k = 1; k < kColumns; ++k)
        visit(TileIndex((firstSea + k) % kColumns, row));
}

} // namespace

int TMapMaker::DesertRow(int row, int chance) {
    int turned = 0;
    WalkRowFromSea(fMap.fTiles, row, [&](int tile) {
        // The draw is taken for open tiles only, so the terrain already laid affects the random
        // sequence.
        if (IsOpen(tile) && DesertChance(chance)) {
            Tile(tile).fTerrain = kTerrainDesert;
            ++turned;
        }
    });
    return turned;
}

int TMapMaker::DesertRowWide(int row, int chance) {
    int turned = 0;
    WalkRowFromSea(fMap.fTiles, row, [&](int tile) {
        if (!IsOpen(tile) || !DesertChance(chance))
            return;
        Tile(tile).fTerrain = kTerrainDesert;
        ++turned;
        // Both sides point back west, into the rows above and below. Each takes its own draw and
        // counts in the result, so one tile of the row can use up to three of the budget.
        for (int d : {kHexNW, kHexSW}) {
            const int n = Neighbour(tile, d);
            if (IsOpen(n) && DesertChance(chance)) {
                Tile(n).fTerrain = kTerrainDesert;
                ++turned;
            }
        }
    });
    return turned;
}

int TMapMaker::ForestPatch(int tile, int size) {
    if (!IsOpen(tile) || HasNeighbourOfTerrain(tile, kTerrainDesert))
        return 0;
    Tile(tile).fTerrain = kTerrainForest;
    int remaining = size - 1;
    for (int d = 0; d < 6; ++d) {
        const int n = Neighbour(tile, d);
        // The draw comes first in the condition, so all six are taken whatever is left to plant. A
        // neighbour is planted with size 1: it spreads no further but still takes its own six
        // draws.
        if (MapRandomMod(100) < 70 && remaining > 0)
            remaining -= ForestPatch(n, 1);
    }
    // With size 7 and four neighbours planted, remaining is 2 and the result is 5, counting the
    // middle tile.
    return size - remaining;
}

void TMapMaker::LayRivers() {
    bool anyMountain = false;
    for (int tile = 0; tile < kTiles && !anyMountain; ++tile)
        anyMountain = Tile(tile).fTerrain == kTerrainMountains;
    // Without a mountain no river can start, so the function leaves before spending any draws.
    if (!anyMountain)
        return;
    int rivers = 0;
    // Both the tile draw and the direction draw count towards kRiverDraws, which ends the search
    // on a map with too few usable sources.
    for (int draws = 0; rivers < fRiverCount && draws < kRiverDraws;) {
        const int tile = MapRandomMod(kTiles);
        ++draws;
        if (Tile(tile).fTerrain != kTerrainMountains)
            continue;
        const int d = MapRandomMod(5);
        ++draws;
        int direction = -1;
        for (int k = 1; k <= 5 && direction < 0; ++k) {
            // The sides are tried in turn from the one after d, leaving d itself out: with d = 4
            // the order is 5, 0, 1, 2, 3. The first side that is not mountain becomes the river's
            // base direction.
            const int n = Neighbour(tile, (d + k) % 6);
            if (n >= 0 && Tile(n).fTerrain != kTerrainMountains)
                direction = (d + k) % 6;
        }
        // An entry direction of 6 means that the river starts here and came in by no side.
        if (direction >= 0 && RiverStep(tile, direction, 6, 0, true))
            ++rivers;
    }
}

// Follows the river to the sea first and writes the pieces on the way back. A course that fails at
// any depth therefore leaves no piece on the map.
bool TMapMaker::RiverStep(int tile, int baseDirection, int entryDirection, int depth,
                          bool hillsAllowed) {
    if (!TileOnMap(tile) || depth > kMaxRiverLength)
        return false;
    TileRec& t = Tile(tile);
    if (t.fRiver != 0 || (t.fTerrain == kTerrainMountains && depth > 0) ||
        (t.fTerrain == kTerrainHills && !hillsAllowed))
        return false;
    if (t.fTerrain == kTerrainSea) {
        // The sea must be at depth 5 or more, so a finished river has at least five land tiles,
        // source included.
        if (depth <= 4)
            return false;
        t.fRiver = static_cast<std::uint8_t>(kRiverRawMouth + entryDirection);
        return true;
    }
    // This is the side of the tile the river came in by: entering with a step E (1) means coming
    // in from W (4).
    const int back = (entryDirection + 3) % 6;
    int exit = baseDirection;
    if (entryDirection != 6) {
        // The exit turns at most one side off the base direction and never leaves through
        // the side it came in by or one beside it; the base direction itself always fits.
        const auto apart = [back](int e) {
            // With base 1 and entry 2, back is 5. Exit 0 has gap 1 and is refused, while exits 1
            // and 2 have gaps 2 and 3 and fit.
            const int gap = (e - back + 6) % 6;
            return gap >= 2 && gap <= 4;
        };
        int tries = 0;
        do {
            // The draw gives base + 1, base or base - 1, and the outer + 6 brings a result of -1
            // back to 5.
            exit = ((baseDirection + 1 - MapRandomMod(3)) % 6 + 6) % 6;
        } while (!apart(exit) && ++tries < kExitRedraws);
        if (!apart(exit))
            exit = baseDirection;
    }
    const bool hills = t.fTerrain == kTerrainHills;
    if (!RiverStep(Neighbour(tile, exit), baseDirection, exit, depth + 1, hills))
        return false;
    Tile(tile).fRiver = static_cast<std::uint8_t>(
        depth == 0 ? kRiverRawSource + exit : RiverRawPieceCode(exit, back));
    return true;
}

void TMapMaker::RotateSeam() {
    std::array<int, kColumns> sea{};
    for (int tile = 0; tile < kTiles; ++tile)
        if (IsSea(tile))
            ++sea[static_cast<std::size_t>(tile % kColumns)];
    int best = -1;
    int end = 0;
    // Finds the four neighbouring columns, wrapping at the edge, that hold the most sea. On a tie
    // the first one stays, and best starts at -1 so that the first window always counts.
    for (int start = 0; start < kColumns; ++start) {
        int count = 0;
        for (int k = 0; k < 4; ++k)
            count += sea[static_cast<std::size_t>((start + k) % kColumns)];
        if (count > best) {
            best = count;
            end = (start + 3) % kColumns;
        }
    }
    // If the chosen column has no sea, the middle of the sea-free stretch around it is used. With
    // sea at columns 10 and 16 the stretch is 11 to 15 and end becomes 13. On a map with no sea at
    // all, end stays as it was.
    if (sea[static_cast<std::size_t>(end)] == 0) {
        int west = -1, east = -1;
        for (int k = 1; k < kColumns && west < 0; ++k)
            if (sea[static_cast<std::size_t>((end - k + kColumns) % kColumns)] > 0)
                west = (end - k + kColumns) % kColumns;
        for (int k = 1; k < kColumns && east < 0; ++k)
            if (sea[static_cast<std::size_t>((end + k) % kColumns)] > 0)
                east = (end + k) % kColumns;
        if (west >= 0 && east >= 0) {
            const int from = (west + 1) % kColumns;
            const int to = (east - 1 + kColumns) % kColumns;
            end = (from + ((to - from + kColumns) % kColumns) / 2) % kColumns;
        }
    }
    // For a window of columns 20 to 23, end is 23 and shift is 22, so the map edge falls between
    // 21 and 22, in the middle of the window.
    const int shift = (end - 1 + kColumns) % kColumns; // this column becomes column 0
    if (shift == 0)
        return;
    // Each row turns in place: its column `shift` comes first.
    for (int row = 0; row < HexGrid::kRows; ++row) {
        const auto first = fMap.fTiles.begin() + TileIndex(0, row);
        // All rows turn by the same amount, which keeps tiles beside each other as they were on a
        // map that wraps round.
        std::rotate(first, first + shift, first + kColumns);
    }
}
