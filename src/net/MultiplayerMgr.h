#pragma once
// The multiplayer manager: runs a network game on each machine. It knows which player
// plays which great-power slot, keeps every machine in step at the synchronising phases
// (each machine reports when it has finished a phase; the host collects the reports,
// sends the phase's results and then the go-ahead), and pumps received messages into its
// dispatcher, holding back the phase results and reports until a phase is synchronised.
//
// Trust: a received message has already been checked for size, kind and sender (TNetMgr);
// here a message that speaks for a slot must come from the player of that slot, and the
// phase-ending kinds only from the host. Anything else is refused, logged and dropped.

#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "framework/EventHandler.h"
#include "net/Lobby.h"
#include "net/NetMessage.h"
#include "net/NetMgr.h"
#include "services/Services.h"
#include "services/TurnEngine.h"

class TView;

inline constexpr int32_t kNetStateNone = NetFourCC("nada");
inline constexpr int32_t kNetStateSetup = NetFourCC("init");
inline constexpr int32_t kNetStateRunning = NetFourCC("goin");
// The most received messages that may wait for a synchronisation; a peer that sends more
// is let go (on a client, the session ends).
inline constexpr std::size_t kNetMaxDeferred = 1024;
// Saved names are read with this limit.
inline constexpr int32_t kNetNameLimit = 32;

// What the manager asks of the running game; the default answers from the turn engine and
// the great powers. Tests put in their own.
class INetGame {
public:
    virtual ~INetGame() = default;
    // Slot `slot` has a great power.
    virtual bool HasCountry(int16_t slot) const;
    // The great power of `slot` is played at another machine (a client's).
    virtual bool IsPlayedRemotely(int16_t slot) const;
    // The slot played at this machine; -1 none.
    virtual int16_t LocalSlot() const;
    // The phase machine goes on to its next phase.
    virtual void PostNextPhase();
    // A client's report of phase 2: its capital's tile and province name.
    virtual void CapitalSite(int16_t slot, int16_t& tile, std::string& provinceName) const;
    // This game ends and the program goes back to the title screen.
    virtual void ReturnToTitle();
    // The host starts carrying out the turn's war declarations; the last one sends the
    // go-ahead.
    virtual void StartWarDeclarations();
};

class TMultiplayerMgr : public TEventHandler, public IMultiplayerMgr, public INetListener {
    KV_DECLARE_CLASS(TMultiplayerMgr)

public:
    TMultiplayerMgr();
    ~TMultiplayerMgr() override;

    // Idle frequency, pumping on, slots empty and 'unas', no phase, a random local name;
    // makes the network manager.
    virtual void Initialize(int32_t idleFrequency);
    void Free() override;

    // The game the manager works on (not owned; null: the running game).
    void SetGame(INetGame* game) { fGame = game; }
    TNetMgr* NetMgr() { return fNetMgr.get(); }

    // --- sessions --------------------------------------------------------------------
    // Hosts a session named `gameName`; the game id is drawn from `clockSeconds` (never 0).
    bool HostGame(const std::string& gameName, uint32_t clockSeconds);
    bool JoinGame(const std::string& address);
    bool IsHost() const { return fNetMgr != nullptr && fNetMgr->IsHost(); }
    bool IsClient() const { return fNetMgr != nullptr && fNetMgr->IsJoined() && !fNetMgr->IsHost(); }
    // The lobby's slot table (issue of the lobby fills it through kinds 8 and 9).
    void SetSlotHolder(int16_t slot, int32_t id);
    int16_t SlotOfPlayer(int32_t id) const;
    int32_t SlotStatus(int16_t slot) const { return ValidSlot(slot) ? fStatus[slot] : 0; }
    int32_t State() const { return fState; }
    int32_t CurrentPhase() const { return fCurrentPhase; }
    int32_t SlowpokeMask() const { return fSlowpokes; }
    std::size_t DeferredCount() const { return fDeferred.size(); }
    const std::string& LocalName() const { return fLocalName; }
    // This machine's player name (a random one is drawn when a session starts without).
    void SetLocalName(const std::string& name) { fLocalName = fConfirmedName = name; }

    // --- the set-up and the lobby (net/Lobby.cpp) ----------------------------------------
    // The title's network choice: the manager idles with the application, the connection
    // screen 1509 is shown, state 'init'.
    void EnterMultiplayer();
    // Fills the connection screen's provider list; false (and the set-up left) when it
    // cannot be filled.
    bool ShowProviderList(INetSetupScreen& screen);
    // Stops idling with the application, network role 0, state 'nada'.
    void LeaveMultiplayer();
    // LeaveMultiplayer, then the title screen.
    void CancelSetup();
    // Picks provider `line` of the list; the game name is the session's name.
    bool ConnectProvider(int32_t line, bool hosting);
    // Hosts the session of the game name; network role host. The game id comes from the
    // clock, never 0.
    bool HostGame();
    // Joins a session (the player picks it; `address` empty: the sessions found nearby);
    // on success network role client and the lobby shown, else the local name goes back
    // to the confirmed one.
    bool JoinSession(const std::string& address);
    // The lobby opens (before the game): every row "( computer )", no "Begin Game"; a
    // client asks the host for the game's options.
    void EnterLounge(ILobbyView& lobby);
    // The lobby's way back: the connection screen again.
    void LeaveLounge();
    // The lobby goes away (its view is freed).
    void ForgetLounge(const ILobbyView& lobby);
    ILobbyView* Lounge() const { return fLounge; }
    // The host starts the game: the go-ahead to every machine and this one.
    void StartGame();
    // The host's lobby announces the host in its chosen slot.
    void AnnounceHost();
    // Asks the host for slot `slot`.
    void RequestSlot(int16_t slot);
    // The computer takes over great power `slot` for the rest of the game.
    void Dehumanize(int16_t slot);
    // Sends `text` (cut to kTypedMessageLimit) to the player of every slot in `slots`.
    void SendTypedMessage(const std::string& text, int32_t slots);
    // What the new-world screen of a host chose: its slot and its country name.
    void SetHostChoice(int16_t slot, const std::string& countryName);
    void SetGameName(const std::string& name) { fGameName = name; }
    const std::string& GameName() const { return fGameName; }
    void SetGameMode(int32_t mode) { fGameMode = mode; }
    int32_t GameMode() const { return fGameMode; }
    const std::string& ConfirmedName() const { return fConfirmedName; }
    int16_t HostSlot() const { return fHostSlot; }
    // A client asks the host for the game's options (the host answers with them and every
    // slot's holder).
    void RequestGameOptions();
    // Kinds 8 and 9.
    int32_t HandleSlotRequest(const NetMessage& message);
    int32_t HandleSlotAnnouncement(const NetMessage& message);

