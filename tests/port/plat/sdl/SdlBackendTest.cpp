// The SDL backend on SDL's dummy video and audio drivers: no window appears and no sound
// is heard, but the renderer draws into memory that can be read back. Skipped where SDL
// cannot start at all.

#include "port/plat/sdl/SdlPlatform.h"

#include "../WaveBytes.h"
#include "ScopedEnv.h"
#include "support/sdl/WindowInput.h"
#include "support/sdl/WindowPixels.h"

#include <gtest/gtest.h>

#include <string>

namespace plat {
namespace {

class SdlBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        SdlOptions options;
        options.title = "Kalvenor";
        options.windowWidth = 1300;
        options.windowHeight = 1000;
        std::string error;
        backend = SdlBackend::Create(options, error);
        if (!backend) GTEST_SKIP() << "SDL cannot start here: " << error;
    }

    // A canvas whose corners are told apart, shown over a 2 x 2 tile: red at (0, 0), green
    // at (639, 479), blue elsewhere; A B on top of the tile and B A below.
    void ShowMarkedCanvas() {
        Display& display = backend->display();
        pixel::Palette palette;
        palette.set(0, pixel::Rgb{0, 0, 255});
        palette.set(1, pixel::Rgb{255, 0, 0});
        palette.set(2, pixel::Rgb{0, 255, 0});
        palette.set(3, pixel::Rgb{0x10, 0x20, 0x30});
        palette.set(4, pixel::Rgb{0x40, 0x50, 0x60});
        display.setPalette(palette);
        display.canvas().setPixel(0, 0, 1);
        display.canvas().setPixel(639, 479, 2);
        pixel::SurfaceBuffer tile(2, 2, 8);
        tile.surface().setPixel(0, 0, 3);
        tile.surface().setPixel(1, 0, 4);
        tile.surface().setPixel(0, 1, 4);
        tile.surface().setPixel(1, 1, 3);
        display.setBackground(tile.surface(), palette);
        display.present();
    }
    // The window's pixel as shown, 0x00RRGGBB (all ones when it cannot be read).
    std::uint32_t At(int x, int y) {
        const std::vector<std::uint32_t> p = ReadWindowPixels(*backend, pixel::Rect::FromSize(x, y, 1, 1));
        return p.empty() ? 0xFFFFFFFFu : p[0];
    }

    ScopedEnv video{"SDL_VIDEODRIVER", "dummy"};
    ScopedEnv audio{"SDL_AUDIODRIVER", "dummy"};
    std::unique_ptr<SdlBackend> backend;
};

constexpr std::uint32_t kBlue = 0x0000FF, kRed = 0xFF0000, kGreen = 0x00FF00;
constexpr std::uint32_t kTileA = 0x102030, kTileB = 0x405060;

TEST_F(SdlBackendTest, PresentShowsTheScaledCanvasOverTheTiledBackground) {
    Display& display = backend->display();
    const DisplayLayout layout = display.layout();
    ASSERT_GE(layout.scale, 1);
    const int s = layout.scale;
    const pixel::Rect c = layout.canvas;

    ShowMarkedCanvas();
    const std::vector<std::uint32_t> corner = ReadWindowPixels(*backend, pixel::Rect::FromSize(c.left, c.top, s + 1, s));
    ASSERT_EQ(corner.size(), static_cast<std::size_t>((s + 1) * s)) << "the renderer cannot read back";
    for (int y = 0; y < s; ++y)
        for (int x = 0; x < s; ++x) EXPECT_EQ(corner[static_cast<std::size_t>(y * (s + 1) + x)], kRed) << x << "," << y;
    EXPECT_EQ(corner[static_cast<std::size_t>(s)], kBlue); // canvas pixel (1, 0)
    EXPECT_EQ(At(c.right - 1, c.bottom - 1), kGreen);
    EXPECT_EQ(At(c.right - s, c.bottom - s), kGreen);
    EXPECT_EQ(At(c.right - s - 1, c.bottom - 1), kBlue);

    // The tile repeats from the window's top-left corner wherever the canvas is not.
    const pixel::Point size = display.windowSize();
    if (c.left > 0 || c.top > 0) {
        EXPECT_EQ(At(0, 0), kTileA);
        EXPECT_EQ(At(1, 0), kTileB);
        EXPECT_EQ(At(0, 1), kTileB);
        EXPECT_EQ(At(2, 0), kTileA);
        EXPECT_EQ(At(3, 3), kTileA);
    }
    if (c.right < size.x) {
        EXPECT_EQ(At(size.x - 1, c.top), (size.x - 1 + c.top) % 2 ? kTileB : kTileA);
    }
}

