/*
 * Places the canvas in a window, maps window pixels back to it, and decides when a frame must be
 * shown. The layout is worked out afresh from the current window size on each request, so a resize
 * needs no notice here. Presenting compares the canvas and colour table with copies from the last
 * frame, and a background change forces the next frame through.
 */
#include "port/plat/Display.h"

#include <algorithm>
#include <cstring>

namespace plat {

DisplayLayout LayoutCanvas(int windowWidth, int windowHeight, int canvasWidth, int canvasHeight) {
    DisplayLayout layout;
    if (canvasWidth <= 0 || canvasHeight <= 0) return layout;
    // For a 1920 x 1080 window and a 640 x 480 canvas the factors are 3 and 2, so the scale is 2:
    // 1280 x 960 at (320, 60).
    layout.scale = std::max(1, std::min(windowWidth / canvasWidth, windowHeight / canvasHeight));
    const int w = canvasWidth * layout.scale;
    const int h = canvasHeight * layout.scale;
    const int left = std::max(0, (windowWidth - w) / 2);
    const int top = std::max(0, (windowHeight - h) / 2);
    layout.canvas = pixel::Rect::FromSize(left, top, w, h);
    return layout;
}

namespace {
// Division rounded toward minus infinity (the divisor is positive).
int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
} // namespace

CanvasPoint WindowToCanvas(const DisplayLayout& layout, pixel::Point window) {
    const int scale = std::max(1, layout.scale);
    CanvasPoint result;
    // Plain division would turn -1 / 2 into 0, a point on the canvas; rounding down gives -1.
    result.point = pixel::Point{FloorDiv(window.x - layout.canvas.left, scale),
                                FloorDiv(window.y - layout.canvas.top, scale)};
    result.inside = layout.canvas.contains(window);
    return result;
}

Display::Display() : canvas_(kWidth, kHeight, 8) { table_ = palette_.xrgbTable(); }

void Display::setPalette(const pixel::Palette& palette) {
    palette_ = palette;
    // Kept in step with the palette; present() compares this table, so new colours alone bring a
    // new frame.
    table_ = palette_.xrgbTable();
}

void Display::setBackground(const pixel::Surface& tile, const pixel::Palette& palette) {
    tile_.clear();
    tileWidth_ = 0;
    tileHeight_ = 0;
    if (tile.isValid() && tile.depth() == 8) {
        tileWidth_ = tile.width();
        tileHeight_ = tile.height();
        tile_.resize(static_cast<std::size_t>(tileWidth_) * static_cast<std::size_t>(tileHeight_));
        pixel::ConvertToXrgb(tile, palette.xrgbTable(), tile_.data(), static_cast<std::size_t>(tileWidth_));
    }
    shownCurrent_ = false; // the next frame shows the new background
    backgroundChanged();
}

void Display::present() {
    const pixel::Surface& now = canvas();
    const std::uint8_t* bits = now.bits();
    const std::size_t size = now.byteSize();
    if (shownCurrent_ && shown_.size() == size && shownTable_ == table_) {
        // Compared a block at a time, and only the blocks that differ copied: most frames
        // change a part of the screen (a button pressed, a window opened over the map).
        constexpr std::size_t kBlock = 4096;
        bool changed = false;
        for (std::size_t at = 0; at < size; at += kBlock) {
            const std::size_t length = std::min(kBlock, size - at);
            if (std::memcmp(bits + at, shown_.data() + at, length) == 0) continue;
            // Bring the copy up to date before doPresent(), which may read it through
            // shownBytes().
            std::memcpy(shown_.data() + at, bits + at, length);
            changed = true;
        }
        if (!changed) return;
    } else {
        // The first frame, new colours or a new background: copy everything, without comparing.
        shown_.assign(bits, bits + size);
        shownTable_ = table_;
    }
    shownCurrent_ = true;
    doPresent();
}

void Display::setTitle(const std::string& title) {
    title_ = title;
    doSetTitle(title_);
}

bool Display::setFullScreen(bool on) {
    // Already in that mode: answer success without asking the window system.
    if (on == fullScreen_) return true;
    if (!doSetFullScreen(on)) return false;
    fullScreen_ = on;
    return true;
}

DisplayLayout Display::layout() const {
    const pixel::Point size = windowSize();
    return LayoutCanvas(size.x, size.y, kWidth, kHeight);
}

CanvasPoint Display::toCanvas(pixel::Point windowPixel) const {
    return WindowToCanvas(layout(), windowPixel);
}

} // namespace plat
