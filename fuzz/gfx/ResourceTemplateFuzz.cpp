// Template expansion of the resource manager (ExpandTemplate): the input's first line is
// the template, the lines after it its arguments.

#include <cstdint>
#include <string>
#include <vector>

#include "gfx/ResourceMgr.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kvfuzz::InputReader input(data, size);
    const std::string_view templ = input.Part('\n');
    std::vector<std::string> args;
    while (!input.Empty()) args.emplace_back(input.Part('\n'));
    std::string out;
    ExpandTemplate(out, templ, args);
    return 0;
}
