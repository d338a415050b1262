#pragma once
// The program's own cursors (its cursor pack) by number, for the views that show them. The
// program installs the lookup once its pack is read; without one every number answers
// kNoCursor.

#include <cstdint>

#include "port/plat/Cursor.h"

using ProgramCursorLookup = plat::CursorId (*)(std::int16_t number);

void SetProgramCursorLookup(ProgramCursorLookup lookup);
plat::CursorId LookUpProgramCursor(std::int16_t number);
