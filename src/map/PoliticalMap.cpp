/*
 * Turns the text source of the political map into a table of one byte per tile, and checks such a
 * table. A file is read whole and handed to the parser, which translates the rows character by
 * character and passes the finished bytes through the same check a ready-made table gets. The
 * caller's table is replaced only after every test has passed; on failure it keeps its old
 * contents and the error string names the first problem found.
 */
#include "map/PoliticalMap.h"

#include <array>
#include <fstream>
#include <sstream>

namespace {

// The byte a source character stands for, or -1.
int SourceCode(char c) {
    // X, Y and Z fall through to -1, as there are only 23 countries. The three ranges join without
    // a gap: 'z' gives 23 + 25 = 48 and '0' gives 49.
    if (c >= 'A' && c <= 'W')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return 23 + (c - 'a');
    if (c >= '0' && c <= '9')
        return 49 + (c - '0');
    return -1;
}

} // namespace

std::string CheckPoliticalMap(const std::vector<std::uint8_t>& table) {
    // The size comes first because the loop below reads kPoliticalMapSize entries without a bounds
    // check.
    if (table.size() != static_cast<std::size_t>(kPoliticalMapSize))
        return "The political map has " + std::to_string(table.size()) + " bytes instead of " +
               std::to_string(kPoliticalMapSize) + ".";
    std::array<int, kPoliticalMapCountries> land{};
    for (int tile = 0; tile < kPoliticalMapSize; ++tile) {
        const std::uint8_t code = table[static_cast<std::size_t>(tile)];
        // Rows and columns in the message count from 0: tile 250 is row 2, column 34.
        if (code == kPoliticalMapNoZone)
            return "The political map leaves the sea tile at row " +
                   std::to_string(tile / kPoliticalMapColumns) + ", column " +
                   std::to_string(tile % kPoliticalMapColumns) + " in no sea zone.";
        if (code < kPoliticalMapCountries)
            ++land[code];
    }
    // Exactly 32 tiles still pass, and so does a country with no land.
    for (int country = 0; country < kPoliticalMapCountries; ++country)
        if (land[static_cast<std::size_t>(country)] > kPoliticalMapProvinceTiles)
            return "The political map gives country " + std::to_string(country) + " " +
                   std::to_string(land[static_cast<std::size_t>(country)]) +
                   " land tiles; its province holds at most " +
                   std::to_string(kPoliticalMapProvinceTiles) + ".";
    return {};
}

bool ParsePoliticalMapSource(std::string_view source, std::vector<std::uint8_t>& table,
                             std::string& error) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(kPoliticalMapSize);
    int rows = 0;
    int lineNumber = 0;
    while (!source.empty()) {
        const std::size_t end = source.find('\n');
        std::string_view line = source.substr(0, end);
        // A last line without a newline takes the whole rest, which ends the loop.
        source.remove_prefix(end == std::string_view::npos ? source.size() : end + 1);
        ++lineNumber;
        // The file is opened in binary mode, so a CR before the newline can still be here and
        // would make the row 109 characters long.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.empty() || line.front() == '#')
            continue;
        const std::string where = "political map source, line " + std::to_string(lineNumber);
        if (rows == kPoliticalMapRows) {
            error = where + ": more than " + std::to_string(kPoliticalMapRows) + " map rows.";
            return false;
        }
        if (line.size() != static_cast<std::size_t>(kPoliticalMapColumns)) {
            error = where + ": a map row has " + std::to_string(line.size()) +
                    " characters instead of " + std::to_string(kPoliticalMapColumns) + ".";
            return false;
        }
        for (std::size_t column = 0; column < line.size(); ++column) {
            const int code = SourceCode(line[column]);
            if (code < 0) {
                error = where + ", column " + std::to_string(column) + ": '" +
                        std::string(1, line[column]) + "' stands for no country or sea zone.";
                return false;
            }
            bytes.push_back(static_cast<std::uint8_t>(code));
        }
        ++rows;
    }
    if (rows != kPoliticalMapRows) {
        error = "political map source: " + std::to_string(rows) + " map rows instead of " +
                std::to_string(kPoliticalMapRows) + ".";
        return false;
    }
    // Size and zone codes are already certain here, so only a country with too much land can fail.
    if (std::string problem = CheckPoliticalMap(bytes); !problem.empty()) {
        error = std::move(problem);
        return false;
    }
    table = std::move(bytes);
    return true;
}

bool ReadPoliticalMapSourceFile(const std::string& path, std::vector<std::uint8_t>& table,
                                std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "The political map source \"" + path + "\" cannot be opened.";
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    // The temporary string lives until the call returns, so the parser's view of it stays valid.
    // An empty file ends as an error about 0 map rows.
    return ParsePoliticalMapSource(text.str(), table, error);
}
