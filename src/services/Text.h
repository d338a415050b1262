#pragma once
// Text completion for the game's screens and notices: money and ordinal formatting,
// template expansion and the few fixed string lookups. The simulation manager's text
// operations are thin wrappers over these.
//
// A template is a text with markers. A marker starts at '[' and ends at the next ']';
// its first decimal digit n selects argument n (1 to 9) and every other character in it
// is dropped. When the character right after the digit lies from 'z' to 0x7F it asks
// the word table (gLanguageMgr) for that grammatical form of the argument. A marker
// without a digit, with the digit 0 or with a digit beyond the arguments passed gives
// nothing. An unfinished marker at the end of the template still inserts its argument.

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

constexpr int16_t kSeasonNameList = 10000;    // by season 0..3
constexpr int16_t kCommodityNameList = 10001; // by commodity 0..22

// "$1,234,567", "-$5", "$0": a ',' between every group of three digits.
std::string FormatMoney(int32_t amount);

// "1st", "2nd", "3rd", "4th", "11th", "12th", "13th", "21st", "111th", "-1st".
std::string FormatOrdinal(int32_t number);

// Markers refer to args[0] (marker 1) to args[8] (marker 9).
std::string ExpandTextTemplate(std::string_view templ, std::span<const std::string_view> args);
std::string ExpandTextTemplate(std::string_view templ, std::initializer_list<std::string_view> args);

// One string of a list, counted from 0 (see GetGameString).
struct StringRef {
    int16_t list;
    int16_t entry;
};

// The template is the string (list, entry); marker n inserts the string args[n - 1],
// looked up when its marker is met.
std::string ExpandListTemplate(int16_t list, int16_t entry, std::span<const StringRef> args);
std::string ExpandListTemplate(int16_t list, int16_t entry, std::initializer_list<StringRef> args);

std::string GetSeasonName(int16_t season);
std::string GetCommodityName(int16_t commodity);

// The one-line text of a diplomacy or supply notice. `code` is the notice's kind, negative
// when an offer was rejected; `countryName` is the display name of the notice's country.
std::string BuildDiplomacyNotice(int16_t code, std::string_view countryName);
