/*
 * Draws simple shapes and 5x7 text into a grid of one-byte palette indexes, then turns the grid
 * into BMP bytes. The shape methods all reach the pixels through set, directly or by way of fill,
 * and set drops whatever lies outside, so shapes may overhang the canvas. Text takes its cells
 * from a glyph table and paints each as a small filled box; the centring and wrapping methods
 * measure first and then call text. Bmp8 and Bmp1 read the canvas as it stands when they are
 * called, so drawing has to come first, and WriteFile stores the bytes they return.
 */
#include "Canvas.h"

#include "pack/PictureSource.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>

namespace kvtools {

namespace {

// 5x7 glyphs, one string of 35 cells per character, rows top to bottom.
struct Glyph {
    char ch;
    // The cell at row r and column col is rows[r * 5 + col], so row 2, column 3 is index 13; '1'
    // is inked.
    const char* rows;
};

// Each entry needs exactly 35 cells, because text reads all of them without checking the length.
// Letters are stored in upper case only, to match the folding in GlyphRows.
constexpr Glyph kGlyphs[] = {
    {'0', "01110100011001110101110011000101110"}, {'1', "00100011000010000100001000010001110"},
    {'2', "01110100010000100010001000100011111"}, {'3', "11111000100010000010000011000101110"},
    {'4', "00010001100101010010111110001000010"}, {'5', "11111100001111000001000011000101110"},
    {'6', "00110010001000011110100011000101110"}, {'7', "11111000010001000100010000100001000"},
    {'8', "01110100011000101110100011000101110"}, {'9', "01110100011000101111000010001001100"},
    {'A', "01110100011000111111100011000110001"}, {'B', "11110100011000111110100011000111110"},
    {'C', "01110100011000010000100001000101110"}, {'D', "11100100101000110001100011001011100"},
    {'E', "11111100001000011110100001000011111"}, {'F', "11111100001000011110100001000010000"},
    {'G', "01110100011000010111100011000101111"}, {'H', "10001100011000111111100011000110001"},
    {'I', "01110001000010000100001000010001110"}, {'J', "00111000100001000010000101001001100"},
    {'K', "10001100101010011000101001001010001"}, {'L', "10000100001000010000100001000011111"},
    {'M', "10001110111010110101100011000110001"}, {'N', "10001100011100110101100111000110001"},
    {'O', "01110100011000110001100011000101110"}, {'P', "11110100011000111110100001000010000"},
    {'Q', "01110100011000110001101011001001101"}, {'R', "11110100011000111110101001001010001"},
    {'S', "01111100001000001110000010000111110"}, {'T', "11111001000010000100001000010000100"},
    {'U', "10001100011000110001100011000101110"}, {'V', "10001100011000110001100010101000100"},
    {'W', "10001100011000110101101011010101010"}, {'X', "10001100010101000100010101000110001"},
    {'Y', "10001100011000101010001000010000100"}, {'Z', "11111000010001000100010001000011111"},
    {'-', "00000000000000011111000000000000000"}, {'.', "00000000000000000000000000110001100"},
    {'/', "00000000010001000100010001000000000"}, {',', "00000000000000000000011000010001000"},
    {'+', "00000001000010011111001000010000000"}, {'&', "01100100101010001000101011001001101"},
    {':', "00000011000110000000011000110000000"}, {'?', "01110100010000100010001000000000100"},
    {'!', "00100001000010000100001000000000100"}, {'#', "01010010101111101010111110101001010"},
    {'(', "00010001000100001000010000010000010"}, {')', "01000001000001000010000100010001000"},
    {'\'', "00100001000100000000000000000000000"}, {'%', "11000110010001000100010001001100011"},
    {'=', "00000000001111100000111110000000000"},
};

// Folds a-z to upper case, then searches the table in order. Null means there is no glyph, which
// is also how a space ends up blank.
const char* GlyphRows(char c) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    for (const Glyph& g : kGlyphs)
        if (g.ch == c) return g.rows;
    return nullptr;
}

} // namespace

// Both sides are widened before the multiplication so that the product is not computed in int.
// Negative sizes would turn into huge ones, so they must not be passed.
Canvas::Canvas(int width, int height, std::uint8_t fill)
    : w_(width), h_(height), px_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fill) {}

