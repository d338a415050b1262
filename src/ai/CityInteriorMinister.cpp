/*
 * Runs the city of a computer great power for one turn: food, transport, recruiting, training,
 * expansion, production and the wishes passed to the foreign minister. RunCity drives the steps in
 * a fixed order, and they communicate mainly through fWanted, the table of wished quantities per
 * order kind or commodity. Requisition brings goods into the city and records what it could not
 * get; PlaceOrder turns a wish into an order quantity and records missing materials, labour,
 * workers and capacity. Later steps, or the next turn, read those notes, so moving a step changes
 * what the others see. The rest sets the minister up, saves and loads it, and takes requests from
 * outside.
 */
#include "ai/CityInteriorMinister.h"

#include <algorithm>
#include <numeric>
#include <utility>

#include "ai/AutoGreatPower.h"
#include "ai/ForeignMinister.h"
#include "economy/City.h"
#include "economy/GreatPower.h"
#include "economy/Population.h"
#include "economy/ProductionOrder.h"
#include "economy/RecordIo.h"
#include "economy/ShortMath.h"
#include "economy/TechMgr.h"
#include "services/TurnEngine.h"
#include "services/Text.h"
#include "framework/Random.h"
#include "framework/Stream.h"
#include "map/HexGeometry.h"
#include "map/MapMgr.h"
#include "map/MapRecords.h"
#include "map/Town.h"
#include "map/Unit.h"
#include "port/plat/DebugLog.h"

KV_IMPLEMENT_CLASS(TCityInteriorMinister, TInteriorMinister)
KV_IMPLEMENT_CLASS(TSteelCityMinister, TCityInteriorMinister)
KV_IMPLEMENT_CLASS(TRailCityMinister, TCityInteriorMinister)
KV_IMPLEMENT_CLASS(TShipBuilderCityMinister, TCityInteriorMinister)
KV_IMPLEMENT_CLASS(TEvenCityMinister, TCityInteriorMinister)

std::array<bool, 7> gMonitoredPowers{};

namespace {

// The technology that brings oil: fuel orders, power plants, the oil refinery.
constexpr int16_t kOilTech = 19;
// A city with fewer workers recruits nobody.
constexpr int16_t kLeastRecruitingWorkers = 7;
// The cash each unit of gold and gems brings when it reaches the capital.
constexpr int32_t kGoldCash = 200;
constexpr int32_t kGemsCash = 500;
// The highest wish for new workers a turn ends with.
constexpr int16_t kMostNewWorkers = 4;
// The labour shortage is met with power in multiples of what one fuel makes.
constexpr int32_t kPowerStep = 6;
// The treasury terms: deep debt, debt, comfortable, rich.
constexpr std::array<std::array<float, 4>, 4> kTreasuryTerms = {{
    {-100000.0f, -100000.0f, -20000.0f, -10000.0f},
    {-15000.0f, -5000.0f, -5000.0f, 1000.0f},
    {0.0f, 5000.0f, 10000.0f, 15000.0f},
    {10000.0f, 20000.0f, 1000000.0f, 1000000.0f},
}};
// The requisition flags; callers pass 7 (1, 2 and 4, which does nothing).
constexpr int16_t kRequisitionNoted = 7;
// With this flag, units that are in supply but find no free transport raise the wish for more
// transport capacity.
constexpr int16_t kFlagTransport = 1;
// With this flag, units that are not in supply at all raise the wish for the commodity itself.
constexpr int16_t kFlagSupply = 2;
// With this flag the amount is fetched on top of the stock, and the result counts moved units
// only.
constexpr int16_t kFlagIgnoreStock = 8;
// The ship material row of arms.
constexpr int kArmsMaterialRow = 2;
// A computer power's cash when its minister sets up its start.
constexpr int32_t kComputerStartingCash = 10000;

size_t At(int index) { return static_cast<size_t>(index); }

bool IsListValue(int32_t value, int32_t low, int32_t high) { return value >= low && value <= high; }

// Reads a list and refuses any value outside low..high.
void ReadCheckedList(TStream& stream, TLongList& list, int32_t low, int32_t high) {
    ReadLongList(stream, list, kMaxMinisterList);
    // The values are checked after they are already in the list, so the list passed in must be one
    // that can be thrown away when the record is refused.
    for (const int32_t value : list.Values()) CheckRecord(IsListValue(value, low, high));
}

void CopyList(const TLongList& from, TLongList& to) {
    to.RemoveAll();
    for (const int32_t value : from.Values()) to.AddTail(value);
}

} // namespace

// --- set-up ---------------------------------------------------------------------------------

void TCityInteriorMinister::FillList(TLongList& list, std::initializer_list<int32_t> values) {
    list.RemoveAll();
    for (const int32_t value : values) list.AddTail(value);
}

// The sum is formed in 64 bits, so it cannot wrap before ClampShort brings it back to the
// counter's 16 bits.
void TCityInteriorMinister::AddTo(int16_t& counter, int32_t amount) { counter = ClampShort(int64_t{counter} + amount); }

void TCityInteriorMinister::Init(TGreatPower* owner) {
    TMinister::Init(owner);
    ClearTurnState();
    fMerchantRequest = 0;
    fCivilianRequest = kNoRequest;
    fMilitaryRequest = kNoRequest;
    fHardwareShare = 50;
    fIndustry.RemoveAll();
    fExpansion.RemoveAll();
    fExpansionCursor = 1;
    // The call is virtual and picks the personality's own lists. It has to happen here, since a
    // base class constructor could not reach the derived version.
    BuildPriorities();
    fRailTarget = -1;
    fTransportRequest = 0;
    fRailheadDemand.fill(0);
    fDevelopmentDemand.fill(0);
    fUnmetTurns.fill(0);
    fWanted.fill(0);
    fLaborTally.fill(0);
    fCapacityShortfall.fill(0);
    fLaborShortage = 0;
    fArmsHeldBack = 0;
    fRequests.RemoveAll();
    // An earlier set of terms is released first, so a second Init does not leak it.
    FreeObject(fTreasury);
    fTreasury = new TFuzzySet();
    // The order of the terms matters: TreasuryReserve uses the number of the chosen term as the
    // index into kTreasuryReserve.
    for (const auto& term : kTreasuryTerms) fTreasury->AddTerm(term[0], term[1], term[2], term[3]);
}

