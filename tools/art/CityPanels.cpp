// The city's and the market's screens and windows: the city screen's background, placards
// and buttons (6000..6021), the building windows (industry 9200..9305, armory 7500..7599,
// shipyard 9800..9847, university 9900..9937), the trade screen and its cards (2101..2128),
// the offer desk (8501..8535) and the deal book (8800..8821).
//
// Windows are paper panels in a wooden frame with brass corners; desks are leather and
// baize under the paper; buttons are raised brass-edged faces, their pressed twins the same
// face pushed in by a pixel with the light edge and the shadow swapped.

#include "Gen.h"
#include "art/CityScene.h"
#include "art/Figures.h"
#include "art/Panels.h"
#include "art/CommodityIcons.h"
#include "art/Registry.h"
#include "art/ScreenParts.h"
#include "art/Style.h"
#include "art/TextGround.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <map>
#include <optional>
#include <set>
#include <string>

namespace kvtools::art {

namespace {

using namespace style;

bool Has(const ArtRequest& r, const char* word) { return r.label.find(word) != std::string::npos; }
bool Pressed(const ArtRequest& r) { return r.kind == "pressed"; }

void Paper(Image& img, double x0, double y0, double x1, double y1, int seed, Rgb paper = kPaper) {
    img.shape(x0, y0, x1, y1, [](double, double) { return true; }, [&](double x, double y) {
        const double n = Fractal2(x / 40, y / 40, seed);
        const double edge = std::min({x - x0, x1 - x, y - y0, y1 - y});
        return Mix(Mix(paper, kPaperShade, n * 0.35), kPaperShade, Smooth(14, 0, edge) * 0.5);
    });
    img.texture(x0, y0, x1, y1, 2, 0.025, seed + 1);
}

// A wooden frame `t` wide around the whole picture, brass at the corners, and unless
// `ruled` is false a ruled ink line inside it.
void Frame(Image& img, int thickness, bool ruled = true) {
    const double t = thickness;
    const double w = img.w(), h = img.h();
    auto side = [&](std::vector<Pt> pts, double light) {
        img.polygon(pts, [&](double x, double y) { return Lit(Mix(kWood, kWoodDark, Fractal2(x / 9, y / 2, 5) * 0.6), light); });
    };
    side({{0, 0}, {w, 0}, {w - t, t}, {t, t}}, 0.35);
    side({{0, 0}, {t, t}, {t, h - t}, {0, h}}, 0.2);
    side({{w, 0}, {w, h}, {w - t, h - t}, {w - t, t}}, -0.35);
    side({{0, h}, {t, h - t}, {w - t, h - t}, {w, h}}, -0.5);
    for (const Pt c : {Pt{0, 0}, Pt{w - t * 1.6, 0}, Pt{0, h - t * 1.6}, Pt{w - t * 1.6, h - t * 1.6}})
        img.rect(c.x, c.y, c.x + t * 1.6, c.y + t * 1.6, kBrass);
    if (!ruled) return;
    img.line({t + 3.0, t + 3.0}, {w - t - 3, t + 3.0}, 1, kInkFaint, 1, true);
    img.line({t + 3.0, h - t - 3}, {w - t - 3, h - t - 3}, 1, kInkFaint, 1, true);
    img.line({t + 3.0, t + 3.0}, {t + 3.0, h - t - 3}, 1, kInkFaint, 1, true);
    img.line({w - t - 3, t + 3.0}, {w - t - 3, h - t - 3}, 1, kInkFaint, 1, true);
}

// A window's background: paper in a frame, with a faint engraving of `building` in the
// upper part when one is given. A window whose rows reach down to its lower edge has a
// narrow frame without the ruled line, so that the counts it writes there lie on the paper.
void Panel(Image& img, int seed, int building = -1, bool narrow = false) {
    const int t = narrow ? 2 : img.w() < 200 ? 4 : 6;
    Paper(img, 0, 0, img.w(), img.h(), seed);
    if (building >= 0) {
        Image scene(img.w(), img.h());
        city::DrawBuilding(scene, building, 2);
        for (int y = 0; y < img.h(); ++y)
            for (int x = 0; x < img.w(); ++x)
                if (scene.alpha(x, y) > 0.5) {
                    const Rgb c = scene.at(x, y);
                    const double v = (c.r + c.g + c.b) / 765.0;
                    img.paint(x, y, Mix(kInkFaint, kPaper, v), 0.3);
                }
    }
    Frame(img, t, !narrow);
}

enum Glyph { kNone, kUp, kDown, kLeft, kRight, kDot };

void DrawGlyph(Image& img, Glyph g, double cx, double cy, double s, Rgb c) {
    switch (g) {
    case kUp: img.polygon({{cx - s, cy + s * 0.6}, {cx, cy - s * 0.6}, {cx + s, cy + s * 0.6}}, c); break;
    case kDown: img.polygon({{cx - s, cy - s * 0.6}, {cx, cy + s * 0.6}, {cx + s, cy - s * 0.6}}, c); break;
    case kLeft: img.polygon({{cx + s * 0.6, cy - s}, {cx - s * 0.6, cy}, {cx + s * 0.6, cy + s}}, c); break;
    case kRight: img.polygon({{cx - s * 0.6, cy - s}, {cx + s * 0.6, cy}, {cx - s * 0.6, cy + s}}, c); break;
    case kDot: img.disc(cx, cy, s * 0.6, c); break;
    case kNone: break;
    }
}

// A button face over the whole picture; pressed: pushed in (shadow at the top left, the
// face darker and its content a pixel down and right).
void ButtonFace(Image& img, bool pressed, Rgb face = {206, 186, 140}) {
    const double w = img.w(), h = img.h();
    img.rect(0, 0, w, h, pressed ? Lit(face, -0.25) : face);
    img.texture(0, 0, w, h, 3, 0.03, 9);
    const Rgb light = Lit(face, 0.8), dark = Lit(face, -0.7);
    const Rgb tl = pressed ? dark : light, br = pressed ? light : dark;
    img.rect(0, 0, w, 1, tl);
    img.rect(0, 0, 1, h, tl);
    img.rect(0, h - 1, w, h, br);
    img.rect(w - 1, 0, w, h, br);
    if (w > 24 && h > 24) {
        img.rect(1, 1, w - 1, 2, pressed ? dark : Lit(face, 0.5));
        img.rect(1, h - 2, w - 1, h - 1, pressed ? Lit(face, 0.3) : Lit(face, -0.4));
    }
}

// A figure for the recruiting and portrait buttons: a standing soldier in a greatcoat, or a
// scholar at a desk for the university, drawn in ink wash.
void Figure(Image& img, double cx, double base, double height, int variant) {
    const double s = height / 40.0;
    const Rgb coat = variant % 3 == 0 ? Rgb{60, 70, 110} : variant % 3 == 1 ? Rgb{110, 50, 40} : Rgb{80, 90, 60};
    img.rect(cx - 5 * s, base - 14 * s, cx - 1 * s, base, Lit(coat, -0.5));
    img.rect(cx + 1 * s, base - 14 * s, cx + 5 * s, base, Lit(coat, -0.5));
    img.polygon({{cx - 7 * s, base - 12 * s}, {cx - 6 * s, base - 30 * s}, {cx + 6 * s, base - 30 * s}, {cx + 7 * s, base - 12 * s}}, coat);
    img.rect(cx - 6 * s, base - 30 * s, cx - 3 * s, base - 13 * s, Lit(coat, 0.4));
    img.disc(cx, base - 33 * s, 3.6 * s, {222, 180, 140});
    img.rect(cx - 3.6 * s, base - 40 * s, cx + 3.6 * s, base - 35 * s, Lit(coat, -0.6));
    if (variant % 2 == 0) img.line({cx + 8 * s, base - 2 * s}, {cx + 8 * s, base - 42 * s}, std::max(1.0, s), {90, 70, 50});
}

// A ship in side view for the shipyard: sails for the early classes, funnels for the later.
void Ship(Image& img, double x0, double x1, double water, int cls) {
    const double len = x1 - x0, hull = len * (0.12 + 0.01 * (cls % 3));
    const Rgb hullColour = cls < 6 ? Rgb{96, 64, 40} : Rgb{70, 74, 82};
    img.polygon({{x0, water - hull}, {x1, water - hull * 1.1}, {x1 - len * 0.08, water}, {x0 + len * 0.05, water}}, hullColour);
    img.rect(x0, water - hull, x1, water - hull + 1.5, Lit(hullColour, 0.6));
    if (cls < 6) {
        const int masts = 1 + cls / 2;
        for (int m = 0; m < masts; ++m) {
            const double mx = x0 + len * (0.25 + 0.5 * m / std::max(1, masts - 1 + (masts == 1)));
            img.line({mx, water - hull}, {mx, water - hull - len * 0.45}, 1, kInk, 1, true);
            img.polygon({{mx - len * 0.1, water - hull - len * 0.4}, {mx + len * 0.1, water - hull - len * 0.4},
                         {mx + len * 0.12, water - hull - len * 0.12}, {mx - len * 0.12, water - hull - len * 0.12}},
                        {236, 228, 204});
        }
    } else {
        const int funnels = 1 + (cls - 6) / 3;
        img.rect(x0 + len * 0.3, water - hull - len * 0.08, x0 + len * 0.7, water - hull, Lit(hullColour, 0.3));
        for (int f = 0; f < funnels; ++f) {
            const double fx = x0 + len * (0.4 + 0.14 * f);
            img.rect(fx, water - hull - len * 0.22, fx + len * 0.06, water - hull - len * 0.08, {60, 56, 54});
            img.rect(fx, water - hull - len * 0.22, fx + len * 0.06, water - hull - len * 0.19, {170, 50, 40});
        }
        if (cls >= 9) img.line({x0 + len * 0.15, water - hull - len * 0.04}, {x0 + len * 0.02, water - hull - len * 0.06}, 2, {50, 50, 56});
    }
}

void Finish(const ArtRequest& r, Image& img, Canvas& out, bool keyed) {
    if (keyed) img.outline(kInk);
    MapToPalette(img, r.palette, out, {keyed, 18.0, {}});
}

// The arrow of an up-down button. The armory's, the shipyard's and the university's rows
// count between a pair of them: the first of the pair takes one away and points down, the
// second adds one and points up. Any other pair points up, then down.
Glyph UpDownGlyph(int number, int index) {
    const auto in = [number](int first) { return number >= first && number < first + 4; };
    const bool counter = in(7503) || in(9802) || in(9901);
    const bool first = index % 2 == 0;
    if (counter) return first ? kDown : kUp;
    return first ? kUp : kDown;
}

// Buttons of every window: up-down arrows, sideways arrows, toggles, recruiting and
// choice buttons with a figure or an emblem.
void Button(const ArtRequest& r, Image& img, int index) {
    const bool pressed = Pressed(r);
    ButtonFace(img, pressed);
    const double off = pressed ? 1 : 0, cx = img.w() / 2.0 + off, cy = img.h() / 2.0 + off;
    const double s = std::min(img.w(), img.h()) * 0.3;
    if (Has(r, "UPDOWN")) DrawGlyph(img, UpDownGlyph(r.number, index), cx, cy, s, kInk);
    else if (Has(r, "TOGGLE")) DrawGlyph(img, kDot, cx, cy, s, pressed ? Rgb{60, 120, 60} : kInkFaint);
    else if (Has(r, "RECRUIT") || (Has(r, "RADIO") && r.number < 7600)) Figure(img, cx, img.h() - 6 + off, img.h() - 14, index);
    else if (r.number >= 9920) { // the university's civilians: the one each trains
        Image portrait(img.w() - 8, img.h() - 8);
        figures::PaintCivilian(portrait, index, r.number);
        figures::LayAt(img, portrait, static_cast<int>(4 + off), static_cast<int>(4 + off));
    } else if (r.number >= 9900) { // the university's fields: an open book with a mark of its own
        img.polygon({{cx - s * 1.5, cy - s * 0.6}, {cx, cy - s * 0.3}, {cx, cy + s}, {cx - s * 1.5, cy + s * 0.7}}, kPaper);
        img.polygon({{cx + s * 1.5, cy - s * 0.6}, {cx, cy - s * 0.3}, {cx, cy + s}, {cx + s * 1.5, cy + s * 0.7}}, Lit(kPaper, -0.2));
        DrawCommodity(img, (index * 5) % 23, cx - s * 0.7, cy - s * 1.9, s / 18);
    } else if (r.number >= 9800) Ship(img, cx - img.w() * 0.38, cx + img.w() * 0.38, img.h() * 0.7 + off, index);
    else DrawGlyph(img, index % 2 == 0 ? kUp : kDown, cx, cy, s, kInk);
}

// The university's rows of what a training costs and what the city has: the expert (as on
// the city's expert placard) left of the expert counts at x 37 and the paper left of the
// paper counts at x 96, on the rows at y 186 and 229.
void UniversityCountIcons(Image& img) {
    Image icons(img.w(), img.h());
    for (const double y : {186.0, 229.0}) {
        Figure(icons, 26, y + 21, 19, 3);
        DrawCommodity(icons, 10, 73, y, 21.0 / 24);
    }
    icons.outline(kInk);
    img.over(icons);
}

// A mark of what a building window lacks: a text of 14 by 14 that the window's content
// view holds itself (a red "X").
bool IsLackMark(const ground::TextSpot& s) {
    return (s.holder == "TIndustryView" || s.holder == "TTradeSchoolView") && s.className == "TStaticText" &&
           s.x1 - s.x0 == 14 && s.y1 - s.y0 == 14;
}

// The white captions of a building window that stand beside its marks: the "or" and the
// training school's costs.
bool PlateGivesWay(const ground::TextSpot& s) {
    return (s.holder == "TIndustryView" && s.tag == "or  ") || (s.holder == "TTradeSchoolView" && (s.tag == "cos1" || s.tag == "cos2"));
}

// A dark plate under caption `s` as the ground's labels lay it, cut back at its lower or
// right side (whichever loses less) where it would reach into a mark's box; a cut side has
// no brass line, so the plate ends flush above or left of the mark.
void PlateClearOfMarks(Image& img, const ground::TextSpot& s, const std::vector<ground::TextSpot>& spots, int seed) {
    double x0 = s.x0 - 4, y0 = s.y0 - 3, x1 = s.x1 + 4, y1 = s.y1 + 3;
    bool cutRight = false, cutBottom = false;
    for (const ground::TextSpot& m : spots) {
        if (!IsLackMark(m) || m.x0 >= x1 || m.x1 <= x0 || m.y0 >= y1 || m.y1 <= y0) continue;
        const double bottomLoss = m.y0 > s.y0 ? (y1 - m.y0) * (x1 - x0) : 1e9;
        const double rightLoss = m.x0 > s.x0 ? (x1 - m.x0) * (y1 - y0) : 1e9;
        if (bottomLoss <= rightLoss) y1 = m.y0, cutBottom = true;
        else x1 = m.x0, cutRight = true;
    }
    panel::Wood(img, x0 + 1, y0 + 1, cutRight ? x1 : x1 - 1, cutBottom ? y1 : y1 - 1, seed, kWoodDark);
    if (!cutRight && !cutBottom) panel::Bevel(img, x0 + 1, y0 + 1, x1 - 1, y1 - 1, 1, false);
    img.rect(x0, y0, x1, y0 + 1, kBrass);
    img.rect(x0, y0, x0 + 1, y1, kBrass);
    if (!cutRight) img.rect(x1 - 1, y0, x1, y1, kBrass);
    if (!cutBottom) img.rect(x0, y1 - 1, x1, y1, kBrass);
}

// An order row's count rides under the end of the row's band: the row moves it to 2 pixels
// left of the band's end and 2 below the bar, from the bar's start to its end. A dark track
// runs under that whole way, below the row's arrows, so the white count stands on it
// wherever the quantity puts it.
void CountTracks(Image& img, const ArtRequest& r) {
    static const std::set<std::string> kRows = {"TIndustryCluster", "TRailCluster"};
    const std::vector<ground::TextSpot> views = ground::ViewSpotsOn(r);
    int seed = r.number;
    for (const ground::TextSpot& bar : views) {
        if (!kRows.count(bar.holder) || bar.tag != "bar ") continue;
        const ground::TextSpot* count = nullptr;
        double arrowsEnd = 0;
        for (const ground::TextSpot& v : views) {
            const bool sameRow = v.holder == bar.holder && std::abs(v.y0 - bar.y0) < 20 && std::abs(v.x0 - bar.x0) < 200;
            if (!sameRow) continue;
            if (v.tag == "move") count = &v;
            if (v.tag == "left" || v.tag == "rght") arrowsEnd = std::max(arrowsEnd, v.y1);
        }
        if (!count) continue;
        const double x0 = bar.x0 - 2, x1 = bar.x1 - 2 + (count->x1 - count->x0);
        const double y0 = bar.y1 + 2, y1 = y0 + (count->y1 - count->y0);
        // Where the track would reach the window's frame, the frame is its lower edge.
        const double top = std::max(y0 - 3, arrowsEnd), bottom = std::min(y1 + 3, img.h() - 2.0);
        panel::Wood(img, x0 - 3, top + 1, x1 + 3, bottom - 1, ++seed, kWoodDark);
        panel::InkBox(img, x0 - 4, top, x1 + 4, bottom, kBrass);
    }
}

// ---- What the building windows make of what ----
//
// Each small building window shows in its picture what the building turns into what: each
// input just left of the mark the window shows over it when the city lacks it (the window
// writes the marks, a red "X", in boxes of 14 pixels), plus signs between the inputs, an
// equals sign and what the building makes. A window that makes one of two things, or takes
// one of two inputs, writes "or" between them itself.
enum EquationPart : int { kPlus = -1, kEquals = -2, kWorker = -3, kTrained = -4, kExpert = -5, kPower = -6, kWagon = -7,
                          kFamily = -8 };
struct EquationItem {
    int part; // a commodity (0..22) or one of the parts above
    double x, y;
    double size = 20;
};
const std::map<int, std::vector<EquationItem>>& Equations() {
    // Commodities: 0 cotton, 1 wool, 2 timber, 3 coal, 4 iron, 6 oil, 7 food, 8 fabric,
    // 9 lumber, 10 paper, 11 steel, 12 fuel, 13 clothing, 14 furniture, 15 hardware, 16 arms,
    // 17 grain, 18 produce, 19 fish, 20 livestock.
    static const std::map<int, std::vector<EquationItem>> equations = {
        {9200, {{kWorker, 43, 53}, {kPlus, 87, 63}, {0, 98, 53}, {1, 175, 53}, {kEquals, 220, 63}, {8, 229, 53}}},
        {9201, {{kWorker, 67, 53}, {kPlus, 120, 63}, {8, 134, 53}, {kEquals, 190, 63}, {13, 204, 53}}},
        {9202, {{kWorker, 54, 57}, {kPlus, 94, 66}, {3, 105, 57}, {kPlus, 144, 66}, {4, 149, 57}, {kEquals, 196, 66}, {11, 208, 57}}},
        {9203, {{kWorker, 43, 53}, {kPlus, 91, 63}, {11, 103, 53}, {kEquals, 150, 63}, {15, 161, 53}, {16, 221, 53}}},
        {9204, {{kWorker, 42, 53}, {kPlus, 89, 63}, {2, 100, 53}, {kEquals, 148, 63}, {9, 159, 53}, {10, 221, 53}}},
        {9205, {{kWorker, 64, 53}, {kPlus, 117, 63}, {9, 129, 53}, {kEquals, 183, 63}, {14, 197, 53}}},
        {9206, {{kWorker, 65, 53}, {kPlus, 118, 63}, {6, 132, 53}, {kEquals, 186, 63}, {12, 199, 53}}},
        {9211, {{12, 24, 48}, {kEquals, 80, 58}, {kPower, 96, 48}}},
        {9212, {{kWorker, 34, 67}, {kPlus, 74, 77}, {17, 79, 67}, {kPlus, 120, 77}, {18, 126, 67}, {kPlus, 165, 77}, {20, 176, 49},
                {19, 175, 85}, {kEquals, 220, 77}, {7, 229, 67}}},
        {9214, {{kWorker, 51, 50}, {kPlus, 95, 60}, {11, 103, 50}, {kPlus, 146, 60}, {9, 153, 50}, {kEquals, 198, 60}, {kWagon, 208, 50}}},
        {9216, {{7, 52, 53}, {kPlus, 95, 63}, {13, 103, 53}, {kPlus, 139, 63}, {14, 144, 53}, {kEquals, 190, 63}, {kFamily, 200, 53}}},
        // The training school: an untrained worker, paper and money make a trained worker; a
        // trained one, twice the paper and more money an expert. The money is the cost the
        // window writes; the row that orders the training is below each equation. Under the
        // name, where the window's help spots for the three grades stand, the three grades.
        {9209, {{kWorker, 38, 118}, {kPlus, 82, 128}, {10, 95, 118}, {kPlus, 131, 128}, {kEquals, 212, 128}, {kTrained, 225, 118},
                {kTrained, 38, 200}, {kPlus, 82, 210}, {10, 100, 196}, {10, 106, 202}, {kPlus, 139, 210}, {kEquals, 212, 210},
                {kExpert, 225, 200}, {kWorker, 27, 74, 15}, {kTrained, 98, 74, 15}, {kExpert, 197, 74, 15}}},
    };
    return equations;
}

void DrawEquationPart(Image& img, const EquationItem& item) {
    const double x = item.x, y = item.y, s = item.size;
    switch (item.part) {
    case kPlus:
        img.rect(x - 4, y - 1, x + 4, y + 1, kInk);
        img.rect(x - 1, y - 4, x + 1, y + 4, kInk);
        break;
    case kEquals:
        img.rect(x - 4, y - 3, x + 4, y - 1, kInk);
        img.rect(x - 4, y + 1, x + 4, y + 3, kInk);
        break;
    case kWorker: Figure(img, x + s / 2, y + s, s, 1); break;
    case kTrained: Figure(img, x + s / 2, y + s, s, 3); break;
    case kExpert: Figure(img, x + s / 2, y + s, s, 5); break;
    case kFamily:
        Figure(img, x + s * 0.3, y + s, s, 1);
        Figure(img, x + s * 0.8, y + s, s * 0.7, 5);
        break;
    case kPower: { // a bolt of lightning, drawn on a grid of 20
        const double k = s / 20;
        img.polygon({{x + 12 * k, y}, {x + 3 * k, y + 11 * k}, {x + 9 * k, y + 11 * k}, {x + 6 * k, y + 20 * k},
                     {x + 17 * k, y + 7 * k}, {x + 11 * k, y + 7 * k}, {x + 15 * k, y}},
                    {240, 200, 60});
        break;
    }
    case kWagon: // a goods wagon on its wheels
        img.rect(x + 1, y + 6, x + s - 1, y + 15, {120, 70, 40});
        img.rect(x + 1, y + 6, x + s - 1, y + 8, Lit({120, 70, 40}, 0.5));
        img.disc(x + 5, y + 17, 2.5, kInk);
        img.disc(x + s - 5, y + 17, 2.5, kInk);
        break;
    default: DrawCommodity(img, item.part, x, y, s / 24); break;
    }
}

// The equation of window picture `n` over its ground, outlined in ink; nothing for a
// picture that shows none.
void DrawEquation(Image& img, int n) {
    const auto found = Equations().find(n);
    if (found == Equations().end()) return;
    Image parts(img.w(), img.h());
    for (const EquationItem& item : found->second)
        if (item.part != kPlus && item.part != kEquals) DrawEquationPart(parts, item);
    parts.outline(kInk);
    img.over(parts);
    for (const EquationItem& item : found->second)
        if (item.part == kPlus || item.part == kEquals) DrawEquationPart(img, item);
}

// Which pair a button is in: numbers count in pairs (released, pressed) from the first.
int PairIndex(int number, int first) { return (number - first) / 2; }

// ---- The construction and expansion windows ----

struct VignetteBox {
    double x0, y0, x1, y1;
};

// The building whose construction window picture n is (9250 + 5 x the building; the power
// plant's is 9305), -1 for any other picture.
int ConstructionBuilding(int n) {
    if (n == 9305) return 11;
    if (n >= 9250 && n < 9285 && (n - 9250) % 5 == 0) return (n - 9250) / 5;
    return -1;
}

// Where the construction window moves its "or" for the buildings that make one of two
// things or take one of two inputs (the textile mill, the factory, the lumber mill); -1:
// the window hides it.
double OrLeft(int building) { return building == 0 ? 152 : building == 3 ? 205 : building == 4 ? 208 : -1; }

// What the building makes of what, in the gap between the window's two texts: the goods it
// takes, an equals sign and the goods it makes, left to right, with room left where the
// window writes "or" between two of them (a gap of 0 in the list). Icons are 17 pixels on a
// row from y 235, between the texts' plates.
void DrawConstructionEquation(Image& img, int building) {
    constexpr double kTop = 235, kSize = 17, kMiddle = kTop + kSize / 2;
    struct Item {
        int part; // a commodity, kPlus, kEquals or kPower
        double x;
    };
    // Commodities: 0 cotton, 1 wool, 2 timber, 3 coal, 4 iron, 6 oil, 8 fabric, 9 lumber,
    // 10 paper, 11 steel, 12 fuel, 13 clothing, 14 furniture, 15 hardware, 16 arms. The "or"
    // stands 30 pixels wide on its plate (4 pixels more each side): the goods either side of
    // it stand clear of the plate.
    static const std::map<int, std::vector<Item>> rows = {
        {0, {{0, 128}, {1, 189}, {kEquals, 217}, {8, 228}}},
        {1, {{8, 133}, {kEquals, 160}, {13, 170}}},
        {2, {{4, 114}, {kPlus, 141}, {3, 151}, {kEquals, 178}, {11, 188}}},
        {3, {{11, 150}, {kEquals, 173}, {15, 181}, {16, 242}}},
        {4, {{2, 153}, {kEquals, 176}, {9, 184}, {10, 245}}},
        {5, {{9, 133}, {kEquals, 160}, {14, 170}}},
        {6, {{6, 133}, {kEquals, 160}, {12, 170}}},
        {11, {{12, 133}, {kEquals, 160}, {kPower, 170}}},
    };
    const auto found = rows.find(building);
    if (found == rows.end()) return;
    Image goods(img.w(), img.h());
    for (const Item& item : found->second)
        if (item.part != kPlus && item.part != kEquals) DrawEquationPart(goods, {item.part, item.x, kTop, kSize});
    goods.outline(kInk);
    img.over(goods);
    for (const Item& item : found->second)
        if (item.part == kPlus || item.part == kEquals) DrawEquationPart(img, {item.part, item.x, kMiddle});
}

// The texts of the construction window over picture r (building b): those of its template,
// with the "or" where the window moves it for the building, and none where it hides it.
std::vector<ground::TextSpot> ConstructionSpots(const ArtRequest& r, int building) {
    ArtRequest place = r;
    place.number = 9270; // the template's picture, whose place each building's takes
    std::vector<ground::TextSpot> spots;
    for (ground::TextSpot s : ground::TextSpotsOn(place)) {
        if (s.tag == "or  ") {
            const double left = OrLeft(building);
            if (left < 0) continue;
            s.x1 += left - s.x0;
            s.x0 = left;
            s.shown = true;
        }
        spots.push_back(s);
    }
    return spots;
}

// The building (stage 0: as it will stand once built, else at that stage with the next
// wing's scaffolding) on its ground under a pale sky, framed in brass, in the box.
void BuildingVignette(Image& img, int building, int stage, VignetteBox box, int seed) {
    img.shape(box.x0, box.y0, box.x1, box.y1, [](double, double) { return true; }, [&](double x, double y) {
        const double horizon = box.y0 + (box.y1 - box.y0) * 0.5;
        if (y < horizon) return Mix(Rgb{176, 198, 206}, Rgb{236, 226, 196}, (y - box.y0) / (horizon - box.y0));
        return Scale(Mix(kGrass, Rgb{168, 160, 104}, Fractal2(x / 30, y / 12, seed)), 0.95 + 0.08 * Noise2(x / 2, y / 2, seed));
    });
    Image scene(img.w(), img.h());
    city::DrawBuilding(scene, building, std::clamp(stage, 1, 3), stage > 0);
    // The drawing's extent, to set it in the middle of the box on the ground.
    int left = scene.w(), top = scene.h(), right = -1, bottom = -1;
    for (int y = 0; y < scene.h(); ++y)
        for (int x = 0; x < scene.w(); ++x)
            if (scene.alpha(x, y) > 0.1) left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
    if (right >= left) {
        const int dx = static_cast<int>((box.x0 + box.x1) / 2 - (left + right) / 2.0);
        const int dy = static_cast<int>(box.y1 - 10 - bottom);
        img.ellipse((box.x0 + box.x1) / 2 + 6, box.y1 - 12, (right - left) * 0.55, 6, kInk, 0.25);
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x <= right; ++x)
                if (scene.alpha(x, y) > 0 && x + dx >= box.x0 && x + dx < box.x1 && y + dy >= box.y0 && y + dy < box.y1)
                    img.paint(x + dx, y + dy, scene.at(x, y), scene.alpha(x, y));
    }
    panel::InkBox(img, box.x0 - 1, box.y0 - 1, box.x1 + 1, box.y1 + 1);
    panel::BrassFrame(img, box.x0 - 4, box.y0 - 4, box.x1 + 4, box.y1 + 4, 3);
}

// ---- The armory's plaques ----

// The middles of the plaque's three columns of costs and stock (the worker, the first and
// the second material), where the heads over them stand.
constexpr double kPlaqueColumns[3] = {28, 80, 119};

// What recruiting a unit of each type takes besides a worker and money: its first and second
// material (commodity numbers, -1 none), as the recruiting orders ask for them: arms for all
// but the militia and the generals, horses for the mounted and the guns of the first two eras,
// fuel for the motor troops of the third.
struct RecruitInputs {
    int first, second;
};
RecruitInputs RecruitInputsOf(int type) {
    constexpr int kArms = 16, kHorses = 5, kFuel = 12;
    if (type == 0 || type == 8 || type == 16 || type >= 27) return {-1, -1};
    if ((type >= 4 && type <= 6) || (type >= 12 && type <= 15)) return {kArms, kHorses};
    if (type >= 20 && type <= 22) return {kArms, kFuel};
    return {kArms, -1};
}

// The names of the statistics the window writes down the plaque's top, engraved right of
// their figures: the unit's value, its category and how many units an order makes (the
// fourth, on foot or mounted, names itself).
void PlaqueWords(const ArtRequest& r, Canvas& out) {
    const std::uint8_t ink = Named(r.palette, "ink");
    static constexpr struct {
        int y;
        const char* words;
    } kWords[] = {{9, "VALUE"}, {25, "CATEGORY"}, {40, "UNITS"}};
    for (const auto& w : kWords) out.text(115, w.y, w.words, ink);
}

// ---- The warehouse ----

// The height of the warehouse's picture (9213) under its layout.
constexpr double kWarehouseHeight = 300;

// What the warehouse's stock at a tag is drawn as: a commodity, the labour's worker or the
// power's bolt; none for a text that is no stock.
std::optional<int> WarehousePart(const std::string& tag) {
    static const std::map<std::string, int> kParts = {
        {"cott", 0},  {"wool", 1},  {"timb", 2},  {"coal", 3},  {"iron", 4},  {"hors", 5},  {"oil ", 6},
        {"food", 7},  {"fabr", 8},  {"lumb", 9},  {"pape", 10}, {"stee", 11}, {"fuel", 12}, {"clot", 13},
        {"furn", 14}, {"hard", 15}, {"arma", 16}, {"grai", 17}, {"prod", 18}, {"live", 20}, {"labo", kWorker},
        {"powe", kPower}};
    const auto found = kParts.find(tag);
    if (found == kParts.end()) return std::nullopt;
    return found->second;
}

// The stocks and caption where the window shows them over picture r: its own layout (9213),
// or for the picture of the oil age (9215) that layout with oil, fuel and power shown and the
// bottom rows moved down by the difference in height, as the window lays them out when it
// switches to it.
std::vector<ground::TextSpot> WarehouseSpots(const ArtRequest& r) {
    ArtRequest place = r;
    place.number = 9213;
    std::vector<ground::TextSpot> spots = ground::TextSpotsOn(place);
    if (r.number != 9215) return spots;
    static const std::set<std::string> kMoved = {"hors", "food", "labo", "grai", "prod", "live"};
    const double grown = r.height - kWarehouseHeight;
    for (ground::TextSpot& s : spots) {
        s.shown = true;
        if (kMoved.count(s.tag)) s.y0 += grown, s.y1 += grown;
    }
    return spots;
}

// The warehouse's stocks: each stock the window shows has a snug dark plate under the text
// rectangle its figure is written in (the view's box less its inset of 3), rimmed in brass,
// and the picture of what it counts on the paper just left of it; a stock the window keeps
// hidden (oil, fuel and power before oil is known) has neither. The caption and the first
// stock share a dark board across the top, the stock's picture on a paper tile in it. The
// layout packs the stocks close: the plates and pictures are sized so that none reaches
// another's.
void DrawWarehouse(Image& img, const ArtRequest& r) {
    const std::vector<ground::TextSpot> spots = WarehouseSpots(r);
    const double inner = 4, right = img.w() - inner, bottom = img.h() - inner;
    // The board reaches down past the stocks that the caption's box overlaps.
    double boardBottom = 0;
    for (const ground::TextSpot& caption : spots) {
        if (caption.tag != "name") continue;
        boardBottom = caption.y1;
        for (const ground::TextSpot& s : spots)
            if (s.shown && WarehousePart(s.tag) && s.y0 < caption.y1 && s.x0 < caption.x1 && s.x1 > caption.x0)
                boardBottom = std::max(boardBottom, s.y1 + 1);
    }
    if (boardBottom > 0) {
        panel::Wood(img, inner + 1, inner + 1, right - 1, boardBottom, r.number + 1, kWoodDark);
        panel::Bevel(img, inner + 1, inner + 1, right - 1, boardBottom, 1, false);
        panel::InkBox(img, inner, inner, right, boardBottom + 1, kBrass);
    }
    Image pictures(img.w(), img.h());
    int seed = r.number + 2;
    for (const ground::TextSpot& s : spots) {
        const std::optional<int> part = WarehousePart(s.tag);
        if (!part || !s.shown) continue;
        const double x0 = s.x0 + 2, y0 = s.y0 + 1, x1 = std::min(s.x1 - 2, right), y1 = std::min(s.y1 + 1, bottom);
        constexpr double kIcon = 14;
        const double iconX = s.x0 - kIcon - 1, iconY = (y0 + y1) / 2 - kIcon / 2;
        if (y1 <= boardBottom) { // on the board: the picture's paper tile, rimmed in brass
            panel::Paper(img, iconX - 1, iconY - 1, iconX + kIcon + 1, iconY + kIcon + 1, ++seed, panel::kPaperLight);
            panel::InkBox(img, iconX - 2, iconY - 2, iconX + kIcon + 2, iconY + kIcon + 2, kBrass);
        } else {
            panel::Wood(img, x0 + 1, y0 + 1, x1 - 1, y1 - 1, ++seed, kWoodDark);
            panel::InkBox(img, x0, y0, x1, y1, kBrass);
        }
        DrawEquationPart(pictures, {*part, iconX, iconY, kIcon});
    }
    pictures.outline(kInk);
    img.over(pictures);
}

bool DrawWindowPicture(const ArtRequest& r, Canvas& out) {
    Image img(r.width, r.height);
    const bool keyed = r.kind == "keyed";
    const int n = r.number;
    if (Has(r, "SIDEWAYSARROW")) { // the order rows' arrows: left for the first pair, right for the next
        // A sideways arrow is a plain picture button, drawn opaque over the row: a face, not a key.
        const bool pressed = Pressed(r);
        ButtonFace(img, pressed);
        const double off = pressed ? 1 : 0;
        DrawGlyph(img, PairIndex(n, 9240) % 2 == 0 ? kLeft : kRight, r.width / 2.0 + off, r.height / 2.0 + off,
                  r.height * 0.34, kInk);
        Finish(r, img, out, false);
        return true;
    }
    if (r.kind == "button" || r.kind == "pressed") {
        const int first = n >= 9920 ? 9920 : n >= 9901 ? 9901 : n >= 9808 ? 9808 : n >= 9802 ? 9802 : n >= 9244 ? 9244 : n >= 7520 ? 7520 : 7503;
        Button(r, img, PairIndex(n, first));
        Finish(r, img, out, false);
        return true;
    }
    if (n == 9285) { // the paddle
        img.rect(2, 5, r.width - 2, r.height - 5, kBrass);
        img.rect(2, 5, r.width - 2, 8, kBrassLight);
        Finish(r, img, out, true);
        return true;
    }
    if (r.width >= 150) { // window backgrounds: the building each belongs to, faintly; the
        // large windows (armory, shipyard, university) write over most of their ground and
        // keep it plain
        int building = -1;
        if (n >= 9200 && n < 9300) building = n >= 9250 ? ((n - 9250) / 5) : (n - 9200) % 7;
        if (n == 9305) building = 11;
        if (n == 9213 || n == 9215) building = -1; // the stocks fill the warehouse's paper: no engraving behind them
        if (n == 9209) building = 9;
        if (n >= 7580 && n <= 7599) {
            // The unit plaques: the window writes the unit's statistics at the top (their
            // names engraved to their right, see PlaqueWords) and its costs and stock across
            // the lower half, in three columns headed by what each counts (a worker, the
            // materials the unit takes); the unit's figure stands in a small oval vignette in
            // the upper right corner, clear of them.
            Paper(img, 0, 0, r.width, r.height, n);
            const double cx = 156, cy = 70, rx = 17, ry = 22;
            img.ellipse(cx, cy, rx, ry, kBrass);
            img.ellipse(cx, cy, rx - 2, ry - 2, Lit(kPaper, 0.2));
            Figure(img, cx, cy + ry * 0.78, ry * 1.45, n - 7580);
            Image heads(img.w(), img.h());
            const RecruitInputs inputs = RecruitInputsOf(n - 7580);
            DrawEquationPart(heads, {kWorker, kPlaqueColumns[0] - 6, 101, 11});
            if (inputs.first >= 0) DrawEquationPart(heads, {inputs.first, kPlaqueColumns[1] - 6, 101, 11});
            if (inputs.second >= 0) DrawEquationPart(heads, {inputs.second, kPlaqueColumns[2] - 6, 101, 11});
            heads.outline(kInk);
            img.over(heads);
            Frame(img, 2, false); // the stock's counts come down to the plaque's lower edge
        } else if (Equations().count(n)) {
            Panel(img, n, -1, true);
            DrawEquation(img, n);
        } else if ((n >= 9250 && n < 9285) || n == 9305) {
            // The construction and expansion windows: the building in full colour in a
            // framed view of its lot, left of the cost and above the window's texts; an
            // expansion shows the scaffolding of the wing it adds. A construction window shows
            // what the building makes of what between its two texts.
            Panel(img, n);
            const int stage = n == 9305 ? 0 : (n - 9250) % 5;
            BuildingVignette(img, building, stage, {16, 42, 216, 184}, n);
            if (ConstructionBuilding(n) >= 0) DrawConstructionEquation(img, building);
        } else
            Panel(img, n, building);
        if (n == 9900) UniversityCountIcons(img);
        // The trade school's name is written in 24 points in a frame one line high and wraps
        // its second word to a line below the frame: one plate holds both lines.
        if (n == 9209)
            for (const ground::TextSpot& s : ground::TextSpotsOn(r))
                if (s.holder == "TTradeSchoolView" && s.tag == "name") ground::DarkLabel(img, s.x0, s.y0, s.x1, s.y1 + 30, n);
        // The building windows write their captions, the warehouse its stocks and the order
        // rows their amounts in white, their warnings and the marks of what is lacking in red;
        // the armory's counts are dark.
        // The marks of what is lacking keep the paper under them: a plate of a caption beside
        // a mark gives way to it.
        const std::vector<ground::TextSpot> spots = ground::TextSpotsOn(r);
        for (const ground::TextSpot& s : spots)
            if (PlateGivesWay(s)) PlateClearOfMarks(img, s, spots, n);
        CountTracks(img, r);
        // The construction and expansion windows show the building's own picture (9250 + 5 x
        // the building, the power plant's 9305, and for an expansion its stage added) where
        // their templates put 9270 and 9251.
        const int shownAs = n >= 9250 && n < 9285 && (n - 9250) % 5 != 0 ? 9251 : 0;
        const auto ink = [](const ground::TextSpot& s) {
            static const std::set<std::string> kWindows = {"TIndustryView", "TTradeSchoolView", "TWarehouseView",
                                                           "TBuildingConstructionView", "TBuildingExpansionView"};
            static const std::set<std::string> kRows = {"TIndustryCluster", "TRailCluster", "TShipyardCluster"};
            if (IsLackMark(s) || PlateGivesWay(s) || (kRows.count(s.holder) && s.tag == "move")) return ground::Ink::Own;
            static const std::set<std::string> kCaptions = {"name", "capT", "cost", "tex1", "tex2", "or  ", "prov", "cos1", "cos2"};
            if (!kWindows.count(s.holder)) return ground::Ink::Dark;
            if (s.holder == "TWarehouseView") return ground::Ink::Own; // DrawWarehouse lays their ground
            return kCaptions.count(s.tag) > 0 ? ground::Ink::Light : ground::Ink::Dark;
        };
        if (ConstructionBuilding(n) >= 0)
            ground::SetOffSpots(img, ConstructionSpots(r, ConstructionBuilding(n)), ink, n);
        else
            ground::SetOffTexts(img, r, ink, shownAs == n ? 0 : shownAs);
        if (n == 9213 || n == 9215) DrawWarehouse(img, r);
    } else if (r.number >= 9835 && r.number <= 9847) { // ship class pictures
        Paper(img, 0, 0, r.width, r.height, n, {200, 214, 220});
        img.rect(0, r.height * 0.72, r.width, r.height, kSea);
        Ship(img, 6, r.width - 6, r.height * 0.75, n - 9835);
    } else if (!ground::TextSpotsOn(r).empty()) { // a plate that a count is written on
        img.rect(0, 0, r.width, r.height, kPaperShade);
        img.rect(1, 1, r.width - 1, r.height - 1, Rgb{244, 232, 200});
        img.texture(1, 1, r.width - 1, r.height - 1, 2, 0.025, n);
    } else { // small pictures: a stamp of the building's emblem
        ButtonFace(img, true);
        DrawCommodity(img, n % 23, r.width / 2.0 - 10, r.height / 2.0 - 10, 20.0 / 24);
    }
    Finish(r, img, out, keyed);
    if (n >= 7580 && n <= 7599) PlaqueWords(r, out);
    return true;
}

// The strip of ship classes (9807): one ship a cell, on the key.
bool DrawShipStrip(const ArtRequest& r, Canvas& out) {
    constexpr int kCell = 80;
    Image img(r.width, r.height);
    for (int i = 0; (i + 1) * kCell <= r.width; ++i) Ship(img, i * kCell + 5, (i + 1) * kCell - 5, r.height * 0.85, i);
    Finish(r, img, out, true);
    return true;
}

// ---- The city screen ----

// The placards: a card with what it counts (workers by skill, power, the sick and the dead,
// the city's needs by commodity).
bool DrawPlacard(const ArtRequest& r, Canvas& out) {
    Image img(r.width, r.height);
    Paper(img, 0, 0, r.width, r.height, r.number);
    img.rect(0, 0, r.width, 1, kWoodDark);
    img.rect(0, r.height - 1, r.width, r.height, kWoodDark);
    img.rect(0, 0, 1, r.height, kWoodDark);
    img.rect(r.width - 1, 0, r.width, r.height, kWoodDark);
    const double cx = r.width / 2.0, s = 24.0 / 24;
    Image icon(r.width, r.height);
    switch (r.number) {
    case 6001: case 6002: case 6003: case 6013: Figure(icon, cx, r.height - 4, r.height - 9, r.number - 6000); break;
    case 6004: DrawCommodity(icon, 15, cx - 12, 5, s); break;
    case 6005: DrawCommodity(icon, 13, cx - 12, 5, s); break;
    case 6006: DrawCommodity(icon, 14, cx - 12, 5, s); break;
    case 6007: icon.polygon({{cx + 2, 4}, {cx - 8, 19}, {cx - 1, 19}, {cx - 4, 31}, {cx + 8, 14}, {cx + 1, 14}, {cx + 5, 4}}, {240, 200, 60}); break;
    case 6008: icon.rect(cx - 3, 7, cx + 3, 28, {190, 40, 40}), icon.rect(cx - 10, 14.5, cx + 10, 20.5, {190, 40, 40}); break;
    case 6009: icon.polygon({{cx - 8, 31}, {cx - 8, 12}, {cx, 5}, {cx + 8, 12}, {cx + 8, 31}}, {150, 150, 150}); icon.rect(cx - 1, 12, cx + 1, 24, kInk); icon.rect(cx - 5, 15, cx + 5, 17, kInk); break;
    case 6010: DrawCommodity(icon, 17, cx - 12, 5, s); break;
    case 6011: DrawCommodity(icon, 11, cx - 12, 5, s); break;
    case 6012: for (int i = 0; i < 3; ++i) DrawCommodity(icon, 18 + i, cx - 12, 2 + i * 26, s); break;
    default: break;
    }
    icon.outline(kInk);
    img.over(icon);
    MapToPalette(img, r.palette, out, {false, 18.0, {}});
    return true;
}

// 6020: the help query button pressed; 6021: the end-of-turn button pressed.
bool DrawCityButton(const ArtRequest& r, Canvas& out) {
    Image img(r.width, r.height);
    ButtonFace(img, true);
    if (r.number == 6020) {
        img.curve({9, 14}, {9, 6}, {20, 6}, {19, 14}, 2.4, kInk, 1, true);
        img.curve({19, 14}, {18, 18}, {14, 18}, {14, 23}, 2.4, kInk, 1, true);
        img.disc(14.5, 28, 1.6, kInk);
    } else {
        img.polygon({{7, 10}, {16, 18.5}, {7, 27}}, kBaize);
        img.polygon({{14, 10}, {23, 18.5}, {14, 27}}, kBaize);
    }
    MapToPalette(img, r.palette, out, {false, 0.0, {}});
    return true;
}

// ---- Trade ----

// Desks and books: the trade screen is the market hall's table under a green cloth, the
// offer desk a leather desk with a sheet on it, the deal book an open ledger.
void Desk(Image& img, Rgb top, int seed) {
    img.shape(0, 0, img.w(), img.h(), [](double, double) { return true; }, [&](double x, double y) {
        return Mix(top, Lit(top, -0.5), Fractal2(x / 80, y / 80, seed) * 0.5 + Smooth(200, 420, std::hypot(x - 320, y - 240)) * 0.4);
    });
    img.texture(0, 0, img.w(), img.h(), 2, 0.04, seed + 1);
}

void OpenBook(Image& img, double x0, double y0, double x1, double y1, int seed) {
    const double mid = (x0 + x1) / 2;
    img.rect(x0 - 6, y0 - 4, x1 + 6, y1 + 6, kLeather);
    Paper(img, x0, y0, mid - 1, y1, seed);
    Paper(img, mid + 1, y0, x1, y1, seed + 2);
    img.rect(mid - 2, y0, mid + 2, y1, Lit(kPaperShade, -0.3));
    for (double y = y0 + 30; y < y1 - 10; y += 16) {
        img.line({x0 + 12, y}, {mid - 12, y}, 1, kInkFaint, 0.5, true);
        img.line({mid + 12, y}, {x1 - 12, y}, 1, kInkFaint, 0.5, true);
    }
}

// The Board of Trade's ledger (pictures 2101, before oil, and 2102, with it): the rows stand
// 20 pixels apart from 98 down, 51 pixels in. On paper at the left each row carries the
// commodity's icon and name (the screen has no view for them), then the order cards; at the
// right a dark market board holds the column captions the screen writes pale, the price and
// stock it writes beside each row in the same pale ink, and the white count of an offer.
constexpr int kTradeRowTop = 98, kTradeRowHeight = 20, kTradeRowCount = 17, kTradeRowLeft = 51;
constexpr int kTradeNameColumn = 82; // where the row's bid card starts
constexpr double kBoardLeft = 238, kBoardRight = 572, kBoardTop = 68, kCaptionBottom = 97;
// The commodity of each row from the top; -1 a row the screen frees before oil.
constexpr int kRowsBeforeOil[kTradeRowCount] = {13, 14, 15, 16, 7, 8, 9, 10, 11, 0, 1, 2, 3, 4, 5, -1, -1};
constexpr int kRowsWithOil[kTradeRowCount] = {13, 14, 15, 16, 7, 8, 9, 10, 11, 12, 0, 1, 2, 3, 4, 5, 6};
constexpr Rgb kSlate{40, 48, 46};

const int* TradeRows(int number) { return number == 2102 ? kRowsWithOil : kRowsBeforeOil; }

// The commodity's name in the game's strings (list 10001), upper case for the built-in letters.
std::string CommodityName(const ArtRequest& r, int commodity) {
    static const std::map<int, std::string> names = [&] {
        std::map<int, std::string> read;
        if (r.assets.empty()) return read;
        const std::string file = r.assets + "/lang/english/strings.txt";
        const std::vector<std::uint8_t> bytes = ReadFile(file);
        std::string text(bytes.begin(), bytes.end());
        std::size_t at = 0;
        while (at < text.size()) {
            const std::size_t end = std::min(text.find('\n', at), text.size());
            const std::string line = text.substr(at, end - at);
            at = end + 1;
            const std::size_t tab = line.find('\t');
            if (tab == std::string::npos || line.empty() || line[0] == '#') continue;
            const long id = std::strtol(line.c_str(), nullptr, 10);
            if (id >= 1000101 && id < 1000101 + kTradeRowCount) read[static_cast<int>(id - 1000101)] = line.substr(tab + 1);
        }
        if (read.size() != kTradeRowCount) throw GenError(file + ": the commodities' names (list 10001) are incomplete");
        return read;
    }();
    const auto found = names.find(commodity);
    std::string name = found == names.end() ? std::string() : found->second;
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name;
}

void TradeLedger(Image& img, int n) {
    Desk(img, kBaize, n);
    Paper(img, 16, 40, 624, 464, n + 5);
    const double bottom = kTradeRowTop + kTradeRowCount * kTradeRowHeight;
    for (int row = 0; row <= kTradeRowCount; ++row) {
        const double y = kTradeRowTop + row * kTradeRowHeight;
        img.line({24, y}, {kBoardLeft - 2, y}, 1, kInkFaint, 0.5, true);
    }
    img.line({kTradeRowLeft + kTradeNameColumn - 2.0, 72}, {kTradeRowLeft + kTradeNameColumn - 2.0, bottom}, 1, kInkFaint, 0.7, true);
    // The market board: slate in a wooden frame, the caption row ruled off, chalk-faint lines
    // between the rows and between the columns.
    panel::Wood(img, kBoardLeft - 5, kBoardTop - 5, kBoardRight + 5, bottom + 5, n + 9, kWoodDark);
    panel::Bevel(img, kBoardLeft - 5, kBoardTop - 5, kBoardRight + 5, bottom + 5, 1, true);
    img.shape(kBoardLeft, kBoardTop, kBoardRight, bottom, [](double, double) { return true; }, [&](double x, double y) {
        return Mix(kSlate, Lit(kSlate, -0.35), Fractal2(x / 30, y / 30, n + 11) * 0.6);
    });
    img.texture(kBoardLeft, kBoardTop, kBoardRight, bottom, 2, 0.03, n + 12);
    const Rgb chalk = Mix(kSlate, Rgb{200, 200, 190}, 0.3);
    img.line({kBoardLeft, kCaptionBottom}, {kBoardRight, kCaptionBottom}, 1, chalk, 0.8, true);
    for (int row = 1; row < kTradeRowCount; ++row) {
        const double y = kTradeRowTop + row * kTradeRowHeight;
        img.line({kBoardLeft + 4, y}, {kBoardRight - 4, y}, 1, chalk, 0.35, true);
    }
    for (const double x : {308.0, 384.0, 432.0}) img.line({x, kBoardTop + 4}, {x, bottom - 4}, 1, chalk, 0.5, true);
    // Right of the board, the merchant marine's plate: an anchor where the screen's hover
    // spot "mPic" stands (596, 106, 35 x 26), and below it the paper on which the screen
    // writes the cargo space left ("mCap", 594, 136, 40 x 14), so the number has its label.
    panel::PaperPanel(img, 590, 101, 637, 153, n + 13);
    panel::DrawGlyph(img, panel::Glyph::Anchor, 613.5, 119, 22, kInk);
    img.line({596, 133}, {632, 133}, 1, kInkFaint, 0.7, true);
    // Each row's commodity icon on the paper.
    const int* rows = TradeRows(n);
    for (int row = 0; row < kTradeRowCount; ++row)
        if (rows[row] >= 0) DrawCommodity(img, rows[row], kTradeRowLeft + 1, kTradeRowTop + row * kTradeRowHeight + 1, 18.0 / 24);
}

// The rows' names, in the built-in letters after the palette step.
void TradeRowNames(const ArtRequest& r, Canvas& out) {
    const std::uint8_t ink = Named(r.palette, "ink");
    const int* rows = TradeRows(r.number);
    for (int row = 0; row < kTradeRowCount; ++row)
        if (rows[row] >= 0)
            out.text(kTradeRowLeft + 22, kTradeRowTop + row * kTradeRowHeight + (kTradeRowHeight - Canvas::TextHeight()) / 2,
                     CommodityName(r, rows[row]), ink);
}

bool DrawTradePicture(const ArtRequest& r, Canvas& out) {
    Image img(r.width, r.height);
    const int n = r.number;
    const bool keyed = r.kind == "keyed";
    if (r.width == 640) {
        if (n == 2101 || n == 2102) {
            TradeLedger(img, n);
        } else if (n == 8800 || n == 8803) {
            Desk(img, kWood, n);
            OpenBook(img, 40, 40, 600, 455, n);
        } else if (n == 8815) { // the offer desk with the trade book open where the book stands
            Desk(img, kLeather, n);
            OpenBook(img, 64, 50, 551, 466, n);
        } else {
            // The offer sheet lies under the whole of the screen's sheet (45, 128, 545, 441):
            // the offer, its answer buttons and the cargo space. The merchant marine's box
            // holds an anchor where the screen's hover spot "mPic" stands (442, 326, 59 x 30),
            // its caption above and, below, the line on which the screen writes the cargo
            // space left ("mCap", 455, 357, 37 x 15).
            Desk(img, kLeather, n);
            Paper(img, 40, 122, 550, 446, n + 3);
            panel::InkBox(img, 434, 308, 510, 378, kInkFaint);
            panel::DrawGlyph(img, panel::Glyph::Anchor, 471.5, 340, 22, kInk);
            img.line({452, 373}, {494, 373}, 1, kInkFaint, 0.7, true);
            // The empty box of the stop-buying toggle, which shows itself only when ticked.
            img.rect(84, 353, 102, 364, Lit(kPaper, 0.3));
            panel::InkBox(img, 84, 353, 102, 364, kInk);
        }
        Frame(img, 4);
        screens::PaintFaces(img, n);
        // The Board of Trade writes its sale counts in white and its price, stock and quantity
        // captions pale; every other text here is dark.
        ground::SetOffTexts(img, r, [](const ground::TextSpot& s) {
            const bool pale = s.tag == "Sell" || s.tag == "priT" || s.tag == "avaT" || s.tag == "qtyT";
            return pale ? ground::Ink::Light : ground::Ink::Dark;
        });
    } else if (Has(r, "CARD") || Has(r, "PLACED") || Has(r, "TRADEORDER")) {
        const bool bid = Has(r, "BID") || n == 2112 || n == 2126;
        Paper(img, 0, 0, r.width, r.height, n);
        img.rect(0, 0, 4, r.height, bid ? Rgb{60, 120, 70} : Rgb{170, 60, 50});
        img.rect(0, 0, r.width, 1, kInkFaint);
        img.rect(0, r.height - 1, r.width, r.height, kInkFaint);
        img.rect(r.width - 1, 0, r.width, r.height, kInkFaint);
    } else if (Has(r, "SLIDER")) {
        img.rect(0, 0, r.width, r.height, kWoodDark);
        img.rect(1, 2, r.width - 1, r.height - 2, Lit(kWoodDark, -0.4));
        img.rect(1, 2, r.width - 1, 3, kInk);
    } else if (Has(r, "SIDEWAYSARROW")) { // plain picture buttons, drawn opaque: a face under the arrow
        ButtonFace(img, Pressed(r));
        const double off = Pressed(r) ? 1 : 0;
        DrawGlyph(img, n < 2123 ? kLeft : kRight, r.width / 2.0 + off, r.height / 2.0 + off, r.height * 0.34, kInk);
    } else if (Has(r, "COLORKEY")) { // a wax seal in the colour the deal stands for
        const Rgb wax = n % 2 ? Rgb{170, 40, 40} : Rgb{50, 90, 150};
        img.disc(r.width / 2.0, r.height / 2.0, std::min(r.width, r.height) * 0.42, Lit(wax, -0.3));
        img.disc(r.width / 2.0 - 1, r.height / 2.0 - 1, std::min(r.width, r.height) * 0.32, wax);
        img.disc(r.width / 2.0 - 3, r.height / 2.0 - 3, std::min(r.width, r.height) * 0.1, Lit(wax, 0.8));
    } else if (Has(r, "COMMODITY TAB")) {
        // The commodity tabs, 25 pixels each in the books' tab order: 8804 (desk) and 8806
        // (books) raised, the same + 4 plain; the odd numbers add oil and fuel (17 tabs).
        static constexpr int kWithOil[] = {13, 14, 15, 16, 7, 8, 9, 10, 11, 12, 0, 1, 2, 3, 4, 5, 6};
        static constexpr int kWithoutOil[] = {13, 14, 15, 16, 7, 8, 9, 10, 11, 0, 1, 2, 3, 4, 5};
        const bool oil = n % 2 == 1;
        const bool raised = n < 8808;
        const bool desk = (n - 8804) % 4 < 2;
        const int tabs = oil ? 17 : 15;
        img.rect(0, 0, r.width, r.height, desk ? kLeather : kWoodDark);
        for (int i = 0; i < tabs; ++i) {
            const double y0 = i * 25.0 + 1, y1 = y0 + 23;
            const Rgb tab = raised ? kPaper : Lit(kPaperShade, -0.1);
            img.rect(raised ? 0 : 4, y0, r.width - 2, y1, tab);
            img.rect(raised ? 0 : 4, y0, r.width - 2, y0 + 1, Lit(tab, 0.6));
            const int commodity = oil ? kWithOil[i] : kWithoutOil[i];
            DrawCommodity(img, commodity, (r.width - 22) / 2.0 + (raised ? 0 : 2), y0 + 1, 22.0 / 24);
        }
    } else if (screens::LookOf(n).glyph != panel::Glyph::None && (r.kind == "button" || r.kind == "pressed")) {
        // The screens' own buttons (end, query, accept, reject, the market switch): their symbol.
        const screens::ButtonLook look = screens::LookOf(n);
        panel::ButtonFace(img, 0, 0, r.width, r.height, Pressed(r), look.glyph, panel::kPlate, look.count);
    } else if (r.kind == "button" || r.kind == "pressed") {
        ButtonFace(img, Pressed(r));
        const double off = Pressed(r) ? 1 : 0;
        if (n == 8501) DrawGlyph(img, kDot, r.width / 2.0 + off, r.height / 2.0 + off, 4, Pressed(r) ? kBaize : kInkFaint);
        else DrawCommodity(img, n % 23, (r.width - 24) / 2.0 + off, (r.height - 24) / 2.0 + off, 1.0);
    } else { // the sheet on the desk
        Paper(img, 0, 0, r.width, r.height, n);
        for (double y = 20; y < r.height - 8; y += 14) img.line({8, y}, {r.width - 8.0, y}, 1, kInkFaint, 0.5, true);
        Frame(img, 3);
    }
    Finish(r, img, out, keyed);
    if (n == 2101 || n == 2102) TradeRowNames(r, out);
    if (n == 8530) out.centredText({436, 312, 72, 9}, "CARGO SPACE", Named(r.palette, "ink"), 1);
    // The order cards say what they stand for: a bid buys, an offer sells; the small buttons
    // that open them carry the initial.
    if ((n >= 2111 && n <= 2114) || (n >= 2125 && n <= 2128)) {
        const int card = (n - 2111) % 14;
        const char* words[] = {"BUY", "B", "SELL", "S"};
        out.centredText({4, 0, r.width - 4, r.height}, words[card], Named(r.palette, "ink"), 1);
    }
    return true;
}

} // namespace

KV_ART_FAMILY(TradeScreen, 2101, 2128, DrawTradePicture);
KV_ART_FAMILY(CityPlacards, 6001, 6013, DrawPlacard);
KV_ART_FAMILY(CityButtons, 6020, 6021, DrawCityButton);
KV_ART_FAMILY(Armory, 7500, 7599, DrawWindowPicture);
KV_ART_FAMILY(OfferDesk, 8501, 8535, DrawTradePicture);
KV_ART_FAMILY(DealBook, 8800, 8821, DrawTradePicture);
KV_ART_FAMILY(IndustryWindows, 9200, 9305, DrawWindowPicture);
KV_ART_FAMILY(ShipyardWindow, 9800, 9806, DrawWindowPicture);
KV_ART_FAMILY(ShipClassStrip, 9807, 9807, DrawShipStrip);
KV_ART_FAMILY(ShipyardButtons, 9808, 9847, DrawWindowPicture);
KV_ART_FAMILY(UniversityWindow, 9900, 9937, DrawWindowPicture);

} // namespace kvtools::art
