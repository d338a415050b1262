/*
 * Runs the battle report screen: it turns the army manager's records into map markers and keeps
 * one report current, whose texts and flags fill the band. FinishCreate copies the records into
 * SetReports, which rebuilds fReports and fPlaces together so that one number indexes both. Marker
 * clicks and the step buttons end in ShowReport, which sets fShown and fShownCell; DoIdle then
 * swaps fShownCell, and Draw reads both. Report numbers count from 1, and 0 stands for no report.
 * A second, independent view class keeps one child in place and moves the others away.
 */
#include "screens/battle/BattleReport.h"

#include <algorithm>
#include <string>
#include <utility>

#include "framework/Animator.h"
#include "framework/DeluxeText.h"
#include "framework/Failure.h"
#include "framework/Picture.h"
#include "framework/StaticText.h"
#include "framework/Window.h"
#include "map/HexGeometry.h"
#include "map/MapMgr.h"
#include "map/MapRecords.h"
#include "map/Ocean.h"
#include "engine/SimMgr.h"
#include "military/ArmyMgr.h"
#include "screens/MacViewMgr.h"
#include "screens/ViewHelpers.h"
#include "screens/battle/BattleDetailBook.h"
#include "screens/developer/PaddleGame.h"
#include "screens/tech/PoseWindow.h"
#include "screens/toolbar/BarDrawing.h"
#include "services/GameObjects.h"
#include "services/Services.h"
#include "services/StringSource.h"
#include "services/Text.h"
#include "services/TurnEngine.h"

KV_IMPLEMENT_CLASS(TBattleReportView, TDiplomacyMapView)
KV_IMPLEMENT_CLASS(TSwapperDaddyView, TView)

namespace {

constexpr std::int32_t kClickEvent = 10;
constexpr std::int16_t kTextCode = 3;
constexpr std::int32_t kGiveUpRadius = 10;
constexpr std::int32_t kClaimedRings = 2;
// Countries 0 to 6 count as great powers and 7 and up as minors. The flag, banner and minor-flag
// drawing code share this bound, so a flag hidden by ShowTexts is one that DrawMinorFlags paints.
constexpr std::int16_t kMinorAbove = 6;
constexpr std::int16_t kStripFlagWidth = 32, kStripFlagHeight = 24;
constexpr std::int16_t kLocationEntry = 7;
// The result constants name the middle entry of three, to which ResultFor's -1, 0 or 1 is added.
// In the report list the first side uses entries 1 to 3 and the second 4 to 6; in the raid list
// raids use 4 to 6 and naval battles 7 to 9.
constexpr std::int16_t kFirstSideResult = 2;
constexpr std::int16_t kSecondSideResult = 5;
constexpr std::int16_t kRaidResult = 5;
constexpr std::int16_t kNavalResult = 8;
// The marker strip (picture 800) is the first of the sprite-strip manager's picture worlds.
constexpr std::size_t kMarkerWorld = 0;

// The four-character id of a tag held in a table.
std::int32_t Tag(const char* code) {
    // The characters are shifted in from the left, so "prev" becomes 0x70726576. The cast to a
    // byte keeps a character above 127 from sign-extending over those already in place.
    std::uint32_t id = 0;
    for (int k = 0; k < 4; ++k) id = (id << 8) | static_cast<std::uint8_t>(code[k]);
    return static_cast<std::int32_t>(id);
}

// Country 3 gives 4108 + 3 = 4111, while 7 and up share 4400.
std::int16_t FlagPicture(std::int16_t country) {
    return country > kMinorAbove ? TBattleReportView::kMinorFlag
                                 : static_cast<std::int16_t>(TBattleReportView::kFirstSideFlag + country);
}

// The right-hand page's banner of a side's country: a great power's or a minor's own.
std::int16_t RightBanner(std::int16_t country) {
    // Both ranges are indexed by the raw country number, hence the different bases: country 6
    // gives 4086 + 6 = 4092 and country 7 gives 4041 + 7 = 4048.
    return static_cast<std::int16_t>(country > kMinorAbove ? TBattleReportView::kRightMinorBanner + country
                                                           : TBattleReportView::kRightGreatBanner + country);
}

// Claims the tile and the rings around it that lie on the grid.
void Claim(std::vector<std::uint8_t>& grid, std::int32_t tile) {
    HexSpiral around(tile);
    std::int32_t at = tile;
    for (;;) {
        // The spiral can step off the map, so a tile is counted only when it lies inside the grid.
        // Overlapping claims add up, and FreeTileNear asks only whether the count is zero.
        if (at >= 0 && at < kMarkerGridRows * kMarkerGridColumns) ++grid[static_cast<std::size_t>(at)];
        around.Next();
        // Tested after the step and before the next count, so the first tile of ring 3 ends the
        // walk unclaimed.
        if (around.fRadius > kClaimedRings) break;
        at = around.Tile();
    }
}

// Answers the first unclaimed tile on the way out from start, which is itself tried first. Rings 0
// to 9 are searched, and positions off the grid are walked over rather than returned.
std::int32_t FreeTileNear(const std::vector<std::uint8_t>& grid, std::int32_t start) {
    HexSpiral walk(start);
    std::int32_t at = start;
    while (walk.fRadius < kGiveUpRadius) {
        if (at >= 0 && at < kMarkerGridRows * kMarkerGridColumns && grid[static_cast<std::size_t>(at)] == 0) return at;
        walk.Next();
        at = walk.Tile();
    }
    // With nothing free the marker falls back to its own battle's tile, where it may cover another
    // marker.
    return start;
}

} // namespace

