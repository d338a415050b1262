// The preferences file (norla.ini): its words read over the defaults, and every word
// must come out within its range.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "services/Preferences.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = kvfuzz::WriteScratchFile("norla.ini", {data, size});
    const PreferenceWords read = ReadPreferencesFile(path);
    PreferenceWords clamped = read;
    ClampPreferences(clamped);
    ForcePreferenceWords(clamped);
    if (clamped != read) std::abort();
    return 0;
}
