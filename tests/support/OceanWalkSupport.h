#pragma once
// What the walks on the overview map share: a fleet of the player's first warships in a
// sea zone off its coast, and a free sea tile of a zone the selected fleet can reach.

#include <cstdint>

#include "map/HexGeometry.h"
#include "map/MapMgr.h"
#include "map/Ocean.h"
#include "military/Ship.h"
#include "screens/map/OceanDialog.h"

// Two warships of the newest class of line 0 for the power in the first sea zone along its
// coast that has a label; the ocean then shows the labels of the zones with loose ships.
// Null when the power has no such zone or the ships cannot be made.
inline TZone* LaunchFleetOffCoast(std::int16_t power) {
    if (gOcean == nullptr || gMapMgr == nullptr) return nullptr;
    TZone* home = nullptr;
    for (TZone* zone : gOcean->fZones)
        if (zone && !home && !zone->IsPortZone() && zone->HasPresence(power) && TileOnMap(zone->fCentreTile)) home = zone;
    if (home == nullptr) return nullptr;
    for (const char* name : {"Resolve", "Tenacity"})
        if (NewShip(NewestShipClassOfLine(0), home, power, name) == nullptr) return nullptr;
    gOcean->UpdateSeaZoneVisibility();
    return home;
}

// A sea tile shown on the overview, of a sea zone other than `home` that the selected fleet
// reaches, with no marker on it; -1 when none. `zone` takes the tile's zone.
inline std::int16_t ReachableSeaTile(TOceanDialog& overview, const TZone* home, TZone*& zone) {
    for (std::int16_t tile = 0; tile < HexGrid::kTiles; ++tile) {
        const TileRec* rec = gMapMgr->GetTile(tile);
        TZone* found = rec->fProvince < 0 ? gOcean->TileToSeaZone(tile) : nullptr;
        if (found == nullptr || found == home || found->IsPortZone() || found->fReach <= 0 ||
            rec->fMarker != kMarkerNone || !overview.IsTileVisible(tile))
            continue;
        zone = found;
        return tile;
    }
    return -1;
}

// The centre of a tile's cell in the overview's coordinates.
inline Point OverviewCellCentre(TOceanDialog& overview, std::int16_t tile) {
    std::int16_t top = 0, left = 0;
    overview.TileToView(tile, overview.fScroll, top, left, 4);
    return Point{left + TOceanDialog::kTile / 2, top + TOceanDialog::kTile / 2};
}
