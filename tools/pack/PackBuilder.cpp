#include "pack/PackBuilder.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace gfx {

namespace {

bool ReadBytes(const std::string& path, std::vector<std::uint8_t>& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

bool ParseNumber(const std::string& s, std::uint64_t limit, std::uint64_t& out) {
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

void StripLineEnd(std::string& line) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
}

// Windows Latin-1 bytes 0x80..0x9F and the characters they stand for.
constexpr std::uint32_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

bool Latin1Byte(std::uint32_t cp, std::uint8_t& out) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) {
        out = static_cast<std::uint8_t>(cp);
        return true;
    }
    for (int i = 0; i < 32; ++i)
        if (kCp1252High[i] == cp && cp != 0) {
            out = static_cast<std::uint8_t>(0x80 + i);
            return true;
        }
    return false;
}

// Decodes UTF-8 with the escapes of the string source into Latin-1.
bool EncodeText(const std::string& in, std::string& out, std::string& why) {
    out.clear();
    for (std::size_t i = 0; i < in.size();) {
        const auto c = static_cast<unsigned char>(in[i]);
        if (c == '\\') {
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
        if (c < 0x80) cp = c;
        else if ((c & 0xE0) == 0xC0) cp = c & 0x1F, extra = 1;
        else if ((c & 0xF0) == 0xE0) cp = c & 0x0F, extra = 2;
        else if ((c & 0xF8) == 0xF0) cp = c & 0x07, extra = 3;
        else {
            why = "text is not UTF-8";
            return false;
        }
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

std::string Resolve(const std::filesystem::path& base, const std::string& file) {
    const std::filesystem::path p(file);
    return p.is_absolute() ? p.string() : (base / p).string();
}

} // namespace

std::vector<std::string> SplitTabs(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos) break;
        start = tab + 1;
    }
    return fields;
}

bool ReadPaletteSource(const std::string& path, PaletteTable& out, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = path + ": cannot be opened";
        return false;
    }
    std::array<bool, 256> seen{};
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        StripLineEnd(line);
        if (lineNo == 1 || line.empty() || line[0] == '#') continue; // header, blanks, comments
        const std::vector<std::string> f = SplitTabs(line);
        std::uint64_t index = 0, r = 0, g = 0, b = 0;
        if (f.size() < 4 || !ParseNumber(f[0], 255, index) || !ParseNumber(f[1], 255, r) ||
            !ParseNumber(f[2], 255, g) || !ParseNumber(f[3], 255, b)) {
            error = path + ":" + std::to_string(lineNo) + ": expected index, red, green, blue (0..255), name";
            return false;
        }
        if (seen[index]) {
            error = path + ":" + std::to_string(lineNo) + ": index " + std::to_string(index) + " is given twice";
            return false;
        }
        seen[index] = true;
        out[index] = PaletteColour{static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g),
                                   static_cast<std::uint8_t>(b), f.size() > 4 ? f[4] : std::string()};
    }
    for (int i = 0; i < 256; ++i)
        if (!seen[static_cast<std::size_t>(i)]) {
            error = path + ": index " + std::to_string(i) + " is missing";
            return false;
        }
    return true;
}

bool ReadStringSource(const std::string& path, std::map<std::uint32_t, std::string>& out, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot be opened";
        return false;
    }
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        StripLineEnd(line);
        const std::string where = path + ":" + std::to_string(lineNo) + ": ";
        if (line.empty() || line[0] == '#') continue;
        std::size_t idEnd = 0;
        while (idEnd < line.size() && line[idEnd] >= '0' && line[idEnd] <= '9') ++idEnd;
        std::uint64_t id = 0;
        if (!ParseNumber(line.substr(0, idEnd), 0xFFFFFFFFu, id) ||
            (idEnd < line.size() && line[idEnd] != '\t' && line[idEnd] != ' ')) {
            error = where + "expected a string id, a tab and the text";
            return false;
        }
        std::size_t textStart = idEnd;
        if (textStart < line.size() && line[textStart] == '\t') ++textStart;
        else
            while (textStart < line.size() && line[textStart] == ' ') ++textStart;
        std::string text, why;
        if (!EncodeText(line.substr(textStart), text, why)) {
            error = where + why;
            return false;
        }
        if (!out.emplace(static_cast<std::uint32_t>(id), std::move(text)).second) {
            error = where + "string " + std::to_string(id) + " is given twice";
            return false;
        }
    }
    return true;
}

