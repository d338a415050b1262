// Placeholder pictures. Kinds (the fourth column of assets/pictures.tsv):
//   opaque          own colour, frame, number and label
//   keyed           the same as a rounded shape on the transparent key (index 16)
//   button          a raised button face; pressed: the same pushed in and darker;
//                   checked: a raised face with a check mark (odd check-box pictures)
//   strip:WxH       cells of WxH laid left to right, top to bottom, each numbered, on the key
//   nations:WxH     cells in the nation colours (great powers 0..6, then the minors)
//   flags:WxH       cell n is the flag of country n
//   fill:N          political-map fill of country N ("minor" for the minor nations)
//   commodity:N     the icon of commodity N on the key
//   tile:T, edge:T  terrain texture T (grass, forest, hills, mountains, snow, swamp, desert,
//                   grain, cotton, pasture, horses, orchard, sheep, sea, coast)
//   rail:D, survey:D  a railway (or its surveyed course) from the tile centre toward side D
//   river:K, spring:K river courses and springs on the key
//   mask1           a 1-bit mask of an ellipse
//   splash          the title picture (registered art: art/Screens.cpp)
//   backdrop        the tile of the desktop around the game area
// Rows whose number a family of tools/art/ claims (art/Registry.h) get that family's art;
// the rest get the placeholder of their kind, and the list "placeholders" in the pack
// names them, so that a review or a test can tell a stand-in from finished art.
//   battlefield:F   the land battlefield of the battle map source F (a path from the list's
//                   folder), drawn from the same terrain the battle reads

#include "Gen.h"
#include "art/Kit.h"
#include "art/Registry.h"

#include "military/TacticalMap.h"
#include "pack/PictureSource.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>

namespace kvtools {

namespace {

constexpr std::uint8_t kKey = art::kKeyIndex, kWhite = 0;
using art::kPi;
// A small deterministic generator for textures (the same picture every build).
using Lcg = art::Rng;

struct Colours {
    const gfx::PaletteTable& p;
    std::uint8_t ink, bevelLight, bevelDark;
    std::vector<std::uint8_t> own; // medium colours that placeholders pick from

