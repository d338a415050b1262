#pragma once
// The dialogs a player meets: the About box, the language set-up shown at start-up, the
// developer's game set-up (who plays great power 0 and its ministers) and the game menu.
// Each is built in code from its template's controls (see DialogWindow.h for how a dialog
// runs); the entry points in Dialogs.h run them.

#include <cstdint>
#include <string>
#include <vector>

#include "app/dialogs/DialogWindow.h"

struct GameSetup;

// Template 100: the program's name and version, a line about it, and OK.
class CAboutDialog : public TDialogWindow {
public:
    static constexpr std::int16_t kTemplate = 100;
    CAboutDialog();
};

// Template 161: the set-up record's entries of great power 0 (its player kind and its
// three minister personalities, 0 to 5) on a check box and three sliders.
class CGameSetupDialog : public TDialogWindow {
public:
    static constexpr std::int16_t kTemplate = 161;
    static constexpr std::int32_t kHumanCheck = 1028;
    static constexpr std::int32_t kRealCityCheck = 1029;
    static constexpr std::int32_t kInteriorSlider = 1018;
    static constexpr std::int32_t kForeignSlider = 1030;
    static constexpr std::int32_t kDefenseSlider = 1017;

    CGameSetupDialog();

    // The record to edit (kept, not owned): the human box is set when great power 0's kind
    // is 1 (human); the sliders run 0..5 and stand at its interior, foreign and defence
    // values (kept in 0..5). The real-city box starts cleared.
    void SetPlayerRecord(GameSetup* record);
    // After OK: great power 0's kind becomes 1 with the human box set, else 2, and its
    // three values the sliders' positions. No other entry of the record changes.
    void ApplyToRecord();

private:
    GameSetup* fRecord = nullptr;
};

// Template 251 "Kalvenor Setup": the sorted list of language display names and the
// resolution switch; only OK (Escape and the close box end it as Cancel).
class CLanguageSetupDialog : public TDialogWindow {
public:
    static constexpr std::int16_t kTemplate = 251;
    static constexpr std::int32_t kLanguageList = 1075;
    static constexpr std::int32_t kAutoResCheck = 1076;

    CLanguageSetupDialog();

    void AddLanguage(const std::string& name);
    // Selects the first entry that begins with the text, without regard to case; the first
    // entry when none does.
    void SelectLanguage(const std::string& prefix);
    // The selected entry's text; the first entry's when none is selected; empty for an
    // empty list.
    std::string GetChosenLanguage();
    // The resolution check box's value: 0 cleared, 1 checked, 2 undecided (shown checked;
    // it stays 2 until the box is clicked, which clears it). Any other value shows the box
    // cleared, at 0.
    void SetAutoRes(std::int32_t value);
    std::int32_t GetAutoRes();
};

// Template 247 "Kalvenor": "Keep Playing" (2, the default and cancel button), "Load..."
// (1064), "Save..." (4) and "Quit Game" (3).
class CGameMenuDialog : public TDialogWindow {
public:
    static constexpr std::int16_t kTemplate = 247;
    static constexpr std::int32_t kKeepPlaying = 2;
    static constexpr std::int32_t kLoad = 1064;
    static constexpr std::int32_t kSave = 4;
    static constexpr std::int32_t kQuitGame = 3;

    CGameMenuDialog();
};