TCityInteriorMinister::~TCityInteriorMinister() { FreeObject(fTreasury); }

// The industry list holds order kinds and the expansion list building numbers, which may repeat.
// ReadFields checks both against those ranges, so a new value here must stay inside them or a
// saved game will not load again.
void TCityInteriorMinister::BuildPriorities() {
    FillList(fIndustry, {16, 15, 13, 9, 11, 8});
    FillList(fExpansion, {2, 4, 0, 3, 5, 1, 6});
}

void TSteelCityMinister::BuildPriorities() {
    FillList(fIndustry, {15, 16, 11, 14, 9, 12, 13, 8});
    FillList(fExpansion, {0, 0, 1, 2, 2, 3, 4, 4, 5, 2, 2, 3, 4, 4, 5, 2, 2, 3, 4, 2});
}

void TRailCityMinister::BuildPriorities() {
    FillList(fIndustry, {14, 9, 15, 16, 11, 12, 13, 8});
    FillList(fExpansion, {0, 0, 1, 4, 4, 4, 5, 2, 2, 2, 3, 4, 4, 4, 5, 2, 2, 2, 3, 5, 3, 4, 2});
}

void TShipBuilderCityMinister::BuildPriorities() {
    FillList(fIndustry, {14, 9, 15, 16, 11, 12, 13, 8});
    FillList(fExpansion, {4, 4, 5, 2, 2, 3, 0, 0, 1, 4, 4, 5, 2, 2, 3, 0, 0, 1, 4, 2});
}

void TEvenCityMinister::BuildPriorities() {
    FillList(fIndustry, {15, 16, 13, 14, 9, 11, 8, 12});
    FillList(fExpansion, {4, 2, 0, 4, 2, 0, 3, 1, 5, 4, 2, 0, 3, 1, 5, 4, 2, 0, 4, 2, 0});
}

// Returns null for a personality outside 0..3. The new minister still needs Init, which sets its
// owner, its lists and its treasury terms.
TCityInteriorMinister* NewCityInteriorMinister(int16_t personality) {
    switch (personality) {
    case 0: return new TSteelCityMinister();
    case 1: return new TRailCityMinister();
    case 2: return new TShipBuilderCityMinister();
    case 3: return new TEvenCityMinister();
    default: return nullptr;
    }
}

// --- the saved record -----------------------------------------------------------------------

void TCityInteriorMinister::WriteFields(TStream& stream) {
    // The fields carry no tags, so their sequence here is the record's format. ReadFields must
    // read them in exactly the same order.
    TInteriorMinister::WriteFields(stream);
    for (const int16_t value : {fExpansionCursor, fMerchantRequest, fReserved, fCivilianRequest, fMilitaryRequest,
                                fHardwareShare, fRailTarget, fTransportRequest}) {
        stream.WriteShort(value);
    }
    WriteShortsBE(stream, fWanted);
    stream.WriteShort(fLaborShortage);
    WriteShortsBE(stream, fCapacityShortfall);
    WriteShortsBE(stream, fRailheadDemand);
    WriteShortsBE(stream, fDevelopmentDemand);
    WriteShortsBE(stream, fUnmetTurns);
    stream.WriteShort(fArmsHeldBack);
    WriteLongList(stream, fIndustry);
    WriteLongList(stream, fExpansion);
    WriteLongList(stream, fRequests);
    WriteShortsBE(stream, fPotential);
}

void TCityInteriorMinister::ReadFields(TStream& stream) {
    // Everything is read into a second minister and taken only when the whole record is
    // good.
    TCityInteriorMinister read;
    // The base class reader is named explicitly. A plain call of ReadFields on the second minister
    // would come back to this method and never end.
    read.TInteriorMinister::ReadFields(stream);
    for (int16_t* value : {&read.fExpansionCursor, &read.fMerchantRequest, &read.fReserved, &read.fCivilianRequest,
                           &read.fMilitaryRequest, &read.fHardwareShare, &read.fRailTarget, &read.fTransportRequest}) {
        *value = stream.ReadShort();
    }
    // The request is later added to kFirstCivilianOrder to index fWanted, so a value out of range
    // must be stopped here.
    CheckRecord(read.fCivilianRequest >= kNoRequest && read.fCivilianRequest < kCivilianKindCount);
    CheckRecord(read.fMilitaryRequest >= kNoRequest && read.fMilitaryRequest < kUnitTypeCount);
    CheckRecord(read.fRailTarget >= -1 && read.fRailTarget < HexGrid::kTiles);
    ReadShortsBE(stream, read.fWanted);
    // PlaceOrder lowers a wish no further than 0, so a negative one marks a bad record.
    CheckRecord(NoneNegative(read.fWanted));
    read.fLaborShortage = stream.ReadShort();
    ReadShortsBE(stream, read.fCapacityShortfall);
    ReadShortsBE(stream, read.fRailheadDemand);
    ReadShortsBE(stream, read.fDevelopmentDemand);
    ReadShortsBE(stream, read.fUnmetTurns);
    read.fArmsHeldBack = stream.ReadShort();
    CheckRecord(read.fArmsHeldBack >= 0);
    ReadCheckedList(stream, read.fIndustry, 0, kOrderKindCount - 1);
    ReadCheckedList(stream, read.fExpansion, kTextileMill, kOilRefinery);
    // Unit types and ship requests share this list, hence an upper bound that covers the offset
    // ship classes.
    ReadCheckedList(stream, read.fRequests, 0, kShipRequestBase + kShipClassCount - 1);
    ReadShortsBE(stream, read.fPotential);

    // From here on nothing is read or checked any more. A newly saved field needs its line in
    // WriteFields, in the reading part above and in this copy; without the last one it would be
    // read and then lost.
    fCursor = read.fCursor;
    fRequestKind = read.fRequestKind;
    fShipWish = read.fShipWish;
    fTransportWish = read.fTransportWish;
    fTurnShorts = read.fTurnShorts;
    fExpansionCursor = read.fExpansionCursor;
    fMerchantRequest = read.fMerchantRequest;
    fReserved = read.fReserved;
    fCivilianRequest = read.fCivilianRequest;
    fMilitaryRequest = read.fMilitaryRequest;
    fHardwareShare = read.fHardwareShare;
    fRailTarget = read.fRailTarget;
    fTransportRequest = read.fTransportRequest;
    fWanted = read.fWanted;
    fLaborShortage = read.fLaborShortage;
    fCapacityShortfall = read.fCapacityShortfall;
    fRailheadDemand = read.fRailheadDemand;
    fDevelopmentDemand = read.fDevelopmentDemand;
    fUnmetTurns = read.fUnmetTurns;
    fArmsHeldBack = read.fArmsHeldBack;
    // The lists are copied value by value, because the second minister and its lists end with this
    // method.
    CopyList(read.fIndustry, fIndustry);
    CopyList(read.fExpansion, fExpansion);
    CopyList(read.fRequests, fRequests);
    fPotential = read.fPotential;
}

