// A player that floods pays alone: the host passes on to the other players only what they
// may receive and no more than a turn's worth, holds back no more than a turn's report of
// one player, takes news only for the sender's own paper, and lets a flooder go before
// more of what it sent reaches anyone. A host running a real game, its client (slot 1) and
// further machines over the in-memory network.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>

#include "NetGameFixture.h"
#include "engine/NewsMgr.h"
#include "economy/GreatPower.h"
#include "map/MapMgr.h"
#include "map/Town.h"
#include "net/NetStreams.h"
#include "services/GameObjects.h"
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
    news.Put16(26, kNewsDeveloperDisbanded);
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
                                  event.Put32(32, 1 << 3 | 1 << 1);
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

// A tile's and a province's news as the game sends them (NetSenders.cpp), from its records.
NetMessage TileNews(int16_t tile) {
    const TileRec& r = *gMapMgr->GetTile(tile);
    NetMessage news(kMsgTileNews, KindInfo(kMsgTileNews).size);
    news.Put16(28, tile);
    news.Put8(32 + 4, r.fOwner);
    news.Put8(32 + 5, r.fServiceArea);
    news.Put8(32 + 6, r.fRailLinks);
    news.Put8(32 + 12, r.fDevelopment);
    news.Put8(32 + 13, r.fProspectedBy);
    news.Put8(32 + 30, r.fClaim);
    news.Put16(32 + 32, r.fReserved32);
    news.Put16(32 + 34, r.fSite);
    return news;
}

NetMessage ProvinceNews(int16_t province) {
    const ProvinceRec& r = *gMapMgr->GetProvince(province);
    NetMessage news(kMsgProvinceNews, KindInfo(kMsgProvinceNews).size);
    news.Put16(28, province);
    news.Put8(32, r.fOwner);
    news.Put8(32 + 2, r.fTownLevel);
    news.Put8(32 + 3, r.fForts);
    news.Put16(32 + 6, r.fTurnStamp);
    for (int i = 0; i < kProvinceDevelopCounters; ++i) news.Put16(32 + 132 + 2 * static_cast<std::size_t>(i), r.fDevelopCounters[i]);
    news.Put8(32 + 164, r.fMarks);
    news.Put8(32 + 165, r.fSpecialKinds);
    return news;
}

