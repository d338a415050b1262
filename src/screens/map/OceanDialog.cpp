#include "screens/map/OceanDialog.h"

#include "gfx/QuickDraw.h"
#include "map/HexGeometry.h"
#include "port/pixel/Palette.h"
#include "screens/ViewMgr.h"

KV_IMPLEMENT_CLASS(TOceanDialog, TWorldView)

void TOceanDialog::Draw(const Rect&) {
    Rect extent;
    GetExtent(extent);
    const auto sea = static_cast<std::uint8_t>(TViewMgr::NationColorIndex(kSeaColour));
    RGBForeColor(pixel::PaletteIndexValue(sea));
    PaintRect(&extent);
    RGBForeColor(pixel::PaletteIndexValue(255));
}

void TOceanDialog::CenterOnTile(std::int16_t tile) {
    if (tile >= 0 && tile < HexGrid::kColumns * HexGrid::kRows) fCentreTile = tile;
}
