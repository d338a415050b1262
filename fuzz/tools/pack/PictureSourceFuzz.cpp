// Fuzz target: a picture source (BMP in every form the pack builder takes or refuses, and
// PNG) decoded and mapped to a palette, and decoded again with no palette to map to.
// Whatever the builder accepts must be a bitmap blob the pack reader accepts.

#include "pack/PictureSource.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

// Entry i is (i, 255 - i, i / 2) apart from the fixed ones (0 white, 16 the magenta key,
// 255 black); the seed pictures are drawn in these colours.
const gfx::PaletteTable& FuzzPalette() {
    static const gfx::PaletteTable palette = [] {
        gfx::PaletteTable p;
        for (int i = 0; i < 256; ++i)
            p[static_cast<std::size_t>(i)] = {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i),
                                              static_cast<std::uint8_t>(i / 2), ""};
        p[0] = {255, 255, 255, "white"};
        p[16] = {255, 0, 255, "key"};
        p[255] = {0, 0, 0, "black"};
        return p;
    }();
    return palette;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::uint8_t> file(data, data + size);
    for (const gfx::PaletteTable* palette : {&FuzzPalette(), static_cast<const gfx::PaletteTable*>(nullptr)}) {
        std::vector<std::uint8_t> blob;
        std::string error;
        if (gfx::BitmapBlobFromPicture(file, palette, blob, error) &&
            !gfx::CheckPackBlob(gfx::PackType::Bitmap, blob.data(), blob.size()).empty())
            std::abort();
    }
    return 0;
}
