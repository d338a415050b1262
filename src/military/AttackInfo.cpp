/*
 * Finds the best observer the local power has around a province and turns that observer's level
 * into a blurred count of the garrison. DescribeEnemyGarrison looks for generals and scouts, then
 * the fleet, and passes the level it settled on to EstimateText, which miscounts and misnames
 * units by weighted draws. ShowAttackInfo puts the result in a window or, when nobody is near,
 * shows a message. The draws come from one seeded sequence, so the order of the units matters too.
 */
#include "military/AttackInfo.h"

#include <algorithm>
#include <vector>

#include "economy/Tables.h"
#include "services/Services.h"
#include "services/StringSource.h"
#include "military/BattleReportWorld.h"
#include "military/MilitaryTexts.h"

namespace {

constexpr int kHighestLevel = 5;
constexpr int kClassSlots = kUnitClassCount + 1; // and the unknown

struct LevelWeights {
    std::array<int, 3> counted; // counted 0, 1 or 2 times
    std::array<int, 3> seenAs;  // true class, unknown, a class at random
};

// One row per level 0..5. The higher the level, the likelier the true class and, from level 1 on,
// a count of exactly one.
constexpr std::array<LevelWeights, kHighestLevel + 1> kWeights = {{
    {{50, 20, 30}, {40, 30, 30}},
    {{50, 20, 30}, {50, 30, 20}},
    {{40, 35, 25}, {55, 30, 15}},
    {{30, 50, 20}, {65, 20, 15}},
    {{20, 65, 15}, {70, 20, 10}},
    {{10, 80, 10}, {80, 10, 10}},
}};

std::string Prefixed(int16_t entry, const std::string& name) {
    return GetGameString(kAttackInfoList, entry) + " " + name;
}

std::string EstimateText(int16_t province, int level, const IBattleReportWorld& world) {
    const LevelWeights& weights = kWeights[static_cast<std::size_t>(std::min(level, kHighestLevel))];
    TGarrisonDraws draws(GarrisonSeed(province, world.TurnNumber(), world.LocalPower()));
    std::array<int, kClassSlots> seen{};
    for (const LandUnitView& unit : world.UnitsIn(province)) {
        // A unit takes two draws, even when it is counted 0 times, and a third for a random class.
        // Adding or dropping a draw would shift the sequence for the units after it.
        const int times = CumulativeIndex(weights.counted, draws.Next() % 100);
        int slot = UnitTypeClass(unit.type);
        switch (CumulativeIndex(weights.seenAs, draws.Next() % 100)) {
        case 0: break;
        case 1: slot = kUnknownUnitClass; break;
        default: slot = draws.Next() % 10; break;
        }
        seen[static_cast<std::size_t>(slot)] += times;
    }
    std::string text;
    for (int slot = 0; slot < kClassSlots; ++slot) {
        const int c = seen[static_cast<std::size_t>(slot)];
        if (c == 0) continue;
        if (!text.empty()) text += ", ";
        const int entry = c == 1 ? slot : slot + kPluralClassOffset;
        text += std::to_string(c) + " " + GetGameString(kUnitClassNameList, static_cast<int16_t>(entry));
    }
    // Reached with an empty garrison, and also when every unit was counted 0 times.
    if (text.empty()) text = GetGameString(kAttackInfoList, kNothingSeenEntry);
    return text + ".";
}

} // namespace

int CumulativeIndex(const std::array<int, 3>& weights, int draw) {
    // With weights 50, 20, 30 the draws 0..50 give 0, 51..70 give 1 and 71..99 give 2. The third
    // weight is not read.
    if (draw <= weights[0]) return 0;
    if (draw <= weights[0] + weights[1]) return 1;
    return 2;
}

uint32_t GarrisonSeed(int16_t province, int16_t turn, int16_t power) {
    // Added in 32 bits, so three 16-bit values cannot overflow. Province 5, turn 12 and power 3
    // give 20.
    const int32_t sum = int32_t{province} + int32_t{turn} + int32_t{power};
    return static_cast<uint32_t>(sum != 0 ? sum : int32_t{province});
}

bool DescribeEnemyGarrison(int16_t province, std::string& commander, std::string& estimate,
                           const IBattleReportWorld& world) {
    const int16_t local = world.LocalPower();
    // -1 means no observer yet, 0 scouts or a ship without an admiral; generals and admirals start
    // at 1.
    int level = -1;

    // Generals and scouts next door.
    for (const int16_t neighbour : world.Neighbours(province)) {
        if (neighbour < 0) break;
        if (local < 0 || world.ProvinceOwner(neighbour) != local) continue;
        for (const LandUnitView& unit : world.UnitsIn(neighbour)) {
            if (!IsGeneralType(unit.type)) continue;
            // Experience 0..99 is level 1, and 400 is level 5. An equal level does not replace the
            // observer found first.
            const int unitLevel = unit.experience / 100 + 1;
            if (unitLevel > level) {
                commander = Prefixed(kGeneralNextDoorEntry, unit.name);
                level = unitLevel;
            }
        }
        // Scouts stand in when our neighbouring province has no general. They rank 0, so a general
        // in a later neighbour still replaces them.
        if (level < 0) {
            commander = Prefixed(kScoutsNextDoorEntry, world.ProvinceName(neighbour));
            level = 0;
        }
    }

    // The fleet offshore.
    if (local >= 0) {
        const OffshoreFlagship flagship = world.FlagshipNear(local, province);
        if (flagship.found && flagship.hasAdmiral) {
            const int admiralLevel = flagship.admiralValue / 100 + 1;
            // An admiral has to outrank the observer on land; at an equal level the general stays.
            if (admiralLevel > level) {
                commander = Prefixed(kAdmiralOffshoreEntry, "Adm. " + flagship.admiralName);
                level = admiralLevel;
            }
        } else if (flagship.found && level == -1) {
            commander = Prefixed(kShipOffshoreEntry, flagship.shipName);
            level = 0;
        }
    }

    if (level < 0) return false;
    estimate = EstimateText(province, level, world);
    return true;
}

void ShowAttackInfo(int16_t province, const IBattleReportWorld& world) {
    IViewMgr* view = Services().viewMgr;
    std::string commander, estimate;
    if (!DescribeEnemyGarrison(province, commander, estimate, world)) {
        if (view != nullptr) view->ShowMessage(GetGameString(kAttackInfoList, kNothingKnownEntry));
        return;
    }
    if (view == nullptr) return;
    AttackInfoTexts texts;
    texts.owner = world.CountryName(world.ProvinceOwner(province));
    texts.province = world.ProvinceName(province);
    texts.commander = std::move(commander);
    texts.estimate = "\"" + estimate + "\"";
    texts.title = GetGameString(kAttackInfoList, kAttackInfoTitleEntry);
    texts.ownerLabel = GetGameString(kAttackInfoList, kAttackInfoOwnerLabelEntry);
    texts.provinceLabel = GetGameString(kAttackInfoList, kAttackInfoProvinceLabelEntry);
    texts.estimateLabel = GetGameString(kAttackInfoList, kAttackInfoEstimateLabelEntry);
    view->ShowAttackInfo(texts);
}
