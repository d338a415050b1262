/*
 * Keeps one function pointer for the whole program and sends cursor numbers through it once it is
 * set.
 */
#include "host/ProgramCursors.h"

namespace {

ProgramCursorLookup& Lookup() {
    static ProgramCursorLookup lookup = nullptr;
    return lookup;
}

} // namespace

void SetProgramCursorLookup(ProgramCursorLookup lookup) { Lookup() = lookup; }

plat::CursorId LookUpProgramCursor(std::int16_t number) {
    return Lookup() ? Lookup()(number) : plat::kNoCursor;
}