bool BitmapBlobFromBmp(const std::vector<std::uint8_t>& file, const PaletteTable* palette,
                       std::vector<std::uint8_t>& blob, std::string& error) {
    constexpr std::size_t kFileHeader = 14;
    if (file.size() < kFileHeader + kBitmapInfoHeaderSize || file[0] != 'B' || file[1] != 'M') {
        error = "not a BMP file";
        return false;
    }
    const std::uint8_t* info = file.data() + kFileHeader;
    const std::uint32_t headerSize = byteorder::LoadLE32(info);
    const std::uint32_t pixelOffset = byteorder::LoadLE32(file.data() + 10);
    const std::uint16_t bitCount = byteorder::LoadLE16(info + 14);
    if (headerSize < kBitmapInfoHeaderSize || kFileHeader + std::uint64_t{headerSize} > file.size()) {
        error = "BMP info header is malformed";
        return false;
    }
    if (bitCount != 8 && bitCount != 1) {
        error = "BMP has " + std::to_string(bitCount) + " bits per pixel; pictures are 8-bit (or 1-bit masks)";
        return false;
    }
    const std::uint32_t clrUsed = byteorder::LoadLE32(info + 32);
    const std::uint64_t colours = clrUsed != 0 ? clrUsed : (1u << bitCount);
    const std::uint64_t tableOffset = kFileHeader + std::uint64_t{headerSize};
    if (colours > (1u << bitCount) || tableOffset + colours * 4 > pixelOffset || pixelOffset > file.size()) {
        error = "BMP colour table or pixel offset is malformed";
        return false;
    }
    blob.assign(info, info + kBitmapInfoHeaderSize);
    byteorder::StoreLE32(blob.data(), static_cast<std::uint32_t>(kBitmapInfoHeaderSize));
    blob.insert(blob.end(), file.begin() + static_cast<std::ptrdiff_t>(tableOffset),
                file.begin() + static_cast<std::ptrdiff_t>(tableOffset + colours * 4));
    // The pixel rows; the blob check below tells whether the file held enough of them.
    const auto width = static_cast<std::int32_t>(byteorder::LoadLE32(info + 4));
    const auto height = static_cast<std::int32_t>(byteorder::LoadLE32(info + 8));
    const std::uint64_t rows = static_cast<std::uint64_t>(height < 0 ? -static_cast<std::int64_t>(height) : height);
    const std::uint64_t stride = width > 0 ? (static_cast<std::uint64_t>(width) * bitCount + 31) / 32 * 4 : 0;
    const std::uint64_t image = stride * rows;
    if (image > file.size() - pixelOffset) {
        error = "BMP file is shorter than its pixel rows";
        return false;
    }
    blob.insert(blob.end(), file.begin() + pixelOffset, file.begin() + static_cast<std::ptrdiff_t>(pixelOffset + image));
    byteorder::StoreLE32(blob.data() + 20, static_cast<std::uint32_t>(image));
    error = CheckPackBlob(PackType::Bitmap, blob.data(), blob.size());
    if (!error.empty()) return false;
    if (palette && bitCount == 8) {
        if (colours != 256) {
            error = "8-bit picture has " + std::to_string(colours) + " colours, not the 256 of the game palette";
            return false;
        }
        const std::uint8_t* table = blob.data() + kBitmapInfoHeaderSize;
        for (int i = 0; i < 256; ++i) {
            const PaletteColour& c = (*palette)[static_cast<std::size_t>(i)];
            if (table[i * 4 + 2] != c.r || table[i * 4 + 1] != c.g || table[i * 4] != c.b) {
                error = "colour " + std::to_string(i) + " differs from the game palette";
                return false;
            }
        }
    }
    return true;
}

