#pragma once
// The network manager: the game's side of the transport. It hosts or joins a session,
// sends messages (looping them back to this machine through a local queue when asked),
// and hands over received messages only after they are checked for size, kind and
// sender; the header's sender and destination are replaced with the transport's.
// Player arrivals and departures and a lost session are passed to a listener.

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/Object.h"
#include "net/NetMessage.h"
#include "port/plat/NetTransport.h"

// Half an hour: a person's turn on the map may take long, but not that long.
inline constexpr uint32_t kDefaultSyncWaitSeconds = 30 * 60;

// The session password every machine uses unless its settings name another: a fixed
// four-letter word, so that any two copies of the game can meet. It is proved by challenge
// and response and never crosses the wire.
inline constexpr const char* kDefaultSessionPassword = "kalv";

// What the program's settings give a network game ([Network] Port and Password); an empty
// password means an open session.
struct NetworkSettings {
    uint16_t port = 29170;
    std::string password = kDefaultSessionPassword;
    // This player's credentials (NetFrames.h): the secret of its key pair, kept from game
    // to game so that a loaded game knows its players again (all zero: each manager draws
    // one of its own), and the key an older program kept, for the games it saved.
    plat::NetCredentials credentials{};
    // How long the host waits at a synchronisation for players who have not reported once
    // every other machine has, before the computer takes their powers over; 0 waits for
    // ever.
    uint32_t syncWaitSeconds = kDefaultSyncWaitSeconds;
};
NetworkSettings& NetSettings();

// The player texts of the network.
inline constexpr const char* kNetSessionLostText = "Sayeth the Network: Session Lost";
inline constexpr const char* kNetHostLeftText = "Sayeth the Network: Host Has Left the Building";
inline constexpr const char* kNetNoGamesText = "No games found to join.";
inline constexpr const char* kNetChooserCaption = "Kalvenor - Pick a Game to Join";

// How long a join looks for sessions on the local network before the player chooses.
inline constexpr uint32_t kNetListingMs = 1000;

// The most messages of one sender that may wait to be received. On the host a player that
// floods past it is dropped; on a client the host's flood ends the session, while another
// client's (passed on by the host) only loses its messages.
inline constexpr std::size_t kNetMaxWaiting = 4096;

class INetListener {
public:
    virtual ~INetListener() = default;
    virtual void PlayerJoined(int32_t /*id*/) {}
    virtual void PlayerLeft(int32_t /*id*/) {}
    // The session broke (hostLeft: on a client, the host went away).
    virtual void SessionEnded(bool /*hostLeft*/) {}
    // A message was refused (size, kind, sender or a field); it is dropped.
    virtual void MessageRefused(int32_t /*from*/, NetRefusal /*why*/) {}
};

class TNetMgr : public TObject {
    KV_DECLARE_CLASS(TNetMgr)

public:
    TNetMgr();
    ~TNetMgr() override;

    // The ways to reach other machines, as the connection screen lists them.
    static const std::vector<std::string>& Providers();
    // Picks a provider and keeps the session name (cut to 32 bytes). False for an index
    // outside the list, or when the program has no network link.
    bool ConnectProvider(int32_t index, const std::string& sessionName);

    // Hosts the session named at ConnectProvider; this machine becomes player 1.
    bool HostGame(const std::string& playerName, const std::string& password, uint16_t port,
                  const plat::NetCredentials& credentials = {});
    // Starts joining the session at `address`; Service reports the outcome (IsJoined, or
    // SessionEnded). With no address the sessions on the local network are looked for
    // during kNetListingMs and the player picks one in the session chooser; "No games found
    // to join." when there are none. False when nothing was found or chosen, or the join
    // could not start.
    bool JoinGame(const std::string& address, uint16_t port, const std::string& playerName,
                  const std::string& password, const plat::NetCredentials& credentials = {});
    // Ends the session; the main window's title goes back to what it was before.
    void Close();

