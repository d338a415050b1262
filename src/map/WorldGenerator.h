#pragma once
// The random world generator.
//
// A world name always gives the same world: the name seeds gMapRandomSeed, from which
// every decision is drawn. The 23 countries are first laid out on a coarse grid of 27 x 15
// hexagonal cells (each 4 x 4 tiles), then the cells become provinces of tiles, borders
// are roughened and smoothed, mountains, hills, deserts, forests, swamps, farmland and
// rivers are raised, the map is turned so that its east-west seam lies in open sea, and
// the sea is divided into sea zones. A world in which some country has no site for a
// port is made again.
//
// The player types the world name, so no name may hang the generator: every loop that
// draws until it finds a tile or a placement is bounded, a pass ends when no candidate is
// left, and the whole world is made again at most kWorldTries times.

#include "framework/Object.h"
#include "map/MapRecords.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class TMapMgr;
class TOcean;

// A border point or segment between two sea zones while the zones are made: corners in
// half-tile x (0..215) and rows (0..60), zones `lowZone` < `highZone`.
struct MakerSegment {
    int x1 = 0;
    int y1 = 0;
    int x2 = 0;
    int y2 = 0;
    int lowZone = -1;
    int highZone = -1;
};

// The end of a stretch of border between two sea zones: a tile corner where the border
// meets land, the map's edge or a third zone, with the code of the tile side it ends on.
struct ZoneBorderPoint {
    int x = 0;
    int y = 0;
    int lowZone = -1;
    int highZone = -1;
    int side = 0;
};

// Where a sea zone is seeded: a tile position that may lie off the map.
struct ZoneSeed {
    int row = 0;
    int column = 0;
};

// Claims `start` and every cell reachable from it through `neighbour(cell, d)` (d 0..5,
// -1 for none) whose `claim(cell)` answers true; claim marks the cell as it answers.
template <class Neighbour, class Claim> void FloodFrom(int start, Neighbour neighbour, Claim claim) {
    if (!claim(start))
        return;
    std::vector<int> stack{start};
    while (!stack.empty()) {
        const int cell = stack.back();
        stack.pop_back();
        for (int d = 0; d < 6; ++d) {
            const int n = neighbour(cell, d);
            if (n >= 0 && claim(n))
                stack.push_back(n);
        }
    }
}

class TMapMaker : public TObject {
public:
    static constexpr int kCoarseColumns = 27;
    static constexpr int kCoarseRows = 15;
    static constexpr int kCoarseCells = kCoarseColumns * kCoarseRows; // 405
    static constexpr std::uint8_t kCellSea = 255;
    static constexpr std::uint8_t kCellEnclosedSea = 100;
    static constexpr std::uint8_t kCellFloodMark = 247;
    static constexpr int kCountries = 23;
    static constexpr int kGreatPowerCells = 8;
    static constexpr int kMinorCells = 4;

    // Bounds of the loops that retry until a random choice works out. A country is tried
    // until it fits, however long that takes, unless it can be seen never to fit; only
    // beyond kPlacementTries tries (several seconds of work) is its layout given up all the
    // same. kTriesBeforeJudging: failed tries of a minor before it is asked whether it can
    // fit at all.
    static constexpr int kPlacementTries = 1 << 24;
    static constexpr int kTriesBeforeJudging = 1000;
    static constexpr int kFitSteps = 1 << 20;
    static constexpr int kLayoutTries = 100;    // coarse layouts of all countries
    static constexpr int kWorldTries = 20;      // whole worlds, until all have port sites
    static constexpr int kDrawTries = 65536;    // draws for a tile before searching for one
    static constexpr int kIdleRuns = 1000;      // mountain ranges in a row that raise nothing
    static constexpr int kRiverDraws = 5000000;
    static constexpr int kMaxRiverLength = 200;
    static constexpr int kExitRedraws = 64;

    // Sea-zone merging: zones below this size join a neighbour.
    static constexpr int kSmallZone = 32;

    explicit TMapMaker(TMapMgr& map);

