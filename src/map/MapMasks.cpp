// The order masks: for the unit whose order is being given, which tiles are legal targets
// (fOrderMask 0) and which are not (1). The map screens draw the mask; the civilian and army
// commands test clicks against it.

#include "economy/Country.h"
#include "economy/GreatPower.h"
#include "economy/Tables.h"
#include "economy/TechMgr.h"
#include "map/MapMgr.h"
#include "map/Town.h"
#include "map/Unit.h"
#include "map/WorldHooks.h"

#include <algorithm>

namespace {

constexpr std::int32_t kLegal = 0;
constexpr std::int32_t kNotLegal = 1;

// Technologies that widen the masks of the powers that have them in effect.
constexpr int kSwampRailTechnology = 6;
constexpr int kHillRailTechnology = 12;
constexpr int kMountainRailTechnology = 23;

constexpr int kTerrainKinds = 8;
using TerrainTable = std::array<bool, kTerrainKinds>;

// Railways and engineers work open land, forest, desert and farmland from the start.
constexpr TerrainTable kBaseRailTerrain = {true, true, false, false, false, false, true, true};
// The engineer's table is kept apart from the railway's; today both hold the same.
constexpr TerrainTable kBaseEngineerTerrain = kBaseRailTerrain;

// Variants a prospector may search: hills and mountains, and with oil the swamp and both
// deserts.
constexpr int kVariantHills = 8;
constexpr int kVariantMountains = 9;
constexpr int kFirstOilVariant = 10;
constexpr int kLastOilVariant = 12;

constexpr int kFortsForFullService = 3;

bool TechInEffect(int tech, int power) {
    const TTechMgr* techs = TechMgr();
    return techs != nullptr && techs->State(static_cast<int16_t>(tech), static_cast<int16_t>(power)) == kTechInEffect;
}

int DevLimit(int power, int commodity) {
    const TTechMgr* techs = TechMgr();
    return techs != nullptr ? techs->DevLimit(static_cast<int16_t>(power), static_cast<int16_t>(commodity)) : 0;
}

bool IsProspectable(int variant, bool oil) {
    return variant == kVariantHills || variant == kVariantMountains ||
           (oil && variant >= kFirstOilVariant && variant <= kLastOilVariant);
}

// Coal, iron, gems and gold are mined from the start, oil once the power has the technology.
bool IsMineable(int special, bool oil) {
    return special == kCoal || special == kIron || special == kGems || special == kGold || (oil && special == kOil);
}

// The civilian kind that develops each special (-1: none does).
int ImprovingKind(int special) {
    switch (special) {
    case kCotton: case kGrain: case kProduce: return kFarmerKind;
    case kTimber: return kForesterKind;
    case kWool: case kLivestock: return kRancherKind;
    case kFish: return kFishermanKind;
    default: return -1;
    }
}

// Specials that may be worked on land a power holds the development right to.
bool UsableOnClaimedLand(int special) {
    return special == kCotton || special == kWool || special == kTimber || IsMineable(special, true);
}

bool IsProspected(const TileRec& tile, int power) {
    return power >= 0 && power < 8 && (tile.fProspectedBy & (1u << power)) != 0;
}

// The tile is the power's or the power bought its development right.
bool OwnedOrClaimedBy(const TileRec& tile, int power) { return tile.fOwner == power || tile.fClaim == power; }

// The power's town list, null when it has none.
TList* TownsOf(int power) {
    const TGreatPower* country = GreatPowerCountry(power);
    return country != nullptr ? country->Towns() : nullptr;
}

// Calls `visit` with each of the power's towns that has a port.
template <typename Visit> void ForEachPortTown(int power, Visit visit) {
    TListIterator towns(TownsOf(power));
    for (TObject* object = towns.First(); towns.More(); object = towns.Next()) {
        if (const auto* town = dynamic_cast<const TTown*>(object); town != nullptr && town->HasPort()) visit(*town);
    }
}

} // namespace

void TMapMgr::FillOrderMask(std::int32_t value) {
    for (TileRec& tile : fTiles) tile.fOrderMask = value;
    fMaskActive = 1;
}

void TMapMgr::OpenTile(int tile) {
    if (TileRec* rec = GetTile(tile)) rec->fOrderMask = kLegal;
}

void TMapMgr::MaskForeignTiles(int country) {
    for (TileRec& tile : fTiles) tile.fOrderMask = tile.fOwner == country ? kLegal : kNotLegal;
    fMaskActive = 1;
}

