// The map's questions about countries: adjacent provinces and their border tiles, shared
// landmasses with colonies and empire members, reachable provinces, province values and
// land prices.

#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <string>

#include "../engine/EngineTestSupport.h"
#include "../support/PhaseHarness.h"
#include "WorldTestSupport.h"
#include "economy/Country.h"
#include "economy/Tables.h"
#include "economy/TechMgr.h"
#include "services/GameObjects.h"
#include "engine/SimMgr.h"

namespace map_countries_test {

namespace {

std::map<int32_t, std::string> CountryNames() {
    std::map<int32_t, std::string> strings;
    for (int16_t c = 0; c < kCountryCount; ++c) strings[GameStringId(kCountryNameList, c)] = "Land" + std::to_string(c);
    return strings;
}

// An army manager that knows which provinces hold an idle mobile unit.
class IdleArmies : public IArmyMgr {
public:
    void DoLandBattlePhase() override {}
    bool HasNewBattleReport() const override { return false; }
    void DeleteBattleReports() override {}
    int32_t ProvinceArmyValue(int16_t) const override { return 0; }
    bool HasIdleMobileUnit(int16_t province) const override { return province == idle; }
    int16_t idle = -1;
};

// A cleared map whose provinces a test lays out by hand, the countries it adds, and a
// technology manager.
class MapCountries : public ::testing::Test {
protected:
    MapCountries() {
        tech = new TTechMgr();
        SetGameManager(GameManagerKind::kTech, tech);
    }
    ~MapCountries() override {
        ReplaceGameManager(GameManagerKind::kTech, nullptr);
        for (int id = 0; id < kCountryCount; ++id) FreeCountryObject(id);
    }

    // A country of that id with the provinces the map gives it now.
    TCountry& Add(int16_t id, int16_t overlord = kIndependent) {
        auto* country = new TCountry();
        country->Init(id);
        country->SetOverlord(overlord);
        FreeCountryObject(id);
        SetCountryObject(id, country);
        return *country;
    }
    ProvinceRec& Province(int p) { return map.fProvinces[static_cast<size_t>(p)]; }
    // Province p of `owner` on `landmass`, with these neighbours (and border tiles 1000 + n).
    void Lay(int p, int owner, int landmass, std::initializer_list<int> neighbours) {
        ProvinceRec& rec = Province(p);
        rec.fOwner = static_cast<uint8_t>(owner);
        rec.fLandmass = static_cast<int8_t>(landmass);
        rec.fNeighbourCount = 0;
        for (const int n : neighbours) {
            rec.fNeighbours[rec.fNeighbourCount] = static_cast<int16_t>(n);
            rec.fBorderTiles[rec.fNeighbourCount] = static_cast<int16_t>(1000 + n);
            ++rec.fNeighbourCount;
        }
    }
    // A tile of province p with two specials at the given development byte.
    int SpecialTile(int p, int tile, uint8_t first, uint8_t second = kNoSpecial, uint8_t development = 0) {
        TileRec& rec = map.fTiles[static_cast<size_t>(tile)];
        rec.fTerrain = kTerrainOpen;
        rec.fProvince = static_cast<int16_t>(p);
        rec.fSpecials[0] = first;
        rec.fSpecials[1] = second;
        rec.fDevelopment = development;
        ProvinceRec& province = Province(p);
        province.fTiles[province.fTileCount++] = static_cast<int16_t>(tile);
        return tile;
    }
    // Technology 19 is released to the world.
    void ReleaseOil() {
        tech->ScheduleTechs(99);
        const int16_t turn = tech->ReleaseTurn(19);
        h.Sim().fYear = static_cast<int16_t>((turn + 1) / 2);
        h.Sim().fSeason = static_cast<int16_t>(turn % 2 == 1 ? 1 : 2);
        tech->ReleaseTechs();
        ASSERT_TRUE(tech->IsTechAvailable(19));
    }

