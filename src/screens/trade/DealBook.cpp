/*
 * Builds the pages of the deal book and the trade book and turns them. Line records are added to
 * page views, which break them into pages after Paginate and ask each record to make its view
 * through MakeView; those views read the trade manager or the great power again when they draw.
 * TDealBookPicture switches between two pairs of pages, the power's own deals and the market for
 * one commodity, and a click on the tab strip reaches it as an event that carries the tab number.
 * TTradeBookView shows the market pair alone. The deal book counts its pages from 0, while the
 * page views and the trade book count from 1.
 */
#include "screens/trade/DealBook.h"

#include <algorithm>
#include <memory>

#include "economy/Country.h"
#include "economy/GreatPower.h"
#include "economy/TradeMgr.h"
#include "engine/SimMgr.h"
#include "framework/Ids.h"
#include "framework/LongList.h"
#include "framework/PictureViews.h"
#include "framework/SoundHook.h"
#include "framework/StaticText.h"
#include "framework/TextStyles.h"
#include "framework/WorldMaker.h"
#include "framework/WorldRows.h"
#include "gfx/QuickDraw.h"
#include "port/plat/Failure.h"
#include "screens/MacViewMgr.h"
#include "screens/ViewHelpers.h"
#include "screens/ViewMgr.h"
#include "screens/trade/TradeRows.h"
#include "map/WorldHooks.h"
#include "services/GameObjects.h"
#include "services/StringSource.h"
#include "services/Text.h"
#include "services/TurnEngine.h"

KV_IMPLEMENT_CLASS(TDealTabControl, TControl)
KV_IMPLEMENT_CLASS(TTradePageSellView, TPageView)
KV_IMPLEMENT_CLASS(TTradePageBuyView, TPageView)
KV_IMPLEMENT_CLASS(TCommodityLine, TLineData)
KV_IMPLEMENT_CLASS(TDealLine, TLineData)
KV_IMPLEMENT_CLASS(TTradeTotalsLine, TLineData)
KV_IMPLEMENT_CLASS(TTradeOfferNationLine, TLineData)
KV_IMPLEMENT_CLASS(TTradeBidNationLine, TLineData)
KV_IMPLEMENT_CLASS(TTradeTotalsView, TView)
KV_IMPLEMENT_CLASS(TTradeOfferNationView, TView)
KV_IMPLEMENT_CLASS(TTradeBidNationView, TView)
KV_IMPLEMENT_CLASS(TDealBookPicture, TPicture)
KV_IMPLEMENT_CLASS(TTradeBookView, TView)

