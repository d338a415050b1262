/*
 * Runs the economy of one great power: its stock of goods, building levels and the capacity left
 * in them, production orders, workforce, tasks and ship counts. Init sets up a fresh city, goods
 * then arrive through deliveries and transport, and EndTurn completes the orders, trims the stock
 * and prepares the orders of the next turn. A small ledger of goods moved in early keeps the
 * transport delivery from counting them twice. Changes to the stock are announced through
 * StockChanged, so code that writes the warehouse directly must call it afterwards. A saved record
 * is read into a second city and swapped in when complete.
 */
#include "economy/City.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "economy/EconomyHooks.h"
#include "economy/GreatPower.h"
#include "economy/ProductionOrder.h"
#include "economy/RecordIo.h"
#include "economy/Task.h"
#include "economy/TechMgr.h"
#include "economy/ShortMath.h"
#include "services/TurnEngine.h"
#include "framework/Failure.h"
#include "framework/Random.h"
#include "framework/Stream.h"
#include "map/Town.h"

KV_IMPLEMENT_CLASS(TCity, TObject)

namespace {

// Saved games from this version on have the housing building (16 buildings, not 15) and
// the New Pop order.
constexpr int32_t kHousingVersion = 19;
// Saved games from this version on keep the production index.
constexpr int32_t kProductionIndexVersion = 40;
// The buildings of a file without housing.
constexpr size_t kOldBuildingCount = kBuildingCount - 1;

// The technology that gives the shipyard its second picture.
constexpr int16_t kShipyardPictureTech = 15;

// Without a turn engine the number is 0, which still differs from the -1 that marks an empty
// transport ledger.
int16_t TurnNumberNow() { return TurnEngine() != nullptr ? TurnEngine()->TurnNumber() : int16_t{0}; }

// The great power played at this machine has applied the technology.
bool LocalPowerHasTech(int16_t tech) {
    const TTechMgr* techs = TechMgr();
    return TurnEngine() != nullptr && techs != nullptr && techs->State(tech, TurnEngine()->LocalPlayerPower()) == kTechInEffect;
}

// The level the power plant jumps to when its purchase is carried out at the end of the turn.
constexpr int16_t kPowerPlantFullLevel = 999;

// The buildings whose levels grow by doubling from 1 (clothing, factory, furniture) and
// those that grow from 2 (textiles, steel, lumber, oil).
bool IsSmallFactory(int16_t b) { return b == kClothingFactory || b == kFactory || b == kFurnitureFactory; }
bool IsMill(int16_t b) {
    return b == kTextileMill || b == kSteelMill || b == kLumberMill || b == kOilRefinery;
}

// The stage of a level among bands that start at `second`, `third` and `fourth`.
int16_t Band(int level, int second, int third, int fourth) {
    // The highest band is tested first, so the starts must rise. With starts 8, 16 and 32, level 7
    // gives 0, 8 and 15 give 1, and 32 gives 3.
    if (level >= fourth) return 3;
    if (level >= third) return 2;
    if (level >= second) return 1;
    return 0;
}

// The ships of a fleet and the sum of a class value over them.
struct TFleetSum {
    int ships = 0;
    int sum = 0;
};

TFleetSum SumOverFleet(const std::array<int16_t, kShipClassCount>& counts, int32_t (*value)(int shipClass)) {
    TFleetSum fleet;
    for (int c = 0; c < kShipClassCount; ++c) {
        fleet.ships += counts[static_cast<size_t>(c)];
        fleet.sum += counts[static_cast<size_t>(c)] * value(c);
    }
    return fleet;
}

void AddInto(std::span<int16_t> to, std::span<const int16_t> amounts) {
    // Stops at the shorter of the two spans, so a short list of amounts leaves the remaining
    // entries as they were.
    for (size_t i = 0; i < to.size() && i < amounts.size(); ++i) to[i] = Short(to[i] + amounts[i]);
}

} // namespace

// Orders pairs by commodity and then by amount, so (3, 5) stands after (3, 2) and before (4, 1).
// The list hands out raw bytes, which are copied into real pairs before they are read.
int16_t TImportPairList::Compare(const void* a, const void* b) {
    TImportPair x;
    TImportPair y;
    std::memcpy(&x, a, sizeof x);
    std::memcpy(&y, b, sizeof y);
    if (x.commodity != y.commodity) return x.commodity > y.commodity ? 1 : -1;
    if (x.amount != y.amount) return x.amount > y.amount ? 1 : -1;
    return 0;
}

