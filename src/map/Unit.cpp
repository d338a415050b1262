/*
 * Keeps a unit in two lists at once, the one of its map location and the one of its owner, and
 * moves, orders, upgrades, saves and loads it. The location list is intrusive: its head sits in
 * the map's tile or province record and the links sit in the unit, so fLocation must name the list
 * the unit is in whenever it is unlinked. The base class drives creation, change of owner and
 * loading, and the civilian and land classes supply the list lookups and the linking. Loading
 * reads into a temporary unit first, so a refused record leaves the real one and its lists as they
 * were.
 */
#include "map/Unit.h"

#include <algorithm>
#include <utility>

#include "economy/City.h"
#include "economy/Country.h"
#include "economy/GreatPower.h"
#include "economy/RecordIo.h"
#include "economy/Tables.h"
#include "economy/TechMgr.h"
#include "framework/Failure.h"
#include "framework/Lists.h"
#include "framework/Stream.h"
#include "map/HexGeometry.h"
#include "map/MapMgr.h"
#include "map/MapRecords.h"
#include "map/WorldHooks.h"

KV_IMPLEMENT_CLASS(TUnit, TObject)
KV_IMPLEMENT_CLASS(TCivUnit, TUnit)
KV_IMPLEMENT_CLASS(TMilitaryUnit, TUnit)

namespace {

// Civilian orders: the timed ones count down.
constexpr int16_t kMostTurnsLeft = 2;

// These ranges rest on the numeric order of TCivOrder: 5 to 8 and 13 take one turn, 10 to 12 take
// two. A new order number has to be fitted in here, since SetOrder, BeginTurn and the record check
// all use these tests.
bool IsOneTurnOrder(int32_t order) { return (order >= kCivBuildRail && order <= kCivProspect) || order == kCivBuyLand; }
bool IsTwoTurnOrder(int32_t order) { return order >= kCivDevelop && order <= kCivBuildFort; }
bool IsTimedOrder(int32_t order) { return IsOneTurnOrder(order) || IsTwoTurnOrder(order); }
bool IsCivilianOrder(int32_t order) { return order >= kCivAwaitingOrders && order <= kCivBuyLand && order != kCivUnusedOrder; }

bool IsProvinceOrNone(int16_t province) { return province == kOffMap || (province >= 0 && province < kProvinceCount); }

// The highest generation: type 29 / 8.
constexpr int16_t kLastGeneration = (kUnitTypeCount - 1) / 8;

// The head of a location's list, null when the map has no such location.
TCivUnit** TileHead(int16_t tile) {
    // Without a map manager there is no head; MoveTo then leaves the unit off the map, and
    // unlinking touches no list head.
    TileRec* rec = gMapMgr != nullptr ? gMapMgr->GetTile(tile) : nullptr;
    return rec != nullptr ? &rec->fCivilians : nullptr;
}

TMilitaryUnit** ProvinceHead(int16_t province) {
    ProvinceRec* rec = gMapMgr != nullptr ? gMapMgr->GetProvince(province) : nullptr;
    return rec != nullptr ? &rec->fUnits : nullptr;
}

// Takes `unit` out of the list headed by `*head` (the neighbours' links, or the head).
template <class U> void UnlinkUnit(U& unit, U** head) {
    // A unit without a predecessor is either first in the list or in no list. The comparison with
    // the head below tells these apart, so unlinking a unit that was never linked, such as the
    // temporary one of a load, leaves the real list alone.
    if (unit.fPrevUnit != nullptr) {
        unit.fPrevUnit->fNextUnit = unit.fNextUnit;
    } else if (head != nullptr && *head == &unit) {
        *head = static_cast<U*>(unit.fNextUnit);
    }
    if (unit.fNextUnit != nullptr) unit.fNextUnit->fPrevUnit = unit.fPrevUnit;
    // Cleared links make a second unlink harmless, which matters because moving, loading and
    // destruction each unlink without asking first.
    unit.fPrevUnit = nullptr;
    unit.fNextUnit = nullptr;
}

// Links `units` as the list headed by `*head` when they are exactly the units in it.
template <class U> bool RelinkUnits(U** head, const std::vector<U*>& units) {
    if (head == nullptr) return false;
    std::vector<U*> linked;
    // The walk stops one unit past the wanted count, enough to prove a mismatch: with 2 wanted
    // units and 5 linked, it collects 3 and the comparison fails.
    for (U* unit = *head; unit != nullptr && linked.size() <= units.size(); unit = static_cast<U*>(unit->fNextUnit)) {
        linked.push_back(unit);
    }
    // Sorted copies compare membership regardless of order; `units` itself keeps the order that is
    // to be linked.
    std::vector<U*> wanted = units;
    std::sort(linked.begin(), linked.end());
    std::sort(wanted.begin(), wanted.end());
    // Nothing has been written up to here, so a refusal leaves the list intact. A unit named twice
    // is refused too, because linking it twice would corrupt its links.
    if (linked != wanted || std::adjacent_find(wanted.begin(), wanted.end()) != wanted.end()) return false;
    *head = units.empty() ? nullptr : units.front();
    for (size_t i = 0; i < units.size(); ++i) {
        units[i]->fPrevUnit = i > 0 ? units[i - 1] : nullptr;
        units[i]->fNextUnit = i + 1 < units.size() ? units[i + 1] : nullptr;
    }
    return true;
}

} // namespace

