// The production tasks at work: a task pushes its order and asks for what it lacks, ends
// when its amount is reached or its turns run out, never outlives its cap, and a
// ship-building task gathers one ship's materials and gives them back when it ends.

#include "economy/Task.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "OrderFixture.h"

namespace order_test {
namespace {

// A power whose foreign minister records what the tasks ask of it.
class MinisterPower : public TGreatPower {
public:
    void PleaseBuy(int16_t commodity, int16_t amount) override { purchases.emplace_back(commodity, amount); }
    void SetInvolved() override { ++involved; }

    std::vector<std::pair<int16_t, int16_t>> purchases;
    int involved = 0;
};

constexpr int16_t kFirstShipSlot = 43; // class 1: 4 lumber, 2 fabric

class TaskTest : public OrderTest {
protected:
    TaskTest() { MakePower<MinisterPower>(0); }
    ~TaskTest() override { tasks.FreeAll(); }

    MinisterPower& Minister() { return static_cast<MinisterPower&>(*power); }
    TCityTask* Queue(int16_t item, int16_t amount) {
        auto* task = new TCityTask();
        task->InitCityTask(item, city, amount);
        tasks.AddTask(task);
        return task;
    }
    std::vector<std::pair<int16_t, int16_t>> Queued() const {
        std::vector<std::pair<int16_t, int16_t>> queued;
        for (int32_t i = 1; i <= tasks.GetCount(); ++i) {
            const auto* task = static_cast<const TCityTask*>(tasks.At(i));
            queued.emplace_back(task->fItem, task->fAmount);
        }
        return queued;
    }

