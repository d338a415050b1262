// The great power's economy turn outside the market: the rail network that joins its towns
// to the capital, the transport supply and allotment, provinces developing with age,
// deliveries to the warehouse and the settlement of trades, and the setting-up of a new
// power's capital.

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "economy/City.h"
#include "economy/DiplomacyMgr.h"
#include "economy/GreatPower.h"
#include "economy/Population.h"
#include "economy/TechMgr.h"
#include "services/TurnEngine.h"
#include "services/Text.h"
#include "map/HexGeometry.h"
#include "map/MapMgr.h"
#include "map/MapNews.h"
#include "map/MapRecords.h"
#include "map/Town.h"
#include "map/Unit.h"
#include "port/plat/DebugLog.h"
#include "port/plat/Failure.h"
#include "port/plat/Platform.h"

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

constexpr int32_t kIntroductory = 0;
int32_t GameDifficulty() { return TurnEngine() != nullptr ? TurnEngine()->Difficulty() : kIntroductory; }
int16_t TurnNow() { return TurnEngine() != nullptr ? TurnEngine()->TurnNumber() : int16_t{0}; }
int16_t Short(int value) { return static_cast<int16_t>(value); }

// Gems and gold are sold as they arrive, at these prices a unit.
constexpr int32_t kGemsPrice = 500;
constexpr int32_t kGoldPrice = 200;

// A province older than this develops; its second stage at odd ages above the other.
constexpr int kYoungestAge = 4;
constexpr int kSecondStageAge = 9;
// The province's development counters: the first stage of fibres, timber, coal and iron,
// oil, then the second stages of the first three.
constexpr int kFibreCounter = 1;
constexpr int kTimberCounter = 2;
constexpr int kMetalCounter = 4;
constexpr int kOilCounter = 5;
constexpr int kSecondFibreCounter = 6;
constexpr int kSecondTimberCounter = 7;
constexpr int kSecondMetalCounter = 8;
constexpr int16_t kOilTechnology = 19;
// The rewards a town raised grants.
constexpr int16_t kRewardTown = 3;
constexpr int16_t kRewardCity = 4;

// The buildings a new city starts with at full capacity.
constexpr int16_t kStartingBuildingLevel = 999;
constexpr std::array<int16_t, 6> kStartingBuildings = {kShipyard,  kArmory,           kTrainingSchool,
                                                       kUniversity, kWarehouseBuilding, kRailyard};
constexpr int32_t kComputerStockRow = 1;
constexpr int32_t kFirstPlaceholderDifficulty = 2;
constexpr const char* kPlaceholderTownName = "Marrowick";
constexpr int16_t kCapitalNameList = 8000;

// The starting civilians and ships.
constexpr int16_t kFirstCivilianKind = 1;
constexpr int16_t kSecondCivilianKind = 4;
constexpr int16_t kStartingShipClass = 1;
constexpr int16_t kStartingShips = 2;
constexpr int16_t kIntroductoryShips = 6;
constexpr int32_t kIntroductoryCash = 15000;

