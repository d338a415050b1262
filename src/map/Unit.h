#pragma once
// Units on the strategic map. A civilian (TCivUnit) stands on a tile, belongs to a great
// power and carries out timed orders; a land unit (TMilitaryUnit) stands in a province,
// belongs to any country and is moved, stacked and fought with by the army. Each unit is
// linked into the list of its location (the tile's civilians, the province's units) and
// kept in its owner's list (the great power's civilians, the country's army), which owns
// it.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "framework/Object.h"

class TList;
class TStream;
class TMilitaryUnit;

// Civilian kinds.
enum TCivilianKind : int16_t {
    kMinerKind = 0,
    kProspectorKind = 1,
    kFarmerKind = 2,
    kForesterKind = 3,
    kEngineerKind = 4,
    kRancherKind = 5,
    kFishermanKind = 6,
    kDeveloperKind = 7,
    kDrillerKind = 8,
};

// Orders of land units (civilians' orders below).
enum TUnitOrderCode : int32_t {
    kUnitAwaitingOrders = 0,
    kUnitMoving = 1,
    kUnitHold = 2,  // 'dfnd'
    kUnitLater = 3, // 'latr'
    kUnitDone = 4,  // 'done'
};

// A civilian's order (the unit's Order()); timed orders run for the turns given.
enum TCivOrder : int32_t {
    kCivAwaitingOrders = 0,
    kCivMoved = 1,
    kCivHoldOrder = 2, // 'dfnd'
    kCivLaterOrder = 3, // 'latr'
    kCivDoneOrder = 4, // 'done'
    kCivBuildRail = 5, // 1 turn
    kCivBuildDepot = 6, // 1 turn
    kCivBuildPort = 7, // 1 turn
    kCivProspect = 8, // 1 turn
    kCivUnusedOrder = 9, // no order has this number
    kCivDevelop = 10, // 2 turns
    kCivIdleWork = 11, // 2 turns, no effect when done
    kCivBuildFort = 12, // 2 turns
    kCivBuyLand = 13, // 1 turn
};

inline constexpr int16_t kOffMap = -1;
inline constexpr int kRouteLength = 3;
inline constexpr int16_t kFullStrength = 500;
inline constexpr int16_t kVeteranExperience = 100;
// A land unit's name is at most 31 characters; the record's string is read with at most 32
// bytes.
inline constexpr int kUnitNameMaxLength = 31;

// The army stack a land unit is in. The army owns stacks; a unit leaving the map takes itself
// out of its stack through this.
class IArmyStack {
public:
    virtual ~IArmyStack() = default;
    // Takes `unit` out of the stack; `flag` 1 when the unit is leaving the map.
    virtual void RemoveUnit(TMilitaryUnit& unit, int flag) = 0;
};

// The computer player's mission a land unit serves. The unit tells it when the unit is
// freed or passes to another owner, and the mission forgets the unit.
class IUnitMission {
public:
    virtual ~IUnitMission() = default;
    virtual void ReleaseUnit(TMilitaryUnit& unit) = 0;
};

class TUnit : public TObject {
    KV_DECLARE_CLASS(TUnit)

public:
    TUnit() = default;
    // A unit is linked into lists by address: it is never copied.
    TUnit(const TUnit&) = delete;
    TUnit& operator=(const TUnit&) = delete;

    // Type stored, order 0, target -1, moved to `location`, appended to the owner's list (a missing list
    // is a "Nil Pointer" failure), owner and value stored.
    void Init(int16_t type, int16_t location, int16_t owner, int16_t value);

    // --- virtual operations ---------------------------------------------------------------
    // Relinks the unit into the list of `location` (nothing in the base).
    virtual void MoveTo(int16_t location);
    // The order becomes 0 unless it is 2 (hold).
    virtual void BeginTurn();
    // Nothing in the base.
    virtual void LeaveMap();
    virtual void SetOrder(int32_t order, int16_t target);

