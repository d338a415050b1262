/*
 * Carries a minor country from its set-up, with a capital chosen on its land, through trade turns
 * and offers to life under an overlord. In a trade turn PrepareTradeOffers counts stock from the
 * tiles, ReviewOffers then turns stock and prices into sell amounts and wants, and ConsiderDeal
 * and PurchaseItem work against those arrays, so the order matters. Sales are booked as negative
 * units in fSold, and the powers that claim tiles are paid through their ledgers. Changes of
 * overlord or owner set off sweeps that drop claims and move or remove foreign civilians, judged
 * by whoever is master at that moment.
 */
#include "economy/Minor.h"

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

#include "economy/DiplomacyMgr.h"
#include "economy/GreatPower.h"
#include "economy/RecordIo.h"
#include "economy/TradeMgr.h"
#include "services/GameObjects.h"
#include "services/Services.h"
#include "services/TurnEngine.h"
#include "services/StringSource.h"
#include "services/Text.h"
#include "framework/Lists.h"
#include "framework/Random.h"
#include "framework/Stream.h"
#include "map/HexGeometry.h"
#include "map/MapMgr.h"
#include "map/MapNews.h"
#include "map/MapRecords.h"
#include "map/Ocean.h"
#include "map/Town.h"
#include "map/Unit.h"

KV_IMPLEMENT_CLASS(TMinor, TCountry)

