// String blobs: the input's lines are the strings of a language library. The first five
// are the library's names (strings 7734, 710, 2112, 663 and 128), the rest the entries
// 0, 1, 2, ... of string list 100. The library is found as the program finds languages,
// then opened as the string library: every string is fetched by number and by list, and
// entry 0 is expanded as a template of the entries after it.

#include <cstdint>
#include <string>
#include <vector>

#include "app/LanguageLibraries.h"
#include "gfx/ResourceMgr.h"
#include "FuzzSupport.h"

namespace {

constexpr std::int32_t kLibraryNames[] = {kLanguageNameString, kPictureLibraryString, kDataLibraryString,
                                          kStringLibraryString, kSoundLibraryString};
constexpr std::int16_t kList = 100;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kvfuzz::InputReader input(data, size);
    std::vector<kvfuzz::RawEntry> entries;
    std::vector<std::uint16_t> packedArgs;
    while (!input.Empty() && entries.size() < 64) {
        const std::string_view line = input.Part('\n');
        const std::size_t n = entries.size();
        const std::int16_t entry = static_cast<std::int16_t>(n) - 5;
        const std::uint32_t id = n < 5 ? static_cast<std::uint32_t>(kLibraryNames[n]) : kList * 100 + entry;
        entries.push_back({static_cast<std::uint32_t>(gfx::PackType::String), id, {},
                           {reinterpret_cast<const std::uint8_t*>(line.data()), line.size()}});
        if (entry > 0) packedArgs.push_back(static_cast<std::uint16_t>(kList << 8 | entry));
    }
    kvfuzz::WriteScratchFile("language.klb", kvfuzz::RawPack(entries));
    FindLanguageLibraries(kvfuzz::ScratchFolder());

    TResourceMgr resources;
    if (!resources.OpenStringLibrary(kvfuzz::ScratchFolder() + "/language.klb")) return 0;
    std::string text;
    for (const kvfuzz::RawEntry& e : entries) resources.GetString(text, static_cast<std::int32_t>(e.number));
    for (std::int16_t i = 0; i < 64; ++i) resources.GetIndString(text, kList, i);
    TResourceMgr* previous = gResourceMgr;
    gResourceMgr = &resources;
    ExpandTemplateFromStrings(text, static_cast<std::uint16_t>(kList << 8), packedArgs);
    gResourceMgr = previous;
    return 0;
}
