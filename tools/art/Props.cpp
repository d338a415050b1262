/*
 * Draws single props such as books, a globe, a medal, a chart, a seal, a train and a banner
 * straight into a picture, at the place and size the caller gives. Nearly all measures are
 * fractions of that size, so a prop scales as a whole, with small floors in pixels to keep fine
 * parts visible. Within a prop the order of the calls is the depth: shadows come first, then the
 * bodies, then details that must lie on top. Solid parts go through Inked, which gives each group
 * of shapes a common ink ring, while glows, ribbons and flames are painted directly and get none.
 * No state is kept between calls; irregularities come from the seed, and BookStack and Letters
 * build on Book and WaxSeal.
 */
#include "art/Props.h"

#include "art/Heraldry.h"
#include "art/Panels.h"

#include <cmath>

namespace kvtools::art::props {

namespace {

using namespace style;

// Colours particular to these props, as red, green and blue; the other named colours come from the
// style and panel namespaces.
constexpr Rgb kGold{214, 172, 70};
constexpr Rgb kGoldLight{250, 226, 150};
constexpr Rgb kPages{238, 226, 196};
constexpr Rgb kGlassDark{34, 38, 52};
constexpr Rgb kLeaf{70, 112, 52};
constexpr Rgb kFlame{255, 210, 90};

// Paints with `paint` on a layer of its own, rings it in ink and lays it over the picture.
template <class F>
void Inked(Image& img, F&& paint, int thickness = 1) {
    // The layer has the picture's own size, so `paint` uses the same coordinates as the picture.
    // Shapes painted in one call share one ring round their joint outline; parts that need an ink
    // line between them, like the coins of a pile, need a call each.
    Image layer(img.w(), img.h());
    paint(layer);
    layer.outline(kInk, thickness);
    img.over(layer);
}

// The shadow an object casts down and right of its outline.
void Shadow(Image& img, const std::vector<Pt>& outline, double dx, double dy, double a = 0.35) {
    // The moved copy is painted straight onto the picture, so call this before drawing the object,
    // which then covers the part of the shadow beneath it. Going through Inked instead would put a
    // ring round the shadow.
    std::vector<Pt> moved;
    for (const Pt& p : outline) moved.push_back({p.x + dx, p.y + dy});
    img.polygon(moved, kInk, a);
}

// The corners run round the rectangle from the upper left, so the result can go straight to
// polygon or Shadow.
std::vector<Pt> Quad(double x0, double y0, double x1, double y1) { return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}; }

// A leaf of length `len`, width `wid`, from its stalk at p pointing along angle a.
void Leaf(Image& img, Pt p, double a, double len, double wid, Rgb c) {
    // One turn of t traces the outline: u runs from 0 at the stalk to len at the tip (t = pi) and
    // back, while v changes sign to give the two sides. The last sine is about 0.2 at the stalk,
    // 0.83 halfway and 0.98 at the tip, so the leaf starts narrow and is widest past its middle.
    // Taking the smaller of t and 2 pi - t makes both sides alike.
    std::vector<Pt> pts;
    const double ca = std::cos(a), sa = std::sin(a);
    for (int i = 0; i <= 16; ++i) {
        const double t = i / 16.0 * 2 * kPi;
        const double u = (1 - std::cos(t)) / 2 * len, v = std::sin(t) * wid / 2 * std::sin(std::min(t, 2 * kPi - t) / 2 + 0.2);
        // Turns the leaf's own axes, u along it and v across, by the angle a and moves the stalk
        // to p.
        pts.push_back({p.x + ca * u - sa * v, p.y + sa * u + ca * v});
    }
    img.polygon(pts, [&](double x, double y) { return Lit(c, Facing(x - p.x - ca * len / 2, y - p.y - sa * len / 2) * 0.08); });
}

} // namespace

// The cover and page edges fill the given box, but the shadow reaches about 5 pixels past its
// right and lower sides and the ribbon hangs t + 2 below it, so the caller must leave that room.
void Book(Image& img, double x0, double y0, double x1, double y1, Rgb cover, int seed) {
    // The thickness t shows as a slanted band of pages right of and below the cover. A box 100 by
    // 50 gives t = 8 and a cover of 92 by 42; a height under about 19 falls back to the 3 pixels
    // that still leave room for one page line.
    const double t = std::max(3.0, (y1 - y0) * 0.16);
    const std::vector<Pt> top = Quad(x0, y0, x1 - t, y1 - t);
    Shadow(img, {{x0 + 2, y0 + 2}, {x1 - t, y0}, {x1 + 2, y0 + t}, {x1 + 2, y1 + 2}, {x0 + t, y1 + 2}, {x0 + 2, y1}}, 3, 3);
    Inked(img, [&](Image& l) {
        // The edges of the pages, down and to the right, between the covers.
        l.polygon({{x1 - t, y0}, {x1, y0 + t}, {x1, y1}, {x1 - t, y1 - t}}, Scale(kPages, 0.85));
        l.polygon({{x0, y1 - t}, {x1 - t, y1 - t}, {x1, y1}, {x0 + t, y1}}, kPages);
        // Each line is shifted by k both across and down, so its ends follow the slant of the page
        // block. With t = 8, k takes 1.5, 3.1, 4.7 and 6.3, four lines a side; with t = 3 only 1.5
        // fits.
        for (double k = 1.5; k < t - 1; k += 1.6) {
            l.line({x0 + k, y1 - t + k}, {x1 - t + k, y1 - t + k}, 0.5, kPaperShade, 0.8);
            l.line({x1 - t + k, y0 + k}, {x1 - t + k, y1 - t + k}, 0.5, kPaperShade, 0.8);
        }
        l.line({x0 + t, y1}, {x1, y1}, 1.2, Scale(cover, 0.7));
        l.line({x1, y0 + t}, {x1, y1}, 1.2, Scale(cover, 0.7));
        // The cover, lit from the upper left, its grain in the leather.
        l.polygon(top, [&](double x, double y) {
            // u and v run from 0 to 1 over the cover, so the light falls evenly from 0.35 at the
            // upper left corner to -0.15 at the lower right.
            const double u = (x - x0) / (x1 - t - x0), v = (y - y0) / (y1 - t - y0);
            return Scale(Lit(cover, 0.35 - 0.5 * (u + v) / 2), 0.94 + 0.12 * Fractal2(x / 3, y / 3, seed));
        });
        // The spine's rounded edge along the left with its raised bands.
        const double spine = (x1 - t - x0) * 0.12;
        // Painted over the finished cover, the spine takes its left 12 per cent. Its light drops
        // from 0.5 to -0.7 in that short width, which makes it look round beside the flat board.
        l.polygon(Quad(x0, y0, x0 + spine, y1 - t), [&](double x, double) { return Lit(cover, 0.5 - 1.2 * (x - x0) / spine); });
        for (int k = 1; k <= 4; ++k) {
            const double y = y0 + (y1 - t - y0) * k / 5;
            l.rect(x0, y - 1, x0 + spine, y + 1, Lit(cover, 0.5));
        }
        // The gilt rules and the centre piece.
        const double m = (y1 - t - y0) * 0.12, cx = (x0 + spine + x1 - t) / 2, cy = (y0 + y1 - t) / 2;
        panel::InkBox(l, x0 + spine + m, y0 + m, x1 - t - m, y1 - t - m, kGold);
        // The lozenge is sized by the shorter side of the board left of the spine's edge to the
        // right, so it keeps inside the gilt frame on tall and on wide books alike.
        const double d = std::min(x1 - t - x0 - spine, y1 - t - y0) * 0.2;
        l.polygon({{cx, cy - d}, {cx + d * 0.8, cy}, {cx, cy + d}, {cx - d * 0.8, cy}}, [&](double x, double y) {
            return Lit(kGold, Facing(x - cx, y - cy) * 0.06);
        });
        l.disc(cx, cy, d * 0.3, Lit(cover, -0.2));
    });
    // The ribbon marker out of the foot.
    const double rx = x0 + (x1 - x0) * 0.62;
    // Painted after the inked layer, so the ribbon has no ring and lies over the lower cover's
    // edge. The middle point of its foot is 3 pixels higher than the outer two, which cuts the
    // swallowtail.
    img.polygon({{rx, y1 - 1}, {rx + 4, y1 - 1}, {rx + 5, y1 + t + 2}, {rx + 2, y1 + t - 1}, {rx - 1, y1 + t + 2}}, panel::kSeal);
}

