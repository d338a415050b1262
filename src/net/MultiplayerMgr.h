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
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "framework/EventHandler.h"
#include "net/Lobby.h"
#include "net/NetAdmission.h"
#include "net/NetMessage.h"
#include "net/NetMgr.h"
#include "net/NetStreams.h"
#include "services/Services.h"
#include "services/TurnEngine.h"

class TView;
struct TCouncilTables;

inline constexpr int32_t kNetStateNone = NetFourCC("nada");
inline constexpr int32_t kNetStateSetup = NetFourCC("init");
inline constexpr int32_t kNetStateRunning = NetFourCC("goin");
// The most received messages that may wait for a synchronisation; a peer that sends more
// is let go (on a client, the session ends).
inline constexpr std::size_t kNetMaxDeferred = 1024;
// The most messages of one player that may wait at the host for a synchronisation (a turn's
// report is a handful); a player that sends more is let go.
inline constexpr std::size_t kNetMostDeferredPerPlayer = 64;
// What the host takes from one player between two synchronisations (from one phase's start
// or go-ahead to the next): messages in all, messages it passes on to other players, news,
// and requests that the host answers to everyone or with several messages (a slot, the game
// options). A player past one of them floods and is let go before more of it reaches
// anyone; a real turn stays far below them.
inline constexpr int32_t kNetMostPerTurn = 4096;
inline constexpr int32_t kNetMostPassedOnPerTurn = 512;
// And the bytes of them: in all (a turn's report with its rosters is well under a
// megabyte), and passed on to other players (news, a town or two, typed messages).
inline constexpr int64_t kNetMostBytesPerTurn = int64_t{4} << 20;
inline constexpr int64_t kNetMostPassedOnBytesPerTurn = int64_t{256} << 10;
inline constexpr int32_t kNetMostNewsPerTurn = 256;
inline constexpr int32_t kNetMostRequestsPerTurn = 128;
// A player whose messages are refused this often between two synchronisations sends
// nothing the game can use, and is let go as well.
inline constexpr int32_t kNetMostRefusedPerTurn = 128;
// The most typed messages that wait while one is shown; more are dropped.
inline constexpr std::size_t kNetMostTypedWaiting = 4;
// A peer whose stream messages could not be read this many times is let go.
inline constexpr int32_t kNetMostBrokenStreams = 3;
// Saved names are read with this limit.
inline constexpr int32_t kNetNameLimit = 32;
// A player that holds no great power keeps its place in a full session this long after it
// came in (time to pick one in the lobby, or to take back its own in a loaded game); after
// that a newcomer takes its place.
inline constexpr uint64_t kNetSlotlessGraceMs = 60'000;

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
    // The program quits (the application's quit request, as the main window's close box).
    virtual void QuitProgram();
    // The host starts carrying out the turn's war declarations; the last one sends the
    // go-ahead.
    virtual void StartWarDeclarations();
    // The host resolves the turn's diplomacy: the computer powers' foreign policy, then
    // every power's grants, contacts, declarations and offers (an offer to a power played
    // elsewhere goes to its player).
    virtual void ResolveDiplomacy();
    // The slot table changed (a lobby shows it again); nothing by default.
    virtual void SlotsChanged() {}
    // What a joining player is told of the game: the world's name and the difficulty.
    virtual std::string WorldName() const;
    virtual int32_t Difficulty() const;
    // A client was told the game's difficulty: every rule of its game plays at it.
    virtual void SetDifficulty(int32_t difficulty);
    // A client's game options arrived: a loaded game opens this machine's own copy
    // (`copyName`, "cli_" and the game id, in the user data folder; false when there is
    // no such copy or it could not be read, the running game kept), a random world is
    // generated from its name. The world is generated by the simulation's fresh per-game
    // managers (the world's name is its seed, so every machine gets the host's world).
    virtual bool OpenClientCopy(const std::string& copyName);
    virtual void GenerateWorld(const std::string& worldName);
    // The host asked every client to save the game as this machine's own copy (`copyName`,
    // "cli_" and the game id), in the user data folder; false when it was not written.
    virtual bool SaveClientCopy(const std::string& copyName);
    // A typed message from the player of `slot` (-1: a player who holds no slot, shown
    // without arms) named `sender`. The default shows it as a notice.
    virtual void ShowTypedMessage(int16_t slot, const std::string& sender, const std::string& text);
    // Tells this machine's player something about the session (the view manager's
    // message).
    virtual void TellPlayer(const std::string& text);
    // The host has taken this machine's power and sent it to a game of its own: a ruler
    // not told yet of losing power (the host found it first) is told now, with the
    // high-score screen and its notice, as the city phase tells it.
    virtual void TellPowerLost();
};