void TMapMgr::MaskSelectedUnitTile() {
    const int tile = WorldHooks().SelectedCivilianTile();
    const TileRec* rec = GetTile(tile);
    if (rec == nullptr) return;
    FillOrderMask(kNotLegal);
    if ((rec->fSite & kSiteDepot) == 0) OpenTile(tile);
}

void TMapMgr::MaskCitySites(int country) {
    FillOrderMask(kNotLegal);
    for (int tile = 0; tile < static_cast<int>(fTiles.size()); ++tile) {
        const TileRec& rec = fTiles[static_cast<size_t>(tile)];
        if (rec.fOwner != country || rec.fTerrain == kTerrainHills || rec.fTerrain == kTerrainMountains ||
            rec.fTerrain == kTerrainSwamp)
            continue;
        if (HasOwnSeaAccess(tile)) OpenTile(tile);
    }
}

void TMapMgr::ClearOrderMask() {
    for (TileRec& tile : fTiles) tile.fOrderMask = kLegal;
    fMaskActive = 0;
}

void TMapMgr::MaskCivilianMoves(const TUnit& unit) {
    FillOrderMask(kNotLegal);
    const TileRec* here = GetTile(unit.Location());
    if (here == nullptr) return;
    for (TileRec& tile : fTiles) {
        if (tile.fOwner == here->fOwner) tile.fOrderMask = kLegal;
    }
    // Prospectors and developers sail from capitals and ports: abroad from any such site, at
    // home only from one whose town has a port. A site without a town (a province capital
    // with neither depot nor port) has no port to sail from.
    const int kind = unit.Type();
    if (unit.IsMilitary() || (kind != kProspectorKind && kind != kDeveloperKind)) return;
    if ((here->fSite & (kSiteNationalCapital | kSiteProvinceCapital | kSitePort)) == 0) return;
    const int owner = unit.Owner();
    if (here->fOwner == owner) {
        const TTown* town = FindTown(unit.Location());
        if (town == nullptr || !town->HasPort()) return;
    }
    for (int minor = kFirstMinorId; minor < kCountryCount; ++minor) {
        const TCountry* country = Country(minor);
        if (country != nullptr && !WorldHooks().AtWar(minor, owner)) OpenTile(country->CapitalTile());
    }
    ForEachPortTown(owner, [this](const TTown& town) { OpenTile(town.Tile()); });
}

void TMapMgr::MaskStackMoves(const std::array<TMilitaryUnit*, kStackSlots>& slots, int step) {
    const auto last = std::find_if(slots.rbegin(), slots.rend(), [](const TMilitaryUnit* u) { return u != nullptr; });
    if (last == slots.rend()) return;
    const TMilitaryUnit& unit = **last;
    FillOrderMask(kNotLegal);
    OpenTile(unit.Location());
    const int position = step <= 0 ? unit.Location()
                         : step <= kRouteLength ? unit.fRoute[static_cast<size_t>(step - 1)]
                                                : -1;
    if (!TileOnMap(position)) return;
    const int country = unit.Owner();
    for (int d = 0; d < kHexDirectionCount; ++d) {
        const int next = HexNeighbourInDirection(position, d);
        const TileRec* rec = GetTile(next);
        if (rec == nullptr) continue;
        if (rec->fOwner == country || (rec->fOwner <= kLastCountry && WorldHooks().AtWar(rec->fOwner, country)))
            OpenTile(next);
    }
}

void TMapMgr::MaskProspectorTargets(const TUnit& unit) {
    FillOrderMask(kNotLegal);
    const TileRec* here = GetTile(unit.Location());
    if (here == nullptr) return;
    const int owner = unit.Owner();
    const bool oil = TechInEffect(TMapMgr::kOilTechnology, owner);
    for (TileRec& tile : fTiles) {
        if (tile.fOwner == here->fOwner && IsProspectable(tile.fVariant, oil) && !IsProspected(tile, owner))
            tile.fOrderMask = kLegal;
    }
}

void TMapMgr::MaskDeveloperTargets(const TUnit& unit) {
    FillOrderMask(kNotLegal);
    const TileRec* here = GetTile(unit.Location());
    if (here == nullptr || here->fOwner < kFirstMinorNation || here->fOwner > kLastCountry) return;
    const int minor = here->fOwner;
    const int owner = unit.Owner();
    const bool oil = TechInEffect(TMapMgr::kOilTechnology, owner);
    for (TileRec& tile : fTiles) {
        if (tile.fOwner != minor || (tile.fSite & kSiteNationalCapital) != 0 || tile.fClaim != 255) continue;
        for (const std::uint8_t special : tile.fSpecials) {
            const bool crop = special == kCotton || special == kWool || special == kTimber;
            if (crop || (IsMineable(special, oil) && IsProspected(tile, owner))) tile.fOrderMask = kLegal;
        }
    }
}