// Positions count from 1, as the loops over GetCount show. A position with nothing stored gives a
// default pair.
TImportPair TImportPairList::PairAt(int32_t i) const {
    TImportPair pair;
    if (const void* stored = At(i)) std::memcpy(&pair, stored, sizeof pair);
    return pair;
}

TCity::TCity() = default;

// The city owns its orders, its population and its task list with the tasks in it. ReadFrom relies
// on this: the objects a load replaces are destroyed along with the temporary city.
TCity::~TCity() {
    for (TProductionOrder*& order : fOrders) {
        delete order;
        order = nullptr;
    }
    if (fPopulation != nullptr) fPopulation->Free();
    if (fTasks != nullptr) fTasks->FreeAllAndSelf();
}

// The city must have been made with new, and nothing may touch it after this call.
void TCity::Free() { delete this; }

// --- a new city ---------------------------------------------------------------------------

void TCity::Init(TGreatPower* power) {
    // The power is set before anything else because the housing level further down is worked out
    // from its provinces.
    fCountry = power;
    fPowerPlantPurchase = 0;
    fWarehouse.fill(0);
    fAutoDelivery.fill(0);
    fWanted.fill(0);
    fIncoming.fill(0);
    for (int16_t b = 0; b < kBuildingCount; ++b) SetBuildingLevel(b, 0);
    fBuildingNote.fill(0);
    fBuildingNoteA.fill(0);
    fBuildingNoteB.fill(0);
    // Housing has no stored level that counts, so its capacity is taken from the derived one: 8
    // provinces without the housing reward give 2.
    fCapacityLeft[kHousing] = GetBuildingLevel(kHousing);

    // The introductory and easy games start with some mills and factories.
    if (TurnEngine() != nullptr && TurnEngine()->Difficulty() < 2) {
        // These are the same levels a first expansion from 0 gives (see NextExpansionLevel).
        // SetBuildingLevel raises the capacity left along with them.
        for (const int16_t b : {kTextileMill, kSteelMill, kLumberMill}) SetBuildingLevel(b, 2);
        for (const int16_t b : {kClothingFactory, kFactory, kFurnitureFactory}) SetBuildingLevel(b, 1);
    }

    fMillSlack = 0;
    fSpareLabor = 0;
    fMinerBatches = 0;
    fPowerSupply = 0;
    // Init may run on a city already in use, so the old parts are freed before new ones take their
    // place. Orders hold a pointer to the population, so keep it made before them.
    if (fPopulation != nullptr) fPopulation->Free();
    fPopulation = new TPopulationMgr();
    fPopulation->Init(this);

    for (int16_t kind = 0; kind < kOrderKindCount; ++kind) {
        TProductionOrder*& order = fOrders[static_cast<size_t>(kind)];
        delete order;
        order = MakeProductionOrder(this, kind);
    }
    if (fTasks != nullptr) fTasks->FreeAllAndSelf();
    fTasks = new TTaskList();
    fPairs.DeleteAll();
    fTurnCount = 0;
    fUnitTally.fill(0);
    fSubstituteFed = 0;
    fStarved = 0;
    fCiviliansBuilt.fill(0);
    fShipCounts.fill(0);
    fProductionIndex = 0;
    TransportDelivered();
}

// --- the turn -----------------------------------------------------------------------------

