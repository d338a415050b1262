#pragma once
// An 8-bit drawing surface for the asset generators (top row first in memory), with the
// few shapes placeholders need, a tiny built-in 5x7 font, and BMP output.

#include "pack/PackBuilder.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kvtools {

struct Box {
    int x = 0, y = 0, w = 0, h = 0;
    Box inset(int d) const { return {x + d, y + d, w - 2 * d, h - 2 * d}; }
};

class Canvas {
public:
    Canvas(int width, int height, std::uint8_t fill);

    int width() const { return w_; }
    int height() const { return h_; }
    std::uint8_t get(int x, int y) const;
    void set(int x, int y, std::uint8_t c);
    const std::vector<std::uint8_t>& pixels() const { return px_; }

    void fill(const Box& b, std::uint8_t c);
    void frame(const Box& b, std::uint8_t c);
    // A raised (or, when `sunken`, pressed-in) edge of two pixels.
    void bevel(const Box& b, std::uint8_t light, std::uint8_t dark, bool sunken);
    void line(int x0, int y0, int x1, int y1, std::uint8_t c, int thickness = 1);
    void fillEllipse(const Box& b, std::uint8_t c);
    void fillTriangle(int x0, int y0, int x1, int y1, int x2, int y2, std::uint8_t c);
    void fillRoundBox(const Box& b, int radius, std::uint8_t c);

    // Text in the built-in font (upper case; unknown characters are blank) at a whole-number
    // scale; returns the width drawn.
    int text(int x, int y, std::string_view s, std::uint8_t c, int scale = 1);
    static int TextWidth(std::string_view s, int scale = 1);
    static int TextHeight(int scale = 1) { return 7 * scale; }
    // The number centred in the box at the largest scale (up to maxScale) that fits; false
    // when not even scale 1 fits.
    bool centredText(const Box& b, std::string_view s, std::uint8_t c, int maxScale);
    // Words wrapped into the box, centred line by line; stops at the box's bottom.
    void wrappedText(const Box& b, std::string_view s, std::uint8_t c, int scale = 1);

private:
    int w_, h_;
    std::vector<std::uint8_t> px_;
};

// BMP file bytes of an 8-bit canvas with the game palette as its colour table.
std::vector<std::uint8_t> Bmp8(const Canvas& c, const gfx::PaletteTable& palette);
// BMP file bytes of a 1-bit mask: pixels that are not 0 are set.
std::vector<std::uint8_t> Bmp1(const Canvas& c);
bool WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes);

// The palette index nearest to a colour.
std::uint8_t Nearest(const gfx::PaletteTable& p, int r, int g, int b);
int Luminance(const gfx::PaletteColour& c);

} // namespace kvtools
