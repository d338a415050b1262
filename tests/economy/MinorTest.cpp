// Minor nations: price limits and groups, the capital a new minor takes, the stock its land
// yields, its offers and bids, what its claimants are paid, the deals it refuses, its answers
// to offers, the colony and empire transitions, claims, the civilians it expels or sends
// home, the army it hands to its overlord and takes back, and its saved record.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "../engine/EngineTestSupport.h"
#include "../map/WorldTestSupport.h"
#include "DiplomacyFixture.h"
#include "../support/PhaseHarness.h"
#include "economy/DiplomacyMgr.h"
#include "economy/Tables.h"
#include "economy/GreatPower.h"
#include "economy/Minor.h"
#include "services/GameObjects.h"
#include "engine/SimMgr.h"
#include "services/StringSource.h"
#include "framework/Failure.h"
#include "framework/Random.h"
#include "map/Unit.h"

namespace minor_test {

namespace {

using diplomacy_test::Bytes;

std::map<int32_t, std::string> MinorStrings() {
    std::map<int32_t, std::string> strings;
    for (int16_t c = 0; c < kCountryCount; ++c) {
        strings[GameStringId(kCountryNameList, c)] = "Land" + std::to_string(c);
        strings[GameStringId(static_cast<int16_t>(8000 + c), 0)] = "Capital" + std::to_string(c);
    }
    strings[GameStringId(kColonyTitleList, 0)] = "Colony of [1]";
    return strings;
}

// A minor whose market prices the test sets (every commodity 0 unless set).
class PricedMinor : public TMinor {
public:
    std::map<int16_t, int32_t> prices;
    std::vector<std::pair<int16_t, int16_t>> deals; // (seller, commodity) executed

protected:
    int32_t PriceOf(int16_t commodity) const override {
        const auto found = prices.find(commodity);
        return found == prices.end() ? 0 : found->second;
    }
    void ExecuteDeal(int16_t seller, int16_t, int32_t, int16_t commodity) override {
        deals.emplace_back(seller, commodity);
    }
};

Bytes Record(TMinor& minor) { return diplomacy_test::SavedRecord(minor); }

// False when the minor refused the record.
bool Read(TMinor& minor, const Bytes& bytes) {
    try {
        diplomacy_test::ReadRecord(minor, bytes);
        return true;
    } catch (const TFailure&) {
        return false;
    }
}

// A game with recording services, a diplomacy manager, a cleared map whose tiles a test
// paints, and countries stored straight into the running game's table.
class Minors : public ::testing::Test {
protected:
    Minors() {
        diplomacy = new TDiplomacyMgr();
        diplomacy->Init();
        SetGameManager(GameManagerKind::kDiplomacy, diplomacy);
    }
    ~Minors() override {
        for (int id = 0; id < kCountryCount; ++id) FreeCountryObject(id);
        ReplaceGameManager(GameManagerKind::kDiplomacy, nullptr);
    }

    template <class T = TMinor> T& AddMinor(int16_t id) {
        auto* minor = new T();
        minor->InitMinor(id);
        FreeCountryObject(id);
        SetCountryObject(id, minor);
        return *minor;
    }
    TGreatPower& AddPower(int16_t id) {
        auto* power = new TGreatPower();
        power->Init(id, 0);
        FreeCountryObject(id);
        SetCountryObject(id, power);
        return *power;
    }
    // A land tile of `owner` in `province` (listed among the province's tiles).
    TileRec& Land(int tile, int owner, int province = 0, TTerrain terrain = kTerrainOpen) {
        TileRec& rec = world.fMap.fTiles.at(static_cast<size_t>(tile));
        rec.fTerrain = terrain;
        rec.fOwner = static_cast<uint8_t>(owner);
        rec.fProvince = static_cast<int16_t>(province);
        ProvinceRec& p = world.fMap.fProvinces[static_cast<size_t>(province)];
        p.fOwner = static_cast<uint8_t>(owner);
        p.fTiles[p.fTileCount++] = static_cast<int16_t>(tile);
        return rec;
    }
    TileRec& Sea(int tile) {
        TileRec& rec = world.fMap.fTiles.at(static_cast<size_t>(tile));
        rec.fTerrain = kTerrainSea;
        rec.fOwner = kFirstSeaZoneOwner;
        return rec;
    }
    // A special on a tile, claimed by great power `claim` (255 none).
    void Special(int tile, int commodity, int claim = kOwnerNone, int slot = 0) {
        TileRec& rec = world.fMap.fTiles.at(static_cast<size_t>(tile));
        rec.fSpecials[slot] = static_cast<uint8_t>(commodity);
        rec.fClaim = static_cast<uint8_t>(claim);
    }

    // Develops the tile's special of `commodity` to the lowest level at which the map
    // manager's output of it is `output`.
    void Yield(int tile, int commodity, int output) {
        TileRec& rec = world.fMap.fTiles.at(static_cast<size_t>(tile));
        const auto& row = kOutputByLevel.at(static_cast<size_t>(commodity));
        const auto level = std::find(row.begin(), row.end(), output);
        ASSERT_NE(level, row.end()) << "no level yields " << output;
        const auto value = static_cast<uint8_t>(level - row.begin());
        rec.fDevelopment = IsMinedCommodity(commodity) ? static_cast<uint8_t>(value << 4) : value;
        ASSERT_EQ(world.fMap.TileOutputOf(tile, commodity), output);
    }

