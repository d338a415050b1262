#pragma once
// Language libraries: every "*.klb" pack in the working folder is one language. Its strings
// name the language and the packs that go with it:
//   7734  the display name of the language (shown in the language list, stored in the
//         settings, compared upper-cased)
//   710   the picture library      2112  the data library
//   663   the string library       128   the sound library
// Each is read as at most 32 characters (up to a NUL byte, if one comes first).

#include <cstdint>
#include <string>
#include <vector>

inline constexpr std::int32_t kLanguageNameString = 7734;
inline constexpr std::int32_t kPictureLibraryString = 710;
inline constexpr std::int32_t kDataLibraryString = 2112;
inline constexpr std::int32_t kStringLibraryString = 663;
inline constexpr std::int32_t kSoundLibraryString = 128;
inline constexpr std::size_t kMaxLibraryString = 32;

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
