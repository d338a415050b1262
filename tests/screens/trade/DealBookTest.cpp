// The deal book on a fixture power: what its pages list, the tab strip, the switch to the
// market and back, the corners and the date line; and the trade book's pages.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../engine/EngineTestSupport.h"
#include "../city/CityScreenFixture.h"
#include "ToolBarTexts.h"
#include "economy/Country.h"
#include "engine/SimMgr.h"
#include "services/GameObjects.h"
#include "framework/StaticText.h"
#include "framework/TextStyles.h"
#include "framework/WorldMaker.h"
#include "gfx/PaletteRoles.h"
#include "gfx/Dib.h"
#include "screens/trade/DealBook.h"
#include "services/ResourceStringSource.h"
#include "services/StringSource.h"
#include "services/Text.h"

namespace city_screen_test {
namespace {

class DealBook : public CityScreenFixture {
protected:
    ~DealBook() override {
        while (!gWindowList.empty()) gWindowList.front()->Free();
    }
    TDealBookPicture* Open() {
        fWindow = OpenScreen(8800);
        auto* book = Find<TDealBookPicture>(fWindow, "main");
        if (book) book->Open(0);
        h.headless.drain();
        return book;
    }
    // The texts shown on a page, in order.
    std::vector<std::string> Texts(const char (&page)[5]) {
        std::vector<std::string> texts;
        if (TView* view = Find(fWindow, page))
            for (TView* sub : Subviews(view))
                if (auto* text = dynamic_cast<TStaticText*>(sub)) texts.push_back(text->Text());
        return texts;
    }
    // The commodity icons shown on a page.
    std::vector<std::int16_t> Icons(const char (&page)[5]) {
        std::vector<std::int16_t> icons;
        if (TView* view = Find(fWindow, page))
            for (TView* sub : Subviews(view))
                if (auto* icon = dynamic_cast<TPicture*>(sub)) icons.push_back(static_cast<std::int16_t>(icon->GetPictureId() - 700));
        return icons;
    }
    void Release(TDealTabControl& tabs, std::int16_t y) { tabs.TrackMouse(2, nullptr, Point{10, y}, Point{10, y}, false); }

