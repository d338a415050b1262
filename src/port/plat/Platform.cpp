/*
 * Holds the process-wide platform pointer: Install() swaps it, Current() fails on null and
 * Installed() passes null through.
 */
#include "port/plat/Platform.h"

#include "port/plat/Failure.h"

namespace plat {

Platform::Platform(std::unique_ptr<Backend> backend)
    : backend_(std::move(backend)), loop_(*backend_), hosts_(loop_) {}

namespace {
Platform* gCurrent = nullptr;
} // namespace

Platform& Current() {
    if (!gCurrent) KV_FAILURE(kNotInstalledError, kNotInstalledError);
    return *gCurrent;
}

Platform* Installed() { return gCurrent; }

Platform* Install(Platform* platform) {
    Platform* previous = gCurrent;
    gCurrent = platform;
    // The message boxes come from the platform's backend, so they switch together with the
    // pointer.
    SetMessageBoxService(platform ? &platform->backend().messageBoxes() : nullptr);
    return previous;
}

} // namespace plat
