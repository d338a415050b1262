// A great power's city: a new city, its end of turn and the order of its steps, advice,
// recruitment, goods coming in, transport, buildings and their pictures, housing, the
// power-plant purchase, the merchant fleet and its losses, and the saved record.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <numeric>
#include <vector>

#include "CityFixture.h"
#include "economy/Task.h"
#include "economy/TechMgr.h"
#include "services/GameObjects.h"
#include "framework/Random.h"
#include "port/plat/MessageBox.h"

namespace city_test {
namespace {

// Extends the shared city fixture with the two setups that several tests below need: a larder that
// exactly feeds a workforce, and a number of owned provinces.
class CityTest : public CityFixture {
protected:
    // Food for the meal of n untrained workers, so the turn starts with them all at work.
    void FeedWorkers(int n) {
        // The three roundings always add up to n, one meal for each worker: 10 workers give 5 + 3
        // + 2, and 7 give 4 + 2 + 1. The lines assign and do not add, so they replace any stock of
        // these foods, and fish is left as it was.
        city.fWarehouse[kGrain] = static_cast<int16_t>((n + 1) / 2);
        city.fWarehouse[kProduce] = static_cast<int16_t>((n + 2) / 4);
        city.fWarehouse[kLivestock] = static_cast<int16_t>(n / 4);
    }
    // Provinces are numbered upwards from 10, and a second call starts at 10 again. A test that
    // needs a different count must therefore initialise the power again first, as the housing test
    // does.
    void OwnProvinces(int n) {
        for (int16_t p = 0; p < n; ++p) power.AddProvince(static_cast<int16_t>(10 + p));
    }
};

// --- a new city ---------------------------------------------------------------------------

TEST_F(CityTest, ANewCityStartsEmptyWithItsOrdersAndTheEasyGamesGetMills) {
    struct Case {
        int32_t difficulty;
        bool mills;
    };
    // Difficulties 0 and 1 stand for the games that start with mills, 2 and 4 for those that start
    // with none.
    for (const Case c : {Case{0, true}, Case{1, true}, Case{2, false}, Case{4, false}}) {
        h.Sim().SetDifficulty(c.difficulty);
        CountingCity fresh;
        // Stock, a building level and a ship count are dirtied before Init, so the zeros expected
        // below show that Init clears old values and does not merely rely on a new object being
        // empty.
        fresh.fWarehouse.fill(50);
        fresh.fBuildingLevel[kSteelMill] = 9;
        fresh.fShipCounts[1] = 3;
        fresh.Init(&power);

        const std::array<int16_t, kBuildingCount> levels =
            c.mills ? std::array<int16_t, kBuildingCount>{2, 1, 2, 1, 2, 1} : std::array<int16_t, kBuildingCount>{};
        EXPECT_EQ(fresh.fBuildingLevel, levels) << c.difficulty;
        std::array<int16_t, kBuildingCount> capacity = levels;
        // Capacity moves by the difference between the new and the old level. With no mills at the
        // start the steel mill goes from 9 to 0, so its capacity ends at 0 - 9 = -9.
        capacity[kSteelMill] = static_cast<int16_t>(capacity[kSteelMill] - 9); // lowered by the old level
        // Housing has capacity 1 although its stored level is 0, because its level is worked out
        // from the provinces and is at least 1.
        capacity[kHousing] = 1;
        EXPECT_EQ(fresh.fCapacityLeft, capacity) << c.difficulty;
        EXPECT_EQ(fresh.fWarehouse, (std::array<int16_t, kCommodityCount>{})) << c.difficulty;
        EXPECT_EQ(fresh.fShipCounts, (std::array<int16_t, kShipClassCount>{})) << c.difficulty;
        EXPECT_EQ(fresh.Power(), &power);
        ASSERT_NE(fresh.Population(), nullptr);
        EXPECT_EQ(fresh.Population()->fCity, &fresh);
        for (int16_t kind = 0; kind < kOrderKindCount; ++kind) {
            // Raw goods up to oil, the commodities from grain to gold and the general order have
            // no order object, so Order gives null for them and callers that loop over the kinds
            // must check for it.
            const bool none = kind <= kOil || (kind >= kGrain && kind <= kGold) || kind == kGeneralOrder;
            EXPECT_EQ(fresh.Order(kind) == nullptr, none) << "kind " << kind;
            if (!none) {
                EXPECT_EQ(fresh.Order(kind)->fCity, &fresh) << "kind " << kind;
            }
        }
    }
}

// --- the end of the turn ------------------------------------------------------------------

TEST_F(CityTest, EndOfTurnAddsTheDeliveriesAndCapsTheWarehouse) {
    // Coal starts above the cap with nothing arriving and iron passes it only through its delivery
    // (1990 + 20 = 2010), so both ways of exceeding 2000 are cut.
    city.fWarehouse[kCoal] = 2500;
    city.fWarehouse[kIron] = 1990;
    city.fIncoming[kIron] = 20;
    city.fIncoming[kWool] = 7;
    city.fAutoDelivery[kWool] = 5;
    // A leftover housing capacity, here -3, does not carry over: the end of the turn sets it back
    // to the housing level, which is 1 without provinces.
    city.fCapacityLeft[kHousing] = -3;
    const int refreshes = hooks.refreshes;

    city.EndTurn();

    EXPECT_EQ(city.fTurnCount, 1);
    EXPECT_EQ(city.fWarehouse[kCoal], 2000);
    EXPECT_EQ(city.fWarehouse[kIron], 2000);
    EXPECT_EQ(city.fWarehouse[kWool], 7); // a human power gets no automatic deliveries
    EXPECT_EQ(city.fIncoming, (std::array<int16_t, kCommodityCount>{}));
    EXPECT_EQ(city.fCapacityLeft[kHousing], 1);
    EXPECT_GT(city.stockChanges, 0);
    EXPECT_GT(hooks.refreshes, refreshes);

    TestPower computer;
    // The second argument is 0 here, where the human power has 1, and that is what lets the
    // automatic deliveries through.
    computer.Init(2, 0);
    CountingCity computerCity;
    computerCity.Init(&computer);
    computerCity.fAutoDelivery[kWool] = 5;
    computerCity.fAutoDelivery[kFish] = -2;
    computerCity.EndTurn();
    computerCity.EndTurn();
    // Two turns of 5 give 10. The automatic delivery is a standing amount that survives each turn,
    // unlike fIncoming, which is emptied once it has been added.
    EXPECT_EQ(computerCity.fWarehouse[kWool], 10);
    EXPECT_EQ(computerCity.fAutoDelivery[kWool], 5);
}

TEST_F(CityTest, EndOfTurnCompletesOrdersBeforeTheCapTheMealAndTheStandingOrders) {
    // The numbers are chosen so that each step of the end of turn leaves its own trace: steel just
    // under the cap, iron for one batch only, fuel for two runs of the power plant, and food for
    // exactly one meal.
    Population().SetWorkers(10, 0, 0);
    FeedWorkers(10);
    city.SetBuildingLevel(kSteelMill, 3);
    city.fWarehouse[kSteel] = 1999;
    city.fWarehouse[kIron] = 3;
    city.fWarehouse[kCoal] = 5;
    city.fWarehouse[kFuel] = 2;
    city.fProductionIndex = 1000;
    TProductionOrder* steel = city.Order(kSteel);
    TProductionOrder* plant = city.Order(kOrderPower);
    // Setting an order takes its inputs at once: 3 steel take all 3 iron and 3 of the 5 coal, and
    // the 6 power take one of the 2 fuel.
    ASSERT_TRUE(steel->SetQuantity(3));
    ASSERT_TRUE(plant->SetQuantity(6));

    city.EndTurn();

    // Steel made this turn is capped with the rest of the warehouse.
    EXPECT_EQ(city.fWarehouse[kSteel], 2000);
    // Ten points for each unit made, on a tenth less of the old index.
    EXPECT_EQ(city.fProductionIndex, 900 + 30);
    // The power made this turn is labour in the new turn.
    EXPECT_EQ(city.fPowerSupply, 6);
    // The 6 points of power come on top of the 10 fed workers. The full 16 also shows that the
    // renewed steel order, cut to nothing, took no labour.
    EXPECT_EQ(Population().fLabor, 10 + 6);
    // The standing orders are renewed after the meal: no iron is left for steel, and the
    // power plant burns the last fuel.
    EXPECT_EQ(steel->Quantity(), 0);
    EXPECT_EQ(plant->Quantity(), 6);
    EXPECT_EQ(city.fWarehouse[kFuel], 0);
    // The whole capacity of 3 is free again, because the steel order completed and its renewal at
    // 0 claims none of it.
    EXPECT_EQ(city.CapacityLeft(kSteelMill), 3);

    // The first meal used up the food, so the workers are fed again before the second turn.
    FeedWorkers(10);
    city.EndTurn();
    // Nothing but the decay is left: 930 * 9 / 10 = 837. The 6 power completed in this turn add no
    // points, so the index does not count the power plant's output.
    EXPECT_EQ(city.fProductionIndex, 930 * 9 / 10);
}

TEST_F(CityTest, ABoughtPowerPlantIsBuiltAtTheEndOfTheTurnAndRefundedBefore) {
    const int32_t cash = power.Cash();
    city.SetPowerPlantPurchase(true);
    // The purchase is a switch, so asking twice charges the price once, and cancelling twice
    // refunds it once.
    city.SetPowerPlantPurchase(true);
    EXPECT_EQ(power.Cash(), cash - kPowerPlantPrice);
    EXPECT_EQ(city.fPowerPlantPurchase, 1);
    city.SetPowerPlantPurchase(false);
    city.SetPowerPlantPurchase(false);
    EXPECT_EQ(power.Cash(), cash);
    EXPECT_EQ(city.fPowerPlantPurchase, 0);

    city.SetBuildingLevel(kPowerPlant, 2);
    // The capacity is set by hand to a value that differs from the level, so the result shows
    // whether building the plant adds the difference in levels: 1 + 999 - 2 = 998, not 999.
    city.fCapacityLeft[kPowerPlant] = 1;
    city.SetPowerPlantPurchase(true);
    // Buying changes only the cash and the flag. The level stays at 2 until the end of the turn.
    EXPECT_EQ(city.GetBuildingLevel(kPowerPlant), 2);
    city.EndTurn();
    EXPECT_EQ(city.GetBuildingLevel(kPowerPlant), 999);
    EXPECT_EQ(city.CapacityLeft(kPowerPlant), 1 + 999 - 2);
    EXPECT_EQ(city.fPowerPlantPurchase, 0);
    city.SetPowerPlantPurchase(false); // bought: nothing comes back
    EXPECT_EQ(power.Cash(), cash - kPowerPlantPrice);
}

TEST_F(CityTest, AdviceSaysWhenLabourIsSpareAndTheMillsHaveRoom) {
    struct Case {
        int16_t labor;
        std::array<int16_t, 3> millCapacity; // textile, steel, lumber
        int32_t spare;
        int32_t slack;
    };
    // Spare labour is a yes or no that starts at 2 points: 1 gives 0, while 2 and 5 both give 1.
    // Mill slack fits a total over the three mills of at least 2: 1 + 1 gives 1, while -1 + 2 = 1
    // gives 0.
    const Case cases[] = {
        {2, {0, 0, 0}, 1, 0}, {1, {0, 0, 0}, 0, 0}, {5, {1, 0, 0}, 1, 0},
        {0, {1, 1, 0}, 0, 1}, {0, {4, 4, 4}, 0, 1}, {0, {-1, 2, 0}, 0, 0},
    };
    for (const Case& c : cases) {
        Population().fLabor = c.labor;
        city.fCapacityLeft[kTextileMill] = c.millCapacity[0];
        city.fCapacityLeft[kSteelMill] = c.millCapacity[1];
        city.fCapacityLeft[kLumberMill] = c.millCapacity[2];
        city.UpdateAdvice();
        EXPECT_EQ(city.fSpareLabor, c.spare) << c.labor;
        EXPECT_EQ(city.fMillSlack, c.slack) << c.millCapacity[0] << c.millCapacity[1] << c.millCapacity[2];
    }
}

TEST_F(CityTest, RecruitmentRecordsEachShipOrderWithAQuantity) {
    // Slots 43 and 47 start with classes 1 (a merchant) and 3 (a warship).
    city.Order(kFirstShipOrder)->fQuantity = 2;
    // The quantities are written straight into the fields, past SetQuantity, so the test needs no
    // goods, cash or labour for the ships.
    city.Order(kFirstShipOrder + 4)->fQuantity = 1;
    city.CompleteRecruitment();

    ASSERT_EQ(power.History().GetCount(), 2);
    std::vector<std::array<int16_t, 3>> events;
    for (int32_t i = 1; i <= 2; ++i) {
        THistoryEvent event;
        // The history hands back the raw record, so its bytes are copied into a typed event before
        // the fields are read. Its positions count from 1.
        std::memcpy(&event, power.History().At(i), sizeof event);
        events.push_back({event.kind, event.value1, event.value2});
    }
    std::sort(events.begin(), events.end());
    // Each event holds 1 for a merchant or 0 for a warship, then the class, then the quantity: two
    // ships of class 1 give {1, 1, 2}. The sort above keeps the check independent of the order in
    // which they were recorded.
    EXPECT_EQ(events, (std::vector<std::array<int16_t, 3>>{{0, 3, 1}, {1, 1, 2}}));
    EXPECT_EQ(city.Order(kFirstShipOrder)->Quantity(), 0);
}

// --- goods coming in --------------------------------------------------------------------------

TEST_F(CityTest, GoodsComeInAndGemsAndGoldNeverStay) {
    std::array<int16_t, kCommodityCount> goods{};
    // Each commodity gets its index plus one, so every entry differs and a good added to the wrong
    // place would show.
    std::iota(goods.begin(), goods.end(), int16_t{1});
    city.fWarehouse.fill(100);

    city.AddDeliveries(goods.data());
    EXPECT_EQ(city.fWarehouse[0], 101);
    EXPECT_EQ(city.fWarehouse[kArms], 117);
    EXPECT_EQ(city.fWarehouse[kGrain], 100); // only the 17 traded goods
    int changes = city.stockChanges;

    city.AddGoods(goods.data());
    EXPECT_EQ(city.fWarehouse[0], 102);
    EXPECT_EQ(city.fWarehouse[kGrain], 118);
    // The old stock of 100 goes as well as the goods that have just arrived. The warehouse is left
    // with no gems or gold at all.
    EXPECT_EQ(city.fWarehouse[kGems], 0);
    EXPECT_EQ(city.fWarehouse[kGold], 0);
    EXPECT_GT(city.stockChanges, changes);
    changes = city.stockChanges;

    power.SetTransport(kCoal, 4);
    power.SetTransport(kGold, 9);
    city.AddTransportedGoods();
    // Coal's entry in goods is 4, and it came in with both calls above. The last 4 is the
    // transport set for coal.
    EXPECT_EQ(city.fWarehouse[kCoal], 100 + 4 + 4 + 4);
    EXPECT_EQ(city.fWarehouse[kGold], 0);
    EXPECT_GT(city.stockChanges, changes);
}

TEST_F(CityTest, TransportInMovesWhatTheSupplyAndTheRailwaysAllow) {
    struct Case {
        const char* name;
        int16_t supply;
        int16_t moved; // already this turn
        int16_t capacity;
        int16_t n;
        int16_t expected;
    };
    const Case cases[] = {
        {"what was asked", 10, 0, 15, 4, 4},
        {"the supply left", 10, 7, 15, 6, 3},
        {"the railways' room", 10, 0, 5, 8, 5},
        {"nothing left", 10, 10, 20, 5, 0},
        {"a negative request", 10, 0, 15, -3, 0},
    };
    // The amount moved is the smallest of the request, the supply not yet moved and the free
    // railway capacity, and never below 0. With supply 10, 7 already moved and 6 asked for, only 3
    // come in.
    for (const Case& c : cases) {
        power.SetTransport(kTimber, c.moved);
        power.SetSupply(kTimber, c.supply);
        power.SetTransportCapacity(c.capacity);
        city.fWarehouse[kTimber] = 50;
        EXPECT_EQ(city.TransportIn(kTimber, c.n), c.expected) << c.name;
        EXPECT_EQ(city.fWarehouse[kTimber], 50 + c.expected) << c.name;
        EXPECT_EQ(power.GetTransport(kTimber), c.moved + c.expected) << c.name;
        EXPECT_EQ(power.TransportUsed(), c.moved + c.expected) << c.name;
    }
    // The commodity count is one past the last commodity. It is refused with 0 and not used as an
    // index.
    EXPECT_EQ(city.TransportIn(kCommodityCount, 5), 0);
}

TEST_F(CityTest, TheFirstTownHasTheTransportSupplyComputed) {
    city.FoundFirstTown();
    EXPECT_EQ(power.supplyRequests, 1);

    plat::RecordingMessageBoxes boxes;
    plat::MessageBoxService* previous = plat::SetMessageBoxService(&boxes);
    power.DropTowns();
    city.FoundFirstTown();
    // The earlier service goes back before any check runs, because a failed ASSERT leaves the test
    // at once and the global would then point at a recorder that no longer exists.
    plat::SetMessageBoxService(previous);
    EXPECT_EQ(power.supplyRequests, 1);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, "Nil Pointer");
}

TEST_F(CityTest, FoodNeedsAreWhatTheAutomaticDeliveriesLeave) {
    Population().SetWorkers(20, 0, 0); // grain 10, produce 5, livestock 5
    city.fAutoDelivery[kGrain] = 4;
    city.fAutoDelivery[kProduce] = 9;
    city.fAutoDelivery[kFish] = 2;
    city.fAutoDelivery[kLivestock] = 1;
    city.fAutoDelivery[kCoal] = 3;
    const int16_t* net = city.FoodNeedsNet();
    EXPECT_EQ(net[kGrain], 6);
    EXPECT_EQ(net[kProduce], 0);
    // Fish counts against the need for livestock, since either serves as meat: 5 - 1 - 2 = 2.
    // Produce is delivered beyond its need, and its net stays at 0 instead of going to -4.
    EXPECT_EQ(net[kLivestock], 5 - 1 - 2);
    EXPECT_EQ(net[kFish], 0);
    EXPECT_EQ(net[kCoal], 0);
}

// --- buildings ------------------------------------------------------------------------------

TEST_F(CityTest, ExpansionStepsAndTiersFollowTheBuildingsGrowth) {
    struct Case {
        int16_t building;
        int16_t level;
        int16_t next;
        int16_t tier;
    };
    // Mills step through 2, 4, 8, 16, 24 and 32, factories through 1, 2, 4, 8, 12 and 16, and the
    // shipyard, railyard and power plant go up by one. A mill at 1, off its ladder, goes to 9. The
    // tier belongs to the next level: it rises at 8, 16 and 32, and for factories at half of
    // those, 4, 8 and 16.
    const Case cases[] = {
        {kClothingFactory, 0, 1, 1}, {kFactory, 1, 2, 1},   {kFurnitureFactory, 2, 4, 2},
        {kFactory, 4, 8, 3},         {kFactory, 8, 12, 3},  {kFactory, 12, 16, 4},
        {kTextileMill, 0, 2, 1},     {kSteelMill, 2, 4, 1}, {kLumberMill, 4, 8, 2},
        {kOilRefinery, 8, 16, 3},    {kSteelMill, 16, 24, 3}, {kSteelMill, 24, 32, 4},
        {kSteelMill, 1, 9, 2},       {kShipyard, 7, 8, 2},  {kRailyard, 0, 1, 1},
        {kPowerPlant, 31, 32, 4},
    };
    for (const Case& c : cases) {
        city.SetBuildingLevel(c.building, c.level);
        EXPECT_EQ(city.NextExpansionLevel(c.building), c.next) << c.building << " at " << c.level;
        EXPECT_EQ(city.ExpansionTier(c.building), c.tier) << c.building << " at " << c.level;
    }
    // Housing grows from the level the provinces give it.
    OwnProvinces(12);
    // Twelve provinces give housing level 12 / 4 = 3, so the next level is 4.
    EXPECT_EQ(city.NextExpansionLevel(kHousing), 4);
}

TEST_F(CityTest, PicturesFollowLevelsRewardsAndTechnology) {
    struct Case {
        const char* name;
        int16_t building;
        int16_t level;
        int16_t reward; // -1 none
        char state;
        int16_t techPower; // the power that applied the shipyard technology, -1 none
        int16_t stage;
    };
    // Mills change picture at 16 and 32, factories at 8 and 16. For rewards the state decides: '2'
    // leaves the first picture and '3' brings the next one. The shipyard looks at whether its own
    // power applied the technology, so power 3 having it changes nothing.
    const Case cases[] = {
        {"mill unbuilt", kTextileMill, 0, -1, 0, -1, 0},
        {"mill small", kOilRefinery, 15, -1, 0, -1, 1},
        {"mill middle", kSteelMill, 16, -1, 0, -1, 2},
        {"mill large", kLumberMill, 32, -1, 0, -1, 3},
        {"factory unbuilt", kFactory, 0, -1, 0, -1, 0},
        {"factory small", kClothingFactory, 7, -1, 0, -1, 1},
        {"factory middle", kFurnitureFactory, 8, -1, 0, -1, 2},
        {"factory large", kFactory, 16, -1, 0, -1, 3},
        {"shipyard", kShipyard, 0, -1, 0, -1, 1},
        {"shipyard with the technology", kShipyard, 0, -1, 0, 1, 2},
        {"shipyard, another power has the technology", kShipyard, 0, -1, 0, 3, 1},
        {"armory", kArmory, 0, -1, 0, -1, 1},
        {"armory with veterans", kArmory, 0, 6, '3', -1, 2},
        {"armory, veterans earned only", kArmory, 0, 6, '2', -1, 1},
        {"armory, reward 12", kArmory, 0, 12, '3', -1, 3},
        {"university", kUniversity, 0, 7, '2', -1, 1},
        {"university announced", kUniversity, 0, 7, '3', -1, 2},
        {"university second stage", kUniversity, 0, 7, '4', -1, 3},
        {"power plant unbuilt", kPowerPlant, 0, -1, 0, -1, 0},
        {"power plant", kPowerPlant, 999, -1, 0, -1, 1},
        {"railyard", kRailyard, 3, 8, '2', -1, 1},
        {"railyard with the reward", kRailyard, 3, 8, '3', -1, 2},
        {"housing", kHousing, 0, 9, '2', -1, 1},
        {"housing with the reward", kHousing, 0, 9, '4', -1, 2},
        {"training school", kTrainingSchool, 5, -1, 0, -1, 0},
        {"cannery", kCannery, 5, -1, 0, -1, 0},
        {"warehouse", kWarehouseBuilding, 5, -1, 0, -1, 0},
        {"not a building", kBuildingCount, 5, -1, 0, -1, 0},
    };
    h.Sim().fLocalPower = 1; // the power of the fixture's city
    for (const Case& c : cases) {
        // Rewards belong to the power and would carry over from one case to the next, so each is
        // cleared first.
        for (int16_t kind = 0; kind < kRewardKinds; ++kind) power.SetRewardState(kind, 0);
        if (c.reward >= 0) power.SetRewardState(c.reward, c.state);
        TTechMgr techs;
        if (c.techPower >= 0) techs.ApplyTech(15, c.techPower);
        SetGameManager(GameManagerKind::kTech, &techs);
        city.SetBuildingLevel(c.building, c.level);
        EXPECT_EQ(city.BuildingPictureStage(c.building), c.stage) << c.name;
        // The manager is a local of this pass of the loop, so the global pointer to it must be
        // cleared before it goes out of scope.
        SetGameManager(GameManagerKind::kTech, nullptr);
    }
}

TEST_F(CityTest, HousingFollowsTheProvincesOwned) {
    struct Case {
        int provinces;
        bool reward;
        int16_t level;
    };
    // The levels fit one for every four provinces, or every three with the reward, and at least 1:
    // 41 / 4 = 10, and with the reward 9 / 3 = 3 but 5 / 3 = 1.
    const Case cases[] = {{0, false, 1}, {7, false, 1}, {8, false, 2}, {9, false, 2},
                          {9, true, 3},  {5, true, 1},  {6, true, 2},  {41, false, 10}};
    for (const Case& c : cases) {
        // Starting the power again drops the provinces of the case before, so each count is exact.
        power.Init(1, 1);
        OwnProvinces(c.provinces);
        power.SetRewardState(9, c.reward ? '3' : '\0');
        city.fBuildingLevel[kHousing] = 77; // never the housing level
        EXPECT_EQ(city.GetBuildingLevel(kHousing), c.level) << c.provinces << (c.reward ? " with reward" : "");
    }
}

TEST_F(CityTest, FactoryBuildingsAreTheMillsFactoriesAndThePowerPlant) {
    // The loop runs one step past both ends, so -1 and the building count must also answer no.
    for (int16_t b = -1; b <= kBuildingCount; ++b) {
        EXPECT_EQ(city.IsFactoryBuilding(b), (b >= 0 && b <= 6) || b == 11) << b;
    }
}

TEST_F(CityTest, BuildingNotesAreKeptPerBuilding) {
    // 70000 does not fit in 16 bits, so the note's first value must be kept in full width, while
    // the other two are 16-bit and may be negative.
    city.SetBuildingNote(kShipyard, 70000, 3, -4);
    city.SetBuildingNote(kBuildingCount, 1, 1, 1);
    int16_t a = 0;
    int16_t b = 0;
    EXPECT_EQ(city.GetBuildingNote(kShipyard, &a, &b), 70000);
    EXPECT_EQ(a, 3);
    EXPECT_EQ(b, -4);
    EXPECT_EQ(city.GetBuildingNote(kArmory, &a, &b), 0);
    // Reading a building without a note still writes its outputs: a held 3 from the shipyard and
    // is now 0.
    EXPECT_EQ(a, 0);
    EXPECT_EQ(city.GetBuildingNote(-1, nullptr, nullptr), 0);
}

// --- the merchant fleet ---------------------------------------------------------------------

TEST_F(CityTest, FleetSpeedAndCargoAreAveragesOverTheShips) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int16_t>> ships; // class, count
        int speed;
        int cargo;
    };
    // Cargo is summed in tenths with 1 added before the division: two ships of class 10 and one of
    // class 2 give (1 + 2 * 160 + 40) / 3 = 120. Warships bring no cargo but do count in the
    // divisor, so they pull the average down.
    const Case cases[] = {
        {"no ships", {}, 0, 1},
        {"three of class 1", {{1, 3}}, 10, (1 + 60) / 3},
        {"a merchant and a warship", {{1, 1}, {4, 1}}, 15, (1 + 20) / 2},
        {"two kinds of merchant", {{10, 2}, {2, 1}}, 10, (1 + 360) / 3},
    };
    for (const Case& c : cases) {
        city.fShipCounts.fill(0);
        for (const auto& [shipClass, count] : c.ships) city.fShipCounts[static_cast<size_t>(shipClass)] = count;
        EXPECT_EQ(city.MerchantFleetSpeed(), c.speed) << c.name;
        EXPECT_EQ(city.MerchantFleetCargo(), c.cargo) << c.name;
    }
}

