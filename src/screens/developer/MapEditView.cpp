/*
 * Turns palette choices into edits of the world's tile records. The palette's DoEvent stores a
 * tool and a value in the map view, and ClickTile later reads that pair and changes the clicked
 * tile, so the meaning of fValue depends on fTool: a variant, a province number, a mineral index
 * or direction bits. Edits of terrain or province also recompute the tiles around, because joins
 * and borders depend on neighbours; the other edits repaint the one tile. Saving, loading and
 * leaving also go through the palette.
 */
#include "screens/developer/MapEditView.h"

#include <array>
#include <bit>

#include "economy/Tables.h"
#include "framework/Command.h"
#include "framework/EditText.h"
#include "framework/NumberText.h"
#include "framework/TextCheckBox.h"
#include "framework/Window.h"
#include "map/HexGeometry.h"
#include "map/MapMgr.h"
#include "map/Rivers.h"
#include "port/plat/Platform.h"
#include "screens/ViewMgr.h"
#include "screens/tech/PoseWindow.h"
#include "services/Services.h"

KV_IMPLEMENT_CLASS(TMapEditView, TMapDialog)
KV_IMPLEMENT_CLASS(TMapEditCluster, TCluster)

namespace {

// The terrain each graphic variant shows (see TMapMgr::TileVariant).
constexpr std::array<std::uint8_t, 15> kVariantTerrain{
    kTerrainSea,      kTerrainOpen,     kTerrainOpen,      kTerrainOpen,  kTerrainOpen,
    kTerrainFarmland, kTerrainFarmland, kTerrainHills,     kTerrainHills, kTerrainMountains,
    kTerrainSwamp,    kTerrainDesert,   kTerrainDesert,    kTerrainForest, kTerrainOpen,
};
// The minerals of tool 2, by value.
constexpr std::array<std::uint8_t, 5> kMinerals{kCoal, kIron, kGold, kGems, kOil};

// A record that is not null also proves that gMapMgr is set, so code past that test uses the
// manager without testing it again.
TileRec* TileAt(int tile) { return gMapMgr ? gMapMgr->GetTile(tile) : nullptr; }

} // namespace

// --- TMapEditView ---------------------------------------------------------------------------

std::uint8_t TMapEditView::TerrainOfVariant(std::int32_t variant) {
    // Checked before the cast to an unsigned index, so -1 or 15 gives kTerrainNotSet, which both
    // kinds of painting click take as nothing to paint.
    return variant >= 0 && variant < static_cast<std::int32_t>(kVariantTerrain.size())
               ? kVariantTerrain[static_cast<std::size_t>(variant)]
               : static_cast<std::uint8_t>(kTerrainNotSet);
}

void TMapEditView::RecomputeAround(std::int16_t tile) {
    // Slot 0 is the tile itself and the other six are its neighbours, whose joins and borders
    // change with it. A neighbour without a record is skipped.
    std::array<std::int16_t, 7> tiles{};
    tiles[0] = tile;
    const auto next = HexNeighbours(tile);
    std::copy(next.begin(), next.end(), tiles.begin() + 1);
    for (const std::int16_t t : tiles) {
        TileRec* rec = TileAt(t);
        if (!rec) continue;
        // The joins would read a river's art frame as a raw code: keep what is there.
        const std::uint8_t river = rec->fRiver;
        rec->fRiver = 0;
        gMapMgr->ComputeTerrainJoins(t);
        rec->fRiver = river;
        gMapMgr->ComputeBorderBits(t, 0);
        Changed(t);
    }
}

void TMapEditView::Changed(std::int16_t tile) {
    InvalidateTile(tile);
    RedrawTile(tile);
}

