// The network great powers: what the host's proxy of a person elsewhere sends and keeps,
// a spurned deal that sends nothing, a client's own power answering through the host, and a
// host-only call on a power seen from a client reported as a failure.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "NetGameFixture.h"
#include "economy/TurnStartEvent.h"
#include "framework/Failure.h"
#include "net/NetAdmission.h"
#include "net/NetPowers.h"
#include "services/Services.h"

namespace net_powers_test {

namespace {

// A proxy whose person still buys every commodity.
struct BuyingProxy : TProxyGreatPower {
    // Answering 1 for every commodity steers ConsiderDeal onto its sending path, so the test needs
    // no real buy orders set up first.
    int16_t StillBuyingItem(int16_t) override { return 1; }
};

// Builds any of the power classes the same way, with the slot as `id`. The caller holds a raw
// pointer and ends it with Free(), as each test here does.
template <class T> T* Make(int16_t id) {
    auto* power = new T();
    power->Init(id, 0);
    return power;
}

using NetPowers = NetGameFixture;

// Runs the same deal through two proxies of slot 1. The plain one turns it down on the spot, and
// the one that still buys has to ask its player.
TEST_F(NetPowers, ASpurnedProxyDealSendsNothing) {
    Services().multiplayerMgr = host_;
    TProxyGreatPower* proxy = Make<TProxyGreatPower>(1);
    // Read before the deal so that the check is on the rise of one, whatever count a new power
    // starts with.
    const int16_t notices = proxy->TradeNoticeCount(4);
    EXPECT_EQ(proxy->ConsiderDeal(8, 3, 120, 4), 0);
    EXPECT_EQ(proxy->TradeNoticeCount(4), notices + 1);
    // The refusal is settled on the host: the notice is counted there, no message reaches the
    // client and no offer is left open for slot 1.
    EXPECT_TRUE(Arrived(client_).empty());
    EXPECT_FALSE(host_->OfferedDeal(1).open);
    proxy->Free();

    // Still buying: the offer goes to every machine and stays open for the answer.
    BuyingProxy* buying = Make<BuyingProxy>(1);
    EXPECT_EQ(buying->ConsiderDeal(8, 3, 120, 4), 1);
    const std::vector<NetMessage> arrived = Arrived(client_);
    ASSERT_EQ(arrived.size(), 1u);
    EXPECT_EQ(arrived[0].kind(), kMsgTradeOffer);
    // Offset 28 carries the buying power's slot, 1, and offset 36 the commodity, 4, which was the
    // last argument of ConsiderDeal.
    EXPECT_EQ(arrived[0].I16(28), 1);
    EXPECT_EQ(arrived[0].I16(36), 4);
    EXPECT_TRUE(host_->OfferedDeal(1).open);
    buying->Free();
}

TEST_F(NetPowers, TheProxyTellsItsPlayerAndKeepsNoTurnStartEvent) {
    Services().multiplayerMgr = host_;
    TProxyGreatPower* proxy = Make<TProxyGreatPower>(1);
    EXPECT_TRUE(proxy->IsRemote());
    EXPECT_TRUE(proxy->IsNetworkClient());
    const int32_t cash = proxy->Cash();
    proxy->AddCash(250);
    EXPECT_EQ(proxy->Cash(), cash + 250);
    proxy->ReceiveOffer(3, 302);
    EXPECT_EQ(proxy->ReceivedOffers().GetCount(), 1);
    auto* sale = new TLandSaleEvent();
    sale->Init(TileOf(2), 1);
    // The event leaves as a stream object instead of being queued, which is why the count stays 0
    // and a third message arrives below.
    proxy->AddTurnStartEvent(sale);
    EXPECT_EQ(proxy->TurnStartEventCount(), 0);

    const std::vector<NetMessage> arrived = Arrived(client_);
    // One message for each of the three calls, in call order: money, offer, event. Reordering the
    // calls above means reordering these indices.
    ASSERT_EQ(arrived.size(), 3u);
    EXPECT_EQ(arrived[0].kind(), kMsgMoneyGram);
    EXPECT_EQ(arrived[0].I32(28), 250);
    EXPECT_EQ(arrived[1].kind(), kMsgDiplomacyOffer);
    EXPECT_EQ(arrived[1].I16(26), 302);
    EXPECT_EQ(arrived[1].I16(28), 3);
    EXPECT_EQ(arrived[2].kind(), kMsgStreamObject);
    // The streamed object begins right after the stream head, and its first four bytes are the
    // star marker.
    EXPECT_EQ(arrived[2].I32(kNetStreamHeadSize), kStreamStar);
    proxy->Free();
}

TEST_F(NetPowers, AClientsPowerAnswersThroughTheHostAndChangesNothingHere) {
    Services().multiplayerMgr = client_;
    TClientGreatPower* own = Make<TClientGreatPower>(1);
    EXPECT_FALSE(own->IsRemote());
    own->ReceiveOffer(3, 302);
    // Taken after ReceiveOffer, which does change the power, so the comparison covers AcceptOffer
    // alone.
    const uint64_t before = Hash();
    own->AcceptOffer(1);
    // Accepting only sends the answer; the offer stays in the client's list.
    EXPECT_EQ(own->ReceivedOffers().GetCount(), 1);
    EXPECT_EQ(Hash(), before);
    own->GameOver();
    const std::vector<NetMessage> arrived = Arrived(host_);
    ASSERT_EQ(arrived.size(), 2u);
    EXPECT_EQ(arrived[0].kind(), kMsgDiplomacyResponse);
    EXPECT_EQ(arrived[0].I32(28), 1);
    EXPECT_EQ(arrived[0].I16(32), 1);
    EXPECT_EQ(arrived[1].kind(), kMsgGameControl);
    EXPECT_EQ(arrived[1].I32(24), kCtlLose);
    EXPECT_EQ(arrived[1].I32(28), 1);
    own->Free();
}

TEST_F(NetPowers, AHostOnlyCallOnARemotePowerIsAFailureReport) {
    TRemoteGreatPower* remote = Make<TRemoteGreatPower>(3);
    // Each call is wrapped on its own so that one throw does not keep the others from being tried.
    // The lambdas hold `remote` by reference and must run before it is freed.
    const std::vector<std::function<void()>> hostOnly = {
        [&] { remote->StillBuyingItem(2); },
        [&] { remote->ConsiderDeal(8, 1, 10, 2); },   [&] { remote->ReceiveOffer(1, 302); },
        [&] { remote->SetStock(2, 5); },              [&] { remote->SetBuyBid(2, 5); },
        [&] { remote->Grant(9, 1); },                 [&] { remote->CanAfford(5); },
        [&] { remote->AcceptOffer(1); },              [&] { remote->DeclareWarOn(2, 0, -1); },
        [&] { remote->PrepareTradeOrders(); },        [&] { remote->MaterialsOutput(); },
        [&] { remote->AddToLedger(5, 2, 8); },        [&] { remote->ImproveTradePolicyTo(9); },
    };
    for (std::size_t i = 0; i < hostOnly.size(); ++i) {
        // The index printed on failure is the position in the list above: 0 is StillBuyingItem, 3
        // is SetStock.
        EXPECT_THROW(hostOnly[i](), TFailure) << i;
    }
    // Another machine's own work is nothing here.
    EXPECT_NO_THROW(remote->AnswerOffers());
    EXPECT_NO_THROW(remote->EndOfTurnEconomy());
    EXPECT_NO_THROW(remote->ClearTradeOrders());
    EXPECT_TRUE(remote->IsRemote());
    // Setting the capital is allowed on a remote power, and the tile is kept and read back here.
    remote->SetCapitalSite(77);
    EXPECT_EQ(remote->CapitalTile(), 77);
    remote->Free();

    auto* minor = new TRemoteMinor();
    EXPECT_TRUE(minor->IsRemote());
    minor->Free();
}

TEST_F(NetPowers, TheGameFactoryMakesEachClassByName) {
    for (const char* name : {kProxyGreatPowerClass, kHostGreatPowerClass, kClientGreatPowerClass,
                             kRemoteGreatPowerClass, kRemoteMinorClass}) {
        TObject* object = CreateObjectByName(name);
        // Stops the test on an unknown name, since the next line reads through the pointer.
        ASSERT_NE(object, nullptr) << name;
        EXPECT_STREQ(object->GetRuntimeClass()->name, name);
        object->Free();
    }
}

} // namespace

} // namespace net_powers_test