namespace {

// The commodity of each tab from top to bottom. The list without oil lacks 12 and 6, so the same
// tab can mean different goods: tab 9 is commodity 12 with oil and commodity 0 without. A tab
// number therefore has to be read with the same oil setting as the strip was made with.
constexpr std::int16_t kTabsWithOil[] = {13, 14, 15, 16, 7, 8, 9, 10, 11, 12, 0, 1, 2, 3, 4, 5, 6};
constexpr std::int16_t kTabsWithoutOil[] = {13, 14, 15, 16, 7, 8, 9, 10, 11, 0, 1, 2, 3, 4, 5};
constexpr std::int16_t kToolbarHelpList = 10032;
constexpr std::int16_t kFirstIconPicture = 700;
// Every text on the book's pages is written in the dark ink of colour code 3: code 0 is
// white and would vanish on the paper.
constexpr std::int16_t kPageInk = 3;
// Nations 0..6 are great powers and 7..22 minor ones, and the loops and range tests below depend
// on that order. Deals are listed for commodities 0..16, the ledger for 0..22.
constexpr std::int16_t kCountries = 23;
constexpr std::int16_t kGreatPowers = 7;
constexpr std::int16_t kListedCommodities = 17;
constexpr std::int16_t kLedgerCommodities = 23;
constexpr std::int16_t kBookSound = 5102;
constexpr std::int16_t kPageSound = 5104;
constexpr std::int16_t kTradePhase = 7;
constexpr std::int16_t kNegativeMoneyColour = 51;
// The totals' heading: shadow and text colour codes, as the book's date line has them.
constexpr std::int16_t kTotalsHeadingShadowCode = 4;
constexpr std::int16_t kTotalsHeadingTextCode = 5;
constexpr Point kLeftPagePlace{65, 89};
constexpr Point kRightPagePlace{314, 89};
// The place for the pair of pages not in use. ToggleMode moves pages here instead of hiding them,
// because ShowPage sets their shown flag for its own purpose.
constexpr Point kParked{1000, 1000};
constexpr std::int32_t kCornerEvent = 10;
// The free entries that take the second use of a text read for two meanings.
constexpr std::int16_t kBidsHeaderEntry = 4;

std::string Entry(std::int16_t list, std::int16_t entry) { return GetGameString(list, entry); }

TStaticText* Text(TView* in, std::int32_t tag) {
    return in ? dynamic_cast<TStaticText*>(in->FindSubView(tag)) : nullptr;
}

// Reports a missing subview but still returns null, so callers test the result before using it.
TView* RequiredIn(TView* in, std::int32_t tag) {
    TView* view = in ? in->FindSubView(tag) : nullptr;
    if (!view) ReportNilPointer(__FILE__, __LINE__);
    return view;
}

void SetTitle(TView* in, std::int32_t tag, const std::string& text) {
    if (TStaticText* title = Text(in, tag)) title->SetText(text, true);
}

// The date line "rtil": size 18, drop shadow colour code 4, text colour code 5.
void ShowDateLine(TView* in) {
    TStaticText* line = Text(in, MakeId("rtil"));
    if (!line) return;
    SetDropShadowTextStyle(line, 0, 18, 4, 5);
    line->SetText(BookDateLine(), false);
    line->SetShown(true, true);
}

// The caller hands the new line to a page with AddLine. The -1 and the zeros are the same for each
// text line of the book; size, font size and ink vary.
TTextLine* NewTextLine(Point size, const std::string& text, std::int16_t fontSize, std::int16_t colourCode) {
    auto* line = new TTextLine();
    line->ITextLine(0, 0, size, -1, 0);
    line->SetText(text);
    line->SetTextStyle(MakeTextStyle(0, fontSize, colourCode));
    return line;
}

// True when the local power bids for the commodity or offers it; false without a trade manager.
bool LocalTrades(std::int16_t commodity) {
    const TTradeMgr* market = TradeMgr();
    const std::int16_t local = LocalGreatPower();
    return market && (market->IsBid(commodity, local) || market->IsOffer(commodity, local));
}

std::string NationName(std::int16_t nation) { return CountryDisplayName(nation); }

void DrawTextAt(const std::string& text, std::int32_t h, std::int32_t v) {
    MoveTo(static_cast<short>(h), static_cast<short>(v));
    DrawString(text);
}

// The flag of the nation at (h, v) of the current port, from the strip of the nations' flags
// that the other screens draw flags from (the sprite manager's second strip, cell 100 + n).
constexpr int kNationFlagCell = 100;
void DrawFlag(TView& view, std::int16_t nation, std::int16_t h, std::int16_t v) {
    // Besides a missing sprite manager this turns away nations outside 0..22, whose cell would lie
    // outside the flags: nation 5 is cell 105.
    if (!gMacViewMgr || nation < 0 || nation >= kCountries) return;
    GWorldPtr port = nullptr;
    GetGWorld(&port, nullptr);
    if (!port) port = GetScreenPort();
    if (!port) return;
    // The manager draws straight into the port's bits, so the view's local point has to be
    // converted to global coordinates first.
    Point at{h, v};
    view.LocalToGlobal(at);
    gMacViewMgr->DrawFlag(port->portBits, kNationFlagCell + nation, at.h, at.v);
}

} // namespace

std::int16_t TabCount(bool oil) {
    return static_cast<std::int16_t>(oil ? std::size(kTabsWithOil) : std::size(kTabsWithoutOil));
}

std::int16_t TabCommodity(std::int16_t tab, bool oil) {
    // The limit depends on oil, 17 tabs or 15. DoEvent accepts the event numbers of all 17 and
    // relies on this -1 to drop tabs 15 and 16 when there is no oil.
    if (tab < 0 || tab >= TabCount(oil)) return -1;
    return oil ? kTabsWithOil[tab] : kTabsWithoutOil[tab];
}

std::string BookDateLine() {
    // Without a simulation manager the line falls back to season 0 of the first calendar year.
    const int year = gSimMgr ? gSimMgr->CalendarYear() : kFirstCalendarYear;
    return GetSeasonName(gSimMgr ? gSimMgr->fSeason : std::int16_t{0}) + " " + std::to_string(year);
}

std::string CommodityTitle(std::int16_t list, std::int16_t entry, std::int16_t commodity) {
    // Kept in a variable because the template gets a view of the text, which must stay alive until
    // the expansion is done.
    const std::string name = GetCommodityName(commodity);
    return ExpandTextTemplate(Entry(list, entry), {std::string_view(name)});
}

// --- the tab strip ----------------------------------------------------------------------------

TDealTabControl::TDealTabControl(const TDealTabControl& other)
    : TControl(other), fSelected(other.fSelected), fTabHeight(other.fTabHeight), fOil(other.fOil) {}

TDealTabControl::~TDealTabControl() { DisposeWorlds(); }

// The strip owns both worlds, and the copy constructor does not take them over, so two strips do
// not dispose of the same one. The pointers are cleared because this runs from SetUp, Free and the
// destructor, and a second run must find nothing left to dispose of.
void TDealTabControl::DisposeWorlds() {
    if (fSelectedWorld) DisposeGWorld(fSelectedWorld);
    if (fNormalWorld) DisposeGWorld(fNormalWorld);
    fSelectedWorld = nullptr;
    fNormalWorld = nullptr;
}

void TDealTabControl::Free() {
    DisposeWorlds();
    TControl::Free();
}