namespace {

// The minors' name list: entry 0 of list 8000 + id names the capital's province.
constexpr int16_t kMinorCapitalNameListBase = 8000;
// The offer codes a minor answers and the notices it gives.
constexpr int16_t kInviteOffer = 301;
constexpr int16_t kNonAggressionOffer = 303;
constexpr int16_t kPeaceOffer = 304;
constexpr int16_t kWarDeclaredNotice = 305;
constexpr int16_t kInviteBlockedByWar = 306;
constexpr int16_t kClaimsDroppedNotice = 311;
constexpr int16_t kProvinceTakenNotice = 309;
// The rewards a power earns when a minor becomes its colony (the veterans' reward) or
// joins its empire (the ships' reward).
constexpr int16_t kColonyReward = kRewardVeterans;
constexpr int16_t kMemberReward = kRewardShips;
// An invitation needs this relation and this lead over every other power's.
constexpr int16_t kInviteRelation = 250;
constexpr int16_t kInviteLead = 9;
// What a claimed gold or gem mine pays its claimant per unit at full relation.
constexpr int32_t kGoldRoyalty = 200;
constexpr int32_t kGemRoyalty = 500;
constexpr int32_t kFullRelation = 255;
// A captured capital: national capital, province capital, port and depot.
constexpr TSiteFlags kCapturedCapitalSite =
    kSiteNationalCapital | kSiteProvinceCapital | kSitePort | kSiteDepot;

// Row n belongs to the minor with id kFirstMinorId + n. The columns follow the order WriteTo saves
// them in: wantPrice1, wantPrice2, sellPrice, randomSellPrice, then coal, iron and oil. In each
// row randomSellPrice lies below sellPrice, which is what gives the random draw in ReviewOffers an
// effect.
constexpr std::array<TMinorPriceLimits, kMinorCount> kMinorLimits{{
    {1100, 570, 195, 90, 105, 138, 144},
    {1150, 585, 175, 82, 117, 114, 132},
    {1200, 600, 155, 74, 129, 126, 120},
    {1250, 615, 135, 66, 141, 144, 111},
    {1300, 630, 190, 88, 108, 141, 147},
    {1350, 645, 170, 80, 120, 105, 135},
    {1400, 660, 150, 72, 132, 123, 117},
    {1450, 675, 130, 64, 144, 129, 114},
    {1500, 690, 185, 86, 111, 147, 150},
    {1550, 705, 165, 78, 123, 108, 138},
    {1600, 720, 145, 70, 135, 120, 126},
    {1650, 735, 125, 62, 147, 132, 105},
    {1700, 750, 180, 84, 114, 150, 141},
    {1750, 765, 160, 76, 126, 111, 129},
    {1800, 770, 140, 68, 138, 123, 117},
    {1850, 785, 120, 60, 150, 135, 108},
}};

bool IsFinishedGood(int c) { return IsFinishedCommodity(c); }
// The raw materials whose sale pays the claimants of the tiles that yield them (0..6).
bool IsRawMaterial(int c) { return c >= kCotton && c <= kOil; }
size_t Index(int16_t c) { return static_cast<size_t>(c); }

// Inconsistencies go to standard error always.
void ReportInconsistency(const char* line) { std::fputs(line, stderr); }

// Before a turn engine exists, a country counts as alive as soon as its object does.
bool IsAlive(int16_t c) {
    return TurnEngine() != nullptr ? TurnEngine()->IsCountryAlive(c) : Country(c) != nullptr;
}

TDiplomacyMgr* Diplomacy() { return DiplomacyMgr(); }

// Without a diplomacy manager each pair stands at the starting relation, so royalties and
// invitations still have a number to work with.
int16_t RelationOf(int16_t from, int16_t toward) {
    const TDiplomacyMgr* diplomacy = Diplomacy();
    return diplomacy != nullptr ? diplomacy->Relation(from, toward) : kRelationStart;
}

void RecordTreatyEvent(int16_t kind, int16_t a, int16_t b) {
    if (INewsMgr* news = Services().newsMgr) news->RecordTreatyEvent(kind, a, b, false);
}

// The tile recomputes its picture variant.
void RefreshVariant(int tile) {
    if (TileRec* rec = gMapMgr->GetTile(tile)) rec->fVariant = static_cast<TTileVariant>(gMapMgr->TileVariant(tile));
}

// A land tile that is neither hills nor mountains and touches a sea tile none of whose
// land neighbours belongs to another country; otherwise one on a river that reaches the
// sea or the map edge without crossing foreign land.
bool HasOwnSeaAccess(int tile) {
    const TileRec* rec = gMapMgr->GetTile(tile);
    if (rec == nullptr || rec->fTerrain == kTerrainSea) return false;
    // Hills and mountains skip the coast test altogether and can qualify only through the river
    // test at the end.
    if (rec->fTerrain != kTerrainHills && rec->fTerrain != kTerrainMountains) {
        for (const int16_t sea : HexNeighbours(tile)) {
            const TileRec* seaRec = gMapMgr->GetTile(sea);
            if (seaRec == nullptr || seaRec->fTerrain != kTerrainSea) continue;
            bool foreign = false;
            for (const int16_t shore : HexNeighbours(sea)) {
                const TileRec* shoreRec = gMapMgr->GetTile(shore);
                if (shoreRec == nullptr) continue;
                const uint8_t owner = shoreRec->fOwner;
                // Owners in the sea zone range are passed over. Unowned shore land counts as
                // foreign for an owned tile, because kOwnerNone differs from the tile's owner.
                if ((owner < kFirstSeaZoneOwner || owner == kOwnerNone) && owner != rec->fOwner) foreign = true;
            }
            if (!foreign) return true;
        }
    }
    // A tile without a river fails here, and so does a river tile while no ocean object exists to
    // trace it.
    return rec->fRiver != 0 && gOcean != nullptr && gOcean->RiverCrossesForeignLand(tile) == 0;
}

// The tile becomes its province's capital and the minor's national capital: open land
// with no specials and no port zone.
void MakeMinorCapitalTile(int tile) {
    TileRec* rec = gMapMgr->GetTile(tile);
    if (rec == nullptr) return;
    if (ProvinceRec* province = gMapMgr->GetProvince(rec->fProvince)) {
        if (TileRec* old = gMapMgr->GetTile(province->fCapitalTile)) {
            // If the new tile already was the province capital, this wipes its own flags; that
            // does no harm because fSite is written again further down.
            old->fSite = 0;
            RefreshVariant(province->fCapitalTile);
        }
        province->fCapitalTile = static_cast<int16_t>(tile);
        // The bit is stripped from the province's whole tile list, the new capital included, so
        // fSite must be set after this loop and not before it.
        for (int i = 0; i < province->fTileCount && i < kProvinceTileSlots; ++i) {
            if (TileRec* other = gMapMgr->GetTile(province->fTiles[i])) {
                other->fSite = static_cast<TSiteFlags>(other->fSite & ~kSiteCapitalCity);
            }
        }
        // The markers are chosen once fCapitalTile names the new tile and the old capital's flags
        // are gone.
        gMapMgr->ChooseMarkerTiles(rec->fProvince);
    }
    if (gOcean != nullptr) gOcean->RemovePortZone(tile);
    rec->fSite = kSiteNationalCapital | kSiteCapitalCity;
    rec->fTerrain = kTerrainOpen;
    rec->fSpecials[0] = kNoSpecial;
    rec->fSpecials[1] = kNoSpecial;
    RefreshVariant(tile);
}

// The tile takes new site flags, losing or gaining its port zone with the port bit.
void SetTileSite(int tile, TSiteFlags site) {
    TileRec* rec = gMapMgr->GetTile(tile);
    if (rec == nullptr) return;
    // The old port zone goes while the tile still carries its old flags, and a new one is made
    // only after the new flags are stored. A tile that is a port both before and after therefore
    // has its zone rebuilt.
    if ((rec->fSite & kSitePort) != 0 && gOcean != nullptr) gOcean->RemovePortZone(tile);
    rec->fSite = site;
    // Callers pass only the national or province capital bits; the general capital city bit is
    // derived here, so the two cannot disagree.
    if ((site & (kSiteNationalCapital | kSiteProvinceCapital)) != 0) {
        rec->fSite = static_cast<TSiteFlags>(rec->fSite | kSiteCapitalCity);
    }
    if ((site & kSitePort) != 0 && gOcean != nullptr) gOcean->CreatePortZone(tile);
}

// The province changes hands: its tiles and record take the new owner, the old owner's
// country drops it and the new owner's adds it; a great power is told whose it was.
void TransferProvince(int16_t province, int16_t newOwner) {
    ProvinceRec* rec = gMapMgr->GetProvince(province);
    if (rec == nullptr || !IsCountryId(newOwner)) return;
    const int16_t oldOwner = rec->fOwner;
    for (int i = 0; i < rec->fTileCount && i < kProvinceTileSlots; ++i) {
        const int16_t tile = rec->fTiles[i];
        TileRec* tileRec = gMapMgr->GetTile(tile);
        // Tiles that already belong to the new owner are skipped, along with the border work for
        // them and their neighbours.
        if (tileRec == nullptr || tileRec->fOwner == newOwner) continue;
        tileRec->fOwner = static_cast<uint8_t>(newOwner);
        tileRec->fCountryBorders = 0;
        gMapMgr->ComputeBorderBits(tile, 2);
        // A border has two sides, so the six neighbours lose their old bits and have them worked
        // out again as well. The bits are cleared first so that none from the former border
        // remains.
        for (const int16_t next : HexNeighbours(tile)) {
            if (TileRec* nextRec = gMapMgr->GetTile(next)) {
                nextRec->fCountryBorders = 0;
                gMapMgr->ComputeBorderBits(next, 2);
            }
        }
    }
    // The record must name the new owner before RemoveProvince runs: a minor losing the province
    // sends civilians home by asking CiviliansMaster, which reads this field. With the old owner
    // still in place, the new owner's civilians would be sent away and the old master's kept.
    rec->fOwner = static_cast<uint8_t>(newOwner);
    if (TCountry* old = Country(oldOwner)) old->RemoveProvince(province);
    if (TCountry* owner = Country(newOwner)) {
        owner->AddProvince(province);
        // A client machine adds no notice. Minors that gain a province get none either.
        if (IsGreatPowerId(newOwner) && !RunningAsClient()) {
            owner->AddDiplomacyNotice(oldOwner, kProvinceTakenNotice);
        }
    }
}

// The civilians standing on the tile, head first: a copy, since moving or freeing one
// relinks the tile's list.
std::vector<TCivUnit*> CiviliansOn(const TileRec& tile) {
    std::vector<TCivUnit*> civilians;
    for (TCivUnit* unit = tile.fCivilians; unit != nullptr; unit = unit->NextOnTile()) civilians.push_back(unit);
    return civilians;
}

// The land units of the list, in list order: a copy, since a unit changing owner leaves
// the list.
std::vector<TMilitaryUnit*> UnitsOf(const TList& army) {
    std::vector<TMilitaryUnit*> units;
    // TList counts from 1, so the loop runs from 1 up to and including GetCount. Entries that are
    // not military units are left out of the copy.
    for (int32_t i = 1; i <= army.GetCount(); ++i) {
        if (auto* unit = dynamic_cast<TMilitaryUnit*>(army.At(i))) units.push_back(unit);
    }
    return units;
}

} // namespace

