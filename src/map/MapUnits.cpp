// The map manager's questions about the civilians on the tiles.

#include <utility>
#include <vector>

#include "map/HexGeometry.h"
#include "map/MapMgr.h"
#include "map/MapRecords.h"
#include "map/Unit.h"

namespace {

// The civilians of the tile's list, walked from its head.
template <class Visit> TCivUnit* FindOnTile(const TileRec* rec, Visit&& matches) {
    for (TCivUnit* unit = rec != nullptr ? rec->fCivilians : nullptr; unit != nullptr; unit = unit->NextOnTile()) {
        if (matches(*unit)) return unit;
    }
    return nullptr;
}

} // namespace

TCivUnit* TMapMgr::FindCivUnitOf(int tile, int power) {
    return FindOnTile(GetTile(tile), [power](const TCivUnit& unit) { return unit.Owner() == power; });
}

bool TMapMgr::HasCivUnitOfKind(int tile, int kind) {
    return FindOnTile(GetTile(tile), [kind](const TCivUnit& unit) { return unit.Kind() == kind; }) != nullptr;
}

bool TMapMgr::HasCivUnitWithOrder(int tile, int kind, int order) {
    return FindOnTile(GetTile(tile), [kind, order](const TCivUnit& unit) {
               return unit.Kind() == kind && unit.Order() == order;
           }) != nullptr;
}

int TMapMgr::FindFreeTileNear(int tile, bool allowProvinceCapital) {
    const TileRec* start = GetTile(tile);
    if (start == nullptr) return -1;
    const int owner = start->fOwner;
    auto isFree = [&](int t) {
        if (FindCivUnitOf(t, owner) != nullptr) return false;
        const ProvinceRec* province = TileProvince(t);
        return allowProvinceCapital || province == nullptr || province->fCapitalTile != t;
    };

    // Depth first, each tile's neighbours in the order NE..NW: a stack of tiles with the
    // direction each goes on with.
    std::vector<bool> visited(static_cast<size_t>(HexGrid::kTiles), false);
    std::vector<std::pair<int, int>> path;
    visited[static_cast<size_t>(tile)] = true;
    if (isFree(tile)) return tile;
    path.emplace_back(tile, 0);
    while (!path.empty()) {
        auto& [at, direction] = path.back();
        if (direction == 6) {
            path.pop_back();
            continue;
        }
        const int next = HexNeighbours(at)[static_cast<size_t>(direction++)];
        const TileRec* rec = GetTile(next);
        if (rec == nullptr || rec->fOwner != owner || visited[static_cast<size_t>(next)]) continue;
        visited[static_cast<size_t>(next)] = true;
        if (isFree(next)) return next;
        path.emplace_back(next, 0);
    }
    return -1;
}

void TMapMgr::ComputeCivilianPresence() {
    for (TileRec& rec : fTiles) rec.fCivilianPresence = 0;
    for (int tile = 0; tile < static_cast<int>(fTiles.size()); ++tile) {
        const TileRec& rec = fTiles[static_cast<size_t>(tile)];
        if (rec.fOwner > kLastCountry) continue;
        for (const TCivUnit* unit = rec.fCivilians; unit != nullptr; unit = unit->NextOnTile()) {
            if (unit->Owner() < kFirstGreatPower || unit->Owner() > kLastGreatPower) continue;
            const auto bit = static_cast<std::uint8_t>(1u << unit->Owner());
            fTiles[static_cast<size_t>(tile)].fCivilianPresence |= bit;
            for (const int16_t near : HexNeighbours(tile)) {
                if (TileRec* around = GetTile(near)) around->fCivilianPresence |= bit;
            }
        }
    }
}
