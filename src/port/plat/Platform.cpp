#include "port/plat/Platform.h"

#include "port/plat/headless/HeadlessBackend.h"

namespace plat {

Platform::Platform(std::unique_ptr<Backend> backend)
    : backend_(std::move(backend)), loop_(*backend_) {}

namespace {
Platform* gCurrent = nullptr;

Platform& Fallback() {
    static Platform fallback(std::make_unique<HeadlessBackend>());
    return fallback;
}
} // namespace

Platform& Current() { return gCurrent ? *gCurrent : Fallback(); }

Platform* Install(Platform* platform) {
    Platform* previous = gCurrent;
    gCurrent = platform;
    SetMessageBoxService(platform ? &platform->backend().messageBoxes() : nullptr);
    return previous;
}

} // namespace plat
