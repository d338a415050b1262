#pragma once
// The foreign minister: a computer great power's trade and diplomacy. Each trade phase it
// bids for what the interior minister asks for and for its import priorities, offers
// goods for sale (the personalities) and decides how much of each offered deal it takes;
// each diplomacy phase it sets trade policies toward the minors, invites minors into the
// empire, seeks an ally when threatened, picks war targets, proposes peace, checks its
// dependents and spends surplus cash on grants. A human power's adviser is the plain class,
// whose turn never runs.
//
// The six personalities (ForeignPersonalities.cpp) differ in their early-turn hooks, their
// import priorities, their offers and what they take of a deal.
//
// Saved record: the personality (2 bytes, little-endian); the wanted commodity, wanted
// amount, involved flag, coal allowance, merchant-ship counter, merchant-ship interval and
// merchant ship class (7 x 2, little-endian); please-buy (17 x 2, big-endian); the import
// priorities (4 x 2, big-endian); the setting (4, little-endian); the first-offer flags
// (7 x 4, big-endian); the subsidies (23 x 2, big-endian). The Vennet minister adds its
// timber allowance (4, little-endian), the Arms minister the game's two allowance counters
// (2 x 4, little-endian). Everything read is checked (a commodity or -10, flags 0 or 1,
// amounts and counters not negative, an interval of at least 1, a ship class of the
// table) and taken only when the whole record is good.

#include <array>
#include <cstdint>

#include "ai/Minister.h"
#include "economy/Tables.h"
#include "services/Countries.h"

class TTradeMgr;

// The commodities the interior minister may ask to buy: the traded ones.
inline constexpr int kPleaseBuyCount = kTradedCommodityCount;
inline constexpr int kImportPriorityCount = 4;
// The raw commodities 0..6 with a first-offer flag each.
inline constexpr int kFirstOfferCount = 7;
// The technology that makes oil known.
inline constexpr int16_t kOilTechnology = 19;

class TForeignMinister : public TMinister {
    KV_DECLARE_CLASS(TForeignMinister)

public:
    TForeignMinister();
    int16_t Kind() const override { return kForeignMinisterKind; }

    // TMinister::Init, then no wishes, no involvement, the counter 0, please-buy 0 and no
    // import priority.
    void Init(TGreatPower* owner);

    // The base fields, then the personality's own (WriteExtra, ReadExtra); what is read
    // is taken (TakeExtra) only when the whole record is good.
    void WriteFields(TStream& stream) override;
    void ReadFields(TStream& stream) override;

    // The mean of g's relations toward every other existing country (ids 0..22): their sum
    // divided by the country count less one; 0 while fewer than two countries exist.
    int16_t Score(int16_t country) override;

    // --- what the interior minister and the city ask ----------------------------------------
    // Start of a trade turn: every first-offer flag 1, the coal allowance 0.
    virtual void ResetTurn();
    // Adds to the amount of a traded commodity to buy this turn (another one is ignored).
    virtual void PleaseBuy(int16_t commodity, int16_t amount);
    // Money holds production back.
    virtual void SetInvolved();
    // The commodity wanted most (kNoWantedCommodity: none) and its amount.
    virtual void SetWanted(int16_t commodity, int16_t amount);

    // --- diplomacy --------------------------------------------------------------------------
    // The early-turn hook of turn 1 or 2, then SetDiplomacyPolicies, MakeOvertures,
    // CheckRelations and SpendSurplus.
    virtual void DoTurn();
    // Grants to minors from the cash above 10000 (see ForeignMinister.cpp).
    virtual void SpendSurplus();
    virtual void PhaseHook1() {}
    virtual void PhaseHook2() {}
    // The warning of a relation 255 without a master (under the AI log), then every
    // dependent boycotts each great power this power holds below 150.
    virtual void CheckRelations();
    // Trade policies toward the minors (see ForeignMinister.cpp).
    virtual void SetDiplomacyPolicies();
    // While no war target is picked: the first living great power whose strength ratios
    // against this power reach the war threshold becomes one.
    virtual void ConsiderWars();
    // Invitations, an alliance sought when threatened, war targets and peace proposals.
    virtual void MakeOvertures();
    // Accepts or rejects received offer `index` (1-based).
    virtual void AnswerOverture(int32_t index);
    // The wanted commodity (not canned food) is asked of the best-related great power.
    virtual void SetInteriorMinisterBid();

