#pragma once
// TMinor: one of the sixteen minor nations (ids 7..22), the country part (Country.h) and
// its group of four (7-10, 11-14, 15-18, 19-22), whose members start on better terms
// with each other.
//
// A minor has no city. Each trade phase it counts what its land yields (PrepareTradeOffers),
// offers raw materials and food when the market's prices pass its limits and bids for one
// or two finished goods when they are cheap enough (ReviewOffers). Great powers that claim
// its resource tiles are paid through their ledger whenever it sells what those tiles
// yield. It answers diplomatic offers at once, may be invited into an empire and becomes
// a colony of the power that takes its capital province.
//
// Saved record (WriteTo / ReadFrom): the country record; fStock, fTradeAmounts and fSold
// (23 x 2 each, BE); fWantPrice1, fWantPrice2, fSellPrice, fRandomSellPrice, fCoalPrice,
// fIronPrice, fOilPrice, fWanted1, fWanted2, fBought1, fBought2 (2 each, raw); fGroup
// (4 x 2, BE). Files older than version 22 carry a further 23 x 2 (BE) read into
// fUnclaimedSpecials. Every value is checked before the minor takes any of it: a stock,
// sale or order outside its range, a price limit below 0, a wanted good that is neither a
// finished good nor -10, a bought count below 0 or a group that is not the minor's own
// refuses the record and changes nothing.

#include <array>
#include <cstdint>
#include <vector>

#include "economy/Country.h"
#include "economy/Tables.h"

inline constexpr int kMinorGroupSize = 4;
// fWanted1 / fWanted2 when the minor bids for nothing.
inline constexpr int16_t kNoWantedGood = -10;
// The stock of food a minor always has at the start of a trade phase.
inline constexpr int16_t kMinorFoodStock = 5;
// The saved-game version from which the unclaimed specials are no longer saved.
inline constexpr int32_t kMinorRecordVersionNoSpecials = 22;

// The price limits of one minor: it wants its first finished good at or below WantPrice1,
// takes a second one below WantPrice2, offers raw materials above SellPrice (the one drawn
// this turn above RandomSellPrice) and its whole coal, iron and oil above their limits.
struct TMinorPriceLimits {
    int16_t wantPrice1;
    int16_t wantPrice2;
    int16_t sellPrice;
    int16_t randomSellPrice;
    int16_t coalPrice;
    int16_t ironPrice;
    int16_t oilPrice;
};

// The limits of minor `id` (7..22); the first minor's for any other id.
const TMinorPriceLimits& MinorPriceLimits(int16_t id);

class TMinor : public TCountry {
    KV_DECLARE_CLASS(TMinor)

public:
    using TCommodityShorts = std::array<int16_t, kCommodityCount>;

    TMinor() = default;

    // The country's Init for a minor id (7..22), its price limits and group, food 5 and,
    // in a new game that this machine runs, its capital (ChooseCapital).
    void InitMinor(int16_t id) override;

    void WriteTo(TStream& stream) override;
    void ReadFrom(TStream& stream) override;

    // --- the trade phase ----------------------------------------------------------------
    // Counts what the land yields this turn and pays the claimants of gold and gem mines.
    virtual void PrepareTradeOffers();
    // While one lives, the minors find their tiles through it instead of each looking over
    // the whole map: made when the minors count their land one after the other, which
    // changes no tile's owner.
    class TTileIndex {
    public:
        TTileIndex();
        ~TTileIndex();
        TTileIndex(const TTileIndex&) = delete;
        TTileIndex& operator=(const TTileIndex&) = delete;
        const std::vector<int32_t>& TilesOf(int16_t minor) const;

    private:
        std::array<std::vector<int32_t>, kCountryCount> fTiles;
        const TTileIndex* fOuter;
    };
    // Decides the offers and the bids at the market's prices.
    virtual void ReviewOffers();

    int16_t GetAmtUnsold(int16_t commodity) override;
    int16_t GetStock(int16_t commodity) override;
    int16_t GetTradeOrder(int16_t commodity) override;
    // A purchase (units > 0) of a good it bids for, or a sale (units < 0) of its raw
    // materials or food. A call the market never makes with consistent data (a good it
    // does not want, a sale beyond its stock) writes its debug line and changes nothing.
    void PurchaseItem(int16_t commodity, int16_t units, int32_t price) override;
    // 1 while the minor still takes the finished good; 0 otherwise (also for a commodity
    // outside 13..16 or one it does not want, with a debug line).
    int16_t StillBuyingItem(int16_t commodity) override;
    // Has the market execute the deal when the minor still takes the good; always 0.
    int16_t ConsiderDeal(int16_t seller, int16_t units, int32_t price, int16_t commodity) override;

    // --- diplomacy ----------------------------------------------------------------------
    // An invitation (301) while independent: its relation toward g is at least 250 and more
    // than 9 above its relation toward every other existing great power.
    virtual bool WillAcceptInvite(int16_t g, int16_t code) const;
    void ReceiveOffer(int16_t from, int16_t code) override;
    // A declaration of war (305): enemy civilians leave and boycotted claims are dropped.
    void AddDiplomacyNotice(int16_t country, int16_t code) override;
    void SetTradePolicyOf(int16_t c, int16_t value) override;
    // The minor boycotts every country that great power g boycotts.
    virtual void AdoptBoycotts(int16_t g);

