#pragma once
// The display: one 640 x 480 8-bit canvas that the game draws into, shown in a window of
// any size.
//
// The window shows the canvas scaled by the largest whole factor that fits (at least 1),
// centred, with a background tile repeated from the window's top-left corner all around
// it. Centring halves the spare room with truncation and never places the canvas at a
// negative offset, so a window smaller than the canvas shows its top-left part. Full
// screen is the desktop's own size with the same scaling: the game never sees a pixel size
// other than 640 x 480.
//
// present() converts the canvas through the game palette once and shows it. Window pixels
// map back to canvas points (toCanvas), with points off the canvas reported as outside;
// backends deliver mouse positions already mapped this way.
//
// A backend derives from Display and supplies the window (windowSize and the protected
// hooks); the canvas, palette, background and title are kept here.

#include "port/pixel/Geometry.h"
#include "port/pixel/Palette.h"
#include "port/pixel/Surface.h"
#include "port/plat/Canvas.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace plat {

// Where the scaled canvas lies in a window.
struct DisplayLayout {
    int scale = 1;      // whole factor the canvas is shown at
    pixel::Rect canvas; // the scaled canvas, in window pixels
    friend bool operator==(const DisplayLayout&, const DisplayLayout&) = default;
};

// The layout of a canvas of `canvasWidth` x `canvasHeight` in a window of `windowWidth` x
// `windowHeight` pixels (see the top of this file). An empty window gives scale 1 at (0, 0).
DisplayLayout LayoutCanvas(int windowWidth, int windowHeight, int canvasWidth, int canvasHeight);

struct CanvasPoint {
    pixel::Point point; // the canvas point under the window pixel
    bool inside = false; // false: the pixel lies off the canvas (and `point` outside its bounds)
    friend bool operator==(const CanvasPoint&, const CanvasPoint&) = default;
};

// The canvas point shown at a window pixel. Off the canvas the point is still computed
// (rounded toward minus infinity), so it lies left of, above, right of or below the canvas.
CanvasPoint WindowToCanvas(const DisplayLayout& layout, pixel::Point window);

class Display {
public:
    static constexpr int kWidth = kCanvasWidth;
    static constexpr int kHeight = kCanvasHeight;

    Display();
    virtual ~Display() = default;
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    // The canvas: 640 x 480, 8 bits, bottom-up. Its memory stays in place for the life of
    // the display.
    const pixel::Surface& canvas() const { return canvas_.surface(); }

    // The game palette the canvas is shown through (256 black entries until set).
    void setPalette(const pixel::Palette& palette);
    const pixel::Palette& palette() const { return palette_; }
    // 0x00RRGGBB of every canvas index.
    const std::array<std::uint32_t, 256>& colourTable() const { return table_; }

    // The tile shown around the canvas: an 8-bit picture in its own palette, copied here.
    // Anything but a valid 8-bit surface removes the background (the window shows black).
    void setBackground(const pixel::Surface& tile, const pixel::Palette& palette);
    bool hasBackground() const { return tileWidth_ > 0; }
    int tileWidth() const { return tileWidth_; }
    int tileHeight() const { return tileHeight_; }
    // The tile's pixels as 0x00RRGGBB, top row first, tileWidth() pixels a row.
    const std::vector<std::uint32_t>& tilePixels() const { return tile_; }

    // Shows the canvas as it is now: one conversion through the palette, one frame. A
    // canvas, palette and background that have not changed since the last frame are not
    // shown again: the window keeps that frame (and shows it again when uncovered), so a
    // still screen costs a comparison, not a frame.
    void present();

    void setTitle(const std::string& title);
    const std::string& title() const { return title_; }

    // Desktop full screen (true) or back to a window (false). False when the window system
    // refused; the display then stays as it was.
    bool setFullScreen(bool on);
    bool isFullScreen() const { return fullScreen_; }

    // The size of the window's drawing area in pixels (x: width, y: height).
    virtual pixel::Point windowSize() const = 0;
    DisplayLayout layout() const;
    CanvasPoint toCanvas(pixel::Point windowPixel) const;

protected:
    virtual void doPresent() = 0;
    virtual void doSetTitle(const std::string& /*title*/) {}
    // False when the window system refused the change.
    virtual bool doSetFullScreen(bool /*on*/) { return true; }
    // The background changed (or went away).
    virtual void backgroundChanged() {}
    // The canvas's bytes as the last frame showed them (empty before the first frame), in the
    // canvas's layout, and the colours they were shown in.
    const std::vector<std::uint8_t>& shownBytes() const { return shown_; }
    const std::array<std::uint32_t, 256>& shownColours() const { return shownTable_; }

private:
    pixel::SurfaceBuffer canvas_;
    pixel::Palette palette_;
    std::array<std::uint32_t, 256> table_{};
    std::vector<std::uint32_t> tile_;
    int tileWidth_ = 0;
    int tileHeight_ = 0;
    std::string title_;
    bool fullScreen_ = false;
    // What the last frame showed: the canvas's bytes and colours; none before the first
    // frame. Not current after the background changed: the next frame is shown whatever it is.
    std::vector<std::uint8_t> shown_;
    std::array<std::uint32_t, 256> shownTable_{};
    bool shownCurrent_ = false;
};

} // namespace plat
