/*
 * Wraps a POSIX file descriptor in an object that owns it, and builds whole-file, folder and path
 * helpers on top. A File holds either an open descriptor or -1, and its operations test for that
 * before any system call. Failed system calls in open, read, write, seek, setLength and flush
 * leave a message in error_, which stays until the next open clears it or a later failure replaces
 * it. The free functions answer only with their result, and the atomic writer combines File,
 * rename and remove.
 */
#include "port/plat/File.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <pwd.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plat {

namespace {

// The folder of the running program: /proc/self/exe without its last part.
std::string ProgramFolder() {
    std::string path(4096, '\0');
    const ssize_t n = ::readlink("/proc/self/exe", path.data(), path.size());
    // readlink neither terminates the text nor reports that it was cut, so a result that fills the
    // whole buffer is treated as a failure.
    if (n <= 0 || static_cast<std::size_t>(n) >= path.size()) return ".";
    path.resize(static_cast<std::size_t>(n));
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    // A program at /opt/game/run gives /opt/game; one directly under the root has its slash at 0
    // and gives "/" rather than an empty string.
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string& GameDataOverride() {
    // Being local to the function, the string is built on the first call, so it exists even if
    // asked for during static initialisation.
    static std::string folder;
    return folder;
}

} // namespace

std::string HomeFolder() {
    const char* home = std::getenv("HOME");
    if (home && *home) return home;
    // Reached when HOME is unset or empty.
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && *pw->pw_dir) return pw->pw_dir;
    return ".";
}

File::~File() { close(); }

File::File(File&& other) noexcept
    : fd_(other.fd_), path_(std::move(other.path_)), error_(std::move(other.error_)) {
    // The source gives up the descriptor, otherwise both destructors would close it.
    other.fd_ = -1;
}

File& File::operator=(File&& other) noexcept {
    // Without this test, assigning an object to itself would close its own file.
    if (this != &other) {
        close();
        fd_ = other.fd_;
        path_ = std::move(other.path_);
        error_ = std::move(other.error_);
        other.fd_ = -1;
    }
    return *this;
}

void File::fail(const char* what) {
    // Reads errno, so it has to be called before another system call can change it.
    error_ = std::string(what) + " " + path_ + ": " + std::strerror(errno);
}

bool File::open(const std::string& path, Mode mode) {
    // An object can be reused: the earlier file is closed before its descriptor is overwritten.
    close();
    path_ = path;
    error_.clear();
    int flags = O_CLOEXEC;
    switch (mode) {
    case Mode::Read: flags |= O_RDONLY; break;
    case Mode::Write: flags |= O_WRONLY | O_CREAT | O_TRUNC; break;
    case Mode::ReadWrite: flags |= O_RDWR; break;
    case Mode::Create: flags |= O_RDWR | O_CREAT | O_TRUNC; break;
    }
    // Opened without waiting: a named pipe or a device in the file's place would otherwise
    // hold the open up until something came to its other end. Only a regular file is kept.
    fd_ = ::open(path.c_str(), flags | O_NONBLOCK, 0644);
    if (fd_ < 0) {
        fail("cannot open");
        return false;
    }
    struct stat st {};
    const bool known = ::fstat(fd_, &st) == 0;
    if (!known || !S_ISREG(st.st_mode)) {
        if (!known) {
            fail("cannot open");
        } else if (S_ISDIR(st.st_mode)) {
            // fstat succeeded, so errno holds no reason for this refusal; setting it lets fail
            // produce the usual wording for a folder.
            errno = EISDIR;
            fail("cannot open");
        } else {
            error_ = "cannot open " + path_ + ": " + kNotARegularFile;
        }
        ::close(fd_);
        fd_ = -1;
        return false;
    }
    ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
    return true;
}

void File::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

