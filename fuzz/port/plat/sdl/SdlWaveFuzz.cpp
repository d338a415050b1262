// The SDL backend's side of playing a wave: after our reader (WaveFuzz), SDL converts the
// samples from the file's format to the device's. Played on SDL's dummy sound driver;
// where SDL cannot start at all every input is passed over.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <span>
#include <string>

#include "port/plat/sdl/SdlPlatform.h"

namespace {

std::unique_ptr<plat::SdlBackend>& Backend() {
    static std::unique_ptr<plat::SdlBackend> backend;
    return backend;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string error;
    Backend() = plat::SdlBackend::Create(plat::SdlOptions{}, error);
    if (!Backend()) std::fprintf(stderr, "SDL cannot start here (%s): every input is passed over\n", error.c_str());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (!Backend()) return 0;
    plat::Audio& audio = Backend()->audio();
    audio.play(0, std::span<const std::uint8_t>(data, size));
    audio.stopAll();
    return 0;
}
