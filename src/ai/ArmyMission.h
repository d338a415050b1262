#pragma once
// The army missions of a computer great power: hold a province of its own (defend), gather
// units beside a province and take it, then perhaps the one behind it (attack), or do the
// same overseas with a fleet that holds the sea zone of the landing (invade). The power
// hands them its units; they give the units move orders, which the army carries out in the
// land phase.
//
// A unit serves at most one mission: it points back to it (TMilitaryUnit::fMission) and
// leaves it when it is freed or passes to another owner, so a mission never holds a unit
// of someone else or one that is gone.
//
// Saved record, after the mission's: the gathering province (2, little-endian), the five
// needs (floats, big-endian), the unit count and each unit's 1-based position in the
// owner's army list (2 each, little-endian). An attack then appends its target and the
// province after it (2 each); an invasion then its fleet's whole record. Read checks:
// provinces -1 or on the map, needs finite and not negative, positions within the owner's
// army, no unit listed twice; a bad record is refused and the mission keeps what it had.

#include <array>
#include <cstdint>
#include <vector>

#include "ai/Mission.h"
#include "map/Unit.h"

// Defense, attack, bustfort, bombard, mobility.
inline constexpr int kArmyAttributes = 5;
using TArmyAttributes = std::array<float, kArmyAttributes>;

// The mixes a force is rated against, in percent per attribute.
enum TArmyMixRow : int {
    kDefenceMix = 0,
    kOpenAttackMix = 1,
    kFortAttackMix = 2,
};
inline constexpr int kArmyMixRows = 3;
extern const std::array<TArmyAttributes, kArmyMixRows> ArmyMixTable;

// What the missions pass as the province strength factor, and what the military ratings
// pass instead.
inline constexpr float kMissionStrengthFactor = 33.0f;
inline constexpr float kRatingStrengthFactor = 0.33f;

// Adds the unit's strength to `out` (five attributes) with weight `weight` and strength
// factor `factor`: defence grows with the square of the unit's strength, and each level of
// experience (100 points) adds a tenth.
void AddUnitAttributes(const TMilitaryUnit& unit, float* out, float weight, float factor);
// The rated strength (CompositionStrength against a mix row) of the units in a province
// with weight 1 at the missions' factor; 0 for a province off the map.
float ProvinceUnitsRating(int16_t province, int row);
// The units of the neighbouring provinces held by great powers at war with the province's
// owner, rated for an attack on it (the fortified mix when it has a fort).
float EnemyStrengthNear(int16_t province);
// The units in the province rated for its defence; 0 for a province off the map.
float ProvinceArmyStrength(int16_t province);
// The province is its owner's capital, borders another great power's land or lies on a
// sea zone where another great power has ships.
bool IsProvinceVulnerable(int16_t province);

class TArmyMission : public TMission, public IUnitMission {
    KV_DECLARE_CLASS(TArmyMission)

public:
    TArmyMission() = default;
    TArmyMission(const TArmyMission&) = delete;
    TArmyMission& operator=(const TArmyMission&) = delete;
    // Every assigned unit forgets the mission.
    ~TArmyMission() override;

    int32_t ComputeNeeds(TNeedsVector& needs, bool countSurplus) override;
    bool IsArmyMission() const override { return true; }
    TMission* AsArmyMission() override { return this; }
    float WeightedSatisfaction() const override;
    float CostOfNeeds() const override;
    // How well the unit's own attributes fit the normalised needs (0 best, lower worse;
    // -1000 for a unit that brings nothing); a unit away from the province scores a little
    // less.
    float ScoreUnit(TMilitaryUnit* unit, const float* normalisedNeeds) override;
    // The unit leaves any other mission and goes to the head of the list.
    void AssignUnit(TMilitaryUnit* unit, int16_t reassess) override;
    void RemoveUnit(TMilitaryUnit* unit, int16_t flag) override;
    // Every unit that can move goes; the garrison stays.
    bool ReleaseForces() override;
    // Kept while the province is the owner's or one of its dependents'.
    TMission* CheckStillValid() override;
    bool HoldsUnit(const TMilitaryUnit* unit) const override;
    void ReleaseUnit(TMilitaryUnit& unit) override { RemoveUnit(&unit, 0); }

