#include "support/plat/ScopedFolders.h"

#include <cstdlib>

#include "port/plat/File.h"

namespace plat {

ScopedUserData::ScopedUserData(const std::string& home) {
    if (const char* value = std::getenv("XDG_DATA_HOME")) previous_ = value;
    ::setenv("XDG_DATA_HOME", home.c_str(), 1);
}

ScopedUserData::~ScopedUserData() {
    if (previous_) {
        ::setenv("XDG_DATA_HOME", previous_->c_str(), 1);
    } else {
        ::unsetenv("XDG_DATA_HOME");
    }
}

ScopedGameData::ScopedGameData(const std::string& folder) : previous_(GameDataFolder()) { SetGameDataFolder(folder); }

ScopedGameData::~ScopedGameData() { SetGameDataFolder(previous_); }

} // namespace plat
