// The great power at war and in debt: the measures of its own strength and the estimates
// built on them, its answers to questions of war and peace, the declarations of war and
// the dependents that follow it, the loss of its independence, the money lenders, and the
// end of its ruler's game.
//
// Ships, the army's battles and the computer players' measures of danger live in other
// parts of the game; they are reached through the navy (INavyMgr::ShipAt) and the computer
// players (IComputerPlayers), whose defaults know of no ship and no danger.

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "economy/City.h"
#include "economy/DiplomacyMgr.h"
#include "economy/GreatPower.h"
#include "economy/Minor.h"
#include "economy/Population.h"
#include "economy/ProductionOrder.h"
#include "economy/ShortMath.h"
#include "economy/TradeMgr.h"
#include "services/GameObjects.h"
#include "services/ScreenNumbers.h"
#include "services/Services.h"
#include "services/TurnEngine.h"
#include "services/StringSource.h"
#include "services/Text.h"
#include "map/MapMgr.h"
#include "map/MapRecords.h"
#include "map/Ocean.h"
#include "map/Unit.h"

namespace {

// --- the weights of the decision thresholds ---------------------------------------------------

constexpr int kForeignPersonalities = 7;
constexpr int kDefensePersonalities = 5;
struct ThresholdWeights {
    std::array<float, kForeignPersonalities> foreign;
    std::array<float, kDefensePersonalities> defense;
};
constexpr std::array<float, kForeignPersonalities> kCautiousForeign = {0.4f, 0.5f, 0.5f, 0.5f, 0.6f, 0.4f, 0.4f};
constexpr ThresholdWeights kWarWeights = {{0.7f, 1.1f, 1.2f, 1.5f, 1.0f, 0.9f, 0.7f}, {1.0f, 1.0f, 1.3f, 1.3f, 1.3f}};
constexpr ThresholdWeights kDecision2Weights = {kCautiousForeign, {0.6f, 1.0f, 1.2f, 0.8f, 0.9f}};
constexpr ThresholdWeights kAllianceWeights = {kCautiousForeign, {0.9f, 0.9f, 1.1f, 0.7f, 0.8f}};
constexpr ThresholdWeights kDecision4Weights = {kCautiousForeign, {1.0f, 0.9f, 1.2f, 0.6f, 1.0f}};
constexpr ThresholdWeights kPeaceWeights = {kCautiousForeign, {1.1f, 1.0f, 1.3f, 0.7f, 1.1f}};

// A personality outside its table takes the nearest one.
template <size_t N> float Weight(const std::array<float, N>& weights, int16_t personality) {
    return weights[static_cast<size_t>(std::clamp<int>(personality, 0, static_cast<int>(N) - 1))];
}

// --- the rewards and questions of this file ----------------------------------------------------

// Earned by a great power when another great power comes under it.
constexpr int16_t kRewardPowerSubdued = 9;
// The province count above which a power with veterans (reward 6) earns reward 12.
constexpr int32_t kArmoryProvinces = 8;

constexpr int16_t kQuestionIntervene = 10;
constexpr int16_t kQuestionTakeMinor = 11;
constexpr int16_t kQuestionHonourAlliance = 20; // + side

// --- the money lenders ------------------------------------------------------------------------

constexpr int32_t kLeastIncome = 200;
constexpr int32_t kGemsIncome = 500;
constexpr int32_t kGoldIncome = 200;
// The debt counter: under half the credit line, within it, and the turns beyond it from 3
// on; at 5 goods are seized, at 6 the ruler is ruined. It stays at 6 from then on.
constexpr int8_t kDebtWithinHalf = 1;
constexpr int8_t kDebtWithinLine = 2;
constexpr int8_t kFirstTurnOverLine = 3;
constexpr int8_t kSeizureTurn = 5;
constexpr int8_t kRuinTurn = kMostDebtTurns;

constexpr int16_t kMoneyLenderList = 10059;
constexpr int16_t kSeizedEntry = 0;
// The warning of each turn over the line, from the third on.
constexpr std::array<int16_t, 4> kDebtWarningEntry = {2, 3, 1, 4};

// Goods taken for debt, in this order.
constexpr std::array<int16_t, 17> kSeizureOrder = {kHardware, kFurniture, kClothing, kArms,   kFuel,   kFabric,
                                                   kPaper,    kLumber,    kSteel,    kOil,    kCoal,   kIron,
                                                   kHorses,   kCotton,    kWool,     kTimber, kCannedFood};
constexpr double kSeizedShareOfPrice = 0.25;

constexpr const char* kNoLongerInPowerText =
    "I'm afraid we are no longer in power.  Come back some time and note the accomplishments of your betters.";

// --- the report of new units ------------------------------------------------------------------

constexpr const char* kNewUnitsHeading = "New units are reporting for duty:";
constexpr const char* kNewUnitIndent = "\n      ";
constexpr int16_t kShipNameList = 10006;
constexpr int16_t kShipPluralList = 10010;
constexpr int16_t kCivilianNameList = 10008;
constexpr int16_t kCivilianPluralList = 10056;
constexpr int16_t kNewLandUnitsList = 10055; // entry 0 one unit, 1 several
constexpr int16_t kCargoMessageList = 10041;
constexpr int16_t kCargoCapacityEntry = 1;
constexpr int16_t kNewUnitsSound = 3019;
constexpr int16_t kNewUnitsStyle = 2;

// A ratio whose denominator is 0 is its numerator.
float Ratio(float numerator, float denominator) { return denominator == 0.0f ? numerator : numerator / denominator; }

float LandStrengthOf(int16_t country) {
    if (const TGreatPower* power = GreatPowerCountry(country)) return power->LandStrength();
    // A minor has no city: its army is all it has.
    const TCountry* other = Country(country);
    return other != nullptr ? static_cast<float>(other->ArmyStrength()) : 0.0f;
}

float SeaStrengthOf(int16_t country) {
    const TGreatPower* power = GreatPowerCountry(country);
    return power != nullptr ? power->SeaStrength() : 0.0f;
}

int32_t ArmyStrengthOf(int16_t country) {
    const TCountry* other = Country(country);
    return other != nullptr ? other->ArmyStrength() : 0;
}

// The strength of the great powers allied with the country.
template <class Strength> float AlliesStrength(int16_t country, Strength strength) {
    const TDiplomacyMgr* diplomacy = DiplomacyMgr();
    if (diplomacy == nullptr) return 0.0f;
    float sum = 0.0f;
    const int16_t allies = diplomacy->CountAllies(country);
    for (int16_t n = 0; n < allies; ++n) sum += strength(diplomacy->NthAlly(n, country));
    return sum;
}

// A country's strength with a quarter of its allies'.
float LandWithAllies(int16_t country) { return LandStrengthOf(country) + 0.25f * AlliesStrength(country, LandStrengthOf); }
float SeaWithAllies(int16_t country) { return SeaStrengthOf(country) + 0.25f * AlliesStrength(country, SeaStrengthOf); }

bool Border(int16_t a, int16_t b) { return gMapMgr != nullptr && gMapMgr->CountriesBorder(a, b); }

int16_t RelationOf(int16_t from, int16_t to) {
    const TDiplomacyMgr* diplomacy = DiplomacyMgr();
    return diplomacy != nullptr ? diplomacy->Relation(from, to) : int16_t{0};
}

bool AtWar(int16_t a, int16_t b) {
    const TDiplomacyMgr* diplomacy = DiplomacyMgr();
    return diplomacy != nullptr && diplomacy->GetStatus(a, b) == kStatusWar;
}

// The ships of the running game's navy that belong to `owner`.
template <class Visit> void ForEachShipOf(int16_t owner, Visit visit) {
    const INavyMgr* navy = Services().navyMgr;
    if (navy == nullptr) return;
    const int32_t count = navy->ShipCount();
    for (int32_t i = 0; i < count; ++i) {
        const ShipFacts ship = navy->ShipAt(i);
        if (ship.owner == owner) visit(ship);
    }
}

// value x (experience / 100 + 10) / 10, as whole numbers.
int32_t WeightedByExperience(int32_t value, int32_t experience) { return value * (experience / 100 + 10) / 10; }

bool GameEnding() { return TurnEngine() == nullptr || TurnEngine()->IsEnding(); }

int16_t TurnNow() { return TurnEngine() != nullptr ? TurnEngine()->TurnNumber() : int16_t{0}; }

void ShowMessage(const std::string& text) {
    if (IViewMgr* view = Services().viewMgr) view->ShowMessage(text);
}

const char* CauseName(int16_t cause) {
    switch (cause) {
    case kCauseIntervention: return "kCauseIntervention";
    case kCauseHonorAlliance: return "kCauseHonorAlliance";
    case kCauseTakeover: return "kCauseTakeover";
    case kCauseAggressive: return "kCauseAggressive";
    default: return nullptr;
    }
}

// The name of `number` units of one history record.
std::string NewUnitName(const THistoryEvent& event) {
    const bool several = event.value2 >= 2;
    switch (event.kind) {
    case kHistoryWarships:
    case kHistoryMerchantShips: return GetGameString(several ? kShipPluralList : kShipNameList, event.value1);
    case kHistoryCivilians: return GetGameString(several ? kCivilianPluralList : kCivilianNameList, event.value1);
    case kHistoryLandUnits:
        return ExpandListTemplate(kNewLandUnitsList, several ? 1 : 0, {StringRef{kUnitTypeNameList, event.value1}});
    default: return {};
    }
}

} // namespace

