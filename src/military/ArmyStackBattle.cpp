// The automatic land battle, the retreat of beaten defenders and the return of beaten
// attackers.
//
// A battle is a series of volleys. In each, both stacks work out their fire from their
// active units first, then the attacker takes the defender's fire and the defender the
// attacker's. It ends when a side has no active unit left; the attacker wins only when it
// still has one and the defender has none, so a battle in which both are spent, or one
// stopped after kMostVolleys because neither side can hurt the other, is held by the
// defender.

#include <array>
#include <cstddef>

#include "framework/Random.h"
#include "map/MapMgr.h"
#include "military/ArmyStack.h"

int AutoResolveBattle(TArmyStack& attacker, TArmyStack& defender) {
    attacker.PrepareForBattle(false);
    defender.PrepareForBattle(true);
    for (int volley = 0; volley < kMostVolleys; ++volley) {
        if (!attacker.HasActiveUnit() || !defender.HasActiveUnit()) break;
        int32_t fireA = 0;
        int32_t siegeA = 0;
        int32_t fireD = 0;
        int32_t siegeD = 0;
        attacker.FireValue(fireA, siegeA, volley);
        defender.FireValue(fireD, siegeD, volley);
        attacker.ApplyDamage(fireD, siegeD, volley);
        defender.ApplyDamage(fireA, siegeA, volley);
    }
    const bool won = attacker.HasActiveUnit() && !defender.HasActiveUnit();
    attacker.GainExperience(won);
    defender.GainExperience(!won);
    return won ? 1 : 0;
}

void RetreatDefenders(TArmyStack& defenders, int16_t province, const ILandPhase& phase) {
    const TMilitaryUnit* first = defenders.HeadUnit();
    if (first == nullptr) return;
    const int16_t owner = first->Owner();

    // The neighbours their owner holds in this phase: one taken earlier in the phase is
    // the enemy's already.
    std::array<int16_t, kProvinceNeighbourSlots> candidates{};
    std::size_t count = 0;
    if (const ProvinceRec* rec = gMapMgr != nullptr ? gMapMgr->GetProvince(province) : nullptr) {
        for (const int16_t neighbour : rec->fNeighbours) {
            if (neighbour < 0) break;
            if (phase.PhaseOwner(neighbour) == owner) candidates[count++] = neighbour;
        }
    }

    // A unit leaving the map leaves this stack too: the walk holds the next reference.
    if (count == 0) {
        for (TMilitaryUnit* unit = defenders.FirstUnit(); unit != nullptr; unit = defenders.NextUnit()) {
            if (unit->Strength() > 0) unit->LeaveMap();
        }
        return;
    }
    const int16_t refuge = candidates[static_cast<std::size_t>(GameRandom()) % count];
    for (TMilitaryUnit* unit = defenders.FirstUnit(); unit != nullptr; unit = defenders.NextUnit()) {
        if (unit->GetClass() == 0) {
            unit->LeaveMap(); // the garrison does not retreat
        } else if (unit->Strength() > 0) {
            unit->SetOrder(kUnitMoving, refuge);
        }
    }
    defenders.MoveAll();
}

void ReturnAttackers(TArmyStack& attackers) {
    const int16_t origin = attackers.Origin();
    for (TMilitaryUnit* unit = attackers.FirstUnit(); unit != nullptr; unit = attackers.NextUnit()) {
        if (unit->IsAwayFrom(origin)) unit->MoveTo(origin);
        unit->SetOrder(kUnitAwaitingOrders, -1);
    }
}
