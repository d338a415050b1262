#pragma once
// The deal book (screen 8800) and the trade book of the offer desk (in screen 8500).
//
// The deal book shows a great power's purchases ("boug") and sales with its ledger and
// trade totals ("sold") for the turn, two pages at a time, turned by the corners "lcor"
// and "rcor". The tab strip "tabs" (TDealTabControl, one tab a commodity) switches to the
// world market: "tsol" lists the nations that offered the commodity and "tbou" those that
// bid for it; the market button "mark" switches back. The trade book is the same market
// pair inside the offer desk, with corners that turn its pages.
//
// Pages are page views; their rows are line records that make their views when a page is
// shown (TCommodityLine, TDealLine, TTradeTotalsLine, TTradeOfferNationLine,
// TTradeBidNationLine).

#include <cstdint>
#include <string>

#include "framework/Book.h"
#include "framework/Control.h"
#include "framework/Picture.h"
#include "gfx/QDTypes.h"

class TGreatPower;
class TStaticText;

// The string lists of the two books.
inline constexpr std::int16_t kTradeBookTextList = 10048;
inline constexpr std::int16_t kDealBookList = 10049;
inline constexpr std::int32_t kTabEventBase = 11000;

// The commodity of tab k of the strip (with or without oil); -1 past the last tab.
std::int16_t TabCommodity(std::int16_t tab, bool oil);
std::int16_t TabCount(bool oil);
// The season and the calendar year, as the books' date line shows them.
std::string BookDateLine();
// "[1]" of a book text replaced by the commodity's name.
std::string CommodityTitle(std::int16_t list, std::int16_t entry, std::int16_t commodity);

class TDealTabControl : public TControl {
    KV_DECLARE_CLASS(TDealTabControl)

public:
    static constexpr std::int16_t kTabHeight = 25;
    static constexpr std::int16_t kDeskStrip = 8804;
    static constexpr std::int16_t kBookStrip = 8806;
    static constexpr std::int16_t kNormalOffset = 4;

    TDealTabControl() = default;
    // The copy shares no pictures.
    TDealTabControl(const TDealTabControl& other);
    ~TDealTabControl() override;

    // Disposes both pictures, then as a control.
    void Free() override;
    void Draw(const Rect& area) override;
    // A release on a tab sends 11000 + the tab to the superview; elsewhere it deselects.
    void TrackMouse(std::int32_t phase, TMouseTracker* tracker, Point previous, Point current, bool down) override;

    // The strip's pictures: p (+ 1 with oil) selected, p + 4 (+ 1) normal; tab height 25.
    virtual void SetUp(std::int16_t picture, bool oil);
    void Select(std::int16_t tab) { fSelected = tab; }
    std::int16_t Selected() const { return fSelected; }
    std::int16_t TabHeight() const { return fTabHeight; }
    bool HasOil() const { return fOil; }
    std::int16_t SelectedPicture() const { return fSelectedPicture; }
    std::int16_t NormalPicture() const { return fNormalPicture; }
    // The tab under a local point; -1 outside the strip or past the last tab.
    std::int16_t TabAt(Point point) const;

private:
    void DisposeWorlds();

    std::int16_t fSelected = -1;
    std::int16_t fTabHeight = 16;
    bool fOil = false;
    std::int16_t fSelectedPicture = -1;
    std::int16_t fNormalPicture = -1;
    GWorldPtr fSelectedWorld = nullptr;
    GWorldPtr fNormalWorld = nullptr;
};

// A market page: the nations offering (sell view) or bidding for (buy view) a commodity.
class TTradePageSellView : public TPageView {
    KV_DECLARE_CLASS(TTradePageSellView)

public:
    TTradePageSellView() = default;
    TTradePageSellView(const TTradePageSellView& other) : TPageView(other) {}
    // Rebuilt only when the commodity changes; -1 clears the page.
    void ShowCommodity(std::int16_t commodity);
    std::int16_t Commodity() const { return fCommodity; }

private:
    std::int16_t fCommodity = -1;
};

class TTradePageBuyView : public TPageView {
    KV_DECLARE_CLASS(TTradePageBuyView)

public:
    TTradePageBuyView() = default;
    TTradePageBuyView(const TTradePageBuyView& other) : TPageView(other) {}
    void ShowCommodity(std::int16_t commodity);
    std::int16_t Commodity() const { return fCommodity; }

private:
    std::int16_t fCommodity = -1;
};

// --- line records ----------------------------------------------------------------------------

class TCommodityLine : public TLineData {
    KV_DECLARE_CLASS(TCommodityLine)

public:
    TCommodityLine() = default;
    TCommodityLine(const TCommodityLine& other) = default;
    // The commodity's icon and, 40 pixels on, its name and price.
    void MakeView(TView* superview, Point location) override;
    std::int16_t fCommodity = 0;
};

