// A great power's city over whole turns, driven as the simulation manager drives it (the
// city step, the recruitment and rewards, the end-of-turn economy): what a run with fixed
// inputs delivers, and that every commodity, the workers and the cash change only by what
// the rules make and spend, each counted here on its own.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <tuple>
#include <vector>

#include "../map/WorldTestSupport.h"
#include "../support/PhaseHarness.h"
#include "economy/City.h"
#include "economy/GreatPower.h"
#include "economy/Population.h"
#include "economy/ProductionOrder.h"
#include "services/GameObjects.h"
#include "engine/SimMgr.h"
#include "map/Unit.h"

namespace city_run_test {

namespace {

// The power is the game's country 1; the land units its recruitment makes start in
// province 5, which holds tile 1 (the power has no capital town).
class CityRun : public ::testing::Test {
protected:
    CityRun() {
        h.Sim().SetDifficulty(2); // no buildings at the start
        PaintLand(world.fMap, 0, 0, 1, 3, 1, 5);
        power.Init(1, 1);
        power.SetCash(10000);
        SetCountryObject(1, &power);
    }
    ~CityRun() override { SetCountryObject(1, nullptr); }

    TCity& City() { return *power.City(); }
    TPopulationMgr& Workers() { return *City().Population(); }
    TProductionOrder& Order(int16_t kind) { return *City().Order(kind); }

    // One turn of the city as the simulation manager runs it.
    void Turn() {
        power.DoCity();
        power.CityTurnStep();
        power.UpdateCityAndRewards();
        power.EndOfTurnEconomy();
    }

