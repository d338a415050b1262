/*
 * Reads a word table from a text file into rows by first character and columns by form letter,
 * then uses it to build the requested form of a word. A load clears the table, reads the file in
 * one go within a size limit and takes it line by line: a header line sets the ranges and makes
 * empty rows, and row lines after it fill them. A row line before the first header finds no row,
 * so the order in the file matters.
 */
#include "services/LanguageMgr.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "port/plat/File.h"

KV_IMPLEMENT_CLASS(TLanguageMgr, TObject)

TLanguageMgr* gLanguageMgr = nullptr;

namespace {

constexpr size_t kMaxLineLength = 254;

// Bytes above 127 must compare and subtract as 128 to 255; as plain char they could be negative
// and upset the key and letter ranges.
unsigned char At(std::string_view line, size_t position) {
    return static_cast<unsigned char>(line[position]);
}

bool IsEntrySeparator(char c) { return c == '\t' || c == '\n' || c == '\r'; }

bool IsHeader(std::string_view line) { return line.size() >= 2 && line[0] == '%' && line[1] == '['; }

bool IsPlainNameChar(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

} // namespace

std::string TLanguageMgr::TableFileName(int32_t languageCode) {
    const auto code = static_cast<uint32_t>(languageCode);
    std::string name;
    // 0x00657573 gives "eus": the top byte is zero and skipped, then 0x65, 0x75 and 0x73 follow.
    for (int shift = 24; shift >= 0; shift -= 8) {
        const auto c = static_cast<unsigned char>(code >> shift);
        if (c == 0) {
            continue;
        }
        if (!IsPlainNameChar(c)) {
            return {};
        }
        name += static_cast<char>(c);
    }
    return name;
}

bool TLanguageMgr::LoadForLanguage(int32_t languageCode, const std::string& folder) {
    Clear();
    const std::string name = TableFileName(languageCode);
    if (name.empty()) {
        return false;
    }
    return LoadTable(plat::PathInFolder(folder.empty() ? plat::GameDataFolder() : folder, name));
}

bool TLanguageMgr::LoadTable(const std::string& path) {
    Clear();
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        return false;
    }
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error || size > kMaxTableFileSize) {
        return false;
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return false;
    }
    // The whole file as its size was (should it have grown since, no more).
    std::string text(static_cast<size_t>(size), '\0');
    file.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<size_t>(file.gcount()));

    const std::string_view all(text);
    size_t start = 0;
    while (start < all.size()) {
        const size_t end = std::min(all.find('\n', start), all.size());
        const std::string_view line = all.substr(start, std::min(end - start, kMaxLineLength));
        // The next line starts after the uncut end, so the rest of an overlong line is dropped and
        // not read as a line of its own.
        start = end + 1;
        ++fLinesRead;
        if (!ReadLine(line)) {
            break;
        }
    }
    return true;
}

void TLanguageMgr::Clear() {
    fRows.clear();
    fHeadersRead = 0;
    fLinesRead = 0;
    fFirstColumn = 0;
    fColumnCount = 0;
    fFirstKey = 0;
    fKeyCount = 0;
    fFirstExtraKey = 0;
    fExtraKeyCount = 0;
}

bool TLanguageMgr::ReadLine(std::string_view line) {
    if (!line.empty() && line[0] == '#') {
        return false;
    }
    if (IsHeader(line)) {
        // Counted before ReadHeader judges the line, so malformed headers use up the limit too;
        // the fifth ends the reading and the table made so far stays.
        if (++fHeadersRead > kMaxTableHeaders) {
            return false;
        }
        ReadHeader(line);
    } else if (!line.empty() && line[0] == '.') {
        ReadRow(line);
    }
    return true;
}