void TCity::EndTurn() {
    // The order of the steps matters: goods arrive first, orders complete, the stock is capped,
    // the workforce starts its new turn, and then the orders are applied again to what is left.
    fTurnCount = Short(fTurnCount + 1);
    StockChanged();
    // A city without a power is treated like one of a computer player. For a human player the
    // automatic deliveries are not added here.
    if (fCountry == nullptr || !fCountry->IsHuman()) {
        AddInto(fWarehouse, fAutoDelivery);
        StockChanged();
    }
    AddInto(fWarehouse, fIncoming);
    // Emptied at once, so that the same goods do not arrive again next turn.
    fIncoming.fill(0);
    StockChanged();

    // The production index decays by a tenth a turn and gains ten for each unit made.
    const int64_t previous = fProductionIndex;
    // Set to zero so that it can gather the units made by the orders completed next; the old value
    // waits in `previous`.
    fProductionIndex = 0;
    for (int16_t kind = 0; kind <= kOrderProfessionals; ++kind) {
        if (TProductionOrder* order = Order(kind)) order->Complete();
    }
    // With 95 before and 3 units made, the result is 85 + 30 = 115, the decayed part being rounded
    // down. The 64-bit sum keeps the multiplication by 9 from overflowing.
    fProductionIndex = static_cast<int32_t>(previous * 9 / 10 + int64_t{10} * fProductionIndex);

    for (int16_t kind = kFirstCivilianOrder; kind <= kLastCivilianOrder; ++kind) {
        if (TProductionOrder* order = Order(kind)) order->Complete();
    }
    for (int16_t kind = kOrderTransportCap; kind <= kOrderNewPop; ++kind) {
        if (TProductionOrder* order = Order(kind)) order->Complete();
    }

    // The price was taken when the purchase was made, so what remains is to clear the mark and
    // raise the level. This comes before the power order is applied again below.
    if (fPowerPlantPurchase != 0) {
        fPowerPlantPurchase = 0;
        SetBuildingLevel(kPowerPlant, kPowerPlantFullLevel);
    }

    // Capped after the orders have completed, so goods above the cap could still arrive and be
    // made during this step; what then exceeds it is lost.
    for (int16_t& stock : fWarehouse) stock = std::min(stock, kWarehouseCap);
    StockChanged();

    // The population must begin its turn before the orders are applied again, or they would be set
    // against the workforce of the turn just ended.
    if (fPopulation != nullptr) fPopulation->BeginTurn(fPowerSupply);

    for (int16_t kind = kFabric; kind <= kArms; ++kind) {
        if (TProductionOrder* order = Order(kind)) order->Reapply();
    }
    if (TProductionOrder* power = Order(kOrderPower)) power->Reapply();

    // Provinces may have been won or lost, so the housing capacity starts afresh from the present
    // count instead of moving by a difference.
    fCapacityLeft[kHousing] = GetBuildingLevel(kHousing);
    QuantityChanged();
}

// Sets two hints and then gives the power a look at the stock. Labor must be above 1 to count as
// spare. The mills have slack while at most one of the three is used up: two full mills give 0.
// The oil refinery is not counted.
void TCity::UpdateAdvice() {
    fSpareLabor = fPopulation != nullptr && fPopulation->fLabor > 1 ? 1 : 0;
    int full = 0;
    for (const int16_t mill : {kTextileMill, kSteelMill, kLumberMill}) {
        if (CapacityLeft(mill) <= 0) ++full;
    }
    fMillSlack = full <= 1 ? 1 : 0;
    if (fCountry != nullptr) fCountry->EconomyHook(fWarehouse.data());
}

// The ship orders are put into the power's history before they are completed, while their
// quantities can still be read. Without a power there is no history, but the orders are completed
// all the same.
void TCity::CompleteRecruitment() {
    if (fCountry != nullptr) {
        for (int16_t kind = kFirstShipOrder; kind <= kLastShipOrder; ++kind) {
            const TProductionOrder* order = Order(kind);
            if (order == nullptr || order->Quantity() == 0) continue;
            const int16_t shipClass = order->Product();
            // The event kind is 1 for a class without guns, a merchant ship, and 0 for an armed
            // one.
            fCountry->RecordHistoryEvent(ShipClassGunPower(shipClass) == 0 ? 1 : 0, shipClass,
                                         order->Quantity());
        }
    }
    for (int16_t kind = kFirstUnitOrder; kind <= kLastShipOrder; ++kind) {
        if (TProductionOrder* order = Order(kind)) order->Complete();
    }
}

// --- goods coming in ----------------------------------------------------------------------

void TCity::AddDeliveries(const int16_t* goods17) {
    if (goods17 == nullptr) return;
    // Covers the traded commodities at the front of the warehouse, so the caller's array must hold
    // at least kTradedCommodityCount entries. The others stay as they are.
    AddInto(std::span(fWarehouse).first(kTradedCommodityCount), std::span(goods17, kTradedCommodityCount));
    StockChanged();
}

// Adds for each commodity what TransportIn has not already brought in this turn, then clears the
// ledger. Call it once a turn: with the ledger cleared, a second call would count the whole
// allotment as due again.
void TCity::AddTransportedGoods() {
    if (fCountry != nullptr) {
        for (int16_t c = 0; c < kCommodityCount; ++c) {
            fWarehouse[static_cast<size_t>(c)] = Short(fWarehouse[static_cast<size_t>(c)] + TransportStillDue(c));
        }
        TransportDelivered();
    }
    // Gems and gold do not stay in the warehouse: both what just came in and what lay there is
    // dropped, even in a city without a power.
    fWarehouse[kGems] = 0;
    fWarehouse[kGold] = 0;
    StockChanged();
}

