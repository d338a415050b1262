#include "economy/Task.h"

#include "economy/RecordIo.h"
#include "economy/Tables.h"
#include "framework/Stream.h"

KV_IMPLEMENT_CLASS(TTask, TObject)
KV_IMPLEMENT_CLASS(TCityTask, TTask)
KV_IMPLEMENT_CLASS(TShipBuildingTask, TCityTask)
KV_IMPLEMENT_CLASS(TTaskList, TList)

namespace {

// Horses come from the land and are brought in sooner than other goods.
int16_t FirstTurns(int16_t item) { return item == kHorses ? 3 : 4; }

// Frees the tasks of a list that was being read unless the read went through.
class TPartialTasks {
public:
    explicit TPartialTasks(TTaskList& list) : fList(list) {}
    ~TPartialTasks() { fList.FreeAll(); }
    TPartialTasks(const TPartialTasks&) = delete;
    TPartialTasks& operator=(const TPartialTasks&) = delete;

private:
    TTaskList& fList;
};

} // namespace

// ---------------------------------------------------------------------------------------
// TTask

void TTask::WriteTo(TStream& stream) {
    stream.WriteShort(fItem);
    stream.WriteShort(fTurnsLeft);
}

void TTask::ReadFrom(TStream& stream) {
    const int16_t item = stream.ReadShort();
    const int16_t turnsLeft = stream.ReadShort();
    // An item is an order kind or a commodity, both below the order kinds' count.
    CheckRecord(IsOrderKind(item));
    fItem = item;
    fTurnsLeft = turnsLeft;
}

void TTask::Init(int16_t item) {
    fItem = item;
    fTurnsLeft = 4;
}

bool TTask::Tick() { return --fTurnsLeft == 0; }

// ---------------------------------------------------------------------------------------
// TCityTask

void TCityTask::WriteTo(TStream& stream) {
    stream.WriteByte(fTaskKind);
    TTask::WriteTo(stream);
    stream.WriteShort(fAmount);
    stream.WriteShort(fSpawned);
}

void TCityTask::ReadFrom(TStream& stream) {
    TTask read;
    read.ReadFrom(stream);
    const int16_t amount = stream.ReadShort();
    const int16_t spawned = stream.ReadShort();
    fItem = read.fItem;
    fTurnsLeft = read.fTurnsLeft;
    fAmount = amount;
    fSpawned = spawned;
}

void TCityTask::InitCityTask(int16_t item, TCity* city, int16_t amount) {
    Init(item);
    fTurnsLeft = FirstTurns(item);
    fCity = city;
    fAmount = amount;
    fSpawned = 0;
    fTaskKind = kCityTaskKind;
}

// ---------------------------------------------------------------------------------------
// TShipBuildingTask

void TShipBuildingTask::WriteTo(TStream& stream) {
    TCityTask::WriteTo(stream);
    stream.WriteShort(fShipClass);
    stream.WriteShort(fGathered);
}

void TShipBuildingTask::ReadFrom(TStream& stream) {
    TCityTask read;
    read.ReadFrom(stream);
    const int16_t shipClass = stream.ReadShort();
    const int16_t gathered = stream.ReadShort();
    CheckRecord(IsShipClass(shipClass));
    fItem = read.fItem;
    fTurnsLeft = read.fTurnsLeft;
    fAmount = read.fAmount;
    fSpawned = read.fSpawned;
    fShipClass = shipClass;
    fGathered = gathered;
}

void TShipBuildingTask::InitShipTask(int16_t item, TCity* city, int16_t shipClass) {
    InitCityTask(item, city, 1);
    // Gathering a ship's materials takes two turns more than an order.
    fTurnsLeft = static_cast<int16_t>(FirstTurns(item) + 2);
    fShipClass = shipClass;
    fGathered = 0;
    fTaskKind = kShipBuildingTaskKind;
}

// ---------------------------------------------------------------------------------------
// TTaskList

void TTaskList::WriteTo(TStream& stream) {
    TList::WriteTo(stream);
    stream.WriteLong(GetCount());
    TListIterator it(this);
    for (TObject* task = it.First(); it.More(); task = it.Next()) task->WriteTo(stream);
}

void TTaskList::ReadTasks(TStream& stream, TCity* city) {
    TList::ReadFrom(stream);
    const int32_t count = stream.ReadLong();
    CheckRecord(count >= 0 && count <= kMaxSavedTasks);

    TTaskList read;
    TPartialTasks guard(read);
    for (int32_t i = 0; i < count; ++i) {
        const uint8_t kind = stream.ReadByte();
        TCityTask* task = nullptr;
        if (kind == kCityTaskKind) {
            task = new TCityTask();
        } else if (kind == kShipBuildingTaskKind) {
            task = new TShipBuildingTask();
        } else {
            RefuseRecord();
        }
        read.AddTail(task); // the guard frees it with the rest when the read fails
        task->fTaskKind = kind;
        task->fCity = city;
        task->ReadFrom(stream);
    }

    // The whole list was read: it replaces the old one.
    FreeAll();
    while (TObject* task = read.RemoveHead()) AddTail(task);
}

void TTaskList::AddTask(TCityTask* task) { AddTail(task); }

bool TTaskList::HasTaskFor(int16_t item) {
    TListIterator it(this);
    for (TObject* element = it.First(); it.More(); element = it.Next()) {
        const auto* task = dynamic_cast<const TTask*>(element);
        if (task != nullptr && task->fItem == item) return true;
    }
    return false;
}
