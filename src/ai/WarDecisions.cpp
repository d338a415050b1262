// The computer great power's decisions of war and alliance and its choice of a military
// target. Each decision weighs an estimate against a threshold that its ministers'
// personalities set (GreatPowerWar.cpp), so a cautious and an aggressive government judge
// the same situation differently.
//
// Targets: provinces and sea zones of interest 1 are scored from the factors of
// TargetFactor; the best one that beats the defense minister's threshold for its kind gets a
// mission (LaunchOperation). A province "one step further" is reached through a staging
// province: a neighbour of it that borders the power's territory (or, failing that, the
// territory of a minor nation in its empire).

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>

#include "ai/AutoGreatPower.h"
#include "ai/CityInteriorMinister.h"
#include "ai/Mission.h"
#include "economy/Country.h"
#include "economy/DiplomacyMgr.h"
#include "services/GameObjects.h"
#include "services/TurnEngine.h"
#include "map/MapMgr.h"
#include "map/MapRecords.h"
#include "map/Ocean.h"

namespace {

// The target factors.
enum TTargetFactor : int16_t {
    kFactorArmy = 1,
    kFactorNavy = 2,
    kFactorGarrison = 3,
    kFactorNavalPresence = 4,
    kFactorRelation = 5,
    kFactorProvinceValue = 6,
    kFactorZoneValue = 7,
};

// The target kinds: a province bordering the power, one a province further, an overseas
// province or a sea zone.
constexpr int16_t kTargetBorder = 0;
constexpr int16_t kTargetStaged = 1;
constexpr int16_t kTargetOverseas = 2;

// The least score a target of each kind must beat, by the defense minister's personality.
constexpr std::array<std::array<float, 3>, 5> kTargetThresholds = {{
    {1.5f, 1.5f, 2.0f},   // Corvane
    {1.75f, 1.75f, 2.0f}, // Dorvast
    {2.0f, 2.0f, 1.5f},   // Pirate
    {2.0f, 2.0f, 2.5f},   // Defender
    {1.5f, 1.5f, 2.0f},   // Bully
}};

// The raw materials whose lasting shortage makes the power look for provinces holding them
// (timber, coal, iron, oil), and the turns of shortage that count as lasting.
constexpr std::array<int16_t, 4> kWantedMaterials = {kTimber, kCoal, kIron, kOil};
constexpr int16_t kLastingShortage = 6;
// What a province's distance adds to its rank in the search for raw materials (lower is
// better), and what a living great power as its owner adds.
constexpr int16_t kRankNextToProvince = 20;
constexpr int16_t kRankOverseas = 40;
constexpr int16_t kRankGreatPowerOwner = 20;

// The role of the ally that asks the power to join a war.
constexpr int16_t kAllyIsDefender = 0;

int16_t RelationOf(int16_t from, int16_t to) {
    const TDiplomacyMgr* diplomacy = DiplomacyMgr();
    return diplomacy != nullptr ? diplomacy->Relation(from, to) : int16_t{0};
}

bool Alive(int16_t country) { return TurnEngine() != nullptr && TurnEngine()->IsCountryAlive(country); }

// A living great power of the running game, or null.
const TGreatPower* LivingGreatPower(int16_t country) {
    return IsGreatPowerId(country) && Alive(country) ? GreatPowerCountry(country) : nullptr;
}

int16_t OwnerOf(int16_t province) {
    const ProvinceRec* record = gMapMgr != nullptr ? gMapMgr->GetProvince(province) : nullptr;
    return record != nullptr ? int16_t{record->fOwner} : int16_t{kOwnerNone};
}

int16_t CoastalZoneOf(int16_t province) {
    const TZone* zone = gOcean != nullptr ? gOcean->ZoneOfCoastalProvince(province) : nullptr;
    return static_cast<int16_t>(GetZoneId(zone));
}

bool Reachable(int16_t province, int16_t country) {
    return gMapMgr == nullptr || !gMapMgr->ProvinceUnreachable(province, country);
}

bool BordersTerritory(int16_t province, int16_t power) {
    return gMapMgr != nullptr && gMapMgr->ProvinceBordersCountry(province, power, true);
}

// The first neighbour of the province that borders a province of `country`, -1 when none.
int16_t NeighbourBordering(const ProvinceRec& record, int16_t country) {
    for (int i = 0; i < record.fNeighbourCount && i < kProvinceNeighbourSlots; ++i) {
        const int16_t next = record.fNeighbours[i];
        if (gMapMgr->ProvinceBordersCountry(next, country, false)) return next;
    }
    return -1;
}

// The staging province toward `province`: its first neighbour that borders the power's
// territory, else the first that borders a minor nation of the power's empire (in id
// order); -1 when none does.
int16_t StagingProvince(int16_t province, int16_t power) {
    const ProvinceRec* record = gMapMgr != nullptr ? gMapMgr->GetProvince(province) : nullptr;
    if (record == nullptr) return -1;
    if (const int16_t found = NeighbourBordering(*record, power); found >= 0) return found;
    for (int16_t minor = kFirstMinorId; minor < kCountryCount; ++minor) {
        const TCountry* member = Country(minor);
        if (member == nullptr || member->Overlord() != kEmpireBase + power) continue;
        if (const int16_t found = NeighbourBordering(*record, minor); found >= 0) return found;
    }
    return -1;
}

// a / b with the divisor at least 1.
template <class Numerator, class Divisor> float ClampedRatio(Numerator numerator, Divisor divisor) {
    return static_cast<float>(numerator) / std::max(static_cast<float>(divisor), 1.0f);
}

// (Σ strength of the living great powers + 6) / (n × the country's + 6), the country's 1
// when it has none or is no living great power.
template <class Strength> float ShareOfStrength(int16_t country, Strength strength) {
    float sum = 0.0f;
    for (int16_t g = 0; g < kFirstMinorId; ++g) {
        if (const TGreatPower* power = LivingGreatPower(g)) sum += strength(*power);
    }
    const TGreatPower* target = LivingGreatPower(country);
    float own = target != nullptr ? strength(*target) : 0.0f;
    if (own == 0.0f) own = 1.0f;
    const float powers = TurnEngine() != nullptr ? static_cast<float>(TurnEngine()->GreatPowerCount()) : 0.0f;
    return (sum + 6.0f) / (powers * own + 6.0f);
}

const char* DecisionWord(bool accepted) { return accepted ? "accept" : "reject"; }

} // namespace

