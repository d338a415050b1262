// Who owns the world and what stands on it: towns, the way to the sea, ports, ownership
// changes, capitals, depots, forts, rail and service areas.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "../support/PhaseHarness.h"
#include "WorldTestSupport.h"
#include "economy/GreatPower.h"
#include "engine/GameObjects.h"
#include "map/HexGeometry.h"
#include "map/MapMgr.h"
#include "map/Town.h"

namespace map_ownership_test {
namespace {

constexpr int kPower = 2;
constexpr int kOtherPower = 5;
constexpr int kProvince = 10;

// Sea everywhere (one zone, owner code 23) around great power 2's province 10 in rows
// 20..29, columns 20..29; the power has its country object with an empty town list.
class OwnershipTest : public ::testing::Test {
protected:
    OwnershipTest() {
        PaintSea(map, 0, 0, 60, 108, kFirstSeaZoneOwner);
        PaintLand(map, 20, 20, 30, 30, kPower, kProvince);
        world.fOcean->CreateZones(1);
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
    TileRec& At(int tile) { return map.fTiles.at(static_cast<size_t>(tile)); }
    TileRec& At(int row, int column) { return world.Tile(row, column); }
    // A river along row `row` from column `from` west to the coast at column 20 (pieces
    // E-W), whose mouth is the sea tile at column 19.
    void RiverWest(int row, int from) {
        for (int c = 20; c <= from; ++c) At(row, c).fRiver = 17;
    }

    PhaseHarness h;
    TestWorldHooks hooks;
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

} // namespace
} // namespace map_ownership_test
