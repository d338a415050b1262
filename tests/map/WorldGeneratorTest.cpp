// The random world generator: seeding from the name, name codes, golden worlds, the
// invariants of many worlds, and the bounds that keep any name from hanging it.

#include "WorldTestSupport.h"

#include "framework/Failure.h"
#include "map/HexGeometry.h"
#include "map/Rivers.h"
#include "map/WorldGenerator.h"
#include "port/plat/MessageBox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace world_generator_test {

namespace {

#if defined(__SANITIZE_ADDRESS__)
#define KV_WORLD_TEST_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KV_WORLD_TEST_SANITIZED 1
#endif
#endif
#if defined(KV_WORLD_TEST_SANITIZED)
constexpr int kInvariantWorlds = 60; // each world is slow under the sanitizers
#else
constexpr int kInvariantWorlds = 300;
#endif

// A reference for the name seed in 64-bit arithmetic, reduced to 32 bits at each step.
std::uint32_t ReferenceSeed(const std::string& name) {
    std::int64_t g = 1851876449;
    for (char c : name) {
        const std::int64_t signedG = static_cast<std::int32_t>(static_cast<std::uint32_t>(g));
        g = ((signedG >> 16) + 2 * g + static_cast<signed char>(c)) & 0xFFFFFFFF;
    }
    return static_cast<std::uint32_t>(g);
}

struct GeneratedWorld {
    TestWorldHooks hooks;
    WorldFixture world;
    explicit GeneratedWorld(const std::string& name) { world.fMap.NewWorld(false, name.c_str()); }
};

} // namespace

TEST(WorldGeneratorSeed, HashesTheNameWithWrapAround) {
    EXPECT_EQ(TMapMaker::WorldNameSeed(""), 1851876449u);
    const std::string names[] = {"a", "Aldermere", std::string(200, 'z'), "\xE9\xF1\xFF negative bytes",
                                 "Tides of the long world name with many words"};
    for (const std::string& name : names)
        EXPECT_EQ(TMapMaker::WorldNameSeed(name), ReferenceSeed(name)) << name;
    // One step by hand: (1851876449 >> 16) + 2 x 1851876449 + 'a', modulo 2^32.
    EXPECT_EQ(TMapMaker::WorldNameSeed("a"),
              static_cast<std::uint32_t>((1851876449u >> 16) + 2ull * 1851876449u + 'a'));
}

TEST(WorldGeneratorSeed, NameCodesSetTheShares) {
    TMapMgr map;
    TMapMaker maker(map);
    struct Case {
        const char* name;
        int desert, mountains, hills, forest, swamp, rivers, seedColumns;
    };
    const Case cases[] = {
        {"Plain", 200, 150, 250, 250, 150, 10, 14},
        // M 300 and R 20, then every share scaled to the total 1000 (sum 1150).
        {"World@^>MR", 173, 260, 217, 217, 130, 20, 14},
        // Codes before the marker do nothing; only the first marker counts (m and r, then
        // the shares scaled from their sum 950 to 1000).
        {"MR@^>m@^>r", 210, 105, 263, 263, 157, 5, 14},
        // A total of 1500 with the default shares (sum 1000).
        {"x@^>pc", 300, 225, 375, 375, 225, 10, 18},
        {"x@^>DHFSC", 300 * 1000 / 1750, 150 * 1000 / 1750, 500 * 1000 / 1750, 500 * 1000 / 1750,
         300 * 1000 / 1750, 10, 10},
    };
    for (const Case& c : cases) {
        maker.ReadNameCodes(c.name);
        EXPECT_EQ(maker.fDesertShare, c.desert) << c.name;
        EXPECT_EQ(maker.fMountainShare, c.mountains) << c.name;
        EXPECT_EQ(maker.fHillShare, c.hills) << c.name;
        EXPECT_EQ(maker.fForestShare, c.forest) << c.name;
        EXPECT_EQ(maker.fSwampShare, c.swamp) << c.name;
        EXPECT_EQ(maker.fRiverCount, c.rivers) << c.name;
        EXPECT_EQ(maker.fSeedColumns, c.seedColumns) << c.name;
    }
}

