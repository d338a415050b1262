/*
 * Loads an INI settings file into memory, answers lookups from there and rewrites the whole file
 * when a value changes. The constructor reads the text and parse() fills store_, which keeps
 * sections and entries in file order beside indexes from folded names to positions. Setters change
 * the store, then call save(), and undo the change if that fails. A file that exists but could not
 * be read clears readable_, which blocks setters from overwriting it. Comment lines are not
 * stored, so a rewrite drops them.
 */
#include "port/plat/Settings.h"

#include "port/plat/File.h"

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plat {

namespace {

std::string Trim(const std::string& s) {
    // No '\n' here: parse() has already split on it, and the '\r' of a CRLF line end goes as a
    // blank.
    const char* blanks = " \t\r\f\v";
    std::size_t first = s.find_first_not_of(blanks);
    if (first == std::string::npos) return {};
    std::size_t last = s.find_last_not_of(blanks);
    return s.substr(first, last - first + 1);
}

// Names compare without regard to ASCII case: the index holds them folded.
std::string Folded(const std::string& name) {
    std::string folded = name;
    // Only A to Z change, so the bytes of UTF-8 letters stay as they are and the locale has no
    // say.
    for (char& c : folded)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return folded;
}

// Line breaks would split an entry; a NUL byte makes the line unreadable.
bool HasBreak(const std::string& s) { return s.find_first_of("\r\n\0", 0, 3) != std::string::npos; }

} // namespace

std::string Settings::DefaultPath() {
    std::string base;
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    // The base-directory convention says a relative value is to be ignored.
    if (xdg && xdg[0] == '/') {
        base = xdg;
    } else {
        base = HomeFolder() + "/.config";
    }
    return base + "/kalvenor/settings.ini";
}

Settings::Settings(std::string path) : path_(std::move(path)) {
    struct stat st {};
    // Only a missing file counts as empty settings; any other stat failure goes on to open(),
    // which reports it.
    if (::stat(path_.c_str(), &st) != 0 && errno == ENOENT) return; // no file yet: all defaults
    File file;
    if (!file.open(path_, File::Mode::Read)) {
        error_ = file.error();
        readable_ = false;
        return;
    }
    std::int64_t length = file.length();
    if (length < 0 || static_cast<std::uint64_t>(length) > kMaxFileSize) {
        error_ = "settings file " + path_ + " is too large to be a settings file; left as it is";
        readable_ = false;
        return;
    }
    std::string text(static_cast<std::size_t>(length), '\0');
    // Cuts the text to the bytes really read, in case the file shrank after its length was taken.
    text.resize(file.read(text.data(), text.size()));
    if (!file.error().empty()) {
        error_ = file.error();
        readable_ = false;
        return;
    }
    parse(text);
}

const Settings::Section* Settings::Store::find(const std::string& name) const {
    const auto it = index.find(Folded(name));
    return it == index.end() ? nullptr : &sections[it->second];
}

Settings::Section& Settings::Store::get(const std::string& name) {
    // The size taken before the push is the new section's position. A repeated section, [Net] then
    // [NET], yields the first one under its first spelling. Positions, unlike pointers, stay right
    // when the whole store is copied.
    const auto [it, added] = index.emplace(Folded(name), sections.size());
    if (added) sections.push_back(Section{name, {}, {}});
    return sections[it->second];
}

void Settings::parse(const std::string& text) {
    Section* current = nullptr;
    std::size_t pos = 0;
    // Skips a UTF-8 byte order mark, which would otherwise hide the '[' of a first section line.
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) pos = 3;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        std::string line = Trim(text.substr(pos, end - pos));
        // Without a final newline this lands one past the size, which ends the loop.
        pos = end + 1;

        if (line.empty() || line[0] == ';' || line[0] == '#' || HasBreak(line)) continue;
        if (line[0] == '[') {
            // Keys under a malformed section name belong nowhere until the next good one.
            current = nullptr;
            std::size_t close = line.find(']');
            if (close == std::string::npos) continue;
            std::string name = Trim(line.substr(1, close - 1));
            if (name.empty()) continue;
            // The pointer stays good while entries are added, because another section is added
            // only after current has been reset.
            current = &store_.get(name);
            continue;
        }
        // The first '=' splits the line, so "a=b=c" gives key "a" and value "b=c".
        std::size_t eq = line.find('=');
        if (!current || eq == std::string::npos) continue;
        std::string key = Trim(line.substr(0, eq));
        if (key.empty()) continue;
        // The first of two equal keys counts.
        if (current->index.emplace(Folded(key), current->entries.size()).second)
            current->entries.push_back(Entry{key, Trim(line.substr(eq + 1))});
    }
}

