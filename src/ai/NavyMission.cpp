/*
 * Runs the naval side of a computer-controlled power: it decides how much fleet a mission needs,
 * judges which ships suit it, and turns the assigned ships into sailing, patrol, blockade or
 * landing orders. SetNeeds fills fNeeds, ComputeNeeds and ScoreShip measure ships against them,
 * and AssignShip and RemoveShip keep fShips in step with each ship's fMission link.
 * UpdateAssessment moves fState between gathering, entering and acting, and Execute reads that
 * state to choose the zone and the order. A process-wide list of live missions lets a freed task
 * force be forgotten by its holders. RegisterNavyMissionKinds has to run before the mission
 * factory and the ship hooks can reach this code.
 */
#include "ai/NavyMission.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "ai/AutoGreatPower.h"
#include "economy/Country.h"
#include "economy/DiplomacyMgr.h"
#include "economy/GreatPower.h"
#include "economy/RecordIo.h"
#include "services/TurnEngine.h"
#include "framework/Failure.h"
#include "framework/Stream.h"
#include "map/MapMgr.h"
#include "map/Ocean.h"
#include "military/NavyMgr.h"
#include "military/Ship.h"
#include "military/TaskForce.h"

KV_IMPLEMENT_CLASS(TNavyMission, TMission)
KV_IMPLEMENT_CLASS(TControlSeaZoneMission, TNavyMission)
KV_IMPLEMENT_CLASS(TEscortMission, TNavyMission)
KV_IMPLEMENT_CLASS(TBeachheadMission, TControlSeaZoneMission)
KV_IMPLEMENT_CLASS(TBlockadePortMission, TControlSeaZoneMission)

const std::array<TNavyVector, kNavyMixRows> NavyMixTable = {{
    {50, 50, 0, 0},
    {40, 30, 30, 0},
    {35, 35, 0, 30},
    {0, 20, 80, 0},
    {40, 30, 30, 0},
}};

namespace {

// The farthest a ship counts as for distance weights.
constexpr int32_t kMostWeightedTurns = 5;
// What a turn's sail costs a ship's weight.
constexpr float kTurnWeight = 0.8f;
// Below this satisfaction an active mission gathers again.
constexpr float kKeepActiveSatisfaction = 0.8f;
// Above fYear + this a minor's relation makes it a friend worth escorting.
constexpr int kFriendlyMinorMargin = 110;

// The live navy missions: a task force that is freed is forgotten by those that hold it.
std::vector<TNavyMission*>& LiveMissions() {
    // A function-local static is built on first use, so a mission constructed during start-up
    // still finds a working list.
    static std::vector<TNavyMission*> missions;
    return missions;
}

// The hooks speak in TObject, so each one casts back to a mission and does nothing, or answers -1,
// when the object is null or of another type.
class TMissionShipHooks : public TNavyMissionHooks {
public:
    void ReleaseShip(TObject* mission, TShip& ship) override {
        if (auto* held = dynamic_cast<TMission*>(mission)) held->RemoveShip(&ship, 0);
    }
    void ForgetTaskForce(int16_t /*owner*/, TTaskForce& force) override {
        // The virtual call only clears a pointer in each mission and leaves the list unchanged, so
        // the loop may run over it directly.
        for (TNavyMission* mission : LiveMissions()) mission->ForgetTaskForce(&force);
    }
    int16_t MissionOwner(const TObject* mission) override {
        const auto* held = dynamic_cast<const TMission*>(mission);
        return held != nullptr ? held->Owner() : int16_t{-1};
    }
};

// Registration hands out this object's address, so it must live as long as the program does.
TMissionShipHooks gShipHooks;

// A country is never at war with itself, whatever CountriesAtWar would answer for equal ids.
bool AtWar(int16_t a, int16_t b) { return a != b && CountriesAtWar(a, b); }

TPortZone* HomePort(int16_t country) { return gOcean != nullptr ? gOcean->HomePortZone(country) : nullptr; }

// The sea zone a port opens onto (its first neighbour), null when none.
TZone* ZoneBefore(const TZone* port) {
    return port != nullptr && !port->fNeighbourZones.empty() ? port->fNeighbourZones.front() : nullptr;
}

TZone* HomeSeaZone(int16_t country) { return ZoneBefore(HomePort(country)); }

// The attribute vector of the ships that `counts`.
template <class Pred> TNavyVector FleetWhere(Pred counts) {
    // Walks the whole ship list on each call and adds the matching ships at full weight, without
    // regard to distance.
    TNavyVector vector{};
    for (const TShip* ship = FirstShip(); ship != nullptr; ship = ship->fNext) {
        if (counts(*ship)) AddFleetStrength(vector, *ship);
    }
    return vector;
}

// Each row of NavyMixTable adds up to 100, so ratings by different rows stay on one scale. The row
// is not range-checked here; callers pass a TNavyMixRow value.
float Rating(const TNavyVector& vector, int row) {
    return CompositionStrength(vector.data(), NavyMixTable[static_cast<size_t>(row)].data(), kNavyAttributes);
}

// The rating, by the row, of the ships in the zone whose owners are at war with the country.
float EnemyRating(int16_t country, const TZone* zone, int row) {
    // Without this test a null zone would match the ships that themselves have a null fZone.
    if (zone == nullptr) return 0.0f;
    return Rating(FleetWhere([&](const TShip& s) { return s.fZone == zone && AtWar(s.fOwner, country); }), row);
}

// The port defenders of a great power: its ships in a port, the undamaged ones in full.
float DefendersRating(int16_t power) {
    return Rating(FleetWhere([&](const TShip& s) { return s.fOwner == power && s.IsInPort(); }), kMixPortDefenders);
}


// A defend request on the owner's own home port becomes an escort; any other zone or kind sent
// here becomes sea control. The owner serves only for that choice and is not stored in the
// mission. An unknown zone id yields no mission.
TMission* MakeSeaMission(int16_t owner, int16_t kind, int16_t /*province*/, int16_t zone, int16_t /*second*/) {
    TZone* target = FindZone(zone);
    if (target == nullptr) return nullptr;
    TNavyMission* mission = nullptr;
    if (kind == kMissionDefend && target == HomePort(owner)) mission = new (std::nothrow) TEscortMission();
    else mission = new (std::nothrow) TControlSeaZoneMission();
    if (mission == nullptr) {
        KV_NIL_POINTER();
        return nullptr;
    }
    mission->SetTargetZone(target);
    return mission;
}

// The beachhead of an invasion; the invasion that asked for it binds itself afterwards.
TMission* MakeBeachhead(int16_t /*owner*/, int16_t /*kind*/, int16_t /*province*/, int16_t zone, int16_t /*second*/) {
    auto* mission = new (std::nothrow) TBeachheadMission();
    if (mission == nullptr) {
        KV_NIL_POINTER();
        return nullptr;
    }
    // Unlike the other makers, this one keeps the mission when the zone id finds nothing; the
    // target is then null, which the zone-value and needs code accept.
    mission->SetTargetZone(FindZone(zone));
    return mission;
}

TMission* MakeBlockade(int16_t /*owner*/, int16_t /*kind*/, int16_t /*province*/, int16_t zone, int16_t /*second*/) {
    TZone* port = FindZone(zone);
    // The blockade takes its target from the port's first neighbour, so a zone that is not a port
    // is refused before SetPort could derive a meaningless one. ReadExtra holds loaded records to
    // the same rule.
    if (port == nullptr || !port->IsPortZone()) return nullptr;
    auto* mission = new (std::nothrow) TBlockadePortMission();
    if (mission == nullptr) {
        KV_NIL_POINTER();
        return nullptr;
    }
    mission->SetPort(port);
    return mission;
}

} // namespace

