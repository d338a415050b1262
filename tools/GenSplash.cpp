// The title picture (picture 950): the program's name over a harbour at sunset, with a
// fortress on a headland, a city with factory chimneys, sailing ships and a steamer.
//
// The scene is painted in full colour (soft edges, see-through smoke, reflections in the
// water), then each pixel becomes the nearest game-palette entry after an ordered dither,
// which turns the smooth gradients into patterns of palette colours. Lettering, rigging
// and the frame are matched without the dither so that they stay crisp. Everything is
// drawn from fixed numbers, so the picture is the same on every build.

#include "Gen.h"
#include "art/Kit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>

namespace kvtools {

namespace {

using namespace art;

// ---- The scene ----

struct Layout {
    int w, h;
    double horizon; // where sea meets sky
    Pt sun;
};

Rgb SkyAt(const Layout& L, double x, double y) {
    const double t = y / L.horizon;
    Rgb sky = Ramp({{0.0, {20, 30, 74}},
                    {0.30, {52, 60, 118}},
                    {0.55, {128, 92, 136}},
                    {0.76, {214, 124, 104}},
                    {0.90, {246, 170, 100}},
                    {1.0, {255, 214, 128}}},
                   t);
    // The glow around the sun.
    const double dx = (x - L.sun.x) / 1.6, dy = y - L.sun.y, d = std::sqrt(dx * dx + dy * dy);
    return Mix(sky, {255, 226, 150}, 0.85 * std::exp(-d / 70.0) * Smooth(0.25, 0.9, t));
}

void PaintSky(Image& img, const Layout& L) {
    for (int y = 0; y < static_cast<int>(L.horizon) + 1; ++y)
        for (int x = 0; x < L.w; ++x) img.paint(x, y, SkyAt(L, x, y));
    // Long evening clouds: dark above, lit from below, brightest toward the sun.
    struct Band {
        double y, thick, x0, x1;
        int seed;
    };
    const Band bands[] = {{58, 7, -20, 230, 3}, {74, 5, 300, 560, 5}, {128, 6, 40, 330, 7},
                          {146, 4, 330, 520, 9}, {172, 3, 120, 300, 11}, {186, 2.5, 360, 470, 13}};
    for (const Band& b : bands)
        for (int y = static_cast<int>(b.y - b.thick * 3); y <= static_cast<int>(b.y + b.thick * 3); ++y)
            for (int x = static_cast<int>(b.x0); x <= static_cast<int>(b.x1); ++x) {
                const double u = (x - b.x0) / (b.x1 - b.x0);
                const double edge = std::sin(u * kPi);
                const double wob = (Fractal1(x / 23.0, b.seed) - 0.5) * b.thick * 2.2;
                const double half = b.thick * edge * (0.55 + Fractal1(x / 31.0, b.seed + 20));
                const double dy = y - (b.y + wob);
                const double a = Smooth(half + 1.2, half - 0.6, std::abs(dy));
                if (a <= 0) continue;
                const double lit = Smooth(-half, half, dy); // lower side faces the sun
                const double near = std::exp(-std::abs(x - L.sun.x) / 160.0);
                const Rgb dark = Mix({70, 56, 96}, {120, 80, 110}, y / L.horizon);
                const Rgb light = Mix({236, 136, 110}, {255, 214, 150}, near);
                img.paint(x, y, Mix(dark, light, lit * (0.55 + 0.45 * near)), a * 0.92);
            }
    // The sun, low over the sea.
    img.disc(L.sun.x, L.sun.y, 17, {255, 244, 200});
    img.disc(L.sun.x, L.sun.y, 13, {255, 252, 230});
}

Rgb Haze(const Layout& L, Rgb c, double x, double y, double amount) { return Mix(c, SkyAt(L, x, y), amount); }

void PaintDistantLand(Image& img, const Layout& L) {
    // Far hills behind the city and a low far shore to the left of the sun.
    for (int x = 0; x < L.w; ++x) {
        const double right = Smooth(330, 400, x), left = Smooth(250, 200, x);
        const double height = right * (10 + 22 * Fractal1(x / 40.0, 31)) + left * (6 + 10 * Fractal1(x / 25.0, 37));
        for (int y = static_cast<int>(L.horizon - height); y <= static_cast<int>(L.horizon); ++y)
            img.paint(x, y, Haze(L, {96, 70, 100}, x, y, 0.45));
    }
}

// Cut stone: blocks of slightly different tone, lit on the side toward the sun.
Rgb Stone(double x, double y, bool lit) {
    const int row = static_cast<int>(std::floor(y / 3.0));
    const int block = static_cast<int>(std::floor((x + (row % 2) * 2.5) / 5.0));
    const double tone = Hash(block, row + 700) * 0.22;
    return lit ? Mix(Rgb{200, 142, 110}, Rgb{150, 100, 88}, tone) : Mix(Rgb{86, 72, 90}, Rgb{60, 50, 68}, tone);
}

void PaintHeadland(Image& img, const Layout& L) {
    const double hz = L.horizon;
    // The hill: a rounded top, then a cliff down to the shore.
    auto ground = [&](double x) {
        const double top = 170 - 8 * std::sin(std::clamp(x / 180.0, 0.0, 1.0) * kPi);
        const double cliff = x < 176 ? 0 : std::pow((x - 176) / 64.0, 0.8) * (hz - 168);
        return std::min(hz, top + cliff + (Fractal1(x / 7.0, 41) - 0.5) * 5);
    };
    std::vector<Pt> land = {{-2, hz + 2}};
    for (double x = -2; x <= 242; x += 2) land.push_back({x, ground(x)});
    land.push_back({242, hz + 2});
    img.shape(-2, 150, 244, hz + 2, [&](double x, double y) { return Image::InPolygon(land, x, y); },
              [&](double x, double y) {
                  const double below = y - ground(x);
                  if (below < 3) return Rgb{54, 62, 46}; // turf along the top
                  // Layers of rock, the face toward the sun catching its light.
                  const double strata = Fractal1(y / 2.5 + Fractal1(x / 30.0, 44) * 3, 45);
                  const Rgb rock = Mix(Rgb{58, 42, 54}, Rgb{92, 66, 70}, strata);
                  return Mix(rock, Rgb{176, 108, 84}, Smooth(170, 236, x) * (0.3 + 0.7 * strata));
              });
    for (int i = 0; i < 60; ++i) { // bushes on the slope
        const double x = 2 + Hash(i, 45) * 230;
        img.disc(x, ground(x) + Hash(i, 46) * 4, 1.5 + Hash(i, 47) * 2.5, {42, 48, 38});
    }

    // The fortress: a curtain wall between a round tower and an angled bastion, the keep
    // behind with its flag.
    auto block = [&](std::vector<Pt> pts, bool lit) {
        double y0 = 1e9, y1 = -1e9, x0 = 1e9, x1 = -1e9;
        for (const Pt& p : pts) x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
        img.shape(x0, y0, x1, y1, [&](double x, double y) { return Image::InPolygon(pts, x, y); },
                  [&](double x, double y) { return Stone(x, y, lit); });
    };
    auto battlements = [&](double x0, double x1, double y, bool lit) {
        for (double x = x0; x < x1 - 2; x += 6) block({{x, y - 4.5}, {x + 3.5, y - 4.5}, {x + 3.5, y}, {x, y}}, lit);
    };
    block({{60, 168}, {60, 112}, {98, 112}, {98, 168}}, false); // the keep
    block({{92, 168}, {92, 112}, {98, 112}, {98, 168}}, true);
    battlements(59, 100, 112, false);
    img.line({80, 108}, {80, 89}, 1.3, {40, 30, 30});
    img.shape(80, 89, 103, 104,
              [](double x, double y) {
                  const double wave = 1.6 * std::sin((x - 80) / 4.5);
                  return y >= 90 + wave && y <= 99 + wave - (x - 80) * 0.1;
              },
              [](double x, double y) { return y + 1.6 * std::sin((x - 80) / 4.5) < 94.5 ? Rgb{206, 40, 40} : Rgb{245, 240, 230}; });
    block({{24, 170}, {28, 144}, {150, 144}, {154, 170}}, false); // curtain wall, a little sloped
    battlements(28, 150, 144, false);
    block({{14, 170}, {14, 124}, {38, 124}, {38, 170}}, false); // round tower
    block({{32, 170}, {32, 124}, {38, 124}, {38, 170}}, true);
    battlements(13, 40, 124, false);
    block({{128, 171}, {134, 138}, {160, 138}, {172, 171}}, false); // bastion
    block({{154, 138}, {160, 138}, {172, 171}, {162, 171}}, true);
    battlements(133, 161, 138, false);
    img.rect(24, 150, 154, 152, {60, 50, 66}, 0.6); // the shadow of the wall walk
    for (const Pt w : {Pt{70, 122}, Pt{70, 134}, Pt{84, 122}, Pt{24, 134}, Pt{46, 156}, Pt{112, 156}, Pt{144, 150}})
        img.rect(w.x, w.y, w.x + 2, w.y + 3, {255, 206, 110});
}

void Smoke(Image& img, Pt from, double drift, int seed) {
    for (int i = 0; i < 60; ++i) {
        const double t = i / 60.0;
        const double x = from.x - t * drift + std::sin(t * 7 + seed) * 6 * t;
        const double y = from.y - 4 - t * 70 + (Hash(i, seed) - 0.5) * 6 * t;
        const Rgb c = Mix({76, 70, 82}, {180, 146, 146}, t * 0.8 + Hash(i, seed + 1) * 0.2);
        img.disc(x, y, 2.5 + t * 16, c, 0.3 * (1 - t));
    }
}

void PaintCity(Image& img, const Layout& L) {
    const double hz = L.horizon;
    Rng rng(950); // dice for the city's houses
    const Rgb wall{72, 60, 86}, lit{176, 112, 98}, window{255, 206, 110};
    // Houses and warehouses, gable ends toward the harbour.
    for (double x = 338; x < L.w;) {
        const double bw = 10 + rng.below(16), bh = 12 + rng.below(26) + (x > 420 && x < 470 ? 10 : 0);
        const double top = hz - bh;
        const Rgb face = Mix(wall, {92, 74, 96}, rng.below(100) / 100.0);
        img.rect(x, top, x + bw, hz + 1, face);
        img.rect(x, top, x + 2, hz + 1, lit, 0.55); // the side the sun finds
        if (rng.below(3)) img.polygon({{x - 1, top + 0.5}, {x + bw / 2, top - bw * 0.45}, {x + bw + 1, top + 0.5}}, face);
        for (double wy = top + 4; wy < hz - 3; wy += 6)
            for (double wx = x + 3; wx < x + bw - 2; wx += 5)
                if (rng.below(5) == 0) img.rect(wx, wy, wx + 1.6, wy + 2.2, window);
        x += bw + (rng.below(4) == 0 ? 2 : 0);
    }
    // A church tower and spire, a domed hall, and the mills with their chimneys.
    img.rect(376, hz - 58, 388, hz, {66, 54, 80});
    img.rect(376, hz - 58, 379, hz, lit, 0.6);
    img.polygon({{374, hz - 58}, {382, hz - 96}, {390, hz - 58}}, {66, 54, 80});
    img.line({382, hz - 96}, {382, hz - 103}, 1, {66, 54, 80});
    img.line({379, hz - 100}, {385, hz - 100}, 1, {66, 54, 80});
    img.rect(380, hz - 48, 384, hz - 42, window);
    img.rect(448, hz - 52, 476, hz, {76, 62, 88});
    img.shape(446, hz - 72, 478, hz - 50,
              [&](double x, double y) { return (x - 462) * (x - 462) / 196.0 + (y - (hz - 52)) * (y - (hz - 52)) / 324.0 <= 1; },
              [&](double x, double) { return Mix(Rgb{150, 100, 96}, Rgb{80, 64, 90}, (x - 446) / 32.0); });
    img.line({462, hz - 70}, {462, hz - 77}, 1.2, {70, 58, 84});
    for (double x = 490; x < 550; x += 14) // saw-tooth roofs of the mill sheds
        img.polygon({{x, hz - 20}, {x, hz - 31}, {x + 14, hz - 20}}, {60, 50, 70});
    img.rect(488, hz - 21, 551, hz, {64, 52, 72});
    for (double x = 492; x < 548; x += 5) img.rect(x, hz - 15, x + 2, hz - 12, window);
    const Pt chimneys[] = {{424, hz - 106}, {505, hz - 118}, {536, hz - 96}};
    for (const Pt c : chimneys) {
        img.polygon({{c.x - 4, hz - 10}, {c.x - 2.6, c.y}, {c.x + 2.6, c.y}, {c.x + 4, hz - 10}}, {88, 46, 44});
        img.polygon({{c.x - 4, hz - 10}, {c.x - 2.6, c.y}, {c.x - 1, c.y}, {c.x - 1.6, hz - 10}}, {168, 90, 70});
        img.rect(c.x - 3.4, c.y - 2, c.x + 3.4, c.y + 1, {60, 36, 36});
    }
    int seed = 61;
    for (const Pt c : chimneys) Smoke(img, c, 110, seed += 7);
    // The quay along the water.
    img.rect(330, hz - 2, 551, hz + 2, {58, 46, 60});
}

// A ship on the layer, its bow toward +x; `s` scales the 160-unit hull. Masts: 3 for a
// full-rigged ship, 2 for a brig; a steamer has one funnel and a paddle box instead of sails.
void PaintShip(Image& img, double x0, double waterline, double s, int masts, bool steamer) {
    auto P = [&](double x, double y) { return Pt{x0 + x * s, waterline + y * s}; };
    const Rgb hull{50, 34, 30}, band{196, 150, 74}, wood{70, 48, 36}, sail{250, 226, 186}, sailShade{150, 122, 122};
    const Rgb rope{40, 30, 30};
    // Hull: a sheer line rising to bow and stern, the keel curving up at the bow.
    img.polygon({P(-4, -26), P(30, -20), P(110, -19), P(152, -24), P(142, -8), P(128, 1), P(14, 1), P(2, -8)}, hull);
    img.polygon({P(-2, -22), P(30, -16.5), P(110, -15.5), P(149, -20), P(148, -17), P(110, -12.5), P(30, -13.5),
                 P(-1, -19)},
                band);
    if (!steamer)
        for (double x = 20; x < 134; x += 10) img.rect(P(x, -16).x, P(x, -15.6).y, P(x + 3.5, 0).x, P(0, -13.2).y, {30, 22, 20});
    img.polygon({P(-6, -36), P(24, -32), P(24, -20), P(-4, -25)}, hull); // the stern castle
    img.rect(P(2, -33).x, P(0, -31).y, P(5, 0).x, P(0, -28).y, {255, 206, 110});
    img.rect(P(10, -32).x, P(0, -30).y, P(13, 0).x, P(0, -27).y, {255, 206, 110});
    const double wide = std::max(1.0, 2.4 * s);
    if (steamer) {
        img.rect(P(64, -36).x, P(0, -36).y, P(72, 0).x, P(0, -19).y, {40, 30, 34}); // funnel
        img.rect(P(64, -36).x, P(0, -32).y, P(72, 0).x, P(0, -29).y, {190, 50, 40});
        img.disc(P(66, -8).x, P(0, -16).y, 14 * s, wood);                           // paddle box
        img.line(P(30, -19), P(30, -62), wide, wood);
        img.line(P(108, -19), P(108, -56), wide, wood);
        Smoke(img, P(68, -36), 70 * s, 17);
        return;
    }
    // Bowsprit and masts.
    img.line(P(148, -24), P(196, -44), wide, wood);
    const double mastX[3] = {masts == 3 ? 32.0 : 50.0, masts == 3 ? 78.0 : 102.0, 124};
    const double mastH[3] = {masts == 3 ? 128.0 : 124.0, masts == 3 ? 148.0 : 132.0, 134};
    for (int m = 0; m < masts; ++m) {
        const double mx = mastX[m], top = -20 - mastH[m];
        // Rigging first, so the sails hang in front of it.
        img.line(P(mx, top), P(mx - 30, -22), std::max(0.8, 0.7 * s), rope, 0.75, true);
        img.line(P(mx, top), P(mx + 26, -20), std::max(0.8, 0.7 * s), rope, 0.75, true);
        img.line(P(mx, -20), P(mx, top - 6), wide, wood);
        // Three square sails, narrower toward the top, bellied by the wind. The sun is
        // behind them: warm shadow, lit toward the bow, with the seams of the canvas.
        for (int k = 0; k < 3; ++k) {
            const double yTop = -20 - mastH[m] * (k == 0 ? 0.33 : k == 1 ? 0.62 : 0.86);
            const double height = mastH[m] * (k == 0 ? 0.25 : k == 1 ? 0.24 : 0.16);
            const double half = k == 0 ? 21 : k == 1 ? 18 : 13;
            img.line(P(mx - half - 3, yTop), P(mx + half + 3, yTop), wide * 0.8, wood);
            const Pt a = P(mx - half, yTop), b = P(mx + half, yTop + height);
            const double bx0 = a.x, bx1 = b.x, by0 = a.y, by1 = b.y;
            const double belly = 4.5 * s;
            img.shape(bx0 - 3 * s, by0, bx1 + 3 * s, by1 + belly,
                      [&](double x, double y) {
                          const double v = (y - by0) / (by1 - by0);
                          const double u = (x - (bx0 + bx1) / 2) / ((bx1 - bx0) / 2 * (1 + 0.1 * v));
                          return std::abs(u) <= 1 && y <= by1 + (1 - u * u) * belly;
                      },
                      [&](double x, double y) {
                          const double u = (x - bx0) / (bx1 - bx0), v = (y - by0) / (by1 - by0);
                          double light = 0.25 + 0.6 * u * u + 0.15 * (1 - v);
                          if (std::fmod(x - bx0, 5 * s) < std::max(0.6, 0.5 * s)) light *= 0.85;
                          return Mix(sailShade, sail, light);
                      });
        }
        // A pennant at the masthead.
        img.polygon({P(mx, top - 6), P(mx + 22, top - 3), P(mx, top)}, {200, 40, 40});
    }
    // Head sails from the foremast to the bowsprit, and a spanker at the stern.
    const double fore = mastX[masts - 1], foreTop = -20 - mastH[masts - 1];
    img.polygon({P(fore + 3, foreTop * 0.62), P(190, -42), P(fore + 8, -30)}, Mix(sailShade, sail, 0.7));
    img.polygon({P(fore + 3, foreTop * 0.86), P(176, -36), P(fore + 12, foreTop * 0.5)}, Mix(sailShade, sail, 0.85));
    img.line(P(fore, foreTop), P(196, -44), std::max(0.8, 0.7 * s), rope, 0.8, true);
    const double aft = mastX[0];
    img.polygon({P(aft - 2, -40), P(aft - 2, -20 - mastH[0] * 0.45), P(aft - 34, -36)}, Mix(sailShade, sail, 0.55));
    img.line(P(-4, -34), P(-4, -52), std::max(1.0, s), wood);
    img.polygon({P(-4, -52), P(-22, -48), P(-22, -40), P(-4, -44)}, {200, 40, 40}); // the ensign
    img.rect(P(-22, 0).x, P(0, -49).y, P(-13, 0).x, P(0, -46).y, {245, 240, 230}, 0.9);
}

// The layer's ship over the picture with its wavering reflection below the waterline.
void LayShip(Image& img, Image& layer, double waterline, const Layout& L) {
    for (int y = static_cast<int>(waterline) + 1; y < L.h; ++y) {
        const double depth = y - waterline;
        const int src = static_cast<int>(waterline - depth * 1.05);
        for (int x = 0; x < L.w; ++x) {
            const int sx = x + static_cast<int>(std::lround(std::sin(y * 0.9 + x * 0.03) * (1 + depth * 0.04)));
            const double a = layer.alpha(sx, src);
            if (a > 0) img.paint(x, y, Mix(layer.at(sx, src), {20, 18, 36}, 0.55), a * 0.55 * std::exp(-depth / 60.0));
        }
    }
    img.over(layer);
    layer.clear();
}

void PaintSea(Image& img, const Layout& L) {
    const double hz = L.horizon;
    const Image above = img; // what the water mirrors
    for (int y = static_cast<int>(hz) + 1; y < L.h; ++y) {
        const double p = (y - hz) / (L.h - hz); // 0 at the horizon, 1 at the bottom
        const double depth = y - hz;
        for (int x = 0; x < L.w; ++x) {
            const int sx = x + static_cast<int>(std::lround(std::sin(y * 0.8 + x * 0.021) * (0.5 + 3.5 * p)));
            const int sy = static_cast<int>(hz - depth * 0.85);
            const Rgb mirrored = above.at(sx, sy);
            Rgb water = Mix(mirrored, Mix({120, 70, 80}, {14, 28, 58}, p), 0.3 + 0.5 * p);
            // Ripples: light crests and dark troughs in short horizontal strokes.
            const double ripple = Noise1(x / (2.0 + 14 * p) + y * 7.3, y);
            if (ripple > 0.78) water = Mix(water, SkyAt(L, x, hz - 30 - 60 * p), 0.55);
            else if (ripple < 0.2) water = Scale(water, 0.72);
            img.paint(x, y, water);
        }
        // The sun's path on the water.
        const double spread = 8 + p * 80;
        for (int x = static_cast<int>(L.sun.x - spread); x <= static_cast<int>(L.sun.x + spread); ++x) {
            const double u = std::abs(x - L.sun.x) / spread;
            const double glint = Noise1(x / (1.5 + 6 * p) + y * 3.1, y + 500);
            if (glint > 0.45 + 0.5 * u) img.paint(x, y, Mix({255, 200, 120}, {255, 246, 210}, 1 - u), 0.9 - 0.5 * p);
        }
    }
}

// A stone pier in the near right corner with bollards and a lit lamp, and gulls in the sky.
void PaintForeground(Image& img, const Layout& L) {
    const double y0 = L.h - 34.0, x0 = L.w - 150.0;
    // The top of the pier catches the evening light; its face is dressed stone in shadow.
    const std::vector<Pt> top = {{x0, y0 + 6}, {x0 + 8, y0}, {L.w + 1.0, y0}, {L.w + 1.0, y0 + 6}};
    const std::vector<Pt> face = {{x0, y0 + 6}, {L.w + 1.0, y0 + 6}, {L.w + 1.0, L.h + 1.0}, {x0 - 4, L.h + 1.0}};
    img.shape(x0 - 4, y0, L.w + 1.0, y0 + 6, [&](double x, double y) { return Image::InPolygon(top, x, y); },
              [&](double x, double y) { return Mix(Rgb{170, 112, 88}, Rgb{96, 70, 74}, (y - y0) / 6 + Hash(int(x / 3), 900) * 0.2); });
    img.shape(x0 - 4, y0 + 6, L.w + 1.0, L.h + 1.0, [&](double x, double y) { return Image::InPolygon(face, x, y); },
              [&](double x, double y) { return Scale(Stone(x * 1.6, y * 1.6, false), 0.9); });
    for (const double x : {x0 + 22.0, x0 + 70.0}) {
        img.rect(x, y0 - 7, x + 5, y0 + 1, {28, 22, 30});
        img.rect(x - 1, y0 - 8, x + 6, y0 - 6, {40, 32, 40});
        img.rect(x + 4, y0 - 7, x + 5, y0, {150, 96, 78}, 0.8);
    }
    const double lx = x0 + 110;
    img.line({lx, y0}, {lx, y0 - 48}, 2.2, {28, 22, 30});
    img.disc(lx, y0 - 52, 16, {255, 200, 110}, 0.18);
    img.rect(lx - 3.5, y0 - 57, lx + 3.5, y0 - 48, {28, 22, 30});
    img.rect(lx - 2.2, y0 - 55.5, lx + 2.2, y0 - 49.5, {255, 226, 150});
    img.polygon({{lx - 5, y0 - 57}, {lx, y0 - 62}, {lx + 5, y0 - 57}}, {28, 22, 30});
    for (const Pt g : {Pt{214, 150}, Pt{228, 141}, Pt{247, 156}, Pt{330, 112}, Pt{318, 124}}) {
        img.line({g.x - 3.5, g.y - 1.5}, {g.x, g.y + 0.8}, 1.0, {40, 30, 44}, 1, true);
        img.line({g.x, g.y + 0.8}, {g.x + 3.5, g.y - 1.5}, 1.0, {40, 30, 44}, 1, true);
    }
}

// ---- The title ----

// A letter: shapes in a box one unit high (the cap height) and `width` wide.
struct Glyph {
    double width;
    std::function<bool(double, double)> in;
};

bool Box(double x, double y, double x0, double y0, double x1, double y1) { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
bool Stroke(double x, double y, double x0, double y0, double x1, double y1, double w) {
    return Image::SegmentDistance({x0, y0}, {x1, y1}, x, y) <= w / 2;
}
bool Ellipse(double x, double y, double cx, double cy, double rx, double ry) {
    return (x - cx) * (x - cx) / (rx * rx) + (y - cy) * (y - cy) / (ry * ry) <= 1;
}

// Roman capitals: thick stems, thin hairlines, bracketless serifs.
constexpr double kStem = 0.16, kHair = 0.055, kSerif = 0.05;

std::map<char, Glyph> Capitals() {
    std::map<char, Glyph> g;
    auto stem = [](double x, double y) { return Box(x, y, 0.08, 0, 0.08 + kStem, 1); };
    auto foot = [](double x, double y, double x0, double x1) { return Box(x, y, x0, 1 - kSerif, x1, 1); };
    auto head = [](double x, double y, double x0, double x1) { return Box(x, y, x0, 0, x1, kSerif); };
    g['K'] = {0.84, [=](double x, double y) {
                  return stem(x, y) || head(x, y, 0, 0.34) || foot(x, y, 0, 0.34) ||
                         Stroke(x, y, 0.22, 0.64, 0.72, 0.03, kHair) || head(x, y, 0.58, 0.86) ||
                         Stroke(x, y, 0.36, 0.44, 0.74, 0.97, kStem * 0.95) || foot(x, y, 0.6, 0.88);
              }};
    g['A'] = {0.9, [=](double x, double y) {
                  return Stroke(x, y, 0.12, 0.98, 0.45, 0.03, kHair) || Stroke(x, y, 0.45, 0.03, 0.78, 0.98, kStem) ||
                         Box(x, y, 0.37, 0, 0.5, 0.07) || Box(x, y, 0.25, 0.62, 0.66, 0.67) || foot(x, y, 0.02, 0.24) ||
                         foot(x, y, 0.64, 0.92);
              }};
    g['L'] = {0.72, [=](double x, double y) {
                  return stem(x, y) || head(x, y, 0, 0.34) || Box(x, y, 0, 0.94, 0.7, 1) ||
                         Stroke(x, y, 0.66, 0.74, 0.68, 0.98, 0.05);
              }};
    g['V'] = {0.86, [=](double x, double y) {
                  return Stroke(x, y, 0.12, 0.03, 0.45, 0.98, kStem) || Stroke(x, y, 0.78, 0.03, 0.45, 0.98, kHair) ||
                         head(x, y, 0, 0.3) || head(x, y, 0.66, 0.9);
              }};
    g['E'] = {0.74, [=](double x, double y) {
                  return stem(x, y) || Box(x, y, 0, 0, 0.66, 0.06) || Box(x, y, 0.24, 0.47, 0.56, 0.53) ||
                         Box(x, y, 0, 0.94, 0.7, 1) || Stroke(x, y, 0.64, 0.02, 0.66, 0.2, 0.05) ||
                         Box(x, y, 0.53, 0.4, 0.57, 0.6) || Stroke(x, y, 0.68, 0.76, 0.7, 0.98, 0.05);
              }};
    g['N'] = {0.88, [=](double x, double y) {
                  return Box(x, y, 0.1, 0.02, 0.1 + kHair, 1) || Stroke(x, y, 0.15, 0.03, 0.72, 0.97, kStem) ||
                         Box(x, y, 0.72, 0, 0.72 + kHair, 0.95) || foot(x, y, 0, 0.26) || head(x, y, 0, 0.2) ||
                         head(x, y, 0.62, 0.88);
              }};
    g['O'] = {0.9, [=](double x, double y) {
                  return Ellipse(x, y, 0.45, 0.5, 0.42, 0.52) && !Ellipse(x, y, 0.45, 0.5, 0.27, 0.445);
              }};
    g['R'] = {0.84, [=](double x, double y) {
                  const bool bowl = x >= 0.36 && Ellipse(x, y, 0.36, 0.27, 0.34, 0.27) &&
                                    !Ellipse(x, y, 0.36, 0.27, 0.19, 0.205);
                  return stem(x, y) || head(x, y, 0, 0.24) || foot(x, y, 0, 0.34) || bowl ||
                         Box(x, y, 0.24, 0, 0.37, 0.065) || Box(x, y, 0.24, 0.475, 0.37, 0.54) ||
                         Stroke(x, y, 0.42, 0.52, 0.72, 0.96, kStem * 0.9) || foot(x, y, 0.6, 0.86);
              }};
    g['T'] = {0.8, [=](double x, double y) {
                  return Box(x, y, 0.02, 0, 0.78, 0.06) || Box(x, y, 0.32, 0, 0.32 + kStem, 1) || foot(x, y, 0.2, 0.6) ||
                         Stroke(x, y, 0.04, 0.02, 0.03, 0.22, 0.05) || Stroke(x, y, 0.76, 0.02, 0.77, 0.22, 0.05);
              }};
    g['H'] = {0.92, [=](double x, double y) {
                  return stem(x, y) || Box(x, y, 0.66, 0, 0.66 + kStem, 1) || Box(x, y, 0.2, 0.47, 0.7, 0.53) ||
                         head(x, y, 0, 0.34) || foot(x, y, 0, 0.34) || head(x, y, 0.56, 0.9) || foot(x, y, 0.56, 0.9);
              }};
    g['D'] = {0.86, [=](double x, double y) {
                  const bool bowl = x >= 0.3 && Ellipse(x, y, 0.34, 0.5, 0.46, 0.5) && !Ellipse(x, y, 0.34, 0.5, 0.3, 0.44);
                  return stem(x, y) || head(x, y, 0, 0.34) || foot(x, y, 0, 0.34) || bowl || Box(x, y, 0.2, 0, 0.36, 0.06) ||
                         Box(x, y, 0.2, 0.94, 0.36, 1);
              }};
    g[' '] = {0.3, [](double, double) { return false; }};
    return g;
}

// How much of each pixel the capitals of `title` cover (4 x 4 samples a pixel), the line
// centred on the picture, the cap height `height` from `top`.
struct Coverage {
    int x0, y0, bw, bh;
    std::vector<double> cover;
    double at(int x, int y) const {
        return x < 0 || y < 0 || x >= bw || y >= bh ? 0.0 : cover[static_cast<std::size_t>(y * bw + x)];
    }
};

Coverage Cover(const Image& img, const std::string& title, double top, double height) {
    const std::map<char, Glyph> glyphs = Capitals();
    const double gap = 0.1;
    double units = 0;
    for (const char c : title) units += glyphs.at(c).width + gap;
    units -= gap;
    const double left = (img.w() - units * height) / 2;
    Coverage k;
    k.x0 = static_cast<int>(left) - 6;
    k.y0 = static_cast<int>(top) - 6;
    k.bw = static_cast<int>(left + units * height) + 6 - k.x0;
    k.bh = static_cast<int>(top + height) + 6 - k.y0;
    k.cover.assign(static_cast<std::size_t>(k.bw * k.bh), 0.0);
    double pen = left;
    for (const char c : title) {
        const Glyph& g = glyphs.at(c);
        for (int y = 0; y < k.bh; ++y)
            for (int x = 0; x < k.bw; ++x) {
                int hits = 0;
                for (int s = 0; s < 16; ++s) {
                    const double u = (k.x0 + x + (s % 4 + 0.5) / 4 - pen) / height, v = (k.y0 + y + (s / 4 + 0.5) / 4 - top) / height;
                    if (u >= -0.1 && u <= g.width + 0.1 && g.in(u, v)) ++hits;
                }
                k.cover[static_cast<std::size_t>(y * k.bw + x)] += hits / 16.0;
            }
        pen += (g.width + gap) * height;
    }
    return k;
}

void PaintTitle(Image& img, const std::string& title, double top, double height) {
    const Coverage k = Cover(img, title, top, height);
    const int x0 = k.x0, y0 = k.y0, bw = k.bw, bh = k.bh;
    auto at = [&](int x, int y) { return k.at(x, y); };
    auto solid = [&](int x, int y) { return at(x, y) >= 0.5; };
    auto nearSolid = [&](int x, int y, int r) {
        for (int dy = -r; dy <= r; ++dy)
            for (int dx = -r; dx <= r; ++dx)
                if (dx * dx + dy * dy <= r * r + 1 && solid(x + dx, y + dy)) return true;
        return false;
    };
    // A soft shadow, a dark rim, then the gilt face with a light upper and a dark lower edge.
    for (int y = 0; y < bh; ++y)
        for (int x = 0; x < bw; ++x)
            if (nearSolid(x - 3, y - 3, 2)) img.paint(x0 + x, y0 + y, {10, 10, 24}, 0.55);
    for (int y = 0; y < bh; ++y)
        for (int x = 0; x < bw; ++x) {
            if (solid(x, y)) {
                const double v = (y0 + y - top) / height;
                Rgb face = Ramp({{0.0, {255, 240, 170}}, {0.45, {232, 190, 80}}, {0.75, {200, 140, 50}}, {1.0, {140, 90, 30}}}, v);
                if (!solid(x - 1, y - 1)) face = {255, 250, 220};
                else if (!solid(x + 1, y + 1)) face = {110, 70, 24};
                img.paint(x0 + x, y0 + y, face, 1.0, true);
            } else if (nearSolid(x, y, 2)) {
                img.paint(x0 + x, y0 + y, {28, 18, 12}, 1.0, true);
            }
        }
    // A rule beneath with a lozenge at its middle.
    const double ry = top + height + 13, cx = img.w() / 2.0;
    img.line({cx - 150, ry}, {cx - 12, ry}, 1.6, {232, 190, 80}, 1, true);
    img.line({cx + 12, ry}, {cx + 150, ry}, 1.6, {232, 190, 80}, 1, true);
    img.polygon({{cx - 8, ry}, {cx, ry - 5}, {cx + 8, ry}, {cx, ry + 5}}, {232, 190, 80});
}

void PaintFrame(Image& img) {
    const int w = img.w(), h = img.h();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int d = std::min({x, y, w - 1 - x, h - 1 - y});
            if (d < 3) img.paint(x, y, {24, 16, 12}, 1, true);
            else if (d == 4) img.paint(x, y, {216, 176, 64}, 1, true);
            else if (d < 40) img.paint(x, y, {8, 8, 20}, 0.25 * (40 - d) / 40.0); // a darker edge
        }
}

} // namespace

void art::PaintInkedCapitals(Image& img, const std::string& title, double top, double height, Rgb ink) {
    const Coverage k = Cover(img, title, top, height);
    for (int y = 0; y < k.bh; ++y)
        for (int x = 0; x < k.bw; ++x)
            if (const double c = std::min(1.0, k.at(x, y)); c > 0) img.paint(k.x0 + x, k.y0 + y, ink, c, c >= 0.5);
}

void DrawTitlePicture(Canvas& c, const gfx::PaletteTable& palette) {
    const Layout L{c.width(), c.height(), c.height() * 0.64, {c.width() * 0.55, c.height() * 0.64 - 9}};
    Image img(L.w, L.h);
    PaintSky(img, L);
    PaintDistantLand(img, L);
    PaintCity(img, L);
    PaintHeadland(img, L);
    PaintSea(img, L);
    Image layer(L.w, L.h);
    const double s = L.w / 550.0;
    PaintShip(layer, L.w * 0.42, L.horizon + 12 * s, 0.22 * s, 2, true);
    LayShip(img, layer, L.horizon + 12 * s, L);
    PaintShip(layer, L.w * 0.7, L.horizon + 30 * s, 0.42 * s, 2, false);
    LayShip(img, layer, L.horizon + 30 * s, L);
    PaintShip(layer, L.w * 0.16, L.horizon + 86 * s, 0.86 * s, 3, false);
    LayShip(img, layer, L.horizon + 86 * s, L);
    PaintForeground(img, L);
    PaintFrame(img);
    PaintTitle(img, "KALVENOR", 20 * s, 54 * s);
    MapToPalette(img, palette, c);
}

} // namespace kvtools
