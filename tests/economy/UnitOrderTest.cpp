// The orders that spend workers: training, and the recruitment of land units and
// civilians with what their completion creates, rewards and records.

#include <gtest/gtest.h>

#include <cstring>

#include "OrderFixture.h"
#include "map/HexGeometry.h"
#include "map/Town.h"
#include "map/Unit.h"

namespace order_test {
namespace {

// Drives training and recruitment orders through their two steps: SetQuantity claims goods, cash
// and workers at once and can be lowered again, while Complete turns the claim into trained
// workers, army units or civilians. The tests work on the fixture's shared power, city, population
// and map, which they stock first because the permitted quantity depends on them. Table-driven
// cases pin the maximum and the resource that sets it. The others compare state before and after
// each step, down to reward states, history events and the tiles where new units appear.
constexpr int16_t kLightInfantry = 25;   // type 1: 1 arms, 200 cash, an untrained worker
constexpr int16_t kHeavyInfantry = 27;   // type 3: 1 arms, 1000 cash, a trained worker
constexpr int16_t kLightCavalry = 28;    // type 4: 1 arms, 1 horse, 100 cash, an untrained worker
constexpr int16_t kSappers = 32;         // type 24: 2 arms, 5000 cash, an expert
constexpr int16_t kMiners = 34;          // civilian kind 0: 2 paper, 1500 cash, an expert
constexpr int16_t kEngineers = 38;       // civilian kind 4

// The power's land (country 0) around its capital town's tile, a province capital.
constexpr int kCapitalProvince = 12;
constexpr int kTileOneProvince = 4; // tile 1, where units start without a capital town
const int kCapitalTile = TileIndex(10, 10);

// Tiles of the civilian list of a power, with each civilian's kind.
std::vector<std::pair<int16_t, int16_t>> Civilians(TGreatPower& power) {
    std::vector<std::pair<int16_t, int16_t>> found;
    // These lists count from 1, so the loop runs up to and including GetCount().
    for (int32_t i = 1; i <= power.Civilians().GetCount(); ++i) {
        const auto* unit = dynamic_cast<const TCivUnit*>(power.Civilians().At(i));
        // The pair is kind first, tile second; the expected lists further down are written in that
        // order.
        if (unit != nullptr) found.emplace_back(unit->Kind(), unit->Location());
    }
    return found;
}

THistoryEvent LatestEvent(const TGreatPower& power) {
    THistoryEvent event;
    // The newest event sits at index 1. With an empty history the function returns a default event
    // instead of copying from a null record.
    const void* record = power.History().At(1);
    if (record != nullptr) std::memcpy(&event, record, sizeof event);
    return event;
}

// --- training -----------------------------------------------------------------------------------------

struct LimitCase {
    const char* name;
    int16_t kind;
    // Labour that comes from powerBonus does not count towards workers to train or recruit: with 8
    // labour of which 5 is bonus, only 3 can be ordered.
    int16_t untrained, trained, experts, powerBonus;
    int16_t labor; // -1: what the workers give
    Goods stock;
    int32_t cash;
    int16_t powerKind; // 1 human, 0 computer
    int16_t max;
    int16_t factor;
};

// One fixture serves both the training and the unit tables, so each row of either runs through the
// same test body.
class Limits : public OrderTest, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(Limits, MaximumAndWhatLimitsIt) {
    const LimitCase& c = GetParam();
    MakePower(c.powerKind);
    Workers(c.untrained, c.trained, c.experts, c.powerBonus);
    // Must follow Workers, because it overrides the labour that those workers would give; -1
    // leaves the derived figure in place.
    if (c.labor >= 0) Labor(c.labor);
    Stock(c.stock);
    power->SetCash(c.cash);
    TProductionOrder& order = *city->Order(c.kind);
    EXPECT_EQ(order.GetMaxQuantity(), c.max);
    // The maximum alone would not show which resource was binding, so the reported factor is
    // checked as well.
    EXPECT_EQ(order.LimitFactor(), c.factor);
}

// A human power's money is its cash and a hundredth of its credit (20000 for a new power).
const LimitCase kTrainingLimits[] = {
    {"untrained workers", kOrderTrained, 3, 0, 2, 0, -1, {{kPaper, 50}}, 90000, 1, 3, kLimitLabor},
    {"labour", kOrderTrained, 10, 0, 0, 0, 4, {{kPaper, 50}}, 90000, 1, 4, kLimitLabor},
    {"labour without the power bonus", kOrderTrained, 10, 0, 0, 5, 8, {{kPaper, 50}}, 90000, 1, 3, kLimitLabor},
    {"paper", kOrderTrained, 10, 0, 0, 0, -1, {{kPaper, 2}}, 90000, 1, 2, kLimitMaterials},
    {"money", kOrderTrained, 10, 0, 0, 0, -1, {{kPaper, 50}}, 100, 1, 3, kLimitMoney},
    {"debt", kOrderTrained, 10, 0, 0, 0, -1, {{kPaper, 50}}, -30000, 1, 0, kLimitMoney},
    {"computer power: no money limit", kOrderTrained, 10, 0, 0, 0, -1, {{kPaper, 50}}, 0, 0, 10, kLimitLabor},
    {"99 a turn", kOrderTrained, 300, 0, 0, 0, -1, {{kPaper, 500}}, 900000, 1, 99, kLimitLabor},
    {"trained workers", kOrderProfessionals, 0, 5, 0, 0, -1, {{kPaper, 50}}, 90000, 1, 5, kLimitLabor},
    {"half the labour", kOrderProfessionals, 0, 5, 0, 0, 7, {{kPaper, 50}}, 90000, 1, 3, kLimitLabor},
    {"two paper each", kOrderProfessionals, 0, 5, 0, 0, -1, {{kPaper, 5}}, 90000, 1, 2, kLimitMaterials},
    {"a thousand each", kOrderProfessionals, 0, 5, 0, 0, -1, {{kPaper, 50}}, 1800, 1, 2, kLimitMoney},
};
// Money rows add a hundredth of the credit to the cash: 100 + 200 = 300 pays for 3 trainings at
// 100, and 1800 + 200 = 2000 pays for 2 at 1000. A debt of 30000 gives 0, not a negative count.
// Training an expert takes 2 labour, so 7 labour allows 3. The cap of 99 still reports labour as
// its factor.
INSTANTIATE_TEST_SUITE_P(Training, Limits, ::testing::ValuesIn(kTrainingLimits));

// Training only reserves its workers: the available count falls while the total stays, since they
// remain in the population until Complete moves them up a grade.
TEST_F(OrderTest, TrainingTakesPaperCashAndWorkersForTheTurn) {
    Workers(5, 4, 0);
    Stock({{kPaper, 20}});
    power->SetCash(10000);
    TTrainingOrder& trained = Order<TTrainingOrder>(kOrderTrained);
    TTrainingOrder& experts = Order<TTrainingOrder>(kOrderProfessionals);
    const CityState start = State();

    ASSERT_TRUE(trained.SetQuantity(3));
    EXPECT_EQ(Stock(kPaper), 17);
    EXPECT_EQ(power->Cash(), 9700);
    EXPECT_EQ(population->fAvailable.fUntrained, 2);
    EXPECT_EQ(population->fTotal.fUntrained, 5);
    // An untrained worker gives 1 labour and a trained one 2, so 5 + 4 * 2 = 13. Each training
    // uses up the labour of the worker it takes.
    EXPECT_EQ(population->fLabor, 13 - 3);
    ASSERT_TRUE(experts.SetQuantity(2));
    EXPECT_EQ(Stock(kPaper), 13);
    EXPECT_EQ(power->Cash(), 7700);
    EXPECT_EQ(population->fAvailable.fTrained, 2);
    EXPECT_EQ(population->fLabor, 10 - 4);

    // SetQuantity takes the new total, not a change: going from 3 to 1 frees two workers, so 2
    // available becomes 4.
    ASSERT_TRUE(trained.SetQuantity(1));
    EXPECT_EQ(population->fAvailable.fUntrained, 4);
    ASSERT_TRUE(trained.SetQuantity(0));
    ASSERT_TRUE(experts.SetQuantity(0));
    // Lowering both orders to zero must restore the whole captured state, so a claim that is not
    // fully given back shows up here.
    EXPECT_EQ(State(), start);
}

// A computer power has no money limit but is still charged, so its cash may go below zero: 2
// trainings at 100 give -200, then 3 infantry at 200 bring it to -800.
TEST_F(OrderTest, ComputerPowerPaysForTrainingAndRecruits) {
    MakePower(0);
    Workers(5, 0, 0);
    Stock({{kPaper, 20}, {kArms, 20}});
    TTrainingOrder& trained = Order<TTrainingOrder>(kOrderTrained);
    ASSERT_TRUE(trained.SetQuantity(2));
    EXPECT_EQ(power->Cash(), -200);
    TUnitOrder& infantry = Order<TUnitOrder>(kLightInfantry);
    ASSERT_TRUE(infantry.SetQuantity(3));
    EXPECT_EQ(power->Cash(), -800);
}

TEST_F(OrderTest, TrainingCompletesIntoTheNextGrade) {
    Workers(5, 0, 0);
    Stock({{kPaper, 20}});
    power->SetCash(10000);
    TTrainingOrder& trained = Order<TTrainingOrder>(kOrderTrained);
    ASSERT_TRUE(trained.SetQuantity(3));
    // Completion moves the three workers from untrained to trained, so the worker count stays 5.
    // The order drops to zero without a refund: its held paper is gone and the warehouse stays at
    // 17.
    trained.Complete();
    EXPECT_EQ(population->fTotal.fUntrained, 2);
    EXPECT_EQ(population->fTotal.fTrained, 3);
    EXPECT_EQ(population->fWorkers, 5);
    EXPECT_EQ(trained.Quantity(), 0);
    EXPECT_EQ(trained.Held(kPaper), 0);
    EXPECT_EQ(Stock(kPaper), 17);
}

// Completing expert training can grant reward 7, with a value that depends on the expert count
// before and after. Passing eight gives 3, as in 5 + 4 = 9; otherwise the first experts give 2, as
// in 0 + 2. Going from 0 to 9 meets both conditions and takes the 3. Going from 9 to 10 gives
// nothing, because eight was already passed.
TEST_F(OrderTest, TrainingExpertsEarnsTheExpertReward) {
    struct Case {
        const char* name;
        int16_t expertsBefore;
        int16_t quantity;
        char stateBefore;
        int16_t value; // -1: not granted
    };
    const Case cases[] = {
        {"above eight", 5, 4, '\0', 3},
        {"above eight from none", 0, 9, '\0', 3},
        {"above eight while announced", 2, 7, '3', 3},
        {"above eight past the second stage", 5, 4, '4', -1},
        {"the first experts", 0, 2, '\0', 2},
        {"the first experts, already earned", 0, 2, '2', -1},
        {"more experts, still few", 5, 2, '\0', -1},
        {"already nine", 9, 1, '\0', -1},
    };
    for (const Case& c : cases) {
        MakePower(1);
        Workers(0, 20, c.expertsBefore);
        Stock({{kPaper, 100}});
        power->SetCash(100000);
        // The state has to be set before Complete, which reads it: '3' still lets the larger
        // reward through and puts the state back to '2', while '4' blocks it.
        power->SetRewardState(7, c.stateBefore);
        TTrainingOrder& experts = Order<TTrainingOrder>(kOrderProfessionals);
        ASSERT_TRUE(experts.SetQuantity(c.quantity)) << c.name;
        experts.Complete();
        EXPECT_EQ(population->fTotal.fExpert, c.expertsBefore + c.quantity) << c.name;
        EXPECT_EQ(population->fTotal.fTrained, 20 - c.quantity) << c.name;
        if (c.value >= 0) {
            EXPECT_EQ(power->RewardState(7), '2') << c.name;
            EXPECT_EQ(power->RewardValue(7), c.value) << c.name;
        } else {
            EXPECT_EQ(power->RewardState(7), c.stateBefore) << c.name;
        }
    }
}

// A worker is listed as one unit of the order that yields its grade, so 4 experts need 4 of
// kOrderTrained besides 8 paper.
TEST_F(OrderTest, TrainingRequirements) {
    EXPECT_EQ(Requirements(kOrderTrained, 4), Entries({{kPaper, 4}}));
    EXPECT_EQ(Requirements(kOrderProfessionals, 4), Entries({{kPaper, 8}, {kOrderTrained, 4}}));
}

// --- units and civilians -------------------------------------------------------------------------------

const LimitCase kUnitLimits[] = {
    {"untrained workers", kLightInfantry, 3, 0, 1, 0, -1, {{kArms, 50}}, 90000, 1, 3, kLimitLabor},
    {"labour", kLightInfantry, 9, 0, 0, 0, 5, {{kArms, 50}}, 90000, 1, 5, kLimitLabor},
    {"labour without the power bonus", kLightInfantry, 9, 0, 0, 4, 7, {{kArms, 50}}, 90000, 1, 3, kLimitLabor},
    {"arms", kLightInfantry, 9, 0, 0, 0, -1, {{kArms, 2}}, 90000, 1, 2, kLimitMaterials},
    {"horses", kLightCavalry, 9, 0, 0, 0, -1, {{kArms, 9}, {kHorses, 1}}, 90000, 1, 1, kLimitMaterials},
    {"money", kLightInfantry, 9, 0, 0, 0, -1, {{kArms, 50}}, 400, 1, 3, kLimitMoney},
    {"computer power: no money limit", kLightInfantry, 9, 0, 0, 0, -1, {{kArms, 50}}, 0, 0, 9, kLimitLabor},
    {"trained workers", kHeavyInfantry, 0, 5, 0, 0, -1, {{kArms, 50}}, 90000, 1, 5, kLimitLabor},
    {"half the labour", kHeavyInfantry, 0, 5, 0, 0, 6, {{kArms, 50}}, 90000, 1, 3, kLimitLabor},
    {"experts", kSappers, 0, 0, 3, 0, -1, {{kArms, 50}}, 90000, 1, 3, kLimitLabor},
    {"a quarter of the labour", kSappers, 0, 0, 3, 0, 9, {{kArms, 50}}, 90000, 1, 2, kLimitLabor},
    {"two arms each", kSappers, 0, 0, 3, 0, -1, {{kArms, 5}}, 90000, 1, 2, kLimitMaterials},
    {"two paper each", kMiners, 0, 0, 5, 0, -1, {{kPaper, 5}}, 90000, 1, 2, kLimitMaterials},
    {"civilian's cash", kMiners, 0, 0, 5, 0, -1, {{kPaper, 50}}, 2900, 1, 2, kLimitMoney},
};
// An expert recruit uses 4 labour, so 9 labour allows 2 sappers. For miners 2900 cash plus 200
// from credit is 3100, enough for 2 at 1500. For cavalry the scarcer input decides: 9 arms but 1
// horse allow 1.
INSTANTIATE_TEST_SUITE_P(Units, Limits, ::testing::ValuesIn(kUnitLimits));

// Unlike training, recruiting takes workers out of the total as well as the available count,
// because they leave the city's workforce. Of 7 workers 4 remain after 3 cavalry, and lowering the
// order has to put them back in both counts.
TEST_F(OrderTest, RecruitingTakesGoodsCashAndWorkersForGoodAndLoweringBringsThemBack) {
    Workers(5, 0, 2);
    Stock({{kArms, 5}, {kHorses, 4}});
    power->SetCash(1000);
    TUnitOrder& cavalry = Order<TUnitOrder>(kLightCavalry);
    const CityState start = State();
    ASSERT_TRUE(cavalry.SetQuantity(3));
    EXPECT_EQ(Stock(kArms), 2);
    EXPECT_EQ(Stock(kHorses), 1);
    EXPECT_EQ(power->Cash(), 700);
    EXPECT_EQ(population->fTotal.fUntrained, 2);
    EXPECT_EQ(population->fAvailable.fUntrained, 2);
    EXPECT_EQ(population->fWorkers, 4);
    // The 5 untrained workers give 5 labour and the 2 experts 4 each, 13 in all; three recruits
    // take away 3.
    EXPECT_EQ(population->fLabor, 13 - 3);
    ASSERT_TRUE(cavalry.SetQuantity(1));
    EXPECT_EQ(population->fTotal.fUntrained, 4);
    EXPECT_EQ(Stock(kHorses), 3);
    ASSERT_TRUE(cavalry.SetQuantity(0));
    EXPECT_EQ(State(), start);
}

// Checks where completed land units appear and with what experience. The province is that of the
// capital town's tile, or of tile 1 when the city has no capital town. Only state '3' of reward 6
// gives the 100 experience; '2' leaves recruits at 0.
TEST_F(OrderTest, CompletedUnitsStartInTheCapitalsProvince) {
    struct Case {
        const char* name;
        bool capital;
        char veteranState;
        int16_t province;
        bool veteran;
    };
    const Case cases[] = {
        {"capital town", true, '\0', 12, false},
        {"no capital town: tile 1", false, '\0', 4, false},
        {"veterans", true, '3', 12, true},
        {"veteran reward only earned", true, '2', 12, false},
    };
    PaintLand(world.fMap, 9, 9, 12, 12, 0, kCapitalProvince);
    PaintLand(world.fMap, 0, 0, 1, 3, 0, kTileOneProvince);
    // Declared outside the loop because the city is handed a pointer to it, so one town stays
    // alive through all the cases.
    TTown town;
    town.Init("Capital", static_cast<int16_t>(kCapitalTile), false, 0);
    for (const Case& c : cases) {
        MakePower(1);
        city->SetCapitalTown(c.capital ? &town : nullptr);
        power->SetRewardState(6, c.veteranState);
        Workers(5, 0, 0);
        Stock({{kArms, 5}});
        power->SetCash(1000);
        TUnitOrder& infantry = Order<TUnitOrder>(kLightInfantry);
        ASSERT_TRUE(infantry.SetQuantity(2)) << c.name;
        infantry.Complete();
        ASSERT_EQ(power->ArmySize(), 2) << c.name;
        for (int32_t i = 1; i <= 2; ++i) {
            const auto& unit = dynamic_cast<const TMilitaryUnit&>(*power->Army().At(i));
            EXPECT_EQ(std::make_tuple(unit.Type(), unit.Location(), unit.Owner(), unit.Experience()),
                      std::make_tuple(int16_t{1}, c.province, power->Id(), static_cast<int16_t>(c.veteran ? 100 : 0)))
                << c.name;
        }
        // Both stand in the province's list.
        const TMilitaryUnit* first = world.fMap.FirstUnitInProvince(c.province);
        ASSERT_NE(first, nullptr) << c.name;
        EXPECT_NE(first->NextInProvince(), nullptr) << c.name;
        const THistoryEvent event = LatestEvent(*power);
        // The whole order is recorded as one event, with the unit type in value1 and the quantity
        // in value2, not as one event per unit.
        EXPECT_EQ(std::tie(event.kind, event.value1, event.value2), std::make_tuple(int16_t{3}, int16_t{1}, int16_t{2}))
            << c.name;
        EXPECT_EQ(infantry.Quantity(), 0) << c.name;
        EXPECT_EQ(infantry.Held(kArms), 0) << c.name;
        EXPECT_EQ(Stock(kArms), 3) << c.name;
        EXPECT_EQ(city->fMinerBatches, 0) << c.name;
    }
}

// An order of quantity zero can still be completed. It must then leave no trace: no unit, no
// history event and, for miners, no batch counted.
TEST_F(OrderTest, CompletingNothingCreatesAndRecordsNothing) {
    Order<TUnitOrder>(kLightInfantry).Complete();
    Order<TUnitOrder>(kMiners).Complete();
    EXPECT_EQ(power->ArmySize(), 0);
    EXPECT_EQ(power->Civilians().GetCount(), 0);
    EXPECT_EQ(power->History().GetCount(), 0);
    EXPECT_EQ(city->fMinerBatches, 0);
}

TEST_F(OrderTest, CompletedCiviliansTakeFreeTilesNearTheCapital) {
    // The power holds the capital tile and its NE neighbour; a province capital each, as is
    // tile 1 beside tile 2.
    const int neighbour = HexNeighbours(kCapitalTile)[0];
    // Everything is first painted as country 5's land, so that the power owns only the four tiles
    // set below and the search for a free tile has few places to end.
    PaintLand(world.fMap, 0, 0, 20, 20, 5, 30);
    for (const auto& [tile, province] : {std::pair{kCapitalTile, 12}, std::pair{neighbour, 13}, std::pair{1, 4},
                                         std::pair{2, 4}}) {
        world.fMap.fTiles[static_cast<size_t>(tile)].fOwner = 0;
        world.fMap.fTiles[static_cast<size_t>(tile)].fProvince = static_cast<int16_t>(province);
    }
    world.fMap.fProvinces[12].fCapitalTile = static_cast<int16_t>(kCapitalTile);
    world.fMap.fProvinces[13].fCapitalTile = static_cast<int16_t>(neighbour);
    // Tile 1 is the capital of province 4 while tile 2, in the same province, is not. That
    // difference decides where the miner goes later.
    world.fMap.fProvinces[4].fCapitalTile = 1;
    TTown town;
    town.Init("Capital", static_cast<int16_t>(kCapitalTile), false, 0);
    city->SetCapitalTown(&town);
    Workers(0, 0, 6);
    Stock({{kPaper, 20}});
    power->SetCash(100000);
    TUnitOrder& engineers = Order<TUnitOrder>(kEngineers);
    ASSERT_TRUE(engineers.SetQuantity(3));
    engineers.Complete();
    // Engineers may stand on a province capital; the third finds no tile and is not made.
    using Placed = std::vector<std::pair<int16_t, int16_t>>;
    // The first engineer takes the capital tile and the second its neighbour. The third gets no
    // unit, although the power also owns tiles 1 and 2.
    EXPECT_EQ(Civilians(*power), (Placed{{4, kCapitalTile}, {4, neighbour}}));
    EXPECT_NE(world.fMap.FindCivUnitOf(neighbour, 0), nullptr);
    // The built count and the history event go by the quantity ordered, 3, not by the 2 civilians
    // that found a tile.
    EXPECT_EQ(city->fCiviliansBuilt[4], 3);
    const THistoryEvent event = LatestEvent(*power);
    EXPECT_EQ(std::tie(event.kind, event.value1, event.value2), std::make_tuple(int16_t{2}, int16_t{4}, int16_t{3}));
    EXPECT_EQ(city->fMinerBatches, 0);

    // Miners start at tile 1 without a capital, keep off province capitals, and count as a
    // batch.
    city->SetCapitalTown(nullptr);
    TUnitOrder& miners = Order<TUnitOrder>(kMiners);
    ASSERT_TRUE(miners.SetQuantity(1));
    miners.Complete();
    // The miner's search starts at tile 1, but that is a province capital, so it ends up on tile
    // 2.
    EXPECT_EQ(Civilians(*power), (Placed{{4, kCapitalTile}, {4, neighbour}, {0, 2}}));
    EXPECT_EQ(city->fCiviliansBuilt[0], 1);
    EXPECT_EQ(city->fMinerBatches, 1);
}

// Bands start at 10, 25, 50, 75, 100, 125 and 175. Band 6 is twice as wide as its neighbours, 125
// to 174, so 150 opens no new band. Strengths below 10, negative ones included, and those of 200
// or more give 0.
TEST(ArmyReward, BandsOfTwentyFiveFromTenToTwoHundred) {
    const std::pair<int32_t, int16_t> cases[] = {
        {0, 0},   {9, 0},   {10, 1},  {24, 1},  {25, 2},  {49, 2},  {50, 3},  {74, 3},   {75, 4},   {99, 4},
        {100, 5}, {124, 5}, {125, 6}, {149, 6}, {150, 6}, {174, 6}, {175, 7}, {199, 7},  {200, 0},  {5000, 0},
        {-5, 0},
    };
    for (const auto& [strength, band] : cases) EXPECT_EQ(ArmyRewardBand(strength), band) << strength;
}

TEST_F(OrderTest, UnitRequirementsAndRetargeting) {
    // The row's amount of each input per unit and a worker of the row's grade.
    EXPECT_EQ(Requirements(kLightCavalry, 3), Entries({{kArms, 3}, {kHorses, 3}, {kOrderNewPop, 3}}));
    EXPECT_EQ(Requirements(kHeavyInfantry, 3), Entries({{kArms, 3}, {kOrderTrained, 3}}));
    EXPECT_EQ(Requirements(kMiners, 3), Entries({{kPaper, 6}, {kOrderProfessionals, 3}}));

    Workers(5, 0, 0);
    Stock({{kArms, 9}});
    power->SetCash(100000);
    TUnitOrder& infantry = Order<TUnitOrder>(kLightInfantry);
    ASSERT_TRUE(infantry.SetQuantity(2));
    const TRecruitCost& row = kUnitCosts[9];
    // Switches the order to another unit type while 2 are already set. The quantity survives;
    // product, amounts and cash cost come from the new row.
    infantry.SetUnitRow(row.type, row.input1, row.amount1, row.input2, row.amount2, row.cash, row.grade);
    EXPECT_EQ(infantry.Quantity(), 2);
    EXPECT_EQ(infantry.Product(), 9);
    EXPECT_EQ(infantry.fAmount1, 2);
    EXPECT_EQ(infantry.fCashCost, 1500);
    EXPECT_TRUE(infantry.IsMilitary());
    // Requirements follow the row the order now holds, not the order's number: 3 units at 2 arms
    // each need 6 arms, where light infantry would have needed 3.
    EXPECT_EQ(Requirements(kLightInfantry, 3), Entries({{kArms, 6}, {kOrderNewPop, 3}}));
}

// What an order reports for a quantity is what setting that quantity takes from the
// warehouse, for every row of the unit and civilian tables an order can hold.
TEST_F(OrderTest, UnitRequirementsAreWhatTheQuantityTakes) {
    struct Case {
        int16_t kind;
        TRecruitCost row;
    };
    std::vector<Case> cases;
    // Unit rows all go through the light infantry order, since SetUnitRow can load any of them;
    // each civilian kind has an order of its own and is read from there.
    for (const TRecruitCost& row : kUnitCosts) cases.push_back({kLightInfantry, row});
    for (int16_t kind = kFirstCivilianOrder; kind < kFirstCivilianOrder + kCivilianKindCount; ++kind) {
        const auto& order = Order<TUnitOrder>(kind);
        cases.push_back({kind, TRecruitCost{order.Product(), order.fInput1, order.fAmount1, order.fInput2,
                                            order.fAmount2, order.fCashCost, order.fLaborGrade}});
    }
    for (const Case& c : cases) {
        // Stocks, cash and workers of every grade are plentiful, so that none of them limits a
        // quantity of 2 whichever row is loaded.
        Workers(20, 20, 20);
        Stock({{kArms, 60}, {kHorses, 60}, {kFuel, 60}, {kPaper, 60}});
        power->SetCash(1000000);
        TUnitOrder& order = Order<TUnitOrder>(c.kind);
        order.SetUnitRow(c.row.type, c.row.input1, c.row.amount1, c.row.input2, c.row.amount2, c.row.cash, c.row.grade);
        const TRequirements needs = Requirements(c.kind, 2);
        // A copy, not a reference: it has to keep the stock as it was before SetQuantity takes
        // from the warehouse.
        const auto before = city->fWarehouse;
        ASSERT_TRUE(order.SetQuantity(2)) << "row " << c.row.type;
        // Going through all commodities, not just the row's inputs, also catches goods taken that
        // were never reported.
        for (int16_t commodity = 0; commodity < kCommodityCount; ++commodity) {
            const size_t i = static_cast<size_t>(commodity);
            EXPECT_EQ(before[i] - city->fWarehouse[i], needs[i]) << "row " << c.row.type << ", commodity " << commodity;
        }
        // Gives the goods back while the order still holds the row they were taken for; the next
        // case loads a different one.
        ASSERT_TRUE(order.SetQuantity(0));
    }
}

} // namespace
} // namespace order_test
