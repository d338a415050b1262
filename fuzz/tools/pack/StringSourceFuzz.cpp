// Fuzz target: a string source (id, tab, UTF-8 text with escapes) read into its entries.

#include "pack/PackBuilder.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::map<std::uint32_t, std::string> strings;
    std::string error;
    gfx::ParseStringSource("strings.txt", std::string_view(reinterpret_cast<const char*>(data), size), strings, error);
    return 0;
}
