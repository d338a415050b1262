/*
 * Models the sea as a graph of zones, with port zones attached to the sea zone of their anchorage.
 * Constructing a zone gives it the next id and puts it on a global list; ids index the distance
 * table, while tile owner codes index the ocean's own sea zones. CreateZones makes the sea zones
 * and picks their label tiles, the link steps then fill neighbours and coasts, and naming has to
 * follow because it counts them. Ships set presence bits, which decide the labels and fleet flags
 * written into the map's tile markers. The reach field serves both movement range and distance
 * spreading, so each use needs its own reset first.
 */
#include "map/Ocean.h"

#include "services/Names.h"
#include "framework/Failure.h"
#include "framework/Random.h"
#include "map/HexGeometry.h"
#include "map/MapMgr.h"
#include "map/Rivers.h"
#include "map/WorldHooks.h"
#include "military/Admiral.h"
#include "military/Ship.h"
#include "military/TaskForce.h"

#include <algorithm>
#include <any>
#include <array>
#include <deque>
#include <limits>
#include <utility>

// Head of a doubly linked list of sea and port zones together, newest first. The constructor and
// destructor keep it up to date.
TZone* gZoneList = nullptr;
// Also the side length of the distance table. Freeing a zone does not lower it, so ids can have
// gaps.
std::int16_t gNextZoneId = 0;
TOcean* gOcean = nullptr;

KV_IMPLEMENT_CLASS(TZone, TObject)
KV_IMPLEMENT_CLASS(TPortZone, TZone)
KV_IMPLEMENT_CLASS(TOcean, TObject)

namespace {

// ---- The distance table ------------------------------------------------------------------
//
// Zone-step distances by zone id, N x N for N = the id counter, filled one row per spread
// on first use. Entries hold 16 bits: kNotComputed before the row was spread, kUnreachable
// when no way by sea exists.
constexpr std::int16_t kNotComputed = -1;
constexpr std::int16_t kUnreachable = std::numeric_limits<std::int16_t>::max();
std::vector<std::int16_t> gZoneDistances;
int gZoneDistanceSize = -1; // not yet set

// Even entries stand before the name and odd ones after it, with the space included; GetName
// relies on that parity.
const char* const kZoneKindWords[kZoneKindCount] = {
    "Lake ", " Lake", "Gulf of ", " Bay", "Strait of ", " Channel", "Sea of ", " Sea",
    "Ocean of ", " Ocean"};

// ---- Map access --------------------------------------------------------------------------

TileRec* MapTile(int tile) { return gMapMgr ? gMapMgr->GetTile(tile) : nullptr; }

// A missing tile counts as neither sea nor land, and a tile whose terrain is not set is not land
// either.
bool IsSea(const TileRec* t) { return t && t->fTerrain == kTerrainSea; }
bool IsLand(const TileRec* t) {
    return t && t->fTerrain != kTerrainSea && t->fTerrain != kTerrainNotSet;
}
// A sea tile of any sea zone.
bool InSeaZone(const TileRec* t) {
    return IsSea(t) && t->fOwner >= kFirstSeaOwnerCode && t->fOwner != kOwnerNone;
}

int Step(int tile, int d) { return HexStep(tile, d, MapIsFixed()); }

void SetMarker(int tile, int value) {
    if (TileRec* t = MapTile(tile))
        t->fMarker = static_cast<TTileMarker>(value);
}

void PlaceFleetFlag(const TZone& zone, int power) {
    const int tile = zone.FindMarkerTileAtAnchor();
    if (tile < 0)
        return;
    // The marker takes the tile out of later searches, so the next power's flag lands on another
    // tile.
    SetMarker(tile, kMarkerFirstFleetFlag + power);
    WorldHooks().ShowMapTile(tile);
}

// The flags of every present power other than the local player, in the order local + 1,
// local + 2, ... (modulo 7).
void PlaceOtherFlags(const TZone& zone, int local) {
    // Starting at 1 leaves the local player out: for local 5 the order is 6, 0, 1, 2, 3, 4.
    for (int i = 1; i < 7; ++i) {
        const int power = (local + i) % 7;
        if (zone.fPresence & (1 << power))
            PlaceFleetFlag(zone, power);
    }
}

// Links are kept on both sides; DistanceTo counts on this when it fills the table in both
// directions.
void Link(TZone* a, TZone* b) {
    a->AddNeighbour(b);
    b->AddNeighbour(a);
}

// Removes every reference to the zone from the other zones' neighbour lists, then frees it.
void UnlinkAndFree(TZone* zone) {
    // Goes over the whole zone list and not just this zone's neighbours, so a one-sided reference
    // is removed too and no pointer to the freed zone stays behind.
    for (TZone* z = gZoneList; z; z = z->fNext)
        std::erase(z->fNeighbourZones, zone);
    zone->Free();
}

// Zone-step distances from one zone to every zone, by breadth-first search.
std::vector<std::int16_t> DistancesFrom(const TZone* from, int size) {
    std::vector<std::int16_t> distance(static_cast<std::size_t>(size), kUnreachable);
    if (from->fId < 0 || from->fId >= size)
        return distance;
    distance[static_cast<std::size_t>(from->fId)] = 0;
    std::deque<const TZone*> queue{from};
    while (!queue.empty()) {
        const TZone* z = queue.front();
        queue.pop_front();
        const std::int16_t next = static_cast<std::int16_t>(distance[static_cast<std::size_t>(z->fId)] + 1);
        for (const TZone* n : z->fNeighbourZones) {
            if (n->fId < 0 || n->fId >= size)
                continue;
            std::int16_t& d = distance[static_cast<std::size_t>(n->fId)];
            // Every link costs one step, so the first visit already has the shortest distance and
            // a zone is queued only once.
            if (d == kUnreachable) {
                d = next;
                queue.push_back(n);
            }
        }
    }
    return distance;
}

// Follows a river from a tile out through one side. Ends at a sea tile (the answer), at
// a step off the map (`leftMap`), or without an answer at a tile with no river piece, a
// piece not facing back, a source or mouth, or after 100 steps. Calls `onTile` for each
// river tile passed; a true answer from it stops the walk.
template <class OnTile>
int FollowRiver(int tile, int side, bool& leftMap, OnTile onTile) {
    leftMap = false;
    int d = side;
    // The limit ends the walk on a river that closes into a ring.
    for (int steps = 0; steps < 100; ++steps) {
        const int next = Step(tile, d);
        const TileRec* t = MapTile(next);
        if (!t) {
            leftMap = true;
            return -1;
        }
        if (IsSea(t))
            return next;
        const int piece = RiverArtPiece(t->fRiver);
        if (piece < 0)
            return -1;
        int a = 0, b = 0;
        RiverPieceSides(piece, a, b);
        // Moving east enters the next tile by its west side. A piece joining west and southeast
        // then leads on southeast, while one without a west side does not connect.
        const int back = HexOpposite(d);
        if (back != a && back != b)
            return -1;
        if (onTile(*t))
            return -1;
        d = back == a ? b : a;
        tile = next;
    }
    return -1;
}

// The two sides of the tile's river piece; false without a piece.
bool PieceSidesOf(int tile, int& a, int& b) {
    const TileRec* t = MapTile(tile);
    const int piece = t ? RiverArtPiece(t->fRiver) : -1;
    if (piece < 0)
        return false;
    RiverPieceSides(piece, a, b);
    return true;
}

// The sea zone a sea tile belongs to by its owner code, whatever port marker it carries.
TZone* OwningSeaZone(const TOcean& ocean, int tile) {
    const TileRec* t = MapTile(tile);
    if (!IsSea(t))
        return nullptr;
    // The number is checked against the zones that exist, so a code left on a tile without its
    // zone gives null.
    const int n = SeaZoneNumber(t->fOwner);
    return n >= 0 && n < static_cast<int>(ocean.fZones.size()) ? ocean.fZones[static_cast<std::size_t>(n)] : nullptr;
}

} // namespace

