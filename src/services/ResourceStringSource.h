#pragma once
// The game's texts served from the resource manager's string library.

#include "services/StringSource.h"

class TResourceMgr;

class TResourceStringSource : public IStringSource {
public:
    // Serves the given manager's strings, or the program's (gResourceMgr) when none.
    explicit TResourceStringSource(const TResourceMgr* mgr = nullptr) : fMgr(mgr) {}
    // A missing entry and an empty one look alike in the library: both answer false.
    // GetString counts a string the library lacks in the run's tallies; GetOptionalString
    // does not.
    bool GetString(int32_t id, std::string& out) override;
    bool GetOptionalString(int32_t id, std::string& out) override;

private:
    const TResourceMgr* fMgr;
};

// Installs one program-wide resource-backed source as the game's string source.
void UseResourceStrings();
