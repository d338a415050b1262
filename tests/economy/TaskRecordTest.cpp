// The production tasks' records: a new task's turns, the list's saved form, and the lists
// the reader refuses without taking any of them.

#include "economy/Task.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "CityFixture.h"

namespace city_test {
namespace {

// Checks how production tasks are set up, counted down and saved. The first test fills plain and
// ship-building tasks directly; the fixture then builds a list of one of each, with values picked
// to show up in the bytes. ListRecord writes a list to memory and ReadList feeds bytes back,
// turning a TFailure into false. The later tests compare bytes before and after, so a refused read
// must leave the list as it was, and a list read with success must write the same bytes again.
TEST(Tasks, NewTasksStartWithTheirTurnsAndKinds) {
    struct Case {
        const char* name;
        bool ship;
        int16_t item;
        int16_t turns;
    };
    const Case cases[] = {
        {"a city task", false, kSteel, 4},
        {"a city task for horses", false, kHorses, 3},
        {"a ship-building task", true, kLumber, 6},
        {"a ship-building task for horses", true, kHorses, 5},
    };
    TCity owner;
    TCity* city = &owner;
    for (const Case& c : cases) {
        TShipBuildingTask ship;
        TCityTask plain;
        TCityTask& task = c.ship ? static_cast<TCityTask&>(ship) : plain;
        // Set to 1 beforehand so that the zero checked below must come from the init call and not
        // from construction; fGathered gets the same treatment.
        task.fSpawned = 1;
        if (c.ship) {
            ship.fGathered = 1;
            ship.InitShipTask(c.item, city, 5);
        } else {
            plain.InitCityTask(c.item, city, 12);
        }
        EXPECT_EQ(task.fItem, c.item) << c.name;
        EXPECT_EQ(task.fTurnsLeft, c.turns) << c.name;
        EXPECT_EQ(task.fSpawned, 0) << c.name;
        EXPECT_EQ(task.fCity, city) << c.name;
        // The last argument differs in meaning: for the plain task 12 is the amount, while for the
        // ship task 5 is the ship class and the amount is set to 1.
        EXPECT_EQ(task.fAmount, c.ship ? 1 : 12) << c.name;
        EXPECT_EQ(task.fTaskKind, c.ship ? kShipBuildingTaskKind : kCityTaskKind) << c.name;
        if (c.ship) {
            EXPECT_EQ(ship.fShipClass, 5) << c.name;
            EXPECT_EQ(ship.fGathered, 0) << c.name;
        }
    }

    TTask task;
    task.Init(kCoal);
    EXPECT_EQ(task.fTurnsLeft, 4);
    EXPECT_FALSE(task.Tick());
    EXPECT_FALSE(task.Tick());
    EXPECT_FALSE(task.Tick());
    // Tick reports the end on the call that uses up the last turn: with 4 turns, three calls
    // return false and the fourth true.
    EXPECT_TRUE(task.Tick());
}

class TaskRecord : public CityFixture {
protected:
    TaskRecord() {
        auto* steel = new TCityTask();
        steel->InitCityTask(kSteel, &city, 10);
        steel->fSpawned = 1;
        list.AddTask(steel);
        auto* ship = new TShipBuildingTask();
        ship->InitShipTask(kLumber, &city, 13);
        ship->fGathered = 1;
        // A negative count of turns is a legal saved value; as a 16-bit two's complement number,
        // -2 is written as FE FF.
        ship->fTurnsLeft = -2;
        list.AddTask(ship);
    }
    ~TaskRecord() override { list.FreeAll(); }

    Bytes ListRecord(TTaskList& tasks) {
        MemoryBlockStream memory;
        memory.Open();
        tasks.WriteTo(memory.Stream());
        return memory.Written();
    }
    bool ReadList(TTaskList& tasks, const Bytes& bytes) {
        MemoryBlockStream memory;
        memory.Open(bytes);
        try {
            // The city is passed in because the record holds no reference to it; the reader puts
            // it into each task's fCity.
            tasks.ReadTasks(memory.Stream(), &city);
            return true;
        } catch (const TFailure&) {
            return false;
        }
    }

