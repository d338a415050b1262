/*
 * Keeps a small picture of the hex map as 8-bit palette indices in an offscreen world.
 * FinishCreate makes the world, DrawMap compares each tile with its neighbours and writes country
 * and border pixels, and OutlineCountry then recolours border pixels by looking at the finished
 * picture, so it has to follow DrawMap. Draw copies the result to the screen. A click goes the
 * other way, from point to tile to owner, and ends at the setup screen that encloses the view.
 */
#include "screens/setup/MapPreviewView.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "screens/ViewMgr.h"
#include "framework/WorldMaker.h"
#include "gfx/Dib.h"
#include "gfx/QuickDraw.h"
#include "map/HexGeometry.h"
#include "map/MapMgr.h"
#include "screens/map/GWorldPartView.h"
#include "screens/setup/SetupScreens.h"
#include "services/Countries.h"

KV_IMPLEMENT_CLASS(TMapPreviewView, TView)

namespace {

// These two markers are negative, so a block can mix them with country numbers until PixelFor
// turns the lot into colours.
constexpr int kBorder = -2;
constexpr int kNone = -1;
// Every minor nation is drawn in the colour of this colour id.
constexpr std::int16_t kMinorColourId = 11;
// Both kBorderIndex (0) and kOutlineIndex (19) are in this list, so OutlineCountry recognises the
// pixels an earlier call recoloured and can change them back.
constexpr std::array<std::uint8_t, 8> kBorderColours{0, 19, 2, 15, 6, 32, 5, 202};

// Raises the drawing layer's top-down request while it lives.
struct TopDownWorlds {
    TopDownWorlds() { ++gTopDownDibDepth; }
    ~TopDownWorlds() { --gTopDownDibDepth; }
    TopDownWorlds(const TopDownWorlds&) = delete;
    TopDownWorlds& operator=(const TopDownWorlds&) = delete;
};

// Folds every value that is not a country into the one code kNone, so two tiles without an owner
// compare as equal and get no border between them.
int OwnerCode(std::int8_t value) { return value >= 0 && value < kCountryCount ? value : kNone; }

std::uint8_t PixelFor(int value) {
    if (value == kNone) return TMapPreviewView::kNoCountryIndex;
    if (value == kBorder) return TMapPreviewView::kBorderIndex;
    // Minor nations share a colour only here, after the owners were compared, so a border still
    // appears between two of them.
    const std::int16_t id = value >= kFirstMinorId ? kMinorColourId : static_cast<std::int16_t>(value);
    return static_cast<std::uint8_t>(TViewMgr::NationColorIndex(id));
}

bool IsBorderColour(std::uint8_t pixel) {
    return std::find(kBorderColours.begin(), kBorderColours.end(), pixel) != kBorderColours.end();
}

} // namespace

// The copy leaves fWorld null: with a shared pointer, freeing both views would dispose the same
// world twice.
TMapPreviewView::TMapPreviewView(const TMapPreviewView& other)
    : TView(other), fOutlinedCountry(other.fOutlinedCountry) {}

void TMapPreviewView::Free() {
    if (fWorld) {
        DisposeGWorld(fWorld);
        fWorld = nullptr;
    }
    TView::Free();
}

void TMapPreviewView::FinishCreate(std::int32_t context) {
    TView::FinishCreate(context);
    SetEnabled(true);
    fOutlinedCountry = -1;
    {
        // The inner scope ends the top-down request as soon as the world is made, so worlds made
        // later are not affected.
        const TopDownWorlds topDown;
        fWorld = MakeOffscreenWorld(8, Rect{0, 0, GetSize().h, GetSize().v});
    }
    if (!fWorld) return;
    const PixMapRecord& bits = fWorld->portBits;
    // The size comes from rowBytes, not from the width, so padding at the end of a row is cleared
    // as well.
    std::memset(bits.baseAddr, kNoCountryIndex,
                static_cast<std::size_t>(bits.rowBytes) * static_cast<std::size_t>(bits.bounds.height()));
}

std::uint8_t TMapPreviewView::PixelAt(int x, int y) const {
    if (!fWorld) return kNoCountryIndex;
    const PixMapRecord& bits = fWorld->portBits;
    if (x < 0 || y < 0 || x >= bits.bounds.width() || y >= bits.bounds.height()) return kNoCountryIndex;
    return bits.baseAddr[static_cast<std::size_t>(y) * static_cast<std::size_t>(bits.rowBytes) +
                         static_cast<std::size_t>(x)];
}

