// Messages from the network into a running game. A host and a client (playing slot 1)
// meet over the in-memory network on one headless game; the input is a direction byte
// (bit 0: 0 the client speaks to the host, 1 the host speaks to the client) and messages,
// each a 16-bit length and its bytes. Each message is checked as the network manager
// checks it and, when good, handed to the receiver's dispatcher with the transport's
// sender id, as the pump hands it.
//
// What the client sends may change only what its own power may change: every other
// power's cash, units, towns, events and offers, the owners of every tile and province,
// the land of every other power and the market stay as they were (a hash of them is
// compared after every message). Its own defeat ('lose') is taken and may change the
// world, so it is not sent; answering an offer of its own changes treaties on both sides,
// so the diplomacy tables are left out of the hash for that kind. What the host sends is
// taken whole; only the kinds that move the phase machine or start a new game are held
// back (they need a running loop), and so is a loaded game's options (they replace the
// game or end the session).

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "FuzzSupport.h"
#include "NetFuzzGame.h"
#include "ai/AutoGreatPower.h"
#include "economy/DiplomacyMgr.h"
#include "economy/GreatPower.h"
#include "economy/TradeMgr.h"
#include "engine/PhaseStep.h"
#include "engine/SimMgr.h"
#include "framework/Stream.h"
#include "map/MapMgr.h"
#include "net/MultiplayerMgr.h"
#include "net/NetAdmission.h"
#include "port/plat/ByteBuffer.h"
#include "port/plat/MemoryNet.h"
#include "services/GameObjects.h"
#include "services/Preferences.h"

namespace {

using kvfuzz::HeldSteps;
using netfuzz::Put;

constexpr int16_t kClientSlot = 1;

// An object's saved form.
void PutRecord(std::vector<uint8_t>& out, TObject* object) {
    if (object != nullptr) netfuzz::PutWritten(out, [object](TStream& stream) { object->WriteTo(stream); });
}

// What the client's power may not change.
std::vector<uint8_t> Foreign(bool withDiplomacy) {
    std::vector<uint8_t> out;
    netfuzz::PutLandBesides(out, kClientSlot);
    for (int id = 0; id < kCountryCount; ++id) {
        if (id == kClientSlot) continue;
        auto* country = dynamic_cast<TCountry*>(CountryObject(id));
        if (country == nullptr) continue;
        Put(out, country->Cash());
        Put(out, country->Army().GetCount());
        if (auto* power = dynamic_cast<TGreatPower*>(country)) {
            Put(out, power->Civilians().GetCount());
            Put(out, power->Towns() != nullptr ? power->Towns()->GetCount() : 0);
            Put(out, power->TurnStartEventCount());
            Put(out, power->ReceivedOffers().GetCount());
        }
    }
    PutRecord(out, TradeMgr());
    if (withDiplomacy) PutRecord(out, DiplomacyMgr());
    return out;
}

struct Game {
    Game() {
        kvfuzz::MakeGame(steps);

        network = plat::MemoryNetwork::Create();
        plat::SetNetLinkFactory([net = network] { return net->makeLink(); });
        NetSettings() = NetworkSettings{};
        host->Initialize(0);
        host->SetLocalName("Host");
        client->Initialize(0);
        client->SetLocalName("Client");
        if (!host->HostGame("Fuzz", 1234) || !client->JoinGame("memory")) std::abort();
        for (int i = 0; i < 10; ++i) {
            host->DoIdle(1);
            client->DoIdle(1);
        }
        if (!client->IsClient()) std::abort();
        for (TMultiplayerMgr* machine : {host, client}) {
            machine->SetSlotHolder(0, host->LocalPlayerId());
            machine->SetSlotHolder(kClientSlot, client->LocalPlayerId());
        }
        kvfuzz::FinishInput();
    }

    HeldSteps steps;
    std::shared_ptr<plat::MemoryNetwork> network;
    TMultiplayerMgr* host = new TMultiplayerMgr();
    TMultiplayerMgr* client = new TMultiplayerMgr();
};

Game& TheGame() {
    static Game game;
    return game;
}

// Host messages that need the phase machine or a new game, and a loaded game's options
// (the client opens its own copy of the game, or leaves the session without one).
bool HeldBack(const NetMessage& message) {
    const int32_t kind = message.kind();
    return kind == kMsgGoAhead || kind == kMsgJediMindTrick ||
           (kind == kMsgGameControl && (message.I32(24) == kCtlNewGame || message.I32(24) == kCtlQuit)) ||
           (kind == kMsgInitGameOptions && message.I32(96) == NetFourCC("load"));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Game& game = TheGame();
    kvfuzz::InputReader input(data, size);
    const bool toClient = (input.Byte() & 1) != 0;
    while (!input.Empty()) {
        const auto bytes = input.Take(input.Word());
        if (CheckMessage(bytes, toClient) != NetRefusal::kNone) continue;
        NetMessage message = NetMessage::FromBytes(bytes);
        if (toClient) {
            if (HeldBack(message)) continue;
            message.setSender(game.host->LocalPlayerId());
            game.client->HandleMessage(message);
            continue;
        }
        if (message.kind() == kMsgGameControl && message.I32(24) == kCtlLose && message.I32(28) == kClientSlot) {
            continue;
        }
        message.setSender(game.client->LocalPlayerId());
        const bool diplomacy = message.kind() != kMsgDiplomacyResponse;
        const std::vector<uint8_t> before = Foreign(diplomacy);
        game.host->HandleMessage(message);
        if (Foreign(diplomacy) != before) std::abort(); // the client changed what is not its own
        // A client the host let go comes back, so the next message still has a sender.
        if (game.host->SlotHolder(kClientSlot) == 0) game.host->SetSlotHolder(kClientSlot, game.client->LocalPlayerId());
    }
    // What the dispatchers sent on is of no further use.
    for (TMultiplayerMgr* machine : {game.host, game.client}) {
        machine->NetMgr()->Service();
        while (machine->NetMgr()->Receive()) {
        }
    }
    kvfuzz::FinishInput();
    return 0;
}
