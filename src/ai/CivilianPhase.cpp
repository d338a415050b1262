// The city interior minister's civilian phase: railways toward towns and new railheads,
// improvers on the specials, the civilian kinds the power lacks, and prospectors and
// developers sent into friendly minor nations.

#include <algorithm>
#include <array>
#include <unordered_map>
#include <utility>
#include <vector>

#include "ai/CityInteriorMinister.h"
#include "ai/InteriorMinister.h"
#include "economy/City.h"
#include "economy/Country.h"
#include "economy/DiplomacyMgr.h"
#include "economy/GreatPower.h"
#include "economy/ShortMath.h"
#include "economy/Tables.h"
#include "economy/TechMgr.h"
#include "services/TurnEngine.h"
#include "services/Text.h"
#include "framework/Lists.h"
#include "map/HexGeometry.h"
#include "map/MapMgr.h"
#include "map/MapNews.h"
#include "map/MapRecords.h"
#include "map/Town.h"
#include "map/Unit.h"

namespace {

// Rail and port distances counted as near: a railhead candidate and a reachable special.
constexpr int kNearRail = 8;
// A town farther than this along the rail map (or beyond the sea) needs a port first.
constexpr int kRailReach = 9;
// A town with sea access this far from the network is served by a port of its own.
constexpr int kPortInsteadOfRail = 6;
// ChooseRailTarget takes towns below this rail distance ...
constexpr int kTargetRailDistance = 12;
// ... or within these port distances; StartRailhead takes port distances up to kRailheadPort.
constexpr int kNearestPort = 3;
// Port distances count from 1 at the port tile itself, so the window of 3 to 7 means a port two to
// six steps away. Distances 1 and 2 are too close to qualify, and 0 means no port was reached.
constexpr int kTargetPortDistance = 7;
constexpr int kRailheadPort = 5;
// The technologies that open hills, mountains and swamp to the minister's railways.
constexpr int16_t kHillsTech = 11;
constexpr int16_t kMountainsTech = 19;
constexpr int16_t kSwampTech = 5;
// The last value a distance byte takes.
constexpr int kMostDistance = 255;
// Prospectors and developers go out from this turn on.
constexpr int16_t kFirstDeployTurn = 4;
// One developer for each of this much cash (with a hundredth of the credit line).
constexpr int32_t kDeveloperBudget = 2000;
// The weight of a minor when no other great power holds it in any regard.
constexpr float kLeastRelationDivisor = 0.1f;

size_t At(int index) { return static_cast<size_t>(index); }

// Returns 0 both for a tile off the map and for one the flood never reached. Callers must
// therefore read 0 as "no way there", since real distances start at 1.
uint8_t Distance(const TDistanceMap& map, int tile) {
    return TileOnMap(tile) && map.size() > At(tile) ? map[At(tile)] : uint8_t{0};
}

// The lower bound matters: an unreached tile has distance 0 and would otherwise pass as the
// nearest of all.
bool Near(const TDistanceMap& map, int tile) {
    const int d = Distance(map, tile);
    return d >= 1 && d <= kNearRail;
}

// Specials that may be worked on land the power holds the development right to.
bool WorkedOnClaimedLand(int special) {
    return special == kCotton || special == kWool || special == kTimber || special == kCoal || special == kIron ||
           special == kOil || special == kGems || special == kGold;
}

// Development levels are kept per class and not per commodity, so two farmed specials on one tile
// share a single level.
int DevelopmentClassOf(int commodity) { return IsMinedCommodity(commodity) ? TMapMgr::kMineClass : TMapMgr::kFarmClass; }

// One remembered answer of ProspectTotals: the total for each commodity, and whether the town
// would hold its province's capital.
struct TProspect {
    std::array<int16_t, kCommodityCount> totals{};
    bool holdsCapital = false;
};

// While the civilian phase looks for a railhead, the prospects it worked out: the search
// changes nothing a town would gather, and asks for the same tiles again and again.
std::unordered_map<int32_t, TProspect>* gProspects = nullptr;

// Turns the prospect store on for as long as the object lives. The destructor puts back the store
// that was active before, so scopes may nest, and after the outermost one ends ProspectTotals
// works everything out afresh. Do not change anything a town gathers while a scope is open, or
// stale totals come back.
class TProspectScope {
public:
    TProspectScope() : fOuter(std::exchange(gProspects, &fProspects)) {}
    ~TProspectScope() { gProspects = fOuter; }
    TProspectScope(const TProspectScope&) = delete;
    TProspectScope& operator=(const TProspectScope&) = delete;

private:
    std::unordered_map<int32_t, TProspect> fProspects;
    std::unordered_map<int32_t, TProspect>* fOuter;
};

// What a town of `power` on the tile would gather with every mineral worked, without
// founding it; `holdsCapital` tells whether it would hold its province's capital.
std::array<int16_t, kCommodityCount> ProspectTotals(int16_t tile, int16_t power, bool* holdsCapital = nullptr) {
    // Tile and power are packed into one number that is unique as long as power lies between 0 and
    // kCountryCount - 1.
    const int32_t key = int32_t{tile} * kCountryCount + power;
    TProspect* known = nullptr;
    if (gProspects != nullptr) {
        // The entry is added empty and filled at the end through `known`. That pointer stays good
        // even if the map grows meanwhile, because an unordered_map does not move its elements
        // when it rehashes.
        const auto [at, added] = gProspects->try_emplace(key);
        known = &at->second;
        if (!added) {
            if (holdsCapital != nullptr) *holdsCapital = known->holdsCapital;
            return known->totals;
        }
    }
    // A town that lives only in this function does the counting.
    TTown town;
    town.Init("", tile, false, power);
    town.ComputeProspectTotals();
    TProspect prospect;
    for (int c = 0; c < kCommodityCount; ++c) prospect.totals[At(c)] = town.Total(c);
    prospect.holdsCapital = town.HoldsCapital() != 0;
    if (known != nullptr) *known = prospect;
    if (holdsCapital != nullptr) *holdsCapital = prospect.holdsCapital;
    return prospect.totals;
}

} // namespace