void TDealTabControl::SetUp(std::int16_t picture, bool oil) {
    // The old worlds go first, as the pointers are overwritten below. BuildPages calls this each
    // time it runs, not just once per strip.
    DisposeWorlds();
    fOil = oil;
    // The oil version of the strip is the next picture number, and the normal art lies a fixed
    // offset from the selected art: from picture 500 with oil, the selected strip is 501 and the
    // normal one 501 plus kNormalOffset. fOil is stored with them so that TabAt counts the tabs
    // that are drawn.
    fSelectedPicture = static_cast<std::int16_t>(picture + (oil ? 1 : 0));
    fNormalPicture = static_cast<std::int16_t>(fSelectedPicture + kNormalOffset);
    fSelectedWorld = NewGWorldFromPicture(fSelectedPicture);
    fNormalWorld = NewGWorldFromPicture(fNormalPicture);
    fTabHeight = kTabHeight;
}

std::int16_t TDealTabControl::TabAt(Point point) const {
    // Answers -1 outside the strip, and also while the tab height is not positive, which keeps the
    // division below from dividing by zero. With tabs 20 high, v 45 is tab 2.
    if (point.h < 0 || point.h >= fSize.h || point.v < 0 || point.v >= fSize.v || fTabHeight <= 0) return -1;
    const auto tab = static_cast<std::int16_t>(point.v / fTabHeight);
    // A strip longer than its tabs: the place below the last tab is no tab.
    return tab < TabCount(fOil) ? tab : std::int16_t{-1};
}

void TDealTabControl::Draw(const Rect&) {
    const Rect whole{0, 0, fSize.h, fSize.v};
    if (fSelected < 0 || !fSelectedWorld) {
        CopyToView(*this, fNormalWorld, whole, whole);
        return;
    }
    // Both worlds hold a full strip in the same layout, so the picture is put together from three
    // bands at equal source and target places. With tab 2 selected and tabs 20 high, rows 0..40
    // come from the normal art, 40..60 from the selected art and the rest from the normal art
    // again. The lower edge is cut to the view's height for a last tab that would reach past it.
    const auto top = static_cast<std::int16_t>(fSelected * fTabHeight);
    const auto bottom = static_cast<std::int16_t>(std::min<std::int32_t>(top + fTabHeight, fSize.v));
    const Rect above{0, 0, fSize.h, top};
    const Rect tab{0, top, fSize.h, bottom};
    const Rect below{0, bottom, fSize.h, fSize.v};
    CopyToView(*this, fNormalWorld, above, above);
    CopyToView(*this, fSelectedWorld, tab, tab);
    CopyToView(*this, fNormalWorld, below, below);
}

void TDealTabControl::TrackMouse(std::int32_t phase, TMouseTracker*, Point, Point current, bool) {
    // Pressing and dragging do nothing; only the release counts.
    if (phase != 2) return;
    const std::int16_t tab = TabAt(current);
    if (tab >= 0) {
        // Selected before the event goes up, so that a superview handling it already finds the new
        // tab. A release off the tabs clears the selection and sends no event.
        fSelected = tab;
        if (TView* above = GetSuperView()) above->HandleEvent(kTabEventBase + tab, this, nullptr);
    } else {
        fSelected = -1;
    }
    ForceRedraw();
}

// --- market pages ------------------------------------------------------------------------------

namespace {

// A market page for the commodity: a header and one line of class L for every nation
// `listed` picks; `empty` answers the page's text when the local power trades none of it
// (empty text: the page stays empty).
template <class L, class Listed>
void FillMarketPage(TPageView& page, std::int16_t commodity, const std::string& header, const std::string& empty,
                    Listed listed) {
    // Cleared before any test, so a page for a commodity without a listing does not keep the lines
    // of the last one.
    page.Clear();
    const TTradeMgr* market = TradeMgr();
    if (commodity == -1 || !LocalTrades(commodity) || !market) {
        // Leaves right after Clear when there is no text to show, as on the buy page. The sell
        // page has a text and gets it for commodity -1 as well.
        if (empty.empty()) return;
        page.AddLine(NewTextLine(Point{224, 28}, empty, 14, 3));
    } else {
        page.AddLine(NewTextLine(Point{224, 28}, header, 12, 3));
        // Runs over all 23 nations, great and minor, in number order; the local power is listed
        // like the others when it matches.
        for (std::int16_t nation = 0; nation < kCountries; ++nation) {
            if (!listed(*market, nation)) continue;
            auto* line = new L();
            line->ILineData(0, 0, Point{224, 36});
            line->fCommodity = commodity;
            line->fNation = nation;
            page.AddLine(line);
        }
    }
    // Breaking into pages has to follow the last AddLine, since callers read the page count right
    // afterwards.
    page.Paginate();
    page.ShowPage(1);
}

} // namespace

