// The map manager's ownership of the world: who owns each tile and province, capitals,
// towns with their depots and ports, forts, rail, service areas and the way to the sea.

#include "economy/Country.h"
#include "economy/GreatPower.h"
#include "economy/Tables.h"
#include "economy/TechMgr.h"
#include "services/Services.h"
#include "services/TurnEngine.h"
#include "framework/Lists.h"
#include "map/HexGeometry.h"
#include "map/MapMgr.h"
#include "map/MapNews.h"
#include "map/Ocean.h"
#include "map/Town.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace {

// The diplomacy notice a great power gets about the country it took a province from.
constexpr int16_t kProvinceTakenNotice = 309;
// What a computer-run power pays for a depot and for a port.
constexpr int32_t kDepotCost = 2000;
constexpr int32_t kPortCost = 3000;
// Service areas are numbered 1..254 in the tile's byte; 255 is "none".
constexpr int kFirstServiceArea = 1;
constexpr int kLastServiceArea = 254;

bool IsSeaTile(const TileRec* rec) { return rec != nullptr && rec->fTerrain == kTerrainSea; }

int16_t CurrentTurn() { return TurnEngine() != nullptr ? TurnEngine()->TurnNumber() : int16_t{0}; }

// The town on the tile in the power's own list; null when it has none there.
TTown* TownInList(const TGreatPower* power, int tile) {
    TList* towns = power != nullptr ? power->Towns() : nullptr;
    if (towns == nullptr) return nullptr;
    for (std::int32_t i = 1; i <= towns->GetCount(); ++i) {
        auto* town = dynamic_cast<TTown*>(towns->At(i));
        if (town != nullptr && town->Tile() == tile) return town;
    }
    return nullptr;
}

} // namespace