// --- the distance maps ----------------------------------------------------------------------

bool TCityInteriorMinister::RailTerrain(int16_t tile) const {
    const TileRec* rec = gMapMgr != nullptr ? gMapMgr->GetTile(tile) : nullptr;
    if (rec == nullptr) return false;
    switch (rec->fTerrain) {
    case kTerrainOpen:
    case kTerrainForest:
    case kTerrainDesert:
    case kTerrainFarmland: return true;
    case kTerrainHills: return TechApplied(kHillsTech);
    case kTerrainMountains: return TechApplied(kMountainsTech);
    case kTerrainSwamp: return TechApplied(kSwampTech);
    default: return false;
    }
}

// Spreads distances outward from the tiles the caller has marked with 1. Only tiles in the list
// are filled in, so paths never leave them. Each tile marked here has a neighbour exactly one
// lower, and TracePathDown depends on that to find its way back.
void TCityInteriorMinister::FloodDistances(const TTileList& tiles, TDistanceMap& map) const {
    std::vector<int16_t> open;
    for (const int16_t tile : tiles) {
        // Tiles already marked stay as they are, so a starting tile keeps its 1 even on terrain a
        // railway could not newly cross.
        if (map[At(tile)] == 0 && RailTerrain(tile)) open.push_back(tile);
    }
    // Pass after pass, a tile takes one more than its nearest marked neighbour (as marked so
    // far in this pass), until a pass marks nothing. A byte holds no more than 255 steps: a
    // tile that would need more stays unreached.
    for (bool marked = true; marked;) {
        marked = false;
        for (int16_t& tile : open) {
            if (tile < 0) continue;
            int nearest = 0;
            for (const int16_t next : HexNeighbours(tile)) {
                const int d = Distance(map, next);
                if (d != 0 && (nearest == 0 || d < nearest)) nearest = d;
            }
            // The upper check keeps the byte from wrapping: 255 + 1 would be stored as 0, which
            // reads as unreached.
            if (nearest == 0 || nearest >= kMostDistance) continue;
            map[At(tile)] = static_cast<uint8_t>(nearest + 1);
            // A marked tile is struck from the open list by overwriting its entry with -1, so its
            // distance is set once and later passes skip it.
            tile = -1;
            marked = true;
        }
    }
}

// Distances along land a railway could take, starting at 1 on the tiles MarkConnectedTowns reports
// as reached. A tile at 3 is thus two steps from the network.
TDistanceMap TCityInteriorMinister::RailDistanceMap(const TTileList& tiles) {
    TDistanceMap map(At(HexGrid::kTiles), 0);
    TGreatPower::TRailMarks reached(At(HexGrid::kTiles), 0);
    if (fOwner != nullptr) fOwner->MarkConnectedTowns(&reached);
    for (const int16_t tile : tiles) {
        if (reached[At(tile)] != 0) map[At(tile)] = 1;
    }
    FloodDistances(tiles, map);
    return map;
}