const TMinorPriceLimits& MinorPriceLimits(int16_t id) {
    // An id outside the minors' range gets the first row and not an error, so the returned
    // reference is valid for any argument.
    return kMinorLimits[IsMinorId(id) ? Index(static_cast<int16_t>(id - kFirstMinorId)) : 0];
}

TMinor* MinorCountry(int id) { return KindCast<TMinor>(MinorObject(id)); }

// --- a new minor -----------------------------------------------------------------------------

void TMinor::InitMinor(int16_t id) {
    // Sets the minor up in its starting state. GroupStart serves as the range check here, since it
    // returns -1 for an id that is not a minor's, and in that case nothing is changed, not even
    // the base country.
    if (GroupStart(id) < 0) return; // not a minor's id
    TCountry::Init(id);
    // StartTradeTurn leaves fWanted1 alone, because ReviewOffers compares against the good wanted
    // last turn. It therefore needs its first value here.
    fWanted1 = kNoWantedGood;
    StartTradeTurn();
    // A restored game brings its capital in the saved record, and a remote country is not set up
    // on this machine. Choosing one here would draw from the random numbers and alter the map.
    if (!gRestoringGame && !IsRemote()) SetUpCapital();
    fLimits = MinorPriceLimits(id);
    for (int i = 0; i < kMinorGroupSize; ++i) fGroup[Index(static_cast<int16_t>(i))] = static_cast<int16_t>(GroupStart(id) + i);
}

// Returns the tile already marked as national capital if there is one, the last in map order if
// there are several. Otherwise it picks at random among the owned tiles with their own way to the
// sea, or among all owned tiles if none has one. The result is -1 without a map or without land,
// and a random number is drawn only when a pick is needed.
int32_t TMinor::ChooseCapital() const {
    if (gMapMgr == nullptr || gMapMgr->fTiles.empty()) return -1;
    int32_t marked = -1;
    std::vector<int32_t> seaward;
    std::vector<int32_t> owned;
    for (int32_t tile = 0; tile < static_cast<int32_t>(gMapMgr->fTiles.size()); ++tile) {
        const TileRec& rec = gMapMgr->fTiles[static_cast<size_t>(tile)];
        if (rec.fOwner != fId) continue;
        owned.push_back(tile);
        if ((rec.fSite & kSiteNationalCapital) != 0) marked = tile;
        if (HasOwnSeaAccess(tile)) seaward.push_back(tile);
    }
    if (marked >= 0) return marked;
    const std::vector<int32_t>& pool = seaward.empty() ? owned : seaward;
    if (pool.empty()) return -1;
    return pool[static_cast<size_t>(GameRandom()) % pool.size()];
}

void TMinor::SetUpCapital() {
    const int32_t tile = ChooseCapital();
    if (tile < 0) return;
    SetUpCapitalAt(tile);
    // A tile of 0 or more can only come from ChooseCapital when the map exists, so gMapMgr needs
    // no test of its own here.
    const TileRec* rec = gMapMgr->GetTile(tile);
    if (rec != nullptr && rec->fProvince >= 0) {
        gMapMgr->SetProvinceName(rec->fProvince,
                                 GetGameString(static_cast<int16_t>(kMinorCapitalNameListBase + fId), 0));
    }
}

// MakeMinorCapitalTile removes any port zone on the tile, so the new zone has to be created after
// it. A tile that is not on the map leaves both the map and fCapitalTile as they were.
void TMinor::SetUpCapitalAt(int32_t tile) {
    if (gMapMgr == nullptr || gMapMgr->GetTile(tile) == nullptr) return;
    MakeMinorCapitalTile(tile);
    fCapitalTile = tile;
    if (gOcean != nullptr) gOcean->CreatePortZone(tile);
}

// --- saved record ------------------------------------------------------------------------------

struct TMinor::MinorRecord {
    Record country;
    TCommodityShorts stock{};
    TCommodityShorts tradeAmounts{};
    TCommodityShorts sold{};
    std::array<int16_t, 7> limits{};
    int16_t wanted1 = kNoWantedGood;
    int16_t wanted2 = kNoWantedGood;
    int16_t bought1 = 0;
    int16_t bought2 = 0;
    std::array<int16_t, kMinorGroupSize> group{};
    bool hasSpecials = false;
    TCommodityShorts unclaimedSpecials{};
};

// The order and width of these fields are the saved format, and ReadFrom consumes them in the same
// sequence. The per-claimant outputs and the unclaimed counts are not written; PrepareTradeOffers
// works them out again from the map.
void TMinor::WriteTo(TStream& stream) {
    TCountry::WriteTo(stream);
    WriteShortsBE(stream, fStock);
    WriteShortsBE(stream, fTradeAmounts);
    WriteShortsBE(stream, fSold);
    for (const int16_t value : {fLimits.wantPrice1, fLimits.wantPrice2, fLimits.sellPrice, fLimits.randomSellPrice,
                                fLimits.coalPrice, fLimits.ironPrice, fLimits.oilPrice, fWanted1, fWanted2, fBought1,
                                fBought2}) {
        stream.WriteShort(value);
    }
    WriteShortsBE(stream, fGroup);
}

