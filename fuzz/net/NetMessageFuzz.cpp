// A received network message: the first byte says whether the host sent it, the rest is
// the message. It is checked as the network manager checks it and, when good, handed to
// the multiplayer manager's dispatcher as the pump hands it.

#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "net/MultiplayerMgr.h"
#include "net/NetMessage.h"

namespace {

struct QuietGame : INetGame {
    bool HasCountry(int16_t) const override { return true; }
    bool IsPlayedRemotely(int16_t) const override { return false; }
    int16_t LocalSlot() const override { return 1; }
    void PostNextPhase() override {}
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static QuietGame game;
    static TMultiplayerMgr* manager = [] {
        auto* made = new TMultiplayerMgr();
        made->Initialize(0);
        made->SetGame(&game);
        made->SetSlotHolder(1, 2);
        return made;
    }();
    kvfuzz::InputReader input(data, size);
    const bool fromHost = (input.Byte() & 1) != 0;
    const auto bytes = input.Rest();
    if (CheckMessage(bytes, fromHost) != NetRefusal::kNone) {
        return 0;
    }
    NetMessage message = NetMessage::FromBytes(bytes);
    message.setSender(fromHost ? 1 : 2);
    manager->BeginPhase(21, 13);
    manager->HandleMessage(message);
    (void)TMultiplayerMgr::IsDeferrable(message);
    (void)MessageName(message.kind());
    return 0;
}