    TWindow* fWindow = nullptr;
};

TEST_F(DealBook, TheToolBarsSeasonAndTreasuryTakeTheToolBarsStyle) {
    ASSERT_NE(Open(), nullptr);
    ExpectToolBarTextsStyled(fWindow);
}

TEST_F(DealBook, APowerWithNothingToShowSeesOnlyTheNoDealsLine) {
    TDealBookPicture* book = Open();
    ASSERT_NE(book, nullptr);
    EXPECT_TRUE(book->IsEmpty());
    EXPECT_EQ(Texts("sold"), (std::vector<std::string>{GetGameString(kDealBookList, 8)}));
    EXPECT_TRUE(Texts("boug").empty());
}

TEST_F(DealBook, ACommodityBoughtAndSoldIsListedOnceOnItsFirstNoticesPage) {
    // The newest notice comes first: the purchase decides the page.
    power->AddTradeNotice(kTradeNoticeSold, 3, 2, kCoal, 40);
    power->AddTradeNotice(kTradeNoticeBought, 4, 5, kCoal, 50);
    power->AddTradeNotice(kTradeNoticeSold, 2, 1, kWool, 30);
    TDealBookPicture* book = Open();
    ASSERT_NE(book, nullptr);
    EXPECT_FALSE(book->IsEmpty());
    EXPECT_EQ(Icons("boug"), (std::vector<std::int16_t>{kCoal}));
    EXPECT_EQ(Icons("sold"), (std::vector<std::int16_t>{kWool}));
}

// What the pages show reads on the paper: the commodity icons show the page around them (no
// pixel of the transparent key reaches the screen) and every text is in a dark ink, the
// empty book's line as well as the headers and the deals.
TEST_F(DealBook, ThePagesIconsAndTextsReadOnThePaper) {
    for (const bool trades : {false, true}) {
        SCOPED_TRACE(trades ? "a book with deals" : "an empty book");
        if (trades) {
            power->AddTradeNotice(kTradeNoticeBought, 4, 5, kCoal, 50);
            power->AddTradeNotice(kTradeNoticeSold, 2, 1, kWool, 30);
        }
        TDealBookPicture* book = Open();
        ASSERT_NE(book, nullptr);
        int icons = 0, texts = 0;
        for (const std::int32_t page : {MakeId("sold"), MakeId("boug")}) {
            TView* view = fWindow->FindSubView(page);
            ASSERT_NE(view, nullptr);
            for (TView* sub : Subviews(view)) {
                if (auto* text = dynamic_cast<TStaticText*>(sub)) {
                    ++texts;
                    EXPECT_NE(text->GetTextStyle().colour, ColorCodeValue(0)) << "white on the page: " << text->Text();
                } else if (dynamic_cast<TPicture*>(sub)) {
                    ++icons;
                    Point corner{0, 0};
                    sub->LocalToGlobal(corner);
                    int keyed = 0;
                    for (int y = 0; y < sub->GetSize().v; ++y)
                        for (int x = 0; x < sub->GetSize().h; ++x) keyed += Pixel(corner.h + x, corner.v + y) == 16 ? 1 : 0;
                    EXPECT_EQ(keyed, 0) << "key pixels around an icon";
                }
            }
        }
        EXPECT_EQ(icons, trades ? 2 : 0);
        EXPECT_GT(texts, 0);
        while (!gWindowList.empty()) gWindowList.front()->Free();
    }
}

// A deal line names who did what: the power bought from or sold to its partner, and an offer
// it refused (a notice of no units, which only the buyer keeps) is its own refusal of what
// the partner offered, not the partner's.
TEST_F(DealBook, ADealLineNamesWhoDidWhat) {
    TResourceStringSource strings(&fResources);
    IStringSource* const previous = GetStringSource();
    SetStringSource(&strings);
    auto* partner = new TCountry();
    partner->Init(9);
    partner->SetName("Calderra");
    SetCountryObject(9, partner);
    power->AddTradeNotice(kTradeNoticeBought, 9, 0, kCannedFood, 0);
    const std::string food = GetCommodityName(kCannedFood);
    EXPECT_EQ(TDealLine::Text(*power, kCannedFood, 1), "Refused " + food + " from Calderra");
    power->AddTradeNotice(kTradeNoticeSold, 9, 4, kCoal, 7);
    EXPECT_EQ(TDealLine::Text(*power, kCoal, 1).rfind("Sold 4 " + GetCommodityName(kCoal) + " to Calderra", 0), 0u);
    SetCountryObject(9, nullptr);
    FreeObject(partner);
    SetStringSource(previous);
}

TEST_F(DealBook, WithoutOilFifteenTabsAndAReleaseBelowThemDoesNothing) {
    EXPECT_EQ(TabCount(false), 15);
    EXPECT_EQ(TabCount(true), 17);
    EXPECT_EQ(TabCommodity(9, false), kCotton);
    EXPECT_EQ(TabCommodity(9, true), kFuel);
    EXPECT_EQ(TabCommodity(15, false), -1);
    TDealBookPicture* book = Open();
    ASSERT_NE(book, nullptr);
    auto* tabs = Find<TDealTabControl>(fWindow, "tabs");
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->TabHeight(), 25);
    EXPECT_EQ(tabs->SelectedPicture(), 8806);
    EXPECT_EQ(tabs->NormalPicture(), 8810);
    // The strip is 423 high: 15 tabs of 25 leave 48 pixels below the last one.
    for (const std::int16_t y : {380, 400, 422}) {
        Release(*tabs, y);
        EXPECT_FALSE(book->InMarket()) << y;
        EXPECT_EQ(tabs->Selected(), -1) << y;
    }
    Release(*tabs, 9 * 25 + 3);
    EXPECT_TRUE(book->InMarket());
    EXPECT_EQ(Find<TTradePageSellView>(fWindow, "tsol")->Commodity(), kCotton);
}

// On the screen the strip shows its whole picture, every tab; a chosen tab shows its rows of
// the raised picture, the rest stays plain.
TEST_F(DealBook, TheTabStripShowsEveryTabAndTheChosenOneRaised) {
    TDealBookPicture* book = Open();
    ASSERT_NE(book, nullptr);
    auto* tabs = Find<TDealTabControl>(fWindow, "tabs");
    ASSERT_NE(tabs, nullptr);
    GWorldPtr plain = NewGWorldFromPicture(tabs->NormalPicture());
    GWorldPtr raised = NewGWorldFromPicture(tabs->SelectedPicture());
    ASSERT_TRUE(plain && raised);
    Point corner{0, 0};
    tabs->LocalToGlobal(corner);
    const Point size = tabs->GetSize();
    // Rows and columns spread over the strip; the rows of tab 9 are 225 to 249.
    const auto check = [&](std::int16_t chosen) {
        for (int y = 1; y < size.v; y += 23)
            for (const int x : {2, size.h / 2, size.h - 3}) {
                const bool onChosen = chosen >= 0 && y / 25 == chosen;
                const std::uint8_t expected = (onChosen ? raised : plain)->dib->Surface().pixel(x, y);
                EXPECT_EQ(Pixel(corner.h + x, corner.v + y), expected) << "(" << x << ", " << y << "), tab " << chosen;
            }
    };
    tabs->ForceRedraw();
    h.headless.drain();
    check(-1);
    Release(*tabs, 9 * 25 + 3);
    tabs->ForceRedraw();
    h.headless.drain();
    check(9);
    DisposeGWorld(plain);
    DisposeGWorld(raised);
}

TEST_F(DealBook, TheMarketSwitchMovesThePagesAndSwapsThePictures) {
    TDealBookPicture* book = Open();
    ASSERT_NE(book, nullptr);
    auto* tabs = Find<TDealTabControl>(fWindow, "tabs");
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(book->GetPictureId(), TDealBookPicture::kDealsPicture);
    Release(*tabs, 3);
    ASSERT_TRUE(book->InMarket());
    EXPECT_EQ(book->GetPictureId(), TDealBookPicture::kMarketPicture);
    EXPECT_EQ(Find(fWindow, "tsol")->GetLocation(), (Point{65, 89}));
    EXPECT_EQ(Find(fWindow, "tbou")->GetLocation(), (Point{314, 89}));
    EXPECT_EQ(Find(fWindow, "sold")->GetLocation(), (Point{1000, 1000}));
    EXPECT_TRUE(Find(fWindow, "mark")->IsEnabled());
    auto* date = Find<TStaticText>(fWindow, "rtil");
    ASSERT_NE(date, nullptr);
    EXPECT_TRUE(date->IsShown());
    // The date line is the calendar year, the one the tool bar shows.
    EXPECT_EQ(date->Text(), GetSeasonName(gSimMgr->fSeason) + " " + std::to_string(gSimMgr->CalendarYear()));
    book->HandleEvent(10, Find(fWindow, "mark"), nullptr);
    EXPECT_FALSE(book->InMarket());
    EXPECT_EQ(book->GetPictureId(), TDealBookPicture::kDealsPicture);
    EXPECT_EQ(Find(fWindow, "sold")->GetLocation(), (Point{65, 89}));
    EXPECT_EQ(Find(fWindow, "tsol")->GetLocation(), (Point{1000, 1000}));
    EXPECT_FALSE(date->IsShown());
    EXPECT_EQ(tabs->Selected(), -1);
}

// A view filled with one palette colour.
class TPaintedView : public TView {
public:
    explicit TPaintedView(std::uint8_t colour) : fColour(colour) {}
    void Draw(const Rect&) override {
        PmForeColor(fColour);
        const Rect all{0, 0, fSize.h, fSize.v};
        PaintRect(&all);
    }
    std::uint8_t fColour;
};

// A power whose totals a test sets.
class TotalsPower : public TGreatPower {
public:
    using TGreatPower::fCredit;
    using TGreatPower::fDebtTurns;
    using TGreatPower::fInterestPaid;
    using TGreatPower::fInterestStep;
    using TGreatPower::fLedger;
    using TGreatPower::fPurchases;
    using TGreatPower::fSales;
};

// The trade totals: each figure in its column (x 128); only the purchases and the net income
// step 8 pixels left for their minus sign, so the interest (always owed, so negative) and a
// negative ledger stay in the column. The heading is drawn in text colour code 5 over its
// shadow in code 4, as the book's date line.
TEST_F(DealBook, TheTotalsStandInTheirColumnAndOnlyPurchasesAndNetIncomeStepLeftWhenNegative) {
    constexpr std::uint8_t kPaper = 7;
    TestStrings strings({{GameStringId(kTradeBookTextList, 23), "Totals"}}); // the labels stay blank
    MakePower<TotalsPower>(1);
    auto& totals = static_cast<TotalsPower&>(*power);
    const auto ledger = [&](std::int32_t amount) {
        totals.fLedger = {};
        totals.fLedger[0][kCoal] = amount;
    };
    struct Row {
        int baseline;
        int x; // where the figure starts
    };
    const struct {
        const char* what;
        std::int32_t sales, purchases, ledger;
        std::int16_t debtTurns;
        std::int32_t interest;
        std::vector<Row> rows;
    } cases[] = {
        {"no debt, a positive net income", 500, -300, -40, 0, 0, {{30, 128}, {46, 120}, {62, 128}, {78, 128}}},
        {"nothing bought", 500, 0, 90, 0, 0, {{30, 128}, {46, 128}, {62, 128}, {78, 128}}},
        {"in debt, a negative net income", 100, -300, 20, 3, 70,
         {{30, 128}, {46, 120}, {62, 128}, {94, 128}, {110, 120}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        totals.fSales = c.sales;
        totals.fPurchases = c.purchases;
        ledger(c.ledger);
        totals.fDebtTurns = c.debtTurns;
        totals.fInterestPaid = c.interest;
        totals.fInterestStep = 2;
        totals.fCredit = 0;
        auto* window = new TWindow();
        window->IView(0, nullptr, {0, 0}, {640, 480}, 0, 0, 1);
        window->SetTemplateWindow(2, 0, 0);
        auto* paper = new TPaintedView(kPaper);
        paper->IView(0, window, {0, 0}, {640, 480});
        auto* view = new TTradeTotalsView();
        view->IView(0, window, {100, 100}, {200, 150});
        view->fPower = 0;
        window->Open();
        h.headless.drain();
        // The leftmost ink right of the labels in the band of one line of figures.
        const auto figureStart = [&](int baseline) {
            for (int x = 100 + 100; x < 100 + 200; ++x)
                for (int y = 100 + baseline - 9; y <= 100 + baseline; ++y)
                    if (Pixel(x, y) != kPaper) return x - 100;
            return -1;
        };
        for (const Row& row : c.rows) {
            const int start = figureStart(row.baseline);
            EXPECT_GE(start, row.x) << "the figure on line " << row.baseline;
            EXPECT_LE(start, row.x + 3) << "the figure on line " << row.baseline;
        }
        // The heading: its leftmost ink is the text's, its rightmost the shadow's.
        int left = -1, right = -1;
        std::uint8_t leftInk = 0, rightInk = 0;
        for (int x = 100; x < 100 + 120; ++x)
            for (int y = 100 + 4; y <= 100 + 20; ++y)
                if (const std::uint8_t p = Pixel(x, y); p != kPaper) {
                    if (left < 0) left = x, leftInk = p;
                    if (x >= right) right = x, rightInk = p;
                }
        ASSERT_GE(left, 0) << "the heading is drawn";
        EXPECT_EQ(leftInk, gfx::palette_roles::kTextCodeIndex[5]) << "the heading's text";
        EXPECT_EQ(rightInk, gfx::palette_roles::kTextCodeIndex[4]) << "the heading's shadow";
        window->Free();
    }
}

// The market's date line names the turn the tool bar beside it names: the same season and
// the same calendar year (the game's first year plus the year index), not the year before.
TEST_F(DealBook, TheMarketsDateLineNamesTheYearTheToolBarShows) {
    TResourceStringSource strings(&fResources);
    IStringSource* const previous = GetStringSource();
    SetStringSource(&strings);
    gSimMgr->fYear = 6;
    gSimMgr->fSeason = 3;
    TDealBookPicture* book = Open();
    ASSERT_NE(book, nullptr);
    book->HandleEvent(kTabEventBase, nullptr, nullptr);
    auto* line = Find<TStaticText>(fWindow, "rtil");
    auto* season = Find<TStaticText>(Find(fWindow, "tool"), "seas");
    ASSERT_TRUE(line && season);
    EXPECT_TRUE(line->IsShown());
    const std::string year = std::to_string(kFirstCalendarYear + 6);
    EXPECT_EQ(line->Text(), GetSeasonName(3) + " " + year);
    EXPECT_EQ(season->Text(), GetSeasonName(3) + ", " + year);
    SetStringSource(previous);
}

TEST_F(DealBook, TheCornersShowOnlyWherePagesLie) {
    // Enough deals of one kind for more than one page.
    for (std::int16_t c = 0; c < 17; ++c) power->AddTradeNotice(kTradeNoticeBought, 3, 2, c, 40);
    TDealBookPicture* book = Open();
    ASSERT_NE(book, nullptr);
    ASSERT_GT(book->LastPage(), 0);
    TView* left = Find(fWindow, "lcor");
    TView* right = Find(fWindow, "rcor");
    EXPECT_FALSE(left->IsShown());
    EXPECT_TRUE(right->IsShown());
    for (int turn = 0; turn < book->LastPage(); ++turn) book->HandleEvent(10, right, nullptr);
    EXPECT_EQ(book->CurrentPage(), book->LastPage());
    EXPECT_TRUE(left->IsShown());
    EXPECT_FALSE(right->IsShown());
    book->HandleEvent(10, right, nullptr);
    EXPECT_EQ(book->CurrentPage(), book->LastPage()) << "no page past the last";
}

} // namespace
} // namespace city_screen_test
