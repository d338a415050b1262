#pragma once
// The network transport: the machines of one game session and the messages between them.
//
// One machine hosts a session and the others join it (a star: a client talks to the host
// only). The host gives every player an id: its own is 1, each joining player the next
// number, never one used before in the session. A message goes reliably and in order to
// one player or to every other player; a client's message to every other player goes to
// the host, which judges it as it arrives (its arrival check): the host delivers it to
// itself and passes it on to the other clients stamped with the client's true id, keeps
// it to itself, or drops it. Ids in received messages are always the transport's, never
// what a sender wrote.
//
// A joining machine answers the host's challenge with a proof keyed with the session
// password and its player key's signature of the challenge (NetFrames.h); neither the
// password nor the key's secret crosses the wire, and the transport never writes them
// anywhere. The host keeps each player's proof (its public key); its join check may then
// still turn the machine away (a game that has begun takes back only its own players). A
// full session makes room for a newcomer only when the host's room check names a player
// to let go (one that holds no place in the game).
//
// The host hears a connection out (sends it the challenge) while the session has a place
// for it and its address has fewer than kNetHelloPlacesPerAddress connections heard out;
// any other connection waits its turn, unchallenged, and is heard out as soon as a place
// frees, those of the address with the fewest heard out first, in order of coming. A
// connection heard out keeps its place for the whole handshake limit: one that has said
// nothing never takes the place of another, so a slow player is not pushed out, and
// silent connections from one address hold at most kNetHelloPlacesPerAddress places.
//
// The transport runs over a link (a backend: ENet over UDP, or the in-memory network of
// the tests) that moves whole frames between connections. service() must be called
// often (the program calls it on every idle pass), or peers time out.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "port/plat/Clock.h"
#include "port/plat/NetFrames.h"