// ---------------------------------------------------------------------------------------
// Strength

int16_t TGreatPower::GetBuildingLevel(int16_t building) const {
    return fCity != nullptr ? fCity->GetBuildingLevel(building) : int16_t{0};
}

int16_t TGreatPower::IndustryClass() const {
    int32_t sum = 0;
    for (int16_t building = kTextileMill; building <= kOilRefinery; ++building) sum += GetBuildingLevel(building);
    if (sum > 96) return 4;
    if (sum > 64) return 3;
    if (sum > 32) return 2;
    if (sum > 16) return 1;
    return 0;
}

int32_t TGreatPower::MaterialsOutput() const {
    if (fCity == nullptr) return 0;
    int32_t total = 0;
    for (const int16_t kind : {kFabric, kLumber, kPaper, kSteel, kFuel}) {
        if (const TProductionOrder* order = fCity->Order(kind)) total += order->fTotalMade;
    }
    return total;
}

int32_t TGreatPower::RecruitCapacity() const {
    const TPopulationMgr* population = fCity != nullptr ? fCity->Population() : nullptr;
    if (population == nullptr) return 0;
    return std::min({int32_t{population->fAvailable.fUntrained}, int32_t{population->fLabor} - population->fPowerBonus,
                      int32_t{fCity->Stock(kArms)}, ArmyStrength() / 2});
}

