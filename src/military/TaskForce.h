#pragma once
// Task forces: ships of one great power in one sea zone under one order. The player forms
// them on the map (the ocean's selection), the computer players' missions and the naval
// phase form their own; a task force enters the navy manager's list when it gets an
// order. Its ships are kept in line order (line 0 first), each with a selected flag: an
// order takes the selected ships along and lets the others go loose.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "framework/Object.h"

class TShip;
class TStream;
class TZone;

// The orders of a task force (there is no order 2).
enum TTaskForceOrder : int32_t {
    kOrderNone = 0,
    kOrderSail = 1,
    kOrderPatrol = 3,
    kOrderPatrolThisTurn = 4,
    kOrderInvade = 5,
    kOrderBlockade = 6,
    kOrderEscort = 7,
    kOrderRepair = 8,
    kOrderSwabDecks = 9,
};
inline constexpr int kTaskForceOrderSlots = 10;
// An order number a task force can hold (0, 1 and 3..9).
bool IsTaskForceOrder(int32_t order);

// The map markers of the orders.
inline constexpr int8_t kMarkerBlockade = 2;
inline constexpr int8_t kMarkerSail = 4;
inline constexpr int8_t kMarkerPatrol = 5;
inline constexpr int8_t kMarkerInvade = 6;

// The naval action codes of a map click in navy mode.
enum TNavalAction : int16_t {
    kNavalNothing = 0,
    kNavalNotAllowed = 1,
    kNavalFleetIcon = 2, // 2..8: the fleet icon of great power code - 2
    kNavalOtherZoneLabel = 9,
    kNavalSelectedZoneLabel = 10,
    kNavalOrderMarker = 11,
    kNavalPatrolHere = 12,
    kNavalSailIntoPort = 13,
    kNavalBlockadePort = 14,
    kNavalSailToSea = 15,
    kNavalInvade = 16,
};
inline constexpr int kNavalActionCount = 17;

struct ShipListNode {
    TShip* ship = nullptr;
    int32_t selected = 1;
};

class TTaskForce : public TObject {
    KV_DECLARE_CLASS(TTaskForce)

public:
    int32_t fAggression = 1; // 0..2
    int32_t fOrder = kOrderNone;
    TZone* fTargetZone = nullptr;    // orders 1 and 6
    int16_t fTargetProvince = -1;    // order 5
    std::vector<ShipListNode> fShips; // in line order
    TShip* fFlagship = nullptr;
    TZone* fZone = nullptr;
    int16_t fOwner = -1;
    std::array<int16_t, 4> fLineCounts{};
    int32_t fHandled = 0;
    TTaskForce* fPrev = nullptr; // the navy manager's list
    TTaskForce* fNext = nullptr;
    int16_t fMarkerTile = -1;
    bool fListed = false; // on the navy manager's list

    TTaskForce() = default;
    TTaskForce(TZone* zone, int16_t country) : fZone(zone), fOwner(country) {}
    TTaskForce(const TTaskForce&) = delete;
    TTaskForce& operator=(const TTaskForce&) = delete;
    void ITaskForce() {}

    // Every ship goes loose; the task force leaves the manager's list and the map.
    void Free() override;
    // Aggression, order, target, zone id, owner, handled flag, marker tile, then the ships
    // by position in the ship list with their selected flags. Reading refuses aggression
    // outside 0..2, an order outside the table, a target or zone that is none of the game's,
    // an owner that is no great power, a marker tile off the map, a count below 0 and a
    // position past the ship list; a ship that already belongs to a task force stays there.
    void WriteTo(TStream& stream) override;
    void ReadFrom(TStream& stream) override;
    // The record with each ship's position given by `position`.
    void WriteRecord(TStream& stream, const std::function<int32_t(const TShip*)>& position) const;

    // Leaves the manager's list and the map, frees itself; the map selects its zone's fleet.
    void Disband();
    // Every ship goes loose, then the task force takes the country and zone.
    void Reset(int16_t country, TZone* zone);

    // ---- membership ----
    bool HasShip(const TShip& ship) const;
    void AddShip(TShip& ship);
    // Out of the nodes, line counts and flagship; the ship's own link is the caller's.
    void RemoveShip(TShip& ship);
    void DropUnselected();
    void RecomputeFlagship();
    // Frees every ship at hull 0 or less; 1 (and handled) when none is left.
    int RemoveSunkShips();
    void GatherShips(bool selectAll);
    void MarkSelectedShips(bool done);
    void SetShipSelected(const TShip& ship, bool selected);
    // The first ship of the line whose selected flag differs from `selected` takes it.
    ShipListNode* SelectOneOfLine(int32_t line, bool selected);
    int32_t ShipCount() const { return static_cast<int32_t>(fShips.size()); }
    int32_t CountSelectedOfLine(int32_t line) const;
    int32_t SlowestSelectedSpeed() const;
    int32_t AverageSelectedSpeed() const;
    int32_t TotalFightingValue() const;
    void SetAggression(int32_t n) { fAggression = n; }
    void AverageAggression();

    // ---- orders: each drops the unselected ships, registers the task force (which frees
    // it when empty) and answers whether it still exists ----
    bool SetOrder(int32_t order, TZone* zone, int16_t province);
    bool OrderSail(TZone* zone) { return SetOrder(kOrderSail, zone, -1); }
    bool OrderPatrol(bool oneTurn);
    bool OrderInvade(int16_t province) { return SetOrder(kOrderInvade, nullptr, province); }
    bool OrderBlockade(TZone* zone) { return SetOrder(kOrderBlockade, zone, -1); }
    bool OrderSwabDecks() { return SetOrder(kOrderSwabDecks, nullptr, -1); }
    // Sails toward the goal as far as the slowest selected ship gets this turn.
    bool SailToward(TZone* goal);
    // What a click on the zone would order (a TNavalAction).
    int16_t ZoneOrderAction(const TZone* zone) const;

    // ---- encounters in the naval phase (both task forces' owners at war) ----
    // Whether `a` meets `b`: never when either has no ships; always when a blockades or b
    // blockades or invades; else by a draw against their speeds and numbers.
    static int EncounterRoll(TTaskForce& a, TTaskForce& b);
    // Whether the two fight, by their fighting values and aggression; the side that does not
    // want to may escape (its handled flag is set and there is no battle).
    static int WillEngage(TTaskForce& a, TTaskForce& b);
    // The battle: on the tactical field when naval battles are played there and a side is
    // this machine's player (1 when the phase must wait for it), else at once (0).
    static int FightBattle(TTaskForce& a, TTaskForce& b);

    // ---- texts ----
    void Describe(std::string& text) const;
    void DescribeActivity(std::string& text) const;
    void ListShipClasses(std::string& text) const;

    // ---- the order marker ----
    void ShowOrderMarker();
    void ClearOrderMarker();
    // After reading: the local player's marker is put back when it is gone; another
    // player's task force forgets its tile.
    void RestoreOrderMarker();

private:
    bool ApplyOrder(int32_t order, TZone* zone, int16_t province);
};

// How strong the enemy may be, in percent of a task force's own fighting value, for it to
// want a fight: 200, 100 and 50 for aggression 0, 1 and 2.
int32_t WillingnessPercent(int32_t aggression);

// The verb and the phrase of an order ("sail", "sailing to ").
const char* TaskForceOrderVerb(int32_t order);
const char* TaskForceOrderPhrase(int32_t order);
