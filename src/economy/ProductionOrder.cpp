#include "economy/ProductionOrder.h"

#include "economy/GreatPower.h"
#include "framework/Stream.h"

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

// TODO(orders): fill in.
void TProductionOrder::WriteTo(TStream&) {}
void TProductionOrder::ReadFrom(TStream&) {}
void TProductionOrder::Init(TCity* city, int16_t product) {
    fCity = city;
    fPopulation = city != nullptr ? city->Population() : nullptr;
    fProduct = product;
}
bool TProductionOrder::SetQuantity(int16_t n) {
    fQuantity = n;
    return true;
}
int16_t TProductionOrder::GetMaxQuantity() { return 0; }
void TProductionOrder::ClearRequirements(TRequirements& requirements) { requirements.fill(0); }
void TProductionOrder::GetRequirements(TRequirements& requirements, int16_t) { ClearRequirements(requirements); }
int16_t TProductionOrder::Held(int16_t commodity) const {
    return IsCommodity(commodity) ? fHeld[static_cast<size_t>(commodity)] : int16_t{0};
}

void TItemOrder::WriteTo(TStream& stream) { TProductionOrder::WriteTo(stream); }
void TItemOrder::ReadFrom(TStream& stream) { TProductionOrder::ReadFrom(stream); }
void TItemOrder::InitItem(TCity* city, int16_t product, int16_t input1, int16_t input2, int16_t building) {
    Init(city, product);
    fInput1 = input1;
    fInput2 = input2;
    fBuilding = building;
}
bool TItemOrder::SetQuantity(int16_t n) { return TProductionOrder::SetQuantity(n); }
int16_t TItemOrder::GetMaxQuantity() { return 0; }
void TItemOrder::Complete() {}
void TItemOrder::Reapply() {}
void TItemOrder::GetRequirements(TRequirements& requirements, int16_t) { ClearRequirements(requirements); }

void TOrItemOrder::InitOrItem(TCity* city, int16_t product, int16_t input1, int16_t input2, int16_t building) {
    InitItem(city, product, input1, input2, building);
}
bool TOrItemOrder::SetQuantity(int16_t n) { return TItemOrder::SetQuantity(n); }
int16_t TOrItemOrder::GetMaxQuantity() { return 0; }

void TCapacityOrder::InitCapacity(TCity* city, int16_t product, int16_t input1, int16_t input2, int16_t building) {
    InitItem(city, product, input1, input2, building);
}
void TCapacityOrder::Complete() {}

void TExpansionOrder::InitExpansion(TCity* city, int16_t product, int16_t input1, int16_t input2, int16_t building) {
    InitItem(city, product, input1, input2, building);
}
bool TExpansionOrder::SetQuantity(int16_t n) { return TItemOrder::SetQuantity(n); }
int16_t TExpansionOrder::GetMaxQuantity() { return 0; }
void TExpansionOrder::Complete() {}
void TExpansionOrder::GetRequirements(TRequirements& requirements, int16_t) { ClearRequirements(requirements); }

void TFoodProcessingOrder::InitFood(TCity* city) { Init(city, kCannedFood); }
bool TFoodProcessingOrder::SetQuantity(int16_t n) { return TProductionOrder::SetQuantity(n); }
int16_t TFoodProcessingOrder::GetMaxQuantity() { return 0; }
void TFoodProcessingOrder::Complete() {}
void TFoodProcessingOrder::GetRequirements(TRequirements& requirements, int16_t) { ClearRequirements(requirements); }

void TTrainingOrder::InitTraining(TCity* city, int16_t level) { Init(city, level); }
bool TTrainingOrder::SetQuantity(int16_t n) { return TProductionOrder::SetQuantity(n); }
int16_t TTrainingOrder::GetMaxQuantity() { return 0; }
void TTrainingOrder::Complete() {}
void TTrainingOrder::GetRequirements(TRequirements& requirements, int16_t) { ClearRequirements(requirements); }

void TUnitOrder::WriteTo(TStream& stream) { TProductionOrder::WriteTo(stream); }
void TUnitOrder::ReadFrom(TStream& stream) { TProductionOrder::ReadFrom(stream); }
void TUnitOrder::InitUnit(TCity* city, int16_t type, int16_t input1, int16_t amount1, int16_t input2,
                          int16_t amount2, int16_t cash, int16_t grade, int32_t military) {
    Init(city, type);
    SetUnitRow(type, input1, amount1, input2, amount2, cash, grade);
    fMilitary = military;
}
void TUnitOrder::SetUnitRow(int16_t type, int16_t input1, int16_t amount1, int16_t input2, int16_t amount2,
                            int16_t cash, int16_t grade) {
    fProduct = type;
    fInput1 = input1;
    fAmount1 = amount1;
    fInput2 = input2;
    fAmount2 = amount2;
    fCashCost = cash;
    fLaborGrade = grade;
}
bool TUnitOrder::SetQuantity(int16_t n) { return TProductionOrder::SetQuantity(n); }
int16_t TUnitOrder::GetMaxQuantity() { return 0; }
void TUnitOrder::Complete() {}
void TUnitOrder::GetRequirements(TRequirements& requirements, int16_t) { ClearRequirements(requirements); }

void TShipOrder::InitShip(TCity* city, int16_t shipClass) { Init(city, shipClass); }
bool TShipOrder::SetQuantity(int16_t n) { return TProductionOrder::SetQuantity(n); }
int16_t TShipOrder::GetMaxQuantity() { return 0; }
void TShipOrder::Complete() {}
void TShipOrder::GetRequirements(TRequirements& requirements, int16_t) { ClearRequirements(requirements); }
bool TShipOrder::CanBuildOne() { return false; }
bool TShipOrder::FitsHeld() { return true; }
void TShipOrder::BuildShips() {}

void TPowerPlantOrder::WriteTo(TStream& stream) { TProductionOrder::WriteTo(stream); }
void TPowerPlantOrder::ReadFrom(TStream& stream) { TProductionOrder::ReadFrom(stream); }
void TPowerPlantOrder::InitPower(TCity* city) { Init(city, 0); }
bool TPowerPlantOrder::SetQuantity(int16_t n) { return TProductionOrder::SetQuantity(n); }
int16_t TPowerPlantOrder::GetMaxQuantity() { return 0; }
void TPowerPlantOrder::Complete() {}
void TPowerPlantOrder::Reapply() {}
void TPowerPlantOrder::GetRequirements(TRequirements& requirements, int16_t) { ClearRequirements(requirements); }

void TPopGrowthOrder::InitPopGrowth(TCity* city) { Init(city, 1); }
bool TPopGrowthOrder::SetQuantity(int16_t n) { return TProductionOrder::SetQuantity(n); }
int16_t TPopGrowthOrder::GetMaxQuantity() { return 0; }
void TPopGrowthOrder::Complete() {}
void TPopGrowthOrder::GetRequirements(TRequirements& requirements, int16_t) { ClearRequirements(requirements); }

TProductionOrder* MakeProductionOrder(TCity*, int16_t) { return nullptr; }
