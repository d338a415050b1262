/*
 * Runs the ministers' desk windows and the report books opened from them. A click on a desk
 * reaches TMinisterView::DoEvent, which hands the source's tag to the minister's DoIcon; that
 * swaps the open book for another template, or closes the desk and moves the game to another
 * phase. A book that needs figures or a page count ahead of time gathers them before
 * TBookView::FinishCreate, because that call already shows the first page through the virtual
 * ShowPage. Each ShowPage override sets the corners through the base, clears the old page, adds
 * fresh subviews and asks for a redraw.
 */
#include "screens/diplomacy/MinisterViews.h"

#include <algorithm>
#include <utility>

#include "ai/Minister.h"
#include "economy/City.h"
#include "economy/Country.h"
#include "economy/GreatPower.h"
#include "economy/Tables.h"
#include "economy/TradeMgr.h"
#include "engine/SimMgr.h"
#include "framework/Failure.h"
#include "framework/StaticText.h"
#include "framework/TextStyles.h"
#include "host/DisplayMgr.h"
#include "screens/MacViewMgr.h"
#include "screens/toolbar/IconBar.h"
#include "services/GameObjects.h"
#include "services/Services.h"
#include "services/StringSource.h"
#include "services/Text.h"
#include "services/TurnEngine.h"

KV_IMPLEMENT_CLASS(TRearFloatWindow, TFloatWindow)
KV_IMPLEMENT_CLASS(TMinisterView, TView)
KV_IMPLEMENT_CLASS(TForeignMinisterView, TMinisterView)
KV_IMPLEMENT_CLASS(TDefenseMinisterView, TMinisterView)
KV_IMPLEMENT_CLASS(TInteriorMinisterView, TMinisterView)
KV_IMPLEMENT_CLASS(TBookView, TNoHilitePicture)
KV_IMPLEMENT_CLASS(TExportsView, TBookView)
KV_IMPLEMENT_CLASS(TMerchantMarineView, TBookView)
KV_IMPLEMENT_CLASS(TMiniDealBookView, TBookView)
KV_IMPLEMENT_CLASS(TNotesBookView, TBookView)
KV_IMPLEMENT_CLASS(TForeignNotesView, TNotesBookView)
KV_IMPLEMENT_CLASS(TDefenseNotesView, TNotesBookView)
KV_IMPLEMENT_CLASS(TInteriorNotesView, TNotesBookView)
KV_IMPLEMENT_CLASS(TTreasuriesView, TBookView)

namespace {

// Great power ids run from 0 to 6. The same number indexes the seven-entry arrays and is passed to
// CountryObject, GreatPowerCountry and CountryDisplayName.
constexpr std::int16_t kPowers = 7;
// Country ids run from 0 to 22. The value 23 also ends the list of spread starts, so the last
// spread has an upper bound like the others.
constexpr std::int16_t kAllCountries = 23;
constexpr std::int16_t kNoReportList = 10045;
constexpr std::int16_t kNoReportEntry = 18;
// Picture number of power 0's flag; the power's id is added, so power 3 shows picture 8703.
constexpr std::int16_t kFirstPowerFlag = 8700;
// Picture number of commodity 0's icon; commodity 16 shows picture 716.
constexpr std::int16_t kFirstCommodityIcon = 700;
constexpr std::int32_t kLeftCorner = MakeId("lcor");
constexpr std::int32_t kRightCorner = MakeId("rcor");

// The book templates each minister opens.
constexpr std::int16_t kPriceBook = 8990;
constexpr std::int16_t kMerchantMarineBook = 8940;
constexpr std::int16_t kDealBook = 8950;
constexpr std::int16_t kExportsBook = 8960;
constexpr std::int16_t kForeignNotes = 8930;
constexpr std::int16_t kDefenseNotes = 9610;
constexpr std::int16_t kInteriorNotes = 9710;
constexpr std::int16_t kTreasuriesBook = 9720;

// Without a turn engine the answer is false for any id, so the books then list no countries.
bool Alive(std::int16_t country) { return TurnEngine() && TurnEngine()->IsCountryAlive(country); }

std::array<bool, kPowers> AlivePowers() {
    std::array<bool, kPowers> alive{};
    for (std::int16_t g = 0; g < kPowers; ++g) alive[static_cast<std::size_t>(g)] = Alive(g);
    return alive;
}

// Gives -1 while there is no game manager, so callers must not use the result as an array index
// unchecked.
std::int16_t LocalPower() { return gSimMgr ? gSimMgr->fLocalPower : std::int16_t{-1}; }

void SetGamePhase(std::int32_t phase) {
    if (gSimMgr) gSimMgr->SetPhase(phase);
}

// A battle report of this turn in which the country fought on either side.
bool HasBattleReportOf(std::int16_t country) {
    const IArmyMgr* army = Services().armyMgr;
    // A negative country is what LocalPower gives without a game manager; it is turned away here
    // and so matches no report.
    if (!army || country < 0) return false;
    for (std::int32_t n = 0; n < army->BattleReportCount(); ++n) {
        TBattleReportNews report;
        if (army->BattleReportAt(n, report) && (report.firstCountry == country || report.secondCountry == country))
            return true;
    }
    return false;
}

} // namespace

