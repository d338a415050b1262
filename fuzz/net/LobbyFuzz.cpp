// A message arriving at a host's lobby: the first byte picks the sender (the host itself
// through the loop-back, or one of two joined players), the rest is the message. It is
// checked as the network manager checks it and, when good, handed to the dispatcher of a
// host whose lobby is open, and the announcements it makes the host send come back
// through the loop-back. The host's own word may give a slot to any id; a player's may
// only take a free slot for itself or give up one of its own.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "FuzzSupport.h"
#include "net/Lobby.h"
#include "net/MultiplayerMgr.h"
#include "net/NetMessage.h"
#include "port/plat/MemoryNet.h"

namespace {

struct QuietGame : INetGame {
    bool HasCountry(int16_t) const override { return true; }
    bool IsPlayedRemotely(int16_t) const override { return false; }
    int16_t LocalSlot() const override { return 0; }
    void PostNextPhase() override {}
    void ReturnToTitle() override {}
    void StartWarDeclarations() override {}
};

struct QuietLobby : ILobbyView {
    void ShowSlotLabel(int16_t, const std::string&) override {}
    void ShowOwnSlot(int16_t) override {}
    void OfferBeginGame(bool) override {}
    void ShowGameAndWorld(const std::string&) override {}
};

struct Host {
    QuietGame game;
    QuietLobby lobby;
    TMultiplayerMgr* manager = new TMultiplayerMgr();
    Host() {
        kvfuzz::Headless(); // the clock the game id is drawn from
        static const auto network = plat::MemoryNetwork::Create();
        plat::SetNetLinkFactory([] { return network->makeLink(); });
        manager->Initialize(0);
        manager->SetGame(&game);
        manager->SetGameName("Fuzz");
        manager->HostGame();
        manager->EnterLounge(lobby);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Host host;
    kvfuzz::InputReader input(data, size);
    const int32_t sender = 1 + input.Byte() % 3;
    const auto bytes = input.Rest();
    if (CheckMessage(bytes, sender == 1) != NetRefusal::kNone) {
        return 0;
    }
    NetMessage message = NetMessage::FromBytes(bytes);
    message.setSender(sender);
    int32_t before[kGreatPowerCount];
    for (int16_t slot = 0; slot < kGreatPowerCount; ++slot) before[slot] = host.manager->SlotHolder(slot);
    host.manager->HandleMessage(message);
    // The announcements the host sent itself come back through the loop-back.
    host.manager->PumpMessages();
    if (sender == 1) {
        return 0; // the host's own announcements may name anyone
    }
    for (int16_t slot = 0; slot < kGreatPowerCount; ++slot) {
        const int32_t was = before[slot];
        const int32_t now = host.manager->SlotHolder(slot);
        const bool taken = was == 0 && now == sender;
        const bool givenUp = was == sender && now == 0;
        if (now != was && !taken && !givenUp) std::abort();
    }
    return 0;
}
