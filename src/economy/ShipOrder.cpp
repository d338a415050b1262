// A shipyard slot: ships of one class built from the six ship materials. The materials of
// the quantity leave the warehouse at once and are not held; a ship-building task may
// gather materials into the order's held goods, spent when ships are built.

#include <algorithm>

#include "economy/EconomyHooks.h"
#include "economy/GreatPower.h"
#include "economy/ProductionOrder.h"
#include "economy/ShortMath.h"

namespace {

// The most ships a slot without materials (class 0) may ask for.
constexpr int kUnlimitedShips = 10000;

} // namespace

void TShipOrder::InitShip(TCity* city, int16_t shipClass) { Init(city, shipClass); }

int16_t TShipOrder::MaterialAmount(int row) const {
    if (row < 0 || row >= kShipMaterialCount || fProduct < 0 || fProduct >= kShipMaterialColumns) return 0;
    return kShipMaterials[static_cast<size_t>(row)][static_cast<size_t>(fProduct)];
}

int16_t TShipOrder::GetMaxQuantity() {
    int ships = kUnlimitedShips;
    for (int row = 0; row < kShipMaterialCount; ++row) {
        const int16_t amount = MaterialAmount(row);
        if (amount > 0) ships = std::min(ships, fCity->Stock(kShipMaterialGoods[static_cast<size_t>(row)]) / amount);
    }
    fLimitFactor = kLimitMaterials;
    return Short(std::clamp(fQuantity + ships, 0, INT16_MAX));
}

bool TShipOrder::SetQuantity(int16_t n) {
    if (n < 0 || n > GetMaxQuantity()) return false;
    const int d = n - fQuantity;
    for (int row = 0; row < kShipMaterialCount; ++row) {
        const int16_t amount = MaterialAmount(row);
        if (amount != 0) fCity->AddStock(kShipMaterialGoods[static_cast<size_t>(row)], Short(-d * amount));
    }
    fQuantity = n;
    QuantityChanged();
    return true;
}

// Held goods are spent on the ships built; when none is built they go back to the
// warehouse, so what a ship-building task gathered is not lost.
void TShipOrder::Complete() {
    if (fProduct != 0 && fQuantity > 0) {
        BuildShips();
        ClearHeld();
    } else {
        ReturnHeldGoods();
        fHeldLabor = 0;
    }
    fQuantity = 0;
    QuantityChanged();
}

void TShipOrder::GetRequirements(TRequirements& requirements, int16_t n) {
    ClearRequirements(requirements);
    for (int row = 0; row < kShipMaterialCount; ++row) {
        const auto good = static_cast<size_t>(kShipMaterialGoods[static_cast<size_t>(row)]);
        requirements[good] = Short(std::max(0, n * MaterialAmount(row)));
    }
}

bool TShipOrder::CanBuildOne() {
    for (int row = 0; row < kShipMaterialCount; ++row) {
        if (fCity->Stock(kShipMaterialGoods[static_cast<size_t>(row)]) < MaterialAmount(row)) return false;
    }
    return true;
}

bool TShipOrder::FitsHeld() {
    for (int row = 0; row < kShipMaterialCount; ++row) {
        if (Held(kShipMaterialGoods[static_cast<size_t>(row)]) < MaterialAmount(row)) return false;
    }
    return true;
}

void TShipOrder::BuildShips() {
    if (!IsShipClass(fProduct)) return;
    int16_t& count = fCity->fShipCounts[static_cast<size_t>(fProduct)];
    count = Short(count + fQuantity);
    const int16_t owner = fCity->Power()->Id();
    const int16_t zone = EconomyHooks().CapitalPortZone(owner);
    for (int16_t i = 0; i < fQuantity; ++i) EconomyHooks().NewShip(fProduct, zone, owner);
}