// Piles `count` books from the bottom up. The seed picks the first cover colour and must not be
// negative, because % keeps the sign and the result is an index into kCovers.
void BookStack(Image& img, double x0, double y0, double x1, double y1, int count, int seed) {
    static constexpr Rgb kCovers[] = {{98, 40, 30}, {44, 70, 96}, {58, 86, 52}, {120, 80, 44}};
    const double h = (y1 - y0) / count;
    for (int i = 0; i < count; ++i) {
        const double inset = (Hash(i, seed) - 0.5) * (x1 - x0) * 0.12 + (count - 1 - i) * 0;
        // Each book stands only 0.78 of a book's height above the last, so it hides the upper part
        // of the one below. With y from 0 to 100 and four books, h is 25 and the feet lie at 100,
        // 80.5, 61 and 41.5; the pile's top is then at 16.5, not at 0.
        const double by1 = y1 - i * h * 0.78;
        // Both sides draw in by 3 pixels a step, so each book is 6 narrower than the one under it,
        // and the shared inset shifts it sideways without changing its width.
        Book(img, x0 + inset + i * 3, by1 - h, x1 + inset - i * 3, by1, kCovers[(i + seed) % 4], seed + i);
    }
}

// cx, cy and r describe the ball alone. The ring and its pins reach about 1.2 r from the centre
// and the foot with its shadow about 1.65 r plus 8 pixels below it, so the prop needs more room
// than the ball's square.
void Globe(Image& img, double cx, double cy, double r, int seed) {
    // The stand: a turned foot, a short column.
    const double foot = cy + r * 1.45;
    img.ellipse(cx + 4, foot + 4, r * 0.8, r * 0.2, kInk, 0.35);
    Inked(img, [&](Image& l) {
        l.ellipse(cx, foot, r * 0.72, r * 0.18, Lit(kWood, -0.2));
        l.ellipse(cx, foot - 2, r * 0.62, r * 0.14, Lit(kWood, 0.3));
        // The column narrows from 0.1 r to 0.06 r either side of the axis. It ends at 1.05 r,
        // short of the ring at 1.12 r, and the small brass cup drawn next covers the join.
        l.polygon({{cx - r * 0.1, foot - 2}, {cx + r * 0.1, foot - 2}, {cx + r * 0.06, cy + r * 1.05}, {cx - r * 0.06, cy + r * 1.05}},
                  [&](double x, double) { return Lit(kWood, 0.5 - (x - cx + r * 0.1) / (r * 0.2)); });
        l.ellipse(cx, cy + r * 1.08, r * 0.28, r * 0.08, Lit(kBrass, 0.2));
    });
    // The meridian ring behind and round the ball.
    panel::Ring(img, cx, cy, r * 1.12, std::max(2.0, r * 0.09), kBrass);
    panel::Ring(img, cx, cy, r * 1.12 + r * 0.045, 1, kInk);
    panel::Ring(img, cx, cy, r * 1.12 - r * 0.045, 1, kInk);
    // The ball: seas and lands on the turning sphere, lit from the upper left.
    img.disc(cx, cy, r + 1, kInk);
    // The ink disc just drawn is one pixel larger than this test allows, so what stays uncovered
    // is the ball's outline.
    img.shape(cx - r, cy - r, cx + r, cy + r, [&](double x, double y) { return std::hypot(x - cx, y - cy) < r; },
              [&](double x, double y) {
                  // z is the height of the sphere's surface toward the viewer, 1 at the centre and
                  // 0 at the rim. The max keeps rounding at the rim from putting a negative number
                  // under the root.
                  const double u = (x - cx) / r, v = (y - cy) / r, z = std::sqrt(std::max(0.0, 1 - u * u - v * v));
                  // Working in longitude and latitude makes lands and grid lines crowd together
                  // toward the rim as on a real ball. The 0.6 turns the globe by about 34 degrees,
                  // so the zero meridian is not in the middle.
                  const double lon = std::atan2(u, z) + 0.6, lat = std::asin(std::clamp(v, -1.0, 1.0));
                  const double land = Fractal2(lon * 2.2 + 10, lat * 2.6 + 4, seed);
                  // Noise above 0.56 is land. The sea starts at an even mix on the coast and moves
                  // to its second colour as the noise drops: at 0.3 the share is 0.76.
                  Rgb c = land > 0.56 ? Mix(Rgb{196, 176, 112}, Rgb{150, 160, 96}, Fractal2(lon * 6, lat * 6, seed + 1))
                                      : Mix(Rgb{96, 136, 150}, Rgb{70, 112, 140}, 0.5 + (0.56 - land));
                  if (std::abs(land - 0.56) < 0.012) c = kInkFaint;
                  // Graticule.
                  const double glon = std::fmod(std::abs(lon) * 6 / kPi, 1.0), glat = std::fmod(std::abs(lat) * 6 / kPi, 1.0);
                  // The remainders wrap once every pi / 6, so lines stand 30 degrees apart, each
                  // 0.04 of that, or 1.2 degrees, wide. Because absolute values are taken, the
                  // equator and zero meridian are inked on both sides and come out twice as wide.
                  if (glon < 0.04 || glat < 0.04) c = Mix(c, kInkFaint, 0.5);
                  const double light = u * kLightX + v * kLightY + z * 0.5;
                  c = Lit(c, light * 0.7 - 0.1);
                  // The varnish's gleam.
                  const double g = std::hypot(u + 0.38, v + 0.42);
                  // The gleam is mixed in after the light so that the shading cannot dim it. The
                  // larger edge is given first, so the blend grows from nothing at 0.22 from the
                  // spot to its full 0.7 within 0.05.
                  return Mix(c, Rgb{255, 250, 230}, Smooth(0.22, 0.05, g) * 0.7);
              });
    // The axis pins.
    img.disc(cx, cy - r * 1.12, std::max(1.5, r * 0.06), kBrassLight);
    img.disc(cx, cy + r * 1.12, std::max(1.5, r * 0.06), kBrass);
}