// --- ship strength --------------------------------------------------------------------------------

void AddFleetStrength(TNavyVector& vector, const TShip& ship, float weight) {
    // The hull ratio is divided as integers before the cast, so a hull of 7 out of 10 gives 0 and
    // 10 out of 10 gives 1. A maximum of zero also gives 0 instead of a division by zero.
    const int32_t maxHull = ship.MaxHull();
    // 1 for an undamaged ship, 0 for a damaged one.
    const float whole = maxHull > 0 ? static_cast<float>(ship.fHull / maxHull) : 0.0f;
    // Index 3 is transport, which skips the damage factor: a damaged ship adds nothing to the
    // first three sums but still carries its full load.
    for (int i = 0; i < kNavyAttributes; ++i) {
        const auto a = static_cast<float>(ShipAttribute(ship, i));
        vector[static_cast<size_t>(i)] += weight * (i == 3 ? a : whole * a);
    }
}

float DistanceWeight(const TShip& ship, const TZone* zone) {
    // Three turns away weighs 0.8 cubed, about 0.51. Five turns and twelve turns both weigh about
    // 0.33, so a distant ship never drops to nothing.
    const int32_t turns = std::clamp(ship.TurnsToReach(zone), 0, kMostWeightedTurns);
    return std::pow(kTurnWeight, static_cast<float>(turns));
}

// Damage plays no part here, unlike in AddFleetStrength, and the percentages are not divided by
// 100, so the result is good only for comparing ships on the same row. With the recon row,
// attributes 5, 4, 6 and 0 give 4 * 20 + 6 * 80 = 560.
float ShipMissionScore(const TShip& ship, int row) {
    if (row < 0 || row >= kNavyMixRows) return 0.0f;
    float score = 0.0f;
    for (int i = 0; i < kNavyAttributes; ++i) {
        score += static_cast<float>(ShipAttribute(ship, i)) * NavyMixTable[static_cast<size_t>(row)][static_cast<size_t>(i)];
    }
    return score;
}

float NavyStrengthInZone(int16_t country, const TZone* zone) {
    if (zone == nullptr) return 0.0f;
    return Rating(FleetWhere([&](const TShip& s) { return s.fZone == zone && s.fOwner == country; }), kMixEnemyFleet);
}

float EnemyNavyStrengthInZone(int16_t country, const TZone* zone) { return EnemyRating(country, zone, kMixEnemyFleet); }

// --- the navy mission ---------------------------------------------------------------------------------

TNavyMission::TNavyMission() { LiveMissions().push_back(this); }

TNavyMission::~TNavyMission() {
    // The mission leaves the live list before it frees its task force, so the hook that runs on a
    // freed force cannot call into a mission being destroyed.
    auto& live = LiveMissions();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    ReleaseAllShips();
    FreeTaskForce();
}

