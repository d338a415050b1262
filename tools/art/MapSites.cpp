// What the close-up map stands on its tiles: towns by level and the national capital, railway
// depots, harbours, forts, the army figures of a town's garrison and the owners' colour
// swatches. A town fills the middle of its tile; the fort takes the upper left, the depot
// the right and the harbour the lower right, so that all of them can stand on one tile
// together, with the garrison's figure on the lower left.

#include "Gen.h"
#include "art/Registry.h"
#include "art/Style.h"

#include <cmath>
#include <string>

namespace kvtools::art {

namespace {

namespace st = style;

constexpr Rgb kWall{226, 210, 176};
constexpr Rgb kRoof{164, 70, 48};
constexpr Rgb kSlate{96, 100, 116};
constexpr Rgb kStone{176, 166, 146};
constexpr Rgb kCoat{62, 72, 104};
constexpr Rgb kSkin{222, 176, 140};
constexpr Rgb kGlow{255, 224, 96};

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

void Depot(Image& img, bool connected) {
    Image g(64, 64);
    g.rect(40, 38, 62, 40, st::kWoodDark);                  // the platform
    House(g, 42, 37, 14, 7, kSlate, 4);                   // the station
    g.rect(44, 27, 54, 29, st::kWoodDark);                  // the sign board
    if (connected) {
        // An engine at the platform with its smoke.
        g.rect(44, 46, 58, 52, {46, 48, 54});
        g.rect(54, 42, 59, 52, {46, 48, 54});
        g.rect(45, 43, 47, 46, {46, 48, 54});
        g.disc(47, 53, 2, st::kInk);
        g.disc(55, 53, 2, st::kInk);
        g.disc(46, 40, 2, {150, 146, 140}, 0.8);
        g.disc(49, 37.5, 2.6, {150, 146, 140}, 0.7);
    } else {
        // Stacked sleepers and rails waiting for the line.
        for (int k = 0; k < 3; ++k) g.rect(44 + k, 50 - k * 2, 58 - k, 52 - k * 2, k % 2 ? Rgb{60, 58, 62} : st::kWood);
    }
    Stamp(img, g);
}

void Harbour(Image& img, bool depot) {
    Image g(64, 64);
    g.rect(34, 54, 63, 58, Lit(kStone, 0.1));               // the quay
    g.rect(56, 44, 59, 58, Lit(kStone, -0.2));              // the mole
    // A crane.
    g.line({40, 54}, {40, 40}, 1.4, st::kWood, 1.0, true);
    g.line({40, 40}, {48, 44}, 1.2, st::kWood, 1.0, true);
    g.line({48, 44}, {48, 50}, 0.6, st::kInk, 1.0, true);
    g.rect(46.5, 50, 49.5, 52, st::kWoodDark);
    // A moored ship's hull and masts.
    g.polygon({{44, 60}, {62, 60}, {60, 63.5}, {46, 63.5}}, st::kWoodDark);
    g.line({50, 60}, {50, 46}, 0.9, st::kInk, 1.0, true);
    g.line({56, 60}, {56, 49}, 0.9, st::kInk, 1.0, true);
    if (depot) House(g, 26, 53, 9, 6, kSlate, 3.5);
    Stamp(img, g);
}

void Fort(Image& img, int level) {
    Image g(64, 64);
    const double cx = 13, cy = 15, r = 7 + level * 2.2;
    std::vector<Pt> star;
    for (int i = 0; i < 10; ++i) {
        const double a = kPi * i / 5 - kPi / 2, rr = i % 2 == 0 ? r : r * 0.62;
        star.push_back({cx + rr * std::cos(a), cy + rr * 0.75 * std::sin(a)});
    }
    g.polygon(star, [&](double x, double y) { return Lit(kStone, ((cx - x) + (cy - y)) / r * 0.5); });
    for (std::size_t i = 0; i < star.size(); ++i) g.line(star[i], star[(i + 1) % star.size()], 0.8, st::kInk, 1.0, true);
    g.rect(cx - 2.5, cy - 4, cx + 2.5, cy + 1, Lit(kWall, 0.1)); // the keep
    if (level >= 1) g.line({cx + 3, cy + 3}, {cx + 8, cy + 1}, 1.4, st::kInk, 1.0, true); // a gun
    if (level >= 2) Flag(g, cx, cy - 4, 9, {170, 40, 34});
    Stamp(img, g);
}

// The garrison's figure: from a lone sentry to a colour party with a field gun. Highlighted
// figures glow instead of their ink line.
void Army(Image& img, int size, bool lit) {
    Image g(18, 38);
    const double foot = 36.5, h = 24 + size * 2; // the figure's height
    const double cx = 8;
    const double head = foot - h;
    g.rect(cx - 2, foot - h * 0.42, cx - 0.3, foot, {44, 44, 60});       // legs
    g.rect(cx + 0.3, foot - h * 0.42, cx + 2, foot, {44, 44, 60});
    g.rect(cx - 3, foot - h * 0.8, cx + 3, foot - h * 0.4, kCoat);      // coat
    g.rect(cx - 3, foot - h * 0.8, cx - 1.5, foot - h * 0.4, Lit(kCoat, 0.4));
    g.rect(cx - 3, foot - h * 0.55, cx + 3, foot - h * 0.5, st::kPaper); // belt
    g.disc(cx, head + 4, 2.4, kSkin);                                    // head
    g.rect(cx - 2.6, head + 0.4, cx + 2.6, head + 2.6, kCoat);           // cap
    g.line({cx + 4, foot - h * 0.4}, {cx + 4, head}, 1.0, st::kWoodDark, 1.0, true); // rifle
    if (size >= 2) Flag(g, cx - 4.5, foot - 2, h + 1, {236, 228, 208});
    if (size >= 3) {
        g.rect(cx + 3, foot - 4, cx + 9.5, foot - 2, {58, 58, 60});
        g.disc(cx + 5, foot - 1.5, 1.8, st::kWoodDark);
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
// shaded on its lower and right edges, with its corners cut to the key.
bool DrawSwatches(const ArtRequest& r, Canvas& out) {
    for (int i = 0; i < 8; ++i) {
        const std::uint8_t face = Named(r.palette, "nation " + std::to_string(i));
        const std::uint8_t shade = Named(r.palette, "nation " + std::to_string(i) + " shade");
        for (int y = 0; y < 5 && y < r.height; ++y)
            for (int x = 0; x < 7 && i * 7 + x < r.width; ++x)
                out.set(i * 7 + x, y, (x == 0 || x == 6) && (y == 0 || y == 4) ? kKeyIndex : x == 6 || y == 4 ? shade : face);
    }
    return true;
}

} // namespace

KV_ART_FAMILY(MapTowns, 550, 562, DrawSite);
KV_ART_FAMILY(MapArmyFigures, 570, 577, DrawSite);
KV_ART_FAMILY(MapSwatches, 580, 580, DrawSwatches);

} // namespace kvtools::art