TEST_F(CityTest, InterceptedTradeSinksMerchantShipsUntilTheCargoIsLost) {
    // One merchant class: every pick is that class.
    city.fShipCounts[1] = 5; // cargo 2 each
    city.fShipCounts[4] = 3; // warships are never lost
    std::array<int16_t, kShipClassCount> losses{};
    // Two ships of 2 cargo cover the 4 exactly. The losses array is added to and not reset, so it
    // goes on counting in the next call.
    EXPECT_EQ(city.LoseMerchantShips(4, losses.data()), 4);
    EXPECT_EQ(city.fShipCounts[1], 3);
    EXPECT_EQ(losses[1], 2);
    // The 3 ships left carry 6, and all must go because two would cover only 4. The result is
    // still held to the 5 asked for.
    EXPECT_EQ(city.LoseMerchantShips(5, losses.data()), 5); // the last ship overshoots
    EXPECT_EQ(city.fShipCounts[1], 0);
    EXPECT_EQ(losses[1], 5);
    EXPECT_EQ(city.LoseMerchantShips(4, losses.data()), 0); // none left
    EXPECT_EQ(city.fShipCounts[4], 3);

    // A mixed fleet: a seeded generator gives the same losses each time, and every
    // ship lost is counted.
    std::array<int16_t, kShipClassCount> fleet{};
    fleet[1] = 4;
    fleet[2] = 3;
    fleet[5] = 2;
    fleet[10] = 1;
    fleet[9] = 2;
    std::array<int16_t, kShipClassCount> first{};
    for (int run = 0; run < 2; ++run) {
        city.fShipCounts = fleet;
        losses.fill(0);
        // The seed must be set again in each run, since the picks of the first run have moved the
        // generator on.
        SeedGameRandom(1234);
        const int16_t lost = city.LoseMerchantShips(20, losses.data());
        int cargo = 0;
        for (int c = 0; c < kShipClassCount; ++c) {
            EXPECT_EQ(city.fShipCounts[static_cast<size_t>(c)] + losses[static_cast<size_t>(c)], fleet[static_cast<size_t>(c)]);
            cargo += losses[static_cast<size_t>(c)] * ShipClassCargo(c);
        }
        EXPECT_EQ(losses[9], 0);
        EXPECT_EQ(lost, 20);
        // The ships sunk may carry more than was asked for, because the last one goes whole, while
        // the returned loss is exactly 20.
        EXPECT_GE(cargo, 20);
        if (run == 0) first = losses;
        EXPECT_EQ(losses, first);
    }

    // Less to lose than a ship carries: one ship goes.
    city.fShipCounts.fill(0);
    city.fShipCounts[10] = 2; // cargo 16
    losses.fill(0);
    EXPECT_EQ(city.LoseMerchantShips(3, losses.data()), 3);
    EXPECT_EQ(losses[10], 1);
}

