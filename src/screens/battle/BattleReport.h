#pragma once
// The battle report screen (template 1351): the political map with an 18 by 18 marker at
// the place of every battle of the turn the player may see, one report shown at a time
// (its place, result, the two sides' flags, titles and casualties in the band below the
// map), the current marker blinking, "prev" and "next" to step through the reports, "info"
// to open the casualty book (window 1352) and "okay" to go on with the turn.
//
// A report the player may not see (neither side is the player's country, outside
// developer mode) gets no marker: it is not drawn, cannot be clicked, is never shown first
// and "prev" and "next" step over it.
//
// Markers are placed from the last report to the first: each walks a hex spiral out from
// its battle's tile to the first tile no earlier marker claimed, then claims that tile and
// the two rings around it, so no two markers stand within two rings of each other.
//
// TSwapperDaddyView shows one child at a time: the child asked for moves to (0, 0), every
// other one out of sight.

#include <array>
#include <cstdint>
#include <vector>

#include "framework/View.h"
#include "military/BattleReport.h"
#include "screens/diplomacy/DiplomacyMapView.h"

class TIdleMeAnimation;

// Where the screen puts one report's marker.
struct BattleMarkerPlace {
    bool visible = false;
    std::int32_t tile = -1; // the chosen tile, -1 for a hidden report
    Rect rect{0, 0, 0, 0};  // the 18 by 18 marker in the map view's coordinates
};

// The grid of tiles markers may claim.
inline constexpr std::int32_t kMarkerGridRows = 60;
inline constexpr std::int32_t kMarkerGridColumns = 108;
inline constexpr std::int32_t kBattleMarkerSize = 18;

// The places of the markers of reports whose battles stand at the start tiles (in report
// order; -1 for a report that gets no marker). Reports are placed from the last to the
// first; a spiral that reaches ring 10 without a free tile keeps its start tile.
std::vector<BattleMarkerPlace> PlaceBattleMarkers(const std::vector<std::int32_t>& startTiles);
// The marker rect of a tile on the political map.
Rect BattleMarkerRect(std::int32_t tile);

class TBattleReportView : public TDiplomacyMapView {
    KV_DECLARE_CLASS(TBattleReportView)

public:
    static constexpr std::int16_t kDetailWindow = 1352;
    static constexpr std::int32_t kBlinkPeriod = 15; // idle calls between two blinks
    static constexpr std::int16_t kFirstSideFlag = 4108;
    static constexpr std::int16_t kMinorFlag = 4400;
    // The casualty book's banners: the left-hand page's, by country; the right-hand page's
    // of a great power and of a minor nation, by country.
    static constexpr std::int16_t kBannerPicture = 4072;
    static constexpr std::int16_t kRightGreatBanner = 4086;
    static constexpr std::int16_t kRightMinorBanner = 4041;
    static constexpr std::int16_t kReportTextList = 10045;
    static constexpr std::int16_t kRaidTextList = 10044;

    TBattleReportView() = default;
    TBattleReportView(const TBattleReportView& other);
    ~TBattleReportView() override;

    // The map, the text styles and hover texts, the army manager's reports, the first
    // report the player may see, and the blink.
    void FinishCreate(std::int32_t context) override;
    // The blink stops, then as the map.
    void Free() override;
    // Phase 1: every fifteenth call the current marker takes the cell of the blink state
    // (the second cell while it is off, the first while on), painted at once, and the
    // state flips.
    std::int32_t DoIdle(std::int32_t phase) override;
    void Draw(const Rect& area) override;
    // A click on a marker shows its report.
    void DoMouseCommand(Point point, InputEventRecord* event, std::int32_t a, std::int32_t b) override;
    // "prev", "next", "info" and "okay".
    void DoEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data) override;

    // Replaces the reports (copies) and places their markers; the player is `local`. The
    // first report the player may see is shown.
    void SetReports(std::vector<BattleReportRec> reports, std::int16_t local);
    // The same with the battles' tiles given, one per report (-1 where the place does not
    // exist).
    void SetReports(std::vector<BattleReportRec> reports, std::int16_t local, const std::vector<std::int32_t>& tiles);
    // Shows report `number` (1-based); nothing when it is shown already or the player may
    // not see it.
    void ShowReport(std::int32_t number);
    // The report (1-based) whose marker holds the point; the lowest such number, 0 for none.
    std::int32_t ReportAt(Point point) const;
    // Whether the player may see report `number`; the view's own IsVisible() stays beside it.
    using TDiplomacyMapView::IsVisible;
    bool IsVisible(std::int32_t number) const;
    // The visible report before or after `number`, 0 when there is none.
    std::int32_t PreviousVisible(std::int32_t number) const;
    std::int32_t NextVisible(std::int32_t number) const;
    // Fills window 1352's book with the shown report, poses it and frees it.
    void ShowDetails();

    std::int32_t ShownReport() const { return fShown; }
    std::int32_t ReportCount() const { return static_cast<std::int32_t>(fReports.size()); }
    const BattleReportRec* Report(std::int32_t number) const;
    const BattleMarkerPlace& Place(std::int32_t number) const { return fPlaces[static_cast<std::size_t>(number - 1)]; }
    // The marker cell the current report shows now (its second cell when shown), and the
    // first cell of a report.
    std::int16_t CurrentMarkerCell() const;
    std::int16_t FirstMarkerCell(std::int32_t number) const;
    // 1 when the report's battle was won by the player, -1 lost, 0 not involved.
    std::int16_t ResultFor(std::int32_t number) const;
    bool BlinkOn() const { return fBlink; }
    // The blink's animation on the animator; null when none runs.
    TIdleMeAnimation* Blinker() const;

protected:
    // The tile a report's battle is shown at: the province's tile of a land battle, the sea
    // zone's label tile at sea; -1 when the place does not exist.
    virtual std::int32_t StartTile(const BattleReportRec& report) const;
    void DrawBattleMarkers();
    // The flag of each side that is a minor nation, where its hidden flag view stands.
    void DrawMinorFlags();
    void DrawMarker(std::int32_t number, std::int16_t cell);
    void InvalidateMarker(std::int32_t number);
    void ShowTexts(const BattleReportRec& report, std::int32_t number);
    void StopBlink();

private:
    std::vector<BattleReportRec> fReports;
    std::vector<BattleMarkerPlace> fPlaces;
    std::int16_t fLocal = 0;
    std::int32_t fShown = 0;
    std::int32_t fIdleCount = 0;
    bool fBlink = false;
    std::int16_t fShownCell = 0; // the cell the current marker shows
    std::int32_t fBlinkKey = 0; // the blink's key on the animator, 0 for none
};

class TSwapperDaddyView : public TView {
    KV_DECLARE_CLASS(TSwapperDaddyView)

public:
    static constexpr Point kAway{1000, 1000};

    TSwapperDaddyView() = default;
    TSwapperDaddyView(const TSwapperDaddyView& other) = default;

    // The child with the tag to (0, 0) with a redraw, every other child out of sight; the
    // child shown already is only looked up. Answers the child (null when none has the tag).
    TView* ShowChild(std::int32_t tag);
    std::int32_t ShownChild() const { return fShown; }

private:
    std::int32_t fShown = 0;
};
