#pragma once
// A host running a real game (a generated world at turn 1, every power the computer's) and
// one client that plays slot 1, joined over the in-memory network. Messages "from the
// client" are handed to the host's dispatcher with the client's id, as the transport
// stamps them; Hash() is the shared state (the saved game past its header).

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../support/HeadlessGame.h"
#include "economy/GreatPower.h"
#include "engine/SimMgr.h"
#include "map/MapMgr.h"
#include "net/MultiplayerMgr.h"
#include "net/NetPowers.h"
#include "services/GameObjects.h"
#include "port/plat/MemoryNet.h"

// The power of `slot` becomes one of class T, with everything it held.
template <class T> void Become(int16_t slot, int16_t kind) {
    auto* old = dynamic_cast<TGreatPower*>(GreatPowerObject(slot));
    ASSERT_NE(old, nullptr);
    auto* made = new T();
    made->InitGreatPower(slot, kind);
    old->MoveStateInto(*made);
    SetCountryObject(slot, made);
    old->Free();
}

// The running game, with the phase machine held where it is when a machine is told to go
// on (tests step the machines themselves).
struct HeldGame : INetGame {
    void PostNextPhase() override {}
};

class NetGameFixture : public ::testing::Test {
protected:
    void SetUp() override {
        savedMultiplayer_ = Services().multiplayerMgr; // tests may point it at a machine
        keptMode_ = kNetSingle;
        game_.PlayedByPerson(0, 0); // the host plays slot 0
        ASSERT_TRUE(game_.Start());
        network_ = plat::MemoryNetwork::Create();
        plat::SetNetLinkFactory([network = network_] { return network->makeLink(); });
        NetSettings() = NetworkSettings{};
        host_->Initialize(0);
        host_->SetLocalName("Host");
        ASSERT_TRUE(host_->HostGame("Fixture", 4242));
        client_->Initialize(0);
        client_->SetLocalName("Client");
        ASSERT_TRUE(client_->JoinGame("memory"));
        for (int i = 0; i < 10; ++i) {
            host_->DoIdle(1);
            client_->DoIdle(1);
        }
        ASSERT_TRUE(client_->IsClient());
        clientId_ = client_->LocalPlayerId();
        host_->SetSlotHolder(0, host_->LocalPlayerId());
        host_->SetSlotHolder(1, clientId_);
    }
    void TearDown() override {
        Services().multiplayerMgr = savedMultiplayer_;
        if (gSimMgr != nullptr) gSimMgr->fNetMode = keptMode_;
        for (TMultiplayerMgr* other : others_) other->Free();
        client_->Free();
        host_->Free();
        plat::SetNetLinkFactory(nullptr);
    }

    // The great powers as a client holds them: `own` its player's, every other a copy of the
    // host's.
    static void HoldPowersAsClient(int16_t own) {
        for (int16_t slot = 0; slot < kGreatPowerCount; ++slot) {
            if (GreatPowerObject(slot) == nullptr) continue;
            if (slot == own) {
                Become<TClientGreatPower>(slot, 1);
                gSimMgr->fPlayerType[slot] = kPlayerHuman;
            } else {
                Become<TRemoteGreatPower>(slot, 0);
                gSimMgr->fPlayerType[slot] = kPlayerRemote;
            }
        }
    }

    // The game becomes the host's copy of a network game: this machine hosts it, slot 1 is
    // a person's at the client's machine.
    void HostTheGame() {
        keptMode_ = gSimMgr->fNetMode;
        gSimMgr->fNetMode = kNetHost;
        Services().multiplayerMgr = host_;
        Become<TProxyGreatPower>(1, 0);
        gSimMgr->fPlayerType[1] = kPlayerRemoteHuman;
    }

    // The host and its client hold their phase machines where they are when told to go on.
    void HoldThePhases() {
        host_->SetGame(&held_);
        client_->SetGame(&held_);
    }

    // The host ends the military work, with nobody else to report: its results go out, and
    // the client's accounts for the next turn are awaited.
    void EndTheMilitaryWork() {
        host_->BeginPhase(21, 13);
        host_->FinishPhase();
    }

