/*
 * Compiles the newspaper's text source into its two binary tables, and reads those tables back.
 * ParseNewsSource checks each story line, appends its headline and body to one growing text block,
 * and writes a record of offsets and lengths into that block. Going the other way, ReadNewsTable
 * unpacks the records without judging them, so NewsText tests an offset and length against the
 * text block before giving a view of it. The functions keep no state between calls, and the views
 * NewsText returns are valid only as long as the caller's bytes.
 */
#include "engine/NewsTables.h"

#include <charconv>
#include <cstddef>
#include <limits>
#include <set>
#include <utility>

#include "port/pixel/ByteOrder.h"

namespace {

std::int32_t LoadInt32(const std::uint8_t* p) { return static_cast<std::int32_t>(byteorder::LoadBE32(p)); }

// The buffer grows before the address is taken, because resize may move the storage.
void AppendBE32(std::vector<std::uint8_t>& out, std::int32_t value) {
    out.resize(out.size() + 4);
    byteorder::StoreBE32(out.data() + out.size() - 4, static_cast<std::uint32_t>(value));
}

// Empty when the text may be a story's headline or body, else what is wrong with it.
std::string CheckStoryText(std::string_view text) {
    if (text.empty()) return "the text is empty";
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The unsigned cast lets bytes from 0x80 up pass; as negative chars they would fail the
        // control character test.
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7F) return "the text holds a control character";
        if (c == ']') return "a ']' without its '['";
        if (c != '[') continue;
        // The length test comes first so that a text ending in "[" or "[1" is refused without
        // reading past its end.
        if (i + 2 >= text.size() || text[i + 1] < '1' || text[i + 1] > '4' || text[i + 2] != ']')
            return "a marker other than [1] to [4]";
        // Steps onto the marker's ']', which the loop's own increment then passes; otherwise it
        // would be reported as unmatched.
        i += 2;
    }
    return {};
}

} // namespace

std::vector<NewsRecord> ReadNewsTable(std::span<const std::uint8_t> table) {
    std::vector<NewsRecord> records(table.size() / kNewsRecordSize);
    for (std::size_t i = 0; i < records.size(); ++i) {
        const std::uint8_t* p = table.data() + i * kNewsRecordSize;
        NewsRecord& r = records[i];
        r.key = LoadInt32(p);
        r.headlineOffset = LoadInt32(p + 4);
        r.headlineLength = LoadInt32(p + 8);
        r.bodyOffset = LoadInt32(p + 12);
        r.bodyLength = LoadInt32(p + 16);
        r.unused = LoadInt32(p + 20);
    }
    return records;
}

std::optional<std::string_view> NewsText(std::span<const std::uint8_t> texts, std::int32_t offset,
                                         std::int32_t length) {
    // Signs are tested before the casts, since a negative value would turn into a huge unsigned
    // one. The sum is made in 64 bits so that two large int32 values cannot wrap. A zero length at
    // the very end is accepted and gives an empty text, not nullopt.
    if (offset < 0 || length < 0 ||
        static_cast<std::uint64_t>(offset) + static_cast<std::uint64_t>(length) > texts.size())
        return std::nullopt;
    return std::string_view(reinterpret_cast<const char*>(texts.data()) + offset, static_cast<std::size_t>(length));
}

bool NewsRecordFits(const NewsRecord& record, std::span<const std::uint8_t> texts) {
    return NewsText(texts, record.headlineOffset, record.headlineLength).has_value() &&
           NewsText(texts, record.bodyOffset, record.bodyLength).has_value();
}

bool NewsKeyPrintsInYear(std::int32_t key, std::int32_t year) {
    if (key == kNewsAnyYearKey) return true;
    // Key 20 prints in years 10 to 19. The key > 0 test is needed because 0 and event keys such as
    // -10 also divide evenly by 10.
    return key > 0 && key % 10 == 0 && year >= key - 10 && year <= key - 1;
}

bool ParseNewsSource(std::string_view source, std::vector<std::uint8_t>& table, std::vector<std::uint8_t>& texts,
                     std::string& error) {
    // Both tables are built in locals and moved out only at the end, so a failed parse leaves the
    // caller's table and texts untouched.
    std::vector<std::uint8_t> newTable;
    std::vector<std::uint8_t> newTexts;
    std::set<std::int32_t> eventKeys;
    int lineNo = 0;
    std::size_t start = 0;
    while (start < source.size()) {
        std::size_t end = source.find('\n', start);
        if (end == std::string_view::npos) end = source.size();
        std::string_view line = source.substr(start, end - start);
        start = end + 1;
        ++lineNo;
        // Dropped before the blank-line test, so that an empty line with a Windows line ending
        // still counts as blank.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line.front() == '#') continue;
        const std::string where = "line " + std::to_string(lineNo) + ": ";

        const std::size_t tab1 = line.find('\t');
        const std::size_t tab2 = tab1 == std::string_view::npos ? tab1 : line.find('\t', tab1 + 1);
        if (tab2 == std::string_view::npos || line.find('\t', tab2 + 1) != std::string_view::npos) {
            error = where + "a story is three fields separated by tabs: key, headline, body";
            return false;
        }
        const std::string_view fields[3] = {line.substr(0, tab1), line.substr(tab1 + 1, tab2 - tab1 - 1),
                                            line.substr(tab2 + 1)};
        std::int32_t key = 0;
        const auto [rest, ec] = std::from_chars(fields[0].data(), fields[0].data() + fields[0].size(), key);
        // from_chars stops at the first character it cannot use, so "12x" would yield 12;
        // requiring it to reach the field's end refuses that. A number beyond int32 sets ec.
        if (ec != std::errc() || rest != fields[0].data() + fields[0].size() || fields[0].empty()) {
            error = where + "the key '" + std::string(fields[0]) + "' is not a number";
            return false;
        }
        if (key == 0 || (key > 0 && key != kNewsAnyYearKey && key % 10 != 0)) {
            error = where + "no paper prints a story of key " + std::to_string(key);
            return false;
        }
        // Only event keys must be unique. General keys may repeat, each line adding a record of
        // its own.
        if (key < 0 && !eventKeys.insert(key).second) {
            error = where + "the event key " + std::to_string(key) + " is given twice";
            return false;
        }
        std::int32_t offsets[2] = {};
        for (int t = 0; t < 2; ++t) {
            const std::string_view text = fields[t + 1];
            const std::string fault = CheckStoryText(text);
            if (!fault.empty()) {
                error = where + (t == 0 ? "headline: " : "body: ") + fault;
                return false;
            }
            if (newTexts.size() + text.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
                error = where + "the texts do not fit the offsets of news.tab";
                return false;
            }
            offsets[t] = static_cast<std::int32_t>(newTexts.size());
            newTexts.insert(newTexts.end(), text.begin(), text.end());
        }
        // The field order must match ReadNewsTable. A first story with a 5-byte headline and a
        // 12-byte body is stored as key, 0, 5, 5, 12, 0.
        AppendBE32(newTable, key);
        AppendBE32(newTable, offsets[0]);
        AppendBE32(newTable, static_cast<std::int32_t>(fields[1].size()));
        AppendBE32(newTable, offsets[1]);
        AppendBE32(newTable, static_cast<std::int32_t>(fields[2].size()));
        AppendBE32(newTable, 0);
    }
    if (newTable.empty()) {
        error = "the source holds no story";
        return false;
    }
    table = std::move(newTable);
    texts = std::move(newTexts);
    return true;
}
