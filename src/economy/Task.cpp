/*
 * Carries out a city's standing requests over several turns: each task tries to raise a production
 * order or bring goods in, and queues further tasks for what is lacking. TTaskList::RunTasks calls
 * Run on each task, Run calls Execute and counts the turn, and a task that reports itself done
 * gets End before it is freed. Follow-up tasks join the tail of the same list, so the running walk
 * still reaches them. Ship tasks share state through the first shipyard slot, which stores the
 * materials they gather. Saving writes a kind byte ahead of each task, and ReadTasks uses it to
 * pick the class to create.
 */
#include "economy/Task.h"

#include <algorithm>

#include "economy/City.h"
#include "economy/GreatPower.h"
#include "economy/ProductionOrder.h"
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

// Saturates, unlike the function of the same name in ShortMath.h, which narrows: 40000 becomes
// 32767 here. Adding 0 keeps both limits of type int, as std::clamp needs one common type.
int16_t Short(int value) { return static_cast<int16_t>(std::clamp(value, INT16_MIN + 0, INT16_MAX + 0)); }

bool InRange(int16_t item, int16_t first, int16_t last) { return item >= first && item <= last; }
bool IsRawMaterial(int16_t item) { return InRange(item, 0, 6); }

// The ship materials of `shipClass` that `slot` lacks, by row of kShipMaterials.
std::array<int16_t, kShipMaterialCount> ShipShortfall(const TShipOrder& slot, int16_t shipClass) {
    std::array<int16_t, kShipMaterialCount> shortfall{};
    // A class without a column in the table yields all zeros, which Execute reads as nothing
    // lacking.
    if (shipClass < 0 || shipClass >= kShipMaterialColumns) return shortfall;
    for (size_t row = 0; row < shortfall.size(); ++row) {
        // If a class needs 10 steel and the slot holds 4, the shortfall is 6; a surplus counts as
        // 0.
        const int need = kShipMaterials[row][static_cast<size_t>(shipClass)] - slot.Held(kShipMaterialGoods[row]);
        shortfall[row] = Short(std::max(0, need));
    }
    return shortfall;
}

