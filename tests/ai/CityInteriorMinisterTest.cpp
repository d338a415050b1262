// The city interior minister on a computer power's city (NationsGame's landed game):
// goods brought in from the railways, the caps on what it orders, recruiting, the
// treasury's reserve, the expansions, its saved record for each personality, twenty city
// turns in a row, and the capital site on a generated map.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "../economy/NationsGame.h"
#include "../framework/FrameworkTestSupport.h"
#include "../framework/MemoryStreamSupport.h"
#include "ai/AutoGreatPower.h"
#include "ai/CityInteriorMinister.h"
#include "economy/City.h"
#include "economy/EconomyHooks.h"
#include "economy/Population.h"
#include "economy/ProductionOrder.h"
#include "framework/Random.h"
#include "map/HexGeometry.h"
#include "map/MapMgr.h"
#include "map/MapRecords.h"

namespace city_interior_minister_test {

namespace {

constexpr int16_t kPower = 3;

struct MinisterDeleter {
    void operator()(TMinister* minister) const { FreeObject(minister); }
};
using Owned = std::unique_ptr<TMinister, MinisterDeleter>;

class CityMinisters : public NationsGame {
protected:
    void SetUp() override {
        BuildLandedGame();
        power = dynamic_cast<TAutoGreatPower*>(GreatPowerCountry(kPower));
        ASSERT_NE(power, nullptr);
        minister = power->InteriorMinister();
        ASSERT_NE(minister, nullptr);
        city = power->City();
        ASSERT_NE(city, nullptr);
        for (int16_t c = 0; c < kCommodityCount; ++c) {
            power->SetTransport(c, 0);
            power->SetSupply(c, 0);
        }
    }

    // The turn number the simulation manager reports.
    void SetTurn(int16_t turn) {
        h.Sim().fYear = static_cast<int16_t>((turn + 1) / 2);
        h.Sim().fSeason = turn % 2 != 0 ? int16_t{0} : int16_t{3};
        ASSERT_EQ(h.Sim().TurnNumber(), turn);
    }

    void SetWorkers(int16_t untrained, int16_t trained, int16_t expert) {
        city->Population()->SetWorkers(untrained, trained, expert);
    }

    StreamBytes Record(TMinister& m) {
        MemoryBlockStream block;
        block.Open();
        m.WriteTo(block.Stream());
        return block.Written();
    }

