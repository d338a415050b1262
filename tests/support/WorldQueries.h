#pragma once
// Questions the walks ask of the running game's world.

#include <cstdint>
#include <vector>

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
