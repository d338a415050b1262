#pragma once
// What the figure pictures (land units, ships) share: the two battle sides' colours, laying a
// figure drawn facing right over a picture (mirrored to face left), the tick that marks a
// chosen entry of a list, and the step to the palette.

#include "art/Kit.h"
#include "art/Registry.h"

namespace kvtools::art::figures {

// The coat colour of battle side 0 (blue) and 1 (red); the ships fly it as their ensign.
Rgb SideColour(int side);

// Lays `fig` over `img`; mirrored left to right when `mirror` (the figure then faces left).
void Lay(Image& img, const Image& fig, bool mirror);

// Lays a cell drawn on its own image over `img` with its top left corner at (x0, y0).
void LayAt(Image& img, const Image& cell, int x0, int y0);

// A crisp one-pixel frame just inside the box.
void Frame(Image& img, int x0, int y0, int w, int h, Rgb c);

// A green tick with an ink edge whose box is s x s pixels from (x, y).
void PaintTick(Image& img, double x, double y, double s);

// A civilian of the given kind (0 miner .. 8 driller) in his oval over the ground he works,
// filling the image.
void PaintCivilian(Image& img, int kind, int seed);

// The group that stands for land unit type 0..29 in side 0's or 1's uniform, its feet near the
// bottom of the box, outlined in ink and laid over `img`; facing right, or left when `faceLeft`.
void LayUnitGroup(Image& img, int type, int side, double x0, double y0, double w, double h, bool faceLeft);

// Warship kind 0..7 (frigate .. battlecruiser) facing right, its stern at x0 and its waterline
// at `waterline`, `length` long, flying `ensign`; not outlined.
void PaintWarship(Image& img, int kind, double x0, double waterline, double length, Rgb ensign);

// Merchant ship 0..4 (trader, clipper, steam freighter, fast clipper, cargo steamer), drawn
// like the warships.
void PaintMerchantShip(Image& img, int look, double x0, double waterline, double length, Rgb ensign);

// The picture to the palette with the light dither the small figures want.
void Finish(const ArtRequest& r, const Image& img, Canvas& out, bool keyed);

} // namespace kvtools::art::figures
