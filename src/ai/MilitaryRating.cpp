#include "ai/MilitaryRating.h"

#include <algorithm>

#include "ai/ArmyMission.h"
#include "ai/AutoGreatPower.h"
#include "ai/DefenseMinister.h"
#include "ai/Mission.h"
#include "ai/NavyMission.h"
#include "economy/Country.h"
#include "economy/DiplomacyMgr.h"
#include "economy/GreatPower.h"
#include "economy/Tables.h"
#include "services/TurnEngine.h"
#include "framework/Lists.h"
#include "map/MapMgr.h"
#include "map/Unit.h"
#include "military/Ship.h"

namespace {

// From this relation on a rival counts as friendly and its threat is discounted.
constexpr int16_t kFriendlyRelation = 100;
// How much the weakest rival's whole army, raised by the mobile ratio, weighs as a threat.
constexpr float kWeakestRivalShare = 0.5f;
constexpr float kThreatMargin = 1.1f;

// The ratings of one game, tagged with its serial number.
struct TRatedGame {
    uint32_t serial = 0;
    bool rated = false;
    MilitaryRatings ratings;
};

TRatedGame& RatedGame() {
    static TRatedGame game;
    return game;
}

uint32_t RunningGameSerial() { return TurnEngine() != nullptr ? TurnEngine()->GameSerial() : 0; }

bool IsAlive(int16_t country) {
    return TurnEngine() != nullptr ? TurnEngine()->IsCountryAlive(country) : Country(country) != nullptr;
}

float ArmyRating(const TArmyAttributes& values, int row) {
    return CompositionStrength(values.data(), ArmyMixTable[static_cast<size_t>(row)].data(), kArmyAttributes);
}

// Adds the attributes of the power's units of class 0 (`fixed`) or of any other class.
void AddArmy(const TCountry& country, bool fixed, TArmyAttributes& values) {
    const TList& army = country.Army();
    for (int32_t i = 1; i <= army.GetCount(); ++i) {
        const auto* unit = dynamic_cast<const TMilitaryUnit*>(army.At(i));
        if (unit == nullptr || (UnitTypeClass(unit->Type()) == 0) != fixed) continue;
        AddUnitAttributes(*unit, values.data(), 1.0f, kRatingStrengthFactor);
    }
}

// Great power g's entries; all 0 for a power that is not alive.
void RatePower(int16_t g, MilitaryRatings& r) {
    const auto at = static_cast<size_t>(g);
    for (TPowerRatings* entries : {&r.defWholeArmy, &r.defNavy, &r.defMobileArmy, &r.offMobileArmy, &r.offNavy,
                                   &r.offOverseasArmy}) {
        (*entries)[at] = 0.0f;
    }
    const TGreatPower* power = GreatPowerCountry(g);
    if (power == nullptr || !IsAlive(g)) return;

    TNavyVector fleet{};
    for (const TShip* ship = FirstShip(); ship != nullptr; ship = ship->fNext) {
        if (ship->fOwner == g) AddFleetStrength(fleet, *ship);
    }
    r.defNavy[at] = r.offNavy[at] =
        CompositionStrength(fleet.data(), NavyMixTable[kMixEnemyFleet].data(), kNavyAttributes);

    TArmyAttributes army{};
    AddArmy(*power, false, army);
    r.offMobileArmy[at] = ArmyRating(army, kOpenAttackMix);
    r.defMobileArmy[at] = ArmyRating(army, kDefenceMix);
    AddArmy(*power, true, army);
    r.defWholeArmy[at] = ArmyRating(army, kDefenceMix);

    // Overseas, the army counts only as far as the navy's arms can carry it.
    const int32_t armyArms = power->ArmyStrength();
    const int32_t navyArms = power->NavyArms();
    const float carried = armyArms > navyArms ? static_cast<float>(navyArms) / static_cast<float>(armyArms) : 1.0f;
    r.offOverseasArmy[at] = r.offMobileArmy[at] * carried;
}

// How many provinces the power and its dependent minors hold, and how many of them are
// vulnerable.
void CountProvinces(const TCountry& power, int32_t& provinces, int32_t& vulnerable) {
    const auto count = [&](const TCountry& country) {
        const TLongList& list = country.Provinces();
        for (int32_t n = 1; n <= list.Count(); ++n) {
            ++provinces;
            if (IsProvinceVulnerable(static_cast<int16_t>(list.At(n)))) ++vulnerable;
        }
    };
    count(power);
    for (int16_t minor = kFirstMinorId; minor < kCountryCount; ++minor) {
        const TCountry* country = Country(minor);
        if (country != nullptr && country->Master() == power.Id()) count(*country);
    }
}

int32_t SeaControlMissions(const TAutoGreatPower& power) {
    int32_t sea = 0;
    const TList& missions = power.Missions();
    for (int32_t i = 1; i <= missions.GetCount(); ++i) {
        const auto* mission = dynamic_cast<const TMission*>(missions.At(i));
        if (mission != nullptr && mission->IsSeaControl()) ++sea;
    }
    return sea;
}

} // namespace