    TestStrings strings{CountryNames()};
    PhaseHarness h;
    WorldFixture world;
    TMapMgr& map = world.fMap;
    TTechMgr* tech = nullptr;
};

TEST_F(MapCountries, AdjacencyReadsOnlyTheUsedNeighbourSlots) {
    Lay(0, 1, 0, {4, 9});
    Province(0).fNeighbours[2] = 7; // a stale slot beyond the count
    Province(0).fBorderTiles[2] = 77;
    EXPECT_TRUE(map.ProvincesAdjacent(0, 4));
    EXPECT_TRUE(map.ProvincesAdjacent(0, 9));
    EXPECT_FALSE(map.ProvincesAdjacent(0, 7));
    EXPECT_FALSE(map.ProvincesAdjacent(4, 0)); // adjacency is read from the first province
    EXPECT_FALSE(map.ProvincesAdjacent(-1, 0));
    EXPECT_FALSE(map.ProvincesAdjacent(kProvinceCount, 0));
    EXPECT_EQ(map.BorderTileToward(0, 9), 1009);
    EXPECT_EQ(map.BorderTileToward(0, 5), -1);
    EXPECT_EQ(map.BorderTileToward(0, -1), -1); // the empty slots hold -1 too
    EXPECT_EQ(map.BorderTileToward(kProvinceCount, 9), -1);
}

// Great powers 1 and 2; minor 7 is 1's colony, 8 in 2's empire, 9 independent. Landmass 0
// holds 1 alone, landmass 1 the minors 7 and 8, landmass 2 power 2 and minor 9; a province
// of power 3 has no landmass.
TEST_F(MapCountries, LandmassesTouchThroughDependentMinors) {
    Lay(0, 1, 0, {});
    Lay(1, 7, 1, {});
    Lay(2, 8, 1, {});
    Lay(3, 2, 2, {});
    Lay(4, 9, 2, {});
    Lay(5, 3, -1, {});
    Lay(6, 4, -1, {});
    Add(1);
    Add(2);
    Add(3);
    Add(7, kColonyBase + 1);
    Add(8, kEmpireBase + 2);
    Add(9);
    struct Case {
        int a, b;
        bool touch;
    };
    for (const Case c : {Case{1, 2, true},   // 1's colony 7 shares landmass 1 with 2's member 8
                         Case{2, 1, true},
                         Case{1, 9, false},  // 9 stands for itself alone
                         Case{9, 2, true},   // landmass 2
                         Case{7, 8, true},   // minors count only for themselves
                         Case{7, 2, true},   // ... and meet 2 through its member 8
                         Case{1, 1, true},
                         Case{3, 4, false},  // provinces of no landmass never touch
                         Case{3, 3, false},
                         Case{5, 1, false}}) // no land at all
        EXPECT_EQ(map.LandmassesTouch(c.a, c.b), c.touch) << c.a << " and " << c.b;

    // Once 7 is independent, power 1 stands alone on landmass 0.
    Country(7)->SetOverlord(kIndependent);
    EXPECT_FALSE(map.LandmassesTouch(1, 2));
}

// Power 1 holds 0 and 1, its empire member 8 holds 2, its colony 7 holds 3, power 2 holds
// 4 and an island 5; 6 is power 2's inland province beside 4 only.
class Borders : public MapCountries {
protected:
    Borders() {
        Lay(0, 1, 0, {1, 4});
        Lay(1, 1, 0, {0, 2, 3});
        Lay(2, 8, 0, {1, 6});
        Lay(3, 7, 0, {1});
        Lay(4, 2, 0, {0, 6});
        Lay(5, 2, 1, {});
        Lay(6, 2, 0, {4, 2});
        Add(1);
        Add(2);
        Add(7, kColonyBase + 1);
        Add(8, kEmpireBase + 1);
    }
};

TEST_F(Borders, CountriesAndDependentsBorder) {
    EXPECT_TRUE(map.CountriesBorder(1, 2));   // 0 beside 4
    EXPECT_TRUE(map.CountriesBorder(2, 8));   // 6 beside 2
    EXPECT_FALSE(map.CountriesBorder(7, 2));
    EXPECT_FALSE(map.CountriesBorder(5, 1)); // no country 5
    struct Case {
        int province, country;
        bool withDependents, borders;
    };
    for (const Case c : {Case{6, 1, false, false}, // beside 2 of member 8 only
                         Case{6, 1, true, true},
                         Case{4, 1, false, true},
                         Case{1, 7, false, true},
                         Case{6, 7, true, false},  // a minor has no dependents
                         Case{1, 2, true, false},  // a colony is not in the empire: 3 does not count
                         Case{5, 2, false, false},
                         Case{-1, 2, false, false}})
        EXPECT_EQ(map.ProvinceBordersCountry(c.province, c.country, c.withDependents), c.borders)
            << c.province << " / " << c.country << " / " << c.withDependents;
}

TEST_F(Borders, NeighbourListsOfOwnAndEmpireProvinces) {
    TMapMgr::ProvinceNeighbourList out{};
    out.fill(-5);
    ASSERT_EQ(map.NeighboursOwnedBy(1, 1, out), 3);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[1], 2);
    EXPECT_EQ(out[2], 3);
    EXPECT_EQ(out[3], -5); // nothing written past the count
    EXPECT_EQ(map.NeighboursOwnedBy(2, 1, out), 0);
    EXPECT_EQ(map.NeighboursOwnedBy(5, 2, out), 0); // the island has no neighbour