// Reading outside the canvas gives 0, the same value Bmp1 treats as an unset pixel.
std::uint8_t Canvas::get(int x, int y) const {
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return 0;
    return px_[static_cast<std::size_t>(y) * static_cast<std::size_t>(w_) + static_cast<std::size_t>(x)];
}

// This bounds check is the clipping the shape methods rely on. Rows follow one another without
// padding: on a canvas 10 wide, (3, 2) is element 23.
void Canvas::set(int x, int y, std::uint8_t c) {
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
    px_[static_cast<std::size_t>(y) * static_cast<std::size_t>(w_) + static_cast<std::size_t>(x)] = c;
}

// The loops are cut to the canvas beforehand, so a huge box costs no more than the visible part.
// With x = -2 and w = 5, columns 0 to 2 are painted; a zero or negative size paints nothing.
void Canvas::fill(const Box& b, std::uint8_t c) {
    for (int y = std::max(0, b.y); y < std::min(h_, b.y + b.h); ++y)
        for (int x = std::max(0, b.x); x < std::min(w_, b.x + b.w); ++x) set(x, y, c);
}

void Canvas::frame(const Box& b, std::uint8_t c) {
    // Without this check, a box of width 0 and height 5 would still get its one-pixel side
    // columns.
    if (b.w <= 0 || b.h <= 0) return;
    fill({b.x, b.y, b.w, 1}, c);
    fill({b.x, b.y + b.h - 1, b.w, 1}, c);
    fill({b.x, b.y, 1, b.h}, c);
    fill({b.x + b.w - 1, b.y, 1, b.h}, c);
}

void Canvas::bevel(const Box& b, std::uint8_t light, std::uint8_t dark, bool sunken) {
    const std::uint8_t tl = sunken ? dark : light, br = sunken ? light : dark;
    // Ring k lies k pixels inside the box, and the size test stops rings that would have no area:
    // a 2x2 box gets only the first. The bottom and right strips are painted last, so they own the
    // corners they share with the top and left.
    for (int k = 0; k < 2 && b.w > 2 * k && b.h > 2 * k; ++k) {
        fill({b.x + k, b.y + k, b.w - 2 * k, 1}, tl);
        fill({b.x + k, b.y + k, 1, b.h - 2 * k}, tl);
        fill({b.x + k, b.y + b.h - 1 - k, b.w - 2 * k, 1}, br);
        fill({b.x + b.w - 1 - k, b.y + k, 1, b.h - 2 * k}, br);
    }
}