// --- what others ask --------------------------------------------------------------------------

int16_t TCityInteriorMinister::Score(int16_t country) {
    // The score is the transport capacity plus the levels of the buildings from textile mill to
    // oil refinery, so capacity 12 and levels adding up to 9 give 21. A country that is no great
    // power, or has no city, scores 0.
    const TGreatPower* power = GreatPowerCountry(country);
    if (power == nullptr || power->City() == nullptr) return 0;
    int32_t sum = power->TransportCapacity();
    for (int16_t building = kTextileMill; building <= kOilRefinery; ++building) sum += power->GetBuildingLevel(building);
    return ClampShort(sum);
}

void TCityInteriorMinister::SetUpStart(int16_t /*tile*/) {
    // A human's city is left alone. For a computer the wishes set below wait in fWanted until
    // PlanExpansion, which places every expansion order whose wish is not 0.
    if (fOwner == nullptr || fOwner->IsHuman()) return;
    fOwner->SetCash(kComputerStartingCash);
    fWanted[At(kFirstExpansionOrder + kTextileMill)] = 2;
    fWanted[At(kFirstExpansionOrder + kClothingFactory)] = 1;
    fWanted[At(kFirstExpansionOrder + kSteelMill)] = 2;
    fWanted[At(kFirstExpansionOrder + kLumberMill)] = 2;
}

void TCityInteriorMinister::RequestMerchantShip(int16_t shipClass) {
    // The first request stands until PlaceUnitOrders has used it; later ones are ignored. Any
    // class other than 2 is taken as 1.
    if (fMerchantRequest == 0) fMerchantRequest = shipClass == 2 ? int16_t{2} : int16_t{1};
}

void TCityInteriorMinister::RequestShip(int16_t shipClass) {
    // The offset keeps ships apart from unit types in the common list: class 3 is stored as
    // kShipRequestBase + 3, and PlaceRequestedUnit subtracts the base again. This works only while
    // unit types stay below the base.
    if (IsShipClass(shipClass)) fRequests.AddTail(kShipRequestBase + shipClass);
}

void TCityInteriorMinister::RequestMilitaryUnit(int16_t type) {
    if (IsUnitType(type)) fRequests.AddTail(type);
}

void TCityInteriorMinister::SetCivilianRequest(int16_t kind) {
    // kNoRequest is accepted and withdraws the request. A kind out of range leaves the present
    // request as it was.
    if (kind >= kNoRequest && kind < kCivilianKindCount) fCivilianRequest = kind;
}

int16_t TCityInteriorMinister::DevelopmentDemand(int16_t commodity) {
    return IsCommodity(commodity) ? fDevelopmentDemand[At(commodity)] : int16_t{0};
}

int16_t TCityInteriorMinister::ShortageCount(int16_t commodity) {
    return IsCommodity(commodity) ? fUnmetTurns[At(commodity)] : int16_t{0};
}

void TCityInteriorMinister::ClearShortage(int16_t commodity) {
    if (IsCommodity(commodity)) fUnmetTurns[At(commodity)] = 0;
}

int16_t TCityInteriorMinister::CapacityShortfall(int16_t building) const {
    return IsBuilding(building) ? fCapacityShortfall[At(building)] : int16_t{0};
}

void TCityInteriorMinister::SetCapacityShortfall(int16_t building, int16_t value) {
    if (IsBuilding(building)) fCapacityShortfall[At(building)] = value;
}

// --- helpers ------------------------------------------------------------------------------

TCity* TCityInteriorMinister::City() const { return fOwner != nullptr ? fOwner->City() : nullptr; }

// The id is checked against the table's size before it is used as an index. The result only
// switches the debug log on.
bool TCityInteriorMinister::Monitored() const {
    return fOwner != nullptr && fOwner->Id() >= 0 && fOwner->Id() < static_cast<int16_t>(gMonitoredPowers.size()) &&
           gMonitoredPowers[At(fOwner->Id())];
}

bool TCityInteriorMinister::TechApplied(int16_t tech) const {
    // A technology counts only once its state is kTechInEffect; any other state gives false, as
    // does a missing owner or technology manager.
    const TTechMgr* techs = TechMgr();
    return fOwner != nullptr && techs != nullptr && techs->State(tech, fOwner->Id()) == kTechInEffect;
}

int16_t TCityInteriorMinister::Level(int16_t building) const {
    const TCity* city = City();
    return city != nullptr ? city->GetBuildingLevel(building) : int16_t{0};
}

int16_t TCityInteriorMinister::FreeTransport() const {
    if (fOwner == nullptr) return 0;
    // Use above capacity gives 0 rather than a negative amount, which the callers would otherwise
    // pass on as units to move.
    return ClampShort(std::max(0, fOwner->TransportCapacity() - fOwner->TransportUsed()));
}

TForeignMinister* TCityInteriorMinister::Foreign() const {
    // Gives null when the owner is not a computer power; RequestImports then asks for nothing.
    const auto* computer = dynamic_cast<const TAutoGreatPower*>(fOwner);
    return computer != nullptr ? computer->ForeignMinister() : nullptr;
}

int16_t TCityInteriorMinister::AvailableLabor(int16_t n) {
    const TCity* city = City();
    const TPopulationMgr* population = city != nullptr ? city->Population() : nullptr;
    // Returns n when there is labour enough, else what there is. A result below n therefore tells
    // PlaceOrder that labour is short.
    return population != nullptr ? std::min(n, population->fLabor) : int16_t{0};
}