// The array must hold kCommodityCount entries. A null array adds nothing, yet gems and gold are
// still emptied and the change announced.
void TCity::AddGoods(const int16_t* goods23) {
    if (goods23 != nullptr) AddInto(fWarehouse, std::span(goods23, kCommodityCount));
    fWarehouse[kGems] = 0;
    fWarehouse[kGold] = 0;
    StockChanged();
}

// Creates no town itself: the power's list of towns must already exist, and its transport supply
// is worked out anew. A missing power or list is reported and nothing is done.
void TCity::FoundFirstTown() {
    if (fCountry == nullptr || fCountry->Towns() == nullptr) {
        KV_NIL_POINTER();
        return;
    }
    fCountry->ComputeTransportSupply();
}

// The town is not owned by the city and must outlive this pointer or be replaced here.
void TCity::SetCapitalTown(TTown* town) { fCapitalTown = town; }

// The pair is a local variable that the list stores by its bytes, at the place Compare gives it.
// Amounts of one commodity are not added together: (3, 2) and (3, 5) are separate pairs.
void TCity::AddPair(int16_t commodity, int16_t amount) {
    const TImportPair pair{commodity, amount};
    fPairs.InsertSorted(&pair);
}

// Brings goods into the warehouse at once, ahead of the turn's delivery, and returns how many
// came. The request is limited by the supply not yet allotted and by the free transport capacity.
// Asking for 10 with supply 12, 5 allotted, capacity 20 and 16 used gives min(10, 7, 4) = 4. A
// negative request or limit gives 0.
int16_t TCity::TransportIn(int16_t c, int16_t n) {
    if (fCountry == nullptr || !IsCommodity(c)) return 0;
    const int moved = std::max(0, std::min({static_cast<int>(n), fCountry->Supply(c) - fCountry->GetTransport(c),
                                            fCountry->TransportCapacity() - fCountry->TransportUsed()}));
    if (moved == 0) return 0;
    fWarehouse[static_cast<size_t>(c)] = Short(fWarehouse[static_cast<size_t>(c)] + moved);
    fCountry->SetTransport(c, Short(fCountry->GetTransport(c) + moved));
    // The units are part of this turn's allotment, already in: its delivery leaves them out.
    const int16_t turn = TurnNumberNow();
    // The first move of a new turn throws away the counts of an earlier one, so the ledger needs
    // no clearing when the turn changes.
    if (fMovedInTurn != turn) {
        fMovedIn.fill(0);
        fMovedInTurn = turn;
    }
    fMovedIn[static_cast<size_t>(c)] = ClampShort(fMovedIn[static_cast<size_t>(c)] + moved);
    StockChanged();
    return Short(moved);
}

// With 9 allotted and 4 moved in this turn, 5 are still due. Counts from another turn are ignored,
// and an allotment since lowered below what was moved gives 0, not a negative amount.
int16_t TCity::TransportStillDue(int16_t c) const {
    if (fCountry == nullptr || !IsCommodity(c)) return 0;
    const int movedIn = fMovedInTurn == TurnNumberNow() ? fMovedIn[static_cast<size_t>(c)] : 0;
    return Short(std::max(0, fCountry->GetTransport(c) - movedIn));
}

void TCity::TransportDelivered() {
    fMovedIn.fill(0);
    // No turn has the number -1, so the next TransportIn starts a fresh ledger.
    fMovedInTurn = -1;
}

void TCity::ClearPairs() { fPairs.DeleteAll(); }

// --- buildings ----------------------------------------------------------------------------

int16_t TCity::NextExpansionLevel(int16_t building) {
    const int level = GetBuildingLevel(building);
    // Repeated expansion goes 0, 1, 2, 4, 8, 12, 16: doubling up to 4 and, from there on, steps of
    // 4.
    if (IsSmallFactory(building)) {
        if (level == 0) return 1;
        if (level == 1 || level == 2) return Short(level * 2);
        return Short(level + 4);
    }
    // Mills go 0, 2, 4, 8, 16, 24: twice the levels of the small factories. Other buildings rise
    // by one.
    if (IsMill(building)) {
        if (level == 0) return 2;
        if (level == 2 || level == 4) return Short(level * 2);
        return Short(level + 8);
    }
    return Short(level + 1);
}

// The tier, 1 to 4, is that of the level the expansion would reach, not of the present one. A mill
// at 8 would go to 16 and so is in tier 3; a small factory at 2 would go to 4, tier 2. Other
// buildings use the mills' bands.
int16_t TCity::ExpansionTier(int16_t building) {
    const int next = NextExpansionLevel(building);
    return IsSmallFactory(building) ? Short(Band(next, 4, 8, 16) + 1) : Short(Band(next, 8, 16, 32) + 1);
}

