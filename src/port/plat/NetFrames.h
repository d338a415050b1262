#pragma once
// The frames the network transport sends between two machines: the handshake, and the
// envelope around each game message. Every integer is little-endian; the first byte is the
// frame's type.
//
//   challenge (host to a new connection):  type 1, u32 magic, u16 version, u8[16] nonce
//   hello (its answer):                    type 2, u32 magic, u16 version, u8[32] password proof,
//                                          u8[32] the player's public key, u8[64] its signature
//                                          of the nonce, u8[32] the old key's proof (zero: none)
//   welcome (host: the player is in):      type 3, u32 player id, u32 host id,
//                                          u8 name length (at most 32), the session name
//   refused (host: the player is not):     type 4, u8 reason
//   to the host (a client's message):      type 5, u32 addressee, the message
//   from the host:                         type 6, u32 sender, u32 addressee, the message
//
// Nothing secret crosses the wire, and nothing a listener records proves anything to a
// later challenge. The password proof is HMAC-SHA-256 of the nonce keyed with the session
// password. A player is known by a key pair of its own (Ed25519): its secret seed stays in
// its settings, the hello shows the public key and signs the host's fresh nonce with it,
// and the host keeps only the public key (with which it can check a signature but never
// make one). A saved network game keeps each slot's public key, by which the slot's player
// is known again when the game is loaded. Older programs showed a 16-byte player key in
// clear, and their saved games keep its SHA-256: a player who still has that key proves it
// with an HMAC of the nonce keyed with the digest (the old key's proof), so that such a
// game takes its players back too. A decoder refuses a frame that is short, too long, of
// another type, or whose magic, version or lengths do not fit.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <span>
#include <string>
#include <vector>

#include "port/plat/Crypto.h"

