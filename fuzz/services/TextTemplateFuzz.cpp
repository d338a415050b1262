// Text templates of the game (ExpandTextTemplate, ExpandListTemplate) with a word table
// installed: the input's first line is a small word table, the second the template, the
// lines after it the arguments. The list form reads the same template and arguments as
// strings of list 500.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "services/LanguageMgr.h"
#include "services/StringSource.h"
#include "services/Text.h"
#include "FuzzSupport.h"

namespace {

constexpr std::int16_t kList = 500;

class LineStrings : public IStringSource {
public:
    bool GetString(std::int32_t id, std::string& out) override {
        const auto it = fStrings.find(id);
        if (it == fStrings.end()) return false;
        out = it->second;
        return true;
    }
    std::map<std::int32_t, std::string> fStrings;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kvfuzz::InputReader input(data, size);
    std::string table(input.Part('\n'));
    // The word table's own line breaks are written as '|'.
    for (char& c : table)
        if (c == '|') c = '\n';
    TLanguageMgr words;
    words.LoadTable(kvfuzz::WriteScratchFile("words", table));

    const std::string_view templ = input.Part('\n');
    std::vector<std::string_view> args;
    LineStrings strings;
    strings.fStrings[GameStringId(kList, 0)] = std::string(templ);
    std::vector<StringRef> refs;
    while (!input.Empty() && args.size() < 12) {
        args.push_back(input.Part('\n'));
        const auto entry = static_cast<std::int16_t>(args.size());
        strings.fStrings[GameStringId(kList, entry)] = std::string(args.back());
        refs.push_back({kList, entry});
    }

    TLanguageMgr* previousWords = gLanguageMgr;
    IStringSource* previousStrings = GetStringSource();
    gLanguageMgr = &words;
    SetStringSource(&strings);
    ExpandTextTemplate(templ, args);
    ExpandListTemplate(kList, 0, refs);
    gLanguageMgr = previousWords;
    SetStringSource(previousStrings);
    return 0;
}
