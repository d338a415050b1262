/*
 * Builds a naval side from a task force's ships and, for the computer, deploys and sails them.
 * Init wraps the ships, and the battle then drives the computer's side through StartTurn and
 * PlayUnit, which act on whichever unit the battle says is current. ApplyResults carries the
 * wrappers' strengths back to the ships once the fighting is over.
 */
#include "military/TacticalNavyPlayer.h"

#include <algorithm>
#include <climits>

#include "military/Ship.h"
#include "military/TacticalBattle.h"
#include "military/TacticalNavyBattle.h"
#include "military/TaskForce.h"

KV_IMPLEMENT_CLASS(TNavyPlayer, TTacticalPlayer)
KV_IMPLEMENT_CLASS(TNavyHumanPlayer, TNavyPlayer)
KV_IMPLEMENT_CLASS(TNavyAutoPlayer, TNavyPlayer)

// ---- the common naval side --------------------------------------------------------------------

void TNavyPlayer::Init(TTaskForce* force, bool attacker, bool human, int16_t owner) {
    fTaskForce = force;
    SetUpSide(attacker, human, owner);
    fAim = kAimHull;
    // Without a task force the side is still set up, but with no units; ApplyResults accepts the
    // same null.
    if (force == nullptr) return;
    for (const ShipListNode& node : force->fShips) {
        auto* wrapper = new TNavyTacUnit();
        wrapper->Init(*node.ship);
        if (!attacker) wrapper->fReady = 1;
        fUnits.emplace_back(wrapper);
    }
}

void TNavyPlayer::ApplyResults(bool /*won*/) {
    for (const TacticalUnitPtr& wrapper : fUnits) {
        auto* naval = dynamic_cast<TNavyTacUnit*>(wrapper.get());
        if (naval == nullptr || naval->fShip == nullptr) continue;
        // Strength is wider than the 16-bit hull and may lie outside its range, so it is clamped
        // before the cast: a strength of -5 is stored as 0.
        naval->fShip->fHull = static_cast<int16_t>(std::clamp<int32_t>(naval->fStrength, 0, naval->fShip->MaxHull()));
    }
    if (fTaskForce == nullptr) return;
    fTaskForce->fHandled = 1;
    // The hulls must be written back before this, because the task force judges its own ships and
    // not the wrappers.
    fTaskForce->RemoveSunkShips();
}

void TNavyPlayer::TakeUnit(TacticalUnitPtr unit) {
    // The raw pointer is taken first because the move empties `unit`; the wrapper itself lives on
    // in fUnits.
    TTacticalUnit* taken = unit.get();
    TTacticalPlayer::TakeUnit(std::move(unit));
    taken->fOwner = fOwner;
    if (auto* naval = dynamic_cast<TNavyTacUnit*>(taken); naval != nullptr && naval->fShip != nullptr) {
        naval->fShip->SetOwner(fOwner);
    }
}

// ---- the computer's side ------------------------------------------------------------------------

void TNavyAutoPlayer::StartTurn() {
    if (fBattle == nullptr || fBattle->Started()) return;
    TTacticalBattle& battle = *fBattle;
    // From the last cell of the deployment rows down to the first cell of the field: each
    // cell is offered to the ship whose turn it is to be placed.
    const int first = fAttacker != 0 ? kSeaFieldWidth * battle.UsableColumns() - 25 : 41;
    // The current ship is read again for each cell, and a cell is offered only once, so a refused
    // cell is not tried for a later ship.
    for (int cell = std::min(first, battle.CellCount() - 1);
         cell >= 0 && !FinishedDeploying() && !battle.Started() && battle.SideToMove() == SideIndex(); --cell) {
        TTacticalUnit* ship = battle.CurrentUnit();
        if (ship == nullptr) break;
        battle.PlaceUnit(*ship, cell);
    }
    // Ships that found no free cell wait in reserve.
    if (!battle.Started() && battle.SideToMove() == SideIndex()) battle.HandOver();
}

void TNavyAutoPlayer::PlayUnit() {
    if (fBattle == nullptr) return;
    TTacticalBattle& battle = *fBattle;
    TTacticalUnit* ship = battle.CurrentUnit();
    if (ship == nullptr || ship->fSide != SideIndex() || !ship->IsOnField()) {
        battle.PostNextMove();
        return;
    }
    TTacticalUnit* enemy = nullptr;
    int enemyDistance = INT_MAX;
    for (TTacticalUnit* other : battle.Units()) {
        if (other->fSide == ship->fSide || !other->IsOnField()) continue;
        const int distance = battle.HexDistance(ship->fCell, other->fCell);
        if (distance < enemyDistance) {
            enemy = other;
            enemyDistance = distance;
        }
    }
    if (enemy != nullptr) {
        // The ship's own cell is the goal to beat, so it sails only to get strictly nearer. With
        // the enemy 5 away and reachable cells at 5, 3 and 3, the first cell at 3 wins.
        int goal = ship->fCell;
        int goalDistance = enemyDistance;
        for (int cell = 0; cell < battle.CellCount(); ++cell) {
            if (battle.ReachAt(cell) <= 0) continue;
            const int distance = battle.HexDistance(cell, enemy->fCell);
            if (distance < goalDistance) {
                goal = cell;
                goalDistance = distance;
            }
        }
        // A move stopped by opportunity fire goes on from where it stopped while the goal
        // stays within reach.
        while (battle.Moving() && ship->IsOnField() && ship->fCell != goal && battle.ReachAt(goal) > 0) {
            const int before = ship->fCell;
            battle.MoveUnitTo(*ship, goal);
            // A call that leaves the ship in place would repeat forever, so it ends the move.
            if (ship->fCell == before) break;
        }
        // Everything is checked again, since fire during the move may have ended the turn or taken
        // the ship off the field.
        if (battle.Moving() && ship->IsOnField() && enemy->IsOnField() && battle.CanAttack(*ship, enemy->fCell)) {
            battle.AttackCell(*ship, enemy->fCell);
        }
    }
    if (battle.Moving()) battle.PostNextMove();
}