// The whole record is read into a local and checked there before the first field of the minor is
// assigned, so the checks run against values the minor does not yet use. Any new field needs its
// place in WriteTo, here in the same position, and in the assignments at the end.
void TMinor::ReadFrom(TStream& stream) {
    MinorRecord record;
    ReadRecord(stream, record.country, fId >= 0 ? fId : int16_t{-1});
    const int16_t id = record.country.id;
    CheckRecord(IsMinorId(id));
    ReadShortsBE(stream, record.stock);
    ReadShortsBE(stream, record.tradeAmounts);
    ReadShortsBE(stream, record.sold);
    for (size_t c = 0; c < record.stock.size(); ++c) {
        // A trade amount of -1 is a buy order, the only negative value allowed. Sold units are
        // stored as negatives, so stock 5 with sold -3 passes with 2 left, while stock 5 with sold
        // -6 is refused as oversold.
        CheckRecord(record.stock[c] >= 0 && record.tradeAmounts[c] >= -1 && record.stock[c] + record.sold[c] >= 0);
    }
    for (int16_t& limit : record.limits) {
        limit = stream.ReadShort();
        CheckRecord(limit >= 0);
    }
    record.wanted1 = stream.ReadShort();
    record.wanted2 = stream.ReadShort();
    record.bought1 = stream.ReadShort();
    record.bought2 = stream.ReadShort();
    for (const int16_t wanted : {record.wanted1, record.wanted2}) {
        CheckRecord(wanted == kNoWantedGood || IsFinishedGood(wanted));
    }
    CheckRecord(record.bought1 >= 0 && record.bought2 >= 0);
    ReadShortsBE(stream, record.group);
    // The group is fully determined by the id, so the stored copy has to agree with what
    // GroupStart gives.
    for (int i = 0; i < kMinorGroupSize; ++i) CheckRecord(record.group[Index(static_cast<int16_t>(i))] == GroupStart(id) + i);
    // Only records from before the field was dropped still hold the unclaimed counts. They must be
    // read for those, or the stream would stand at the wrong place for whatever follows.
    record.hasSpecials = !RecordHasField(kMinorRecordVersionNoSpecials);
    if (record.hasSpecials) {
        ReadShortsBE(stream, record.unclaimedSpecials);
        for (const int16_t count : record.unclaimedSpecials) CheckRecord(count >= 0);
    }

    ApplyRecord(std::move(record.country));
    fStock = record.stock;
    fTradeAmounts = record.tradeAmounts;
    fSold = record.sold;
    fLimits = {record.limits[0], record.limits[1], record.limits[2], record.limits[3],
               record.limits[4], record.limits[5], record.limits[6]};
    fWanted1 = record.wanted1;
    fWanted2 = record.wanted2;
    fBought1 = record.bought1;
    fBought2 = record.bought2;
    fGroup = record.group;
    fUnclaimedSpecials = record.hasSpecials ? record.unclaimedSpecials : TCommodityShorts{};
    // The claimed outputs are not part of the record and start at zero; until PrepareTradeOffers
    // runs again, no claimant earns a share from PurchaseItem.
    fClaimedOutput.fill(0);
    for (auto& row : fClaimedOutputBy) row.fill(0);
}

// --- the trade phase -----------------------------------------------------------------------------

void TMinor::StartTradeTurn() {
    // Clears what belongs to a single trade turn. fWanted1 is deliberately not among it, since it
    // still holds last turn's want when ReviewOffers picks the next one.
    fWanted2 = kNoWantedGood;
    fBought1 = 0;
    fBought2 = 0;
    fStock.fill(0);
    fTradeAmounts.fill(0);
    fSold.fill(0);
    fUnclaimedSpecials.fill(0);
    fClaimedOutput.fill(0);
    for (auto& row : fClaimedOutputBy) row.fill(0);
    // Food does not come only from tiles: each turn begins with this fixed stock, and it must be
    // set after the fill that zeroes the array.
    fStock[kCannedFood] = kMinorFoodStock;
}

namespace {
// The index now in force, or null when there is none. PrepareTradeOffers uses it to avoid a walk
// over the whole map for each minor.
const TMinor::TTileIndex* gMinorTiles = nullptr;
} // namespace

// Puts itself in force for as long as it lives and remembers the index it replaced. The destructor
// puts that one back, so indexes must end in the reverse order of their creation. The tile lists
// are a snapshot: a tile that changes owner during that time stays listed under the old one.
TMinor::TTileIndex::TTileIndex() : fOuter(std::exchange(gMinorTiles, this)) {
    if (gMapMgr == nullptr) return;
    const std::vector<TileRec>& tiles = gMapMgr->fTiles;
    for (size_t tile = 0; tile < tiles.size(); ++tile) {
        const uint8_t owner = tiles[tile].fOwner;
        if (IsMinorId(owner)) fTiles[owner].push_back(static_cast<int32_t>(tile));
    }
}

TMinor::TTileIndex::~TTileIndex() { gMinorTiles = fOuter; }

const std::vector<int32_t>& TMinor::TTileIndex::TilesOf(int16_t minor) const {
    // One shared empty list, so the function can return a reference even for an id that has no
    // entry.
    static const std::vector<int32_t> kNone;
    return IsCountryId(minor) ? fTiles[static_cast<size_t>(minor)] : kNone;
}

// Rebuilds the turn's stock from the specials on the minor's tiles, then pays gold and gem
// royalties. It begins with StartTradeTurn, so orders, sales and purchases of the turn before are
// lost here and ReviewOffers has to follow it.
void TMinor::PrepareTradeOffers() {
    StartTradeTurn();
    if (gMapMgr != nullptr) {
        std::vector<int32_t> scanned;
        // With no index in force the map is scanned here. Both ways list the tiles in ascending
        // order and give the same totals.
        if (gMinorTiles == nullptr) {
            for (int32_t tile = 0; tile < static_cast<int32_t>(gMapMgr->fTiles.size()); ++tile) {
                if (gMapMgr->fTiles[static_cast<size_t>(tile)].fOwner == fId) scanned.push_back(tile);
            }
        }
        for (const int32_t tile : gMinorTiles != nullptr ? gMinorTiles->TilesOf(fId) : scanned) {
            const TileRec& rec = gMapMgr->fTiles[static_cast<size_t>(tile)];
            for (const uint8_t special : rec.fSpecials) {
                if (!IsCommodity(special)) continue;
                const auto c = static_cast<int16_t>(special);
                // A special nobody claims counts as one unit; one claimed by a great power counts
                // its actual tile output, which is also booked in total and under that power's
                // name.
                if (rec.fClaim == kOwnerNone || !IsGreatPowerId(rec.fClaim)) {
                    ++fStock[Index(c)];
                    // The count is kept beside the stock because timber is cut back by it after
                    // the loop. Three unclaimed forests give 3 - 1.998 = 1.002, stored as 1; one
                    // or two give less than 1 and are stored as 0. Timber from claimed forests is
                    // not reduced.
                    ++fUnclaimedSpecials[Index(c)];
                } else {
                    const auto output = static_cast<int16_t>(gMapMgr->TileOutputOf(tile, c));
                    fStock[Index(c)] = static_cast<int16_t>(fStock[Index(c)] + output);
                    fClaimedOutput[Index(c)] = static_cast<int16_t>(fClaimedOutput[Index(c)] + output);
                    int16_t& by = fClaimedOutputBy[Index(c)][rec.fClaim];
                    by = static_cast<int16_t>(by + output);
                }
            }
        }
    }
    // An unclaimed forest yields a third of a unit.
    fStock[kTimber] = static_cast<int16_t>(fStock[kTimber] - 0.666 * fUnclaimedSpecials[kTimber]);

    // Gold and gems pay on output, whether or not anything is sold, while the raw materials pay on
    // sale in PurchaseItem. Two gold at relation 128 bring 2 * 128 * 200 / 255 = 200. The division
    // comes last, since relation / 255 on its own would truncate to 0 for any relation below 255.
    for (int16_t g = 0; g < kFirstMinorId; ++g) {
        if (!IsAlive(g)) continue;
        const int32_t relation = RelationOf(fId, g);
        const int32_t gold = fClaimedOutputBy[kGold][Index(g)];
        const int32_t gems = fClaimedOutputBy[kGems][Index(g)];
        if (gold > 0) PayClaimant(g, gold * relation * kGoldRoyalty / kFullRelation, kGold);
        if (gems > 0) PayClaimant(g, gems * relation * kGemRoyalty / kFullRelation, kGems);
    }
}

