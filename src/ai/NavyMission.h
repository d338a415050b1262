#pragma once
// The navy missions of a computer great power. Every one holds a target sea zone, an
// amassing zone where its ships gather first, a three-state cycle (amassing, entering,
// active), four needs (firepower, hull points, quickness, transport), the ships the power
// gave it and the task force it forms of them:
//
//   TControlSeaZoneMission  keeps a sea zone clear (patrols it, or blockades an enemy home
//                           port that opens onto it)
//   TEscortMission          keeps a fleet at the home port to protect the trade
//   TBeachheadMission       holds the sea zone of a landing for an invasion and carries
//                           its army (created by the invasion, see TInvasion below)
//   TBlockadePortMission    blockades a port
//
// Saved record, after the mission's: target zone id (2), amassing zone id (2), the four
// needs (big-endian floats), each ship by its 0-based position in the ship list (2 each)
// ended by -1 (2), the state (4, little-endian); a blockade then the port zone's id (2).
// Read checks: zones that exist (or -1), ships within the list, each once, owned by the
// mission's owner, state 0..2, a blockade's port a port zone. A bad record is refused (a
// stream failure) and the mission keeps what it had.

#include <array>
#include <cstdint>
#include <vector>

#include "ai/Mission.h"

class TShip;
class TTaskForce;
class TZone;
class TPortZone;

inline constexpr int kNavyAttributes = 4;
using TNavyVector = std::array<float, kNavyAttributes>;

// Percentages of firepower, hull points, quickness and transport, by use.
enum TNavyMixRow : int {
    kMixEnemyFleet = 0,     // rating enemy fleets; sea-control needs
    kMixNearPorts = 1,      // enemy fleets near friendly ports; a blockade against defenders
    kMixPortDefenders = 2,  // the ships defending a port
    kMixRecon = 3,          // choosing the recon ship
    kMixEscort = 4,         // escort needs
};
inline constexpr int kNavyMixRows = 5;
extern const std::array<TNavyVector, kNavyMixRows> NavyMixTable;

enum TNavyMissionState : int32_t {
    kNavyAmassing = 0,
    kNavyEntering = 1,
    kNavyActive = 2,
};

// A ship's firepower, hull points and quickness count only while it is undamaged (hull
// at its class's maximum); its transport always counts. Each attribute times `weight`.
void AddFleetStrength(TNavyVector& vector, const TShip& ship, float weight = 1.0f);
// TurnsToReach capped at 5 as a weight: 0.8 per turn.
float DistanceWeight(const TShip& ship, const TZone* zone);
// Σ attribute × the row's percentage: how well the ship suits a use.
float ShipMissionScore(const TShip& ship, int row);
// The mix-table rating (CompositionStrength of the row) of the ships in the zone owned by
// the country, or by the powers at war with it.
float NavyStrengthInZone(int16_t country, const TZone* zone);
float EnemyNavyStrengthInZone(int16_t country, const TZone* zone);

class TNavyMission : public TMission {
    KV_DECLARE_CLASS(TNavyMission)

public:
    TNavyMission();
    // Frees the task force; every ship forgets the mission.
    ~TNavyMission() override;
    TNavyMission(const TNavyMission&) = delete;
    TNavyMission& operator=(const TNavyMission&) = delete;

    // --- the protocol -------------------------------------------------------------------------
    int32_t ComputeNeeds(TNeedsVector& needs, bool countSurplus) override;
    // The sea-zone value of the target zone.
    void ComputeImportance() override;
    void SetNeeds() override {}
    // The mission's assessment, then the state machine.
    void UpdateAssessment() override;
    // By state: gather in the amassing zone and patrol there; enter the target zone and
    // wait; act there (OrderTaskForce).
    void Execute() override;
    TMission* AsNavyMission() override { return this; }
    float WeightedSatisfaction() const override;
    float CostOfNeeds() const override;
    float ScoreShip(TObject* ship, const float* normalisedNeeds) override;
    // A ship serving another mission leaves it first; with `reassess` the mission is
    // assessed again.
    void AssignShip(TObject* ship, int16_t reassess) override;
    // Out of the list, its link cleared; the recon ship when it was that one.
    void RemoveShip(TObject* ship, int16_t flag) override;
    void ForgetTaskForce(TObject* taskForce) override;
    bool ReleaseForces() override;
    void WriteTo(TStream& stream) override;
    void ReadFrom(TStream& stream) override;

    // --- the navy's own operations ------------------------------------------------------------
    virtual void OrderTaskForce(TTaskForce& /*force*/) {}
    // The most hostile neighbour of the target zone.
    virtual TZone* ChooseAmassingZone();
    // Every ship not yet handled this turn sails toward the zone, those lying together in one
    // task force.
    virtual void MoveShipsToZone(TZone* zone);
    // The fastest-looking ship goes ahead to the target zone.
    virtual void PickReconShip(TZone* target, TShip*& recon);
    // The amassing zone while amassing, else the target zone.
    virtual TZone* ReferenceZone() const;

