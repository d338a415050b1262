/*
 * Runs a sea battle from deployment to the owner's callback. Init derives the deployment rows from
 * the longest gun range and draws the wind, whose costs ComputeReach then uses to fill the shared
 * fReach grid. MoveUnitTo and AttackCell read that grid to decide whether the ship keeps its turn
 * or PostNextMove is called. Shots pass through FireGuns, which applies the damage, lifts a sunk
 * ship off the field and then checks for the end of the battle.
 */
#include "military/TacticalNavyBattle.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "economy/Tables.h"
#include "framework/Random.h"
#include "military/Ship.h"
#include "military/TacticalNavyPlayer.h"
#include "military/TacticalView.h"

KV_IMPLEMENT_CLASS(TNavyTacUnit, TTacticalUnit)
KV_IMPLEMENT_CLASS(TNavyBattle, TTacticalBattle)

namespace {

constexpr int kDirections = 6;
// A steam ship's step, whatever the wind.
constexpr int kSteamStepCost = 10;
// Kinds 0 and 1 (frigates and ships of the line) sail.
constexpr int kLastSailingKind = 1;
// Move points per point of manoeuvre.
constexpr int kMovePointsPerManoeuvre = 10;
// Move points a hit in the sails may cost.
constexpr int kSailsHitMoves = 10;

// The cost of a step by its direction counted from the wind's: into the wind is dearest.
constexpr std::array<int, kDirections> kWindCosts = {15, 10, 20, 40, 20, 10};

constexpr std::array<float, kShipKindCount> kAttackValues = {3.0f, 3.5f, 4.0f, 4.0f, 8.0f, 8.0f, 15.0f, 15.0f};
// A larger scale means more damage taken: the same shot hurts kind 0 (0.045) three times as much
// as kind 6 (0.015).
constexpr std::array<float, kShipKindCount> kDefenceScales = {0.045f, 0.04f, 0.04f, 0.022f, 0.02f, 0.025f, 0.015f, 0.022f};

// Animations of the guns: the muzzle flash (plus the shooter's kind), a hit on a ship, a
// ship going down, a shot falling short.
constexpr int16_t kMuzzleFlashPicture = 3930;
constexpr int16_t kShipHitPicture = 3970;
constexpr int kShipHitFrames = 6;
constexpr int16_t kSinkingPicture = 3906;
constexpr int kSinkingFrames = 12;
constexpr int16_t kSplashPicture = 3900;
constexpr int kSplashFrames = 6;

bool IsKind(int kind) { return kind >= 0 && kind < kShipKindCount; }

} // namespace

float NavalAttackValue(int kind) { return IsKind(kind) ? kAttackValues[static_cast<std::size_t>(kind)] : 0.0f; }

float NavalDefenceScale(int kind) { return IsKind(kind) ? kDefenceScales[static_cast<std::size_t>(kind)] : 0.0f; }

int WindCost(int wind, int direction) {
    // C++ keeps the sign of a remainder, hence the second one. Wind 4 and direction 1 give -3,
    // then 3, so the step costs 40.
    const int from = ((direction - wind) % kDirections + kDirections) % kDirections;
    return kWindCosts[static_cast<std::size_t>(from)];
}

// With level 2 and range 8, distance 4 gives x = 1 and 10 + 40 = 50 percent; distance 8 gives x =
// 2 and about 19. Beyond the range the chance keeps shrinking but is not cut to zero.
float NavalHitChance(int level, int distance, int range) {
    const float base = static_cast<float>(level * 5);
    if (range <= 0) return base; // no gun reaches anything
    const float x = static_cast<float>(distance) / (0.5f * static_cast<float>(range));
    return base + 80.0f / (x * x * x + 1.0f);
}

int ShipClassOfKind(int kind) {
    for (int shipClass = 0; shipClass < kShipClassCount; ++shipClass) {
        // Where classes share a kind, the lowest class number wins.
        if (IsKind(kind) && ShipClassKind(shipClass) == kind) return shipClass;
    }
    return 0;
}

// ---- a ship in battle ---------------------------------------------------------------------------

void TNavyTacUnit::Init(TShip& ship) {
    fShip = &ship;
    fKind = ShipClassKind(ship.fClass);
    fCell = kCellOffField;
    fReady = 0;
    fState = kTacNormal;
    fBehaviour = 0;
    fTarget = nullptr;
    fStrength = ship.fHull;
    fHull = ship.fHull;
    fMovePoints = kMovePointsPerManoeuvre * ship.Manoeuvre();
    // Integer division: experience 250 makes level 2, worth 10 points of hit chance.
    fLevel = ship.fExperience / 100;
    fOwner = ship.fOwner;
}

int TNavyTacUnit::Range() const { return ShipClassRange(ShipClassOfKind(fKind)); }