// Fills fTradeAmounts with sell amounts and then places the wants. It relies on PrepareTradeOffers
// having zeroed the orders and counted the stock. A colony places no sell orders here, but it
// still chooses goods to buy.
void TMinor::ReviewOffers() {
    const bool colony = IsColony();
    if (!colony) {
        // One of four goods, a quarter of the chances each, gets the lower randomSellPrice limit
        // this turn. With limits 195 and 90, cotton at 100 is offered only when drawn, and cotton
        // at 200 is offered either way.
        const int32_t draw = GameRandom() % 100;
        const int16_t drawn = draw < 25 ? kCotton : draw < 50 ? kWool : draw < 75 ? kTimber : kCannedFood;
        if (PriceOf(drawn) > fLimits.randomSellPrice) fTradeAmounts[Index(drawn)] = fStock[Index(drawn)];
        for (int16_t c = kCotton; c <= kCannedFood; ++c) {
            if (PriceOf(c) > fLimits.sellPrice) fTradeAmounts[Index(c)] = fStock[Index(c)];
        }
        for (const auto& [c, limit] : {std::pair{kCoal, fLimits.coalPrice}, std::pair{kIron, fLimits.ironPrice},
                                       std::pair{kOil, fLimits.oilPrice}}) {
            if (PriceOf(c) > limit) {
                fTradeAmounts[Index(c)] = fStock[Index(c)];
            } else if (fClaimedOutput[Index(c)] != 0) {
                fTradeAmounts[Index(c)] = fClaimedOutput[Index(c)];
            }
        }
        for (const int16_t c : {kCotton, kWool, kTimber}) {
            // A zero means no price limit was passed above, so only the claimed output is offered.
            // An order for the full stock is left as it is.
            if (fTradeAmounts[Index(c)] == 0) fTradeAmounts[Index(c)] = fClaimedOutput[Index(c)];
        }
    }

    // Starting from last turn's want forces at least one draw, and the loop redraws until the good
    // is a different one. After clothing, furniture and hardware each have 30 chances in 70 and
    // arms 10 in 70. When nothing was wanted last turn, the first draw stands.
    int16_t good = fWanted1;
    while (good == fWanted1) {
        const int32_t draw = GameRandom() % 100;
        good = draw < 30 ? kClothing : draw < 60 ? kFurniture : draw < 90 ? kHardware : kArms;
    }
    // Too high a price cancels the want for this turn. The stored kNoWantedGood then also leaves
    // next turn's draw free to pick any of the four.
    fWanted1 = PriceOf(good) > fLimits.wantPrice1 ? kNoWantedGood : good;

    fWanted2 = kNoWantedGood;
    // The second want is the first good in commodity order that is cheap enough, not the cheapest
    // one. The price must lie strictly below wantPrice2.
    for (int16_t c = kClothing; c <= kArms; ++c) {
        if (c != fWanted1 && PriceOf(c) < fLimits.wantPrice2) {
            fWanted2 = c;
            break;
        }
    }
    for (const int16_t wanted : {fWanted1, fWanted2}) {
        // -1 marks a buy order, where positive amounts are units for sale.
        if (wanted != kNoWantedGood) fTradeAmounts[Index(wanted)] = -1;
    }
}

// Sales are negative in fSold, so the sum is what remains: stock 6 with sold -4 leaves 2. A sum
// below zero is reported and answered with 0, so callers do not see a negative amount.
int16_t TMinor::GetAmtUnsold(int16_t commodity) {
    if (!IsCommodity(commodity)) return 0;
    const int32_t unsold = fStock[Index(commodity)] + fSold[Index(commodity)];
    if (unsold < 0) {
        ReportInconsistency(" TMinor::GetAmtUnsold: amt is < 0.");
        return 0;
    }
    return static_cast<int16_t>(unsold);
}

int16_t TMinor::GetStock(int16_t commodity) { return IsCommodity(commodity) ? fStock[Index(commodity)] : int16_t{0}; }

int16_t TMinor::GetTradeOrder(int16_t commodity) {
    return IsCommodity(commodity) ? fTradeAmounts[Index(commodity)] : int16_t{0};
}

// Returns 1 while nothing has been bought of a wanted good. One purchase of any size closes the
// want for the turn, since PurchaseItem then stores a nonzero count. Goods the minor does not want
// are reported and answered with 0.
int16_t TMinor::StillBuyingItem(int16_t commodity) {
    if (!IsFinishedGood(commodity)) {
        ReportInconsistency("\245TMinor::StillBuyingItem was asked about a non-good.\n");
        return 0;
    }
    if (commodity == fWanted1) return fBought1 == 0 ? 1 : 0;
    if (commodity == fWanted2) return fBought2 == 0 ? 1 : 0;
    ReportInconsistency("\245TMinor::StillBuyingItem was asked about a good we don't buy.\n");
    return 0;
}

// The result is 0 whether or not the deal went ahead, so it cannot be used to tell if the minor
// bought. The StillBuyingItem test is what stops a second purchase of the same good in a turn.
int16_t TMinor::ConsiderDeal(int16_t seller, int16_t units, int32_t price, int16_t commodity) {
    if (StillBuyingItem(commodity) != 0) ExecuteDeal(seller, units, price, commodity);
    return 0;
}

// Pays the larger of two measures, both scaled by relation / 255. With output 2, stock 4, 3 sold
// at 100 and full relation, counting the claimant's units first gives 2 * 100 = 200, and a
// proportional share gives 2/4 * 3 * 100 = 150, so 200 is paid. While output and sales both stay
// within stock, the first is never smaller apart from rounding.
int32_t TMinor::ClaimantShare(int32_t output, int32_t stock, int32_t relation, int32_t sold, int32_t price) {
    const int32_t byUnits = relation * std::min(sold, output) * price / kFullRelation;
    // Without stock the proportional share would divide by zero.
    if (stock <= 0) return byUnits;
    const float byShare = static_cast<float>(output) / static_cast<float>(stock) * static_cast<float>(relation) *
                          static_cast<float>(sold) * static_cast<float>(price) * 0.003921569f;
    return std::max(byUnits, static_cast<int32_t>(byShare));
}