// The same flood, started from the places where a new port could be built. Tiles already in a
// service area are not starting points (255 stands for none), but paths may still run across them.
TDistanceMap TCityInteriorMinister::PortDistanceMap(const TTileList& tiles) {
    TDistanceMap map(At(HexGrid::kTiles), 0);
    for (const int16_t tile : tiles) {
        const TileRec* rec = gMapMgr->GetTile(tile);
        if (rec != nullptr && rec->fServiceArea == 255 && RailTerrain(tile) && gMapMgr->PortIsOpen(tile)) {
            map[At(tile)] = 1;
        }
    }
    FloodDistances(tiles, map);
    return map;
}

// --- demand -----------------------------------------------------------------------------------

void TCityInteriorMinister::AssessRawDemand(const TTileList& tiles, const TDistanceMap& railDist) {
    fDevelopmentDemand.fill(0);
    fPotential.fill(0);
    std::array<int32_t, kCommodityCount> reachable{};
    const int16_t power = fOwner->Id();
    for (const int16_t tile : tiles) {
        const TileRec* rec = gMapMgr->GetTile(tile);
        if (rec == nullptr) continue;
        if (rec->fServiceArea == 255) {
            // A tile also counts as reachable when only a neighbour is near rail or sea, because a
            // town founded on that neighbour could gather it.
            bool reached = Near(railDist, tile) || gMapMgr->HasSeaAccess(tile);
            for (const int16_t next : HexNeighbours(tile)) {
                if (reached) break;
                reached = TileOnMap(next) && (Near(railDist, next) || gMapMgr->HasSeaAccess(next));
            }
            if (!reached) continue;
            for (const uint8_t special : rec->fSpecials) {
                if (IsCommodity(special)) ++reachable[special];
            }
        } else {
            for (const uint8_t special : rec->fSpecials) {
                if (!IsCommodity(special)) continue;
                const int devClass = DevelopmentClassOf(special);
                const int room =
                    gMapMgr->MaxDevelopmentLevel(tile, devClass, power) - gMapMgr->GetDevelopmentLevel(tile, devClass);
                // Each level still open counts as 4 units of possible output, so a special with
                // two levels to go adds 8.
                AddTo(fPotential[special], 4 * room);
            }
        }
    }
    for (int16_t c = 0; c < kCommodityCount; ++c) {
        const int16_t shortage = fWanted[At(c)];
        if (!IsRawMaterial(c) || shortage == 0) continue;
        const int32_t unmet = int32_t{shortage} - fPotential[At(c)];
        // With a shortage of 10 and a potential of 4, 6 are unmet: a reachable special adds 6 to
        // the railhead demand, otherwise the full 10 goes to development demand. With a shortage
        // of 6 only 2 are unmet, and nothing is recorded.
        if (unmet > 2) {
            if (reachable[At(c)] > 0) {
                // Railhead demand is not cleared at the top of this method, so it grows from call
                // to call until a new town or a fruitless search sets it back to 0.
                AddTo(fRailheadDemand[At(c)], unmet);
            } else {
                AddTo(fDevelopmentDemand[At(c)], shortage);
            }
        }
        // The shortage is used up here whether or not it led to demand, so the same want is not
        // counted again on the next call.
        fWanted[At(c)] = 0;
    }
    // Counts how many calls in a row a commodity has had development demand; one call without it
    // starts the count over.
    for (int16_t c = 0; c < kCommodityCount; ++c) {
        if (fDevelopmentDemand[At(c)] != 0) {
            AddTo(fUnmetTurns[At(c)], 1);
        } else {
            fUnmetTurns[At(c)] = 0;
        }
    }
    // Gold gets a small fixed demand whatever the loop above worked out. Being assigned and not
    // added, it does not pile up over the turns.
    fRailheadDemand[kGold] = 2;
}

// --- the rail target ------------------------------------------------------------------------

void TCityInteriorMinister::DropRailTarget(const char* why) {
    AILog("%d: rail target %d given up: %s\n", fOwner != nullptr ? fOwner->Id() : -1, fRailTarget, why);
    fRailTarget = -1;
}

// Takes the first town in list order that qualifies, without comparing it to later ones. If none
// does, the target stays unset and DoCivilians goes on to search for a new railhead.
void TCityInteriorMinister::ChooseRailTarget(const TDistanceMap& railDist, const TDistanceMap& portDist) {
    const TList* towns = fOwner->Towns();
    if (towns == nullptr) return;
    for (int32_t i = 1; i <= towns->GetCount(); ++i) {
        const auto* town = dynamic_cast<const TTown*>(towns->At(i));
        if (town == nullptr || town->IsConnected() || !TileOnMap(town->Tile())) continue;
        const int rail = Distance(railDist, town->Tile());
        const int port = Distance(portDist, town->Tile());
        // A rail distance of 0, meaning unreached, passes the first test too. ExtendRailToward
        // deals with such a town by way of a port, or gives it up.
        if (rail < kTargetRailDistance || (port >= kNearestPort && port <= kTargetPortDistance)) {
            fRailTarget = town->Tile();
            return;
        }
    }
}

