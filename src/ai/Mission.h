#pragma once
// A mission: one military task of a computer great power (defend or attack a province,
// invade overseas, control a sea zone, escort in the home port, hold a zone for a landing,
// blockade a port). TMission is the protocol through which the power assesses, ranks, feeds
// and runs its missions; the army and navy kinds fill it in and register themselves with
// the factory (RegisterMissionKind).
//
// Saved record (after the root object's empty part), little-endian: owner (2), priority
// (1), importance (float, 4), on-hold (4), victim (2), operation bits (1). A kind appends
// its own fields.

#include <array>
#include <cstdint>

#include "framework/Object.h"

class TList;
class TMilitaryUnit;
class TStream;

// The mission kinds the power asks the factory for.
enum TMissionKind : int16_t {
    kMissionAttack = 0,
    kMissionAttackOnward = 1,
    kMissionInvade = 2,
    kMissionDefend = 3,
    kMissionBlockade = 4,
};
inline constexpr int kMissionKinds = 5;
// The fleet that holds the sea zone of a landing: made only by its invasion, never asked
// for by the power.
inline constexpr int16_t kMissionBeachhead = 5;

// Priorities, most pressing first.
enum TMissionPriority : uint8_t {
    kPriorityCritical = 0,
    kPriorityUrgent = 1,
    kPriorityNormal = 2,
    kPriorityWhenever = 3,
};

// The operation bits: 255 until Initialize sets them.
inline constexpr uint8_t kOperationsUnset = 255;
inline constexpr uint8_t kLandOffensive = 1;
inline constexpr uint8_t kNavalOffensive = 2;

// The needs of several missions summed: entries 0..4 the army attributes (defense, attack,
// bustfort, bombard, mobility), 5..8 the navy's (firepower, hull points, quickness,
// transport).
inline constexpr int kNeedEntries = 9;
inline constexpr int kFirstNavyNeed = 5;
using TNeedsVector = std::array<int32_t, kNeedEntries>;

// 1 / ln 10: how much of a surplus counts against the needs of others.
inline constexpr float kMissionSurplusFactor = 0.4342945f;

class TMission : public TObject {
    KV_DECLARE_CLASS(TMission)

public:
    TMission() = default;

    // --- the protocol, in the order of its operations ----------------------------------------
    // Adds this mission's unmet needs to the vector and returns the sum of the entries it
    // updated (see AddNeed). Required of every kind.
    virtual int32_t ComputeNeeds(TNeedsVector& needs, bool countSurplus);
    // Set-up after the factory filled owner and victim.
    virtual void Initialize() {}
    virtual void ComputePriority() { fPriority = kPriorityNormal; }
    // What the target is worth, in cities. Required; the base sets it to 0.
    virtual void ComputeImportance();
    // Recomputes the needs. Required.
    virtual void SetNeeds();
    // ComputePriority, ComputeImportance and SetNeeds.
    virtual void UpdateAssessment();
    // The turn's orders to the forces. Required.
    virtual void Execute();
    // This mission, a mission that replaces it, or null when it is to be dropped.
    virtual TMission* CheckStillValid() { return this; }
    // This is the mission the factory would make for those arguments.
    virtual bool Matches(int16_t /*kind*/, int16_t /*province*/, int16_t /*zone*/) const { return false; }
    virtual bool IsArmyMission() const { return false; }
    virtual TMission* AsArmyMission() { return nullptr; }
    virtual TMission* AsNavyMission() { return nullptr; }
    virtual bool IsSeaControl() const { return false; }
    // Σ sqrt(need × have) / Σ need over the attributes (see WeightedSatisfaction below).
    // Required.
    virtual float WeightedSatisfaction() const;
    // The needs weighted per attribute (every weight 1). Required.
    virtual float CostOfNeeds() const;
    virtual float ScoreUnit(TMilitaryUnit* /*unit*/, const float* /*normalisedNeeds*/) { return 0.0f; }
    virtual float ScoreShip(TObject* /*ship*/, const float* /*normalisedNeeds*/) { return 0.0f; }
    // Required of the kinds that take units, ships.
    virtual void AssignUnit(TMilitaryUnit* unit, int16_t reassess);
    virtual void AssignShip(TObject* ship, int16_t reassess);
    virtual void RemoveUnit(TMilitaryUnit* unit, int16_t flag);
    virtual void RemoveShip(TObject* ship, int16_t flag);
    virtual void ForgetTaskForce(TObject* /*taskForce*/) {}
    virtual void SetOnHold(int32_t value) { fOnHold = value; }
    // Gives back the forces the mission may lose this turn; false when it keeps them.
    // Required.
    virtual bool ReleaseForces();
    // The army kinds answer whether the unit is one of theirs; nothing is held here.
    virtual bool HoldsUnit(const TMilitaryUnit* /*unit*/) const { return false; }
    // A beachhead learns the invasion it serves (not owned); nothing for other kinds.
    virtual void SetInvasion(TMission* /*invasion*/) {}

