#pragma once
// TGreatPower: one of the seven great powers (ids 0..6), the country part (Country.h)
// with what the turn engine asks of a great power (IGreatPower, Services.h) and the steps
// the diplomacy manager takes through it. Its city, towns, trade and the rest of its
// economy are built step by step; the trade side (orders, cargo, deals, notices, ledger)
// lives in GreatPowerTrade.cpp.
//
// Diplomacy state held here: the action chosen this turn toward each country (-1 none,
// else an offer code 301..308), the grant to each country (-1 none; the amount in the low
// 14 bits, 0x4000 recurring), the offers received and waiting for an answer (newest
// first) and the notices received this turn.
//
// TAutoGreatPower, the power run by the computer, derives from it (ai/AutoGreatPower.h).

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "economy/Country.h"
#include "economy/RecordIo.h"
#include "economy/Tables.h"
#include "services/Services.h"
#include "services/SupplementedRecord.h"

class TCity;
class TTurnStartEvent;

// The diplomacy codes (offers, notices and this turn's actions).
enum TDiplomacyCode : int16_t {
    kNoPolicy = -1,
    kInvite = 301,
    kProposeAlliance = 302,
    kProposeNonAggression = 303,
    kProposePeace = 304,
    kDeclareWar = 305,
    kPerilousInvite = 306,
    kProposeConsulate = 307,
    kProposeEmbassy = 308,
};

// The end-of-turn advisor's topics and the cash that counts as rich for them.
inline constexpr int16_t kAdviceFirstDiplomacy = 37;
inline constexpr int16_t kAdviceUnusedDiplomacy = 39;
inline constexpr int32_t kAdviceRichCash = 10000;

inline constexpr int kRewardKinds = 13;
// The reward kinds the city and its orders grant or follow.
inline constexpr int16_t kRewardArmy = 1;       // banded army strength
inline constexpr int16_t kRewardFriend = 2;     // a minor nation's relation above kFriendRelation
inline constexpr int16_t kFriendRelation = 159;
inline constexpr int16_t kRewardVeterans = 6;   // new land units start as veterans
inline constexpr int16_t kRewardExperts = 7;    // an expert workforce (the university)
inline constexpr int16_t kRewardRailways = 8;
inline constexpr int16_t kRewardHousing = 9;    // more housing per province
inline constexpr int16_t kRewardShips = 10; // while pending: two ships a turn
inline constexpr int16_t kRewardArmory = 12;
// The class of the ships the pending ship reward gives.
inline constexpr int16_t kRewardShipClass = 6;
// A reward state above '2' (announced or beyond) is in effect.
inline constexpr bool RewardStateInEffect(char state) { return state > '2'; }
// A trade notice of one commodity: kind 0 when this power sold, 1 when it was the buyer of
// an offered deal; the partner country; the units (0: the offer was refused); the flag, 1
// when the kind is 1 or the partner is a minor nation; the price per unit. The lists keep
// these 10-byte records as they are, newest first.
struct TTradeNotice {
    int16_t kind = 0;
    int16_t partner = 0;
    int16_t units = 0;
    int16_t flag = 0;
    int16_t price = 0;
};
inline constexpr int kTradeNoticeSize = 10;
inline constexpr int16_t kTradeNoticeSold = 0;
inline constexpr int16_t kTradeNoticeBought = 1;
// A trade order: a buy bid, units offered (> 0), or none.
inline constexpr int16_t kBuyBid = -1;
inline constexpr int16_t kNoTradeOrder = 0;
// The commodity SetBuyBid is given when there is none to bid on.
inline constexpr int16_t kNoBidCommodity = -10;

// A history event: the turn, its kind and two values.
struct THistoryEvent {
    int16_t turn = 0;
    int16_t kind = 0;
    int16_t value1 = 0;
    int16_t value2 = 0;
};

// A grant's amount and its recurring bit.
inline constexpr int16_t kGrantAmountMask = 0x3FFF;
inline constexpr int16_t kGrantRecurring = 0x4000;
// The fees of this turn's actions toward a country.
inline constexpr int32_t kConsulateFee = 500;
inline constexpr int32_t kEmbassyFee = 5000;
// The fee of an action: a consulate's or an embassy's, 0 for the others.
inline constexpr int32_t ActionFee(int16_t code) {
    return code == kProposeConsulate ? kConsulateFee : code == kProposeEmbassy ? kEmbassyFee : 0;
}

// The values a power keeps (and its saved record holds): an action kNoPolicy or
// 301..308; a grant -1 or an amount with the recurring bit (bits 0..14 only); a reward
// state 0, '2' earned, '3' announced or '4' second stage, and for kinds 0 and 1, which
// keep '3' + their value once announced, up to '3' + the highest ship class.
inline bool IsDiplomacyCode(int16_t code) { return code == kNoPolicy || (code >= kInvite && code <= kProposeEmbassy); }
inline bool IsGrantValue(int16_t grant) { return grant >= -1; }
// Diplomacy actions, grants and trade policies toward every country that a power can hold.
bool SharedPoliciesGood(const std::array<int16_t, kCountryCount>& policy,
                        const std::array<int16_t, kCountryCount>& grants,
                        const std::array<int16_t, kCountryCount>& trade);
inline constexpr int16_t kHighestRewardLevel = kShipClassCount - 1;
inline bool IsRewardState(int16_t kind, char state) {
    const int highest = kind == 0 || kind == 1 ? '3' + kHighestRewardLevel : '4';
    return state == 0 || (state >= '2' && state <= highest);
}

// A received offer or a notice: its code and the country it comes from or concerns.
struct TDiplomacyRecord {
    int16_t code = 0;
    int16_t country = 0;
};

// The causes of a declaration of war.
enum TWarCause : int16_t {
    kCauseIntervention = 1,
    kCauseHonorAlliance = 2,
    kCauseTakeover = 3,
    kCauseAggressive = 4,
};

