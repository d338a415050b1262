#pragma once
// The two reports the view manager poses after a battle.
//
// TCombatReportView (window 1350) pages through a land battle: page 0 is a written summary
// (title, who fought whom, the outcome, the losses in words), the pages after it list the
// units of side A and then of side B, four to a page, each with its name, its type and a
// strength bar showing its losses. "pgup" and "pgdn" turn the pages.
//
// TStratReportView (window 3850) is one text page: the battle's province, the winner and
// the loser, each followed by its losses by unit type.
//
// The records belong to the battle code; the views only read them, and a record must stay
// valid while its window is shown.

#include <array>
#include <cstdint>

#include "framework/Picture.h"
#include "framework/View.h"

// One unit of a combat report. A list of them ends with an entry whose type is kEndOfUnits.
struct TCombatUnitEntry {
    static constexpr std::uint8_t kEndOfUnits = 255;
    char name[20] = {};            // NUL-terminated, or the whole field
    std::uint8_t type = kEndOfUnits;
    std::uint8_t marker = 0;       // not 0: the unit's marker is drawn
    std::uint8_t unused = 0;
    std::uint8_t level = 0;        // 0: no level bar
    std::int32_t strength = 0;
    std::int32_t losses = 0;
};

struct TCombatReportRecord {
    std::uint8_t sideA = 0;        // country ids
    std::uint8_t sideB = 0;
    std::int16_t location = -1;    // the tile the map centres on
    const TCombatUnitEntry* unitsA = nullptr;
    const TCombatUnitEntry* unitsB = nullptr;
};

struct TStratReportRecord {
    static constexpr int kUnitTypes = 30;
    std::uint8_t winner = 0;       // country ids
    std::uint8_t loser = 0;
    std::int16_t province = -1;
    std::array<std::int16_t, kUnitTypes> winnerLosses{};
    std::array<std::int16_t, kUnitTypes> loserLosses{};
};

// The summary's choices of words, by the sides' totals.
// The title's size word (list 10013): the weaker side's strength in steps of 2000, 0..4.
std::int16_t CombatTitleSize(std::int64_t strengthA, std::int64_t strengthB);
// The outcome phrase (list 10014): B's losses over A's (A's taken as 1 when 0); 0 below
// 1.5, else the whole ratio, at most 6.
std::int16_t CombatOutcome(std::int64_t lossesA, std::int64_t lossesB);
// The loss phrase (list 10015): the percentage lost against the bounds 5, 15, 30, 50, 99,
// 200. A side of no strength has no percentage and takes band 0.
std::int16_t CombatLossBand(std::int64_t losses, std::int64_t strength);

class TCombatReportView : public TPicture {
    KV_DECLARE_CLASS(TCombatReportView)

public:
    static constexpr std::int16_t kUnitsPerPage = 4;

    TCombatReportView() = default;
    TCombatReportView(const TCombatReportView& other) = default;

    // Stores the record (not owned), counts the pages and fills the summary page; a missing
    // "titl", "repo" or "loss" is reported ("Nil Pointer").
    virtual void SetReport(const TCombatReportRecord* report);

    // "pgup" and "pgdn" turn the pages; every click renews the page number.
    void DoEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data) override;
    // The picture; on a unit page the side's name and up to four units with their bars.
    void Draw(const Rect& area) override;

    std::int16_t Page() const { return fPage; }
    std::int16_t LastPage() const { return fLastPage; }
    std::int16_t FirstPageOfB() const { return fFirstPageB; }
    std::int16_t CountA() const { return fCountA; }
    std::int16_t CountB() const { return fCountB; }

private:
    void ShowPageNumber();
    void ShowSummary(bool shown);
    void DrawUnit(const TCombatUnitEntry& unit, std::int16_t y);

    const TCombatReportRecord* fReport = nullptr;
    std::int16_t fPage = 0;
    std::int16_t fLastPage = 0;
    std::int16_t fCountA = 0;
    std::int16_t fCountB = 0;
    std::int16_t fFirstPageB = 1;
};

class TStratReportView : public TView {
    KV_DECLARE_CLASS(TStratReportView)

public:
    TStratReportView() = default;
    TStratReportView(const TStratReportView& other) = default;

    // Only stores the record (not owned).
    virtual void SetRecord(const TStratReportRecord* record) { fRecord = record; }
    const TStratReportRecord* Record() const { return fRecord; }

    // White, then the headings and each side's losses by unit type.
    void Draw(const Rect& area) override;

private:
    // The closing button's face and word, at the button's frame.
    void DrawCloseButton();
    const TStratReportRecord* fRecord = nullptr;
};
