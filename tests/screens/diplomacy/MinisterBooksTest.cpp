// The minister windows and their report books: which book each click zone opens, one book
// open at a time, the ways out of a minister window (refused while the turn is busy), the
// books' pages and corners, and the books' layouts and rankings.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "../../engine/EngineTestSupport.h"
#include "../city/CityScreenFixture.h"
#include "ai/Minister.h"
#include "economy/TradeMgr.h"
#include "engine/SimMgr.h"
#include "framework/StaticText.h"
#include "host/DisplayMgr.h"
#include "screens/MacViewMgr.h"
#include "screens/diplomacy/MinisterViews.h"
#include "screens/toolbar/IconBar.h"
#include "services/GameObjects.h"
#include "services/Services.h"
#include "services/StringSource.h"
#include "services/Text.h"

namespace minister_books_test {

namespace {

using Books = TMiniDealBookView;

std::int32_t Tag(const char* text) {
    std::uint32_t id = 0;
    EXPECT_TRUE(TagFromText(text, id)) << text;
    return static_cast<std::int32_t>(id);
}

// An army manager holding the battle reports a test gives it.
struct ReportingArmy : IArmyMgr {
    void DoLandBattlePhase() override {}
    bool HasNewBattleReport() const override { return !reports.empty(); }
    void DeleteBattleReports() override { reports.clear(); }
    int32_t ProvinceArmyValue(int16_t) const override { return 0; }
    int32_t BattleReportCount() const override { return static_cast<int32_t>(reports.size()); }
    bool BattleReportAt(int32_t position, TBattleReportNews& report) const override {
        if (position < 0 || position >= BattleReportCount()) return false;
        report = reports[static_cast<std::size_t>(position)];
        return true;
    }
    std::vector<TBattleReportNews> reports;
};

class MinisterWindows : public city_screen_test::CityScreenFixture {
protected:
    MinisterWindows() {
        fPreviousMacViewMgr = gMacViewMgr;
        gMacViewMgr = &fMacViewMgr;
        fPreviousDisplay = gDisplayMgr;
        gDisplayMgr = fDisplay = new TDisplayMgr();
        gSimMgr->fPhase = kPhWaitingToEndTurn; // the player is on the map
        fPreviousArmy = Services().armyMgr;
        Services().armyMgr = &fArmy;
    }
    ~MinisterWindows() override {
        while (!gWindowList.empty()) gWindowList.front()->Free();
        Services().armyMgr = fPreviousArmy;
        gDisplayMgr = fPreviousDisplay;
        FreeObject(fDisplay);
        gMacViewMgr = fPreviousMacViewMgr;
    }

    // The minister view of a window opened from its template.
    TMinisterView* OpenMinister(TemplateNumber number) {
        TWindow* window = Open(number);
        return window ? dynamic_cast<TMinisterView*>(window->FindSubView(MakeId("DLOG"))) : nullptr;
    }
    // The class names of the books open, in window order.
    static std::vector<std::string> OpenBooks() {
        std::vector<std::string> books;
        for (TWindow* window : gWindowList)
            if (auto* book = dynamic_cast<TBookView*>(window->FindSubView(MakeId("DLOG"))))
                books.push_back(book->GetRuntimeClass()->name);
        return books;
    }
    static bool IsOpen(TWindow* window) {
        return std::find(gWindowList.begin(), gWindowList.end(), window) != gWindowList.end();
    }
    // A click on one of the desk's zones, as it reaches the minister view.
    void Zone(TMinisterView* view, const char* tag) {
        TView* zone = view->FindSubView(Tag(tag));
        ASSERT_NE(zone, nullptr) << tag;
        zone->HandleEvent(zone->GetEventNumber(), zone, nullptr);
    }