    virtual int16_t TargetProvince() const { return fTargetProvince; }

    void WriteTo(TStream& stream) override;
    void ReadFrom(TStream& stream) override;
    // A mission read while its owner's record was read aside names its units by position
    // only; once the owner took the record (and the army with it) it takes the units.
    void TakeReadUnits();

    const std::vector<TMilitaryUnit*>& Units() const { return fUnits; }
    const TArmyAttributes& Needs() const { return fNeeds; }
    void SetNeedsTo(const TArmyAttributes& needs) { fNeeds = needs; }
    // The assigned units' strength: weight 1 in the province, 0.8 elsewhere.
    TArmyAttributes AssignedStrength() const;
    // The satisfaction of the needs by the units standing in the province.
    float SatisfactionInProvince() const;

protected:
    explicit TArmyMission(int16_t province) : fTargetProvince(province) {}

    // What a record holds beyond the mission's, read and checked before anything is taken.
    struct TArmyRecord {
        int16_t province = -1;
        TArmyAttributes needs{};
        std::vector<int16_t> positions;
    };
    // The mission's own fields, kept to be put back when a later part is refused.
    struct TMissionFields {
        int16_t owner, victim;
        uint8_t priority;
        float importance;
        int32_t onHold;
        uint8_t operations;
    };
    TMissionFields SaveMissionFields() const;
    void RestoreMissionFields(const TMissionFields& fields);
    // Runs a reader; when it refuses the record, the mission's own fields are put back.
    template <class Read> void ReadKeepingFields(Read read) {
        const TMissionFields kept = SaveMissionFields();
        try {
            read();
        } catch (...) {
            RestoreMissionFields(kept);
            throw;
        }
    }
    void WriteArmyPart(TStream& stream);
    // The mission's fields (taken) and the army part (read aside).
    TArmyRecord ReadMissionAndArmy(TStream& stream);
    void ReadArmyPart(TStream& stream, TArmyRecord& record) const;
    void TakeArmyRecord(TArmyRecord&& record);
    // The movable units leave.
    void ReleaseMovableUnits();
    // Orders every unit not in `province` there (or, with `inIt`, every unit in it).
    void OrderUnits(int16_t province, bool inIt, int16_t toward);
    void ReleaseAllUnits();

    int16_t fTargetProvince = -1;
    std::vector<TMilitaryUnit*> fUnits;
    TArmyAttributes fNeeds{};
    // Army positions read while the owner's army was read aside (see TakeReadUnits).
    std::vector<int16_t> fPendingPositions;
};

class TDefendProvinceMission : public TArmyMission {
    KV_DECLARE_CLASS(TDefendProvinceMission)

public:
    TDefendProvinceMission() = default;
    explicit TDefendProvinceMission(int16_t province) : TArmyMission(province) {}

    void Initialize() override { fOperationBits = 0; }
    // CRITICAL for the owner's capital province.
    void ComputePriority() override;
    void ComputeImportance() override;
    // A vulnerable province asks for the defence mix at the garrison and extra defence
    // (at war, at least 0.8 of the enemy strength near); any other a plain garrison in the
    // proportions of the newest garrison type the owner has.
    void SetNeeds() override;
    void Execute() override;
    bool Matches(int16_t kind, int16_t province, int16_t zone) const override;
};

class TAttackProvinceMission : public TArmyMission {
    KV_DECLARE_CLASS(TAttackProvinceMission)

public:
    TAttackProvinceMission() = default;
    TAttackProvinceMission(int16_t target, int16_t subsequent)
        : fAttackTarget(target), fSubsequentProvince(subsequent) {}

