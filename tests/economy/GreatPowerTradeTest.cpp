// A great power on the world market: its orders prepared from last turn's, the preset
// orders of an introductory game, bids and offers against its cargo, the bookkeeping of
// deals, the trade notices, the ledger, its answer to a deal offered (a person asked, or
// a refusal during automated turns) and the partner it asks for goods.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "../framework/MemoryStreamSupport.h"
#include "../support/PhaseHarness.h"
#include "NationsGame.h"
#include "ai/AutoGreatPower.h"
#include "economy/City.h"
#include "economy/DiplomacyMgr.h"
#include "economy/GreatPower.h"
#include "economy/TradeMgr.h"
#include "services/GameObjects.h"
#include "engine/SimMgr.h"
#include "framework/Failure.h"

namespace great_power_trade_test {

namespace {

// A power whose trade fields a test can set.
class TradePower : public TGreatPower {
public:
    // These setters write the fields directly, past the limits that SetBuyBid applies, so a test
    // can set up an order above the cargo or the stock.
    void SetOrder(int16_t c, int16_t order) { fOrders[static_cast<size_t>(c)] = order; }
    void SetLastOrder(int16_t c, int16_t order) { fLastOrders[static_cast<size_t>(c)] = order; }
    void SetTradedValue(int16_t c, int16_t units) { fTraded[static_cast<size_t>(c)] = units; }
    void SetCargo(int16_t total, int16_t left) {
        fCargoTotal = total;
        fCargoLeft = left;
    }
    void SetInterestPaid(int32_t interest) { fInterestPaid = interest; }
    void SetSums(int32_t sales, int32_t purchases) {
        fSales = sales;
        fPurchases = purchases;
    }
    void SetBidCount(int16_t count) { fBuyBidCount = count; }
    // The foreign minister's wishes to import iron and coal.
    void SetImportFlags(bool iron, bool coal) {
        importIron = iron;
        importCoal = coal;
    }
    // Replaces the power's own answer with the two flags. The cargo rule for a single commodity
    // asks this question, so the tests can steer it without a minister.
    bool ImportWanted(int16_t commodity) const override {
        return (commodity == kIron && importIron) || (commodity == kCoal && importCoal);
    }
    bool importIron = false;
    bool importCoal = false;
};

class GreatPowerTrade : public ::testing::Test {
protected:
    GreatPowerTrade() {
        // The count of automated turns is global and decides whether a person is asked about a
        // deal. It is cleared before and after, so a test that changes it does not affect the next
        // one.
        gAutoTurnCount = 0;
        power.Init(1, 1);
        power.SetCash(10000);
    }
    ~GreatPowerTrade() override { gAutoTurnCount = 0; }

    // A copy of the orders for every commodity, so that a test can show in one comparison that
    // nothing changed or that everything was cleared.
    std::vector<int16_t> Orders() {
        std::vector<int16_t> orders;
        for (int16_t c = 0; c < kCommodityCount; ++c) orders.push_back(power.GetTradeOrder(c));
        return orders;
    }
    // The notices of a commodity, newest first, as {kind, units, partner, price}.
    std::vector<std::vector<int16_t>> Notices(int16_t commodity) {
        std::vector<std::vector<int16_t>> notices;
        for (int32_t i = 1; i <= power.TradeNoticeCount(commodity); ++i) {
            // The -9 values differ from anything the tests store, so an output left unwritten is
            // noticed. Note the order of the outputs, units before partner, while AddTradeNotice
            // takes the partner before the units.
            int16_t kind = -9, units = -9, partner = -9, price = -9;
            EXPECT_TRUE(power.GetTradeNotice(commodity, i, kind, units, partner, price));
            notices.push_back({kind, units, partner, price});
        }
        return notices;
    }

