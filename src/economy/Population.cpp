#include "economy/Population.h"

#include "economy/City.h"
#include "framework/Stream.h"

KV_IMPLEMENT_CLASS(TLaborPool, TObject)
KV_IMPLEMENT_CLASS(TPopulationMgr, TObject)

// TODO(city): fill in.
void TLaborPool::WriteTo(TStream&) {}
void TLaborPool::ReadFrom(TStream&) {}
bool TLaborPool::TakeLaborUp(TLaborPool*, int16_t) { return true; }
bool TLaborPool::TakeLaborDown(TLaborPool*, int16_t) { return true; }
int16_t TLaborPool::Count(int16_t grade) const {
    switch (grade) {
    case 1: return fUntrained;
    case 2: return fTrained;
    case 4: return fExpert;
    default: return 0;
    }
}
void TLaborPool::SetCount(int16_t grade, int16_t count) {
    switch (grade) {
    case 1: fUntrained = count; break;
    case 2: fTrained = count; break;
    case 4: fExpert = count; break;
    default: break;
    }
}

void TPopulationMgr::WriteTo(TStream&) {}
void TPopulationMgr::ReadFrom(TStream&) {}
void TPopulationMgr::Free() { delete this; }
void TPopulationMgr::Init(TCity* city) { fCity = city; }
void TPopulationMgr::CopyPool(const TLaborPool& from, TLaborPool& to) {
    to.fUntrained = from.fUntrained;
    to.fTrained = from.fTrained;
    to.fExpert = from.fExpert;
}
void TPopulationMgr::SetWorkers(int16_t, int16_t, int16_t) {}
void TPopulationMgr::ResetWorkers(int16_t) {}
int16_t TPopulationMgr::UseLabor(int16_t, int16_t) { return 0; }
void TPopulationMgr::Eat() {}
int16_t TPopulationMgr::PredictEating(int16_t*, int16_t*) { return 0; }
bool TPopulationMgr::ConsumeGoods() { return false; }
void TPopulationMgr::BeginTurn(int16_t) {}
float TPopulationMgr::GrowthRate() { return 1.0f; }
void TPopulationMgr::MarkUsed(int16_t, int16_t) {}
int16_t* TPopulationMgr::GetNeeds() { return fNeeds.data(); }
void TPopulationMgr::AddUntrained(int16_t) {}
void TPopulationMgr::AddExpertWorkers(int16_t) {}
