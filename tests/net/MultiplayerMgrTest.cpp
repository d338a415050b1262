// Phase synchronisation between a host and two clients over the in-memory network: reports,
// deferral and replay, the go-ahead, statuses, the mind trick, departures, refusals of
// messages that speak for someone else, and the saved record.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "framework/Failure.h"
#include "framework/Stream.h"
#include "net/MultiplayerMgr.h"
#include "net/NetRecords.h"
#include "port/plat/Clock.h"
#include "port/plat/MemoryNet.h"
#include "port/plat/ByteBuffer.h"
#include "support/RecordingServices.h"

namespace multiplayer_mgr_test {

namespace {

// One machine's view of the game: which slots exist, which are played elsewhere, and how
// often the phase machine was told to go on.
struct FakeGame : INetGame {
    int16_t local = -1;
    int32_t existing = 0x7F;
    int32_t remote = 0; // slots played at other machines (as the host sees them)
    int nextPhases = 0;
    int titles = 0;
    int declarations = 0;
    int quits = 0;
    bool HasCountry(int16_t slot) const override { return (existing & (1 << slot)) != 0; }
    bool IsPlayedRemotely(int16_t slot) const override { return (remote & (1 << slot)) != 0; }
    int16_t LocalSlot() const override { return local; }
    void PostNextPhase() override { ++nextPhases; }
    void ReturnToTitle() override { ++titles; }
    void StartWarDeclarations() override { ++declarations; }
    void QuitProgram() override { ++quits; }
    void CapitalSite(int16_t, int16_t& tile, std::string& name) const override {
        tile = 100;
        name = "Capital";
    }
    void ShowTypedMessage(int16_t, const std::string&, const std::string& text) override { shown.push_back(text); }
    void TellPlayer(const std::string& text) override { told.push_back(text); }
    std::vector<std::string> shown; // typed messages
    std::vector<std::string> told;  // what the session tells this machine's player
};

struct Machine {
    FakeGame game;
    TMultiplayerMgr* manager = new TMultiplayerMgr();
    ~Machine() { manager->Free(); }
};

class MultiplayerSync : public ::testing::Test {
protected:
    void SetUp() override {
        network_ = plat::MemoryNetwork::Create();
        plat::SetNetLinkFactory([network = network_] { return network->makeLink(); });
        NetSettings() = NetworkSettings{};
        NetSettings().password = "tern";
    }
    void TearDown() override {
        plat::SetNetLinkFactory(nullptr);
        NetSettings() = NetworkSettings{};
    }

    // A host playing slot 0 and clients playing slots 1 and 2 (when `clients` is 2).
    void Start(int clients) {
        machines_.push_back(std::make_unique<Machine>());
        Host().game.local = 0;
        Host().manager->Initialize(0);
        Host().manager->SetGame(&Host().game);
        Host().manager->SetLocalName("Host");
        ASSERT_TRUE(Host().manager->HostGame("Test game", 12345));
        Host().manager->SetSlotHolder(0, 1);
        for (int i = 1; i <= clients; ++i) {
            machines_.push_back(std::make_unique<Machine>());
            Machine& client = *machines_.back();
            client.game.local = static_cast<int16_t>(i);
            client.manager->Initialize(0);
            client.manager->SetGame(&client.game);
            client.manager->SetLocalName("Client");
            ASSERT_TRUE(client.manager->JoinGame("memory"));
            Settle();
            ASSERT_TRUE(client.manager->IsClient());
            Host().game.remote |= 1 << i;
        }
        // Every machine knows who plays which slot (the lobby's work).
        for (auto& machine : machines_) {
            for (int i = 0; i <= clients; ++i) machine->manager->SetSlotHolder(static_cast<int16_t>(i), i + 1);
        }
    }

    // Idles every machine (network serviced, messages pumped) until nothing moves.
    void Settle() {
        for (int round = 0; round < 10; ++round) {
            for (auto& machine : machines_) machine->manager->DoIdle(1);
        }
    }

    void BeginEverywhere(int32_t phase, int32_t resume) {
        for (auto& machine : machines_) machine->manager->BeginPhase(phase, resume);
    }

    Machine& Host() { return *machines_[0]; }
    Machine& Client(int i) { return *machines_[static_cast<std::size_t>(i)]; }

