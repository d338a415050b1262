#pragma once
// The program's settings store: an INI file of sections and keys, by default
// $XDG_CONFIG_HOME/kalvenor/settings.ini (~/.config/kalvenor/settings.ini without it).
//
//   [Setup]
//   AutoRes=0
//   Language=ENGLISH
//
// Section and key names compare without regard to ASCII case and keep the case they were
// first written in. Values are stored trimmed of surrounding blanks. Reading ignores
// blank lines, comments (';' or '#'), and malformed lines (no '=', no key, a key before
// any section, an unclosed section name, a NUL byte); the first of two equal keys counts. Every
// change is written at once, into a temporary file renamed over the old one. Sections and
// keys are indexed by their case-folded names, so reading a file takes time in proportion
// to its size.
//
// Writing keeps the file within what reading takes (kMaxFileSize): a blank line parts two
// sections while the file fits with them; a change that would not fit even without them
// is refused, and the file stays as it was. Only a regular file is read: a named pipe or
// device in its place is refused at once, and never written over.

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace plat {

class Settings {
public:
    // A settings file larger than this is not read (and so never overwritten).
    static constexpr std::size_t kMaxFileSize = 1 << 20;

    // Reads the file at `path`; a missing file is an empty store.
    explicit Settings(std::string path);

    static std::string DefaultPath();

    const std::string& path() const { return path_; }
    // Why the file could not be read, or the last write failed; empty when all went well.
    // While the file could not be read, nothing is written over it.
    const std::string& error() const { return error_; }

    // A value that is not a whole decimal number in the 32-bit range reads as `def`.
    std::int32_t getInt(const std::string& section, const std::string& key,
                        std::int32_t def) const;
    std::string getString(const std::string& section, const std::string& key,
                          const std::string& def) const;

    // Store the value and write the file (a value the store holds already is not written
    // again); false (nothing changed) when a name is empty,
    // a name or value holds a line break or NUL, a section name holds ']', a key holds '=' or
    // begins with ';', '#' or '[', the file could not be read, it would grow past
    // kMaxFileSize, or it cannot be written.
    bool setInt(const std::string& section, const std::string& key, std::int32_t value);
    bool setString(const std::string& section, const std::string& key, const std::string& value);

    // Makes the file the owner's alone (mode 0600) when it is a regular file of this user
    // that others may read or write, whether or not anything changes in it: a file that
    // holds a secret is kept private even when it was written by another program or
    // loosened by hand. Every write makes it so as well. False when it could not be done.
    bool keepPrivate();

private:
    struct Entry {
        std::string key;
        std::string value;
    };
    // Entries in the order they were first written; `index` finds one by folded key.
    struct Section {
        std::string name;
        std::vector<Entry> entries;
        std::unordered_map<std::string, std::size_t> index;
    };
    // Sections in the order they were first written; `index` finds one by folded name.
    struct Store {
        std::vector<Section> sections;
        std::unordered_map<std::string, std::size_t> index;

        const Section* find(const std::string& name) const;
        // The section of that name, added at the end when it is new.
        Section& get(const std::string& name);
        // The file's text: the sections in order, with or without a blank line between two.
        std::string text(bool blankLines) const;
    };

    void parse(const std::string& text);
    const std::string* find(const std::string& section, const std::string& key) const;
    bool save();

    std::string path_;
    std::string error_;
    bool readable_ = true;
    Store store_;
};

} // namespace plat
