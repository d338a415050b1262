/*
 * Turns handshake frames, message envelopes and the datagrams of the session search into bytes and
 * back, and computes and checks the proofs the handshake carries. Encoders append fields in wire
 * order; decoders check lengths before reading, so their fixed offsets stay inside the data.
 * MakeHello answers a challenge with proofs over its nonce, and the host tests them with
 * PasswordProof and KeyProofGood. Both ends must build the proved bytes alike, which is why they
 * share Proved and the context strings.
 */
#include "port/plat/NetFrames.h"

#include <algorithm>
#include <cstring>

namespace plat {

namespace {

// Lowest byte first, whatever the machine's own byte order: 0x01020304 goes out as 04 03 02 01.
void Put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

void Put16(std::vector<std::uint8_t>& out, std::uint16_t value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

// The caller must have checked that in[at] to in[at + 3] exist. Each byte is widened before its
// shift, because a byte of 0x80 or more shifted by 24 would not fit a signed int.
std::uint32_t Get32(std::span<const std::uint8_t> in, std::size_t at) {
    return std::uint32_t{in[at]} | (std::uint32_t{in[at + 1]} << 8) | (std::uint32_t{in[at + 2]} << 16) |
           (std::uint32_t{in[at + 3]} << 24);
}

std::uint16_t Get16(std::span<const std::uint8_t> in, std::size_t at) {
    return static_cast<std::uint16_t>(in[at] | (in[at + 1] << 8));
}

bool IsFrame(std::span<const std::uint8_t> frame, NetFrameType type) {
    return !frame.empty() && frame[0] == static_cast<std::uint8_t>(type);
}

std::vector<std::uint8_t> Start(NetFrameType type, std::size_t reserve) {
    std::vector<std::uint8_t> out;
    out.reserve(reserve);
    out.push_back(static_cast<std::uint8_t>(type));
    return out;
}

constexpr std::size_t kChallengeSize = 1 + 4 + 2 + kNetNonceSize;
// 1 + 4 + 2 + 32 + 32 + 64 + 32 = 167 bytes. DecodeHello takes this length and no other, so an
// absent old key still fills its 32 bytes.
constexpr std::size_t kHelloSize = 1 + 4 + 2 + sizeof(Digest256) + sizeof(NetPlayerKey) + sizeof(Signature) + sizeof(Digest256);

} // namespace

std::optional<NetFrameType> FrameType(std::span<const std::uint8_t> frame) {
    // The range follows the first and last values of NetFrameType; a new type must widen it, or
    // its frames count as unknown.
    if (frame.empty() || frame[0] < 1 || frame[0] > 6) {
        return std::nullopt;
    }
    return static_cast<NetFrameType>(frame[0]);
}

std::vector<std::uint8_t> EncodeChallenge(const NetChallenge& challenge) {
    auto out = Start(NetFrameType::kChallenge, kChallengeSize);
    Put32(out, challenge.magic);
    Put16(out, challenge.version);
    out.insert(out.end(), challenge.nonce.begin(), challenge.nonce.end());
    return out;
}

std::vector<std::uint8_t> EncodeHello(const NetHello& hello) {
    auto out = Start(NetFrameType::kHello, kHelloSize);
    Put32(out, hello.magic);
    Put16(out, hello.version);
    out.insert(out.end(), hello.proof.begin(), hello.proof.end());
    out.insert(out.end(), hello.playerKey.begin(), hello.playerKey.end());
    out.insert(out.end(), hello.keyProof.begin(), hello.keyProof.end());
    out.insert(out.end(), hello.oldKeyProof.begin(), hello.oldKeyProof.end());
    return out;
}

std::vector<std::uint8_t> EncodeWelcome(const NetWelcome& welcome) {
    // The cut is counted in bytes, not characters, and keeps the length within its single byte: a
    // 40-byte name is sent as its first 32.
    const std::size_t length = std::min(welcome.sessionName.size(), kNetMaxSessionName);
    auto out = Start(NetFrameType::kWelcome, 10 + length);
    Put32(out, welcome.playerId);
    Put32(out, welcome.hostId);
    out.push_back(static_cast<std::uint8_t>(length));
    out.insert(out.end(), welcome.sessionName.begin(), welcome.sessionName.begin() + static_cast<std::ptrdiff_t>(length));
    return out;
}

std::vector<std::uint8_t> EncodeRefused(NetRefusal reason) {
    auto out = Start(NetFrameType::kRefused, 2);
    out.push_back(static_cast<std::uint8_t>(reason));
    return out;
}

std::vector<std::uint8_t> EncodeToHost(std::uint32_t to, std::span<const std::uint8_t> message) {
    auto out = Start(NetFrameType::kToHost, 5 + message.size());
    Put32(out, to);
    out.insert(out.end(), message.begin(), message.end());
    return out;
}

std::vector<std::uint8_t> EncodeFromHost(std::uint32_t from, std::uint32_t to, std::span<const std::uint8_t> message) {
    auto out = Start(NetFrameType::kFromHost, 9 + message.size());
    Put32(out, from);
    Put32(out, to);
    out.insert(out.end(), message.begin(), message.end());
    return out;
}

std::optional<NetChallenge> DecodeChallenge(std::span<const std::uint8_t> frame) {
    if (!IsFrame(frame, NetFrameType::kChallenge) || frame.size() != kChallengeSize) {
        return std::nullopt;
    }
    NetChallenge challenge;
    challenge.magic = Get32(frame, 1);
    challenge.version = Get16(frame, 5);
    std::memcpy(challenge.nonce.data(), frame.data() + 7, kNetNonceSize);
    return challenge;
}

std::optional<NetHello> DecodeHello(std::span<const std::uint8_t> frame) {
    if (!IsFrame(frame, NetFrameType::kHello) || frame.size() != kHelloSize) {
        return std::nullopt;
    }
    NetHello hello;
    hello.magic = Get32(frame, 1);
    hello.version = Get16(frame, 5);
    std::size_t at = 7;
    // The order must match EncodeHello. The fields are read at 7, 39, 71 and 135 and end at 167,
    // the size checked above.
    for (const std::span<std::uint8_t> field : {std::span<std::uint8_t>(hello.proof), std::span<std::uint8_t>(hello.playerKey),
                                                std::span<std::uint8_t>(hello.keyProof),
                                                std::span<std::uint8_t>(hello.oldKeyProof)}) {
        std::memcpy(field.data(), frame.data() + at, field.size());
        at += field.size();
    }
    return hello;
}

std::optional<NetWelcome> DecodeWelcome(std::span<const std::uint8_t> frame) {
    if (!IsFrame(frame, NetFrameType::kWelcome) || frame.size() < 10) {
        return std::nullopt;
    }
    // The length byte sits at 1 + 4 + 4 = 9 and the name starts at 10, so a name of 5 bytes must
    // come in a frame of exactly 15.
    const std::size_t length = frame[9];
    if (length > kNetMaxSessionName || frame.size() != 10 + length) {
        return std::nullopt;
    }
    NetWelcome welcome;
    welcome.playerId = Get32(frame, 1);
    welcome.hostId = Get32(frame, 5);
    // Id 0 marks a connection not yet let in or a message to everyone, so no player can bear it;
    // the two ids must differ for a client to tell itself from the host.
    if (welcome.playerId == 0 || welcome.hostId == 0 || welcome.playerId == welcome.hostId) {
        return std::nullopt;
    }
    welcome.sessionName.assign(reinterpret_cast<const char*>(frame.data()) + 10, length);
    return welcome;
}

std::optional<NetRefusal> DecodeRefused(std::span<const std::uint8_t> frame) {
    if (!IsFrame(frame, NetFrameType::kRefused) || frame.size() != 2 || frame[1] < 1 || frame[1] > 5) {
        return std::nullopt;
    }
    return static_cast<NetRefusal>(frame[1]);
}

std::optional<NetEnvelope> DecodeToHost(std::span<const std::uint8_t> frame) {
    // The `<= 5` test refuses an envelope with no message and comes first, so the subtraction
    // after it cannot wrap below zero.
    if (!IsFrame(frame, NetFrameType::kToHost) || frame.size() <= 5 || frame.size() - 5 > kNetMaxMessage) {
        return std::nullopt;
    }
    NetEnvelope envelope;
    envelope.to = Get32(frame, 1);
    envelope.message.assign(frame.begin() + 5, frame.end());
    return envelope;
}

std::optional<NetEnvelope> DecodeFromHost(std::span<const std::uint8_t> frame) {
    if (!IsFrame(frame, NetFrameType::kFromHost) || frame.size() <= 9 || frame.size() - 9 > kNetMaxMessage) {
        return std::nullopt;
    }
    NetEnvelope envelope;
    envelope.from = Get32(frame, 1);
    envelope.to = Get32(frame, 5);
    // A sender of 0 is refused, but an addressee of 0 is kept: it marks a message to everyone.
    if (envelope.from == 0) {
        return std::nullopt;
    }
    envelope.message.assign(frame.begin() + 9, frame.end());
    return envelope;
}

Digest256 PasswordProof(const NetNonce& nonce, const std::string& password) {
    std::vector<std::uint8_t> message(nonce.begin(), nonce.end());
    static constexpr char kContext[] = "kalvenor session";
    // The array's terminating zero is left out of the proved bytes. Here the context follows the
    // nonce, while Proved puts it first; the order is part of the protocol, and changing it on one
    // end makes the proofs disagree.
    message.insert(message.end(), kContext, kContext + sizeof kContext - 1);
    return HmacSha256({reinterpret_cast<const std::uint8_t*>(password.data()), password.size()}, message);
}

namespace {

// What a player's key signs, and what its old key's proof covers: a context of its own and
// the host's nonce.
std::vector<std::uint8_t> Proved(const char* context, const NetNonce& nonce) {
    std::vector<std::uint8_t> message(context, context + std::strlen(context));
    message.insert(message.end(), nonce.begin(), nonce.end());
    return message;
}

// Different contexts keep a proof made for one purpose from serving for another, though both cover
// the same nonce. Changing a text breaks agreement with programs that still use the former one.
constexpr const char* kKeyContext = "kalvenor player key";
constexpr const char* kOldKeyContext = "kalvenor old player key";

} // namespace

NetHello MakeHello(const NetNonce& nonce, const std::string& password, const NetCredentials& credentials) {
    NetHello hello;
    hello.proof = PasswordProof(nonce, password);
    hello.playerKey = SigningPublicKey(credentials.secret);
    hello.keyProof = Sign(credentials.secret, Proved(kKeyContext, nonce));
    // Without an old key the proof keeps its zeros. With one, the HMAC is keyed with the key's
    // digest, because an older saved game holds the digest and not the key.
    if (credentials.oldKey) {
        hello.oldKeyProof = OldKeyProof(Sha256(*credentials.oldKey), nonce);
    }
    return hello;
}

bool KeyProofGood(const NetHello& hello, const NetNonce& nonce) {
    return SignatureGood(hello.playerKey, Proved(kKeyContext, nonce), hello.keyProof);
}

Digest256 OldKeyProof(const Digest256& oldKeyDigest, const NetNonce& nonce) {
    return HmacSha256(oldKeyDigest, Proved(kOldKeyContext, nonce));
}

bool ProofShowsKey(const NetPlayerProof& proof, NetKeyKind kind, const std::array<std::uint8_t, 32>& key) {
    if (std::all_of(key.begin(), key.end(), [](std::uint8_t b) { return b == 0; })) {
        return false;
    }
    switch (kind) {
    case NetKeyKind::kPublicKey: return DigestsEqual(proof.key, key);
    // The slot holds only the digest, so the expected proof is worked out again from it and the
    // nonce kept with the player's proof.
    case NetKeyKind::kOldKeyDigest: return DigestsEqual(proof.oldKeyProof, OldKeyProof(key, proof.nonce));
    case NetKeyKind::kNone: return false;
    }
    return false;
}

} // namespace plat

namespace plat {

std::vector<std::uint8_t> EncodeSessionProbe() {
    std::vector<std::uint8_t> out;
    Put32(out, kNetMagic);
    Put16(out, kNetProtocolVersion);
    return out;
}

bool IsSessionProbe(std::span<const std::uint8_t> datagram) {
    return datagram.size() == 6 && Get32(datagram, 0) == kNetMagic && Get16(datagram, 4) == kNetProtocolVersion;
}

std::vector<std::uint8_t> EncodeSessionAnswer(std::uint16_t port, const std::string& sessionName) {
    const std::size_t length = std::min(sessionName.size(), kNetMaxSessionName);
    std::vector<std::uint8_t> out;
    Put32(out, kNetMagic);
    Put16(out, kNetProtocolVersion);
    Put16(out, port);
    out.push_back(static_cast<std::uint8_t>(length));
    out.insert(out.end(), sessionName.begin(), sessionName.begin() + static_cast<std::ptrdiff_t>(length));
    return out;
}

std::optional<std::pair<std::uint16_t, std::string>> DecodeSessionAnswer(std::span<const std::uint8_t> datagram) {
    if (datagram.size() < 9 || Get32(datagram, 0) != kNetMagic || Get16(datagram, 4) != kNetProtocolVersion) {
        return std::nullopt;
    }
    const std::size_t length = datagram[8];
    // Nine fixed bytes, 4 + 2 + 2 + 1, come before the name, so a name of 12 bytes makes a
    // datagram of 21; a longer or shorter one is refused whole.
    if (length > kNetMaxSessionName || datagram.size() != 9 + length) {
        return std::nullopt;
    }
    return std::make_pair(Get16(datagram, 6), std::string(reinterpret_cast<const char*>(datagram.data()) + 9, length));
}

} // namespace plat
