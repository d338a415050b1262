#pragma once
// Mouse cursors: the standard arrow and wait cursors, and colour cursors made from 8-bit
// pictures in the game palette with index 16 transparent.
//
// Cursors are named by ids. kArrowCursor and kWaitCursor always exist; create() hands out
// new ids (never reused). A backend derives from Cursors and shows what is set through the
// protected hooks; the bookkeeping (ids, images, current cursor, visibility) is kept here.
// A cursor the window system cannot show still has its id and its image; while it is set,
// the backend shows what it can (the arrow).

#include "port/pixel/Geometry.h"
#include "port/pixel/Palette.h"
#include "port/pixel/Surface.h"

#include <cstdint>
#include <map>
#include <vector>

namespace plat {

using CursorId = std::uint32_t;

inline constexpr CursorId kNoCursor = 0; // what create() answers for a refused image
inline constexpr CursorId kArrowCursor = 1;
inline constexpr CursorId kWaitCursor = 2;

inline constexpr int kMaxCursorSize = 64;

// A cursor picture ready for a window system.
struct CursorImage {
    int width = 0;
    int height = 0;
    pixel::Point hotSpot;
    // 0xAARRGGBB, top row first: index 16 fully transparent, every other index opaque in
    // its palette colour.
    std::vector<std::uint32_t> argb;
};

// Converts an 8-bit picture (either orientation) with the hot spot in image coordinates.
// False (and `out` untouched) when the picture is not 8-bit, is empty or larger than
// kMaxCursorSize either way, or the hot spot lies outside it.
bool MakeCursorImage(const pixel::Surface& picture, pixel::Point hotSpot,
                     const pixel::Palette& palette, CursorImage& out);

class Cursors {
public:
    Cursors() = default;
    virtual ~Cursors() = default;
    Cursors(const Cursors&) = delete;
    Cursors& operator=(const Cursors&) = delete;

    // A new colour cursor (see MakeCursorImage); kNoCursor when the picture is refused.
    CursorId create(const pixel::Surface& picture, pixel::Point hotSpot, const pixel::Palette& palette);
    // Forgets a created cursor; the arrow comes back when it was set. The standard cursors
    // and unknown ids are ignored.
    void destroy(CursorId id);
    bool exists(CursorId id) const;
    // The image of a created cursor; null for the standard cursors and unknown ids.
    const CursorImage* image(CursorId id) const;

    // Shows the cursor from now on. False (nothing changes) for an unknown id.
    bool set(CursorId id);
    CursorId current() const { return current_; }

    // Hides or shows the mouse cursor (whichever is set).
    void show(bool visible);
    bool isVisible() const { return visible_; }

    // Where the mouse is, in canvas coordinates (outside 0..639 / 0..479 when the mouse
    // lies off the canvas).
    virtual pixel::Point position() const = 0;

protected:
    // A cursor was created, is going away, is to be shown, or visibility changed.
    virtual void made(CursorId /*id*/, const CursorImage& /*image*/) {}
    virtual void released(CursorId /*id*/) {}
    virtual void apply(CursorId /*id*/) {}
    virtual void applyVisible(bool /*visible*/) {}

private:
    std::map<CursorId, CursorImage> images_;
    CursorId next_ = kWaitCursor + 1;
    CursorId current_ = kArrowCursor;
    bool visible_ = true;
};

} // namespace plat