const std::string* Settings::find(const std::string& section, const std::string& key) const {
    const Section* s = store_.find(section);
    if (!s) return nullptr;
    const auto it = s->index.find(Folded(key));
    return it == s->index.end() ? nullptr : &s->entries[it->second].value;
}

std::int32_t Settings::getInt(const std::string& section, const std::string& key,
                              std::int32_t def) const {
    const std::string* text = find(section, key);
    // An empty value counts as no number here, while getString() returns it as stored.
    if (!text || text->empty()) return def;
    const char* first = text->data();
    const char* last = first + text->size();
    // from_chars takes no leading plus, so "+7" is read from the 7.
    if (*first == '+') ++first;
    std::int32_t value = 0;
    auto [end, ec] = std::from_chars(first, last, value);
    // The whole text must be a number in range: "12x" stops early and "99999999999" overflows, and
    // both give the default.
    if (ec != std::errc() || end != last) return def;
    return value;
}

std::string Settings::getString(const std::string& section, const std::string& key,
                                const std::string& def) const {
    const std::string* text = find(section, key);
    return text ? *text : def;
}

bool Settings::setInt(const std::string& section, const std::string& key, std::int32_t value) {
    return setString(section, key, std::to_string(value));
}

bool Settings::setString(const std::string& section, const std::string& key,
                         const std::string& value) {
    std::string name = Trim(section);
    std::string k = Trim(key);
    // Refuses what parse() would read back differently: a ']' would end the section name early, an
    // '=' would end the key, and a key starting with ';', '#' or '[' would be taken for a comment
    // or a section. A value may hold any of these.
    if (name.empty() || k.empty() || HasBreak(name) || HasBreak(k) ||
        HasBreak(value) || name.find(']') != std::string::npos ||
        k.find('=') != std::string::npos || k[0] == ';' || k[0] == '#' || k[0] == '[') {
        return false;
    }
    if (!readable_) return false;
    // A value stored already is not written again (start-up stores its settings every time).
    if (const std::string* now = find(name, k); now && *now == Trim(value)) {
        error_.clear();
        return true;
    }

    // A full copy, so that a failed save also takes back a section or key added below.
    Store before = store_;
    Section& target = store_.get(name);
    const auto [it, added] = target.index.emplace(Folded(k), target.entries.size());
    if (added) {
        target.entries.push_back(Entry{k, Trim(value)});
    } else {
        target.entries[it->second].value = Trim(value);
    }
    if (!save()) {
        store_ = std::move(before);
        return false;
    }
    return true;
}

bool Settings::keepPrivate() {
    // O_NONBLOCK keeps the open from waiting for a writer if the path is a FIFO. Checking and
    // changing through one descriptor makes both act on the same file.
    const int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return errno == ENOENT; // no file: nothing to keep
    struct stat st {};
    bool kept = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid();
    // Only a file open to group or others is changed: 0644 becomes 0600, while 0400 stays.
    if (kept && (st.st_mode & (S_IRWXG | S_IRWXO)) != 0) kept = ::fchmod(fd, S_IRUSR | S_IWUSR) == 0;
    ::close(fd);
    return kept;
}

std::string Settings::Store::text(bool blankLines) const {
    std::string text;
    for (const Section& s : sections) {
        // The blank line goes between sections, so none comes before the first.
        if (blankLines && !text.empty()) text += '\n';
        text += '[' + s.name + "]\n";
        for (const Entry& e : s.entries) text += e.key + '=' + e.value + '\n';
    }
    return text;
}

bool Settings::save() {
    // The file is never written larger than it may be read: the blank lines between
    // sections go first, and a store that does not fit even so is not written.
    std::string text = store_.text(true);
    if (text.size() > kMaxFileSize) text = store_.text(false);
    if (text.size() > kMaxFileSize) {
        error_ = "settings file " + path_ + " would grow past " + std::to_string(kMaxFileSize) +
                 " bytes; left as it was";
        return false;
    }
    std::size_t slash = path_.rfind('/');
    // A bare file name has no folder to make, and a slash at position 0 means the root, which
    // exists.
    if (slash != std::string::npos && slash > 0) MakeFolders(path_.substr(0, slash));
    // The settings hold the session password and the player's secret: the owner's alone.
    if (!WriteFileAtomically(path_, text.data(), text.size(), true)) {
        error_ = "cannot write settings file " + path_;
        return false;
    }
    error_.clear();
    return true;
}

} // namespace plat