    // The maker's own fixed-map flag: 1 while it works on the fixed political map (tile
    // steps then stop at the east and west edges).
    std::int32_t fFixedMap = 0;

    // Terrain shares in tiles, rivers and the sea-zone seed grid (set from the name).
    int fDesertShare = 200;
    int fMountainShare = 150;
    int fHillShare = 250;
    int fForestShare = 250;
    int fSwampShare = 150;
    int fShareTotal = 1000;
    int fRiverCount = 10;
    int fSeedColumns = 14;
    int fSeedRows = 8;

    // The coarse grid and the countries' landmass numbers (-1 none).
    std::array<std::uint8_t, kCoarseCells> fCells{};
    std::array<std::int8_t, kCountries> fLandmass{};
    std::array<int, kCountries> fGroupMembers{}; // members recorded per great-power group
    int fGroupCounter = 0;
    int fRegionCounter = 0;

    // Sea zones made by BuildSeaZones, and their border segments.
    int fZoneCount = 0;
    std::vector<MakerSegment> fSegments;
    // Whole worlds made by the last MakeWorld.
    int fWorldsMade = 0;
    // Tries of one country before its layout is given up.
    int fPlacementTries = kPlacementTries;

    // ---- The whole generation ---------------------------------------------------------
    // Generates terrain, rivers, owners, provinces, landmasses and sea zones into the
    // map manager's cleared tiles and provinces. Stops with a failure (code 1) only when
    // no layout of the countries could be found in kWorldTries worlds.
    void MakeWorld(const std::string& worldName);
    // The seed of a world name: g = 1851876449, then g = (g >> 16) + 2g + c for each
    // character (signed), in wrapping 32-bit arithmetic.
    static std::uint32_t WorldNameSeed(std::string_view name);
    // Starts the world's random sequence (gMapRandomSeed) from `seed`, or from the clock's
    // seconds when it is 0, and the names' sequence (gNameRandomSeed) from its first draw,
    // or from the clock's seconds when that is 0. Every new world starts here, so nothing
    // it draws depends on what a world or game before it drew.
    static void SeedWorldRandom(std::uint32_t seed);
    // Sets the shares from the codes after "@^>" in the name.
    void ReadNameCodes(std::string_view name);
    // Replaces most land terrain for the special world names; true when the name is one.
    bool ApplySpecialWorldName(std::string_view name);
    // For each country: a tile of open, forest, desert or farmland land beside a sea tile
    // with no foreign land around it.
    std::array<bool, kCountries> PortSites();
    // Hands the sea zones and their border segments to the ocean.
    void HandOverZones(TOcean& ocean);
    // The first step of the sea-zone pass of a generated world: the seeds drawn on the
    // grid of fSeedColumns x fSeedRows.
    std::vector<ZoneSeed> ZoneSeeds();
    // The zones of a generated world from its seeds: each seed that finds an unassigned sea
    // tile on its walk numbers a zone there and the zones flood the sea; sets the sea tiles'
    // owner codes (kOwnerNone for sea that no zone reached) and fZoneCount.
    void ZonesFromSeeds(const std::vector<ZoneSeed>& seeds);

