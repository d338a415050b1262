// The order base class, the saved records of every order class and the orders a new city
// makes. The classes' own turns live beside this file: ItemOrders.cpp (item, fabric,
// transport capacity, expansion), CityOrders.cpp (food, power, new population),
// UnitOrders.cpp (training, units and civilians) and ShipOrder.cpp.

#include "economy/ProductionOrder.h"

#include <algorithm>
#include <initializer_list>
#include <tuple>

#include "economy/GreatPower.h"
#include "economy/RecordIo.h"
#include "framework/Stream.h"

// Builds the production orders of a new city and moves orders of every class to and from a stream.
// MakeProductionOrder turns an order kind into an initialised object of the matching class. Saving
// writes a shared base record, to which item, unit and power-plant orders append their own fields
// in an order that the matching reader repeats. Loading gathers and checks the whole record in
// locals and only then assigns it, so a refused record leaves the order as it was. The base class
// also does the bookkeeping between the city's stock and the goods an order holds.
KV_IMPLEMENT_CLASS(TProductionOrder, TObject)
KV_IMPLEMENT_CLASS(TItemOrder, TProductionOrder)
KV_IMPLEMENT_CLASS(TOrItemOrder, TItemOrder)
KV_IMPLEMENT_CLASS(TCapacityOrder, TItemOrder)
KV_IMPLEMENT_CLASS(TExpansionOrder, TItemOrder)
KV_IMPLEMENT_CLASS(TFoodProcessingOrder, TProductionOrder)
KV_IMPLEMENT_CLASS(TTrainingOrder, TProductionOrder)
KV_IMPLEMENT_CLASS(TUnitOrder, TProductionOrder)
KV_IMPLEMENT_CLASS(TShipOrder, TProductionOrder)
KV_IMPLEMENT_CLASS(TPowerPlantOrder, TProductionOrder)
KV_IMPLEMENT_CLASS(TPopGrowthOrder, TProductionOrder)

namespace {

// kNoInput marks an unused input slot, as in the lumber row of ItemRow, so a saved order may carry
// it in place of a commodity.
bool IsInputOrNone(int16_t input) { return input == kNoInput || IsCommodity(input); }
bool IsLaborGrade(int16_t grade) { return grade == 1 || grade == 2 || grade == 4; }

void WriteShorts(TStream& stream, std::initializer_list<int16_t> values) {
    for (const int16_t value : values) stream.WriteShort(value);
}

// Values come back in stored order and callers unpack them by position, so the names in a caller's
// binding must follow the list its WriteTo passes to WriteShorts.
template <size_t N> std::array<int16_t, N> ReadShorts(TStream& stream) {
    std::array<int16_t, N> values{};
    for (int16_t& value : values) value = stream.ReadShort();
    return values;
}

} // namespace

// --- TProductionOrder -------------------------------------------------------------------------

void TProductionOrder::Init(TCity* city, int16_t product) {
    fCity = city;
    // A null city is accepted here and by QuantityChanged, but WorkLabor, MoneyLimit and any real
    // movement of goods need an order that was given a city.
    fPopulation = city != nullptr ? city->Population() : nullptr;
    fProduct = product;
    fQuantity = 0;
    fHeld.fill(0);
    fHeldLabor = 0;
    fLimitFactor = kLimitMaterials;
    fTotalMade = 0;
}

bool TProductionOrder::SetQuantity(int16_t n) {
    fQuantity = n;
    QuantityChanged();
    return true;
}

int16_t TProductionOrder::GetMaxQuantity() { return 0; }

void TProductionOrder::ClearRequirements(TRequirements& requirements) { requirements.fill(0); }

void TProductionOrder::GetRequirements(TRequirements& requirements, int16_t) { ClearRequirements(requirements); }

int16_t TProductionOrder::Held(int16_t commodity) const {
    return IsCommodity(commodity) ? fHeld[static_cast<size_t>(commodity)] : int16_t{0};
}

