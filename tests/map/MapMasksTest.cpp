// The order masks: which tiles each mask opens to the selected unit's order, how the
// owner's technologies widen them, and the civilian presence bits.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "../support/PhaseHarness.h"
#include "WorldTestSupport.h"
#include "economy/Country.h"
#include "economy/GreatPower.h"
#include "economy/Tables.h"
#include "economy/TechMgr.h"
#include "services/GameObjects.h"
#include "map/MapMgr.h"
#include "map/Town.h"
#include "map/Unit.h"

namespace map_masks_test {
namespace {

constexpr int kPower = 2;
constexpr int kRival = 4;
constexpr int kMinor = 9;
constexpr int kOtherMinor = 12;
constexpr int kProvince = 10;
constexpr int kMinorProvince = 11;

int T(int row, int column) { return TileIndex(column, row); }

// Hooks that also answer the civilian selected on the map.
class MaskHooks : public TestWorldHooks {
public:
    int SelectedCivilianTile() override { return fSelected; }
    int fSelected = -1;
};

// Sea everywhere (owner code 23); great power 2's province 10 in rows 20..25, columns
// 20..25; minor 9's province 11 east of it in columns 26..31. The power has its country
// object with an empty town list, and a technology manager runs.
class Masks : public ::testing::Test {
protected:
    Masks() {
        PaintSea(map, 0, 0, 60, 108, kFirstSeaZoneOwner);
        PaintLand(map, 20, 20, 26, 26, kPower, kProvince);
        PaintLand(map, 20, 26, 26, 32, kMinor, kMinorProvince);
        tech = new TTechMgr();
        SetGameManager(GameManagerKind::kTech, tech);
        power = &Make<TGreatPower>(kPower);
    }
    ~Masks() override {
        ReplaceGameManager(GameManagerKind::kTech, nullptr);
        for (int id = 0; id < kCountryCount; ++id) FreeCountryObject(id);
    }

    template <class C> C& Make(int id) {
        auto* made = new C();
        if constexpr (std::is_same_v<C, TGreatPower>)
            made->Init(static_cast<int16_t>(id), 0);
        else
            made->Init(static_cast<int16_t>(id));
        FreeCountryObject(id);
        SetCountryObject(id, made);
        return *made;
    }
    TCivUnit& Civilian(int kind, int tile, int owner = kPower) {
        auto* unit = new TCivUnit();
        unit->Init(static_cast<int16_t>(kind), static_cast<int16_t>(tile), static_cast<int16_t>(owner));
        return *unit;
    }
    TTown& Town(int tile, bool port) {
        auto* town = new TTown();
        town->Init("", static_cast<int16_t>(tile), port, kPower);
        power->Towns()->AddTail(town);
        return *town;
    }
    TileRec& At(int tile) { return map.fTiles.at(static_cast<size_t>(tile)); }
    // The tiles the last mask left legal, in index order.
    std::vector<int> Legal() const {
        std::vector<int> legal;
        for (int tile = 0; tile < HexGrid::kTiles; ++tile)
            if (map.fTiles[static_cast<size_t>(tile)].fOrderMask == 0) legal.push_back(tile);
        return legal;
    }
    static std::vector<int> Sorted(std::initializer_list<int> tiles) {
        std::vector<int> sorted(tiles);
        std::sort(sorted.begin(), sorted.end());
        return sorted;
    }
    // Every tile of the rectangle rows [r0, r1), columns [c0, c1).
    static std::vector<int> Block(int r0, int c0, int r1, int c1) {
        std::vector<int> tiles;
        for (int r = r0; r < r1; ++r)
            for (int c = c0; c < c1; ++c) tiles.push_back(T(r, c));
        std::sort(tiles.begin(), tiles.end());
        return tiles;
    }
    void Special(int tile, uint8_t special, uint8_t development = 0) {
        At(tile).fSpecials[0] = special;
        At(tile).fDevelopment = development;
    }