// The money lenders' interest step (half-percent a turn) stays within these bounds, and
// the debt counter within 0..kMostDebtTurns (the turn of ruin).
inline constexpr int8_t kLowestInterestStep = 4;
inline constexpr int8_t kHighestInterestStep = 50;
inline constexpr int8_t kMostDebtTurns = 6;

// A great power's accounts as a network game passes them between the host and the power's
// player: cash, committed grants, the per-commodity supply, transport allotment, the
// reserved counts, this turn's trade and orders, the ledger (row = minor id - 7), sales
// and purchases, credit, the interest step, the last interest paid and the debt counter.
struct TGreatPowerAccounts {
    int32_t cash = 0;
    int32_t committedGrants = 0;
    std::array<int16_t, kCommodityCount> transportSupply{};
    std::array<int16_t, kCommodityCount> transportAllotment{};
    std::array<int16_t, kCommodityCount> transportThird{};
    std::array<int16_t, kCommodityCount> tradedThisTurn{};
    std::array<int16_t, kCommodityCount> tradeOrder{};
    std::array<std::array<int32_t, kCommodityCount>, kMinorCount> ledger{};
    int32_t salesTotal = 0;
    int32_t purchasesTotal = 0;
    int32_t creditLimit = 0;
    uint8_t interestStep = 0;
    int32_t incomeDeduction = 0;
    uint8_t debtTurns = 0;
};
// Accounts a power can hold (the saved record's limits): credit not negative, the interest
// step and the debt counter within their bounds, orders a bid (-1), nothing or units, and
// every sum of money (cash, committed grants, each ledger entry, sales and purchases, the
// interest paid, which is never negative) within ±kCashLimit.
bool AccountsGood(const TGreatPowerAccounts& accounts);

// The kinds of history event the city records: warships and merchant ships (value 1 the
// ship class), civilians and land units (value 1 the kind or type); value 2 the number.
enum THistoryKind : int16_t {
    kHistoryWarships = 0,
    kHistoryMerchantShips = 1,
    kHistoryCivilians = 2,
    kHistoryLandUnits = 3,
};

class TGreatPower : public TCountry, public IGreatPower, public ISupplementedRecord {
    KV_DECLARE_CLASS(TGreatPower)

public:
    TGreatPower();
    // Frees the city, the towns, the civilian units, the turn-start events and the advisers.
    ~TGreatPower() override;

    // The country's Init, the human flag (kind 1), a new city and an empty town list, rail
    // capacity and military transport 15, every action and grant -1, no offers, notices
    // or history, turn done; a person's power (kind 1) gets its three advisers.
    void Init(int16_t id, int16_t kind);

    // The saved record: the country record, then the great power's (see GreatPower.cpp).
    // Every count, index and presence bit read is checked; a bad record is refused and the
    // power keeps what it had.
    void WriteTo(TStream& stream) override;
    void ReadFrom(TStream& stream) override;
    // What the record has no room for, in the saved game's supplement: one part, the
    // history (a 4-byte count, then each event newest first: turn, kind and the two values,
    // 4 x 2 bytes). Events of a kind the city does not record refuse the load.
    void WriteSupplement(TStream& stream) override;
    void ReadSupplement(TStream& stream) override;
    // The network turn state: overlord, cash, capital and centre tiles, then the civilian
    // units (a 16-bit count and each unit's record).
    void WriteTurnState(TStream& stream) override;
    void ReadTurnState(TStream& stream) override;
    int16_t GetCargoCapacityLeft() override { return fCargoLeft; }

    // --- ICountry ---------------------------------------------------------------------------
    void InitGreatPower(int16_t id, int16_t kind) override { Init(id, kind); }
    std::string GetName() const override { return fName; }

    // --- IGreatPower ------------------------------------------------------------------------
    int16_t GetCapitalProvince() const override { return TCountry::GetCapitalProvince(); }
    int32_t OverlordCode() const override { return fOverlord; }
    int32_t ProvinceCount() const override { return OwnedProvinceCount(); }
    int32_t ReceivedOfferCount() const override;
    bool IsHuman() const override { return fHuman != 0; }
    bool IsRemote() const override { return false; }
    bool LacksCapitalSite() const override { return fLacksCapitalSite; }
    bool IsTurnDone() const override { return fTurnDone != 0; }
    void SetTurnDone(bool done) override { fTurnDone = done ? 1 : 0; }
    // The kick-off's capital: EstablishCapital(site, no name) (see below).
    void EstablishCapital(int16_t site, int16_t flag) override;
    // With a city: the transport supply, the provinces' development, the deliveries, the
    // seizure of goods for debt, the city's end of turn, then EndOfTurnHook.
    void EndOfTurnEconomy() override;
    // The preset orders of an introductory game's first turn (see GreatPowerTrade.cpp).
    void SetTradeOrders() override;
    // At the start of the map turn the rewards announced take effect (GreatPowerDiplomacy.cpp).
    void CommitRewards() override;
    // Empties this turn's notices.
    void ClearDiplomacyNotices() override;
    // Fires the waiting turn-start events, oldest first, then frees them all.
    void FireTurnStartEvents() override;
    // The player answers each offer received, in list order; during automated turns, or
    // with nobody to ask, every offer is refused.
    void AnswerOffers() override;
    void UpdateMissions(int32_t /*argument*/) override {}
    // The turn's trades reach the warehouse (bought in, sold out); a commodity bid on last
    // turn and not traded counts one more idle turn, any other starts again at 0.
    void SettleTrades() override;
    // The 23 supplies: the totals of the connected towns (MarkConnectedTowns); an
    // allotment above its new supply comes down to it.
    void ComputeTransportSupply() override;
    // Nothing for a human power: the player works on the city screens.
    void DoCity() override {}
    // Some minor nation that is not this power's colony stands above kFriendRelation in
    // this power's relations.
    bool HasMinorFriend() const;
    // The city's advice update, when there is a city.
    void CityTurnStep() override;
    // The city completes its recruitment (land units, civilians, ships); a minor nation not
    // its colony that this power holds above 159 earns reward 2 (until it is announced);
    // while reward 10 is pending the city gains two ships of class 6; new units are named.
    void UpdateCityAndRewards() override;
    // Each civilian's turn start, then the civilians sorted by kind (SortCivilianUnits).
    void DoCivilians() override;
    // Orders the civilians by the rank of their kinds (see GreatPowerTurn.cpp); units of
    // one rank do not keep their order.
    void SortCivilianUnits();
    void ChooseTarget() override {}
    // Empties the 17 notice lists.
    void ClearTradeNotices() override;