void TMapMgr::MaskMinerTargets(const TUnit& unit) {
    FillOrderMask(kNotLegal);
    const int owner = unit.Owner();
    const bool oil = TechInEffect(TMapMgr::kOilTechnology, owner);
    for (int tile = 0; tile < static_cast<int>(fTiles.size()); ++tile) {
        TileRec& rec = fTiles[static_cast<size_t>(tile)];
        if (!OwnedOrClaimedBy(rec, owner) || rec.fProspectedBy == 0) continue;
        int limit = 0;
        for (const std::uint8_t special : rec.fSpecials) {
            if (IsMineable(special, oil)) limit = std::max(limit, DevLimit(owner, special));
        }
        if (GetDevelopmentLevel(tile, kMineClass) < limit) rec.fOrderMask = kLegal;
    }
}

void TMapMgr::MaskFishermanTargets(const TUnit& unit) {
    FillOrderMask(kNotLegal);
    const int owner = unit.Owner();
    const int limit = DevLimit(owner, kFish);
    ForEachPortTown(owner, [&](const TTown& town) {
        const TileRec* port = GetTile(town.Tile());
        if (port == nullptr) return;
        for (const std::int16_t next : HexNeighbours(town.Tile())) {
            const TileRec* sea = GetTile(next);
            if (sea == nullptr || sea->fTerrain != kTerrainSea) continue;
            // Service areas are marked on land only: the sea beside a port is the port's
            // own, unless it carries another area.
            const bool served = sea->fServiceArea == port->fServiceArea || sea->fServiceArea == 255;
            if (served && GetDevelopmentLevel(next, kFarmClass) < limit) OpenTile(next);
        }
    });
}

void TMapMgr::MaskImproverTargets(const TUnit& unit) {
    FillOrderMask(kNotLegal);
    const int owner = unit.Owner();
    const int kind = unit.Type();
    for (int tile = 0; tile < static_cast<int>(fTiles.size()); ++tile) {
        TileRec& rec = fTiles[static_cast<size_t>(tile)];
        if (!OwnedOrClaimedBy(rec, owner)) continue;
        int limit = 0;
        for (const std::uint8_t special : rec.fSpecials) {
            if (ImprovingKind(special) != kind) continue;
            if (rec.fOwner != owner && !UsableOnClaimedLand(special)) continue;
            limit = std::max(limit, DevLimit(owner, special));
        }
        if (GetDevelopmentLevel(tile, kFarmClass) < limit) rec.fOrderMask = kLegal;
    }
}

void TMapMgr::MaskRailNeighbours(const TUnit& unit, const std::array<bool, 8>& terrain) {
    const int owner = unit.Owner();
    TerrainTable usable = terrain;
    usable[kTerrainSwamp] = usable[kTerrainSwamp] || TechInEffect(kSwampRailTechnology, owner);
    usable[kTerrainHills] = usable[kTerrainHills] || TechInEffect(kHillRailTechnology, owner);
    usable[kTerrainMountains] = usable[kTerrainMountains] || TechInEffect(kMountainRailTechnology, owner);
    const auto ok = [&usable](const TileRec& rec) { return rec.fTerrain < kTerrainKinds && usable[rec.fTerrain]; };

    const TileRec* here = GetTile(unit.Location());
    if (here == nullptr || !ok(*here)) return;
    const std::vector<std::int16_t> ring = HexRing(unit.Location(), 1);
    for (int d = 0; d < static_cast<int>(ring.size()); ++d) {
        const TileRec* next = GetTile(ring[static_cast<size_t>(d)]);
        if (next != nullptr && ok(*next) && next->fOwner == owner && (here->fRailLinks & HexDirectionBit(d)) == 0)
            OpenTile(ring[static_cast<size_t>(d)]);
    }
}

void TMapMgr::MaskRailTargets(const TUnit& unit) {
    FillOrderMask(kNotLegal);
    MaskRailNeighbours(unit, kBaseRailTerrain);
}

void TMapMgr::MaskEngineerTargets(const TUnit& unit) {
    FillOrderMask(kNotLegal);
    MaskRailNeighbours(unit, kBaseEngineerTerrain);
    const TileRec* here = GetTile(unit.Location());
    if (here == nullptr) return;
    const ProvinceRec* province = GetProvince(here->fProvince);
    if (here->fServiceArea == 255 || (province != nullptr && province->fForts < kFortsForFullService))
        OpenTile(unit.Location());
}

