// The orders that spend workers: training them to the next grade, and recruiting land
// units and civilians out of them.

#include <algorithm>

#include "economy/GreatPower.h"
#include "economy/ProductionOrder.h"
#include "economy/ShortMath.h"
#include "map/MapMgr.h"
#include "map/MapRecords.h"
#include "map/Unit.h"

namespace {

// Training: level 1 makes trained workers of untrained ones, level 2 experts of trained.
constexpr int16_t kTrainingCash[] = {100, 1000};
constexpr int16_t kTrainingPaper[] = {1, 2};

constexpr int16_t kMilitaryHistory = 3;
constexpr int16_t kCivilianHistory = 2;
// Where new units start when the power has no capital town.
constexpr int32_t kDefaultStartTile = 1;

// New units start at the capital town's tile.
int32_t StartTile(const TCity& city) {
    const int32_t tile = city.CapitalTownTile();
    return tile >= 0 ? tile : kDefaultStartTile;
}

// The province of the start tile, -1 (off the map) for a sea tile or without a map.
int16_t StartProvince(const TCity& city) {
    const int32_t tile = StartTile(city);
    TMapMgr* map = gMapMgr;
    return map != nullptr && map->TileProvince(tile) != nullptr ? map->GetTile(tile)->fProvince : int16_t{-1};
}

} // namespace

int16_t ArmyRewardBand(int32_t strength) {
    struct TBand {
        int32_t from;
        int16_t band;
    };
    // The first band whose lower end the strength reaches, from the top.
    static constexpr TBand kBands[] = {{200, 0}, {175, 7}, {125, 6}, {100, 5}, {75, 4}, {50, 3}, {25, 2}, {10, 1}};
    for (const TBand& band : kBands) {
        if (strength >= band.from) return band.band;
    }
    return 0;
}

// --- TTrainingOrder ------------------------------------------------------------------------------------

void TTrainingOrder::InitTraining(TCity* city, int16_t level) { Init(city, level); }

int16_t TTrainingOrder::GetMaxQuantity() {
    const bool experts = fProduct == 2;
    const size_t level = experts ? 1 : 0;
    const TLaborPool& available = fPopulation->fAvailable;
    int16_t result = experts ? std::min<int16_t>(available.fTrained, Short(WorkLabor() / 2))
                             : std::min<int16_t>(available.fUntrained, WorkLabor());
    fLimitFactor = kLimitLabor;
    const int16_t money = MoneyLimit(kTrainingCash[level]);
    if (money >= 0 && money < result) {
        result = money;
        fLimitFactor = kLimitMoney;
    }
    const auto paper = Short(fCity->Stock(kPaper) / kTrainingPaper[level]);
    if (paper < result) {
        result = paper;
        fLimitFactor = kLimitMaterials;
    }
    return std::min<int16_t>(Short(fQuantity + result), kMaxTrainees);
}

// A computer power pays as a human one does; only its limit ignores money.
bool TTrainingOrder::SetQuantity(int16_t n) {
    if (n < 0 || n > GetMaxQuantity()) return false;
    const bool experts = fProduct == 2;
    const size_t level = experts ? 1 : 0;
    const auto d = Short(n - fQuantity);
    HoldGoods(kPaper, Short(d * kTrainingPaper[level]));
    TGreatPower* power = fCity->Power();
    power->SetCash(power->Cash() - d * kTrainingCash[level]);
    fPopulation->MarkUsed(experts ? int16_t{2} : int16_t{1}, d);
    fQuantity = n;
    QuantityChanged();
    return true;
}

void TTrainingOrder::Complete() {
    const int16_t q = fQuantity;
    TLaborPool& total = fPopulation->fTotal;
    if (fProduct == 2) {
        TGreatPower* power = fCity->Power();
        const int16_t experts = total.fExpert;
        const char state = power->RewardState(kRewardExperts);
        if (experts < 9 && experts + q > 8 && state <= '3') {
            power->GrantReward(kRewardExperts, 3);
        } else if (experts == 0 && q > 0 && state < '2') {
            power->GrantReward(kRewardExperts, 2);
        }
        total.fTrained = Short(total.fTrained - q);
        total.fExpert = Short(total.fExpert + q);
    } else {
        total.fUntrained = Short(total.fUntrained - q);
        total.fTrained = Short(total.fTrained + q);
    }
    fQuantity = 0;
    ClearHeld();
    QuantityChanged();
}

void TTrainingOrder::GetRequirements(TRequirements& requirements, int16_t n) {
    ClearRequirements(requirements);
    if (fProduct == 2) {
        requirements[kOrderTrained] = n;
        requirements[kPaper] = Short(2 * n);
    } else {
        requirements[kPaper] = n;
    }
}

