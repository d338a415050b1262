// The world market: price moves and offer weights, the minors' and great powers' tallies,
// deal prices, the order of the deals and its tie-break, the stepwise resolution with its
// pause for a person and its resume through command 9003, deal execution and refusal of an
// inconsistent deal, and the saved record.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "TradeFixture.h"
#include "engine/SimMgr.h"
#include "port/plat/Failure.h"
#include "framework/LongList.h"
#include "port/plat/DebugLog.h"

namespace trade_test {
namespace {

// --- prices and weights ---------------------------------------------------------------------

TEST_F(TradeTest, PriceMovesWithBidsAndWeightedOffers) {
    // Bids and offers are handed out to different great powers, bidders first, so bids plus
    // offers.size() must not exceed kFirstMinorId or next runs past the array.
    struct Case {
        const char* name;
        int16_t year;
        int16_t commodity;
        int16_t price;
        int bids;
        std::vector<int16_t> offers; // units, one great power each
        int16_t expected;
    };
    // A rise takes the larger of percent and units: 5 bids on 300 give 315 rather than 305, but on
    // 50 they give 55 rather than 52. A fall takes the lower result: 300 less 1 percent is 297,
    // not 299. In the wool case the offers weigh 1.0 + 1.1 = 2.1 against 3 bids, so 0.9 percent of
    // 200 is added and 201.8 is cut to 201. The clothing case would land just under 90 and is held
    // at the floor.
    const std::vector<Case> cases = {
        {"nothing traded", 0, kCoal, 300, 0, {}, 300},
        {"five percent beats five units", 0, kCoal, 300, 5, {}, 315},
        {"five units beat five percent", 0, kCoal, 50, 5, {}, 55},
        {"a falling price takes the smaller", 0, kCoal, 300, 0, {1}, 297},
        {"bids less the weighted supply", 0, kWool, 200, 3, {1, 2}, 201},
        {"demand grows with the years", 45, kIron, 200, 2, {}, 205},
        {"offers weigh less in later years", 95, kOil, 100, 0, {3}, 98},
        {"coal floors at a tenth of its base", 0, kCoal, 10, 0, {30}, 10},
        {"clothing floors at 90", 0, kClothing, 91, 0, {5}, 90},
    };
    for (const Case& test : cases) {
        std::array<ScriptedPower*, kFirstMinorId> powers{};
        // Fresh powers replace those of the case before, whose orders would otherwise be counted
        // again in this one.
        for (int16_t g = 0; g < kFirstMinorId; ++g) powers[static_cast<size_t>(g)] = &Power(g);
        int16_t next = 0;
        for (int b = 0; b < test.bids; ++b) powers[static_cast<size_t>(next++)]->orders[test.commodity] = kBuyBid;
        for (int16_t units : test.offers) powers[static_cast<size_t>(next++)]->orders[test.commodity] = units;
        h.Sim().fYear = test.year;
        // ResetRound clears the tallies but leaves prices alone, so the starting price has to be
        // set explicitly for each case.
        market->ResetRound();
        market->SetPrice(test.commodity, test.price);
        market->TallyGreatPowerOffers();
        market->UpdatePrice(test.commodity);
        EXPECT_EQ(market->GetPrice(test.commodity), test.expected) << test.name;
        // UpdatePrice also keeps the price it started from, even when the new price comes out the
        // same.
        EXPECT_EQ(market->CommodityRecord(test.commodity).fPreviousPrice, test.price) << test.name;
    }
}

// The weight is a yearly factor raised to units - 1, with units capped at 24. In year 0 the factor
// is 1.1, so 2 units weigh 1.1 and both 24 and 30 units weigh 1.1 to the 23rd. Later the factor
// shrinks, and not at the same pace for both kinds of country: in year 15 power 0 has 1.08 and
// minor 9 has 1.09, while by year 95 both stand at 1.01.
TEST_F(TradeTest, OfferWeightGrowsWithUnitsUpToTwentyFourByOffererAndYear) {
    struct Case {
        int16_t country;
        int16_t units;
        int16_t year;
        double expected;
    };
    const std::vector<Case> cases = {
        {0, 1, 0, 1.0},
        {0, 2, 0, 1.1},
        {0, 30, 0, std::pow(1.1, 23)},
        {0, 24, 0, std::pow(1.1, 23)},
        {0, 2, 15, 1.08},
        {9, 2, 15, 1.09},
        {0, 3, 95, 1.01 * 1.01},
        {9, 3, 95, 1.01 * 1.01},
        {9, 2, 60, 1.05},
        {0, 2, 61, 1.01},
        {0, 0, 0, 1.0}, // no units: the power of a negative count is 1
    };
    for (const Case& test : cases) {
        h.Sim().fYear = test.year;
        EXPECT_NEAR(market->OfferWeight(test.country, test.units), test.expected, 1e-9)
            << test.country << " offering " << test.units << " in year " << test.year;
    }
    // A negative exponent yields 1, not the mathematical 0.125. OfferWeight relies on this for an
    // offer of 0 units, whose exponent is -1.
    EXPECT_EQ(market->Power(2.0, 3), 8.0);
    EXPECT_EQ(market->Power(2.0, -3), 1.0);
}

TEST_F(TradeTest, DerivedPricesFollowTheirMaterialsUpdatedInTheSamePass) {
    Power(0).orders[kCotton] = kBuyBid;
    for (int16_t g = 1; g < 5; ++g) Power(g).orders[kCotton] = kBuyBid; // five bids: 100 -> 105
    // These goods have neither bids nor offers, so the pass leaves their prices as set and they
    // can serve as known inputs for the derived prices.
    market->SetPrice(kWool, 200);
    market->SetPrice(kTimber, 120);
    market->SetPrice(kCoal, 110);
    market->SetPrice(kIron, 90);
    market->SetPrice(kOil, 70);
    market->SetPrice(kClothing, 900);
    market->SetPrice(kFurniture, 600);
    market->SetPrice(kHardware, 300);
    market->ResetRound();
    market->TallyGreatPowerOffers();
    market->UpdatePrices();
    EXPECT_EQ(market->GetPrice(kCotton), 105);
    // The integer divisions matter: (105 + 200) / 2 is 152, times 3 is 456, plus 300 is 756,
    // halved is 378. Had fabric been worked out from cotton's old price of 100, the result would
    // be 375, so this line also proves that cotton is updated first.
    EXPECT_EQ(market->GetPrice(kFabric), ((105 + 200) / 2 * 3 + 900 / 3) / 2);
    EXPECT_EQ(market->GetPrice(kLumber), (120 * 3 + 600 / 3) / 2);
    // Paper has no finished good in its formula: it is three times timber, 120 * 3. Fuel follows
    // oil the same way, 70 * 3 = 210.
    EXPECT_EQ(market->GetPrice(kPaper), 360);
    EXPECT_EQ(market->GetPrice(kSteel), ((110 + 90) / 2 * 3 + 300 / 3) / 2);
    EXPECT_EQ(market->GetPrice(kFuel), 210);
}

TEST_F(TradeTest, FixedValuesAndBasePrices) {
    EXPECT_EQ(market->GetPrice(kGems), 500);
    EXPECT_EQ(market->GetPrice(kGold), 200);
    EXPECT_EQ(market->GetPrice(kGrain), 0);
    // An index below the table is answered with 0 instead of being used as a subscript.
    EXPECT_EQ(market->GetPrice(-1), 0);
    for (int16_t c = 0; c < kTradedCommodityCount; ++c) {
        EXPECT_EQ(market->GetBasePrice(c), kBasePrices[static_cast<size_t>(c)]);
        EXPECT_EQ(market->GetPrice(c), kBasePrices[static_cast<size_t>(c)]);
    }
    // Gems have a fixed value of 500 through GetPrice but lie outside the traded goods, so they
    // have no base price.
    EXPECT_EQ(market->GetBasePrice(kGems), 0);
}

// --- the tallies ------------------------------------------------------------------------------

TEST_F(TradeTest, MinorOffersAreCutToTheirStockAndTheirBidsCounted) {
    ScriptedMinor& minor = Minor(7);
    // The order and the offer are kept apart: Amount still reports the 8 asked for, while the
    // total offered and the weight use the 3 in stock. Three units in year 0 weigh 1.1 squared,
    // which is the supply checked below.
    minor.orders[kCotton] = 8;
    minor.stock[kCotton] = 3; // asks for more than it has
    minor.orders[kCoal] = 4;  // none in stock: no offer at all
    minor.orders[kCannedFood] = 6;
    minor.stock[kCannedFood] = 0; // food is not checked against the stock
    minor.orders[kArms] = kBuyBid;
    minor.orders[kSteel] = 5; // not a good a minor trades
    // The complaint about the excess amount is read from stderr, so debug logging is switched on
    // for the tally and then put back to whatever it was for the tests that follow.
    const bool log = plat::DebugLogOn();
    plat::SetDebugLog(true);
    testing::internal::CaptureStderr();
    market->ResetRound();
    market->SetDealResults();
    const std::string err = testing::internal::GetCapturedStderr();
    plat::SetDebugLog(log);
    EXPECT_NE(err.find("caught a deal in which amt exceeds sellers stockpile"), std::string::npos);

    EXPECT_EQ(market->Amount(kCotton, 7), 8);
    EXPECT_EQ(market->GetOfferCount(kCotton), 1);
    EXPECT_EQ(market->GetTotalOffered(kCotton), 3);
    EXPECT_NEAR(market->GetWeightedSupply(kCotton), 1.1 * 1.1, 1e-9);
    EXPECT_EQ(market->GetOfferCount(kCoal), 0);
    EXPECT_EQ(market->GetWeightedSupply(kCoal), 0.0);
    EXPECT_EQ(market->GetTotalOffered(kCannedFood), 6);
    EXPECT_EQ(market->GetBidCount(kArms), 1);
    EXPECT_TRUE(market->IsBid(kArms, 7));
    EXPECT_EQ(market->Amount(kSteel, 7), 0);
}

TEST_F(TradeTest, TurnCallsEveryNationInOrder) {
    Power(0);
    // SetOverlord takes 100 plus the master's id. The expected log shows the effect: power 3 gets
    // no PrepareTradeOrders or SetTradeOrders, yet it is still asked to choose trade partners.
    Power(3).SetOverlord(100 + 0); // a fallen power, a colony now: not asked for orders
    Minor(9);
    market->CollectOffers();
    market->CollectMinorRevisions();
    market->TallyGreatPowerOffers();
    // All scripted nations write to one log, so comparing it whole checks the order of the calls
    // across nations as well as which calls are made.
    EXPECT_EQ(s.TakeLog(), (CallLog{"PrepareTradeOrders 0", "PrepareTradeOffers 9", "SetTradeOrders 0",
                                    "ReviewOffers 9", "ChooseTradePartners 0", "ChooseTradePartners 3"}));
    EXPECT_EQ(market->ResolutionStep(), 0);
    // The deal index starts at 1 because deal lists count from 1, as DealAt does.
    EXPECT_EQ(market->DealIndex(), 1);
}

TEST_F(TradeTest, ResetRoundKeepsPricesAndMostOffered) {
    ScriptedPower& seller = Power(0);
    Power(1).orders[kCoal] = kBuyBid;
    seller.orders[kCoal] = 4;
    NewGame();
    CollectAndOrder();
    market->ResolveAll();
    // A price set by hand after the round shows that ResetRound neither restores the base price
    // nor recalculates anything.
    market->SetPrice(kCoal, 77);
    market->ResetRound();
    const TradeCommodityRec& coal = market->CommodityRecord(kCoal);
    EXPECT_EQ(coal.fPrice, 77);
    // fMostOffered outlives the round, whereas fOffered, the amounts, the counts and the deal list
    // belong to a single round and must be empty before the next tally.
    EXPECT_EQ(coal.fMostOffered[0], 4);
    EXPECT_EQ(coal.fOffered[0], 0);
    EXPECT_EQ(coal.fAmounts[1], 0);
    EXPECT_EQ(coal.fBidCount + coal.fOfferCount + coal.fTotalOffered, 0);
    EXPECT_EQ(market->Deals(kCoal).GetCount(), 0);
}

// --- deal prices ------------------------------------------------------------------------------

TEST_F(TradeTest, DealPriceFollowsMastersPoliciesAndWar) {
    Power(0);
    Power(1);
    ScriptedMinor& colony = Minor(7);
    Minor(8);
    NewGame();
    // Minor 7 becomes a colony of power 1, which switches its deals with that power to the master
    // and colony terms.
    colony.SetOverlord(100 + 1);
    struct Case {
        const char* name;
        int16_t buyer;
        int16_t seller;
        int16_t price;
        int16_t expected;
    };
    Country(0)->SetTradePolicyOf(1, 90);
    Country(1)->SetTradePolicyOf(8, 75);
    // The fourth argument of DealPrice, 100 here, matters between master and colony: the colony
    // pays the lower of 350 and 100, the master the higher of 80 and 100. A great power's policy
    // of 90 toward the buyer scales its price to 200 * 90 / 100 = 180. For a minor seller the
    // buyer's policy works the other way: 75 adds the missing 25 percent, giving 250.
    const std::vector<Case> cases = {
        {"normal terms", 0, 1, 200, 200},
        {"the colony buys from its master at the lower price", 7, 1, 350, 100},
        {"the master buys from its colony at the higher price", 1, 7, 80, 100},
        {"a great power's policy cuts its price", 1, 0, 200, 180},
        {"a minor sells dearer to a power that favours it", 1, 8, 200, 250},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(market->DealPrice(test.buyer, test.seller, test.price, 100), test.expected) << test.name;
    }
    Country(0)->SetTradePolicyOf(1, kBoycott);
    // A price of -1 means that no deal is possible, so callers must test for it before using the
    // result as a price.
    EXPECT_EQ(market->DealPrice(1, 0, 200, 100), -1);
    diplomacy->SetStatus(0, 1, kStatusWar, 0);
    EXPECT_EQ(market->DealPrice(0, 1, 200, 100), -1);
}

// --- the order of the deals -----------------------------------------------------------------

TEST(DealList, KeysPutFinishedGoodsToFriendsCheapFirstAndOthersToTheBestPriceTimesRelation) {
    // For finished goods the key is (255 - relation) * price and the smallest key comes first. A
    // very friendly buyer can therefore lead at a high price: relation 250 at 9000 gives 45000,
    // ahead of relation 100 at 300 with 46500.
    const std::vector<TradeDealRec> finished = {
        {7, 0, 5, 200, 900, kArms},  // (255-200)*900 = 49500
        {8, 0, 5, 100, 300, kArms},  // 155*300 = 46500
        {1, 0, 5, 250, 9000, kArms}, // 5*9000 = 45000
    };
    // For raw materials the key is -(relation * price), so the largest product comes first: 200 *
    // 90 beats 50 * 300 although the price is far lower.
    const std::vector<TradeDealRec> raw = {
        {1, 7, 5, 100, 100, kCoal}, // -10000
        {2, 7, 5, 50, 300, kCoal},  // -15000
        {3, 7, 5, 200, 90, kCoal},  // -18000
    };
    for (const auto* deals : {&finished, &raw}) {
        TDealList list;
        for (const TradeDealRec& deal : *deals) list.Insert(deal);
        ASSERT_EQ(list.GetCount(), 3);
        // Both tables are written with their largest key first, so a correctly sorted list returns
        // them in reverse; DealAt(1) must be the table's last entry.
        for (int32_t i = 1; i <= 3; ++i) EXPECT_EQ(list.DealAt(i), (*deals)[static_cast<size_t>(3 - i)]);
    }
}

TEST(DealList, EqualKeysAreOrderedByTheirHashWhateverTheInsertionOrder) {
    // Equal keys -(100 x 100) with different hashes.
    const TradeDealRec low{1, 7, 5, 100, 100, kCoal};   // (100+700+5+3) % 7 = 3
    const TradeDealRec high{2, 9, 5, 100, 100, kCoal};  // (100+900+10+3) % 7 = 5
    // The test proves something only if the keys really tie and the hashes differ, so both
    // conditions are asserted before the order is examined.
    ASSERT_EQ(TDealList::Key(low), TDealList::Key(high));
    ASSERT_EQ(TDealList::TieHash(low), 3);
    ASSERT_EQ(TDealList::TieHash(high), 5);
    // Inserting in both orders rules out a list that merely keeps ties in the order of arrival.
    // The lower hash, 3, must come first both times.
    for (bool highFirst : {false, true}) {
        TDealList list;
        list.Insert(highFirst ? high : low);
        list.Insert(highFirst ? low : high);
        EXPECT_EQ(list.DealAt(1), low) << highFirst;
        EXPECT_EQ(list.DealAt(2), high) << highFirst;
    }
}

TEST_F(TradeTest, DealListsPairSellersWithTheBuyersOfTheirGroup) {
    ScriptedPower& p0 = Power(0);
    ScriptedPower& p1 = Power(1);
    ScriptedPower& p2 = Power(2);
    ScriptedMinor& m7 = Minor(7);
    ScriptedPower& p3 = Power(3);
    ScriptedMinor& m8 = Minor(8);
    NewGame();
    // Coal: the minor and power 0 sell; powers 1 and 2 bid (2 is at war with 0), minor 8
    // may not buy coal.
    m7.orders[kCoal] = 4;
    // A minor's coal offer is cut to its stock, so without this line minor 7 would not appear as a
    // seller at all.
    m7.stock[kCoal] = 4;
    p0.orders[kCoal] = 6;
    p1.orders[kCoal] = kBuyBid;
    p2.orders[kCoal] = kBuyBid;
    m8.orders[kCoal] = kBuyBid;
    // Arms: power 0 sells to power 1 and minor 8, not to power 2.
    p0.orders[kArms] = 3;
    p1.orders[kArms] = kBuyBid;
    p2.orders[kArms] = kBuyBid;
    m8.orders[kArms] = kBuyBid;
    // The war is declared after NewGame, which sets up the diplomacy tables, and before
    // CollectAndOrder, which builds the lists from them.
    diplomacy->SetStatus(0, 2, kStatusWar, 0);
    // Steel: power 3 boycotts power 0.
    p0.orders[kSteel] = 2;
    p3.orders[kSteel] = kBuyBid;
    // Here the buyer does the boycotting. Its policy toward the seller is enough to keep the pair
    // off the steel list.
    p3.SetTradePolicyOf(0, kBoycott);
    CollectAndOrder();

    // The pairs are gathered and then searched, so this test fixes who trades with whom and leaves
    // the order of the deals to the DealList tests.
    std::vector<std::pair<int16_t, int16_t>> coal;
    for (int32_t i = 1; i <= market->Deals(kCoal).GetCount(); ++i) {
        const TradeDealRec deal = market->Deals(kCoal).DealAt(i);
        coal.emplace_back(deal.seller, deal.buyer);
        EXPECT_EQ(deal.amount, deal.seller == 7 ? 4 : 6);
        EXPECT_EQ(deal.relation, kRelationStart);
    }
    // Two sellers and two permitted bidders would make four pairs; the war between 0 and 2 removes
    // one.
    EXPECT_EQ(coal.size(), 3U);
    for (auto pair : {std::pair<int16_t, int16_t>{0, 1}, {7, 1}, {7, 2}}) {
        EXPECT_NE(std::find(coal.begin(), coal.end(), pair), coal.end()) << pair.first << "->" << pair.second;
    }
    // The caller owns the list that BuyersForSeller returns and must release it through Free. The
    // deleter does so even when an assertion below leaves the test early.
    std::unique_ptr<TLongList, void (*)(TLongList*)> arms(market->BuyersForSeller(kArms, 0),
                                                          [](TLongList* list) { list->Free(); });
    ASSERT_EQ(arms->Count(), 2);
    EXPECT_EQ(std::min(arms->At(1), arms->At(2)), 1);
    EXPECT_EQ(std::max(arms->At(1), arms->At(2)), 8);
    EXPECT_EQ(market->Deals(kSteel).GetCount(), 0);
    EXPECT_EQ(market->CommodityRecord(kCoal).fOffered[7], 4);
    EXPECT_EQ(market->CommodityRecord(kCoal).fOffered[0], 6);
}

TEST_F(TradeTest, ResolutionOrderPutsFinishedGoodsFirstAndRawMaterialsLast) {
    EXPECT_EQ(market->FirstInResolutionOrder(kCoal, kArms), kArms);
    EXPECT_EQ(market->FirstInResolutionOrder(kCannedFood, kFabric), kCannedFood);
    EXPECT_EQ(market->FirstInResolutionOrder(kFuel, kCotton), kFuel);
    // Gems are not in the resolution order, so a traded good wins whichever side it is on. With
    // gems and gold, neither of which is in it, the first argument comes back.
    EXPECT_EQ(market->FirstInResolutionOrder(kGems, kOil), kOil);
    EXPECT_EQ(market->FirstInResolutionOrder(kGems, kGold), kGems);
}

// --- resolution -------------------------------------------------------------------------------

class Resolution : public TradeTest {
protected:
    // Power 0 sells 5 arms and 4 coal; power 1 bids on both; minor 8 bids on arms.
    void Market() {
        // The orders must be in place before CollectAndOrder reads them. The log is emptied last
        // so that a test sees nothing but the calls made by the resolution itself.
        Orders();
        NewGame();
        CollectAndOrder();
        s.TakeLog();
    }
    // The orders of that market alone.
    void Orders() {
        seller.orders[kArms] = 5;
        // The unsold stock has to match the offer, because ExecuteDeal refuses to sell more units
        // than the seller has unsold.
        seller.unsold[kArms] = 5;
        seller.orders[kCoal] = 4;
        seller.unsold[kCoal] = 4;
        // Less cargo than the 5 arms on offer makes the limit visible: the minor can be offered 2
        // units, while the great power is offered all 5.
        seller.cargo = 2;
        buyer.orders[kArms] = kBuyBid;
        buyer.orders[kCoal] = kBuyBid;
        minor.orders[kArms] = kBuyBid;
    }
    // The offer line a buyer logs for a deal from power 0 at the market's price.
    std::string Offer(int16_t buyer, int16_t units, int16_t commodity) const {
        // The price is read from the market because the round has already moved it away from the
        // base price. Call this before anything changes the price again.
        return Line("Consider", buyer, 0, units, market->GetPrice(commodity), commodity);
    }
    std::vector<std::string> Offers() {
        std::vector<std::string> offers;
        // TakeLog empties the log, so a second call returns just the offers made since the first.
        for (const std::string& line : s.TakeLog()) {
            if (line.rfind("Consider", 0) == 0) offers.push_back(line);
        }
        return offers;
    }