void TTradePageSellView::ShowCommodity(std::int16_t commodity) {
    // The same commodity is not built again even if the market has changed meanwhile. Passing -1
    // in between forces it, which is what ToggleMode does when it leaves the market.
    if (commodity == fCommodity) return;
    fCommodity = commodity;
    FillMarketPage<TTradeOfferNationLine>(*this, commodity, Entry(kDealBookList, 2), Entry(kDealBookList, 5),
                                          [commodity](const TTradeMgr& market, std::int16_t nation) {
                                              return market.IsOffer(commodity, nation);
                                          });
    ForceRedraw();
}

void TTradePageBuyView::ShowCommodity(std::int16_t commodity) {
    if (commodity == fCommodity) return;
    fCommodity = commodity;
    // Lists the nations that bid. The empty string means that this page stays blank when the local
    // power does not trade the commodity, while the sell page says so in words.
    FillMarketPage<TTradeBidNationLine>(*this, commodity, Entry(kDealBookList, kBidsHeaderEntry), std::string(),
                                        [commodity](const TTradeMgr& market, std::int16_t nation) {
                                            return market.IsBid(commodity, nation);
                                        });
    ForceRedraw();
}

// --- line records --------------------------------------------------------------------------------

void TCommodityLine::MakeView(TView* superview, Point location) {
    // The icon is drawn on the transparent key: the page shows around it.
    auto* icon = new TColorKeyPicture();
    // The icon number follows the commodity: commodity 3 is picture 703. It is 32 wide, and the
    // text begins 40 to the right, which leaves a gap of 8.
    icon->IPicture(superview, location, Point{32, 24}, 0, 0, static_cast<std::int16_t>(kFirstIconPicture + fCommodity));
    const TTradeMgr* market = TradeMgr();
    const std::int16_t price = market ? market->GetPrice(fCommodity) : std::int16_t{0};
    auto* text = new TStaticText();
    text->IStaticText(superview, Point{location.h + 40, location.v}, Point{fWidth > 40 ? fWidth - 40 : 160, 24}, 0, 0,
                      -2, 0);
    text->SetTextStyle(MakeTextStyle(0, 14, kPageInk), false);
    text->SetText(GetCommodityName(fCommodity) + " " + FormatMoney(price), false);
}

std::string TDealLine::Text(const TGreatPower& power, std::int16_t commodity, std::int16_t notice) {
    std::int16_t kind = 0, units = 0, partner = 0, price = 0;
    // Notices are numbered from 1, as BuildPages passes them. An unknown one gives an empty text.
    if (!power.GetTradeNotice(commodity, notice, kind, units, partner, price)) return {};
    const std::string name = NationName(partner);
    const std::string count = std::to_string(units);
    const std::string goods = GetCommodityName(commodity);
    const std::string money = FormatMoney(price);
    // Tested first, as a notice with no units has one text for both directions and no price.
    if (units == 0) return ExpandTextTemplate(Entry(kTradeBookTextList, 22), {name, count, goods});
    const bool bought = kind == kTradeNoticeBought;
    const TTradeMgr* market = TradeMgr();
    // A deal at the current market price leaves the price out: entry 20 for a purchase, 21 for a
    // sale. At another price, or without a trade manager to compare with, 18 or 19 names the money
    // too.
    if (market && price == market->GetPrice(commodity))
        return ExpandTextTemplate(Entry(kTradeBookTextList, bought ? 20 : 21), {name, count, goods});
    return ExpandTextTemplate(Entry(kTradeBookTextList, bought ? 18 : 19), {name, count, goods, money});
}

void TDealLine::MakeView(TView* superview, Point location) {
    // The record holds the number of the power, not a pointer, and looks it up when the view is
    // made; if the power is gone the line stays empty.
    const TGreatPower* power = GreatPowerCountry(fPower);
    auto* text = new TStaticText();
    text->IStaticText(superview, location, Point{fWidth, fHeight}, 0, 0, -2, 0);
    text->SetTextStyle(MakeTextStyle(0, 10, 3), false);
    text->SetText(power ? Text(*power, fCommodity, fNotice) : std::string(), false);
}

void TTradeTotalsLine::MakeView(TView* superview, Point location) {
    auto* view = new TTradeTotalsView();
    view->IView(0, superview, location, Point{fWidth, fHeight});
    // The fields are filled after IView, which only places the view; Draw reads them later.
    view->fPower = fPower;
}

void TTradeOfferNationLine::MakeView(TView* superview, Point location) {
    auto* view = new TTradeOfferNationView();
    view->IView(0, superview, location, Point{fWidth, fHeight});
    view->fCommodity = fCommodity;
    view->fNation = fNation;
    const TTradeMgr* market = TradeMgr();
    // Only a local power that bids for this commodity gets the help text on an offer.
    if (market && market->IsBid(fCommodity, LocalGreatPower())) view->SetHelpText(Entry(kTradeBookTextList, 3));
}

void TTradeBidNationLine::MakeView(TView* superview, Point location) {
    auto* view = new TTradeBidNationView();
    view->IView(0, superview, location, Point{fWidth, fHeight});
    view->fCommodity = fCommodity;
    view->fNation = fNation;
}

