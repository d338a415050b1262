// What every generator shares: reading the lists, numbers and palette names, and writing
// the pack manifest.

#include "Gen.h"

#include "gfx/PaletteRoles.h"

#include <filesystem>
#include <fstream>

namespace kvtools {

std::vector<std::uint8_t> ReadFile(const std::string& path) {
    std::vector<std::uint8_t> bytes;
    std::string error;
    // The reader reports failure by its return value; throwing here spares callers a check.
    if (!gfx::ReadSourceFile(path, bytes, error)) throw GenError(error);
    return bytes;
}

std::vector<TsvRow> ReadTsv(const std::string& path, std::size_t columns) {
    const std::vector<std::uint8_t> bytes = ReadFile(path);
    std::vector<TsvRow> rows;
    int lineNo = 0;
    for (const std::string_view line :
         gfx::SplitLines(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()))) {
        ++lineNo;
        if (lineNo == 1 || line.empty() || line[0] == '#') continue;
        TsvRow row{path + ":" + std::to_string(lineNo), gfx::SplitTabs(line)};
        // TsvRow's operator[] does no bounds check, so this test is what makes indexes below
        // columns valid. Extra fields are kept.
        if (row.fields.size() < columns)
            throw GenError(row.where + ": expected " + std::to_string(columns) + " columns");
        rows.push_back(std::move(row));
    }
    return rows;
}

int ToInt(const std::string& s, const std::string& where) {
    std::size_t used = 0;
    int v = 0;
    try {
        v = std::stoi(s, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    // stoi stops at the first character it cannot use: "12x" uses 2 of 3 and is refused. Empty and
    // out-of-range text throws and arrives here with used at 0.
    if (used == 0 || used != s.size()) throw GenError(where + ": '" + s + "' is not a number");
    return v;
}

ManifestFile::ManifestFile(const std::string& outFolder, const std::string& source)
    : path_(outFolder + "/pack.txt") {
    // The folder has to exist before the stream can open in it. A failed open is not reported
    // here; the stream stays failed until commit() tests it.
    std::filesystem::create_directories(outFolder);
    out_.open(path_ + ".new", std::ios::trunc);
    out_ << "# Written by kvgen from " << source << "\n";
}

std::string ManifestFile::write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    const std::string file = std::filesystem::absolute(std::filesystem::path(path_).parent_path() / name).string();
    // An unchanged file is left alone: rewriting a thousand pictures costs more than reading them.
    std::error_code ec;
    // Comparing sizes first avoids reading a file that must differ; a missing file gives an error
    // and falls through to the write.
    if (std::filesystem::file_size(file, ec) == bytes.size() && !ec) {
        std::ifstream in(file, std::ios::binary);
        std::vector<std::uint8_t> old(bytes.size());
        if (in.read(reinterpret_cast<char*>(old.data()), static_cast<std::streamsize>(old.size())) && old == bytes)
            return file;
    }
    if (!WriteFile(file, bytes)) throw GenError(file + ": cannot be written");
    return file;
}

void ManifestFile::commit() {
    // Closing flushes the last output, and the stream remembers earlier failures, so one test
    // covers the whole manifest. The rename comes after it, leaving a previous pack.txt untouched
    // on failure.
    out_.close();
    if (!out_) throw GenError(path_ + ": cannot be written");
    std::filesystem::rename(path_ + ".new", path_);
}

std::uint8_t Named(const gfx::PaletteTable& palette, const std::string& name) {
    for (std::size_t i = 0; i < palette.size(); ++i)
        if (palette[i].name == name) return static_cast<std::uint8_t>(i);
    throw GenError("the palette has no colour named '" + name + "'");
}

std::uint8_t NationEntry(const gfx::PaletteTable& palette, int country) {
    const std::uint8_t entry = gfx::palette_roles::NationColourEntry(country);
    const std::string name = "nation " + std::to_string(country);
    // The name is checked as well as the index: country 3 must land on an entry called "nation 3",
    // so a reordered palette stops the run.
    if (country < 0 || country >= gfx::palette_roles::kCountryCount || entry >= palette.size() || palette[entry].name != name)
        throw GenError("palette entry " + std::to_string(entry) + " should be '" + name + "'");
    return entry;
}

std::uint8_t NationShadeEntry(const gfx::PaletteTable& palette, int country) {
    // Found by name, so the shade may sit anywhere in the palette.
    return Named(palette, "nation " + std::to_string(country) + " shade");
}

} // namespace kvtools