// --- the minister windows ---------------------------------------------------------------------

bool TMinisterView::GameBusy() { return !gSimMgr || gSimMgr->IsOutsideMapPhase(); }

// The cast gives null when there is no such object or it is not a TCountry, so a reader of
// fCountry must allow for null.
void TMinisterView::SetCountry(std::int16_t country) { fCountry = dynamic_cast<TCountry*>(CountryObject(country)); }

void TMinisterView::FreeDisplay() {
    if (TView* display = FindSubView(MakeId("disp"))) display->Free();
}

// The old book must go first: the new one is itself a window of kind 99, and dismissing afterwards
// would close it as well.
void TMinisterView::CloseAndBlit(std::int16_t number) {
    GoBack();
    if (gMacViewMgr) gMacViewMgr->OpenTemplateWindow(number);
}

void TMinisterView::GoBack() {
    if (gDisplayMgr) gDisplayMgr->DismissKind99Windows();
}

void TMinisterView::FinishCreate(std::int32_t context) {
    TView::FinishCreate(context);
    // SetCountry is virtual, so a derived view's version runs here, after the base view has
    // finished its own creation.
    SetCountry(LocalPower());
}

// The books are dismissed first because GoBack is a member call and must run while this view still
// exists; closing the window is the last step.
void TMinisterView::CloseOwnWindow() {
    GoBack();
    if (TWindow* window = GetWindow()) window->CloseAndFree();
}

void TMinisterView::DoEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data) {
    const std::int32_t tag = source ? source->GetId() : 0;
    if (eventNumber == kEventPicture && tag == MakeId("back")) {
        GoBack();
        return;
    }
    if (eventNumber == kEventPicture && tag == MakeId("okay")) {
        CloseOwnWindow();
        // Leaving at once matters here: falling through would call TView::DoEvent on a view whose
        // window has just been closed and freed.
        return;
    }
    if (eventNumber == kEventTemplateButton && source) {
        // DoIcon may close this view's own window, so nothing of the view is used after it
        // returns.
        DoIcon(tag);
        return;
    }
    TView::DoEvent(eventNumber, source, data);
}

bool TMinisterView::HandleMouseUp(Point point, InputEventRecord* event, std::int32_t a, std::int32_t b) {
    // "okay" is looked up inside "back", not directly in this view. If either is absent nothing is
    // hidden, and the mouse-up still goes on to the base class.
    if (TView* back = FindSubView(MakeId("back")))
        if (TView* okay = back->FindSubView(MakeId("okay")); okay && okay->IsShown()) okay->SetShown(false, true);
    return TView::HandleMouseUp(point, event, a, b);
}