    // A civilian of great power `owner` on `tile` (the power's civilian list owns it).
    TCivUnit& Civilian(int16_t owner, int tile) {
        auto* unit = new TCivUnit();
        unit->Init(kMinerKind, static_cast<int16_t>(tile), owner);
        return *unit;
    }
    // A land unit of country `owner` in `province` (the country's army owns it).
    TMilitaryUnit& Soldier(int16_t owner, int province, int16_t type = 1) {
        auto* unit = new TMilitaryUnit();
        unit->Init(type, static_cast<int16_t>(province), owner, 0);
        return *unit;
    }
    // The owners of the civilians on the tile, head first.
    std::vector<int16_t> OwnersOn(int tile) const {
        std::vector<int16_t> owners;
        for (const TCivUnit* unit = world.fMap.fTiles.at(static_cast<size_t>(tile)).fCivilians; unit != nullptr;
             unit = unit->NextOnTile()) {
            owners.push_back(unit->Owner());
        }
        return owners;
    }

    TestStrings strings{MinorStrings()};
    PhaseHarness h;
    RecordingServices& s = h.services;
    WorldFixture world;
    TDiplomacyMgr* diplomacy = nullptr;
};

// --- a new minor ------------------------------------------------------------------------------

TEST(MinorLimits, EachMinorStartsWithItsPriceLimitsAndItsGroup) {
    struct Case {
        int16_t id;
        TMinorPriceLimits limits;
        int16_t groupStart;
    };
    for (const Case& test : {Case{7, {1100, 570, 195, 90, 105, 138, 144}, 7},
                             Case{10, {1250, 615, 135, 66, 141, 144, 111}, 7},
                             Case{12, {1350, 645, 170, 80, 120, 105, 135}, 11},
                             Case{18, {1650, 735, 125, 62, 147, 132, 105}, 15},
                             Case{21, {1800, 770, 140, 68, 138, 123, 117}, 19},
                             Case{22, {1850, 785, 120, 60, 150, 135, 108}, 19}}) {
        SCOPED_TRACE(test.id);
        TMinor minor;
        minor.InitMinor(test.id);
        const TMinorPriceLimits& l = minor.Limits();
        EXPECT_EQ((std::vector<int16_t>{l.wantPrice1, l.wantPrice2, l.sellPrice, l.randomSellPrice, l.coalPrice,
                                        l.ironPrice, l.oilPrice}),
                  (std::vector<int16_t>{test.limits.wantPrice1, test.limits.wantPrice2, test.limits.sellPrice,
                                        test.limits.randomSellPrice, test.limits.coalPrice, test.limits.ironPrice,
                                        test.limits.oilPrice}));
        for (int i = 0; i < kMinorGroupSize; ++i) EXPECT_EQ(minor.Group()[static_cast<size_t>(i)], test.groupStart + i);
        EXPECT_EQ(minor.Wanted1(), kNoWantedGood);
        EXPECT_EQ(minor.Wanted2(), kNoWantedGood);
        EXPECT_EQ(minor.GetStock(kCannedFood), kMinorFoodStock);
    }
}

TEST_F(Minors, TheCapitalIsTheMarkedTileElseASeawardTileElseAnyOwnedTileElseNone) {
    // Minor 7: tiles 2500 (inland) and 1001 (on the coast when the case has one).
    struct Case {
        const char* name;
        bool coast;
        bool marked;
        bool owned;
        std::vector<int32_t> allowed;
    };
    for (const Case& test : {Case{"marked capital wins", true, true, true, {2500}},
                             Case{"a tile with its own sea access", true, false, true, {1001}},
                             Case{"no sea access: any owned tile", false, false, true, {2500, 1001}},
                             Case{"no tile: no capital", false, false, false, {-1}}}) {
        SCOPED_TRACE(test.name);
        world.fMap.ClearWorld();
        if (test.owned) {
            Land(2500, 7, 40).fSite = test.marked ? kSiteNationalCapital : 0;
            Land(1001, 7, 40);
        }
        if (test.coast) { // open sea for two tiles around
            for (const int16_t next : HexNeighbours(1001)) {
                for (const int16_t far : HexNeighbours(next)) {
                    if (far != 1001) Sea(far);
                }
            }
        }
        // A minor of a restored game takes no capital, so the choice can be asked alone.
        gRestoringGame = true;
        TMinor minor;
        minor.InitMinor(7);
        gRestoringGame = false;
        for (uint32_t seed : {1u, 2u, 3u, 4u}) {
            SeedGameRandom(seed);
            const int32_t tile = minor.ChooseCapital();
            EXPECT_NE(std::find(test.allowed.begin(), test.allowed.end(), tile), test.allowed.end()) << tile;
        }
        EXPECT_EQ(world.fMap.fTiles[1001].fSite, 0); // choosing changes no tile
    }
}

TEST_F(Minors, ANewMinorMakesItsChosenTileItsCapitalAndNamesItsProvince) {
    Land(2000, 9, 50, kTerrainForest);
    Special(2000, kTimber);
    TMinor& minor = AddMinor(9);
    EXPECT_EQ(minor.CapitalTile(), 2000); // its only tile, though it has no sea access
    const TileRec& capital = world.fMap.fTiles[2000];
    EXPECT_EQ(capital.fSite, kSiteNationalCapital | kSiteCapitalCity);
    EXPECT_EQ(capital.fTerrain, kTerrainOpen);
    EXPECT_EQ(capital.fSpecials[0], kNoSpecial);
    EXPECT_EQ(world.fMap.fProvinces[50].fCapitalTile, 2000);
    EXPECT_EQ(world.fMap.fProvinces[50].fName, "Capital9");

    TMinor& landless = AddMinor(10);
    EXPECT_EQ(landless.CapitalTile(), -1);
}

// --- the trade phase ----------------------------------------------------------------------------

TEST_F(Minors, TheStockCountsUnclaimedSpecialsAsOneAndClaimedOnesByTheirOutput) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> specials; // (commodity, claimant)
        int16_t output;                            // of each claimed special
        int16_t commodity;
        int16_t stock, unclaimed, claimed, claimedBy1;
    };
    for (const Case& test : {
             Case{"three unclaimed forests yield one timber", {{kTimber, 255}, {kTimber, 255}, {kTimber, 255}}, 0,
                  kTimber, 1, 3, 0, 0},
             Case{"one unclaimed forest yields nothing", {{kTimber, 255}}, 0, kTimber, 0, 1, 0, 0},
             Case{"claimed forest yields its output", {{kTimber, 1}, {kTimber, 255}}, 3, kTimber, 3, 1, 3, 3},
             Case{"unclaimed iron counts one each", {{kIron, 255}, {kIron, 255}}, 0, kIron, 2, 2, 0, 0},
             Case{"claims of two powers", {{kCoal, 1}, {kCoal, 2}, {kCoal, 255}}, 2, kCoal, 5, 1, 4, 2},
             Case{"food starts at five", {}, 0, kCannedFood, 5, 0, 0, 0},
         }) {
        SCOPED_TRACE(test.name);
        world.fMap.ClearWorld();
        TMinor& minor = AddMinor(8);
        int tile = 3000;
        for (const auto& [commodity, claim] : test.specials) {
            Land(tile, 8, 60);
            Special(tile, commodity, claim);
            if (claim != 255) Yield(tile, commodity, test.output);
            ++tile;
        }
        // Alone, the minor looks over the map; in the market's round it finds its tiles in
        // the index made for every minor (a tile of another minor beside them counts not).
        Land(tile, 9, 61);
        Special(tile, test.commodity, 255);
        for (const bool indexed : {false, true}) {
            SCOPED_TRACE(indexed ? "through the index" : "over the map");
            std::optional<TMinor::TTileIndex> index;
            if (indexed) index.emplace();
            minor.PrepareTradeOffers();
            EXPECT_EQ(minor.GetStock(test.commodity), test.stock);
            EXPECT_EQ(minor.UnclaimedSpecials(test.commodity), test.unclaimed);
            EXPECT_EQ(minor.ClaimedOutput(test.commodity), test.claimed);
            EXPECT_EQ(minor.ClaimedOutputBy(test.commodity, 1), test.claimedBy1);
            EXPECT_EQ(minor.GetTradeOrder(test.commodity), 0);
        }
    }
}

