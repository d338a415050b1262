#pragma once
// The network manager: the game's side of the transport. It hosts or joins a session,
// sends messages (looping them back to this machine through a local queue when asked),
// and hands over received messages only after they are checked for size, kind and
// sender; the header's sender and destination are replaced with the transport's.
// Player arrivals and departures and a lost session are passed to a listener.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/Object.h"
#include "net/NetMessage.h"
#include "port/plat/NetTransport.h"

// The session password every machine uses unless its settings name another: a fixed
// four-letter word, so that any two copies of the game can meet. It is proved by challenge
// and response and never crosses the wire.
inline constexpr const char* kDefaultSessionPassword = "kalv";

// What the program's settings give a network game ([Network] Port and Password); an empty
// password means an open session.
struct NetworkSettings {
    uint16_t port = 29170;
    std::string password = kDefaultSessionPassword;
};
NetworkSettings& NetSettings();

// The player texts of the network.
inline constexpr const char* kNetSessionLostText = "Sayeth the Network: Session Lost";
inline constexpr const char* kNetHostLeftText = "Sayeth the Network: Host Has Left the Building";
inline constexpr const char* kNetNoGamesText = "No games found to join.";
inline constexpr const char* kNetChooserCaption = "Kalvenor - Pick a Game to Join";

// How long a join looks for sessions on the local network before the player chooses.
inline constexpr uint32_t kNetListingMs = 1000;

// The most messages that may wait to be received; a peer that floods past it is dropped.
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
    bool HostGame(const std::string& playerName, const std::string& password, uint16_t port);
    // Starts joining the session at `address`; Service reports the outcome (IsJoined, or
    // SessionEnded). With no address the sessions on the local network are looked for
    // during kNetListingMs and the player picks one in the session chooser; "No games found
    // to join." when there are none. False when nothing was found or chosen, or the join
    // could not start.
    bool JoinGame(const std::string& address, uint16_t port, const std::string& playerName,
                  const std::string& password);
    // The sessions on the local network (looked for during `waitMs`).
    std::vector<plat::NetSessionInfo> FindSessions(uint16_t port, uint32_t waitMs);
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
    // A further check the host makes before it passes a client's message on to the other
    // clients (the message is already checked for size, kind and sender).
    using RelayCheck = std::function<bool(int32_t from, const NetMessage& message)>;
    void SetRelayCheck(RelayCheck check) { fRelayCheck = std::move(check); }
    // The host lets a player go (flooding, or a message it may not send).
    void DropPlayer(int32_t id);
    // The main window's title: "Host 1", "Client 3". It is set on the window when this
    // machine hosts, and when a join has been let in.
    std::string Title() const;

    bool IsHost() const { return fTransport != nullptr && fTransport->isHost(); }
    bool IsJoined() const { return fTransport != nullptr && fTransport->inSession(); }
    int32_t LocalPlayerId() const;
    int32_t HostId() const;
    const std::string& SessionName() const { return fSessionName; }
    plat::NetTransport* Transport() { return fTransport.get(); }

private:
    bool Open();
    void ShowTitle() const;

    std::unique_ptr<plat::NetTransport> fTransport;
    std::deque<NetMessage> fLoopBack;
    std::deque<NetMessage> fReceived;
    std::string fSessionName;
    int32_t fProvider = -1;
    INetListener* fListener = nullptr;
    RelayCheck fRelayCheck;
    TextPrompt fTextPrompt;
};