    // Sends to the message's destination (0 every other player, -1 the host, an id), with
    // the sender field set to this machine's id and a copy to the loop-back queue when
    // `loopBack` is set or the destination is this machine. False when it could not go.
    bool Send(NetMessage& message, bool loopBack);
    // Services the transport: call on every idle pass, pumping or not.
    void Service();
    // The next message: loop-back first, then the network's; nothing when none waits.
    std::optional<NetMessage> Receive();

    // The text shown for a failure ("Network Error: <name>"; "A network error has
    // occured" for one without a name).
    static std::string ErrorText(const std::string& name);
    void ReportError(const std::string& name);

    void SetListener(INetListener* listener) { fListener = listener; }
    // Asks the player for a line of text (the prompt, the text offered and answered); false
    // when nothing was typed. A join asks this way for a host's address.
    using TextPrompt = std::function<bool(const std::string& prompt, std::string& text)>;
    void SetTextPrompt(TextPrompt prompt) { fTextPrompt = std::move(prompt); }
    // The host's judgement of a client's message as it arrives (NetTransport's arrival
    // check), once it is checked for size, kind and sender; a message that fails those is
    // kept, so that it is refused and logged when received.
    using Verdict = plat::NetTransport::Verdict;
    using ArrivalCheck = std::function<Verdict(int32_t from, const NetMessage& message)>;
    void SetArrivalCheck(ArrivalCheck check) { fArrivalCheck = std::move(check); }
    // The messages received and not yet taken.
    std::size_t Waiting() const { return fLoopBack.size() + fReceived.size(); }
    // Whether the host lets in a machine that proved that player key (every machine when
    // unset).
    using JoinCheck = plat::NetTransport::JoinCheck;
    void SetJoinCheck(JoinCheck check) { fJoinCheck = std::move(check); }
    // The player a full session lets go for a newcomer (0: none; NetTransport's room check).
    using RoomCheck = plat::NetTransport::RoomCheck;
    void SetRoomCheck(RoomCheck check) { fRoomCheck = std::move(check); }
    // The clock the transport and the waits of the game are timed by (not owned; null: the
    // machine's steady clock). Taken when the transport is made.
    void SetClock(const plat::Clock* clock) { fClock = clock; }
    uint64_t NowMs() const { return fClock != nullptr ? fClock->nowMs() : fOwnClock.nowMs(); }
    // What player `id` proved of its key (see NetTransport::playerProof).
    std::optional<plat::NetPlayerProof> PlayerProof(int32_t id) const;
    // The host lets a player go (flooding, or a message it may not send).
    void DropPlayer(int32_t id);
    // The main window's title: "Host 1", "Client 3". It is set on the window when this
    // machine hosts, and when a join has been let in.
    std::string Title() const;

    bool IsHost() const { return fTransport != nullptr && fTransport->isHost(); }
    bool IsJoined() const { return fTransport != nullptr && fTransport->inSession(); }
    int32_t LocalPlayerId() const;
    // Whether player `id` is in the session (this machine's included).
    bool IsPlayer(int32_t id) const;
    int32_t HostId() const;
    // The session's name: on a client that has joined, the name the host gave it.
    const std::string& SessionName() const;
    plat::NetTransport* Transport() { return fTransport.get(); }

private:
    bool Open();
    // Shows this machine's role in the main window's title, and the title before again.
    void ShowTitle();
    void RestoreTitle();

    std::unique_ptr<plat::NetTransport> fTransport;
    std::deque<NetMessage> fLoopBack;
    std::deque<NetMessage> fReceived;
    std::map<int32_t, std::size_t> fWaiting; // fReceived's messages by sender
    std::string fSessionName;
    // The window's title before this machine's role was shown in it; empty: not shown.
    std::optional<std::string> fTitleBefore;
    plat::SystemClock fOwnClock;
    const plat::Clock* fClock = nullptr;
    JoinCheck fJoinCheck;
    RoomCheck fRoomCheck;
    int32_t fProvider = -1;
    INetListener* fListener = nullptr;
    ArrivalCheck fArrivalCheck;
    TextPrompt fTextPrompt;
};