int32_t TGreatPower::CityWorkers() const {
    const TPopulationMgr* population = fCity != nullptr ? fCity->Population() : nullptr;
    return population != nullptr ? population->fWorkers : 0;
}

int32_t TGreatPower::AvailableLabor() const {
    const TPopulationMgr* population = fCity != nullptr ? fCity->Population() : nullptr;
    if (population == nullptr) return 0;
    return int32_t{population->fAvailable.LaborPoints()} + population->fPowerBonus;
}

float TGreatPower::LandStrength() const {
    const int32_t army = ArmyStrength();
    const int32_t factories = std::min<int32_t>(GetBuildingLevel(kFactory), static_cast<int32_t>(army * 0.25f));
    return static_cast<float>(army + RecruitCapacity() + factories);
}

// The shipbuilding the city can feed: the lumber mill while warships are built of wood;
// the mean of the steel and lumber mills once ironclads are known (technology 15); the
// steel mill alone once warships are built of steel only (technology 27).
float TGreatPower::SeaStrength() const {
    constexpr int16_t kIronHullsTech = 15;
    constexpr int16_t kSteelHullsTech = 27;
    const ITechMgr* tech = Services().techMgr;
    int32_t shipbuilding = GetBuildingLevel(kLumberMill);
    if (tech != nullptr && tech->IsTechAvailable(kSteelHullsTech)) {
        shipbuilding = GetBuildingLevel(kSteelMill);
    } else if (tech != nullptr && tech->IsTechAvailable(kIronHullsTech)) {
        shipbuilding = (GetBuildingLevel(kSteelMill) + GetBuildingLevel(kLumberMill)) / 2;
    }
    const int32_t arms = NavyArms();
    const int32_t army = ArmyStrength();
    return static_cast<float>(arms + std::min(shipbuilding, arms) + std::min(static_cast<int32_t>(arms * 0.5f), army));
}