namespace plat {

inline constexpr std::uint32_t kNetMagic = 0x544E564B; // "KVNT" on the wire
inline constexpr std::uint16_t kNetProtocolVersion = 3;
// The largest game message a frame carries (the game's own limit).
inline constexpr std::size_t kNetMaxMessage = std::size_t{1} << 20;
inline constexpr std::size_t kNetMaxSessionName = 32;
inline constexpr std::size_t kNetNonceSize = 16;
inline constexpr std::size_t kNetOldPlayerKeySize = 16;

enum class NetFrameType : std::uint8_t {
    kChallenge = 1,
    kHello = 2,
    kWelcome = 3,
    kRefused = 4,
    kToHost = 5,
    kFromHost = 6,
};

enum class NetRefusal : std::uint8_t {
    kProtocol = 1, // another program or another version
    kPassword = 2,
    kFull = 3,
    kClosed = 4, // the game has begun and takes no new player
    kKey = 5,    // the player key's signature does not hold
};

using NetNonce = std::array<std::uint8_t, kNetNonceSize>;
// The seed of a player's key pair: drawn once, kept in the player's settings, never sent.
using NetPlayerSecret = SigningSeed;
// A player's public key: shown in the hello, kept by the host and in saved games.
using NetPlayerKey = PublicKey;
// The player key of older programs, which they sent in clear.
using NetOldPlayerKey = std::array<std::uint8_t, kNetOldPlayerKeySize>;

// What a machine proves itself with when it joins.
struct NetCredentials {
    NetPlayerSecret secret{};
    std::optional<NetOldPlayerKey> oldKey; // kept from an older program, if any
};

// What the host keeps of a player's hello: the public key the player proved, and the nonce
// with the old key's proof over it (checked only against an older program's saved game).
struct NetPlayerProof {
    NetPlayerKey key{};
    NetNonce nonce{};
    Digest256 oldKeyProof{};
};

struct NetChallenge {
    std::uint32_t magic = kNetMagic;
    std::uint16_t version = kNetProtocolVersion;
    NetNonce nonce{};
};
struct NetHello {
    std::uint32_t magic = kNetMagic;
    std::uint16_t version = kNetProtocolVersion;
    Digest256 proof{};
    NetPlayerKey playerKey{};
    Signature keyProof{};
    Digest256 oldKeyProof{};
};
struct NetWelcome {
    std::uint32_t playerId = 0;
    std::uint32_t hostId = 0;
    std::string sessionName;
};
// A game message inside its envelope. `from` is 0 in a frame to the host (the host knows
// who sent it).
struct NetEnvelope {
    std::uint32_t from = 0;
    std::uint32_t to = 0;
    std::vector<std::uint8_t> message;
};

// The type of a frame; nothing for an empty frame or an unknown type.
std::optional<NetFrameType> FrameType(std::span<const std::uint8_t> frame);

std::vector<std::uint8_t> EncodeChallenge(const NetChallenge& challenge);
std::vector<std::uint8_t> EncodeHello(const NetHello& hello);
std::vector<std::uint8_t> EncodeWelcome(const NetWelcome& welcome);
std::vector<std::uint8_t> EncodeRefused(NetRefusal reason);
std::vector<std::uint8_t> EncodeToHost(std::uint32_t to, std::span<const std::uint8_t> message);
std::vector<std::uint8_t> EncodeFromHost(std::uint32_t from, std::uint32_t to, std::span<const std::uint8_t> message);

// Each refuses (nothing) a frame of another type, of the wrong length, or with a field out
// of range; the magic and version are returned as read (the caller compares them).
std::optional<NetChallenge> DecodeChallenge(std::span<const std::uint8_t> frame);
std::optional<NetHello> DecodeHello(std::span<const std::uint8_t> frame);
std::optional<NetWelcome> DecodeWelcome(std::span<const std::uint8_t> frame);
std::optional<NetRefusal> DecodeRefused(std::span<const std::uint8_t> frame);
// A message of 1 to kNetMaxMessage bytes.
std::optional<NetEnvelope> DecodeToHost(std::span<const std::uint8_t> frame);
std::optional<NetEnvelope> DecodeFromHost(std::span<const std::uint8_t> frame);

// The proof a joining machine sends for a nonce and a password.
Digest256 PasswordProof(const NetNonce& nonce, const std::string& password);
// A hello answering `nonce` with these credentials and password.
NetHello MakeHello(const NetNonce& nonce, const std::string& password, const NetCredentials& credentials);
// Whether the hello's signature of `nonce` holds for the key it shows.
bool KeyProofGood(const NetHello& hello, const NetNonce& nonce);
// The old key's proof over a nonce, keyed with the old key's SHA-256.
Digest256 OldKeyProof(const Digest256& oldKeyDigest, const NetNonce& nonce);

// How a saved game knows a slot's player: by its public key, or (a game saved by an older
// program) by the SHA-256 of its old key.
enum class NetKeyKind : std::uint8_t { kNone = 0, kPublicKey = 1, kOldKeyDigest = 2 };
// Whether a player's proof shows the key a slot is kept by (never for kNone, nor for an
// all-zero key).
bool ProofShowsKey(const NetPlayerProof& proof, NetKeyKind kind, const std::array<std::uint8_t, 32>& key);

} // namespace plat

namespace plat {

// Looking for sessions on the local network: a machine broadcasts a probe to the session
// port + 1, and each host there answers with its session name.
//   probe:  u32 magic, u16 version
//   answer: u32 magic, u16 version, u16 game port, u8 name length (at most 32), the name
std::vector<std::uint8_t> EncodeSessionProbe();
bool IsSessionProbe(std::span<const std::uint8_t> datagram);
std::vector<std::uint8_t> EncodeSessionAnswer(std::uint16_t port, const std::string& sessionName);
// The port and name of an answer; nothing when it is not one of this program's version.
std::optional<std::pair<std::uint16_t, std::string>> DecodeSessionAnswer(std::span<const std::uint8_t> datagram);

} // namespace plat
