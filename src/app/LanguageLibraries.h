#pragma once
// Language libraries: every "*.klb" pack in the working folder is one language. Its strings
// (gfx/ResourceMgr.h) name the language (shown in the language list, stored in the settings,
// compared upper-cased) and the picture, data, string and sound packs that go with it. Each
// is read as at most 32 characters (up to a NUL byte, if one comes first).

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

// The language libraries of the folder in the order they are found. A file that is not a
// readable pack is no language library and is left out.
std::vector<LanguageLibrary> FindLanguageLibraries(const std::string& folder);

// `name` joined to the folder ("" or "." is the working folder).
std::string PathInFolder(const std::string& folder, const std::string& name);