int16_t TCityInteriorMinister::TreasuryReserve() {
    if (fOwner == nullptr || fTreasury == nullptr) return 0;
    // The cash is matched against the terms built in Init, and the term found selects the reserve.
    // A term outside the table, or no terms at all, means a reserve of 0. SetGoodsTargets keeps
    // that many units of material out of the factories.
    const int32_t term = fTreasury->Choose(static_cast<float>(fOwner->Cash()));
    return term >= 0 && term < static_cast<int32_t>(kTreasuryReserve.size()) ? kTreasuryReserve[At(term)] : int16_t{0};
}

// --- moving goods into the city -------------------------------------------------------------

void TCityInteriorMinister::Allot(int16_t commodity, int16_t units) {
    // Neither supply nor free transport is checked here. Requisition limits the units to both
    // before it calls.
    if (units <= 0 || fOwner == nullptr) return;
    fOwner->SetTransport(commodity, ClampShort(int32_t{fOwner->GetTransport(commodity)} + units));
    // Gold and gems turn into cash at once and do not enter the stock: 3 units of gold bring 600.
    // Every other commodity is added to the city's stock.
    if (commodity == kGold) {
        fOwner->AddCash(kGoldCash * units);
    } else if (commodity == kGems) {
        fOwner->AddCash(kGemsCash * units);
    } else if (TCity* city = City()) {
        city->AddStock(commodity, units);
    }
}

// Returns how much of the amount the city can have, stock included, after moving in what it can.
// Example with flags 7: amount 10, stock 3, 5 in supply, transport for 2. The need is 7, 2 units
// move, the transport wish rises by 3 for supply left behind, the commodity's wish by 2 for units
// nobody supplies, and the result is 5.
int16_t TCityInteriorMinister::Requisition(int16_t commodity, int16_t amount, int16_t flags) {
    TCity* city = City();
    if (city == nullptr || !IsCommodity(commodity) || amount <= 0) return 0;
    int32_t need = amount;
    if ((flags & kFlagIgnoreStock) == 0) {
        const int16_t stock = city->Stock(commodity);
        // Nothing is taken from or reserved in the stock, so two calls for the same commodity both
        // count the same units.
        if (stock >= amount) return amount;
        need = amount - std::max<int16_t>(stock, 0);
    }
    const int32_t free = FreeTransport();
    // What already travels this turn is subtracted from the supply, so a unit is not moved twice.
    // The clamp covers a transport above the supply and stops at the need.
    const int32_t avail =
        std::clamp<int32_t>(fOwner->Supply(commodity) - fOwner->GetTransport(commodity), 0, need);
    int32_t left = 0;
    if (avail > free) {
        if ((flags & kFlagTransport) != 0) AddTo(fWanted[kOrderTransportCap], avail - free);
        Allot(commodity, static_cast<int16_t>(free));
        need -= free;
        left = avail - free;
    } else {
        Allot(commodity, static_cast<int16_t>(avail));
        need -= avail;
    }
    if (need == 0) return amount;
    // Units held up only by transport are left out, since they exist and importing them would not
    // help.
    if ((flags & kFlagSupply) != 0 && need - left > 0) AddTo(fWanted[At(commodity)], need - left);
    return static_cast<int16_t>(amount - need);
}

void TCityInteriorMinister::ProvideFood() {
    TCity* city = City();
    if (city == nullptr || fOwner == nullptr) return;
    const int16_t* needs = city->FoodNeedsNet();
    const int16_t grain = needs[kGrain];
    const int16_t produce = needs[kProduce];
    const int16_t meat = needs[kLivestock];
    int32_t shortfall = std::max(0, grain - Requisition(kGrain, grain, kRequisitionNoted));
    shortfall += std::max(0, produce - Requisition(kProduce, produce, kRequisitionNoted));
    // Fish is tried first for the meat need. Without kFlagSupply a lack of it raises no wish,
    // because livestock is asked for next.
    const int16_t fish = Requisition(kFish, meat, kFlagTransport);
    if (fish < meat) {
        const int16_t live = Requisition(kLivestock, meat, kRequisitionNoted);
        // The livestock call asks for the whole meat need, so fish and livestock together can
        // exceed it and the difference is held at 0. With a need of 6, 2 fish and 3 livestock, 1
        // unit is still missing.
        shortfall += std::max(0, meat - fish - live);
    }
    // What is missing comes from any other food.
    for (const int16_t food : {kGrain, kProduce, kLivestock, kFish}) {
        if (shortfall <= 0) break;
        // The stock was counted by the calls above. Ignoring it here makes only newly moved units
        // reduce the shortfall.
        shortfall -= Requisition(food, ClampShort(shortfall), kFlagTransport | kFlagIgnoreStock);
    }
    Requisition(kGold, fOwner->Supply(kGold), kFlagTransport);
    for (int16_t c = kCannedFood; c <= kArms; ++c) {
        // Asking for stock plus supply makes the need equal to the whole supply: with stock 4 and
        // supply 3 the amount is 7, of which 3 remain to be moved.
        Requisition(c, ClampShort(int32_t{city->Stock(c)} + fOwner->Supply(c)), kFlagTransport);
    }
}

void TCityInteriorMinister::FillTransport() {
    TCity* city = City();
    if (city == nullptr) return;
    const int16_t horses = city->Stock(kHorses);
    // The amount is already the gap to five horses, so the stock must not be counted again. With 2
    // horses, 3 are asked for; without the flag the 2 in stock would reduce that to 1.
    if (horses < 5) Requisition(kHorses, static_cast<int16_t>(5 - horses), kFlagIgnoreStock);
    bool moved = true;
    // The remaining transport is shared out one unit per commodity and pass, so no single
    // commodity takes it all. The loop ends when transport is full or a whole pass moved nothing.
    while (moved && FreeTransport() > 0) {
        moved = false;
        for (int16_t c = 0; c < kCommodityCount && FreeTransport() > 0; ++c) {
            if (Requisition(c, 1, kFlagIgnoreStock) > 0) moved = true;
        }
    }
}

// --- orders ---------------------------------------------------------------------------------

