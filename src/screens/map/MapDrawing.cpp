// How the close-up map paints itself: the tile cache, the layers of one tile image, the
// piece copiers, the markers, the border line art and the sea-zone boundaries.

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>

#include "framework/Animation.h"
#include "framework/Animator.h"
#include "framework/WorldMaker.h"
#include "gfx/PaletteRoles.h"
#include "gfx/PortDC.h"
#include "gfx/QuickDraw.h"
#include "port/pixel/Draw.h"
#include "map/HexGeometry.h"
#include "map/MapMgr.h"
#include "map/Ocean.h"
#include "map/Unit.h"
#include "map/WorldHooks.h"
#include "screens/MacViewMgr.h"
#include "screens/ViewMgr.h"
#include "screens/map/MapDialog.h"

namespace {

constexpr int kTile = TMapDialog::kTile;
constexpr int kColumns = HexGrid::kColumns;
constexpr int kRows = HexGrid::kRows;
constexpr std::uint8_t kNoSlot = 255;
constexpr std::uint8_t kKey = 16;

pixel::Surface SurfaceOf(GWorldPtr world) {
    if (world == nullptr || world->portBits.baseAddr == nullptr) return {};
    const Rect& b = world->portBits.bounds;
    return pixel::Surface(world->portBits.baseAddr, b.right - b.left, b.bottom - b.top, 8, false,
                          world->portBits.rowBytes);
}


bool IsMineral(int commodity) {
    return commodity == 3 || commodity == 4 || commodity == 6 || commodity == 21 || commodity == 22;
}

// River codes 11..26 (after folding 27..42 and the springs 43..50 down by 16) are tile
// sprites 0..23; rails 24..29 and surveyed rails 30..35, one per direction.
constexpr int kFirstRiverCode = 11;
// Orders above this are timed jobs.
constexpr int kLastUntimedOrder = 4;
// The prospected mark in the small-icon strip and livestock's commodity number.
constexpr int kProspectedMarkX = 240;
constexpr int kLivestock = 20;
constexpr int kRiverSprites = 24;
constexpr int kFirstRailSprite = 24;
constexpr int kFirstPendingRailSprite = 30;
// The site sheet holds each civilian's figure at work, then the same figures lit (576 pixels
// further right), then the idle figures, which have no lit pieces of their own.
constexpr int kLitFigureShift = 576;
// Another country's civilian carries its swatch, framed in the usual back colour.
constexpr int kSwatchLeft = 29;
constexpr int kSwatchTop = 57;
constexpr int kSwatchWidth = 7;
constexpr int kSwatchHeight = 5;

// Whether corner 1..6 of a sea tile is where its river (a mouth code) meets the sea.
bool IsRiverMouthAt(int code, int corner) {
    switch (corner) {
    case 2: return code == 0x33 || code == 0x34;
    case 3: return code == 0x35 || code == 0x36;
    case 4: return code == 0x36 || code == 0x37;
    case 5: return code == 0x37 || code == 0x39;
    case 6: return code == 0x38 || code == 0x3A;
    default: return false;
    }
}

bool IsTownSite(const TileRec* rec) { return rec != nullptr && (rec->fSite & (kSiteNationalCapital | kSiteProvinceCapital)) != 0; }

// A country's border colour: its own for a great power, 53 for every minor.
std::uint8_t CountryColour(int country) {
    const int id = country >= 0 && country <= kLastGreatPower ? country : 53;
    return static_cast<std::uint8_t>(TViewMgr::NationColorIndex(static_cast<std::int16_t>(id)));
}

// Copies srcRect of `from` to (dx, dy) of `to`, row by row through the pixel layer's blit,
// only where the destination lies inside `within`; keyed pixels are left out when `key` is
// 0..255.
void BlitWithin(const pixel::Surface& to, int dx, int dy, const pixel::Surface& from, const pixel::Rect& srcRect,
                const pixel::Rect& within, int key) {
    const pixel::Rect target = pixel::Rect::FromSize(dx, dy, srcRect.width(), srcRect.height()).intersect(within);
    if (target.isEmpty()) return;
    const pixel::Rect source = pixel::Rect::FromSize(srcRect.left + (target.left - dx), srcRect.top + (target.top - dy),
                                                     target.width(), target.height());
    pixel::Blit(to, target.left, target.top, from, source, key);
}

void PenLine(const std::initializer_list<std::pair<int, int>>& points, int left, int top) {
    bool first = true;
    for (const auto& [x, y] : points) {
        if (first) {
            MoveTo(static_cast<short>(left + x), static_cast<short>(top + y));
            first = false;
        } else {
            LineTo(static_cast<short>(left + x), static_cast<short>(top + y));
        }
    }
}

// The left edge of the strip slot holding the strip column x.
int SlotLeft(int x) { return x - ((x % kTile) + kTile) % kTile; }

// The 64 by 64 figure at x `sx` of the sheet, lit: every pixel of the figure at its edge (beside
// a transparent pixel or the piece's border) takes the lit colour, as the lit figures of the
// sheet outline theirs; an empty picture when the sheet has no such piece.
pixel::SurfaceBuffer LitFigure(const pixel::Surface& sheet, int sx) {
    if (!sheet.isValid() || sx < 0 || sx + kTile > sheet.width() || sheet.height() < kTile) return {};
    pixel::SurfaceBuffer lit(kTile, kTile, 8, true);
    const pixel::Surface out = lit.surface();
    const auto keyed = [&](int x, int y) {
        return x < 0 || y < 0 || x >= kTile || y >= kTile || sheet.pixel(sx + x, y) == kKey;
    };
    for (int y = 0; y < kTile; ++y)
        for (int x = 0; x < kTile; ++x) {
            const std::uint8_t p = sheet.pixel(sx + x, y);
            const bool edge = p != kKey && (keyed(x - 1, y) || keyed(x + 1, y) || keyed(x, y - 1) || keyed(x, y + 1));
            out.setPixel(x, y, edge ? gfx::palette_roles::kLitFigure : p);
        }
    return lit;
}

} // namespace

