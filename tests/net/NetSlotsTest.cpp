// Who plays which slot, the game options a joining player is told, and typed messages:
// a host and two clients over the in-memory network, each with a small recording game.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "net/MultiplayerMgr.h"
#include "net/NetRecords.h"
#include "port/plat/MemoryNet.h"

namespace net_slots_test {

namespace {

// Three managers share one in-memory network, and a message moves only when their idle or service
// calls run, so the tests send, settle and then look. Machine 0 hosts and the other two join it.
// Requests go out as raw messages through a client's link, or are handed straight to HandleMessage
// when only the receiver's rule matters. The results are read from each manager's slot table and
// from what its recording game was told.
struct Typed {
    int16_t slot;
    std::string sender;
    std::string text;
};

// Stands in for the real game with fixed answers and keeps what the manager passes to it.
// LocalSlot is -1, so a machine holds a slot only through the messages a test sends.
struct RecordingGame : INetGame {
    bool HasCountry(int16_t) const override { return true; }
    bool IsPlayedRemotely(int16_t) const override { return false; }
    int16_t LocalSlot() const override { return -1; }
    void PostNextPhase() override {}
    std::string WorldName() const override { return "Avalon"; }
    int32_t Difficulty() const override { return 2; }
    void SetDifficulty(int32_t difficulty) override { told = difficulty; }
    bool OpenClientCopy(const std::string& name) override {
        opened.push_back(name);
        return true;
    }
    void ShowTypedMessage(int16_t slot, const std::string& sender, const std::string& text) override {
        shown.push_back({slot, sender, text});
    }
    std::vector<std::string> opened;
    std::vector<Typed> shown;
    // Starts at a value no host gives here, so a 2 can only have come through SetDifficulty.
    int32_t told = -1;
};

// The destructor body runs before the members go, so the manager is freed while the game it points
// to still exists.
struct Machine {
    RecordingGame game;
    TMultiplayerMgr* manager = new TMultiplayerMgr();
    ~Machine() { manager->Free(); }
};

class NetSlots : public ::testing::Test {
protected:
    void SetUp() override {
        network_ = plat::MemoryNetwork::Create();
        // Set before any manager starts, so that all links come from the same network and can
        // reach each other.
        plat::SetNetLinkFactory([network = network_] { return network->makeLink(); });
        NetSettings() = NetworkSettings{};
        for (int i = 0; i < 3; ++i) {
            machines_.push_back(std::make_unique<Machine>());
            TMultiplayerMgr& m = *machines_.back()->manager;
            m.Initialize(0);
            m.SetGame(&machines_.back()->game);
            m.SetLocalName(i == 0 ? "Hosta" : "Client" + std::to_string(i));
            ASSERT_TRUE(i == 0 ? m.HostGame("Slots", 99) : m.JoinGame("memory"));
            // Each machine settles before the next is made: the host is up before the first client
            // joins, and the clients join one at a time.
            Settle();
        }
    }
    void TearDown() override {
        // The managers go first, while the factory and the network are still there.
        machines_.clear();
        plat::SetNetLinkFactory(nullptr);
    }
    // A fixed number of rounds, as a request and its answer need several turns. It waits for no
    // condition, so a test that expects nothing to happen ends too.
    void Settle() {
        for (int round = 0; round < 10; ++round) {
            for (auto& machine : machines_) machine->manager->DoIdle(1);
        }
    }
    TMultiplayerMgr& M(int i) { return *machines_[static_cast<std::size_t>(i)]->manager; }
    RecordingGame& G(int i) { return machines_[static_cast<std::size_t>(i)]->game; }
    // The slot is byte 24, the first name fills bytes 25 to 57 and the second starts at 58. The
    // two names differ so that a test can tell which one is used: the slot table gives "Second1",
    // a typed message "Player1".
    void Request(int machine, int8_t slot) {
        NetMessage request(kNetMsgRequestNationality, KindInfo(kNetMsgRequestNationality).size);
        request.setDestination(kNetToHost);
        request.Put8(24, static_cast<uint8_t>(slot));
        request.PutString(25, 33, "Player" + std::to_string(machine));
        request.PutString(58, 34, "Second" + std::to_string(machine));
        M(machine).NetMgr()->Send(request, false);
        Settle();
    }
    // Does not settle, unlike Request, so that several messages can pile up before the host next
    // idles.
    void Typed(int machine, const std::string& text, int32_t to = kNetToHost) {
        NetMessage typed(kMsgVerbose, KindInfo(kMsgVerbose).size);
        typed.setDestination(to);
        typed.PutString(24, 256, text);
        M(machine).NetMgr()->Send(typed, false);
    }

