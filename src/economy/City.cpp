#include "economy/City.h"

#include "economy/EconomyHooks.h"
#include "economy/GreatPower.h"
#include "economy/ProductionOrder.h"
#include "economy/Task.h"
#include "framework/Stream.h"

KV_IMPLEMENT_CLASS(TCity, TObject)

// TODO(city): fill in.
TCity::TCity() { fPairs.SetRecordSize(sizeof(TImportPair)); }

TCity::~TCity() {
    for (TProductionOrder*& order : fOrders) {
        delete order;
        order = nullptr;
    }
    if (fPopulation != nullptr) fPopulation->Free();
    if (fTasks != nullptr) fTasks->FreeAllAndSelf();
}

void TCity::WriteTo(TStream&) {}
void TCity::ReadFrom(TStream&) {}
void TCity::Free() { delete this; }

void TCity::Init(TGreatPower* power) {
    fCountry = power;
    fPopulation = new TPopulationMgr();
    fPopulation->Init(this);
    for (int16_t kind = 0; kind < kOrderKindCount; ++kind) {
        fOrders[static_cast<size_t>(kind)] = MakeProductionOrder(this, kind);
    }
    fTasks = new TTaskList();
}

void TCity::EndTurn() {}
void TCity::UpdateAdvice() {}
void TCity::CompleteRecruitment() {}
void TCity::AddDeliveries(const int16_t*) {}
void TCity::AddTransportedGoods() {}
void TCity::AddGoods(const int16_t*) {}
void TCity::FoundFirstTown() {}
void TCity::SetCapitalTown(TTown* town) { fCapitalTown = town; }
void TCity::AddPair(int16_t, int16_t) {}
int16_t TCity::TransportIn(int16_t, int16_t) { return 0; }
void TCity::ClearPairs() { fPairs.DeleteAll(); }
int16_t TCity::NextExpansionLevel(int16_t) { return 0; }
int16_t TCity::ExpansionTier(int16_t) { return 1; }
int16_t TCity::BuildingPictureStage(int16_t) { return 0; }
void TCity::SetPowerPlantPurchase(bool) {}
void TCity::SetBuildingNote(int16_t, int32_t, int16_t, int16_t) {}
int32_t TCity::GetBuildingNote(int16_t, int16_t*, int16_t*) { return 0; }
int16_t TCity::GetTransportCapacity() { return 0; }
void TCity::SetTransportCapacity(int16_t) {}
int16_t* TCity::FoodNeedsNet() { return fNetNeeds.data(); }
bool TCity::IsFactoryBuilding(int16_t) { return false; }

int16_t TCity::GetBuildingLevel(int16_t building) const {
    return IsBuilding(building) ? fBuildingLevel[static_cast<size_t>(building)] : int16_t{0};
}
int TCity::MerchantFleetSpeed() const { return 0; }
int TCity::MerchantFleetCargo() const { return 1; }
int16_t TCity::LoseMerchantShips(int16_t, int16_t*) { return 0; }

TProductionOrder* TCity::Order(int16_t kind) const {
    return IsOrderKind(kind) ? fOrders[static_cast<size_t>(kind)] : nullptr;
}
int16_t TCity::Stock(int16_t commodity) const {
    return IsCommodity(commodity) ? fWarehouse[static_cast<size_t>(commodity)] : int16_t{0};
}
void TCity::SetStock(int16_t commodity, int16_t amount) {
    if (!IsCommodity(commodity)) return;
    fWarehouse[static_cast<size_t>(commodity)] = amount;
    StockChanged();
}
void TCity::AddStock(int16_t commodity, int16_t amount) {
    if (!IsCommodity(commodity)) return;
    fWarehouse[static_cast<size_t>(commodity)] =
        static_cast<int16_t>(fWarehouse[static_cast<size_t>(commodity)] + amount);
    StockChanged();
}
int16_t TCity::CapacityLeft(int16_t building) const {
    return IsBuilding(building) ? fCapacityLeft[static_cast<size_t>(building)] : int16_t{0};
}
void TCity::AddCapacityLeft(int16_t building, int16_t delta) {
    if (IsBuilding(building)) {
        fCapacityLeft[static_cast<size_t>(building)] =
            static_cast<int16_t>(fCapacityLeft[static_cast<size_t>(building)] + delta);
    }
}
void TCity::SetBuildingLevel(int16_t building, int16_t level) {
    if (!IsBuilding(building)) return;
    const auto b = static_cast<size_t>(building);
    fCapacityLeft[b] = static_cast<int16_t>(fCapacityLeft[b] + level - fBuildingLevel[b]);
    fBuildingLevel[b] = level;
}
int32_t TCity::CapitalTownTile() const {
    return fCapitalTown != nullptr ? EconomyHooks().TownTile(fCapitalTown) : -1;
}
void TCity::QuantityChanged() { EconomyHooks().RefreshCityDisplay(); }
