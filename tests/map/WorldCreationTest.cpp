// World creation: the passes that complete a world after the generator or the fixed map.

#include "WorldTestSupport.h"

#include "map/Rivers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace world_creation_test {

namespace {

int CountSpecial(const TMapMgr& map, const std::vector<int>& tiles, std::uint8_t special) {
    int n = 0;
    for (int tile : tiles)
        for (std::uint8_t s : map.fTiles[static_cast<std::size_t>(tile)].fSpecials)
            n += s == special ? 1 : 0;
    return n;
}

// Gives great power `owner` one province holding the tiles, each of the given terrain and
// first special.
std::vector<int> MakeProvince(TMapMgr& map, int province, int owner, int row, int firstColumn, int count,
                              std::uint8_t terrain, std::uint8_t special) {
    ProvinceRec& p = map.fProvinces[static_cast<std::size_t>(province)];
    p.fOwner = static_cast<std::uint8_t>(owner);
    std::vector<int> tiles;
    for (int i = 0; i < count; ++i) {
        const int tile = TileIndex(firstColumn + i, row);
        TileRec& t = map.fTiles[static_cast<std::size_t>(tile)];
        t.fTerrain = terrain;
        t.fOwner = static_cast<std::uint8_t>(owner);
        t.fProvince = static_cast<std::int16_t>(province);
        t.fSpecials[0] = special;
        t.fVariant = static_cast<TTileVariant>(map.TileVariant(tile));
        p.fTiles[p.fTileCount++] = static_cast<std::int16_t>(tile);
        tiles.push_back(tile);
    }
    return tiles;
}

constexpr std::uint8_t kCoal = 3, kIron = 4, kGold = 22, kTimber = 2, kFish = 19;

} // namespace

TEST(WorldCreation, SkipLeavesAnEmptyWorld) {
    TestWorldHooks hooks;
    WorldFixture world;
    TMapMgr& map = world.fMap;
    map.EnsureWorld();
    EXPECT_EQ(map.fWorldMade, 1);
    EXPECT_EQ(hooks.fRebuilds, 2); // once by NewWorld, once more as the mini-map is not drawn
    for (const TileRec& t : map.fTiles)
        ASSERT_EQ(t.fTerrain, kTerrainNotSet);
    for (const ProvinceRec& p : map.fProvinces)
        ASSERT_EQ(p.fTileCount, 0);
    EXPECT_EQ(gOcean->fZoneCount, 0);

    map.fMiniMapDrawn = 1;
    map.EnsureWorld();
    EXPECT_EQ(hooks.fRebuilds, 2);
}

TEST(WorldCreation, AWorldWithoutANameGetsOneThePlayerMayEdit) {
    struct ShiftHooks : TestWorldHooks {
        bool IsShiftDown() override { return true; }
        void PickPlanetName(std::string& name) override { name = "Edited " + name; }
    } hooks;
    WorldFixture world;
    world.fMap.NewWorld(false, nullptr);
    EXPECT_EQ(world.fMap.fWorldName.rfind("Edited ", 0), 0u) << world.fMap.fWorldName;
    EXPECT_GT(world.fMap.fWorldName.size(), 7u);
    EXPECT_EQ(world.fMap.fWorldMade, 1);
    EXPECT_EQ(gNameRandomSeed, hooks.fTime);
}

TEST(WorldCreation, SpecialsFollowTheTerrain) {
    TestWorldHooks hooks;
    WorldFixture world;
    TMapMgr& map = world.fMap;
    gMapRandomSeed = 3;
    PaintSea(map, 0, 0, 60, 108, 23);
    PaintLand(map, 20, 10, 40, 60, 8, 0); // a minor nation
    PaintLand(map, 20, 60, 40, 100, 2, 1); // a great power
    for (int c = 30; c < 40; ++c)
        map.fTiles[static_cast<std::size_t>(TileIndex(c, 25))].fTerrain = kTerrainForest;
    for (int tile = 0; tile < HexGrid::kTiles; ++tile)
        map.AssignSpecials(tile);

    int minorHorses = 0, greatHorses = 0;
    for (int tile = 0; tile < HexGrid::kTiles; ++tile) {
        const TileRec& t = map.fTiles[static_cast<std::size_t>(tile)];
        EXPECT_EQ(t.fVariant, map.TileVariant(tile));
        if (t.fTerrain == kTerrainSea) {
            bool coast = false;
            for (std::int16_t n : HexNeighbours(tile))
                coast = coast || (n >= 0 && map.fTiles[static_cast<std::size_t>(n)].fTerrain != kTerrainSea);
            ASSERT_EQ(t.fSpecials[0], coast ? kFish : kNoSpecial) << "sea tile " << tile;
        } else if (t.fTerrain == kTerrainForest) {
            EXPECT_EQ(t.fSpecials[0], kTimber);
        } else {
            (t.fOwner == 8 ? minorHorses : greatHorses) += t.fSpecials[0] == 5 ? 1 : 0;
        }
    }
    EXPECT_EQ(minorHorses, 0);
    EXPECT_GT(greatHorses, 0);
}