    // Removed from its owner's list and deleted (a unit still on the map leaves its
    // location's list as it goes).
    void Free() override;
    // The unit passes to `owner`: it leaves its owner's list and is appended to the new
    // owner's (its location and order stay). False, and nothing changes, when `owner` has
    // no list for this kind of unit; true with nothing changed when it is the owner already.
    bool ChangeOwner(int16_t owner);
    void WriteTo(TStream& stream) override;
    // Reads and checks the record (ReadRecord), then takes it: the unit leaves its old
    // location's list and joins the new one (Place). A bad record is refused (a stream
    // failure) and the unit keeps what it had.
    void ReadFrom(TStream& stream) override;

    // Reads and checks the unit's record into this unit without touching any list: the
    // owners' readers read a whole list aside this way and link the units in (Place) once
    // everything was good. A bad record is refused (a stream failure); what was read so far
    // is then left in the unit.
    virtual void ReadRecord(TStream& stream);
    // Links a unit that was read aside into the list of its location (the stored target
    // survives); nothing when it is off the map.
    void Place();

    // --- plain operations -----------------------------------------------------------------
    int16_t Type() const { return fType; }
    int16_t Location() const { return fLocation; }
    int32_t Order() const { return fOrder; }
    int16_t Target() const { return fTarget; }
    int16_t Owner() const { return fOwner; }
    int16_t Value() const { return fValue; }
    // A land unit's value is its serial number once its country has named it (0 before).
    void SetValue(int16_t value) { fValue = value; }
    bool IsMilitary() const { return fIsMilitary != 0; }

    // The unit is not in `province`.
    bool IsAwayFrom(int16_t province) const { return fLocation != province; }
    // True when `any` is nonzero, else whether the unit is in `province`.
    bool IsInProvinceOrAny(int any, int16_t province) const { return any != 0 || fLocation == province; }

    // Links of the location list.
    TUnit* fPrevUnit = nullptr;
    TUnit* fNextUnit = nullptr;

protected:
    // The list of `owner` that holds this kind of unit (null when the owner has none).
    virtual TList* OwnerList(int16_t /*owner*/) const { return nullptr; }
    // ChangeOwner gave the unit to another owner (nothing in the base).
    virtual void OwnerChanged() {}
    // Takes the unit out of its location's list (nothing in the base).
    virtual void Unlink() {}
    // Copies the saved fields of `from` (the links and the owner list stay).
    void TakeRecord(const TUnit& from);

    int16_t fType = 0;
    int16_t fLocation = kOffMap;
    int32_t fOrder = 0;
    int16_t fTarget = -1;
    int16_t fOwner = 0;
    int16_t fValue = 0;
    int32_t fIsMilitary = 0;

private:
    // Takes the unit out of its owner's list (nothing when it is not there).
    void LeaveOwnerList();
};

class TCivUnit : public TUnit {
    KV_DECLARE_CLASS(TCivUnit)

public:
    TCivUnit() = default;
    // Leaves its tile's list.
    ~TCivUnit() override;

    // A civilian of `kind` on `tile` for great power `owner`: value 0, no turns left, no
    // report.
    void Init(int16_t kind, int16_t tile, int16_t owner);

    void MoveTo(int16_t tile) override;
    // Timed orders (5..8, 10..13) count down and complete through the civilian commands
    // when no turn is left; order 2 stays; every other order becomes 0.
    void BeginTurn() override;
    void LeaveMap() override;
    // Also sets the turns left: 1 for orders 5..8 and 13, 2 for 10..12, else 0.
    void SetOrder(int32_t order, int16_t target) override;
    // Leaves the map; every kind but the developer gives its owner one expert worker back;
    // frees itself.
    virtual void Disband();

    void WriteTo(TStream& stream) override;
    void ReadFrom(TStream& stream) override;
    // Refused: a kind outside 0..8, a tile that is neither -1 nor on the map, an owner that is
    // no great power, a military flag, an order that is no civilian order, a target that is
    // neither -1 nor on the map, turns left outside 1 up to the timed order's own turns (0 for
    // any other order).
    void ReadRecord(TStream& stream) override;

    int16_t Kind() const { return fType; }
    // The order is 0, 2 or 3.
    bool IsSelectable() const { return fOrder == 0 || fOrder == 2 || fOrder == 3; }
    // A timed order (orders 5..8 and 10..13) is under way.
    bool IsWorking() const;
    int16_t TurnsLeft() const { return fTurnsLeft; }
    int16_t Report() const { return fReport; }
    void SetReport(int16_t report) { fReport = report; }
    TCivUnit* NextOnTile() const { return static_cast<TCivUnit*>(fNextUnit); }

protected:
    TList* OwnerList(int16_t owner) const override;
    void Unlink() override;

