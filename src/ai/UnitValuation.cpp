/*
 * Prices recruits and ships from the market and picks the candidate that covers the most
 * outstanding need per unit of money. Army types and ship lines are scored on one scale, cover
 * divided by value, so they compete directly. A successful pick is subtracted from the caller's
 * needs, so repeated calls with the same vector move on to what is still lacking. The worth of
 * labour is shared between calls through a file-level cache keyed by game and turn.
 */
#include "ai/UnitValuation.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "economy/Country.h"
#include "economy/GreatPower.h"
#include "economy/Tables.h"
#include "economy/TechMgr.h"
#include "economy/TradeMgr.h"
#include "services/TurnEngine.h"
#include "services/StringSource.h"
#include "map/Unit.h"
#include "military/Ship.h"

namespace {

// Needs below the first navy need belong to the army, and their index doubles as the stat index
// passed to UnitTypeStatPercent.
constexpr int kArmyNeeds = kFirstNavyNeed;
constexpr int kShipLines = 4;

// Without a market every price is 0, so a ship class is worth 0 and ChooseUnitToBuild passes it
// over.
float Price(int16_t commodity) {
    const TTradeMgr* market = TradeMgr();
    return market != nullptr ? static_cast<float>(market->GetPrice(commodity)) : 0.0f;
}

// The worth of the three grades for one turn of one game.
struct TLaborCache {
    // Tells an empty cache from one filled for game 0, turn 0, which the two keys alone could not
    // do.
    bool filled = false;
    uint32_t game = 0;
    int16_t turn = 0;
    float untrained = 0.0f;
    float trained = 0.0f;
    float expert = 0.0f;
};

TLaborCache gLaborCache;

// With clothing 100, furniture 200, canned food 50 and paper 40, the grades come to 350, 490 and
// 350 + 120 + 1100 = 1570.
void FillLaborCache(TLaborCache& cache) {
    const float base = Price(kClothing) + Price(kFurniture) + Price(kCannedFood);
    const float paper = Price(kPaper);
    cache.untrained = base;
    cache.trained = base + paper + 100.0f;
    cache.expert = base + 3.0f * paper + 1100.0f;
}

// The need less what a pick brings, kept within the 32-bit range.
void Deplete(int32_t& need, int32_t brought) {
    // The subtraction is done in 64 bits because a need near the 32-bit minimum would overflow. A
    // need of 20 less 50 becomes -30, which later picks ignore.
    const int64_t left = static_cast<int64_t>(need) - brought;
    need = static_cast<int32_t>(std::clamp<int64_t>(left, INT32_MIN, INT32_MAX));
}

void AppendRow(std::string& text, const std::string& name, float value, float cost, float ratio) {
    char row[160];
    std::snprintf(row, sizeof row, "  %20s %15.7f %15.7f %15.7f\n", name.c_str(), static_cast<double>(value),
                  static_cast<double>(cost), static_cast<double>(ratio));
    text += row;
}

} // namespace

float LaborValue(int16_t grade) {
    TLaborCache fresh;
    TLaborCache* cache = &fresh;
    if (TurnEngine() != nullptr) {
        // One cache per game and turn: a game that replaced another (new or loaded) has a
        // serial of its own, so it never reads the other's values.
        cache = &gLaborCache;
        const uint32_t game = TurnEngine()->GameSerial();
        const int16_t turn = TurnEngine()->TurnNumber();
        // The prices behind these values are read once per turn, so a price that moves within the
        // turn changes goods costs at once but labour only next turn.
        if (!cache->filled || cache->game != game || cache->turn != turn) {
            FillLaborCache(*cache);
            cache->filled = true;
            cache->game = game;
            cache->turn = turn;
        }
    } else {
        FillLaborCache(fresh);
    }
    if (grade == kUntrainedGrade) return cache->untrained;
    if (grade == kTrainedGrade) return cache->trained;
    return cache->expert;
}

float UnitFairValue(int16_t owner, int16_t unitType) {
    if (!IsUnitType(unitType)) return 0.0f;
    const TRecruitCost& cost = kUnitCosts[static_cast<size_t>(unitType)];
    const TGreatPower* power = GreatPowerCountry(owner);
    float value = cost.cash;
    const int16_t inputs[2][2] = {{cost.input1, cost.amount1}, {cost.input2, cost.amount2}};
    for (const auto& input : inputs) {
        const int16_t commodity = input[0];
        const int16_t amount = input[1];
        if (!IsCommodity(commodity)) continue;
        if (commodity == kHorses) {
            const int16_t supply = power != nullptr ? power->Supply(kHorses) : int16_t{0};
            // Horses are all or nothing: with 2 needed, a supply of 2 costs nothing, while a
            // supply of 1 charges both at the market price.
            if (supply >= amount) continue; // the power's own horses
        }
        value += static_cast<float>(amount) * Price(commodity);
    }
    return value + LaborValue(cost.grade);
}

