// The network game's set-up: the connection screen's operations, hosting and joining, the
// lobby (who holds which great power, the host's start), the computer taking over a
// person's great power, and the typed messages of the lobby's message window.

#include <string>

#include "ai/AutoGreatPower.h"
#include "engine/SimMgr.h"
#include "framework/Application.h"
#include "framework/Timing.h"
#include "net/MultiplayerMgr.h"
#include "net/NetRecords.h"
#include "port/plat/DebugLog.h"
#include "services/GameObjects.h"
#include "services/Names.h"
#include "services/ScreenNumbers.h"
#include "services/Services.h"

namespace {

constexpr int16_t kScreenNetSetup = 1509;
constexpr std::size_t kVerboseTextAt = 24;
constexpr std::size_t kVerboseTextWidth = kTypedMessageLimit + 1;

void PostScreen(int16_t screen) {
    if (IViewMgr* view = Services().viewMgr) {
        view->PostShowScreen(screen);
    }
}

void SetNetworkRole(int32_t role) {
    if (gSimMgr != nullptr) {
        gSimMgr->fNetMode = role;
    }
}

} // namespace

// --- the connection screen ---------------------------------------------------------------

void TMultiplayerMgr::EnterMultiplayer() {
    if (fNetMgr == nullptr) {
        Initialize(0);
    }
    IdleWithApplication(true);
    fState = kNetStateSetup;
    // The connection screen shows the player's name: a random one until the player types one.
    if (fLocalName.empty()) {
        SetLocalName(RandomName(static_cast<int16_t>(NameRandom() % 7)));
    }
    PostScreen(kScreenNetSetup);
}

bool TMultiplayerMgr::ShowProviderList(INetSetupScreen& screen) {
    fSetupScreen = &screen;
    if (!screen.ListProviders(TNetMgr::Providers())) {
        LeaveMultiplayer();
        return false;
    }
    return true;
}

void TMultiplayerMgr::LeaveMultiplayer() {
    IdleWithApplication(false);
    SetNetworkRole(kNetSingle);
    // A session hosted or joined on the way ends with the set-up.
    if (fNetMgr != nullptr) {
        fNetMgr->Close();
    }
    fState = kNetStateNone;
    fSetupScreen = nullptr;
    fLounge = nullptr;
}

void TMultiplayerMgr::CancelSetup() {
    LeaveMultiplayer();
    PostScreen(kScreenTitle);
}

bool TMultiplayerMgr::ConnectProvider(int32_t line, bool hosting) {
    if (fNetMgr == nullptr || !fNetMgr->ConnectProvider(line, hosting ? fGameName : std::string())) {
        return false;
    }
    fProvider = line;
    return true;
}

bool TMultiplayerMgr::HostGame() {
    uint32_t clock = TickCount();
    while (clock == 0) {
        clock = static_cast<uint32_t>(NameRandom());
    }
    if (!HostGame(fGameName, clock)) {
        return false;
    }
    fSetupScreen = nullptr;
    SetNetworkRole(kNetHost);
    return true;
}

bool TMultiplayerMgr::JoinSession(const std::string& address) {
    if (!JoinGame(address)) {
        return false;
    }
    fConfirmedName = fLocalName;
    fSetupScreen = nullptr;
    SetNetworkRole(kNetClient);
    PostScreen(kScreenLobby);
    return true;
}

void TMultiplayerMgr::SetHostChoice(int16_t slot, const std::string& countryName) {
    fHostSlot = static_cast<int8_t>(ValidSlot(slot) ? slot : -1);
    // The host plays under its nation's name from here on, an empty one as well: its lobby
    // row and the messages it types carry it.
    SetLocalName(countryName);
}

// --- the lobby -------------------------------------------------------------------------------

void TMultiplayerMgr::EnterLounge(ILobbyView& lobby) {
    fLounge = &lobby;
    for (int16_t slot = 0; slot < kGreatPowerCount; ++slot) {
        fPlayerIds[slot] = 0;
        fStatus[slot] = kSlotUnassigned;
        lobby.ShowSlotLabel(slot, kLobbyComputerRow);
    }
    lobby.ShowOwnSlot(-1);
    lobby.OfferBeginGame(false);
    // A client not let in yet asks once it is (PlayerJoined).
    fOptionsRequested = false;
    if (IsClient()) {
        RequestGameOptions();
    }
}

void TMultiplayerMgr::RequestGameOptions() {
    NetMessage request = Make(kMsgRequestGameOptions, KindInfo(kMsgRequestGameOptions).size, kNetToHost);
    Send(request, false);
    fOptionsRequested = true;
}

void TMultiplayerMgr::PlayerJoined(int32_t id) {
    if (IsHost()) {
        fJoinedAtMs[id] = fNetMgr->NowMs();
        return;
    }
    if (IsClient() && fLounge != nullptr && fState == kNetStateSetup && !fOptionsRequested) {
        RequestGameOptions();
    }
}