    // These members are initialised after the TradeTest constructor has set up the managers. The
    // country table owns the objects, so a reference dangles once a test calls Power or Minor
    // again for the same id.
    ScriptedPower& seller = Power(0);
    ScriptedPower& buyer = Power(1, true);
    ScriptedMinor& minor = Minor(8);
};

TEST_F(Resolution, EmptyMarketFinishesAtOnceWithTheNextPhase) {
    NewGame();
    CollectAndOrder();
    s.TakeLog();
    EXPECT_EQ(market->BeginResolution(), 0);
    EXPECT_EQ(market->ResolutionStep(), kResolutionDone);
    EXPECT_EQ(s.TakeLog(), (CallLog{"ClearTradeOrders 0", "ClearTradeOrders 1"}));
    // The next phase is posted to the event loop rather than called directly, so the counter moves
    // only when the loop is drained.
    h.headless.drain();
    EXPECT_EQ(counter.steps, 1);
}

TEST_F(Resolution, ComputerBuyersAnswerAtOnceAndAMinorGetsNoMoreThanTheFreeCargo) {
    Market();
    // An answer of 0 does not stop the market, even from buyer 1, who is played by a person. A
    // single call therefore runs through all three deals.
    EXPECT_EQ(market->BeginResolution(), 0);
    // Arms first (the minor is offered only the 2 units the seller's cargo holds), then coal.
    const std::vector<std::string> offers = Offers();
    ASSERT_EQ(offers.size(), 3U);
    // The two arms offers are searched for rather than indexed because their order depends on the
    // deal keys. Coal has a fixed place at the end, as raw materials are resolved last.
    EXPECT_NE(std::find(offers.begin(), offers.end(), Offer(8, 2, kArms)), offers.end());
    EXPECT_NE(std::find(offers.begin(), offers.end(), Offer(1, 5, kArms)), offers.end());
    EXPECT_EQ(offers[2], Offer(1, 4, kCoal));
    h.headless.drain();
    EXPECT_EQ(counter.steps, 1);
    EXPECT_EQ(market->CommodityRecord(kArms).fMostOffered[0], 5);
}

TEST_F(Resolution, APersonsAnswerPausesUntilTheNextTradeCommandIsDrained) {
    buyer.answers[kArms] = 1; // the player is shown the offer
    Market();
    // BeginResolution returns the answer that made it stop, and the market remembers its place so
    // that the next trade command can continue from there.
    const int16_t answer = market->BeginResolution();
    EXPECT_EQ(answer, 1);
    std::vector<std::string> offers = Offers();
    ASSERT_FALSE(offers.empty());
    EXPECT_EQ(offers.back(), Offer(1, 5, kArms));
    EXPECT_LT(market->ResolutionStep(), kResolutionDone);
    h.headless.drain();
    EXPECT_EQ(counter.steps, 0) << "no phase step while the player decides";

    // The screen carries out the player's choice, then posts the command.
    EXPECT_TRUE(market->ExecuteDeal(1, 0, 3, 900, kArms, true, false));
    s.TakeLog();
    // The posted command resumes with the deal after the one the player answered. The same drain
    // carries the market to its end and delivers the phase step.
    TNextTradeCommand::Post();
    h.headless.drain();
    offers = Offers();
    EXPECT_EQ(offers.back(), Offer(1, 4, kCoal));
    EXPECT_EQ(market->ResolutionStep(), kResolutionDone);
    EXPECT_EQ(counter.steps, 1);
}

TEST_F(Resolution, ResolveAllOffersEveryDealWithoutPausingOrNextPhase) {
    buyer.answers[kArms] = 1;
    buyer.answers[kCoal] = 1;
    Market();
    // The answers of 1 would pause BeginResolution at the first arms offer to power 1. ResolveAll
    // passes over them and leaves moving to the next phase to its caller.
    market->ResolveAll();
    EXPECT_EQ(Offers().size(), 3U);
    h.headless.drain();
    EXPECT_EQ(counter.steps, 0);
}

// A great power played by a person, with free cargo and the orders a test gives it (the
// round keeps them: its own preparation is left out).
class PlayerPower : public TGreatPower {
public:
    void Ready(int16_t cargo) {
        fCargoLeft = cargo;
        fCargoTotal = cargo;
    }
    void PrepareTradeOrders() override {}
};

TEST_F(TradeTest, TradePhaseAsksThePlayerOutsideAutomatedTurnsOnly) {
    for (const bool automated : {false, true}) {
        SCOPED_TRACE(automated ? "automated turn" : "player's turn");
        ScriptedPower& seller = Power(0);
        seller.orders[kArms] = 5;
        seller.unsold[kArms] = 5;
        auto* buyer = new PlayerPower();
        buyer->Init(1, 1);
        buyer->Ready(10);
        buyer->SetBuyBid(kArms, kBuyBid);
        FreeCountryObject(1);
        SetCountryObject(1, buyer);
        NewGame();
        s.tradeDealAnswer = true;
        counter.steps = 0;
        // This global decides whether the turn counts as automated. It is set back to 0 after the
        // loop so that later tests are not played as automated turns.
        gAutoTurnCount = automated ? 2 : 0;

        h.Sim().DoTrade();
        // The expected line is built after DoTrade because the round updates the price of arms
        // before it makes the offer.
        const std::string ask = Line("AskTradeDeal", 1, 0, 5, market->GetPrice(kArms), kArms);
        const CallLog log = s.TakeLog();
        const bool asked = std::find(log.begin(), log.end(), ask) != log.end();
        h.headless.drain();
        if (automated) {
            EXPECT_FALSE(asked);
            // In an automated turn the offer is recorded as refused without asking, so the market
            // can finish and post its step.
            EXPECT_TRUE(buyer->HasRefusedOffer(kArms));
            EXPECT_EQ(counter.steps, 1);
        } else {
            EXPECT_TRUE(asked);
            EXPECT_EQ(counter.steps, 0) << "the market waits for the player";
            // The trade screen carries out the player's choice and posts the command.
            EXPECT_TRUE(market->ExecuteDeal(1, 0, 5, market->GetPrice(kArms), kArms, true, false));
            TNextTradeCommand::Post();
            h.headless.drain();
            EXPECT_EQ(buyer->Traded(kArms), 5);
            EXPECT_EQ(counter.steps, 1);
        }
        EXPECT_EQ(market->ResolutionStep(), kResolutionDone);
    }
    gAutoTurnCount = 0;
}

// --- carrying out a deal ----------------------------------------------------------------------

TEST_F(Resolution, ADealMovesGoodsCargoRelationAndNotices) {
    Market();
    // The consulate is what lets a deal improve relations: this sale raises the relation by 1,
    // while the later deal without a contact leaves it alone.
    diplomacy->SetContact(kContactConsulate, 8, 0);
    s.TakeLog();
    const int16_t before = diplomacy->Relation(8, 0);
    EXPECT_TRUE(market->ExecuteDeal(8, 0, 2, 880, kArms, true, false));
    // One deal is booked as two purchases, with the seller's units negative: 2 for minor 8 and -2
    // for power 0. Because the buyer is a minor, the seller's cargo pays for the 2 units.
    EXPECT_EQ(s.TakeLog(), (CallLog{"Purchase 8 16 2 880", "Purchase 0 16 -2 880", "Cargo 0 2",
                                    "Notice 0 0 8 2 16 880"}));
    EXPECT_EQ(diplomacy->Relation(8, 0), before + 1);

    // Between great powers: no cargo used, no contact so no relation change; a refusal
    // only tells the buyer.
    EXPECT_TRUE(market->ExecuteDeal(1, 0, 1, 100, kCoal, true, false));
    // The true in the sixth argument also clears the buyer's order for coal. Notice kind 0 goes to
    // the seller with the buyer as partner, kind 1 to the buyer with the seller as partner.
    EXPECT_EQ(s.TakeLog(), (CallLog{"ClearTradeOrder 1 3", "Purchase 1 3 1 100", "Purchase 0 3 -1 100",
                                    "Notice 0 0 1 1 3 100", "Notice 1 1 0 1 3 100"}));
    // A refusal is passed as a deal of 0 units at price 0. It is a valid call that returns true
    // but books no purchase.
    EXPECT_TRUE(market->ExecuteDeal(1, 0, 0, 0, kCoal, false, false));
    EXPECT_EQ(s.TakeLog(), (CallLog{"Notice 1 1 0 0 3 0"}));
}

TEST_F(Resolution, NetworkDealsGoThroughTheHost) {
    Market();
    const auto role = [this](TNetRole r) {
        h.Sim().fNetMode = r;
        h.Sim().fNetGame = r != kNetSingle;
    };
    role(kNetClient);
    // On a client a true result means the deal was sent, not carried out: no goods move until it
    // comes back with the last argument set, as in the next call.
    EXPECT_TRUE(market->ExecuteDeal(1, 0, 2, 100, kCoal, true, false));
    EXPECT_EQ(s.TakeLog(), (CallLog{"SendDealResults 1 1 0 2 100 3 1"})) << "a client's own deal goes to the host";
    EXPECT_TRUE(market->ExecuteDeal(1, 0, 2, 100, kCoal, false, true));
    EXPECT_EQ(s.TakeLog(), (CallLog{"Purchase 1 3 2 100", "Purchase 0 3 -2 100", "Notice 0 0 1 2 3 100",
                                    "Notice 1 1 0 2 3 100"}));
    role(kNetHost);
    // The host passes a deal it receives on to the other machines and also carries it out itself,
    // so both lines are expected, the sending first.
    EXPECT_TRUE(market->ExecuteDeal(1, 0, 0, 0, kCoal, false, true));
    EXPECT_EQ(s.TakeLog(), (CallLog{"SendDealResults 0 1 0 0 0 3 0", "Notice 1 1 0 0 3 0"}));
    market->FinishResolution();
    EXPECT_EQ(s.TakeLog(), (CallLog{"ClearTradeOrders 0", "ClearTradeOrders 1", "SendGoAhead"}));
    h.headless.drain();
    EXPECT_EQ(counter.steps, 0) << "the host's go-ahead moves every machine on";
    role(kNetSingle);
}

TEST_F(Resolution, AnInconsistentDealIsRefusedAndChangesNothing) {
    Market();
    struct Case {
        const char* name;
        int16_t buyer, seller, units;
        int32_t price;
        int16_t commodity;
    };
    // Country ids end at 22, so 23 is the first invalid one, and id 5 is valid but has no country
    // behind it. A price of 70000 would wrap to 4464 if it were narrowed to 16 bits. Five units
    // are one more than the 4 of coal unsold.
    const std::vector<Case> cases = {
        {"unknown buyer", 23, 0, 1, 100, kCoal},
        {"negative seller", 1, -1, 1, 100, kCoal},
        {"absent seller", 1, 5, 1, 100, kCoal},
        {"a country with itself", 0, 0, 1, 100, kCoal},
        {"untradeable commodity", 1, 0, 1, 100, kGems},
        {"negative commodity", 1, 0, 1, 100, -1},
        {"negative price", 1, 0, 1, -5, kCoal},
        {"price beyond 16 bits", 1, 0, 1, 70000, kCoal},
        {"more than the seller has unsold", 1, 0, 5, 100, kCoal},
    };
    const bool log = plat::DebugLogOn();
    plat::SetDebugLog(true);
    for (const Case& test : cases) {
        testing::internal::CaptureStderr();
        EXPECT_FALSE(market->ExecuteDeal(test.buyer, test.seller, test.units, test.price, test.commodity, true, false))
            << test.name;
        EXPECT_NE(testing::internal::GetCapturedStderr().find("refused an inconsistent deal"), std::string::npos)
            << test.name;
        // An empty log shows that the checks come before any booking: neither country was called,
        // so there is no half-finished deal to undo.
        EXPECT_EQ(s.TakeLog(), CallLog{}) << test.name;
    }
    plat::SetDebugLog(log);
    EXPECT_EQ(seller.unsold[kCoal], 4);
}

// --- the saved record -------------------------------------------------------------------------

class TradeRecord : public Resolution {
protected:
    // The stream version is global and one of these tests lowers it, so it is reset on both sides
    // of each test, including when a test fails.
    TradeRecord() { gStreamVersion = -1; }
    ~TradeRecord() override { gStreamVersion = -1; }
};

// The deals of one list in list order, each as its six values.
std::vector<std::array<int16_t, 6>> DealValues(const TDealList& list) {
    std::vector<std::array<int16_t, 6>> values;
    for (int32_t i = 1; i <= list.GetCount(); ++i) {
        const TradeDealRec d = list.DealAt(i);
        // The values stand in the order in which a deal is stored, two bytes each, so index 3 is
        // the relation and lies at byte 6 of a saved deal.
        values.push_back({d.buyer, d.seller, d.amount, d.relation, d.price, d.commodity});
    }
    return values;
}

// The same commodities and the same deals in the same order (deals that tie on key and
// hash too: a list read in keeps its written order).
bool SameMarket(const TTradeMgr& a, const TTradeMgr& b) {
    for (int16_t c = 0; c < kTradedCommodityCount; ++c) {
        if (!(a.CommodityRecord(c) == b.CommodityRecord(c))) return false;
        if (DealValues(a.Deals(c)) != DealValues(b.Deals(c))) return false;
    }
    return true;
}

TEST_F(TradeRecord, RecordReadsBackWhatWasWritten) {
    Market();
    market->SetPrice(kFuel, 1234);
    const Bytes bytes = SavedRecord(*market);
    // 17 commodity records, then 17 lists of (size 2, count 4, 12 per deal).
    int32_t deals = 0;
    for (int16_t c = 0; c < kTradedCommodityCount; ++c) deals += market->Deals(c).GetCount();
    // With two arms deals and one coal deal this comes to 17 * 158 + 17 * 6 + 12 * 3 = 2824 bytes.
    EXPECT_EQ(bytes.size(), static_cast<size_t>(17 * kTradeCommoditySize + 17 * 6 + 12 * deals));
    TTradeMgr copy;
    // The returned count must equal the size, which shows that the reader consumed the record
    // exactly and would leave a following record aligned.
    EXPECT_EQ(ReadRecord(copy, bytes), static_cast<int32_t>(bytes.size()));
    EXPECT_TRUE(SameMarket(*market, copy));
    // The amounts are stored big-endian: power 0's offer of 4 units of coal.
    const size_t coalAmount0 = kCoal * kTradeCommoditySize + 20;
    EXPECT_EQ(bytes[coalAmount0], 0);
    EXPECT_EQ(bytes[coalAmount0 + 1], 4);
}

TEST_F(TradeRecord, OldFilesHoldOneBlockOfMachineOrderImages) {
    Market();
    Bytes saved = SavedRecord(*market);
    // The same market in the old form: each record's 158 bytes with the tables in machine
    // order, and 2 bytes of filler.
    Bytes old;
    for (int c = 0; c < kTradedCommodityCount; ++c) {
        const auto* record = saved.data() + c * kTradeCommoditySize;
        old.insert(old.end(), record, record + 20);
        // Each table value has its two bytes swapped, so the stored 0, 4 becomes 4, 0. The 20
        // bytes before the tables are the same in both forms.
        for (int i = 0; i < 3 * kCountryCount; ++i) {
            old.push_back(record[20 + 2 * i + 1]);
            old.push_back(record[20 + 2 * i]);
        }
        // Nonzero filler would show up in the next record if the reader did not skip it.
        old.push_back(0xAB);
        old.push_back(0xCD);
    }
    ASSERT_EQ(old.size(), static_cast<size_t>(kOldTradeBlockSize));
    old.insert(old.end(), saved.begin() + 17 * kTradeCommoditySize, saved.end());
    // Anything below kTradeRecordVersionFields selects the old layout; the deal lists after the
    // block keep the same form.
    gStreamVersion = kTradeRecordVersionFields - 1;
    TTradeMgr copy;
    EXPECT_EQ(ReadRecord(copy, old), static_cast<int32_t>(old.size()));
    EXPECT_TRUE(SameMarket(*market, copy));
}

// A minor of a power's empire shares the power's own relation toward it, one above the
// highest between two others: its deal with the power carries it and the record reads it back.
TEST_F(TradeRecord, ADealOfAPowersDependentWithThePowerReadsBack) {
    Orders();
    NewGame();
    // The overlord and the relation have to be set between NewGame and CollectAndOrder, because
    // the deals copy the relation when the lists are built. That is why this test does not use
    // Market.
    minor.SetOverlord(kEmpireBase + 0);
    diplomacy->SetRelation(0, 0, kRelationOwn); // as power 0 does when it founds its capital
    CollectAndOrder();
    s.TakeLog();
    const auto deals = DealValues(market->Deals(kArms));
    ASSERT_TRUE(std::any_of(deals.begin(), deals.end(), [](const auto& deal) {
        return deal[0] == 8 && deal[1] == 0 && deal[3] == kRelationOwn;
    }));
    const Bytes bytes = SavedRecord(*market);
    TTradeMgr copy;
    EXPECT_EQ(ReadRecord(copy, bytes), static_cast<int32_t>(bytes.size()));
    EXPECT_TRUE(SameMarket(*market, copy));
}

TEST_F(TradeRecord, BadRecordsAreRefusedAndChangeNothing) {
    Market();
    const Bytes good = SavedRecord(*market);
    const size_t listsAt = 17 * kTradeCommoditySize;
    // The lists vary in length, so the offset is found by adding 6 bytes plus 12 per deal for each
    // list before arms. With one coal deal among them, arms starts at 2686 + 16 * 6 + 12 = 2794.
    size_t armsList = listsAt;
    for (int16_t c = 0; c < kArms; ++c) armsList += 6 + 12 * static_cast<size_t>(market->Deals(c).GetCount());
    const size_t firstArmsDeal = armsList + 6;
    struct Case {
        const char* name;
        size_t at;
        std::vector<uint8_t> bytes;
    };
    // Each case overwrites a few bytes of a good record. Single fields and deals are
    // little-endian, so {24, 0} is 24 and {1, 1} is 257; the tables are big-endian, so a negative
    // entry there starts with 0x80. The largest deal count allowed is 23 * 23 = 529, and the case
    // uses 530.
    const std::vector<Case> cases = {
        {"negative bid count", 4, {0xFF, 0xFF}},
        {"bid count above the countries", 4, {24, 0}},
        {"offer count above the countries", 6, {30, 0}},
        {"negative total offered", 16, {0x00, 0x80}},
        {"base price 0", 18, {0, 0}},
        {"weighted supply not a number", 8, {0, 0, 0, 0, 0, 0, 0xF8, 0x7F}},
        {"negative weighted supply", 8, {0, 0, 0, 0, 0, 0, 0xF0, 0xBF}},
        {"negative offered", 20 + 46, {0x80, 0}},
        {"negative most offered", 20 + 92, {0x80, 0}},
        {"deal record size", listsAt, {13, 0}},
        {"negative deal count", listsAt + 2, {0xFF, 0xFF, 0xFF, 0xFF}},
        {"deal count beyond any market", listsAt + 2, {0x12, 0x02, 0, 0}},
        {"deal buyer beyond the countries", firstArmsDeal, {23, 0}},
        {"deal seller negative", firstArmsDeal + 2, {0xFF, 0xFF}},
        {"deal of another commodity", firstArmsDeal + 10, {3, 0}},
        {"deal relation above a power's own", firstArmsDeal + 6, {1, 1}},
        {"deal with nothing offered", firstArmsDeal + 4, {0, 0}},
    };
    // The patches to the first arms deal would hit other data if this list were empty.
    ASSERT_GT(market->Deals(kArms).GetCount(), 0);
    for (const Case& test : cases) {
        Bytes bad = good;
        ASSERT_LE(test.at + test.bytes.size(), bad.size()) << test.name;
        std::copy(test.bytes.begin(), test.bytes.end(), bad.begin() + static_cast<std::ptrdiff_t>(test.at));
        TTradeMgr copy;
        // An unusual price makes the market differ from a new one, so a reader that reset it or
        // filled it halfway before failing would be caught by the comparison.
        copy.SetPrice(kCoal, 4321);
        const Bytes before = SavedRecord(copy);
        EXPECT_THROW(ReadRecord(copy, bad), TFailure) << test.name;
        EXPECT_EQ(SavedRecord(copy), before) << test.name;
    }
    // Cotton's list holding more deals than 23 countries can make, every one of them good.
    ASSERT_EQ(market->Deals(kCotton).GetCount(), 0);
    Bytes crowded(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(listsAt + 2));
    for (const uint8_t b : {0x12, 0x02, 0x00, 0x00}) crowded.push_back(b); // 530
    // The deals really are present and valid, so the count itself is the reason for the refusal,
    // not a bad deal or a record that ends too soon.
    for (int i = 0; i < kMaxDealsPerCommodity + 1; ++i) {
        uint8_t deal[kTradeDealSize];
        EncodeDeal({1, 0, 1, kRelationStart, 100, kCotton}, deal);
        crowded.insert(crowded.end(), deal, deal + kTradeDealSize);
    }
    crowded.insert(crowded.end(), good.begin() + static_cast<std::ptrdiff_t>(listsAt + 6), good.end());
    {
        TTradeMgr copy;
        EXPECT_THROW(ReadRecord(copy, crowded), TFailure);
        EXPECT_EQ(copy.Deals(kCotton).GetCount(), 0);
    }
    // A record cut short is refused too.
    TTradeMgr copy;
    EXPECT_THROW(ReadRecord(copy, Bytes(good.begin(), good.end() - 1)), TFailure);
    // The commodity records come before the missing byte and could be read in full, yet the price
    // is still the base price: nothing is taken over until the whole record has been accepted.
    EXPECT_EQ(copy.GetPrice(kCoal), kBasePrices[kCoal]);
}

} // namespace
} // namespace trade_test
