// The land battlefield's fortifications, drawn in 50 x 30 cells on the key over the field:
//
//   3815  earthworks (works level 1): for each piece p of the trench line, frame 3p the dug
//         floor behind the bank, 3p + 1 the bank's stretches toward the cells above, 3p + 2
//         the bank in front of the cell's own unit and its stretches toward the cells below;
//         frames 21..24 the joins, the parts of a neighbouring stretch that cross into a cell
//         of no earthworks of its own.
//   3816-3818  the town wall of fortification levels 2, 3 and 4: frame 0 an even row's wall
//         cell, 2 an odd row's, 1 the wall's overhang into the even-row cell right of it, 3
//         the gate's cell (an odd row's) with the gateway open between two towers.
//   3819  the engineers' dug segments along the sides of a hex: frame 0 the turned earth of
//         a first segment, frames 1..6 and 22..27 one side, 7..21 two sides.
//
// Every piece is cut from one drawing of the field: a cell's frame is that drawing seen
// through the cell's rectangle, so that stretches drawn by two cells meet without a seam.
// Rows are 30 pixels apart and odd rows stand half a cell to the right, so the six sides of
// a cell (0 upper right, 1 right, 2 lower right, 3 lower left, 4 left, 5 upper left) run
// between the corners below, which reach 10 pixels above and below the rectangle.

#include "art/Kit.h"
#include "art/Registry.h"
#include "art/Style.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace kvtools::art {

