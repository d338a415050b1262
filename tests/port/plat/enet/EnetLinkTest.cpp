// The transport over real ENet sockets on 127.0.0.1: a host and two clients join, get
// their ids, exchange and relay messages, keep the size cap; a silent client is reported
// left, and a client that keeps servicing its socket stays; connections that never say
// hello, and connection requests never finished, lock no one out. Each wait is for what it
// awaits, with a bound as a guard.

#include <gtest/gtest.h>

#include <enet/enet.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <future>
#include <thread>
#include <vector>

#include "port/plat/NetFrames.h"
#include "port/plat/NetTransport.h"
#include "port/plat/enet/EnetLink.h"

namespace enet_link_test {

namespace {

using plat::NetEvent;
using plat::NetTransport;

// Long enough for a loaded machine under the sanitizers, short enough to wait out.
constexpr std::uint32_t kTimeoutMs = 1500;

std::unique_ptr<NetTransport> Machine() {
    plat::EnetLinkOptions options;
    options.bindAddress = "127.0.0.1";
    options.timeoutMs = kTimeoutMs;
    return std::make_unique<NetTransport>(plat::MakeEnetLink(options));
}

// A port of its own per test program run, away from the usual one.
std::uint16_t Port() { return static_cast<std::uint16_t>(31000 + (::getpid() % 2000) * 2); }

// Services the machines until `done` or the deadline; true when done.
bool ServiceUntil(const std::vector<NetTransport*>& machines, const std::function<bool()>& done,
                  std::chrono::milliseconds limit = std::chrono::milliseconds(15000)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        for (NetTransport* machine : machines) {
            machine->service();
        }
        if (done()) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}

struct Inbox {
    std::vector<NetEvent> events;
    void take(NetTransport& machine) {
        NetEvent event;
        while (machine.poll(event)) {
            events.push_back(event);
        }
    }
    std::size_t count(NetEvent::Type type) const {
        std::size_t n = 0;
        for (const auto& event : events) {
            n += event.type == type ? 1 : 0;
        }
        return n;
    }
};

TEST(EnetTransport, TwoClientsOnLoopback) {
    const std::uint16_t port = Port();
    auto host = Machine();
    auto a = Machine();
    auto b = Machine();
    ASSERT_TRUE(host->host("Loopback game", "tern", port)) << host->lastError();
    ASSERT_TRUE(a->join("127.0.0.1", port, "tern"));
    ASSERT_TRUE(ServiceUntil({host.get(), a.get()}, [&] { return a->inSession(); }));
    ASSERT_TRUE(b->join("127.0.0.1", port, "tern"));
    const std::vector<NetTransport*> all = {host.get(), a.get(), b.get()};
    ASSERT_TRUE(ServiceUntil(all, [&] { return b->inSession(); }));
    EXPECT_EQ(a->localId(), 2u);
    EXPECT_EQ(b->localId(), 3u);
    EXPECT_EQ(a->sessionName(), "Loopback game");

    // The session can be found on the local network by another machine (the host answers
    // while it services its sockets, so the looking runs beside it, every machine serviced
    // until it is done). A busy machine may leave the host no time within one listing:
    // looked for again until found.
    auto looker = Machine();
    const auto found = [&] {
        auto looking = std::async(std::launch::async, [&] { return looker->findSessions(port, 200); });
        ServiceUntil(all, [&] { return looking.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
        const auto sessions = looking.get();
        return std::any_of(sessions.begin(), sessions.end(), [&](const plat::NetSessionInfo& s) {
            return s.name == "Loopback game" && s.port == port;
        });
    };
    ASSERT_TRUE(ServiceUntil({}, found));

    Inbox atHost, atA, atB;
    const std::vector<std::uint8_t> big(plat::kNetMaxMessage, 5);
    ASSERT_TRUE(host->send(0, std::vector<std::uint8_t>{1, 2, 3}));
    ASSERT_TRUE(b->send(0, std::vector<std::uint8_t>{9}));
    ASSERT_TRUE(a->send(1, big));
    EXPECT_FALSE(a->send(1, std::vector<std::uint8_t>(plat::kNetMaxMessage + 1, 5)));
    ASSERT_TRUE(ServiceUntil(all, [&] {
        atHost.take(*host);
        atA.take(*a);
        atB.take(*b);
        return atHost.count(NetEvent::Type::kMessage) == 2 && atA.count(NetEvent::Type::kMessage) == 2 &&
               atB.count(NetEvent::Type::kMessage) == 1;
    }));
    // The relayed broadcast carries b's true id; the big message arrives whole.
    for (const auto& event : atA.events) {
        if (event.type == NetEvent::Type::kMessage && event.data.size() == 1) {
            EXPECT_EQ(event.from, 3u);
        }
    }
    bool bigSeen = false;
    for (const auto& event : atHost.events) {
        bigSeen = bigSeen || (event.type == NetEvent::Type::kMessage && event.from == 2 && event.data == big);
    }
    EXPECT_TRUE(bigSeen);

    // b keeps servicing its socket without taking messages for longer than the time-out:
    // still in; a goes silent: reported left.
    atHost.events.clear();
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(ServiceUntil({host.get(), b.get()}, [&] {
        atHost.take(*host);
        return atHost.count(NetEvent::Type::kLeft) == 1;
    }));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(kTimeoutMs / 2));
    EXPECT_EQ(atHost.events.back().from, 2u);
    EXPECT_TRUE(b->inSession());
    EXPECT_EQ(host->players(), (std::vector<std::uint32_t>{1, 3}));
}

TEST(EnetTransport, WrongPasswordIsRefused) {
    const std::uint16_t port = static_cast<std::uint16_t>(Port() + 1000);
    auto host = Machine();
    auto guest = Machine();
    ASSERT_TRUE(host->host("Closed game", "right", port));
    ASSERT_TRUE(guest->join("127.0.0.1", port, "wrong"));
    Inbox atGuest;
    ASSERT_TRUE(ServiceUntil({host.get(), guest.get()}, [&] {
        atGuest.take(*guest);
        return atGuest.count(NetEvent::Type::kSessionLost) == 1;
    }));
    EXPECT_EQ(atGuest.events.back().reason, "wrong password");
    EXPECT_EQ(host->players(), (std::vector<std::uint32_t>{1}));
}

TEST(EnetTransport, AConnectionThatNeverSpeaksIsLetGo) {
    const std::uint16_t port = static_cast<std::uint16_t>(Port() + 1);
    auto host = Machine();
    host->setHandshakeLimitMs(300);
    ASSERT_TRUE(host->host("Quiet game", "tern", port));
    // A bare link connects and then says nothing, servicing its socket all the while.
    plat::EnetLinkOptions options;
    options.timeoutMs = kTimeoutMs;
    auto mute = plat::MakeEnetLink(options);
    ASSERT_TRUE(mute->connect("127.0.0.1", port));
    bool connected = false;
    bool cut = false;
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(ServiceUntil({host.get()}, [&] {
        plat::NetLinkEvent event;
        while (mute->poll(event)) {
            connected = connected || event.type == plat::NetLinkEvent::Type::kConnected;
            cut = cut || event.type == plat::NetLinkEvent::Type::kDisconnected;
        }
        return cut;
    }));
    EXPECT_TRUE(connected);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(300));
    EXPECT_EQ(host->players(), (std::vector<std::uint32_t>{1}));
}

// A host with one player, and nine connections from another address of the loopback
// (127.0.0.2) that never say hello and connect again as soon as they are let go. An honest
// machine from 127.0.0.1 gets in at its first try (which ends when it is let in or gives up,
// by the program's own limits), and the player keeps its place.
TEST(EnetTransport, SilentConnectionsFromOneAddressLockNoOneOut) {
    const std::uint16_t port = static_cast<std::uint16_t>(Port() + 1001);
    auto host = Machine();
    auto player = Machine();
    ASSERT_TRUE(host->host("Busy game", "tern", port));
    ASSERT_TRUE(player->join("127.0.0.1", port, "tern"));
    ASSERT_TRUE(ServiceUntil({host.get(), player.get()}, [&] { return player->inSession(); }));
    plat::EnetLinkOptions hostile;
    hostile.bindAddress = "127.0.0.2";
    hostile.timeoutMs = kTimeoutMs;
    std::vector<std::unique_ptr<plat::NetLink>> squatters;
    for (int i = 0; i < 9; ++i) {
        squatters.push_back(plat::MakeEnetLink(hostile));
        ASSERT_TRUE(squatters.back()->connect("127.0.0.1", port));
    }
    std::size_t heardOut = 0;
    const auto squat = [&] {
        for (auto& squatter : squatters) {
            plat::NetLinkEvent event;
            bool cut = false;
            while (squatter->poll(event)) {
                cut = cut || event.type == plat::NetLinkEvent::Type::kDisconnected;
                heardOut += plat::DecodeChallenge(event.frame).has_value() ? 1 : 0;
            }
            if (cut) {
                squatter->connect("127.0.0.1", port);
            }
        }
    };
    // The squatters hold what they can: the host has heard some of them out.
    ASSERT_TRUE(ServiceUntil({host.get(), player.get()}, [&] {
        squat();
        return heardOut >= plat::kNetHelloPlacesPerAddress;
    }));

    auto honest = Machine();
    Inbox atHonest;
    ASSERT_TRUE(honest->join("127.0.0.1", port, "tern"));
    ASSERT_TRUE(ServiceUntil({host.get(), player.get(), honest.get()}, [&] {
        squat();
        atHonest.take(*honest);
        return honest->inSession() || atHonest.count(NetEvent::Type::kSessionLost) > 0;
    }));
    EXPECT_TRUE(honest->inSession()) << honest->lastError();
    EXPECT_TRUE(player->inSession());
    EXPECT_EQ(host->players(), (std::vector<std::uint32_t>{1, 2, 3}));
}

// A hostile address sends the host more connection requests than its link takes, from
// fresh ports, and never finishes them (it never answers the host's acknowledgement). The
// link keeps no more than kNetLinkConnectionsPerAddress of them, so an honest machine from
// another address gets in at its first try.
TEST(EnetTransport, UnfinishedConnectionRequestsFromOneAddressLockNoOneOut) {
    const std::uint16_t port = static_cast<std::uint16_t>(Port() + 1002);
    auto host = Machine();
    ASSERT_TRUE(host->host("Flooded game", "tern", port));
    ENetAddress target{};
    ASSERT_EQ(enet_address_set_host_ip(&target, "127.0.0.1"), 0);
    target.port = port;
    constexpr std::size_t kBurst = plat::kNetSessionPlaces + plat::kNetTurnAwayRoom;
    // Each burst from a host of its own that is never serviced again: nothing it is sent is
    // answered.
    std::vector<std::unique_ptr<ENetHost, void (*)(ENetHost*)>> flooders;
    const auto burst = [&] {
        ENetAddress own{};
        ASSERT_EQ(enet_address_set_host_ip(&own, "127.0.0.2"), 0);
        own.port = ENET_PORT_ANY;
        flooders.emplace_back(enet_host_create(&own, kBurst, 1, 0, 0), enet_host_destroy);
        ASSERT_NE(flooders.back(), nullptr);
        for (std::size_t i = 0; i < kBurst; ++i) {
            ASSERT_NE(enet_host_connect(flooders.back().get(), &target, 1, 0), nullptr);
        }
        enet_host_flush(flooders.back().get());
    };
    burst();
    auto honest = Machine();
    ASSERT_TRUE(honest->join("127.0.0.1", port, "tern"));
    burst();
    Inbox atHonest;
    ASSERT_TRUE(ServiceUntil({host.get(), honest.get()}, [&] {
        atHonest.take(*honest);
        return honest->inSession() || atHonest.count(NetEvent::Type::kSessionLost) > 0;
    }));
    EXPECT_TRUE(honest->inSession()) << honest->lastError();
    EXPECT_EQ(host->players(), (std::vector<std::uint32_t>{1, 2}));
}

} // namespace

} // namespace enet_link_test
