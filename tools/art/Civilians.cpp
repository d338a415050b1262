// The civilians' portraits for the map's civilian toolbar (1080 + kind): miner, surveyor,
// farmer, forester, engineer, rancher, fisherman, developer and driller, each a head and
// shoulders in an oval over a wash of the ground he works, with the hat and tool of his trade,
// above a plain band where the tool bar writes his title.

#include "art/Figures.h"
#include "art/Registry.h"
#include "art/Style.h"

#include <cmath>

namespace kvtools::art {

namespace {

// Paints one framed portrait per picture number in a fixed range. The number picks a row of a
// table that holds the colours, hat, tool and beard, and the two switch painters turn the hat and
// tool choices into shapes. The background goes straight onto the picture, while the figure is
// built on a layer of its own, outlined there and then laid over it. The result sits at the top of
// a slightly taller sheet, whose lower strip stays plain paper. Shapes are placed by fractions of
// width, height or head radius, and later shapes cover earlier ones, so the order of the calls
// matters.
enum class Hat { Miner, Bowler, Straw, Wool, Cap, WideBrim, Souwester, Top, Hard };
enum class Tool { Pick, Scope, Fork, Axe, Plans, Rope, Net, Cane, Derrick };

struct Civilian {
    Rgb ground, coat, hatColour;
    Hat hat;
    Tool tool;
    bool beard;
};

// The row order is the picture order: row 0 is picture 1080 and row 8 is picture 1088. Moving a
// row changes which number shows which man.
const Civilian kCivilians[9] = {
    {{92, 80, 70}, {96, 84, 70}, {70, 60, 50}, Hat::Miner, Tool::Pick, true},              // miner
    {{170, 160, 120}, {120, 100, 60}, {90, 70, 46}, Hat::Bowler, Tool::Scope, false},      // surveyor
    {{206, 180, 96}, {90, 110, 150}, {214, 190, 120}, Hat::Straw, Tool::Fork, true},       // farmer
    {{80, 112, 64}, {150, 52, 40}, {60, 70, 50}, Hat::Wool, Tool::Axe, true},              // forester
    {{150, 150, 150}, {60, 70, 90}, {40, 44, 56}, Hat::Cap, Tool::Plans, false},           // engineer
    {{190, 160, 110}, {150, 110, 70}, {120, 86, 50}, Hat::WideBrim, Tool::Rope, false},    // rancher
    {{90, 130, 160}, {60, 80, 110}, {222, 184, 60}, Hat::Souwester, Tool::Net, true},      // fisherman
    {{180, 170, 150}, {44, 44, 52}, {30, 30, 34}, Hat::Top, Tool::Cane, false},            // developer
    {{176, 150, 110}, {110, 90, 64}, {200, 170, 60}, Hat::Hard, Tool::Derrick, false},     // driller
};

const Rgb kSkin{226, 180, 140}, kHair{80, 56, 36}, kHandle{120, 82, 46}, kIron{110, 112, 118};

// Sizes are multiples of the head radius r, and y grows downward, so a positive offset from top
// pulls the hat down over the forehead and a negative one raises it above the crown.
void PaintHatOn(Image& img, Hat hat, double cx, double top, double r, Rgb c) {
    switch (hat) {
    case Hat::Miner:
        img.ellipse(cx, top + r * 0.2, r * 1.05, r * 0.55, c);
        img.disc(cx + r * 0.2, top + r * 0.1, r * 0.22, {250, 226, 120}); // the lamp
        return;
    case Hat::Bowler:
        img.ellipse(cx, top + r * 0.35, r * 1.3, r * 0.18, c);
        img.ellipse(cx, top + r * 0.05, r * 0.85, r * 0.45, c);
        return;
    case Hat::Straw:
        img.ellipse(cx, top + r * 0.35, r * 1.7, r * 0.25, c);
        img.ellipse(cx, top + r * 0.05, r * 0.8, r * 0.4, Lit(c, -0.1));
        // The band comes after the crown, or the crown would cover it.
        img.rect(cx - r * 0.8, top + r * 0.15, cx + r * 0.8, top + r * 0.3, {150, 50, 40});
        return;
    case Hat::Wool: img.ellipse(cx, top + r * 0.15, r * 0.95, r * 0.55, c); return;
    case Hat::Cap:
        img.ellipse(cx, top + r * 0.2, r * 0.95, r * 0.4, c);
        img.ellipse(cx + r * 0.6, top + r * 0.45, r * 0.6, r * 0.12, Lit(c, -0.3));
        return;
    case Hat::WideBrim:
        img.ellipse(cx, top + r * 0.4, r * 2.0, r * 0.22, c);
        img.polygon({{cx - r * 0.8, top + r * 0.4}, {cx - r * 0.6, top - r * 0.3}, {cx + r * 0.6, top - r * 0.3}, {cx + r * 0.8, top + r * 0.4}}, c);
        return;
    case Hat::Souwester:
        img.ellipse(cx, top + r * 0.2, r * 1.05, r * 0.6, c);
        // This flap reaches lowest of all the hats, to top + 0.9r. With top at 1.25r above the
        // head's centre it ends 0.35r above that centre, just clear of the eyes, whose upper edge
        // is normally at 0.17r.
        img.polygon({{cx - r * 1.2, top + r * 0.4}, {cx + r * 1.2, top + r * 0.4}, {cx + r * 1.5, top + r * 0.9}, {cx - r * 1.5, top + r * 0.9}}, Lit(c, -0.15));
        return;
    case Hat::Top:
        img.ellipse(cx, top + r * 0.38, r * 1.25, r * 0.16, c);
        // The tallest hat: with the caller's numbers its upper edge lies at 0.4h - 0.3225w, so a
        // picture lower than about 0.81 of its width would lose part of it.
        img.rect(cx - r * 0.75, top - r * 0.9, cx + r * 0.75, top + r * 0.38, c);
        img.rect(cx - r * 0.75, top + r * 0.1, cx + r * 0.75, top + r * 0.25, {120, 30, 30});
        return;
    case Hat::Hard:
        img.ellipse(cx, top + r * 0.15, r * 1.0, r * 0.55, c);
        img.ellipse(cx, top + r * 0.45, r * 1.35, r * 0.13, Lit(c, -0.2));
        return;
    }
}

// Positions are fractions of the whole picture, not of the head, so w and h must be the full size
// of the image passed in. The tools keep to the right, beyond the head, where they may overlap the
// coat's shoulder.
void PaintTool(Image& img, Tool tool, double w, double h) {
    switch (tool) {
    case Tool::Pick:
        img.line({w * 0.78, h * 0.95}, {w * 0.86, h * 0.4}, w * 0.05, kHandle);
        img.curve({w * 0.66, h * 0.46}, {w * 0.78, h * 0.36}, {w * 0.94, h * 0.36}, {w * 1.0, h * 0.46}, w * 0.045, kIron);
        return;
    case Tool::Scope: // a surveyor's level on its tripod
        img.line({w * 0.82, h * 0.48}, {w * 0.72, h * 0.95}, w * 0.03, kHandle);
        img.line({w * 0.82, h * 0.48}, {w * 0.92, h * 0.95}, w * 0.03, kHandle);
        img.rect(w * 0.72, h * 0.42, w * 0.95, h * 0.48, {190, 150, 70});
        img.disc(w * 0.95, h * 0.45, w * 0.03, {60, 60, 70});
        return;
    case Tool::Fork:
        img.line({w * 0.8, h * 0.98}, {w * 0.84, h * 0.3}, w * 0.04, kHandle);
        // The tines spread slightly: their feet stand at 0.80, 0.84 and 0.88 of the width, their
        // tips at 0.79, 0.84 and 0.89. The crossbar below ties the feet together.
        for (int i = -1; i <= 1; ++i) img.line({w * (0.84 + i * 0.04), h * 0.3}, {w * (0.84 + i * 0.05), h * 0.16}, w * 0.025, kIron);
        img.line({w * 0.79, h * 0.3}, {w * 0.89, h * 0.3}, w * 0.025, kIron);
        return;
    case Tool::Axe:
        img.line({w * 0.76, h * 0.98}, {w * 0.86, h * 0.36}, w * 0.05, kHandle);
        img.polygon({{w * 0.84, h * 0.34}, {w * 0.98, h * 0.3}, {w * 0.98, h * 0.46}, {w * 0.86, h * 0.42}}, kIron);
        return;
    case Tool::Plans:
        img.polygon({{w * 0.62, h * 0.72}, {w * 0.92, h * 0.6}, {w * 0.96, h * 0.68}, {w * 0.66, h * 0.8}}, {214, 222, 236});
        img.line({w * 0.66, h * 0.72}, {w * 0.9, h * 0.63}, 0.7, {60, 80, 140});
        return;
    case Tool::Rope:
        img.ellipse(w * 0.82, h * 0.72, w * 0.13, h * 0.09, {190, 160, 100});
        // The darker inner ellipse turns the first into a ring. It is painted colour, not a hole,
        // so the coat does not show through.
        img.ellipse(w * 0.82, h * 0.72, w * 0.08, h * 0.05, Lit({190, 160, 100}, -0.4));
        return;
    case Tool::Net:
        for (int i = 0; i < 4; ++i) img.line({w * (0.66 + i * 0.08), h * 0.55}, {w * (0.7 + i * 0.08), h * 0.95}, 0.7, {180, 170, 130});
        for (int i = 0; i < 4; ++i) img.line({w * 0.66, h * (0.6 + i * 0.1)}, {w * 0.98, h * (0.6 + i * 0.1)}, 0.7, {180, 170, 130});
        return;
    case Tool::Cane:
        img.line({w * 0.84, h * 0.98}, {w * 0.82, h * 0.58}, w * 0.03, {40, 30, 24});
        img.disc(w * 0.82, h * 0.57, w * 0.04, {214, 180, 80});
        return;
    case Tool::Derrick: // an oil derrick on the skyline behind him
        img.line({w * 0.74, h * 0.62}, {w * 0.82, h * 0.14}, 0.9, {70, 56, 40});
        img.line({w * 0.9, h * 0.62}, {w * 0.82, h * 0.14}, 0.9, {70, 56, 40});
        // Each rung climbs a quarter of the legs' height (0.12 of 0.48) and draws in a quarter of
        // their slant (0.02 of 0.08), so its ends meet the legs. For i = 1 it runs from 0.76w to
        // 0.88w at 0.50h.
        for (int i = 1; i < 4; ++i) img.line({w * (0.74 + i * 0.02), h * (0.62 - i * 0.12)}, {w * (0.9 - i * 0.02), h * (0.62 - i * 0.12)}, 0.7, {70, 56, 40});
        return;
    }
}

} // namespace

namespace figures {

// Kind indexes the table directly and must be 0 to 8. The seed affects only the background's
// texture, not the figure.
void PaintCivilian(Image& img, int kind, int seed) {
    const Civilian& c = kCivilians[static_cast<std::size_t>(kind)];
    const double w = img.w(), h = img.h();
    img.rect(0, 0, w, h, style::kPaper);
    img.texture(0, 0, w, h, 5, 0.05, seed);
    // The oval with the wash of his ground, lighter toward the sky.
    const double ox = w / 2, oy = h * 0.48, rx = w * 0.45, ry = h * 0.45;
    // The test is the ellipse equation, with 1 on the rim. The wash is graded over the full
    // picture height, and the oval spans 0.03h to 0.93h, so neither end of the blend is quite
    // reached.
    img.shape(ox - rx, oy - ry, ox + rx, oy + ry,
              [&](double x, double y) { return (x - ox) * (x - ox) / (rx * rx) + (y - oy) * (y - oy) / (ry * ry) <= 1; },
              [&](double, double y) { return Mix(Mix(c.ground, {236, 226, 200}, 0.55), c.ground, y / h); });
    img.texture(ox - rx, oy - ry, ox + rx, oy + ry, 4, 0.07, seed + 3);
    // The derrick is scenery: painted before the figure is laid on, it is hidden where the man
    // overlaps it and gets no ink outline.
    if (c.tool == Tool::Derrick) PaintTool(img, c.tool, w, h);
    // A separate layer lets the outline follow the figure's silhouette; on the picture itself the
    // paper already fills everything.
    Image fig(img.w(), img.h());
    // The head sits left of centre, from 0.31w to 0.61w, to leave room for the tool. Its radius
    // depends on width alone, so the face keeps its shape whatever the picture's height.
    const double hx = w * 0.46, hy = h * 0.4, hr = w * 0.15;
    // Shoulders and coat, neck, head, hair and beard, hat.
    fig.polygon({{w * 0.12, h * 0.98}, {w * 0.18, h * 0.7}, {w * 0.32, h * 0.62}, {w * 0.6, h * 0.62}, {w * 0.76, h * 0.7}, {w * 0.82, h * 0.98}},
                [&](double x, double y) { return Lit(c.coat, 0.3 - 0.6 * x / w - 0.2 * (y - h * 0.6) / h); });
    fig.polygon({{w * 0.4, h * 0.62}, {w * 0.46, h * 0.74}, {w * 0.52, h * 0.62}}, {232, 226, 210}); // shirt
    // The neck covers the top of the shirt and leaves a V showing; the head, painted next, covers
    // the neck's upper end.
    fig.rect(hx - hr * 0.45, hy + hr * 0.6, hx + hr * 0.45, h * 0.64, Lit(kSkin, -0.2));
    fig.ellipse(hx, hy, hr, hr * 1.2, kSkin);
    fig.ellipse(hx - hr * 0.35, hy - hr * 0.3, hr * 0.4, hr * 0.5, Lit(kSkin, 0.3), 0.5);
    fig.ellipse(hx - hr * 0.95, hy + hr * 0.1, hr * 0.2, hr * 0.3, Lit(kSkin, -0.15)); // ear
    // The minimum width keeps the nose visible in small pictures: it takes over once hr drops
    // below 5, a picture about 33 pixels wide. The nose, mouth and eyes all sit a little right of
    // centre, which turns the face toward the tool.
    fig.line({hx + hr * 0.12, hy + hr * 0.05}, {hx + hr * 0.22, hy + hr * 0.4}, std::max(0.7, hr * 0.14), Lit(kSkin, -0.25)); // nose
    if (c.beard) {
        // The beard ends at 1.3hr, just below the chin at 1.2hr, so it changes the silhouette that
        // is outlined later.
        fig.polygon({{hx - hr * 0.8, hy + hr * 0.45}, {hx + hr * 0.8, hy + hr * 0.45}, {hx + hr * 0.45, hy + hr * 1.3}, {hx - hr * 0.45, hy + hr * 1.3}}, kHair);
        fig.ellipse(hx + hr * 0.05, hy + hr * 0.62, hr * 0.25, hr * 0.09, Lit(kSkin, -0.45)); // the mouth in the beard
    } else {
        fig.line({hx - hr * 0.15, hy + hr * 0.72}, {hx + hr * 0.3, hy + hr * 0.7}, std::max(0.6, hr * 0.1), Lit(kSkin, -0.45));
    }
    fig.disc(hx + hr * 0.35, hy - hr * 0.05, std::max(0.6, hr * 0.12), {40, 30, 24});
    fig.disc(hx - hr * 0.25, hy - hr * 0.05, std::max(0.6, hr * 0.12), {40, 30, 24});
    // The head's top is 1.2hr above its centre, so the hat's reference line lies 0.05hr above the
    // crown.
    PaintHatOn(fig, c.hat, hx, hy - hr * 1.25, hr, c.hatColour);
    if (c.tool != Tool::Derrick) PaintTool(fig, c.tool, w, h);
    // This must follow the last shape on the layer and come before the layer is merged, so that
    // hat, tool and body share one contour.
    fig.outline(style::kInk);
    img.over(fig);
    Frame(img, 0, 0, img.w(), img.h(), style::kInkFaint);
}

} // namespace figures

namespace {

// The civilian tool bar writes the civilian's title across the portrait's lower edge (its
// card's title line): the bust stands above a plain band that carries the title.
constexpr int kTitleBand = 13;

// The portrait is composed for the height less the title band, so its proportions follow the
// shorter image and nothing of the figure falls in the band. The picture must therefore be taller
// than the band.
bool DrawCivilian(const ArtRequest& r, Canvas& out) {
    Image img(r.width, r.height);
    img.rect(0, 0, r.width, r.height, style::kPaper);
    Image bust(r.width, r.height - kTitleBand);
    // The picture number doubles as the seed, giving each portrait its own grain that repeats on
    // every run.
    figures::PaintCivilian(bust, r.number - 1080, r.number);
    figures::LayAt(img, bust, 0, 0);
    figures::Frame(img, 0, 0, img.w(), img.h(), style::kInkFaint);
    figures::Finish(r, img, out, false);
    return true;
}

} // namespace

// Both ends are included, nine numbers for nine table rows; extending the range needs a row for
// each new number.
KV_ART_FAMILY(CivilianPortraits, 1080, 1088, DrawCivilian);

} // namespace kvtools::art
