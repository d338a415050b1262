/*
 * Draws two battle reports: a paged one with a worded summary and unit bars, and a single-page one
 * with the winner, the loser and their losses. SetReport totals both unit lists, words the summary
 * and fixes the page ranges that DoEvent steps through and Draw reads. Page 0 is the summary, made
 * of text views; side A's unit pages follow and then side B's, painted by Draw. Both views read
 * their record through a pointer while drawing, so it must stay alive as long as they show it.
 */
#include "screens/battle/CombatReports.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "economy/Country.h"
#include "framework/StaticText.h"
#include "framework/TextStyles.h"
#include "framework/WorldRows.h"
#include "framework/Random.h"
#include "gfx/QuickDraw.h"
#include "map/MapMgr.h"
#include "map/WorldHooks.h"
#include "military/MilitaryTexts.h"
#include "port/pixel/Palette.h"
#include "port/plat/Failure.h"
#include "screens/MacViewMgr.h"
#include "screens/ViewMgr.h"
#include "screens/toolbar/BarDrawing.h"
#include "services/GameObjects.h"
#include "services/StringSource.h"

KV_IMPLEMENT_CLASS(TCombatReportView, TPicture)
KV_IMPLEMENT_CLASS(TStratReportView, TView)

namespace {

constexpr std::int32_t kClickEvent = 10;

constexpr std::int16_t kUnitTypeList = 10007;
constexpr std::int16_t kTitleList = 10013;
constexpr std::int16_t kOutcomeList = 10014;
constexpr std::int16_t kLossList = 10015;
constexpr std::int16_t kNounList = 10016;
constexpr std::int16_t kOwnAdjectiveList = 10017;
constexpr std::int16_t kOtherAdjectiveList = 10018;
// Random word choices run from 0 to 5, so the noun list and both adjective lists need six entries
// from 0.
constexpr std::int16_t kWordChoices = 6;
// The query window's list, whose entry 7 words its close button.
constexpr std::int16_t kQueryList = 10071;
constexpr std::int16_t kCloseEntry = 7;
constexpr std::int32_t kCloseButtonTag = 0x20202020; // "    "
constexpr pixel::Rgb kButtonFace{222, 214, 196};

constexpr std::int16_t kReportFont = 3;
constexpr std::int16_t kBold = 1;
constexpr std::int16_t kPlain = 0;
constexpr std::int16_t kBlack = 255;

// The report strip (picture world 2: picture 802) and its cells.
constexpr std::size_t kReportStripWorld = 2;
constexpr Rect kBarGround{0, 0, 217, 6};
constexpr Rect kScale{0, 6, 172, 16};
constexpr std::int16_t kCellTop = 18;
constexpr std::int16_t kCellBottom = 23;
constexpr std::int16_t kMarkerWidth = 5;
// The nation colours of the bar: what the unit has and what it lost.
constexpr std::int16_t kStrengthColour = 52;
constexpr std::int16_t kLossColour = 51;
// The part of the window the unit pages cover.
constexpr Rect kPageArea{4, 159, 225, 329};

// The array parameter takes exactly four characters and the terminator, so a tag of another length
// does not compile.
constexpr std::int32_t Tag(const char (&text)[5]) { return MakeId(text); }

// An id without a country object gives an empty name, and the surrounding text is still built.
std::string CountryName(std::uint8_t id) {
    auto* country = dynamic_cast<TCountry*>(CountryObject(id));
    return country ? country->GetName() : std::string();
}

struct SideTotals {
    std::int16_t count = 0;
    std::int64_t strength = 0;
    std::int64_t losses = 0;
};

// Adds up a unit list that ends at an entry of type kEndOfUnits rather than by a length. A null
// list gives zero totals, and counting stops at INT16_MAX so that the count cannot overflow.
SideTotals Totals(const TCombatUnitEntry* units) {
    SideTotals totals;
    if (!units) return totals;
    for (const TCombatUnitEntry* unit = units; unit->type != TCombatUnitEntry::kEndOfUnits && totals.count < INT16_MAX;
         ++unit) {
        ++totals.count;
        totals.strength += unit->strength;
        totals.losses += unit->losses;
    }
    // Losses are held to the side's whole strength, so the percentage taken from these totals
    // cannot pass 100.
    totals.losses = std::min(totals.losses, totals.strength);
    return totals;
}

// "<name>'s <adjective> <noun>": the local player's side gets its own adjectives.
std::string SideWords(std::uint8_t country) {
    const bool own = LocalGreatPower() >= 0 && country == LocalGreatPower();
    // The two draws are separate statements to fix their order, adjective before noun; within the
    // long sum below the order of evaluation would not be guaranteed. Each call uses up two
    // numbers of the game's random sequence, so setting the same report again can word it
    // differently.
    const auto adjective = static_cast<std::int16_t>(GameRandom() % kWordChoices);
    const auto noun = static_cast<std::int16_t>(GameRandom() % kWordChoices);
    return CountryName(country) + "'s " + GetGameString(own ? kOwnAdjectiveList : kOtherAdjectiveList, adjective) + " " +
           GetGameString(kNounList, noun);
}

std::string EntryName(const TCombatUnitEntry& unit) {
    // The name field may be filled to its last byte without a terminator, so the length search
    // stops at the field's size.
    return std::string(unit.name, strnlen(unit.name, sizeof unit.name));
}

// A missing view is reported here and also answered as null, so callers still test the result
// before using it.
TStaticText* Required(TView& holder, std::int32_t tag) {
    auto* view = dynamic_cast<TStaticText*>(holder.FindSubView(tag));
    if (!view) KV_NIL_POINTER();
    return view;
}

GWorldPtr ReportStrip() { return gMacViewMgr ? gMacViewMgr->fPictureWorlds[kReportStripWorld] : nullptr; }

Rect Box(int left, int top, int right, int bottom) {
    return Rect{static_cast<std::int16_t>(left), static_cast<std::int16_t>(top), static_cast<std::int16_t>(right),
                static_cast<std::int16_t>(bottom)};
}

// A pen 1 wide and 4 high drawn from x0 to x1 along row y: the columns between them, both
// ends included, rows y .. y + 3.
void BarStroke(int x0, int x1, int y) {
    // The ends may come in either order, and equal ends still paint one column. The extra 1 is
    // there because a rectangle's right edge is not painted.
    const Rect stroke = Box(std::min(x0, x1), y, std::max(x0, x1) + 1, y + 4);
    PaintRect(&stroke);
}

} // namespace