// Books a finished deal: positive units are bought, negative units are sold. Finished goods go to
// fBought1 or fBought2, raw materials and canned food to fSold; any other commodity is left
// unbooked.
void TMinor::PurchaseItem(int16_t commodity, int16_t units, int32_t price) {
    if (!IsCommodity(commodity)) return;
    if (IsFinishedGood(commodity)) {
        if (units < 1) return;
        if (commodity == fWanted1) {
            fBought1 = units;
        } else if (commodity == fWanted2) {
            fBought2 = units;
        } else {
            ReportInconsistency("\245TMinor::PurchaseItem: we were told we purchased an undesired good.\n");
        }
        return;
    }
    const size_t c = Index(commodity);
    if (IsRawMaterial(commodity)) {
        if (units > 0) ReportInconsistency(" TMinor::PurchaseItem: we are trying to buy resources.");
        // Refusing an oversale here, before fSold changes, keeps stock plus sold at zero or above,
        // which GetAmtUnsold and ReadFrom both expect.
        if (fStock[c] + fSold[c] + units < 0) {
            std::fprintf(stderr, " TMinor::PurchaseItem: oversold our stock in %s.",
                         GetGameString(kCommodityNameList, commodity).c_str());
            return;
        }
        // The share is measured against the turn's full stock, not against what is left after
        // earlier sales, so it does not depend on the order of the deals.
        const int16_t stock = fStock[c];
        fSold[c] = static_cast<int16_t>(fSold[c] + units);
        if (fClaimedOutput[c] == 0 || units >= 0) return;
        for (int16_t g = 0; g < kFirstMinorId; ++g) {
            const int16_t output = fClaimedOutputBy[c][Index(g)];
            if (output <= 0 || !IsAlive(g)) continue;
            // Units are negative in a sale, so they are turned positive for the share. Each
            // claimant's share is worked out from the whole sale on its own, not from what other
            // claimants leave over.
            PayClaimant(g, ClaimantShare(output, stock, RelationOf(fId, g), -units, price), commodity);
        }
        return;
    }
    if (commodity == kCannedFood) {
        if (fStock[c] + fSold[c] + units < 0) {
            ReportInconsistency(" TMinor::PurchaseItem: oversold our food stock.");
            return;
        }
        fSold[c] = static_cast<int16_t>(fSold[c] + units);
    }
}

int32_t TMinor::PriceOf(int16_t commodity) const {
    // With no market object the base price stands in, and a commodity that is not traded is priced
    // at 0.
    if (const TTradeMgr* market = TradeMgr()) return market->GetPrice(commodity);
    return IsTradedCommodity(commodity) ? kBasePrices[Index(commodity)] : 0;
}

void TMinor::PayClaimant(int16_t g, int32_t amount, int16_t commodity) {
    if (TGreatPower* power = GreatPowerCountry(g)) power->AddToLedger(amount, commodity, fId);
}

void TMinor::ExecuteDeal(int16_t seller, int16_t units, int32_t price, int16_t commodity) {
    if (TTradeMgr* market = TradeMgr()) market->ExecuteDeal(fId, seller, units, price, commodity, true, false);
}

// --- diplomacy --------------------------------------------------------------------------------------

bool TMinor::WillAcceptInvite(int16_t g, int16_t code) const {
    // The relation must be at least 250 and lead each other living power's by more than 9. At 250,
    // a rival at 241 leads to a refusal (a lead of 9) while one at 240 does not (a lead of 10). No
    // more than one power can pass at a time, since two cannot both be ahead of each other.
    if (code != kInviteOffer || !IsIndependent() || !IsGreatPowerId(g)) return false;
    const int32_t relation = RelationOf(fId, g);
    if (relation < kInviteRelation) return false;
    for (int16_t other = 0; other < kFirstMinorId; ++other) {
        if (other == g || !IsAlive(other)) continue;
        if (relation - RelationOf(fId, other) <= kInviteLead) return false;
    }
    return true;
}

void TMinor::ReceiveOffer(int16_t from, int16_t code) {
    TCountry* power = IsGreatPowerId(from) ? Country(from) : nullptr;
    if (power == nullptr) return;
    switch (code) {
    case kInviteOffer:
        if (!WillAcceptInvite(from, code)) {
            // A refusal is the offer's own code made negative, so the power can tell which offer
            // was turned down.
            power->AddDiplomacyNotice(fId, static_cast<int16_t>(-kInviteOffer));
            RecordTreatyEvent(kNewsInviteRefused, fId, from);
        } else if (const TDiplomacyMgr* diplomacy = Diplomacy();
                   diplomacy != nullptr && diplomacy->HasEnemyNotFightingWith(fId, from)) {
            // The minor would have accepted, but its wars stand in the way. It answers with an
            // offer of its own and its overlord stays unchanged.
            power->ReceiveOffer(fId, kInviteBlockedByWar);
        } else {
            ChangeOverlord(from, kJoinEmpire);
            RecordTreatyEvent(kNewsJoinedEmpire, fId, from);
        }
        break;
    case kNonAggressionOffer:
    case kPeaceOffer: {
        const bool peace = code == kPeaceOffer;
        // Peace and non-aggression are accepted without any condition. The notice and the news
        // event go out even when there is no diplomacy manager to hold the status.
        if (IDiplomacyMgr* diplomacy = Services().diplomacyMgr) {
            diplomacy->SetStatusOnly(fId, from, peace ? kStatusNone : kStatusNonAggression);
        }
        power->AddDiplomacyNotice(fId, code);
        RecordTreatyEvent(peace ? kNewsPeace : kNewsNonAggression, fId, from);
        break;
    }
    default: break;
    }
}

void TMinor::AddDiplomacyNotice(int16_t, int16_t code) {
    // The declaration of war is the only notice a minor reacts to; other codes are dropped
    // unstored.
    if (code != kWarDeclaredNotice) return;
    ExpelEnemyCivilians(-1);
    DropClaimsOfBoycotted();
}

void TMinor::SetTradePolicyOf(int16_t c, int16_t value) {
    // An unchanged value returns early, which spares the map a repeated sweep when boycotts are
    // copied over from a master.
    if (c == fId || TradePolicyTo(c) == value) return;
    TCountry::SetTradePolicyOf(c, value);
    // The policy has to be set before this call, because the sweep finds boycotted claimants by
    // asking TradePolicyTo.
    if (value == kBoycott) SendHomeForeignCivilians(-1, false);
}

