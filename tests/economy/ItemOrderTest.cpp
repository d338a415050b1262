// The orders a new city makes, and the orders that turn goods into goods in a building:
// item orders, fabric from either fibre, rail transport capacity and building expansion.

#include <gtest/gtest.h>

#include <typeinfo>

#include "OrderFixture.h"

namespace order_test {
namespace {

// --- the orders of a new city -------------------------------------------------------------------

TEST_F(OrderTest, NewCityHasTheOrderOfEveryKindWithItsInputs) {
    // The city's own table and the factory are checked side by side, so a kind that one of them
    // supports and the other does not fails here.
    for (int16_t kind = 0; kind < kOrderKindCount; ++kind) {
        // Three groups have no order: kinds up to kOil, kGrain through kGold, and kGeneralOrder.
        // Every other kind below kOrderKindCount must give an object.
        const bool none = kind <= kOil || (kind >= kGrain && kind <= kGold) || kind == kGeneralOrder;
        EXPECT_EQ(city->Order(kind) == nullptr, none) << kind;
        // This object is separate from the one the city holds, so the test has to free it itself
        // on each pass.
        TProductionOrder* made = MakeProductionOrder(city, kind);
        EXPECT_EQ(made == nullptr, none) << kind;
        FreeObject(made);
    }
    // One row per plain item order; kNoInput in input2 marks an order that works from a single
    // material.
    struct Item {
        int16_t kind;
        int16_t input1;
        int16_t input2;
        int16_t building;
    };
    const Item items[] = {
        {kLumber, kTimber, kNoInput, kLumberMill},     {kPaper, kTimber, kNoInput, kLumberMill},
        {kSteel, kIron, kCoal, kSteelMill},            {kFuel, kOil, kNoInput, kOilRefinery},
        {kClothing, kFabric, kNoInput, kClothingFactory}, {kFurniture, kLumber, kNoInput, kFurnitureFactory},
        {kHardware, kSteel, kNoInput, kFactory},       {kArms, kSteel, kNoInput, kFactory},
    };
    for (const Item& item : items) {
        const TItemOrder& order = Order<TItemOrder>(item.kind);
        // typeid compares the exact dynamic type, so an order of a class derived from TItemOrder
        // would fail even though it could be used as one.
        EXPECT_TRUE(typeid(order) == typeid(TItemOrder)) << item.kind;
        EXPECT_EQ(std::tie(order.fProduct, order.fInput1, order.fInput2, order.fBuilding),
                  std::tie(item.kind, item.input1, item.input2, item.building))
            << item.kind;
    }
    const TOrItemOrder& fabric = Order<TOrItemOrder>(kFabric);
    // Fabric has its own class but fills the same four fields, with the two fibres as its inputs.
    EXPECT_EQ(std::tie(fabric.fProduct, fabric.fInput1, fabric.fInput2, fabric.fBuilding),
              std::make_tuple(kFabric, kWool, kCotton, kTextileMill));
    EXPECT_EQ(Order<TFoodProcessingOrder>(kCannedFood).Product(), kCannedFood);
    EXPECT_EQ(Order<TTrainingOrder>(kOrderTrained).Product(), 1);
    EXPECT_EQ(Order<TTrainingOrder>(kOrderProfessionals).Product(), 2);
    for (int16_t kind = kFirstUnitOrder; kind <= kLastCivilianOrder; ++kind) {
        // kGeneralOrder lies between the military and the civilian kinds and has no order to look
        // up.
        if (kind == kGeneralOrder) continue;
        const TUnitOrder& order = Order<TUnitOrder>(kind);
        const bool military = kind < kGeneralOrder;
        // A military kind finds its cost row in two steps, from slot to unit type to row, while a
        // civilian kind indexes its table directly by its offset from the first civilian order.
        const TRecruitCost& row = military
                                      ? kUnitCosts[static_cast<size_t>(kStartingUnitOrderTypes[static_cast<size_t>(kind - kFirstUnitOrder)])]
                                      : kCivilianCosts[static_cast<size_t>(kind - kFirstCivilianOrder)];
        EXPECT_EQ(order.IsMilitary(), military) << kind;
        EXPECT_EQ(std::tie(order.fProduct, order.fInput1, order.fAmount1, order.fInput2, order.fAmount2,
                           order.fCashCost, order.fLaborGrade),
                  std::tie(row.type, row.input1, row.amount1, row.input2, row.amount2, row.cash, row.grade))
            << kind;
    }
    // Fixed numbers check one slot without going through the lookup tables that the loop above
    // relies on.
    EXPECT_EQ(Order<TUnitOrder>(32).Product(), 24); // sappers
    for (int16_t kind = kFirstShipOrder; kind <= kLastShipOrder; ++kind) {
        // The ship class comes from the starting slot table, indexed by the offset from the first
        // ship order.
        EXPECT_EQ(Order<TShipOrder>(kind).ShipClass(), kStartingShipSlots[static_cast<size_t>(kind - kFirstShipOrder)]);
    }
    const TCapacityOrder& transport = Order<TCapacityOrder>(kOrderTransportCap);
    EXPECT_EQ(std::tie(transport.fProduct, transport.fInput1, transport.fInput2, transport.fBuilding),
              std::make_tuple(kRailyard, kLumber, kSteel, kRailyard));
    EXPECT_EQ(Order<TPowerPlantOrder>(kOrderPower).Product(), 0);
    for (int16_t kind = kFirstExpansionOrder; kind <= kLastExpansionOrder; ++kind) {
        const TExpansionOrder& order = Order<TExpansionOrder>(kind);
        // Expansion kinds run in the same order as the buildings, so the offset is the building
        // number, and it serves as both product and building.
        const auto building = static_cast<int16_t>(kind - kFirstExpansionOrder);
        EXPECT_EQ(std::tie(order.fProduct, order.fInput1, order.fInput2, order.fBuilding),
                  std::make_tuple(building, kLumber, kSteel, building));
    }
    EXPECT_EQ(Order<TPopGrowthOrder>(kOrderNewPop).Product(), 1);
    // One below and one past the valid range: both must give null instead of reading outside a
    // table.
    EXPECT_EQ(MakeProductionOrder(city, -1), nullptr);
    EXPECT_EQ(MakeProductionOrder(city, kOrderKindCount), nullptr);
}

// --- item orders: the maximum and what limits it ------------------------------------------------

struct MaxCase {
    const char* name;
    int16_t kind;
    Goods stock;
    int16_t labor;
    // Units of free capacity given to the building that the order names.
    int16_t capacity;
    int16_t max;
    // The limit expected to be reported; where limits tie, it shows which one takes precedence.
    int16_t factor;
};

// Each unit needs two labour and one capacity, plus one of each input, or two when there is a
// single input. The smallest resulting count is the maximum.
TEST_F(OrderTest, ItemOrderMaximumIsTheSmallestOfCapacityLabourAndMaterials) {
    // Worked rows: 9 labour allows 9 / 2 = 4 steel, and 7 timber allows 7 / 2 = 3 lumber. In the
    // tie, 8 steel, 8 labour and 4 capacity each allow 4 arms, and capacity is the one reported.
    const MaxCase cases[] = {
        {"steel short of iron", kSteel, {{kIron, 3}, {kCoal, 10}}, 20, 8, 3, kLimitMaterials},
        {"steel short of coal", kSteel, {{kIron, 9}, {kCoal, 2}}, 20, 8, 2, kLimitMaterials},
        {"steel short of labour", kSteel, {{kIron, 9}, {kCoal, 9}}, 9, 8, 4, kLimitLabor},
        {"steel short of capacity", kSteel, {{kIron, 9}, {kCoal, 9}}, 20, 5, 5, kLimitCapacity},
        {"one input takes two", kLumber, {{kTimber, 7}}, 20, 8, 3, kLimitMaterials},
        {"a tie keeps capacity", kArms, {{kSteel, 8}}, 8, 4, 4, kLimitCapacity},
        {"nothing", kPaper, {}, 20, 8, 0, kLimitMaterials},
    };
    for (const MaxCase& c : cases) {
        MakePower(1);
        Stock(c.stock);
        Labor(c.labor);
        // The reference is taken after MakePower on every pass, so none is carried over from an
        // earlier case.
        TItemOrder& order = Order<TItemOrder>(c.kind);
        Capacity(order.fBuilding, c.capacity);
        EXPECT_EQ(order.GetMaxQuantity(), c.max) << c.name;
        EXPECT_EQ(order.LimitFactor(), c.factor) << c.name;
        // What the order takes still counts toward its maximum.
        ASSERT_TRUE(order.SetQuantity(c.max)) << c.name;
        // With 3 iron and an order of 3, the stock is empty but the 3 held still count, so the
        // maximum stays 3 instead of falling to 0.
        EXPECT_EQ(order.GetMaxQuantity(), c.max) << c.name;
    }
}

TEST_F(OrderTest, ItemOrderTakesItsInputsAndGivesBackExactlyWhatItTook) {
    Stock({{kIron, 6}, {kCoal, 10}});
    Labor(20);
    Capacity(kSteelMill, 8);
    TItemOrder& steel = Order<TItemOrder>(kSteel);
    // Taken before anything is ordered, so that going back to zero can be compared with the whole
    // state and not just a few fields.
    const CityState start = State();

    // Four steel take 4 iron, 4 coal, 8 labour and 4 capacity: iron goes 6 to 2, labour 20 to 12
    // and capacity 8 to 4.
    ASSERT_TRUE(steel.SetQuantity(4));
    EXPECT_EQ(Stock(kIron), 2);
    EXPECT_EQ(Stock(kCoal), 6);
    EXPECT_EQ(steel.Held(kIron), 4);
    EXPECT_EQ(steel.Held(kCoal), 4);
    EXPECT_EQ(population->fLabor, 12);
    EXPECT_EQ(city->CapacityLeft(kSteelMill), 4);
    EXPECT_EQ(steel.Standing(), 4);
    // One accepted change causes exactly one refresh.
    EXPECT_EQ(hooks.refreshes, 1);

    // A new quantity replaces the old one. Going from 4 to 1 returns the difference of 3: iron 2 +
    // 3 = 5, labour 12 + 6 = 18, capacity 4 + 3 = 7.
    ASSERT_TRUE(steel.SetQuantity(1));
    EXPECT_EQ(Stock(kIron), 5);
    EXPECT_EQ(population->fLabor, 18);
    EXPECT_EQ(city->CapacityLeft(kSteelMill), 7);
    ASSERT_TRUE(steel.SetQuantity(0));
    EXPECT_EQ(State(), start);
    EXPECT_EQ(steel.Held(kIron), 0);
    EXPECT_EQ(steel.fHeldLabor, 0);

    // A one-input order takes two of it per unit.
    Stock({{kTimber, 5}});
    TItemOrder& paper = Order<TItemOrder>(kPaper);
    Capacity(kLumberMill, 9);
    ASSERT_TRUE(paper.SetQuantity(2));
    EXPECT_EQ(Stock(kTimber), 1);
    EXPECT_EQ(paper.Held(kTimber), 4);
}

TEST_F(OrderTest, RefusedQuantityChangesNothing) {
    Stock({{kIron, 3}, {kCoal, 3}});
    Labor(20);
    Capacity(kSteelMill, 8);
    TItemOrder& steel = Order<TItemOrder>(kSteel);
    ASSERT_TRUE(steel.SetQuantity(2));
    // Captured with an order of 2 already in place, so a refusal must keep the existing holdings
    // as well as the stock.
    const CityState before = State();
    const int refreshes = hooks.refreshes;
    // Four would need 4 iron, but the 1 left in stock and the 2 held make only 3. The request is
    // refused whole, not cut down to 3.
    EXPECT_FALSE(steel.SetQuantity(4));
    // A negative quantity is refused, not treated as zero.
    EXPECT_FALSE(steel.SetQuantity(-1));
    EXPECT_EQ(State(), before);
    EXPECT_EQ(steel.Quantity(), 2);
    EXPECT_EQ(steel.Standing(), 2);
    EXPECT_EQ(hooks.refreshes, refreshes);
}

TEST_F(OrderTest, ItemOrderCompletesIntoTheWarehouseAndKeepsItsQuantity) {
    Stock({{kIron, 5}, {kCoal, 5}});
    Labor(20);
    Capacity(kSteelMill, 8);
    TItemOrder& steel = Order<TItemOrder>(kSteel);
    ASSERT_TRUE(steel.SetQuantity(3));
    // A nonzero start shows that completing adds the 3 units made to the index instead of
    // overwriting it: 10 + 3 = 13.
    city->fProductionIndex = 10;
    steel.Complete();
    EXPECT_EQ(Stock(kSteel), 3);
    EXPECT_EQ(Stock(kIron), 2); // the held inputs are spent
    // Capacity comes back on completion, unlike the iron and coal, which are used up.
    EXPECT_EQ(city->CapacityLeft(kSteelMill), 8);
    EXPECT_EQ(city->fProductionIndex, 13);
    EXPECT_EQ(steel.fTotalMade, 3);
    EXPECT_EQ(steel.Held(kIron), 0);
    EXPECT_EQ(steel.fHeldLabor, 0);
    EXPECT_EQ(steel.Quantity(), 3);
    // The quantity survives completion, so a second call counts another 3 although nothing is held
    // any more.
    steel.Complete(); // what it made adds up
    EXPECT_EQ(steel.fTotalMade, 6);
}

// A shortage of materials reduces the re-applied quantity, but too little labour for the full
// standing quantity cancels it for the turn. The standing quantity stays the same either way.
TEST_F(OrderTest, ReapplyTakesTheStandingQuantityAgainAsFarAsTheTurnAllows) {
    struct Case {
        const char* name;
        int16_t ironAfter; // iron in stock when the order is re-applied
        int16_t laborAfter;
        int16_t quantity;
    };
    // Six steel need 12 labour. With only 6, three could be made, yet the expected quantity is 0;
    // with 4 iron and enough labour it is 4.
    const Case cases[] = {
        {"enough for all", 9, 20, 6},
        {"short of iron: what there is", 4, 20, 4},
        {"short of labour: nothing", 9, 6, 0},
    };
    for (const Case& c : cases) {
        MakePower(1);
        Stock({{kIron, 6}, {kCoal, 20}});
        Labor(20);
        Capacity(kSteelMill, 8);
        TItemOrder& steel = Order<TItemOrder>(kSteel);
        ASSERT_TRUE(steel.SetQuantity(6));
        // Completing first spends the held inputs and frees the capacity, so Reapply starts with
        // nothing held and the stock set below is all the iron it can draw on.
        steel.Complete();
        Stock({{kIron, c.ironAfter}});
        Labor(c.laborAfter);
        steel.Reapply();
        EXPECT_EQ(steel.Quantity(), c.quantity) << c.name;
        // The standing quantity remains 6 even when less was taken, so a later turn can try for
        // the full amount again.
        EXPECT_EQ(steel.Standing(), 6) << c.name;
        EXPECT_EQ(Stock(kIron), c.ironAfter - c.quantity) << c.name;
        EXPECT_EQ(steel.Held(kIron), c.quantity) << c.name;
        EXPECT_EQ(city->CapacityLeft(kSteelMill), 8 - c.quantity) << c.name;
    }
}

// Labour is two per unit for goods and transport capacity. Expansion lists no labour at all, and
// fabric lists its even split of fibres, whatever the stock holds.
TEST_F(OrderTest, ItemRequirementsPerQuantity) {
    EXPECT_EQ(Requirements(kLumber, 5), Entries({{kTimber, 10}, {kRequirementLabor, 10}}));
    EXPECT_EQ(Requirements(kSteel, 5), Entries({{kIron, 5}, {kCoal, 5}, {kRequirementLabor, 10}}));
    EXPECT_EQ(Requirements(kFabric, 5), Entries({{kWool, 5}, {kCotton, 5}, {kRequirementLabor, 10}}));
    EXPECT_EQ(Requirements(kOrderTransportCap, 5), Entries({{kLumber, 5}, {kSteel, 5}, {kRequirementLabor, 10}}));
    EXPECT_EQ(Requirements(kFirstExpansionOrder, 3), Entries({{kLumber, 3}, {kSteel, 3}}));
}

// --- fabric --------------------------------------------------------------------------------------

TEST_F(OrderTest, FabricTakesEitherFibreForTheOther) {
    struct Case {
        const char* name;
        int16_t wool;
        int16_t cotton;
        int16_t quantity;
        int16_t woolTaken;
        int16_t cottonTaken;
    };
    // Each fabric needs two fibres, one of each kind where possible. Three fabric with 1 cotton in
    // stock take that 1 and cover the missing 2 with wool: 3 + 2 = 5 wool.
    const Case cases[] = {
        {"short of cotton", 5, 1, 3, 5, 1},
        {"short of wool", 0, 9, 2, 0, 4},
        {"enough of both", 9, 9, 3, 3, 3},
    };
    for (const Case& c : cases) {
        MakePower(1);
        Stock({{kWool, c.wool}, {kCotton, c.cotton}});
        Labor(40);
        Capacity(kTextileMill, 10);
        TOrItemOrder& fabric = Order<TOrItemOrder>(kFabric);
        const CityState start = State();
        // Only the sum of both fibres matters: 5 + 1 gives 3, and 0 + 9 gives 4 with one left
        // over. Even 9 + 9 gives just 9, below the 10 capacity and the 20 that labour allows, so
        // materials limit every case.
        EXPECT_EQ(fabric.GetMaxQuantity(), (c.wool + c.cotton) / 2) << c.name;
        EXPECT_EQ(fabric.LimitFactor(), kLimitMaterials) << c.name;
        ASSERT_TRUE(fabric.SetQuantity(c.quantity)) << c.name;
        EXPECT_EQ(Stock(kWool), c.wool - c.woolTaken) << c.name;
        EXPECT_EQ(Stock(kCotton), c.cotton - c.cottonTaken) << c.name;
        EXPECT_EQ(fabric.Held(kWool), c.woolTaken) << c.name;
        EXPECT_EQ(fabric.Held(kCotton), c.cottonTaken) << c.name;
        EXPECT_EQ(population->fLabor, 40 - 2 * c.quantity) << c.name;
        EXPECT_EQ(city->CapacityLeft(kTextileMill), 10 - c.quantity) << c.name;
        ASSERT_TRUE(fabric.SetQuantity(0)) << c.name;
        // The uneven mix must be returned as it was taken; giving back equal shares would leave
        // the wrong stock of each fibre.
        EXPECT_EQ(State(), start) << c.name;
    }
}

TEST_F(OrderTest, LoweringFabricGivesBackFromWhatIsHeld) {
    Stock({{kWool, 5}, {kCotton, 1}});
    Labor(40);
    Capacity(kTextileMill, 10);
    TOrItemOrder& fabric = Order<TOrItemOrder>(kFabric);
    ASSERT_TRUE(fabric.SetQuantity(3)); // holds 5 wool and 1 cotton
    ASSERT_TRUE(fabric.SetQuantity(2)); // one of each back
    EXPECT_EQ(fabric.Held(kWool), 4);
    EXPECT_EQ(fabric.Held(kCotton), 0);
    // The return follows what is held, not the even split: wool falls from 4 to 2, and cotton
    // cannot go below zero.
    ASSERT_TRUE(fabric.SetQuantity(1)); // no cotton held: both from wool
    EXPECT_EQ(fabric.Held(kWool), 2);
    // All 5 wool were taken at first; 1 and then 2 came back.
    EXPECT_EQ(Stock(kWool), 3);
    EXPECT_EQ(Stock(kCotton), 1);
}

// --- transport capacity and expansion ------------------------------------------------------------

TEST_F(OrderTest, TransportCapacityOrderRaisesThePowersCapacityAndSpendsRailyardCapacity) {
    Stock({{kLumber, 4}, {kSteel, 3}});
    Labor(20);
    Capacity(kRailyard, 5);
    TCapacityOrder& order = Order<TCapacityOrder>(kOrderTransportCap);
    const int16_t before = power->TransportCapacity();
    // Steel is the tightest limit at 3, against 4 lumber, 5 capacity and 20 / 2 = 10 by labour.
    EXPECT_EQ(order.GetMaxQuantity(), 3);
    EXPECT_EQ(order.LimitFactor(), kLimitMaterials);
    ASSERT_TRUE(order.SetQuantity(2));
    EXPECT_EQ(Stock(kLumber), 2);
    EXPECT_EQ(Stock(kSteel), 1);
    EXPECT_EQ(population->fLabor, 16);
    order.Complete();
    EXPECT_EQ(power->TransportCapacity(), before + 2);
    // Unlike an item order, which frees its building on completion, this one uses the capacity up:
    // 5 - 2 = 3.
    EXPECT_EQ(city->CapacityLeft(kRailyard), 3); // not returned
    EXPECT_EQ(Stock(kLumber), 2);
    // Quantity and standing both drop to zero, so this order does not carry on into later turns as
    // an item order does.
    EXPECT_EQ(order.Quantity(), 0);
    EXPECT_EQ(order.Standing(), 0);
    EXPECT_EQ(order.Held(kLumber), 0);
    EXPECT_EQ(order.fHeldLabor, 0);
}

TEST_F(OrderTest, ExpansionOrderSpendsLumberAndSteelOnLevelsOfItsBuilding) {
    Stock({{kLumber, 6}, {kSteel, 4}});
    city->SetBuildingLevel(kSteelMill, 2);
    const int16_t capacity = city->CapacityLeft(kSteelMill);
    // The kind is the first expansion order plus the building number, the reverse of how the
    // product is derived from the kind.
    TExpansionOrder& order = Order<TExpansionOrder>(static_cast<int16_t>(kFirstExpansionOrder + kSteelMill));
    const CityState start = State();
    // One lumber and one steel pay for each level, so 6 and 4 allow 4. The test sets neither
    // labour nor railyard capacity for it.
    EXPECT_EQ(order.GetMaxQuantity(), 4);
    EXPECT_EQ(order.LimitFactor(), kLimitMaterials);
    ASSERT_TRUE(order.SetQuantity(2));
    EXPECT_EQ(order.GetMaxQuantity(), 4); // the held lumber and steel count
    EXPECT_EQ(Stock(kLumber), 4);
    EXPECT_EQ(Stock(kSteel), 2);
    EXPECT_EQ(order.Standing(), 2);
    // Five is more than the 2 steel in stock and the 2 held can cover together.
    EXPECT_FALSE(order.SetQuantity(5));
    ASSERT_TRUE(order.SetQuantity(0));
    EXPECT_EQ(State(), start);

    ASSERT_TRUE(order.SetQuantity(2));
    order.Complete();
    // Levels are added to the existing ones, 2 + 2 = 4, and free capacity rises by the same 2
    // here.
    EXPECT_EQ(city->GetBuildingLevel(kSteelMill), 4);
    EXPECT_EQ(city->CapacityLeft(kSteelMill), capacity + 2);
    // The 2 lumber held were spent, so the stock stays at 6 - 2 = 4 when the order resets itself.
    EXPECT_EQ(Stock(kLumber), 4);
    EXPECT_EQ(order.Quantity(), 0);
    EXPECT_EQ(order.Standing(), 0);
    EXPECT_EQ(order.Held(kSteel), 0);
}
} // namespace
} // namespace order_test
