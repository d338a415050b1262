// The network transport over the in-memory network: the handshake, ids, delivery, the
// host's relay and its check, the size cap, and players leaving.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "port/plat/Clock.h"
#include "port/plat/MemoryNet.h"
#include "port/plat/NetTransport.h"
#include "port/plat/Crypto.h"

namespace net_transport_test {

namespace {

using plat::NetEvent;
using plat::NetTransport;

constexpr std::uint16_t kPort = 4100;

std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

std::string Hex(const plat::Digest256& digest) {
    static const char* kDigits = "0123456789abcdef";
    std::string out;
    for (const std::uint8_t byte : digest) {
        out += kDigits[byte >> 4];
        out += kDigits[byte & 15];
    }
    return out;
}

struct Session {
    std::shared_ptr<plat::MemoryNetwork> network = plat::MemoryNetwork::Create();
    std::vector<std::unique_ptr<NetTransport>> machines;

    // A machine timed by `clock` (null: the steady clock), at `address` (empty: its own).
    NetTransport& add(const plat::Clock* clock = nullptr, const std::string& address = {}) {
        machines.push_back(std::make_unique<NetTransport>(network->makeLink(address), clock));
        return *machines.back();
    }
    // Services every machine until nothing moves.
    void settle() {
        for (int round = 0; round < 20; ++round) {
            for (auto& machine : machines) {
                machine->service();
            }
        }
    }
    static std::vector<NetEvent> drain(NetTransport& machine) {
        std::vector<NetEvent> events;
        NetEvent event;
        while (machine.poll(event)) {
            events.push_back(event);
        }
        return events;
    }
    // A host and `clients` joined clients, their join events drained.
    NetTransport& start(int clients, const std::string& password = "tern") {
        NetTransport& host = add();
        EXPECT_TRUE(host.host("Spring game", password, kPort));
        for (int i = 0; i < clients; ++i) {
            EXPECT_TRUE(add().join("memory", kPort, password));
        }
        settle();
        for (auto& machine : machines) {
            drain(*machine);
        }
        return host;
    }
};

std::vector<NetEvent> Messages(const std::vector<NetEvent>& events) {
    std::vector<NetEvent> messages;
    for (const auto& event : events) {
        if (event.type == NetEvent::Type::kMessage) {
            messages.push_back(event);
        }
    }
    return messages;
}

TEST(Sha256, KnownDigests) {
    EXPECT_EQ(Hex(plat::Sha256(Bytes("abc"))), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(Hex(plat::Sha256(Bytes(""))), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    // 56 bytes: the length no longer fits the first block.
    EXPECT_EQ(Hex(plat::Sha256(Bytes("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"))),
              "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
    EXPECT_EQ(Hex(plat::HmacSha256(Bytes("key"), Bytes("The quick brown fox jumps over the lazy dog"))),
              "f7bc83f430538424b13298e6aa6fb143ef4d59a14946175997479dbc2d1a3cd8");
}

TEST(NetTransport, HostAndClientsGetIdsNeverUsedAgain) {
    Session session;
    NetTransport& host = session.add();
    ASSERT_TRUE(host.host("Spring game", "tern", kPort));
    NetTransport& first = session.add();
    NetTransport& second = session.add();
    ASSERT_TRUE(first.join("memory", kPort, "tern"));
    ASSERT_TRUE(second.join("memory", kPort, "tern"));
    session.settle();
    EXPECT_EQ(host.localId(), 1u);
    EXPECT_EQ(first.localId(), 2u);
    EXPECT_EQ(second.localId(), 3u);
    EXPECT_EQ(first.sessionName(), "Spring game");
    const auto joined = Session::drain(first);
    ASSERT_EQ(joined.size(), 1u);
    EXPECT_EQ(joined[0].type, NetEvent::Type::kJoined);
    EXPECT_EQ(joined[0].from, 2u);

    // A player that leaves; the next one gets a new id.
    first.close();
    session.settle();
    NetTransport& third = session.add();
    ASSERT_TRUE(third.join("memory", kPort, "tern"));
    session.settle();
    EXPECT_EQ(third.localId(), 4u);
    EXPECT_EQ(host.players(), (std::vector<std::uint32_t>{1, 3, 4}));
}

TEST(NetTransport, BroadcastRelayAndAddressedMessages) {
    Session session;
    NetTransport& host = session.start(2);
    NetTransport& a = *session.machines[1];
    NetTransport& b = *session.machines[2];

    // The host's broadcast reaches both clients.
    ASSERT_TRUE(host.send(0, Bytes("from host")));
    // A client's broadcast reaches the host and, relayed, the other client, with the
    // client's true id.
    ASSERT_TRUE(a.send(0, Bytes("from a")));
    // A client's message to another client goes through the host to that client only.
    ASSERT_TRUE(b.send(2, Bytes("b to a")));
    session.settle();

    const auto atHost = Messages(Session::drain(host));
    const auto atA = Messages(Session::drain(a));
    const auto atB = Messages(Session::drain(b));
    ASSERT_EQ(atHost.size(), 1u);
    EXPECT_EQ(atHost[0].from, 2u);
    EXPECT_EQ(atHost[0].data, Bytes("from a"));
    ASSERT_EQ(atA.size(), 2u);
    EXPECT_EQ(atA[0].from, 1u);
    EXPECT_EQ(atA[0].data, Bytes("from host"));
    EXPECT_EQ(atA[1].from, 3u);
    EXPECT_EQ(atA[1].to, 2u);
    ASSERT_EQ(atB.size(), 2u);
    EXPECT_EQ(atB[0].data, Bytes("from host"));
    EXPECT_EQ(atB[1].from, 2u);
    EXPECT_EQ(atB[1].data, Bytes("from a"));
}

TEST(NetTransport, HostPassesOnKeepsOrDropsWhatArrivesAsItsCheckSays) {
    Session session;
    NetTransport& host = session.start(2);
    host.setArrivalCheck([](std::uint32_t, std::uint32_t, std::span<const std::uint8_t> message) {
        return message.size() == 3   ? NetTransport::Verdict::kKeep
               : message.size() == 5 ? NetTransport::Verdict::kDrop
                                     : NetTransport::Verdict::kPassOn;
    });
    ASSERT_TRUE(session.machines[1]->send(0, Bytes("bad")));
    ASSERT_TRUE(session.machines[1]->send(0, Bytes("flood")));
    ASSERT_TRUE(session.machines[1]->send(0, Bytes("good")));
    session.settle();
    // The host takes what it keeps and what it passes on; the other client only the latter.
    const auto atHost = Messages(Session::drain(host));
    ASSERT_EQ(atHost.size(), 2u);
    EXPECT_EQ(atHost[0].data, Bytes("bad"));
    EXPECT_EQ(atHost[1].data, Bytes("good"));
    const auto atB = Messages(Session::drain(*session.machines[2]));
    ASSERT_EQ(atB.size(), 1u);
    EXPECT_EQ(atB[0].data, Bytes("good"));
}

TEST(NetTransport, MessageSizeCap) {
    Session session;
    NetTransport& host = session.start(1);
    NetTransport& client = *session.machines[1];
    EXPECT_FALSE(client.send(1, std::vector<std::uint8_t>(plat::kNetMaxMessage + 1, 7)));
    EXPECT_FALSE(client.send(1, {}));
    EXPECT_TRUE(client.send(1, std::vector<std::uint8_t>(plat::kNetMaxMessage, 7)));
    session.settle();
    const auto got = Messages(Session::drain(host));
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].data.size(), plat::kNetMaxMessage);
    // An unknown addressee is refused, and nothing is sent to oneself.
    EXPECT_FALSE(host.send(9, Bytes("x")));
    EXPECT_FALSE(host.send(1, Bytes("x")));
}

TEST(NetTransport, WrongPasswordIsRefusedAndThePasswordNeverCrossesTheWire) {
    Session session;
    NetTransport& host = session.add();
    ASSERT_TRUE(host.host("Spring game", "secret-word", kPort));
    NetTransport& wrong = session.add();
    NetTransport& right = session.add();
    ASSERT_TRUE(wrong.join("memory", kPort, "guess-word"));
    ASSERT_TRUE(right.join("memory", kPort, "secret-word"));
    std::vector<std::vector<std::uint8_t>> wire;
    session.network->setTap([&wire](std::span<const std::uint8_t> frame) { wire.emplace_back(frame.begin(), frame.end()); });
    session.settle();

    const auto refused = Session::drain(wrong);
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0].type, NetEvent::Type::kSessionLost);
    EXPECT_EQ(refused[0].reason, "wrong password");
    EXPECT_FALSE(wrong.inSession());
    EXPECT_TRUE(right.inSession());
    EXPECT_EQ(host.players(), (std::vector<std::uint32_t>{1, 2}));
    ASSERT_FALSE(wire.empty());
    for (const auto& frame : wire) {
        for (const std::string word : {"secret-word", "guess-word"}) {
            EXPECT_EQ(std::search(frame.begin(), frame.end(), word.begin(), word.end()), frame.end());
        }
    }
}

// A raw peer that answers the host's challenge with a hello of its own making.
struct RawPeer {
    std::unique_ptr<plat::NetLink> link;
    std::uint32_t connection = 0;
    std::optional<plat::NetChallenge> challenge;
    std::optional<plat::NetRefusal> refused;
    bool welcomed = false;
    bool cut = false;
    void poll() {
        plat::NetLinkEvent event;
        while (link->poll(event)) {
            if (event.type == plat::NetLinkEvent::Type::kConnected) connection = event.connection;
            cut = cut || event.type == plat::NetLinkEvent::Type::kDisconnected;
            if (const auto asked = plat::DecodeChallenge(event.frame)) challenge = asked;
            if (const auto why = plat::DecodeRefused(event.frame)) refused = why;
            welcomed = welcomed || plat::DecodeWelcome(event.frame).has_value();
        }
    }
};

// A joining machine proves its player key by signing the host's fresh nonce: the host keeps
// the public key, its join check may still turn the machine away, and neither the secret
// nor anything the host keeps for an older program's key crosses the wire. A listener who
// heard a hello and knows the password cannot make the next one: the signature it lifts
// answers another nonce.
TEST(NetTransport, APlayerProvesItsKeyOverTheFreshChallengeAndAHeardHelloProvesNothingAgain) {
    Session session;
    NetTransport& host = session.add();
    ASSERT_TRUE(host.host("Spring game", "tern", kPort));
    plat::NetCredentials known;
    known.secret = plat::RandomArray<32>();
    known.oldKey = plat::NetOldPlayerKey{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    plat::NetCredentials other;
    other.secret = plat::RandomArray<32>();
    const plat::NetPlayerKey knownKey = plat::SigningPublicKey(known.secret);
    host.setJoinCheck([&knownKey](const plat::NetPlayerProof& proof) { return proof.key == knownKey; });
    NetTransport& welcome = session.add();
    NetTransport& turnedAway = session.add();
    ASSERT_TRUE(welcome.join("memory", kPort, "tern", known));
    ASSERT_TRUE(turnedAway.join("memory", kPort, "tern", other));
    std::vector<std::vector<std::uint8_t>> wire;
    session.network->setTap([&wire](std::span<const std::uint8_t> frame) { wire.emplace_back(frame.begin(), frame.end()); });
    session.settle();

    EXPECT_TRUE(welcome.inSession());
    EXPECT_FALSE(turnedAway.inSession());
    EXPECT_EQ(turnedAway.lastError(), "the game has begun");
    EXPECT_EQ(host.players(), (std::vector<std::uint32_t>{1, 2}));
    ASSERT_TRUE(host.playerProof(2).has_value());
    EXPECT_EQ(host.playerProof(2)->key, knownKey);
    EXPECT_EQ(welcome.playerProof(2)->key, knownKey) << "a client knows its own";
    EXPECT_FALSE(host.playerProof(3).has_value());
    EXPECT_FALSE(welcome.playerProof(1).has_value()) << "nor anyone else's";
    // The old key is proved against its digest over the nonce, and shown by no one else.
    const plat::Digest256 oldDigest = plat::Sha256(*known.oldKey);
    EXPECT_TRUE(plat::ProofShowsKey(*host.playerProof(2), plat::NetKeyKind::kOldKeyDigest, oldDigest));
    EXPECT_TRUE(plat::ProofShowsKey(*host.playerProof(2), plat::NetKeyKind::kPublicKey, knownKey));
    EXPECT_FALSE(plat::ProofShowsKey(*host.playerProof(2), plat::NetKeyKind::kOldKeyDigest, plat::Sha256(knownKey)));
    EXPECT_FALSE(plat::ProofShowsKey(*host.playerProof(2), plat::NetKeyKind::kPublicKey, {}));
    std::vector<std::uint8_t> heard;
    for (const auto& frame : wire) {
        for (const std::span<const std::uint8_t> secret : {std::span<const std::uint8_t>(known.secret),
                                                           std::span<const std::uint8_t>(*known.oldKey),
                                                           std::span<const std::uint8_t>(oldDigest)}) {
            EXPECT_EQ(std::search(frame.begin(), frame.end(), secret.begin(), secret.end()), frame.end());
        }
        if (plat::FrameType(frame) == plat::NetFrameType::kHello && heard.empty()) heard = frame;
    }
    ASSERT_FALSE(heard.empty());

    // The listener answers a new challenge with what it heard, the password's proof made
    // anew for the new nonce.
    welcome.close();
    session.settle();
    RawPeer listener;
    listener.link = session.network->makeLink();
    ASSERT_TRUE(listener.link->connect("memory", kPort));
    for (int round = 0; round < 5; ++round) {
        session.settle();
        listener.poll();
    }
    ASSERT_TRUE(listener.challenge.has_value());
    std::vector<std::uint8_t> replayed = heard;
    const plat::Digest256 proof = plat::PasswordProof(listener.challenge->nonce, "tern");
    std::copy(proof.begin(), proof.end(), replayed.begin() + 7);
    listener.link->send(listener.connection, replayed);
    for (int round = 0; round < 5; ++round) {
        session.settle();
        listener.poll();
    }
    EXPECT_FALSE(listener.welcomed);
    EXPECT_EQ(listener.refused, plat::NetRefusal::kKey);
    EXPECT_EQ(host.players(), (std::vector<std::uint32_t>{1}));
}

TEST(NetTransport, SessionOfSevenRefusesAnEighth) {
    Session session;
    NetTransport& host = session.start(6);
    EXPECT_EQ(host.players().size(), 7u);
    NetTransport& late = session.add();
    ASSERT_TRUE(late.join("memory", kPort, "tern"));
    session.settle();
    EXPECT_FALSE(late.inSession());
}

TEST(NetTransport, SilentPeerIsReportedLeftAndAClientSeesTheHostGo) {
    Session session;
    NetTransport& host = session.start(2);
    // The memory network's connection ids: the host's end of the first client is the
    // second id made (each connection makes two).
    session.network->cut(2);
    session.settle();
    const auto atHost = Session::drain(host);
    ASSERT_EQ(atHost.size(), 1u);
    EXPECT_EQ(atHost[0].type, NetEvent::Type::kLeft);
    EXPECT_EQ(atHost[0].from, 2u);
    EXPECT_EQ(host.players(), (std::vector<std::uint32_t>{1, 3}));

    host.close();
    session.settle();
    const auto atClient = Session::drain(*session.machines[2]);
    ASSERT_EQ(atClient.size(), 1u);
    EXPECT_EQ(atClient[0].type, NetEvent::Type::kHostLeft);
    EXPECT_FALSE(session.machines[2]->inSession());
}

TEST(NetTransport, JoiningNobodyLosesTheSession) {
    Session session;
    NetTransport& lone = session.add();
    ASSERT_TRUE(lone.join("memory", kPort, "tern"));
    session.settle();
    const auto events = Session::drain(lone);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, NetEvent::Type::kSessionLost);
}

// A link that polls its events into a list, to stand for a machine that connects (or
// listens) and then never speaks the handshake.
struct MuteLink {
    std::unique_ptr<plat::NetLink> link;
    std::vector<plat::NetLinkEvent::Type> seen;
    void poll() {
        plat::NetLinkEvent event;
        while (link->poll(event)) {
            seen.push_back(event.type);
        }
    }
    bool cut() const {
        return std::find(seen.begin(), seen.end(), plat::NetLinkEvent::Type::kDisconnected) != seen.end();
    }
};

TEST(NetTransport, TheHostLetsGoOfAConnectionThatNeverFinishesTheHandshake) {
    Session session;
    plat::VirtualClock clock(1000);
    session.machines.push_back(std::make_unique<NetTransport>(session.network->makeLink(), &clock));
    NetTransport& host = *session.machines.back();
    host.setHandshakeLimitMs(300);
    ASSERT_TRUE(host.host("Spring game", "tern", kPort));
    MuteLink mute{session.network->makeLink(), {}};
    ASSERT_TRUE(mute.link->connect("memory", kPort));
    session.settle();
    mute.poll();
    // A player that joins properly later keeps its place when the mute one is let go.
    clock.advance(200);
    ASSERT_TRUE(session.add().join("memory", kPort, "tern"));
    session.settle();
    clock.advance(99);
    session.settle();
    mute.poll();
    EXPECT_FALSE(mute.cut());
    clock.advance(1);
    session.settle();
    mute.poll();
    EXPECT_TRUE(mute.cut());
    EXPECT_EQ(host.players(), (std::vector<std::uint32_t>{1, 2}));
    // Nobody was let in, so nobody is reported left.
    for (const auto& event : Session::drain(host)) {
        EXPECT_NE(event.type, NetEvent::Type::kLeft);
    }
    clock.advance(10000);
    session.settle();
    EXPECT_TRUE(session.machines[1]->inSession());
}

// A hostile machine's connections that never say hello: each connects again as soon as it
// is let go, and says nothing. It knows whether the host has heard it out (sent it a
// challenge) on its connection now.
struct Squatter {
    std::unique_ptr<plat::NetLink> link;
    std::string address;
    bool heardOut = false;
    void poll() {
        plat::NetLinkEvent event;
        bool cut = false;
        while (link->poll(event)) {
            if (event.type == plat::NetLinkEvent::Type::kDisconnected) {
                cut = true;
                heardOut = false;
            }
            heardOut = heardOut || plat::DecodeChallenge(event.frame).has_value();
        }
        if (cut) {
            link->connect("memory", kPort);
        }
    }
};

// A host on a virtual clock, squatters at it, and the machines that come to it. A round
// services the host, lets the squatters come back, services every machine until nothing
// moves, checks that no address has more than kNetHelloPlacesPerAddress squatters heard out,
// and moves the clock on by 100 ms.
struct Siege {
    Session session;
    plat::VirtualClock clock{1000};
    NetTransport* host = nullptr;
    std::vector<Squatter> squatters;

