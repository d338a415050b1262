/*
 * Builds a great power's military adviser from a fixed personality profile, saves and restores it,
 * rates armies and sets the owner's missions going. The constructors spread a profile over the
 * members, and the queries then read only those members. The land and sea factors are not part of
 * the record: ReadFields leaves them as construction set them, so they depend on the class that
 * was created.
 */
#include "ai/DefenseMinister.h"

#include "ai/AutoGreatPower.h"
#include "ai/Mission.h"
#include "economy/GreatPower.h"
#include "economy/RecordIo.h"
#include "economy/ShortMath.h"
#include "framework/Stream.h"
#include "map/Unit.h"

KV_IMPLEMENT_CLASS(TDefenseMinister, TMinister)
KV_IMPLEMENT_CLASS(TCorvaneMinister, TDefenseMinister)
KV_IMPLEMENT_CLASS(TDorvastMinister, TDefenseMinister)
KV_IMPLEMENT_CLASS(TPirateMinister, TDefenseMinister)
KV_IMPLEMENT_CLASS(TDefenderMinister, TDefenseMinister)
KV_IMPLEMENT_CLASS(TBullyMinister, TDefenseMinister)

namespace {

// The unit types whose weights a personality sets.
constexpr std::array<int, 3> kWeightedTypes{2, 4, 7};

} // namespace

TDefenseMinister::TDefenseMinister(const TProfile& profile)
    : TMinister(profile.personality),
      fParameters(profile.parameters),
      fLandFactor(profile.land),
      fSeaFactor(profile.sea) {
    // Entry i of the profile belongs to unit type kWeightedTypes[i]. For personality 0 that gives
    // type 2 weight 35, type 4 weight 90 and type 7 weight 55; the other types stay at 0.
    for (size_t i = 0; i < kWeightedTypes.size(); ++i) {
        fUnitWeights[static_cast<size_t>(kWeightedTypes[i])] = profile.weights[i];
    }
}

TCorvaneMinister::TCorvaneMinister() : TDefenseMinister({0, {50, 0, 10, 50}, {35, 90, 55}, 0.5f, 1.0f}) {}
TDorvastMinister::TDorvastMinister() : TDefenseMinister({1, {10, 10, 10, 50}, {35, 90, 55}, 0.9f, 0.6f}) {}
TPirateMinister::TPirateMinister() : TDefenseMinister({2, {15, 20, 50, 75}, {75, 110, 100}, 0.5f, 1.0f}) {}
TDefenderMinister::TDefenderMinister() : TDefenseMinister({3, {20, 10, 10, 50}, {75, 110, 100}, 0.75f, 0.75f}) {}
TBullyMinister::TBullyMinister() : TDefenseMinister({4, {25, 10, 20, 50}, {35, 90, 55}, 0.7f, 0.8f}) {}

TDefenseMinister* NewDefenseMinister(int16_t personality) {
    // Each case must agree with the personality number that the class passes to its base
    // constructor. The caller takes over the new object.
    switch (personality) {
    case 0: return new TCorvaneMinister();
    case 1: return new TDorvastMinister();
    case 2: return new TPirateMinister();
    case 3: return new TDefenderMinister();
    case 4: return new TBullyMinister();
    default: return nullptr;
    }
}

void TDefenseMinister::WriteFields(TStream& stream) {
    stream.WriteShort(fReserved1);
    stream.WriteShort(fReserved2);
    WriteShortsBE(stream, fUnitsRaised);
    WriteShortsBE(stream, fUnitWeights);
    for (const int16_t value : fParameters) stream.WriteShort(value);
}

void TDefenseMinister::ReadFields(TStream& stream) {
    // The reads follow the order of WriteFields. They go to locals first, so a read that throws
    // leaves the minister unchanged.
    const int16_t reserved1 = stream.ReadShort();
    const int16_t reserved2 = stream.ReadShort();
    TUnitShorts raised{};
    TUnitShorts weights{};
    ReadShortsBE(stream, raised);
    ReadShortsBE(stream, weights);
    TParameters parameters{};
    for (int16_t& value : parameters) value = stream.ReadShort();
    fReserved1 = reserved1;
    fReserved2 = reserved2;
    fUnitsRaised = raised;
    fUnitWeights = weights;
    fParameters = parameters;
}

int16_t TDefenseMinister::Score(int16_t country) {
    const TGreatPower* power = GreatPowerCountry(country);
    if (power == nullptr) return 0;
    int32_t sum = 0;
    for (int32_t i = 1; i <= power->Army().GetCount(); ++i) {
        // An entry that is not a military unit fails the cast and adds nothing. Strengths 150 and
        // 199 add 1 each, giving 2 and not 3.
        if (const auto* unit = dynamic_cast<const TMilitaryUnit*>(power->Army().At(i))) sum += unit->Strength() / 100;
    }
    return ClampShort(sum);
}

void TDefenseMinister::RunMissions() {
    // Missions belong to computer powers, so for another kind of owner, or none, the cast gives
    // null and nothing runs.
    auto* power = dynamic_cast<TAutoGreatPower*>(fOwner);
    if (power == nullptr) return;
    const TList& missions = power->Missions();
    // A mission's orders may not change the list; each is looked up again all the same.
    for (int32_t i = 1; i <= missions.GetCount(); ++i) {
        if (auto* mission = static_cast<TMission*>(missions.At(i))) mission->Execute();
    }
}

float TDefenseMinister::PersonalityFactor(int16_t land) const { return land != 0 ? fLandFactor : fSeaFactor; }