pixel::Surface WorldPixels(GWorldPtr world) { return SurfaceOf(world); }

// ---- the piece copiers ---------------------------------------------------------------------------

bool PieceRegionRow(PieceRegion region, int y, int& first, int& last) {
    const int k = y - 32;
    const auto rows = [&](int from, int to) { return y >= from && y <= to; };
    switch (region) {
    case PieceRegion::kWholeTile: first = 0, last = 63; return rows(0, 63);
    case PieceRegion::kWedge0: first = 32, last = 63 - y; return rows(0, 31);
    case PieceRegion::kWedge1:
        first = y <= 31 ? 64 - y : y + 1, last = 63;
        return rows(1, 62);
    case PieceRegion::kWedge2: first = 32, last = y; return rows(32, 63);
    case PieceRegion::kWedge3: first = 63 - y, last = 31; return rows(32, 63);
    case PieceRegion::kWedge4: first = 0, last = std::min(y, 63 - y); return rows(0, 63);
    case PieceRegion::kWedge5: first = y + 1, last = 31; return rows(0, 30);
    case PieceRegion::kCorner1: first = 16 + y / 2, last = 47 - y / 2; return rows(0, 31);
    case PieceRegion::kCorner2: first = 47 - y / 2, last = 63; return rows(0, 31);
    case PieceRegion::kCorner3:
        first = 35 + 4 * (k / 8) + ((k % 4 == 2 || k % 4 == 3) ? 1 : 0), last = 63;
        return rows(32, 63);
    case PieceRegion::kCorner4: first = 31 - k / 2, last = 47 + ((k / 2 + 1) % 4); return rows(32, 63);
    case PieceRegion::kCorner5: first = 0, last = 30 - k / 2; return rows(32, 63);
    case PieceRegion::kCorner6: first = 0, last = 16 + y / 2; return rows(0, 31);
    }
    return false;
}

void CopyPiece(PieceRegion region, const pixel::Surface& source, int sx, int sy, const pixel::Surface& dest, int dx,
               int dy) {
    if (!source.isValid() || !dest.isValid()) return;
    // The piece's columns and rows that lie inside both surfaces.
    const int columnsFrom = std::max({0, -sx, -dx});
    const int columnsTo = std::min({kTile, source.width() - sx, dest.width() - dx});
    const int rowsFrom = std::max({0, -sy, -dy});
    const int rowsTo = std::min({kTile, source.height() - sy, dest.height() - dy});
    for (int y = rowsFrom; y < rowsTo; ++y) {
        int first = 0;
        int last = -1;
        if (!PieceRegionRow(region, y, first, last)) continue;
        const int fromY = sy + y;
        const int toY = dy + y;
        // The row's columns of the region within both surfaces, copied in one move.
        const int begin = std::max(first, columnsFrom);
        const int end = std::min(last + 1, columnsTo);
        if (begin >= end) continue;
        std::memmove(dest.imageRow(toY) + dx + begin, source.imageRow(fromY) + sx + begin,
                     static_cast<std::size_t>(end - begin));
    }
}

// ---- pieces -------------------------------------------------------------------------------------

pixel::Surface TMapDialog::Strip() const { return SurfaceOf(fStripWorld); }

void TMapDialog::PutPiece(GWorldPtr sheet, int sx, int sy, int width, int height, int left, int top,
                          bool transparent) {
    const pixel::Surface from = SurfaceOf(sheet);
    const pixel::Surface to = Strip();
    if (!from.isValid() || !to.isValid()) return;
    // A piece never spills out of its slot.
    BlitWithin(to, left, top, from, pixel::Rect::FromSize(sx, sy, width, height),
               pixel::Rect::FromSize(SlotLeft(left), 0, kTile, to.height()), transparent ? kKey : pixel::kNoKey);
}

void TMapDialog::DrawSprite(int index, int left) {
    if (gMacViewMgr == nullptr || fStripWorld == nullptr) return;
    // The strip is one slot high: the sprite's first memory row is the strip's.
    gMacViewMgr->DrawTileSprite(fStripWorld->portBits, index, left, 0);
}

void TMapDialog::PutPieceOnScreen(GWorldPtr sheet, int sx, int sy, int width, int height, int x, int y) {
    BlitOnScreen(x + fGlobalOrigin.h, y + fGlobalOrigin.v, SurfaceOf(sheet), pixel::Rect::FromSize(sx, sy, width, height),
                 kKey);
}

void TMapDialog::RestoreTileOnScreen(std::int16_t tile) {
    // A borrowed strip holds another view's pictures, not tiles.
    if (fStripBorrowed != 0) return;
    const TileRec* rec = gMapMgr ? gMapMgr->GetTile(tile) : nullptr;
    const pixel::Surface strip = Strip();
    if (rec == nullptr || rec->fLabel >= kCacheSlots || !strip.isValid()) return;
    const Rect square = TileSquare(tile);
    BlitOnScreen(square.left + fGlobalOrigin.h, square.top + fGlobalOrigin.v, strip,
                 pixel::Rect::FromSize(rec->fLabel * kTile, 0, kTile, kTile), pixel::kNoKey);
}

// ---- markers ---------------------------------------------------------------------------------------

