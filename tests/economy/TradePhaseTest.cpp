// The trade phase of a game of real nations, run by the phase machine: the market collects
// the nations' orders, moves its prices, offers its deals and moves the game on.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "DiplomacyFixture.h"
#include "NationsGame.h"
#include "economy/City.h"
#include "economy/Minor.h"

namespace trade_phase_test {

namespace {

using diplomacy_test::Bytes;
using diplomacy_test::ReadRecord;
using diplomacy_test::SavedRecord;

class TradePhase : public NationsGame {
protected:
    ~TradePhase() override { gAutoTurnCount = 0; }

    // A new game whose player (power 0) offers finished goods cheap enough for the minors,
    // bids on raw materials and food, and says yes to every deal it is asked about.
    TGreatPower& BuildGameWithATradingPlayer() {
        BuildGame();
        TGreatPower& player = *GreatPowerCountry(0);
        player.City()->fShipCounts[2] = 20; // cargo 80
        player.PrepareTradeOrders();          // the cargo the orders are held to
        for (const int16_t good : {kClothing, kFurniture, kHardware, kArms}) {
            player.City()->SetStock(good, 60);
            player.SetBuyBid(good, 6);
        }
        for (const int16_t c : {kCotton, kWool, kTimber, kCoal, kIron, kCannedFood}) player.SetBuyBid(c, kBuyBid);
        player.SaveTradeOrders();
        player.SetCash(500000);
        for (const int16_t good : {kClothing, kFurniture, kHardware, kArms}) TradeMgr()->SetPrice(good, 200);
        h.services.tradeDealAnswer = true;
        return player;
    }
};

TEST_F(TradePhase, AnAutomatedTradePhaseOfRealNationsResolvesItsDealsAndMovesOn) {
    BuildGame();
    TTradeMgr* market = TradeMgr();
    ASSERT_NE(market, nullptr);
    ASSERT_EQ(Services().tradeMgr, static_cast<ITradeMgr*>(market));
    // The player bids on every raw material and food (and has no cargo left to buy).
    TGreatPower& player = *GreatPowerCountry(0);
    for (int16_t c = kCotton; c <= kCannedFood; ++c) player.SetBuyBid(c, kBuyBid);
    player.SaveTradeOrders();
    market->SetPrice(kCoal, 400); // kept for the screens as the price before the update
    h.services.TakeLog();
    gAutoTurnCount = 2;

    h.Sim().fPhase = kPhEverybodyDoTrade;
    EXPECT_EQ(h.Step(), 1);
    const CallLog log = h.services.TakeLog();
    EXPECT_EQ(std::count_if(log.begin(), log.end(),
                            [](const std::string& line) { return line.rfind("AskTradeDeal", 0) == 0; }),
              0);
    EXPECT_EQ(market->ResolutionStep(), kResolutionDone);
    // The minors' food was offered to the player and turned down for it.
    ASSERT_GT(market->Deals(kCannedFood).GetCount(), 0);
    EXPECT_TRUE(player.HasRefusedOffer(kCannedFood));
    EXPECT_EQ(market->CommodityRecord(kCoal).fPreviousPrice, 400);
    EXPECT_NE(h.Sim().fPhase, kPhEverybodyDoTrade);
}

// Three market rounds in a row of the real nations, with a player who offers finished goods
// to the minors and says yes to every deal it is asked about. In each round every unit one
// nation books as bought another books as sold, and the great powers' money changes only
// by what the minors pay for goods (money made), what the player pays the minors (money
// spent: minors keep no money) and the claimants' ledger; deals between great powers only
// move money.
TEST_F(TradePhase, MarketRoundsKeepGoodsAndMoneyButForWhatTradeWithMinorsMakesAndSpends) {
    BuildGameWithATradingPlayer();
    TTradeMgr* market = TradeMgr();
    ASSERT_NE(market, nullptr);

    const auto minors = [] {
        std::vector<TMinor*> list;
        for (int16_t id = kFirstMinorId; id < kCountryCount; ++id) {
            if (TMinor* minor = MinorCountry(id)) list.push_back(minor);
        }
        return list;
    };
    int32_t madeAny = 0;
    int32_t spentAny = 0;
    for (int round = 1; round <= 3; ++round) {
        std::array<int32_t, kTradedCommodityCount> tradedBefore{};
        int64_t cashBefore = 0;
        int64_t ledgerBefore = 0;
        for (int16_t g = 0; g < kFirstMinorId; ++g) {
            const TGreatPower& power = *GreatPowerCountry(g);
            cashBefore += power.Cash();
            ledgerBefore += power.LedgerIncome();
            for (int16_t c = 0; c < kTradedCommodityCount; ++c) tradedBefore[static_cast<size_t>(c)] += power.Traded(c);
        }

        // Each time the player is asked, the whole deal is taken.
        ASSERT_TRUE(RunTradePhaseTakingEveryDeal()) << "the market waits without asking, round " << round;
        ASSERT_EQ(market->ResolutionStep(), kResolutionDone) << round;

        // Goods: the great powers' net purchases and the minors' sales and purchases add up
        // to nothing, commodity by commodity.
        for (int16_t c = 0; c < kTradedCommodityCount; ++c) {
            int32_t net = -tradedBefore[static_cast<size_t>(c)];
            for (int16_t g = 0; g < kFirstMinorId; ++g) net += GreatPowerCountry(g)->Traded(c);
            for (const TMinor* minor : minors()) {
                net += minor->Sold(c);
                if (minor->Wanted1() == c) net += minor->Bought1();
                if (minor->Wanted2() == c) net += minor->Bought2();
            }
            EXPECT_EQ(net, 0) << "round " << round << " commodity " << c;
        }

        // Money: counted from the deals each great power noted this round.
        int64_t made = 0;
        int64_t spent = 0;
        int64_t betweenPowers = 0;
        int64_t cashAfter = 0;
        int64_t ledgerAfter = 0;
        for (int16_t g = 0; g < kFirstMinorId; ++g) {
            const TGreatPower& power = *GreatPowerCountry(g);
            cashAfter += power.Cash();
            ledgerAfter += power.LedgerIncome();
            for (int16_t c = 0; c < kTradedCommodityCount; ++c) {
                int16_t kind = 0, units = 0, partner = 0, price = 0;
                for (int32_t i = 1; power.GetTradeNotice(c, i, kind, units, partner, price); ++i) {
                    const int64_t value = int64_t{units} * price;
                    const bool withMinor = partner >= kFirstMinorId;
                    if (kind == kTradeNoticeSold) (withMinor ? made : betweenPowers) += value;
                    if (kind == kTradeNoticeBought) (withMinor ? spent : betweenPowers) += value * (withMinor ? 1 : -1);
                }
            }
        }
        EXPECT_EQ(betweenPowers, 0) << round;
        EXPECT_EQ(cashAfter - cashBefore, made - spent + (ledgerAfter - ledgerBefore)) << round;
        madeAny += static_cast<int32_t>(made);
        spentAny += static_cast<int32_t>(spent);
    }
    // The rounds did trade both ways.
    EXPECT_GT(madeAny, 0);
    EXPECT_GT(spentAny, 0);
}

// After a market round every country's export figure of a commodity is the units it sold:
// what a great power booked as sold, what a minor sold. The next round starts from none; a
// market read back (a saved game's or the host's) holds none until the great powers' trade
// notices give them back.
TEST_F(TradePhase, ARoundLeavesTheUnitsEachCountrySoldAsItsExports) {
    BuildGameWithATradingPlayer();
    TTradeMgr* market = TradeMgr();
    ASSERT_NE(market, nullptr);
    ASSERT_TRUE(RunTradePhaseTakingEveryDeal());
    using Figures = std::array<std::array<int16_t, kCountryCount>, kTradedCommodityCount>;
    const auto figures = [market] {
        Figures all{};
        for (int16_t c = 0; c < kTradedCommodityCount; ++c)
            for (int16_t id = 0; id < kCountryCount; ++id)
                all[static_cast<size_t>(c)][static_cast<size_t>(id)] = market->ExportFigure(c, id);
        return all;
    };
    const Figures after = figures();
    int32_t byPowers = 0;
    int32_t byMinors = 0;
    for (int16_t c = 0; c < kTradedCommodityCount; ++c) {
        for (int16_t id = 0; id < kCountryCount; ++id) {
            int32_t sold = 0;
            if (const TGreatPower* power = GreatPowerCountry(id)) sold = std::max(0, -int32_t{power->Traded(c)});
            if (const TMinor* minor = MinorCountry(id)) sold = std::max(0, -int32_t{minor->Sold(c)});
            EXPECT_EQ(after[static_cast<size_t>(c)][static_cast<size_t>(id)], sold) << "country " << id << " commodity " << c;
            (id < kFirstMinorId ? byPowers : byMinors) += sold;
        }
    }
    EXPECT_GT(byPowers, 0) << "the player sold to the minors";
    EXPECT_GT(byMinors, 0);
    EXPECT_EQ(market->ExportFigure(kGems, 0), 0);
    EXPECT_EQ(market->ExportFigure(kCoal, kCountryCount), 0);

    const Bytes saved = SavedRecord(*market);
    ASSERT_TRUE(ReadRecord(*market, saved));
    EXPECT_EQ(figures(), Figures{}) << "nothing of them is in the record";
    market->RebuildExportFigures();
    EXPECT_EQ(figures(), after);

    market->ResetRound();
    EXPECT_EQ(figures(), Figures{});
}

} // namespace

} // namespace trade_phase_test
