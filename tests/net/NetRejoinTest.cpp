// Who may come into a network game once it runs: nobody new, and after a load only the
// players of the saved game, each back to the slot it held there, by its player key, once.
// A host running a real game, its client (slot 1) and further machines over the in-memory
// network.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "NetGameFixture.h"
#include "economy/GreatPower.h"
#include "net/NetAdmission.h"
#include "net/NetPowers.h"
#include "net/NetRecords.h"
#include "port/plat/NetFrames.h"
#include "services/GameObjects.h"

namespace net_rejoin_test {

namespace {

constexpr int16_t kComputers = 3; // a power the computer plays

class NetRejoin : public NetGameFixture {
protected:
    void SetUp() override {
        NetGameFixture::SetUp();
        if (HasFatalFailure()) return;
        HoldThePhases();
    }

    // A machine of the session sends `message` to the host.
    static void ToHost(TMultiplayerMgr* machine, NetMessage message) {
        message.setDestination(kNetToHost);
        machine->NetMgr()->Send(message, false);
    }
    static NetMessage Control(int32_t code, int32_t argument) {
        NetMessage control(kMsgGameControl, KindInfo(kMsgGameControl).size);
        control.Put32(24, code);
        control.Put32(28, argument);
        return control;
    }
    static TGreatPower* Power(int16_t slot) { return dynamic_cast<TGreatPower*>(GreatPowerObject(slot)); }
    // The game is saved with slot 1 held by player `id`; the client's session ends, and the
    // host loads the game, which waits for slot 1's player.
    void LoadWithSlotOneHeldBy(int32_t id) {
        host_->SetSlotHolder(1, id);
        const std::vector<uint8_t> saved = game_.Save("network");
        client_->NetMgr()->Close();
        Settle();
        ASSERT_TRUE(game_.Load(saved));
        Settle();
        ASSERT_EQ(host_->SlotsAwaitingRejoin(), 1 << 1);
    }
};

// A machine that joined in the lobby and holds nothing has no part in the game once it has
// begun: it is let go at the start, before it could claim a computer's power or send that
// power's accounts, and a machine that comes after the start is not let in at all.
TEST_F(NetRejoin, ALateJoinerIsLetGoAtTheStartAndNobodyComesInAfter) {
    TMultiplayerMgr* late = Join("Late");
    ASSERT_TRUE(late->IsClient()) << "the lobby is open";
    const int32_t cash = Power(kComputers)->Cash();
    host_->StartGame();
    Settle();
    ASSERT_EQ(host_->State(), kNetStateRunning);
    EXPECT_FALSE(late->IsClient());
    EXPECT_EQ(late->State(), kNetStateNone);
    EXPECT_EQ(host_->SlotHolder(kComputers), 0);
    EXPECT_EQ(Power(kComputers)->Cash(), cash);

    TMultiplayerMgr* after = Join("After");
    EXPECT_FALSE(after->IsClient());
    EXPECT_EQ(after->NetMgr()->Transport()->lastError(), "the game has begun");
    EXPECT_TRUE(client_->IsClient()) << "the players of the game stay";
}

// A loaded game lets in only the players of the saved game: the client comes back (a new
// id, the same key) and takes back slot 1, and only once; it cannot take a slot it did not
// hold; a machine of another key is not let in.
TEST_F(NetRejoin, ALoadedGameTakesEachPlayerBackOnceByItsKey) {
    HostTheGame();
    // Slot 1 given with the client's key known; the session ends for the client, and later
    // the host loads the game.
    LoadWithSlotOneHeldBy(clientId_);
    EXPECT_EQ(host_->SlotHolder(0), host_->LocalPlayerId()) << "the host takes back its own slot";
    EXPECT_EQ(host_->SlotHolder(1), 0) << "the saved session's ids mean nothing now";
    EXPECT_NE(dynamic_cast<TProxyGreatPower*>(GreatPowerObject(1)), nullptr) << "still a person's power";

    TMultiplayerMgr* stranger = Join("Stranger");
    EXPECT_FALSE(stranger->IsClient());
    EXPECT_EQ(stranger->NetMgr()->Transport()->lastError(), "the game has begun");

    ASSERT_TRUE(client_->JoinGame("memory"));
    ASSERT_TRUE(Until([this] { return client_->IsClient(); }));
    const int32_t back = client_->LocalPlayerId();
    ASSERT_NE(back, clientId_);
    ToHost(client_, Control(kCtlReport, kComputers)); // not its slot
    Settle();
    EXPECT_EQ(host_->SlotHolder(kComputers), 0);
    ToHost(client_, Control(kCtlReport, 1));
    Settle();
    EXPECT_EQ(host_->SlotHolder(1), back);
    EXPECT_EQ(client_->SlotHolder(1), back) << "announced to every machine";
    EXPECT_EQ(host_->SlotsAwaitingRejoin(), 0);

    // Once back, nothing more: the slot is not taken a second time, and a computer's
    // power is not there for the asking.
    const uint64_t before = Hash();
    ToHost(client_, Control(kCtlReport, 1));
    NetMessage request(kNetMsgRequestNationality, KindInfo(kNetMsgRequestNationality).size);
    request.Put8(24, kComputers);
    ToHost(client_, request);
    Settle();
    EXPECT_EQ(host_->SlotHolder(1), back);
    EXPECT_EQ(host_->SlotHolder(kComputers), 0);
    EXPECT_EQ(Hash(), before);
}

// While a loaded game waits for its players, a player who took its slot back and then
// dropped comes back again: the slot waits for its key once more, free on every machine
// under its names, and is taken back by that player alone. Once the computer has taken the
// power over, the slot waits for no one, and the player is not let in.
TEST_F(NetRejoin, APlayerWhoDropsAfterTakingItsSlotBackComesBackWhileTheGameWaits) {
    HostTheGame();
    const std::string name = host_->SlotPlayerName(1);
    LoadWithSlotOneHeldBy(clientId_);
    const auto comeBack = [this] {
        EXPECT_TRUE(client_->JoinGame("memory"));
        EXPECT_TRUE(Until([this] { return client_->IsClient() || client_->State() == kNetStateNone; }));
        if (!client_->IsClient()) return false;
        ToHost(client_, Control(kCtlReport, 1));
        Settle();
        return host_->SlotHolder(1) == client_->LocalPlayerId();
    };
    ASSERT_TRUE(comeBack());
    ASSERT_EQ(host_->SlotsAwaitingRejoin(), 0);

    // The player drops: the slot waits again, and only the player's key takes it back.
    client_->NetMgr()->Close();
    Settle();
    EXPECT_EQ(host_->SlotHolder(1), 0);
    EXPECT_EQ(host_->SlotsAwaitingRejoin(), 1 << 1);
    EXPECT_EQ(host_->SlotPlayerName(1), name) << "the slot keeps its names";
    EXPECT_NE(dynamic_cast<TProxyGreatPower*>(GreatPowerObject(1)), nullptr) << "still the person's power";
    TMultiplayerMgr* stranger = Join("Stranger");
    EXPECT_FALSE(stranger->IsClient());
    EXPECT_EQ(stranger->NetMgr()->Transport()->lastError(), "the game has begun");
    ASSERT_TRUE(comeBack()) << client_->NetMgr()->Transport()->lastError();
    EXPECT_EQ(client_->SlotHolder(1), client_->LocalPlayerId()) << "announced to every machine";
    EXPECT_EQ(host_->SlotsAwaitingRejoin(), 0);

    // Dropped again, and the computer takes the power over: nothing waits for the player.
    client_->NetMgr()->Close();
    Settle();
    ASSERT_EQ(host_->SlotsAwaitingRejoin(), 1 << 1);
    host_->Dehumanize(1);
    Settle();
    EXPECT_EQ(host_->SlotsAwaitingRejoin(), 0);
    EXPECT_TRUE(client_->JoinGame("memory"));
    EXPECT_TRUE(Until([this] { return client_->IsClient() || client_->State() == kNetStateNone; }));
    EXPECT_FALSE(client_->IsClient());
    EXPECT_EQ(client_->NetMgr()->Transport()->lastError(), "the game has begun");
    EXPECT_EQ(host_->SlotHolder(1), 0);
}

// A listener on the path heard the client's hello and knows the (default) password. When
// the host loads the game, it answers the challenge with what it heard (the password's
// proof made anew for the new nonce) and claims the client's slot: it is not let in, and
// the client itself still comes back to its slot.
TEST_F(NetRejoin, AHelloHeardInOneSessionTakesNoSlotInTheNext) {
    HostTheGame();
    client_->NetMgr()->Close();
    Settle();
    std::vector<uint8_t> heard;
    network_->setTap([&heard](std::span<const uint8_t> frame) {
        if (heard.empty() && !frame.empty() && frame[0] == static_cast<uint8_t>(plat::NetFrameType::kHello)) {
            heard.assign(frame.begin(), frame.end());
        }
    });
    ASSERT_TRUE(client_->JoinGame("memory"));
    ASSERT_TRUE(Until([this] { return client_->IsClient(); }));
    network_->setTap({});
    ASSERT_FALSE(heard.empty());
    LoadWithSlotOneHeldBy(client_->LocalPlayerId());

    std::unique_ptr<plat::NetLink> listener = network_->makeLink();
    ASSERT_TRUE(listener->connect("memory", NetSettings().port));
    uint32_t connection = 0;
    bool welcomed = false;
    const auto listen = [&](const std::function<void(const plat::NetChallenge&)>& answer) {
        for (int round = 0; round < 20; ++round) {
            Settle();
            plat::NetLinkEvent event;
            while (listener->poll(event)) {
                if (event.type == plat::NetLinkEvent::Type::kConnected) connection = event.connection;
                if (const auto challenge = plat::DecodeChallenge(event.frame); challenge && answer) answer(*challenge);
                welcomed = welcomed || plat::DecodeWelcome(event.frame).has_value();
            }
        }
    };
    listen([&](const plat::NetChallenge& challenge) {
        std::vector<uint8_t> hello = heard;
        const plat::Digest256 proof = plat::PasswordProof(challenge.nonce, NetSettings().password);
        std::copy(proof.begin(), proof.end(), hello.begin() + 7);
        listener->send(connection, hello);
    });
    listener->send(connection, plat::EncodeToHost(plat::kNetHostId, Control(kCtlReport, 1).bytes()));
    listen({});
    EXPECT_FALSE(welcomed);
    EXPECT_EQ(host_->SlotHolder(1), 0);
    EXPECT_EQ(host_->SlotsAwaitingRejoin(), 1 << 1);

    ASSERT_TRUE(client_->JoinGame("memory"));
    ASSERT_TRUE(Until([this] { return client_->IsClient(); }));
    ToHost(client_, Control(kCtlReport, 1));
    Settle();
    EXPECT_EQ(host_->SlotHolder(1), client_->LocalPlayerId());
}

// A game saved by an older program keeps, after its records, the digest of each player's
// old key in place of the public keys ('nkey' and seven digests). It still loads, and the
// player who kept that old key comes back to its slot by proving it over the new
// challenge; a machine without it does not. Once back, the slot is kept by the player's
// public key.
TEST_F(NetRejoin, AGameSavedByAnOlderProgramTakesItsPlayerBackByItsOldKey) {
    HostTheGame();
    const plat::NetOldPlayerKey oldKey{9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 1, 2, 3, 4, 5, 6};
    std::vector<uint8_t> saved = game_.Save("network");
    // The block as the older program wrote it: slot 1 kept by the digest of its old key.
    const uint8_t newTag[] = {0x70, 0x32, 0x6B, 0x6E};
    const auto at = std::search(saved.begin(), saved.end(), std::begin(newTag), std::end(newTag));
    ASSERT_NE(at, saved.end());
    std::vector<uint8_t> old = {0x79, 0x65, 0x6B, 0x6E};
    for (int16_t slot = 0; slot < kGreatPowerCount; ++slot) {
        plat::Digest256 digest{};
        if (slot == 1) digest = plat::Sha256(oldKey);
        old.insert(old.end(), digest.begin(), digest.end());
    }
    const auto blockEnd = at + 4 + kGreatPowerCount * 33;
    saved.erase(at, blockEnd);
    saved.insert(saved.begin() + (at - saved.begin()), old.begin(), old.end());
    client_->NetMgr()->Close();
    Settle();
    ASSERT_TRUE(game_.Load(saved));
    Settle();
    ASSERT_EQ(host_->SlotsAwaitingRejoin(), 1 << 1);

    TMultiplayerMgr* without = Join("Without");
    EXPECT_FALSE(without->IsClient());
    EXPECT_EQ(without->NetMgr()->Transport()->lastError(), "the game has begun");

    NetSettings().credentials.oldKey = oldKey;
    TMultiplayerMgr* keeper = Join("Keeper");
    NetSettings() = NetworkSettings{};
    ASSERT_TRUE(keeper->IsClient());
    ToHost(keeper, Control(kCtlReport, 1));
    Settle();
    EXPECT_EQ(host_->SlotHolder(1), keeper->LocalPlayerId());
    const IMultiplayerMgr::SlotKey kept = host_->SavedSlotKeys()[1];
    EXPECT_EQ(kept.kind, IMultiplayerMgr::kPublicKey);
    EXPECT_EQ(kept.key, keeper->NetMgr()->PlayerProof(keeper->LocalPlayerId())->key);
}

} // namespace

} // namespace net_rejoin_test