// --- marker places -------------------------------------------------------------------------

Rect BattleMarkerRect(std::int32_t tile) {
    const std::int32_t row = tile / kMarkerGridColumns;
    // Columns are counted in half tiles because odd rows sit half a tile to the right. Tile 109 is
    // row 1, column 1, so it gives 2 * 1 + 1 = 3 halves, or one and a half tiles from the map's
    // left edge.
    const std::int32_t doubled = 2 * (tile % kMarkerGridColumns) + (row & 1);
    // The 9 is half of the marker's 18 pixels, which centres the marker on the computed point. It
    // has to follow kBattleMarkerSize if that changes.
    const std::int32_t left = doubled * kDiplomacyTilePixels / 2 + kDiplomacyMapRect.left - 9;
    const std::int32_t top = row * kDiplomacyTilePixels + kDiplomacyMapRect.top - 9;
    return Rect{left, top, left + kBattleMarkerSize, top + kBattleMarkerSize};
}

std::vector<BattleMarkerPlace> PlaceBattleMarkers(const std::vector<std::int32_t>& startTiles) {
    std::vector<std::uint8_t> grid(static_cast<std::size_t>(kMarkerGridRows * kMarkerGridColumns), 0);
    // Entries start out hidden with tile -1, and a report skipped below simply keeps that state,
    // so the answer stays parallel to startTiles.
    std::vector<BattleMarkerPlace> places(startTiles.size());
    // The test comes before the decrement, so the unsigned index runs from size - 1 down to 0 and
    // an empty list never enters the loop. Later reports thereby get first pick of the tiles.
    for (std::size_t k = startTiles.size(); k-- > 0;) {
        const std::int32_t start = startTiles[k];
        if (start < 0 || start >= kMarkerGridRows * kMarkerGridColumns) continue;
        const std::int32_t tile = FreeTileNear(grid, start);
        // The claim has to be made before the next report is placed, since the grid is the only
        // thing that tells one search about the markers already set.
        Claim(grid, tile);
        places[k] = BattleMarkerPlace{true, tile, BattleMarkerRect(tile)};
    }
    return places;
}

// --- the screen ----------------------------------------------------------------------------

TBattleReportView::TBattleReportView(const TBattleReportView& other)
    : TDiplomacyMapView(other), fReports(other.fReports), fPlaces(other.fPlaces), fLocal(other.fLocal),
      fShown(other.fShown) {}

// The animation refers to this view, so it must go before the view does. After Free the key is
// already 0 and this does nothing; a copied view also starts with key 0, so destroying the copy
// leaves the original's blink running.
TBattleReportView::~TBattleReportView() { StopBlink(); }

