#pragma once
// The cryptography of the network handshake, taken from the platform's libsodium: SHA-256
// digests, HMAC-SHA-256 keyed proofs, Ed25519 signatures, random bytes from the system's
// source, and comparing and wiping in time that does not depend on the bytes.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace plat {

using Digest256 = std::array<std::uint8_t, 32>;
// An Ed25519 key pair is made from a 32-byte seed; its public key and its signatures are
// what may be shown.
using SigningSeed = std::array<std::uint8_t, 32>;
using PublicKey = std::array<std::uint8_t, 32>;
using Signature = std::array<std::uint8_t, 64>;

Digest256 Sha256(std::span<const std::uint8_t> data);
Digest256 HmacSha256(std::span<const std::uint8_t> key, std::span<const std::uint8_t> message);
// Compares two digests (or keys) in time that does not depend on where they differ.
bool DigestsEqual(const Digest256& a, const Digest256& b);

// Fills `out` from the system's random source.
void RandomBytes(std::span<std::uint8_t> out);
template <std::size_t N> std::array<std::uint8_t, N> RandomArray() {
    std::array<std::uint8_t, N> out{};
    RandomBytes(out);
    return out;
}

PublicKey SigningPublicKey(const SigningSeed& seed);
Signature Sign(const SigningSeed& seed, std::span<const std::uint8_t> message);
// Whether `signature` is the signature of `message` by the key pair of `key`.
bool SignatureGood(const PublicKey& key, std::span<const std::uint8_t> message, const Signature& signature);

// Overwrites memory that held a secret, in a way the compiler does not leave out.
void Wipe(std::span<std::uint8_t> secret);

} // namespace plat