// The order matters here: the ribbon's ends run down to just above the centre and are hidden by
// the medal, drawn last, and the wreath lies between. The outer leaves reach about 1.09 r from the
// centre and the ribbon 1.15 r above it.
void LaurelMedal(Image& img, double cx, double cy, double r, int seed) {
    // The ribbon from the top, in two colours.
    img.polygon({{cx - r * 0.45, cy - r * 1.15}, {cx - r * 0.1, cy - r * 1.15}, {cx + r * 0.06, cy - r * 0.1}, {cx - r * 0.2, cy - r * 0.1}},
                Rgb{44, 70, 120});
    img.polygon({{cx + r * 0.1, cy - r * 1.15}, {cx + r * 0.45, cy - r * 1.15}, {cx + r * 0.2, cy - r * 0.1}, {cx - r * 0.06, cy - r * 0.1}},
                panel::kSeal);
    Inked(img, [&](Image& l) {
        // The wreath: leaves in pairs up each side from the tied stems at the bottom.
        for (int side = -1; side <= 1; side += 2)
            for (int i = 0; i < 9; ++i) {
                // y grows downward, so pi / 2 is the bottom. The nine steps go from 0.25 to 2.57
                // radians up each side, which leaves about 0.57 on either side of the top open for
                // the ribbon.
                const double a = kPi / 2 + side * (0.25 + i * 0.29); // round from the bottom
                const Pt at{cx + std::cos(a) * r * 0.86, cy + std::sin(a) * r * 0.86};
                // A quarter turn in the direction of travel, so leaves on both sides point up
                // along the wreath toward the gap.
                const double tangent = a + side * kPi / 2;
                const double len = r * (0.36 - i * 0.012), wid = r * 0.16;
                const Rgb c = Mix(kLeaf, Rgb{120, 150, 70}, Hash(i, seed + side));
                // The pair splays 0.55 radians off the wreath's line: this leaf leans outward, the
                // next inward, a little shorter and darker since it lies on the shaded side of the
                // stem.
                Leaf(l, at, tangent - side * 0.55, len, wid, c);
                Leaf(l, at, tangent + side * 0.55, len * 0.9, wid, Lit(c, -0.15));
            }
    });
    // The medal.
    Inked(img, [&](Image& l) {
        l.shape(cx - r * 0.55, cy - r * 0.55, cx + r * 0.55, cy + r * 0.55, [&](double x, double y) { return std::hypot(x - cx, y - cy) < r * 0.52; },
                [&](double x, double y) { return Lit(kGold, Facing((x - cx) / r, (y - cy) / r) * 0.9); });
        panel::Ring(l, cx, cy, r * 0.42, 1.2, Lit(kGold, -0.4));
        // A star in relief.
        std::vector<Pt> star;
        // Ten points, alternately at 0.32 r and 0.13 r, a tenth of a turn apart from straight up,
        // make a star of five rays.
        for (int i = 0; i < 10; ++i) {
            const double a = -kPi / 2 + i * kPi / 5, rr = i % 2 == 0 ? r * 0.32 : r * 0.13;
            star.push_back({cx + std::cos(a) * rr, cy + std::sin(a) * rr});
        }
        l.polygon(star, [&](double x, double y) { return Lit(kGoldLight, Facing(x - cx, y - cy) * 0.1); });
    });
}

// The ends of the rolls stand out a little above y0 and below y1. The land is taken from noise at
// the picture's own x and y, so the same seed gives another coast when the chart is moved.
void Chart(Image& img, double x0, double y0, double x1, double y1, int seed) {
    // One unit of noise is a fixed share of the width, so a chart shows about 4.5 units across at
    // any size: larger charts get larger lands, not more of them.
    const double roll = std::max(5.0, (y1 - y0) * 0.12), scale = (x1 - x0) / 4.5;
    const auto land = [&](double x, double y) {
        // Above 0 is land, below is sea, and the value tells how far from the coast a point is.
        // The added slope, from 0 to 0.1 across the sheet, makes land likelier toward the right.
        return Fractal2(x / scale, y / scale, seed) + (x - x0) / (x1 - x0) * 0.1 - 0.58;
    };
    img.rect(x0 + 4, y0 + 5, x1 + 4, y1 + 5, kInk, 0.3);
    // The sheet: the sea in a pale wash with engraved lines along the coasts, the land left
    // the paper's colour, the coast inked.
    img.shape(x0 + roll, y0 + 1, x1 - roll, y1 - 1, [](double, double) { return true; }, [&](double x, double y) {
        const double here = land(x, y);
        // A pixel is coast when its right or lower neighbour lies on the other side of zero.
        // Looking only that way, and not at all four neighbours, keeps the line thin.
        const bool coast = (here > 0) != (land(x + 1, y) > 0) || (here > 0) != (land(x, y + 1) > 0);
        Rgb c = here > 0 ? Mix(kPaper, Rgb{222, 204, 156}, Smooth(0, 0.2, here)) : Mix(Rgb{128, 176, 224}, kPaper, 0.3 + 0.25 * Smooth(-0.1, 0, here));
        // Every third row is darkened only where the value is between -0.07 and 0, so the engraved
        // lines hug the shore and the open sea stays clear.
        if (here <= 0 && here > -0.07 && static_cast<int>(y) % 3 == 0) c = Mix(c, kInkFaint, 0.35);
        if (coast) c = kInk;
        return Scale(c, 0.97 + 0.05 * Noise2(x / 2, y / 2, seed + 2));
    });
    // On a large chart, the land's hills and woods in the engraver's signs.
    if (x1 - x0 > 200)
        for (double y = y0 + 12; y < y1 - 8; y += 14)
            for (double x = x0 + roll + 10 + std::fmod(y, 28.0) / 2; x < x1 - roll - 10; x += 16) {
                const double pick = Hash(static_cast<int>(x), static_cast<int>(y) + seed);
                // The checks six pixels to either side keep a sign, which is about ten wide, from
                // hanging over the coast. Of the places left, a pick below 0.3 gives a hill, one
                // up to 0.6 a tree, and the rest stay bare.
                if (land(x, y) < 0.06 || land(x - 6, y) < 0.03 || land(x + 6, y) < 0.03 || pick > 0.6) continue;
                if (pick < 0.3) {
                    img.line({x - 5, y + 2}, {x, y - 3}, 1, kInkFaint);
                    img.line({x, y - 3}, {x + 5, y + 2}, 1, kInkFaint);
                    img.line({x + 1, y - 2}, {x + 4, y + 2}, 1, kInkFaint, 0.5);
                } else {
                    img.disc(x, y - 1, 2.2, Rgb{120, 140, 90});
                    img.line({x, y + 1}, {x, y + 3}, 1, kInkFaint);
                }
            }
    // Rhumb lines from a rose, kept to the sheet, and a voyage's dotted course.
    const Pt rose{x0 + (x1 - x0) * 0.3, y0 + (y1 - y0) * 0.55};
    // The sixteen lines are as long as the chart is wide and so run past its edges. They are drawn
    // on a layer of their own, and the loop below copies only the pixels inside the sheet.
    Image lines(img.w(), img.h());
    for (int i = 0; i < 16; ++i) {
        const double a = i * kPi / 8;
        lines.line(rose, {rose.x + std::cos(a) * (x1 - x0), rose.y + std::sin(a) * (x1 - x0)}, 0.6, kInkFaint, 0.4);
    }
    for (int y = static_cast<int>(y0) + 1; y < y1 - 1; ++y)
        for (int x = static_cast<int>(x0 + roll); x < x1 - roll; ++x)
            if (lines.alpha(x, y) > 0) img.paint(x, y, lines.at(x, y), lines.alpha(x, y));
    const double rr = std::max(3.0, (y1 - y0) * 0.09);
    for (int i = 0; i < 4; ++i) {
        const double a = i * kPi / 2 - kPi / 2;
        // Each point is a narrow triangle whose base corners lie at a quarter of its length, half
        // a radian to either side. The first points straight up and is red, marking north.
        img.polygon({{rose.x + std::cos(a + 0.5) * rr * 0.25, rose.y + std::sin(a + 0.5) * rr * 0.25}, {rose.x + std::cos(a) * rr, rose.y + std::sin(a) * rr},
                     {rose.x + std::cos(a - 0.5) * rr * 0.25, rose.y + std::sin(a - 0.5) * rr * 0.25}},
                    i == 0 ? panel::kSeal : kInk);
    }
    for (int i = 0; i < 16; ++i) {
        const double t = i / 15.0;
        const double x = x0 + roll + (x1 - x0 - 2 * roll) * (0.42 + 0.48 * t), y = y0 + (y1 - y0) * (0.72 - 0.45 * t + 0.12 * std::sin(t * kPi * 2));
        // Only even steps are drawn, which gives eight dots with gaps. The course starts at 42 per
        // cent of the sheet's width and 72 per cent of the height and rises to the right with one
        // full wave.
        if (i % 2 == 0) img.disc(x, y, std::max(0.8, (y1 - y0) * 0.012), panel::kSeal);
    }
    // The rolled ends, lit across.
    for (const double rx : {x0, x1 - roll})
        Inked(img, [&](Image& l) {
            // Drawn after the sheet, so the rolls cover the ends of whatever lies there. The light
            // goes from 0.5 to -0.8 across each roll and makes it look like a cylinder.
            l.polygon(Quad(rx, y0 - 2, rx + roll, y1 + 2), [&](double x, double) { return Lit(kPaper, 0.5 - 1.3 * (x - rx) / roll); });
            l.ellipse(rx + roll / 2, y0 - 2, roll / 2, roll * 0.22, Lit(kPaperShade, -0.2));
        });
    panel::InkBox(img, x0 + roll, y0, x1 - roll, y1, kInkFaint);
}

