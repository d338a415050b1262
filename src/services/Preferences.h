#pragma once
// The game preferences: 14 signed 16-bit words kept by the simulation manager and in the
// settings file norla.ini (28 bytes, the words little-endian in order, no header).
//
// Reading takes the words the file holds (a short file only those it reaches; a missing
// one none) over the defaults, keeps each word within its range, and then sets the
// forced words: 1 and 12 to 0, 13 to 1. Writing stores the 14 words, replacing the file
// only when the whole of it was written; the forced words are set after it too.

#include <array>
#include <cstdint>
#include <string>

inline constexpr int kPreferenceWordCount = 14;
inline constexpr int kPreferencesFileSize = 2 * kPreferenceWordCount;

// The words by what reads them. The others have no reader and are kept as they are.
enum PreferenceWord : int {
    kPrefTacticalLandBattles = 0,  // land battles on the tactical field (option 'opte')
    kPrefTacticalNavalBattles = 1, // the same for naval battles; forced off
    kPrefSoundVolume = 2,          // sound effects 0..100, 0 off (option 'optb')
    kPrefMusicVolume = 3,          // music 0..255, 0 off (option 'opta')
    kPrefAnimatedMoves = 5,        // battle moves are animated
    kPrefEndTurnAdvisor = 8,       // the end-of-turn advisor (option 'optc')
    kPrefBriefings = 10,           // briefing windows (option 'optd'); kept in saved games
    kPrefFineScrolling = 12,       // fine edge scrolling of the map; forced off
    kPrefHistoricalNames = 13,     // historical country and city names; forced on
};

using PreferenceWords = std::array<int16_t, kPreferenceWordCount>;

// The words without a file, already within their ranges (sound at full volume, music
// off, briefings off, the advisor on, historical names on).
PreferenceWords DefaultPreferences();
// Keeps every word within its range.
void ClampPreferences(PreferenceWords& words);
// Words 1 and 12 become 0, word 13 becomes 1.
void ForcePreferenceWords(PreferenceWords& words);

// The words read from the file at `path`, as described above.
PreferenceWords ReadPreferencesFile(const std::string& path);
// Writes the words; false when the file could not be written (it is then unchanged). The
// program's user data folder is made first when it is missing.
bool WritePreferencesFile(const std::string& path, const PreferenceWords& words);

// Where norla.ini lives: in the program's user data folder (plat::UserDataFolder).
std::string PreferencesPath();