// --- the line views -------------------------------------------------------------------------------

void TTradeTotalsView::Draw(const Rect&) {
    const TGreatPower* power = GreatPowerCountry(fPower);
    if (!power) return;
    // The figures stand in one column at x 128; the purchases and the net income, the two
    // that are often negative, move 8 pixels left for their minus sign when they are.
    const auto money = [](std::int32_t amount, std::int32_t v) { DrawTextAt(FormatMoney(amount), 128, v); };
    const auto signedMoney = [](std::int32_t amount, std::int32_t v) {
        DrawTextAt(FormatMoney(amount), amount < 0 ? 120 : 128, v);
    };
    // The heading's shadow (colour code 4) one pixel right and down, then its text (code 5).
    UseTextStyle(0, 14, kTotalsHeadingShadowCode);
    DrawTextAt(Entry(kTradeBookTextList, 23), 11, 19);
    UseTextStyle(0, 14, kTotalsHeadingTextCode);
    DrawTextAt(Entry(kTradeBookTextList, 23), 10, 18);
    UseTextStyle(0, 12, 3);
    DrawTextAt(Entry(kTradeBookTextList, 24), 8, 30);
    money(power->Sales(), 30);
    DrawTextAt(Entry(kTradeBookTextList, 25), 8, 46);
    signedMoney(power->Purchases(), 46);
    DrawTextAt(Entry(kTradeBookTextList, 26), 8, 62);
    money(power->LedgerTotal(), 62);
    std::int32_t last = 62;
    if (power->DebtTurns() > 0) {
        // The credit is shown in hundredths of its stored value, in whole units, since the integer
        // division drops the remainder.
        const std::string credit = FormatMoney(power->Credit() / 100);
        DrawTextAt(ExpandTextTemplate(Entry(kTradeBookTextList, 27), {std::string_view(credit)}), 8, 78);
        const std::string step = std::to_string(power->InterestStep());
        DrawTextAt(ExpandTextTemplate(Entry(kTradeBookTextList, 28), {std::string_view(step)}), 8, 94);
        // Negated so that interest paid appears as an expense among the other figures.
        money(-power->InterestPaid(), 94);
        last = 94;
    }
    MoveTo(8, static_cast<short>(last + 4));
    LineTo(static_cast<short>(fSize.h - 8), static_cast<short>(last + 4));
    const std::int32_t net = power->NetIncome();
    // The colour is changed after the rule and the labels are drawn, so it marks the net figure
    // alone.
    if (net < 0) TViewMgr::SetForeColorFor(kNegativeMoneyColour);
    signedMoney(net, last + 16);
}

std::string TTradeOfferNationView::Text(std::int16_t nation, std::int16_t amount) {
    const std::string name = NationName(nation);
    // One unit has a text of its own without a number; any other amount, 0 included, uses the text
    // with the count.
    if (amount == 1) return ExpandTextTemplate(Entry(kTradeBookTextList, 7), {std::string_view(name)});
    const std::string count = std::to_string(amount);
    return ExpandTextTemplate(Entry(kTradeBookTextList, 8), {std::string_view(name), std::string_view(count)});
}

void TTradeOfferNationView::Draw(const Rect&) {
    const TTradeMgr* market = TradeMgr();
    if (!market) return;
    UseTextStyle(0, 12, 3);
    DrawTextAt(Text(fNation, market->Amount(fCommodity, fNation)), 0, 8);
    // The list is handed over to this method, and the deleter returns it through FreeObject on
    // each way out.
    const std::unique_ptr<TLongList, void (*)(TLongList*)> buyers(market->BuyersForSeller(fCommodity, fNation),
                                                                  [](TLongList* list) { FreeObject(list); });
    // Seven flags at steps of 32 take up 224, the width FillMarketPage gives the line; further
    // buyers are not drawn. The list counts from 1, hence i - 1 for the place.
    const std::int32_t shown = buyers ? std::min<std::int32_t>(buyers->Count(), 7) : 0;
    for (std::int32_t i = 1; i <= shown; ++i)
        DrawFlag(*this, static_cast<std::int16_t>(buyers->At(i)), static_cast<std::int16_t>((i - 1) * 32), 12);
}

void TTradeBidNationView::Draw(const Rect&) {
    DrawFlag(*this, fNation, 0, 0);
    UseTextStyle(0, 12, 3);
    DrawTextAt(NationName(fNation), 40, 12);
    // The cargo figure is drawn for great powers and only while the trade phase runs; at other
    // times the line ends with the name. The nation is tested first because minor nations have no
    // place in the lookup below.
    if (fNation >= kGreatPowers || !gSimMgr || gSimMgr->fPhaseRunning != kTradePhase) return;
    TGreatPower* power = GreatPowerCountry(fNation);
    if (!power) return;
    const std::string left = std::to_string(power->GetCargoCapacityLeft());
    DrawTextAt(left, fSize.h - 4 - StringWidth(left), 12);
}