void TForeignMinisterView::LeaveForGlobe() {
    // The test comes before anything is closed, so a refused request leaves the desk and its book
    // as they were. GameBusy also answers true without a game manager.
    if (GameBusy()) return;
    CloseOwnWindow();
    // SetGamePhase is a free function that touches only the game manager, so it may still run
    // after the window and this view are gone.
    SetGamePhase(kOptPhDiplomacy);
}

void TForeignMinisterView::DoIcon(std::int32_t tag) {
    switch (tag) {
    case MakeId("deal"): CloseAndBlit(kDealBook); break;
    case MakeId("expo"): CloseAndBlit(kExportsBook); break;
    case MakeId("merc"): CloseAndBlit(kMerchantMarineBook); break;
    case MakeId("pric"): CloseAndBlit(kPriceBook); break;
    case MakeId("recc"): CloseAndBlit(kForeignNotes); break;
    case MakeId("glob"): LeaveForGlobe(); break;
    default: break;
    }
}

void TDefenseMinisterView::DoIcon(std::int32_t tag) {
    switch (tag) {
    case MakeId("recc"): CloseAndBlit(kDefenseNotes); break;
    case MakeId("cann"):
        // The report is looked for before the busy test, so a player without a battle gets the
        // message even while a turn step is under way. With a report but a busy game the click
        // does nothing.
        if (!HasBattleReportOf(LocalPower())) {
            if (IViewMgr* views = Services().viewMgr) views->ShowMessage(GetGameString(kNoReportList, kNoReportEntry));
        } else if (!GameBusy()) {
            CloseOwnWindow();
            SetGamePhase(kOptPhStratBatReport);
        }
        break;
    default: break;
    }
}

void TInteriorMinisterView::DoIcon(std::int32_t tag) {
    switch (tag) {
    case MakeId("recc"): CloseAndBlit(kInteriorNotes); break;
    case MakeId("trea"): CloseAndBlit(kTreasuriesBook); break;
    case MakeId("tran"):
        // As with the globe, the busy test precedes the closing, and the phase changes only after
        // the window is closed.
        if (GameBusy()) break;
        CloseOwnWindow();
        SetGamePhase(kOptPhTransport);
        break;
    default: break;
    }
}

// --- the books --------------------------------------------------------------------------------

void TBookView::FinishCreate(std::int32_t context) {
    // The corners must be known before ShowPage runs below, because ClearPage spares exactly these
    // two pointers and would free the corners if they were still null.
    fLeftCorner = FindSubView(kLeftCorner);
    fRightCorner = FindSubView(kRightCorner);
    if (!fLeftCorner || !fRightCorner) KV_NIL_POINTER();
    TNoHilitePicture::FinishCreate(context);
    // This virtual call draws the first page, so a derived class must have its data, fPageCount
    // and fCurrentPage ready before it calls this method.
    ShowPage(fCurrentPage);
}

void TBookView::ShowPage(std::int16_t page) {
    fCurrentPage = page;
    // Pages turn in twos and the page number is the left one of the spread. With fPageCount 6 the
    // spreads are 0, 2 and 4: page 0 offers only the right corner, page 2 both, page 4 only the
    // left. A count of 0 offers neither.
    const bool left = page != 0;
    const bool right = page + 2 < fPageCount;
    if (fLeftCorner) {
        fLeftCorner->SetEnable(left, false);
        fLeftCorner->SetShown(left, false);
    }
    if (fRightCorner) {
        fRightCorner->SetEnable(right, false);
        fRightCorner->SetShown(right, false);
    }
}

void TBookView::ClearPage() {
    // The views are gathered first and freed in a second loop, so the subview list does not change
    // under the iterator.
    std::vector<TView*> pageViews;
    TSubViewIterator it(this);
    for (TView* sub = it.First(); it.More(); sub = it.Next())
        if (sub != fLeftCorner && sub != fRightCorner) pageViews.push_back(sub);
    for (TView* view : pageViews) view->Free();
}