void WaxSeal(Image& img, double cx, double cy, double r, Rgb wax, int seed) {
    // The rim's radius at angle a: r, swayed by noise scaled to 6 per cent and rippled by 2.5. The
    // ripple has a whole number of waves, 11, so it meets itself after a full turn.
    const auto edge = [&](double a) { return r * (1 + 0.06 * (Fractal1(a * 3 + 10, seed) - 0.5) * 2 + 0.025 * std::sin(a * 11)); };
    std::vector<Pt> blob;
    for (int i = 0; i < 72; ++i) {
        const double a = i * 2 * kPi / 72;
        blob.push_back({cx + std::cos(a) * edge(a), cy + std::sin(a) * edge(a)});
    }
    // Shadow and wax use the same 72 points, so the shadow repeats every bump of the rim.
    Shadow(img, blob, r * 0.05 + 2, r * 0.06 + 2, 0.45);
    Inked(img, [&](Image& l) {
        l.polygon(blob, [&](double x, double y) {
            const double d = std::hypot(x - cx, y - cy) / r, a = std::atan2(y - cy, x - cx);
            // The poured lip lit toward the light, then the pressed field, sunk a little.
            const double lip = Smooth(0.7, 0.86, d);
            // Outside, the wax takes the light as a slope falling away from the centre. Inside,
            // the sign is turned, so the field is bright on the far side and looks pressed in. The
            // factor d fades this to nothing at the centre, where the angle has no meaning and the
            // shading would otherwise show a hard star.
            const double light = lip * Facing(std::cos(a), std::sin(a)) - (1 - lip) * Facing(std::cos(a), std::sin(a)) * 0.5 * d;
            return Scale(Lit(wax, light * 0.8), 0.95 + 0.1 * Fractal2(x / 4, y / 4, seed + 1));
        });
        // The groove round the pressed field.
        panel::Ring(l, cx, cy, r * 0.74, std::max(1.0, r * 0.03), Lit(wax, -0.6));
        panel::Ring(l, cx + 0.8, cy + 0.8, r * 0.74, std::max(1.0, r * 0.02), Lit(wax, 0.4));
        // The embossed rose: each point lit on the side toward the light.
        for (int i = 0; i < 8; ++i) {
            // Long points of 0.62 r alternate with short ones of 0.38 r, starting upward; both
            // stay inside the groove at 0.74 r.
            const double ang = i * kPi / 4 - kPi / 2, len = i % 2 == 0 ? r * 0.62 : r * 0.38, side = r * 0.1;
            const Pt tip{cx + std::cos(ang) * len, cy + std::sin(ang) * len};
            const Pt a{cx + std::cos(ang - kPi / 2) * side, cy + std::sin(ang - kPi / 2) * side};
            const Pt b{cx + std::cos(ang + kPi / 2) * side, cy + std::sin(ang + kPi / 2) * side};
            // Each point is two triangles meeting in a ridge. Their sides face opposite ways, so
            // one value serves both: what lights the first darkens the second by as much.
            const double litA = Facing(std::cos(ang - kPi / 2), std::sin(ang - kPi / 2));
            l.polygon({{cx, cy}, a, tip}, Lit(wax, litA * 0.7));
            l.polygon({{cx, cy}, tip, b}, Lit(wax, -litA * 0.7));
        }
        // Covers the middle, where the inner ends of all eight points overlap.
        l.disc(cx, cy, r * 0.08, Lit(wax, 0.5));
        panel::Ring(l, cx, cy, r * 0.5, 1, Lit(wax, -0.35));
    });
}

