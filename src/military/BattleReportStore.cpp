/*
 * Builds the report of a land battle from its two stacks and keeps the turn's reports in a list
 * that can be streamed out and read back. AddBattleReport has MakeLandReport summarise each stack
 * through SummariseSide, then hands the finished record to StoreBattleReport. Reading a stream
 * goes through StoreBattleReport as well, so the new-report flag comes from the same test for a
 * fresh report and a loaded one. That test asks the world for the local power and developer mode
 * at the moment of storing, so both must be in place before reports are stored or read.
 */
#include "military/BattleReportStore.h"

#include <algorithm>
#include <array>
#include <utility>

#include "economy/Country.h"
#include "economy/RecordIo.h"
#include "economy/Tables.h"
#include "services/StringSource.h"
#include "services/Text.h"
#include "framework/Stream.h"
#include "military/BattleReportWorld.h"
#include "military/MilitaryTexts.h"

std::string UnitTypeNameForCount(int16_t type, int count) {
    // One unit of type 5 gives entry 35 and three give entry 5; one general of type 27 gives entry
    // 57 and three give 87. A count of 0 is named like several.
    int entry = type;
    if (count == 1 && IsUnitType(type)) entry = type + kSingularUnitTypeOffset;
    else if (count != 1 && IsGeneralType(type)) entry = type + kGeneralPluralOffset;
    return GetGameString(kUnitTypeNameList, static_cast<int16_t>(entry));
}

// Only a reference is kept, so the world must outlive the store.
TBattleReportStore::TBattleReportStore(const IBattleReportWorld& world) : fWorld(world) {}

void TBattleReportStore::StoreBattleReport(BattleReportRec& record) {
    BattleReportRec copy = record;
    copy.fUnitsA = std::exchange(record.fUnitsA, {});
    copy.fUnitsB = std::exchange(record.fUnitsB, {});
    const int16_t local = fWorld.LocalPower();
    // Without the test for a negative local power, -1 (nobody plays here) would match a side
    // stored as -1. Storing only raises the flag: a later report between two other countries
    // leaves it up.
    if ((local >= 0 && (copy.fSideA == local || copy.fSideB == local)) || fWorld.DeveloperMode()) fNewReport = true;
    fReports.push_back(std::move(copy));
}

bool TBattleReportStore::HasBattleReportFor(int16_t country) const {
    if (fWorld.DeveloperMode()) return !fReports.empty();
    return std::any_of(fReports.begin(), fReports.end(),
                       [&](const BattleReportRec& r) { return r.fSideA == country || r.fSideB == country; });
}

void TBattleReportStore::DeleteBattleReports() {
    fReports.clear();
    fNewReport = false;
}

const BattleReportRec* TBattleReportStore::At(int32_t position) const {
    if (position < 1 || position > Count()) return nullptr;
    // The pointer leads into the vector, so storing, deleting or reading reports can leave it
    // dangling; use it before the list changes.
    return &fReports[static_cast<std::size_t>(position - 1)];
}

void TBattleReportStore::WriteTo(TStream& stream) const {
    // The cap of 32767 keeps the 16-bit count from turning negative, which ReadFrom would refuse.
    // Reports beyond it, the last ones stored, are not written.
    const std::size_t count = std::min<std::size_t>(fReports.size(), INT16_MAX);
    stream.WriteShort(static_cast<int16_t>(count));
    for (std::size_t i = 0; i < count; ++i) fReports[i].WriteTo(stream);
}

void TBattleReportStore::ReadFrom(TStream& stream) {
    // Reports gather in a temporary store and the members change only after the last one is
    // accepted, so a failure part-way cannot leave a mixed list.
    TBattleReportStore read(fWorld);
    if (RecordHasField(kLastVersionWithoutReports + 1)) {
        const int16_t count = stream.ReadShort();
        CheckRecord(count >= 0);
        for (int16_t i = 0; i < count; ++i) {
            BattleReportRec record;
            record.ReadFrom(stream, fWorld);
            read.StoreBattleReport(record);
        }
    }
    fReports = std::move(read.fReports);
    fNewReport = read.fNewReport;
}

