#pragma once
// Helpers of the engine tests: a string library from a map, a word table installed as the
// program's table, and word-table files.

#include <cstdint>
#include <fstream>
#include <map>
#include <string>
#include <string_view>

#include "services/LanguageMgr.h"
#include "services/StringSource.h"

// Strings by id, installed as the program's string source for the life of the object
// (the previous source is put back afterwards).
class TestStrings : public IStringSource {
public:
    explicit TestStrings(std::map<int32_t, std::string> strings = {})
        : fStrings(std::move(strings)), fPrevious(GetStringSource()) {
        SetStringSource(this);
    }
    ~TestStrings() override { SetStringSource(fPrevious); }
    TestStrings(const TestStrings&) = delete;
    TestStrings& operator=(const TestStrings&) = delete;

    bool GetString(int32_t id, std::string& out) override {
        const auto found = fStrings.find(id);
        if (found == fStrings.end()) {
            return false;
        }
        out = found->second;
        return true;
    }

private:
    std::map<int32_t, std::string> fStrings;
    IStringSource* fPrevious;
};

// A word table installed as gLanguageMgr for the life of the object.
class InstalledWordTable {
public:
    InstalledWordTable() : fPrevious(gLanguageMgr) { gLanguageMgr = &fTable; }
    ~InstalledWordTable() { gLanguageMgr = fPrevious; }
    InstalledWordTable(const InstalledWordTable&) = delete;
    InstalledWordTable& operator=(const InstalledWordTable&) = delete;

    TLanguageMgr& Table() { return fTable; }

private:
    TLanguageMgr fTable;
    TLanguageMgr* fPrevious;
};

// A word-table entry for the form `text`: only every other character of an entry counts,
// so each character is followed by a filler.
inline std::string TableEntry(std::string_view text) {
    std::string entry;
    for (char c : text) {
        entry += c;
        entry += '_';
    }
    return entry;
}

inline void WriteFile(const std::string& path, std::string_view contents) {
    std::ofstream(path, std::ios::binary) << contents;
}
