/*
 * Places points within a map tile and its repeats: seamless noise, the side or corner region a
 * point belongs to, and the copies of a point that reach the picture. Fractal noise stacks the
 * plain noise, which wraps its grid indices. No state is kept between calls.
 */
#include "art/MapGeometry.h"

#include <cmath>

namespace kvtools::art::map {

namespace {

// C++'s % keeps the sign of i, so the second step brings -1 to n - 1; n must be positive.
int Wrap(int i, int n) { return ((i % n) + n) % n; }

} // namespace

double TileNoise(double x, double y, int cells, int seed) {
    // Sheared so that both lattice steps, (64, 0) and (32, 64), become whole periods.
    const double u = (x - y * 0.5) / kTile * cells, v = y / kTile * cells;
    const int i = static_cast<int>(std::floor(u)), j = static_cast<int>(std::floor(v));
    const double fx = u - i, fy = v - j;
    const double sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    auto at = [&](int a, int b) { return Hash(Wrap(a, cells) + seed * 7919, Wrap(b, cells) * 31337 + seed); };
    const double top = at(i, j) + (at(i + 1, j) - at(i, j)) * sx;
    const double bottom = at(i, j + 1) + (at(i + 1, j + 1) - at(i, j + 1)) * sx;
    return top + (bottom - top) * sy;
}

double TileFractal(double x, double y, int cells, int seed) {
    // The weights add up to 1, keeping the range, and whole multiples of `cells` keep each octave
    // repeating with the tile.
    return TileNoise(x, y, cells, seed) * 0.55 + TileNoise(x, y, cells * 2, seed + 1) * 0.3 +
           TileNoise(x, y, cells * 4, seed + 2) * 0.15;
}

int WedgeOf(double x, double y, double& along) {
    const double dx = x - kCentre, dy = y - kCentre;
    if (dx == 0 && dy == 0) {
        along = 0;
        return 0;
    }
    if (std::abs(dy) >= std::abs(dx)) {
        // Scaling dx to the tile's edge gives the crossing: (48, 0) meets at 48, so direction 0
        // with `along` 0. Exact diagonals come here too.
        const double meet = kCentre + dx * kCentre / std::abs(dy);
        const bool right = meet >= kCentre;
        along = right ? (meet - 48) / 16 : (meet - 16) / 16;
        if (dy < 0) return right ? 0 : 5;
        return right ? 2 : 3;
    }
    along = dy / std::abs(dx);
    return dx > 0 ? 1 : 4;
}

int CornerOf(int x, int y) {
    if (y < 32) {
        if (x <= 16 + y / 2) return 6;
        if (x < 47 - y / 2) return 1;
        return 2;
    }
    const int k = y - 32;
    if (x <= 30 - k / 2) return 5;
    // The edge moves 4 pixels every eight rows with a one-pixel jog: y = 42 gives k = 10 and 35 +
    // 4 + 1 = 40.
    const int lowerRight = 35 + 4 * (k / 8) + ((k % 4 == 2 || k % 4 == 3) ? 1 : 0);
    if (x >= lowerRight) return 3;
    return 4;
}

std::vector<Pt> TileCopies(double x, double y, double reach) {
    // Into the first tile, then every copy near it.
    y -= std::floor(y / kTile) * kTile;
    x -= std::floor(x / kTile) * kTile;
    std::vector<Pt> out;
    // Three rows are enough for a reach up to 64; a larger one can miss copies.
    for (int b = -1; b <= 1; ++b)
        for (int a = -2; a <= 2; ++a) {
            const Pt p{x + 64.0 * a + 32.0 * b, y + 64.0 * b};
            if (p.x > -reach && p.x < kTile + reach && p.y > -reach && p.y < kTile + reach) out.push_back(p);
        }
    std::sort(out.begin(), out.end(), [](Pt p, Pt q) { return p.y != q.y ? p.y < q.y : p.x < q.x; });
    return out;
}

} // namespace kvtools::art::map