const char* ZoneKindWord(int kind) {
    return kind >= 0 && kind < kZoneKindCount ? kZoneKindWords[kind] : "";
}

const std::vector<std::string>& BuiltInSeaZoneNames() {
    static const std::vector<std::string> names = {
        "Mariven", "Halcyon", "Corvane",  "Tessaly", "Brennock", "Ostrel",  "Valdane",
        "Saltmere", "Kestrel", "Morwenna", "Ishara", "Penhallow", "Dravos"};
    return names;
}

// Leaves the zone list alone, so the list must be emptied, detached or replaced along with this
// call; otherwise new zones would repeat the ids of living ones.
void ResetZoneGlobals() {
    gNextZoneId = 0;
    gZoneDistances.clear();
    gZoneDistanceSize = -1;
}

int GetZoneId(const TZone* zone) { return zone ? zone->fId : -1; }

TZone* FindZone(int id) {
    if (id < 0)
        return nullptr;
    for (TZone* z = gZoneList; z; z = z->fNext)
        if (z->fId == id)
            return z;
    return nullptr;
}

// Accepts a zone of either kind and searches after it, so a loop must fetch the next port before
// freeing the current one.
TPortZone* NextPortZone(const TZone* zone) {
    for (TZone* z = zone ? zone->fNext : nullptr; z; z = z->fNext)
        if (z->IsPortZone())
            return static_cast<TPortZone*>(z);
    return nullptr;
}

TPortZone* FirstPortZone() {
    for (TZone* z = gZoneList; z; z = z->fNext)
        if (z->IsPortZone())
            return static_cast<TPortZone*>(z);
    return nullptr;
}

// The port, its anchorage and its label tile all lead to the same zone.
TPortZone* FindPortZone(int tile) {
    for (TPortZone* p = FirstPortZone(); p; p = NextPortZone(p))
        if (p->fAnchorTile == tile || p->fCentreTile == tile || p->fPortTile == tile)
            return p;
    return nullptr;
}

// ---- TZone ---------------------------------------------------------------------------------

TZone::TZone() : fId(gNextZoneId) {
    // Later zones go in front, so three new zones are walked as ids 2, 1, 0 and FirstPortZone
    // finds the newest port.
    ++gNextZoneId;
    fNext = gZoneList;
    if (gZoneList)
        gZoneList->fPrev = this;
    gZoneList = this;
}

TZone::~TZone() {
    // A zone without a predecessor moves the global head only if it is the head, because its list
    // may have been taken out of gZoneList at the time.
    if (fPrev)
        fPrev->fNext = fNext;
    else if (gZoneList == this)
        gZoneList = fNext;
    if (fNext)
        fNext->fPrev = fPrev;
}

void TZone::Init(int ownerCode, int tile) {
    fOwnerCode = static_cast<std::int16_t>(ownerCode);
    // Tile -1 asks for the centre of the owner's area. Without a map it stays -1 and no label is
    // written.
    if (tile == -1 && gMapMgr)
        tile = gMapMgr->CountryCenterTile(ownerCode, 0);
    fAnchorTile = tile;
    fCentreTile = static_cast<std::int16_t>(tile);
    WriteLabelMarkers(false, false);
}

void TZone::WriteLabelMarkers(bool shown, bool notify) {
    if (!MapTile(fCentreTile))
        return;
    // The sign carries visibility: a positive marker is shown, and its negative keeps the place
    // while hidden.
    const int sign = shown ? 1 : -1;
    const std::array<std::pair<int, int>, 3> parts = {{
        {fCentreTile, kMarkerSeaZoneLabel},
        {Step(fCentreTile, kHexNW), kMarkerSeaZoneLabelWest},
        {Step(fCentreTile, kHexNE), kMarkerSeaZoneLabelEast},
    }};
    // The label spans three tiles: the centre and its northwest and northeast neighbours. A side
    // tile off the map is skipped.
    for (const auto& [tile, value] : parts) {
        if (!MapTile(tile))
            continue;
        SetMarker(tile, sign * value);
        if (notify)
            WorldHooks().ShowMapTile(tile);
    }
}