bool RelinkProvinceUnits(int16_t province, const std::vector<TMilitaryUnit*>& units) {
    return RelinkUnits(ProvinceHead(province), units);
}

bool RelinkTileCivilians(int16_t tile, const std::vector<TCivUnit*>& units) { return RelinkUnits(TileHead(tile), units); }

// ---------------------------------------------------------------------------------------
// TUnit

void TUnit::Init(int16_t type, int16_t location, int16_t owner, int16_t value) {
    // The type goes in before MoveTo, since a land unit's place in its province depends on the
    // class derived from its type.
    fType = type;
    fOrder = 0;
    MoveTo(location);
    if (TList* list = OwnerList(owner)) {
        list->AddTail(this);
    } else {
        KV_NIL_POINTER();
    }
    fOwner = owner;
    fValue = value;
    fTarget = -1;
}

void TUnit::MoveTo(int16_t) {}

void TUnit::BeginTurn() {
    if (fOrder != kUnitHold) fOrder = kUnitAwaitingOrders;
}

void TUnit::LeaveMap() {}

void TUnit::SetOrder(int32_t order, int16_t target) {
    fOrder = order;
    fTarget = target;
}

void TUnit::LeaveOwnerList() {
    // The list is looked up through fOwner, so this must run before fOwner changes.
    if (TList* list = OwnerList(fOwner)) {
        const int32_t at = list->IndexOf(this);
        if (at > 0) list->RemoveAt(at);
    }
}

void TUnit::Free() {
    // The owner's list is found by a virtual call, which must happen while the unit is still
    // whole; the location list is left later, in the derived destructors.
    LeaveOwnerList();
    TObject::Free();
}

bool TUnit::ChangeOwner(int16_t owner) {
    // The new list is looked up before anything is touched, so a failure changes nothing.
    TList* joined = OwnerList(owner);
    if (joined == nullptr) return false;
    if (owner == fOwner) return true;
    LeaveOwnerList();
    joined->AddTail(this);
    fOwner = owner;
    // Runs after the lists and fOwner are updated, so an override sees the new owner.
    OwnerChanged();
    return true;
}

void TUnit::WriteTo(TStream& stream) {
    // The order and widths of these writes are the record format; ReadRecord must mirror them, and
    // derived classes append their own fields after them.
    for (const int16_t value : {fType, fLocation, fTarget, fOwner, fValue}) stream.WriteShort(value);
    stream.WriteLong(fIsMilitary);
    stream.WriteLong(fOrder);
}

void TUnit::ReadRecord(TStream& stream) {
    fType = stream.ReadShort();
    fLocation = stream.ReadShort();
    fTarget = stream.ReadShort();
    fOwner = stream.ReadShort();
    fValue = stream.ReadShort();
    fIsMilitary = stream.ReadLong();
    fOrder = stream.ReadLong();
}

void TUnit::ReadFrom(TStream& stream) {
    TUnit read;
    read.ReadRecord(stream);
    // Must come before TakeRecord: unlinking finds the list head through fLocation, which
    // TakeRecord overwrites.
    Unlink();
    TakeRecord(read);
    Place();
}

void TUnit::TakeRecord(const TUnit& from) {
    fType = from.fType;
    fLocation = from.fLocation;
    fTarget = from.fTarget;
    fOwner = from.fOwner;
    fValue = from.fValue;
    fIsMilitary = from.fIsMilitary;
    fOrder = from.fOrder;
}

