// A battle map's text source (assets/data/battle001.map), compiled into its table as the
// tools do. A table that compiles must pass the game's check.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "military/TacticalMap.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> table;
    std::string error;
    if (ParseBattleMapSource(std::string_view(reinterpret_cast<const char*>(data), size), table, error) &&
        !CheckBattleMap(table).empty())
        std::abort();
    return 0;
}