    // --- the saved record ---------------------------------------------------------------------
    // Read checks: owner a great power, victim -1 or a country, priority 0..3, importance a
    // finite number, operation bits 0..3 or unset. A bad record is refused (a stream
    // failure) and the mission keeps what it had.
    void WriteTo(TStream& stream) override;
    void ReadFrom(TStream& stream) override;

    // --- derived values -----------------------------------------------------------------------
    // (1 - w) × importance when 1 - w >= 0, else (1 - w) / importance; a surplus on a mission
    // of no importance gives the lowest demand of all (-FLT_MAX).
    float WeightedDemand() const;
    // Importance / cost of needs; a mission that needs nothing is as efficient as can be
    // when it is worth anything (FLT_MAX), else 0.
    float Efficiency() const;

    int16_t Owner() const { return fOwner; }
    int16_t Victim() const { return fVictim; }
    uint8_t Priority() const { return fPriority; }
    float Importance() const { return fImportance; }
    int32_t OnHold() const { return fOnHold; }
    uint8_t OperationBits() const { return fOperationBits; }
    // The factory's hand: owner and victim before Initialize.
    void SetOwner(int16_t owner) { fOwner = owner; }
    void SetVictim(int16_t victim) { fVictim = victim; }

protected:
    int16_t fOwner = -1;
    int16_t fVictim = -1;
    uint8_t fPriority = kPriorityNormal;
    float fImportance = 0.0f;
    int32_t fOnHold = 0;
    uint8_t fOperationBits = kOperationsUnset;
};

// What a beachhead needs of the invasion it serves. The invade mission provides it.
class TInvasion {
public:
    virtual ~TInvasion() = default;
    // The province to land in.
    virtual int16_t InvasionTarget() const = 0;
    // The arms the invasion's army is worth (TInvadeMission::ArmsNeeded).
    virtual float InvasionArmsNeeded() = 0;
};

// --- the factory ---------------------------------------------------------------------------
// What makes a mission of one kind: (owner, kind, province, zone, second province) → a new
// mission, or null. The owner is told since some kinds depend on it (the escort serves
// only its owner's home port).
using TMissionMaker = TMission* (*)(int16_t owner, int16_t kind, int16_t province, int16_t zone, int16_t second);
// The mission kinds register their maker for each kind they serve; another maker for the
// same kind replaces it, null removes it. A kind has two sides, one asked for with a sea
// zone (zone >= 0) and one without: the army and the navy serve different sides of kinds 0
// and 3. RegisterMissionKind registers the maker for both sides, RegisterMissionMaker for
// one.
void RegisterMissionKind(int16_t kind, TMissionMaker maker);
void RegisterMissionMaker(int16_t kind, bool withZone, TMissionMaker maker);
// A maker serves either side of the kind; with a zone, the side that zone picks.
bool IsMissionKindRegistered(int16_t kind);
bool IsMissionKindRegistered(int16_t kind, int16_t zone);
// A new mission of the kind for `owner`: victim -1, then Initialize. Null for a kind
// outside 0..4 (and the beachhead), a side of a kind nobody registered, or a maker that
// made nothing.
TMission* NewMission(int16_t owner, int16_t kind, int16_t province, int16_t zone, int16_t second);
// The first mission of the list (TMission objects) that Matches; null when none does.
TMission* FindMission(const TList& missions, int16_t kind, int16_t province, int16_t zone);
// With `ascending` set: the smaller priority first, then the greater efficiency; equal
// efficiencies compare equal. Without it the order is reversed. -1 when a goes first.
int16_t CompareMissionsByPriority(const TMission& a, const TMission& b, bool ascending);

// --- helpers of the kinds ---------------------------------------------------------------------
// A float of a kind's record (its needs), as the 4 bytes of its bits, big-endian.
void WriteFloatBE(TStream& stream, float value);
float ReadFloatBE(TStream& stream);
// Σ sqrt(need_i × have_i) / Σ need_i; 1 (fully satisfied) when nothing is needed.
float WeightedSatisfaction(const float* needs, const float* haves, int count);
// One attribute's contribution to the needs vector: need - have, a surplus (with
// `countSurplus`) scaled by kMissionSurplusFactor. The entry saturates at the 32-bit limits
// and a contribution that is not a number adds nothing. Returns the new entry.
int32_t AddNeed(int32_t& entry, float need, float have, bool countSurplus);
// S × (1 - ½ Σ |values_i / S - mix_i / 100|) with S = Σ values_i; 0 when S is 0.
float CompositionStrength(const float* values, const float* mix, int count);