// A player's news of its own tile or province with one field past what the game produces
// is refused: nothing of the record changes, the other player gets nothing of it, and the
// refusals count like any others (past a turn's worth the player is let go). The same news
// with every field as the game has it is taken and passed on.
TEST_F(NetFlood, NewsOfAPlayersOwnLandIsTakenOnlyWithEveryFieldInRange) {
    const int16_t tile = TileOf(1);
    const int16_t province = ProvinceOf(1);
    ASSERT_GE(tile, 0);
    ASSERT_GE(province, 0);
    honest_->SetMessagePumping(false);
    const struct {
        const char* field;
        bool tileNews;
        std::size_t at;
        int width;
        int32_t value;
    } wrong[] = {
        {"service area 0", true, 32 + 5, 1, 0},
        {"rail bits past the six directions", true, 32 + 6, 1, 0xC0},
        {"farm development 4", true, 32 + 12, 1, 0x04},
        {"mine development 15", true, 32 + 12, 1, 0xF0},
        {"prospected by an eighth power", true, 32 + 13, 1, 0x80},
        {"claimed by a minor", true, 32 + 30, 1, 7},
        {"the unused word", true, 32 + 32, 2, 0},
        {"unknown site flags", true, 32 + 34, 2, 0x7FC0},
        {"town level 3", false, 32 + 2, 1, 3},
        {"forts 4", false, 32 + 3, 1, 4},
        {"a turn before the first", false, 32 + 6, 2, -1},
        {"a negative counter", false, 32 + 132 + 2 * 9, 2, -5},
        {"marks of an eighth power", false, 32 + 164, 1, 0x80},
    };
    const TileRec tileBefore = *gMapMgr->GetTile(tile);
    const ProvinceRec provinceBefore = *gMapMgr->GetProvince(province);
    const auto tileSame = [&] {
        const TileRec& now = *gMapMgr->GetTile(tile);
        return std::tie(now.fServiceArea, now.fRailLinks, now.fDevelopment, now.fProspectedBy, now.fClaim, now.fReserved32,
                        now.fSite) == std::tie(tileBefore.fServiceArea, tileBefore.fRailLinks, tileBefore.fDevelopment,
                                               tileBefore.fProspectedBy, tileBefore.fClaim, tileBefore.fReserved32,
                                               tileBefore.fSite);
    };
    const auto provinceSame = [&] {
        const ProvinceRec& now = *gMapMgr->GetProvince(province);
        return now.fTownLevel == provinceBefore.fTownLevel && now.fForts == provinceBefore.fForts &&
               now.fTurnStamp == provinceBefore.fTurnStamp && now.fMarks == provinceBefore.fMarks &&
               std::equal(std::begin(now.fDevelopCounters), std::end(now.fDevelopCounters),
                          std::begin(provinceBefore.fDevelopCounters));
    };
    for (const auto& field : wrong) {
        SCOPED_TRACE(field.field);
        NetMessage news = field.tileNews ? TileNews(tile) : ProvinceNews(province);
        if (field.width == 1) {
            news.Put8(field.at, static_cast<uint8_t>(field.value));
        } else {
            news.Put16(field.at, static_cast<int16_t>(field.value));
        }
        Broadcast(client_, news, 1);
        Settle();
        EXPECT_TRUE(tileSame());
        EXPECT_TRUE(provinceSame());
        EXPECT_EQ(honest_->NetMgr()->Waiting(), 0u) << "passed on";
        EXPECT_TRUE(client_->IsClient());
    }
    // As the game has them: taken and passed on.
    Broadcast(client_, TileNews(tile), 1);
    Broadcast(client_, ProvinceNews(province), 1);
    Settle();
    EXPECT_EQ(honest_->NetMgr()->Waiting(), 2u);

    NetMessage wild = TileNews(tile);
    wild.Put8(32 + 6, 0xFF);
    Broadcast(client_, wild, kNetMostRefusedPerTurn);
    Settle();
    EXPECT_FALSE(client_->IsClient()) << "refused past a turn's worth";
    EXPECT_TRUE(tileSame());
}

// A player streams turn-start events of a megabyte each to every player: the host reads
// each before passing it on (turn-start events are the host's to hand out), so none reaches
// the other player, while a town of the player's own is passed on. And what a player sends
// in a turn has a byte budget: past it the host holds no more of it (even while its pump
// waits) and lets it go.
TEST_F(NetFlood, AStreamIsJudgedBeforeItIsPassedOnAndWhatAPlayerSendsHasAByteBudget) {
    honest_->SetMessagePumping(false);
    auto* power = dynamic_cast<TGreatPower*>(GreatPowerObject(1));
    ASSERT_NE(power, nullptr);
    ASSERT_NE(power->Towns(), nullptr);
    ASSERT_GT(power->Towns()->GetCount(), 0);
    client_->SendTown(*static_cast<TTown*>(power->Towns()->At(1)));
    Settle();
    ASSERT_EQ(honest_->NetMgr()->Waiting(), 1u) << "a town of its own goes on";
    while (honest_->NetMgr()->Receive()) {
    }

    host_->SetMessagePumping(false);
    NetMessage star(kMsgStreamObject, std::size_t{1} << 20);
    star.Put32(kNetStreamHeadSize, kStreamStar);
    star.Put32(kNetStreamHeadSize + 4, NetFourCC("land"));
    const int sent = 8;
    Broadcast(client_, star, sent);
    Settle();
    EXPECT_EQ(honest_->NetMgr()->Waiting(), 0u) << "passed on";
    EXPECT_LE(host_->NetMgr()->Waiting(), static_cast<std::size_t>(kNetMostBytesPerTurn >> 20)) << "held past the budget";
    host_->SetMessagePumping(true);
    Settle();
    EXPECT_FALSE(client_->IsClient());
    EXPECT_TRUE(honest_->IsClient());
}

} // namespace

} // namespace net_flood_test
