/*
 * Gives a land unit its battle figures and applies losses to them. Init copies type, strength,
 * level and owner from the map unit; after that the wrapper keeps its own figures, and nothing
 * here writes them back. The getters look the type up in kUnitTypes on each call, so they follow
 * fKind.
 */
#include "military/TacticalUnit.h"

#include <cstddef>

#include "economy/Tables.h"
#include "map/Unit.h"

KV_IMPLEMENT_CLASS(TTacticalUnit, TObject)
KV_IMPLEMENT_CLASS(TArmyTacUnit, TTacticalUnit)

namespace {

// A number that is no unit type gives null, which the getters turn into 0.
const TUnitType* TypeOf(int type) {
    return IsUnitType(type) ? &kUnitTypes[static_cast<std::size_t>(type)] : nullptr;
}

} // namespace

int TacticalAiClass(int unitType) {
    // These tests come before the class lookup, so type 21 and types from 24 up get their group
    // whatever their class.
    if (unitType == 21) return kAiArmour;
    if (unitType >= 24) return kAiSupport;
    switch (UnitTypeClass(unitType)) {
    case 4:
    case 5: return kAiCavalry;
    case 6:
    case 7: return kAiArtillery;
    default: return kAiInfantry;
    }
}

void TTacticalUnit::TakeDamage(int strengthLoss, int /*moraleLoss*/) {
    fStrength -= strengthLoss;
    if (fStrength <= 0) {
        fStrength = 0;
        fState = kTacDestroyed;
    }
}

void TArmyTacUnit::Init(TMilitaryUnit& unit) {
    fUnit = &unit;
    fKind = unit.Type();
    fCell = kCellOffField;
    fReady = 0;
    fState = kTacNormal;
    // MoveAllowance reads fKind, so the kind has to be set before this.
    fMovesLeft = MoveAllowance();
    fBehaviour = 0;
    fTarget = nullptr;
    fStrength = unit.Strength();
    fMorale = fStrength;
    fLevel = unit.Experience() / kVeteranExperience;
    fOwner = unit.Owner();
    fSapTarget = -1;
    fHolding = unit.Order() == kUnitHold ? 1 : 0;
}

int TArmyTacUnit::MoveAllowance() const {
    const TUnitType* type = TypeOf(fKind);
    return type != nullptr ? type->movement : 0;
}

int TArmyTacUnit::Range() const {
    const TUnitType* type = TypeOf(fKind);
    return type != nullptr ? type->range : 0;
}

float TArmyTacUnit::AttackValue() const {
    const TUnitType* type = TypeOf(fKind);
    return type != nullptr ? type->attack : 0.0f;
}

float TArmyTacUnit::DefenceScale() const {
    const TUnitType* type = TypeOf(fKind);
    return type != nullptr ? type->defenceScale : 0.0f;
}

int TArmyTacUnit::UnitClass() const { return UnitTypeClass(fKind); }

void TArmyTacUnit::TakeDamage(int strengthLoss, int moraleLoss) {
    fMorale -= moraleLoss;
    if (fMorale <= 0) {
        fMorale = 0;
        fState = kTacRouted;
    }
    // Strength is settled last so that destruction overrides routing: strength 30 and morale 20
    // with losses of 30 and 25 end as kTacDestroyed.
    fStrength -= strengthLoss;
    if (fStrength <= 0) {
        fStrength = 0;
        fState = kTacDestroyed;
    }
}
