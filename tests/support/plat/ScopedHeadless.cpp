/*
 * Swaps a headless platform in, and the previous one back at destruction.
 */
#include "ScopedHeadless.h"

#include <memory>

namespace plat {

namespace {
std::unique_ptr<HeadlessBackend> MakeBackend(HeadlessBackend*& out) {
    auto backend = std::make_unique<HeadlessBackend>();
    out = backend.get();
    return backend;
}
} // namespace

// backend_ is declared before platform_, so its nullptr cannot overwrite the pointer MakeBackend
// stores.
ScopedHeadless::ScopedHeadless()
    : backend_(nullptr), platform_(MakeBackend(backend_)), previous_(Install(&platform_)) {}

ScopedHeadless::~ScopedHeadless() { Install(previous_); }

} // namespace plat