// Fractions are dropped from each loss. Damage 10 costs 7 strength and 2 hull when aimed at the
// crew, 2 strength and 10 hull when aimed at the hull. An unknown aim counts as hull.
void TNavyTacUnit::TakeHit(float damage, int aim) {
    switch (aim) {
    case kAimCrew:
        fStrength -= static_cast<int>(3.0f * damage / 4.0f);
        fHull -= static_cast<int>(damage / 4.0f);
        break;
    case kAimSails:
        fHull -= static_cast<int>(damage / 4.0f);
        // Damage 3.5 beats the draws 0 to 3, so it succeeds 4 times in 10; anything above 9 always
        // does.
        if (damage > static_cast<float>(GameRandom() % 10)) fMovePoints -= kSailsHitMoves;
        break;
    default:
        fStrength -= static_cast<int>(damage / 4.0f);
        fHull -= static_cast<int>(damage);
        break;
    }
    if (fStrength <= 0 || fHull <= 0) {
        fStrength = 0;
        fHull = 0;
        // Only the state changes here; FireGuns sees it and takes the ship off the field.
        fState = kTacDestroyed;
    }
}

// ---- the battle ---------------------------------------------------------------------------------

void TNavyBattle::Init(TNavyPlayer* side0, TNavyPlayer* side1, EndHandler onEnd) {
    TTacticalBattle::Init(side0, side1, kSeaFieldCells, kSeaFieldWidth);
    // At sea the "columns" in play are rows: the longest gun range sets the gap between the
    // two sides' deployment rows.
    int largestRange = 0;
    for (const TTacticalUnit* unit : fUnits) largestRange = std::max(largestRange, unit->Range());
    // With a longest range of 8 this is 21, so side 0 gets rows 15 and 16. The nearest rows of the
    // two sides, 6 and 15, are then one row further apart than that range. The cap keeps side 0 on
    // the field, at rows 24 and 25.
    fUsableColumns = std::min(13 + largestRange, kSeaFieldRows);
    SetWind(GameRandom() % kDirections);
    fOnEnd = std::move(onEnd);
    fOver = false;
}

void TNavyBattle::SetWind(int direction) {
    // Any integer is accepted and wrapped, so -1 becomes 5.
    fWind = ((direction % kDirections) + kDirections) % kDirections;
    for (int d = 0; d < kDirections; ++d) fWindCost[static_cast<std::size_t>(d)] = WindCost(fWind, d);
}

bool TNavyBattle::IsDeployRow(int side, int cell) const {
    if (!IsCell(cell)) return false;
    const int row = Row(cell);
    if (side == 1) return row == 5 || row == 6;
    return row == fUsableColumns - 6 || row == fUsableColumns - 5;
}

bool TNavyBattle::IsDeployColumn(int cell) const { return IsDeployRow(fSideToMove, cell); }

// Looks at cells, not ships: the side's two rows are full even if more ships wait in reserve.
bool TNavyBattle::DeploymentFull(int side) const {
    for (int cell = 0; cell < fCellCount; ++cell) {
        if (IsDeployRow(side, cell) && UnitAt(cell) == nullptr) return false;
    }
    return true;
}

bool TNavyBattle::PlaceUnit(TTacticalUnit& unit, int cell) {
    // A ship is placed once, before the battle starts and in its own side's turn. A refusal
    // changes nothing.
    if (fStarted != 0 || unit.fSide != fSideToMove || unit.IsOnField()) return false;
    if (!IsDeployRow(unit.fSide, cell) || UnitAt(cell) != nullptr) return false;
    Put(unit, cell);
    if (fView != nullptr) fView->RedrawCell(cell);
    AfterPlacement(*Side(fSideToMove));
    return true;
}

void TNavyBattle::ComputeReach(TTacticalUnit& unit) {
    std::fill(fReach.begin(), fReach.end(), int16_t{-1});
    if (!unit.IsOnField()) return;
    const int allowance = unit.fMovesLeft;
    const bool sails = unit.fKind >= 0 && unit.fKind <= kLastSailingKind;
    fReach[static_cast<std::size_t>(unit.fCell)] = 0;
    // Each step costs at least 10, so a cell whose cheapest path has j steps costs at least 10 *
    // j. Its cost is final before the pass k = 10 * j, and that pass still spreads it. A smaller
    // step cost would break this.
    for (int k = 0; k <= allowance; k += 10) {
        for (int i = 0; i < fCellCount; ++i) {
            const int here = fReach[static_cast<std::size_t>(i)];
            // Also skips cells not reached yet, which hold -1.
            if (here < k) continue;
            for (int d = 0; d < kDirections; ++d) {
                const int n = Neighbour(i, d);
                // Ships of either side block the way, so a path cannot run through them.
                if (n < 0 || UnitAt(n) != nullptr) continue;
                const int cost = here + (sails ? fWindCost[static_cast<std::size_t>(d)] : kSteamStepCost);
                int16_t& reach = fReach[static_cast<std::size_t>(n)];
                if (cost <= allowance && (reach == -1 || cost < reach)) reach = static_cast<int16_t>(cost);
            }
        }
    }
}