    TTaskList tasks;
};

TEST_F(TaskTest, SteelTaskFillsItsOrderImportsTheRestAndEndsAfterFourTurns) {
    Workers(0, 0, 50);
    Stock({{kIron, 20}, {kCoal, 20}});
    Capacity(kSteelMill, 4);
    TCityTask* steel = Queue(kSteel, 10);
    TRequirements needs{};
    city->Order(kSteel)->GetRequirements(needs, 6);

    tasks.RunTasks();
    EXPECT_EQ(city->Order(kSteel)->Quantity(), 4);
    EXPECT_EQ(steel->fAmount, 6);
    std::vector<std::pair<int16_t, int16_t>> imports;
    for (int16_t c = 0; c < kCommodityCount; ++c) {
        if (needs[static_cast<size_t>(c)] != 0) imports.emplace_back(c, needs[static_cast<size_t>(c)]);
    }
    ASSERT_FALSE(imports.empty());
    EXPECT_EQ(Minister().purchases, imports);
    for (int turn = 2; turn <= 3; ++turn) {
        tasks.RunTasks();
        EXPECT_EQ(tasks.GetCount(), 1) << turn;
    }
    tasks.RunTasks();
    EXPECT_EQ(tasks.GetCount(), 0);
    EXPECT_EQ(city->Order(kSteel)->Quantity(), 4);
}

TEST_F(TaskTest, TaskEndsAtOnceWhenItsAmountFitsOrItsItemHasNoOrder) {
    Workers(0, 0, 50);
    Stock({{kIron, 20}, {kCoal, 20}});
    Capacity(kSteelMill, 8);
    Queue(33, 5); // no order of kind 33
    Queue(kSteel, 3);
    tasks.RunTasks();
    EXPECT_EQ(tasks.GetCount(), 0);
    EXPECT_EQ(city->Order(kSteel)->Quantity(), 3);
    EXPECT_TRUE(Minister().purchases.empty());
}

TEST_F(TaskTest, TrainingLimitedByPaperQueuesAOneTurnPaperTaskEachTurn) {
    Workers(10, 0, 0);
    power->SetCash(100000);
    Stock({{kPaper, 0}});
    TCityTask* training = Queue(kOrderTrained, 2);
    training->fTurnsLeft = 3;
    for (int turn = 1; turn <= 2; ++turn) {
        training->fSpawned = 0;
        tasks.RunTasks();
        // The paper task (1 turn) ran in the same walk and ended: only training is left.
        EXPECT_EQ(Queued(), (std::vector<std::pair<int16_t, int16_t>>{{kOrderTrained, 2}})) << turn;
        EXPECT_EQ(training->fSpawned, 1) << turn;
    }
    // Watch the paper task itself: queued after the training task with 1 turn.
    training->fSpawned = 0;
    TTaskList one;
    training->Execute(one);
    ASSERT_EQ(one.GetCount(), 1);
    const auto* paper = static_cast<const TCityTask*>(one.At(1));
    EXPECT_EQ(paper->fItem, kPaper);
    EXPECT_EQ(paper->fAmount, 2);
    EXPECT_EQ(paper->fTurnsLeft, 1);
    one.FreeAll();
}

TEST_F(TaskTest, TrainingLimitedByMoneyInvolvesTheForeignMinister) {
    MakePower<MinisterPower>(1); // a human power's training is limited by its money
    Workers(10, 0, 0);
    Stock({{kPaper, 50}});
    Queue(kOrderTrained, 4);
    tasks.RunTasks();
    // The credit pays for two trainees; the rest waits without a paper task.
    EXPECT_EQ(city->Order(kOrderTrained)->Quantity(), 2);
    EXPECT_EQ(Minister().involved, 1);
    EXPECT_EQ(Queued(), (std::vector<std::pair<int16_t, int16_t>>{{kOrderTrained, 2}}));
}

// Every kind of task ends within its cap, however long it waits, and what it held is
// back in the warehouse.
TEST_F(TaskTest, EveryTaskEndsWithinItsCapAndGivesItsGoodsBack) {
    struct Case {
        const char* name;
        bool ship;
        int16_t item;
    };
    const Case cases[] = {
        {"a transport capacity task waiting for lumber and steel", false, kOrderTransportCap},
        {"an expansion task waiting for lumber and steel", false, kFirstExpansionOrder},
        {"a ship-building task gathering materials", true, kLumber},
    };
    for (const Case& c : cases) {
        tasks.FreeAll();
        Workers(0, 0, 50);
        city->fWarehouse.fill(0);
        Stock({{kLumber, 3}, {kFabric, 5}});
        if (c.ship) {
            auto* ship = new TShipBuildingTask();
            ship->InitShipTask(c.item, city, 1);
            tasks.AddTask(ship);
        } else {
            Queue(c.item, 5);
        }
        int turns = 0;
        while (tasks.GetCount() > 0 && turns < 100) {
            tasks.RunTasks();
            ++turns;
        }
        EXPECT_EQ(tasks.GetCount(), 0) << c.name;
        EXPECT_LE(turns, kTaskLifeTurns) << c.name;
        EXPECT_EQ(Stock(kLumber), 3) << c.name;
        EXPECT_EQ(Stock(kFabric), 5) << c.name;
        EXPECT_EQ(Order<TShipOrder>(kFirstShipSlot).Held(kLumber), 0) << c.name;
        EXPECT_EQ(Order<TShipOrder>(kFirstShipSlot).Held(kFabric), 0) << c.name;
    }
}

TEST_F(TaskTest, ShipTaskGathersOneShipsMaterialsBeforeItWaits) {
    TShipOrder& slot = Order<TShipOrder>(kFirstShipSlot);
    Stock({{kLumber, 1}, {kFabric, 7}});
    auto* ship = new TShipBuildingTask();
    ship->InitShipTask(kLumber, city, 1);
    tasks.AddTask(ship);

    // Short of lumber: what is in stock moves into the slot; a task asks for the rest.
    tasks.RunTasks();
    EXPECT_EQ(slot.Held(kLumber), 1);
    EXPECT_EQ(slot.Held(kFabric), 2);
    EXPECT_EQ(Stock(kFabric), 5);
    EXPECT_EQ(ship->fGathered, 0);
    EXPECT_EQ(Queued(), (std::vector<std::pair<int16_t, int16_t>>{{kLumber, 1}, {kLumber, 3}}));

    // Nothing held is negative, yet one ship's lumber is missing: still gathering.
    tasks.RunTasks();
    EXPECT_EQ(ship->fGathered, 0);
    Stock({{kLumber, 3}});
    tasks.RunTasks();
    EXPECT_EQ(slot.Held(kLumber), 4);
    tasks.RunTasks();
    EXPECT_EQ(ship->fGathered, 1);

    // Another class in the slot ends the wait, and what was held goes back.
    slot.fProduct = 2;
    tasks.RunTasks();
    EXPECT_EQ(tasks.GetCount(), 0);
    EXPECT_EQ(Stock(kLumber), 4);
    EXPECT_EQ(Stock(kFabric), 7);
    EXPECT_EQ(slot.Held(kLumber), 0);
}

} // namespace
} // namespace order_test
