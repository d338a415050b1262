// The nations' pictures: flags at every size (the strip of all 23 in country order, the
// great powers' flags, small flags, flags on a staff, tall banners) and coats of arms. Every
// one is drawn from the country's single design in Heraldry, so a country looks the same
// on the report books, the battle screens and the council.

#include "art/Figures.h"
#include "art/Heraldry.h"
#include "art/Registry.h"
#include "art/Style.h"

#include <cmath>

namespace kvtools::art {

namespace {

using namespace heraldry;

void Paper(Image& img, int seed) {
    img.rect(0, 0, img.w(), img.h(), style::kPaper);
    img.texture(0, 0, img.w(), img.h(), 5, 0.05, seed);
}

void InkFrame(Image& img, int x0, int y0, int w, int h, Rgb c = style::kInk) { figures::Frame(img, x0, y0, w, h, c); }

void Finish(const ArtRequest& r, const Image& img, Canvas& out, bool keyed) {
    MapOptions o;
    o.keyed = keyed;
    o.dither = 16;
    MapToPalette(img, r.palette, out, o);
}

// 8699: all 23 flags side by side, each filling its 32 x 24 cell; 8700-8706: the great powers'
// flags waving on the key.
bool DrawFlagStrip(const ArtRequest& r, Canvas& out) {
    Image img(r.width, r.height);
    if (r.number == 8699) {
        const int cw = r.width / kCountries;
        for (int n = 0; n < kCountries; ++n) {
            PaintFlag(img, r.palette, n, n * cw, 0, cw, r.height);
            InkFrame(img, n * cw, 0, cw, r.height);
        }
        Finish(r, img, out, false);
        return true;
    }
    const int power = r.number - 8700;
    PaintFlag(img, r.palette, power, 1.5, 3, r.width - 3, r.height - 6, 1.3, power);
    img.outline(style::kInk);
    Finish(r, img, out, true);
    return true;
}

// 4108-4114: the small flags of great powers 0..6; 4400: the flag that stands for any minor.
bool DrawSmallFlag(const ArtRequest& r, Canvas& out) {
    Image img(r.width, r.height);
    const int country = r.number == 4400 ? kAnyMinor : r.number - 4108;
    PaintFlag(img, r.palette, country, 0, 0, r.width, r.height);
    InkFrame(img, 0, 0, r.width, r.height);
    Finish(r, img, out, false);
    return true;
}

// 8760-8782: the flag of country 0..22 on the developer's client-state panels: the flag,
// slightly waving, inside a one-pixel margin of the key.
bool DrawClientFlag(const ArtRequest& r, Canvas& out) {
    Image img(r.width, r.height);
    const int country = r.number - 8760;
    PaintFlag(img, r.palette, country, 1, 2, r.width - 2, r.height - 4, 0.8, country);
    img.outline(style::kInk);
    Finish(r, img, out, true);
    return true;
}

// A flag waving from a staff, on paper: the world comparison's flags of the great powers.
bool DrawStaffFlag(const ArtRequest& r, Canvas& out) {
    const int power = r.number - 4311;
    Image img(r.width, r.height);
    Paper(img, r.number);
    img.ellipse(r.width * 0.35, r.height - 4.5, r.width * 0.3, 2.2, Mix(style::kPaper, style::kPaperShade, 0.9));
    Image fig(r.width, r.height);
    const double staffX = 5.5;
    fig.rect(staffX - 1, 4, staffX + 1, r.height - 4, style::kWood);
    fig.rect(staffX - 1, 4, staffX, r.height - 4, Lit(style::kWood, 0.6));
    PaintFlag(fig, r.palette, power, staffX + 1, 6.5, r.width - staffX - 3, (r.width - staffX - 3) * 0.68, 1.6, power);
    fig.outline(style::kInk);
    img.over(fig);
    img.disc(staffX, 3.2, 2.1, style::kBrass);
    img.disc(staffX - 0.6, 2.6, 0.9, style::kBrassLight);
    Finish(r, img, out, false);
    return true;
}

// A tall banner hanging from a cross-bar, with a swallow-tailed foot, on the casualty book's
// page. `leftHand` places the cord's tassel on the outer (left) side.
void PaintBanner(Image& img, const gfx::PaletteTable& palette, int country, bool leftHand) {
    const double w = img.w(), h = img.h();
    const double bx0 = w * 0.18, bx1 = w * 0.82, by0 = h * 0.1, by1 = h * 0.9, notch = h * 0.1;
    Image fig(img.w(), img.h());
    const double bw = bx1 - bx0, bh = by1 - by0;
    fig.shape(bx0, by0, bx1, by1,
              [&](double x, double y) {
                  const double u = (x - bx0) / bw;
                  return x >= bx0 && x <= bx1 && y >= by0 && y <= by1 - notch * (1 - std::abs(u - 0.5) * 2);
              },
              [&](double x, double y) {
                  const double u = (x - bx0) / bw, v = (y - by0) / bh;
                  const Rgb c = FieldAt(palette, country, u, v, bw / bh);
                  // Soft vertical folds in the cloth, lit from the left.
                  return Lit(c, 0.18 * std::sin(u * 3 * kPi + 0.6) - 0.15 * v);
              });
    const Design& d = DesignOf(country);
    if (d.charge != Charge::None) {
        Image charge(img.w(), img.h());
        PaintCharge(charge, d.charge, w / 2, by0 + bh * 0.36, bw * 0.55, TintColour(palette, country, d.chargeTint));
        charge.outline(Lit(TintColour(palette, country, d.a), -0.7));
        fig.over(charge);
    }
    // The gold fringe along the swallow-tail.
    for (double x = bx0; x <= bx1; x += 0.5) {
        const double u = (x - bx0) / bw;
        fig.paint(static_cast<int>(x), static_cast<int>(by1 - notch * (1 - std::abs(u - 0.5) * 2)), {214, 172, 70});
    }
    fig.outline(style::kInk);
    img.over(fig);
    // The cross-bar with its knobs, the cord and its tassel.
    const double barY = by0 - 1.5;
    img.rect(bx0 - 4, barY - 1.2, bx1 + 4, barY + 1.2, style::kWoodDark);
    img.rect(bx0 - 4, barY - 1.2, bx1 + 4, barY - 0.2, style::kWood);
    img.disc(bx0 - 4.5, barY, 2, style::kBrass);
    img.disc(bx1 + 4.5, barY, 2, style::kBrass);
    img.curve({bx0 - 3, barY}, {w / 2 - 6, 0.5}, {w / 2 + 6, 0.5}, {bx1 + 3, barY}, 1.0, style::kBrass);
    const double tx = leftHand ? bx0 - 4.5 : bx1 + 4.5;
    img.line({tx, barY + 2}, {tx, by0 + bh * 0.35}, 1.0, style::kBrass);
    img.ellipse(tx, by0 + bh * 0.35 + 3, 1.8, 3.5, {200, 156, 60});
    img.outline(style::kInk);
}

// Tall banners of the casualty book. The right-hand page: 4086-4092 the great powers 0..6,
// 4048-4063 the minors 7..22. The left-hand page: country (number - 4072), for the numbers
// the right-hand page leaves it (4072-4085 and 4093-4094); its side is always a great power.
bool DrawBanner(const ArtRequest& r, Canvas& out) {
    const bool rightMinor = r.number <= 4063;
    const bool rightGreat = r.number >= 4086 && r.number < 4086 + kGreatPowers;
    const bool right = rightMinor || rightGreat;
    const int country = rightMinor ? r.number - 4048 + kGreatPowers : rightGreat ? r.number - 4086 : r.number - 4072;
    Image img(r.width, r.height);
    Paper(img, r.number);
    Image banner(r.width, r.height);
    PaintBanner(banner, r.palette, country, !right);
    img.over(banner);
    Finish(r, img, out, false);
    return true;
}

// A sprig of laurel rising from the foot of the shield toward its top on one side.
void PaintLaurel(Image& img, double baseX, double baseY, double topX, double topY, double side, double leaf) {
    const Rgb stem{92, 96, 48}, green{98, 122, 60};
    const Pt p{baseX, baseY}, c1{baseX + side * leaf * 3, baseY - leaf}, c2{topX + side * leaf * 2, topY + leaf * 3}, q{topX, topY};
    img.curve(p, c1, c2, q, std::max(0.8, leaf * 0.25), stem);
    for (int i = 1; i < 8; ++i) {
        const double t = i / 8.0, u = 1 - t;
        const Pt at{u * u * u * p.x + 3 * u * u * t * c1.x + 3 * u * t * t * c2.x + t * t * t * q.x,
                    u * u * u * p.y + 3 * u * u * t * c1.y + 3 * u * t * t * c2.y + t * t * t * q.y};
        img.ellipse(at.x + side * leaf * 0.7, at.y, leaf * 0.7, leaf * 0.35, Lit(green, 0.25 * -side));
        img.ellipse(at.x - side * leaf * 0.3, at.y - leaf * 0.6, leaf * 0.35, leaf * 0.65, Lit(green, 0.1));
    }
}

// Coats of arms on paper: the shield with the country's field and charge, crowned for the
// great powers, framed by laurel. 3750-3756, 4357-4363 and 9500-9506 are the great powers
// 0..6 at three sizes; 3757 is minor 7 and 3758 stands for every other minor.
bool DrawArms(const ArtRequest& r, Canvas& out) {
    int first = r.number >= 9500 ? 9500 : r.number >= 4357 ? 4357 : 3750;
    int country = r.number - first;
    if (r.number == 3758) country = kAnyMinor;
    const bool great = country < kGreatPowers;
    const double w = r.width, h = r.height;
    Image img(r.width, r.height);
    Paper(img, r.number);
    Image fig(r.width, r.height);
    const double sw = w * 0.64, sh = sw * 1.2, sx = (w - sw) / 2, sy = h * 0.26;
    // The shield's shadow falls to the lower right.
    img.shape(sx, sy, sx + sw + 2, sy + sh + 2,
              [&](double x, double y) {
                  const double u = (x - sx - 1.5) / sw, v = (y - sy - 1.5) / sh;
                  return u >= 0 && u <= 1 && v >= 0 && v <= 1 &&
                         (v < 0.55 || std::abs(u - 0.5) <= 0.5 * std::sqrt(std::max(0.0, 1 - std::pow((v - 0.55) / 0.45, 2))));
              },
              [](double, double) { return style::kPaperShade; }, 0.8);
    const double leaf = std::max(1.6, w / 16);
    PaintLaurel(fig, w / 2 - 2, sy + sh + leaf * 0.5, sx - leaf * 0.2, sy + sh * 0.1, -1, leaf);
    PaintLaurel(fig, w / 2 + 2, sy + sh + leaf * 0.5, sx + sw + leaf * 0.2, sy + sh * 0.1, 1, leaf);
    fig.outline(Lit(style::kInk, 0.2));
    img.over(fig);
    PaintShield(img, r.palette, country, sx, sy, sw, sh);
    if (great) PaintCrown(img, w * 0.3, sy - h * 0.19, w * 0.4, h * 0.17);
    else img.disc(w / 2, sy - h * 0.05, std::max(1.5, w * 0.05), style::kBrass);
    // The frame of the card.
    InkFrame(img, 0, 0, r.width, r.height, style::kInkFaint);
    Finish(r, img, out, false);
    return true;
}

} // namespace

KV_ART_FAMILY(NationFlags, 8699, 8706, DrawFlagStrip);
KV_ART_FAMILY(ClientStateFlags, 8760, 8782, DrawClientFlag);
KV_ART_FAMILY(SmallFlags, 4108, 4114, DrawSmallFlag);
KV_ART_FAMILY(MinorFlag, 4400, 4400, DrawSmallFlag);
KV_ART_FAMILY(StaffFlags, 4311, 4317, DrawStaffFlag);
KV_ART_FAMILY(BannersRight, 4048, 4063, DrawBanner);
KV_ART_FAMILY(BannersLeft, 4072, 4094, DrawBanner);
KV_ART_FAMILY(ArmsSmall, 3750, 3758, DrawArms);
KV_ART_FAMILY(ArmsCouncil, 4357, 4363, DrawArms);
KV_ART_FAMILY(ArmsLarge, 9500, 9506, DrawArms);

} // namespace kvtools::art
