#pragma once
// Offscreen worlds for the framework's views. The program's display manager makes the
// game's worlds (it reports a world it cannot make); the framework cannot reach it, so the
// display manager installs itself as the IWorldMaker while it exists. Without one, worlds
// are made by the drawing layer directly, and one that cannot be made is simply null.

#include <cstdint>
#include <functional>

#include "gfx/QDTypes.h"

class IWorldMaker {
public:
    virtual ~IWorldMaker() = default;
    // Makes a world of that depth and size into *world; null when it cannot be made.
    virtual void NewWorld(GWorldPtr* world, std::int16_t depth, const Rect& bounds) = 0;
    // The program's offscreen main world, which holds the whole window's picture; null
    // when there is none.
    virtual GWorldPtr MainWorld() const { return nullptr; }
};

// The maker in use (null: none) and its installation (the caller keeps it alive while
// installed).
IWorldMaker* GetWorldMaker();
void SetWorldMaker(IWorldMaker* maker);

// A world of that depth and size through the maker in use; null when it cannot be made.
GWorldPtr MakeOffscreenWorld(std::int16_t depth, const Rect& bounds);
// The maker's main world; null without a maker or a main world.
GWorldPtr MainOffscreenWorld();
// A depth-8 world of the picture's size with the picture drawn into it (the current port
// is kept); null, and no world made, when the picture is missing.
GWorldPtr NewGWorldFromPicture(std::int16_t pictureId);

// Runs `draw` with `world` as the current port, its pixels locked; the current port and
// device are put back afterwards. Nothing without a world.
void DrawInWorld(GWorldPtr world, const std::function<void()>& draw);