TEST(WorldCreation, CoalAndIronAreGuaranteedOnce) {
    TestWorldHooks hooks;
    WorldFixture world;
    TMapMgr& map = world.fMap;
    gMapRandomSeed = 17;
    // Power 0: open land and hills without specials; gets one coal and one iron.
    std::vector<int> lacking = MakeProvince(map, 0, 0, 10, 10, 6, kTerrainOpen, kNoSpecial);
    const std::vector<int> hills = MakeProvince(map, 1, 0, 11, 10, 2, kTerrainHills, kNoSpecial);
    lacking.insert(lacking.end(), hills.begin(), hills.end());
    // Power 1: already has both.
    std::vector<int> rich = MakeProvince(map, 2, 1, 20, 10, 3, kTerrainHills, kCoal);
    map.fTiles[static_cast<std::size_t>(rich[1])].fSpecials[0] = kIron;
    const std::vector<std::uint8_t> richBefore = {map.fTiles[static_cast<std::size_t>(rich[0])].fSpecials[0],
                                                  map.fTiles[static_cast<std::size_t>(rich[1])].fSpecials[0],
                                                  map.fTiles[static_cast<std::size_t>(rich[2])].fSpecials[0]};
    // Power 2: two open tiles only; coal and iron land on different tiles.
    const std::vector<int> pair = MakeProvince(map, 3, 2, 30, 10, 2, kTerrainOpen, kNoSpecial);
    // Power 3: only hills and mountains that hold other specials, where a search for a
    // free tile once never ended; power 4 owns no land at all.
    std::vector<int> full = MakeProvince(map, 4, 3, 40, 10, 3, kTerrainHills, kIron);
    const std::vector<int> peaks = MakeProvince(map, 5, 3, 41, 10, 3, kTerrainMountains, kGold);
    full.insert(full.end(), peaks.begin(), peaks.end());

    map.EnsureCoalAndIron();

    EXPECT_EQ(CountSpecial(map, lacking, kCoal), 1);
    EXPECT_EQ(CountSpecial(map, lacking, kIron), 1);
    // The hills without a special are taken first.
    EXPECT_EQ(map.fTiles[static_cast<std::size_t>(hills[0])].fSpecials[0], kCoal);
    EXPECT_EQ(map.fTiles[static_cast<std::size_t>(hills[1])].fSpecials[0], kIron);
    for (std::size_t i = 0; i < rich.size(); ++i)
        EXPECT_EQ(map.fTiles[static_cast<std::size_t>(rich[i])].fSpecials[0], richBefore[i]);
    EXPECT_EQ(CountSpecial(map, pair, kCoal), 1);
    EXPECT_EQ(CountSpecial(map, pair, kIron), 1);
    EXPECT_EQ(CountSpecial(map, full, kCoal), 0);
    EXPECT_EQ(CountSpecial(map, full, kIron), 3);
    EXPECT_EQ(CountSpecial(map, full, kGold), 3);
}

