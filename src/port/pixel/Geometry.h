#pragma once
// Points and rectangles in pixels. A rectangle holds left and top and excludes right and
// bottom, so its width is right - left; it is empty when either size is not positive.

#include <algorithm>
#include <cstdint>

namespace pixel {

struct Point {
    std::int32_t x = 0;
    std::int32_t y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Rect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;

    static constexpr Rect FromSize(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
        return Rect{x, y, x + w, y + h};
    }
    constexpr std::int32_t width() const { return right - left; }
    constexpr std::int32_t height() const { return bottom - top; }
    constexpr bool isEmpty() const { return right <= left || bottom <= top; }
    constexpr bool contains(Point p) const {
        return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
    }
    constexpr Rect offset(std::int32_t dx, std::int32_t dy) const {
        return Rect{left + dx, top + dy, right + dx, bottom + dy};
    }
    // The common part; an empty result may hold any coordinates, test it with isEmpty().
    constexpr Rect intersect(const Rect& o) const {
        return Rect{std::max(left, o.left), std::max(top, o.top), std::min(right, o.right),
                    std::min(bottom, o.bottom)};
    }
    friend bool operator==(const Rect&, const Rect&) = default;
};

} // namespace pixel
