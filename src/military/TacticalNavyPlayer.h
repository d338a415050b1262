#pragma once
// The two sides of a naval tactical battle: side 0 is the task force that met the other,
// side 1 the one it met. A side holds a ship wrapper for every ship of its task force and
// the aim of its guns; at the end it writes the hulls back and its task force drops the
// ships that sank.
//
// A side played by the person at this machine (TNavyHumanPlayer) deploys and fights
// through clicks; the computer's side (TNavyAutoPlayer) deploys from its rows down and
// closes on the nearest enemy ship to fire. Only the person's side is human.

#include <cstdint>

#include "military/TacticalPlayer.h"

class TTaskForce;

class TNavyPlayer : public TTacticalPlayer {
    KV_DECLARE_CLASS(TNavyPlayer)

public:
    TNavyPlayer() = default;

    // A wrapper for every ship of the task force, in its list order; the defender's start
    // ready to fire; the guns aim at the hull.
    void Init(TTaskForce* force, bool attacker, bool human, int16_t owner);

    // Every ship's hull becomes its wrapper's strength; the task force has fought and
    // drops its sunk ships.
    void ApplyResults(bool won) override;
    // A capture: the ship joins this side and changes hands.
    void TakeUnit(TacticalUnitPtr unit) override;

    TTaskForce* TaskForce() const { return fTaskForce; }
    int Aim() const { return fAim; }
    void SetAim(int aim) { fAim = aim; }

protected:
    TTaskForce* fTaskForce = nullptr; // not owned
    int32_t fAim = 0;
};

class TNavyHumanPlayer : public TNavyPlayer {
    KV_DECLARE_CLASS(TNavyHumanPlayer)

public:
    TNavyHumanPlayer() = default;
    // Places the first ship not yet placed on the cell, or finishes the side's deployment
    // when none is left.
    void PlaceNext(int cell) { PlaceFirstUnplaced(cell); }
};

class TNavyAutoPlayer : public TNavyPlayer {
    KV_DECLARE_CLASS(TNavyAutoPlayer)

public:
    TNavyAutoPlayer() = default;

    // Deploys from the last cell of its rows downward; ships no cell takes wait in reserve.
    void StartTurn() override;
    // The current ship sails to the reachable cell nearest the nearest enemy ship and fires
    // at it when it is in range.
    void PlayUnit() override;
};