void TUnit::Place() {
    const int16_t location = fLocation;
    const int16_t target = fTarget;
    if (location == kOffMap) return;
    // MoveTo unlinks first, and fLocation already holds the loaded place although the unit is not
    // in that list. MoveTo may also reset the target, hence the copy put back afterwards.
    fLocation = kOffMap; // not in any list yet
    MoveTo(location);
    fTarget = target;
}

// ---------------------------------------------------------------------------------------
// TCivUnit

TCivUnit::~TCivUnit() { Unlink(); }

void TCivUnit::Init(int16_t kind, int16_t tile, int16_t owner) {
    TUnit::Init(kind, tile, owner, 0);
    fTurnsLeft = 0;
    fReport = -1;
}

TList* TCivUnit::OwnerList(int16_t owner) const {
    TGreatPower* power = GreatPowerCountry(owner);
    return power != nullptr ? &power->Civilians() : nullptr;
}

void TCivUnit::Unlink() { UnlinkUnit<TCivUnit>(*this, TileHead(fLocation)); }

void TCivUnit::MoveTo(int16_t tile) {
    // Unlinking comes first even for the same tile, so moving a unit to where it stands brings it
    // to the front of the list.
    Unlink();
    TCivUnit** head = tile != kOffMap ? TileHead(tile) : nullptr;
    if (head == nullptr) {
        fLocation = kOffMap; // a tile outside the map is off the map
        return;
    }
    // New arrivals go to the front: placing A and then B gives B, A.
    fNextUnit = *head;
    if (*head != nullptr) (*head)->fPrevUnit = this;
    *head = this;
    fLocation = tile;
}

bool TCivUnit::IsWorking() const { return IsTimedOrder(fOrder); }

void TCivUnit::BeginTurn() {
    if (IsTimedOrder(fOrder)) {
        // A two-turn order starts at 2: the first turn start leaves 1 and the order goes on, the
        // second leaves 0 and completes it.
        --fTurnsLeft;
        if (fTurnsLeft <= 0) {
            // The order is still set while the hook runs, so the hook can tell what was completed.
            // The unit is written to afterwards, so the hook must not free it.
            WorldHooks().CompleteCivilianOrder(*this);
            fOrder = 0;
        }
    } else if (fOrder != kCivHoldOrder) {
        fOrder = 0;
    }
}

void TCivUnit::LeaveMap() { MoveTo(kOffMap); }

void TCivUnit::SetOrder(int32_t order, int16_t target) {
    TUnit::SetOrder(order, target);
    fTurnsLeft = IsOneTurnOrder(order) ? 1 : IsTwoTurnOrder(order) ? 2 : 0;
}

void TCivUnit::Disband() {
    LeaveMap();
    if (fType != kDeveloperKind) {
        const TGreatPower* power = GreatPowerCountry(fOwner);
        const TCity* city = power != nullptr ? power->City() : nullptr;
        if (city != nullptr && city->Population() != nullptr) city->Population()->AddExpertWorkers(1);
    }
    // Must stay last, as the unit is deleted here; the owner is needed above to return the worker.
    Free();
}

void TCivUnit::WriteTo(TStream& stream) {
    TUnit::WriteTo(stream);
    stream.WriteShort(fTurnsLeft);
}

void TCivUnit::ReadRecord(TStream& stream) {
    TUnit::ReadRecord(stream);
    fTurnsLeft = stream.ReadShort();
    CheckRecord(fType >= 0 && fType < kCivilianKindCount);
    CheckRecord(fLocation == kOffMap || TileOnMap(fLocation));
    CheckRecord(fOwner >= kFirstGreatPower && fOwner <= kLastGreatPower);
    CheckRecord(fIsMilitary == 0 && IsCivilianOrder(fOrder));
    CheckRecord(fTurnsLeft >= 0 && fTurnsLeft <= kMostTurnsLeft);
    // The target is a tile (0 when the order came from the toolbar) or none; a timed order
    // has 1 up to its own turns left and every other order none.
    CheckRecord(fTarget == -1 || TileOnMap(fTarget));
    // A fort order may have 1 or 2 turns left, a rail order exactly 1, and a hold order 0.
    const int16_t orderTurns = IsOneTurnOrder(fOrder) ? 1 : IsTwoTurnOrder(fOrder) ? kMostTurnsLeft : 0;
    CheckRecord(orderTurns == 0 ? fTurnsLeft == 0 : fTurnsLeft >= 1 && fTurnsLeft <= orderTurns);
}

void TCivUnit::ReadFrom(TStream& stream) {
    // The temporary unit carries a location but is never linked, so its destructor takes nothing
    // out of the tile's list.
    TCivUnit read;
    read.ReadRecord(stream);
    Unlink();
    TakeRecord(read);
    fTurnsLeft = read.fTurnsLeft;
    Place();
}