    PhaseHarness h;
    TradePower power;
};

// --- orders ---------------------------------------------------------------------------------

TEST_F(GreatPowerTrade, PrepareSeedsOrdersFromLastTurnAndCutsOffersToTheStock) {
    struct Case {
        int16_t lastOrder;
        int16_t stock;
        int16_t order;
    };
    // The position of a case in the list is also its commodity number, so one call prepares them
    // all together. A positive order becomes the smaller of last turn's order and the stock; -1
    // passes untouched even with no stock.
    const std::vector<Case> cases = {
        {10, 6, 6},  // an offer above the stock is cut to it
        {10, 10, 10}, {4, 20, 4}, {5, 0, 0},
        {-1, 0, -1}, // a bid always stays
        {0, 9, 0},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const auto c = static_cast<int16_t>(i);
        power.SetLastOrder(c, cases[i].lastOrder);
        power.SetStock(c, cases[i].stock);
        // A leftover order of 77 must be overwritten, also where the result is 0.
        power.SetOrder(c, 77);
    }
    power.PrepareTradeOrders();
    for (size_t i = 0; i < cases.size(); ++i) {
        const auto c = static_cast<int16_t>(i);
        EXPECT_EQ(power.GetTradeOrder(c), cases[i].order) << "commodity " << i;
        // The cut applies to this turn's order alone: with 10 ordered last turn and 6 in stock the
        // order is 6, while the last order still says 10.
        EXPECT_EQ(power.LastOrder(c), cases[i].lastOrder) << "commodity " << i;
        EXPECT_EQ(power.GetStock(c), cases[i].stock) << "the stock stays";
    }
}

TEST_F(GreatPowerTrade, PrepareTakesTheFleetsCargoAndStartsTheTurnsSums) {
    // Clears the ships the city may start with, so the cargo comes from those set here: 3 x 2 + 2
    // x 16 = 38, with the five warships adding nothing.
    power.City()->fShipCounts.fill(0);
    power.City()->fShipCounts[1] = 3;  // 2 each
    power.City()->fShipCounts[10] = 2; // 16 each
    power.City()->fShipCounts[3] = 5;  // warships carry nothing
    // Gives the sums, the bid count and the ledger values other than 0, so the zeros expected
    // after the call show that it cleared them.
    power.SetSums(500, -400);
    power.SetBidCount(4);
    power.AddToLedger(300, kCotton, 7);
    power.PrepareTradeOrders();
    EXPECT_EQ(power.CargoTotal(), 3 * 2 + 2 * 16);
    EXPECT_EQ(power.GetCargoCapacityLeft(), 3 * 2 + 2 * 16);
    EXPECT_EQ(power.Sales(), 0);
    EXPECT_EQ(power.Purchases(), 0);
    EXPECT_EQ(power.BuyBidCount(), 0);
    EXPECT_EQ(power.LedgerTotal(), 0);
    EXPECT_EQ(power.LedgerIncome(), 300) << "the lasting income stays";
}

TEST_F(GreatPowerTrade, SetBuyBidKeepsOffersWithinTheCargoTotal) {
    struct Case {
        int16_t cargoTotal;
        int16_t amount;
        int16_t order;
    };
    // No merchant ship: a bid stays a bid, an offer becomes 0.
    for (const Case& c : std::vector<Case>{{0, -1, -1}, {0, 5, 0}, {3, 5, 3}, {8, 5, 5}, {8, -1, -1}}) {
        power.SetCargo(c.cargoTotal, c.cargoTotal);
        power.SetBuyBid(kCoal, c.amount);
        EXPECT_EQ(power.GetTradeOrder(kCoal), c.order) << c.cargoTotal << " " << c.amount;
    }
    const std::vector<int16_t> before = Orders();
    // A commodity number outside the table is ignored. The second one is just past the last entry,
    // where storing an order would write beyond the array.
    power.SetBuyBid(kNoBidCommodity, -1);
    power.SetBuyBid(kCommodityCount, -1);
    EXPECT_EQ(Orders(), before);
}

TEST_F(GreatPowerTrade, BuyBidCountIsRecountedPastFive) {
    power.SetCargo(10, 10);
    // The count goes up with each bid, also when the same commodity is bid on again, so it can run
    // ahead of the truth until it passes five. Then the commodities with a bid are counted afresh,
    // which brings six bids on coal down to 1.
    for (int i = 0; i < 5; ++i) power.SetBuyBid(kCoal, -1);
    EXPECT_EQ(power.BuyBidCount(), 5);
    power.SetBuyBid(kCoal, -1); // the sixth bid, all on one commodity: one bid in truth
    EXPECT_EQ(power.BuyBidCount(), 1);
    for (int16_t c = kCotton; c <= kHorses; ++c) power.SetBuyBid(c, -1);
    EXPECT_EQ(power.BuyBidCount(), 6) << "six commodities bid on";
}

TEST_F(GreatPowerTrade, PresetOrdersOnlyInAnIntroductoryGamesKickOff) {
    struct Case {
        int32_t difficulty;
        int32_t phase;
        bool preset;
    };
    for (const Case& c : std::vector<Case>{{0, kPhKickOff, true}, {1, kPhKickOff, false}, {0, kPhMap, false}}) {
        // A new power for each case, because the orders are also saved as last orders and would
        // carry over into the next one.
        TradePower fresh;
        fresh.Init(2, 1);
        h.Sim().fDifficulty = c.difficulty;
        h.Sim().fPhaseRunning = c.phase;
        fresh.SetTradeOrders();
        // Outside the kick-off of a game at difficulty 0 the orders stay at 0. Within it there are
        // four bids and an offer of one hardware, and a cargo total of 1 goes with that offer.
        std::vector<int16_t> expected(kCommodityCount, 0);
        if (c.preset) {
            for (const int16_t bid : {kCannedFood, kCotton, kWool, kTimber}) expected[static_cast<size_t>(bid)] = -1;
            expected[kHardware] = 1;
        }
        for (int16_t k = 0; k < kCommodityCount; ++k) {
            EXPECT_EQ(fresh.GetTradeOrder(k), expected[static_cast<size_t>(k)]) << c.difficulty << " " << k;
            EXPECT_EQ(fresh.LastOrder(k), expected[static_cast<size_t>(k)]) << "saved as next turn's seed";
        }
        EXPECT_EQ(fresh.CargoTotal(), c.preset ? 1 : 0);
    }
}

TEST_F(GreatPowerTrade, ClearAndSaveOrders) {
    power.SetOrder(kCoal, 4);
    power.SetOrder(kSteel, -1);
    // Saving copies the orders aside, so clearing them afterwards must not touch the saved ones,
    // from which the next turn's orders are prepared.
    power.SaveTradeOrders();
    power.ClearTradeOrder(kCoal);
    EXPECT_EQ(power.GetTradeOrder(kCoal), 0);
    EXPECT_EQ(power.GetTradeOrder(kSteel), -1);
    power.ClearTradeOrders();
    EXPECT_EQ(Orders(), std::vector<int16_t>(kCommodityCount, 0));
    EXPECT_EQ(power.LastOrder(kCoal), 4);
    EXPECT_EQ(power.LastOrder(kSteel), -1);
}

// --- deals ----------------------------------------------------------------------------------

TEST_F(GreatPowerTrade, PurchasesAndSalesKeepTheBooks) {
    struct Case {
        const char* name;
        int16_t commodity;
        int16_t units;
        int32_t price;
        int32_t cash;
        int32_t sales;
        int32_t purchases;
        int32_t finishedSold;
        int16_t cargoLeft;
    };
    // Positive units are bought and negative ones sold. Selling 3 arms at 900 brings 2700, so cash
    // goes from 10000 to 12700 and three finished goods are counted. Buying 3 coal at 100 costs
    // 300, kept as -300 in purchases, and takes 3 of the 10 cargo. Sales use no cargo, and coal
    // sold does not count as finished goods.
    const std::vector<Case> cases = {
        {"sells 3 arms", kArms, -3, 900, 12700, 2700, 0, 3, 10},
        {"buys 3 coal", kCoal, 3, 100, 9700, 0, -300, 0, 7},
        {"sells 4 coal", kCoal, -4, 50, 10200, 200, 0, 0, 10},
        {"refused: nothing moves", kSteel, 0, 300, 10000, 0, 0, 0, 10},
    };
    for (const Case& c : cases) {
        TradePower fresh;
        fresh.Init(2, 1);
        fresh.SetCash(10000);
        fresh.SetCargo(10, 10);
        fresh.SetStock(c.commodity, 20);
        fresh.PurchaseItem(c.commodity, c.units, c.price);
        EXPECT_EQ(fresh.Cash(), c.cash) << c.name;
        EXPECT_EQ(fresh.Sales(), c.sales) << c.name;
        EXPECT_EQ(fresh.Purchases(), c.purchases) << c.name;
        EXPECT_EQ(fresh.FinishedGoodsSold(), c.finishedSold) << c.name;
        EXPECT_EQ(fresh.GetCargoCapacityLeft(), c.cargoLeft) << c.name;
        // The units traded keep their sign. The goods themselves are not moved by this call, so
        // the stock of 20 must be unchanged.
        EXPECT_EQ(fresh.Traded(c.commodity), c.units) << c.name;
        EXPECT_EQ(fresh.GetStock(c.commodity), 20) << c.name << ": goods move when trades settle";
    }
}

// Money stops at ±kCashLimit instead of running past what 32 bits hold: cash by payments
// and income, a ledger entry, the sums of sales and purchases, and the totals taken of
// them.
TEST_F(GreatPowerTrade, MoneyHoldsAtItsLimitInsteadOfOverflowing) {
    power.SetCash(kCashLimit - 10);
    // The return value is the amount asked for, not the part that fitted: only 10 could be added
    // before the limit was reached.
    EXPECT_EQ(power.AddCash(1'500'000'000), 1'500'000'000);
    EXPECT_EQ(power.Cash(), kCashLimit);
    // The extreme 32-bit values are added while cash is already at or near the limit, where a
    // plain 32-bit addition would overflow before it could be compared with the limit.
    power.AddCash(INT32_MAX);
    EXPECT_EQ(power.Cash(), kCashLimit);
    power.SetCash(-kCashLimit + 10);
    power.AddCash(INT32_MIN);
    EXPECT_EQ(power.Cash(), -kCashLimit);

    power.SetCash(0);
    // The minor nations have ids 7 to 22, sixteen of them. Their entries for one commodity add up
    // to more than 32 bits can hold, so the total is held at INT32_MAX, a higher ceiling than the
    // one for cash.
    for (int minor = 7; minor < kCountryCount; ++minor) {
        for (int16_t c = 0; c < kCommodityCount; ++c) power.AddToLedger(1'200'000'000, c, static_cast<int16_t>(minor));
    }
    EXPECT_EQ(power.Cash(), kCashLimit);
    EXPECT_EQ(power.LedgerCommodityTotal(kCoal), INT32_MAX) << "sixteen entries at the limit";
    EXPECT_EQ(power.LedgerTotal(), INT32_MAX);
    // The ledger total is already at INT32_MAX, so adding sales at the limit must leave the net
    // income there and not wrap to a negative number.
    power.SetSums(kCashLimit, 0);
    EXPECT_EQ(power.NetIncome(), INT32_MAX);

    power.SetCargo(30000, 30000);
    // The price would be 30000 x 900,000 = 27,000,000,000, far past 32 bits. The charge is held at
    // the limit, and since the ledger income had filled cash to that limit, it falls to exactly 0.
    power.PurchaseItem(kCoal, 30000, 900'000);
    EXPECT_EQ(power.Cash(), 0) << "paid no more than the limit";
    EXPECT_EQ(power.Purchases(), -kCashLimit);
}

TEST_F(GreatPowerTrade, UnsoldUnitsAndFinishedGoodsSoldOut) {
    power.SetCargo(10, 10);
    power.SetOrder(kClothing, 5);
    power.SetOrder(kArms, 2);
    power.PurchaseItem(kClothing, -3, 100);
    // Unsold units are the order plus the traded units, which are negative for sales: 5 - 3 = 2.
    // After the second sale of 2 clothing is at 0.
    EXPECT_EQ(power.GetAmtUnsold(kClothing), 2);
    EXPECT_FALSE(power.AllGoodsOffersSold());
    power.PurchaseItem(kClothing, -2, 100);
    // Adds to the traded units without payment, so the 2 arms count as gone while cash shows just
    // the clothing: 10000 + 300 + 200 = 10500.
    power.AddTradedAmount(kArms, -2); // lost at sea counts as gone
    EXPECT_EQ(power.GetAmtUnsold(kArms), 0);
    EXPECT_EQ(power.Cash(), 10500) << "goods lost outside the market are not paid for";
    EXPECT_TRUE(power.AllGoodsOffersSold());
    power.SetOrder(kSteel, 4); // intermediate goods do not count
    EXPECT_TRUE(power.AllGoodsOffersSold());
}

TEST_F(GreatPowerTrade, StillBuyingNeedsABidAndCargoLeft) {
    struct Case {
        int16_t order;
        int16_t cargoLeft;
        int16_t buying;
    };
    // Both conditions must hold, a negative order and cargo above 0. Cargo below 0 counts the same
    // as none, and an offer is not buying however much cargo is left.
    for (const Case& c : std::vector<Case>{{-1, 5, 1}, {-1, 0, 0}, {-1, -2, 0}, {3, 5, 0}, {0, 5, 0}}) {
        power.SetOrder(kIron, c.order);
        power.SetCargo(5, c.cargoLeft);
        EXPECT_EQ(power.StillBuyingItem(kIron), c.buying) << c.order << " " << c.cargoLeft;
    }
}

TEST_F(GreatPowerTrade, CargoIsUsedByPurchasesAndDeliveries) {
    power.SetCargo(12, 12);
    // The two ways of using cargo draw on the same remainder, 12 - 5 - 4 = 3, and the total stays
    // at 12 as the limit for offers.
    power.UseCargoCapacity(5);
    power.UseCargoForPurchase(4);
    EXPECT_EQ(power.GetCargoCapacityLeft(), 3);
    EXPECT_EQ(power.CargoTotal(), 12);
}

// A market whose offered totals a test sets.
class OfferingMarket : public TTradeMgr {
public:
    // A commodity missing from the map counts as not offered. The lookup uses find because the
    // method is const and the map's index operator would insert an entry.
    int16_t GetTotalOffered(int16_t commodity) const override {
        const auto it = offered.find(commodity);
        return it == offered.end() ? int16_t{0} : it->second;
    }
    std::map<int16_t, int16_t> offered;
};

TEST_F(GreatPowerTrade, CargoForOneCommodityKeepsRoomForIronOrCoal) {
    struct Case {
        const char* name;
        bool importIron, importCoal, ironOffered, coalOffered;
        int16_t cargoLeft;
        int16_t commodity;
        int16_t usable;
    };
    // With iron wanted and on offer, goods that come before iron must leave 2 units of cargo: 10
    // gives 8, and 1 gives 0 instead of -1. Iron itself and goods after it may use everything.
    // Coal is held back for in the same way, but when iron is wished for as well, coal itself
    // leaves 1 unit: 10 gives 9. A wish for something not on offer holds nothing back.
    const std::vector<Case> cases = {
        {"no wish", false, false, true, true, 10, kCotton, 10},
        {"iron itself", true, false, true, false, 10, kIron, 10},
        {"horses after iron", true, false, true, false, 10, kHorses, 10},
        {"cotton before iron", true, false, true, false, 10, kCotton, 8},
        {"clothing before iron", true, true, true, true, 10, kClothing, 8},
        {"never below 0", true, false, true, false, 1, kCotton, 0},
        {"iron not offered", true, false, false, false, 10, kCotton, 10},
        {"coal itself", false, true, false, true, 10, kCoal, 10},
        {"coal with the iron wish", true, true, false, true, 10, kCoal, 9},
        {"coal with the iron wish, none left", true, true, false, true, 0, kCoal, 0},
        {"cotton before coal", false, true, false, true, 10, kCotton, 8},
        {"horses after coal", false, true, false, true, 10, kHorses, 10},
        {"coal not offered", false, true, false, false, 10, kCotton, 10},
    };
    OfferingMarket market;
    // The power finds the market through the game's manager table, so the test's market has to be
    // entered there. It lives on the stack and is taken out again before the function ends.
    SetGameManager(GameManagerKind::kTrade, &market);
    for (const Case& c : cases) {
        market.offered = {{kIron, c.ironOffered ? 5 : 0}, {kCoal, c.coalOffered ? 5 : 0}};
        power.SetImportFlags(c.importIron, c.importCoal);
        power.SetCargo(20, c.cargoLeft);
        EXPECT_EQ(power.CargoCapacityFor(c.commodity), c.usable) << c.name;
    }
    SetGameManager(GameManagerKind::kTrade, nullptr);
    // Both wishes are switched on so that they cannot be the reason for the full amount. The cargo
    // left is still 10 from the last case.
    power.SetImportFlags(true, true);
    EXPECT_EQ(power.CargoCapacityFor(kCotton), 10) << "without a market all the cargo left";
}

// --- the answer to a deal -------------------------------------------------------------------

TEST_F(GreatPowerTrade, DealOfferedAsksThePlayerOnlyWhileBuying) {
    struct Case {
        const char* name;
        int16_t autoTurns;
        int16_t order;
        int16_t cargoLeft;
        bool playerWillAnswer;
        bool asked;
        int16_t answer;
    };
    // A person is asked only with a bid, cargo left and no automated turns running. The second
    // case is asked but gets no answer on screen, so the question is logged and the deal is still
    // refused.
    const std::vector<Case> cases = {
        {"buying, offer on screen", 0, -1, 6, true, true, 1},
        {"buying, nobody to ask", 0, -1, 6, false, true, 0},
        {"automated turns", 2, -1, 6, true, false, 0},
        {"no cargo left", 0, -1, 0, true, false, 0},
        {"no bid", 0, 0, 6, true, false, 0},
    };
    for (const Case& c : cases) {
        TradePower buyer;
        buyer.Init(3, 1);
        buyer.SetOrder(kSteel, c.order);
        buyer.SetCargo(6, c.cargoLeft);
        gAutoTurnCount = c.autoTurns;
        h.services.tradeDealAnswer = c.playerWillAnswer;
        // Taking the log also empties it, so the comparison below sees just the calls made by this
        // deal.
        h.services.TakeLog();
        EXPECT_EQ(buyer.ConsiderDeal(9, 4, 250, kSteel), c.answer) << c.name;
        // The logged numbers are the buyer 3, the partner 9, 4 units, the price 250 and steel's
        // number 11.
        const CallLog asked = c.asked ? CallLog{"AskTradeDeal 3 9 4 250 11"} : CallLog{};
        EXPECT_EQ(h.services.TakeLog(), asked) << c.name;
        int16_t kind = -9, units = -9, partner = -9, price = -9;
        if (c.answer == 0) {
            ASSERT_EQ(buyer.TradeNoticeCount(kSteel), 1) << c.name;
            ASSERT_TRUE(buyer.GetTradeNotice(kSteel, 1, kind, units, partner, price));
            // A refusal is kept as a notice of kind 1 with 0 units and price 0, naming the
            // partner. The units and price that were offered are not recorded.
            EXPECT_EQ(std::vector<int16_t>({kind, units, partner, price}), std::vector<int16_t>({1, 0, 9, 0}))
                << c.name << ": the refusal";
            EXPECT_TRUE(buyer.HasRefusedOffer(kSteel));
        } else {
            // No notice is written while the question is on screen, because the deal has been
            // neither made nor refused yet.
            EXPECT_EQ(buyer.TradeNoticeCount(kSteel), 0) << c.name << ": the player decides";
        }
    }
}

TEST_F(GreatPowerTrade, ComputerPowerRefusesWithoutAskingAnybody) {
    TAutoGreatPower computer;
    computer.InitComputerPower(4, 2, 0, 0, 0);
    // The service would say yes if asked, so an answer of 0 with an empty log shows that the
    // computer power decided by itself.
    h.services.tradeDealAnswer = true;
    h.services.TakeLog();
    EXPECT_EQ(computer.ConsiderDeal(0, 3, 100, kCoal), 0);
    EXPECT_EQ(h.services.TakeLog(), CallLog{});
    EXPECT_TRUE(computer.HasRefusedOffer(kCoal));
}

// --- notices --------------------------------------------------------------------------------

TEST_F(GreatPowerTrade, NoticesAreKeptNewestFirstWithTheirFlag) {
    // The arguments are kind, partner, units, commodity and price. Both the flag and the kind are
    // checked below, because a sale has flag 0 or 1 depending on whether the partner is a great
    // power.
    power.AddTradeNotice(0, 2, 5, kFabric, 300);  // sold to a great power: flag 0
    power.AddTradeNotice(0, 12, 3, kFabric, 310); // sold to a minor: flag 1
    power.AddTradeNotice(1, 4, 2, kFabric, 290);  // bought: flag 1
    EXPECT_EQ(Notices(kFabric), (std::vector<std::vector<int16_t>>{{1, 2, 4, 290}, {0, 3, 12, 310}, {0, 5, 2, 300}}));
    EXPECT_FALSE(power.HasRefusedOffer(kFabric));
    std::vector<TTradeNotice> stored;
    for (int32_t i = 1; i <= 3; ++i) {
        TTradeNotice notice;
        // The list hands out the raw memory of a record, so the bytes are copied into a proper
        // notice before its fields are read. Position 1 is the newest.
        std::memcpy(&notice, power.TradeNotices(kFabric)->At(i), kTradeNoticeSize);
        stored.push_back(notice);
    }
    EXPECT_EQ(stored[0].flag, 1);
    EXPECT_EQ(stored[1].flag, 1);
    EXPECT_EQ(stored[2].flag, 0);

    int16_t kind = -9, units = -9, partner = -9, price = -9;
    // With three notices the valid positions are 1 to 3. Position 4 and position 0 are both
    // refused, and the outputs keep their -9.
    EXPECT_FALSE(power.GetTradeNotice(kFabric, 4, kind, units, partner, price));
    EXPECT_FALSE(power.GetTradeNotice(kFabric, 0, kind, units, partner, price));
    EXPECT_EQ(kind, -9) << "nothing written for a notice that does not exist";

    power.AddTradeNotice(0, 2, 5, kGrain, 300); // never traded: no list
    EXPECT_EQ(power.TradeNoticeCount(kGrain), 0);
    EXPECT_EQ(power.TradeNoticeCount(-1), 0);
    EXPECT_EQ(power.TradeNotices(kTradedCommodityCount), nullptr);

    power.ClearTradeNotices();
    EXPECT_EQ(power.TradeNoticeCount(kFabric), 0);
}

// The notices read back newest first, in the order they were kept.
TEST_F(GreatPowerTrade, NoticesComeBackFromASavedGame) {
    // Six notices with differing kinds, partners, units and prices. The first has 0 units although
    // its kind is 0, and it is the one that makes the copy report a refused offer, so the units
    // and not the kind decide that.
    for (int16_t i = 0; i < 6; ++i) power.AddTradeNotice(i % 2, static_cast<int16_t>(i + 5), i, kSteel, static_cast<int16_t>(100 + i));
    const auto notices = Notices(kSteel);
    MemoryBlockStream out;
    out.Open();
    power.WriteTo(out.Stream());

    TradePower copy;
    MemoryBlockStream in;
    in.Open(out.Written());
    // The version is global and must name the newest layout, which is the one just written, before
    // the copy reads it.
    gStreamVersion = -1;
    ASSERT_NO_THROW(copy.ReadFrom(in.Stream()));
    std::vector<std::vector<int16_t>> read;
    for (int32_t i = 1; i <= copy.TradeNoticeCount(kSteel); ++i) {
        int16_t kind = -9, units = -9, partner = -9, price = -9;
        ASSERT_TRUE(copy.GetTradeNotice(kSteel, i, kind, units, partner, price));
        read.push_back({kind, units, partner, price});
    }
    EXPECT_EQ(read, notices);
    EXPECT_TRUE(copy.HasRefusedOffer(kSteel)) << "one notice has 0 units";
}

// --- the ledger -----------------------------------------------------------------------------

TEST_F(GreatPowerTrade, LedgerSumsByMinorAndCommodity) {
    power.AddToLedger(100, kCotton, 7);
    power.AddToLedger(250, kCotton, 22);
    power.AddToLedger(40, kArms, 7);
    // Nation 3 is a great power, so its 5 goes to cash and to the lasting income but not into the
    // table. That is why arms total 40, the table 390, and the income 395.
    power.AddToLedger(5, kArms, 3); // not a minor nation: paid, not in the table
    EXPECT_EQ(power.Cash(), 10395);
    EXPECT_EQ(power.LedgerCommodityTotal(kCotton), 350);
    EXPECT_EQ(power.LedgerCommodityTotal(kArms), 40);
    EXPECT_EQ(power.LedgerCommodityTotal(kCoal), 0);
    EXPECT_EQ(power.LedgerTotal(), 390);
    EXPECT_EQ(power.LedgerIncome(), 395);
    power.SetSums(1000, -600);
    power.SetInterestPaid(70);
    // Net income starts from the table's total of 390, not from the lasting income of 395: 390 +
    // 1000 - 600 - 70 = 720.
    EXPECT_EQ(power.NetIncome(), 390 + 1000 - 600 - 70);
}

// --- trade partners -------------------------------------------------------------------------

class TradePartners : public NationsGame {};

TEST_F(TradePartners, HumanBidderAsksTheBestRelatedComputerPowerForItsGoods) {
    BuildGame();
    TGreatPower* human = GreatPowerCountry(0);
    ASSERT_NE(human, nullptr);
    ASSERT_TRUE(human->IsHuman());
    TDiplomacyMgr* diplomacy = DiplomacyMgr();
    ASSERT_NE(diplomacy, nullptr);
    // Relations rise with the id, so power 4 gets 44. Power 5 is then lifted to 200, which makes
    // it the best related without being the last in the table.
    for (int16_t g = 1; g < kFirstMinorId; ++g) diplomacy->SetRelation(0, g, static_cast<int16_t>(40 + g));
    diplomacy->SetRelation(0, 5, 200);
    human->SetBuyBid(kCannedFood, -1);
    human->SetBuyBid(kSteel, -1);
    human->SetBuyBid(kCoal, -1); // not asked for
    h.services.TakeLog();
    // Power 5, the best related, is asked for the food and the steel. Run by the computer,
    // it answers with no newspaper item, only by putting goods aside for the market (by
    // chance, against its relation toward the asker): its stock grows by what it reserved.
    auto* partner = dynamic_cast<TAutoGreatPower*>(GreatPowerCountry(5));
    ASSERT_NE(partner, nullptr);
    const int16_t food = partner->GetStock(kCannedFood);
    const int16_t steel = partner->GetStock(kSteel);
    human->ChooseTradePartners();
    EXPECT_EQ(h.services.TakeLog(), CallLog{});
    // Compares the growth in stock with the goods reserved instead of a fixed number, because
    // chance decides how much is put aside. The check also holds when the partner reserves
    // nothing.
    EXPECT_EQ(partner->GetStock(kCannedFood) - food, partner->ReservedGoods(kCannedFood));
    EXPECT_EQ(partner->GetStock(kSteel) - steel, partner->ReservedGoods(kSteel));

    // The earlier bids on food and steel must go first, otherwise they would set off the question
    // again and the coal bid would not be tested alone.
    human->ClearTradeOrders();
    human->SetBuyBid(kCoal, -1);
    human->ChooseTradePartners();
    EXPECT_EQ(h.services.TakeLog(), CallLog{}) << "no bid on the goods a partner is asked for";

    TGreatPower* computer = GreatPowerCountry(2);
    ASSERT_NE(computer, nullptr);
    computer->SetBuyBid(kSteel, -1);
    computer->ChooseTradePartners();
    EXPECT_EQ(h.services.TakeLog(), CallLog{}) << "a computer power asks nobody";
}

} // namespace

} // namespace great_power_trade_test