    // ---- Passes -----------------------------------------------------------------------
    virtual void RandomCoarseCell(int& column, int& row);
    // Lays all countries out on the coarse grid; false when some country cannot fit or
    // found no place within fPlacementTries tries.
    virtual bool PlaceCountries();
    virtual int GrowCountry(int cell, int count, int country, int blockedDirection);
    virtual bool JoinGreatPowerGroup(int cell, int country);
    virtual void ExpandCoarseGrid();
    virtual void RaiseMountains();
    virtual bool JoinMinorRegion(int cell, int country);
    virtual void SmoothBorders();
    virtual int MountainRange(int tile, int length, int direction);
    // Deserts: the polar rows while their chance is above 90, then sweeps of the bands
    // while the budget of 250 tiles lasts (looked at after each row of the polar rows and
    // after each pair of band rows).
    virtual void LayDesertBands();
    // Walks the row east from the tile after its first sea tile, round to the tile before
    // it, and turns each open tile into desert with the chance in percent (one draw per
    // open tile; a chance of 100 or more always turns it). Nothing when the row has no sea.
    // Answers the tiles turned.
    virtual int DesertRow(int row, int chance);
    // DesertRow, and each tile turned also turns its open NW and SW neighbours with the
    // same chance.
    virtual int DesertRowWide(int row, int chance);
    virtual int ForestPatch(int tile, int size);
    virtual void LayRivers();
    virtual bool RiverStep(int tile, int baseDirection, int entryDirection, int depth,
                           bool hillsAllowed);
    virtual void BuildSeaZones(bool fixedMap);
    virtual bool EnclosedSeas();
    virtual void FloodSea(int cell);
    virtual int CoarseNeighbour(int cell, int direction) const;
    virtual void RoughenBorders();
    virtual void RoughenCellBorder(int cell, int own, int east, int southWest, int southEast);
    virtual int CoarseCellTiles(int cell) const;
    void RotateSeam();
    // A cell `minor` may take once it has a region number: sea, off the top and bottom
    // rows, with only countries of its region beside it.
    bool MinorMayTake(int cell, int minor) const;
    // False when `minor` of `quadrant`, which has a region number and no cells, can never
    // grow to its size: from no start its picks can give does any course of draws let
    // GrowCountry place all its cells. True when the ways are too many to weigh
    // (kFitSteps). The grid is left as it was.
    bool MinorMayFit(int minor, int quadrant);

protected:
    TMapMgr& fMap;

    TileRec& Tile(int tile);
    // A tile's neighbour in direction d, -1 off the map (rows never wrap; columns wrap
    // unless the maker works on the fixed map).
    int Neighbour(int tile, int d) const;
    bool IsSea(int tile) const;
    bool IsOpen(int tile) const;
    bool HasNeighbourOfTerrain(int tile, int terrain) const;
    // Draws tiles until one satisfies `accept`; after kDrawTries draws in vain, the first
    // accepted tile from the last draw on is taken. -1 when no tile is accepted.
    template <class Accept> int DrawTile(Accept accept);

private:
    enum class Layout { kFailed, kPlaced, kGood };
    Layout PlaceCountriesUntilGood();
    // Calls meet(own number, neighbour's number) for each neighbouring cell of another
    // country; false as soon as one meeting fails.
    template <class Meet> bool MeetNeighbours(int cell, int country, Meet meet);
    bool SomeColumnAllSea() const;
    bool EveryCountryCoastal() const;
    void RemoveCountry(int country);
    int DrawSeaCell();
    // The cell a minor of `quadrant` (0 top left, 1 top right, 2 bottom left, 3 bottom
    // right) starts from: four picks of which the first beside land is taken, else the last.
    int MinorStartCell(int quadrant);
    // The cell at (column 0..13, row 0..7) of a quadrant.
    static int MinorQuadrantCell(int quadrant, int column, int row);
    // The ways GrowCountry (cell, count, minor, blocked direction) can go, each followed by
    // `then` (the cells placed; true: what was looked for is found). The grid is left as it
    // was.
    using GrowthEnd = std::function<bool(int placed)>;
    struct GrowthStep {
        int cell;
        int minor;
        int count;
        std::array<int, 6> neighbour;
        std::array<bool, 6> open;
        int openCount;
    };
    bool SomeGrowth(int cell, int count, int minor, int blockedDirection, int& budget, const GrowthEnd& then);
    bool SomeGrowthLoop(const GrowthStep& step, int remaining, int& budget, const GrowthEnd& then);
    void GiveRegionNumbers();

    // The sea-zone pass, step by step.
    void SeedAndFloodZones();
    void RenumberFixedZones();
    std::vector<ZoneBorderPoint> BorderPoints() const;
    void JoinSegments(const std::vector<ZoneBorderPoint>& points);
    void MergeSmallZones();
    int ZoneOf(int tile) const;
};
