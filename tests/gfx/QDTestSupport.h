#pragma once
// A fixture for drawing-layer tests: a resource manager whose game palette is known, a
// small screen surface, and the drawing state returned to its start after every test.
//
// The test palette: index i is the grey 255 - i (0 white, 255 black), except 16 (the key,
// magenta), 40 (red) and 41 (blue).

#include "gfx/Dib.h"
#include "gfx/QuickDraw.h"
#include "gfx/ResourceMgr.h"
#include "port/pixel/Surface.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace qdtest {

inline constexpr pixel::Rgb kKeyColour{255, 0, 255};
inline constexpr pixel::Rgb kRed{255, 0, 0};
inline constexpr pixel::Rgb kBlue{0, 0, 255};

inline pixel::Rgb TestPaletteEntry(int i) {
    if (i == 16) return kKeyColour;
    if (i == 40) return kRed;
    if (i == 41) return kBlue;
    const auto v = static_cast<std::uint8_t>(255 - i);
    return pixel::Rgb{v, v, v};
}

// An 8-bit bitmap of the test palette whose pixel (x, y), counted from the image's top,
// is value(x, y).
template <class Fn>
CDib* MakePicture(int width, int height, Fn value) {
    auto* dib = new CDib(width, height, 8);
    EXPECT_TRUE(dib->MakeDibSection());
    for (int i = 0; i < 256; ++i) {
        const pixel::Rgb c = TestPaletteEntry(i);
        dib->SetColor(i, RgbQuad{c.b, c.g, c.r, 0});
    }
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) *dib->PixelAddress(x, y) = static_cast<std::uint8_t>(value(x, y));
    return dib;
}

class DrawingTest : public ::testing::Test {
protected:
    void SetUp() override {
        previousMgr = gResourceMgr;
        gResourceMgr = &mgr;
        mgr.AddPicture(TResourceMgr::kPalettePicture, MakePicture(1, 1, [](int, int) { return 0; }));
        ASSERT_NE(mgr.GetGamePalette(), nullptr);
        SetScreenSurface(screen.surface());
        Fill(screen.surface(), kBackground);
    }
    void TearDown() override {
        ShutDownDrawing();
        gResourceMgr = previousMgr;
    }

    static void Fill(const pixel::Surface& s, std::uint8_t value) {
        for (int y = 0; y < s.height(); ++y)
            for (int x = 0; x < s.width(); ++x) s.setPixel(x, y, value);
    }
    // A new 8-bit world of that size, filled with `value`.
    static GWorldPtr MakeWorld(int width, int height, std::uint8_t value = kBackground) {
        GWorldPtr world = nullptr;
        const Rect bounds{0, 0, width, height};
        EXPECT_EQ(NewGWorld(&world, 8, &bounds, nullptr, nullptr, 0), 0);
        Fill(Pixels(world), value);
        return world;
    }
    static pixel::Surface Pixels(GWorldPtr world) { return world->dib->Surface(); }
    // The smallest rectangle holding every pixel that is not `background`.
    static Rect Inked(const pixel::Surface& s, std::uint8_t background = kBackground) {
        Rect r{s.width(), s.height(), 0, 0};
        for (int y = 0; y < s.height(); ++y)
            for (int x = 0; x < s.width(); ++x)
                if (s.pixel(x, y) != background) r = Rect{std::min(r.left, x), std::min(r.top, y),
                                                          std::max(r.right, x + 1), std::max(r.bottom, y + 1)};
        return r.isEmpty() ? Rect{} : r;
    }

    static constexpr std::uint8_t kBackground = 200;

    TResourceMgr mgr;
    TResourceMgr* previousMgr = nullptr;
    pixel::SurfaceBuffer screen{48, 32, 8};
};

} // namespace qdtest