int16_t TCity::BuildingPictureStage(int16_t building) {
    // Reward states are characters. Without a power the state is '\0', which sorts below '2' and
    // so falls into the plain picture in the comparisons below.
    const auto reward = [this](int16_t kind) { return fCountry != nullptr ? fCountry->RewardState(kind) : '\0'; };
    const int level = GetBuildingLevel(building);
    // The bands differ from those of ExpansionTier: a mill keeps its first picture from level 1 to
    // 15 and gets the next at 16. Stage 0 means not built.
    if (IsMill(building)) return Band(level, 1, 16, 32);
    if (IsSmallFactory(building)) return Band(level, 1, 8, 16);
    switch (building) {
    case kShipyard: return LocalPowerHasTech(kShipyardPictureTech) ? 2 : 1;
    case kArmory:
        // The armory reward is looked at first, so it decides the picture even when the veterans
        // reward is at '3' as well.
        if (reward(kRewardArmory) == '3') return 3;
        return reward(kRewardVeterans) == '3' ? 2 : 1;
    case kUniversity: {
        const char state = reward(kRewardExperts);
        if (state <= '2') return 1;
        return state == '3' ? 2 : 3;
    }
    case kPowerPlant: return level != 0 ? 1 : 0;
    case kRailyard: return RewardStateInEffect(reward(kRewardRailways)) ? 2 : 1;
    case kHousing: return RewardStateInEffect(reward(kRewardHousing)) ? 2 : 1;
    default: return 0;
    }
}

// Setting the state it already has does nothing, so the price is not charged or paid back twice.
// Taking the purchase back before EndTurn returns the full price. Whether the power can afford it
// is left to the caller.
void TCity::SetPowerPlantPurchase(bool on) {
    if (on == (fPowerPlantPurchase != 0)) return;
    if (fCountry != nullptr) fCountry->AddCash(on ? -kPowerPlantPrice : kPowerPlantPrice);
    fPowerPlantPurchase = on ? 1 : 0;
}

void TCity::SetBuildingNote(int16_t building, int32_t note, int16_t a, int16_t b) {
    if (!IsBuilding(building)) return;
    const auto i = static_cast<size_t>(building);
    fBuildingNote[i] = note;
    fBuildingNoteA[i] = a;
    fBuildingNoteB[i] = b;
}

// Either pointer may be null. For an unknown building the result is 0 and `a` and `b` are left
// untouched, so the caller should set them beforehand.
int32_t TCity::GetBuildingNote(int16_t building, int16_t* a, int16_t* b) {
    if (!IsBuilding(building)) return 0;
    const auto i = static_cast<size_t>(building);
    if (a != nullptr) *a = fBuildingNoteA[i];
    if (b != nullptr) *b = fBuildingNoteB[i];
    return fBuildingNote[i];
}

int16_t TCity::GetTransportCapacity() { return fCountry != nullptr ? fCountry->TransportCapacity() : int16_t{0}; }

// The capacity belongs to the power: without one the new value is dropped and the getter gives 0.
void TCity::SetTransportCapacity(int16_t capacity) {
    if (fCountry != nullptr) fCountry->SetTransportCapacity(capacity);
}

// The result is an array inside the city, overwritten by the next call, so copy it to keep it.
// Needs already met come out as 0, not negative: a need of 6 livestock with 2 livestock and 3 fish
// delivered leaves 1.
int16_t* TCity::FoodNeedsNet() {
    fNetNeeds.fill(0);
    if (fPopulation == nullptr) return fNetNeeds.data();
    const int16_t* needs = fPopulation->GetNeeds();
    for (size_t c = 0; c < fNetNeeds.size(); ++c) {
        if (needs[c] == 0) continue;
        int net = needs[c] - fAutoDelivery[c];
        if (c == kLivestock) net -= fAutoDelivery[kFish]; // fish serves as meat too
        fNetNeeds[c] = Short(std::max(0, net));
    }
    return fNetNeeds.data();
}

bool TCity::IsFactoryBuilding(int16_t building) {
    // Relies on the buildings from kTextileMill to kOilRefinery being numbered without others in
    // between.
    return (building >= kTextileMill && building <= kOilRefinery) || building == kPowerPlant;
}

