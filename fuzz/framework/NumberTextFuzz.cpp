// The number fields' parsing (TNumberText): the input as the field's text, read by both
// parsers. A whole integer must read as the same number by both.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "framework/NumberText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::int32_t leading = ParseDecimalLong(text);
    std::int32_t whole = 0;
    if (ParseWholeInteger(text, whole) && whole != leading) std::abort();
    return 0;
}