// Picks title entry 0 to 4 by the weaker side, one step for each 2000 points: strengths 5000 and
// 9000 give 2, and 8000 or more on both sides gives 4. A great army against a small one is thus
// still a small battle.
std::int16_t CombatTitleSize(std::int64_t strengthA, std::int64_t strengthB) {
    return static_cast<std::int16_t>(std::clamp<std::int64_t>(std::min(strengthA, strengthB) / 2000, 0, 4));
}

std::int16_t CombatOutcome(std::int64_t lossesA, std::int64_t lossesB) {
    // Zero losses on side A count as 1 to avoid dividing by zero. Losses of 400 and 1000 give 2.5,
    // which is cut to 2; ratios from 1.5 up to 2 give 1, and the result stops at 6. Lower ratios,
    // including those where side A lost more, give 0.
    const double ratio = static_cast<double>(lossesB) / static_cast<double>(lossesA == 0 ? 1 : lossesA);
    if (!(ratio >= 1.5)) return 0;
    return static_cast<std::int16_t>(std::min(ratio, 6.0));
}

std::int16_t CombatLossBand(std::int64_t losses, std::int64_t strength) {
    // A side without strength falls into the lowest band, which also avoids dividing by zero.
    if (strength <= 0) return 0;
    static constexpr std::int64_t kBounds[] = {5, 15, 30, 50, 99, 200};
    // The whole percentage is cut down, not rounded, and each bound belongs to its own band.
    // Losses of 130 from 800 give 16, which is past 15 and so falls into band 2; exactly 15 would
    // be band 1.
    const std::int64_t percent = 100 * losses / strength;
    for (std::int16_t band = 0; band < 6; ++band)
        if (kBounds[band] >= percent) return band;
    return 5;
}