    // Another machine that joins the host's session (its manager is freed at the end).
    TMultiplayerMgr* Join(const std::string& name) {
        auto* machine = new TMultiplayerMgr();
        others_.push_back(machine);
        machine->Initialize(0);
        machine->SetGame(&held_);
        machine->SetLocalName(name);
        EXPECT_TRUE(machine->JoinGame("memory"));
        Until([machine] { return machine->IsClient() || machine->State() == kNetStateNone; });
        return machine;
    }

    // Idles every machine until `done` (a generous guard ends a wait that never would).
    bool Until(const std::function<bool()>& done) {
        for (int pass = 0; pass < 10000 && !done(); ++pass) {
            host_->DoIdle(1);
            client_->DoIdle(1);
            for (TMultiplayerMgr* other : others_) other->DoIdle(1);
        }
        return done();
    }
    // Idles every machine until two rounds of them in a row send nothing: by then each has
    // taken what the others sent it, and what its network told it (a player gone).
    void Settle() {
        int quiet = 0;
        for (int pass = 0; pass < 10000 && quiet < 2; ++pass) {
            const std::size_t sent = network_->framesSent();
            for (TMultiplayerMgr* machine : Machines()) machine->DoIdle(1);
            quiet = network_->framesSent() == sent ? quiet + 1 : 0;
        }
        EXPECT_EQ(quiet, 2) << "the machines never settled";
    }
    std::vector<TMultiplayerMgr*> Machines() {
        std::vector<TMultiplayerMgr*> machines{host_, client_};
        machines.insert(machines.end(), others_.begin(), others_.end());
        return machines;
    }

    // A tile and a province of `owner`.
    static int16_t TileOf(uint8_t owner) {
        for (std::size_t t = 0; t < gMapMgr->fTiles.size(); ++t) {
            if (gMapMgr->fTiles[t].fOwner == owner) return static_cast<int16_t>(t);
        }
        return -1;
    }
    static int16_t ProvinceOf(uint8_t owner) {
        for (int p = 0; p < kProvinceCount; ++p) {
            if (gMapMgr->fProvinces[static_cast<std::size_t>(p)].fOwner == owner) return static_cast<int16_t>(p);
        }
        return -1;
    }

    // The message as the client sent it, handled at the host.
    void FromClient(NetMessage message) {
        message.setSender(clientId_);
        message.setSlot(3); // its word counts for nothing
        EXPECT_EQ(host_->HandleMessage(message), 1);
    }

    // The message as the host sent it, handled at the client.
    void AtClient(NetMessage message) {
        message.setSender(host_->LocalPlayerId());
        EXPECT_EQ(client_->HandleMessage(message), 1);
    }

    // The message as the host's own, handled at the host.
    void FromHost(NetMessage message) {
        message.setSender(host_->LocalPlayerId());
        EXPECT_EQ(host_->HandleMessage(message), 1);
    }

    // What reached `machine` since the last call (each machine's network serviced).
    std::vector<NetMessage> Arrived(TMultiplayerMgr* machine) {
        std::vector<NetMessage> messages;
        for (int i = 0; i < 5; ++i) {
            host_->NetMgr()->Service();
            client_->NetMgr()->Service();
            while (auto message = machine->NetMgr()->Receive()) messages.push_back(*message);
        }
        return messages;
    }

    uint64_t Hash() { return game_.SaveHash("fixture"); }

    HeadlessGame game_{11, WorldNameOf(11)};
    std::shared_ptr<plat::MemoryNetwork> network_;
    TMultiplayerMgr* host_ = new TMultiplayerMgr();
    TMultiplayerMgr* client_ = new TMultiplayerMgr();
    int32_t clientId_ = 0;
    IMultiplayerMgr* savedMultiplayer_ = nullptr;
    std::vector<TMultiplayerMgr*> others_;
    int32_t keptMode_ = kNetSingle;
    HeldGame held_;
};