void TMapEditView::ClickTile(std::int16_t tile, std::int16_t) {
    TileRec* rec = TileAt(tile);
    if (!rec) return;
    // The river tool is let through because a river's mouth lies on a sea tile, as the
    // single-direction case below shows.
    if (rec->fTerrain == kTerrainSea && fTool != kRiver) return;
    switch (fTool) {
    case kTerrain: {
        const std::uint8_t terrain = TerrainOfVariant(fValue);
        if (terrain == kTerrainNotSet) return;
        rec->fVariant = static_cast<TTileVariant>(fValue);
        rec->fTerrain = terrain;
        RecomputeAround(tile);
        break;
    }
    case kProvince: {
        if (fValue < 0 || fValue >= kProvinceCount) return;
        rec->fProvince = static_cast<std::int16_t>(fValue);
        // The old border marks are cleared on the tile and its neighbours first; RecomputeAround
        // then calls ComputeBorderBits for the same seven tiles.
        rec->fProvinceBorders = 0;
        for (const std::int16_t n : HexNeighbours(tile))
            if (TileRec* near = TileAt(n)) near->fProvinceBorders = 0;
        RecomputeAround(tile);
        break;
    }
    case kMineral: {
        if (fValue < 0 || fValue >= static_cast<std::int32_t>(kMinerals.size())) return;
        // Takes the first special slot if it is free, else the second. With both taken the tile
        // stays as it is and a beep answers. A repeated click with the same mineral fills the
        // second slot as well.
        std::uint8_t* slot = rec->fSpecials[0] == kNoSpecial   ? &rec->fSpecials[0]
                             : rec->fSpecials[1] == kNoSpecial ? &rec->fSpecials[1]
                                                               : nullptr;
        if (!slot) {
            plat::Beep();
            return;
        }
        *slot = kMinerals[static_cast<std::size_t>(fValue)];
        Changed(tile);
        break;
    }
    case kRail:
        // Replaces all the links at once, so a value of 0 removes them. The mask keeps the six
        // direction bits.
        rec->fRailLinks = static_cast<std::uint8_t>(fValue & 0x3F);
        Changed(tile);
        break;
    case kSeat: EditSeat(tile); break;
    case kRiver: {
        const std::uint32_t bits = static_cast<std::uint32_t>(fValue) & 0x3F;
        const int count = std::popcount(bits);
        if (count > 2) {
            plat::Beep();
            return;
        }
        if (count == 0) {
            rec->fRiver = 0;
        } else if (count == 1) {
            // The position of the only set bit is the direction: bits 001000 give 3. That is added
            // to the mouth base on sea and to the source base on land.
            const int direction = std::countr_zero(bits);
            rec->fRiver = static_cast<std::uint8_t>(
                (rec->fTerrain == kTerrainSea ? kRiverRawMouth : kRiverRawSource) + direction);
        } else {
            const int first = std::countr_zero(bits);
            // Clearing the lowest bit leaves the second side: bits 010010 give first = 1 and then
            // second = 4, so first is the smaller of the two.
            const int second = std::countr_zero(bits & ~(1u << first));
            const int piece = RiverRawPieceCode(first, second);
            if (piece == 0) {
                plat::Beep(); // neighbouring sides make no river piece
                return;
            }
            // RiverArtCode is given only the tile, so the raw code has to be in the record before
            // that call.
            rec->fRiver = static_cast<std::uint8_t>(piece);
        }
        // The raw code becomes the art frame the map draws.
        rec->fRiver = static_cast<std::uint8_t>(gMapMgr->RiverArtCode(tile));
        Changed(tile);
        break;
    }
    default: break;
    }
}

void TMapEditView::EditSeat(std::int16_t tile) {
    TileRec* rec = TileAt(tile);
    if (!rec || rec->fProvince < 0) return;
    // The seat moves before the window is built, so it does not depend on what is answered there.
    gMapMgr->SetProvinceCapitalTile(rec->fProvince, tile);
    TWindow* window = BuildTemplateWindow(kProvinceWindow);
    if (!window) return;
    auto* name = dynamic_cast<TEditText*>(window->FindSubView(MakeId("name")));
    if (name) name->SetEditText(kDefaultProvinceName, false);
    const std::int16_t province = rec->fProvince;
    // Reads the controls through the window pointer, so it has to run while the window still
    // exists. Without a name field the province gets the default name.
    PoseAndFreeWindow(window, [window, name, province, rec] {
        std::string edited = kDefaultProvinceName;
        if (name) name->GetEditText(edited);
        gMapMgr->SetProvinceName(province, edited);
        auto* type = dynamic_cast<TCluster*>(window->FindSubView(MakeId("type")));
        // Only adds the capital flag; another choice leaves fSite as it was.
        if (type && type->GetSelectedId() == MakeId("city")) rec->fSite |= kSiteNationalCapital;
    });
    Changed(tile);
}

// Works whatever fTool is, and on sea tiles too. Unlike ClickTile, which stores the chosen variant
// itself, this stores only the terrain and takes the variant from TileVariant: a value of 6 makes
// farmland, but the graphic need not be variant 6.
void TMapEditView::ShiftClick(std::int16_t tile, std::int16_t) {
    TileRec* rec = TileAt(tile);
    const std::uint8_t terrain = TerrainOfVariant(fValue);
    if (!rec || terrain == kTerrainNotSet) return;
    rec->fTerrain = terrain;
    rec->fVariant = static_cast<TTileVariant>(gMapMgr->TileVariant(tile));
    RecomputeAround(tile);
    ForceRedraw();
}