// x and y mark the middle of the well's base. The quill reaches 1.35 sizes up and 0.55 to the
// left, well outside the glass.
void InkwellAndQuill(Image& img, double x, double y, double size) {
    const double w = size * 0.7, h = size * 0.45;
    img.ellipse(x + 4, y + 2, w * 0.6, h * 0.18, kInk, 0.35);
    Inked(img, [&](Image& l) {
        l.polygon({{x - w / 2, y}, {x - w * 0.42, y - h * 0.8}, {x - w * 0.2, y - h}, {x + w * 0.2, y - h}, {x + w * 0.42, y - h * 0.8}, {x + w / 2, y}},
                  [&](double px, double) { return Lit(kGlassDark, 0.5 - (px - x + w / 2) / w * 1.2); });
        l.rect(x - w * 0.2, y - h * 1.2, x + w * 0.2, y - h, Lit(kBrass, 0.1));
        l.line({x - w * 0.3, y - h * 0.7}, {x - w * 0.34, y - h * 0.2}, 1.2, Rgb{180, 190, 210}, 0.8);
    });
    // The quill, leaning back to the left out of the well.
    const Pt nib{x + w * 0.05, y - h * 1.1}, top{x - size * 0.55, y - size * 1.35};
    Inked(img, [&](Image& l) {
        // (nx, ny) is the unit normal of the shaft; with the quill leaning left it points right
        // and up. Widths of the feather are measured along it.
        const double dx = top.x - nib.x, dy = top.y - nib.y, len = std::hypot(dx, dy), nx = -dy / len, ny = dx / len;
        std::vector<Pt> vane;
        for (int i = 0; i <= 10; ++i) {
            // The vane begins at 0.3 of the shaft and leaves the part below bare. The sine is near
            // 0.05 at its start and 0.11 at the top, so it swells in the middle and closes almost
            // to a point at both ends.
            const double t = 0.3 + 0.7 * i / 10.0, wid = size * 0.12 * std::sin(kPi * (t - 0.3) / 0.7 * 0.95 + 0.05);
            vane.push_back({nib.x + dx * t + nx * wid, nib.y + dy * t + ny * wid * 1.2});
        }
        // The other side is walked back from the top so that the points form one closed outline.
        // It is narrower, 0.07 against 0.12, which gives the lopsided shape of a feather.
        for (int i = 10; i >= 0; --i) {
            const double t = 0.3 + 0.7 * i / 10.0, wid = size * 0.07 * std::sin(kPi * (t - 0.3) / 0.7 * 0.95 + 0.05);
            vane.push_back({nib.x + dx * t - nx * wid, nib.y + dy * t - ny * wid});
        }
        l.polygon(vane, [&](double px, double py) { return Lit(Rgb{240, 236, 224}, -((px - nib.x) * nx + (py - nib.y) * ny) / (size * 0.12) * 0.4); });
        for (int i = 1; i < 9; ++i) {
            const double t = 0.34 + 0.66 * i / 9.0;
            const Pt a{nib.x + dx * t, nib.y + dy * t};
            // The barbs are drawn on the wide side only and end 4 per cent of the shaft's length
            // further up, so they slant toward the top.
            l.line(a, {a.x + nx * size * 0.09 + dx * 0.04, a.y + ny * size * 0.09 + dy * 0.04}, 0.5, kPaperShade, 0.8);
        }
        l.line(nib, top, 1.0, Rgb{220, 210, 180});
    });
}

// x and y mark the middle of the foot; the flame's tip is 1.06 sizes above. The glow is six faint
// discs of growing radius laid over each other, so it is strongest at the flame and fades in
// steps, and it comes before the candle so as not to tint it.
void Candlestick(Image& img, double x, double y, double size) {
    const double w = size * 0.42;
    img.ellipse(x + 4, y + 2, w * 0.7, w * 0.2, kInk, 0.35);
    // The flame's glow over whatever is behind.
    for (int i = 6; i >= 1; --i) img.disc(x, y - size * 0.95, size * 0.07 * i, kFlame, 0.05);
    Inked(img, [&](Image& l) {
        // The brightest line lies 0.15 w left of the axis and the light falls off to both sides:
        // 0.18 at the foot's left edge, -0.24 at its right. Foot and stem share it, so the
        // highlight runs straight up.
        const auto brass = [&](double px, double) { return Lit(kBrass, 0.6 - 1.4 * std::abs(px - x + w * 0.15) / w); };
        l.ellipse(x, y - 1, w / 2, w * 0.16, Lit(kBrass, -0.1));
        l.polygon({{x - w * 0.45, y - 2}, {x - w * 0.12, y - size * 0.12}, {x - w * 0.08, y - size * 0.5}, {x - w * 0.28, y - size * 0.56},
                   {x + w * 0.28, y - size * 0.56}, {x + w * 0.08, y - size * 0.5}, {x + w * 0.12, y - size * 0.12}, {x + w * 0.45, y - 2}},
                  brass);
        l.ellipse(x, y - size * 0.56, w * 0.34, w * 0.09, Lit(kBrassLight, 0.1));
        // The candle.
        l.polygon(Quad(x - w * 0.11, y - size * 0.88, x + w * 0.11, y - size * 0.56),
                  [&](double px, double) { return Lit(Rgb{240, 232, 206}, 0.5 - (px - x + w * 0.11) / (w * 0.22)); });
    });
    img.line({x, y - size * 0.88}, {x, y - size * 0.92}, 0.8, kInk);
    // The flame is painted outside the inked layer, since a dark ring would make it look solid.
    img.polygon({{x, y - size * 1.06}, {x + size * 0.035, y - size * 0.94}, {x, y - size * 0.9}, {x - size * 0.035, y - size * 0.94}}, kFlame);
    img.disc(x, y - size * 0.935, size * 0.018, Rgb{255, 250, 220});
}

// Three sheets are laid from the bottom up, each turned a little by the seed and set further right
// and up than the last, then the seal goes on the top one.
void Letters(Image& img, double x0, double y0, double x1, double y1, Rgb wax, int seed) {
    const double w = x1 - x0, h = y1 - y0;
    for (int i = 0; i < 3; ++i) {
        const double a = (Hash(i, seed) - 0.5) * 0.35, cx = x0 + w / 2 + (i - 1) * w * 0.06, cy = y0 + h / 2 - (i - 1) * h * 0.05;
        const double hw = w * 0.42, hh = h * 0.36, ca = std::cos(a), sa = std::sin(a);
        std::vector<Pt> sheet;
        // Turns the four corners about the sheet's centre. They run from the upper left round, so
        // sheet[0] and sheet[1] below are the ends of the upper edge.
        for (const auto& [u, v] : {std::pair{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}}) sheet.push_back({cx + ca * u - sa * v, cy + sa * u + ca * v});
        Shadow(img, sheet, 2, 3, 0.3);
        Inked(img, [&](Image& l) {
            l.polygon(sheet, [&](double x, double y) { return Scale(Mix(kPaper, panel::kPaperLight, 0.5), 0.95 + 0.08 * Noise2(x / 5, y / 5, seed + i)); });
            // The folds of a folded letter: a flap's edges to the middle.
            const Pt mid{cx - sa * hh * 0.1, cy + ca * hh * 0.1};
            l.line(sheet[0], mid, 0.7, kPaperShade);
            l.line(sheet[1], mid, 0.7, kPaperShade);
        });
    }
    // The top sheet's centre is 0.06 w right of and 0.05 h above the middle of the box, and its
    // flap's point lies a little lower. The seal sits there, so its place must change together
    // with the offsets in the loop.
    WaxSeal(img, x0 + w / 2 + w * 0.06, y0 + h / 2 - h * 0.02, std::min(w, h) * 0.11, wax, seed + 9);
}

