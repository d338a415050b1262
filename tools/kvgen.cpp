// kvgen: the asset generator. Draws the placeholder pictures, the cursors and the sound
// effects that assets/ lists, compiles the data tables written as text, and writes a pack
// manifest beside them for kvpack.
//   kvgen pictures <palette.tsv> <pictures.tsv> <hand-made folder> <out folder>
//   kvgen cursors  <palette.tsv> <cursors.tsv> <out folder>
//   kvgen sounds   <sounds.tsv> <out folder>
//   kvgen tables   <data folder> <out folder> [<templates folder>]

#include "Gen.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace kvtools {

std::vector<std::uint8_t> ReadFile(const std::string& path) {
    std::vector<std::uint8_t> bytes;
    std::string error;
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
    if (used == 0 || used != s.size()) throw GenError(where + ": '" + s + "' is not a number");
    return v;
}

ManifestFile::ManifestFile(const std::string& outFolder, const std::string& source)
    : path_(outFolder + "/pack.txt") {
    std::filesystem::create_directories(outFolder);
    out_.open(path_ + ".new", std::ios::trunc);
    out_ << "# Written by kvgen from " << source << "\n";
}

std::string ManifestFile::write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    const std::string file = std::filesystem::absolute(std::filesystem::path(path_).parent_path() / name).string();
    // An unchanged file is left alone: rewriting a thousand pictures costs more than reading them.
    std::error_code ec;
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
    out_.close();
    if (!out_) throw GenError(path_ + ": cannot be written");
    std::filesystem::rename(path_ + ".new", path_);
}

std::uint8_t Named(const gfx::PaletteTable& palette, const std::string& name) {
    for (std::size_t i = 0; i < palette.size(); ++i)
        if (palette[i].name == name) return static_cast<std::uint8_t>(i);
    throw GenError("the palette has no colour named '" + name + "'");
}

} // namespace kvtools

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    try {
        if (args.size() == 5 && args[0] == "pictures") kvtools::GeneratePictures(args[1], args[2], args[3], args[4]);
        else if (args.size() == 4 && args[0] == "cursors") kvtools::GenerateCursors(args[1], args[2], args[3]);
        else if (args.size() == 3 && args[0] == "sounds") kvtools::GenerateSounds(args[1], args[2]);
        else if (args.size() == 3 && args[0] == "tables") kvtools::GenerateTables(args[1], args[2], "");
        else if (args.size() == 4 && args[0] == "tables") kvtools::GenerateTables(args[1], args[2], args[3]);
        else {
            std::fprintf(stderr, "usage: kvgen pictures <palette.tsv> <pictures.tsv> <hand-made folder> <out folder>\n"
                                 "       kvgen cursors <palette.tsv> <cursors.tsv> <out folder>\n"
                                 "       kvgen sounds <sounds.tsv> <out folder>\n"
                                 "       kvgen tables <data folder> <out folder> [<templates folder>]\n");
            return 2;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kvgen: %s\n", e.what());
        return 1;
    }
    return 0;
}