// The pointer leads into fShips, so it is good only until a ship is added or removed.
TNavyMission::TAssigned* TNavyMission::Entry(const TShip* ship) {
    for (TAssigned& entry : fShips) {
        if (entry.ship == ship) return &entry;
    }
    return nullptr;
}

bool TNavyMission::HoldsShip(const TShip* ship) const {
    return std::any_of(fShips.begin(), fShips.end(), [&](const TAssigned& e) { return e.ship == ship; });
}

void TNavyMission::ReleaseAllShips() {
    for (TAssigned& entry : fShips) {
        // The link is cleared only while it still names this mission; a ship that has since joined
        // another one keeps its new link.
        if (entry.ship->fMission == this) entry.ship->fMission = nullptr;
    }
    fShips.clear();
    fReconShip = nullptr;
}

void TNavyMission::FreeTaskForce() {
    // The field is emptied before Free is called, so anything that comes back to this mission
    // during the call finds no force and cannot free it twice.
    TTaskForce* force = fTaskForce;
    fTaskForce = nullptr;
    if (force != nullptr) force->Free();
}

void TNavyMission::ClearHandled() {
    for (TAssigned& entry : fShips) entry.handled = false;
}

// The reference zone changes with fState, so the same ships can weigh differently right after a
// change of state even if none has moved.
TNavyVector TNavyMission::WeightedStrength() const {
    TNavyVector have{};
    const TZone* reference = ReferenceZone();
    for (const TAssigned& entry : fShips) AddFleetStrength(have, *entry.ship, DistanceWeight(*entry.ship, reference));
    return have;
}

float TNavyMission::SatisfactionWithin(const TZone* zone, int32_t turns) const {
    TNavyVector have{};
    for (const TAssigned& entry : fShips) {
        // A ship either counts in full or not at all here, while WeightedSatisfaction fades it
        // with distance.
        if (entry.ship->TurnsToReach(zone) <= turns) AddFleetStrength(have, *entry.ship);
    }
    // The leading :: picks the free function; the member of the same name would otherwise hide it.
    return ::WeightedSatisfaction(fNeeds.data(), have.data(), kNavyAttributes);
}

int32_t TNavyMission::ComputeNeeds(TNeedsVector& needs, bool countSurplus) {
    const TNavyVector have = WeightedStrength();
    // The four results are summed in 64 bits and clamped at the end, so large needs cannot
    // overflow the 32-bit answer. Only the four navy slots, from kFirstNavyNeed on, are touched in
    // the shared needs vector.
    int64_t sum = 0;
    for (int i = 0; i < kNavyAttributes; ++i) {
        sum += AddNeed(needs[static_cast<size_t>(kFirstNavyNeed + i)], fNeeds[static_cast<size_t>(i)],
                       have[static_cast<size_t>(i)], countSurplus);
    }
    return static_cast<int32_t>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
}

float TNavyMission::SeaZoneValue(const TZone* zone) const {
    if (zone == nullptr) return 0.0f;
    // Each port opening onto the zone multiplies the coast value, by 1.5 if it is the mission
    // owner's and 1.25 otherwise. A coast value of 10000 with one port of each sort gives 10000 *
    // 1.5 * 1.25 / 5000 = 3.75.
    auto x = static_cast<float>(zone->AverageCoastValue());
    for (TPortZone* port = FirstPortZone(); port != nullptr; port = NextPortZone(port)) {
        if (ZoneBefore(port) != zone) continue;
        x *= port->PortOwner() == fOwner ? 1.5f : 1.25f;
    }
    return x / 5000.0f;
}

void TNavyMission::ComputeImportance() { fImportance = SeaZoneValue(fTargetZone); }

void TNavyMission::UpdateAssessment() {
    TMission::UpdateAssessment();
    // With no ships left there is no fleet to enter or act with, so the cycle starts over whatever
    // state it was in.
    if (fShips.empty()) {
        fState = kNavyAmassing;
        return;
    }
    // One call makes at most one step. Gathering ends at a satisfaction of 1.0 among ships within
    // one turn, entering lasts a single assessment, and an active mission falls back only below
    // 0.8. The gap between 1.0 and 0.8 keeps a small loss, say down to 0.9, from sending the fleet
    // back to gather.
    switch (fState) {
    case kNavyAmassing:
        if (SatisfactionWithin(ReferenceZone(), 1) >= 1.0f) fState = kNavyEntering;
        break;
    case kNavyEntering: fState = kNavyActive; break;
    default:
        if (SatisfactionWithin(fTargetZone, 1) < kKeepActiveSatisfaction) {
            fState = kNavyAmassing;
            // The gathering place is chosen afresh, since the neighbour picked earlier may no
            // longer be the most hostile one.
            fAmassingZone = ChooseAmassingZone();
        }
        break;
    }
}