// --- the combat report ------------------------------------------------------------------------

void TCombatReportView::SetReport(const TCombatReportRecord* report) {
    // Only the pointer is kept, and Draw reads the units through it. A null report stops here with
    // the old texts and page numbers left as they are, and Draw then paints no unit page.
    fReport = report;
    if (!report) return;
    const SideTotals a = Totals(report->unitsA);
    const SideTotals b = Totals(report->unitsB);
    fCountA = a.count;
    // The added 1 reserves page 0 for the summary, so side A's units begin on page 1 and side B's
    // on fFirstPageB.
    fFirstPageB = static_cast<std::int16_t>((a.count + 3) / kUnitsPerPage + 1);
    fCountB = b.count;
    fLastPage = static_cast<std::int16_t>((b.count + 2) / kUnitsPerPage + fFirstPageB);

    if (TStaticText* title = Required(*this, Tag("titl")))
        title->SetText(GetGameString(kTitleList, CombatTitleSize(a.strength, b.strength)) + " Report", true);
    if (TStaticText* summary = Required(*this, Tag("repo"))) {
        std::string text = SideWords(report->sideA) + "\n";
        text += GetGameString(kOutcomeList, CombatOutcome(a.losses, b.losses)) + "\n";
        text += SideWords(report->sideB);
        summary->SetText(text, true);
    }
    if (TStaticText* losses = Required(*this, Tag("loss"))) {
        std::string text = "Losses\n";
        text += CountryName(report->sideA) + ": " + GetGameString(kLossList, CombatLossBand(a.losses, a.strength)) + "\n";
        text += CountryName(report->sideB) + ": " + GetGameString(kLossList, CombatLossBand(b.losses, b.strength)) + "\n";
        losses->SetText(text, true);
    }
    fPage = 0;
    ShowPageNumber();
}

void TCombatReportView::ShowPageNumber() {
    // Pages count from 0 inside and from 1 on screen: fPage 0 with fLastPage 3 reads "Page 1 of
    // 4".
    if (auto* page = dynamic_cast<TStaticText*>(FindSubView(Tag("page"))))
        page->SetText("Page " + std::to_string(fPage + 1) + " of " + std::to_string(fLastPage + 1), true);
}

// The summary is made of subviews while the unit pages are painted by Draw in the same window, so
// these texts must be hidden whenever fPage is not 0.
void TCombatReportView::ShowSummary(bool shown) {
    for (const std::int32_t tag : {Tag("titl"), Tag("repo"), Tag("loss"), Tag("orde")})
        if (TView* text = FindSubView(tag)) text->SetShown(shown, true);
}

void TCombatReportView::DoEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data) {
    if (eventNumber == kClickEvent) {
        const std::int32_t tag = source ? source->GetId() : kBlankId;
        if (tag == Tag("pgup") || tag == Tag("pgdn")) {
            TView* up = FindSubView(Tag("pgup"));
            TView* down = FindSubView(Tag("pgdn"));
            if (!up || !down) {
                KV_NIL_POINTER();
            } else if (tag == Tag("pgup")) {
                // Going back from page 1 returns to the summary and hides "pgup", as nothing comes
                // before it. "pgdn" is shown again after each step back, because the last page may
                // have hidden it.
                if (fPage > 1) {
                    --fPage;
                } else {
                    fPage = 0;
                    ShowSummary(true);
                    up->SetShown(false, true);
                }
                down->SetShown(true, true);
            } else {
                if (fPage == 0) {
                    fPage = 1;
                    ShowSummary(false);
                    up->SetShown(true, true);
                } else if (fPage < fLastPage) {
                    ++fPage;
                }
                // Tested after the step, so "pgdn" disappears on arrival at the last page, even if
                // that is page 1.
                if (fPage == fLastPage) down->SetShown(false, true);
            }
            InvalidateRect(&kPageArea);
        }
        ShowPageNumber();
    }
    // The base class receives the event in each case, page buttons included.
    TPicture::DoEvent(eventNumber, source, data);
}

