#pragma once
// The land battle maps: the "data/%03d.tab" data tables and their text source.
//
// A table is exactly 450 bytes: 15 rows, each of 29 terrain bytes followed by one
// separator byte. A terrain byte is 0 open ground, 1 woods, 2 hills, 3 broken ground or
// 4 water (impassable); the separator is not read.
//
// The source (assets/data/battle001.map, ...) is text: lines starting with '#' and blank
// lines are ignored; the rest are the 15 rows, each exactly 29 characters:
//   '.' open ground   'f' woods   'h' hills   'r' broken ground   '~' water
// The tools compile the source both into the table and into the picture of the field, so
// the terrain drawn is the terrain fought on.
//
// This file uses the standard library only, so the pack tools can compile it directly.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

inline constexpr int kBattleMapRows = 15;
inline constexpr int kBattleMapColumns = 29;
inline constexpr int kBattleMapRowBytes = kBattleMapColumns + 1;            // with the separator
inline constexpr int kBattleMapSize = kBattleMapRows * kBattleMapRowBytes; // 450
inline constexpr std::uint8_t kBattleMapSeparator = '\n';

// Terrain of a battlefield cell.
enum BattleTerrain : std::uint8_t {
    kFieldOpen = 0,
    kFieldWoods = 1,
    kFieldHills = 2,
    kFieldBroken = 3,
    kFieldWater = 4, // impassable
    kBattleTerrainCount = 5,
};

// Empty when the table is usable, else a sentence saying what is wrong with it.
std::string CheckBattleMap(const std::vector<std::uint8_t>& table);

// The terrain of map row `row`, column `column` of a table that passed CheckBattleMap.
inline std::uint8_t BattleMapTerrain(const std::vector<std::uint8_t>& table, int row, int column) {
    return table[static_cast<std::size_t>(row * kBattleMapRowBytes + column)];
}

// Compiles the text source into the table. False, with `error` saying where and what,
// when the source is malformed.
bool ParseBattleMapSource(std::string_view source, std::vector<std::uint8_t>& table, std::string& error);

// A table of open ground only.
std::vector<std::uint8_t> OpenBattleMap();

// The name of battle map `number` (0-based) in the data library: "data/001.tab" for map 0.
std::string BattleMapTableName(int number);