void TNavyMission::Execute() {
    // The marks of the previous turn must go first, or MoveShipsToZone would skip every ship it
    // moved then.
    ClearHandled();
    switch (fState) {
    case kNavyAmassing: {
        if (fAmassingZone == nullptr) fAmassingZone = ChooseAmassingZone();
        // The recon ship is picked before the others move, because picking marks it as handled and
        // so keeps MoveShipsToZone from sending it to the amassing zone.
        PickReconShip(fTargetZone, fReconShip);
        MoveShipsToZone(fAmassingZone);
        // Formed after the move, so that ships which reach the zone during it are taken into the
        // force as well.
        if (TTaskForce* force = FormTaskForce(fAmassingZone)) {
            force->SetAggression(0);
            force->OrderPatrol(false);
        }
        break;
    }
    case kNavyEntering:
        MoveShipsToZone(fTargetZone);
        if (TTaskForce* force = FormTaskForce(fTargetZone)) force->OrderSwabDecks();
        break;
    default:
        MoveShipsToZone(fTargetZone);
        if (TTaskForce* force = FormTaskForce(fTargetZone)) OrderTaskForce(*force);
        break;
    }
}

TTaskForce* TNavyMission::FormTaskForce(TZone* zone) {
    // A mission keeps one force, and it must lie in the zone asked for; one left elsewhere is
    // freed before a new one is made.
    if (fTaskForce != nullptr && fTaskForce->fZone != zone) FreeTaskForce();
    if (zone == nullptr) return nullptr;
    for (const TAssigned& entry : fShips) {
        if (entry.ship->fZone != zone) continue;
        // The force is created when the first ship lying in the zone turns up, so a new force
        // never starts empty. One that already lies there is reused and takes in the newcomers.
        if (fTaskForce == nullptr) {
            fTaskForce = new (std::nothrow) TTaskForce(zone, fOwner);
            if (fTaskForce == nullptr) {
                KV_NIL_POINTER();
                return nullptr;
            }
            fTaskForce->ITaskForce();
        }
        entry.ship->SetTaskForce(fTaskForce);
    }
    return fTaskForce;
}

void TNavyMission::MoveShipsToZone(TZone* zone) {
    if (zone == nullptr) return;
    // A task force that sails may be freed under the loop: the ships are taken from a copy.
    std::vector<TShip*> ships;
    for (const TAssigned& entry : fShips) ships.push_back(entry.ship);
    for (TShip* ship : ships) {
        // The entry is looked up again for each ship, because an earlier sailing may have taken
        // ships out of fShips; one that is gone is skipped.
        TAssigned* entry = Entry(ship);
        if (entry == nullptr || entry->handled) continue;
        entry->handled = true;
        TTaskForce* force = ship->SplitOffTaskForce();
        if (force == nullptr) continue;
        // Ships lying in the same zone join this force and are marked, so the outer loop passes
        // over them. Three ships in one zone and two in another make two forces, each sailing
        // once.
        for (TAssigned& other : fShips) {
            if (other.handled || other.ship->fZone != force->fZone) continue;
            other.ship->SetTaskForce(force);
            other.handled = true;
        }
        force->SailToward(zone);
    }
}

void TNavyMission::PickReconShip(TZone* target, TShip*& recon) {
    // HoldsShip compares pointers only, so a recon ship that has left the mission is dropped
    // without being read.
    if (recon != nullptr && !HoldsShip(recon)) recon = nullptr;
    TShip* candidate = nullptr;
    float best = 0.0f;
    for (const TAssigned& entry : fShips) {
        const float score = ShipMissionScore(*entry.ship, kMixRecon);
        // The first ship becomes the candidate even with a score of zero, and a tie keeps the
        // earlier ship, so the choice stays steady while fShips does.
        if (candidate == nullptr || score > best) {
            candidate = entry.ship;
            best = score;
        }
    }
    if (candidate == nullptr) return;
    // The present scout keeps the job while it is strictly nearer the target than the
    // better-suited candidate. At 2 turns against 3 it stays; at 3 against 3 the candidate takes
    // over, so a scout well on its way is not called back.
    if (recon == nullptr || (candidate != recon && recon->TurnsToReach(target) >= candidate->TurnsToReach(target))) {
        recon = candidate;
    }
    // Marked here so that a later MoveShipsToZone in the same turn leaves it to its own course.
    if (TAssigned* entry = Entry(recon)) entry->handled = true;
    TTaskForce* force = recon->SplitOffTaskForce();
    if (force == nullptr) return;
    if (target != nullptr && recon->fZone == target) force->OrderSwabDecks();
    else force->SailToward(target);
}

TZone* TNavyMission::ChooseAmassingZone() {
    return fTargetZone != nullptr ? fTargetZone->MostHostileNeighbour(fOwner) : nullptr;
}

TZone* TNavyMission::ReferenceZone() const { return fState == kNavyAmassing ? fAmassingZone : fTargetZone; }

float TNavyMission::WeightedSatisfaction() const {
    const TNavyVector have = WeightedStrength();
    return ::WeightedSatisfaction(fNeeds.data(), have.data(), kNavyAttributes);
}

float TNavyMission::CostOfNeeds() const {
    float cost = 0.0f;
    // Each point of need costs the same whatever the attribute: needs of 55, 55, 0 and 0 cost 110.
    for (const float need : fNeeds) cost += need * 1.0f;
    return cost;
}

