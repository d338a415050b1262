/*
 * Lists the packs with the language suffix in a folder, opens each one and copies its five strings
 * into a record. A pack that fails to open is skipped and the search goes on, so one bad file does
 * not hide the others.
 */
#include "app/LanguageLibraries.h"

#include "gfx/Pack.h"
#include "port/plat/File.h"

namespace {

std::string ReadLibraryString(const gfx::Pack& pack, std::int32_t id) {
    const std::span<const std::uint8_t> bytes = pack.find(gfx::PackType::String, static_cast<std::uint32_t>(id));
    std::string text(bytes.begin(), bytes.end());
    // Without a NUL, find gives npos and substr keeps the whole text. The length limit is applied
    // after this cut, so bytes behind a NUL do not count towards it.
    text = text.substr(0, text.find('\0'));
    if (text.size() > kMaxLibraryString) text.resize(kMaxLibraryString);
    return text;
}

} // namespace

std::vector<LanguageLibrary> FindLanguageLibraries(const std::string& folder, std::vector<RefusedLibrary>* refused) {
    std::vector<LanguageLibrary> found;
    // An empty folder name means the current directory, which has to be listed as ".".
    for (const std::string& name : plat::ListFiles(folder.empty() ? "." : folder, kLanguageLibrarySuffix)) {
        gfx::Pack pack;
        if (!pack.open(plat::PathInFolder(folder, name))) {
            if (refused) refused->push_back(RefusedLibrary{name, pack.error()});
            continue;
        }
        LanguageLibrary library;
        library.fileName = name;
        library.languageName = ReadLibraryString(pack, kLanguageNameString);
        library.pictureLibrary = ReadLibraryString(pack, kPictureLibraryString);
        library.dataLibrary = ReadLibraryString(pack, kDataLibraryString);
        library.stringLibrary = ReadLibraryString(pack, kStringLibraryString);
        library.soundLibrary = ReadLibraryString(pack, kSoundLibraryString);
        found.push_back(std::move(library));
    }
    return found;
}