// What the host tells every player when the computer takes over a power whose player did
// not report in time (the power's name in place of %s).
inline constexpr const char* kNetNoAnswerText = "%s did not answer in time: the computer plays it from now on.";

// Kind 39 (NetCouncil.cpp): the council vote's tables as a message, and read back.
NetMessage MakeCouncilMessage(const TCouncilTables& tables);
TCouncilTables ReadCouncilMessage(const NetMessage& message);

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
    // The questions a received message is judged by (not owned; null: the running game).
    void SetRules(INetRules* rules) { fRules = rules; }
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
    // The computer takes over great power `slot` for the rest of the game. On the host the
    // slot's player (not the host's own) is sent to a game of its own ('newg'), and nothing
    // it sends afterwards is taken.
    void Dehumanize(int16_t slot);
    // Sends `text` (cut to kTypedMessageLimit) to the player of every slot in `slots`.
    void SendTypedMessage(const std::string& text, int32_t slots);
    // What the new-world screen of a host chose: its slot, and its country's name, which
    // becomes both its local name and its confirmed name.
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
    // 1 handled, 0 not. A message its sender may not send is refused (logged, nothing
    // changes) and counts as handled.
    int32_t HandleMessage(const NetMessage& message);
    // Typed messages waiting to be shown (at most kNetMostTypedWaiting).
    std::size_t TypedWaiting() const { return fTyped.size(); }
    // Shows the typed messages waiting, one after the other (the pump is off meanwhile).
    void ShowTypedMessages();
    // The deal the host offered to the buyer of `slot` (open until its answer arrives).
    const NetOfferedDeal& OfferedDeal(int16_t slot) const { return fOffered[ValidSlot(slot) ? slot : 0]; }
    // The slots claimed in this session (bit per slot).
    int32_t ClaimedSlots() const { return fClaimedSlots; }
    // The slots of a loaded game whose players have not come back yet (bit per slot).
    int32_t SlotsAwaitingRejoin() const { return fRejoinSlots; }
    // The slots of a loaded game still to be taken back whose kept key the proof shows.
    int32_t RejoinableSlots(const plat::NetPlayerProof& proof) const;
    // Whether the host lets in a machine that proved this player key: while the lobby is
    // open, anyone; once the game runs (begun, or loaded), only a player of the loaded game
    // coming back to a slot of its own.
    bool MayJoin(const plat::NetPlayerProof& proof) const;
    // The player a full session lets go to let a newcomer in: of the players that hold no
    // great power and came in at least kNetSlotlessGraceMs ago, the one that came first;
    // 0 when there is none (the newcomer is turned away).
    int32_t RoomForNewcomer() const;

    // --- synchronisation ---------------------------------------------------------------
    void BeginPhase(int32_t phase, int32_t resumePhase) override;
    int32_t ResumePhase() const override { return fResumePhase; }
    void FinishPhase() override;
    void PlayerReported(int16_t slot);
    // The host's slot and every power the computer plays here have reported (their offers
    // are answered at this machine).
    void ReportPowersRunHere();
    void AllReported();
    void SendGoAhead() override;
    void JediMindTrick();

    // --- senders -----------------------------------------------------------------------
    void SendNewGame() override;
    void SendSaveCopies() override;
    void SendRegionsRebuilt() override;
    void SendTradeManager() override;
    void SendChangeProvinceOwner(int16_t province, int16_t owner) override;
    void SendTown(TTown& town) override;
    void SendTurnStartEvent(int16_t power, int32_t kind, int16_t tile, int16_t winner) override;
    void SendNewsTreatyEvent(int16_t kind, int16_t a, int16_t b) override;
    void SendNewsShortageEvent(int16_t power, int16_t country, int16_t commodity) override;
    void SendNewsMiscEvent(int16_t country, int32_t subKind) override;
    void SendNewsEvent(int16_t power, const TDiplomacyNewsEvent& event) override;
    // Kinds 35 and 36: the shared fields of a tile's or a province's record, to every
    // player.
    void SendTileNews(int16_t tile) override;
    void SendProvinceNews(int16_t province) override;
    void SendDealResults(bool toHost, int16_t buyer, int16_t seller, int16_t units, int32_t price,
                         int16_t commodity, bool clearOrder) override;
    void SendChangeMaster(int16_t country, int16_t power, int16_t how) override;
    // Kind 39: the council vote's tables and the scores, to every player (NetCouncil.cpp).
    void SendGubernatorialCouncil() override;
    void SendGameControl(int32_t code, int32_t value, int16_t slot);
    // A deal offered to a person's buyer, to every machine and this one; on the host the
    // offer stays open for the buyer's answer.
    void SendTradeOffer(int16_t buyer, int16_t seller, int16_t units, int16_t price, int16_t commodity);
    // Kind 20: `amount` added to `country`'s cash, to that power's player.
    void SendMoneyGram(int16_t country, int32_t amount);
    // Kind 22: an offer `code` from `from` received by `power`, to its player.
    void SendDiplomacyOffer(int16_t power, int16_t code, int16_t from);
    // Kind 23: this machine's power answers its offer `offer`, to the host.
    void SendDiplomacyResponse(int16_t power, bool accepted, int16_t offer);
    // Kind 15: `slot` has done the phase, to the host.
    void SendReport(int16_t slot);
    // Kind 24: every power's diplomacy actions, grants and trade policies, to every player.
    void SendAllOvertures();
    // Kinds 42..44: the navy, army and civilian rosters of power `slot` (-1 every country)
    // to `to` (-2 every player, -1 the host).
    void SendRosters(int16_t to, int16_t slot);
    // Kind 21: the accounts of `slot`'s power, to the host (`toHost`, a client's own power)
    // or to that slot's player.
    void SendBankStatement(bool toHost, int16_t slot);
    // Kind 25: this machine's own power (`slot`) at the end of its turn on the map, to the
    // host: its merchant ships, warehouse, this turn's trade orders and its policies. It is
    // also this machine's report of the phase.
    void SendStateOfTheNation(int16_t slot);
    // Kind 2: the diplomacy matrices to every player, whole, as a 16-bit hunk.
    void SendDiplomacyMatrices();
    // Kind 11: every country's capital tile (-1 none), capital province name and display
    // name, to every player.
    void SendCapitalSites();
    // Kinds 35 and 36 after the kick-off: for each great power with a capital, the tile news
    // of its capital's neighbours (NE to NW, those on the map), of the capital itself and
    // the province news of its province.
    void SendCapitalNews();
    // Kind 37: every battle report the army manager holds, oldest first, to every player.
    void SendBattleReports();
    // A stream message (kinds 42..46, NetStreams.h) to slot `slot`'s player; -2 every
    // player, -1 the host.
    void SendStream(int32_t kind, int16_t slot, const NetStreamObject& object);
    // How many of a peer's stream messages could not be read; past kNetMostBrokenStreams
    // the host lets the peer go.
    int32_t BrokenStreams(int32_t id) const;

    // --- the slots ---------------------------------------------------------------------
    int32_t GameId() const override { return fGameId; }
    int32_t SlotHolder(int16_t slot) const override { return ValidSlot(slot) ? fPlayerIds[slot] : 0; }
    int32_t LocalPlayerId() const override { return fNetMgr != nullptr ? fNetMgr->LocalPlayerId() : 0; }
    std::string SlotPlayerName(int16_t slot) const override { return ValidSlot(slot) ? fSecondNames[slot] : ""; }
    void SetSendingSuspended(bool suspended) override { fSendingSuspended = suspended; }

    void WriteRecord(TStream& stream) override;
    void ReadRecord(TStream& stream) override;
    SlotKeys SavedSlotKeys() const override;
    // After a load the ids of the saved session mean nothing: every slot is free until its
    // player comes back ('repo', which this machine sends for its own slot); on the host
    // the slots people held wait for players of the same keys.
    void GameRestored(const SlotKeys* keys) override;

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
    // A message of the kind's size to the player of `slot`; nothing when nobody plays it.
    std::optional<NetMessage> MakeToSlot(int32_t kind, int16_t slot) const;
    // Tile or province news to every player: the phase at +24, the index at +28.
    NetMessage MakeRecordNews(int32_t kind, int16_t index) const;
    void Send(NetMessage& message, bool loopBack);
    void SendSlowpokes();
    void SendPlayerStatus();
    void DeferMessage(NetMessage message);
    // Hands a message to the dispatcher.
    void Dispatch(const NetMessage& message);
    // A message that speaks for `slot` must come from that slot's player (or this machine).
    bool SpeaksFor(const NetMessage& message, int16_t slot) const;
    void LetGo(int32_t id);
    // Counts a message of player `id` arriving at the host (passedOn: one to pass on to
    // other players), and its bytes; past a limit the player is marked to be let go and
    // false is answered.
    bool Tally(int32_t id, const NetMessage& message, bool passedOn);
    // The host's judgement of a client's message as it arrives: passed on to the other
    // players (only what they may receive from a client, and what the host would take
    // itself), kept by the host, or dropped (a flooder's: the player is let go at the next
    // pump, before more of it reaches anyone).
    TNetMgr::Verdict Judge(int32_t from, const NetMessage& message);
    // Starts the next count of what each player sends.
    void ClearTallies();
    // The host's wait for players who have not reported: past the setting's limit, the
    // computer takes their powers over (as when their players leave) and everyone is told.
    void WatchTheWait();
    // The slots played at other machines may send their accounts (until the statement
    // comes): at the go-ahead before a turn's map, and after a load.
    void OpenStatements();
    // Whether the game has begun here (started, or loaded): no new player comes in.
    bool GameUnderWay() const { return fState == kNetStateRunning || fLoadedGame || fJoinsClosed; }
    // A new session starts: nothing of the last one's loaded game, counts or waits stays.
    void ForgetSessionState();
    // Idles with the application (installed once) or not.
    void IdleWithApplication(bool on);
    // Player `id` of `slot` left: in the lobby the slot is free again, in a running game
    // the computer takes the power over.
    void PlayerGone(int16_t slot, int32_t id);
    // 'newg' from the host: it drives this machine's game no more. The machine leaves the
    // session, its player is told of a power lost, and a game of its own begins.
    void LeaveForGameOfOwn();
    // Whether the host's loaded game still waits for its players to come back: from the
    // load until its first go-ahead.
    bool WaitsForItsPlayers() const { return IsHost() && fLoadedGame && fState != kNetStateRunning; }
    // Player `id` of a loaded game's `slot` left while the game waits for its players: the
    // slot is free and waits for a player of its key again (it takes it back with 'repo').
    void SlotWaitsAgain(int16_t slot, int32_t id);
    // Slot `slot` is held by player `id` (0 nobody): to every player and this machine.
    void Announce(int16_t slot, int32_t id, const std::string& name, const std::string& second);
    // What this machine knows of a message's sender, for AdmitMessage.
    NetAdmitContext AdmitContext(const NetMessage& message) const;
    const INetRules& Rules() const;
    // The kinds that change the game itself (NetHandlers.cpp).
    int32_t HandleGameMessage(const NetMessage& message);
    void HandleDealResults(const NetMessage& message);
    void HandleTradeOffer(const NetMessage& message);
    void HandleGameControl(const NetMessage& message);
    void HandleStream(const NetMessage& message);
    // Kind 39 at a client: the host's council tables, taken whole or not at all.
    void HandleCouncil(const NetMessage& message);
    // Kind 21: the accounts stored into the slot's power; kind 25 (host): the sender's
    // power takes its state and the slot has reported. Values a power cannot hold refuse
    // the whole message.
    void HandleBankStatement(const NetMessage& message);
    void HandleStateOfTheNation(const NetMessage& message);
    // Kind 10: founds the capital a client reported on its own land; false (nothing
    // founded) for a tile that is not the reporting power's.
    bool FoundReportedCapital(const NetMessage& message);
    void HandleOptionsRequest(const NetMessage& message);
    void HandleGameOptions(const NetMessage& message);
    void HandleTypedMessage(const NetMessage& message);

    std::unique_ptr<TNetMgr> fNetMgr;
    INetGame* fGame = nullptr;
    INetRules* fRules = nullptr;
    NetOfferedDeal fOffered[kGreatPowerCount];
    int32_t fClaimedSlots = 0;
    std::map<int32_t, int32_t> fBrokenStreams; // by sender id
    struct TypedMessage {
        int16_t slot;
        std::string sender;
        std::string text;
    };
    std::deque<TypedMessage> fTyped;
    bool fShowingTyped = false;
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
    plat::NetCredentials fCredentials{};
    // Each slot's player key (kind none: none); on the host, that of the player given the
    // slot. Saved after the records, so that a loaded game knows its players again.
    SlotKeys fSlotKeys{};
    // When each player came into the session (host; the loop's clock), by id.
    std::map<int32_t, uint64_t> fJoinedAtMs;
    // The players the host sent to a game of their own (host; kept for the session, so
    // that what they sent before leaving is left aside whenever it is taken).
    std::set<int32_t> fReleased;
    int32_t fRejoinSlots = 0;
    bool fLoadedGame = false;
    bool fJoinsClosed = false; // the host has begun the game
    // Slots whose accounts (kind 21) the host takes now: from the go-ahead before the
    // turn's map until the statement came (bit per slot).
    int32_t fStatementsOpen = 0;
    struct Tallies {
        int32_t taken = 0;
        int32_t passedOn = 0;
        int32_t news = 0;
        int32_t requests = 0;
        int32_t refused = 0;
        int64_t bytes = 0;
        int64_t passedOnBytes = 0;
    };
    std::map<int32_t, Tallies> fTallies; // by player id
    std::set<int32_t> fFlooders;         // players to let go at the next pump
    std::optional<uint64_t> fWaitingSince;
};
