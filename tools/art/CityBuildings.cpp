// The city screen's buildings: each of the sixteen buildings at its stages (7000 + 16 x stage
// + building), the same with an expansion under way (7300 + ...), the construction sites
// (stage 0), the clickable outlines (7100 + ...) cut from the very scene the building
// picture shows, the decorations 7070 and 7071, and the chimney smoke loops 15000..15070.
//
// A building is a set of brick and stone blocks in an oblique view (depth runs up and to the
// right), lit from the upper left, standing on its paved lot at the bottom of the picture;
// each block, chimney and tank says from which stage on it stands. The chimneys of the
// animated buildings stand where the screen plays their smoke.

#include "art/CityScene.h"
#include "art/Registry.h"
#include "art/Style.h"

#include <cmath>

namespace kvtools::art {

namespace {

using namespace style;
using namespace city;

// The smoke loops: puffs rising from the bottom middle of each cell, drifting right and
// fading as they climb; frame f of n is the loop at phase f / n.
bool DrawSmoke(const ArtRequest& r, Canvas& out) {
    const std::size_t colon = r.kind.find(':'), x = r.kind.find('x', colon);
    if (colon == std::string::npos || x == std::string::npos) return false;
    const int cw = std::stoi(r.kind.substr(colon + 1)), ch = std::stoi(r.kind.substr(x + 1));
    if (cw <= 0 || ch <= 0 || r.width % cw != 0) return false;
    const int frames = r.width / cw;
    Image img(r.width, r.height);
    constexpr int kPuffs = 5;
    for (int f = 0; f < frames; ++f)
        for (int p = 0; p < kPuffs; ++p) {
            const double t = std::fmod(static_cast<double>(p) / kPuffs + static_cast<double>(f) / frames, 1.0);
            const double size = std::min(cw, ch);
            const double px = f * cw + cw * 0.5 + t * cw * 0.22 + std::sin(t * 6 + p) * cw * 0.06;
            const double py = ch - size * 0.18 - t * (ch - size * 0.3);
            const double rad = size * (0.12 + 0.2 * t);
            const Rgb grey = Mix({70, 66, 70}, {196, 190, 186}, t);
            img.disc(px, py, rad, Lit(grey, -0.3), 1.0 - t * 0.3);
            img.disc(px - rad * 0.25, py - rad * 0.25, rad * 0.7, grey, 1.0 - t * 0.3);
        }
    MapToPalette(img, r.palette, out, {true, 20.0, {}});
    return true;
}

// 7000..7158 and 7300..7353: building, stage and what the number shows.
bool DrawBuildingNumber(const ArtRequest& r, Canvas& out) {
    const int base = r.number >= 7300 ? 7300 : r.number >= 7100 ? 7100 : 7000;
    const int building = (r.number - base) % 16, stage = (r.number - base) / 16;
    Image img(r.width, r.height);
    if (base == 7100) {
        if (!DrawOutline(img, building, stage)) return false;
        MapToPalette(img, r.palette, out, {true, 0.0, {}});
        return true;
    }
    if (building == 11 && r.number == 7011) DrawSite(img, building); // the purchase pending
    else if (stage == 0) DrawSite(img, building);
    else DrawBuilding(img, building, stage, base == 7300);
    MapToPalette(img, r.palette, out, {true, 18.0, {}});
    return true;
}

// 7070: the imperial decoration, a laurel wreath around a crown; 7071: a fountain.
bool DrawDecoration(const ArtRequest& r, Canvas& out) {
    Image img(r.width, r.height);
    const double cx = r.width / 2.0, cy = r.height / 2.0;
    if (r.number == 7070) {
        for (int side = -1; side <= 1; side += 2)
            for (int i = 0; i < 8; ++i) {
                const double a = kPi * (0.55 + i * 0.11);
                const double x = cx + side * std::cos(a) * -18, y = cy + 4 + std::sin(a) * 18 - 4;
                img.ellipse(x, y, 3.2, 2, Lit({80, 120, 60}, i % 2 ? 0.4 : -0.2));
            }
        img.polygon({{cx - 10, cy + 4}, {cx - 12, cy - 8}, {cx - 5, cy - 2}, {cx, cy - 12}, {cx + 5, cy - 2}, {cx + 12, cy - 8}, {cx + 10, cy + 4}},
                    kBrassLight);
        img.rect(cx - 10, cy + 2, cx + 10, cy + 6, kBrass);
        for (const double x : {-6.0, 0.0, 6.0}) img.disc(cx + x, cy + 4, 1.2, {180, 30, 40});
    } else {
        img.ellipse(cx, cy + 12, 24, 9, Lit(kPaperShade, -0.3));
        img.ellipse(cx, cy + 11, 20, 7, {90, 130, 150});
        img.rect(cx - 3, cy - 10, cx + 3, cy + 10, kPaperShade);
        img.ellipse(cx, cy - 10, 10, 3, Lit(kPaperShade, 0.3));
        for (int s = -1; s <= 1; s += 2) img.curve({cx, cy - 14}, {cx + s * 6, cy - 22}, {cx + s * 12, cy - 12}, {cx + s * 14, cy + 8}, 1.2, {180, 210, 230});
    }
    img.outline(kInk);
    MapToPalette(img, r.palette, out, {true, 18.0, {}});
    return true;
}

} // namespace

KV_ART_FAMILY(CityBuildings, 7000, 7058, DrawBuildingNumber);
KV_ART_FAMILY(CityDecorations, 7070, 7071, DrawDecoration);
KV_ART_FAMILY(CityOutlines, 7100, 7158, DrawBuildingNumber);
KV_ART_FAMILY(CityExpansions, 7316, 7353, DrawBuildingNumber);
KV_ART_FAMILY(ChimneySmoke, 15000, 15070, DrawSmoke);

} // namespace kvtools::art