void TCityInteriorMinister::PlaceOrder(int16_t kind) {
    // Places as much of the wish as labour, materials and capacity allow and leaves the rest in
    // fWanted. It first cuts the quantity to the labour, then requisitions materials, then asks
    // the order for its limit. Each shortage is noted where another step looks for it, so a call
    // also matters when nothing is made.
    TCity* city = City();
    if (city == nullptr || !IsOrderKind(kind)) return;
    TProductionOrder* order = city->Order(kind);
    const auto* item = dynamic_cast<const TItemOrder*>(order);
    // This is a reference into fWanted, so a change to the same kind's entry further down, for
    // instance for workers, also changes this wish.
    int16_t& wanted = fWanted[At(kind)];
    if (kind < kOrderTrained && kind != kCannedFood) {
        // The wish is capped by the size of the building that makes the goods, at most 8 for level
        // 3, so that wishes do not pile up beyond what it could work off.
        wanted = std::min<int16_t>(wanted, ClampShort(2 * Level(item != nullptr ? item->fBuilding : int16_t{-1}) + 2));
    }
    // This holds on each call, whatever kind is being placed: canned food is wanted for no more
    // than the new workers wished for.
    fWanted[kCannedFood] = std::min(fWanted[kCannedFood], fWanted[kOrderNewPop]);
    if (order == nullptr) return;
    const bool print = Monitored() && wanted != 0;
    if (print) plat::DebugLog("Order: %d %s, ", wanted, kOrderNames[At(kind)]);

    int16_t quantity = wanted;
    TRequirements needs{};
    order->GetRequirements(needs, quantity);
    int16_t laborMissing = 0;
    const int16_t laborNeeded = needs[kRequirementLabor];
    const int16_t laborFree = AvailableLabor(laborNeeded);
    if (laborFree < laborNeeded) {
        laborMissing = static_cast<int16_t>(laborNeeded - laborFree);
        // The quantity is cut to one unit per two labour, so 5 free labour allow 2 units, and the
        // needs are worked out again so that no materials are fetched for units that cannot be
        // made. The labour missing for the full wish is kept for the shortage count.
        quantity = static_cast<int16_t>(laborFree / 2);
        order->GetRequirements(needs, quantity);
    }

    if (kind == kFabric) {
        // Cotton and wool both serve as fibre, so the two stocks are judged together. A cotton
        // need of 4 asks for 8 fibres; if cotton reaches only 5 and there is no wool, 3 wool are
        // requisitioned.
        const int16_t fibre = ClampShort(2 * needs[kCotton]);
        Requisition(kCotton, fibre, kRequisitionNoted);
        if (city->Stock(kCotton) + city->Stock(kWool) < fibre) {
            Requisition(kWool, ClampShort(fibre - (city->Stock(kCotton) + city->Stock(kWool))), kRequisitionNoted);
        }
        if (print && city->Stock(kCotton) + city->Stock(kWool) < fibre) plat::DebugLog("<cott/wool>");
    } else {
        for (int16_t c = 0; c < kCommodityCount; ++c) {
            if (needs[At(c)] <= 0) continue;
            Requisition(c, needs[At(c)], kRequisitionNoted);
            if (print && city->Stock(c) < needs[At(c)]) plat::DebugLog("<%s>", GetCommodityName(c).c_str());
        }
    }

    if (const TPopulationMgr* population = city->Population()) {
        const TLaborPool& pool = population->fAvailable;
        // Missing workers replace the wish for that class rather than add to it: 3 needed with 1
        // available sets it to 2. HandleLabor places these orders.
        if (needs[kOrderNewPop] > pool.fUntrained) fWanted[kOrderNewPop] = ClampShort(needs[kOrderNewPop] - pool.fUntrained);
        if (needs[kOrderTrained] > pool.fTrained) fWanted[kOrderTrained] = ClampShort(needs[kOrderTrained] - pool.fTrained);
        if (needs[kOrderProfessionals] > pool.fExpert) {
            fWanted[kOrderProfessionals] = ClampShort(needs[kOrderProfessionals] - pool.fExpert);
        }
    }

    // What the order can take now, never more than the minister asks for.
    const int16_t most = std::max<int16_t>(order->GetMaxQuantity(), 0);
    const int16_t made = std::min(most, std::max<int16_t>(quantity, 0));
    if (made < quantity) {
        if (kind >= kFabric && kind <= kArms && item != nullptr) {
            if (order->LimitFactor() == kLimitCapacity) {
                // Only a shortfall caused by the building's capacity is counted. PlanExpansion
                // enlarges buildings by this count, and more capacity would not cure a lack of
                // labour or materials.
                AddTo(fCapacityShortfall[At(item->fBuilding)], quantity - made);
                if (print) plat::DebugLog(" <Cap>");
            } else if (order->LimitFactor() == kLimitLabor && print) {
                plat::DebugLog("<Labor>");
            }
        } else if (const auto* ship = dynamic_cast<const TShipOrder*>(order)) {
            // The arms of a ship that cannot be built are kept back from the army.
            const int16_t arms = std::min(ship->MaterialAmount(kArmsMaterialRow), city->Stock(kArms));
            if (arms > 0) {
                // The arms leave the stock now and return at the start of the next
                // PlaceUnitOrders, so the ship can be tried again with them.
                city->AddStock(kArms, static_cast<int16_t>(-arms));
                AddTo(fArmsHeldBack, arms);
            }
        }
    }
    if (print && made < wanted) plat::DebugLog(" Made: %d", made);
    order->SetQuantity(made);
    if (laborMissing > 0) {
        if (print) plat::DebugLog("<Labor>");
        AddTo(fLaborShortage, laborMissing);
    }
    if (print) plat::DebugLog("\n");
    // What the order now makes (an order working in pairs rounds up) meets the wish.
    wanted = static_cast<int16_t>(std::max(0, wanted - order->Quantity()));
}

void TCityInteriorMinister::PlaceOnce(int16_t kind) {
    // Any earlier wish for this kind is overwritten, and what is not met is cleared afterwards, so
    // a single request does not linger into later turns.
    fWanted[At(kind)] = 1;
    PlaceOrder(kind);
    fWanted[At(kind)] = 0;
}