float ShipClassValue(int16_t shipClass) {
    if (!IsShipClass(shipClass)) return 0.0f;
    float value = 0.0f;
    for (int m = 0; m < kShipMaterialCount; ++m) {
        const int16_t amount = kShipMaterials[static_cast<size_t>(m)][static_cast<size_t>(shipClass)];
        // Row m of the material table and entry m of the goods list must name the same material,
        // so the two tables share one order.
        value += static_cast<float>(amount) * Price(kShipMaterialGoods[static_cast<size_t>(m)]);
    }
    return value;
}

bool ChooseUnitToBuild(int16_t owner, TNeedsVector& needs, bool& isShip, int16_t& choice, std::string* text,
                       float* value) {
    choice = -1;
    bool anyNeed = false;
    for (const int32_t need : needs) anyNeed = anyNeed || need > 0;
    if (!anyNeed) return false;
    // Starting at 0 with a strict comparison means a candidate that covers nothing is never
    // picked, and a tie keeps the earlier one, army types before ships.
    float best = 0.0f;
    float bestValue = 0.0f;
    // A candidate covering `cover` of the needs for `cost`; the name only for a listing.
    const auto consider = [&](int16_t candidate, bool ship, float cover, float cost, const std::string& name) {
        // Written as a negated test so that a NaN cost is turned away too.
        if (!(cost > 0.0f)) return; // free at these prices: no ratio to compare
        // Cover 500 at cost 1000 gives 0.5 and beats cover 900 at cost 2000, which gives 0.45.
        const float ratio = cover / cost;
        if (ratio > best) {
            best = ratio;
            choice = candidate;
            isShip = ship;
            bestValue = cover;
        }
        if (text != nullptr) AppendRow(*text, name, cover, cost, ratio);
    };
    const TTechMgr* tech = TechMgr();
    for (int16_t type = 0; type < kUnitTypeCount; ++type) {
        if (tech == nullptr || !tech->PowerHasUnitType(owner, type) || UnitTypeClass(type) == 0) continue;
        float cover = 0.0f;
        for (int k = 0; k < kArmyNeeds; ++k) {
            const int32_t need = needs[static_cast<size_t>(k)];
            // Needs already met add nothing and take nothing away: needs of 10 and -5 with
            // percentages 50 and 80 give a cover of 500.
            if (need > 0) cover += static_cast<float>(UnitTypeStatPercent(type, k)) * static_cast<float>(need);
        }
        consider(type, false, cover, UnitFairValue(owner, type),
                 text != nullptr ? GetGameString(kUnitTypeNameList, type) : std::string());
    }
    for (int16_t line = 0; line < kShipLines; ++line) {
        const int16_t shipClass = NewestShipClassOfLine(line);
        // Class 0 is skipped along with negative answers.
        if (shipClass <= 0) continue;
        float cover = 0.0f;
        for (int j = 0; j < kShipAttributeCount; ++j) {
            const int32_t need = needs[static_cast<size_t>(kFirstNavyNeed + j)];
            if (need > 0) cover += static_cast<float>(ShipClassAttribute(j, shipClass)) * static_cast<float>(need);
        }
        std::string name;
        if (text != nullptr) ShipClassName(name, shipClass, -1);
        consider(shipClass, true, cover, ShipClassValue(shipClass), name);
    }
    if (value != nullptr && choice >= 0) *value = bestValue;
    // A listing stops here with choice, isShip and value set but the needs untouched, so it can be
    // run without disturbing later picks.
    if (text != nullptr || choice < 0) return false;
    if (isShip) {
        for (int j = 0; j < kShipAttributeCount; ++j) {
            // Every navy need is reduced, including those already at 0 or below, so a surplus
            // carries over to later calls.
            Deplete(needs[static_cast<size_t>(kFirstNavyNeed + j)], ShipClassAttribute(j, choice));
        }
    } else {
        for (int k = 0; k < kArmyNeeds; ++k) Deplete(needs[static_cast<size_t>(k)], UnitTypeStatPercent(choice, k));
    }
    return true;
}