// ---------------------------------------------------------------------------------------
// TMilitaryUnit

TMilitaryUnit::~TMilitaryUnit() {
    // Both steps belong in this destructor: in the base one, a virtual Unlink would already
    // resolve to the empty base version.
    LeaveMission();
    Unlink();
}

// The link is emptied before the mission is called, so a call back into this method finds no
// mission and does nothing.
void TMilitaryUnit::LeaveMission() {
    // The mission clears the link as it lets the unit go.
    if (IUnitMission* mission = std::exchange(fMission, nullptr)) mission->ReleaseUnit(*this);
}

void TMilitaryUnit::OwnerChanged() { LeaveMission(); }

void TMilitaryUnit::Init(int16_t type, int16_t province, int16_t owner, int16_t value) {
    // Set apart from TUnit::Init, which leaves the flag alone; ReadRecord refuses a land unit
    // without it.
    fIsMilitary = 1;
    TUnit::Init(type, province, owner, value);
    // Integer division puts eight types in a generation: type 7 gives 0, type 8 gives 1 and type
    // 29 gives 3.
    fGeneration = static_cast<int16_t>(type / 8);
    if (type > 26) {
        if (const TCountry* country = Country(owner)) SetName(country->MakeRandomName());
    }
    // Needs fLocation, so it follows the base Init that places the unit.
    ResetRoute();
}

TList* TMilitaryUnit::OwnerList(int16_t owner) const {
    TCountry* country = Country(owner);
    return country != nullptr ? &country->Army() : nullptr;
}

void TMilitaryUnit::Unlink() { UnlinkUnit<TMilitaryUnit>(*this, ProvinceHead(fLocation)); }

void TMilitaryUnit::MoveTo(int16_t province) {
    Unlink();
    // Cleared even when the province turns out to be off the map; Place saves and restores the
    // target around this call for that reason.
    fTarget = -1;
    TMilitaryUnit** head = province != kOffMap ? ProvinceHead(province) : nullptr;
    if (head == nullptr) {
        fLocation = kOffMap; // a province outside 0..383 is off the map
        return;
    }
    // After every unit of a lower class, before the first of an equal or higher one.
    const int16_t unitClass = GetClass();
    TMilitaryUnit* before = nullptr;
    TMilitaryUnit* next = *head;
    // With classes 1, 3, 3 in the province, a class 3 unit stops at the first 3 and is linked
    // between it and the 1.
    while (next != nullptr && next->GetClass() < unitClass) {
        before = next;
        next = next->NextInProvince();
    }
    fPrevUnit = before;
    fNextUnit = next;
    if (next != nullptr) next->fPrevUnit = this;
    if (before != nullptr) {
        before->fNextUnit = this;
    } else {
        *head = this;
    }
    fLocation = province;
}

void TMilitaryUnit::LeaveMap() {
    // The stack is told while the unit still has its province; the routes are reset last, so they
    // fill with kOffMap.
    if (fStack != nullptr) fStack->RemoveUnit(*this, 1);
    MoveTo(kOffMap);
    ResetRoute();
}

void TMilitaryUnit::ResetRoute() {
    fRoute.fill(fLocation);
    fRouteB.fill(fLocation);
}

void TMilitaryUnit::SetName(const std::string& name) {
    fName = name.substr(0, kUnitNameMaxLength);
}

int16_t TMilitaryUnit::GetClass() const { return UnitTypeClass(fType); }

int16_t TMilitaryUnit::StatPercent(int stat) const { return UnitTypeStatPercent(fType, stat); }

int16_t TMilitaryUnit::UpgradeType() const {
    int16_t target = -1;
    // Lines of types 0 to 15 advance by a whole generation, for example 3 to 11 to 19. The others
    // advance by one, 24 to 25 to 26 and 27 to 28 to 29. Types 16 to 23, 26 and 29 end their
    // lines.
    if (fType >= 0 && fType <= 15) {
        target = static_cast<int16_t>(fType + 8);
    } else if (fType == 24 || fType == 25 || fType == 27 || fType == 28) {
        target = static_cast<int16_t>(fType + 1);
    }
    if (target < 0) return -1;
    const TTechMgr* tech = TechMgr();
    return tech != nullptr && tech->PowerHasUnitType(fOwner, target) ? target : int16_t{-1};
}

