// The map's markers and symbols: the close-up map's order and fleet markers (1382), their
// small forms on the overview (1381), the overview's site symbols (1380: civilians, capitals,
// ports) and town symbols (1384), and the mark of a tile already surveyed for minerals (650).
// One painter draws each symbol at any size, so that the close-up and overview forms agree;
// the blinking form of a symbol glows where the normal one has its ink line.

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

constexpr Rgb kRed{176, 44, 36};

enum class Mark { kMove, kAttack, kBlockade, kAnchor, kSail, kPatrol, kInvade, kFleet, kPortLabel, kZoneLabel,
                  kCivilian, kCapital, kPort, kTown, kSurveyed };

// The symbol centred on (cx, cy), s pixels across, in `colour` where it has one.
void Symbol(Image& g, Mark m, double cx, double cy, double s, Rgb colour) {
    const double h = s / 2;
    switch (m) {
    case Mark::kMove: // a broad arrow marching to the right
        g.polygon({{cx - h, cy - h * 0.3}, {cx + h * 0.1, cy - h * 0.3}, {cx + h * 0.1, cy - h * 0.75}, {cx + h, cy},
                   {cx + h * 0.1, cy + h * 0.75}, {cx + h * 0.1, cy + h * 0.3}, {cx - h, cy + h * 0.3}},
                  colour);
        break;
    case Mark::kAttack: // crossed sabres
        for (const double k : {-1.0, 1.0}) {
            g.line({cx - h * 0.85 * k, cy + h * 0.85}, {cx + h * 0.8 * k, cy - h * 0.8}, std::max(1.0, s / 12), kSteel);
            g.line({cx - h * 0.85 * k, cy + h * 0.85}, {cx - h * 0.55 * k, cy + h * 0.55}, std::max(1.2, s / 9), colour);
        }
        break;
    case Mark::kBlockade: // three links of chain across the water
        for (int k = -1; k <= 1; ++k)
            for (int i = 0; i < 16; ++i) {
                const double a = 2 * kPi * i / 16, b = 2 * kPi * (i + 1) / 16, x = cx + k * h * 0.62;
                g.line({x + h * 0.4 * std::cos(a), cy + h * 0.26 * std::sin(a)},
                       {x + h * 0.4 * std::cos(b), cy + h * 0.26 * std::sin(b)}, std::max(1.0, s / 14), colour);
            }
        break;
    case Mark::kAnchor: {
        const double w = std::max(1.0, s / 10);
        g.line({cx, cy - h * 0.7}, {cx, cy + h * 0.8}, w, colour);
        g.line({cx - h * 0.4, cy - h * 0.4}, {cx + h * 0.4, cy - h * 0.4}, w, colour);
        g.curve({cx - h * 0.75, cy + h * 0.3}, {cx - h * 0.6, cy + h}, {cx + h * 0.6, cy + h}, {cx + h * 0.75, cy + h * 0.3}, w,
                colour);
        g.disc(cx, cy - h * 0.8, h * 0.2, colour);
        break;
    }
    case Mark::kSail:
        g.polygon({{cx - h * 0.1, cy - h * 0.9}, {cx + h * 0.7, cy + h * 0.4}, {cx - h * 0.1, cy + h * 0.4}}, st::kPaper);
        g.polygon({{cx - h * 0.25, cy - h * 0.6}, {cx - h * 0.8, cy + h * 0.4}, {cx - h * 0.25, cy + h * 0.4}}, st::kPaperShade);
        g.polygon({{cx - h * 0.9, cy + h * 0.5}, {cx + h * 0.9, cy + h * 0.5}, {cx + h * 0.6, cy + h * 0.85}, {cx - h * 0.6, cy + h * 0.85}},
                  colour);
        break;
    case Mark::kPatrol: { // a ring of arrow round a point
        std::vector<Pt> ring;
        for (int i = 0; i <= 20; ++i) {
            const double a = 2 * kPi * i / 24;
            ring.push_back({cx + h * 0.7 * std::cos(a), cy + h * 0.7 * std::sin(a)});
        }
        for (std::size_t i = 1; i < ring.size(); ++i) g.line(ring[i - 1], ring[i], std::max(1.2, s / 9), colour);
        const Pt tip = ring.back();
        g.polygon({{tip.x + h * 0.35, tip.y}, {tip.x - h * 0.3, tip.y - h * 0.1}, {tip.x, tip.y + h * 0.45}}, colour);
        break;
    }
    case Mark::kInvade: // a landing boat with its arrow
        g.polygon({{cx - h * 0.9, cy + h * 0.2}, {cx + h * 0.5, cy + h * 0.2}, {cx + h * 0.3, cy + h * 0.6}, {cx - h * 0.7, cy + h * 0.6}},
                  st::kWoodDark);
        g.polygon({{cx - h * 0.2, cy - h * 0.7}, {cx + h * 0.5, cy - h * 0.7}, {cx + h * 0.5, cy - h}, {cx + h, cy - h * 0.45},
                   {cx + h * 0.5, cy + h * 0.05}, {cx + h * 0.5, cy - h * 0.25}, {cx - h * 0.2, cy - h * 0.25}},
                  colour);
        break;
    case Mark::kFleet: // a pennant on its staff
        g.line({cx - h * 0.6, cy + h}, {cx - h * 0.6, cy - h}, std::max(1.0, s / 14), st::kWoodDark);
        g.polygon({{cx - h * 0.55, cy - h}, {cx + h, cy - h * 0.55}, {cx - h * 0.55, cy - h * 0.05}}, colour);
        break;
    case Mark::kPortLabel:
    case Mark::kZoneLabel: // a small cartouche of paper
        g.rect(cx - h, cy - h * 0.45, cx + h, cy + h * 0.45, st::kPaper);
        g.rect(cx - h, cy - h * 0.45, cx + h, cy - h * 0.3, st::kPaperShade);
        if (m == Mark::kPortLabel) g.disc(cx - h * 0.65, cy, h * 0.18, colour);
        break;
    case Mark::kCivilian: // a figure's head and shoulders
        g.disc(cx, cy - h * 0.35, h * 0.35, {222, 176, 140});
        g.ellipse(cx, cy + h * 0.55, h * 0.65, h * 0.45, colour);
        break;
    case Mark::kCapital: { // a five-pointed star
        std::vector<Pt> star;
        for (int i = 0; i < 10; ++i) {
            const double a = kPi * i / 5 - kPi / 2, r = i % 2 == 0 ? h : h * 0.45;
            star.push_back({cx + r * std::cos(a), cy + r * std::sin(a) + h * 0.08});
        }
        g.polygon(star, colour);
        break;
    }
    case Mark::kPort:
        Symbol(g, Mark::kAnchor, cx, cy, s, colour);
        break;
    case Mark::kTown: // a square town in its colour with a roof
        g.rect(cx - h * 0.6, cy - h * 0.1, cx + h * 0.6, cy + h * 0.7, colour);
        g.polygon({{cx - h * 0.8, cy - h * 0.1}, {cx, cy - h * 0.8}, {cx + h * 0.8, cy - h * 0.1}}, Lit(colour, -0.3));
        break;
    case Mark::kSurveyed: // a crossed hammer and pick: the ground has been looked at
        g.line({cx - h * 0.7, cy + h * 0.7}, {cx + h * 0.6, cy - h * 0.6}, 1.3, st::kWood);
        g.line({cx + h * 0.7, cy + h * 0.7}, {cx - h * 0.6, cy - h * 0.6}, 1.3, st::kWood);
        g.curve({cx + h * 0.2, cy - h * 0.95}, {cx + h * 0.5, cy - h * 0.8}, {cx + h * 0.8, cy - h * 0.5}, {cx + h * 0.95, cy - h * 0.2},
                1.4, kSteel);
        g.rect(cx - h * 0.95, cy - h * 0.85, cx - h * 0.35, cy - h * 0.45, kSteel);
        break;
    }
}

