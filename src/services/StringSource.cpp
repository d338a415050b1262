/*
 * Keeps one installed string source and turns a lookup with no source or no such string into an
 * empty text, so callers need no checks.
 */
#include "services/StringSource.h"

namespace {
IStringSource* gStringSource = nullptr;
}

IStringSource* GetStringSource() { return gStringSource; }

void SetStringSource(IStringSource* source) { gStringSource = source; }

std::string GetGameString(int16_t list, int16_t entry) {
    std::string text;
    if (gStringSource == nullptr || !gStringSource->GetString(GameStringId(list, entry), text)) {
        // A source may have written to the text before returning false.
        text.clear();
    }
    return text;
}

std::string GetOptionalGameString(int16_t list, int16_t entry) {
    std::string text;
    if (gStringSource == nullptr || !gStringSource->GetOptionalString(GameStringId(list, entry), text)) {
        text.clear();
    }
    return text;
}