void TMapPreviewView::DrawMap(std::span<const std::int8_t> owners) {
    if (!fWorld) return;
    const bool fromArray = !owners.empty();
    const TMapMgr* map = gMapMgr;
    // A stored array takes precedence over the live map: a tile past the array's end has no owner
    // and is not looked up in the map. Tile numbers outside the grid have no owner either.
    const auto owner = [&](int tile) -> int {
        if (tile < 0 || tile >= kTiles) return kNone;
        if (fromArray) return static_cast<std::size_t>(tile) < owners.size() ? OwnerCode(owners[tile]) : kNone;
        const TileRec* rec = map ? map->GetTile(tile) : nullptr;
        return rec ? OwnerCode(static_cast<std::int8_t>(rec->fOwner)) : kNone;
    };
    PixMapRecord& bits = fWorld->portBits;
    const int width = bits.bounds.width();
    const int height = bits.bounds.height();
    for (int t = 0; t < kTiles; ++t) {
        const int row = t / kColumns;
        const bool odd = row % 2 == 1;
        // Odd rows stand one pixel to the right: tile 109, in row 1 and column 1, starts at (4,
        // 3).
        const int px = kBlock * (t % kColumns) + (odd ? 1 : 0);
        const int py = kBlock * row;
        const std::array<std::int16_t, 6> around = HexNeighbours(t);
        // The two southern neighbours are not needed: a tile draws the border on its west and
        // north sides, and the tiles below and to the east draw the rest. This keeps borders one
        // pixel wide.
        const int ne = owner(around[0]), e = owner(around[1]), w = owner(around[4]), nw = owner(around[5]);
        const int s = owner(t);
        int block[3][3];
        // The corner can go to a neighbour: in an odd row with s = 1 and both nw and w = 4, the
        // pixel becomes 4 and the border is cut across the corner.
        block[0][0] = s == nw ? s : odd ? (nw == w ? nw : kBorder) : (nw == ne && w == ne ? nw : kBorder);
        // The tests differ by row because of the one-pixel shift: in an even row this pixel lies
        // below the north-east tile, in an odd row below the north-west one.
        block[0][1] = odd ? (s == nw ? s : kBorder) : (s == ne || s == nw ? s : kBorder);
        block[0][2] = odd ? (s == ne || (s == e && s == nw) ? s : kBorder) : (s == ne ? s : kBorder);
        block[1][0] = block[2][0] = s == w ? s : kBorder;
        block[1][1] = block[1][2] = block[2][1] = block[2][2] = s;
        for (int dy = 0; dy < kBlock; ++dy) {
            for (int dx = 0; dx < kBlock; ++dx) {
                const int x = px + dx;
                const int y = py + dy;
                // The last block of an odd row reaches one pixel past the world's width.
                if (x >= width || y >= height) continue;
                bits.baseAddr[static_cast<std::size_t>(y) * static_cast<std::size_t>(bits.rowBytes) +
                              static_cast<std::size_t>(x)] = PixelFor(block[dy][dx]);
            }
        }
    }
}

void TMapPreviewView::OutlineCountry() {
    if (!fWorld) return;
    const bool outlined = fOutlinedCountry != -1;
    const auto colour =
        outlined ? static_cast<std::uint8_t>(TViewMgr::NationColorIndex(static_cast<std::int16_t>(fOutlinedCountry))) : 0;
    PixMapRecord& bits = fWorld->portBits;
    const auto at = [&](int x, int y) -> std::uint8_t& {
        return bits.baseAddr[static_cast<std::size_t>(y) * static_cast<std::size_t>(bits.rowBytes) +
                             static_cast<std::size_t>(x)];
    };
    // The outermost ring of pixels is left out, so the four neighbours can be read without range
    // tests. Diagonal neighbours do not count.
    for (int y = 1; y < bits.bounds.height() - 1; ++y) {
        for (int x = 1; x < bits.bounds.width() - 1; ++x) {
            std::uint8_t& pixel = at(x, y);
            if (!IsBorderColour(pixel)) continue;
            const bool touches = outlined && (at(x - 1, y) == colour || at(x + 1, y) == colour ||
                                              at(x, y - 1) == colour || at(x, y + 1) == colour);
            pixel = touches ? kOutlineIndex : kBorderIndex;
        }
    }
}

void TMapPreviewView::Draw(const Rect&) { DrawWorldPart(*this, fWorld, Rect{0, 0, GetSize().h, GetSize().v}); }

void TMapPreviewView::DoMouseCommand(Point point, InputEventRecord*, std::int32_t, std::int32_t) {
    // Point (10, 7) gives row 2 and column 3, so tile 2 * 108 + 3 = 219.
    const int tile = (point.v / kBlock) * kColumns + point.h / kBlock;
    // Negative coordinates need their own test, since integer division rounds towards zero: -1 / 3
    // is 0 and would pass as the first column or row.
    if (!fWorld || !gMapMgr || point.h < 0 || point.v < 0 || tile < 0 || tile >= kTiles) return;
    const TileRec* rec = gMapMgr->GetTile(tile);
    if (!rec || rec->fOwner >= kFirstMinorId) return;
    for (TView* above = GetSuperView(); above; above = above->GetSuperView()) {
        if (auto* screen = dynamic_cast<TSetupRandomMapPicture*>(above)) {
            screen->SetCountry(static_cast<std::int16_t>(rec->fOwner));
            return;
        }
    }
}