// ---------------------------------------------------------------------------------------
// War and alliance

void TAutoGreatPower::ConsiderWarOfIntervention(int16_t aggressor, int16_t minor) {
    // A shell acts on nothing.
    if (DefenseMinister() == nullptr) return;
    AILog("%s ConsiderWarOfIntervention. defender = %s aggressor = %s: \n", fName.c_str(),
          CountryDisplayName(minor).c_str(), CountryDisplayName(aggressor).c_str());
    if (CountriesAtWar(fId, aggressor)) {
        TCountry* defender = Country(minor);
        if (defender != nullptr && defender->Master() != fId) defender->ChangeOverlord(fId, kJoinEmpire);
        AILog("\tEggselent. No need to declare war. We just get free colony \n");
        return;
    }
    const bool byLand = gMapMgr != nullptr && gMapMgr->CountriesBorder(minor, fId);
    const float odds = byLand ? InterventionOddsLand(aggressor, minor) : InterventionOddsSea(aggressor, minor);
    const float favour = byLand ? InterventionFavourLand(aggressor, minor) : InterventionFavourSea(aggressor, minor);
    if (WarThreshold() > 0.5f * (odds + favour)) return;
    DeclareWarOn(aggressor, kCauseIntervention, minor);
    AILog("\tYes. ConsiderWarOfIntervention led to Decaration of war.\n");
}

void TAutoGreatPower::ConsiderWarOfAlliance(int16_t first, int16_t second, int16_t side) {
    if (DefenseMinister() == nullptr) return;
    const int16_t defender = first;
    const int16_t aggressor = second;
    if ((side == kAllyIsDefender && CountriesAtWar(fId, aggressor)) || CountriesAtWar(fId, defender)) return;
    AILog("%s ConsiderWarOfAlliance. defender = %s aggressor = %s. Our ally is the %s \n", fName.c_str(),
          CountryDisplayName(defender).c_str(), CountryDisplayName(aggressor).c_str(),
          side == kAllyIsDefender ? "kDefender" : "kAggressor");
    // The estimates take the defender as the ally whichever side the ally is on.
    const bool byLand = gMapMgr != nullptr && gMapMgr->CountriesBorder(aggressor, fId);
    const float odds = byLand ? AllianceOddsLand(aggressor, defender, side) : AllianceOddsSea(aggressor, defender, side);
    const float favour =
        byLand ? AllianceFavourLand(aggressor, defender, side) : AllianceFavourSea(aggressor, defender, side);
    if (WarThreshold() <= 0.5f * (odds + favour)) {
        if (side == kAllyIsDefender) {
            DeclareWarOn(aggressor, kCauseHonorAlliance, defender);
        } else {
            DeclareWarOn(defender, kCauseHonorAlliance, aggressor);
        }
        AILog("\tYes. ConsiderWarOfAlliance led to Decaration of war.\n");
        return;
    }
    if (TDiplomacyMgr* diplomacy = DiplomacyMgr()) {
        if (side == kAllyIsDefender) {
            diplomacy->CancelTreaty(fId, defender, 1);
        } else {
            diplomacy->CancelTreaty(fId, aggressor, 0);
        }
    }
    AILog("\tNo. ConsiderWarOfAlliance led to TerminateAlliance.\n");
}

