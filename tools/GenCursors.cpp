// Cursors: 32x32 pictures on the transparent key with a hot spot, written as cursor blobs
// (PackFormat.h). Shapes (fourth column of assets/cursors.tsv): arrow, hand, target, no,
// updown. Every arrow carries the last two digits of its number in a small tag so the
// pointers of the map can be told apart until they are drawn by hand.

#include "Gen.h"

#include <algorithm>

namespace kvtools {

namespace {

constexpr int kSize = 32;
constexpr std::uint8_t kKey = 16, kWhite = 0, kBlack = 255;

void Arrow(Canvas& c) {
    c.fillTriangle(1, 1, 1, 20, 14, 14, kBlack);
    c.fillTriangle(2, 3, 2, 17, 11, 13, kWhite);
    c.line(5, 14, 9, 23, kBlack, 3);
    c.line(5, 14, 9, 22, kWhite, 1);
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
    std::uint8_t red = 0, tag = 0;
    try {
        red = Named(palette, "red");
        tag = Named(palette, "selection");
    } catch (const GenError& e) {
        throw GenError(palettePath + ": " + e.what());
    }
    ManifestFile manifest(outFolder, listPath);
    for (const auto& row : ReadTsv(listPath, 4)) {
        const std::string where = row.where + ": cursor " + row[0];
        const int n = ToInt(row[0], where), hx = ToInt(row[1], where), hy = ToInt(row[2], where);
        if (hx < 0 || hy < 0 || hx >= kSize || hy >= kSize) throw GenError(where + ": hot spot outside the cursor");
        const std::string& shape = row[3];
        Canvas c(kSize, kSize, kKey);
        if (shape == "arrow" || shape == "hand") {
            Arrow(c);
            const std::string digits = std::to_string(n % 100);
            c.fill({15, 19, 16, 11}, kBlack);
            c.fill({16, 20, 14, 9}, shape == "hand" ? red : tag);
            c.text(16 + (14 - Canvas::TextWidth(digits)) / 2, 21, digits, kBlack);
        } else if (shape == "target") {
            c.fillEllipse({4, 4, 24, 24}, red);
            c.fillEllipse({7, 7, 18, 18}, kKey);
            c.line(15, 0, 15, 31, kBlack);
            c.line(0, 15, 31, 15, kBlack);
        } else if (shape == "no") {
            c.fillEllipse({3, 3, 26, 26}, red);
            c.fillEllipse({7, 7, 18, 18}, kKey);
            c.line(8, 8, 23, 23, red, 4);
        } else if (shape == "updown") {
            c.fillTriangle(15, 1, 7, 11, 23, 11, kBlack);
            c.fillTriangle(15, 30, 7, 20, 23, 20, kBlack);
            c.fill({13, 11, 5, 9}, kBlack);
        } else {
            throw GenError(where + ": unknown shape '" + shape + "'");
        }
        manifest.out() << "cursor " << n << " " << manifest.write(std::to_string(n) + ".kcur", CursorBlob(c, hx, hy))
                       << "\n";
    }
    manifest.commit();
}

} // namespace kvtools