// Only boycotts are taken over; a boycott the minor has and the power lacks remains. A boycott
// aimed at the minor itself is ignored by SetTradePolicyOf.
void TMinor::AdoptBoycotts(int16_t g) {
    const TCountry* power = Country(g);
    if (power == nullptr) return;
    for (int16_t c = 0; c < kCountryCount; ++c) {
        if (power->TradePolicyTo(c) == kBoycott) SetTradePolicyOf(c, kBoycott);
    }
}

// --- land, claims and civilians -------------------------------------------------------------------------

template <class Visit> void TMinor::ForEachTileOf(int16_t province, Visit&& visit) const {
    if (gMapMgr == nullptr) return;
    const auto walk = [&visit](int16_t p) {
        const ProvinceRec* rec = gMapMgr->GetProvince(p);
        if (rec == nullptr) return;
        for (int i = 0; i < rec->fTileCount && i < kProvinceTileSlots; ++i) {
            if (TileRec* tile = gMapMgr->GetTile(rec->fTiles[i])) visit(*tile);
        }
    };
    // A province given by id is walked even if it is no longer on the minor's list. RemoveProvince
    // depends on this, as it sweeps a province already taken off. A negative id means all
    // provinces now owned.
    if (province >= 0) {
        walk(province);
        return;
    }
    // A copy: what the visit does may change the province list.
    const std::vector<int32_t> owned = fProvinces.Values();
    for (const int32_t p : owned) walk(static_cast<int16_t>(p));
}

// Tells whose friends and enemies decide which civilians may stay. For the whole country that is
// the minor's master; for one province it is the owner in the map record, which during a transfer
// is already the new one.
int16_t TMinor::CiviliansMaster(int16_t province) const {
    if (province < 0) return Master();
    const ProvinceRec* rec = gMapMgr != nullptr ? gMapMgr->GetProvince(province) : nullptr;
    return rec != nullptr ? static_cast<int16_t>(rec->fOwner) : static_cast<int16_t>(kOwnerNone);
}

namespace {

// A claim dropped at this machine reaches the other players (in a network game).
void DropClaim(TileRec& tile) {
    // Tiles without a claim return early, so nothing is sent for them.
    if (tile.fClaim == kOwnerNone) return;
    tile.fClaim = kOwnerNone;
    // The tile's number comes from its distance to the start of the map's array, so the argument
    // must be an element of fTiles and not a copy.
    ShareTile(static_cast<int>(&tile - gMapMgr->fTiles.data()));
}

} // namespace

void TMinor::ClearClaims(int16_t province) {
    ForEachTileOf(province, [](TileRec& tile) { DropClaim(tile); });
}

void TMinor::DropClaimsOfBoycotted() {
    if (gMapMgr == nullptr) return;
    // Notes which powers lost something, so each of them gets one notice however many tiles it
    // claimed. The IsGreatPowerId test below also keeps the index within this array.
    std::array<bool, kFirstMinorId> dropped{};
    for (TileRec& tile : gMapMgr->fTiles) {
        if (tile.fOwner != fId || !IsGreatPowerId(tile.fClaim)) continue;
        if (TradePolicyTo(tile.fClaim) != kBoycott) continue;
        dropped[tile.fClaim] = true;
        DropClaim(tile);
    }
    for (int16_t g = 0; g < kFirstMinorId; ++g) {
        if (!dropped[Index(g)]) continue;
        if (TCountry* power = Country(g)) power->AddDiplomacyNotice(fId, kClaimsDroppedNotice);
    }
}

void TMinor::ExpelEnemyCivilians(int16_t province) {
    const TDiplomacyMgr* diplomacy = Diplomacy();
    if (diplomacy == nullptr) return;
    const int16_t master = CiviliansMaster(province);
    ForEachTileOf(province, [&](TileRec& tile) {
        for (TCivUnit* unit : CiviliansOn(tile)) {
            if (!diplomacy->IsAtWar(unit->Owner(), master)) continue;
            // The unit leaves the map first and is freed last, since it must not be touched after
            // Free.
            unit->LeaveMap();
            unit->Free();
        }
    });
}

// With all set, the civilians of each great power other than the master go home, and claims are
// left to the caller. Without it, boycotted powers lose their claims and only civilians of owners
// under embargo with the master are moved.
void TMinor::SendHomeForeignCivilians(int16_t province, bool all) {
    if (!all) DropClaimsOfBoycotted();
    const TDiplomacyMgr* diplomacy = Diplomacy();
    // The diplomacy manager is needed only for the embargo test, so a full clearance works without
    // one.
    if (!all && diplomacy == nullptr) return;
    const int16_t master = CiviliansMaster(province);
    ForEachTileOf(province, [&](TileRec& tile) {
        for (TCivUnit* unit : CiviliansOn(tile)) {
            const int16_t owner = unit->Owner();
            if (owner == master || !IsGreatPowerId(owner)) continue;
            if (!all && !diplomacy->IsEmbargoed(owner, master)) continue;
            const TCountry* home = Country(owner);
            // A unit whose country has no object has no capital to return to and stays where it
            // is.
            if (home != nullptr) unit->MoveTo(static_cast<int16_t>(home->CapitalTile()));
        }
    });
}

// The counterpart of TransferArmyTo, but decided by place and not by origin: whichever of the
// power's units stand in the minor's provinces change sides, including ones the minor never had.
void TMinor::ReclaimUnitsFrom(int16_t g) {
    TCountry* power = Country(g);
    if (power == nullptr || g == fId) return;
    const std::vector<int32_t>& owned = fProvinces.Values();
    for (TMilitaryUnit* unit : UnitsOf(power->Army())) {
        if (std::find(owned.begin(), owned.end(), unit->Location()) != owned.end()) unit->ChangeOwner(fId);
    }
}

void TMinor::TransferArmyTo(int16_t g) {
    if (Country(g) == nullptr || g == fId) return;
    for (TMilitaryUnit* unit : UnitsOf(fArmy)) unit->ChangeOwner(g);
}

