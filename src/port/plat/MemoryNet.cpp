/*
 * Joins links inside one process, with queues in place of sockets. The links made by one
 * MemoryNetwork share its table of listeners, keyed by port, and its table of connections, where
 * each connection has two entries, one per end, that name each other. Connecting, sending and
 * cutting push events straight onto the queue of the link concerned, and poll hands them out in
 * order.
 */
#include "port/plat/MemoryNet.h"

namespace plat {

// The network's tables hold plain pointers to links, so a link has to take itself out of them,
// through close, before it goes away.
class MemoryLink : public NetLink {
public:
    MemoryLink(std::shared_ptr<MemoryNetwork> network, std::string address)
        : network_(std::move(network)), address_(std::move(address)) {}
    ~MemoryLink() override { close(); }

    bool listen(std::uint16_t port, std::size_t maxConnections, std::size_t maxPerAddress,
                const std::string& sessionName) override {
        // Runs before the port is checked, so even a listen that fails ends the link's earlier
        // connections and drops its queued events.
        close();
        if (network_->listeners_.count(port) != 0) {
            error_ = "port in use";
            return false;
        }
        network_->listeners_[port] = this;
        port_ = port;
        maxConnections_ = maxConnections;
        maxPerAddress_ = maxPerAddress;
        sessionName_ = sessionName;
        return true;
    }

    // The address is ignored and the port alone picks the listener. The result is true in every
    // case; success or refusal is learned from poll.
    bool connect(const std::string& /*address*/, std::uint16_t port) override {
        close();
        const auto found = network_->listeners_.find(port);
        if (found == network_->listeners_.end()) {
            // Like a socket that never answers: the attempt fails at the next poll.
            events_.push_back({NetLinkEvent::Type::kDisconnected, 0, {}, {}});
            return true;
        }
        MemoryLink* server = found->second;
        // Refusal looks the same to the caller as a missing listener. With maxConnections_ at 2,
        // the third attempt finds a count of 2 and is turned away.
        if (server->connectionCount() >= server->maxConnections_ ||
            server->connectionsFrom(address_) >= server->maxPerAddress_) {
            events_.push_back({NetLinkEvent::Type::kDisconnected, 0, {}, {}});
            return true;
        }
        // Each end gets its own id. If the counter stands at 7, this link has 7 and the server 8,
        // stored as 7 -> {this, 8} and 8 -> {server, 7}.
        const std::uint32_t mine = network_->nextConnection_++;
        const std::uint32_t theirs = network_->nextConnection_++;
        network_->connections_[mine] = {this, theirs};
        network_->connections_[theirs] = {server, mine};
        events_.push_back({NetLinkEvent::Type::kConnected, mine, {}, {}});
        server->events_.push_back({NetLinkEvent::Type::kConnected, theirs, {}, address_});
        return true;
    }

    bool send(std::uint32_t connection, std::span<const std::uint8_t> frame) override {
        const auto found = network_->connections_.find(connection);
        // A link can send only on an id it owns; the id of the other end is refused.
        if (found == network_->connections_.end() || found->second.owner != this) {
            return false;
        }
        const std::uint32_t other = found->second.otherConnection;
        const auto target = network_->connections_.find(other);
        if (target == network_->connections_.end()) {
            return false;
        }
        ++network_->framesSent_;
        // The tap sees the frame before it is queued for the receiver.
        if (network_->tap_) {
            network_->tap_(frame);
        }
        // The event carries the receiver's own id for the connection. The bytes are copied,
        // because the span belongs to the caller and the event may wait in the queue long after
        // this call.
        target->second.owner->events_.push_back(
            {NetLinkEvent::Type::kFrame, other, std::vector<std::uint8_t>(frame.begin(), frame.end()), {}});
        return true;
    }

    void disconnect(std::uint32_t connection) override { network_->cut(connection); }

    bool poll(NetLinkEvent& event) override {
        if (events_.empty()) {
            return false;
        }
        event = std::move(events_.front());
        events_.pop_front();
        return true;
    }

    std::vector<NetSessionInfo> findSessions(std::uint16_t port, std::uint32_t /*waitMs*/) override {
        std::vector<NetSessionInfo> found;
        for (const auto& [listening, link] : network_->listeners_) {
            // Port 0 lists every listener; the search is immediate, so the wait time is not used.
            if (port == 0 || listening == port) {
                found.push_back({link->sessionName_, "memory", listening});
            }
        }
        return found;
    }

    void close() override {
        // The ids are gathered first, since cut erases from connections_ and would break a loop
        // running over it.
        std::vector<std::uint32_t> mine;
        for (const auto& [connection, endpoint] : network_->connections_) {
            if (endpoint.owner == this) {
                mine.push_back(connection);
            }
        }
        for (const std::uint32_t connection : mine) {
            network_->cut(connection);
        }
        if (port_ != 0 && network_->listeners_[port_] == this) {
            network_->listeners_.erase(port_);
        }
        port_ = 0;
        // Must come last: cut has just queued a disconnect event for this link as well, and
        // clearing drops it, so only the other ends hear of the close.
        events_.clear();
    }

    std::string lastError() const override { return error_; }

    std::size_t connectionCount() const {
        std::size_t count = 0;
        for (const auto& [connection, endpoint] : network_->connections_) {
            // Each end has its own entry, so counting the entries owned here counts every
            // connection once.
            count += endpoint.owner == this ? 1 : 0;
        }
        return count;
    }

    // The connections whose other end is a link at that address.
    std::size_t connectionsFrom(const std::string& address) const {
        std::size_t count = 0;
        for (const auto& [connection, endpoint] : network_->connections_) {
            if (endpoint.owner != this) {
                continue;
            }
            // The address is kept on the link and not in the entry, so it is reached through the
            // entry of the other end.
            const auto other = network_->connections_.find(endpoint.otherConnection);
            count += other != network_->connections_.end() && other->second.owner->address_ == address ? 1 : 0;
        }
        return count;
    }

    // Public because other code fills it: MemoryNetwork::cut pushes its disconnect events here.
    std::deque<NetLinkEvent> events_;

private:
    // Shared ownership keeps the tables alive for as long as any link may still have to close.
    std::shared_ptr<MemoryNetwork> network_;
    std::string address_;
    std::uint16_t port_ = 0;
    std::size_t maxConnections_ = 0;
    std::size_t maxPerAddress_ = 0;
    std::string sessionName_;
    std::string error_;
};

std::unique_ptr<NetLink> MemoryNetwork::makeLink(const std::string& address) {
    // shared_from_this requires the network itself to be held by a shared_ptr. Links without a
    // given address get numbered ones, so they do not count against each other's limit per
    // address.
    return std::make_unique<MemoryLink>(shared_from_this(),
                                        address.empty() ? "memory-" + std::to_string(nextAddress_++) : address);
}

void MemoryNetwork::cut(std::uint32_t connection) {
    const auto found = connections_.find(connection);
    // An id already cut is ignored, so cutting both ends of a connection in turn does no harm.
    if (found == connections_.end()) {
        return;
    }
    // Copied because the erase destroys the entry, while its owner and the other id are still
    // needed.
    const Endpoint mine = found->second;
    connections_.erase(found);
    mine.owner->events_.push_back({NetLinkEvent::Type::kDisconnected, connection, {}, {}});
    const auto other = connections_.find(mine.otherConnection);
    if (other != connections_.end()) {
        other->second.owner->events_.push_back({NetLinkEvent::Type::kDisconnected, mine.otherConnection, {}, {}});
        connections_.erase(other);
    }
}

} // namespace plat