    // --- idle and the pump -------------------------------------------------------------
    // Services the network on every pass (so peers stay connected while the pump is off),
    // then pumps, then idles the idle view.
    int32_t DoIdle(int32_t phase) override;
    void SetIdleView(TEventHandler* view, bool set);
    void PumpMessages() override;
    bool IsMessagePumping() const override { return fPumpEnabled; }
    void SetMessagePumping(bool on) override { fPumpEnabled = on; }
    static bool IsDeferrable(const NetMessage& message);
    // 1 handled, 0 not.
    int32_t HandleMessage(const NetMessage& message);

    // --- synchronisation ---------------------------------------------------------------
    void BeginPhase(int32_t phase, int32_t resumePhase) override;
    int32_t ResumePhase() const override { return fResumePhase; }
    void FinishPhase() override;
    void PlayerReported(int16_t slot);
    void AllReported();
    void SendGoAhead() override;
    void JediMindTrick();

    // --- senders -----------------------------------------------------------------------
    void SendNewGame() override;
    void SendTradeManager() override {}
    void SendDealResults(bool toHost, int16_t buyer, int16_t seller, int16_t units, int32_t price,
                         int16_t commodity, bool clearOrder) override;
    void SendChangeMaster(int16_t country, int16_t power, int16_t how) override;
    void SendGubernatorialCouncil() override {}
    void SendGameControl(int32_t code, int32_t value, int16_t slot);

    // --- the slots ---------------------------------------------------------------------
    int32_t GameId() const override { return fGameId; }
    int32_t SlotHolder(int16_t slot) const override { return ValidSlot(slot) ? fPlayerIds[slot] : 0; }
    int32_t LocalPlayerId() const override { return fNetMgr != nullptr ? fNetMgr->LocalPlayerId() : 0; }
    std::string SlotPlayerName(int16_t slot) const override { return ValidSlot(slot) ? fSecondNames[slot] : ""; }
    void SetSendingSuspended(bool suspended) override { fSendingSuspended = suspended; }

    void WriteRecord(TStream& stream) override;
    void ReadRecord(TStream& stream) override;

    // --- the network manager's listener ------------------------------------------------
    // A client let in while its lobby stands asks for the game's options then.
    void PlayerJoined(int32_t id) override;
    void PlayerLeft(int32_t id) override;
    // A client whose host has left goes back to the title: nobody takes the host's place.
    void SessionEnded(bool hostLeft) override;
    void MessageRefused(int32_t from, NetRefusal why) override;

private:
    static bool ValidSlot(int16_t slot) { return slot >= 0 && slot < kGreatPowerCount; }
    INetGame& Game() const;
    NetMessage Make(int32_t kind, std::size_t size, int32_t destination) const;
    void Send(NetMessage& message, bool loopBack);
    void SendSlowpokes();
    void SendPlayerStatus();
    void DeferMessage(NetMessage message);
    // Hands a message to the dispatcher.
    void Dispatch(const NetMessage& message);
    // A message that speaks for `slot` must come from that slot's player (or this machine).
    bool SpeaksFor(const NetMessage& message, int16_t slot) const;
    void LetGo(int32_t id);
    // Idles with the application (installed once) or not.
    void IdleWithApplication(bool on);
    // Player `id` of `slot` left: in the lobby the slot is free again, in a running game
    // the computer takes the power over.
    void PlayerGone(int16_t slot, int32_t id);
    // Slot `slot` is held by player `id` (0 nobody): to every player and this machine.
    void Announce(int16_t slot, int32_t id, const std::string& name, const std::string& second);

    std::unique_ptr<TNetMgr> fNetMgr;
    INetGame* fGame = nullptr;
    TEventHandler* fIdleView = nullptr;
    int32_t fPlayerIds[kGreatPowerCount] = {};
    int32_t fGameId = 0;
    bool fPumpEnabled = true;
    std::deque<NetMessage> fDeferred;
    std::string fGameName;
    std::string fPlayerNames[kGreatPowerCount];
    std::string fSecondNames[kGreatPowerCount];
    std::string fLocalName;
    std::string fConfirmedName;
    int32_t fStatus[kGreatPowerCount] = {};
    int32_t fState = kNetStateNone;
    int8_t fHostSlot = -1;
    int32_t fGameMode = 0;
    int32_t fReserved = 0;
    int32_t fSlowpokes = 0;
    int32_t fResumePhase = -1;
    int32_t fCurrentPhase = -1;
    bool fSendingSuspended = false;
    INetSetupScreen* fSetupScreen = nullptr;
    ILobbyView* fLounge = nullptr;
    int32_t fProvider = 0;
    bool fOptionsRequested = false;
};
