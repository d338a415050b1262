#pragma once
// The program's two folders (port/plat/File.h) moved for the length of a test, and the
// environment variables that decide them kept.

#include <optional>
#include <string>

namespace plat {

// Keeps an environment variable: whatever a test sets it to, the value it had before (or
// its absence) comes back afterwards.
class KeptVariable {
public:
    explicit KeptVariable(std::string name);
    ~KeptVariable();
    KeptVariable(const KeptVariable&) = delete;
    KeptVariable& operator=(const KeptVariable&) = delete;

private:
    std::string name_;
    std::optional<std::string> value_;
};

// XDG_DATA_HOME names `home`, a test's temporary folder, so that what the program writes
// (the preferences, saved games, dumps) goes to `home`/kalvenor and never into the user's
// own folder.
class ScopedUserData {
public:
    explicit ScopedUserData(const std::string& home);

private:
    KeptVariable kept_{"XDG_DATA_HOME"};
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