bool TAutoGreatPower::ConsiderAllianceOfferFrom(int16_t country) {
    if (DefenseMinister() == nullptr) return false;
    const int32_t own = std::max(static_cast<int32_t>(LandStrength()), static_cast<int32_t>(SeaStrength()));
    float alliesLand = 0.0f;
    float alliesSea = 0.0f;
    if (const TDiplomacyMgr* diplomacy = DiplomacyMgr()) {
        const int16_t count = diplomacy->CountAllies(fId);
        for (int16_t n = 0; n < count; ++n) {
            if (const TGreatPower* ally = GreatPowerCountry(diplomacy->NthAlly(n, fId))) {
                alliesLand += ally->LandStrength();
                alliesSea += ally->SeaStrength();
            }
        }
    }
    const int32_t allies = std::max(static_cast<int32_t>(alliesLand), static_cast<int32_t>(alliesSea)) / 4;
    const int32_t year = TurnEngine() != nullptr ? TurnEngine()->Year() : 0;
    const float spare = static_cast<float>(own - allies);
    const float r1 = spare / static_cast<float>(std::max(own, int32_t{1}));
    const float r2 = (static_cast<float>(RelationOf(fId, country)) + spare) /
                     static_cast<float>(std::max(year, int32_t{60}) + own + 100);
    const bool accepted = 0.5f * (r1 + r2) >= AllianceThreshold();
    AILog("%s ConsiderAllianceOfferFrom %s \n", fName.c_str(), CountryDisplayName(country).c_str());
    AILog("\tdecision is %s \n", DecisionWord(accepted));
    return accepted;
}

// ---------------------------------------------------------------------------------------
// War targets and interest

void TAutoGreatPower::SetWarTarget(int16_t country) {
    if (!IsCountryId(country)) return;
    if (HasWarTarget()) {
        for (int16_t other = 0; other < kCountryCount; ++other) {
            if (other == fId || Country(other) == nullptr || CountriesAtWar(fId, other)) continue;
            fWarTargets[static_cast<size_t>(other)] = 0;
            MarkCountryInterest(other, false);
        }
    }
    fWarTargets[static_cast<size_t>(country)] = 1;
    MarkCountryInterest(country, true);
}

void TAutoGreatPower::UpdateProvinceInterest() {
    // A province of no interest becomes of interest when it can be reached.
    const auto raise = [this](const TCountry& country) {
        for (const int32_t value : country.Provinces().Values()) {
            const auto province = static_cast<int16_t>(value);
            if (ProvinceInterest(province) == 0 && Reachable(province, fId)) SetProvinceInterest(province, 1);
        }
    };
    for (int16_t g = 0; g < kFirstMinorId; ++g) {
        const TGreatPower* enemy = GreatPowerCountry(g);
        if (enemy == nullptr || !CountriesAtWar(fId, g)) continue;
        raise(*enemy);
        if (!Alive(g)) continue;
        for (int16_t minor = kFirstMinorId; minor < kCountryCount; ++minor) {
            const TCountry* member = Country(minor);
            if (member != nullptr && member->Overlord() == kEmpireBase + g) raise(*member);
        }
    }

    TCityInteriorMinister* interior = InteriorMinister();
    if (interior == nullptr || gMapMgr == nullptr) return;
    const TDiplomacyMgr* diplomacy = DiplomacyMgr();
    const bool war = diplomacy != nullptr && diplomacy->IsAtWarWithAnyone(fId);
    for (const int16_t material : kWantedMaterials) {
        if (interior->ShortageCount(material) < kLastingShortage) continue;
        TProvinceDesirabilityList ranked;
        for (int16_t province = 0; province < kInterestProvinces; ++province) {
            const ProvinceRec* record = gMapMgr->GetProvince(province);
            if (record == nullptr || ProvinceInterest(province) != 0) continue;
            if ((record->fSpecialKinds & (1u << material)) == 0) continue;
            const int16_t owner = record->fOwner;
            if (war && !CountriesAtWar(fId, owner)) continue;
            int16_t rank = RelationOf(fId, owner);
            if (BordersTerritory(province, fId)) {
                // next to the power: nothing added
            } else if (StagingProvince(province, fId) >= 0) {
                rank = static_cast<int16_t>(rank + kRankNextToProvince);
            } else if (CoastalZoneOf(province) >= 0) {
                rank = static_cast<int16_t>(rank + kRankOverseas);
            } else {
                continue;
            }
            if (LivingGreatPower(owner) != nullptr) rank = static_cast<int16_t>(rank + kRankGreatPowerOwner);
            ranked.Add(province, rank);
        }
        if (ranked.GetCount() == 0) continue;
        interior->ClearShortage(material);
        for (int32_t i = 0; i < std::min(ranked.GetCount(), int32_t{2}); ++i) {
            const int16_t province = ranked.ProvinceAt(i);
            SetProvinceInterest(province, Reachable(province, fId) ? 1 : 0);
        }
    }
}

