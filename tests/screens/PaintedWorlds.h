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