namespace plat {

inline constexpr int kNetMaxPlayers = 7;
// How long each step of the handshake may take: the host lets go of a connection it has not
// heard out, or that has not proved the password since it was heard out, within the limit;
// a joining machine gives up on a host that has not heard it out, or has not let it in since,
// within the limit.
inline constexpr std::uint64_t kNetHandshakeLimitMs = 5000;
inline constexpr std::uint32_t kNetHostId = 1;
// Connections a host takes beyond its players, for machines still in the handshake: a full
// session may still hear a newcomer out and make room for it.
inline constexpr std::size_t kNetHandshakeRoom = 4;
// The places of the session: its players other than the host, and the handshake room.
inline constexpr std::size_t kNetSessionPlaces = kNetMaxPlayers - 1 + kNetHandshakeRoom;
// How many connections of one address the host hears out at once (has challenged, and
// awaits their hello from).
inline constexpr std::size_t kNetHelloPlacesPerAddress = 2;
// How many connections of one address the host keeps before their hello, heard out or
// waiting their turn: a full game's players behind one address may all connect at once. A
// further connection from that address is let go as it comes.
inline constexpr std::size_t kNetAwaitingPerAddress = kNetMaxPlayers - 1;
// The connections the link takes beyond the session's places: room for those waiting their
// turn and those the host is letting go, enough that a handful of addresses cannot fill it.
inline constexpr std::size_t kNetTurnAwayRoom = 54;
// The connections the link takes from one address, whatever their state (the link's own
// unfinished connection requests too): a full game's players and the handshake room.
inline constexpr std::size_t kNetLinkConnectionsPerAddress = kNetSessionPlaces;

// What a link reports: a connection came up, a frame arrived on it, or it went down (the
// other side left, or went silent for longer than the link's time-out).
struct NetLinkEvent {
    enum class Type { kConnected, kFrame, kDisconnected };
    Type type = Type::kFrame;
    std::uint32_t connection = 0;
    std::vector<std::uint8_t> frame;
    // kConnected on a listening link: the other end's address (no port), what the host
    // counts the places awaiting a hello by.
    std::string address;
};

// A session a joining machine can pick.
struct NetSessionInfo {
    std::string name;
    std::string address;
    std::uint16_t port = 0;
};

// A backend: moves whole frames, reliably and in order, between this machine and its
// connections. Connection ids are the link's own (non-zero).
class NetLink {
public:
    virtual ~NetLink() = default;
    // Accepts up to `maxConnections` connections on the port, and no more than
    // `maxPerAddress` of them from one address; the session name is what the link may
    // advertise to machines looking for sessions.
    virtual bool listen(std::uint16_t port, std::size_t maxConnections, std::size_t maxPerAddress,
                        const std::string& sessionName) = 0;
    // Starts connecting to the address; kConnected or kDisconnected follows.
    virtual bool connect(const std::string& address, std::uint16_t port) = 0;
    virtual bool send(std::uint32_t connection, std::span<const std::uint8_t> frame) = 0;
    // Closes the connection once what was sent on it has gone.
    virtual void disconnect(std::uint32_t connection) = 0;
    // Closes the connection at once, sending nothing more: its place is free again now,
    // whatever the other end does.
    virtual void disconnectNow(std::uint32_t connection) { disconnect(connection); }
    // Services the link; the next event, or false when there is none now.
    virtual bool poll(NetLinkEvent& event) = 0;
    // The sessions advertised on the local network, looked for during `waitMs`.
    virtual std::vector<NetSessionInfo> findSessions(std::uint16_t port, std::uint32_t waitMs) = 0;
    virtual void close() = 0;
    // The last failure, as a short name ("" when none).
    virtual std::string lastError() const { return {}; }
};

struct NetEvent {
    enum class Type {
        kMessage,     // `data` from player `from`, addressed to `to` (0 = every other player)
        kJoined,      // player `from` joined (on a client: this machine was let in, `from` = its id)
        kLeft,        // player `from` left or went silent
        kSessionLost, // the session could not be joined or the connection to it broke
        kHostLeft,    // on a client: the host left
    };
    Type type = Type::kMessage;
    std::uint32_t from = 0;
    std::uint32_t to = 0;
    std::vector<std::uint8_t> data;
    std::string reason; // kSessionLost: why
};

class NetTransport {
public:
    // What the host does with a client's message as it arrives: passes it on to the other
    // players it is addressed to (and takes it itself when it is addressed to the host or
    // to everyone), takes it itself only, or drops it.
    enum class Verdict { kPassOn, kKeep, kDrop };
    using ArrivalCheck = std::function<Verdict(std::uint32_t from, std::uint32_t to, std::span<const std::uint8_t>)>;
    // Decides whether the host lets in a machine that proved the password, by what it
    // proved of its player key.
    using JoinCheck = std::function<bool(const NetPlayerProof& proof)>;
    // Asked when the session is full and a machine that would be let in arrives: the player
    // to let go in its place, or 0 to turn the newcomer away.
    using RoomCheck = std::function<std::uint32_t()>;

    // `clock` times the handshake (not owned; null: the machine's steady clock). Real
    // sockets want real time, so the program leaves it null even when its loop runs on a
    // virtual clock.
    explicit NetTransport(std::unique_ptr<NetLink> link, const Clock* clock = nullptr);
    ~NetTransport();

    // Hosts a session (name cut to 32 bytes). This machine becomes player 1.
    bool host(const std::string& sessionName, const std::string& password, std::uint16_t port,
              const NetCredentials& credentials = {});
    // Starts joining; kJoined (with this machine's id) or kSessionLost follows.
    bool join(const std::string& address, std::uint16_t port, const std::string& password,
              const NetCredentials& credentials = {});
    std::vector<NetSessionInfo> findSessions(std::uint16_t port, std::uint32_t waitMs);
    void close();
    // The host lets a player go (it is then reported left). False on a client or for an
    // unknown id.
    bool dropPlayer(std::uint32_t id);

    // Sends to player `to`, or with 0 to every other player. False when not in a session,
    // when the message is empty or larger than kNetMaxMessage, or the addressee is unknown.
    bool send(std::uint32_t to, std::span<const std::uint8_t> message);
    // Services the link and handles its frames; call it on every idle pass.
    void service();
    // The next event, or false when there is none.
    bool poll(NetEvent& event);

