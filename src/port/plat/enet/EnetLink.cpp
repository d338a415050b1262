/*
 * Carries frames between machines over ENet, for the listening or the joining side. listen or
 * connect opens one host, and repeated calls to poll drive it, each handing out at most one event.
 * Callers know a peer by a number, which connections_ maps to ENet's peer; poll adds the entry on
 * connect, and a disconnect from either side removes it, so that what still arrives from that peer
 * finds no number. A listening link also holds a probe socket, which is answered from within poll.
 * findSessions uses a socket of its own and leaves the link's state alone.
 */
#include "port/plat/enet/EnetLink.h"

#include <enet/enet.h>

#include <chrono>
#include <cstring>
#include <map>
#include <mutex>

#include "port/plat/NetFrames.h"

namespace plat {

namespace {

// ENet is set up once for the process and left set up.
bool StartEnet() {
    static std::once_flag once;
    static bool started = false;
    // Callers that arrive together wait for the single attempt. Its outcome is kept, so a failed
    // start is not tried again.
    std::call_once(once, [] { started = enet_initialize() == 0; });
    return started;
}

// Owns the host and the probe socket; the peers belong to the host and are gone once it is
// destroyed. A null host_ means that the link is closed.
class EnetLink : public NetLink {
public:
    explicit EnetLink(const EnetLinkOptions& options) : options_(options) {}
    ~EnetLink() override { close(); }

    bool listen(std::uint16_t port, std::size_t maxConnections, std::size_t maxPerAddress,
                const std::string& sessionName) override {
        // The earlier host and probe socket go first, so that the same port can be bound again.
        close();
        if (!StartEnet()) {
            return fail("ENet could not start");
        }
        ENetAddress address{};
        address.host = ENET_HOST_ANY;
        if (!options_.bindAddress.empty() && enet_address_set_host_ip(&address, options_.bindAddress.c_str()) != 0) {
            return fail("bad address");
        }
        address.port = port;
        // One channel, and no bandwidth limit either way (the two zeros).
        host_ = enet_host_create(&address, maxConnections, 1, 0, 0);
        if (host_ == nullptr) {
            return fail("cannot listen on the port");
        }
        limitHost();
        // ENet keeps a peer for every connection request, finished or not: one address holds
        // no more of them than that.
        host_->duplicatePeers = maxPerAddress;
        sessionName_ = sessionName;
        port_ = port;
        // The session probe socket; without it the session just cannot be listed.
        probe_ = enet_socket_create(ENET_SOCKET_TYPE_DATAGRAM);
        if (probe_ != ENET_SOCKET_NULL) {
            ENetAddress probeAddress = address;
            probeAddress.port = static_cast<enet_uint16>(port + 1);
            enet_socket_set_option(probe_, ENET_SOCKOPT_REUSEADDR, 1);
            enet_socket_set_option(probe_, ENET_SOCKOPT_NONBLOCK, 1);
            if (enet_socket_bind(probe_, &probeAddress) != 0) {
                enet_socket_destroy(probe_);
                probe_ = ENET_SOCKET_NULL;
            }
        }
        return true;
    }

    bool connect(const std::string& where, std::uint16_t port) override {
        // Also sets port_ back to 0, which is how poll later knows this link as the joining side.
        close();
        if (!StartEnet()) {
            return fail("ENet could not start");
        }
        ENetAddress address{};
        if (enet_address_set_host(&address, where.c_str()) != 0) {
            return fail("unknown address");
        }
        address.port = port;
        // Sent from the link's own address when it has one, from any otherwise.
        ENetAddress own{};
        own.host = ENET_HOST_ANY;
        if (!options_.bindAddress.empty() && enet_address_set_host_ip(&own, options_.bindAddress.c_str()) != 0) {
            return fail("bad address");
        }
        host_ = enet_host_create(options_.bindAddress.empty() ? nullptr : &own, 1, 1, 0, 0);
        if (host_ == nullptr) {
            return fail("cannot open a socket");
        }
        limitHost();
        // This only starts the handshake, so true from connect does not mean connected. The
        // outcome comes from poll: kConnected with a number, or kDisconnected with number 0.
        ENetPeer* peer = enet_host_connect(host_, &address, 1, 0);
        if (peer == nullptr) {
            return fail("cannot connect");
        }
        timeOut(peer);
        return true;
    }

    bool send(std::uint32_t connection, std::span<const std::uint8_t> frame) override {
        ENetPeer* peer = peerOf(connection);
        if (peer == nullptr) {
            return false;
        }
        // ENet copies the bytes into the packet, so the frame need not outlive this call.
        ENetPacket* packet = enet_packet_create(frame.data(), frame.size(), ENET_PACKET_FLAG_RELIABLE);
        if (packet == nullptr) {
            return false;
        }
        // Once queued, the packet belongs to ENet; only a refused one is destroyed here.
        if (enet_peer_send(peer, 0, packet) != 0) {
            enet_packet_destroy(packet);
            return false;
        }
        // Sends now, without waiting for the next poll to service the host.
        enet_host_flush(host_);
        return true;
    }