    TTaskList list;
};

TEST_F(TaskRecord, ListWritesItsCountAndEachTaskLittleEndian) {
    const Bytes expected = {
        2, 0, 0, 0,                               // count
        1, kSteel, 0, 4, 0, 10, 0, 1, 0,         // city task: kind, item, turns, amount, spawned
        2, kLumber, 0, 0xFE, 0xFF, 1, 0, 0, 0, 13, 0, 1, 0, // ship task, then class, gathered
    };
    EXPECT_EQ(ListRecord(list), expected);

    TTaskList read;
    ASSERT_TRUE(ReadList(read, expected));
    EXPECT_EQ(ListRecord(read), expected);
    ASSERT_EQ(read.GetCount(), 2);
    // At counts from 1. The failed cast shows that kind byte 1 made a plain task, and the next one
    // that kind 2 made a ship-building task.
    EXPECT_EQ(dynamic_cast<TShipBuildingTask*>(read.At(1)), nullptr);
    auto* ship = dynamic_cast<TShipBuildingTask*>(read.At(2));
    ASSERT_NE(ship, nullptr);
    EXPECT_EQ(ship->fCity, &city);
    EXPECT_EQ(ship->fTaskKind, kShipBuildingTaskKind);
    EXPECT_TRUE(read.HasTaskFor(kLumber));
    EXPECT_FALSE(read.HasTaskFor(kFabric));
    read.FreeAll();
}

TEST_F(TaskRecord, ReadingReplacesTheListOnlyWhenAllOfItWasGood) {
    const Bytes good = ListRecord(list);
    struct Case {
        const char* name;
        std::size_t at;
        std::vector<std::uint8_t> bytes;
    };
    // Offsets follow from the sizes: 4 bytes of count, then 9 for the city task (4 to 12), then 13
    // for the ship task from 13 on. Its item is therefore at 14 and its class at 22.
    const Case cases[] = {
        {"kind 0", 4, {0}},
        {"kind 3", 13, {3}},
        {"kind 255", 13, {255}},
        {"a negative count", 0, {0xFF, 0xFF, 0xFF, 0xFF}},
        {"a count beyond the limit", 0, {0x01, 0x10, 0, 0}},
        {"a count past the tasks there are", 0, {3}},
        {"an item below 0", 5, {0xFF, 0xFF}},
        {"an item past the order kinds", 14, {61, 0}},
        {"a ship class below 0", 22, {0xFF, 0xFF}},
        {"a ship class past the classes", 22, {14, 0}},
    };
    for (const Case& c : cases) {
        Bytes bad = good;
        std::copy(c.bytes.begin(), c.bytes.end(), bad.begin() + static_cast<std::ptrdiff_t>(c.at));
        EXPECT_FALSE(ReadList(list, bad)) << c.name;
        // The list held both tasks before the read, so the reader may not drop or change them
        // until the whole record has been accepted.
        EXPECT_EQ(ListRecord(list), good) << c.name;
    }
    // One byte short: the final fGathered field is cut in half, after all else was read well.
    EXPECT_FALSE(ReadList(list, Bytes(good.begin(), good.end() - 1)));
    EXPECT_EQ(ListRecord(list), good);

    // The edges of what is taken: the last item and class, and an empty list.
    Bytes edges = good;
    edges[14] = kOrderNewPop;
    edges[22] = kShipClassCount - 1;
    TTaskList read;
    ASSERT_TRUE(ReadList(read, edges));
    EXPECT_EQ(ListRecord(read), edges);
    // This reads over a list that still holds two tasks, so a good empty record must empty it.
    ASSERT_TRUE(ReadList(read, Bytes{0, 0, 0, 0}));
    EXPECT_EQ(read.GetCount(), 0);
}

TEST_F(TaskRecord, AFullListReadsBack) {
    list.FreeAll();
    for (int32_t i = 0; i < kMaxSavedTasks; ++i) {
        auto* task = new TCityTask();
        // The remainder keeps each item within the order kinds the reader accepts, and the running
        // amount makes a lost or swapped task visible in the bytes.
        task->InitCityTask(static_cast<int16_t>(i % kOrderKindCount), &city, static_cast<int16_t>(i));
        list.AddTask(task);
    }
    const Bytes full = ListRecord(list);
    TTaskList read;
    ASSERT_TRUE(ReadList(read, full));
    EXPECT_EQ(read.GetCount(), kMaxSavedTasks);
    EXPECT_EQ(ListRecord(read), full);
    read.FreeAll();
}

} // namespace
} // namespace city_test