int32_t TGreatPower::NavyArms() const {
    int32_t arms = 0;
    ForEachShipOf(fId, [&](const ShipFacts& ship) { arms += ShipClassArms(ship.shipClass); });
    return arms;
}

int32_t TGreatPower::NavyValue() const {
    int32_t value = 0;
    ForEachShipOf(fId, [&](const ShipFacts& ship) { value += ship.fightingValue; });
    return value;
}

int32_t TGreatPower::NavyValueInZone(int16_t zone) const {
    int32_t value = 0;
    ForEachShipOf(fId, [&](const ShipFacts& ship) {
        if (ship.zone == zone) value += ship.fightingValue;
    });
    return value;
}

int32_t TGreatPower::KnownZoneCount() const {
    if (gOcean == nullptr || !IsGreatPower()) return 0;
    return static_cast<int32_t>(std::count_if(gOcean->fZones.begin(), gOcean->fZones.end(), [this](const TZone* zone) {
        return zone != nullptr && (zone->fPresence & (1 << fId)) != 0;
    }));
}

int32_t TGreatPower::MilitaryPower() const {
    int32_t power = 0;
    for (int32_t i = 1; i <= fArmy.GetCount(); ++i) {
        const auto* unit = dynamic_cast<const TMilitaryUnit*>(fArmy.At(i));
        if (unit == nullptr || !IsUnitType(unit->Type())) continue;
        power += WeightedByExperience(kUnitTypes[static_cast<size_t>(unit->Type())].value, unit->Experience());
    }
    ForEachShipOf(fId, [&](const ShipFacts& ship) {
        if (IsShipClass(ship.shipClass)) {
            power += WeightedByExperience(kShipClassMilitaryValue[static_cast<size_t>(ship.shipClass)], ship.experience);
        }
    });
    return power;
}

int32_t TGreatPower::AverageRelation() const {
    const TDiplomacyMgr* diplomacy = DiplomacyMgr();
    return diplomacy != nullptr ? diplomacy->AverageRelation(fId) : 0;
}

bool TGreatPower::IsThreatened(int16_t naval) const {
    const IComputerPlayers* players = Services().computerPlayers;
    if (players == nullptr) return false;
    if (naval == 0) {
        const int16_t capital = GetCapitalProvince();
        return capital >= 0 && players->EnemyStrengthNear(capital, fId) > players->ProvinceArmyStrength(capital, fId);
    }
    const TZone* home = gOcean != nullptr ? gOcean->HomePortZone(fId) : nullptr;
    return home != nullptr &&
           players->EnemyNavyStrengthInZone(home->fId, fId) > players->NavyStrengthInZone(home->fId, fId);
}

// ---------------------------------------------------------------------------------------
// Ratios and estimates

float TGreatPower::LandRatioVs(int16_t country) const { return Ratio(LandStrength(), LandWithAllies(country)); }

float TGreatPower::LandRatioWithRelationVs(int16_t country) const {
    const int32_t year = TurnEngine() != nullptr ? TurnEngine()->Year() : 0;
    return Ratio(LandStrength() + 100.0f + static_cast<float>(std::max(year, 60)),
                 LandWithAllies(country) + RelationOf(fId, country));
}

float TGreatPower::SeaRatioVs(int16_t country) const { return Ratio(SeaStrength(), SeaWithAllies(country)); }

float TGreatPower::SeaRatioWithRelationVs(int16_t country) const {
    const int32_t year = TurnEngine() != nullptr ? TurnEngine()->Year() : 0;
    return Ratio(SeaStrength() + 100.0f + static_cast<float>(std::max(year, 60)),
                 SeaWithAllies(country) + RelationOf(fId, country));
}

namespace {

// The aggressor's side of an intervention: its land strength when it borders the defender,
// else its sea strength, and a quarter of its allies' land or sea strength.
float AggressorStrength(int16_t aggressor, int16_t defender, bool alliesAtSea) {
    const float own = Border(aggressor, defender) ? LandStrengthOf(aggressor) : SeaStrengthOf(aggressor);
    return own + 0.25f * (alliesAtSea ? AlliesStrength(aggressor, SeaStrengthOf) : AlliesStrength(aggressor, LandStrengthOf));
}

float AllyShare(int16_t side) { return side != 0 ? 0.25f : 0.5f; }

} // namespace

