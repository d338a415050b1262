/*
 * Translates between side pairs, piece numbers and river codes through two small tables that
 * number the pieces alike.
 */
#include "map/Rivers.h"

namespace {

// The lower side stands first in each pair, which is why RiverRawPieceCode sorts its arguments:
// sides 4 and 1 match {1, 4} at index 4 and give code 5.
constexpr int kPieceSides[9][2] = {{0, 2}, {0, 3}, {0, 4}, {1, 3}, {1, 4},
                                   {1, 5}, {2, 4}, {2, 5}, {3, 5}};

// Art frames 11..26 by piece: 11 | 12 | 13-14 | 15-16 | 17-20 | 21-22 | 23-24 | 25 | 26.
constexpr int kArtFramePiece[16] = {0, 1, 2, 2, 3, 3, 4, 4, 4, 4, 5, 5, 6, 6, 7, 8};

} // namespace

int RiverRawPieceCode(int sideA, int sideB) {
    if (sideA > sideB) {
        const int swap = sideA;
        sideA = sideB;
        sideB = swap;
    }
    for (int piece = 0; piece < 9; ++piece)
        if (kPieceSides[piece][0] == sideA && kPieceSides[piece][1] == sideB)
            return piece + 1;
    return 0;
}

int RiverArtPiece(int code) {
    // Code 30 becomes 14, entry 3 of the table, piece 2.
    if (code >= 27 && code <= kRiverLastArtPiece)
        code -= 16;
    if (code < kRiverFirstArtPiece || code > 26)
        return -1;
    return kArtFramePiece[code - kRiverFirstArtPiece];
}

void RiverPieceSides(int piece, int& sideA, int& sideB) {
    if (piece < 0 || piece > 8) {
        sideA = sideB = -1;
        return;
    }
    sideA = kPieceSides[piece][0];
    sideB = kPieceSides[piece][1];
}
