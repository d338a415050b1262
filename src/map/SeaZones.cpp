// The sea-zone pass of the world generator: zones seeded on a grid and flooded over the
// sea (or renumbered from the fixed political map), the border segments between them,
// the merging of small zones, and the hand-over to the ocean.

#include "map/WorldGenerator.h"

#include "framework/Failure.h"
#include "map/HexGeometry.h"
#include "map/MapMgr.h"
#include "map/MapRandom.h"
#include "map/Ocean.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <limits>
#include <map>

namespace {

constexpr int kTiles = HexGrid::kTiles;
constexpr int kColumns = HexGrid::kColumns;
constexpr int kDoubled = HexGrid::kDoubledColumns; // 216

constexpr int kLand = -2;
constexpr int kUnassigned = -1;

// The steps of the walk from a seed: they visit its six neighbours NW, NE, E, SE, SW, W,
// then the twelve tiles two steps away, clockwise from the W neighbour's NW neighbour
// (W+NW, 2 NW, NW+NE, 2 NE, NE+E, 2 E, E+SE, 2 SE, SE+SW, 2 SW, SW+W, 2 W).
constexpr std::array<int, 18> kSeedWalk = {
    kHexNW, kHexE,  kHexSE, kHexSW, kHexW,  kHexNW, kHexNW, kHexNE, kHexE,
    kHexE,  kHexSE, kHexSE, kHexSW, kHexSW, kHexW,  kHexW,  kHexNW, kHexNW};

// |dx x dy| between two corners: dy in rows, dx the x difference modulo 216, counted as
// 215 - dx beyond half the world.
int Nearness(int xa, int ya, int xb, int yb) {
    int dx = ((xa - xb) % kDoubled + kDoubled) % kDoubled;
    if (dx > kColumns)
        dx = kDoubled - 1 - dx;
    return std::abs(dx * (ya - yb));
}

int SegmentSpan(const MakerSegment& s) { return Nearness(s.x1, s.y1, s.x2, s.y2); }

void Relabel(MakerSegment& s, int from, int to) {
    if (s.lowZone == from)
        s.lowZone = to;
    if (s.highZone == from)
        s.highZone = to;
    if (s.lowZone > s.highZone)
        std::swap(s.lowZone, s.highZone);
}

} // namespace

int TMapMaker::ZoneOf(int tile) const {
    if (tile < 0 || tile >= kTiles)
        return -1;
    const TileRec& t = fMap.fTiles[static_cast<std::size_t>(tile)];
    const int zone = SeaZoneNumber(t.fOwner);
    return t.fTerrain == kTerrainSea && t.fOwner != kOwnerNone && zone >= 0 && zone < fZoneCount
               ? zone
               : -1;
}

void TMapMaker::BuildSeaZones(bool fixedMap) {
    fZoneCount = 0;
    fSegments.clear();
    if (fixedMap)
        RenumberFixedZones();
    else
        SeedAndFloodZones();
    JoinSegments(BorderPoints());
    MergeSmallZones();
}

std::vector<ZoneSeed> TMapMaker::ZoneSeeds() {
    // A grid of fSeedColumns x fSeedRows, the column drawn before the row. Rows are spaced
    // over 108 as well, so seed rows can lie below the map; their walks find no tile there.
    std::vector<ZoneSeed> seeds;
    for (int i = 0; i < fSeedColumns; ++i) {
        for (int j = 0; j < fSeedRows; ++j) {
            int column = kColumns * i / fSeedColumns + MapRandomMod(5) + 2;
            const int row = kColumns * j / fSeedRows + MapRandomMod(5) + 2;
            if (j & 1)
                column += fSeedColumns / 2;
            seeds.push_back({row, column % kColumns});
        }
    }
    return seeds;
}

void TMapMaker::SeedAndFloodZones() { ZonesFromSeeds(ZoneSeeds()); }

