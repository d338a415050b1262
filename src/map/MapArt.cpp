// What the map screens ask of the map manager: the offsets of tile, rail, city, port, fort,
// unit and label art in the map art strips (tile art in steps of 64 pixels), the map
// screen itself, tile labels and markers, and the modifier keys.

#include "economy/Country.h"
#include "services/ScreenNumbers.h"
#include "services/Services.h"
#include "services/TurnEngine.h"
#include "map/MapMgr.h"
#include "map/Town.h"
#include "map/Unit.h"
#include "map/WorldHooks.h"
#include "port/plat/Keys.h"
#include "port/plat/Platform.h"

#include <array>

namespace {

constexpr int kVariantCount = 15;
constexpr int kArtVariantCount = 5;
constexpr int kTileArt = 64;

// Terrain art by tile variant 0..14.
constexpr std::array<int, kVariantCount> kTerrainFrame = {320, 0,    512,  576, 768, 448, 960, 1792,
                                                          128, 192,  256,  384, 2944, 64, 0};
constexpr int kVariantMountains = 9;
constexpr int kMountainAltFrame = 704; // mountains whose art variant is 1
// Open sea without land sides, by decoration 0..4.
constexpr std::array<int, kArtVariantCount> kSeaDecorationFrame = {320, 2432, 2496, 2560, 2624};
constexpr int kSeaFrame = 320;

// Join art by variant and art variant.
constexpr std::array<std::array<int, kArtVariantCount>, kVariantCount> kJoinFrame = {{
    {320, 320, 0, 0, 0},
    {0, 0, 0, 0, 0},
    {640, 640, 0, 0, 0},
    {832, 832, 0, 0, 0},
    {768, 768, 0, 0, 0},
    {1664, 1664, 0, 0, 0},
    {2368, 2368, 0, 0, 0},
    {1856, 1856, 0, 0, 0},
    {1088, 1088, 0, 0, 0},
    {1216, 1920, 0, 0, 0},
    {1344, 1344, 0, 0, 0},
    {1600, 1728, 2304, 896, 3008},
    {3008, 0, 0, 0, 1024},
    {1024, 0, 0, 0, 0},
    {0, 0, 0, 0, 0},
}};

// Coast art by variant and art variant 0/1: only farmland, hills and mountains have it.
constexpr std::array<std::array<int, 2>, kVariantCount> kCoastFrame = {{
    {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {2048, 2048},
    {1152, 1152}, {1280, 1984}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0},
}};

// Sea-side shore pieces by corner side pattern 1..3 (first side, second side, both), in
// the terrain art strip: plain, with surf, and where a river meets the sea.
constexpr std::array<int, 3> kCoastCornerFrame = {1408, 1472, 1536};
constexpr std::array<int, 3> kCoastCornerSurfFrame = {2112, 2176, 2240};
constexpr std::array<int, 3> kRiverMouthFrame = {2688, 2752, 2816};
constexpr int kRiverMouthAltFrame = 2880;
// The two sides of corners 1..6 (top, upper right, lower right, bottom, lower left, upper
// left), in the order (first, second).
constexpr std::array<std::array<int, 2>, 6> kCornerSides = {{
    {0x20, 0x01}, {0x02, 0x01}, {0x02, 0x04}, {0x08, 0x04}, {0x08, 0x10}, {0x20, 0x10},
}};

// 1..3 by which of the corner's two sides are set; 0 none or a corner outside 1..6.
int CornerPattern(int coastBits, int corner) {
    if (corner < 1 || corner > 6) return 0;
    const auto& sides = kCornerSides[static_cast<std::size_t>(corner - 1)];
    return ((coastBits & sides[0]) != 0 ? 1 : 0) + ((coastBits & sides[1]) != 0 ? 2 : 0);
}

constexpr int kRailPositions = 7;
constexpr int kRailBase = 1344;
constexpr int kRailBaseFlagged = 2048;
constexpr int kRailBaseAlt = 2624;
constexpr int kRailBaseAltStraight = 2816; // piece 1 under the codes below
constexpr std::array<int, 4> kStraightRailCodes = {51, 54, 57, 58};

constexpr int kNationalCityFrame = 1728;
constexpr std::array<int, 3> kCityFrameByTownLevel = {1792, 1856, 1920};
constexpr int kPortDepotFrame = 2112;
constexpr int kPortFrame = 2176;
constexpr int kConnectedDepotFrame = 1984;
constexpr int kDepotFrame = 2048;
constexpr int kFortFirstCell = 35;
constexpr int kColorsPerPower = 7;
constexpr int kMinorColorBase = 49;

constexpr int kMilitarySprite = 1728;
constexpr int kIdleCivilianSprites = 1152;
// Sprite slot of each civilian kind 0..8.
constexpr std::array<int, 9> kCivilianSpriteSlot = {2, 3, 1, 6, 0, 7, 5, 4, 8};

constexpr int kLabelCell = 16;
constexpr int kPowerCapitalLabelCell = 22;
constexpr int kMinorCapitalLabel = 464;
constexpr int kPowerCityLabelStep = 32;
constexpr int kPowerCityLabelBase = 1024;
constexpr int kMinorCityLabel = 1248;
constexpr int kPowerPortLabelCell = 38;
constexpr int kMinorPortLabel = 720;

// The tile's variant, or -1 outside the table.
int VariantOf(const TileRec* rec) {
    return rec != nullptr && rec->fVariant < kVariantCount ? rec->fVariant : -1;
}

} // namespace