// Held goods and city stock change by opposite amounts: holding 3 more on top of 2 leaves 5 held
// and takes 3 from stock, and an amount of -5 then undoes both. Neither side is range-checked, so
// the caller must bound the amount.
void TProductionOrder::HoldGoods(int16_t commodity, int16_t amount) {
    if (!IsCommodity(commodity) || amount == 0) return;
    int16_t& held = fHeld[static_cast<size_t>(commodity)];
    held = static_cast<int16_t>(held + amount);
    fCity->AddStock(commodity, static_cast<int16_t>(-amount));
}

void TProductionOrder::ReturnHeldGoods() {
    // Passing the negated holding brings each entry to 0 and credits the stock with the same
    // number; empty entries drop out early in HoldGoods. fHeldLabor is left for the caller to
    // reset.
    for (int16_t c = 0; c < kCommodityCount; ++c) HoldGoods(c, static_cast<int16_t>(-Held(c)));
}

// Unlike ReturnHeldGoods, this credits nothing to the stock, so it belongs after the goods have
// been used.
void TProductionOrder::ClearHeld() {
    fHeld.fill(0);
    fHeldLabor = 0;
}

int16_t TProductionOrder::WorkLabor() const {
    return static_cast<int16_t>(fPopulation->fLabor - fPopulation->fPowerBonus);
}

int16_t TProductionOrder::MoneyLimit(int32_t cost) const {
    const TGreatPower* power = fCity->Power();
    // The test on cost also keeps the division below from dividing by zero. Callers must treat -1
    // as "no limit" and not take it into a minimum.
    if (cost <= 0 || power == nullptr || !power->IsHuman()) return -1;
    // Credit counts for a hundredth of its value: cash 500 and credit 20000 give 700, which pays
    // for 2 items at a cost of 300.
    const int32_t money = power->Cash() + power->Credit() / 100;
    // Clamping at 0 keeps negative money from producing a -1 that would read as "no limit"; the
    // upper bound keeps a large quotient from wrapping in the 16-bit result.
    return static_cast<int16_t>(std::clamp<int32_t>(money / cost, 0, INT16_MAX));
}

void TProductionOrder::QuantityChanged() {
    if (fCity != nullptr) fCity->QuantityChanged();
}

// --- saved records ------------------------------------------------------------------------------

void TProductionOrder::WriteBase(TStream& stream) const {
    // The product goes out twice, around the quantity and limit factor, so that ReadBase can
    // compare the two copies and detect a damaged or misaligned record.
    WriteShorts(stream, {fProduct, fQuantity, fLimitFactor, fProduct});
    for (const int16_t held : fHeld) stream.WriteShort(held);
    stream.WriteLong(fTotalMade);
}

// Being static, this touches no order: the result is a separate record that the caller passes to
// TakeBase once its own checks have passed too.
TProductionOrder::TBaseRecord TProductionOrder::ReadBase(TStream& stream) {
    TBaseRecord record;
    record.product = stream.ReadShort();
    record.quantity = stream.ReadShort();
    record.limitFactor = stream.ReadShort();
    const int16_t productAgain = stream.ReadShort();
    for (int16_t& held : record.held) held = stream.ReadShort();
    record.totalMade = stream.ReadLong();
    const bool goodCounts = record.quantity >= 0 && record.totalMade >= 0 &&
                            std::all_of(record.held.begin(), record.held.end(), [](int16_t h) { return h >= 0; });
    const bool goodFactor = record.limitFactor >= kLimitMaterials && record.limitFactor <= kLimitMoney;
    // CheckRecord does not return on failure, so a caller never receives a record that broke these
    // rules.
    CheckRecord(productAgain == record.product && goodCounts && goodFactor);
    return record;
}

// The record has no held labour, city or population, so loading leaves fHeldLabor, fCity and
// fPopulation as they were.
void TProductionOrder::TakeBase(const TBaseRecord& record) {
    fProduct = record.product;
    fQuantity = record.quantity;
    fLimitFactor = record.limitFactor;
    fHeld = record.held;
    fTotalMade = record.totalMade;
}

bool TProductionOrder::FitsProduct(int16_t product) const { return product >= 0; }

void TProductionOrder::WriteTo(TStream& stream) { WriteBase(stream); }