void Canvas::line(int x0, int y0, int x1, int y1, std::uint8_t c, int thickness) {
    // Bresenham's line with dy kept negative, so a single error term serves all directions. From
    // (0, 0) to (3, 1), err starts at 2 and the pixels are (0, 0), (1, 0), (2, 1), (3, 1).
    const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    // The square stamp put at each step reaches from lo to hi. Thickness 3 gives -1 to 1; an even
    // thickness has its extra pixel to the right and below, so 4 gives -1 to 2.
    const int lo = -(thickness - 1) / 2, hi = thickness / 2;
    for (;;) {
        for (int oy = lo; oy <= hi; ++oy)
            for (int ox = lo; ox <= hi; ++ox) set(x0 + ox, y0 + oy, c);
        // Tested after stamping, so the end point is drawn too and a line of zero length still
        // leaves one stamp.
        if (x0 == x1 && y0 == y1) break;
        // Both tests below must use this saved value, since the first one changes err. When both
        // pass, the step is diagonal.
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}

void Canvas::fillEllipse(const Box& b, std::uint8_t c) {
    if (b.w <= 0 || b.h <= 0) return;
    // The centre is that of the pixel grid, hence the - 1, while the radii use the full size. For
    // w = 4 the centre is 1.5 from the left and the radius 2, so the outer columns are at 0.75 and
    // still get pixels.
    const double cx = b.x + (b.w - 1) / 2.0, cy = b.y + (b.h - 1) / 2.0;
    const double rx = b.w / 2.0, ry = b.h / 2.0;
    for (int y = b.y; y < b.y + b.h; ++y)
        for (int x = b.x; x < b.x + b.w; ++x) {
            const double nx = (x - cx) / rx, ny = (y - cy) / ry;
            if (nx * nx + ny * ny <= 1.0) set(x, y, c);
        }
}

void Canvas::fillTriangle(int x0, int y0, int x1, int y1, int x2, int y2, std::uint8_t c) {
    const int minX = std::min({x0, x1, x2}), maxX = std::max({x0, x1, x2});
    const int minY = std::min({y0, y1, y2}), maxY = std::max({y0, y1, y2});
    // Twice the signed area of the triangle a, b, p; its sign tells on which side of the edge from
    // a to b the point lies.
    auto edge = [](int ax, int ay, int bx, int by, int px, int py) {
        return (bx - ax) * (py - ay) - (by - ay) * (px - ax);
    };
    const int area = edge(x0, y0, x1, y1, x2, y2);
    // Corners on one line enclose no area, so nothing is drawn.
    if (area == 0) return;
    for (int y = minY; y <= maxY; ++y)
        for (int x = minX; x <= maxX; ++x) {
            // A pixel is inside when all three values have the sign of area or are 0. Comparing
            // with that sign lets the corners come in either winding order, and accepting 0
            // includes the edges.
            const int a = edge(x1, y1, x2, y2, x, y), b = edge(x2, y2, x0, y0, x, y), d = edge(x0, y0, x1, y1, x, y);
            if ((area > 0 && a >= 0 && b >= 0 && d >= 0) || (area < 0 && a <= 0 && b <= 0 && d <= 0)) set(x, y, c);
        }
}

void Canvas::fillRoundBox(const Box& b, int radius, std::uint8_t c) {
    // Capped at half the shorter side so that opposite corners cannot overlap.
    radius = std::min({radius, b.w / 2, b.h / 2});
    for (int y = b.y; y < b.y + b.h; ++y)
        for (int x = b.x; x < b.x + b.w; ++x) {
            // dx and dy say how far the pixel lies beyond the corner centres, and are 0 between
            // them. With w = h = 10 and radius 3, the pixel (0, 0) of the box gives 9 + 9 > 9 and
            // is left out, while (1, 1) gives 4 + 4 <= 9 and is painted.
            const int dx = std::max({b.x + radius - x, x - (b.x + b.w - 1 - radius), 0});
            const int dy = std::max({b.y + radius - y, y - (b.y + b.h - 1 - radius), 0});
            if (dx * dx + dy * dy <= radius * radius) set(x, y, c);
        }
}

// Each character takes five columns and a gap, and the gap after the last is taken off: two
// characters at scale 2 measure 24 - 2 = 22.
int Canvas::TextWidth(std::string_view s, int scale) {
    return s.empty() ? 0 : static_cast<int>(s.size()) * 6 * scale - scale;
}

int Canvas::text(int x, int y, std::string_view s, std::uint8_t c, int scale) {
    int at = x;
    for (char ch : s) {
        if (const char* rows = GlyphRows(ch))
            for (int r = 0; r < 7; ++r)
                for (int col = 0; col < 5; ++col)
                    if (rows[r * 5 + col] == '1') fill({at + col * scale, y + r * scale, scale, scale}, c);
        // Characters without a glyph advance as well. The returned value therefore includes the
        // last gap and is one scale more than TextWidth.
        at += 6 * scale;
    }
    return at - x;
}

bool Canvas::centredText(const Box& b, std::string_view s, std::uint8_t c, int maxScale) {
    // For "12" in a 30x20 box with maxScale 3, scale 3 needs 33 columns and fails; scale 2 needs
    // 22x14 and is drawn at offset (4, 3).
    for (int scale = maxScale; scale >= 1; --scale) {
        const int tw = TextWidth(s, scale), th = TextHeight(scale);
        if (tw <= b.w && th <= b.h) {
            text(b.x + (b.w - tw) / 2, b.y + (b.h - th) / 2, s, c, scale);
            return true;
        }
    }
    return false;
}

void Canvas::wrappedText(const Box& b, std::string_view s, std::uint8_t c, int scale) {
    std::vector<std::string> lines;
    std::string current;
    std::size_t at = 0;
    while (at < s.size()) {
        std::size_t end = s.find(' ', at);
        if (end == std::string_view::npos) end = s.size();
        const std::string word(s.substr(at, end - at));
        const std::string tryLine = current.empty() ? word : current + " " + word;
        // A word goes onto an empty line even when it is too wide, since no later line could hold
        // it better. The drawing loop stops at such a line.
        if (TextWidth(tryLine, scale) <= b.w || current.empty()) current = tryLine;
        else {
            lines.push_back(current);
            current = word;
        }
        // Skips the space; after the last word this passes the end of the string, which ends the
        // loop.
        at = end + 1;
    }
    if (!current.empty()) lines.push_back(current);
    int y = b.y;
    for (const std::string& l : lines) {
        // Stops at the first line that does not fit in height or width, so the lines after it are
        // not drawn either.
        if (y + TextHeight(scale) > b.y + b.h || TextWidth(l, scale) > b.w) break;
        text(b.x + (b.w - TextWidth(l, scale)) / 2, y, l, c, scale);
        // Seven rows of glyph and two of spacing.
        y += 9 * scale;
    }
}

std::vector<std::uint8_t> Bmp8(const Canvas& c, const gfx::PaletteTable& palette) {
    return gfx::BmpFileFromBlob(gfx::BitmapBlob8(c.width(), c.height(), c.pixels().data(), palette));
}

std::vector<std::uint8_t> Bmp1(const Canvas& c) {
    // The header and two-colour table of an 8-bit blob of no rows, changed to one bit.
    const std::size_t stride = static_cast<std::size_t>((c.width() + 31) / 32) * 4;
    const std::size_t image = stride * static_cast<std::size_t>(c.height());
    const gfx::PaletteTable none{};
    std::vector<std::uint8_t> blob = gfx::BitmapBlob8(c.width(), 0, nullptr, none);
    blob.resize(gfx::kBitmapInfoHeaderSize + 2 * 4);
    // This pointer is good only until the blob is resized again below, so all header fields are
    // written before that.
    std::uint8_t* info = blob.data();
    // The fields patched here are height, bits per pixel, image size, colours used and important
    // colours.
    byteorder::StoreLE32(info + 8, static_cast<std::uint32_t>(c.height()));
    byteorder::StoreLE16(info + 14, 1);
    byteorder::StoreLE32(info + 20, static_cast<std::uint32_t>(image));
    byteorder::StoreLE32(info + 32, 2);
    byteorder::StoreLE32(info + 36, 2);
    info[40 + 4] = info[40 + 5] = info[40 + 6] = 255; // colour 1 white, colour 0 black
    const std::size_t head = blob.size();
    blob.resize(head + image, 0);
    for (int y = 0; y < c.height(); ++y) {
        // A positive height in the header means the bottom row comes first, so canvas row 0 goes
        // to the end.
        std::uint8_t* row = blob.data() + head + static_cast<std::size_t>(c.height() - 1 - y) * stride;
        // The leftmost pixel is the highest bit of its byte: x = 10 sets 0x20 in byte 1.
        for (int x = 0; x < c.width(); ++x)
            if (c.get(x, y) != 0) row[x / 8] = static_cast<std::uint8_t>(row[x / 8] | (0x80 >> (x % 8)));
    }
    return gfx::BmpFileFromBlob(blob);
}

// Replaces an existing file. If the file cannot be opened, the stream is already in a failed
// state, the write does nothing and the result is false.
bool WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

std::uint8_t Nearest(const gfx::PaletteTable& p, int r, int g, int b) {
    int best = 0;
    // A negative value means no candidate yet, so the first index examined is taken.
    long bestD = -1;
    for (int i = 0; i < 256; ++i) {
        if (i == 16) continue; // the key is never a colour
        const gfx::PaletteColour& c = p[static_cast<std::size_t>(i)];
        const long d = (c.r - r) * (c.r - r) + (c.g - g) * (c.g - g) + (c.b - b) * (c.b - b);
        // The strict comparison keeps the lowest index when several entries are equally near.
        if (bestD < 0 || d < bestD) {
            bestD = d;
            best = i;
        }
    }
    return static_cast<std::uint8_t>(best);
}

// The weights add up to 1000, so white gives 255; the division rounds down, and pure red gives 76.
int Luminance(const gfx::PaletteColour& c) { return (c.r * 299 + c.g * 587 + c.b * 114) / 1000; }

} // namespace kvtools