// ---- The map screen, labels, markers and keys ----------------------------------------------

void TMapMgr::OpenMapScreen() {
    EnsureWorld();
    const int power = TurnEngine() != nullptr ? TurnEngine()->LocalPlayerPower() : -1;
    if (IViewMgr* views = Services().viewMgr) views->ShowScreen(kScreenMap, static_cast<int16_t>(power));
}

void TMapMgr::ClearTileLabels() {
    for (TileRec& tile : fTiles) tile.fLabel = 255;
}

bool TMapMgr::IsShiftDown() const { return plat::IsKeyDown(plat::kVkShift); }

bool TMapMgr::IsAltDown() const { return plat::IsKeyDown(plat::kVkMenu); }

void TMapMgr::ClearProvinceMarkers() {
    const auto clear = [this](int tile) {
        if (TileRec* rec = GetTile(tile)) rec->fMarker = kMarkerNone;
    };
    for (const ProvinceRec& p : fProvinces) {
        for (const std::int16_t tile : p.fMarkerTiles) clear(tile);
        for (const std::int16_t tile : p.fBorderTiles) clear(tile);
    }
}

void TMapMgr::SetTileMarker(int tile, int marker) {
    TileRec* rec = GetTile(tile);
    if (rec == nullptr) return;
    rec->fMarker = static_cast<TTileMarker>(marker);
    TWorldHooks& hooks = WorldHooks();
    if (!hooks.MapViewOpen()) return;
    // The tile's cached image is redrawn first: centring alone would show it as it was.
    hooks.ShowMapTile(tile);
    hooks.CentreMapView(tile);
}

// ---- Tile art ------------------------------------------------------------------------------

int TMapMgr::TerrainArtFrame(int tile) const {
    const TileRec* rec = GetTile(tile);
    const int variant = VariantOf(rec);
    if (variant < 0) return 0;
    if (variant == kVariantMountains && rec->fArtVariant == 1) return kMountainAltFrame;
    return kTerrainFrame[static_cast<size_t>(variant)];
}

int TMapMgr::TerrainArtFrameAlt(int tile) const {
    const TileRec* rec = GetTile(tile);
    if (rec == nullptr) return 0;
    if (rec->fEdgeSides != 0) return kSeaFrame;
    return rec->fArtVariant < kArtVariantCount ? kSeaDecorationFrame[rec->fArtVariant] : 0;
}

int TMapMgr::JoinArtFrame(int tile) const {
    const TileRec* rec = GetTile(tile);
    const int variant = VariantOf(rec);
    if (variant < 0 || rec->fArtVariant >= kArtVariantCount) return 0;
    return kJoinFrame[static_cast<size_t>(variant)][rec->fArtVariant];
}

int TMapMgr::CoastArtFrame(int tile) const {
    const TileRec* rec = GetTile(tile);
    const int variant = VariantOf(rec);
    if (variant < 0 || rec->fArtVariant >= kCoastFrame[0].size()) return 0;
    return kCoastFrame[static_cast<size_t>(variant)][rec->fArtVariant];
}

int TMapMgr::CornerSides(int corner) {
    if (corner < 1 || corner > 6) return 0;
    const auto& sides = kCornerSides[static_cast<std::size_t>(corner - 1)];
    return sides[0] | sides[1];
}

int TMapMgr::CoastCornerArtFrame(int coastBits, int corner, bool joined) const {
    const int pattern = CornerPattern(coastBits, corner);
    if (pattern == 0) return 0;
    return (joined ? kCoastCornerSurfFrame : kCoastCornerFrame)[static_cast<std::size_t>(pattern - 1)];
}

