#pragma once
// The frames the network transport sends between two machines: the handshake, and the
// envelope around each game message. Every integer is little-endian; the first byte is the
// frame's type.
//
//   challenge (host to a new connection):  type 1, u32 magic, u16 version, u8[16] nonce
//   hello (its answer):                    type 2, u32 magic, u16 version, u8[32] proof,
//                                          u8[16] the joining player's key
//   welcome (host: the player is in):      type 3, u32 player id, u32 host id,
//                                          u8 name length (at most 32), the session name
//   refused (host: the player is not):     type 4, u8 reason
//   to the host (a client's message):      type 5, u32 addressee, the message
//   from the host:                         type 6, u32 sender, u32 addressee, the message
//
// The proof is HMAC-SHA-256 of the nonce keyed with the session password, so the password
// never crosses the wire. The player key is a random number a player keeps from game to
// game: the host remembers only its SHA-256 (NetTransport::keyDigest), by which a player
// who held a great power in a saved game is known again when that game is loaded. A decoder refuses a frame that is short, too long, of another
// type, or whose magic, version or lengths do not fit.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <span>
#include <string>
#include <vector>

#include "port/plat/Sha256.h"

namespace plat {

inline constexpr std::uint32_t kNetMagic = 0x544E564B; // "KVNT" on the wire
inline constexpr std::uint16_t kNetProtocolVersion = 2;
// The largest game message a frame carries (the game's own limit).
inline constexpr std::size_t kNetMaxMessage = std::size_t{1} << 20;
inline constexpr std::size_t kNetMaxSessionName = 32;
inline constexpr std::size_t kNetNonceSize = 16;
inline constexpr std::size_t kNetPlayerKeySize = 16;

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
};

using NetNonce = std::array<std::uint8_t, kNetNonceSize>;
using NetPlayerKey = std::array<std::uint8_t, kNetPlayerKeySize>;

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