// ---------------------------------------------------------------------------------------
// Target values

float TAutoGreatPower::TargetFactor(int16_t kind, int16_t province, int16_t zone, int16_t country) const {
    float factor = 0.0f;
    switch (kind) {
    case kFactorArmy:
        factor = ShareOfStrength(country, [](const TGreatPower& power) { return power.LandStrength(); });
        break;
    case kFactorNavy:
        factor = ShareOfStrength(country, [](const TGreatPower& power) { return power.SeaStrength(); });
        break;
    case kFactorGarrison: {
        const TCountry* owner = Country(country);
        const float garrison = owner != nullptr ? static_cast<float>(owner->GarrisonStrength()) : 0.0f;
        const float held = owner != nullptr ? static_cast<float>(owner->Provinces().Count()) *
                                                  static_cast<float>(owner->ProvinceGarrisonStrength(province))
                                            : 0.0f;
        factor = (garrison + 100.0f) / (held + 100.0f);
        break;
    }
    case kFactorNavalPresence: {
        const TGreatPower* power = IsGreatPowerId(country) ? GreatPowerCountry(country) : nullptr;
        if (power != nullptr) {
            const auto inZone = static_cast<float>(power->NavyValueInZone(zone));
            factor = (static_cast<float>(power->NavyValue()) + 6.0f) /
                     (inZone * static_cast<float>(power->KnownZoneCount()) + 6.0f);
        }
        break;
    }
    case kFactorRelation: factor = ClampedRatio(100.0f, RelationOf(fId, country)); break;
    case kFactorProvinceValue: {
        const ProvinceRec* record = gMapMgr != nullptr ? gMapMgr->GetProvince(province) : nullptr;
        if (record != nullptr) factor = ClampedRatio(record->fValue, gMapMgr->fAverageValue);
        break;
    }
    case kFactorZoneValue: {
        const TZone* found = FindZone(zone);
        if (found != nullptr && gOcean != nullptr) {
            factor = ClampedRatio(found->AverageCoastValue(), gOcean->AverageZoneValue());
        }
        break;
    }
    default: break;
    }
    return std::isnan(factor) ? 0.0f : factor;
}

float TAutoGreatPower::ValueLandTarget(int16_t province, int16_t kind, int16_t staging) const {
    const int16_t owner = OwnerOf(province);
    const bool greatPower = IsGreatPowerId(owner);
    const auto f = [&](int16_t factor) { return TargetFactor(factor, province, -1, owner); };
    const float common = f(kFactorGarrison) * f(kFactorRelation) * f(kFactorProvinceValue);
    switch (kind) {
    case kTargetBorder: {
        if (!greatPower) return common;
        const float score = f(kFactorArmy) * f(kFactorArmy) * common;
        return score * score;
    }
    case kTargetStaged: {
        if (OwnerOf(staging) != owner) return 0.0f;
        const float score = f(kFactorArmy) * common * TargetFactor(kFactorGarrison, staging, -1, owner);
        return greatPower ? score * score : score;
    }
    case kTargetOverseas: {
        const int16_t zone = CoastalZoneOf(province);
        const float score = f(kFactorArmy) * common * TargetFactor(kFactorZoneValue, province, zone, owner);
        if (!greatPower) return score;
        return score * f(kFactorNavy) * TargetFactor(kFactorNavalPresence, province, zone, owner);
    }
    default: return 0.0f;
    }
}

