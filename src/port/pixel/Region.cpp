/*
 * Keeps pixel sets as pixman regions and forwards the set algebra to that library. The pixman
 * record lives inside each Region's raw bytes, so every constructor must initialise it before
 * other calls touch it, and it must be finished before it is initialised again. Ellipses and
 * polygons are scanned row by row into one-pixel-high boxes, which FromRects hands to pixman to
 * merge into bands.
 */
#include "port/pixel/Region.h"

#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace pixel {

namespace {

// Shapes taller or wider than this are cut to it: no picture comes near, and it keeps a
// wild rectangle from asking for millions of bands.
constexpr std::int64_t kRasterLimit = 1 << 16;

pixman_box32_t ToBox(const Rect& r) { return pixman_box32_t{r.left, r.top, r.right, r.bottom}; }
Rect ToRect(const pixman_box32_t& b) { return Rect{b.x1, b.y1, b.x2, b.y2}; }

// A pixel run [x0, x1) on row y, gathered while rasterising a shape.
void AddRun(std::vector<pixman_box32_t>& boxes, int y, std::int64_t x0, std::int64_t x1) {
    // The clamp is done in 64 bits, before the narrowing casts. A run wholly beyond the limit,
    // such as [70000, 80000), becomes [70000, 65536) and is dropped by the test below.
    x0 = std::max<std::int64_t>(x0, -kRasterLimit);
    x1 = std::min<std::int64_t>(x1, kRasterLimit);
    if (x1 > x0) boxes.push_back(pixman_box32_t{static_cast<int32_t>(x0), y, static_cast<int32_t>(x1), y + 1});
}

} // namespace

static_assert(sizeof(pixman_region32_t) <= sizeof(Region) && alignof(pixman_region32_t) <= 8,
              "Region's storage must hold the algebra library's region record");

// These view the raw bytes as pixman's record. They name the private raw_, so they work only in
// members and friends of Region.
#define REG(r) (reinterpret_cast<pixman_region32_t*>((r).raw_))
#define CREG(r) (reinterpret_cast<const pixman_region32_t*>((r).raw_))

Region::Region() { pixman_region32_init(REG(*this)); }

Region::Region(const Rect& rect) {
    // The sizes are passed as unsigned: a rectangle from 5 to 3 has width -2, which would turn
    // into 4294967294.
    if (rect.isEmpty()) pixman_region32_init(REG(*this));
    else pixman_region32_init_rect(REG(*this), rect.left, rect.top,
                                   static_cast<unsigned>(rect.width()), static_cast<unsigned>(rect.height()));
}

Region::Region(const Region& other) {
    pixman_region32_init(REG(*this));
    pixman_region32_copy(REG(*this), CREG(other));
}

// The new record must be valid before the swap, because the source receives it: the source ends up
// empty and its destructor still has a proper record to release.
Region::Region(Region&& other) noexcept {
    pixman_region32_init(REG(*this));
    std::swap(*REG(*this), *REG(other));
}

Region& Region::operator=(const Region& other) {
    if (this != &other) pixman_region32_copy(REG(*this), CREG(other));
    return *this;
}

// The source is left holding this region's former pixels, not an empty set; they are released when
// the source is destroyed or assigned again.
Region& Region::operator=(Region&& other) noexcept {
    if (this != &other) std::swap(*REG(*this), *REG(other));
    return *this;
}

Region::~Region() { pixman_region32_fini(REG(*this)); }

Region Region::FromRects(std::span<const Rect> rects) {
    std::vector<pixman_box32_t> boxes;
    boxes.reserve(rects.size());
    for (const Rect& r : rects)
        if (!r.isEmpty()) boxes.push_back(ToBox(r));
    Region out;
    // The default constructor has already initialised the record, and init_rects overwrites it
    // without releasing anything. The boxes may overlap and come in any order, since pixman sorts
    // and merges them.
    pixman_region32_fini(REG(out));
    pixman_region32_init_rects(REG(out), boxes.data(), static_cast<int>(boxes.size()));
    return out;
}

