// The network transport's frames and its handshake: every decoder on the input, then a
// host and a client on the in-memory network, each fed frames cut from the input as if a
// peer had sent them (before and after the handshake).

#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kvfuzz::InputReader input(data, size);
    const std::uint8_t mode = input.Byte();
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
        raw->listen(7, 6, "fuzz");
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
