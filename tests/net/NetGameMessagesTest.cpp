// The game messages between the host and a client: news any machine broadcasts, a trade
// offer shown on every machine's trade screen, the "answers done" refresh of the current
// screen, the host's control sub-commands at a client, and a client's capital site.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "NetGameFixture.h"
#include "economy/GreatPower.h"
#include "net/NetAdmission.h"
#include "net/NetPowers.h"
#include "services/GameObjects.h"
#include "services/Services.h"
#include "support/RecordingServices.h"

namespace net_game_messages_test {

namespace {

// A screen's view manager that records, with the running game's other managers kept.
class RecordingViews {
public:
    RecordingViews() : kept_(Services()), recorder_(std::make_unique<RecordingServices>()) {
        Services() = kept_;
        Services().viewMgr = recorder_.get();
    }
    ~RecordingViews() {
        recorder_.reset();
        Services() = kept_;
    }
    bool Saw(const std::string& call) const {
        return std::find(recorder_->log.begin(), recorder_->log.end(), call) != recorder_->log.end();
    }
    std::size_t Count(const std::string& prefix) const {
        return static_cast<std::size_t>(std::count_if(recorder_->log.begin(), recorder_->log.end(),
                                                      [&](const std::string& line) { return line.starts_with(prefix); }));
    }

private:
    GameServices kept_;
    std::unique_ptr<RecordingServices> recorder_;
};

// News of the three broadcast kinds is sent by whichever machine records it, the host
// included: every machine takes it from the host and from a client.
TEST(NetNewsKinds, AreTakenFromTheHostAndFromClients) {
    for (const int32_t kind : {kMsgNewsTreatyEvent, kMsgNewsShortageEvent, kMsgNewsMiscEvent}) {
        SCOPED_TRACE(kind);
        NetMessage news(kind, KindInfo(kind).size);
        EXPECT_EQ(CheckMessage(news.bytes(), true), NetRefusal::kNone);
        EXPECT_EQ(CheckMessage(news.bytes(), false), NetRefusal::kNone);
    }
}

using NetGameMessages = NetGameFixture;

// The trade screen shows another power's purchase without its terms; only the buyer's own
// client is asked with the units and the price.
TEST_F(NetGameMessages, ATradeOfferReachesEveryMachinesTradeScreen) {
    RecordingViews views;
    host_->SendTradeOffer(3, 8, 5, 120, 4); // a power the client does not play
    host_->SendTradeOffer(0, 9, 6, 90, 2);  // the client's own (slot 0 in this shared game)
    std::vector<NetMessage> arrived = Arrived(client_);
    ASSERT_EQ(arrived.size(), 2u);
    for (const NetMessage& offer : arrived) {
        client_->HandleMessage(offer);
    }
    EXPECT_TRUE(views.Saw("AskTradeDeal 3 8 0 0 4"));
    EXPECT_TRUE(views.Saw("AskTradeDeal 0 9 6 90 2"));
    EXPECT_EQ(views.Count("AskTradeDeal"), 2u);
}

// When a person's power has answered its offers, the current screen is told (the
// diplomacy desk shows its offers afresh): on the host and on a client.
TEST_F(NetGameMessages, AnsweredOffersRefreshTheCurrentScreen) {
    RecordingViews views;
    Services().multiplayerMgr = host_;
    auto* hosts = new THostGreatPower();
    hosts->Init(0, 0);
    hosts->AnswerOffers();
    hosts->Free();
    EXPECT_TRUE(views.Saw("ShowNextProposal 0 0 666"));

    Services().multiplayerMgr = client_;
    auto* own = new TClientGreatPower();
    own->Init(1, 0);
    own->AnswerOffers();
    own->Free();
    EXPECT_TRUE(views.Saw("ShowNextProposal 1 1 666"));
}

// The host's own power beaten: every player hears that the computer plays it ('dehu' with
// the host's slot), and no player is sent to a new game.
TEST_F(NetGameMessages, TheHostsOwnDefeatTellsThePlayersAndEndsNoGame) {
    RecordingViews views;
    Services().multiplayerMgr = host_;
    auto* human = dynamic_cast<TGreatPower*>(GreatPowerObject(0));
    ASSERT_NE(human, nullptr);
    auto* own = new THostGreatPower();
    own->InitGreatPower(0, 1);
    human->MoveStateInto(*own);
    SetCountryObject(0, own);
    human->Free();

    own->GameOver();
    std::vector<int32_t> codes;
    for (const NetMessage& message : Arrived(client_)) {
        if (message.kind() != kMsgGameControl) continue;
        codes.push_back(message.I32(24));
        EXPECT_EQ(message.I32(28), 0) << "the host's slot";
    }
    EXPECT_EQ(codes, std::vector<int32_t>{kCtlDehumanize});
    EXPECT_FALSE(GreatPowerAt(0)->IsHuman());
    EXPECT_EQ(views.Count("ShowMessage"), 1u);
}

// The host's 'dehu' at a client: the slot is the computer's there too, and the phase no
// longer waits for it.
TEST_F(NetGameMessages, TheHostsTakeoverReachesTheClient) {
    client_->SetSlotHolder(1, clientId_);
    client_->BeginPhase(5, 6);
    ASSERT_NE(client_->SlowpokeMask() & (1 << 1), 0);
    NetMessage control(kMsgGameControl, KindInfo(kMsgGameControl).size);
    control.Put32(24, kCtlDehumanize);
    control.Put32(28, 1);
    AtClient(control);
    EXPECT_EQ(client_->SlotHolder(1), 0);
    EXPECT_EQ(client_->SlowpokeMask() & (1 << 1), 0);
}

// A client's capital site: founded when the tile is its own land, refused (nothing
// founded, the phase still waiting) when it is another power's.
TEST_F(NetGameMessages, AClientsCapitalIsFoundedOnlyOnItsOwnLand) {
    host_->BeginPhase(2, 3);
    const auto site = [](int16_t tile) {
        NetMessage message(kNetMsgSingleCitySite, KindInfo(kNetMsgSingleCitySite).size);
        message.Put16(24, 2);
        message.Put8(28, 1);
        message.Put16(30, tile);
        message.PutString(32, 33, "Newhaven");
        return message;
    };
    const uint64_t before = Hash();
    FromClient(site(TileOf(2)));
    EXPECT_EQ(Hash(), before);
    EXPECT_NE(host_->SlowpokeMask() & (1 << 1), 0);

    const int16_t own = TileOf(1);
    ASSERT_GE(own, 0);
    FromClient(site(own));
    EXPECT_EQ(host_->SlowpokeMask() & (1 << 1), 0);
    auto* power = dynamic_cast<TGreatPower*>(GreatPowerObject(1));
    ASSERT_NE(power, nullptr);
    EXPECT_EQ(power->CapitalTile(), own);
}

} // namespace

} // namespace net_game_messages_test