TEST_F(Minors, ClaimedGoldAndGemMinesPayTheirClaimantsByRelation) {
    struct Case {
        int16_t commodity;
        int16_t output;
        int16_t relation;
        int32_t paid;
    };
    for (const Case& test : {Case{kGold, 2, 255, 400}, Case{kGold, 3, 128, 3 * 128 * 200 / 255},
                             Case{kGems, 1, 255, 500}, Case{kGems, 2, 100, 2 * 100 * 500 / 255}}) {
        SCOPED_TRACE(test.commodity * 1000 + test.relation);
        world.fMap.ClearWorld();
        TGreatPower& claimant = AddPower(1);
        TGreatPower& other = AddPower(2);
        TMinor& minor = AddMinor(7);
        diplomacy->SetRelation(7, 1, test.relation);
        Land(4000, 7, 70);
        Special(4000, test.commodity, 1);
        Yield(4000, test.commodity, test.output);
        const int32_t before = claimant.Cash();
        minor.PrepareTradeOffers();
        EXPECT_EQ(claimant.Cash() - before, test.paid);
        EXPECT_EQ(other.Cash(), kStartingCash);
        // A second trade phase pays again and counts the same stock.
        minor.PrepareTradeOffers();
        EXPECT_EQ(claimant.Cash() - before, 2 * test.paid);
        EXPECT_EQ(minor.GetStock(test.commodity), test.output);
    }
}

TEST_F(Minors, OffersFollowThePriceLimitsAndColoniesOnlyBid) {
    // Minor 7: sell above 195 (drawn raw material above 90), coal 105, iron 138, oil 144.
    // Stock: 3 of each raw material 0..7 but food (5); 2 of the 3 coal claimed by power 1.
    struct Case {
        const char* name;
        int16_t overlord;
        std::map<int16_t, int32_t> prices;
        std::map<int16_t, int16_t> orders; // commodity -> expected order (others 0)
    };
    const std::map<int16_t, int32_t> cheap{{kCotton, 50}, {kWool, 50}, {kTimber, 50}, {kCoal, 50},
                                          {kIron, 50},   {kHorses, 50}, {kOil, 50}, {kCannedFood, 50}};
    std::map<int16_t, int32_t> dear = cheap;
    for (auto& [c, price] : dear) price = 200;
    std::map<int16_t, int32_t> minerals = cheap;
    minerals[kCoal] = 106;
    minerals[kIron] = 138; // not above its limit
    minerals[kOil] = 145;
    for (const Case& test : {
             Case{"every price low: claimed coal is still offered", kIndependent, cheap, {{kCoal, 2}}},
             Case{"every price above the sell limit", kIndependent, dear,
                  {{kCotton, 3}, {kWool, 3}, {kTimber, 3}, {kCoal, 3}, {kIron, 3}, {kHorses, 3}, {kOil, 3},
                   {kCannedFood, 5}}},
             Case{"coal and oil above their own limits", kIndependent, minerals, {{kCoal, 3}, {kOil, 3}}},
             Case{"a colony offers nothing", kColonyBase + 1, dear, {}},
             Case{"an empire member still offers", kEmpireBase + 1, dear,
                  {{kCotton, 3}, {kWool, 3}, {kTimber, 3}, {kCoal, 3}, {kIron, 3}, {kHorses, 3}, {kOil, 3},
                   {kCannedFood, 5}}},
         }) {
        SCOPED_TRACE(test.name);
        world.fMap.ClearWorld();
        AddPower(1);
        auto& minor = AddMinor<PricedMinor>(7);
        int tile = 5000;
        for (int16_t c = kCotton; c <= kOil; ++c) {
            for (int i = 0; i < (c == kTimber ? 9 : 3); ++i) {
                Land(tile, 7, 80 + tile % 5);
                Special(tile, c, c == kCoal && i < 2 ? 1 : kOwnerNone);
                if (c == kCoal && i < 2) Yield(tile, c, 2 - 2 * i); // claimed output 2
                ++tile;
            }
        }
        minor.PrepareTradeOffers();
        ASSERT_EQ(minor.GetStock(kTimber), 3);
        minor.prices = test.prices;
        for (int16_t good = kClothing; good <= kArms; ++good) minor.prices[good] = 5000; // no bids
        minor.SetOverlord(test.overlord);
        minor.ReviewOffers();
        for (int16_t c = 0; c < kCommodityCount; ++c) {
            const auto found = test.orders.find(c);
            EXPECT_EQ(minor.GetTradeOrder(c), found == test.orders.end() ? 0 : found->second) << c;
        }
        EXPECT_EQ(minor.Wanted1(), kNoWantedGood);
        EXPECT_EQ(minor.Wanted2(), kNoWantedGood);
    }
}

