#pragma once
// TTradeMgr: the world market. Once per turn, in the trade phase, it collects every
// nation's sell offers and buy bids for the 17 tradeable commodities (0..16), moves each
// commodity's price, builds for each commodity the list of possible deals in a fixed order
// of preference and offers them one by one to their buyers. A computer buyer or a minor
// answers at once; a human buyer is asked on the trade screens and the resolution waits
// until the posted command TNextTradeCommand (9003) resumes it.
//
// Commodity groups: raw materials 0..6 and food 7 are sold by everyone and bought by the
// great powers; intermediate goods 8..12 are traded among the great powers; finished goods
// 13..16 are sold by the great powers and bought by everyone.
//
// Saved record: for each commodity in order 158 bytes: previous price, price, bid count,
// offer count (2 each, machine order), the weighted supply (8, IEEE double, machine order),
// total offered, base price (2 each, machine order), the amounts, amounts offered and most
// offered (23 x 2 each, big-endian). Files older than version 39 hold instead one block of
// 17 x 160 bytes in machine order (the same fields, 2 bytes of filler after each record).
// Then the 17 deal lists in the pointer list's form with 12-byte records. Everything read
// is checked (counts 0..23, totals and offered amounts not negative, a positive base price,
// a finite weighted supply not negative, deal records whose ids and commodity fit their
// list, at most 23 x 23 deals a list) and taken only when the whole record is good.
// The resolution position is not saved, nor are the export figures: a loaded game rebuilds
// them from the great powers' trade notices (RebuildExportFigures).
//
// Export figures: the units each country sold in the last trade phase, per commodity,
// counted as the deals are carried out and cleared when the next round starts (or a
// market comes from the host). The exports book, the world exports window and the
// diplomacy screen's trade key show them.

#include <array>
#include <cstdint>
#include <memory>

#include "economy/Tables.h"
#include "services/Countries.h"
#include "services/Services.h"
#include "framework/Command.h"
#include "framework/Lists.h"
#include "framework/Object.h"

class TLongList;
class TStream;

// The command that resumes the deal resolution after a person answered.
inline constexpr int32_t kNextTradeCommand = 9003;
// Files from this version store the commodity records field by field.
inline constexpr int32_t kTradeRecordVersionFields = 39;

inline constexpr int kTradeDealSize = 12;
inline constexpr int kTradeCommoditySize = 158;
inline constexpr int kOldTradeCommoditySize = 160;
inline constexpr int kOldTradeBlockSize = kOldTradeCommoditySize * kTradedCommodityCount; // 2720
// The most deals one commodity can have: every country selling to every country.
inline constexpr int32_t kMaxDealsPerCommodity = kCountryCount * kCountryCount;
// The resolution position after the last commodity.
inline constexpr int16_t kResolutionDone = kTradedCommodityCount;

// The order in which the commodities' deals are offered: finished goods, food,
// intermediate goods, raw materials.
inline constexpr std::array<int16_t, kTradedCommodityCount> kResolutionOrder = {
    13, 14, 15, 16, 7, 8, 9, 10, 11, 12, 0, 1, 2, 3, 4, 5, 6};

inline constexpr bool IsTradedCommodity(int c) { return c >= 0 && c < kTradedCommodityCount; }
inline constexpr bool IsRawCommodity(int c) { return c >= kCotton && c <= kCannedFood; } // 0..7
inline constexpr bool IsFinishedCommodity(int c) { return c >= 13 && c <= kArms; }

// One possible deal. Stored in a deal list as 12 bytes, six 16-bit values in machine
// (little-endian) order: buyer, seller, amount offered, relation of the buyer toward the
// seller, price per unit, commodity.
struct TradeDealRec {
    int16_t buyer = 0;
    int16_t seller = 0;
    int16_t amount = 0;
    int16_t relation = 0;
    int16_t price = 0;
    int16_t commodity = 0;

    bool operator==(const TradeDealRec&) const = default;
};

void EncodeDeal(const TradeDealRec& deal, uint8_t (&bytes)[kTradeDealSize]);
TradeDealRec DecodeDeal(const void* bytes);