float TGreatPower::InterventionEstimate1(int16_t aggressor, int16_t minor) const {
    return Ratio(LandStrength() + static_cast<float>(ArmyStrengthOf(minor)), AggressorStrength(aggressor, fId, false));
}

float TGreatPower::InterventionEstimate2(int16_t aggressor, int16_t /*minor*/) const {
    return Ratio(LandStrength(), AggressorStrength(aggressor, fId, false));
}

float TGreatPower::InterventionEstimate3(int16_t aggressor, int16_t minor) const {
    return Ratio(SeaStrength() + static_cast<float>(ArmyStrengthOf(minor)), AggressorStrength(aggressor, fId, true));
}

float TGreatPower::InterventionEstimate4(int16_t aggressor, int16_t /*minor*/) const {
    return Ratio(SeaStrength(), AggressorStrength(aggressor, fId, true));
}

float TGreatPower::AllianceWarEstimate1(int16_t enemy, int16_t ally, int16_t side) const {
    return Ratio(LandStrength() + AllyShare(side) * LandStrengthOf(ally), LandWithAllies(enemy));
}

float TGreatPower::AllianceWarEstimate2(int16_t enemy, int16_t ally, int16_t side) const {
    return Ratio(LandStrength() + AllyShare(side) * LandStrengthOf(ally) + RelationOf(fId, ally),
                 LandWithAllies(enemy) + RelationOf(fId, enemy));
}

float TGreatPower::AllianceWarEstimate3(int16_t enemy, int16_t ally, int16_t side) const {
    return Ratio(SeaStrength() + AllyShare(side) * SeaStrengthOf(ally), SeaWithAllies(enemy));
}

float TGreatPower::AllianceWarEstimate4(int16_t enemy, int16_t ally, int16_t side) const {
    return Ratio(SeaStrength() + AllyShare(side) * SeaStrengthOf(ally) + RelationOf(fId, ally),
                 SeaWithAllies(enemy) + RelationOf(fId, enemy));
}

float TGreatPower::InterventionOddsLand(int16_t aggressor, int16_t defender) const {
    return Ratio(LandStrength() + static_cast<float>(ArmyStrengthOf(defender)), AggressorStrength(aggressor, defender, false));
}

float TGreatPower::InterventionFavourLand(int16_t aggressor, int16_t defender) const {
    return Ratio(RelationOf(fId, defender) + LandStrength(),
                 RelationOf(fId, aggressor) + AggressorStrength(aggressor, defender, false));
}

float TGreatPower::InterventionOddsSea(int16_t aggressor, int16_t defender) const {
    return Ratio(SeaStrength() + static_cast<float>(ArmyStrengthOf(defender)), AggressorStrength(aggressor, defender, true));
}

float TGreatPower::InterventionFavourSea(int16_t aggressor, int16_t defender) const {
    return Ratio(RelationOf(fId, defender) + SeaStrength(),
                 RelationOf(fId, aggressor) + AggressorStrength(aggressor, defender, true));
}

float TGreatPower::AllianceOddsLand(int16_t enemy, int16_t ally, int16_t role) const {
    return AllianceWarEstimate1(enemy, ally, role);
}

float TGreatPower::AllianceFavourLand(int16_t enemy, int16_t ally, int16_t role) const {
    return AllianceWarEstimate2(enemy, ally, role);
}

float TGreatPower::AllianceOddsSea(int16_t enemy, int16_t ally, int16_t role) const {
    return AllianceWarEstimate3(enemy, ally, role);
}

float TGreatPower::AllianceFavourSea(int16_t enemy, int16_t ally, int16_t role) const {
    return AllianceWarEstimate4(enemy, ally, role);
}

// ---------------------------------------------------------------------------------------
// Thresholds

namespace {
float Threshold(const ThresholdWeights& weights, const TGreatPower& power) {
    return Weight(weights.foreign, power.ForeignPersonality()) + Weight(weights.defense, power.DefensePersonality());
}
} // namespace

