#pragma once
// The program's command line.
//
// A parameter that begins with '-' or '/' is a flag, unless it begins with '/' and holds
// another '/' (an absolute path, "/home/me/game.kvn": a document name; a flag whose text
// holds a '/' is given with '-'). The rest of a flag (the flag text) is matched without
// regard to case, and the first rule that applies is used:
//   "L!"              choose the language and end (the dialog is shown)
//   "L"               show the language dialog even when a language is stored
//   L<name>           the language <name>, in the case it was typed
//   R...              switch the display to 640 x 480 for this run
//   S...              do not switch the display
//   T<text>           the window title, upper-cased
// Only the first letter is tested for the name, R, S and T forms, so "/Run" counts as
// "/R". Every parameter is also offered to the standard parser, which knows "nologo" (no
// splash window) and takes a parameter that is not a flag as a document name.

#include <string>
#include <string_view>
#include <vector>

class CNorlaCommandLineInfo {
public:
    // Parses every parameter in order.
    void Parse(const std::vector<std::string>& args);
    // One parameter: `text` without its '-' or '/' when `isFlag`.
    void ParseParam(std::string_view text, bool isFlag);

    // Receives the name given with L<name>; null: the name is dropped.
    std::string* fLanguageOut = nullptr;
    bool fChooseLanguageOnly = false;
    bool fForceLanguageDialog = false;
    std::string fWindowTitle;
    bool fSwitchResolution = false;
    bool fNoResolutionSwitch = false;

    // What the standard parser took: the splash flag (cleared by "nologo") and the last
    // parameter that is not a flag.
    bool fShowSplash = true;
    std::string fFileName;
};

// ASCII upper case.
std::string UpperCase(std::string_view text);
