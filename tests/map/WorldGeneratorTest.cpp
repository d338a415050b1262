// The random world generator: seeding from the name, name codes, golden worlds, the
// invariants of many worlds, and the bounds that keep any name from hanging it.

#include "WorldTestSupport.h"

#include "framework/Failure.h"
#include "map/Rivers.h"
#include "map/WorldGenerator.h"
#include "port/plat/MessageBox.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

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
        // Every sea tile in a zone.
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

// The tile block of three worlds, pinned after the invariants were checked on them.
TEST(WorldGeneratorGolden, TileBlocksHashToFixedValues) {
    struct Case {
        const char* name;
        std::uint64_t hash;
    };
    const Case cases[] = {
        {"Aldermere", 0x6767b24d30bcac32ull},
        {"Tidewater", 0x3747d81290812d31ull},
        {"x@^>MRc", 0x7f82de1213cdca62ull},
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

// ---- Bounds ------------------------------------------------------------------------------------

namespace {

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

TEST(WorldGeneratorBounds, ANameWhoseCountriesNeverFitEndsWithAFailure) {
    plat::RecordingMessageBoxes boxes;
    plat::SetMessageBoxService(&boxes);
    TestWorldHooks hooks;
    WorldFixture world;
    NoRoomMaker maker(world.fMap);
    EXPECT_THROW(maker.MakeWorld("Nowhere"), TFailure);
    EXPECT_EQ(maker.fWorldsMade, TMapMaker::kWorldTries);
    EXPECT_EQ(maker.fGrowCalls, TMapMaker::kWorldTries * TMapMaker::kLayoutTries * TMapMaker::kPlacementTries);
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