    // --- turn-start events (TurnStartEvent.h) -----------------------------------------------
    // The power owns the event from here on: it waits for the start of the next turn. A
    // power run from another machine sends it there and frees it.
    virtual void AddTurnStartEvent(TTurnStartEvent* event);
    int32_t TurnStartEventCount() const { return fTurnStartEvents.GetCount(); }

    // --- the foreign minister's part in the production tasks (Task.h) ------------------------
    // The computer players' foreign minister fills these; a power without one does nothing.
    // Asked to buy `amount` of `commodity` for the city.
    virtual void PleaseBuy(int16_t /*commodity*/, int16_t /*amount*/) {}
    // Told that money holds production back.
    virtual void SetInvolved() {}

    // --- country operations -----------------------------------------------------------------
    // The offer goes in front of the older ones, waiting for AnswerOffers.
    void ReceiveOffer(int16_t from, int16_t code) override;
    // The notice is kept for this turn; a declaration of war (305) makes the country a
    // war target.
    void AddDiplomacyNotice(int16_t country, int16_t code) override;

    // --- the world market (GreatPowerTrade.cpp) ---------------------------------------------
    // Orders are -1 (kBuyBid), units offered, or 0. fTraded counts this turn's deals: bought
    // positive, sold negative; the goods reach the warehouse when the trades are settled.
    void UseCargoCapacity(int16_t units) override;
    // fTraded + fOrders: the units offered and not yet sold.
    int16_t GetAmtUnsold(int16_t commodity) override;
    int16_t GetStock(int16_t commodity) override;
    int16_t GetTradeOrder(int16_t commodity) override;
    // One side of a deal: units > 0 bought, else sold; pays or receives units x price.
    void PurchaseItem(int16_t commodity, int16_t units, int32_t price) override;
    // Cargo left and a bid on the commodity.
    int16_t StillBuyingItem(int16_t commodity) override;
    // The market offers this power a deal as buyer: 1 when the player was shown it and the
    // resolution waits for the answer, 0 when it is refused (a refusal notice is kept).
    int16_t ConsiderDeal(int16_t seller, int16_t units, int32_t price, int16_t commodity) override;

    // Start of the trade phase: cargo capacity from the merchant fleet, this turn's sums 0,
    // last turn's orders again (offers cut to the stock), the ledger 0.
    virtual void PrepareTradeOrders();
    // A human power bidding on food, fabric, lumber, paper or steel asks its best-related
    // computer great power to sell them (PostTradeNews).
    virtual void ChooseTradePartners();
    // The city's warehouse (0 and nothing without a city).
    virtual void SetStock(int16_t commodity, int16_t amount);
    virtual void AddStock(int16_t commodity, int16_t amount);
    virtual void UseCargoForPurchase(int16_t units);
    // The cargo capacity usable for one commodity, keeping a little back for iron or coal
    // when the foreign minister wants to import it (ImportWanted) and the market offers it.
    virtual int16_t CargoCapacityFor(int16_t commodity);
    // The foreign minister was asked to buy the commodity this turn; never in this class.
    virtual bool ImportWanted(int16_t /*commodity*/) const { return false; }
    // `requester` asked this power to sell `commodity`: the newspaper records the shortage.
    virtual void PostTradeNews(int16_t commodity, int16_t requester);
    // Every offer of the finished goods 13..16 is sold out.
    virtual bool AllGoodsOffersSold();
    // Sets the order (an offer never above the cargo total); kNoBidCommodity does nothing.
    virtual void SetBuyBid(int16_t commodity, int16_t amount);
    // This turn's orders become the seed of the next turn's.
    virtual void SaveTradeOrders();
    virtual void ClearTradeOrder(int16_t commodity);
    virtual void ClearTradeOrders();
    // Goods won or lost outside the market: fTraded changes, nothing is paid.
    virtual void AddTradedAmount(int16_t commodity, int16_t units);
    // A notice in front of the commodity's older ones (commodities 0..16 only).
    virtual void AddTradeNotice(int16_t kind, int16_t partner, int16_t units, int16_t commodity,
                                int16_t price);
    int16_t TradeNoticeCount(int16_t commodity) const;
    // The commodity's notice list (TTradeNotice records); null outside 0..16.
    const TPtrList* TradeNotices(int16_t commodity) const;
    // Some notice of the commodity has 0 units.
    bool HasRefusedOffer(int16_t commodity) const;
    // Notice `index` (1 = the newest) of the commodity; false, and the outputs untouched,
    // when there is none.
    bool GetTradeNotice(int16_t commodity, int32_t index, int16_t& kind, int16_t& units,
                        int16_t& partner, int16_t& price) const;
    // Money from minor nation `minor` for `commodity`: cash, this turn's ledger and the
    // lasting ledger income.
    virtual void AddToLedger(int32_t amount, int16_t commodity, int16_t minor);
    int32_t LedgerCommodityTotal(int16_t commodity) const;
    // This turn's ledger value of the minor nation (country id) for the commodity; 0 for
    // an id or commodity out of range.
    int32_t LedgerValue(int16_t minor, int16_t commodity) const {
        const int row = minor - kFirstMinorId;
        if (row < 0 || row >= kMinorCount || commodity < 0 || commodity >= kCommodityCount) return 0;
        return fLedger[static_cast<size_t>(row)][static_cast<size_t>(commodity)];
    }
    int32_t LedgerTotal() const;
    // The ledger, sales and purchases of this turn less the last interest paid.
    int32_t NetIncome() const;