    std::shared_ptr<plat::MemoryNetwork> network_;
    std::vector<std::unique_ptr<Machine>> machines_;
};

TEST_F(NetSlots, ARequestVacatesTheOldSlotAndATakenSlotIsRefused) {
    const int32_t first = M(1).LocalPlayerId();
    Request(1, 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(M(i).SlotHolder(3), first) << i;
        EXPECT_EQ(M(i).SlotPlayerName(3), "Second1") << i;
    }
    // The client still holds slot 3 here. Every machine must see that slot emptied, holder and
    // name, as well as slot 5 filled.
    Request(1, 5);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(M(i).SlotHolder(3), 0) << i;
        EXPECT_EQ(M(i).SlotPlayerName(3), "") << i;
        EXPECT_EQ(M(i).SlotHolder(5), first) << i;
    }
    // The second client asks for the taken slot: only it hears the refusal.
    Request(2, 5);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(M(i).SlotHolder(5), first) << i;
    ASSERT_EQ(G(2).shown.size(), 1u);
    EXPECT_EQ(G(2).shown[0].text, "Sorry, but you can't be that GP");
    EXPECT_TRUE(G(1).shown.empty());
}

TEST_F(NetSlots, NoSlotIsTakenOnceTheGameRuns) {
    NetMessage goAhead(kMsgGoAhead, 24);
    // Handed to the host as its own message, which puts it in the running state without a real
    // start.
    goAhead.setSender(M(0).LocalPlayerId());
    M(0).HandleMessage(goAhead);
    ASSERT_EQ(M(0).State(), kNetStateRunning);
    Request(1, 4);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(M(i).SlotHolder(4), 0) << i;
}

TEST_F(NetSlots, TypedMessagesShowTheSendersSlotOrNoneAndAFloodIsCut) {
    Request(1, 2);
    Typed(1, "hello");
    Typed(2, "who am I");
    Settle();
    ASSERT_EQ(G(0).shown.size(), 2u);
    EXPECT_EQ(G(0).shown[0].slot, 2);
    EXPECT_EQ(G(0).shown[0].sender, "Player1");
    EXPECT_EQ(G(0).shown[1].slot, -1); // holds no slot: no arms, no name
    EXPECT_EQ(G(0).shown[1].sender, "");
    EXPECT_EQ(G(0).shown[1].text, "who am I");

    G(0).shown.clear();
    // All twenty are sent before the host idles once, so they wait together. Only the first
    // kNetMostTypedWaiting can be shown, and the zero below proves the rest are dropped, not kept
    // for later.
    for (int i = 0; i < 20; ++i) Typed(2, "spam " + std::to_string(i));
    Settle();
    EXPECT_EQ(G(0).shown.size(), kNetMostTypedWaiting);
    EXPECT_EQ(M(0).TypedWaiting(), 0u);
}

TEST_F(NetSlots, AJoiningPlayerIsToldTheOptionsAndEverySlot) {
    Request(1, 6);
    NetMessage ask(kMsgRequestGameOptions, 24);
    ask.setDestination(kNetToHost);
    M(2).NetMgr()->Send(ask, false);
    Settle();
    EXPECT_EQ(M(2).GameName(), "Slots");
    EXPECT_EQ(M(2).GameId(), 99);
    EXPECT_EQ(G(2).told, 2) << "the game plays at the host's difficulty";
    EXPECT_EQ(M(2).SlotHolder(6), M(1).LocalPlayerId());
}

TEST_F(NetSlots, ALoadedGamesCopyIsNamedByItsIdOnly) {
    // Only a positive id names a copy: 77 opens "cli_77", while 0 and -3 open nothing.
    const struct {
        int32_t id;
        std::vector<std::string> opened;
    } rows[] = {{77, {"cli_77"}}, {0, {}}, {-3, {}}};
    for (const auto& row : rows) {
        G(1).opened.clear();
        NetMessage options(kMsgInitGameOptions, KindInfo(kMsgInitGameOptions).size);
        options.Put32(92, row.id);
        options.Put32(96, NetFourCC("load"));
        // The message skips the network, so the sender is filled in by hand as the host this
        // client knows.
        options.setSender(M(1).NetMgr()->HostId());
        M(1).HandleMessage(options);
        EXPECT_EQ(G(1).opened, row.opened) << row.id;
    }
}

// The host passes a client's broadcast on only when other players receive that kind from
// a client and the host would take it itself; what is for the host alone (a power's own
// loss) goes no further.
TEST_F(NetSlots, AClientsBroadcastIsRelayedOnlyWhenTheHostWouldTakeIt) {
    Request(1, 1);
    // Byte 24 is the country the news is about. The sender holds slot 1, so news(1) is its own and
    // news(3) is another's.
    const auto news = [](int8_t country) {
        NetMessage misc(kMsgNewsMiscEvent, KindInfo(kMsgNewsMiscEvent).size);
        misc.Put8(24, static_cast<uint8_t>(country));
        return misc;
    };
    NetMessage lose(kMsgGameControl, 32);
    lose.Put32(24, NetFourCC("lose"));
    lose.Put32(28, 1);
    const struct {
        const char* what;
        NetMessage message;
        bool relayed;
    } rows[] = {{"news of its own", news(1), true}, {"news of another", news(3), false}, {"its own loss", lose, false}};
    for (const auto& row : rows) {
        NetMessage message = row.message;
        message.setDestination(kNetToEveryone);
        M(1).NetMgr()->Send(message, false);
        int arrived = 0;
        for (int round = 0; round < 5; ++round) {
            M(0).DoIdle(1);
            M(1).NetMgr()->Service();
            // The second client is serviced but never idles, so its messages stay queued for the
            // loop below to take. That counts what the host passed on, whatever the client would
            // have done with it, and other kinds are not counted.
            M(2).NetMgr()->Service();
            while (auto received = M(2).NetMgr()->Receive()) arrived += received->kind() == message.kind() ? 1 : 0;
        }
        EXPECT_EQ(arrived, row.relayed ? 1 : 0) << row.what;
    }
}

TEST_F(NetSlots, TheSelfMarkerIsIgnoredWhereNoSlotWasChosen) {
    // This client has sent no Request, so the marker has no slot to stand for. Every slot is
    // checked, as the message must not land in any of them.
    NetMessage self = MakeInformNationality(kNetSelfSlot, 0, "", "");
    self.setSender(M(1).NetMgr()->HostId());
    M(1).HandleMessage(self);
    for (int16_t slot = 0; slot < kGreatPowerCount; ++slot) EXPECT_EQ(M(1).SlotHolder(slot), 0) << slot;
}

} // namespace

} // namespace net_slots_test