void TBookView::DoEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data) {
    if (eventNumber != kEventPicture) {
        TNoHilitePicture::DoEvent(eventNumber, source, data);
        return;
    }
    // The source is compared by pointer and the page limits are the same as in ShowPage. The turn
    // may rebuild the page in the middle of this event, since ClearPage keeps the corner that sent
    // it.
    if (source && source == fLeftCorner && fCurrentPage > 0) {
        ShowPage(static_cast<std::int16_t>(fCurrentPage - 2));
        ForceRedraw();
        return;
    }
    if (source && source == fRightCorner && fCurrentPage + 2 < fPageCount) {
        ShowPage(static_cast<std::int16_t>(fCurrentPage + 2));
        ForceRedraw();
        return;
    }
    // Nothing of this view is used after its window goes.
    if (TWindow* window = GetWindow()) window->CloseAndFree();
}

// With all seven alive, powers 0 to 2 stand at h 39 and v 36, 92 and 148, and powers 3 to 6 at h
// 207 and v 36, 92, 148 and 204.
std::array<Point, 7> TBookView::PowerSlots(const std::array<bool, 7>& alive) {
    std::array<Point, 7> slots{};
    Point at{39, 36};
    for (std::size_t g = 0; g < slots.size(); ++g) {
        if (!alive[g]) {
            slots[g] = Point{-1, -1};
            continue;
        }
        slots[g] = at;
        if (g == 2) at = Point{static_cast<std::int16_t>(at.h + 168), 36};
        else at.v = static_cast<std::int16_t>(at.v + 56);
    }
    return slots;
}

TStaticText* TBookView::AddText(Rect frame, std::int16_t face, std::int16_t size, const std::string& text,
                                std::int16_t colourCode) {
    auto* view = new TStaticText();
    // The text gets this book as its parent, and callers keep no pointer to free: ClearPage
    // disposes of it with the other subviews when the page is next built.
    view->IStaticText(this, Point{frame.left, frame.top}, Point{frame.width(), frame.height()}, 0, 0, -1, 0);
    TextStyle style = MakeTextStyle(0, size, colourCode);
    style.face = face;
    view->SetTextStyle(style, false);
    view->SetJustification(kJustLeft, false);
    view->SetText(text, false);
    return view;
}

void TBookView::AddPicture(Point at, Point size, std::int16_t picture) {
    auto* view = new TColorKeyPicture();
    view->IPicture(this, at, size, 0, 0, picture);
}

void TBookView::ShowPowers(const std::array<std::string, 7>& lines) {
    const std::array<Point, 7> slots = PowerSlots(AlivePowers());
    for (std::int16_t g = 0; g < kPowers; ++g) {
        const Point at = slots[static_cast<std::size_t>(g)];
        // A negative h is PowerSlots' mark for a power without a place; its entry in lines is then
        // ignored, so callers may fill all seven without checking.
        if (at.h < 0) continue;
        AddText(Rect{at.h, at.v, static_cast<std::int16_t>(at.h + 161), static_cast<std::int16_t>(at.v + 32)}, 33, 14,
                CountryDisplayName(g));
        // The second text starts 24 below the name and ends 56 below it, which is the distance
        // between two slots, so it stops where the next entry begins.
        AddText(Rect{at.h, static_cast<std::int16_t>(at.v + 24), static_cast<std::int16_t>(at.h + 161),
                     static_cast<std::int16_t>(at.v + 56)},
                0, 10, lines[static_cast<std::size_t>(g)]);
        // The flag stands in the 32 units left of the slot, at h 7 on the left page and h 175 on
        // the right.
        AddPicture(Point{static_cast<std::int16_t>(at.h - 32), at.v}, Point{32, 24},
                   static_cast<std::int16_t>(kFirstPowerFlag + g));
    }
}

// --- exports ------------------------------------------------------------------------------------