float TAutoGreatPower::ValueSeaTarget(int16_t zone) const {
    int16_t opponent = -1;
    int flagged = 0;
    for (int16_t country = 0; country < kCountryCount; ++country) {
        if (fWarTargets[static_cast<size_t>(country)] == 0) continue;
        ++flagged;
        opponent = country;
    }
    if (flagged != 1) {
        // The target great power with the most fighting ships in the zone.
        opponent = -1;
        int32_t most = 0;
        for (int16_t g = 0; g < kFirstMinorId; ++g) {
            const TGreatPower* power = GreatPowerCountry(g);
            if (fWarTargets[static_cast<size_t>(g)] == 0 || power == nullptr) continue;
            const int32_t value = power->NavyValueInZone(zone);
            if (value > most) {
                most = value;
                opponent = g;
            }
        }
        if (opponent < 0) return 1.0f;
    }
    return TargetFactor(kFactorNavy, -1, zone, opponent) * TargetFactor(kFactorNavalPresence, -1, zone, opponent) *
           TargetFactor(kFactorRelation, -1, zone, opponent) * TargetFactor(kFactorZoneValue, -1, zone, opponent);
}

// ---------------------------------------------------------------------------------------
// The choice of a target

void TAutoGreatPower::ChooseTarget() {
    if (fCity == nullptr) return;
    UpdateProvinceInterest();

    float best = 0.0f;
    int16_t kind = -1;
    int16_t targetProvince = -1;
    int16_t targetZone = -1;
    int16_t targetStaging = -1;
    float bestBorder = 0.0f;
    int16_t borderProvince = -1;
    for (int16_t province = 0; province < kInterestProvinces; ++province) {
        if (ProvinceInterest(province) != 1) continue;
        float score = 0.0f;
        int16_t scoredKind = kTargetBorder;
        int16_t staging = -1;
        if (BordersTerritory(province, fId)) {
            score = ValueLandTarget(province, kTargetBorder, -1);
            if (score > bestBorder) {
                bestBorder = score;
                borderProvince = province;
            }
        } else if ((staging = StagingProvince(province, fId)) >= 0) {
            score = ValueLandTarget(province, kTargetStaged, staging);
            scoredKind = kTargetStaged;
        } else if (CoastalZoneOf(province) >= 0) {
            score = ValueLandTarget(province, kTargetOverseas, -1);
            scoredKind = kTargetOverseas;
        } else {
            SetProvinceInterest(province, 0);
            continue;
        }
        if (score > best) {
            best = score;
            kind = scoredKind;
            targetProvince = province;
            targetZone = -1;
            targetStaging = staging;
        }
    }
    for (const TZone* zone = gZoneList; zone != nullptr; zone = zone->fNext) {
        const auto id = static_cast<int16_t>(GetZoneId(zone));
        if (ZoneInterest(id) != 1) continue;
        const float score = ValueSeaTarget(id);
        if (score > best) {
            best = score;
            kind = kTargetOverseas;
            targetProvince = -1;
            targetZone = id;
        }
    }
    if (kind < 0) return;

    const int lastPersonality = static_cast<int>(kTargetThresholds.size()) - 1;
    const auto personality = static_cast<size_t>(std::clamp<int>(DefensePersonality(), 0, lastPersonality));
    if (best > kTargetThresholds[personality][static_cast<size_t>(kind)]) {
        if (targetZone >= 0) {
            SetZoneInterest(targetZone, 1);
            LaunchOperation(kMissionInvade, -1, targetZone, -1);
        } else if (kind == kTargetOverseas) {
            const int16_t coast = CoastalZoneOf(targetProvince);
            if (coast >= 0) {
                SetZoneInterest(coast, 1);
                LaunchOperation(kMissionInvade, -1, coast, targetProvince);
            } else {
                SetProvinceInterest(targetProvince, 0);
            }
        } else if (kind == kTargetStaged) {
            LaunchOperation(kMissionAttackOnward, targetStaging, -1, targetProvince);
        } else {
            LaunchOperation(kMissionAttack, targetProvince, -1, -1);
        }
        return;
    }

    // Nothing worth the effort: a power at war still attacks its best neighbouring province,
    // unless one of its missions is a land offensive already.
    const TDiplomacyMgr* diplomacy = DiplomacyMgr();
    if (diplomacy == nullptr || !diplomacy->IsAtWarWithAnyone(fId) || borderProvince < 0) return;
    for (int32_t i = 1; i <= fMissions.GetCount(); ++i) {
        const uint8_t operations = static_cast<const TMission*>(fMissions.At(i))->OperationBits();
        if (operations != kOperationsUnset && (operations & kLandOffensive) != 0) return;
    }
    LaunchOperation(kMissionAttack, borderProvince, -1, -1);
}
