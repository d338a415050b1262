/*
 * Checks how a 640 x 480 canvas is placed in a window, and how the headless display turns that
 * canvas into frames. The layout tests call LayoutCanvas and WindowToCanvas directly with window
 * sizes and points. The display tests draw palette indices on the canvas, call present(), and read
 * the colours of the last frame, so a change becomes visible only through a new frame. Frame
 * counts show when present() had nothing new to show.
 */
#include "port/plat/Display.h"
#include "port/plat/Platform.h"
#include "support/plat/ScopedHeadless.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace plat {
namespace {

using pixel::Point;
using pixel::Rect;

TEST(DisplayLayoutTest, LargestWholeScaleCentredNeverAtANegativeOffset) {
    struct Case {
        int w, h;
        int scale;
        Rect canvas;
    };
    // The scale is the smaller of width / 640 and height / 480 in whole numbers, but at least 1;
    // the offset is half of what is left, but at least 0. For 1920 x 1080 the quotients are 3 and
    // 2, so the scale is 2, and the offsets are (1920 - 1280) / 2 = 320 and (1080 - 960) / 2 = 60.
    // Right and bottom are one past the last pixel.
    const Case cases[] = {
        {640, 480, 1, Rect{0, 0, 640, 480}},
        {641, 480, 1, Rect{0, 0, 640, 480}},      // half of 1 truncates to 0
        {642, 481, 1, Rect{1, 0, 641, 480}},
        {1279, 959, 1, Rect{319, 239, 959, 719}}, // one short of scale 2 either way
        {1280, 960, 2, Rect{0, 0, 1280, 960}},
        {1280, 1024, 2, Rect{0, 32, 1280, 992}},    // a 1280 x 1024 desktop
        {1920, 1080, 2, Rect{320, 60, 1600, 1020}}, // height limits the scale
        {1280, 1440, 2, Rect{0, 240, 1280, 1200}},  // width limits the scale
        {2560, 1440, 3, Rect{320, 0, 2240, 1440}},
        {3840, 2160, 4, Rect{640, 120, 3200, 2040}},
        {320, 200, 1, Rect{0, 0, 640, 480}},       // smaller than the canvas: top-left part
        {800, 200, 1, Rect{80, 0, 720, 480}},
        {0, 0, 1, Rect{0, 0, 640, 480}},
    };
    for (const Case& c : cases) {
        const DisplayLayout layout = LayoutCanvas(c.w, c.h, 640, 480);
        EXPECT_EQ(layout.scale, c.scale) << c.w << "x" << c.h;
        EXPECT_EQ(layout.canvas, c.canvas) << c.w << "x" << c.h;
    }
}

TEST(DisplayLayoutTest, WindowPixelsMapBackToCanvasPointsAndOutsideIsReported) {
    const DisplayLayout layout = LayoutCanvas(1920, 1080, 640, 480); // scale 2 at (320, 60)
    struct Case {
        Point window;
        Point canvas;
        bool inside;
    };
    // The offset is taken off and the rest divided by the scale, rounding down. For x = 319 that
    // is -1 / 2, which must give -1; plain integer division gives 0 and would put the point on the
    // canvas. For x = 317 it is -3 / 2, so -2. Points outside still get their canvas coordinates,
    // with inside set to false.
    const Case cases[] = {
        {{320, 60}, {0, 0}, true},
        {{321, 61}, {0, 0}, true}, // both window pixels of a canvas pixel
        {{322, 63}, {1, 1}, true},
        {{1599, 1019}, {639, 479}, true},
        {{1600, 1019}, {640, 479}, false},
        {{1599, 1020}, {639, 480}, false},
        {{319, 60}, {-1, 0}, false}, // just left of the canvas: -1, not 0
        {{318, 59}, {-1, -1}, false},
        {{317, 57}, {-2, -2}, false},
        {{0, 0}, {-160, -30}, false},
        {{1919, 1079}, {799, 509}, false},
    };
    for (const Case& c : cases) {
        const CanvasPoint p = WindowToCanvas(layout, c.window);
        EXPECT_EQ(p.point, c.canvas) << c.window.x << "," << c.window.y;
        EXPECT_EQ(p.inside, c.inside) << c.window.x << "," << c.window.y;
    }
}

class HeadlessDisplayTest : public ::testing::Test {
protected:
    // Index 0 is white so that an untouched canvas, which holds zeros, differs in colour from the
    // black of index 255 and of a default palette.
    static pixel::Palette TestPalette() {
        pixel::Palette palette;
        palette.set(0, pixel::Rgb{255, 255, 255});
        palette.set(7, pixel::Rgb{0x12, 0x34, 0x56});
        palette.set(255, pixel::Rgb{0, 0, 0});
        return palette;
    }