// Any further move begins with a step to a neighbour, so six cells are enough. The answer is only
// as current as fReach, which must have been computed for this unit.
bool TNavyBattle::ReachesNeighbour(const TTacticalUnit& unit) const {
    for (int d = 0; d < kDirections; ++d) {
        if (ReachAt(Neighbour(unit.fCell, d)) > 0) return true;
    }
    return false;
}

void TNavyBattle::MoveUnitTo(TTacticalUnit& unit, int cell) {
    MoveUnit(unit, cell);
    // The ship may have been sunk, or the battle decided, while it moved; then there is no turn
    // left to keep.
    const bool on = fResult == kBattleRunning && unit.IsNormal() && unit.IsOnField();
    if (on && (unit.fReady != 0 || ReachesNeighbour(unit))) return;
    PostNextMove();
}

// Firing clears fReady, so only remaining movement can keep the turn.
void TNavyBattle::AttackCell(TTacticalUnit& unit, int cell) {
    FireGuns(unit, cell);
    if (fResult == kBattleRunning && unit.IsNormal() && unit.IsOnField()) {
        ComputeReach(unit); // a sunk ship leaves its cell free
        if (ReachesNeighbour(unit)) return;
    }
    PostNextMove();
}

// Unlike AttackCell it does not pass the turn on, since opportunity fire happens within the other
// side's turn.
void TNavyBattle::ResolveAttack(TTacticalUnit& unit, int cell) { FireGuns(unit, cell); }

int TNavyBattle::AimOf(int side) const {
    const auto* player = dynamic_cast<const TNavyPlayer*>(Side(side));
    return player != nullptr ? player->Aim() : kAimHull;
}

void TNavyBattle::SetAimPoint(int aim) {
    // An unknown value leaves the earlier aim in force.
    if (!IsNavalAim(aim)) return;
    if (auto* player = dynamic_cast<TNavyPlayer*>(Side(fSideToMove))) player->SetAim(aim);
}

void TNavyBattle::FireGuns(TTacticalUnit& shooter, int cell) {
    TTacticalUnit* target = UnitAt(cell);
    if (target == nullptr || !shooter.IsOnField()) return;
    const float chance = NavalHitChance(shooter.fLevel, HexDistance(shooter.fCell, cell), shooter.Range());
    if (fView != nullptr) fView->PlayAnimation(static_cast<int16_t>(kMuzzleFlashPicture + shooter.fKind), 1, shooter.fCell);
    const int draw = GameRandom() % 100;
    // The draw is 0 to 99, so a chance of 50 hits on 0 to 49, and 100 or more cannot miss.
    if (static_cast<float>(draw) < chance) {
        // The shooter's present strength counts, so a battered ship hits more weakly. Kind 4 at
        // strength 50 against kind 2 does 0.04 * 8 * 50 = 16.
        const float damage = target->DefenceScale() * (shooter.AttackValue() * static_cast<float>(shooter.fStrength));
        // Opportunity fire comes in the target's turn: the guns aim as the shooter's side
        // has chosen, not as the side to move has.
        if (auto* ship = dynamic_cast<TNavyTacUnit*>(target)) {
            ship->TakeHit(damage, AimOf(shooter.fSide));
        } else {
            target->TakeDamage(static_cast<int>(damage), 0);
        }
        if (fView != nullptr) {
            fView->RedrawCell(cell);
            fView->PlayAnimation(kShipHitPicture, kShipHitFrames, cell);
        }
        if (target->fState == kTacDestroyed) {
            Lift(*target, kCellRemoved);
            if (fView != nullptr) fView->PlayAnimation(kSinkingPicture, kSinkingFrames, cell);
        }
    } else if (fView != nullptr) {
        fView->PlayAnimation(kSplashPicture, kSplashFrames, cell);
    }
    // The shot is spent whether it hit or missed, and opportunity fire spends it too.
    shooter.fReady = 0;
    CheckBattleEnd();
}

void TNavyBattle::EndBattle(bool side0Won) {
    TTacticalBattle::EndBattle(side0Won);
    // Set before the handler runs, so an owner that asks IsOver from inside it gets true.
    fOver = true;
    if (!fOnEnd) return;
    // The owner may free this battle (and with it the handler): nothing follows.
    const EndHandler handler = fOnEnd;
    // Called through the local copy, because freeing the battle destroys fOnEnd while the call is
    // still running.
    handler(side0Won);
}
