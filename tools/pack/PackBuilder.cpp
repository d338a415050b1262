/*
 * Turns a text manifest into entries of a PackWriter. BuildPackFromManifest loads the manifest and
 * hands its lines to BuildLine, which reads the named source, converts it to a blob and adds it
 * under its key. The Parse functions work on text in memory, and their Read partners load the file
 * through ReadSourceFile first. The lines share one game palette, so order matters: a picture sees
 * just the game-palette line above it. A failure returns false with a message that gains its file
 * and line on the way up, and the first one ends the build.
 */
#include "pack/PackBuilder.h"

#include "pack/PictureSource.h"
#include "pack/SoundSource.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <sstream>

namespace gfx {

namespace {

// unique_ptr calls its deleter just for a non-null pointer, so a failed fopen never reaches
// fclose.
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

std::string At(const std::string& file, int line) { return file + ":" + std::to_string(line) + ": "; }

bool ParseNumber(std::string_view s, std::uint64_t limit, std::uint64_t& out) {
    // Ten digits are enough for 4294967295, and even 9999999999 fits 64 bits, so the loop below
    // cannot overflow and one comparison with the limit at the end is enough.
    if (s.empty() || s.size() > 10) return false;
    std::uint64_t v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + static_cast<std::uint64_t>(c - '0');
    }
    if (v > limit) return false;
    out = v;
    return true;
}

// Windows Latin-1 bytes 0x80..0x9F and the characters they stand for.
constexpr std::uint32_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// Code points below 0x80 and from 0xA0 to 0xFF keep their value as the byte. Others are searched
// for in the table, where the position gives the byte: U+20AC sits at position 0 and becomes 0x80,
// U+2122 at position 25 becomes 0x99.
bool Latin1Byte(std::uint32_t cp, std::uint8_t& out) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) {
        out = static_cast<std::uint8_t>(cp);
        return true;
    }
    // The zeros in the table are bytes without a character. U+0000 has already returned above, so
    // they match nothing, and the code points U+0080 to U+009F are refused because the table does
    // not list them.
    for (int i = 0; i < 32; ++i)
        if (kCp1252High[i] == cp && cp != 0) {
            out = static_cast<std::uint8_t>(0x80 + i);
            return true;
        }
    return false;
}

// Decodes UTF-8 with the escapes of the string source into Latin-1.
bool EncodeText(std::string_view in, std::string& out, std::string& why) {
    out.clear();
    // The loop has no step of its own: an escape moves on by 2, a character by the length of its
    // UTF-8 sequence.
    for (std::size_t i = 0; i < in.size();) {
        const auto c = static_cast<unsigned char>(in[i]);
        if (c == '\\') {
            // A backslash at the very end reads as '\0', which no branch accepts, so `i += 2`
            // never steps past the text.
            const char next = i + 1 < in.size() ? in[i + 1] : '\0';
            if (next == 'n') out += '\n';
            else if (next == 't') out += '\t';
            else if (next == '\\') out += '\\';
            else {
                why = "unknown escape \\" + std::string(1, next);
                return false;
            }
            i += 2;
            continue;
        }
        std::uint32_t cp = 0;
        int extra = 0;
        // The lead byte gives the top bits and the number of bytes to follow. C3 A9 starts with cp
        // = 3 and extra = 1, and the loop below makes 3 << 6 | 0x29 = 0xE9. A continuation byte in
        // the lead position fits no pattern and is refused.
        if (c < 0x80) cp = c;
        else if ((c & 0xE0) == 0xC0) cp = c & 0x1F, extra = 1;
        else if ((c & 0xF0) == 0xE0) cp = c & 0x0F, extra = 2;
        else if ((c & 0xF8) == 0xF0) cp = c & 0x07, extra = 3;
        else {
            why = "text is not UTF-8";
            return false;
        }
        // `i + extra` is the index of the sequence's last byte, so a sequence cut off by the end
        // of the text is refused before its bytes are read.
        if (i + static_cast<std::size_t>(extra) >= in.size()) {
            why = "text is not UTF-8";
            return false;
        }
        for (int k = 1; k <= extra; ++k) {
            const auto cc = static_cast<unsigned char>(in[i + static_cast<std::size_t>(k)]);
            if ((cc & 0xC0) != 0x80) {
                why = "text is not UTF-8";
                return false;
            }
            cp = cp << 6 | (cc & 0x3F);
        }
        // This sees raw characters alone. Line breaks written as an escape were handled above and
        // do get into the text.
        if (cp < 0x20 && cp != '\t') {
            why = "text holds a control character";
            return false;
        }
        std::uint8_t byte = 0;
        if (!Latin1Byte(cp, byte)) {
            char hex[16];
            std::snprintf(hex, sizeof hex, "U+%04X", cp);
            why = std::string("character ") + hex + " has no place in the Windows Latin-1 code page";
            return false;
        }
        out += static_cast<char>(byte);
        i += 1 + static_cast<std::size_t>(extra);
    }
    return true;
}

