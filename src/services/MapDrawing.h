#pragma once
// What the map screens draw from and the model keeps up to date: the map-tile art, the
// province and country regions and the political mini-map. The sprite-strip manager of
// the screens (TMacViewMgr) implements it and is the service (Services().mapDrawing) while
// it is the program's; without one, nothing is drawn and nothing needs rebuilding.

class IMapDrawing {
public:
    virtual ~IMapDrawing() = default;
    // Builds the map-tile art when there is none yet.
    virtual void RequestTileArt() {}
    // The tile art when there is none, then every province's regions and the mini-map of
    // the world just made or loaded.
    virtual void RebuildMapDrawing() {}
    // Provinces changed hands: each country's region, then the mini-map.
    virtual void RebuildCountryRegions() {}
};
