#pragma once
// The language word table: grammatical forms of words for the display language, so a
// text template can ask for a form of a word it inserts (see Text.h).
//
// The table is read from an optional text file; without one every request returns the
// word unchanged. A file larger than kMaxTableFileSize is not read (it is treated as no
// file). File format, one line each (lines longer than 254 characters are cut):
//   '#...'            ends the table; nothing after it is read
//   '%[a e c z,A Z'   header, by character position: 2 first form letter, 4 last form
//                     letter, 6 first key, 8 last key; when position 9 is ',' a second key
//                     range runs from position 10 to position 12. It discards any earlier
//                     table and makes an empty one of (keys) rows by (letters) columns.
//                     A file holds at most kMaxTableHeaders lines starting '%[': one
//                     more ends the table as '#' does.
//   '.k<entries>'     the row of key character k: up to one entry per column, separated
//                     by tabs (a space belongs to the entry)
// Any other line, and a header or row that does not fit the table, is ignored.
//
// In an entry only the characters at even positions (0, 2, 4, ...) count; a '*' among
// them stands for the word without its first character (the key), any other character
// for itself.

#include "framework/Object.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class TLanguageMgr : public TObject {
    KV_DECLARE_CLASS(TLanguageMgr)

public:
    // Twice the largest table (510 rows of 254 characters), with room for comments.
    static constexpr std::size_t kMaxTableFileSize = 256 * 1024;
    // Each header makes a whole new table; a file needs one.
    static constexpr int32_t kMaxTableHeaders = 4;

    TLanguageMgr() = default;

    // The table file's name for a language code (the code's non-zero bytes, most
    // significant first, e.g. "eus"); empty when they are not letters or digits.
    static std::string TableFileName(int32_t languageCode);

    // Empties the table, then loads the table file of the language from `folder` (empty:
    // the game data folder, plat::GameDataFolder). Returns false when there is no usable
    // file (the table stays empty).
    bool LoadForLanguage(int32_t languageCode, const std::string& folder = {});
    // Empties the table, then reads the file at `path`. Returns false when it cannot be
    // opened as a regular file (the table stays empty), true otherwise.
    bool LoadTable(const std::string& path);
    // Empties the table.
    void Clear();

    // `word` in the form `formLetter`; the word unchanged when the letter is 0, the word
    // is empty or the table has no entry for its first character and the letter.
    std::string MakePhrase(std::string_view word, char formLetter) const;

    int32_t ColumnCount() const { return fColumnCount; }
    int32_t RowCount() const { return fKeyCount + fExtraKeyCount; }
    // The lines the last load read, the one that ended the table included (0 when no
    // file was read).
    int32_t LinesRead() const { return fLinesRead; }

private:
    // Empty until a row line gives it one entry slot per column.
    using Row = std::vector<std::optional<std::string>>;

    // Reads one line; false when the line ends the table.
    bool ReadLine(std::string_view line);
    void ReadHeader(std::string_view line);
    void ReadRow(std::string_view line);
    // The row of key character `key`, or -1 when it lies in neither key range.
    int32_t RowOf(unsigned char key) const;

    unsigned char fFirstColumn = 0;
    int32_t fColumnCount = 0;
    unsigned char fFirstKey = 0;
    int32_t fKeyCount = 0;
    unsigned char fFirstExtraKey = 0;
    int32_t fExtraKeyCount = 0;
    std::vector<Row> fRows;
    int32_t fHeadersRead = 0;
    int32_t fLinesRead = 0;
};

// The program's word table; null until start-up creates it.
extern TLanguageMgr* gLanguageMgr;
