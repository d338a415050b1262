// The network transport's frames and its handshake: every decoder on the input, then a
// host and a client on the in-memory network, each fed frames cut from the input as if a
// peer had sent them (before and after the handshake). With the mode's bit 2, a crowd of
// raw peers from three addresses comes and goes at a host as the input says, saying hello,
// sending frames or nothing, while the host's clock runs: the host never hears more than
// kNetHelloPlacesPerAddress connections of one address out at a time, nor more than its
// places hold beside its players, and lets in no more than its players.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "port/plat/Clock.h"
#include "port/plat/MemoryNet.h"
#include "port/plat/NetFrames.h"
#include "port/plat/NetTransport.h"

namespace {

void DecodeAll(std::span<const std::uint8_t> frame) {
    (void)plat::FrameType(frame);
    (void)plat::DecodeChallenge(frame);
    (void)plat::DecodeHello(frame);
    (void)plat::DecodeWelcome(frame);
    (void)plat::DecodeRefused(frame);
    (void)plat::DecodeToHost(frame);
    (void)plat::DecodeFromHost(frame);
    (void)plat::DecodeSessionAnswer(frame);
    (void)plat::IsSessionProbe(frame);
}

void Drain(plat::NetTransport& machine) {
    machine.service();
    plat::NetEvent event;
    while (machine.poll(event)) {
    }
}

// One of the crowd: a bare link, and what it has heard on its connection now.
struct Member {
    std::unique_ptr<plat::NetLink> link;
    int address = 0;
    std::uint32_t connection = 0;
    std::optional<plat::NetChallenge> challenge;
    bool welcomed = false;
    bool open = false;
    void poll() {
        plat::NetLinkEvent event;
        while (link->poll(event)) {
            if (event.type == plat::NetLinkEvent::Type::kConnected) {
                connection = event.connection;
            } else if (event.type == plat::NetLinkEvent::Type::kDisconnected) {
                open = false;
                challenge.reset();
                welcomed = false;
            } else if (const auto asked = plat::DecodeChallenge(event.frame)) {
                challenge = asked;
            } else {
                welcomed = welcomed || plat::DecodeWelcome(event.frame).has_value();
            }
        }
    }
};

void Crowd(kvfuzz::InputReader& input) {
    constexpr int kAddresses = 3;
    constexpr std::size_t kMost = 12;
    plat::VirtualClock clock(1000);
    auto network = plat::MemoryNetwork::Create();
    plat::NetTransport host(network->makeLink(), &clock);
    host.host("fuzz", "pw", 7);
    std::vector<Member> crowd;
    while (!input.Empty()) {
        const std::uint8_t op = input.Byte();
        Member* member = crowd.empty() ? nullptr : &crowd[input.Byte() % crowd.size()];
        switch (op % 5) {
        case 0:
            if (crowd.size() < kMost) {
                const int address = input.Byte() % kAddresses;
                Member& joining = crowd.emplace_back();
                joining.link = network->makeLink("crowd-" + std::to_string(address));
                joining.address = address;
                joining.open = joining.link->connect("memory", 7);
            } else if (member != nullptr && !member->open) {
                member->open = member->link->connect("memory", 7);
            }
            break;
        case 1:
            if (member != nullptr && member->challenge) {
                member->link->send(member->connection,
                                   plat::EncodeHello(plat::MakeHello(member->challenge->nonce, "pw", {})));
            }
            break;
        case 2:
            if (member != nullptr) {
                const auto frame = input.Take(input.Byte());
                member->link->send(member->connection, frame);
            }
            break;
        case 3:
            if (member != nullptr) {
                member->link->close();
                member->open = false;
                member->challenge.reset();
                member->welcomed = false;
            }
            break;
        default:
            clock.advance(std::uint64_t{input.Byte()} * 20);
            break;
        }
        Drain(host);
        std::size_t heard[kAddresses] = {};
        std::size_t players = 1;
        for (Member& each : crowd) {
            each.poll();
            heard[each.address] += each.open && each.challenge && !each.welcomed ? 1 : 0;
            players += each.open && each.welcomed ? 1 : 0;
        }
        std::size_t heardInAll = 0;
        for (const std::size_t count : heard) {
            if (count > plat::kNetHelloPlacesPerAddress) std::abort();
            heardInAll += count;
        }
        if (heardInAll + players - 1 > plat::kNetSessionPlaces) std::abort();
        if (players != host.players().size() || players > static_cast<std::size_t>(plat::kNetMaxPlayers)) std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kvfuzz::InputReader input(data, size);
    const std::uint8_t mode = input.Byte();
    if ((mode & 4) != 0) {
        Crowd(input);
        return 0;
    }
    auto network = plat::MemoryNetwork::Create();
    // A raw peer (a bare link) sends what the input holds to a real machine: a host it
    // joins (answering the challenge first when the mode's low bit is set), or a client
    // that joins it.
    auto raw = network->makeLink();
    plat::NetTransport machine(network->makeLink());
    std::uint32_t connection = 0;
    plat::NetLinkEvent event;
    if ((mode & 2) == 0) {
        machine.host("fuzz", "pw", 7);
        raw->connect("memory", 7);
        Drain(machine);
        while (raw->poll(event)) {
            if (event.type == plat::NetLinkEvent::Type::kConnected) connection = event.connection;
            if (const auto challenge = plat::DecodeChallenge(event.frame); challenge && (mode & 1) != 0) {
                raw->send(connection, plat::EncodeHello(plat::MakeHello(challenge->nonce, "pw", {})));
            }
        }
    } else {
        raw->listen(7, 6, 6, "fuzz");
        machine.join("memory", 7, "pw");
        while (raw->poll(event)) {
            if (event.type == plat::NetLinkEvent::Type::kConnected) connection = event.connection;
        }
        if ((mode & 1) != 0) {
            plat::NetChallenge challenge;
            raw->send(connection, plat::EncodeChallenge(challenge));
            raw->send(connection, plat::EncodeWelcome({2, 1, "fuzz"}));
        }
    }
    Drain(machine);
    while (!input.Empty()) {
        const std::size_t length = input.Byte();
        const auto frame = input.Take(length);
        DecodeAll(frame);
        raw->send(connection, frame);
        Drain(machine);
        while (raw->poll(event)) {
        }
    }
    return 0;
}
