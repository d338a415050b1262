#pragma once
// What the game's managers ask of the strategic map screen while it is up: its mode, the
// zoom, the fleet selection and the redrawing, centring and revealing of tiles. The map
// screen installs itself for its lifetime (SetMapScreenService); without one the defaults
// do nothing and answer "no screen", so the managers run the same without screens. The
// map views ask the same screen for these operations too (their link to it adds only what
// the views need beyond them).

#include <cstdint>

class TCivUnit;
class TZone;

class IMapScreen {
public:
    virtual ~IMapScreen() = default;
    // A map screen is up.
    virtual bool IsOpen() const { return false; }
    // The map mode (0 civilian, 1 army, 2 navy, 3 none, 4 city site, 5 editor).
    virtual std::int16_t Mode() const { return 3; }
    virtual void SetMode(std::int16_t /*mode*/) {}
    // Shows the close-up map (nothing when it is shown).
    virtual void ZoomIn() {}
    // Switches to navy mode and selects the zone's fleet (null: no zone).
    virtual void SelectFleet(TZone* /*zone*/) {}
    virtual void RedrawMap() {}
    virtual void RedrawMapTile(std::int16_t /*tile*/) {}
    virtual void RefreshTile(std::int16_t /*tile*/) {}
    virtual void CenterMapOn(std::int16_t /*tile*/) {}
    virtual void ScrollMapTo(std::int16_t /*column*/, std::int16_t /*row*/) {}
    virtual void RevealMapTile(std::int16_t /*tile*/) {}
    // Something is selected in the current mode.
    virtual bool HasSelection() { return false; }
    // The army tool bar shows the units of the province (-1: none).
    virtual void ShowProvinceUnits(std::int16_t /*province*/) {}
    // The civilian tool bar shows the civilian's portrait and card (null: none).
    virtual void ShowCivilian(const TCivUnit* /*unit*/) {}
    // The shown map scrolls to the tile.
    virtual void ScrollToTile(std::int16_t /*tile*/) {}
    // The map drawing rebuilt the province or country regions (provinces changed hands, a
    // world was made or loaded): the maps rebuild what they keep of the countries' shapes.
    virtual void CountryRegionsChanged() {}
};

// The map screen in use, or the do-nothing one.
IMapScreen& MapScreenService();
// Installs the screen (not owned); null restores the do-nothing one.
void SetMapScreenService(IMapScreen* screen);
