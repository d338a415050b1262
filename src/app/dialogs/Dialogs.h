#pragma once
// The program's dialogs: the entry points of the set-up and developer dialogs, for the
// start-up, main-frame and application commands, and what the program keeps of the dialogs
// it shows. Each entry point shows its dialog split-modally over the canvas (centred, the
// game's input held back; app/SplitModalDialog.h) and returns when the player ends it.
// "OK" means the dialog ended with its OK button (or Return); any other ending (Cancel,
// Escape, the close box, the program quitting) changes nothing the caller passed in unless
// said otherwise. The program's dialog calls (CNorlaApp::RunLanguageDialog and the others,
// app/NorlaApp.h) keep their values in the states below and answer the modal results of
// framework/Window.h (kDialogOk, kDialogCancel, kNoDialog).
//
// The dialog classes are in SetupDialogs.h, DeveloperDialogs.h and DebugMessages.h; the
// debug message window's DebugLogPrintf and DebugLogPrintf2 are in DebugMessages.h.

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/dialogs/DebugMessages.h"
#include "framework/Window.h"

class CDib;
struct GameSetup;

// --- what the program keeps of its dialogs ------------------------------------------------

// The language set-up dialog as start-up shows it: the list of languages (kept sorted, as
// the list box keeps it), the entry selected (-1: none) and the value of the check box
// "Switch to 640x480 resolution when starting game" (0 cleared, 1 checked, 2 undecided).
struct LanguageDialogState {
    std::vector<std::string> languages;
    int selected = -1;
    std::int32_t autoRes = 0;
};

// A list of labelled entries with a number each (screen or country), one selected (-1:
// none), and, for the warp dialog, the country slider (0..6).
struct ListDialogState {
    std::vector<std::pair<std::string, std::int16_t>> entries;
    int selected = -1;
    std::int16_t country = 0;
};

// --- start-up and the About box ----------------------------------------------------------

// The About box (template 100); returns when it is dismissed.
void ShowAboutDialog();

// The language set-up (template 251). `names` are the display names of the language
// libraries, listed sorted whatever their order. On entry `chosen` picks the entry that is
// selected at first (the first entry that begins with it, without regard to case, else the
// first entry) and `autoRes` the value of the resolution check box (see
// CLanguageSetupDialog::SetAutoRes; a value outside 0..2 is shown cleared and becomes 0).
// However the dialog ends, `chosen` becomes the selected entry's text (the first entry's
// when none is selected; empty without names), as start-up uses it either way. The check
// box's value goes into `autoRes` only on OK: Escape and the close box leave the value
// that was shown. True when it ended with OK, false for Escape or the close box.
bool ShowLanguageSetupDialog(const std::vector<std::string>& names, std::string& chosen, std::int32_t& autoRes);

// --- game set-up and the game menu -------------------------------------------------------

// The developer's game set-up (template 161) over great power 0's entries of the record:
// on OK its player kind (1 human, 2 computer) and its interior, foreign and defence
// personalities (0..5) are written back; no other entry is read or written. False (and the
// record unchanged) for Cancel.
bool ShowGameSetupDialog(GameSetup& setup);

// What the game menu's buttons do besides ending it; empty ones do nothing.
struct GameMenuActions {
    std::function<void()> open;   // "Load...": the framework's open command (57601)
    std::function<void()> saveAs; // "Save...": the save-as command (57604)
    std::function<void()> quit;   // "Quit Game": QuitGame
};
// The game menu (template 247): answers the id of the button that ended it: 2 "Keep
// Playing" (also Return, Escape and the close box), 1064 "Load...", 4 "Save...", 3 "Quit
// Game", after running that button's action.
std::int32_t ShowGameMenuDialog(const GameMenuActions& actions = {});

// --- developer dialogs -------------------------------------------------------------------

// The entries of a developer list: each text with the number it stands for (a screen, a
// country id), in the order shown.
using DialogListEntries = std::vector<std::pair<std::string, std::int16_t>>;

// Warp to a screen (template 194): the list of screens, entry `selected` selected at first
// (none when outside the list), and a slider over the countries 0..6 standing at `country`
// (kept in 0..6). On OK with an entry selected: `selected` = its index and `country` = the
// slider's position; false otherwise.
bool ShowWarpDialog(const DialogListEntries& entries, std::int32_t& selected, std::int16_t& country);

// Pick a nation (template 210): the list of nations, entry `selected` selected at first.
// On OK with an entry selected: `selected` = its index; false otherwise.
bool ShowPickNationDialog(const DialogListEntries& entries, std::int32_t& selected);

// Switch identity (template 219): a slider over the great powers 0..6 standing at
// `power` (kept in 0..6); on OK `power` = its position.
bool ShowSwitchIdentityDialog(std::int16_t& power);

// Run off turns (template 220): the number of turns to play without stopping, starting at
// `turns`. OK is refused with the standard range message while the number is not an
// integer in 0..999; on OK `turns` = the number.
bool ShowRunOffTurnsDialog(std::int32_t& turns);

// What the bequeath dialog asks for.
struct BequeathRequest {
    std::int16_t power = 0;   // the great power that receives
    std::int32_t labour = 0;  // given back to each labour grade
    std::int32_t goods = 0;   // added to each warehouse stock
};
// Bequeath (template 222): amounts starting at 0 and a slider over the great powers
// starting at `localPower` (kept in 0..6). OK is refused with the standard message while
// an amount is not an integer. On OK `request` is filled.
bool ShowBequeathDialog(std::int16_t localPower, BequeathRequest& request);

// What the bitmap-peek request asks for.
struct PeekDibRequest {
    std::int32_t number = 0;
    bool detectEdges = false;
    bool outline = false;
    bool fill = false;
    bool transparent = false;
    bool showMask = false;
};
// Pick-a-Peek (template 223): every member starts at 0 / cleared. OK is refused with the
// standard message while the number is not an integer. On OK `request` is filled.
bool ShowPeekDibDialog(PeekDibRequest& request);

// Shows the bitmap (template 221) captioned with the text, with the options; nothing for a
// null or empty bitmap.
void ShowDibPeekDialog(CDib* dib, const std::string& caption, bool outline, bool fill, bool transparent);
// The same with no outline, no fill and no transparency.
void ShowDibDialog(CDib* dib, const std::string& caption);

// Peek at a world (template 250): the entries listed, entry `selected` selected at first.
// On OK with an entry selected: `selected` = its index; false otherwise.
bool ShowPeekGWorldDialog(const DialogListEntries& entries, std::int32_t& selected);

// --- files -------------------------------------------------------------------------------

// The saved game to open, or the file to save the game as, chosen in the file dialog
// (app/dialogs/FileDialog.h: the saved games "*.kvn" of a folder). It starts in the folder
// of `path` with its name when one is given, else in the program's user data folder. True
// with the chosen file in `path`; false (and `path` unchanged) when none was chosen.
bool ChooseSavedGameFile(bool forSaving, std::string& path);
