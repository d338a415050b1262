// The network game's lobby between a host and two clients over the in-memory network: who
// holds which great power (requests, announcements, a request vacating the old slot, a
// taken slot refused, a player leaving), the host's "Begin Game", the start, the computer
// taking over a departed player's power, the typed messages, and the set-up operations of
// the connection screen.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/SimMgr.h"
#include "net/Lobby.h"
#include "net/MultiplayerMgr.h"
#include "port/plat/Clock.h"
#include "port/plat/MemoryNet.h"
#include "services/ScreenNumbers.h"
#include "support/PhaseHarness.h"

namespace lobby_test {

namespace {

struct FakeGame : INetGame {
    int16_t local = -1;
    int32_t existing = 0x7F;
    int32_t remote = 0;
    int nextPhases = 0;
    bool HasCountry(int16_t slot) const override { return (existing & (1 << slot)) != 0; }
    bool IsPlayedRemotely(int16_t slot) const override { return (remote & (1 << slot)) != 0; }
    int16_t LocalSlot() const override { return local; }
    void PostNextPhase() override { ++nextPhases; }
    void ReturnToTitle() override {}
    void StartWarDeclarations() override {}
    // The typed messages shown: sender and text.
    std::vector<std::pair<std::string, std::string>> typed;
    void ShowTypedMessage(int16_t, const std::string& sender, const std::string& text) override {
        typed.emplace_back(sender, text);
    }
};

// What a lobby screen was told.
struct FakeLobby : ILobbyView {
    std::array<std::string, kGreatPowerCount> labels;
    int16_t own = -2;
    bool beginOffered = false;
    std::string gameName;
    void ShowSlotLabel(int16_t slot, const std::string& label) override { labels.at(static_cast<std::size_t>(slot)) = label; }
    void ShowOwnSlot(int16_t slot) override { own = slot; }
    void OfferBeginGame(bool offer) override { beginOffered = offer; }
    void ShowGameAndWorld(const std::string& name) override { gameName = name; }
};

struct Machine {
    FakeGame game;
    FakeLobby lobby;
    TMultiplayerMgr* manager = new TMultiplayerMgr();
    ~Machine() { manager->Free(); }
};

class Lobby : public ::testing::Test {
protected:
    void SetUp() override {
        plat::SetNetLinkFactory([network = fNetwork] { return network->makeLink(); });
        NetSettings() = NetworkSettings{};
    }
    void TearDown() override { plat::SetNetLinkFactory(nullptr); }

    // A host (player 1) and `clients` clients (players 2, 3...), every one in the lobby.
    void Start(int clients, int16_t hostSlot = -1) {
        fMachines.push_back(std::make_unique<Machine>());
        Host().manager->Initialize(0);
        Host().manager->NetMgr()->SetClock(&fClock);
        Host().manager->SetGame(&Host().game);
        Host().manager->SetLocalName("Hosta");
        Host().manager->SetGameName("Lobby game");
        ASSERT_TRUE(Host().manager->HostGame());
        Host().manager->SetHostChoice(hostSlot, "Hostland");
        for (int i = 1; i <= clients; ++i) {
            fMachines.push_back(std::make_unique<Machine>());
            Machine& client = *fMachines.back();
            client.manager->Initialize(0);
            client.manager->SetGame(&client.game);
            client.manager->SetLocalName("Guest" + std::to_string(i));
            ASSERT_TRUE(client.manager->JoinSession("memory"));
            Settle();
            ASSERT_TRUE(client.manager->IsClient());
        }
        for (auto& machine : fMachines) machine->manager->EnterLounge(machine->lobby);
        Host().manager->AnnounceHost();
        Settle();
    }

    // Idles every machine until nothing moves.
    void Settle() {
        for (int round = 0; round < 10; ++round) {
            for (auto& machine : fMachines) machine->manager->DoIdle(1);
        }
    }

