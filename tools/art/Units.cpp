// The land units' pictures: one figure group per unit type 0..29 (three eras of eight types,
// then engineers and generals), drawn at any size and in either side's uniform, and the
// pictures built from it: the garrison strip (plain and ticked halves), the battlefield strip
// (side 0 facing right above, side 1 facing left below), the battle portraits, the army
// placards (and their greyed forms) and the armory plaques.
//
// A figure is painted facing right in full colour from proportions of its height, so that
// the same drawing serves a 20-pixel battle cell and a 180-pixel plaque.

#include "art/Figures.h"
#include "art/Registry.h"
#include "art/Style.h"

#include <algorithm>
#include <cmath>

namespace kvtools::art {

namespace {

using figures::Finish;
using figures::PaintTick;

constexpr int kUnitTypes = 30;

// What a unit type shows, from its class (type mod 8 for the three eras, 8 for engineers,
// 9 for generals) and its era (type / 8).
enum class Look { Militia, Light, Line, Elite, LightHorse, HeavyHorse, LightGun, HeavyGun, Engineer, General };

Look LookOf(int type) {
    if (type >= 27) return Look::General;
    if (type >= 24) return Look::Engineer;
    return static_cast<Look>(type % 8);
}
// Engineers 24..26 come one per era; generals 27..29 are ranks, drawn in the first era's dress.
int EraOf(int type) { return type >= 27 ? 0 : type >= 24 ? type - 24 : type / 8; }

// A side's uniform: coat, facings (collar, cuffs, plume) and trousers. The later eras fade the
// coat toward field drab but keep enough of the side's colour to tell friend from foe; side 0
// wears no red anywhere (its facings are yellow), so that red always means side 1.
struct Uniform {
    Rgb coat, facing, trousers, hat;
};

Uniform UniformOf(int side, int era, Look look) {
    Uniform u = side == 0 ? Uniform{figures::SideColour(0), {222, 186, 74}, {226, 222, 206}, {30, 30, 40}}
                          : Uniform{figures::SideColour(1), {236, 230, 210}, {60, 62, 70}, {34, 30, 30}};
    if (look == Look::Light) u.coat = Mix(u.coat, {40, 84, 52}, 0.55);
    if (look == Look::Militia) u.coat = Mix(u.coat, {120, 100, 76}, 0.5);
    if (era == 1) u.trousers = side == 0 ? Rgb{132, 146, 172} : Rgb{70, 72, 84};
    if (era == 2) {
        u.coat = Mix(u.coat, {118, 112, 84}, 0.55);
        u.trousers = Mix(u.coat, {90, 84, 64}, 0.5);
        u.hat = Mix(u.coat, {60, 60, 50}, 0.4);
    }
    return u;
}

const Rgb kSkin{226, 178, 138}, kWoodC{110, 72, 40}, kSteel{150, 156, 164}, kBrassC{196, 156, 70}, kWhite{236, 232, 218};
const Rgb kBlackC{34, 30, 30};

Rgb Shade(Rgb c, double light) { return Lit(c, light); }

// ---- Figures (facing right; (x, foot) the middle of the feet; h the standing height) ----

enum class Hat { Shako, Bearskin, Round, Kepi, Spiked, Cap, Bicorne, Plumed };

void PaintHat(Image& img, Hat hat, double cx, double top, double h, const Uniform& u) {
    const double w = h * 0.085;
    switch (hat) {
    case Hat::Shako:
        img.polygon({{cx - w, top + h * 0.02}, {cx - w * 0.85, top - h * 0.08}, {cx + w * 0.85, top - h * 0.08}, {cx + w, top + h * 0.02}}, u.hat);
        img.rect(cx - w * 1.1, top + h * 0.005, cx + w * 1.25, top + h * 0.025, u.hat);
        img.line({cx + w * 0.2, top - h * 0.08}, {cx + w * 0.2, top - h * 0.13}, h * 0.03, u.facing);
        return;
    case Hat::Bearskin: img.ellipse(cx, top - h * 0.07, w * 1.1, h * 0.1, Rgb{30, 24, 24}); return;
    case Hat::Round:
        img.ellipse(cx, top - h * 0.01, w * 1.5, h * 0.018, Rgb{70, 56, 40});
        img.ellipse(cx, top - h * 0.035, w * 0.85, h * 0.04, Rgb{70, 56, 40});
        return;
    case Hat::Kepi:
        img.polygon({{cx - w, top + h * 0.02}, {cx - w * 0.8, top - h * 0.06}, {cx + w * 0.7, top - h * 0.045}, {cx + w, top + h * 0.02}}, u.facing);
        img.rect(cx - w, top, cx + w * 1.4, top + h * 0.022, u.hat);
        return;
    case Hat::Spiked:
        img.ellipse(cx, top - h * 0.005, w * 1.1, h * 0.05, kBlackC);
        img.line({cx, top - h * 0.05}, {cx, top - h * 0.1}, h * 0.022, kBrassC);
        return;
    case Hat::Cap:
        img.ellipse(cx, top - h * 0.005, w * 1.05, h * 0.04, u.hat);
        img.ellipse(cx + w * 0.2, top + h * 0.01, w * 1.6, h * 0.014, Lit(u.hat, -0.4));
        return;
    case Hat::Bicorne:
        img.polygon({{cx - w * 1.9, top + h * 0.01}, {cx, top - h * 0.08}, {cx + w * 1.9, top + h * 0.01}, {cx, top + h * 0.02}}, kBlackC);
        img.disc(cx + w * 0.3, top - h * 0.035, w * 0.3, u.facing); // the cockade
        return;
    case Hat::Plumed:
        img.ellipse(cx, top - h * 0.01, w * 1.1, h * 0.05, kSteel);
        img.curve({cx, top - h * 0.05}, {cx - w, top - h * 0.12}, {cx - w * 2, top - h * 0.1}, {cx - w * 2.4, top - h * 0.02}, h * 0.04, u.facing);
        return;
    }
}

Hat HatOf(Look look, int era) {
    if (look == Look::General) return era == 0 ? Hat::Bicorne : era == 1 ? Hat::Kepi : Hat::Cap;
    if (look == Look::Militia) return era == 2 ? Hat::Cap : Hat::Round;
    if (look == Look::Elite && era == 0) return Hat::Bearskin;
    if (look == Look::HeavyHorse) return era == 0 ? Hat::Plumed : Hat::Spiked;
    if (era == 0) return Hat::Shako;
    if (era == 1) return look == Look::Elite ? Hat::Spiked : Hat::Kepi;
    return Hat::Cap;
}

enum class Pose { Shoulder, Aim, Kneel, Spade };

// A soldier standing (or kneeling) facing right with his weapon.
void PaintSoldier(Image& img, double x, double foot, double h, const Uniform& u, Hat hat, Pose pose, bool belts) {
    const double kneel = pose == Pose::Kneel ? h * 0.22 : 0;
    const double hip = foot - h * 0.46 + kneel, shoulder = foot - h * 0.8 + kneel, headY = foot - h * 0.88 + kneel;
    const double tw = h * 0.13, lw = h * 0.085;
    // Legs: the far one back, the near one forward (or folded under when kneeling).
    if (pose == Pose::Kneel) {
        img.polygon({{x - tw * 0.6, hip}, {x + tw * 0.3, hip}, {x + tw * 1.6, hip + h * 0.02}, {x + tw * 1.6, foot}, {x + tw * 0.9, foot},
                     {x + tw * 0.9, hip + h * 0.1}, {x - tw * 0.2, hip + h * 0.12}},
                    Shade(u.trousers, -0.2));
        img.polygon({{x - tw * 0.7, hip}, {x + tw * 0.1, hip}, {x - tw * 0.3, foot}, {x - tw * 2.1, foot}, {x - tw * 2.1, foot - lw}, {x - tw * 0.9, foot - lw}},
                    u.trousers);
    } else {
        img.polygon({{x - tw * 0.6, hip}, {x + tw * 0.1, hip}, {x - tw * 0.3, foot}, {x - tw * 0.3 - lw, foot}}, Shade(u.trousers, -0.25));
        img.polygon({{x - tw * 0.1, hip}, {x + tw * 0.6, hip}, {x + tw * 0.6 + lw * 0.4, foot}, {x + tw * 0.6 - lw * 0.6, foot}}, u.trousers);
        img.rect(x - tw * 0.3 - lw * 1.1, foot - h * 0.04, x - tw * 0.3 + lw * 0.2, foot, kBlackC);
        img.rect(x + tw * 0.6 - lw * 0.6, foot - h * 0.04, x + tw * 0.6 + lw * 0.9, foot, kBlackC);
    }
    // The coat with its tails, lit from the upper left.
    img.polygon({{x - tw, shoulder}, {x + tw, shoulder}, {x + tw * 0.85, hip + h * 0.04}, {x - tw * 1.15, hip + h * 0.08}},
                [&](double px, double) { return Shade(u.coat, 0.25 - 0.5 * (px - x + tw) / (2 * tw)); });
    if (belts) {
        img.line({x - tw * 0.9, shoulder + h * 0.02}, {x + tw * 0.8, hip}, h * 0.03, kWhite);
        img.line({x + tw * 0.8, shoulder + h * 0.02}, {x - tw * 0.8, hip}, h * 0.03, kWhite);
    }
    img.rect(x - tw * 0.7, shoulder - h * 0.02, x + tw * 0.7, shoulder + h * 0.02, u.facing); // collar
    // Head and hat.
    img.disc(x + tw * 0.15, headY, h * 0.065, kSkin);
    PaintHat(img, hat, x + tw * 0.1, headY - h * 0.055, h, u);
    // The weapon and the arm that holds it.
    const Pt hand{x + tw * 0.9, shoulder + h * 0.18};
    switch (pose) {
    case Pose::Shoulder:
        img.line({x + tw * 1.0, hip + h * 0.02}, {x + tw * 0.4, foot - h * 1.05 + kneel}, h * 0.045, kWoodC);
        img.line({x + tw * 0.4, foot - h * 1.05}, {x + tw * 0.32, foot - h * 1.16}, h * 0.02, kSteel);
        img.line({x + tw * 0.5, shoulder + h * 0.03}, hand, h * 0.07, Shade(u.coat, -0.1));
        break;
    case Pose::Aim:
    case Pose::Kneel: {
        const double gy = shoulder + h * 0.05;
        img.line({x - tw * 0.2, gy + h * 0.02}, {x + h * 0.62, gy - h * 0.03}, h * 0.045, kWoodC);
        img.line({x + h * 0.62, gy - h * 0.03}, {x + h * 0.74, gy - h * 0.04}, h * 0.02, kSteel);
        img.line({x + tw * 0.4, shoulder + h * 0.03}, {x + h * 0.3, gy}, h * 0.065, Shade(u.coat, -0.1));
        break;
    }
    case Pose::Spade:
        img.line({x + tw * 1.6, foot - h * 0.02}, {x + tw * 0.7, shoulder - h * 0.1}, h * 0.035, kWoodC);
        img.polygon({{x + tw * 1.4, foot - h * 0.1}, {x + tw * 2.1, foot - h * 0.08}, {x + tw * 2.0, foot + h * 0.01}, {x + tw * 1.5, foot}}, kSteel);
        img.line({x + tw * 0.5, shoulder + h * 0.03}, {x + tw * 1.1, shoulder + h * 0.2}, h * 0.065, Shade(u.coat, -0.1));
        break;
    }
}

// A horse facing right; returns the saddle point.
Pt PaintHorse(Image& img, double x, double foot, double h, Rgb coat) {
    const double bodyY = foot - h * 0.5, bl = h * 0.34, bh = h * 0.16;
    const double lw = h * 0.07;
    const Rgb far = Shade(coat, -0.35);
    // Far legs, then body, neck, head, near legs, tail.
    img.line({x - bl * 0.55, bodyY}, {x - bl * 0.85, foot}, lw, far);
    img.line({x + bl * 0.6, bodyY}, {x + bl * 0.95, foot}, lw, far);
    img.ellipse(x, bodyY - bh * 0.1, bl, bh, coat);
    img.polygon({{x + bl * 0.55, bodyY - bh * 0.6}, {x + bl * 0.95, bodyY - h * 0.38}, {x + bl * 1.2, bodyY - h * 0.36},
                 {x + bl * 0.95, bodyY + bh * 0.2}},
                coat);
    img.polygon({{x + bl * 0.95, bodyY - h * 0.40}, {x + bl * 1.45, bodyY - h * 0.22}, {x + bl * 1.38, bodyY - h * 0.15}, {x + bl * 1.08, bodyY - h * 0.25}},
                Shade(coat, -0.05));
    img.line({x - bl * 0.4, bodyY + bh * 0.5}, {x - bl * 0.5, foot}, lw, coat);
    img.line({x + bl * 0.5, bodyY + bh * 0.5}, {x + bl * 0.6, foot}, lw, coat);
    img.curve({x - bl * 0.95, bodyY - bh * 0.4}, {x - bl * 1.25, bodyY - bh * 0.2}, {x - bl * 1.3, bodyY + bh}, {x - bl * 1.2, bodyY + bh * 2.2},
              h * 0.05, Shade(coat, -0.5));
    // Hooves, the mane along the neck, the eye.
    const Rgb dark = Shade(coat, -0.7);
    for (const double lx : {-0.85, -0.5, 0.6, 0.95})
        img.rect(x + bl * lx - lw * 0.6, foot - h * 0.035, x + bl * lx + lw * 0.6, foot, dark);
    img.line({x + bl * 0.62, bodyY - bh * 0.85}, {x + bl * 1.0, bodyY - h * 0.39}, h * 0.035, dark);
    img.disc(x + bl * 1.18, bodyY - h * 0.31, std::max(0.4, h * 0.012), dark);
    return {x, bodyY - bh * 0.8};
}

// A rider seated on the saddle, facing right.
void PaintRider(Image& img, Pt seat, double h, const Uniform& u, Hat hat, bool cuirass, Rgb weapon, bool lance) {
    const double tw = h * 0.12;
    img.polygon({{seat.x - tw * 0.4, seat.y}, {seat.x + tw * 0.6, seat.y}, {seat.x + tw * 0.9, seat.y + h * 0.3}, {seat.x + tw * 0.1, seat.y + h * 0.32}},
                u.trousers);
    img.polygon({{seat.x - tw, seat.y - h * 0.34}, {seat.x + tw, seat.y - h * 0.34}, {seat.x + tw * 0.8, seat.y + h * 0.02}, {seat.x - tw, seat.y + h * 0.02}},
                [&](double px, double) { return Shade(cuirass ? kSteel : u.coat, 0.3 - 0.5 * (px - seat.x + tw) / (2 * tw)); });
    img.rect(seat.x - tw * 0.7, seat.y - h * 0.36, seat.x + tw * 0.7, seat.y - h * 0.32, u.facing);
    const double headY = seat.y - h * 0.42;
    img.disc(seat.x + tw * 0.15, headY, h * 0.065, kSkin);
    PaintHat(img, hat, seat.x + tw * 0.1, headY - h * 0.055, h, u);
    if (lance) {
        img.line({seat.x - tw * 1.5, seat.y + h * 0.15}, {seat.x + tw * 3, seat.y - h * 0.85}, h * 0.03, kWoodC);
        img.polygon({{seat.x + tw * 3, seat.y - h * 0.85}, {seat.x + tw * 3.4, seat.y - h * 0.78}, {seat.x + tw * 2.5, seat.y - h * 0.72}}, u.facing);
    } else {
        img.line({seat.x + tw * 0.8, seat.y - h * 0.22}, {seat.x + tw * 3.2, seat.y - h * 0.55}, h * 0.035, weapon);
    }
    img.line({seat.x + tw * 0.4, seat.y - h * 0.3}, {seat.x + tw * 0.9, seat.y - h * 0.2}, h * 0.065, Shade(u.coat, -0.1));
}

// A gun facing right on its carriage; `size` is the wheel's diameter.
void PaintGun(Image& img, double x, double foot, double size, double barrel, double elevation, Rgb metal, bool shield) {
    const double r = size / 2, axleY = foot - r;
    img.line({x, axleY}, {x - size * 1.5, foot - size * 0.05}, size * 0.16, Shade(kWoodC, -0.2)); // the trail
    if (shield) // a steel shield before the crew, slanting back
        img.polygon({{x - r * 0.15, axleY - size * 1.1}, {x + r * 0.2, axleY - size * 1.1}, {x + r * 0.45, axleY - r * 0.1}, {x + r * 0.1, axleY - r * 0.1}},
                    Shade({96, 104, 84}, 0.1));
    // The wheel: rim, spokes and hub.
    img.disc(x, axleY, r, Shade(kWoodC, -0.45));
    img.disc(x, axleY, r * 0.72, Shade(kWoodC, 0.15));
    for (int i = 0; i < 6; ++i) {
        const double a = i * kPi / 6;
        img.line({x - r * 0.8 * std::cos(a), axleY - r * 0.8 * std::sin(a)}, {x + r * 0.8 * std::cos(a), axleY + r * 0.8 * std::sin(a)}, std::max(0.6, size * 0.06), Shade(kWoodC, -0.3));
    }
    img.disc(x, axleY, r * 0.2, kBrassC);
    // The barrel rests on the carriage above the axle, its muzzle well clear of the wheel.
    const double ca = std::cos(elevation), sa = std::sin(elevation), bw = std::max(1.6, size * 0.17);
    const Pt b0{x - barrel * 0.3 * ca, axleY - r * 0.75 + barrel * 0.3 * sa}, b1{x + barrel * ca, axleY - r * 0.75 - barrel * sa};
    img.polygon({{b0.x - sa * bw * 1.4, b0.y - ca * bw * 1.4}, {b1.x - sa * bw, b1.y - ca * bw}, {b1.x + sa * bw, b1.y + ca * bw},
                 {b0.x + sa * bw * 1.4, b0.y + ca * bw * 1.4}},
                [&](double, double py) { return Shade(metal, 0.5 - (py - b1.y + bw * 1.4) / (bw * 2.8)); });
    img.disc(b0.x - ca * bw * 0.3, b0.y + sa * bw * 0.3, bw * 1.2, Shade(metal, -0.2));
}

// The third era's armour: a rhomboid landship with tracks running round its hull and a gun
// in a sponson on its side, facing right.
void PaintTank(Image& img, double x, double foot, double h, Rgb paint) {
    const double L = h * 1.0, H = h * 0.52;
    const std::vector<Pt> hull{{x - L / 2, foot - H * 0.35}, {x - L * 0.3, foot - H}, {x + L * 0.28, foot - H}, {x + L / 2, foot - H * 0.3},
                               {x + L * 0.36, foot}, {x - L * 0.38, foot}};
    img.polygon(hull, Shade(paint, -0.55)); // the track
    const std::vector<Pt> side{{x - L * 0.42, foot - H * 0.38}, {x - L * 0.27, foot - H * 0.85}, {x + L * 0.25, foot - H * 0.85},
                               {x + L * 0.42, foot - H * 0.33}, {x + L * 0.32, foot - H * 0.12}, {x - L * 0.33, foot - H * 0.12}};
    img.polygon(side, [&](double, double py) { return Shade(paint, 0.35 - 0.6 * (py - foot + H) / H); });
    for (int i = 0; i < 7; ++i) img.disc(x - L * 0.3 + i * L * 0.1, foot - H * 0.08, std::max(0.6, H * 0.05), Shade(paint, 0.2));
    img.rect(x - L * 0.08, foot - H * 0.62, x + L * 0.14, foot - H * 0.3, Shade(paint, -0.15)); // the sponson
    img.line({x + L * 0.12, foot - H * 0.48}, {x + L * 0.36, foot - H * 0.5}, std::max(1.0, h * 0.05), Shade(kSteel, -0.4));
    img.rect(x - L * 0.12, foot - H * 1.12, x + L * 0.06, foot - H * 0.98, Shade(paint, 0.1)); // the cab
}

// The third era's heaviest gun: a long barrel on a railway carriage, facing right.
void PaintRailGun(Image& img, double x, double foot, double w, double h, Rgb metal) {
    const double L = w * 0.86, wheel = std::max(1.2, h * 0.07);
    img.rect(x - L / 2, foot - h * 0.22, x + L / 2, foot - h * 0.12, Shade(metal, -0.2));
    img.polygon({{x - L * 0.3, foot - h * 0.22}, {x - L * 0.2, foot - h * 0.42}, {x + L * 0.15, foot - h * 0.42}, {x + L * 0.25, foot - h * 0.22}},
                [&](double, double py) { return Shade(metal, 0.3 - (py - foot) / h); });
    for (int i = 0; i < 6; ++i) img.disc(x - L * 0.42 + i * L * 0.17, foot - wheel, wheel, Shade(metal, -0.55));
    const double e = 0.32, len = L * 0.62, bw = std::max(1.2, h * 0.05);
    const Pt b0{x - L * 0.12, foot - h * 0.36}, b1{b0.x + len * std::cos(e), b0.y - len * std::sin(e)};
    img.line(b0, b1, bw * 2, Shade(metal, 0.1));
    img.line({b0.x, b0.y - bw * 0.4}, {b1.x, b1.y - bw * 0.4}, bw * 0.6, Shade(metal, 0.5));
}

Uniform ForSide(int side, int type) { return UniformOf(side, EraOf(type), LookOf(type)); }

// The group that stands for a unit type, facing right, inside the box (its feet on the box's
// bottom edge, a little above it).
void PaintUnit(Image& img, int type, int side, double x0, double y0, double w, double h) {
    const Look look = LookOf(type);
    const int era = EraOf(type);
    const Uniform u = ForSide(side, type);
    const Hat hat = HatOf(look, era);
    const double foot = y0 + h * 0.93, cx = x0 + w / 2;
    switch (look) {
    case Look::Militia:
    case Look::Light:
    case Look::Line:
    case Look::Elite: {
        if (look == Look::Elite && era == 2) { // machine gunners: a gun on its tripod and its crew
            const double fh = h * 0.72;
            PaintSoldier(img, cx - w * 0.2, foot, fh, u, hat, Pose::Kneel, false);
            img.line({cx - w * 0.02, foot - fh * 0.35}, {cx + w * 0.34, foot - fh * 0.38}, fh * 0.09, Shade(kSteel, -0.4));
            img.line({cx + w * 0.05, foot - fh * 0.33}, {cx - w * 0.06, foot}, fh * 0.035, kBlackC);
            img.line({cx + w * 0.05, foot - fh * 0.33}, {cx + w * 0.16, foot}, fh * 0.035, kBlackC);
            img.rect(cx + w * 0.0, foot - fh * 0.47, cx + w * 0.12, foot - fh * 0.3, Shade(kSteel, -0.2));
            return;
        }
        const Pose pose = look == Look::Light ? Pose::Aim : Pose::Shoulder;
        const double fh = h * 0.84;
        const bool belts = look == Look::Line || look == Look::Elite;
        // Three men in a file, the rear ones a step back and up.
        for (int i = 0; i < 3; ++i) {
            const double dx = (i - 1) * w * 0.24 - (pose == Pose::Aim ? w * 0.12 : 0);
            const Pose p = (pose == Pose::Aim && i == 2) ? Pose::Kneel : pose;
            PaintSoldier(img, cx + dx, foot - (2 - i) * h * 0.03, fh * (0.92 + i * 0.04), u, hat, p, belts);
        }
        return;
    }
    case Look::LightHorse:
    case Look::HeavyHorse: {
        if (look == Look::HeavyHorse && era == 2) {
            PaintTank(img, cx, foot, h * 0.9, Mix(u.coat, {106, 110, 86}, 0.6));
            return;
        }
        const double hh = h * 0.85;
        const Rgb horse = look == Look::HeavyHorse ? Rgb{56, 40, 32} : Rgb{140, 92, 54};
        const Pt seat = PaintHorse(img, cx - w * 0.04, foot, hh, horse);
        const bool lance = look == Look::LightHorse && era == 1;
        PaintRider(img, seat, hh * 0.85, u, hat, look == Look::HeavyHorse && era == 0, era == 2 ? kWoodC : kSteel, lance);
        return;
    }
    case Look::LightGun:
    case Look::HeavyGun: {
        const bool heavy = look == Look::HeavyGun;
        const Rgb metal = era == 0 ? Rgb{150, 104, 52} : Rgb{72, 76, 84};
        if (heavy && era == 0) { // a squat mortar on its bed
            img.rect(cx - w * 0.2, foot - h * 0.12, cx + w * 0.2, foot, Shade(kWoodC, -0.1));
            img.polygon({{cx - w * 0.18, foot - h * 0.1}, {cx - w * 0.02, foot - h * 0.4}, {cx + w * 0.2, foot - h * 0.3}, {cx + w * 0.12, foot - h * 0.06}},
                        [&](double px, double) { return Shade(metal, 0.4 - (px - cx) / w); });
            img.ellipse(cx + w * 0.09, foot - h * 0.35, w * 0.1, h * 0.05, Shade(metal, -0.7));
            PaintSoldier(img, cx - w * 0.34, foot, h * 0.7, u, hat, Pose::Shoulder, false);
            return;
        }
        if (heavy && era == 2) {
            PaintRailGun(img, cx, foot, w, h, metal);
            return;
        }
        const double size = heavy ? h * 0.46 : h * 0.36;
        const double barrel = (heavy ? 0.62 : 0.48) * w;
        PaintSoldier(img, cx - w * 0.32, foot, h * 0.7, u, hat, Pose::Shoulder, false);
        PaintGun(img, cx + w * 0.02, foot, size, barrel, heavy ? 0.35 : 0.12, metal, era == 2);
        return;
    }
    case Look::Engineer: {
        // Sappers by a gabion: one digging, one standing guard.
        img.ellipse(cx + w * 0.3, foot - h * 0.16, w * 0.12, h * 0.17, Rgb{150, 120, 70});
        for (int i = 0; i < 4; ++i) img.line({cx + w * (0.22 + i * 0.053), foot - h * 0.31}, {cx + w * (0.22 + i * 0.053), foot - h * 0.01}, h * 0.02, Rgb{100, 76, 44});
        PaintSoldier(img, cx - w * 0.28, foot - h * 0.03, h * 0.78, u, hat, Pose::Shoulder, true);
        PaintSoldier(img, cx + w * 0.0, foot, h * 0.82, u, hat, Pose::Spade, false);
        if (era >= 1) img.disc(cx - w * 0.05, foot - h * 0.07, h * 0.07, kBlackC); // a powder charge
        return;
    }
    case Look::General: {
        // The rank shows in the horse, the plume and the marshal's baton.
        const int rank = type - 27;
        const double hh = h * 0.85;
        const Rgb horses[3] = {{140, 92, 54}, {56, 40, 32}, {220, 214, 200}};
        const Pt seat = PaintHorse(img, cx - w * 0.04, foot, hh, horses[rank]);
        if (rank == 2) img.rect(seat.x - hh * 0.12, seat.y - hh * 0.02, seat.x + hh * 0.1, seat.y + hh * 0.12, Rgb{170, 40, 36});
        Uniform g = u;
        g.facing = kBrassC;
        PaintRider(img, seat, hh * 0.85, g, hat, false, rank == 2 ? kBrassC : kSteel, false);
        if (rank >= 1) img.ellipse(seat.x, seat.y - hh * 0.52, hh * 0.03, hh * 0.06, rank == 2 ? Rgb{196, 40, 36} : kWhite);
        // The sash and the epaulettes.
        img.line({seat.x - hh * 0.07, seat.y - hh * 0.2}, {seat.x + hh * 0.07, seat.y - hh * 0.02}, hh * 0.035, Rgb{196, 40, 36});
        img.disc(seat.x - hh * 0.02, seat.y - hh * 0.2, hh * 0.035, kBrassC);
        return;
    }
    }
}

// The unit painted into its own layer, outlined in ink and laid over the picture; mirrored
// when it faces left.
void LayUnit(Image& img, int type, int side, double x0, double y0, double w, double h, bool faceLeft) {
    Image fig(img.w(), img.h());
    const double fx0 = faceLeft ? img.w() - x0 - w : x0;
    PaintUnit(fig, type, side, fx0, y0, w, h);
    fig.outline(style::kInk);
    figures::Lay(img, fig, faceLeft);
}

// A soft shadow on the ground under a figure.
void GroundShadow(Image& img, double cx, double y, double rx) { img.ellipse(cx, y, rx, std::max(1.0, rx * 0.18), Rgb{40, 34, 28}, 0.35); }

// 3512: per type a 128 x 48 cell of two 64 x 48 halves, the second with the tick. The
// figure keeps to the left of the tick's corner in both halves, so the tick never covers it
// and the figure stands still when the box is ticked.
bool DrawGarrisonStrip(const ArtRequest& r, Canvas& out) {
    Image img(r.width, r.height);
    const int cell = r.width / kUnitTypes, half = cell / 2;
    for (int t = 0; t < kUnitTypes; ++t)
        for (int k = 0; k < 2; ++k) {
            // Each half is drawn on its own so that nothing strays into its neighbour.
            Image one(half, r.height);
            LayUnit(one, t, 0, 2, 3, half - 22, r.height - 5, false);
            if (k == 1) PaintTick(one, half - 14, 3, 12);
            figures::LayAt(img, one, t * cell + k * half, 0);
        }
    Finish(r, img, out, true);
    return true;
}

// What tells a battlefield unit's side at a glance whatever its era's uniform, facing right
// in a cell `size` pixels square: the stand it is mounted on, an oval in the side's colour lit
// along its upper rim, and the side's swallow-tailed pennant, barred white, on a staff planted
// at the group's rear and flying above the heads. Stand and pennant are edged in ink; the thin
// staff is not, so it reads as a pole rather than a frame.
void PaintSideMarks(Image& img, int side, double size) {
    const Rgb colour = figures::SideColour(side);
    const double cx = size / 2, y = size * 0.93, rx = size * 0.42, ry = size * 0.07;
    Image marks(img.w(), img.h());
    marks.ellipse(cx, y + 0.5, rx, ry, Lit(colour, -0.45));
    marks.ellipse(cx, y - 0.3, rx - 1, ry - 0.8, colour);
    marks.ellipse(cx - rx * 0.2, y - ry * 0.35, rx * 0.55, ry * 0.35, Lit(colour, 0.35));
    const double staff = size * 0.16, top = size * 0.03, flagH = size * 0.15, flagW = size * 0.24;
    marks.polygon({{staff, top}, {staff + flagW, top}, {staff + flagW * 0.72, top + flagH / 2}, {staff + flagW, top + flagH}, {staff, top + flagH}},
                  [&](double px, double) { return Lit(colour, 0.2 - 0.4 * (px - staff) / flagW); });
    marks.rect(staff, top + flagH * 0.38, staff + flagW * 0.8, top + flagH * 0.62, Mix(kWhite, colour, 0.1));
    marks.outline(style::kInk);
    marks.line({staff - 0.5, y - ry}, {staff - 0.5, top - 1}, 1.2, Lit(kWoodC, -0.3));
    img.over(marks);
}

// 3810: 30 cells of 50 x 50 per row; side 0 above facing right, side 1 below facing left.
// Each group stands on its side's stand under its side's pennant.
bool DrawBattleStrip(const ArtRequest& r, Canvas& out) {
    Image img(r.width, r.height);
    const int cell = r.width / kUnitTypes;
    for (int side = 0; side < 2; ++side)
        for (int t = 0; t < kUnitTypes; ++t) {
            const int x0 = t * cell, y0 = side * cell;
            Image one(cell, cell);
            Image marks(cell, cell);
            PaintSideMarks(marks, side, cell);
            figures::Lay(one, marks, side == 1);
            LayUnit(one, t, side, 3, 4, cell - 6, cell - 5, side == 1);
            figures::LayAt(img, one, x0, y0);
        }
    Finish(r, img, out, true);
    return true;
}

// 3870-3899 and 3918-3929: the battle toolbar's portrait of a unit, 3870 + 2 x type + side.
// 3870, opaque, is the ground of the tool bar's two portrait places: the tool bar draws the
// unit from the battlefield strip over it, so it is plain paper with no figure of its own
// (a figure there stood behind every unit shown).
bool DrawPortrait(const ArtRequest& r, Canvas& out) {
    const int type = (r.number - 3870) / 2, side = (r.number - 3870) % 2;
    const bool opaque = r.kind == "opaque";
    Image img(r.width, r.height);
    if (opaque) {
        img.rect(0, 0, r.width, r.height, style::kPaper);
        img.texture(0, 0, r.width, r.height, 5, 0.05, r.number);
        if (r.number == 3870) {
            Finish(r, img, out, false);
            return true;
        }
    }
    // The unit as it stands on the field: on its side's stand, under its side's pennant.
    Image marks(r.width, r.height);
    PaintSideMarks(marks, side, std::min(r.width, r.height));
    figures::Lay(img, marks, side == 1);
    LayUnit(img, type, side, 3, 4, r.width - 6, r.height - 5, side == 1);
    Finish(r, img, out, !opaque);
    return true;
}

// A card with the unit on a little landscape: the army placards (1220 + type, the greyed
// ones at 1250 + type) and the armory plaques (7580 + type).
void PaintCard(Image& img, int type, int seed, bool plaque) {
    const double w = img.w(), h = img.h();
    img.rect(0, 0, w, h, style::kPaper);
    img.texture(0, 0, w, h, 5, 0.05, seed);
    const double m = plaque ? 10 : 3;
    const double gy = h * (plaque ? 0.72 : 0.74);
    // Sky and ground within the frame.
    img.shape(m, m, w - m, h - m, [](double, double) { return true; },
              [&](double, double y) {
                  if (y < gy) return Mix(Rgb{170, 190, 200}, Rgb{236, 222, 186}, y / gy);
                  return Mix(style::kGrass, style::kHills, (y - gy) / (h - gy));
              });
    img.texture(m, m, w - m, h - m, plaque ? 9 : 4, 0.06, seed + 7);
    if (plaque) {
        // Distant hills.
        img.shape(m, gy - h * 0.2, w - m, gy, [&](double x, double y) { return y > gy - h * 0.08 - h * 0.08 * Fractal1(x / 30.0, seed); },
                  [&](double, double) { return Mix(Rgb{140, 150, 140}, Rgb{200, 200, 180}, 0.3); });
    }
    const double uh = (h - 2 * m) * (plaque ? 0.68 : 0.72);
    const double uw = (w - 2 * m) * 0.92;
    GroundShadow(img, w / 2, gy + uh * 0.24, uw * 0.34);
    LayUnit(img, type, 0, (w - uw) / 2, gy + uh * 0.28 - uh, uw, uh, false);
    // The frame: gilt on the plaques, ink on the placards.
    const Rgb frame = plaque ? style::kBrass : style::kInk;
    for (int i = 0; i < (plaque ? 3 : 1); ++i) {
        const Rgb c = i == 1 ? style::kBrassLight : i == 2 ? style::kWoodDark : frame;
        const int d = static_cast<int>(m) - 1 - i;
        figures::Frame(img, d, d, img.w() - 2 * d, img.h() - 2 * d, c);
    }
}

bool DrawPlacard(const ArtRequest& r, Canvas& out) {
    const bool greyed = r.number >= 1250;
    const int type = r.number - (greyed ? 1250 : 1220);
    Image img(r.width, r.height);
    PaintCard(img, type, r.number, false);
    if (greyed) {
        // No such unit in the province: the card faded to grey paper.
        Image faded(r.width, r.height);
        for (int y = 0; y < r.height; ++y)
            for (int x = 0; x < r.width; ++x) {
                const Rgb c = img.at(x, y);
                const double l = 0.3 * c.r + 0.59 * c.g + 0.11 * c.b;
                faded.paint(x, y, Mix(Rgb{l, l, l * 0.96}, {200, 196, 184}, 0.45), 1, img.crisp(x, y));
            }
        img.over(faded);
    }
    Finish(r, img, out, false);
    return true;
}

bool DrawPlaque(const ArtRequest& r, Canvas& out) {
    Image img(r.width, r.height);
    PaintCard(img, r.number - 7580, r.number, true);
    Finish(r, img, out, false);
    return true;
}

} // namespace

void figures::LayUnitGroup(Image& img, int type, int side, double x0, double y0, double w, double h, bool faceLeft) {
    LayUnit(img, std::clamp(type, 0, kUnitTypes - 1), side & 1, x0, y0, w, h, faceLeft);
}

KV_ART_FAMILY(GarrisonUnits, 3512, 3512, DrawGarrisonStrip);
KV_ART_FAMILY(BattleUnits, 3810, 3810, DrawBattleStrip);
KV_ART_FAMILY(UnitPortraits, 3870, 3899, DrawPortrait);
KV_ART_FAMILY(UnitPortraitsLate, 3918, 3929, DrawPortrait);
KV_ART_FAMILY(ArmyPlacards, 1220, 1279, DrawPlacard);
KV_ART_FAMILY(UnitPlaques, 7600, 7609, DrawPlaque);

} // namespace kvtools::art
