// A host running a game, driven over the in-memory network by two machines of its session:
// the client that plays slot 1 (a person's power on the host) and a stranger that holds no
// slot. The input is a list of steps, each a byte and what it needs:
//   0..2  a message from the client (a 16-bit length, its bytes)
//   3..4  a message from the stranger (the same)
//   5     the host begins synchronising a phase (next byte: 2, 5, 6 or 21)
//   6     the host ends the military work (its results go out, the client's accounts are
//         awaited next)
//   7     the host's go-ahead (no phase is synchronised any more)
// A message is sent as its sender's machine sends it (to the host, or to every player when
// its destination byte is odd), goes through the host's arrival judgement and its pump, and
// the host idles until the network is quiet. A message the host would hold back for a
// synchronisation is not sent while none runs, so that each step's effects are its own.
//
// The oracle, after every message: from the client nothing but power 1's own state has
// changed (its country record, its navy, the shared fields of its own tiles and provinces,
// news for its own paper, and who holds its slot: it may be let go); from the stranger
// nothing at all. Its own defeat ('lose') is not sent by the client: it hands the power to
// the computer and may change the world.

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
#include "engine/NewsMgr.h"
#include "engine/PhaseStep.h"
#include "engine/SimMgr.h"
#include "framework/Stream.h"
#include "map/MapMgr.h"
#include "military/ArmyMgr.h"
#include "military/NavyMgr.h"
#include "net/MultiplayerMgr.h"
#include "net/NetAdmission.h"
#include "net/NetPowers.h"
#include "port/plat/ByteBuffer.h"
#include "port/plat/MemoryNet.h"
#include "services/GameObjects.h"
#include "services/Preferences.h"

namespace {

constexpr int16_t kClientSlot = 1;

using kvfuzz::HeldSteps;
using netfuzz::Put;
using netfuzz::PutWritten;

// The running game, with the phase machine held where it is; so is the host's own work that
// the last player's report of a phase sets off (the turn's diplomacy, its declarations of
// war): it changes every country, and it is the host's doing, not the sender's.
struct HeldGame : INetGame {
    void PostNextPhase() override {}
    void ResolveDiplomacy() override {}
    void StartWarDeclarations() override {}
    void ReturnToTitle() override {}
    void TellPlayer(const std::string&) override {}
    void ShowTypedMessage(int16_t, const std::string&, const std::string&) override {}
};

bool ConcernsPower(const NewsEvent& event, int16_t power) {
    const bool masked = event.kind != kNewsMiscKind;
    return event.country == power || (masked && (event.mask & (1 << power)) != 0);
}

// Everything of the game but what belongs to great power `own` (-1: everything).
std::vector<uint8_t> StateBesides(int16_t own, const TMultiplayerMgr& host) {
    std::vector<uint8_t> out;
    netfuzz::PutLandBesides(out, own);
    for (int16_t id = 0; id < kCountryCount; ++id) {
        if (id == own) continue;
        if (TObject* country = CountryObject(id)) PutWritten(out, [country](TStream& s) { country->WriteTo(s); });
        if (id < kGreatPowerCount && gNavyMgr != nullptr) {
            PutWritten(out, [id](TStream& s) { gNavyMgr->WriteRoster(s, id); });
        }
    }
    if (TObject* trade = TradeMgr()) PutWritten(out, [trade](TStream& s) { trade->WriteTo(s); });
    if (TObject* diplomacy = DiplomacyMgr()) PutWritten(out, [diplomacy](TStream& s) { diplomacy->WriteTo(s); });
    if (auto* army = dynamic_cast<TObject*>(Services().armyMgr)) PutWritten(out, [army](TStream& s) { army->WriteTo(s); });
    if (const auto* news = dynamic_cast<const TNewsMgr*>(Services().newsMgr)) {
        for (const NewsEvent& event : news->Events()) {
            if (own >= 0 && ConcernsPower(event, own)) continue;
            for (const int32_t v : {event.kind, event.country, event.mask, event.extra}) Put(out, v);
        }
        for (int power = 0; power < kNewsPowers; ++power) {
            if (power == own) continue;
            for (const TDiplomacyNewsEvent& event : news->DiplomacyEvents(power)) {
                Put(out, event.code);
                Put(out, event.countryMask);
            }
        }
    }
    for (int16_t slot = 0; slot < kGreatPowerCount; ++slot) {
        if (slot != own) Put(out, host.SlotHolder(slot));
    }
    return out;
}

struct Game {
    Game() {
        kvfuzz::MakeGame(steps);
        RegisterNetworkCountryClasses();
        gSimMgr->fNetMode = kNetHost;
        network = plat::MemoryNetwork::Create();
        plat::SetNetLinkFactory([net = network] { return net->makeLink(); });
        NetSettings() = NetworkSettings{};
        // Slot 1 is a person's, played at the client's machine.
        auto* old = dynamic_cast<TGreatPower*>(GreatPowerObject(kClientSlot));
        auto* proxy = new TProxyGreatPower();
        proxy->InitGreatPower(kClientSlot, 0);
        old->MoveStateInto(*proxy);
        SetCountryObject(kClientSlot, proxy);
        old->Free();
        gSimMgr->fPlayerType[kClientSlot] = kPlayerRemoteHuman;
        Session();
        kvfuzz::FinishInput();
    }