void TLanguageMgr::ReadHeader(std::string_view line) {
    if (line.size() < 9) {
        return;
    }
    const unsigned char firstLetter = At(line, 2), lastLetter = At(line, 4);
    const unsigned char firstKey = At(line, 6), lastKey = At(line, 8);
    // Leaving before any field is set keeps an earlier table whole when this header is bad.
    if (lastLetter < firstLetter || lastKey < firstKey) {
        return;
    }
    unsigned char firstExtra = 0;
    int32_t extraCount = 0;
    if (line.size() > 9 && line[9] == ',') {
        if (line.size() < 13 || At(line, 12) < At(line, 10)) {
            return;
        }
        firstExtra = At(line, 10);
        extraCount = At(line, 12) - firstExtra + 1;
    }
    fRows.clear();
    fFirstColumn = firstLetter;
    // '%[a e c z,A Z' gives 5 columns (a to e), 24 rows for c to z and 26 more for A to Z.
    fColumnCount = lastLetter - firstLetter + 1;
    fFirstKey = firstKey;
    fKeyCount = lastKey - firstKey + 1;
    fFirstExtraKey = firstExtra;
    fExtraKeyCount = extraCount;
    // Every row starts without entries; a row line gives its row the columns.
    fRows.assign(static_cast<size_t>(fKeyCount + fExtraKeyCount), Row());
}

void TLanguageMgr::ReadRow(std::string_view line) {
    if (line.size() < 2) {
        return;
    }
    const int32_t rowIndex = RowOf(At(line, 1));
    if (rowIndex < 0) {
        return;
    }
    Row& row = fRows[static_cast<size_t>(rowIndex)];
    // A second line for the same key replaces the whole row; columns it has no entry for become
    // nullopt again.
    row.assign(static_cast<size_t>(fColumnCount), std::nullopt);
    size_t column = 0;
    size_t i = 2;
    while (column < row.size()) {
        // A run of separators counts as one, so a line cannot skip a column: only its last columns
        // can stay without an entry.
        while (i < line.size() && IsEntrySeparator(line[i])) {
            ++i;
        }
        if (i >= line.size()) {
            break;
        }
        const size_t start = i;
        while (i < line.size() && !IsEntrySeparator(line[i])) {
            ++i;
        }
        row[column++] = std::string(line.substr(start, i - start));
    }
}

// Rows of the second range follow those of the first, and the first wins where they overlap. With
// keys c to z and A to Z, 'B' is row 24 + 1 = 25. Before a header both counts are 0, so the result
// is -1.
int32_t TLanguageMgr::RowOf(unsigned char key) const {
    if (key >= fFirstKey && key - fFirstKey < fKeyCount) {
        return key - fFirstKey;
    }
    if (key >= fFirstExtraKey && key - fFirstExtraKey < fExtraKeyCount) {
        return fKeyCount + (key - fFirstExtraKey);
    }
    return -1;
}

std::string TLanguageMgr::MakePhrase(std::string_view word, char formLetter) const {
    if (formLetter == 0 || word.empty()) {
        return std::string(word);
    }
    const int32_t rowIndex = RowOf(static_cast<unsigned char>(word[0]));
    const int32_t column = static_cast<unsigned char>(formLetter) - fFirstColumn;
    if (rowIndex < 0 || column < 0 || column >= fColumnCount) {
        return std::string(word);
    }
    const Row& row = fRows[static_cast<size_t>(rowIndex)];
    if (static_cast<size_t>(column) >= row.size()) {
        return std::string(word); // a row no line has given entries
    }
    const std::optional<std::string>& entry = row[static_cast<size_t>(column)];
    if (!entry) {
        return std::string(word);
    }
    std::string result;
    // The entry "k-*-n" turns "kala" into "kalan": 'k', then "ala" for the '*', then 'n'; the
    // dashes at odd positions are passed over.
    for (size_t i = 0; i < entry->size(); i += 2) {
        if ((*entry)[i] == '*') {
            result.append(word.substr(1));
        } else {
            result += (*entry)[i];
        }
    }
    return result;
}
