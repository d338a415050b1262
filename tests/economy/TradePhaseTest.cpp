// The trade phase of a game of real nations, run by the phase machine: the market collects
// the nations' orders, moves its prices, offers its deals and moves the game on.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "NationsGame.h"

namespace {

class TradePhase : public NationsGame {
protected:
    ~TradePhase() override { gAutoTurnCount = 0; }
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

} // namespace