void TCombatReportView::Draw(const Rect& area) {
    TPicture::Draw(area);
    if (fPage == 0 || !fReport) return;
    // Unit pages below fFirstPageB belong to side A and the rest to side B. The index of the first
    // unit is counted from the start of that side's own pages.
    const bool sideA = fPage < fFirstPageB;
    const TCombatUnitEntry* units = sideA ? fReport->unitsA : fReport->unitsB;
    const int first = (fPage - (sideA ? 1 : fFirstPageB)) * kUnitsPerPage;
    const int end = sideA ? fCountA : fCountB;

    PenNormal();
    UseTextStyleFull(kBold, 12, kBlack, kReportFont);
    MoveTo(6, 176);
    DrawString(CountryName(sideA ? fReport->sideA : fReport->sideB));
    UseTextStyleFull(kPlain, 9, kBlack, kReportFont);
    if (!units) return;
    std::int16_t y = 192;
    // Stops at the side's last unit or at a full page, whichever comes first. Each unit takes 32
    // pixels, so their baselines run 192, 224, 256 and so on.
    for (int i = first; i >= 0 && i < end && i < first + kUnitsPerPage; ++i, y = static_cast<std::int16_t>(y + 32))
        DrawUnit(units[i], y);
    // DrawUnit changes the pen colour and back colour, and this leaves a known back colour and a
    // normal pen for what is drawn next.
    SetBackColorValue(PmBackColor(kBarBackIndex));
    PenNormal();
}

void TCombatReportView::DrawUnit(const TCombatUnitEntry& unit, std::int16_t y) {
    RGBForeColor(pixel::PaletteIndexValue(kBlack));
    MoveTo(6, y);
    DrawString(EntryName(unit) + " (" + GetGameString(kUnitTypeList, unit.type) + ")");

    GWorldPtr strip = ReportStrip();
    SetBackColorValue(PmBackColor(kBarBackIndex));
    CopyToView(*this, strip, kBarGround, Box(6, y + 2, 223, y + 7));

    // 3/7 of a pixel a point; the ends are kept within the view (the bar is cut to it anyway).
    const auto inView = [this](std::int64_t x) { return static_cast<int>(std::clamp<std::int64_t>(x, -1, fSize.h)); };
    // The bar begins at column 7. A strength of 350 gives 3 * 350 / 7 = 150 and ends at 157;
    // losses of 140 give 60, so the loss stroke runs from 157 back to 97.
    const std::int64_t strengthEnd = 7 + 3 * std::int64_t{unit.strength} / 7;
    TViewMgr::SetForeColorFor(kStrengthColour);
    BarStroke(7, inView(strengthEnd), y + 3);
    TViewMgr::SetForeColorFor(kLossColour);
    // Drawn over the strength stroke, so it must come second; what keeps the strength colour is
    // what the unit has left. Even without losses one column at the end takes the loss colour.
    BarStroke(inView(strengthEnd), inView(strengthEnd - 3 * std::int64_t{unit.losses} / 7), y + 3);
    TViewMgr::SetForeColorFor(0);
    RGBForeColor(pixel::PaletteIndexValue(kBlack));

    CopyWorldPart(*this, strip, kScale, Box(6, y + 8, 178, y + 18), true);
    // The level cell is 2v - 24 wide: a level below 13 has no cell to show.
    const int levelWidth = 2 * unit.level - 24;
    if (unit.level != 0 && levelWidth > 0)
        CopyWorldPart(*this, strip, Box(0, kCellTop, levelWidth, kCellBottom), Box(31, y + 11, 2 * unit.level + 7, y + 19),
                      true);
    // The marker is a fixed cell of 5 columns, shown for a nonzero value whatever its size.
    if (unit.marker != 0)
        CopyWorldPart(*this, strip, Box(0, kCellTop, kMarkerWidth, kCellBottom), Box(124, y + 11, 129, y + 19), true);
    SetBackColorValue(PmBackColor(kBarBackIndex));
}

