#pragma once
// An in-memory network for tests: links made on one MemoryNetwork reach each other by
// port number, with no sockets. Frames wait in the receiver's queue until it polls. A
// test can cut a connection, which each side sees as the other going silent.

#include <cstdint>
#include <deque>
#include <functional>
#include <span>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "port/plat/NetTransport.h"

namespace plat {

class MemoryLink;

class MemoryNetwork : public std::enable_shared_from_this<MemoryNetwork> {
public:
    static std::shared_ptr<MemoryNetwork> Create() { return std::shared_ptr<MemoryNetwork>(new MemoryNetwork()); }
    // A new link on this network, at `address` (what a host it connects to sees); an
    // empty one gives the link an address of its own ("memory-" and a number).
    std::unique_ptr<NetLink> makeLink(const std::string& address = {});
    // Cuts a connection (either end's id): both ends report kDisconnected at their next
    // poll, as when a peer goes silent.
    void cut(std::uint32_t connection);
    // Frames sent so far (every link), for tests that look at the wire.
    std::size_t framesSent() const { return framesSent_; }
    // Sees every frame as it is sent.
    void setTap(std::function<void(std::span<const std::uint8_t>)> tap) { tap_ = std::move(tap); }

private:
    friend class MemoryLink;
    MemoryNetwork() = default;
    struct Endpoint {
        MemoryLink* owner = nullptr;
        std::uint32_t otherConnection = 0;
    };
    std::uint32_t nextConnection_ = 1;
    std::uint32_t nextAddress_ = 1;
    std::map<std::uint16_t, MemoryLink*> listeners_;
    std::map<std::uint32_t, Endpoint> connections_;
    std::size_t framesSent_ = 0;
    std::function<void(std::span<const std::uint8_t>)> tap_;
};

} // namespace plat
