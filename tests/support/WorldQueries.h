#pragma once
// Questions the walks ask of the running game's world.

#include <cstdint>
#include <vector>

#include "economy/Country.h"
#include "map/HexGeometry.h"
#include "map/MapMgr.h"
#include "map/MapRecords.h"
#include "map/Unit.h"

// A neighbour of `tile` on `owner`'s land that holds no city; -1 when there is none.
inline std::int16_t OwnLandBeside(std::int16_t tile, std::int16_t owner) {
    if (!gMapMgr) return -1;
    for (const std::int16_t t : HexNeighbours(tile)) {
        const TileRec* rec = t >= 0 ? gMapMgr->GetTile(t) : nullptr;
        if (rec && rec->fOwner == owner && rec->fTerrain != kTerrainSea && (rec->fSite & kSiteCapitalCity) == 0)
            return t;
    }
    return -1;
}

// Every unit of the province that can move (class other than 0) is given no order, ready to
// march; answers them in the province's order.
inline std::vector<TMilitaryUnit*> ReleaseMovableUnits(std::int16_t province) {
    std::vector<TMilitaryUnit*> units;
    if (!gMapMgr) return units;
    for (TMilitaryUnit* unit = gMapMgr->FirstUnitInProvince(province); unit; unit = unit->NextInProvince())
        if (unit->GetClass() != 0) {
            unit->SetOrder(kUnitAwaitingOrders, -1);
            units.push_back(unit);
        }
    return units;
}

// An attack ready to march: a province of `local`'s beside a foreign country's province, a
// defender of type 2 placed in that one, and two units of type 2 and one of type 4 of
// `local`'s marching from the first on it. Both -1 (and nothing made) when `local` has no
// foreign neighbour.
struct PreparedAttack {
    std::int16_t from = -1;
    std::int16_t target = -1;
};
inline PreparedAttack PrepareAttackOnANeighbour(std::uint8_t local) {
    PreparedAttack attack;
    if (!gMapMgr) return attack;
    for (std::int16_t p = 0; p < kProvinceCount && attack.target < 0; ++p) {
        const ProvinceRec* home = gMapMgr->GetProvince(p);
        if (!home || home->fOwner != local) continue;
        for (int i = 0; i < home->fNeighbourCount && attack.target < 0; ++i) {
            const std::int16_t n = home->fNeighbours[i];
            const ProvinceRec* rec = n >= 0 ? gMapMgr->GetProvince(n) : nullptr;
            if (rec && rec->fOwner != local && Country(rec->fOwner)) attack = {p, n};
        }
    }
    if (attack.target < 0) return attack;
    (new TMilitaryUnit())->Init(2, attack.target, gMapMgr->GetProvince(attack.target)->fOwner, 0);
    for (const std::int16_t type : {2, 2, 4}) {
        auto* unit = new TMilitaryUnit();
        unit->Init(type, attack.from, local, 0);
        unit->SetOrder(kUnitMoving, attack.target);
    }
    return attack;
}
