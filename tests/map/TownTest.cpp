// Towns and the map manager's tile-output queries they read: what a town gathers now, on
// prospect and at its owner's limits, how its processing grows with age, its name and its
// saved record.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "../economy/CityFixture.h"
#include "WorldTestSupport.h"
#include "economy/City.h"
#include "economy/GreatPower.h"
#include "economy/Tables.h"
#include "economy/TechMgr.h"
#include "services/GameObjects.h"
#include "engine/SimMgr.h"
#include "map/HexGeometry.h"
#include "map/Town.h"

namespace town_test {
namespace {

using city_test::Bytes;
using city_test::ReadRecord;
using city_test::Record;

// Owner of the painted land and of every town that MakeTown builds; also the index under which the
// country object is registered.
constexpr int kPower = 2;
constexpr int kProvince = 40;

// Where the fields sit in the saved record.
constexpr size_t kTileAt = 16;
constexpr size_t kOwnerAt = 24;
// Two-byte totals, indexed by commodity. The 46 bytes up to the connected flag have room for 23 of
// them.
constexpr size_t kTotalsAt = 26;
// From here on each flag takes four bytes, little-endian, unlike the totals before it.
constexpr size_t kConnectedAt = 72;
constexpr size_t kPortAt = 76;
constexpr size_t kHoldsCapitalAt = 80;
// The last field, and the one that streams before version 10 lack, so an old record ends exactly
// at this offset.
constexpr size_t kDepotAt = 84;
constexpr size_t kRecordSize = 88;

// Land of great power 2 around row 10, column 10 (service area 0), a technology manager
// and the power with its city.
class TownTest : public ::testing::Test {
protected:
    TownTest() {
        // Set on the way in and out, because the version is global and the record test changes it
        // to 9.
        gStreamVersion = -1;
        PaintLand(world.fMap, 5, 5, 15, 15, kPower, kProvince);
        for (int r = 5; r < 15; ++r)
            for (int c = 5; c < 15; ++c) world.Tile(r, c).fServiceArea = 0;
        // The manager is registered by address, and the member stays the fixture's own. The
        // destructor takes the registration back before the member is destroyed.
        SetGameManager(GameManagerKind::kTech, &tech);
        auto* made = new TGreatPower();
        made->Init(kPower, 0);
        // The slot is emptied before the new power goes in; the destructor frees the power the
        // same way, so power must not be deleted elsewhere.
        FreeCountryObject(kPower);
        SetCountryObject(kPower, made);
        power = made;
        // Towns take their founding turn from the clock, so it has to stand at 3 before any test
        // calls MakeTown.
        SetTurn(3);
        home = TileIndex(10, 10);
        // Indexed in direction order, which matters to the port test: entry 2 is the SE neighbour
        // and entry 4 the W one.
        next = HexNeighbours(home);
    }
    ~TownTest() override {
        SetGameManager(GameManagerKind::kTech, nullptr);
        FreeCountryObject(kPower);
        gStreamVersion = -1;
    }

    void SetTurn(int turn) {
        // Two seasons make a year, and turn 1 is year 1, season 1. Turn 3 gives year 2, season 1;
        // turn 4 gives year 2, season 2. The assertion below holds this against the clock's own
        // count.
        h.Sim().fYear = static_cast<int16_t>((turn + 1) / 2);
        h.Sim().fSeason = static_cast<int16_t>(turn % 2 != 0 ? 1 : 2);
        ASSERT_EQ(h.Sim().TurnNumber(), turn);
    }
    TileRec& At(int tile) { return world.fMap.fTiles.at(static_cast<size_t>(tile)); }
    // The development byte belongs to the tile and not to the slot, so a call overwrites the level
    // for both specials. A second special is therefore added by writing fSpecials directly.
    void Special(int tile, int commodity, uint8_t development = 0, int slot = 0) {
        At(tile).fSpecials[slot] = static_cast<uint8_t>(commodity);
        At(tile).fDevelopment = development;
    }
    TTown MakeTown(bool port) {
        TTown town;
        town.Init("Harbour", static_cast<int16_t>(home), port, kPower);
        return town;
    }