void TMapDialog::DrawCivilianMarker(TCivUnit* unit, std::int16_t top, std::int16_t left, std::int16_t highlight,
                                    std::int16_t tile) {
    if (unit == nullptr || gMapMgr == nullptr) return;
    if (highlight != 0 && fBlinkPhase == 0) {
        RestoreTileOnScreen(tile);
        if (fCursorId != kMapCursorArrow && fCursorId != kMapCursorNotAllowed && fHoverTile == tile) {
            FrameOnScreen(TileSquare(tile), static_cast<std::uint8_t>(TViewMgr::NationColorIndex(kFrameColour)));
        }
        return;
    }
    // A civilian of this machine's power at a timed job works on the map as an animation.
    if (unit->Owner() == LocalGreatPower() && unit->Order() > kLastUntimedOrder) {
        if (gAnimator != nullptr && gAnimator->FindAnimation(CivilianAnimationKey(tile)) == nullptr) {
            auto* animation = new TCivAnimation2();
            animation->Init(this, TileSquare(tile), unit->Kind(), CivilianAnimationKey(tile));
            gAnimator->AddAnimation(animation);
        }
        return;
    }
    GWorldPtr sites = gMacViewMgr ? gMacViewMgr->fTileArtWorld2 : nullptr;
    const int offset = gMapMgr->UnitSpriteOffsetOf(*unit);
    if (highlight != 0) {
        // The blink's lit phase shows the civilian's own figure lit: a figure at work has its
        // lit piece in the sheet; an idle one (as every selected civilian is) is lit here, since
        // the pieces beyond the idle figures are towns, ports and forts.
        if (unit->IsWorking()) {
            PutPieceOnScreen(sites, offset + kLitFigureShift, 0, kTile, kTile, left, top);
        } else {
            const pixel::SurfaceBuffer lit = LitFigure(SurfaceOf(sites), offset);
            BlitOnScreen(left + fGlobalOrigin.h, top + fGlobalOrigin.v, lit.surface(),
                         pixel::Rect::FromSize(0, 0, kTile, kTile), kKey);
        }
        return;
    }
    PutPiece(sites, offset, 0, kTile, kTile, left, top, true);
    if (unit->Owner() != LocalGreatPower()) {
        GWorldPtr swatches = gMacViewMgr ? gMacViewMgr->fStrip580 : nullptr;
        const int owner = unit->Owner() <= kLastGreatPower ? unit->Owner() : 7;
        const int x = left + kSwatchLeft, y = top + kSwatchTop;
        PutPiece(swatches, owner * kSwatchWidth, 0, kSwatchWidth, kSwatchHeight, x, y, false);
        const pixel::Surface strip = Strip();
        if (strip.isValid()) {
            pixel::DrawContext dc(strip);
            dc.setClip(pixel::Region(pixel::Rect::FromSize(SlotLeft(left), 0, kTile, strip.height())));
            dc.frameRect(pixel::Rect::FromSize(x - 1, y - 1, kSwatchWidth + 2, kSwatchHeight + 2),
                         gfx::palette_roles::kBack);
        }
    }
}

void TMapDialog::DrawArmyMarker(std::int16_t tile, const Rect& square, std::int16_t highlight) {
    const TileRec* rec = gMapMgr ? gMapMgr->GetTile(tile) : nullptr;
    TMilitaryUnit* units = rec ? gMapMgr->FirstUnitInProvince(rec->fProvince) : nullptr;
    if (units == nullptr) return;
    if (highlight != 0 && fBlinkPhase == 0) {
        RestoreTileOnScreen(tile);
        return;
    }
    int count = 0;
    for (TMilitaryUnit* u = units; u != nullptr; u = u->NextInProvince()) {
        const int type = u->Type();
        if (type != 0 && type != 8 && type != 16) ++count;
    }
    const int sizeClass = count == 0 ? 0 : count <= 5 ? 1 : count <= 10 ? 2 : 3;
    const int figure = gMapMgr->ScaledBy36(sizeClass) + (highlight != 0 && fBlinkPhase == 1 ? 18 : 0);
    GWorldPtr figures = gMacViewMgr ? gMacViewMgr->fStrip570 : nullptr;
    GWorldPtr swatches = gMacViewMgr ? gMacViewMgr->fStrip580 : nullptr;
    const int owner = rec->fOwner <= kLastGreatPower ? rec->fOwner : 7;
    if (highlight != 0) {
        PutPieceOnScreen(figures, figure, 0, 18, 38, square.left, square.top);
        PutPieceOnScreen(swatches, owner * 7, 0, 7, 5, square.left + 7, square.top + 2);
    } else if (GetSuperView() != nullptr) {
        PutPiece(figures, figure, 0, 18, 38, square.left, square.bottom - 38, true);
        PutPiece(swatches, owner * 7, 0, 7, 5, square.left + 7, square.bottom - 7, false);
    } else {
        PutPiece(figures, figure, 0, 18, 38, square.left, square.top, true);
        PutPiece(swatches, owner * 7, 0, 7, 5, square.left + 7, square.top + 2, false);
    }
}

void TMapDialog::DrawFleetMarker(std::int16_t tile, const Rect& square, std::int16_t highlight) {
    const TileRec* rec = gMapMgr ? gMapMgr->GetTile(tile) : nullptr;
    if (rec == nullptr || rec->fMarker < 0 || rec->fMarker > 18) return;
    if (highlight != 0 && fBlinkPhase == 0) {
        RestoreTileOnScreen(tile);
        return;
    }
    GWorldPtr markers = gMacViewMgr ? gMacViewMgr->fStrip1382 : nullptr;
    const int piece = (rec->fMarker + (highlight != 0 && fBlinkPhase == 1 ? 1 : 0)) * kTile;
    if (highlight != 0) {
        PutPieceOnScreen(markers, piece, 0, kTile, kTile, square.left, square.top);
    } else {
        PutPiece(markers, piece, 0, kTile, kTile, square.left, square.top, true);
    }
}