void Coins(Image& img, double x, double y, double r, int seed) {
    // Every coin gets its own ink ring; in one common layer the pile would melt into a single
    // column. The darker ellipse, 0.12 r lower, is the coin's edge.
    const auto coin = [&](double cx, double cy) {
        img.ellipse(cx + 1.5, cy + 2, r, r * 0.45, kInk, 0.3);
        Inked(img, [&](Image& l) {
            l.ellipse(cx, cy + r * 0.12, r, r * 0.45, Lit(kGold, -0.45));
            l.ellipse(cx, cy, r, r * 0.45, Lit(kGold, 0.1));
            l.ellipse(cx - r * 0.12, cy - r * 0.05, r * 0.7, r * 0.3, Lit(kGold, 0.4));
        });
    };
    // From the table upward, each coin 0.22 r above the last, so the one drawn later hides all but
    // the front edge below. The top face ends 0.88 r over the first. The loose coins follow and so
    // lie in front.
    for (int i = 0; i < 5; ++i) coin(x, y - i * r * 0.22);
    for (int i = 0; i < 3; ++i) coin(x + r * (1.6 + Hash(i, seed) * 1.2), y + r * (0.2 + Hash(i + 5, seed) * 0.7));
}

// `thick` is half the width at p, the wide end. p and q must differ, since the normal is divided
// by their distance.
void Spyglass(Image& img, Pt p, Pt q, double thick) {
    const double dx = q.x - p.x, dy = q.y - p.y, len = std::hypot(dx, dy), nx = -dy / len, ny = dx / len;
    Shadow(img, {{p.x + nx * thick, p.y + ny * thick}, {q.x + nx * thick, q.y + ny * thick}, {q.x - nx * thick, q.y - ny * thick}, {p.x - nx * thick, p.y - ny * thick}}, 3, 4);
    Inked(img, [&](Image& l) {
        // Three drawn tubes, narrowing to the eyepiece at q; the body wrapped in leather.
        const double stops[4] = {0, 0.45, 0.75, 1};
        for (int i = 0; i < 3; ++i) {
            // Each tube is 18 per cent of `thick` thinner than the one before: a `thick` of 10
            // gives half widths of 10, 8.2 and 6.4, with the joints at 0.45 and 0.75 of the
            // length.
            const double t0 = stops[i], t1 = stops[i + 1], r0 = thick * (1 - i * 0.18), r1 = r0;
            const Pt a{p.x + dx * t0, p.y + dy * t0}, b{p.x + dx * t1, p.y + dy * t1};
            const Rgb c = i == 0 ? kLeather : kBrass;
            // The light goes from 0.7 on one side of the axis to -0.5 on the other, along the
            // normal. With q to the right of p the normal points down, so the upper side is the
            // bright one.
            l.polygon({{a.x + nx * r0, a.y + ny * r0}, {b.x + nx * r1, b.y + ny * r1}, {b.x - nx * r1, b.y - ny * r1}, {a.x - nx * r0, a.y - ny * r0}},
                      [&](double x, double y) { return Lit(c, ((x - a.x) * nx + (y - a.y) * ny) / r0 * -0.6 + 0.1); });
            l.line({a.x + nx * r0, a.y + ny * r0}, {a.x - nx * r0, a.y - ny * r0}, 1.2, kBrassLight);
        }
        l.line({p.x + nx * thick * 1.15, p.y + ny * thick * 1.15}, {p.x - nx * thick * 1.15, p.y - ny * thick * 1.15}, 2.0, kBrass);
    });
}

// x and y are the hinge and `open` is the whole angle between the legs in radians, half to each
// side of straight down. With 0.6 each tip lies about 0.30 len sideways and 0.96 len below the
// hinge.
void Dividers(Image& img, double x, double y, double len, double open) {
    Inked(img, [&](Image& l) {
        for (const int s : {-1, 1}) {
            const double a = kPi / 2 + s * open / 2;
            const Pt tip{x + std::cos(a) * len, y + std::sin(a) * len};
            l.line({x, y}, tip, std::max(1.5, len * 0.05), Lit(kBrass, s > 0 ? -0.2 : 0.3));
            // The last fifth of each leg is drawn over in steel as the point.
            l.line({tip.x - std::cos(a) * len * 0.2, tip.y - std::sin(a) * len * 0.2}, tip, 1.0, Rgb{170, 172, 180});
        }
        l.disc(x, y, std::max(2.0, len * 0.08), kBrassLight);
    });
}

// The names `left` and `right` go with the feet of the staffs. The staffs cross, so the flag for
// `right` flies at the upper left and the one for `left` at the upper right. Flags included, the
// picture is about 1.4 times `size` wide.
void CrossedFlags(Image& img, const gfx::PaletteTable& palette, double cx, double cy, double size, int left, int right) {
    const double s = size / 2;
    const Pt footL{cx - s * 0.7, cy + s}, topL{cx + s * 0.45, cy - s * 0.95};
    const Pt footR{cx + s * 0.7, cy + s}, topR{cx - s * 0.45, cy - s * 0.95};
    const double fw = s * 0.95, fh = s * 0.62;
    // The flags come before the staffs and overlap them by a pixel, so the staffs cover their
    // inner edges. One layer is enough for both, because 0.9 s of space lies between them.
    Inked(img, [&](Image& l) {
        heraldry::PaintFlag(l, palette, right, topR.x - fw + 1, topR.y + 1, fw, fh, fh * 0.08, 3);
        heraldry::PaintFlag(l, palette, left, topL.x - 1, topL.y + 1, fw, fh, fh * 0.08, 5);
    });
    for (const auto& staff : {std::pair{footL, topL}, {footR, topR}}) {
        const Pt foot = staff.first, top = staff.second; // named copies: a lambda may capture them
        img.line({foot.x + 3, foot.y + 3}, {top.x + 3, top.y + 3}, 3, kInk, 0.3);
        Inked(img, [&](Image& l) {
            l.line(foot, top, std::max(2.0, size * 0.025), kWood);
            l.disc(top.x, top.y - 1, std::max(2.0, size * 0.03), kGold);
        });
    }
    // A cord tying the staffs where they cross.
    img.disc(cx, cy + s * 0.25, std::max(2.0, size * 0.03), panel::kSeal);
}