    explicit Colours(const gfx::PaletteTable& palette)
        : p(palette), ink(Named(palette, "ink")), bevelLight(Named(palette, "bevel light")),
          bevelDark(Named(palette, "bevel dark")) {
        for (int i = 135; i < 235; ++i) {
            const gfx::PaletteColour& c = p[static_cast<std::size_t>(i)];
            const int lum = Luminance(c);
            const bool grey = c.r == c.g && c.g == c.b;
            // Nothing that could be mistaken for the magenta transparent key.
            const int dr = 255 - c.r, db = 255 - c.b;
            const bool keyLike = dr * dr + c.g * c.g + db * db < 160 * 160;
            if (lum >= 70 && lum <= 200 && !grey && !keyLike) own.push_back(static_cast<std::uint8_t>(i));
        }
        if (own.empty()) own.push_back(Named(palette, "back colour"));
    }
    std::uint8_t ownColour(int n) const {
        return own[(static_cast<std::uint32_t>(n) * 2654435761u >> 7) % own.size()];
    }
    std::uint8_t textOn(std::uint8_t c) const { return Luminance(p[c]) > 120 ? ink : kWhite; }
    std::uint8_t scaled(std::uint8_t c, double f) const {
        const gfx::PaletteColour& k = p[c];
        auto s = [f](int v) { return std::min(255, static_cast<int>(v * f)); };
        return Nearest(p, s(k.r), s(k.g), s(k.b));
    }
};

std::string Number(int n) { return std::to_string(n); }

// The number, then the label below it if there is room.
void Caption(Canvas& c, const Box& b, int number, const std::string& label, std::uint8_t colour) {
    if (b.w < 5 || b.h < 7) return;
    const int maxScale = std::max(1, std::min(6, b.h / 24));
    const bool withLabel = !label.empty() && b.h >= 7 * maxScale + 14 && b.w >= 40;
    const Box numberBox = withLabel ? Box{b.x, b.y, b.w, b.h / 2 + 2} : b;
    // A small picture may give up its margin to show its whole number.
    const Box wider{std::max(0, numberBox.x - 2), numberBox.y, std::min(c.width(), numberBox.w + 4), numberBox.h};
    if (!c.centredText(numberBox, Number(number), colour, maxScale) &&
        !c.centredText(wider, Number(number), colour, 1))
        return;
    if (withLabel)
        c.wrappedText({b.x + 2, b.y + b.h / 2 + 4, b.w - 4, b.h / 2 - 4}, label, colour, b.h >= 160 && b.w >= 240 ? 2 : 1);
}

void DrawOpaque(Canvas& c, const Colours& k, int n, const std::string& label, std::uint8_t face) {
    const Box all{0, 0, c.width(), c.height()};
    c.fill(all, face);
    c.frame(all, k.ink);
    Caption(c, all.inset(2), n, label, k.textOn(face));
}

void DrawKeyed(Canvas& c, const Colours& k, int n, const std::string& label) {
    const Box all{0, 0, c.width(), c.height()};
    const std::uint8_t face = k.ownColour(n);
    const Box shape = all.inset(std::min(c.width(), c.height()) >= 12 ? 1 : 0);
    c.fillRoundBox(shape, std::min(shape.w, shape.h) / 4, k.ink);
    c.fillRoundBox(shape.inset(1), std::min(shape.w, shape.h) / 4, face);
    Caption(c, shape.inset(3), n, label, k.textOn(face));
}

void DrawButton(Canvas& c, const Colours& k, int n, const std::string& label, bool pressed, bool checked) {
    const Box all{0, 0, c.width(), c.height()};
    // A pair shares its colour: the released picture n and its pressed or checked form n + 1.
    const int pairBase = (pressed || checked) ? n - 1 : n;
    std::uint8_t face = k.ownColour(pairBase);
    if (pressed) face = k.scaled(face, 0.7);
    c.fill(all, face);
    c.bevel(all, k.bevelLight, k.bevelDark, pressed);
    const Box inner = all.inset(pressed ? 3 : 2);
    Caption(c, {inner.x + (pressed ? 1 : 0), inner.y + (pressed ? 1 : 0), inner.w, inner.h}, n, label,
            k.textOn(face));
    if (checked) {
        const int s = std::min(c.width(), c.height());
        const int x = c.width() - s / 2 - 2, y = c.height() / 2;
        c.line(x - s / 5, y, x - s / 12, y + s / 6, Named(k.p, "green text"), std::max(1, s / 12));
        c.line(x - s / 12, y + s / 6, x + s / 5, y - s / 5, Named(k.p, "green text"), std::max(1, s / 12));
    }
}

Box Cell(int index, int cw, int ch, int columns) { return {(index % columns) * cw, (index / columns) * ch, cw, ch}; }

void DrawFlag(Canvas& c, const Colours& k, const Box& b, int country) {
    const std::uint8_t main = NationEntry(k.p, country);
    const std::uint8_t shade = NationShadeEntry(k.p, country);
    c.fill(b, main);
    // Great powers carry a horizontal band, minor nations a vertical one.
    if (country < 7) c.fill({b.x, b.y + b.h / 3, b.w, b.h / 3}, country % 2 ? kWhite : shade);
    else c.fill({b.x + b.w / 3, b.y, b.w / 3, b.h}, country % 2 ? kWhite : shade);
    c.frame(b, k.ink);
    c.centredText(b.inset(2), Number(country), k.textOn(country < 7 && country % 2 ? kWhite : main), 1);
}

void DrawStrip(Canvas& c, const Colours& k, int n, int cw, int ch, const std::string& mode) {
    const int columns = std::max(1, c.width() / cw), rows = std::max(1, c.height() / ch);
    for (int i = 0; i < columns * rows; ++i) {
        const Box cell = Cell(i, cw, ch, columns);
        if (mode == "flags") {
            DrawFlag(c, k, cell, i % 23);
            continue;
        }
        std::uint8_t face = k.ownColour(n * 31 + i);
        if (mode == "nations") face = NationEntry(k.p, i < 7 ? i : 7);
        const Box shape = cell.inset(cell.w >= 8 && cell.h >= 8 ? 1 : 0);
        c.fillRoundBox(shape, std::min(shape.w, shape.h) / 4, k.ink);
        c.fillRoundBox(shape.inset(1), std::min(shape.w, shape.h) / 4, face);
        if (mode != "nations") c.centredText(shape.inset(2), Number(i), k.textOn(face), 2);
    }
}

void DrawFill(Canvas& c, const Colours& k, const std::string& who) {
    const int country = who == "minor" ? 7 : std::stoi(who);
    const std::uint8_t base = NationEntry(k.p, country), hatch = NationShadeEntry(k.p, country);
    c.fill({0, 0, c.width(), c.height()}, base);
    for (int d = -c.height(); d < c.width(); d += 8) c.line(d, 0, d + c.height(), c.height(), hatch);
}

const char* kCommodityAbbrev[23] = {"COT", "WOL", "TIM", "COA", "IRN", "HOR", "OIL", "FOD", "FAB", "LUM", "PAP", "STL",
                                    "FUL", "CLO", "FUR", "HDW", "ARM", "GRN", "PRO", "FSH", "LIV", "GEM", "GLD"};
const int kCommodityRgb[23][3] = {
    {240, 240, 230}, {220, 210, 180}, {140, 96, 56},  {48, 48, 48},   {120, 130, 150}, {150, 100, 60},
    {24, 24, 32},    {200, 150, 60},  {180, 120, 200}, {190, 150, 100}, {245, 245, 235}, {150, 160, 175},
    {90, 70, 50},    {80, 110, 200},  {160, 100, 50},  {110, 110, 120}, {100, 110, 60},  {220, 190, 80},
    {210, 70, 60},   {90, 150, 200},  {170, 120, 90},  {80, 200, 200},  {240, 200, 40},
};

void DrawCommodity(Canvas& c, const Colours& k, int index) {
    const int* rgb = kCommodityRgb[index % 23];
    const std::uint8_t face = Nearest(k.p, rgb[0], rgb[1], rgb[2]);
    const Box all{0, 0, c.width(), c.height()};
    c.fillRoundBox(all.inset(1), 5, k.ink);
    c.fillRoundBox(all.inset(2), 4, face);
    c.centredText(all.inset(3), kCommodityAbbrev[index % 23], k.textOn(face), 1);
}

// Terrain: a base colour family with speckles and a few features, filling the whole square.
void DrawTerrain(Canvas& c, const Colours& k, int n, const std::string& terrain) {
    static const std::map<std::string, std::string> family = {
        {"grass", "grass"},   {"forest", "forest"}, {"hills", "hills"},     {"mountains", "mountains"},
        {"snow", "snow"},     {"swamp", "swamp"},   {"desert", "desert"},   {"grain", "grain"},
        {"cotton", "cotton"}, {"pasture", "pasture"}, {"horses", "pasture"}, {"orchard", "orchard"},
        {"sheep", "hills"},   {"sea", "sea"},       {"coast", "sea"},
    };
    const auto it = family.find(terrain);
    if (it == family.end()) throw GenError("picture " + Number(n) + ": unknown terrain '" + terrain + "'");
    auto shade = [&](int s) {
        if (it->second == "sea") return Named(k.p, "sea " + std::to_string(std::min(7, 3 + s)));
        return Named(k.p, it->second + " " + std::to_string(s));
    };
    Lcg rng = Lcg::Seeded(static_cast<std::uint32_t>(n));
    const int w = c.width(), h = c.height();
    c.fill({0, 0, w, h}, shade(1));
    for (int i = 0; i < w * h / 6; ++i) c.set(rng.below(w), rng.below(h), shade(rng.below(2) * 2));
    const int step = std::max(8, std::min(w, h) / 5);
    for (int y = step / 2; y < h; y += step)
        for (int x = (y / step % 2) * step / 2 + step / 4; x < w; x += step) {
            const int jx = x + rng.below(5) - 2, jy = y + rng.below(5) - 2;
            if (terrain == "forest" || terrain == "orchard") {
                c.fillTriangle(jx, jy - 5, jx - 4, jy + 3, jx + 4, jy + 3, shade(3));
                if (terrain == "orchard") c.set(jx, jy, Named(k.p, "red"));
            } else if (terrain == "hills" || terrain == "sheep") {
                c.line(jx - 4, jy + 2, jx, jy - 2, shade(3));
                c.line(jx, jy - 2, jx + 4, jy + 2, shade(3));
                if (terrain == "sheep") c.fill({jx - 1, jy + 3, 3, 2}, kWhite);
            } else if (terrain == "mountains") {
                c.fillTriangle(jx, jy - 6, jx - 6, jy + 4, jx + 6, jy + 4, shade(3));
                c.fillTriangle(jx, jy - 6, jx - 2, jy - 3, jx + 2, jy - 3, Named(k.p, "snow 0"));
            } else if (terrain == "swamp") {
                c.line(jx - 3, jy, jx + 3, jy, shade(3));
                c.set(jx, jy - 2, Named(k.p, "sea 5"));
            } else if (terrain == "sea" || terrain == "coast") {
                c.line(jx - 3, jy, jx - 1, jy - 1, shade(3));
                c.line(jx - 1, jy - 1, jx + 1, jy, shade(3));
                c.line(jx + 1, jy, jx + 3, jy - 1, shade(3));
            } else if (terrain == "grain") {
                c.line(jx - 5, jy, jx + 5, jy, shade(3));
            } else if (terrain == "cotton") {
                c.fill({jx - 1, jy - 1, 2, 2}, kWhite);
            } else if (terrain == "pasture" || terrain == "horses") {
                c.fill({jx - 1, jy, 3, 2}, terrain == "horses" ? Named(k.p, "rail 1") : kWhite);
            } else if (terrain == "desert" || terrain == "snow") {
                c.set(jx, jy, shade(3));
            }
        }
    if (terrain == "coast") // a strip of shore along the bottom
        for (int y = h * 3 / 4; y < h; ++y)
            for (int x = 0; x < w; ++x) c.set(x, y, Named(k.p, (x + y) % 5 ? "desert 0" : "desert 1"));
}

// Points where the six sides of a 64-pixel hex tile meet its square: NE, E, SE, SW, W, NW.
void SidePoint(const Canvas& c, int side, int& x, int& y) {
    const double angle = (-60.0 + 60.0 * side) * kPi / 180.0;
    const double r = std::min(c.width(), c.height()) / 2.0 - 1;
    x = static_cast<int>(std::lround(c.width() / 2.0 + r * std::cos(angle)));
    y = static_cast<int>(std::lround(c.height() / 2.0 + r * std::sin(angle)));
}

void DrawRail(Canvas& c, const Colours& k, int side, bool surveyed) {
    int ex = 0, ey = 0;
    SidePoint(c, side % 6, ex, ey);
    const int cx = c.width() / 2, cy = c.height() / 2;
    const std::uint8_t rail = Named(k.p, "frame dark"), tie = Named(k.p, "rail 1");
    const double dx = ex - cx, dy = ey - cy, len = std::sqrt(dx * dx + dy * dy);
    const double nx = -dy / len * 3, ny = dx / len * 3;
    const int steps = static_cast<int>(len);
    for (int s = 0; s <= steps; s += 4) {
        const double t = s / len;
        const int px = static_cast<int>(cx + dx * t), py = static_cast<int>(cy + dy * t);
        if (surveyed) {
            if (s % 8 == 0) c.fill({px - 1, py - 1, 2, 2}, rail);
        } else {
            c.line(static_cast<int>(px - nx), static_cast<int>(py - ny), static_cast<int>(px + nx),
                   static_cast<int>(py + ny), tie, 2);
        }
    }
    if (!surveyed) {
        c.line(static_cast<int>(cx + nx / 2), static_cast<int>(cy + ny / 2), static_cast<int>(ex + nx / 2),
               static_cast<int>(ey + ny / 2), rail, 2);
        c.line(static_cast<int>(cx - nx / 2), static_cast<int>(cy - ny / 2), static_cast<int>(ex - nx / 2),
               static_cast<int>(ey - ny / 2), rail, 2);
    }
}

// The courses of the river pieces and the sides the springs flow toward, in number order.
const int kRiverCourses[16][2] = {{0, 2}, {0, 3}, {0, 4}, {0, 4}, {1, 3}, {1, 3}, {1, 4}, {1, 4},
                                  {1, 4}, {1, 4}, {1, 5}, {1, 5}, {2, 4}, {2, 4}, {2, 5}, {3, 5}};
const int kSpringSides[8] = {0, 1, 1, 2, 3, 4, 4, 5};

void DrawRiver(Canvas& c, const Colours& k, int index, bool spring) {
    const std::uint8_t water = Named(k.p, "river 1");
    const int cx = c.width() / 2, cy = c.height() / 2;
    const int thick = std::max(2, c.width() / 16);
    auto toSide = [&](int side, int wiggle) {
        int ex = 0, ey = 0;
        SidePoint(c, side, ex, ey);
        const int mx = (cx + ex) / 2 + wiggle, my = (cy + ey) / 2 - wiggle;
        c.line(cx, cy, mx, my, water, thick);
        c.line(mx, my, ex, ey, water, thick);
    };
    if (spring) {
        toSide(kSpringSides[index % 8], index % 2 ? 3 : -3);
        c.fillEllipse({cx - thick * 2, cy - thick * 2, thick * 4, thick * 4}, water);
        return;
    }
    toSide(kRiverCourses[index % 16][0], index % 2 ? 3 : -2);
    toSide(kRiverCourses[index % 16][1], index % 2 ? -3 : 2);
}

void DrawBackdrop(Canvas& c, const Colours& k) {
    const std::uint8_t a = Named(k.p, "sea 0"), b = Named(k.p, "sea 1");
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x) {
            const int dx = std::abs((x % 32) - 16), dy = std::abs((y % 32) - 16);
            c.set(x, y, dx + dy < 12 ? b : a);
        }
}

std::pair<std::string, std::string> SplitKind(const std::string& kind) {
    const std::size_t colon = kind.find(':');
    return colon == std::string::npos ? std::pair{kind, std::string()}
                                      : std::pair{kind.substr(0, colon), kind.substr(colon + 1)};
}

bool ParseSize(const std::string& s, int& w, int& h) {
    return std::sscanf(s.c_str(), "%dx%d", &w, &h) == 2 && w > 0 && h > 0;
}

} // namespace

