// What the close-up map stands on its tiles: towns by level and the national capital, railway
// depots, harbours, forts, the army figures of a town's garrison and the owners' colour
// swatches. A town fills the middle of its tile; the fort takes the upper left, the depot
// the right and the harbour the lower right, so that all of them can stand on one tile
// together, with the garrison's figure on the lower left.

#include "Gen.h"
#include "art/MapStyle.h"
#include "art/Registry.h"
#include "art/Style.h"

#include <cmath>
#include <string>

namespace kvtools::art {

namespace {

namespace st = style;
using namespace map;

constexpr Rgb kCoat{62, 72, 104};

// A house seen from the front and a little above: a lit wall, its shaded side and the roof.
void House(Image& img, double x, double y, double w, double h, Rgb roof, double roofH = -1) {
    if (roofH < 0) roofH = w * 0.55;
    const double side = w * 0.35;
    img.rect(x, y - h, x + w, y, Lit(kWall, 0.2));
    img.polygon({{x + w, y - h}, {x + w + side, y - h - side * 0.5}, {x + w + side, y - side * 0.5}, {x + w, y}},
                Lit(kWall, -0.45));
    img.polygon({{x - 0.5, y - h}, {x + w / 2, y - h - roofH}, {x + w + 0.5, y - h}}, Lit(roof, 0.25));
    img.polygon({{x + w / 2, y - h - roofH}, {x + w / 2 + side, y - h - roofH - side * 0.5},
                 {x + w + side, y - h - side * 0.5}, {x + w + 0.5, y - h}},
                Lit(roof, -0.35));
    for (double wx = x + 1.5; wx + 1 < x + w; wx += 3) img.rect(wx, y - h * 0.65, wx + 1, y - h * 0.35, st::kInk);
}

void Spire(Image& img, double x, double y) {
    img.rect(x - 2.5, y - 12, x + 2.5, y, Lit(kStone, 0.3));
    img.rect(x + 2.5, y - 12, x + 4, y, Lit(kStone, -0.4));
    img.polygon({{x - 3, y - 12}, {x + 0.5, y - 22}, {x + 4.5, y - 12}}, kSlate);
    img.line({x + 0.5, y - 22}, {x + 0.5, y - 25}, 0.8, st::kInk, 1.0, true);
}

void Chimney(Image& img, double x, double y) {
    img.rect(x, y - 18, x + 3, y, {140, 60, 44});
    img.rect(x - 0.5, y - 19, x + 3.5, y - 17.5, st::kInk);
    for (int k = 0; k < 4; ++k) img.disc(x + 3 + k * 3.2, y - 21 - k * 2.2, 1.6 + k * 0.5, {120, 116, 110}, 0.7);
}

void Flag(Image& img, double x, double y, double h, Rgb cloth) {
    img.line({x, y}, {x, y - h}, 0.9, st::kInk, 1.0, true);
    img.polygon({{x + 0.5, y - h}, {x + 7, y - h + 1.5}, {x + 0.5, y - h + 4}}, cloth);
}

// The finished group: outlined in ink so that it reads on any ground.
void Stamp(Image& img, Image& group, Rgb line = st::kInk) {
    group.outline(line, 1);
    img.over(group);
}

void Town(Image& img, int level) {
    Image g(64, 64);
    struct Spot {
        double x, y, w, h;
        int lvl;
    };
    // Back rows first; each house appears from the level given.
    const Spot houses[] = {{20, 30, 7, 6, 2},  {36, 28, 8, 6, 1},  {28, 34, 9, 7, 0},  {14, 40, 8, 6, 1},
                           {40, 38, 9, 7, 0},  {24, 46, 10, 7, 0}, {44, 48, 8, 6, 2},  {12, 50, 7, 5, 2},
                           {32, 52, 9, 6, 1}};
    for (const Spot& s : houses)
        if (level >= s.lvl) House(g, s.x, s.y, s.w, s.h, (static_cast<int>(s.x) / 4) % 3 == 0 ? kSlate : kRoof);
    if (level >= 1) Spire(g, 31, 27);
    if (level >= 2) Chimney(g, 48, 34);
    Stamp(img, g);
}

void Capital(Image& img, Rgb banner) {
    Image g(64, 64);
    // The city wall in a wide ring, then the houses and the domed palace.
    std::vector<Pt> wall;
    for (int i = 0; i <= 32; ++i) {
        const double a = kPi * i / 32;
        wall.push_back({32 - 27 * std::cos(a), 52 - 8 * std::sin(a)});
    }
    for (std::size_t i = 1; i < wall.size(); ++i) g.line(wall[i - 1], wall[i], 2.2, Lit(kStone, -0.1));
    for (const Pt p : {wall[0], wall[8], wall[16], wall[24], wall[32]}) g.rect(p.x - 2.5, p.y - 6, p.x + 2.5, p.y + 1, kStone);
    const double row[][4] = {{10, 42, 7, 6}, {50, 42, 7, 6}, {14, 52, 8, 6}, {42, 54, 9, 7}, {24, 56, 9, 6}};
    for (const auto& h : row) House(g, h[0], h[1], h[2], h[3], kRoof);
    // The palace: a lit front, colonnade, dome and flag.
    g.rect(19, 30, 45, 46, Lit(kWall, 0.3));
    g.polygon({{45, 30}, {49, 28}, {49, 44}, {45, 46}}, Lit(kWall, -0.45));
    for (double x = 21; x < 44; x += 3) g.rect(x, 35, x + 1, 46, Lit(kStone, -0.2));
    g.polygon({{18, 30}, {32, 24}, {46, 30}}, Lit(kStone, 0.2));
    g.shape(24, 10, 40, 25, [](double x, double y) { return (x - 32) * (x - 32) / 64 + (y - 24) * (y - 24) / 110 <= 1 && y <= 24; },
            [](double x, double) { return Lit({110, 140, 120}, (32 - x) / 8 * 0.7); });
    Flag(g, 32, 13.5, 10, banner);
    Stamp(img, g);
}

void Engine(Image& g, double x, double y) {
    // A small tank engine seen from the side, facing left: boiler, cab, chimney, red wheels.
    g.rect(x, y - 5, x + 9, y - 1.5, {52, 84, 60});                 // boiler
    g.rect(x, y - 5, x + 9, y - 4, Lit({52, 84, 60}, 0.5));
    g.rect(x + 8, y - 9, x + 12.5, y - 1.5, {52, 84, 60});          // cab
    g.rect(x + 8.8, y - 8, x + 11.8, y - 6, st::kPaper);            // its window
    g.rect(x + 7.5, y - 10, x + 13, y - 9, st::kInk);               // its roof
    g.rect(x + 1.2, y - 9, x + 3, y - 5, st::kInk);                 // chimney
    g.rect(x - 1, y - 2, x + 13, y - 1, st::kInk);                  // running plate
    for (const double wx : {x + 2.5, x + 6.5, x + 10.5}) g.disc(wx, y, 1.7, {170, 46, 36});
    g.disc(x + 2, y - 12, 1.8, {200, 196, 188}, 0.85);              // steam
    g.disc(x - 1, y - 14, 2.4, {200, 196, 188}, 0.7);
}

void Depot(Image& img, bool connected) {
    Image g(64, 64);
    // The station: a long building under a slate roof, a platform and a length of track.
    House(g, 40, 38, 16, 7, kSlate, 4);
    g.rect(38, 38, 62, 40, Lit(kStone, -0.1));                      // the platform
    g.rect(36, 44.5, 63, 45.5, {64, 60, 62});                       // rails
    g.rect(36, 42.5, 63, 43.3, {64, 60, 62});
    for (double x = 37; x < 63; x += 3) g.rect(x, 42, x + 1.2, 46, st::kWood, 0.9);
    if (connected) {
        Engine(g, 44, 44);
    } else {
        // Sleepers and rails stacked ready for the line.
        for (int k = 0; k < 3; ++k) g.rect(46 + k, 52 - k * 2, 60 - k, 53.6 - k * 2, k % 2 ? Rgb{72, 70, 74} : st::kWood);
    }
    Stamp(img, g);
}

void Harbour(Image& img, bool depot) {
    Image g(64, 64);
    // A basin of water behind a stone quay, a crane, and a brig alongside.
    g.rect(34, 53, 64, 64, st::kSea);
    for (double y = 56; y < 64; y += 3) g.line({37, y}, {62, y}, 0.6, st::kSeaDeep, 0.8);
    g.rect(30, 49, 63, 53, Lit(kStone, 0.15));
    g.rect(30, 53, 63, 54.5, Lit(kStone, -0.5));
    for (double x = 40; x < 62; x += 7) g.rect(x, 48, x + 1.5, 49.5, st::kInk); // bollards
    g.line({34, 49}, {34, 38}, 1.4, st::kWoodDark, 1.0, true);                   // the crane
    g.line({34, 39}, {41, 42}, 1.2, st::kWoodDark, 1.0, true);
    g.line({41, 42}, {41, 46}, 0.6, st::kInk, 1.0, true);
    g.rect(39.8, 46, 42.2, 48, st::kWood);
    const double hull = 61;
    g.polygon({{44, hull - 3.5}, {62, hull - 3.5}, {60, hull}, {46, hull}}, st::kWoodDark);
    for (const double mx : {49.0, 57.0}) {
        g.line({mx, hull - 3.5}, {mx, hull - 19}, 0.9, st::kInk, 1.0, true);
        for (const double top : {hull - 17.5, hull - 11.5})
            g.polygon({{mx - 2.8, top}, {mx + 2.8, top}, {mx + 2.4, top + 4.5}, {mx - 2.4, top + 4.5}}, st::kPaper);
    }
    if (depot) House(g, 18, 49, 9, 6, kSlate, 3.5);
    Stamp(img, g);
}

void Fort(Image& img, int level) {
    Image g(64, 64);
    // A star fort of earth and stone: bastions, its parade inside, and guns and a flag as it
    // grows.
    const double cx = 15, cy = 16, r = 9 + level * 2.5;
    std::vector<Pt> star, inner;
    for (int i = 0; i < 10; ++i) {
        const double a = kPi * i / 5 - kPi / 2, rr = i % 2 == 0 ? r : r * 0.6;
        star.push_back({cx + rr * std::cos(a), cy + rr * 0.72 * std::sin(a)});
        inner.push_back({cx + rr * 0.62 * std::cos(a), cy + rr * 0.62 * 0.72 * std::sin(a)});
    }
    g.polygon(star, [&](double x, double y) { return Lit({150, 140, 104}, ((cx - x) + (cy - y)) / r * 0.7); });
    g.polygon(inner, Lit({170, 160, 120}, -0.2));
    for (std::size_t i = 0; i < star.size(); ++i) g.line(star[i], star[(i + 1) % star.size()], 0.9, st::kInk, 1.0, true);
    House(g, cx - 3, cy + 2, 6, 4, kSlate, 2.5); // the barracks
    for (int k = 0; k < level; ++k) {
        const Pt p = star[static_cast<std::size_t>(2 * (k + 1) + 2) % star.size()];
        g.line({p.x, p.y}, {p.x + 3, p.y + 1}, 1.5, st::kInk, 1.0, true); // a gun on a bastion
    }
    if (level >= 2) Flag(g, cx, cy - 3, 11, {170, 40, 34});
    Stamp(img, g);
}

// The garrison's figure: a tent for a garrison alone, then a soldier, a colour party and a
// colour party with a field gun as the army grows. Highlighted figures glow instead of their
// ink line.
void Army(Image& img, int size, bool lit) {
    Image g(18, 38);
    const Rgb trousers{150, 52, 44}, belt{236, 230, 212};
    if (size == 0) {
        g.polygon({{2, 36}, {9, 22}, {16, 36}}, Lit(st::kPaper, 0.1));
        g.polygon({{9, 22}, {16, 36}, {11, 36}}, Lit(st::kPaper, -0.4));
        g.polygon({{8, 36}, {9.5, 29}, {11, 36}}, st::kInk);
        g.line({9, 22}, {9, 18}, 0.9, st::kInk, 1.0, true);
        g.polygon({{9.3, 18}, {14, 19.2}, {9.3, 20.5}}, {170, 40, 34});
    } else {
        const double top = size >= 2 ? 10 : 6; // room above for the colours
        if (size >= 2) {
            g.line({3, 36}, {3, 1}, 1.0, st::kWoodDark, 1.0, true);
            g.polygon({{3.5, 1.5}, {11, 2.5}, {10.5, 7.5}, {3.5, 8}}, {236, 228, 208});
            g.polygon({{3.5, 4.2}, {10.8, 4.6}, {10.7, 6}, {3.5, 6.2}}, {170, 40, 34});
        }
        const double cx = 9;
        g.rect(cx - 2.8, top + 21, cx - 0.4, top + 26.5, trousers);       // legs
        g.rect(cx + 0.4, top + 21, cx + 2.8, top + 26.5, Lit(trousers, -0.3));
        g.rect(cx - 3, top + 26.5, cx - 0.2, top + 28, st::kInk);         // boots
        g.rect(cx + 0.2, top + 26.5, cx + 3, top + 28, st::kInk);
        g.polygon({{cx - 4, top + 10}, {cx + 4, top + 10}, {cx + 3.5, top + 21.5}, {cx - 3.5, top + 21.5}},
                  [&](double x, double) { return Lit(kCoat, (cx - x) / 4 * 0.5); });
        g.line({cx - 3.5, top + 10.5}, {cx + 3, top + 18}, 0.9, belt);    // crossbelts
        g.line({cx + 3.5, top + 10.5}, {cx - 3, top + 18}, 0.9, belt);
        g.rect(cx - 3.6, top + 18, cx + 3.6, top + 19.2, belt);
        g.disc(cx, top + 7.2, 2.8, kSkin);                                 // head
        g.rect(cx - 2.8, top + 2, cx + 2.8, top + 5.4, kCoat);             // kepi
        g.rect(cx - 3.4, top + 5, cx + 2, top + 5.9, st::kInk);
        g.line({cx + 4.5, top + 23}, {cx + 4.8, top - 2}, 1.1, st::kWoodDark, 1.0, true); // rifle
        g.line({cx + 4.8, top - 2}, {cx + 4.9, top - 5}, 0.6, {200, 200, 206}, 1.0, true);
        if (size >= 3) {
            g.rect(0.5, 33, 9, 34.5, {56, 56, 60});                      // a field gun at his feet
            g.disc(6, 35, 2.4, st::kWoodDark);
            g.disc(6, 35, 1.0, st::kWood);
        }
    }
    g.outline(lit ? kGlow : st::kInk, 1);
    img.over(g);
}

bool DrawSite(const ArtRequest& r, Canvas& out) {
    const int n = r.number;
    Image img(r.width, r.height);
    if (n == 550) Capital(img, {170, 40, 34});
    else if (n >= 551 && n <= 553) Town(img, n - 551);
    else if (n == 554 || n == 555) Depot(img, n == 554);
    else if (n == 556 || n == 557) Harbour(img, n == 556);
    else if (n >= 560 && n <= 562) Fort(img, n - 560);
    else if (n >= 570 && n <= 577) Army(img, (n - 570) / 2, (n - 570) % 2 == 1);
    else return false;
    MapToPalette(img, r.palette, out, {true, 16.0, {}});
    return true;
}

// The owners' swatches: great powers 0..6, then the one colour of every minor nation, each
// shaded on its lower and right edges. The map copies a swatch whole, without a key, so only
// the strip's last pixel is the key that a strip must carry.
bool DrawSwatches(const ArtRequest& r, Canvas& out) {
    for (int i = 0; i < 8; ++i) {
        const std::uint8_t face = NationEntry(r.palette, i);
        const std::uint8_t shade = NationShadeEntry(r.palette, i);
        for (int y = 0; y < 5 && y < r.height; ++y)
            for (int x = 0; x < 7 && i * 7 + x < r.width; ++x)
                out.set(i * 7 + x, y, x == 6 || y == 4 ? shade : face);
    }
    out.set(r.width - 1, r.height - 1, kKeyIndex);
    return true;
}

} // namespace

KV_ART_FAMILY(MapTowns, 550, 562, DrawSite);
KV_ART_FAMILY(MapArmyFigures, 570, 577, DrawSite);
KV_ART_FAMILY(MapSwatches, 580, 580, DrawSwatches);

} // namespace kvtools::art
