// The upkeep of a computer power's missions, once a turn after they were assessed: the
// offensives it cannot run at the same time are put on hold, every free ship and army unit
// goes to the mission that needs it most, and the interior minister is asked for the units
// and ships whose qualities the missions lack most for their price.

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "ai/AutoGreatPower.h"
#include "ai/CityInteriorMinister.h"
#include "ai/Mission.h"
#include "ai/UnitValuation.h"
#include "map/Unit.h"
#include "military/Ship.h"

namespace {

// A mission yields to a later one of the same operation bits unless it is this much more
// efficient.
constexpr float kYieldMargin = 1.1f;
// What the power orders in one turn at most, and how many of those may be ships.
constexpr int kOrdersPerTurn = 3;
constexpr int kShipOrdersPerTurn = 2;
// Ship picks beyond the ships ordered are ignored but still take their attributes from the
// needs; this many picks in all end the planning, so needs near the 32-bit limit cannot keep
// the ignored picks going for millions of rounds.
constexpr int kMostPicks = 48;

// The list's missions most urgent first, then most efficient; equals keep their order. An
// insertion sort: the lists are short, it is stable, and it draws no random numbers.
void SortMostUrgentFirst(TList& missions) {
    for (int32_t i = 2; i <= missions.GetCount(); ++i) {
        auto* mission = static_cast<TMission*>(missions.At(i));
        int32_t j = i - 1;
        while (j >= 1 && CompareMissionsByPriority(*mission, *static_cast<TMission*>(missions.At(j)), true) < 0) {
            missions.SetAt(j + 1, missions.At(j));
            --j;
        }
        missions.SetAt(j + 1, mission);
    }
}

// The offensives a mission runs (land, naval or both); bits that name none count as none.
uint8_t OffensiveBits(const TMission& mission) {
    const uint8_t bits = mission.OperationBits();
    return bits <= (kLandOffensive | kNavalOffensive) ? bits : uint8_t{0};
}

// The part (army or navy) of a mission in the list that is not on hold and needs forces the
// most: a part with a positive demand and a smaller priority number goes first; otherwise
// the greater demand. The first of equals wins. Null when no part is free to take forces.
TMission* NeediestPart(const TList& missions, TMission* (TMission::*part)()) {
    TMission* best = nullptr;
    float bestDemand = 0.0f;
    for (int32_t i = 1; i <= missions.GetCount(); ++i) {
        TMission* candidate = (static_cast<TMission*>(missions.At(i))->*part)();
        if (candidate == nullptr || candidate->OnHold() != 0) continue;
        const float demand = candidate->WeightedDemand();
        bool take = best == nullptr;
        if (!take) {
            if (demand > 0.0f && candidate->Priority() < best->Priority()) take = true;
            else if (bestDemand > 0.0f && best->Priority() < candidate->Priority()) take = false;
            else take = demand > bestDemand;
        }
        if (take) {
            best = candidate;
            bestDemand = demand;
        }
    }
    return best;
}

// The mission's unmet needs as shares of their sum; all 0 when the sum is 0 (nothing is
// lacking, or shortfalls and surpluses cancel out).
std::array<float, kNeedEntries> NormalisedNeeds(TMission& mission) {
    TNeedsVector needs{};
    const int32_t sum = mission.ComputeNeeds(needs, false);
    std::array<float, kNeedEntries> shares{};
    if (sum == 0) return shares;
    for (size_t i = 0; i < shares.size(); ++i) shares[i] = static_cast<float>(needs[i]) / static_cast<float>(sum);
    return shares;
}

// Feeds the forces to the neediest part, one at a time, the best scored force first, until
// no force is left or no part takes any. Each force is handed out at most once.
template <class Force, class Score, class Assign>
void FeedForces(std::vector<Force*> forces, const TList& missions, TMission* (TMission::*part)(), Score score,
                Assign assign) {
    while (!forces.empty()) {
        TMission* mission = NeediestPart(missions, part);
        if (mission == nullptr) return;
        const std::array<float, kNeedEntries> shares = NormalisedNeeds(*mission);
        size_t best = 0;
        float bestScore = score(*mission, forces[0], shares.data());
        for (size_t i = 1; i < forces.size(); ++i) {
            const float value = score(*mission, forces[i], shares.data());
            if (value > bestScore) {
                best = i;
                bestScore = value;
            }
        }
        Force* force = forces[best];
        forces.erase(forces.begin() + static_cast<std::ptrdiff_t>(best));
        assign(*mission, force);
    }
}

} // namespace