// Picks the kind from the number of neighbours and the presence of a coast, so both lists must be
// filled first. The value a selects a pair of words, from 0 for lake to 4 for ocean.
void TZone::ChooseName() {
    int a = static_cast<int>(fNeighbourZones.size());
    if (a == 2) {
        // Two neighbours that also touch each other leave no passage between separate waters, so
        // the zone counts as having one and becomes a gulf or bay, not a strait.
        const auto& first = fNeighbourZones[0]->fNeighbourZones;
        if (std::find(first.begin(), first.end(), fNeighbourZones[1]) != first.end())
            a = 1;
    }
    if (a > 5)
        a = 4;
    else if (a >= 4)
        a = 3;
    // Without a coast the zone is an ocean whatever its neighbours. With one it is at most a sea:
    // seven neighbours give 4 above and 3 here.
    if (fCoastalProvinces.empty())
        a = 4;
    else if (a == 4)
        a = 3;
    // The random bit chooses between prefix and suffix. With a at 2 the kind is 4 or 5, "Strait of
    // " or " Channel".
    int kind = (NameRandom() & 1) + 2 * a;
    // Seas and oceans use only the suffix form, so kinds 6 and 8 are moved up by one.
    if (kind == 6)
        kind = 7;
    else if (kind == 8)
        kind = 9;
    fKind = static_cast<std::int16_t>(kind);
    // Fifteen of the sixteen bit patterns make up a name; the remaining one takes a built-in name.
    if ((NameRandom() & 15) != 0) {
        fBaseName = RandomName(4);
    } else {
        const auto& names = BuiltInSeaZoneNames();
        fBaseName = names[static_cast<std::size_t>(NameRandom()) % names.size()];
    }
}

void TZone::GetName(std::string& name) const {
    const std::string word = ZoneKindWord(fKind);
    name = (fKind & 1) ? fBaseName + word : word + fBaseName;
}

void TZone::GetTitle(std::string& title) const { GetName(title); }

// A sea zone needs only a reach mark, as left by MarkReachable. The arguments matter in the port
// zone's version.
bool TZone::CanEnter(int /*forceOwner*/, const TZone* /*forceZone*/) const { return fReach > 0; }

namespace {

// The first tile at start, start + 1, start - 1, start + 2, ... that lies on the map, has
// no marker and is a sea tile of some zone; -1 when none.
int FreeSeaTileFrom(int start) {
    for (int k = 0;; ++k) {
        const int up = start + k;
        // The search ends only when both directions have left the map. An index off one end simply
        // has no tile, so the other direction carries on alone.
        const int down = start - k;
        if (up >= HexGrid::kTiles && down < 0)
            return -1;
        for (int tile : {up, down}) {
            if (k == 0 && tile == down)
                continue;
            const TileRec* t = MapTile(tile);
            if (t && t->fMarker == kMarkerNone && InSeaZone(t))
                return tile;
        }
    }
}

} // namespace

// Tiles are numbered row by row, so this centres the search two rows further on in the same
// column.
int TZone::FindMarkerTile() const { return FreeSeaTileFrom(fAnchorTile + 2 * HexGrid::kColumns); }

int TZone::FindMarkerTileAtAnchor() const { return FreeSeaTileFrom(fAnchorTile); }

// Prefers the first tile of this zone that borders the province, and failing that starts one row
// on from the anchor. From there it takes the first tile without a marker, or returns -1.
int TZone::FindTileNear(int province) const {
    int start = -1;
    if (gOcean) {
        for (int tile = 0; tile < HexGrid::kTiles && start < 0; ++tile) {
            // A tile with a port's anchorage or visible label answers with the port zone, so it
            // does not count for the sea zone here.
            if (gOcean->TileToSeaZone(tile) != this)
                continue;
            for (int d = 0; d < 6; ++d) {
                const TileRec* n = MapTile(Step(tile, d));
                // The test on province keeps a negative argument from matching tiles that belong
                // to no province.
                if (n && n->fProvince == province && province >= 0) {
                    start = tile;
                    break;
                }
            }
        }
    }
    if (start < 0)
        start = fAnchorTile + HexGrid::kColumns;
    for (int tile = std::max(start, 0); tile < HexGrid::kTiles; ++tile)
        if (const TileRec* t = MapTile(tile); t && t->fMarker == kMarkerNone)
            return tile;
    return -1;
}

void TZone::ShowLabel(bool visible) {
    const TileRec* centre = MapTile(fCentreTile);
    if (!centre)
        return;
    // Whether the label is shown is read from the sign of the centre's marker; the zone keeps no
    // flag of its own.
    const bool shown = centre->fMarker >= 0;
    if (shown == visible || !WorldHooks().MapViewOpen())
        return;
    WriteLabelMarkers(visible, true);
}

// Null, the zone itself and duplicates are ignored, so callers can offer the same neighbour once
// per border tile.
void TZone::AddNeighbour(TZone* zone) {
    if (!zone || zone == this ||
        std::find(fNeighbourZones.begin(), fNeighbourZones.end(), zone) != fNeighbourZones.end())
        return;
    // Kept in id order: a new world links its zones along the borders it drew and a loaded
    // one tile by tile, and choices that take the first of equal neighbours must come out
    // the same either way.
    const auto at = std::find_if(fNeighbourZones.begin(), fNeighbourZones.end(),
                                 [&](const TZone* z) { return z->fId > zone->fId; });
    fNeighbourZones.insert(at, zone);
}

bool TZone::TouchesProvince(int province) const {
    return std::find(fCoastalProvinces.begin(), fCoastalProvinces.end(), province) !=
           fCoastalProvinces.end();
}

// Ships in the zone count, and so does owning a province on its coast. The fPresence bits alone
// record only the ships.
bool TZone::HasPresence(int power) const {
    if (power < 0 || power > kLastGreatPower)
        return false;
    if (fPresence & (1 << power))
        return true;
    if (!gMapMgr)
        return false;
    return std::any_of(fCoastalProvinces.begin(), fCoastalProvinces.end(), [&](int p) {
        const ProvinceRec* r = gMapMgr->GetProvince(p);
        return r && r->fOwner == power;
    });
}

void TZone::AddPresence(int power) {
    if (power < 0 || power > kLastGreatPower)
        return;
    // Flags are drawn only when the bit is newly set, so a second fleet of the same power adds no
    // second flag.
    const int local = WorldHooks().LocalPlayer();
    const bool localValid = local >= 0 && local <= kLastGreatPower;
    if (!(fPresence & (1 << power))) {
        fPresence = static_cast<std::int16_t>(fPresence | (1 << power));
        if (localValid && HasPresence(local)) {
            // On the local player's arrival the flags of the powers already present appear.
            // Another power's arrival in waters the local player can see adds just that one flag.
            if (power == local) {
                ShowLabel(true);
                PlaceOtherFlags(*this, local);
            } else {
                PlaceFleetFlag(*this, power);
            }
        }
    }
    // The label follows loose ships and not mere presence: owning a coast does not show it.
    ShowLabel(localValid && (fPresence & (1 << local)) && HasLooseShips(local));
}