TEST_F(Minors, TheRawMaterialDrawnThisTurnSellsAboveItsOwnLimit) {
    // Only the drawn one of cotton, wool, timber and food is offered at 100 (above 90,
    // below 195): across many turns each of the four is offered alone at some point.
    auto& minor = AddMinor<PricedMinor>(7);
    for (const int16_t c : {kCotton, kWool, kTimber, kCannedFood}) {
        minor.prices[c] = 100;
        minor.SetStock(c, 4);
    }
    std::map<int16_t, int> offered;
    for (int turn = 0; turn < 40; ++turn) {
        SeedGameRandom(static_cast<uint32_t>(turn));
        for (const int16_t c : {kCotton, kWool, kTimber, kCannedFood}) minor.SetStock(c, 4);
        minor.ReviewOffers();
        int count = 0;
        for (const int16_t c : {kCotton, kWool, kTimber, kCannedFood}) {
            if (minor.GetTradeOrder(c) == 4) {
                ++count;
                ++offered[c];
            }
        }
        EXPECT_EQ(count, 1);
        minor.PrepareTradeOffers(); // clears the orders
    }
    EXPECT_EQ(offered.size(), 4u);
}

TEST_F(Minors, BidsGoToTheDrawnGoodWhenCheapEnoughAndToTheFirstOtherBelowTheSecondLimit) {
    // Clothing 1000, the others 500; minor 7's limits are 1100 and 570.
    auto& minor = AddMinor<PricedMinor>(7);
    minor.prices = {{kClothing, 1000}, {kFurniture, 500}, {kHardware, 500}, {kArms, 500}};
    std::map<int16_t, int> firstGoods;
    for (uint32_t seed = 0; seed < 30; ++seed) {
        SeedGameRandom(seed);
        minor.SetWanted1(kNoWantedGood);
        minor.PrepareTradeOffers();
        minor.ReviewOffers();
        const int16_t first = minor.Wanted1();
        ASSERT_GE(first, kClothing);
        ASSERT_LE(first, kArms);
        ++firstGoods[first];
        const int16_t second = first == kFurniture ? kHardware : kFurniture;
        EXPECT_EQ(minor.Wanted2(), second);
        for (int16_t good = kClothing; good <= kArms; ++good) {
            EXPECT_EQ(minor.GetTradeOrder(good), good == first || good == second ? -1 : 0) << good;
        }
        // The next turn's first good differs from this one.
        minor.PrepareTradeOffers();
        minor.ReviewOffers();
        EXPECT_NE(minor.Wanted1(), first);
    }
    EXPECT_EQ(firstGoods.size(), 4u);

    // Every good too dear: no bid at all.
    minor.prices = {{kClothing, 1200}, {kFurniture, 1200}, {kHardware, 1200}, {kArms, 1200}};
    minor.PrepareTradeOffers();
    minor.ReviewOffers();
    EXPECT_EQ(minor.Wanted1(), kNoWantedGood);
    EXPECT_EQ(minor.Wanted2(), kNoWantedGood);
}

TEST(MinorClaimants, AClaimantsShareIsTheLargerOfItsUnitsAndItsShareOfTheStock) {
    struct Case {
        int32_t output, stock, relation, sold, price, share;
    };
    for (const Case& test : {Case{2, 6, 255, 4, 120, 240},  // max(240, 160)
                             Case{2, 6, 128, 4, 120, 120},  // max(120, 80)
                             Case{3, 3, 255, 2, 100, 200},  // the whole stock claimed
                             Case{1, 4, 10, 1, 30, 1},      // max(1, 0)
                             Case{2, 0, 255, 1, 255, 255}}) // no stock: the units alone
    {
        EXPECT_EQ(TMinor::ClaimantShare(test.output, test.stock, test.relation, test.sold, test.price), test.share)
            << test.output << "/" << test.stock << " r" << test.relation;
    }
}

TEST_F(Minors, SellingClaimedRawMaterialPaysEachClaimantAndBooksTheSale) {
    // 6 iron: 4 unclaimed specials, 2 from a mine claimed by power 1 (relation 255) and
    // none by power 2.
    TGreatPower& claimant = AddPower(1);
    TGreatPower& other = AddPower(2);
    TMinor& minor = AddMinor(7);
    diplomacy->SetRelation(7, 1, 255);
    for (int tile = 6000; tile < 6005; ++tile) {
        Land(tile, 7, 90);
        Special(tile, kIron, tile == 6000 ? 1 : kOwnerNone);
    }
    Yield(6000, kIron, 2);
    minor.PrepareTradeOffers();
    ASSERT_EQ(minor.GetStock(kIron), 6);

    minor.PurchaseItem(kIron, -4, 120);
    EXPECT_EQ(claimant.Cash() - kStartingCash, 240);
    EXPECT_EQ(other.Cash(), kStartingCash);
    EXPECT_EQ(minor.Sold(kIron), -4);
    EXPECT_EQ(minor.GetAmtUnsold(kIron), 2);

    minor.PurchaseItem(kCannedFood, -3, 200);
    EXPECT_EQ(minor.GetAmtUnsold(kCannedFood), 2);
    EXPECT_EQ(minor.Cash(), kStartingCash); // the minor's money never moves
}