void TAutoGreatPower::SetOperationHolds() {
    SortMostUrgentFirst(fMissions);
    // Per bits value, the last running mission of those bits in the sorted order.
    std::array<TMission*, 4> last{};
    for (int32_t i = 1; i <= fMissions.GetCount(); ++i) {
        auto* mission = static_cast<TMission*>(fMissions.At(i));
        const uint8_t bits = OffensiveBits(*mission);
        if (mission->OnHold() == 0 && bits != 0) last[bits] = mission;
    }
    uint8_t free = kLandOffensive | kNavalOffensive;
    for (int32_t i = 1; i <= fMissions.GetCount(); ++i) {
        auto* mission = static_cast<TMission*>(fMissions.At(i));
        const uint8_t bits = OffensiveBits(*mission);
        if (last[bits] == mission) last[bits] = nullptr;
        bool keep = true;
        // A CRITICAL mission always runs; it still takes up its offensives.
        if (mission->Priority() != kPriorityCritical) {
            keep = (bits & free) == bits;
            if (keep && (bits & kLandOffensive) != 0) keep = mission->IsArmyMission();
            if (keep && bits != 0 && last[bits] != nullptr) {
                keep = mission->Efficiency() >= kYieldMargin * last[bits]->Efficiency();
            }
        }
        if (keep) free = static_cast<uint8_t>(free & ~bits);
        mission->SetOnHold(keep ? 0 : 1);
    }
}

void TAutoGreatPower::AssignForces() {
    for (int32_t i = 1; i <= fMissions.GetCount(); ++i) static_cast<TMission*>(fMissions.At(i))->ReleaseForces();

    // The missions' orders of the turn come in the military phase, after this: a force
    // given here does not make its mission assess itself again, which would move a fleet's
    // cycle on with each ship it is given.
    std::vector<TShip*> ships;
    for (TShip* ship = gShipList; ship != nullptr; ship = ship->fNext) {
        if (ship->fOwner == fId && ship->fMission == nullptr) ships.push_back(ship);
    }
    FeedForces(
        std::move(ships), fMissions, &TMission::AsNavyMission,
        [](TMission& mission, TShip* ship, const float* shares) { return mission.ScoreShip(ship, shares); },
        [](TMission& mission, TShip* ship) { mission.AssignShip(ship, 0); });

    std::vector<TMilitaryUnit*> units;
    for (int32_t i = 1; i <= fArmy.GetCount(); ++i) {
        auto* unit = dynamic_cast<TMilitaryUnit*>(fArmy.At(i));
        if (unit != nullptr && unit->fMission == nullptr) units.push_back(unit);
    }
    FeedForces(
        std::move(units), fMissions, &TMission::AsArmyMission,
        [](TMission& mission, TMilitaryUnit* unit, const float* shares) { return mission.ScoreUnit(unit, shares); },
        [](TMission& mission, TMilitaryUnit* unit) { mission.AssignUnit(unit, 0); });
}

void TAutoGreatPower::PlanMilitaryPurchases() {
    TCityInteriorMinister* minister = InteriorMinister();
    if (fCity == nullptr || minister == nullptr) return;
    // What the running missions lack; a surplus counts against the others' needs at a
    // discount.
    TNeedsVector needs{};
    for (int32_t i = 1; i <= fMissions.GetCount(); ++i) {
        auto* mission = static_cast<TMission*>(fMissions.At(i));
        if (mission->OnHold() == 0) mission->ComputeNeeds(needs, true);
    }
    int orders = 0;
    int ships = 0;
    for (int pick = 0; pick < kMostPicks && orders < kOrdersPerTurn; ++pick) {
        bool isShip = false;
        int16_t choice = -1;
        if (!ChooseUnitToBuild(fId, needs, isShip, choice, nullptr, nullptr)) return;
        if (isShip) {
            // A third ship is not ordered and leaves the order for something else.
            if (++ships > kShipOrdersPerTurn) continue;
            minister->RequestShip(choice);
        } else {
            minister->RequestMilitaryUnit(choice);
        }
        ++orders;
    }
}
