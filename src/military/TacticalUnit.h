#pragma once
// The battle-side wrappers of the units on a tactical battlefield: what the battle needs of
// a unit (strength, morale, cell, turn state, moves left, the computer side's behaviour
// and target). TTacticalUnit is the common base; TArmyTacUnit wraps a land unit. The sides
// make the wrappers when a battle is set up and free them with the battle.

#include <array>
#include <cstdint>
#include <memory>

#include "framework/Object.h"

class TMilitaryUnit;

// The state of a unit in battle. Only normal and routed units take turns; only normal
// units count for the end of the battle.
enum TacticalUnitState : int32_t {
    kTacNormal = 0,
    kTacRouted = 1,
    kTacLeftField = 2,
    kTacDestroyed = 3,
};

// Cells that are not on the field: not yet placed, in reserve, or gone through the rear
// column; and removed (destroyed).
inline constexpr int kCellOffField = -2;
inline constexpr int kCellRemoved = -1;

// The computer side's grouping of the land unit types.
enum TacticalAiClass : int {
    kAiInfantry = 0,
    kAiCavalry = 1,
    kAiArtillery = 2,
    kAiArmour = 3,
    kAiSupport = 4, // engineers and generals
};
int TacticalAiClass(int unitType);

inline constexpr int kEvaluationCount = 5;

class TTacticalUnit : public TObject {
    KV_DECLARE_CLASS(TTacticalUnit)

public:
    TTacticalUnit() = default;

    virtual int MoveAllowance() const { return 0; }
    virtual int Range() const { return 0; }
    virtual float AttackValue() const { return 0.0f; }
    virtual float DefenceScale() const { return 0.0f; }
    // Strength goes down by the loss; at 0 or below it is 0 and the unit is destroyed.
    virtual void TakeDamage(int strengthLoss, int moraleLoss);
    virtual void SwitchSide() { fSide = 1 - fSide; }
    // What the land rules read as the unit's morale and class; the base has no morale
    // apart from its strength.
    virtual int Morale() const { return fStrength; }
    virtual int UnitClass() const { return 0; }

    bool IsOnField() const { return fCell >= 0; }
    bool IsNormal() const { return fState == kTacNormal; }
    // Normal or routed: the unit takes turns while it is on the field.
    bool TakesTurns() const { return fState == kTacNormal || fState == kTacRouted; }

    int32_t fStrength = 0;
    int32_t fCell = kCellOffField;
    int32_t fKind = 0;
    int32_t fLevel = 0;
    int32_t fOwner = 0;
    int32_t fReady = 0;
    int32_t fState = kTacNormal;
    int32_t fSide = 0;
    int32_t fInitiative = 0;
    int32_t fMovesLeft = 0;
    int32_t fBehaviour = 0;
    TTacticalUnit* fTarget = nullptr; // not owned
};

class TArmyTacUnit : public TTacticalUnit {
    KV_DECLARE_CLASS(TArmyTacUnit)

public:
    TArmyTacUnit() = default;

    // Wraps the unit: its type, strength (and as much morale), level (experience / 100)
    // and owner; not placed, not ready, normal, full moves; holding when it had the hold
    // order.
    void Init(TMilitaryUnit& unit);

    int MoveAllowance() const override;
    int Range() const override;
    float AttackValue() const override;
    float DefenceScale() const override;
    // Morale goes first (at 0 or below the unit is routed), then strength (at 0 or below it
    // is destroyed, whatever its morale).
    void TakeDamage(int strengthLoss, int moraleLoss) override;
    int Morale() const override { return fMorale; }
    int UnitClass() const override;

    int32_t fMorale = 0;
    TMilitaryUnit* fUnit = nullptr; // not owned
    int32_t fHolding = 0;
    int32_t fSapTarget = -1;
    std::array<float, kEvaluationCount> fEvaluation{};
};

// Wrappers are objects: they are freed with Free.
struct FreeTacticalUnit {
    void operator()(TTacticalUnit* unit) const { unit->Free(); }
};
using TacticalUnitPtr = std::unique_ptr<TTacticalUnit, FreeTacticalUnit>;