    int16_t Traded(int16_t commodity) const;
    // The turns in a row the commodity was bid on and not traded (0 outside 0..22).
    int16_t IdleTurns(int16_t commodity) const {
        return IsCommodity(commodity) ? fIdleTurns[static_cast<size_t>(commodity)] : int16_t{0};
    }
    int16_t LastOrder(int16_t commodity) const;
    int16_t CargoTotal() const { return fCargoTotal; }
    int16_t BuyBidCount() const { return fBuyBidCount; }
    int32_t Sales() const { return fSales; }
    int32_t Purchases() const { return fPurchases; }
    // A deal of `cost` undone (a shipment lost at sea): as buyer its purchase is taken back,
    // as seller its sale.
    void UndoPurchase(int32_t cost) { fPurchases += cost; }
    void UndoSale(int32_t cost) { fSales -= cost; }
    int32_t FinishedGoodsSold() const { return fFinishedGoodsSold; }
    int32_t LedgerIncome() const { return fLedgerIncome; }

    // --- diplomacy steps the diplomacy manager takes ----------------------------------------
    // The computer's foreign minister acts here; nothing in this class.
    virtual void DoForeignPolicy() {}
    // Every action toward a country becomes -1 after the turn's diplomacy was resolved;
    // the grants handed over end (a recurring one is made again while affordable), and a
    // grant to the power itself or to a country not in the game is refunded.
    virtual void ResetTurnPolicies();
    // Passes on to the foreign minister's bid for what the city's interior minister wants,
    // when the power has a city and a foreign minister (a person's power has one as its
    // adviser); otherwise nothing.
    virtual void PlaceInteriorBid();
    // Hands this turn's grant to the country: its cash rises by the amount, the committed
    // total falls by it, and with an embassy between the two this power's relation toward
    // it rises by 2, 4, 6 or 10 for exactly 1000, 3000, 5000 or 10000 (0 for any other).
    virtual void Give(int16_t country);
    // Empties the received offers.
    virtual void ClearReceivedOffers();

    // The action chosen toward a country this turn (-1 none) and the grant to it (-1 none).
    int16_t DiplomacyPolicy(int16_t country) const;
    // Sets the action without its fee (the computer's free consulates): changing or
    // dropping it later refunds nothing.
    void SetPolicyValue(int16_t country, int16_t code);
    int16_t GrantTo(int16_t country) const;
    // The grants paid this turn.
    int32_t CommittedGrants() const { return fCommittedGrants; }
    void SetGrantValue(int16_t country, int16_t grant);
    // The received offers, newest first, and this turn's notices, oldest first.
    const TPtrList& ReceivedOffers() const { return fReceivedOffers; }
    const TPtrList& Notices() const { return fNotices; }
    TDiplomacyRecord ReceivedOfferAt(int32_t i) const; // 0-based
    TDiplomacyRecord NoticeAt(int32_t i) const;        // 0-based

    // The policies a network game shares: the diplomacy actions, grants and trade policies
    // toward every country. False, changing nothing, when a value is one a power cannot hold.
    bool SetSharedPolicies(const std::array<int16_t, kCountryCount>& policy,
                           const std::array<int16_t, kCountryCount>& grants,
                           const std::array<int16_t, kCountryCount>& trade);
    // This turn's action toward `country`: kNoPolicy or 301..308 (anything else is
    // refused). An invitation, alliance or pact needs an embassy with the country; a
    // consulate costs kConsulateFee and an embassy kEmbassyFee, paid when chosen (refused
    // when the power cannot afford it) and refunded when the action changes again; choosing
    // the same action again pays nothing. A human power's choice goes to the advisor (the
    // help manager's game event). True when accepted.
    virtual bool SetDiplomacyPolicy(int16_t country, int16_t code);
    // The grant to `country` (-1 none, else an amount 0..16383 with kGrantRecurring): an
    // old grant's amount is refunded and the new one paid at once, both counted in the
    // committed total. Refused, changing nothing, when the new amount cannot be afforded or
    // the value is neither -1 nor 0..0x7FFF. The same value again changes nothing.
    virtual bool Grant(int16_t country, int16_t value);
    // Cash and a hundredth of the credit line, less the amount of the new grant, plus the
    // amount of the grant it replaces, is not negative.
    virtual bool CanAffordGrant(int16_t country, int16_t value) const;
    // Cash and a hundredth of the credit line, less the committed grants and the amount,
    // is not negative.
    virtual bool CanAfford(int32_t amount) const;
    // The country's trade policy, and a boycott imposed by every colony of this power too;
    // a human power tells the advisor every time, also when nothing changed.
    void SetTradePolicyOf(int16_t country, int16_t value) override;
    // One step friendlier: 100, 95, 90, 75, 50; 50, 25 and 0 stay.
    virtual void ImproveTradePolicyTo(int16_t country);
    // `country` became a colony (kLandlessColonyCode: it has no province left) or joined
    // an empire (kJoinedEmpireCode): the country's trade policy toward it, the grant to it
    // dropped and refunded; with either code the war target on it is given up and this
    // turn's action toward it becomes -1 (the landless colony) or the action toward its
    // master (the empire member; a consulate or embassy is not taken over), the fee of the
    // action replaced refunded.
    void AdjustTradePolicyFor(int16_t country, int16_t code) override;
    // Offer `index` (1-based, in fReceivedOffers) accepted: the treaty or the empire it
    // asks for, the newspaper's event, and a great-power sender's notice. A code other
    // than 301..304 and 306 is a failure.
    virtual void AcceptOffer(int32_t index);
    // Offer `index` refused: a great-power sender's notice (this power, -code) and the
    // newspaper's refusal of an invitation, alliance, pact or peace.
    virtual void RejectOffer(int32_t index);
    // A person's yes to offer `index`: a perilous invite is taken by taking over the
    // inviter's wars (every great power at war with it and not yet with this power is
    // declared war on), any other offer is accepted. At a client it goes to the host, which
    // takes it there: no war is declared at a client.
    void AgreeToOffer(int32_t index);
    // The offer `code` makes sense toward `country` in the treaty status between the two.
    virtual bool OfferFitsStatus(int16_t code, int16_t country) const;
    // The newspaper screen for this power.
    virtual void ShowNewsScreen();
    // An offer refused: a great-power sender gets the notice (this power, -code) and the
    // newspaper records the refusal of an invitation, alliance, pact or peace.
    void RefuseOffer(int16_t from, int16_t code);