namespace {

struct SideSummary {
    std::string title;
    std::string casualties;
    std::vector<BattleUnitRec> entries;
};

SideSummary SummariseSide(const IBattleSide& side, int16_t titleEntry, const IBattleReportWorld& world) {
    SideSummary summary;
    std::array<int, kUnitTypeCount> count{};
    std::array<int, kUnitTypeCount> standing{};
    const LandUnitView* commander = nullptr;
    const std::vector<LandUnitView> units = side.Units();
    for (const LandUnitView& unit : units) {
        // The type indexes both arrays, so one outside the table is not counted here, though the
        // unit still gets its entry below.
        if (IsUnitType(unit.type)) {
            ++count[static_cast<std::size_t>(unit.type)];
            if (unit.strength > 0) ++standing[static_cast<std::size_t>(unit.type)];
        }
        // Levels are compared, not raw experience: 250 and 299 are both level 2, so the earlier
        // general stays commander. Strength is not looked at, so a fallen general can be named
        // too.
        if (IsGeneralType(unit.type) &&
            (commander == nullptr || unit.experience / 100 > commander->experience / 100))
            commander = &unit;
        summary.entries.push_back(BattleUnitRec{unit.type, unit.strength, CutText(unit.name, kBattleUnitNameMax),
                                                static_cast<int16_t>(unit.experience / 100), kArmyEntryTag});
    }

    std::string title = ExpandTextTemplate(GetGameString(kBattleTextList, titleEntry), {world.CountryName(side.Owner())});
    if (commander != nullptr)
        title += " (" + ExpandTextTemplate(GetGameString(kBattleTextList, kCommanderTitleEntry), {commander->name}) + ")";
    // The cut comes after the commander is appended, so a long country name can cost part of his
    // name or the closing bracket.
    summary.title = CutText(title, kBattleTitleMax);

    const std::string lost = GetGameString(kBattleTextList, kLostWordEntry);
    std::string casualties;
    for (int type = 0; type < kUnitTypeCount; ++type) {
        const int n = count[static_cast<std::size_t>(type)];
        if (n == 0) continue;
        // Three units of one type with strengths 4, 0 and 7 give n = 3, standing = 2 and fallen =
        // 1, shown as "3 <name> (1 <lost word>)". The name follows the 3, not the 1.
        const int fallen = n - standing[static_cast<std::size_t>(type)];
        const std::string number = std::to_string(n);
        const std::string name = UnitTypeNameForCount(static_cast<int16_t>(type), n);
        if (!casualties.empty()) casualties += ", ";
        if (fallen == 0) casualties += ExpandTextTemplate("[1] [2]", {number, name});
        else casualties += ExpandTextTemplate("[1] [2] ([3] [4])", {number, name, std::to_string(fallen), lost});
    }
    summary.casualties = CutText(casualties, kBattleCasualtyMax);
    return summary;
}

} // namespace

BattleReportRec MakeLandReport(const IBattleSide& attacker, const IBattleSide& defender, bool attackerWon,
                               int16_t province, const IBattleReportWorld& world) {
    BattleReportRec report;
    report.fSideA = static_cast<int8_t>(attacker.Owner());
    report.fSideB = static_cast<int8_t>(defender.Owner());
    // A land battle always has a winner; ReadFrom refuses -1 in a land report.
    report.fWinner = attackerWon ? 0 : 1;
    report.fFirstShown = 0;
    report.fKind = kLandBattle;
    report.fLocation = province;
    SideSummary a = SummariseSide(attacker, kAttackerTitleEntry, world);
    SideSummary b = SummariseSide(defender, kDefenderTitleEntry, world);
    report.fTitleA = std::move(a.title);
    report.fCasualtiesA = std::move(a.casualties);
    report.fUnitsA = std::move(a.entries);
    report.fTitleB = std::move(b.title);
    report.fCasualtiesB = std::move(b.casualties);
    report.fUnitsB = std::move(b.entries);
    return report;
}

void AddBattleReport(TBattleReportStore& store, const IBattleSide& attacker, const IBattleSide& defender,
                     bool attackerWon, int16_t province, const IBattleReportWorld& world) {
    BattleReportRec report = MakeLandReport(attacker, defender, attackerWon, province, world);
    store.StoreBattleReport(report);
}
