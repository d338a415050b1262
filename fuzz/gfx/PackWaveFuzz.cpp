// A wave blob of the sound pack: found in the pack and played on the headless platform,
// which reads it as every backend does before it hands the samples on.

#include <cstdint>
#include <string>

#include "gfx/Pack.h"
#include "support/plat/ScopedHeadless.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const kvfuzz::RawEntry entry{static_cast<std::uint32_t>(gfx::PackType::Wave), 1, {}, {data, size}};
    const std::string path = kvfuzz::WriteScratchFile("sounds.kpk", kvfuzz::RawPack({&entry, 1}));
    gfx::Pack pack;
    if (pack.open(path)) {
        plat::Audio& audio = kvfuzz::Headless().audio();
        audio.play(0, pack.find(gfx::PackType::Wave, 1));
        audio.stopAll();
    }
    kvfuzz::FinishInput();
    return 0;
}
