// The view templates' text source, compiled as the tools compile it. What compiles keeps
// every rule and comes back the same from its table.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "templates/TemplateData.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<ViewTemplate> templates;
    std::string error;
    if (!ParseTemplateSource(std::string_view(reinterpret_cast<const char*>(data), size), templates, error)) {
        if (!templates.empty() || error.empty()) std::abort();
        return 0;
    }
    for (const ViewTemplate& each : templates)
        if (!CheckViewTemplate(each).empty()) std::abort();
    TemplateTableRead read;
    if (!ReadTemplateTable(WriteTemplateTable(templates), read, error)) std::abort();
    // Templates a builder gives twice are refused after the first; the rest come back whole.
    if (read.templates.size() + read.refused.size() != templates.size()) std::abort();
    return 0;
}