    // --- land, claims and civilians -----------------------------------------------------
    // Every tile of the province (of every owned province for -1) loses its claim.
    virtual void ClearClaims(int16_t province);
    // Claims of the great powers the minor boycotts are removed; each is told (311).
    virtual void DropClaimsOfBoycotted();
    // The master of the civilians on a province's tiles is the province's owner; for -1
    // (every owned province) it is the minor's overlord, or the minor when independent.
    // Every civilian on those tiles whose owner is at war with the master leaves the map
    // and is freed.
    virtual void ExpelEnemyCivilians(int16_t province);
    // Without `all`, the boycotted claims are dropped first. Then every civilian on the
    // tiles (master as above) of another great power goes to its owner's capital tile:
    // all of them with `all`, else only those whose owner and the master embargo each
    // other.
    virtual void SendHomeForeignCivilians(int16_t province, bool all);
    // Every land unit of g standing in one of the minor's provinces becomes the minor's
    // (it moves from g's army list to the end of the minor's).
    virtual void ReclaimUnitsFrom(int16_t g);
    // Every unit of the minor's army becomes g's, appended to g's army in the same order.
    virtual void TransferArmyTo(int16_t g);
    // The capital tile becomes g's port and depot (site flags 0x17 with the city bit).
    virtual void HandCapitalTo(int16_t g);
    void RemoveProvince(int16_t province) override;

    // --- overlords ----------------------------------------------------------------------
    void BecomeColonyOf(int16_t g) override;
    void JoinEmpireOf(int16_t g) override;
    // The overlord code becomes -1 (a fallen power's empire is freed); the name stays.
    void RestoreIndependence() override;
    // True for the four ids of this minor's group, itself included.
    bool IsSameGroup(int16_t country) const override;
    // The first id of the group of minor `id` (7, 11, 15 or 19); -1 for a great power.
    static int16_t GroupStart(int16_t id);

    // --- reading the state --------------------------------------------------------------
    const TMinorPriceLimits& Limits() const { return fLimits; }
    int16_t Wanted1() const { return fWanted1; }
    int16_t Wanted2() const { return fWanted2; }
    int16_t Bought1() const { return fBought1; }
    int16_t Bought2() const { return fBought2; }
    int16_t Sold(int16_t commodity) const;
    int16_t UnclaimedSpecials(int16_t commodity) const;
    int16_t ClaimedOutput(int16_t commodity) const;
    int16_t ClaimedOutputBy(int16_t commodity, int16_t g) const;
    const std::array<int16_t, kMinorGroupSize>& Group() const { return fGroup; }
    void SetStock(int16_t commodity, int16_t units);
    void SetWanted1(int16_t good) { fWanted1 = good; }

    // The capital a new minor takes: the last tile it owns with the national-capital site
    // bit; else one drawn at random among its tiles with their own sea access; else one
    // among all its tiles; -1 when it owns none.
    int32_t ChooseCapital() const;
    // The tile becomes the minor's capital as a new game sets it up: its province's
    // capital, open land without specials, with the port zone of the capital. (The
    // province's name is the caller's.) A machine that does not run the minor repeats the
    // set-up its host made on the tile the host chose.
    void SetUpCapitalAt(int32_t tile);
    // A claimant's share of a sale of `sold` units at `price` when its tiles yield `output`
    // of a stock of `stock`, at relation `relation`.
    static int32_t ClaimantShare(int32_t output, int32_t stock, int32_t relation, int32_t sold, int32_t price);

protected:
    // The market's price of a commodity (its base price while no market runs).
    virtual int32_t PriceOf(int16_t commodity) const;
    // Pays great power g through its trade ledger.
    virtual void PayClaimant(int16_t g, int32_t amount, int16_t commodity);
    // The market carries out the deal in which the minor buys `units` from `seller`.
    virtual void ExecuteDeal(int16_t seller, int16_t units, int32_t price, int16_t commodity);

private:
    struct MinorRecord;
    void SetUpCapital();
    // Visits every tile of the province (of every owned province for -1).
    template <class Visit> void ForEachTileOf(int16_t province, Visit&& visit) const;
    // Whose enemies and embargoes decide what happens to the civilians on the tiles.
    int16_t CiviliansMaster(int16_t province) const;
    // No second good wanted, nothing bought, sold, ordered or counted; food 5.
    void StartTradeTurn();

    TMinorPriceLimits fLimits{};
    TCommodityShorts fStock{};
    TCommodityShorts fTradeAmounts{};
    TCommodityShorts fSold{};
    int16_t fWanted1 = kNoWantedGood;
    int16_t fWanted2 = kNoWantedGood;
    int16_t fBought1 = 0;
    int16_t fBought2 = 0;
    std::array<int16_t, kMinorGroupSize> fGroup{};
    TCommodityShorts fUnclaimedSpecials{};
    TCommodityShorts fClaimedOutput{};
    std::array<std::array<int16_t, kFirstMinorId>, kCommodityCount> fClaimedOutputBy{};
};

// The minor nation of id 7..22 in the running game, null when absent or not a TMinor.
TMinor* MinorCountry(int id);
