// The ships' pictures: the eight warship kinds of the battles (frigate, ship of the line,
// steam frigate, ironclad, steel battleship, cruiser, dreadnought, battlecruiser) and the
// merchant classes, drawn from one description each: hull, masts and sails, funnels and
// turrets. From it come the navy roster strip (plain and ticked halves), the merchant strip,
// the sea battle strip (each side facing the other) and the fleet rows' pictures of the newest
// ship of each line at sea.

#include "art/Figures.h"
#include "art/Registry.h"
#include "art/Style.h"

#include <algorithm>
#include <cmath>

namespace kvtools::art {

namespace {

using figures::Finish;

struct ShipLook {
    Rgb hull, band;     // the hull and the stripe along its gun deck
    bool ports;         // a row of gun ports along the stripe
    int masts;          // masts from the stern forward
    double sails;       // 0 bare poles, 0.5 a few sails, 1 full rig
    int funnels;        // 0 for sailing ships
    Rgb funnel;         // funnel colour (its top is black)
    int turrets;        // gun turrets on the deck
    double freeboard;   // hull height above the water, in lengths
    bool steel;         // a low grey steel hull with a straight stem
    bool raked;         // a clipper's sharp raked bow
    bool cargo;         // a freighter's raised bridge and derricks
};

const Rgb kTimber{66, 44, 30}, kBlackHull{38, 36, 38}, kGrey{120, 124, 128}, kOchre{200, 160, 80}, kWhiteBand{226, 220, 200};
const Rgb kBuff{196, 160, 96}, kRedFunnel{170, 52, 40}, kFunnelGrey{168, 166, 156};

// Battle kinds 0..7.
const ShipLook kWarships[8] = {
    {kTimber, kOchre, true, 3, 1.0, 0, {}, 0, 0.11, false, false, false},              // frigate
    {kTimber, kOchre, true, 3, 1.0, 0, {}, 0, 0.17, false, false, false},              // ship of the line
    {kBlackHull, kWhiteBand, true, 3, 0.5, 1, kBuff, 0, 0.11, false, false, false},    // steam frigate
    {kBlackHull, kBlackHull, false, 1, 0.0, 1, kBuff, 0, 0.08, false, false, false},   // ironclad
    {kBlackHull, kBlackHull, false, 2, 0.0, 2, kBuff, 2, 0.09, true, false, false},    // steel battleship
    {kGrey, kGrey, false, 2, 0.0, 3, kFunnelGrey, 1, 0.075, true, false, false},             // cruiser
    {kGrey, kGrey, false, 2, 0.0, 2, kFunnelGrey, 4, 0.085, true, false, false},             // dreadnought
    {kGrey, kGrey, false, 2, 0.0, 3, kFunnelGrey, 3, 0.08, true, false, false},              // battlecruiser
};

// Merchant classes: generic trader (class 1), clipper (2), steam freighter (5), fast clipper
// (6), cargo steamer (10).
const ShipLook kMerchants[5] = {
    {kTimber, kTimber, false, 2, 1.0, 0, {}, 0, 0.12, false, false, false},
    {kBlackHull, kOchre, false, 3, 1.0, 0, {}, 0, 0.1, false, true, false},
    {kBlackHull, kRedFunnel, false, 2, 0.5, 1, kRedFunnel, 0, 0.1, false, false, true},
    {kBlackHull, kWhiteBand, false, 3, 1.0, 0, {}, 0, 0.09, false, true, false},
    {kBlackHull, kRedFunnel, false, 2, 0.0, 1, kRedFunnel, 0, 0.1, true, false, true},
};

// A square sail set on a yard: a trapezoid bellied forward, lit from the upper left.
void PaintSail(Image& img, double x, double top, double bottom, double halfTop, double halfBottom) {
    const Rgb canvas{236, 228, 206};
    img.polygon({{x - halfTop, top}, {x + halfTop, top}, {x + halfBottom + 0.4, bottom}, {x - halfBottom + 0.4, bottom}},
                [&](double px, double py) {
                    return Lit(canvas, 0.2 - 0.6 * (px - x + halfBottom) / (2 * halfBottom + 0.01) - 0.2 * (py - top) / (bottom - top + 0.01));
                });
}

// The ship facing right: stern at x0, bow at x0 + L, its waterline at y. `flag` is its ensign.
void PaintShip(Image& img, const ShipLook& s, double x0, double y, double L, Rgb flag) {
    const double fb = s.freeboard * L, bow = x0 + L;
    const double rise = s.steel ? 0.0 : fb * 0.25; // sailing hulls rise at the ends
    // Masts, yards and sails first, behind the hull's upper works.
    const double mastH = L * (s.sails > 0 ? 0.62 : 0.42) * (s.steel ? 0.8 : 1.0);
    for (int m = 0; m < s.masts; ++m) {
        const double mx = x0 + L * (s.masts == 1 ? 0.5 : 0.22 + m * (0.56 / std::max(1, s.masts - 1)));
        const double h = mastH * (m == s.masts - 1 && s.masts > 2 ? 0.92 : m == 0 && s.masts > 2 ? 0.85 : 1.0);
        img.line({mx, y - fb}, {mx, y - fb - h}, std::max(0.8, L * 0.012), Lit(kTimber, 0.2));
        if (s.sails <= 0) continue;
        const int courses = s.sails >= 1 ? 3 : 2;
        const double sw = L * 0.11;
        for (int c = 0; c < courses; ++c) {
            const double top = y - fb - h * (0.3 + 0.23 * (c + 1)) + h * 0.04, bottom = y - fb - h * (0.3 + 0.23 * c) - h * 0.015;
            const double shrink = 1 - c * 0.2;
            PaintSail(img, mx, top, bottom, sw * shrink * 0.8, sw * shrink);
        }
    }
    if (s.sails > 0) { // the jib from the foremast to the bowsprit
        const double fx = x0 + L * 0.78;
        img.line({bow - L * 0.04, y - fb - rise}, {bow + L * 0.14, y - fb - rise - L * 0.06}, std::max(0.8, L * 0.012), kTimber);
        img.polygon({{fx + L * 0.02, y - fb - mastH * 0.85}, {bow + L * 0.12, y - fb - rise - L * 0.05}, {fx + L * 0.04, y - fb - mastH * 0.3}},
                    Lit({236, 228, 206}, -0.1));
    }
    // Upper works: a casemate, a bridge or a freighter's midship house.
    if (s.steel || s.cargo || s.funnels > 0) {
        const double hw = L * (s.cargo ? 0.09 : s.sails > 0 ? 0.07 : 0.16), hh = fb * (s.cargo ? 1.1 : 0.8);
        img.rect(x0 + L * 0.5 - hw, y - fb - hh, x0 + L * 0.5 + hw, y - fb + 0.5, s.steel || s.sails <= 0 ? Lit(s.hull, 0.3) : Rgb{220, 214, 196});
    }
    // Funnels, with a black top.
    for (int f = 0; f < s.funnels; ++f) {
        const double fx = x0 + L * (s.funnels == 1 ? 0.5 : 0.38 + f * (0.24 / std::max(1, s.funnels - 1)));
        const double fw = std::max(1.5, L * 0.04), fh = L * (s.steel ? 0.2 : 0.24);
        img.rect(fx - fw, y - fb - fh, fx + fw, y - fb + 0.5, Lit(s.funnel, 0.1));
        img.rect(fx - fw, y - fb - fh, fx - fw * 0.3, y - fb, Lit(s.funnel, 0.45));
        img.rect(fx - fw, y - fb - fh, fx + fw, y - fb - fh * 0.82, kBlackHull);
    }
    // Turrets fore and aft with their guns.
    for (int t = 0; t < s.turrets; ++t) {
        const bool forward = t % 2 == 0;
        const double tx = x0 + L * (forward ? 0.8 - (t / 2) * 0.13 : 0.2 + (t / 2) * 0.13);
        const double tw = L * 0.05, th = fb * 0.75;
        img.line({tx, y - fb - th * 0.55}, {tx + (forward ? 1 : -1) * L * 0.1, y - fb - th * 0.6}, std::max(0.8, L * 0.014), Lit(s.hull, -0.4));
        img.ellipse(tx, y - fb - th * 0.4, tw, th * 0.6, Lit(s.hull, 0.15));
    }
    // The hull: a sheer rising to stern and bow, the stem straight on steel ships and raked on
    // the clippers, the rounded counter at the stern on the old ones.
    const double stemX = s.raked ? bow + L * 0.05 : s.steel ? bow : bow + L * 0.02;
    const std::vector<Pt> hull{{x0, y - fb - rise}, {x0 + L * 0.25, y - fb}, {x0 + L * 0.7, y - fb}, {stemX, y - fb - rise * 1.2},
                               {bow - L * (s.raked ? 0.06 : 0.01), y + fb * 0.25}, {x0 + L * 0.08, y + fb * 0.25}};
    img.polygon(hull, [&](double, double py) { return Lit(s.hull, 0.25 - 0.5 * (py - (y - fb)) / (fb * 1.3)); });
    if (s.band.r != s.hull.r || s.band.g != s.hull.g) {
        const double by = y - fb * 0.62, bh = std::max(1.0, fb * 0.22);
        img.polygon({{x0 + L * 0.04, by - bh - rise * 0.5}, {x0 + L * 0.25, by - bh}, {x0 + L * 0.7, by - bh}, {bow - L * 0.03, by - bh - rise * 0.6},
                     {bow - L * 0.03, by - rise * 0.6}, {x0 + L * 0.7, by}, {x0 + L * 0.25, by}, {x0 + L * 0.04, by - rise * 0.5}},
                    s.band);
        if (s.ports)
            for (double px = x0 + L * 0.12; px < bow - L * 0.1; px += std::max(2.0, L * 0.05))
                img.rect(px, by - bh * 0.8, px + std::max(1.0, L * 0.015), by - bh * 0.2, kBlackHull);
    }
    if (s.turrets == 0 && s.steel) img.line({x0 + L * 0.1, y - fb * 0.55}, {bow - L * 0.05, y - fb * 0.55}, std::max(0.6, L * 0.008), Lit(s.hull, 0.3));
    // The ensign at the stern.
    const double fh = std::max(2.0, L * 0.07);
    img.line({x0 + L * 0.01, y - fb - rise}, {x0 - L * 0.01, y - fb - rise - fh * 1.8}, std::max(0.6, L * 0.008), kTimber);
    img.rect(x0 - L * 0.01 - fh * 1.4, y - fb - rise - fh * 1.8, x0 - L * 0.01, y - fb - rise - fh * 0.9, flag);
}

// A ship laid into its cell facing right (or left), outlined in ink. The length fills the cell.
void LayShip(Image& img, const ShipLook& s, int cx0, int cy0, int cw, int ch, Rgb flag, bool faceLeft) {
    Image fig(cw, ch);
    const double L = cw * 0.74, x0 = (cw - L) / 2 + cw * 0.02;
    PaintShip(fig, s, x0, ch * 0.82, L, flag);
    fig.outline(style::kInk);
    Image cell(cw, ch);
    figures::Lay(cell, fig, faceLeft);
    figures::LayAt(img, cell, cx0, cy0);
}

// 3514: per warship kind a 160 x 45 cell of two 80 x 45 halves, the second with the tick.
// The ship keeps to the left 66 columns of both halves, clear of the tick's corner.
// 3515: the five merchant ships in 80 x 45 cells.
bool DrawShipStrip(const ArtRequest& r, Canvas& out) {
    Image img(r.width, r.height);
    const Rgb own = figures::SideColour(0);
    if (r.number == 3514) {
        for (int k = 0; k < 8; ++k)
            for (int half = 0; half < 2; ++half) {
                LayShip(img, kWarships[k], k * 160 + half * 80, 0, 66, r.height, own, false);
                if (half == 1) figures::PaintTick(img, k * 160 + 80 + 66, 2, 12);
            }
    } else {
        for (int k = 0; k < 5; ++k) LayShip(img, kMerchants[k], k * 80, 0, 80, r.height, own, false);
    }
    Finish(r, img, out, true);
    return true;
}

// 3811: the sea battle's ships, side 1 above facing left, side 0 below facing right.
bool DrawSeaBattleStrip(const ArtRequest& r, Canvas& out) {
    Image img(r.width, r.height);
    for (int row = 0; row < 2; ++row) {
        const int side = row == 0 ? 1 : 0;
        for (int k = 0; k < 8; ++k) LayShip(img, kWarships[k], k * 80, row * 45, 80, 45, figures::SideColour(side), side == 1);
    }
    Finish(r, img, out, true);
    return true;
}

// 1513-1523: the newest ship of a line at sea, for the fleet rows (1510 + ship class).
bool DrawNewestShip(const ArtRequest& r, Canvas& out) {
    static const int kKindOfClass[14] = {-1, -1, -1, 0, 1, -1, -1, 2, 3, 4, -1, 5, 6, 7};
    const int cls = r.number - 1510;
    if (cls < 0 || cls > 13 || kKindOfClass[cls] < 0) return false;
    const ShipLook& s = kWarships[kKindOfClass[cls]];
    const double w = r.width, h = r.height, horizon = h * 0.62;
    Image img(r.width, r.height);
    img.shape(0, 0, w, h, [](double, double) { return true; }, [&](double, double y) {
        if (y < horizon) return Mix(Rgb{150, 176, 196}, Rgb{236, 222, 190}, y / horizon);
        return Mix(style::kShallows, style::kSeaDeep, (y - horizon) / (h - horizon));
    });
    img.texture(0, horizon, w, h, 3, 0.08, r.number);
    for (int i = 0; i < 7; ++i) { // wave crests
        const double yy = horizon + 3 + i * (h - horizon) / 7, xx = Hash(i, r.number) * w;
        img.line({xx, yy}, {xx + 6 + i, yy}, 0.8, Lit(style::kShallows, 0.5), 0.7);
    }
    Image fig(r.width, r.height);
    const double L = w * 0.72, x0 = w * 0.13, wl = h * 0.8;
    if (s.funnels > 0) // smoke drifting aft
        for (int i = 0; i < 6; ++i)
            img.disc(x0 + L * 0.45 - i * 5, wl - L * s.freeboard - L * 0.2 - i * 1.5, 2.5 + i * 0.6, Rgb{90, 88, 88}, 0.45 - i * 0.05);
    PaintShip(fig, s, x0, wl, L, figures::SideColour(0));
    fig.outline(style::kInk);
    img.over(fig);
    img.line({x0 - 2, wl + 1}, {x0 + L + 4, wl + 1}, 1.0, Lit(style::kShallows, 0.6), 0.8); // the wash along the waterline
    figures::Frame(img, 0, 0, r.width, r.height, style::kInk);
    Finish(r, img, out, false);
    return true;
}

// 3813: the open sea under the naval battle, drawn to repeat downward without a seam: the
// swell's noise is blended with itself one picture height away, and every wave crest that
// crosses the bottom edge is drawn again at the top.
bool DrawSeaField(const ArtRequest& r, Canvas& out) {
    const double w = r.width, h = r.height;
    Image img(r.width, r.height);
    auto swell = [&](double x, double y) {
        const double t = y / h;
        return Fractal2(x / 60.0, y / 28.0, 31) * (1 - t) + Fractal2(x / 60.0, (y - h) / 28.0, 31) * t;
    };
    img.shape(0, 0, w, h, [](double, double) { return true; },
              [&](double x, double y) { return Ramp({{0.0, style::kSeaDeep}, {0.55, style::kSea}, {1.0, style::kShallows}}, swell(x, y)); });
    Rng rng = Rng::Seeded(static_cast<std::uint32_t>(r.number));
    for (int i = 0; i < 260; ++i) {
        const double x = rng.unit() * w, y = rng.unit() * h, len = 4 + rng.unit() * 9;
        for (const double dy : {0.0, -h, h}) {
            img.curve({x, y + dy}, {x + len * 0.3, y + dy - 1.6}, {x + len * 0.7, y + dy - 1.6}, {x + len, y + dy}, 1.0, Lit(style::kShallows, 0.55), 0.75);
            img.line({x + 1, y + dy + 1.2}, {x + len - 1, y + dy + 1.2}, 1.0, style::kSeaDeep, 0.35);
        }
    }
    Finish(r, img, out, false);
    return true;
}

// 8750: the city's small icon of one owned ship, a generic trader on the key.
bool DrawShipIcon(const ArtRequest& r, Canvas& out) {
    Image img(r.width, r.height);
    LayShip(img, kMerchants[0], 0, 0, r.width, r.height, figures::SideColour(0), false);
    Finish(r, img, out, true);
    return true;
}

} // namespace

void figures::PaintWarship(Image& img, int kind, double x0, double waterline, double length, Rgb ensign) {
    PaintShip(img, kWarships[std::clamp(kind, 0, 7)], x0, waterline, length, ensign);
}

void figures::PaintMerchantShip(Image& img, int look, double x0, double waterline, double length, Rgb ensign) {
    PaintShip(img, kMerchants[std::clamp(look, 0, 4)], x0, waterline, length, ensign);
}

KV_ART_FAMILY(ShipIcon, 8750, 8750, DrawShipIcon);
KV_ART_FAMILY(SeaField, 3813, 3813, DrawSeaField);
KV_ART_FAMILY(ShipStrips, 3514, 3515, DrawShipStrip);
KV_ART_FAMILY(SeaBattleShips, 3811, 3811, DrawSeaBattleStrip);
KV_ART_FAMILY(NewestShips, 1513, 1523, DrawNewestShip);

} // namespace kvtools::art