    TAutoGreatPower* power = nullptr;
    TCityInteriorMinister* minister = nullptr;
    TCity* city = nullptr;
};

TEST_F(CityMinisters, RequisitionBringsInWhatTheRailCarriesAndNotesWhatIsMissing) {
    struct Case {
        const char* what;
        int16_t commodity, amount, flags, stock, supply, capacity;
        int16_t got, stockAfter, transportWanted, supplyWanted;
        int32_t cash;
    };
    const std::vector<Case> cases = {
        {"stock covers it", kCotton, 5, 7, 5, 9, 10, 5, 5, 0, 0, 0},
        {"rail short, flag 1", kCotton, 10, 1, 0, 10, 4, 4, 4, 6, 0, 0},
        {"rail short, no flag 1", kCotton, 10, 2, 0, 10, 4, 4, 4, 0, 0, 0},
        {"supply short, flag 2", kCotton, 10, 2, 2, 3, 20, 5, 5, 0, 5, 0},
        {"supply short, no flag 2", kCotton, 10, 1, 2, 3, 20, 5, 5, 0, 0, 0},
        {"both short, flags 7", kCotton, 10, 7, 0, 6, 4, 4, 4, 2, 4, 0},
        {"flag 8 ignores the stock", kWool, 3, 8, 10, 5, 10, 3, 13, 0, 0, 0},
        {"gold becomes cash", kGold, 5, 1, 0, 5, 10, 5, 0, 0, 0, 1000},
        {"gold over a short rail", kGold, 5, 1, 0, 5, 2, 2, 0, 3, 0, 400},
        {"gems become cash", kGems, 2, 8, 0, 9, 10, 2, 0, 0, 0, 1000},
    };
    for (const Case& c : cases) {
        for (int16_t k = 0; k < kCommodityCount; ++k) power->SetTransport(k, 0);
        power->SetTransportCapacity(c.capacity);
        power->SetSupply(c.commodity, c.supply);
        city->SetStock(c.commodity, c.stock);
        minister->SetWanted(kOrderTransportCap, 0);
        minister->SetWanted(c.commodity, 0);
        power->SetCash(0);
        EXPECT_EQ(minister->Requisition(c.commodity, c.amount, c.flags), c.got) << c.what;
        EXPECT_EQ(city->Stock(c.commodity), c.stockAfter) << c.what;
        EXPECT_EQ(minister->Wanted(kOrderTransportCap), c.transportWanted) << c.what;
        EXPECT_EQ(minister->Wanted(c.commodity), c.supplyWanted) << c.what;
        EXPECT_EQ(power->Cash(), c.cash) << c.what;
        EXPECT_LE(power->TransportUsed(), power->TransportCapacity()) << c.what;
    }
    // The counters saturate instead of wrapping in a long game.
    for (int16_t k = 0; k < kCommodityCount; ++k) power->SetTransport(k, 0);
    power->SetTransportCapacity(2);
    power->SetSupply(kIron, 10);
    city->SetStock(kIron, 0);
    minister->SetWanted(kIron, 32760);
    minister->SetWanted(kOrderTransportCap, 32765);
    EXPECT_EQ(minister->Requisition(kIron, 30, 7), 2);
    EXPECT_EQ(minister->Wanted(kIron), INT16_MAX);
    EXPECT_EQ(minister->Wanted(kOrderTransportCap), INT16_MAX);
}

TEST_F(CityMinisters, WantedAmountsAreCappedByTheBuildingAndTheNewWorkers) {
    SetWorkers(20, 10, 5);
    for (int16_t b = kTextileMill; b <= kOilRefinery; ++b) city->SetBuildingLevel(b, static_cast<int16_t>(b % 3));
    for (int16_t k = kFabric; k <= kArms; ++k) {
        auto* item = dynamic_cast<TItemOrder*>(city->Order(k));
        if (item == nullptr) continue;
        minister->SetWanted(k, 50);
        minister->PlaceOrder(k);
        const int cap = 2 * city->GetBuildingLevel(item->fBuilding) + 2;
        EXPECT_LE(minister->Wanted(k), cap) << k;
        EXPECT_LE(minister->Wanted(k) + item->Quantity(), cap) << k;
        EXPECT_GE(minister->Wanted(k), 0) << k;
    }
    city->SetStock(kGrain, 50);
    city->SetStock(kProduce, 50);
    city->SetStock(kLivestock, 50);
    for (const int16_t newWorkers : {0, 3}) {
        minister->SetWanted(kOrderNewPop, newWorkers);
        minister->SetWanted(kCannedFood, 20);
        minister->PlaceOrder(kCannedFood);
        // The cannery works in pairs: an odd wish is made up to the next pair.
        EXPECT_LE(minister->Wanted(kCannedFood), newWorkers);
        EXPECT_LE(city->Order(kCannedFood)->Quantity(), (newWorkers + 1) / 2 * 2);
        EXPECT_GT(city->Order(kCannedFood)->Quantity(), newWorkers == 0 ? -1 : 0) << "the food is there";
        city->Order(kCannedFood)->SetQuantity(0);
    }
}

TEST_F(CityMinisters, ACityOfFewerThanSevenWorkersRecruitsNobodyAndAsksForTwo) {
    struct Case {
        int16_t untrained;
        bool recruits;
    };
    for (const Case c : {Case{3, false}, Case{6, false}, Case{7, true}}) {
        SetTurn(9);
        SetWorkers(c.untrained, 0, 0);
        city->SetStock(kPaper, 20);
        city->SetStock(kArms, 20);
        city->SetStock(kHorses, 20);
        minister->SetWanted(kOrderNewPop, 0);
        minister->SetCivilianRequest(1);
        minister->RequestMilitaryUnit(kStartingUnitOrderTypes[0]);
        power->SetCash(100000);
        minister->PlaceUnitOrders();
        int16_t recruited = 0;
        for (int16_t k = kFirstUnitOrder; k <= kLastCivilianOrder; ++k) {
            if (const TProductionOrder* order = city->Order(k)) recruited = static_cast<int16_t>(recruited + order->Quantity());
        }
        if (c.recruits) {
            EXPECT_EQ(minister->Wanted(kOrderNewPop), 0) << c.untrained;
            EXPECT_EQ(minister->CivilianRequest(), kNoRequest) << "the request was placed";
        } else {
            EXPECT_EQ(recruited, 0) << c.untrained;
            EXPECT_EQ(minister->Wanted(kOrderNewPop), 2) << c.untrained;
            EXPECT_EQ(minister->CivilianRequest(), 1) << "the request waits";
        }
        EXPECT_EQ(minister->Requests().Count(), 0) << "the request list is emptied either way";
        for (int16_t k = kFirstUnitOrder; k <= kLastCivilianOrder; ++k) {
            if (TProductionOrder* order = city->Order(k)) order->SetQuantity(0);
        }
    }
    // A wish for new workers already made is kept.
    SetWorkers(3, 0, 0);
    minister->SetWanted(kOrderNewPop, 4);
    minister->PlaceUnitOrders();
    EXPECT_EQ(minister->Wanted(kOrderNewPop), 4);
}

// Short of labour, the city trains workers in two rounds: a new trainee while the untrained
// workers, less those the minister already wished to train, number three or more, each new
// trainee leaving one untrained worker fewer.
TEST_F(CityMinisters, ALaborShortageTrainsWhileThreeUntrainedWorkersStayBeyondTheWish) {
    struct Case {
        const char* what;
        int16_t untrained;
        int16_t wished;   // trainees wished before the shortage was seen
        int16_t trainees; // the training order afterwards
    };
    const Case cases[] = {
        {"four beyond the wish: two more", 7, 3, 5},
        {"five free: two", 5, 0, 2},
        {"three free: one", 3, 0, 1},
        {"two free: none", 2, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        city->Order(kOrderTrained)->SetQuantity(0); // (gives back what the last case used)
        SetWorkers(c.untrained, 0, 0);
        city->SetStock(kPaper, 50);
        power->SetCash(100000);
        minister->SetWanted(kOrderTrained, c.wished);
        minister->SetWanted(kOrderNewPop, 0);
        minister->SetLaborShortage(6);
        minister->HandleLabor();
        EXPECT_EQ(city->Order(kOrderTrained)->Quantity(), c.trainees);
    }
}

// Records the ships the shipyard launches.
class LaunchedShips : public TEconomyHooks {
public:
    LaunchedShips() { SetEconomyHooks(this); }
    ~LaunchedShips() override { SetEconomyHooks(nullptr); }
    LaunchedShips(const LaunchedShips&) = delete;
    LaunchedShips& operator=(const LaunchedShips&) = delete;
    int16_t CapitalPortZone(int16_t /*owner*/) override { return kPortZone; }
    void NewShip(int16_t shipClass, int16_t zone, int16_t owner) override { ships.emplace_back(shipClass, zone, owner); }

    static constexpr int16_t kPortZone = 17;
    std::vector<std::tuple<int16_t, int16_t, int16_t>> ships; // class, zone, owner
};

// A warship the missions asked for waits for the fourth year, is then ordered from the
// warehouse and launched in the capital's port when the city's recruits complete; without
// all its materials nothing is built and its arms are kept back from the army for a turn.
TEST_F(CityMinisters, ARequestedWarshipIsBuiltFromTheWarehouseFromTheFourthYear) {
    constexpr int16_t kClass = 4;
    constexpr int16_t kSlot = kFirstShipOrder + 5; // the slot of class 4
    ASSERT_EQ(city->Order(kSlot)->Product(), kClass);
    LaunchedShips launched;
    SetWorkers(10, 2, 1);
    for (int16_t k = kFirstShipOrder; k <= kLastShipOrder; ++k) minister->SetWanted(k, 0);
    const auto stock = [&](int16_t lumber, int16_t fabric, int16_t arms) {
        city->SetStock(kLumber, lumber);
        city->SetStock(kFabric, fabric);
        city->SetStock(kArms, arms);
    };

    SetTurn(6); // year 3
    stock(8, 3, 5);
    minister->RequestShip(kClass);
    minister->PlaceUnitOrders();
    EXPECT_EQ(minister->Requests().Values(), (std::vector<int32_t>{kShipRequestBase + kClass})) << "it waits";
    EXPECT_EQ(city->Order(kSlot)->Quantity(), 0);

    SetTurn(7); // year 4
    minister->PlaceUnitOrders();
    EXPECT_EQ(minister->Requests().Count(), 0);
    EXPECT_EQ(city->Order(kSlot)->Quantity(), 1);
    EXPECT_EQ(city->Stock(kLumber), 0);
    EXPECT_EQ(city->Stock(kFabric), 0);
    EXPECT_EQ(city->Stock(kArms), 0);
    city->CompleteRecruitment();
    EXPECT_EQ(launched.ships, (std::vector<std::tuple<int16_t, int16_t, int16_t>>{{kClass, LaunchedShips::kPortZone, kPower}}));
    EXPECT_EQ(city->Order(kSlot)->Quantity(), 0);

    // Two lumber short: nothing is built, and the arms wait in the shipyard for a turn.
    launched.ships.clear();
    stock(6, 3, 7);
    minister->RequestShip(kClass);
    minister->PlaceUnitOrders();
    EXPECT_EQ(city->Order(kSlot)->Quantity(), 0);
    EXPECT_EQ(city->Stock(kArms), 2);
    EXPECT_EQ(minister->ArmsHeldBack(), 5);
    city->CompleteRecruitment();
    EXPECT_TRUE(launched.ships.empty());
    minister->PlaceUnitOrders();
    EXPECT_EQ(city->Stock(kArms), 7);
    EXPECT_EQ(minister->ArmsHeldBack(), 0);
}

TEST_F(CityMinisters, TheTreasuryReserveCountsFromTheThirdTurn) {
    city->SetBuildingLevel(kFurnitureFactory, 10);
    city->SetBuildingLevel(kClothingFactory, 10);
    city->SetBuildingLevel(kFactory, 10);
    city->SetStock(kLumber, 20);
    city->SetStock(kFabric, 20);
    city->SetStock(kSteel, 20);
    struct Case {
        int16_t turn;
        int32_t cash;
        int16_t goods; // furniture, clothing and hardware wanted
    };
    // Before turn 3 nothing is wanted; then (20 - reserve) / 2: a rich power (reserve 12)
    // wants 4, one beyond every treasury term (no reserve) 10.
    for (const Case c : {Case{2, 500000, 0}, Case{3, 500000, 4}, Case{3, -100000, 10}, Case{5, 2000000, 10},
                         Case{4, 7000, 7}}) {
        SetTurn(c.turn);
        power->SetCash(c.cash);
        for (const int16_t k : {kClothing, kFurniture, kHardware, kArms}) minister->SetWanted(k, 0);
        minister->SetGoodsTargets();
        EXPECT_EQ(minister->Wanted(kFurniture), c.goods) << c.turn << ' ' << c.cash;
        EXPECT_EQ(minister->Wanted(kClothing), c.goods) << c.turn << ' ' << c.cash;
        EXPECT_EQ(minister->Wanted(kHardware), c.goods) << c.turn << ' ' << c.cash;
        EXPECT_EQ(minister->Wanted(kArms), 0);
        EXPECT_EQ(minister->Wanted(kLumber), city->GetBuildingLevel(kLumberMill) + 1);
    }
    // Arms already wanted take the factory's share instead of hardware.
    SetTurn(3);
    power->SetCash(500000);
    minister->SetWanted(kHardware, 0);
    minister->SetWanted(kArms, 1);
    minister->SetGoodsTargets();
    EXPECT_EQ(minister->Wanted(kArms), 4);
    EXPECT_EQ(minister->Wanted(kHardware), 0);
}

TEST_F(CityMinisters, ExpansionFollowsTheShortfallOrAFairDrawWithoutDividingByZero) {
    SetWorkers(20, 10, 5);
    for (int16_t b = kTextileMill; b <= kOilRefinery; ++b) city->SetBuildingLevel(b, b % 2 == 0 ? 1 : 0);
    city->SetStock(kLumber, 0);
    city->SetStock(kSteel, 0);
    auto clearExpansions = [&] {
        for (int16_t k = kFirstExpansionOrder; k <= kLastExpansionOrder; ++k) minister->SetWanted(k, 0);
        for (int16_t b = kTextileMill; b <= kOilRefinery; ++b) minister->SetCapacityShortfall(b, 0);
    };
    auto expansions = [&] {
        std::set<int16_t> wanted;
        for (int16_t k = kFirstExpansionOrder; k <= kLastExpansionOrder; ++k) {
            if (minister->Wanted(k) + city->Order(k)->Quantity() != 0) wanted.insert(k);
            city->Order(k)->SetQuantity(0);
        }
        return wanted;
    };
    // The building that lost most output expands; a finishing plant no smaller than its
    // mill gives way to the mill.
    struct Case {
        int16_t building;
        int16_t level; // the building's level for the case
        int16_t order;
        int16_t shortfallAfter;
    };
    for (const Case c : {Case{kSteelMill, 1, 55, 0}, Case{kClothingFactory, 1, 53, 5}, Case{kFurnitureFactory, 0, 58, 0}}) {
        SetTurn(4);
        clearExpansions();
        const int16_t level = city->GetBuildingLevel(c.building);
        city->SetBuildingLevel(c.building, c.level);
        minister->SetCapacityShortfall(c.building, 5);
        minister->PlanExpansion();
        EXPECT_EQ(expansions(), std::set<int16_t>{c.order}) << c.building;
        EXPECT_EQ(minister->CapacityShortfall(c.building), c.shortfallAfter) << "the expanded building's shortfall is met";
        EXPECT_EQ(minister->CapacityShortfall(kOilRefinery), -1) << "no refinery before oil";
        city->SetBuildingLevel(c.building, level);
    }
    // No shortfall on an odd turn: a seeded draw among the mills. A mill more than twice
    // its plant (here every plant is of level 0) expands the plant.
    std::set<int16_t> drawn;
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        SetTurn(5);
        clearExpansions();
        SeedGameRandom(seed);
        minister->PlanExpansion();
        const std::set<int16_t> chosen = expansions();
        ASSERT_EQ(chosen.size(), 1U) << seed;
        drawn.insert(*chosen.begin());
    }
    EXPECT_EQ(drawn, (std::set<int16_t>{54, 56})) << "textile mill 0 and steel mill 2 expand their plants; a draw of "
                                                     "the clothing factory (1) expands it too";
    // The same seed draws the same expansion.
    SetTurn(5);
    clearExpansions();
    SeedGameRandom(3);
    minister->PlanExpansion();
    const std::set<int16_t> first = expansions();
    clearExpansions();
    SeedGameRandom(3);
    minister->PlanExpansion();
    EXPECT_EQ(expansions(), first);
}

TEST_F(CityMinisters, SetUpStartGivesAComputerPowerItsCashAndFirstExpansions) {
    power->SetCash(0);
    minister->SetUpStart(static_cast<int16_t>(power->CapitalTile()));
    EXPECT_EQ(power->Cash(), 10000);
    const std::vector<int16_t> expansions = {2, 1, 2, 0, 2, 0, 0};
    for (int16_t b = 0; b < 7; ++b) EXPECT_EQ(minister->Wanted(static_cast<int16_t>(kFirstExpansionOrder + b)), expansions[b]);
    TGreatPower& human = *GreatPowerCountry(0);
    ASSERT_TRUE(human.IsHuman());
    const Owned adviser(NewMinister(kInteriorMinisterKind, 0, &human));
    human.SetCash(5);
    adviser->SetUpStart(0);
    EXPECT_EQ(human.Cash(), 5);
    EXPECT_EQ(dynamic_cast<TCityInteriorMinister&>(*adviser).Wanted(53), 0);
}

TEST_F(CityMinisters, EachPersonalitysRecordReadsBackAndABadOneIsRefused) {
    const std::vector<std::vector<int32_t>> industry = {
        {15, 16, 11, 14, 9, 12, 13, 8}, {14, 9, 15, 16, 11, 12, 13, 8}, {14, 9, 15, 16, 11, 12, 13, 8},
        {15, 16, 13, 14, 9, 11, 8, 12}};
    const std::vector<size_t> expansionLengths = {20, 23, 20, 21};
    for (int16_t personality = 0; personality < kInteriorPersonalities; ++personality) {
        const Owned owned(NewMinister(kInteriorMinisterKind, personality, power));
        auto& m = dynamic_cast<TCityInteriorMinister&>(*owned);
        EXPECT_EQ(m.IndustryPriorities().Values(), industry[static_cast<size_t>(personality)]);
        EXPECT_EQ(m.ExpansionPriorities().Values().size(), expansionLengths[static_cast<size_t>(personality)]);
        EXPECT_EQ(m.Treasury()->Count(), 4);
        m.SetWanted(kOrderNewPop, 3);
        m.SetWanted(kCotton, 700);
        m.SetCapacityShortfall(kSteelMill, 9);
        m.SetLaborShortage(12);
        m.RequestShip(5);
        m.RequestMilitaryUnit(2);
        m.RequestMerchantShip(2);
        m.SetCivilianRequest(4);
        m.SetRequest(1, 3);
        const StreamBytes bytes = Record(m);
        const size_t lists = 3 * 4 + 4 * (m.IndustryPriorities().Count() + m.ExpansionPriorities().Count() + 2);
        ASSERT_EQ(bytes.size(), 2 + 8 + 14 + 16 + 122 + 2 + 32 + 3 * 46 + 2 + lists + 46) << personality;

        MemoryBlockStream block;
        block.Open(bytes);
        const Owned read(ReadMinister(block.Stream(), kInteriorMinisterKind, power));
        EXPECT_EQ(read->GetRuntimeClass(), owned->GetRuntimeClass());
        EXPECT_EQ(Record(*read), bytes) << personality;
        auto& r = dynamic_cast<TCityInteriorMinister&>(*read);
        EXPECT_EQ(r.Wanted(kCotton), 700);
        EXPECT_EQ(r.Requests().Values(), (std::vector<int32_t>{35, 2}));
        EXPECT_EQ(r.MerchantShipRequest(), 2);
        EXPECT_EQ(r.Treasury()->Count(), 4) << "the treasury is made again, not read";
    }

    // Offsets of the checked fields.
    constexpr size_t kCivilian = 2 + 8 + 14 + 6;
    constexpr size_t kMilitary = kCivilian + 2;
    constexpr size_t kRail = kCivilian + 6;
    constexpr size_t kWanted = 2 + 8 + 14 + 16;
    constexpr size_t kLists = kWanted + 122 + 2 + 32 + 3 * 46 + 2;
    const StreamBytes good = Record(*minister);
    auto patched = [&](size_t at, std::vector<uint8_t> patch) {
        StreamBytes bytes = good;
        for (size_t i = 0; i < patch.size(); ++i) bytes[at + i] = patch[i];
        return bytes;
    };
    struct Bad {
        const char* what;
        StreamBytes bytes;
        int16_t code = kStreamParameterError;
    };
    const std::vector<Bad> bad = {
        {"civilian request 9", patched(kCivilian, {9, 0})},
        {"civilian request -2", patched(kCivilian, {0xFE, 0xFF})},
        {"military request 30", patched(kMilitary, {30, 0})},
        {"rail target past the map", patched(kRail, {0x50, 0x19})}, // 6480
        {"a negative wanted amount", patched(kWanted + 2 * 9, {0x80, 0x00})},
        {"an industry list too long", patched(kLists, {0xFF, 0xFF, 0, 0})},
        {"an order kind past 60", patched(kLists + 4, {61, 0, 0, 0})},
        {"a record cut short", StreamBytes(good.begin(), good.end() - 1), kStreamEndError},
    };
    for (const Bad& b : bad) {
        MemoryBlockStream block;
        block.Open(b.bytes);
        ExpectStreamFailure(b.code, [&] { minister->ReadFrom(block.Stream()); });
        EXPECT_EQ(Record(*minister), good) << b.what << ": nothing is kept";
    }
}

// Twenty city turns of a computer power in a row keep the city sound.
TEST_F(CityMinisters, TwentyCityTurnsKeepStocksOrdersWishesAndCashSound) {
    power->SetTransportCapacity(12);
    power->SetCash(20000);
    SeedGameRandom(4711);
    for (int16_t turn = 0; turn < 20; ++turn) {
        SetTurn(turn);
        if (turn == 6) minister->RequestShip(1);
        if (turn == 8) minister->RequestMilitaryUnit(kStartingUnitOrderTypes[0]);
        if (turn == 9) minister->SetCivilianRequest(2);
        power->DoCity();
        for (int16_t c = 0; c < kCommodityCount; ++c) {
            EXPECT_GE(city->Stock(c), 0) << "turn " << turn << " commodity " << c;
        }
        for (int16_t k = 0; k < kOrderKindCount; ++k) {
            TProductionOrder* order = city->Order(k);
            if (order == nullptr) continue;
            EXPECT_GE(order->Quantity(), 0) << "turn " << turn << " order " << k;
            EXPECT_LE(order->Quantity(), order->GetMaxQuantity()) << "turn " << turn << " order " << k;
            EXPECT_GE(minister->Wanted(k), 0) << "turn " << turn << " order " << k;
            if (const auto* item = dynamic_cast<const TItemOrder*>(order); item != nullptr && k >= kFabric && k <= kArms) {
                EXPECT_LE(minister->Wanted(k), 2 * city->GetBuildingLevel(item->fBuilding) + 2)
                    << "turn " << turn << " order " << k;
            }
        }
        EXPECT_LE(power->TransportUsed(), power->TransportCapacity()) << "turn " << turn;
        EXPECT_GT(power->Cash(), INT32_MIN / 2) << "turn " << turn;
        EXPECT_LT(power->Cash(), INT32_MAX / 2) << "turn " << turn;
        power->EndOfTurnEconomy();
    }
    EXPECT_GT(city->fTurnCount, 19) << "the minister ran the city's end of turn each turn";
}

// --- the capital site ---------------------------------------------------------------------

class CapitalSites : public CityMinisters {
protected:
    // Power kPower's land becomes the six tiles around a sea tile in the open map, all
    // open land without specials; its old tiles go to nobody.
    void SetUp() override {
        CityMinisters::SetUp();
        TMapMgr& map = *gMapMgr;
        for (TileRec& tile : map.fTiles) {
            if (tile.fOwner == kPower) tile.fOwner = kOwnerNone;
        }
        sea = static_cast<int16_t>(TileIndex(30, 30));
        map.fTiles[static_cast<size_t>(sea)].fTerrain = kTerrainSea;
        for (const int16_t tile : HexNeighbours(sea)) {
            TileRec& rec = map.fTiles[static_cast<size_t>(tile)];
            rec.fOwner = kPower;
            rec.fTerrain = kTerrainOpen;
            rec.fSite = 0;
            rec.fRiver = 0;
            rec.fSpecials[0] = kNoSpecial;
            rec.fSpecials[1] = kNoSpecial;
            ring.push_back(tile);
        }
        map.fTiles[static_cast<size_t>(sea)].fSpecials[0] = kNoSpecial;
        map.fTiles[static_cast<size_t>(sea)].fSpecials[1] = kNoSpecial;
    }
    int16_t sea = -1;
    std::vector<int16_t> ring;
};

TEST_F(CapitalSites, TheTownThatWouldGatherTheMostFoodWins) {
    TileRec& rich = gMapMgr->fTiles[static_cast<size_t>(ring[3])];
    rich.fTerrain = kTerrainFarmland;
    rich.fSpecials[0] = static_cast<uint8_t>(kGrain);
    const int16_t site = minister->ChooseCapitalSite();
    ASSERT_GE(site, 0);
    EXPECT_EQ(gMapMgr->GetTile(site)->fOwner, kPower);
    const auto near = HexNeighbours(ring[3]);
    EXPECT_TRUE(site == ring[3] || std::find(near.begin(), near.end(), site) != near.end())
        << "the grain lies in the chosen town's reach";
    // Hills and mountains are no sites; a national capital site beats any other.
    TileRec& capital = gMapMgr->fTiles[static_cast<size_t>(ring[0])];
    capital.fSite = kSiteNationalCapital;
    EXPECT_EQ(minister->ChooseCapitalSite(), ring[0]);
    capital.fTerrain = kTerrainHills;
    EXPECT_NE(minister->ChooseCapitalSite(), ring[0]);
}

TEST_F(CapitalSites, AWorldWithoutASiteIsRefusedWithTheMessageAndTheNationalSiteServesOtherwise) {
    gMapMgr->fTiles[static_cast<size_t>(sea)].fTerrain = kTerrainOpen;
    EXPECT_EQ(minister->ChooseCapitalSite(), -1);
    // Foreign land on the sea's shore: the sea is no way out of its own.
    gMapMgr->fTiles[static_cast<size_t>(sea)].fTerrain = kTerrainSea;
    gMapMgr->fTiles[static_cast<size_t>(ring[2])].fOwner = 4;
    EXPECT_EQ(minister->ChooseCapitalSite(), -1);

    // Founding a capital on such a generated world founds nothing and marks the power, so
    // that the set-up refuses the world.
    ASSERT_FALSE(MapIsFixed());
    const int32_t towns = power->Towns()->GetCount();
    EXPECT_FALSE(power->LacksCapitalSite());
    power->FoundCapital();
    EXPECT_EQ(power->Towns()->GetCount(), towns);
    EXPECT_TRUE(power->LacksCapitalSite());

    // A world whose national-capital site is no coastal one of the power's own still has
    // that site for the computer.
    gMapMgr->fTiles[static_cast<size_t>(sea)].fTerrain = kTerrainOpen;
    gMapMgr->fTiles[static_cast<size_t>(ring[1])].fSite = kSiteNationalCapital;
    EXPECT_EQ(minister->ChooseCapitalSite(), -1);
    EXPECT_EQ(power->ChooseCapitalSite(), ring[1]);
    power->FoundCapital();
    EXPECT_EQ(power->Towns()->GetCount(), towns + 1);
    EXPECT_EQ(power->CapitalTile(), ring[1]);
}

// The fixed map's table marks no national capitals: a power's capital goes on the capital
// its province was given, a tile the world drew among the inner ones, coastal or not. An
// inland one would found a port with no way out to sea, where the shipyard's ships could
// never sail: the capital then goes to the coast of the power's own, and stays inland only
// where the power has no such coast.
TEST_F(CapitalSites, OnTheFixedMapTheCapitalIsOnACoastOfThePowersOwnWhereThereIsOne) {
    TMapMgr& map = *gMapMgr;
    // Two steps from the lake: the power's land, no shore.
    const int16_t inland = static_cast<int16_t>(HexStep(ring[0], kHexNE));
    ASSERT_GE(inland, 0);
    struct Case {
        const char* what;
        int16_t provinceCapital;
        bool lakeDrained; // the lake turned to land: the power has no coast at all
        int16_t expected;
    };
    const Case cases[] = {
        {"an inland province capital", inland, false, -2}, // -2: a tile on the lake's shore
        {"a province capital on the shore", ring[3], false, ring[3]},
        {"no coast of the power's own", inland, true, inland},
    };
    map.fFixedMap = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const int16_t tile : ring) map.fTiles[static_cast<size_t>(tile)].fSite = 0;
        TileRec& far = map.fTiles[static_cast<size_t>(inland)];
        far = map.fTiles[static_cast<size_t>(ring[0])];
        map.fTiles[static_cast<size_t>(c.provinceCapital)].fSite = kSiteProvinceCapital;
        map.fTiles[static_cast<size_t>(sea)].fTerrain = c.lakeDrained ? kTerrainOpen : kTerrainSea;
        ASSERT_FALSE(map.HasOwnSeaAccess(inland));

        const int16_t site = power->FixedMapCapitalSite();
        if (c.expected == -2) {
            EXPECT_TRUE(std::find(ring.begin(), ring.end(), site) != ring.end()) << "tile " << site;
            EXPECT_TRUE(map.HasOwnSeaAccess(site));
        } else {
            EXPECT_EQ(site, c.expected);
        }
        // The capital is founded there, a port.
        power->FoundCapital();
        EXPECT_EQ(power->CapitalTile(), site);
        EXPECT_NE(map.GetTile(site)->fSite & kSiteNationalCapital, 0);
        EXPECT_NE(map.GetTile(site)->fSite & kSitePort, 0);
        map.fTiles[static_cast<size_t>(site)].fSite = 0;
    }
    map.fFixedMap = 0;
}

} // namespace

} // namespace city_interior_minister_test