void TMilitaryUnit::GetUpgradeCost(int16_t& type, int16_t& arms, int32_t& cash) const {
    const int16_t target = UpgradeType();
    // Type 0 can stand for no upgrade because the lowest upgrade target is 8.
    if (target < 0) {
        type = 0;
        arms = 0;
        cash = 0;
        return;
    }
    const TRecruitCost& cost = kUnitCosts[static_cast<size_t>(target)];
    type = target;
    arms = cost.amount1;
    cash = cost.cash;
}

bool TMilitaryUnit::Upgrade() {
    int16_t target = 0;
    int16_t arms = 0;
    int32_t cash = 0;
    GetUpgradeCost(target, arms, cash);
    TGreatPower* power = GreatPowerCountry(fOwner);
    if (target == 0 || power == nullptr) return false;
    const int16_t stock = power->GetStock(kArms);
    // A hundredth of the credit counts as spendable money: with cash 300 and credit 50000, a cost
    // of 800 can be paid and leaves cash at -500. Both checks precede any payment, so a refusal
    // costs nothing.
    if (stock < arms || power->Cash() + power->Credit() / 100 < cash) return false;
    power->SetStock(kArms, static_cast<int16_t>(stock - arms));
    power->SetCash(power->Cash() - cash);
    fType = target;
    return true;
}

void TMilitaryUnit::WriteTo(TStream& stream) {
    TUnit::WriteTo(stream);
    // The 16-bit string form, as ReadCStr reads it in every stream.
    stream.WriteCStr(fName.substr(0, kUnitNameMaxLength).c_str());
    WriteShortsBE(stream, fRoute);
    WriteShortsBE(stream, fRouteB);
    for (const int16_t value : {fStrength, fGeneration, fExperience, fAux}) stream.WriteShort(value);
}

void TMilitaryUnit::ReadRecord(TStream& stream) {
    TUnit::ReadRecord(stream);
    // The type is checked here because later lookups by type, such as the class used for placing,
    // depend on it.
    CheckRecord(IsUnitType(fType) && IsProvinceOrNone(fLocation) && IsCountryId(fOwner));
    CheckRecord(fIsMilitary == 1 && fOrder >= kUnitAwaitingOrders && fOrder <= kUnitDone);
    char name[kUnitNameMaxLength + 1] = {};
    stream.ReadCStr(name); // at most 31 characters and the end mark
    fName = name;
    ReadShortsBE(stream, fRoute);
    ReadShortsBE(stream, fRouteB);
    CheckRecord(std::all_of(fRoute.begin(), fRoute.end(), IsProvinceOrNone) &&
                std::all_of(fRouteB.begin(), fRouteB.end(), IsProvinceOrNone));
    fStrength = stream.ReadShort();
    fGeneration = stream.ReadShort();
    fExperience = stream.ReadShort();
    fAux = stream.ReadShort();
    CheckRecord(fStrength >= 0 && fExperience >= 0 && fGeneration >= 0 && fGeneration <= kLastGeneration);
}

void TMilitaryUnit::ReadFrom(TStream& stream) {
    TMilitaryUnit read;
    read.ReadRecord(stream);
    Unlink();
    TakeRecord(read);
    fName = read.fName;
    fRoute = read.fRoute;
    fRouteB = read.fRouteB;
    fStrength = read.fStrength;
    fGeneration = read.fGeneration;
    fExperience = read.fExperience;
    fAux = read.fAux;
    // Comes last because the place in the province follows from the loaded type. Units of equal
    // class end up in reverse order of placing, which RelinkProvinceUnits can put right.
    Place();
}

// ---------------------------------------------------------------------------------------
// The unit-type tables

int16_t UnitTypeArmsCost(int type) {
    if (!IsUnitType(type)) return 0;
    const TRecruitCost& cost = kUnitCosts[static_cast<size_t>(type)];
    return cost.input1 == kArms ? cost.amount1 : int16_t{0};
}

int16_t ArmsCost(const TMilitaryUnit& unit) { return UnitTypeArmsCost(unit.Type()); }

int16_t UnitTypeStatPercent(int type, int stat) {
    if (!IsUnitType(type) || stat < 0 || stat >= kUnitStatCount) return 0;
    const int base = kUnitStatBases[static_cast<size_t>(stat)];
    // Guards the division below, whose result drops the fraction: a value of 5 on a base of 8
    // gives 62.
    if (base == 0) return 0;
    return static_cast<int16_t>(kUnitStats[static_cast<size_t>(type)][static_cast<size_t>(stat)] * 100 / base);
}