// --- the saved record -----------------------------------------------------------------------

class CityRecord : public CityTest {
protected:
    // A city with something in every part of its record.
    void Fill(CountingCity& c) {
        c.fPowerPlantPurchase = 1;
        c.fMillSlack = 1;
        c.fSubstituteFed = 2;
        c.fStarved = 3;
        c.fMinerBatches = 4;
        c.fTurnCount = 40;
        c.fPowerSupply = 6;
        // The index is the last one in its table, as is 13 for the ships below, so a table written
        // too short or read out of step would lose it.
        c.fCiviliansBuilt[8] = 2;
        c.fShipCounts[13] = 5;
        c.fProductionIndex = 123456;
        // Housing is the last building and is left out, since its level comes from the provinces.
        for (int16_t b = 0; b < kBuildingCount - 1; ++b) {
            c.SetBuildingLevel(b, static_cast<int16_t>(b + 1));
            c.SetBuildingNote(b, 0x01020304 * (b + 1), static_cast<int16_t>(-b), static_cast<int16_t>(b * 3));
        }
        for (int16_t g = 0; g < kCommodityCount; ++g) {
            c.fWarehouse[static_cast<size_t>(g)] = static_cast<int16_t>(g * 11);
            c.fWanted[static_cast<size_t>(g)] = static_cast<int16_t>(g - 5);
            c.fAutoDelivery[static_cast<size_t>(g)] = static_cast<int16_t>(g % 3);
            c.fIncoming[static_cast<size_t>(g)] = static_cast<int16_t>(300 + g);
        }
        // Exactly enough for the 3 steel ordered below. The order then holds these goods and the
        // warehouse has none, which a reader of the record must be able to undo.
        c.fWarehouse[kIron] = 3;
        c.fWarehouse[kCoal] = 3;
        c.Population()->SetWorkers(12, 3, 2);
        c.Population()->fGoodsTurn = 1;
        EXPECT_TRUE(c.Order(kSteel)->SetQuantity(3));
        c.fWarehouse[kFuel] = 1;
        EXPECT_TRUE(c.Order(kOrderPower)->SetQuantity(5));
        auto* task = new TCityTask();
        task->InitCityTask(kPaper, &c, 8);
        c.fTasks->AddTask(task);
        auto* ship = new TShipBuildingTask();
        ship->InitShipTask(kLumber, &c, 9);
        c.fTasks->AddTask(ship);
        // The pairs are added out of order on purpose: the list keeps them sorted, so they end up
        // as coal 3, coal 12, iron 4.
        c.AddPair(kCoal, 12);
        c.AddPair(kIron, 4);
        c.AddPair(kCoal, 3);
    }
    // Where the task list and the pair list begin in a record of Fill's city.
    static constexpr std::size_t kPairsSize = 2 + 4 + 3 * 4;
    // A 4-byte count, the 9 bytes of the plain city task and the 13 of the ship task. Each task
    // starts with a one-byte kind, followed by its item in two bytes.
    static constexpr std::size_t kTasksSize = 4 + 9 + 13;
};