// One commodity's deals, in the order they are offered. Finished goods go first to the
// best-related, cheapest buyers (key (255 - relation) x price), the other commodities first
// to the highest price x relation (key -(price x relation)); lower keys first. Equal keys
// are ordered by TieHash: the new deal goes after an existing one when its hash is greater.
class TDealList : public TSortedPtrList {
public:
    TDealList() { SetRecordSize(kTradeDealSize); }

    static int32_t Key(const TradeDealRec& deal);
    // (price + seller x relation + amount x buyer + commodity) mod 7.
    static int32_t TieHash(const TradeDealRec& deal);

    void Insert(const TradeDealRec& deal);
    // Deal number i (1-based); 1 <= i <= GetCount() is required.
    TradeDealRec DealAt(int32_t i) const;
    int16_t Compare(const void* a, const void* b) override;

protected:
    // Deals that tie on key and hash would come back in another order if they were inserted
    // again: a list read in keeps the order it was written in, so a loaded game plays on as
    // the one that was saved.
    bool KeepsStoredOrder() const override { return true; }
};

// One tradeable commodity's state.
struct TradeCommodityRec {
    int16_t fPreviousPrice = 0; // before this turn's update
    int16_t fPrice = 0;
    int16_t fBidCount = 0;
    int16_t fOfferCount = 0;
    double fWeightedSupply = 0.0;
    int16_t fTotalOffered = 0;
    int16_t fBasePrice = 0; // never changes
    // Per country: this turn's order (negative a bid, positive units offered, 0 none).
    std::array<int16_t, kCountryCount> fAmounts{};
    // Per country: units put into this turn's deals as seller.
    std::array<int16_t, kCountryCount> fOffered{};
    // Per country: the largest fOffered ever reached (kept across turns).
    std::array<int16_t, kCountryCount> fMostOffered{};

    bool operator==(const TradeCommodityRec&) const = default;
};

class TTradeMgr : public TObject, public ITradeMgr {
    KV_DECLARE_CLASS(TTradeMgr)

public:
    TTradeMgr();
    TTradeMgr(const TTradeMgr&) = delete;
    TTradeMgr& operator=(const TTradeMgr&) = delete;
    ~TTradeMgr() override;

    // Every price at its base price, every count, total and table 0, empty deal lists.
    void InitCommodities();

    void WriteTo(TStream& stream) override;
    void ReadFrom(TStream& stream) override;

    // --- ITradeMgr --------------------------------------------------------------------------
    void ResetCounters() override { ResetRound(); }
    void CollectOffers() override;
    void CollectMinorRevisions() override;
    void TallyOffers() override { TallyGreatPowerOffers(); }
    void UpdatePrices() override;
    void CalculateDealOrder() override;
    void BeginDealResolution() override { BeginResolution(); }

