// Fuzz target: a sound source converted to the pack's form. Whatever the builder accepts
// must be a wave blob the pack reader accepts.

#include "pack/SoundSource.h"

#include "gfx/PackFormat.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::uint8_t> file(data, data + size);
    std::vector<std::uint8_t> blob;
    std::string error;
    if (gfx::WaveBlobFromSound(file, blob, error) &&
        !gfx::CheckPackBlob(gfx::PackType::Wave, blob.data(), blob.size()).empty())
        std::abort();
    return 0;
}