    TMacViewMgr fMacViewMgr;
    TMacViewMgr* fPreviousMacViewMgr = nullptr;
    TDisplayMgr* fDisplay = nullptr;
    TDisplayMgr* fPreviousDisplay = nullptr;
    ReportingArmy fArmy;
    IArmyMgr* fPreviousArmy = nullptr;
    TestStrings fStrings{{{GameStringId(10045, 18), "No report of ours."}}};
};

TEST_F(MinisterWindows, EachZoneOpensItsBookAndClosesTheOneOpenBeforeIt) {
    const struct {
        TemplateNumber minister;
        const char* zone;
        const char* book;
    } cases[] = {
        {8900, "deal", "TMiniDealBookView"}, {8900, "expo", "TExportsView"},     {8900, "merc", "TMerchantMarineView"},
        {8900, "pric", "TBookView"},         {8900, "recc", "TForeignNotesView"}, {9600, "recc", "TDefenseNotesView"},
        {9700, "recc", "TInteriorNotesView"}, {9700, "trea", "TTreasuriesView"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " of " + std::to_string(c.minister));
        TMinisterView* view = OpenMinister(c.minister);
        ASSERT_NE(view, nullptr);
        // Another book is open first: the minister closes it.
        ASSERT_NE(fMacViewMgr.OpenTemplateWindow(c.book == std::string("TTreasuriesView") ? 8950 : 9720), nullptr);
        TView* zone = view->FindSubView(Tag(c.zone));
        ASSERT_NE(zone, nullptr);
        zone->HandleEvent(zone->GetEventNumber(), zone, nullptr);
        EXPECT_EQ(OpenBooks(), std::vector<std::string>{c.book});
        TWindow* window = view->GetWindow();
        // "back" closes the books and keeps the minister.
        view->HandleEvent(kEventPicture, view->FindSubView(MakeId("back")), nullptr);
        EXPECT_TRUE(OpenBooks().empty());
        EXPECT_TRUE(IsOpen(window));
        window->Free();
    }
}

TEST_F(MinisterWindows, OkayClosesTheBooksAndTheMinisterAndItsPressedLookGoesWithTheRelease) {
    TMinisterView* view = OpenMinister(8900);
    ASSERT_NE(view, nullptr);
    TView* okay = view->FindSubView(MakeId("okay"));
    ASSERT_NE(okay, nullptr);
    okay->SetShown(true, false); // pressed
    view->HandleMouseUp(Point{5, 5}, nullptr, 0, 0);
    EXPECT_FALSE(okay->IsShown());

    Zone(view, "merc");
    ASSERT_EQ(OpenBooks().size(), 1u);
    TWindow* window = view->GetWindow();
    view->HandleEvent(kEventPicture, okay, nullptr);
    EXPECT_FALSE(IsOpen(window));
    EXPECT_TRUE(OpenBooks().empty());
}

TEST_F(MinisterWindows, TheWaysOutLeaveOnlyWhileTheTurnWaitsOnTheMap) {
    const std::int16_t player = gSimMgr->fLocalPower;
    const struct {
        TemplateNumber minister;
        const char* zone;
        bool busy;
        int reportSide; // -1: no report of the player's; 0 or 1: the player's side
        bool leaves;
        std::int32_t phase; // after the click
        bool message;
    } cases[] = {
        {8900, "glob", false, -1, true, kOptPhDiplomacy, false},
        {8900, "glob", true, -1, false, kPhEverybodyDoDiplomacy, false},
        {9700, "tran", false, -1, true, kOptPhTransport, false},
        {9700, "tran", true, -1, false, kPhEverybodyDoDiplomacy, false},
        {9600, "cann", false, 0, true, kOptPhStratBatReport, false},
        {9600, "cann", false, 1, true, kOptPhStratBatReport, false},
        {9600, "cann", true, 0, false, kPhEverybodyDoDiplomacy, false},
        {9600, "cann", false, -1, false, kPhWaitingToEndTurn, true},
        {9600, "unit", false, 0, false, kPhWaitingToEndTurn, false}, // no action of its own
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " busy " + std::to_string(c.busy) + " side " + std::to_string(c.reportSide));
        TMinisterView* view = OpenMinister(c.minister); // runs what the case before posted
        ASSERT_NE(view, nullptr);
        gSimMgr->fPhase = c.busy ? kPhEverybodyDoDiplomacy : kPhWaitingToEndTurn;
        fArmy.reports.clear();
        fArmy.reports.push_back(TBattleReportNews{3, 4, true, 0, 10}); // a battle of others
        if (c.reportSide == 0) fArmy.reports.push_back(TBattleReportNews{player, 4, true, 0, 11});
        if (c.reportSide == 1) fArmy.reports.push_back(TBattleReportNews{5, player, true, 0, 12});
        TWindow* window = view->GetWindow();
        h.services.TakeLog();
        Zone(view, c.zone);
        EXPECT_EQ(!IsOpen(window), c.leaves);
        EXPECT_EQ(gSimMgr->fPhase, c.phase);
        const CallLog log = h.services.TakeLog();
        const bool told = std::find(log.begin(), log.end(), "ShowMessage \"No report of ours.\"") != log.end();
        EXPECT_EQ(told, c.message);
        if (IsOpen(window)) window->Free();
    }
}

TEST_F(MinisterWindows, TheDealBookTurnsItsPagesAndClosesPastEitherEnd) {
    // Ten sales of commodity 0 fill two left pages (a header and six notices, then the
    // header again and four); one purchase of commodity 3 stands on the right.
    for (int n = 0; n < 10; ++n) power->AddTradeNotice(kTradeNoticeSold, 8, static_cast<int16_t>(n + 1), 0, 20);
    power->AddTradeNotice(kTradeNoticeBought, 9, 0, 3, 30);
    struct Turn {
        const char* corner; // null: the book itself
        bool closes;
        std::int16_t page;
    };
    const std::vector<std::vector<Turn>> walks = {
        {{"rcor", false, 2}, {"lcor", false, 0}, {"rcor", false, 2}, {"rcor", true, 0}},
        {{"lcor", true, 0}},
        {{nullptr, true, 0}},
    };
    for (const auto& walk : walks) {
        TWindow* window = Open(8950);
        auto* book = window ? dynamic_cast<Books*>(window->FindSubView(MakeId("DLOG"))) : nullptr;
        ASSERT_NE(book, nullptr);
        EXPECT_EQ(book->GetPageCount(), 4);
        for (const Turn& turn : walk) {
            SCOPED_TRACE(turn.corner ? turn.corner : "book");
            TView* source = turn.corner ? book->FindSubView(Tag(turn.corner)) : book;
            ASSERT_NE(source, nullptr);
            book->HandleEvent(kEventPicture, source, nullptr);
            ASSERT_EQ(!IsOpen(window), turn.closes);
            if (turn.closes) break;
            EXPECT_EQ(book->GetCurrentPage(), turn.page);
            EXPECT_EQ(book->FindSubView(MakeId("lcor"))->IsShown(), turn.page != 0);
            EXPECT_EQ(book->FindSubView(MakeId("rcor"))->IsShown(), turn.page + 2 < 4);
        }
        if (IsOpen(window)) window->Free();
    }
}

TEST_F(MinisterWindows, TheDealBookWritesItsHeadersSalesAndOffers) {
    power->AddTradeNotice(kTradeNoticeSold, 8, 5, 1, 20);
    power->AddTradeNotice(kTradeNoticeBought, 9, 0, 4, 30); // newest: the side of commodity 4
    TWindow* window = Open(8950);
    ASSERT_NE(window, nullptr);
    std::vector<std::string> texts;
    for (TView* sub : Subviews(window->FindSubView(MakeId("DLOG"))))
        if (auto* text = dynamic_cast<TStaticText*>(sub)) texts.push_back(text->Text());
    ASSERT_EQ(texts.size(), 4u) << "two headers and two notices";
    const std::string partner8 = CountryDisplayName(8);
    const std::string partner9 = CountryDisplayName(9);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Sold 5 " + GetCommodityName(1) + " to\n" + partner8 + " @ " +
                                                        FormatMoney(20) + "/unit."),
              texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), partner9 + " offered to sell\nus " + GetCommodityName(4) + "."),
              texts.end());
    EXPECT_FALSE(window->FindSubView(MakeId("lcor"))->IsShown());
    EXPECT_FALSE(window->FindSubView(MakeId("rcor"))->IsShown()) << "one spread: no corner turns";
}

