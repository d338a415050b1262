// The language word table: the input is the table file, loaded as at start-up; then the
// first character of each word and each form letter go through MakePhrase.

#include <cstdint>
#include <string>

#include "services/LanguageMgr.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = kvfuzz::WriteScratchFile("eus", {data, size});
    TLanguageMgr table;
    if (!table.LoadTable(path)) return 0;
    for (const char* word : {"mare", "Zeit", "xo", "\x7f", "\xe9t\xe9"}) {
        for (int form = 'a'; form <= 0x7F; form += 3) table.MakePhrase(word, static_cast<char>(form));
        table.MakePhrase(word, '\xff');
    }
    return 0;
}
