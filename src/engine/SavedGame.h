#pragma once
// The saved game: its document and its file.
//
// File (numbers little-endian; 6560 bytes of header, then the object records):
//   0     4     magic "LRON" (the constant 'NORL' stored as a little-endian number)
//   4     4     version, 45 when written
//   8     4     the multiplayer manager's game id
//   12    32    the game's name (gSaveGameName), NUL-terminated, zero-padded (a name of 32
//               characters or more keeps its first 32 and no NUL)
//   44    6480  map preview: the owner byte of every tile in tile order
//   6524  2     year index
//   6526  1     difficulty 0..4
//   6527  1     local great power (signed)
//   6528  32    the local power's display name, as the game's name
//   6560  ...   the records: the application, the simulation manager, the animator, the
//               trade, diplomacy and technology managers, the map, the ocean, the navy and
//               army managers, each existing country 0..22, the view manager, the
//               sprite-strip manager, the newspaper and the help manager;
//         then the supplement: what a loaded game needs to play on exactly as the game
//               that was saved and the records have no room for (SavedGameSupplement.h),
//               absent from the files of older programs.
// A record has no length or tag: each reader takes exactly what its writer wrote.
//
// Loading refuses a file that is not a saved game of this kind (message 7 of list 10039),
// of a version older than 35 (message 8) or newer than 45 (message 7), or of another
// network game on a client (message 7); nothing of it is applied. Otherwise the records
// are read into a new game beside the running one, which is replaced only when the whole
// file was read. The game replaced ends whole: its objects, and the phase steps and
// commands it left waiting in the loop (a load over a game whose turns play themselves
// finds its next step posted), so the game loaded plays on exactly as one loaded with no
// game running; its own step that resumes it on the map is posted only then. A file that
// fails on the way is reported (message 7) and the running game goes on untouched, what
// it had posted included. gStreamVersion is -1 and gRestoringGame false once a load ends,
// however it ended.
//
// Saving writes a temporary file beside the slot and renames it over the slot, so a save
// that fails leaves the slot as it was.

#include <cstdint>
#include <string>
#include <string_view>

#include "framework/Document.h"

class TStream;

inline constexpr int32_t kSavedGameMagic = 0x4E4F524C; // 'NORL'
inline constexpr int32_t kSavedGameVersion = 45;
inline constexpr int32_t kOldestSavedGameVersion = 35;

inline constexpr int kSaveNameSize = 32;
inline constexpr int kSavePreviewSize = 6480;
inline constexpr int kSaveHeaderSize = 6560;
// Header offsets.
inline constexpr int kSaveMagicOffset = 0;
inline constexpr int kSaveVersionOffset = 4;
inline constexpr int kSaveGameIdOffset = 8;
inline constexpr int kSaveNameOffset = 12;
inline constexpr int kSavePreviewOffset = 44;
inline constexpr int kSaveYearOffset = 6524;
inline constexpr int kSaveDifficultyOffset = 6526;
inline constexpr int kSaveLocalPowerOffset = 6527;
inline constexpr int kSavePowerNameOffset = 6528;

// The load messages: entries of string list 10039.
inline constexpr int16_t kLoadMessageList = 10039;
inline constexpr int16_t kNotThisKindMessage = 7;
inline constexpr int16_t kTooOldMessage = 8;

inline constexpr std::string_view kSavedGameExtension = ".kvn";
inline constexpr std::string_view kSlotPrefix = "slot";
inline constexpr std::string_view kNetworkSlotPrefix = "mult";

// The name the player gave the game on the save screen; written into the header, and
// taken from the header of a game loaded.
extern std::string gSaveGameName;

class TNorlaFileBasedDocument : public TFileBasedDocument {
    KV_DECLARE_CLASS(TNorlaFileBasedDocument)

public:
    // Loads the saved game from the archive's file (see the top of this file).
    void ReadFromFile(TArchiveHolder* holder, int32_t reserved) override;
    // Writes the running game to the archive's file.
    void WriteToFile(TArchiveHolder* holder, int32_t reserved) override;
};

// The running game on a stream. A failure is reported by the stream and thrown.
void WriteSavedGame(TStream& stream);
// Loads a saved game from the stream; true when it replaced the running game.
bool ReadSavedGame(TStream& stream);

// The slot's file: prefix, the slot number in decimal and ".kvn", in the program's user
// data folder (plat::UserDataFolder). Empty for a negative number or a prefix that is not
// a plain name.
std::string SlotFileName(int slot, std::string_view prefix);

// Saves the running game as the file at `path`; false (the file untouched) when it could
// not be written.
bool SaveGameFile(const std::string& path);
// Loads the saved game at `path` (as a document open does); true when it replaced the
// running game. A file that cannot be opened, or is shorter than the header, is refused
// as not a saved game of this kind (message 7).
bool LoadGameFile(const std::string& path);
// The same with the slot's file; saving makes the user data folder first when it is missing.
bool SaveGameToSlot(int slot, std::string_view prefix = kSlotPrefix);
bool LoadGameFromSlot(int slot, std::string_view prefix = kSlotPrefix);
