#pragma once
// The geometry the map's tile art shares. A map tile is a 64 x 64 square; rows sit 64 pixels
// apart and odd rows 32 pixels to the right, so a tile has six neighbours: north-east and
// north-west share the right and left halves of its top side, east and west its right and
// left sides, south-east and south-west the halves of its bottom. Art that must run on into
// the neighbours (terrain washes, coasts, rivers, railways) is drawn from:
//   - noise that repeats with the tiles (on the lattice of (64, 0) and (32, 64)), so that a
//     picture laid beside itself in any direction continues without a seam;
//   - the six sides and their midpoints, where rivers and railways cross from tile to tile;
//   - the six wedges (centre to a side) that the map copies a join or coast piece through,
//     and the six corner regions it copies a sea-side shore piece through.

#include "art/Kit.h"

namespace kvtools::art::map {

constexpr int kTile = 64;
constexpr double kCentre = 32.0;

// Directions 0..5: north-east, east, south-east, south-west, west, north-west.
struct Side {
    Pt a, b;
};
inline constexpr Side kSides[6] = {{{32, 0}, {64, 0}}, {{64, 0}, {64, 64}}, {{32, 64}, {64, 64}},
                                   {{0, 64}, {32, 64}}, {{0, 0}, {0, 64}},  {{0, 0}, {32, 0}}};

inline Pt SideMidpoint(int d) {
    const Side& s = kSides[d];
    return {(s.a.x + s.b.x) / 2, (s.a.y + s.b.y) / 2};
}

// Value noise 0..1 with `cells` features across a tile that repeats with the tiles.
double TileNoise(double x, double y, int cells, int seed);
// Three octaves of it, from `cells` features a tile up.
double TileFractal(double x, double y, int cells, int seed);

// The wedge (direction 0..5) that the point lies in, and where the ray from the centre through
// it meets that side, -1 (the side's first end) .. 1 (its second).
int WedgeOf(double x, double y, double& along);

// The corner region 1..6 (top, upper right, lower right, bottom, lower left, upper left) a
// pixel belongs to when the map copies a shore piece, as its copier lays them out; the first
// of them that holds the pixel.
int CornerOf(int x, int y);
// The two sides of corner 1..6 as direction bits (first, second).
inline constexpr int kCornerSideBits[6][2] = {{0x20, 0x01}, {0x02, 0x01}, {0x02, 0x04},
                                              {0x08, 0x04}, {0x08, 0x10}, {0x20, 0x10}};

// Paints terrain picture `number` (a tile, join, cliff, sea or shore piece of the terrain
// sheet) in full colour into a 64 x 64 image; false for a number that is none of them.
bool PaintTerrain(int number, Image& img);

// Every copy of the point (x, y) that the repeating tiles put within `reach` of the picture,
// in the order of their y (front last).
std::vector<Pt> TileCopies(double x, double y, double reach);

} // namespace kvtools::art::map