// Real ships score zero or less, and nearer zero is better. The score compares the shape of a ship
// with the shape of the needs, not its size: a ship split 0.5 and 0.5 against equal needs strays
// by 0, while a pure transport against them strays by 0.25 + 0.25 + 1 = 1.5.
float TNavyMission::ScoreShip(TObject* object, const float* normalisedNeeds) {
    auto* ship = dynamic_cast<TShip*>(object);
    if (ship == nullptr || normalisedNeeds == nullptr) return 0.0f;
    TNavyVector a{};
    AddFleetStrength(a, *ship);
    float total = 0.0f;
    for (const float value : a) total += value;
    // A ship with nothing to offer, such as a damaged one without transport, goes to the bottom;
    // leaving here also avoids dividing by zero below.
    if (total == 0.0f) return -1000.0f;
    float stray = 0.0f;
    for (int i = 0; i < kNavyAttributes; ++i) {
        const float d = a[static_cast<size_t>(i)] / total - normalisedNeeds[kFirstNavyNeed + i];
        stray += d * d;
    }
    // Distance costs 0.01 a turn up to 0.05, so it decides mainly between ships of similar fit.
    const int32_t turns = std::min(ship->TurnsToReach(ReferenceZone()), kMostWeightedTurns);
    return -(stray + 0.01f * static_cast<float>(turns));
}

void TNavyMission::AssignShip(TObject* object, int16_t reassess) {
    auto* ship = dynamic_cast<TShip*>(object);
    if (ship == nullptr) return;
    // The old mission is told while the link still leads to it; once fMission is overwritten it
    // would go on listing a ship it no longer has. The explicit null covers a link to something
    // that is not a TMission.
    if (ship->fMission != nullptr && ship->fMission != this) {
        if (auto* other = dynamic_cast<TMission*>(ship->fMission)) other->RemoveShip(ship, 0);
        ship->fMission = nullptr;
    }
    ship->fMission = this;
    // A ship is listed once, however often it is assigned; a second entry would count its strength
    // twice.
    if (!HoldsShip(ship)) fShips.push_back({ship, false});
    // ReadFrom passes 0 here, because a reassessment would step the state just loaded.
    if (reassess != 0) UpdateAssessment();
}

void TNavyMission::RemoveShip(TObject* object, int16_t /*flag*/) {
    auto* ship = dynamic_cast<TShip*>(object);
    if (ship == nullptr) return;
    // A ship that is not on the list changes nothing here, and a link naming another mission is
    // left alone.
    fShips.erase(std::remove_if(fShips.begin(), fShips.end(), [&](const TAssigned& e) { return e.ship == ship; }),
                 fShips.end());
    if (ship->fMission == this) ship->fMission = nullptr;
    // A recon ship that leaves (sunk and freed, or taken) is never read again.
    if (fReconShip == ship) fReconShip = nullptr;
}

void TNavyMission::ForgetTaskForce(TObject* taskForce) {
    // The force is compared by address and not used, since it is on its way out when this is
    // called.
    if (taskForce != nullptr && taskForce == fTaskForce) fTaskForce = nullptr;
}

// Only the ships are let go; a task force already formed stays in fTaskForce. The answer tells
// whether the ships were given up, which TBeachheadMission can refuse.
bool TNavyMission::ReleaseForces() {
    ReleaseAllShips();
    return true;
}

// --- the saved record ---------------------------------------------------------------------------------

void TNavyMission::WriteTo(TStream& stream) {
    // ReadFrom takes the fields back in exactly this order, so a change to one needs the same
    // change in the other.
    TMission::WriteTo(stream);
    stream.WriteShort(static_cast<int16_t>(GetZoneId(fTargetZone)));
    stream.WriteShort(static_cast<int16_t>(GetZoneId(fAmassingZone)));
    for (const float need : fNeeds) WriteFloatBE(stream, need);
    for (const TAssigned& entry : fShips) stream.WriteShort(static_cast<int16_t>(ShipIndex(entry.ship)));
    // List positions start at 0, so -1 cannot be taken for a ship.
    stream.WriteShort(-1);
    stream.WriteLong(fState);
    WriteExtra(stream);
}