// --- the deal book ---------------------------------------------------------------------------------

TPageView* TDealBookPicture::Page(std::int32_t tag) { return dynamic_cast<TPageView*>(FindSubView(tag)); }

void TDealBookPicture::Open(std::int16_t power) {
    if (IToolBar* bar = dynamic_cast<IToolBar*>(FindSubView(MakeId("tool")))) {
        // The tool bar shows the local power's treasury, while the pages show the power passed in;
        // the two may differ.
        bar->ShowTreasuryAndDate(LocalGreatPower());
        bar->SetHelpTexts(); // the tool bar's text styles, as on every screen that shows the date
    }
    // Both sides must be known before ShowPage runs below, because building the pages ends by
    // counting the pages of fLeft and fRight.
    fLeft = Page(MakeId("sold"));
    fRight = Page(MakeId("boug"));
    if (TView* market = RequiredIn(this, MakeId("mark"))) {
        SetViewHelpText(Entry(kDealBookList, 6), market);
        // The way back from the market is disabled until ToggleMode opens the market.
        market->SetEnable(false, true);
    }
    if (TView* tabs = FindSubView(MakeId("tabs"))) SetViewHelpText(Entry(kDealBookList, 7), tabs);
    fMarket = false;
    ShowPage(0, power);
    SoundHook().PlaySound(kBookSound, 0, 1);
}

void TDealBookPicture::UpdateLastPage() {
    const std::int16_t left = fLeft ? fLeft->GetPageCount() : std::int16_t{0};
    const std::int16_t right = fRight ? fRight->GetPageCount() : std::int16_t{0};
    // The last page counted from 0, taken from the longer side: 3 pages on the left and 1 on the
    // right give 2. Two empty sides count as one page and give 0, so the result is not negative.
    fLastPage = static_cast<std::int16_t>(std::max<std::int16_t>(std::max(left, right), 1) - 1);
}

void TDealBookPicture::ShowPage(std::int16_t page, std::int16_t power) {
    // The deals are built again only for another power; turning pages and switching modes reuse
    // what is there. This comes before the corners are set, as it also renews fLastPage.
    if (power != fPower) {
        fPower = power;
        BuildPages();
    }
    fPage = page;
    for (TPageView* shown : {fLeft, fRight}) {
        if (!shown) continue;
        // The sides may differ in length. On page 1 with 3 pages left and 1 right, the left side
        // shows its second page and the right side is cleared and hidden.
        if (shown->GetPageCount() < page + 1) {
            shown->ClearPage();
            shown->SetShown(false, true);
        } else {
            // Shown without a redraw, because the page is changed first and ForceRedraw then draws
            // it once.
            shown->SetShown(true, false);
            shown->ShowPage(static_cast<std::int16_t>(page + 1));
            shown->ForceRedraw();
        }
    }
    TView* left = RequiredIn(this, MakeId("lcor"));
    TView* right = RequiredIn(this, MakeId("rcor"));
    if (left) {
        left->SetShown(page > 0, true);
        // An empty help text goes with a hidden corner, so that no hint is left for a page turn
        // that is not possible.
        SetViewHelpText(page > 0 ? Entry(kToolbarHelpList, 11) : std::string(), left);
    }
    if (right) {
        const bool more = fLastPage != 0 && page < fLastPage;
        right->SetShown(more, true);
        SetViewHelpText(more ? Entry(kToolbarHelpList, 10) : std::string(), right);
    }
}

