#pragma once
// Which art function draws which picture numbers. Each family of pictures lives in a file
// of its own in tools/art/ and registers itself with one line:
//
//     KV_ART_FAMILY(Flags, 8699, 8699, DrawFlags);
//
// where DrawFlags(const ArtRequest&, Canvas&) paints the picture and returns true, or
// returns false to leave a number of its range to the placeholder for now. Numbers no
// family claims keep their placeholder. Two families may not claim the same number.

#include "Canvas.h"

#include <string>
#include <vector>

namespace kvtools::art {

// One row of a picture list: what the picture must be.
struct ArtRequest {
    const gfx::PaletteTable& palette;
    int number = 0, width = 0, height = 0;
    std::string kind, label; // the list's fourth and fifth columns
    // The folder of the list (the assets folder), for art drawn from the game's data tables.
    std::string assets;
};

// Draws the picture into `out` (width x height, filled with the key); false: no art yet.
using ArtFunction = bool (*)(const ArtRequest&, Canvas& out);

struct ArtFamily {
    const char* name;
    int first, last; // the numbers it claims, both included
    ArtFunction draw;
};

// Every registered family in number order; GenError when two claim the same number or a
// range is empty.
const std::vector<ArtFamily>& Families();
// The family claiming the number, or null.
const ArtFamily* FamilyFor(int number);

struct RegisterArt {
    RegisterArt(const char* name, int first, int last, ArtFunction draw);
};

} // namespace kvtools::art

#define KV_ART_FAMILY(name, first, last, draw) \
    static const ::kvtools::art::RegisterArt kvArtFamily_##name(#name, first, last, draw)