void TNavyMission::ReadFrom(TStream& stream) {
    // The mission's own fields go back as they were when the rest is refused.
    const int16_t owner = fOwner;
    const int16_t victim = fVictim;
    const uint8_t priority = fPriority;
    const float importance = fImportance;
    const int32_t onHold = fOnHold;
    const uint8_t operations = fOperationBits;
    TZone* target = nullptr;
    TZone* amassing = nullptr;
    TNavyVector needs{};
    std::vector<TShip*> ships;
    int32_t state = 0;
    try {
        // The base record comes first because it sets fOwner, which the ship checks below compare
        // against. It writes straight into the mission, which is why its fields were copied
        // beforehand.
        TMission::ReadFrom(stream);
        const int16_t targetId = stream.ReadShort();
        const int16_t amassingId = stream.ReadShort();
        target = FindZone(targetId);
        amassing = FindZone(amassingId);
        CheckRecord(targetId == -1 || target != nullptr);
        CheckRecord(amassingId == -1 || amassing != nullptr);
        for (float& need : needs) need = ReadFloatBE(stream);
        // Ships are stored as positions, so the ship list must already be in place, in its saved
        // order, when a mission is read.
        const int32_t listed = ShipListLength();
        for (;;) {
            const int16_t index = stream.ReadShort();
            if (index == -1) break;
            CheckRecord(index >= 0 && index < listed);
            TShip* ship = ShipAtIndex(index);
            CheckRecord(ship != nullptr && ship->fOwner == fOwner);
            CheckRecord(std::find(ships.begin(), ships.end(), ship) == ships.end());
            ships.push_back(ship);
        }
        state = stream.ReadLong();
        // Both switches on fState treat an unknown value as active, so a bad one has to be stopped
        // here.
        CheckRecord(state >= kNavyAmassing && state <= kNavyActive);
        ReadExtra(stream);
    } catch (...) {
        fOwner = owner;
        fVictim = victim;
        fPriority = priority;
        fImportance = importance;
        fOnHold = onHold;
        fOperationBits = operations;
        throw;
    }
    // The old ships and task force are let go only after the whole record has passed its checks; a
    // refused record never gets this far.
    ReleaseAllShips();
    FreeTaskForce();
    fTargetZone = target;
    fAmassingZone = amassing;
    fNeeds = needs;
    fState = state;
    TakeExtra();
    for (TShip* ship : ships) AssignShip(ship, 0);
    // The scout and the task force are not part of this record. They start out empty and are
    // handed back through TakeLinks.
    fReconShip = nullptr;
}

TNavyMission::Links TNavyMission::SavedLinks() const {
    Links links;
    if (gNavyMgr != nullptr) links.taskForce = gNavyMgr->TaskForceIndex(fTaskForce);
    if (fReconShip != nullptr) links.recon = ShipIndex(fReconShip);
    return links;
}

// Nothing in the mission changes here; the caller passes the results to TakeLinks. It has to run
// after the ships are assigned, because the scout is checked against fShips. On false the outputs
// may be partly filled and should not be used.
bool TNavyMission::FindLinks(const Links& links, TTaskForce*& force, TShip*& recon) const {
    force = nullptr;
    recon = nullptr;
    if (links.taskForce != -1) {
        force = gNavyMgr != nullptr ? gNavyMgr->TaskForceAt(links.taskForce) : nullptr;
        if (force == nullptr || force->fOwner != fOwner) return false;
    }
    if (links.recon != -1) {
        // A position of -1 means no scout, while any other negative value ends as null and is
        // refused.
        recon = links.recon >= 0 ? ShipAtIndex(links.recon) : nullptr;
        if (recon == nullptr || !HoldsShip(recon)) return false;
    }
    return true;
}

// --- control of a sea zone ------------------------------------------------------------------------------

void TControlSeaZoneMission::Initialize() {
    fImportance = SeaZoneValue(fTargetZone);
    fOperationBits = 0;
}

void TControlSeaZoneMission::ComputePriority() {
    // The null test matters: HomeSeaZone is null for a country without a home port, and a missing
    // target would otherwise pass for home waters.
    const bool home = fTargetZone != nullptr && fTargetZone == HomeSeaZone(fOwner);
    fPriority = home && EnemyNavyStrengthInZone(fOwner, fTargetZone) > 0.0f ? kPriorityUrgent : kPriorityNormal;
}

void TControlSeaZoneMission::SetSeaControlNeeds() {
    // The mission aims ten percent above the enemy in the zone, or at 100 if no enemy strength is
    // found. An enemy rating of 200 gives 220, and the 50/50 row turns that into needs of 110,
    // 110, 0 and 0.
    float e = 1.1f * EnemyNavyStrengthInZone(fOwner, fTargetZone);
    if (e == 0.0f) e = 100.0f;
    // At least the share of the strongest rival fleet each sea-control mission should match.
    if (const auto* owner = dynamic_cast<const TAutoGreatPower*>(GreatPowerCountry(fOwner))) {
        e = std::max(e, owner->fSeaNeedPerMission);
    }
    for (int i = 0; i < kNavyAttributes; ++i) {
        fNeeds[static_cast<size_t>(i)] = NavyMixTable[kMixEnemyFleet][static_cast<size_t>(i)] * e / 100.0f;
    }
}

void TControlSeaZoneMission::SetNeeds() { SetSeaControlNeeds(); }

TMission* TControlSeaZoneMission::CheckStillValid() {
    // A friendly port can change hands while ships gather there, so a lost one is replaced.
    if (fAmassingZone != nullptr && fAmassingZone->IsPortZone() && !fAmassingZone->IsPortOwnedBy(fOwner)) {
        fAmassingZone = ChooseAmassingZone();
    }
    // Null means that the mission has nowhere to gather and does not go on.
    return fAmassingZone != nullptr ? this : nullptr;
}

bool TControlSeaZoneMission::Matches(int16_t kind, int16_t /*province*/, int16_t zone) const {
    return (kind == kMissionAttack || kind == kMissionDefend) && fTargetZone != nullptr && zone == GetZoneId(fTargetZone);
}