void TMultiplayerMgr::LeaveLounge() {
    fLounge = nullptr;
    fGameId = 0;
    // The session ends with the lobby: the other machines see this player leave (and the
    // host's players see the host leave), so no slot stays held by nobody.
    if (fNetMgr != nullptr) {
        fNetMgr->Close();
    }
    SetNetworkRole(kNetSingle);
    for (int16_t slot = 0; slot < kGreatPowerCount; ++slot) {
        fPlayerIds[slot] = 0;
        fStatus[slot] = kSlotUnassigned;
    }
    fState = kNetStateSetup;
    PostScreen(kScreenNetSetup);
}

void TMultiplayerMgr::ForgetLounge(const ILobbyView& lobby) {
    if (fLounge == &lobby) {
        fLounge = nullptr;
    }
}

void TMultiplayerMgr::StartGame() {
    fSetupScreen = nullptr;
    fLounge = nullptr;
    // No new player comes in once the game has begun, and a machine in the lobby that took
    // no great power has no part in it: it goes before the game starts.
    fJoinsClosed = true;
    if (IsHost()) {
        for (const uint32_t id : fNetMgr->Transport()->players()) {
            const auto player = static_cast<int32_t>(id);
            if (player != LocalPlayerId() && SlotOfPlayer(player) == -1) {
                plat::DebugLog("network: player %d holds no great power at the start and is let go\n", player);
                fNetMgr->DropPlayer(player);
            }
        }
    }
    SendGoAhead();
}

void TMultiplayerMgr::AnnounceHost() {
    if (!IsHost() || !ValidSlot(fHostSlot)) {
        return;
    }
    const int32_t holder = fPlayerIds[fHostSlot];
    if (holder != 0 && holder != LocalPlayerId()) {
        return; // a player took the slot first: the host picks a row like everyone
    }
    Announce(fHostSlot, LocalPlayerId(), fLocalName, fConfirmedName);
}

void TMultiplayerMgr::RequestSlot(int16_t slot) {
    if (!ValidSlot(slot)) {
        return;
    }
    NetMessage request = Make(kNetMsgRequestNationality, KindInfo(kNetMsgRequestNationality).size, kNetToHost);
    request.Put8(24, static_cast<uint8_t>(slot));
    request.PutString(25, 33, fLocalName);
    request.PutString(58, 34, fConfirmedName);
    Send(request, false);
}

int32_t TMultiplayerMgr::HandleSlotRequest(const NetMessage& message) {
    if (!IsHost()) {
        return 1;
    }
    const int16_t slot = message.I8(24);
    const int32_t requester = message.sender();
    if (GameUnderWay()) {
        // Once the game runs (begun, or loaded), a computer's power is not there for the
        // taking.
        MessageRefused(requester, NetRefusal::kWrongSender);
        return 1;
    }
    if (!ValidSlot(slot) || requester == 0) {
        MessageRefused(requester, NetRefusal::kBadIndex);
        return 1;
    }
    const int32_t holder = fPlayerIds[slot];
    if (holder != 0 && holder != requester) {
        NetMessage sorry = Make(kMsgVerbose, KindInfo(kMsgVerbose).size, requester);
        sorry.PutString(kVerboseTextAt, kVerboseTextWidth, kLobbySlotTaken);
        Send(sorry, false);
        return 1;
    }
    if (holder == 0) {
        for (int16_t other = 0; other < kGreatPowerCount; ++other) {
            if (other != slot && fPlayerIds[other] == requester) {
                fPlayerIds[other] = 0;
                Announce(other, 0, "", "");
            }
        }
    }
    Announce(slot, requester, message.String(25, 33), message.String(58, 34));
    return 1;
}

int32_t TMultiplayerMgr::HandleSlotAnnouncement(const NetMessage& message) {
    int16_t slot = message.U8(24);
    int32_t id = message.I32(28);
    std::string name = message.String(32, 33);
    std::string second = message.String(65, 35);
    if (slot == kNetSelfSlot) {
        // This machine's own chosen slot; a machine that chose none has nothing to take.
        if (!ValidSlot(fHostSlot)) {
            return 1;
        }
        slot = fHostSlot;
        id = LocalPlayerId();
        name = fLocalName;
        second = fConfirmedName;
    }
    if (!ValidSlot(slot)) {
        MessageRefused(message.sender(), NetRefusal::kBadIndex);
        return 1;
    }
    fPlayerNames[slot] = name;
    fSecondNames[slot] = second;
    // The slot table is the same on every machine, lobby shown or not.
    const int32_t old = fPlayerIds[slot];
    SetSlotHolder(slot, id);
    Game().SlotsChanged();
    if (fLounge == nullptr) {
        return 1;
    }
    const std::string statusText =
        id != 0 ? std::to_string(id) : std::string(IsHost() ? " computer " : " unassigned ");
    const int32_t local = LocalPlayerId();
    fLounge->ShowSlotLabel(slot, second + " (" + statusText + ")");
    if (local != 0 && (old == local || id == local)) {
        int16_t own = -1;
        for (int16_t s = kGreatPowerCount - 1; s >= 0; --s) {
            if (fPlayerIds[s] == local) {
                own = s;
                break;
            }
        }
        fLounge->ShowOwnSlot(own);
    }
    if (IsHost()) {
        int held = 0;
        bool hostHolds = false;
        for (int16_t s = 0; s < kGreatPowerCount; ++s) {
            held += fPlayerIds[s] != 0 ? 1 : 0;
            hostHolds = hostHolds || (local != 0 && fPlayerIds[s] == local);
        }
        fLounge->OfferBeginGame(held >= 1 && hostHolds);
    }
    return 1;
}

