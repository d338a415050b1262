// The main of a folder's fuzz targets outside the fuzz build: the first argument names the
// target, each further one is a seed file or a folder of them (not searched below its own
// files), and every file is fed to the target once, in name order. Without any file it
// fails, so a target cannot lose its seeds unnoticed. A fault stops the run through the
// build's sanitizers.

#include <algorithm>
#include <cstring>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "SeedTargets.h"

int main(int argc, char** argv) {
    const KvFuzzTarget* target = kKvFuzzTargets;
    while (target->name != nullptr && (argc < 2 || std::strcmp(target->name, argv[1]) != 0)) ++target;
    if (target->name == nullptr) {
        std::fprintf(stderr, "usage: %s TARGET SEEDS...; the targets:", argv[0]);
        for (const KvFuzzTarget* t = kKvFuzzTargets; t->name != nullptr; ++t) std::fprintf(stderr, " %s", t->name);
        std::fprintf(stderr, "\n");
        return 1;
    }
    // The target sees the arguments as libFuzzer would give them: the program, then the rest.
    argv[1] = argv[0];
    ++argv;
    --argc;
    if (target->initialize != nullptr) target->initialize(&argc, &argv);
    namespace fs = std::filesystem;
    std::vector<fs::path> files;
    for (int i = 1; i < argc; ++i) {
        const fs::path path(argv[i]);
        if (fs::is_directory(path)) {
            for (const auto& entry : fs::directory_iterator(path))
                if (entry.is_regular_file()) files.push_back(entry.path());
        } else if (fs::is_regular_file(path)) {
            files.push_back(path);
        } else {
            std::fprintf(stderr, "%s: no such seed file or folder\n", argv[i]);
            return 1;
        }
    }
    if (files.empty()) {
        std::fprintf(stderr, "no seed files given\n");
        return 1;
    }
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        std::ifstream in(file, std::ios::binary);
        const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::printf("%s (%zu bytes)\n", file.filename().c_str(), bytes.size());
        std::fflush(stdout);
        target->run(bytes.data(), bytes.size());
    }
    std::printf("%zu seeds run\n", files.size());
    return 0;
}
