#include "port/plat/headless/HeadlessBackend.h"

namespace plat {

bool HeadlessBackend::pollInput(InputEvent& out) {
    if (input_.empty()) return false;
    out = std::move(input_.front());
    input_.pop_front();
    return true;
}

WaitResult HeadlessBackend::waitInput(std::optional<std::uint64_t> deadlineMs) {
    if (!input_.empty()) return WaitResult::Ready;
    if (!deadlineMs) return WaitResult::Starved;
    clock_.set(*deadlineMs);
    return WaitResult::Timeout;
}

bool HeadlessBackend::isKeyDown(VirtualKey key) const { return key < keys_.size() && keys_[key]; }

void HeadlessBackend::setKeyDown(VirtualKey key, bool down) {
    if (key < keys_.size()) keys_[key] = down;
}

void AdvanceBy(EventLoop& loop, VirtualClock& clock, std::uint64_t ms) {
    const std::uint64_t target = clock.nowMs() + ms;
    loop.drain();
    while (!loop.quitRequested()) {
        std::optional<std::uint64_t> due = loop.nextTimerDue();
        if (!due || *due > target) break;
        clock.set(*due);
        loop.drain();
    }
    clock.set(target);
    loop.drain();
}

namespace {
std::unique_ptr<HeadlessBackend> MakeBackend(HeadlessBackend*& out) {
    auto backend = std::make_unique<HeadlessBackend>();
    out = backend.get();
    return backend;
}
} // namespace

ScopedHeadless::ScopedHeadless()
    : backend_(nullptr), platform_(MakeBackend(backend_)), previous_(Install(&platform_)) {}

ScopedHeadless::~ScopedHeadless() { Install(previous_); }

} // namespace plat
