#include "services/Preferences.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "port/plat/File.h"
#include "port/pixel/ByteOrder.h"

namespace {

constexpr const char* kPreferencesFileName = "norla.ini";

// The value a word takes with no file, and the range it is kept in. The value the file
// format leaves in a word it never set is 257 (two bytes of 1); for the volume and the
// flags that comes out as "full" and "on".
struct WordRule {
    int16_t fallback;
    int16_t min;
    int16_t max;
};
constexpr int16_t kUnset = 257;
constexpr int16_t kAny = std::numeric_limits<int16_t>::max();
constexpr int16_t kAnyMin = std::numeric_limits<int16_t>::min();
constexpr WordRule kRules[kPreferenceWordCount] = {
    {0, 0, 1},            // 0 tactical land battles
    {0, 0, 0},            // 1 tactical naval battles (forced)
    {kUnset, 0, 100},     // 2 sound volume
    {0, 0, 255},          // 3 music volume
    {kUnset, kAnyMin, kAny}, // 4 no reader
    {kUnset, 0, 1},       // 5 animated battle moves
    {kUnset, kAnyMin, kAny}, // 6 no reader
    {kUnset, kAnyMin, kAny}, // 7 no reader
    {kUnset, 0, 1},       // 8 end-of-turn advisor
    {kUnset, kAnyMin, kAny}, // 9 no reader
    {0, 0, 1},            // 10 briefings
    {kUnset, kAnyMin, kAny}, // 11 no reader
    {0, 0, 0},            // 12 fine scrolling (forced)
    {1, 1, 1},            // 13 historical names (forced)
};

} // namespace

PreferenceWords DefaultPreferences() {
    PreferenceWords words{};
    for (int i = 0; i < kPreferenceWordCount; ++i) {
        words[i] = kRules[i].fallback;
    }
    ClampPreferences(words);
    ForcePreferenceWords(words);
    return words;
}

void ClampPreferences(PreferenceWords& words) {
    for (int i = 0; i < kPreferenceWordCount; ++i) {
        words[i] = std::clamp(words[i], kRules[i].min, kRules[i].max);
    }
}

void ForcePreferenceWords(PreferenceWords& words) {
    words[kPrefTacticalNavalBattles] = 0;
    words[kPrefFineScrolling] = 0;
    words[kPrefHistoricalNames] = 1;
}

PreferenceWords ReadPreferencesFile(const std::string& path) {
    PreferenceWords words = DefaultPreferences();
    plat::File file;
    if (file.open(path, plat::File::Mode::Read)) {
        uint8_t bytes[kPreferencesFileSize] = {};
        const std::size_t got = file.read(bytes, sizeof bytes);
        for (std::size_t i = 0; i + 1 < got; i += 2) {
            words[i / 2] = static_cast<int16_t>(byteorder::LoadLE16(bytes + i));
        }
    }
    ClampPreferences(words);
    ForcePreferenceWords(words);
    return words;
}

bool WritePreferencesFile(const std::string& path, const PreferenceWords& words) {
    uint8_t bytes[kPreferencesFileSize];
    for (int i = 0; i < kPreferenceWordCount; ++i) {
        byteorder::StoreLE16(bytes + 2 * i, static_cast<uint16_t>(words[i]));
    }
    plat::MakeUserDataFolder(); // made on first use
    return plat::WriteFileAtomically(path, bytes, sizeof bytes);
}

std::string PreferencesPath() { return plat::PathInFolder(plat::UserDataFolder(), kPreferencesFileName); }