bool TZone::HasLooseShips(int power) const {
    if (power < 0)
        power = WorldHooks().LocalPlayer();
    // The presence bit is tested first, so the ships are searched only where the power has some.
    if (power < 0 || power > kLastGreatPower || !(fPresence & (1 << power)))
        return false;
    return WorldHooks().HasLooseShip(fId, power);
}

std::int32_t TZone::AverageCoastValue() const {
    if (!gMapMgr || fCoastalProvinces.empty())
        return 0;
    // Summed in 64 bits so that many large values cannot overflow. Provinces without a record do
    // not count in the divisor: 10 and 15 average to 12.
    std::int64_t sum = 0;
    int count = 0;
    for (int p : fCoastalProvinces)
        if (const ProvinceRec* r = gMapMgr->GetProvince(p)) {
            sum += r->fValue;
            ++count;
        }
    return count ? static_cast<std::int32_t>(sum / count) : 0;
}

TZone* TZone::MostHostileNeighbour(int country) const {
    TZone* best = nullptr;
    // Starting at -1 lets a neighbour with no enemies be chosen, so null comes back only when no
    // neighbour is eligible. Ties go to the first, which is the lowest id.
    int bestCount = -1;
    for (TZone* z : fNeighbourZones) {
        // Only ports owned by the country itself are considered.
        if (z->IsPortZone() && !z->IsPortOwnedBy(country))
            continue;
        int hostile = 0;
        for (int g = 0; g <= kLastGreatPower; ++g)
            if ((z->fPresence & (1 << g)) && WorldHooks().AtWar(g, country))
                ++hostile;
        if (hostile > bestCount) {
            best = z;
            bestCount = hostile;
        }
    }
    return best;
}

bool TZone::IsBlockadedAgainst(int country) const {
    for (int g = 0; g <= kLastGreatPower; ++g)
        if (g != country && WorldHooks().AtWar(g, country) && WorldHooks().HasPatrolShip(fId, g))
            return true;
    return false;
}

void TZone::MarkReachable(int steps, bool markCoasts) {
    // Each zone ends with fReach = 1 + the most steps left on arriving there; a zone whose
    // mark already exceeds the steps left is not entered. Breadth-first, so each zone is
    // first met with the most steps it can have left.
    if (steps < fReach)
        return;
    std::deque<std::pair<TZone*, int>> queue{{this, steps}};
    while (!queue.empty()) {
        auto [z, left] = queue.front();
        queue.pop_front();
        // Several zones may queue the same one before it is marked. The later entries end here,
        // since the mark is then one above their steps.
        if (left < z->fReach)
            continue;
        // With 2 steps the start gets 3, its neighbours 2 and the next ring 1, which leaves 0 to
        // mean not reached.
        z->fReach = static_cast<std::int16_t>(std::min(left + 1, 0x7FFF));
        if (left > 0)
            for (auto it = z->fNeighbourZones.rbegin(); it != z->fNeighbourZones.rend(); ++it)
                if (left - 1 >= (*it)->fReach)
                    queue.emplace_back(*it, left - 1);
    }
    // Marks the coast of the starting zone only, not those of the zones reached.
    if (steps > 0 && markCoasts && gMapMgr)
        for (int p : fCoastalProvinces)
            if (ProvinceRec* r = gMapMgr->GetProvince(p))
                r->fReachMark = 1;
}

// With -1 it forgets earlier distances and starts at 0 from this zone. Any other value adds this
// zone as a further source at that distance, and each zone keeps the smaller result.
void TZone::SpreadDistance(int steps) {
    if (steps == -1) {
        for (TZone* z = gZoneList; z; z = z->fNext)
            z->fReach = kReachUnset;
        steps = 0;
    }
    if (steps >= fReach)
        return;
    fReach = static_cast<std::int16_t>(steps);
    std::deque<TZone*> queue{this};
    while (!queue.empty()) {
        TZone* z = queue.front();
        queue.pop_front();
        // Only an improvement is written and queued, so spreading stops where an earlier source is
        // at least as near.
        const int next = z->fReach + 1;
        for (auto it = z->fNeighbourZones.rbegin(); it != z->fNeighbourZones.rend(); ++it)
            if (next < (*it)->fReach) {
                (*it)->fReach = static_cast<std::int16_t>(next);
                queue.push_back(*it);
            }
    }
}

// Steps between two zones, or -1 when there is no way or an id is out of range. Filled rows are
// not refreshed when links change, so the links should be complete before the first call.
int TZone::DistanceTo(const TZone* other) const {
    if (!other)
        return -1;
    if (other == this)
        return 0;
    const int size = gNextZoneId;
    if (fId < 0 || fId >= size || other->fId < 0 || other->fId >= size)
        return -1;
    if (size > kMaxZoneIds) { // too many ids to keep a table: spread every time
        const std::int16_t d = DistancesFrom(this, size)[static_cast<std::size_t>(other->fId)];
        return d == kUnreachable ? -1 : d;
    }
    // A new zone raises the id counter and so changes the row length; all rows are then dropped
    // and filled again on demand.
    if (gZoneDistanceSize != size) {
        gZoneDistances.assign(static_cast<std::size_t>(size) * static_cast<std::size_t>(size), kNotComputed);
        gZoneDistanceSize = size;
    }
    // Row by the first id, column by the second: with size 40 the way from 3 to 5 lies at 3 * 40 +
    // 5 = 125.
    const auto at = [size](int a, int b) -> std::int16_t& {
        return gZoneDistances[static_cast<std::size_t>(a) * static_cast<std::size_t>(size) +
                              static_cast<std::size_t>(b)];
    };
    // The entry is tested and not the row, because other zones' spreads may already have filled
    // single entries of this row.
    if (at(fId, other->fId) == kNotComputed) {
        const std::vector<std::int16_t> row = DistancesFrom(this, size);
        for (TZone* z = gZoneList; z; z = z->fNext) {
            if (z->fId < 0 || z->fId >= size)
                continue;
            const std::int16_t d = row[static_cast<std::size_t>(z->fId)];
            // Links run both ways, so one spread also gives the distance back from each zone.
            at(fId, z->fId) = d;
            at(z->fId, fId) = d;
        }
    }
    const std::int16_t d = at(fId, other->fId);
    return d == kUnreachable || d == kNotComputed ? -1 : d;
}