// --- the strategic report ----------------------------------------------------------------------

void TStratReportView::DrawCloseButton() {
    // The button that closes the report is a plain control that draws nothing of its own:
    // the page shows it as a raised plate with its word, "Close" as the query window says it.
    TView* button = FindSubView(kCloseButtonTag);
    if (!button) return;
    Rect frame;
    button->GetFrame(frame);
    RGBForeColor(pixel::RgbValue(kButtonFace));
    PaintRect(&frame);
    RGBForeColor(pixel::PaletteIndexValue(0));
    const Rect lit{frame.left, frame.top, frame.right, static_cast<std::int16_t>(frame.top + 1)};
    const Rect litSide{frame.left, frame.top, static_cast<std::int16_t>(frame.left + 1), frame.bottom};
    PaintRect(&lit);
    PaintRect(&litSide);
    RGBForeColor(pixel::PaletteIndexValue(kBlack));
    FrameRect(&frame);
    // The style must be set before StringWidth, which measures in the current font.
    UseTextStyleFull(kBold, 10, kBlack, kReportFont);
    const std::string word = GetGameString(kQueryList, kCloseEntry);
    // Centres the word: in a frame from 100 to 160 a word 30 wide starts at (260 - 30) / 2 = 115.
    MoveTo(static_cast<short>((frame.left + frame.right - StringWidth(word)) / 2), static_cast<short>(frame.top + 18));
    DrawString(word);
}

void TStratReportView::Draw(const Rect& area) {
    RGBForeColor(pixel::PaletteIndexValue(0));
    PaintRect(&area);
    // Drawn before the record is tested, so a page without a record still shows its close button.
    DrawCloseButton();
    // Set again here because DrawCloseButton returns before setting a style when the button is
    // missing.
    UseTextStyleFull(kBold, 10, kBlack, kReportFont);
    if (!fRecord) return;
    std::string province;
    if (gMapMgr) gMapMgr->GetProvinceName(fRecord->province, province);
    MoveTo(12, 64);
    DrawString("Battle of " + province);
    MoveTo(12, 80);
    DrawString("Winner: " + CountryName(fRecord->winner));
    std::int16_t y = 96;
    // Captures y by reference, so each list moves the text position on for what follows. Unit
    // types without losses take no line.
    const auto lossLines = [&y](const std::array<std::int16_t, TStratReportRecord::kUnitTypes>& losses) {
        UseTextStyleFull(kPlain, 10, kBlack, kReportFont);
        for (std::int16_t type = 0; type < TStratReportRecord::kUnitTypes; ++type) {
            const std::int16_t count = losses[static_cast<std::size_t>(type)];
            if (count == 0) continue;
            MoveTo(12, y);
            DrawString(std::to_string(count) + " " + UnitTypeNameForCount(type, count));
            y = static_cast<std::int16_t>(y + 16);
        }
    };
    lossLines(fRecord->winnerLosses);
    // The loss lines have switched to the plain style, so the heading needs bold again.
    UseTextStyleFull(kBold, 10, kBlack, kReportFont);
    // Leaves a blank line before the loser. Two winner lines at 96 and 112 leave y at 128, so the
    // heading stands at 144 and the loser's losses start at 160.
    y = static_cast<std::int16_t>(y + 16);
    MoveTo(12, y);
    DrawString("Loser: " + CountryName(fRecord->loser));
    y = static_cast<std::int16_t>(y + 16);
    lossLines(fRecord->loserLosses);
}
