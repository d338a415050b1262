// The newspaper's story source, compiled into news.tab and news.tex as the tools do. Every
// record of tables that compile must lie inside news.tex.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "engine/NewsTables.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> table;
    std::vector<std::uint8_t> texts;
    std::string error;
    if (!ParseNewsSource(std::string_view(reinterpret_cast<const char*>(data), size), table, texts, error)) return 0;
    if (table.size() % kNewsRecordSize != 0) std::abort();
    for (const NewsRecord& record : ReadNewsTable(table))
        if (!NewsRecordFits(record, texts) || record.key == 0) std::abort();
    return 0;
}
