#pragma once
// Language libraries: every "*.klb" pack in the game data folder is one language. Its
// strings (gfx/ResourceMgr.h) name the language (shown in the language list, stored in the
// settings, compared upper-cased) and the picture, data, string and sound packs that go
// with it. Each is read as at most 32 characters (up to a NUL byte, if one comes first).

#include <cstdint>
#include <string>
#include <vector>

#include "gfx/ResourceMgr.h"

inline constexpr const char* kLanguageLibrarySuffix = ".klb";

struct LanguageLibrary {
    std::string fileName; // in the folder
    std::string languageName;
    std::string pictureLibrary;
    std::string dataLibrary;
    std::string stringLibrary;
    std::string soundLibrary;
};

// A "*.klb" file that is not a readable pack, and why (the pack reader's reason).
struct RefusedLibrary {
    std::string fileName;
    std::string reason;
};

// The language libraries of the folder in the order they are found. A file that is not a
// readable pack is no language library: it is left out, and named in `refused` when given.
std::vector<LanguageLibrary> FindLanguageLibraries(const std::string& folder,
                                                   std::vector<RefusedLibrary>* refused = nullptr);