// The exports book lists every country that is alive and, after a trade, an icon for
// each commodity it sold, numbered with the units; one that sold nothing has its name alone.
TEST_F(MinisterWindows, TheExportsBookShowsWhatEachCountrySoldInTheLastTrade) {
    city_screen_test::ScopedMarket trading;
    TTradeMgr& market = trading.market;
    power->SetName("Ruritania");
    auto* idle = new TGreatPower(); // alive, sold nothing
    idle->Init(5, 0);
    idle->SetName("Borduria");
    SetCountryObject(5, idle);
    struct Free5 {
        ~Free5() { FreeCountryObject(5); }
    } free5;
    power->AddTradeNotice(kTradeNoticeSold, 8, 5, kArms, 900);
    power->AddTradeNotice(kTradeNoticeSold, 3, 2, kArms, 900);
    power->AddTradeNotice(kTradeNoticeSold, 9, 7, kCoal, 60);
    power->AddTradeNotice(kTradeNoticeBought, 12, 4, kWool, 80); // the minor's sale
    power->AddTradeNotice(kTradeNoticeBought, 13, 0, kCotton, 0); // refused: no sale
    market.RebuildExportFigures();

    TWindow* window = Open(8960);
    ASSERT_NE(window, nullptr);
    TView* book = window->FindSubView(MakeId("DLOG"));
    ASSERT_NE(book, nullptr);
    // Each row's icons, by the top of the row's name.
    std::map<std::int16_t, std::string> names;
    std::map<std::int16_t, std::vector<std::pair<std::int16_t, std::int16_t>>> icons;
    for (TView* sub : Subviews(book)) {
        if (auto* text = dynamic_cast<TStaticText*>(sub)) names[sub->GetLocation().v] = text->Text();
        if (auto* item = dynamic_cast<TNumberedItem*>(sub))
            icons[sub->GetLocation().v].emplace_back(item->GetIcon(), item->GetNumber());
    }
    std::map<std::string, std::vector<std::pair<std::int16_t, std::int16_t>>> rows;
    for (const auto& [v, name] : names) rows[name] = icons[v];
    ASSERT_EQ(rows.count("Ruritania"), 1u);
    EXPECT_EQ(rows["Ruritania"], (std::vector<std::pair<std::int16_t, std::int16_t>>{{kCoal, 7}, {kArms, 7}}));
    ASSERT_EQ(rows.count("Borduria"), 1u) << "a country that sold nothing has its name alone";
    EXPECT_TRUE(rows["Borduria"].empty());
    EXPECT_EQ(market.ExportFigure(kWool, 12), 4) << "a minor's sale, from its buyer's notice";
    EXPECT_EQ(market.ExportFigure(kCotton, 13), 0) << "a refused offer sold nothing";
    window->Free();
}

