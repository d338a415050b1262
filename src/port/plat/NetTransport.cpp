/*
 * Runs a game session over a NetLink, with one machine as host and the others connected to it.
 * Calling service() moves the session on: it takes link events, feeds frames to the host's or the
 * client's handler, expires slow handshakes and lets the host challenge waiting connections.
 * Results go into events_, which poll() hands out one by one. role_ says which side this machine
 * plays, and peers_ holds the host's connections, where id 0 marks one not yet let in. host() and
 * join() first close the session that was open.
 */
#include "port/plat/NetTransport.h"

#include <algorithm>
#include <map>
#include <string>

namespace plat {

NetNonce MakeNonce() { return RandomArray<kNetNonceSize>(); }

NetTransport::NetTransport(std::unique_ptr<NetLink> link, const Clock* clock)
    : link_(std::move(link)), clock_(clock != nullptr ? clock : &ownClock_) {}

NetTransport::~NetTransport() { close(); }

bool NetTransport::host(const std::string& sessionName, const std::string& password, std::uint16_t port,
                        const NetCredentials& credentials) {
    close();
    ownKey_ = SigningPublicKey(credentials.secret);
    error_.clear();
    sessionName_ = sessionName.substr(0, kNetMaxSessionName);
    // The link is asked for more connections than the session has places, so that extra ones can
    // wait in peers_ until hearWaiting gets to them.
    if (!link_->listen(port, kNetSessionPlaces + kNetTurnAwayRoom, kNetLinkConnectionsPerAddress, sessionName_)) {
        return false;
    }
    passwordBytes_.assign(password.begin(), password.end());
    role_ = Role::kHost;
    localId_ = kNetHostId;
    // Ids count upwards and are not given out again within a session, so a message for a player
    // who has left cannot reach a later one.
    nextId_ = kNetHostId + 1;
    return true;
}

bool NetTransport::join(const std::string& address, std::uint16_t port, const std::string& password,
                        const NetCredentials& credentials) {
    close();
    credentials_ = credentials;
    ownKey_ = SigningPublicKey(credentials.secret);
    error_.clear();
    if (!link_->connect(address, port)) {
        return false;
    }
    passwordBytes_.assign(password.begin(), password.end());
    role_ = Role::kJoining;
    joinStartMs_ = nowMs();
    heardOut_ = false;
    return true;
}

std::vector<NetSessionInfo> NetTransport::findSessions(std::uint16_t port, std::uint32_t waitMs) {
    return link_->findSessions(port, waitMs);
}

void NetTransport::close() {
    // After lose() or the host's leaving, role_ is already kNone and the link already closed, so
    // it is not closed twice.
    if (role_ != Role::kNone) {
        link_->close();
    }
    role_ = Role::kNone;
    localId_ = 0;
    hostConnection_ = 0;
    peers_.clear();
    events_.clear();
    // Clearing a vector can leave its old bytes in memory, so they are overwritten first.
    Wipe(passwordBytes_);
    passwordBytes_.clear();
    Wipe(credentials_.secret);
    if (credentials_.oldKey) {
        Wipe(*credentials_.oldKey);
        credentials_.oldKey.reset();
    }
}

bool NetTransport::dropPlayer(std::uint32_t id) {
    // Id 0 must be stopped here: connectionOf(0) would find a connection still in its handshake.
    // The host's own id has no peer and fails below.
    if (role_ != Role::kHost || id == 0) {
        return false;
    }
    const std::uint32_t connection = connectionOf(id);
    if (connection == 0) {
        return false;
    }
    dropConnection(connection, LinkClose::kAfterSent);
    return true;
}

std::vector<std::uint32_t> NetTransport::players() const {
    std::vector<std::uint32_t> ids;
    if (!inSession()) {
        return ids;
    }
    ids.push_back(kNetHostId);
    // peers_ is filled on the host alone, so a client lists the host and itself, not the other
    // players.
    if (role_ == Role::kClient) {
        ids.push_back(localId_);
    }
    for (const auto& [connection, peer] : peers_) {
        if (peer.id != 0) {
            ids.push_back(peer.id);
        }
    }
    std::sort(ids.begin(), ids.end());
    return ids;
}

std::optional<NetPlayerProof> NetTransport::playerProof(std::uint32_t id) const {
    if (!inSession() || id == 0) {
        return std::nullopt;
    }
    // This machine keeps no hello of its own, so its proof carries the public key alone, with the
    // nonce and the old key's proof left zero.
    if (id == localId_) {
        NetPlayerProof own;
        own.key = ownKey_;
        return own;
    }
    for (const auto& [connection, peer] : peers_) {
        if (peer.id == id) {
            return peer.proof;
        }
    }
    return std::nullopt;
}

std::uint32_t NetTransport::connectionOf(std::uint32_t id) const {
    for (const auto& [connection, peer] : peers_) {
        if (peer.id == id) {
            return connection;
        }
    }
    return 0;
}

bool NetTransport::send(std::uint32_t to, std::span<const std::uint8_t> message) {
    if (!inSession() || message.empty() || message.size() > kNetMaxMessage || to == localId_) {
        return false;
    }
    if (role_ == Role::kClient) {
        return link_->send(hostConnection_, EncodeToHost(to, message));
    }
    if (to != 0) {
        const std::uint32_t connection = connectionOf(to);
        return connection != 0 && link_->send(connection, EncodeFromHost(localId_, to, message));
    }
    const auto frame = EncodeFromHost(localId_, 0, message);
    bool sent = true;
    for (const auto& [connection, peer] : peers_) {
        if (peer.id != 0) {
            // The send stands before `&& sent`, so one failed connection does not keep the frame
            // from the rest; the result is true only if each send worked.
            sent = link_->send(connection, frame) && sent;
        }
    }
    return sent;
}

void NetTransport::service() {
    NetLinkEvent event;
    // role_ is read again on every round because handling an event can end the session and close
    // the link.
    while (role_ != Role::kNone && link_->poll(event)) {
        switch (event.type) {
        case NetLinkEvent::Type::kConnected:
            if (role_ == Role::kHost) {
                welcomeConnection(event.connection, event.address);
            } else if (role_ == Role::kJoining) {
                hostConnection_ = event.connection;
            }
            break;
        case NetLinkEvent::Type::kFrame:
            if (role_ == Role::kHost) {
                handleHostFrame(event.connection, event.frame);
            } else if (event.connection == hostConnection_) {
                handleClientFrame(event.frame);
            }
            break;
        case NetLinkEvent::Type::kDisconnected:
            if (role_ == Role::kHost) {
                dropConnection(event.connection, LinkClose::kGone);
            } else if (role_ == Role::kClient) {
                NetEvent left;
                left.type = NetEvent::Type::kHostLeft;
                left.from = kNetHostId;
                events_.push_back(left);
                // The session ends at once, but kHostLeft stays in events_ for poll() to hand out.
                role_ = Role::kNone;
                localId_ = 0;
                link_->close();
            } else {
                lose("no session answered");
            }
            break;
        }
    }
    // Expiry runs before hearWaiting, so a place freed by a late connection can go to a waiting
    // one in the same call.
    expireHandshakes();
    if (role_ == Role::kHost) {
        hearWaiting();
    }
}

void NetTransport::welcomeConnection(std::uint32_t connection, const std::string& address) {
    // Counts connections from this address not yet let in, whether heard out or not. At the limit
    // the new one is cut without a frame, so one address cannot take up all the waiting room;
    // players already in do not count.
    const auto awaiting = std::count_if(peers_.begin(), peers_.end(), [&address](const auto& known) {
        return known.second.id == 0 && known.second.address == address;
    });
    if (static_cast<std::size_t>(awaiting) >= kNetAwaitingPerAddress) {
        link_->disconnectNow(connection);
        return;
    }
    Peer peer;
    peer.arrival = nextArrival_++;
    peer.sinceMs = nowMs();
    peer.address = address;
    peers_[connection] = peer;
}

// Gives free places to waiting connections, each by a challenge with a fresh nonce. The address
// with the fewest heard-out connections still in handshake goes first, then the earliest arrival.
// With one such connection from A and none from B, B's goes next even if another of A's came
// before it. The counts are made anew on each round because every choice changes them.
void NetTransport::hearWaiting() {
    for (;;) {
        // Every player was heard out once: the places held are those heard out.
        std::size_t held = 0;
        std::map<std::string, std::size_t> awaitedFrom;
        for (const auto& [connection, peer] : peers_) {
            held += peer.heardOut ? 1 : 0;
            awaitedFrom[peer.address] += peer.heardOut && peer.id == 0 ? 1 : 0;
        }
        if (held >= kNetSessionPlaces) {
            return;
        }
        std::map<std::uint32_t, Peer>::iterator next = peers_.end();
        for (auto it = peers_.begin(); it != peers_.end(); ++it) {
            const Peer& peer = it->second;
            const std::size_t heard = awaitedFrom[peer.address];
            if (peer.heardOut || heard >= kNetHelloPlacesPerAddress) {
                continue;
            }
            const std::size_t nextHeard = next == peers_.end() ? 0 : awaitedFrom[next->second.address];
            if (next == peers_.end() || heard < nextHeard || (heard == nextHeard && peer.arrival < next->second.arrival)) {
                next = it;
            }
        }
        if (next == peers_.end()) {
            return;
        }
        Peer& peer = next->second;
        peer.heardOut = true;
        // Time spent waiting for a place does not count against the time for answering: the limit
        // starts again with the challenge.
        peer.sinceMs = nowMs();
        peer.nonce = MakeNonce();
        NetChallenge challenge;
        challenge.nonce = peer.nonce;
        link_->send(next->first, EncodeChallenge(challenge));
    }
}

void NetTransport::expireHandshakes() {
    const std::uint64_t now = nowMs();
    if (role_ == Role::kJoining) {
        if (now - joinStartMs_ >= handshakeLimitMs_) {
            lose("the host did not let this machine in");
        }
        return;
    }
    if (role_ != Role::kHost) {
        return;
    }
    // Collected first, because dropConnection erases from peers_ and would invalidate the iterator
    // of a loop over it. A connection not yet heard out expires too, counted from its arrival.
    std::vector<std::uint32_t> late;
    for (const auto& [connection, peer] : peers_) {
        if (peer.id == 0 && now - peer.sinceMs >= handshakeLimitMs_) {
            late.push_back(connection);
        }
    }
    for (const std::uint32_t connection : late) {
        dropConnection(connection, LinkClose::kNow);
    }
}

bool NetTransport::poll(NetEvent& event) {
    if (events_.empty()) {
        return false;
    }
    event = std::move(events_.front());
    events_.pop_front();
    return true;
}

// Forgets a peer and closes its connection in the way asked; kGone leaves the link alone. An
// unknown connection is ignored, so a disconnect reported after a drop does not raise a second
// kLeft, and a connection that was not let in raises none at all.
void NetTransport::dropConnection(std::uint32_t connection, LinkClose close) {
    const auto found = peers_.find(connection);
    if (found == peers_.end()) {
        return;
    }
    const std::uint32_t id = found->second.id;
    peers_.erase(found);
    if (close == LinkClose::kAfterSent) {
        link_->disconnect(connection);
    } else if (close == LinkClose::kNow) {
        link_->disconnectNow(connection);
    }
    if (id != 0) {
        NetEvent left;
        left.type = NetEvent::Type::kLeft;
        left.from = id;
        events_.push_back(left);
    }
}

void NetTransport::handleHostFrame(std::uint32_t connection, std::span<const std::uint8_t> frame) {
    const auto found = peers_.find(connection);
    if (found == peers_.end()) {
        return;
    }
    // This reference stays valid while other peers are erased, as std::map promises, but not once
    // this connection is dropped; each refusal below therefore returns right after the drop.
    Peer& peer = found->second;
    if (peer.id == 0) {
        // The only frame a connection may send before it is let in is its hello, and only
        // once it has been heard out.
        const auto hello = DecodeHello(frame);
        if (!peer.heardOut || !hello || hello->magic != kNetMagic || hello->version != kNetProtocolVersion) {
            link_->send(connection, EncodeRefused(NetRefusal::kProtocol));
            dropConnection(connection, LinkClose::kAfterSent);
            return;
        }
        std::string password(passwordBytes_.begin(), passwordBytes_.end());
        const bool good = DigestsEqual(hello->proof, PasswordProof(peer.nonce, password));
        Wipe({reinterpret_cast<std::uint8_t*>(password.data()), password.size()});
        if (!good) {
            link_->send(connection, EncodeRefused(NetRefusal::kPassword));
            dropConnection(connection, LinkClose::kAfterSent);
            return;
        }
        // The key is proved over this connection's fresh nonce: a hello recorded from another
        // connection proves nothing here.
        if (!KeyProofGood(*hello, peer.nonce)) {
            link_->send(connection, EncodeRefused(NetRefusal::kKey));
            dropConnection(connection, LinkClose::kAfterSent);
            return;
        }
        // Stored only after the password and the signature hold, so joinCheck_ sees a key the
        // sender has proved. The old key's proof is kept as received, for ProofShowsKey to test.
        peer.proof = {hello->playerKey, peer.nonce, hello->oldKeyProof};
        if (joinCheck_ && !joinCheck_(peer.proof)) {
            link_->send(connection, EncodeRefused(NetRefusal::kClosed));
            dropConnection(connection, LinkClose::kAfterSent);
            return;
        }
        // players() counts the host but not this newcomer, whose id is still 0.
        if (players().size() >= static_cast<std::size_t>(kNetMaxPlayers)) {
            // A full session lets go of a player its room check names, or turns the newcomer
            // away.
            const std::uint32_t leaving = roomCheck_ ? roomCheck_() : 0;
            // An id of 0 is taken as nobody, since looking it up would match this newcomer or
            // another connection not yet let in.
            const std::uint32_t leavingConnection = leaving != 0 && leaving != kNetHostId ? connectionOf(leaving) : 0;
            if (leavingConnection == 0 || leavingConnection == connection) {
                link_->send(connection, EncodeRefused(NetRefusal::kFull));
                dropConnection(connection, LinkClose::kAfterSent);
                return;
            }
            // The kLeft this queues comes before the newcomer's kJoined, so the game sees the
            // place freed before it is filled again.
            dropConnection(leavingConnection, LinkClose::kAfterSent);
        }
        // A nonzero id is what lets the player in: from here on it is listed, gets relayed
        // messages and no longer expires.
        peer.id = nextId_++;
        link_->send(connection, EncodeWelcome({peer.id, kNetHostId, sessionName_}));
        NetEvent joined;
        joined.type = NetEvent::Type::kJoined;
        joined.from = peer.id;
        events_.push_back(joined);
        return;
    }
    auto envelope = DecodeToHost(frame);
    if (!envelope) {
        return; // not a message frame: ignored
    }
    const std::uint32_t from = peer.id;
    const std::uint32_t to = envelope->to;
    if (to != 0 && to != kNetHostId && connectionOf(to) == 0) {
        return; // nobody of that id
    }
    const Verdict verdict = arrivalCheck_ ? arrivalCheck_(from, to, envelope->message) : Verdict::kPassOn;
    if (verdict == Verdict::kDrop) {
        return;
    }
    // With kPassOn, a message from A to 0 goes to each player but A and is queued for the host as
    // well; one from A to B goes to B alone. Any verdict besides kPassOn and kDrop skips the relay
    // but still lets the host have what is addressed to it.
    if (to != kNetHostId && verdict == Verdict::kPassOn) {
        const auto out = EncodeFromHost(from, to, envelope->message);
        for (const auto& [other, known] : peers_) {
            if (known.id != 0 && known.id != from && (to == 0 || known.id == to)) {
                link_->send(other, out);
            }
        }
    }
    if (to == 0 || to == kNetHostId) {
        NetEvent message;
        message.type = NetEvent::Type::kMessage;
        message.from = from;
        message.to = to;
        // The move must come after the relay above, which reads the same bytes.
        message.data = std::move(envelope->message);
        events_.push_back(std::move(message));
    }
}

void NetTransport::handleClientFrame(std::span<const std::uint8_t> frame) {
    if (role_ == Role::kJoining) {
        if (const auto challenge = DecodeChallenge(frame)) {
            if (challenge->magic != kNetMagic || challenge->version != kNetProtocolVersion) {
                lose("the host runs another version");
                return;
            }
            // Heard out: the host has a place for this machine, which now has the limit
            // again to be let in.
            if (!heardOut_) {
                // Only the first challenge restarts the limit; a repeated one is answered but
                // gains no more time.
                heardOut_ = true;
                joinStartMs_ = nowMs();
            }
            std::string password(passwordBytes_.begin(), passwordBytes_.end());
            const NetHello hello = MakeHello(challenge->nonce, password, credentials_);
            Wipe({reinterpret_cast<std::uint8_t*>(password.data()), password.size()});
            link_->send(hostConnection_, EncodeHello(hello));
        } else if (const auto welcome = DecodeWelcome(frame)) {
            if (welcome->hostId != kNetHostId) {
                lose("the host answered out of turn");
                return;
            }
            role_ = Role::kClient;
            localId_ = welcome->playerId;
            sessionName_ = welcome->sessionName;
            NetEvent joined;
            joined.type = NetEvent::Type::kJoined;
            joined.from = localId_;
            events_.push_back(joined);
        } else if (const auto refused = DecodeRefused(frame)) {
            lose(*refused == NetRefusal::kPassword ? "wrong password"
                 : *refused == NetRefusal::kFull   ? "the session is full"
                 : *refused == NetRefusal::kClosed ? "the game has begun"
                 : *refused == NetRefusal::kKey    ? "the player key does not hold"
                                                   : "the host runs another version");
        } else {
            lose("the host answered out of turn");
        }
        return;
    }
    auto envelope = DecodeFromHost(frame);
    if (!envelope || envelope->from == localId_) {
        return;
    }
    if (envelope->to != 0 && envelope->to != localId_) {
        return; // not for this machine
    }
    NetEvent message;
    message.type = NetEvent::Type::kMessage;
    message.from = envelope->from;
    message.to = envelope->to;
    message.data = std::move(envelope->message);
    events_.push_back(std::move(message));
}

// Ends a join that failed: the reason goes both to error_ and into a kSessionLost event. Events
// queued before it are kept, and the role of kNone stops the loop in service().
void NetTransport::lose(const std::string& reason) {
    error_ = reason;
    link_->close();
    role_ = Role::kNone;
    localId_ = 0;
    hostConnection_ = 0;
    NetEvent lost;
    lost.type = NetEvent::Type::kSessionLost;
    lost.reason = reason;
    events_.push_back(lost);
}

} // namespace plat

namespace plat {

namespace {
NetLinkFactory& LinkFactory() {
    static NetLinkFactory factory;
    return factory;
}
} // namespace

void SetNetLinkFactory(NetLinkFactory factory) { LinkFactory() = std::move(factory); }

// Null when no factory is installed. NetTransport uses its link without testing it, so the caller
// must check before building one.
std::unique_ptr<NetLink> MakeNetLink() { return LinkFactory() ? LinkFactory()() : nullptr; }

} // namespace plat
