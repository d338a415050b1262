#pragma once
// Small offscreen worlds painted pixel by pixel, for tests that copy from them.

#include <cstdint>

#include "framework/WorldMaker.h"
#include "gfx/QDTypes.h"
#include "port/pixel/Surface.h"

// The world's pixels as a surface (image coordinates, top row first).
inline pixel::Surface SurfaceOf(GWorldPtr world) {
    const Rect& b = world->portBits.bounds;
    return pixel::Surface(world->portBits.baseAddr, b.right - b.left, b.bottom - b.top, 8, false,
                          world->portBits.rowBytes);
}

// A world whose pixels `paint` gives (image coordinates).
template <class Paint> GWorldPtr PaintedWorld(int width, int height, Paint paint) {
    GWorldPtr world = MakeOffscreenWorld(8, Rect{0, 0, width, height});
    const pixel::Surface surface = SurfaceOf(world);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) surface.setPixel(x, y, paint(x, y));
    return world;
}

// The bar strip's layout (picture 801) in four colours: experience marks in rows 0..9 (8
// pixels of every 11), strength cells of 3 pixels and a keyed gap in rows 10, 18 and 26,
// each 7 high; everything else keyed (index 16).
inline GWorldPtr PaintedBarStrip(std::uint8_t marks, std::uint8_t strong, std::uint8_t middling, std::uint8_t weak) {
    constexpr std::uint8_t kKeyed = 16;
    return PaintedWorld(88, 33, [=](int x, int y) -> std::uint8_t {
        if (y < 10) return x % 11 < 8 ? marks : kKeyed;
        if (x % 4 == 3) return kKeyed;
        if (y >= 10 && y < 17) return strong;
        if (y >= 18 && y < 25) return middling;
        if (y >= 26 && y < 33) return weak;
        return kKeyed;
    });
}
