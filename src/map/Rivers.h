#pragma once
// River codes of the tile record.
//
// The world generator writes raw codes: 1..9 a piece through two non-adjacent sides,
// 10 + d a source flowing out through side d, 16 + d a mouth (on the sea tile) entered by
// a river flowing in direction d. World creation turns them into art frames 11..58:
// 11..26 pieces (27..42 stand for the same pieces), 43..58 sources and mouths, where a
// river ends.

#include <cstdint>

inline constexpr int kRiverFirstRawPiece = 1;
inline constexpr int kRiverLastRawPiece = 9;
inline constexpr int kRiverRawSource = 10; // + exit direction
inline constexpr int kRiverRawMouth = 16;  // + direction of flow into the sea tile

inline constexpr int kRiverFirstArtPiece = 11;
inline constexpr int kRiverLastArtPiece = 42;
inline constexpr int kRiverFirstArtEnd = 43; // sources and mouths
inline constexpr int kRiverLastArtEnd = 58;

// The raw piece code (1..9) of a river through two sides, 0 when the sides are equal or
// adjacent.
int RiverRawPieceCode(int sideA, int sideB);

// The piece (0..8) an art frame shows, -1 for no river, a source or a mouth.
int RiverArtPiece(int code);
// The two sides a piece joins: 0 NE-SE, 1 NE-SW, 2 NE-W, 3 E-SW, 4 E-W, 5 E-NW, 6 SE-W,
// 7 SE-NW, 8 SW-NW.
void RiverPieceSides(int piece, int& sideA, int& sideB);