    // Every machine's holder of every slot.
    std::vector<std::array<int32_t, kGreatPowerCount>> Holders() {
        std::vector<std::array<int32_t, kGreatPowerCount>> all;
        for (auto& machine : fMachines) {
            std::array<int32_t, kGreatPowerCount> row{};
            for (int16_t s = 0; s < kGreatPowerCount; ++s) row[static_cast<std::size_t>(s)] = machine->manager->SlotHolder(s);
            all.push_back(row);
        }
        return all;
    }
    void ExpectEveryMachineSees(const std::array<int32_t, kGreatPowerCount>& holders) {
        for (std::size_t m = 0; m < fMachines.size(); ++m) {
            SCOPED_TRACE("machine " + std::to_string(m));
            for (int16_t s = 0; s < kGreatPowerCount; ++s)
                EXPECT_EQ(fMachines[m]->manager->SlotHolder(s), holders[static_cast<std::size_t>(s)]) << "slot " << s;
        }
    }

    // A machine that joins the running session (and, with `lobby`, opens its lobby).
    Machine& Join(const std::string& name, bool lobby) {
        fMachines.push_back(std::make_unique<Machine>());
        Machine& machine = *fMachines.back();
        machine.manager->Initialize(0);
        machine.manager->SetGame(&machine.game);
        machine.manager->SetLocalName(name);
        EXPECT_TRUE(machine.manager->JoinSession("memory"));
        Settle();
        if (lobby) machine.manager->EnterLounge(machine.lobby);
        Settle();
        return machine;
    }

    Machine& Host() { return *fMachines[0]; }
    Machine& Client(int i) { return *fMachines[static_cast<std::size_t>(i)]; }