void DoorAjar(Image& img, double x0, double y0, double x1, double y1, int seed) {
    const double w = x1 - x0, h = y1 - y0, jamb = w * 0.12;
    img.rect(x0 + 4, y0 + 5, x1 + 4, y1 + 3, kInk, 0.3);
    Inked(img, [&](Image& l) {
        // The stone frame with its arch.
        l.polygon(Quad(x0, y0 + w * 0.3, x1, y1), [&](double x, double y) {
            // Courses are 9 pixels high and blocks 12 wide, odd courses shifted by half a block.
            // The tone comes from the block's numbers, not the pixel's place, so a whole stone has
            // one shade.
            const int course = static_cast<int>((y - y0) / 9), block = static_cast<int>((x - x0 + course % 2 * 6) / 12);
            return Scale(Rgb{186, 176, 156}, 0.9 + 0.15 * Hash(block, course + seed));
        });
        l.ellipse((x0 + x1) / 2, y0 + w * 0.32, w / 2, w * 0.3, Rgb{178, 168, 150});
        // The opening: lamplight within.
        const double ox0 = x0 + jamb, ox1 = x1 - jamb, oy0 = y0 + w * 0.3;
        l.polygon(Quad(ox0, oy0, ox1, y1), [&](double x, double y) {
            // The share of the darker colour grows downward by up to 0.6 and toward the sides by
            // up to 0.38, so it stays below 1 even in the lower corners. The door is drawn over
            // the left part afterward.
            return Mix(Rgb{255, 226, 150}, Rgb{210, 150, 80}, Smooth(oy0, y1, y) * 0.6 + std::abs(x - (ox0 + ox1) / 2) / w);
        });
        l.ellipse((ox0 + ox1) / 2, oy0 + 1, (ox1 - ox0) / 2, w * 0.22, Rgb{255, 232, 170});
        // The door swung inward, seen edge on at the left: its panels in perspective.
        const double open = (ox1 - ox0) * 0.45;
        // The free edge is shorter than the hinged one at the top and at the bottom, which makes
        // the door seem to swing away. It covers 45 per cent of the opening.
        l.polygon({{ox0, oy0 - w * 0.12}, {ox0 + open, oy0 - w * 0.05}, {ox0 + open, y1 - h * 0.05}, {ox0, y1}},
                  [&](double x, double y) { return Scale(Lit(kWood, 0.2 - (x - ox0) / open * 0.5), 0.92 + 0.12 * Fractal2(x / 2, y / 14, seed + 1)); });
        for (const double v : {0.28, 0.62})
            l.polygon({{ox0 + open * 0.2, oy0 + (y1 - oy0) * (v - 0.12)}, {ox0 + open * 0.8, oy0 + (y1 - oy0) * (v - 0.1)},
                       {ox0 + open * 0.8, oy0 + (y1 - oy0) * (v + 0.1)}, {ox0 + open * 0.2, oy0 + (y1 - oy0) * (v + 0.12)}},
                      Lit(kWood, -0.3));
        l.disc(ox0 + open * 0.85, oy0 + (y1 - oy0) * 0.48, std::max(1.5, w * 0.03), kBrassLight);
        // The step and the light spilling onto it.
        l.rect(x0 - 2, y1 - 4, x1 + 2, y1, Rgb{160, 150, 132});
        l.polygon({{ox0 + open, y1 - 4}, {ox1, y1 - 4}, {ox1 + w * 0.05, y1}, {ox0 + open - w * 0.05, y1}}, Rgb{236, 206, 140});
    });
}

// `rail` is the height on which the wheels stand. The engine starts at 70 per cent of the stretch
// and is 1.2 sizes long with its guard, so it fits when x1 - x0 is at least four sizes. `size`
// must be above zero, since the sleepers are spaced by it.
void Train(Image& img, double x0, double x1, double rail, double size, int seed) {
    // All measures below are written for a train 30 units high; s turns them into pixels.
    const double s = size / 30.0;
    // The embankment, the sleepers and the rails.
    img.polygon({{x0, rail + 2}, {x1, rail + 2}, {x1, rail + 8 * s}, {x0, rail + 8 * s}}, [&](double x, double y) {
        return Scale(Mix(Rgb{150, 136, 100}, Rgb{120, 108, 80}, (y - rail) / (8 * s)), 0.92 + 0.12 * Noise2(x / 2, y / 2, seed));
    });
    for (double x = x0 + 2; x < x1; x += 5 * s) img.rect(x, rail + 0.5, x + 2.5 * s, rail + 2.5, kWoodDark);
    img.rect(x0, rail - 1, x1, rail + 0.5, Rgb{120, 124, 132});
    const double engineX = x0 + (x1 - x0) * 0.7;
    // The centre is set one radius above the rail, so wheels of any size touch it.
    const auto wheel = [&](Image& l, double cx, double r) {
        l.disc(cx, rail - r, r, kInk);
        l.disc(cx, rail - r, r * 0.7, Rgb{90, 86, 84});
        l.disc(cx, rail - r, r * 0.2, kBrass);
    };
    // The wagons behind the engine: vans, open wagons with coal and timber.
    for (int i = 0; i < 12; ++i) {
        // Wagons are 22 units long with gaps of 2, set from the engine backward until one would
        // pass x0. With size 30 and a stretch from 0 to 300 the engine stands at 210, the first
        // wagon covers 186 to 208, and eight fit.
        const double wx1 = engineX - 2 * s - i * 24 * s, wx0 = wx1 - 22 * s;
        if (wx0 < x0) break;
        Inked(img, [&](Image& l) {
            const int kind = (i + seed) % 3;
            const Rgb body = kind == 0 ? Rgb{130, 66, 44} : kind == 1 ? Rgb{96, 92, 84} : Rgb{110, 90, 60};
            const double top = kind == 0 ? rail - 17 * s : rail - 11 * s;
            l.polygon(Quad(wx0, top, wx1, rail - 4 * s), [&](double, double y) { return Lit(body, 0.3 - (y - top) / (12 * s)); });
            if (kind == 0) l.rect(wx0 - 1, top - 1.5 * s, wx1 + 1, top, Lit(body, -0.3)); // the van's roof
            // The lumps are centred on the wagon's upper edge, so they stand half above it. The
            // timber below is instead stacked upward in three layers of 2 units, each darker than
            // the one beneath.
            if (kind == 1) for (int k = 0; k < 4; ++k) l.disc(wx0 + (3 + k * 5) * s, top, 2.4 * s, Rgb{40, 38, 40});
            if (kind == 2) for (int k = 0; k < 3; ++k) l.rect(wx0 + 1, top - (k + 1) * 2 * s, wx1 - 1, top - k * 2 * s, Lit(kWood, 0.2 - k * 0.2));
            wheel(l, wx0 + 5 * s, 3 * s);
            wheel(l, wx1 - 5 * s, 3 * s);
        });
    }
    // The engine: boiler, chimney, dome, cab and driving wheels, facing right.
    Inked(img, [&](Image& l) {
        const double bx0 = engineX + 6 * s, bx1 = engineX + 30 * s, by0 = rail - 17 * s, by1 = rail - 8 * s;
        l.polygon(Quad(bx0, by0, bx1, by1), [&](double, double y) { return Lit(Rgb{40, 70, 50}, 0.55 - 1.2 * (y - by0) / (by1 - by0)); });
        for (int k = 1; k < 4; ++k) l.rect(bx0 + k * 6 * s, by0, bx0 + k * 6 * s + 1, by1, kBrass);
        l.polygon(Quad(bx1 - 5 * s, by0 - 8 * s, bx1 - 2 * s, by0), Rgb{34, 34, 38});
        l.rect(bx1 - 6 * s, by0 - 9 * s, bx1 - 1 * s, by0 - 7 * s, Rgb{34, 34, 38});
        l.ellipse(bx0 + 11 * s, by0, 3 * s, 3 * s, kBrass);
        l.polygon(Quad(engineX, rail - 24 * s, bx0 + 1, rail - 8 * s), [&](double x, double) { return Lit(Rgb{40, 70, 50}, 0.3 - (x - engineX) / (8 * s)); });
        l.rect(engineX - 1, rail - 25 * s, bx0 + 2, rail - 23 * s, Rgb{34, 34, 38});
        l.rect(engineX + 2 * s, rail - 21 * s, bx0 - 2 * s, rail - 15 * s, Rgb{255, 220, 140});
        l.rect(engineX, rail - 8 * s, bx1 + 2 * s, rail - 5 * s, panel::kSeal);
        l.polygon({{bx1 + 1, rail - 5 * s}, {bx1 + 6 * s, rail - 1}, {bx1 + 1, rail - 1}}, Rgb{60, 60, 66}); // the guard
        wheel(l, engineX + 6 * s, 5 * s);
        wheel(l, engineX + 17 * s, 5 * s);
        wheel(l, bx1 - 2 * s, 3 * s);
    });
    // The smoke trailing back over the train.
    const double cx = engineX + 27.5 * s, cy = rail - 27 * s;
    // Nine puffs drift back from above the chimney. Each is larger, paler and thinner than the
    // last, the radius going from 3 to 10.2 units and the opacity from 0.75 to 0.27, and they are
    // drawn last so that they pass in front of the train.
    for (int i = 0; i < 9; ++i)
        img.disc(cx - i * 9 * s - Hash(i, seed) * 4 * s, cy - i * 1.5 * s + Hash(i + 4, seed) * 3 * s, (3 + i * 0.9) * s,
                 Mix(Rgb{90, 88, 90}, Rgb{220, 216, 206}, i / 9.0), 0.75 - i * 0.06);
}