// Without hills or mountains the guaranteed coal goes to a drawn tile, and so would the
// iron, the coal tile included; iron never replaces that coal.
TEST(WorldCreation, IronNeverReplacesTheGuaranteedCoal) {
    // One open tile: the coal takes it and no tile is left for iron.
    {
        TestWorldHooks hooks;
        WorldFixture world;
        gMapRandomSeed = 1;
        const std::vector<int> single = MakeProvince(world.fMap, 0, 0, 10, 10, 1, kTerrainOpen, kNoSpecial);
        world.fMap.EnsureCoalAndIron();
        EXPECT_EQ(world.fMap.fTiles[static_cast<std::size_t>(single[0])].fSpecials[0], kCoal);
        EXPECT_EQ(CountSpecial(world.fMap, single, kIron), 0);
    }
    // Two open tiles: coal on one and iron on the other. For 10 of these 16 seeds the
    // iron's first draw (draw mod 2, right after the coal's) picks the coal tile again.
    for (std::uint32_t seed = 0; seed < 16; ++seed) {
        SCOPED_TRACE(seed);
        TestWorldHooks hooks;
        WorldFixture world;
        gMapRandomSeed = seed;
        const std::vector<int> pair = MakeProvince(world.fMap, 0, 0, 10, 10, 2, kTerrainOpen, kNoSpecial);
        world.fMap.EnsureCoalAndIron();
        const TileRec& a = world.fMap.fTiles[static_cast<std::size_t>(pair[0])];
        const TileRec& b = world.fMap.fTiles[static_cast<std::size_t>(pair[1])];
        EXPECT_TRUE((a.fSpecials[0] == kCoal && b.fSpecials[0] == kIron) ||
                    (a.fSpecials[0] == kIron && b.fSpecials[0] == kCoal));
    }
}

TEST(WorldCreation, ProvincesListTilesNeighboursAndCapitals) {
    TestWorldHooks hooks;
    WorldFixture world;
    TMapMgr& map = world.fMap;
    gMapRandomSeed = 8;
    PaintSea(map, 0, 0, 60, 108, 23);
    // Province 5: two rows, each tile touching province 6 below it; no interior tile.
    PaintLand(map, 10, 10, 11, 20, 1, 5);
    PaintLand(map, 11, 10, 12, 20, 1, 6);
    // Province 7: a 5 x 5 block of forest with open land in its middle.
    PaintLand(map, 30, 30, 35, 35, 9, 7);
    for (int r = 30; r < 35; ++r)
        for (int c = 30; c < 35; ++c)
            world.Tile(r, c).fTerrain = (r == 32 && c >= 31 && c <= 33) ? kTerrainOpen : kTerrainForest;
    map.BuildProvinces();

    const ProvinceRec& five = map.fProvinces[5];
    EXPECT_EQ(five.fTileCount, 10);
    EXPECT_EQ(five.fOwner, 1);
    EXPECT_EQ(five.fNeighbourCount, 1);
    EXPECT_EQ(five.fNeighbours[0], 6);
    const int border = five.fBorderTiles[0];
    ASSERT_GE(border, 0);
    EXPECT_EQ(map.fTiles[static_cast<std::size_t>(border)].fProvince, 6);
    ASSERT_GE(five.fCapitalTile, 0);
    EXPECT_EQ(map.fTiles[static_cast<std::size_t>(five.fCapitalTile)].fProvince, 5);

    const ProvinceRec& seven = map.fProvinces[7];
    EXPECT_EQ(seven.fNeighbourCount, 0);
    const int capital = seven.fCapitalTile;
    ASSERT_GE(capital, 0);
    EXPECT_EQ(capital / 108, 32); // an interior open tile
    EXPECT_GE(capital % 108, 31);
    EXPECT_LE(capital % 108, 33);
    const TileRec& c = map.fTiles[static_cast<std::size_t>(capital)];
    EXPECT_EQ(c.fSite, kSiteProvinceCapital | kSiteCapitalCity);
    EXPECT_EQ(c.fVariant, 14);
    EXPECT_EQ(c.fSpecials[0], kNoSpecial);
    // Army markers stand beside the capital, the second inside the province.
    for (int marker : seven.fMarkerTiles) {
        ASSERT_GE(marker, 0);
        EXPECT_EQ(HexDistance(capital, marker), 1);
    }
    EXPECT_EQ(map.fTiles[static_cast<std::size_t>(seven.fMarkerTiles[1])].fProvince, 7);
    EXPECT_FALSE(seven.fName.empty());
}