std::vector<std::int16_t> TExportsView::SpreadStarts(const std::array<bool, 23>& alive) {
    std::vector<std::int16_t> starts;
    int shown = 0;
    for (std::int16_t c = 0; c < kAllCountries; ++c) {
        if (!alive[static_cast<std::size_t>(c)]) continue;
        // Only alive countries are counted, so a spread may span more than seven ids. With all 23
        // alive the starts are 0, 7, 14 and 21, then the closing 23; if countries 1 and 2 are
        // dead, the second spread starts at 9.
        if (shown % kLinesPerPage == 0) starts.push_back(c);
        ++shown;
    }
    starts.push_back(kAllCountries);
    return starts;
}

void TExportsView::FinishCreate(std::int32_t context) {
    const TTradeMgr* market = TradeMgr();
    for (std::int16_t c = 0; c < kAllCountries; ++c) {
        const auto row = static_cast<std::size_t>(c);
        // The alive flags are kept with the figures, so later page turns use the same countries
        // that the spreads were cut from.
        fAlive[row] = Alive(c);
        fExports[row].fill(0);
        if (!fAlive[row] || !market) continue;
        for (std::int16_t j = 0; j < kTradedCommodityCount; ++j)
            fExports[row][static_cast<std::size_t>(j)] = market->ExportFigure(j, c);
    }
    fStarts = SpreadStarts(fAlive);
    // The closing 23 is not a spread, hence the minus one: five entries make four spreads and 8
    // pages. With no country alive the list holds only 23 and the book has 0 pages.
    fPageCount = static_cast<std::int16_t>(2 * (fStarts.size() - 1));
    fCurrentPage = 0;
    TBookView::FinishCreate(context);
}

void TExportsView::ShowPage(std::int16_t page) {
    TBookView::ShowPage(page);
    ClearPage();
    const std::size_t spread = static_cast<std::size_t>(page / 2);
    // A spread needs both its start and the next entry as its end. This also leaves the page empty
    // when the list holds nothing but the closing 23.
    if (spread + 1 < fStarts.size()) {
        std::int16_t y = 36;
        for (std::int16_t c = fStarts[spread]; c < fStarts[spread + 1]; ++c) {
            // Dead countries inside the range take no row, so the range yields at most the seven
            // rows SpreadStarts counted.
            if (!fAlive[static_cast<std::size_t>(c)]) continue;
            AddText(Rect{7, y, 71, static_cast<std::int16_t>(y + 32)}, 33, 14, CountryDisplayName(c));
            std::int16_t x = 71;
            for (std::int16_t j = 0; j < 17; ++j) {
                const std::int16_t figure = fExports[static_cast<std::size_t>(c)][static_cast<std::size_t>(j)];
                // Zero figures take no space, so items close up to the left and a commodity has no
                // fixed column; the item itself carries its number j.
                if (figure == 0) continue;
                auto* item = new TNumberedItem();
                item->INumberedItem(this, Point{x, y}, Point{36, 26}, j, figure);
                x = static_cast<std::int16_t>(x + 36);
            }
            y = static_cast<std::int16_t>(y + 32);
        }
    }
    ForceRedraw();
}

// --- merchant marine ----------------------------------------------------------------------------

TMerchantMarineView::Fleet TMerchantMarineView::MerchantFleet(const std::array<std::int16_t, 14>& ships) {
    std::int64_t capacity = 0;
    std::int64_t weighted = 0;
    for (const std::size_t k : {std::size_t{1}, std::size_t{2}}) {
        const std::int64_t cargo = static_cast<std::int64_t>(std::max<std::int16_t>(ships[k], 0)) * kShipClasses[k].cargo;
        capacity += cargo;
        weighted += cargo * kShipClasses[k].speed;
    }
    Fleet fleet;
    fleet.capacity = static_cast<std::int32_t>(capacity);
    fleet.speed = capacity > 0 ? static_cast<std::int32_t>(weighted / capacity) : 0;
    return fleet;
}