    // --- trade ------------------------------------------------------------------------------
    // The please-buy wishes ahead of the current priorities, four at most.
    virtual void ChooseImportPriorities();
    // Clothing, furniture or hardware stocked up to the whole cargo capacity.
    virtual bool GoodsStocked();
    // The turn's orders: reset, a merchant ship asked for when due, the priorities and a
    // bid on the wanted commodity.
    virtual void PlaceBids();
    // The market offers `amount` of `commodity` from `seller` at `price`: the deal is
    // carried out with the amount this minister takes (0 refuses it): a please-buy wish by
    // the base rule (BuyWished), anything else as the personality decides (BuyUnasked).
    // The market's result.
    virtual bool BuyOffered(int16_t seller, int16_t amount, int32_t price, int16_t commodity);
    // The end of the trade phase: the wishes end; a fleet without free cargo counts one
    // more phase toward a new merchant ship.
    virtual void EndTrade();

    // --- the state --------------------------------------------------------------------------
    int16_t PleaseBuyAmount(int16_t commodity) const;
    int16_t WantedCommodity() const { return fWantedCommodity; }
    int16_t WantedAmount() const { return fWantedAmount; }
    bool Involved() const { return fInvolved != 0; }
    int16_t CoalAllowance() const { return fCoalAllowance; }
    int16_t MerchantShipCounter() const { return fShipCounter; }
    int16_t MerchantShipInterval() const { return fShipInterval; }
    int16_t MerchantShipClass() const { return fShipClass; }
    int32_t Setting() const { return fSetting; }
    int16_t ImportPriority(int n) const; // 0..3; kNoWantedCommodity outside
    bool FirstOffer(int16_t commodity) const;
    int16_t Subsidy(int16_t country) const;

protected:
    // A personality's construction values.
    struct TProfile {
        int16_t personality;
        int16_t shipInterval;
        int16_t shipClass;
        int32_t setting;
    };
    explicit TForeignMinister(const TProfile& profile);

    // The base rule: the wanted commodity up to the wanted amount, a please-buy wish up to
    // what is left of it (taken off the wish), nothing else; within the cargo for it.
    bool BuyWished(int16_t seller, int16_t amount, int32_t price, int16_t commodity);
    // An offer no please-buy wish covers (the owner is set): here the base rule.
    virtual bool BuyUnasked(int16_t seller, int16_t amount, int32_t price, int16_t commodity) {
        return BuyWished(seller, amount, price, commodity);
    }

    virtual void WriteExtra(TStream& /*stream*/) {}
    virtual void ReadExtra(TStream& /*stream*/) {}
    virtual void TakeExtra() {}

    // The owner's id, its stock, the market price, whether oil is known, and whether it
    // is at war with anyone.
    int16_t Id() const;
    int16_t Stock(int16_t commodity) const;
    static int16_t Price(int16_t commodity);
    bool OilKnown() const;
    bool AtWarWithAnyone() const;
    // Of two commodities the one with the smaller stock; the second on equal stocks.
    int16_t Scarcer(int16_t first, int16_t second) const;
    // Takes the commodity's first-offer flag: true (and the flag cleared) on the first
    // offer of a raw commodity this turn.
    bool TakeFirstOffer(int16_t commodity);
    // Carries out the deal with the owner as buyer.
    bool Buy(int16_t seller, int16_t units, int32_t price, int16_t commodity, bool closing);
    // Up to four distinct existing minors drawn at random (16 draws at most) get a
    // consulate; only those off the power's landmass when `overseas`.
    void OpenRandomConsulates(int most, bool overseas);
    void OpenConsulate(int16_t minor);
    void SetPriorities(int16_t a, int16_t b, int16_t c, int16_t d);
    // The personalities' bids: the base steps, then a buy bid on each import priority.
    void PlaceImportBids();
    // Arms for sale while at peace with everyone and the price is above `abovePrice`: two
    // units when the stock is at least 7 (`fixedPair`), else a tenth of the stock, at
    // least two.
    void OfferArms(int16_t abovePrice, bool fixedPair);
    // Clothing, furniture and hardware offered one unit at a time, dearest, middle,
    // cheapest and round again, within the stocks, until `quota` units or 3 x quota steps.
    void OfferGoodsInTurn(int32_t quota);

