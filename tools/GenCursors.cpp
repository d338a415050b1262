// Cursors: 32x32 pictures on the transparent key with a hot spot, written as cursor blobs
// (PackFormat.h). Shapes (fourth column of assets/cursors.tsv): arrow, hand, target, no,
// updown. An arrow is a cream pointer outlined in ink with its tip on the hot spot; the
// map's pointers carry a small badge with the symbol of what a click there does.

#include "Gen.h"
#include "art/Panels.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace kvtools {

namespace {

constexpr int kSize = 32;

using art::Image;
using art::Pt;
using art::Rgb;
using art::panel::Glyph;

// The badge of a map pointer: its symbol and the colour of its disc (green for moving and
// choosing, red for fighting and refusing, brass for building and buying).
struct Badge {
    Glyph glyph;
    Rgb disc;
};

Badge BadgeOf(int number) {
    const Rgb go = art::panel::kVerdigris, fight = art::panel::kSeal, make = art::style::kBrass;
    switch (number) {
    case 228: return {Glyph::Next, make};
    case 1000: return {Glyph::Flag, go};
    case 1001: return {Glyph::Eye, make};
    case 1002:
    case 1018:
    case 1019: return {Glyph::Rail, make};
    case 1003: return {Glyph::Factory, make};
    case 1004:
    case 1005:
    case 1013: return {Glyph::Next, go};
    case 1006: return {Glyph::Wagon, go};
    case 1009:
    case 1016: return {Glyph::Anchor, go};
    case 1010: return {Glyph::Eye, go};
    case 1011:
    case 1024: return {Glyph::Cross, fight};
    case 1012: return {Glyph::Shield, fight};
    case 1014: return {Glyph::Globe, go};
    case 1015: return {Glyph::Flag, fight};
    case 1017: return {Glyph::Star, go};
    case 1022: return {Glyph::Cannon, fight};
    case 1023: return {Glyph::Fort, make};
    case 1025: return {Glyph::Coin, make};
    default: return {Glyph::None, make};
    }
}

// The pointer with its tip on (x, y).
void Arrow(Image& img, double x, double y) {
    const Rgb cream{250, 242, 222};
    img.polygon({{x, y}, {x, y + 18}, {x + 4.5, y + 14}, {x + 8, y + 21}, {x + 11, y + 19.5}, {x + 7.5, y + 13}, {x + 13, y + 13}},
                cream);
    img.outline(art::style::kInk);
}

void DrawBadge(Image& img, const Badge& b) {
    if (b.glyph == Glyph::None) return;
    Image badge(kSize, kSize);
    badge.disc(23, 23, 7.5, b.disc);
    badge.disc(21.5, 21.5, 4, art::Lit(b.disc, 0.6), 0.5);
    art::panel::DrawGlyph(badge, b.glyph, 23, 23, 10, b.disc.r > 120 && b.disc.g > 120 ? art::style::kInk : Rgb{250, 242, 222});
    badge.outline(art::style::kInk);
    img.over(badge);
}

// A ring round the hot spot with cross hairs: aiming at an enemy.
void Target(Image& img, double cx, double cy) {
    const Rgb red = art::panel::kSeal;
    art::panel::Ring(img, cx, cy, 9.5, 3, red);
    for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
        img.line({cx + dx * 4, cy + dy * 4}, {cx + dx * 14, cy + dy * 14}, 2, red);
    img.disc(cx, cy, 1.2, red);
    img.outline(art::style::kInk);
}

// A barred circle: not allowed here.
void NotAllowed(Image& img, double cx, double cy) {
    const Rgb red = art::panel::kSeal;
    art::panel::Ring(img, cx, cy, 10.75, 3.5, red);
    img.line({cx - 7, cy - 7}, {cx + 7, cy + 7}, 3.5, red);
    img.outline(art::style::kInk);
}

// Arrow heads up and down with a stem between, centred on the hot spot.
void UpDown(Image& img, double cx, double cy) {
    const Rgb cream{250, 242, 222};
    img.polygon({{cx, cy - 14}, {cx + 8, cy - 5}, {cx + 3, cy - 5}, {cx + 3, cy + 5}, {cx + 8, cy + 5}, {cx, cy + 14},
                 {cx - 8, cy + 5}, {cx - 3, cy + 5}, {cx - 3, cy - 5}, {cx - 8, cy - 5}},
                cream);
    img.outline(art::style::kInk);
}

std::vector<std::uint8_t> CursorBlob(const Canvas& c, int hotX, int hotY) {
    std::vector<std::uint8_t> blob(gfx::kCursorHeaderSize + c.pixels().size(), 0);
    byteorder::StoreLE16(blob.data(), static_cast<std::uint16_t>(c.width()));
    byteorder::StoreLE16(blob.data() + 2, static_cast<std::uint16_t>(c.height()));
    byteorder::StoreLE16(blob.data() + 4, static_cast<std::uint16_t>(hotX));
    byteorder::StoreLE16(blob.data() + 6, static_cast<std::uint16_t>(hotY));
    std::copy(c.pixels().begin(), c.pixels().end(), blob.begin() + gfx::kCursorHeaderSize);
    return blob;
}

} // namespace

void GenerateCursors(const std::string& palettePath, const std::string& listPath, const std::string& outFolder) {
    gfx::PaletteTable palette;
    std::string error;
    if (!gfx::ReadPaletteSource(palettePath, palette, error)) throw GenError(error);
    ManifestFile manifest(outFolder, listPath);
    for (const auto& row : ReadTsv(listPath, 4)) {
        const std::string where = row.where + ": cursor " + row[0];
        const int n = ToInt(row[0], where), hx = ToInt(row[1], where), hy = ToInt(row[2], where);
        if (hx < 0 || hy < 0 || hx >= kSize || hy >= kSize) throw GenError(where + ": hot spot outside the cursor");
        const std::string& shape = row[3];
        Image img(kSize, kSize);
        // The shapes are placed on the hot spot (pixel centres at +0.5).
        const double cx = hx + 0.5, cy = hy + 0.5;
        if (shape == "arrow" || shape == "hand") {
            Arrow(img, hx, hy);
            DrawBadge(img, BadgeOf(n));
        } else if (shape == "target") {
            Target(img, cx, cy);
        } else if (shape == "no") {
            NotAllowed(img, cx, cy);
        } else if (shape == "updown") {
            UpDown(img, cx, cy);
        } else {
            throw GenError(where + ": unknown shape '" + shape + "'");
        }
        Canvas c(kSize, kSize, art::kKeyIndex);
        art::MapOptions options;
        options.keyed = true;
        options.dither = 0;
        art::MapToPalette(img, palette, c, options);
        manifest.out() << "cursor " << n << " " << manifest.write(std::to_string(n) + ".kcur", CursorBlob(c, hx, hy))
                       << "\n";
    }
    manifest.commit();
}

} // namespace kvtools