float TGreatPower::WarThreshold() const { return Threshold(kWarWeights, *this); }
float TGreatPower::DecisionThreshold2() const { return Threshold(kDecision2Weights, *this); }
float TGreatPower::AllianceThreshold() const { return Threshold(kAllianceWeights, *this); }
float TGreatPower::DecisionThreshold4() const { return Threshold(kDecision4Weights, *this); }
float TGreatPower::PeaceThreshold() const { return Threshold(kPeaceWeights, *this); }

// ---------------------------------------------------------------------------------------
// War and peace

bool TGreatPower::WouldAcceptPeace(int16_t country) {
    if (const TGreatPower* other = GreatPowerCountry(country)) {
        if (other->IsThreatened(0) || other->IsThreatened(1)) return false;
    }
    const float ratio = Border(fId, country)
                            ? LandWithAllies(country) / static_cast<float>(std::max(static_cast<int32_t>(LandStrength()), 1))
                            : SeaWithAllies(country) / static_cast<float>(std::max(static_cast<int32_t>(SeaStrength()), 1));
    return PeaceThreshold() < ratio;
}

namespace {
// The person playing `power` at this machine answers a question of war. A power played at
// another machine (the host's stand-in for a client's power) is not asked here, where the
// question would go to the person at the host: no message carries it to that power's
// player, and the answer is no, as during automated turns.
bool PlayerSaysYes(const TGreatPower& power, int16_t minor, int16_t aggressor, int16_t question) {
    return !power.IsRemote() && AskWarQuestion(power.Id(), minor, aggressor, question);
}
} // namespace

void TGreatPower::ConsiderWarOfIntervention(int16_t aggressor, int16_t minor) {
    const TDiplomacyMgr* diplomacy = DiplomacyMgr();
    if (diplomacy == nullptr || !diplomacy->IsAtWar(fId, aggressor)) {
        if (PlayerSaysYes(*this, minor, aggressor, kQuestionIntervene)) DeclareWarOn(aggressor, kCauseIntervention, minor);
        return;
    }
    if (!PlayerSaysYes(*this, minor, aggressor, kQuestionTakeMinor)) return;
    TCountry* defended = Country(minor);
    if (defended != nullptr && defended->Master() != fId) defended->ChangeOverlord(fId, kJoinEmpire);
}

void TGreatPower::ConsiderWarOfAlliance(int16_t first, int16_t second, int16_t side) {
    const auto question = static_cast<int16_t>(kQuestionHonourAlliance + side);
    if (PlayerSaysYes(*this, first, second, question)) {
        if (side != 0) {
            DeclareWarOn(first, kCauseHonorAlliance, second);
        } else {
            DeclareWarOn(second, kCauseHonorAlliance, first);
        }
        return;
    }
    if (TDiplomacyMgr* diplomacy = DiplomacyMgr()) {
        diplomacy->CancelTreaty(fId, side != 0 ? second : first, side == 0 ? int16_t{1} : int16_t{0});
    }
}

void TGreatPower::DeclareWarOn(int16_t country, int16_t cause, int16_t other) {
    if (TDiplomacyMgr* diplomacy = DiplomacyMgr()) diplomacy->QueueWarDeclaration(fId, country);
    if ((cause == kCauseIntervention || cause == kPerilousInvite) && IsMinorId(other)) {
        TCountry* minor = Country(other);
        if (minor != nullptr && minor->Master() != fId) minor->ChangeOverlord(fId, kJoinEmpire);
    }
    if (gAILogEnabled) {
        const char* named = CauseName(cause);
        const std::string causeText = named != nullptr ? named : std::to_string(cause);
        AILog("%s declares war on %s. Cause =  %s. Other involved party = %s \n", fName.c_str(),
              CountryDisplayName(country).c_str(), causeText.c_str(), CountryDisplayName(other).c_str());
    }
}