    // --- the city, transport and the economy turn -----------------------------------------
    TCity* City() const { return fCity; }
    // The power's towns (TTown objects; the first is the capital town), null when the power
    // has no town list.
    TList* Towns() const { return fTowns; }
    // The civilian units (TCivUnit objects, owned); a civilian's Init joins it, its Free
    // leaves.
    TList& Civilians() { return fCivilians; }
    const TList& Civilians() const { return fCivilians; }
    int32_t Credit() const { return fCredit; }
    int16_t TransportCapacity() const { return fTransportCapacity; }
    void SetTransportCapacity(int16_t capacity) { fTransportCapacity = capacity; }
    int16_t TransportUsed() const { return fTransportUsed; }
    int16_t Supply(int16_t commodity) const;
    virtual void SetSupply(int16_t commodity, int16_t value);
    virtual int16_t GetTransport(int16_t commodity) const;
    // Changes the commodity's allotment and the sum of allotments with it.
    virtual void SetTransport(int16_t commodity, int16_t value);
    // One byte per map tile (HexGrid::kTiles), non-zero where the rail network reaches.
    using TRailMarks = std::vector<uint8_t>;
    // Marks `tile` and every tile of this power reached from it along laid rail (a tile's
    // rail bit toward a neighbour that this power owns). `marks` must hold a byte per map
    // tile; a tile off the map marks nothing.
    void FloodRail(TRailMarks& marks, int16_t tile) const;
    // Sets each town's connected flag: a town with a depot on the capital's rail network
    // is connected; once that network (or the capital itself) reaches an open port, every
    // open-port town is connected and the networks of those with depots count too. With
    // `marks`, the reached tiles (and then the open-port towns' tiles) are handed over,
    // one byte per map tile; nothing happens, and `marks` is untouched, without a city.
    void MarkConnectedTowns(TRailMarks* marks = nullptr);

    // Each owned province held long enough (but not the capital's) develops: from its
    // sixth turn on, every even age may raise the counters of its fibres, timber, coal and
    // iron (within the city's factories) and oil (with technology 19); from its tenth, every
    // odd age their second stages. A town level raised grants reward 3 or 4.
    void DevelopProvinces();
    // The allotted transport reaches the warehouse; gems and gold are sold at once for 500
    // and 200 a unit, the warehouse keeping only what arrived of them.
    void DeliverTransport();
    void ReceiveArrivingGoods();
    // The allotment: raised by one within the supply (false when it is at the supply).
    bool IncreaseTransportOf(int16_t commodity);
    bool TransportAtSupply(int16_t commodity) const;
    // The supply is more than the rail can move.
    bool TransportOverCapacity() const;
    // Rail capacity is left over and some allotment is below its supply.
    bool TransportUnderused() const;
    // One more rolling stock for 1 lumber and 1 steel; false without them.
    bool IncreaseRollingStock();
    // One more cargo hold for 3 lumber and 1 fabric; false without them.
    bool IncreaseMerchantMarine();
    // (The three increase operations trace to the debug log while Shift is held.)

    // --- the end-of-turn advisor and the player's messages --------------------------------
    // The advisor's topic: kAdviceFirstDiplomacy on turn 3 when no diplomacy was ever
    // recorded, kAdviceUnusedDiplomacy when more than four turns passed since the last one
    // and the cash is at least kAdviceRichCash; else 0.
    virtual int16_t AdviceTopic() const;
    // No second topic in this class.
    virtual int16_t SecondAdviceTopic() const { return 0; }
    // The message window with style 2, 1 or 0, from the first year on (nothing in year 0).
    // A computer power shows nothing.
    virtual void InformPlayer(std::string_view text, int16_t style);
    void InformPlayer2(std::string_view text) { InformPlayer(text, 2); }
    void InformPlayer1(std::string_view text) { InformPlayer(text, 1); }
    void InformPlayer0(std::string_view text) { InformPlayer(text, 0); }

    // --- a new power's city and capital ---------------------------------------------------
    // The starting warehouse (the difficulty's row for a human power, row 1 for the
    // computer), the shipyard, armory, training school, university, warehouse and railyard
    // at 999, the starting workforce, then the capital (FoundCapital) or, for a human power
    // at difficulty 2 or more and a power of another machine, the placeholder town the
    // player replaces on the capital-site screen.
    void SetUpStartingCity() override;
    virtual void FoundPlaceholderTown();
    // On the capital site (FixedMapCapitalSite on the fixed map,
    // ChooseCapitalSite on a generated one): the capital town (named from string list
    // 8000 + id), the capital city on the map, the province's name, then CapitalFounded.
    // On the fixed map a power without a site is a failure; on a generated map the power
    // founds no capital and LacksCapitalSite answers true, so the set-up refuses the world.
    virtual void FoundCapital();
    // The last national-capital site of the power's land in tile order, -1 when none.
    int16_t NationalCapitalSite() const;
    // The capital site on the fixed map: the national-capital site, else the last
    // province capital of the power's land in tile order (the fixed map's table marks no
    // national capitals) when it has a way out to sea of its own, else the coastal site
    // (CoastalCapitalSite), else that province capital; -1 when the power owns none.
    int16_t FixedMapCapitalSite() const;
    // The best capital site of the power's own land with a way out to sea of its own: a
    // national-capital site first, else the tile whose town would gather the most food,
    // fibres, gold, timber and minerals. -1 when no tile of open, forest, desert or
    // farmland terrain has such a way out.
    int16_t CoastalCapitalSite() const;
    // The capital site on a generated map (-1 none): the coastal site, else the
    // national-capital site. The computer's interior minister chooses its own.
    virtual int16_t ChooseCapitalSite() {
        const int16_t site = CoastalCapitalSite();
        return site >= 0 ? site : NationalCapitalSite();
    }
    // The capital was founded on `tile` (the computer's interior minister sets up its
    // start); nothing here.
    virtual void CapitalFounded(int16_t /*tile*/) {}
    // The first transport allotment once the capital is established: the power's interior
    // minister makes it (the computer's own, or the adviser of a person's power); a power
    // without one (a copy of a power run at another machine) makes none.
    void AllocateTransport();
    // Moves the capital town to `tile` (unless -1) and renames it and its province (unless
    // the name is empty); then the transport supply, two civilians (kinds 1 and 4) near the
    // capital, two more ships of class 1 (eight and 15000 cash in the introductory game),
    // the relation to itself and the starting army.
    void EstablishCapital(int16_t tile, const std::string& name);