void TMapMaker::ZonesFromSeeds(const std::vector<ZoneSeed>& seeds) {
    std::vector<int> zone(kTiles, kLand);
    for (int tile = 0; tile < kTiles; ++tile)
        if (IsSea(tile))
            zone[static_cast<std::size_t>(tile)] = kUnassigned;

    // Each seed gives its zone to the first unassigned sea tile on the walk around it; a
    // walk passes over positions off the map.
    int count = 0;
    for (const ZoneSeed& seed : seeds) {
        int row = seed.row;
        int column = seed.column;
        for (int d : kSeedWalk) {
            HexStepRowColumn(row, column, d, fFixedMap != 0);
            if (row < 0 || row >= HexGrid::kRows || column < 0 || column >= kColumns)
                continue;
            int& z = zone[static_cast<std::size_t>(TileIndex(column, row))];
            if (z == kUnassigned && count < kMaxSeaZones) {
                z = count++;
                break;
            }
        }
    }

    // Flood: in each pass every unassigned sea tile takes the zone of the last of its
    // neighbours that held one when the pass began. A tile's choice depends only on what
    // the pass began with, so each pass need only look at the neighbours of the tiles the
    // pass before it assigned.
    std::vector<int> pass(kTiles, -1); // the pass that assigned a tile; 0 for the seeds
    std::vector<int> frontier;
    for (int tile = 0; tile < kTiles; ++tile)
        if (zone[static_cast<std::size_t>(tile)] >= 0) {
            pass[static_cast<std::size_t>(tile)] = 0;
            frontier.push_back(tile);
        }
    for (int current = 1; !frontier.empty(); ++current) {
        std::vector<int> next;
        for (int from : frontier)
            for (int d = 0; d < 6; ++d) {
                const int tile = Neighbour(from, d);
                if (tile < 0 || zone[static_cast<std::size_t>(tile)] != kUnassigned)
                    continue;
                int taken = -1;
                for (int e = 0; e < 6; ++e) {
                    const int n = Neighbour(tile, e);
                    if (n >= 0 && pass[static_cast<std::size_t>(n)] >= 0 && pass[static_cast<std::size_t>(n)] < current)
                        taken = zone[static_cast<std::size_t>(n)];
                }
                zone[static_cast<std::size_t>(tile)] = taken;
                pass[static_cast<std::size_t>(tile)] = current;
                next.push_back(tile);
            }
        frontier.swap(next);
    }

    // Sea that no zone reached (a lake closed off by the borders) belongs to no zone, and a
    // coast on it is no site for a port.
    for (int tile = 0; tile < kTiles; ++tile) {
        const int z = zone[static_cast<std::size_t>(tile)];
        if (z >= 0)
            Tile(tile).fOwner = static_cast<std::uint8_t>(kFirstSeaOwnerCode + z);
        else if (z == kUnassigned)
            Tile(tile).fOwner = kOwnerNone;
    }
    fZoneCount = count;
}

void TMapMaker::RenumberFixedZones() {
    std::array<int, 256> number;
    number.fill(-1);
    int count = 0;
    for (int tile = 0; tile < kTiles; ++tile) {
        TileRec& t = Tile(tile);
        if (t.fTerrain != kTerrainSea || t.fOwner < kFirstSeaOwnerCode || t.fOwner == kOwnerNone)
            continue;
        int& n = number[t.fOwner];
        if (n < 0)
            n = count++;
        t.fOwner = static_cast<std::uint8_t>(kFirstSeaOwnerCode + n);
    }
    fZoneCount = count;
}

std::vector<ZoneBorderPoint> TMapMaker::BorderPoints() const {
    std::vector<ZoneBorderPoint> points;
    // One corner where three tiles meet, with the side codes of their three pairs.
    const auto corner = [&](int x, int y, int a, int b, int c, int ab, int ac, int bc) {
        const auto add = [&](int p, int q, int side) {
            points.push_back({x, y, std::min(p, q), std::max(p, q), side});
        };
        const int missing = (a < 0) + (b < 0) + (c < 0);
        if (missing == 0 && a != b && a != c && b != c) {
            add(a, b, ab);
            add(a, c, ac);
            add(b, c, bc);
        } else if (missing == 1) {
            if (a < 0 && b != c)
                add(b, c, bc);
            else if (b < 0 && a != c)
                add(a, c, ac);
            else if (c < 0 && a != b)
                add(a, b, ab);
        }
    };
    // Top-left corners: the tile, its W and its NW neighbour.
    for (int tile = 0; tile < kTiles; ++tile) {
        std::int16_t x2 = 0, row = 0;
        TileToDoubledXY(tile, x2, row);
        corner(x2, row, ZoneOf(tile), ZoneOf(Neighbour(tile, kHexW)), ZoneOf(Neighbour(tile, kHexNW)),
               2, 0, 4);
    }
    // Bottom-right corners: the tile, its E and its SE neighbour.
    for (int tile = 0; tile < kTiles; ++tile) {
        std::int16_t x2 = 0, row = 0;
        TileToDoubledXY(tile, x2, row);
        corner((x2 + 2) % kDoubled, row + 1, ZoneOf(tile), ZoneOf(Neighbour(tile, kHexE)),
               ZoneOf(Neighbour(tile, kHexSE)), 5, 3, 1);
    }
    return points;
}

void TMapMaker::JoinSegments(const std::vector<ZoneBorderPoint>& points) {
    // Points of one zone pair, in the order recorded.
    std::map<std::pair<int, int>, std::vector<std::size_t>> pairs;
    for (std::size_t i = 0; i < points.size(); ++i)
        pairs[{points[i].lowZone, points[i].highZone}].push_back(i);
    std::vector<bool> used(points.size(), false);
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (used[i])
            continue;
        const ZoneBorderPoint& p = points[i];
        std::size_t best = points.size();
        bool bestFacing = false;
        int bestNearness = std::numeric_limits<int>::max();
        // Prefer a partner on a side two to four steps round from this point's side (the
        // far end of the same stretch of border), then the nearest one.
        for (std::size_t j : pairs[{p.lowZone, p.highZone}]) {
            if (j <= i || used[j])
                continue;
            const ZoneBorderPoint& q = points[j];
            const int gap = ((q.side - p.side) % 6 + 6) % 6;
            const bool facing = gap >= 2 && gap <= 4;
            const int nearness = Nearness(p.x, p.y, q.x, q.y);
            if (best == points.size() || (facing && !bestFacing) ||
                (facing == bestFacing && nearness < bestNearness)) {
                best = j;
                bestFacing = facing;
                bestNearness = nearness;
            }
        }
        if (best == points.size())
            continue;
        used[i] = used[best] = true;
        const ZoneBorderPoint& q = points[best];
        const bool pFirst = p.y < q.y || (p.y == q.y && p.x <= q.x);
        const ZoneBorderPoint& a = pFirst ? p : q;
        const ZoneBorderPoint& b = pFirst ? q : p;
        fSegments.push_back({a.x, a.y, b.x, b.y, p.lowZone, p.highZone});
    }
}