int TMapMgr::RiverMouthArtFrame(int coastBits, int corner, int riverCode) const {
    const int pattern = CornerPattern(coastBits, corner);
    if (pattern == 0) return 0;
    if (riverCode == 53 || riverCode == 57) return kRiverMouthAltFrame;
    return kRiverMouthFrame[static_cast<std::size_t>(pattern - 1)];
}

// ---- Rails ---------------------------------------------------------------------------------

int TMapMgr::RailPiece(int pattern, int position) const {
    if (position == 0) return pattern;
    if (position < 0 || position >= kRailPositions) return 0;
    const bool a = (pattern >> ((position + 4) % kHexDirectionCount) & 1) != 0;
    const bool b = (pattern >> (position - 1) & 1) != 0;
    if (a && b) return 1;
    if (!a && !b) return 0;
    // One of the two: which piece depends on the side and on the position's parity.
    const bool odd = position % 2 == 1;
    return a == odd ? 3 : 2;
}

int TMapMgr::RailArtOffset(int pattern, int position, bool flag) const {
    const int piece = RailPiece(pattern, position);
    if (piece == 0) return 0;
    return piece * kTileArt + (flag ? kRailBaseFlagged : kRailBase);
}

int TMapMgr::RailArtOffsetAlt(int pattern, int position, int code) const {
    const int piece = RailPiece(pattern, position);
    if (piece == 0) return 0;
    bool straight = false;
    for (const int c : kStraightRailCodes) straight = straight || c == code;
    return piece * kTileArt + (piece == 1 && straight ? kRailBaseAltStraight : kRailBaseAlt);
}

// ---- Sites, forts, colours, units and labels ---------------------------------------------------

int TMapMgr::CitySpriteOffset(int tile) const {
    const TileRec* rec = GetTile(tile);
    if (rec == nullptr) return 0;
    if ((rec->fSite & kSiteNationalCapital) != 0) return kNationalCityFrame;
    if ((rec->fSite & kSiteProvinceCapital) == 0) return 0;
    const ProvinceRec* province = GetProvince(rec->fProvince);
    if (province == nullptr || province->fTownLevel >= kCityFrameByTownLevel.size()) return 0;
    return kCityFrameByTownLevel[province->fTownLevel];
}

int TMapMgr::PortSpriteOffset(int tile) {
    const TileRec* rec = GetTile(tile);
    if (rec == nullptr) return 0;
    const bool port = (rec->fSite & kSitePort) != 0;
    const bool depot = (rec->fSite & kSiteDepot) != 0;
    if (port) return depot ? kPortDepotFrame : kPortFrame;
    if (!depot) return 0;
    const TTown* town = FindTown(tile);
    return town == nullptr || town->IsConnected() ? kConnectedDepotFrame : kDepotFrame;
}

int TMapMgr::FortSpriteOffset(int level) const { return (level + kFortFirstCell) * kTileArt; }

int TMapMgr::ScaledBy36(int n) const { return n * 36; }

int TMapMgr::CountryColorBase(int country) const {
    return IsGreatPowerId(country) ? kColorsPerPower * country : kMinorColorBase;
}

int TMapMgr::UnitSpriteOffset(int kindOrType, bool military, bool working) const {
    if (military) return kMilitarySprite;
    if (kindOrType < 0 || kindOrType >= static_cast<int>(kCivilianSpriteSlot.size())) return 0;
    return kCivilianSpriteSlot[static_cast<size_t>(kindOrType)] * kTileArt + (working ? 0 : kIdleCivilianSprites);
}

int TMapMgr::UnitSpriteOffsetOf(const TUnit& unit) const {
    const auto* civilian = dynamic_cast<const TCivUnit*>(&unit);
    return UnitSpriteOffset(unit.Type(), unit.IsMilitary(), civilian != nullptr && civilian->IsWorking());
}

int TMapMgr::ScaledBy16(int n) const { return static_cast<std::int8_t>(n) * 16; }

int TMapMgr::SiteLabelSpriteOffset(int tile) const {
    const TileRec* rec = GetTile(tile);
    if (rec == nullptr) return 0;
    const int owner = rec->fOwner;
    const bool power = IsGreatPowerId(owner);
    if ((rec->fSite & kSiteNationalCapital) != 0)
        return power ? (owner + kPowerCapitalLabelCell) * kLabelCell : kMinorCapitalLabel;
    if ((rec->fSite & kSiteCapitalCity) != 0)
        return power ? owner * kPowerCityLabelStep + kPowerCityLabelBase : kMinorCityLabel;
    if ((rec->fSite & kSitePort) != 0) return power ? (owner + kPowerPortLabelCell) * kLabelCell : kMinorPortLabel;
    return 0;
}
