// A great power's economy turn outside the market: which towns the rail network and the
// ports join to the capital, the transport supply and allotment, provinces developing
// with age, deliveries and trade settlement, and a new power's capital.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "../map/WorldTestSupport.h"
#include "../support/PhaseHarness.h"
#include "NationsGame.h"
#include "ai/AutoGreatPower.h"
#include "economy/City.h"
#include "economy/GreatPower.h"
#include "economy/Population.h"
#include "economy/Task.h"
#include "services/Text.h"
#include "port/plat/DebugLog.h"
#include "port/plat/Keys.h"
#include "services/GameObjects.h"
#include "map/HexGeometry.h"
#include "map/MapMgr.h"
#include "map/MapRecords.h"
#include "map/Town.h"
#include "map/Unit.h"

namespace economy_turn_test {

namespace {

constexpr int16_t kPower = 0;
// Land of the power in rows 0..12 (province 5), the sea (zone 0) in row 13: the tiles of
// row 12 are on the coast.
constexpr int kCoastRow = 12;

struct TownPlan {
    const char* name;
    int row;
    int column;
    bool port;
    bool depot;
};

// A power whose trade and province fields a test sets.
class TurnPower : public TGreatPower {
public:
    using TGreatPower::fIdleTurns;
    using TGreatPower::fLastOrders;
    using TGreatPower::fTraded;
    void Own(int16_t province) { fProvinces.AddTail(province); }
};

// A town whose totals the test sets: it gathers nothing itself.
class FixedTown : public TTown {
public:
    void ComputeTotals() override { ++computed; }
    int computed = 0;
};

// A power with a city on a small hand-painted world; it owns the towns the test founds.
class RailWorld : public ::testing::Test {
protected:
    RailWorld() {
        PaintLand(world.fMap, 0, 0, kCoastRow + 1, 20, kPower, 5);
        PaintSea(world.fMap, kCoastRow + 1, 0, kCoastRow + 2, 20, 23);
        power.Init(kPower, 1);
    }

    static int16_t At(int row, int column) { return static_cast<int16_t>(TileIndex(column, row)); }

    // A town of the fixture's power, or of `owner` (a power of the same id).
    FixedTown& Found(const TownPlan& plan, TGreatPower* owner = nullptr) {
        auto* town = new FixedTown();
        town->Init(plan.name, At(plan.row, plan.column), plan.port, kPower);
        town->SetDepot(plan.depot);
        (owner != nullptr ? *owner : power).Towns()->AddTail(town);
        return *town;
    }
    // Rail along the row from one column to another.
    void RailAlongRow(int row, int from, int to) {
        for (int c = from; c < to; ++c) world.fMap.LayRail(At(row, c), At(row, c + 1));
    }
    const TTown* Named(const std::string& name) const {
        for (int32_t i = 1; i <= power.Towns()->GetCount(); ++i) {
            const auto* town = dynamic_cast<const TTown*>(power.Towns()->At(i));
            if (town != nullptr && name == town->Name()) return town;
        }
        return nullptr;
    }
    std::vector<std::string> Connected() const {
        std::vector<std::string> names;
        for (int32_t i = 1; i <= power.Towns()->GetCount(); ++i) {
            const auto* town = dynamic_cast<const TTown*>(power.Towns()->At(i));
            if (town->IsConnected()) names.emplace_back(town->Name());
        }
        return names;
    }

