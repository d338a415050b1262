// The orders that feed and power the city and grow its workforce: canned food, the power
// plant and new population.

#include <gtest/gtest.h>

#include "OrderFixture.h"

namespace order_test {
namespace {

// --- food ------------------------------------------------------------------------------------------

TEST_F(OrderTest, FoodMaximumIsTwoPerCanningUnitOfLabourGrainProduceAndMeat) {
    struct Case {
        const char* name;
        Goods stock; // grain, produce, fish, livestock
        int16_t labor;
        int16_t max;
        int16_t factor;
    };
    // Each row makes one input scarce. A canning unit takes two grain, one produce, one meat and
    // two labour and yields two cans, and part units don't count: five grain fill two units, so
    // the maximum is 4. Fish and livestock add up as meat, so one of each also gives two units.
    // Five labour likewise stop at two units, and the limit is then reported as labour instead of
    // materials.
    const Case cases[] = {
        {"grain", {{kGrain, 5}, {kProduce, 9}, {kFish, 9}}, 40, 4, kLimitMaterials},
        {"produce", {{kGrain, 20}, {kProduce, 3}, {kLivestock, 9}}, 40, 6, kLimitMaterials},
        {"fish and livestock together", {{kGrain, 20}, {kProduce, 9}, {kFish, 1}, {kLivestock, 1}}, 40, 4,
         kLimitMaterials},
        {"labour", {{kGrain, 20}, {kProduce, 9}, {kFish, 9}}, 5, 4, kLimitLabor},
    };
    for (const Case& c : cases) {
        MakePower(1);
        Stock(c.stock);
        Labor(c.labor);
        TFoodProcessingOrder& food = Order<TFoodProcessingOrder>(kCannedFood);
        EXPECT_EQ(food.GetMaxQuantity(), c.max) << c.name;
        EXPECT_EQ(food.LimitFactor(), c.factor) << c.name;
    }
}

TEST_F(OrderTest, FoodQuantityIsEvenAndMeatComesFromLivestockFirst) {
    Stock({{kGrain, 10}, {kProduce, 5}, {kFish, 5}, {kLivestock, 1}});
    Labor(20);
    TFoodProcessingOrder& food = Order<TFoodProcessingOrder>(kCannedFood);
    // An odd quantity is rounded up to whole units: 3 becomes two units, so 4 cans, and the stock
    // and labour taken are those of 4.
    ASSERT_TRUE(food.SetQuantity(3)); // two canning units
    EXPECT_EQ(food.Quantity(), 4);
    EXPECT_EQ(Stock(kGrain), 6);
    EXPECT_EQ(Stock(kProduce), 3);
    // Two units need two meat. The single livestock goes first and one fish covers the rest.
    EXPECT_EQ(Stock(kLivestock), 0);
    EXPECT_EQ(Stock(kFish), 4);
    EXPECT_EQ(population->fLabor, 16);
    EXPECT_EQ(food.fHeldLabor, 4);

    // Lowering gives back grain, produce and labour, and the meat as livestock.
    ASSERT_TRUE(food.SetQuantity(0));
    EXPECT_EQ(Stock(kGrain), 10);
    EXPECT_EQ(Stock(kProduce), 5);
    // The order doesn't remember which kind of meat it took. Livestock began at 1 and ends at 2,
    // fish began at 5 and stays at 4, so the meat total of 6 is kept but its make-up changes.
    EXPECT_EQ(Stock(kLivestock), 2);
    EXPECT_EQ(Stock(kFish), 4);
    EXPECT_EQ(population->fLabor, 20);
    EXPECT_EQ(food.fHeldLabor, 0);
    for (int16_t c = 0; c < kCommodityCount; ++c) EXPECT_EQ(food.Held(c), 0) << c;
}

TEST_F(OrderTest, FoodCompletesIntoCannedFoodWithoutCountingToTheProductionIndex) {
    Stock({{kGrain, 10}, {kProduce, 5}, {kLivestock, 5}, {kCannedFood, 1}});
    Labor(20);
    TFoodProcessingOrder& food = Order<TFoodProcessingOrder>(kCannedFood);
    ASSERT_TRUE(food.SetQuantity(4));
    food.Complete();
    EXPECT_EQ(Stock(kCannedFood), 5);
    EXPECT_EQ(food.Quantity(), 0);
    EXPECT_EQ(food.fHeldLabor, 0);
    EXPECT_EQ(city->fProductionIndex, 0);
    EXPECT_EQ(Stock(kGrain), 6); // spent
    // The requirements follow the same rounding: asked for 3, they are those of 4 cans, with the
    // meat named as livestock.
    EXPECT_EQ(Requirements(kCannedFood, 3), Entries({{kGrain, 4}, {kProduce, 2}, {kLivestock, 2}, {kRequirementLabor, 4}}));
}

// --- power -------------------------------------------------------------------------------------------

// The order holds one fuel for every six power units or part of six.
TEST_F(OrderTest, PowerOrderHoldsTheFuelOfItsWholeQuantity) {
    Stock({{kFuel, 3}});
    TPowerPlantOrder& order = Order<TPowerPlantOrder>(kOrderPower);
    struct Step {
        int16_t quantity;
        int16_t fuelLeft;
    };
    // The fuel held is the quantity divided by six, rounded up: 7 holds two and leaves one, 13
    // already holds all three. The steps go both up and down, so fuel must be returned as well as
    // taken.
    const Step steps[] = {{6, 2}, {12, 1}, {1, 2}, {0, 3}, {1, 2}, {7, 1}, {13, 0}, {18, 0}, {0, 3}};
    for (const Step& step : steps) {
        ASSERT_TRUE(order.SetQuantity(step.quantity)) << step.quantity;
        EXPECT_EQ(Stock(kFuel), step.fuelLeft) << step.quantity;
        EXPECT_EQ(order.Held(kFuel), 3 - step.fuelLeft) << step.quantity;
        EXPECT_EQ(order.Standing(), step.quantity);
        // The maximum counts the fuel the order already holds as well as the stock, so it stays 3
        // * 6 = 18 whatever the current quantity.
        EXPECT_EQ(order.GetMaxQuantity(), 18) << step.quantity;
    }
    // A nineteenth unit would need a fourth fuel, so the quantity is refused.
    EXPECT_FALSE(order.SetQuantity(19));
    const std::pair<int16_t, int> fuelFor[] = {{0, 0}, {1, 1}, {6, 1}, {7, 2}, {12, 2}};
    for (const auto& [quantity, fuel] : fuelFor) {
        EXPECT_EQ(Requirements(kOrderPower, quantity), Entries({{kFuel, fuel}})) << quantity;
    }
}

TEST_F(OrderTest, PowerOrderMaximumIsSixPerFuel) {
    Stock({{kFuel, 2}});
    TPowerPlantOrder& order = Order<TPowerPlantOrder>(kOrderPower);
    EXPECT_EQ(order.GetMaxQuantity(), 12);
    EXPECT_EQ(order.LimitFactor(), kLimitMaterials);
}

TEST_F(OrderTest, PowerOrderBurnsItsFuelAndIsReappliedWithinTheFuelLeft) {
    struct Case {
        int16_t fuelAfter;
        int16_t quantity;
    };
    // The reapplied quantity is the smaller of the standing 12 and six per fuel now in stock: five
    // fuel would allow 30 but give 12, one gives 6, none gives 0.
    const Case cases[] = {{5, 12}, {1, 6}, {0, 0}};
    for (const Case& c : cases) {
        MakePower(1);
        Stock({{kFuel, 2}});
        TPowerPlantOrder& order = Order<TPowerPlantOrder>(kOrderPower);
        ASSERT_TRUE(order.SetQuantity(12));
        order.Complete();
        EXPECT_EQ(city->fPowerSupply, 12);
        EXPECT_EQ(order.Held(kFuel), 0);
        EXPECT_EQ(Stock(kFuel), 0);
        Stock({{kFuel, c.fuelAfter}});
        order.Reapply();
        EXPECT_EQ(order.Quantity(), c.quantity) << c.fuelAfter;
        // A shortage lowers the quantity but leaves the standing order at 12.
        EXPECT_EQ(order.Standing(), 12) << c.fuelAfter;
        // Reapplying only moves fuel from the stock into the order. With five fuel, two are held
        // and three remain.
        EXPECT_EQ(Stock(kFuel) + order.Held(kFuel), c.fuelAfter) << c.fuelAfter;
    }
}

// --- new population -------------------------------------------------------------------------------------

TEST_F(OrderTest, NewPopulationIsLimitedByTheGoodsOrTheHousing) {
    struct Case {
        const char* name;
        Goods stock;
        int16_t housing;
        int16_t max;
        int16_t factor;
    };
    // Each new worker takes one clothing, one furniture, one canned food and one housing. Two
    // furniture cap the first row at 2; in the second the goods would do for five, but housing for
    // three stops it and the factor is capacity.
    const Case cases[] = {
        {"furniture", {{kClothing, 5}, {kFurniture, 2}, {kCannedFood, 5}}, 9, 2, kLimitMaterials},
        {"housing", {{kClothing, 5}, {kFurniture, 5}, {kCannedFood, 5}}, 3, 3, kLimitCapacity},
    };
    for (const Case& c : cases) {
        MakePower(1);
        Stock(c.stock);
        Capacity(kHousing, c.housing);
        TPopGrowthOrder& order = Order<TPopGrowthOrder>(kOrderNewPop);
        EXPECT_EQ(order.GetMaxQuantity(), c.max) << c.name;
        EXPECT_EQ(order.LimitFactor(), c.factor) << c.name;
    }
}

TEST_F(OrderTest, NewPopulationTakesGoodsAndHousingAndBringsUntrainedWorkers) {
    Stock({{kClothing, 5}, {kFurniture, 4}, {kCannedFood, 6}});
    Capacity(kHousing, 9);
    Workers(3, 0, 0);
    TPopGrowthOrder& order = Order<TPopGrowthOrder>(kOrderNewPop);
    // Kept to show that going back to zero undoes the whole order, not just the goods checked one
    // by one.
    const CityState start = State();
    ASSERT_TRUE(order.SetQuantity(3));
    EXPECT_EQ(Stock(kClothing), 2);
    EXPECT_EQ(Stock(kFurniture), 1);
    EXPECT_EQ(Stock(kCannedFood), 3);
    EXPECT_EQ(city->CapacityLeft(kHousing), 6);
    // What the order holds still counts towards its maximum: one furniture left plus three held
    // gives 4, below the housing of 9.
    EXPECT_EQ(order.GetMaxQuantity(), 4);
    ASSERT_TRUE(order.SetQuantity(0));
    EXPECT_EQ(State(), start);

    ASSERT_TRUE(order.SetQuantity(2));
    order.Complete();
    EXPECT_EQ(population->fTotal.fUntrained, 5);
    EXPECT_EQ(population->fAvailable.fUntrained, 5);
    EXPECT_EQ(population->fWorkers, 5);
    // Completion frees the housing the order had reserved, so the capacity left is back at the
    // full building level, while the goods it held are spent.
    EXPECT_EQ(city->CapacityLeft(kHousing), city->GetBuildingLevel(kHousing));
    EXPECT_EQ(order.Quantity(), 0);
    EXPECT_EQ(order.Held(kClothing), 0);
    EXPECT_EQ(Requirements(kOrderNewPop, 2), Entries({{kClothing, 2}, {kFurniture, 2}, {kCannedFood, 2}}));
}

} // namespace
} // namespace order_test
