#pragma once
// The turn's battle reports, kept by the army manager: every battle of a turn, land or sea,
// stores its report here; the battle report screen, the newspaper and the network code read
// them by position (1-based, in the order stored).

#include <cstdint>
#include <vector>

#include "military/BattleReport.h"

class IBattleReportWorld;
class IBattleSide;
class TStream;

// Saved games of this version and earlier have no battle reports.
inline constexpr int32_t kLastVersionWithoutReports = 36;

class TBattleReportStore {
public:
    explicit TBattleReportStore(const IBattleReportWorld& world);

    // Keeps a copy of the record, which takes over the two unit arrays: the caller's record
    // is left without unit entries. Sets the new-report flag when the local great power is
    // side A or side B, or in developer mode.
    void StoreBattleReport(BattleReportRec& record);
    // Some stored report has the country as side A or B; in developer mode as soon as any
    // report exists.
    bool HasBattleReportFor(int16_t country) const;
    // Forgets every report and clears the new-report flag.
    void DeleteBattleReports();

    bool HasNewReport() const { return fNewReport; }
    int32_t Count() const { return static_cast<int32_t>(fReports.size()); }
    // The report at `position` (1-based); null outside 1..Count().
    const BattleReportRec* At(int32_t position) const;

    // A 16-bit count, then each report in its stream form.
    void WriteTo(TStream& stream) const;
    // Replaces the reports by those of the stream (nothing but an empty list from a saved
    // game of version 36 or less), each stored like StoreBattleReport does. A negative count
    // or a bad report is refused (a stream failure) and the store keeps what it had.
    void ReadFrom(TStream& stream);

private:
    const IBattleReportWorld& fWorld;
    std::vector<BattleReportRec> fReports;
    bool fNewReport = false;
};

// The report of a land battle between two stacks, as AddBattleReport stores it: side A the
// attacker, winner 0 when the attacker won else 1, each side titled with string list 10045
// (entries 16 and 17, and entry 10 for the commander: the general of the highest level, the
// first found on a tie) and summed up in a casualty text, per unit type in type order.
BattleReportRec MakeLandReport(const IBattleSide& attacker, const IBattleSide& defender, bool attackerWon,
                               int16_t province, const IBattleReportWorld& world);
// Builds the land report and stores it.
void AddBattleReport(TBattleReportStore& store, const IBattleSide& attacker, const IBattleSide& defender,
                     bool attackerWon, int16_t province, const IBattleReportWorld& world);