namespace {

constexpr int kCellW = 50, kCellH = 30;

// The corners of a cell's hex in its own pixels, corner k between sides k - 1 and k.
constexpr double kTip = 625.0 / 60.0; // how far the top and bottom corners stand out
const std::array<Pt, 6> kCorners{{{25, -kTip}, {50, kTip}, {50, kCellH - kTip}, {25, kCellH + kTip}, {0, kCellH - kTip}, {0, kTip}}};

// A stretch of bank from a to b in cell pixels.
struct Stretch {
    Pt a, b;
};

const Rgb kEarth{122, 92, 58}, kEarthLit{168, 136, 90}, kEarthDark{70, 50, 32}, kTurf{112, 132, 70}, kFloor{84, 64, 42};

// The nearest stretch to (x, y): its distance and the side of it (negative above).
struct Near {
    double distance = 1e9, across = 0;
};
Near Nearest(const std::vector<Stretch>& stretches, double x, double y) {
    Near n;
    for (const Stretch& s : stretches) {
        const double d = Image::SegmentDistance(s.a, s.b, x, y);
        if (d >= n.distance) continue;
        n.distance = d;
        // Which side: the normal of the stretch that points down the picture.
        double nx = -(s.b.y - s.a.y), ny = s.b.x - s.a.x;
        if (ny < 0 || (ny == 0 && nx < 0)) nx = -nx, ny = -ny;
        const double len = std::hypot(nx, ny);
        const double mx = (s.a.x + s.b.x) / 2, my = (s.a.y + s.b.y) / 2;
        n.across = len > 0 ? ((x - mx) * nx + (y - my) * ny) / len : y - my;
    }
    return n;
}

// A bank of earth along the stretches, `half` pixels either side: the crest catches the
// light and carries turf, the face toward the viewer lies in shade.
void PaintBank(Image& img, const std::vector<Stretch>& stretches, double half, int seed) {
    if (stretches.empty()) return;
    img.shape(0, 0, img.w(), img.h(),
              [&](double x, double y) {
                  const Near n = Nearest(stretches, x, y);
                  return n.distance < half * (0.85 + 0.3 * Noise2(x / 3.0, y / 3.0, seed));
              },
              [&](double x, double y) {
                  const Near n = Nearest(stretches, x, y);
                  const double t = std::clamp(n.across / half, -1.0, 1.0); // -1 the far foot, 1 the near foot
                  Rgb c = t < -0.2 ? Mix(kEarthLit, kEarth, (t + 1) / 0.8) : Mix(kEarth, kEarthDark, (t + 0.2) / 1.2);
                  if (t > -0.75 && t < -0.15 && Noise2(x / 2.0, y / 2.0, seed + 1) > 0.45) c = Mix(c, kTurf, 0.7);
                  return Scale(c, 0.92 + 0.16 * Noise2(x / 1.5, y / 1.5, seed + 2));
              });
}

// ---- 3815: the trench line of works-level-1 cells ----

// Where a cell's bank crosses it, and where the banks of its four diagonal neighbours do,
// in the cell's pixels.
constexpr Pt kBankPoint{25, 24};
constexpr Pt kUpLeft{0, -6}, kUpRight{50, -6}, kDownLeft{0, 54}, kDownRight{50, 54}, kLeft{-25, 24}, kRight{75, 24};

// Which diagonal neighbours piece p joins: odd-row pieces look left, even-row ones right.
struct Piece {
    bool up, down, toLeft;
};
constexpr std::array<Piece, 7> kPieces{{{false, true, false},  // 0: even row, lower right
                                         {true, true, true},    // 1: odd row, upper and lower left
                                         {true, false, false},  // 2: even row, upper right
                                         {false, true, true},   // 3: odd row, lower left
                                         {true, true, false},   // 4: even row, upper and lower right
                                         {true, false, true},   // 5: odd row, upper left
                                         {false, false, false}}}; // 6: a pit of its own

constexpr double kBankHalf = 8;

void PaintTrenchFrame(Image& img, int frame) {
    const int p = frame / 3, layer = frame % 3;
    const Piece& piece = kPieces[static_cast<std::size_t>(p)];
    const Pt up = piece.toLeft ? kUpLeft : kUpRight, down = piece.toLeft ? kDownLeft : kDownRight;
    std::vector<Stretch> ups, downs;
    if (piece.up) ups.push_back({kBankPoint, up});
    if (piece.down) downs.push_back({kBankPoint, down});
    const int seed = 3815;
    if (layer == 0) {
        // The floor the men stand on, dug behind the bank, with the spoil thrown forward.
        std::vector<Stretch> floor;
        auto raised = [](Pt q) { return Pt{q.x, q.y - 7}; };
        for (const Stretch& s : ups) floor.push_back({raised(s.a), raised(s.b)});
        for (const Stretch& s : downs) floor.push_back({raised(s.a), raised(s.b)});
        img.ellipse(kBankPoint.x, kBankPoint.y - 7, 19, 6, kFloor);
        img.shape(0, 0, img.w(), img.h(), [&](double x, double y) { return !floor.empty() && Nearest(floor, x, y).distance < 6; },
                  [&](double, double) { return kFloor; });
        img.texture(0, 0, img.w(), img.h(), 2, 0.12, seed + frame);
        return;
    }
    if (layer == 1) {
        PaintBank(img, ups, kBankHalf, seed);
        return;
    }
    // The parapet in front of the men, wide enough to hide the legs of a whole group.
    downs.push_back({{kBankPoint.x - 16, kBankPoint.y}, {kBankPoint.x + 16, kBankPoint.y}});
    if (p == 6) {
        // A redoubt of its own: the parapet's ends turn back round the pit.
        downs.push_back({{kBankPoint.x - 16, kBankPoint.y}, {kBankPoint.x - 19, kBankPoint.y - 9}});
        downs.push_back({{kBankPoint.x + 16, kBankPoint.y}, {kBankPoint.x + 19, kBankPoint.y - 9}});
    }
    PaintBank(img, downs, kBankHalf, seed);
}

// Joins: frame 21 and 23 an even-row cell whose left neighbour has earthworks with its
// lower-left (21) or upper-left (23) one; 22 and 24 an odd-row cell whose right neighbour
// has them with its lower-right (22) or upper-right (24) one.
void PaintJoin(Image& img, int frame) {
    const Stretch s = frame == 21   ? Stretch{kLeft, kDownLeft}
                      : frame == 23 ? Stretch{kLeft, kUpLeft}
                      : frame == 22 ? Stretch{kRight, kDownRight}
                                    : Stretch{kRight, kUpRight};
    PaintBank(img, {s}, kBankHalf, 3815);
}

// ---- 3816-3818: the town wall down the fortified column ----

// The wall runs straight down the right edge of the even rows' wall cells, which is the
// middle of the odd rows' ones; `x0` is where that line falls in the frame.
double WallHalf(int level) { return level == 2 ? 6 : level == 3 ? 8 : 10; }

void PaintWall(Image& img, double x0, int level) {
    const double half = WallHalf(level);
    const double left = x0 - half, right = x0 + half;
    const Rgb stone = level == 2 ? Rgb{132, 96, 60} : level == 3 ? Rgb{168, 160, 142} : Rgb{150, 144, 134};
    if (level == 2) {
        // A palisade of sharpened stakes on an earthen bank.
        img.rect(left, 0, right, kCellH, kEarth);
        for (int y = -2; y < kCellH; y += 4) {
            const double sx = left + 2;
            img.polygon({{sx, static_cast<double>(y)}, {sx + half * 1.4, y + 1.0}, {sx + half * 1.4, y + 3.0}, {sx, y + 3.5}},
                        [&](double x, double) { return Lit(stone, 0.4 - (x - sx) / (half * 2)); });
            img.disc(sx, y + 1.7, 1.6, Lit(stone, 0.6));
        }
        img.rect(right - 2, 0, right, kCellH, kEarthDark);
    } else {
        // Masonry: the lit face toward the attacker, the wall walk, the parapet behind.
        const double face = half * 0.7;
        img.shape(left, 0, right, kCellH, [](double, double) { return true; },
                  [&](double x, double y) {
                      if (x < left + face) {
                          const int course = static_cast<int>(std::floor(y / 4));
                          const double joint = std::fmod(x - left + (course % 2) * 3, 6.0);
                          const bool mortar = std::fmod(y, 4.0) < 0.9 || joint < 0.9;
                          return Lit(stone, mortar ? -0.3 : 0.35 - 0.2 * Hash(course, static_cast<int>((x - left) / 6)));
                      }
                      return Lit(stone, -0.05);
                  });
        // Merlons along the outer edge.
        for (int y = 0; y < kCellH; y += 6) img.rect(left - 2, y, left + 2, y + 3.5, Lit(stone, 0.5));
        img.rect(right - 2, 0, right, kCellH, Lit(stone, -0.55));
        if (level == 4) img.line({left + face, 0}, {left + face, kCellH}, 1.2, Lit(stone, -0.5));
    }
    img.texture(left - 2, 0, right, kCellH, 2, 0.06, 3816 + level);
    // The wall's shadow on the ground behind it, away from the light: every other pixel, as
    // a keyed picture cannot darken what lies under it.
    for (int y = 0; y < kCellH; ++y)
        for (int x = static_cast<int>(right); x < right + 4; ++x)
            if ((x - static_cast<int>(x0) + y + 64) % 2 == 0) img.paint(x, y, Rgb{34, 44, 26}, 1.0, true);
}

// The gate, in its odd-row cell: the wall stops either side of a gateway, which two gate
// towers flank (gate posts in a palisade), and the gate's two leaves stand open, swung back
// toward the defenders. Nothing is drawn in the gateway itself: the figure of a unit passing
// through shows there.
constexpr double kGateTop = 9, kGateBottom = 21;

void PaintGate(Image& img, int level) {
    const double x0 = kCellW / 2.0, half = WallHalf(level);
    Image wall(kCellW, kCellH);
    PaintWall(wall, x0, level);
    for (int y = 0; y < kCellH; ++y) {
        if (y >= kGateTop && y < kGateBottom) continue;
        for (int x = 0; x < kCellW; ++x)
            if (wall.alpha(x, y) > 0) img.paint(x, y, wall.at(x, y), wall.alpha(x, y));
    }
    const Rgb timber{110, 74, 40};
    // The leaves, hinged on the towers' inner corners, stand open along the sides of the way.
    for (const double hinge : {kGateTop + 1.5, kGateBottom - 1.5}) {
        const double toward = hinge < kCellH / 2.0 ? 1 : -1;
        img.line({x0 + half + 1, hinge}, {x0 + half + 9, hinge + toward * 1.5}, 3.4, style::kInk);
        img.line({x0 + half + 1, hinge}, {x0 + half + 9, hinge + toward * 1.5}, 2.0, Lit(timber, 0.3));
    }
    // Each tower or post stands on the wall's end, beside the gateway (toward -1 above it,
    // +1 below).
    for (const double toward : {-1.0, 1.0}) {
        const double edge = toward < 0 ? kGateTop : kGateBottom;
        if (level == 2) {
            // A gate post: a squared baulk standing proud of the stakes.
            const double t = std::min(edge, edge + toward * 7), b = std::max(edge, edge + toward * 7);
            img.rect(x0 - half - 1, t, x0 + half + 1, b, style::kInk);
            img.rect(x0 - half, t + 1, x0 + half, b - 1, Lit(timber, 0.1));
            img.rect(x0 - half, t + 1, x0, b - 1, Lit(timber, 0.45));
            continue;
        }
        // A tower a little broader than the wall, its lit side toward the attacker, its roof
        // a platform with a merlon at each corner.
        const Rgb stone = level == 3 ? Rgb{168, 160, 142} : Rgb{150, 144, 134};
        const double l = x0 - half - 3, r = x0 + half + 3;
        const double t = std::min(edge, edge + toward * 9) + 1, b = std::max(edge, edge + toward * 9) - 1;
        img.rect(l - 1, t - 1, r + 1, b + 1, style::kInk);
        img.rect(l, t, r, b, Lit(stone, -0.05));
        img.rect(l, t, l + 3, b, Lit(stone, 0.4));
        img.rect(r - 2, t, r, b, Lit(stone, -0.5));
        for (const double cx : {l + 1.5, r - 2.5})
            for (const double cy : {t + 1.5, b - 2.5}) img.rect(cx - 1.2, cy - 1.2, cx + 1.2, cy + 1.2, Lit(stone, 0.55));
    }
}

// ---- 3819: the engineers' segments along a side ----

Stretch SideOf(int side) {
    return {kCorners[static_cast<std::size_t>(side)], kCorners[static_cast<std::size_t>((side + 1) % 6)]};
}

// The sides of a segment frame: 1..6 and 22..27 one side, 7..21 two.
std::vector<int> SidesOfSegmentFrame(int frame) {
    if (frame >= 1 && frame <= 6) return {frame - 1};
    static constexpr int kSingle[6] = {25, 26, 27, 22, 23, 24};
    for (int s = 0; s < 6; ++s)
        if (kSingle[s] == frame) return {s};
    static constexpr int kPair[6][6] = {{0, 14, 10, 7, 20, 13}, {0, 0, 19, 17, 9, 21}, {0, 0, 0, 12, 16, 8},
                                        {0, 0, 0, 0, 18, 11},   {0, 0, 0, 0, 0, 15},   {0, 0, 0, 0, 0, 0}};
    for (int a = 0; a < 6; ++a)
        for (int b = a + 1; b < 6; ++b)
            if (kPair[a][b] == frame) return {a, b};
    return {};
}

void PaintSegmentFrame(Image& img, int frame) {
    if (frame == 0) {
        // Turned earth where the work began: clods scattered over the cell.
        Rng rng = Rng::Seeded(3819);
        for (int i = 0; i < 16; ++i) {
            const double x = 8 + rng.unit() * 34, y = 6 + rng.unit() * 20;
            img.ellipse(x, y, 1.5 + rng.unit() * 1.5, 1 + rng.unit(), Mix(kFloor, kEarthDark, rng.unit()));
        }
        return;
    }
    std::vector<Stretch> sides;
    for (const int s : SidesOfSegmentFrame(frame)) sides.push_back(SideOf(s));
    PaintBank(img, sides, 3.5, 3819);
}

// ---- The sheets ----

bool DrawWorksSheet(const ArtRequest& r, Canvas& out) {
    const int frames = r.width / kCellW;
    const int level = r.number - 3814; // 3815 also serves level 1, whose column is earthworks
    Image sheet(r.width, r.height);
    for (int f = 0; f < frames; ++f) {
        Image cell(kCellW, kCellH);
        if (r.number == 3819) {
            PaintSegmentFrame(cell, f);
        } else if (level <= 1) {
            if (f < 21) PaintTrenchFrame(cell, f);
            else if (f < 25) PaintJoin(cell, f);
        } else if (f < 3) {
            PaintWall(cell, f == 0 ? kCellW : f == 1 ? 0 : kCellW / 2.0, level);
        } else if (f == 3) {
            PaintGate(cell, level);
        }
        for (int y = 0; y < kCellH; ++y)
            for (int x = 0; x < kCellW; ++x)
                if (cell.alpha(x, y) > 0) sheet.paint(f * kCellW + x, y, cell.at(x, y), cell.alpha(x, y));
    }
    MapOptions o;
    o.keyed = true;
    o.dither = 14;
    MapToPalette(sheet, r.palette, out, o);
    return true;
}

} // namespace

KV_ART_FAMILY(Earthworks, 3815, 3819, DrawWorksSheet);

} // namespace kvtools::art