    int16_t fWantedCommodity = kNoWantedCommodity;
    int16_t fWantedAmount = 0;
    int16_t fInvolved = 0;
    int16_t fCoalAllowance = 0;
    int16_t fShipCounter = 0;
    int16_t fShipInterval = 5;
    int16_t fShipClass = 2;
    std::array<int16_t, kPleaseBuyCount> fPleaseBuy{};
    std::array<int16_t, kImportPriorityCount> fImportPriorities{};
    int32_t fSetting = 0;
    std::array<int32_t, kFirstOfferCount> fFirstOffer{};
    std::array<int16_t, kCountryCount> fSubsidies{};

private:
    // The threat each great power poses (see MakeOvertures).
    std::array<float, kFirstMinorId> Threats(bool& threatened) const;
};

// The personalities' trade: their import priorities first, then the base rule; their
// bids and offers after the base steps; what they take of an offer that no please-buy
// wish covers.
class TArmsForeignMinister : public TForeignMinister {
    KV_DECLARE_CLASS(TArmsForeignMinister)
public:
    TArmsForeignMinister();
    void ChooseImportPriorities() override;
    void PlaceBids() override;
    // How many allowances this game has set in the case with oil known (1) or not (0).
    int32_t AllowancesSet(int known) const;

protected:
    bool BuyUnasked(int16_t seller, int16_t amount, int32_t price, int16_t commodity) override;
    void WriteExtra(TStream& stream) override;
    void ReadExtra(TStream& stream) override;
    void TakeExtra() override { fAllowancesSet = fAllowancesRead; }

private:
    // The game's counts of allowances set, one per case (oil unknown, known). Every arms
    // minister of a game holds them; the largest count held is the game's.
    std::array<int32_t, 2> fAllowancesSet{};
    std::array<int32_t, 2> fAllowancesRead{};
};

class TTraderForeignMinister : public TForeignMinister {
    KV_DECLARE_CLASS(TTraderForeignMinister)
public:
    TTraderForeignMinister();
    void PhaseHook1() override;
    void ChooseImportPriorities() override;
    void PlaceBids() override;

protected:
    bool BuyUnasked(int16_t seller, int16_t amount, int32_t price, int16_t commodity) override;
};

class TTextileForeignMinister : public TForeignMinister {
    KV_DECLARE_CLASS(TTextileForeignMinister)
public:
    TTextileForeignMinister();
    void ChooseImportPriorities() override;
    void PlaceBids() override;

protected:
    bool BuyUnasked(int16_t seller, int16_t amount, int32_t price, int16_t commodity) override;
};

class TDiplomatForeignMinister : public TForeignMinister {
    KV_DECLARE_CLASS(TDiplomatForeignMinister)
public:
    TDiplomatForeignMinister();
    void PhaseHook1() override;
    void PhaseHook2() override {}
    void ChooseImportPriorities() override;
    void PlaceBids() override;

protected:
    bool BuyUnasked(int16_t seller, int16_t amount, int32_t price, int16_t commodity) override;
};

class TVennetForeignMinister : public TForeignMinister {
    KV_DECLARE_CLASS(TVennetForeignMinister)
public:
    TVennetForeignMinister();
    void PhaseHook1() override;
    void PhaseHook2() override;
    void ChooseImportPriorities() override;
    void PlaceBids() override;
    int32_t TimberAllowance() const { return fTimberAllowance; }

protected:
    bool BuyUnasked(int16_t seller, int16_t amount, int32_t price, int16_t commodity) override;
    void WriteExtra(TStream& stream) override;
    void ReadExtra(TStream& stream) override;
    void TakeExtra() override { fTimberAllowance = fTimberRead; }

private:
    int32_t fTimberAllowance = 0;
    int32_t fTimberRead = 0;
};

class TOrskForeignMinister : public TForeignMinister {
    KV_DECLARE_CLASS(TOrskForeignMinister)
public:
    TOrskForeignMinister();
    void PhaseHook1() override;
    void PhaseHook2() override {}
    void ChooseImportPriorities() override;
    void PlaceBids() override;

protected:
    bool BuyUnasked(int16_t seller, int16_t amount, int32_t price, int16_t commodity) override;
};

// The foreign minister of personality 0..5 (not yet initialised); null outside.
TForeignMinister* NewForeignMinister(int16_t personality);
