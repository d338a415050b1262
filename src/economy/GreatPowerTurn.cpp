// The great power's economy turn outside the market: the rail network that joins its towns
// to the capital, the transport supply and allotment, provinces developing with age,
// deliveries to the warehouse and the settlement of trades, and the setting-up of a new
// power's capital.

#include <cstdint>
#include <utility>
#include <vector>

#include "economy/GreatPower.h"
#include "map/HexGeometry.h"
#include "map/MapMgr.h"
#include "map/MapRecords.h"
#include "map/Town.h"

namespace {

// The towns of a power's list, in list order (none for a missing list).
template <class Visit> void ForEachTown(TList* towns, Visit visit) {
    if (towns == nullptr) return;
    for (int32_t i = 1; i <= towns->GetCount(); ++i) {
        if (auto* town = dynamic_cast<TTown*>(towns->At(i))) visit(*town);
    }
}

bool Marked(const TGreatPower::TRailMarks& marks, int tile) {
    return TileOnMap(tile) && static_cast<size_t>(tile) < marks.size() && marks[static_cast<size_t>(tile)] != 0;
}

} // namespace

void TGreatPower::FloodRail(TRailMarks& marks, int16_t tile) const {
    if (gMapMgr == nullptr || !TileOnMap(tile) || marks.size() < static_cast<size_t>(HexGrid::kTiles)) return;
    // Depth first, as a walk that goes on along the first branch of a tile and floods the
    // others first, in direction order: the branches are stacked so that the first comes
    // off last. A tile reached twice is skipped when it comes off.
    std::vector<int16_t> pending{tile};
    while (!pending.empty()) {
        const int16_t here = pending.back();
        pending.pop_back();
        if (marks[static_cast<size_t>(here)] != 0) continue;
        marks[static_cast<size_t>(here)] = 1;
        const TileRec* rec = gMapMgr->GetTile(here);
        if (rec == nullptr) continue;
        std::vector<int16_t> branches;
        const auto neighbours = HexNeighbours(here);
        for (int d = 0; d < 6; ++d) {
            if ((rec->fRailLinks & HexDirectionBit(d)) == 0) continue;
            const int16_t next = neighbours[static_cast<size_t>(d)];
            const TileRec* nextRec = gMapMgr->GetTile(next);
            if (nextRec == nullptr || nextRec->fOwner != fId || marks[static_cast<size_t>(next)] != 0) continue;
            branches.push_back(next);
        }
        if (branches.empty()) continue;
        pending.push_back(branches.front());
        for (size_t i = branches.size(); i-- > 1;) pending.push_back(branches[i]);
    }
}

void TGreatPower::MarkConnectedTowns(TRailMarks* out) {
    if (fCity == nullptr) return;
    TRailMarks marks(static_cast<size_t>(HexGrid::kTiles), 0);

    const TTown* capital = nullptr;
    ForEachTown(fTowns, [&](const TTown& town) {
        if (capital == nullptr && town.Tile() == fCapitalTile) capital = &town;
    });
    bool sea = capital != nullptr && capital->HasOpenPort();
    if (!sea) {
        if (TileOnMap(fCapitalTile)) FloodRail(marks, static_cast<int16_t>(fCapitalTile));
        ForEachTown(fTowns, [&](const TTown& town) {
            if (Marked(marks, town.Tile()) && town.HasOpenPort()) sea = true;
        });
    }
    if (sea) {
        ForEachTown(fTowns, [&](const TTown& town) {
            if (town.HasOpenPort() && town.HasDepot() && !Marked(marks, town.Tile())) FloodRail(marks, town.Tile());
        });
    }
    ForEachTown(fTowns, [&](TTown& town) {
        const bool open = town.HasOpenPort();
        town.SetConnected((Marked(marks, town.Tile()) && town.HasDepot()) || (open && sea));
        if (out != nullptr && open && sea && TileOnMap(town.Tile())) marks[static_cast<size_t>(town.Tile())] = 1;
    });
    if (out != nullptr) *out = std::move(marks);
}