void TGreatPower::DependentsJoinWar(int16_t enemy) {
    TDiplomacyMgr* diplomacy = DiplomacyMgr();
    if (diplomacy == nullptr || !IsCountryId(enemy)) return;
    const auto joins = [&](int16_t c, int16_t overlord) {
        const TCountry* country = Country(c);
        return country != nullptr && c != enemy && country->Overlord() == overlord && !AtWar(c, enemy);
    };
    for (int16_t m = kFirstMinorId; m < kCountryCount; ++m) {
        if (!joins(m, static_cast<int16_t>(kEmpireBase + fId))) continue;
        diplomacy->SetStatus(m, enemy, kStatusWar, 0);
        if (auto* minor = dynamic_cast<TMinor*>(Country(m))) {
            minor->ExpelEnemyCivilians(-1);
            minor->DropClaimsOfBoycotted();
        }
    }
    for (int16_t c = 0; c < kCountryCount; ++c) {
        if (joins(c, static_cast<int16_t>(kColonyBase + fId))) diplomacy->SetStatus(c, enemy, kStatusWar, 0);
    }
}

void TGreatPower::DoMilitary() { fMilitaryTransport = fTransportCapacity / 5; }

// ---------------------------------------------------------------------------------------
// Sovereignty and land

void TGreatPower::ChangeOverlord(int16_t g, int16_t how) {
    if (!IsGreatPowerId(g) || g == fId) return;
    TCountry::ChangeOverlord(g, how);
    TGreatPower* master = GreatPowerCountry(g);
    if (master != nullptr && !RewardStateInEffect(master->RewardState(kRewardPowerSubdued))) {
        master->GrantReward(kRewardPowerSubdued, fId);
    }
    fLostPower = 1;
}

void TGreatPower::AddProvince(int16_t province) {
    TCountry::AddProvince(province);
    if (OwnedProvinceCount() > kArmoryProvinces && RewardStateInEffect(RewardState(kRewardVeterans)) &&
        !RewardStateInEffect(RewardState(kRewardArmory))) {
        GrantReward(kRewardArmory, -1);
    }
}

void TGreatPower::RemoveProvince(int16_t province) {
    TCountry::RemoveProvince(province);
    ProvinceLost(province);
}

void TGreatPower::ProvinceLost(int16_t province) {
    // The units are gathered first: each one leaves the list it is freed from.
    std::vector<TCivUnit*> civilians;
    for (int32_t i = 1; i <= fCivilians.GetCount(); ++i) {
        auto* unit = dynamic_cast<TCivUnit*>(fCivilians.At(i));
        const TileRec* tile = unit != nullptr && gMapMgr != nullptr ? gMapMgr->GetTile(unit->Location()) : nullptr;
        if (tile != nullptr && tile->fProvince == province) civilians.push_back(unit);
    }
    for (TCivUnit* unit : civilians) {
        unit->LeaveMap();
        unit->Free();
    }
    std::vector<TMilitaryUnit*> stranded;
    for (int32_t i = 1; i <= fArmy.GetCount(); ++i) {
        auto* unit = dynamic_cast<TMilitaryUnit*>(fArmy.At(i));
        if (unit != nullptr && unit->Location() == kOffMap) stranded.push_back(unit);
    }
    for (TMilitaryUnit* unit : stranded) unit->Free();
}

// ---------------------------------------------------------------------------------------
// Standing and the end of the game

void TGreatPower::CheckStillInPower() {
    if (fLostPower == 0 || fHuman == 0) return;
    fLostPower = 0;
    // The ruler is told on the machine where the power is played; a power played elsewhere
    // (on the host, a person's at another machine) only leaves the game here.
    IViewMgr* view = IsRemote() ? nullptr : Services().viewMgr;
    if (view != nullptr) {
        view->ShowScreen(kScreenHighScores, fId);
        view->ShowMessage(kNoLongerInPowerText);
    }
    GameOver();
}

void TGreatPower::GameOver() {
    // A power played at another machine leaves the game there; this machine's game goes on.
    if (IsRemote()) return;
    if (ISimSteps* steps = Services().simSteps) steps->StartNewGame();
}