void TProductionOrder::ReadFrom(TStream& stream) {
    const TBaseRecord record = ReadBase(stream);
    // FitsProduct is virtual, so classes without extra fields, such as food, training and ship
    // orders, share this reader and still apply their own product rule.
    CheckRecord(FitsProduct(record.product));
    TakeBase(record);
}

void TItemOrder::WriteTo(TStream& stream) {
    WriteBase(stream);
    WriteShorts(stream, {fStanding, fInput1, fInput2, fBuilding});
}

void TItemOrder::ReadFrom(TStream& stream) {
    const TBaseRecord record = ReadBase(stream);
    const auto [standing, input1, input2, building] = ReadShorts<4>(stream);
    // The appended fields are checked before TakeBase runs; taking the base first would leave a
    // half-loaded order when one of them is refused.
    CheckRecord(FitsProduct(record.product) && standing >= 0 && IsInputOrNone(input1) && IsInputOrNone(input2) &&
                IsBuilding(building));
    TakeBase(record);
    std::tie(fStanding, fInput1, fInput2, fBuilding) = std::tie(standing, input1, input2, building);
}

void TUnitOrder::WriteTo(TStream& stream) {
    WriteBase(stream);
    WriteShorts(stream, {fInput1, fInput2, fAmount1, fAmount2, fCashCost, fLaborGrade});
    stream.WriteLong(fMilitary);
}

void TUnitOrder::ReadFrom(TStream& stream) {
    const TBaseRecord record = ReadBase(stream);
    const auto [input1, input2, amount1, amount2, cash, grade] = ReadShorts<6>(stream);
    const int32_t military = stream.ReadLong();
    // The flag selects the table that the product indexes, so it has to be read before the product
    // can be judged. The record's flag is used, not fMilitary, which still has its value from
    // before the load. A flag other than 0 or 1 picks a count here but is refused below.
    const int productCount = military != 0 ? kUnitTypeCount : kCivilianKindCount;
    const bool goodProduct = record.product >= 0 && record.product < productCount;
    CheckRecord(goodProduct && IsFlag(military) && IsInputOrNone(input1) && IsInputOrNone(input2) &&
                amount1 >= 0 && amount2 >= 0 && cash >= 0 && IsLaborGrade(grade));
    TakeBase(record);
    std::tie(fInput1, fInput2, fAmount1, fAmount2, fCashCost, fLaborGrade) =
        std::tie(input1, input2, amount1, amount2, cash, grade);
    fMilitary = military;
}

void TPowerPlantOrder::WriteTo(TStream& stream) {
    WriteBase(stream);
    stream.WriteShort(fStanding);
}

void TPowerPlantOrder::ReadFrom(TStream& stream) {
    const TBaseRecord record = ReadBase(stream);
    const int16_t standing = stream.ReadShort();
    CheckRecord(FitsProduct(record.product) && standing >= 0);
    TakeBase(record);
    fStanding = standing;
}

// What each class can make.
bool TItemOrder::FitsProduct(int16_t product) const { return IsCommodity(product); }
// Capacity and expansion orders use the item record, but their product is a building, so they must
// replace the commodity test that TItemOrder::ReadFrom would otherwise apply.
bool TCapacityOrder::FitsProduct(int16_t product) const { return IsBuilding(product); }
bool TExpansionOrder::FitsProduct(int16_t product) const { return IsBuilding(product); }
bool TFoodProcessingOrder::FitsProduct(int16_t product) const { return product == kCannedFood; }
// These are the two levels that MakeProductionOrder derives from the training kinds.
bool TTrainingOrder::FitsProduct(int16_t product) const { return product == 1 || product == 2; }
bool TShipOrder::FitsProduct(int16_t product) const { return IsShipClass(product); }
bool TPowerPlantOrder::FitsProduct(int16_t product) const { return product == 0; }
bool TPopGrowthOrder::FitsProduct(int16_t product) const { return product == 1; }

// --- the orders of a new city ---------------------------------------------------------------------