void TCityInteriorMinister::PlaceRequestedUnit(int16_t type, bool canRecruit) {
    TCity* city = City();
    // A ship request is matched by class, and the first order that builds the class gets one try.
    // If there is none, the request has no effect.
    if (type >= kShipRequestBase) {
        for (int16_t k = kFirstShipOrder; k <= kLastShipOrder; ++k) {
            const auto* ship = dynamic_cast<const TShipOrder*>(city->Order(k));
            if (ship != nullptr && ship->ShipClass() == type - kShipRequestBase) {
                PlaceOnce(k);
                return;
            }
        }
        return;
    }
    TMilitaryUnit* found = nullptr;
    // The army list counts from 1. The first unit that can be upgraded to the requested type is
    // preferred to recruiting a new one.
    for (int32_t i = 1; i <= fOwner->Army().GetCount() && found == nullptr; ++i) {
        auto* unit = dynamic_cast<TMilitaryUnit*>(fOwner->Army().At(i));
        if (unit != nullptr && unit->UpgradeType() == type) found = unit;
    }
    if (found != nullptr && found->Upgrade()) return;
    if (found != nullptr) {
        int16_t upgradeType = 0;
        int16_t arms = 0;
        int32_t cash = 0;
        found->GetUpgradeCost(upgradeType, arms, cash);
        // The upgrade did not go through. Its arms are requisitioned, which also records a wish
        // for those missing, and the method goes on to try a recruit.
        Requisition(kArms, arms, kRequisitionNoted);
    }
    if (!canRecruit) return;
    // The general's order is left out of the search, so a request cannot produce one.
    for (int16_t k = kFirstUnitOrder; k < kGeneralOrder; ++k) {
        const TProductionOrder* order = city->Order(k);
        if (order != nullptr && order->Product() == type) {
            PlaceOnce(k);
            return;
        }
    }
}

void TCityInteriorMinister::PlaceUnitOrders() {
    TCity* city = City();
    const TPopulationMgr* population = city->Population();
    const bool canRecruit = population != nullptr && population->fWorkers >= kLeastRecruitingWorkers;
    // A city too small to recruit asks for two new workers instead, unless some are wished for
    // already. HandleLabor places that order later in the turn.
    if (!canRecruit && fWanted[kOrderNewPop] == 0) fWanted[kOrderNewPop] = 2;

    if (fCivilianRequest >= 0 && fCivilianRequest < kCivilianKindCount && canRecruit) {
        const auto kind = static_cast<int16_t>(kFirstCivilianOrder + fCivilianRequest);
        fWanted[At(kind)] = 1;
        PlaceOrder(kind);
        // The request ends here whether or not the order was filled; an unmet wish stays in
        // fWanted.
        fCivilianRequest = kNoRequest;
    }

    // On the first turn this replaces whatever merchant ship was requested.
    if (TurnEngine() != nullptr && TurnEngine()->TurnNumber() == 0) fMerchantRequest = 2;
    if (fMerchantRequest != 0) {
        int16_t slot = -1;
        for (int16_t k = kFirstShipOrder; k <= kLastShipOrder; ++k) {
            const auto* ship = dynamic_cast<const TShipOrder*>(city->Order(k));
            if (ship != nullptr && ship->ShipClass() == fMerchantRequest) slot = k;
        }
        if (slot >= 0) fWanted[At(slot)] = 1;
        // The request has become a wish, which the ship loop below places. If no order builds the
        // class, it is dropped.
        fMerchantRequest = 0;
    }

    // The arms kept back last turn return before any order is placed, so this turn's ships and
    // units can use them. The counter must be cleared before the orders too, because PlaceOrder
    // adds to it again.
    if (fArmsHeldBack > 0) city->AddStock(kArms, fArmsHeldBack);
    fArmsHeldBack = 0;

    // Requests stay in the list while the year is 3 or less. After that each gets one attempt and
    // the list is emptied, whatever came of it.
    if (fRequests.Count() > 0 && TurnEngine() != nullptr && TurnEngine()->Year() > 3) {
        for (const int32_t type : fRequests.Values()) PlaceRequestedUnit(static_cast<int16_t>(type), canRecruit);
        fRequests.RemoveAll();
    }

    // Ships go before the units below, so arms kept back for a ship that cannot be built are out
    // of the stock when the army's orders are placed.
    for (int16_t k = kFirstShipOrder; k <= kLastShipOrder; ++k) {
        if (fWanted[At(k)] != 0) PlaceOrder(k);
    }
    if (canRecruit) {
        for (int16_t k = kFirstUnitOrder; k <= kGeneralOrder; ++k) {
            if (fWanted[At(k)] != 0) PlaceOrder(k);
        }
    }
}

void TCityInteriorMinister::HandleLabor() {
    TCity* city = City();
    TPopulationMgr* population = city->Population();
    const int16_t savedTrained = fWanted[kOrderTrained];
    const int16_t savedExperts = fWanted[kOrderProfessionals];
    // The training wishes are put aside while the power order is placed. Whatever that order
    // writes into them is overwritten below by the saved wishes plus the new trainees.
    fWanted[kOrderTrained] = 0;
    fWanted[kOrderProfessionals] = 0;
    if (Monitored()) plat::DebugLog("Labor Shortage: %d\n", fLaborShortage);

    int16_t trainees = 0;
    int16_t experts = 0;
    if (fLaborShortage > 0) {
        if (TechApplied(kOilTech)) {
            // Rounded up to a full step: a shortage of 7 asks for 12, one of 6 for 6.
            fWanted[kOrderPower] = ClampShort((fLaborShortage + 5) / kPowerStep * kPowerStep);
            PlaceOrder(kOrderPower);
            fWanted[kOrderPower] = 0;
        }
        int32_t untrained = population != nullptr ? population->fAvailable.fUntrained : 0;
        const int32_t trained = population != nullptr ? population->fAvailable.fTrained : 0;
        // Each new trainee leaves one untrained worker fewer to train from.
        for (int round = 0; round < 2; ++round) {
            // Each of the two rounds picks one remedy, training before recruiting, and keeps a
            // margin beyond the wishes saved above. With 3 untrained and 3 trained workers and no
            // saved wishes, the first round adds a trainee and the second, with 2 untrained left,
            // an expert.
            if (untrained - savedTrained >= 3) {
                ++trainees;
                --untrained;
            } else if (trained - savedExperts - experts >= 3) {
                ++experts;
            } else {
                AddTo(fWanted[kOrderNewPop], 1);
            }
        }
        fLaborShortage = 0;
    }
    fWanted[kOrderTrained] = ClampShort(savedTrained + trainees);
    fWanted[kOrderProfessionals] = ClampShort(savedExperts + experts);
    PlaceOrder(kOrderTrained);
    PlaceOrder(kOrderProfessionals);
    // New workers come last because the two orders before may raise this wish when they lack
    // workers to train.
    PlaceOrder(kOrderNewPop);
    fWanted[kOrderTrained] = 0;
    fWanted[kOrderProfessionals] = 0;

    // The city keeps no goods aside for its workers; without furniture to hand, two
    // lumber are kept from the mills for this turn so the furniture factory is not
    // starved of them by the orders placed before it.
    if (city->Stock(kFurniture) < 1 && city->Stock(kLumber) > 1) {
        // PlaceGoodsOrders puts the two units back before it places its first order.
        city->AddStock(kLumber, -2);
        fLumberSetAside = 2;
    }
    // What is left of this wish is not cleared; it carries over to the next turn, where further
    // shortages add to it.
    fWanted[kOrderNewPop] = std::min(fWanted[kOrderNewPop], kMostNewWorkers);
}