Canvas DrawPlaceholder(const gfx::PaletteTable& palette, int n, int width, int height, const std::string& kind,
                       const std::string& label) {
    const Colours k(palette);
    const auto [what, arg] = SplitKind(kind);
    const std::string where = "picture " + Number(n) + ": ";
    Canvas c(width, height, kKey);
    // A structured binding cannot be captured by every compiler: the lambda takes a copy.
    auto argNumber = [&, arg = arg]() { return ToInt(arg, where + "kind " + kind); };
    if (what == "opaque") DrawOpaque(c, k, n, label, k.ownColour(n));
    else if (what == "keyed") DrawKeyed(c, k, n, label);
    else if (what == "button") DrawButton(c, k, n, label, false, false);
    else if (what == "pressed") DrawButton(c, k, n, label, true, false);
    else if (what == "checked") DrawButton(c, k, n, label, false, true);
    else if (what == "strip" || what == "nations" || what == "flags") {
        int cw = 0, ch = 0;
        if (!ParseSize(arg, cw, ch)) throw GenError(where + "kind " + kind + " needs a cell size");
        DrawStrip(c, k, n, cw, ch, what);
    } else if (what == "fill") DrawFill(c, k, arg == "minor" ? arg : Number(argNumber()));
    else if (what == "commodity") DrawCommodity(c, k, argNumber());
    else if (what == "tile" || what == "edge") DrawTerrain(c, k, n, arg);
    else if (what == "rail" || what == "survey") DrawRail(c, k, argNumber(), what == "survey");
    else if (what == "river" || what == "spring") DrawRiver(c, k, argNumber(), what == "spring");
    else if (what == "mask1") {
        c.fill({0, 0, width, height}, 0);
        c.fillEllipse({width / 8, height / 8, width * 3 / 4, height * 3 / 4}, 1);
    } else if (what == "splash") DrawOpaque(c, k, n, label, k.ownColour(n));
    else if (what == "backdrop") DrawBackdrop(c, k);
    else throw GenError(where + "unknown kind '" + kind + "'");
    return c;
}