    PhaseHarness h;
    WorldFixture world;
    TurnPower power;
};

// The capital stands on the coast at column 0 with a depot; rail joins it to D1 (columns
// 0..2) and P to D2 (5..6). Q, P and R are coastal ports (P with a depot), D3 a depot off
// every line, X a port inland, so never open.
struct ConnectionCase {
    const char* what;
    bool capitalPort;
    bool railToQ; // extends the capital's line from D1 to the port Q
    std::vector<std::string> connected;
};

class RailConnections : public RailWorld, public ::testing::WithParamInterface<ConnectionCase> {};

TEST_P(RailConnections, JoinTheTownsTheRailAndTheOpenPortsReach) {
    const ConnectionCase& c = GetParam();
    for (const TownPlan& plan : std::initializer_list<TownPlan>{{"C", kCoastRow, 0, c.capitalPort, true},
                                                                {"D1", kCoastRow, 2, false, true},
                                                                {"Q", kCoastRow, 3, true, false},
                                                                {"P", kCoastRow, 5, true, true},
                                                                {"D2", kCoastRow, 6, false, true},
                                                                {"R", kCoastRow, 9, true, false},
                                                                {"D3", kCoastRow, 12, false, true},
                                                                {"X", 5, 5, true, true}}) {
        Found(plan);
    }
    power.SetCapitalTile(At(kCoastRow, 0));
    RailAlongRow(kCoastRow, 0, c.railToQ ? 3 : 2);
    RailAlongRow(kCoastRow, 5, 6);
    ASSERT_FALSE(Named("X")->HasOpenPort());
    ASSERT_TRUE(Named("R")->HasOpenPort());

    TGreatPower::TRailMarks marks;
    power.MarkConnectedTowns(&marks);
    EXPECT_EQ(Connected(), c.connected) << c.what;
    ASSERT_EQ(marks.size(), static_cast<size_t>(HexGrid::kTiles));
    // The rail between the capital and D1 is marked; so is every open port's tile once the
    // sea is reached, but never a tile off the lines.
    EXPECT_TRUE(marks[static_cast<size_t>(At(kCoastRow, 1))]) << c.what;
    EXPECT_EQ(marks[static_cast<size_t>(At(kCoastRow, 9))] != 0, c.connected.size() > 2) << c.what;
    EXPECT_FALSE(marks[static_cast<size_t>(At(kCoastRow, 12))]) << c.what;
    EXPECT_FALSE(marks[static_cast<size_t>(At(5, 5))]) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RailConnections,
    ::testing::Values(
        ConnectionCase{"an inland capital whose line reaches no port: only its depots", false, false, {"C", "D1"}},
        ConnectionCase{"the line reaches the open port Q: every open port and the lines from those with depots",
                       false, true, {"C", "D1", "Q", "P", "D2", "R"}},
        ConnectionCase{"the capital is itself an open port", true, false, {"C", "D1", "Q", "P", "D2", "R"}}));

TEST_F(RailWorld, NothingIsMarkedWithoutACity) {
    TGreatPower cityless;
    TGreatPower::TRailMarks marks{7};
    cityless.MarkConnectedTowns(&marks);
    EXPECT_EQ(marks, TGreatPower::TRailMarks{7});
}

// Tile 0 is a tile like any other: the line from the capital runs west through it and on
// to the row below.
TEST_F(RailWorld, TheRailRunsThroughTileZero) {
    const int16_t below = HexNeighbours(0)[2]; // south-east of tile 0
    ASSERT_EQ(below, At(1, 0));
    Found({"C", 0, 2, false, true});
    Found({"B", 1, 0, false, true});
    power.SetCapitalTile(At(0, 2));
    world.fMap.LayRail(At(0, 2), At(0, 1));
    world.fMap.LayRail(At(0, 1), 0);
    world.fMap.LayRail(0, below);

    power.MarkConnectedTowns();
    EXPECT_EQ(Connected(), (std::vector<std::string>{"C", "B"}));
}

// A single line through every tile of the map: the flood reaches them all, however long
// the line, and another power's tile stops it.
TEST_F(RailWorld, TheFloodFollowsALineThroughTheWholeMap) {
    PaintLand(world.fMap, 0, 0, HexGrid::kRows, HexGrid::kColumns, kPower, 5);
    for (int r = 0; r < HexGrid::kRows; ++r) {
        RailAlongRow(r, 0, HexGrid::kColumns - 1);
        if (r + 1 < HexGrid::kRows) {
            // Down to the next row at its end, alternately the east and the west end.
            const int column = r % 2 == 0 ? HexGrid::kColumns - 1 : 0;
            for (const int16_t next : HexNeighbours(At(r, column))) {
                if (next >= 0 && next / HexGrid::kColumns == r + 1 &&
                    (next % HexGrid::kColumns == column)) {
                    world.fMap.LayRail(At(r, column), next);
                }
            }
        }
    }
    TGreatPower::TRailMarks marks(static_cast<size_t>(HexGrid::kTiles), 0);
    power.FloodRail(marks, At(30, 40));
    EXPECT_EQ(std::count(marks.begin(), marks.end(), 1), HexGrid::kTiles);

    world.fMap.fTiles[static_cast<size_t>(At(30, 41))].fOwner = 3;
    marks.assign(marks.size(), 0);
    power.FloodRail(marks, At(30, 41));
    // The foreign start is marked, and the lines that leave it toward the power's tiles.
    EXPECT_EQ(std::count(marks.begin(), marks.end(), 1), HexGrid::kTiles);
    marks.assign(marks.size(), 0);
    power.FloodRail(marks, At(30, 42));
    EXPECT_LT(std::count(marks.begin(), marks.end(), 1), HexGrid::kTiles);
    EXPECT_FALSE(marks[static_cast<size_t>(At(30, 41))]);
}

// The supply is what the connected towns gather; an allotment above it comes down with
// it, and the sum of allotments with it.
TEST_F(RailWorld, TheSupplyAddsTheConnectedTownsAndCutsTheAllotmentToIt) {
    FixedTown& capital = Found({"C", kCoastRow, 0, false, true});
    FixedTown& depot = Found({"D", kCoastRow, 2, false, true});
    FixedTown& away = Found({"A", kCoastRow, 12, false, true});
    power.SetCapitalTile(capital.Tile());
    RailAlongRow(kCoastRow, 0, 2);
    capital.SetTotal(kGrain, 5);
    capital.SetTotal(kCoal, 3);
    depot.SetTotal(kCoal, 4);
    away.SetTotal(kCoal, 10);

    power.ComputeTransportSupply();
    EXPECT_EQ(power.Supply(kCoal), 7);
    EXPECT_EQ(power.Supply(kGrain), 5);
    EXPECT_EQ(std::make_tuple(capital.computed, depot.computed, away.computed), std::make_tuple(1, 1, 0));

    power.SetTransport(kCoal, 7);
    power.SetTransport(kGrain, 5);
    ASSERT_EQ(power.TransportUsed(), 12);
    depot.SetTotal(kCoal, 1);
    power.ComputeTransportSupply();
    EXPECT_EQ(power.Supply(kCoal), 4);
    EXPECT_EQ(power.GetTransport(kCoal), 4);
    EXPECT_EQ(power.GetTransport(kGrain), 5);
    EXPECT_EQ(power.TransportUsed(), 9);
}

// The allotment rises one at a time up to the supply; the rail and the merchant marine
// grow for their materials.
TEST_F(RailWorld, TheAllotmentRisesToTheSupplyAndTheRailGrowsForItsMaterials) {
    power.SetTransportCapacity(3);
    power.SetSupply(kCoal, 2);
    power.SetSupply(kIron, 2);
    EXPECT_TRUE(power.TransportOverCapacity());
    EXPECT_TRUE(power.TransportUnderused());
    EXPECT_TRUE(power.IncreaseTransportOf(kCoal));
    EXPECT_TRUE(power.IncreaseTransportOf(kCoal));
    EXPECT_FALSE(power.IncreaseTransportOf(kCoal));
    EXPECT_TRUE(power.TransportAtSupply(kCoal));
    EXPECT_TRUE(power.IncreaseTransportOf(kIron));
    EXPECT_EQ(power.TransportUsed(), 3);
    EXPECT_FALSE(power.TransportUnderused()); // the rail is full
    EXPECT_FALSE(power.IncreaseTransportOf(-1));

    power.SetStock(kLumber, 4);
    power.SetStock(kSteel, 1);
    power.SetStock(kFabric, 1);
    EXPECT_TRUE(power.IncreaseRollingStock());
    EXPECT_FALSE(power.IncreaseRollingStock()); // no steel left
    EXPECT_EQ(power.TransportCapacity(), 4);
    EXPECT_TRUE(power.TransportUnderused());
    EXPECT_TRUE(power.IncreaseMerchantMarine());
    EXPECT_FALSE(power.IncreaseMerchantMarine()); // no lumber left
    EXPECT_EQ(power.CargoTotal(), 1);
    EXPECT_EQ(std::make_tuple(power.GetStock(kLumber), power.GetStock(kSteel), power.GetStock(kFabric)),
              std::make_tuple(int16_t{0}, int16_t{0}, int16_t{0}));
}

// Transported gems and gold are sold at once; the warehouse keeps only what arrived of
// them. Everything else allotted is added.
TEST_F(RailWorld, DeliveriesSellTheGemsAndGoldAndStockTheRest) {
    power.SetCash(1000);
    power.SetStock(kGems, 5);
    power.SetStock(kGold, 1);
    power.SetStock(kCoal, 2);
    for (const auto& [commodity, units] : {std::pair{kGems, 2}, {kGold, 3}, {kCoal, 4}}) {
        power.SetSupply(commodity, static_cast<int16_t>(units));
        power.SetTransport(commodity, static_cast<int16_t>(units));
    }
    power.DeliverTransport();
    EXPECT_EQ(power.Cash(), 1000 + 2 * 500 + 3 * 200);
    EXPECT_EQ(power.GetStock(kGems), 2);
    EXPECT_EQ(power.GetStock(kGold), 3);
    EXPECT_EQ(power.GetStock(kCoal), 6);
}

// A production task moves goods in from the rail supply at once and raises the allotment
// by them. A person's allotment arrives at the end of the turn: what the tasks moved in is
// left out of it that turn, and from the next turn the raised allotment comes in full. The
// computer's allotment arrives as it is made, so its end of turn brings nothing more.
TEST_F(RailWorld, GoodsTheTasksMoveInArriveOnce) {
    struct Case {
        const char* name;
        bool computer;
        int16_t standingCoal; // allotted before the tasks run
        int16_t gemsMoved;
        // coal, timber, gems in stock and cash after each end of turn
        std::array<int32_t, 4> afterFirst;
        std::array<int32_t, 4> afterSecond;
    };
    const Case cases[] = {
        {"a person's power", false, 2, 1, {10 + 3 + 2, 4, 1, 500}, {10 + 3 + 2 + 5, 4 + 4, 1, 1000}},
        {"a computer power", true, 0, 0, {10 + 3, 4, 0, 0}, {10 + 3, 4, 0, 0}},
    };
    for (const Case& c : cases) {
        std::optional<TAutoGreatPower> computer;
        if (c.computer) computer.emplace().InitComputerPower(kPower, kPlayerComputer, 0, 0, 0);
        TGreatPower& p = c.computer ? static_cast<TGreatPower&>(*computer) : power;
        ASSERT_EQ(p.IsHuman(), !c.computer) << c.name;
        FixedTown& capital = Found({"C", kCoastRow, 0, false, true}, &p);
        capital.SetTotal(kCoal, 6);
        capital.SetTotal(kTimber, 4);
        capital.SetTotal(kGems, 2);
        p.SetCapitalTile(capital.Tile());
        p.ComputeTransportSupply();
        ASSERT_EQ(p.Supply(kCoal), 6) << c.name;
        p.SetTransport(kCoal, c.standingCoal);
        p.SetStock(kCoal, 10);
        p.SetCash(0);
        h.Sim().fYear = 3;
        h.Sim().fSeason = 0;

        TTaskList tasks;
        for (const auto& [item, amount] : {std::pair{kCoal, 3}, {kTimber, 9}}) {
            auto* task = new TCityTask();
            task->InitCityTask(item, p.City(), static_cast<int16_t>(amount));
            tasks.AddTask(task);
        }
        tasks.RunTasks();
        EXPECT_EQ(p.City()->TransportIn(kGems, c.gemsMoved), c.gemsMoved) << c.name;
        EXPECT_EQ(p.GetStock(kCoal), 10 + 3) << c.name; // at once
        EXPECT_EQ(p.GetStock(kTimber), 4) << c.name;    // all the supply there is
        EXPECT_EQ(p.GetTransport(kCoal), c.standingCoal + 3) << c.name;
        EXPECT_EQ(p.GetTransport(kTimber), 4) << c.name;
        const auto state = [&p] {
            return std::array<int32_t, 4>{p.GetStock(kCoal), p.GetStock(kTimber), p.GetStock(kGems), p.Cash()};
        };

        p.EndOfTurnEconomy();
        EXPECT_EQ(state(), c.afterFirst) << c.name;
        h.Sim().fSeason = 2; // the next turn
        p.EndOfTurnEconomy();
        EXPECT_EQ(state(), c.afterSecond) << c.name;
        tasks.FreeAll();
    }
}

// Bought goods arrive and sold ones leave; a commodity bid on and not traded counts an
// idle turn, anything else starts the count again.
TEST_F(RailWorld, SettlementMovesTheTradedGoodsAndCountsIdleBids) {
    power.SetStock(kCoal, 10);
    power.SetStock(kIron, 10);
    power.fTraded[kCoal] = 4;
    power.fTraded[kIron] = -3;
    power.fLastOrders[kCoal] = kBuyBid;
    power.fLastOrders[kWool] = kBuyBid;
    power.fLastOrders[kCotton] = 5;
    power.fIdleTurns[kCoal] = 2;
    power.fIdleTurns[kWool] = 2;
    power.fIdleTurns[kCotton] = 2;
    power.SettleTrades();
    EXPECT_EQ(power.GetStock(kCoal), 14);
    EXPECT_EQ(power.GetStock(kIron), 7);
    EXPECT_EQ(power.fIdleTurns[kWool], 3);
    EXPECT_EQ(power.fIdleTurns[kCoal], 0);
    EXPECT_EQ(power.fIdleTurns[kCotton], 0);
    EXPECT_EQ(power.fTraded, decltype(power.fTraded){});
}

// A province of cotton fields (province 9, four tiles of row 3) whose turn stamp is 10.
struct DevelopmentCase {
    const char* what;
    int turn;
    int16_t clothingFactory;
    int16_t fibreCounter;  // before
    int16_t fibresAfter;
    int16_t secondAfter;   // the second stage of fibres
    uint8_t townLevel;
};

class ProvinceDevelopment : public RailWorld, public ::testing::WithParamInterface<DevelopmentCase> {};

TEST_P(ProvinceDevelopment, FollowsTheAgeAndTheFactories) {
    const DevelopmentCase& c = GetParam();
    constexpr int16_t kProvince = 9;
    ProvinceRec& province = world.fMap.fProvinces[kProvince];
    province.fOwner = kPower;
    province.fTurnStamp = 10;
    province.fTownLevel = 0;
    province.fTileCount = 4;
    province.fCapitalTile = At(3, 0);
    for (int i = 0; i < 4; ++i) {
        province.fTiles[i] = At(3, i);
        TileRec& tile = world.fMap.fTiles[static_cast<size_t>(At(3, i))];
        tile.fProvince = kProvince;
        tile.fSpecials[0] = kCotton;
        world.fMap.SetDevelopmentLevel(At(3, i), TMapMgr::kFarmClass, 2);
    }
    int cotton = 0;
    for (int i = 0; i < 4; ++i) cotton += world.fMap.TileSpecialOutput(At(3, i), 0);
    ASSERT_GE(cotton, 2 * (c.fibreCounter + 1));
    province.fDevelopCounters[1] = c.fibreCounter;
    power.Own(kProvince);
    power.City()->SetBuildingLevel(kClothingFactory, c.clothingFactory);
    h.Sim().fYear = static_cast<int16_t>((c.turn + 1) / 2);
    h.Sim().fSeason = c.turn % 2 == 0 ? 2 : 0;
    ASSERT_EQ(h.Sim().TurnNumber(), c.turn);

    power.DevelopProvinces();
    EXPECT_EQ(province.fDevelopCounters[1], c.fibresAfter) << c.what;
    EXPECT_EQ(province.fDevelopCounters[6], c.secondAfter) << c.what;
    EXPECT_EQ(province.fTownLevel, c.townLevel) << c.what;
    // A town grants reward 3 with the province (and the railways reward), a city reward 4.
    EXPECT_EQ(power.RewardState(3) == '2' && power.RewardValue(3) == kProvince, c.townLevel == 1) << c.what;
    EXPECT_EQ(power.RewardState(8) == '2', c.townLevel == 1) << c.what;
    EXPECT_EQ(power.RewardState(4) == '2' && power.RewardValue(4) == kProvince, c.townLevel == 2) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProvinceDevelopment,
    ::testing::Values(DevelopmentCase{"age 4 is too young", 14, 8, 0, 0, 0, 0},
                      DevelopmentCase{"age 5 is odd and not above 9", 15, 8, 0, 0, 0, 0},
                      DevelopmentCase{"age 6 develops the fibres into a town", 16, 8, 0, 1, 0, 1},
                      DevelopmentCase{"a clothing factory of 3 allows no counter (3 / 4 = 0)", 16, 3, 0, 0, 0, 0},
                      DevelopmentCase{"the factory's limit is reached", 16, 8, 2, 2, 0, 0},
                      DevelopmentCase{"age 11 takes the second stage into a city", 21, 8, 2, 2, 1, 2}));

// The capital's own province never develops.
TEST_F(RailWorld, TheCapitalProvinceDoesNotDevelop) {
    ProvinceRec& province = world.fMap.fProvinces[9];
    province.fOwner = kPower;
    province.fTurnStamp = 0;
    province.fTileCount = 1;
    province.fTiles[0] = At(3, 0);
    province.fCapitalTile = At(3, 0);
    world.fMap.fTiles[static_cast<size_t>(At(3, 0))].fSpecials[0] = kCotton;
    world.fMap.SetDevelopmentLevel(At(3, 0), TMapMgr::kFarmClass, 3);
    power.Own(9);
    power.SetCapitalTile(At(3, 0));
    h.Sim().fYear = 10;
    h.Sim().fSeason = 2;
    power.DevelopProvinces();
    EXPECT_EQ(province.fDevelopCounters[1], 0);
    EXPECT_EQ(province.fTownLevel, 0);
}

// The civilians take their turns by kind: 1, 4, 0 (and 6..8), 3, 2, 5; their orders
// start the turn cleared unless they hold.
TEST_F(RailWorld, CiviliansTakeTheirTurnsInTheOrderOfTheirKinds) {
    // A civilian joins the list of the game's country that owns it.
    struct Registered {
        explicit Registered(TGreatPower& power) { SetCountryObject(kPower, &power); }
        ~Registered() { SetCountryObject(kPower, nullptr); }
    } registered{power};
    for (const int16_t kind : {5, 2, 0, 3, 4, 1, 8}) {
        auto* unit = new TCivUnit();
        unit->Init(kind, At(2, kind), kPower);
        unit->SetOrder(1, -1);
    }
    ASSERT_EQ(power.Civilians().GetCount(), 7);
    power.DoCivilians();
    std::vector<int> ranks;
    constexpr int kRank[] = {2, 0, 4, 3, 1, 5, 0, 0, 0};
    for (int32_t i = 1; i <= power.Civilians().GetCount(); ++i) {
        const auto& unit = dynamic_cast<const TCivUnit&>(*power.Civilians().At(i));
        ranks.push_back(kRank[unit.Kind()]);
        EXPECT_EQ(unit.Order(), 0) << unit.Kind();
    }
    EXPECT_EQ(ranks, (std::vector<int>{0, 0, 1, 2, 3, 4, 5}));
}

// A new game whose countries each hold a national capital (province 100 + id, first tile
// 16 x province) and a plain province (200 + id).
class NewCapital : public NationsGame {
protected:
    void BuildLandedGame(int32_t difficulty) {
        h.Sim().SetDifficulty(difficulty);
        NationsGame::BuildLandedGame();
    }
};

// The introductory start of the power played here: the richest warehouse, every special
// building, the workforce (2, 3, 2), its capital on the national-capital site; at the
// kick-off's EstablishCapital two civilians, eight ships of class 1, 15000 more cash, the
// relation to itself and the starting army.
TEST_F(NewCapital, TheIntroductoryPowerGetsItsCapitalTownAndStartingForces) {
    BuildLandedGame(0);
    TGreatPower* power = GreatPowerCountry(0);
    ASSERT_NE(power, nullptr);
    ASSERT_TRUE(power->IsHuman());
    TCity& city = *power->City();
    for (int16_t c = 0; c < kCommodityCount; ++c) EXPECT_EQ(city.Stock(c), kStartingStock[0][static_cast<size_t>(c)]) << c;
    for (const int16_t b : {kShipyard, kArmory, kTrainingSchool, kUniversity, kWarehouseBuilding, kRailyard}) {
        EXPECT_EQ(city.GetBuildingLevel(b), 999) << b;
    }
    const TPopulationMgr& workers = *city.Population();
    EXPECT_EQ(std::make_tuple(workers.fTotal.fUntrained, workers.fTotal.fTrained, workers.fTotal.fExpert),
              std::make_tuple(int16_t{2}, int16_t{3}, int16_t{2}));
    const int16_t site = 100 * 16;
    ASSERT_EQ(power->Towns()->GetCount(), 1);
    ASSERT_NE(city.CapitalTown(), nullptr);
    EXPECT_EQ(city.CapitalTown()->Tile(), site);
    EXPECT_TRUE(city.CapitalTown()->HasDepot());
    EXPECT_NE(gMapMgr->GetTile(site)->fSite & kSiteCapitalCity, 0); // the map founded the city

    const int32_t cash = power->Cash();
    const int armyBefore = power->ArmySize();
    power->EstablishCapital(-1, 0);
    EXPECT_EQ(power->CapitalTile(), site);
    std::vector<int16_t> kinds;
    for (int32_t i = 1; i <= power->Civilians().GetCount(); ++i) {
        kinds.push_back(dynamic_cast<const TCivUnit&>(*power->Civilians().At(i)).Kind());
    }
    EXPECT_EQ(kinds, (std::vector<int16_t>{1, 4}));
    EXPECT_EQ(city.fShipCounts[1], 8);
    EXPECT_EQ(power->Cash(), cash + 15000);
    EXPECT_EQ(DiplomacyMgr()->Relation(0, 0), 256);
    EXPECT_GT(power->ArmySize(), armyBefore);
    EXPECT_TRUE(city.CapitalTown()->IsConnected());
}

// At a normal difficulty the player's power waits on a placeholder town for the site it
// chooses; EstablishCapital then moves the town there and names it and its province.
TEST_F(NewCapital, APlayersCapitalMovesFromThePlaceholderToTheChosenSite) {
    BuildLandedGame(2);
    TGreatPower* power = GreatPowerCountry(0);
    ASSERT_NE(power, nullptr);
    TCity& city = *power->City();
    EXPECT_EQ(city.Stock(kCannedFood), kStartingStock[2][kCannedFood]);
    ASSERT_NE(city.CapitalTown(), nullptr);
    EXPECT_STREQ(city.CapitalTown()->Name(), "Marrowick");
    EXPECT_EQ(city.CapitalTown()->Tile(), 0);

    const int16_t site = 200 * 16 + 1;
    const int32_t cash = power->Cash();
    power->EstablishCapital(site, std::string("Eastgate"));
    EXPECT_EQ(power->CapitalTile(), site);
    EXPECT_EQ(city.CapitalTown()->Tile(), site);
    EXPECT_STREQ(city.CapitalTown()->Name(), "Eastgate");
    std::string province;
    gMapMgr->GetProvinceName(200, province);
    EXPECT_EQ(province, "Eastgate");
    EXPECT_EQ(city.fShipCounts[1], 2);
    EXPECT_EQ(power->Cash(), cash);
}

// A minor nation held above 159 earns reward 2, unless it is this power's own colony.
TEST_F(NewCapital, AFriendlyMinorEarnsTheFriendReward) {
    BuildLandedGame(2);
    TGreatPower* power = GreatPowerCountry(0);
    ASSERT_NE(power, nullptr);
    TCountry* minor = Country(kFirstMinorId);
    ASSERT_NE(minor, nullptr);
    for (int16_t m = kFirstMinorId; m < kCountryCount; ++m) DiplomacyMgr()->SetRelation(0, m, 100);

    DiplomacyMgr()->SetRelation(0, kFirstMinorId, 159);
    power->UpdateCityAndRewards();
    EXPECT_EQ(power->RewardState(2), 0);

    DiplomacyMgr()->SetRelation(0, kFirstMinorId, 160);
    minor->SetOverlord(static_cast<int16_t>(kColonyBase + 0));
    power->UpdateCityAndRewards();
    EXPECT_EQ(power->RewardState(2), 0);

    minor->SetOverlord(kIndependent);
    power->UpdateCityAndRewards();
    EXPECT_EQ(power->RewardState(2), '2');
    EXPECT_EQ(power->RewardValue(2), -1);
}

// The end-of-turn advisor's topic from the turn, the last turn diplomacy was recorded
// and the cash; the player's messages wait for the first year.
class Advisor : public NationsGame {
protected:
    void SetTurn(int16_t turn) {
        h.Sim().fYear = static_cast<int16_t>((turn + 1) / 2);
        h.Sim().fSeason = turn % 2 == 0 ? 2 : 0;
        ASSERT_EQ(h.Sim().TurnNumber(), turn);
    }
};

TEST_F(Advisor, TheTopicFollowsTheDiplomacyLeftUndone) {
    struct Case {
        const char* what;
        int16_t recorded; // 0: no diplomacy recorded yet
        int16_t turn;
        int32_t cash;
        int16_t topic;
    };
    const Case cases[] = {
        {"turn 3 and no diplomacy yet", 0, 3, 0, kAdviceFirstDiplomacy},
        {"turn 2 and no diplomacy yet, poor", 0, 2, 0, 0},
        {"turn 4 and no diplomacy yet, poor", 0, 4, 9999, 0},
        {"never any diplomacy, rich, later", 0, 9, kAdviceRichCash, kAdviceUnusedDiplomacy},
        {"five turns since, rich", 2, 7, kAdviceRichCash, kAdviceUnusedDiplomacy},
        {"five turns since, not rich enough", 2, 7, kAdviceRichCash - 1, 0},
        {"four turns since, rich", 2, 6, 50000, 0},
        {"turn 3 after diplomacy on turn 2", 2, 3, 50000, 0},
    };
    BuildGame();
    TGreatPower* power = GreatPowerCountry(0);
    ASSERT_NE(power, nullptr);
    ASSERT_NE(DiplomacyMgr(), nullptr);
    for (const Case& c : cases) {
        // The cases without diplomacy come first: a fresh game's manager recorded none.
        if (c.recorded != 0) {
            SetTurn(c.recorded);
            DiplomacyMgr()->RecordTurn();
        }
        ASSERT_EQ(DiplomacyMgr()->LastDiplomacyTurn(), c.recorded) << c.what;
        SetTurn(c.turn);
        power->SetCash(c.cash);
        EXPECT_EQ(power->AdviceTopic(), c.topic) << c.what;
        EXPECT_EQ(power->SecondAdviceTopic(), 0) << c.what;
    }
}

TEST_F(Advisor, ThePlayerIsInformedFromTheFirstYearAndTheComputerNever) {
    BuildGame();
    TGreatPower* human = GreatPowerCountry(0);
    TGreatPower* computer = GreatPowerCountry(1);
    ASSERT_TRUE(human != nullptr && computer != nullptr);
    ASSERT_EQ(dynamic_cast<TAutoGreatPower*>(human), nullptr);
    ASSERT_NE(dynamic_cast<TAutoGreatPower*>(computer), nullptr);
    h.services.TakeLog();
    h.Sim().fYear = 0;
    human->InformPlayer2("too early");
    EXPECT_EQ(h.services.TakeLog(), CallLog{});
    h.Sim().fYear = 1;
    human->InformPlayer2("two");
    human->InformPlayer1("one");
    human->InformPlayer0("zero");
    computer->InformPlayer2("nobody reads this");
    EXPECT_EQ(h.services.TakeLog(), (CallLog{R"(ShowStyledMessage 2 "two")", R"(ShowStyledMessage 1 "one")",
                                             R"(ShowStyledMessage 0 "zero")"}));
}

// While Shift is held (and the debug log is on) each increase says whether it worked.
TEST_F(RailWorld, TheIncreasesTraceWhileShiftIsHeld) {
    power.SetName("Ruritania");
    power.SetSupply(kCoal, 1);
    power.SetTransportCapacity(5);
    const bool log = plat::DebugLogOn();
    plat::SetDebugLog(true);
    const auto traced = [&](auto&& step) {
        testing::internal::CaptureStderr();
        step();
        return testing::internal::GetCapturedStderr();
    };
    EXPECT_EQ(traced([&] { power.IncreaseTransportOf(kCoal); }), "");
    h.headless.backend().setKeyDown(plat::kVkShift, true);
    const std::string trace = traced([&] {
        power.IncreaseTransportOf(kCoal);
        power.IncreaseRollingStock();
        power.SetStock(kLumber, 3);
        power.SetStock(kFabric, 1);
        power.IncreaseMerchantMarine();
    });
    h.headless.backend().setKeyDown(plat::kVkShift, false);
    plat::SetDebugLog(log);
    EXPECT_EQ(trace, "TGreatPower::IncreaseTransportOf: Ruritania could NOT increase transport of " +
                         GetCommodityName(kCoal) + "\n\n"
                         "TGreatPower::IncreaseRollingStock: Ruritania could not increased rolling stock.\n\n"
                         "TGreatPower::IncreaseMerchantMarine: Ruritania increased merchant marine.\n\n");
}

} // namespace

} // namespace economy_turn_test