TEST_F(Minors, BuyingAWantedGoodEndsItsBidAndADealGoesToTheMarketOnlyWhileItBuys) {
    auto& minor = AddMinor<PricedMinor>(7);
    minor.prices = {{kClothing, 2000}, {kFurniture, 2000}, {kHardware, 300}, {kArms, 2000}};
    SeedGameRandom(5);
    minor.ReviewOffers();
    while (minor.Wanted1() != kNoWantedGood) minor.ReviewOffers(); // a dear good was drawn
    ASSERT_EQ(minor.Wanted2(), kHardware);
    EXPECT_EQ(minor.StillBuyingItem(kHardware), 1);
    EXPECT_EQ(minor.ConsiderDeal(2, 3, 300, kHardware), 0);
    minor.PurchaseItem(kHardware, 3, 300);
    EXPECT_EQ(minor.Bought2(), 3);
    EXPECT_EQ(minor.StillBuyingItem(kHardware), 0);
    EXPECT_EQ(minor.ConsiderDeal(2, 3, 300, kHardware), 0);
    EXPECT_EQ(minor.deals, (std::vector<std::pair<int16_t, int16_t>>{{2, kHardware}}));
}

TEST_F(Minors, ADealWithInconsistentValuesIsRefusedAndChangesNothing) {
    TGreatPower& claimant = AddPower(1);
    TMinor& minor = AddMinor(7);
    Land(6100, 7, 91);
    Special(6100, kWool, 1);
    Yield(6100, kWool, 2);
    minor.PrepareTradeOffers();
    minor.SetWanted1(kClothing);
    const Bytes before = Record(minor);
    const int32_t cash = claimant.Cash();

    struct Case {
        const char* name;
        int16_t commodity;
        int16_t units;
    };
    for (const Case& test : {Case{"a good it does not want", kArms, 2}, Case{"more wool than its stock", kWool, -3},
                             Case{"more food than its stock", kCannedFood, -6}}) {
        SCOPED_TRACE(test.name);
        EXPECT_NO_THROW(minor.PurchaseItem(test.commodity, test.units, 100));
        EXPECT_EQ(Record(minor), before);
        EXPECT_EQ(claimant.Cash(), cash);
    }
    for (const int16_t commodity : std::initializer_list<int16_t>{kWool, kSteel, kArms, -1, 40}) {
        EXPECT_NO_THROW(EXPECT_EQ(minor.StillBuyingItem(commodity), 0)) << commodity;
        EXPECT_EQ(minor.ConsiderDeal(1, 2, 100, commodity), 0);
    }
    EXPECT_EQ(Record(minor), before);
}

// --- diplomacy ---------------------------------------------------------------------------------

TEST_F(Minors, AnInvitationIsAcceptedOnlyWithAHighRelationWellAboveEveryOtherPowers) {
    enum Answer { kRefused, kJoined, kAskedToFight };
    struct Case {
        const char* name;
        int16_t relation, rival;
        bool atWarWithThird; // the minor fights power 3, which the inviter does not
        Answer answer;
    };
    for (const Case& test : {Case{"a lead of 5 is too little", 250, 245, false, kRefused},
                             Case{"a lead of 10 is enough", 250, 240, false, kJoined},
                             Case{"249 is too low", 249, 100, false, kRefused},
                             Case{"a war the inviter does not fight", 250, 240, true, kAskedToFight}}) {
        SCOPED_TRACE(test.name);
        world.fMap.ClearWorld();
        TGreatPower& inviter = AddPower(1);
        AddPower(2);
        AddPower(3);
        TMinor& minor = AddMinor(7);
        diplomacy->InitNewGame();
        diplomacy->SetRelation(7, 1, test.relation);
        diplomacy->SetRelation(7, 2, test.rival);
        diplomacy->SetRelation(7, 3, 100);
        if (test.atWarWithThird) diplomacy->SetStatus(7, 3, kStatusWar, 0);
        s.TakeLog();
        minor.ReceiveOffer(1, 301);
        const CallLog log = s.TakeLog();
        EXPECT_EQ(minor.Overlord(), test.answer == kJoined ? kEmpireBase + 1 : kIndependent);
        EXPECT_EQ(inviter.RewardState(10), test.answer == kJoined ? '2' : '\0');
        const bool joinedNews = std::find(log.begin(), log.end(), "RecordTreatyEvent 3 7 1 0") != log.end();
        const bool refusedNews = std::find(log.begin(), log.end(), "RecordTreatyEvent 9 7 1 0") != log.end();
        EXPECT_EQ(joinedNews, test.answer == kJoined);
        EXPECT_EQ(refusedNews, test.answer == kRefused);
        // A refusal is told as -301; joining as the notice that the minor came under it.
        ASSERT_EQ(inviter.Notices().GetCount(), test.answer == kAskedToFight ? 0 : 1);
        if (test.answer != kAskedToFight) {
            EXPECT_EQ(inviter.NoticeAt(0).code, test.answer == kRefused ? -301 : 301);
        }
        ASSERT_EQ(inviter.ReceivedOffers().GetCount(), test.answer == kAskedToFight ? 1 : 0);
        if (test.answer == kAskedToFight) {
            EXPECT_EQ(inviter.ReceivedOfferAt(0).code, 306);
            EXPECT_EQ(inviter.ReceivedOfferAt(0).country, 7);
        }
    }
}

