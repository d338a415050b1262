// The map manager's questions about the civilians on the tiles, and the order of the
// units in each location's list that the saved game's supplement keeps.

#include <utility>
#include <vector>

#include "economy/Country.h"
#include "economy/GreatPower.h"
#include "economy/RecordIo.h"
#include "framework/Lists.h"
#include "map/HexGeometry.h"
#include "map/MapMgr.h"
#include "map/MapRecords.h"
#include "map/Unit.h"

namespace {

// The civilians of the tile's list, walked from its head.
template <class Visit> TCivUnit* FindOnTile(const TileRec* rec, Visit&& matches) {
    // A null record is walked as an empty list, so callers may pass GetTile's answer straight in.
    for (TCivUnit* unit = rec != nullptr ? rec->fCivilians : nullptr; unit != nullptr; unit = unit->NextOnTile()) {
        if (matches(*unit)) return unit;
    }
    return nullptr;
}

} // namespace

// With several civilians of one power on the tile, the one nearest the head of the list is
// returned, so the list order kept by the supplement matters here.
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

// Searches the connected area of tiles that share the start tile's owner and returns the first
// free one in depth-first order, which need not be the nearest. Gives -1 for a tile without a
// record or when the whole area is taken.
int TMapMgr::FindFreeTileNear(int tile, bool allowProvinceCapital) {
    const TileRec* start = GetTile(tile);
    if (start == nullptr) return -1;
    const int owner = start->fOwner;
    auto isFree = [&](int t) {
        // Only the tile owner's own civilians occupy a tile; a unit of another power does not.
        if (FindCivUnitOf(t, owner) != nullptr) return false;
        // A tile without a province passes even when province capitals are refused.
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
        // Both names refer into the vector's last element, so neither may be used after the
        // emplace_back below, which can move the storage.
        auto& [at, direction] = path.back();
        // All six sides have been tried, so the walk goes back to the tile it came from, which
        // resumes at its own stored direction.
        if (direction == 6) {
            path.pop_back();
            continue;
        }
        // The direction advances before the step is judged, so a refused or exhausted neighbour is
        // not tried again from this tile.
        const int next = HexNeighbours(at)[static_cast<size_t>(direction++)];
        const TileRec* rec = GetTile(next);
        // The record is tested first because a step off the map yields no valid index into
        // visited.
        if (rec == nullptr || rec->fOwner != owner || visited[static_cast<size_t>(next)]) continue;
        // Marking on discovery puts a tile on the stack at most once, which also guarantees that
        // the loop ends.
        visited[static_cast<size_t>(next)] = true;
        if (isFree(next)) return next;
        path.emplace_back(next, 0);
    }
    return -1;
}

void TMapMgr::ComputeCivilianPresence() {
    // Cleared in a pass of its own: the main loop writes to neighbours on both sides of the
    // current tile, so clearing there would wipe bits already spread.
    for (TileRec& rec : fTiles) rec.fCivilianPresence = 0;
    for (int tile = 0; tile < static_cast<int>(fTiles.size()); ++tile) {
        const TileRec& rec = fTiles[static_cast<size_t>(tile)];
        if (rec.fOwner > kLastCountry) continue;
        for (const TCivUnit* unit = rec.fCivilians; unit != nullptr; unit = unit->NextOnTile()) {
            // The range test also bounds the shift below, since the mask is a single byte.
            if (unit->Owner() < kFirstGreatPower || unit->Owner() > kLastGreatPower) continue;
            const auto bit = static_cast<std::uint8_t>(1u << unit->Owner());
            fTiles[static_cast<size_t>(tile)].fCivilianPresence |= bit;
            // A civilian marks its own tile and the tiles around it: one of power 3 sets bit 8 on
            // up to seven tiles.
            for (const int16_t near : HexNeighbours(tile)) {
                if (TileRec* around = GetTile(near)) around->fCivilianPresence |= bit;
            }
        }
    }
}

// --- the order of the units in their locations' lists -------------------------------------