void Cargo(Image& img, double x0, double y0, double x1, double y1, int seed) {
    const double w = x1 - x0;
    // Kinds are drawn from a generator started with the seed, so a seed gives the same pile again.
    // Adding a draw anywhere in the loops would change every item after it.
    Rng dice = Rng::Seeded(static_cast<std::uint32_t>(seed));
    double floor = y1;
    // Rows of goods from the floor up, narrower as the pile rises.
    for (int row = 0; floor > y0 + w * 0.3; ++row) {
        // The two lowest rows are taller. With w = 100 and y from 0 to 200 the floor goes from 200
        // to 164, 128, 100, 72, 44 and 16, then stops because 16 is not above 30. From the third
        // row on a row cannot pass y0, being 0.28 w high where more than 0.3 w is left.
        const double h = w * (row < 2 ? 0.36 : 0.28);
        const double inset = row * w * 0.06;
        double x = x0 + inset;
        while (x < x1 - inset - h * 0.6) {
            const int kind = dice.below(3);
            const double iw = kind == 0 ? h * 1.1 : kind == 1 ? h * 0.8 : h * 0.95;
            // An item that does not fit ends the row; no narrower one is tried, so the right end
            // of a row may stay open.
            if (x + iw > x1 - inset) break;
            const double top = floor - h;
            img.rect(x + 2, top + 3, x + iw + 3, floor + 2, kInk, 0.25);
            // Each item is inked by itself, so neighbours and rows stay apart by a line.
            Inked(img, [&](Image& l) {
                if (kind == 0) { // a crate, its boards and stencilled mark
                    l.polygon(Quad(x, top, x + iw, floor), [&](double px, double py) {
                        return Scale(Lit(Rgb{176, 136, 82}, 0.3 - (px - x + py - top) / (iw + h) * 0.6), 0.95 + 0.1 * Noise2(px, py / 6, seed));
                    });
                    l.rect(x, top + h * 0.15, x + iw, top + h * 0.22, Lit(kWood, -0.1));
                    l.rect(x, floor - h * 0.22, x + iw, floor - h * 0.15, Lit(kWood, -0.1));
                    l.line({x + 1, top + h * 0.22}, {x + iw - 1, floor - h * 0.22}, 1, Lit(kWood, -0.2));
                } else if (kind == 1) { // a barrel standing, its hoops
                    l.polygon({{x + iw * 0.1, top}, {x + iw * 0.9, top}, {x + iw, top + h / 2}, {x + iw * 0.9, floor}, {x + iw * 0.1, floor}, {x, top + h / 2}},
                              [&](double px, double) { return Lit(Rgb{150, 96, 56}, 0.55 - 1.2 * (px - x) / iw); });
                    for (const double v : {0.2, 0.8}) l.rect(x + iw * 0.05, top + h * v - 1, x + iw * 0.95, top + h * v + 1, Rgb{80, 80, 86});
                    l.ellipse(x + iw / 2, top + 1, iw * 0.4, 1.5, Lit(Rgb{150, 96, 56}, 0.4));
                } else { // a sack, tied
                    l.polygon({{x + iw * 0.15, top + h * 0.2}, {x + iw * 0.85, top + h * 0.15}, {x + iw, floor - h * 0.2}, {x + iw * 0.85, floor},
                               {x + iw * 0.1, floor}, {x, floor - h * 0.25}},
                              [&](double px, double py) { return Lit(Rgb{206, 190, 150}, 0.5 - (px - x + py - top) / (iw + h)); });
                    l.rect(x + iw * 0.35, top, x + iw * 0.6, top + h * 0.22, Rgb{190, 172, 130});
                }
            });
            x += iw + w * 0.02;
        }
        // The next row stands on this one's top.
        floor -= h;
    }
}

// The box is the front panel alone. The tails stick out 0.9 of its height on each side and hang
// 0.35 below: a panel 40 high needs 36 more pixels left and right and 14 underneath.
void Banner(Image& img, double x0, double y0, double x1, double y1, Rgb cloth) {
    const double h = y1 - y0, fold = h * 0.9;
    for (const int side : {-1, 1}) {
        // The tail starts 0.2 of its length inside the panel. That part is covered by the panel,
        // drawn afterward, so the tails seem to come from behind it.
        const double ex = side < 0 ? x0 : x1, inner = ex - side * fold * 0.2;
        // The middle point, at 0.7 of the length and halfway down the tail, cuts the notch.
        // Multiplying by `side` mirrors the same shape for the other end.
        const std::vector<Pt> end = {{inner, y0 + h * 0.35}, {ex + side * fold, y0 + h * 0.35}, {ex + side * fold * 0.7, y0 + h * 0.85}, {ex + side * fold, y1 + h * 0.35},
                                     {inner, y1 + h * 0.35}};
        Shadow(img, end, 3, 3, 0.3);
        Inked(img, [&](Image& l) { l.polygon(end, Lit(cloth, -0.45)); });
    }
    Shadow(img, Quad(x0, y0, x1, y1), 3, 4, 0.35);
    Inked(img, [&](Image& l) {
        l.polygon(Quad(x0, y0, x1, y1), [&](double x, double y) {
            const double u = (x - x0) / (x1 - x0), v = (y - y0) / h;
            // The sine makes one and a half waves over the width, so the cloth is bright near both
            // ends and dark in the middle, and the second term darkens it downward.
            return Lit(cloth, 0.25 * std::sin(u * kPi * 3) - 0.3 * (v - 0.3));
        });
        l.rect(x0 + 2, y0 + 2, x1 - 2, y0 + 3, Lit(cloth, 0.45));
        l.rect(x0 + 2, y1 - 3, x1 - 2, y1 - 2, Lit(cloth, -0.4));
    });
}

} // namespace kvtools::art::props
