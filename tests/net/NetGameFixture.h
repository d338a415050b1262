#pragma once
// A host running a real game (a generated world at turn 1, every power the computer's) and
// one client that plays slot 1, joined over the in-memory network. Messages "from the
// client" are handed to the host's dispatcher with the client's id, as the transport
// stamps them; Hash() is the shared state (the saved game past its header).

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "../support/HeadlessGame.h"
#include "map/MapMgr.h"
#include "net/MultiplayerMgr.h"
#include "port/plat/MemoryNet.h"

class NetGameFixture : public ::testing::Test {
protected:
    void SetUp() override {
        savedMultiplayer_ = Services().multiplayerMgr; // tests may point it at a machine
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
        client_->Free();
        host_->Free();
        plat::SetNetLinkFactory(nullptr);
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
};