void TBattleReportView::StopBlink() {
    // By its key: the animator may have freed the animation already.
    if (fBlinkKey != 0 && gAnimator && gAnimator->FindAnimation(fBlinkKey)) gAnimator->RemoveAnimation(fBlinkKey);
    // Clearing the key makes a repeated call harmless and makes Blinker() answer null.
    fBlinkKey = 0;
}

// Looks the animation up by key each time instead of keeping a pointer, which would dangle once
// the animator freed the object.
TIdleMeAnimation* TBattleReportView::Blinker() const {
    return fBlinkKey != 0 && gAnimator ? dynamic_cast<TIdleMeAnimation*>(gAnimator->FindAnimation(fBlinkKey)) : nullptr;
}

void TBattleReportView::FinishCreate(std::int32_t context) {
    TPicture::FinishCreate(context);
    InitMap();
    // Dark text on the band's paper: the result and the titles at 12 points, the place at
    // 14, the casualties at 10, each in its template's justification.
    const struct {
        const char* tag;
        std::int16_t size;
        std::int16_t justification;
    } styles[] = {{"resu", 12, -2}, {"loca", 14, -1}, {"fadm", 12, 0}, {"eadm", 12, 0}, {"fshp", 10, 0}, {"eshp", 10, 0}};
    for (const auto& style : styles) {
        TView* text = FindSubView(Tag(style.tag));
        if (!text) KV_NIL_POINTER();
        SetStaticText(text, 0, style.size, kTextCode, style.justification, nullptr);
    }
    std::vector<BattleReportRec> reports;
    if (const auto* army = dynamic_cast<const TArmyMgr*>(Services().armyMgr)) {
        // The store is numbered from 1 to Count() inclusive. The records are copied, so the screen
        // does not depend on the store after this loop.
        const TBattleReportStore& store = army->Reports();
        for (std::int32_t k = 1; k <= store.Count(); ++k) reports.push_back(*store.At(k));
    }
    // Comes after the text styles, because it already fills the band with the first visible
    // report. Without a simulation manager the player is taken as country 0.
    SetReports(std::move(reports), gSimMgr ? gSimMgr->fLocalPower : std::int16_t{0});

    SetIdleFrequency(2);
    StopBlink();
    if (gAnimator) {
        auto* blinker = new TIdleMeAnimation();
        // The key is stored in the view as well as given to the animation, because StopBlink and
        // Blinker can reach the animation only through it.
        fBlinkKey = TIdleMeAnimation::NextKey();
        blinker->IIdleMeAnimation(this, fBlinkKey);
    }

    if (auto* bar = dynamic_cast<TInfoBarText*>(FindSubView(Tag("curs")))) {
        gInfoBar = bar;
        bar->SetColors(0, 5);
        SetStaticText(bar, 0, 14, 4, kJustCenter, nullptr);
    }
    SetHelpText("");
    const struct {
        const char* tag;
        std::int16_t entry;
    } hovers[] = {{"fadm", 22}, {"fshp", 22}, {"fflg", 22}, {"eadm", 23}, {"eshp", 23}, {"eflg", 23},
                  {"loca", 24}, {"resu", 25}, {"prev", 26}, {"next", 27}, {"info", 28}, {"okay", 29},
                  {"quer", 30}};
    // Hover texts are optional: a tag without a view is passed over, unlike the styled texts
    // above, whose absence is reported.
    for (const auto& hover : hovers)
        if (TView* view = FindSubView(Tag(hover.tag))) view->SetHelpText(GetGameString(kReportTextList, hover.entry));
}

void TBattleReportView::Free() {
    StopBlink();
    TDiplomacyMapView::Free();
}

// Answers where the marker search begins. A result of -1 travels through SetReports to
// PlaceBattleMarkers, which then leaves the report hidden.
std::int32_t TBattleReportView::StartTile(const BattleReportRec& report) const {
    if (report.fKind == kLandBattle) {
        const ProvinceRec* province = gMapMgr ? gMapMgr->GetProvince(report.fLocation) : nullptr;
        return province ? province->fCapitalTile : -1;
    }
    const TZone* zone = FindZone(report.fLocation);
    if (!zone) return -1;
    // A negative centre tile means the zone has none, and its anchor tile stands in.
    return zone->fCentreTile >= 0 ? zone->fCentreTile : zone->fAnchorTile;
}

