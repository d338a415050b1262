// The orders that feed and power the city and grow its workforce: the cannery's food
// processing, the power plant and new population.

#include <algorithm>

#include "economy/ProductionOrder.h"
#include "economy/ShortMath.h"

namespace {

int16_t Even(int16_t n) { return n % 2 != 0 ? Short(n + 1) : n; }

} // namespace

// --- TFoodProcessingOrder: two units of canned food per canning unit ------------------------------

void TFoodProcessingOrder::InitFood(TCity* city) { Init(city, kCannedFood); }

// A canning unit takes 2 labour, 2 grain, 1 produce and 1 meat (livestock or fish).
int16_t TFoodProcessingOrder::GetMaxQuantity() {
    const int labor = fPopulation->fLabor / 2;
    const int food = std::min({fCity->Stock(kGrain) / 2, static_cast<int>(fCity->Stock(kProduce)),
                               fCity->Stock(kFish) + fCity->Stock(kLivestock)});
    fLimitFactor = labor < food ? kLimitLabor : kLimitMaterials;
    return Short(fQuantity + 2 * std::min(labor, food));
}

bool TFoodProcessingOrder::SetQuantity(int16_t n) {
    n = Even(n);
    if (n < 0 || n > GetMaxQuantity()) return false;
    const auto units = Short((n - fQuantity) / 2);
    HoldGoods(kGrain, Short(2 * units));
    HoldGoods(kProduce, units);
    fPopulation->fLabor = Short(fPopulation->fLabor - 2 * units);
    fHeldLabor = Short(fHeldLabor + 2 * units);
    if (units >= 0) {
        const auto livestock = std::clamp<int16_t>(fCity->Stock(kLivestock), 0, units);
        HoldGoods(kLivestock, livestock);
        HoldGoods(kFish, Short(units - livestock));
    } else {
        // The meat goes back as livestock, whichever kind was held.
        const auto back = Short(-units);
        const auto livestock = std::clamp<int16_t>(Held(kLivestock), 0, back);
        fHeld[kLivestock] = Short(fHeld[kLivestock] - livestock);
        fHeld[kFish] = Short(fHeld[kFish] - (back - livestock));
        fCity->AddStock(kLivestock, back);
    }
    fQuantity = n;
    QuantityChanged();
    return true;
}

void TFoodProcessingOrder::Complete() {
    fCity->AddStock(kCannedFood, fQuantity);
    fQuantity = 0;
    ClearHeld();
    QuantityChanged();
}

void TFoodProcessingOrder::GetRequirements(TRequirements& requirements, int16_t n) {
    ClearRequirements(requirements);
    n = Even(n);
    requirements[kGrain] = n;
    requirements[kProduce] = Short(n / 2);
    requirements[kLivestock] = Short(n / 2);
    requirements[kRequirementLabor] = n;
}

// --- TPowerPlantOrder: fuel into power units ------------------------------------------------------

void TPowerPlantOrder::InitPower(TCity* city) {
    Init(city, 0);
    fStanding = 0;
}

int16_t TPowerPlantOrder::FuelFor(int16_t quantity) {
    return quantity > 0 ? Short((quantity + kPowerPerFuel - 1) / kPowerPerFuel) : int16_t{0};
}

// The fuel held for the quantity counts with the fuel in stock.
int16_t TPowerPlantOrder::GetMaxQuantity() {
    fLimitFactor = kLimitMaterials;
    return Short(std::clamp(kPowerPerFuel * (Held(kFuel) + fCity->Stock(kFuel)), 0, INT16_MAX));
}

// The order holds the fuel of its whole quantity, a part of six power units taking a whole
// fuel: every change moves the difference to ceil(n / 6).
bool TPowerPlantOrder::SetQuantity(int16_t n) {
    if (n < 0 || n > GetMaxQuantity()) return false;
    HoldGoods(kFuel, Short(FuelFor(n) - Held(kFuel)));
    fStanding = n;
    fQuantity = n;
    QuantityChanged();
    return true;
}

// The power is credited to labour next turn; the fuel held is burnt.
void TPowerPlantOrder::Complete() {
    fCity->fPowerSupply = fQuantity;
    ClearHeld();
}

void TPowerPlantOrder::Reapply() {
    const int16_t standing = fStanding;
    const int16_t most = GetMaxQuantity();
    fQuantity = 0;
    SetQuantity(std::min(most, standing));
    fStanding = standing;
    QuantityChanged();
}

void TPowerPlantOrder::GetRequirements(TRequirements& requirements, int16_t n) {
    ClearRequirements(requirements);
    requirements[kFuel] = FuelFor(n);
}

// --- TPopGrowthOrder: new untrained workers ---------------------------------------------------------

namespace {
constexpr int16_t kNewWorkerGoods[] = {kClothing, kFurniture, kCannedFood};
}

void TPopGrowthOrder::InitPopGrowth(TCity* city) { Init(city, 1); }

int16_t TPopGrowthOrder::GetMaxQuantity() {
    const int16_t goods = std::min({fCity->Stock(kClothing), fCity->Stock(kFurniture), fCity->Stock(kCannedFood)});
    const int16_t housing = fCity->CapacityLeft(kHousing);
    fLimitFactor = housing < goods ? kLimitCapacity : kLimitMaterials;
    return Short(fQuantity + std::min(goods, housing));
}

bool TPopGrowthOrder::SetQuantity(int16_t n) {
    if (n < 0 || n > GetMaxQuantity()) return false;
    const auto d = Short(n - fQuantity);
    for (const int16_t good : kNewWorkerGoods) HoldGoods(good, d);
    fCity->AddCapacityLeft(kHousing, Short(-d));
    fQuantity = n;
    QuantityChanged();
    return true;
}

void TPopGrowthOrder::Complete() {
    if (fQuantity > 0) fPopulation->AddUntrained(fQuantity);
    fCity->AddCapacityLeft(kHousing, Short(fCity->GetBuildingLevel(kHousing) - fCity->CapacityLeft(kHousing)));
    fQuantity = 0;
    ClearHeld();
    QuantityChanged();
}

void TPopGrowthOrder::GetRequirements(TRequirements& requirements, int16_t n) {
    ClearRequirements(requirements);
    for (const int16_t good : kNewWorkerGoods) requirements[static_cast<size_t>(good)] = n;
}