    EXPECT_EQ(map.ProvinceNeighboursOf(2, 1, out, false), 0);
    ASSERT_EQ(map.ProvinceNeighboursOf(2, 1, out, true), 2); // through member 8
    EXPECT_EQ(out[0], 1);
    EXPECT_EQ(out[1], 6);
    EXPECT_EQ(map.ProvinceNeighboursOf(3, 1, out, true), 0); // 3 is a colony's
}

TEST_F(Borders, UnreachableProvincesHaveNoWayByLandOrSea) {
    EXPECT_FALSE(map.ProvinceUnreachable(4, 1)); // beside 1's province 0
    EXPECT_FALSE(map.ProvinceUnreachable(1, 1)); // its own, with neighbours
    EXPECT_TRUE(map.ProvinceUnreachable(6, 1));  // only the member's 2 is beside it
    EXPECT_TRUE(map.ProvinceUnreachable(5, 1));
    EXPECT_TRUE(map.ProvinceUnreachable(5, 2));  // its own island, but no neighbour
    gOcean->CreateZones(2);
    gOcean->GetZoneAt(1)->fCoastalProvinces.push_back(5);
    EXPECT_FALSE(map.ProvinceUnreachable(5, 1)); // a sea zone touches it
}

TEST_F(MapCountries, IdleArmyComesFromTheArmyManager) {
    EXPECT_EQ(map.ProvinceHasIdleArmy(-1), -1);
    EXPECT_EQ(map.ProvinceHasIdleArmy(3), 0); // no army manager: nothing idle
    IdleArmies army;
    army.idle = 3;
    IArmyMgr* previous = Services().armyMgr;
    Services().armyMgr = &army;
    EXPECT_EQ(map.ProvinceHasIdleArmy(3), 1);
    EXPECT_EQ(map.ProvinceHasIdleArmy(4), 0);
    EXPECT_EQ(map.ProvinceHasIdleArmy(kProvinceCount), -1);
    Services().armyMgr = previous;
    EXPECT_EQ(map.ProvinceStrengthFactor(0), 33);
}

// Province 0, with nothing, lies between 1 (cotton at level 2 and gold at mine level 1) and
// 2 (a town with oil at mine level 1).
TEST_F(MapCountries, ProvinceValuesFromSpecialsTownsCapitalsAndNeighbours) {
    Lay(0, 7, 0, {1, 2});
    Lay(1, 7, 0, {0});
    Lay(2, 1, 0, {0});
    SpecialTile(1, 100, kCotton, kGold, 0x12);
    SpecialTile(2, 200, kOil, kNoSpecial, 0x10);
    Province(2).fTownLevel = 1;

    map.ComputeProvinceValues();
    const int cotton = kOutputByLevel[kCotton][2] * kBasePrices[kCotton];
    const int gold = kOutputByLevel[kGold][1] * 200;
    const int own1 = 200 + cotton + gold;
    const int own2 = 200 + 500; // oil counts only once it is in the world
    EXPECT_EQ(Province(0).fValue, 200 + own1 / 10 + own2 / 10);
    EXPECT_EQ(Province(1).fValue, own1 + 200 / 10);
    EXPECT_EQ(Province(2).fValue, own2 + 200 / 10);
    // Every other province is worth 200; the average runs over all 384.
    const int sum = Province(0).fValue + Province(1).fValue + Province(2).fValue + 200 * (kProvinceCount - 3);
    EXPECT_EQ(map.fAverageValue, sum / kProvinceCount);

    // Oil in the world, the minor's capital in 1 and the power's in 2.
    ReleaseOil();
    map.fTiles[150].fProvince = 1;
    Add(7).SetCapitalTile(150);
    Add(1).SetCapitalTile(200);
    map.ComputeProvinceValues();
    const int oil = kOutputByLevel[kOil][1] * kBasePrices[kOil];
    ASSERT_GT(oil, 0);
    EXPECT_EQ(Province(1).fValue, own1 + 2000 + 200 / 10);
    EXPECT_EQ(Province(2).fValue, own2 + oil + 5000 + 200 / 10);
    EXPECT_EQ(Province(0).fValue, 200 + (own1 + 2000) / 10 + (own2 + oil + 5000) / 10);
}

TEST_F(MapCountries, LandPricePerSpecial) {
    struct Case {
        uint8_t first, second;
        int price;
    };
    for (const Case c : {Case{kNoSpecial, kNoSpecial, 0},
                         Case{kCotton, kNoSpecial, 10 * kBasePrices[kCotton]},
                         Case{kNoSpecial, kArms, 10 * kBasePrices[kArms]},
                         Case{kIron, kCoal, 10 * (kBasePrices[kIron] + kBasePrices[kCoal])},
                         Case{kGems, kGold, 7000},
                         Case{kGrain, kFish, 0}, // never traded: no price
                         Case{kLivestock, kWool, 10 * kBasePrices[kWool]}}) {
        SpecialTile(0, 10, c.first, c.second);
        EXPECT_EQ(map.LandPrice(10), c.price) << int{c.first} << " " << int{c.second};
    }
    EXPECT_EQ(map.LandPrice(-1), 0);
}

TEST(MapCountryCentre, ModeZeroMovesTheSmallerSideOfTheSeamAcross) {
    TestWorldHooks hooks;
    WorldFixture world;
    TMapMgr& map = world.fMap;
    PaintSea(map, 0, 0, 60, 108, 23);
    // Four tiles west of the seam (columns 0..3), two east (106, 107): the east ones move to
    // column 0.
    PaintLand(map, 30, 0, 31, 4, 6, 1);
    PaintLand(map, 30, 106, 31, 108, 6, 1);
    EXPECT_EQ(map.CountryCenterTile(6, 0), TileIndex((0 + 1 + 2 + 3 + 0 + 0) / 6, 30));
    // Mode 1 counts the west part a world further east.
    EXPECT_EQ(map.CountryCenterTile(6, 1), TileIndex((108 + 109 + 110 + 111 + 106 + 107) / 6 % 108, 30));
    // With the east side larger, the west tiles move to the last column.
    PaintLand(map, 30, 100, 31, 106, 6, 1);
    EXPECT_EQ(map.CountryCenterTile(6, 0), TileIndex((100 + 101 + 102 + 103 + 104 + 105 + 106 + 107 + 4 * 107) / 12, 30));
}

} // namespace

} // namespace map_countries_test