void TBattleReportView::SetReports(std::vector<BattleReportRec> reports, std::int16_t local) {
    std::vector<std::int32_t> tiles;
    tiles.reserve(reports.size());
    // The tiles must be gathered first, because the call below moves the reports out of this
    // vector.
    for (const BattleReportRec& report : reports) tiles.push_back(StartTile(report));
    SetReports(std::move(reports), local, tiles);
}

void TBattleReportView::SetReports(std::vector<BattleReportRec> reports, std::int16_t local,
                                   const std::vector<std::int32_t>& tiles) {
    fReports = std::move(reports);
    fLocal = local;
    // Only the reports the player may see get a place; a report whose place does not
    // exist gets none either.
    std::vector<std::int32_t> starts(fReports.size(), -1);
    // Reports beyond the end of a shorter tile list keep -1 and so stay hidden. With three reports
    // of which only the second involves the player, starts becomes -1, tile, -1 and report 2 is
    // shown first.
    for (std::size_t k = 0; k < fReports.size() && k < tiles.size(); ++k) {
        const BattleReportRec& report = fReports[k];
        if (gDeveloperMode || report.fSideA == local || report.fSideB == local) starts[k] = tiles[k];
    }
    fPlaces = PlaceBattleMarkers(starts);
    // Without this reset ShowReport would return early whenever the new first report had the same
    // number as the one shown from the old list, leaving the old texts in the band.
    fShown = 0;
    fIdleCount = 0;
    fBlink = false;
    const std::int32_t first = NextVisible(0);
    if (first > 0) {
        ShowReport(first);
    } else {
        // With no visible report there is nothing to step to or open, so these buttons are
        // disabled and hidden; "okay" is left alone so that the turn can go on.
        for (const char* tag : {"prev", "next", "info"})
            if (TView* button = FindSubView(Tag(tag))) {
                button->SetEnable(false, false);
                button->SetShown(false, true);
            }
    }
    ForceRedraw();
}

// Answers null for 0 and for numbers past the end, which lets callers pass fShown without testing
// it first. The pointer is valid until the next SetReports.
const BattleReportRec* TBattleReportView::Report(std::int32_t number) const {
    if (number < 1 || number > ReportCount()) return nullptr;
    return &fReports[static_cast<std::size_t>(number - 1)];
}

bool TBattleReportView::IsVisible(std::int32_t number) const {
    // The range test must come first, since Place() indexes the vector without checking.
    return number >= 1 && number <= ReportCount() && Place(number).visible;
}

std::int32_t TBattleReportView::PreviousVisible(std::int32_t number) const {
    // The start is held to one past the end, so with four reports a number of 9 begins the search
    // at 4.
    for (std::int32_t k = std::min(number, ReportCount() + 1) - 1; k >= 1; --k)
        if (IsVisible(k)) return k;
    return 0;
}

std::int32_t TBattleReportView::NextVisible(std::int32_t number) const {
    // A negative number is treated as 0, so the search begins at report 1; SetReports uses 0 to
    // find the first visible report.
    for (std::int32_t k = std::max(number, 0) + 1; k <= ReportCount(); ++k)
        if (IsVisible(k)) return k;
    return 0;
}

std::int16_t TBattleReportView::ResultFor(std::int32_t number) const {
    const BattleReportRec* report = Report(number);
    // fWinner holds 0 for side A and 1 for side B; a battle with another value has no winner and
    // counts as 0 for both sides.
    if (!report || (report->fWinner != 0 && report->fWinner != 1)) return 0;
    const std::int16_t winner = report->fWinner == 0 ? report->fSideA : report->fSideB;
    const std::int16_t loser = report->fWinner == 0 ? report->fSideB : report->fSideA;
    if (winner == fLocal) return 1;
    if (loser == fLocal) return -1;
    return 0;
}

