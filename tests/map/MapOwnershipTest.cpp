// Who owns the world and what stands on it: towns, the way to the sea, ports, ownership
// changes, capitals, depots, forts, rail and service areas.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "../support/PhaseHarness.h"
#include "WorldTestSupport.h"
#include "economy/GreatPower.h"
#include "economy/Tables.h"
#include "economy/TechMgr.h"
#include "services/GameObjects.h"
#include "engine/SimMgr.h"
#include "map/HexGeometry.h"
#include "map/MapMgr.h"
#include "map/Town.h"

namespace map_ownership_test {
namespace {

constexpr int kPower = 2;
constexpr int kOtherPower = 5;
constexpr int kProvince = 10;

// World hooks that also answer which sea zones are blockaded (against any power).
class BlockadeHooks : public TestWorldHooks {
public:
    std::set<int> fBlockaded; // sea owner codes
    bool ZoneBlockaded(int zoneOwnerCode, int /*power*/) override { return fBlockaded.count(zoneOwnerCode) != 0; }
};

// Sea everywhere (two zones: owner code 24 in column 19, 23 elsewhere) around great power
// 2's province 10 in rows 20..29, columns 20..29; the power has its country object with an
// empty town list.
class OwnershipTest : public ::testing::Test {
protected:
    OwnershipTest() {
        PaintSea(map, 0, 0, 60, 108, kFirstSeaZoneOwner);
        PaintSea(map, 0, 19, 60, 20, kFirstSeaZoneOwner + 1);
        PaintLand(map, 20, 20, 30, 30, kPower, kProvince);
        map.fProvinces[kProvince].fOwner = kPower;
        world.fOcean->CreateZones(2);
        power = MakePower(kPower);
    }
    ~OwnershipTest() override {
        for (int id : fPowers) FreeCountryObject(id);
    }

    TGreatPower* MakePower(int id) {
        auto* made = new TGreatPower();
        made->Init(static_cast<int16_t>(id), 0);
        FreeCountryObject(id);
        SetCountryObject(id, made);
        fPowers.push_back(id);
        return made;
    }
    TTown* AddTown(TGreatPower* owner, int tile, bool port) {
        auto* town = new TTown();
        town->Init("", static_cast<int16_t>(tile), port, owner->Id());
        owner->Towns()->AddTail(town);
        return town;
    }
    // Land of `owner` in rows [r0, r1) and columns [c0, c1) that makes up the whole
    // province, listed in its record.
    ProvinceRec& MakeProvince(int province, int r0, int c0, int r1, int c1, int owner) {
        PaintLand(map, r0, c0, r1, c1, owner, province);
        ProvinceRec& p = map.fProvinces.at(static_cast<size_t>(province));
        p.fOwner = static_cast<uint8_t>(owner);
        p.fTileCount = 0;
        for (int r = r0; r < r1; ++r)
            for (int c = c0; c < c1; ++c) p.fTiles[p.fTileCount++] = static_cast<int16_t>(TileIndex(c, r));
        return p;
    }
    void ComputeAllBorders(TMapMgr& m) {
        for (TileRec& t : m.fTiles) t.fCountryBorders = t.fProvinceBorders = t.fCoastSides = 0;
        for (int tile = 0; tile < HexGrid::kTiles; ++tile) m.ComputeBorderBits(tile, 0);
    }
    int CountTiles(int province, TSiteFlags bit) {
        const ProvinceRec& p = map.fProvinces.at(static_cast<size_t>(province));
        int count = 0;
        for (int i = 0; i < p.fTileCount; ++i) count += (At(p.fTiles[i]).fSite & bit) != 0 ? 1 : 0;
        return count;
    }
    void SetTurn(int turn) {
        h.Sim().fYear = static_cast<int16_t>((turn + 1) / 2);
        h.Sim().fSeason = static_cast<int16_t>(turn % 2 != 0 ? 1 : 2);
        ASSERT_EQ(h.Sim().TurnNumber(), turn);
    }
    TileRec& At(int tile) { return map.fTiles.at(static_cast<size_t>(tile)); }
    TileRec& At(int row, int column) { return world.Tile(row, column); }
    // A river along row `row` from column `from` west to the coast at column 20 (pieces
    // E-W), whose mouth is the sea tile at column 19.
    void RiverWest(int row, int from) {
        for (int c = 20; c <= from; ++c) At(row, c).fRiver = 17;
    }