// ---- TPortZone ------------------------------------------------------------------------------

void TPortZone::ChooseName() {
    // Takes the name of the province under fAnchorTile, so it must run while that is still the
    // port's own tile.
    if (gMapMgr)
        gMapMgr->GetProvinceName(MapTile(fAnchorTile) ? MapTile(fAnchorTile)->fProvince : -1, fBaseName);
}

void TPortZone::GetName(std::string& name) const { name = "Port of " + fBaseName; }

void TPortZone::GetTitle(std::string& title) const { GetName(title); }

// Read from the map each time, so the answer follows a change of the tile's owner at once.
int TPortZone::PortOwner() const {
    const TileRec* t = MapTile(fPortTile);
    return t ? t->fOwner : -1;
}

bool TPortZone::IsPortOwnedBy(int country) const { return PortOwner() == country; }

bool TPortZone::IsPortHostileTo(int country) const {
    return WorldHooks().AtWar(PortOwner(), country);
}

// Besides a reach mark, the port must belong to the force's owner or to a country at war with it,
// and must not be the zone the force is in. Neutral ports stay closed.
bool TPortZone::CanEnter(int forceOwner, const TZone* forceZone) const {
    return fReach > 0 && forceZone != this &&
           (forceOwner == PortOwner() || WorldHooks().AtWar(forceOwner, PortOwner()));
}

int TPortZone::FindMarkerTile() const {
    // Needs the link to the sea zone and the anchor in place, which CreatePortZone arranges before
    // calling.
    if (fNeighbourZones.empty() || !gOcean || !MapTile(fAnchorTile))
        return -1;
    const TZone* sea = fNeighbourZones.front();
    HexSpiral spiral(fAnchorTile);
    const bool fixedMap = MapIsFixed();
    for (;;) {
        spiral.Next(fixedMap);
        // The search widens ring by ring and gives up beyond radius 10.
        if (spiral.fRadius > 10)
            return -1;
        const int tile = spiral.Tile();
        const TileRec* t = MapTile(tile);
        // The tile must belong to the linked sea, so a port's label cannot land in another zone's
        // water.
        if (t && t->fMarker == kMarkerNone && gOcean->TileToSeaZone(tile) == sea)
            return tile;
    }
}

void TPortZone::WriteLabelMarkers(bool shown, bool notify) {
    if (!MapTile(fCentreTile))
        return;
    SetMarker(fCentreTile, shown ? kMarkerPortZoneLabel : -kMarkerPortZoneLabel);
    if (notify)
        WorldHooks().ShowMapTile(fCentreTile);
}

// Removes the label whether shown or hidden, and leaves a different marker that has since taken
// the tile.
void TPortZone::ClearLabelMarkers() {
    if (TileRec* t = MapTile(fCentreTile);
        t && (t->fMarker == kMarkerPortZoneLabel || t->fMarker == -kMarkerPortZoneLabel))
        t->fMarker = kMarkerNone;
}

// ---- TOcean ---------------------------------------------------------------------------------

TOcean::~TOcean() {
    // The zones go first, so the id counter restarts only once the list is empty.
    FreeZones();
    ResetZoneGlobals();
    if (gOcean == this)
        gOcean = nullptr;
}

void TOcean::TakeSlot() { gOcean = this; }

// Does nothing when another ocean already holds the slot.
void TOcean::LeaveSlot() {
    if (gOcean == this) gOcean = nullptr;
}

namespace {

// The sea zones hang on one global list beside the ocean that owns them: the list goes
// with the game that owns it when the game is taken out of the globals (GameObjects.h).
struct ZoneState {
    TZone* list = nullptr;
    std::int16_t nextId = 0;
};

std::any TakeZoneState() {
    // The state holds a bare pointer, so dropping it frees no zones; whoever holds it has to put
    // the list back.
    ZoneState state{gZoneList, gNextZoneId};
    gZoneList = nullptr;
    ResetZoneGlobals();
    return state;
}

void PutZoneState(std::any&& state) {
    // This form of any_cast gives null for an empty or different value instead of throwing.
    const auto* zones = std::any_cast<ZoneState>(&state);
    ResetZoneGlobals(); // forgets the distances, which belong to the zones that were here
    if (zones != nullptr) {
        gZoneList = zones->list;
        gNextZoneId = zones->nextId;
    }
}

// The constant exists for the registration its initialiser performs at program start.
[[maybe_unused]] const int kZoneStateHandle = RegisterGameState({TakeZoneState, PutZoneState});

} // namespace

void TOcean::Free() {
    // Task forces refer to zones, so they go before delete this frees the zones through the
    // destructor.
    WorldHooks().DeleteAllTaskForces();
    // The pointer is emptied before Free, so nothing called during it can find a force that is
    // being freed.
    if (TTaskForce* selected = std::exchange(fSelectedTaskForce, nullptr))
        selected->Free();
    delete this;
}

void TOcean::FreeZones() {
    for (TZone* z : fZones)
        z->Free();
    fZones.clear();
    fZoneCount = 0;
    // Ports are on the global list but not in fZones. The loop ends because freeing a port takes
    // it off the list.
    while (TPortZone* p = FirstPortZone())
        p->Free();
    gZoneDistances.clear();
    gZoneDistanceSize = -1;
}

void TOcean::SetSegmentCount(int count) {
    count = std::clamp(count, 0, 0x7FFF);
    fSegments.assign(static_cast<std::size_t>(count), ZoneSegment{});
    fSegmentCount = static_cast<std::int16_t>(count);
}