namespace {

// The item orders, kinds 8..16: product, inputs and building.
struct TItemRow {
    int16_t input1;
    int16_t input2;
    int16_t building;
};

// Any kind without its own case gets the steel row, so callers must pass only kinds 8..16.
TItemRow ItemRow(int16_t kind) {
    switch (kind) {
    case kFabric: return {kWool, kCotton, kTextileMill};
    case kLumber:
    case kPaper: return {kTimber, kNoInput, kLumberMill};
    case kSteel: return {kIron, kCoal, kSteelMill};
    case kFuel: return {kOil, kNoInput, kOilRefinery};
    case kClothing: return {kFabric, kNoInput, kClothingFactory};
    case kFurniture: return {kLumber, kNoInput, kFurnitureFactory};
    default: return {kSteel, kNoInput, kFactory}; // hardware and arms
    }
}

// The type in a row is an index into either the land units or the civilians; military tells the
// order which, and must match the table the row came from.
TUnitOrder* MakeUnitOrder(TCity* city, const TRecruitCost& row, int32_t military) {
    auto* order = new TUnitOrder();
    order->InitUnit(city, row.type, row.input1, row.amount1, row.input2, row.amount2, row.cash, row.grade, military);
    return order;
}

} // namespace

// The kind ranges do not overlap, so each kind reaches one branch at most. The object is allocated
// with new and no pointer to it is kept here, so the caller has to take charge of it.
TProductionOrder* MakeProductionOrder(TCity* city, int16_t kind) {
    if (kind == kCannedFood) {
        auto* order = new TFoodProcessingOrder();
        order->InitFood(city);
        return order;
    }
    if (kind == kFabric) {
        const TItemRow row = ItemRow(kind);
        auto* order = new TOrItemOrder();
        order->InitOrItem(city, kind, row.input1, row.input2, row.building);
        return order;
    }
    if (kind > kFabric && kind <= kArms) {
        const TItemRow row = ItemRow(kind);
        auto* order = new TItemOrder();
        order->InitItem(city, kind, row.input1, row.input2, row.building);
        return order;
    }
    if (kind == kOrderTrained || kind == kOrderProfessionals) {
        auto* order = new TTrainingOrder();
        // Kind 23 gives level 1 and kind 24 gives level 2.
        order->InitTraining(city, static_cast<int16_t>(kind - kOrderTrained + 1));
        return order;
    }
    if (kind >= kFirstUnitOrder && kind < kGeneralOrder) {
        // Two lookups: the kind's offset selects a starting unit type, and that type selects the
        // cost row. Kind 27 reads entry 2 of the starting types. The upper bound excludes
        // kGeneralOrder, which ends at the null return.
        const auto type = kStartingUnitOrderTypes[static_cast<size_t>(kind - kFirstUnitOrder)];
        return MakeUnitOrder(city, kUnitCosts[static_cast<size_t>(type)], 1);
    }
    if (kind >= kFirstCivilianOrder && kind <= kLastCivilianOrder) {
        // Civilian kinds index their cost table directly: kind 36 takes row 2.
        return MakeUnitOrder(city, kCivilianCosts[static_cast<size_t>(kind - kFirstCivilianOrder)], 0);
    }
    if (kind >= kFirstShipOrder && kind <= kLastShipOrder) {
        auto* order = new TShipOrder();
        order->InitShip(city, kStartingShipSlots[static_cast<size_t>(kind - kFirstShipOrder)]);
        return order;
    }
    if (kind == kOrderTransportCap) {
        auto* order = new TCapacityOrder();
        // The railyard is both the product and the building whose capacity the order uses.
        order->InitCapacity(city, kRailyard, kLumber, kSteel, kRailyard);
        return order;
    }
    if (kind == kOrderPower) {
        auto* order = new TPowerPlantOrder();
        order->InitPower(city);
        return order;
    }
    if (kind >= kFirstExpansionOrder && kind <= kLastExpansionOrder) {
        // The offset is the building number, so kind 55 expands building 2; it serves as product
        // and as building.
        const auto building = static_cast<int16_t>(kind - kFirstExpansionOrder);
        auto* order = new TExpansionOrder();
        order->InitExpansion(city, building, kLumber, kSteel, building);
        return order;
    }
    if (kind == kOrderNewPop) {
        auto* order = new TPopGrowthOrder();
        order->InitPopGrowth(city);
        return order;
    }
    return nullptr; // raw materials, the farm goods, gems, gold and generals have no order
}
