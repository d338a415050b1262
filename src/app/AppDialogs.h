#pragma once
// The program's own dialogs, as start-up and the developer commands call them. Each runs
// its dialog modally and answers the modal result: kDialogOk, kDialogCancel, or
// kNoDialog when the dialog has no template (then nothing was shown and nothing changed).
// The values a dialog edits are passed in with their starting values and hold the
// player's choice afterwards. The dialogs themselves are in app/dialogs/.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

inline constexpr int kNoDialog = -1;
inline constexpr int kDialogOk = 1;
inline constexpr int kDialogCancel = 2;

// The language set-up dialog: the list of languages (kept sorted, as the list box keeps
// it), the entry selected (-1: none) and the check box "Switch to 640x480 resolution when
// starting game" (0 cleared, 1 checked).
struct LanguageDialogState {
    std::vector<std::string> languages;
    int selected = -1;
    std::int32_t autoRes = 0;
};
int RunLanguageDialog(LanguageDialogState& state);

// The About box.
int RunAboutDialog();

// The great power to play (slider 0..6).
int RunSwitchIdentityDialog(std::int16_t& power);

// The number of turns to play without stopping (0..999 when the dialog closes with OK).
int RunRunOffTurnsDialog(std::int32_t& turns);

// A list of labelled entries with a number each (screen or country), one selected (-1:
// none), and, for the warp dialog, the country slider (0..6).
struct ListDialogState {
    std::vector<std::pair<std::string, std::int16_t>> entries;
    int selected = -1;
    std::int16_t country = 0;
};
// Warp to a screen.
int RunWarpDialog(ListDialogState& state);
// Conduct diplomacy with another nation.
int RunPickNationDialog(ListDialogState& state);

// The saved game to open, or the file to save the game as (with the filter "Kalvenor
// Saved Games (*.kvn)"); false when none was chosen. There is no file dialog: always false.
bool ChooseSavedGameFile(bool forSaving, std::string& path);
