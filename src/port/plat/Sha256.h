#pragma once
// SHA-256 and HMAC-SHA-256, for the network handshake: a joining machine proves that it
// knows the session password without sending it.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace plat {

using Digest256 = std::array<std::uint8_t, 32>;

Digest256 Sha256(std::span<const std::uint8_t> data);
Digest256 HmacSha256(std::span<const std::uint8_t> key, std::span<const std::uint8_t> message);
// Compares two digests in time that does not depend on where they differ.
bool DigestsEqual(const Digest256& a, const Digest256& b);

} // namespace plat