// --- TUnitOrder: land units and civilians ----------------------------------------------------------------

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

int16_t TUnitOrder::GetMaxQuantity() {
    const int16_t labor = WorkLabor();
    const TLaborPool& available = fPopulation->fAvailable;
    int16_t result = 0;
    switch (fLaborGrade) {
    case 1: result = std::min(labor, available.fUntrained); break;
    case 2: result = std::min(Short(labor / 2), available.fTrained); break;
    case 4: result = std::min(Short(labor / 4), available.fExpert); break;
    default: break;
    }
    fLimitFactor = kLimitLabor;
    for (const auto& [input, amount] : {std::pair{fInput1, fAmount1}, std::pair{fInput2, fAmount2}}) {
        if (!IsCommodity(input) || amount <= 0) continue;
        const auto materials = Short(fCity->Stock(input) / amount);
        if (materials < result) {
            result = materials;
            fLimitFactor = kLimitMaterials;
        }
    }
    const int16_t money = MoneyLimit(fCashCost);
    if (money >= 0 && money < result) {
        result = money;
        fLimitFactor = kLimitMoney;
    }
    return Short(fQuantity + result);
}

// A computer power pays as a human one does; only its limit ignores money.
bool TUnitOrder::SetQuantity(int16_t n) {
    if (n < 0 || n > GetMaxQuantity()) return false;
    const auto d = Short(n - fQuantity);
    HoldGoods(fInput1, Short(d * fAmount1));
    HoldGoods(fInput2, Short(d * fAmount2));
    fPopulation->UseLabor(fLaborGrade, d); // a negative d brings the workers back
    TGreatPower* power = fCity->Power();
    power->SetCash(power->Cash() - d * fCashCost);
    fQuantity = n;
    QuantityChanged();
    return true;
}

void TUnitOrder::CompleteCivilians() {
    const TGreatPower& power = *fCity->Power();
    if (fProduct >= 0 && fProduct < kCivilianKindCount) {
        int16_t& built = fCity->fCiviliansBuilt[static_cast<size_t>(fProduct)];
        built = Short(built + fQuantity);
    }
    const int32_t start = StartTile(*fCity);
    // The units join the power's list: a power outside the game's table makes none.
    if (gMapMgr == nullptr || GreatPowerCountry(power.Id()) != &power || fProduct < 0 ||
        fProduct >= kCivilianKindCount) {
        return;
    }
    for (int16_t i = 0; i < fQuantity; ++i) {
        const int tile = gMapMgr->FindFreeTileNear(start, fProduct == kEngineerKind);
        if (tile < 0) continue; // no free tile: the unit is not made
        auto* unit = new TCivUnit();
        unit->Init(fProduct, static_cast<int16_t>(tile), power.Id());
    }
}

void TUnitOrder::CompleteMilitaryUnits() {
    TGreatPower& power = *fCity->Power();
    if (Country(power.Id()) != &power || !IsUnitType(fProduct)) return; // no army to join
    const int16_t province = StartProvince(*fCity);
    const bool veteran = RewardStateInEffect(power.RewardState(kRewardVeterans));
    for (int16_t i = 0; i < fQuantity; ++i) {
        auto* unit = new TMilitaryUnit();
        unit->Init(fProduct, province, power.Id(), 0);
        if (veteran) unit->SetExperience(kVeteranExperience);
        const int16_t band = ArmyRewardBand(power.ArmyStrength());
        if (band > 0 && power.RewardState(kRewardArmy) < '3' + band) power.GrantReward(kRewardArmy, band);
    }
}

void TUnitOrder::Complete() {
    if (fQuantity <= 0) return;
    if (IsMilitary()) {
        CompleteMilitaryUnits();
    } else {
        CompleteCivilians();
    }
    fCity->Power()->RecordHistoryEvent(IsMilitary() ? kMilitaryHistory : kCivilianHistory, fProduct, fQuantity);
    fQuantity = 0;
    ClearHeld();
    if (fProduct == kMinerKind) ++fCity->fMinerBatches;
    QuantityChanged();
}

void TUnitOrder::GetRequirements(TRequirements& requirements, int16_t n) {
    ClearRequirements(requirements);
    // The goods are what SetQuantity takes: each unit takes its row's amount of each input.
    if (IsCommodity(fInput1)) requirements[static_cast<size_t>(fInput1)] = Short(n * fAmount1);
    if (IsCommodity(fInput2)) requirements[static_cast<size_t>(fInput2)] = Short(n * fAmount2);
    const size_t workers = fLaborGrade == 2 ? kOrderTrained : fLaborGrade == 4 ? kOrderProfessionals : kOrderNewPop;
    requirements[workers] = n;
}