    std::shared_ptr<plat::MemoryNetwork> network_;
    std::vector<std::unique_ptr<Machine>> machines_;
};

// Phases ended by the clients' reports: kick-off (2), the players' turn (5), end of the
// military work (21). The clients report before the host has begun the phase: the
// reports wait at the host and are replayed once it synchronises.
TEST_F(MultiplayerSync, ReportsWaitForTheHostThenEveryMachineGoesOn) {
    Start(2);
    for (const auto& [phase, resume] : std::vector<std::pair<int32_t, int32_t>>{{2, 16}, {5, 6}, {21, 13}}) {
        SCOPED_TRACE(phase);
        for (auto& machine : machines_) machine->game.nextPhases = 0;
        for (int i = 1; i <= 2; ++i) {
            Client(i).manager->BeginPhase(phase, resume);
            Client(i).manager->FinishPhase();
        }
        Settle();
        // A client's turn (phase 5) also sends its rosters (the navy's: the stand-in game has
        // no country) and its accounts before its state of the nation, which is its report.
        EXPECT_EQ(Host().manager->DeferredCount(), phase == 5 ? 6u : 2u);
        EXPECT_EQ(Host().game.nextPhases, 0);

        Host().manager->BeginPhase(phase, resume);
        EXPECT_EQ(Host().manager->ResumePhase(), resume);
        Host().manager->FinishPhase();
        Settle();
        for (auto& machine : machines_) {
            EXPECT_EQ(machine->game.nextPhases, 1);
            EXPECT_EQ(machine->manager->CurrentPhase(), -1);
            EXPECT_EQ(machine->manager->ResumePhase(), -1);
            EXPECT_EQ(machine->manager->State(), kNetStateRunning);
        }
        EXPECT_EQ(Host().manager->SlowpokeMask(), 0);
        EXPECT_EQ(Host().manager->DeferredCount(), 0u);
    }
}

TEST_F(MultiplayerSync, ClientsReadyAtTheTurnBecomeBusyEverywhere) {
    Start(2);
    BeginEverywhere(5, 6);
    Client(1).manager->FinishPhase();
    Settle();
    // Client 1 said it is ready; every machine has heard it.
    for (auto& machine : machines_) EXPECT_EQ(machine->manager->SlotStatus(1), kSlotReady);
    Host().manager->FinishPhase();
    Settle();
    EXPECT_EQ(Host().manager->SlowpokeMask(), 1 << 2);
    Client(2).manager->FinishPhase();
    Settle();
    for (auto& machine : machines_) {
        EXPECT_EQ(machine->manager->SlotStatus(1), kSlotBusy);
        EXPECT_EQ(machine->manager->SlotStatus(2), kSlotBusy);
        EXPECT_EQ(machine->game.nextPhases, 1);
    }
}

TEST_F(MultiplayerSync, GoAheadIsNeverDeferredAndLaterResultsWait) {
    Start(1);
    BeginEverywhere(7, 9);
    // Trade ends with the trade manager's go-ahead on the host.
    Host().manager->SendGoAhead();
    Settle();
    EXPECT_EQ(Client(1).game.nextPhases, 1);
    EXPECT_EQ(Host().game.nextPhases, 1); // through the loop-back queue
    EXPECT_EQ(Client(1).manager->CurrentPhase(), -1);
    // A phase result after the go-ahead waits for the next synchronisation.
    Host().manager->BeginPhase(21, 13);
    Host().manager->FinishPhase(); // sends the slowpoke mask
    Settle();
    EXPECT_EQ(Client(1).manager->DeferredCount(), 1u);
    Client(1).manager->BeginPhase(21, 13);
    Settle();
    EXPECT_EQ(Client(1).manager->DeferredCount(), 0u);
    EXPECT_EQ(Client(1).manager->SlowpokeMask(), 1 << 1);
}

TEST_F(MultiplayerSync, AllComputerHostGoesStraightOn) {
    Start(0);
    Host().manager->BeginPhase(21, 13);
    Host().manager->FinishPhase();
    Settle();
    EXPECT_EQ(Host().manager->SlowpokeMask(), 0);
    EXPECT_EQ(Host().game.nextPhases, 1);
}

TEST_F(MultiplayerSync, DiplomacyWaitsForTheWarDeclarationsNotForTheReports) {
    Start(1);
    BeginEverywhere(6, 7);
    Host().manager->FinishPhase();
    EXPECT_EQ(Host().game.declarations, 0);
    Host().manager->PlayerReported(1); // the host's great power answered its offers
    Settle();
    EXPECT_EQ(Host().manager->SlowpokeMask(), 0);
    // Once everybody has answered, the host carries out the declarations; the go-ahead
    // waits for the last of them.
    EXPECT_EQ(Host().game.declarations, 1);
    EXPECT_EQ(Client(1).game.declarations, 0);
    EXPECT_EQ(Client(1).game.nextPhases, 0);
    Host().manager->SendGoAhead(); // the last declaration carried out
    Settle();
    EXPECT_EQ(Client(1).game.nextPhases, 1);
}

TEST_F(MultiplayerSync, MindTrickReachesOnlyTheSlowpokes) {
    Start(2);
    Host().manager->SetSlotHolder(3, 0); // a slot without a player
    BeginEverywhere(21, 13);
    Host().manager->FinishPhase();
    Client(1).manager->FinishPhase();
    Settle();
    EXPECT_EQ(Host().manager->SlowpokeMask(), 1 << 2);
    Host().manager->JediMindTrick();
    Settle();
    EXPECT_EQ(Client(1).game.nextPhases, 0);
    EXPECT_EQ(Client(2).game.nextPhases, 1);
}

TEST_F(MultiplayerSync, DepartedClientBlocksNothing) {
    Start(2);
    BeginEverywhere(21, 13);
    Host().manager->FinishPhase();
    Client(1).manager->FinishPhase();
    Settle();
    EXPECT_EQ(Host().manager->SlowpokeMask(), 1 << 2);
    Client(2).manager->NetMgr()->Close(); // client 2 goes away
    Settle();
    EXPECT_EQ(Host().manager->SlotHolder(2), 0);
    EXPECT_EQ(Host().game.nextPhases, 1);
    EXPECT_EQ(Client(1).game.nextPhases, 1);
}

// Nobody takes a departed host's place: each client tells its player and goes back to the
// title, in the middle of a phase or not; a client that leaves sends nobody anywhere.
TEST_F(MultiplayerSync, ClientsGoBackToTheTitleWhenTheHostLeaves) {
    RecordingServices services;
    Start(2);
    Client(2).manager->NetMgr()->Close();
    Settle();
    EXPECT_EQ(Host().game.titles, 0);
    EXPECT_EQ(Client(1).game.titles, 0);
    EXPECT_EQ(Client(2).game.titles, 0);

    BeginEverywhere(5, 6);
    Host().manager->NetMgr()->Close();
    Settle();
    EXPECT_EQ(Client(1).game.titles, 1);
    EXPECT_EQ(Client(1).manager->State(), kNetStateNone);
    EXPECT_EQ(Client(1).manager->CurrentPhase(), -1);
    EXPECT_EQ(Client(1).manager->SlotHolder(0), 0);
    EXPECT_EQ(std::count(services.log.begin(), services.log.end(),
                         "ShowMessage \"Sayeth the Network: Host Has Left the Building\""),
              1);
    // Idling on leaves it there.
    Settle();
    EXPECT_EQ(Client(1).game.titles, 1);
    EXPECT_EQ(Host().game.titles, 0);
}

// A client may end no other machine's phase: a go-ahead or a mind trick from a client is
// refused everywhere, and a report speaks only for the sender's own slot.
// A client's report of the military work names the phase it reports, beside its slot.
TEST_F(MultiplayerSync, AClientsReportOfTheMilitaryWorkNamesItsPhase) {
    Start(1);
    Client(1).manager->BeginPhase(21, 13);
    Client(1).manager->FinishPhase();
    std::vector<NetMessage> arrived;
    for (int i = 0; i < 5; ++i) {
        Client(1).manager->NetMgr()->Service();
        Host().manager->NetMgr()->Service();
        while (auto message = Host().manager->NetMgr()->Receive()) arrived.push_back(*message);
    }
    const auto report = std::find_if(arrived.begin(), arrived.end(),
                                     [](const NetMessage& m) { return m.kind() == kMsgLetsPretendWereMarried; });
    ASSERT_NE(report, arrived.end());
    EXPECT_EQ(report->I16(24), 21);
    EXPECT_EQ(report->I16(28), 1);
}

// The host's 'quit' ends the program on every client; the host itself goes on.
TEST_F(MultiplayerSync, TheHostsQuitEndsTheProgramOnEveryClient) {
    Start(2);
    Host().manager->SendGameControl(kCtlQuit, 0, -2);
    Settle();
    EXPECT_EQ(Client(1).game.quits, 1);
    EXPECT_EQ(Client(2).game.quits, 1);
    EXPECT_EQ(Host().game.quits, 0);
}

TEST_F(MultiplayerSync, ClientsCannotSpeakForOthers) {
    Start(2);
    BeginEverywhere(21, 13);
    Host().manager->FinishPhase();
    Settle();
    for (const int32_t kind : {int32_t{kMsgGoAhead}, int32_t{kMsgJediMindTrick}}) {
        NetMessage forged(kind, 24);
        forged.setDestination(kNetToEveryone);
        Client(1).manager->NetMgr()->Send(forged, false);
    }
    NetMessage other(kMsgLetsPretendWereMarried, 32);
    other.Put16(28, 2); // client 1 reports for slot 2
    other.setDestination(kNetToEveryone);
    Client(1).manager->NetMgr()->Send(other, false);
    Settle();
    EXPECT_EQ(Host().game.nextPhases, 0);
    EXPECT_EQ(Client(2).game.nextPhases, 0);
    EXPECT_EQ(Host().manager->SlowpokeMask(), (1 << 1) | (1 << 2));
    // Its own report counts.
    Client(1).manager->FinishPhase();
    Settle();
    EXPECT_EQ(Host().manager->SlowpokeMask(), 1 << 2);
}

TEST_F(MultiplayerSync, AFloodOfWaitingMessagesDropsTheSender) {
    Start(2);
    for (std::size_t i = 0; i <= kNetMaxDeferred; ++i) {
        NetMessage report(kMsgLetsPretendWereMarried, 32);
        report.Put16(28, 1);
        report.setDestination(kNetToHost);
        Client(1).manager->NetMgr()->Send(report, false);
    }
    Settle();
    EXPECT_EQ(Host().manager->SlotHolder(1), 0);
    EXPECT_EQ(Host().manager->SlotHolder(2), 3);
    EXPECT_EQ(Host().manager->DeferredCount(), 0u);
}

// A player that stays connected but never reports: once every other slot has reported,
// the host waits as long as the setting says (timed by the network's clock), then the
// computer takes the power over as when its player leaves (the player's machine let go,
// the slot free everywhere, the phase complete), and every player is told.
TEST_F(MultiplayerSync, ASilentPlayerIsTakenOverByTheComputerOnceTheWaitIsOver) {
    plat::VirtualClock clock(1000);
    NetSettings().syncWaitSeconds = 60;
    Start(2);
    Host().manager->NetMgr()->SetClock(&clock);
    BeginEverywhere(21, 13);
    Host().manager->FinishPhase();
    Client(1).manager->FinishPhase(); // slot 2 stays silent
    Settle();
    ASSERT_EQ(Host().manager->SlowpokeMask(), 1 << 2);
    clock.advance(59'000);
    Settle();
    EXPECT_EQ(Host().manager->SlowpokeMask(), 1 << 2) << "still within the wait";
    EXPECT_EQ(Client(1).game.nextPhases, 0);
    clock.advance(2'000);
    Settle();
    EXPECT_EQ(Host().manager->SlowpokeMask(), 0);
    EXPECT_EQ(Host().manager->SlotHolder(2), 0);
    EXPECT_EQ(Client(1).manager->SlotHolder(2), 0) << "handed to the computer everywhere";
    EXPECT_EQ(Client(1).game.nextPhases, 1) << "the phase goes on";
    EXPECT_FALSE(Client(2).manager->IsClient()) << "the silent machine is let go";
    ASSERT_EQ(Host().game.told.size(), 1u);
    EXPECT_NE(Host().game.told[0].find("did not answer in time"), std::string::npos);
    ASSERT_EQ(Client(1).game.shown.size(), 1u);
    EXPECT_EQ(Client(1).game.shown[0], Host().game.told[0]);

    // A wait of 0 is for ever.
    NetSettings().syncWaitSeconds = 0;
    Host().game.remote &= ~(1 << 2); // the computer plays it here now
    BeginEverywhere(5, 6);
    Host().manager->FinishPhase();
    Settle();
    ASSERT_EQ(Host().manager->SlowpokeMask(), 1 << 1);
    clock.advance(1'000'000'000);
    Settle();
    EXPECT_EQ(Host().manager->SlowpokeMask(), 1 << 1);
}

TEST(MultiplayerRecord, RoundTripsAndRefusesLongNames) {
    TMultiplayerMgr* written = new TMultiplayerMgr();
    written->Initialize(0);
    written->SetLocalName("Ada");
    written->SetSlotHolder(2, 7);
    plat::ByteBuffer bytes;
    {
        THandleStream stream;
        stream.SetHandle(&bytes, 64);
        written->WriteRecord(stream);
        bytes.resize(static_cast<std::size_t>(stream.GetPosition()));
    }
    TMultiplayerMgr* read = new TMultiplayerMgr();
    read->Initialize(0);
    {
        THandleStream stream;
        stream.SetHandle(&bytes, 64);
        read->ReadRecord(stream);
    }
    EXPECT_EQ(read->SlotHolder(2), 7);
    EXPECT_EQ(read->LocalName(), "Ada");

    // A record whose name is longer than 32 characters is refused and changes nothing.
    plat::ByteBuffer bad;
    {
        THandleStream stream;
        stream.SetHandle(&bad, 64);
        stream.WriteLong(9);
        stream.WriteCString(std::string(33, 'x'));
        bad.resize(static_cast<std::size_t>(stream.GetPosition()));
    }
    {
        THandleStream stream;
        stream.SetHandle(&bad, 64);
        EXPECT_THROW(read->ReadRecord(stream), TFailure);
    }
    EXPECT_EQ(read->SlotHolder(0), 0);
    EXPECT_EQ(read->LocalName(), "Ada");
    written->Free();
    read->Free();
}

} // namespace

} // namespace multiplayer_mgr_test
