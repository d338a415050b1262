#include "economy/Minor.h"

#include "engine/GameObjects.h"

KV_IMPLEMENT_CLASS(TMinor, TCountry)

TMinor* MinorCountry(int id) { return dynamic_cast<TMinor*>(MinorObject(id)); }

void TMinor::InitMinor(int16_t id) {
    if (GroupStart(id) < 0) return; // not a minor's id
    TCountry::Init(id);
}

void TMinor::RestoreIndependence() { fOverlord = kIndependent; }

int16_t TMinor::GroupStart(int16_t id) {
    if (id < kFirstMinorId || id >= kCountryCount) return -1;
    return static_cast<int16_t>(kFirstMinorId + (id - kFirstMinorId) / kMinorGroupSize * kMinorGroupSize);
}

bool TMinor::IsSameGroup(int16_t country) const {
    const int16_t start = GroupStart(fId);
    return start >= 0 && country >= start && country < start + kMinorGroupSize;
}
