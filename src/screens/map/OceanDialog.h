#pragma once
// TOceanDialog: the overview map "DOOG" of the map screen, a world view. For now it shows
// only the sea: its whole extent in the sea's colour (the view manager's colour 50). It
// keeps the tile it was last centred on, so that zooming out and back in returns the
// close-up map to where it was.

#include <cstdint>

#include "screens/map/WorldView.h"

class TOceanDialog : public TWorldView {
    KV_DECLARE_CLASS(TOceanDialog)

public:
    // The view manager's colour id of the sea.
    static constexpr std::int16_t kSeaColour = 50;

    TOceanDialog() = default;
    TOceanDialog(const TOceanDialog& other) = default;

    // The extent filled with the sea's colour.
    void Draw(const Rect& area) override;
    // Remembers the tile (a tile off the map is ignored).
    void CenterOnTile(std::int16_t tile) override;
    // The tile the view was last centred on; 0 before any.
    std::int16_t CentreTile() const { return fCentreTile; }

private:
    std::int16_t fCentreTile = 0;
};
