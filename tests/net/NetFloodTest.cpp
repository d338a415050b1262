// A player that floods pays alone: the host passes on to the other players only what they
// may receive and no more than a turn's worth, holds back no more than a turn's report of
// one player, takes news only for the sender's own paper, and lets a flooder go before
// more of what it sent reaches anyone. A host running a real game, its client (slot 1) and
// further machines over the in-memory network.

#include <gtest/gtest.h>

#include <string>

#include "NetGameFixture.h"
#include "engine/NewsMgr.h"
#include "net/NetAdmission.h"
#include "services/Services.h"

namespace net_flood_test {

namespace {

constexpr int16_t kHonestSlot = 2;

class NetFlood : public NetGameFixture {
protected:
    void SetUp() override {
        NetGameFixture::SetUp();
        if (HasFatalFailure()) return;
        HoldThePhases();
        honest_ = Join("Honest");
        ASSERT_TRUE(honest_->IsClient());
        Hold(1, clientId_);
        Hold(kHonestSlot, honest_->LocalPlayerId());
    }
    // Every machine's table gives `slot` to player `id`.
    void Hold(int16_t slot, int32_t id) {
        for (TMultiplayerMgr* machine : Machines()) machine->SetSlotHolder(slot, id);
    }
    // `count` copies of `message` from `machine` to every other player.
    static void Broadcast(TMultiplayerMgr* machine, NetMessage message, int count) {
        message.setDestination(kNetToEveryone);
        for (int i = 0; i < count; ++i) machine->NetMgr()->Send(message, false);
    }
    static TNewsMgr& News() { return *dynamic_cast<TNewsMgr*>(Services().newsMgr); }

    TMultiplayerMgr* honest_ = nullptr;
};

NetMessage Report(int16_t slot) {
    NetMessage report(kMsgLetsPretendWereMarried, KindInfo(kMsgLetsPretendWereMarried).size);
    report.Put16(28, slot);
    return report;
}

NetMessage Status(int16_t slot) {
    NetMessage status(kMsgPlayerStatus, KindInfo(kMsgPlayerStatus).size);
    status.Put32(24 + 4 * static_cast<std::size_t>(slot), kSlotReady);
    return status;
}

NetMessage MiscNews(int8_t country) {
    NetMessage news(kMsgNewsMiscEvent, KindInfo(kMsgNewsMiscEvent).size);
    news.Put8(24, static_cast<uint8_t>(country));
    news.Put16(26, 5);
    return news;
}

// Between two synchronisations a player floods the others with what they would hold back
// (its own reports, broadcast) or with what the host passes on (its status): the host lets
// it go, and the honest player keeps its session and holds back nothing of the flood.
TEST_F(NetFlood, AFloodCostsOnlyTheFlooder) {
    const struct {
        const char* what;
        NetMessage (*message)(int16_t slot);
        int count;
    } floods[] = {
        {"its reports", Report, static_cast<int>(kNetMaxDeferred) + 100},
        {"its status", Status, kNetMostPassedOnPerTurn + 100},
    };
    int16_t slot = 3;
    for (const auto& flood : floods) {
        SCOPED_TRACE(flood.what);
        TMultiplayerMgr* flooder = Join(std::string("Flooder ") + flood.what);
        ASSERT_TRUE(flooder->IsClient());
        Hold(slot, flooder->LocalPlayerId());
        Broadcast(flooder, flood.message(slot), flood.count);
        Settle();
        EXPECT_FALSE(flooder->IsClient()) << "let go";
        EXPECT_EQ(host_->SlotHolder(slot), 0);
        EXPECT_TRUE(honest_->IsClient());
        EXPECT_EQ(honest_->DeferredCount(), 0u);
        EXPECT_EQ(host_->DeferredCount(), 0u) << "nothing of the flooder's waits";
        ++slot;
    }
    EXPECT_TRUE(client_->IsClient());
}

// News for another power's paper is refused and goes no further, from a player that holds
// no slot as from one that does; a player's news for its own paper is taken and passed on
// up to a turn's worth, and then it is let go. (The other player leaves what reaches it
// waiting, to be counted.)
TEST_F(NetFlood, NewsIsTakenOnlyForTheSendersOwnPaperAndOnlyATurnsWorth) {
    TMultiplayerMgr* stranger = Join("Stranger");
    ASSERT_TRUE(stranger->IsClient());
    honest_->SetMessagePumping(false);
    const std::size_t events = News().Events().size();
    NetMessage forOthers[] = {MiscNews(3), MiscNews(kHonestSlot), [] {
                                  NetMessage treaty(kMsgNewsTreatyEvent, KindInfo(kMsgNewsTreatyEvent).size);
                                  treaty.Put16(24, 2);
                                  treaty.Put8(26, 3);
                                  treaty.Put8(27, 4);
                                  return treaty;
                              }(),
                              [] {
                                  NetMessage event(kMsgNewsEvent, KindInfo(kMsgNewsEvent).size);
                                  event.Put16(24, 3);
                                  event.Put32(28, 7);
                                  return event;
                              }()};
    for (const NetMessage& news : forOthers) {
        Broadcast(stranger, news, 1);
        Broadcast(client_, news, 1);
    }
    Settle();
    EXPECT_EQ(News().Events().size(), events);
    EXPECT_TRUE(News().DiplomacyEvents(3).empty());
    EXPECT_EQ(honest_->NetMgr()->Waiting(), 0u);

    // What the client sent this turn counts, taken or not.
    const std::size_t left = kNetMostNewsPerTurn - std::size(forOthers);
    Broadcast(client_, MiscNews(1), kNetMostNewsPerTurn + 50);
    Settle();
    EXPECT_EQ(News().Events().size(), events + left);
    std::size_t passedOn = 0;
    while (const auto message = honest_->NetMgr()->Receive()) passedOn += message->kind() == kMsgNewsMiscEvent ? 1 : 0;
    EXPECT_EQ(passedOn, left);
    EXPECT_FALSE(client_->IsClient()) << "let go past a turn's worth";
    EXPECT_TRUE(honest_->IsClient());
}

} // namespace

} // namespace net_flood_test
