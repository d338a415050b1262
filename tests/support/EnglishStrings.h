#pragma once
// The game's own English texts, read from the built string pack while the object lives (the
// string source before it put back after), for a test of what a text says.

#include <string>

#include "gfx/ResourceMgr.h"
#include "services/ResourceStringSource.h"
#include "services/StringSource.h"
#include "support/paths/TestPaths.h"

class ScopedEnglishStrings {
public:
    ScopedEnglishStrings() : fPrevious(GetStringSource()) {
        fOpened = fTexts.OpenStringLibrary(std::string(KV_GAME_DIR) + "/english.klb") != nullptr;
        SetStringSource(&fSource);
    }
    ~ScopedEnglishStrings() { SetStringSource(fPrevious); }
    ScopedEnglishStrings(const ScopedEnglishStrings&) = delete;
    ScopedEnglishStrings& operator=(const ScopedEnglishStrings&) = delete;

    // The pack was found and opened.
    bool Opened() const { return fOpened; }

private:
    TResourceMgr fTexts;
    TResourceStringSource fSource{&fTexts};
    IStringSource* fPrevious;
    bool fOpened = false;
};