    // Empty; the city hands its warehouse over after its advice update.
    virtual void EconomyHook(const int16_t* /*warehouse*/) {}
    // Empty; the last step of EndOfTurnEconomy.
    virtual void EndOfTurnHook() {}

    // --- rewards and history ----------------------------------------------------------------
    // The state of reward `kind` 0..12: 0 not earned, '2' earned this turn, '3' announced,
    // '4' second stage ('3' + value for kinds 0 and 1). A state above '2' is in effect.
    char RewardState(int16_t kind) const;
    int16_t RewardValue(int16_t kind) const;
    void SetRewardState(int16_t kind, char state);
    // Shows the reward window for every reward earned since the last announcement (and
    // reward 5 while the technology that brings it is available and it is not in effect).
    virtual void AnnounceRewards();
    // The reward is earned this turn with its value.
    virtual void GrantReward(int16_t kind, int16_t value);
    // Puts {current turn, kind, value1, value2} in front of the history.
    virtual void RecordHistoryEvent(int16_t kind, int16_t value1, int16_t value2);
    const TPtrList& History() const { return fHistory; }

    // The city's worker count (all grades); 0 without a city. The council's size score
    // weighs it.
    int32_t CityWorkers() const;

    // --- war, standing, money lenders and the end of the game (GreatPowerWar.cpp) -----------
    // What the power could put into the field: its own measures. Without a city a power has
    // no buildings, output or recruits.
    virtual int16_t GetBuildingLevel(int16_t building) const;
    // From the levels of buildings 0..6 added up: 4 above 96, 3 above 64, 2 above 32, 1 above
    // 16, else 0.
    virtual int16_t IndustryClass() const;
    // What the fabric, lumber, paper, steel and fuel orders have made in all.
    virtual int32_t MaterialsOutput() const;
    // The least of the untrained workers available, the free labour less the power bonus,
    // the arms in stock and half the army strength.
    virtual int32_t RecruitCapacity() const;
    // 4 x experts + 2 x trained + untrained of the available workers, plus the power bonus.
    int32_t AvailableLabor() const;
    // A + RecruitCapacity + min(factory level, (int)(A x 0.25)), A the army strength.
    virtual float LandStrength() const;
    // N + min(S, N) + min((int)(N x 0.5), A): N the navy's arms, A the army strength, S the
    // shipbuilding the city can feed (see GreatPowerWar.cpp).
    virtual float SeaStrength() const;
    // Over the power's ships: the arms their classes took to build; their fighting values
    // (in the sea zone of id `zone`).
    virtual int32_t NavyArms() const;
    virtual int32_t NavyValue() const;
    virtual int32_t NavyValueInZone(int16_t zone) const;
    // The sea zones whose presence bits hold this power.
    virtual int32_t KnownZoneCount() const;
    // The army and the warships, each weighted by value x (experience / 100 + 10) / 10.
    int32_t MilitaryPower() const;
    // The mean of this power's relations toward every other existing country.
    int32_t AverageRelation() const;
    // Naval 0: the enemy near the capital province is stronger than the forces in it;
    // naval 1: the enemy ships in the home port's sea zone outweigh the power's own there.
    virtual bool IsThreatened(int16_t naval) const;