std::int16_t TBattleReportView::FirstMarkerCell(std::int32_t number) const {
    const BattleReportRec* report = Report(number);
    if (!report) return 0;
    // Cells come in pairs for the blink: 0 and 1 for a battle the player won, 4 and 5 otherwise,
    // with 2 added for a merchant raid. A lost raid therefore uses 6 and 7, and a battle the
    // player took no part in looks like a lost one.
    const std::int16_t cell = ResultFor(number) == 1 ? 0 : 4;
    return static_cast<std::int16_t>(report->fKind == kMerchantRaid ? cell + 2 : cell);
}

std::int16_t TBattleReportView::CurrentMarkerCell() const { return fShownCell; }

void TBattleReportView::InvalidateMarker(std::int32_t number) {
    // Also absorbs number 0, so ShowReport can pass the previous number even when nothing was
    // shown yet.
    if (!IsVisible(number)) return;
    const Rect rect = Place(number).rect;
    InvalidateRect(&rect);
}

void TBattleReportView::ShowReport(std::int32_t number) {
    if (number == fShown || !IsVisible(number)) return;
    // Both places need repainting: the old marker falls back to its first cell and the new one
    // takes its second. The old one must be invalidated before fShown is overwritten.
    InvalidateMarker(fShown);
    InvalidateMarker(number);
    fShown = number;
    fShownCell = static_cast<std::int16_t>(FirstMarkerCell(number) + 1);
    ShowTexts(fReports[static_cast<std::size_t>(number - 1)], number);
}

void TBattleReportView::ShowTexts(const BattleReportRec& report, std::int32_t number) {
    std::string place;
    if (report.fKind == kLandBattle) {
        const ProvinceRec* province = gMapMgr ? gMapMgr->GetProvince(report.fLocation) : nullptr;
        const std::string name = province ? province->fName : std::string();
        const std::string owner = province ? CountryDisplayName(province->fOwner) : std::string();
        place = ExpandTextTemplate(GetGameString(kReportTextList, kLocationEntry), {std::string_view(name), owner}) + " ";
    } else if (const TZone* zone = FindZone(report.fLocation)) {
        zone->GetName(place);
    }
    if (auto* text = dynamic_cast<TStaticText*>(FindSubView(Tag("loca")))) text->SetText(place, true);

    // fFirstShown decides which side stands first in the band. The flags, titles and casualties
    // below follow it, and DrawMinorFlags repeats the same choice, so the two must stay in step.
    const bool aFirst = report.fFirstShown == 0;
    const std::int16_t first = aFirst ? report.fSideA : report.fSideB;
    const std::int16_t second = aFirst ? report.fSideB : report.fSideA;
    // A great power's flag is its own picture; a minor's picture is one for every minor, so
    // the view stands hidden and the report draws the minor's own flag in its place.
    for (const auto& [tag, country] : {std::pair{Tag("fflg"), first}, std::pair{Tag("eflg"), second}})
        if (auto* flag = dynamic_cast<TPicture*>(FindSubView(tag))) {
            flag->SetPicture(FlagPicture(country), true);
            flag->SetShown(country <= kMinorAbove, true);
        }

    const std::int16_t res = ResultFor(number);
    std::string result;
    // Raid and naval wording depends only on the player's result, while land wording also depends
    // on whether the player stands first. A player shown first who lost a land battle gets entry 2
    // - 1 = 1; shown second, 5 - 1 = 4.
    if (report.fKind == kMerchantRaid) result = GetGameString(kRaidTextList, static_cast<std::int16_t>(kRaidResult + res));
    else if (report.fKind == kNavalBattle) result = GetGameString(kRaidTextList, static_cast<std::int16_t>(kNavalResult + res));
    else
        result = GetGameString(kReportTextList,
                               static_cast<std::int16_t>((first == fLocal ? kFirstSideResult : kSecondSideResult) + res));
    const auto setText = [this](const char* tag, const std::string& text) {
        if (auto* view = dynamic_cast<TStaticText*>(FindSubView(Tag(tag)))) view->SetText(text, true);
    };
    setText("resu", result);
    setText("fadm", aFirst ? report.fTitleA : report.fTitleB);
    setText("fshp", aFirst ? report.fCasualtiesA : report.fCasualtiesB);
    setText("eadm", aFirst ? report.fTitleB : report.fTitleA);
    setText("eshp", aFirst ? report.fCasualtiesB : report.fCasualtiesA);

    const auto showButton = [this](const char* tag, bool on) {
        if (TView* button = FindSubView(Tag(tag))) {
            button->SetEnable(on, false);
            button->SetShown(on, true);
        }
    };
    // Each button appears only if a visible report lies in its direction, so a single visible
    // report shows neither.
    showButton("prev", PreviousVisible(number) > 0);
    showButton("next", NextVisible(number) > 0);
}