TEST(WorldGeneratorGolden, TheSameNameGivesTheSameWorld) {
    std::vector<std::uint8_t> first, second;
    {
        GeneratedWorld world("Marrowfen");
        first = SaveRecord(world.world.fMap);
    }
    {
        GeneratedWorld world("Marrowfen");
        second = SaveRecord(world.world.fMap);
    }
    EXPECT_EQ(first, second);
}

// ---- Invariants over many names ------------------------------------------------------------

namespace {

// Checks one generated world; returns the problems found.
std::vector<std::string> WorldProblems(TMapMgr& map, TOcean& ocean, const std::string& name) {
    std::vector<std::string> problems;
    const auto fail = [&](const std::string& what) { problems.push_back(name + ": " + what); };

    // Every country placed: one province per coarse cell.
    std::array<int, 23> provinces{};
    for (const ProvinceRec& p : map.fProvinces)
        if (p.fTileCount > 0 && p.fOwner < 23)
            ++provinces[p.fOwner];
    for (int c = 0; c < 23; ++c)
        if (provinces[static_cast<std::size_t>(c)] != (c <= 6 ? 8 : 4))
            fail("country " + std::to_string(c) + " has " + std::to_string(provinces[static_cast<std::size_t>(c)]) + " provinces");

    // Every country has a port site.
    TMapMaker maker(map);
    const auto sites = maker.PortSites();
    for (int c = 0; c < 23; ++c)
        if (!sites[static_cast<std::size_t>(c)])
            fail("country " + std::to_string(c) + " has no port site");

    // The desert bands stop once their budget of 250 tiles is used: the last pair of rows
    // may go over it, but nowhere near the whole land.
    int deserts = 0;
    for (const TileRec& t : map.fTiles)
        deserts += t.fTerrain == kTerrainDesert ? 1 : 0;
    if (deserts >= 500)
        fail(std::to_string(deserts) + " desert tiles");

    // No land in the top and bottom coarse rows (tile rows 0..2 and 57..59 stay sea even
    // after the borders move by a tile).
    std::vector<int> zoneSize(static_cast<std::size_t>(ocean.fZoneCount), 0);
    for (int tile = 0; tile < HexGrid::kTiles; ++tile) {
        const TileRec& t = map.fTiles[static_cast<std::size_t>(tile)];
        const int row = tile / HexGrid::kColumns;
        if (t.fTerrain != kTerrainSea) {
            if (row <= 2 || row >= 57)
                fail("land at row " + std::to_string(row));
            if (t.fTerrain > kTerrainFarmland)
                fail("land without terrain");
            // Rivers end in the sea.
            if (RiverArtPiece(t.fRiver) >= 0 && ocean.RiverMouth(tile) < 0)
                fail("river at tile " + std::to_string(tile) + " reaches no sea");
            continue;
        }
        // Every sea tile in a zone, but for sea that no zone reached: none of it lies beside
        // a zone's sea.
        if (t.fOwner == kOwnerNone) {
            for (int d = 0; d < 6; ++d) {
                const int n = HexStep(tile, d, false);
                if (n >= 0 && map.fTiles[static_cast<std::size_t>(n)].fTerrain == kTerrainSea &&
                    map.fTiles[static_cast<std::size_t>(n)].fOwner != kOwnerNone)
                    fail("sea tile " + std::to_string(tile) + " in no zone beside a zone");
            }
            continue;
        }
        const int zone = SeaZoneNumber(t.fOwner);
        if (zone < 0 || zone >= ocean.fZoneCount) {
            fail("sea tile " + std::to_string(tile) + " in no zone");
            continue;
        }
        ++zoneSize[static_cast<std::size_t>(zone)];
    }
    // Zones below 32 tiles are left only where they share no border with another zone.
    for (int n = 0; n < ocean.fZoneCount; ++n) {
        if (zoneSize[static_cast<std::size_t>(n)] == 0)
            fail("zone " + std::to_string(n) + " is empty");
        if (zoneSize[static_cast<std::size_t>(n)] < 32 && !ocean.GetZoneAt(n)->fNeighbourZones.empty())
            fail("zone " + std::to_string(n) + " of " + std::to_string(zoneSize[static_cast<std::size_t>(n)]) +
                 " tiles has neighbours");
    }
    return problems;
}

} // namespace

