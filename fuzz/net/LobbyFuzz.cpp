// A message arriving at a host's lobby: the first byte picks the sender (the host itself
// through the loop-back, or one of two joined players), the rest is the message. It is
// checked as the network manager checks it and, when good, handed to the dispatcher of a
// host whose lobby is open; the lobby's slots must stay held by known players only.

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
    host.manager->HandleMessage(message);
    // Whatever came, every slot is held by nobody or by a player who asked for it.
    for (int16_t slot = 0; slot < kGreatPowerCount; ++slot) {
        const int32_t holder = host.manager->SlotHolder(slot);
        if (holder < 0 || holder > 3) std::abort();
    }
    // The announcements the host sent itself come back through the loop-back.
    host.manager->PumpMessages();
    return 0;
}