void RateMilitaryStrength() {
    TRatedGame& game = RatedGame();
    game.serial = RunningGameSerial();
    game.rated = true;
    for (int16_t g = 0; g < kRatedPowers; ++g) RatePower(g, game.ratings);
    for (int16_t g = 0; g < kRatedPowers; ++g) {
        if (!IsAlive(g)) continue;
        if (TGreatPower* power = GreatPowerCountry(g)) power->AssessMilitaryStanding();
    }
}

const MilitaryRatings& CurrentMilitaryRatings() {
    static const MilitaryRatings kUnrated;
    const TRatedGame& game = RatedGame();
    return game.rated && game.serial == RunningGameSerial() ? game.ratings : kUnrated;
}

TMilitaryStanding EstimateMilitaryStanding(const TAutoGreatPower& power, const MilitaryRatings& r) {
    TMilitaryStanding standing;
    const int16_t p = power.Id();
    if (!IsGreatPowerId(p)) return standing;
    const auto at = static_cast<size_t>(p);

    int32_t provinces = 0;
    int32_t vulnerable = 0;
    CountProvinces(power, provinces, vulnerable);
    const int32_t sea = SeaControlMissions(power);

    // The immobile units' rating, shared among the provinces (a power that lost its last
    // province this turn has none to share it among).
    const float garrison = r.defWholeArmy[at] - r.defMobileArmy[at];
    standing.garrisonPerProvince = provinces > 0 ? garrison / static_cast<float>(provinces) : 0.0f;

    const TDiplomacyMgr* diplomacy = DiplomacyMgr();
    const TDefenseMinister* minister = power.DefenseMinister();
    bool anyRival = false;
    float minWhole = 0.0f;
    float maxMobile = 0.0f;
    float maxThreat = 0.0f;
    float maxNavy = 0.0f;
    for (int16_t o = 0; o < kRatedPowers; ++o) {
        if (o == p || !IsAlive(o)) continue;
        const auto other = static_cast<size_t>(o);
        minWhole = anyRival ? std::min(minWhole, r.defWholeArmy[other]) : r.defWholeArmy[other];
        anyRival = true;
        const bool byLand = gMapMgr != nullptr && gMapMgr->LandmassesTouch(p, o);
        float mobile = byLand ? r.offMobileArmy[other] : r.offOverseasArmy[other];
        maxMobile = std::max(maxMobile, mobile);
        float navy = r.offNavy[other];
        if (minister != nullptr && diplomacy != nullptr && diplomacy->Relation(p, o) >= kFriendlyRelation) {
            mobile *= minister->PersonalityFactor(1);
            navy *= minister->PersonalityFactor(0);
        }
        maxThreat = std::max(maxThreat, mobile);
        maxNavy = std::max(maxNavy, navy);
    }

    // How far the strongest mobile rival outweighs the power's own defence, at most 1. With
    // no defence at all any mobile rival outweighs it fully, and nothing against nothing is
    // no weight (rather than 0 / 0).
    const float defence = r.defMobileArmy[at] + standing.garrisonPerProvince;
    const float ratio = defence > 0.0f ? std::min(1.0f, maxMobile / defence) : (maxMobile > 0.0f ? 1.0f : 0.0f);
    maxThreat = std::max(maxThreat, minWhole * (ratio + 1.0f) * kWeakestRivalShare * kThreatMargin);

    const float extra = std::max(0.0f, maxThreat - garrison);
    standing.extraDefensePerProvince = vulnerable > 0 ? extra / static_cast<float>(vulnerable) : extra;
    standing.seaNeedPerMission = sea > 0 ? maxNavy / static_cast<float>(sea) : maxNavy;
    return standing;
}

void TAutoGreatPower::AssessMilitaryStanding() {
    const TMilitaryStanding standing = EstimateMilitaryStanding(*this, CurrentMilitaryRatings());
    fGarrisonPerProvince = standing.garrisonPerProvince;
    fExtraDefensePerProvince = standing.extraDefensePerProvince;
    fSeaNeedPerMission = standing.seaNeedPerMission;
}