namespace {
// Being no friend of Region, this helper cannot reach the record and goes through the public
// FromRects.
Region FromBoxes(std::vector<pixman_box32_t>& boxes) {
    std::vector<Rect> rects;
    rects.reserve(boxes.size());
    for (const auto& b : boxes) rects.push_back(ToRect(b));
    return Region::FromRects(rects);
}
} // namespace

// Solves the ellipse equation at each row's centre for the half width there. For bounds (0, 0, 4,
// 4), row 0 has dy = -0.75 and half = 1.32, so x0 = ceil(0.18) = 1 and x1 = floor(2.82) + 1 = 3:
// columns 1 and 2. Row 1 has half = 1.94 and fills columns 0 to 3.
Region Region::Ellipse(const Rect& bounds) {
    if (bounds.isEmpty()) return Region();
    const double cx = (static_cast<double>(bounds.left) + bounds.right) / 2.0;
    const double cy = (static_cast<double>(bounds.top) + bounds.bottom) / 2.0;
    const double a = bounds.width() / 2.0;
    const double b = bounds.height() / 2.0;
    const std::int64_t top = std::max<std::int64_t>(bounds.top, -kRasterLimit);
    const std::int64_t bottom = std::min<std::int64_t>(bounds.bottom, kRasterLimit);
    std::vector<pixman_box32_t> boxes;
    for (std::int64_t y = top; y < bottom; ++y) {
        const double dy = (static_cast<double>(y) + 0.5 - cy) / b;
        const double q = 1.0 - dy * dy;
        if (q < 0.0) continue;
        const double half = a * std::sqrt(q);
        // Columns whose centre lies within half of the centre line.
        const auto x0 = static_cast<std::int64_t>(std::ceil(cx - half - 0.5));
        const auto x1 = static_cast<std::int64_t>(std::floor(cx + half - 0.5)) + 1;
        AddRun(boxes, static_cast<int>(y), x0, x1);
    }
    return FromBoxes(boxes);
}

// For each row, collects where the edges cross the row's centre line, sorts the crossings by x and
// fills the gaps where the running winding number is not zero. In the triangle (0, 0), (4, 0), (0,
// 4), row 1 is crossed at x = 0 and x = 2.5, which fills columns 0 and 1.
Region Region::Polygon(std::span<const Point> points) {
    if (points.size() < 3) return Region();
    std::int64_t minY = points[0].y, maxY = points[0].y;
    for (const Point& p : points) {
        minY = std::min<std::int64_t>(minY, p.y);
        maxY = std::max<std::int64_t>(maxY, p.y);
    }
    minY = std::max(minY, -kRasterLimit);
    maxY = std::min(maxY, kRasterLimit);
    struct Crossing {
        double x;
        int dir;
    };
    std::vector<Crossing> crossings;
    std::vector<pixman_box32_t> boxes;
    const std::size_t n = points.size();
    // maxY is left out because the centre of that row already lies below the lowest point.
    for (std::int64_t y = minY; y < maxY; ++y) {
        const double py = static_cast<double>(y) + 0.5;
        crossings.clear();
        for (std::size_t i = 0; i < n; ++i) {
            const Point& p0 = points[i];
            const Point& p1 = points[(i + 1) % n];
            // Points have whole coordinates and py ends in .5, so no vertex lies on the line. A
            // horizontal edge has both ends on one side and is skipped, which also keeps the
            // division below from dividing by zero.
            const bool below0 = p0.y <= py, below1 = p1.y <= py;
            if (below0 == below1) continue;
            const double t = (py - p0.y) / (static_cast<double>(p1.y) - p0.y);
            crossings.push_back({p0.x + t * (static_cast<double>(p1.x) - p0.x), p1.y > p0.y ? 1 : -1});
        }
        std::sort(crossings.begin(), crossings.end(),
                  [](const Crossing& a, const Crossing& b) { return a.x < b.x; });
        int winding = 0;
        // The directions around a closed outline sum to zero, so nothing is left to fill after the
        // last crossing.
        for (std::size_t i = 0; i + 1 < crossings.size(); ++i) {
            winding += crossings[i].dir;
            if (winding == 0) continue;
            // Rounding both ends up puts a centre exactly on the left edge inside and one exactly
            // on the right edge outside, so shapes that share an edge do not both claim its
            // pixels.
            const auto x0 = static_cast<std::int64_t>(std::ceil(crossings[i].x - 0.5));
            const auto x1 = static_cast<std::int64_t>(std::ceil(crossings[i + 1].x - 0.5));
            AddRun(boxes, static_cast<int>(y), x0, x1);
        }
    }
    return FromBoxes(boxes);
}