void TDealBookPicture::BuildPages() {
    // Works on the two pages of deals by tag and not on fLeft and fRight, which point to the
    // market pages while the market is open.
    TPageView* bought = Page(MakeId("boug"));
    TPageView* sold = Page(MakeId("sold"));
    const TGreatPower* power = GreatPowerCountry(fPower);
    if (!bought || !sold) {
        ReportNilPointer(__FILE__, __LINE__);
        return;
    }
    bought->Clear();
    sold->Clear();
    // Stays true until something worth listing is found: debt, net income, a notice or a ledger
    // total. At the end it chooses between the "nothing" text and the totals.
    fEmpty = true;
    if (power) {
        if (power->DebtTurns() > 0 || power->NetIncome() != 0) fEmpty = false;
        for (std::int16_t c = 0; c < kListedCommodities; ++c) {
            const std::int16_t notices = power->TradeNoticeCount(c);
            if (notices <= 0) continue;
            fEmpty = false;
            std::int16_t kind = 0, units = 0, partner = 0, price = 0;
            // The kind of the first notice picks the side for the commodity's header and for all
            // its notices, which keeps them together under one header.
            power->GetTradeNotice(c, 1, kind, units, partner, price);
            TPageView* page = kind == kTradeNoticeBought ? bought : sold;
            auto* header = new TCommodityLine();
            header->ILineData(0, 0, Point{200, 30});
            header->fCommodity = c;
            page->AddLine(header);
            for (std::int16_t n = 1; n <= notices; ++n) {
                auto* line = new TDealLine();
                line->ILineData(0, 0, Point{200, 30});
                line->fCommodity = c;
                line->fPower = fPower;
                line->fNotice = n;
                page->AddLine(line);
            }
        }
        // The minor nations' ledger follows the deals on the sold page, under a heading of its
        // own. Commodities with a total of 0 are left out, and under the others only minor nations
        // that exist and have a value get a line.
        if (power->LedgerTotal() != 0) {
            fEmpty = false;
            sold->AddLine(NewTextLine(Point{200, 60}, Entry(kDealBookList, 7), 14, kPageInk));
            for (std::int16_t c = 0; c < kLedgerCommodities; ++c) {
                if (power->LedgerCommodityTotal(c) == 0) continue;
                auto* header = new TCommodityLine();
                header->ILineData(0, 0, Point{200, 30});
                header->fCommodity = c;
                sold->AddLine(header);
                for (std::int16_t minor = kGreatPowers; minor < kCountries; ++minor) {
                    const std::int32_t value = power->LedgerValue(minor, c);
                    if (value == 0 || !Country(minor)) continue;
                    sold->AddLine(NewTextLine(Point{200, 20}, NationName(minor) + ": " + FormatMoney(value), 12, 3));
                }
            }
        }
    }
    if (fEmpty) {
        sold->AddLine(NewTextLine(Point{200, 60}, Entry(kDealBookList, 8), 14, kPageInk));
    } else {
        auto* totals = new TTradeTotalsLine();
        // The greater height makes room for the two debt rows that the totals view draws under the
        // same condition.
        totals->ILineData(0, 0, Point{200, static_cast<std::int16_t>(power && power->DebtTurns() > 0 ? 150 : 90)});
        totals->fPower = fPower;
        sold->AddLine(totals);
    }
    // Pages are broken only after both have all their lines, and UpdateLastPage needs the finished
    // counts.
    sold->Paginate();
    bought->Paginate();
    UpdateLastPage();
    // The strip is made here because oil decides both its picture and its number of tabs.
    if (auto* tabs = dynamic_cast<TDealTabControl*>(FindSubView(MakeId("tabs"))))
        tabs->SetUp(TDealTabControl::kBookStrip, TradeOilAvailable());
}

void TDealBookPicture::ToggleMode() {
    auto* sell = dynamic_cast<TTradePageSellView*>(FindSubView(MakeId("tsol")));
    auto* buy = dynamic_cast<TTradePageBuyView*>(FindSubView(MakeId("tbou")));
    TPageView* sold = Page(MakeId("sold"));
    TPageView* bought = Page(MakeId("boug"));
    TView* market = RequiredIn(this, MakeId("mark"));
    auto* tabs = dynamic_cast<TDealTabControl*>(FindSubView(MakeId("tabs")));
    // fMarket still holds the mode being left, so this branch goes back to the deals and the other
    // one opens the market. It is flipped near the end.
    if (fMarket) {
        // Resets the remembered commodity, so that choosing the same tab later fills the pages
        // afresh.
        if (sell) sell->ShowCommodity(-1);
        if (buy) buy->ShowCommodity(-1);
        if (tabs) {
            tabs->Select(-1);
            tabs->ForceRedraw();
        }
        SetTitle(this, MakeId("titL"), Entry(kDealBookList, 7));
        if (TView* date = FindSubView(MakeId("rtil"))) date->SetShown(false, true);
        if (market) market->SetEnable(false, true);
        // One pair is parked while the other takes the two page places, so the pairs do not
        // overlap. fLeft and fRight follow the visible pair, and page turning then works the same
        // in both modes.
        for (TView* page : {static_cast<TView*>(sell), static_cast<TView*>(buy)})
            if (page) page->SetLocation(kParked, true);
        if (sold) sold->SetLocation(kLeftPagePlace, true);
        if (bought) bought->SetLocation(kRightPagePlace, true);
        fLeft = sold;
        fRight = bought;
        SetPicture(kDealsPicture, true);
    } else {
        if (market) market->SetEnable(true, true);
        for (TView* page : {static_cast<TView*>(sold), static_cast<TView*>(bought)})
            if (page) page->SetLocation(kParked, true);
        if (sell) sell->SetLocation(kLeftPagePlace, true);
        if (buy) buy->SetLocation(kRightPagePlace, true);
        fLeft = sell;
        fRight = buy;
        SetPicture(kMarketPicture, true);
    }
    if (tabs) SetViewHelpText(Entry(kTradeBookTextList, 4), tabs);
    // Has to follow the change of fLeft and fRight, whose counts it reads, and precede ShowPage,
    // which uses the result for the right corner.
    UpdateLastPage();
    fMarket = !fMarket;
    // The power is unchanged, so this turns to the first page without building the deals again.
    ShowPage(0, fPower);
}

