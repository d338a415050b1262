// The map manager's questions about tile specials: development levels, outputs, the
// owner's development limits, and whether a port tile can reach the sea.

#include "economy/Tables.h"
#include "economy/TechMgr.h"
#include "map/HexGeometry.h"
#include "map/MapMgr.h"
#include "map/Ocean.h"
#include "map/WorldHooks.h"

#include <algorithm>

int TMapMgr::GetDevelopmentLevel(int tile, int devClass) const {
    const TileRec* rec = GetTile(tile);
    if (rec == nullptr) return 0;
    return devClass == kMineClass ? rec->fDevelopment >> 4 : rec->fDevelopment & 0x0F;
}

int TMapMgr::TileSpecialOutput(int tile, int slot) const {
    const TileRec* rec = GetTile(tile);
    if (rec == nullptr || slot < 0 || slot >= kTileSpecialSlots) return 0;
    const int special = rec->fSpecials[slot];
    if (!IsCommodity(special)) return 0;
    const int level = GetDevelopmentLevel(tile, IsMinedCommodity(special) ? kMineClass : kFarmClass);
    // Levels above the table's last row (a nibble holds up to 15) yield as the last.
    const int row = level < kDevelopmentLevelCount ? level : kDevelopmentLevelCount - 1;
    return kOutputByLevel[static_cast<size_t>(special)][static_cast<size_t>(row)];
}

int TMapMgr::TileOutputOf(int tile, int commodity) const {
    const TileRec* rec = GetTile(tile);
    if (rec == nullptr) return 0;
    for (int slot = 0; slot < kTileSpecialSlots; ++slot) {
        if (rec->fSpecials[slot] == commodity) return TileSpecialOutput(tile, slot);
    }
    return 0;
}

int TMapMgr::MaxDevelopmentLevel(int tile, int devClass, int power) const {
    const TileRec* rec = GetTile(tile);
    const TTechMgr* tech = TechMgr();
    if (rec == nullptr || tech == nullptr) return 0;
    int best = 0;
    for (const std::uint8_t special : rec->fSpecials) {
        if (!IsCommodity(special)) continue;
        if ((IsMinedCommodity(special) ? kMineClass : kFarmClass) != devClass) continue;
        best = std::max<int>(best, tech->DevLimit(static_cast<int16_t>(power), special));
    }
    return best;
}

bool TMapMgr::PortIsOpen(int tile) const {
    const TileRec* rec = GetTile(tile);
    if (rec == nullptr) return false;
    for (const std::int16_t next : HexNeighbours(tile)) {
        const TileRec* sea = GetTile(next);
        if (sea == nullptr || sea->fTerrain != kTerrainSea) continue;
        if (!WorldHooks().ZoneBlockaded(sea->fOwner, rec->fOwner)) return true;
        break;
    }
    // Blockaded or inland: a river through the owner's own land may still lead out.
    if (gOcean == nullptr || !RiverReachesSeaAtHome(tile)) return false;
    const TileRec* mouth = GetTile(gOcean->RiverMouth(tile));
    return mouth != nullptr && !WorldHooks().ZoneBlockaded(mouth->fOwner, rec->fOwner);
}