// Weighs what a town here would gather against what is wanted: materials by railhead demand, food
// by what the city lacks. Both parts are plain products of amount and need, so a site rich in
// something nobody wants scores nothing for it.
int32_t TCityInteriorMinister::ScoreRailheadSite(int16_t tile) {
    bool holdsCapital = false;
    const auto t = ProspectTotals(tile, fOwner->Id(), &holdsCapital);
    // Summed in 32 bits: a large demand times a few specials leaves 16 bits far behind.
    int32_t score = 0;
    // Relies on the commodity numbering: everything from kCotton to kOil is counted, so a
    // commodity inserted between them would join the score.
    for (int c = kCotton; c <= kOil; ++c) score += int32_t{t[At(c)]} * fRailheadDemand[At(c)];
    TCity* city = City();
    if (city != nullptr) {
        const int16_t* needs = city->FoodNeedsNet();
        const auto lacking = [&](int c) { return int32_t{needs[At(c)]} - fOwner->Supply(static_cast<int16_t>(c)); };
        if (lacking(kGrain) > 0) score += lacking(kGrain) * t[kGrain];
        if (lacking(kProduce) > 0) score += lacking(kProduce) * t[kProduce];
        // Fish and livestock stand in for each other. With 10 needed, 3 livestock and 2 fish
        // supplied, 5 are lacking, and a site with 1 fish and 2 livestock gains 5 * 3 = 15.
        const int32_t meat = lacking(kLivestock) - fOwner->Supply(kFish);
        if (meat > 0) score += meat * (int32_t{t[kFish]} + t[kLivestock]);
    }
    // Multiplying before dividing keeps the half until the last step: 15 becomes 45 / 2 = 22.
    if (holdsCapital) score = score * 3 / 2;
    return score;
}

// Sets fRailTarget to the best unserved site that would gather the commodity, or leaves it unset.
// The commodity only decides which sites are admitted; the score then counts all demand, so the
// winner need not be the richest in it.
void TCityInteriorMinister::StartRailhead(int16_t commodity, const TTileList& tiles, const TDistanceMap& railDist,
                                          const TDistanceMap& portDist) {
    const int16_t power = fOwner->Id();
    int16_t best = -1;
    int32_t bestScore = 0;
    bool anyCandidate = false;
    for (const int16_t tile : tiles) {
        const TileRec* rec = gMapMgr->GetTile(tile);
        if (rec == nullptr || rec->fServiceArea != 255) continue;
        const int port = Distance(portDist, tile);
        if (!Near(railDist, tile) && !gMapMgr->HasSeaAccess(tile) && !(port >= kNearestPort && port <= kRailheadPort)) {
            continue;
        }
        const auto neighbours = HexNeighbours(tile);
        const bool depotBeside = std::any_of(neighbours.begin(), neighbours.end(), [](int16_t next) {
            const TileRec* beside = gMapMgr->GetTile(next);
            return beside != nullptr && (beside->fSite & kSiteDepot) != 0;
        });
        // A site next to an existing depot is passed over, which keeps new towns from crowding one
        // another. The cheaper tests come first because working out a prospect takes the most
        // effort.
        if (depotBeside || ProspectTotals(tile, power)[At(commodity)] == 0) continue;
        anyCandidate = true;
        const int32_t score = ScoreRailheadSite(tile);
        // The first admitted site may win with a score of 0. After that only a strictly higher
        // score replaces it, so a tie goes to the tile listed earlier.
        if (score >= 0 && (best < 0 || score > bestScore)) {
            best = tile;
            bestScore = score;
        }
    }
    if (best >= 0) {
        fRailTarget = best;
        AILog("Starting a %s railhead\n", GetCommodityName(commodity).c_str());
    } else if (anyCandidate) {
        AILog("%d: no %s railhead site scores 0 or more\n", power, GetCommodityName(commodity).c_str());
    }
}