    // A fresh session: the host, its client in slot 1 (a person's power on the host) and a
    // stranger, all in before the host begins the game. The stranger holds no slot and is let
    // go at the start: what it sends after reaches nobody.
    void Session() {
        for (TMultiplayerMgr* machine : {host, client, stranger}) {
            if (machine != nullptr) machine->Free();
        }
        host = new TMultiplayerMgr();
        client = new TMultiplayerMgr();
        stranger = new TMultiplayerMgr();
        for (TMultiplayerMgr* machine : {host, client, stranger}) {
            machine->Initialize(0);
            machine->SetGame(&held);
        }
        Services().multiplayerMgr = host;
        if (!host->HostGame("Fuzz", 1234) || !client->JoinGame("memory") || !stranger->JoinGame("memory")) {
            std::abort();
        }
        Settle();
        if (!client->IsClient() || !stranger->IsClient()) std::abort();
        for (TMultiplayerMgr* machine : {host, client, stranger}) {
            machine->SetSlotHolder(0, host->LocalPlayerId());
            machine->SetSlotHolder(kClientSlot, client->LocalPlayerId());
        }
        host->StartGame();
        Settle();
    }

    // Idles the host until a round sends nothing more. The other machines share this
    // process's game with the host: they take what reaches them without applying it.
    void Settle() {
        for (int pass = 0; pass < 1000; ++pass) {
            const std::size_t sent = network->framesSent();
            host->DoIdle(1);
            for (TMultiplayerMgr* machine : {client, stranger}) {
                machine->NetMgr()->Service();
                while (machine->NetMgr()->Receive()) {
                }
            }
            if (network->framesSent() == sent) return;
        }
        std::abort(); // the machines never settle
    }

    HeldSteps steps;
    HeldGame held;
    std::shared_ptr<plat::MemoryNetwork> network;
    TMultiplayerMgr* host = nullptr;
    TMultiplayerMgr* client = nullptr;
    TMultiplayerMgr* stranger = nullptr;
};

Game& TheGame() {
    static Game game;
    return game;
}

bool Sendable(const NetMessage& message, const Game& game, bool fromClient) {
    if (game.host->CurrentPhase() == -1 && TMultiplayerMgr::IsDeferrable(message)) return false;
    return !(fromClient && message.kind() == kMsgGameControl && message.I32(24) == kCtlLose);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Game& game = TheGame();
    // A player let go by the last input (a flood) comes back in a new session; what each
    // player sent is counted afresh.
    if (!game.client->IsClient() || !game.stranger->IsClient() || game.host->SlotHolder(kClientSlot) == 0) {
        game.Session();
    }
    NetMessage start(kMsgGoAhead, 24);
    start.setSender(game.host->LocalPlayerId());
    game.host->HandleMessage(start);

    kvfuzz::InputReader input(data, size);
    while (!input.Empty()) {
        const uint8_t step = input.Byte() % 8;
        if (step == 5) {
            static constexpr int32_t kPhases[] = {2, 5, 6, 21};
            const int32_t phase = kPhases[input.Byte() % 4];
            game.host->BeginPhase(phase, phase + 1);
            game.Settle();
            continue;
        }
        if (step == 6) {
            game.host->BeginPhase(21, 13);
            game.host->FinishPhase();
            game.Settle();
            continue;
        }
        if (step == 7) {
            game.host->SendGoAhead();
            game.Settle();
            continue;
        }
        const bool fromClient = step <= 2;
        TMultiplayerMgr* sender = fromClient ? game.client : game.stranger;
        const auto bytes = input.Take(input.Word());
        if (!sender->IsClient() || CheckMessage(bytes, false) != NetRefusal::kNone) continue;
        NetMessage message = NetMessage::FromBytes(bytes);
        if (!Sendable(message, game, fromClient)) continue;
        message.setDestination((message.destination() & 1) != 0 ? kNetToEveryone : kNetToHost);
        const int16_t own = fromClient ? kClientSlot : int16_t{-1};
        const std::vector<uint8_t> before = StateBesides(own, *game.host);
        sender->NetMgr()->Send(message, false);
        game.Settle();
        if (StateBesides(own, *game.host) != before) std::abort(); // it changed what is not its own
    }
    kvfuzz::FinishInput();
    return 0;
}