class TDealLine : public TLineData {
    KV_DECLARE_CLASS(TDealLine)

public:
    TDealLine() = default;
    TDealLine(const TDealLine& other) = default;
    void MakeView(TView* superview, Point location) override;
    // The sentence of notice n (1-based) of the power's notices of the commodity.
    static std::string Text(const TGreatPower& power, std::int16_t commodity, std::int16_t notice);
    std::int16_t fCommodity = 0;
    std::int16_t fPower = 0;
    std::int16_t fNotice = 1;
};

class TTradeTotalsLine : public TLineData {
    KV_DECLARE_CLASS(TTradeTotalsLine)

public:
    TTradeTotalsLine() = default;
    TTradeTotalsLine(const TTradeTotalsLine& other) = default;
    void MakeView(TView* superview, Point location) override;
    std::int16_t fPower = 0;
};

class TTradeOfferNationLine : public TLineData {
    KV_DECLARE_CLASS(TTradeOfferNationLine)

public:
    TTradeOfferNationLine() = default;
    TTradeOfferNationLine(const TTradeOfferNationLine& other) = default;
    void MakeView(TView* superview, Point location) override;
    std::int16_t fCommodity = 0;
    std::int16_t fNation = 0;
};

class TTradeBidNationLine : public TLineData {
    KV_DECLARE_CLASS(TTradeBidNationLine)

public:
    TTradeBidNationLine() = default;
    TTradeBidNationLine(const TTradeBidNationLine& other) = default;
    void MakeView(TView* superview, Point location) override;
    std::int16_t fCommodity = 0;
    std::int16_t fNation = 0;
};

// The views the nation and totals lines make.
class TTradeTotalsView : public TView {
    KV_DECLARE_CLASS(TTradeTotalsView)

public:
    TTradeTotalsView() = default;
    TTradeTotalsView(const TTradeTotalsView& other) = default;
    void Draw(const Rect& area) override;
    std::int16_t fPower = 0;
};

class TTradeOfferNationView : public TView {
    KV_DECLARE_CLASS(TTradeOfferNationView)

public:
    TTradeOfferNationView() = default;
    TTradeOfferNationView(const TTradeOfferNationView& other) = default;
    void Draw(const Rect& area) override;
    // The line's text: one unit or several.
    static std::string Text(std::int16_t nation, std::int16_t amount);
    std::int16_t fCommodity = 0;
    std::int16_t fNation = 0;
};

class TTradeBidNationView : public TView {
    KV_DECLARE_CLASS(TTradeBidNationView)

public:
    TTradeBidNationView() = default;
    TTradeBidNationView(const TTradeBidNationView& other) = default;
    void Draw(const Rect& area) override;
    std::int16_t fCommodity = 0;
    std::int16_t fNation = 0;
};

// --- the deal book ---------------------------------------------------------------------------

class TDealBookPicture : public TPicture {
    KV_DECLARE_CLASS(TDealBookPicture)

public:
    static constexpr std::int16_t kDealsPicture = 8800;
    static constexpr std::int16_t kMarketPicture = 8803;
    static constexpr std::int16_t kNoPower = 8;

    TDealBookPicture() = default;
    TDealBookPicture(const TDealBookPicture& other) = default;

    void DoEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data) override;

    // The view's Open() beside the deal book's Open(power).
    using TPicture::Open;
    void Open(std::int16_t power);
    virtual void ShowPage(std::int16_t page, std::int16_t power);
    virtual void BuildPages();
    void ToggleMode();

    std::int16_t CurrentPage() const { return fPage; }
    std::int16_t LastPage() const { return fLastPage; }
    bool InMarket() const { return fMarket; }
    bool IsEmpty() const { return fEmpty; }

private:
    TPageView* Page(std::int32_t tag);
    void UpdateLastPage();

    std::int16_t fPower = kNoPower;
    std::int16_t fLastPage = 0;
    std::int16_t fPage = 0;
    TPageView* fLeft = nullptr;
    TPageView* fRight = nullptr;
    bool fEmpty = true;
    bool fMarket = false;
};

// The trade book of the offer desk: the market pages of one commodity, page by page.
class TTradeBookView : public TView {
    KV_DECLARE_CLASS(TTradeBookView)

public:
    TTradeBookView() = default;
    TTradeBookView(const TTradeBookView& other) = default;

    void FinishCreate(std::int32_t context) override;
    // The corners turn the pages.
    void DoEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data) override;

    // Both pages show the commodity (-1: none, no pages), from the first page.
    void SetCommodity(std::int16_t commodity);
    // Page `page` (1-based) of both pages; the corners show where another page exists.
    void ShowPages(std::int16_t page);
    std::int16_t CurrentPage() const { return fPage; }
    std::int16_t PageCount() const { return fPageCount; }

private:
    std::int16_t fPage = 1;
    std::int16_t fPageCount = 0;
    TView* fLeftCorner = nullptr;
    TView* fRightCorner = nullptr;
};
