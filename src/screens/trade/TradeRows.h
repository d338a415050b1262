#pragma once
// The Board of Trade (screens 2009 and 2010): one row a commodity, in which the local
// great power bids to buy the commodity, offers units of it for sale, or does neither.
//
// A row (TTradeCluster, tagged by its commodity: "rs0 ".."rs6 ", "ma0 ".."ma5 ",
// "gd0 ".."gd3 ") holds the bid card "card", the offer card "offr", the amount offered
// "Sell", the arrows "left" and "rght", the green gauge "gree" and the bar "bar ". The
// cards' pictures are the row's state: a wide card is an open bid or offer, a small one a
// button that opens it. A bid and an offer of one commodity exclude each other, at most
// four bids are open on the screen (the view manager counts them), and an offer is at
// least 1 and at most the stock and the cargo capacity shown in the screen's "mCap".
//
// The view manager sets every row up from the power's trade orders when the screen opens
// (SetUpTradeRow) and writes them back when the player leaves it (ApplyTradeRow). The
// screen's picture (TTradeScreenPicture) draws the stock and the world price beside every
// row the first time; while the screen stays, a redraw copies the composed image.

#include <array>
#include <cstdint>
#include <string>

#include "framework/Picture.h"
#include "screens/city/AmtBar.h"

class TGreatPower;
class TNumberText;

inline constexpr int kTradeRows = 17;
// The row tags in commodity order.
extern const std::array<std::int32_t, kTradeRows> kTradeRowTags;
// The commodity of a row tag; -1 for a tag that is none of the 17.
std::int16_t TradeRowCommodity(std::int32_t tag);
// True while the technology that makes oil and fuel tradeable is known.
bool TradeOilAvailable();

// The events of a row.
inline constexpr std::int32_t kTradeBidClosed = 103;
inline constexpr std::int32_t kTradeBidOpened = 104;
inline constexpr std::int32_t kTradeOfferOpened = 105;
inline constexpr std::int32_t kTradeOfferClosed = 106;
inline constexpr std::int16_t kMostOpenBids = 4;

class TTradeCluster : public TAmtBarCluster {
    KV_DECLARE_CLASS(TTradeCluster)

public:
    // The pictures of the cards (the "gd0 " row has a set of its own, these + 14).
    static constexpr std::int16_t kBidCard = 2111;
    static constexpr std::int16_t kBidButton = 2112;
    static constexpr std::int16_t kOfferCard = 2113;
    static constexpr std::int16_t kOfferButton = 2114;
    static constexpr std::int16_t kFirstRowOffset = 14;

    TTradeCluster() = default;
    TTradeCluster(const TTradeCluster& other) = default;

    // 100/101 step the offer; 103..106 count the bids and open or close the offer; 102 and
    // the others go to the amount-bar row.
    void DoEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data) override;
    // Styles "Sell", disables the bar and the arrows, then the amount-bar row's set-up.
    void FinishCreate(std::int32_t context) override;
    // Fewer than four bids and no offer shown.
    bool CanTurnOn() override;
    // The smaller of the stock and n shown in "Sell" and on the bar; 0 hides the gauge.
    void SetAmount(std::int16_t amount) override;

    virtual std::int16_t GetOfferAmount();
    virtual bool IsBidding();
    virtual bool IsOffering();
    // Closes the bid display (hidden while four bids are open elsewhere).
    virtual void ShowBidButton();
    virtual void ShowBid();
    virtual void ShowOffer();
    // Closes the offer display (the button hidden without stock or cargo capacity).
    virtual void ShowOfferButton();

    // The card picture of this row for a base number.
    std::int16_t CardPicture(std::int16_t base) const;
    // The stock of the row's commodity (0 without a power).
    std::int16_t Stock() const;

    std::int16_t fCommodity = 0;

private:
    TNumberText* Sell();
    TView* Required(std::int32_t tag);
    // The screen's "mCap" value (0 when it is missing, which is reported).
    std::int16_t CapacityShown();
    // Every row that is not bidding shows its bid button again (or loses it at four bids).
    void RefreshBidButtons();
};

class TTraderAmtBar : public TAmtBar {
    KV_DECLARE_CLASS(TTraderAmtBar)

public:
    static constexpr std::int16_t kColor = 55;

    TTraderAmtBar() = default;
    TTraderAmtBar(const TTraderAmtBar& other) = default;

    // Scale, mark and fill from the power's cargo capacity, stock and order of the row's
    // commodity. A row tag that names no commodity is reported; the bar then stays empty.
    void FinishCreate(std::int32_t context) override;
    // A click inside the first unit cell offers 1.
    std::int16_t AdjustClickAmount(std::int16_t amount, std::int16_t x) override;
    // Only the band, 5 pixels high, in colour 55: the gauge behind the bar is the rest.
    void DrawBar() override;
};

// A bid or offer card of a row: a click opens or closes the row's bid or offer.
class TTradeOrderPicture : public TPicture {
    KV_DECLARE_CLASS(TTradeOrderPicture)

public:
    static constexpr std::int16_t kClickSound = 17001;

    TTradeOrderPicture() = default;
    TTradeOrderPicture(const TTradeOrderPicture& other) = default;

    // The templates make the cards disabled: they are enabled here.
    void FinishCreate(std::int32_t context) override;
    // A hidden card does nothing; "card" and "offr" drive their row (no tracking).
    void DoMouseCommand(Point point, InputEventRecord* event, std::int32_t a, std::int32_t b) override;
};

// The screen's background: beside every row the stock and the world price, drawn once.
class TTradeScreenPicture : public TPicture {
    KV_DECLARE_CLASS(TTradeScreenPicture)

public:
    TTradeScreenPicture() = default;
    TTradeScreenPicture(const TTradeScreenPicture& other) = default;

    void Draw(const Rect& area) override;

    // Where the stock and price are read from; tests count the reads.
    struct Source {
        virtual ~Source() = default;
        virtual std::int16_t Stock(std::int16_t commodity) const;
        virtual std::int16_t Price(std::int16_t commodity) const;
    };
    static const Source* SetSource(const Source* source);
    // The stock as the column shows it: the number, or "--" for none.
    static std::string StockText(std::int16_t stock);
};

// The view manager's row set-up and apply steps.
void SetUpTradeRow(TTradeCluster& row, std::int16_t commodity, TGreatPower* power);
void ApplyTradeRow(TTradeCluster& row, TGreatPower& power);