// Desktop full screen (the dummy driver's desktop) shows the whole canvas as a window of
// that size would, and maps the mouse the same way; leaving it gives the window back.
TEST_F(SdlBackendTest, FullScreenShowsTheWholeCanvasAndMapsTheMouseAsTheWindowDoes) {
    Display& display = backend->display();
    const pixel::Point windowed = display.windowSize();
    ASSERT_TRUE(display.setFullScreen(true));
    const pixel::Point size = display.windowSize();
    EXPECT_NE(size, windowed) << "the desktop is as large as the window";
    const DisplayLayout layout = display.layout();
    EXPECT_EQ(layout, LayoutCanvas(size.x, size.y, 640, 480));
    const pixel::Rect c = layout.canvas;
    const int s = layout.scale;
    EXPECT_TRUE(c.left >= 0 && c.top >= 0 && c.right <= size.x && c.bottom <= size.y)
        << "canvas " << c.left << "," << c.top << " to " << c.right << "," << c.bottom << " in " << size.x << "x"
        << size.y;

    ShowMarkedCanvas();
    EXPECT_EQ(At(c.left, c.top), kRed);
    EXPECT_EQ(At(c.right - 1, c.bottom - 1), kGreen);
    EXPECT_EQ(At(c.left + s, c.top), kBlue);
    if (c.left > 0) {
        EXPECT_EQ(At(c.left - 1, c.top), (c.left - 1 + c.top) % 2 ? kTileB : kTileA);
    }

    struct Case {
        pixel::Point window;
        pixel::Point canvas;
    };
    const Case cases[] = {
        {{c.left, c.top}, {0, 0}},
        {{c.left + 10 * s + s - 1, c.top + 20 * s}, {10, 20}},
        {{c.right - 1, c.bottom - 1}, {639, 479}},
        {{c.left - 1, c.top}, {-1, 0}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.window.x) + "," + std::to_string(k.window.y));
        ASSERT_TRUE(PushWindowMousePress(*backend, k.window));
        // SDL may first answer "nothing more" for what it had queued before.
        InputEvent event;
        bool got = false;
        for (int tries = 0; tries < 3 && !got; ++tries) got = backend->pollInput(event);
        ASSERT_TRUE(got);
        EXPECT_EQ(event.kind, InputKind::MouseDown);
        EXPECT_EQ((pixel::Point{event.x, event.y}), k.canvas) << k.window.x << "," << k.window.y;
    }

    ASSERT_TRUE(display.setFullScreen(false));
    EXPECT_EQ(display.windowSize(), windowed);
}

// The keys held follow the key events the backend takes from its queue, as a window's
// keyboard sends them (and as a test queues them): a click taken after Shift went down reads
// Shift held, through the key state and the click's modifiers.
TEST_F(SdlBackendTest, AKeyIsHeldFromTheKeyDownTakenUntilItsKeyUpOrTheFocusGoes) {
    constexpr int kLeftShift = 225;
    constexpr int kRightShift = 229;
    constexpr int kLeftCtrl = 224;
    // Takes every queued event; the last mouse press's modifiers, -1 when none came.
    const auto takeAll = [&] {
        int mods = -1;
        InputEvent event;
        for (int empty = 0; empty < 3;) {
            if (!backend->pollInput(event)) {
                ++empty;
                continue;
            }
            if (event.kind == InputKind::MouseDown) mods = event.mods;
        }
        return mods;
    };
    takeAll();
    struct Step {
        const char* what;
        int scancode;       // a key going down or up; 0 the focus lost
        bool down;
        bool shift;         // Shift held afterwards
        bool control;       // Ctrl held afterwards
    };
    const Step steps[] = {
        {"left Shift down", kLeftShift, true, true, false},
        {"left Ctrl down", kLeftCtrl, true, true, true},
        {"right Shift down", kRightShift, true, true, true},
        {"left Shift up, the right one still held", kLeftShift, false, true, true},
        {"right Shift up", kRightShift, false, false, true},
        {"left Ctrl up", kLeftCtrl, false, false, false},
        {"left Shift down again", kLeftShift, true, true, false},
        {"the focus lost", 0, false, false, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        ASSERT_TRUE(step.scancode ? PushWindowScancode(*backend, step.scancode, step.down) : PushWindowFocusLost(*backend));
        ASSERT_TRUE(PushWindowMousePress(*backend, pixel::Point{10, 10}));
        const int mods = takeAll();
        ASSERT_GE(mods, 0) << "the click was not taken";
        EXPECT_EQ(backend->isKeyDown(kVkShift), step.shift);
        EXPECT_EQ(backend->isKeyDown(kVkControl), step.control);
        EXPECT_EQ((mods & kModShift) != 0, step.shift) << "the click's modifiers";
        EXPECT_EQ((mods & kModControl) != 0, step.control) << "the click's modifiers";
    }
    EXPECT_FALSE(backend->isKeyDown(kVkMenu));
}

TEST_F(SdlBackendTest, ServicesAnswerWithoutARealScreenOrSoundCard) {
    std::string error;
    EXPECT_EQ(SdlBackend::Create(SdlOptions{}, error), nullptr); // one SDL backend at a time
    EXPECT_FALSE(error.empty());

    backend->display().setTitle("KALVENOR");
    EXPECT_EQ(backend->display().title(), "KALVENOR");
    EXPECT_FALSE(backend->isKeyDown(kVkShift));

    pixel::SurfaceBuffer picture(4, 4, 8);
    const CursorId id = backend->cursors().create(picture.surface(), pixel::Point{1, 1}, pixel::Palette());
    EXPECT_NE(id, kNoCursor);
    EXPECT_TRUE(backend->cursors().set(id));
    EXPECT_TRUE(backend->cursors().set(kWaitCursor));
    backend->cursors().destroy(id);

    Audio& sound = backend->audio();
    if (sound.available()) {
        EXPECT_TRUE(sound.play(0, test::PcmWave(1, 22050, 16, 2000)));
        EXPECT_TRUE(sound.play(1, test::PcmWave(2, 44100, 8, 2000))); // converted
        EXPECT_FALSE(sound.play(0, std::vector<std::uint8_t>{1, 2, 3}));
        sound.setVolume(50);
        sound.stopAll();
    }
    backend->beep();

    // A deadline already passed answers at once.
    const std::uint64_t now = backend->clock().nowMs();
    const WaitResult r = backend->waitInput(now);
    EXPECT_TRUE(r == WaitResult::Timeout || r == WaitResult::Ready);
    InputEvent event;
    while (backend->pollInput(event)) {
    }
}

} // namespace
} // namespace plat