void TOcean::CreateZones(int count) {
    // Existing port zones survive this call, so the old sea zones must also be removed from their
    // neighbour lists.
    for (TZone* z : fZones)
        UnlinkAndFree(z);
    fZones.clear();
    count = std::clamp(count, 0, kMaxSeaZones);
    // The index in fZones is the zone's sea number: entry n always belongs to owner code
    // kFirstSeaOwnerCode + n.
    for (int n = 0; n < count; ++n)
        fZones.push_back(new TZone());
    fZoneCount = static_cast<std::int16_t>(count);
    if (!gMapMgr || gMapMgr->fTiles.empty()) {
        for (int n = 0; n < count; ++n)
            fZones[static_cast<std::size_t>(n)]->Init(kFirstSeaOwnerCode + n, -1);
        return;
    }
    const std::vector<TileRec>& tiles = gMapMgr->fTiles;
    const bool fixedMap = MapIsFixed();

    // Every tile's distance from the edge of its owner's area: 1 beside another owner or
    // the map's edge, else one more than its nearest same-owner neighbour.
    std::vector<int> edge(HexGrid::kTiles, 0);
    std::deque<int> queue;
    for (int tile = 0; tile < HexGrid::kTiles; ++tile) {
        for (int d = 0; d < 6; ++d) {
            const int n = HexStep(tile, d, fixedMap);
            if (n < 0 || tiles[static_cast<std::size_t>(n)].fOwner != tiles[static_cast<std::size_t>(tile)].fOwner) {
                edge[static_cast<std::size_t>(tile)] = 1;
                queue.push_back(tile);
                break;
            }
        }
    }
    while (!queue.empty()) {
        const int tile = queue.front();
        queue.pop_front();
        for (int d = 0; d < 6; ++d) {
            const int n = HexStep(tile, d, fixedMap);
            // A tile still at 0 was not beside another owner, so the tile that reaches it has the
            // same owner and no further check is needed.
            if (n >= 0 && edge[static_cast<std::size_t>(n)] == 0) {
                edge[static_cast<std::size_t>(n)] = edge[static_cast<std::size_t>(tile)] + 1;
                queue.push_back(n);
            }
        }
    }

    // Each zone's label tile: the tile deepest inside the zone by the weighted score,
    // in rows 0..57; ties are settled by the program-wide generator so that every tied
    // tile is equally likely, and a choice in rows 0..1 gives way to the next tile.
    struct Choice {
        int tile = -1;
        int score = 0;
        int ties = 0;
    };
    std::vector<Choice> choice(static_cast<std::size_t>(count));
    for (int tile = 0; tile < 58 * HexGrid::kColumns; ++tile) {
        const int zone = SeaZoneNumber(tiles[static_cast<std::size_t>(tile)].fOwner);
        if (zone < 0 || zone >= count)
            continue;
        // The tile's own depth counts 12, its east and west neighbours 3 each and the other four 2
        // each. Depth 2 with six neighbours at 1 scores 24 + 6 + 8 = 38.
        int score = 12 * edge[static_cast<std::size_t>(tile)];
        for (int d = 0; d < 6; ++d) {
            const int n = HexStep(tile, d, fixedMap);
            if (n < 0 || tiles[static_cast<std::size_t>(n)].fOwner != tiles[static_cast<std::size_t>(tile)].fOwner)
                continue;
            score += (d == kHexE || d == kHexW ? 3 : 2) * edge[static_cast<std::size_t>(n)];
        }
        Choice& c = choice[static_cast<std::size_t>(zone)];
        // A choice in the top two rows is replaced by any later tile of the zone, even one with a
        // lower score.
        if (c.tile < 0 || c.tile < 2 * HexGrid::kColumns || score > c.score) {
            c = {tile, score, 1};
        } else if (score == c.score) {
            // The third tied tile takes over with chance 1 in 3, which leaves each of the three
            // equally likely. Every tie uses up one draw from the generator.
            ++c.ties;
            if (GameRandom() % c.ties == 0)
                c.tile = tile;
        }
    }
    // A zone with no tile in the searched rows still has -1 here, so Init falls back to the
    // owner's centre.
    for (int n = 0; n < count; ++n)
        fZones[static_cast<std::size_t>(n)]->Init(kFirstSeaOwnerCode + n, choice[static_cast<std::size_t>(n)].tile);
}

// Takes an owner code, while GetZoneAt takes the plain index. Staying in range is the caller's
// duty in both.
TZone* TOcean::GetZone(int ownerCode) const {
    const int n = SeaZoneNumber(ownerCode);
    if (n < 0 || n >= static_cast<int>(fZones.size()))
        KV_FAILURE(0, 0);
    return fZones[static_cast<std::size_t>(n)];
}

TZone* TOcean::GetZoneAt(int index) const {
    if (index < 0 || index >= static_cast<int>(fZones.size()))
        KV_FAILURE(0, 0);
    return fZones[static_cast<std::size_t>(index)];
}

TZone* TOcean::TileToSeaZone(int tile) const {
    const TileRec* t = MapTile(tile);
    if (!t)
        return nullptr;
    // Only a visible port label matches. A hidden one has the negative marker, so its tile still
    // counts as open sea.
    if (t->fMarker == kMarkerPortAnchorage || t->fMarker == kMarkerPortZoneLabel)
        if (TPortZone* port = FindPortZone(tile))
            return port;
    return OwningSeaZone(*this, tile);
}

TPortZone* TOcean::CapitalPortZone(int country) const {
    int tile = WorldHooks().CapitalTile(country);
    if (tile < 0)
        tile = 1;
    return FindPortZone(tile);
}

TPortZone* TOcean::HomePortZone(int country) const {
    // Goes by the port's original owner, so a home port is still found after another country has
    // taken it.
    for (TPortZone* p = FirstPortZone(); p; p = NextPortZone(p))
        if (const TileRec* t = MapTile(p->fPortTile); t && t->fOriginalOwner == country)
            return p;
    return nullptr;
}