TEST_F(CityRecord, ReadsBackWithEveryPartAndBelongsToTheCityThatReadIt) {
    Fill(city);
    const Bytes bytes = Record(city);

    // Some of the layout: the flags little-endian, notes and tables big-endian, the
    // production index, then the population.
    EXPECT_EQ((Bytes{bytes.begin(), bytes.begin() + 4}), (Bytes{1, 0, 0, 0}));
    EXPECT_EQ((Bytes{bytes.begin() + 12, bytes.begin() + 16}), (Bytes{1, 2, 3, 4}));
    EXPECT_EQ((Bytes{bytes.begin() + 82, bytes.begin() + 84}), (Bytes{40, 0}));
    EXPECT_EQ((Bytes{bytes.begin() + 164 + 26, bytes.begin() + 164 + 28}), (Bytes{0, 5}));
    EXPECT_EQ((Bytes{bytes.begin() + 192 + 2 * kArms, bytes.begin() + 194 + 2 * kArms}), (Bytes{0, 176}));
    // 123456 is 0x0001E240, stored with its low byte first.
    EXPECT_EQ((Bytes{bytes.begin() + 504, bytes.begin() + 508}), (Bytes{0x40, 0xE2, 0x01, 0x00}));
    EXPECT_EQ((Bytes{bytes.begin() + 508, bytes.begin() + 510}), (Bytes{17, 0}));

    TestPower other;
    other.Init(3, 0);
    CountingCity read;
    read.Init(&other);
    // The cast only makes a recognisable address, which is compared after the read to show that
    // the field was left alone.
    read.fCapitalTown = reinterpret_cast<TTown*>(&other); // not in the record: kept
    read.fGrowthBonus = 7;
    ASSERT_TRUE(ReadRecord(read, bytes));
    // Writing the city out again and comparing all the bytes covers every saved field at once. The
    // checks that follow are for links and behaviour that the bytes cannot show.
    EXPECT_EQ(Record(read), bytes);

    EXPECT_EQ(read.Power(), &other);
    EXPECT_EQ(read.fCapitalTown, reinterpret_cast<TTown*>(&other));
    EXPECT_EQ(read.fGrowthBonus, 7);
    EXPECT_EQ(read.Population()->fCity, &read);
    EXPECT_EQ(read.Population()->fWorkers, 17);
    ASSERT_NE(read.Order(kSteel), nullptr);
    EXPECT_EQ(read.Order(kSteel)->Quantity(), 3);
    for (const TProductionOrder* order : read.fOrders) {
        if (order == nullptr) continue;
        // Owner links are not data in the record, so the reader must point each order at the new
        // city and its population, or the orders would work on another city's stock.
        EXPECT_EQ(order->fCity, &read);
        EXPECT_EQ(order->fPopulation, read.Population());
    }
    ASSERT_EQ(read.fTasks->GetCount(), 2);
    EXPECT_EQ(static_cast<TCityTask*>(read.fTasks->At(2))->fCity, &read);
    ASSERT_EQ(read.fPairs.GetCount(), 3);
    EXPECT_EQ(read.fPairs.PairAt(1).commodity, kCoal);
    EXPECT_EQ(read.fPairs.PairAt(1).amount, 3);
    EXPECT_EQ(read.fPairs.PairAt(3).commodity, kIron);

    // The city that read the record works on: its steel order gives its goods back to it.
    EXPECT_TRUE(read.Order(kSteel)->SetQuantity(0));
    EXPECT_EQ(read.fWarehouse[kIron], 3);
}

