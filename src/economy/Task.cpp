#include "economy/Task.h"

#include "framework/Stream.h"

KV_IMPLEMENT_CLASS(TTask, TObject)
KV_IMPLEMENT_CLASS(TCityTask, TTask)
KV_IMPLEMENT_CLASS(TShipBuildingTask, TCityTask)
KV_IMPLEMENT_CLASS(TTaskList, TList)

// TODO(city): fill in.
void TTask::WriteTo(TStream&) {}
void TTask::ReadFrom(TStream&) {}
void TTask::Init(int16_t item) {
    fItem = item;
    fTurnsLeft = 4;
}
bool TTask::Tick() { return --fTurnsLeft == 0; }

void TCityTask::WriteTo(TStream&) {}
void TCityTask::ReadFrom(TStream&) {}
void TCityTask::InitCityTask(int16_t item, TCity* city, int16_t amount) {
    Init(item);
    fCity = city;
    fAmount = amount;
}

void TShipBuildingTask::WriteTo(TStream&) {}
void TShipBuildingTask::ReadFrom(TStream&) {}
void TShipBuildingTask::InitShipTask(int16_t item, TCity* city, int16_t shipClass) {
    InitCityTask(item, city, 1);
    fShipClass = shipClass;
}

void TTaskList::WriteTo(TStream&) {}
void TTaskList::ReadTasks(TStream&, TCity*) {}
void TTaskList::AddTask(TCityTask* task) { AddTail(task); }
bool TTaskList::HasTaskFor(int16_t) { return false; }