namespace {

// The list of the owner's units of this kind: the army for land units, the civilians.
const TList* OwnerList(const TMilitaryUnit*, int16_t owner) {
    // The unnamed pointer only selects the overload by unit type and is never read, so ReadLists
    // can pass null.
    const TCountry* country = Country(owner);
    return country != nullptr ? &country->Army() : nullptr;
}
const TList* OwnerList(const TCivUnit*, int16_t owner) {
    const TGreatPower* power = GreatPowerCountry(owner);
    return power != nullptr ? &power->Civilians() : nullptr;
}

// 1-based; 0 when the unit is not in the list.
int32_t PlaceIn(const TList& list, const TUnit* unit) {
    for (int32_t i = 1; i <= list.GetCount(); ++i) {
        if (list.At(i) == unit) return i;
    }
    return 0;
}

// The locations whose lists hold two units or more, each with its units.
template <class U, class Head> void WriteLists(TStream& stream, int32_t locations, Head&& head) {
    // Gathered before anything is written, because the number of lists goes out ahead of the
    // lists.
    std::vector<std::pair<int16_t, std::vector<const U*>>> lists;
    for (int32_t location = 0; location < locations; ++location) {
        std::vector<const U*> units;
        for (const U* unit = head(location); unit != nullptr; unit = static_cast<const U*>(unit->fNextUnit)) {
            units.push_back(unit);
        }
        // A list of one unit has only one possible order, so nothing needs to be saved for it.
        if (units.size() >= 2) lists.emplace_back(static_cast<int16_t>(location), std::move(units));
    }
    stream.WriteLong(static_cast<int32_t>(lists.size()));
    for (const auto& [location, units] : lists) {
        stream.WriteShort(location);
        stream.WriteShort(static_cast<int16_t>(units.size()));
        for (const U* unit : units) {
            // A unit is stored as its owner and its place in that owner's list, since a pointer
            // means nothing after loading.
            const TList* list = OwnerList(unit, unit->Owner());
            stream.WriteShort(unit->Owner());
            stream.WriteShort(static_cast<int16_t>(list != nullptr ? PlaceIn(*list, unit) : 0));
        }
    }
}

// Reads back what WriteLists wrote. Places are resolved through the owners' lists, so those must
// already be loaded, in the order they had at saving.
template <class U> std::vector<std::pair<int16_t, std::vector<U*>>> ReadLists(TStream& stream, int32_t locations) {
    const int32_t count = stream.ReadLong();
    // Each location is written at most once, so there cannot be more lists than locations.
    CheckRecord(count >= 0 && count <= locations);
    std::vector<std::pair<int16_t, std::vector<U*>>> lists;
    for (int32_t n = 0; n < count; ++n) {
        const int16_t location = stream.ReadShort();
        const int16_t size = stream.ReadShort();
        CheckRecord(location >= 0 && location < locations && size >= 0);
        std::vector<U*> units;
        for (int16_t i = 0; i < size; ++i) {
            const int16_t owner = stream.ReadShort();
            const int16_t place = stream.ReadShort();
            const TList* list = OwnerList(static_cast<const U*>(nullptr), owner);
            CheckRecord(list != nullptr && place >= 1 && place <= list->GetCount());
            // The cast gives null for an object of another type. The unit must also stand at the
            // location whose list names it.
            auto* unit = dynamic_cast<U*>(static_cast<TObject*>(list->At(place)));
            CheckRecord(unit != nullptr && unit->Location() == location);
            units.push_back(unit);
        }
        lists.emplace_back(location, std::move(units));
    }
    return lists;
}

} // namespace

// Province lists go first and tile lists second; ReadSupplement depends on the same order.
void TMapMgr::WriteSupplement(TStream& stream) {
    WriteSupplementPart(stream, [this](TStream& part) {
        WriteLists<TMilitaryUnit>(part, static_cast<int32_t>(fProvinces.size()),
                                  [this](int32_t p) { return fProvinces[static_cast<size_t>(p)].fUnits; });
        WriteLists<TCivUnit>(part, static_cast<int32_t>(fTiles.size()),
                             [this](int32_t t) { return fTiles[static_cast<size_t>(t)].fCivilians; });
    });
}

void TMapMgr::ReadSupplement(TStream& stream) {
    ReadSupplementPart(stream, [this](TStream& part) {
        // Both parts are read and checked before any relinking, so a bad tile record is met while
        // the lists are still untouched.
        const auto provinces = ReadLists<TMilitaryUnit>(part, static_cast<int32_t>(fProvinces.size()));
        const auto tiles = ReadLists<TCivUnit>(part, static_cast<int32_t>(fTiles.size()));
        for (const auto& [province, units] : provinces) CheckRecord(RelinkProvinceUnits(province, units));
        for (const auto& [tile, units] : tiles) CheckRecord(RelinkTileCivilians(tile, units));
    });
}