// ---- one tile --------------------------------------------------------------------------------------

void DrawTileGround(std::int16_t tile, const pixel::Surface& terrainArt, const pixel::Surface& dest, int left, int top) {
    const TileRec* rec = gMapMgr ? gMapMgr->GetTile(tile) : nullptr;
    if (rec == nullptr || !terrainArt.isValid() || !dest.isValid()) return;
    const bool sea = rec->fTerrain == kTerrainSea;

    // 1. The base.
    const int base = sea ? gMapMgr->TerrainArtFrameAlt(tile) : gMapMgr->TerrainArtFrame(tile);
    CopyPiece(PieceRegion::kWholeTile, terrainArt, base, 0, dest, left, top);

    // 2. Joins and coasts of land, by wedge.
    if (!sea) {
        for (int d = 0; d < 6; ++d) {
            int frame = 0;
            if (rec->fSameVariantSides & (1u << d)) {
                frame = gMapMgr->JoinArtFrame(tile);
            } else if ((rec->fCoastSides & (1u << d)) && rec->fTerrain != kTerrainDesert) {
                frame = gMapMgr->CoastArtFrame(tile);
            }
            if (frame != 0)
                CopyPiece(static_cast<PieceRegion>(static_cast<int>(PieceRegion::kWedge0) + d), terrainArt, frame, 0,
                          dest, left, top);
        }
    }

    // 3. The shore of a sea tile, corner by corner (a river's mouth where one meets the sea).
    if (sea && rec->fEdgeSides != 0) {
        for (int corner = 1; corner <= 6; ++corner) {
            if ((rec->fEdgeSides & TMapMgr::CornerSides(corner)) == 0) continue;
            const bool surf = (rec->fArtVariant & (1u << (corner - 1))) != 0;
            const int frame = IsRiverMouthAt(rec->fRiver, corner)
                                  ? gMapMgr->RiverMouthArtFrame(rec->fEdgeSides, corner, rec->fRiver)
                                  : gMapMgr->CoastCornerArtFrame(rec->fEdgeSides, corner, surf);
            if (frame != 0)
                CopyPiece(static_cast<PieceRegion>(static_cast<int>(PieceRegion::kCorner1) + corner - 1), terrainArt,
                          frame, 0, dest, left, top);
        }
    }
}

void TMapDialog::DrawTile(std::int16_t tile, std::int16_t top, std::int16_t left) {
    TileRec* rec = gMapMgr ? gMapMgr->GetTile(tile) : nullptr;
    const pixel::Surface strip = Strip();
    if (rec == nullptr || !strip.isValid()) return;
    const bool sea = rec->fTerrain == kTerrainSea;
    GWorldPtr terrain = gMacViewMgr ? gMacViewMgr->fTileArtWorld : nullptr;
    GWorldPtr sites = gMacViewMgr ? gMacViewMgr->fTileArtWorld2 : nullptr;
    const pixel::Surface terrainArt = SurfaceOf(terrain);

    // 1 to 3. The base, the joins and coasts of land, the shore of the sea.
    DrawTileGround(tile, terrainArt, strip, left, top);

    // 3. Elsewhere than on the sea, the river's course.
    if (!sea && rec->fRiver != 0) {
        int code = rec->fRiver;
        if (code > 26) code -= 16;
        if (code >= kFirstRiverCode && code < kFirstRiverCode + kRiverSprites) DrawSprite(code - kFirstRiverCode, left);
    }

    // 4, 5. Borders, drawn with the pen into the strip.
    DrawInWorld(fStripWorld, [&] {
        PenNormal();
        if (rec->fCountryBorders != 0) {
            if (!sea) {
                PenSize(2, 2);
                DrawCountryBorders(rec->fCountryBorders, left, top, tile);
            } else if (rec->fEdgeSides != 0) {
                DrawCoastBorders(left, top, tile);
            }
            PenSize(1, 1);
            RGBForeColor(0x01000000u | 255u);
        }
        if (!sea && rec->fProvinceBorders != 0) DrawProvinceBorders(rec->fProvinceBorders, left, top, tile);
        PenNormal();
        RGBForeColor(0x01000000u | 255u);
    });

    // 6. Rails, built or surveyed.
    for (int d = 0; d < 6; ++d) {
        if ((rec->fRailLinks & (1u << d)) != 0) {
            DrawSprite(kFirstRailSprite + d, left);
        } else if ((rec->fPendingRail & (1u << d)) != 0) {
            DrawSprite(kFirstPendingRailSprite + d, left);
        }
    }

    const bool town = IsTownSite(rec);
    const int owner = rec->fOwner;
    // 7. The town.
    if (town && MapScreen().Mode() != kMapModeCitySite) {
        const int city = gMapMgr->CitySpriteOffset(tile);
        if (city != 0) PutPiece(sites, city, 0, kTile, kTile, left, top, true);
    }
    // 8. Port or depot away from the national capital.
    if ((rec->fSite & (kSitePort | kSiteDepot)) != 0 && (rec->fSite & kSiteNationalCapital) == 0) {
        const int port = gMapMgr->PortSpriteOffset(tile);
        if (port != 0) PutPiece(sites, port, 0, kTile, kTile, left, top, true);
    }
    // 9. The garrison and forts of a town; 10. the specials elsewhere.
    if (town) {
        DrawArmyMarker(tile, Rect{left, top, left + kTile, top + kTile}, 0);
        const ProvinceRec* province = gMapMgr->GetProvince(rec->fProvince);
        if (province != nullptr && province->fForts > 0)
            PutPiece(sites, gMapMgr->FortSpriteOffset(province->fForts - 1), 0, kTile, kTile, left, top, true);
    } else {
        DrawSpecials(tile, left, top);
    }
    // 11. Names of the towns above.
    DrawTownNames(tile, left, top);
    // 12. Markers and civilians.
    GWorldPtr markers = gMacViewMgr ? gMacViewMgr->fStrip1382 : nullptr;
    if (!sea) {
        if (rec->fMarker == 0 || rec->fMarker == 1) PutPiece(markers, rec->fMarker * kTile, 0, kTile, kTile, left, top, true);
        const std::int16_t local = LocalGreatPower();
        TCivUnit* shown = gMapMgr->FindCivUnitOf(tile, local);
        if (shown == nullptr) shown = rec->fCivilians;
        if (shown != nullptr && (owner == local || (owner >= kFirstMinorNation && owner <= kLastCountry)))
            DrawCivilianMarker(shown, top, left, 0, tile);
    } else if (rec->fMarker >= 0 && rec->fMarker <= 17) {
        PutPiece(markers, rec->fMarker * kTile, 0, kTile, kTile, left, top, true);
    }
}