bool CheckWaveFile(const std::vector<std::uint8_t>& file, std::string& error) {
    const std::uint8_t* p = file.data();
    if (file.size() < 12 || byteorder::LoadLE32(p) != FourCC('R', 'I', 'F', 'F') || byteorder::LoadLE32(p + 8) != FourCC('W', 'A', 'V', 'E')) {
        error = "not a RIFF WAVE file";
        return false;
    }
    const std::uint64_t riffEnd = std::min<std::uint64_t>(file.size(), 8 + std::uint64_t{byteorder::LoadLE32(p + 4)});
    bool haveFormat = false;
    std::uint64_t dataSize = 0;
    bool haveData = false;
    for (std::uint64_t at = 12; at + 8 <= riffEnd;) {
        const std::uint32_t id = byteorder::LoadLE32(p + at);
        const std::uint64_t size = byteorder::LoadLE32(p + at + 4);
        if (at + 8 + size > riffEnd) {
            error = "a chunk runs past the end of the file";
            return false;
        }
        if (id == FourCC('f', 'm', 't', ' ')) {
            if (size < 16) {
                error = "format chunk is too short";
                return false;
            }
            const std::uint8_t* f = p + at + 8;
            if (byteorder::LoadLE16(f) != 1 || byteorder::LoadLE16(f + 2) != 1 || byteorder::LoadLE32(f + 4) != 22050 || byteorder::LoadLE16(f + 14) != 16) {
                error = "sound must be PCM, mono, 22050 Hz, 16-bit";
                return false;
            }
            haveFormat = true;
        } else if (id == FourCC('d', 'a', 't', 'a')) {
            dataSize = size;
            haveData = true;
        }
        at += 8 + size + (size & 1);
    }
    if (!haveFormat || !haveData) {
        error = "WAVE file lacks its format or data chunk";
        return false;
    }
    if (dataSize > 220500) {
        error = "sound is longer than the five seconds a channel holds";
        return false;
    }
    return true;
}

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

bool BuildPackFromManifest(const std::string& manifestPath, PackWriter& writer, std::string& error) {
    std::ifstream in(manifestPath);
    if (!in) {
        error = manifestPath + ": cannot be opened";
        return false;
    }
    const std::filesystem::path base = std::filesystem::path(manifestPath).parent_path();
    PaletteTable gamePalette;
    bool haveGamePalette = false;
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        StripLineEnd(line);
        const std::string where = manifestPath + ":" + std::to_string(lineNo) + ": ";
        std::istringstream fields(line);
        std::string kind, a, b, extra;
        fields >> kind >> a >> b >> extra;
        if (kind.empty() || kind[0] == '#') continue;
        auto fail = [&](const std::string& why) {
            error = where + why;
            return false;
        };
        if (!extra.empty()) return fail("too many fields");
        if (kind == "game-palette" || kind == "strings") {
            if (a.empty() || !b.empty()) return fail(kind + " takes one file name");
            const std::string file = Resolve(base, a);
            std::string why;
            if (kind == "game-palette") {
                if (!ReadPaletteSource(file, gamePalette, why)) return fail(why);
                haveGamePalette = true;
                continue;
            }
            std::map<std::uint32_t, std::string> strings;
            if (!ReadStringSource(file, strings, why)) return fail(why);
            for (const auto& [id, text] : strings)
                if (!writer.addString(id, text)) return fail(writer.error());
            continue;
        }
        PackType type;
        if (!PackTypeFromName(kind, type) || type == PackType::String) return fail("unknown line kind '" + kind + "'");
        if (a.empty() || b.empty()) return fail(kind + " takes a key and a file name");
        const std::string file = Resolve(base, b);
        std::vector<std::uint8_t> bytes, blob;
        std::string why;
        if (type == PackType::Palette) {
            PaletteTable table;
            if (!ReadPaletteSource(file, table, why)) return fail(why);
            blob = PaletteBlob(table);
        } else {
            if (!ReadBytes(file, bytes)) return fail(file + ": cannot be read");
            if (type == PackType::Bitmap) {
                if (!BitmapBlobFromBmp(bytes, haveGamePalette ? &gamePalette : nullptr, blob, why))
                    return fail(file + ": " + why);
            } else if (type == PackType::Wave) {
                if (!CheckWaveFile(bytes, why)) return fail(file + ": " + why);
                blob = std::move(bytes);
            } else {
                blob = std::move(bytes);
            }
        }
        std::uint64_t number = 0;
        const bool added = ParseNumber(a, 0xFFFFFFFFu, number)
                               ? writer.add(type, static_cast<std::uint32_t>(number), blob)
                               : writer.add(type, a, blob);
        if (!added) return fail(writer.error());
    }
    return true;
}

} // namespace gfx