    PhaseHarness fHarness;
    plat::VirtualClock fClock{1000}; // the host's loop clock
    std::shared_ptr<plat::MemoryNetwork> fNetwork = plat::MemoryNetwork::Create();
    std::vector<std::unique_ptr<Machine>> fMachines;
};

TEST_F(Lobby, EnteringShowsEveryRowFreeWithNoBeginGame) {
    Start(1);
    for (auto& machine : fMachines) {
        // A client learns every slot from the host's answer to its options request: a slot
        // nobody holds reads as unassigned there; the host keeps its computer rows.
        const std::string free = machine->manager->IsHost() ? "( computer )" : " ( unassigned )";
        for (const std::string& label : machine->lobby.labels) EXPECT_EQ(label, free);
        EXPECT_FALSE(machine->lobby.beginOffered);
        EXPECT_EQ(machine->lobby.own, -1);
    }
    ExpectEveryMachineSees({0, 0, 0, 0, 0, 0, 0});
}

// The host chose its power on the new-world screen: its lobby announces it to everyone.
TEST_F(Lobby, TheHostsChosenPowerIsAnnouncedAndBeginGameOffered) {
    Start(1, 3);
    ExpectEveryMachineSees({0, 0, 0, 1, 0, 0, 0});
    EXPECT_EQ(Host().lobby.labels[3], "Hostland (1)");
    EXPECT_EQ(Client(1).lobby.labels[3], "Hostland (1)");
    EXPECT_EQ(Host().lobby.own, 3);
    EXPECT_EQ(Client(1).lobby.own, -1) << "not the client's own";
    EXPECT_TRUE(Host().lobby.beginOffered);
    EXPECT_FALSE(Client(1).lobby.beginOffered) << "only the host starts the game";
}

// Requests in order, each a table row: who asks for which slot, then what every machine
// sees and whether the host offers "Begin Game".
TEST_F(Lobby, SlotRequestsAreAnnouncedToEveryMachine) {
    struct Step {
        int machine;
        int16_t slot;
        std::array<int32_t, kGreatPowerCount> holders;
        bool beginOffered;
    };
    const Step steps[] = {
        {1, 2, {0, 0, 2, 0, 0, 0, 0}, false}, // a client takes a power: the host holds none
        {2, 5, {0, 0, 2, 0, 0, 3, 0}, false},
        {1, 4, {0, 0, 0, 0, 2, 3, 0}, false}, // the request vacates the client's old slot
        {2, 4, {0, 0, 0, 0, 2, 3, 0}, false}, // a taken slot: refused, nothing changes
        {0, 5, {0, 0, 0, 0, 2, 3, 0}, false}, // the host cannot take a player's slot either
        {0, 0, {1, 0, 0, 0, 2, 3, 0}, true},  // "Begin Game" once the host holds a slot
        {0, 6, {0, 0, 0, 0, 2, 3, 1}, true},
        {1, 4, {0, 0, 0, 0, 2, 3, 1}, true}, // asking again for one's own slot changes nothing
    };
    Start(2);
    for (const Step& step : steps) {
        SCOPED_TRACE("machine " + std::to_string(step.machine) + " asks for " + std::to_string(step.slot));
        fMachines[static_cast<std::size_t>(step.machine)]->manager->RequestSlot(step.slot);
        Settle();
        ExpectEveryMachineSees(step.holders);
        EXPECT_EQ(Host().lobby.beginOffered, step.beginOffered);
    }
    EXPECT_EQ(Host().lobby.labels[2], " ( computer )") << "vacated: id 0, no names, the host's word";
    EXPECT_EQ(Client(2).lobby.labels[2], " ( unassigned )") << "vacated with empty names, a client's word";
    EXPECT_EQ(Client(1).lobby.labels[4], "Guest1 (2)");
    EXPECT_EQ(Client(1).lobby.own, 4);
    EXPECT_EQ(Host().lobby.own, 6);
}

TEST_F(Lobby, APlayerWhoLeavesTheLobbyVacatesItsSlotEverywhere) {
    Start(2, 0);
    Client(1).manager->RequestSlot(1);
    Client(2).manager->RequestSlot(2);
    Settle();
    ExpectEveryMachineSees({1, 2, 3, 0, 0, 0, 0});
    fMachines.erase(fMachines.begin() + 1); // client 1's program ends
    Settle();
    ExpectEveryMachineSees({1, 0, 3, 0, 0, 0, 0});
    EXPECT_EQ(Client(1).lobby.labels[1], " ( unassigned )");
    EXPECT_TRUE(Host().lobby.beginOffered);
}

TEST_F(Lobby, LeavingTheLobbyEndsTheSessionAndFreesTheSlot) {
    Start(1, 0);
    Client(1).manager->RequestSlot(5);
    Settle();
    fHarness.services.log.clear();
    Client(1).manager->LeaveLounge();
    Settle();
    EXPECT_FALSE(Client(1).manager->IsClient());
    EXPECT_EQ(Client(1).manager->Lounge(), nullptr);
    EXPECT_EQ(fHarness.services.log, (CallLog{"PostShowScreen 1509"}));
    EXPECT_EQ(Host().manager->SlotHolder(5), 0);
}

// "Begin Game": the go-ahead reaches every machine and this one, and the game runs.
// A client's lobby may open before the host has let it in: it asks for the game's options
// once it is in, not into the void before.
TEST_F(Lobby, AClientsLobbyAsksForTheGameOptionsOnceLetIn) {
    Start(0, 0);
    fMachines.push_back(std::make_unique<Machine>());
    Machine& late = *fMachines.back();
    late.manager->Initialize(0);
    late.manager->SetGame(&late.game);
    ASSERT_TRUE(late.manager->JoinSession("memory"));
    late.manager->EnterLounge(late.lobby);
    int requests = 0;
    for (int round = 0; round < 10; ++round) {
        late.manager->DoIdle(1);
        TNetMgr* net = Host().manager->NetMgr();
        net->Service();
        while (auto message = net->Receive()) requests += message->kind() == kMsgRequestGameOptions ? 1 : 0;
    }
    EXPECT_TRUE(late.manager->IsClient());
    EXPECT_EQ(requests, 1);
}

// "Begin Game": the go-ahead reaches every player and this machine, and the game runs; a
// machine in the lobby that took no power has no part in the game and is let go first.
TEST_F(Lobby, StartingTheGameSendsTheGoAheadToEveryPlayerAndLetsGoWhoHoldsNoPower) {
    Start(2, 0);
    Client(1).manager->RequestSlot(1);
    Settle();
    Host().manager->StartGame();
    Settle();
    for (int m : {0, 1}) {
        EXPECT_EQ(Client(m).game.nextPhases, 1);
        EXPECT_EQ(Client(m).manager->State(), kNetStateRunning);
    }
    EXPECT_EQ(Host().manager->Lounge(), nullptr);
    EXPECT_FALSE(Client(2).manager->IsClient());
    EXPECT_EQ(Client(2).game.nextPhases, 0);
    EXPECT_EQ(Host().manager->NetMgr()->Transport()->players(), (std::vector<uint32_t>{1, 2}));
}

// Five strangers who know the password fill the session (seven machines) and ask for
// nothing. A newcomer is turned away only while they have their time to pick a power; after
// it the newcomer comes in in place of the stranger that came first, takes a power, and
// plays; the strangers still in the lobby at the start are let go.
TEST_F(Lobby, StrangersWhoTakeNoPowerCannotKeepAnHonestPlayerOut) {
    Start(1, 0);
    Client(1).manager->RequestSlot(1);
    Settle();
    std::vector<Machine*> strangers;
    for (int i = 0; i < 5; ++i) strangers.push_back(&Join("Stranger" + std::to_string(i), false));
    for (Machine* stranger : strangers) ASSERT_TRUE(stranger->manager->IsClient());
    ASSERT_EQ(Host().manager->NetMgr()->Transport()->players().size(), 7u);

    fClock.advance(kNetSlotlessGraceMs - 1);
    Machine& early = Join("Early", true);
    EXPECT_FALSE(early.manager->IsClient());
    EXPECT_EQ(early.manager->NetMgr()->Transport()->lastError(), "the session is full");

    fClock.advance(1);
    Machine& honest = Join("Honest", true);
    ASSERT_TRUE(honest.manager->IsClient());
    EXPECT_FALSE(strangers[0]->manager->IsClient()) << "the first to come goes";
    for (std::size_t i = 1; i < strangers.size(); ++i) EXPECT_TRUE(strangers[i]->manager->IsClient());
    EXPECT_EQ(Host().manager->NetMgr()->Transport()->players().size(), 7u);
    honest.manager->RequestSlot(2);
    Settle();
    EXPECT_EQ(Host().manager->SlotHolder(2), honest.manager->LocalPlayerId());

    Host().manager->StartGame();
    Settle();
    for (Machine* stranger : strangers) EXPECT_FALSE(stranger->manager->IsClient());
    for (Machine* player : {&Host(), &Client(1), &honest}) EXPECT_EQ(player->game.nextPhases, 1);
    EXPECT_EQ(Host().manager->NetMgr()->Transport()->players().size(), 3u);
}

// A player who leaves a running game: the computer takes the power, the slot is empty on
// every machine and the phase waits for it no more.
TEST_F(Lobby, APlayerWhoLeavesARunningGameIsTakenOverAndThePhaseEnds) {
    Start(2, 0);
    Client(1).manager->RequestSlot(1);
    Client(2).manager->RequestSlot(2);
    Settle();
    Host().game.remote = 0b110;
    Host().game.local = 0;
    Client(1).game.local = 1;
    Client(2).game.local = 2;
    Host().manager->StartGame();
    Settle();
    for (auto& machine : fMachines) {
        machine->game.nextPhases = 0;
        machine->manager->BeginPhase(21, 13);
    }
    Host().manager->FinishPhase();
    Client(2).manager->FinishPhase();
    Settle();
    EXPECT_EQ(Host().manager->SlowpokeMask(), 1 << 1) << "waiting for client 1";
    fMachines.erase(fMachines.begin() + 1);
    Settle();
    EXPECT_EQ(Host().manager->SlowpokeMask(), 0);
    EXPECT_EQ(Host().manager->SlotHolder(1), 0);
    EXPECT_EQ(Host().game.nextPhases, 1) << "the go-ahead";
    EXPECT_EQ(Client(1).game.nextPhases, 1);
}

TEST_F(Lobby, DehumanizeClearsTheSlotAndItsBitAndRefusesASlotOutsideTheGreatPowers) {
    Start(1, 0);
    Client(1).manager->RequestSlot(4);
    Settle();
    Host().game.local = 0;
    Host().game.remote = 1 << 4;
    Host().manager->BeginPhase(21, 13);
    Host().manager->FinishPhase();
    ASSERT_EQ(Host().manager->SlowpokeMask() & (1 << 4), 1 << 4);
    for (const int16_t slot : {int16_t{-1}, int16_t{7}, int16_t{243}}) {
        Host().manager->Dehumanize(slot);
        EXPECT_EQ(Host().manager->SlotHolder(4), 2) << slot;
    }
    Host().manager->Dehumanize(4);
    EXPECT_EQ(Host().manager->SlotHolder(4), 0);
    EXPECT_EQ(Host().manager->SlowpokeMask() & (1 << 4), 0) << "the phase no longer waits for the slot";
}

TEST_F(Lobby, TypedMessagesGoOnlyToOtherPlayersOfTheChosenSlots) {
    Start(2, 0);
    Client(1).manager->RequestSlot(1);
    Client(2).manager->RequestSlot(2);
    Settle();
    // The host's messages, read off the clients' transports as they arrive.
    std::vector<std::pair<int32_t, std::string>> sent;
    const std::string longText(300, 'x');
    Host().manager->SendTypedMessage(longText, 0b111);
    Host().manager->SendTypedMessage("to two", 0b100);
    for (int i = 1; i <= 2; ++i) {
        TNetMgr* net = Client(i).manager->NetMgr();
        net->Service();
        while (auto message = net->Receive()) {
            if (message->kind() == kMsgVerbose) sent.emplace_back(i, message->String(24, 256));
        }
    }
    const std::vector<std::pair<int32_t, std::string>> expected = {
        {1, std::string(255, 'x')}, {2, std::string(255, 'x')}, {2, "to two"}};
    EXPECT_EQ(sent, expected);
}

// The host's new-world screen named its nation (SetHostChoice): the host plays under that
// name from then on, not under the connection screen's, and its first message reaches the
// other players headed with it. An empty name is taken as it is.
TEST_F(Lobby, TheHostPlaysUnderTheNationNameItChose) {
    Start(1, 0); // the host "Hosta" chose slot 0 and the nation "Hostland"
    Client(1).manager->RequestSlot(1);
    Settle();
    Host().manager->SendTypedMessage("Greetings", 0b10);
    Settle();
    const std::vector<std::pair<std::string, std::string>> shown = {{"Hostland", "Greetings"}};
    EXPECT_EQ(Client(1).game.typed, shown);
    EXPECT_EQ(Host().manager->LocalName(), "Hostland");
    EXPECT_EQ(Host().manager->ConfirmedName(), "Hostland");

    Host().manager->SetHostChoice(0, "");
    EXPECT_EQ(Host().manager->LocalName(), "");
    EXPECT_EQ(Host().manager->ConfirmedName(), "");
}

// --- the connection screen's operations ----------------------------------------------------------------

TEST_F(Lobby, SetUpOperationsShowTheirScreensAndSetTheRole) {
    auto* manager = new TMultiplayerMgr();
    manager->Initialize(0);
    FakeGame game;
    manager->SetGame(&game);

    manager->EnterMultiplayer();
    EXPECT_EQ(manager->State(), kNetStateSetup);
    EXPECT_FALSE(manager->LocalName().empty()) << "the connection screen shows a name";
    EXPECT_EQ(fHarness.services.log, (CallLog{"PostShowScreen 1509"}));

    fHarness.services.log.clear();
    manager->SetGameName("Named");
    ASSERT_TRUE(manager->ConnectProvider(1, true));
    ASSERT_TRUE(manager->HostGame());
    EXPECT_NE(manager->GameId(), 0);
    EXPECT_EQ(gSimMgr->fNetMode, kNetHost);

    manager->CancelSetup();
    EXPECT_EQ(fHarness.services.log, (CallLog{"PostShowScreen 1500"}));
    EXPECT_EQ(gSimMgr->fNetMode, kNetSingle);
    EXPECT_EQ(manager->State(), kNetStateNone);
    EXPECT_FALSE(manager->IsHost()) << "the session ends with the set-up";
    manager->Free();
}

} // namespace

} // namespace lobby_test