// Answers null unless the tile holds a national capital. The result may lack an anchorage, and
// then it has no neighbours and no label.
TPortZone* TOcean::CreatePortZone(int tile) {
    const TileRec* port = MapTile(tile);
    if (!port || !(port->fSite & kSiteNationalCapital))
        return nullptr;
    auto* zone = new TPortZone();
    zone->fPortTile = static_cast<std::int16_t>(tile);
    zone->Init(port->fOwner, -1);
    zone->fAnchorTile = tile;
    zone->ChooseName();

    // The anchorage: the first sea neighbour (starting from a direction that depends on
    // the tile) with no foreign land beside it, else where the capital's river meets the
    // sea.
    int anchorage = -1;
    for (int i = 0; i < 6 && anchorage < 0; ++i) {
        // Tile 100 starts at direction 4 and goes on with 5, 0, 1, 2, 3, so the choice is fixed
        // for a given tile without always favouring the same side.
        const int n = Step(tile, (tile + i) % 6);
        if (!IsSea(MapTile(n)))
            continue;
        bool foreign = false;
        for (int d = 0; d < 6 && !foreign; ++d) {
            const TileRec* m = MapTile(Step(n, d));
            foreign = IsLand(m) && m->fOwner != port->fOwner;
        }
        if (!foreign)
            anchorage = n;
    }
    if (anchorage < 0)
        anchorage = RiverMouth(tile);

    // The hidden label that Init placed at the owner's centre moves to the zone's own
    // label tile; a port without an anchorage has no label.
    zone->ClearLabelMarkers();
    if (anchorage < 0) {
        zone->fCentreTile = -1;
        return zone;
    }
    // Looked up before the marker and fAnchorTile are set; with both in place TileToSeaZone would
    // answer with the new port itself.
    if (TZone* sea = TileToSeaZone(anchorage))
        Link(sea, zone);
    SetMarker(anchorage, kMarkerPortAnchorage);
    zone->fAnchorTile = anchorage;
    // The search starts at the new anchor and uses the sea linked above, so it cannot be moved
    // further up.
    zone->fCentreTile = static_cast<std::int16_t>(zone->FindMarkerTile());
    zone->WriteLabelMarkers(false, false);
    return zone;
}

void TOcean::RemovePortZone(int tile) {
    TPortZone* zone = FindPortZone(tile);
    if (!zone)
        return;
    // Cleared only if it is still the anchorage marker, since an order marker may have taken its
    // place.
    if (TileRec* a = MapTile(zone->fAnchorTile); a && a->fMarker == kMarkerPortAnchorage)
        a->fMarker = kMarkerNone;
    zone->ClearLabelMarkers();
    UnlinkAndFree(zone);
}

int TOcean::RiverMouth(int tile) const {
    int sides[2];
    if (!PieceSidesOf(tile, sides[0], sides[1]))
        return -1;
    // Both ends of the river are tried, and the first that reaches the sea decides.
    for (int side : sides) {
        bool leftMap = false;
        const int mouth = FollowRiver(tile, side, leftMap, [](const TileRec&) { return false; });
        if (mouth >= 0)
            return mouth;
    }
    return -1;
}

// Answers 1 when the river's way out passes foreign land, 0 when it reaches the sea or the map's
// edge without doing so, and -1 without a river piece or a usable way out.
int TOcean::RiverCrossesForeignLand(int tile) const {
    int sides[2];
    if (!PieceSidesOf(tile, sides[0], sides[1]))
        return -1;
    const int owner = MapTile(tile)->fOwner;
    for (int i = 0; i < 2; ++i) {
        bool foreign = false;
        bool leftMap = false;
        const int sea = FollowRiver(tile, sides[i], leftMap, [&](const TileRec& t) {
            if (t.fOwner != owner)
                foreign = true;
            return foreign && i == 1; // the second way answers at its first foreign tile
        });
        if (foreign && i == 1)
            return 1;
        // A first way that leads out settles the answer, and the second side is then not looked
        // at. A first way that dies out is dropped, along with any foreign land it passed.
        if (sea >= 0 || leftMap)
            return foreign ? 1 : 0;
    }
    return -1;
}

void TOcean::ChooseNames() {
    // Only sea zones are named here; each port zone gets its name in CreatePortZone.
    for (TZone* z : fZones)
        z->ChooseName();
}

namespace {

// Calls visit(tile, zone) for every sea tile of a sea zone. A tile counts for its sea zone
// even where a port's anchorage or label lies, as when the world was made: the markers
// come and go with fleets and labels.
template <class Visit> void ForEachSeaZoneTile(const TOcean& ocean, Visit visit) {
    if (!gMapMgr || gMapMgr->fTiles.empty())
        return;
    for (int tile = 0; tile < HexGrid::kTiles; ++tile)
        if (TZone* zone = OwningSeaZone(ocean, tile))
            visit(tile, zone);
}

// The coastal list is kept in province order, for the same reason as the neighbours.
void AddCoastalProvince(TZone* zone, int province) {
    if (province < 0 || zone->TouchesProvince(province))
        return;
    std::vector<std::int16_t>& list = zone->fCoastalProvinces;
    // Inserting at the upper bound keeps the list sorted without a separate sort.
    list.insert(std::upper_bound(list.begin(), list.end(), province), static_cast<std::int16_t>(province));
}

} // namespace

void TOcean::LinkCoastalProvinces() {
    ForEachSeaZoneTile(*this, [](int tile, TZone* zone) {
        for (int d = 0; d < 6; ++d)
            if (const TileRec* n = MapTile(Step(tile, d)))
                AddCoastalProvince(zone, n->fProvince);
    });
}

// Works out neighbours and coasts from the tiles alone. It adds to the lists without clearing
// them, and repeats are dropped, so running it again does no harm.
void TOcean::RebuildZoneLinks() {
    ForEachSeaZoneTile(*this, [this](int tile, TZone* zone) {
        for (int d = 0; d < 6; ++d) {
            const int n = Step(tile, d);
            const TileRec* t = MapTile(n);
            if (!t)
                continue;
            // Each side adds only its own half of the link; the other half follows when the
            // neighbouring tile is visited.
            if (t->fProvince >= 0)
                AddCoastalProvince(zone, t->fProvince);
            else if (TZone* other = OwningSeaZone(*this, n))
                zone->AddNeighbour(other);
        }
    });
    // Each port zone joins the sea zone of its anchorage, found from the zone itself and
    // not from the anchorage's marker, which an order marker may have replaced.
    for (TPortZone* port = FirstPortZone(); port; port = NextPortZone(port))
        if (port->fNeighbourZones.empty())
            if (TZone* sea = OwningSeaZone(*this, port->fAnchorTile))
                Link(sea, port);
}

