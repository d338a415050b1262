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

#include <cstdint>

#include "framework/Lists.h"
#include "framework/Object.h"

class TCity;
class TStream;

inline constexpr uint8_t kCityTaskKind = 1;
inline constexpr uint8_t kShipBuildingTaskKind = 2;
// The most tasks a saved list may hold.
inline constexpr int32_t kMaxSavedTasks = 4096;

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

    TCity* fCity = nullptr;
    int16_t fAmount = 0;
    int16_t fSpawned = 0;
    uint8_t fTaskKind = kCityTaskKind;
};

class TShipBuildingTask : public TCityTask {
    KV_DECLARE_CLASS(TShipBuildingTask)

public:
    void WriteTo(TStream& stream) override;
    void ReadFrom(TStream& stream) override;

    void InitShipTask(int16_t item, TCity* city, int16_t shipClass);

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
};
