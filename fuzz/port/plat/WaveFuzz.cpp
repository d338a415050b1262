// WAVE files: read (ParseWave), checked for playing, and played on the headless platform,
// which cuts the samples as every backend does.

#include <cstdint>
#include <cstdlib>
#include <span>

#include "support/plat/ScopedHeadless.h"
#include "port/plat/Wave.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> image(data, size);
    plat::Wave wave;
    if (plat::ParseWave(image, wave)) {
        // The samples lie inside the image.
        if (!wave.data.empty() && (wave.data.data() < data || wave.data.data() + wave.data.size() > data + size))
            std::abort();
        plat::CheckPlayableFormat(wave.format);
    }
    kvfuzz::Headless().audio().play(1, image);
    kvfuzz::FinishInput();
    return 0;
}