    void disconnect(std::uint32_t connection) override {
        if (ENetPeer* peer = peerOf(connection)) {
            // Packets already queued are still delivered before the connection ends. The number is
            // forgotten at once, though, so send fails from here on and poll drops whatever the
            // peer still sends.
            enet_peer_disconnect_later(peer, 0);
            enet_host_flush(host_);
            forget(peer);
        }
    }

    // The peer is reset: its place is free at once, acknowledged or not.
    void disconnectNow(std::uint32_t connection) override {
        if (ENetPeer* peer = peerOf(connection)) {
            // ENet raises no event for a peer disconnected this way, so poll reports nothing and
            // the entry has to be removed here.
            forget(peer);
            enet_peer_disconnect_now(peer, 0);
        }
    }

    bool poll(NetLinkEvent& out) override {
        if (host_ == nullptr) {
            return false;
        }
        answerProbes();
        ENetEvent event;
        // A wait of 0 makes this return at once. The loop passes over events with nothing to
        // report and returns at the first that has something; the others wait for the next poll.
        while (enet_host_service(host_, &event, 0) > 0) {
            switch (event.type) {
            case ENET_EVENT_TYPE_CONNECT: {
                // Numbers start at 1, which leaves 0 to mean no connection.
                const std::uint32_t connection = nextConnection_++;
                connections_[connection] = event.peer;
                timeOut(event.peer);
                char address[64] = {};
                if (enet_address_get_host_ip(&event.peer->address, address, sizeof address) != 0) {
                    address[0] = '\0';
                }
                out = {NetLinkEvent::Type::kConnected, connection, {}, address};
                return true;
            }
            case ENET_EVENT_TYPE_RECEIVE: {
                const std::uint32_t connection = connectionOf(event.peer);
                // The frame is copied out because the packet is destroyed next, before the number
                // is tested, so that a dropped frame frees its packet too.
                std::vector<std::uint8_t> frame(event.packet->data, event.packet->data + event.packet->dataLength);
                enet_packet_destroy(event.packet);
                if (connection == 0) {
                    break; // a peer this link has let go of
                }
                out = {NetLinkEvent::Type::kFrame, connection, std::move(frame), {}};
                return true;
            }
            case ENET_EVENT_TYPE_DISCONNECT: {
                const std::uint32_t connection = connectionOf(event.peer);
                // A joining link reports a peer without a number, since that is how a failed
                // attempt shows. On a listening link there is nobody left to report.
                if (connection == 0 && !connecting()) {
                    break;
                }
                forget(event.peer);
                out = {NetLinkEvent::Type::kDisconnected, connection, {}, {}};
                return true;
            }
            case ENET_EVENT_TYPE_NONE:
                break;
            }
        }
        return false;
    }

    // Sends one probe and then blocks until waitMs has passed, even after an answer, because
    // several hosts may reply. Answers are listed as they come, without merging equal ones.
    std::vector<NetSessionInfo> findSessions(std::uint16_t port, std::uint32_t waitMs) override {
        std::vector<NetSessionInfo> found;
        if (!StartEnet()) {
            return found;
        }
        ENetSocket socket = enet_socket_create(ENET_SOCKET_TYPE_DATAGRAM);
        if (socket == ENET_SOCKET_NULL) {
            return found;
        }
        enet_socket_set_option(socket, ENET_SOCKOPT_BROADCAST, 1);
        enet_socket_set_option(socket, ENET_SOCKOPT_NONBLOCK, 1);
        ENetAddress target{};
        target.host = ENET_HOST_BROADCAST;
        if (!options_.bindAddress.empty()) {
            // A bound address takes the place of the broadcast address, so only that one address
            // is asked.
            enet_address_set_host_ip(&target, options_.bindAddress.c_str());
        }
        target.port = static_cast<enet_uint16>(port + 1);
        const auto probe = EncodeSessionProbe();
        ENetBuffer buffer{};
        // ENetBuffer has no const form; sending only reads the bytes.
        buffer.data = const_cast<std::uint8_t*>(probe.data());
        buffer.dataLength = probe.size();
        enet_socket_send(socket, &target, &buffer, 1);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
        for (;;) {
            const auto now = std::chrono::steady_clock::now();
            if (now >= deadline) {
                break;
            }
            enet_uint32 condition = ENET_SOCKET_WAIT_RECEIVE;
            // Rounded down to whole milliseconds: with 0.4 ms left the wait is 0, and the loop
            // spins until the deadline.
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count();
            if (enet_socket_wait(socket, &condition, static_cast<enet_uint32>(left)) != 0 ||
                (condition & ENET_SOCKET_WAIT_RECEIVE) == 0) {
                continue;
            }
            std::uint8_t bytes[64];
            ENetAddress from{};
            ENetBuffer in{};
            in.data = bytes;
            in.dataLength = sizeof bytes;
            const int got = enet_socket_receive(socket, &from, &in, 1);
            if (got <= 0) {
                continue;
            }
            if (const auto answer = DecodeSessionAnswer({bytes, static_cast<std::size_t>(got)})) {
                char name[64] = {};
                enet_address_get_host_ip(&from, name, sizeof name);
                // The host's address is taken from the datagram's sender; the other two fields
                // come from the decoded answer.
                found.push_back({answer->second, name, answer->first});
            }
        }
        enet_socket_destroy(socket);
        return found;
    }