void TMerchantMarineView::FinishCreate(std::int32_t context) {
    for (std::int16_t g = 0; g < kPowers; ++g) {
        const TGreatPower* power = Alive(g) ? GreatPowerCountry(g) : nullptr;
        const TCity* city = power ? power->City() : nullptr;
        fFleets[static_cast<std::size_t>(g)] = city ? MerchantFleet(city->fShipCounts) : Fleet{};
    }
    // One spread holds all the powers; a count of 0 keeps both corners hidden, so any picture
    // click closes the book.
    fPageCount = 0;
    TBookView::FinishCreate(context);
}

void TMerchantMarineView::ShowPage(std::int16_t page) {
    TBookView::ShowPage(page);
    ClearPage();
    std::array<std::string, 7> lines;
    for (std::size_t g = 0; g < lines.size(); ++g)
        lines[g] = "Total Capacity = " + std::to_string(fFleets[g].capacity) +
                   "\nAverage Speed = " + std::to_string(fFleets[g].speed);
    ShowPowers(lines);
    ForceRedraw();
}

// --- treasuries ---------------------------------------------------------------------------------

void TTreasuriesView::ShowPage(std::int16_t page) {
    TBookView::ShowPage(page);
    ClearPage();
    std::array<std::string, 7> lines;
    for (std::int16_t g = 0; g < kPowers; ++g) {
        // Cash is read while the page is built. A power without a country object gets 0 here, but
        // ShowPowers prints the line only if the power is alive.
        const auto* power = dynamic_cast<const TCountry*>(CountryObject(g));
        lines[static_cast<std::size_t>(g)] = FormatMoney(power ? power->Cash() : 0);
    }
    ShowPowers(lines);
    ForceRedraw();
}

// --- the deal book ------------------------------------------------------------------------------

std::vector<TMiniDealBookView::PageStart> TMiniDealBookView::Paginate(const Counts& counts) {
    std::vector<PageStart> pages;
    std::int16_t line = 0; // lines used on the open page; 0: no page open
    for (std::int16_t c = 0; c < kCommodities; ++c) {
        const std::int16_t count = counts[static_cast<std::size_t>(c)];
        if (count <= 0) continue;
        // A header never stands alone on a page's last line.
        if (line != 0 && kLinesPerPage - line < 2) line = 0;
        if (line == 0) pages.push_back(PageStart{c, 1});
        ++line; // the header
        for (std::int16_t n = 1; n <= count; ++n) {
            // The page is full but notice n is still to be placed, so a new page opens at n.
            // Testing before placing means a commodity that ends exactly on the last line opens no
            // empty page.
            if (line == kLinesPerPage) {
                pages.push_back(PageStart{c, n});
                line = 1; // the header again
            }
            ++line;
        }
    }
    // Starts beyond the 24th are dropped, so the notices on those pages are not shown.
    if (pages.size() > kMaxPages) pages.resize(kMaxPages);
    return pages;
}

std::vector<TMiniDealBookView::Line> TMiniDealBookView::PageLines(const Counts& counts, PageStart start) {
    std::vector<Line> lines;
    if (start.commodity < 0 || start.commodity >= kCommodities) return lines;
    std::int16_t line = 0;
    std::int16_t c = start.commodity;
    std::int16_t notice = start.notice;
    // Each turn of the loop places one commodity: its header, then notices from `notice` on until
    // they or the lines run out. Only the first commodity can begin past notice 1.
    while (line < kLinesPerPage) {
        lines.push_back(Line{line++, c, 0});
        for (; notice <= counts[static_cast<std::size_t>(c)] && line < kLinesPerPage; ++notice)
            lines.push_back(Line{line++, c, notice});
        // The next commodity of the side begins with its header, unless only the last line is left.
        do ++c;
        while (c < kCommodities && counts[static_cast<std::size_t>(c)] <= 0);
        if (c >= kCommodities || kLinesPerPage - line < 2) break;
        notice = 1;
    }
    return lines;
}