// A manifest named without a folder gives an empty `base`, and joining to that leaves the name as
// it is, relative to the working directory.
std::string Resolve(const std::filesystem::path& base, const std::string& file) {
    const std::filesystem::path p(file);
    return p.is_absolute() ? p.string() : (base / p).string();
}

} // namespace

bool ReadSourceFile(const std::string& path, std::vector<std::uint8_t>& out, std::string& error) {
    // fopen takes a C string and would stop at the NUL, opening a file other than the one named.
    // The message spells the byte as \0 to stay readable.
    if (path.find('\0') != std::string::npos) {
        std::string shown;
        for (const char c : path) shown += c == '\0' ? std::string("\\0") : std::string(1, c);
        error = shown + ": the name holds a NUL byte";
        return false;
    }
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    // With an error_code, status reports a failure by its result instead of throwing.
    if (!std::filesystem::exists(status)) {
        error = path + ": cannot be read: " + (ec ? ec.message() : std::string("there is no such file"));
        return false;
    }
    if (std::filesystem::is_directory(status)) {
        error = path + ": is a folder, not a file";
        return false;
    }
    // Pipes and devices stop here, before the open, since reading one could block or go on without
    // end.
    if (!std::filesystem::is_regular_file(status)) {
        error = path + ": is not a regular file";
        return false;
    }
    const std::unique_ptr<std::FILE, FileCloser> f(std::fopen(path.c_str(), "rb"));
    if (!f) {
        error = path + ": cannot be read";
        return false;
    }
    out.clear();
    std::uint8_t chunk[65536];
    for (;;) {
        const std::size_t n = std::fread(chunk, 1, sizeof chunk, f.get());
        out.insert(out.end(), chunk, chunk + n);
        // The limit is tested on bytes really read, chunk by chunk, so memory use passes it by one
        // chunk at most. A file of exactly kMaxSourceBytes is accepted.
        if (out.size() > kMaxSourceBytes) {
            error = path + ": is larger than the " + std::to_string(kMaxSourceBytes >> 20) + " MiB a source may have";
            return false;
        }
        // A short read means the end or an error; ferror below tells which.
        if (n < sizeof chunk) break;
    }
    if (std::ferror(f.get())) {
        error = path + ": cannot be read";
        return false;
    }
    return true;
}

// The views point into `text`, whose bytes must outlive them. Blank lines are kept as empty views
// so that callers can count line numbers, while a final line break adds no extra line:
// "a\r\n\nb\n" gives "a", "", "b".
std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        const std::size_t next = end == std::string_view::npos ? text.size() : end + 1;
        if (end == std::string_view::npos) end = text.size();
        // `end > start` keeps an empty line from looking at a byte before its own start.
        if (end > start && text[end - 1] == '\r') --end;
        lines.push_back(text.substr(start, end - start));
        start = next;
    }
    return lines;
}

// Empty fields are kept, so n tabs give n + 1 fields and an empty line gives one empty field.
std::vector<std::string> SplitTabs(std::string_view line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t tab = line.find('\t', start);
        fields.emplace_back(line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
        if (tab == std::string_view::npos) break;
        start = tab + 1;
    }
    return fields;
}