// Walks from the tile to a starting point of the flood, one lower at each step. From distance 4 it
// passes 3 and 2 and stops at 1, leaving `end` on the 1 and `before` on the 2. A tile already at 1
// succeeds with `before` at -1, and an unreached tile fails.
bool TCityInteriorMinister::TracePathDown(int16_t tile, const TDistanceMap& map, int16_t& end, int16_t& before) {
    before = -1;
    end = tile;
    int d = Distance(map, tile);
    while (d > 1) {
        int16_t step = -1;
        for (const int16_t next : HexNeighbours(end)) {
            if (TileOnMap(next) && Distance(map, next) == d - 1) {
                step = next;
                break;
            }
        }
        if (step < 0) return false;
        before = end;
        end = step;
        --d;
    }
    return d == 1;
}

// Gives one engineer one job toward the target: a port, a depot or a single stretch of rail.
// Unless the target is finished or dropped it stays set, and the next phase carries on from the
// new state of the map.
void TCityInteriorMinister::ExtendRailToward(TCivUnit& engineer, const TDistanceMap& railDist,
                                             const TDistanceMap& portDist) {
    const int16_t target = fRailTarget;
    const int16_t power = fOwner->Id();
    const int d = Distance(railDist, target);
    const bool sea = gMapMgr->HasSeaAccess(target);
    int16_t end = -1;
    int16_t before = -1;

    if ((d == 0 || d > kRailReach) && !sea) {
        // Beyond the railway's reach: a port on the nearest free coast first.
        if (Distance(portDist, target) < kNearestPort) {
            DropRailTarget("no port near enough");
            return;
        }
        if (!TracePathDown(target, portDist, end, before)) {
            DropRailTarget("no way down the port map");
            return;
        }
        engineer.MoveTo(end);
        engineer.SetOrder(kCivMoved, end);
        gMapMgr->BuildPort(end, power);
        ShareTownSite(end);
        return;
    }

    // A distance of 1 means the network has arrived, so a depot finishes the job. A coastal target
    // at 7 gets its own port, while one at 5 waits for the railway. Coastal targets out of rail
    // reach skip the branch above and end here.
    if (d == 1 || (sea && (d == 0 || d > kPortInsteadOfRail))) {
        engineer.MoveTo(target);
        engineer.SetOrder(kCivMoved, target);
        if (d == 1) {
            gMapMgr->BuildDepot(target, power);
        } else {
            gMapMgr->BuildPort(target, power);
        }
        ShareTownSite(target);
        // The new town's specials no longer call for a railhead.
        const auto totals = ProspectTotals(target, power);
        // The search scope has closed by now, so these totals are worked out anew, after the
        // building call.
        for (int16_t c = 0; c < kCommodityCount; ++c) {
            if (IsRawMaterial(c) && totals[At(c)] != 0) fRailheadDemand[At(c)] = 0;
        }
        fOwner->MarkConnectedTowns();
        fRailTarget = -1;
        return;
    }

    // The target is at least 2 here, so a successful trace yields both ends of the next link:
    // `end` on the network and `before` one tile closer to the target.
    if (!TracePathDown(target, railDist, end, before)) {
        DropRailTarget("no way down the rail map");
        return;
    }
    const TileRec* connected = gMapMgr->GetTile(end);
    // A port without a depot gets its depot first; the rail from it is left to a later call.
    if (connected != nullptr && (connected->fSite & kSitePort) != 0 && (connected->fSite & kSiteDepot) == 0) {
        engineer.MoveTo(end);
        engineer.SetOrder(kCivMoved, end);
        gMapMgr->BuildDepot(end, power);
        ShareTownSite(end);
    } else {
        engineer.MoveTo(before);
        engineer.SetOrder(kCivMoved, end);
        gMapMgr->LayRail(before, end);
        ShareTile(before);
        ShareTile(end);
    }
}

// --- the improvers --------------------------------------------------------------------------

void TCityInteriorMinister::RequestMissingCivilians() {
    const TTechMgr* techs = TechMgr();
    if (techs == nullptr) return;
    std::array<bool, kCivilianKindCount> present{};
    // Prospectors and developers are marked as present from the start, so this method never
    // requests them.
    present[kProspectorKind] = true;
    present[kDeveloperKind] = true;
    const TList& civilians = fOwner->Civilians();
    for (int32_t i = 1; i <= civilians.GetCount(); ++i) {
        const auto* unit = dynamic_cast<const TCivUnit*>(civilians.At(i));
        if (unit != nullptr && unit->Kind() >= 0 && unit->Kind() < kCivilianKindCount) present[At(unit->Kind())] = true;
    }
    for (int16_t kind = kCivilianKindCount - 1; kind >= 0; --kind) {
        if (present[At(kind)] || !techs->PowerHasCivKind(fOwner->Id(), kind)) continue;
        bool worthIt = false;
        for (int c = 0; c < kCommodityCount; ++c) {
            if (kImproverKindOf[At(c)] == kind && fPotential[At(c)] != 0) worthIt = true;
        }
        if (worthIt) SetCivilianRequest(kind);
    }
}