// Frees the tasks of a list that was being read unless the read went through.
class TPartialTasks {
public:
    // Must be declared after the list it guards, so that it is destroyed first. After a complete
    // read the tasks have been moved out and FreeAll finds an empty list.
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
    // Both values are read before any field is assigned, so a refused item does not leave the task
    // half changed.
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

// True only on the call that brings the counter to exactly 0: starting from 4, the fourth call. A
// counter already at 0 or below goes negative and gives false, which is why callers also test
// fTurnsLeft < 0.
bool TTask::Tick() { return --fTurnsLeft == 0; }

// ---------------------------------------------------------------------------------------
// TCityTask

void TCityTask::WriteTo(TStream& stream) {
    // The kind goes first because ReadTasks must know the class before it can create the task;
    // ReadFrom therefore does not read it. The city is not written and has to be supplied on
    // loading.
    stream.WriteByte(fTaskKind);
    TTask::WriteTo(stream);
    stream.WriteShort(fAmount);
    stream.WriteShort(fSpawned);
}

void TCityTask::ReadFrom(TStream& stream) {
    // Reading into a temporary keeps this task's fields unchanged until the whole record is in.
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
    // Replaces the 4 turns set by Init, so it has to come after that call.
    fTurnsLeft = FirstTurns(item);
    fCity = city;
    fAmount = amount;
    fSpawned = 0;
    fTaskKind = kCityTaskKind;
}

// Counts a turn after every Execute, whatever happens to fTurnsLeft. This is the limit that ends
// tasks which keep giving themselves another turn.
bool TCityTask::Run(TTaskList& list) {
    const bool done = Execute(list);
    fTurnsLived = Short(fTurnsLived + 1);
    return done || fTurnsLived >= kTaskLifeTurns;
}

// Returns true when the task is finished or can no longer do anything, false to be run again next
// turn.
bool TCityTask::Execute(TTaskList& list) {
    if (fCity == nullptr) return true;
    // Raw materials have no order: they are brought in by rail.
    if (IsRawMaterial(fItem)) {
        // Only the part brought in is deducted: with 10 wanted and 4 transported, 6 stay for the
        // next turn.
        fAmount = Short(fAmount - fCity->TransportIn(fItem, fAmount));
        const bool ranOut = Tick();
        return fAmount < 1 || ranOut || fTurnsLeft < 0;
    }
    TProductionOrder* order = fCity->Order(fItem);
    if (order == nullptr) return true;

    // Spare is what the order can still take beyond the quantity already set. It can be negative
    // if the maximum has dropped below that quantity, hence the std::max calls further down.
    int spare = order->GetMaxQuantity() - order->Quantity();
    // Transport helps only when materials are the limit. The needs are worked out for the whole
    // remaining amount, and spare must be computed again afterwards because the new stock may have
    // raised the maximum.
    if (spare < fAmount && order->LimitFactor() == kLimitMaterials) {
        TRequirements needs{};
        order->GetRequirements(needs, fAmount);
        for (int16_t c = 0; c < kCommodityCount; ++c) {
            if (needs[static_cast<size_t>(c)] > 0) fCity->TransportIn(c, needs[static_cast<size_t>(c)]);
        }
        spare = order->GetMaxQuantity() - order->Quantity();
    }
    if (spare >= fAmount) {
        order->SetQuantity(Short(order->Quantity() + fAmount));
        return true;
    }

    // Takes what fits and keeps the rest: with a maximum of 10, a quantity of 7 and 5 wanted, the
    // order goes to 10 and fAmount drops to 2. The follow-ups below are sized by this reduced
    // amount, so the subtraction must come first.
    order->SetQuantity(Short(order->Quantity() + std::max(0, spare)));
    fAmount = Short(fAmount - std::max(0, spare));
    // The kind of item decides how its inputs are sought. Kinds in none of these ranges, such as
    // canned food, only wait and try again.
    if (InRange(fItem, kFabric, kFuel)) {
        ImportInputs();
    } else if (InRange(fItem, kClothing, kArms)) {
        OrderInput(list);
    } else if (fItem == kOrderTransportCap || InRange(fItem, kFirstExpansionOrder, kFirstExpansionOrder + 6)) {
        OrderLumberAndSteel(list);
    } else if (InRange(fItem, 25, 28) || InRange(fItem, 34, 38)) {
        OrderUnitInputs(list);
    } else if (InRange(fItem, kOrderTrained, kOrderTrained + 1)) {
        OrderPaper(list);
    }
    // Ticks after the branches, so the turn that OrderLumberAndSteel adds cancels this one and its
    // tasks stay at the same count.
    const bool ranOut = Tick();
    return ranOut || fTurnsLeft < 0;
}

// The new task belongs to the list, which frees it when it ends. A positive turns value replaces
// the usual waiting time.
void TCityTask::QueueFollowUp(TTaskList& list, int16_t commodity, int16_t amount, int16_t turns) {
    auto* task = new TCityTask();
    task->InitCityTask(commodity, fCity, amount);
    if (turns > 0) task->fTurnsLeft = turns;
    list.AddTask(task);
}

// Relies on Execute having found the order, so it is not tested for null. There is no fSpawned
// check: the paper task gets a single turn and ends after its first attempt, and a new one is
// queued each turn while paper is lacking. Three professionals ask for 6 paper.
void TCityTask::OrderPaper(TTaskList& list) {
    TProductionOrder* order = fCity->Order(fItem);
    if (order->LimitFactor() == kLimitMaterials) {
        // A second-grade trainee takes twice the paper.
        const int paper = fItem == kOrderTrained ? fAmount : 2 * fAmount;
        QueueFollowUp(list, kPaper, Short(paper), 1);
        fSpawned = 1;
    } else if (order->LimitFactor() == kLimitMoney && fCity->Power() != nullptr) {
        fCity->Power()->SetInvolved();
    }
}

// Runs on every turn the task stays unfinished, each time for the amount still missing. The
// purchase request needs a power, but the pair is recorded in the city even without one.
void TCityTask::ImportInputs() {
    TRequirements needs{};
    fCity->Order(fItem)->GetRequirements(needs, fAmount);
    for (int16_t c = 0; c < kCommodityCount; ++c) {
        const int16_t amount = needs[static_cast<size_t>(c)];
        if (amount == 0) continue;
        if (fCity->Power() != nullptr) fCity->Power()->PleaseBuy(c, amount);
        fCity->AddPair(c, amount);
    }
}

// Counts one lumber and one steel per unit. For 5 units with 2 lumber and 6 steel in stock, a
// single task for 3 lumber is queued. While nothing is short, fSpawned stays 0 and the stocks are
// checked again next turn.
void TCityTask::OrderLumberAndSteel(TTaskList& list) {
    if (fCity->Order(fItem)->LimitFactor() == kLimitMaterials && fSpawned == 0) {
        for (const int16_t good : {kLumber, kSteel}) {
            const int shortfall = fAmount - fCity->Stock(good);
            if (shortfall <= 0) continue;
            QueueFollowUp(list, good, Short(shortfall));
            fSpawned = 1;
        }
    }
    // These tasks wait for their materials; their life is capped by Run.
    fTurnsLeft = Short(fTurnsLeft + 1);
}

// Queues only what the stock does not cover, and only once. With 3 units wanted, 1 of the first
// input and 6 of the second in stock, it asks for 2 of the first and nothing of the second.
void TCityTask::OrderUnitInputs(TTaskList& list) {
    auto* order = dynamic_cast<TUnitOrder*>(fCity->Order(fItem));
    if (order == nullptr || order->LimitFactor() != kLimitMaterials || fSpawned != 0) return;
    const std::pair<int16_t, int> inputs[] = {{order->fInput1, fAmount}, {order->fInput2, 2 * fAmount}};
    for (const auto& [good, wanted] : inputs) {
        // Skips an input of kNoInput before it can reach Stock.
        if (!IsCommodity(good)) continue;
        const int shortfall = wanted - fCity->Stock(good);
        if (shortfall <= 0) continue;
        QueueFollowUp(list, good, Short(shortfall));
        fSpawned = 1;
    }
}

// Asks for two of the first input per item without deducting the stock, so 4 items queue a task
// for 8. fSpawned keeps this from repeating every turn.
void TCityTask::OrderInput(TTaskList& list) {
    auto* order = dynamic_cast<TItemOrder*>(fCity->Order(fItem));
    if (order == nullptr || order->LimitFactor() != kLimitMaterials || fSpawned != 0) return;
    if (!IsCommodity(order->fInput1)) return;
    QueueFollowUp(list, order->fInput1, Short(2 * fAmount));
    fSpawned = 1;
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
    // Only the saved fields are copied. The city and task kind were set by ReadTasks before this
    // call, and the temporary does not have them, so they must not be taken from it.
    fItem = read.fItem;
    fTurnsLeft = read.fTurnsLeft;
    fAmount = read.fAmount;
    fSpawned = read.fSpawned;
    fShipClass = shipClass;
    fGathered = gathered;
}

void TShipBuildingTask::InitShipTask(int16_t item, TCity* city, int16_t shipClass) {
    // Sets the kind and turns of an ordinary city task, so the ship's own values have to be
    // assigned after it.
    InitCityTask(item, city, 1);
    // Gathering a ship's materials takes two turns more than an order.
    fTurnsLeft = static_cast<int16_t>(FirstTurns(item) + 2);
    fShipClass = shipClass;
    fGathered = 0;
    fTaskKind = kShipBuildingTaskKind;
}

// Works in two phases. Until fGathered is set, each turn moves what the warehouse has into the
// slot; afterwards the task merely waits. It never ticks, so it ends when the slot is missing,
// when the slot changes class, or when Run's limit is reached.
bool TShipBuildingTask::Execute(TTaskList& list) {
    // The first shipyard slot keeps the materials gathered.
    auto* slot = fCity != nullptr ? dynamic_cast<TShipOrder*>(fCity->Order(kFirstShipOrder)) : nullptr;
    if (slot == nullptr) return true;
    if (fGathered != 0) {
        // The slot now builds another class, so the task finishes and End returns the materials.
        if (slot->ShipClass() != fShipClass) return true;
        fTurnsLeft = Short(fTurnsLeft + 1);
        return false;
    }

    std::array<int16_t, kShipMaterialCount> shortfall = ShipShortfall(*slot, fShipClass);
    if (std::all_of(shortfall.begin(), shortfall.end(), [](int16_t n) { return n == 0; })) {
        // One ship's materials are held.
        fTurnsLeft = Short(std::max<int>(fTurnsLeft, 1) + 1);
        // The task stays in the list although it has everything: finishing now would make End put
        // the materials back into the warehouse.
        fGathered = 1;
        return false;
    }
    for (size_t row = 0; row < shortfall.size(); ++row) {
        const int16_t good = kShipMaterialGoods[row];
        // Bounded by both need and stock: with 6 lacking and 4 in stock, 4 move and 2 remain to be
        // requested. A negative stock counts as 0.
        const int16_t moved = std::min(shortfall[row], std::max<int16_t>(0, fCity->Stock(good)));
        if (moved <= 0) continue;
        fCity->AddStock(good, Short(-moved));
        slot->fHeld[static_cast<size_t>(good)] = Short(slot->fHeld[static_cast<size_t>(good)] + moved);
        shortfall[row] = Short(shortfall[row] - moved);
    }
    // Requests go out once, after the warehouse has been emptied into the slot, so they cover only
    // the remainder. The flag is set even if nothing was left to request.
    if (fSpawned == 0) {
        for (size_t row = 0; row < shortfall.size(); ++row) {
            if (shortfall[row] > 0) QueueFollowUp(list, kShipMaterialGoods[row], shortfall[row]);
        }
        fSpawned = 1;
    }
    fTurnsLeft = Short(fTurnsLeft + 1);
    return false;
}

// Empties the slot of all ship materials it holds, not just those this task moved, and credits
// them to the city. RunTasks calls it however the task came to finish.
void TShipBuildingTask::End() {
    auto* slot = fCity != nullptr ? dynamic_cast<TShipOrder*>(fCity->Order(kFirstShipOrder)) : nullptr;
    if (slot == nullptr) return;
    for (const int16_t good : kShipMaterialGoods) {
        const int16_t held = slot->Held(good);
        if (held <= 0) continue;
        slot->fHeld[static_cast<size_t>(good)] = 0;
        fCity->AddStock(good, held);
    }
}

// ---------------------------------------------------------------------------------------
// TTaskList

void TTaskList::WriteTo(TStream& stream) {
    TList::WriteTo(stream);
    // The count precedes the tasks because ReadTasks loops by it.
    stream.WriteLong(GetCount());
    TListIterator it(this);
    for (TObject* task = it.First(); it.More(); task = it.Next()) task->WriteTo(stream);
}

void TTaskList::ReadTasks(TStream& stream, TCity* city) {
    TList::ReadFrom(stream);
    const int32_t count = stream.ReadLong();
    // Bounds the count before any task is created from it.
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
            // This call must not return: task is still null and is used just below.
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

// Matches by item alone, whatever the amount or turns left; elements that are not tasks are passed
// over.
bool TTaskList::HasTaskFor(int16_t item) {
    TListIterator it(this);
    for (TObject* element = it.First(); it.More(); element = it.Next()) {
        const auto* task = dynamic_cast<const TTask*>(element);
        if (task != nullptr && task->fItem == item) return true;
    }
    return false;
}

void TTaskList::RunTasks() {
    // Tasks queued on the way are appended and run in the same walk.
    int32_t i = 1;
    // Positions start at 1, and the count is read again on every pass because Run may append
    // tasks. Appending at the tail leaves the current position unchanged.
    while (i <= GetCount()) {
        auto* task = dynamic_cast<TCityTask*>(At(i));
        // An element that is not a city task is removed without being run.
        if (task == nullptr || task->Run(*this)) {
            // End needs the task's city and fields, so it comes before removal and freeing. The
            // index is not advanced afterwards: when the second of three tasks is removed, the
            // third moves to position 2 and is run next.
            if (task != nullptr) task->End();
            TObject* ended = At(i);
            RemoveAt(i);
            FreeObject(ended);
        } else {
            ++i;
        }
    }
}
