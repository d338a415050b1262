// The political map's fills: each great power's country laid in a deep wash of its shade,
// with fine engraved hatching in its own bright colour; the minor nations share one pale
// buff wash flecked at random with their brown instead, as parchment is. The map writes a great power's name pale
// over a sepia shadow and a minor's sepia over a pale one, anywhere in the country, so the
// great powers' washes stay dark and the minors' light. A fill is a texture the map clips
// to a country's shape, so it is even all over, with no edge or middle of its own.

#include "Gen.h"
#include "art/Kit.h"
#include "art/MapStyle.h"
#include "art/Registry.h"
#include "art/Style.h"
#include "map/PoliticalMap.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace kvtools::art {

namespace {


bool DrawFill(const ArtRequest& r, Canvas& out) {
    Image img(r.width, r.height);
    map::PaintPoliticalFill(img, r.palette, r.number == 699 ? 7 : r.number - 600, 0, 0, r.width, r.height);
    MapToPalette(img, r.palette, out, {false, 24.0, {}});
    return true;
}

// 4000: the shape of country 0 on the political map as a 1-bit mask (1 inside), each of its
// tiles a 5 x 5 square where the political map places it, odd rows 2 pixels to the right.
bool DrawOutlineMask(const ArtRequest& r, Canvas& out) {
    const std::string source = r.assets + "/data/political.map";
    std::vector<std::uint8_t> table;
    std::string error;
    if (r.assets.empty() || !ReadPoliticalMapSourceFile(source, table, error))
        throw GenError("picture " + std::to_string(r.number) + " needs the political map: " + (error.empty() ? source : error));
    constexpr int kTile = 5;
    out.fill({0, 0, r.width, r.height}, 0);
    for (int tile = 0; tile < kPoliticalMapSize; ++tile) {
        if (table[static_cast<std::size_t>(tile)] != 0) continue;
        const int row = tile / kPoliticalMapColumns, column = tile % kPoliticalMapColumns;
        out.fill({column * kTile + (row % 2) * 2, row * kTile, kTile, kTile}, 1);
    }
    return true;
}

} // namespace

void map::PaintPoliticalFill(Image& img, const gfx::PaletteTable& palette, int country, int x0, int y0, int x1, int y1) {
    const bool minor = country >= 7;
    const Rgb colour = map::NationRgb(palette, country), shade = map::NationShadeRgb(palette, country);
    // A great power's wash is its shade, deepened where the shade is too light for the pale
    // names (the yellow's), and its hatching its own colour; the minors' wash is a buff of
    // their brown on paper, dotted with the brown.
    Rgb wash = minor ? Mix(style::kPaper, colour, 0.3) : shade;
    if (!minor && Luminance(wash) > 0.12)
        while (Luminance(wash) > 0.08) wash = Scale(wash, 0.9);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            // Blooms of deeper and thinner colour, as a brush leaves them, and the paper's grain.
            const double bloom = Fractal2(x / 38.0, y / 38.0, 600 + country);
            const double grain = Noise2(x / 1.7, y / 1.7, 650);
            Rgb c = minor ? Scale(wash, 0.94 + Smooth(0.25, 0.8, bloom) * 0.08 + grain * 0.03)
                          : Scale(wash, 0.97 + Smooth(0.35, 0.8, bloom) * 0.04 + grain * 0.02);
            // The minors' buff is a parchment, mottled, a few brown flecks fallen at random on it
            // (more where it has aged darker), never on a grid.
            const bool marked = minor ? Hash(x * 7 + 3, y * 13 + 699) < 0.025 + 0.03 * Smooth(0.4, 0.7, bloom)
                                      : (x + y) % 6 == 0; // flecks, hatching
            if (marked) c = colour;
            img.paint(x, y, c, 1.0, marked);
        }
}

KV_ART_FAMILY(CountryOutlineMask, 4000, 4000, DrawOutlineMask);
KV_ART_FAMILY(PoliticalFills, 600, 606, DrawFill);
KV_ART_FAMILY(PoliticalMinorFill, 699, 699, DrawFill);

} // namespace kvtools::art