TEST(WorldCreation, BorderBitsMarkCoastsCountriesProvincesAndZones) {
    TestWorldHooks hooks;
    WorldFixture world;
    TMapMgr& map = world.fMap;
    PaintSea(map, 0, 0, 60, 108, 23);
    PaintSea(map, 0, 54, 60, 108, 24);
    // A tile of country 0 whose NE neighbour is country 3 and E neighbour country 5.
    PaintLand(map, 30, 40, 31, 41, 0, 10);
    PaintLand(map, 29, 40, 30, 41, 3, 11);
    PaintLand(map, 30, 41, 31, 42, 5, 12);
    // Two provinces of one country side by side.
    PaintLand(map, 20, 20, 21, 22, 1, 20);
    PaintLand(map, 20, 22, 21, 24, 1, 21);
    for (int tile = 0; tile < HexGrid::kTiles; ++tile)
        map.ComputeBorderBits(tile, 0);

    const std::uint8_t landSides = HexDirectionBit(kHexNE) | HexDirectionBit(kHexE);
    const TileRec& corner = world.Tile(30, 40);
    EXPECT_EQ(corner.fCountryBorders, landSides | kBorderCornerNE_E);
    EXPECT_EQ(corner.fProvinceBorders, landSides | kBorderCornerNE_E);
    EXPECT_EQ(corner.fCoastSides, 0x3F & ~landSides);

    const TileRec& west = world.Tile(20, 21);
    EXPECT_EQ(west.fProvinceBorders, HexDirectionBit(kHexE));
    EXPECT_EQ(west.fCountryBorders, 0);
    // A sea tile where the zone changes, one between two countries' land, and a tile of
    // the top row with no neighbours above it.
    EXPECT_TRUE(world.Tile(10, 53).fCountryBorders & HexDirectionBit(kHexE));
    EXPECT_TRUE(world.Tile(29, 41).fCountryBorders & HexDirectionBit(kHexSW)); // between 3 and 5
    EXPECT_EQ(world.Tile(0, 5).fCountryBorders & 0x21, 0x21);

    // Mode 2 adds only country bits.
    TileRec& again = world.Tile(30, 40);
    again.fCountryBorders = again.fProvinceBorders = again.fCoastSides = 0;
    map.ComputeBorderBits(TileIndex(40, 30), 2);
    EXPECT_EQ(again.fCountryBorders, landSides | kBorderCornerNE_E);
    EXPECT_EQ(again.fCoastSides, 0);
    EXPECT_EQ(again.fProvinceBorders, 0);
}

TEST(WorldCreation, RiverArtFramesFollowTheirNeighbours) {
    TestWorldHooks hooks;
    WorldFixture world;
    TMapMgr& map = world.fMap;
    PaintLand(map, 0, 0, 60, 108, 0, 0);
    struct Case {
        int row, column, raw;
        int westArt;   // art code of the tile before it
        int seamArt;   // art code of column 0 of the row (for column 107)
        bool sea;
        std::vector<int> allowed;
    };
    const Case cases[] = {
        {10, 5, 1, 0, 0, false, {11}},
        {10, 5, 2, 0, 0, false, {12}},
        {10, 5, 3, 15, 0, false, {13}},
        {10, 5, 3, 16, 0, false, {14}},
        {10, 5, 3, 0, 0, false, {13, 14}},
        {10, 5, 4, 0, 0, false, {15, 16}},
        {10, 107, 4, 0, 14, false, {16}},
        {10, 107, 4, 0, 13, false, {15}},
        {10, 107, 5, 17, 13, false, {17}},
        {10, 107, 5, 17, 0, false, {18}},
        {10, 107, 5, 0, 13, false, {19}},
        {10, 107, 5, 0, 0, false, {20}},
        {10, 5, 5, 19, 0, false, {17, 18}},
        {10, 5, 8, 0, 0, false, {25}},
        {10, 5, 9, 0, 0, false, {26}},
        {10, 5, 10, 0, 0, false, {43}},
        {10, 5, 14, 44, 0, false, {48}},
        {10, 5, 16, 0, 0, true, {55}},
        {10, 5, 17, 45, 0, true, {57}},
        {10, 107, 20, 0, 56, true, {52}},
        {10, 5, 21, 0, 0, true, {54}},
    };
    for (const Case& c : cases) {
        TileRec& t = world.Tile(c.row, c.column);
        t.fTerrain = c.sea ? kTerrainSea : kTerrainOpen;
        t.fRiver = static_cast<std::uint8_t>(c.raw);
        world.Tile(c.row, c.column - 1).fRiver = static_cast<std::uint8_t>(c.westArt);
        world.Tile(c.row, 0).fRiver = static_cast<std::uint8_t>(c.seamArt);
        const int art = map.RiverArtCode(TileIndex(c.column, c.row));
        EXPECT_NE(std::find(c.allowed.begin(), c.allowed.end(), art), c.allowed.end())
            << "raw " << c.raw << " at column " << c.column << " gave " << art;
    }
}

