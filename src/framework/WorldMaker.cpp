/*
 * Makes offscreen worlds through the installed maker, or through NewGWorld when there is none, and
 * draws into them with the caller's port put back afterwards.
 */
#include "framework/WorldMaker.h"

#include "gfx/QuickDraw.h"

namespace {

IWorldMaker* gWorldMaker = nullptr;

} // namespace

IWorldMaker* GetWorldMaker() { return gWorldMaker; }

void SetWorldMaker(IWorldMaker* maker) { gWorldMaker = maker; }

GWorldPtr MainOffscreenWorld() { return gWorldMaker ? gWorldMaker->MainWorld() : nullptr; }

GWorldPtr MakeOffscreenWorld(std::int16_t depth, const Rect& bounds) {
    GWorldPtr world = nullptr;
    if (gWorldMaker) {
        // The maker's answer is returned as it stands; the pixel check below applies only to
        // worlds from NewGWorld.
        gWorldMaker->NewWorld(&world, depth, bounds);
        return world;
    }
    NewGWorld(&world, depth, &bounds, nullptr, nullptr, 0);
    // The drawing layer makes a world even when its pixels cannot be had: that is no world.
    if (world && !world->portBits.baseAddr) {
        DisposeGWorld(world);
        world = nullptr;
    }
    return world;
}

GWorldPtr NewGWorldFromPicture(std::int16_t pictureId) {
    PicHandle picture = GetPicture(pictureId);
    if (!picture || !*picture || !(*picture)->dib) {
        if (picture) DisposePicture(picture);
        return nullptr;
    }
    const Rect frame = (*picture)->picFrame;
    GWorldPtr world = MakeOffscreenWorld(8, frame);
    // The world has the picture's own frame as bounds, so the picture fills it unscaled. If no
    // world could be made this does nothing, and the picture is still disposed of before null is
    // returned.
    DrawInWorld(world, [&] { DrawPicture(picture, &frame); });
    DisposePicture(picture);
    return world;
}

void DrawInWorld(GWorldPtr world, const std::function<void()>& draw) {
    if (!world) return;
    GWorldPtr savedPort = nullptr;
    GDHandle savedDevice = nullptr;
    GetGWorld(&savedPort, &savedDevice);
    PixMapHandle pixels = GetGWorldPixMap(world);
    LockPixels(pixels);
    SetGWorld(world, nullptr);
    draw();
    SetGWorld(savedPort, savedDevice);
    UnlockPixels(pixels);
}