void TMapEditView::DebugClick(std::int16_t, std::int16_t, bool) {
    if (!gMapMgr) return;
    // Clears the markers of the whole map, not just of the clicked tile, hence the full redraw.
    for (TileRec& rec : gMapMgr->fTiles) rec.fMarker = kMarkerNone;
    ForceRedraw();
}

// --- TMapEditCluster ------------------------------------------------------------------------

TMapEditView* TMapEditCluster::Editor() {
    TView* above = GetSuperView() ? GetSuperView()->GetSuperView() : nullptr;
    return above ? dynamic_cast<TMapEditView*>(above->FindSubView(MakeId("DLOG"))) : nullptr;
}

std::int32_t TMapEditCluster::Exits() {
    std::int32_t bits = 0;
    // Box d sets bit d: with "exi0" and "exi3" checked the result is 1 + 8 = 9.
    for (std::int32_t d = 0; d < 6; ++d)
        if (auto* box = dynamic_cast<TControl*>(FindSubView(static_cast<std::int32_t>(MakeId("exi0")) + d)); box && box->GetValue() != 0)
            bits |= 1 << d;
    return bits;
}

void TMapEditCluster::DoEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data) {
    const std::int32_t tag = source ? source->GetId() : kBlankId;
    TMapEditView* editor = Editor();
    if (editor && (eventNumber == kEventCheckBox || eventNumber == kEventRadio)) {
        // The tags differ only in the last letter, so subtraction gives the variant: "terh" is 7,
        // a hills graphic. The fifteen letters a to o match the fifteen variants.
        if (tag >= MakeId("tera") && tag <= MakeId("tero")) {
            editor->fTool = TMapEditView::kTerrain;
            editor->fValue = tag - MakeId("tera");
        } else if (tag == MakeId("prov")) {
            // The number is read when "prov" is chosen; this code does not follow later changes to
            // the field until "prov" is chosen again.
            if (auto* number = dynamic_cast<TNumberText*>(FindSubView(MakeId("prnu")))) {
                editor->fTool = TMapEditView::kProvince;
                editor->fValue = number->GetValue();
            }
        } else if (tag >= MakeId("min0") && tag <= MakeId("min4")) {
            editor->fTool = TMapEditView::kMineral;
            editor->fValue = tag - MakeId("min0");
        } else if (tag == MakeId("rail") || tag == MakeId("rive")) {
            editor->fTool = tag == MakeId("rail") ? TMapEditView::kRail : TMapEditView::kRiver;
            editor->fValue = Exits();
        } else if (tag >= MakeId("exi0") && tag <= MakeId("exi5")) {
            // The exits count only for rail and river. Under another tool fValue holds something
            // else, and direction bits would be read as, say, a province number.
            if (editor->fTool == TMapEditView::kRail || editor->fTool == TMapEditView::kRiver) editor->fValue = Exits();
        } else if (tag == MakeId("seat")) {
            editor->fTool = TMapEditView::kSeat;
        }
        const bool provinces = editor->fTool == TMapEditView::kProvince;
        // Compares with the present state, so the cache is dropped only on entering or leaving the
        // province tool, not on each click in the palette.
        if (provinces != (editor->fShowProvinceNumbers != 0)) {
            editor->fShowProvinceNumbers = provinces ? 1 : 0;
            // The cached tile images carry the numbers or not: each tile is painted again.
            editor->ClearTileCache();
            editor->ForceRedraw();
        }
    } else if (editor && eventNumber == kEventPicture) {
        if (tag == MakeId("done")) {
            editor->fDone = 1;
            if (TWindow* window = GetWindow()) window->Dismiss(tag, 0);
        } else if (tag == MakeId("save") && gMapMgr) {
            gMapMgr->WriteScenarioFile(editor->fScenarioPath);
        } else if (tag == MakeId("load") && gMapMgr) {
            // The map is repainted only if the read succeeds; the cached images would otherwise
            // still show the former world.
            if (gMapMgr->ReadScenarioFile(editor->fScenarioPath)) {
                editor->ClearTileCache();
                editor->ForceRedraw();
            }
        }
    }
    // The base class gets each event, including those handled above.
    TCluster::DoEvent(eventNumber, source, data);
}
