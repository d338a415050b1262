#pragma once
// The game's texts served from the resource manager's string library.

#include "engine/StringSource.h"

class TResourceStringSource : public IStringSource {
public:
    // A missing entry and an empty one look alike in the library: both answer false.
    bool GetString(int32_t id, std::string& out) override;
};

// Installs one program-wide resource-backed source as the game's string source.
void UseResourceStrings();