void TMapMaker::MergeSmallZones() {
    std::vector<int> size(static_cast<std::size_t>(fZoneCount), 0);
    for (int tile = 0; tile < kTiles; ++tile)
        if (const int z = ZoneOf(tile); z >= 0)
            ++size[static_cast<std::size_t>(z)];
    std::vector<bool> absorbed(static_cast<std::size_t>(fZoneCount), false);

    const auto retag = [&](int from, int to) {
        for (int tile = 0; tile < kTiles; ++tile)
            if (ZoneOf(tile) == from)
                Tile(tile).fOwner = static_cast<std::uint8_t>(kFirstSeaOwnerCode + to);
        for (MakerSegment& s : fSegments)
            Relabel(s, from, to);
    };

    for (int z = fZoneCount - 1; z >= 0; --z) {
        const int own = size[static_cast<std::size_t>(z)];
        if (own < 1 || own >= kSmallZone)
            continue;
        // The neighbour across the longest shared border, weighted by its size, rather one
        // that the merge makes big enough and one that has absorbed no zone yet.
        int target = -1;
        long long bestScore = std::numeric_limits<long long>::min();
        for (const MakerSegment& s : fSegments) {
            if (s.lowZone == s.highZone || (s.lowZone != z && s.highZone != z))
                continue;
            const int other = s.lowZone == z ? s.highZone : s.lowZone;
            const int otherSize = size[static_cast<std::size_t>(other)];
            const long long score = static_cast<long long>(SegmentSpan(s)) * otherSize +
                                    (own + otherSize < kSmallZone ? 0 : 10000) +
                                    (absorbed[static_cast<std::size_t>(other)] ? 0 : 5000);
            if (score > bestScore) {
                bestScore = score;
                target = other;
            }
        }
        // A small zone without a shared segment joins the first other zone beside it.
        if (target < 0 && own <= 6) {
            for (int tile = 0; tile < kTiles && target < 0; ++tile) {
                if (ZoneOf(tile) != z)
                    continue;
                for (int d = 0; d < 6 && target < 0; ++d)
                    if (const int other = ZoneOf(Neighbour(tile, d)); other >= 0 && other != z)
                        target = other;
            }
        }
        if (target < 0)
            continue;

        retag(z, target);
        for (MakerSegment& s : fSegments)
            if (s.lowZone == target && s.highZone == target) { // the shared border is gone
                s.x2 = s.x1;
                s.y2 = s.y1;
            }
        size[static_cast<std::size_t>(target)] += own;
        size[static_cast<std::size_t>(z)] = 0;
        absorbed[static_cast<std::size_t>(target)] = true;

        // The highest-numbered zone moves into the number left empty.
        const int last = fZoneCount - 1;
        if (z != last) {
            retag(last, z);
            size[static_cast<std::size_t>(z)] = size[static_cast<std::size_t>(last)];
            absorbed[static_cast<std::size_t>(z)] = absorbed[static_cast<std::size_t>(last)];
        }
        size.pop_back();
        absorbed.pop_back();
        --fZoneCount;
    }
}

void TMapMaker::HandOverZones(TOcean& ocean) {
    std::vector<MakerSegment> kept;
    for (const MakerSegment& s : fSegments) {
        if ((s.x1 == s.x2 && s.y1 == s.y2) || s.lowZone == s.highZone)
            continue;
        if (s.lowZone < 0 || s.highZone < 0 || s.lowZone >= fZoneCount || s.highZone >= fZoneCount)
            KV_FAILURE(0, 0); // a segment between zones that do not exist
        kept.push_back(s);
    }
    ocean.SetSegmentCount(static_cast<int>(kept.size()));
    for (std::size_t i = 0; i < kept.size(); ++i)
        ocean.fSegments[i] = {kept[i].x1, kept[i].y1, kept[i].x2, kept[i].y2};
    ocean.CreateZones(fZoneCount);
    for (const MakerSegment& s : kept) {
        TZone* a = ocean.GetZoneAt(s.lowZone);
        TZone* b = ocean.GetZoneAt(s.highZone);
        a->AddNeighbour(b);
        b->AddNeighbour(a);
    }
    ocean.LinkCoastalProvinces();
    ocean.ChooseNames();
}