void TMapDialog::DrawSpecials(std::int16_t tile, int left, int top) {
    const TileRec* rec = gMapMgr->GetTile(tile);
    if (gMacViewMgr == nullptr || rec == nullptr) return;
    PixMapRecord bits = fStripWorld->portBits;
    const std::int16_t local = LocalGreatPower();
    // Prospected by this machine's power, or every mineral shown on the terrain that can
    // hold one.
    const bool showAll = gMapMgr->fShowAllMinerals != 0 &&
                         (rec->fTerrain == kTerrainHills || rec->fTerrain == kTerrainMountains ||
                          rec->fTerrain == kTerrainSwamp || rec->fTerrain == kTerrainDesert);
    const bool prospected =
        showAll || (local >= 0 && local <= kLastGreatPower && (rec->fProspectedBy & (1u << local)) != 0);
    const int mineLevel = gMapMgr->GetDevelopmentLevel(tile, TMapMgr::kMineClass);
    const int farmLevel = gMapMgr->GetDevelopmentLevel(tile, TMapMgr::kFarmClass);
    const int first = rec->fSpecials[0];
    if (first != kNoSpecial && IsMineral(first)) {
        if (mineLevel != 0) {
            gMacViewMgr->DrawIcon(bits, first, mineLevel, left + 2, top + 2);
        } else if (prospected) {
            gMacViewMgr->DrawIcon(bits, first, 1, left, top);
        }
    } else {
        if (first != kNoSpecial && farmLevel != 0) gMacViewMgr->DrawIcon(bits, first, farmLevel, left + 27, top + 2);
        // Those who look for minerals see which tiles were prospected.
        const TCivUnit* selected = Managers().SelectedCivilian();
        const int kind = selected != nullptr ? selected->Kind() : -1;
        if (prospected && (kind == kMinerKind || kind == kProspectorKind || kind == kDeveloperKind))
            PutPiece(gMacViewMgr->fSmallIconStrip, kProspectedMarkX, 0, 20, 20, left + 5, top + 12, true);
    }
    const int second = rec->fSpecials[1];
    if (second == 3 || second == 4 || second == 21 || second == 22) {
        if (mineLevel != 0) {
            gMacViewMgr->DrawIcon(bits, second, mineLevel, left + 2, top + 28);
        } else if (prospected) {
            gMacViewMgr->DrawIcon(bits, second, 1, left, top + 28);
        }
    }
    // Livestock beside a worked coal or iron mine shows its own (farm) level.
    if (second == kLivestock && (first == 3 || first == 4) && mineLevel != 0 && farmLevel != 0)
        gMacViewMgr->DrawIcon(bits, kLivestock, farmLevel, left + 27, top + 28);
    // A great power's claim on a minor's land.
    if (rec->fOwner > kLastGreatPower && rec->fClaim <= kLastGreatPower)
        gMacViewMgr->DrawMapIcon(bits, rec->fClaim, left + 30, top + 20);
}

namespace {
// The town names' letters (the usual back colour) and their outline (the shadow colour).
constexpr std::uint32_t kTownNameInk = 19;
constexpr std::uint32_t kTownNameOutline = 40;
} // namespace

void TMapDialog::DrawTownNames(std::int16_t tile, int left, int top) {
    const std::array<std::int16_t, 6> near = HexNeighbours(tile);
    struct Side {
        std::int16_t town;
        int edge;
    };
    const Side sides[2] = {{near[5], left}, {near[0], left + kTile}};
    for (const Side& side : sides) {
        const TileRec* town = gMapMgr->GetTile(side.town);
        if (!IsTownSite(town)) continue;
        std::string name;
        gMapMgr->GetProvinceName(town->fProvince, name);
        if (name.empty()) continue;
        DrawInWorld(fStripWorld, [&] {
            // The name lies across this tile and its neighbour, but the slot beside this one
            // in the strip holds some other tile: only this tile's half is drawn here (the
            // neighbour draws the other half into its own slot).
            CDC* dc = GetCurrentDC();
            std::optional<pixel::Region> saved;
            if (dc) {
                if (const pixel::Region* clip = dc->GetClipRgn()) saved = *clip;
                dc->IntersectClipRect(Rect::FromSize(left, top, kTile, kTile));
            }
            TextFont(3);
            TextSize(9);
            TextFace(0);
            const int width = StringWidth(name);
            int x = side.edge - width / 2;
            if ((town->fSite & kSiteNationalCapital) == 0) x -= 10;
            // A dark outline all round the pale letters, so the name reads on every kind of
            // land, pale or dark, and over the sea.
            RGBForeColor(0x01000000u | kTownNameOutline);
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    if (dx == 0 && dy == 0) continue;
                    MoveTo(static_cast<short>(x + dx), static_cast<short>(top + 9 + dy));
                    DrawString(name);
                }
            MoveTo(static_cast<short>(x + 1), static_cast<short>(top + 11));
            DrawString(name);
            RGBForeColor(0x01000000u | kTownNameInk);
            MoveTo(static_cast<short>(x), static_cast<short>(top + 9));
            DrawString(name);
            RGBForeColor(0x01000000u | 255u);
            if (dc) dc->SelectClipRgn(saved ? &*saved : nullptr);
        });
    }
}