void GeneratePictures(const std::string& palettePath, const std::string& listPath, const std::string& handFolder,
                      const std::string& outFolder) {
    gfx::PaletteTable palette;
    std::string error;
    if (!gfx::ReadPaletteSource(palettePath, palette, error)) throw GenError(error);
    ManifestFile manifest(outFolder, listPath);
    manifest.out() << "game-palette " << std::filesystem::absolute(palettePath).string() << "\n";
    std::map<int, bool> seen;
    std::vector<int> placeholders;
    const std::string listFolder = std::filesystem::path(listPath).parent_path().string();
    for (const auto& row : ReadTsv(listPath, 5)) {
        const std::string where = row.where + ": picture " + row[0];
        const int n = ToInt(row[0], where), w = ToInt(row[1], where), h = ToInt(row[2], where);
        if (n < 0 || n > 32767 || w <= 0 || h <= 0 || w > 4096 || h > 4096)
            throw GenError(where + ": number or size out of range");
        if (seen[n]) throw GenError(where + " is listed twice");
        seen[n] = true;
        // A hand-made picture (BMP or PNG) replaces the placeholder; it must have the listed
        // size and the builder must take it.
        std::vector<std::string> hands;
        for (const char* type : {".bmp", ".png"}) {
            const std::string hand = handFolder + "/" + Number(n) + type;
            std::error_code ec;
            if (!handFolder.empty() && std::filesystem::exists(hand, ec)) hands.push_back(hand);
        }
        if (hands.size() > 1) throw GenError(where + ": both " + hands[0] + " and " + hands[1] + " are there");
        std::string file;
        if (!hands.empty()) {
            const std::string& hand = hands[0];
            std::vector<std::uint8_t> bytes, blob;
            std::string why;
            if (!gfx::ReadSourceFile(hand, bytes, why)) throw GenError(where + ": " + why);
            if (!gfx::BitmapBlobFromPicture(bytes, &palette, blob, why)) throw GenError(where + ": " + hand + ": " + why);
            const auto hw = static_cast<std::int32_t>(byteorder::LoadLE32(blob.data() + 4));
            const auto hh = static_cast<std::int32_t>(byteorder::LoadLE32(blob.data() + 8));
            if (hw != w || std::abs(hh) != h)
                throw GenError(where + ": " + hand + " is " + std::to_string(hw) + "x" + std::to_string(std::abs(hh)) +
                               " but the list says " + std::to_string(w) + "x" + std::to_string(h));
            file = std::filesystem::absolute(hand).string();
        } else {
            const Canvas c = [&] {
                try {
                    if (row[3].rfind("battlefield:", 0) == 0) {
                        const std::string source =
                            (std::filesystem::path(listFolder) / row[3].substr(12)).string();
                        std::vector<std::uint8_t> table;
                        std::string why;
                        const std::vector<std::uint8_t> text = ReadFile(source);
                        if (!ParseBattleMapSource(std::string_view(reinterpret_cast<const char*>(text.data()), text.size()),
                                                  table, why))
                            throw GenError(source + ": " + why);
                        Canvas field(w, h, 0);
                        DrawBattlefield(field, palette, table);
                        return field;
                    }
                    if (const art::ArtFamily* family = art::FamilyFor(n)) {
                        Canvas drawn(w, h, kKey);
                        if (family->draw({palette, n, w, h, row[3], row[4], listFolder}, drawn)) return drawn;
                    }
                    placeholders.push_back(n);
                    return DrawPlaceholder(palette, n, w, h, row[3], row[4]);
                } catch (const GenError& e) {
                    throw GenError(row.where + ": " + e.what());
                }
            }();
            file = manifest.write(Number(n) + ".bmp", row[3] == "mask1" ? Bmp1(c) : Bmp8(c, palette));
        }
        manifest.out() << "bitmap " << n << " " << file << "\n";
    }
    std::string list = "# The pictures of this pack that are still placeholders, one number a line.\n";
    for (const int n : placeholders) list += Number(n) + "\n";
    manifest.out() << "table placeholders " << manifest.write("placeholders.txt", {list.begin(), list.end()}) << "\n";
    manifest.commit();
}

} // namespace kvtools