int16_t TCity::GetBuildingLevel(int16_t building) const {
    if (!IsBuilding(building)) return 0;
    // Housing is the exception: its entry in the array is saved and loaded but not what this
    // method returns.
    if (building != kHousing) return fBuildingLevel[static_cast<size_t>(building)];
    // Housing follows the provinces: one level for every four (three with the reward).
    if (fCountry == nullptr) return 1;
    const int perLevel = RewardStateInEffect(fCountry->RewardState(kRewardHousing)) ? 3 : 4;
    // The division rounds down and the level is at least 1: 11 provinces give 2, or 3 with the
    // reward, and 3 provinces give 1 either way.
    const int level = fCountry->OwnedProvinceCount() / perLevel;
    return level >= 2 ? Short(level) : int16_t{1};
}

// --- the merchant fleet -------------------------------------------------------------------

int TCity::MerchantFleetSpeed() const {
    const TFleetSum fleet = SumOverFleet(fShipCounts, ShipClassSpeed);
    // The average speed in tenths, rounded down: two ships of speeds 4 and 5 give 45. Without
    // ships it is 0.
    return fleet.ships > 0 ? 10 * fleet.sum / fleet.ships : 0;
}

int TCity::MerchantFleetCargo() const {
    const TFleetSum fleet = SumOverFleet(fShipCounts, ShipClassCargo);
    // The average cargo in tenths, rounded to the nearest by adding half the number of ships: 3
    // ships carrying 5 in all give (1 + 50) / 3 = 17. An empty fleet gives 1, not 0.
    return fleet.ships > 0 ? (fleet.ships / 2 + 10 * fleet.sum) / fleet.ships : 1;
}

int16_t TCity::LoseMerchantShips(int16_t capacity, int16_t* lossesByClass) {
    // Removes one ship at a time until the cargo lost reaches `capacity` or the merchants run out.
    // Losses are added to `lossesByClass`, so the caller must clear it first and give it an entry
    // for each ship class.
    int lost = 0;
    while (lost < capacity) {
        int merchants = 0;
        for (int c = 0; c < kShipClassCount; ++c) {
            // Classes with guns are passed over, and a negative count is taken as 0 here and in
            // the draw below, so the two passes agree on the total.
            if (ShipClassGunPower(c) == 0) merchants += std::max<int>(0, fShipCounts[static_cast<size_t>(c)]);
        }
        if (merchants == 0) break;

        // A ship picked in proportion to the counts of the merchant classes.
        int r = GameRandom() % merchants + 1;
        int picked = 0;
        for (int c = 0; c < kShipClassCount; ++c) {
            if (ShipClassGunPower(c) != 0) continue;
            // The draw walks through the classes, taking off each count. With counts 3 and 2 and a
            // draw of 4, the first class leaves 1 and the second -1, so the second is picked.
            r -= std::max<int>(0, fShipCounts[static_cast<size_t>(c)]);
            if (r <= 0) {
                picked = c;
                break;
            }
        }
        const int cargo = ShipClassCargo(picked);
        // A ship carrying more than is still to be lost may get away.
        if (capacity < cargo && cargo - 1 < GameRandom() % capacity) break;

        fShipCounts[static_cast<size_t>(picked)] = Short(fShipCounts[static_cast<size_t>(picked)] - 1);
        if (lossesByClass != nullptr) lossesByClass[picked] = Short(lossesByClass[picked] + 1);
        lost += cargo;
    }
    // The last ship may carry more than was needed, and the excess is not reported: losing 3 + 3
    // for a capacity of 5 returns 5.
    return lost >= capacity ? capacity : Short(lost);
}

// --- the saved record ---------------------------------------------------------------------

void TCity::WriteTo(TStream& stream) {
    // The order and width of these writes are the file format and must match ReadRecord. The
    // transport ledger and the capital town are not written.
    stream.WriteLong(fPowerPlantPurchase);
    stream.WriteLong(fMillSlack);
    stream.WriteLong(fSpareLabor);
    WriteLongsBE(stream, fBuildingNote);
    for (const int16_t value : {fSubstituteFed, fStarved, fMinerBatches, fTurnCount, fPowerSupply}) {
        stream.WriteShort(value);
    }
    WriteShortsBE(stream, fUnitTally);
    WriteShortsBE(stream, fCiviliansBuilt);
    WriteShortsBE(stream, fShipCounts);
    WriteShortsBE(stream, fWarehouse);
    WriteShortsBE(stream, fBuildingLevel);
    WriteShortsBE(stream, fCapacityLeft);
    WriteShortsBE(stream, fWanted);
    WriteShortsBE(stream, fAutoDelivery);
    WriteShortsBE(stream, fBuildingNoteA);
    WriteShortsBE(stream, fBuildingNoteB);
    WriteShortsBE(stream, fIncoming);
    stream.WriteLong(fProductionIndex);

    if (fPopulation != nullptr) {
        fPopulation->WriteTo(stream);
    } else {
        // An empty population is written in place of a missing one, so that the fields after it
        // stay where the reader expects them. The task list below does the same.
        TPopulationMgr().WriteTo(stream);
    }
    for (TProductionOrder* order : fOrders) {
        if (order != nullptr) order->WriteTo(stream);
    }
    if (fTasks != nullptr) {
        fTasks->WriteTo(stream);
    } else {
        TTaskList().WriteTo(stream);
    }
    fPairs.WriteTo(stream);
}