// The three notes books rank the great powers by the player's advisers.
TEST_F(MinisterWindows, TheNotesBooksRankThePowersByThePlayersAdvisers) {
    h.services.advisers = true;
    MakePower(1);
    auto* rival = new TGreatPower();
    rival->Init(4, 0);
    rival->SetTransportCapacity(400);
    rival->SetStock(kArms, 50);
    SetCountryObject(4, rival);
    struct Free4 {
        ~Free4() { FreeCountryObject(4); }
    } free4;
    ASSERT_NE(MinisterOf(power, kInteriorMinisterKind), nullptr);
    for (const TemplateNumber notes : {TemplateNumber{9710}, TemplateNumber{8930}}) {
        SCOPED_TRACE(notes);
        TWindow* window = Open(notes);
        ASSERT_NE(window, nullptr);
        std::vector<std::string> lines;
        for (TView* sub : Subviews(window->FindSubView(MakeId("DLOG"))))
            if (auto* text = dynamic_cast<TStaticText*>(sub)) lines.push_back(text->Text());
        std::sort(lines.begin(), lines.end());
        // The industrialists: the rival's rail capacity comes first; the diplomats: no
        // relations at all, both share the first place.
        const std::vector<std::string> expected =
            notes == 9710 ? std::vector<std::string>{"1. " + CountryDisplayName(4), "2. " + CountryDisplayName(0)}
                          : std::vector<std::string>{"1. " + CountryDisplayName(0), "1. " + CountryDisplayName(4)};
        std::vector<std::string> ranked;
        for (const std::string& line : lines)
            if (line.size() > 2 && line[1] == '.') ranked.push_back(line);
        std::vector<std::string> sortedExpected = expected;
        std::sort(sortedExpected.begin(), sortedExpected.end());
        EXPECT_EQ(ranked, sortedExpected);
        window->Free();
    }
}

