#pragma once
// Small helpers for pixel tests: pictures of tiny surfaces as text, and fixtures.

#include "port/pixel/Surface.h"

#include <cstdint>
#include <string>

namespace pixeltest {

// One line per image row, top first: '.' for `background`, '#' for any other value.
inline std::string Picture(const pixel::Surface& s, std::uint8_t background = 0) {
    std::string out;
    for (int y = 0; y < s.height(); ++y) {
        for (int x = 0; x < s.width(); ++x) out += s.pixel(x, y) == background ? '.' : '#';
        out += '\n';
    }
    return out;
}

// Joins rows into the form Picture() returns.
inline std::string Rows(std::initializer_list<const char*> rows) {
    std::string out;
    for (const char* r : rows) {
        out += r;
        out += '\n';
    }
    return out;
}

// A small generator of our own for repeatable fixtures.
class TestRandom {
public:
    explicit TestRandom(std::uint32_t seed) : state_(seed) {}
    std::uint32_t next() {
        state_ = state_ * 1664525u + 1013904223u;
        return state_ >> 8;
    }
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint32_t>(n)); }

private:
    std::uint32_t state_;
};

// Fills every pixel of an 8-bit surface from the generator; about one pixel in `keyEvery`
// becomes `key`.
inline void FillRandom(const pixel::Surface& s, TestRandom& rng, int key = 16, int keyEvery = 3) {
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x) {
            auto v = static_cast<std::uint8_t>(rng.below(256));
            if (v == key) v = 17;
            if (key >= 0 && rng.below(keyEvery) == 0) v = static_cast<std::uint8_t>(key);
            s.setPixel(x, y, v);
        }
}

} // namespace pixeltest