// The order of the civilians' turns by kind 0..8: the kind of rank 0 first.
constexpr std::array<int, kCivilianKindCount> kCivilianRank = {2, 0, 4, 3, 1, 5, 0, 0, 0};
int CivilianRank(const TObject* object) {
    const auto* unit = dynamic_cast<const TCivUnit*>(object);
    const int kind = unit != nullptr ? unit->Kind() : -1;
    return kind >= 0 && kind < kCivilianKindCount ? kCivilianRank[static_cast<size_t>(kind)] : 0;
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

// --- transport ----------------------------------------------------------------------------

void TGreatPower::ComputeTransportSupply() {
    fSupply.fill(0);
    if (fTowns == nullptr) {
        KV_NIL_POINTER();
        return;
    }
    MarkConnectedTowns();
    ForEachTown(fTowns, [&](TTown& town) {
        if (!town.IsConnected()) return;
        town.ComputeTotals();
        for (size_t c = 0; c < fSupply.size(); ++c) fSupply[c] = Short(fSupply[c] + town.Total(static_cast<int>(c)));
    });
    for (int16_t c = 0; c < kCommodityCount; ++c) {
        if (GetTransport(c) > Supply(c)) SetTransport(c, Supply(c));
    }
}

bool TGreatPower::TransportAtSupply(int16_t commodity) const { return GetTransport(commodity) == Supply(commodity); }

bool TGreatPower::IncreaseTransportOf(int16_t commodity) {
    const bool raised = IsCommodity(commodity) && GetTransport(commodity) < Supply(commodity);
    if (raised) {
        SetTransport(commodity, Short(GetTransport(commodity) + 1));
        int used = 0;
        for (const int16_t t : fTransport) used += t;
        if (used > fTransportCapacity) plat::DebugLog("Imports exceed capacity\n");
    }
    if (plat::ShiftTraceOn()) {
        plat::DebugLog(raised ? "TGreatPower::IncreaseTransportOf: %s increased transport of %s\n\n"
                              : "TGreatPower::IncreaseTransportOf: %s could NOT increase transport of %s\n\n",
                       fName.c_str(), GetCommodityName(commodity).c_str());
    }
    return raised;
}

bool TGreatPower::TransportOverCapacity() const {
    int supply = 0;
    for (const int16_t s : fSupply) supply += s;
    return supply > fTransportCapacity;
}

bool TGreatPower::TransportUnderused() const {
    if (fTransportCapacity == fTransportUsed) return false;
    for (int16_t c = 0; c < kCommodityCount; ++c) {
        if (GetTransport(c) < Supply(c)) return true;
    }
    return false;
}

bool TGreatPower::IncreaseRollingStock() {
    const bool raised = GetStock(kLumber) >= 1 && GetStock(kSteel) >= 1;
    if (raised) {
        AddStock(kLumber, -1);
        AddStock(kSteel, -1);
        fTransportCapacity = Short(fTransportCapacity + 1);
    }
    if (plat::ShiftTraceOn()) {
        plat::DebugLog(raised ? "TGreatPower::IncreaseRollingStock: %s increased rolling stock.\n\n"
                              : "TGreatPower::IncreaseRollingStock: %s could not increased rolling stock.\n\n",
                       fName.c_str());
    }
    return raised;
}

bool TGreatPower::IncreaseMerchantMarine() {
    const bool raised = GetStock(kLumber) >= 3 && GetStock(kFabric) >= 1;
    if (raised) {
        AddStock(kLumber, -3);
        AddStock(kFabric, -1);
        fCargoTotal = Short(fCargoTotal + 1);
    }
    if (plat::ShiftTraceOn()) {
        plat::DebugLog(raised ? "TGreatPower::IncreaseMerchantMarine: %s increased merchant marine.\n\n"
                              : "TGreatPower::IncreaseMerchantMarine: %s could not increase merchant marine.\n\n",
                       fName.c_str());
    }
    return raised;
}

// --- the advisor and the player's messages --------------------------------------------------

int16_t TGreatPower::AdviceTopic() const {
    const TDiplomacyMgr* diplomacy = DiplomacyMgr();
    const int16_t recorded = diplomacy != nullptr ? diplomacy->LastDiplomacyTurn() : 0;
    const int16_t turn = TurnNow();
    if (recorded == 0 && turn == 3) return kAdviceFirstDiplomacy;
    if (turn - recorded > 4 && fCash >= kAdviceRichCash) return kAdviceUnusedDiplomacy;
    return 0;
}

void TGreatPower::InformPlayer(std::string_view text, int16_t style) {
    if (TurnEngine() == nullptr || TurnEngine()->Year() == 0) return;
    if (IViewMgr* view = Services().viewMgr) view->ShowStyledMessage(text, style);
}

// --- the turn -----------------------------------------------------------------------------

void TGreatPower::EndOfTurnEconomy() {
    if (fCity == nullptr) return;
    ComputeTransportSupply();
    DevelopProvinces();
    DeliverTransport();
    SeizeGoodsForDebt();
    fCity->EndTurn();
    EndOfTurnHook();
}

void TGreatPower::DevelopProvinces() {
    if (gMapMgr == nullptr || fCity == nullptr) return;
    const int16_t turn = TurnNow();
    for (const int32_t id : fProvinces.Values()) {
        ProvinceRec* province = gMapMgr->GetProvince(id);
        if (province == nullptr || province->fCapitalTile == fCapitalTile) continue;
        const int age = turn - province->fTurnStamp;
        if (age <= kYoungestAge) continue;
        int level = 0;

        std::array<int, kCommodityCount> count{};
        const int tiles = std::min<int>(province->fTileCount, kProvinceTileSlots);
        for (int i = 0; i < tiles; ++i) {
            const int tile = province->fTiles[i];
            const TileRec* rec = gMapMgr->GetTile(tile);
            if (rec == nullptr) continue;
            for (int slot = 0; slot < kTileSpecialSlots; ++slot) {
                const int commodity = rec->fSpecials[slot];
                if (IsCommodity(commodity)) count[static_cast<size_t>(commodity)] += gMapMgr->TileSpecialOutput(tile, slot);
            }
        }
        int16_t* counter = province->fDevelopCounters;
        // A first-stage counter rises while it is below both the factory's limit and half
        // the province's output of its goods.
        const auto firstStage = [&](int c, int output, int16_t building) {
            if (output > 0 && counter[c] < fCity->GetBuildingLevel(building) / 4 && counter[c] < output / 2) {
                ++counter[c];
                level = 1;
            }
        };
        const auto secondStage = [&](int c, int first) {
            if (counter[first] > 0 && counter[c] < counter[first] / 2) {
                ++counter[c];
                level = 2;
            }
        };
        if (age % 2 == 0) {
            firstStage(kFibreCounter, count[kCotton] + count[kWool], kClothingFactory);
            firstStage(kTimberCounter, count[kTimber], kFurnitureFactory);
            if (count[kCoal] > 0 && count[kIron] > 0) firstStage(kMetalCounter, std::min(count[kCoal], count[kIron]), kFactory);
            const TTechMgr* tech = TechMgr();
            if (count[kOil] > 0 && tech != nullptr && tech->IsTechAvailable(kOilTechnology) &&
                counter[kOilCounter] < count[kOil] / 2) {
                ++counter[kOilCounter];
                level = 1;
            }
        } else if (age > kSecondStageAge) {
            fCity->StockChanged();
            secondStage(kSecondFibreCounter, kFibreCounter);
            secondStage(kSecondTimberCounter, kTimberCounter);
            secondStage(kSecondMetalCounter, kMetalCounter);
        }
        if (province->fTownLevel < level) {
            gMapMgr->SetProvinceTownLevel(id, level);
            if (level == 2) {
                GrantReward(kRewardCity, Short(id));
            } else {
                GrantReward(kRewardTown, Short(id));
                if (RewardState(kRewardRailways) < '3') GrantReward(kRewardRailways, -1);
            }
        }
        // A counter rose (each rise sets the level): in a network game the province's
        // counters and town level go to the other players.
        if (level > 0) ShareProvince(id);
    }
}

void TGreatPower::DeliverTransport() {
    if (fCity == nullptr) return;
    AddToCash(int64_t{kGemsPrice} * GetTransport(kGems));
    SetStock(kGems, 0);
    AddToCash(int64_t{kGoldPrice} * GetTransport(kGold));
    SetStock(kGold, 0);
    // Gems and gold in stock were just replaced, so their whole allotment comes; of the
    // other goods what the city moved in earlier this turn is there already.
    for (int16_t c = 0; c < kCommodityCount; ++c) {
        AddStock(c, c == kGems || c == kGold ? GetTransport(c) : fCity->TransportStillDue(c));
    }
    fCity->TransportDelivered();
}

void TGreatPower::ReceiveArrivingGoods() {
    for (int16_t c = 0; c < kCommodityCount; ++c) {
        AddStock(c, fArriving[static_cast<size_t>(c)]);
        fArriving[static_cast<size_t>(c)] = 0;
    }
}

void TGreatPower::SettleTrades() {
    for (int16_t c = 0; c < kCommodityCount; ++c) {
        const auto i = static_cast<size_t>(c);
        AddStock(c, fTraded[i]);
        fIdleTurns[i] = fLastOrders[i] == kBuyBid && fTraded[i] == 0 ? Short(fIdleTurns[i] + 1) : int16_t{0};
        fTraded[i] = 0;
    }
}

// --- a new power's city and capital -------------------------------------------------------

void TGreatPower::SetUpStartingCity() {
    if (fCity == nullptr) return;
    const int32_t row = fHuman != 0 ? GameDifficulty() : kComputerStockRow;
    if (row < 0 || row >= kStartingStockRows) return;
    for (int16_t c = 0; c < kCommodityCount; ++c) {
        fCity->SetStock(c, kStartingStock[static_cast<size_t>(row)][static_cast<size_t>(c)]);
    }
    for (const int16_t building : kStartingBuildings) fCity->SetBuildingLevel(building, kStartingBuildingLevel);
    if (TPopulationMgr* population = fCity->Population()) {
        if (row == kIntroductory) {
            population->SetWorkers(2, 3, 2);
        } else {
            population->SetWorkers(4, 2, 1);
        }
    }
    if ((fHuman != 0 && GameDifficulty() >= kFirstPlaceholderDifficulty) || IsRemote()) {
        FoundPlaceholderTown();
    } else {
        FoundCapital();
    }
}

namespace {

// A new town of the power on the tile with the port flag and a depot: the city's capital
// town, appended to the power's towns.
TTown* FoundCapitalTown(TGreatPower& power, const char* name, int16_t tile) {
    auto* town = new TTown();
    town->Init(name, tile, true, power.Id());
    town->SetDepot(true);
    power.City()->SetCapitalTown(town);
    power.Towns()->AddTail(town);
    return town;
}

} // namespace

void TGreatPower::FoundPlaceholderTown() {
    if (fCity == nullptr || fTowns == nullptr) return;
    FoundCapitalTown(*this, kPlaceholderTownName, 0);
}

namespace {

int32_t Clamped(int32_t value, int32_t high) { return std::clamp(value, 0, high); }

// What a capital on a tile whose town would gather `t` at the development limits is
// worth: food first (enough grain and produce), then the fibres, gold, timber and the
// minerals.
int32_t CapitalSiteScore(const TTown& town) {
    auto t = [&](int16_t c) { return int32_t{town.Total(c)}; };
    return 3 * (t(kGold) + t(kWool) + t(kCotton)) + t(kCoal) + t(kIron) + 1000 * Clamped(t(kGrain), 6) +
           1000 * Clamped(t(kProduce), 2) + Clamped(t(kGrain) - 6, 3) + Clamped(2 * t(kProduce) - 4, 4) +
           Clamped(2 * (t(kFish) + t(kLivestock)), 4) + Clamped(2 * t(kTimber), 12);
}

constexpr int32_t kNationalCapitalScore = 32000;

bool IsCapitalTerrain(uint8_t terrain) {
    return terrain == kTerrainOpen || terrain == kTerrainForest || terrain == kTerrainDesert ||
           terrain == kTerrainFarmland;
}

} // namespace

int16_t TGreatPower::CoastalCapitalSite() const {
    if (gMapMgr == nullptr) return -1;
    // A town that is never founded: it only gathers what a town on each candidate would.
    TTown town;
    town.Init("Bleah", 0, true, fId);
    int16_t best = -1;
    int32_t bestScore = 0;
    for (int tile = 0; tile < HexGrid::kTiles; ++tile) {
        const TileRec* rec = gMapMgr->GetTile(tile);
        if (rec == nullptr || rec->fOwner != fId || !IsCapitalTerrain(rec->fTerrain)) continue;
        if (!gMapMgr->HasOwnSeaAccess(tile)) continue;
        int32_t score = kNationalCapitalScore;
        if ((rec->fSite & kSiteNationalCapital) == 0) {
            town.SetTile(static_cast<int16_t>(tile));
            town.ComputeMaximumTotals();
            score = CapitalSiteScore(town);
        }
        if (best < 0 || score > bestScore) {
            best = static_cast<int16_t>(tile);
            bestScore = score;
        }
    }
    return best;
}

int16_t TGreatPower::NationalCapitalSite() const {
    int16_t site = -1;
    if (gMapMgr == nullptr) return site;
    for (int tile = 0; tile < HexGrid::kTiles; ++tile) {
        const TileRec* rec = gMapMgr->GetTile(tile);
        if (rec != nullptr && rec->fOwner == fId && (rec->fSite & kSiteNationalCapital) != 0) site = Short(tile);
    }
    return site;
}

int16_t TGreatPower::FixedMapCapitalSite() const {
    const int16_t site = NationalCapitalSite();
    if (site >= 0 || gMapMgr == nullptr) return site;
    // The fixed map's table marks no national capitals: the capital of the power's
    // province, which the world's creation chose, serves when it lies on a sea of the
    // power's own. The world drew it among the province's inner tiles, coastal or not, and
    // a capital is the power's port (its shipyard launches the ships there): an inland one
    // gives way to the best coastal site, as on a generated map. A power without any coast
    // of its own keeps the province capital.
    int16_t provinceCapital = -1;
    for (int tile = 0; tile < HexGrid::kTiles; ++tile) {
        const TileRec* rec = gMapMgr->GetTile(tile);
        if (rec != nullptr && rec->fOwner == fId && (rec->fSite & kSiteProvinceCapital) != 0) {
            provinceCapital = Short(tile);
        }
    }
    if (provinceCapital >= 0 && gMapMgr->HasOwnSeaAccess(provinceCapital)) return provinceCapital;
    const int16_t coastal = CoastalCapitalSite();
    return coastal >= 0 ? coastal : provinceCapital;
}

void TGreatPower::FoundCapital() {
    if (fCity == nullptr || fTowns == nullptr || gMapMgr == nullptr) return;
    const bool fixedMap = MapIsFixed();
    const int16_t site = fixedMap ? FixedMapCapitalSite() : ChooseCapitalSite();
    if (site < 0) {
        if (!fixedMap) {
            fLacksCapitalSite = true;
            return;
        }
        std::fprintf(stderr, "GP#%d is missing capitol site\n", fId);
        KV_FAILURE(1, 0);
    }
    fCapitalTile = site;
    std::string name;
    if (TurnEngine() != nullptr) TurnEngine()->GetString(Short(kCapitalNameList + fId), 0, name);
    FoundCapitalTown(*this, name.c_str(), site);
    gMapMgr->FoundCapitalCity(site, fId);
    if (const TileRec* rec = gMapMgr->GetTile(site); rec != nullptr && rec->fProvince >= 0) {
        gMapMgr->SetProvinceName(rec->fProvince, name);
    }
    CapitalFounded(site);
}

void TGreatPower::AllocateTransport() {
    const IComputerPlayers* players = Services().computerPlayers;
    TObject* interior = MinisterObject(kInteriorAdviser);
    if (players != nullptr && interior != nullptr) players->AllocateTransport(*interior);
}

void TGreatPower::EstablishCapital(int16_t site, int16_t /*flag*/) { EstablishCapital(site, std::string()); }

void TGreatPower::EstablishCapital(int16_t tile, const std::string& name) {
    if (fCity == nullptr) return;
    TTown* capital = fCity->CapitalTown();
    if (tile != -1 && capital != nullptr) capital->SetTile(tile);
    fCapitalTile = capital != nullptr ? capital->Tile() : 1;
    if (!name.empty()) {
        if (gMapMgr != nullptr) {
            if (const TileRec* rec = gMapMgr->GetTile(fCapitalTile); rec != nullptr && rec->fProvince >= 0) {
                gMapMgr->SetProvinceName(rec->fProvince, name);
            }
        }
        if (capital != nullptr) capital->SetName(name.c_str());
    }
    ComputeTransportSupply();
    AllocateTransport();

    if (gMapMgr != nullptr) {
        for (const int16_t kind : {kFirstCivilianKind, kSecondCivilianKind}) {
            const int at = gMapMgr->FindFreeTileNear(fCapitalTile, kind == kSecondCivilianKind);
            if (at < 0) continue;
            auto* unit = new TCivUnit();
            unit->Init(kind, Short(at), fId);
        }
    }
    int16_t& ships = fCity->fShipCounts[kStartingShipClass];
    ships = Short(ships + kStartingShips);
    if (GameDifficulty() == kIntroductory) {
        ships = Short(ships + kIntroductoryShips);
        AddToCash(kIntroductoryCash);
    }
    if (TDiplomacyMgr* diplomacy = DiplomacyMgr()) diplomacy->SetRelation(fId, fId, kRelationOwn);
    CreateInitialForces();
}

// --- civilians ----------------------------------------------------------------------------

void TGreatPower::DoCivilians() {
    for (int32_t i = 1; i <= fCivilians.GetCount(); ++i) {
        if (auto* unit = dynamic_cast<TCivUnit*>(fCivilians.At(i))) unit->BeginTurn();
    }
    SortCivilianUnits();
}

void TGreatPower::SortCivilianUnits() {
    // A selection sort that swaps every lower rank found into place as it goes.
    const int32_t count = fCivilians.GetCount();
    for (int32_t i = 1; i < count; ++i) {
        for (int32_t j = i + 1; j <= count; ++j) {
            TObject* here = fCivilians.At(i);
            TObject* later = fCivilians.At(j);
            if (CivilianRank(later) < CivilianRank(here)) {
                fCivilians.SetAt(i, later);
                fCivilians.SetAt(j, here);
            }
        }
    }
}