std::int32_t TBattleReportView::DoIdle(std::int32_t phase) {
    if (phase != 1) return 0;
    // After SetReports the fifteenth call chooses the second cell and turns the state on, and the
    // thirtieth goes back to the first cell. The state goes on flipping when no marker is visible,
    // but nothing is repainted then.
    if (++fIdleCount < kBlinkPeriod) return 0;
    fIdleCount = 0;
    // The marker takes the cell of the blink state, and is painted at once.
    fShownCell = static_cast<std::int16_t>(FirstMarkerCell(fShown) + (fBlink ? 0 : 1));
    fBlink = !fBlink;
    if (IsVisible(fShown)) {
        InvalidateMarker(fShown);
        Update();
    }
    return 0;
}

void TBattleReportView::DrawMarker(std::int32_t number, std::int16_t cell) {
    GWorldPtr strip = gMacViewMgr ? gMacViewMgr->fPictureWorlds[kMarkerWorld] : nullptr;
    if (!strip || !IsVisible(number)) return;
    // The strip is a row of 18-pixel squares, so cell 5 covers columns 90 up to 108.
    const Rect source{cell * kBattleMarkerSize, 0, (cell + 1) * kBattleMarkerSize, kBattleMarkerSize};
    CopyWorldPart(*this, strip, source, Place(number).rect, true);
}

void TBattleReportView::DrawBattleMarkers() {
    for (std::int32_t k = 1; k <= ReportCount(); ++k)
        if (k != fShown) DrawMarker(k, FirstMarkerCell(k));
    // The current marker is drawn last so that it lies on top where markers overlap, and it takes
    // the blink cell instead of its first cell.
    DrawMarker(fShown, fShownCell);
}

void TBattleReportView::Draw(const Rect& area) {
    // The map goes first because it would otherwise paint over the markers and flags.
    TDiplomacyMapView::Draw(area);
    DrawBattleMarkers();
    DrawMinorFlags();
}

void TBattleReportView::DrawMinorFlags() {
    const BattleReportRec* report = Report(fShown);
    if (!report) return;
    const bool aFirst = report->fFirstShown == 0;
    for (const auto& [tag, country] : {std::pair{Tag("fflg"), aFirst ? report->fSideA : report->fSideB},
                                       std::pair{Tag("eflg"), aFirst ? report->fSideB : report->fSideA}}) {
        TView* flag = FindSubView(tag);
        GWorldPtr strip = gMacViewMgr ? gMacViewMgr->fFlagStrip2 : nullptr;
        // Great powers are shown by their own flag views, and a number at or past kCountryCount
        // has no flag in the strip to copy.
        if (!flag || !strip || country <= kMinorAbove || country >= kCountryCount) continue;
        // The middle of the country's national flag in the strip the other screens draw flags from
        // (32 by 24 a flag), as large as the view.
        const Point at = flag->GetLocation();
        const Point size = flag->GetSize();
        // Crops the flag evenly on both sides. For country 7 and a view 24 by 16, the source
        // starts at 7 * 32 + 4 = 228 across and 4 down.
        const auto left = static_cast<std::int16_t>(country * kStripFlagWidth + (kStripFlagWidth - size.h) / 2);
        const auto top = static_cast<std::int16_t>((kStripFlagHeight - size.v) / 2);
        CopyWorldPart(*this, strip, Rect{left, top, static_cast<std::int16_t>(left + size.h), static_cast<std::int16_t>(top + size.v)},
                      Rect{at.h, at.v, static_cast<std::int16_t>(at.h + size.h), static_cast<std::int16_t>(at.v + size.v)}, true);
    }
}