// Rebuilds the presence bits from the ships, then wipes the flags and hides the labels before
// drawing again what the local player may see.
void TOcean::UpdateSeaZoneVisibility() {
    for (TZone* z = gZoneList; z; z = z->fNext)
        z->fPresence = 0;
    WorldHooks().ForEachShip([](int owner, int zoneId) {
        if (owner < 0 || owner > kLastGreatPower)
            return;
        if (TZone* z = FindZone(zoneId))
            z->fPresence = static_cast<std::int16_t>(z->fPresence | (1 << owner));
    });
    if (gMapMgr)
        for (TileRec& t : gMapMgr->fTiles) {
            // Fleet flags are erased because they are placed afresh below, while labels are only
            // negated so that their tiles stay reserved.
            if (t.fMarker >= kMarkerFirstFleetFlag && t.fMarker <= kMarkerLastFleetFlag)
                t.fMarker = kMarkerNone;
            else if (t.fMarker >= kMarkerPortZoneLabel && t.fMarker <= 21)
                t.fMarker = static_cast<TTileMarker>(-t.fMarker);
        }
    const int local = WorldHooks().LocalPlayer();
    // Without a valid local player the map is left with no flags and with its labels hidden.
    if (local < 0 || local > kLastGreatPower)
        return;
    for (TZone* z = gZoneList; z; z = z->fNext) {
        if (!z->HasPresence(local))
            continue;
        z->ShowLabel(z->HasLooseShips(local));
        PlaceOtherFlags(*z, local);
    }
}

std::int32_t TOcean::AverageZoneValue() const {
    // Zones without a coast add 0 but still count in the divisor, so they pull the average down.
    if (fZones.empty())
        return 0;
    std::int64_t sum = 0;
    for (const TZone* z : fZones)
        sum += z->AverageCoastValue();
    return static_cast<std::int32_t>(sum / static_cast<std::int64_t>(fZones.size()));
}

// A province on two seas gives the newer zone, since the list runs from the latest back.
TZone* TOcean::ZoneOfCoastalProvince(int province) const {
    for (TZone* z = gZoneList; z; z = z->fNext)
        if (z->TouchesProvince(province))
            return z;
    return nullptr;
}

// Must come before a new round of MarkReachable, which only raises marks and would otherwise keep
// those of the last round.
void TOcean::ClearReachMarks() {
    for (TZone* z = gZoneList; z; z = z->fNext)
        z->fReach = 0;
    if (gMapMgr)
        for (ProvinceRec& p : gMapMgr->fProvinces)
            p.fReachMark = 0;
}

// ---- Fleets in the zones -------------------------------------------------------------------

namespace {

// The best flagship (no admirals avoided) of the country's ships in the zone.
TShip* BestFlagshipIn(const TZone* zone, int country) {
    TShip* best = nullptr;
    for (TShip* s = gShipList; s; s = s->fNext)
        if (s->fOwner == country && s->fZone == zone)
            best = BetterFlagship(s, best, false);
    return best;
}

// The zone's label is shown while the local player has loose ships there.
void RefreshLabel(TZone* zone) {
    if (zone)
        zone->ShowLabel(zone->HasLooseShips(-1));
}

} // namespace

TTaskForce* TZone::GatherTaskForce(int power) {
    if (power < 0)
        power = WorldHooks().LocalPlayer();
    if (power < 0 || power > kLastGreatPower || !(fPresence & (1 << power)))
        return nullptr;
    bool any = false;
    // Looks for at least one ship outside any task force first, so that no empty force is created.
    for (const TShip* s = gShipList; s && !any; s = s->fNext)
        any = s->fOwner == power && s->fZone == this && s->fTaskForce == nullptr;
    if (!any)
        return nullptr;
    auto* force = new TTaskForce(this, static_cast<std::int16_t>(power));
    force->ITaskForce();
    force->GatherShips(false);
    force->AverageAggression();
    return force;
}

// Null both when the country has no ship here and when its best flagship carries no admiral.
TAdmiral* TZone::CommandingAdmiral(int country) const {
    const TShip* best = BestFlagshipIn(this, country);
    return best ? best->fAdmiral : nullptr;
}

void TZone::SightingSource(int country, std::string& text) const {
    const TShip* best = BestFlagshipIn(this, country);
    if (!best)
        text = "anonymous phone call";
    else if (best->fAdmiral)
        text = "Adm. " + best->fAdmiral->fName + " of the " + best->fName;
    else
        text = "the Captain of the " + best->fName;
}

TTaskForce* TOcean::SelectZoneFleet(TZone* zone) {
    const auto local = static_cast<std::int16_t>(WorldHooks().LocalPlayer());
    // The one selected force is reused: when the choice moves to another zone, or to none, it is
    // reset instead of replaced.
    if (fSelectedTaskForce && fSelectedTaskForce->fZone != zone)
        fSelectedTaskForce->Reset(local, zone);
    if (!zone)
        return fSelectedTaskForce;
    if (fSelectedTaskForce)
        fSelectedTaskForce->GatherShips(false);
    else
        fSelectedTaskForce = zone->GatherTaskForce(-1);
    return fSelectedTaskForce;
}

void TOcean::TaskForceOrdered(TTaskForce* force) {
    if (!force)
        return;
    if (force->fOwner == WorldHooks().LocalPlayer()) {
        // The marker is set first because the tile to redraw is read from the force afterwards.
        force->ShowOrderMarker();
        if (force->fMarkerTile >= 0 && WorldHooks().MapViewOpen())
            WorldHooks().ShowMapTile(force->fMarkerTile);
    }
    // The ships under orders may no longer count as loose, so the zone's label may have to
    // disappear.
    RefreshLabel(force->fZone);
    // The force lives on with its order; only the selection lets go, so the next SelectZoneFleet
    // gathers a new one.
    if (fSelectedTaskForce == force)
        fSelectedTaskForce = nullptr;
}

void TOcean::TaskForceRemoved(TTaskForce* force) {
    if (!force)
        return;
    // Dropped so that the selection does not point at a force that has been removed.
    if (fSelectedTaskForce == force)
        fSelectedTaskForce = nullptr;
    force->ClearOrderMarker();
    RefreshLabel(force->fZone);
}
