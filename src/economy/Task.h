#pragma once
// The production tasks a computer power's interior minister queues on its city: each
// pushes an order kind (or, for raw materials, a commodity) by a wanted amount until the
// amount is reached or its turns run out. The list belongs to the city and is saved with
// it.
//
// Saved records (little-endian): a city task writes its kind byte (1 city task, 2 ship
// building), item, turns left, amount and spawned flag (int16 each); a ship-building task
// adds its ship class and gathered flag. The list writes its count (int32) and then each
// task; the reader refuses an unknown kind byte, a count beyond its limit and an item or
// class out of range.
//
// Each turn RunTasks executes the tasks in order; a task that is done, or that has lived
// kTaskLifeTurns turns, ends: a ship-building task first gives the materials it gathered
// back to the warehouse. The turns lived are not saved, so a restored task starts its
// life again.

#include <cstdint>

#include "framework/Lists.h"
#include "framework/Object.h"

class TCity;
class TStream;

inline constexpr uint8_t kCityTaskKind = 1;
inline constexpr uint8_t kShipBuildingTaskKind = 2;
// The most tasks a saved list may hold.
inline constexpr int32_t kMaxSavedTasks = 4096;
// The most turns a task runs, however often it waits.
inline constexpr int16_t kTaskLifeTurns = 20;

class TTaskList;

class TTask : public TObject {
    KV_DECLARE_CLASS(TTask)

public:
    void WriteTo(TStream& stream) override;
    void ReadFrom(TStream& stream) override;

    void Init(int16_t item);
    // One turn passes; true when it was the last.
    bool Tick();

    int16_t fItem = 0;
    int16_t fTurnsLeft = 0;
};

class TCityTask : public TTask {
    KV_DECLARE_CLASS(TCityTask)

public:
    void WriteTo(TStream& stream) override;
    // Reads what follows the kind byte (the list's reader has taken it).
    void ReadFrom(TStream& stream) override;

    void InitCityTask(int16_t item, TCity* city, int16_t amount);

    // One turn's work: pushes the order of fItem by fAmount (or brings raw materials in),
    // queueing follow-up tasks on `list`; true when the task is done.
    virtual bool Execute(TTaskList& list);
    // The task ends: what it holds goes back (a city task holds nothing).
    virtual void End() {}
    // Execute, counting the turn; true when the task is done or has lived its turns.
    bool Run(TTaskList& list);

    TCity* fCity = nullptr;
    int16_t fAmount = 0;
    int16_t fSpawned = 0;
    uint8_t fTaskKind = kCityTaskKind;
    int16_t fTurnsLived = 0; // not saved

protected:
    // The follow-ups of an order that cannot take fAmount (see Task.cpp).
    void OrderPaper(TTaskList& list);
    void ImportInputs();
    void OrderLumberAndSteel(TTaskList& list);
    void OrderUnitInputs(TTaskList& list);
    void OrderInput(TTaskList& list);
    // Appends a follow-up task for `amount` of `commodity`.
    void QueueFollowUp(TTaskList& list, int16_t commodity, int16_t amount, int16_t turns = 0);
};

class TShipBuildingTask : public TCityTask {
    KV_DECLARE_CLASS(TShipBuildingTask)

public:
    void WriteTo(TStream& stream) override;
    void ReadFrom(TStream& stream) override;

    void InitShipTask(int16_t item, TCity* city, int16_t shipClass);

    // Gathers one ship's materials of fShipClass into the first shipyard slot's held
    // goods, then waits until the slot builds another class.
    bool Execute(TTaskList& list) override;
    // The ship materials the slot still holds go back to the warehouse.
    void End() override;

    int16_t fShipClass = 0;
    int16_t fGathered = 0;
};

class TTaskList : public TList {
    KV_DECLARE_CLASS(TTaskList)

public:
    // The list's record, the count (int32) and each task.
    void WriteTo(TStream& stream) override;
    // Reads a saved list for `city`: the tasks read replace the list's only when the
    // whole list was good.
    void ReadTasks(TStream& stream, TCity* city);

    void AddTask(TCityTask* task);
    bool HasTaskFor(int16_t item);
    // Runs every task in order, those queued on the way included; a task that ends is
    // removed and freed.
    void RunTasks();
};
