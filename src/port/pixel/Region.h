#pragma once
// Regions: sets of pixels kept as sorted bands of rectangles, with their algebra. Shapes
// (ellipses, polygons) are rasterised by pixel centres: a pixel belongs to the shape when
// its centre (x + 0.5, y + 0.5) lies inside.

#include "port/pixel/Geometry.h"

#include <cstdint>
#include <span>
#include <vector>

namespace pixel {

class Region {
public:
    Region();
    explicit Region(const Rect& rect);
    Region(const Region& other);
    Region(Region&& other) noexcept;
    Region& operator=(const Region& other);
    Region& operator=(Region&& other) noexcept;
    ~Region();

    // The union of the rectangles (empty ones are ignored).
    static Region FromRects(std::span<const Rect> rects);
    // The ellipse inscribed in the rectangle.
    static Region Ellipse(const Rect& bounds);
    // A closed polygon (the last point joins the first), filled by the non-zero winding rule.
    static Region Polygon(std::span<const Point> points);

    void setEmpty();
    void setRect(const Rect& rect);

    bool isEmpty() const;
    Rect bounds() const;  // (0, 0, 0, 0) when empty
    bool contains(Point p) const;
    int rectCount() const;
    Rect rectAt(int index) const;  // bands top to bottom, left to right in a band
    std::vector<Rect> rects() const;

    void offset(int dx, int dy);
    void unite(const Region& other);
    void intersect(const Region& other);
    void intersect(const Rect& rect);
    void subtract(const Region& other);

    // The pixels of the region within w columns or h rows of its outside: the outline a
    // frame of that pen size draws inside the region.
    Region frame(int w = 1, int h = 1) const;

    friend Region Union(const Region& a, const Region& b);
    friend Region Intersection(const Region& a, const Region& b);
    friend Region Difference(const Region& a, const Region& b);
    friend bool operator==(const Region& a, const Region& b);

private:
    // Room for the region record of the algebra library (its size is checked where it is used).
    alignas(8) unsigned char raw_[16 + sizeof(void*)];
};

} // namespace pixel
