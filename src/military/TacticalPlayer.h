#pragma once
// The two sides of a tactical battle (side 0 the attacker, side 1 the defender). A side
// owns the wrappers of its units, deploys them, plays them when their turn comes and
// writes the outcome back to the units they came from. A side played at this machine acts
// through clicks; a computer side, or a person's side switched to automatic play, uses the
// battle AI: a posture from the two sides' strengths, a behaviour per unit, a weighted
// score of every reachable cell and an ordered preference of targets.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "framework/Object.h"
#include "military/TacticalUnit.h"

class TArmyStack;
class TTacticalBattle;

class TTacticalPlayer : public TObject {
    KV_DECLARE_CLASS(TTacticalPlayer)

public:
    TTacticalPlayer() = default;
    TTacticalPlayer(const TTacticalPlayer&) = delete;
    TTacticalPlayer& operator=(const TTacticalPlayer&) = delete;
    ~TTacticalPlayer() override;

    // The side's deployment turn.
    virtual void StartTurn() {}
    // Plays the battle's current unit.
    virtual void PlayUnit() {}
    // Writes the battle's outcome back to the units.
    virtual void ApplyResults(bool /*won*/) {}
    // Takes the wrapper out of the list (and hands it to the caller).
    virtual TacticalUnitPtr RemoveUnit(TTacticalUnit& unit);
    // The wrapper joins at the head of the list.
    virtual void TakeUnit(TacticalUnitPtr unit);
    // A unit reaching the rear column may leave the field.
    virtual bool MayLeave(const TTacticalUnit& /*unit*/) { return true; }
    virtual void PlayAutomatically() {}

    // The next unit to deploy (the index runs 1.. and wraps; a wrap while the battle is
    // still deploying finishes the side's deployment); null for a side without units.
    TTacticalUnit* NextUnitToPlace();
    void SetBattle(TTacticalBattle* battle) { fBattle = battle; }
    TTacticalBattle* Battle() const { return fBattle; }
    // 0 for the attacker, 1 for the defender.
    int SideIndex() const { return fAttacker != 0 ? 0 : 1; }

    int UnitCount() const { return static_cast<int>(fUnits.size()); }
    TTacticalUnit* UnitAt(int i) const { return fUnits[static_cast<std::size_t>(i)].get(); }
    bool IsAttacker() const { return fAttacker != 0; }
    bool IsHuman() const { return fHuman != 0; }
    bool IsAutomatic() const { return fAutomatic != 0; }
    bool FinishedDeploying() const { return fFinishedDeploying != 0; }
    void FinishDeploying() { fFinishedDeploying = 1; }
    int16_t Owner() const { return fOwner; }

protected:
    // The side's part in the battle and who plays it: not a person's side plays
    // automatically; deployment starts with the first unit.
    void SetUpSide(bool attacker, bool human, int16_t owner);
    // Places the first unit not yet placed on the cell, or finishes the side's deployment
    // when none is left.
    void PlaceFirstUnplaced(int cell);

    std::vector<TacticalUnitPtr> fUnits;
    int32_t fAttacker = 0;
    int32_t fHuman = 0;
    int32_t fAutomatic = 0;
    int32_t fFinishedDeploying = 0;
    TTacticalBattle* fBattle = nullptr; // not owned
    int32_t fNextIndex = 0;
    int16_t fOwner = -1;
};

// Postures of a computer side, 0..5, and the behaviour rows 0..17 of its units.
inline constexpr int kPostureCount = 6;
inline constexpr int kBehaviourCount = 18;
inline constexpr int kScorerCount = 13;
inline constexpr int kTargetMasks = 8;

// The weights of the 13 cell scorers for a behaviour, and its eight target masks.
const std::array<int, kScorerCount>& BehaviourWeights(int behaviour);
const std::array<int, kTargetMasks>& TargetMasks(int behaviour);
// The index of the first mask whose bits are all in `flags`; 8 when none is.
int TargetRank(int behaviour, int flags);

class TArmyPlayer : public TTacticalPlayer {
    KV_DECLARE_CLASS(TArmyPlayer)

public:
    TArmyPlayer() = default;

    // A wrapper for every unit of the stack, in stack order; the defender's start ready to
    // fire. A side not played by a person plays automatically.
    void Init(TArmyStack* stack, bool attacker, bool human, int16_t owner);

    void StartTurn() override;
    void PlayUnit() override;
    // Every unit's strength on the map becomes its strength in battle.
    void ApplyResults(bool won) override;
    // The unit also leaves the stack.
    TacticalUnitPtr RemoveUnit(TTacticalUnit& unit) override;
    // A capture: the unit switches side, becomes this side's owner's (in its army list),
    // moves to the battle's province, joins this side's stack and its morale becomes its
    // strength.
    void TakeUnit(TacticalUnitPtr unit) override;
    void PlayAutomatically() override;

    // Places every unplaced unit the battle accepts; units no deployment cell takes wait in
    // reserve, off the field, and share their side's outcome.
    void Deploy();
    // Places the first unplaced unit there, or finishes the side's deployment when none is
    // left.
    void PlaceNext(int cell);
    // The computer's play of the current unit.
    void UnitTurn();
    // An automatic side does not ask; a person answers list 10045's question.
    bool ConfirmAction();

    void ComputeSideStrength();
    void ChoosePosture(bool start);
    // The cell with the best score for the unit with the behaviour's weights (scores kept
    // in the battle's score map); -1 when it reaches none.
    int ChooseMove(TTacticalUnit& unit, int behaviour);
    // The cell's value for scorer k.
    int Score(const TTacticalUnit& unit, int scorer, int cell) const;
    int TargetFlags(int from, const TTacticalUnit& enemy) const;

    TArmyStack* Stack() const { return fStack; }
    int Posture() const { return fPosture; }
    float Strength(int i) const { return fStrength[static_cast<std::size_t>(i)]; }
    int BestRange() const { return fBestRange; }

private:
    TArmyPlayer& Other() const;
    // Moves the unit toward the best cell of the behaviour while its turn lasts and the
    // cell stays within reach.
    void MoveToward(TTacticalUnit& unit, int behaviour);
    // The unit's preferred target among those it can attack; null when none.
    TTacticalUnit* ChooseTarget(const TTacticalUnit& unit) const;
    void AssignBehaviours();

    TArmyStack* fStack = nullptr; // not owned
    std::array<float, kEvaluationCount> fStrength{};
    int16_t fBestRange = 0;
    int32_t fPosture = 0;
};
