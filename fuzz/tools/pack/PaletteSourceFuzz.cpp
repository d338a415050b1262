// Fuzz target: a palette source (header, then index, red, green, blue, name by tabs) read
// into its table and made into a palette record, which the pack reader must accept.

#include "pack/PackBuilder.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    gfx::PaletteTable palette;
    std::string error;
    if (gfx::ParsePaletteSource("palette.tsv", std::string_view(reinterpret_cast<const char*>(data), size), palette,
                                error)) {
        const std::vector<std::uint8_t> blob = gfx::PaletteBlob(palette);
        if (!gfx::CheckPackBlob(gfx::PackType::Palette, blob.data(), blob.size()).empty()) std::abort();
    }
    return 0;
}