    PhaseHarness h;
    WorldFixture world;
    TGreatPower power;
};

// Twelve untrained workers, a steel mill of 4: steel 3 a turn stands (re-applied every
// turn from iron and coal), and one light infantry is raised each turn from an untrained
// worker, one arms and 200 cash. The workers eat every turn from exactly the food given.
TEST_F(CityRun, ThreeTurnsDeliverTheSteelTheUnitsAndFeedTheWorkers) {
    City().SetBuildingLevel(kSteelMill, 4);
    Workers().SetWorkers(12, 0, 0);
    for (const auto& [c, n] : std::vector<std::pair<int16_t, int16_t>>{
             {kIron, 12}, {kCoal, 12}, {kArms, 3}, {kGrain, 16}, {kProduce, 8}, {kLivestock, 6}}) {
        City().SetStock(c, n);
    }
    ASSERT_TRUE(Order(kSteel).SetQuantity(3));

    const int16_t lightInfantry = kFirstUnitOrder;
    for (int turn = 1; turn <= 3; ++turn) {
        ASSERT_TRUE(Order(lightInfantry).SetQuantity(1)) << turn;
        Turn();
        EXPECT_EQ(City().Stock(kSteel), 3 * turn) << turn;
        EXPECT_EQ(Workers().fWorkers, 12 - turn) << turn;
        EXPECT_EQ(City().fStarved, 0) << turn;
        EXPECT_EQ(City().fSubstituteFed, 0) << turn;
        // The standing steel order took its inputs again for the next turn.
        EXPECT_EQ(Order(kSteel).Quantity(), 3) << turn;
        EXPECT_EQ(City().Stock(kIron), 12 - 3 * (turn + 1)) << turn;
    }
    // Meals of 11, 10 and 9 workers: grain 6 + 5 + 5, produce 3 + 3 + 2, meat 2 + 2 + 2.
    for (const int16_t food : {kGrain, kProduce, kLivestock, kFish}) EXPECT_EQ(City().Stock(food), 0) << food;
    EXPECT_EQ(City().Stock(kArms), 0);
    EXPECT_EQ(power.Cash(), 10000 - 3 * 200);
    ASSERT_EQ(power.ArmySize(), 3);
    for (int32_t i = 1; i <= 3; ++i) {
        const auto& unit = dynamic_cast<const TMilitaryUnit&>(*power.Army().At(i));
        EXPECT_EQ(std::make_tuple(unit.Type(), unit.Location(), unit.Owner(), unit.Experience()),
                  std::make_tuple(int16_t{1}, int16_t{5}, int16_t{1}, int16_t{0}));
    }
    EXPECT_EQ(City().fTurnCount, 3);
    // Each turn ten points for each unit of steel, after the old index lost a tenth.
    EXPECT_EQ(City().fProductionIndex, ((30 * 9 / 10) + 30) * 9 / 10 + 30);
    // Labour this turn: 9 workers less the 6 points the standing steel took.
    EXPECT_EQ(Workers().fLabor, 3);
}

// Every commodity's total (warehouse and the goods orders hold), the workers and the cash
// change over a turn only by what the rules create and destroy, counted here from what the
// orders held and made and what the workers eat: the goods an order takes when it is set
// are gone from the total before the turn, and those it holds are used up when it
// completes; the delivery empties the warehouse of gems and gold (only transported ones
// are sold), and gold arriving over the warehouse cap is cut.
TEST_F(CityRun, GoodsWorkersAndCashChangeOnlyByWhatTheRulesMakeAndSpend) {
    for (const int16_t b : {kTextileMill, kSteelMill, kLumberMill, kFactory, kClothingFactory, kFurnitureFactory}) {
        City().SetBuildingLevel(b, 6);
    }
    Workers().SetWorkers(40, 12, 9);
    const std::array<int16_t, kCommodityCount> start = {
        9, 7, 20, 15, 15, 4, 6, 10, 8, 14, 6, 9, 4, 8, 8, 8, 10, 120, 60, 6, 40, 1, 1995};
    for (int16_t c = 0; c < kCommodityCount; ++c) City().SetStock(c, start[static_cast<size_t>(c)]);
    City().fIncoming[kGold] = kWarehouseCap + 10; // arrives at the end of the turn, over the cap

    const auto total = [&](int16_t c) {
        int32_t sum = City().Stock(c);
        for (int16_t kind = 0; kind < kOrderKindCount; ++kind) {
            if (const TProductionOrder* order = City().Order(kind)) sum += order->Held(c);
        }
        return sum;
    };

    const std::vector<std::pair<int16_t, int16_t>> orders = {
        {kFabric, 3}, {kLumber, 2}, {kPaper, 1}, {kSteel, 4}, {kClothing, 2}, {kFurniture, 2},
        {kHardware, 1}, {kArms, 1}, {kCannedFood, 4}, {kOrderTrained, 2}, {kFirstUnitOrder + 1, 1},
        {kOrderNewPop, 1}};
    for (int turn = 1; turn <= 2; ++turn) {
        // The item orders stand from the first turn on (and may be cut by their inputs).
        for (const auto& [kind, n] : orders) {
            if (Order(kind).Quantity() < n) Order(kind).SetQuantity(n);
        }
        if (turn == 1) {
            for (const auto& [kind, n] : orders) ASSERT_EQ(Order(kind).Quantity(), n) << kind;
        }
        std::array<int32_t, kCommodityCount> before{};
        for (int16_t c = 0; c < kCommodityCount; ++c) before[static_cast<size_t>(c)] = total(c);
        std::array<int32_t, kCommodityCount> made{};
        std::array<int32_t, kCommodityCount> used{};
        for (int16_t kind = 0; kind < kOrderKindCount; ++kind) {
            const TProductionOrder* order = City().Order(kind);
            if (order == nullptr || order->Quantity() == 0) continue;
            if (kind <= kArms) made[static_cast<size_t>(kind)] += order->Quantity();
            for (int16_t c = 0; c < kCommodityCount; ++c) used[static_cast<size_t>(c)] += order->Held(c);
        }
        const TLaborPool pool = Workers().fTotal;
        const int32_t workersBefore = Workers().fWorkers;
        const int16_t trainees = Order(kOrderTrained).Quantity();
        const int16_t newWorkers = Order(kOrderNewPop).Quantity();
        const int32_t cashBefore = power.Cash();

        Turn();

        // The workers there are once the orders completed eat.
        const int32_t eaters = workersBefore + newWorkers;
        std::array<int32_t, kCommodityCount> eaten{};
        eaten[kGrain] = (eaters + 1) / 2;
        eaten[kProduce] = (eaters + 2) / 4;
        // Meat comes from livestock first here: there is enough of it.
        eaten[kLivestock] = eaters / 4;
        const int32_t arrived = turn == 1 ? kWarehouseCap + 10 : 0;

        for (int16_t c = 0; c < kCommodityCount; ++c) {
            const auto i = static_cast<size_t>(c);
            const int32_t delivered = c == kGems || c == kGold ? 0 : before[i];
            int32_t expected = delivered + made[i] - used[i] - eaten[i];
            if (c == kGold) expected = std::min<int32_t>(expected + arrived, kWarehouseCap);
            EXPECT_EQ(total(c), expected) << "turn " << turn << " commodity " << c;
        }
        EXPECT_EQ(City().fStarved, 0);
        EXPECT_EQ(City().fSubstituteFed, 0);
        // New workers join; the trainees move up a grade; the recruit left when ordered.
        EXPECT_EQ(Workers().fWorkers, workersBefore + newWorkers) << turn;
        EXPECT_EQ(Workers().fTotal.fTrained, pool.fTrained + trainees) << turn;
        // The orders paid when they were set; the turn itself costs nothing here.
        EXPECT_EQ(power.Cash(), cashBefore) << turn;
    }
}

} // namespace

} // namespace city_run_test