void TCityInteriorMinister::PlanExpansion() {
    TCity* city = City();
    if (fWanted[kOrderTransportCap] != 0) {
        PlaceOrder(kOrderTransportCap);
        // Only this turn's attempt counts. Requisition builds the wish up afresh from the goods
        // that find no transport.
        fWanted[kOrderTransportCap] = 0;
    }
    const bool oil = TechApplied(kOilTech);
    if (oil && Level(kPowerPlant) == 0) city->SetPowerPlantPurchase(true);
    // The value -1 ranks the refinery below a building with no shortfall, so that it is not picked
    // for expansion without the technology.
    if (!oil) fCapacityShortfall[kOilRefinery] = -1;

    std::array<int16_t, 7> order{};
    std::iota(order.begin(), order.end(), int16_t{0});
    for (size_t i = 0; i + 1 < order.size(); ++i) {
        for (size_t j = i + 1; j < order.size(); ++j) {
            const int16_t here = fCapacityShortfall[At(order[i])];
            const int16_t later = fCapacityShortfall[At(order[j])];
            // Sorts the buildings by falling shortfall. Equal ones are swapped at random, so a low
            // building number gives no lasting advantage.
            if (later > here || (later == here && (GameRandom() & 1) != 0)) std::swap(order[i], order[j]);
        }
    }

    const int16_t turn = TurnEngine() != nullptr ? TurnEngine()->TurnNumber() : int16_t{0};
    int16_t expansion = 0;
    if (fCapacityShortfall[At(order[0])] == 0 && turn % 2 != 0) {
        const auto d = static_cast<int16_t>(GameRandom() % (oil ? 4 : 3));
        if (d == 3) {
            expansion = kLastExpansionOrder;
        } else {
            // A mill more than twice its finishing plant's size expands the plant instead
            // (compared, so a plant of level 0 divides nothing).
            expansion = static_cast<int16_t>(Level(d) > 2 * Level(static_cast<int16_t>(d + 1)) ? kFirstExpansionOrder + 1 + d
                                                                                                 : kFirstExpansionOrder + d);
        }
        const auto building = static_cast<int16_t>(expansion - kFirstExpansionOrder);
        // The pick is dropped when the building already outgrows its use by more than 2: level 8
        // with 5 units made last turn is not enlarged, with 6 it is.
        if (Level(building) > fLaborTally[At(building)] + 2) expansion = 0;
    } else {
        // The building with the greatest shortfall is chosen; with no shortfall on an even turn,
        // the random ties decide. An odd-numbered building at least as large as the one before it
        // gives way to that one: levels 3 and 2 enlarge the smaller.
        int16_t building = order[0];
        if (building % 2 != 0 && Level(building) >= Level(static_cast<int16_t>(building - 1))) --building;
        expansion = static_cast<int16_t>(kFirstExpansionOrder + building);
    }
    if (expansion != 0) fWanted[At(expansion)] = 1;
    for (int16_t k = kFirstExpansionOrder; k <= kLastExpansionOrder; ++k) {
        if (fWanted[At(k)] == 0) continue;
        // Wishes from earlier turns and from SetUpStart are placed here as well, not just the one
        // chosen above.
        PlaceOrder(k);
        // The shortfall counts as answered once fewer than two expansions remain wished for;
        // otherwise it keeps influencing the next turn's choice.
        if (fWanted[At(k)] < 2) fCapacityShortfall[At(k - kFirstExpansionOrder)] = 0;
    }
}

void TCityInteriorMinister::SetGoodsTargets() {
    TCity* city = City();
    // These targets replace what the earlier steps noted. One unit above the level keeps the
    // mill's wish ahead of its size, so a level 2 mill is asked for 3.
    fWanted[kLumber] = ClampShort(Level(kLumberMill) + 1);
    fWanted[kFabric] = ClampShort(Level(kTextileMill) + 1);
    fWanted[kSteel] = ClampShort(Level(kSteelMill) + 1);
    if (city->Stock(kPaper) < 3 && fWanted[kPaper] == 0) fWanted[kPaper] = 1;

    const int16_t turn = TurnEngine() != nullptr ? TurnEngine()->TurnNumber() : int16_t{0};
    if (turn < 3) return;
    const int32_t reserve = TreasuryReserve();
    // A piece of furniture takes two lumber, and the treasury's reserve stays untouched. Stock 10
    // and reserve 4 allow 3, but a level 1 factory limits it to 2. With too little lumber the old
    // wish stands. Clothing and tools follow the same pattern.
    const int32_t furniture = std::min<int32_t>((city->Stock(kLumber) - reserve) / 2, Level(kFurnitureFactory) + 1);
    if (furniture > 0) fWanted[kFurniture] = ClampShort(furniture);
    const int32_t clothing = std::min<int32_t>((city->Stock(kFabric) - reserve) / 2, Level(kClothingFactory) + 1);
    if (clothing > 0) fWanted[kClothing] = ClampShort(clothing);
    const int32_t tools = std::min<int32_t>((city->Stock(kSteel) - reserve) / 2, Level(kFactory) + 1);
    // The steel goes to one product only: to arms while a wish for them is open, otherwise to
    // hardware.
    if (tools > 0) fWanted[fWanted[kArms] > 0 ? kArms : kHardware] = ClampShort(tools);
}