    // A land offensive against the target's owner.
    void Initialize() override;
    void ComputeImportance() override;
    // 1.4 times the defence of the target, in the attack mix (the fortified one when the
    // target has a fort).
    void SetNeeds() override;
    // The neighbour of the target held by the owner or its dependents with the greatest
    // value becomes the gathering province; false when there is none.
    virtual bool ChooseStagingProvince();
    // Gathers the units; once they satisfy the needs they attack, or war is declared first.
    void Execute() override;
    bool ReleaseForces() override;
    TMission* CheckStillValid() override;
    bool Matches(int16_t kind, int16_t province, int16_t zone) const override;

    void WriteTo(TStream& stream) override;
    void ReadFrom(TStream& stream) override;

    int16_t AttackTarget() const { return fAttackTarget; }
    int16_t SubsequentProvince() const { return fSubsequentProvince; }

protected:
    void ReadAttackPart(TStream& stream, int16_t& target, int16_t& subsequent) const;
    void WriteAttackPart(TStream& stream);
    // Execute's gathering and attack, without the invasion's fleet.
    void GatherAndAttack();

    int16_t fAttackTarget = -1;
    int16_t fSubsequentProvince = -1;
};

class TInvadeMission : public TAttackProvinceMission, public TInvasion {
    KV_DECLARE_CLASS(TInvadeMission)

public:
    TInvadeMission() = default;
    // A landing from sea zone `zone` on province `target`.
    TInvadeMission(int16_t zone, int16_t target) : TAttackProvinceMission(target, -1), fZone(zone) {}
    // Frees the fleet.
    ~TInvadeMission() override;

    // Makes the fleet (the beachhead, for the same zone); a land and naval offensive.
    void Initialize() override;
    void UpdateAssessment() override;
    void SetNeeds() override;
    int32_t ComputeNeeds(TNeedsVector& needs, bool countSurplus) override;
    float CostOfNeeds() const override;
    // The units gather in the capital; false (and the invasion is dropped) once the
    // target can be reached by land.
    bool ChooseStagingProvince() override;
    // The fleet sails; the army attacks only once the owner has landed on the target.
    void Execute() override;
    TMission* AsNavyMission() override { return fBeachhead; }
    void AssignShip(TObject* ship, int16_t reassess) override;
    void RemoveShip(TObject* ship, int16_t flag) override;
    void ForgetTaskForce(TObject* taskForce) override;
    void SetOnHold(int32_t value) override;
    bool ReleaseForces() override;
    // As an attack's, but the gathering province is chosen anew each time, so that an
    // invasion whose target can now be reached by land is dropped.
    TMission* CheckStillValid() override;
    bool Matches(int16_t kind, int16_t province, int16_t zone) const override;
    // What the beachhead asks of the invasion.
    int16_t InvasionTarget() const override { return fAttackTarget; }
    float InvasionArmsNeeded() override { return ArmsNeeded(); }

    void WriteTo(TStream& stream) override;
    void ReadFrom(TStream& stream) override;

    // The arms the invasion takes: its units' arms, or the arms of the units still to be
    // raised for its unmet needs when that is more.
    float ArmsNeeded() const;
    TMission* Beachhead() const { return fBeachhead; }

private:
    int16_t fZone = -1;              // the sea zone the fleet is made for; not saved
    TMission* fBeachhead = nullptr;  // owned
};

// The army kinds join the mission factory (attack 0 and 1, invade 2 with a zone, defend 3
// without one) where no other maker serves them yet, and the classes the class registry;
// the strength questions of the great powers are answered from here once no other answer
// was installed.
void RegisterArmyMissions();

// While a computer power's record is read aside: the owner and the size of the army read
// with it, against which its missions check unit positions (and keep them until
// TakeReadUnits). Outside one, a mission checks against the owner's army and takes the
// units at once.
class TArmyBeingRead {
public:
    TArmyBeingRead(int16_t owner, int32_t count);
    ~TArmyBeingRead();
    TArmyBeingRead(const TArmyBeingRead&) = delete;
    TArmyBeingRead& operator=(const TArmyBeingRead&) = delete;

    int16_t owner;
    int32_t count;

private:
    TArmyBeingRead* fOuter;
};
