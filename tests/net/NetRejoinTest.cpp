// Who may come into a network game once it runs: nobody new, and after a load only the
// players of the saved game, each back to the slot it held there, by its player key, once.
// A host running a real game, its client (slot 1) and further machines over the in-memory
// network.

#include <gtest/gtest.h>

#include <string>

#include "NetGameFixture.h"
#include "economy/GreatPower.h"
#include "net/NetAdmission.h"
#include "net/NetPowers.h"
#include "net/NetRecords.h"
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
};

// A player who joined in the lobby and holds nothing, once the game has begun: its claim on
// a computer's power, and the accounts and report it then sends for that power, change
// nothing. A machine that comes after the start is not let in at all.
TEST_F(NetRejoin, ALateJoinerNeitherTakesAComputersPowerNorSetsItsMoney) {
    TMultiplayerMgr* late = Join("Late");
    ASSERT_TRUE(late->IsClient()) << "the lobby is open";
    host_->StartGame();
    Settle();
    ASSERT_EQ(host_->State(), kNetStateRunning);

    const int32_t cash = Power(kComputers)->Cash();
    const uint64_t before = Hash();
    ToHost(late, Control(kCtlReport, kComputers));
    NetBankStatement statement;
    static_cast<TGreatPowerAccounts&>(statement) = Power(kComputers)->Accounts();
    statement.slot = kComputers;
    statement.cash = 1'999'999'999;
    ToHost(late, MakeBankStatement(statement));
    Settle();
    EXPECT_EQ(host_->SlotHolder(kComputers), 0);
    EXPECT_EQ(late->SlotHolder(kComputers), 0);
    EXPECT_EQ(Power(kComputers)->Cash(), cash);
    EXPECT_EQ(Hash(), before);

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
    host_->SetSlotHolder(1, clientId_); // given with the client's key known
    const std::vector<uint8_t> saved = game_.Save("network");
    // The session ends for the client; later the host loads the game.
    client_->NetMgr()->Close();
    Settle();
    ASSERT_TRUE(game_.Load(saved));
    Settle();
    EXPECT_EQ(host_->SlotHolder(0), host_->LocalPlayerId()) << "the host takes back its own slot";
    EXPECT_EQ(host_->SlotHolder(1), 0) << "the saved session's ids mean nothing now";
    EXPECT_EQ(host_->SlotsAwaitingRejoin(), 1 << 1);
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

} // namespace

} // namespace net_rejoin_test