// Sends each idle improver to the first tile it can work. The order of the candidate list is
// therefore the priority: town tiles, the land around them, the rail target and its surroundings,
// then claimed land anywhere. A tile may be listed twice without harm, since the search stops at
// the first match.
void TCityInteriorMinister::AssignImprovers() {
    RequestMissingCivilians();
    const int16_t power = fOwner->Id();
    const TTechMgr* techs = TechMgr();
    const auto owned = [power](int tile) {
        const TileRec* rec = gMapMgr->GetTile(tile);
        return rec != nullptr && rec->fOwner == power;
    };

    TTileList candidates;
    if (const TList* towns = fOwner->Towns()) {
        for (int32_t i = 1; i <= towns->GetCount(); ++i) {
            if (const auto* town = dynamic_cast<const TTown*>(towns->At(i))) candidates.push_back(town->Tile());
        }
        for (int32_t i = 1; i <= towns->GetCount(); ++i) {
            const auto* town = dynamic_cast<const TTown*>(towns->At(i));
            const TileRec* home = town != nullptr ? gMapMgr->GetTile(town->Tile()) : nullptr;
            if (home == nullptr) continue;
            for (const int16_t next : HexNeighbours(town->Tile())) {
                const TileRec* rec = gMapMgr->GetTile(next);
                // A neighbour served by another town is left out here; that town adds it in its
                // own turn.
                if (rec != nullptr && rec->fOwner == power && rec->fServiceArea == home->fServiceArea) {
                    candidates.push_back(next);
                }
            }
        }
    }
    if (owned(fRailTarget)) {
        candidates.push_back(fRailTarget);
        for (const int16_t next : HexNeighbours(fRailTarget)) {
            if (owned(next)) candidates.push_back(next);
        }
    }
    for (int tile = 0; tile < HexGrid::kTiles; ++tile) {
        const TileRec* rec = gMapMgr->GetTile(tile);
        if (rec != nullptr && rec->fClaim == power) candidates.push_back(static_cast<int16_t>(tile));
    }

    const TList& civilians = fOwner->Civilians();
    for (int32_t i = 1; i <= civilians.GetCount(); ++i) {
        auto* unit = dynamic_cast<TCivUnit*>(civilians.At(i));
        if (unit == nullptr || unit->Order() != kCivAwaitingOrders || unit->Kind() == kEngineerKind) continue;
        const int16_t kind = unit->Kind();
        const int devClass = kind == kMinerKind || kind == kDrillerKind ? TMapMgr::kMineClass : TMapMgr::kFarmClass;
        for (const int16_t tile : candidates) {
            const TileRec* rec = gMapMgr->GetTile(tile);
            // A tile where a unit of the same kind is already developing is skipped, so two of
            // them do not share one job. Units of different kinds may.
            if (rec == nullptr || gMapMgr->HasCivUnitWithOrder(tile, kind, kCivDevelop)) continue;
            const int level = gMapMgr->GetDevelopmentLevel(tile, devClass);
            const bool workable = std::any_of(std::begin(rec->fSpecials), std::end(rec->fSpecials), [&](uint8_t special) {
                if (!IsCommodity(special) || kImproverKindOf[special] != kind) return false;
                // On its own land the power works any special that suits the unit; on land it
                // merely claims, only the listed ones.
                if (rec->fOwner != power && !WorkedOnClaimedLand(special)) return false;
                // Without a technology manager the limit is 0, so no tile counts as workable.
                const int limit = techs != nullptr ? techs->DevLimit(power, special) : 0;
                return level < limit;
            });
            if (!workable) continue;
            unit->MoveTo(tile);
            unit->SetOrder(kCivDevelop, tile);
            break;
        }
    }
}

// --- prospectors and developers abroad --------------------------------------------------------