// ---- borders --------------------------------------------------------------------------------------

namespace {

// The polylines of the border segments (variant 0, 1, 2), relative to the tile's corner.
void SegmentLine(int segment, int variant, int left, int top) {
    switch (segment * 3 + variant) {
    case 0: PenLine({{24, 0}, {32, 9}, {38, 6}, {44, 8}}, left, top); break;
    case 1: PenLine({{22, 0}, {30, 10}, {38, 8}, {44, 10}}, left, top); break;
    case 2: PenLine({{26, 0}, {34, 6}, {38, 4}, {44, 6}}, left, top); break;
    case 3: PenLine({{44, 8}, {54, 13}, {52, 20}, {58, 25}, {56, 32}}, left, top); break;
    case 4: PenLine({{44, 10}, {52, 15}, {49, 20}, {56, 25}, {54, 32}}, left, top); break;
    case 5: PenLine({{44, 6}, {55, 11}, {54, 19}, {60, 25}, {58, 32}}, left, top); break;
    case 6: PenLine({{56, 0}, {54, 9}, {58, 18}, {54, 25}, {56, 32}}, left, top); break;
    case 7: PenLine({{54, 0}, {52, 9}, {56, 18}, {52, 25}, {54, 32}}, left, top); break;
    case 8: PenLine({{58, 0}, {56, 9}, {60, 18}, {56, 25}, {58, 32}}, left, top); break;
    case 9: PenLine({{44, 8}, {56, 0}}, left, top); break;
    case 10: PenLine({{44, 10}, {57, 0}}, left, top); break;
    case 11: PenLine({{44, 5}, {55, -3}}, left, top); break;
    case 15: PenLine({{44, 56}, {57, 64}}, left, top); break;
    case 16: PenLine({{44, 54}, {57, 62}}, left, top); break;
    case 17: PenLine({{44, 58}, {58, 66}}, left, top); break;
    case 18: PenLine({{56, 32}, {54, 41}, {58, 50}, {54, 57}, {56, 64}}, left, top); break;
    case 19: PenLine({{54, 32}, {52, 41}, {56, 50}, {52, 57}, {54, 64}}, left, top); break;
    case 20: PenLine({{58, 32}, {56, 41}, {60, 50}, {56, 57}, {58, 64}}, left, top); break;
    case 21: PenLine({{44, 56}, {54, 51}, {52, 44}, {58, 39}, {56, 32}}, left, top); break;
    case 22: PenLine({{44, 54}, {52, 49}, {48, 44}, {55, 39}, {54, 32}}, left, top); break;
    case 23: PenLine({{44, 58}, {55, 53}, {54, 45}, {60, 39}, {58, 32}}, left, top); break;
    case 27: PenLine({{24, 64}, {26, 59}, {36, 54}, {42, 56}, {44, 56}}, left, top); break;
    case 28: PenLine({{22, 63}, {24, 57}, {36, 51}, {42, 54}, {44, 54}}, left, top); break;
    case 29: PenLine({{26, 64}, {28, 59}, {36, 56}, {42, 58}, {44, 58}}, left, top); break;
    default: break;
    }
}

// The five rules shared by country and province borders: calls draw(segment, direction of
// the neighbour named). `near` is the tile's six neighbours, asked once by the caller.
template <class Draw>
void BorderRules(std::uint8_t bits, std::int16_t tile, const std::array<std::int16_t, 6>& near, Draw&& draw) {
    enum { kNE = 0, kE = 1, kSE = 2, kSW = 3, kW = 4, kNW = 5 };
    if (bits & 2) {
        if (bits & 1) {
            draw(1, kE);
            if (bits & 0x40) draw(3, kNE);
        } else {
            draw(2, kE);
        }
        if (bits & 4) {
            draw(7, kSE);
            if (bits & 0x80) draw(5, kSE);
        } else {
            draw(6, kE);
        }
    }
    if (bits & 1) {
        draw(0, kNE);
        if ((bits & 2) == 0) draw(3, kNE);
    }
    if (bits & 4) {
        draw(9, kSE);
        if ((bits & 2) == 0) draw(5, kSE);
    }
    const TileRec* rec = gMapMgr->GetTile(tile);
    if (rec != nullptr && rec->fTerrain != kTerrainSea && (bits & 2) == 0) {
        const auto isSea = [](std::int16_t t) {
            const TileRec* r = gMapMgr->GetTile(t);
            return r != nullptr && r->fTerrain == kTerrainSea;
        };
        if (isSea(near[kNE]) && (bits & 0x20)) {
            draw(0, kNW);
            draw(3, kNW);
        }
        if (isSea(near[kSE]) && (bits & 8)) {
            draw(5, kSW);
            draw(9, kSW);
        }
    }
}

int OwnerOf(std::int16_t tile) {
    const TileRec* rec = gMapMgr ? gMapMgr->GetTile(tile) : nullptr;
    return rec ? rec->fOwner : -1;
}

} // namespace