std::string TMiniDealBookView::NoticeText(std::int16_t kind, std::int16_t amount, const std::string& commodity,
                                          const std::string& partner, const std::string& price) {
    // An amount of 0 marks an offer without a trade, so the kind and the price are left out of the
    // text.
    if (amount == 0) return partner + " offered to sell\nus " + commodity + ".";
    const bool bought = kind == kTradeNoticeBought;
    return std::string(bought ? "Bought " : "Sold ") + std::to_string(amount) + " " + commodity +
           (bought ? " from\n" : " to\n") + partner + " @ " + price + "/unit.";
}

void TMiniDealBookView::FinishCreate(std::int32_t context) {
    fCountry = LocalPower();
    const TGreatPower* power = GreatPowerCountry(fCountry);
    fLeftCounts.fill(0);
    fRightCounts.fill(0);
    for (std::int16_t c = 0; power && c < kCommodities; ++c) {
        const std::int16_t count = power->TradeNoticeCount(c);
        if (count <= 0) continue;
        std::int16_t kind = 0, units = 0, partner = 0, price = 0;
        // The first notice decides the side for the whole commodity: its full count goes right if
        // that notice is a purchase, and left otherwise or if it cannot be read. The other side
        // keeps 0, which Paginate skips.
        const bool purchase = power->GetTradeNotice(c, 1, kind, units, partner, price) && kind == kTradeNoticeBought;
        (purchase ? fRightCounts : fLeftCounts)[static_cast<std::size_t>(c)] = count;
    }
    fLeftPages = Paginate(fLeftCounts);
    fRightPages = Paginate(fRightCounts);
    // The sides are paged separately and the longer one sets the length: 1 page on the left and 3
    // on the right make 6 pages.
    fPageCount = static_cast<std::int16_t>(2 * std::max(fLeftPages.size(), fRightPages.size()));
    fCurrentPage = 0;
    TBookView::FinishCreate(context);
}

void TMiniDealBookView::ShowSide(const Counts& counts, const std::vector<PageStart>& pages, std::size_t page,
                                 std::int16_t column) {
    // The shorter side has run out of pages on this spread and stays blank.
    if (page >= pages.size()) return;
    for (const Line& line : PageLines(counts, pages[page])) {
        if (line.notice == 0) AddCommodityHeader(line.line, line.commodity, column);
        else AddNoticeLine(line.line, line.commodity, line.notice, column);
    }
}

void TMiniDealBookView::ShowPage(std::int16_t page) {
    TBookView::ShowPage(page);
    ClearPage();
    const std::size_t spread = static_cast<std::size_t>(page / 2);
    ShowSide(fLeftCounts, fLeftPages, spread, 0);
    // The column is tested only against 0 by the two drawing methods, so 8 simply selects the
    // right page.
    ShowSide(fRightCounts, fRightPages, spread, 8);
    ForceRedraw();
}

void TMiniDealBookView::AddCommodityHeader(std::int16_t line, std::int16_t commodity, std::int16_t column) {
    const std::int16_t x = column == 0 ? 39 : 207;
    const auto y = static_cast<std::int16_t>(32 * line + 48);
    const std::int16_t price = TradeMgr() ? TradeMgr()->GetPrice(commodity) : std::int16_t{0};
    AddText(Rect{x, y, static_cast<std::int16_t>(x + 150), static_cast<std::int16_t>(y + 32)}, 1, 12,
            GetCommodityName(commodity) + " " + FormatMoney(price));
    // The icon's top, y - 8, equals 32 * line + 40, the same height at which a notice on that line
    // would start.
    AddPicture(Point{static_cast<std::int16_t>(x - 32), static_cast<std::int16_t>(y - 8)}, Point{32, 24},
               static_cast<std::int16_t>(kFirstCommodityIcon + commodity));
}

