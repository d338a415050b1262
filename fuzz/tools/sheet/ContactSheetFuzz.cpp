// Fuzz target: what the contact sheet reads out of a pack, a bitmap blob decoded to pixels
// and a list of placeholder numbers. A decoded picture has exactly width x height pixels.

#include "ContactSheet.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    int w = 0, h = 0;
    std::vector<int> pixels;
    if (kvtools::DecodePicture({data, size}, w, h, pixels) &&
        (w <= 0 || h <= 0 || pixels.size() != static_cast<std::size_t>(w) * static_cast<std::size_t>(h)))
        std::abort();
    for (const int n : kvtools::ParsePlaceholderList(std::string_view(reinterpret_cast<const char*>(data), size)))
        if (n < 0 || n > 32767) std::abort();
    return 0;
}