void TMapDialog::DrawCountryBorders(std::uint8_t bits, int left, int top, std::int16_t tile) {
    const std::array<std::int16_t, 6> near = HexNeighbours(tile);
    BorderRules(bits, tile, near, [&](int segment, int direction) {
        DrawBorderSegment(segment, left, top, OwnerOf(tile), OwnerOf(near[static_cast<std::size_t>(direction)]));
    });
}

void TMapDialog::DrawProvinceBorders(std::uint8_t bits, int left, int top, std::int16_t tile) {
    PenSize(1, 1);
    RGBForeColor(0x01000000u | 0u);
    BorderRules(bits, tile, HexNeighbours(tile), [&](int segment, int) { SegmentLine(segment, 0, left, top); });
}

void TMapDialog::DrawBorderSegment(int segment, int left, int top, int countryA, int countryB) {
    PenSize(2, 2);
    RGBForeColor(0x01000000u | CountryColour(countryA));
    SegmentLine(segment, 1, left, top);
    RGBForeColor(0x01000000u | CountryColour(countryB));
    SegmentLine(segment, 2, left, top);
}

void TMapDialog::DrawCoastBorders(int left, int top, std::int16_t tile) {
    enum { kNE = 0, kE = 1, kSE = 2, kSW = 3, kW = 4, kNW = 5 };
    struct Pair {
        int first, second;
        std::array<std::pair<int, int>, 3> a, b, white;
        int points;
    };
    static const Pair kPairs[] = {
        {kSW, kSE, {{{22, 64}, {22, 56}}}, {{{26, 64}, {26, 56}}}, {{{24, 64}, {24, 56}}}, 2},
        {kSE, kE, {{{54, 64}, {54, 54}, {49, 46}}}, {{{57, 64}, {57, 54}, {52, 42}}}, {{{56, 64}, {56, 54}, {51, 44}}}, 3},
        {kW, kSW, {{{22, 64}, {22, 56}}}, {{{25, 64}, {25, 56}}}, {{{24, 64}, {24, 56}}}, 2},
        {kNW, kNE, {{{22, 0}, {22, 8}}}, {{{26, 0}, {26, 8}}}, {{{24, 0}, {24, 8}}}, 2},
        {kNE, kE, {{{54, 0}, {54, 8}}}, {{{58, 0}, {58, 8}}}, {{{56, 0}, {56, 8}}}, 2},
        {kW, kNW, {{{22, 0}, {22, 8}}}, {{{26, 0}, {26, 8}}}, {{{24, 0}, {24, 8}}}, 2},
    };
    const std::array<std::int16_t, 6> near = HexNeighbours(tile);
    const auto line = [&](const std::array<std::pair<int, int>, 3>& points, int count) {
        MoveTo(static_cast<short>(left + points[0].first), static_cast<short>(top + points[0].second));
        for (int i = 1; i < count; ++i)
            LineTo(static_cast<short>(left + points[static_cast<std::size_t>(i)].first),
                   static_cast<short>(top + points[static_cast<std::size_t>(i)].second));
    };
    for (const Pair& pair : kPairs) {
        const TileRec* a = gMapMgr->GetTile(near[static_cast<std::size_t>(pair.first)]);
        const TileRec* b = gMapMgr->GetTile(near[static_cast<std::size_t>(pair.second)]);
        if (a == nullptr || b == nullptr || a->fTerrain == kTerrainSea || b->fTerrain == kTerrainSea ||
            a->fOwner == b->fOwner)
            continue;
        PenSize(2, 2);
        RGBForeColor(0x01000000u | CountryColour(a->fOwner));
        line(pair.a, pair.points);
        RGBForeColor(0x01000000u | CountryColour(b->fOwner));
        line(pair.b, pair.points);
        PenSize(1, 1);
        RGBForeColor(0x01000000u | 0u);
        line(pair.white, pair.points);
    }
    RGBForeColor(0x01000000u | 255u);
}

// ---- sea-zone boundaries ---------------------------------------------------------------------------

void TMapDialog::DrawBoundarySegment(int x1, int y1, int x2, int y2) {
    if (std::abs(x1 - x2) > kColumns) {
        if (x1 > x2) {
            x1 -= 2 * kColumns;
        } else {
            x2 -= 2 * kColumns;
        }
    }
    const bool reaches = (x1 >= 0 && x1 <= 18 && y1 >= 0 && y1 <= 8) || (x2 >= 0 && x2 <= 18 && y2 >= 0 && y2 <= 8);
    if (!reaches) return;
    // Straight into the drawing world, clipped to it.
    const auto colour = static_cast<std::uint8_t>(TViewMgr::NationColorIndex(kBoundaryColour));
    DrawLineWithEnd(pixel::DrawContext(fDrawing.surface()), pixel::Point{x1 * 32 + kMargin, y1 * 64 + kMargin},
                    pixel::Point{x2 * 32 + kMargin, y2 * 64 + kMargin}, colour);
}

void TMapDialog::DrawZoneBoundaries() {
    if (gOcean == nullptr) return;
    // Half-columns relative to the first shown one (modulo the 216 of a row), rows to the
    // top row.
    constexpr int kHalfColumns = 2 * kColumns;
    const int firstHalfColumn = fScroll.h / (kTile / 2);
    const int topRow = TopRow();
    const auto relative = [&](int x) { return ((x - firstHalfColumn) % kHalfColumns + kHalfColumns) % kHalfColumns; };
    for (const ZoneSegment& s : gOcean->fSegments)
        DrawBoundarySegment(relative(s.x1), s.y1 - topRow, relative(s.x2), s.y2 - topRow);
}

// ---- the cache and the composition -----------------------------------------------------------------