// One symbol in a cell of the picture, outlined.
void Cell(Image& img, Mark m, double x, double y, double w, double hgt, double size, Rgb colour, bool blink) {
    Image g(img.w(), img.h());
    Symbol(g, m, x + w / 2, y + hgt / 2, size, colour);
    g.outline(blink ? kGlow : st::kInk, 1);
    img.over(g);
}

// The marker cell's symbol and colour; false for cells nothing uses.
bool MarkerCell(const gfx::PaletteTable& p, int cell, Mark& m, Rgb& colour) {
    colour = kRed;
    if (cell >= 0 && cell <= 6) {
        const Mark orders[] = {Mark::kMove, Mark::kAttack, Mark::kBlockade, Mark::kAnchor, Mark::kSail, Mark::kPatrol,
                               Mark::kInvade};
        m = orders[cell];
        if (m == Mark::kAnchor || m == Mark::kBlockade) colour = {60, 64, 76};
        return true;
    }
    if (cell >= 7 && cell <= 13) {
        m = Mark::kFleet;
        colour = NationRgb(p, cell - 7);
        return true;
    }
    m = cell == 14 || cell == 15 ? Mark::kPortLabel : Mark::kZoneLabel;
    colour = {60, 64, 76};
    return true;
}

bool DrawMarkers(const ArtRequest& r, Canvas& out) {
    Image img(r.width, r.height);
    const int n = r.number;
    if (n == 1382) {
        for (int i = 0; i < r.width / 64; ++i) {
            Mark m;
            Rgb colour;
            if (MarkerCell(r.palette, i, m, colour)) Cell(img, m, i * 64, 0, 64, 64, 24, colour, false);
        }
    } else if (n == 1381) {
        // The small markers: a cell's blink is the next cell; sea-zone label pieces come in
        // twos from 16.
        for (int i = 0; i < r.width / 16; ++i) {
            Mark m;
            Rgb colour;
            const bool blink = (i == 15) || (i >= 16 && i % 2 == 1);
            if (MarkerCell(r.palette, i, m, colour)) Cell(img, m, i * 16, 0, 16, 16, 12, colour, blink);
        }
    } else if (n == 1380) {
        for (int i = 0; i < r.width / 16; ++i) {
            if (i == 14 || i == 15) Cell(img, Mark::kCivilian, i * 16, 0, 16, 16, 12, {58, 70, 110}, i == 15);
            else if (i >= 22 && i <= 29)
                Cell(img, Mark::kCapital, i * 16, 0, 16, 16, 13, NationRgb(r.palette, i - 22), false);
            else if (i >= 38 && i <= 45)
                Cell(img, Mark::kPort, i * 16, 0, 16, 16, 12, NationRgb(r.palette, i - 38), false);
        }
    } else if (n == 1384) {
        for (int i = 0; i < r.width / 32; ++i)
            for (int f = 0; f < 2; ++f)
                Cell(img, Mark::kTown, i * 32 + f * 16, 0, 16, 16, 12, NationRgb(r.palette, std::min(i, 7)),
                     f == 1);
    } else if (n == 650) {
        Cell(img, Mark::kSurveyed, 240, 0, 20, 20, 14, kSteel, false);
    } else {
        return false;
    }
    MapToPalette(img, r.palette, out, {true, 0.0, {}});
    return true;
}

} // namespace

KV_ART_FAMILY(MapIconSheet, 650, 650, DrawMarkers);
KV_ART_FAMILY(OverviewSymbols, 1380, 1382, DrawMarkers);
KV_ART_FAMILY(OverviewTownSymbols, 1384, 1384, DrawMarkers);

} // namespace kvtools::art
