#pragma once
// The battle's casualty book (window 1352): the left page lists the units of the report's
// side A, the right page those of side B, one 236 by 49 row per unit entry: a land unit
// with its picture, name, strength bar (or "KIA") and experience marks; a warship with its
// picture, class and name, and hull bar (or "SUNK"); a merchant ship lost in a raid
// ("CAPTURED" or "SUNK"); or the cargo seized with it, one commodity icon per unit of
// cargo, squeezed together when they do not fit the row.
//
// Both pages always show the same number of pages, the larger of the two sides', so the
// page corners turn both together; a side with fewer rows shows empty pages.

#include <cstdint>
#include <vector>

#include "framework/Book.h"
#include "framework/View.h"
#include "gfx/QDTypes.h"
#include "military/BattleReport.h"
#include "screens/army/MilitaryPage.h"

// The strength bar of a row: `cells` (1 to 20) cells of the bar strip.
struct DetailBarPiece {
    Rect source;
    Rect dest;
};
// A land unit's bar at (67, 31); none (empty source) for a strength below 1.
DetailBarPiece ArmyStrengthBar(std::int16_t strength);
// A warship's hull bar at (82, 30) against the class's full hull; none below 1.
DetailBarPiece NavyHullBar(std::int16_t shipClass, std::int16_t hull);
// The experience marks' width for the level (hundreds of experience).
std::int32_t LevelMarksWidth(std::int16_t level);
// The left edges of the cargo icons of an item row of that width: the first icon's right
// edge at 58, each next one min(32, (width - 58) / amount) further; none for an amount of
// 0 or less.
std::vector<std::int32_t> CargoIconLefts(std::int16_t amount, std::int32_t rowWidth);
// The abbreviation of a warship's class ("" for the others).
const char* ShipClassAbbreviation(std::int16_t shipClass);
// The picture offsets of the row pictures in their strips.
std::int32_t NavyPictureOffset(std::int16_t shipClass);
std::int32_t MerchantPictureOffset(std::int16_t shipClass);

class TBattleDetailBook : public TBook {
    KV_DECLARE_CLASS(TBattleDetailBook)

public:
    TBattleDetailBook() = default;
    TBattleDetailBook(const TBattleDetailBook& other) = default;

    // "okay" dismisses the window with "okay"; other events as a book.
    void DoEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data) override;
};

class TBattleUnitsView : public TMilitaryPageView {
    KV_DECLARE_CLASS(TBattleUnitsView)

public:
    static constexpr std::int16_t kLineWidth = 236;
    static constexpr std::int16_t kLineHeight = 49;

    TBattleUnitsView() = default;
    // The copy holds no strips.
    TBattleUnitsView(const TBattleUnitsView& other);
    ~TBattleUnitsView() override;

    // The strips of the report's kind, then one row per unit entry of the side (0 side A,
    // 1 side B); one page across, paginated, page 1 shown. The report must outlive the page.
    virtual void FillForReport(const BattleReportRec& report, std::int16_t side);
    // Every page view of the book shows `count` pages (at least its own).
    void SharePageCount(std::int16_t count);
    // As a page, then the strips are freed.
    void Close() override;
    void Free() override;

    GWorldPtr FirstStrip() const { return fFirstStrip; }
    GWorldPtr SecondStrip() const { return fSecondStrip; }

private:
    void DisposeStrips();

    GWorldPtr fFirstStrip = nullptr;
    GWorldPtr fSecondStrip = nullptr;
};

class TBatRepDetLine : public TLineData {
    KV_DECLARE_CLASS(TBatRepDetLine)

public:
    TBatRepDetLine() = default;
    TBatRepDetLine(const TBatRepDetLine& other) = default;

    void IBatRepDetLine(const BattleReportRec* report, const BattleUnitRec* unit);
    // The row's boy view by the entry's tag, with the unit's picture where it has one.
    void MakeView(TView* superview, Point location) override;

    const BattleReportRec* fReport = nullptr; // not owned
    const BattleUnitRec* fUnit = nullptr;     // not owned
};

// The row views: each draws its entry.
class TBattleBoyView : public TView {
    KV_DECLARE_CLASS(TBattleBoyView)

public:
    TBattleBoyView() = default;
    TBattleBoyView(const TBattleBoyView& other) = default;
    void SetUnit(const BattleUnitRec* unit) { fUnit = unit; }
    const BattleUnitRec* GetUnit() const { return fUnit; }

protected:
    const BattleUnitRec* fUnit = nullptr; // not owned
};

class TArmyBoyView : public TBattleBoyView {
    KV_DECLARE_CLASS(TArmyBoyView)

public:
    void Draw(const Rect& area) override;
};

class TNavyBoyView : public TBattleBoyView {
    KV_DECLARE_CLASS(TNavyBoyView)

public:
    void Draw(const Rect& area) override;
};

class TMerchantBoyView : public TBattleBoyView {
    KV_DECLARE_CLASS(TMerchantBoyView)

public:
    void Draw(const Rect& area) override;
};

class TItemBoyView : public TBattleBoyView {
    KV_DECLARE_CLASS(TItemBoyView)

public:
    void Draw(const Rect& area) override;
};

// Fills both pages from the report, gives them one page count and sets the corners for
// page 1.
void FillDetailBook(TBattleDetailBook& book, TBattleUnitsView& left, TBattleUnitsView& right,
                    const BattleReportRec& report);
