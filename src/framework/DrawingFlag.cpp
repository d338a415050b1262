#include "framework/DrawingFlag.h"

#include "gfx/QuickDraw.h"

int gDrawingEnabled = 1;

namespace {

// The drawing layer's pen follows the flag from the start of the program.
[[maybe_unused]] const bool kPenFollowsTheFlag = (SetPenDrawingFlag(&gDrawingEnabled), true);

} // namespace
