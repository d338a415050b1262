// kvpack: builds one resource pack from one or more manifests (format in
// tools/pack/PackBuilder.h). The pack is written beside its target and renamed into place,
// so a failed build never leaves a half-written pack.
//   kvpack <out.kpk> <manifest>...

#include "gfx/Pack.h"
#include "pack/PackBuilder.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

int Build(int argc, char** argv) {
    const std::string outPath = argv[1];
    gfx::PackWriter writer;
    for (int i = 2; i < argc; ++i) {
        std::string error;
        if (!gfx::BuildPackFromManifest(argv[i], writer, error)) {
            std::fprintf(stderr, "kvpack: %s\n", error.c_str());
            return 1;
        }
    }
    const std::vector<std::uint8_t> bytes = writer.finish();
    // Read back what was built: the reader's checks are the pack's contract.
    gfx::Pack check;
    if (!check.openBytes(bytes, outPath)) {
        std::fprintf(stderr, "kvpack: built pack does not read back: %s\n", check.error().c_str());
        return 1;
    }
    if (const std::string damaged = check.checkAllBlobs(); !damaged.empty()) {
        std::fprintf(stderr, "kvpack: built pack does not read back: %s\n", damaged.c_str());
        return 1;
    }
    const std::string temp = outPath + ".new";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            std::fprintf(stderr, "kvpack: %s: cannot be written\n", temp.c_str());
            return 1;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, outPath, ec);
    if (ec) {
        std::fprintf(stderr, "kvpack: %s: %s\n", outPath.c_str(), ec.message().c_str());
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: kvpack <out.kpk> <manifest>...\n");
        return 2;
    }
    // The builder reports every fault of a source by its message; anything else that goes
    // wrong (memory, say) still ends with a message and a failed status.
    try {
        return Build(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kvpack: %s\n", e.what());
        return 1;
    }
}
