// Sea zones and port zones: the zone pass on hand-built worlds, naming, reach and
// distance, ports and rivers, presence and blockades, and the saved records.

#include "WorldTestSupport.h"

#include "framework/Failure.h"
#include "map/WorldGenerator.h"
#include "port/plat/MessageBox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <tuple>
#include <string>
#include <vector>

namespace ocean_test {

namespace {

struct SeaRect {
    int r0, c0, r1, c1;
    int code;
};

// A world of land (country 0, province 0) with the given seas, its zones made by the zone
// pass and handed to the ocean. The map does not wrap.
void BuildHandWorld(WorldFixture& world, const std::vector<SeaRect>& seas) {
    TMapMgr& map = world.fMap;
    map.ClearWorld();
    map.fFixedMap = 1;
    PaintLand(map, 0, 0, 60, 108, 0, 0);
    for (const SeaRect& s : seas)
        PaintSea(map, s.r0, s.c0, s.r1, s.c1, s.code);
    TMapMaker maker(map);
    maker.fFixedMap = 1;
    maker.BuildSeaZones(true);
    maker.HandOverZones(*world.fOcean);
}

// The zone holding a tile.
TZone* ZoneAt(int row, int column) { return gOcean->TileToSeaZone(TileIndex(column, row)); }

std::string NameOf(const TZone* zone) {
    std::string name;
    zone->GetName(name);
    return name;
}

// Kinds come in pairs (word before or after the name); the pair says what the zone is.
int KindClass(const TZone* zone) { return zone->fKind / 2; }
constexpr int kLakeClass = 0, kGulfClass = 1, kStraitClass = 2, kSeaClass = 3, kOceanClass = 4;

} // namespace

// ---- Naming on hand-built worlds -----------------------------------------------------------

TEST(SeaZoneNaming, ALakeHasNoNeighbourZone) {
    TestWorldHooks hooks;
    WorldFixture world;
    gNameRandomSeed = 5;
    BuildHandWorld(world, {{20, 40, 30, 50, 23}});
    ASSERT_EQ(gOcean->fZoneCount, 1);
    const TZone* lake = gOcean->GetZoneAt(0);
    EXPECT_EQ(KindClass(lake), kLakeClass);
    const std::string name = NameOf(lake);
    EXPECT_TRUE(name.rfind("Lake ", 0) == 0 || name.ends_with(" Lake")) << name;
    EXPECT_EQ(lake->fCoastalProvinces, std::vector<std::int16_t>{0});
}

TEST(SeaZoneNaming, GulfsStraitsSeasAndOceans) {
    struct Case {
        const char* world;
        std::vector<SeaRect> seas;
        std::vector<std::pair<std::pair<int, int>, int>> expected; // (row, column) -> class
    };
    const Case cases[] = {
        {"two gulfs", {{20, 30, 30, 40, 30}, {20, 40, 30, 50, 31}},
         {{{25, 35}, kGulfClass}, {{25, 45}, kGulfClass}}},
        // Three zones that all touch: each has two neighbours that touch each other.
        {"three gulfs", {{20, 30, 28, 40, 30}, {20, 40, 28, 50, 31}, {28, 30, 36, 50, 32}},
         {{{24, 35}, kGulfClass}, {{24, 45}, kGulfClass}, {{32, 40}, kGulfClass}}},
        {"a strait between gulfs", {{20, 20, 30, 30, 30}, {20, 30, 30, 40, 31}, {20, 40, 30, 50, 32}},
         {{{25, 25}, kGulfClass}, {{25, 35}, kStraitClass}, {{25, 45}, kGulfClass}}},
        // Nine zones in a square: the middle one touches no land.
        {"an ocean among seas",
         {{10, 20, 20, 30, 30}, {10, 30, 20, 40, 31}, {10, 40, 20, 50, 32},
          {20, 20, 30, 30, 33}, {20, 30, 30, 40, 34}, {20, 40, 30, 50, 35},
          {30, 20, 40, 30, 36}, {30, 30, 40, 40, 37}, {30, 40, 40, 50, 38}},
         {{{15, 25}, kSeaClass}, {{15, 35}, kSeaClass}, {{25, 35}, kOceanClass}, {{35, 45}, kSeaClass}}},
    };
    for (const Case& c : cases) {
        TestWorldHooks hooks;
        WorldFixture world;
        for (std::uint32_t seed : {1u, 2u, 3u, 40u}) { // both words of each kind pair
            gNameRandomSeed = seed;
            BuildHandWorld(world, c.seas);
            EXPECT_EQ(gOcean->fZoneCount, static_cast<int>(c.seas.size())) << c.world;
            for (const auto& [where, kindClass] : c.expected) {
                const TZone* zone = ZoneAt(where.first, where.second);
                ASSERT_NE(zone, nullptr) << c.world;
                EXPECT_EQ(KindClass(zone), kindClass) << c.world << " at " << where.first << "," << where.second;
                const std::string name = NameOf(zone);
                const std::string word = ZoneKindWord(zone->fKind);
                EXPECT_TRUE(zone->fKind % 2 ? name.ends_with(word) : name.rfind(word, 0) == 0) << name;
                EXPECT_EQ(name.size(), word.size() + zone->fBaseName.size());
            }
        }
    }
}

TEST(SeaZoneNaming, OneZoneInSixteenTakesABuiltInName) {
    TestWorldHooks hooks;
    WorldFixture world;
    BuildHandWorld(world, {{20, 40, 30, 50, 23}});
    TZone* lake = gOcean->GetZoneAt(0);
    // Find a seed whose second draw has its low four bits clear.
    std::uint32_t seed = 0;
    for (;; ++seed) {
        gNameRandomSeed = seed;
        NameRandom();
        if ((NameRandom() & 15) == 0)
            break;
    }
    gNameRandomSeed = seed;
    NameRandom();
    NameRandom();
    const std::string expected = BuiltInSeaZoneNames()[static_cast<std::size_t>(NameRandom() % 13)];
    gNameRandomSeed = seed;
    lake->ChooseName();
    EXPECT_EQ(lake->fBaseName, expected);
    EXPECT_EQ(BuiltInSeaZoneNames().size(), 13u);
}

TEST(SeaZonePass, SmallZonesMergeIntoTheirNeighbour) {
    TestWorldHooks hooks;
    WorldFixture world;
    // A pocket of six tiles of zone 31 inside zone 30, and a bay of 24 tiles of zone 32
    // beside it.
    BuildHandWorld(world, {{10, 10, 40, 60, 30}, {20, 20, 22, 23, 31}, {30, 60, 33, 68, 32}});
    ASSERT_EQ(gOcean->fZoneCount, 1);
    for (int r = 10; r < 40; ++r)
        EXPECT_EQ(ZoneAt(r, 21), gOcean->GetZoneAt(0));
    EXPECT_EQ(ZoneAt(31, 65), gOcean->GetZoneAt(0));
    EXPECT_EQ(gOcean->fSegmentCount, 0);
}

// ---- Reach and distance ---------------------------------------------------------------------

TEST(SeaZoneDistance, StepsBetweenZonesAndNoWayBetweenLakes) {
    TestWorldHooks hooks;
    WorldFixture world;
    BuildHandWorld(world, {{10, 20, 20, 30, 30}, {10, 30, 20, 40, 31}, {10, 40, 20, 50, 32},
                           {20, 20, 30, 30, 33}, {20, 30, 30, 40, 34}, {20, 40, 30, 50, 35},
                           {30, 20, 40, 30, 36}, {30, 30, 40, 40, 37}, {30, 40, 40, 50, 38},
                           {45, 80, 55, 90, 40}});
    TZone* corner = ZoneAt(15, 25);
    TZone* middle = ZoneAt(25, 35);
    TZone* far = ZoneAt(35, 45);
    TZone* lake = ZoneAt(50, 85);
    EXPECT_EQ(corner->DistanceTo(corner), 0);
    EXPECT_EQ(corner->DistanceTo(middle), 1);
    EXPECT_EQ(corner->DistanceTo(far), 2);
    EXPECT_EQ(far->DistanceTo(corner), 2);
    EXPECT_LT(corner->DistanceTo(lake), 0);
    EXPECT_LT(corner->DistanceTo(lake), 0); // the same answer from the table
    EXPECT_LT(lake->DistanceTo(far), 0);
}

TEST(SeaZoneDistance, LongChainsAreCountedBeyondAByte) {
    ResetZoneGlobals();
    {
        TOcean ocean;
        std::vector<TZone*> chain;
        for (int i = 0; i < 300; ++i) {
            chain.push_back(new TZone());
            ocean.fZones.push_back(chain.back());
            if (i > 0) {
                chain[static_cast<std::size_t>(i)]->AddNeighbour(chain[static_cast<std::size_t>(i - 1)]);
                chain[static_cast<std::size_t>(i - 1)]->AddNeighbour(chain[static_cast<std::size_t>(i)]);
            }
        }
        TZone* alone = new TZone();
        ocean.fZones.push_back(alone);
        for (int round = 0; round < 2; ++round) {
            EXPECT_EQ(chain.front()->DistanceTo(chain.back()), 299);
            EXPECT_EQ(chain.back()->DistanceTo(chain[200]), 99);
            EXPECT_EQ(chain[150]->DistanceTo(chain.front()), 150);
            EXPECT_EQ(alone->DistanceTo(chain.front()), -1);
            EXPECT_EQ(chain[7]->DistanceTo(alone), -1);
        }
        // A zone made later widens the table.
        TZone* late = new TZone();
        ocean.fZones.push_back(late);
        late->AddNeighbour(chain.back());
        chain.back()->AddNeighbour(late);
        EXPECT_EQ(chain.front()->DistanceTo(late), 300);
    }
    EXPECT_EQ(gZoneList, nullptr);
}

TEST(SeaZoneReach, MarksZonesWithinRangeAndTheStartingCoast) {
    TestWorldHooks hooks;
    WorldFixture world;
    TOcean& ocean = *world.fOcean;
    ocean.CreateZones(6);
    for (int i = 0; i + 1 < 5; ++i) {
        ocean.fZones[static_cast<std::size_t>(i)]->AddNeighbour(ocean.fZones[static_cast<std::size_t>(i + 1)]);
        ocean.fZones[static_cast<std::size_t>(i + 1)]->AddNeighbour(ocean.fZones[static_cast<std::size_t>(i)]);
    }
    ocean.fZones[0]->fCoastalProvinces = {3};
    ocean.fZones[1]->fCoastalProvinces = {4};
    ocean.fZones[0]->MarkReachable(2, true);
    const std::vector<int> reach = {3, 2, 1, 0, 0, 0};
    for (std::size_t i = 0; i < reach.size(); ++i)
        EXPECT_EQ(ocean.fZones[i]->fReach, reach[i]) << "zone " << i;
    EXPECT_TRUE(ocean.fZones[2]->CanEnter(0, nullptr));
    EXPECT_FALSE(ocean.fZones[3]->CanEnter(0, nullptr));
    EXPECT_EQ(world.fMap.fProvinces[3].fReachMark, 1);
    EXPECT_EQ(world.fMap.fProvinces[4].fReachMark, 0);
    // A later marking with more steps from further along raises the marks it passes.
    ocean.fZones[4]->MarkReachable(3, false);
    EXPECT_EQ(ocean.fZones[2]->fReach, 2);
    EXPECT_EQ(ocean.fZones[1]->fReach, 2);

    ocean.ClearReachMarks();
    for (TZone* z : ocean.fZones)
        EXPECT_EQ(z->fReach, 0);
    EXPECT_EQ(world.fMap.fProvinces[3].fReachMark, 0);

    ocean.fZones[1]->SpreadDistance(-1);
    const std::vector<int> distance = {1, 0, 1, 2, 3, kReachUnset};
    for (std::size_t i = 0; i < distance.size(); ++i)
        EXPECT_EQ(ocean.fZones[i]->fReach, distance[i]) << "zone " << i;
}

// ---- Ports and rivers -------------------------------------------------------------------------

namespace {

// Country 2's land (province 10) in rows 20..29, columns 20..29, in one sea zone.
void PortWorld(WorldFixture& world) {
    TMapMgr& map = world.fMap;
    PaintSea(map, 0, 0, 60, 108, 23);
    PaintLand(map, 20, 20, 30, 30, 2, 10);
    map.fProvinces[10].fName = "Harrowgate";
    world.fOcean->CreateZones(1);
}

int MakeCapital(WorldFixture& world, int row, int column) {
    world.Tile(row, column).fSite = kSiteNationalCapital | kSiteCapitalCity;
    return TileIndex(column, row);
}

// A river along row `row` from column `from` west to the coast at column 20, pieces E-W.
void RiverWest(WorldFixture& world, int row, int from) {
    for (int c = 20; c <= from; ++c)
        world.Tile(row, c).fRiver = 17;
}

} // namespace

TEST(PortZones, AnchorAtAFreeSeaNeighbour) {
    TestWorldHooks hooks;
    WorldFixture world;
    PortWorld(world);
    const int capital = MakeCapital(world, 20, 25); // on the north coast
    TPortZone* port = gOcean->CreatePortZone(capital);
    ASSERT_NE(port, nullptr);
    const int anchorage = port->fAnchorTile;
    EXPECT_EQ(HexDistance(capital, anchorage), 1);
    EXPECT_EQ(world.fMap.fTiles[static_cast<std::size_t>(anchorage)].fTerrain, kTerrainSea);
    EXPECT_EQ(world.fMap.fTiles[static_cast<std::size_t>(anchorage)].fMarker, kMarkerPortAnchorage);
    EXPECT_EQ(NameOf(port), "Port of Harrowgate");
    ASSERT_EQ(port->fNeighbourZones.size(), 1u);
    TZone* sea = gOcean->GetZoneAt(0);
    EXPECT_EQ(port->fNeighbourZones[0], sea);
    EXPECT_NE(std::find(sea->fNeighbourZones.begin(), sea->fNeighbourZones.end(), port), sea->fNeighbourZones.end());
    EXPECT_EQ(gOcean->TileToSeaZone(anchorage), port);
    EXPECT_EQ(FindPortZone(capital), port);
    EXPECT_EQ(port->PortOwner(), 2);
    EXPECT_EQ(sea->DistanceTo(port), 1);
    // The hidden label lies on the port's own label tile and nowhere else.
    ASSERT_GE(port->fCentreTile, 0);
    EXPECT_EQ(world.fMap.fTiles[static_cast<std::size_t>(port->fCentreTile)].fMarker, -kMarkerPortZoneLabel);
    int labels = 0;
    for (const TileRec& t : world.fMap.fTiles)
        labels += t.fMarker == -kMarkerPortZoneLabel ? 1 : 0;
    EXPECT_EQ(labels, 1);

    hooks.fCapitals[2] = capital;
    EXPECT_EQ(gOcean->CapitalPortZone(2), port);
    world.Tile(20, 25).fOriginalOwner = 2;
    EXPECT_EQ(gOcean->HomePortZone(2), port);
    EXPECT_EQ(gOcean->HomePortZone(3), nullptr);

    gOcean->RemovePortZone(capital);
    EXPECT_EQ(FindPortZone(capital), nullptr);
    EXPECT_TRUE(sea->fNeighbourZones.empty());
    for (const TileRec& t : world.fMap.fTiles)
        ASSERT_TRUE(t.fMarker != kMarkerPortAnchorage && t.fMarker != -kMarkerPortZoneLabel);
    gOcean->RemovePortZone(capital); // nothing left to remove
}

TEST(PortZones, AvoidSeaBesideForeignLand) {
    TestWorldHooks hooks;
    WorldFixture world;
    PortWorld(world);
    const int capital = MakeCapital(world, 20, 25);
    // Foreign land beside the sea neighbours tried before the NE one.
    for (int d = 0; d < 6; ++d) {
        const int n = HexStep(capital, d);
        if (world.fMap.fTiles[static_cast<std::size_t>(n)].fTerrain == kTerrainSea && d != kHexNE) {
            const int beyond = HexStep(n, d);
            PaintLand(world.fMap, beyond / 108, beyond % 108, beyond / 108 + 1, beyond % 108 + 1, 5, 11);
        }
    }
    TPortZone* port = gOcean->CreatePortZone(capital);
    ASSERT_NE(port, nullptr);
    EXPECT_EQ(port->fAnchorTile, HexStep(capital, kHexNE));
}

TEST(PortZones, AnInlandCapitalAnchorsAtItsRiverMouth) {
    TestWorldHooks hooks;
    WorldFixture world;
    PortWorld(world);
    const int capital = MakeCapital(world, 25, 25);
    RiverWest(world, 25, 25);
    EXPECT_EQ(gOcean->RiverMouth(capital), TileIndex(19, 25));
    TPortZone* port = gOcean->CreatePortZone(capital);
    ASSERT_NE(port, nullptr);
    EXPECT_EQ(port->fAnchorTile, TileIndex(19, 25));
    EXPECT_EQ(port->fNeighbourZones.size(), 1u);

    // Without a river there is no anchorage: the port zone stays apart from the sea.
    const int dry = MakeCapital(world, 27, 25);
    TPortZone* landlocked = gOcean->CreatePortZone(dry);
    ASSERT_NE(landlocked, nullptr);
    EXPECT_TRUE(landlocked->fNeighbourZones.empty());
    EXPECT_EQ(landlocked->fCentreTile, -1);
    EXPECT_EQ(gOcean->GetZoneAt(0)->DistanceTo(landlocked), -1);
    // A tile without the national-capital bit gets no port zone.
    EXPECT_EQ(gOcean->CreatePortZone(TileIndex(22, 22)), nullptr);
}

TEST(Rivers, FollowTheirCourseAndNoticeForeignLand) {
    TestWorldHooks hooks;
    WorldFixture world;
    PortWorld(world);
    RiverWest(world, 25, 27);
    world.Tile(25, 28).fRiver = 43; // its source
    const int start = TileIndex(26, 25);
    EXPECT_EQ(gOcean->RiverMouth(start), TileIndex(19, 25));
    EXPECT_EQ(gOcean->RiverCrossesForeignLand(start), 0);
    world.Tile(25, 22).fOwner = 6;
    EXPECT_EQ(gOcean->RiverCrossesForeignLand(start), 1);
    // A piece that does not face back ends the course.
    world.Tile(25, 23).fRiver = 11; // NE-SE
    EXPECT_EQ(gOcean->RiverMouth(start), -1);
    EXPECT_EQ(gOcean->RiverCrossesForeignLand(start), -1);
    EXPECT_EQ(gOcean->RiverMouth(TileIndex(25, 28)), -1); // a source
    EXPECT_EQ(gOcean->RiverMouth(TileIndex(21, 21)), -1); // no river
}

// ---- Presence, labels and blockades ------------------------------------------------------------

TEST(SeaZonePresence, LabelsAndFlagsForTheLocalPlayer) {
    TestWorldHooks hooks;
    hooks.fLocalPlayer = 0;
    hooks.fMapViewOpen = true;
    WorldFixture world;
    BuildHandWorld(world, {{10, 20, 30, 60, 30}});
    TZone* zone = gOcean->GetZoneAt(0);
    const auto marker = [&](int tile) { return world.fMap.fTiles[static_cast<std::size_t>(tile)].fMarker; };
    ASSERT_GE(zone->fCentreTile, 0);
    EXPECT_EQ(marker(zone->fCentreTile), -kMarkerSeaZoneLabel);

    hooks.fLooseShips.insert({zone->fId, 0});
    zone->AddPresence(0);
    EXPECT_TRUE(zone->HasPresence(0));
    EXPECT_EQ(marker(zone->fCentreTile), kMarkerSeaZoneLabel);
    EXPECT_EQ(marker(HexStep(zone->fCentreTile, kHexNW)), kMarkerSeaZoneLabelWest);
    EXPECT_EQ(marker(HexStep(zone->fCentreTile, kHexNE)), kMarkerSeaZoneLabelEast);
    EXPECT_FALSE(hooks.fShownTiles.empty());

    zone->AddPresence(3);
    int flags = 0;
    for (const TileRec& t : world.fMap.fTiles)
        flags += t.fMarker == kMarkerFirstFleetFlag + 3 ? 1 : 0;
    EXPECT_EQ(flags, 1);

    // Rebuilt from the ships: power 3 has left, power 5 is there, and the local player's
    // ships are all in task forces now.
    hooks.fShips = {{0, zone->fId}, {5, zone->fId}};
    hooks.fLooseShips.clear();
    gOcean->UpdateSeaZoneVisibility();
    EXPECT_EQ(zone->fPresence, (1 << 0) | (1 << 5));
    EXPECT_EQ(marker(zone->fCentreTile), -kMarkerSeaZoneLabel);
    std::multiset<int> placed;
    for (const TileRec& t : world.fMap.fTiles)
        if (t.fMarker >= kMarkerFirstFleetFlag && t.fMarker <= kMarkerLastFleetFlag)
            placed.insert(t.fMarker);
    EXPECT_EQ(placed, (std::multiset<int>{kMarkerFirstFleetFlag + 5}));
}

TEST(SeaZonePresence, BlockadesAndHostileNeighbours) {
    TestWorldHooks hooks;
    WorldFixture world;
    BuildHandWorld(world, {{20, 20, 30, 30, 30}, {20, 30, 30, 40, 31}, {20, 40, 30, 50, 32}});
    TZone* west = ZoneAt(25, 25);
    TZone* middle = ZoneAt(25, 35);
    TZone* east = ZoneAt(25, 45);
    hooks.DeclareWar(3, 2);
    hooks.fPatrols.insert({middle->fId, 3});
    EXPECT_TRUE(middle->IsBlockadedAgainst(2));
    EXPECT_FALSE(middle->IsBlockadedAgainst(4));
    EXPECT_FALSE(west->IsBlockadedAgainst(2));

    // With nobody hostile anywhere the first neighbour answers; then the one where the
    // enemy is.
    EXPECT_EQ(middle->MostHostileNeighbour(2), middle->fNeighbourZones.front());
    east->fPresence = 1 << 3;
    EXPECT_EQ(middle->MostHostileNeighbour(2), east);
    EXPECT_EQ(west->MostHostileNeighbour(2), middle);
}

// ---- Saved records ---------------------------------------------------------------------------

namespace {

// An ocean with three sea zones, one port zone and a few segments.
void SampleOcean(WorldFixture& world, TestWorldHooks& hooks) {
    (void)hooks;
    BuildHandWorld(world, {{20, 20, 30, 30, 30}, {20, 30, 30, 40, 31}, {20, 40, 30, 50, 32}});
    PaintLand(world.fMap, 30, 30, 32, 33, 2, 10);
    world.fMap.fProvinces[10].fName = "Quayside";
    world.Tile(30, 31).fSite = kSiteNationalCapital;
    ASSERT_NE(gOcean->CreatePortZone(TileIndex(31, 30)), nullptr);
}

struct OceanState {
    std::vector<std::tuple<std::string, int, int, int, int, int>> zones;
    std::vector<ZoneSegment> segments;
    std::vector<int> listIds;
};

OceanState StateOf(const TOcean& ocean) {
    OceanState s;
    for (const TZone* z : ocean.fZones)
        s.zones.emplace_back(z->fBaseName, z->fKind, z->fAnchorTile, z->fOwnerCode, z->fCentreTile, z->fId);
    s.segments = ocean.fSegments;
    for (const TZone* z = gZoneList; z; z = z->fNext)
        s.listIds.push_back(z->fId);
    return s;
}

bool operator==(const OceanState& a, const OceanState& b) {
    return a.zones == b.zones && a.segments == b.segments && a.listIds == b.listIds;
}

// Writes a zone record as a file of an older version carries it.
void WriteOldZone(THandleStream& out, const std::string& name, int kind, int anchor, int owner, int centre,
                  bool lists, int id) {
    out.WriteCString(name);
    out.WriteShort(static_cast<std::int16_t>(kind));
    out.WriteLong(anchor);
    out.WriteShort(static_cast<std::int16_t>(owner));
    out.WriteShort(static_cast<std::int16_t>(centre));
    if (lists) {
        out.WriteShort(2);
        out.WriteLong(7);
        out.WriteLong(8);
        out.WriteShort(1);
        out.WriteLong(99);
    }
    if (id >= 0)
        out.WriteShort(static_cast<std::int16_t>(id));
}

} // namespace

TEST(OceanRecord, KeepsZonesPortsAndSegments) {
    TestWorldHooks hooks;
    std::vector<std::uint8_t> record;
    OceanState before;
    {
        WorldFixture world;
        SampleOcean(world, hooks);
        before = StateOf(*world.fOcean);
        TZone* first = world.fOcean->GetZoneAt(0);
        first->fBaseName = std::string(40, 'x'); // longer than a record carries
        std::get<0>(before.zones[0]) = std::string(32, 'x');
        record = SaveRecord(*world.fOcean);
    }
    WorldFixture loaded;
    SampleOcean(loaded, hooks); // something to replace
    EXPECT_EQ(LoadRecord(*loaded.fOcean, record), static_cast<std::int32_t>(record.size()));
    EXPECT_TRUE(StateOf(*loaded.fOcean) == before);
    TPortZone* port = FirstPortZone();
    ASSERT_NE(port, nullptr);
    EXPECT_EQ(NextPortZone(port), nullptr);
    EXPECT_EQ(port->fPortTile, TileIndex(31, 30));
    EXPECT_EQ(port->fNeighbourZones.size(), 1u);
    // Zones made after loading take ids above those read.
    int highest = 0;
    for (const TZone* z = gZoneList; z; z = z->fNext)
        highest = std::max<int>(highest, z->fId);
    EXPECT_GT(gNextZoneId, highest);
    EXPECT_FALSE(loaded.fOcean->GetZoneAt(1)->fNeighbourZones.empty());
    EXPECT_FALSE(loaded.fOcean->GetZoneAt(1)->fCoastalProvinces.empty());
}

// Every zone's neighbours and coastal provinces, in list order, by id.
std::vector<std::pair<std::vector<int>, std::vector<int>>> LinksOf() {
    std::vector<std::pair<std::vector<int>, std::vector<int>>> links;
    for (const TZone* z = gZoneList; z; z = z->fNext) {
        std::vector<int> neighbours;
        for (const TZone* n : z->fNeighbourZones)
            neighbours.push_back(n->fId);
        links.emplace_back(neighbours, std::vector<int>(z->fCoastalProvinces.begin(), z->fCoastalProvinces.end()));
    }
    return links;
}

// A loaded ocean links its zones tile by tile where the world as made linked them along
// its segments; both come out the same, in the same order (the first of equal neighbours
// decides where a fleet gathers). A port whose anchorage marker was taken by an order
// marker that went again, with its label hidden, still joins its sea.
TEST(OceanRecord, ALoadedOceanLinksItsZonesAsTheWorldMadeThem) {
    TestWorldHooks hooks;
    // Four seas around a corner, islands in two of them, and a capital on a coast.
    const auto paint = [](WorldFixture& world) {
        TMapMgr& map = world.fMap;
        map.ClearWorld();
        map.fFixedMap = 1;
        PaintLand(map, 0, 0, 60, 108, 0, 0);
        for (const SeaRect& s : {SeaRect{20, 20, 30, 30, 30}, SeaRect{10, 30, 30, 40, 31}, SeaRect{20, 40, 30, 50, 32},
                                 SeaRect{30, 30, 40, 40, 33}})
            PaintSea(map, s.r0, s.c0, s.r1, s.c1, s.code);
        PaintLand(map, 20, 34, 22, 36, 3, 12);
        PaintLand(map, 36, 24, 38, 33, 4, 14);
        PaintLand(map, 30, 30, 32, 33, 2, 10);
        TMapMaker maker(map);
        maker.fFixedMap = 1;
        maker.BuildSeaZones(true);
        maker.HandOverZones(*world.fOcean);
    };
    std::vector<std::uint8_t> record;
    std::vector<std::pair<std::vector<int>, std::vector<int>>> before;
    {
        WorldFixture world;
        paint(world);
        world.Tile(30, 31).fSite = kSiteNationalCapital;
        TPortZone* port = gOcean->CreatePortZone(TileIndex(31, 30));
        ASSERT_NE(port, nullptr);
        world.fMap.fTiles[static_cast<std::size_t>(port->fAnchorTile)].fMarker = kMarkerNone;
        before = LinksOf();
        record = SaveRecord(*world.fOcean);
    }
    WorldFixture loaded;
    paint(loaded);
    ASSERT_EQ(LoadRecord(*loaded.fOcean, record), static_cast<std::int32_t>(record.size()));
    EXPECT_EQ(LinksOf(), before);
    const TPortZone* port = FirstPortZone();
    ASSERT_NE(port, nullptr);
    EXPECT_EQ(port->fNeighbourZones.size(), 1u);
}

TEST(OceanRecord, OlderFilesHaveNoIdsOrCarryLinkLists) {
    for (int version : {12, 17}) {
        TestWorldHooks hooks;
        hooks.fVersion = version;
        WorldFixture world;
        PaintSea(world.fMap, 0, 0, 60, 108, 23);
        gNextZoneId = 40;
        plat::ByteBuffer buffer;
        THandleStream out;
        out.SetHandle(&buffer, 256);
        out.WriteShort(1);
        WriteOldZone(out, "Greymere", 7, 500, 23, 501, version < 13, -1);
        out.WriteShort(0); // no port zones
        out.WriteShort(1);
        for (std::int32_t v : {3, 10, 4, 12})
            out.WriteLong(v);
        const std::vector<std::uint8_t> bytes(buffer.data(), buffer.data() + out.GetPosition());
        EXPECT_EQ(LoadRecord(*world.fOcean, bytes), static_cast<std::int32_t>(bytes.size())) << version;
        ASSERT_EQ(world.fOcean->fZoneCount, 1);
        const TZone* z = world.fOcean->GetZoneAt(0);
        EXPECT_EQ(z->fBaseName, "Greymere");
        EXPECT_EQ(z->fId, 40) << "the id comes from the counter";
        EXPECT_EQ(z->fAnchorTile, 500);
        EXPECT_EQ(world.fOcean->fSegments, (std::vector<ZoneSegment>{{10, 3, 12, 4}}));
    }
}

TEST(OceanRecord, ABadRecordIsRefusedAndChangesNothing) {
    plat::RecordingMessageBoxes boxes;
    plat::SetMessageBoxService(&boxes);
    TestWorldHooks hooks;
    std::vector<std::uint8_t> good;
    {
        WorldFixture world;
        SampleOcean(world, hooks);
        good = SaveRecord(*world.fOcean);
    }
    // Offsets in the good record: zone count, then the first zone (name length, name,
    // kind, anchor, owner code, centre, id).
    const std::size_t nameLength = good[2] | (good[3] << 8);
    const std::size_t kind = 4 + nameLength;
    const std::size_t anchor = kind + 2, owner = anchor + 4, centre = owner + 2, id = centre + 2;
    const auto put16 = [](std::vector<std::uint8_t>& b, std::size_t at, int v) {
        b[at] = static_cast<std::uint8_t>(v);
        b[at + 1] = static_cast<std::uint8_t>(v >> 8);
    };
    const auto put32 = [&](std::vector<std::uint8_t>& b, std::size_t at, std::int32_t v) {
        put16(b, at, v & 0xFFFF);
        put16(b, at + 2, (v >> 16) & 0xFFFF);
    };
    struct Case {
        const char* what;
        std::vector<std::uint8_t> record;
    };
    std::vector<Case> cases;
    const auto mutated = [&](const char* what, auto change) {
        std::vector<std::uint8_t> b = good;
        change(b);
        cases.push_back({what, b});
    };
    mutated("negative zone count", [&](auto& b) { put16(b, 0, -1); });
    mutated("too many zones", [&](auto& b) { put16(b, 0, 300); });
    mutated("kind out of range", [&](auto& b) { put16(b, kind, 10); });
    mutated("anchor off the map", [&](auto& b) { put32(b, anchor, 6480); });
    mutated("owner code of another zone", [&](auto& b) { put16(b, owner, 24); });
    mutated("centre off the map", [&](auto& b) { put16(b, centre, -2); });
    mutated("id beyond the table", [&](auto& b) { put16(b, id, kMaxZoneIds); });
    mutated("long name", [&](auto& b) { put16(b, 2, 33); });
    mutated("truncated", [&](auto& b) { b.resize(b.size() - 3); });
    mutated("segment off the map", [&](auto& b) { put32(b, b.size() - 12, 216); });
    {
        // The second zone's id made equal to the first's.
        std::vector<std::uint8_t> b = good;
        const std::size_t second = id + 2;
        const std::size_t secondId = second + 2 + (b[second] | (b[second + 1] << 8)) + 2 + 4 + 2 + 2;
        b[secondId] = b[id];
        b[secondId + 1] = b[id + 1];
        cases.push_back({"duplicate id", b});
    }

    WorldFixture world;
    SampleOcean(world, hooks);
    const OceanState before = StateOf(*world.fOcean);
    for (const Case& c : cases) {
        EXPECT_THROW(LoadRecord(*world.fOcean, c.record), TFailure) << c.what;
        EXPECT_TRUE(StateOf(*world.fOcean) == before) << c.what << ": the ocean changed";
    }
    plat::SetMessageBoxService(nullptr);
}

} // namespace ocean_test
