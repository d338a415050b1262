/*
 * Wraps libsodium calls in functions over fixed-size arrays and spans. Each one first passes
 * through the same one-time library start-up, so callers need no set-up call and may come in any
 * order. Signing keys are taken from callers as seeds: the full secret key is derived for a single
 * call and wiped before it returns.
 */
#include "port/plat/Crypto.h"

#include <sodium.h>

#include <cstdlib>

namespace plat {

// The calls below write through bare pointers with no length, so a size that differed from the
// library's could overrun the array.
static_assert(crypto_hash_sha256_BYTES == sizeof(Digest256) && crypto_auth_hmacsha256_BYTES == sizeof(Digest256));
static_assert(crypto_sign_SEEDBYTES == sizeof(SigningSeed) && crypto_sign_PUBLICKEYBYTES == sizeof(PublicKey) &&
              crypto_sign_BYTES == sizeof(Signature));

namespace {

// libsodium picks its implementations and opens the system's random source once. It fails
// only when that source cannot be opened, and then no key can be drawn or proved safely:
// the program stops rather than go on with a predictable one.
void Ready() {
    // A function-local static runs this once, even when threads arrive together; sodium_init
    // answers 1 when already initialised, which counts as ready.
    static const bool ready = sodium_init() >= 0;
    if (!ready) {
        std::abort();
    }
}

} // namespace

Digest256 Sha256(std::span<const std::uint8_t> data) {
    Ready();
    Digest256 out{};
    crypto_hash_sha256(out.data(), data.data(), data.size());
    return out;
}

Digest256 HmacSha256(std::span<const std::uint8_t> key, std::span<const std::uint8_t> message) {
    Ready();
    crypto_auth_hmacsha256_state state;
    crypto_auth_hmacsha256_init(&state, key.data(), key.size());
    crypto_auth_hmacsha256_update(&state, message.data(), message.size());
    Digest256 out{};
    crypto_auth_hmacsha256_final(&state, out.data());
    // The state is derived from the key, so it must not stay on the stack.
    sodium_memzero(&state, sizeof state);
    return out;
}

bool DigestsEqual(const Digest256& a, const Digest256& b) {
    Ready();
    return sodium_memcmp(a.data(), b.data(), a.size()) == 0;
}

void RandomBytes(std::span<std::uint8_t> out) {
    Ready();
    randombytes_buf(out.data(), out.size());
}

PublicKey SigningPublicKey(const SigningSeed& seed) {
    Ready();
    PublicKey key{};
    std::array<std::uint8_t, crypto_sign_SECRETKEYBYTES> secret{};
    crypto_sign_seed_keypair(key.data(), secret.data(), seed.data());
    sodium_memzero(secret.data(), secret.size());
    return key;
}

Signature Sign(const SigningSeed& seed, std::span<const std::uint8_t> message) {
    Ready();
    PublicKey key{};
    std::array<std::uint8_t, crypto_sign_SECRETKEYBYTES> secret{};
    crypto_sign_seed_keypair(key.data(), secret.data(), seed.data());
    Signature signature{};
    // The length output may be null because a detached signature is always 64 bytes.
    crypto_sign_detached(signature.data(), nullptr, message.data(), message.size(), secret.data());
    sodium_memzero(secret.data(), secret.size());
    return signature;
}

bool SignatureGood(const PublicKey& key, std::span<const std::uint8_t> message, const Signature& signature) {
    Ready();
    return crypto_sign_verify_detached(signature.data(), message.data(), message.size(), key.data()) == 0;
}

void Wipe(std::span<std::uint8_t> secret) {
    Ready();
    sodium_memzero(secret.data(), secret.size());
}

} // namespace plat