void TCity::ReadFrom(TStream& stream) {
    // The record is read into a new city of the same power; this city takes it only when
    // all of it was good.
    TCity read;
    // ReadRecord uses the population and the task list without testing them, so Init must make
    // them first. It also gives values to the entries that older files lack.
    read.Init(fCountry);
    read.ReadRecord(stream);
    // After this the temporary city holds the old parts and destroys them as it goes out of scope.
    TakeRecord(read);
}

void TCity::ReadRecord(TStream& stream) {
    const bool housing = RecordHasField(kHousingVersion);
    // A file without housing has one entry fewer in each building array. Reading just the front
    // part works because housing has the last building number.
    const size_t buildings = housing ? kBuildingCount : kOldBuildingCount;

    fPowerPlantPurchase = stream.ReadLong();
    fMillSlack = stream.ReadLong();
    fSpareLabor = stream.ReadLong();
    CheckRecord(IsFlag(fPowerPlantPurchase) && IsFlag(fMillSlack) && IsFlag(fSpareLabor));
    ReadLongsBE(stream, std::span(fBuildingNote).first(buildings));
    // The same five fields in the same order as in WriteTo; a negative value refuses the record.
    for (int16_t* value : {&fSubstituteFed, &fStarved, &fMinerBatches, &fTurnCount, &fPowerSupply}) {
        *value = stream.ReadShort();
        CheckRecord(*value >= 0);
    }
    ReadShortsBE(stream, fUnitTally);
    ReadShortsBE(stream, fCiviliansBuilt);
    ReadShortsBE(stream, fShipCounts);
    ReadShortsBE(stream, fWarehouse);
    CheckRecord(NoneNegative(fUnitTally) && NoneNegative(fCiviliansBuilt) && NoneNegative(fShipCounts) &&
                NoneNegative(fWarehouse));
    ReadShortsBE(stream, std::span(fBuildingLevel).first(buildings));
    // Looks at the whole array, also when the file had no housing entry: Init has left that one at
    // 0.
    CheckRecord(NoneNegative(fBuildingLevel));
    ReadShortsBE(stream, std::span(fCapacityLeft).first(buildings));
    ReadShortsBE(stream, fWanted);
    ReadShortsBE(stream, fAutoDelivery);
    ReadShortsBE(stream, std::span(fBuildingNoteA).first(buildings));
    ReadShortsBE(stream, std::span(fBuildingNoteB).first(buildings));
    ReadShortsBE(stream, fIncoming);
    fProductionIndex = RecordHasField(kProductionIndexVersion) ? stream.ReadLong() : 0;

    fPopulation->ReadFrom(stream);
    // Files without housing have no New Pop order.
    const int16_t orders = housing ? Short(kOrderKindCount) : kOrderNewPop;
    // Reading up to but not including kOrderNewPop for an older file relies on New Pop being the
    // last order kind.
    for (int16_t kind = 0; kind < orders; ++kind) {
        if (TProductionOrder* order = Order(kind)) order->ReadFrom(stream);
    }
    // The tasks are tied to the temporary city here; TakeRecord points them to the lasting one.
    fTasks->ReadTasks(stream, this);
    fPairs.ReadFrom(stream);
    for (int32_t i = 1; i <= fPairs.GetCount(); ++i) CheckRecord(IsCommodity(fPairs.PairAt(i).commodity));
}

