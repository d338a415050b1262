/*
 * Paints interface pieces, such as paper, wood and cloth grounds, edges, frames, symbols and whole
 * buttons, straight into a picture the caller owns. The painters keep no state of their own, so
 * the order of calls decides what covers what: a ground first, then the bevel that blends over it,
 * then the ink. PaperPanel and ButtonFace are such stacks built from the smaller painters, and
 * ButtonFace puts its symbols on top through DrawGlyph. Textures are sampled at picture
 * coordinates rather than from the box's corner. When the picture is complete, Finish maps it to
 * the palette of the request, choosing the keyed mapping by the request's kind.
 */
#include "art/Panels.h"

#include <cmath>

namespace kvtools::art::panel {

using namespace style;

namespace {

// Every whole pixel whose centre lies in the box.
template <typename F>
void EachPixel(const Image& img, double x0, double y0, double x1, double y1, F&& f) {
    // The bounds round outward and are then clipped to the picture: a box from 2.7 to 5.2 visits
    // columns 2 to 5, and a box wholly outside visits none. Painters going through here may
    // therefore be given boxes that overhang the picture.
    const int ax = std::max(0, static_cast<int>(std::floor(x0))), ay = std::max(0, static_cast<int>(std::floor(y0)));
    const int bx = std::min(img.w(), static_cast<int>(std::ceil(x1))), by = std::min(img.h(), static_cast<int>(std::ceil(y1)));
    for (int y = ay; y < by; ++y)
        for (int x = ax; x < bx; ++x) f(x, y);
}

} // namespace

void Ring(Image& img, double cx, double cy, double r, double width, Rgb c) {
    // The band reaches only half a width beyond r, but the box handed over leaves a whole width,
    // so the outer edge is not cut. With r 10 and width 4 the band runs from 8 to 12 inside a box
    // reaching 14.
    img.shape(cx - r - width, cy - r - width, cx + r + width, cy + r + width,
              [=](double x, double y) {
                  const double d = std::hypot(x - cx, y - cy);
                  return d >= r - width / 2 && d <= r + width / 2;
              },
              [=](double, double) { return c; });
}

// The wash follows picture coordinates and the seed, so neighbouring papers with one seed continue
// each other's clouds, while the wear follows the edges of each box. The box must have some width
// and height, as both are divided by.
void Paper(Image& img, double x0, double y0, double x1, double y1, int seed, Rgb tint) {
    const double w = x1 - x0, h = y1 - y0;
    EachPixel(img, x0, y0, x1, y1, [&](int x, int y) {
        const double u = (x + 0.5 - x0) / w, v = (y + 0.5 - y0) / h;
        // A wash that is never quite even, darker toward the worn edges, with a few fibres.
        const double wash = Fractal2(x / 38.0, y / 38.0, seed) - 0.5;
        // Turned back into pixels, so that the worn border is equally wide on all four sides
        // whatever the box's proportions.
        const double edge = std::min(std::min(u, 1 - u) * w, std::min(v, 1 - v) * h);
        const double wear = 1 - Smooth(0, 14, edge);
        const double fibre = Hash(x * 3 + seed, y * 7) > 0.985 ? -0.05 : 0;
        Rgb c = Scale(tint, 1 + wash * 0.09 + fibre);
        // The shade is mixed in after the wash and fibres, so toward the rim it also evens them
        // out; at full wear it makes up 45 parts in 100 of the colour.
        c = Mix(c, kPaperShade, wear * 0.45);
        img.paint(x, y, c);
    });
}

void Ruled(Image& img, double x0, double y0, double x1, double y1, double spacing, Rgb colour) {
    // The first rule lies one spacing below the top and the last row is left free: from 10 to 50
    // with spacing 12 the rules fall on 22, 34 and 46. The spacing must be above zero, or the loop
    // would not advance.
    for (double y = y0 + spacing; y < y1 - 1; y += spacing)
        for (int x = static_cast<int>(x0); x < static_cast<int>(x1); ++x)
            img.paint(x, static_cast<int>(y), colour, 0.55 + 0.2 * Noise1(x / 9.0, static_cast<int>(y)));
}

// The grain runs along x whatever the shape of the box, so an upright board shows it crosswise.
void Wood(Image& img, double x0, double y0, double x1, double y1, int seed, Rgb base) {
    EachPixel(img, x0, y0, x1, y1, [&](int x, int y) {
        // Grain runs along the board: rings pulled out by slow noise, with darker streaks.
        const double warp = Fractal2(x / 90.0, y / 14.0, seed) * 9;
        // Without the warp a ring repeats about every 11 rows (2 pi / 0.55); the warp shifts that
        // phase slowly along x, which makes the lines wander.
        const double ring = 0.5 + 0.5 * std::sin(y * 0.55 + warp);
        // Sampled sixteen times finer down than across, which draws the noise out into long thin
        // streaks; the shifted seed keeps them from following the warp.
        const double streak = Noise2(x / 40.0, y / 2.5, seed + 5);
        Rgb c = Mix(Scale(base, 0.78), Mix(base, kBrassLight, 0.12), ring * 0.7 + streak * 0.3);
        img.paint(x, y, c);
    });
}

void Cloth(Image& img, double x0, double y0, double x1, double y1, int seed, Rgb base) {
    EachPixel(img, x0, y0, x1, y1, [&](int x, int y) {
        // Neighbouring pixels alternate 3 percent lighter and darker like crossing threads, and
        // the broad noise lays uneven patches over that.
        const double weave = ((x + y) % 2 == 0 ? 0.03 : -0.03) + (Fractal2(x / 30.0, y / 30.0, seed) - 0.5) * 0.16;
        img.paint(x, y, Scale(base, 1 + weave));
    });
}

void Bevel(Image& img, double x0, double y0, double x1, double y1, int width, bool raised) {
    // The far edges are turned into the last column and row inside the box, so the loops below
    // include them.
    const int ax = static_cast<int>(x0), ay = static_cast<int>(y0), bx = static_cast<int>(x1) - 1, by = static_cast<int>(y1) - 1;
    for (int i = 0; i < width; ++i) {
        // Each step inward is fainter: 0.62, 0.44, 0.26, 0.08. A fifth step would fall below zero,
        // so widths up to 4 keep a positive strength.
        const double a = 0.62 - 0.18 * i;
        const Rgb light{255, 244, 214}, dark{40, 26, 16};
        const Rgb tl = raised ? light : dark, br = raised ? dark : light;
        for (int x = ax + i; x <= bx - i; ++x) {
            img.paint(x, ay + i, tl, a);
            img.paint(x, by - i, br, a);
        }
        // The side runs leave out the two rows just painted, since a second blend would make the
        // corners stronger. The top right corner thus goes with the top edge and the bottom left
        // with the bottom edge.
        for (int y = ay + i + 1; y < by - i; ++y) {
            img.paint(ax + i, y, tl, a);
            img.paint(bx - i, y, br, a);
        }
    }
}

void InkBox(Image& img, double x0, double y0, double x1, double y1, Rgb colour) {
    const int ax = static_cast<int>(x0), ay = static_cast<int>(y0), bx = static_cast<int>(x1) - 1, by = static_cast<int>(y1) - 1;
    // Both pairs of lines include the corners; at full strength, painting those twice changes
    // nothing.
    for (int x = ax; x <= bx; ++x) {
        img.paint(x, ay, colour, 1, true);
        img.paint(x, by, colour, 1, true);
    }
    for (int y = ay; y <= by; ++y) {
        img.paint(ax, y, colour, 1, true);
        img.paint(bx, y, colour, 1, true);
    }
}

void BrassFrame(Image& img, double x0, double y0, double x1, double y1, int thickness) {
    // At a thickness of 1 the inner ink line would fall on the outer one; 2 is the least that
    // gives each its own pixels.
    const int t = std::max(thickness, 2);
    EachPixel(img, x0, y0, x1, y1, [&](int x, int y) {
        const double dl = x - x0, dt = y - y0, dr = x1 - 1 - x, db = y1 - 1 - y;
        const double d = std::min(std::min(dl, dr), std::min(dt, db));
        // The inside is left untouched, so a frame can be laid round something already painted.
        if (d >= t) return;
        // A rounded moulding: across the frame the surface turns from facing out to facing in.
        const double across = (d + 0.5) / t;               // 0 outer edge .. 1 inner edge
        // With a thickness of 4 the outermost pixel gives cos(22.5 degrees), about 0.92, and the
        // innermost about -0.92, so the slope turns over in the middle of the frame.
        const double bulge = std::cos(across * kPi);       // +1 outer slope, -1 inner slope
        double nx = 0, ny = 0;
        // The comparisons are exact because d is a copy of one of the four distances. On a
        // corner's diagonal two are equal and the left or right side wins, which forms the mitre.
        if (d == dl) nx = -bulge;
        else if (d == dr) nx = bulge;
        else if (d == dt) ny = -bulge;
        else ny = bulge;
        const double light = Facing(nx, ny) * 0.9 + 0.1;
        img.paint(x, y, Lit(kBrass, light, kWoodDark, kBrassLight));
    });
    InkBox(img, x0, y0, x1, y1);
    // This line lies on the innermost pixels of the moulding: for a frame from 10 to 50 with
    // thickness 4, on columns 13 and 46. Both lines come after the brass, which would otherwise
    // cover them.
    InkBox(img, x0 + t - 1, y0 + t - 1, x1 - t + 1, y1 - t + 1);
}

void PaperPanel(Image& img, double x0, double y0, double x1, double y1, int seed, Rgb tint) {
    Paper(img, x0, y0, x1, y1, seed, tint);
    Bevel(img, x0, y0, x1, y1, 2, false);
    // The ink runs one pixel outside the given box, so the bevel keeps its full width; the caller
    // must leave that pixel free all round.
    InkBox(img, x0 - 1, y0 - 1, x1 + 1, y1 + 1, kInk);
}

void DrawGlyph(Image& img, Glyph g, double cx, double cy, double size, Rgb ink) {
    // Symbols are drawn on a grid of 16 units with the origin in the centre and y pointing down.
    // At size 32 a unit is 2 pixels, so (-7, 4) lands 14 left and 8 below the centre. A few shapes
    // pass 8 units, such as the pans of the scales at 9, and so reach slightly beyond the nominal
    // size.
    const double s = size / 16.0;
    auto P = [&](double x, double y) { return Pt{cx + x * s, cy + y * s}; };
    auto poly = [&](std::initializer_list<std::pair<double, double>> pts) {
        std::vector<Pt> v;
        for (const auto& [x, y] : pts) v.push_back(P(x, y));
        img.polygon(v, ink);
    };
    auto line = [&](double ax, double ay, double bx, double by, double w) {
        // Strokes never get thinner than a pixel, so small symbols stay readable: at size 12 a
        // width of 1.2 would come to 0.9 and is raised to 1. Discs and rings have similar floors.
        img.line(P(ax, ay), P(bx, by), std::max(1.0, w * s), ink);
    };
    auto disc = [&](double x, double y, double r) { img.disc(cx + x * s, cy + y * s, std::max(0.7, r * s), ink); };
    auto ring = [&](double x, double y, double r, double w) { panel::Ring(img, cx + x * s, cy + y * s, r * s, std::max(1.0, w * s), ink); };
    switch (g) {
    case Glyph::None: break;
    case Glyph::Up: poly({{0, -7}, {7, 4}, {-7, 4}}); break;
    case Glyph::Down: poly({{0, 7}, {7, -4}, {-7, -4}}); break;
    case Glyph::Left: poly({{-7, 0}, {4, -7}, {4, 7}}); break;
    case Glyph::Right: poly({{7, 0}, {-4, -7}, {-4, 7}}); break;
    case Glyph::Next:
        poly({{-7, -7}, {1, 0}, {-7, 7}, {-7, 3}, {-3, 0}, {-7, -3}});
        poly({{0, -7}, {8, 0}, {0, 7}, {0, 3}, {4, 0}, {0, -3}});
        break;
    case Glyph::Tick:
        line(-6, 0, -2, 5, 3);
        line(-2, 5, 7, -6, 3);
        break;
    case Glyph::Cross:
        line(-6, -6, 6, 6, 3);
        line(6, -6, -6, 6, 3);
        break;
    case Glyph::Shield: poly({{-6, -7}, {6, -7}, {6, 0}, {3, 5}, {0, 8}, {-3, 5}, {-6, 0}}); break;
    case Glyph::Anchor:
        ring(0, -5, 2, 1.5);
        line(0, -3, 0, 6, 2);
        line(-4, -1, 4, -1, 1.8);
        // The two arms mirror each other and both end at (0, 7), where they meet under the shank.
        img.curve(P(-6, 1), P(-6, 6), P(-3, 7), P(0, 7), std::max(1.0, 2 * s), ink);
        img.curve(P(6, 1), P(6, 6), P(3, 7), P(0, 7), std::max(1.0, 2 * s), ink);
        break;
    case Glyph::Globe:
        ring(0, 0, 6.5, 1.8);
        line(-6.5, 0, 6.5, 0, 1.2);
        img.curve(P(0, -6.5), P(-4, -3), P(-4, 3), P(0, 6.5), std::max(1.0, 1.2 * s), ink);
        img.curve(P(0, -6.5), P(4, -3), P(4, 3), P(0, 6.5), std::max(1.0, 1.2 * s), ink);
        break;
    case Glyph::Scales:
        line(0, -7, 0, 7, 1.8);
        line(-5, 7, 5, 7, 2);
        line(-7, -4, 7, -4, 1.8);
        line(-6, -4, -8, 1, 1);
        line(-6, -4, -4, 1, 1);
        line(6, -4, 4, 1, 1);
        line(6, -4, 8, 1, 1);
        poly({{-9, 1}, {-3, 1}, {-4, 3}, {-8, 3}});
        poly({{3, 1}, {9, 1}, {8, 3}, {4, 3}});
        break;
    case Glyph::Quill:
        poly({{8, -8}, {2, -7}, {-2, -3}, {-5, 3}, {-6, 6}, {-3, 5}, {2, 1}, {6, -3}});
        line(-6, 6, -8, 9, 1.8);
        break;
    case Glyph::Factory:
        poly({{-8, 7}, {-8, -1}, {-4, -4}, {-4, -1}, {0, -4}, {0, -1}, {4, -4}, {4, -8}, {7, -8}, {7, 7}});
        break;
    case Glyph::Wagon:
        poly({{-8, -4}, {8, -4}, {7, 3}, {-7, 3}});
        disc(-4, 5, 2.6);
        disc(4, 5, 2.6);
        break;
    case Glyph::Sword:
        line(-6, 6, 6, -6, 2);
        line(-6, 2, -2, 6, 2);
        line(-8, 8, -6, 6, 2.5);
        break;
    case Glyph::Flag:
        line(-6, -8, -6, 8, 1.8);
        poly({{-6, -7}, {0, -8}, {7, -6}, {6, -1}, {0, -2}, {-6, -1}});
        break;
    case Glyph::Question:
        img.curve(P(-4, -3), P(-4, -9), P(5, -9), P(4, -3), std::max(1.0, 2.4 * s), ink);
        img.curve(P(4, -3), P(3, 0), P(0, 0), P(0, 3), std::max(1.0, 2.4 * s), ink);
        disc(0, 6.5, 1.6);
        break;
    case Glyph::ZoomOut:
        ring(-1.5, -1.5, 5, 2);
        // The handle starts on the rim: 5 units along the diagonal from (-1.5, -1.5) is about (2,
        // 2).
        line(2, 2, 7, 7, 3);
        line(-4.5, -1.5, 1.5, -1.5, 1.8);
        break;
    case Glyph::Map:
        poly({{-8, -5}, {-3, -7}, {3, -5}, {8, -7}, {8, 5}, {3, 7}, {-3, 5}, {-8, 7}});
        // The folds and a coast, in the plate's light.
        img.line(P(-3, -6), P(-3, 6), std::max(1.0, 0.9 * s), Mix(ink, kPaper, 0.7));
        // The map is already filled with ink, so the lines on it need a colour mixed toward paper
        // to show.
        img.line(P(3, -6), P(3, 6), std::max(1.0, 0.9 * s), Mix(ink, kPaper, 0.7));
        img.curve(P(-6, -2), P(-2, 2), P(1, -4), P(6, 1), std::max(1.0, 1.1 * s), Mix(ink, kPaper, 0.85));
        break;
    case Glyph::Cannon:
        line(-7, 3, 6, -5, 3.4);
        disc(-2, 4, 3.6);
        break;
    case Glyph::Sleep:
        poly({{-7, -7}, {1, -7}, {1, -5}, {-4, 1}, {1, 1}, {1, 3}, {-7, 3}, {-7, 1}, {-2, -5}, {-7, -5}});
        poly({{2, 0}, {7, 0}, {7, 1.5}, {4, 5.5}, {7, 5.5}, {7, 7}, {2, 7}, {2, 5.5}, {5, 1.5}, {2, 1.5}});
        break;
    case Glyph::Star: {
        std::vector<Pt> v;
        for (int i = 0; i < 10; ++i) {
            // Starting at minus a quarter turn puts the first point at the top; steps of 36
            // degrees then alternate between the tips at 8 and the notches at 3.4.
            const double a = -kPi / 2 + i * kPi / 5, r = i % 2 == 0 ? 8 : 3.4;
            // The lower tips reach only about 6.5 below the centre against 8 above, so the star is
            // moved down by 0.6 to look centred.
            v.push_back(P(std::cos(a) * r, std::sin(a) * r + 0.6));
        }
        img.polygon(v, ink);
        break;
    }
    case Glyph::Book:
        poly({{-8, -5}, {-1, -3}, {-1, 7}, {-8, 5}});
        poly({{8, -5}, {1, -3}, {1, 7}, {8, 5}});
        break;
    case Glyph::Music:
        disc(-3, 5, 3);
        line(-0.5, 5, -0.5, -7, 1.6);
        poly({{-0.5, -7}, {6, -4}, {6, -1}, {-0.5, -4}});
        break;
    case Glyph::Speaker:
        poly({{-8, -2}, {-4, -2}, {1, -7}, {1, 7}, {-4, 2}, {-8, 2}});
        img.curve(P(4, -4), P(6, -2), P(6, 2), P(4, 4), std::max(1.0, 1.4 * s), ink);
        img.curve(P(6, -7), P(9, -3), P(9, 3), P(6, 7), std::max(1.0, 1.4 * s), ink);
        break;
    case Glyph::Plus:
        line(-6, 0, 6, 0, 3);
        line(0, -6, 0, 6, 3);
        break;
    case Glyph::Minus: line(-6, 0, 6, 0, 3); break;
    case Glyph::Rail:
        line(-4, -8, -4, 8, 1.6);
        line(4, -8, 4, 8, 1.6);
        // Gives four sleepers, at -6, -2, 2 and 6.
        for (int i = -6; i <= 6; i += 4) line(-7, i, 7, i, 1.6);
        break;
    case Glyph::Fort:
        poly({{-7, 8}, {-7, -6}, {-4, -6}, {-4, -3}, {-1.5, -3}, {-1.5, -6}, {1.5, -6}, {1.5, -3}, {4, -3}, {4, -6},
              {7, -6}, {7, 8}});
        break;
    case Glyph::Crown:
        poly({{-8, -4}, {-4, 0}, {0, -6}, {4, 0}, {8, -4}, {6, 5}, {-6, 5}});
        break;
    case Glyph::Coin:
        ring(0, 0, 6.5, 1.6);
        disc(0, 0, 3.5);
        break;
    case Glyph::Eye:
        img.shape(cx - 8 * s, cy - 5 * s, cx + 8 * s, cy + 5 * s,
                  [=](double x, double y) {
                      const double u = (x - cx) / (8 * s), v = (y - cy) / (5 * s);
                      // The lids are two parabolas meeting at the corners; halfway out the opening
                      // is still three quarters of its full height. The hole of 2.8 units leaves a
                      // clear ring round the pupil of 1.6 drawn next.
                      return std::abs(v) < 1 - u * u && std::hypot(x - cx, y - cy) > 2.8 * s;
                  },
                  [=](double, double) { return ink; });
        disc(0, 0, 1.6);
        break;
    case Glyph::Dot: disc(0, 0, 5); break;
    case Glyph::Handshake:
        ring(-2.5, 0, 4.5, 1.8);
        ring(2.5, 0, 4.5, 1.8);
        break;
    case Glyph::Ballot:
        // A voting box with a folded paper going into its slot.
        poly({{-7, -1}, {7, -1}, {7, 8}, {-7, 8}});
        line(-4, 1.5, 4, 1.5, 1.4);
        poly({{-3, -9}, {4, -7}, {2, 0}, {-5, -2}});
        break;
    case Glyph::Renew:
        // A coin inside an arrow that runs nearly round it: given again and again.
        for (int i = 0; i < 10; ++i) {
            // Ten chords of 30.6 degrees run clockwise from 27 to 333 degrees, and the gap left on
            // the right holds the arrowhead, whose base is centred on the arc's end near (6.2,
            // -3.2).
            const double a0 = kPi * (0.15 + 0.17 * i), a1 = kPi * (0.15 + 0.17 * (i + 1));
            line(std::cos(a0) * 7, std::sin(a0) * 7, std::cos(a1) * 7, std::sin(a1) * 7, 1.6);
        }
        poly({{4.2, -4.8}, {8.8, -1.4}, {7.2, 2.6}});
        disc(0, 0, 3.2);
        break;
    case Glyph::Flask:
        // A chemist's flask, half full: science and its inventions.
        line(-2, -8, -2, -3, 1.8);
        line(2, -8, 2, -3, 1.8);
        line(-2, -3, -7, 7, 1.8);
        line(2, -3, 7, 7, 1.8);
        line(-7, 7, 7, 7, 1.8);
        line(-3.5, -8, 3.5, -8, 1.8);
        // The upper corners lie on the glass: the walls run from 2 units out at -3 to 7 units out
        // at 7, which gives 4.5 at height 2.
        poly({{-4.5, 2}, {4.5, 2}, {7, 7}, {-7, 7}});
        break;
    case Glyph::Newspaper:
    case Glyph::Briefing: {
        // A printed sheet: its masthead and two columns of lines. The briefing's sheet stands
        // at the left with a question mark beside it: how to read the paper.
        const bool briefing = g == Glyph::Briefing;
        // The newspaper spans -7 to 7; the briefing's sheet spans -9 to 1, which leaves room for
        // the question mark from 4 onward.
        const double dx = briefing ? -4 : 0, half = briefing ? 5 : 7;
        line(dx - half, -8, dx + half, -8, 1.8);
        line(dx - half, 8, dx + half, 8, 1.8);
        line(dx - half, -8, dx - half, 8, 1.8);
        line(dx + half, -8, dx + half, 8, 1.8);
        poly({{dx - half + 2, -6}, {dx + half - 2, -6}, {dx + half - 2, -2.5}, {dx - half + 2, -2.5}});
        // Two rows come out, at 0.5 and 3.3; the next would be 6.1 and is past the limit.
        for (double y = 0.5; y <= 6; y += 2.8) {
            if (briefing) {
                line(dx - half + 2, y, dx + half - 2, y, 1.6);
            } else {
                line(dx - half + 2, y, dx - 1, y, 1.6);
                line(dx + 1, y, dx + half - 2, y, 1.6);
            }
        }
        if (briefing) {
            img.curve(P(4, -3), P(4, -9), P(11, -9), P(10, -3), std::max(1.0, 2.4 * s), ink);
            img.curve(P(10, -3), P(9.5, 0), P(7, 0), P(7, 3), std::max(1.0, 2.4 * s), ink);
            disc(7, 6.5, 1.6);
        }
        break;
    }
    case Glyph::Swords:
        // Two swords crossed: a battle.
        line(-6, 6, 6, -6, 2);
        line(-6, 2, -2, 6, 2);
        line(-8, 8, -6, 6, 2.5);
        // The second sword is the first with x negated, so a change to one has to be made to both.
        line(6, 6, -6, -6, 2);
        line(6, 2, 2, 6, 2);
        line(8, 8, 6, 6, 2.5);
        break;
    case Glyph::Chart:
        // Bars rising on their axes: the figures of the status report.
        line(-8, 7.5, 8, 7.5, 2.4);
        line(-7.5, 8, -7.5, -8, 2.4);
        // The bars share their foot at 7, and each top stands 4.5 units above the one before: 2,
        // -2.5, -7.
        poly({{-5, 7}, {-1.5, 7}, {-1.5, 2}, {-5, 2}});
        poly({{0, 7}, {3.5, 7}, {3.5, -2.5}, {0, -2.5}});
        poly({{5, 7}, {8.5, 7}, {8.5, -7}, {5, -7}});
        break;
    }
}

// Builds up the face, bevel, ink outline and symbols in that order, each over the last. A count
// above 1 sets the same symbol several times side by side in equal cells.
void ButtonFace(Image& img, double x0, double y0, double x1, double y1, bool pressed, Glyph g, Rgb face, int count) {
    const double h = y1 - y0, w = x1 - x0;
    // Raised, the face runs from light at the top to dark at the bottom. Pressed, both ends are
    // darker than the plain face and the top is the darker one, as if the upper edge shaded it.
    const Rgb top = pressed ? Scale(face, 0.8) : Lit(face, 0.4);
    const Rgb bottom = pressed ? Scale(face, 0.92) : Lit(face, -0.25);
    EachPixel(img, x0, y0, x1, y1, [&](int x, int y) {
        const double t = (y + 0.5 - y0) / h;
        const double grain = (Noise2(x / 3.0, y / 9.0, 71) - 0.5) * 0.06;
        img.paint(x, y, Scale(Mix(top, bottom, t), 1 + grain));
    });
    const int bevel = std::min(w, h) < 16 ? 1 : 2;
    // Set in by one pixel, because the ink outline drawn next takes the outermost one.
    Bevel(img, x0 + 1, y0 + 1, x1 - 1, y1 - 1, bevel, !pressed);
    InkBox(img, x0, y0, x1, y1);
    if (g == Glyph::None) return;
    const double shift = pressed ? 1 : 0;
    // The symbol is held by the height or by its share of the width, whichever is less. A button
    // 24 by 24 gives 12.4; one 40 wide and 24 high with three symbols gives 11.4, which is under
    // the limit for the light edge below.
    const double size = std::min(h * 0.62, count == 1 ? (w - 4) * 0.62 : (w - 4) * 0.95 / count);
    for (int i = 0; i < count; ++i) {
        // Each symbol sits in the middle of its cell: with a width of 60 and a count of 3 at 10,
        // 30 and 50.
        const double cx = x0 + w * (i + 0.5) / count + shift, cy = y0 + h / 2 + shift;
        // Engraved: a light edge below right of the dark cut.
        if (size >= 12) DrawGlyph(img, g, cx + 1, cy + 1, size, Lit(face, 0.6));
        DrawGlyph(img, g, cx, cy, size, pressed ? Rgb{30, 20, 12} : kInk);
    }
}

bool KeyedKind(const std::string& kind) {
    // Only the word before the first colon counts, so "strip:3" is judged as "strip"; without a
    // colon find gives npos and the whole string is taken. The match is exact, including case.
    const std::string word = kind.substr(0, kind.find(':'));
    return word == "keyed" || word == "strip" || word == "nations" || word == "commodity";
}

void Finish(const Image& img, const ArtRequest& r, Canvas& out) {
    MapOptions options;
    // A new kind drawn on the key has to be added to KeyedKind as well, or it will be mapped here
    // as an ordinary picture.
    options.keyed = KeyedKind(r.kind);
    MapToPalette(img, r.palette, out, options);
}

} // namespace kvtools::art::panel
