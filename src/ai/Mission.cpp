/*
 * Supplies the shared base of the mission kinds: failing defaults for the operations a kind must
 * override, the common saved record, the ratios by which missions are ranked, and the factory.
 * Makers are registered per kind and side, and NewMission looks one up, lets it build the object,
 * then sets owner and victim before calling Initialize. The ranking builds on the overrides:
 * WeightedSatisfaction feeds WeightedDemand, and CostOfNeeds feeds Efficiency, which
 * CompareMissionsByPriority uses to break ties. The free functions at the end do the arithmetic on
 * needs for the kinds.
 */
#include "ai/Mission.h"

#include <array>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstring>

#include "economy/Country.h"
#include "economy/RecordIo.h"
#include "framework/Failure.h"
#include "framework/Lists.h"
#include "framework/Stream.h"

KV_IMPLEMENT_CLASS(TMission, TObject)

namespace {

// An operation every kind must provide was left at the base: a programming error.
[[noreturn]] void RequiredOperation(int line) { Failure(0, 0, __FILE__, line); }

// The kinds the factory makes: the power's 0..4 and the beachhead.
constexpr int kFactoryKinds = kMissionBeachhead + 1;

// Per kind, the maker asked without a zone and the one asked with a zone.
struct TKindMakers {
    TMissionMaker withoutZone = nullptr;
    TMissionMaker withZone = nullptr;
};

// The table is a function-local static, built on the first call, so a maker registered during
// another file's static initialisation still finds it ready.
std::array<TKindMakers, kFactoryKinds>& Makers() {
    static std::array<TKindMakers, kFactoryKinds> makers{};
    return makers;
}

bool IsMissionKind(int16_t kind) { return kind >= 0 && kind < kFactoryKinds; }

// Zone 0 counts as a zone; only a negative number picks the side without one. The kind is checked
// before it is used as an index.
TMissionMaker MakerFor(int16_t kind, int16_t zone) {
    if (!IsMissionKind(kind)) return nullptr;
    const TKindMakers& makers = Makers()[static_cast<size_t>(kind)];
    return zone >= 0 ? makers.withZone : makers.withoutZone;
}

} // namespace

// --- the protocol's required operations ---------------------------------------------------------

int32_t TMission::ComputeNeeds(TNeedsVector& /*needs*/, bool /*countSurplus*/) { RequiredOperation(__LINE__); }

void TMission::ComputeImportance() {
    fImportance = 0.0f;
    RequiredOperation(__LINE__);
}

void TMission::SetNeeds() { RequiredOperation(__LINE__); }

// The three steps are virtual, so a kind can keep this sequence and override them. Importance and
// needs must be overridden, since their base versions end in Failure.
void TMission::UpdateAssessment() {
    ComputePriority();
    ComputeImportance();
    SetNeeds();
}

void TMission::Execute() { RequiredOperation(__LINE__); }

// No return statement is needed here, because RequiredOperation is declared noreturn.
float TMission::WeightedSatisfaction() const { RequiredOperation(__LINE__); }

float TMission::CostOfNeeds() const { RequiredOperation(__LINE__); }

void TMission::AssignUnit(TMilitaryUnit* /*unit*/, int16_t /*reassess*/) { RequiredOperation(__LINE__); }

void TMission::AssignShip(TObject* /*ship*/, int16_t /*reassess*/) { RequiredOperation(__LINE__); }

void TMission::RemoveUnit(TMilitaryUnit* /*unit*/, int16_t /*flag*/) { RequiredOperation(__LINE__); }

void TMission::RemoveShip(TObject* /*ship*/, int16_t /*flag*/) { RequiredOperation(__LINE__); }

bool TMission::ReleaseForces() { RequiredOperation(__LINE__); }

// --- the saved record ---------------------------------------------------------------------------

