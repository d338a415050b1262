#include "TestPaths.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

// The paths are found when the tests run, not compiled in, so the test programs of every
// clone compile to the same objects: the test programs sit in <build>/tests, the game
// folder is <build>/game, and the build's cache names the source folder. KV_SOURCE_DIR
// and KV_GAME_DIR in the environment take precedence.

namespace kvtest {
namespace {

std::filesystem::path BuildDir() {
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path(".") : exe.parent_path().parent_path();
}

std::string FromCache(const std::filesystem::path& build) {
    std::ifstream cache(build / "CMakeCache.txt");
    const std::string key = "CMAKE_HOME_DIRECTORY:INTERNAL=";
    for (std::string line; std::getline(cache, line);)
        if (line.rfind(key, 0) == 0) return line.substr(key.size());
    return ".";
}

std::string Find(const char* variable, bool source) {
    if (const char* value = std::getenv(variable); value && *value) return value;
    const std::filesystem::path build = BuildDir();
    return source ? FromCache(build) : (build / "game").string();
}

} // namespace

const char* SourceDir() {
    static const std::string dir = Find("KV_SOURCE_DIR", true);
    return dir.c_str();
}

const char* GameDir() {
    static const std::string dir = Find("KV_GAME_DIR", false);
    return dir.c_str();
}

} // namespace kvtest