    int16_t fTurnsLeft = 0;
    int16_t fReport = -1;
};

class TMilitaryUnit : public TUnit {
    KV_DECLARE_CLASS(TMilitaryUnit)

public:
    TMilitaryUnit() = default;
    // Leaves its mission and its province's list.
    ~TMilitaryUnit() override;

    // A land unit of `type` in `province` for country `owner`: full strength, generation
    // type / 8, a personal name from the country for types above 26, routes reset.
    void Init(int16_t type, int16_t province, int16_t owner, int16_t value);

    // Provinces outside 0..383 are off the map; in a province the unit goes after every unit
    // of a lower class and before the first of an equal or higher class. The target becomes
    // -1.
    void MoveTo(int16_t province) override;
    // Leaves its stack, moves off the map and resets its routes.
    void LeaveMap() override;
    // All six route entries become the unit's province.
    virtual void ResetRoute();

    void WriteTo(TStream& stream) override;
    void ReadFrom(TStream& stream) override;
    // Refused: a type outside 0..29, a province or route entry that is neither -1 nor
    // 0..383, an owner that is no country, no military flag, an order outside 0..4, a name
    // of 32 bytes or more, a negative strength or experience, a generation outside 0..3.
    void ReadRecord(TStream& stream) override;

    int16_t GetClass() const;
    // The attribute x 100 / its base (0 for the rating, whose base is 0).
    int16_t StatPercent(int stat) const;
    // The next generation of the unit's line when its owner has it, else -1.
    int16_t UpgradeType() const;
    bool CanUpgrade() const { return UpgradeType() >= 0; }
    // Pays the arms and cash of the upgrade and takes the new type; false (nothing changed)
    // when there is no upgrade or the owner cannot pay.
    bool Upgrade();
    // The upgrade's type (0 when none) and its arms and cash.
    void GetUpgradeCost(int16_t& type, int16_t& arms, int32_t& cash) const;

    const std::string& Name() const { return fName; }
    void SetName(const std::string& name);
    int16_t Strength() const { return fStrength; }
    void SetStrength(int16_t strength) { fStrength = strength; }
    int16_t Generation() const { return fGeneration; }
    int16_t Experience() const { return fExperience; }
    void SetExperience(int16_t experience) { fExperience = experience; }
    TMilitaryUnit* NextInProvince() const { return static_cast<TMilitaryUnit*>(fNextUnit); }

    std::array<int16_t, kRouteLength> fRoute{};
    std::array<int16_t, kRouteLength> fRouteB{};
    int16_t fAux = 0;
    int32_t fScratch = 0;          // for the army; not saved
    IArmyStack* fStack = nullptr;  // not owned
    IUnitMission* fMission = nullptr; // the mission the unit serves; not owned, not saved

protected:
    TList* OwnerList(int16_t owner) const override;
    void Unlink() override;
    // A unit that changes hands leaves its old owner's mission.
    void OwnerChanged() override;
    void LeaveMission();

    std::string fName;
    int16_t fStrength = kFullStrength;
    int16_t fGeneration = 0;
    int16_t fExperience = 0;
};

// Links `units` as the list of their location, in that order: the order in which a game
// had linked them, which a saved game puts back (placing units one by one links them by
// class, and within a class the last placed first). False, and nothing changed, unless
// `units` holds every unit of the location's list once and nothing else.
bool RelinkProvinceUnits(int16_t province, const std::vector<TMilitaryUnit*>& units);
bool RelinkTileCivilians(int16_t tile, const std::vector<TCivUnit*>& units);

// The arms (amount 1 of the cost row when its input 1 is arms, else 0) of raising a unit of
// `type`, and of a unit.
int16_t UnitTypeArmsCost(int type);
int16_t ArmsCost(const TMilitaryUnit& unit);
// The attribute x 100 / its base; 0 for the rating and for a type or stat out of range.
int16_t UnitTypeStatPercent(int type, int stat);
