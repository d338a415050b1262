#pragma once
// The fixed political map: the "political.map" data table and its text source.
//
// The table is exactly 6480 bytes, one per tile in tile-index order (108 per row, row 0
// first). A byte below 23 is land of that country; 23 or more is sea, the byte naming the
// tile's sea zone before the zones are renumbered. All land of a country forms one
// province, which holds at most 32 tiles, and every sea tile must name a zone (255, the
// "no zone" code, is refused).
//
// The source (assets/data/political.map) is text: lines starting with '#' and blank lines
// are ignored; the rest are the 60 rows of the map, each exactly 108 characters:
//   'A'..'W'  land of country 0..22
//   'a'..'z'  sea of zone code 23..48
//   '0'..'9'  sea of zone code 49..58
// The tools compile the source into the table with ParsePoliticalMapSource; the game
// checks the table with CheckPoliticalMap before it builds the map.
//
// This file uses the standard library only, so the pack tools can compile it directly.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

inline constexpr int kPoliticalMapColumns = 108;
inline constexpr int kPoliticalMapRows = 60;
inline constexpr int kPoliticalMapSize = kPoliticalMapColumns * kPoliticalMapRows; // 6480
inline constexpr int kPoliticalMapCountries = 23;
inline constexpr int kPoliticalMapProvinceTiles = 32;
inline constexpr std::uint8_t kPoliticalMapNoZone = 255;

// The province that holds all land of a country on the fixed map: 32 x g for a great
// power, 8 x m + 168 for a minor nation.
constexpr int PoliticalMapProvince(int country) {
    return country <= 6 ? 32 * country : 8 * country + 168;
}

// Empty when the table is usable, else a sentence saying what is wrong with it.
std::string CheckPoliticalMap(const std::vector<std::uint8_t>& table);

// Compiles the text source into the table. False, with `error` saying where and what,
// when the source is malformed or the table it describes fails CheckPoliticalMap.
bool ParsePoliticalMapSource(std::string_view source, std::vector<std::uint8_t>& table,
                             std::string& error);
// The same from a file.
bool ReadPoliticalMapSourceFile(const std::string& path, std::vector<std::uint8_t>& table,
                                std::string& error);