// The tile block of three worlds, pinned after the invariants were checked on them; the
// passes they depend on are checked against results worked out by hand below and in
// WorldCreationTest.cpp. They were pinned again when the desert bands came to stop once
// their budget is used (they had turned more than a thousand tiles each; now 304, 329 and
// 284) and every desert chance came to take its draw. Their layouts need no more than 62
// tries for a country and leave no sea out of the zones, so the placement and the sea
// zones did not change them.
TEST(WorldGeneratorGolden, TileBlocksHashToFixedValues) {
    struct Case {
        const char* name;
        std::uint64_t hash;
    };
    const Case cases[] = {
        {"Aldermere", 0x194afb41e4702e68ull},
        {"Tidewater", 0x55a3426ba3a81807ull},
        {"x@^>MRc", 0x948e82d6edb791a7ull},
    };
    for (const Case& c : cases) {
        GeneratedWorld world(c.name);
        for (const std::string& problem : WorldProblems(world.world.fMap, *world.world.fOcean, c.name))
            ADD_FAILURE() << problem;
        EXPECT_EQ(TileBlockHash(world.world.fMap), c.hash) << c.name;
    }
}

TEST(WorldGeneratorInvariants, HoldForManyNames) {
    for (int i = 0; i < kInvariantWorlds; ++i) {
        const std::string name = "World " + std::to_string(i * 7919);
        TestWorldHooks hooks;
        WorldFixture world;
        world.fMap.NewWorld(false, name.c_str());
        for (const std::string& problem : WorldProblems(world.fMap, *world.fOcean, name))
            ADD_FAILURE() << problem;
    }
}

TEST(WorldGeneratorInvariants, SpecialNamesTurnMostLandIntoOneTerrain) {
    struct Case {
        const char* name;
        std::uint8_t terrain;
        int minimumPercent;
    };
    const Case cases[] = {
        {"Kansas", kTerrainOpen, 80},      {"Eden", kTerrainFarmland, 80},
        {"Scotland", kTerrainHills, 70},   {"Nepal", kTerrainMountains, 70},
        {"Dustbowl", kTerrainDesert, 80},  {"Greenwood", kTerrainForest, 80},
        {"Fenland and more", kTerrainSwamp, 70},
    };
    for (const Case& c : cases) {
        TestWorldHooks hooks;
        WorldFixture world;
        world.fMap.ClearWorld();
        TMapMaker maker(world.fMap);
        maker.MakeWorld(c.name);
        int land = 0, matching = 0;
        for (const TileRec& t : world.fMap.fTiles) {
            if (t.fTerrain == kTerrainSea)
                continue;
            ++land;
            matching += t.fTerrain == c.terrain ? 1 : 0;
        }
        ASSERT_GT(land, 0);
        EXPECT_GE(matching * 100 / land, c.minimumPercent) << c.name;
    }
}

// ---- Placing the countries -----------------------------------------------------------------

namespace {

// The placement of the countries as its rule reads, with no bound: each great power on a
// drawn sea cell, each minor from its four picks, tried until it grows to its size. It
// counts the most tries one country took.
class UnboundedPlacementMaker : public TMapMaker {
public:
    using TMapMaker::TMapMaker;
    int fMostTries = 0;