std::int32_t TBattleReportView::ReportAt(Point point) const {
    for (std::int32_t k = 1; k <= ReportCount(); ++k) {
        if (!IsVisible(k)) continue;
        const Rect& r = Place(k).rect;
        // The right and bottom edges lie outside, so a marker answers for exactly 18 columns and
        // 18 rows.
        if (point.h >= r.left && point.h < r.right && point.v >= r.top && point.v < r.bottom) return k;
    }
    return 0;
}

void TBattleReportView::DoMouseCommand(Point point, InputEventRecord*, std::int32_t, std::int32_t) {
    if (const std::int32_t number = ReportAt(point); number > 0) ShowReport(number);
}

// The book puts side A on the left and side B on the right whatever fFirstShown says, unlike the
// band on the map screen. From a successful build on, this method must free the window on each way
// out.
void TBattleReportView::ShowDetails() {
    const BattleReportRec* report = Report(fShown);
    if (!report) return;
    TWindow* window = BuildTemplateWindow(kDetailWindow);
    if (!window) return;
    auto* left = dynamic_cast<TBattleUnitsView*>(window->FindSubView(Tag("page")));
    auto* right = dynamic_cast<TBattleUnitsView*>(window->FindSubView(Tag("pagf")));
    auto* book = dynamic_cast<TBattleDetailBook*>(window->FindSubView(Tag("DLOG")));
    auto* leftFlag = dynamic_cast<TPicture*>(window->FindSubView(Tag("flgL")));
    auto* rightFlag = dynamic_cast<TPicture*>(window->FindSubView(Tag("flgR")));
    TView* leftName = window->FindSubView(Tag("natL"));
    TView* rightName = window->FindSubView(Tag("natR"));
    // The seven views are checked together before anything is filled in, so an incomplete window
    // is freed without being posed.
    if (!left || !right || !book || !leftFlag || !rightFlag || !leftName || !rightName) {
        KV_NIL_POINTER();
        window->Free();
        return;
    }
    FillDetailBook(*book, *left, *right, *report);
    leftFlag->SetPicture(static_cast<std::int16_t>(kBannerPicture + report->fSideA), false);
    rightFlag->SetPicture(RightBanner(report->fSideB), false);
    for (const auto& [view, title] : {std::pair{leftName, &report->fTitleA}, std::pair{rightName, &report->fTitleB}}) {
        SetDropShadowTextStyle(view, 0, 14, 4, 5);
        if (auto* text = dynamic_cast<TStaticText*>(view)) {
            text->SetJustification(kJustCenter, false);
            text->SetText(*title, false);
        }
    }
    PoseAndFreeWindow(window);
}

// The four buttons are handled here and not passed on; other events, and clicks without a source,
// go to the map view.
void TBattleReportView::DoEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data) {
    if (eventNumber == kClickEvent && source) {
        const std::int32_t tag = source->GetId();
        if (tag == Tag("prev")) {
            if (const std::int32_t k = PreviousVisible(fShown); k > 0) ShowReport(k);
            return;
        }
        if (tag == Tag("next")) {
            if (const std::int32_t k = NextVisible(fShown); k > 0) ShowReport(k);
            return;
        }
        if (tag == Tag("info")) {
            ShowDetails();
            return;
        }
        if (tag == Tag("okay")) {
            if (ITurnEngine* engine = TurnEngine()) engine->PostNextPhase();
            return;
        }
    }
    TDiplomacyMapView::DoEvent(eventNumber, source, data);
}

// --- the swapper ---------------------------------------------------------------------------

TView* TSwapperDaddyView::ShowChild(std::int32_t tag) {
    // Asking again for the current tag moves nothing and only looks the child up.
    if (tag == fShown) return FindSubView(tag);
    TView* shown = nullptr;
    TSubViewIterator it(this);
    for (TView* child = it.First(); it.More(); child = it.Next()) {
        if (child->GetId() == tag) {
            shown = child;
            child->SetLocation(Point{0, 0}, true);
        } else {
            child->SetLocation(kAway, false);
        }
    }
    // The tag is stored even if no child carries it. The others have then been moved away, and
    // asking for the same tag again answers null without moving anything.
    fShown = tag;
    return shown;
}