// A power grants money to a minor and invites it in the same turn. The turn hands the grant
// over, then the minor accepts and joins the power's empire: the grant stays given, so the
// power is not paid back what the minor keeps and nothing stays committed; a rival's grant
// to the minor, which that turn no longer hands over, comes back to the rival.
TEST_F(Minors, AGrantHandedOverBeforeAnAcceptedInvitationStaysGiven) {
    TGreatPower& inviter = AddPower(1);
    TGreatPower& rival = AddPower(3);
    TMinor& minor = AddMinor(7);
    diplomacy->InitNewGame();
    diplomacy->SetContact(kContactEmbassy, 1, 7);
    diplomacy->SetRelation(7, 1, 255);
    diplomacy->SetRelation(7, 3, 100);
    for (TGreatPower* power : {&inviter, &rival}) {
        power->SetCash(10000);
        ASSERT_TRUE(power->Grant(7, 1000));
    }
    ASSERT_TRUE(inviter.SetDiplomacyPolicy(7, kInvite));
    const int32_t minorCash = minor.Cash();

    diplomacy->ResolveTurn();
    ASSERT_EQ(minor.Overlord(), kEmpireBase + 1);
    EXPECT_EQ(minor.Cash(), minorCash + 1000) << "only the inviter's grant was handed over";
    EXPECT_EQ(inviter.Cash(), 9000);
    EXPECT_EQ(inviter.CommittedGrants(), 0);
    EXPECT_EQ(inviter.GrantTo(7), -1);
    EXPECT_EQ(rival.Cash(), 10000);
    EXPECT_EQ(rival.CommittedGrants(), 0);
    EXPECT_EQ(rival.GrantTo(7), -1);
}

TEST_F(Minors, TreatyOffersAreSignedAtOnce) {
    TGreatPower& power = AddPower(3);
    TMinor& minor = AddMinor(12);
    diplomacy->InitNewGame();
    s.TakeLog();
    minor.ReceiveOffer(3, 303);
    EXPECT_EQ(diplomacy->GetStatus(12, 3), kStatusNonAggression);
    minor.ReceiveOffer(3, 304);
    EXPECT_EQ(diplomacy->GetStatus(12, 3), kStatusNone); // peace
    minor.ReceiveOffer(3, 302); // not answered
    EXPECT_EQ(s.TakeLog(), (CallLog{"RecordTreatyEvent 5 12 3 0", "RecordTreatyEvent 2 12 3 0"}));
    ASSERT_EQ(power.Notices().GetCount(), 2);
    EXPECT_EQ(power.NoticeAt(0).code, 303);
    EXPECT_EQ(power.NoticeAt(1).code, 304);
}

TEST_F(Minors, BoycottingOrBeingAttackedDropsTheClaimsOfBoycottedPowers) {
    TGreatPower& boycotted = AddPower(1);
    TGreatPower& welcome = AddPower(2);
    TMinor& minor = AddMinor(7);
    Land(4200, 7, 100);
    Land(4201, 7, 100);
    Special(4200, kIron, 1);
    Special(4201, kCoal, 2);
    minor.SetTradePolicyOf(1, kBoycott);
    EXPECT_EQ(world.fMap.fTiles[4200].fClaim, kOwnerNone);
    EXPECT_EQ(world.fMap.fTiles[4201].fClaim, 2);
    ASSERT_EQ(boycotted.Notices().GetCount(), 1);
    EXPECT_EQ(boycotted.NoticeAt(0).code, 311);
    EXPECT_EQ(welcome.Notices().GetCount(), 0);

    // A war declared on the minor drops the claims of whoever it boycotts by then.
    Special(4200, kIron, 1);
    minor.AddDiplomacyNotice(1, 305);
    EXPECT_EQ(world.fMap.fTiles[4200].fClaim, kOwnerNone);
    EXPECT_EQ(boycotted.Notices().GetCount(), 2);
}

// --- overlords -------------------------------------------------------------------------------------

TEST_F(Minors, AMemberThatBecomesAColonyHandsItsOtherProvinceBackAndBoycottsTheOtherPowers) {
    TGreatPower& former = AddPower(2);
    TGreatPower& conqueror = AddPower(1);
    AddPower(4);
    Land(4300, 8, 110).fSite = kSiteNationalCapital;
    Land(4400, 8, 111);
    Special(4400, kIron, 4);
    TMinor& minor = AddMinor(8);
    ASSERT_EQ(minor.CapitalTile(), 4300);
    ASSERT_EQ(minor.Provinces().Values(), (std::vector<int32_t>{110, 111}));
    minor.SetOverlord(kEmpireBase + 2);

    minor.BecomeColonyOf(1);
    EXPECT_EQ(minor.Overlord(), kColonyBase + 1);
    EXPECT_EQ(minor.Provinces().Values(), (std::vector<int32_t>{110}));
    EXPECT_EQ(former.Provinces().Values(), (std::vector<int32_t>{111}));
    EXPECT_EQ(world.fMap.fProvinces[111].fOwner, 2);
    EXPECT_EQ(world.fMap.fTiles[4400].fOwner, 2);
    EXPECT_EQ(world.fMap.fTiles[4400].fClaim, kOwnerNone); // the claims of the province it gave up
    EXPECT_EQ(minor.TradePolicyTo(2), kBoycott);
    EXPECT_EQ(minor.TradePolicyTo(4), kBoycott);
    EXPECT_EQ(minor.TradePolicyTo(1), kNormalTrade);
    EXPECT_EQ(world.fMap.fTiles[4300].fSite & 0x17, 0x17);
    EXPECT_EQ(conqueror.RewardState(6), '2');
    EXPECT_EQ(conqueror.RewardValue(6), 8);
}