    // Members are built in this order and destroyed in reverse, after the destructor body has run,
    // so that body can still use the country table and the managers.
    PhaseHarness h;
    WorldFixture world;
    TTechMgr tech;
    TGreatPower* power = nullptr;
    int home = 0;
    std::array<int16_t, 6> next{};
};

// ---- the map's tile-output queries ---------------------------------------------------------

TEST_F(TownTest, TileOutputFollowsTheLevelOfTheSpecialsClass) {
    struct Case {
        const char* name;
        uint8_t special0;
        uint8_t special1;
        uint8_t development;
        int commodity;
        int output;
    };
    // The development byte holds the mine level in its high four bits and the farm level in its
    // low four. Coal at 0x21 reads 2 and yields 2 * 2 = 4; grain at 0x33 reads 3 and yields 3 + 1
    // = 4; unworked coal yields 0 but unworked grain 1.
    for (const Case& test : {
             Case{"coal reads the mine level", kCoal, kNoSpecial, 0x21, kCoal, 4},
             Case{"unworked coal yields nothing", kCoal, kNoSpecial, 0x03, kCoal, 0},
             Case{"grain reads the farm level", kGrain, kNoSpecial, 0x33, kGrain, 4},
             Case{"grain at level 0 still yields one", kGrain, kNoSpecial, 0x30, kGrain, 1},
             Case{"the second slot", kTimber, kGold, 0x32, kGold, 3},
             Case{"the first slot beside a mine", kTimber, kGold, 0x32, kTimber, 3},
             Case{"a commodity the tile lacks", kTimber, kGold, 0x32, kIron, 0},
             Case{"horses never grow", kHorses, kNoSpecial, 0x03, kHorses, 1},
             Case{"a level beyond the table yields as the last", kFish, kNoSpecial, 0x0F, kFish, 4},
         }) {
        SCOPED_TRACE(test.name);
        Special(home, test.special0, test.development);
        // Written in every case, since the tile is reused and would otherwise keep the second
        // special of the case before.
        At(home).fSpecials[1] = test.special1;
        EXPECT_EQ(world.fMap.TileOutputOf(home, test.commodity), test.output);
    }
    // A tile has slots 0 and 1 only; asking for slot 2 gives 0 and does not read past the array.
    // Tiles just off either end of the map give 0 likewise.
    EXPECT_EQ(world.fMap.TileSpecialOutput(home, 2), 0);
    EXPECT_EQ(world.fMap.TileOutputOf(-1, kGrain), 0);
    EXPECT_EQ(world.fMap.TileOutputOf(HexGrid::kTiles, kGrain), 0);
}

TEST_F(TownTest, DevelopmentLevelsAndTheOwnersLimits) {
    // 0x2B splits into 2 for the mine and 0xB = 11 for the farm. The level is returned as stored,
    // not cut to what the yield table covers.
    At(home).fDevelopment = 0x2B;
    EXPECT_EQ(world.fMap.GetDevelopmentLevel(home, TMapMgr::kFarmClass), 11);
    EXPECT_EQ(world.fMap.GetDevelopmentLevel(home, TMapMgr::kMineClass), 2);

    // Start limits: 1 for coal and grain, 0 for timber.
    Special(home, kTimber, 0, 0);
    EXPECT_EQ(world.fMap.MaxDevelopmentLevel(home, TMapMgr::kFarmClass, kPower), 0);
    // Timber is a farm special, so the tile has nothing to mine and the mine class has limit 0
    // whatever the power knows.
    EXPECT_EQ(world.fMap.MaxDevelopmentLevel(home, TMapMgr::kMineClass, kPower), 0);
    // With timber (limit 0) in one slot and grain (limit 1) in the other, the farm class gets 1: a
    // special in the second slot counts, and the lower limit beside it does not hold it down.
    At(home).fSpecials[1] = kGrain;
    EXPECT_EQ(world.fMap.MaxDevelopmentLevel(home, TMapMgr::kFarmClass, kPower), 1);
    At(home).fSpecials[0] = kCoal;
    tech.ApplyTech(5, kPower); // coal limit 2 for this power only
    EXPECT_EQ(world.fMap.MaxDevelopmentLevel(home, TMapMgr::kMineClass, kPower), 2);
    EXPECT_EQ(world.fMap.MaxDevelopmentLevel(home, TMapMgr::kMineClass, kPower + 1), 1);
}

// A world hook that blockades one zone against one power.
class BlockadeHooks : public TestWorldHooks {
public:
    // The zone arrives as an owner code, counted from kFirstSeaZoneOwner, and not as a zone number
    // from 0. The tests must set fZone in the same terms.
    bool ZoneBlockaded(int zone, int power) override { return zone == fZone && power == fPower; }
    int fZone = -1;
    int fPower = -1;
};

TEST_F(TownTest, APortIsOpenUnlessItsFirstSeaZoneIsBlockaded) {
    // Nothing here hands the hooks to the map; constructing them is enough for the map to ask
    // them.
    BlockadeHooks hooks;
    EXPECT_FALSE(world.fMap.PortIsOpen(home)); // inland
    // The SE neighbour is the first sea tile in direction order; the W one comes later.
    At(next[2]).fTerrain = kTerrainSea;
    At(next[2]).fOwner = kFirstSeaZoneOwner + 4;
    At(next[4]).fTerrain = kTerrainSea;
    At(next[4]).fOwner = kFirstSeaZoneOwner + 5;
    EXPECT_TRUE(world.fMap.PortIsOpen(home));
    // The blockaded zone touches the port too, but by the later W tile, so it does not close the
    // port.
    hooks.fZone = kFirstSeaZoneOwner + 5;
    hooks.fPower = kPower;
    EXPECT_TRUE(world.fMap.PortIsOpen(home));
    hooks.fZone = kFirstSeaZoneOwner + 4;
    EXPECT_FALSE(world.fMap.PortIsOpen(home));

    TTown port = MakeTown(true);
    TTown depot = MakeTown(false);
    // The SE zone is still blockaded at this point. The towns keep no answer from when they were
    // made: lifting the blockade opens the port on the next call.
    EXPECT_FALSE(port.HasOpenPort());
    hooks.fZone = -1;
    EXPECT_TRUE(port.HasOpenPort());
    // The sea is open here, so the refusal comes from the town having no port.
    EXPECT_FALSE(depot.HasOpenPort());
}

// ---- gathering -----------------------------------------------------------------------------

TEST_F(TownTest, APortTownGathersFishOfTheSeaAndOneMoreByARiver) {
    At(next[0]).fTerrain = kTerrainSea;
    At(next[0]).fOwner = kFirstSeaZoneOwner;
    Special(next[0], kFish, 0x01); // 2 fish
    // The river value is 3 but adds just one fish: 2 from the sea tile at farm level 1 plus 1
    // makes 3. Without a port neither source counts.
    At(next[1]).fRiver = 3;
    Special(next[3], kWool, 0x02); // 3 wool
    for (const bool isPort : {false, true}) {
        SCOPED_TRACE(isPort);
        TTown town = MakeTown(isPort);
        town.ComputeTotals();
        EXPECT_EQ(town.Total(kFish), isPort ? 3 : 0);
        EXPECT_EQ(town.Total(kWool), 3);
    }
}

TEST_F(TownTest, ANeighbourInAnotherServiceAreaCountsOnlyForTheMaximum) {
    Special(next[1], kTimber, 0x01); // 2 timber now, 1 at the start limit 0
    At(next[1]).fServiceArea = 1;
    Special(next[2], kCoal, 0x20); // 4 coal now, 2 at the start limit 1
    TTown town = MakeTown(false);
    town.ComputeTotals();
    EXPECT_EQ(town.Total(kTimber), 0);
    EXPECT_EQ(town.Total(kCoal), 4);
    // The maximum takes the owner's limits instead of the levels on the tile, so it can fall below
    // the present output: coal worked at level 2 gives 4 now but 2 at limit 1. The timber counts
    // despite its foreign service area.
    town.ComputeMaximumTotals();
    EXPECT_EQ(town.Total(kTimber), 1);
    EXPECT_EQ(town.Total(kCoal), 2);
    // Technology 5 lifts the coal limit from 1 to 2, and the maximum follows from 2 to 4 on the
    // next computation.
    tech.ApplyTech(5, kPower);
    town.ComputeMaximumTotals();
    EXPECT_EQ(town.Total(kCoal), 4);
    // A tile of another owner counts for none of them.
    At(next[1]).fOwner = kPower + 1;
    town.ComputeMaximumTotals();
    EXPECT_EQ(town.Total(kTimber), 0);
}

TEST_F(TownTest, TheProspectCountsUnworkedMinesAtLevelOne) {
    Special(next[4], kCoal, 0x00);
    // Mine level 3 yields 3 gold. Level one is a floor for unworked mines on prospect, so a worked
    // mine keeps its own level.
    Special(next[5], kGold, 0x30); // worked: 3 gold as it stands
    Special(home, kGrain, 0x02, 0);
    At(next[0]).fServiceArea = 255; // outside any area: counts on prospect only
    Special(next[0], kIron, 0x00);
    At(next[3]).fTerrain = kTerrainSea; // the sea is no prospect
    At(next[3]).fOwner = kFirstSeaZoneOwner;
    Special(next[3], kFish, 0x01);
    TTown town = MakeTown(true);
    // Iron is missing here for two reasons, its service area and its unworked mine; on prospect
    // neither holds it back.
    town.ComputeTotals();
    EXPECT_EQ(town.Total(kCoal), 0);
    EXPECT_EQ(town.Total(kIron), 0);
    EXPECT_EQ(town.Total(kFish), 2);
    town.ComputeProspectTotals();
    EXPECT_EQ(town.Total(kCoal), 2);
    EXPECT_EQ(town.Total(kIron), 2);
    EXPECT_EQ(town.Total(kGold), 3);
    EXPECT_EQ(town.Total(kGrain), 3);
    // The same town had 2 fish a moment ago, so each computation replaces the totals and does not
    // add to them.
    EXPECT_EQ(town.Total(kFish), 0);
}

TEST_F(TownTest, AProvinceCapitalAddsItsProvincesValues) {
    ProvinceRec& province = world.fMap.fProvinces[kProvince];
    // The capital is on a neighbouring tile, not the town's own, and the town still holds it.
    province.fCapitalTile = static_cast<int16_t>(next[5]);
    // The counters run 1, 2, 3 and so on, so each total shows which counter fed it: canned food
    // takes the first and arms the tenth.
    for (int i = 0; i < kProvinceDevelopCounters; ++i) province.fDevelopCounters[i] = static_cast<int16_t>(i + 1);
    TTown town = MakeTown(false);
    town.ComputeTotals();
    EXPECT_TRUE(town.HoldsCapital());
    EXPECT_EQ(town.Total(kCannedFood), 1);
    EXPECT_EQ(town.Total(kArms), 10);
    // Row 5, column 5 is well out of the town's reach. Computing again must clear both the flag
    // and the values added before.
    province.fCapitalTile = static_cast<int16_t>(TileIndex(5, 5));
    town.ComputeTotals();
    EXPECT_FALSE(town.HoldsCapital());
    EXPECT_EQ(town.Total(kArms), 0);
}

// ---- growth --------------------------------------------------------------------------------

TEST_F(TownTest, ATownFoundedOnTurnThreeGrowsOnTurnsNineElevenAndThirteen) {
    power->City()->SetBuildingLevel(kClothingFactory, 16); // limit 4
    TTown town = MakeTown(false);
    ASSERT_EQ(town.Founded(), 3);
    // Totals are set by hand in place of gathering. Cotton and wool feed fabric together: (6 + 4)
    // / 2 = 5, so the factory's limit of 4 binds first.
    town.SetTotal(kCotton, 6);
    town.SetTotal(kWool, 4); // limit 5
    town.SetTotal(kOil, 4);
    std::vector<int> grew;
    for (int turn = 4; turn <= 16; ++turn) {
        SetTurn(turn);
        const int16_t before = town.Total(kFabric);
        town.GrowWithAge();
        if (town.Total(kFabric) != before) grew.push_back(turn);
    }
    // Growth begins six turns after the founding, 3 + 6 = 9, and then comes every second turn, one
    // unit at a time. The fourth unit on turn 15 reaches the limit.
    EXPECT_EQ(grew, (std::vector<int>{9, 11, 13, 15}));
    EXPECT_EQ(town.Total(kFuel), 0);      // oil needs technology 20
    EXPECT_EQ(town.Total(kClothing), 0);  // the city needs no finished goods

    tech.ApplyTech(20, kPower);
    // Turn 17 is the next growth turn. Fuel gains a single unit, so the turns that passed without
    // the technology are not made up.
    SetTurn(17);
    town.GrowWithAge();
    EXPECT_EQ(town.Total(kFabric), 4); // at the factory's limit
    EXPECT_EQ(town.Total(kFuel), 1);
}

TEST_F(TownTest, GrowthStopsAtTheSmallerLimit) {
    struct Case {
        const char* name;
        int16_t building;
        int16_t level;
        std::vector<std::pair<int, int16_t>> sources;
        int counter;
        int16_t grown;
    };
    // Half of 5 timber is 2, rounded down. A factory of level 4 allows 4 / 4 = 1. Steel needs both
    // minerals and takes the scarcer: half of 3 iron is 1, and with no iron it is 0.
    for (const Case& test : {
             Case{"lumber at half the timber", kFurnitureFactory, 40, {{kTimber, 5}}, kLumber, 2},
             Case{"lumber at the factory", kFurnitureFactory, 4, {{kTimber, 20}}, kLumber, 1},
             Case{"steel at half the scarcer mineral", kFactory, 40, {{kCoal, 9}, {kIron, 3}}, kSteel, 1},
             Case{"no steel without iron", kFactory, 40, {{kCoal, 9}}, kSteel, 0},
         }) {
        SCOPED_TRACE(test.name);
        power->City()->SetBuildingLevel(test.building, test.level);
        // The clock stands at 29 after the case before, so it goes back to 3 first; otherwise the
        // new town would be too young to grow.
        SetTurn(3);
        TTown town = MakeTown(false);
        for (const auto& [c, amount] : test.sources) town.SetTotal(c, amount);
        // Eleven growth turns, far more than the largest expected result of 2, so it is the limit
        // that stops the growth and not the time.
        for (int turn = 9; turn <= 29; turn += 2) {
            SetTurn(turn);
            town.GrowWithAge();
        }
        EXPECT_EQ(town.Total(test.counter), test.grown);
    }
}

// ---- name and record -----------------------------------------------------------------------

TEST_F(TownTest, SetNameTakesAtMostFifteenCharacters) {
    TTown town = MakeTown(false);
    EXPECT_TRUE(town.SetName("Fifteen letters"));
    EXPECT_STREQ(town.Name(), "Fifteen letters");
    // One character too many is refused and the old name stays, whereas Init below cuts an
    // overlong name to 15 characters, here ending in a space.
    EXPECT_FALSE(town.SetName("Sixteen letters!"));
    EXPECT_STREQ(town.Name(), "Fifteen letters");
    town.Init("A name far too long to keep", static_cast<int16_t>(home), false, kPower);
    EXPECT_STREQ(town.Name(), "A name far too ");
}

TEST_F(TownTest, TheRecordReadsBackAndAFullNameIsTerminated) {
    TTown town = MakeTown(true);
    town.SetTotal(kSteel, 7);
    town.SetConnected(true);
    const Bytes saved = Record(town);
    ASSERT_EQ(saved.size(), kRecordSize);
    // The low byte of a big-endian total is its second, hence the + 1.
    EXPECT_EQ(saved[kTotalsAt + 2 * kSteel + 1], 7); // totals big-endian

    TTown read;
    ASSERT_TRUE(ReadRecord(read, saved));
    EXPECT_EQ(Record(read), saved);
    EXPECT_STREQ(read.Name(), "Harbour");
    EXPECT_TRUE(read.HasPort());
    EXPECT_FALSE(read.HasDepot());
    EXPECT_TRUE(read.IsConnected());

    Bytes full = saved;
    // All 16 bytes of the name field are filled, leaving no terminator. The reader has to put one
    // in the last byte, so 15 letters remain.
    std::fill(full.begin(), full.begin() + 16, static_cast<uint8_t>('N'));
    ASSERT_TRUE(ReadRecord(read, full));
    EXPECT_EQ(std::string(read.Name()), std::string(15, 'N'));

    // Before version 10 there is no depot flag and every town had a depot.
    gStreamVersion = 9;
    // The record ends where the depot flag would begin. The object read into had no depot until
    // now, so the true below comes from the version rule and not from the bytes.
    ASSERT_TRUE(ReadRecord(read, Bytes(saved.begin(), saved.begin() + kDepotAt)));
    EXPECT_TRUE(read.HasDepot());
    EXPECT_TRUE(read.HasPort());
}

TEST_F(TownTest, ABadRecordIsRefusedAndChangesNothing) {
    TTown town = MakeTown(false);
    const Bytes good = Record(town);
    struct Case {
        const char* name;
        size_t at;
        int value;
        bool bigEndian;
    };
    // Each case spoils one field of a good record, mostly by the nearest value out of range. The
    // owner must be a great power, and flags may only be 0 or 1.
    for (const Case& test : {
             Case{"tile below the map", kTileAt, -1, false},
             Case{"tile past the map", kTileAt, HexGrid::kTiles, false},
             Case{"owner a minor", kOwnerAt, kFirstMinorNation, false},
             Case{"owner negative", kOwnerAt, -1, false},
             Case{"negative total", kTotalsAt + 2 * kGold, -1, true},
             Case{"connected 2", kConnectedAt, 2, false},
             Case{"port 2", kPortAt, 2, false},
             Case{"capital -1", kHoldsCapitalAt, -1, false},
             Case{"depot 256", kDepotAt, 256, false},
         }) {
        SCOPED_TRACE(test.name);
        Bytes bad = good;
        if (test.bigEndian) {
            city_test::PutShortBE(bad, test.at, test.value);
        } else if (test.at >= kConnectedAt) {
            // Flags are written over all four bytes. That matters for 256, which is 00 01 00 00: a
            // reader looking at the first byte alone would take it for 0 and accept it.
            for (int b = 0; b < 4; ++b) bad[test.at + static_cast<size_t>(b)] = static_cast<uint8_t>(test.value >> (8 * b));
        } else {
            city_test::PutShortLE(bad, test.at, test.value);
        }
        EXPECT_FALSE(ReadRecord(town, bad));
        // The town that refused the record must still save to the same bytes, so a reader has to
        // check every field before it changes the object.
        EXPECT_EQ(Record(town), good);
    }
    // One byte short, 87 instead of 88: the record breaks off inside the last flag, after all
    // other fields could be read, and still nothing may change.
    EXPECT_FALSE(ReadRecord(town, Bytes(good.begin(), good.end() - 1)));
    EXPECT_EQ(Record(town), good);
}

} // namespace
} // namespace town_test