    void close() override {
        if (probe_ != ENET_SOCKET_NULL) {
            enet_socket_destroy(probe_);
            probe_ = ENET_SOCKET_NULL;
        }
        if (host_ != nullptr) {
            // Peers are told before the host is destroyed, since their memory goes with it.
            // nextConnection_ is not reset, so a number from before does not name a new connection
            // when the link is opened again.
            for (const auto& [connection, peer] : connections_) {
                enet_peer_disconnect_now(peer, 0);
            }
            enet_host_destroy(host_);
            host_ = nullptr;
        }
        connections_.clear();
        port_ = 0;
    }

    std::string lastError() const override { return error_; }

private:
    // Keeps the reason and drops a half-opened host. Its callers have run close() first and have
    // no probe socket or connections yet, so the host is all there is to undo.
    bool fail(const std::string& why) {
        error_ = why;
        if (host_ != nullptr) {
            enet_host_destroy(host_);
            host_ = nullptr;
        }
        return false;
    }

    // A frame larger than the largest message and its envelope is refused by ENet itself.
    void limitHost() {
        host_->maximumPacketSize = kNetMaxMessage + 16;
        // Up to eight of the largest frames may wait for delivery per peer.
        host_->maximumWaitingData = 8 * (kNetMaxMessage + 16);
    }

    void timeOut(ENetPeer* peer) {
        const enet_uint32 limit = options_.timeoutMs;
        // With 10000 ms, a silent peer is given up between 5000 and 10000 ms and pinged every
        // 2500. The floor of 1 matters for tiny limits, because ENet takes 0 as a request for its
        // default.
        enet_peer_timeout(peer, 0, limit / 2 > 0 ? limit / 2 : 1, limit);
        // Pings often enough that a silent peer is noticed within the time-out.
        enet_peer_ping_interval(peer, limit / 4 > 0 ? limit / 4 : 1);
    }

    bool connecting() const { return port_ == 0; }

    void answerProbes() {
        if (probe_ == ENET_SOCKET_NULL) {
            return;
        }
        // At most eight datagrams are read per poll, so a burst of probes cannot hold up the
        // link's own events.
        for (int i = 0; i < 8; ++i) {
            std::uint8_t bytes[16];
            ENetAddress from{};
            ENetBuffer in{};
            in.data = bytes;
            in.dataLength = sizeof bytes;
            const int got = enet_socket_receive(probe_, &from, &in, 1);
            if (got <= 0) {
                return;
            }
            if (!IsSessionProbe({bytes, static_cast<std::size_t>(got)})) {
                continue;
            }
            auto answer = EncodeSessionAnswer(port_, sessionName_);
            ENetBuffer out{};
            out.data = answer.data();
            out.dataLength = answer.size();
            enet_socket_send(probe_, &from, &out, 1);
        }
    }

    ENetPeer* peerOf(std::uint32_t connection) const {
        const auto found = connections_.find(connection);
        return found == connections_.end() ? nullptr : found->second;
    }

    std::uint32_t connectionOf(const ENetPeer* peer) const {
        for (const auto& [connection, known] : connections_) {
            if (known == peer) {
                return connection;
            }
        }
        return 0;
    }

    // ENet uses a peer's slot again for a later connection, so a stale entry would give the
    // newcomer the old number.
    void forget(const ENetPeer* peer) {
        for (auto it = connections_.begin(); it != connections_.end(); ++it) {
            if (it->second == peer) {
                connections_.erase(it);
                return;
            }
        }
    }

    EnetLinkOptions options_;
    ENetHost* host_ = nullptr;
    ENetSocket probe_ = ENET_SOCKET_NULL;
    std::uint16_t port_ = 0;
    std::string sessionName_;
    std::map<std::uint32_t, ENetPeer*> connections_;
    std::uint32_t nextConnection_ = 1;
    std::string error_;
};

} // namespace

std::unique_ptr<NetLink> MakeEnetLink(const EnetLinkOptions& options) { return std::make_unique<EnetLink>(options); }

} // namespace plat