// --- a player gone -----------------------------------------------------------------------------

void TMultiplayerMgr::PlayerGone(int16_t slot, int32_t id) {
    // Its messages still waiting are of no use any more.
    std::erase_if(fDeferred, [id](const NetMessage& waiting) { return waiting.sender() == id; });
    fPlayerIds[slot] = 0;
    fStatus[slot] = kSlotUnassigned;
    if (!IsHost()) {
        return;
    }
    if (fState == kNetStateRunning || fCurrentPhase != -1) {
        // The computer plays the power on; the phase no longer waits for it.
        Dehumanize(slot);
        return;
    }
    // In the lobby the slot is free again, on every machine.
    Announce(slot, 0, "", "");
}

void TMultiplayerMgr::SlotWaitsAgain(int16_t slot, int32_t id) {
    std::erase_if(fDeferred, [id](const NetMessage& waiting) { return waiting.sender() == id; });
    fPlayerIds[slot] = 0;
    fStatus[slot] = kSlotUnassigned;
    fRejoinSlots |= 1 << slot;
    plat::DebugLog("network: the player of slot %d left; the slot waits for it again\n", slot);
    // Free on every machine, under the names the player comes back to.
    Announce(slot, 0, fPlayerNames[slot], fSecondNames[slot]);
}

void TMultiplayerMgr::Announce(int16_t slot, int32_t id, const std::string& name, const std::string& second) {
    NetMessage announcement = MakeInformNationality(static_cast<uint8_t>(slot), id, name, second);
    announcement.setDestination(kNetToEveryone);
    Send(announcement, true);
}

// --- the computer takes over -------------------------------------------------------------

void TMultiplayerMgr::Dehumanize(int16_t slot) {
    if (!ValidSlot(slot)) {
        plat::DebugLog("network: no great power %d to hand to the computer\n", slot);
        return;
    }
    if (IsHost()) {
        SendGameControl(NetFourCC("dehu"), slot, -2);
        // The city, army, provinces and lists move to the new power, which takes the old
        // one's place in the country table before the old one is freed.
        if (TakeOverHumanPower(slot) != nullptr && gSimMgr != nullptr) {
            gSimMgr->fPlayerType[slot] = kPlayerComputer;
        }
        if (slot != Game().LocalSlot()) {
            // Its player goes to a game of its own and leaves the session; what it sends
            // meanwhile is left aside.
            if (const int32_t player = fPlayerIds[slot]; player != 0 && fNetMgr->IsPlayer(player)) {
                fReleased.insert(player);
                std::erase_if(fDeferred, [player](const NetMessage& waiting) { return waiting.sender() == player; });
            }
            SendGameControl(NetFourCC("newg"), 0, slot);
        }
    }
    // A client flags no power: the powers of other machines are not human-played in its
    // copy, and its own power's machine is sent to a new game ('newg'). The computer's
    // power waits for no player of a loaded game.
    fRejoinSlots &= ~(1 << slot);
    fPlayerIds[slot] = 0;
    fStatus[slot] = kSlotUnassigned;
    // The phase no longer waits for the slot (on the host, it may now be complete).
    if (IsHost()) {
        PlayerReported(slot);
    } else {
        fSlowpokes &= ~(1 << slot);
    }
}

void TMultiplayerMgr::LeaveForGameOfOwn() {
    plat::DebugLog("network: the host sent this machine to a game of its own\n");
    // Leaving closes the session: the host sees this player go, and nothing more of the
    // network game comes or goes.
    LeaveMultiplayer();
    SessionEnded(false);
    Game().TellPowerLost();
    Game().ReturnToTitle();
}

// --- typed messages ------------------------------------------------------------------------------

void TMultiplayerMgr::SendTypedMessage(const std::string& text, int32_t slots) {
    const int32_t local = LocalPlayerId();
    for (int16_t slot = 0; slot < kGreatPowerCount; ++slot) {
        const int32_t id = fPlayerIds[slot];
        if ((slots & (1 << slot)) == 0 || id == 0 || id == local) {
            continue;
        }
        NetMessage typed = Make(kMsgVerbose, KindInfo(kMsgVerbose).size, id);
        typed.PutString(kVerboseTextAt, kVerboseTextWidth, text.substr(0, kTypedMessageLimit));
        Send(typed, false);
    }
}