    bool PlaceCountries() override {
        fCells.fill(kCellSea);
        fLandmass.fill(-1);
        fGroupMembers.fill(0);
        fGroupCounter = 0;
        fRegionCounter = 0;
        for (int g = 0; g <= 6; ++g)
            TryUntilGrown(g, kGreatPowerCells, [&] {
                int cell = 0;
                do
                    cell = MapRandomMod(kCoarseCells);
                while (fCells[static_cast<std::size_t>(cell)] != kCellSea);
                return cell;
            });
        for (int m = 7; m <= 22; ++m) {
            const int quadrant = (m - 7) / 4;
            TryUntilGrown(m, kMinorCells, [&] {
                int cell = 0;
                for (int pick = 0; pick < 4; ++pick) {
                    int column = 0, row = 0;
                    RandomCoarseCell(column, row);
                    cell = (row / 2 + (quadrant > 1 ? 7 : 0)) * kCoarseColumns + column / 2 + (quadrant % 2 == 1 ? 13 : 0);
                    bool nextToLand = false;
                    for (int d = 0; d < 6; ++d) {
                        const int n = CoarseNeighbour(cell, d);
                        nextToLand = nextToLand || (n >= 0 && fCells[static_cast<std::size_t>(n)] != kCellSea);
                    }
                    if (nextToLand)
                        break;
                }
                return cell;
            });
        }
        return true;
    }

private:
    template <class Start> void TryUntilGrown(int country, int size, Start start) {
        for (int tries = 1;; ++tries) {
            for (std::uint8_t& cell : fCells)
                if (cell == country)
                    cell = kCellSea;
            if (GrowCountry(start(), size, country, 5) == size) {
                fMostTries = std::max(fMostTries, tries);
                return;
            }
        }
    }
};

// A generator that counts, layout by layout, the tries of each country.
class TryCountingMaker : public TMapMaker {
public:
    using TMapMaker::TMapMaker;
    std::vector<std::array<int, 23>> fTries; // one row a layout

    bool PlaceCountries() override {
        fTries.emplace_back();
        fTries.back().fill(0);
        return TMapMaker::PlaceCountries();
    }
    int GrowCountry(int cell, int count, int country, int blockedDirection) override {
        if (fDepth++ == 0)
            ++fTries.back()[static_cast<std::size_t>(country)];
        const int placed = TMapMaker::GrowCountry(cell, count, country, blockedDirection);
        --fDepth;
        return placed;
    }

private:
    int fDepth = 0;
};

// A generator whose countries never fit anywhere.
class NoRoomMaker : public TMapMaker {
public:
    using TMapMaker::TMapMaker;
    int fGrowCalls = 0;
    int GrowCountry(int, int, int, int) override {
        ++fGrowCalls;
        return 0;
    }
};

// A generator whose seas are never divided into zones, so no country finds a port site.
class NoPortMaker : public TMapMaker {
public:
    using TMapMaker::TMapMaker;
    void BuildSeaZones(bool) override {
        for (TileRec& t : fMap.fTiles)
            if (t.fTerrain == kTerrainSea)
                t.fOwner = kOwnerNone;
    }
};

// A generator run on a hand-made tile block, its passes called one by one.
class PassMaker : public TMapMaker {
public:
    using TMapMaker::TMapMaker;
};

} // namespace

// Names whose layouts need far more than a few hundred tries for one minor (the minor and
// its tries in the comment) make the world that trying without a bound makes.
TEST(WorldGeneratorPlacement, ACountryIsTriedUntilItFits) {
    const char* const names[] = {
        "World 10358052", // minor 22: 2,111 tries
        "World 12163584", // minor 15: 2,806 tries
        "World 12789185", // minor 18: 42,279 tries
    };
    for (const char* name : names) {
        SCOPED_TRACE(name);
        std::uint64_t unbounded = 0;
        {
            TestWorldHooks hooks;
            WorldFixture world;
            UnboundedPlacementMaker maker(world.fMap);
            maker.MakeWorld(name);
            EXPECT_GT(maker.fMostTries, 2000);
            unbounded = TileBlockHash(world.fMap);
        }
        TestWorldHooks hooks;
        WorldFixture world;
        TMapMaker maker(world.fMap);
        maker.MakeWorld(name);
        EXPECT_EQ(TileBlockHash(world.fMap), unbounded);
    }
}

// In its twelfth layout minor 22 of this name takes a region number that no start of its
// quadrant can grow with: tried without end it would never fit. Its layout is given up once
// the minor is seen to fit nowhere, and the next one makes the world.
TEST(WorldGeneratorPlacement, AMinorThatCanNeverFitGivesUpItsLayout) {
    TestWorldHooks hooks;
    WorldFixture world;
    TryCountingMaker maker(world.fMap);
    maker.MakeWorld("World 2462809");
    ASSERT_GE(maker.fTries.size(), 13u);
    EXPECT_EQ(maker.fTries[11][22], TMapMaker::kTriesBeforeJudging);
    std::array<int, 23> tiles{};
    for (const TileRec& t : world.fMap.fTiles)
        if (t.fOwner < 23)
            ++tiles[t.fOwner];
    for (int country = 0; country < 23; ++country)
        EXPECT_GT(tiles[static_cast<std::size_t>(country)], 0) << country;
}