// --- layouts and rankings ----------------------------------------------------------------------

// Every notice of a side appears once, in order, under its commodity's header; no page is
// longer than seven lines or ends with a lone header.
TEST(DealBookPages, EveryNoticeOnceNoLoneHeaderAtMostTwentyFourPages) {
    const struct {
        Books::Counts counts;
        std::size_t pages;
    } cases[] = {
        {{}, 0},
        {{6}, 1},                          // a header and six notices fill one page
        {{7}, 2},                          // the seventh notice goes on with the header again
        {{5, 3}, 2},                       // a header would stand alone on the last line
        {{4, 1}, 1},                       // the second header fits with its notice
        {{1, 0, 1, 0, 1}, 1},              // three groups on six lines
        {{1, 1, 1, 1}, 2},                 // the fourth header would be the last line
        {{200}, Books::kMaxPages},         // cut at 24 pages
    };
    for (const auto& c : cases) {
        const std::vector<Books::PageStart> pages = Books::Paginate(c.counts);
        ASSERT_EQ(pages.size(), c.pages);
        std::vector<std::pair<int, int>> seen; // (commodity, notice) in page order
        for (const Books::PageStart& start : pages) {
            const std::vector<Books::Line> lines = Books::PageLines(c.counts, start);
            ASSERT_FALSE(lines.empty());
            ASSERT_LE(lines.size(), 7u);
            EXPECT_EQ(lines.front().notice, 0) << "a page begins with a header";
            EXPECT_EQ(lines.front().commodity, start.commodity);
            EXPECT_NE(lines.back().notice, 0) << "no header alone at the end";
            for (std::size_t i = 0; i < lines.size(); ++i) {
                EXPECT_EQ(lines[i].line, static_cast<std::int16_t>(i));
                if (lines[i].notice != 0) seen.emplace_back(lines[i].commodity, lines[i].notice);
            }
        }
        if (c.pages == Books::kMaxPages) continue; // the rest is cut off
        std::vector<std::pair<int, int>> all;
        for (int k = 0; k < Books::kCommodities; ++k)
            for (int n = 1; n <= c.counts[static_cast<std::size_t>(k)]; ++n) all.emplace_back(k, n);
        EXPECT_EQ(seen, all);
    }
}

TEST(DealBookPages, NoticeLinesForPurchasesSalesAndOffers) {
    EXPECT_EQ(Books::NoticeText(kTradeNoticeBought, 4, "Coal", "Agria", "$12"), "Bought 4 Coal from\nAgria @ $12/unit.");
    EXPECT_EQ(Books::NoticeText(kTradeNoticeSold, 2, "Wool", "Brin", "$7"), "Sold 2 Wool to\nBrin @ $7/unit.");
    EXPECT_EQ(Books::NoticeText(kTradeNoticeBought, 0, "Wool", "Brin", "$7"), "Brin offered to sell\nus Wool.");
}

