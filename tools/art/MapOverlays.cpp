// What the close-up map lays over its terrain as see-through sprites: railways and their
// surveyed courses (one piece a direction, from the tile's centre to that side), river courses
// through a tile and springs. Every piece meets the side at its midpoint, heading straight from
// the centre, so the neighbour's piece on the same line runs on without a break; the sleepers
// and survey stakes are spaced from the side so that the two tiles' spacing agrees across it.

#include "art/MapGeometry.h"
#include "art/Registry.h"
#include "art/Style.h"

#include <cmath>

namespace kvtools::art {

namespace {

using namespace map;
namespace st = style;

constexpr Rgb kIron{56, 54, 58};
constexpr Rgb kSleeper{112, 74, 44};
constexpr Rgb kStake{176, 62, 40};
constexpr Rgb kRiver{84, 126, 158};
constexpr Rgb kRiverLight{136, 170, 190};

// The courses of the river pieces (the two sides they join) and the side each spring flows
// toward, in picture order; the second and later looks of a course bend the other way.
constexpr int kRiverCourses[16][2] = {{0, 2}, {0, 3}, {0, 4}, {0, 4}, {1, 3}, {1, 3}, {1, 4}, {1, 4},
                                      {1, 4}, {1, 4}, {1, 5}, {1, 5}, {2, 4}, {2, 4}, {2, 5}, {3, 5}};
constexpr int kSpringSides[8] = {0, 1, 1, 2, 3, 4, 4, 5};

// The look of a piece: how many pieces before it share its course.
int LookOf(int index, bool spring) {
    int look = 0;
    for (int i = 0; i < index; ++i)
        if (spring ? kSpringSides[i] == kSpringSides[index]
                   : kRiverCourses[i][0] == kRiverCourses[index][0] && kRiverCourses[i][1] == kRiverCourses[index][1])
            ++look;
    return look;
}

void Rail(Image& img, int side, bool surveyed) {
    const Pt m = SideMidpoint(side);
    const double dx = kCentre - m.x, dy = kCentre - m.y, len = std::hypot(dx, dy);
    const double ux = dx / len, uy = dy / len, nx = -uy, ny = ux;
    auto at = [&](double s, double off) { return Pt{m.x + ux * s + nx * off, m.y + uy * s + ny * off}; };
    const double end = len + 2.5; // a little past the centre, so pieces meet there
    if (surveyed) {
        // A chained line in dashes every six pixels, the first across the side itself (each
        // tile draws its half), and stakes between them.
        for (double s = 0; s < end; s += 6) img.line(at(s - 1.5, 0), at(std::min(s + 1.5, end), 0), 1.6, kStake, 1.0, true);
        for (double s = 4.5; s < end; s += 12) img.disc(at(s, 0).x, at(s, 0).y, 1.3, st::kInk);
        img.outline(st::kPaper, 1);
        return;
    }
    for (double s = 3.5; s < end; s += 5) img.line(at(s, -3.5), at(s, 3.5), 1.6, kSleeper, 1.0, true);
    for (const double off : {-1.8, 1.8}) img.line(at(0, off), at(end, off), 1.0, kIron, 1.0, true);
}

void River(Image& img, Pt a, Pt b, double bend, bool spring) {
    // Leaves each side heading for the centre and swings through the middle.
    const Pt ca{a.x + (kCentre - a.x) * 0.6, a.y + (kCentre - a.y) * 0.6};
    const Pt cb{b.x + (kCentre - b.x) * 0.6, b.y + (kCentre - b.y) * 0.6};
    const double dx = b.x - a.x, dy = b.y - a.y, len = std::max(1.0, std::hypot(dx, dy));
    const Pt c1{ca.x - dy / len * bend, ca.y + dx / len * bend}, c2{cb.x - dy / len * bend, cb.y + dx / len * bend};
    Image water(kTile, kTile);
    if (spring) {
        water.disc(a.x, a.y, 4.6, kRiver);
        water.curve(a, c1, c2, b, 4.0, kRiver);
    } else {
        water.curve(a, c1, c2, b, 4.0, kRiver);
    }
    water.outline(st::kInk, 1);
    img.over(water);
    // The light on the water, kept off the ends so that neighbours need not match it.
    Image shine(kTile, kTile);
    shine.curve({a.x + (c1.x - a.x) * 0.5, a.y + (c1.y - a.y) * 0.5}, c1, c2,
                {b.x + (c2.x - b.x) * 0.5, b.y + (c2.y - b.y) * 0.5}, 1.0, kRiverLight, 0.8);
    img.over(shine);
    if (spring) {
        img.disc(a.x - 1, a.y - 1, 1.2, kRiverLight);
        for (int k = 0; k < 3; ++k) img.line({a.x - 6 + k * 3, a.y - 5}, {a.x - 5 + k * 3, a.y - 7.5}, 0.7, st::kInk, 1.0, true);
    }
}

bool DrawOverlay(const ArtRequest& r, Canvas& out) {
    if (r.width != kTile || r.height != kTile) return false;
    Image img(kTile, kTile);
    const int n = r.number;
    if (n >= 10042 && n <= 10047) Rail(img, n - 10042, false);
    else if (n >= 10080 && n <= 10085) Rail(img, n - 10080, true);
    else if (n >= 10048 && n <= 10063) {
        const int i = n - 10048;
        const double bend = LookOf(i, false) % 2 == 0 ? 5 + 2 * LookOf(i, false) : -6;
        River(img, SideMidpoint(kRiverCourses[i][0]), SideMidpoint(kRiverCourses[i][1]), bend, false);
    } else if (n >= 10086 && n <= 10093) {
        const int i = n - 10086;
        // The spring rises a little off the centre, on the side away from where it flows.
        const Pt to = SideMidpoint(kSpringSides[i]);
        const double back = LookOf(i, true) == 0 ? 0.35 : 0.15;
        const Pt from{kCentre - (to.x - kCentre) * back, kCentre - (to.y - kCentre) * back + (LookOf(i, true) ? 6 : 0)};
        River(img, from, to, LookOf(i, true) == 0 ? 4 : -5, true);
    } else {
        return false;
    }
    MapToPalette(img, r.palette, out, {true, 0.0, {}});
    return true;
}

} // namespace

KV_ART_FAMILY(MapRailsAndRivers, 10042, 10063, DrawOverlay);
KV_ART_FAMILY(MapSurveysAndSprings, 10080, 10093, DrawOverlay);

} // namespace kvtools::art
