#pragma once
// Invented names for worlds, countries, cities, sea zones, units and players, and the
// filter that refuses unfit words in names.
//
// The generator has its own random sequence, gNameRandomSeed, stepped by the second rule
// (state * 22695477 + 1, value (state >> 12) & 0x7FFF). Styles 0 to 4 and 6 build a name
// from a start cluster, middle clusters and an end cluster, alternating consonant and
// vowel clusters; styles 0 to 4 choose clusters by weight, style 6 by a choice biased
// towards the top of each table. Style 5 joins syllables.

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

constexpr int16_t kCountryNameList = 10005;  // historical country names by country id
constexpr int16_t kFirstCityNameList = 8000; // + region: entry 0 the capital, 1.. cities
constexpr int16_t kRegionCount = 23;
// Entry 0 is a colony's title; entry 1 the capital of a great power under a name of its own.
constexpr int16_t kRenamedCapitalList = 10026;
constexpr int16_t kRenamedCapitalEntry = 1;

// The state of the name generator.
extern uint32_t gNameRandomSeed;
// One step of the name generator: 0..32767.
int32_t NameRandom();

// A name in style (style mod 7), generated again until the filter accepts it. A negative
// style is a failure (code 1, message 1).
std::string RandomName(int16_t style);

// True when one of the filter's words occurs in the name (case-sensitive).
bool IsForbiddenName(std::string_view name);

// A country's naming style: great powers 0 to 6 their own id, minor nations 7 to 22
// (id - 7) / 4 + 7 (styles 0 to 3 after the mod 7 of RandomName).
int16_t CountryNameStyle(int16_t countryId);
std::string RandomNameForCountry(int16_t countryId);

// With historical names, the country's entry of the historical list; otherwise a random
// name in its style.
std::string MakeCountryName(int16_t countryId, bool historicalNames);

// Region -1 restarts every region's city names and gives an empty text. Otherwise, with
// historical names, the region's next city name (entries 1, 2, 3 ... of its list; entry
// 0 is the capital); without them a random name in the region's style. A region outside
// 0..22 gives an empty text.
std::string MakeCityName(int16_t region, bool historicalNames);

// The name a great power's capital province carries from the game's start: a power that
// kept its historical name (entry `power` of list 10005) keeps its historical capital
// (entry 0 of list 8000 + power); a renamed one names its capital after itself (list
// 10026's entry 1 with the power's name).
std::string CapitalProvinceName(int16_t power, const std::string& countryName);

// ---------------------------------------------------------------------------------
// The generator's tables and steps, open for inspection by tests.

// Draws one generator value (0..32767).
using NameDraw = std::function<int32_t()>;

// One unfiltered name in style (style mod 7) from the given draws; a negative style is a
// failure (code 1, message 1).
std::string GenerateName(int style, const NameDraw& draw);

struct NameCluster {
    const char* text;
    int32_t weight;
};

// A weighted table: a draw modulo `modulus` walks the weights in order. `count` and
// `total` are the table's stated entry count and weight total, kept for checking.
struct NameClusterTable {
    std::span<const NameCluster> entries;
    int32_t modulus;
    int32_t count;
    int32_t total;
};

// Weights of the cluster counts 3, 4, 5 ... (the total is the modulus).
struct NameCountTable {
    std::span<const int32_t> weights;
    int32_t modulus;
    int32_t count;
};

struct WeightedNameStyle {
    int32_t startModulus;   // a start draw modulo this ...
    int32_t startThreshold; // ... below this starts with a consonant cluster
    NameCountTable countAfterConsonant;
    NameCountTable countAfterVowel;
    NameClusterTable startConsonants;
    NameClusterTable startVowels;
    NameClusterTable middleVowels;
    NameClusterTable middleConsonants;
    NameClusterTable endVowels;
    NameClusterTable endConsonants; // empty in style 1
};

// A plain list (chosen without weights) and its stated entry count.
struct NameList {
    std::span<const char* const> entries;
    int32_t count;
};

struct SyllableNameStyle { // style 5
    std::span<const int32_t> syllableCounts;
    NameList vowels;
    NameList consonants;
};

struct BiasedNameStyle { // style 6
    NameList startConsonants;
    NameList startVowels;
    NameList middleVowels;
    NameList middleConsonants;
    NameList endVowels;
    NameList endConsonants;
};

const WeightedNameStyle& GetWeightedNameStyle(int style); // 0..4
const SyllableNameStyle& GetSyllableNameStyle();
const BiasedNameStyle& GetBiasedNameStyle();
std::span<const std::string_view> GetNameFilterWords();