void TMapDialog::FreeSlotsOutsideWindow() {
    const int top = TopRow();
    const int left = LeftColumn() - 1;
    for (TileCacheEntry& entry : fTileCache) {
        if (entry.fInUse == 0) continue;
        const int columnOffset = ((entry.fColumn - left) % kColumns + kColumns) % kColumns;
        if (entry.fRow < top || entry.fRow > top + 8 || columnOffset > 9) {
            TileRec* rec = gMapMgr ? gMapMgr->GetTile(entry.fTile) : nullptr;
            if (rec != nullptr && rec->fLabel < kCacheSlots && &fTileCache[rec->fLabel] == &entry) rec->fLabel = kNoSlot;
            entry = TileCacheEntry{};
        }
    }
}

int TMapDialog::TakeSlot(std::int16_t tile, int row, int column, int& cursor) {
    // The search stays within the directory: from the cursor to its end, then from its start.
    int found = -1;
    for (int i = 0; i < kCacheSlots && found < 0; ++i) {
        const int slot = (cursor + i) % kCacheSlots;
        if (fTileCache[static_cast<std::size_t>(slot)].fInUse == 0) found = slot;
    }
    if (found < 0) {
        // Every entry in use: take back one whose tile is not in the update (the first one
        // outside the rows and columns shown, else the one after the cursor).
        const int top = TopRow();
        const int left = LeftColumn();
        for (int i = 0; i < kCacheSlots && found < 0; ++i) {
            const int slot = (cursor + i) % kCacheSlots;
            const TileCacheEntry& entry = fTileCache[static_cast<std::size_t>(slot)];
            const int columnOffset = ((entry.fColumn - left + 1) % kColumns + kColumns) % kColumns;
            if (entry.fRow < top || entry.fRow >= top + 7 || columnOffset > 9) found = slot;
        }
        if (found < 0) found = cursor % kCacheSlots;
    }
    cursor = (found + 1) % kCacheSlots;
    TileCacheEntry& entry = fTileCache[static_cast<std::size_t>(found)];
    if (entry.fInUse != 0) {
        TileRec* old = gMapMgr->GetTile(entry.fTile);
        if (old != nullptr && old->fLabel == found) old->fLabel = kNoSlot;
    }
    entry = TileCacheEntry{1, static_cast<std::int16_t>(row), static_cast<std::int16_t>(column), tile};
    gMapMgr->GetTile(tile)->fLabel = static_cast<std::uint8_t>(found);
    // A clean slot: the base layer covers it, but a missing sheet must not show old pixels.
    const pixel::Surface strip = Strip();
    if (strip.isValid()) {
        for (int y = 0; y < kTile; ++y) std::fill_n(strip.imageRow(y) + found * kTile, kTile, std::uint8_t{0});
    }
    DrawTile(tile, 0, static_cast<std::int16_t>(found * kTile));
    ++fCacheMisses;
    return found;
}

void TMapDialog::DrawAnimationFrame(TAnimation& animation) {
    animation.LoadFrame();
    const pixel::Surface sprite = SurfaceOf(gAnimator ? gAnimator->GetSpriteWorld() : nullptr);
    const pixel::Surface& world = fDrawing.surface();
    if (!sprite.isValid() || !world.isValid()) return;
    // The sprite world's top-left, the frame's size, keyed, at the frame's place in the
    // drawing world (and nowhere outside the frame).
    const Rect& frame = animation.GetFrameRect();
    pixel::Blit(world, frame.left + kMargin, frame.top + kMargin, sprite,
                pixel::Rect::FromSize(0, 0, frame.right - frame.left, frame.bottom - frame.top), kKey);
}

void TMapDialog::Draw(const Rect& area) {
    if (fDrawing.surface().isValid() == false || fStripWorld == nullptr) FinishCreate(0);
    const pixel::Surface strip = Strip();
    const pixel::Surface& world = fDrawing.surface();
    if (fStripBorrowed == 0 && gMapMgr != nullptr && !gMapMgr->fTiles.empty() && strip.isValid()) {
        FreeSlotsOutsideWindow();
        const int firstRow = (fScroll.v + area.top) / kTile;
        const int firstColumn = (fScroll.h + area.left + kTile / 2) / kTile - 1;
        const int lastRow = std::min((area.bottom - area.top) / kTile + firstRow + 1, kRows);
        const int lastColumn = (area.right - area.left) / kTile + firstColumn + 1;
        int cursor = 0;
        for (int row = firstRow; row < lastRow; ++row) {
            for (int c = firstColumn; c <= lastColumn; ++c) {
                const int column = ((c % kColumns) + kColumns) % kColumns;
                const auto tile = static_cast<std::int16_t>(column + row * kColumns);
                TileRec* rec = gMapMgr->GetTile(tile);
                if (rec == nullptr) continue;
                if (rec->fLabel >= kCacheSlots) TakeSlot(tile, row, column, cursor);
                if (rec->fLabel >= kCacheSlots) continue;
                // The slot's image into the drawing world at the tile's view position.
                std::int16_t top = 0;
                std::int16_t left = 0;
                TileToView(tile, fScroll, top, left, 1);
                pixel::Blit(world, left + kMargin, top + kMargin, strip,
                            pixel::Rect::FromSize(rec->fLabel * kTile, 0, kTile, kTile));
                // A civilian at work on the tile: its animation's current frame over it.
                if (rec->fCivilians != nullptr && gAnimator != nullptr) {
                    if (TAnimation* animation = gAnimator->FindAnimation(CivilianAnimationKey(tile)))
                        DrawAnimationFrame(*animation);
                }
            }
        }
        DrawZoneBoundaries();
    }
    CopyWorldToScreen(area, fHalfStepX * 32, fHalfStepY * 32);
}