TTown* TMapMgr::FindTown(int tile) const {
    const TileRec* rec = GetTile(tile);
    if (rec == nullptr || rec->fOwner > kLastGreatPower) return nullptr;
    return TownInList(GreatPowerCountry(rec->fOwner), tile);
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

bool TMapMgr::RiverReachesSeaAtHome(int tile) const {
    const TileRec* rec = GetTile(tile);
    return rec != nullptr && rec->fRiver != 0 && gOcean != nullptr && gOcean->RiverCrossesForeignLand(tile) == 0;
}

bool TMapMgr::ProvinceHasPort(int province) const {
    const ProvinceRec* p = GetProvince(province);
    if (p == nullptr) return false;
    for (int i = 0; i < p->fTileCount && i < kProvinceTileSlots; ++i) {
        const TileRec* rec = GetTile(p->fTiles[i]);
        if (rec != nullptr && (rec->fSite & kSitePort) != 0) return true;
    }
    return false;
}

bool TMapMgr::ProvinceHasOpenPort(int province) const {
    const ProvinceRec* p = GetProvince(province);
    if (p == nullptr) return false;
    for (int i = 0; i < p->fTileCount && i < kProvinceTileSlots; ++i) {
        const TileRec* rec = GetTile(p->fTiles[i]);
        if (rec != nullptr && (rec->fSite & kSitePort) != 0 && PortIsOpen(p->fTiles[i])) return true;
    }
    return false;
}

bool TMapMgr::HasMineralSpecial(int tile) const {
    const TileRec* rec = GetTile(tile);
    if (rec == nullptr) return false;
    const TTechMgr* tech = TechMgr();
    const bool oil = tech != nullptr && tech->IsTechAvailable(kOilTechnology);
    return std::any_of(std::begin(rec->fSpecials), std::end(rec->fSpecials), [&](std::uint8_t special) {
        return special == kCoal || special == kIron || special == kGems || special == kGold || (oil && special == kOil);
    });
}

void TMapMgr::SetDevelopmentLevel(int tile, int devClass, int level) {
    TileRec* rec = GetTile(tile);
    if (rec == nullptr) return;
    const auto nibble = static_cast<unsigned>(level) & 0x0Fu;
    rec->fDevelopment = devClass == kMineClass ? static_cast<TDevelopmentLevel>((rec->fDevelopment & 0x0F) | (nibble << 4))
                                               : static_cast<TDevelopmentLevel>((rec->fDevelopment & 0xF0) | nibble);
}

// ---- Ownership and capitals ------------------------------------------------------------------

void TMapMgr::TransferProvince(int province, int owner) {
    ProvinceRec* p = GetProvince(province);
    if (p == nullptr) return;
    const int oldOwner = p->fOwner;
    for (int i = 0; i < p->fTileCount && i < kProvinceTileSlots; ++i) SetTileOwner(p->fTiles[i], owner);
    p->fOwner = static_cast<std::uint8_t>(owner);
    const auto id = static_cast<int16_t>(province);
    if (TCountry* loser = Country(oldOwner)) loser->RemoveProvince(id);
    TCountry* winner = Country(owner);
    if (winner != nullptr) winner->AddProvince(id);
    if (IArmyMgr* army = Services().armyMgr) army->SetProvinceOwner(id, static_cast<int16_t>(owner));
    const bool client = RunningAsClient();
    if (winner != nullptr && winner->IsGreatPower() && !client)
        winner->AddDiplomacyNotice(static_cast<int16_t>(oldOwner), kProvinceTakenNotice);
    if (RunningAsHost()) {
        if (IMultiplayerMgr* network = Services().multiplayerMgr)
            network->SendChangeProvinceOwner(id, static_cast<int16_t>(owner));
    }
}

void TMapMgr::SetTileOwner(int tile, int owner) {
    TileRec* rec = GetTile(tile);
    if (rec == nullptr || rec->fOwner == owner) return;
    const int oldOwner = rec->fOwner;
    rec->fOwner = static_cast<std::uint8_t>(owner);

    // Country borders are drawn again around the tile. A sea tile keeps its lines toward
    // the other sea zones (and the corners they make), which only the full computation
    // draws; its province and coast bits are left as they were.
    const bool fixed = fFixedMap != 0;
    std::array<int, 7> redraw{};
    redraw[0] = tile;
    for (int d = 0; d < 6; ++d) redraw[static_cast<size_t>(d + 1)] = HexStep(tile, d, fixed);
    for (const int at : redraw) {
        TileRec* t = GetTile(at);
        if (t == nullptr) continue;
        t->fCountryBorders = 0;
        if (t->fTerrain != kTerrainSea) {
            ComputeBorderBits(at, 2);
            continue;
        }
        const std::uint8_t provinceBorders = t->fProvinceBorders;
        const std::uint8_t coastSides = t->fCoastSides;
        ComputeBorderBits(at, 0);
        t->fProvinceBorders = provinceBorders;
        t->fCoastSides = coastSides;
    }

    // A depot's town goes with the tile from one great power to another. A minor nation
    // keeps no towns: the town then stays in its old owner's list, where it is found
    // again should that power take the tile back.
    if ((rec->fSite & kSiteDepot) == 0 || oldOwner > kLastGreatPower) return;
    TGreatPower* from = GreatPowerCountry(oldOwner);
    TGreatPower* to = owner <= kLastGreatPower ? GreatPowerCountry(owner) : nullptr;
    TTown* town = TownInList(from, tile);
    if (town == nullptr || to == nullptr || to->Towns() == nullptr) return;
    from->Towns()->RemoveAt(from->Towns()->IndexOf(town));
    town->SetOwner(static_cast<int16_t>(owner));
    to->Towns()->AddTail(town);
}

void TMapMgr::SetTileSite(int tile, TSiteFlags flags) {
    TileRec* rec = GetTile(tile);
    if (rec == nullptr) return;
    if ((rec->fSite & kSitePort) != 0 && gOcean != nullptr) gOcean->RemovePortZone(tile);
    rec->fSite = flags;
    if ((flags & kSitePort) != 0 && gOcean != nullptr) gOcean->CreatePortZone(tile);
    if ((flags & (kSiteNationalCapital | kSiteProvinceCapital)) != 0) rec->fSite |= kSiteCapitalCity;
}

void TMapMgr::SetProvinceCapitalTile(int province, int tile) {
    ProvinceRec* p = GetProvince(province);
    TileRec* rec = GetTile(tile);
    if (p == nullptr || rec == nullptr) return;
    if (TileRec* old = GetTile(p->fCapitalTile)) {
        old->fSite = 0;
        old->fVariant = static_cast<TTileVariant>(TileVariant(p->fCapitalTile));
    }
    for (int i = 0; i < p->fTileCount && i < kProvinceTileSlots; ++i) {
        if (TileRec* other = GetTile(p->fTiles[i])) other->fSite &= static_cast<TSiteFlags>(~kSiteCapitalCity);
    }
    rec->fSite = kSiteProvinceCapital | kSiteCapitalCity;
    p->fCapitalTile = static_cast<std::int16_t>(tile);
    rec->fVariant = static_cast<TTileVariant>(TileVariant(tile));
    ChooseMarkerTiles(province);
}

void TMapMgr::MakeMinorCapitalTile(int tile) {
    TileRec* rec = GetTile(tile);
    if (rec == nullptr) return;
    SetProvinceCapitalTile(rec->fProvince, tile);
    if (gOcean != nullptr) gOcean->RemovePortZone(tile);
    rec->fSite = kSiteNationalCapital | kSiteCapitalCity;
    rec->fTerrain = kTerrainOpen;
    rec->fSpecials[0] = rec->fSpecials[1] = kNoSpecial;
    rec->fVariant = static_cast<TTileVariant>(TileVariant(tile));
}

void TMapMgr::FoundCapitalCity(int tile, int power) {
    TileRec* rec = GetTile(tile);
    if (rec == nullptr) return;
    SetProvinceCapitalTile(rec->fProvince, tile);
    rec->fSite = kSiteNationalCapital | kSiteProvinceCapital | kSitePort | kSiteDepot | kSiteCapitalCity;
    MarkServiceArea(tile, power);
    // The farms of the capital's own area start worked.
    std::array<int, 7> around{};
    around[0] = tile;
    const auto next = HexNeighbours(tile);
    std::copy(next.begin(), next.end(), around.begin() + 1);
    for (const int at : around) {
        const TileRec* t = GetTile(at);
        if (t == nullptr || t->fServiceArea != rec->fServiceArea) continue;
        const bool farm = std::any_of(std::begin(t->fSpecials), std::end(t->fSpecials),
                                      [](std::uint8_t special) { return special == kGrain || special == kProduce; });
        if (farm) SetDevelopmentLevel(at, kFarmClass, 1);
    }
    if (gOcean != nullptr && FindPortZone(tile) == nullptr) gOcean->CreatePortZone(tile);
    rec->fVariant = static_cast<TTileVariant>(TileVariant(tile));
}

void TMapMgr::MarkNationalCapitalProvince(int country) {
    if (country < kFirstGreatPower || country > kLastGreatPower) return;
    const TCountry* c = Country(country);
    const TileRec* capital = c != nullptr ? GetTile(c->CapitalTile()) : nullptr;
    if (capital == nullptr) return;
    SetProvinceTownLevel(capital->fProvince, 2);
}

void TMapMgr::SetProvinceTownLevel(int province, int level) {
    if (ProvinceRec* p = GetProvince(province)) p->fTownLevel = static_cast<std::uint8_t>(level);
}

int TMapMgr::GetCountryCenterTile(int country) const { return CountryCenterTile(country, 1); }

void TMapMgr::ReleaseLandClaims(int power) {
    for (std::size_t tile = 0; tile < fTiles.size(); ++tile) {
        TileRec& t = fTiles[tile];
        if (t.fOwner >= kFirstMinorNation && t.fOwner <= kLastCountry && t.fClaim == power) {
            t.fClaim = 255;
            ShareTile(static_cast<int>(tile));
        }
    }
}

// ---- Towns, depots, ports, forts and rail ----------------------------------------------------

namespace {

enum class TTownWork { kDepot, kPort };

// Gives the power's town on the tile a depot or a port; without a town there, founds one.
void BuildTownWork(TMapMgr& map, int tile, int power, TTownWork work) {
    TileRec* rec = map.GetTile(tile);
    TGreatPower* owner = GreatPowerCountry(power);
    if (rec == nullptr || owner == nullptr) return;
    const bool port = work == TTownWork::kPort;
    const TSiteFlags other = port ? kSiteDepot : kSitePort;
    TTown* town = (rec->fSite & other) != 0 ? TownInList(owner, tile) : nullptr;
    if (town != nullptr) {
        if (port) town->SetPort(true);
        else town->SetDepot(true);
    } else if (owner->Towns() != nullptr) {
        town = new TTown();
        town->Init("", static_cast<int16_t>(tile), port, static_cast<int16_t>(power));
        owner->Towns()->AddTail(town);
        map.MarkServiceArea(tile, power);
    }
    // A person pays when giving the order; the computer pays on building.
    if (!owner->IsHuman()) owner->AddCash(-(port ? kPortCost : kDepotCost));
    rec->fSite |= port ? kSitePort : kSiteDepot;
    if (port && gOcean != nullptr && FindPortZone(tile) == nullptr) gOcean->CreatePortZone(tile);
    if (town != nullptr && TurnEngine() != nullptr && TurnEngine()->IsNetworkGame()) {
        if (IMultiplayerMgr* network = Services().multiplayerMgr) network->SendTown(*town);
    }
}

} // namespace

void TMapMgr::BuildDepot(int tile, int power) { BuildTownWork(*this, tile, power, TTownWork::kDepot); }

void TMapMgr::BuildPort(int tile, int power) { BuildTownWork(*this, tile, power, TTownWork::kPort); }

void TMapMgr::AddFort(int province) {
    ProvinceRec* p = GetProvince(province);
    if (p == nullptr) return;
    if (TileRec* capital = GetTile(p->fCapitalTile)) capital->fSite |= kSiteFort;
    if (p->fForts < 255) ++p->fForts;
}

void TMapMgr::MarkServiceArea(int tile, int owner) {
    TileRec* rec = GetTile(tile);
    if (rec == nullptr) return;

    // The tile's byte holds the area, 1..254; 255 means none. The counter gives the next
    // number unless a tile still carries it (an area from before the counter came round,
    // or from a loaded game, since the counter is not saved); then the next number after
    // it that no tile carries is taken. Only with every number in use do two areas share
    // one: the number fewest tiles carry.
    std::array<int, 256> used{};
    for (const TileRec& t : fTiles) ++used[t.fServiceArea];
    int area = -1;
    const int span = kLastServiceArea - kFirstServiceArea + 1;
    for (int i = 0; i < span && area < 0; ++i) {
        const int candidate = kFirstServiceArea + (fServiceAreaCounter - kFirstServiceArea + i) % span;
        if (used[static_cast<size_t>(candidate)] == 0) area = candidate;
    }
    if (area < 0) {
        area = kFirstServiceArea;
        for (int candidate = kFirstServiceArea; candidate <= kLastServiceArea; ++candidate)
            if (used[static_cast<size_t>(candidate)] < used[static_cast<size_t>(area)]) area = candidate;
    }
    fServiceAreaCounter = static_cast<std::int16_t>(area == kLastServiceArea ? kFirstServiceArea : area + 1);

    const auto join = [&](int at, TileRec& t) {
        t.fServiceArea = static_cast<std::uint8_t>(area);
        ProvinceRec* p = GetProvince(t.fProvince);
        if (p != nullptr && p->fCapitalTile == at && p->fTurnStamp == kTurnStampNotYet) p->fTurnStamp = CurrentTurn();
    };
    join(tile, *rec);
    for (const std::int16_t next : HexNeighbours(tile)) {
        TileRec* t = GetTile(next);
        if (t != nullptr && t->fOwner == owner && t->fServiceArea == 255) join(next, *t);
    }
}

namespace {

// Sets (or clears) in the byte `bits` of two neighbouring tiles the direction bit of each
// toward the other.
void MarkRailBits(TMapMgr& map, int from, int to, std::uint8_t TileRec::*bits, bool on) {
    TileRec* a = map.GetTile(from);
    TileRec* b = map.GetTile(to);
    if (a == nullptr || b == nullptr) return;
    const int d = HexAdjacentDirectionClass(from, to);
    const auto mark = [&](TileRec& t, int direction) {
        const std::uint8_t bit = HexDirectionBit(direction);
        t.*bits = static_cast<std::uint8_t>(on ? t.*bits | bit : t.*bits & ~bit);
    };
    mark(*a, d);
    mark(*b, HexOpposite(d));
}

} // namespace

void TMapMgr::LayRail(int from, int to) { MarkRailBits(*this, from, to, &TileRec::fRailLinks, true); }

void TMapMgr::MarkRailPending(int from, int to) { MarkRailBits(*this, from, to, &TileRec::fPendingRail, true); }

void TMapMgr::UnmarkRailPending(int from, int to) { MarkRailBits(*this, from, to, &TileRec::fPendingRail, false); }
