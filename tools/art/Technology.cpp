// The inventions: one engraved subject per technology 0..28, drawn on a 64 x 64 design grid
// at any scale, and the pictures that show it: the purchase book's buttons (the subject on a
// plate, raised and pushed in) and the history window's small framed picture. (The new
// invention's announcement paints the invention at work: Inventions.cpp.)
//
// Picture numbers: the book's button 2303 + 2 t (its pushed-in look the next number); the
// history picture 2372 + t.

#include "art/Panels.h"

#include <cmath>

namespace kvtools::art {

namespace {

using namespace style;

const Rgb kIron{92, 94, 102}, kSteel{146, 152, 162}, kCopper{184, 110, 60}, kWheat{214, 182, 92},
    kCotton{242, 238, 226}, kRed{164, 48, 36}, kBlack{40, 38, 42}, kGlow{250, 150, 50}, kLeaf{86, 120, 58},
    kWool{236, 228, 208}, kHay{206, 178, 96}, kEarth{128, 100, 66};

// The subject painter: design units of 64 to the picture's pixels.
struct Subject {
    Image& img;
    double x0, y0, s;
    Pt P(double x, double y) const { return {x0 + x * s, y0 + y * s}; }
    std::vector<Pt> Ps(std::initializer_list<Pt> pts) const {
        std::vector<Pt> v;
        for (const Pt& p : pts) v.push_back(P(p.x, p.y));
        return v;
    }
    // A box lit from the left like a cylinder or a face turned to the light.
    void box(double ax, double ay, double bx, double by, Rgb c, bool round = false) {
        const Pt a = P(ax, ay), b = P(bx, by);
        img.polygon({a, {b.x, a.y}, b, {a.x, b.y}}, [=](double x, double) {
            const double u = (x - a.x) / std::max(1.0, b.x - a.x);
            return round ? Lit(c, 0.55 - 1.3 * std::abs(u - 0.3)) : Lit(c, 0.25 - 0.4 * u);
        });
    }
    void poly(std::initializer_list<Pt> pts, Rgb c) {
        const auto v = Ps(pts);
        double top = 1e9, bottom = -1e9;
        for (const Pt& p : v) top = std::min(top, p.y), bottom = std::max(bottom, p.y);
        img.polygon(v, [=](double x, double y) { return Lit(c, 0.3 - 0.5 * (y - top) / std::max(1.0, bottom - top) - 0.002 * x * 0); });
    }
    void disc(double cx, double cy, double r, Rgb c) {
        const Pt p = P(cx, cy);
        const double rr = r * s;
        img.shape(p.x - rr, p.y - rr, p.x + rr, p.y + rr, [=](double x, double y) { return std::hypot(x - p.x, y - p.y) <= rr; },
                  [=](double x, double y) { return Lit(c, Facing((x - p.x) / rr, (y - p.y) / rr) * 0.6); });
    }
    void ellipse(double cx, double cy, double rx, double ry, Rgb c) {
        const Pt p = P(cx, cy);
        img.ellipse(p.x, p.y, rx * s, ry * s, c);
    }
    void line(double ax, double ay, double bx, double by, double w, Rgb c) {
        img.line(P(ax, ay), P(bx, by), std::max(1.0, w * s), c);
    }
    void ring(double cx, double cy, double r, double w, Rgb c) {
        const Pt p = P(cx, cy);
        panel::Ring(img, p.x, p.y, r * s, std::max(1.0, w * s), c);
    }
    // A spoked wheel.
    void wheel(double cx, double cy, double r, Rgb c, int spokes = 8) {
        ring(cx, cy, r - 1, 2, c);
        for (int i = 0; i < spokes; ++i) {
            const double a = i * kPi / spokes * 2;
            line(cx, cy, cx + std::cos(a) * (r - 1), cy + std::sin(a) * (r - 1), 1, c);
        }
        disc(cx, cy, r * 0.22, c);
    }
};

void Ship(Subject& d, Rgb hull, int masts, int funnels, int turrets, bool sails) {
    d.poly({{4, 44}, {60, 44}, {56, 54}, {10, 54}}, hull);
    d.box(4, 44, 60, 46, Lit(hull, 0.4));
    if (turrets > 0) d.box(18, 38, 46, 44, Lit(hull, 0.2));
    for (int i = 0; i < turrets; ++i) {
        const double x = i == 0 ? 12 : 50;
        d.box(x - 5, 38, x + 5, 44, kSteel, true);
        d.line(x + (i == 0 ? -4 : 4), 40, x + (i == 0 ? -12 : 12), 40, 1.5, kIron);
    }
    for (int i = 0; i < funnels; ++i) {
        const double x = 28 + i * 9;
        d.box(x - 2.5, 24, x + 2.5, 44, i == 0 && funnels == 1 ? kBlack : kSteel, true);
        d.box(x - 2.5, 24, x + 2.5, 27, kBlack);
    }
    for (int m = 0; m < masts; ++m) {
        const double x = 16 + m * 16;
        d.line(x, 44, x, 6 + m % 2 * 3, 1.4, kWoodDark);
        if (sails)
            for (int k = 0; k < 3; ++k) {
                const double top = 9 + k * 11 + m % 2 * 3, half = 8 - k * 0.5;
                d.poly({{x - half + 1, top}, {x + half - 1, top}, {x + half + 1, top + 9}, {x - half - 1, top + 9}}, kCotton);
            }
    }
    if (sails) d.poly({{48, 12}, {62, 44}, {48, 42}}, kCotton); // the jib
}

void Rifle(Subject& d, bool open) {
    d.poly({{4, 36}, {20, 32}, {24, 38}, {8, 46}}, kWood);       // the stock
    d.box(20, 32, 34, 38, kWood);                                 // the fore-end's start
    d.box(22, 30, 60, 33, kIron, true);                          // the barrel
    d.box(34, 33, 56, 36, kWood);                                 // the fore-end
    if (open) {
        d.box(18, 26, 24, 31, kSteel);                            // the breech block lifted
        d.line(24, 29, 30, 24, 1.5, kSteel);
        d.box(8, 24, 16, 27, kBrass, true);                       // a cartridge
    }
    d.line(22, 38, 24, 44, 1.2, kIron);                           // the trigger guard
}

void Derrick(Subject& d, Rgb c) {
    d.line(18, 56, 30, 4, 2, c);
    d.line(42, 56, 30, 4, 2, c);
    for (int i = 1; i < 5; ++i) {
        const double y = 56 - i * 11, half = 12 * (y - 4) / 52;
        d.line(30 - half, y, 30 + half, y, 1.2, c);
        d.line(30 - half, y, 30 + half * 0.8, y - 11, 0.9, c);
    }
}

void PaintSubject(Image& img, int tech, double x0, double y0, double size) {
    Subject d{img, x0, y0, size / 64.0};
    switch (tech) {
    case 0: // Land clearing: a stump with the axe in it, the felled trunk.
        d.box(8, 48, 58, 56, kWood, true);
        d.disc(58, 52, 4, Lit(kWood, 0.5));
        d.box(22, 34, 38, 50, kWood, true);
        d.ellipse(30, 34, 8, 2.5, Lit(kWood, 0.7));
        d.line(30, 34, 44, 16, 2, kWoodDark);
        d.poly({{26, 30}, {34, 28}, {34, 38}, {28, 36}}, kSteel);
        break;
    case 1: // Iron working: the anvil, a bar glowing on it, the hammer raised.
        d.poly({{10, 30}, {50, 30}, {56, 26}, {56, 34}, {44, 38}, {40, 48}, {20, 48}, {18, 38}, {10, 36}}, kIron);
        d.box(16, 48, 44, 54, kIron);
        d.box(22, 26, 42, 30, kGlow);
        d.line(44, 8, 30, 22, 2.4, kWood);
        d.poly({{38, 4}, {50, 10}, {46, 16}, {34, 10}}, kIron);
        break;
    case 2: // Crop rotation: three fields in turn, grain, roots and clover.
        d.poly({{4, 52}, {24, 20}, {36, 20}, {26, 52}}, kWheat);
        d.poly({{26, 52}, {36, 20}, {46, 20}, {46, 52}}, kEarth);
        d.poly({{46, 52}, {46, 20}, {56, 20}, {62, 52}}, kLeaf);
        for (int i = 0; i < 5; ++i) d.line(10 + i * 10, 52, 26 + i * 5, 20, 0.8, Scale(kEarth, 0.7));
        break;
    case 3: // The cotton gin: a box with its crank, cotton going in at the top.
        d.box(12, 26, 48, 54, kWood);
        d.box(14, 30, 46, 34, kWoodDark);
        d.wheel(50, 40, 9, kIron, 6);
        d.line(50, 40, 58, 30, 1.5, kIron);
        for (int i = 0; i < 4; ++i) d.disc(18 + i * 8, 22 - (i % 2) * 3, 4.5, kCotton);
        break;
    case 4: Ship(d, kBlack, 3, 0, 0, true); break; // the clipper
    case 5: // Deep shaft mining: the head frame with its wheel, a tub of coal.
        d.line(20, 56, 32, 10, 2.4, kWoodDark);
        d.line(44, 56, 32, 10, 2.4, kWoodDark);
        d.line(24, 40, 40, 40, 1.5, kWoodDark);
        d.wheel(32, 12, 7, kIron);
        d.line(32, 12, 32, 56, 0.8, kInk);
        d.poly({{44, 44}, {60, 44}, {58, 54}, {46, 54}}, kIron);
        d.disc(52, 43, 5, kBlack);
        break;
    case 6: // The steam sawmill: the round blade through a log, the engine's chimney.
        d.box(48, 8, 54, 40, kRed, true);
        d.box(4, 40, 62, 56, kWood, true);
        d.disc(30, 34, 16, kSteel);
        for (int i = 0; i < 16; ++i) {
            const double a = i * kPi / 8;
            d.poly({{30 + std::cos(a) * 15, 34 + std::sin(a) * 15},
                    {30 + std::cos(a + 0.2) * 19, 34 + std::sin(a + 0.2) * 19},
                    {30 + std::cos(a + 0.35) * 15, 34 + std::sin(a + 0.35) * 15}},
                   kSteel);
        }
        d.disc(30, 34, 3, kIron);
        break;
    case 7: // Selective breeding: a heavy-fleeced ram.
        d.box(16, 42, 20, 56, kBlack);
        d.box(40, 42, 44, 56, kBlack);
        d.ellipse(30, 36, 20, 12, kWool);
        for (int i = 0; i < 6; ++i) d.disc(14 + i * 6.5, 27 + (i % 2) * 2, 5, kWool);
        d.ellipse(54, 30, 6, 5, kBlack);
        d.ring(50, 28, 3.5, 1.5, kHay);
        break;
    case 8: // The power loom: its frame, the warp, the cloth rolling off, the drive wheel.
        d.box(8, 14, 12, 56, kWood);
        d.box(44, 14, 48, 56, kWood);
        d.box(8, 12, 48, 17, kWood);
        for (int i = 0; i < 9; ++i) d.line(14 + i * 3.5, 17, 14 + i * 3.5, 40, 0.6, kCotton);
        d.box(12, 40, 44, 46, kCotton, true);
        d.wheel(54, 40, 9, kIron, 6);
        break;
    case 9: // The screw propeller on its shaft.
        d.box(2, 30, 30, 34, kSteel, true);
        for (int i = 0; i < 3; ++i) {
            const double a = -kPi / 2 + i * 2 * kPi / 3;
            const double cx = 38 + std::cos(a) * 11, cy = 32 + std::sin(a) * 14;
            d.poly({{38, 32}, {cx + std::cos(a + 1.4) * 6, cy + std::sin(a + 1.4) * 6}, {38 + std::cos(a) * 22, 32 + std::sin(a) * 26},
                    {cx - std::cos(a + 1.4) * 4, cy - std::sin(a + 1.4) * 4}},
                   kBrass);
        }
        d.disc(38, 32, 5, kBrass);
        break;
    case 10: // The seed drill: the hopper on its wheels, the coulters, the seed falling.
        d.poly({{10, 18}, {52, 18}, {46, 32}, {16, 32}}, kWood);
        d.wheel(12, 42, 11, kWoodDark);
        d.wheel(50, 42, 11, kWoodDark);
        for (int i = 0; i < 5; ++i) d.line(20 + i * 6, 32, 19 + i * 6, 52, 1, kIron);
        d.line(4, 26, 10, 24, 1.5, kWood);
        break;
    case 11: // The rifled barrel: a rifle, and the muzzle seen end on with its grooves.
        Rifle(d, false);
        d.disc(46, 16, 10, kIron);
        d.disc(46, 16, 5, kBlack);
        for (int i = 0; i < 6; ++i) {
            const double a = i * kPi / 3;
            d.line(46 + std::cos(a) * 5, 16 + std::sin(a) * 5, 46 + std::cos(a + 0.6) * 8, 16 + std::sin(a + 0.6) * 8, 1, kSteel);
        }
        break;
    case 12: // The portable steam engine: a boiler on wheels, its chimney and flywheel.
        d.box(10, 26, 48, 40, kIron, true);
        d.box(12, 8, 17, 26, kBlack, true);
        d.box(44, 20, 54, 40, kIron);
        d.wheel(22, 46, 9, kWoodDark);
        d.wheel(48, 46, 9, kWoodDark);
        d.wheel(32, 18, 7, kRed, 6);
        break;
    case 13: Rifle(d, true); break; // the breech loader
    case 14: // The percussion cap: a lock with its hammer over the nipple, the caps beside.
        d.poly({{6, 26}, {50, 26}, {56, 32}, {50, 38}, {6, 38}}, kSteel);
        d.box(34, 18, 40, 26, kIron);
        d.poly({{12, 26}, {20, 10}, {28, 10}, {22, 16}, {20, 26}}, kIron);
        for (int i = 0; i < 4; ++i) d.box(12 + i * 10, 46, 18 + i * 10, 52, kCopper, true);
        break;
    case 15: Ship(d, kBlack, 1, 1, 0, false); d.box(22, 36, 42, 44, kIron); break; // the ironclad
    case 16: // Ring spinning: a row of spindles with their bobbins on a frame.
        d.box(4, 44, 60, 50, kWood);
        for (int i = 0; i < 6; ++i) {
            const double x = 9 + i * 9.2;
            d.line(x, 44, x, 14, 1, kSteel);
            d.ellipse(x, 32, 3.5, 9, kCotton);
            d.ring(x, 40, 3, 0.8, kBrass);
        }
        d.box(4, 10, 60, 13, kIron);
        break;
    case 17: // The mechanical reaper: its great wheel, the reel and the cutter in the grain.
        for (int i = 0; i < 10; ++i) d.line(34 + i * 3, 56, 33 + i * 3, 30, 1, kWheat);
        d.box(8, 50, 60, 53, kSteel);
        d.wheel(22, 40, 14, kIron);
        d.ring(44, 26, 10, 1.2, kWood);
        for (int i = 0; i < 4; ++i) d.line(44 + std::cos(i * kPi / 4) * 10, 26 + std::sin(i * kPi / 4) * 10,
                                           44 - std::cos(i * kPi / 4) * 10, 26 - std::sin(i * kPi / 4) * 10, 1, kWood);
        break;
    case 18: // Grafted orchards: a fruit tree, the graft bound on its trunk.
        d.box(28, 30, 36, 58, kWood, true);
        d.box(27, 42, 37, 45, kHay);
        d.disc(32, 22, 20, kLeaf);
        d.disc(20, 28, 10, kLeaf);
        d.disc(44, 28, 10, kLeaf);
        for (int i = 0; i < 7; ++i) d.disc(16 + Hash(i, 18) * 32, 10 + Hash(i, 81) * 26, 2.6, kRed);
        break;
    case 19: // Oil drilling: the wooden derrick over its well, a barrel.
        Derrick(d, kWood);
        d.box(44, 42, 58, 58, kWood, true);
        d.box(44, 46, 58, 48, kIron);
        d.box(44, 52, 58, 54, kIron);
        break;
    case 20: // Winter fodder: a haystack round its pole and a fork.
        d.line(30, 2, 30, 20, 1.2, kWoodDark);
        d.poly({{8, 56}, {10, 36}, {20, 18}, {40, 18}, {50, 36}, {52, 56}}, kHay);
        for (int i = 0; i < 5; ++i) d.line(12 + i * 2, 52 - i * 8, 48 - i * 2, 52 - i * 8, 0.7, Scale(kHay, 0.75));
        d.line(52, 58, 60, 20, 1.4, kWood);
        break;
    case 21: Ship(d, kSteel, 2, 2, 2, false); break; // the steel battleship
    case 22: // The machine gun: a cluster of barrels on a wheeled carriage.
        d.box(20, 22, 60, 30, kIron, true);
        d.box(14, 20, 30, 34, kBrass);
        d.line(18, 34, 6, 54, 2, kWood);
        d.wheel(26, 44, 11, kWoodDark);
        break;
    case 23: // Dynamite: a bundle of sticks, its fuse burning.
        for (int i = 0; i < 3; ++i) d.box(16 + i * 10, 24, 25 + i * 10, 56, kRed, true);
        d.box(14, 34, 48, 37, kEarth);
        d.img.curve(d.P(30, 24), d.P(30, 14), d.P(42, 18), d.P(46, 8), std::max(1.0, d.s), kInk);
        d.disc(46, 8, 3.5, kGlow);
        break;
    case 24: // The triple expansion engine: three cylinders, small to large, over the crank.
        d.box(4, 48, 60, 56, kIron);
        d.box(8, 26, 20, 48, kSteel, true);
        d.box(23, 22, 39, 48, kSteel, true);
        d.box(42, 18, 60, 48, kSteel, true);
        for (const double x : {14.0, 31.0, 51.0}) d.box(x - 1, 10, x + 1, 22, kBrass);
        break;
    case 25: // Smokeless powder: a breech-loading field gun firing in clear air, its shell.
        d.box(22, 26, 60, 32, kIron, true);
        d.poly({{14, 30}, {30, 30}, {26, 40}, {4, 54}, {2, 50}}, kWood);
        d.wheel(26, 42, 12, kWoodDark);
        d.poly({{46, 48}, {58, 48}, {62, 51}, {58, 54}, {46, 54}}, kBrass);
        break;
    case 26: // Rotary drilling: the steel derrick, its turning table and the bit.
        Derrick(d, kSteel);
        d.box(20, 50, 40, 55, kIron);
        d.poly({{48, 36}, {56, 36}, {56, 50}, {52, 58}, {48, 50}}, kSteel);
        for (int i = 0; i < 3; ++i) d.line(48, 40 + i * 4, 56, 38 + i * 4, 0.8, kIron);
        break;
    case 27: // The steam turbine: the rotor with its rings of blades, half its casing.
        d.box(2, 30, 62, 34, kSteel, true);
        for (int i = 0; i < 6; ++i) {
            const double x = 14 + i * 6.5, r = 8 + i * 2;
            d.box(x, 32 - r, x + 4, 32 + r, kBrass, true);
        }
        d.poly({{10, 32}, {10, 14}, {54, 6}, {54, 32}}, Mix(kIron, kPaperShade, 0.3));
        break;
    case 28: // Oil cracking: the still's column, its tanks and pipes.
        d.box(10, 8, 22, 56, kSteel, true);
        for (int i = 0; i < 5; ++i) d.box(9, 14 + i * 8, 23, 15 + i * 8, kIron);
        d.box(30, 36, 46, 56, kSteel, true);
        d.ellipse(38, 36, 8, 2.5, Lit(kSteel, 0.5));
        d.box(48, 42, 60, 56, kRed, true);
        d.line(22, 14, 38, 14, 1.4, kIron);
        d.line(38, 14, 38, 36, 1.4, kIron);
        d.line(46, 44, 48, 44, 1.4, kIron);
        break;
    default: break;
    }
}

// The subject alone, outlined in ink, laid over the picture; with its shadow on the ground.
void LaySubject(Image& img, int tech, double x0, double y0, double size, bool hatch) {
    img.ellipse(x0 + size * 0.5, y0 + size * 0.9, size * 0.44, size * 0.05, kInk, 0.3);
    Image fig(img.w(), img.h());
    PaintSubject(fig, tech, x0, y0, size);
    if (hatch) {
        // The engraver's shading: fine diagonal strokes over the subject, stronger to the
        // lower right away from the light.
        for (int y = 0; y < img.h(); ++y)
            for (int x = 0; x < img.w(); ++x)
                if (fig.alpha(x, y) > 0.5 && (x + y) % 4 == 0) {
                    const double away = ((x - x0) + (y - y0)) / (2 * size);
                    fig.paint(x, y, kInk, Smooth(0.45, 1.0, away) * 0.5);
                }
    }
    fig.outline(kInk, size > 150 ? 2 : 1);
    img.over(fig);
}

// The subjects that are ships stand on the sea, the others on land.
bool AtSea(int tech) { return tech == 4 || tech == 15 || tech == 21; }

// A landscape in wash: the sky pale to the horizon, the ground (or sea) hatched.
void Landscape(Image& img, double x0, double y0, double x1, double y1, int seed, bool sea) {
    const double horizon = y0 + (y1 - y0) * 0.66;
    img.shape(x0, y0, x1, horizon, [](double, double) { return true; },
              [=](double x, double y) {
                  return Mix(Mix({166, 188, 198}, {240, 226, 192}, (y - y0) / (horizon - y0)), kPaper, 0.3 * Fractal2(x / 60, y / 20, seed));
              });
    img.shape(x0, horizon, x1, y1, [](double, double) { return true; },
              [=](double x, double y) {
                  const double v = Fractal2(x / 40, y / 12, seed + 1);
                  return sea ? Mix(kShallows, kSea, v) : Mix(Mix(kFields, kGrass, v), kHills, 0.3);
              });
    for (double y = horizon + 3; y < y1 - 1; y += 3) img.line({x0 + 1, y}, {x1 - 1, y}, 1, kInk, 0.1 + 0.12 * (y - horizon) / (y1 - horizon));
}

// 2305-2360: the purchase book's buttons, the subject on a plate; odd numbers pushed in.
bool DrawBookButton(const ArtRequest& r, Canvas& out) {
    const int tech = (r.number - 2303) / 2;
    const bool pressed = r.kind != "button";
    const double w = r.width, h = r.height, d = pressed ? 1 : 0;
    Image img(r.width, r.height);
    panel::ButtonFace(img, 0, 0, w, h, pressed, panel::Glyph::None, panel::kPaperLight);
    LaySubject(img, tech, 7 + d, 6 + d, 50, false);
    panel::Finish(img, r, out);
    return true;
}

// 2373-2400: the history window's picture of technology 1..28, a small framed engraving.
bool DrawHistoryPicture(const ArtRequest& r, Canvas& out) {
    const int tech = r.number - 2372;
    const double w = r.width, h = r.height;
    Image img(r.width, r.height);
    Landscape(img, 0, 0, w, h, r.number, AtSea(tech));
    LaySubject(img, tech, 5, 4, 50, false);
    panel::BrassFrame(img, 0, 0, w, h, 3);
    panel::Finish(img, r, out);
    return true;
}

} // namespace

KV_ART_FAMILY(TechnologyBookButtons, 2305, 2360, DrawBookButton);
KV_ART_FAMILY(TechnologyHistoryPictures, 2373, 2400, DrawHistoryPicture);

} // namespace kvtools::art