void TMinor::HandCapitalTo(int16_t g) {
    TGreatPower* power = GreatPowerCountry(g);
    if (gMapMgr == nullptr || power == nullptr || gMapMgr->GetTile(fCapitalTile) == nullptr) return;
    // The captured capital becomes a town of its conqueror, unnamed, with a port and a
    // depot: what its tiles yield joins the conqueror's transport, and its port serves the
    // sea link. A town the power kept on the tile from an earlier hold is taken up again.
    TList* towns = power->Towns();
    TTown* town = nullptr;
    for (int32_t i = 1; towns != nullptr && i <= towns->GetCount() && town == nullptr; ++i) {
        auto* listed = dynamic_cast<TTown*>(towns->At(i));
        if (listed != nullptr && listed->Tile() == fCapitalTile) town = listed;
    }
    if (town == nullptr && towns != nullptr) {
        town = new TTown();
        town->Init("", static_cast<int16_t>(fCapitalTile), true, g);
        towns->AddTail(town);
    }
    if (town != nullptr) {
        // Set for a town found on the list as well as for a new one, since an earlier town may
        // lack either.
        town->SetPort(true);
        town->SetDepot(true);
    }
    SetTileSite(fCapitalTile, kCapturedCapitalSite);
    // The share comes last, so that the other players receive the tile with its final flags.
    ShareTile(fCapitalTile);
}

// The province leaves the list first, and the sweeps then reach it by its id. Claims go, civilians
// at war with the new owner are removed, and the remaining great-power civilians are sent home
// except the new owner's.
void TMinor::RemoveProvince(int16_t province) {
    TCountry::RemoveProvince(province);
    ClearClaims(province);
    ExpelEnemyCivilians(province);
    SendHomeForeignCivilians(province, true);
}

// --- overlords ---------------------------------------------------------------------------------------

void TMinor::BecomeColonyOf(int16_t g) {
    if (!IsGreatPowerId(g)) return;
    if (fOverlord >= kEmpireBase && gMapMgr != nullptr) {
        // The former master has to be read here, before the base call below replaces the overlord.
        // It keeps the land of its lost member apart from the capital, so the new colony starts
        // with a single province.
        const int16_t former = MasterOf(fOverlord, fId);
        const int16_t capital = GetCapitalProvince();
        while (fProvinces.Count() > 1) {
            // A copy, because TransferProvince shortens the province list while this one is in
            // use.
            const std::vector<int32_t> listed = fProvinces.Values();
            // The front province goes unless it is the capital, then the last one does. With 12,
            // 15, 18 and capital 12, first 18 and then 15 are handed over and 12 remains.
            const int32_t handed = listed.front() == capital ? listed.back() : listed.front();
            TransferProvince(static_cast<int16_t>(handed), former);
            if (fProvinces.Count() == static_cast<int32_t>(listed.size())) break; // the map did not move it
        }
    }
    TCountry::BecomeColonyOf(g);
    for (int16_t other = 0; other < kFirstMinorId; ++other) {
        // Each boycott newly set also drops that power's claims and sends embargoed civilians
        // home, through SetTradePolicyOf.
        if (other != g && IsAlive(other)) SetTradePolicyOf(other, kBoycott);
    }
    // This takes the claims of the new master too, which the boycotts above do not touch.
    ClearClaims(-1);
    HandCapitalTo(g);
    // The reward is granted only if it is not already in effect, so a second colony does not bring
    // it again.
    if (TGreatPower* power = GreatPowerCountry(g); power != nullptr && !RewardStateInEffect(power->RewardState(kColonyReward))) {
        power->GrantReward(kColonyReward, fId);
    }
}

void TMinor::JoinEmpireOf(int16_t g) {
    if (!IsGreatPowerId(g)) return;
    // The base call comes first because the sweeps below ask Master() whose enemies and embargoes
    // count.
    TCountry::JoinEmpireOf(g);
    TGreatPower* power = GreatPowerCountry(g);
    // A computer master plans the defence of the member's land and of the sea before its port.
    if (power != nullptr) power->MemberJoined(fId);
    TransferArmyTo(g);
    AdoptBoycotts(g);
    // Relations are copied before the civilians are sorted out, so the member already stands as
    // its master does when the sweeps run.
    if (TDiplomacyMgr* diplomacy = Diplomacy()) diplomacy->CopyRelationsOf(fId, g);
    ExpelEnemyCivilians(-1);
    // Still needed after AdoptBoycotts, which skips policies that were already boycotts and so
    // runs no sweep for them.
    SendHomeForeignCivilians(-1, false);
    if (power != nullptr && !RewardStateInEffect(power->RewardState(kMemberReward))) {
        power->GrantReward(kMemberReward, fId);
    }
}

void TMinor::RestoreIndependence() {
    // Read before fOverlord is cleared, since the master is derived from it. A negative result
    // means there is nobody to reclaim units from.
    const int16_t former = MasterOf(fOverlord, -1);
    fOverlord = kIndependent;
    if (former >= 0) ReclaimUnitsFrom(former);
}

// Integer division rounds the id down to the first of its group. An offset of kMinorGroupSize - 1
// divides to 0 and stays in the first group; an offset of kMinorGroupSize divides to 1 and opens
// the second.
int16_t TMinor::GroupStart(int16_t id) {
    if (id < kFirstMinorId || id >= kCountryCount) return -1;
    return static_cast<int16_t>(kFirstMinorId + (id - kFirstMinorId) / kMinorGroupSize * kMinorGroupSize);
}

// The minor's own id counts as part of its group. The IsMinorId test keeps values that are not
// minors' ids from matching whatever fGroup holds before it is filled.
bool TMinor::IsSameGroup(int16_t country) const {
    return std::find(fGroup.begin(), fGroup.end(), country) != fGroup.end() && IsMinorId(country);
}

// --- reading the state --------------------------------------------------------------------------------

int16_t TMinor::Sold(int16_t commodity) const { return IsCommodity(commodity) ? fSold[Index(commodity)] : int16_t{0}; }

int16_t TMinor::UnclaimedSpecials(int16_t commodity) const {
    return IsCommodity(commodity) ? fUnclaimedSpecials[Index(commodity)] : int16_t{0};
}

int16_t TMinor::ClaimedOutput(int16_t commodity) const {
    return IsCommodity(commodity) ? fClaimedOutput[Index(commodity)] : int16_t{0};
}

int16_t TMinor::ClaimedOutputBy(int16_t commodity, int16_t g) const {
    return IsCommodity(commodity) && IsGreatPowerId(g) ? fClaimedOutputBy[Index(commodity)][Index(g)] : int16_t{0};
}

void TMinor::SetStock(int16_t commodity, int16_t units) {
    // Only the stock changes; orders already placed from the old stock and sales already booked
    // stay as they are.
    if (IsCommodity(commodity)) fStock[Index(commodity)] = units;
}