void TCityInteriorMinister::DeployCivilians() {
    if (TurnEngine() == nullptr || TurnEngine()->TurnNumber() < kFirstDeployTurn) return;
    const TDiplomacyMgr* diplomacy = DiplomacyMgr();
    if (diplomacy == nullptr) return;
    const int16_t power = fOwner->Id();

    std::array<float, kCountryCount> minorWeight{};
    for (int16_t minor = kFirstMinorId; minor < kCountryCount; ++minor) {
        // The weight stays 0 for a minor at war, and since sites need a score above 0, its land is
        // left alone.
        if (diplomacy->IsAtWarWithAnyone(minor)) continue;
        // Every other great-power slot counts, also one whose power is gone.
        int16_t rival = 0;
        bool first = true;
        for (int16_t other = 0; other < kFirstMinorId; ++other) {
            if (other == power) continue;
            const int16_t relation = diplomacy->Relation(other, minor);
            // `first` lets a negative relation become the starting maximum; comparing with the
            // initial 0 alone would hide that every rival is disliked.
            if (first || relation > rival) rival = relation;
            first = false;
        }
        // Own standing divided by the best rival's: 60 against 40 gives 1.5. With the best rival
        // at -20 the divisor is held at 0.1, giving 600, so uncontested minors come far ahead.
        minorWeight[At(minor)] =
            static_cast<float>(diplomacy->Relation(power, minor)) / std::max(static_cast<float>(rival), kLeastRelationDivisor);
    }

    std::vector<TCivUnit*> prospectors;
    std::vector<TCivUnit*> developers;
    const TList& civilians = fOwner->Civilians();
    for (int32_t i = 1; i <= civilians.GetCount(); ++i) {
        auto* unit = dynamic_cast<TCivUnit*>(civilians.At(i));
        if (unit == nullptr || unit->Order() != kCivAwaitingOrders) continue;
        if (unit->Kind() == kProspectorKind) prospectors.push_back(unit);
        if (unit->Kind() == kDeveloperKind) developers.push_back(unit);
    }
    // Cash of 5000 and credit of 100000 make 6000, enough for 3 developers. The clamp below turns
    // a debt into 0 and never uses more developers than are idle.
    const int32_t budget = (fOwner->Cash() + fOwner->Credit() / 100) / kDeveloperBudget;
    const auto developersUsed =
        static_cast<size_t>(std::clamp<int32_t>(budget, 0, static_cast<int32_t>(developers.size())));

    const bool oil = TechApplied(TMapMgr::kOilTechnology);
    std::array<float, kCommodityCount> commodityWeight{};
    commodityWeight[kCotton] = fDevelopmentDemand[kCotton] + 1.0f;
    commodityWeight[kWool] = fDevelopmentDemand[kWool] + 1.0f;
    commodityWeight[kTimber] = fDevelopmentDemand[kTimber];
    commodityWeight[kCoal] = fDevelopmentDemand[kCoal] + 5.0f;
    commodityWeight[kIron] = fDevelopmentDemand[kIron] + 5.0f;
    if (oil) commodityWeight[kOil] = fDevelopmentDemand[kOil] + 10.0f;
    // Taken while gems and gold are still 0, so they do not feed into their own weight. With no
    // demand and no oil technology the highest is 5, which makes gems 20 and gold 10.
    const float most = *std::max_element(commodityWeight.begin(), commodityWeight.end());
    commodityWeight[kGems] = 4 * most;
    commodityWeight[kGold] = 2 * most;
    const auto weightOf = [&commodityWeight](uint8_t special) { return IsCommodity(special) ? commodityWeight[special] : 0.0f; };
    const auto prospectable = [oil](uint8_t terrain) {
        return terrain == kTerrainHills || terrain == kTerrainMountains ||
               (oil && (terrain == kTerrainSwamp || terrain == kTerrainDesert));
    };

    // The best sites, highest score first (id -1 where fewer were found).
    std::vector<float> prospectScores(prospectors.size(), 0.0f);
    std::vector<int16_t> prospectSites(prospectors.size(), -1);
    std::vector<float> developScores(developersUsed, 0.0f);
    std::vector<int16_t> developSites(developersUsed, -1);
    for (int tile = 0; tile < HexGrid::kTiles; ++tile) {
        const TileRec* rec = gMapMgr->GetTile(tile);
        if (rec == nullptr || !IsMinorId(rec->fOwner) || rec->fClaim != kOwnerNone) continue;
        if (diplomacy->GetContact(power, rec->fOwner) != kContactEmbassy) continue;
        const float minor = minorWeight[rec->fOwner];
        // fProspectedBy holds one bit per power. Land this power could still prospect is offered
        // to prospectors only: the `continue` below keeps its specials out of the developers'
        // ranking until the bit is set, even when no prospector is idle.
        if (prospectable(rec->fTerrain) && (rec->fProspectedBy & (1u << power)) == 0) {
            if (minor > 0 && !prospectSites.empty()) {
                InsertScoredCandidate(minor, static_cast<int16_t>(tile), prospectScores.data(), prospectSites.data(),
                                      static_cast<int32_t>(prospectSites.size()));
            }
            continue;
        }
        // Both special slots add up. Coal with a demand of 3 weighs 8, so alone in a minor
        // weighted 1.5 it scores 12.
        const float score = (weightOf(rec->fSpecials[0]) + weightOf(rec->fSpecials[1])) * minor;
        if (score > 0 && !developSites.empty()) {
            InsertScoredCandidate(score, static_cast<int16_t>(tile), developScores.data(), developSites.data(),
                                  static_cast<int32_t>(developSites.size()));
        }
    }

    // Found sites fill the list from the front, so the first -1 ends the loop and the remaining
    // prospectors stay idle.
    for (size_t i = 0; i < prospectors.size() && prospectSites[i] >= 0; ++i) {
        prospectors[i]->SetOrder(kCivProspect, prospectSites[i]);
        prospectors[i]->MoveTo(prospectSites[i]);
    }
    for (size_t i = 0; i < developersUsed && developSites[i] >= 0; ++i) {
        developers[i]->SetOrder(kCivBuyLand, developSites[i]);
        developers[i]->MoveTo(developSites[i]);
        // The price is taken from the cash as soon as the order is given.
        fOwner->AddCash(-gMapMgr->LandPrice(developSites[i]));
    }
}

