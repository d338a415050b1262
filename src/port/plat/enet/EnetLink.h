#pragma once
// The network link over ENet (reliable, ordered UDP): one ENet host per machine, one
// channel, every frame a reliable packet. A hosting link also answers session probes on
// the game port + 1 (NetFrames.h), so joining machines on the local network can list it.

#include <cstdint>
#include <memory>

#include "port/plat/NetTransport.h"

namespace plat {

struct EnetLinkOptions {
    // The address the link's socket is bound to ("" = any): a hosting link listens there,
    // a joining one sends from there.
    std::string bindAddress;
    // A peer that answers nothing for this long is reported gone.
    std::uint32_t timeoutMs = 10000;
};

std::unique_ptr<NetLink> MakeEnetLink(const EnetLinkOptions& options = {});

} // namespace plat
