// The political map's fills: each great power's country laid in a watercolour wash of its
// colour, with fine engraved hatching in its shade; the minor nations share one wash with a
// stipple instead. A fill is a texture the map clips to a country's shape,
// so it is even all over, with no edge or middle of its own.

#include "Gen.h"
#include "art/Kit.h"
#include "art/MapStyle.h"
#include "art/Registry.h"

#include <cmath>
#include <string>

namespace kvtools::art {

namespace {


bool DrawFill(const ArtRequest& r, Canvas& out) {
    const bool minor = r.number == 699;
    const int country = minor ? 7 : r.number - 600;
    const Rgb wash = map::NationRgb(r.palette, country), shade = map::NationShadeRgb(r.palette, country);
    Image img(r.width, r.height);
    for (int y = 0; y < r.height; ++y)
        for (int x = 0; x < r.width; ++x) {
            // Blooms of deeper and thinner colour, as a brush leaves them, and the paper's grain.
            const double bloom = Fractal2(x / 38.0, y / 38.0, 600 + country);
            const double grain = Noise2(x / 1.7, y / 1.7, 650);
            // Kept close to the nation's own colour and its shade (the palette holds both), so
            // that the dither mixes those two and the country reads as its colour.
            Rgb c = Mix(wash, shade, Smooth(0.35, 0.8, bloom) * 0.3);
            c = Scale(c, 0.98 + grain * 0.04);
            if (!minor && (x + y) % 6 == 0) c = Mix(c, shade, 0.45); // engraved hatching
            if (minor && x % 5 == 0 && y % 5 == (x / 5 % 2) * 2) c = Mix(c, shade, 0.7); // stipple
            img.paint(x, y, c, 1.0, (x + y) % 6 == 0);
        }
    MapToPalette(img, r.palette, out, {false, 24.0, {}});
    return true;
}

} // namespace

KV_ART_FAMILY(PoliticalFills, 600, 606, DrawFill);
KV_ART_FAMILY(PoliticalMinorFill, 699, 699, DrawFill);

} // namespace kvtools::art
