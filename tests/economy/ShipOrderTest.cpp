// The shipyard slots: ships of a class from the six ship materials, and what a slot with
// no class or no quantity does with the goods it holds.

#include <gtest/gtest.h>

#include "OrderFixture.h"

namespace order_test {
namespace {

// Drives shipyard slots through the life of an order: the maximum, setting a quantity, completion,
// and the two checks for a single ship. Setting a quantity moves materials out of the warehouse at
// once, while goods in fHeld are a separate store that Complete either spends or hands back. A
// slot of class 0 needs no materials and launches nothing, so it serves as the contrast in most
// tests.
constexpr int16_t kClassOneSlot = 43;  // class 1: 4 lumber, 2 fabric
constexpr int16_t kEmptySlot = 45;     // class 0
constexpr int16_t kClassFourSlot = 48; // class 4: 8 lumber, 3 fabric, 5 arms

// Nine lumber allow 9 / 4 = 2 ships of class 1 and ten fabric allow 5, so lumber decides. Class 4
// has lumber and fabric for one ship but no arms, hence 0.
TEST_F(OrderTest, ShipMaximumIsTheScarcestMaterial) {
    Stock({{kLumber, 9}, {kFabric, 10}});
    TShipOrder& ships = Order<TShipOrder>(kClassOneSlot);
    EXPECT_EQ(ships.GetMaxQuantity(), 2);
    EXPECT_EQ(ships.LimitFactor(), kLimitMaterials);
    EXPECT_EQ(Order<TShipOrder>(kClassFourSlot).GetMaxQuantity(), 0);
    TShipOrder& empty = Order<TShipOrder>(kEmptySlot);
    EXPECT_EQ(empty.GetMaxQuantity(), 10000);
    ASSERT_TRUE(empty.SetQuantity(3));
    // The maximum is the quantity already set plus what could still be added, so it grows from
    // 10000 to 10003.
    EXPECT_EQ(empty.GetMaxQuantity(), 10003);
}

TEST_F(OrderTest, ShipQuantityTakesMaterialsStraightFromTheWarehouse) {
    Stock({{kLumber, 20}, {kFabric, 10}, {kArms, 12}});
    TShipOrder& ships = Order<TShipOrder>(kClassFourSlot);
    const CityState start = State();
    ASSERT_TRUE(ships.SetQuantity(2));
    // Two ships of class 4 take 16 lumber, 6 fabric and 10 arms from 20, 10 and 12.
    EXPECT_EQ(Stock(kLumber), 4);
    EXPECT_EQ(Stock(kFabric), 4);
    EXPECT_EQ(Stock(kArms), 2);
    EXPECT_EQ(ships.Held(kLumber), 0);
    EXPECT_EQ(ships.GetMaxQuantity(), 2);
    // A third ship needs 8 lumber and just 4 are left. The refusal must leave the order at 2, or
    // setting it to 0 would not restore the starting state.
    EXPECT_FALSE(ships.SetQuantity(3));
    ASSERT_TRUE(ships.SetQuantity(0));
    EXPECT_EQ(State(), start);
    EXPECT_EQ(Requirements(kClassFourSlot, 2), Entries({{kLumber, 16}, {kFabric, 6}, {kArms, 10}}));
    EXPECT_EQ(Requirements(kEmptySlot, 2), Entries({}));
}

TEST_F(OrderTest, CompletedShipsAreCountedAndLaunchedAtTheCapitalPort) {
    Stock({{kLumber, 20}, {kFabric, 10}});
    hooks.portZone = 7;
    TShipOrder& ships = Order<TShipOrder>(kClassOneSlot);
    ASSERT_TRUE(ships.SetQuantity(2));
    ships.fHeld[kLumber] = 3; // gathered by a ship-building task, spent on the ships
    ships.Complete();
    EXPECT_EQ(city->fShipCounts[1], 2);
    const auto ship = std::make_tuple(int16_t{1}, int16_t{7}, power->Id());
    EXPECT_EQ(hooks.ships, (std::vector{ship, ship}));
    // The port is looked up once for the whole order, not once per ship.
    EXPECT_EQ(hooks.portQueries, (std::vector<int16_t>{power->Id()}));
    EXPECT_EQ(ships.Quantity(), 0);
    EXPECT_EQ(ships.Held(kLumber), 0);
    // The warehouse paid 2 * 4 lumber when the quantity was set. The 3 held lumber are used up and
    // not returned, otherwise this would be 15.
    EXPECT_EQ(Stock(kLumber), 12);
}

TEST_F(OrderTest, SlotThatBuildsNoShipGivesItsHeldGoodsBack) {
    struct Case {
        const char* name;
        int16_t kind;
        int16_t quantity;
    };
    // Either condition alone is enough: a quantity without a class, or a class without a quantity.
    // Held goods then join the stock, 1 + 5 lumber and 2 + 4 arms.
    const Case cases[] = {
        {"no class", kEmptySlot, 3},
        {"no quantity", kClassOneSlot, 0},
    };
    for (const Case& c : cases) {
        MakePower(1);
        Stock({{kLumber, 1}, {kArms, 2}});
        TShipOrder& slot = Order<TShipOrder>(c.kind);
        ASSERT_TRUE(slot.SetQuantity(c.quantity)) << c.name;
        slot.fHeld[kLumber] = 5;
        slot.fHeld[kArms] = 4;
        slot.Complete();
        EXPECT_TRUE(hooks.ships.empty()) << c.name;
        EXPECT_EQ(city->fShipCounts, decltype(city->fShipCounts){}) << c.name;
        EXPECT_EQ(Stock(kLumber), 6) << c.name;
        EXPECT_EQ(Stock(kArms), 6) << c.name;
        EXPECT_EQ(slot.Held(kLumber), 0) << c.name;
        EXPECT_EQ(slot.Held(kArms), 0) << c.name;
        EXPECT_EQ(slot.Quantity(), 0) << c.name;
    }
}

TEST_F(OrderTest, ShipSlotChecksOfTheWarehouseAndTheHeldGoods) {
    TShipOrder& ships = Order<TShipOrder>(kClassOneSlot);
    Stock({{kLumber, 4}, {kFabric, 1}});
    // CanBuildOne looks at the warehouse, where one fabric is missing; FitsHeld further down looks
    // at the held goods and stays false although the warehouse could by then supply a ship.
    EXPECT_FALSE(ships.CanBuildOne());
    Stock({{kFabric, 2}});
    EXPECT_TRUE(ships.CanBuildOne());
    EXPECT_TRUE(Order<TShipOrder>(kEmptySlot).CanBuildOne());

    // The held goods must cover one ship of class 1 (4 lumber, 2 fabric); other goods do
    // not count.
    EXPECT_FALSE(ships.FitsHeld());
    ships.fHeld[kLumber] = 4;
    ships.fHeld[kFabric] = 1;
    ships.fHeld[kCotton] = 9;
    EXPECT_FALSE(ships.FitsHeld());
    ships.fHeld[kFabric] = 2;
    EXPECT_TRUE(ships.FitsHeld());
    // A ship of class 1 uses no fuel, yet a negative held amount of it is enough to fail the
    // check.
    ships.fHeld[kFuel] = -1;
    EXPECT_FALSE(ships.FitsHeld());
    EXPECT_TRUE(Order<TShipOrder>(kEmptySlot).FitsHeld());
}

} // namespace
} // namespace order_test