// --- the phase ------------------------------------------------------------------------------

void TCityInteriorMinister::DoCivilians() {
    if (fOwner == nullptr) return;
    // The qualified name calls TGreatPower's own version directly, so an override in the owner's
    // class is not entered.
    fOwner->TGreatPower::DoCivilians();
    if (gMapMgr == nullptr || gMapMgr->fTiles.empty()) return;

    TTileList tiles;
    for (int tile = 0; tile < HexGrid::kTiles; ++tile) {
        const TileRec* rec = gMapMgr->GetTile(tile);
        if (rec != nullptr && rec->fOwner == fOwner->Id()) tiles.push_back(static_cast<int16_t>(tile));
    }
    // Both maps show the land before this phase builds anything, and the same pair serves the
    // search and the engineer.
    const TDistanceMap railDist = RailDistanceMap(tiles);
    const TDistanceMap portDist = PortDistanceMap(tiles);
    // Must come before the search and before AssignImprovers, which read the railhead demand and
    // the potential it fills in.
    AssessRawDemand(tiles, railDist);

    if (fRailTarget < 0) ChooseRailTarget(railDist, portDist);
    {
        // The prospects worked out hold while the search runs: the rail built after it
        // changes what towns would gather.
        const TProspectScope prospects;
        // Tries the commodity in greatest demand first, the lower number winning a tie. With coal
        // at 8 and iron at 5, coal is searched first, and iron only if no coal site is found.
        while (fRailTarget < 0) {
            int16_t commodity = -1;
            for (int16_t c = 0; c < kCommodityCount; ++c) {
                if (IsRawMaterial(c) && fRailheadDemand[At(c)] > 0 &&
                    (commodity < 0 || fRailheadDemand[At(c)] > fRailheadDemand[At(commodity)])) {
                    commodity = c;
                }
            }
            if (commodity < 0) break;
            StartRailhead(commodity, tiles, railDist, portDist);
            // Clearing the demand of a commodity without a site is what ends the loop: each failed
            // search leaves one candidate fewer, until none remains and the break is reached.
            if (fRailTarget < 0) fRailheadDemand[At(commodity)] = 0;
        }
    }

    if (fRailTarget >= 0) {
        const TileRec* rec = gMapMgr->GetTile(fRailTarget);
        // A target can be kept from an earlier turn, so its ownership is checked again before an
        // engineer is sent.
        if (rec == nullptr || rec->fOwner != fOwner->Id()) {
            DropRailTarget("the tile changed hands");
        } else {
            bool anyEngineer = false;
            TCivUnit* idle = nullptr;
            const TList& civilians = fOwner->Civilians();
            for (int32_t i = 1; i <= civilians.GetCount(); ++i) {
                auto* unit = dynamic_cast<TCivUnit*>(civilians.At(i));
                if (unit == nullptr || unit->Kind() != kEngineerKind) continue;
                anyEngineer = true;
                // Only the first idle engineer is used. If all are busy the target simply waits; a
                // new one is requested only when the power has none at all.
                if (idle == nullptr && unit->Order() == kCivAwaitingOrders) idle = unit;
            }
            if (!anyEngineer) {
                SetCivilianRequest(kEngineerKind);
            } else if (idle != nullptr) {
                ExtendRailToward(*idle, railDist, portDist);
            }
        }
    }

    AssignImprovers();
    DeployCivilians();
}
