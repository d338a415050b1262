#pragma once
// What symbol a small picture shows, as a person tells one symbol from another: the picture's
// ink sampled on a 12 x 12 grid over the box the ink fills, so that the same symbol drawn at
// two sizes gives nearly the same samples, and the share of the samples in which two such
// shapes differ. Header only: the tools' tests use it on the art, the screen tests on the
// canvas.

#include <algorithm>
#include <cstddef>
#include <functional>
#include <vector>

namespace symbol_shapes {

// `ink(x, y)` tells whether the pixel x, y (0 .. width - 1, 0 .. height - 1) is ink; the
// shape is empty when none is.
inline std::vector<bool> InkShape(int width, int height, const std::function<bool(int, int)>& ink) {
    int left = width, top = height, right = -1, bottom = -1;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (ink(x, y)) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    std::vector<bool> shape;
    if (right < 0) return shape;
    constexpr int kGrid = 12;
    for (int j = 0; j < kGrid; ++j)
        for (int i = 0; i < kGrid; ++i) {
            const int x = left + (2 * i + 1) * (right - left + 1) / (2 * kGrid);
            const int y = top + (2 * j + 1) * (bottom - top + 1) / (2 * kGrid);
            shape.push_back(ink(x, y));
        }
    return shape;
}

// The share of samples in which the two shapes differ; 1 when either is empty.
inline double ShapeDistance(const std::vector<bool>& a, const std::vector<bool>& b) {
    if (a.empty() || a.size() != b.size()) return 1.0;
    int differ = 0;
    for (std::size_t i = 0; i < a.size(); ++i) differ += a[i] != b[i];
    return static_cast<double>(differ) / static_cast<double>(a.size());
}

} // namespace symbol_shapes