void Region::setEmpty() {
    pixman_region32_fini(REG(*this));
    pixman_region32_init(REG(*this));
}

// The old pixels move into the temporary through the swap and are released with it.
void Region::setRect(const Rect& rect) { *this = Region(rect); }

bool Region::isEmpty() const { return !pixman_region32_not_empty(CREG(*this)); }

Rect Region::bounds() const {
    if (isEmpty()) return Rect{};
    return ToRect(*pixman_region32_extents(CREG(*this)));
}

bool Region::contains(Point p) const {
    return pixman_region32_contains_point(CREG(*this), p.x, p.y, nullptr) != 0;
}

int Region::rectCount() const { return pixman_region32_n_rects(CREG(*this)); }

Rect Region::rectAt(int index) const {
    int n = 0;
    const pixman_box32_t* boxes = pixman_region32_rectangles(CREG(*this), &n);
    // An index out of range yields an empty rectangle instead of a read past pixman's array.
    if (index < 0 || index >= n) return Rect{};
    return ToRect(boxes[index]);
}

std::vector<Rect> Region::rects() const {
    int n = 0;
    const pixman_box32_t* boxes = pixman_region32_rectangles(CREG(*this), &n);
    std::vector<Rect> out;
    out.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) out.push_back(ToRect(boxes[i]));
    return out;
}

void Region::offset(int dx, int dy) { pixman_region32_translate(REG(*this), dx, dy); }

// Pixman allows the destination to be one of the operands, so the result can replace this region
// directly.
void Region::unite(const Region& other) { pixman_region32_union(REG(*this), CREG(*this), CREG(other)); }

void Region::intersect(const Region& other) {
    pixman_region32_intersect(REG(*this), CREG(*this), CREG(other));
}

void Region::intersect(const Rect& rect) {
    if (rect.isEmpty()) {
        setEmpty();
        return;
    }
    pixman_region32_intersect_rect(REG(*this), CREG(*this), rect.left, rect.top,
                                   static_cast<unsigned>(rect.width()), static_cast<unsigned>(rect.height()));
}

void Region::subtract(const Region& other) {
    pixman_region32_subtract(REG(*this), CREG(*this), CREG(other));
}

// Erodes a copy of the region and returns what the erosion removed. A 5 by 5 square with w = h = 1
// keeps its inner 3 by 3, so the frame has 25 - 9 = 16 pixels. Only straight neighbours count, not
// diagonal ones, and sizes of zero or less erode nothing in that direction.
Region Region::frame(int w, int h) const {
    Region inner(*this);
    auto erode = [&](int dx, int dy) {
        // Shifts the original, not the shrinking inner: a pixel stays in inner only if the pixel
        // at (-dx, -dy) from it belongs to the region.
        Region moved(*this);
        moved.offset(dx, dy);
        inner.intersect(moved);
    };
    // Every distance up to w is needed. With w = 3 alone, a pixel beside a one-column gap would
    // find its neighbour beyond the gap and be missed.
    for (int i = 1; i <= w; ++i) {
        erode(i, 0);
        erode(-i, 0);
    }
    for (int j = 1; j <= h; ++j) {
        erode(0, j);
        erode(0, -j);
    }
    return Difference(*this, inner);
}

Region Union(const Region& a, const Region& b) {
    Region out(a);
    out.unite(b);
    return out;
}

Region Intersection(const Region& a, const Region& b) {
    Region out(a);
    out.intersect(b);
    return out;
}

Region Difference(const Region& a, const Region& b) {
    Region out(a);
    out.subtract(b);
    return out;
}

bool operator==(const Region& a, const Region& b) {
    // Pixman keeps regions in one canonical banded form, so equal pixel sets compare equal however
    // they were built.
    return pixman_region32_equal(CREG(a), CREG(b)) != 0;
}

} // namespace pixel
