#pragma once
// The commodity icons as drawings, for pictures that show a commodity among other things.

#include "art/Kit.h"

namespace kvtools::art {

// Commodity 0..22 (commodity order) drawn on its 24 x 24 design grid at `scale`, the grid's
// top-left corner at (x, y). No outline: the caller outlines the whole picture.
void DrawCommodity(Image& img, int commodity, double x, double y, double scale);

} // namespace kvtools::art
