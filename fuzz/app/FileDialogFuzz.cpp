// The file dialog's reading of a name the player typed (ResolveTypedName): the first byte
// chooses opening (even) or saving (odd), the rest is the name in the game's code page.
// Whatever the name, what it leads to stays where the dialog is: a file or folder of the
// folder shown, or the folder above it; a file to save as ends in ".kvn".

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "app/dialogs/FileDialog.h"

namespace {

// A folder with a saved game, another file and a folder in it.
const std::string& Folder() {
    static const std::string folder = [] {
        const std::string path = kvfuzz::ScratchFolder() + "/games";
        std::filesystem::create_directories(path + "/campaigns");
        std::ofstream(path + "/my game.kvn") << "x";
        std::ofstream(path + "/notes.txt") << "x";
        return path;
    }();
    return folder;
}

// A name of the folder: below it, one level, neither "." nor "..".
bool InFolder(const std::string& path, const std::string& folder) {
    if (path.size() <= folder.size() + 1 || path.compare(0, folder.size(), folder) != 0 || path[folder.size()] != '/')
        return false;
    const std::string name = path.substr(folder.size() + 1);
    return name.find('/') == std::string::npos && name != "." && name != ".." &&
           name.find('\0') == std::string::npos;
}

bool EndsInSuffix(const std::string& path) {
    const std::string_view suffix = kSavedGameFileSuffix;
    if (path.size() < suffix.size()) return false;
    for (std::size_t i = 0; i < suffix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(path[path.size() - suffix.size() + i])) != suffix[i]) return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kvfuzz::InputReader input(data, size);
    const bool saving = (input.Byte() & 1) != 0;
    const auto rest = input.Rest();
    const std::string_view typed(reinterpret_cast<const char*>(rest.data()), rest.size());
    const std::string& folder = Folder();
    const TypedName name = ResolveTypedName(folder, typed, saving);
    switch (name.kind) {
    case TypedName::Kind::kFolder:
        if (!InFolder(name.path, folder)) std::abort();
        break;
    case TypedName::Kind::kFile:
        if (!InFolder(name.path, folder) || (saving && !EndsInSuffix(name.path))) std::abort();
        break;
    case TypedName::Kind::kUp:
        if (name.path != ParentFolder(folder)) std::abort();
        break;
    case TypedName::Kind::kMissing:
        if (saving) std::abort();
        break;
    case TypedName::Kind::kNothing:
    case TypedName::Kind::kSlash: break;
    }
    return 0;
}
