#pragma once
// The still life of the screens: the objects that lie on the desks, tables and charts of the
// set-up, diplomacy, credits and lobby screens and stand for their choices. Each is painted in
// full colour, lit from the upper left, edged in ink, with its shadow on what it lies on, at
// any size: the box or centre and size given place it.

#include "art/Kit.h"
#include "art/Style.h"

namespace kvtools::art::props {

// A bound volume lying closed, seen from above at a slant: its leather cover with a gilt
// rule and centre piece, the edge of its pages, a ribbon marker; over the box.
void Book(Image& img, double x0, double y0, double x1, double y1, Rgb cover, int seed);
// A stack of books lying on one another over the box, bottom first.
void BookStack(Image& img, double x0, double y0, double x1, double y1, int count, int seed);
// A terrestrial globe of radius r centred on (cx, cy) in its brass meridian ring, on a turned
// wooden stand below.
void Globe(Image& img, double cx, double cy, double r, int seed);
// A laurel wreath of radius r round a gold medal hung from a ribbon.
void LaurelMedal(Image& img, double cx, double cy, double r, int seed);
// A chart unrolled over the box, its ends still rolled: sea, coasts, rhumb lines, a route.
void Chart(Image& img, double x0, double y0, double x1, double y1, int seed);
// A wax seal of radius r: the poured edge, the pressed ring and an embossed compass rose.
void WaxSeal(Image& img, double cx, double cy, double r, Rgb wax, int seed);
// An ink well (its foot at (x, y), `size` high) and a quill standing in it.
void InkwellAndQuill(Image& img, double x, double y, double size);
// A brass candlestick standing at (x, y), its candle lit; `size` high.
void Candlestick(Image& img, double x, double y, double size);
// A pile of letters over the box, the top one sealed in `wax`.
void Letters(Image& img, double x0, double y0, double x1, double y1, Rgb wax, int seed);
// A few gold coins, in a short stack and loose, around (x, y).
void Coins(Image& img, double x, double y, double r, int seed);
// A brass spyglass lying from p to q.
void Spyglass(Image& img, Pt p, Pt q, double thick);
// A pair of brass dividers, open, their hinge at (x, y), legs `len` long.
void Dividers(Image& img, double x, double y, double len, double open);
// Two flagstaffs crossed over (cx, cy) with the flags of two countries; `size` across.
void CrossedFlags(Image& img, const gfx::PaletteTable& palette, double cx, double cy, double size, int left, int right);
// A panelled door standing ajar in its stone frame, lamplight beyond it, over the box.
void DoorAjar(Image& img, double x0, double y0, double x1, double y1, int seed);
// A goods train running right along its rails on a low embankment, the rails at height
// `rail` from x0 to x1: a locomotive with its smoke and a line of wagons.
void Train(Image& img, double x0, double x1, double rail, double size, int seed);
// Cargo piled over the box: crates, barrels and sacks, the heavy ones at the bottom.
void Cargo(Image& img, double x0, double y0, double x1, double y1, int seed);
// A ribbon banner over the box, its ends forked and folded back.
void Banner(Image& img, double x0, double y0, double x1, double y1, Rgb cloth);

} // namespace kvtools::art::props