// Swaps instead of copying, so each owned object keeps exactly one owner and the old ones leave
// with `read`. The power and the capital town stay as they are. A new saved field needs a line
// here as well as in WriteTo and ReadRecord, or it is lost on loading.
void TCity::TakeRecord(TCity& read) {
    std::swap(fPowerPlantPurchase, read.fPowerPlantPurchase);
    std::swap(fMillSlack, read.fMillSlack);
    std::swap(fSpareLabor, read.fSpareLabor);
    std::swap(fBuildingNote, read.fBuildingNote);
    std::swap(fSubstituteFed, read.fSubstituteFed);
    std::swap(fStarved, read.fStarved);
    std::swap(fMinerBatches, read.fMinerBatches);
    std::swap(fTurnCount, read.fTurnCount);
    std::swap(fPowerSupply, read.fPowerSupply);
    std::swap(fUnitTally, read.fUnitTally);
    std::swap(fCiviliansBuilt, read.fCiviliansBuilt);
    std::swap(fShipCounts, read.fShipCounts);
    std::swap(fWarehouse, read.fWarehouse);
    std::swap(fBuildingLevel, read.fBuildingLevel);
    std::swap(fCapacityLeft, read.fCapacityLeft);
    std::swap(fWanted, read.fWanted);
    std::swap(fAutoDelivery, read.fAutoDelivery);
    std::swap(fBuildingNoteA, read.fBuildingNoteA);
    std::swap(fBuildingNoteB, read.fBuildingNoteB);
    std::swap(fIncoming, read.fIncoming);
    std::swap(fProductionIndex, read.fProductionIndex);
    std::swap(fPopulation, read.fPopulation);
    std::swap(fOrders, read.fOrders);
    std::swap(fTasks, read.fTasks);
    // Goods moved in before the load belong to another game's turn.
    TransportDelivered();
    fPairs.DeleteAll();
    // The pairs are copied one by one in their stored order, which is already the sorted one if
    // the file kept it.
    for (int32_t i = 1; i <= read.fPairs.GetCount(); ++i) fPairs.AppendCopy(read.fPairs.At(i));

    // What was read belongs to this city now.
    fPopulation->fCity = this;
    // The orders still point to the temporary city and its population, and that city is about to
    // be destroyed.
    for (TProductionOrder* order : fOrders) {
        if (order == nullptr) continue;
        order->fCity = this;
        order->fPopulation = fPopulation;
    }
    TListIterator it(fTasks);
    for (TObject* element = it.First(); it.More(); element = it.Next()) {
        // Tasks of other classes are passed over, as they have no city pointer known here.
        if (auto* task = dynamic_cast<TCityTask*>(element)) task->fCity = this;
    }
    // Announced last, when the stock, the orders and their pointers all fit together again.
    StockChanged();
    QuantityChanged();
}

// --- access -------------------------------------------------------------------------------

TProductionOrder* TCity::Order(int16_t kind) const {
    // Null for an unknown kind as well as for an empty place, so callers test the result before
    // using it.
    return IsOrderKind(kind) ? fOrders[static_cast<size_t>(kind)] : nullptr;
}

int16_t TCity::Stock(int16_t commodity) const {
    return IsCommodity(commodity) ? fWarehouse[static_cast<size_t>(commodity)] : int16_t{0};
}

void TCity::SetStock(int16_t commodity, int16_t amount) {
    if (!IsCommodity(commodity)) return;
    // Stored as given: the warehouse cap is not applied here but at the end of the turn.
    fWarehouse[static_cast<size_t>(commodity)] = amount;
    StockChanged();
}

void TCity::AddStock(int16_t commodity, int16_t amount) {
    if (!IsCommodity(commodity)) return;
    // A negative amount takes goods out. Nothing here stops the stock from going below 0, so the
    // caller checks first.
    fWarehouse[static_cast<size_t>(commodity)] = Short(fWarehouse[static_cast<size_t>(commodity)] + amount);
    StockChanged();
}

int16_t TCity::CapacityLeft(int16_t building) const {
    return IsBuilding(building) ? fCapacityLeft[static_cast<size_t>(building)] : int16_t{0};
}

void TCity::AddCapacityLeft(int16_t building, int16_t delta) {
    if (!IsBuilding(building)) return;
    fCapacityLeft[static_cast<size_t>(building)] = Short(fCapacityLeft[static_cast<size_t>(building)] + delta);
}

void TCity::SetBuildingLevel(int16_t building, int16_t level) {
    if (!IsBuilding(building)) return;
    const auto b = static_cast<size_t>(building);
    // The capacity moves by the change in level, so what was used this turn stays used: level 4
    // with 1 left, raised to 8, leaves 5. This must come before the old level is overwritten.
    fCapacityLeft[b] = Short(fCapacityLeft[b] + level - fBuildingLevel[b]);
    fBuildingLevel[b] = level;
}

int32_t TCity::CapitalTownTile() const {
    // A city without a capital town gives -1 in place of a tile number.
    return fCapitalTown != nullptr ? fCapitalTown->Tile() : -1;
}

// The economy reaches the screen through its hooks and does not call the display itself.
void TCity::QuantityChanged() { EconomyHooks().RefreshCityDisplay(); }