TEST_F(CityRecord, OlderFilesHaveFifteenBuildingsAndNoProductionIndex) {
    // Housing's entries as a new city has them: the old file's reader leaves them so.
    Fill(city);
    // The old layouts have no place for the index, the city that reads them starts at 0, and the
    // result is compared with the full record, so it must be 0 here too.
    city.fProductionIndex = 0;
    city.fTasks->FreeAll();
    city.fPairs.DeleteAll();
    const Bytes full = Record(city);
    // The new-worker order is the last one before the lists. Its size is measured from its own
    // record, and its place is then found by counting back from the end.
    const std::size_t newPopSize = Record(*city.Order(kOrderNewPop)).size();
    const std::size_t tail = 4 + 6; // the empty task and pair lists

    Bytes v39 = full;
    v39.erase(v39.begin() + 504, v39.begin() + 508);
    Bytes v18 = v39;
    const std::size_t newPopAt = v18.size() - tail - newPopSize;
    v18.erase(v18.begin() + static_cast<std::ptrdiff_t>(newPopAt),
              v18.begin() + static_cast<std::ptrdiff_t>(newPopAt + newPopSize));
    // Housing's entry of each 16-building table, last first.
    for (const std::size_t at : {456u, 424u, 300u, 268u}) v18.erase(v18.begin() + at, v18.begin() + at + 2);
    // Housing's 4-byte note starts at 12 + 15 * 4 = 72. It is removed last because it lies before
    // all the other cuts, whose offsets it would shift.
    v18.erase(v18.begin() + 72, v18.begin() + 76);

    struct Case {
        int32_t version;
        const Bytes& bytes;
    };
    for (const Case c : {Case{39, v39}, Case{18, v18}}) {
        gStreamVersion = c.version;
        CountingCity read;
        read.Init(&power);
        ASSERT_TRUE(ReadRecord(read, c.bytes)) << c.version;
        // The version is a global that the stream code consults, so it goes back to -1 before the
        // city is written in the current layout.
        gStreamVersion = -1;
        EXPECT_EQ(Record(read), full) << c.version;
        EXPECT_EQ(read.fBuildingLevel[kWarehouseBuilding], 14) << c.version;
        EXPECT_EQ(read.fCapacityLeft[kHousing], 1) << c.version;
    }
}