    // Own strength against a country's; the allies of a country are the great powers
    // allied with it, and count a quarter. A denominator of 0 gives the numerator.
    virtual float LandRatioVs(int16_t country) const;
    // (own land strength + 100 + max(year, 60)) / (its land strength with its allies + the
    // own relation toward it).
    virtual float LandRatioWithRelationVs(int16_t country) const;
    virtual float SeaRatioVs(int16_t country) const;
    virtual float SeaRatioWithRelationVs(int16_t country) const;
    // Defending minor `minor` against great power `aggressor`: own land (1, 2) or sea (3, 4)
    // strength, with the minor's army (1, 3) or without; against the aggressor's land
    // strength when the two powers border, else its sea strength, and a quarter of its
    // allies' land (1, 2) or sea (3, 4) strength.
    virtual float InterventionEstimate1(int16_t aggressor, int16_t minor) const;
    virtual float InterventionEstimate2(int16_t aggressor, int16_t minor) const;
    virtual float InterventionEstimate3(int16_t aggressor, int16_t minor) const;
    virtual float InterventionEstimate4(int16_t aggressor, int16_t minor) const;
    // Joining ally `ally` against `enemy`: own strength and the ally's (a quarter when
    // `side` is not 0, else half) against the enemy's with its allies; 2 and 4 add the own
    // relations toward the ally and the enemy. 1 and 2 by land, 3 and 4 by sea.
    virtual float AllianceWarEstimate1(int16_t enemy, int16_t ally, int16_t side) const;
    virtual float AllianceWarEstimate2(int16_t enemy, int16_t ally, int16_t side) const;
    virtual float AllianceWarEstimate3(int16_t enemy, int16_t ally, int16_t side) const;
    virtual float AllianceWarEstimate4(int16_t enemy, int16_t ally, int16_t side) const;
    // The computer's estimates of a war to defend `defender` against `aggressor`. The
    // aggressor's side is its land strength when it borders the defender, else its sea
    // strength, and a quarter of its allies' land (Land) or sea (Sea) strength. Odds: own
    // strength with the defender's army against that side; Favour: own relation toward the
    // defender and own strength against own relation toward the aggressor and that side.
    // A denominator of 0 gives the numerator.
    virtual float InterventionOddsLand(int16_t aggressor, int16_t defender) const;
    virtual float InterventionFavourLand(int16_t aggressor, int16_t defender) const;
    virtual float InterventionOddsSea(int16_t aggressor, int16_t defender) const;
    virtual float InterventionFavourSea(int16_t aggressor, int16_t defender) const;
    // The computer's estimates of joining `ally` against `enemy`: AllianceWarEstimate1..4
    // (role as side). A denominator of 0 gives the numerator.
    virtual float AllianceOddsLand(int16_t enemy, int16_t ally, int16_t role) const;
    virtual float AllianceFavourLand(int16_t enemy, int16_t ally, int16_t role) const;
    virtual float AllianceOddsSea(int16_t enemy, int16_t ally, int16_t role) const;
    virtual float AllianceFavourSea(int16_t enemy, int16_t ally, int16_t role) const;

    // The decision thresholds: a foreign minister's weight and a defence minister's, each
    // chosen by that minister's personality.
    virtual float WarThreshold() const;
    virtual float DecisionThreshold2() const;
    virtual float AllianceThreshold() const;
    virtual float DecisionThreshold4() const;
    virtual float PeaceThreshold() const;
    // The personalities of the foreign (0..6) and defence (0..4) ministers; 0 for a power
    // whose ministers do not decide.
    virtual int16_t ForeignPersonality() const { return 0; }
    virtual int16_t DefensePersonality() const { return 0; }

    // --- questions of war and peace ---------------------------------------------------------
    virtual bool ConsiderAllianceOfferFrom(int16_t /*country*/) { return false; }
    // Peace with `country`: never while it is threatened; otherwise when its strength (with
    // its allies) against this power's is above PeaceThreshold.
    virtual bool WouldAcceptPeace(int16_t country);
    // The player is asked to defend minor `minor` attacked by great power `aggressor`
    // (question 10), or, at war with the aggressor already, to take the minor into the
    // empire (question 11).
    virtual void ConsiderWarOfIntervention(int16_t aggressor, int16_t minor);
    // The player is asked to honour an alliance in the war between `first` (attacked) and
    // `second` (question 20 + side); `side` 0 for an ally of first, 1 for an ally of second.
    // No cancels the treaty with the side the player would have fought for.
    virtual void ConsiderWarOfAlliance(int16_t first, int16_t second, int16_t side);
    // The declaration is queued with the diplomacy manager (war at once); for an
    // intervention the minor `other` joins this power's empire.
    virtual void DeclareWarOn(int16_t country, int16_t cause, int16_t other);
    // The members of this power's empire and its colonies go to war with `enemy`.
    virtual void DependentsJoinWar(int16_t enemy);
    // The war targets the power keeps: 1 for each country it has picked as an enemy.
    virtual bool HasWarTarget(int16_t country) const;
    // Some existing country is a war target.
    bool HasWarTarget() const;
    virtual void SetWarTarget(int16_t country);
    void ClearWarTarget(int16_t power) override;
    // A war began for this power (the diplomacy manager's call): the computer drops the
    // missions that no longer hold; nothing for a player's power.
    virtual void PruneMissions() {}
    virtual void AssessMilitaryStanding() {}
    virtual void MemberJoined(int16_t /*country*/) {}
    // The land units' transport for the turn: a fifth of the rail capacity.
    void DoMilitary() override;

    // --- sovereignty and land ---------------------------------------------------------------
    // The country's change; then great power `g` earns reward 9 unless it has it in effect,
    // and this power has lost its power.
    void ChangeOverlord(int16_t g, int16_t how) override;
    // More than 8 provinces with reward 6 in effect earn reward 12 (until it is in effect).
    void AddProvince(int16_t province) override;
    // The province leaves the list; then ProvinceLost.
    void RemoveProvince(int16_t province) override;
    // The power's civilians on the province's tiles leave the map and are freed, and so
    // are the land units of the army that stand nowhere.
    virtual void ProvinceLost(int16_t province);

    // --- standing and the end of the game ---------------------------------------------------
    bool IsOusted() const override { return fLostPower != 0; }
    bool HasLostPower() const { return fLostPower != 0; }
    // A human ruler who lost power is told so and the game is over.
    void CheckStillInPower() override;
    // Asks for a new game (the running one ends once the caller has returned); the caller
    // touches nothing of the game when this returns with the game ending. Nothing for a
    // power played at another machine.
    virtual void GameOver();
    // The credit, the debt counter and the interest of the turn (see GreatPowerWar.cpp).
    // May end the game.
    void DoMoneyLenders() override;
    // From the fifth turn over the credit line, goods are taken from the warehouse until
    // the debt is covered; nothing for a power played at another machine.
    virtual void SeizeGoodsForDebt();
    // Tells the player of the units that reported for duty last turn.
    virtual void ReportNewUnits();
    int16_t InterestStep() const { return fInterestStep; }
    int32_t InterestPaid() const { return fInterestPaid; }
    int16_t DebtTurns() const { return fDebtTurns; }
    int32_t MilitaryTransport() const { return fMilitaryTransport; }
    // The army spends the allowance on transport and refunds cancelled moves.
    void SetMilitaryTransport(int32_t allowance) { fMilitaryTransport = allowance; }

