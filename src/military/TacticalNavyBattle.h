#pragma once
// The naval tactical battle: two task forces fight on an open-sea field of 30 rows of 6
// cells under a wind. Sailing ships (kinds 0 and 1) pay for each step by its direction
// against the wind; steam ships pay 10 whatever the wind. There is no terrain, no works and
// no zone of control at sea, and no ship leaves the field.
//
// On the sea field "usable columns" (13 + the longest gun range) counts rows: the second
// task force (side 1) deploys in rows 5 and 6, the first (side 0) in rows usable - 6 and
// usable - 5; ships that find no free cell there wait in reserve, off the field. Ships fire
// their guns with the aim of their side (hull, crew or sails); the nearer the target, the
// surer the hit.
//
// When the battle ends the sides write their ships' state back and the battle tells its
// owner, the navy manager, which resumes the naval phase.

#include <array>
#include <cstdint>
#include <functional>

#include "military/TacticalBattle.h"
#include "military/TacticalUnit.h"

class TNavyPlayer;
class TShip;

inline constexpr int kSeaFieldWidth = 6;
inline constexpr int kSeaFieldRows = 30;
inline constexpr int kSeaFieldCells = kSeaFieldWidth * kSeaFieldRows; // 180
// The naval battle screen, and the terrain kind its view is begun with.
inline constexpr int16_t kNavalTacticalScreen = 3900;
inline constexpr int16_t kSeaTerrainKind = 1;

// Where a side's guns aim.
enum TNavalAim : int32_t { kAimHull = 0, kAimCrew = 1, kAimSails = 2 };
inline constexpr bool IsNavalAim(int aim) { return aim >= kAimHull && aim <= kAimSails; }

// The gun and armour figures of each ship kind 0..7 (0 outside).
float NavalAttackValue(int kind);
float NavalDefenceScale(int kind);
// The cost of a sailing ship's step in `direction` with the wind from `wind` (both 0..5).
int WindCost(int wind, int direction);
// The chance in percent that a shot at `distance` cells from a gun of `range` hits for a
// crew of `level`: 5 per level + 80 / (x^3 + 1) with x = distance / half the range.
float NavalHitChance(int level, int distance, int range);
// The class of a ship kind (the inverse of ShipClassKind); 0 for none.
int ShipClassOfKind(int kind);

// A ship in battle. Its strength (the crew's fighting power) and its hull both start at
// the ship's hull points; its move points come from the ship's manoeuvre.
class TNavyTacUnit : public TTacticalUnit {
    KV_DECLARE_CLASS(TNavyTacUnit)

public:
    TNavyTacUnit() = default;

    // Wraps the ship: its kind, hull (as strength and hull), move points (10 x manoeuvre),
    // level (experience / 100) and owner; not placed, not ready, normal.
    void Init(TShip& ship);

    int MoveAllowance() const override { return fMovePoints; }
    // The gun range of the ship's class.
    int Range() const override;
    float AttackValue() const override { return NavalAttackValue(fKind); }
    float DefenceScale() const override { return NavalDefenceScale(fKind); }
    // At sea the kind stands where the land rules look up a unit class.
    int UnitClass() const override { return fKind; }
    // A hit of `damage` aimed at the hull (strength -d/4, hull -d), the crew (strength
    // -3d/4, hull -d/4) or the sails (hull -d/4, and 10 move points lost when the damage
    // beats a draw of 0..9); a ship whose strength or hull runs out sinks.
    void TakeHit(float damage, int aim);
    TShip* Ship() const { return fShip; }

    TShip* fShip = nullptr; // not owned; gone once its side has dropped its sunk ships
    int32_t fHull = 0;
    int32_t fMovePoints = 0;
};

class TNavyBattle : public TTacticalBattle {
    KV_DECLARE_CLASS(TNavyBattle)

public:
    // Called when the battle has ended and the sides have written their ships back; it
    // may free the battle.
    using EndHandler = std::function<void(bool side0Won)>;

    TNavyBattle() = default;

    // The battle of the two sides (the battle frees them) under a wind drawn at random.
    void Init(TNavyPlayer* side0, TNavyPlayer* side1, EndHandler onEnd = {});

    // Over the whole field, row 0 included, with no zone of control and no threat map:
    // every step into an empty cell costs 10, or the wind's cost of its direction for a
    // sailing ship.
    void ComputeReach(TTacticalUnit& unit) override;
    // Only an empty cell of the ship's side's deployment rows.
    bool PlaceUnit(TTacticalUnit& unit, int cell) override;
    // The ship keeps its turn while it may still fire or move on.
    void MoveUnitTo(TTacticalUnit& unit, int cell) override;
    // The ship fires; it keeps its turn while it can still move.
    void AttackCell(TTacticalUnit& unit, int cell) override;
    // Every shot at sea, opportunity fire included, is FireGuns.
    void ResolveAttack(TTacticalUnit& unit, int cell) override;
    // Sets the result and hands it to the owner.
    void EndBattle(bool side0Won) override;
    // No zone of control at sea: nothing is flanked.
    bool IsFlanked(int /*cell*/, int /*direction*/, int /*side*/) const override { return false; }
    // At sea the side to move deploys by rows.
    bool IsDeployColumn(int cell) const override;

    // The shooter fires at the ship on the cell, with its own side's aim.
    void FireGuns(TTacticalUnit& shooter, int cell);
    // The aim of the side to move (the naval toolbar's hull, crew and sails).
    void SetAimPoint(int aim);
    // The wind's direction, which sets what a sailing ship's step costs in each direction.
    void SetWind(int direction);
    int Wind() const { return fWind; }
    // The cell lies in the deployment rows of the side.
    bool IsDeployRow(int side, int cell) const;
    bool IsOver() const { return fOver; }

protected:
    bool DeploymentFull(int side) const override;
    // At sea no ship leaves the field.
    bool LeavesField(TTacticalUnit& /*unit*/) override { return false; }

private:
    // The aim of the side's guns.
    int AimOf(int side) const;
    // The unit reaches a neighbouring cell with the moves it has left.
    bool ReachesNeighbour(const TTacticalUnit& unit) const;

    int fWind = 0;
    std::array<int, 6> fWindCost{};
    EndHandler fOnEnd;
    bool fOver = false;
};
