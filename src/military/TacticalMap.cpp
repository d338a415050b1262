/*
 * Turns fifteen typed rows into the 450-byte terrain table, or refuses them with a reason, and
 * checks tables that arrive ready made. ParseBattleMapSource builds its result in a local vector
 * and hands it over only when complete. CheckBattleMap has to pass before cells are read through
 * BattleMapTerrain, which indexes the vector with no bounds check.
 */
#include "military/TacticalMap.h"

#include <cstdio>

namespace {

// The terrain of a source character; -1 for a character that is none.
int TerrainOfSymbol(char c) {
    switch (c) {
    case '.': return kFieldOpen;
    case 'f': return kFieldWoods;
    case 'h': return kFieldHills;
    case 'r': return kFieldBroken;
    case '~': return kFieldWater;
    default: return -1;
    }
}

} // namespace

std::string CheckBattleMap(const std::vector<std::uint8_t>& table) {
    // The size comes first because the loop below reads at computed offsets up to 448, which a
    // shorter table would not hold.
    if (table.size() != static_cast<std::size_t>(kBattleMapSize)) {
        return "the battle map has " + std::to_string(table.size()) + " bytes instead of " +
               std::to_string(kBattleMapSize) + ".";
    }
    for (int row = 0; row < kBattleMapRows; ++row) {
        for (int column = 0; column < kBattleMapColumns; ++column) {
            const int terrain = BattleMapTerrain(table, row, column);
            // The byte is unsigned, so only the upper bound needs testing. Separator bytes are not
            // looked at.
            if (terrain >= kBattleTerrainCount) {
                return "row " + std::to_string(row) + ", column " + std::to_string(column) +
                       " of the battle map has terrain " + std::to_string(terrain) + ", above 4.";
            }
        }
    }
    return {};
}

// On failure the caller's table keeps its old contents; on success error is left as it was.
bool ParseBattleMapSource(std::string_view source, std::vector<std::uint8_t>& table, std::string& error) {
    std::vector<std::uint8_t> made;
    made.reserve(kBattleMapSize);
    int rows = 0;
    int lineNumber = 0;
    while (!source.empty()) {
        const std::size_t end = source.find('\n');
        std::string_view line = source.substr(0, end);
        source = end == std::string_view::npos ? std::string_view() : source.substr(end + 1);
        ++lineNumber;
        // A line with a Windows ending would otherwise count 30 characters and be refused.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // The line is already counted here, so reported line numbers match a text editor's. Only a
        // '#' in the first position makes a comment.
        if (line.empty() || line.front() == '#') continue;
        const std::string where = "line " + std::to_string(lineNumber) + ": ";
        // Tested before the row is read, so a sixteenth row is reported at its own line.
        if (rows == kBattleMapRows) {
            error = where + "more than " + std::to_string(kBattleMapRows) + " rows";
            return false;
        }
        if (line.size() != static_cast<std::size_t>(kBattleMapColumns)) {
            error = where + "a row has " + std::to_string(kBattleMapColumns) + " characters, not " +
                    std::to_string(line.size());
            return false;
        }
        for (std::size_t i = 0; i < line.size(); ++i) {
            const int terrain = TerrainOfSymbol(line[i]);
            if (terrain < 0) {
                // Columns are reported from 0, lines from 1.
                error = where + "column " + std::to_string(i) + " is not a terrain symbol (. f h r ~)";
                return false;
            }
            made.push_back(static_cast<std::uint8_t>(terrain));
        }
        made.push_back(kBattleMapSeparator);
        ++rows;
    }
    if (rows != kBattleMapRows) {
        error = "the map has " + std::to_string(rows) + " rows, not " + std::to_string(kBattleMapRows);
        return false;
    }
    table.swap(made);
    return true;
}

std::vector<std::uint8_t> OpenBattleMap() {
    std::vector<std::uint8_t> table(kBattleMapSize, kFieldOpen);
    for (int row = 0; row < kBattleMapRows; ++row) {
        // Row 0 puts its separator at 29, and row 14 at 14 * 30 + 29 = 449, the last byte.
        table[static_cast<std::size_t>(row * kBattleMapRowBytes + kBattleMapColumns)] = kBattleMapSeparator;
    }
    return table;
}

std::string BattleMapTableName(int number) {
    char name[32];
    // Map 11 gives "data/012.tab".
    std::snprintf(name, sizeof name, "data/%03d.tab", number + 1);
    return name;
}
