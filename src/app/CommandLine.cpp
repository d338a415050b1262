/*
 * Sorts each argument into flag or document name and records the outcome in the fields of the
 * command-line object. Later arguments overwrite what earlier ones set, so the last language,
 * title or document name stands.
 */
#include "app/CommandLine.h"

#include <cctype>

std::string UpperCase(std::string_view text) {
    std::string out(text);
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // a plain char above 127 can have.
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

void CNorlaCommandLineInfo::Parse(const std::vector<std::string>& args) {
    for (const std::string& arg : args) {
        // A '/' that begins a path of folders ("/home/me/game.kvn") is the root folder.
        const bool absolutePath = arg.size() > 1 && arg[0] == '/' && arg.find('/', 1) != std::string::npos;
        const bool isFlag = !arg.empty() && (arg[0] == '-' || arg[0] == '/') && !absolutePath;
        ParseParam(isFlag ? std::string_view(arg).substr(1) : std::string_view(arg), isFlag);
    }
}

void CNorlaCommandLineInfo::ParseParam(std::string_view text, bool isFlag) {
    if (isFlag) {
        const std::string upper = UpperCase(text);
        // The exact forms "L!" and "L" are tested before the prefix rule, which would otherwise
        // take them as the language names "!" and "".
        if (upper == "L!") {
            fChooseLanguageOnly = true;
            fForceLanguageDialog = true;
        } else if (upper == "L") {
            fForceLanguageDialog = true;
        } else if (!upper.empty() && upper[0] == 'L') {
            // Cut from the text as typed, since `upper` has lost the case.
            if (fLanguageOut) *fLanguageOut = std::string(text.substr(1));
        } else if (!upper.empty() && upper[0] == 'R') {
            fSwitchResolution = true;
        } else if (!upper.empty() && upper[0] == 'S') {
            fNoResolutionSwitch = true;
        } else if (!upper.empty() && upper[0] == 'T') {
            fWindowTitle = upper.substr(1);
        }
    }
    // The standard parser.
    if (isFlag) {
        if (UpperCase(text) == "NOLOGO") fShowSplash = false;
    } else {
        fFileName = std::string(text);
    }
}