namespace {

// Reads a text source and hands its contents to a parser.
template <typename Parse>
bool ReadText(const std::string& path, std::string& error, Parse parse) {
    // The bytes live for this call alone, so the parser must copy whatever it keeps.
    std::vector<std::uint8_t> bytes;
    if (!ReadSourceFile(path, bytes, error)) return false;
    return parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

} // namespace

bool ParsePaletteSource(const std::string& name, std::string_view text, PaletteTable& out, std::string& error) {
    std::array<bool, 256> seen{};
    int lineNo = 0;
    for (const std::string_view line : SplitLines(text)) {
        ++lineNo;
        // The first line is dropped whatever it holds. Skipped lines still count, which keeps the
        // numbers in messages true to the file.
        if (lineNo == 1 || line.empty() || line[0] == '#') continue; // header, blanks, comments
        const std::vector<std::string> f = SplitTabs(line);
        std::uint64_t index = 0, r = 0, g = 0, b = 0;
        // The name may be left out and fields after it are ignored. The limit of 255 is also what
        // makes `index` usable for `seen` and `out` below.
        if (f.size() < 4 || !ParseNumber(f[0], 255, index) || !ParseNumber(f[1], 255, r) ||
            !ParseNumber(f[2], 255, g) || !ParseNumber(f[3], 255, b)) {
            error = At(name, lineNo) + "expected index, red, green, blue (0..255), name";
            return false;
        }
        if (seen[index]) {
            error = At(name, lineNo) + "index " + std::to_string(index) + " is given twice";
            return false;
        }
        seen[index] = true;
        // Rows may come in any order. They are stored as they are read, so after a failure `out`
        // may be partly overwritten.
        out[index] = PaletteColour{static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g),
                                   static_cast<std::uint8_t>(b), f.size() > 4 ? f[4] : std::string()};
    }
    // With repeats refused above, passing this loop means that each of the 256 entries was set
    // exactly once.
    for (int i = 0; i < 256; ++i)
        if (!seen[static_cast<std::size_t>(i)]) {
            error = name + ": index " + std::to_string(i) + " is missing";
            return false;
        }
    return true;
}

bool ReadPaletteSource(const std::string& path, PaletteTable& out, std::string& error) {
    return ReadText(path, error, [&](std::string_view text) { return ParsePaletteSource(path, text, out, error); });
}

// `out` is not cleared: an id it already holds counts as given twice.
bool ParseStringSource(const std::string& name, std::string_view text, std::map<std::uint32_t, std::string>& out,
                       std::string& error) {
    int lineNo = 0;
    for (const std::string_view line : SplitLines(text)) {
        ++lineNo;
        const std::string where = At(name, lineNo);
        if (line.empty() || line[0] == '#') continue;
        std::size_t idEnd = 0;
        while (idEnd < line.size() && line[idEnd] >= '0' && line[idEnd] <= '9') ++idEnd;
        std::uint64_t id = 0;
        // The id must end at a tab, a blank or the end of the line. "12abc" is refused, and "12"
        // alone is string 12 with an empty text.
        if (!ParseNumber(line.substr(0, idEnd), 0xFFFFFFFFu, id) ||
            (idEnd < line.size() && line[idEnd] != '\t' && line[idEnd] != ' ')) {
            error = where + "expected a string id, a tab and the text";
            return false;
        }
        std::size_t textStart = idEnd;
        // One tab is the separator and further tabs belong to the text, whereas blanks are dropped
        // as a run: "7", tab, tab, "A" keeps one tab before the A, and "7   A" gives "A".
        if (textStart < line.size() && line[textStart] == '\t') ++textStart;
        else
            while (textStart < line.size() && line[textStart] == ' ') ++textStart;
        std::string encoded, why;
        if (!EncodeText(line.substr(textStart), encoded, why)) {
            error = where + why;
            return false;
        }
        if (!out.emplace(static_cast<std::uint32_t>(id), std::move(encoded)).second) {
            error = where + "string " + std::to_string(id) + " is given twice";
            return false;
        }
    }
    return true;
}

bool ReadStringSource(const std::string& path, std::map<std::uint32_t, std::string>& out, std::string& error) {
    return ReadText(path, error, [&](std::string_view text) { return ParseStringSource(path, text, out, error); });
}

// The record is 4 bytes of head and 4 per colour, 1028 in all; colour 10 starts at byte 44.
// Colours are stored red first, and their fourth byte stays 0.
std::vector<std::uint8_t> PaletteBlob(const PaletteTable& palette) {
    std::vector<std::uint8_t> blob(4 + 256 * 4, 0);
    byteorder::StoreLE16(blob.data(), kLogPaletteVersion);
    byteorder::StoreLE16(blob.data() + 2, 256);
    for (std::size_t i = 0; i < 256; ++i) {
        blob[4 + i * 4] = palette[i].r;
        blob[4 + i * 4 + 1] = palette[i].g;
        blob[4 + i * 4 + 2] = palette[i].b;
    }
    return blob;
}