    // --- set-up and queries -------------------------------------------------------------------
    void SetTargetZone(TZone* zone) { fTargetZone = zone; }
    TZone* TargetZone() const { return fTargetZone; }
    TZone* AmassingZone() const { return fAmassingZone; }
    TShip* ReconShip() const { return fReconShip; }
    TTaskForce* TaskForce() const { return fTaskForce; }
    int32_t State() const { return fState; }
    const TNavyVector& Needs() const { return fNeeds; }
    int32_t ShipCount() const { return static_cast<int32_t>(fShips.size()); }
    TShip* ShipAt(int32_t i) const { return fShips[static_cast<size_t>(i)].ship; }
    bool HoldsShip(const TShip* ship) const;
    // What the mission keeps from turn to turn beside its record (the saved game's
    // supplement carries it): the task force it formed, by its place on the navy's list of
    // task forces, and its recon ship, by its place in the ship list; -1 for none (a task
    // force off the list is none).
    struct Links {
        int32_t taskForce = -1;
        int32_t recon = -1;
    };
    Links SavedLinks() const;
    // The task force and ship the links name in the running navy. False when they do not
    // fit the mission: a place beyond its list, a task force of another owner, a recon ship
    // the mission does not hold.
    bool FindLinks(const Links& links, TTaskForce*& force, TShip*& recon) const;
    void TakeLinks(TTaskForce* force, TShip* recon) {
        fTaskForce = force;
        fReconShip = recon;
    }
    // Strength of the assigned ships weighted by their distance from the reference zone.
    TNavyVector WeightedStrength() const;
    // Satisfaction of the ships at most `turns` from the zone, without distance weights.
    float SatisfactionWithin(const TZone* zone, int32_t turns) const;

protected:
    struct TAssigned {
        TShip* ship;
        bool handled;
    };
    // The sea-zone value of the zone for this owner, in cities.
    float SeaZoneValue(const TZone* zone) const;
    void ClearHandled();
    // The task force of every assigned ship lying in the zone; null when none lies there.
    TTaskForce* FormTaskForce(TZone* zone);
    void FreeTaskForce();
    void ReleaseAllShips();
    // Extra fields of a kind, after the navy record.
    virtual void WriteExtra(TStream& /*stream*/) {}
    virtual void ReadExtra(TStream& /*stream*/) {}
    virtual void TakeExtra() {}
    TAssigned* Entry(const TShip* ship);

    TZone* fTargetZone = nullptr;
    TZone* fAmassingZone = nullptr;
    TShip* fReconShip = nullptr;
    TTaskForce* fTaskForce = nullptr;
    std::vector<TAssigned> fShips;
    int32_t fState = kNavyAmassing;
    TNavyVector fNeeds{};
};

class TControlSeaZoneMission : public TNavyMission {
    KV_DECLARE_CLASS(TControlSeaZoneMission)

public:
    TControlSeaZoneMission() = default;
    void Initialize() override;
    // Urgent when this is the home sea zone and an enemy fleet is in it.
    void ComputePriority() override;
    void SetNeeds() override;
    TMission* CheckStillValid() override;
    bool Matches(int16_t kind, int16_t province, int16_t zone) const override;
    bool IsSeaControl() const override { return true; }
    void OrderTaskForce(TTaskForce& force) override;
    TZone* ChooseAmassingZone() override;

protected:
    // The enemy rating of the target zone made into the four needs.
    void SetSeaControlNeeds();
};

class TEscortMission : public TNavyMission {
    KV_DECLARE_CLASS(TEscortMission)

public:
    TEscortMission() = default;
    void Initialize() override;
    void ComputeImportance() override;
    void SetNeeds() override;
    // The ships sail home; no task force is formed and no order given.
    void Execute() override;
    bool Matches(int16_t kind, int16_t province, int16_t zone) const override;
};

class TBeachheadMission : public TControlSeaZoneMission {
    KV_DECLARE_CLASS(TBeachheadMission)

public:
    TBeachheadMission() = default;
    void SetNeeds() override;
    bool Matches(int16_t kind, int16_t province, int16_t zone) const override;
    void OrderTaskForce(TTaskForce& force) override;
    // Keeps its ships while it runs with a task force.
    bool ReleaseForces() override;
    TMission* AsArmyMission() override { return fInvasion; }
    bool IsSeaControl() const override { return false; }

    // The invasion served (not owned); it should be a TInvasion.
    void SetInvasion(TMission* invasion) override { fInvasion = invasion; }
    TMission* Invasion() const { return fInvasion; }

private:
    TInvasion* Served() const;
    TMission* fInvasion = nullptr;
};

class TBlockadePortMission : public TControlSeaZoneMission {
    KV_DECLARE_CLASS(TBlockadePortMission)

public:
    TBlockadePortMission() = default;
    // The port and, as target, the sea zone before it.
    void SetPort(TZone* port);
    TZone* Port() const { return fPort; }
    void Initialize() override;
    void SetNeeds() override;
    bool Matches(int16_t kind, int16_t province, int16_t zone) const override;
    void OrderTaskForce(TTaskForce& force) override;
    bool IsSeaControl() const override { return false; }

protected:
    void WriteExtra(TStream& stream) override;
    void ReadExtra(TStream& stream) override;
    void TakeExtra() override;

private:
    TZone* fPort = nullptr;
    TZone* fReadPort = nullptr;
};

// A beachhead for the invasion (which should be a TInvasion) on the landing's sea zone (id;
// -1 none): the invasion's owner, no victim, initialised. Null when it cannot be made.
TMission* NewBeachheadMission(TMission* invasion, int16_t zone);

// Registers the sea forms of kinds 0, 3 and 4 with the mission factory, the navy missions'
// classes with the object streams, and the hooks through which a ship leaves its mission
// and a freed task force is forgotten. The program calls it once at start-up.
void RegisterNavyMissionKinds();