TEST(WorldCreation, TerrainJoinsMarkSurfEdgesAndRivers) {
    TestWorldHooks hooks;
    WorldFixture world;
    TMapMgr& map = world.fMap;
    gMapRandomSeed = 21;
    PaintSea(map, 0, 0, 60, 108, 23);
    PaintLand(map, 20, 20, 22, 30, 0, 0);
    world.Tile(20, 22).fTerrain = kTerrainMountains;
    world.Tile(20, 23).fTerrain = kTerrainHills;
    world.Tile(21, 25).fRiver = 5; // E-W piece
    for (TileRec& t : map.fTiles)
        t.fVariant = 0;
    for (int tile = 0; tile < HexGrid::kTiles; ++tile)
        map.fTiles[static_cast<std::size_t>(tile)].fVariant = static_cast<TTileVariant>(map.TileVariant(tile));
    for (int tile = 0; tile < HexGrid::kTiles; ++tile)
        map.ComputeTerrainJoins(tile);

    const TileRec& above = world.Tile(19, 22); // sea above the strip: land to the SE and SW
    EXPECT_EQ(above.fEdgeSides, HexDirectionBit(kHexSE) | HexDirectionBit(kHexSW));
    EXPECT_EQ(above.fArtVariant & ~above.fEdgeSides, 0);
    EXPECT_EQ(world.Tile(20, 22).fEdgeSides, HexDirectionBit(kHexE));
    EXPECT_EQ(world.Tile(20, 23).fEdgeSides, HexDirectionBit(kHexW));
    const int river = world.Tile(21, 25).fRiver;
    EXPECT_GE(river, 17);
    EXPECT_LE(river, 20);
    EXPECT_EQ(RiverArtPiece(river), 4);
    // Open sea decorations are 0..4.
    for (int r = 40; r < 60; ++r)
        for (int c = 0; c < 108; ++c)
            ASSERT_LE(world.Tile(r, c).fArtVariant, 4);
}

TEST(WorldCreation, CountryCentreTiles) {
    TestWorldHooks hooks;
    WorldFixture world;
    TMapMgr& map = world.fMap;
    PaintSea(map, 0, 0, 60, 108, 23);
    PaintLand(map, 10, 40, 13, 43, 4, 0);
    EXPECT_EQ(map.CountryCenterTile(4, 0), TileIndex(41, 11));
    EXPECT_EQ(map.CountryCenterTile(5, 0), -1);
    // Land on both sides of the seam: mode 1 counts the west part a world further east.
    PaintLand(map, 30, 0, 31, 2, 6, 1);
    PaintLand(map, 30, 104, 31, 108, 6, 1);
    EXPECT_EQ(map.CountryCenterTile(6, 1), TileIndex((104 + 105 + 106 + 107 + 108 + 109) / 6 % 108, 30));
}

TEST(WorldCreation, AWorldSavedAndLoadedIsIdentical) {
    TestWorldHooks hooks;
    std::vector<std::uint8_t> mapRecord, oceanRecord;
    std::vector<std::string> names;
    {
        WorldFixture world;
        world.fMap.NewWorld(false, "Saltmarsh");
        mapRecord = SaveRecord(world.fMap);
        oceanRecord = SaveRecord(*world.fOcean);
        for (TZone* z : world.fOcean->fZones) {
            std::string name;
            z->GetName(name);
            names.push_back(name);
        }
        ASSERT_FALSE(names.empty());
    }
    WorldFixture loaded;
    EXPECT_EQ(LoadRecord(loaded.fMap, mapRecord), static_cast<std::int32_t>(mapRecord.size()));
    EXPECT_EQ(LoadRecord(*loaded.fOcean, oceanRecord), static_cast<std::int32_t>(oceanRecord.size()));
    EXPECT_EQ(SaveRecord(loaded.fMap), mapRecord);
    EXPECT_EQ(SaveRecord(*loaded.fOcean), oceanRecord);
    ASSERT_EQ(loaded.fOcean->fZones.size(), names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        std::string name;
        loaded.fOcean->fZones[i]->GetName(name);
        EXPECT_EQ(name, names[i]);
        EXPECT_FALSE(loaded.fOcean->fZones[i]->fNeighbourZones.empty());
    }
}

} // namespace world_creation_test
