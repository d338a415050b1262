/*
 * Saves process-wide settings when built and restores them when destroyed, so overlapping scopes
 * must nest.
 */
#include "support/plat/ScopedFolders.h"

#include <cstdlib>
#include <utility>

#include "port/plat/File.h"

namespace plat {

KeptVariable::KeptVariable(std::string name) : name_(std::move(name)) {
    if (const char* value = std::getenv(name_.c_str())) value_ = value;
}

KeptVariable::~KeptVariable() {
    // A variable that was set but empty comes back empty, not unset.
    if (value_) {
        ::setenv(name_.c_str(), value_->c_str(), 1);
    } else {
        ::unsetenv(name_.c_str());
    }
}

// The member kept_ has read the old value before this body overwrites it.
ScopedUserData::ScopedUserData(const std::string& home) { ::setenv("XDG_DATA_HOME", home.c_str(), 1); }

ScopedGameData::ScopedGameData(const std::string& folder) : previous_(GameDataFolder()) { SetGameDataFolder(folder); }

ScopedGameData::~ScopedGameData() { SetGameDataFolder(previous_); }

} // namespace plat
