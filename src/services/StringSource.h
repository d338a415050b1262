#pragma once
// Where the game's texts come from. The string library is addressed by 32-bit ids; the
// game counts the entries of a list from 0 and asks for id list * 100 + entry + 1.
// The program installs one source (the resource manager); until it does, or when the
// source has no such string, a lookup gives an empty text.

#include <cstdint>
#include <string>

class IStringSource {
public:
    virtual ~IStringSource() = default;
    // Fills `out` and returns true when the source has the string; false otherwise. The
    // string is read for display: a source that keeps the run's tallies counts a miss.
    virtual bool GetString(int32_t id, std::string& out) = 0;
    // The same for a caller that probes (a list read until its first missing entry): a miss
    // is not counted.
    virtual bool GetOptionalString(int32_t id, std::string& out) { return GetString(id, out); }
};

// The program-wide source (not owned); null when none is installed.
IStringSource* GetStringSource();
void SetStringSource(IStringSource* source);

// The string id of entry `entry` (counted from 0) of string list `list`.
constexpr int32_t GameStringId(int16_t list, int16_t entry) {
    return int32_t{list} * 100 + int32_t{entry} + 1;
}

// Entry `entry` (counted from 0) of string list `list`; empty when missing.
std::string GetGameString(int16_t list, int16_t entry);
// The same for a caller that probes whether the entry exists; a miss is not counted.
std::string GetOptionalGameString(int16_t list, int16_t entry);