// The credit grows with the income; a debt within half the credit line costs nothing
// more, one within the line raises the interest from its second turn, one beyond the line
// every turn, with warnings, the seizure of goods at the fifth turn and ruin at the sixth.
// Paying off lowers the interest once. Interest is half the step in percent of the debt,
// taken to the next whole number.
void TGreatPower::DoMoneyLenders() {
    const int64_t income = std::max<int64_t>(int64_t{LedgerTotal()} + fSales + int64_t{kGemsIncome} * fTransport[size_t{kGems}] +
                                                 int64_t{kGoldIncome} * fTransport[size_t{kGold}],
                                             kLeastIncome);
    fCredit = ClampLong((90 * int64_t{fCredit} + 1000 * income) / 100);
    const int32_t creditLine = fCredit / 100;

    if (fCash >= 0) {
        if (fDebtTurns != 0) fInterestStep = std::max<int8_t>(kLowestInterestStep, static_cast<int8_t>(fInterestStep - 1));
        fDebtTurns = 0;
    } else {
        const int64_t debt = -int64_t{fCash};
        const auto raiseInterest = [this] {
            fInterestStep = std::min<int8_t>(kHighestInterestStep, static_cast<int8_t>(fInterestStep + 1));
        };
        if (debt <= creditLine / 2) {
            fDebtTurns = kDebtWithinHalf;
        } else if (debt <= creditLine) {
            if (fDebtTurns >= kDebtWithinLine) raiseInterest();
            fDebtTurns = kDebtWithinLine;
        } else {
            raiseInterest();
            fDebtTurns = std::clamp<int8_t>(static_cast<int8_t>(fDebtTurns + 1), kFirstTurnOverLine, kRuinTurn);
            ShowMessage(GetGameString(kMoneyLenderList,
                                      kDebtWarningEntry[static_cast<size_t>(fDebtTurns - kFirstTurnOverLine)]));
            if (fDebtTurns == kSeizureTurn) SeizeGoodsForDebt();
            if (fDebtTurns == kRuinTurn) {
                // Taken while this power lives: the computer playing it on frees it.
                const int16_t id = fId;
                const TObject* self = this;
                GameOver();
                // Nothing of the game is touched any more, nor this power once another
                // took its place.
                if (GameEnding() || GreatPowerObject(id) != self) return;
            }
        }
    }

    if (fCash < 0) {
        fInterestPaid = ClampLong((199 - int64_t{fCash} * fInterestStep) / 200);
        AddCash(-fInterestPaid);
    } else {
        fInterestPaid = 0;
    }
}

void TGreatPower::SeizeGoodsForDebt() {
    if (IsRemote() || fDebtTurns < kSeizureTurn) return;
    const TTradeMgr* market = TradeMgr();
    if (market == nullptr) return; // goods are worth nothing without a market
    int32_t credit = 0;
    std::string taken;
    for (const int16_t commodity : kSeizureOrder) {
        if (int64_t{fCash} + credit >= 0) break;
        const int16_t amount = GetStock(commodity);
        if (amount <= 0) continue;
        credit = ClampLong(static_cast<int64_t>(credit + kSeizedShareOfPrice * market->GetPrice(commodity) * amount));
        SetStock(commodity, 0);
        if (!taken.empty()) taken += ", ";
        taken += std::to_string(amount) + " " + GetCommodityName(commodity);
    }
    AddCash(credit);
    if (credit > 0) ShowMessage(GetGameString(kMoneyLenderList, kSeizedEntry) + FormatMoney(credit) + ": \n" + taken);
}

void TGreatPower::ReportNewUnits() {
    if (fHistory.GetCount() == 0) return;
    const int16_t lastTurn = static_cast<int16_t>(TurnNow() - 1);
    std::string text = kNewUnitsHeading;
    bool reported = false;
    int32_t cargo = 0;
    for (int32_t i = 1; i <= fHistory.GetCount(); ++i) {
        THistoryEvent event;
        std::memcpy(&event, fHistory.At(i), sizeof event);
        if (event.turn != lastTurn) continue;
        reported = true;
        text += kNewUnitIndent + std::to_string(event.value2) + " " + NewUnitName(event);
        if (event.kind == kHistoryMerchantShips) cargo += event.value2 * ShipClassCargo(event.value1);
    }
    if (!reported) return;
    if (cargo != 0) {
        text += "\n\n" + ExpandTextTemplate(GetGameString(kCargoMessageList, kCargoCapacityEntry),
                                            {std::to_string(fCargoTotal + cargo)});
    }
    if (IViewMgr* view = Services().viewMgr) {
        view->PlaySoundEffect(kNewUnitsSound);
        view->ShowStyledMessage(text, kNewUnitsStyle);
    }
}