    // The accounts as a network game sends them, and the same taken whole (false, nothing
    // changed, when AccountsGood refuses them).
    TGreatPowerAccounts Accounts() const;
    bool SetAccounts(const TGreatPowerAccounts& accounts);

    // The minister of the kind (0 foreign, 1 interior, 2 defense: the order of the saved
    // record's presence bits) whose scores and rankings the reports show. A person's power
    // keeps the kinds' plain ministers as advisers, made at Init and saved with it (a saved
    // record without them, from an older game, gets new ones); nothing of the turn asks
    // them. The computer's power answers with the ministers that run it. Null for a kind
    // the power has none of (or when the computer players are not part of the program).
    virtual TObject* MinisterObject(int16_t kind) const;
    static constexpr int16_t kInteriorAdviser = 1;

    // Moves this human power's state into `computer` (the same power, now run by the
    // computer): the country and great-power fields, the city, towns, civilians, army,
    // provinces, lists and history; this object is left empty, to be freed. The human flag,
    // the ministers and the turn-start events (a person's news) stay behind.
    void MoveStateInto(TGreatPower& computer);

protected:
    void FreeOwned();
    // The advisers a person's power lacks are made; the advisers read aside are freed.
    void AddMissingAdvisers();
    void DropAdvisersRead();
    // The fee paid for the action standing toward the country, now refunded: it leaves the
    // books (0 when the action was set without its fee or costs none).
    int32_t TakeBackActionFee(int16_t country);

    // The ministers' part of the saved record: presence bits 0..2 (foreign, interior,
    // defense) and their records, read aside. Here the advisers (none on a power without
    // them, which refuses a record that holds one when the computer players are absent).
    virtual uint8_t MinisterBits() const;
    virtual void WriteMinisters(TStream& stream);
    virtual void ReadMinistersAside(TStream& stream, uint8_t bits);
    // A subclass's record after the great power's, read aside with it (power `id`) and
    // taken only when the whole record was good.
    virtual void ReadExtraAside(TStream& /*stream*/, int16_t /*id*/) {}
    virtual void TakeReadAside() {}
    // While ReadExtraAside runs: the number of units in the army read aside, which the
    // power takes with the rest (records after it may name units by army position).
    int32_t ArmyCountBeingRead() const { return fArmyCountBeingRead; }

    using TCommodityShorts = std::array<int16_t, kCommodityCount>;

    int32_t fArmyCountBeingRead = 0;
    // A person's power's advisers by kind (TMinister objects of the computer players' layer,
    // made through its services), owned; and those read aside with a record.
    static constexpr int kAdviserKinds = 3;
    std::array<TObject*, kAdviserKinds> fAdvisers{};
    std::array<TObject*, kAdviserKinds> fAdvisersRead{};
    int32_t fLostPower = 0;
    int32_t fHuman = 0;
    bool fLacksCapitalSite = false; // set-up only, not saved
    int16_t fCargoLeft = 0;
    int16_t fCargoTotal = 0;
    int16_t fTransportCapacity = 0;
    int16_t fTransportUsed = 0;
    int32_t fCommittedGrants = 0;
    // The fee paid for this turn's action toward each country, which a change refunds; not
    // saved: an action standing in a saved game was chosen, and paid for, by its player.
    std::array<int32_t, kCountryCount> fActionFeesPaid{};
    int16_t fBuyBidCount = 0;
    std::array<int16_t, kCountryCount> fDiplomacyPolicy{};
    std::array<int16_t, kCountryCount> fGrants{};
    // The grants this turn's resolution has handed over (Give) and the turn's end has not yet
    // cleared (ResetTurnPolicies); not saved: both happen within one step of the game.
    std::array<bool, kCountryCount> fGrantsHandedOver{};
    TCommodityShorts fSupply{};
    TCommodityShorts fTransport{};
    TCommodityShorts fReservedCounts{}; // always 0; kept in the saved record
    TCommodityShorts fTraded{};
    TCommodityShorts fOrders{};
    TCommodityShorts fIdleTurns{};
    TCommodityShorts fArriving{};
    TCommodityShorts fLastOrders{};
    // Money received in this turn's trade per minor nation (row = minor id - 7) and
    // commodity.
    std::array<std::array<int32_t, kCommodityCount>, kMinorCount> fLedger{};
    int32_t fSales = 0;
    int32_t fPurchases = 0;
    TRecordList fNotices;        // TDiplomacyRecord {code, country}
    TRecordList fReceivedOffers; // TDiplomacyRecord {code, from}
    // Per tradeable commodity, this turn's trade notices (10-byte records).
    std::array<TRecordList, kTradedCommodityCount> fTradeNotices;
    TCity* fCity = nullptr;                // owned
    TList* fTowns = nullptr;               // TTown objects, owned
    TList fCivilians;                      // TCivUnit objects, owned
    std::array<int32_t, kCountryCount> fWarTargets{};
    std::array<char, kRewardKinds> fRewardState{};
    std::array<int16_t, kRewardKinds> fRewardValue{};
    int32_t fCredit = 20000;
    int8_t fInterestStep = 12;
    int32_t fInterestPaid = 0;
    int8_t fDebtTurns = 0;
    int32_t fMilitaryTransport = 0;
    int32_t fTurnDone = 1;
    TRecordList fHistory;       // THistoryEvent records, newest first; in the supplement
    TList fTurnStartEvents;  // owned
    int32_t fFinishedGoodsSold = 0;
    int32_t fLedgerIncome = 0;
};

// The great power of id 0..6 in the running game, null when absent or not a TGreatPower.
TGreatPower* GreatPowerCountry(int id);

// Makes sure the country classes are part of the program, so the game factory finds them
// by name (kGreatPowerClass, kAutoGreatPowerClass, kMinorClass of Countries.h). The
// program calls it once at start-up.
void RegisterCountryClasses();
