#pragma once
// The commodity icons as drawings, for pictures that show a commodity among other things.

#include "art/Kit.h"

namespace kvtools::art {

// Commodity 0..22 (commodity order) drawn on its 24 x 24 design grid at `scale`, the grid's
// top-left corner at (x, y). No outline: the caller outlines the whole picture.
void DrawCommodity(Image& img, int commodity, double x, double y, double scale);

// The commodity each of the transport screen's rows 4001..4018 carries, in row order (ten
// down the left column, eight down the right; fish and cotton also carry livestock and wool).
inline constexpr int kTransportRowCommodity[18] = {19, 18, 17, 2, 9, 14, 3, 4, 11, 15, 0, 8, 13, 6, 12, 5, 22, 21};

} // namespace kvtools::art
