#pragma once
// The program's two folders (port/plat/File.h) moved for the length of a test.

#include <optional>
#include <string>

namespace plat {

// XDG_DATA_HOME names `home`, a test's temporary folder, so that what the program writes
// (the preferences, saved games, dumps) goes to `home`/kalvenor and never into the user's
// own folder. The previous value comes back afterwards.
class ScopedUserData {
public:
    explicit ScopedUserData(const std::string& home);
    ~ScopedUserData();
    ScopedUserData(const ScopedUserData&) = delete;
    ScopedUserData& operator=(const ScopedUserData&) = delete;

private:
    std::optional<std::string> previous_;
};

// The game data folder is `folder`; the one before comes back afterwards.
class ScopedGameData {
public:
    explicit ScopedGameData(const std::string& folder);
    ~ScopedGameData();
    ScopedGameData(const ScopedGameData&) = delete;
    ScopedGameData& operator=(const ScopedGameData&) = delete;

private:
    std::string previous_;
};

} // namespace plat