TEST_F(Minors, JoiningAnEmpireTakesTheMastersBoycottsAndRelationsAndEarnsItsReward) {
    TGreatPower& master = AddPower(1);
    AddPower(3);
    TMinor& minor = AddMinor(15);
    diplomacy->InitNewGame();
    master.SetTradePolicyOf(3, kBoycott);
    diplomacy->SetRelation(1, 3, 40);
    master.SetRewardState(10, '3'); // already in effect: not granted again
    minor.ChangeOverlord(1, kJoinEmpire);
    EXPECT_EQ(minor.Overlord(), kEmpireBase + 1);
    EXPECT_EQ(minor.TradePolicyTo(3), kBoycott);
    EXPECT_EQ(diplomacy->Relation(15, 3), diplomacy->Relation(1, 3));
    EXPECT_EQ(master.RewardState(10), '3');

    minor.RestoreIndependence();
    EXPECT_EQ(minor.Overlord(), kIndependent);
    EXPECT_EQ(minor.ArmySize(), 0);
}

// --- civilians and armies ----------------------------------------------------------------------------

// The units of the list, in list order, after checking that each one names the list's
// country as its owner.
std::vector<const TUnit*> ArmyOf(const TCountry& country) {
    std::vector<const TUnit*> units;
    for (int32_t i = 1; i <= country.Army().GetCount(); ++i) {
        const auto* unit = dynamic_cast<const TUnit*>(country.Army().At(i));
        EXPECT_NE(unit, nullptr);
        if (unit == nullptr) continue;
        EXPECT_EQ(unit->Owner(), country.Id());
        units.push_back(unit);
    }
    return units;
}

// Minor 7 owns province 100 (tile 4200) and 101 (tile 4300). Power 1 is at war with power
// 3, power 4 with the minor; power 2 is at peace with everyone. The master of a single
// province is its owner; for every province it is the minor's overlord, or the minor.
TEST_F(Minors, CiviliansOfThePowersAtWarWithTheMasterAreExpelledAndFreed) {
    for (const int16_t g : {1, 2, 3, 4}) AddPower(g);
    Land(4200, 7, 100);
    Land(4300, 7, 101);
    TMinor& minor = AddMinor(7);
    diplomacy->SetStatus(1, 3, kStatusWar, 0);
    diplomacy->SetStatus(4, 7, kStatusWar, 0);

    struct Case {
        const char* name;
        int16_t province;
        int16_t overlord;
        int16_t provinceOwner; // of province 100
        std::vector<int16_t> left4200;
        std::vector<int16_t> left4300;
    };
    for (const Case& test : {Case{"one province: enemies of its new owner", 100, kIndependent, 3, {4, 2}, {1}},
                             Case{"every province: enemies of the overlord", -1, kEmpireBase + 3, 7, {4, 2}, {}},
                             Case{"every province: enemies of the minor", -1, kIndependent, 7, {1, 2}, {1}}}) {
        SCOPED_TRACE(test.name);
        minor.SetOverlord(test.overlord);
        world.fMap.fProvinces[100].fOwner = static_cast<uint8_t>(test.provinceOwner);
        Civilian(2, 4200);
        Civilian(1, 4200);
        Civilian(4, 4200);
        Civilian(1, 4300);

        minor.ExpelEnemyCivilians(test.province);
        EXPECT_EQ(OwnersOn(4200), test.left4200);
        EXPECT_EQ(OwnersOn(4300), test.left4300);
        // The expelled are freed: their owners' lists hold only those still standing.
        for (const int16_t g : {1, 2, 4}) {
            const auto standing = std::count(test.left4200.begin(), test.left4200.end(), g) +
                                  std::count(test.left4300.begin(), test.left4300.end(), g);
            EXPECT_EQ(GreatPowerCountry(g)->Civilians().GetCount(), standing) << "power " << g;
        }
        for (const int16_t g : {1, 2, 4}) GreatPowerCountry(g)->Civilians().FreeAll();
    }
}

// Same land; the capitals of powers 1, 2 and 3 are tiles 10, 20 and 30. Power 1 and
// power 3 embargo each other, power 2 and the minor.
TEST_F(Minors, ForeignCiviliansUnderEmbargoOrAllOfThemGoToTheirCapitalTile) {
    for (const int16_t g : {1, 2, 3}) AddPower(g).SetCapitalTile(g * 10);
    Land(4200, 7, 100);
    Land(4300, 7, 101);
    TMinor& minor = AddMinor(7);
    Country(3)->SetTradePolicyOf(1, kBoycott);
    Country(2)->SetTradePolicyOf(7, kBoycott);

    struct Case {
        const char* name;
        int16_t province;
        bool all;
        int16_t overlord;
        int16_t provinceOwner; // of province 100
        // Where each power's civilians from tiles 4200 and 4300 stand afterwards.
        std::map<int16_t, std::pair<int, int>> tilesOf;
    };
    for (const Case& test :
         {Case{"every province of a member: the overlord's embargoes", -1, false, kEmpireBase + 3, 7,
               {{1, {10, 10}}, {2, {4200, 4300}}, {3, {4200, 4300}}}},
          Case{"every province of an independent minor: its own embargoes", -1, false, kIndependent, 7,
               {{1, {4200, 4300}}, {2, {20, 20}}, {3, {4200, 4300}}}},
          Case{"one province, all: every power but its owner", 100, true, kIndependent, 3,
               {{1, {10, 4300}}, {2, {20, 4300}}, {3, {4200, 4300}}}}}) {
        SCOPED_TRACE(test.name);
        minor.SetOverlord(test.overlord);
        world.fMap.fProvinces[100].fOwner = static_cast<uint8_t>(test.provinceOwner);
        std::map<int16_t, std::vector<TCivUnit*>> placed;
        for (const int16_t g : {1, 2, 3}) placed[g] = {&Civilian(g, 4200), &Civilian(g, 4300)};

        minor.SendHomeForeignCivilians(test.province, test.all);
        for (const auto& [g, tiles] : test.tilesOf) {
            SCOPED_TRACE(g);
            const std::vector<TCivUnit*>& units = placed[g];
            EXPECT_EQ(units[0]->Location(), tiles.first);
            EXPECT_EQ(units[1]->Location(), tiles.second);
            EXPECT_EQ(GreatPowerCountry(g)->Civilians().GetCount(), 2); // nobody is freed
        }
        for (const int16_t g : {1, 2, 3}) GreatPowerCountry(g)->Civilians().FreeAll();
    }
}