void TDealBookPicture::DoEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data) {
    // The range covers the longer tab list whatever the oil setting; TabCommodity sorts out
    // numbers that have no tab at the moment.
    if (eventNumber >= kTabEventBase && eventNumber < kTabEventBase + TabCount(true)) {
        const std::int16_t commodity =
            TabCommodity(static_cast<std::int16_t>(eventNumber - kTabEventBase), TradeOilAvailable());
        if (commodity >= 0) {
            if (auto* sell = dynamic_cast<TTradePageSellView*>(FindSubView(MakeId("tsol")))) sell->ShowCommodity(commodity);
            if (auto* buy = dynamic_cast<TTradePageBuyView*>(FindSubView(MakeId("tbou")))) buy->ShowCommodity(commodity);
            // The market pages are filled above before the switch, so that ToggleMode counts the
            // pages of the chosen commodity.
            if (!fMarket) ToggleMode();
            else UpdateLastPage();
            SetTitle(this, MakeId("titL"), CommodityTitle(kDealBookList, 3, commodity));
            // The date line is hidden with the deals; it is styled and filled again when the
            // market brings it back.
            if (TView* date = FindSubView(MakeId("rtil")); date && !date->IsVisible()) ShowDateLine(this);
            SoundHook().PlaySound(kPageSound, 0, 1);
        }
    } else if (eventNumber == kCornerEvent && source) {
        // The corners are checked against the page range here as well, so an event from a corner
        // at the end of the book turns nothing.
        const std::int32_t tag = source->GetId();
        if (tag == MakeId("lcor") && fPage > 0) ShowPage(static_cast<std::int16_t>(fPage - 1), fPower);
        else if (tag == MakeId("rcor") && fPage < fLastPage) ShowPage(static_cast<std::int16_t>(fPage + 1), fPower);
        else if (tag == MakeId("mark") && fMarket) ToggleMode();
    }
    // Events go on to the inherited handling even when they were used above, unlike in
    // TTradeBookView, which stops after turning a page.
    TPicture::DoEvent(eventNumber, source, data);
}

// --- the trade book ----------------------------------------------------------------------------------

void TTradeBookView::FinishCreate(std::int32_t context) {
    TView::FinishCreate(context);
    // The corners are looked up once and kept; ShowPages tests them, so a template without corners
    // works too.
    fLeftCorner = FindSubView(MakeId("lcor"));
    fRightCorner = FindSubView(MakeId("rcor"));
    for (const std::int32_t tag : {MakeId("titL"), MakeId("rtil")})
        if (TStaticText* title = Text(this, tag)) SetDropShadowTextStyle(title, 0, 18, 4, 5);
    ShowDateLine(this);
}

void TTradeBookView::SetCommodity(std::int16_t commodity) {
    auto* sell = dynamic_cast<TTradePageSellView*>(FindSubView(MakeId("tsol")));
    auto* buy = dynamic_cast<TTradePageBuyView*>(FindSubView(MakeId("tbou")));
    if (sell) sell->ShowCommodity(commodity);
    if (buy) buy->ShowCommodity(commodity);
    // No commodity means no pages, which hides the right corner; the title keeps its last text.
    if (commodity == -1) {
        fPageCount = 0;
    } else {
        // The longer side decides how far the book can be turned, with a missing page view
        // counting as 0.
        fPageCount = std::max(sell ? sell->GetPageCount() : std::int16_t{0}, buy ? buy->GetPageCount() : std::int16_t{0});
        SetTitle(this, MakeId("titL"), CommodityTitle(kDealBookList, 3, commodity));
    }
    ShowPages(1);
}

void TTradeBookView::ShowPages(std::int16_t page) {
    fPage = page;
    // Pages count from 1 here. With 3 pages, page 1 shows the right corner, page 2 both and page 3
    // the left one. Corners are disabled as well as hidden.
    if (fLeftCorner) {
        fLeftCorner->SetEnable(page > 1, false);
        fLeftCorner->SetShown(page > 1, true);
    }
    if (fRightCorner) {
        const bool more = fPageCount >= page + 1;
        fRightCorner->SetEnable(more, false);
        fRightCorner->SetShown(more, true);
    }
    for (const std::int32_t tag : {MakeId("tsol"), MakeId("tbou")})
        if (auto* pages = dynamic_cast<TPageView*>(FindSubView(tag))) {
            // The shorter side is cleared once its pages run out, so it does not repeat its last
            // page beside the longer one.
            if (pages->GetPageCount() >= page) {
                pages->ShowPage(page);
            } else {
                pages->ClearPage();
            }
            pages->ForceRedraw();
        }
}

void TTradeBookView::DoEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data) {
    if (eventNumber == kCornerEvent && source) {
        // A page turn ends the handling here. A corner event at either end of the book, like any
        // other event, goes to the inherited handler.
        if (source->GetId() == MakeId("lcor") && fPage > 1) {
            ShowPages(static_cast<std::int16_t>(fPage - 1));
            return;
        }
        if (source->GetId() == MakeId("rcor") && fPage < fPageCount) {
            ShowPages(static_cast<std::int16_t>(fPage + 1));
            return;
        }
    }
    TView::DoEvent(eventNumber, source, data);
}
