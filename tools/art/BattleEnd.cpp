// The end-of-battle window's pictures for each great power: the victory (3821 + power) with
// the power's flag raised on a sunlit hill, and the defeat (3835 + power) with it torn and
// lowered on a broken staff under smoke. The sea battle toolbar's wind pictures (3842-3845)
// show a compass rose with the wind's arrow.

#include "art/Figures.h"
#include "art/Heraldry.h"
#include "art/Registry.h"
#include "art/Style.h"

#include <algorithm>
#include <cmath>

namespace kvtools::art {

namespace {

// `layer` turned by `angle` (radians, clockwise on screen) about (cx, cy) and laid over img.
void LayTurned(Image& img, const Image& layer, double cx, double cy, double angle) {
    const double c = std::cos(angle), s = std::sin(angle);
    for (int y = 0; y < img.h(); ++y)
        for (int x = 0; x < img.w(); ++x) {
            const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
            const int sx = static_cast<int>(std::floor(cx + dx * c + dy * s)), sy = static_cast<int>(std::floor(cy - dx * s + dy * c));
            if (!layer.inside(sx, sy) || layer.alpha(sx, sy) <= 0) continue;
            img.paint(x, y, layer.at(sx, sy), layer.alpha(sx, sy), layer.crisp(sx, sy));
        }
}

void Landscape(Image& img, bool victory, int seed) {
    const double w = img.w(), h = img.h(), horizon = h * 0.62;
    const Rgb skyTop = victory ? Rgb{120, 156, 196} : Rgb{70, 72, 84}, skyLow = victory ? Rgb{246, 216, 150} : Rgb{150, 136, 118};
    img.shape(0, 0, w, h, [](double, double) { return true; }, [&](double, double y) { return Mix(skyTop, skyLow, y / horizon); });
    // Clouds, or the smoke of the battle.
    for (int i = 0; i < 9; ++i) {
        const double cx = Hash(i, seed) * w, cy = horizon * (0.15 + 0.6 * Hash(seed, i)), r = w * (0.08 + 0.08 * Hash(i + 9, seed));
        img.ellipse(cx, cy, r * 1.8, r * 0.7, victory ? Rgb{252, 240, 220} : Rgb{96, 92, 96}, victory ? 0.35 : 0.55);
    }
    if (victory) img.disc(w * 0.78, horizon * 0.55, w * 0.09, {255, 240, 200}, 0.8);
    // Far hills, then the near hill the flag stands on.
    img.shape(0, horizon - h * 0.1, w, h, [&](double x, double y) { return y > horizon - h * 0.05 * (1 + std::sin(x / w * 5 + seed)) ; },
              [&](double, double) { return Mix(victory ? Rgb{132, 150, 120} : Rgb{100, 104, 96}, skyLow, 0.35); });
    img.shape(0, h * 0.6, w, h, [&](double x, double y) { return y > h * 0.74 - h * 0.08 * std::exp(-std::pow((x - w * 0.45) / (w * 0.35), 2)); },
              [&](double x, double y) {
                  const Rgb g = victory ? style::kGrass : Mix(style::kHills, Rgb{90, 80, 64}, 0.5);
                  return Lit(g, 0.25 - 0.5 * x / w - 0.3 * (y - h * 0.66) / (h * 0.34));
              });
    img.texture(0, h * 0.6, w, h, 6, 0.08, seed + 3);
}

// The window writes the outcome, the place and both sides' casualties from 163 pixels down
// to the button: the scene stands above that, the texts lie on a sheet of paper below it.
constexpr int kSceneHeight = 158;

bool DrawBattleEnd(const ArtRequest& r, Canvas& out) {
    const bool victory = r.number <= 3827;
    const int power = r.number - (victory ? 3821 : 3835);
    const double w = r.width, h = std::min(r.height, kSceneHeight);
    Image img(r.width, static_cast<int>(h));
    Landscape(img, victory, r.number);
    const double baseX = victory ? w * 0.42 : w * 0.3, baseY = h * 0.68;
    Image fig(img.w(), img.h());
    if (victory) {
        // The staff planted upright, the flag flying out to the right in the wind.
        fig.rect(baseX - 2, h * 0.14, baseX + 2, baseY, style::kWood);
        fig.rect(baseX - 2, h * 0.14, baseX - 0.5, baseY, Lit(style::kWood, 0.5));
        heraldry::PaintFlag(fig, r.palette, power, baseX + 2, h * 0.16, w * 0.5, w * 0.34, 6, power);
        fig.disc(baseX, h * 0.13, 4, style::kBrass);
        fig.outline(style::kInk);
        img.over(fig);
        // The crown in the sky above the scene.
        heraldry::PaintCrown(img, w * 0.08, h * 0.05, w * 0.2, h * 0.07);
    } else {
        // A broken staff leaning over, the flag hanging torn from it.
        Image flag(img.w(), img.h());
        flag.rect(baseX - 2, h * 0.3, baseX + 2, baseY, style::kWoodDark);
        heraldry::PaintFlag(flag, r.palette, power, baseX + 2, h * 0.36, w * 0.32, w * 0.23, 4, power + 3);
        // Tears and scorch marks in the cloth.
        for (int i = 0; i < 5; ++i) {
            const double tx = baseX + 2 + w * 0.32 * (0.4 + 0.6 * Hash(i, r.number)), ty = h * 0.36 + w * 0.23 * Hash(r.number, i);
            flag.polygon({{tx, ty}, {tx + 6, ty - 2}, {tx + 3, ty + 5}}, Rgb{60, 50, 44}, 0.9);
        }
        flag.outline(style::kInk);
        LayTurned(img, flag, baseX, baseY, 0.75);
        // The stump of the staff and a broken wheel in the foreground.
        img.rect(baseX - 2.5, baseY - 10, baseX + 2.5, baseY + 2, style::kWoodDark);
        img.disc(w * 0.22, h * 0.86, w * 0.1, Lit(style::kWood, -0.4));
        img.disc(w * 0.22, h * 0.86, w * 0.07, Mix(style::kHills, Rgb{90, 80, 64}, 0.5));
        for (int i = 0; i < 4; ++i) {
            const double a = i * kPi / 4 + 0.3;
            img.line({w * 0.22, h * 0.86}, {w * 0.22 + std::cos(a) * w * 0.09, h * 0.86 + std::sin(a) * w * 0.09}, 2.2, Lit(style::kWood, -0.3));
        }
        img.disc(w * 0.22, h * 0.86, 3, style::kBrass);
        // Smoke drifting across.
        for (int i = 0; i < 12; ++i)
            img.disc(w * (0.5 + 0.04 * i), h * (0.62 - 0.03 * i), w * (0.05 + 0.01 * i), {120, 116, 116}, 0.25);
    }
    Image page(r.width, r.height);
    page.rect(0, 0, w, r.height, style::kPaper);
    page.texture(0, 0, w, r.height, 3, 0.03, r.number);
    for (int y = 0; y < img.h(); ++y)
        for (int x = 0; x < img.w(); ++x)
            if (img.alpha(x, y) > 0) page.paint(x, y, img.at(x, y), img.alpha(x, y), img.crisp(x, y));
    page.rect(0, h, w, h + 1, style::kInk);
    figures::Frame(page, 0, 0, r.width, r.height, style::kInk);
    figures::Frame(page, 2, 2, r.width - 4, r.height - 4, style::kBrass);
    figures::Finish(r, page, out, false);
    return true;
}

// A compass rose with the arrow the wind blows toward; directions 0..5 are the hex sides from
// the top clockwise (3842 = direction 2).
bool DrawWind(const ArtRequest& r, Canvas& out) {
    const int direction = r.number - 3840;
    const double w = r.width, h = r.height, cx = w / 2, cy = h / 2;
    Image img(r.width, r.height);
    img.rect(0, 0, w, h, style::kPaper);
    img.texture(0, 0, w, h, 5, 0.05, r.number);
    img.disc(cx, cy, w * 0.42, style::kPaperShade, 0.5);
    for (int i = 0; i < 6; ++i) { // the six directions' ticks
        const double a = i * kPi / 3;
        img.line({cx + std::sin(a) * w * 0.34, cy - std::cos(a) * w * 0.34}, {cx + std::sin(a) * w * 0.42, cy - std::cos(a) * w * 0.42}, 1.2, style::kInkFaint);
    }
    const double a = direction * kPi / 3, ux = std::sin(a), uy = -std::cos(a), px = -uy, py = ux;
    Image arrow(r.width, r.height);
    const double tip = w * 0.4, tail = w * 0.3, head = w * 0.16;
    arrow.line({cx - ux * tail, cy - uy * tail}, {cx + ux * (tip - head), cy + uy * (tip - head)}, 3.4, {70, 110, 150});
    arrow.polygon({{cx + ux * tip, cy + uy * tip}, {cx + ux * (tip - head) + px * head * 0.6, cy + uy * (tip - head) + py * head * 0.6},
                   {cx + ux * (tip - head) - px * head * 0.6, cy + uy * (tip - head) - py * head * 0.6}},
                  {70, 110, 150});
    for (int k = 0; k < 2; ++k) { // the feathers of the tail
        const double t = tail - k * 4;
        arrow.line({cx - ux * t, cy - uy * t}, {cx - ux * (t + 4) + px * 4, cy - uy * (t + 4) + py * 4}, 1.4, {70, 110, 150});
        arrow.line({cx - ux * t, cy - uy * t}, {cx - ux * (t + 4) - px * 4, cy - uy * (t + 4) - py * 4}, 1.4, {70, 110, 150});
    }
    arrow.outline(style::kInk);
    img.over(arrow);
    img.disc(cx, cy, 2.2, style::kBrass);
    figures::Frame(img, 0, 0, r.width, r.height, style::kInkFaint);
    figures::Finish(r, img, out, false);
    return true;
}

} // namespace

KV_ART_FAMILY(Victories, 3821, 3827, DrawBattleEnd);
KV_ART_FAMILY(Defeats, 3835, 3841, DrawBattleEnd);
KV_ART_FAMILY(Wind, 3842, 3845, DrawWind);

} // namespace kvtools::art