std::size_t File::read(void* buffer, std::size_t count) {
    if (fd_ < 0) return 0;
    auto* p = static_cast<char*>(buffer);
    std::size_t done = 0;
    // One system call may deliver less than was asked, so the loop goes on until the count is met,
    // the file ends or an error occurs. With 4 bytes left and 10 wanted, it gets 4, then 0, and
    // returns 4.
    while (done < count) {
        ssize_t n = ::read(fd_, p + done, count - done);
        if (n < 0) {
            // A signal interrupted the call before any byte was moved, so it is simply repeated.
            if (errno == EINTR) continue;
            fail("cannot read");
            break;
        }
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    return done;
}

std::size_t File::write(const void* buffer, std::size_t count) {
    if (fd_ < 0) return 0;
    auto* p = static_cast<const char*>(buffer);
    std::size_t done = 0;
    while (done < count) {
        // Continues after the bytes already accepted, since a write may take only part of the
        // buffer.
        ssize_t n = ::write(fd_, p + done, count - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            fail("cannot write");
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    return done;
}

std::int64_t File::position() const {
    if (fd_ < 0) return -1;
    // Moving by 0 from the current place changes nothing and yields the offset.
    return ::lseek(fd_, 0, SEEK_CUR);
}

bool File::seek(std::int64_t position) {
    if (fd_ < 0 || position < 0) return false;
    // lseek accepts a place beyond the end; the file grows only when something is written there.
    if (::lseek(fd_, position, SEEK_SET) < 0) {
        fail("cannot seek in");
        return false;
    }
    return true;
}

std::int64_t File::length() const {
    if (fd_ < 0) return -1;
    struct stat st {};
    if (::fstat(fd_, &st) != 0) return -1;
    return st.st_size;
}

bool File::setLength(std::int64_t length) {
    if (fd_ < 0 || length < 0) return false;
    // Growing the file fills the new part with zeros, and the current position stays where it was,
    // even beyond a shortened end.
    if (::ftruncate(fd_, length) != 0) {
        fail("cannot resize");
        return false;
    }
    return true;
}

bool File::flush() {
    if (fd_ < 0) return false;
    // EINVAL and EROFS mean that the file cannot be synchronised at all, which counts as success
    // here.
    if (::fsync(fd_) != 0 && errno != EINVAL && errno != EROFS) {
        fail("cannot flush");
        return false;
    }
    return true;
}

bool FileExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool RemoveFile(const std::string& path) { return ::unlink(path.c_str()) == 0; }

bool RenameFile(const std::string& from, const std::string& to) {
    return ::rename(from.c_str(), to.c_str()) == 0;
}

bool ReadWholeFile(const std::string& path, std::vector<std::uint8_t>& out) {
    File f;
    if (!f.open(path, File::Mode::Read)) return false;
    std::int64_t len = f.length();
    if (len < 0) return false;
    out.resize(static_cast<std::size_t>(len));
    // The length was taken once, so a file that shrinks meanwhile gives false, with the buffer
    // already resized. An empty file succeeds with 0 equal to 0.
    return f.read(out.data(), out.size()) == out.size();
}

bool WriteFileAtomically(const std::string& path, const void* data, std::size_t size, bool ownerOnly) {
    // The temporary file sits in the same folder because rename cannot cross file systems.
    std::string temp = path + ".tmp";
    {
        // The inner block makes the destructor close the file before the rename. The flush inside
        // it comes first too, so the new name is not given to data that has yet to reach the disk.
        File f;
        if (!f.open(temp, File::Mode::Write)) return false;
        // Made the owner's alone before anything is written into it.
        if ((ownerOnly && ::chmod(temp.c_str(), S_IRUSR | S_IWUSR) != 0) || f.write(data, size) != size || !f.flush()) {
            f.close();
            RemoveFile(temp);
            return false;
        }
    }
    if (!RenameFile(temp, path)) {
        RemoveFile(temp);
        return false;
    }
    return true;
}

std::vector<std::string> ListFiles(const std::string& folder, const std::string& suffix) {
    std::vector<std::string> names;
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return names;
    while (dirent* e = ::readdir(dir)) {
        std::string name = e->d_name;
        // Keeps the subtraction in the next line from wrapping below zero.
        if (name.size() < suffix.size()) continue;
        // For "Song.WAV" and ".wav" the comparison starts at 8 - 4 = 4 and matches.
        if (::strcasecmp(name.c_str() + name.size() - suffix.size(), suffix.c_str()) != 0) continue;
        std::string full = (folder.empty() ? std::string(".") : folder) + "/" + name;
        // The full path is needed for the check, but the bare name is returned.
        if (FileExists(full)) names.push_back(name);
    }
    ::closedir(dir);
    // readdir gives no particular order; this sort goes by byte value, so capitals come before
    // small letters.
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> ListFolders(const std::string& folder) {
    std::vector<std::string> names;
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return names;
    while (dirent* e = ::readdir(dir)) {
        std::string name = e->d_name;
        if (name.empty() || name[0] == '.') continue;
        if (FolderExists(PathInFolder(folder.empty() ? std::string(".") : folder, name))) names.push_back(name);
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

bool FolderExists(const std::string& path) {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool MakeFolders(const std::string& path) {
    if (path.empty()) return false;
    std::string partial;
    std::size_t pos = 0;
    while (pos != std::string::npos) {
        // Searching from pos + 1 steps over a leading slash: "/a/b" makes "/a" and then "/a/b",
        // where the search finds no more slashes and ends the loop.
        pos = path.find('/', pos + 1);
        partial = path.substr(0, pos);
        if (partial.empty()) continue;
        // An existing entry is accepted here even if it is a plain file; the check at the end
        // decides whether the whole path is a folder.
        if (::mkdir(partial.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string PathInFolder(const std::string& folder, const std::string& name) {
    if (folder.empty() || folder == ".") return name;
    // Avoids a doubled slash, as when the folder is "/".
    return folder.back() == '/' ? folder + name : folder + '/' + name;
}

const std::string& GameDataFolder() {
    if (!GameDataOverride().empty()) return GameDataOverride();
    // Worked out once, on the first call made while no override is set, and kept from then on.
    static const std::string own = ProgramFolder();
    return own;
}

// A reference that GameDataFolder returned while an override was set refers to this same string,
// so it sees the change.
void SetGameDataFolder(std::string folder) { GameDataOverride() = std::move(folder); }

std::string UserDataFolder() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // The base-directory convention says a relative value is to be ignored.
    const std::string base = xdg && xdg[0] == '/' ? std::string(xdg) : HomeFolder() + "/.local/share";
    return PathInFolder(base, "kalvenor");
}

bool MakeUserDataFolder() { return MakeFolders(UserDataFolder()); }

} // namespace plat