void TMission::WriteTo(TStream& stream) {
    TObject::WriteTo(stream);
    stream.WriteShort(fOwner);
    stream.WriteByte(fPriority);
    // The float travels as its raw bit pattern, so it reads back exactly, without rounding.
    uint32_t bits = 0;
    static_assert(sizeof bits == sizeof fImportance);
    std::memcpy(&bits, &fImportance, sizeof bits);
    stream.WriteLong(static_cast<int32_t>(bits));
    stream.WriteLong(fOnHold);
    stream.WriteShort(fVictim);
    stream.WriteByte(fOperationBits);
}

void TMission::ReadFrom(TStream& stream) {
    TObject::ReadFrom(stream);
    // Every field is read into a local first and the members are assigned only after all the
    // checks, so a refused record leaves no half-updated mission.
    const int16_t owner = stream.ReadShort();
    const uint8_t priority = stream.ReadByte();
    const auto bits = static_cast<uint32_t>(stream.ReadLong());
    float importance = 0.0f;
    std::memcpy(&importance, &bits, sizeof importance);
    const int32_t onHold = stream.ReadLong();
    const int16_t victim = stream.ReadShort();
    const uint8_t operations = stream.ReadByte();
    CheckRecord(IsGreatPowerId(owner));
    CheckRecord(priority <= kPriorityWhenever);
    // A NaN or infinity would upset the comparisons of demand and efficiency that order the
    // missions.
    CheckRecord(std::isfinite(importance));
    CheckRecord(victim == -1 || IsCountryId(victim));
    CheckRecord(operations <= (kLandOffensive | kNavalOffensive) || operations == kOperationsUnset);
    fOwner = owner;
    fPriority = priority;
    fImportance = importance;
    fOnHold = onHold;
    fVictim = victim;
    fOperationBits = operations;
}

// --- derived values -----------------------------------------------------------------------------

float TMission::WeightedDemand() const {
    // With satisfaction 0.75 and importance 8 the demand is 0.25 × 8 = 2. With satisfaction 1.5
    // and importance 4 it is -0.5 / 4 = -0.125: dividing keeps an oversupplied but important
    // mission ahead of an equally oversupplied minor one.
    const float shortfall = 1.0f - WeightedSatisfaction();
    if (shortfall >= 0.0f) return shortfall * fImportance;
    if (!(fImportance > 0.0f)) return -FLT_MAX;
    return shortfall / fImportance;
}

float TMission::Efficiency() const {
    const float cost = CostOfNeeds();
    // The negated test also catches a cost that is NaN, and it keeps the division below away from
    // zero.
    if (!(cost > 0.0f)) return fImportance > 0.0f ? FLT_MAX : 0.0f;
    return fImportance / cost;
}

// --- the factory ----------------------------------------------------------------------------------

void RegisterMissionKind(int16_t kind, TMissionMaker maker) {
    RegisterMissionMaker(kind, false, maker);
    RegisterMissionMaker(kind, true, maker);
}

void RegisterMissionMaker(int16_t kind, bool withZone, TMissionMaker maker) {
    // An unknown kind is ignored without any report, so its maker is never stored.
    if (!IsMissionKind(kind)) return;
    TKindMakers& makers = Makers()[static_cast<size_t>(kind)];
    (withZone ? makers.withZone : makers.withoutZone) = maker;
}

bool IsMissionKindRegistered(int16_t kind) {
    // -1 and 0 merely stand for the two sides; no particular zone is meant.
    return MakerFor(kind, -1) != nullptr || MakerFor(kind, 0) != nullptr;
}

bool IsMissionKindRegistered(int16_t kind, int16_t zone) { return MakerFor(kind, zone) != nullptr; }

TMission* NewMission(int16_t owner, int16_t kind, int16_t province, int16_t zone, int16_t second) {
    const TMissionMaker maker = MakerFor(kind, zone);
    if (maker == nullptr) return nullptr;
    TMission* mission = maker(owner, kind, province, zone, second);
    if (mission == nullptr) return nullptr;
    mission->SetOwner(owner);
    // This overwrites any victim the maker set, so a kind that has one must set it in Initialize
    // or later.
    mission->SetVictim(-1);
    mission->Initialize();
    return mission;
}

