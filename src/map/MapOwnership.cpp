// The map manager's ownership of the world: who owns each tile and province, capitals,
// towns with their depots and ports, forts, rail, service areas and the way to the sea.

#include "economy/GreatPower.h"
#include "framework/Lists.h"
#include "map/HexGeometry.h"
#include "map/MapMgr.h"
#include "map/Ocean.h"
#include "map/Town.h"

namespace {

bool IsSeaTile(const TileRec* rec) { return rec != nullptr && rec->fTerrain == kTerrainSea; }

// The tile's river reaches the sea or the map edge through its owner's land only.
bool RiverReachesSeaAtHome(int tile) {
    const TileRec* rec = gMapMgr != nullptr ? gMapMgr->GetTile(tile) : nullptr;
    return rec != nullptr && rec->fRiver != 0 && gOcean != nullptr && gOcean->RiverCrossesForeignLand(tile) == 0;
}

} // namespace

TTown* TMapMgr::FindTown(int tile) const {
    const TileRec* rec = GetTile(tile);
    if (rec == nullptr || rec->fOwner > kLastGreatPower) return nullptr;
    const TGreatPower* power = GreatPowerCountry(rec->fOwner);
    TList* towns = power != nullptr ? power->Towns() : nullptr;
    if (towns == nullptr) return nullptr;
    for (std::int32_t i = 1; i <= towns->GetCount(); ++i) {
        auto* town = dynamic_cast<TTown*>(towns->At(i));
        if (town != nullptr && town->Tile() == tile) return town;
    }
    return nullptr;
}

bool TMapMgr::HasSeaAccess(int tile) const {
    const TileRec* rec = GetTile(tile);
    if (rec == nullptr) return false;
    if (rec->fTerrain != kTerrainHills && rec->fTerrain != kTerrainMountains) {
        for (const std::int16_t next : HexNeighbours(tile))
            if (IsSeaTile(GetTile(next))) return true;
    }
    return RiverReachesSeaAtHome(tile);
}

bool TMapMgr::HasOwnSeaAccess(int tile) const {
    const TileRec* rec = GetTile(tile);
    if (rec == nullptr) return false;
    // A sea tile is the tile's own way out when every country's land beside it is the
    // tile owner's (land of no owner counts as foreign).
    const auto seaIsOwn = [&](int sea) {
        for (const std::int16_t shore : HexNeighbours(sea)) {
            const TileRec* land = GetTile(shore);
            if (land == nullptr) continue;
            const bool foreign = land->fOwner == kOwnerNone || (land->fOwner < kFirstSeaZoneOwner && land->fOwner != rec->fOwner);
            if (foreign) return false;
        }
        return true;
    };
    if (rec->fTerrain != kTerrainHills && rec->fTerrain != kTerrainMountains) {
        for (const std::int16_t next : HexNeighbours(tile))
            if (IsSeaTile(GetTile(next)) && seaIsOwn(next)) return true;
    }
    return RiverReachesSeaAtHome(tile);
}