TEST_F(Minors, BoycottingAPowerSendsItsCiviliansHome) {
    AddPower(1).SetCapitalTile(10);
    AddPower(2).SetCapitalTile(20);
    Land(4200, 7, 100);
    TMinor& minor = AddMinor(7);
    TCivUnit& boycotted = Civilian(1, 4200);
    TCivUnit& welcome = Civilian(2, 4200);
    minor.SetTradePolicyOf(1, kBoycott);
    EXPECT_EQ(boycotted.Location(), 10);
    EXPECT_EQ(OwnersOn(10), (std::vector<int16_t>{1}));
    EXPECT_EQ(welcome.Location(), 4200);
    EXPECT_EQ(OwnersOn(4200), (std::vector<int16_t>{2}));
}

// Minor 7 owns provinces 100 and 101; power 1 owns province 50.
TEST_F(Minors, TheArmyPassesToTheOverlordAndItsUnitsInTheMinorsProvincesComeBack) {
    TGreatPower& master = AddPower(1);
    TGreatPower& other = AddPower(2);
    Land(4200, 7, 100);
    Land(4300, 7, 101);
    Land(1000, 1, 50);
    TMinor& minor = AddMinor(7);
    diplomacy->InitNewGame();
    const TUnit* before = &Soldier(1, 50);
    const TUnit* first = &Soldier(7, 100);
    const TUnit* second = &Soldier(7, 100, 9);
    TMilitaryUnit& third = Soldier(7, 101);
    const TUnit* stranger = &Soldier(2, 100);

    minor.ChangeOverlord(1, kJoinEmpire);
    EXPECT_TRUE(ArmyOf(minor).empty());
    EXPECT_EQ(ArmyOf(master), (std::vector<const TUnit*>{before, first, second, &third}));
    EXPECT_EQ(first->Location(), 100); // the units stay where they stand
    EXPECT_EQ(third.Location(), 101);
    EXPECT_EQ(ArmyOf(other), (std::vector<const TUnit*>{stranger}));

    // One of them leaves for the master's land; the master raises one in the minor's.
    third.MoveTo(50);
    const TUnit* raised = &Soldier(1, 101);
    minor.RestoreIndependence();
    EXPECT_EQ(ArmyOf(minor), (std::vector<const TUnit*>{first, second, raised}));
    EXPECT_EQ(ArmyOf(master), (std::vector<const TUnit*>{before, &third}));
    EXPECT_EQ(ArmyOf(other), (std::vector<const TUnit*>{stranger}));
}

// --- the saved record --------------------------------------------------------------------------------

TEST_F(Minors, TheRecordReadsBackAndABadOneIsRefusedWithoutChangingTheMinor) {
    TMinor& minor = AddMinor(13);
    minor.SetStock(kIron, 7);
    minor.SetWanted1(kArms);
    minor.PurchaseItem(kArms, 2, 900);
    const Bytes good = Record(minor);

    TMinor copy;
    copy.InitMinor(13);
    ASSERT_TRUE(Read(copy, good));
    EXPECT_EQ(Record(copy), good);
    EXPECT_EQ(copy.GetStock(kIron), 7);
    EXPECT_EQ(copy.Bought1(), 2);

    // Offsets from the end: group (8), then the eleven raw shorts (22) before it.
    const size_t groupAt = good.size() - 8;
    const size_t wanted1At = groupAt - 8;
    const size_t soldAt = wanted1At - 14 - 46;
    struct Case {
        const char* name;
        size_t at;
        std::vector<uint8_t> bytes;
    };
    for (const Case& test : {Case{"a group that is not its own", groupAt, {0, 7}},
                             Case{"a wanted good that is no finished good", wanted1At, {5, 0}},
                             Case{"sold beyond the stock", soldAt + 2 * kIron, {0xFF, 0xF0}},
                             Case{"a negative stock", soldAt - 92 + 2 * kCoal, {0xFF, 0xFF}},
                             Case{"a negative price limit", wanted1At - 14, {0x00, 0x80}}}) {
        SCOPED_TRACE(test.name);
        Bytes bad = good;
        std::copy(test.bytes.begin(), test.bytes.end(), bad.begin() + static_cast<std::ptrdiff_t>(test.at));
        EXPECT_FALSE(Read(copy, bad));
        EXPECT_EQ(Record(copy), good);
    }
    Bytes shortened(good.begin(), good.end() - 1);
    EXPECT_FALSE(Read(copy, shortened));
    EXPECT_EQ(Record(copy), good);
}

TEST_F(Minors, AnOldRecordCarriesTheUnclaimedSpecials) {
    TMinor& minor = AddMinor(20);
    Bytes old = Record(minor);
    for (int16_t c = 0; c < kCommodityCount; ++c) {
        old.push_back(0);
        old.push_back(static_cast<uint8_t>(c));
    }
    TMinor copy;
    copy.InitMinor(20);
    gStreamVersion = kMinorRecordVersionNoSpecials - 1;
    const bool read = Read(copy, old);
    gStreamVersion = -1;
    ASSERT_TRUE(read);
    EXPECT_EQ(copy.UnclaimedSpecials(kOil), kOil);
    EXPECT_EQ(copy.UnclaimedSpecials(kGold), kGold);
}

} // namespace

} // namespace minor_test
