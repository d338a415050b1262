// Fuzz target: a pack manifest, written to a folder of its own beside small sources it may
// name (p.tsv a palette, s.txt strings, a.bmp a picture, w.wav a sound, t.tab a table), and
// built into a pack, which must then read back. Inputs holding a '/' are skipped, so that
// a run reads nothing outside the folder (but its parent, by "..", which is refused as a
// folder).

#include "gfx/Pack.h"
#include "pack/PackBuilder.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

void Write(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The sources a manifest may name, by file name.
const std::vector<std::pair<std::string, std::string>>& Sources() {
    static const std::vector<std::pair<std::string, std::string>> sources = [] {
        std::string palette = "index\tred\tgreen\tblue\tname\n";
        for (int i = 0; i < 256; ++i)
            palette += std::to_string(i) + "\t" + std::to_string(i) + "\t" + std::to_string(255 - i) + "\t" +
                       std::to_string(i / 2) + "\tc" + std::to_string(i) + "\n";
        // A 2 x 1 RLE8 picture in palette colour 7, and a short 16-bit mono sound.
        std::string bmp("BM\0\0\0\0\0\0\0\0\x3A\0\0\0\x28\0\0\0\x02\0\0\0\x01\0\0\0\x01\0\x08\0\x01\0\0\0"
                        "\x06\0\0\0\0\0\0\0\0\0\0\0\x01\0\0\0\0\0\0\0",
                        54);
        bmp += std::string("\x03\xF8\x07\0", 4) + std::string("\x02\0\0\0\0\x01", 6);
        const std::string wav("RIFF\x28\0\0\0WAVEfmt \x10\0\0\0\x01\0\x01\0\x22\x56\0\0\x44\xAC\0\0\x02\0\x10\0data"
                              "\x04\0\0\0\x01\0\xFF\xFF",
                              48);
        return std::vector<std::pair<std::string, std::string>>{{"p.tsv", palette},
                                                                {"s.txt", "7734\tEnglish\n4503\tTwo lines:\\nsecond\n"},
                                                                {"t.tab", "table bytes"},
                                                                {"a.bmp", bmp},
                                                                {"w.wav", wav}};
    }();
    return sources;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string manifest(reinterpret_cast<const char*>(data), size);
    if (manifest.find('/') != std::string::npos) return 0;
    // A folder for this input alone, removed before the next.
    std::string name = (std::filesystem::temp_directory_path() / "kv_manifest_fuzz_XXXXXX").string();
    if (!::mkdtemp(name.data())) std::abort();
    const std::filesystem::path folder(name);
    for (const auto& source : Sources()) Write(folder / source.first, source.second);
    Write(folder / "pack.txt", manifest);
    gfx::PackWriter writer;
    std::string error;
    if (gfx::BuildPackFromManifest((folder / "pack.txt").string(), writer, error)) {
        gfx::Pack pack;
        if (!pack.openBytes(writer.finish(), "built")) std::abort();
    }
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    return 0;
}