    void setArrivalCheck(ArrivalCheck check) { arrivalCheck_ = std::move(check); }
    void setJoinCheck(JoinCheck check) { joinCheck_ = std::move(check); }
    void setRoomCheck(RoomCheck check) { roomCheck_ = std::move(check); }
    void setHandshakeLimitMs(std::uint64_t ms) { handshakeLimitMs_ = ms; }

    bool isHost() const { return role_ == Role::kHost; }
    bool inSession() const { return role_ == Role::kHost || role_ == Role::kClient; }
    std::uint32_t localId() const { return localId_; }
    std::uint32_t hostId() const { return inSession() ? kNetHostId : 0; }
    // What player `id` proved of its player key (the host knows every player's, a client
    // its own public key); nothing for an unknown id.
    std::optional<NetPlayerProof> playerProof(std::uint32_t id) const;
    const std::string& sessionName() const { return sessionName_; }
    // The players in the session, this machine's included (host only; a client knows the
    // host and itself).
    std::vector<std::uint32_t> players() const;
    std::string lastError() const { return error_.empty() ? link_->lastError() : error_; }

private:
    enum class Role { kNone, kHost, kJoining, kClient };
    struct Peer {
        std::uint32_t id = 0;  // 0 until the handshake is done
        bool heardOut = false; // challenged (else waiting its turn)
        NetNonce nonce{};
        NetPlayerProof proof{};
        std::uint64_t arrival = 0; // the order of coming
        std::uint64_t sinceMs = 0; // when it came; once heard out, when it was challenged
        std::string address;
    };

    void handleHostFrame(std::uint32_t connection, std::span<const std::uint8_t> frame);
    void handleClientFrame(std::span<const std::uint8_t> frame);
    // How a connection let go is closed at the link: not (it is gone already), once what
    // was sent on it has gone (a refusal), or at once.
    enum class LinkClose { kGone, kAfterSent, kNow };
    void dropConnection(std::uint32_t connection, LinkClose close);
    void lose(const std::string& reason);
    std::uint32_t connectionOf(std::uint32_t id) const;
    std::uint64_t nowMs() const { return clock_->nowMs(); }
    // Lets go of connections that have taken too long over their step of the handshake.
    void expireHandshakes();
    // A connection came to the host: kept, to be heard out in its turn, unless its address
    // already has kNetAwaitingPerAddress connections before their hello (then let go at once).
    void welcomeConnection(std::uint32_t connection, const std::string& address);
    // Hears out waiting connections while the session has places for them: each time the
    // one whose address has the fewest heard out (fewer than kNetHelloPlacesPerAddress),
    // the first come among equals.
    void hearWaiting();

    std::unique_ptr<NetLink> link_;
    SystemClock ownClock_;
    const Clock* clock_;
    std::uint64_t handshakeLimitMs_ = kNetHandshakeLimitMs;
    std::uint64_t joinStartMs_ = 0; // when joining began; once heard out, when challenged
    bool heardOut_ = false;
    std::uint64_t nextArrival_ = 0;
    Role role_ = Role::kNone;
    std::uint32_t localId_ = 0;
    std::uint32_t nextId_ = 2;
    std::uint32_t hostConnection_ = 0;
    std::string sessionName_;
    std::vector<std::uint8_t> passwordBytes_;
    std::map<std::uint32_t, Peer> peers_; // by connection
    std::deque<NetEvent> events_;
    ArrivalCheck arrivalCheck_;
    JoinCheck joinCheck_;
    RoomCheck roomCheck_;
    NetCredentials credentials_{};
    NetPlayerKey ownKey_{};
    std::string error_;
};

// A random nonce from the machine's random source.
NetNonce MakeNonce();

} // namespace plat

namespace plat {

// The link the program's network games use: the program installs the ENet one at
// start-up, a test an in-memory one. Without a factory, MakeNetLink answers null.
using NetLinkFactory = std::function<std::unique_ptr<NetLink>()>;
void SetNetLinkFactory(NetLinkFactory factory);
std::unique_ptr<NetLink> MakeNetLink();

} // namespace plat
