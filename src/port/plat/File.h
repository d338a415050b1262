#pragma once
// Plain binary files: the platform's file service. Every operation reports failure
// through its result; nothing here shows a box or throws.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace plat {

// The end of File::error() when the path names something other than a regular file.
inline constexpr const char* kNotARegularFile = "not a regular file";

class File {
public:
    enum class Mode {
        Read,      // existing file, read only
        Write,     // create or truncate, write only
        ReadWrite, // existing file, read and write
        Create,    // create or truncate, read and write
    };

    File() = default;
    ~File();
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    File(File&& other) noexcept;
    File& operator=(File&& other) noexcept;

    // Opens the file; on failure returns false and keeps the reason for error(). Only a
    // regular file is opened: a folder, named pipe or device is refused at once (the
    // reason ends in kNotARegularFile for all but a folder).
    bool open(const std::string& path, Mode mode);
    void close();
    bool isOpen() const { return fd_ >= 0; }
    const std::string& path() const { return path_; }
    const std::string& error() const { return error_; }

    // Read and write move as many bytes as they can and return that count; a short
    // count means end of file (read) or a write error (see error()).
    std::size_t read(void* buffer, std::size_t count);
    std::size_t write(const void* buffer, std::size_t count);

    std::int64_t position() const;
    bool seek(std::int64_t position);
    std::int64_t length() const;
    bool setLength(std::int64_t length);
    bool flush();

private:
    void fail(const char* what);

    int fd_ = -1;
    std::string path_;
    std::string error_;
};

bool FileExists(const std::string& path);
bool RemoveFile(const std::string& path);
// Replaces `to` with `from` in one step (rename on the same file system).
bool RenameFile(const std::string& from, const std::string& to);
// Whole-file helpers for small files; false when the file cannot be read or written.
bool ReadWholeFile(const std::string& path, std::vector<std::uint8_t>& out);
// Writes into a temporary file beside the target and renames it over the target, so
// a failed write never leaves a half-written file in place of the old one. With
// `ownerOnly` the file may be read and written by its owner alone (it holds secrets).
bool WriteFileAtomically(const std::string& path, const void* data, std::size_t size, bool ownerOnly = false);
// The files in a folder whose names end with `suffix` (compared without case), sorted.
std::vector<std::string> ListFiles(const std::string& folder, const std::string& suffix);
// The folders in a folder (what a link inside leads to counts), sorted; "." and ".." and
// names that begin with a dot (hidden ones) are left out.
std::vector<std::string> ListFolders(const std::string& folder);
// True when the path names a folder (or a link to one).
bool FolderExists(const std::string& path);
// Creates a folder and its parents; true when it exists afterwards.
bool MakeFolders(const std::string& path);
// `name` in `folder` ("" or "." is the current folder).
std::string PathInFolder(const std::string& folder, const std::string& name);

// The program's two folders.
// - Game data, which the program only reads (the packs, its own font files, loose sounds,
//   the word table), lies in the program's own folder, found from /proc/self/exe whatever
//   the current folder is ("." when that cannot be read). A test sets another folder with
//   SetGameDataFolder (empty puts the program's own back).
// - The files it writes (the preferences, saved games, dumps) live in
//   $XDG_DATA_HOME/kalvenor, or ~/.local/share/kalvenor when XDG_DATA_HOME is unset or not
//   an absolute path. It is worked out from the environment at each call, so a test moves
//   it by setting XDG_DATA_HOME. MakeUserDataFolder creates it on first use.
// The user's home folder: $HOME, else the password database's, else ".".
std::string HomeFolder();
const std::string& GameDataFolder();
void SetGameDataFolder(std::string folder);
std::string UserDataFolder();
// Creates the user data folder (and its parents) when missing; true when it exists.
bool MakeUserDataFolder();

} // namespace plat