    PhaseHarness h;
    BlockadeHooks hooks;
    WorldFixture world;
    TMapMgr& map = world.fMap;
    TGreatPower* power = nullptr;

private:
    std::vector<int> fPowers;
};

TEST_F(OwnershipTest, FindTownLooksInTheOwnersList) {
    const int home = TileIndex(25, 20);
    const int other = TileIndex(26, 20);
    TTown* town = AddTown(power, home, true);
    AddTown(power, other, false);
    EXPECT_EQ(map.FindTown(home), town);
    EXPECT_EQ(map.FindTown(TileIndex(27, 20)), nullptr) << "no town on the tile";

    // The tile passes to another power that has no town there: the old list is not read.
    MakePower(kOtherPower);
    At(home).fOwner = kOtherPower;
    EXPECT_EQ(map.FindTown(home), nullptr);
    // Minor nations and the sea have no town lists.
    At(home).fOwner = 9;
    EXPECT_EQ(map.FindTown(home), nullptr);
    EXPECT_EQ(map.FindTown(TileIndex(25, 5)), nullptr);
    EXPECT_EQ(map.FindTown(-1), nullptr);
}

TEST_F(OwnershipTest, SeaAccessByTheCoastOrAnOwnRiver) {
    const int coast = TileIndex(25, 20);  // row 20 touches the sea in row 19
    const int inland = TileIndex(25, 25);
    struct Case {
        const char* name;
        int tile;
        uint8_t terrain;
        bool river;          // a river from the tile west to the sea along row 25
        int foreignOnRiver;  // column of row 25 given to another owner, -1 none
        bool access;
    };
    for (const Case& test : {
             Case{"open land by the sea", coast, kTerrainOpen, false, -1, true},
             Case{"hills by the sea", coast, kTerrainHills, false, -1, false},
             Case{"mountains by the sea", coast, kTerrainMountains, false, -1, false},
             Case{"inland without a river", inland, kTerrainOpen, false, -1, false},
             Case{"inland on a river through its own land", inland, kTerrainOpen, true, -1, true},
             Case{"mountains on their own river", inland, kTerrainMountains, true, -1, true},
             Case{"a river through foreign land", inland, kTerrainOpen, true, 22, false},
         }) {
        SCOPED_TRACE(test.name);
        PaintLand(map, 20, 20, 30, 30, kPower, kProvince);
        for (int c = 20; c < 30; ++c) At(25, c).fRiver = 0;
        At(test.tile).fTerrain = test.terrain;
        if (test.river) RiverWest(25, 25);
        if (test.foreignOnRiver >= 0) At(25, test.foreignOnRiver).fOwner = kOtherPower;
        EXPECT_EQ(map.HasSeaAccess(test.tile), test.access);
        EXPECT_EQ(map.HasOwnSeaAccess(test.tile), test.access) << "no foreign land by the sea";
    }
}

TEST_F(OwnershipTest, OwnSeaAccessNeedsASeaTileFreeOfForeignShores) {
    const int coast = TileIndex(25, 20);
    struct Case {
        const char* name;
        int shoreOwner;  // owner of the land painted in row 18, across the sea of row 19
        bool own;
    };
    for (const Case& test : {
             Case{"the tile owner's own shore", kPower, true},
             Case{"a foreign great power", kOtherPower, false},
             Case{"a minor nation", 12, false},
             Case{"land of no owner", kOwnerNone, false},
         }) {
        SCOPED_TRACE(test.name);
        PaintLand(map, 18, 15, 19, 35, test.shoreOwner, 11);
        EXPECT_TRUE(map.HasSeaAccess(coast));
        EXPECT_EQ(map.HasOwnSeaAccess(coast), test.own);
    }
    // A sea tile of another zone is no foreign shore.
    PaintSea(map, 18, 15, 19, 35, kFirstSeaZoneOwner + 1);
    EXPECT_TRUE(map.HasOwnSeaAccess(coast));
    // An own river still leads out where the coast does not.
    PaintLand(map, 18, 15, 19, 35, kOtherPower, 11);
    RiverWest(25, 25);
    EXPECT_TRUE(map.HasOwnSeaAccess(TileIndex(25, 25)));
}

TEST_F(OwnershipTest, PortIsOpenFallsBackOnAnOwnRiver) {
    const int coast = TileIndex(25, 20);  // first sea neighbour in zone 23
    const int inland = TileIndex(25, 25); // its river meets zone 24 at column 19
    const int zoneSea = kFirstSeaZoneOwner;
    const int zoneMouth = kFirstSeaZoneOwner + 1;
    struct Case {
        const char* name;
        int tile;
        int riverRow;          // a river west from the tile along this row, -1 none
        std::set<int> blockaded;
        int foreignOnRiver;    // column of the river's row given to another owner, -1 none
        bool open;
    };
    for (const Case& test : {
             Case{"an open coast", coast, -1, {}, -1, true},
             Case{"a blockaded coast", coast, -1, {zoneSea}, -1, false},
             Case{"a blockaded coast with a river to open sea", coast, 20, {zoneSea}, -1, true},
             Case{"a blockaded coast whose river mouth is blockaded too", coast, 20, {zoneSea, zoneMouth}, -1, false},
             Case{"inland without a river", inland, -1, {}, -1, false},
             Case{"inland on an own river", inland, 25, {}, -1, true},
             Case{"inland on a river through foreign land", inland, 25, {}, 22, false},
             Case{"inland on a river into a blockaded zone", inland, 25, {zoneMouth}, -1, false},
         }) {
        SCOPED_TRACE(test.name);
        PaintLand(map, 20, 20, 30, 30, kPower, kProvince);
        for (TileRec& t : map.fTiles) t.fRiver = 0;
        hooks.fBlockaded = test.blockaded;
        const int column = test.tile % HexGrid::kColumns;
        if (test.riverRow >= 0)
            for (int c = 20; c <= column; ++c) At(test.riverRow, c).fRiver = 17;
        if (test.foreignOnRiver >= 0) At(test.riverRow, test.foreignOnRiver).fOwner = kOtherPower;
        EXPECT_EQ(map.PortIsOpen(test.tile), test.open);

        // The province questions read the same answer from the port bit.
        ProvinceRec& p = MakeProvince(11, test.tile / HexGrid::kColumns, column, test.tile / HexGrid::kColumns + 1, column + 1, kPower);
        if (test.foreignOnRiver >= 0) At(test.riverRow, test.foreignOnRiver).fOwner = kOtherPower;
        EXPECT_FALSE(map.ProvinceHasPort(11));
        EXPECT_FALSE(map.ProvinceHasOpenPort(11));
        At(test.tile).fSite = kSitePort;
        EXPECT_TRUE(map.ProvinceHasPort(11));
        EXPECT_EQ(map.ProvinceHasOpenPort(11), test.open);
        At(test.tile).fSite = 0;
        p.fTileCount = 0;
    }
}

TEST_F(OwnershipTest, SetProvinceCapitalTileLeavesOneCityTile) {
    ProvinceRec& p = MakeProvince(11, 22, 22, 26, 26, kPower);
    const int old = TileIndex(23, 23);
    const int stray = TileIndex(24, 24);
    const int chosen = TileIndex(24, 23);
    p.fCapitalTile = static_cast<int16_t>(old);
    At(old).fSite = kSiteProvinceCapital | kSiteCapitalCity | kSitePort;
    At(stray).fSite = kSiteFort | kSiteCapitalCity;

    map.SetProvinceCapitalTile(11, chosen);

    EXPECT_EQ(p.fCapitalTile, chosen);
    EXPECT_EQ(CountTiles(11, kSiteCapitalCity), 1);
    EXPECT_EQ(At(chosen).fSite, kSiteProvinceCapital | kSiteCapitalCity);
    EXPECT_EQ(At(old).fSite, 0) << "the old capital loses its sites";
    EXPECT_EQ(At(stray).fSite, kSiteFort) << "only the city bit leaves the other tiles";
    EXPECT_EQ(At(chosen).fVariant, 14) << "open land drawn as a capital";
    EXPECT_EQ(At(old).fVariant, 1);
    for (const int16_t marker : p.fMarkerTiles) EXPECT_EQ(HexDistance(marker, chosen), 1);

    // A minor nation's capital: open land without specials, no port zone.
    At(old).fTerrain = kTerrainForest;
    At(old).fSpecials[0] = kTimber;
    At(old).fSpecials[1] = kCoal;
    map.MakeMinorCapitalTile(old);
    EXPECT_EQ(p.fCapitalTile, old);
    EXPECT_EQ(CountTiles(11, kSiteCapitalCity), 1);
    EXPECT_EQ(At(old).fSite, kSiteNationalCapital | kSiteCapitalCity);
    EXPECT_EQ(At(old).fTerrain, kTerrainOpen);
    EXPECT_EQ(At(old).fSpecials[0], kNoSpecial);
    EXPECT_EQ(At(old).fSpecials[1], kNoSpecial);
    EXPECT_EQ(At(chosen).fSite, 0);
}

TEST_F(OwnershipTest, SetTileSiteKeepsTheCityBitAndThePortZone) {
    const int coast = TileIndex(25, 20);
    map.SetTileSite(coast, kSiteNationalCapital | kSitePort);
    EXPECT_EQ(At(coast).fSite, kSiteNationalCapital | kSitePort | kSiteCapitalCity);
    ASSERT_NE(FindPortZone(coast), nullptr);
    map.SetTileSite(coast, kSiteNationalCapital | kSitePort);
    int zones = 0;
    for (TPortZone* z = FirstPortZone(); z != nullptr; z = NextPortZone(z)) zones += z->fPortTile == coast ? 1 : 0;
    EXPECT_EQ(zones, 1) << "the old port zone went before the new one came";
    map.SetTileSite(coast, kSiteDepot);
    EXPECT_EQ(At(coast).fSite, kSiteDepot);
    EXPECT_EQ(FindPortZone(coast), nullptr);
    map.SetTileSite(coast, kSiteProvinceCapital);
    EXPECT_EQ(At(coast).fSite, kSiteProvinceCapital | kSiteCapitalCity);
}

TEST_F(OwnershipTest, SetTileOwnerRedrawsTheCountryBordersAround) {
    // Province 12 beside province 10, another power's land east of it, and a coast tile
    // whose sea lies on the border of two zones (zone 24 west of column 25 in row 19).
    MakeProvince(12, 20, 25, 22, 28, kPower);
    PaintLand(map, 20, 30, 30, 34, kOtherPower, 13);
    PaintSea(map, 0, 0, 20, 25, kFirstSeaZoneOwner + 1);
    ComputeAllBorders(map);
    // The coast tile's sea neighbours include one on the line between the two zones.
    bool zoneLine = false;
    for (const int16_t sea : HexNeighbours(TileIndex(25, 20)))
        for (const int16_t beyond : HexNeighbours(sea))
            zoneLine = zoneLine || (At(sea).fTerrain == kTerrainSea && At(beyond).fTerrain == kTerrainSea && At(beyond).fOwner != At(sea).fOwner);
    ASSERT_TRUE(zoneLine);
    for (const int tile : {TileIndex(25, 20), TileIndex(29, 21), TileIndex(22, 22)}) {
        SCOPED_TRACE(tile);
        const std::vector<TileRec> before = map.fTiles;
        map.SetTileOwner(tile, kOtherPower);
        ASSERT_EQ(At(tile).fOwner, kOtherPower);
        TMapMgr expected(map);
        ComputeAllBorders(expected);
        for (int t = 0; t < HexGrid::kTiles; ++t) {
            const TileRec& got = map.fTiles[static_cast<size_t>(t)];
            const TileRec& want = expected.fTiles[static_cast<size_t>(t)];
            ASSERT_EQ(got.fCountryBorders, want.fCountryBorders) << "tile " << t;
            ASSERT_EQ(got.fProvinceBorders, before[static_cast<size_t>(t)].fProvinceBorders) << "tile " << t;
            ASSERT_EQ(got.fCoastSides, before[static_cast<size_t>(t)].fCoastSides) << "tile " << t;
        }
    }
    // The same owner again changes nothing.
    At(TileIndex(25, 20)).fCountryBorders = 0xFF;
    map.SetTileOwner(TileIndex(25, 20), kOtherPower);
    EXPECT_EQ(At(TileIndex(25, 20)).fCountryBorders, 0xFF);
}

TEST_F(OwnershipTest, ADepotsTownFollowsItsTileBetweenGreatPowers) {
    TGreatPower* other = MakePower(kOtherPower);
    const int depot = TileIndex(22, 22);
    const int port = TileIndex(25, 20);
    TTown* depotTown = AddTown(power, depot, false);
    TTown* portTown = AddTown(power, port, true);
    At(depot).fSite = kSiteDepot;
    At(port).fSite = kSitePort;

    map.SetTileOwner(depot, kOtherPower);
    map.SetTileOwner(port, kOtherPower);
    EXPECT_EQ(other->Towns()->IndexOf(depotTown), 1);
    EXPECT_EQ(power->Towns()->IndexOf(depotTown), 0);
    EXPECT_EQ(depotTown->Owner(), kOtherPower);
    EXPECT_EQ(map.FindTown(depot), depotTown);
    EXPECT_EQ(power->Towns()->IndexOf(portTown), 1) << "a port without a depot does not move its town";

    // A minor nation keeps no towns: the town waits in the power's list, and comes back
    // into use when the power takes the tile again.
    map.SetTileOwner(depot, 12);
    EXPECT_EQ(other->Towns()->IndexOf(depotTown), 1);
    EXPECT_EQ(depotTown->Owner(), kOtherPower);
    map.SetTileOwner(depot, kOtherPower);
    EXPECT_EQ(map.FindTown(depot), depotTown);
}

TEST_F(OwnershipTest, TransferProvinceMovesItBetweenCountries) {
    struct Case {
        const char* name;
        int32_t netMode;
        bool notice;
        bool sent;
    };
    for (const Case& test : {
             Case{"a game at one machine", kNetSingle, true, false},
             Case{"the network host", kNetHost, true, true},
             Case{"a network client", kNetClient, false, false},
         }) {
        SCOPED_TRACE(test.name);
        const ProvinceRec& p = MakeProvince(11, 22, 22, 26, 26, kPower);
        TGreatPower* loser = MakePower(kPower);
        TGreatPower* winner = MakePower(kOtherPower);
        ASSERT_EQ(loser->Provinces().Values(), (std::vector<int32_t>{10, 11}));
        h.Sim().fNetMode = test.netMode;
        h.services.TakeLog();

        map.TransferProvince(11, kOtherPower);

        EXPECT_EQ(p.fOwner, kOtherPower);
        for (int i = 0; i < p.fTileCount; ++i) ASSERT_EQ(At(p.fTiles[i]).fOwner, kOtherPower);
        EXPECT_EQ(At(21, 21).fOwner, kPower) << "the rest of province 10";
        EXPECT_EQ(loser->Provinces().Values(), (std::vector<int32_t>{10}));
        EXPECT_EQ(winner->Provinces().Values(), (std::vector<int32_t>{11}));
        CallLog expected{"SetProvinceOwner 11 5"};
        if (test.sent) expected.push_back("SendChangeProvinceOwner 11 5");
        EXPECT_EQ(h.services.TakeLog(), expected);
        ASSERT_EQ(winner->Notices().GetCount(), test.notice ? 1 : 0);
        if (test.notice) {
            EXPECT_EQ(winner->NoticeAt(0).code, 309);
            EXPECT_EQ(winner->NoticeAt(0).country, kPower);
        }
        EXPECT_EQ(loser->Notices().GetCount(), 0);
    }
    // A minor nation that takes a province gets no notice; a province outside the map
    // changes nothing.
    h.Sim().fNetMode = kNetSingle;
    map.TransferProvince(11, 9);
    EXPECT_EQ(map.fProvinces[11].fOwner, 9);
    map.TransferProvince(kProvinceCount, 9);
    map.TransferProvince(-1, 9);
}

TEST_F(OwnershipTest, BuildDepotAndPortFoundOrExtendATown) {
    const int tile = TileIndex(22, 22);
    const int foreign = TileIndex(23, 22); // east of the tile: another owner's
    enum Work { kDepot, kPort };
    struct Case {
        const char* name;
        bool human;
        TSiteFlags existing; // what the tile has before, with its town
        Work work;
        bool network;
        TSiteFlags site;
        int32_t paid;
        bool newTown;
    };
    for (const Case& test : {
             Case{"a computer's depot on bare land", false, 0, kDepot, false, kSiteDepot, 2000, true},
             Case{"a person's depot on bare land", true, 0, kDepot, false, kSiteDepot, 0, true},
             Case{"a computer's port on bare land", false, 0, kPort, false, kSitePort, 3000, true},
             Case{"a port beside a depot", false, kSiteDepot, kPort, false, kSiteDepot | kSitePort, 3000, false},
             Case{"a depot beside a port", true, kSitePort, kDepot, false, kSiteDepot | kSitePort, 0, false},
             Case{"a depot in a network game", false, 0, kDepot, true, kSiteDepot, 2000, true},
         }) {
        SCOPED_TRACE(test.name);
        PaintLand(map, 20, 20, 30, 30, kPower, kProvince);
        At(foreign).fOwner = kOtherPower;
        for (TileRec& t : map.fTiles) t.fServiceArea = 255;
        At(tile).fSite = 0;
        power = MakePower(kPower);
        power->Init(kPower, test.human ? 1 : 0);
        power->SetCash(10000);
        TTown* before = nullptr;
        if (test.existing != 0) {
            before = AddTown(power, tile, test.existing == kSitePort);
            At(tile).fSite = test.existing;
            At(tile).fServiceArea = 40;
        }
        h.Sim().fNetMode = test.network ? kNetHost : kNetSingle;
        h.services.TakeLog();

        if (test.work == kDepot) map.BuildDepot(tile, kPower);
        else map.BuildPort(tile, kPower);

        EXPECT_EQ(At(tile).fSite, test.site);
        EXPECT_EQ(power->Cash(), 10000 - test.paid);
        ASSERT_EQ(power->Towns()->GetCount(), 1);
        TTown* town = map.FindTown(tile);
        ASSERT_NE(town, nullptr);
        EXPECT_EQ(town == before, !test.newTown);
        EXPECT_EQ(town->HasDepot(), (test.site & kSiteDepot) != 0);
        EXPECT_EQ(town->HasPort(), (test.site & kSitePort) != 0);
        EXPECT_EQ(town->Owner(), kPower);
        EXPECT_EQ(h.services.TakeLog(), test.network ? CallLog{"SendTown " + std::to_string(tile)} : CallLog{});
        if (test.newTown) {
            // The new town's service area takes in the power's neighbours, not the foreign one.
            EXPECT_NE(At(tile).fServiceArea, 255);
            for (const int16_t next : HexNeighbours(tile))
                EXPECT_EQ(At(next).fServiceArea, next == foreign ? 255 : At(tile).fServiceArea);
        } else {
            EXPECT_EQ(At(tile).fServiceArea, 40) << "an existing town keeps its area";
        }
    }
}

TEST_F(OwnershipTest, FoundCapitalCityStartsItsFarmsAndItsPortZone) {
    const ProvinceRec& p = MakeProvince(11, 20, 24, 23, 28, kPower);
    map.fProvinces[11].fTurnStamp = kTurnStampNotYet;
    const int capital = TileIndex(25, 20);
    const auto next = HexNeighbours(capital);
    const int grain = next[kHexE];
    const int cotton = next[kHexSE];
    const int foreignProduce = next[kHexW];
    At(capital).fSpecials[0] = kProduce;
    At(grain).fSpecials[1] = kGrain;
    At(grain).fDevelopment = 0x20;
    At(cotton).fSpecials[0] = kCotton;
    At(foreignProduce).fSpecials[0] = kProduce;
    At(foreignProduce).fOwner = kOtherPower;
    SetTurn(5);

    map.FoundCapitalCity(capital, kPower);

    EXPECT_EQ(p.fCapitalTile, capital);
    EXPECT_EQ(At(capital).fSite, kSiteNationalCapital | kSiteProvinceCapital | kSitePort | kSiteDepot | kSiteCapitalCity);
    EXPECT_EQ(CountTiles(11, kSiteCapitalCity), 1);
    EXPECT_NE(At(capital).fServiceArea, 255);
    EXPECT_EQ(At(grain).fServiceArea, At(capital).fServiceArea);
    EXPECT_EQ(p.fTurnStamp, 5) << "the capital joined a service area this turn";
    EXPECT_EQ(map.GetDevelopmentLevel(capital, TMapMgr::kFarmClass), 1);
    EXPECT_EQ(At(grain).fDevelopment, 0x21) << "the mine level stays";
    EXPECT_EQ(map.GetDevelopmentLevel(cotton, TMapMgr::kFarmClass), 0) << "only grain and produce";
    EXPECT_EQ(map.GetDevelopmentLevel(foreignProduce, TMapMgr::kFarmClass), 0) << "outside the area";
    EXPECT_EQ(At(capital).fVariant, 14);
    TPortZone* zone = FindPortZone(capital);
    ASSERT_NE(zone, nullptr);
    EXPECT_EQ(zone->PortOwner(), kPower);

    // The capital province becomes a city once the country knows its capital.
    power->SetCapitalTile(capital);
    map.MarkNationalCapitalProvince(kPower);
    EXPECT_EQ(p.fTownLevel, 2);
}

TEST_F(OwnershipTest, ServiceAreasNeverReadAsNoneNorShareANumber) {
    // 254 areas, each on a sea tile with no neighbour of the owner: every number once,
    // never the "none" value 255.
    std::vector<int> tiles;
    for (int i = 0; i < 300; ++i) tiles.push_back(TileIndex(i % 100, 40 + 2 * (i / 100)));
    std::set<int> areas;
    for (int i = 0; i < 254; ++i) {
        map.MarkServiceArea(tiles[static_cast<size_t>(i)], kPower);
        areas.insert(At(tiles[static_cast<size_t>(i)]).fServiceArea);
    }
    EXPECT_EQ(areas.size(), 254u);
    EXPECT_EQ(areas.count(255), 0u);

    // The counter has come round: the next area takes the number that no tile carries
    // any more, not 255 and not area 1 again.
    const int freed = At(tiles[99]).fServiceArea;
    At(tiles[99]).fServiceArea = 255;
    map.MarkServiceArea(tiles[254], kPower);
    EXPECT_EQ(At(tiles[254]).fServiceArea, freed);

    // Every number in use: the one fewest tiles carry is shared rather than 255.
    map.MarkServiceArea(tiles[255], kPower);
    EXPECT_NE(At(tiles[255]).fServiceArea, 255);

    // A map manager whose counter starts again (a loaded game) skips the areas already on
    // the map.
    TMapMgr loaded;
    loaded.ClearWorld();
    PaintLand(loaded, 20, 20, 30, 30, kPower, kProvince);
    loaded.fTiles[static_cast<size_t>(TileIndex(21, 21))].fServiceArea = 1;
    loaded.fTiles[static_cast<size_t>(TileIndex(27, 27))].fServiceArea = 2;
    loaded.MarkServiceArea(TileIndex(24, 24), kPower);
    EXPECT_EQ(loaded.fTiles[static_cast<size_t>(TileIndex(24, 24))].fServiceArea, 3);
    loaded.MarkServiceArea(TileIndex(21, 27), kPower);
    EXPECT_EQ(loaded.fTiles[static_cast<size_t>(TileIndex(21, 27))].fServiceArea, 4);
}

TEST_F(OwnershipTest, MarkServiceAreaTakesInFreeOwnNeighbours) {
    ProvinceRec& p = MakeProvince(11, 22, 22, 25, 25, kPower);
    const int tile = TileIndex(23, 23);
    const auto next = HexNeighbours(tile);
    const int capital = next[kHexE];
    const int taken = next[kHexW];
    const int foreign = next[kHexNE];
    p.fCapitalTile = static_cast<int16_t>(capital);
    p.fTurnStamp = kTurnStampNotYet;
    At(taken).fServiceArea = 77;
    At(foreign).fOwner = kOtherPower;
    SetTurn(8);

    map.MarkServiceArea(tile, kPower);
    const int area = At(tile).fServiceArea;
    for (const int16_t n : next) {
        const int want = n == taken ? 77 : n == foreign ? 255 : area;
        EXPECT_EQ(At(n).fServiceArea, want) << "neighbour " << n;
    }
    EXPECT_EQ(p.fTurnStamp, 8);

    // A capital already stamped keeps its turn.
    SetTurn(9);
    At(capital).fServiceArea = 255;
    map.MarkServiceArea(tile, kPower);
    EXPECT_EQ(p.fTurnStamp, 8);
}

TEST_F(OwnershipTest, FortsRailAndClaims) {
    ProvinceRec& p = MakeProvince(11, 22, 22, 25, 25, kPower);
    const int capital = TileIndex(23, 23);
    p.fCapitalTile = static_cast<int16_t>(capital);
    map.AddFort(11);
    map.AddFort(11);
    EXPECT_EQ(p.fForts, 2);
    EXPECT_EQ(At(capital).fSite, kSiteFort);

    // Rail both ways between neighbours, also across the seam of the wrapping world.
    for (int d = 0; d < 6; ++d) {
        for (const int from : {capital, TileIndex(0, 30)}) {
            SCOPED_TRACE(testing::Message() << "direction " << d << " from " << from);
            const int to = HexNeighbourInDirection(from, d);
            At(from).fRailLinks = At(to).fRailLinks = 0;
            map.MarkRailPending(from, to);
            EXPECT_EQ(At(from).fPendingRail, HexDirectionBit(d));
            EXPECT_EQ(At(to).fPendingRail, HexDirectionBit(HexOpposite(d)));
            map.LayRail(from, to);
            map.UnmarkRailPending(from, to);
            EXPECT_EQ(At(from).fRailLinks, HexDirectionBit(d));
            EXPECT_EQ(At(to).fRailLinks, HexDirectionBit(HexOpposite(d)));
            EXPECT_EQ(At(from).fPendingRail, 0);
            EXPECT_EQ(At(to).fPendingRail, 0);
        }
    }

    // Claims go only in minor nations, and only the power's own.
    PaintLand(map, 40, 40, 41, 43, 12, 20);
    world.Tile(40, 40).fClaim = kPower;
    world.Tile(40, 41).fClaim = kOtherPower;
    At(capital).fClaim = kPower;
    map.ReleaseLandClaims(kPower);
    EXPECT_EQ(world.Tile(40, 40).fClaim, 255);
    EXPECT_EQ(world.Tile(40, 41).fClaim, kOtherPower);
    EXPECT_EQ(At(capital).fClaim, kPower);
}

TEST_F(OwnershipTest, MineralSpecialsAndDevelopmentNibbles) {
    const int tile = TileIndex(22, 22);
    TTechMgr tech;
    SetGameManager(GameManagerKind::kTech, &tech);
    struct Case {
        uint8_t first;
        uint8_t second;
        bool mineral;
    };
    for (const Case& test : {Case{kCoal, kNoSpecial, true}, Case{kNoSpecial, kGold, true}, Case{kGems, kGrain, true},
                             Case{kIron, kNoSpecial, true}, Case{kTimber, kGrain, false}, Case{kOil, kNoSpecial, false}}) {
        At(tile).fSpecials[0] = test.first;
        At(tile).fSpecials[1] = test.second;
        EXPECT_EQ(map.HasMineralSpecial(tile), test.mineral) << int(test.first) << " " << int(test.second);
    }
    // Oil counts once its technology is released.
    tech.ScheduleTechs(7);
    SetTurn(tech.ReleaseTurn(19));
    tech.ReleaseTechs();
    EXPECT_TRUE(map.HasMineralSpecial(tile));
    SetGameManager(GameManagerKind::kTech, nullptr);

    At(tile).fDevelopment = 0x00;
    map.SetDevelopmentLevel(tile, TMapMgr::kMineClass, 3);
    map.SetDevelopmentLevel(tile, TMapMgr::kFarmClass, 2);
    EXPECT_EQ(At(tile).fDevelopment, 0x32);
    map.SetDevelopmentLevel(tile, TMapMgr::kFarmClass, 0);
    EXPECT_EQ(At(tile).fDevelopment, 0x30);
}

} // namespace
} // namespace map_ownership_test
