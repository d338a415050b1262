// The civilians on the close-up map: each kind at work, at work highlighted (the blink of the
// selected unit) and idle, and the frames of their work animations. A figure stands a little
// below the middle of its tile, about 30 pixels tall, dressed and equipped for its trade, so
// that the kinds tell apart at a glance; the tool swings through the animation's frames.

#include "art/MapStyle.h"
#include "art/Registry.h"
#include "art/Style.h"

#include <array>
#include <cmath>

namespace kvtools::art {

namespace {

namespace st = style;
using namespace map;


enum class Trade { kEngineer, kFarmer, kMiner, kProspector, kDeveloper, kForester, kRancher, kDriller, kFisherman };

struct Dress {
    Rgb coat, trousers, hat;
    int hatShape; // 0 cap, 1 broad brim, 2 helmet, 3 top hat, 4 straw hat
};

Dress DressOf(Trade t) {
    switch (t) {
    case Trade::kEngineer: return {{58, 70, 110}, {70, 62, 56}, {58, 70, 110}, 0};
    case Trade::kFarmer: return {{200, 186, 150}, {92, 82, 60}, {214, 186, 110}, 4};
    case Trade::kMiner: return {{92, 80, 68}, {60, 56, 54}, {110, 100, 84}, 2};
    case Trade::kProspector: return {{140, 96, 56}, {86, 74, 60}, {110, 80, 50}, 1};
    case Trade::kDeveloper: return {{44, 44, 52}, {80, 76, 80}, {30, 30, 34}, 3};
    case Trade::kForester: return {{70, 104, 58}, {88, 70, 48}, {84, 64, 40}, 1};
    case Trade::kRancher: return {{160, 60, 44}, {84, 88, 110}, {150, 120, 80}, 1};
    case Trade::kDriller: return {{70, 90, 120}, {70, 90, 120}, {60, 60, 60}, 0};
    case Trade::kFisherman: return {{214, 180, 60}, {70, 70, 80}, {214, 180, 60}, 1};
    }
    return {};
}

// The tool from the hands at (hx, hy), its shaft at `angle` (0 straight up, positive leaning
// forward to the right), its far end shaped for the trade.
void Tool(Image& g, Trade t, double hx, double hy, double angle) {
    const double len = t == Trade::kDeveloper ? 10 : 13;
    const double dx = std::sin(angle), dy = -std::cos(angle);
    const Pt end{hx + dx * len, hy + dy * len}, butt{hx - dx * 4, hy - dy * 4};
    const Rgb shaft = t == Trade::kDriller ? kSteel : st::kWood;
    if (t != Trade::kRancher) g.line(butt, end, 1.2, shaft, 1.0, true);
    const double px = -dy, py = dx; // across the shaft
    switch (t) {
    case Trade::kEngineer: // a sledgehammer
        g.line({end.x - px * 2.5, end.y - py * 2.5}, {end.x + px * 2.5, end.y + py * 2.5}, 2.6, {70, 70, 76}, 1.0, true);
        break;
    case Trade::kMiner:
    case Trade::kProspector: // a pick
        g.curve({end.x - px * 4, end.y - py * 4 + 1.5}, {end.x - px * 2, end.y - py * 2 - 0.5},
                {end.x + px * 2, end.y + py * 2 - 0.5}, {end.x + px * 4, end.y + py * 4 + 1.5}, 1.3, kSteel, 1.0, true);
        break;
    case Trade::kFarmer: // a hoe
        g.line(end, {end.x + px * 3.5 + dx * -1, end.y + py * 3.5 + 2}, 1.6, kSteel, 1.0, true);
        break;
    case Trade::kForester: // an axe
        g.polygon({{end.x, end.y}, {end.x + px * 4, end.y + py * 4 - 2}, {end.x + px * 4, end.y + py * 4 + 3},
                   {end.x - dx * 2.5, end.y - dy * 2.5}},
                  kSteel);
        break;
    case Trade::kDeveloper: // a surveyor's staff with its banding
        for (int k = 0; k < 3; ++k) {
            const double a = 0.25 + 0.25 * k;
            g.line({butt.x + (end.x - butt.x) * a, butt.y + (end.y - butt.y) * a},
                   {butt.x + (end.x - butt.x) * (a + 0.1), butt.y + (end.y - butt.y) * (a + 0.1)}, 1.4, {190, 50, 40}, 1.0,
                   true);
        }
        break;
    case Trade::kRancher: { // a coiled rope swung overhead
        g.line({hx, hy}, {hx + dx * 6, hy + dy * 6}, 0.8, {196, 170, 110}, 1.0, true);
        g.ellipse(hx + dx * 9, hy + dy * 9, 4.5, 2.2, {196, 170, 110});
        break;
    }
    case Trade::kDriller: // a long wrench
        g.rect(end.x - 2, end.y - 1.5, end.x + 2, end.y + 1.5, kSteel);
        break;
    case Trade::kFisherman: // a rod and its line
        g.line(end, {end.x + 8, end.y + 14}, 0.5, st::kInkFaint, 1.0, true);
        break;
    }
}

void Figure(Image& img, Trade t, double toolAngle, bool bend, bool lit) {
    Image g(64, 64);
    const Dress d = DressOf(t);
    const double cx = 30, foot = 58, lean = bend ? 1.5 : 0;
    // Legs and boots.
    g.rect(cx - 3, foot - 9, cx - 0.5, foot - 1.5, d.trousers);
    g.rect(cx + 0.5, foot - 9, cx + 3, foot - 1.5, Lit(d.trousers, -0.35));
    g.rect(cx - 3.4, foot - 1.8, cx - 0.2, foot, st::kInk);
    g.rect(cx + 0.2, foot - 1.8, cx + 3.6, foot, st::kInk);
    // The coat, leaning into the work.
    const double top = foot - 20 + (bend ? 1.5 : 0);
    g.polygon({{cx - 4 + lean, top}, {cx + 4 + lean, top}, {cx + 4.5, foot - 8}, {cx - 4.5, foot - 8}},
              [&](double x, double) { return Lit(d.coat, (cx - x) / 4.5 * 0.55); });
    g.rect(cx - 4.5, foot - 10, cx + 4.5, foot - 9, st::kInkFaint); // belt
    // Head and hat.
    const double hx = cx + lean * 1.5, hy = top - 3.2;
    g.disc(hx, hy, 3.0, kSkin);
    switch (d.hatShape) {
    case 0: g.rect(hx - 3, hy - 3.5, hx + 3, hy - 1, d.hat), g.rect(hx, hy - 1.4, hx + 4, hy - 0.6, st::kInk); break;
    case 1: g.ellipse(hx, hy - 1.6, 5.2, 1.1, d.hat), g.ellipse(hx, hy - 3, 2.8, 1.8, d.hat); break;
    case 2: g.ellipse(hx, hy - 2, 3.4, 2.4, d.hat), g.disc(hx + 1.5, hy - 3, 1.0, kGlow); break;
    case 3: g.rect(hx - 2.6, hy - 7.5, hx + 2.6, hy - 1.5, d.hat), g.rect(hx - 4, hy - 2, hx + 4, hy - 1, d.hat); break;
    default: g.ellipse(hx, hy - 1.5, 5.5, 1.3, d.hat), g.ellipse(hx, hy - 2.8, 2.6, 1.7, Lit(d.hat, -0.2)); break;
    }
    // Arms to the hands on the tool.
    const Pt shoulder{cx + 2.5 + lean, top + 2}, hand{cx + 6 + lean, top + 7};
    g.line(shoulder, hand, 2.2, Lit(d.coat, -0.2));
    g.disc(hand.x, hand.y, 1.2, kSkin);
    Tool(g, t, hand.x, hand.y, toolAngle);
    g.outline(lit ? kGlow : st::kInk, 1);
    img.over(g);
}

// The kinds of the still figures 400..426 in order (the three gaps excepted).
constexpr std::array<Trade, 9> kStillKinds = {Trade::kEngineer, Trade::kFarmer,   Trade::kMiner,
                                              Trade::kProspector, Trade::kDeveloper, Trade::kFisherman,
                                              Trade::kForester, Trade::kRancher,  Trade::kDriller};

bool DrawCivilian(const ArtRequest& r, Canvas& out) {
    const int i = r.number - 400, state = i / 9, slot = i % 9;
    if (i < 0 || state > 2 || r.width != 64 || r.height != 64) return false;
    Image img(64, 64);
    const Trade t = kStillKinds[static_cast<std::size_t>(slot)];
    // At work: the tool raised; idle: resting upright at the side.
    Figure(img, t, state == 2 ? 0.05 : -0.5, state != 2, state == 1);
    MapToPalette(img, r.palette, out, {true, 12.0, {}});
    return true;
}

struct Animation {
    int first, frames;
    Trade trade;
    double from, to; // the tool's angle on the first and last frame
};
constexpr std::array<Animation, 9> kAnimations = {{
    {14000, 5, Trade::kMiner, -1.1, 1.3},
    {14005, 4, Trade::kProspector, -0.6, 1.0},
    {14011, 2, Trade::kFarmer, -0.5, 0.9},
    {14015, 4, Trade::kForester, -1.3, 1.2},
    {14021, 3, Trade::kEngineer, -1.2, 1.1},
    {14026, 2, Trade::kRancher, -0.3, 0.4},
    {14030, 3, Trade::kFisherman, 0.6, 1.0},
    {14035, 3, Trade::kDeveloper, -0.2, 0.3},
    {14040, 2, Trade::kDriller, -0.8, 0.6},
}};

bool DrawWork(const ArtRequest& r, Canvas& out) {
    for (const Animation& a : kAnimations) {
        if (r.number < a.first || r.number >= a.first + a.frames) continue;
        const int f = r.number - a.first;
        const double angle = a.from + (a.to - a.from) * f / std::max(1, a.frames - 1);
        Image img(64, 64);
        Figure(img, a.trade, angle, f > 0, false);
        MapToPalette(img, r.palette, out, {true, 12.0, {}});
        return true;
    }
    return false;
}

} // namespace

KV_ART_FAMILY(MapCivilians, 400, 426, DrawCivilian);
KV_ART_FAMILY(MapCivilianWork, 14000, 14041, DrawWork);

} // namespace kvtools::art