TEST_F(CityRecord, BadRecordsAreRefusedAndTheCityKeepsItsOwn) {
    Fill(city);
    const Bytes good = Record(city);
    // The places of the two lists are counted back from the end, since the pair list closes the
    // record and the task list stands just before it.
    const std::size_t pairs = good.size() - kPairsSize;
    const std::size_t tasks = pairs - kTasksSize;
    struct Case {
        const char* name;
        std::size_t at;
        std::vector<std::uint8_t> bytes;
    };
    // Each case overwrites a few bytes in place and keeps the length, so only the value can be at
    // fault. Several sit just past a limit: ship class 14 of 14, commodity 23 of 23, and a task
    // count of 0x1001 = 4097.
    const std::vector<Case> cases = {
        {"a purchase flag of 2", 0, {2}},
        {"a negative spare-labour flag", 8, {0xFF, 0xFF, 0xFF, 0xFF}},
        {"a negative turn count", 82, {0xFF, 0xFF}},
        {"a negative power supply", 84, {0x00, 0x80}},
        {"a negative civilian count", 146, {0xFF, 0xFF}},
        {"a negative ship count", 164 + 2, {0x80, 0x00}},
        {"a negative stock", 192 + 2 * kCoal, {0xFF, 0xFE}},
        {"a negative building level", 238, {0xFF, 0xFF}},
        {"a population of the wrong size", 508, {18, 0}},
        {"a goods turn past the rotation", 514, {3, 0}},
        {"an unknown task kind", tasks + 4, {7}},
        {"a negative task count", tasks, {0xFF, 0xFF, 0xFF, 0xFF}},
        {"a task count past the limit", tasks, {0x01, 0x10, 0, 0}},
        {"a task item past the order kinds", tasks + 5, {61, 0}},
        {"a ship class past the classes", tasks + 4 + 9 + 9, {14, 0}},
        {"a pair record size other than 4", pairs, {6, 0}},
        {"a pair of no commodity", pairs + 6, {23, 0}},
        {"a pair of a negative commodity", pairs + 6 + 4, {0xFF, 0xFF}},
    };

    TestPower other;
    other.Init(3, 0);
    CountingCity target;
    target.Init(&other);
    // The target gets stock, a worker and a task of its own, so that a refused read which had
    // already changed something would show in its record.
    target.fWarehouse[kWool] = 9;
    target.Population()->SetWorkers(1, 0, 0);
    auto* task = new TCityTask();
    task->InitCityTask(kArms, &target, 1);
    target.fTasks->AddTask(task);
    const Bytes before = Record(target);
    const TPopulationMgr* population = target.Population();

    for (const Case& c : cases) {
        Bytes bad = good;
        std::copy(c.bytes.begin(), c.bytes.end(), bad.begin() + static_cast<std::ptrdiff_t>(c.at));
        EXPECT_FALSE(ReadRecord(target, bad)) << c.name;
        EXPECT_EQ(Record(target), before) << c.name;
    }
    // The cuts end the record in the last pair, before the pair list, after 100 bytes among the
    // tables, and after 600 bytes, beyond the start of the population.
    for (const std::size_t cut : {std::size_t{1}, kPairsSize, good.size() - 100, good.size() - 600}) {
        EXPECT_FALSE(ReadRecord(target, Bytes(good.begin(), good.end() - static_cast<std::ptrdiff_t>(cut)))) << cut;
        EXPECT_EQ(Record(target), before) << cut;
    }
    // The same objects must still be there, not equal copies, so pointers held elsewhere to the
    // population or a task stay valid after a refused read.
    EXPECT_EQ(target.Population(), population);
    EXPECT_EQ(target.fTasks->At(1), task);
}

} // namespace
} // namespace city_test