TMission* FindMission(const TList& missions, int16_t kind, int16_t province, int16_t zone) {
    for (int32_t i = 1; i <= missions.GetCount(); ++i) {
        auto* mission = static_cast<TMission*>(missions.At(i));
        if (mission != nullptr && mission->Matches(kind, province, zone)) return mission;
    }
    return nullptr;
}

int16_t CompareMissionsByPriority(const TMission& a, const TMission& b, bool ascending) {
    int16_t order = 0;
    if (a.Priority() != b.Priority()) {
        order = a.Priority() < b.Priority() ? int16_t{-1} : int16_t{1};
    } else {
        // Efficiency is worked out only when the priorities tie, so it never outweighs a more
        // pressing priority.
        const float ea = a.Efficiency();
        const float eb = b.Efficiency();
        if (ea > eb) order = -1;
        else if (ea < eb) order = 1;
    }
    return ascending ? order : static_cast<int16_t>(-order);
}

// --- helpers of the kinds ---------------------------------------------------------------------

void WriteFloatBE(TStream& stream, float value) {
    const int32_t word[1] = {std::bit_cast<int32_t>(value)};
    WriteLongsBE(stream, word);
}

float ReadFloatBE(TStream& stream) {
    int32_t word[1] = {0};
    ReadLongsBE(stream, word);
    return std::bit_cast<float>(word[0]);
}

// Needs {4, 4} with haves {9, 1} give (6 + 2) / 8 = 1: plenty of one attribute can make up for a
// lack of another, but only by its square root.
float WeightedSatisfaction(const float* needs, const float* haves, int count) {
    double met = 0.0;
    double needed = 0.0;
    for (int i = 0; i < count; ++i) {
        const double product = static_cast<double>(needs[i]) * static_cast<double>(haves[i]);
        // Skipping products that are not positive keeps a negative number out of the square root.
        if (product > 0.0) met += std::sqrt(product);
        needed += needs[i];
    }
    // Nothing needed: whatever the mission has satisfies it fully.
    if (!(needed > 0.0)) return 1.0f;
    return static_cast<float>(met / needed);
}

// For example, entry 5, need 10 and have 30 with countSurplus give -20 × 0.4342945 ≈ -8.69, and
// the sum of about -3.69 is stored as -3. Without countSurplus the full -20 is added.
int32_t AddNeed(int32_t& entry, float need, float have, bool countSurplus) {
    double delta = static_cast<double>(need) - static_cast<double>(have);
    if (countSurplus && !(need > have)) delta *= static_cast<double>(kMissionSurplusFactor);
    if (std::isnan(delta)) delta = 0.0;
    // Truncated toward zero, as the entry is stored; saturated at the 32-bit limits.
    const double sum = std::trunc(static_cast<double>(entry) + delta);
    // The limits are tested before the cast, since converting a double outside the int32_t range
    // is undefined behaviour.
    if (sum >= static_cast<double>(INT32_MAX)) entry = INT32_MAX;
    else if (sum <= static_cast<double>(INT32_MIN)) entry = INT32_MIN;
    else entry = static_cast<int32_t>(sum);
    return entry;
}

// Values {30, 10} against a mix of {50, 50} have shares 0.75 and 0.25, so stray is 0.5 and the
// strength 40 × 0.75 = 30. A perfect match keeps the whole total.
float CompositionStrength(const float* values, const float* mix, int count) {
    float total = 0.0f;
    for (int i = 0; i < count; ++i) total += values[i];
    if (total == 0.0f) return 0.0f;
    float stray = 0.0f;
    for (int i = 0; i < count; ++i) stray += std::fabs(values[i] / total - mix[i] / 100.0f);
    return total * (1.0f - 0.5f * stray);
}
