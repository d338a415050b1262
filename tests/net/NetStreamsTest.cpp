// Stream messages on a real game: the size field is the bytes written, rosters round-trip
// and are taken only whole, a client's stream changes only its own power, a town already on
// its tile is updated in place, and a peer whose streams keep breaking is let go.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "NetGameFixture.h"
#include "economy/GreatPower.h"
#include "economy/TurnStartEvent.h"
#include "map/Town.h"
#include "map/Unit.h"
#include "net/NetStreams.h"
#include "port/plat/MessageBox.h"
#include "services/GameObjects.h"

namespace net_streams_test {

namespace {

using NetStreams = NetGameFixture;

TGreatPower& Power(int16_t slot) { return *dynamic_cast<TGreatPower*>(GreatPowerObject(slot)); }

// A copy of `message` cut by `bytes` at the end, its size field following.
NetMessage Cut(const NetMessage& message, std::size_t bytes) {
    std::vector<uint8_t> cut(message.bytes().begin(), message.bytes().end() - static_cast<std::ptrdiff_t>(bytes));
    NetMessage shorter = NetMessage::FromBytes(cut);
    shorter.Put32(12, static_cast<int32_t>(cut.size()));
    return shorter;
}

TEST_F(NetStreams, TheSizeFieldIsTheBytesWrittenAndTheMessagePassesTheChecks) {
    TLandSaleEvent sale;
    sale.Init(TileOf(2), 1);
    TTown* town = dynamic_cast<TTown*>(Power(1).Towns()->At(1));
    ASSERT_NE(town, nullptr);
    const struct {
        int32_t kind;
        NetStreamObject object;
    } rows[] = {
        {kMsgNavyRoster, {-1}},      {kMsgNavyRoster, {1}},   {kMsgArmyRoster, {1}},
        {kMsgArmyRoster, {12}},      {kMsgCivyRoster, {-1}},  {kMsgCivyRoster, {2}},
        {kMsgStreamObject, {-1, kStreamStar, &sale}},         {kMsgStreamObject, {-1, kStreamTown, nullptr, town}},
        {kMsgStreamTradeManager, {}},
    };
    for (const auto& row : rows) {
        const NetMessage message = MakeStreamMessage(row.kind, 0, 1, 5, row.object);
        EXPECT_EQ(static_cast<std::size_t>(message.I32(12)), message.size()) << row.kind;
        EXPECT_GT(message.size(), kNetStreamHeadSize) << row.kind;
        EXPECT_EQ(CheckMessage(message.bytes(), true), NetRefusal::kNone) << row.kind;
    }
}

TEST_F(NetStreams, AnArmyRosterIsTakenWholeOrNotAtAll) {
    TCountry& country = Power(1);
    ASSERT_GT(country.Army().GetCount(), 1);
    const NetMessage roster = MakeStreamMessage(kMsgArmyRoster, 0, 1, 5, {1});
    const uint64_t whole = Hash();
    const int32_t units = country.Army().GetCount();

    // A roster cut anywhere inside changes nothing (the units are read aside).
    for (const std::size_t cut : {std::size_t{1}, std::size_t{7}, roster.size() - kNetStreamHeadSize - 3}) {
        FromHost(Cut(roster, cut));
        EXPECT_EQ(country.Army().GetCount(), units) << cut;
        EXPECT_EQ(Hash(), whole) << cut;
    }
    // The whole roster puts back a unit that went.
    country.Army().At(1)->Free();
    ASSERT_EQ(country.Army().GetCount(), units - 1);
    FromHost(roster);
    EXPECT_EQ(country.Army().GetCount(), units);
    EXPECT_EQ(Hash(), whole);
}

TEST_F(NetStreams, AClientsRostersChangeOnlyItsOwnPower) {
    host_->BeginPhase(5, 6); // the rosters go with the turn's report
    const uint64_t before = Hash();
    FromClient(MakeStreamMessage(kMsgArmyRoster, 0, 1, 5, {3})); // another power's army
    EXPECT_EQ(Hash(), before);

    // A civilian roster of every power from slot 1's player: only slot 1's are taken.
    const int32_t own = Power(1).Civilians().GetCount();
    const int32_t other = Power(3).Civilians().GetCount();
    ASSERT_GT(own, 0);
    ASSERT_GT(other, 0);
    const NetMessage all = MakeStreamMessage(kMsgCivyRoster, 0, 1, 5, {-1});
    Power(1).Civilians().At(1)->Free();
    Power(3).Civilians().At(1)->Free();
    FromClient(all);
    EXPECT_EQ(Power(1).Civilians().GetCount(), own);
    EXPECT_EQ(Power(3).Civilians().GetCount(), other - 1);

    // Neither a turn-start event nor the market is a client's to send.
    TLandSaleEvent sale;
    sale.Init(TileOf(2), 1);
    const uint64_t now = Hash();
    const int32_t events = Power(0).TurnStartEventCount();
    FromClient(MakeStreamMessage(kMsgStreamObject, 0, 1, 5, {-1, kStreamStar, &sale}));
    FromClient(MakeStreamMessage(kMsgStreamTradeManager, 0, 1, 5, {}));
    EXPECT_EQ(Power(0).TurnStartEventCount(), events);
    EXPECT_EQ(Hash(), now);
}

TEST_F(NetStreams, ATownOnItsTileIsUpdatedInPlaceAndAClientsOnlyOnItsOwnLand) {
    TTown* town = dynamic_cast<TTown*>(Power(1).Towns()->At(1));
    ASSERT_NE(town, nullptr);
    const int32_t towns = Power(1).Towns()->GetCount();
    const int16_t before = town->Total(3);
    town->SetTotal(3, static_cast<int16_t>(before + 5));
    const NetMessage changed = MakeStreamMessage(kMsgStreamObject, 0, 1, 5, {-1, kStreamTown, nullptr, town});
    town->SetTotal(3, before);

    FromClient(changed); // its own town on its own tile
    EXPECT_EQ(Power(1).Towns()->At(1), town);
    EXPECT_EQ(Power(1).Towns()->GetCount(), towns);
    EXPECT_EQ(town->Total(3), before + 5);

    // Another power's town sent by the client is refused.
    TTown* foreign = dynamic_cast<TTown*>(Power(3).Towns()->At(1));
    ASSERT_NE(foreign, nullptr);
    const int16_t foreignTotal = foreign->Total(3);
    foreign->SetTotal(3, static_cast<int16_t>(foreignTotal + 9));
    const NetMessage theirs = MakeStreamMessage(kMsgStreamObject, 0, 1, 5, {-1, kStreamTown, nullptr, foreign});
    foreign->SetTotal(3, foreignTotal);
    FromClient(theirs);
    EXPECT_EQ(foreign->Total(3), foreignTotal);
    // The host's word is taken.
    FromHost(theirs);
    EXPECT_EQ(foreign->Total(3), foreignTotal + 9);
}

TEST_F(NetStreams, TheHostsTurnStartEventGoesToThePowerPlayedHere) {
    TLandSaleEvent sale;
    sale.Init(TileOf(2), 0);
    const int16_t local = TurnEngine()->LocalPlayerPower();
    ASSERT_GE(local, 0);
    const int32_t events = Power(local).TurnStartEventCount();
    FromHost(MakeStreamMessage(kMsgStreamObject, 0, 1, 5, {-1, kStreamStar, &sale}));
    EXPECT_EQ(Power(local).TurnStartEventCount(), events + 1);
}

TEST_F(NetStreams, APeerWhoseStreamsKeepBreakingIsLetGo) {
    host_->BeginPhase(5, 6);
    const NetMessage broken = Cut(MakeStreamMessage(kMsgArmyRoster, 0, 1, 5, {1}), 5);
    for (int i = 1; i < kNetMostBrokenStreams; ++i) {
        FromClient(broken);
        EXPECT_EQ(host_->BrokenStreams(clientId_), i);
        EXPECT_EQ(host_->SlotHolder(1), clientId_);
    }
    FromClient(broken);
    EXPECT_EQ(host_->SlotHolder(1), 0);
}

// A stream from another machine that breaks the read puts up no failure box here (it would
// hold this machine up for the peer's fault); the read is dropped all the same.
TEST_F(NetStreams, APeersBrokenStreamShowsNoFailureBox) {
    plat::RecordingMessageBoxes boxes;
    plat::MessageBoxService* kept = plat::SetMessageBoxService(&boxes);
    const NetMessage broken = Cut(MakeStreamMessage(kMsgArmyRoster, 0, 1, 5, {1}), 5);
    host_->BeginPhase(5, 6);
    const uint64_t before = Hash();
    FromClient(broken);
    plat::SetMessageBoxService(kept);
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_EQ(host_->BrokenStreams(clientId_), 1);
    EXPECT_EQ(Hash(), before);
}

} // namespace

} // namespace net_streams_test