    Siege() {
        host = &machine();
        EXPECT_TRUE(host->host("Spring game", "tern", kPort));
    }
    NetTransport& machine(const std::string& address = {}) { return session.add(&clock, address); }
    // `count` squatters from `address`, connecting now.
    void squat(const std::string& address, int count) {
        for (int i = 0; i < count; ++i) {
            Squatter& squatter = squatters.emplace_back();
            squatter.link = session.network->makeLink(address);
            squatter.address = address;
            EXPECT_TRUE(squatter.link->connect("memory", kPort));
        }
    }
    bool everySquatterHeardOut() const {
        return std::all_of(squatters.begin(), squatters.end(), [](const Squatter& s) { return s.heardOut; });
    }
    void round() {
        host->service();
        for (Squatter& squatter : squatters) squatter.poll();
        session.settle();
        for (const Squatter& squatter : squatters) {
            const auto heard = std::count_if(squatters.begin(), squatters.end(), [&squatter](const Squatter& s) {
                return s.heardOut && s.address == squatter.address;
            });
            EXPECT_LE(static_cast<std::size_t>(heard), plat::kNetHelloPlacesPerAddress) << squatter.address;
        }
        clock.advance(100);
    }
    // One try to join: rounds until it ends by itself (let in, or given up within the
    // joining machine's limits); true when let in.
    bool tryToJoin(NetTransport& joining) {
        EXPECT_TRUE(joining.join("memory", kPort, "tern"));
        // Guard only: a try ends by itself within the join's limits.
        for (int guard = 0; guard < 1000; ++guard) {
            round();
            for (const NetEvent& event : Session::drain(joining)) {
                if (event.type == NetEvent::Type::kJoined) return true;
                if (event.type == NetEvent::Type::kSessionLost) return false;
            }
        }
        ADD_FAILURE() << "the try did not end";
        return false;
    }
};

// A host, one player in its session, and nine connections from one hostile address that
// never say hello and come back at once when let go. The host hears no more than
// kNetHelloPlacesPerAddress of them out at a time, so an honest machine from another
// address gets in at its first try, and the player keeps its place.
TEST(NetTransport, SilentConnectionsFromOneAddressLockNoOneOut) {
    Siege siege;
    NetTransport& player = siege.machine();
    ASSERT_TRUE(siege.tryToJoin(player));
    siege.squat("10.0.0.66", 9);
    for (int i = 0; i < 10; ++i) siege.round(); // the squatters hold what they can
    ASSERT_EQ(static_cast<std::size_t>(std::count_if(siege.squatters.begin(), siege.squatters.end(),
                                                     [](const Squatter& s) { return s.heardOut; })),
              plat::kNetHelloPlacesPerAddress);

    NetTransport& honest = siege.machine();
    EXPECT_TRUE(siege.tryToJoin(honest));
    EXPECT_TRUE(player.inSession());
    EXPECT_EQ(siege.host->players(), (std::vector<std::uint32_t>{1, 2, 3}));
}

// Machines behind one address (players behind one router, copies of the program on one
// machine) all get in however their connections interleave at the host: those beyond
// kNetHelloPlacesPerAddress wait their turn rather than being let go.
TEST(NetTransport, HonestMachinesSharingAnAddressAllGetInHoweverTheyInterleave) {
    struct Case {
        const char* name;
        int machines;
        int hostPassesBetween; // the host's service passes between two machines' joins
    };
    const Case cases[] = {
        {"three connecting in one pass of the host", 3, 0},
        {"a full game connecting in one pass", plat::kNetMaxPlayers - 1, 0},
        {"a full game, a pass apart", plat::kNetMaxPlayers - 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Siege siege;
        std::vector<NetTransport*> joining;
        for (int i = 0; i < c.machines; ++i) {
            joining.push_back(&siege.machine("192.168.1.20"));
            ASSERT_TRUE(joining.back()->join("memory", kPort, "tern"));
            for (int pass = 0; pass < c.hostPassesBetween; ++pass) siege.host->service();
        }
        siege.session.settle();
        for (NetTransport* machine : joining) {
            EXPECT_TRUE(machine->inSession());
        }
        EXPECT_EQ(siege.host->players().size(), static_cast<std::size_t>(1 + c.machines));
    }
}

// Two connections from a player's own address that never say hello and come back at once
// when let go: the player, whenever it comes, waits its turn behind them, is heard out as
// soon as one of them runs out of time, before it comes back, and gets in at its first try.
TEST(NetTransport, TwoSilentConnectionsFromAPlayersOwnAddressDoNotKeepItOut) {
    // How long after the silent ones were heard out the player comes.
    for (const std::uint64_t after : {std::uint64_t{0}, std::uint64_t{2500}, plat::kNetHandshakeLimitMs - 100}) {
        SCOPED_TRACE(after);
        Siege siege;
        siege.squat("10.0.0.7", 2);
        siege.round();
        ASSERT_TRUE(siege.everySquatterHeardOut());
        const std::uint64_t heard = siege.clock.nowMs();
        while (siege.clock.nowMs() < heard + after) siege.round();
        NetTransport& player = siege.machine("10.0.0.7");
        EXPECT_TRUE(siege.tryToJoin(player));
        EXPECT_EQ(siege.host->players(), (std::vector<std::uint32_t>{1, 2}));
    }
}

// A player in the session and nine silent connections from five other addresses, coming back
// at once when let go, hold every place. A newcomer whose hello comes late, but within the
// handshake limit after its challenge, waits its turn, is heard out as soon as a place frees
// and is let in: no silent connection takes its place meanwhile. The player keeps its place.
TEST(NetTransport, APlayerWhoseHelloComesLateGetsInBesideSilentConnectionsFromOtherAddresses) {
    for (const std::uint64_t helloAfter : {std::uint64_t{0}, std::uint64_t{3000}, plat::kNetHandshakeLimitMs - 100}) {
        SCOPED_TRACE(helloAfter);
        Siege siege;
        NetTransport& player = siege.machine();
        ASSERT_TRUE(siege.tryToJoin(player));
        for (const char* address : {"10.0.1.1", "10.0.1.2", "10.0.1.3", "10.0.1.4"}) siege.squat(address, 2);
        siege.squat("10.0.1.5", 1);
        siege.round();
        ASSERT_TRUE(siege.everySquatterHeardOut()) << "every place is held";

        RawPeer slow;
        slow.link = siege.session.network->makeLink("10.0.2.1");
        ASSERT_TRUE(slow.link->connect("memory", kPort));
        std::optional<std::uint64_t> challenged;
        bool said = false;
        // Guard only: the host lets the newcomer in or goes within its limits.
        for (int guard = 0; guard < 1000 && !slow.welcomed && !slow.cut; ++guard) {
            siege.round();
            slow.poll();
            if (slow.challenge && !challenged) challenged = siege.clock.nowMs();
            if (challenged && !said && siege.clock.nowMs() >= *challenged + helloAfter) {
                slow.link->send(slow.connection, plat::EncodeHello(plat::MakeHello(slow.challenge->nonce, "tern", {})));
                said = true;
            }
        }
        EXPECT_TRUE(slow.welcomed);
        EXPECT_FALSE(slow.cut);
        EXPECT_TRUE(player.inSession());
        EXPECT_EQ(siege.host->players(), (std::vector<std::uint32_t>{1, 2, 3}));
    }
}

// Every place of the session is held: five players and five silent connections, each from
// an address of its own. A newcomer waits its turn, still joining; when the first silent one
// runs out of time the newcomer is heard out in its place and let in, and every player and
// the other silent connections keep their places.
TEST(NetTransport, WhenEveryPlaceIsHeldANewcomerWaitsForTheFirstToFree) {
    Siege siege;
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(siege.machine().join("memory", kPort, "tern"));
    }
    siege.session.settle();
    ASSERT_EQ(siege.host->players().size(), 6u);
    std::vector<MuteLink> mutes(plat::kNetSessionPlaces - 5);
    for (MuteLink& mute : mutes) {
        mute.link = siege.session.network->makeLink();
        ASSERT_TRUE(mute.link->connect("memory", kPort));
        siege.session.settle();
        mute.poll();
        siege.clock.advance(10);
    }
    const std::uint64_t firstRunsOut = 1000 + plat::kNetHandshakeLimitMs;
    NetTransport& newcomer = siege.machine();
    ASSERT_TRUE(newcomer.join("memory", kPort, "tern"));
    while (siege.clock.nowMs() < firstRunsOut) {
        siege.session.settle();
        EXPECT_FALSE(newcomer.inSession());
        ASSERT_TRUE(Session::drain(newcomer).empty()) << "still waiting at " << siege.clock.nowMs();
        siege.clock.advance(10);
    }
    siege.session.settle();
    EXPECT_TRUE(newcomer.inSession());
    EXPECT_EQ(siege.host->players().size(), 7u);
    for (std::size_t i = 0; i < mutes.size(); ++i) {
        mutes[i].poll();
        EXPECT_EQ(mutes[i].cut(), i == 0) << "silent connection " << i;
    }
}

// A joining machine gives up on a host that does not hear it out within the limit, or, once
// heard out (challenged), does not let it in within the limit after that.
TEST(NetTransport, AJoiningMachineGivesUpOnAHostThatNeverLetsItIn) {
    struct Case {
        const char* name;
        std::optional<std::uint64_t> challengeAt; // after the join began
        std::uint64_t givesUpAt;
    };
    const Case cases[] = {
        {"never heard out", std::nullopt, 300},
        {"heard out at once", 0, 300},
        {"heard out at the last moment", 299, 599},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Session session;
        plat::VirtualClock clock;
        RawPeer silent;
        silent.link = session.network->makeLink();
        ASSERT_TRUE(silent.link->listen(kPort, 6, 6, "Silent game"));
        session.machines.push_back(std::make_unique<NetTransport>(session.network->makeLink(), &clock));
        NetTransport& joining = *session.machines.back();
        joining.setHandshakeLimitMs(300);
        ASSERT_TRUE(joining.join("memory", kPort, "tern"));
        session.settle();
        silent.poll();
        for (std::uint64_t at = 0; at < c.givesUpAt; ++at) {
            if (c.challengeAt == at) silent.link->send(silent.connection, plat::EncodeChallenge({}));
            session.settle();
            ASSERT_TRUE(Session::drain(joining).empty()) << "at " << at;
            clock.advance(1);
        }
        session.settle();
        const auto events = Session::drain(joining);
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].type, NetEvent::Type::kSessionLost);
        EXPECT_FALSE(joining.inSession());
        silent.poll();
        EXPECT_TRUE(silent.cut);
    }
}

TEST(NetTransport, SessionsAreListed) {
    Session session;
    session.start(0);
    NetTransport& looking = session.add();
    const auto found = looking.findSessions(kPort, 1000);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].name, "Spring game");
}

} // namespace

} // namespace net_transport_test