    // --- virtual operations -----------------------------------------------------------------
    // Clears this turn's counts, totals, amounts and offered units; empties the deal lists.
    // Prices and the most offered stay.
    virtual void ResetRound();
    virtual void UpdatePrice(int16_t commodity);
    virtual double GetWeightedSupply(int16_t commodity) const;
    virtual int16_t GetTotalOffered(int16_t commodity) const;
    // The price per unit of one deal; -1 when there is no deal (war, boycott).
    virtual int16_t DealPrice(int16_t buyer, int16_t seller, int16_t price, int16_t basePrice) const;
    virtual int16_t GetOfferCount(int16_t commodity) const;
    virtual int16_t GetBidCount(int16_t commodity) const;
    // The current price; 500 for gems and 200 for gold; 0 for any other commodity.
    virtual int16_t GetPrice(int16_t commodity) const;
    virtual int16_t GetBasePrice(int16_t commodity) const;
    // Offers every deal of the commodity without pausing.
    virtual void ResolveCommodity(int16_t commodity);
    // Starts the stepwise resolution; returns the answer it stopped on (0 when finished).
    virtual int16_t BeginResolution();
    // Every commodity's deals without pausing, then the orders cleared (no next phase).
    virtual void ResolveAll();
    // Carries out one deal: goods and money move, relations and notices follow. A deal whose
    // ids or commodity do not fit, or whose units are out of range, is refused (a debug line,
    // nothing changes); true when it was taken (a refusal by the buyer, units <= 0, counts as
    // taken). In a network game a client only sends a deal of its own to the host (one from
    // the network it carries out); the host carries out every deal and sends it to everyone.
    virtual bool ExecuteDeal(int16_t buyer, int16_t seller, int16_t units, int32_t price,
                             int16_t commodity, bool clearOrder, bool fromNetwork);
    virtual void SetPrice(int16_t commodity, int16_t price);
    virtual void SetDealResults();
    virtual void TallyGreatPowerOffers();
    virtual bool IsBid(int16_t commodity, int16_t country) const;
    virtual bool IsOffer(int16_t commodity, int16_t country) const;
    // A new list (owned by the caller) of the buyer ids of the commodity's deals whose
    // seller is `seller`, in list order.
    virtual TLongList* BuyersForSeller(int16_t commodity, int16_t seller) const;
    // Whichever commodity comes first in the resolution order; a when neither is in it.
    virtual int16_t FirstInResolutionOrder(int16_t a, int16_t b) const;
    // base^n; 1.0 when n <= 0.
    virtual double Power(double base, int16_t n) const;

    // --- the stepwise resolution ------------------------------------------------------------
    // Offers deals until a buyer answers non-zero (a person must decide: returns the answer
    // and waits for TNextTradeCommand) or every list is done (FinishResolution, returns 0).
    int16_t ContinueResolution();
    // The great powers clear their orders, the most offered grows, the next phase follows.
    void FinishResolution();

    // The weight an offer of `units` adds to the weighted supply.
    double OfferWeight(int16_t country, int16_t units) const;

    // --- reading the state ------------------------------------------------------------------
    int16_t ResolutionStep() const { return fResolutionStep; }
    int16_t DealIndex() const { return fDealIndex; }
    // The record of a tradeable commodity (0..16 required).
    const TradeCommodityRec& CommodityRecord(int16_t commodity) const;
    const TDealList& Deals(int16_t commodity) const;
    int16_t Amount(int16_t commodity, int16_t country) const;
    // The units the country sold of the commodity in the last trade phase; 0 outside the
    // tables.
    int16_t ExportFigure(int16_t commodity, int16_t country) const;

    // The export figures again from what a saved game keeps of the last trade phase: every
    // sale a great power made is among its trade notices, and every sale of a minor (which
    // sells to great powers only) among its buyer's.
    void RebuildExportFigures();

private:
    // Offers one deal to its buyer: the buyer's answer (0 when nothing was offered).
    int16_t OfferDeal(const TradeDealRec& deal);
    // Moves fResolutionStep to the next position whose list has deals (or to the end).
    void SkipEmptyLists();
    // Records one offer in the commodity's counts.
    void CountOffer(TradeCommodityRec& record, int16_t country, int16_t units);
    void RaiseMostOffered();
    void ClearGreatPowerOrders();
    void AddExport(int16_t commodity, int16_t country, int16_t units);
    void ClearExportFigures();

    int16_t fResolutionStep = kResolutionDone;
    int16_t fDealIndex = 1;
    std::array<TradeCommodityRec, kTradedCommodityCount> fCommodities{};
    std::array<std::unique_ptr<TDealList>, kTradedCommodityCount> fDeals;
    std::array<std::array<int16_t, kCountryCount>, kTradedCommodityCount> fExports{};
};

// The market of the running game; null when there is none.
TTradeMgr* TradeMgr();

// The posted command 9003: its DoIt resumes the market's resolution.
class TNextTradeCommand : public TCommand {
    KV_DECLARE_CLASS(TNextTradeCommand)

public:
    TNextTradeCommand() = default;
    void DoIt() override;
    // Makes the command on the application and posts it.
    static void Post();
};
