#pragma once
// For the length of a test: a fresh host manager over the loop is in use and is the
// loop's input sink; the previous manager comes back afterwards and the loop is left
// without a sink.

#include "port/plat/EventLoop.h"
#include "port/plat/Hosts.h"

namespace plat {

class ScopedHosts {
public:
    explicit ScopedHosts(EventLoop& loop);
    ~ScopedHosts();
    ScopedHosts(const ScopedHosts&) = delete;
    ScopedHosts& operator=(const ScopedHosts&) = delete;

    HostManager& manager() { return manager_; }

private:
    EventLoop& loop_;
    HostManager manager_;
    HostManager* previous_;
};

} // namespace plat