    PhaseHarness h;
    MaskHooks hooks;
    WorldFixture world;
    TMapMgr& map = world.fMap;
    TTechMgr* tech = nullptr;
    TGreatPower* power = nullptr;
};

TEST_F(Masks, ForeignTilesClearAndSelectedUnit) {
    map.ClearOrderMask();
    EXPECT_EQ(map.fMaskActive, 0);
    EXPECT_EQ(Legal().size(), static_cast<size_t>(HexGrid::kTiles));

    map.MaskForeignTiles(kMinor);
    EXPECT_EQ(map.fMaskActive, 1);
    EXPECT_EQ(Legal(), Block(20, 26, 26, 32));

    // Nobody selected: the mask stays as it was.
    map.MaskSelectedUnitTile();
    EXPECT_EQ(Legal(), Block(20, 26, 26, 32));
    hooks.fSelected = T(22, 22);
    map.MaskSelectedUnitTile();
    EXPECT_EQ(Legal(), (std::vector<int>{T(22, 22)}));
    At(T(22, 22)).fSite = kSiteDepot;
    map.MaskSelectedUnitTile();
    EXPECT_TRUE(Legal().empty());
    EXPECT_EQ(map.fMaskActive, 1);
}

TEST_F(Masks, CitySitesNeedOwnSeaAccessAndFlatLand) {
    // The west coast (column 20) faces open sea. An island of another minor in row 27
    // touches both sea tiles below (25, 23), so that tile has no sea of its own.
    PaintLand(map, 27, 23, 28, 24, kOtherMinor, 31);
    At(T(22, 20)).fTerrain = kTerrainHills;
    At(T(23, 20)).fTerrain = kTerrainSwamp;
    At(T(24, 20)).fTerrain = kTerrainForest;
    map.MaskCitySites(kPower);
    for (const int tile : {T(21, 20), T(24, 20), T(25, 22), T(25, 24)}) EXPECT_EQ(At(tile).fOrderMask, 0) << tile;
    for (const int tile : {T(22, 20), T(23, 20), T(22, 22), T(25, 23), T(21, 27)})
        EXPECT_EQ(At(tile).fOrderMask, 1) << tile;
    for (const int tile : Legal()) EXPECT_EQ(At(tile).fOwner, kPower);
}

// A prospector or developer sails from a capital or port: at home only from a site whose
// town has a port, and a capital without any town is no port.
TEST_F(Masks, CivilianMovesAndTheVoyagesOfProspectorsAndDevelopers) {
    auto& minor = Make<TCountry>(kMinor);
    auto& other = Make<TCountry>(kOtherMinor);
    PaintLand(map, 40, 40, 41, 42, kOtherMinor, 30);
    minor.SetCapitalTile(T(22, 28));
    other.SetCapitalTile(T(40, 41));
    const int home = T(21, 21);
    const std::vector<int> homeLand = Block(20, 20, 26, 26);
    const int port = T(25, 20);
    Town(port, true);
    Town(T(25, 22), false); // a depot town: no port to sail to

    TCivUnit& prospector = Civilian(kProspectorKind, home);
    map.MaskCivilianMoves(prospector);
    EXPECT_EQ(Legal(), homeLand) << "not on a site";
    At(home).fSite = kSiteProvinceCapital;
    map.MaskCivilianMoves(prospector);
    EXPECT_EQ(Legal(), homeLand) << "a province capital without a town";

    std::vector<int> voyage = homeLand;
    voyage.push_back(T(22, 28));
    voyage.push_back(T(40, 41));
    std::sort(voyage.begin(), voyage.end());
    prospector.MoveTo(static_cast<int16_t>(port));
    At(port).fSite = kSitePort;
    map.MaskCivilianMoves(prospector);
    EXPECT_EQ(Legal(), voyage);
    hooks.DeclareWar(kPower, kOtherMinor);
    map.MaskCivilianMoves(prospector);
    voyage.erase(std::find(voyage.begin(), voyage.end(), T(40, 41)));
    EXPECT_EQ(Legal(), voyage) << "not to a minor at war";

    // Abroad any capital will do; the home port towns are open from there.
    TCivUnit& developer = Civilian(kDeveloperKind, T(22, 28));
    map.MaskCivilianMoves(developer);
    EXPECT_EQ(Legal(), Block(20, 26, 26, 32)) << "the minor's capital is no site yet";
    At(T(22, 28)).fSite = kSiteNationalCapital;
    map.MaskCivilianMoves(developer);
    std::vector<int> back = Block(20, 26, 26, 32);
    back.push_back(port);
    std::sort(back.begin(), back.end());
    EXPECT_EQ(Legal(), back);

    // Other kinds stay in the land they stand in.
    TCivUnit& miner = Civilian(kMinerKind, port);
    map.MaskCivilianMoves(miner);
    EXPECT_EQ(Legal(), homeLand);
}

TEST_F(Masks, StackMovesToOwnAndEnemyLandAroundItsPosition) {
    // Land units stand in provinces; the stack's mask reads its location and route as tiles.
    Make<TGreatPower>(kRival);
    PaintLand(map, 2, 30, 4, 40, kPower, 40);
    PaintLand(map, 2, 36, 4, 40, kRival, 41);
    PaintLand(map, 2, 30, 3, 32, kMinor, 42);
    auto* unit = new TMilitaryUnit();
    const int location = T(2, 34); // 250
    unit->Init(1, static_cast<int16_t>(location), kPower, 0);
    std::array<TMilitaryUnit*, TMapMgr::kStackSlots> slots{};

    for (TileRec& tile : map.fTiles) tile.fOrderMask = 7;
    map.fMaskActive = 0;
    map.MaskStackMoves(slots, 0);
    EXPECT_EQ(map.fMaskActive, 0) << "no unit: nothing changes";
    EXPECT_TRUE(std::all_of(map.fTiles.begin(), map.fTiles.end(), [](const TileRec& t) { return t.fOrderMask == 7; }));

    slots[0] = unit;
    map.MaskStackMoves(slots, 0);
    // Its own tile and the neighbours in its country's land (the sea above is nobody's).
    EXPECT_EQ(Legal(), Sorted({location, T(2, 33), T(2, 35), T(3, 33), T(3, 34)}));

    // At route step 1 the position is the first route entry: beside the rival's land, open
    // only in a war. The stack's own tile stays open.
    unit->fRoute[0] = static_cast<int16_t>(T(3, 36));
    map.MaskStackMoves(slots, 1);
    EXPECT_EQ(Legal(), Sorted({location, T(3, 35)}));
    hooks.DeclareWar(kPower, kRival);
    map.MaskStackMoves(slots, 1);
    EXPECT_EQ(Legal(), Sorted({location, T(3, 35), T(2, 36), T(2, 37), T(3, 37)}));

    // The unit is the last filled slot.
    auto* other = new TMilitaryUnit();
    other->Init(1, static_cast<int16_t>(T(3, 31)), kRival, 0);
    slots[3] = other;
    map.MaskStackMoves(slots, 0);
    EXPECT_EQ(Legal(), Sorted({T(3, 31), T(3, 30), T(3, 32), T(2, 32)}));
}

TEST_F(Masks, ProspectorsSearchHillsAndMountainsAndWithOilTheRest) {
    At(T(21, 21)).fVariant = 8;
    At(T(21, 22)).fVariant = 9;
    At(T(21, 23)).fVariant = 10;
    At(T(21, 24)).fVariant = 12;
    At(T(22, 21)).fVariant = 9;
    At(T(22, 21)).fProspectedBy = 1 << kPower;
    At(T(22, 22)).fVariant = 9;
    At(T(22, 22)).fProspectedBy = 1 << kRival; // someone else's search does not count
    At(T(21, 27)).fVariant = 9;                // the minor's
    TCivUnit& prospector = Civilian(kProspectorKind, T(23, 23));
    map.MaskProspectorTargets(prospector);
    EXPECT_EQ(Legal(), Sorted({T(21, 21), T(21, 22), T(22, 22)}));
    tech->ApplyTech(19, kPower);
    map.MaskProspectorTargets(prospector);
    EXPECT_EQ(Legal(), Sorted({T(21, 21), T(21, 22), T(22, 22), T(21, 23), T(21, 24)}));
    prospector.MoveTo(static_cast<int16_t>(T(23, 28)));
    map.MaskProspectorTargets(prospector);
    EXPECT_EQ(Legal(), (std::vector<int>{T(21, 27)})) << "abroad: the land it stands in";
}

TEST_F(Masks, DevelopersBuyIntoTheMinorTheyStandIn) {
    const uint8_t mine = static_cast<uint8_t>(1 << kPower);
    Special(T(21, 27), kCotton);
    Special(T(21, 28), kCoal);
    At(T(21, 28)).fProspectedBy = mine;
    Special(T(21, 29), kGold); // nobody prospected it
    Special(T(21, 30), kOil);
    At(T(21, 30)).fProspectedBy = mine;
    Special(T(22, 27), kTimber);
    At(T(22, 27)).fClaim = kRival;
    Special(T(22, 28), kWool);
    At(T(22, 28)).fSite = kSiteNationalCapital;
    Special(T(22, 29), kGrain);
    At(T(22, 30)).fSpecials[1] = kIron; // the second slot counts too
    At(T(22, 30)).fProspectedBy = mine;

    TCivUnit& developer = Civilian(kDeveloperKind, T(23, 27));
    map.MaskDeveloperTargets(developer);
    EXPECT_EQ(Legal(), Sorted({T(21, 27), T(21, 28), T(22, 30)}));
    tech->ApplyTech(19, kPower);
    map.MaskDeveloperTargets(developer);
    EXPECT_EQ(Legal(), Sorted({T(21, 27), T(21, 28), T(22, 30), T(21, 30)}));
    developer.MoveTo(static_cast<int16_t>(T(23, 23)));
    map.MaskDeveloperTargets(developer);
    EXPECT_TRUE(Legal().empty()) << "at home";
    EXPECT_EQ(map.fMaskActive, 1);
}

TEST_F(Masks, MinersWorkProspectedMinesBelowTheLimit) {
    Special(T(21, 21), kCoal, 0x00);
    At(T(21, 21)).fProspectedBy = 1 << kRival;
    Special(T(21, 22), kIron, 0x10); // at the limit 1
    At(T(21, 22)).fProspectedBy = 1 << kPower;
    Special(T(21, 23), kGold, 0x03); // the farm level does not count
    At(T(21, 23)).fProspectedBy = 1 << kPower;
    Special(T(21, 24), kCoal); // not prospected
    Special(T(21, 25), kOil);
    At(T(21, 25)).fProspectedBy = 1 << kPower;
    Special(T(21, 27), kIron); // the minor's, claimed by the power
    At(T(21, 27)).fProspectedBy = 1 << kPower;
    At(T(21, 27)).fClaim = kPower;
    Special(T(21, 28), kIron); // the minor's, not claimed
    At(T(21, 28)).fProspectedBy = 1 << kPower;
    Special(T(22, 21), kCotton);
    At(T(22, 21)).fProspectedBy = 1 << kPower;

    TCivUnit& miner = Civilian(kMinerKind, T(23, 23));
    map.MaskMinerTargets(miner);
    EXPECT_EQ(Legal(), Sorted({T(21, 21), T(21, 23), T(21, 27)}));
    tech->ApplyTech(5, kPower); // coal, iron, gems and gold to 2
    tech->ApplyTech(19, kPower);
    map.MaskMinerTargets(miner);
    EXPECT_EQ(Legal(), Sorted({T(21, 21), T(21, 22), T(21, 23), T(21, 25), T(21, 27)}));
}

TEST_F(Masks, ImproversWorkTheirOwnSpecialsBelowTheLimit) {
    Special(T(21, 21), kGrain, 0x00);
    Special(T(21, 22), kGrain, 0x01); // at the limit 1
    Special(T(21, 23), kCotton, 0x00);
    Special(T(21, 24), kTimber, 0x00);
    Special(T(21, 27), kCotton); // claimed land: cotton may be worked there
    At(T(21, 27)).fClaim = kPower;
    Special(T(21, 28), kGrain); // ... grain may not
    At(T(21, 28)).fClaim = kPower;
    Special(T(21, 29), kCotton); // not claimed

    TCivUnit& farmer = Civilian(kFarmerKind, T(23, 23));
    map.MaskImproverTargets(farmer);
    EXPECT_EQ(Legal(), (std::vector<int>{T(21, 21)}));
    tech->ApplyTech(3, kPower); // cotton to 1
    map.MaskImproverTargets(farmer);
    EXPECT_EQ(Legal(), Sorted({T(21, 21), T(21, 23), T(21, 27)}));
    tech->ApplyTech(6, kPower); // timber to 1: the forester's, not the farmer's
    map.MaskImproverTargets(farmer);
    EXPECT_EQ(Legal(), Sorted({T(21, 21), T(21, 23), T(21, 27)}));
    map.MaskImproverTargets(Civilian(kForesterKind, T(23, 23)));
    EXPECT_EQ(Legal(), (std::vector<int>{T(21, 24)}));
}

TEST_F(Masks, RailsAndEngineersFollowTheTerrainTheOwnerHasTheTechnologyFor) {
    const int here = T(22, 23);
    const std::array<std::int16_t, 6> around = HexNeighbours(here);
    At(around[kHexNE]).fTerrain = kTerrainHills;
    At(around[kHexE]).fTerrain = kTerrainSwamp;
    At(around[kHexSE]).fTerrain = kTerrainMountains;
    At(around[kHexW]).fTerrain = kTerrainDesert;
    At(here).fRailLinks = HexDirectionBit(kHexW);
    TCivUnit& engineer = Civilian(kEngineerKind, here);

    map.MaskRailTargets(engineer);
    EXPECT_EQ(Legal(), Sorted({around[kHexSW], around[kHexNW]}));
    struct Step {
        int tech;
        int direction;
    };
    std::vector<int> legal = {around[kHexSW], around[kHexNW]};
    for (const Step s : {Step{6, kHexE}, Step{12, kHexNE}, Step{23, kHexSE}}) {
        tech->ApplyTech(static_cast<int16_t>(s.tech), kPower);
        legal.push_back(around[static_cast<size_t>(s.direction)]);
        std::sort(legal.begin(), legal.end());
        map.MaskRailTargets(engineer);
        EXPECT_EQ(Legal(), legal) << "technology " << s.tech;
    }
    // Not into foreign land, and nothing from a tile the railway cannot stand on.
    PaintLand(map, 21, 23, 22, 24, kMinor, kMinorProvince); // the NE neighbour
    legal.erase(std::find(legal.begin(), legal.end(), around[kHexNE]));
    map.MaskRailTargets(engineer);
    EXPECT_EQ(Legal(), legal);

    // The engineer's own tile: for works while it is in no service area, or its province
    // has fewer than three forts.
    map.MaskEngineerTargets(engineer);
    std::vector<int> withOwn = legal;
    withOwn.push_back(here);
    std::sort(withOwn.begin(), withOwn.end());
    EXPECT_EQ(Legal(), withOwn);
    At(here).fServiceArea = 4;
    map.fProvinces[kProvince].fForts = 3;
    map.MaskEngineerTargets(engineer);
    EXPECT_EQ(Legal(), legal);
    map.fProvinces[kProvince].fForts = 2;
    map.MaskEngineerTargets(engineer);
    EXPECT_EQ(Legal(), withOwn);

    Make<TGreatPower>(kRival);
    PaintLand(map, 30, 30, 31, 33, kRival, 50);
    At(T(30, 31)).fTerrain = kTerrainHills;
    map.MaskRailTargets(Civilian(kEngineerKind, T(30, 31), kRival));
    EXPECT_TRUE(Legal().empty()) << "hills without the technology";
}

// The fish limit of every power is 0 in the technology table, so the test raises it in
// the saved record of the technologies.
TEST_F(Masks, FishermenWorkTheSeaOfTheirPorts) {
    const int port = T(22, 20);
    Town(port, true);
    Town(T(24, 20), false); // a depot's sea is not fished
    const std::array<std::int16_t, 6> around = HexNeighbours(port);
    TCivUnit& fisherman = Civilian(kFishermanKind, port);
    map.MaskFishermanTargets(fisherman);
    EXPECT_TRUE(Legal().empty()) << "no power may develop fish";

    std::vector<std::uint8_t> record = SaveRecord(*tech);
    const size_t limits = 29 * 2; // the development limits follow the release turns
    const size_t size = 7 * 23 * 2;
    const std::vector<std::uint8_t> block(record.begin() + limits, record.begin() + limits + size);
    const auto again = std::search(record.begin() + limits + size, record.end(), block.begin(), block.end());
    ASSERT_NE(again, record.end()) << "the limits are written twice";
    for (const size_t at : {limits, static_cast<size_t>(again - record.begin())})
        record[at + (kPower * 23 + kFish) * 2 + 1] = 2;
    LoadRecord(*tech, record);
    ASSERT_EQ(tech->DevLimit(kPower, kFish), 2);

    // The port's service area covers the sea beside it, marked or not; another area does not.
    At(port).fServiceArea = 6;
    At(around[kHexNW]).fServiceArea = 6;
    At(around[kHexSW]).fServiceArea = 9;
    At(around[kHexW]).fDevelopment = 0x02; // at the limit
    map.MaskFishermanTargets(fisherman);
    EXPECT_EQ(Legal(), (std::vector<int>{around[kHexNW]}));
    At(around[kHexW]).fDevelopment = 0x01;
    map.MaskFishermanTargets(fisherman);
    EXPECT_EQ(Legal(), Sorted({around[kHexNW], around[kHexW]}));
}

TEST_F(Masks, CivilianPresenceMarksTheTileAndItsNeighbours) {
    Make<TGreatPower>(kRival);
    const int a = T(22, 22);
    const int b = T(22, 24);
    Civilian(kMinerKind, a);
    Civilian(kFarmerKind, b);
    Civilian(kMinerKind, b, kRival);
    At(T(40, 40)).fCivilianPresence = 0x7F; // stale bits go
    map.ComputeCivilianPresence();
    const uint8_t mine = 1 << kPower;
    const uint8_t both = mine | (1 << kRival);
    EXPECT_EQ(At(a).fCivilianPresence, mine);
    EXPECT_EQ(At(b).fCivilianPresence, both);
    EXPECT_EQ(At(T(22, 23)).fCivilianPresence, both); // beside both
    for (const std::int16_t next : HexNeighbours(a)) {
        if (next != T(22, 23)) {
            EXPECT_EQ(At(next).fCivilianPresence, mine);
        }
    }
    EXPECT_EQ(At(T(22, 26)).fCivilianPresence, 0);
    EXPECT_EQ(At(T(40, 40)).fCivilianPresence, 0);
}

} // namespace
} // namespace map_masks_test