// Whether a minor with a region number can grow to its four cells from a start in its
// quadrant (the bottom right one, rows 7 to 14 and columns 13 to 26, for minor 22). Rows 7
// to 11 are a country's all round the world, so when the country is of another region the
// minor may take no cell of row 12 beside it, and row 13 is a ring of cells it may take;
// but a cell grown from another cannot grow straight on, so a row gives it three at most.
TEST(WorldGeneratorPlacement, AMinorMayFitWhereSomeGrowthGivesItAllItsCells) {
    struct Case {
        const char* what;
        std::int8_t countryRegion;   // the region of the country of rows 7 to 11
        std::vector<int> seaInRow11; // columns of row 11 left to the sea
        bool fits;
    };
    const Case cases[] = {
        {"a row of cells alone", 1, {}, false},
        {"a row with a cell of row 12 above a start", 1, {18, 19}, true},
        {"a row with a cell of row 12 that no start's growth reaches", 1, {5, 6}, false},
        {"the country of the minor's region", 3, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestWorldHooks hooks;
        WorldFixture world;
        PassMaker maker(world.fMap);
        maker.fCells.fill(TMapMaker::kCellSea);
        maker.fLandmass.fill(-1);
        for (int cell = 7 * TMapMaker::kCoarseColumns; cell < 12 * TMapMaker::kCoarseColumns; ++cell)
            maker.fCells[static_cast<std::size_t>(cell)] = 0;
        for (int column : c.seaInRow11)
            maker.fCells[static_cast<std::size_t>(11 * TMapMaker::kCoarseColumns + column)] = TMapMaker::kCellSea;
        maker.fLandmass[0] = c.countryRegion;
        maker.fLandmass[22] = 3;
        const auto before = maker.fCells;
        EXPECT_EQ(maker.MinorMayFit(22, 3), c.fits);
        EXPECT_EQ(maker.fCells, before) << "the grid is left as it was";
    }
}

// Beyond its bound of tries a country's layout is given up all the same, and after the
// bounded number of layouts and worlds the generator stops with a failure.
TEST(WorldGeneratorBounds, ANameWhoseCountriesNeverFitEndsWithAFailure) {
    plat::RecordingMessageBoxes boxes;
    plat::SetMessageBoxService(&boxes);
    TestWorldHooks hooks;
    WorldFixture world;
    NoRoomMaker maker(world.fMap);
    maker.fPlacementTries = 3;
    EXPECT_THROW(maker.MakeWorld("Nowhere"), TFailure);
    EXPECT_EQ(maker.fWorldsMade, TMapMaker::kWorldTries);
    EXPECT_EQ(maker.fGrowCalls, TMapMaker::kWorldTries * TMapMaker::kLayoutTries * 3);
    plat::SetMessageBoxService(nullptr);
}

TEST(WorldGeneratorBounds, AWorldWithoutPortSitesIsMadeAgainABoundedNumberOfTimes) {
    TestWorldHooks hooks;
    WorldFixture world;
    NoPortMaker maker(world.fMap);
    maker.MakeWorld("Harbourless");
    EXPECT_EQ(maker.fWorldsMade, TMapMaker::kWorldTries);
}

TEST(WorldGeneratorBounds, TerrainPassesEndWhenNoTileIsLeft) {
    TestWorldHooks hooks;
    WorldFixture world;
    TMapMgr& map = world.fMap;
    PassMaker maker(map);
    maker.fMountainShare = maker.fHillShare = maker.fForestShare = maker.fSwampShare = 500;
    gMapRandomSeed = 5;

    // All sea but one coastal strip of open land: no mountain range can start, and the
    // hills take every open tile long before their share is used up.
    PaintSea(map, 0, 0, 60, 108, 23);
    PaintLand(map, 30, 10, 31, 20, 0, 0);
    maker.RaiseMountains();
    int open = 0, hills = 0;
    for (const TileRec& t : map.fTiles) {
        open += t.fTerrain == kTerrainOpen ? 1 : 0;
        hills += t.fTerrain == kTerrainHills ? 1 : 0;
    }
    EXPECT_EQ(open, 0);
    EXPECT_EQ(hills, 10);

    // No land at all: every pass ends at once.
    PaintSea(map, 0, 0, 60, 108, 23);
    maker.RaiseMountains();
    maker.LayDesertBands();
    for (const TileRec& t : map.fTiles)
        ASSERT_EQ(t.fTerrain, kTerrainSea);

    // Land only where no desert row reaches: the desert budget is never used up.
    PaintLand(map, 40, 0, 41, 50, 0, 0);
    maker.LayDesertBands();
    for (int c = 0; c < 50; ++c)
        EXPECT_EQ(map.fTiles[static_cast<std::size_t>(TileIndex(c, 40))].fTerrain, kTerrainOpen);
}

// ---- Sea zones and deserts, worked out by hand -------------------------------------------------

namespace {

// A generator step of the world's random numbers, written out again for the tests.
std::uint32_t NextDraw(std::uint32_t& seed) {
    seed = seed * 22695477u + 1u;
    return (seed >> 12) & 0x7FFF;
}

// Rows 9..15, columns 20..30 of a world that is land everywhere else (but for one sea tile,
// row 59 column 48). A digit is a sea tile and the zone it must end in; odd rows are drawn
// half a tile to the right, as they lie.
constexpr int kSeaTop = 9;
constexpr int kSeaLeft = 20;
const char* const kSeaZonePicture[] = {
    " .  .  .  .  .  .  .  .  .  .  .", // row 9
    ".  .  0  0  1  1  .  .  .  .  .",  // row 10
    " .  .  .  0  .  .  .  .  .  .  .", // row 11
    ".  .  .  .  .  .  .  .  .  .  .",  // row 12
    " .  .  .  .  .  .  .  .  .  2  2", // row 13
    ".  .  .  .  .  .  .  .  .  2  .",  // row 14
    " .  .  .  .  .  .  .  .  .  .  .", // row 15
};
constexpr int kLoneSeaRow = 59, kLoneSeaColumn = 48, kLoneSeaZone = 3;

// The zone each tile must end in (-1 land), from the picture.
std::vector<int> ExpectedSeaZones() {
    std::vector<int> zones(HexGrid::kTiles, -1);
    for (std::size_t r = 0; r < std::size(kSeaZonePicture); ++r) {
        int column = kSeaLeft;
        for (const char* p = kSeaZonePicture[r]; *p; ++p) {
            if (*p == ' ')
                continue;
            if (*p != '.')
                zones[static_cast<std::size_t>(TileIndex(column, kSeaTop + static_cast<int>(r)))] = *p - '0';
            ++column;
        }
    }
    zones[static_cast<std::size_t>(TileIndex(kLoneSeaColumn, kLoneSeaRow))] = kLoneSeaZone;
    return zones;
}

} // namespace

// Each seed tests the six tiles around it in the order NW, NE, E, SE, SW, W, then the twelve
// two steps away clockwise from the W neighbour's NW neighbour; the first unassigned sea
// tile takes the next zone number. Then in passes every unassigned sea tile takes the zone of
// the last of its neighbours (in the order NE, E, SE, SW, W, NW) that had one before the pass.
TEST(WorldGeneratorSeaZones, SeedsWalkTheirRingsAndZonesFloodTheSea) {
    TestWorldHooks hooks;
    WorldFixture world;
    TMapMgr& map = world.fMap;
    PassMaker maker(map);
    const std::vector<int> expected = ExpectedSeaZones();
    PaintLand(map, 0, 0, HexGrid::kRows, HexGrid::kColumns, 0, 0);
    for (int tile = 0; tile < HexGrid::kTiles; ++tile)
        if (expected[static_cast<std::size_t>(tile)] >= 0)
            PaintSea(map, tile / HexGrid::kColumns, tile % HexGrid::kColumns, tile / HexGrid::kColumns + 1,
                     tile % HexGrid::kColumns + 1, kOwnerNone);

    const std::vector<ZoneSeed> seeds = {
        // (11, 22): its NW (10, 22) and NE (10, 23) are both sea; NW is tested first: zone 0.
        {11, 22},
        // (14, 24): no sea within two steps; it gives no zone and the numbers go on.
        {14, 24},
        // (11, 25): its NW (10, 25): zone 1.
        {11, 25},
        // (13, 27): land all round; of the ring two steps away, W+NW (12, 26), 2 NW, NW+NE and
        // 2 NE (row 11) and NE+E (12, 29) are land, and 2 E (13, 29) is the first sea: zone 2.
        {13, 27},
        // (60, 50), a row below the map: NW (59, 49) and NE (59, 50) are land, E, SE, SW and W
        // lie off the map and are passed over, and W+NW (59, 48) is sea: zone 3.
        {60, 50},
    };
    // The flood, pass 1: (10, 23) takes zone 0 from its W; (10, 24) takes zone 1 from its E,
    // its W being unassigned when the pass began; (11, 23) has no assigned neighbour yet;
    // (14, 29) takes zone 2 from its NE and (13, 30) from its W. Pass 2: (11, 23) sees zone 1
    // at its NE and zone 0 at its NW; NW comes last: zone 0.
    maker.ZonesFromSeeds(seeds);

    EXPECT_EQ(maker.fZoneCount, 4);
    for (int tile = 0; tile < HexGrid::kTiles; ++tile) {
        const TileRec& t = map.fTiles[static_cast<std::size_t>(tile)];
        const int zone = expected[static_cast<std::size_t>(tile)];
        if (zone < 0) {
            ASSERT_EQ(t.fOwner, 0) << "land tile " << tile;
        } else {
            EXPECT_EQ(t.fOwner, kFirstSeaOwnerCode + zone)
                << "row " << tile / HexGrid::kColumns << ", column " << tile % HexGrid::kColumns;
        }
    }
}

// Sea that no zone reaches (a lake closed off by land) stays in no zone, and a coast on it is
// no site for a port: country 7, whose only coast lies on a lake, has none, and the world
// would be made again; country 8 has a port site on the zone's sea.
TEST(WorldGeneratorSeaZones, SeaThatNoZoneReachesIsNoSiteForAPort) {
    TestWorldHooks hooks;
    WorldFixture world;
    TMapMgr& map = world.fMap;
    PassMaker maker(map);
    PaintLand(map, 0, 0, 30, HexGrid::kColumns, 7, 0);
    PaintLand(map, 30, 0, HexGrid::kRows, HexGrid::kColumns, 8, 1);
    PaintSea(map, 10, 20, 12, 23, kOwnerNone); // the lake
    PaintSea(map, 40, 50, 43, 61, kOwnerNone); // the sea a zone is seeded in

    maker.ZonesFromSeeds({{41, 55}});

    EXPECT_EQ(maker.fZoneCount, 1);
    for (int tile = 0; tile < HexGrid::kTiles; ++tile) {
        const TileRec& t = map.fTiles[static_cast<std::size_t>(tile)];
        if (t.fTerrain != kTerrainSea)
            continue;
        const int row = tile / HexGrid::kColumns;
        EXPECT_EQ(t.fOwner, row < 30 ? kOwnerNone : kFirstSeaOwnerCode) << "row " << row;
    }
    const auto sites = maker.PortSites();
    EXPECT_FALSE(sites[7]);
    EXPECT_TRUE(sites[8]);
}

// A world of sea on which the desert passes run one by one.
class WorldGeneratorDeserts : public ::testing::Test {
protected:
    void SetUp() override { PaintSea(map, 0, 0, HexGrid::kRows, HexGrid::kColumns, 23); }
    TestWorldHooks hooks;
    WorldFixture world;
    TMapMgr& map = world.fMap;
    PassMaker maker{map};
};

// Open land lies only in rows whose chance is 100 or more, so every open tile there turns,
// each with its draw. The polar row 0 (chance 120) takes 100 of the 250 tiles. The budget of
// the bands is looked at before each k, and both rows of a k are laid: rows 15 and 45 (k = 5,
// chance 100: 60 each, 30 left), then row 13 (k = 6, chance 110: 60, and (12, 40), the open
// NW neighbour of (13, 40)) and row 47 (60). The budget is used up: row 11 (k = 7, chance
// 120) and (10, 40) beside it stay open.
TEST_F(WorldGeneratorDeserts, TheBandsEndOnceTheBudgetIsUsedUp) {
    PaintLand(map, 0, 1, 1, 101, 0, 0);
    for (int row : {15, 45, 13, 47, 11})
        PaintLand(map, row, 10, row + 1, 70, 0, 0);
    PaintLand(map, 10, 40, 11, 41, 0, 0);
    PaintLand(map, 12, 40, 13, 41, 0, 0);
    gMapRandomSeed = 77;

    maker.LayDesertBands();

    int desert = 0, open = 0;
    for (const TileRec& t : map.fTiles) {
        desert += t.fTerrain == kTerrainDesert ? 1 : 0;
        open += t.fTerrain == kTerrainOpen ? 1 : 0;
    }
    EXPECT_EQ(desert, 100 + 4 * 60 + 1);
    EXPECT_EQ(open, 60 + 1);
    for (int column = 10; column < 70; ++column)
        EXPECT_EQ(map.fTiles[static_cast<std::size_t>(TileIndex(column, 11))].fTerrain, kTerrainOpen) << column;
    std::uint32_t reference = 77;
    for (int draw = 0; draw < desert; ++draw)
        NextDraw(reference);
    EXPECT_EQ(gMapRandomSeed, reference) << "a draw for every tile turned, at a chance of 100 or more too";
}

// Below 100 each open tile of the walk takes one draw, turning when the draw mod 100 is below
// the chance; the walk starts after the row's first sea tile and wraps round to it.
TEST_F(WorldGeneratorDeserts, ARowBelowACertainChanceDrawsOncePerOpenTile) {
    PaintLand(map, 30, 0, 31, HexGrid::kColumns, 0, 0);
    PaintSea(map, 30, 100, 31, 101, 23); // the first sea tile of the row
    map.fTiles[static_cast<std::size_t>(TileIndex(5, 30))].fTerrain = kTerrainHills; // not open
    std::uint32_t reference = 12345;
    gMapRandomSeed = reference;
    std::vector<int> turned;
    for (int k = 1; k < HexGrid::kColumns; ++k) {
        const int column = (100 + k) % HexGrid::kColumns;
        if (column != 5 && NextDraw(reference) % 100 < 60)
            turned.push_back(column);
    }

    EXPECT_EQ(maker.DesertRow(30, 60), static_cast<int>(turned.size()));
    EXPECT_EQ(gMapRandomSeed, reference);
    std::vector<int> deserts;
    for (int k = 1; k < HexGrid::kColumns; ++k) {
        const int column = (100 + k) % HexGrid::kColumns;
        if (map.fTiles[static_cast<std::size_t>(TileIndex(column, 30))].fTerrain == kTerrainDesert)
            deserts.push_back(column);
    }
    EXPECT_EQ(deserts, turned);
    EXPECT_GT(turned.size(), 30u);
    EXPECT_LT(turned.size(), 90u);
}

TEST(WorldGeneratorBounds, RiversRunFromMountainsToTheSea) {
    TestWorldHooks hooks;
    WorldFixture world;
    TMapMgr& map = world.fMap;
    PassMaker maker(map);
    maker.fRiverCount = 1;
    gMapRandomSeed = 11;
    // A mountain in the middle of a wide plain that slopes to the sea on every side.
    PaintSea(map, 0, 0, 60, 108, 23);
    PaintLand(map, 10, 20, 50, 90, 0, 0);
    map.fTiles[static_cast<std::size_t>(TileIndex(55, 30))].fTerrain = kTerrainMountains;
    maker.LayRivers();
    int sources = 0, mouths = 0, pieces = 0;
    for (const TileRec& t : map.fTiles) {
        sources += t.fRiver >= 10 && t.fRiver <= 15 && t.fTerrain == kTerrainMountains ? 1 : 0;
        mouths += t.fRiver >= 16 && t.fRiver <= 21 && t.fTerrain == kTerrainSea ? 1 : 0;
        pieces += t.fRiver >= 1 && t.fRiver <= 9 && t.fTerrain == kTerrainOpen ? 1 : 0;
    }
    EXPECT_EQ(sources, 1);
    EXPECT_EQ(mouths, 1);
    EXPECT_GE(pieces, 4); // at least five land tiles, the source included
}

} // namespace world_generator_test
