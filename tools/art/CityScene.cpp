/*
 * Paints each building of the city screen in an oblique view and derives its lot, chimney feet,
 * ground plans and outline from the same numbers. DesignOf turns a building number into a Design
 * of blocks, chimneys, tanks and extras, and everything else reads that table, so moving a block
 * there moves it everywhere. Nothing sorts by depth while pixels are painted: later strokes cover
 * earlier ones, so order decides what hides what. DrawBuilding therefore goes from lot to rear
 * parts, front parts, extras and scaffolding, and inks the contour last. Picture y grows downward,
 * so a height is subtracted from the ground line.
 */
#include "art/CityScene.h"

#include "art/Style.h"

#include <cmath>
#include <vector>

namespace kvtools::art::city {

namespace {

using namespace style;

constexpr Rgb kBrick{160, 82, 58}, kStoneWall{200, 184, 150}, kSlate{86, 92, 108}, kTin{128, 132, 138};
constexpr Rgb kTimberWall{140, 100, 62}, kWindow{46, 48, 66}, kPaving{150, 140, 120};

// The roof also decides the front: DrawBlock leaves early for kPediment and kArched, which paint
// their own columns or doorway, while the other four go on to get rows of windows.
enum Roof { kFlat, kGable, kSawtooth, kCrenel, kPediment, kArched };

// A block standing with its front-left ground corner at (x, yb): w wide, h tall, dz deep.
struct Block {
    // Example: {8, 92, 62, 30, 28} has its front wall from x 8 to 70 and y 62 to 92, and its back
    // edge lies 16.8 to the right and 12.6 higher.
    double x, yb, w, h, dz;
    Roof roof;
    Rgb wall, top;
    // Both ends are inclusive. A block whose until is below 3 makes way for another at the next
    // stage.
    int from = 1, until = 3; // the stages it stands in
};

// The width w is that of the shaft at its top; the foot is 1.35 times as wide.
struct Stack { // a chimney from the ground at (x, yb) up to its top at (x, top)
    double x, yb, top, w;
    int from = 1;
};

struct Tank { // an upright cylinder
    double x, yb, r, h;
    int from = 1;
};

struct Design {
    std::vector<Block> blocks;
    std::vector<Stack> stacks;
    std::vector<Tank> tanks;
    // Values 1, 2 and 4 are compared whole, while 3 is tested as a mask and 8 is a bit that adds a
    // flag and brings the dome forward a stage. So 3 | 8 gives both dome and flag.
    int extra = 0; // a building's own touch: 1 ship on the slip, 2 rails, 3 dome, 4 flag
};

// Fills the area with 3 by 5 panes, dropping any that would cross x1 or y1; an area too small
// simply stays blank. From 12 to 67 by 66 to 88 at step 7 gives eight columns and two rows, since
// a third row at 84 would end at 89.
void Windows(Image& img, double x0, double x1, double y0, double y1, double step, Rgb wall, int seed) {
    for (double y = y0; y + 5 <= y1; y += 9)
        for (double x = x0; x + 3 <= x1; x += step) {
            // The hash takes the pane's position and the seed rather than a running random state,
            // so drawing other parts first doesn't change which panes are lit.
            const bool lit = Hash(static_cast<int>(x) + seed, static_cast<int>(y)) < 0.18;
            img.rect(x, y, x + 3, y + 5, lit ? Rgb{236, 196, 110} : kWindow);
            img.rect(x, y, x + 3, y + 1, Lit(wall, -0.5));
        }
}

// Works from the side wall and front through the plinth to the roof and windows. The texture goes
// on before the plinth and roof so that these stay even in tone.
void DrawBlock(Image& img, const Block& b, int seed) {
    const double dx = b.dz * kDepthX, dy = b.dz * kDepthY, x1 = b.x + b.w, yt = b.yb - b.h;
    const Rgb front = Lit(b.wall, 0.1), side = Lit(b.wall, -0.45);
    img.polygon({{x1, b.yb}, {x1 + dx, b.yb + dy}, {x1 + dx, yt + dy}, {x1, yt}}, side);
    img.rect(b.x, yt, x1, b.yb, front);
    img.texture(b.x, yt, x1 + dx, b.yb, 3, 0.05, seed);
    img.rect(b.x, b.yb - 2, x1, b.yb, Lit(b.wall, -0.3)); // the plinth
    const Rgb top = b.top;
    switch (b.roof) {
    case kFlat:
    case kCrenel:
        img.polygon({{b.x, yt}, {x1, yt}, {x1 + dx, yt + dy}, {b.x + dx, yt + dy}}, Lit(top, 0.3));
        // A merlon is drawn just where all 3 pixels fit, so the battlement never sticks out past
        // the right corner.
        if (b.roof == kCrenel)
            for (double x = b.x; x + 3 <= x1; x += 6) img.rect(x, yt - 4, x + 3, yt, front);
        break;
    case kGable: {
        // The ridge runs above half the depth. For dz 28 it rises 12.6 over that middle line,
        // which itself lies 6.3 above the front eaves; the cap of 14 takes hold at depths over
        // about 31.
        const double rise = std::min(b.dz * 0.45, 14.0);
        img.polygon({{b.x, yt}, {x1, yt}, {x1 + dx / 2, yt + dy / 2 - rise}, {b.x + dx / 2, yt + dy / 2 - rise}}, Lit(top, 0.35));
        img.polygon({{x1, yt}, {x1 + dx, yt + dy}, {x1 + dx / 2, yt + dy / 2 - rise}}, Lit(b.wall, -0.25));
        img.line({b.x + dx / 2, yt + dy / 2 - rise}, {x1 + dx / 2, yt + dy / 2 - rise}, 1, Lit(top, 0.8));
        break;
    }
    case kSawtooth: { // north-light sheds: steep glazed faces and sloping roofs, side by side
        // Teeth are about 14 pixels wide but must fill the wall exactly, so the count is rounded
        // down and the width worked out again: a wall of 62 gives 4 teeth of 15.5. At least two
        // keep the zigzag visible.
        const int teeth = std::max(2, static_cast<int>(b.w / 14));
        const double tw = b.w / teeth;
        img.polygon({{b.x, yt}, {x1, yt}, {x1 + dx, yt + dy}, {b.x + dx, yt + dy}}, Lit(top, 0.2));
        for (int i = 0; i < teeth; ++i) {
            const double x = b.x + i * tw;
            img.polygon({{x, yt}, {x + tw, yt}, {x + tw + dx, yt + dy}, {x + dx, yt + dy - 7}, {x, yt - 7}}, Lit(top, 0.45));
            img.polygon({{x, yt}, {x, yt - 7}, {x + dx, yt + dy - 7}, {x + dx, yt + dy}}, {120, 150, 170});
        }
        break;
    }
    case kPediment: { // a classical front: columns and a triangular gable facing us
        img.polygon({{b.x, yt}, {x1, yt}, {x1 + dx, yt + dy}, {b.x + dx, yt + dy}}, Lit(top, 0.3));
        img.polygon({{b.x - 2, yt}, {x1 + 2, yt}, {(b.x + x1) / 2, yt - b.w * 0.22}}, Lit(b.wall, 0.45));
        img.line({b.x - 2, yt}, {x1 + 2, yt}, 1.2, Lit(b.wall, -0.4));
        // The bound leaves room for a whole 3 pixel column inside the wall. On the university's 66
        // wide front this gives eight, from x 12 to 68.
        for (double x = b.x + 4; x < x1 - 3; x += 8) {
            img.rect(x, yt + 2, x + 3, b.yb - 2, Lit(b.wall, 0.6));
            img.rect(x + 2, yt + 2, x + 3, b.yb - 2, Lit(b.wall, -0.2));
        }
        return;
    }
    case kArched: { // a train shed: a barrel roof
        // Eleven strokes running back in depth make up the barrel. They start on a half ellipse as
        // wide as the wall and a quarter of that width high: 64 wide gives a rise of 16.
        for (int i = 0; i <= 10; ++i) {
            const double a = kPi * i / 10, ax = (b.x + x1) / 2 - std::cos(a) * b.w / 2, ay = yt - std::sin(a) * b.w * 0.25;
            img.line({ax, ay}, {ax + dx, ay + dy}, 2.2, Lit(top, std::cos(a) * -0.6 + 0.1));
        }
        // The front's arched end wall comes after the strokes and covers their near ends. The test
        // on u must stand before the square root, which would otherwise get a negative number.
        img.shape(b.x, yt - b.w * 0.25, x1, yt,
                  [&](double x, double y) {
                      const double u = (x - (b.x + x1) / 2) / (b.w / 2);
                      return std::abs(u) <= 1 && y >= yt - std::sqrt(1 - u * u) * b.w * 0.25;
                  },
                  [&](double, double) { return Lit(b.wall, 0.2); });
        img.disc((b.x + x1) / 2, yt - 2, b.w * 0.12, {150, 170, 180});
        img.rect(b.x + b.w * 0.3, b.yb - b.h * 0.75, x1 - b.w * 0.3, b.yb, kWindow);
        return;
    }
    }
    Windows(img, b.x + 4, x1 - 3, yt + 4, b.yb - 4, b.w > 60 ? 7 : 6, b.wall, seed);
}

void DrawStack(Image& img, const Stack& s) {
    // ChimneyFeet repeats this 1.35, so the two must change together. A stack of w 6 has a foot
    // 8.1 wide, 4.05 to each side.
    const double bw = s.w * 1.35;
    img.polygon({{s.x - bw / 2, s.yb}, {s.x - s.w / 2, s.top}, {s.x + s.w / 2, s.top}, {s.x + bw / 2, s.yb}},
                [&](double x, double) { return Lit(kBrick, x < s.x ? 0.35 : -0.35); });
    img.rect(s.x - s.w / 2 - 1, s.top, s.x + s.w / 2 + 1, s.top + 3, Lit(kWoodDark, -0.2));
    img.rect(s.x - s.w / 2 - 1, s.top + 6, s.x + s.w / 2 + 1, s.top + 7, Lit(kBrick, -0.5));
}

void DrawTank(Image& img, const Tank& t) {
    const Rgb metal{176, 170, 156};
    // The box reaches below the ground line by the depth of the rounded base, 3.85 for a radius of
    // 11; a box ending at yb would cut the curve off.
    img.shape(t.x - t.r, t.yb - t.h, t.x + t.r, t.yb + t.r * 0.35,
              [&](double x, double y) {
                  const double u = (x - t.x) / t.r;
                  if (std::abs(u) > 1) return false;
                  const double e = std::sqrt(1 - u * u) * t.r * 0.35;
                  return y >= t.yb - t.h && y <= t.yb + e;
              },
              [&](double x, double) { return Lit(metal, -(x - t.x) / t.r * 0.7 + 0.1); });
    img.ellipse(t.x, t.yb - t.h, t.r, t.r * 0.35, Lit(metal, 0.55));
    for (double y = t.yb - t.h + 5; y < t.yb; y += 6) img.line({t.x - t.r, y}, {t.x + t.r, y}, 0.6, Lit(metal, -0.4), 0.6);
}

// The designs: the numbers are pixels of the building's picture.
Design DesignOf(int building) {
    // List order matters where blocks share a ground line: the later one is painted over the
    // earlier, as with the steel mill's tall annex in front of its hall at 102.
    Design d;
    switch (building) {
    case 0: // textile mill, chimney at (129.5, 63.5)
        d.blocks = {{8, 92, 62, 30, 28, kSawtooth, kBrick, kSlate},
                    {84, 92, 44, 26, 20, kGable, kBrick, kSlate, 2},
                    {30, 70, 26, 20, 14, kGable, kBrick, kSlate, 3}};
        d.stacks = {{129.5, 95, 63.5, 6}};
        break;
    case 1: // clothing factory, chimney at (153.5, 93)
        d.blocks = {{8, 84, 70, 26, 24, kGable, kStoneWall, kSlate},
                    {88, 84, 24, 12, 14, kFlat, kBrick, kSlate},
                    {20, 62, 34, 14, 12, kGable, kStoneWall, kSlate, 2},
                    {56, 62, 20, 14, 12, kGable, kStoneWall, kSlate, 3}};
        d.stacks = {{153.5, 114, 93, 5}};
        break;
    case 2: // steel mill: the great stack at (152, 79) before the furnaces, a second at (194.5, 114)
        d.blocks = {{6, 102, 68, 32, 30, kGable, kTin, kTin},
                    {116, 102, 56, 34, 22, kFlat, kBrick, {70, 64, 60}},
                    {30, 70, 40, 16, 14, kGable, kTin, kTin, 3},
                    {6, 102, 30, 48, 18, kGable, kBrick, kSlate, 2}};
        d.stacks = {{152, 105, 79, 9}, {194.5, 135, 114, 5}};
        break;
    case 3: // factory: chimneys at (195.5, 98) and (163, 93.5)
        d.blocks = {{6, 102, 120, 34, 26, kGable, kBrick, kSlate},
                    {6, 102, 40, 52, 20, kGable, kBrick, kSlate, 2},
                    {80, 70, 28, 12, 10, kGable, kBrick, kSlate, 3}};
        d.stacks = {{195.5, 119, 98, 6}, {163, 114, 93.5, 4}};
        break;
    case 4: // lumber mill: the boiler chimneys at (150, 88) and (158, 116)
        d.blocks = {{6, 92, 78, 26, 24, kGable, kTimberWall, {110, 90, 70}},
                    {86, 92, 30, 16, 16, kFlat, kBrick, kSlate},
                    {20, 66, 40, 14, 12, kGable, kTimberWall, {110, 90, 70}, 2},
                    {62, 66, 18, 14, 10, kGable, kTimberWall, {110, 90, 70}, 3}};
        d.stacks = {{150, 109, 88, 5}, {158, 136, 116, 5}};
        break;
    case 5: // furniture factory, tall and narrow: chimneys at (111.5, 110.5) and (117.5, 157)
        // The first two entries stand on the same ground: the 40 high hall goes after stage 2 and
        // the 58 high one replaces it at stage 3.
        d.blocks = {{6, 132, 48, 40, 24, kGable, kBrick, kSlate, 1, 2},
                    {6, 132, 48, 58, 24, kGable, kBrick, kSlate, 3},
                    {70, 132, 34, 30, 18, kGable, kStoneWall, kSlate, 2}};
        d.stacks = {{111.5, 135, 110.5, 5}, {117.5, 167, 157, 5}};
        break;
    case 6: // oil refinery: stills and tanks, the flare stack at (162, 63)
        d.blocks = {{4, 84, 40, 18, 16, kFlat, kBrick, kSlate}};
        d.tanks = {{60, 84, 11, 22}, {86, 80, 9, 34}, {30, 62, 9, 14, 2}, {56, 56, 8, 12, 3}};
        d.stacks = {{162, 87, 63, 4}};
        break;
    case 7: // shipyard: a slipway with a hull on the stocks, a crane and the sheds
        d.blocks = {{6, 92, 56, 28, 26, kGable, kTimberWall, {100, 84, 70}},
                    {130, 92, 40, 24, 20, kGable, kTimberWall, {100, 84, 70}, 2}};
        d.extra = 1;
        break;
    case 8: // armory: a fortified arsenal
        d.blocks = {{10, 84, 70, 30, 24, kCrenel, kStoneWall, kStoneWall},
                    {82, 84, 24, 46, 16, kCrenel, kStoneWall, kStoneWall, 2},
                    {10, 84, 18, 44, 16, kCrenel, kStoneWall, kStoneWall, 3}};
        d.extra = 4;
        break;
    case 9: // trade school
        d.blocks = {{8, 84, 80, 30, 24, kGable, kBrick, kSlate}, {38, 54, 20, 14, 8, kGable, kBrick, kSlate}};
        break;
    case 10: // university: a classical front, a dome at the last stage
        d.blocks = {{8, 76, 66, 28, 22, kPediment, kStoneWall, kSlate},
                    {76, 76, 26, 22, 18, kGable, kStoneWall, kSlate, 2}};
        d.extra = 3;
        break;
    case 11: // power plant: the boiler house on the right of the lot, its stack at (204.5, 131) before it
        d.blocks = {{112, 114, 70, 36, 24, kGable, kBrick, kSlate}, {184, 114, 20, 22, 14, kFlat, kBrick, kSlate}};
        d.stacks = {{204.5, 152, 131, 7}};
        break;
    case 12: // cannery
        d.blocks = {{6, 64, 62, 22, 20, kGable, kBrick, kSlate}};
        d.stacks = {{80, 62, 18, 4}};
        break;
    case 13: // warehouse
        d.blocks = {{6, 64, 72, 30, 22, kGable, kTimberWall, kSlate}};
        break;
    case 14: // railyard: the train shed and the tracks
        d.blocks = {{10, 78, 64, 26, 26, kArched, kStoneWall, {110, 116, 122}},
                    {150, 78, 34, 18, 14, kGable, kBrick, kSlate, 2}};
        d.extra = 2;
        break;
    case 15: // the capital's hall
        d.blocks = {{20, 102, 110, 36, 24, kPediment, kStoneWall, kSlate},
                    {4, 102, 18, 28, 16, kFlat, kStoneWall, kSlate, 2},
                    {128, 102, 18, 28, 16, kFlat, kStoneWall, kSlate, 2}};
        d.extra = 3 | 8;
        break;
    }
    return d;
}

// The lot the building stands on: a paved parallelogram under its whole extent.
std::vector<Pt> LotCorners(const Design& d, double w, double h) {
    // Parts of all stages are counted, so the paving keeps its shape while the building grows.
    double x0 = 1e9, x1 = -1e9, yb = 0, dz = 0;
    for (const Block& b : d.blocks) x0 = std::min(x0, b.x), x1 = std::max(x1, b.x + b.w), yb = std::max(yb, b.yb), dz = std::max(dz, b.dz);
    for (const Tank& t : d.tanks) x0 = std::min(x0, t.x - t.r), x1 = std::max(x1, t.x + t.r), yb = std::max(yb, t.yb);
    // Chimneys widen the lot to the right but don't move its front edge, which is why one may
    // stand beyond it and need its own pad.
    for (const Stack& s : d.stacks) x1 = std::max(x1, s.x + s.w);
    yb = std::min(yb + 4, h - 1.0);
    x0 = std::max(x0 - 3, 1.0);
    // Leaves room for the slant, so that the back right corner stays inside too. The textile mill
    // wants 138.5, but in a picture 140 wide gets 122.2, and adding 16.8 brings the back corner to
    // 139.
    x1 = std::min(x1 + 3, w - 1.0 - dz * kDepthX);
    const double dx = dz * kDepthX, dy = dz * kDepthY;
    return {{x0, yb}, {x1, yb}, {x1 + dx, yb + dy - 6}, {x0 + dx, yb + dy - 6}};
}

void DrawLot(Image& img, const Design& d, double alpha = 1.0) {
    const std::vector<Pt> lot = LotCorners(d, img.w(), img.h());
    img.polygon(lot, [&](double x, double y) { return Mix(kPaving, kPaperShade, Fractal2(x / 5, y / 5, 77) * 0.5); }, alpha);
    img.line(lot[0], lot[1], 1, Lit(kPaving, -0.5), alpha);
}

void DrawExtra(Image& img, const Design& d, int stage) {
    const double W = img.w();
    if (d.extra == 1) { // a hull on the slipway, a sheerlegs crane beside it
        const double y = 80;
        img.polygon({{66, y - 18}, {150, y - 30}, {160, y - 28}, {150, y - 16}, {74, y - 6}}, {90, 60, 40});
        img.polygon({{66, y - 18}, {150, y - 30}, {160, y - 28}, {152, y - 25}, {70, y - 14}}, Lit({90, 60, 40}, 0.5));
        // The props' upper ends climb 0.12 per pixel, close to the slope of the keel, so they meet
        // the hull along its length.
        for (double x = 78; x < 150; x += 10) img.line({x, y - 8 - (x - 70) * 0.12}, {x, y + 6}, 1, kWoodDark);
        // The comma keeps both masts under the one condition.
        if (stage >= 2) img.line({100, y - 28}, {100, y - 62}, 1.2, kWoodDark), img.line({140, y - 33}, {140, y - 60}, 1.2, kWoodDark);
        img.line({162, y + 6}, {150, y - 60}, 1.6, kWoodDark);
        img.line({150, y - 60}, {122, y - 44}, 1.2, kWoodDark);
        img.line({122, y - 44}, {122, y - 30}, 0.7, kInk, 1.0, true);
    }
    if (d.extra == 2) { // tracks across the yard, a locomotive at stage 2
        for (const double y : {82.0, 70.0}) {
            img.line({0, y}, {W - 6, y - 8}, 1, {90, 80, 70});
            img.line({0, y + 4}, {W - 6, y - 4}, 1, {90, 80, 70});
        }
        if (stage >= 2) {
            img.rect(100, 58, 130, 68, {40, 44, 50});
            img.rect(122, 50, 132, 68, {40, 44, 50});
            img.rect(104, 52, 108, 58, {40, 44, 50});
            for (const double x : {106.0, 116.0, 126.0}) img.disc(x, 69, 3, {120, 40, 30});
        }
    }
    // Masking with 3 also lets 1 and 2 through, hence the two exclusions. Plain 3 shows the dome
    // from stage 3, while 3 | 8 shows it from stage 2.
    if (d.extra & 3 && d.extra != 1 && d.extra != 2 && stage >= (d.extra & 8 ? 2 : 3)) { // a dome on the roof
        double cx = 0, top = 1e9;
        // Centres the dome on the pediment block's roof, half its depth back. The university gives
        // cx 47.6 and top 43.05. A dome design needs such a block, or the starting values would
        // remain.
        for (const Block& b : d.blocks)
            if (b.roof == kPediment) cx = b.x + b.w / 2 + b.dz * kDepthX / 2, top = b.yb - b.h + b.dz * kDepthY / 2;
        img.rect(cx - 10, top - 6, cx + 10, top, kStoneWall);
        // The ellipse has half axes 11 and 14 around top - 6, but the box ends at top - 5, so
        // little more than its upper half shows above the drum.
        img.shape(cx - 11, top - 20, cx + 11, top - 5, [&](double x, double y) { return (x - cx) * (x - cx) / 121.0 + (y - top + 6) * (y - top + 6) / 196.0 <= 1; },
                  [&](double x, double) { return Lit({96, 140, 120}, (cx - x) / 11.0 * 0.7); });
        img.line({cx, top - 20}, {cx, top - 25}, 1, kInk);
    }
    if (d.extra == 4 || d.extra & 8) { // a flagstaff
        const double x = d.extra == 4 ? 50 : 74, y = d.extra == 4 ? 40 : 46;
        img.line({x, y}, {x, y - 22}, 1, kInk, 1.0, true);
        img.polygon({{x + 1, y - 22}, {x + 13, y - 19}, {x + 1, y - 15}}, {170, 40, 40});
    }
}

// Poles stand every 8 pixels, rails go up from the bottom every 9, and a brace fills every other
// bay where a whole bay fits.
void DrawScaffold(Image& img, double x0, double y0, double x1, double y1) {
    const Rgb pole{150, 118, 70};
    for (double x = x0; x <= x1; x += 8) img.line({x, y0}, {x, y1}, 1, pole, 1.0, true);
    for (double y = y1 - 2; y >= y0; y -= 9) img.line({x0 - 1, y}, {x1 + 1, y}, 1, Lit(pole, -0.3), 1.0, true);
    for (double x = x0; x + 8 <= x1; x += 16) img.line({x, y1}, {x + 8, y1 - 9}, 0.8, pole, 1.0, true);
}

} // namespace

void DrawBuilding(Image& img, int building, int stage, bool expanding) {
    const Design d = DesignOf(building);
    DrawLot(img, d);
    // Back to front: the blocks further back (smaller ground line) first; stacks behind the
    // blocks they rise from are drawn before them, those standing before the building after.
    std::vector<const Block*> order;
    // The nearest ground line among blocks standing at this stage. Chimneys at or behind it are
    // painted before the blocks, the rest after them.
    double front = 0;
    for (const Block& b : d.blocks)
        if (b.from <= stage && stage <= b.until) order.push_back(&b), front = std::max(front, b.yb);
    // The sort must be stable, because blocks with equal ground lines rely on their order in the
    // design.
    std::stable_sort(order.begin(), order.end(), [](const Block* a, const Block* b) { return a->yb < b->yb; });
    for (const Stack& s : d.stacks)
        if (s.from <= stage && s.yb <= front) DrawStack(img, s);
    // The split at 80 is a fixed ground line matched to the refinery's tanks: those at 56 and 62
    // go behind its block, those at 80 and 84 in front.
    for (const Tank& t : d.tanks)
        if (t.from <= stage && t.yb < 80) DrawTank(img, t);
    int seed = building * 10;
    for (const Block* b : order) DrawBlock(img, *b, ++seed);
    for (const Tank& t : d.tanks)
        if (t.from <= stage && t.yb >= 80) DrawTank(img, t);
    for (const Stack& s : d.stacks)
        if (s.from <= stage && s.yb > front) {
            // A stack standing off the lot rises from a boiler shed on a pad of its own.
            const double lot = front + 4;
            // Within the lot's 4 pixel front margin the chimney stands on the paving: the textile
            // mill's at 95 passes against 96. The clothing factory's at 114 against 88 goes on to
            // get a shed.
            if (s.yb <= lot) {
                DrawStack(img, s);
                continue;
            }
            constexpr double kShedW = 12, kShedH = 6, kShedDepth = 8;
            // Shifts the shed left when its slanted side would leave the picture. The factory's
            // chimney at 195.5 would put it at 189.5, but a width of 205 allows 186.2, and the pad
            // then ends exactly at 205.
            const double x = std::min(s.x - kShedW / 2, img.w() - 2 - kShedW - kShedDepth * kDepthX);
            const Block shed{x, s.yb, kShedW, kShedH, kShedDepth, kFlat, kBrick, kSlate};
            const double dx = kShedDepth * kDepthX, dy = kShedDepth * kDepthY;
            img.polygon({{x - 2, s.yb + 1}, {x + kShedW + 2, s.yb + 1}, {x + kShedW + 2 + dx, s.yb + 1 + dy}, {x - 2 + dx, s.yb + 1 + dy}},
                        Mix(kPaving, kPaperShade, 0.25));
            // The foot is raised to one pixel below the shed's front roof edge and painted first,
            // so the shed hides it and the shaft seems to come out of the roof.
            DrawStack(img, {s.x, s.yb - kShedH + 1, s.top, s.w, s.from});
            DrawBlock(img, shed, static_cast<int>(s.x));
        }
    DrawExtra(img, d, stage);
    if (expanding) // the next stage's new wing in scaffolding
        for (const Block& b : d.blocks)
            if (b.from == stage + 1 || (b.from <= stage && b.until == stage)) {
                // Marks either a wing that comes next or a block about to be replaced, such as the
                // furniture factory's hall at stage 2. The break keeps it to the first match, and
                // without a match nothing is added.
                DrawScaffold(img, b.x, b.yb - b.h - 4, b.x + b.w, b.yb);
                break;
            }
    // Has to come last, so that the contour takes in extras and scaffolding as well.
    img.outline(kInk);
}

// Lists every chimney whatever its stage, at its ground point in the design, even where
// DrawBuilding lifts the drawn foot into a shed.
std::vector<ChimneyFoot> ChimneyFeet(int building) {
    std::vector<ChimneyFoot> feet;
    for (const Stack& s : DesignOf(building).stacks) feet.push_back({s.x, s.yb, s.w * 1.35 / 2});
    return feet;
}

void DrawSite(Image& img, int building) {
    const Design d = DesignOf(building);
    DrawLot(img, d);
    // Seeded by the building number alone, so the piles don't depend on which sites were drawn
    // before.
    Rng rng(static_cast<std::uint32_t>(building + 1));
    for (const Block& b : d.blocks) {
        if (b.from > 1) continue;
        // Foundations: the footing of the walls and the first courses.
        const double dx = b.dz * kDepthX, dy = b.dz * kDepthY;
        img.polygon({{b.x, b.yb}, {b.x + b.w, b.yb}, {b.x + b.w + dx, b.yb + dy}, {b.x + dx, b.yb + dy}}, {120, 100, 80});
        img.rect(b.x, b.yb - 5, b.x + b.w, b.yb, Lit(b.wall, 0.1));
        img.polygon({{b.x + b.w, b.yb}, {b.x + b.w + dx, b.yb + dy}, {b.x + b.w + dx, b.yb + dy - 5}, {b.x + b.w, b.yb - 5}}, Lit(b.wall, -0.4));
        DrawScaffold(img, b.x + 2, b.yb - b.h * 0.6, b.x + b.w - 2, b.yb - 5);
        // Stacks of bricks and timber beside it.
        for (int i = 0; i < 3; ++i) {
            // The maximum keeps the range at 1 or more for walls of 14 pixels or less; a 62 wide
            // wall gives 48.
            const double x = b.x + 4 + rng.below(std::max(1, static_cast<int>(b.w) - 14)), y = b.yb + 2;
            img.rect(x, y - 4, x + 8, y, i % 2 ? kBrick : Rgb{190, 160, 110});
        }
    }
    img.outline(kInk);
}

bool DrawOutline(Image& img, int building, int stage) {
    // Draws on a scratch image of the same size, since the lot is clamped to the picture and
    // another size could shift its edges.
    Image scene(img.w(), img.h());
    const bool inBackground = building == 9 || building == 12 || building == 13;
    // Buildings 9, 12 and 13 have no empty lot stage here, so stage 0 is raised to 1 and shows the
    // building itself.
    if (stage == 0 && !inBackground) DrawLot(scene, DesignOf(building));
    else DrawBuilding(scene, building, std::max(stage, 1));
    for (int y = 0; y < img.h(); ++y)
        for (int x = 0; x < img.w(); ++x)
            if (scene.alpha(x, y) >= 0.5) img.paint(x, y, kInk, 1.0, true);
    // The first pixel's colour stands for "outside": keep the corner clear.
    return img.alpha(0, 0) < 0.5;
}

// Pass the picture's own width and height; the clamping depends on them, and other values may give
// a lot that differs from the painted one.
std::vector<Pt> LotOf(int building, int w, int h) { return LotCorners(DesignOf(building), w, h); }

std::vector<std::vector<Pt>> FirstWallsOf(int building) {
    std::vector<std::vector<Pt>> walls;
    for (const Block& b : DesignOf(building).blocks) {
        if (b.from > 1) continue;
        const double dx = b.dz * kDepthX, dy = b.dz * kDepthY;
        // Corners run front left, front right, back right, back left, the same order as the lot
        // and the footing in DrawSite.
        walls.push_back({{b.x, b.yb}, {b.x + b.w, b.yb}, {b.x + b.w + dx, b.yb + dy}, {b.x + dx, b.yb + dy}});
    }
    return walls;
}

Image ReachOf(int building) {
    // The number indexes the table directly, so it must be from 0 to 15.
    const Size size = kPictureSizes[building];
    Image all(size.w, size.h);
    // A stage with its expansion's scaffolding shows all that stage shows and the scaffolding.
    for (int stage = 1; stage <= 3; ++stage) DrawBuilding(all, building, stage, true);
    // The stages pile up on one image without clearing, and the site joins them because its brick
    // and timber piles reach below the walls' ground line. Just the covered area is meaningful,
    // not the colours.
    DrawSite(all, building);
    return all;
}

} // namespace kvtools::art::city