    ScopedHeadless h;
    HeadlessDisplay& display = h.display();
};

TEST_F(HeadlessDisplayTest, ThePlatformReachesTheCanvasOf640By480) {
    Display& d = Current().display();
    EXPECT_EQ(&d, &display);
    EXPECT_EQ(d.canvas().width(), 640);
    EXPECT_EQ(d.canvas().height(), 480);
    EXPECT_EQ(d.canvas().depth(), 8);
    // Bottom-up means that the top row of the image is the last in memory, which the test of
    // scattered changes builds on.
    EXPECT_FALSE(d.canvas().topDown());
}

TEST_F(HeadlessDisplayTest, PresentShowsTheCanvasAsItWasThroughThePalette) {
    display.setPalette(TestPalette());
    display.canvas().setPixel(0, 0, 7);
    display.canvas().setPixel(639, 479, 255);
    display.present();
    EXPECT_EQ(display.framesPresented(), 1);
    EXPECT_EQ(display.lastFrameColour(0, 0), 0x123456u);
    // This pixel was not drawn, so it shows index 0.
    EXPECT_EQ(display.lastFrameColour(1, 0), 0xFFFFFFu);
    EXPECT_EQ(display.lastFrameColour(639, 479), 0x000000u);

    // Drawing after the frame, and a new palette, change nothing shown until the next one.
    display.canvas().setPixel(1, 0, 7);
    display.setPalette(pixel::Palette());
    EXPECT_EQ(display.lastFrameColour(1, 0), 0xFFFFFFu);
    display.present();
    EXPECT_EQ(display.framesPresented(), 2);
    // The pixel now holds 7, but the default palette in force shows that index as black, not as
    // 0x123456.
    EXPECT_EQ(display.lastFrameColour(1, 0), 0x000000u);
}

// A still screen costs no frames: present() shows the canvas again only when what it
// would show changed.
TEST_F(HeadlessDisplayTest, PresentShowsANewFrameOnlyWhenSomethingShownChanged) {
    display.setPalette(TestPalette());
    display.present();
    ASSERT_EQ(display.framesPresented(), 1);
    pixel::SurfaceBuffer tile(2, 2, 8);
    struct Case {
        const char* name;
        std::function<void()> change;
        bool newFrame;
    };
    // The cases run in order on one display, so each starts from what the ones before left.
    // Setting the same pixel or an equal palette again brings no frame: what matters is a
    // difference in content, not that a call was made.
    const std::vector<Case> cases{
        {"nothing", [] {}, false},
        {"a pixel", [&] { display.canvas().setPixel(320, 240, 7); }, true},
        {"the same pixel again", [&] { display.canvas().setPixel(320, 240, 7); }, false},
        {"a pixel in the far corner", [&] { display.canvas().setPixel(639, 0, 7); }, true},
        {"the same palette again", [&] { display.setPalette(TestPalette()); }, false},
        {"the palette", [&] { display.setPalette(pixel::Palette()); }, true},
        {"the background", [&] { display.setBackground(tile.surface(), TestPalette()); }, true},
        {"nothing after all that", [] {}, false},
    };
    for (const Case& c : cases) {
        // The count keeps growing over the cases, so it is compared with its value just before the
        // change.
        const int frames = display.framesPresented();
        c.change();
        display.present();
        EXPECT_EQ(display.framesPresented(), frames + (c.newFrame ? 1 : 0)) << c.name;
    }
    // This pixel was drawn with index 7 and would still be 0x123456 had the palette change not
    // reached the frame.
    EXPECT_EQ(display.lastFrameColour(639, 0), 0x000000u) << "the last frame shows the last palette";
}

// A frame shows every change since the last one, wherever it lies in the canvas's memory
// (bottom-up: the foot's row comes first, the top row last), and keeps what did not change.
TEST_F(HeadlessDisplayTest, AFrameShowsEveryChangeWhereverItLies) {
    // With 640 bytes a row and no padding, (0, 479) is byte 0, (320, 240) is byte 239 * 640 + 320
    // = 153280, and (639, 0) is byte 307199, the last. A change missed at either end of the memory
    // would show here.
    constexpr pixel::Point kFirstByte{0, 479}, kMiddle{320, 240}, kLastByte{639, 0};
    display.setPalette(TestPalette());
    display.present();
    struct Frame {
        std::vector<std::pair<pixel::Point, std::uint8_t>> drawn;
        std::uint32_t first, middle, last; // the colours shown after the frame
    };
    // Points not drawn in a frame must keep their colour: the second frame leaves the last byte at
    // the 0x123456 of the first. The final frame puts all three back to index 0, so white.
    const std::vector<Frame> frames{
        {{{kLastByte, 7}}, 0xFFFFFF, 0xFFFFFF, 0x123456},
        {{{kFirstByte, 7}, {kMiddle, 255}}, 0x123456, 0x000000, 0x123456},
        {{{kMiddle, 7}, {kLastByte, 255}}, 0x123456, 0x123456, 0x000000},
        {{{kFirstByte, 0}, {kMiddle, 0}, {kLastByte, 0}}, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF},
    };
    for (std::size_t k = 0; k < frames.size(); ++k) {
        SCOPED_TRACE(k);
        for (const auto& [at, index] : frames[k].drawn) display.canvas().setPixel(at.x, at.y, index);
        const int before = display.framesPresented();
        display.present();
        // Several changed pixels still make one frame.
        EXPECT_EQ(display.framesPresented(), before + 1);
        EXPECT_EQ(display.lastFrameColour(kFirstByte.x, kFirstByte.y), frames[k].first);
        EXPECT_EQ(display.lastFrameColour(kMiddle.x, kMiddle.y), frames[k].middle);
        EXPECT_EQ(display.lastFrameColour(kLastByte.x, kLastByte.y), frames[k].last);
    }
}

TEST_F(HeadlessDisplayTest, BackgroundTileIsConvertedTopRowFirst) {
    pixel::SurfaceBuffer tile(3, 2, 8); // bottom-up, as pictures are
    tile.surface().setPixel(0, 0, 7);   // top-left as seen
    tile.surface().setPixel(2, 1, 255); // bottom-right
    display.setBackground(tile.surface(), TestPalette());
    ASSERT_TRUE(display.hasBackground());
    EXPECT_EQ(display.tileWidth(), 3);
    EXPECT_EQ(display.tileHeight(), 2);
    // Six values with no padding between the rows, though a row of three pixels takes 4 bytes in
    // the tile.
    EXPECT_EQ(display.tilePixels(),
              (std::vector<std::uint32_t>{0x123456, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0x000000}));

    pixel::SurfaceBuffer mask(8, 8, 1);
    // A picture of 1 bit cannot be a background, and setting one removes the tile shown before
    // instead of keeping it.
    display.setBackground(mask.surface(), TestPalette());
    EXPECT_FALSE(display.hasBackground());
    EXPECT_TRUE(display.tilePixels().empty());
}

// Full screen is a window as large as the desktop: the same layout and the same mapping
// of window pixels, whatever the size of the moment.
TEST_F(HeadlessDisplayTest, MapsWindowPixelsForTheWindowSizeOfTheMoment) {
    struct Case {
        const char* name;
        Point size;
        int scale;
        Point origin; // where canvas point (0, 0) is shown
    };
    // 1300 x 1000 fits scale 2 with 20 and 40 pixels left over, so the origin is (10, 20).
    const Case cases[] = {
        {"the window as opened", {640, 480}, 1, {0, 0}},
        {"a resized window", {1300, 1000}, 2, {10, 20}},
        {"full screen on 1280 x 1024", {1280, 1024}, 2, {0, 32}},
        {"full screen on 1920 x 1080", {1920, 1080}, 2, {320, 60}},
    };
    for (const Case& c : cases) {
        display.setWindowSize(c.size.x, c.size.y);
        const int s = c.scale;
        const Point o = c.origin;
        EXPECT_EQ(display.layout(), (DisplayLayout{s, Rect{o.x, o.y, o.x + 640 * s, o.y + 480 * s}})) << c.name;
        EXPECT_EQ(display.toCanvas(o), (CanvasPoint{Point{0, 0}, true})) << c.name;
        // The window column is the last one that canvas column 10 covers: at scale 2 it lies 21 to
        // the right of the origin, and 21 / 2 is still 10.
        EXPECT_EQ(display.toCanvas(Point{o.x + 10 * s + s - 1, o.y + 20 * s}), (CanvasPoint{Point{10, 20}, true}))
            << c.name;
        // The last window pixel of the canvas; the two checks after it step just outside, to the
        // left and below.
        EXPECT_EQ(display.toCanvas(Point{o.x + 640 * s - 1, o.y + 480 * s - 1}), (CanvasPoint{Point{639, 479}, true}))
            << c.name;
        EXPECT_EQ(display.toCanvas(Point{o.x - 1, o.y}), (CanvasPoint{Point{-1, 0}, false})) << c.name;
        EXPECT_EQ(display.toCanvas(Point{o.x, o.y + 480 * s}), (CanvasPoint{Point{0, 480}, false})) << c.name;
    }
}

TEST_F(HeadlessDisplayTest, TitleAndFullScreenSwitch) {
    display.setTitle("KALVENOR");
    EXPECT_EQ(display.title(), "KALVENOR");

    // The refusal holds for one switch only, so the same request succeeds the second time.
    display.refuseNextFullScreenSwitch();
    EXPECT_FALSE(display.setFullScreen(true));
    EXPECT_FALSE(display.isFullScreen());
    EXPECT_TRUE(display.setFullScreen(true));
    EXPECT_TRUE(display.isFullScreen());
    EXPECT_TRUE(display.setFullScreen(true)); // already there: nothing asked
    // The refused switch counts as well as the one that worked; the repeated request does not.
    EXPECT_EQ(display.fullScreenSwitches(), 2);
    EXPECT_TRUE(display.setFullScreen(false));
    EXPECT_FALSE(display.isFullScreen());
}

} // namespace
} // namespace plat