void TControlSeaZoneMission::OrderTaskForce(TTaskForce& force) {
    force.SetAggression(1);
    bool enemyHere = false;
    TZone* enemyPort = nullptr;
    // Great powers hold the ids below kFirstMinorId, and each id is also that power's bit in
    // fPresence.
    for (int16_t g = 0; g < kFirstMinorId; ++g) {
        if (!AtWar(g, fOwner)) continue;
        if (force.fZone != nullptr && (force.fZone->fPresence & (1 << g)) != 0) enemyHere = true;
        TPortZone* port = HomePort(g);
        if (port != nullptr && ZoneBefore(port) == force.fZone) enemyPort = port;
    }
    // An enemy already in the zone comes before an enemy port: the fleet patrols to meet it and
    // blockades only when no such presence is marked. If several enemy home ports open here, the
    // highest id is taken.
    if (enemyHere || enemyPort == nullptr) force.OrderPatrol(false);
    else force.OrderBlockade(enemyPort);
}

TZone* TControlSeaZoneMission::ChooseAmassingZone() {
    // When defending home waters the fleet gathers in its own port instead of in a hostile
    // neighbouring zone.
    if (fTargetZone != nullptr && fTargetZone == HomeSeaZone(fOwner)) return HomePort(fOwner);
    return TNavyMission::ChooseAmassingZone();
}

// --- escort in the home port ----------------------------------------------------------------------------

void TEscortMission::Initialize() {
    fOperationBits = 0;
    // The target is the home port itself, so there is no separate place to gather.
    fAmassingZone = fTargetZone;
}

void TEscortMission::ComputeImportance() {
    float ratio = 1.0f;
    // The share of transport in use scales the value of the home waters: cargo 30 on capacity 40
    // gives 0.75. With no capacity the ratio stays 1, which also avoids dividing by zero.
    if (const TGreatPower* power = GreatPowerCountry(fOwner); power != nullptr && power->TransportCapacity() != 0) {
        ratio = static_cast<float>(power->CargoTotal()) / static_cast<float>(power->TransportCapacity());
    }
    fImportance = SeaZoneValue(HomeSeaZone(fOwner)) * ratio;
}

void TEscortMission::SetNeeds() {
    // Starting at 1 keeps a small standing need of 0.4, 0.3, 0.3 and 0 when no friend is
    // threatened.
    float s = 1.0f;
    const TDiplomacyMgr* diplomacy = DiplomacyMgr();
    const int year = TurnEngine() != nullptr ? TurnEngine()->Year() : 0;
    for (int16_t minor = kFirstMinorId; minor < kCountryCount; ++minor) {
        const TCountry* country = Country(minor);
        if (country == nullptr || (TurnEngine() != nullptr && !TurnEngine()->IsCountryAlive(minor))) continue;
        const int16_t overlord = country->Overlord();
        // A minor in an empire counts only if that empire is this owner's, however good the
        // relation. An independent one needs a relation above the year plus 110, so above 115 in
        // year 5.
        const bool member = overlord >= kEmpireBase && overlord < kEmpireBase + kFirstMinorId;
        const bool friendly = member ? overlord == kEmpireBase + fOwner
                                     : diplomacy != nullptr && diplomacy->Relation(minor, fOwner) > year + kFriendlyMinorMargin;
        if (friendly) s += EnemyRating(fOwner, HomeSeaZone(minor), kMixNearPorts);
    }
    for (int i = 0; i < kNavyAttributes; ++i) {
        fNeeds[static_cast<size_t>(i)] = NavyMixTable[kMixEscort][static_cast<size_t>(i)] * s / 100.0f;
    }
}

// fState does not matter here: the ships head for the home port in every state.
void TEscortMission::Execute() {
    ClearHandled();
    MoveShipsToZone(fTargetZone);
}

bool TEscortMission::Matches(int16_t kind, int16_t /*province*/, int16_t zone) const {
    return (kind == kMissionAttack || kind == kMissionDefend) && fTargetZone != nullptr && zone == GetZoneId(fTargetZone);
}

// --- the beachhead of an invasion -----------------------------------------------------------------------

TInvasion* TBeachheadMission::Served() const { return dynamic_cast<TInvasion*>(fInvasion); }

void TBeachheadMission::SetNeeds() {
    SetSeaControlNeeds();
    TInvasion* invasion = Served();
    if (invasion == nullptr) return;
    // Converts the army's arms into transport points on the attribute's scale: with a scale of 50,
    // six arms need 100 / 50 * 6 = 12. The sea-control row asks for no transport, so this sets
    // that need.
    const float t = 100.0f / static_cast<float>(ShipAttributeScale(3)) * invasion->InvasionArmsNeeded();
    if (t > fNeeds[3]) fNeeds[3] = t;
}

bool TBeachheadMission::Matches(int16_t kind, int16_t province, int16_t zone) const {
    // Zone and province must both agree, since landings in different provinces can share one sea
    // zone.
    const TInvasion* invasion = Served();
    return kind == kMissionInvade && province != -1 && invasion != nullptr && province == invasion->InvasionTarget() &&
           fTargetZone != nullptr && zone == GetZoneId(fTargetZone);
}