TEST(NotesBook, EqualScoresShareARankAndTheNextScoreTakesTheNextNumber) {
    using Ranked = TNotesBookView::Ranked;
    const struct {
        std::array<std::int16_t, 7> scores;
        std::array<bool, 7> alive;
        std::vector<std::pair<int, int>> ranked; // rank, power
    } cases[] = {
        {{5, 9, 9, 3, -1, 3, 7},
         {true, true, true, true, false, true, true},
         {{1, 1}, {1, 2}, {2, 6}, {3, 0}, {4, 5}, {4, 3}}},
        // A power not alive takes no rank of its own.
        {{9, 8, 8, 0, 0, 0, 0}, {false, true, true, false, false, false, true}, {{1, 1}, {1, 2}, {2, 6}}},
        {{4, 4, 4, 4, 4, 4, 4}, {true, true, true, true, true, true, true},
         {{1, 0}, {1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}, {1, 6}}},
    };
    for (const auto& c : cases) {
        std::vector<std::pair<int, int>> got;
        for (const Ranked& r : TNotesBookView::Ranking(c.scores, c.alive)) got.emplace_back(r.rank, r.power);
        EXPECT_EQ(got, c.ranked);
    }
}

TEST(PowerBooks, FleetsCountOnlyMerchantShipsAndAnEmptyFleetHasNoSpeed) {
    const struct {
        std::array<std::int16_t, 14> ships;
        std::int32_t capacity;
        std::int32_t speed;
    } cases[] = {
        {{}, 0, 0},
        {{0, 0, 0, 4}, 0, 0},       // warships carry nothing
        {{9, 3, 2, 5}, 3 * 2 + 2 * 4, 1}, // class 0 is no merchant class
    };
    for (const auto& c : cases) {
        const TMerchantMarineView::Fleet fleet = TMerchantMarineView::MerchantFleet(c.ships);
        EXPECT_EQ(fleet.capacity, c.capacity);
        EXPECT_EQ(fleet.speed, c.speed);
    }
}

TEST(PowerBooks, TheColumnBreaksAfterGreatPowerTwo) {
    const std::array<bool, 7> all{true, true, true, true, true, true, true};
    const std::array<Point, 7> full = TBookView::PowerSlots(all);
    const Point expected[] = {{39, 36}, {39, 92}, {39, 148}, {207, 36}, {207, 92}, {207, 148}, {207, 204}};
    for (std::size_t g = 0; g < 7; ++g) EXPECT_EQ(full[g], expected[g]) << g;
    // Without great power 2 every power stays in the first column.
    const std::array<Point, 7> without = TBookView::PowerSlots({true, true, false, true, true, false, true});
    const Point rest[] = {{39, 36}, {39, 92}, {-1, -1}, {39, 148}, {39, 204}, {-1, -1}, {39, 260}};
    for (std::size_t g = 0; g < 7; ++g) EXPECT_EQ(without[g], rest[g]) << g;
}

TEST(PowerBooks, ExportsGoSevenCountriesASpread) {
    std::array<bool, 23> alive{};
    alive.fill(true);
    EXPECT_EQ(TExportsView::SpreadStarts(alive), (std::vector<std::int16_t>{0, 7, 14, 21, 23}));
    alive.fill(false);
    EXPECT_EQ(TExportsView::SpreadStarts(alive), (std::vector<std::int16_t>{23}));
    for (const int c : {1, 2, 4, 5, 8, 9, 10, 12}) alive[static_cast<std::size_t>(c)] = true;
    EXPECT_EQ(TExportsView::SpreadStarts(alive), (std::vector<std::int16_t>{1, 12, 23}));
}

} // namespace

} // namespace minister_books_test