namespace {

// One manifest line: its kind and the two fields after it.
bool BuildLine(const std::filesystem::path& base, std::string_view line, PackWriter& writer, PaletteTable& gamePalette,
               bool& haveGamePalette, std::string& why) {
    // The cast keeps bytes from 0x80 up, as in UTF-8 file names, from being negative and so taken
    // for control characters. A carriage return passes because the stream below treats it as a
    // blank.
    for (const char c : line)
        if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\r') {
            why = c == '\0' ? "the line holds a NUL byte" : "the line holds a control character";
            return false;
        }
    std::istringstream fields{std::string(line)};
    std::string kind, a, b, extra;
    // Missing fields stay empty, and the fourth is read just to notice a surplus. Since blanks
    // separate fields, a file name cannot contain one.
    fields >> kind >> a >> b >> extra;
    if (kind.empty() || kind[0] == '#') return true;
    if (!extra.empty()) {
        why = "too many fields";
        return false;
    }
    if (kind == "game-palette" || kind == "strings") {
        if (a.empty() || !b.empty()) {
            why = kind + " takes one file name";
            return false;
        }
        const std::string file = Resolve(base, a);
        if (kind == "game-palette") {
            // A later game-palette line replaces the colours for the pictures after it; blobs
            // already added keep theirs.
            haveGamePalette = ReadPaletteSource(file, gamePalette, why);
            return haveGamePalette;
        }
        std::map<std::uint32_t, std::string> strings;
        if (!ReadStringSource(file, strings, why)) return false;
        // The map hands the strings over in ascending id. An id repeated across two string sources
        // is caught by the writer, as each source has its own map.
        for (const auto& [id, text] : strings)
            if (!writer.addString(id, text)) {
                why = writer.error();
                return false;
            }
        return true;
    }
    PackType type;
    // A single string cannot have a line of its own, since its text must go through the encoding
    // of a string source.
    if (!PackTypeFromName(kind, type) || type == PackType::String) {
        why = "unknown line kind '" + kind + "'";
        return false;
    }
    if (a.empty() || b.empty()) {
        why = kind + " takes a key and a file name";
        return false;
    }
    const std::string file = Resolve(base, b);
    std::vector<std::uint8_t> bytes, blob;
    if (type == PackType::Palette) {
        PaletteTable table;
        if (!ReadPaletteSource(file, table, why)) return false;
        blob = PaletteBlob(table);
    } else {
        if (!ReadSourceFile(file, bytes, why)) return false;
        std::string bad;
        if (type == PackType::Bitmap) {
            // Before any game-palette line the pointer is null: an 8-bit BMP then keeps its own
            // colours, and a 24-bit BMP or a PNG is refused.
            if (!BitmapBlobFromPicture(bytes, haveGamePalette ? &gamePalette : nullptr, blob, bad)) {
                why = file + ": " + bad;
                return false;
            }
        } else if (type == PackType::Wave) {
            if (!WaveBlobFromSound(bytes, blob, bad)) {
                why = file + ": " + bad;
                return false;
            }
        } else {
            blob = std::move(bytes);
        }
    }
    std::uint64_t number = 0;
    // The key's form picks the overload: "42" is stored as number 42, "title" as a name.
    const bool added = ParseNumber(a, 0xFFFFFFFFu, number) ? writer.add(type, static_cast<std::uint32_t>(number), blob)
                                                           : writer.add(type, a, blob);
    if (!added) why = writer.error();
    return added;
}

} // namespace

bool BuildPackFromManifest(const std::string& manifestPath, PackWriter& writer, std::string& error) {
    std::vector<std::uint8_t> bytes;
    if (!ReadSourceFile(manifestPath, bytes, error)) return false;
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    const std::filesystem::path base = std::filesystem::path(manifestPath).parent_path();
    PaletteTable gamePalette;
    bool haveGamePalette = false;
    int lineNo = 0;
    // The views in `line` point into `bytes`, which therefore stays untouched for the whole loop.
    // Lines before a failing one have already changed `writer`, so its contents are incomplete
    // when this returns false.
    for (const std::string_view line : SplitLines(text)) {
        ++lineNo;
        std::string why;
        if (!BuildLine(base, line, writer, gamePalette, haveGamePalette, why)) {
            error = At(manifestPath, lineNo) + why;
            return false;
        }
    }
    return true;
}

} // namespace gfx