void TBeachheadMission::OrderTaskForce(TTaskForce& force) {
    const TInvasion* invasion = Served();
    if (invasion == nullptr || gMapMgr == nullptr) return;
    const int16_t province = invasion->InvasionTarget();
    const ProvinceRec* record = gMapMgr->GetProvince(province);
    if (record == nullptr) return;
    const auto defender = static_cast<int16_t>(record->fOwner);
    // If there is no war yet, this call only sets the war policy; the landing order waits for a
    // later call that finds the two at war.
    if (AtWar(fOwner, defender)) {
        force.OrderInvade(province);
        return;
    }
    // The fleet is there before the war: the war is declared first, the landing follows.
    if (TGreatPower* power = GreatPowerCountry(fOwner)) power->SetDiplomacyPolicy(defender, kDeclareWar);
}

bool TBeachheadMission::ReleaseForces() {
    // Ships are held back only while the mission is off hold and has a task force; if either
    // fails, they are given up.
    if (fOnHold == 0 && fTaskForce != nullptr) return false;
    ReleaseAllShips();
    return true;
}

TMission* NewBeachheadMission(TMission* invasion, int16_t zone) {
    if (invasion == nullptr) return nullptr;
    auto* mission = new (std::nothrow) TBeachheadMission();
    if (mission == nullptr) {
        KV_NIL_POINTER();
        return nullptr;
    }
    // Zone and owner have to be set before Initialize, which works out the importance from the
    // target zone and weighs the owner's ports higher.
    mission->SetInvasion(invasion);
    mission->SetTargetZone(FindZone(zone));
    mission->SetOwner(invasion->Owner());
    mission->SetVictim(-1);
    mission->Initialize();
    return mission;
}

// --- blockade of a port ---------------------------------------------------------------------------------

void TBlockadePortMission::SetPort(TZone* port) {
    fPort = port;
    fTargetZone = ZoneBefore(port);
}

void TBlockadePortMission::Initialize() {
    fImportance = SeaZoneValue(fTargetZone);
    fOperationBits = kNavalOffensive;
}

void TBlockadePortMission::SetNeeds() {
    // The sea-control needs are the base, and each is then raised, never lowered, to what the
    // port's defenders call for.
    SetSeaControlNeeds();
    float d = 0.0f;
    const auto* port = dynamic_cast<const TPortZone*>(fPort);
    const int owner = port != nullptr ? port->PortOwner() : -1;
    if (IsGreatPowerId(owner)) {
        d = DefendersRating(static_cast<int16_t>(owner));
    } else if (IsMinorId(owner)) {
        // A minor's port: the strongest port defenders among the powers at war with us.
        for (int16_t g = 0; g < kFirstMinorId; ++g) {
            if (AtWar(g, fOwner)) d = std::max(d, DefendersRating(g));
        }
    }
    // Half the defenders' rating is matched, with a floor of 10. A rating of 300 gives 150 and so
    // 60, 45, 45 and 0; over a base of 50, 50, 0 and 0 the needs become 60, 50, 45 and 0.
    const float against = std::max(0.5f * d, 10.0f);
    for (int i = 0; i < kNavyAttributes; ++i) {
        auto& need = fNeeds[static_cast<size_t>(i)];
        need = std::max(need, NavyMixTable[kMixNearPorts][static_cast<size_t>(i)] * against / 100.0f);
    }
}

bool TBlockadePortMission::Matches(int16_t kind, int16_t /*province*/, int16_t zone) const {
    // The factory makes a blockade on the port's zone.
    return kind == kMissionBlockade && fPort != nullptr && zone == GetZoneId(fPort);
}

void TBlockadePortMission::OrderTaskForce(TTaskForce& force) {
    if (fPort != nullptr) force.OrderBlockade(fPort);
    else force.OrderPatrol(false);
}

void TBlockadePortMission::WriteExtra(TStream& stream) { stream.WriteShort(static_cast<int16_t>(GetZoneId(fPort))); }

void TBlockadePortMission::ReadExtra(TStream& stream) {
    const int16_t id = stream.ReadShort();
    TZone* port = FindZone(id);
    CheckRecord(id == -1 || (port != nullptr && port->IsPortZone()));
    // The port waits in fReadPort, and TakeExtra moves it to fPort once the full record is
    // accepted, so a refused record leaves the current port in place.
    fReadPort = port;
}

void TBlockadePortMission::TakeExtra() {
    fPort = fReadPort;
    fReadPort = nullptr;
}

// --- registration -----------------------------------------------------------------------------------------

void RegisterNavyMissionKinds() {
    // The sides of kinds asked for with a sea zone; one that another maker serves already
    // (a test's own missions) keeps it.
    const auto join = [](int16_t kind, TMissionMaker maker) {
        // The first maker registered for a kind stays, so calling this again does not replace it.
        if (!IsMissionKindRegistered(kind, 0)) RegisterMissionMaker(kind, true, maker);
    };
    // Attack and defend share one maker, which tells an escort from sea control by the target
    // zone.
    join(kMissionAttack, &MakeSeaMission);
    join(kMissionDefend, &MakeSeaMission);
    join(kMissionBlockade, &MakeBlockade);
    join(kMissionBeachhead, &MakeBeachhead);
    SetNavyMissionHooks(&gShipHooks);
    for (const TClassRecord* record : {&TNavyMission::kClassRecord, &TControlSeaZoneMission::kClassRecord,
                                       &TEscortMission::kClassRecord, &TBeachheadMission::kClassRecord,
                                       &TBlockadePortMission::kClassRecord}) {
        RegisterClassRecord(record);
    }
}