void TMiniDealBookView::AddNoticeLine(std::int16_t line, std::int16_t commodity, std::int16_t notice,
                                      std::int16_t column) {
    const TGreatPower* power = GreatPowerCountry(fCountry);
    std::int16_t kind = 0, units = 0, partner = 0, price = 0;
    // The notice is read again when its page is shown. If it cannot be read, its line stays blank
    // and the lines below keep their places.
    if (!power || !power->GetTradeNotice(commodity, notice, kind, units, partner, price)) return;
    const std::int16_t x = column == 0 ? 11 : 179;
    const auto y = static_cast<std::int16_t>(32 * line + 40);
    AddText(Rect{x, y, static_cast<std::int16_t>(x + 137), static_cast<std::int16_t>(y + 32)}, 1, 10,
            NoticeText(kind, units, GetCommodityName(commodity), CountryDisplayName(partner), FormatMoney(price)));
}

// --- the notes ----------------------------------------------------------------------------------

std::vector<TNotesBookView::Ranked> TNotesBookView::Ranking(const std::array<std::int16_t, 7>& scores,
                                                            const std::array<bool, 7>& alive) {
    std::array<std::pair<std::int16_t, std::int16_t>, 7> pairs{};
    for (std::int16_t g = 0; g < kPowers; ++g) pairs[static_cast<std::size_t>(g)] = {scores[static_cast<std::size_t>(g)], g};
    // Larger scores are swapped forward. Equal scores need not stay in id order: if powers 0 and 1
    // score 1, power 2 scores 2 and the rest 0, the list begins 2, 1, 0.
    for (std::size_t i = 0; i + 1 < pairs.size(); ++i)
        for (std::size_t j = i + 1; j < pairs.size(); ++j)
            if (pairs[j].first > pairs[i].first) std::swap(pairs[i], pairs[j]);
    std::vector<Ranked> ranked;
    std::int16_t rank = 1;
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        if (!alive[static_cast<std::size_t>(pairs[i].second)]) continue;
        ranked.push_back(Ranked{rank, pairs[i].second});
        const std::int16_t next = i + 1 < pairs.size() ? pairs[i + 1].first : std::int16_t{-1};
        // The rank grows by one per new score, not by the number of powers sharing the last. With
        // all alive, scores 9, 7, 7, 4 begin the list with ranks 1, 2, 2, 3.
        if (next != pairs[i].first) ++rank;
    }
    return ranked;
}

std::array<std::int16_t, 7> TNotesBookView::Scores() const {
    std::array<std::int16_t, 7> scores{};
    scores.fill(-1);
    return scores;
}

namespace {

// The scores the local power's minister of the kind gives the great powers; -1 for a
// power that does not exist (and for all when the local power has no such minister).
std::array<std::int16_t, 7> MinisterScores(std::int16_t kind) {
    std::array<std::int16_t, 7> scores{};
    scores.fill(-1);
    TMinister* minister = MinisterOf(GreatPowerCountry(LocalPower()), kind);
    // Without the minister the scores are all equal at -1, and Ranking then gives rank 1 to each
    // alive power.
    if (!minister) return scores;
    for (std::int16_t g = 0; g < kPowers; ++g)
        if (CountryObject(g)) scores[static_cast<std::size_t>(g)] = minister->Score(g);
    return scores;
}

} // namespace

std::array<std::int16_t, 7> TForeignNotesView::Scores() const { return MinisterScores(kForeignMinisterKind); }
std::array<std::int16_t, 7> TDefenseNotesView::Scores() const { return MinisterScores(kDefenseMinisterKind); }
std::array<std::int16_t, 7> TInteriorNotesView::Scores() const { return MinisterScores(kInteriorMinisterKind); }

void TNotesBookView::ShowPage(std::int16_t page) {
    TBookView::ShowPage(page);
    ClearPage();
    AddText(Rect{11, 36, 172, 68}, 1, 14, Title());
    std::int16_t y = 68;
    // Title and Scores are virtual, so the three notes books differ only in those. Seven lines, 24
    // apart, start at heights 68 to 212.
    for (const Ranked& line : Ranking(Scores(), AlivePowers())) {
        AddText(Rect{11, y, 172, static_cast<std::int16_t>(y + 32)}, 0, 14,
                std::to_string(line.rank) + ". " + CountryDisplayName(line.power));
        y = static_cast<std::int16_t>(y + 24);
    }
    ForceRedraw();
}