void TCityInteriorMinister::PlaceGoodsOrders() {
    TCity* city = City();
    // The lumber HandleLabor set aside must be back before the rotation, which includes furniture.
    if (fLumberSetAside > 0) city->AddStock(kLumber, fLumberSetAside);
    fLumberSetAside = 0;

    const int16_t turn = TurnEngine() != nullptr ? TurnEngine()->TurnNumber() : int16_t{0};
    static constexpr std::array<std::array<int16_t, 4>, 3> kRotation = {{
        {kArms, kHardware, kClothing, kFurniture},
        {kClothing, kFurniture, kArms, kHardware},
        {kFurniture, kClothing, kArms, kHardware},
    }};
    // The finished goods draw on the same labour and transport, so the first place changes every
    // turn. They come before the materials because missing fabric, steel or lumber raises the
    // wishes that the orders below then place. The double remainder keeps the index in 0..2 even
    // for a negative turn.
    for (const int16_t kind : kRotation[At(((turn % 3) + 3) % 3)]) PlaceOrder(kind);
    if (TechApplied(kOilTech)) PlaceOrder(kFuel);
    PlaceOrder(kCannedFood);

    // When new workers and clothing are both still wished for, fabric moves ahead of paper, steel
    // and lumber; otherwise it comes last.
    const bool fabricFirst = fWanted[kOrderNewPop] > 0 && fWanted[kClothing] > 0;
    if (fabricFirst) PlaceOrder(kFabric);
    PlaceOrder(kPaper);
    // The material with the smaller stock goes first and so has the first call on the remaining
    // transport.
    if (city->Stock(kLumber) < city->Stock(kSteel)) {
        PlaceOrder(kLumber);
        PlaceOrder(kSteel);
    } else {
        PlaceOrder(kSteel);
        PlaceOrder(kLumber);
    }
    if (!fabricFirst) PlaceOrder(kFabric);
}

void TCityInteriorMinister::RequestImports() {
    TForeignMinister* foreign = Foreign();
    TCity* city = City();
    if (foreign == nullptr || city == nullptr) return;
    if (fWanted[kCotton] != 0 || fWanted[kWool] != 0) {
        // Either fibre can feed the fabric order; wool is asked for in about one case of four.
        foreign->PleaseBuy(GameRandom() % 100 >= 75 ? kWool : kCotton, fWanted[kCotton]);
    }
    for (int16_t c = kTimber; c <= kOil; ++c) {
        if (fWanted[At(c)] != 0) foreign->PleaseBuy(c, fWanted[At(c)]);
    }
    const int32_t hungry = int32_t{city->fSubstituteFed} + city->fStarved;
    const TPopulationMgr* population = city->Population();
    const int32_t workers = population != nullptr ? population->fWorkers : 0;
    const int16_t food = city->Stock(kCannedFood);
    // One commodity is wanted at a time, and hunger goes before empty steel or lumber stocks. Low
    // food comes last: with 12 workers and 4 canned food, 8 are missing and 6 are asked for. The
    // final branch withdraws an older wish.
    if (city->fSubstituteFed != 0 || city->fStarved != 0) {
        foreign->SetWanted(kCannedFood, ClampShort(hungry));
    } else if (city->Stock(kSteel) == 0) {
        foreign->SetWanted(kSteel, 4);
    } else if (city->Stock(kLumber) == 0) {
        foreign->SetWanted(kLumber, 4);
    } else if (food < workers / 2) {
        foreign->SetWanted(kCannedFood, ClampShort(std::min<int32_t>(workers - food, 6)));
    } else {
        foreign->SetWanted(kNoWantedCommodity, 0);
    }
}

void TCityInteriorMinister::TallyLabor() {
    fLaborTally.fill(0);
    const TCity* city = City();
    if (city == nullptr) return;
    for (int16_t k = 0; k < kOrderTrained; ++k) {
        if (k == kCannedFood) continue;
        const auto* item = dynamic_cast<const TItemOrder*>(city->Order(k));
        // This adds up units ordered, not labour spent, and orders made in the same building are
        // summed. PlanExpansion compares the result with the building's level.
        if (item != nullptr && IsBuilding(item->fBuilding)) AddTo(fLaborTally[At(item->fBuilding)], item->Quantity());
    }
}

void TCityInteriorMinister::RunCity() {
    TCity* city = City();
    if (city == nullptr || fOwner == nullptr) return;
    // The tally is not saved: what last turn's orders left stands for it, the same in a
    // game just loaded as in one played on.
    TallyLabor();
    if (Monitored()) plat::DebugLog("-----%s\n", fOwner->GetName().c_str());
    // Transport must start from 0, because Requisition subtracts it from both the supply and the
    // free capacity. Food follows at once, so it has the first claim on the space.
    for (int16_t c = 0; c < kCommodityCount; ++c) fOwner->SetTransport(c, 0);
    ProvideFood();
    city->EndTurn();
    for (int16_t k = kCannedFood; k < kOrderKindCount; ++k) {
        // Last turn's quantities are cleared only after the tally has read them and the city has
        // ended its turn. The steps below then set each order anew.
        if (TProductionOrder* order = city->Order(k)) order->SetQuantity(0);
    }
    PlaceUnitOrders();
    HandleLabor();
    PlanExpansion();
    SetGoodsTargets();
    PlaceGoodsOrders();
    // This takes up whatever transport is left, so it has to come after every step that
    // requisitions for a purpose.
    FillTransport();
    TallyLabor();
    // Imports come last, when the orders have recorded all the materials they lack.
    RequestImports();
}

// --- the capital site -----------------------------------------------------------------------

int16_t TCityInteriorMinister::ChooseCapitalSite() { return fOwner != nullptr ? fOwner->CoastalCapitalSite() : int16_t{-1}; }
