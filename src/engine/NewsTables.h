#pragma once
// The newspaper's tables: "news.tab", the story records, and "news.tex", their texts.
//
// news.tab is a sequence of 24-byte records of six big-endian int32 fields: key, headline
// offset, headline length, body offset, body length, and one unused field. The record
// count is the table's size divided by 24 (trailing bytes are ignored). A key of 1 is a
// general story for any year; a positive multiple of 10 a general story for the year
// indices key - 10 to key - 1; a negative key the story of one kind of event; any other
// key is never printed.
//
// news.tex is the texts concatenated, not NUL-terminated; a text is the byte range an
// offset and a length give. Each text is a template whose markers [1] to [4] stand for the
// story's four arguments.
//
// The source (assets/data/news.txt) is text: lines starting with '#' and blank lines are
// ignored; every other line is one story, its key, headline and body separated by tabs.
// The tools compile it with ParseNewsSource into both tables.
//
// This file uses the standard library (and the byte-order helpers) only, so the pack tools
// can compile it directly.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

inline constexpr int kNewsRecordSize = 24;
// The key of a general story that any year may print.
inline constexpr std::int32_t kNewsAnyYearKey = 1;

struct NewsRecord {
    std::int32_t key = 0; // 0: no story
    std::int32_t headlineOffset = 0;
    std::int32_t headlineLength = 0;
    std::int32_t bodyOffset = 0;
    std::int32_t bodyLength = 0;
    std::int32_t unused = 0;

    bool operator==(const NewsRecord&) const = default;
};

// The records of a news.tab table, each field swapped to host order.
std::vector<NewsRecord> ReadNewsTable(std::span<const std::uint8_t> table);

// The byte range of news.tex that an offset and a length give; nothing when the range
// is negative or does not lie inside the table.
std::optional<std::string_view> NewsText(std::span<const std::uint8_t> texts, std::int32_t offset,
                                         std::int32_t length);

// Both texts of the record lie inside news.tex.
bool NewsRecordFits(const NewsRecord& record, std::span<const std::uint8_t> texts);

// A general story (key 1 or a positive multiple of 10) that may be printed in year index
// `year`.
bool NewsKeyPrintsInYear(std::int32_t key, std::int32_t year);

// Compiles the text source into news.tab and news.tex. False, with `error` saying where
// and what, when a line is malformed: not three fields, a key that is not a number, a key
// that no paper prints (0, or positive and neither 1 nor a multiple of 10), an event key
// given twice, an empty text, a control character, a marker other than [1] to [4], or
// texts that do not fit the int32 offsets of news.tab.
bool ParseNewsSource(std::string_view source, std::vector<std::uint8_t>& table, std::vector<std::uint8_t>& texts,
                     std::string& error);
